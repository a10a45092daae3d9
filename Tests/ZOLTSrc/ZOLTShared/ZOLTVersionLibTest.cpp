/*
 * Exercises version handling at three levels: comparing dotted version strings, reading version
 * resources from Windows program files, and reading the version record in a named section of ELF
 * binaries. Well-formed input comes from fixtures, from the running test program and its library,
 * or from small builders that assemble resource blocks and ELF files byte by byte. Damaged input
 * is made by cutting or overwriting a good copy. On unusable files GetFileVersion answers with an
 * empty string, while constructing or attaching the info object raises an exception. File tests
 * share a temporary folder through their fixture class.
 */
#include "uZOLTVersionLib.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "ExceptionText.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>

namespace {

using TInfo = ZOLTVersionLib::TZOLTFileVersionInfo;
using TFlags = TInfo::TFileFlags;

// Raised when nothing usable is found in the file at all. The second text belongs to data that was
// found but does not parse, such as a broken block or an ELF record with a foreign heading.
const QString NoVersionInfo = QStringLiteral("File contains no version information");
const QString InvalidInfo =
    QStringLiteral("File contains no version information or invalid information");

// -- version numbers

TEST(VersionLib, VersionIsValidWantsFourPartsFrom0To999) {
    // Leading zeros pass, but signs, spaces, a hexadecimal prefix and empty parts do not. The last
    // row has a part too large for 32 bits, so an overflow must not wrap round into the valid
    // range.
    const std::pair<const char *, bool> Cases[] = {
        {"5.0.4.912", true},
        {"0.0.0.0", true},
        {"999.999.999.999", true},
        {"05.0.4.1", true},
        {"5.0.4", false},
        {"5.0.4.1000", false},
        {"5.0.-1.2", false},
        {"5.0.a.1", false},
        {"", false},
        {"5.0.4.1.2", false},
        {"5.0.4.", false},
        {".5.0.4", false},
        {"5..4.1", false},
        {"5.0. 4.1", false},
        {" 5.0.4.1", false},
        {"5.0.4.1 ", false},
        {"5,0,4,1", false},
        {"0x5.0.4.1", false},
        {"5.0.4.99999999999", false},
    };
    for (const auto &[Version, Valid] : Cases)
        EXPECT_EQ(ZOLTVersionLib::VersionIsValid(QString::fromLatin1(Version)), Valid) << Version;
}

TEST(VersionLib, CompareIsNumericPartByPart) {
    struct Case {
        const char *Version, *Pivot;
        int Result;
    };
    const Case Cases[] = {
        {"5.0.4.912", "5.0.4.1000", -1}, {"5.1.0.0", "5.0.99.99", 1}, {"5.0.4.912", "5.0.4.912", 0},
        {"5.0.10.1", "5.0.9.1", 1},      {"05.0.4.1", "5.0.4.1", 0},  {"4.9.9.9", "5.0.0.0", -1},
        {"5.0.0.1000", "5.0.0.999", 1}, // no 0 to 999 bound here
        {"5.0.0.1", "5.0.0.0", 1},       {"5.0.0.0", "5.0.0.1", -1},
    };
    for (const Case &C : Cases)
        EXPECT_EQ(ZOLTVersionLib::Compare(C.Version, C.Pivot), C.Result)
            << C.Version << " " << C.Pivot;
}

TEST(VersionLib, CompareRaisesOnMissingOrMalformedVersions) {
    // The two helpers differ in the exception type they expect, so the tests separate an empty
    // argument from one that is present but cannot be compared.
    auto Missing = [](const char *V, const char *P) {
        return RaisedMessage<EZOLTVersionLibCompareException>(
            [&] { ZOLTVersionLib::Compare(V, P); });
    };
    auto Unsupported = [](const char *V, const char *P) {
        return RaisedMessage<EZOLTVersionLibCompareNotSupported>(
            [&] { ZOLTVersionLib::Compare(V, P); });
    };
    EXPECT_EQ(Missing("", "5.0.0.0"), "ZOLTVersionLib::Compare: Version not initialized!");
    // With both arguments empty the message names Version, which shows that it is checked ahead of
    // the pivot.
    EXPECT_EQ(Missing("", ""), "ZOLTVersionLib::Compare: Version not initialized!");
    EXPECT_EQ(Missing("5.0.0.0", ""), "ZOLTVersionLib::Compare: PivotVersion not initialized!");
    EXPECT_EQ(Unsupported("5.0.4", "5.0.4.1"),
              "Cannot compare unless version has 4 parts - Version: 5.0.4 Pivot: 5.0.4.1");
    EXPECT_EQ(Unsupported("5.0.4.1", "5.0.4.1.0"),
              "Cannot compare unless version has 4 parts - Version: 5.0.4.1 Pivot: 5.0.4.1.0");
    EXPECT_EQ(Unsupported("5.0.a.1", "5.0.4.1"),
              "Version is non numeric - Version: 5.0.a.1 Pivot: 5.0.4.1");
    EXPECT_EQ(Unsupported("5.0.4.1", "5.0.4. 1"),
              "Version is non numeric - Version: 5.0.4.1 Pivot: 5.0.4. 1");
    EXPECT_EQ(Unsupported("5.0.-1.1", "5.0.4.1"),
              "Version is non numeric - Version: 5.0.-1.1 Pivot: 5.0.4.1");
    EXPECT_EQ(Unsupported("5..4.1", "5.0.4.1"),
              "Version is non numeric - Version: 5..4.1 Pivot: 5.0.4.1");
    // The first differing part decides before a later bad part is looked at.
    EXPECT_EQ(ZOLTVersionLib::Compare("4.0.0.x", "5.0.0.0"), -1);
}

// -- version resources of Windows program files

class VersionLibFiles : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test writes to a folder
    // that was not created.
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    // A copy of a fixture (or of given bytes) in the temporary folder.
    QString Write(const QString &Name, const QByteArray &Bytes) {
        const QString Path = FDir.filePath(Name);
        // Truncate lets loops reuse one name for each variant without keeping the tail of a longer
        // predecessor. The local QFile closes on return, so the bytes are flushed before the
        // caller opens the path.
        QFile File(Path);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Bytes);
        return Path;
    }
    static QByteArray Fixture(const QString &Name) {
        // The path prefix ":/" reads from Qt resources compiled into the program, so the fixtures
        // do not depend on the working directory. Windows-style readers need a real path, hence
        // FixturePath copies them out.
        QFile File(QStringLiteral(":/VersionLib/") + Name);
        EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << Name.toStdString();
        return File.readAll();
    }
    QString FixturePath(const QString &Name) { return Write(Name, Fixture(Name)); }

    QTemporaryDir FDir;
};

