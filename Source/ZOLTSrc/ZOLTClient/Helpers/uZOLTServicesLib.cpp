#include "uZOLTServicesLib.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

#include <atomic>

namespace {

std::atomic<int> &Timeout() {
    static std::atomic<int> timeout{30000};
    return timeout;
}

void RequireThisMachine(const QString &machineName) {
    if (!IsLocalMachine(machineName))
        throw ENotSupportedException(
            QStringLiteral("Service control on another machine is not supported on this system"));
}

bool InState(const TOSServiceStatus &status, TZOLTServiceState state) {
    switch (state) {
    case TZOLTServiceState::ssActive:
        return status.CurrentState != SERVICE_STOPPED;
    case TZOLTServiceState::ssInactive:
        return status.CurrentState == SERVICE_STOPPED;
    case TZOLTServiceState::ssAll:
        break;
    }
    return true;
}

void LogNames(const QString &machineName, const QString &serviceName) {
    CodeSite().Send(QStringLiteral("MachineName"), machineName);
    CodeSite().Send(QStringLiteral("ServiceName"), serviceName);
}

} // namespace

void ZOLTServicesLib::GetServices(const QString &MachineName, TZOLTServiceState State,
                                  TZOLTServiceStatusArray *List) {
    if (!List)
        throw EAssertionFailed(QStringLiteral("Assertion failed: List is not assigned"));
    List->clear();
    RequireThisMachine(MachineName);
    const QList<TOSService> services = InstalledServices();
    for (const TOSService &service : services) {
        const TOSServiceStatus status = ServiceStatus(service);
        if (InState(status, State))
            List->append({service.ServiceName, service.DisplayName, status});
    }
}

bool ZOLTServicesLib::CheckForServiceByState(const QString &MachineName, TZOLTServiceState State,
                                             const QString &ServiceName) {
    TZOLTServiceStatusArray list;
    GetServices(MachineName, State, &list);
    for (const TZOLTService &service : std::as_const(list))
        if (service.ServiceName.compare(ServiceName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool ZOLTServicesLib::IsRemoteServiceInstalled(const QString &MachineName,
                                               const QString &ServiceName) {
    return CheckForServiceByState(MachineName, TZOLTServiceState::ssAll, ServiceName);
}

bool ZOLTServicesLib::IsRemoteServiceRunning(const QString &MachineName,
                                             const QString &ServiceName) {
    return CheckForServiceByState(MachineName, TZOLTServiceState::ssActive, ServiceName);
}

bool ZOLTServicesLib::IsLocalServiceInstalled(const QString &ServiceName) {
    return IsRemoteServiceInstalled(QString(), ServiceName);
}

bool ZOLTServicesLib::IsLocalServiceRunning(const QString &ServiceName) {
    return IsRemoteServiceRunning(QString(), ServiceName);
}

bool ZOLTServicesLib::StartRemoteService(const QString &MachineName, const QString &ServiceName) {
    auto trace = CodeSite().TraceMethod(QStringLiteral("ZOLTServicesLib.StartRemoteService"));
    LogNames(MachineName, ServiceName);
    RequireThisMachine(MachineName);
    return StartOSService(ServiceName, WaitTimeout());
}

bool ZOLTServicesLib::StopRemoteService(const QString &MachineName, const QString &ServiceName) {
    auto trace = CodeSite().TraceMethod(QStringLiteral("ZOLTServicesLib.StopRemoteService"));
    LogNames(MachineName, ServiceName);
    RequireThisMachine(MachineName);
    return StopOSService(ServiceName, WaitTimeout());
}

bool ZOLTServicesLib::StartLocalService(const QString &ServiceName) {
    return StartRemoteService(QString(), ServiceName);
}

bool ZOLTServicesLib::StopLocalService(const QString &ServiceName) {
    return StopRemoteService(QString(), ServiceName);
}

void ZOLTServicesLib::StopService(TService *Service) {
    if (Service)
        Service->Controller(SERVICE_CONTROL_STOP);
}

int ZOLTServicesLib::WaitTimeout() {
    return Timeout().load();
}

void ZOLTServicesLib::SetWaitTimeout(int Milliseconds) {
    Timeout() = Milliseconds;
}
