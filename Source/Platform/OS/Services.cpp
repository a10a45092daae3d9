#include "OS/Services.h"

#include "OS/Processes.h"

#include "RTL/SysUtils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>
#include <thread>

#include <cerrno>
#include <sys/stat.h>

namespace {

struct TServicesFolderSlot {
    QMutex Lock;
    QString Path;
};

TServicesFolderSlot &ServicesFolderSlot() {
    static TServicesFolderSlot folder;
    return folder;
}

const QString &DescriptorSuffix() {
    static const QString suffix = QStringLiteral(".service");
    return suffix;
}

bool ValidServiceName(const QString &name) {
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    return name.size() <= 200 && valid.match(name).hasMatch();
}

// The descriptor file of an installed service, found without regard to case; empty when none.
QString DescriptorOf(const QString &serviceName) {
    if (!ValidServiceName(serviceName))
        return QString();
    const QDir folder(ServicesFolder());
    const QStringList files =
        folder.entryList({QStringLiteral("*") + DescriptorSuffix()}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        if (file.chopped(DescriptorSuffix().size()).compare(serviceName, Qt::CaseInsensitive) == 0)
            return folder.filePath(file);
    return QString();
}

TOSService ReadDescriptor(const QString &path) {
    QSettings settings(path, QSettings::IniFormat);
    TOSService service;
    service.ServiceName = QFileInfo(path).fileName().chopped(DescriptorSuffix().size());
    service.DisplayName = settings.value(QStringLiteral("DisplayName")).toString();
    service.Program = settings.value(QStringLiteral("Program")).toString();
    service.Arguments = settings.value(QStringLiteral("Arguments")).toStringList();
    service.SocketName = settings.value(QStringLiteral("Socket")).toString();
    return service;
}

QString CanonicalProgram(const QString &program) {
    const QString canonical = QFileInfo(program).canonicalFilePath();
    return canonical.isEmpty() ? program : canonical;
}

void ServicePollPause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace

QString ServicesFolder() {
    TServicesFolderSlot &f = ServicesFolderSlot();
    QMutexLocker lock(&f.Lock);
    if (!f.Path.isEmpty())
        return f.Path;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/Kelva/Services");
}

void SetServicesFolder(const QString &folder) {
    TServicesFolderSlot &f = ServicesFolderSlot();
    QMutexLocker lock(&f.Lock);
    f.Path = folder;
}

void InstallService(const TOSService &service) {
    if (!ValidServiceName(service.ServiceName))
        throw EArgumentException(QStringLiteral("Invalid service name: ") + service.ServiceName);
    const QString folder = ServicesFolder();
    if (!QDir().mkpath(folder))
        throw EOSError(QStringLiteral("Cannot create the services folder ") + folder, EACCES);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const QString existing = DescriptorOf(service.ServiceName);
    if (!existing.isEmpty())
        QFile::remove(existing);
    const QString path = QDir(folder).filePath(service.ServiceName + DescriptorSuffix());
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("DisplayName"), service.DisplayName);
    settings.setValue(QStringLiteral("Program"), service.Program);
    settings.setValue(QStringLiteral("Arguments"), service.Arguments);
    settings.setValue(QStringLiteral("Socket"), service.SocketName);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw EOSError(QStringLiteral("Cannot write the service descriptor ") + path, EIO);
}

bool UninstallService(const QString &serviceName) {
    const QString path = DescriptorOf(serviceName);
    return !path.isEmpty() && QFile::remove(path);
}

QList<TOSService> InstalledServices() {
    QList<TOSService> services;
    const QDir folder(ServicesFolder());
    const QStringList files =
        folder.entryList({QStringLiteral("*") + DescriptorSuffix()}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        if (ValidServiceName(file.chopped(DescriptorSuffix().size())))
            services.append(ReadDescriptor(folder.filePath(file)));
    return services;
}

bool FindService(const QString &serviceName, TOSService &service) {
    const QString path = DescriptorOf(serviceName);
    if (path.isEmpty())
        return false;
    service = ReadDescriptor(path);
    return true;
}

bool ServiceRunning(const TOSService &service) {
    if (service.SocketName.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(service.SocketName);
    const bool connected = socket.waitForConnected(1000);
    socket.abort();
    return connected;
}

TOSServiceStatus ServiceStatus(const TOSService &service) {
    TOSServiceStatus status;
    if (ServiceRunning(service)) {
        status.CurrentState = SERVICE_RUNNING;
        status.ControlsAccepted = SERVICE_ACCEPT_STOP;
    }
    return status;
}

bool StartOSService(const QString &serviceName, int timeoutMs) {
    TOSService service;
    if (!FindService(serviceName, service) || ServiceRunning(service))
        return false;
    qint64 processID = 0;
    if (!StartProgram(service.Program, service.Arguments, QFileInfo(service.Program).absolutePath(),
                      &processID))
        return false;
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (ServiceRunning(service))
            return true;
        if (!ProcessAlive(processID) || timer.elapsed() >= timeoutMs)
            return ServiceRunning(service);
        ServicePollPause();
    }
}

bool StopOSService(const QString &serviceName, int timeoutMs) {
    TOSService service;
    if (!FindService(serviceName, service) || !ServiceRunning(service))
        return false;
    const QString program = CanonicalProgram(service.Program);
    QList<TOSProcess> processes;
    ListProcesses(processes);
    int asked = 0;
    for (const TOSProcess &process : std::as_const(processes))
        if (process.OwnedByCurrentUser && process.FileName == program &&
            AskProcessToEnd(process.ProcessID, process.FileName))
            ++asked;
    if (asked == 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    while (ServiceRunning(service)) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        ServicePollPause();
    }
    return true;
}

bool IsLocalMachine(const QString &machineName) {
    QString name = machineName.trimmed();
    while (name.startsWith(QLatin1Char('\\')))
        name.remove(0, 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("127.0.0.1") ||
        name == QLatin1String("::1"))
        return true;
    return name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           name.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

TService::~TService() = default;

void TService::Controller(std::uint32_t code) {
    if (OnControl)
        OnControl(code);
}
