/*
 * Works a table of services from four buttons. Init checks and stores the table, then
 * RefreshServicesStatus enables the buttons that fit the primary service's state. The click
 * handlers do their work inside Busy, which refreshes the buttons afterwards. Install and
 * uninstall share RunSwitch, which runs the services' own programs with switches, while start and
 * stop call the functions in System. Until Init has succeeded the table is empty and the handlers
 * have nothing to act on.
 */
#include "uZOLTServiceManagementFrame.h"

#include "uZOLTServicesLib.h"
#include "ZOLT.Processes.Lib.h"

#include "RTL/SysUtils.h"
#include "UI/Guard.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>

// ServiceName "Abc" with ServiceNameDist "2" gives "Abc_2"; with an empty ServiceNameDist it stays
// "Abc". State checks, Start and Stop use this name, whereas RunSwitch hands the program
// ServiceNameDist alone.
QString TZOLTServiceManagementService::EffectiveName() const {
    return ServiceNameDist.isEmpty() ? ServiceName
                                     : ServiceName + QLatin1Char('_') + ServiceNameDist;
}

TfraZOLTServiceManagement::TfraZOLTServiceManagement(QWidget *Parent)
    : QWidget(Parent) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Taking the handler as a member pointer lets one connect serve all four buttons. The slot
    // captures Click by value, because the parameter is gone by the time the button is clicked.
    const auto button = [&](const QString &Caption, const char *Name,
                            void (TfraZOLTServiceManagement::*Click)()) {
        auto *b = new QPushButton(Caption, this);
        b->setObjectName(QLatin1String(Name));
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this,
                [this, Click] { Guarded([&] { (this->*Click)(); }); });
        return b;
    };
    FInstall = button(QStringLiteral("Install Services"), "bbnInstallSvc",
                      &TfraZOLTServiceManagement::bbnInstallSvcClick);
    FStart = button(QStringLiteral("Start Service"), "bbnStartSvc",
                    &TfraZOLTServiceManagement::bbnStartSvcClick);
    FStop = button(QStringLiteral("Stop Service"), "bbnStopSvc",
                   &TfraZOLTServiceManagement::bbnStopSvcClick);
    FUninstall = button(QStringLiteral("Uninstall Services"), "bbnUninstallSvc",
                        &TfraZOLTServiceManagement::bbnUninstallSvcClick);

    // These defaults go to the real system. System is public, so they can be replaced, but this
    // must happen before Init, which already asks for the services' state.
    System.IsInstalled = [](const QString &Name) {
        return ZOLTServicesLib::IsLocalServiceInstalled(Name);
    };
    System.IsRunning = [](const QString &Name) {
        return ZOLTServicesLib::IsLocalServiceRunning(Name);
    };
    System.Start = [](const QString &Name) { return ZOLTServicesLib::StartLocalService(Name); };
    System.Stop = [](const QString &Name) { return ZOLTServicesLib::StopLocalService(Name); };
    System.RunAndWait = [](const QString &CmdLine, std::uint32_t &ExitCode) {
        return ZOLTProcessesLib::CreateProcessAndWait(CmdLine, 0, ExitCode);
    };
    // Nothing can be clicked before Init has supplied a table.
    for (QPushButton *b : {FInstall, FStart, FStop, FUninstall})
        b->setEnabled(false);
}

TfraZOLTServiceManagement::~TfraZOLTServiceManagement() = default;

void TfraZOLTServiceManagement::Init(const TZOLTServiceManagementServices &Services,
                                     const QString &BaseFolder) {
    if (Services.isEmpty())
        throw Exception(QStringLiteral("Services array has no elements"));
    // Every program is checked before anything is stored, so an Init that raises leaves the
    // earlier table and button states as they were. isFile also turns down a folder of that name.
    for (const TZOLTServiceManagementService &service : Services)
        if (!QFileInfo(QDir(BaseFolder).filePath(service.FileNameNoPath)).isFile())
            throw Exception(QStringLiteral("Service EXE does not exist: ") + service.ServiceName);
    FServices = Services;
    FBaseFolder = BaseFolder;
    RefreshServicesStatus();
}

