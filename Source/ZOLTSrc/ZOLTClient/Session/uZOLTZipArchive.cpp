/*
 * Reads, writes and extracts zip archives through libzip, and packs or unpacks a single entry in
 * memory. An archive object holds one libzip handle; opening again drops that handle with any
 * unsaved changes. Adding only queues a source: its bytes are read and compressed in Close, so
 * added files and streams must stay available until then. Extraction by mask checks the matching
 * entries first and writes them afterwards. What the progress event raises during a save is stored
 * and raised again by Close, because it must not cross libzip; extraction calls the event
 * directly.
 */
#include "uZOLTZipArchive.h"

#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>

#include <zip.h>

#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <utility>
#include <vector>

KV_DEFINE_EXCEPTION(EZOLTZipError)

namespace {

// Entries are decompressed through a buffer of this size, so extracting to a stream or file needs
// no memory for the whole entry.
constexpr qint64 ZipChunkSize = 256 * 1024;

// libzip compresses a TStream through this read source, without a copy of its bytes.
struct TZipStreamSource {
    // Borrowed: the stream must outlive the save, and freeing the source does not free it.
    TStream *Stream = nullptr;
    // Taken once when the stream is added; reads and seeks are bounded by it.
    qint64 Size = 0;
    qint64 Pos = 0;
    zip_error_t Error;
};

// Answers libzip's source commands from the state made by AddStream. Failures are recorded in
// Error, which libzip fetches with ZIP_SOURCE_ERROR, and reported as -1.
zip_int64_t ZipStreamSourceCallback(void *State, void *Data, zip_uint64_t Len,
                                    zip_source_cmd_t Cmd) {
    auto *src = static_cast<TZipStreamSource *>(State);
    switch (Cmd) {
    case ZIP_SOURCE_OPEN:
        // Each opening starts again at the beginning, so libzip can read the source more than
        // once.
        src->Pos = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // Never reads past the size taken at the start: with Size 1000, Pos 900 and Len 256 it
        // asks for 100 bytes. At the end it returns 0, which libzip takes as end of data.
        const qint64 want = qint64(qMin<zip_uint64_t>(Len, zip_uint64_t(src->Size - src->Pos)));
        if (want <= 0)
            return 0;
        // No exception may unwind through libzip.
        try {
            // The position is set before each read, so it does not matter where other code left
            // the stream in between.
            if (src->Stream->Seek(src->Pos, TSeekOrigin::soBeginning) != src->Pos) {
                zip_error_set(&src->Error, ZIP_ER_SEEK, 0);
                return -1;
            }
            const qint64 n = src->Stream->Read(Data, want);
            if (n < 0) {
                zip_error_set(&src->Error, ZIP_ER_READ, 0);
                return -1;
            }
            // Advances by what was really read, so a short read continues from the right place.
            src->Pos += n;
            return n;
        } catch (...) {
            zip_error_set(&src->Error, ZIP_ER_READ, 0);
            return -1;
        }
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        zip_stat_t *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, Data, Len, &src->Error);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->size = zip_uint64_t(src->Size);
        st->mtime = std::time(nullptr);
        // Only the fields flagged here count for libzip; the rest of the structure is ignored.
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&src->Error, Data, Len);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&src->Error);
        // libzip sends this command last, when the source's final reference goes, so the state
        // must not be touched afterwards.
        delete src;
        return 0;
    case ZIP_SOURCE_SEEK: {
        // Resolves the start, current or end origin against Pos and Size and rejects a target
        // outside the data. Only Pos moves here; the stream itself is moved by the next read.
        const zip_int64_t pos = zip_source_seek_compute_offset(
            zip_uint64_t(src->Pos), zip_uint64_t(src->Size), Data, Len, &src->Error);
        if (pos < 0)
            return -1;
        src->Pos = pos;
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return src->Pos;
    case ZIP_SOURCE_SUPPORTS:
        // Must agree with the cases above: libzip decides from this set whether the source is
        // seekable. The -1 ends the argument list.
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
            ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&src->Error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Turns the plain error number that zip_open returns into text, since there is no archive handle
// to ask when opening fails.
QString ZipErrorText(int Code) {
    zip_error_t error;
    zip_error_init_with_code(&error, Code);
    // The text belongs to the error object, so it is copied before the object is released.
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Closes an entry on every way out, including when a write or the progress event raises.
struct TZipFileCloser {
    void operator()(zip_file_t *File) const { zip_fclose(File); }
};
using TZipFilePtr = std::unique_ptr<zip_file_t, TZipFileCloser>;

// Stored names may use either separator: archives made on Windows use "\".
QString ZipSlashed(QString Name) {
    Name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return Name;
}

// Compares without regard to case. A mask without a folder is tested against the last part of the
// name only: "*.dll" matches "bin\x.dll" through "x.dll". A mask with a folder is tested against
// the whole stored path.
bool ZipMatchesMask(const QString &Name, const QString &Mask) {
    // Handled apart because "*.*" as a pattern would miss names without a dot.
    if (Mask == QLatin1String("*.*") || Mask == QLatin1String("*"))
        return true;
    QString name = ZipSlashed(Name);
    const QString mask = ZipSlashed(Mask);
    if (!mask.contains(QLatin1Char('/'))) {
        // A folder entry ends in "/", which would leave an empty last part; "docs/" is compared as
        // "docs".
        if (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    }
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

} // namespace

// What the checking pass of ExtractFiles settles about an entry and WriteEntry then relies on.
// UnixMode stays 0 unless the entry was stored with Unix attributes, and then neither file type
// nor execute bits apply.
struct TZOLTZipArchive::TEntry {
    zip_uint64_t Index = 0;
    QString Name;
    QString Target;
    bool IsDir = false;
    qint64 Size = 0;
    quint32 UnixMode = 0;
};

// Trampolines for libzip's callbacks while an archive is saved.
struct TZOLTZipArchiveCallbacks {
    static void Progress(zip_t *, double Fraction, void *State) {
        auto *self = static_cast<TZOLTZipArchive *>(State);
        // Once the event has aborted or raised, it is not called again during this save.
        if (!self->OnProgress || self->FAborted || self->FPending)
            return;
        try {
            bool abort = false;
            // libzip reports a fraction from 0 to 1, so 0.426 becomes 43 percent.
            self->OnProgress(qBound(0, qRound(Fraction * 100.0), 100), abort);
            self->FAborted = abort;
        } catch (...) {
            // Kept for Close to raise again; Cancel sees it meanwhile and stops the save.
            self->FPending = std::current_exception();
        }
    }
    static int Cancel(zip_t *, void *State) {
        const auto *self = static_cast<TZOLTZipArchive *>(State);
        // A nonzero answer makes zip_close fail, which brings Close to its error branch.
        return self->FAborted || self->FPending ? 1 : 0;
    }
};

TZOLTZipArchive::TZOLTZipArchive() = default;

TZOLTZipArchive::~TZOLTZipArchive() {
    Discard();
}

void TZOLTZipArchive::OpenRead(const QString &FileName) {
    // Drops the previous archive first, so a failed open leaves the object closed, not on the old
    // file.
    Discard();
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(FileName).constData(), ZIP_RDONLY, &error);
    if (!za)
        throw EZOLTZipError(
            QStringLiteral("Cannot open archive \"%1\": %2").arg(FileName, ZipErrorText(error)));
    FZip = za;
    FFileName = FileName;
    FWriting = false;
}

void TZOLTZipArchive::OpenWrite(const QString &FileName) {
    // Unsaved additions to a previously opened archive are lost here; only Close saves them.
    Discard();
    // A new temporary file is created empty, which libzip would take for a damaged archive.
    int flags = ZIP_CREATE;
    const QFileInfo info(FileName);
    if (info.isFile() && info.size() == 0)
        flags |= ZIP_TRUNCATE;
    int error = 0;
    // An existing archive with content is opened for adding and keeps its entries.
    zip_t *za = zip_open(QFile::encodeName(FileName).constData(), flags, &error);
    if (!za)
        throw EZOLTZipError(
            QStringLiteral("Cannot open archive \"%1\": %2").arg(FileName, ZipErrorText(error)));
    FZip = za;
    FFileName = FileName;
    FWriting = true;
    // The precision of 0.01 limits calls to steps of about one percent. The state is this object,
    // which libzip must not free, hence the null release function.
    zip_register_progress_callback_with_state(FZip, 0.01, &TZOLTZipArchiveCallbacks::Progress,
                                              nullptr, this);
    zip_register_cancel_callback_with_state(FZip, &TZOLTZipArchiveCallbacks::Cancel, nullptr, this);
}

// Saves an archive opened for writing, or just releases one opened for reading. The handle is gone
// afterwards in either case, also when this raises.
void TZOLTZipArchive::Close() {
    if (!FZip)
        return;
    if (!FWriting) {
        Discard();
        return;
    }
    // Results of an earlier save must not cancel this one, so both are reset before libzip can
    // call back.
    FAborted = false;
    FPending = nullptr;
    // The queued sources are read and compressed here. Success frees the handle; failure leaves it
    // valid.
    if (zip_close(FZip) == 0) {
        FZip = nullptr;
        // The last progress comes after libzip's last look at the cancel flag: the archive is
        // saved, but what the event raised still reaches the caller.
        if (FPending)
            std::rethrow_exception(std::exchange(FPending, nullptr));
        return;
    }
    // The reason is stored in the handle, so it is copied before Discard frees it.
    const QString reason = QString::fromUtf8(zip_strerror(FZip));
    Discard();
    // The event's own exception comes first, then its abort, and only then libzip's error, which
    // would merely report the cancellation in the first two cases.
    if (FPending)
        std::rethrow_exception(std::exchange(FPending, nullptr));
    if (std::exchange(FAborted, false))
        throw EAbort();
    throw EZOLTZipError(QStringLiteral("Cannot save archive \"%1\": %2").arg(FFileName, reason));
}

// Releases the handle without saving and does nothing when closed. Pointer reset and null check
// together let the destructor and both open methods call it freely.
void TZOLTZipArchive::Discard() {
    if (FZip)
        zip_discard(FZip);
    FZip = nullptr;
}

// What has to end where "archive" follows, as in: Cannot add "a.txt" to. The handle must still be
// open, because the reason is read from it.
void TZOLTZipArchive::RaiseZipError(const QString &What) const {
    throw EZOLTZipError(QStringLiteral("%1 archive \"%2\": %3")
                            .arg(What, FFileName, QString::fromUtf8(zip_strerror(FZip))));
}

// An archive open for writing also passes the plain check, so it can be listed and searched. One
// opened by OpenRead fails only when Writing is asked for.
void TZOLTZipArchive::RequireOpen(bool Writing) const {
    if (!FZip || (Writing && !FWriting))
        throw EInvalidOpException(Writing ? QStringLiteral("TZOLTZipArchive: not open for writing")
                                          : QStringLiteral("TZOLTZipArchive: not open"));
}

int TZOLTZipArchive::Count() const {
    RequireOpen(false);
    return int(qMax<zip_int64_t>(0, zip_get_num_entries(FZip, 0)));
}

QString TZOLTZipArchive::ItemName(int Index) const {
    RequireOpen(false);
    // With this flag libzip converts names not marked as UTF-8, so the result can be decoded as
    // UTF-8 in both cases. An index outside the archive, negative ones included, gives null and
    // raises below.
    const char *name = zip_get_name(FZip, zip_uint64_t(Index), ZIP_FL_ENC_GUESS);
    if (!name)
        RaiseZipError(QStringLiteral("Cannot read entry %1 of").arg(Index));
    return QString::fromUtf8(name);
}

void TZOLTZipArchive::ListFiles(TStrings &Files) const {
    // Cleared before the open check in Count, so the list is empty when that raises.
    Files.Clear();
    const int count = Count();
    for (int i = 0; i < count; ++i)
        Files.Add(ItemName(i));
}

void TZOLTZipArchive::AddFile(const QString &Path, const QString &EntryName) {
    RequireOpen(true);
    // libzip reads the file only while saving, and its error would not name it.
    if (!QFileInfo(Path).isFile())
        throw Exception(QStringLiteral("File does not exist: ") + Path);
    // Start and length 0 take the whole file.
    zip_source_t *src = zip_source_file(FZip, QFile::encodeName(Path).constData(), 0, 0);
    if (!src)
        RaiseZipError(QStringLiteral("Cannot add \"%1\" to").arg(Path));
    // An entry that already has this name is replaced, not duplicated. Only success hands the
    // source to the archive, so the failure branch has to free it.
    if (zip_file_add(FZip, EntryName.toUtf8().constData(), src,
                     ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(src);
        RaiseZipError(QStringLiteral("Cannot add \"%1\" to").arg(Path));
    }
}

// Stream is neither copied nor owned. It must stay alive and unchanged until Close or until the
// archive is discarded.
void TZOLTZipArchive::AddStream(TStream &Stream, const QString &EntryName) {
    RequireOpen(true);
    auto *state = new TZipStreamSource;
    state->Stream = &Stream;
    state->Size = Stream.Size();
    zip_error_init(&state->Error);
    zip_source_t *src = zip_source_function(FZip, &ZipStreamSourceCallback, state);
    if (!src) {
        // No source exists to send ZIP_SOURCE_FREE, so the state is released by hand.
        zip_error_fini(&state->Error);
        delete state;
        RaiseZipError(QStringLiteral("Cannot add \"%1\" to").arg(EntryName));
    }
    // From here the source owns the state.
    if (zip_file_add(FZip, EntryName.toUtf8().constData(), src,
                     ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        // Freeing the source also deletes the state through the callback; deleting it here as well
        // would free it twice.
        zip_source_free(src);
        RaiseZipError(QStringLiteral("Cannot add \"%1\" to").arg(EntryName));
    }
}

int TZOLTZipArchive::IndexOf(const QString &Name) const {
    RequireOpen(false);
    const QByteArray name = Name.toUtf8();
    // The full path is tried first, so "readme.txt" prefers an entry at the top. Only then does
    // "docs/README.txt" match, with its folder ignored. Case does not matter in either search.
    zip_int64_t index = zip_name_locate(FZip, name.constData(), ZIP_FL_NOCASE);
    if (index < 0)
        index = zip_name_locate(FZip, name.constData(), ZIP_FL_NOCASE | ZIP_FL_NODIR);
    return index < 0 ? -1 : int(index);
}

// Calls the event only when the whole percentage changes: with Total 1000, Done 255 reports 25 and
// Done 259 reports nothing. An unknown or zero Total counts as 100. Raises EAbort when the event
// asks to stop, so callers need no check of their own.
void TZOLTZipArchive::ReportProgress(qint64 Done, qint64 Total, int &Last) {
    if (!OnProgress)
        return;
    const int progress = Total > 0 ? int(Done * 100 / Total) : 100;
    if (progress == Last)
        return;
    Last = progress;
    bool abort = false;
    OnProgress(progress, abort);
    if (abort)
        throw EAbort();
}

// Appends the entry's bytes at the stream's current position. After an error or an abort, the part
// already written stays in the stream.
void TZOLTZipArchive::ExtractToStream(int Index, TStream &Stream) {
    RequireOpen(false);
    const QString name = ItemName(Index);
    zip_stat_t st;
    zip_stat_init(&st);
    zip_stat_index(FZip, zip_uint64_t(Index), 0, &st);
    // A size that libzip cannot tell only affects the progress; the copy runs until the data ends.
    const qint64 total = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
    TZipFilePtr file(zip_fopen_index(FZip, zip_uint64_t(Index), 0));
    if (!file)
        RaiseZipError(QStringLiteral("Cannot read \"%1\" from").arg(name));
    QByteArray buffer(ZipChunkSize, Qt::Uninitialized);
    qint64 done = 0;
    // No percentage equals -1, so the first report goes through even at 0.
    int last = -1;
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0)
            throw EZOLTZipError(
                QStringLiteral("Cannot read \"%1\" from archive \"%2\": %3")
                    .arg(name, FFileName, QString::fromUtf8(zip_file_strerror(file.get()))));
        if (n == 0)
            break;
        Stream.WriteBuffer(buffer.constData(), n);
        done += n;
        ReportProgress(done, total, last);
    }
}

// Works in two passes: the first checks each matching entry and fixes its target, the second
// writes. A refused entry therefore raises before any folder or file is made. An abort or error in
// the second pass leaves the entries already written in place.
void TZOLTZipArchive::ExtractFiles(const QString &Mask, const QString &BaseDir, bool RestorePaths) {
    RequireOpen(false);
    // Absolute and normalised, so the targets do not depend on the current folder at the time of
    // writing.
    const QString base = QDir::cleanPath(QDir(BaseDir).absolutePath());
    std::vector<TEntry> entries;
    qint64 total = 0;
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        TEntry entry;
        entry.Index = zip_uint64_t(i);
        entry.Name = ItemName(i);
        if (!ZipMatchesMask(entry.Name, Mask))
            continue;
        // Always raises, so the code after a call runs only for an accepted entry.
        const auto refuse = [&](const QString &Why) {
            throw EZOLTZipError(QStringLiteral("Cannot extract \"%1\" from archive \"%2\": %3")
                                    .arg(entry.Name, FFileName, Why));
        };

        const QString stored = ZipSlashed(entry.Name);
        // Catches "/etc/x" as well as a drive path such as "C:\x", which reads "C:/x" by now.
        if (stored.startsWith(QLatin1Char('/')) ||
            (stored.size() >= 2 && stored.at(1) == QLatin1Char(':') && stored.at(0).isLetter()))
            refuse(QStringLiteral("its path is absolute"));
        QStringList parts;
        // Empty and "." parts are dropped, so "a//./b.txt" becomes "a/b.txt". A ".." is refused
        // even where the path would end up inside the folder again.
        for (const QString &part : stored.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (part == QLatin1String(".."))
                refuse(QStringLiteral("its path leaves the folder \"%1\"").arg(base));
            if (part != QLatin1String("."))
                parts << part;
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // The upper 16 bits hold the Unix mode only when the entry was made on Unix. Attributes
        // 0x81ED0000 give 0x81ED, octal 100755: a regular file with mode 755.
        if (zip_file_get_external_attributes(FZip, entry.Index, 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX)
            entry.UnixMode = attributes >> 16;
        if ((entry.UnixMode & S_IFMT) == S_IFLNK)
            refuse(QStringLiteral("it is a symbolic link"));
        entry.IsDir = stored.endsWith(QLatin1Char('/')) || (entry.UnixMode & S_IFMT) == S_IFDIR;
        // Names such as "./" leave nothing after the split. As a folder that is the base itself
        // and needs no work; a file cannot be written without a name.
        if (parts.isEmpty()) {
            if (entry.IsDir)
                continue;
            refuse(QStringLiteral("it has no file name"));
        }
        if (!RestorePaths) {
            if (entry.IsDir)
                continue;
            // Without paths, "bin/tools/x.exe" goes to "x.exe" directly in the base folder.
            parts = QStringList{parts.constLast()};
        }
        // Nothing already in the folder may send the entry elsewhere.
        QString path = base;
        for (const QString &part : std::as_const(parts)) {
            path += QLatin1Char('/') + part;
            const QFileInfo info(path);
            // Asked before exists(), which follows links and would call a dangling link missing.
            if (info.isSymLink())
                refuse(QStringLiteral("\"%1\" is a symbolic link").arg(path));
            // Below a part that does not exist there is nothing more to check.
            if (!info.exists())
                break;
        }
        entry.Target = base + QLatin1Char('/') + parts.join(QLatin1Char('/'));

        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(FZip, entry.Index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            entry.Size = qint64(st.size);
        // Summed over the accepted entries so that one percentage runs through the whole
        // extraction: with files of 300 and 700 bytes, the first ends at 30.
        total += entry.Size;
        entries.push_back(std::move(entry));
    }

    if (!QDir().mkpath(base))
        throw EZOLTZipError(QStringLiteral("Cannot create folder \"%1\"").arg(base));
    qint64 done = 0;
    int last = -1;
    for (const TEntry &entry : entries)
        WriteEntry(entry, done, total, last);
}

// Done and Last belong to the caller and carry on from entry to entry. The target's path has been
// checked by ExtractFiles and is used here as it is.
void TZOLTZipArchive::WriteEntry(const TEntry &Entry, qint64 &Done, qint64 Total, int &Last) {
    // Parent folders are made for files too, since an archive need not contain entries for them.
    const QString folder = Entry.IsDir ? Entry.Target : QFileInfo(Entry.Target).absolutePath();
    if (!QDir().mkpath(folder))
        throw EZOLTZipError(QStringLiteral("Cannot create folder \"%1\"").arg(folder));
    if (Entry.IsDir)
        return;

    TZipFilePtr file(zip_fopen_index(FZip, Entry.Index, 0));
    if (!file)
        RaiseZipError(QStringLiteral("Cannot read \"%1\" from").arg(Entry.Name));
    // A failed or cancelled entry leaves a file already there as it was.
    QSaveFile out(Entry.Target);
    if (!out.open(QIODevice::WriteOnly))
        throw EZOLTZipError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(Entry.Target, out.errorString()));
    QByteArray buffer(ZipChunkSize, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0)
            throw EZOLTZipError(
                QStringLiteral("Cannot read \"%1\" from archive \"%2\": %3")
                    .arg(Entry.Name, FFileName, QString::fromUtf8(zip_file_strerror(file.get()))));
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            throw EZOLTZipError(QStringLiteral("Cannot write file \"%1\". %2")
                                    .arg(Entry.Target, out.errorString()));
        Done += n;
        // May raise EAbort. The save file then goes out of scope without a commit and drops its
        // temporary data.
        ReportProgress(Done, Total, Last);
    }
    // Only this puts the new content in place of the target, so it has to come before the
    // permissions are set.
    if (!out.commit())
        throw EZOLTZipError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(Entry.Target, out.errorString()));
    // Programs in an update must stay runnable.
    QFile::Permissions exec;
    // Execute bits are only added to the permissions the file has now: mode 755 adds all three
    // groups, and mode 644 changes nothing. Other stored bits are not applied.
    if (Entry.UnixMode & S_IXUSR)
        exec |= QFile::ExeOwner | QFile::ExeUser;
    if (Entry.UnixMode & S_IXGRP)
        exec |= QFile::ExeGroup;
    if (Entry.UnixMode & S_IXOTH)
        exec |= QFile::ExeOther;
    if (exec)
        QFile::setPermissions(Entry.Target, QFile::permissions(Entry.Target) | exec);
}

namespace {

// Drops one reference; libzip destroys the source when the last one goes.
struct TZipSourceFree {
    void operator()(zip_source_t *Source) const { zip_source_free(Source); }
};
using TZipSourcePtr = std::unique_ptr<zip_source_t, TZipSourceFree>;

[[noreturn]] void RaiseBufferError(const QString &What, const zip_error_t *Error) {
    // libzip builds the text inside the error object and so takes it non-const, hence the cast.
    throw EZOLTZipError(QStringLiteral("%1: %2").arg(
        What, QString::fromUtf8(zip_error_strerror(const_cast<zip_error_t *>(Error)))));
}

} // namespace

// Builds an archive with one entry in a growing memory source, then reads that source back as the
// result.
QByteArray ZOLTZipToBuffer(const QByteArray &Data, const QString &EntryName) {
    zip_error_t error;
    zip_error_init(&error);
    TZipSourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        RaiseBufferError(QStringLiteral("Cannot make an archive"), &error);
    // The archive frees its source when closed; the bytes are read from it afterwards.
    zip_source_keep(buffer.get());
    zip_t *za = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!za) {
        // A failed open does not take over the extra reference, so it is returned here.
        zip_source_free(buffer.get());
        RaiseBufferError(QStringLiteral("Cannot make an archive"), &error);
    }
    // The final 0 means libzip neither frees nor copies the bytes, so Data must stay valid until
    // zip_close has compressed them.
    zip_source_t *entry = zip_source_buffer(za, Data.constData(), zip_uint64_t(Data.size()), 0);
    if (!entry || zip_file_add(za, EntryName.toUtf8().constData(), entry,
                               ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        if (entry)
            zip_source_free(entry);
        // Copied before zip_discard, which frees the handle holding the text.
        const QString text = QString::fromUtf8(zip_strerror(za));
        zip_discard(za);
        throw EZOLTZipError(QStringLiteral("Cannot add %1: %2").arg(EntryName, text));
    }
    if (zip_close(za) != 0) {
        const QString text = QString::fromUtf8(zip_strerror(za));
        zip_discard(za);
        throw EZOLTZipError(QStringLiteral("Cannot write the archive: %1").arg(text));
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // The source has its final content and size only after zip_close has succeeded.
    if (zip_source_stat(buffer.get(), &st) < 0 || zip_source_open(buffer.get()) < 0)
        RaiseBufferError(QStringLiteral("Cannot read the archive"), zip_source_error(buffer.get()));
    QByteArray out(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(buffer.get(), out.data(), st.size);
    zip_source_close(buffer.get());
    // A short or failed read is refused, so no partly filled buffer is returned.
    if (read != zip_int64_t(st.size))
        throw EZOLTZipError(QStringLiteral("Cannot read the archive"));
    return out;
}

// Returns the content of entry 0 and ignores later ones. HasEntry tells an archive without entries
// from an empty first entry, as both return an empty array; it stays false when this raises.
QByteArray ZOLTUnzipFirstFromBuffer(const QByteArray &Archive, qint64 MaxSize, bool *HasEntry) {
    if (HasEntry)
        *HasEntry = false;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer =
        zip_source_buffer_create(Archive.constData(), zip_uint64_t(Archive.size()), 0, &error);
    if (!buffer)
        RaiseBufferError(QStringLiteral("Cannot read the archive"), &error);
    // The consistency check makes libzip refuse an archive whose headers disagree with each other
    // at opening.
    zip_t *za = zip_open_from_source(buffer, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!za) {
        // The archive takes the source over only when it opens, so until then it is freed by hand.
        zip_source_free(buffer);
        RaiseBufferError(QStringLiteral("Cannot read the archive"), &error);
    }
    // Closes the archive and, with it, its source.
    const auto discard = qScopeGuard([za] { zip_discard(za); });
    if (zip_get_num_entries(za, 0) <= 0)
        return QByteArray();
    // Declared after the guard, so it is destroyed first and the entry is closed before its
    // archive.
    TZipFilePtr file(zip_fopen_index(za, 0, 0));
    if (!file)
        throw EZOLTZipError(
            QStringLiteral("Cannot read the archive: %1").arg(QString::fromUtf8(zip_strerror(za))));
    QByteArray out;
    QByteArray chunk(qsizetype(ZipChunkSize), Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), chunk.data(), zip_uint64_t(chunk.size()));
        if (n < 0)
            throw EZOLTZipError(QStringLiteral("Cannot read the archive: %1")
                                    .arg(QString::fromUtf8(zip_file_strerror(file.get()))));
        if (n == 0)
            break;
        // Counts the bytes really unpacked, not the size the archive states, and checks before
        // appending. With MaxSize 300000, a first chunk of 262144 fits and a further 40000 raises;
        // exactly MaxSize bytes are accepted.
        if (out.size() + n > MaxSize)
            throw EZOLTZipError(
                QStringLiteral("The archive's content is larger than %1 bytes").arg(MaxSize));
        out.append(chunk.constData(), qsizetype(n));
    }
    if (HasEntry)
        *HasEntry = true;
    return out;
}
