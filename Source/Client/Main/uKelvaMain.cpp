/*
 * Runs the client from the command line to the exit code. KelvaMain sets up crash reports, logging
 * and the exception handler, creates the main window and then the application object, runs it, and
 * puts the process-wide settings it saved back in place. With a login answer or login file in the
 * options, a timer-driven helper fills in the login windows and can save screenshots on the way.
 * The options can come from two environment variables, and the answer from a small text file whose
 * format ReadKelvaLoginFile defines.
 */
#include "uKelvaMain.h"

#include "uKelvaApp.h"
#include "uMain.h"
#include "uMainCrashReport.h"

#include "uKelvaSelectors.h"
#include "uLoginEntryCustom.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTLoginChangePassword.h"
#include "uZOLTMadExceptLib.h"
#include "uZOLTMessageBox.h"

#include "KelButton.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTLib.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "Log/CodeSite.h"
#include "Log/CodeSiteConnection.h"

#include "RTL/SysUtils.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <memory>

namespace {

// The screen as the user sees it, drawn from the windows themselves (an X server without a
// window manager keeps stale pixels): the main window, the other windows shown, the active
// modal one on top.
void SaveScreenshot(const QString &FileName) {
    // Without a primary screen the picture falls back to 1280 by 800.
    QScreen *Screen = QGuiApplication::primaryScreen();
    QPixmap Shot(Screen ? Screen->size() : QSize(1280, 800));
    Shot.fill(Qt::darkGray);
    QWidget *Main = Application().MainForm();
    QWidget *Modal = QApplication::activeModalWidget();
    QList<QWidget *> Windows;
    for (QWidget *Window : QApplication::topLevelWidgets())
        if (Window->isVisible() && !Window->isMinimized() && Window != Main && Window != Modal)
            Windows << Window;
    // List order is painting order, so the main window goes to the bottom and the modal one on
    // top. Either may be null, which the drawing loop checks.
    Windows.prepend(Main);
    Windows << Modal;
    QPainter Painter(&Shot);
    // geometry() and grab() both leave out the window frame, so position and picture fit together.
    for (QWidget *Window : Windows)
        if (Window && Window->isVisible())
            Painter.drawPixmap(Window->geometry().topLeft(), Window->grab());
    Painter.end();
    if (!Shot.save(FileName, "PNG"))
        qWarning("Kelva: cannot save the screenshot %s", qPrintable(FileName));
}

// Answers the database and login windows of a scripted run as the user would, and the
// expired password's notice and change when it has a new password.
class TScriptedLogin : public QObject {
public:
    TScriptedLogin(std::optional<TKelvaLoginAnswer> Answer, QString LoginFile,
                   QString ScreenshotFolder)
        : FAnswer(std::move(Answer))
        , FLoginFile(std::move(LoginFile))
        , FScreenshotFolder(std::move(ScreenshotFolder)) {
        // A timer is used because the login windows run modal loops, in which timers still fire.
        // It looks every 20 ms for a window to answer.
        connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
        FTimer.start(20);
    }

private:
    // Once, when a user has been logged in for a second and no window of the login is left to
    // answer: the main window as the user first sees it (with what it shows on top).
    void SaveMainWindowOnce(bool LoginWindowShown) {
        if (FMainSaved || FScreenshotFolder.isEmpty())
            return;
        TZOLTGlobals *G = ZOLTGlobals();
        QWidget *Main = Application().MainForm();
        // A login window showing, or no user logged in, starts the second over. If a notice
        // appears 600 ms after login and closes at 900 ms, the picture is taken at about 1900 ms.
        if (!Main || !G || !G->Login || !G->Login->LoggedIn() || LoginWindowShown) {
            FLoggedInFor.invalidate();
            return;
        }
        if (!FLoggedInFor.isValid())
            FLoggedInFor.start();
        if (FLoggedInFor.elapsed() < 1000)
            return;
        // Set before saving, so a save that fails is not tried again on every tick.
        FMainSaved = true;
        SaveScreenshot(FScreenshotFolder + QStringLiteral("/main.png"));
    }

