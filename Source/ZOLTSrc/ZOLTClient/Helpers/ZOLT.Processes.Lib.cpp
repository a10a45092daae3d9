#include "ZOLT.Processes.Lib.h"

#include "Log/CodeSite.h"
#include "OS/Processes.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <cerrno>

namespace {

const QString &ProcessesLibClassName() {
    static const QString name = QStringLiteral("ZOLTProcessesLib");
    return name;
}

// A program's listed path is its resolved one; the asked name is resolved the same way.
QString ResolvedPath(const QString &fileName) {
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

void AssertList(const TStrings *list) {
    if (!list)
        throw EAssertionFailed(QStringLiteral("Assertion failed: ResultList is not assigned"));
}

// Lets posted repaints through while a program runs, and nothing else: no input, no timers.
void PaintPending() {
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

} // namespace

TZOLTProcessesLibSemaphore::TZOLTProcessesLibSemaphore(int Handle)
    : FHandle(Handle) {}

TZOLTProcessesLibSemaphore::~TZOLTProcessesLibSemaphore() {
    ReleaseInstanceMarker(FHandle);
}

bool ZOLTProcessesLib::RunExecutable(QWidget *Handle, const QString &ExeName, const QString &Params,
                                     const QString &StartDir, int ShowCmd) {
    return RunExecutable(Handle, ExeName, QProcess::splitCommand(Params), StartDir, ShowCmd);
}

bool ZOLTProcessesLib::RunExecutable(QWidget *, const QString &ExeName, const QStringList &Params,
                                     const QString &StartDir, int) {
    return StartProgram(ExeName, Params, StartDir);
}

bool ZOLTProcessesLib::OpenWebsite(const QString &URL) {
    return OpenWebsite(nullptr, URL);
}

bool ZOLTProcessesLib::OpenWebsite(QWidget *, const QString &URL) {
    const QUrl url(URL.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Only the kind of address is logged: an address may carry a key.
        CodeSite().SendWarning(
            ProcessesLibClassName() + QStringLiteral(".OpenWebsite: not a web address (") +
            (scheme.isEmpty() ? QStringLiteral("no scheme") : scheme) + QStringLiteral(")"));
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool ZOLTProcessesLib::CreateProcessAndWait(const QString &CmdLine, int, std::uint32_t &RetVal) {
    // The original buffer held 512 characters; a longer line is refused, never cut short into
    // another command.
    if (CmdLine.size() > 512) {
        RetVal = E2BIG;
        return false;
    }
    QStringList arguments = QProcess::splitCommand(CmdLine);
    if (arguments.isEmpty()) {
        RetVal = ENOENT;
        return false;
    }
    const QString program = arguments.takeFirst();
    int result = 0;
    const bool started = RunProgramAndWait(program, arguments, result, PaintPending);
    RetVal = std::uint32_t(result);
    return started;
}

bool ZOLTProcessesLib::IsAppRunning(const QString &SemaphoreName) {
    return InstanceMarkerHeld(SemaphoreName);
}

std::unique_ptr<TZOLTProcessesLibSemaphore>
ZOLTProcessesLib::RegisterAppRunning(const QString &SemaphoreName) {
    bool held = false;
    const int handle = AcquireInstanceMarker(SemaphoreName, held);
    if (held)
        throw Exception(QStringLiteral("Semaphore already exists: ") + SemaphoreName);
    return std::make_unique<TZOLTProcessesLibSemaphore>(handle);
}

void ZOLTProcessesLib::UnregisterAppRunning(TZOLTProcessesLibSemaphore *Semaphore) {
    if (!Semaphore)
        return;
    ReleaseInstanceMarker(Semaphore->Handle());
    Semaphore->SetHandle(0);
}

bool ZOLTProcessesLib::IsCurrentProcessRunAsAdmin() {
    return IsAdministrator();
}

bool ZOLTProcessesLib::GetProcessList(TStrings *ResultList, bool FullPathCheck) {
    AssertList(ResultList);
    ResultList->Clear();
    QList<TOSProcess> processes;
    const bool result = ListProcesses(processes);
    for (const TOSProcess &process : std::as_const(processes))
        ResultList->AddObject(FullPathCheck ? process.FileName
                                            : QFileInfo(process.FileName).fileName(),
                              reinterpret_cast<TObject *>(quintptr(process.ProcessID)));
    return result;
}

bool ZOLTProcessesLib::GetProcessListSpecific(const QString &SpecificProcess, TStrings *ResultList,
                                              bool FullPathCheck) {
    AssertList(ResultList);
    ResultList->Clear();
    TStringList all;
    const bool result = GetProcessList(&all, FullPathCheck);
    for (int i = 0; i < all.Count(); ++i)
        if (SameProcessFile(all.Strings(i), SpecificProcess, FullPathCheck))
            ResultList->AddObject(all.Strings(i), all.Objects(i));
    return result;
}

bool ZOLTProcessesLib::IsProcessRunning(const QString &FileName, bool FullPathCheck) {
    QList<TOSProcess> processes;
    ListProcesses(processes);
    for (const TOSProcess &process : std::as_const(processes))
        if (SameProcessFile(process.FileName, FileName, FullPathCheck))
            return true;
    return false;
}

bool ZOLTProcessesLib::TerminateProcess(const QString &FileName, bool FullPathCheck) {
    auto trace =
        CodeSite().TraceMethod(ProcessesLibClassName() + QStringLiteral(".TerminateProcess"));
    try {
        CodeSite().Send(QStringLiteral("FileName"), FileName);
        CodeSite().Send(QStringLiteral("FullPathCheck"), FullPathCheck);
        QList<TOSProcess> processes;
        ListProcesses(processes);
        bool result = false;
        for (const TOSProcess &process : std::as_const(processes)) {
            // Only this user's processes are ever ended.
            if (!process.OwnedByCurrentUser ||
                !SameProcessFile(process.FileName, FileName, FullPathCheck))
                continue;
            CodeSite().Send(QStringLiteral("Found process: ") + process.FileName);
            CodeSite().Send(QStringLiteral("ProcessID"), process.ProcessID);
            result = true;
            switch (KillProcess(process.ProcessID, process.FileName, 60000)) {
            case TOSWaitResult::wrFailed:
                CodeSite().Send(
                    QStringLiteral("Received WAIT_FAILED - assuming process terminated quickly"));
                break;
            case TOSWaitResult::wrEnded:
                CodeSite().Send(QStringLiteral("Received WAIT_OBJECT_0"));
                break;
            case TOSWaitResult::wrTimeout:
                throw Exception(
                    QStringLiteral("Received timeout waiting on TerminateProcess for ") + FileName);
            }
        }
        return result;
    } catch (const std::exception &e) {
        CodeSite().SendException(e);
        throw;
    }
}

qint64 ZOLTProcessesLib::ProcessIDOf(const TStrings &List, int Index) {
    return qint64(reinterpret_cast<quintptr>(List.Objects(Index)));
}

bool ZOLTProcessesLib::SameProcessFile(const QString &Listed, const QString &FileName,
                                       bool FullPathCheck) {
    if (Listed.isEmpty() || FileName.isEmpty())
        return false;
    if (FullPathCheck)
        return Listed == ResolvedPath(FileName);
    return QFileInfo(Listed).fileName().compare(QFileInfo(FileName).fileName(),
                                                Qt::CaseInsensitive) == 0;
}
