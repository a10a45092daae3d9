#pragma once

#include <QString>

#include <functional>
#include <optional>

class TfrmMain;
class TKelvaAppGlobals;
class TZOLTApp;
enum class TZOLTMessageBoxKind;
enum class TZOLTMessageBoxButtons;
enum class TZOLTMessageBoxResult;

// A scripted login: the database and login windows are answered with these, every time they
// show (the unlock's password check included).
struct TKelvaLoginAnswer {
    QString UserName;
    QString Password;
};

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
};

// The program entry: start-up in the order of the program (registrations before it, the crash
// report folder, logging, the main window, the application object and its Run). Callable in a
// process that has a widget application already. Answers the exit code.
int KelvaMain(int argc, char **argv, const TKelvaStartOptions &Options);