    static bool IsLoginWindow(QWidget *Window) {
        return qobject_cast<TfrmDatabaseSelector *>(Window) ||
               qobject_cast<TfrmLoginEntryCustom *>(Window) ||
               qobject_cast<TfrmZOLTLoginChangePassword *>(Window) || IsExpiredNotice(Window);
    }
    static bool IsExpiredNotice(QWidget *Window) {
        auto *Box = qobject_cast<TfrmMessageBox *>(Window);
        return Box && (Box->lblMessage1->text().contains(QLatin1String("password has expired")) ||
                       Box->lblMessage2->text().contains(QLatin1String("password has expired")));
    }

    // The file's answer once it is there; a file that is wrong ends the script.
    bool HaveAnswer() {
        // An answer given directly wins, and the login file is then not read. One read from the
        // file is kept here as well, so the file is read successfully at most once.
        if (FAnswer)
            return true;
        // A file that does not exist yet is no error: the next tick looks again, so it may be
        // written after the program has started.
        if (!QFileInfo::exists(FLoginFile))
            return false;
        try {
            FAnswer = ReadKelvaLoginFile(FLoginFile);
        } catch (const Exception &E) {
            qWarning("Kelva: %s", qPrintable(E.Message()));
            // Stopping the timer ends the picture of the main window too, since that is also taken
            // from Tick.
            FTimer.stop();
            return false;
        }
        return true;
    }

    void Tick() {
        QWidget *Window = QApplication::activeModalWidget();
        // Comes before the early return, because the main window is normally saved when no modal
        // window is open.
        SaveMainWindowOnce(Window && Window->isVisible() && IsLoginWindow(Window));
        // The window last acted on is skipped, so a login that stays open after a refused password
        // is not sent again and again. HaveAnswer stands last, so the file is not touched until a
        // modal window is visible.
        if (!Window || !Window->isVisible() || Window == FLastActed || !HaveAnswer())
            return;
        if (auto *Selector = qobject_cast<TfrmDatabaseSelector *>(Window)) {
            Act(Window, [Selector] { Selector->bbnOk->Click(); });
        } else if (auto *Entry = qobject_cast<TfrmLoginEntryCustom *>(Window)) {
            Act(Window, [this, Entry] {
                // A user name that the window has locked is left as it is; the password is filled
                // in regardless.
                if (Entry->edtUserName->isEnabled() && !Entry->edtUserName->isReadOnly())
                    Entry->edtUserName->setText(FAnswer->UserName);
                Entry->edtPassword->setText(FAnswer->Password);
                Entry->bbnOk->Click();
            });
        } else if (FAnswer->NewPassword.isEmpty()) {
            // Without a new password, the expiry notice and the change window are left for the
            // user.
            return;
        } else if (auto *Change = qobject_cast<TfrmZOLTLoginChangePassword *>(Window)) {
            Act(Window, [this, Change] {
                Change->edtCurrent->setText(FAnswer->Password);
                Change->edtNew->setText(FAnswer->NewPassword);
                Change->edtVerify->setText(FAnswer->NewPassword);
                Change->bbnOk->Click();
            });
        } else if (IsExpiredNotice(Window)) {
            // Only the notice that leads to the change; any other message stays for the user.
            auto *Box = qobject_cast<TfrmMessageBox *>(Window);
            Act(Window, [Box] { Box->bbnOk->Click(); });
        }
    }
    // Answers a window later, from the event loop. The timer call is bound to this object, so it
    // is dropped if the object goes first.
    void Act(QWidget *Window, std::function<void()> Action) {
        // Recorded now and not when the action runs; otherwise the ticks during the 300 ms wait,
        // about 15 of them, would each schedule the action again.
        FLastActed = Window;
        // The actions hold plain pointers to the window or its derived type. The QPointer becomes
        // null if the window is deleted during the wait, and the action is then skipped.
        QPointer<QWidget> Target = Window;
        // Shown and laid out first, so that the screenshot shows the window as the user sees it.
        QTimer::singleShot(FScreenshotFolder.isEmpty() ? 0 : 300, this,
                           [this, Target, Action = std::move(Action)] {
                               if (!Target)
                                   return;
                               // Saved before the action, so the picture shows the window before
                               // it is filled in. The running number in the name keeps the files
                               // in order and tells two windows of one class apart.
                               if (!FScreenshotFolder.isEmpty())
                                   SaveScreenshot(
                                       QStringLiteral("%1/%2-%3.png")
                                           .arg(FScreenshotFolder)
                                           .arg(++FShots)
                                           .arg(QLatin1String(Target->metaObject()->className())));
                               Guarded(Action);
                           });
    }

