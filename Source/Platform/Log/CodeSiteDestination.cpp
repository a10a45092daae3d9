/*
 * Writes log entries as tab-separated UTF-8 text to a file and passes the same entries on to a
 * viewer connection. Send is the way in: WriteToFile opens the file on first need, changes it when
 * the day does, rolls it over at the size cap and then writes. The private file methods share the
 * descriptor, size, name and day of the open file, and rely on their caller holding FMutex. The
 * first file error is kept in FLastError and stops file output until SetLogFile is called; the
 * viewer still gets its entries.
 */
#include "Log/CodeSiteDestination.h"

#include "Log/CodeSiteConnection.h"
#include "Log/CodeSiteMessage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <map>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrorText(int Error) {
    return QString::fromLocal8Bit(std::strerror(Error));
}

// Creates the missing folders of Path, each 0700; folders that exist are left as they are.
bool MakeFolders(const QString &Path, QString &Error) {
    // Made absolute first, because the loop rebuilds the path from the root: "/a/b" creates "/a",
    // then "/a/b".
    const QString Clean = QDir::cleanPath(QDir(Path).absolutePath());
    const QStringList Parts = Clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString Each;
    for (const QString &Part : Parts) {
        Each += QLatin1Char('/') + Part;
        const QByteArray Native = QFile::encodeName(Each);
        // Calling mkdir outright and accepting EEXIST, rather than checking first, leaves no gap
        // in which another process creating the same folder would cause a failure.
        if (::mkdir(Native.constData(), 0700) == 0 || errno == EEXIST)
            continue;
        Error = QStringLiteral("Cannot create folder \"%1\". %2").arg(Each, ErrorText(errno));
        return false;
    }
    return true;
}

QString ProgramLogName() {
    QString Name = QCoreApplication::applicationName();
    if (Name.isEmpty())
        Name = QStringLiteral("Kelva");
    return Name + QStringLiteral(".log");
}

// "Kelva.log" and part 3 give "Kelva.3.log".
QString PartName(const QString &FullName, int Part) {
    const QFileInfo Info(FullName);
    // The suffix is what follows the last dot, so "a.b.log" with part 2 gives "a.b.2.log", and
    // "trace" without a suffix gives "trace.2".
    const QString Suffix = Info.suffix();
    QString Name = Info.path() + QLatin1Char('/') + Info.completeBaseName() + QLatin1Char('.') +
                   QString::number(Part);
    if (!Suffix.isEmpty())
        Name += QLatin1Char('.') + Suffix;
    return Name;
}

// The parts of FullName on disk, by number.
std::map<int, QString> ExistingParts(const QString &FullName) {
    const QFileInfo Info(FullName);
    const QString Suffix = Info.suffix();
    // The name is escaped so that its dots match only dots. Nine digits at most keep the number
    // within an int.
    const QRegularExpression Pattern(
        QLatin1Char('^') + QRegularExpression::escape(Info.completeBaseName()) +
        QStringLiteral("\\.(\\d{1,9})") +
        (Suffix.isEmpty() ? QString()
                          : QStringLiteral("\\.") + QRegularExpression::escape(Suffix)) +
        QLatin1Char('$'));
    // Ordered by number, which RollOver relies on to find the newest and oldest part; sorted by
    // name, part 10 would come before part 9.
    std::map<int, QString> Result;
    const QDir Dir(Info.path());
    for (const QString &Entry : Dir.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch Match = Pattern.match(Entry);
        if (Match.hasMatch())
            Result[Match.captured(1).toInt()] = Dir.filePath(Entry);
    }
    return Result;
}

