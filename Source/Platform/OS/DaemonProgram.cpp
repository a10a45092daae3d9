#include "DaemonProgram.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int GSignalPipe[2] = {-1, -1};

// Only what is safe in a signal handler: the event loop reads the byte.
void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto written = ::write(GSignalPipe[1], &c, 1);
}

} // namespace

void ParseDaemonSwitches(const QStringList &Args, TDaemonSwitches &Switches,
                         const TDaemonSwitchReader &OwnSwitches) {
    for (int i = 0; i < Args.size(); ++i) {
        const QString &arg = Args.at(i);
        const bool isSwitch = arg.size() > 1 && (arg.startsWith(QLatin1Char('-')) ||
                                                 arg.startsWith(QLatin1Char('/')) ||
                                                 arg.startsWith(QLatin1Char('\\')));
        const QString name = isSwitch ? arg.mid(1).toLower() : QString();
        const bool hasValue = i + 1 < Args.size();
        if (name == QLatin1String("install"))
            Switches.Install = true;
        else if (name == QLatin1String("uninstall"))
            Switches.Uninstall = true;
        else if (name == QLatin1String("silent"))
            Switches.Silent = true;
        else if (name == QLatin1String("standalone"))
            Switches.Standalone = true;
        else if (name == QLatin1String("service"))
            Switches.Service = true;
        else if (name == QLatin1String("servicename") && hasValue)
            ++i;
        else if (name == QLatin1String("programfolder") && hasValue)
            Switches.ProgramFolder = Args.at(++i);
        else if (!(isSwitch && OwnSwitches && OwnSwitches(name, Args, i)))
            Switches.Unknown.append(arg);
    }
}

QStringList DaemonArguments(int argc, char **argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}

void PrintIgnoredSwitches(const QString &Program, const TDaemonSwitches &Switches) {
    for (const QString &word : Switches.Unknown)
        PrintLine(stderr, QStringLiteral("%1: ignoring \"%2\"").arg(Program, word));
}

void PrintLine(std::FILE *To, const QString &Text) {
    std::fprintf(To, "%s\n", Text.toLocal8Bit().constData());
    std::fflush(To);
}

void PrintLogLine(const QString &Line) {
    PrintLine(stderr,
              QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + Line);
}

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int RunServiceInstall(bool Install, bool Silent, const std::function<void()> &Action,
                      int ErrorCode) {
    try {
        Action();
    } catch (const Exception &e) {
        PrintLine(stderr,
                  QStringLiteral("Service failed on %1 with error: %2")
                      .arg(Install ? QStringLiteral("install") : QStringLiteral("uninstall"),
                           e.Message()));
        return ErrorCode;
    }
    if (!Silent)
        PrintLine(stdout, Install ? QStringLiteral("Service installed successfully")
                                  : QStringLiteral("Service uninstalled successfully"));
    return 0;
}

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