    std::optional<TKelvaLoginAnswer> FAnswer;
    QString FLoginFile;
    QString FScreenshotFolder;
    QTimer FTimer;
    // Becomes null when the window is deleted, so a new window at the same address is not mistaken
    // for it.
    QPointer<QWidget> FLastActed;
    int FShots = 0;
    bool FMainSaved = false;
    QElapsedTimer FLoggedInFor;
};

bool HasSwitch(const QStringList &Args, const QString &Switch) {
    return ZOLTLib::ParamPos(Switch, QStringLiteral("-/"), true, Args) > 0;
}

} // namespace

// Expects lines such as "User name: anna" and "Password: ...", with an optional "New password: ".
// Keys must match exactly from the start of the line, and other lines are ignored. A file that
// cannot be opened, has too wide permissions or lacks user or password throws.
TKelvaLoginAnswer ReadKelvaLoginFile(const QString &FileName) {
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("Cannot read the login file %1: %2").arg(FileName, File.errorString()));
    // It holds a password: a file others can read is refused, as ssh does with a key.
    if (File.permissions() &
        (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther))
        throw Exception(QStringLiteral("The login file %1 can be read by others; it must be 0600")
                            .arg(FileName));
    TKelvaLoginAnswer Answer;
    const QStringList Lines = QString::fromUtf8(File.readAll()).split(QLatin1Char('\n'));
    for (const QString &Line : Lines) {
        // Cuts off the key and trims the rest, which also removes the carriage return of a Windows
        // line end. Blanks at either end of a password are lost as well.
        const auto Value = [&Line](const char *Key) {
            return Line.mid(qsizetype(qstrlen(Key))).trimmed();
        };
        // Blank lines before the first user name are skipped; the first one after it ends the
        // reading.
        if (Line.trimmed().isEmpty() && !Answer.UserName.isEmpty())
            break; // the first entry only
        if (Line.startsWith(QLatin1String("User name: ")))
            Answer.UserName = Value("User name: ");
        else if (Line.startsWith(QLatin1String("Password: ")))
            Answer.Password = Value("Password: ");
        else if (Line.startsWith(QLatin1String("New password: ")))
            Answer.NewPassword = Value("New password: ");
    }
    if (Answer.UserName.isEmpty() || Answer.Password.isEmpty())
        throw Exception(
            QStringLiteral("The login file %1 names no user and password").arg(FileName));
    return Answer;
}

TKelvaStartOptions KelvaStartOptionsFromEnvironment() {
    TKelvaStartOptions Options;
    const QString LoginFile = qEnvironmentVariable("KELVA_LOGIN_FILE");
    const QString Screenshots = qEnvironmentVariable("KELVA_SCREENSHOT");
    // Both variables are removed once read, so processes started later do not inherit them.
    qunsetenv("KELVA_LOGIN_FILE");
    qunsetenv("KELVA_SCREENSHOT");
    // A screenshot folder without a login file has no effect.
    if (LoginFile.isEmpty())
        return Options;
    // Made absolute now because the file is read later, when the current directory may have
    // changed.
    Options.LoginFile = QFileInfo(LoginFile).absoluteFilePath();
    // If the folder cannot be created, the option stays empty and the run goes on without
    // screenshots.
    if (!Screenshots.isEmpty() && QDir().mkpath(Screenshots))
        Options.ScreenshotFolder = QDir(Screenshots).absolutePath();
    return Options;
}

