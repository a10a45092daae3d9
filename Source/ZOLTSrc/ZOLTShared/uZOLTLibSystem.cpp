// The members of ZOLTLib that touch files, streams, the command line, libraries and the system.

#include "uZOLTLib.h"

#include "uZOLTSharedResourceStrings.h"

#include "RTL/CodePage.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

namespace {

Q_LOGGING_CATEGORY(lcZOLTLib, "kelva.zoltlib")

const QString kLineBreak = QStringLiteral("\r\n");

// The three callbacks through which UI work reaches this code. They start empty, and
// BrowseForFolder, GetScreenClientSize and ClientToScreenRect test theirs before calling it,
// raising ENotSupportedException when it is not set.
struct UiHooks {
    ZOLTLib::TBrowseForFolderHook BrowseForFolder;
    ZOLTLib::TScreenClientSizeHook ScreenClientSize;
    ZOLTLib::TClientToScreenRectHook ClientToScreenRect;
};

// A function-local static is built on first use, so a setter may run even during another file's
// static initialisation. Building it is thread-safe, but nothing locks the members afterwards: set
// a hook before other threads may call it.
UiHooks &Hooks() {
    static UiHooks hooks;
    return hooks;
}

// Being noreturn, this lets WinDirectory and WinSysDirectory end without a return statement. The
// member name is only text for the message, so it has to be kept in step by hand when a method is
// renamed.
[[noreturn]] void RaiseNotSupported(const char *member) {
    throw ENotSupportedException(
        QStringLiteral("ZOLTLib.%1: not supported on this system").arg(QLatin1String(member)));
}

// "/data" becomes "/data/" and "/data/" stays as it is. An empty path would become "/", the root,
// which is why CopyFiles and FilesInDirectory test for empty before they call this.
QString WithTrailingDelimiter(const QString &path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Masks as the stored settings write them: "*.*" means every file, and letter case never
// matters.
QStringList EntriesMatching(const QString &directory, const QString &mask) {
    QString filter = mask.isEmpty() ? QStringLiteral("*") : mask;
    if (filter == QLatin1String("*.*"))
        filter = QStringLiteral("*");
    // An empty directory means the current one, matching the empty prefix the callers then put
    // before the names.
    QDir dir(directory.isEmpty() ? QStringLiteral(".") : directory);
    // QDir name filters ignore case unless QDir::CaseSensitive is set, so "*.txt" also finds
    // "A.TXT". A folder that does not exist gives an empty list, not an error.
    return dir.entryList({filter}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A moment of a stat result as a local date-time.
TDateTime FileTimeToDateTime(const struct timespec &t) {
    // 2 s and 345678901 ns give 2000 + 345 = 2345 ms; anything finer than a millisecond is cut
    // off.
    const qint64 ms = qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    return QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(ms));
}

// Compares device and inode rather than names, so hard links, symbolic links and different
// spellings of one path count as the same file. If either stat fails the answer is false, the
// normal case in CopyFile when the target does not exist yet.
bool SameFile(const QString &a, const QString &b) {
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Finds the library file as Windows would: a bare name in the program's folder first, and an
// extension in any letter case ("Module.KVP" for "Module.kvp").
QString ResolveLibraryPath(const QString &name) {
    // Returns an empty string when nothing matches, so that the callers below can fall back to the
    // name they were given.
    const auto findIgnoringExtensionCase = [](const QString &path) -> QString {
        const QFileInfo info(path);
        if (info.exists())
            return path;
        const QString fileName = info.fileName();
        const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            return QString();
        // The base keeps its dot: "Module.KVP" splits into "Module." and "KVP".
        const QString base = fileName.left(dot + 1);
        const QString suffix = fileName.mid(dot + 1);
        const QDir dir = info.absoluteDir();
        for (const QString &entry : dir.entryList({base + QLatin1Char('*')}, QDir::Files)) {
            // The listing ignores case throughout and could also offer "module.kvp" for
            // "Module.KVP". The case-sensitive startsWith drops that one, leaving just the
            // extension free in case.
            if (entry.startsWith(base) && entry.size() == fileName.size() &&
                entry.mid(dot + 1).compare(suffix, Qt::CaseInsensitive) == 0)
                return dir.filePath(entry);
        }
        return QString();
    };
    if (!name.contains(QLatin1Char('/'))) {
        const QString inAppDir = findIgnoringExtensionCase(ZOLTLib::AppDirectory() + name);
        // A bare name that is not in the program's folder goes back unchanged, and dlopen then
        // looks for it in the system's library search path.
        return inAppDir.isEmpty() ? name : inAppDir;
    }
    const QString found = findIgnoringExtensionCase(name);
    return found.isEmpty() ? name : found;
}

// The kernel keeps this link pointing at the running executable, so the answer depends neither on
// argv nor on an application object.
QString MainProgramPath() {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

// A value in kB from /proc/meminfo, or -1.
qint64 MemInfoKB(const QByteArray &meminfo, const char *key) {
    for (const QByteArray &line : meminfo.split('\n')) {
        if (line.startsWith(key)) {
            bool ok = false;
            // In "MemTotal:  16384 kB" the key is cut off, trimming leaves "16384 kB", and the
            // first piece is the number. The keys are passed with their colon so that they cannot
            // match a longer field name.
            const QByteArray number = line.mid(qstrlen(key)).trimmed().split(' ').value(0);
            const qint64 value = number.toLongLong(&ok);
            return ok ? value : -1;
        }
    }
    return -1;
}

int RoundToMB(qint64 bytes) {
    // Adding half a megabyte before the division rounds to nearest: 1572864 bytes (1.5 MB) give 2,
    // one byte less gives 1.
    return int((bytes + 524288) / 1048576);
}

} // namespace

// Hooks

void ZOLTLib::SetBrowseForFolderHook(TBrowseForFolderHook Hook) {
    // Replaces an earlier hook. Setting an empty one makes BrowseForFolder raise again.
    Hooks().BrowseForFolder = std::move(Hook);
}

void ZOLTLib::SetScreenClientSizeHook(TScreenClientSizeHook Hook) {
    Hooks().ScreenClientSize = std::move(Hook);
}

void ZOLTLib::SetClientToScreenRectHook(TClientToScreenRectHook Hook) {
    Hooks().ClientToScreenRect = std::move(Hook);
}

// Folders

QString ZOLTLib::AppDirectory() {
    // The main program's folder, also when asked from a module or the shared library.
    return WithTrailingDelimiter(QFileInfo(MainProgramPath()).absolutePath());
}

QString ZOLTLib::TempDirectory() {
    // Qt gives an empty path when TMPDIR names a missing folder; never fall back to the root.
    const QString path = QDir::tempPath();
    return WithTrailingDelimiter(path.isEmpty() || !QFileInfo(path).isDir() ? QStringLiteral("/tmp")
                                                                            : path);
}

QString ZOLTLib::WinDirectory() {
    RaiseNotSupported("WinDirectory");
}

QString ZOLTLib::WinSysDirectory() {
    RaiseNotSupported("WinSysDirectory");
}

QString ZOLTLib::BrowseForFolder(const QString &Title, QWidget *OwnerHandle) {
    if (!Hooks().BrowseForFolder)
        RaiseNotSupported("BrowseForFolder");
    return Hooks().BrowseForFolder(Title, OwnerHandle);
}

// Files

void ZOLTLib::CopyFile(const QString &FromFile, const QString &ToFile, bool KeepOrigFileDate) {
    qCInfo(lcZOLTLib).noquote()
        << QStringLiteral("ZOLTLib.CopyFile: Copying from %1 to %2").arg(FromFile, ToFile);
    // The source is opened before the target is created, so a source that cannot be opened leaves
    // an existing ToFile untouched.
    TFileStream source(FromFile, fmOpenRead | fmShareDenyWrite);
    // Windows refuses to create a file that is open for reading; here creating it would empty
    // the source, so a copy onto itself fails as it does there.
    if (SameFile(FromFile, ToFile))
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". It is the file being copied.")
                .arg(QFileInfo(ToFile).absoluteFilePath()));
    {
        // The inner block closes the target before its date is set below; a write after that point
        // would change the modification time again.
        TFileStream target(ToFile, fmCreate);
        if (source.Size() > 0)
            target.CopyFrom(source, 0);
    }
    // The date is secondary: if it cannot be set, the copy stands and a warning is logged.
    if (KeepOrigFileDate) {
        struct stat info {};
        if (::stat(QFile::encodeName(FromFile).constData(), &info) == 0) {
            // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
            // modification time, carried over with its nanoseconds.
            const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
            if (::utimensat(AT_FDCWD, QFile::encodeName(ToFile).constData(), times, 0) != 0)
                qCWarning(lcZOLTLib) << "ZOLTLib.CopyFile: could not set the date of" << ToFile
                                     << std::strerror(errno);
        }
    }
}

void ZOLTLib::CopyFiles(const QString &FileMask, const QString &SrcDir, const QString &DestDir) {
    qCDebug(lcZOLTLib) << "Enter ZOLTLib.CopyFiles" << FileMask << SrcDir << DestDir;
    const QString src = SrcDir.isEmpty() ? QString() : WithTrailingDelimiter(SrcDir);
    const QString dest = DestDir.isEmpty() ? QString() : WithTrailingDelimiter(DestDir);
    // The listing is complete before the first copy starts, so files created by the copying are
    // not picked up. An exception from CopyFile ends the loop, and the files copied until then
    // remain.
    for (const QString &name : EntriesMatching(SrcDir, FileMask))
        CopyFile(src + name, dest + name, true);
    qCDebug(lcZOLTLib) << "Exit ZOLTLib.CopyFiles";
}

// True means that no folder is found at DirName afterwards, so a folder that was missing from the
// start also gives true, as does a plain file, which is left in place. A blank name is checked
// outside the try block and so reaches the caller as an exception, while exceptions during the
// deletion turn into false.
bool ZOLTLib::DeleteDir(const QString &DirName) {
    if (IsBlank(DirName))
        throw Exception(QStringLiteral("DirName cannot be blank"));
    try {
        const QFileInfo info(DirName);
        // A link to a folder goes, never what it points to.
        if (info.isSymLink())
            QFile::remove(DirName);
        else if (info.isDir())
            QDir(DirName).removeRecursively();
        return !QFileInfo(DirName).isDir();
    } catch (...) {
        return false;
    }
}

// False covers both a file that was not there and one that could not be removed.
bool ZOLTLib::DeleteFileIfExist(const QString &Filename) {
    if (Filename.isEmpty() || !QFileInfo::exists(Filename))
        return false;
    return QFile::remove(Filename);
}

// The result of each removal is ignored, so one file that cannot be deleted does not stop the
// rest.
void ZOLTLib::DeleteFiles(const TStrings &FileList) {
    for (const QString &name : FileList)
        QFile::remove(name);
}

// FollowLink chooses between the date of a link's target (stat) and that of the link itself
// (lstat). A file that cannot be examined gives the zero date instead of an exception, so callers
// must test for 0.0.
TDateTime ZOLTLib::FileDateTime(const QString &Filename, bool FollowLink) {
    struct stat info {};
    const QByteArray path = QFile::encodeName(Filename);
    if ((FollowLink ? ::stat(path.constData(), &info) : ::lstat(path.constData(), &info)) != 0)
        return TDateTime(0.0);
    return FileTimeToDateTime(info.st_mtim);
}

// Returns -1 for a missing file, which keeps it apart from an empty one; a folder counts as 0.
std::int64_t ZOLTLib::FileSize(const QString &FileName) {
    const QFileInfo info(FileName);
    if (!info.exists())
        return -1;
    return info.isDir() ? 0 : info.size();
}

void ZOLTLib::FilesInDirectory(TStrings &FileList, const QString &Directory,
                               const QStringList &SearchSpecs, bool FileNamesOnly) {
    FileList.Clear();
    const QString prefix = Directory.isEmpty() ? QString() : WithTrailingDelimiter(Directory);
    QSet<QString> listed;
    // EndUpdate has to match this call on both ways out, hence the catch block that calls it and
    // rethrows.
    FileList.BeginUpdate();
    try {
        for (const QString &mask : SearchSpecs) {
            for (const QString &name : EntriesMatching(Directory, mask)) {
                // A name that fits several masks is listed once: with "*.txt" and "a.*", "a.txt"
                // appears under the first. The result is therefore ordered by mask and, within a
                // mask, by name.
                if (listed.contains(name))
                    continue;
                listed.insert(name);
                FileList.Add(FileNamesOnly ? name : prefix + name);
            }
        }
    } catch (...) {
        FileList.EndUpdate();
        throw;
    }
    FileList.EndUpdate();
}

void ZOLTLib::FilesInDirectory(TStrings &FileList, const QString &Directory,
                               const QString &SearchSpec, bool FileNamesOnly) {
    FilesInDirectory(FileList, Directory, QStringList{SearchSpec}, FileNamesOnly);
}

bool ZOLTLib::IsFileInUse(const QString &FileName) {
    // There are no share modes here, so only a file that cannot be opened at all is in use.
    if (!QFileInfo(FileName).isFile())
        return false;
    QFile file(FileName);
    return !file.open(QIODevice::ReadOnly);
}

QString ZOLTLib::LoadFromFileToString(const QString &FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    return LoadFromStreamToString(stream);
}

// The text is written as Windows-1252, the encoding LoadFromFileToString reads back; fmCreate
// replaces the content of an existing file.
void ZOLTLib::SaveStringToFile(const QString &SomeStr, const QString &FileName) {
    TFileStream stream(FileName, fmCreate);
    SaveStringToStream(SomeStr, stream);
}

// Streams

QString ZOLTLib::LoadFromStreamToString(TStream &Stream) {
    // The reading starts at the beginning whatever the stream's position, because StreamToStringA
    // rewinds it.
    return Windows1252ToString(StreamToStringA(Stream));
}

void ZOLTLib::SaveStringToStream(const QString &SomeStr, TStream &Stream) {
    // The conversion yields a QByteArray and so selects the byte overload of StringToStream.
    // Passing the QString itself would select the other overload and write UTF-16.
    StringToStream(StringToWindows1252(SomeStr), Stream);
}

// Rewinds first and reads the whole stream, leaving the position at its end. The array is not
// cleared beforehand because the read fills its full length.
QByteArray ZOLTLib::StreamToStringA(TStream &SomeStream) {
    SomeStream.SetPosition(0);
    QByteArray result(SomeStream.Size(), Qt::Uninitialized);
    SomeStream.ReadBuffer(result.data(), result.size());
    return result;
}

QString ZOLTLib::StreamToStringW(TStream &SomeStream) {
    const QByteArray bytes = StreamToStringA(SomeStream);
    // Two bytes make one character, low byte first, so 41 00 reads as "A". The integer division
    // drops an odd last byte: 5 bytes give 2 characters.
    QString result(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < result.size(); ++i)
        result[i] = QChar(qFromLittleEndian<char16_t>(bytes.constData() + 2 * i));
    return result;
}

QString ZOLTLib::StreamToString(TStream &SomeStream) {
    return StreamToStringW(SomeStream);
}

// Writes at the current position without rewinding, so successive calls append, whereas the
// StreamToString functions start again from 0.
void ZOLTLib::StringToStream(const QByteArray &SomeStr, TStream &Stream) {
    Stream.WriteBuffer(SomeStr.constData(), SomeStr.size());
}

// Writes the UTF-16 units low byte first, with neither a byte order mark nor a length, which is
// the layout StreamToStringW expects.
void ZOLTLib::StringToStream(const QString &SomeStr, TStream &Stream) {
    QByteArray bytes(SomeStr.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < SomeStr.size(); ++i)
        qToLittleEndian<char16_t>(SomeStr.at(i).unicode(), bytes.data() + 2 * i);
    Stream.WriteBuffer(bytes.constData(), bytes.size());
}

// Both streams are moved by the comparison: equal ones end at their end, different ones just after
// the first block that differs. When the sizes differ, no data is read.
bool ZOLTLib::AreStreamsEqual(TStream &Stream1, TStream &Stream2) {
    if (Stream1.Size() != Stream2.Size())
        return false;
    // One stream read block by block against itself would compare each block with the next.
    if (&Stream1 == &Stream2)
        return true;
    Stream1.SetPosition(0);
    Stream2.SetPosition(0);
    constexpr qint64 BlockSize = 4096;
    char block1[BlockSize], block2[BlockSize];
    for (qint64 left = Stream1.Size(); left > 0;) {
        // The last block may be short: 10000 bytes are compared as 4096, 4096 and 1808.
        const qint64 n = std::min(left, BlockSize);
        Stream1.ReadBuffer(block1, n);
        Stream2.ReadBuffer(block2, n);
        if (std::memcmp(block1, block2, size_t(n)) != 0)
            return false;
        left -= n;
    }
    return true;
}

// These are the three bytes of the UTF-8 mark, each taken as one character, and not the single
// character U+FEFF. That is how the mark looks in text that LoadFromStreamToString decoded as
// Windows-1252.
QString ZOLTLib::UTF8HeaderCharacters() {
    return QStringLiteral("\u00EF\u00BB\u00BF");
}

bool ZOLTLib::HasUTF8Header(const QString &Data) {
    return Data.size() >= 3 && Data.startsWith(UTF8HeaderCharacters());
}

QString ZOLTLib::PrependUTF8Header(const QString &Data) {
    // Text that already has the header is returned unchanged, so repeated calls do not stack
    // headers.
    return HasUTF8Header(Data) ? Data : UTF8HeaderCharacters() + Data;
}

QString ZOLTLib::StripUTF8Header(const QString &Data) {
    // Removes one header; a second one directly behind it would stay.
    return HasUTF8Header(Data) ? Data.mid(3) : Data;
}

bool ZOLTLib::HasUTF8Header(const QByteArray &Data) {
    return Data.startsWith("\xEF\xBB\xBF");
}

QByteArray ZOLTLib::PrependUTF8Header(const QByteArray &Data) {
    return HasUTF8Header(Data) ? Data : QByteArray("\xEF\xBB\xBF") + Data;
}

QByteArray ZOLTLib::StripUTF8Header(const QByteArray &Data) {
    return HasUTF8Header(Data) ? Data.mid(3) : Data;
}

// Command line

QStringList ZOLTLib::CommandLine() {
    // Read from the system rather than the application object, so it works before one exists
    // and in the services alike.
    QFile file(QStringLiteral("/proc/self/cmdline"));
    QStringList result;
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray all = file.readAll();
        // The kernel ends each argument with a zero byte, so "prog\0-x\0" would split into three
        // parts with an empty last one. Chopping exactly one byte still preserves a genuinely
        // empty last argument.
        if (all.endsWith('\0'))
            all.chop(1);
        for (const QByteArray &arg : all.split('\0'))
            result.append(QFile::decodeName(arg));
    }
    return result;
}

QString ZOLTLib::AppParamStr() {
    return AppParamStr(CommandLine());
}

// Element 0 is the program itself and is skipped. A space goes before each argument, so a
// non-empty result starts with one: {"prog", "-a", "b c"} gives ` -a "b c"`.
QString ZOLTLib::AppParamStr(const QStringList &Args) {
    QString result;
    for (qsizetype i = 1; i < Args.size(); ++i) {
        const QString &p = Args[i];
        result += QLatin1Char(' ');
        result += p.contains(QLatin1Char(' ')) ? QLatin1Char('"') + p + QLatin1Char('"') : p;
    }
    return result;
}

int ZOLTLib::ParamPos(const QString &Switch, const QString &Chars, bool IgnoreCase) {
    return ParamPos(Switch, Chars, IgnoreCase, CommandLine());
}

// Returns the index in Args, or -1. With Switch "log", Chars "-/" and IgnoreCase, {"prog", "-LOG",
// "x"} gives 1. An empty Chars accepts any first character.
int ZOLTLib::ParamPos(const QString &Switch, const QString &Chars, bool IgnoreCase,
                      const QStringList &Args) {
    const Qt::CaseSensitivity cs = IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (qsizetype i = 1; i < Args.size(); ++i) {
        const QString &p = Args[i];
        if (p.isEmpty() || (!Chars.isEmpty() && !Chars.contains(p.at(0))))
            continue;
        // The first character is dropped and the whole remainder compared, so "-logfile" does not
        // match "log".
        if (QStringView(p).mid(1).compare(Switch, cs) == 0)
            return int(i);
    }
    return -1;
}

QString ZOLTLib::ParamVal(const QString &Switch, const QString &Chars, bool IgnoreCase) {
    return ParamVal(Switch, Chars, IgnoreCase, CommandLine());
}

QString ZOLTLib::ParamVal(const QString &Switch, const QString &Chars, bool IgnoreCase,
                          const QStringList &Args) {
    // The value is the argument after the switch, taken as it stands even if it looks like a
    // switch itself. A missing switch and one in last place both give a null string.
    const int pos = ParamPos(Switch, Chars, IgnoreCase, Args);
    return pos < 0 || pos + 1 >= Args.size() ? QString() : Args[pos + 1];
}

// Libraries

bool ZOLTLib::LoadDLL(HMODULE &DLLHandle, const QString &DLLName, bool FailIfNotExist,
                      bool Package) {
    // Cleared before anything can fail, so the caller's handle is null after a false result and
    // after an exception alike.
    DLLHandle = nullptr;
    QString reason = QStringLiteral("no library name");
    // An empty name would open the main program.
    if (!DLLName.isEmpty()) {
        const QString path = ResolveLibraryPath(DLLName);
        ::dlerror();
        // RTLD_NOW resolves the library's functions here, so a missing one shows up as a load
        // error and not at some later call. RTLD_GLOBAL offers a package's symbols to libraries
        // loaded after it; RTLD_LOCAL keeps other libraries' symbols to themselves.
        DLLHandle = ::dlopen(QFile::encodeName(path).constData(),
                             RTLD_NOW | (Package ? RTLD_GLOBAL : RTLD_LOCAL));
        if (!DLLHandle) {
            const char *error = ::dlerror();
            reason = error ? QString::fromLocal8Bit(error) : QString();
        }
    }
    if (!DLLHandle) {
        qCWarning(lcZOLTLib).noquote() << "Could not load" << DLLName << ":" << reason;
        // A package that fails to load raises whatever FailIfNotExist says; the flag matters for
        // other libraries, where false leaves just the log entry and a false result.
        if (Package)
            throw Exception(QStringLiteral("Can't load package %1.\n%2").arg(DLLName, reason));
        if (FailIfNotExist) {
            QString message = sZOLTCouldNotLoadDLL();
            // The resource text marks the place of the library name with "%s". Without that mark
            // the text is used unchanged.
            const qsizetype at = message.indexOf(QLatin1String("%s"));
            if (at >= 0)
                message.replace(at, 2, DLLName);
            throw Exception(message);
        }
    }
    return DLLHandle != nullptr;
}

void *ZOLTLib::GetProcAddr(HMODULE hModule, const QString &ProcName, bool FailIfNoExist) {
    // dlsym would search every loaded library for an empty handle.
    void *address = hModule ? ::dlsym(hModule, ProcName.toUtf8().constData()) : nullptr;
    if (!address && FailIfNoExist)
        throw Exception(QStringLiteral("Could not find class procedure: ") + ProcName);
    return address;
}

// The handle is cleared even when dlclose reports an error, so a second call with the same
// variable does nothing.
void ZOLTLib::FreeDLL(HMODULE &DLLHandle) {
    if (!DLLHandle)
        return;
    if (::dlclose(DLLHandle) != 0)
        qCWarning(lcZOLTLib) << "ZOLTLib.FreeDLL:" << ::dlerror();
    DLLHandle = nullptr;
}

// A null handle stands for the main program. An empty result means that the loader had no entry
// for the handle.
QString ZOLTLib::GetModuleFileName(HMODULE Inst) {
    if (!Inst)
        return MainProgramPath();
    struct link_map *map = nullptr;
    if (::dlinfo(Inst, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return QString();
    // The main program's entry has no name.
    if (!map->l_name || !*map->l_name)
        return MainProgramPath();
    return QFileInfo(QFile::decodeName(map->l_name)).absoluteFilePath();
}

// System information

QString ZOLTLib::ComputerName() {
    // The host name without its domain: the short name the network knows this machine by.
    const QString host = QSysInfo::machineHostName();
    // "pc7.lan" gives "pc7"; a name without a dot stays whole.
    return host.section(QLatin1Char('.'), 0, 0);
}

bool ZOLTLib::HasRegistryWriteAccess() {
    // The machine-wide settings folder stands for the machine's part of the registry.
    try {
        const QString userConfig =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        for (const QString &folder :
             QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
            // The list holds the user's own folder as well as the shared ones. Skipping it
            // matters, since it is normally writable and would say nothing about machine-wide
            // access.
            if (folder == userConfig)
                continue;
            QDir dir(folder);
            // Tests by doing: a folder with a fresh GUID as its name, so that it does not clash
            // with an existing one, is made and removed again. The first shared folder decides, as
            // both outcomes return from the loop.
            const QString probe = CreateGUIDAsString(true);
            if (!dir.mkdir(probe))
                return false;
            return dir.rmdir(probe);
        }
    } catch (...) {
    }
    return false;
}

std::int64_t ZOLTLib::DiskFree(QChar DriveLetter) {
    // Drive letters have no counterpart here and give -1, the same value as a failed query. A null
    // character, for example, asks about the file system of the current folder.
    if (DriveLetter >= u'A' && DriveLetter <= u'Z')
        return -1;
    return DiskFree(QDir::currentPath());
}

std::int64_t ZOLTLib::DiskSize(QChar DriveLetter) {
    if (DriveLetter >= u'A' && DriveLetter <= u'Z')
        return -1;
    return DiskSize(QDir::currentPath());
}

std::int64_t ZOLTLib::DiskFree(const QString &Path) {
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(Path).constData(), &info) != 0)
        return -1;
    // What the caller may use, as the Windows call reports it.
    return std::int64_t(info.f_bavail) * std::int64_t(info.f_frsize);
}

std::int64_t ZOLTLib::DiskSize(const QString &Path) {
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(Path).constData(), &info) != 0)
        return -1;
    // f_blocks counts units of f_frsize, not f_bsize. Both factors are widened before the
    // multiplication so that it cannot overflow 32 bits.
    return std::int64_t(info.f_blocks) * std::int64_t(info.f_frsize);
}

