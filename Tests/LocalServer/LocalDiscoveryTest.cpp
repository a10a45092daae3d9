// The local server's answer to discovery, as its command line sets it up.

#include "LocalServerFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <gtest/gtest.h>

// The server is expected to treat discovery as optional: a port it cannot have costs it discovery
// only, and the reason goes to its error output.
TEST(LocalDiscovery, ATakenDiscoveryPortLeavesTheServerRunningWithoutDiscovery) {
    // Bound to port 0, so the system picks a free one, and held until the test ends so that the
    // server's own bind must fail.
    QUdpSocket taken;
    ASSERT_TRUE(taken.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const QString port = QString::number(taken.localPort());
    LocalServerFixture server(LocalServerFixture::DefaultProgram(),
                              {QStringLiteral("--discovery-port"), port});
    EXPECT_EQ(server.DiscoveryPort(), 0);
    EXPECT_TRUE(server.IsRunning());
    EXPECT_TRUE(server.ErrorOutput().contains(
        QStringLiteral("Discovery is off: Cannot listen for discovery on 127.0.0.1:%1").arg(port)))
        << server.ErrorOutput().toStdString();
}

TEST(LocalDiscovery, RefusesABadDiscoveryPort) {
    // One value is no number, and the other two lie just outside the range of a port: 65535 is the
    // highest, so 65536 is one too many.
    for (const QString &bad :
         {QStringLiteral("abc"), QStringLiteral("65536"), QStringLiteral("-1")}) {
        QTemporaryDir folder;
        QProcess process;
        // The main port is a valid 0, which leaves the discovery port as the only argument to
        // refuse.
        process.start(LocalServerFixture::DefaultProgram(),
                      {QStringLiteral("--port"), QStringLiteral("0"),
                       QStringLiteral("--discovery-port"), bad, QStringLiteral("--database"),
                       folder.filePath(QStringLiteral("db.sqlite"))});
        // A server that accepted the value would go on running and fail here once the wait is
        // over.
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 2) << bad.toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError())
                        .contains(QStringLiteral("Not a port: ") + bad))
            << bad.toStdString();
    }
}