int KelvaMain(int argc, char **argv, const TKelvaStartOptions &Options) {
    // Created when the caller has no application object yet. It is declared first so that it is
    // destroyed last, after everything here that uses Qt.
    std::unique_ptr<TGuardedApplication> OwnApp;
    if (!qApp)
        OwnApp = std::make_unique<TGuardedApplication>(argc, argv);
    QStringList Args;
    for (int I = 0; I < argc; ++I)
        Args << QString::fromLocal8Bit(argv[I]);

    // The program's crash reports: shown in full, kept in the report folder.
    TZOLTMadExceptLib &CrashReports = TZOLTMadExceptLib::Instance();
    CrashReports.InitComboService(false);
    const QString ReportFolder = Options.CrashReportFolder.isEmpty()
                                     ? MainCrashReportDefaultFolder()
                                     : Options.CrashReportFolder;
    Guarded([&] { CrashReports.SetBugReportOutputDir(ReportFolder); });
    TMainCrashReport::SetOutputFolder(ReportFolder);

    // The logging client is always connected; the switch turns it on for the run.
    const bool WasLogging = CodeSite().Enabled();
    const bool WasDALLogging = ZOLTDALLogging();
    const auto PreviousConnection = CodeSite().Connection();
    CodeSite().ConnectUsingTcp();
    CodeSite().SetEnabled(HasSwitch(Args, QStringLiteral("logging")));
    ZOLTDALLogging() = HasSwitch(Args, QStringLiteral("zoltdallogging"));

    const QString PreviousTitle = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(KelvaProductName());
    // The crash report's "version" line.
    const QString PreviousVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(KelvaProductVersion());
    Application().SetHelpFile(QString());

    // What reaches the event loop is screened first, then reported, then shown as before.
    TExceptionHandler Previous;
    // Previous is captured by reference because it is assigned from this very call; a copy would
    // still be empty. The handler must therefore be replaced before Previous goes out of scope.
    Previous = SetApplicationExceptionHandler([&Previous](const Exception &E) {
        if (TMainCrashReport::HandleException(E))
            return;
        // The earlier handler shows the exception just when the setting asks for the full box.
        if (Previous &&
            TZOLTMadExceptLib::Instance().ShowSetting() == TZOLTMadExceptLib::TShowSetting::ssFullBox)
            Previous(E);
    });

    int ExitCode = 0;
    {
        // Declared before App, so it outlives it and can still answer windows while App runs.
        std::unique_ptr<TScriptedLogin> Scripted;
        if (Options.LoginAnswer || !Options.LoginFile.isEmpty())
            Scripted = std::make_unique<TScriptedLogin>(Options.LoginAnswer, Options.LoginFile,
                                                        Options.ScreenshotFolder);
        auto *Main = TfrmZOLTForm::Create<TfrmMain>(&Application(), &Options);
        Application().SetMainForm(Main);
        auto App = std::make_unique<TKelvaApp>(Options.CreateGlobals);
        try {
            App->Run();
        } catch (const EAbort &) {
            ExitCode = 1;
        } catch (const Exception &E) {
            // An exception thrown out of Run has not passed the event loop's handler, so it is
            // logged and shown from here.
            CodeSite().SendException(QStringLiteral("KelvaMain"), E);
            if (Previous)
                Previous(E);
            ExitCode = 1;
        }
        // Run leaves at once when start-up fails: what it made goes here.
        if (ExitCode != 0) {
            // Owned components go before the globals, which they may still use while being
            // destroyed.
            Application().DestroyOwnedComponents();
            if (TZOLTGlobals *G = ZOLTGlobals()) {
                // Cleared before the delete, so code running during the destruction does not find
                // the half-destroyed globals.
                SetZOLTGlobals(nullptr);
                Guarded([G] { delete G; });
            }
        }
        Application().SetMainForm(nullptr);
        App.reset();
    }

    SetApplicationExceptionHandler(Previous);
    QApplication::setApplicationDisplayName(PreviousTitle);
    QCoreApplication::setApplicationVersion(PreviousVersion);
    ZOLTDALLogging() = WasDALLogging;
    CodeSite().SetEnabled(WasLogging);
    // Reconnects to the earlier host and port; with no earlier connection there is nothing to
    // return to.
    if (PreviousConnection)
        CodeSite().ConnectUsingTcp(PreviousConnection->Host(), PreviousConnection->Port());
    return ExitCode;
}
