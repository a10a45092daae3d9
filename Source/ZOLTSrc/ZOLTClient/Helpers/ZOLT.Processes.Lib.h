#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QWidget;
class TStrings;

// The marker of a running program that RegisterAppRunning hands out; the caller frees it after
// UnregisterAppRunning (freeing it lets the marker go as well).
class KVLIB_EXPORT TZOLTProcessesLibSemaphore : public TObject {
public:
    explicit TZOLTProcessesLibSemaphore(int Handle = 0);
    ~TZOLTProcessesLibSemaphore() override;
    // 0 when the marker could not be made.
    int Handle() const { return FHandle; }
    void SetHandle(int Value) { FHandle = Value; }

private:
    int FHandle = 0;
};

// Starting programs and web pages, waiting for a program, listing and ending processes,
// single-instance markers. Programs start from a program and its arguments: no shell reads a
// command line. Process lists hold the processes this user may see, each entry's object being
// its process ID (ProcessIDOf).
class KVLIB_EXPORT ZOLTProcessesLib {
public:
    ZOLTProcessesLib() = delete;

    // Starts ExeName with Params, split as a command line is (blanks separate, double quotes
    // group), in StartDir. A window handle and a show command have no use here. True when the
    // program started.
    static bool RunExecutable(QWidget *Handle, const QString &ExeName, const QString &Params,
                              const QString &StartDir, int ShowCmd);
    static bool RunExecutable(QWidget *Handle, const QString &ExeName, const QStringList &Params,
                              const QString &StartDir, int ShowCmd);
    // Opens an http or https address in the user's browser; anything else is refused (false).
    static bool OpenWebsite(const QString &URL);
    static bool OpenWebsite(QWidget *Handle, const QString &URL);
    // Runs the command line (at most 512 characters) and waits for it, keeping the windows
    // painted. True with the exit code in RetVal; false with an errno value when it could not
    // start (E2BIG for a longer command line).
    static bool CreateProcessAndWait(const QString &CmdLine, int Visibility, std::uint32_t &RetVal);

    static bool IsAppRunning(const QString &SemaphoreName);
    // Raises "Semaphore already exists: " and the name when another holder has it.
    static std::unique_ptr<TZOLTProcessesLibSemaphore>
    RegisterAppRunning(const QString &SemaphoreName);
    static void UnregisterAppRunning(TZOLTProcessesLibSemaphore *Semaphore);
    static bool IsCurrentProcessRunAsAdmin();

    static bool GetProcessList(TStrings *ResultList, bool FullPathCheck);
    static bool GetProcessListSpecific(const QString &SpecificProcess, TStrings *ResultList,
                                       bool FullPathCheck);
    static bool IsProcessRunning(const QString &FileName, bool FullPathCheck);
    // Ends every process of this user that runs FileName; false when none did.
    static bool TerminateProcess(const QString &FileName, bool FullPathCheck);

    // The process ID kept as the object of a process-list entry.
    static qint64 ProcessIDOf(const TStrings &List, int Index);
    // The rule by which the operations match FileName against a listed program: with
    // FullPathCheck the whole path (exactly: Linux paths are case-sensitive), otherwise the file
    // names without folder, without regard to case.
    static bool SameProcessFile(const QString &Listed, const QString &FileName, bool FullPathCheck);
};
