#pragma once

#include "RTL/KVRtlGlobal.h"
#include "RTL/Objects.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The suite's daemons as this machine's services. A daemon's installation leaves a descriptor
// in the services folder (what to start, the local socket it serves); a daemon runs while its
// socket takes connections. Starting runs its program detached; stopping asks the processes of
// this user that run its program to end (SIGTERM). Services of another machine are not
// reachable from here.

// Service states and control codes with the numbers the callers know them by.
inline constexpr std::uint32_t SERVICE_STOPPED = 1;
inline constexpr std::uint32_t SERVICE_START_PENDING = 2;
inline constexpr std::uint32_t SERVICE_STOP_PENDING = 3;
inline constexpr std::uint32_t SERVICE_RUNNING = 4;
inline constexpr std::uint32_t SERVICE_WIN32_OWN_PROCESS = 0x10;
inline constexpr std::uint32_t SERVICE_ACCEPT_STOP = 1;
inline constexpr std::uint32_t SERVICE_CONTROL_STOP = 1;

struct TOSServiceStatus {
    std::uint32_t ServiceType = SERVICE_WIN32_OWN_PROCESS;
    std::uint32_t CurrentState = SERVICE_STOPPED;
    std::uint32_t ControlsAccepted = 0;
    std::uint32_t Win32ExitCode = 0;
    std::uint32_t ServiceSpecificExitCode = 0;
    std::uint32_t CheckPoint = 0;
    std::uint32_t WaitHint = 0;
};

// An installed daemon.
struct TOSService {
    // Letters, digits, ".", "_" and "-", not starting with "."; compared without regard to case.
    QString ServiceName;
    QString DisplayName;
    // The program file, with its full path, and what it is started with.
    QString Program;
    QStringList Arguments;
    // The local socket it serves (a name as QLocalServer takes it).
    QString SocketName;
};

// Where the descriptors are: $XDG_CONFIG_HOME/Kelva/Services (made 0700). Tests point it at a
// folder of their own; empty restores the default.
KVRTL_EXPORT QString ServicesFolder();
KVRTL_EXPORT void SetServicesFolder(const QString &folder);

// Writes the descriptor (replacing one of the same name). An unusable name raises
// EArgumentException "Invalid service name: " and the name; a descriptor that cannot be written
// raises EOSError.
KVRTL_EXPORT void InstallService(const TOSService &service);
// False when no such service is installed.
KVRTL_EXPORT bool UninstallService(const QString &serviceName);
// Installed services by name.
KVRTL_EXPORT QList<TOSService> InstalledServices();
KVRTL_EXPORT bool FindService(const QString &serviceName, TOSService &service);

// Its socket takes a connection.
KVRTL_EXPORT bool ServiceRunning(const TOSService &service);
KVRTL_EXPORT TOSServiceStatus ServiceStatus(const TOSService &service);

// Starts an installed service that is not running and waits up to timeoutMs for its socket;
// true when it runs then. False at once when it is not installed or runs already, or when its
// program ends before serving.
KVRTL_EXPORT bool StartOSService(const QString &serviceName, int timeoutMs);
// Stops a running service and waits up to timeoutMs; true when it no longer runs then. False at
// once when it is not installed, not running, or none of this user's processes runs it.
KVRTL_EXPORT bool StopOSService(const QString &serviceName, int timeoutMs);

// An empty name, ".", "localhost", a loopback address or this computer's host name.
KVRTL_EXPORT bool IsLocalMachine(const QString &machineName);

// The service object of a daemon program. The daemon host hands it the control requests of the
// service manager and of the service itself (Controller); OnControl is the host's handler.
class KVRTL_EXPORT TService : public TObject {
public:
    ~TService() override;
    std::function<void(std::uint32_t code)> OnControl;
    void Controller(std::uint32_t code);
};
