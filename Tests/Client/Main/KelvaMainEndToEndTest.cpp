// The program's own start-up, in this process, against KVLocalServer: the demo administrator
// logs in, the main window fills from the plug-in items, locks when idle, unlocks with the
// password, logs out and exits; a scheduled shutdown of the server is announced and at its time
// logs the user out; an administrator's forced logout ends the session even though the
// session's writes are refused; personal settings change the running window's lock interval; a
// server that is down at start gives the session's message and the window stays logged out.

#include "ZOLTLoginTestSupport.h"

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "WaitFor.h"
#include "ZOLTClientLibsTestUtil.h"

#include "uCloudSettingsAdmin.h"
#include "uConfigPersonalSettings.h"
#include "uInitialSetup.h"
#include "uOfficeEditor.h"
#include "uKelvaApp.h"
#include "uKelvaMain.h"
#include "uPatientManager.h"
#include "uMainCrashReport.h"
#include "uMain.h"
#include "uTaskInclude.h"
#include "uZOLTForm.h"

#include "uZOLTBalloonHint.h"
#include "uZOLTMessageBox.h"
#include "uZOLTConnection.h"
#include "uZOLTDataList.h"
#include "uZOLTLogin.h"

#include "ZOLTServerAdminLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTGlobalsMW.h"

#include "RO/Message.h"

#include "KelButton.h"

#include "UI/ThemeIcons.h"

#include "UiTestSupport.h"

#include "RTL/DateTime.h"
#include "UI/DBCtrls.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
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

    // The demo practice on Server, logged into as the administrator, with no closing question.
    TKelvaStartOptions StartOnDemoPractice(LocalServerFixture &Server) {
        EXPECT_TRUE(ApplyPatientDemoPractice(Server));
        TKelvaStartOptions Options =
            Start(Server.Port(), LocalServerLogin::AdministratorPassword(Server));
        Options.VerifyCloseApp = false;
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

    // The titles of the navigator's links on every tab; in Problems those wider than the
    // navigator, and the program's own shown without their image.
    static QStringList NavigatorTitles(TfrmMain &Main, QStringList &Problems) {
        QStringList Titles;
        for (int Tab = 0; Tab < Main.pgeMain->count(); ++Tab) {
            Main.pgeMain->setCurrentIndex(Tab);
            for (QToolButton *Link : Main.NavigatorLinks()) {
                const QString Title = Link->text().replace(u'\n', u' ');
                Titles << Title;
                static const QStringList ProgramItems{"Reports and Graphs", "Data Mining",
                                                      "Admin Tools", "Import", "Procedure Types"};
                if (ProgramItems.contains(Title) && Link->icon().isNull())
                    Problems << Title + QStringLiteral(": no image");
                if (Link->sizeHint().width() > Main.navMain->viewport()->width())
                    Problems << Title + QStringLiteral(": too wide");
            }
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

    // The balloons the window has shown so far, as "caption|message", each once.
    static QStringList &NoteBalloons(TfrmMain &Main, QStringList &Balloons) {
        for (int I = 0; I < Main.bhmZOLT->Count(); ++I) {
            const QString Shown = Main.bhmZOLT->Balloons(I)->PrimaryCaption() + u'|' +
                                  Main.bhmZOLT->Balloons(I)->PrimaryMessage();
            if (!Balloons.contains(Shown))
                Balloons << Shown;
        }
        return Balloons;
    }

    // The open window of class T; nullptr for none.
    template <class T> static T *OpenWindow() {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Found = dynamic_cast<T *>(Form.data()); Found && Found->Visible())
                return Found;
        return nullptr;
    }

    // Saved beside the test program, where a reader of its output finds it.
    static QString SaveScreenshot(QWidget &Window, const QString &Name) {
        const QString Folder =
            QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(Folder);
        const QString File = Folder + u'/' + Name;
        return Window.grab().save(File) ? File : QString();
    }

    // The logged-out "&Login" item.
    static constexpr const char *LoginItemID = "6BA5FFE90B54438E909AB4C5E836F075";

    TKelvaTestWorkstation Workstation;
    QStringList Messages;
};

} // namespace

