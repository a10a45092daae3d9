#include "LocalServerFixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <stdexcept>

namespace {
// Sanitizer builds start slowly.
constexpr int StartMilliseconds = 30000;
} // namespace

QString LocalServerFixture::DefaultProgram() {
    return QStringLiteral(KV_LOCALSERVER_PATH);
}

LocalServerFixture::LocalServerFixture(const QString &program, const QStringList &extraArguments,
                                       TFirstPasswords firstPasswords)
    : FFolder(std::make_unique<QTemporaryDir>())
    , FProcess(std::make_unique<QProcess>()) {
    if (!FFolder->isValid())
        throw std::runtime_error("cannot create a temporary folder");
    FProcess->setProgram(program);
    FProcess->setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                       QStringLiteral("--listen"), QStringLiteral("127.0.0.1"),
                                       QStringLiteral("--database"), DatabaseFile(),
                                       QStringLiteral("--discovery-port"), QStringLiteral("0")} +
                           extraArguments);
    FProcess->setWorkingDirectory(FFolder->path());
    FProcess->setStandardOutputFile(OutputFile());
    FProcess->setStandardErrorFile(ErrorFile());
    FProcess->start();
    if (!FProcess->waitForStarted(StartMilliseconds))
        throw std::runtime_error(("cannot start " + program).toStdString());

    static const QRegularExpression listening(QStringLiteral("listening on port (\\d+)"));
    static const QRegularExpression discovery(QStringLiteral("discovery on port (\\d+)"));
    QString output;
    QDeadlineTimer deadline(StartMilliseconds);
    for (bool finished = false; !finished && !deadline.hasExpired();) {
        finished = FProcess->waitForFinished(20);
        QFile file(OutputFile());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        output = QString::fromLocal8Bit(file.readAll());
        const QRegularExpressionMatch m = listening.match(output);
        if (m.hasMatch()) {
            FPort = quint16(m.captured(1).toUInt());
            const QRegularExpressionMatch d = discovery.match(output);
            FDiscoveryPort = d.hasMatch() ? quint16(d.captured(1).toUInt()) : 0;
            if (firstPasswords == TFirstPasswords::Changed)
                MarkFirstPasswordsChanged(DatabaseFile());
            return;
        }
    }
    const QString error = ErrorOutput();
    Stop();
    throw std::runtime_error(
        QStringLiteral("%1 did not start: %2 %3").arg(program, output, error).toStdString());
}

// Beside the running server, which keeps its database in WAL mode and reads the mark at every
// login. A server without users' passwords has nothing to mark.
void LocalServerFixture::MarkFirstPasswordsChanged(const QString &databaseFile) {
    if (!QFileInfo::exists(databaseFile))
        return;
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databaseFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
        }
    }
    QSqlDatabase::removeDatabase(connection);
}

LocalServerFixture::~LocalServerFixture() {
    Stop();
}

QString LocalServerFixture::Folder() const {
    return FFolder->path();
}

QString LocalServerFixture::DatabaseFile() const {
    return FFolder->filePath(QStringLiteral("KVLocalServer.sqlite"));
}

bool LocalServerFixture::IsRunning() const {
    return FProcess && FProcess->state() == QProcess::Running;
}

QString LocalServerFixture::OutputFile() const {
    return FFolder->filePath(QStringLiteral("fixture-stdout.txt"));
}

QString LocalServerFixture::ErrorFile() const {
    return FFolder->filePath(QStringLiteral("fixture-stderr.txt"));
}

// Whole lines only while the server runs, so that a character being written is never split.
QString LocalServerFixture::ErrorOutput() {
    QFile file(ErrorFile());
    if (file.open(QIODevice::ReadOnly) && file.seek(FErrorRead)) {
        QByteArray bytes = file.readAll();
        if (IsRunning())
            bytes.truncate(bytes.lastIndexOf('\n') + 1);
        FErrorRead += bytes.size();
        FErrorOutput += QString::fromLocal8Bit(bytes);
    }
    return FErrorOutput;
}

TInterfacePtr<IROTransportChannel> LocalServerFixture::CreateChannel(int timeOut) const {
    auto *channel = NewInterfaced<TROTCPChannel>();
    TInterfacePtr<IROTransportChannel> result(channel);
    channel->SetHost(QStringLiteral("127.0.0.1"));
    channel->SetPort(FPort);
    channel->SetTimeOut(timeOut);
    return result;
}

TInterfacePtr<IROMessage> LocalServerFixture::CreateMessage() const {
    return TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
}

void LocalServerFixture::Stop() {
    if (!FProcess || FProcess->state() == QProcess::NotRunning)
        return;
    FProcess->terminate();
    if (!FProcess->waitForFinished(10000)) {
        FProcess->kill();
        FProcess->waitForFinished(5000);
    }
    ErrorOutput();
}
