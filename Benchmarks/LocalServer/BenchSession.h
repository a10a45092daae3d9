#pragma once

// KVLocalServer on a new database in a temporary folder, filled by the benchmark through a
// connection of its own before the demo administrator logs in; that session is the client's
// current one until the server stops.

#include "BenchLogin.h"
#include "uZOLTServiceList.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

struct TBenchSession {
    // Fill runs inside one transaction on the server's new database.
    TBenchSession(const char *Program, const std::function<void(QSqlDatabase &)> &Fill) {
        static int argc = 1;
        static QByteArray name;
        static char *argv[] = {nullptr, nullptr};
        if (!QCoreApplication::instance()) {
            name = Program;
            argv[0] = name.data();
            new QCoreApplication(argc, argv);
        }
        File = Folder.filePath(QStringLiteral("KVLocalServer.sqlite"));
        const quint16 port = StartBenchServer(Server, File, {"--login-delay", "0"});
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            db.setDatabaseName(File);
            if (!db.open())
                throw std::runtime_error(db.lastError().text().toStdString());
            db.transaction();
            Fill(db);
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        BenchLogIn(port, File, 120000, Channel, Message);
        ZOLTServiceList()->SetCurrent(Message, Channel);
    }
    ~TBenchSession() {
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
        Server.terminate();
        Server.waitForFinished(10000);
    }

    QTemporaryDir Folder;
    QString File;
    QProcess Server;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<IROMessage> Message;
};
