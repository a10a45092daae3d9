// The program's own start-up, in this process, against KVLocalServer: the demo administrator
// logs in, the main window fills from the plug-in items, locks when idle, unlocks with the
// password, logs out and exits; a shutdown of the server is announced and logs the user out; a
// server that is down at start gives the session's message and the window stays logged out.

#include "ZOLTLoginTestSupport.h"

#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "WaitFor.h"

#include "uKelvaMain.h"
#include "uMain.h"

#include "uZOLTBalloonHint.h"
#include "uZOLTConnection.h"
#include "uZOLTLogin.h"

#include "ZOLTServerAdminLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uKelvaAppGlobals.h"

#include "RTL/DateTime.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The product's globals on a test workstation that knows one connection, to the test's
// server; the login's and the session's message boxes are noted and answered.
class TMainTestGlobals : public TLoginTestGlobals {
public:
    using TLoginTestGlobals::TLoginTestGlobals;
};

class KelvaMainEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TZ", "UTC");
        tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The set-up wizard has tests of its own; here it would only stand in front.
        TfrmMain::SetInitialSetupHook({});
    }

    // A connection to the port and the options of a scripted run as the administrator.
    TKelvaStartOptions Start(quint16 Port, const QString &Password) {
        auto Connection = std::make_unique<TZOLTConnectionMW>();
        Connection->SetConnectionName(QStringLiteral("Practice server"));
        Connection->SetConnectionType(TZOLTConnectionConnectionTypeMW::MWsctTCP);
        Connection->SetServerAddr(QStringLiteral("127.0.0.1"));
        Connection->SetPort(Port);
        Connection->SetBandwidthType(TZOLTConnectionBandwidthTypeMW::MWcbtHigh);
        Workstation.Service().Connections.push_back(std::move(Connection));

        TKelvaStartOptions Options;
        Options.LoginAnswer = TKelvaLoginAnswer{QStringLiteral("admin"), Password};
        Options.LoginDelay = 50;
        Options.EventPollInterval = 50;
        Options.WarnNoDefaultPrinter = false;
        Options.CrashReportFolder = Workstation.ProgramFolder() + QStringLiteral("/crash");
        Options.CreateGlobals = [](TZOLTApp *App) -> TKelvaAppGlobals * {
            return CreateZOLTGlobals<TMainTestGlobals>(nullptr, App);
        };
        Options.MessageBox = [this](const TKelvaMainMessage &M) {
            Messages << M.Caption + QStringLiteral(": ") + M.Message;
            return M.Buttons == TZOLTMessageBoxButtons::fbYesNo ? TZOLTMessageBoxResult::frYes
                                                                : TZOLTMessageBoxResult::frOk;
        };
        return Options;
    }

    static bool LoggedIn() {
        TZOLTGlobals *G = ZOLTGlobals();
        return G && G->Login && G->Login->LoggedIn();
    }

    // Runs Script once, from the event loop, after the first login.
    static void AfterFirstLogin(TKelvaStartOptions &Options,
                                std::function<void(TfrmMain &)> Script) {
        auto Done = std::make_shared<bool>(false);
        Options.OnLoginStateRefreshed = [Done, Script](TfrmMain &Main) {
            if (*Done || !LoggedIn())
                return;
            *Done = true;
            QPointer<TfrmMain> Target = &Main;
            QTimer::singleShot(0, [Target, Script] {
                if (Target)
                    Script(*Target);
            });
        };
    }

    static QStringList NavigatorTitles(TfrmMain &Main) {
        QStringList Titles;
        for (int Tab = 0; Tab < Main.pgeMain->count(); ++Tab) {
            Main.pgeMain->setCurrentIndex(Tab);
            for (QToolButton *Link : Main.NavigatorLinks())
                Titles << Link->text();
        }
        return Titles;
    }

    static QAction *ToolbarAction(TfrmMain &Main, const QString &ItemID) {
        for (QToolBar *Toolbar : Main.PlugInToolbars())
            for (QAction *A : Toolbar->actions())
                if (A->objectName() == QStringLiteral("itm") + ItemID)
                    return A;
        return nullptr;
    }

    TKelvaTestWorkstation Workstation;
    QStringList Messages;
};

} // namespace