TZOLTLibMemoryStatusResult ZOLTLib::MemoryStatus() {
    TZOLTLibMemoryStatusResult result;
    // The kernel's estimate of available memory when it gives one, else the older free count.
    QFile file(QStringLiteral("/proc/meminfo"));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray meminfo = file.readAll();
        const qint64 total = MemInfoKB(meminfo, "MemTotal:");
        const qint64 available = MemInfoKB(meminfo, "MemAvailable:");
        // Both numbers are needed; if one is missing, the pair is taken from sysinfo, so Free and
        // Total come from the same source.
        if (total >= 0 && available >= 0) {
            // The file counts in kB, hence the factor: 2048000 kB become 2000 MB.
            result.Free = RoundToMB(available * 1024);
            result.Total = RoundToMB(total * 1024);
            return result;
        }
    }
    struct sysinfo info {};
    if (::sysinfo(&info) == 0) {
        // sysinfo counts in units of mem_unit bytes, which need not be 1.
        result.Free = RoundToMB(qint64(info.freeram) * info.mem_unit);
        result.Total = RoundToMB(qint64(info.totalram) * info.mem_unit);
    }
    return result;
}

// CLOCK_BOOTTIME includes time spent suspended, unlike CLOCK_MONOTONIC. The result is a span in
// days, not a date: 129600 s give 1.5. Fractions of a second are dropped.
TDateTime ZOLTLib::SystemUpTime() {
    struct timespec now {};
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        throw Exception(QStringLiteral("ZOLTLib.SystemUpTime: QueryPerformance calls failed."));
    return TDateTime(double(now.tv_sec) / SecsPerDay);
}

