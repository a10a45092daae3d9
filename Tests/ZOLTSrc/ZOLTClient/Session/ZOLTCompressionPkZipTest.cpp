/*
 * Exercises zip compression, listing and extraction through two entry points, TZOLTCompression
 * with its stream and file interfaces and ZOLTGetCompressIntf with its type codes. Test archives
 * are built and read back by small libzip helpers, and results on disk are compared as flat,
 * sorted path lists. The fixture gives each test its own folder and points the shared default temp
 * path inside it, so a test can also check that no temp file stays behind. Failures are compared
 * by message, by exception class, or by both, so the wording of an error is part of what is pinned
 * down here.
 */
#include "uZOLTCompressInclude.h"
#include "uZOLTCompressionPkZip.h"
#include "uZOLTZipArchive.h"

#include "ZOLT.TempFile.Lib.h"

#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ExceptionText.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <sys/stat.h>

#include <utility>
#include <vector>

namespace {

// One entry for MakeZip. A Name ending in "/" makes a folder entry, and its Data is then ignored.
struct TZipTestEntry {
    QString Name;
    QByteArray Data;
    bool SymLink = false; // Data is the link's target
};

// Archives are made and read back with libzip itself, so the code under test checks neither.
void MakeZip(const QString &Path, const std::vector<TZipTestEntry> &Entries) {
    int error = 0;
    // ZIP_TRUNCATE drops whatever the file held, so tests can reuse one path for several archives.
    zip_t *za = zip_open(QFile::encodeName(Path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(za);
    for (const TZipTestEntry &e : Entries) {
        const QByteArray name = e.Name.toUtf8();
        zip_int64_t index;
        if (e.Name.endsWith(QLatin1Char('/'))) {
            index = zip_dir_add(za, name.constData(), 0);
        } else {
            // The source only points at the bytes of Entries, and the final 0 tells libzip not to
            // free them. They must stay alive until zip_close, which is when they are read and
            // written.
            zip_source_t *src = zip_source_buffer(za, e.Data.constData(), e.Data.size(), 0);
            index = zip_file_add(za, name.constData(), src, 0);
        }
        // A failed ASSERT returns from this helper only; the calling test goes on, so later checks
        // may fail as well.
        ASSERT_GE(index, 0) << zip_strerror(za);
        // Unix file modes live in the upper 16 bits of the external attributes: S_IFLNK | 0777 is
        // 0xA1FF, stored as 0xA1FF0000. Without them the entry would be a plain file containing
        // the link's target as text.
        if (e.SymLink)
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(za), 0);
}

// Gives name and data in archive order. An archive that cannot be opened gives an empty list, so
// callers check the size before they index into it.
std::vector<std::pair<QString, QByteArray>> ZipContents(const QByteArray &Archive) {
    std::vector<std::pair<QString, QByteArray>> result;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *src = zip_source_buffer_create(Archive.constData(), Archive.size(), 0, &error);
    zip_t *za = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!za) {
        // libzip takes over the source only when the open succeeds; after a failure it still
        // belongs to this function. A null source is fine here.
        zip_source_free(src);
        return result;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t *f = zip_fopen_index(za, zip_uint64_t(i), 0);
        // A short read is turned into a marker text, so it shows up as a data mismatch in the
        // caller's comparison.
        if (zip_fread(f, data.data(), st.size) != zip_int64_t(st.size))
            data = "<unreadable>";
        zip_fclose(f);
        result.emplace_back(QString::fromUtf8(st.name), data);
    }
    // Closes without writing and releases the source along with the archive.
    zip_discard(za);
    return result;
}

// Creates missing parent folders and replaces a file already there, so one path can be rewritten
// in a loop.
void WriteBytes(const QString &Path, const QByteArray &Bytes) {
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

// Everything under a folder, folders with a trailing "/", sorted.
QStringList Tree(const QString &Folder) {
    QStringList result;
    const QDir dir(Folder);
    // A folder that does not exist lists as empty, so comparing with an empty QStringList holds
    // whether the folder is missing or has nothing in it.
    for (const QFileInfo &info : dir.entryInfoList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        // A link to a folder is listed by its bare name and not entered, which keeps the recursion
        // inside Folder.
        if (info.isDir() && !info.isSymLink()) {
            result << info.fileName() + QLatin1Char('/');
            for (const QString &sub : Tree(info.filePath()))
                result << info.fileName() + QLatin1Char('/') + sub;
        } else {
            result << info.fileName();
        }
    }
    return result;
}

QStringList Lines(const TStrings &List) {
    QStringList result;
    for (int i = 0; i < List.Count(); ++i)
        result << List.Strings(i);
    return result;
}

// Bytes that do not compress, so the archive is as big as the data.
QByteArray Noise(int Size) {
    QByteArray data(Size, Qt::Uninitialized);
    // The fixed seed gives the same sequence on each call, so a test can call Noise again for the
    // expected value: Noise(100000) is 25000 generated words both times.
    QRandomGenerator gen(23);
    gen.fillRange(reinterpret_cast<quint32 *>(data.data()), Size / 4);
    return data;
}

// Notes what a helper reports, and aborts at the first progress when told to.
class TNotingCallback : public TInterfacedObject, public IZOLTCompressionCallbackIntf {
    KV_INTERFACES(TInterfacedObject, IZOLTCompressionCallbackIntf)
public:
    void CompressUpdateStatus(int Progress, const QString &Msg, bool &Abort) override {
        Progresses << Progress;
        Messages << Msg;
        // Written on each call, so it also resets Abort to false when no abort is wanted.
        Abort = AbortAtFirst;
    }
    void CompressStart() override { ++Starts; }
    void CompressFinish() override { ++Finishes; }

    // Must be set before the callback is handed to an operation. The tests keep their own
    // reference to the object, so the counts can be read after the operation has ended.
    bool AbortAtFirst = false;
    QList<int> Progresses;
    QStringList Messages;
    int Starts = 0;
    int Finishes = 0;
};

// Each test gets a fresh FDir, which is deleted with its contents when the fixture goes.
class ZOLTCompressionPkZipTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        // The default temp path is shared beyond this fixture, so it is saved first and put back
        // in TearDown; otherwise later tests would point at a deleted folder.
        FSavedTemp = ZOLTTempFileLib().DefaultTempPath();
        QDir().mkpath(TempFolder());
        ZOLTTempFileLib().SetDefaultTempPath(TempFolder());
    }
    void TearDown() override { ZOLTTempFileLib().SetDefaultTempPath(FSavedTemp); }

    QString Path(const QString &Name) const { return FDir.filePath(Name); }
    QString TempFolder() const { return FDir.filePath(QStringLiteral("tmp")); }

    static TInterfacePtr<IZOLTCompressionCompressIntf>
    Zipper(const TInterfacePtr<IZOLTCompressionCallbackIntf> &Callback = {}) {
        // 1 is the compression ID under which zip is registered, as the first test confirms.
        // Without a callback the operation runs unobserved.
        return TZOLTCompression::GetCompressIntf(1, Callback);
    }
    static TInterfacePtr<IZOLTCompressionDecompressIntf>
    Unzipper(const TInterfacePtr<IZOLTCompressionCallbackIntf> &Callback = {}) {
        return TZOLTCompression::GetDecompressIntf(1, Callback);
    }

    QTemporaryDir FDir;
    QString FSavedTemp;
};

} // namespace

