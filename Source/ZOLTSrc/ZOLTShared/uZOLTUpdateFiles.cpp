/*
 * Checks folders and relative names, and copies, lists and removes entries through POSIX calls,
 * mostly using lstat so that a link is seen as a link and not as its target.
 * CheckPrivateTempFolder answers with an error text, empty when the folder passes, while the copy
 * raises EFOpenError for trouble with the source and EFCreateError for trouble with the target.
 * InsideFolder judges a relative name and PathInFolder builds the path from it, both turning
 * backslashes into slashes first. The functions share no state.
 */
#include "uZOLTUpdateFiles.h"

#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrorText(int Error) {
    return QString::fromLocal8Bit(std::strerror(Error));
}

QString WithSlash(const QString &Folder) {
    return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

// Resolves links and dot parts; the result is empty when the path does not exist, which callers
// use as their existence test.
QString Canonical(const QString &Path) {
    const QString canonical = QFileInfo(Path).canonicalFilePath();
    return canonical.isEmpty() ? QString() : canonical;
}

// The added slash keeps "/tmp/ab" from counting as below "/tmp/a". Both paths must already be in
// the same cleaned form, as only text is compared.
bool IsBelowOrSame(const QString &Path, const QString &Folder) {
    return Path == Folder || Path.startsWith(WithSlash(Folder));
}

// Owns a file descriptor and closes it on every way out, exceptions included; -1 means none.
// Release hands it over, after which the destructor leaves it alone.
class TFd {
public:
    explicit TFd(int Fd = -1)
        : FFd(Fd) {}
    ~TFd() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFd(const TFd &) = delete;
    TFd &operator=(const TFd &) = delete;
    int Get() const { return FFd; }
    int Release() {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }

private:
    int FFd;
};

} // namespace

QString ZOLTUpdateFiles::CheckPrivateTempFolder(const QString &Folder, const QString &TempRoot) {
    const QString root = Canonical(TempRoot);
    if (root.isEmpty())
        return QStringLiteral("the temporary folder %1 does not exist").arg(TempRoot);
    // Cleaning takes out ".." parts before the text comparison below, so "/tmp/a/../../etc" is
    // compared as "/etc".
    const QString path = QDir::cleanPath(QDir(Folder).absolutePath());
    // The temporary root itself may be reached through a link (/tmp on some systems), the
    // part below it may not.
    QString below;
    const QString rootAsGiven = QDir::cleanPath(QDir(TempRoot).absolutePath());
    if (IsBelowOrSame(path, rootAsGiven))
        below = path.mid(rootAsGiven.size());
    else if (IsBelowOrSame(path, root))
        below = path.mid(root.size());
    else
        return QStringLiteral("%1 is not inside the temporary folder").arg(Folder);
    const QStringList parts = below.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("%1 is the temporary folder itself").arg(Folder);

    // The walk starts from the resolved root. With "/tmp" a link to "/private/tmp", the folder
    // "/tmp/upd/a" is checked as "/private/tmp/upd" and then "/private/tmp/upd/a".
    QString current = root;
    for (int i = 0; i < parts.size(); ++i) {
        current += QLatin1Char('/') + parts.at(i);
        struct stat info {};
        if (::lstat(QFile::encodeName(current).constData(), &info) != 0)
            return QStringLiteral("%1: %2").arg(current, ErrorText(errno));
        if (S_ISLNK(info.st_mode))
            return QStringLiteral("%1 is a symbolic link").arg(current);
        if (!S_ISDIR(info.st_mode))
            return QStringLiteral("%1 is not a folder").arg(current);
        // Owner and mode are checked on the topmost folder only: without rights for group and
        // others there, other ordinary users cannot get to what lies below. Mode 0700 passes; 0755
        // leaves 055 under the mask and is refused.
        if (i == 0) {
            if (info.st_uid != ::geteuid())
                return QStringLiteral("%1 belongs to another user").arg(current);
            if ((info.st_mode & 077) != 0)
                return QStringLiteral("%1 is open to other users").arg(current);
        }
    }
    return QString();
}

// Subfolders go into neither list. Links, sockets, pipes and devices go into Others, and an entry
// that can no longer be examined is skipped.
void ZOLTUpdateFiles::ListFolder(const QString &Folder, QStringList &RegularFiles,
                                 QStringList &Others) {
    RegularFiles.clear();
    Others.clear();
    const QDir dir(Folder);
    // Without the System flag, Qt would leave out broken links and special files, and Others would
    // miss them.
    const QStringList names = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        struct stat info {};
        if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &info) != 0)
            continue;
        if (S_ISREG(info.st_mode))
            RegularFiles.append(name);
        else if (!S_ISDIR(info.st_mode))
            Others.append(name);
    }
}

