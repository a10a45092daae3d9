/*
 * Checks the system helpers of the library against the real machine: files and folders, text and
 * byte streams, the command line, shared libraries, disk and memory figures, and error reports.
 * File tests share a fixture that gives each its own temporary folder, and small helpers write,
 * read and date files without using the library under test. Tests that change an environment
 * variable do it through a guard that puts the old value back, and those that install a hook clear
 * it again, because both are shared by the whole process.
 */
#include "uZOLTLib.h"

#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The message alone, without the class ExceptionText.h's MessageOf puts first.
template <class F> QString MessageAlone(F call) {
    try {
        call();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("no exception");
}

QString Utf8(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// Returns void because a failing ASSERT leaves the function with a plain return. That ends only
// this helper, and the test goes on.
void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    file.write(bytes);
}

// A file that can't be opened gives "<missing>", so it can't be mistaken for an empty one.
QByteArray ReadFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Sets the access and the modification time. A link isn't followed, so a link can get a date other
// than its target's.
void SetModified(const QString &path, time_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Follows links, unlike SetModified. The zeroed struct gives 0 when the file doesn't exist.
time_t Modified(const QString &path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mtim.tv_sec;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old state is captured in the initialisers, before the body overwrites it. Only the
    // pointer to the name is kept, so the name must outlive the guard, as a string literal does.
    ScopedEnv(const char *name, const QByteArray &value)
        : FName(name)
        , FHad(qEnvironmentVariableIsSet(name))
        , FOld(qgetenv(name)) {
        qputenv(name, value);
        // The C library keeps its own copy of the time zone, so it is told to read TZ again, here
        // and after restoring.
        tzset();
    }
    ~ScopedEnv() {
        // A variable that was unset is removed again, not left behind as an empty one.
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
        tzset();
    }

private:
    const char *FName;
    bool FHad;
    QByteArray FOld;
};

class ZOLTLibFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    QString Path(const QString &name) const { return FDir.filePath(name); }

    QTemporaryDir FDir;
};

TEST_F(ZOLTLibFiles, FoldersEndInADelimiter) {
    EXPECT_EQ(ZOLTLib::AppDirectory(), QCoreApplication::applicationDirPath() + "/");
    ScopedEnv tmp("TMPDIR", QFile::encodeName(FDir.path()));
    EXPECT_EQ(ZOLTLib::TempDirectory(), FDir.path() + "/");
    // A second guard on the same variable. Guards end in reverse order, so this one restores the
    // first one's value and the first then restores the original.
    ScopedEnv missing("TMPDIR", QFile::encodeName(FDir.path() + "/missing"));
    // A TMPDIR that names no existing folder is passed over for /tmp.
    EXPECT_EQ(ZOLTLib::TempDirectory(), QStringLiteral("/tmp/"));
}

TEST(ZOLTLibSystem, WindowsOnlyAndWidgetMembersAreNotSupportedWithoutTheirHooks) {
    EXPECT_THROW(ZOLTLib::WinDirectory(), ENotSupportedException);
    EXPECT_THROW(ZOLTLib::WinSysDirectory(), ENotSupportedException);
    EXPECT_EQ(MessageAlone([] { ZOLTLib::BrowseForFolder("Pick", nullptr); }),
              "ZOLTLib.BrowseForFolder: not supported on this system");
    int x = 0, y = 0;
    EXPECT_THROW(ZOLTLib::GetScreenClientSize(x, y), ENotSupportedException);
    EXPECT_THROW(ZOLTLib::ClientToScreenRect(QRect(), nullptr), ENotSupportedException);

    // Hooks supply what has no answer on this system. They stay set for the process until cleared
    // with null below.
    ZOLTLib::SetBrowseForFolderHook(
        [](const QString &title, QWidget *) { return "/picked/" + title; });
    ZOLTLib::SetScreenClientSizeHook([](int &w, int &h) {
        w = 1024;
        h = 740;
    });
    EXPECT_EQ(ZOLTLib::BrowseForFolder("x", nullptr), "/picked/x");
    ZOLTLib::GetScreenClientSize(x, y);
    // Compares both numbers in one check: 1024 and 740 make 10240740.
    EXPECT_EQ(x * 10000 + y, 1024 * 10000 + 740);
    ZOLTLib::SetBrowseForFolderHook(nullptr);
    ZOLTLib::SetScreenClientSizeHook(nullptr);
    EXPECT_THROW(ZOLTLib::BrowseForFolder("x", nullptr), ENotSupportedException);
}

TEST_F(ZOLTLibFiles, CopyFileOverwritesAndKeepsTheDateWhenAsked) {
    // The length is given because the data holds a zero byte: three letters, the zero and four
    // letters make 8. Without it the array would end after "new".
    WriteFile(Path("src.bin"), QByteArray("new\0data", 8));
    SetModified(Path("src.bin"), 1000000000);
    // Longer than the source, so a destination that wasn't cut to the new length would show a
    // leftover tail.
    WriteFile(Path("dest.bin"), "a much longer old content");

    ZOLTLib::CopyFile(Path("src.bin"), Path("dest.bin"), true);
    EXPECT_EQ(ReadFile(Path("dest.bin")), QByteArray("new\0data", 8));
    EXPECT_EQ(Modified(Path("dest.bin")), 1000000000);

    ZOLTLib::CopyFile(Path("src.bin"), Path("fresh.bin"), false);
    // Without the flag the copy carries the time of copying, which is later than the source's date
    // in 2001.
    EXPECT_GT(Modified(Path("fresh.bin")), 1000000000);

    WriteFile(Path("empty"), QByteArray());
    ZOLTLib::CopyFile(Path("empty"), Path("empty2"), false);
    EXPECT_EQ(ZOLTLib::FileSize(Path("empty2")), 0);
}

TEST_F(ZOLTLibFiles, CopyFileErrorsLoseNothing) {
    WriteFile(Path("dest.bin"), "keep me");
    // The source has to be opened before the destination is emptied, or a missing source would
    // cost the old content.
    EXPECT_THROW(ZOLTLib::CopyFile(Path("missing"), Path("dest.bin"), false), EFOpenError);
    EXPECT_EQ(ReadFile(Path("dest.bin")), "keep me");
    // A copy onto itself would empty the file.
    EXPECT_THROW(ZOLTLib::CopyFile(Path("dest.bin"), Path("./dest.bin"), false), EFCreateError);
    // The path was spelled differently, with "./", so comparing the two names as text would not
    // have caught it.
    EXPECT_EQ(ReadFile(Path("dest.bin")), "keep me");
}

TEST_F(ZOLTLibFiles, CopyFilesByMaskIgnoringCase) {
    WriteFile(Path("a.txt"), "a");
    WriteFile(Path("B.Txt"), "b");
    WriteFile(Path("c.dat"), "c");
    // A folder whose name fits the mask, to show that only files are copied.
    ASSERT_TRUE(QDir(FDir.path()).mkdir("sub.txt"));
    ASSERT_TRUE(QDir(FDir.path()).mkdir("out"));
    SetModified(Path("a.txt"), 1100000000);

    ZOLTLib::CopyFiles("*.TXT", FDir.path(), Path("out"));
    QStringList copied = QDir(Path("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Folder order isn't relied on. This sort goes by character code, which puts "B" before "a".
    copied.sort();
    EXPECT_EQ(copied, QStringList({"B.Txt", "a.txt"}));
    // Copying by mask keeps the file date without being asked.
    EXPECT_EQ(Modified(Path("out/a.txt")), 1100000000);

    // Folders are accepted with or without a closing slash, and files already copied are
    // overwritten.
    ZOLTLib::CopyFiles("*.*", FDir.path() + "/", Path("out") + "/");
    EXPECT_EQ(ReadFile(Path("out/c.dat")), "c");
}

TEST_F(ZOLTLibFiles, DeleteDirRemovesTheTreeButNotWhatALinkPointsTo) {
    EXPECT_EQ(MessageAlone([] { ZOLTLib::DeleteDir("  "); }), "DirName cannot be blank");

    ASSERT_TRUE(QDir(FDir.path()).mkpath("tree/a/b"));
    WriteFile(Path("tree/a/b/file"), "x");
    WriteFile(Path("tree/top"), "x");
    EXPECT_TRUE(ZOLTLib::DeleteDir(Path("tree")));
    EXPECT_FALSE(QFileInfo::exists(Path("tree")));
    // A folder that doesn't exist counts as deleted.
    EXPECT_TRUE(ZOLTLib::DeleteDir(Path("never-there")));

    ASSERT_TRUE(QDir(FDir.path()).mkdir("target"));
    WriteFile(Path("target/precious"), "x");
    ASSERT_TRUE(QFile::link(Path("target"), Path("link")));
    EXPECT_TRUE(ZOLTLib::DeleteDir(Path("link")));
    // Asks about the link itself, because exists() would follow it and report on the target.
    EXPECT_FALSE(QFileInfo(Path("link")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(Path("target/precious")));
}

TEST_F(ZOLTLibFiles, DeletingFiles) {
    EXPECT_FALSE(ZOLTLib::DeleteFileIfExist(""));
    EXPECT_FALSE(ZOLTLib::DeleteFileIfExist(Path("missing")));
    WriteFile(Path("one"), "1");
    EXPECT_TRUE(ZOLTLib::DeleteFileIfExist(Path("one")));
    EXPECT_FALSE(QFileInfo::exists(Path("one")));

    WriteFile(Path("two"), "2");
    WriteFile(Path("three"), "3");
    TStringList list;
    list.Add(Path("two"));
    // A missing name in the middle must not stop the files after it from being deleted.
    list.Add(Path("missing"));
    list.Add(Path("three"));
    ZOLTLib::DeleteFiles(list);
    EXPECT_FALSE(QFileInfo::exists(Path("two")));
    EXPECT_FALSE(QFileInfo::exists(Path("three")));
}

TEST_F(ZOLTLibFiles, FileDateTimeIsLocalAndCanStopAtALink) {
    // The full rule is spelled out, five hours behind UTC with summer time from the second Sunday
    // in March to the first in November, so no zone database is needed.
    ScopedEnv tz("TZ", "EST5EDT,M3.2.0,M11.1.0");
    WriteFile(Path("f"), "x");
    // 2021-07-04 16:30:15 UTC is 12:30:15 in New York (summer time).
    SetModified(Path("f"), 1625416215);
    ASSERT_TRUE(QFile::link(Path("f"), Path("l")));
    SetModified(Path("l"), 1000000000);
    // The tolerance is in days: 1e-8 is just under a millisecond.
    EXPECT_NEAR(double(ZOLTLib::FileDateTime(Path("f"), true)),
                double(EncodeDateTime(2021, 7, 4, 12, 30, 15, 0)), 1e-8);
    // With true the link is followed and gives the target's date; with false, below, it gives its
    // own.
    EXPECT_NEAR(double(ZOLTLib::FileDateTime(Path("l"), true)),
                double(EncodeDateTime(2021, 7, 4, 12, 30, 15, 0)), 1e-8);
    // 2001-09-09 01:46:40 UTC is 21:46:40 the evening before.
    EXPECT_NEAR(double(ZOLTLib::FileDateTime(Path("l"), false)),
                double(EncodeDateTime(2001, 9, 8, 21, 46, 40, 0)), 1e-8);
}

TEST_F(ZOLTLibFiles, FileSize) {
    // -1 marks a missing file, since 0 is the proper size of an empty one.
    EXPECT_EQ(ZOLTLib::FileSize(Path("missing")), -1);
    WriteFile(Path("empty"), QByteArray());
    EXPECT_EQ(ZOLTLib::FileSize(Path("empty")), 0);
    WriteFile(Path("five"), "12345");
    EXPECT_EQ(ZOLTLib::FileSize(Path("five")), 5);
}

TEST_F(ZOLTLibFiles, FilesInDirectoryListsEachFileOnce) {
    WriteFile(Path("a.txt"), "");
    WriteFile(Path("b.TXT"), "");
    WriteFile(Path("abc.dat"), "");
    WriteFile(Path("z.bin"), "");
    ASSERT_TRUE(QDir(FDir.path()).mkdir("a.folder"));

    TStringList list;
    list.Add("stale");
    ZOLTLib::FilesInDirectory(list, FDir.path(), QStringList{"*.txt", "a*"}, true);
    // The results come mask by mask. "a.txt" fits both masks but is listed once, the folder
    // "a.folder" is left out, and the old entry "stale" is gone.
    EXPECT_EQ(list.ToStringList(), QStringList({"a.txt", "b.TXT", "abc.dat"}));

    ZOLTLib::FilesInDirectory(list, FDir.path(), QString("a*"), false);
    // With false the entries are full paths instead of bare names.
    EXPECT_EQ(list.ToStringList(), QStringList({Path("a.txt"), Path("abc.dat")}));

    ZOLTLib::FilesInDirectory(list, FDir.path() + "/", QString(), true);
    // An empty mask lists all four files, still without the folder.
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(ZOLTLibFiles, IsFileInUse) {
    EXPECT_FALSE(ZOLTLib::IsFileInUse(Path("missing")));
    EXPECT_FALSE(ZOLTLib::IsFileInUse(FDir.path()));
    WriteFile(Path("f"), "x");
    EXPECT_FALSE(ZOLTLib::IsFileInUse(Path("f")));
    // Root isn't bound by permission bits, so the check below could not fail for it.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens every file";
    // Takes away the right to read: a file that exists but can't be opened for that counts as in
    // use.
    ASSERT_TRUE(QFile::setPermissions(Path("f"), QFileDevice::WriteOwner));
    EXPECT_TRUE(ZOLTLib::IsFileInUse(Path("f")));
}

TEST_F(ZOLTLibFiles, TextFilesAreWindows1252) {
    ZOLTLib::SaveStringToFile(Utf8("caf\u00E9 \u20AC \U0001F600"), Path("t.txt"));
    // The euro sign is the single byte 80 in Windows-1252. The emoji has no place there and
    // becomes one "?", although it takes two UTF-16 units.
    EXPECT_EQ(ReadFile(Path("t.txt")), QByteArray("caf\xE9 \x80 ?"));
    EXPECT_EQ(ZOLTLib::LoadFromFileToString(Path("t.txt")), Utf8("caf\u00E9 \u20AC ?"));

    // The longer text comes first to show that saving an empty string cuts the file to nothing.
    WriteFile(Path("t.txt"), "longer content first");
    ZOLTLib::SaveStringToFile("", Path("t.txt"));
    EXPECT_EQ(ZOLTLib::FileSize(Path("t.txt")), 0);
    EXPECT_THROW(ZOLTLib::LoadFromFileToString(Path("missing")), EFOpenError);
}

TEST(ZOLTLibStreams, TextAndBytes) {
    TMemoryStream stream;
    stream.WriteBytes(QByteArray("A\xE9\x80", 3));
    // Read from the start whatever the position.
    EXPECT_EQ(ZOLTLib::LoadFromStreamToString(stream), Utf8("A\u00E9\u20AC"));
    EXPECT_EQ(ZOLTLib::StreamToStringA(stream), QByteArray("A\xE9\x80", 3));

    // Writing, unlike reading, starts at the current position: "A" stays, and the two bytes after
    // it become FC and "x".
    stream.SetPosition(1);
    ZOLTLib::SaveStringToStream(Utf8("\u00FCx"), stream);
    EXPECT_EQ(stream.Bytes(), QByteArray("A\xFCx", 3));

    TMemoryStream wide;
    ZOLTLib::StringToStream(Utf8("a\U0001F600"), wide);
    // UTF-16 with the low byte first: "a" is 61 00, and the emoji is the pair D83D DE00, stored as
    // 3D D8 00 DE.
    EXPECT_EQ(wide.Bytes(), QByteArray("a\0\x3D\xD8\x00\xDE", 6));
    EXPECT_EQ(ZOLTLib::StreamToStringW(wide), Utf8("a\U0001F600"));
    EXPECT_EQ(ZOLTLib::StreamToString(wide), Utf8("a\U0001F600"));
    // An odd last byte makes no character.
    wide.SetPosition(wide.Size());
    // The byte overload writes its data unconverted, so the stream grows to 7 bytes: three whole
    // units and one left over.
    ZOLTLib::StringToStream(QByteArray("\x41", 1), wide);
    EXPECT_EQ(ZOLTLib::StreamToStringW(wide), Utf8("a\U0001F600"));

    TMemoryStream bytes;
    ZOLTLib::StringToStream(QByteArray("\0\xFF", 2), bytes);
    EXPECT_EQ(ZOLTLib::StreamToStringA(bytes), QByteArray("\0\xFF", 2));
}

TEST(ZOLTLibStreams, AreStreamsEqual) {
    TMemoryStream empty1, empty2;
    EXPECT_TRUE(ZOLTLib::AreStreamsEqual(empty1, empty2));

    QByteArray data(10000, 'x');
    TMemoryStream a, b;
    a.WriteBytes(data);
    b.WriteBytes(data);
    EXPECT_TRUE(ZOLTLib::AreStreamsEqual(a, b));
    // Both arguments share one position here. Reading them in turn would set the first block
    // against the second and then 1808 bytes against none, and call the stream unequal to itself.
    EXPECT_TRUE(ZOLTLib::AreStreamsEqual(a, a));

    data[8191] = 'y'; // the last byte of the second block
    TMemoryStream c;
    c.WriteBytes(data);
    EXPECT_FALSE(ZOLTLib::AreStreamsEqual(a, c));
    TMemoryStream shorter;
    // The same bytes but one fewer, so only the length tells the two apart.
    shorter.WriteBytes(QByteArray(9999, 'x'));
    EXPECT_FALSE(ZOLTLib::AreStreamsEqual(a, shorter));
}

TEST(ZOLTLibStreams, UTF8Header) {
    const QString bom = ZOLTLib::UTF8HeaderCharacters();
    // In a string the header is three separate characters, one for each of its bytes, not the
    // single U+FEFF.
    ASSERT_EQ(bom.size(), 3);
    EXPECT_EQ(bom, Utf8("\u00EF\u00BB\u00BF"));
    EXPECT_FALSE(ZOLTLib::HasUTF8Header(bom.left(2)));
    EXPECT_TRUE(ZOLTLib::HasUTF8Header(bom));
    // The third text already has the header, and adding it again must change nothing.
    for (const QString &x : {QString(), QString("abc"), bom + "abc"}) {
        EXPECT_TRUE(ZOLTLib::HasUTF8Header(ZOLTLib::PrependUTF8Header(x)));
        EXPECT_EQ(ZOLTLib::PrependUTF8Header(ZOLTLib::PrependUTF8Header(x)),
                  ZOLTLib::PrependUTF8Header(x));
    }
    EXPECT_EQ(ZOLTLib::StripUTF8Header(ZOLTLib::PrependUTF8Header(QString("abc"))), "abc");
    EXPECT_EQ(ZOLTLib::StripUTF8Header(QString("abc")), "abc");
    EXPECT_EQ(ZOLTLib::StripUTF8Header(QByteArray("\xEF\xBB\xBFz")), QByteArray("z"));
    EXPECT_EQ(ZOLTLib::PrependUTF8Header(QByteArray("z")), QByteArray("\xEF\xBB\xBFz"));
    EXPECT_FALSE(ZOLTLib::HasUTF8Header(QByteArray("\xEF\xBB")));
}

TEST(ZOLTLibCommandLine, Switches) {
    // The program name is left out, each argument gets a space before it, and one that contains a
    // space is put in quotes.
    EXPECT_EQ(ZOLTLib::AppParamStr({"prog", "a", "b c"}), " a \"b c\"");
    EXPECT_EQ(ZOLTLib::AppParamStr({"prog"}), "");

    // Positions count from the program at 0, so "-USER" is 1, "/x" is 3 and "+user" is 4.
    const QStringList args{"prog", "-USER", "admin", "/x", "+user", "xuser"};
    EXPECT_EQ(ZOLTLib::ParamVal("user", "/-", true, args), "admin");
    EXPECT_EQ(ZOLTLib::ParamPos("user", "/-", true, args), 1);
    EXPECT_EQ(ZOLTLib::ParamPos("x", "/-", true, args), 3);
    // The value is simply the next argument, even one that begins with a sign.
    EXPECT_EQ(ZOLTLib::ParamVal("x", "/-", true, args), "+user");
    // With letter case observed "-USER" doesn't match, and "+user" begins with a character not
    // listed, so nothing is found.
    EXPECT_EQ(ZOLTLib::ParamPos("user", "/-", false, args), -1);
    EXPECT_EQ(ZOLTLib::ParamPos("user", "+", false, args), 4);
    // With no switch characters any first character is dropped.
    EXPECT_EQ(ZOLTLib::ParamPos("user", "", false, args), 4);
    EXPECT_EQ(ZOLTLib::ParamPos("missing", "/-", true, args), -1);
    EXPECT_EQ(ZOLTLib::ParamVal("missing", "/-", true, args), "");
    // A switch at the very end has no next argument and gives an empty value.
    EXPECT_EQ(ZOLTLib::ParamVal("user", "/-", true, {"prog", "-user"}), "");
    // Position 0 is the program and is never searched, even when its name would match.
    EXPECT_EQ(ZOLTLib::ParamPos("prog", "", true, {"-prog"}), -1);

    // The process's own command line starts with the program.
    const QStringList own = ZOLTLib::CommandLine();
    ASSERT_FALSE(own.isEmpty());
    // Only the file names are compared, because a program may be started by a relative path.
    EXPECT_EQ(QFileInfo(own.first()).fileName(),
              QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(ZOLTLib::AppParamStr(), ZOLTLib::AppParamStr(own));
}

TEST(ZOLTLibLibraries, MissingLibraries) {
    // Starts as a non-null value to prove that a failed load clears the handle.
    ZOLTLib::HMODULE handle = reinterpret_cast<ZOLTLib::HMODULE>(1);
    EXPECT_FALSE(ZOLTLib::LoadDLL(handle, "/nonexistent/NoSuch.kvp", false, false));
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(
        MessageAlone([&] { ZOLTLib::LoadDLL(handle, "/nonexistent/NoSuch.kvp", true, false); }),
        "Could not load /nonexistent/NoSuch.kvp");
    EXPECT_TRUE(MessageAlone([&] {
                    ZOLTLib::LoadDLL(handle, "/nonexistent/NoSuch.kvp", false, true);
                }).startsWith("Can't load package /nonexistent/NoSuch.kvp"));
    // An empty name must not hand out the main program.
    EXPECT_FALSE(ZOLTLib::LoadDLL(handle, "", false, false));
    EXPECT_EQ(handle, nullptr);
    // On Linux a null handle makes the system lookup search the whole process, where malloc would
    // be found, so null has to be turned away first.
    EXPECT_EQ(ZOLTLib::GetProcAddr(nullptr, "malloc", false), nullptr);
    // Freeing a null handle is accepted and does nothing.
    ZOLTLib::FreeDLL(handle);
    // A null module stands for the program itself.
    EXPECT_EQ(ZOLTLib::GetModuleFileName(nullptr), QCoreApplication::applicationFilePath());
}

TEST(ZOLTLibLibraries, LoadsWithTheExtensionInAnyCase) {
    // A copy of a system library stands in for a module.
    ZOLTLib::HMODULE zlib = nullptr;
    ASSERT_TRUE(ZOLTLib::LoadDLL(zlib, "libz.so.1", true, false));
    const QString zlibPath = ZOLTLib::GetModuleFileName(zlib);
    ASSERT_TRUE(QFileInfo(zlibPath).isAbsolute()) << qPrintable(zlibPath);
    // The handle is taken by reference and set to null, so it can't be used after the library is
    // closed.
    ZOLTLib::FreeDLL(zlib);
    EXPECT_EQ(zlib, nullptr);

    QTemporaryDir dir;
    // The extension is in capitals on disk and in small letters in the request below. The name
    // reported afterwards is the one on disk.
    ASSERT_TRUE(QFile::copy(zlibPath, dir.filePath("TestMod.KVP")));
    ZOLTLib::HMODULE module = nullptr;
    ASSERT_TRUE(ZOLTLib::LoadDLL(module, dir.filePath("TestMod.kvp"), true, false));
    EXPECT_EQ(ZOLTLib::GetModuleFileName(module), dir.filePath("TestMod.KVP"));
    using ZlibVersion = const char *(*)();
    // The lookup gives an untyped address, so the cast must match the function's real signature:
    // no arguments, a C string back.
    const auto version =
        reinterpret_cast<ZlibVersion>(ZOLTLib::GetProcAddr(module, "zlibVersion", true));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(QByteArray(version()).left(1), "1");
    EXPECT_EQ(ZOLTLib::GetProcAddr(module, "NoSuchProc", false), nullptr);
    EXPECT_EQ(MessageAlone([&] { ZOLTLib::GetProcAddr(module, "NoSuchProc", true); }),
              "Could not find class procedure: NoSuchProc");
    // The base name still has to match exactly.
    ZOLTLib::HMODULE other = nullptr;
    EXPECT_FALSE(ZOLTLib::LoadDLL(other, dir.filePath("testmod.kvp"), false, false));
    ZOLTLib::FreeDLL(module);
}

TEST(ZOLTLibSystem, Information) {
    const QString name = ZOLTLib::ComputerName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_FALSE(name.contains('.'));
    // The name is the part of the host name before the first dot.
    EXPECT_TRUE(QSysInfo::machineHostName().startsWith(name));

    QTemporaryDir dir;
    EXPECT_GT(ZOLTLib::DiskSize(dir.path()), 0);
    EXPECT_GE(ZOLTLib::DiskFree(dir.path()), 0);
    // Free space is read anew for the comparison, so this holds only because it can't exceed the
    // size.
    EXPECT_LE(ZOLTLib::DiskFree(dir.path()), ZOLTLib::DiskSize(dir.path()));
    EXPECT_EQ(ZOLTLib::DiskSize(dir.filePath("missing/deeper")), -1);
    // A lower-case letter is the current drive; there are no lettered drives here.
    EXPECT_EQ(ZOLTLib::DiskSize(QChar(u'c')), ZOLTLib::DiskSize(QDir::currentPath()));
    EXPECT_EQ(ZOLTLib::DiskSize(QChar(0)), ZOLTLib::DiskSize(QDir::currentPath()));
    // A capital letter means a lettered drive, which doesn't exist here, so the answer is -1.
    EXPECT_EQ(ZOLTLib::DiskFree(QChar(u'C')), -1);

    const TZOLTLibMemoryStatusResult memory = ZOLTLib::MemoryStatus();
    EXPECT_GT(memory.Total, 0);
    EXPECT_GT(memory.Free, 0);
    EXPECT_LE(memory.Free, memory.Total);

    const double upDays = ZOLTLib::SystemUpTime();
    EXPECT_GT(upDays, 0.0);
    // Whole seconds.
    EXPECT_NEAR(upDays * SecsPerDay, std::round(upDays * SecsPerDay), 1e-6);
    EXPECT_EQ(ZOLTLib::IsWow64(), false);
}

TEST(ZOLTLibSystem, RaiseLastOSErrorCarriesTheCodeAndText) {
    ScopedEnv lang("LC_ALL", "C");
    try {
        // Set directly before the call, because the function takes the code from errno and other
        // calls may change it.
        errno = ENOENT;
        ZOLTLib::RaiseLastOSError("Opening the log");
        FAIL() << "no exception";
    } catch (const EOSError &e) {
        EXPECT_EQ(e.ErrorCode(), ENOENT);
        // The first arg() fills %1 with the number, the next fills %2 with the system's text for
        // it.
        EXPECT_EQ(e.Message(), QStringLiteral("Opening the log\r\nGetLastError returned: %1\r\n"
                                              "FormatMessage returned: %2")
                                   .arg(ENOENT)
                                   .arg(QString::fromLocal8Bit(std::strerror(ENOENT))));
    }
}

TEST(ZOLTLibSystem, RegistryWriteAccessProbesTheMachineSettingsFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("home"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("machine"));
    // Both settings folders point into the temporary folder, so the probe doesn't touch the real
    // ones.
    ScopedEnv home("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("home")));
    ScopedEnv machine("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath("machine")));
    EXPECT_TRUE(ZOLTLib::HasRegistryWriteAccess());
    // The probe has to leave nothing behind in the folder it tried.
    EXPECT_TRUE(QDir(dir.filePath("machine")).isEmpty());
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    // Reading and entering stay allowed, so only the missing write permission can change the
    // answer.
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("machine"),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(ZOLTLib::HasRegistryWriteAccess());
    QFile::setPermissions(dir.filePath("machine"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