QByteArray FormatEntry(const TCodeSiteMessage &Msg) {
    // Two spaces for each level of tracing: depth 3 indents by six.
    const QString Indent(int(Msg.TraceDepth) * 2, QLatin1Char(' '));
    QString Text = Msg.Text;
    // Line breaks and tabs in the text would look like a new entry or column, so they become
    // spaces.
    Text.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\t'), QLatin1Char(' '));
    QString Line =
        QDateTime::fromMSecsSinceEpoch(Msg.TimeStamp).toString(u"yyyy-MM-dd HH:mm:ss.zzz") +
        QLatin1Char('\t') + QString::number(Msg.ThreadID) + QLatin1Char('\t') + Msg.Category +
        QLatin1Char('\t') + CodeSiteMsgTypeName(Msg.MsgType) + QLatin1Char('\t') + Indent + Text +
        QLatin1Char('\n');
    if (!Msg.Details.isEmpty()) {
        QString Details = Msg.Details;
        // Details keep their lines. Each is written with a leading tab, which sets it apart from
        // the first line of an entry, where the time stands.
        Details.remove(QLatin1Char('\r'));
        // One final line break is dropped, so "a\nb\n" gives two lines and not a third, empty one.
        if (Details.endsWith(QLatin1Char('\n')))
            Details.chop(1);
        for (const QString &Each : Details.split(QLatin1Char('\n')))
            Line += QLatin1Char('\t') + Indent + Each + QLatin1Char('\n');
    }
    return Line.toUtf8();
}

} // namespace

QString CodeSiteUserLogDirectory() {
    QString Base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (Base.isEmpty())
        Base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString Folder = Base + QStringLiteral("/Kelva/Logs");
    QString Error;
    // A failure is not reported here; the path is returned all the same, and OpenFile meets the
    // error again when it creates the folders itself.
    MakeFolders(Folder, Error);
    return Folder + QLatin1Char('/');
}

TCodeSiteDestination::TCodeSiteDestination() = default;

TCodeSiteDestination::~TCodeSiteDestination() {
    std::lock_guard Lock(FMutex);
    CloseFile();
}

TCodeSiteLogFileOptions TCodeSiteDestination::LogFile() const {
    std::lock_guard Lock(FMutex);
    return FOptions;
}

void TCodeSiteDestination::SetLogFile(const TCodeSiteLogFileOptions &Options) {
    std::lock_guard Lock(FMutex);
    // The next entry opens the file under the new options. Clearing FFailed below is what lets
    // writing resume after an error.
    CloseFile();
    FOptions = Options;
    FFailed = false;
    FLastError.clear();
    FFileActive = Options.Active;
}

QString TCodeSiteDestination::LogFileFullName() const {
    std::lock_guard Lock(FMutex);
    return FileNameFor(QDate::currentDate());
}

QString TCodeSiteDestination::LastError() const {
    std::lock_guard Lock(FMutex);
    return FLastError;
}

// Names the file being written, not its numbered parts. With no FilePath set, asking for the name
// also creates the user's log folder.
QString TCodeSiteDestination::FileNameFor(const QDate &Day) const {
    QString Folder = FOptions.FilePath.isEmpty() ? CodeSiteUserLogDirectory() : FOptions.FilePath;
    if (!Folder.endsWith(QLatin1Char('/')))
        Folder += QLatin1Char('/');
    QString Name = FOptions.FileName.isEmpty() ? ProgramLogName() : FOptions.FileName;
    if (FOptions.NewFilePerDate) {
        const QFileInfo Info(Name);
        const QString Stamp = QLatin1Char('-') + Day.toString(u"yyyyMMdd");
        // The date goes before the last suffix: "a.b.log" becomes "a.b-yyyyMMdd.log", and a name
        // without a suffix gets it at the end.
        Name = Info.suffix().isEmpty()
                   ? Name + Stamp
                   : Info.completeBaseName() + Stamp + QLatin1Char('.') + Info.suffix();
    }
    return Folder + Name;
}

void TCodeSiteDestination::Send(const TCodeSiteMessage &Msg, TCodeSiteConnection *Viewer) {
    // Tested before locking, so callers do not queue for the mutex while file output is off.
    if (FFileActive.load()) {
        std::lock_guard Lock(FMutex);
        WriteToFile(Msg);
    }
    if (Viewer && FViewerActive.load())
        Viewer->Post(Msg);
}

