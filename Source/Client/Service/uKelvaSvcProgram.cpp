#include "uKelvaSvcProgram.h"

#include "uClientConsts.h"
#include "uKelvaSvcInstall.h"
#include "uKelvaSvcSocketServer.h"
#include "uMain.h"
#include "uServiceDataModule.h"

#include "OS/Processes.h"
#include "RTL/SysUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int GSignalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto written = ::write(GSignalPipe[1], &c, 1);
}

// SIGTERM (what stopping the service sends), SIGINT and SIGHUP end the event loop, so the
// socket file is removed and the instance marker let go on the way out.
void QuitOnSignals(QObject *Context) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, GSignalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(GSignalPipe[0], QSocketNotifier::Read, Context);
    QObject::connect(notifier, &QSocketNotifier::activated, Context, [] {
        char c = 0;
        [[maybe_unused]] const auto n = ::read(GSignalPipe[0], &c, 1);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void Print(std::FILE *To, const QString &Text) {
    std::fprintf(To, "%s\n", Text.toLocal8Bit().constData());
    std::fflush(To);
}

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int InstallOrUninstall(const TKelvaSvcSwitches &Switches, const TKelvaSvcIdentity &Identity) {
    const TKelvaSvcInstallOptions options = KelvaSvcDefaultInstallOptions();
    try {
        if (Switches.Install) {
            QStringList arguments{QStringLiteral("/SERVICE")};
            if (!Switches.ProgramFolder.isEmpty())
                arguments << QStringLiteral("/PROGRAMFOLDER") << ClientProgramFolder();
            KelvaSvcInstall(Identity, QCoreApplication::applicationFilePath(), arguments, options);
            if (!Switches.Silent)
                Print(stdout, QStringLiteral("Service installed successfully"));
        } else {
            KelvaSvcUninstall(Identity, options);
            if (!Switches.Silent)
                Print(stdout, QStringLiteral("Service uninstalled successfully"));
        }
    } catch (const Exception &e) {
        Print(stderr,
              QStringLiteral("Service failed on %1 with error: %2")
                  .arg(Switches.Install ? QStringLiteral("install") : QStringLiteral("uninstall"),
                       e.Message()));
        return KelvaSvcExitError;
    }
    return 0;
}

} // namespace

TKelvaSvcSwitches KelvaSvcParseSwitches(const QStringList &Args) {
    TKelvaSvcSwitches switches;
    for (int i = 0; i < Args.size(); ++i) {
        const QString &arg = Args.at(i);
        const bool isSwitch = arg.size() > 1 && (arg.startsWith(QLatin1Char('-')) ||
                                                 arg.startsWith(QLatin1Char('/')) ||
                                                 arg.startsWith(QLatin1Char('\\')));
        const QString name = isSwitch ? arg.mid(1).toLower() : QString();
        if (name == QLatin1String("install"))
            switches.Install = true;
        else if (name == QLatin1String("uninstall"))
            switches.Uninstall = true;
        else if (name == QLatin1String("silent"))
            switches.Silent = true;
        else if (name == QLatin1String("standalone"))
            switches.Standalone = true;
        else if (name == QLatin1String("service"))
            switches.Service = true;
        else if (name == QLatin1String("servicename") && i + 1 < Args.size())
            ++i;
        else if (name == QLatin1String("programfolder") && i + 1 < Args.size())
            switches.ProgramFolder = Args.at(++i);
        else
            switches.Unknown.append(arg);
    }
    return switches;
}

int KelvaSvcMain(int argc, char **argv) {
    // Everything the service writes (settings, key, lock) is its user's alone.
    ::umask(077);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const TKelvaSvcSwitches switches = KelvaSvcParseSwitches(args);
    for (const QString &word : switches.Unknown)
        Print(stderr, QStringLiteral("KelvaSvc: ignoring \"%1\"").arg(word));
    SetClientProgramFolder(switches.ProgramFolder);

    const TKelvaSvcIdentity identity = KelvaSvcIdentity(ClientInstanceID());
    if (switches.Install || switches.Uninstall) {
        QCoreApplication app(argc, argv);
        return InstallOrUninstall(switches, identity);
    }

    const bool asService =
        switches.Service || (!switches.Standalone && KelvaSvcInstalled(identity));
    const bool withWindow = !asService && HasDisplay();
    std::unique_ptr<QCoreApplication> app;
    if (withWindow)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KelvaSvc"));

    // One service per socket name: a second one is told so and ends, and a marker left by one
    // that crashed is free again (the system drops the lock with its holder).
    bool alreadyHeld = false;
    const int marker = AcquireInstanceMarker(identity.PipeName, alreadyHeld);
    if (marker == 0) {
        Print(stderr,
              alreadyHeld
                  ? QStringLiteral("KelvaSvc: the %1 is already running for this user "
                                   "(socket %2)")
                        .arg(identity.DisplayName, LocalServiceSocketPath(identity.PipeName))
                  : QStringLiteral("KelvaSvc: cannot make the instance marker in %1")
                        .arg(InstanceMarkerFolder()));
        return alreadyHeld ? KelvaSvcExitAlreadyRunning : KelvaSvcExitError;
    }

    int result = 0;
    try {
        KelvaSvcLog(asService ? QStringLiteral("Initializing KelvaSvc as a service")
                              : QStringLiteral("Initializing KelvaSvc as an application"));
        if (!asService && !withWindow)
            KelvaSvcLog(QStringLiteral("No display: running without the test window"));
        QuitOnSignals(app.get());
        TServiceDataModule dataModule(identity.PipeName, LocalServiceSocketPath(identity.PipeName));
        std::unique_ptr<TfrmMain> window;
        if (withWindow) {
            const QString help = ClientProgramFolder() + QLatin1String(ClientConsts.HelpFile);
            window = std::make_unique<TfrmMain>(ClientInstanceID(),
                                                QFileInfo::exists(help) ? help : QString());
            window->show();
        }
        // The line a starter waits for.
        Print(stdout, QStringLiteral("KelvaSvc: listening on ") + dataModule.Server().SocketPath());
        result = QCoreApplication::exec();
    } catch (const Exception &e) {
        Print(stderr, QStringLiteral("KelvaSvc: ") + e.Message());
        result = KelvaSvcExitError;
    }
    KelvaSvcLog(QStringLiteral("Exiting KelvaSvc"));
    ReleaseInstanceMarker(marker);
    return result;
}
