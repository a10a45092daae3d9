#include "uZOLTCodeSiteLib.h"

#include "uZOLTLib.h"
#include "uZOLTVersionLib.h"

#include "Log/CodeSite.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <malloc.h>
#include <unistd.h>

namespace {

// A /proc/self/status line ("VmRSS:  1234 kB") as "VmRSS = 1234 kB"; nothing when absent.
void AddStatusLine(QStringList &Lines, const QByteArray &Status, const char *Key) {
    const QByteArray Prefix = QByteArray(Key) + ':';
    for (const QByteArray &Line : Status.split('\n'))
        if (Line.startsWith(Prefix)) {
            Lines << QString::fromLatin1(Key) + QStringLiteral(" = ") +
                         QString::fromLatin1(Line.mid(Prefix.size()).trimmed());
            return;
        }
}

QString Pair(const char *Name, const QString &Value) {
    return QString::fromLatin1(Name) + QStringLiteral(" = ") + Value;
}

} // namespace

void ZOLTCodeSiteLib::CopyCodeSiteToCodeSiteEx(const TCodeSiteLogger &Properties,
                                               TCodeSiteLogger &Target) {
    Target.SetCategory(Properties.Category());
    Target.SetCategoryColor(Properties.CategoryColor());
    Target.SetCategoryFontColor(Properties.CategoryFontColor());
}

void ZOLTCodeSiteLib::SendAppStatusInfo(TCodeSiteLogger &Logger) {
    Logger.SendSeparator();
    Logger.Send(QStringLiteral("System Info"), SystemInfo());
    Logger.Send(QStringLiteral("Version Info"), VersionInfo());
    Logger.Send(QStringLiteral("Memory Status"), MemoryStatus());
    Logger.Send(QStringLiteral("Heap Status"), HeapStatus());
}

QStringList ZOLTCodeSiteLib::SystemInfo() {
    return {Pair("OS", QSysInfo::prettyProductName()),
            Pair("Kernel", QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion()),
            Pair("CPU", QSysInfo::currentCpuArchitecture()),
            Pair("Processors", QString::number(QThread::idealThreadCount())),
            Pair("Computer", ZOLTLib::ComputerName()),
            Pair("Process ID", QString::number(::getpid()))};
}

QStringList ZOLTCodeSiteLib::VersionInfo() {
    const QString Program = ZOLTLib::GetModuleFileName(nullptr);
    return {Pair("Program", Program), Pair("FileVersion", ZOLTVersionLib::GetFileVersion(Program)),
            Pair("Qt", QString::fromLatin1(qVersion()))};
}

QStringList ZOLTCodeSiteLib::MemoryStatus() {
    const TZOLTLibMemoryStatusResult Memory = ZOLTLib::MemoryStatus();
    QStringList Lines{Pair("TotalPhys (MB)", QString::number(Memory.Total)),
                      Pair("AvailPhys (MB)", QString::number(Memory.Free))};
    QFile Status(QStringLiteral("/proc/self/status"));
    if (Status.open(QIODevice::ReadOnly)) {
        const QByteArray Text = Status.readAll();
        for (const char *Key : {"VmSize", "VmPeak", "VmRSS", "VmHWM"})
            AddStatusLine(Lines, Text, Key);
    }
    return Lines;
}

QStringList ZOLTCodeSiteLib::HeapStatus() {
    const struct mallinfo2 Heap = ::mallinfo2();
    return {Pair("TotalAddrSpace", QString::number(qulonglong(Heap.arena + Heap.hblkhd))),
            Pair("TotalAllocated", QString::number(qulonglong(Heap.uordblks + Heap.hblkhd))),
            Pair("TotalFree", QString::number(qulonglong(Heap.fordblks))),
            Pair("FreeBlocks", QString::number(qulonglong(Heap.ordblks))),
            Pair("Mapped", QString::number(qulonglong(Heap.hblkhd)))};
}
