#include "OS/Processes.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// -- /proc

QByteArray ProcPath(qint64 processID, const char *entry) {
    return QByteArray("/proc/") + QByteArray::number(processID) + '/' + entry;
}

QString ProgramFileOf(qint64 processID) {
    char buffer[4096];
    const ssize_t n = ::readlink(ProcPath(processID, "exe").constData(), buffer, sizeof buffer);
    if (n <= 0 || n >= ssize_t(sizeof buffer))
        return QString();
    QString path = QFile::decodeName(QByteArray(buffer, int(n)));
    // A program file replaced on disk (as an update does) still names its process.
    static const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path;
}

// The real user ID from /proc/<pid>/status; -1 when it cannot be read.
long long RealUserOf(qint64 processID) {
    QFile status(QString::fromLatin1(ProcPath(processID, "status")));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("Uid:")) {
            const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
            bool ok = false;
            const long long uid = ids.value(0).toLongLong(&ok);
            return ok ? uid : -1;
        }
    return -1;
}

bool OwnedByMe(qint64 processID) {
    return RealUserOf(processID) == static_cast<long long>(::getuid());
}

// The process still runs `fileName` and is ours to signal.
bool StillOurs(qint64 processID, const QString &fileName) {
    return OwnedByMe(processID) && ProgramFileOf(processID) == fileName;
}

int OpenPidFd(qint64 processID) {
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid_t(processID), 0));
#else
    errno = ENOSYS;
    return -1;
#endif
}

bool SignalPidFd(int pidFd, int signal) {
#ifdef SYS_pidfd_send_signal
    return ::syscall(SYS_pidfd_send_signal, pidFd, signal, nullptr, 0) == 0;
#else
    errno = ENOSYS;
    return false;
#endif
}

// Signals the process through a descriptor of its own where the kernel has them, so the
// process ID cannot be handed to another process between the check and the signal. Answers the
// descriptor (or -2 without descriptors) on success, -1 when the process cannot be reached.
int SignalChecked(qint64 processID, const QString &fileName, int signal) {
    if (processID <= 0)
        return -1;
    const int pidFd = OpenPidFd(processID);
    if (pidFd < 0) {
        if (errno != ENOSYS)
            return -1;
        if (!StillOurs(processID, fileName) || ::kill(pid_t(processID), signal) != 0)
            return -1;
        return -2;
    }
    if (!StillOurs(processID, fileName) || !SignalPidFd(pidFd, signal)) {
        ::close(pidFd);
        return -1;
    }
    return pidFd;
}

// -- markers

struct TInstanceMarkers {
    QMutex Lock;
    QString Folder;
    QHash<int, int> Files;
    int NextHandle = 1;
};

TInstanceMarkers &InstanceMarkers() {
    static TInstanceMarkers markers;
    return markers;
}

bool MakePrivateFolder(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0)
        return true;
    return errno == EEXIST && QFileInfo(path).isDir();
}

QString DefaultMarkerFolder() {
    const QString runtime = UserRuntimeFolder();
    if (runtime.isEmpty())
        return QString();
    const QString kelva = runtime + QStringLiteral("/Kelva");
    const QString markers = kelva + QStringLiteral("/Markers");
    if (!MakePrivateFolder(kelva) || !MakePrivateFolder(markers))
        return QString();
    return markers;
}

} // namespace

bool MakeUserPrivateFolder(const QString &path) {
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // Opened without following a link, so that what is checked is what gets the mode.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool own = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
    const bool ok = own && ((info.st_mode & 0777) == 0700 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return ok;
}

QString UserRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Not Qt's fallback in the shared temporary folder, where another user may make the name
    // first. A home shared between machines gets a folder per host.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/Kelva/run-") + QString::fromLocal8Bit(host);
    return MakeUserPrivateFolder(folder) ? folder : QString();
}

namespace {

QString MarkerFolder() {
    TInstanceMarkers &m = InstanceMarkers();
    QMutexLocker lock(&m.Lock);
    if (!m.Folder.isEmpty()) {
        QDir().mkpath(m.Folder);
        return m.Folder;
    }
    return DefaultMarkerFolder();
}

// A file name that any marker name maps to, one to one: letters, digits, "_" and "-" stay,
// every other byte of the UTF-8 text becomes %XX, so a name can never leave the folder.
QString MarkerFileName(const QString &name) {
    QByteArray encoded;
    const QByteArray utf8 = name.toUtf8();
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            u == '_' || u == '-')
            encoded += c;
        else
            encoded += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
    }
    if (encoded.isEmpty())
        encoded = "%";
    if (encoded.size() > 200)
        encoded = "%H" + QCryptographicHash::hash(utf8, QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(encoded);
}