TEST_F(ZOLTCompressionPkZipTest, ZipIsRegisteredByIDAndExtension) {
    ASSERT_TRUE(Zipper());
    EXPECT_EQ(Zipper()->GetCompressionID(), 1);
    // Lookup by extension ignores case: ".zip" and ".ZIP" both lead to ID 1, while the class
    // itself reports the upper-case form.
    EXPECT_EQ(TZOLTCompression::GetCompressIntf(QStringLiteral(".zip"))->GetCompressionID(), 1);
    EXPECT_EQ(TZOLTCompression::GetDecompressIntf(QStringLiteral(".ZIP"))->GetCompressionID(), 1);
    EXPECT_EQ(TZOLTPkZipCompress::CompressionFileExt(), ".ZIP");
}

TEST_F(ZOLTCompressionPkZipTest, StreamsRoundTripThroughASingleDataDatEntry) {
    // Covers a single byte and 1048581 bytes of data that hardly shrinks.
    for (const QByteArray &original : {QByteArray("x"), Noise(1024 * 1024 + 5)}) {
        SCOPED_TRACE(original.size());
        TBytesStream source(original);
        source.SetPosition(source.Size()); // compression starts from the beginning regardless
        // The target starts with content to show that the old bytes are replaced, not appended to
        // or partly overwritten.
        TBytesStream packed(QByteArray("stale bytes that must go"));
        TZOLTCompression::CompressStream(source, packed, 1);
        EXPECT_EQ(packed.Position(), 0);
        EXPECT_TRUE(packed.Bytes().startsWith("PK\x03\x04"));
        const auto contents = ZipContents(packed.Bytes());
        ASSERT_EQ(contents.size(), 1u);
        EXPECT_EQ(contents[0].first, "data.dat");
        // Compared inside EXPECT_TRUE so that a mismatch does not print a megabyte of binary data.
        EXPECT_TRUE(contents[0].second == original);

        TBytesStream unpacked(QByteArray("stale"));
        // The packed stream goes in just as compression left it, rewound to 0.
        TZOLTCompression::DecompressStream(packed, unpacked, 1);
        EXPECT_EQ(unpacked.Position(), 0);
        EXPECT_TRUE(unpacked.Bytes() == original);
    }
    EXPECT_EQ(Tree(TempFolder()), QStringList());
}

