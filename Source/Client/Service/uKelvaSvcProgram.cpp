#include "uKelvaSvcProgram.h"

#include "uClientConsts.h"
#include "uKelvaSvcInstall.h"
#include "uKelvaSvcSocketServer.h"
#include "uMain.h"
#include "uServiceDataModule.h"

#include "uZOLTMadExceptLib.h"

#include "OS/DaemonProgram.h"
#include "OS/Processes.h"
#include "RTL/SysUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include <memory>

#include <sys/stat.h>

namespace {

int InstallOrUninstall(const TKelvaSvcSwitches &Switches, const TKelvaSvcIdentity &Identity) {
    const TKelvaSvcInstallOptions options = KelvaSvcDefaultInstallOptions();
    return RunServiceInstall(
        Switches.Install, Switches.Silent,
        [&] {
            if (Switches.Install) {
                QStringList arguments{QStringLiteral("/SERVICE")};
                if (!Switches.ProgramFolder.isEmpty())
                    arguments << QStringLiteral("/PROGRAMFOLDER") << ClientProgramFolder();
                KelvaSvcInstall(Identity, QCoreApplication::applicationFilePath(), arguments,
                                options);
            } else {
                KelvaSvcUninstall(Identity, options);
            }
        },
        KelvaSvcExitError);
}

} // namespace

TKelvaSvcSwitches KelvaSvcParseSwitches(const QStringList &Args) {
    TKelvaSvcSwitches switches;
    ParseDaemonSwitches(Args, switches);
    return switches;
}

int KelvaSvcMain(int argc, char **argv) {
    // Everything the service writes (settings, key, lock) is its user's alone.
    ::umask(077);
    const TKelvaSvcSwitches switches = KelvaSvcParseSwitches(DaemonArguments(argc, argv));
    PrintIgnoredSwitches(QStringLiteral("KelvaSvc"), switches);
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
    // A service shows nothing of a crash report on screen.
    TZOLTMadExceptLib::Instance().InitComboService(asService);

    // One service per socket name: a second one is told so and ends, and a marker left by one
    // that crashed is free again (the system drops the lock with its holder).
    bool alreadyHeld = false;
    const int marker = AcquireInstanceMarker(identity.PipeName, alreadyHeld);
    if (marker == 0) {
        PrintLine(stderr,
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
        PrintLine(stdout,
                  QStringLiteral("KelvaSvc: listening on ") + dataModule.Server().SocketPath());
        result = QCoreApplication::exec();
    } catch (const Exception &e) {
        PrintLine(stderr, QStringLiteral("KelvaSvc: ") + e.Message());
        result = KelvaSvcExitError;
    }
    KelvaSvcLog(QStringLiteral("Exiting KelvaSvc"));
    ReleaseInstanceMarker(marker);
    return result;
}