QString MarkerPath(const QString &name) {
    const QString folder = MarkerFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + MarkerFileName(name);
}

} // namespace

bool ListProcesses(QList<TOSProcess> &processes) {
    processes.clear();
    QDir proc(QStringLiteral("/proc"));
    if (!proc.exists())
        return false;
    QList<qint64> ids;
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 id = entry.toLongLong(&ok);
        if (ok && id > 0)
            ids.append(id);
    }
    if (ids.isEmpty())
        return false;
    std::sort(ids.begin(), ids.end());
    for (const qint64 id : std::as_const(ids)) {
        TOSProcess process;
        process.ProcessID = id;
        process.FileName = ProgramFileOf(id);
        if (process.FileName.isEmpty())
            continue;
        process.OwnedByCurrentUser = OwnedByMe(id);
        processes.append(process);
    }
    return true;
}

bool ProcessAlive(qint64 processID) {
    if (processID <= 0)
        return false;
    QFile stat(QString::fromLatin1(ProcPath(processID, "stat")));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) S ...": the name may hold blanks and parentheses, the state follows the last.
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return false;
    const char state = line.at(close + 2);
    return state != 'Z' && state != 'X' && state != 'x';
}

TOSWaitResult KillProcess(qint64 processID, const QString &fileName, int timeoutMs) {
    const int pidFd = SignalChecked(processID, fileName, SIGKILL);
    if (pidFd == -1)
        return TOSWaitResult::wrFailed;
    if (pidFd >= 0) {
        pollfd entry{pidFd, POLLIN, 0};
        int ready;
        do
            ready = ::poll(&entry, 1, timeoutMs);
        while (ready < 0 && errno == EINTR);
        ::close(pidFd);
        if (ready > 0)
            return TOSWaitResult::wrEnded;
        return ready == 0 ? TOSWaitResult::wrTimeout : TOSWaitResult::wrFailed;
    }
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (!ProcessAlive(processID))
            return TOSWaitResult::wrEnded;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ProcessAlive(processID) ? TOSWaitResult::wrTimeout : TOSWaitResult::wrEnded;
}

bool AskProcessToEnd(qint64 processID, const QString &fileName) {
    const int pidFd = SignalChecked(processID, fileName, SIGTERM);
    if (pidFd >= 0)
        ::close(pidFd);
    return pidFd != -1;
}

bool StartProgram(const QString &program, const QStringList &arguments,
                  const QString &workingDirectory, qint64 *processID) {
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached(processID);
}

namespace {

int StartErrorOf(const QString &program) {
    const QString path =
        program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return ENOENT;
    const QFileInfo info(path);
    if (!info.exists())
        return ENOENT;
    if (info.isDir() || !info.isExecutable())
        return EACCES;
    return ENOEXEC;
}

} // namespace

bool RunProgramAndWait(const QString &program, const QStringList &arguments, int &result,
                       const std::function<void()> &whileWaiting) {
    if (program.isEmpty()) {
        result = ENOENT;
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The program gets a console of its own on the original system: nothing of its output
    // comes here.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1)) {
        result = StartErrorOf(program);
        return false;
    }
    while (!process.waitForFinished(50) && process.state() != QProcess::NotRunning)
        if (whileWaiting)
            whileWaiting();
    result = process.exitCode();
    return true;
}

bool IsAdministrator() {
    return ::geteuid() == 0;
}

int AcquireInstanceMarker(const QString &name, bool &alreadyHeld) {
    alreadyHeld = false;
    const QString path = MarkerPath(name);
    if (path.isEmpty())
        return 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        alreadyHeld = errno == EWOULDBLOCK;
        ::close(fd);
        return 0;
    }
    TInstanceMarkers &m = InstanceMarkers();
    QMutexLocker lock(&m.Lock);
    const int handle = m.NextHandle++;
    m.Files.insert(handle, fd);
    return handle;
}

bool InstanceMarkerHeld(const QString &name) {
    const QString path = MarkerPath(name);
    if (path.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

void ReleaseInstanceMarker(int handle) {
    TInstanceMarkers &m = InstanceMarkers();
    QMutexLocker lock(&m.Lock);
    const auto it = m.Files.find(handle);
    if (it == m.Files.end())
        return;
    // The file stays: removing it could let two holders lock two different files of one name.
    ::close(it.value());
    m.Files.erase(it);
}

QString InstanceMarkerFolder() {
    return MarkerFolder();
}

void SetInstanceMarkerFolder(const QString &folder) {
    TInstanceMarkers &m = InstanceMarkers();
    QMutexLocker lock(&m.Lock);
    m.Folder = folder;
}
