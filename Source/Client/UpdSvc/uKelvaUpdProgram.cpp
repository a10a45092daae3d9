#include "uKelvaUpdProgram.h"

#include "uServiceDataModule.h"
#include "../Service/uKelvaSvcSocketServer.h"

#include "uClientConsts.h"
#include "uZOLTMadExceptLib.h"

#include "OS/DaemonProgram.h"
#include "OS/Processes.h"
#include "OS/Services.h"
#include "RTL/SysUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <memory>

#include <sys/stat.h>

namespace {

QString ServiceName() {
    return AddInstanceIDIfExist(QLatin1String(ClientConsts.UpdateService.ServiceName));
}

QString PipeName() {
    return AddInstanceIDIfExist(QLatin1String(ClientConsts.UpdateService.NamedPipe));
}

// The updater is started on demand by the client service: installing records it with the OS
// layer and writes no starter for the login.
int InstallOrUninstall(const TKelvaUpdSwitches &Switches) {
    return RunServiceInstall(
        Switches.Install, Switches.Silent,
        [&] {
            if (!Switches.Install) {
                UninstallService(ServiceName());
                return;
            }
            TOSService service;
            service.ServiceName = ServiceName();
            service.DisplayName =
                AddInstanceIDIfExist(QLatin1String(ClientConsts.UpdateService.DisplayName));
            service.Program = QCoreApplication::applicationFilePath();
            service.Arguments = {QStringLiteral("/SERVICE")};
            if (!Switches.ProgramFolder.isEmpty())
                service.Arguments << QStringLiteral("/PROGRAMFOLDER") << ClientProgramFolder();
            if (Switches.StartDelay >= 0)
                service.Arguments << QStringLiteral("/STARTDELAY")
                                  << QString::number(Switches.StartDelay);
            if (Switches.RetryPause >= 0)
                service.Arguments << QStringLiteral("/RETRYPAUSE")
                                  << QString::number(Switches.RetryPause);
            service.SocketName = LocalServiceSocketPath(PipeName());
            InstallService(service);
        },
        1);
}

bool Number(const QString &Text, int &Value) {
    bool ok = false;
    const int n = Text.toInt(&ok);
    if (ok && n >= 0)
        Value = n;
    return ok && n >= 0;
}

} // namespace

TKelvaUpdSwitches KelvaUpdParseSwitches(const QStringList &Args) {
    TKelvaUpdSwitches switches;
    ParseDaemonSwitches(
        Args, switches, [&switches](const QString &Name, const QStringList &Args, int &Index) {
            if (Index + 1 >= Args.size())
                return false;
            int *value = Name == QLatin1String("startdelay")   ? &switches.StartDelay
                         : Name == QLatin1String("retrypause") ? &switches.RetryPause
                                                               : nullptr;
            if (!value || !Number(Args.at(Index + 1), *value))
                return false;
            ++Index;
            return true;
        });
    return switches;
}

int KelvaUpdMain(int argc, char **argv) {
    ::umask(077);
    const TKelvaUpdSwitches switches = KelvaUpdParseSwitches(DaemonArguments(argc, argv));
    PrintIgnoredSwitches(QStringLiteral("KelvaUpd"), switches);
    SetClientProgramFolder(switches.ProgramFolder);
    KelvaUpdLog(QStringLiteral("Starting up"));

    if (switches.Install || switches.Uninstall) {
        QCoreApplication app(argc, argv);
        return InstallOrUninstall(switches);
    }

    TOSService installed;
    const bool asService =
        switches.Service || (!switches.Standalone && FindService(ServiceName(), installed));
    const bool withWindow = !asService && HasDisplay();
    std::unique_ptr<QCoreApplication> app;
    if (withWindow)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KelvaUpd"));
    // A service shows nothing of a crash report on screen.
    TZOLTMadExceptLib::Instance().InitComboService(asService);

    const QString pipe = PipeName();
    bool alreadyHeld = false;
    const int marker = AcquireInstanceMarker(pipe, alreadyHeld);
    if (marker == 0) {
        PrintLine(stderr, alreadyHeld
                              ? QStringLiteral("KelvaUpd: the updater is already running")
                              : QStringLiteral("KelvaUpd: cannot make the instance marker"));
        return alreadyHeld ? 2 : 1;
    }

    int result = 0;
    try {
        KelvaUpdLog(asService ? QStringLiteral("Initializing KelvaUpd as a service")
                              : QStringLiteral("Initializing KelvaUpd as an application"));
        QuitOnSignals(app.get());
        TServiceDataModule dataModule(pipe, LocalServiceSocketPath(pipe));
        dataModule.IsService = asService;
        dataModule.OnStop = [](int ExitCode) { QCoreApplication::exit(ExitCode); };
        const int retryPause = switches.RetryPause;
        dataModule.OnPrepareEngine = [retryPause](TZOLTAppUpdateService &Engine) {
            if (retryPause >= 0)
                Engine.RetryPause = retryPause;
        };
        std::unique_ptr<QWidget> window;
        if (withWindow) {
            window = std::make_unique<QWidget>();
            window->setWindowTitle(QStringLiteral("KelvaUpd"));
            window->show();
        }
        dataModule.Start(switches.StartDelay >= 0 ? switches.StartDelay : 5000);
        PrintLine(stdout,
                  QStringLiteral("KelvaUpd: listening on ") + dataModule.Server().SocketPath());
        result = QCoreApplication::exec();
    } catch (const Exception &e) {
        PrintLine(stderr, QStringLiteral("KelvaUpd: ") + e.Message());
        result = 1;
    }
    KelvaUpdLog(QStringLiteral("Exiting KelvaUpd"));
    ReleaseInstanceMarker(marker);
    return result;
}