void TCodeSiteDestination::WriteToFile(const TCodeSiteMessage &Msg) {
    if (FFailed)
        return;
    // Without a file per date this is a null date, equal to the one OpenFile stored, so the file
    // is not closed for a new day.
    const QDate Today = FOptions.NewFilePerDate ? QDate::currentDate() : QDate();
    if (FFd >= 0 && Today != FOpenDay)
        CloseFile();
    if (FFd < 0 && !OpenFile(Today))
        return;

    QByteArray Entry = FormatEntry(Msg);
    const qint64 Cap = FOptions.MaxSize;
    if (Cap > 0 && Entry.size() > Cap) {
        // One entry never makes a file larger than the cap: what does not fit is cut.
        qsizetype At = qsizetype(std::max<qint64>(Cap - 1, 0));
        // Steps back over UTF-8 continuation bytes so that no character is split. With a cap of
        // 100 and a two-byte character at 98 and 99, At goes from 99 to 98 and the entry ends up
        // 99 bytes long with its line break.
        while (At > 0 && (quint8(Entry[At]) & 0xC0) == 0x80)
            --At;
        Entry.truncate(At);
        Entry.append('\n');
    }
    // Reaching the cap exactly still fits: at a cap of 1000, a file of 900 takes 100 more bytes,
    // while 101 roll it over. An empty file is never rolled over.
    if (Cap > 0 && FSize > 0 && FSize + Entry.size() > Cap) {
        RollOver();
        if (FFd < 0)
            return;
    }

    const char *Data = Entry.constData();
    qsizetype Left = Entry.size();
    // write may take only part of the data, so the loop goes on with the rest.
    while (Left > 0) {
        const ssize_t Written = ::write(FFd, Data, size_t(Left));
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written <= 0) {
            // Composed before CloseFile, which clears FOpenName and may change errno.
            FLastError =
                QStringLiteral("Cannot write file \"%1\". %2").arg(FOpenName, ErrorText(errno));
            FFailed = true;
            CloseFile();
            return;
        }
        Data += Written;
        Left -= Written;
        FSize += Written;
    }
}

// Sets the descriptor, name and day only on success; on failure FFd stays -1 and FFailed silences
// the entries that follow.
bool TCodeSiteDestination::OpenFile(const QDate &Day) {
    const QString Name = FileNameFor(Day);
    QString Error;
    if (!MakeFolders(QFileInfo(Name).path(), Error)) {
        FLastError = Error;
        FFailed = true;
        return false;
    }
    // Appends to what an earlier run left. The mode makes a newly created file readable by its
    // owner only and does not alter an existing one.
    const int Fd = ::open(QFile::encodeName(Name).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (Fd < 0) {
        FLastError = QStringLiteral("Cannot open file \"%1\". %2").arg(Name, ErrorText(errno));
        FFailed = true;
        return false;
    }
    struct stat Info {};
    // Bytes already in the file count towards the cap.
    FSize = ::fstat(Fd, &Info) == 0 ? qint64(Info.st_size) : 0;
    FFd = Fd;
    FOpenName = Name;
    FOpenDay = Day;
    return true;
}

void TCodeSiteDestination::CloseFile() {
    if (FFd >= 0)
        ::close(FFd);
    FFd = -1;
    FSize = 0;
    FOpenName.clear();
}

// Renames the full file to the next part and opens a fresh one under the old name. The caller
// learns of a failure from FFd, which is then negative.
void TCodeSiteDestination::RollOver() {
    // Copied because CloseFile clears the name.
    const QString Name = FOpenName;
    const QDate Day = FOpenDay;
    CloseFile();
    std::map<int, QString> Parts = ExistingParts(Name);
    // One past the highest number, so gaps are not refilled and a higher number means a newer
    // part: with 2 and 5 on disk the next is 6.
    const int Next = Parts.empty() ? 1 : Parts.rbegin()->first + 1;
    const QString Target = PartName(Name, Next);
    if (::rename(QFile::encodeName(Name).constData(), QFile::encodeName(Target).constData()) != 0) {
        FLastError = QStringLiteral("Cannot rename file \"%1\". %2").arg(Name, ErrorText(errno));
        FFailed = true;
        return;
    }
    Parts[Next] = Target;
    // Zero or less keeps every part. With a limit of 3 and parts 2 to 5, part 2 is removed; the
    // file being written is not counted.
    if (FOptions.MaxParts > 0) {
        while (int(Parts.size()) > FOptions.MaxParts) {
            QFile::remove(Parts.begin()->second);
            Parts.erase(Parts.begin());
        }
    }
    OpenFile(Day);
}