void TfraZOLTServiceManagement::RefreshServicesStatus() {
    const TZOLTServiceManagementService *primary = nullptr;
    for (const TZOLTServiceManagementService &service : std::as_const(FServices))
        if (service.Primary) {
            primary = &service;
            break;
        }
    // A table without a primary row gives no state to go by, so all four buttons stay off.
    if (!primary) {
        for (QPushButton *b : {FInstall, FStart, FStop, FUninstall})
            b->setEnabled(false);
        return;
    }
    const bool installed = System.IsInstalled(primary->EffectiveName());
    // Running is asked only of an installed service. Not installed enables Install alone;
    // installed but stopped enables Uninstall and Start; running enables Uninstall and Stop.
    const bool running = installed && System.IsRunning(primary->EffectiveName());
    FInstall->setEnabled(!installed);
    FUninstall->setEnabled(installed);
    FStart->setEnabled(installed && !running);
    FStop->setEnabled(installed && running);
}

// The work's end is handled by a local object's destructor, so the cursor is restored and the
// buttons are refreshed also when Work raises. After an install that failed halfway the buttons
// thus show the state actually reached. The template's body is here, so its callers belong in this
// file.
template <class F> void TfraZOLTServiceManagement::Busy(F &&Work) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore {
        TfraZOLTServiceManagement *Frame;
        ~TRestore() {
            QApplication::restoreOverrideCursor();
            Frame->RefreshServicesStatus();
        }
    } restore{this};
    Work();
}

// WhenInstalled picks the services to run: false for installing, true for uninstalling. If the
// client is missing but the updater is already installed, Install runs only the client's program.
// Switches must begin with a blank, as it is appended directly to the closing quote.
void TfraZOLTServiceManagement::RunSwitch(const QString &Switches, bool WhenInstalled) {
    for (const TZOLTServiceManagementService &service : std::as_const(FServices)) {
        if (System.IsInstalled(service.EffectiveName()) != WhenInstalled)
            continue;
        // The program in quotes: a blank in the folder must not start another program.
        QString cmdLine = QLatin1Char('"') + QDir(FBaseFolder).filePath(service.FileNameNoPath) +
                          QLatin1Char('"') + Switches;
        // With ServiceNameDist "2" an install line ends in /INSTALL /SILENT /SERVICENAME 2.
        if (!service.ServiceNameDist.isEmpty())
            cmdLine += QStringLiteral(" /SERVICENAME ") + service.ServiceNameDist;
        std::uint32_t exitCode = 0;
        // A program that cannot be started ends the loop: services later in the table are not
        // touched, and earlier ones keep what was done to them.
        if (!System.RunAndWait(cmdLine, exitCode))
            throw Exception(QStringLiteral("CreateProcessAndWait failed: \n\n") + cmdLine);
    }
}

void TfraZOLTServiceManagement::bbnInstallSvcClick() {
    Busy([this] { RunSwitch(QStringLiteral(" /INSTALL /SILENT"), false); });
}

void TfraZOLTServiceManagement::bbnUninstallSvcClick() {
    Busy([this] { RunSwitch(QStringLiteral(" /UNINSTALL /SILENT"), true); });
}

// Each service is asked for its state again, because the buttons follow the primary service alone
// and may be out of date. One that already runs is skipped.
void TfraZOLTServiceManagement::bbnStartSvcClick() {
    Busy([this] {
        for (const TZOLTServiceManagementService &service : std::as_const(FServices))
            if (service.IncludeInStart && !System.IsRunning(service.EffectiveName()))
                System.Start(service.EffectiveName());
    });
}

// The counterpart of starting, in the same table order; services not running are skipped.
void TfraZOLTServiceManagement::bbnStopSvcClick() {
    Busy([this] {
        for (const TZOLTServiceManagementService &service : std::as_const(FServices))
            if (service.IncludeInStart && System.IsRunning(service.EffectiveName()))
                System.Stop(service.EffectiveName());
    });
}
