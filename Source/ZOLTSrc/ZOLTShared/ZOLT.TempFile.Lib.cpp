/*
 * Creates temporary files and folders on disk and hands back their paths, so a returned name is
 * already taken. Files go to a caller's folder or to the default path, which starts as
 * ZOLTLib::TempDirectory; folders go under ZOLTLib::TempDirectory itself. One process-wide
 * instance holds that default path as its sole state. Failed system calls are raised through
 * ZOLTLib::RaiseLastOSError.
 */
#include "ZOLT.TempFile.Lib.h"

#include "uZOLTLib.h"

#include "Log/CodeSite.h"

#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString WithDelimiter(const QString &Path) {
    return Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

// Creates the missing folders of Path, each 0700; false with errno set when one cannot be made.
bool ForceFolders(const QString &Path) {
    QString Each;
    // For "/tmp/a/b" this tries "/tmp", "/tmp/a", then "/tmp/a/b", as mkdir makes a single level
    // per call.
    for (const QString &Part :
         QDir::cleanPath(QDir(Path).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        Each += QLatin1Char('/') + Part;
        if (::mkdir(QFile::encodeName(Each).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Made by the unit's initialisation, so the instance exists before any module asks.
const struct TTempFileLibInit {
    TTempFileLibInit() { ZOLTTempFileLib(); }
} TempFileLibInit;

} // namespace

TZOLTTempFileLib::TZOLTTempFileLib()
    : FDefaultTempPath(ZOLTLib::TempDirectory()) {}

TZOLTTempFileLib::~TZOLTTempFileLib() = default;

void TZOLTTempFileLib::SetDefaultTempPath(const QString &Value) {
    auto Trace = CodeSite().TraceMethod(QStringLiteral("TZOLTTempFileLib.SetDefaultTempPath"));
    // The folder is not created here, so it must exist by the time MakeTempFile is called.
    FDefaultTempPath = WithDelimiter(Value);
    CodeSite().Send(QStringLiteral("DefaultTempPath"), FDefaultTempPath);
}

QString TZOLTTempFileLib::MakeTempFile() {
    auto Trace = CodeSite().TraceMethod(QStringLiteral("TZOLTTempFileLib.MakeTempFile"));
    return MakeTempFileInSpecificDir(FDefaultTempPath);
}

QString TZOLTTempFileLib::MakeTempFileInSpecificDir(const QString &Dir) {
    auto Trace =
        CodeSite().TraceMethod(QStringLiteral("TZOLTTempFileLib.MakeTempFileInSpecificDir"));
    if (Dir.isEmpty())
        throw Exception(QStringLiteral("Dir is cannot be blank"));
    // mkstemps overwrites the six X's in this buffer, so it must be writable; the 4 passed with it
    // is the length of ".tmp".
    QByteArray Template = QFile::encodeName(WithDelimiter(Dir) + QStringLiteral("tmpXXXXXX.tmp"));
    // mkstemps creates the file with O_EXCL and mode 0600.
    const int Fd = ::mkstemps(Template.data(), 4);
    if (Fd < 0)
        ZOLTLib::RaiseLastOSError(
            QStringLiteral("TZOLTTempFilePath.MakeTempFile - GetTempFileName <> 0"));
    ::close(Fd);
    const QString Result = QFile::decodeName(Template);
    CodeSite().Send(QStringLiteral("Result"), Result);
    return Result;
}

QString TZOLTTempFileLib::MakeTempDir() {
    const QString Base = ZOLTLib::TempDirectory();
    if (!ForceFolders(Base))
        ZOLTLib::RaiseLastOSError(QStringLiteral("TZOLTTempFileLib.MakeTempDir - ") + Base);
    // mkdir fails on a name that exists, so the folder is always a new one.
    for (;;) {
        // Joined without a separator, so Base has to end with "/".
        const QString Result = Base + ZOLTLib::CreateGUIDAsString(true) + QLatin1Char('/');
        if (::mkdir(QFile::encodeName(Result).constData(), 0700) == 0)
            return Result;
        // A taken name gets a fresh GUID on the next pass; any other error could repeat for ever,
        // so it is raised.
        if (errno != EEXIST)
            ZOLTLib::RaiseLastOSError(QStringLiteral("TZOLTTempFileLib.MakeTempDir - ") + Result);
    }
}

TZOLTTempFileLib &ZOLTTempFileLib() {
    static TZOLTTempFileLib Instance;
    return Instance;
}
