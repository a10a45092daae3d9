#pragma once

#include "KVLibGlobal.h"

#include "OS/Services.h"

#include <QList>
#include <QString>

// A service as the lists give it: name, display name and status.
struct TZOLTService {
    QString ServiceName;
    QString DisplayName;
    TOSServiceStatus ServiceStatus;
};
using TZOLTServiceStatusArray = QList<TZOLTService>;

enum class TZOLTServiceState { ssActive, ssInactive, ssAll };

// Listing, querying, starting and stopping services. On this system the services are the
// suite's daemons; another machine's services cannot be reached, and asking for them raises
// ENotSupportedException "Service control on another machine is not supported on this system".
// An empty machine name is this machine.
class KVLIB_EXPORT ZOLTServicesLib {
public:
    ZOLTServicesLib() = delete;

    static void GetServices(const QString &MachineName, TZOLTServiceState State,
                            TZOLTServiceStatusArray *List);
    static bool CheckForServiceByState(const QString &MachineName, TZOLTServiceState State,
                                       const QString &ServiceName);
    static bool IsRemoteServiceInstalled(const QString &MachineName, const QString &ServiceName);
    // A service that is starting or stopping counts as running.
    static bool IsRemoteServiceRunning(const QString &MachineName, const QString &ServiceName);
    static bool IsLocalServiceInstalled(const QString &ServiceName);
    static bool IsLocalServiceRunning(const QString &ServiceName);
    // False for a service that is not installed, or already running (stopped) when asked.
    static bool StartRemoteService(const QString &MachineName, const QString &ServiceName);
    static bool StopRemoteService(const QString &MachineName, const QString &ServiceName);
    static bool StartLocalService(const QString &ServiceName);
    static bool StopLocalService(const QString &ServiceName);
    // A service stops itself: the stop control goes to its own handler.
    static void StopService(TService *Service);

    // How long a start or stop waits for the service (30 s unless set).
    static int WaitTimeout();
    static void SetWaitTimeout(int Milliseconds);
};
