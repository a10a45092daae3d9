// Kelva's own start-up, as the program runs it, with the entry's seams: it prints "login
// window" when the first window of the login shows, or, given a user, "main window" once that
// user is logged in and the main window is filled, and ends there.
//
//   KelvaStartProbe --until login|main [--user NAME --password TEXT] [--login-delay MS]
//                   [--screenshot FILE]
//
// --login-delay replaces the program's half second between the first show and the login.
// With --screenshot the logged-in main window is saved as a PNG first.

#include "uKelvaMain.h"
#include "uMain.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "UI/Guard.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Reached(const char *what) {
    std::puts(what);
    std::fflush(stdout);
    // What comes after is not measured: no orderly shutdown.
    std::_Exit(0);
}

bool LoggedIn() {
    const TZOLTGlobals *G = ZOLTGlobals();
    return G && G->Login && G->Login->LoggedIn();
}

} // namespace

int main(int argc, char **argv) {
    // The application the program itself would make; made here for the timer below.
    TGuardedApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption until(QStringLiteral("until"), QStringLiteral("login or main"),
                                   QStringLiteral("window"), QStringLiteral("main"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("user name"),
                                  QStringLiteral("name"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("password"),
                                      QStringLiteral("text"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("PNG of the main window"),
                                        QStringLiteral("file"));
    const QCommandLineOption loginDelay(QStringLiteral("login-delay"),
                                        QStringLiteral("milliseconds before the login"),
                                        QStringLiteral("ms"));
    parser.addOptions({until, user, password, screenshot, loginDelay});
    parser.parse(QCoreApplication::arguments());
    const bool toLogin = parser.value(until) == QLatin1String("login");

    TKelvaStartOptions options;
    options.WarnNoDefaultPrinter = false;
    options.VerifyCloseApp = false;
    if (parser.isSet(loginDelay))
        options.LoginDelay = parser.value(loginDelay).toInt();
    if (!toLogin)
        options.LoginAnswer = TKelvaLoginAnswer{parser.value(user), parser.value(password)};
    const QString shot = parser.value(screenshot);
    options.OnLoginStateRefreshed = [shot](TfrmMain &Main) {
        if (!LoggedIn())
            return;
        // After the events of the refresh: the navigator and bars are laid out.
        QPointer<TfrmMain> main = &Main;
        QTimer::singleShot(0, [main, shot] {
            if (main && !shot.isEmpty())
                main->grab().save(shot, "PNG");
            Reached("main window");
        });
    };

    // The login's first window is modal; it is looked for from the event loop it runs.
    QTimer watch;
    if (toLogin) {
        QObject::connect(&watch, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget(); w && w->isVisible())
                Reached("login window");
        });
        watch.start(1);
    }
    return KelvaMain(argc, argv, options);
}
