/*
 * Checks how compression helpers are registered, found and driven, using a fake zip pair that
 * never touches a real archive. The fixture registers both classes under ID 7 before each test and
 * removes them afterwards. A lookup by ID or extension then hands out a helper, and the stream
 * calls do that lookup themselves. The fake compressor leaves traces to check: the names of added
 * files go into a shared list, and packed bytes carry a marker and a call number, which the fake
 * decompressor takes off again.
 */
#include "uZOLTCompression.h"

#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ExceptionText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A back-end whose "archive" notes what was added to it, and whose streams are marked copies.
QStringList Added;

class TTestZipCompress : public TZOLTCompressionHelperCompress {
    ZOLT_COMPRESSION_HELPER(TTestZipCompress)
public:
    using TZOLTCompressionHelperCompress::TZOLTCompressionHelperCompress;
    static int CompressionID() { return 7; }
    static QString CompressionFileExt() { return QStringLiteral("zip"); }

    // The inherited method comes first because it raises when a file is missing; no name is noted
    // unless all the files exist.
    void AddFiles(const QString &Filename, const TStrings &Files) override {
        TZOLTCompressionHelperCompress::AddFiles(Filename, Files);
        // QDir::dirName() gives the last part of a path, which here is the file name without its
        // folder.
        for (int i = 0; i < Files.Count(); ++i)
            Added << QDir(Files.Strings(i)).dirName();
    }
    void AddStream(const QString &, const QString &, TMemoryStream &) override {}
    void CompressStream(TStream &SrcStream, TStream &CompStream) override {
        // Rewinds the source, so the same stream can be packed more than once.
        SrcStream.SetPosition(0);
        // The call number belongs to the instance, so it shows whether a helper was reused: abc
        // gives Zabc1 on the first call and would give Zabc2 on a second.
        const QByteArray data = "Z" + SrcStream.ReadBytes() + QByteArray::number(++Calls);
        CompStream.WriteBuffer(data.constData(), data.size());
    }
    int Calls = 0;
};

class TTestZipDecompress : public TZOLTCompressionHelperDecompress {
    ZOLT_COMPRESSION_HELPER(TTestZipDecompress)
public:
    using TZOLTCompressionHelperDecompress::TZOLTCompressionHelperDecompress;
    static int CompressionID() { return 7; }
    static QString CompressionFileExt() { return QStringLiteral("zip"); }

    void DecompressStream(TStream &SrcStream, TStream &DecompStream) override {
        // Starts after the leading Z; the write below then drops the last byte, the call number.
        // Zabc1 becomes abc, which needs a number of one digit.
        SrcStream.SetPosition(1);
        const QByteArray data = SrcStream.ReadBytes();
        DecompStream.WriteBuffer(data.constData(), data.size() - 1);
    }
    void ExtractAll(const QString &, const QString &) override {}
    void ExtractFile(const QString &, const QString &, const QString &) override {}
    void ExtractFileToStream(const QString &, const QString &, TMemoryStream &) override {}
    void ListFiles(const QString &, TStrings &) override {}
};

class ZOLTCompressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZOLTCompressItems().Add(ZOLTCompressClassOf<TTestZipCompress>());
        ZOLTDecompressItems().Add(ZOLTDecompressClassOf<TTestZipDecompress>());
        // The list is global, so names from an earlier test would otherwise still be in it.
        Added.clear();
    }
    // The registries belong to the whole process, so the fakes are taken out again for the tests
    // that follow.
    void TearDown() override {
        ZOLTCompressItems().Remove(ZOLTCompressClassOf<TTestZipCompress>());
        ZOLTDecompressItems().Remove(ZOLTDecompressClassOf<TTestZipDecompress>());
    }
};

} // namespace

