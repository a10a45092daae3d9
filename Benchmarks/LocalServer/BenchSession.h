#pragma once

// KVLocalServer on a new database in a temporary folder, filled by the benchmark through a
// connection of its own before the demo administrator logs in; that session is the client's
// current one until the server stops.

#include "BenchLogin.h"
#include "BenchSql.h"
#include "uZOLTServiceList.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

struct TBenchSessionOptions {
    int LoginTimeOut = 120000;
    // Windows need a QApplication (on the offscreen platform unless one is set).
    bool Widgets = false;
    // A server logging a line per call would fill the pipe nobody reads.
    bool QuietServer = false;
};

struct TBenchSession {
    // Fill runs inside one transaction on the server's new database.
    TBenchSession(const char *Program, const std::function<void(QSqlDatabase &)> &Fill,
                  const TBenchSessionOptions &Options = {}) {
        static int argc = 1;
        static QByteArray name;
        static char *argv[] = {nullptr, nullptr};
        if (!QCoreApplication::instance()) {
            name = Program;
            argv[0] = name.data();
            if (!Options.Widgets)
                new QCoreApplication(argc, argv);
            else {
                if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                    qputenv("QT_QPA_PLATFORM", "offscreen");
                new QApplication(argc, argv);
            }
        }
        File = Folder.filePath(QStringLiteral("KVLocalServer.sqlite"));
        if (Options.QuietServer)
            Server.setStandardErrorFile(QProcess::nullDevice());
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
        BenchLogIn(port, File, Options.LoginTimeOut, Channel, Message);
        ZOLTServiceList()->SetCurrent(Message, Channel);
    }
    ~TBenchSession() {
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
        Server.terminate();
        Server.waitForFinished(10000);
    }

    // A connection of the benchmark's own to the server's file, for the direct side of a
    // comparison; opened on first use.
    QSqlDatabase Direct() const {
        QSqlDatabase Db = QSqlDatabase::database(QStringLiteral("direct"), false);
        if (!Db.isValid()) {
            Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
            Db.setDatabaseName(File);
        }
        if (!Db.isOpen())
            Db.open();
        return Db;
    }

    QTemporaryDir Folder;
    QString File;
    QProcess Server;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<IROMessage> Message;
};