TEST_F(ZOLTCompressionPkZipTest, EmptySourcesAreRefused) {
    TBytesStream empty;
    TBytesStream target(QByteArray("kept"));
    EXPECT_EQ(Raised([&] { Zipper()->CompressStream(empty, target); }), "Source stream is empty");
    EXPECT_EQ(Raised([&] { Unzipper()->DecompressStream(empty, target); }),
              "Source stream is empty");
    EXPECT_EQ(Raised([&] { Zipper()->AddStream(Path("a.zip"), "a.txt", empty); }),
              "Stream is empty");
    // One target serves both stream calls, so this shows that each refusal came before the target
    // was cleared. Likewise, the refused AddStream creates no archive file.
    EXPECT_EQ(target.Bytes(), "kept");
    EXPECT_FALSE(QFile::exists(Path("a.zip")));
}

TEST_F(ZOLTCompressionPkZipTest, DecompressionTakesTheFirstEntryAndNothingFromAnEmptyArchive) {
    // The names are out of alphabetical order on purpose: "b.txt" is stored first and must win
    // over "a.txt".
    MakeZip(Path("two.zip"), {{"b.txt", "first"}, {"a.txt", "second"}});
    TMemoryStream two;
    two.LoadFromFile(Path("two.zip"));
    TBytesStream target(QByteArray("stale"));
    Unzipper()->DecompressStream(two, target);
    EXPECT_EQ(target.Bytes(), "first");

    // The end-of-directory record alone: a valid archive without entries.
    TBytesStream none(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    // 4 signature bytes plus 18 zero bytes make the 22-byte record. The target still holds "first"
    // from above, so an empty result proves it was cleared.
    Unzipper()->DecompressStream(none, target);
    EXPECT_EQ(target.Bytes(), "");

    TBytesStream damaged(QByteArray("PK\x03\x04 this is no archive"));
    // ErrorOf gives "Class: message". Only the part before the first colon is compared, which
    // leaves the message text free to vary.
    EXPECT_EQ(ErrorOf([&] {
                  Unzipper()->DecompressStream(damaged, target);
              }).section(QLatin1Char(':'), 0, 0),
              "EZOLTZipError");
    EXPECT_EQ(Tree(TempFolder()), QStringList());
}

TEST_F(ZOLTCompressionPkZipTest, FilesGoInByNameWithoutFolderAndComeBackOut) {
    WriteBytes(Path("one/a.txt"), "alpha");
    WriteBytes(Path("two/deeper/b.bin"), Noise(100000));
    WriteBytes(Path("two/c.txt"), "gamma");
    const QString archive = Path("files.zip");
    TStringList files;
    files.Add(Path("one/a.txt"));
    files.Add(Path("two/deeper/b.bin"));
    Zipper()->AddFiles(archive, files);
    // A later file is added to the archive already there.
    Zipper()->AddFile(archive, Path("two/c.txt"));

    TStringList names;
    names.Add(QStringLiteral("stale"));
    Unzipper()->ListFiles(archive, names);
    // The stale name is gone, so ListFiles replaces the list. The names carry no folders, and the
    // file added by the second call comes last.
    EXPECT_EQ(Lines(names), QStringList({"a.txt", "b.bin", "c.txt"}));

    Unzipper()->ExtractAll(archive, Path("out"));
    EXPECT_EQ(Tree(Path("out")), QStringList({"a.txt", "b.bin", "c.txt"}));
    EXPECT_EQ(ReadFile(Path("out/a.txt")), "alpha");
    EXPECT_TRUE(ReadFile(Path("out/b.bin")) == Noise(100000));

    // A missing file is named before the archive is touched.
    const QByteArray before = ReadFile(archive);
    // The two existing files come before the missing one in the list, so an unchanged archive
    // shows that all names are checked before the first is added.
    files.Add(Path("missing.txt"));
    EXPECT_EQ(Raised([&] { Zipper()->AddFiles(archive, files); }),
              ("File does not exist: " + Path("missing.txt")).toStdString());
    EXPECT_TRUE(ReadFile(archive) == before);

    TMemoryStream stream;
    EXPECT_EQ(ErrorOf([&] { Zipper()->AddFilesToStream(archive, files, stream); }),
              "Exception: File does not exist: " + Path("missing.txt"));
    // Uses a file that does exist, so the error comes from the method being unsupported and not
    // from a failed lookup.
    EXPECT_EQ(ErrorOf([&] { Zipper()->AddFileToStream(archive, Path("one/a.txt"), stream); }),
              "EUnsupported: This method is currently unsupported.");
}

TEST_F(ZOLTCompressionPkZipTest, OnlyFileInArchiveWantsExactlyOne) {
    WriteBytes(Path("none.zip"), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    MakeZip(Path("one.zip"), {{"only.txt", "1"}});
    MakeZip(Path("two.zip"), {{"a", "1"}, {"b", "2"}});
    // Works on the concrete class here, not on the interface that Unzipper returns.
    const TInterfacePtr<TZOLTPkZipDecompress> unzip(NewInterfaced<TZOLTPkZipDecompress>());
    EXPECT_EQ(unzip->GetOnlyFileInArchive(Path("one.zip")), "only.txt");
    EXPECT_EQ(Raised([&] { unzip->GetOnlyFileInArchive(Path("none.zip")); }),
              "Expected archive to have only one file - actual: 0");
    EXPECT_EQ(Raised([&] { unzip->GetOnlyFileInArchive(Path("two.zip")); }),
              "Expected archive to have only one file - actual: 2");
}

TEST_F(ZOLTCompressionPkZipTest, ExtractionByMaskRestoresStoredFolders) {
    const QString archive = Path("tree.zip");
    MakeZip(archive, {{"docs/", ""},
                      {"docs/readme.txt", "read me"},
                      {"docs/img/p.png", "png"},
                      {"./top.TXT", "top"},
                      {"empty/", ""}});
    // The mask ignores case and reaches into folders, so it picks "docs/readme.txt" and
    // "./top.TXT". Only the folders those files need are created: "empty/" and "docs/img/" do not
    // appear. The leading "./" is dropped.
    Unzipper()->ExtractFile(QStringLiteral("*.txt"), archive, Path("out"));
    EXPECT_EQ(Tree(Path("out")), QStringList({"docs/", "docs/readme.txt", "top.TXT"}));
    // "docs/img/" has no entry of its own and is created for "p.png", whereas "empty/" exists only
    // because of its own entry.
    Unzipper()->ExtractAll(archive, Path("all"));
    EXPECT_EQ(Tree(Path("all")), QStringList({"docs/", "docs/img/", "docs/img/p.png",
                                              "docs/readme.txt", "empty/", "top.TXT"}));

    TBytesStream stream(QByteArray("stale"));
    // A bare file name in another case finds "docs/readme.txt". The stream's old content is
    // replaced and the position set back to 0.
    Unzipper()->ExtractFileToStream(QStringLiteral("README.TXT"), archive, stream);
    EXPECT_EQ(stream.Bytes(), "read me");
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(Raised([&] { Unzipper()->ExtractFileToStream("nope.txt", archive, stream); }),
              ("Cannot find \"nope.txt\" in archive \"" + archive + "\"").toStdString());
    EXPECT_EQ(
        RaisedMessage<EZOLTZipError>([&] { Unzipper()->ExtractAll(Path("no.zip"), Path("x")); }),
        "Cannot open archive \"" + Path("no.zip") + "\": No such file");
}

// Every archive holds a harmless entry first: a refused archive writes nothing at all.
TEST_F(ZOLTCompressionPkZipTest, EntriesLeavingTheTargetAreRefusedAndNothingIsWritten) {
    const QString outside = Path("outside");
    const QString target = Path("target");
    const QString archive = Path("hostile.zip");
    QDir().mkpath(outside);
    // Entries follow the harmless one in the archive; Refused is the entry name the error must
    // quote, and Why is the reason at its end.
    struct TCase {
        std::vector<TZipTestEntry> Entries;
        QString Refused;
        QString Why;
    };
    const QString leaves = QStringLiteral("its path leaves the folder \"%1\"").arg(target);
    // "sub/../../evil.txt" goes down one level and up two, so it ends beside the target.
    // Backslashes count as separators, and a drive letter makes a path absolute on any platform.
    // In the last case the error must name the link itself, not the file meant to go through it.
    const std::vector<TCase> cases = {
        {{{"../evil.txt", "x"}}, "../evil.txt", leaves},
        {{{"sub/../../evil.txt", "x"}}, "sub/../../evil.txt", leaves},
        {{{"..\\evil.txt", "x"}}, "..\\evil.txt", leaves},
        {{{outside + "/abs.txt", "x"}}, outside + "/abs.txt", "its path is absolute"},
        {{{"C:/evil.txt", "x"}}, "C:/evil.txt", "its path is absolute"},
        {{{"link", outside.toUtf8(), true}}, "link", "it is a symbolic link"},
        {{{"link", outside.toUtf8(), true}, {"link/evil.txt", "x"}},
         "link",
         "it is a symbolic link"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Refused.toStdString());
        std::vector<TZipTestEntry> entries{{"good.txt", "good"}};
        entries.insert(entries.end(), c.Entries.begin(), c.Entries.end());
        MakeZip(archive, entries);
        // The arg overload with several values fills all places in one pass, so a "%" sequence
        // inside a name or path is not replaced again.
        const QString expected = QStringLiteral("Cannot extract \"%1\" from archive \"%2\": %3")
                                     .arg(c.Refused, archive, c.Why);

        EXPECT_EQ(RaisedMessage<EZOLTZipError>([&] { Unzipper()->ExtractAll(archive, target); }),
                  expected);
        // The type code interface must refuse the same entries with the same text, even though its
        // ExtractFile drops stored folders when it writes.
        const TInterfacePtr<IZOLTCompressIntf> pkzip = ZOLTGetCompressIntf("Z");
        EXPECT_EQ(RaisedMessage<EZOLTZipError>(
                      [&] { pkzip->ExtractFile("*.*", archive, target, nullptr); }),
                  expected);
        // Even "good.txt", which precedes the refused entry, must be absent after both attempts,
        // so checking has to cover the entries before any of them is written.
        EXPECT_EQ(Tree(target), QStringList());
        EXPECT_EQ(Tree(outside), QStringList());
        // This is where "../evil.txt" would land, since the target sits directly under the test
        // folder.
        EXPECT_FALSE(QFileInfo::exists(Path("evil.txt")));

        // Into a stream nothing lands on disk, so every entry may be read.
        TMemoryStream stream;
        Unzipper()->ExtractFileToStream(c.Refused, archive, stream);
        // For a link entry the stream receives the stored target path as plain bytes, so its size
        // is the length of that path.
        EXPECT_EQ(stream.Size(), c.Entries.front().Data.size());
    }
}

TEST_F(ZOLTCompressionPkZipTest, SymbolicLinksAlreadyInTheTargetAreNotFollowed) {
    const QString outside = Path("outside");
    const QString target = Path("target");
    WriteBytes(outside + "/victim.txt", "precious");
    QDir().mkpath(target);
    // The first link stands in for a folder in the middle of an entry's path, the second for the
    // file at its end. Both positions must be checked before writing.
    ASSERT_TRUE(QFile::link(outside, target + "/out"));
    ASSERT_TRUE(QFile::link(outside + "/victim.txt", target + "/file.txt"));

    const QString archive = Path("a.zip");
    for (const auto &[entry, link] :
         {std::pair{QStringLiteral("out/victim.txt"), target + "/out"},
          std::pair{QStringLiteral("file.txt"), target + "/file.txt"}}) {
        // Replaces the archive on each pass, so it holds just the entry under test. The error
        // quotes both the entry and the full path of the link on disk.
        MakeZip(archive, {{entry, "overwritten"}});
        EXPECT_EQ(RaisedMessage<EZOLTZipError>([&] { Unzipper()->ExtractAll(archive, target); }),
                  QStringLiteral("Cannot extract \"%1\" from archive \"%2\": \"%3\" is a symbolic "
                                 "link")
                      .arg(entry, archive, link));
    }
    // Checks the content as well as the listing, since an overwritten file would leave the listing
    // unchanged.
    EXPECT_EQ(ReadFile(outside + "/victim.txt"), "precious");
    EXPECT_EQ(Tree(outside), QStringList({"victim.txt"}));
}

TEST_F(ZOLTCompressionPkZipTest, CallbackHearsProgressAndItsAbortLeavesNothingBehind) {
    const QByteArray big = Noise(2 * 1024 * 1024);
    TBytesStream source(big);
    TBytesStream packed;
    const TInterfacePtr<TNotingCallback> noting(NewInterfaced<TNotingCallback>());
    Zipper(noting)->CompressStream(source, packed);
    EXPECT_EQ(noting->Starts, 1);
    EXPECT_EQ(noting->Finishes, 1);
    ASSERT_FALSE(noting->Progresses.isEmpty());
    EXPECT_EQ(noting->Progresses.last(), 100);
    // The filter keeps non-empty messages, so progress during compression is expected to come
    // without any text.
    EXPECT_EQ(noting->Messages.filter(QRegularExpression(".+")), QStringList());

    const TInterfacePtr<TNotingCallback> aborting(NewInterfaced<TNotingCallback>());
    aborting->AbortAtFirst = true;
    TBytesStream aborted;
    // The source was already read by the run above; compression starts from its beginning whatever
    // its position.
    EXPECT_EQ(ErrorOf([&] { Zipper(aborting)->CompressStream(source, aborted); }),
              "EAbort: Operation aborted");
    // CompressFinish is called after an abort too, so a callback can rely on it for tidying up.
    // The count is checked here because the same object is used again for extraction below.
    EXPECT_EQ(aborting->Finishes, 1);
    EXPECT_EQ(aborted.Size(), 0);

    // An extraction stopped inside an entry leaves no partial file, nor an older one changed.
    const QString archive = Path("big.zip");
    MakeZip(archive, {{"big.bin", big}});
    // An older file under the entry's name shows that extraction must not open the final file for
    // writing until the entry is complete.
    WriteBytes(Path("out/big.bin"), "older");
    EXPECT_EQ(ErrorOf([&] { Unzipper(aborting)->ExtractAll(archive, Path("out")); }),
              "EAbort: Operation aborted");
    EXPECT_EQ(Tree(Path("out")), QStringList({"big.bin"}));
    // "older" is intact and no second file lies beside it; the temp folder must be empty as well.
    EXPECT_EQ(ReadFile(Path("out/big.bin")), "older");
    EXPECT_EQ(Tree(TempFolder()), QStringList());
}

TEST_F(ZOLTCompressionPkZipTest, DataIsZipByItsSignatureWhateverTheName) {
    // All four bytes PK\x03\x04 are needed, and nothing has to follow them. An archive without
    // entries begins with PK\x05\x06 and so is not recognised here, although DecompressStream
    // accepts one. Short and empty files give false, not an error.
    const std::vector<std::pair<QByteArray, bool>> cases = {
        {QByteArray("PK\x03\x04rest", 8), true},
        {QByteArray("PK\x03\x04", 4), true},
        {QByteArray("PK\x03", 3), false},
        {QByteArray("PK\x05\x06", 4), false},
        {QByteArray(), false},
    };
    for (const auto &[bytes, isZip] : cases) {
        WriteBytes(Path("data.txt"), bytes);
        EXPECT_EQ(TZOLTPkZipCompress::IsDataThisType(Path("data.txt")), isZip)
            << bytes.toHex().toStdString();
        EXPECT_EQ(TZOLTPkZipDecompress::IsDataThisType(Path("data.txt")), isZip);
    }
}

TEST_F(ZOLTCompressionPkZipTest, TypeCodesStartingWithCapitalZChooseZip) {
    // Only the first character counts, and its case matters: "ZIP" gives an interface, while
    // "zip", "X" and an empty code give none.
    for (const auto &[code, isZip] :
         {std::pair{"Z", true}, std::pair{"ZIP", true}, std::pair{"", false},
          std::pair{"zip", false}, std::pair{"X", false}})
        EXPECT_EQ(bool(ZOLTGetCompressIntf(QString::fromLatin1(code))), isZip) << code;

    TStringList ids;
    TStringList names;
    ids.Add(QStringLiteral(""));
    names.Add(QStringLiteral("(none)"));
    // Appends to both lists and keeps what they hold, so a caller can put its own "(none)" choice
    // first. The two lists stay parallel by index.
    ZOLTFillCompressList(ids, names);
    EXPECT_EQ(Lines(ids), QStringList({"", "Z"}));
    EXPECT_EQ(Lines(names), QStringList({"(none)", "PKZIP"}));
}

TEST_F(ZOLTCompressionPkZipTest, TypeCodeZipExtractsByNameAndReportsStatus) {
    // One object serves the whole test, so anything it kept from an earlier call would show in the
    // later ones. Its methods take the file or name list before the archive, the reverse of the
    // other interface.
    const TInterfacePtr<IZOLTCompressIntf> zip = ZOLTGetCompressIntf("Z");
    const QString archive = Path("p.zip");
    WriteBytes(Path("in/first.txt"), "first");
    TStringList files;
    files.Add(Path("in/first.txt"));
    QList<int> progress;
    zip->AddFiles(files, archive,
                  [&](int Progress, const QString &, bool &) { progress << Progress; });
    EXPECT_FALSE(progress.isEmpty());

    TStringList names;
    // A null callback is accepted where no status is wanted.
    zip->ListFiles(names, archive, nullptr);
    EXPECT_EQ(Lines(names), QStringList({"first.txt"}));
    // The archive is read afresh after it changed.
    WriteBytes(Path("in/second.txt"), "second");
    files.Clear();
    files.Add(Path("in/second.txt"));
    zip->AddFiles(files, archive, nullptr);
    zip->ListFiles(names, archive, nullptr);
    EXPECT_EQ(Lines(names), QStringList({"first.txt", "second.txt"}));

    MakeZip(archive, {{"docs/readme.txt", "read me"}, {"docs/", ""}});
    // Unlike ExtractAll, this drops stored folders: "docs/readme.txt" lands as "readme.txt" and
    // the "docs/" entry creates nothing.
    zip->ExtractFile("*.*", archive, Path("out"), nullptr);
    EXPECT_EQ(Tree(Path("out")), QStringList({"readme.txt"}));

    // Appended at the stream's position, then rewound.
    TBytesStream stream(QByteArray("AB"));
    // Position 2 is the end of "AB". This call keeps existing content, where ExtractFileToStream
    // of the other interface replaces it.
    stream.SetPosition(2);
    zip->ExtractFileToStream("docs/readme.txt", archive, stream, nullptr);
    EXPECT_EQ(stream.Bytes(), "ABread me");
    EXPECT_EQ(stream.Position(), 0);

    // Cancelling at the first report must raise EAbort even for an archive this small, so at least
    // one report has to come before extraction finishes.
    EXPECT_EQ(ErrorOf([&] {
                  zip->ExtractFile("*.*", archive, Path("cancelled"),
                                   [](int, const QString &, bool &Cancelled) { Cancelled = true; });
              }),
              "EAbort: Operation aborted");
    EXPECT_EQ(Tree(Path("cancelled")), QStringList());
}