TEST_F(ZOLTCompressionTest, HelpersAreFoundByIDAndByExtensionInAnyCase) {
    const TInterfacePtr<IZOLTCompressionCompressIntf> byExt =
        TZOLTCompression::GetCompressIntf(QStringLiteral("ZIP"));
    ASSERT_TRUE(byExt);
    EXPECT_EQ(byExt->GetCompressionID(), 7);
    ASSERT_TRUE(TZOLTCompression::GetDecompressIntf(QStringLiteral("Zip")));
    EXPECT_EQ(TZOLTCompression::GetDecompressIntf(7)->GetCompressionID(), 7);

    // An unknown ID gives an empty pointer, which the caller has to test for, while an unknown
    // extension raises.
    EXPECT_FALSE(TZOLTCompression::GetCompressIntf(8));
    EXPECT_FALSE(TZOLTCompression::GetDecompressIntf(8));
    EXPECT_EQ(Raised([] { TZOLTCompression::GetCompressIntf(QStringLiteral("rar")); }),
              "Could not find compression with ext: rar");
    EXPECT_EQ(Raised([] { TZOLTCompression::GetDecompressIntf(QStringLiteral("7z")); }),
              "Could not find compression with ext: 7z");
}

TEST_F(ZOLTCompressionTest, StreamsGoThroughANewHelperEachTimeOrNotAtAll) {
    TBytesStream source(QByteArray("abc"));
    TBytesStream packed;
    // Two helpers, one after the other, share nothing: each counts from 1.
    TZOLTCompression::CompressStream(source, packed, 7);
    // Output goes on at the packed stream's current position, so the second result follows the
    // first. A shared helper would have ended it with 2.
    TZOLTCompression::CompressStream(source, packed, 7);
    EXPECT_EQ(packed.Bytes(), "Zabc1Zabc1");

    TBytesStream untouched(QByteArray("keep"));
    // With an unknown ID the stream calls do nothing and raise nothing, so the caller is not told
    // that no bytes were written.
    TZOLTCompression::CompressStream(source, untouched, 99);
    TZOLTCompression::DecompressStream(source, untouched, 99);
    EXPECT_EQ(untouched.Bytes(), "keep");

    TBytesStream back;
    TBytesStream one(QByteArray("Zabc1"));
    TZOLTCompression::DecompressStream(one, back, 7);
    EXPECT_EQ(back.Bytes(), "abc");
}

TEST_F(ZOLTCompressionTest, MissingFilesAreNamedBeforeAnythingIsAdded) {
    QTemporaryDir dir;
    // Opening for writing is enough to create an empty file, and it is closed as f goes out of
    // scope.
    for (const char *name : {"a.txt", "b.txt"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const TInterfacePtr<IZOLTCompressionCompressIntf> zip = TZOLTCompression::GetCompressIntf(7);
    TStringList files;
    files.Add(dir.filePath("a.txt"));
    // The missing file stands between two that exist: an empty Added afterwards shows that the
    // whole list is checked before the first file is added.
    files.Add(dir.filePath("missing.txt"));
    files.Add(dir.filePath("b.txt"));
    EXPECT_EQ(Raised([&] { zip->AddFiles(QStringLiteral("out.zip"), files); }),
              "File does not exist: " + dir.filePath("missing.txt").toStdString());
    EXPECT_TRUE(Added.isEmpty());
    EXPECT_EQ(Raised([&] { zip->AddFile(QStringLiteral("out.zip"), dir.filePath("none")); }),
              "File does not exist: " + dir.filePath("none").toStdString());

    // The test keeps the concrete pointer to call AddAllFilesInDir on the helper, while hold keeps
    // the object alive.
    auto *helper = NewInterfaced<TTestZipCompress>(TInterfacePtr<IZOLTCompressionCallbackIntf>());
    TInterfacePtr<IZOLTCompressionCompressIntf> hold(helper);
    helper->AddAllFilesInDir(QStringLiteral("out.zip"), dir.path());
    // The order in which a folder lists its files is not guaranteed, so the names are sorted
    // before comparing.
    Added.sort();
    EXPECT_EQ(Added, QStringList({"a.txt", "b.txt"}));
}
