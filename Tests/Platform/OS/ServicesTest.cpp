#include "OS/Services.h"

#include "RTL/SysUtils.h"

#include "TestPrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Services installed into a folder of the test's own, served by the stand-in daemon on a
// socket inside the test's folder.
class OSServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        SetServicesFolder(FDir.filePath(QStringLiteral("services")));
        FService.ServiceName = QStringLiteral("KelvaTestSvc");
        FService.DisplayName = QStringLiteral("Kelva Test Service");
        ASSERT_TRUE(
            SetUpTestDaemonService(FService, QStringLiteral(KV_OS_TEST_DAEMON), FDir.path()));
    }
    void TearDown() override {
        StopOSService(FService.ServiceName, 5000);
        SetServicesFolder(QString());
    }

    QTemporaryDir FDir;
    TOSService FService;
};

TEST_F(OSServicesTest, InstalledServicesAreFoundWithoutRegardToCase) {
    EXPECT_TRUE(InstalledServices().isEmpty());
    InstallService(FService);
    TOSService found;
    ASSERT_TRUE(FindService(QStringLiteral("kelvatestsvc"), found));
    EXPECT_EQ(found.ServiceName, FService.ServiceName);
    EXPECT_EQ(found.DisplayName, FService.DisplayName);
    EXPECT_EQ(found.Program, FService.Program);
    EXPECT_EQ(found.Arguments, FService.Arguments);
    EXPECT_EQ(found.SocketName, FService.SocketName);

    // Installing again under another case replaces it.
    FService.ServiceName = QStringLiteral("KELVATESTSVC");
    InstallService(FService);
    ASSERT_EQ(InstalledServices().size(), 1);
    EXPECT_EQ(InstalledServices().at(0).ServiceName, QStringLiteral("KELVATESTSVC"));

    EXPECT_TRUE(UninstallService(QStringLiteral("KelvaTestSvc")));
    EXPECT_FALSE(UninstallService(QStringLiteral("KelvaTestSvc")));
    EXPECT_FALSE(FindService(FService.ServiceName, found));
}

TEST_F(OSServicesTest, NamesThatCouldLeaveTheFolderAreRefused) {
    for (const QString &name : {QStringLiteral("../x"), QStringLiteral(".hidden"), QString(),
                                QStringLiteral("a/b"), QStringLiteral("a b")}) {
        FService.ServiceName = name;
        try {
            InstallService(FService);
            ADD_FAILURE() << "installed " << name.toStdString();
        } catch (const EArgumentException &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid service name: ") + name);
        }
        TOSService found;
        EXPECT_FALSE(FindService(name, found));
    }
    EXPECT_FALSE(QFileInfo::exists(FDir.filePath(QStringLiteral("x.service"))));
}

TEST_F(OSServicesTest, StartsAndStopsADaemon) {
    InstallService(FService);
    EXPECT_FALSE(ServiceRunning(FService));
    EXPECT_EQ(ServiceStatus(FService).CurrentState, SERVICE_STOPPED);
    EXPECT_FALSE(StopOSService(FService.ServiceName, 5000)) << "stopping a stopped service fails";

    ASSERT_TRUE(StartOSService(FService.ServiceName, 10000));
    EXPECT_TRUE(ServiceRunning(FService));
    const TOSServiceStatus status = ServiceStatus(FService);
    EXPECT_EQ(status.CurrentState, SERVICE_RUNNING);
    EXPECT_EQ(status.ControlsAccepted, SERVICE_ACCEPT_STOP);
    EXPECT_FALSE(StartOSService(FService.ServiceName, 5000)) << "starting a running one fails";

    EXPECT_TRUE(StopOSService(QStringLiteral("kelvatestsvc"), 10000));
    EXPECT_FALSE(ServiceRunning(FService));
}

TEST_F(OSServicesTest, ADaemonThatEndsBeforeServingDidNotStart) {
    FService.Arguments.append(QStringLiteral("exit"));
    InstallService(FService);
    EXPECT_FALSE(StartOSService(FService.ServiceName, 10000));
    EXPECT_FALSE(StartOSService(QStringLiteral("NotInstalled"), 1000));
}

TEST_F(OSServicesTest, ARunningSocketOfAnotherProgramCannotBeStopped) {
    InstallService(FService);
    QLocalServer server;
    ASSERT_TRUE(server.listen(FService.SocketName));
    EXPECT_TRUE(ServiceRunning(FService));
    EXPECT_FALSE(StopOSService(FService.ServiceName, 1000));
    EXPECT_TRUE(ServiceRunning(FService));
}

TEST(OSServicesMachine, KnowsThisMachineByItsNames) {
    for (const QString &name :
         {QString(), QStringLiteral("."), QStringLiteral("localhost"), QStringLiteral("LOCALHOST"),
          QStringLiteral("127.0.0.1"), QStringLiteral("\\\\localhost"),
          QSysInfo::machineHostName().toUpper()})
        EXPECT_TRUE(IsLocalMachine(name)) << name.toStdString();
    EXPECT_FALSE(IsLocalMachine(QStringLiteral("kelva-other-machine")));
}

TEST(OSServiceObject, HandsControlCodesToTheHost) {
    TService service;
    service.Controller(SERVICE_CONTROL_STOP); // no handler: nothing happens
    std::uint32_t received = 0;
    service.OnControl = [&](std::uint32_t code) { received = code; };
    service.Controller(SERVICE_CONTROL_STOP);
    EXPECT_EQ(received, SERVICE_CONTROL_STOP);
}

} // namespace