TEST_F(KelvaMainEndToEnd, TheAdministratorLogsInIsLockedWhenIdleUnlocksLogsOutAndExits) {
    LocalServerFixture Server;
    TKelvaStartOptions Options =
        Start(Server.Port(), LocalServerLogin::AdministratorPassword(Server));
    // Twenty idle minutes pass in 21 ticks of 20 ms.
    Options.AutoLockTimerInterval = 20;
    Options.AutoLockTickIdleTime = 60000;

    QStringList Titles, LoggedOutTools;
    bool LockedCoversAll = false, Unlocked = false, LoggedOut = false;
    QString LockedBy, UserPanel, LocationAfterLogout;
    AfterFirstLogin(Options, [&](TfrmMain &Main) {
        UserPanel = Main.pnlUser->text();
        Titles = NavigatorTitles(Main);
        // Idle: the lock comes on its own.
        if (!WaitFor([&] { return Main.Locked(); }, 5000))
            return Main.Close();
        LockedBy = Main.lblLockedBy->text();
        LockedCoversAll = Main.pnlLock->isVisible() && Main.pnlLock->geometry() == Main.rect() &&
                          !Main.dckMain->isEnabled() && !Main.sbrMain->isEnabled() &&
                          !Main.pnlSide->isEnabled();
        // No more locking for the rest of the run; the password unlocks.
        Main.SetAutoLockTickIdleTime(1);
        QTimer::singleShot(0, Main.bbnUnlock, &QPushButton::click);
        Unlocked = WaitFor([&] { return !Main.Locked(); }, 10000) && Main.dckMain->isEnabled();

        if (QAction *Logout =
                ToolbarAction(Main, QStringLiteral("9FD0F0EC268B400AA542F9FDEF4FCCA0")))
            QTimer::singleShot(0, Logout, &QAction::trigger);
        LoggedOut = WaitFor([] { return !LoggedIn(); }, 10000);
        LocationAfterLogout = Main.pnlLocation->text();
        for (QToolBar *Toolbar : Main.PlugInToolbars())
            for (QAction *A : Toolbar->actions())
                LoggedOutTools << A->text();
        Main.Close();
    });

    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);

    EXPECT_EQ(UserPanel, QStringLiteral("User: admin"));
    // The library's and the program's navigator items.
    EXPECT_TRUE(Titles.contains(QStringLiteral("Change Password")))
        << Titles.join(u',').toStdString();
    EXPECT_EQ(LockedBy, QStringLiteral("Locked by: admin"));
    EXPECT_TRUE(LockedCoversAll);
    EXPECT_TRUE(Unlocked);
    EXPECT_TRUE(LoggedOut);
    EXPECT_EQ(LocationAfterLogout, QStringLiteral("Not Logged In"));
    EXPECT_TRUE(LoggedOutTools.contains(QStringLiteral("&Login")))
        << LoggedOutTools.join(u',').toStdString();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    // Nothing is left: no globals, no main window, no window on screen.
    EXPECT_EQ(ZOLTGlobals(), nullptr);
    EXPECT_EQ(frmMain(), nullptr);
    int Visible = 0;
    for (QWidget *W : QApplication::topLevelWidgets())
        Visible += W->isVisible() ? 1 : 0;
    EXPECT_EQ(Visible, 0);
}

