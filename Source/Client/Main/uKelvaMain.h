#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TfrmMain;
class TKelvaAppGlobals;
class TZOLTApp;
enum class TZOLTMessageBoxKind;
enum class TZOLTMessageBoxButtons;
enum class TZOLTMessageBoxResult;

// A scripted login: the database and login windows are answered with these, every time they
// show (the unlock's password check included).
// With a new password, a password the server has expired is changed to it.
struct TKelvaLoginAnswer {
    QString UserName;
    QString Password;
    QString NewPassword;
};

// The scripted login of a run from a file in the server's first-run password file's form:
// "User name: NAME", "Password: TEXT" and optionally "New password: TEXT", one a line; the
// first entry counts. Raises Exception when the file cannot be read, others may read it, or it
// holds no entry.
TKelvaLoginAnswer ReadKelvaLoginFile(const QString &FileName);

// A message box of the main window, for the seam that answers it.
struct TKelvaMainMessage {
    QString Caption;
    QString Title;
    QString Message;
    TZOLTMessageBoxKind Kind;
    TZOLTMessageBoxButtons Buttons;
};

// What the program entry can be given beside the command line; the defaults are the program's.
// Tests and benchmarks run the entry in their own process with these seams.
struct TKelvaStartOptions {
    std::optional<TKelvaLoginAnswer> LoginAnswer;
    // AutoLockTimer's real interval, and the idle time one tick stands for (0: the interval).
    int AutoLockTimerInterval = 15000;
    int AutoLockTickIdleTime = 0;
    // The event director's poll interval; 0 keeps the framework's.
    int EventPollInterval = 0;
    // The inbox and task poll.
    int InboxTaskInterval = 30000;
    // The delay of the login after the first show.
    int LoginDelay = 500;
    // Off: no warning about a missing default printer.
    bool WarnNoDefaultPrinter = true;
    // Set: taken in place of the user's "VerifyCloseApp".
    std::optional<bool> VerifyCloseApp;
    // Answers the main window's message boxes in place of the user.
    std::function<TZOLTMessageBoxResult(const TKelvaMainMessage &)> MessageBox;
    // Makes the application globals in place of the product's (tests).
    std::function<TKelvaAppGlobals *(TZOLTApp *App)> CreateGlobals;
    // The main window after every refresh of its login state.
    std::function<void(TfrmMain &Main)> OnLoginStateRefreshed;
    // Where crash reports go; empty: the user's data folder, "Kelvaro 7".
    QString CrashReportFolder;
    // Without LoginAnswer: a scripted login from this file (ReadKelvaLoginFile), read when the
    // first window asks and waited for until it exists (a starter may write it once the new
    // server's passwords are there).
    QString LoginFile;
    // With a scripted login: a folder where each window it answers, and the main window once
    // logged in, is saved as a PNG ("1-TfrmDatabaseSelector.png", ..., "main.png").
    QString ScreenshotFolder;
    // With a scripted login: each window it answers, shown, just before the answer.
    std::function<void(QWidget &Window)> OnLoginWindow;
};

// The options of the program as started, from its environment: KELVA_LOGIN_FILE names a
// scripted login's file, KELVA_SCREENSHOT a folder for its screenshots. Both are taken out of
// the environment, so that no program started from here sees them.
TKelvaStartOptions KelvaStartOptionsFromEnvironment();

// The program entry: start-up in the order of the program (registrations before it, the crash
// report folder, logging, the main window, the application object and its Run). Callable in a
// process that has a widget application already. Answers the exit code.
int KelvaMain(int argc, char **argv, const TKelvaStartOptions &Options);
