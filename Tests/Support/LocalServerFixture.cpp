#include "LocalServerFixture.h"

#include <QDeadlineTimer>
#include <QDir>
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

// Copies a folder's files and folders into another, but the fixture's output and SQLite's
// shared-memory index (rebuilt from the log).
void CopyFolder(const QDir &from, const QDir &to) {
    for (const QFileInfo &entry :
         from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString name = entry.fileName();
        if (name.startsWith(QLatin1String("fixture-")) || name.endsWith(QLatin1String("-shm")))
            continue;
        if (entry.isDir()) {
            to.mkdir(name);
            CopyFolder(QDir(entry.filePath()), QDir(to.filePath(name)));
        } else if (!QFile::copy(entry.filePath(), to.filePath(name))) {
            throw std::runtime_error(("cannot copy " + entry.filePath()).toStdString());
        }
    }
}
} // namespace

QString LocalServerFixture::DefaultProgram() {
    return QStringLiteral(KV_LOCALSERVER_PATH);
}

// A new database costs KVLocalServer seconds (the schema, the demo practice, the users' password
// hashes), which most end-to-end tests would pay again and again. The first fixture in this
// process has the server make one, on no options of the test's, and stop; every later fixture
// starts it on a copy of those files: the same new database, its generated passwords included.
// Test servers built on the core are left to make their own (they add rows at every start), as
// is a test of the first passwords, which sees the server make the file and name it.
QString LocalServerFixture::NewDatabaseFolder() {
    // Its first passwords still to change: the fixture makes no copy for that.
    static const std::unique_ptr<LocalServerFixture> made = [] {
        auto fixture = std::make_unique<LocalServerFixture>(DefaultProgram(), QStringList(),
                                                            TFirstPasswords::MustChange);
        fixture->Stop();
        return fixture;
    }();
    return made->Folder();
}

LocalServerFixture::LocalServerFixture(const QString &program, const QStringList &extraArguments,
                                       TFirstPasswords firstPasswords)
    : FFolder(std::make_unique<QTemporaryDir>())
    , FProcess(std::make_unique<QProcess>()) {
    if (!FFolder->isValid())
        throw std::runtime_error("cannot create a temporary folder");
    if (program == DefaultProgram() && firstPasswords == TFirstPasswords::Changed)
        CopyFolder(QDir(NewDatabaseFolder()), QDir(FFolder->path()));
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