TEST_F(KelvaMainEndToEnd, AShutdownIsAnnouncedAndAnAdministratorsForcedLogoutUnlocksFirst) {
    LocalServerFixture Server;
    LocalServerLogin::TSession Admin(Server);
    ASSERT_TRUE(Admin.LoggedIn);
    TKelvaStartOptions Options =
        Start(Server.Port(), LocalServerLogin::AdministratorPassword(Server));
    QStringList Balloons;
    bool WasLocked = false, LoggedOut = false, UnlockedFirst = false;
    AfterFirstLogin(Options, [&](TfrmMain &Main) {
        const auto Seen = [&](const QString &Text) {
            for (int I = 0; I < Main.bhmZOLT->Count(); ++I) {
                const QString Shown = Main.bhmZOLT->Balloons(I)->PrimaryCaption() + u'|' +
                                      Main.bhmZOLT->Balloons(I)->PrimaryMessage();
                if (!Balloons.contains(Shown))
                    Balloons << Shown;
            }
            return Balloons.contains(Text);
        };
        // The window's session has registered for the server's events by its first poll.
        WaitFor([] { return false; }, 300);
        const auto General = CoZOLTGeneralServerSvc::Create(Admin.Message, Admin.Channel);
        General->ScheduleShutdown(TDateTime(Now().Value() + 10.0 / (24 * 60)));
        WaitFor([&] { return Seen(QStringLiteral("Shutdown|Server is shutting down")); });
        General->CancelShutdown();
        WaitFor(
            [&] { return Seen(QStringLiteral("Shutdown canceled|Shutdown has been canceled")); });

        // Locked, then ended by an administrator: unlocked first, logged out, told why.
        Main.LockApp();
        WasLocked = Main.Locked();
        const QString Session = KelvaAppGlobals()->Message()->ClientID().ToString().toUpper();
        try {
            CoZOLTSessionAdminSvc::Create(Admin.Message, Admin.Channel)->KillSession(Session);
        } catch (const Exception &E) {
            ADD_FAILURE() << E.Message().toStdString();
        }
        LoggedOut = WaitFor([] { return !LoggedIn(); }, 10000);
        UnlockedFirst = !Main.Locked() && !Main.pnlLock->isVisible();
        WaitFor([&] { return !Messages.isEmpty(); }, 3000);
        Main.Close();
    });

    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    EXPECT_TRUE(Balloons.contains(QStringLiteral("Shutdown|Server is shutting down")))
        << Balloons.join(u',').toStdString();
    EXPECT_TRUE(Balloons.contains(QStringLiteral("Shutdown canceled|Shutdown has been canceled")))
        << Balloons.join(u',').toStdString();
    EXPECT_TRUE(WasLocked);
    EXPECT_TRUE(LoggedOut);
    EXPECT_TRUE(UnlockedFirst);
    EXPECT_EQ(Messages, QStringList{QStringLiteral(
                            "Information: You have been force logged out by an administrator.")});
}

TEST_F(KelvaMainEndToEnd, AServerDownAtStartGivesTheSessionsMessageAndTheWindowStaysLoggedOut) {
    quint16 Port = 0;
    {
        LocalServerFixture Server;
        Port = Server.Port();
        Server.Stop();
    }
    TKelvaStartOptions Options = Start(Port, QStringLiteral("whatever"));
    QStringList SessionMessages;
    QTimer Watch;
    QElapsedTimer Clock;
    Clock.start();
    QObject::connect(&Watch, &QTimer::timeout, [&] {
        auto *G = dynamic_cast<TMainTestGlobals *>(ZOLTGlobals());
        TfrmMain *Main = frmMain();
        if (!G || !Main)
            return;
        if (G->SessionMessages.isEmpty() && Clock.elapsed() < 20000)
            return;
        Watch.stop();
        SessionMessages = G->SessionMessages;
        QTimer::singleShot(200, Main, [] {
            if (TfrmMain *M = frmMain())
                M->Close();
        });
    });
    Watch.start(20);

    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    EXPECT_LT(Clock.elapsed(), 15000);
    EXPECT_EQ(SessionMessages,
              QStringList{QStringLiteral("The server could not be contacted.  Please select "
                                         "another connection or contact your system "
                                         "administrator.")});
    EXPECT_FALSE(LoggedIn());
}