TEST_F(VersionLibFiles, ReadsThePEVersionResource) {
    for (const char *Name : {"version64.dll", "version32.dll"}) {
        SCOPED_TRACE(Name);
        const QString Path = FixturePath(Name);
        EXPECT_EQ(ZOLTVersionLib::GetFileVersion(Path), "5.0.4.912");

        TInfo Info(Path);
        EXPECT_EQ(Info.FileVersion(), "5.0.4.912");
        EXPECT_EQ(Info.ProductVersion(), "5.1.0.0");
        EXPECT_EQ(Info.CompanyName(), "Example Works");
        EXPECT_EQ(Info.FileDescription(), "Version fixture");
        EXPECT_EQ(Info.ProductName(), "Fixture Suite");
        EXPECT_EQ(Info.LegalCopyright(), QString::fromUtf8("Copyright © Example Works"));
        EXPECT_EQ(Info.Comments(), "");
        EXPECT_EQ(Info.PrivateBuild(), "");
        EXPECT_EQ(Info.Items().Count(), 6);
        EXPECT_EQ(Info.BinFileVersion(), "5.0.4.912");
        EXPECT_EQ(Info.BinProductVersion(), "5.1.0.0");
        EXPECT_EQ(Info.FixedInfo().dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(Info.FileOS(), 0x40004u);
        EXPECT_EQ(Info.FileType(), 2u);
        EXPECT_EQ(Info.FileSubType(), 0u);
        EXPECT_EQ(Info.FileFlags(), TInfo::TFileFlagSet({TFlags::ffDebug, TFlags::ffPreRelease}));

        EXPECT_EQ(Info.LanguageCount(), 2);
        // Each value keeps the code page in the high word and the language in the low word:
        // 0x04B00409 is language 0409 with code page 04B0. Table names in the resource put the
        // language first.
        EXPECT_EQ(Info.Languages(), QList<quint32>({0x04B00409, 0x04E40407}));
        EXPECT_EQ(Info.TranslationCount(), 2);
        EXPECT_EQ(Info.Translations(), QList<quint32>({0x04B00409, 0x04E40407}));
        EXPECT_TRUE(Info.TranslationMatchesLanguages(true));

        Info.SetLanguageIndex(1);
        EXPECT_EQ(Info.LanguageIndex(), 1);
        EXPECT_EQ(Info.CompanyName(), "Beispielwerke");
        EXPECT_EQ(Info.FileVersion(), "5.0.4.913");
        EXPECT_EQ(Info.Comments(), "Zweite Sprache");
        EXPECT_EQ(Info.ProductName(), "");
        // Two languages allow indexes 0 and 1, so 2 and -1 are the nearest values outside. A
        // refused change must leave the current index at 1.
        for (int Bad : {2, -1}) {
            EXPECT_EQ(RaisedMessage<ZOLTVersionLib::EZOLTFileVersionInfoError>(
                          [&] { Info.SetLanguageIndex(Bad); }),
                      "Illegal language index");
        }
        EXPECT_EQ(Info.LanguageIndex(), 1);
    }
}

TEST_F(VersionLibFiles, FilesWithoutVersionInformation) {
    // The entries fail at different stages: a program without the resource, a file with only the
    // first two letters right, an empty file, a path that does not exist, and a folder.
    const QString Paths[] = {
        FixturePath("noversion.dll"),
        Write("text.txt", "MZ but not a program"),
        Write("empty.bin", ""),
        FDir.filePath("missing.dll"),
        FDir.path(),
    };
    for (const QString &Path : Paths) {
        SCOPED_TRACE(Path.toStdString());
        EXPECT_EQ(ZOLTVersionLib::GetFileVersion(Path), "");
        EXPECT_EQ(
            RaisedMessage<ZOLTVersionLib::EZOLTFileVersionInfoError>([&] { TInfo Info(Path); }),
            NoVersionInfo);
    }
}

quint32 Get32(const QByteArray &B, int At) {
    // Each byte goes through uchar first. Where char is signed, a byte such as 0xF0 would
    // otherwise widen to 0xFFFFFFF0 and overwrite the higher bytes.
    return quint32(uchar(B[At])) | quint32(uchar(B[At + 1])) << 8 |
           quint32(uchar(B[At + 2])) << 16 | quint32(uchar(B[At + 3])) << 24;
}

void Put32(QByteArray &B, int At, quint32 V) {
    for (int I = 0; I < 4; ++I)
        B[At + I] = char(V >> (8 * I));
}

TEST_F(VersionLibFiles, TruncatedPEFilesReadAsNoVersion) {
    const QByteArray Good = Fixture("version64.dll");
    // The resource's data entry: the version data at RVA 0x4058 (file offset 0xA58), the last
    // thing the file needs.
    ASSERT_EQ(Get32(Good, 0xA48), 0x4058u);
    // The data entry holds the RVA at 0xA48 and the size at 0xA4C. The section's data starts at
    // file offset 0xA00, so RVA 0x4058 lies 0x58 bytes into it, at 0xA58. Adding the size gives
    // the first length at which the version is complete.
    const int Needed = 0xA58 + int(Get32(Good, 0xA4C));
    ASSERT_LE(Needed, Good.size());
    // Tries each length from zero up. One byte short of Needed must still give an empty version,
    // and from Needed on the full one; bytes missing after that point do not matter.
    for (int Length = 0; Length < Good.size(); ++Length) {
        const QString Version = ZOLTVersionLib::GetFileVersion(Write("cut.dll", Good.left(Length)));
        ASSERT_EQ(Version, Length >= Needed ? "5.0.4.912" : "") << Length;
    }
}

TEST_F(VersionLibFiles, BadPEOffsetsAndSizesReadAsNoVersion) {
    const QByteArray Good = Fixture("version64.dll");
    // The DOS header stores the position of the PE header at 0x3C.
    const int PE = int(Get32(Good, 0x3C));
    ASSERT_EQ(Good.mid(PE, 4), QByteArray("PE\0\0", 4));
    // The optional header follows the 4-byte signature and the 20-byte file header, which makes
    // 24.
    const int Optional = PE + 24;
    ASSERT_EQ(Get32(Good, PE + 20) & 0xFFFF, 240u); // SizeOfOptionalHeader
    // In a 64-bit image the data directories begin 112 bytes into the optional header and take 8
    // bytes each. The resource directory has index 2, so it sits at 112 + 16 = 128. The 240
    // asserted above is 112 plus 16 directories of 8 bytes.
    const int ResourceDir = Optional + 112 + 2 * 8;
    struct Case {
        const char *What;
        int At;
        quint32 Value;
        int Bytes;
    };
    // Offsets from 0xA00 on are inside the resource directory: 0xA0E is the count of ID entries
    // and 0xA14 the first entry's target. The high bit of a target marks a subdirectory, so
    // 0x80000000 points back at the root itself and a reader that follows it must not loop for
    // ever.
    const Case Cases[] = {
        {"PE header past the end", 0x3C, 0xFFFFFFF0, 4},
        {"PE header at the start", 0x3C, 0, 4},
        {"many sections", PE + 6, 0xFFFF, 2},
        {"no sections", PE + 6, 0, 2},
        {"huge optional header", PE + 20, 0xFFFF, 2},
        {"short optional header", PE + 20, 16, 2},
        {"unknown optional magic", Optional, 0x1234, 2},
        {"few data directories", Optional + 108, 2, 4},
        {"resource RVA past the image", ResourceDir, 0xFFFFFFF0, 4},
        {"resource RVA zero", ResourceDir, 0, 4},
        {"type entry count huge", 0xA0E, 0xFFFF, 2},
        {"type subdirectory far", 0xA14, 0xFFFFFFF0, 4},
        {"type subdirectory self", 0xA14, 0x80000000, 4},
        {"data RVA wraps", 0xA48, 0xFFFFFFFF, 4},
        {"data size huge", 0xA4C, 0xFFFFFFFF, 4},
        {"data size zero", 0xA4C, 0, 4},
        {"section data past the end", 0, 0, 0}, // filled in below
    };
    // Taken by value because the last case is completed inside the loop while the table stays
    // const.
    for (Case C : Cases) {
        SCOPED_TRACE(C.What);
        QByteArray Bad = Good;
        if (C.Bytes == 0) {
            // The resource section's data on disk: the fourth section header, PointerToRawData.
            C.At = Optional + 240 + 3 * 40 + 20;
            ASSERT_EQ(Get32(Good, C.At), 0xA00u);
            C.Value = 0xFFFFFF00;
            C.Bytes = 4;
        }
        // Writes only the low Bytes bytes, lowest first, so a two-byte field can be changed
        // without touching its neighbour.
        for (int I = 0; I < C.Bytes; ++I)
            Bad[C.At + I] = char(C.Value >> (8 * I));
        const QString Path = Write("bad.dll", Bad);
        EXPECT_EQ(ZOLTVersionLib::GetFileVersion(Path), "");
        EXPECT_THROW(TInfo Info(Path), ZOLTVersionLib::EZOLTFileVersionInfoError);
    }
}

TEST_F(VersionLibFiles, NoSingleCorruptByteCrashesTheReader) {
    const QByteArray Good = Fixture("version32.dll");
    for (int At = 0; At < Good.size(); ++At) {
        QByteArray Bad = Good;
        // Inverts all eight bits of one byte. The resulting version is not checked, since many
        // positions do not affect it; the reader just has to return without an exception.
        Bad[At] = char(~uchar(Bad[At]));
        EXPECT_NO_THROW(ZOLTVersionLib::GetFileVersion(Write("flip.dll", Bad))) << At;
    }
}

// -- version resource blocks in memory

QByteArray Wide(const QString &Text) {
    // QString's size counts 16-bit units, hence the doubling. Two zero bytes then end the text, so
    // a five-letter key takes 12 bytes.
    QByteArray B(reinterpret_cast<const char *>(Text.utf16()), Text.size() * 2);
    return B + QByteArray(2, '\0');
}

void Pad4(QByteArray &B) {
    // Alignment is counted from the start of the buffer. Children are built as separate arrays, so
    // their inner alignment holds only because a parent pads before appending each one.
    while (B.size() % 4)
        B.append('\0');
}

void Put16(QByteArray &B, int At, quint16 V) {
    B[At] = char(V);
    B[At + 1] = char(V >> 8);
}

// A block in the 16-bit-character layout: length, value length, type, key, value, children.
QByteArray Block(const QString &Key, const QByteArray &Value = {}, int ValueLength = -1,
                 quint16 Type = 1, const QList<QByteArray> &Children = {}) {
    // The six header bytes are reserved now and filled in last, because the total length is known
    // only once the children are in. Key "Build" with a 4-byte value gives 6 + 12 = 18, padded to
    // 20, then 24 in all.
    QByteArray B(6, '\0');
    B += Wide(Key);
    Pad4(B);
    B += Value;
    for (const QByteArray &Child : Children) {
        Pad4(B);
        B += Child;
    }
    Put16(B, 0, quint16(B.size()));
    // A negative ValueLength means the value's size in bytes. Callers pass their own count where
    // the format counts 16-bit units, or to make the header disagree with the data.
    Put16(B, 2, quint16(ValueLength >= 0 ? ValueLength : Value.size()));
    Put16(B, 4, Type);
    return B;
}

QByteArray Text(const QString &Key, const QString &Value) {
    return Block(Key, Wide(Value), Value.size() + 1);
}

QByteArray FixedInfo(quint32 Signature = 0xFEEF04BD) {
    QByteArray F(52, '\0');
    const quint32 Values[13] = {Signature,  0x10000, 0x00010002, 0x00030004, 0x00050006,
                                0x00070008, 0x3F,    0x3C,       0x4,        0x1,
                                0,          0,       0};
    for (int I = 0; I < 13; ++I)
        Put32(F, I * 4, Values[I]);
    return F;
}

QByteArray Resource(const QList<QByteArray> &Tables, const QList<QByteArray> &Vars = {},
                    const QByteArray &Fixed = FixedInfo()) {
    QList<QByteArray> Children = {Block("StringFileInfo", {}, 0, 1, Tables)};
    // Without Vars the block is left out altogether, which gives tests a resource that has no
    // translation list at all.
    if (!Vars.isEmpty())
        Children.append(Block("VarFileInfo", {}, 0, 1, Vars));
    return Block("VS_VERSION_INFO", Fixed, -1, 0, Children);
}

QByteArray Translation(const QList<quint32> &Pairs) {
    QByteArray Value;
    for (quint32 Pair : Pairs) {
        // Grows the value by four bytes per pair and writes into the new tail, so the pairs stay
        // in the order given.
        Value.resize(Value.size() + 4);
        Put32(Value, Value.size() - 4, Pair);
    }
    return Block("Translation", Value, -1, 0);
}

std::unique_ptr<TInfo> Attach(const QByteArray &Data) {
    return TInfo::Attach(Data.constData(), Data.size());
}

TEST(VersionInfoBlock, FixedPartStringsAndLanguages) {
    QByteArray Binary(4, '\0');
    Put32(Binary, 0, 0xABCD1234);
    // The first table name carries a 0x prefix and a dash and must still read as language 0409
    // with code page 04B0. Its three binary items have 4, 2 and 10 bytes, with lengths given in
    // 16-bit units as 2, 1 and 5.
    const QByteArray Data =
        Resource({Block("0x0409-04b0", {}, 0, 1,
                        {Text("FileVersion", "1.2.3.4"), Text("SpecialBuild", "nightly"),
                         Block("Build", Binary, 2, 0), Block("Word", Binary.left(2), 1, 0),
                         Block("TooLong", QByteArray(10, '\1'), 5, 0)}),
                  Block("040C04E4", {}, 0, 1, {Text("FileVersion", "1.2.3.5")})},
                 {Translation({0x04B00409})});
    auto Info = Attach(Data);
    EXPECT_EQ(Info->BinFileVersion(), "1.2.3.4");
    EXPECT_EQ(Info->BinProductVersion(), "5.6.7.8");
    EXPECT_EQ(Info->FileType(), 1u);
    // Flags 0x3C under the mask 0x3F.
    EXPECT_EQ(Info->FileFlags(),
              TInfo::TFileFlagSet({TFlags::ffPatched, TFlags::ffPrivateBuild,
                                   TFlags::ffInfoInferred, TFlags::ffSpecialBuild}));
    EXPECT_EQ(Info->FileVersion(), "1.2.3.4");
    EXPECT_EQ(Info->SpecialBuild(), "nightly");
    // Binary values of two or four bytes appear as one little-endian number in hexadecimal after a
    // dollar sign. The stored bytes 34 12 CD AB give $ABCD1234, their first two give $1234, and
    // the ten-byte value gives an empty text.
    EXPECT_EQ(Info->Items().Values("Build"), "$ABCD1234");
    EXPECT_EQ(Info->Items().Values("Word"), "$1234");
    EXPECT_EQ(Info->Items().Values("TooLong"), "");
    EXPECT_EQ(Info->Languages(), QList<quint32>({0x04B00409, 0x04E4040C}));
    // The translation list names one of the two tables, which fails with true and passes with
    // false. Below, with no tables and no translations, the two answers are reversed.
    EXPECT_FALSE(Info->TranslationMatchesLanguages(true));
    EXPECT_TRUE(Info->TranslationMatchesLanguages(false));
    Info->SetLanguageIndex(1);
    EXPECT_EQ(Info->FileVersion(), "1.2.3.5");
    EXPECT_EQ(Info->Items().Count(), 1);

    // The buffer is a temporary that ends with this statement, so the checks below hold only if
    // the object does not read from it later.
    auto NoTranslation = Attach(Resource({}));
    EXPECT_EQ(NoTranslation->LanguageCount(), 0);
    EXPECT_EQ(NoTranslation->Items().Count(), 0);
    EXPECT_TRUE(NoTranslation->TranslationMatchesLanguages(true));
    EXPECT_FALSE(NoTranslation->TranslationMatchesLanguages(false));
    EXPECT_THROW(NoTranslation->SetLanguageIndex(0), ZOLTVersionLib::EZOLTFileVersionInfoError);
}

TEST(VersionInfoBlock, OlderEightBitLayout) {
    // Length, value length, key, value, children; no type word, 8-bit texts.
    auto Narrow = [](const QByteArray &Key, const QByteArray &Value,
                     const QList<QByteArray> &Children, int ValueLength = -1) {
        // The header here has four bytes, against six in the 16-bit layout, so the reader must
        // recognise the layout before it can find the key.
        QByteArray B(4, '\0');
        B += Key + '\0';
        Pad4(B);
        B += Value;
        for (const QByteArray &Child : Children) {
            Pad4(B);
            B += Child;
        }
        Put16(B, 0, quint16(B.size()));
        Put16(B, 2, quint16(ValueLength >= 0 ? ValueLength : Value.size()));
        return B;
    };
    // The translation bytes 09 04 E4 04 are two little-endian words, 0x0409 and 0x04E4, and so
    // match the table name 040904E4. Byte E9 in the company name has to be decoded as a
    // single-byte character to give é.
    const QByteArray Data =
        Narrow("VS_VERSION_INFO", FixedInfo(),
               {Narrow("StringFileInfo", {},
                       {Narrow("040904E4", {},
                               {Narrow("FileVersion", "3.1.0.0\0", {}),
                                Narrow("CompanyName", "Caf\xe9\0", {})})}),
                Narrow("VarFileInfo", {},
                       {Narrow("Translation", QByteArray("\x09\x04\xe4\x04", 4), {})})});
    auto Info = Attach(Data);
    EXPECT_EQ(Info->FileVersion(), "3.1.0.0");
    EXPECT_EQ(Info->CompanyName(), QString::fromUtf8("Café"));
    EXPECT_EQ(Info->Languages(), QList<quint32>({0x04E40409}));
    EXPECT_TRUE(Info->TranslationMatchesLanguages(true));
}

TEST(VersionInfoBlock, BrokenLayoutsRaiseInvalidInformation) {
    const QByteArray Good =
        Resource({Block("040904B0", {}, 0, 1, {Text("FileVersion", "1.0.0.0")})});
    ASSERT_NO_THROW(Attach(Good));
    QByteArray ChildTooLong = Good;
    // The offset follows from the root block: 6 header bytes and 32 for the key make 38, padded to
    // 40, and the 52-byte fixed part ends at 92, which is 0x5C. The next line confirms it by
    // finding the S of the child's key.
    Put16(ChildTooLong, 0x5C, 0x7FFF); // StringFileInfo's length past the root's end
    ASSERT_EQ(ChildTooLong.mid(0x5C + 6, 2), QByteArray("S\0", 2));
    QByteArray RootTooLong = Good;
    Put16(RootTooLong, 0, quint16(Good.size() + 4));
    QByteArray KeyWithoutEnd = Block("VS_VERSION_INFO", FixedInfo(), -1, 0);
    KeyWithoutEnd.truncate(6 + 30); // the key's characters, no NUL
    // The length is rewritten to match the cut block. Otherwise it would be refused for its length
    // and the missing end of the key would not be tested.
    Put16(KeyWithoutEnd, 0, quint16(KeyWithoutEnd.size()));

    const std::pair<const char *, QByteArray> Cases[] = {
        {"wrong root key", Block("VS_VERSION_INFX", FixedInfo(), -1, 0)},
        {"no fixed part", Block("VS_VERSION_INFO", {}, 0, 0)},
        {"short fixed part", Block("VS_VERSION_INFO", FixedInfo().left(48), -1, 0)},
        {"fixed part past the end", Block("VS_VERSION_INFO", FixedInfo().left(40), 52, 0)},
        {"bad signature", Resource({}, {}, FixedInfo(0xFEEF04BE))},
        {"table name not hexadecimal", Resource({Block("0409-ENUS", {}, 0, 1)})},
        {"table name too short", Resource({Block("0409", {}, 0, 1)})},
        {"child past the parent", ChildTooLong},
        {"root past the data", RootTooLong},
        {"key without its end", KeyWithoutEnd},
        {"a few bytes", QByteArray("\x02\0", 2)},
    };
    for (const auto &[What, Data] : Cases) {
        SCOPED_TRACE(What);
        EXPECT_EQ(RaisedMessage<ZOLTVersionLib::EZOLTFileVersionInfoError>([&] { Attach(Data); }),
                  InvalidInfo);
    }
    EXPECT_EQ(RaisedMessage([] { TInfo::Attach(nullptr, 10); }), InvalidInfo);
    // A size of zero is refused even with a valid pointer. It is covered here, so the loop below
    // starts at length 1.
    EXPECT_EQ(RaisedMessage([&] { TInfo::Attach(Good.constData(), 0); }), InvalidInfo);
    // Every shorter copy is refused as a whole, never read past its end.
    for (int Length = 1; Length < Good.size(); ++Length)
        EXPECT_THROW(Attach(Good.left(Length)), ZOLTVersionLib::EZOLTFileVersionInfoError)
            << Length;
}

TEST(VersionInfoBlock, LanguageIdsAndNames) {
    // The halves change places to give the form used in table names, in lower case and padded to
    // eight digits.
    EXPECT_EQ(TInfo::VersionLanguageId(0x04B00409), "040904b0");
    EXPECT_EQ(TInfo::VersionLanguageId(0x04E4040C), "040c04e4");
    EXPECT_EQ(TInfo::VersionLanguageName(0x0409), "English (United States)");
    EXPECT_EQ(TInfo::VersionLanguageName(0x0407), "German (Germany)");
    EXPECT_EQ(TInfo::VersionLanguageName(0), "Language Neutral");
}

// -- the version record of our own ELF binaries

TEST(VersionLibElf, OwnProgramAndLibraryCarryTheirVersion) {
    const QString Program = QCoreApplication::applicationFilePath();
    // The program's version changes from build to build, so the test checks its form and then that
    // the other sources agree with it instead of naming a number.
    const QString Version = ZOLTVersionLib::GetFileVersion(Program);
    EXPECT_TRUE(ZOLTVersionLib::VersionIsValid(Version)) << Version.toStdString();
    TInfo Info(Program);
    EXPECT_EQ(Info.FileVersion(), Version);
    EXPECT_EQ(Info.BinFileVersion(), Version);
    EXPECT_EQ(Info.ProductVersion(), Version);
    EXPECT_EQ(Info.ProductName(), "Kelva");
    EXPECT_EQ(Info.InternalName(), "KVCoreTests");
    EXPECT_EQ(Info.OriginalFilename(), "KVCoreTests");
    EXPECT_EQ(Info.LanguageCount(), 1);

    Dl_info Library{};
    // dladdr finds the file that contains a given address and returns 0 on failure. Taking a
    // library function's address gives the path of the library actually loaded, and the name check
    // below makes sure it is not the test program itself.
    ASSERT_NE(dladdr(reinterpret_cast<void *>(&ZOLTVersionLib::GetFileVersion), &Library), 0);
    const QString LibraryPath = QString::fromLocal8Bit(Library.dli_fname);
    ASSERT_TRUE(LibraryPath.endsWith("libKVLib.so")) << LibraryPath.toStdString();
    EXPECT_EQ(ZOLTVersionLib::GetFileVersion(LibraryPath), Version);
    EXPECT_EQ(TInfo(LibraryPath).InternalName(), "KVLib");
}

// A small ELF file: the null section, the section names, the version record and a section
// without file contents; the section headers last.
struct TElf {
    bool Is64 = true;
    bool BigEndian = false;
    // The explicit length keeps the embedded NULs that separate the entries. Without it the array
    // would end after KVVERSION1.
    QByteArray Record = QByteArray("KVVERSION1\0FileVersion=1.2.3.4\0ProductName=Test\0\0", 50);
    QByteArray SectionName = "kv_version";

    // Offsets of interest in what Build made.
    int TableAt = 0, RecordHeaderAt = 0;

    void Put(QByteArray &B, int At, quint64 V, int Bytes) const {
        // Counts from the lowest byte and mirrors the position for big-endian files: 0x1000 in
        // four bytes is stored as 00 10 00 00 or as 00 00 10 00.
        for (int I = 0; I < Bytes; ++I)
            B[At + (BigEndian ? Bytes - 1 - I : I)] = char(V >> (8 * I));
    }
    int Word() const { return Is64 ? 8 : 4; }

    QByteArray Build() {
        // Section headers refer to names by offset in this table: .shstrtab is at 1 and the
        // record's name at 11. The .bss name starts at 12 plus the length of SectionName, which is
        // 22 for the default.
        const QByteArray Names =
            QByteArray("\0.shstrtab\0", 11) + SectionName + '\0' + QByteArray(".bss\0", 5);
        QByteArray B(Is64 ? 64 : 52, '\0');
        B.replace(0, 4,
                  "\x7f"
                  "ELF");
        B[4] = char(Is64 ? 2 : 1);
        B[5] = char(BigEndian ? 2 : 1);
        B[6] = 1;
        const int NamesAt = B.size();
        B += Names;
        const int RecordAt = B.size();
        B += Record;
        Pad4(B);
        // The table starts after the padded contents, at 144 for the default 64-bit file: 64
        // header bytes, 27 of names and 50 of record make 141.
        TableAt = B.size();
        const int EntrySize = Is64 ? 64 : 40;
        struct Section {
            quint32 Name, Type;
            quint64 Offset, Size;
        };
        // The types are the ELF ones: 0 unused, 3 string table, 1 contents, 8 no contents in the
        // file. The last section claims 0x1000 bytes that the file does not have, so a reader must
        // not reject the file for it.
        const Section Sections[] = {
            {0, 0, 0, 0},
            {1, 3, quint64(NamesAt), quint64(Names.size())},
            {11, 1, quint64(RecordAt), quint64(Record.size())},
            {quint32(12 + SectionName.size()), 8, 0, 0x1000},
        };
        for (const Section &S : Sections) {
            QByteArray E(EntrySize, '\0');
            Put(E, 0, S.Name, 4);
            Put(E, 4, S.Type, 4);
            Put(E, Is64 ? 24 : 16, S.Offset, Word());
            Put(E, Is64 ? 32 : 20, S.Size, Word());
            B += E;
        }
        // The record is section 2, after the null section and the names. For the default file its
        // header is at 144 + 128 = 272.
        RecordHeaderAt = TableAt + 2 * EntrySize;
        // These four fields of the ELF header give the table's offset, the entry size, the number
        // of sections and the index of the names section. Their positions depend on the class
        // because addresses are 4 or 8 bytes wide.
        Put(B, Is64 ? 0x28 : 0x20, quint64(TableAt), Word());
        Put(B, Is64 ? 0x3A : 0x2E, quint64(EntrySize), 2);
        Put(B, Is64 ? 0x3C : 0x30, 4, 2);
        Put(B, Is64 ? 0x3E : 0x32, 1, 2);
        return B;
    }
};

TEST_F(VersionLibFiles, ElfRecordInEveryClassAndByteOrder) {
    for (const bool Is64 : {true, false}) {
        for (const bool BigEndian : {false, true}) {
            SCOPED_TRACE(std::to_string(Is64) + std::to_string(BigEndian));
            TElf Elf;
            Elf.Is64 = Is64;
            Elf.BigEndian = BigEndian;
            const QString Path = Write("record.so", Elf.Build());
            EXPECT_EQ(ZOLTVersionLib::GetFileVersion(Path), "1.2.3.4");
            EXPECT_EQ(TInfo(Path).ProductName(), "Test");
        }
    }
    TElf Other;
    // One letter longer than the real name, so a reader that compares only the beginning would
    // wrongly accept it.
    Other.SectionName = "kv_versions";
    EXPECT_EQ(ZOLTVersionLib::GetFileVersion(Write("other.so", Other.Build())), "");
    TElf Foreign;
    Foreign.Record = QByteArray("SOMETHING\0FileVersion=1.2.3.4\0", 30);
    const QString ForeignPath = Write("foreign.so", Foreign.Build());
    EXPECT_EQ(ZOLTVersionLib::GetFileVersion(ForeignPath), "");
    EXPECT_EQ(RaisedMessage([&] { TInfo Info(ForeignPath); }), InvalidInfo);
}

TEST_F(VersionLibFiles, MalformedElfFilesReadAsNoVersion) {
    TElf Elf;
    // Build has to run before the cases below are set up, because it fills in TableAt and
    // RecordHeaderAt, which are 0 until then.
    const QByteArray Good = Elf.Build();
    // The section headers come last in the file, so each shorter copy loses part of the table and
    // none may yield a version.
    for (int Length = 0; Length < Good.size(); ++Length)
        ASSERT_EQ(ZOLTVersionLib::GetFileVersion(Write("cut.so", Good.left(Length))), "") << Length;

    struct Case {
        const char *What;
        int At, Bytes;
        quint64 Value;
    };
    // The offsets fit the default 64-bit file. TableAt + 64 is the header of the names section,
    // with its offset at 24 and its size at 32. In the wrapping case the record starts at 91, and
    // adding a size of all ones gives 90 in 64 bits, so a plain check of the sum against the file
    // size would pass.
    const Case Cases[] = {
        {"class unknown", 4, 1, 3},
        {"table past the end", 0x28, 8, 0xFFFFFFFFFFFFFFF0ull},
        {"table offset zero", 0x28, 8, 0},
        {"entries too small", 0x3A, 2, 16},
        {"many sections", 0x3C, 2, 0xFFFE},
        {"names index past the table", 0x3E, 2, 9},
        {"names index extended, first header empty", 0x3E, 2, 0xFFFF},
        {"names past the end", Elf.TableAt + 64 + 24, 8, 0x7FFFFFFFFFFFFFFFull},
        {"names huge", Elf.TableAt + 64 + 32, 8, 0xFFFFFFFFFFFFFFFFull},
        {"section name past the names", Elf.RecordHeaderAt, 4, 0xFFFFFFF0},
        {"record past the end", Elf.RecordHeaderAt + 24, 8, 0xFFFFFFFFFFFFFF00ull},
        {"record size wraps", Elf.RecordHeaderAt + 32, 8, 0xFFFFFFFFFFFFFFFFull},
        {"record as no contents", Elf.RecordHeaderAt + 4, 4, 8},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.What);
        QByteArray Bad = Good;
        Elf.Put(Bad, C.At, C.Value, C.Bytes);
        const QString Path = Write("bad.so", Bad);
        EXPECT_EQ(ZOLTVersionLib::GetFileVersion(Path), "");
        EXPECT_THROW(TInfo Info(Path), ZOLTVersionLib::EZOLTFileVersionInfoError);
    }

    // More than 0xFF00 sections: the real count and names index sit in the first header.
    QByteArray Extended = Good;
    // A count of 0 and an index of 0xFFFF are ELF's signs to look in section 0 instead. The values
    // put there, 4 and 1, are the ones Build wrote to the main header, so the version must still
    // be found.
    Elf.Put(Extended, 0x3C, 0, 2);
    Elf.Put(Extended, 0x3E, 0xFFFF, 2);
    Elf.Put(Extended, Elf.TableAt + 32, 4, 8); // sh_size of section 0: the count
    Elf.Put(Extended, Elf.TableAt + 40, 1, 4); // sh_link of section 0: the names index
    EXPECT_EQ(ZOLTVersionLib::GetFileVersion(Write("extended.so", Extended)), "1.2.3.4");

    // Repeats the single-byte damage for ELF. Again only the absence of an exception is checked,
    // since some changes leave the version readable.
    for (int At = 0; At < Good.size(); ++At) {
        QByteArray Bad = Good;
        Bad[At] = char(~uchar(Bad[At]));
        EXPECT_NO_THROW(ZOLTVersionLib::GetFileVersion(Write("flip.so", Bad))) << At;
    }
}

} // namespace