// The scripted login's file is the server's password file's form; the first entry counts, and
// a file others could read is refused.
TEST(KelvaLoginFile, TheFirstEntryAnswersAndAFileOthersMayReadIsRefused) {
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("login"));
    const auto Write = [&Name](const QByteArray &Text, QFile::Permissions Mode) {
        QFile File(Name);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Text);
        File.close();
        File.setPermissions(Mode);
    };
    const QFile::Permissions Own = QFile::ReadOwner | QFile::WriteOwner;
    Write("User name: admin\nPassword: g3n\xC3\xA9rated\nNew password: chosen\n\n"
          "User name: frontdesk\nPassword: other\n",
          Own);
    const TKelvaLoginAnswer Answer = ReadKelvaLoginFile(Name);
    EXPECT_EQ(Answer.UserName, "admin");
    EXPECT_EQ(Answer.Password, QString::fromUtf8("g3n\xC3\xA9rated"));
    EXPECT_EQ(Answer.NewPassword, "chosen");

    Write("User name: admin\nPassword: x\n", Own | QFile::ReadOther);
    EXPECT_TRUE(ErrorOf([&] { ReadKelvaLoginFile(Name); }).contains("can be read by others"));
    Write("no entry\n", Own);
    EXPECT_TRUE(ErrorOf([&] { ReadKelvaLoginFile(Name); }).contains("names no user"));
    EXPECT_TRUE(ErrorOf([&] {
                    ReadKelvaLoginFile(Dir.filePath("missing"));
                }).contains("Cannot read the login file"));

    // From the environment, which keeps neither name for the programs started from here.
    qputenv("KELVA_LOGIN_FILE", QFile::encodeName(Name));
    qputenv("KELVA_SCREENSHOT", QFile::encodeName(Dir.filePath("shots")));
    const TKelvaStartOptions Options = KelvaStartOptionsFromEnvironment();
    EXPECT_EQ(Options.LoginFile, Name);
    EXPECT_EQ(Options.ScreenshotFolder, Dir.filePath("shots"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("KELVA_LOGIN_FILE"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("KELVA_SCREENSHOT"));
}

TEST_F(KelvaMainEndToEnd, TheAdministratorLogsInIsLockedWhenIdleUnlocksLogsOutAndExits) {
    LocalServerFixture Server;
    TKelvaStartOptions Options =
        Start(Server.Port(), LocalServerLogin::AdministratorPassword(Server));
    // Twenty idle minutes pass in 21 ticks of 20 ms.
    Options.AutoLockTimerInterval = 20;
    Options.AutoLockTickIdleTime = 60000;

    QStringList Titles, NavProblems, LoggedOutTools;
    bool LockedCoversAll = false, Unlocked = false, LoggedOut = false;
    QString LockedBy, UserPanel, LocationAfterLogout, ReportVersion;
    AfterFirstLogin(Options, [&](TfrmMain &Main) {
        UserPanel = Main.pnlUser->text();
        // A crash report of the running program names its build.
        const QRegularExpressionMatch Version =
            QRegularExpression(QStringLiteral("(?m)^version +: (.*)\r$"))
                .match(TMainCrashReport::ReportText(Exception(QStringLiteral("Sample"))));
        ReportVersion = Version.captured(1);
        Titles = NavigatorTitles(Main, NavProblems);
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
    EXPECT_EQ(ReportVersion, KelvaProductVersion());
    EXPECT_EQ(ReportVersion.count(u'.'), 3) << ReportVersion.toStdString();
    // The library's and the program's navigator items.
    EXPECT_TRUE(Titles.contains(QStringLiteral("Change Password")))
        << Titles.join(u',').toStdString();
    EXPECT_TRUE(Titles.contains(QStringLiteral("Reports and Graphs")))
        << Titles.join(u',').toStdString();
    EXPECT_TRUE(NavProblems.isEmpty()) << NavProblems.join(u',').toStdString();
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

// The demo practice's first login: the set-up window stands over the main window at its own
// size, and each open step is executed until none is left.
TEST_F(KelvaMainEndToEnd, AfterTheFirstLoginTheSetUpWindowListsTheOpenStepsUntilAllAreDone) {
    LocalServerFixture Server;
    TKelvaStartOptions Options = StartOnDemoPractice(Server);
    // A desktop with room for the whole window (the offscreen screen is smaller).
    TfrmMain::SetInitialSetupHook([] {
        frmMain()->SetBounds(0, 0, 1100, 820);
        TfrmZOLTInitialSetupMain::OpenIfNeeded<TfrmInitialSetup>(frmMain());
    });
    TMessageBoxAnswerer Answers;
    QStringList Steps;
    QSize Client;
    QString Screenshot;
    bool Inside = false, AllDone = false, CloudSaved = false;
    AfterFirstLogin(Options, [&](TfrmMain &Main) {
        TfrmInitialSetup *Setup = nullptr;
        WaitFor([&] { return (Setup = OpenWindow<TfrmInitialSetup>()) != nullptr; });
        if (!Setup)
            return Main.Close();
        QApplication::processEvents();
        Steps = Setup->StepIDs();
        Client = Setup->size();
        Inside = Main.ClientHandle()->viewport()->rect().contains(Setup->SubWindow()->geometry());
        Screenshot = SaveScreenshot(Main, QStringLiteral("initial-setup.png"));
        for (int Left = Setup->lstSteps->count(); Left > 0; --Left) {
            Setup->lstSteps->setCurrentRow(0);
            Setup->itmExecute->trigger();
            QApplication::processEvents();
            // The office step stays until the office editor it opened is saved.
            TForm *Office = nullptr;
            if (ShowExistingWindow(QStringLiteral("TfrmOfficeEditor"), Office)) {
                dynamic_cast<TfrmOfficeEditor *>(Office)->bbnSaveAndClose->Click();
                Setup->itmRefresh->trigger();
            }
            // The cloud step stays until the settings are stored on the page it opened.
            TForm *Administration = nullptr;
            if (!CloudSaved &&
                ShowExistingWindow(QStringLiteral("TfrmAdministration"), Administration))
                if (auto *Cloud = Administration->findChild<TfrmCloudSettingsAdmin *>()) {
                    Cloud->edtCustomerID->setFocus();
                    QTest::keyClicks(Cloud->edtCustomerID, QStringLiteral("C-1"));
                    Cloud->Save();
                    CloudSaved = true;
                    Setup->itmRefresh->trigger();
                }
        }
        AllDone = Setup->lblAllDone->isVisible() && Setup->StepIDs().isEmpty();
        Main.Close();
    });

    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    EXPECT_EQ(Steps, (QStringList{"VERIFYOFFICEINFO", "CLOUDNOTCONFIGURED", "DatabaseCheck"}))
        << "the demo practice has its providers";
    EXPECT_EQ(Client, QSize(784, 562));
    EXPECT_TRUE(Inside);
    EXPECT_FALSE(Screenshot.isEmpty());
    EXPECT_TRUE(AllDone);
    EXPECT_TRUE(Answers.Texts.isEmpty()) << Answers.Texts.join(u'\n').toStdString();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

// The login is checked while its window is open: the set-up window and the printer notice that
// follow the first login come only once no window of the login is left on screen.
TEST_F(KelvaMainEndToEnd, WhatFollowsTheFirstLoginComesOnlyAfterTheLoginWindowsHaveGone) {
    LocalServerFixture Server;
    TKelvaStartOptions Options = StartOnDemoPractice(Server);
    Options.WarnNoDefaultPrinter = true;
    const auto LoginWindowsShown = [] {
        QStringList Shown;
        for (QWidget *W : QApplication::topLevelWidgets())
            if (W->isVisible() &&
                (W->inherits("TfrmZOLTLoginEntry") || W->inherits("TfrmZOLTLoginChangePassword")))
                Shown << QLatin1String(W->metaObject()->className());
        return Shown;
    };
    QStringList AtSetUp{QStringLiteral("not opened")}, AtPrinterNotice;
    TfrmMain::SetInitialSetupHook([&] { AtSetUp = LoginWindowsShown(); });
    const auto Answer = Options.MessageBox;
    Options.MessageBox = [&](const TKelvaMainMessage &M) {
        if (M.Message.contains(QLatin1String("no default printer")))
            AtPrinterNotice = LoginWindowsShown();
        return Answer(M);
    };
    AfterFirstLogin(Options, [&](TfrmMain &Main) {
        WaitFor([&] { return AtSetUp != QStringList{QStringLiteral("not opened")}; }, 5000);
        Main.Close();
    });

    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    EXPECT_TRUE(AtSetUp.isEmpty()) << AtSetUp.join(u',').toStdString();
    EXPECT_TRUE(AtPrinterNotice.isEmpty()) << AtPrinterNotice.join(u',').toStdString();
    Messages.removeIf(
        [](const QString &M) { return M.contains(QLatin1String("no default printer")); });
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

// The actions of the main window's bars and their menus, each once, sub-menus opened.
QList<QAction *> BarActions(TfrmMain &Main) {
    QList<QAction *> Found;
    std::function<void(const QList<QAction *> &)> Walk = [&](const QList<QAction *> &Actions) {
        for (QAction *A : Actions) {
            if (A->isSeparator() || Found.contains(A))
                continue;
            if (A->menu())
                Walk(A->menu()->actions());
            else
                Found << A;
        }
    };
    for (QToolBar *Toolbar : Main.PlugInToolbars()) {
        Walk(Toolbar->actions());
        // A button's drop-down holds items of its own.
        for (QToolButton *Button : Toolbar->findChildren<QToolButton *>())
            if (QMenu *Menu = Button->menu()) {
                emit Menu->aboutToShow();
                Walk(Menu->actions());
            }
    }
    return Found;
}

// Every window that the main window's bars and navigator open as an MDI child of a fixed size
// shows the client area its class asks for (within the work area). Modal windows and message
// boxes are answered as they come; what ends the session or the program is left out.
TEST_F(KelvaMainEndToEnd, EveryFixedSizeWindowTheMainWindowOpensHasTheClientAreaItAskedFor) {
    LocalServerFixture Server;
    TKelvaStartOptions Options = StartOnDemoPractice(Server);
    static const QStringList Left{"E&xit", "&Logout", "Emergenc&y Access", "Lock", "&Login"};
    QStringList Checked, Problems;
    QTimer Closer;
    QObject::connect(&Closer, &QTimer::timeout, [] {
        QWidget *Modal = QApplication::activeModalWidget();
        // Modal windows inside the work area are the ones to check.
        if (qobject_cast<QMdiSubWindow *>(Modal))
            return;
        if (auto *Form = qobject_cast<TForm *>(Modal); Form && Form->SubWindow())
            return;
        if (auto *Box = qobject_cast<TfrmMessageBox *>(Modal)) {
            for (TKelButton *B : {Box->bbnNo, Box->bbnCancel, Box->bbnOk})
                if (B->isVisible())
                    return B->Click();
        } else if (auto *Form = qobject_cast<TForm *>(Modal)) {
            Form->SetModalResult(mrCancel);
        } else if (Modal) {
            Modal->close();
        }
    });
    AfterFirstLogin(Options, [&](TfrmMain &Main) {
        // Only now: the login's own windows are the login's to answer.
        Closer.start(20);
        QMdiArea *Area = Main.ClientHandle();
        const auto Check = [&](const QString &What) {
            WaitFor([] { return false; }, 30);
            // Each window of a fixed size with the room it has: the work area for an MDI
            // child, the screen for a window of its own.
            QList<std::pair<TfrmZOLTForm *, QRect>> Windows;
            for (QMdiSubWindow *Sub : Area->subWindowList())
                if (auto *Form = qobject_cast<TfrmZOLTForm *>(Sub->widget()))
                    Windows.append({Form, Area->viewport()->rect()});
            for (QWidget *Top : QApplication::topLevelWidgets())
                if (auto *Form = qobject_cast<TfrmZOLTForm *>(Top);
                    Form && Form != &Main && Form->isVisible())
                    Windows.append({Form, Top->screen()->availableGeometry()});
            for (const auto &[Form, Room] : Windows) {
                if (Form->Sizeable() || Form->Releasing())
                    continue;
                const QString Name = FormClassName(Form);
                QWidget *Frame = Form->SubWindow() ? static_cast<QWidget *>(Form->SubWindow())
                                                   : static_cast<QWidget *>(Form);
                if (const TClassInfo &Info = Form->ClassInfo(); Info.CanCreate()) {
                    // The same class on its own: the client area its constructor asks for.
                    std::unique_ptr<TPersistent> Twin(Info.Create(nullptr));
                    const QSize Asked = static_cast<TForm *>(Twin.get())->size();
                    const QSize Fits = Room.size().shrunkBy(Frame->contentsMargins());
                    if (Form->size() != Asked.boundedTo(Fits))
                        Problems << QStringLiteral("%1 (%2): %3x%4, asked %5x%6")
                                        .arg(Name, What)
                                        .arg(Form->width())
                                        .arg(Form->height())
                                        .arg(Asked.width())
                                        .arg(Asked.height());
                }
                if (!Room.contains(Frame->geometry()))
                    Problems << Name + QStringLiteral(": outside its room");
                Checked << Name;
                Form->Release();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        for (QAction *A : BarActions(Main)) {
            if (Left.contains(A->text()))
                continue;
            A->trigger();
            Check(A->text());
        }
        for (int Tab = 0; Tab < Main.pgeMain->count(); ++Tab) {
            Main.pgeMain->setCurrentIndex(Tab);
            for (QToolButton *Link : Main.NavigatorLinks()) {
                Link->click();
                Check(Link->text());
            }
        }
        Main.Close();
    });

    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    Checked.removeDuplicates();
    EXPECT_TRUE(Checked.contains(QStringLiteral("TfrmInitialSetup")))
        << Checked.join(u',').toStdString();
    EXPECT_TRUE(Checked.contains(QStringLiteral("TfrmVersionInformation")))
        << Checked.join(u',').toStdString();
    EXPECT_TRUE(Problems.isEmpty()) << Problems.join(u'\n').toStdString();
}

// What a new user sees first: every picture the bars and the navigator show is a real one,
// the Libraries tab lists the insurance companies with no error for items whose module is not
// there, the title names the practice, and the navigator search lists as one types.
TEST_F(KelvaMainEndToEnd, TheFirstWindowShowsRealPicturesTheLibrariesAndThePracticesName) {
    LocalServerFixture Server;
    TKelvaStartOptions Options = StartOnDemoPractice(Server);
    TCaughtExceptions Caught;
    QStringList NoPicture, Titles, NavProblems, Found, Boxes;
    QString Title, Shot, SearchText;
    QTimer Answerer;
    QObject::connect(&Answerer, &QTimer::timeout, [&] {
        if (auto *Box = qobject_cast<TfrmMessageBox *>(QApplication::activeModalWidget())) {
            Boxes << Box->lblMessage1->text();
            for (TKelButton *B : {Box->bbnNo, Box->bbnCancel, Box->bbnOk})
                if (B->isVisible())
                    return B->Click();
        }
    });
    AfterFirstLogin(Options, [&](TfrmMain &Main) {
        Answerer.start(20);
        Title = Main.windowTitle();
        // Entries of a kind that has a picture in a desktop program's menus and bars.
        static const QStringList WithPicture{"About Kelvaro", "What's New in this Version",
                                             "Lock",          "Fit Main Window To Desktop",
                                             "Exit",          "Logout",
                                             "Help"};
        for (QAction *A : BarActions(Main)) {
            if (!A->icon().isNull() && !IsRealPicture(A->icon().pixmap(16).toImage()))
                NoPicture << A->text();
            if (A->icon().isNull() && WithPicture.contains(QString(A->text()).remove(u'&')))
                NoPicture << A->text() + QStringLiteral(" (none)");
        }
        for (QToolBar *Toolbar : Main.PlugInToolbars())
            for (QToolButton *Button : Toolbar->findChildren<QToolButton *>())
                if (Button->isVisible() && Button->toolButtonStyle() == Qt::ToolButtonIconOnly &&
                    !IsRealPicture(Button->icon().pixmap(16).toImage()))
                    NoPicture << Button->text();
        Titles = NavigatorTitles(Main, NavProblems);
        for (int Tab = 0; Tab < Main.pgeMain->count(); ++Tab) {
            Main.pgeMain->setCurrentIndex(Tab);
            for (QToolButton *Link : Main.NavigatorLinks())
                if (!IsRealPicture(Link->icon().pixmap(Link->iconSize()).toImage()))
                    NoPicture << Link->text().replace(u'\n', u' ');
        }
        Shot = SaveScreenshot(Main, QStringLiteral("first-window.png"));

        // The search box: the first letters already list what they find.
        auto *Search = Main.findChild<QLineEdit *>(QStringLiteral("edtSearch"));
        if (Search) {
            QApplication::setActiveWindow(&Main);
            QTest::mouseClick(Search, Qt::LeftButton);
            Search->setFocus();
            WaitFor([&] { return Search->hasFocus(); }, 2000);
            QTest::keyClicks(Search, QStringLiteral("ins"));
            // Once the list is open, keys go where they go for a person: to the list.
            if (QWidget *Typing = QApplication::focusWidget(); Typing && Typing != Search)
                QTest::keyClicks(Typing, QStringLiteral("uran"));
            SearchText = Search->text();
            if (auto *List = Main.findChild<QListWidget *>(QStringLiteral("vdtSearch")))
                for (int I = 0; I < List->count(); ++I)
                    if (List->isVisible() && !List->item(I)->isHidden())
                        Found << List->item(I)->text();
            if (QWidget *Typing = QApplication::focusWidget())
                QTest::keyClick(Typing, Qt::Key_Escape);
        }
        Main.Close();
    });

    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    EXPECT_FALSE(Title.startsWith(u' ')) << Title.toStdString();
    EXPECT_TRUE(Title.endsWith(QStringLiteral(" - Kelvaro"))) << Title.toStdString();
    EXPECT_TRUE(NoPicture.isEmpty()) << NoPicture.join(u',').toStdString();
    EXPECT_TRUE(Titles.contains(QStringLiteral("Insurance Companies")))
        << Titles.join(u',').toStdString();
    EXPECT_TRUE(Titles.contains(QStringLiteral("Insurance Groups")))
        << Titles.join(u',').toStdString();
    EXPECT_TRUE(Titles.contains(QStringLiteral("Procedure Types")))
        << "the program's own manager, under the program's permission";
    EXPECT_EQ(Found, QStringList({"Insurance Companies", "Insurance Groups"}))
        << SearchText.toStdString();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_FALSE(Shot.isEmpty());
}

// File > Logout with a manager open: the manager stores its layout while the session lives (no
// error, no crash report), the login follows for the next user, and his is a new session.
TEST_F(KelvaMainEndToEnd, LogoutStoresTheOpenWindowsAndTheLoginFollowsWithANewSession) {
    LocalServerFixture Server;
    TKelvaStartOptions Options = StartOnDemoPractice(Server);
    bool ManagerOpen = false, LoggedOut = false, LoggedInAgain = false;
    TGUID First, Second;
    const auto ClientID = [] {
        auto *G = dynamic_cast<TZOLTGlobalsMW *>(ZOLTGlobals());
        return G ? G->Message()->ClientID() : TGUID();
    };
    AfterFirstLogin(Options, [&](TfrmMain &Main) {
        First = ClientID();
        for (QToolButton *Link : Main.NavigatorLinks())
            if (Link->text() == QStringLiteral("Patients"))
                QTest::mouseClick(Link, Qt::LeftButton);
        ManagerOpen = WaitFor([] { return OpenWindow<TfrmPatientManager>() != nullptr; });
        QAction *Logout = ToolbarAction(Main, QStringLiteral("9FD0F0EC268B400AA542F9FDEF4FCCA0"));
        if (Logout)
            QTimer::singleShot(0, Logout, &QAction::trigger);
        LoggedOut = WaitFor([] { return !LoggedIn(); }, 10000);
        LoggedInAgain = WaitFor([] { return LoggedIn(); }, 10000);
        if (LoggedInAgain)
            Second = ClientID();
        Main.Close();
    });

    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    EXPECT_TRUE(ManagerOpen);
    EXPECT_TRUE(LoggedOut);
    EXPECT_TRUE(LoggedInAgain);
    EXPECT_NE(First, Second);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(Options.CrashReportFolder + QStringLiteral("/bugreport.txt")));
    const QString Log = Server.ErrorOutput();
    EXPECT_FALSE(Log.contains(QStringLiteral("EROSessionNotFound"))) << Log.toStdString();
}

TEST_F(KelvaMainEndToEnd, AScheduledShutdownIsAnnouncedThenLogsTheUserOutWithItsMessage) {
    LocalServerFixture Server;
    LocalServerLogin::TSession Admin(Server);
    ASSERT_TRUE(Admin.LoggedIn);
    TKelvaStartOptions Options =
        Start(Server.Port(), LocalServerLogin::AdministratorPassword(Server));
    QStringList Balloons;
    bool LoggedOut = false;
    QString LocationAfterLogout;
    AfterFirstLogin(Options, [&](TfrmMain &Main) {
        NoteBalloons(Main, Balloons);
        // The window's session has registered for the server's events by its first poll.
        WaitFor([] { return false; }, 300);
        const auto General = CoZOLTGeneralServerSvc::Create(Admin.Message, Admin.Channel);
        General->ScheduleShutdown(TDateTime(Now().Value() + 10.0 / (24 * 60)));
        WaitFor([&] {
            return NoteBalloons(Main, Balloons).contains("Shutdown|Server is shutting down");
        });
        General->CancelShutdown();
        WaitFor([&] {
            return NoteBalloons(Main, Balloons)
                .contains("Shutdown canceled|Shutdown has been canceled");
        });

        // Scheduled again, two seconds ahead: at the time the window hears it and logs out.
        Balloons.clear();
        General->ScheduleShutdown(TDateTime(Now().Value() + 2.0 / 86400));
        LoggedOut = WaitFor(
            [&] {
                NoteBalloons(Main, Balloons);
                return !LoggedIn();
            },
            15000);
        LocationAfterLogout = Main.pnlLocation->text();
        WaitFor([&] { return !Messages.isEmpty(); }, 3000);
        Main.Close();
    });

    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    EXPECT_TRUE(Balloons.contains(QStringLiteral("Shutdown|Server is shutting down")))
        << Balloons.join(u',').toStdString();
    EXPECT_TRUE(LoggedOut);
    EXPECT_EQ(LocationAfterLogout, QStringLiteral("Not Logged In"));
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Information: The Kelvaro Server has been "
                                                   "shutdown and you have automatically been "
                                                   "logged out.")});
    // The server answered the logout (the window's settings were written), and ended once the
    // one session it told had gone.
    EXPECT_TRUE(WaitFor([&] { return !Server.IsRunning(); }, 10000));
    const QString Log = Server.ErrorOutput();
    EXPECT_FALSE(Log.contains(QStringLiteral("EROSessionNotFound"))) << Log.toStdString();
    EXPECT_TRUE(Log.contains(QStringLiteral("shut down"))) << Log.toStdString();
}

TEST_F(KelvaMainEndToEnd,
       AnAdministratorsForcedLogoutUnlocksAndLogsOutThoughTheSettingsWriteFails) {
    LocalServerFixture Server;
    LocalServerLogin::TSession Admin(Server);
    ASSERT_TRUE(Admin.LoggedIn);
    // The server names sessions to an administrator by a reference of their own, never by ID:
    // the program's is the one that is not the administrator's here.
    const TInterfacePtr<IZOLTSessionAdminSvc> Sessions =
        CoZOLTSessionAdminSvc::Create(Admin.Message, Admin.Channel);
    const QString AdminSession = Sessions->GetSessions()->GetItems(0)->SessionID();
    TKelvaStartOptions Options =
        Start(Server.Port(), LocalServerLogin::AdministratorPassword(Server));
    Options.VerifyCloseApp = false;
    bool WasLocked = false, LoggedOut = false, UnlockedFirst = false, LoggedInAgain = false;
    QString LocationAfterLogout;
    QStringList LoggedOutTools;
    AfterFirstLogin(Options, [&](TfrmMain &Main) {
        WaitFor([] { return false; }, 300);
        // A changed setting of the user's: the logout has something to write.
        if (TZOLTDataListItem *Item =
                ZOLTGlobals()->Login->LookUpItem(QStringLiteral("AutoLogoffInterval")))
            Item->SetAsInteger(Item->AsInteger() + 1);
        // Locked, then ended by an administrator: unlocked first, logged out, told why.
        Main.LockApp();
        WasLocked = Main.Locked();
        try {
            QString Session;
            const std::unique_ptr<TZOLTSessionAdminSessions> Listed = Sessions->GetSessions();
            for (int I = 0; I < Listed->Count(); ++I)
                if (Listed->GetItems(I)->SessionID() != AdminSession)
                    Session = Listed->GetItems(I)->SessionID();
            Sessions->KillSession(Session);
        } catch (const Exception &E) {
            ADD_FAILURE() << E.Message().toStdString();
        }
        LoggedOut = WaitFor([] { return !LoggedIn(); }, 10000);
        UnlockedFirst = !Main.Locked() && !Main.pnlLock->isVisible();
        WaitFor([&] { return !Messages.isEmpty(); }, 3000);
        LocationAfterLogout = Main.pnlLocation->text();
        for (QToolBar *Toolbar : Main.PlugInToolbars())
            for (QAction *A : Toolbar->actions())
                LoggedOutTools << A->text();
        // Really logged out: the next login is a new session that works.
        if (QAction *Login = ToolbarAction(Main, LoginItemID)) {
            QTimer::singleShot(0, Login, &QAction::trigger);
            LoggedInAgain = WaitFor([] { return LoggedIn(); }, 15000);
        }
        Main.Close();
    });

    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    EXPECT_TRUE(WasLocked);
    EXPECT_TRUE(LoggedOut);
    EXPECT_TRUE(UnlockedFirst);
    EXPECT_EQ(LocationAfterLogout, QStringLiteral("Not Logged In"));
    EXPECT_TRUE(LoggedOutTools.contains(QStringLiteral("&Login")))
        << LoggedOutTools.join(u',').toStdString();
    EXPECT_TRUE(LoggedInAgain);
    EXPECT_EQ(Messages, QStringList{QStringLiteral(
                            "Information: You have been force logged out by an administrator.")});
    // The ended session's writes were refused on the server.
    const QString Log = Server.ErrorOutput();
    EXPECT_TRUE(Log.contains(QStringLiteral("EROSessionNotFound"))) << Log.toStdString();
}

TEST_F(KelvaMainEndToEnd, PersonalSettingsChangeTheLockIntervalOfTheRunningWindow) {
    LocalServerFixture Server;
    TKelvaStartOptions Options =
        Start(Server.Port(), LocalServerLogin::AdministratorPassword(Server));
    // Each tick of 20 ms stands for a second of idle time.
    Options.AutoLockTimerInterval = 20;
    Options.AutoLockTickIdleTime = 1000;
    Options.VerifyCloseApp = false;
    int Before = 0, After = 0;
    bool LockedBefore = true, LockedAfter = false;
    AfterFirstLogin(Options, [&](TfrmMain &Main) {
        Before = Main.AutoLockInterval();
        // The user's 20 minutes: 1200 ticks, far off.
        WaitFor([] { return false; }, 1500);
        LockedBefore = Main.Locked();
        {
            TfrmConfigPersonalSettings Panel(nullptr);
            Panel.speAutoLogoffInterval->setValue(1);
            if (Panel.CheckValidity())
                Panel.Save();
        }
        After = Main.AutoLockInterval();
        // One minute: 60 ticks.
        LockedAfter = WaitFor([&] { return Main.Locked(); }, 10000);
        Main.SetAutoLockTickIdleTime(1);
        Main.UnlockApp();
        Main.Close();
    });

    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    EXPECT_EQ(Before, 20 * 60000);
    EXPECT_FALSE(LockedBefore);
    EXPECT_EQ(After, 60000);
    EXPECT_TRUE(LockedAfter);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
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
    ASSERT_EQ(SessionMessages.size(), 1);
    EXPECT_TRUE(SessionMessages[0].startsWith(
        QStringLiteral("The server could not be contacted.  Please select another connection or "
                       "contact your system administrator.\n\nNothing is listening on ")))
        << SessionMessages[0].toStdString();
    EXPECT_FALSE(LoggedIn());
}

namespace {

// Runs statements on the server's database file beside the running server.
QStringList ServerSql(LocalServerFixture &Server, const QStringList &Statements) {
    const QString Connection = QUuid::createUuid().toString();
    QStringList Rows;
    {
        QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        Db.setDatabaseName(Server.DatabaseFile());
        Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        EXPECT_TRUE(Db.open());
        for (const QString &Statement : Statements) {
            QSqlQuery Query(Db);
            EXPECT_TRUE(Query.exec(Statement)) << Statement.toStdString();
            while (Query.next())
                Rows << Query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(Connection);
    return Rows;
}

// The task messages the open windows hear, as "message task".
class TTaskMessageRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg == TaskMessages::Modified || Msg == TaskMessages::Complete)
            Heard << QStringLiteral("%1 %2").arg(Msg).arg(
                reinterpret_cast<const TTaskNotifier *>(Param1)->TaskID);
    }
    QStringList Heard;
};

} // namespace

// A finished task action posts 138: the window completes the task on the server, every window
// hears 135 of it, and the Tasks button counts one fewer.
TEST_F(KelvaMainEndToEnd, CompletingATaskByMessageCountsItNoMore) {
    LocalServerFixture Server;
    TKelvaStartOptions Options = StartOnDemoPractice(Server);
    // The demo practice's own tasks make way for the two counted here.
    ServerSql(Server, {"DELETE FROM Tasks",
                       "INSERT INTO Tasks (TASKID, TASKTYPE, USERID, TASKSTATUS, DETAILID) VALUES "
                       "('T1', 'CSN', 0, 'O', '1'), ('T2', 'CRB', 0, 'O', '1')"});
    QString Before, After;
    QStringList Heard;
    AfterFirstLogin(Options, [&](TfrmMain &Main) {
        QAction *Tasks = ToolbarAction(Main, QStringLiteral("C8829DC77AF848EDAD4074F51F056800"));
        if (!Tasks) {
            ADD_FAILURE() << "no Tasks button";
            Main.Close();
            return;
        }
        WaitFor([&] { return Tasks->text() == QStringLiteral("Tasks (2)"); }, 5000);
        Before = Tasks->text();
        auto *Recorder = TfrmZOLTForm::CreateMDI<TTaskMessageRecorder>(nullptr);
        TTaskNotifier Notifier;
        Notifier.TaskID = QStringLiteral("T1");
        Notifier.TaskType = QStringLiteral("CSN");
        AppMessage(nullptr, QString(), TaskMessages::Complete,
                   reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
        After = Tasks->text();
        // The windows hear a message in their own order.
        Heard = Recorder->Heard;
        Heard.sort();
        delete Recorder;
        Main.Close();
    });
    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    EXPECT_EQ(Before, QStringLiteral("Tasks (2)"));
    EXPECT_EQ(After, QStringLiteral("Tasks (1)"));
    EXPECT_EQ(Heard, QStringList({"135 T1", "138 T1"}));
    EXPECT_EQ(ServerSql(Server, {"SELECT TASKID || TASKSTATUS FROM Tasks ORDER BY TASKID"}),
              QStringList({"T1C", "T2O"}));
}