// Writes a temporary file beside the target and renames it into place, so the target name holds
// either its former content or the complete copy.
void ZOLTUpdateFiles::CopyRegularFile(const QString &From, const QString &To) {
    TFd source(::open(QFile::encodeName(From).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (source.Get() < 0)
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(From, ErrorText(errno)));
    struct stat info {};
    // Asks about the opened descriptor, not the path, so the file examined is the one that is
    // read.
    if (::fstat(source.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". It is not a regular file.").arg(From));

    const QFileInfo target(To);
    // The temporary file must share the target's folder, since rename does not work across file
    // systems. For "/app/x.bin" it is "/app/.x.bin." with six characters that mkostemp fills in,
    // changing the pattern in place.
    QByteArray pattern = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") +
                                           target.fileName() + QStringLiteral(".XXXXXX"));
    TFd temp(::mkostemp(pattern.data(), O_CLOEXEC));
    if (temp.Get() < 0)
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(To, ErrorText(errno)));
    // Takes the error number as an argument because unlink may overwrite errno. It always raises,
    // so the code after a call to it is not reached.
    const auto fail = [&](int Error) {
        ::unlink(pattern.constData());
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(To, ErrorText(Error)));
    };

    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(source.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::unlink(pattern.constData());
            throw EFOpenError(
                QStringLiteral("Cannot read file \"%1\". %2").arg(From, ErrorText(error)));
        }
        if (got == 0)
            break;
        const char *data = buffer;
        ssize_t left = got;
        // A write may take only part of the data, so the rest is offered again until the block is
        // out.
        while (left > 0) {
            const ssize_t written = ::write(temp.Get(), data, size_t(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                fail(written < 0 ? errno : ENOSPC);
            data += written;
            left -= written;
        }
    }
    // Leaves the access time alone and carries over the modification time. It is set after the
    // last write, which would otherwise change it again.
    const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    // The mask keeps the plain permission bits only, so 04755 becomes 0755. The fsync comes before
    // the rename so that the data is on disk before the name points to it.
    if (::fchmod(temp.Get(), info.st_mode & 0777) != 0 || ::futimens(temp.Get(), times) != 0 ||
        ::fsync(temp.Get()) != 0)
        fail(errno);
    // Closed by hand because close can still report a write error; Release stops the destructor
    // from closing the same number twice.
    if (::close(temp.Release()) != 0)
        fail(errno);
    if (::rename(pattern.constData(), QFile::encodeName(To).constData()) != 0)
        fail(errno);
}

// Joins text only and does not look at the disk: "/app" and "sub\x.bin" give "/app/sub/x.bin".
QString ZOLTUpdateFiles::PathInFolder(const QString &Folder, const QString &RelativeName) {
    QString name = RelativeName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return WithSlash(Folder) + name;
}

bool ZOLTUpdateFiles::InsideFolder(const QString &Folder, const QString &RelativeName) {
    QString name = RelativeName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.trimmed().isEmpty() || name.startsWith(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\0')))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Compares whole parts, so "a..b" is allowed while "a/../b" is refused although it would stay
    // inside.
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return false;
    const QString folder = Canonical(Folder);
    if (folder.isEmpty())
        return false;
    // The nearest existing folder on the way, links resolved, must stay inside: "sub/x"
    // with "sub" a link elsewhere is outside.
    QString parent = QFileInfo(WithSlash(folder) + name).absolutePath();
    // For "a/b/c.txt" with only "a" present, this climbs from "a/b" to "a" and judges that. The
    // root folder is its own parent, which ends the climb.
    while (!QFileInfo(parent).isDir()) {
        const QString up = QFileInfo(parent).absolutePath();
        if (up == parent)
            return false;
        parent = up;
    }
    return IsBelowOrSame(Canonical(parent), folder);
}

// A link counts as an entry even when its target is gone. Any lstat failure, such as missing
// access rights, gives false.
bool ZOLTUpdateFiles::EntryExists(const QString &Path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(Path).constData(), &info) == 0;
}

bool ZOLTUpdateFiles::RemoveEntry(const QString &Path) {
    struct stat info {};
    const QByteArray path = QFile::encodeName(Path);
    // An entry that is already absent counts as removed; any other failure to examine it does not.
    if (::lstat(path.constData(), &info) != 0)
        return errno == ENOENT;
    // A link to a folder is not a folder to lstat, so only the link is unlinked and the contents
    // of its target stay.
    if (S_ISDIR(info.st_mode))
        QDir(Path).removeRecursively();
    else
        ::unlink(path.constData());
    // Success is judged by looking again, not by the results of the removal calls, so a folder
    // that could be emptied only in part gives false.
    return !EntryExists(Path);
}
