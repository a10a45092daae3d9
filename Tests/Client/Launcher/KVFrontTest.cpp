#include "uFrontComms.h"

#include "uClientConsts.h"

#include "RO/LocalSocketChannel.h"
#include "RO/Server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(KVFront, StartsTheStatusWindowOnlyWhileTheUpdaterAnswers) {
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QFile settings(dir.filePath(QStringLiteral("SETTINGS.XML")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("<ClientSettings><InstanceID>B</InstanceID></ClientSettings>");
    settings.close();
    SetClientProgramFolder(dir.path());

    const TFrontComms comms;
    EXPECT_EQ(comms.UpdChannelServerName(), runtime + QStringLiteral("/KelvaroUpdateService_B"));
    EXPECT_FALSE(comms.IsUpdating());
    EXPECT_EQ(KVFrontProgramToStart(false), dir.path() + QStringLiteral("/Kelva"));

    // An updater on its socket (its service answers the call the launcher makes).
    TRODispatcher dispatcher;
    dispatcher.SetUseCompression(false);
    dispatcher.RegisterOperation(QStringLiteral("UpdateSvc"), QStringLiteral("StartUpdateProcess"),
                                 [](TROInvokeContext &) {});
    // The server answers on a thread of its own: the launcher's call blocks this one.
    QThread thread;
    QObject host;
    host.moveToThread(&thread);
    thread.start();
    std::unique_ptr<TROLocalSocketServer> server;
    QMetaObject::invokeMethod(
        &host,
        [&] {
            server = std::make_unique<TROLocalSocketServer>(dispatcher);
            server->Listen(comms.UpdChannelServerName());
        },
        Qt::BlockingQueuedConnection);
    const bool updating = comms.IsUpdating();
    QMetaObject::invokeMethod(
        &host, [&] { server.reset(); }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    EXPECT_TRUE(updating);
    EXPECT_EQ(KVFrontProgramToStart(true), dir.path() + QStringLiteral("/KelvaUpdStatus"));

    SetClientProgramFolder(QString());
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

} // namespace
