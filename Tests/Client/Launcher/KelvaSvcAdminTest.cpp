#include "uMain.h"
#include "uZOLTServiceManagementFrame.h"

#include "uClientConsts.h"

#include "ExceptionText.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The service manager as a table: which services are installed and running; the install
// programs "run" by adding and removing rows.
class ServiceManagementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        for (const char *name : {"KelvaSvc", "KelvaUpd"}) {
            QFile file(FDir.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        FFrame.System.IsInstalled = [this](const QString &N) { return FInstalled.contains(N); };
        FFrame.System.IsRunning = [this](const QString &N) { return FRunning.contains(N); };
        FFrame.System.Start = [this](const QString &N) {
            FRunning.insert(N);
            return true;
        };
        FFrame.System.Stop = [this](const QString &N) { return FRunning.remove(N); };
        FFrame.System.RunAndWait = [this](const QString &CmdLine, std::uint32_t &ExitCode) {
            FCommands << CmdLine;
            ExitCode = 0;
            const QString name = CmdLine.contains(QStringLiteral("KelvaSvc\""))
                                     ? QStringLiteral("KelvaSvc")
                                     : QStringLiteral("KelvaUpd");
            if (CmdLine.contains(QStringLiteral("/INSTALL")))
                FInstalled.insert(name);
            else
                FInstalled.remove(name);
            return FCanRun;
        };
    }
    TZOLTServiceManagementServices Services() const {
        TZOLTServiceManagementService client{true, QStringLiteral("KelvaSvc"), QString(),
                                             QStringLiteral("KelvaSvc"), true};
        TZOLTServiceManagementService updater{false, QStringLiteral("KelvaUpd"), QString(),
                                              QStringLiteral("KelvaUpd"), false};
        return {client, updater};
    }
    QString Buttons() const {
        QString s;
        for (QPushButton *b : {FFrame.bbnInstallSvc(), FFrame.bbnStartSvc(), FFrame.bbnStopSvc(),
                               FFrame.bbnUninstallSvc()})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    QString Program(const char *Name) const {
        return QLatin1Char('"') + FDir.filePath(QLatin1String(Name)) + QLatin1Char('"');
    }

    QTemporaryDir FDir;
    TfraZOLTServiceManagement FFrame;
    QSet<QString> FInstalled;
    QSet<QString> FRunning;
    QStringList FCommands;
    bool FCanRun = true;
};

// Install, Start, Stop, Uninstall enabled as "1".
TEST_F(ServiceManagementTest, TheButtonsFollowThePrimaryServiceThroughItsLife) {
    FFrame.Init(Services(), FDir.path());
    EXPECT_EQ(Buttons(), QStringLiteral("1000"));

    FFrame.bbnInstallSvcClick();
    EXPECT_EQ(FCommands, (QStringList{Program("KelvaSvc") + QStringLiteral(" /INSTALL /SILENT"),
                                      Program("KelvaUpd") + QStringLiteral(" /INSTALL /SILENT")}));
    EXPECT_EQ(Buttons(), QStringLiteral("0101"));

    FFrame.bbnStartSvcClick();
    EXPECT_EQ(FRunning, (QSet<QString>{QStringLiteral("KelvaSvc")}))
        << "the updater starts on demand";
    EXPECT_EQ(Buttons(), QStringLiteral("0011"));

    FFrame.bbnStopSvcClick();
    EXPECT_TRUE(FRunning.isEmpty());
    EXPECT_EQ(Buttons(), QStringLiteral("0101"));

    FCommands.clear();
    FFrame.bbnUninstallSvcClick();
    EXPECT_EQ(FCommands,
              (QStringList{Program("KelvaSvc") + QStringLiteral(" /UNINSTALL /SILENT"),
                           Program("KelvaUpd") + QStringLiteral(" /UNINSTALL /SILENT")}));
    EXPECT_EQ(Buttons(), QStringLiteral("1000"));
}

TEST_F(ServiceManagementTest, InstallSkipsWhatIsInstalledAndPassesTheDistinction) {
    FInstalled.insert(QStringLiteral("KelvaSvc_X"));
    TZOLTServiceManagementServices services = Services();
    services[0].ServiceNameDist = QStringLiteral("X");
    services[1].ServiceNameDist = QStringLiteral("X");
    FFrame.Init(services, FDir.path());
    FFrame.bbnInstallSvcClick();
    EXPECT_EQ(FCommands, (QStringList{Program("KelvaUpd") +
                                      QStringLiteral(" /INSTALL /SILENT /SERVICENAME X")}));
}

TEST_F(ServiceManagementTest, ErrorsOfTheTableAndOfTheInstallPrograms) {
    EXPECT_EQ(Raised([&] { FFrame.Init({}, FDir.path()); }), "Services array has no elements");
    QFile::remove(FDir.filePath(QStringLiteral("KelvaUpd")));
    EXPECT_EQ(Raised([&] { FFrame.Init(Services(), FDir.path()); }),
              "Service EXE does not exist: KelvaUpd");

    TZOLTServiceManagementServices none = Services().mid(0, 1);
    none[0].Primary = false;
    FFrame.Init(none, FDir.path());
    EXPECT_EQ(Buttons(), QStringLiteral("0000"));

    FFrame.Init(Services().mid(0, 1), FDir.path());
    FCanRun = false;
    EXPECT_EQ(Raised([&] { FFrame.bbnInstallSvcClick(); }), "CreateProcessAndWait failed: \n\n" +
                                                                Program("KelvaSvc").toStdString() +
                                                                " /INSTALL /SILENT");
}

TEST(KelvaSvcAdminWindow, NamesTheServicesAfterTheInstanceID) {
    QTemporaryDir dir;
    QFile settings(dir.filePath(QStringLiteral("SETTINGS.XML")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("<ClientSettings><InstanceID>B</InstanceID></ClientSettings>");
    settings.close();
    SetClientProgramFolder(dir.path());
    const auto services = KelvaSvcAdminServices();
    ASSERT_EQ(services.size(), 2);
    EXPECT_EQ(services[0].ServiceName, QStringLiteral("KelvaSvc_B"));
    EXPECT_TRUE(services[0].Primary && services[0].IncludeInStart);
    EXPECT_EQ(services[1].ServiceName, QStringLiteral("KelvaUpd_B"));
    EXPECT_FALSE(services[1].Primary || services[1].IncludeInStart);

    // Without the updater's program the window does not open.
    QFile(dir.filePath(QStringLiteral("KelvaSvc"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(Raised([&] { TfrmMain window(ClientInstanceID(), QString()); }),
              "Service EXE does not exist: KelvaUpd_B");
    QFile(dir.filePath(QStringLiteral("KelvaUpd"))).open(QIODevice::WriteOnly);
    TfrmMain window(ClientInstanceID(), QString());
    EXPECT_EQ(window.InstanceLabel()->text(), QStringLiteral("B"));
    EXPECT_FALSE(window.bbnHelp()->isVisibleTo(&window));
    SetClientProgramFolder(QString());
}

} // namespace
