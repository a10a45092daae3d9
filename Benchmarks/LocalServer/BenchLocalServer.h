#pragma once

// KVLocalServer for a benchmark: on a free loopback port with a new database, its generated
// passwords marked changed (the first-login change is not what is measured).

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <stdexcept>

// Starts the server on the database file and answers its port. Raises std::runtime_error. Its
// log (a line per call) goes to a file beside the database: a pipe that a benchmark without an
// event loop never reads would fill and stop the server.
inline quint16 StartBenchServer(QProcess &server, const QString &database,
                                const QStringList &extraArguments = {}) {
    server.setProgram(QStringLiteral(KV_LOCALSERVER_PATH));
    server.setStandardErrorFile(QFileInfo(database).absoluteDir().filePath(
        QFileInfo(database).completeBaseName() + QStringLiteral("-log.txt")));
    server.setArguments(
        QStringList{"--port", "0", "--database", database, "--discovery-port", "0"} +
        extraArguments);
    server.start();
    if (!server.waitForStarted(30000))
        throw std::runtime_error("KVLocalServer does not start");
    quint16 port = 0;
    QByteArray output;
    for (QDeadlineTimer deadline(30000); port == 0 && !deadline.hasExpired();) {
        server.waitForReadyRead(100);
        output += server.readAllStandardOutput();
        const QRegularExpressionMatch m =
            QRegularExpression("listening on port (\\d+)").match(QString::fromLatin1(output));
        if (m.hasMatch())
            port = quint16(m.captured(1).toUInt());
    }
    if (port == 0)
        throw std::runtime_error("KVLocalServer does not listen: " + output.toStdString());
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("passwords"));
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open() ||
            !QSqlQuery(db).exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0")))
            throw std::runtime_error("cannot mark the first passwords changed");
    }
    QSqlDatabase::removeDatabase(QStringLiteral("passwords"));
    return port;
}

// The demo administrator's generated password, from the file beside the database.
inline QString BenchAdminPassword(const QString &database) {
    QFile file(QFileInfo(database).absoluteDir().filePath(QFileInfo(database).completeBaseName() +
                                                          QStringLiteral("-admin-password.txt")));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no administrator password");
    return QRegularExpression(QStringLiteral("Password: (\\S+)"))
        .match(QString::fromUtf8(file.readAll()))
        .captured(1);
}
