/*
 * Gathers facts about the machine, the system, the user and the running program and turns them
 * into display texts. Methods that read the system are kept apart from those that only format,
 * such as SizeText and UptimeText, so the formatting can be run on given figures. The one piece of
 * shared state is a clock that starts when the library is loaded and gives the program's uptime.
 */
#include "uZOLTDiagnosticInfoLib.h"

#include "uZOLTLib.h"

#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkInterface>
#include <QScreen>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int DiagMaxNameLength = 260;

// The program's start, as near as a library can see it: when this library was loaded.
const QElapsedTimer &DiagProgramClock() {
    // A local static is initialized once, on the first call; later calls return the same running
    // timer.
    static const QElapsedTimer Clock = [] {
        QElapsedTimer Timer;
        Timer.start();
        return Timer;
    }();
    return Clock;
}
// Forces that first call at load time. Without it the clock would start when the uptime is first
// asked for, and the answer would be close to zero.
const bool DiagClockStarted = (DiagProgramClock(), true);

QString DiagCpuName() {
    QFile CpuInfo(QStringLiteral("/proc/cpuinfo"));
    if (CpuInfo.open(QIODevice::ReadOnly))
        for (const QByteArray &Line : CpuInfo.readAll().split('\n'))
            if (Line.startsWith("model name") || Line.startsWith("Model"))
                if (const qsizetype Colon = Line.indexOf(':'); Colon >= 0)
                    return QString::fromUtf8(Line.mid(Colon + 1)).simplified();
    return QSysInfo::currentCpuArchitecture();
}

} // namespace

QString ZOLTDiagnosticInfoLib::ComputerName() {
    return ZOLTLib::ComputerName().left(DiagMaxNameLength);
}

QString ZOLTDiagnosticInfoLib::SizeText(std::int64_t Bytes) {
    static const char *const Units[] = {"bytes", "KB", "MB", "GB", "TB"};
    double Value = double(Bytes);
    int Unit = 0;
    // 1536 is divided once and gives "1.5 KB", while 1023 stays "1023 bytes". The limit on Unit
    // stops at TB, so 2048 TB shows as "2048.0 TB". A negative count skips the loop and is shown
    // in bytes.
    while (Value >= 1024 && Unit < 4) {
        Value /= 1024;
        ++Unit;
    }
    return Unit == 0
               ? QStringLiteral("%1 bytes").arg(Bytes)
               : QStringLiteral("%1 %2").arg(Value, 0, 'f', 1).arg(QLatin1String(Units[Unit]));
}

QString ZOLTDiagnosticInfoLib::FreeDiskSpaceText(
    const QList<QPair<QString, std::int64_t>> &MountPointsFree) {
    QStringList Parts;
    for (const auto &[Mount, Free] : MountPointsFree)
        Parts << QStringLiteral("(%1) %2").arg(Mount, SizeText(Free));
    return Parts.join(QLatin1Char(' '));
}

QString ZOLTDiagnosticInfoLib::FreeDiskSpaceString() {
    QList<QPair<QString, std::int64_t>> Entries;
    const QStorageInfo Root(QStringLiteral("/"));
    Entries.append({Root.rootPath(), Root.bytesAvailable()});
    const QStorageInfo Program(QCoreApplication::applicationDirPath());
    // Comparing mount points keeps the root file system from being listed twice.
    if (Program.isValid() && Program.rootPath() != Root.rootPath())
        Entries.append({Program.rootPath(), Program.bytesAvailable()});
    return FreeDiskSpaceText(Entries);
}

QString ZOLTDiagnosticInfoLib::DisplayModeString() {
    const QScreen *Screen = QGuiApplication::primaryScreen();
    if (!Screen)
        return QString();
    const QSize Size = Screen->size();
    return QStringLiteral("%1 x %2, %3 bit")
        .arg(Size.width())
        .arg(Size.height())
        .arg(Screen->depth());
}

QString ZOLTDiagnosticInfoLib::ExecutableDateTime() {
    const QDateTime Changed = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    return DateTimeToStr(QDateTimeToDateTime(Changed));
}

// For American English this reads like "English (United States) [en_US]".
QString ZOLTDiagnosticInfoLib::OSLanguageString() {
    const QLocale System = QLocale::system();
    return QStringLiteral("%1 (%2) [%3]")
        .arg(QLocale::languageToString(System.language()),
             QLocale::territoryToString(System.territory()), System.name());
}