bool ZOLTLib::IsWow64() {
    // A 32-bit build on a 64-bit kernel.
    if (sizeof(void *) != 4)
        return false;
    struct utsname name {};
    // Matches machine names such as "x86_64" and "aarch64".
    return ::uname(&name) == 0 && std::strstr(name.machine, "64") != nullptr;
}

void ZOLTLib::RaiseLastOSError(const QString &ExtraErrMsg) {
    // Read before anything else, because the string building and library calls below may change
    // errno.
    const int code = errno;
    char buffer[256] = {};
    // The GNU strerror_r answers with its own pointer, which need not be the buffer.
    const char *text = ::strerror_r(code, buffer, sizeof buffer);
    const QString message = ExtraErrMsg + kLineBreak + QStringLiteral("GetLastError returned: ") +
                            QString::number(code) + kLineBreak +
                            QStringLiteral("FormatMessage returned: ") +
                            QString::fromLocal8Bit(text).left(255);
    throw EOSError(message, code);
}

// The sizes are set by the hook alone; when none is installed, the exception leaves both arguments
// as they were.
void ZOLTLib::GetScreenClientSize(int &XSize, int &YSize) {
    if (!Hooks().ScreenClientSize)
        RaiseNotSupported("GetScreenClientSize");
    Hooks().ScreenClientSize(XSize, YSize);
}

QRect ZOLTLib::ClientToScreenRect(const QRect &SrcRect, QWidget *SrcComp) {
    if (!Hooks().ClientToScreenRect)
        RaiseNotSupported("ClientToScreenRect");
    return Hooks().ClientToScreenRect(SrcRect, SrcComp);
}