QString ZOLTDiagnosticInfoLib::OSReleaseName(const QByteArray &OSRelease) {
    QString Pretty, Name, Version;
    for (const QByteArray &Line : OSRelease.split('\n')) {
        // Splits at the first equals sign, so a value may contain more of them; lines without one,
        // such as blank lines, are skipped.
        const qsizetype Equals = Line.indexOf('=');
        if (Equals < 0)
            continue;
        const QByteArray Key = Line.left(Equals).trimmed();
        QString Value = QString::fromUtf8(Line.mid(Equals + 1)).trimmed();
        // A value that begins with a quote loses its first and last character. If a key occurs
        // twice, the later line counts.
        if (Value.size() >= 2 &&
            (Value.startsWith(QLatin1Char('"')) || Value.startsWith(QLatin1Char('\''))))
            Value = Value.mid(1, Value.size() - 2);
        if (Key == "PRETTY_NAME")
            Pretty = Value;
        else if (Key == "NAME")
            Name = Value;
        else if (Key == "VERSION")
            Version = Value;
    }
    if (!Pretty.isEmpty())
        return Pretty;
    // NAME "X" and VERSION "1" give "X 1"; the trim removes the blank left over when one of them
    // is missing.
    return QStringList{Name, Version}.join(QLatin1Char(' ')).trimmed();
}

QString ZOLTDiagnosticInfoLib::OSVersionString() {
    QString Release;
    QFile File(QStringLiteral("/etc/os-release"));
    if (File.open(QIODevice::ReadOnly))
        Release = OSReleaseName(File.readAll());
    // Covers both an unreadable file and one that has none of the three keys.
    if (Release.isEmpty())
        Release = QSysInfo::prettyProductName();
    return QStringLiteral("%1 (%2 %3)")
        .arg(Release, QSysInfo::kernelType(), QSysInfo::kernelVersion());
}

// The count is of logical processors, so 8 gives "8x" before the name; with 1 or less the name
// stands alone.
QString ZOLTDiagnosticInfoLib::ProcessorText(int Count, const QString &Name) {
    return Count > 1 ? QStringLiteral("%1x %2").arg(Count).arg(Name) : Name;
}

QString ZOLTDiagnosticInfoLib::ProcessorInformationString() {
    return ProcessorText(QThread::idealThreadCount(), DiagCpuName());
}

// 93784 seconds are 1 day with 7384 left, which is 2 hours, 3 minutes and 4 seconds: "1 day,
// 02:03:04". Under a day it begins with "0 days".
QString ZOLTDiagnosticInfoLib::UptimeText(std::int64_t Seconds) {
    const std::int64_t Days = Seconds / 86400;
    const std::int64_t Rest = Seconds % 86400;
    return QStringLiteral("%1 %2, %3:%4:%5")
        .arg(Days)
        .arg(Days == 1 ? QStringLiteral("day") : QStringLiteral("days"))
        .arg(Rest / 3600, 2, 10, QLatin1Char('0'))
        .arg(Rest % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(Rest % 60, 2, 10, QLatin1Char('0'));
}

QString ZOLTDiagnosticInfoLib::ProgramUptimeString() {
    return UptimeText(DiagProgramClock().elapsed() / 1000);
}

QString ZOLTDiagnosticInfoLib::SystemUptimeString() {
    // The uptime comes as a number of days, so 1.5 becomes 129600 seconds; fractions of a second
    // are cut off.
    return UptimeText(std::int64_t(ZOLTLib::SystemUpTime().Value() * 86400));
}

QString ZOLTDiagnosticInfoLib::SystemMemoryString() {
    const TZOLTLibMemoryStatusResult Memory = ZOLTLib::MemoryStatus();
    return QStringLiteral("%1 MB free of %2 MB").arg(Memory.Free).arg(Memory.Total);
}

QString ZOLTDiagnosticInfoLib::UserNameText(const QString &Name, bool Admin) {
    // Shortens the name before the suffix is added, so " <admin>" is never cut; the result can
    // reach 268 characters.
    const QString Shown = Name.left(DiagMaxNameLength);
    return Admin ? Shown + QStringLiteral(" <admin>") : Shown;
}

// Goes by the effective user, so a program running with another user's rights shows that user. The
// USER variable serves only when the account has no entry or an empty name.
QString ZOLTDiagnosticInfoLib::WindowsUserName() {
    QString Name;
    if (const passwd *Entry = ::getpwuid(::geteuid()))
        Name = QString::fromLocal8Bit(Entry->pw_name);
    if (Name.isEmpty())
        Name = qEnvironmentVariable("USER");
    return UserNameText(Name, ::geteuid() == 0);
}

// Loopback and IPv6 addresses aren't filtered out.
QString ZOLTDiagnosticInfoLib::IPAddresses() {
    QStringList Addresses;
    for (const QHostAddress &Address : QNetworkInterface::allAddresses())
        Addresses << Address.toString();
    return Addresses.join(QLatin1Char(','));
}
