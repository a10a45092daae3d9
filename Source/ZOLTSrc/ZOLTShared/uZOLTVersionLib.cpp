/*
 * Finds the version information of a program file, decodes it and compares version numbers. A file
 * is tried first as a Windows PE image, whose resource tree leads to the version resource, then as
 * an ELF image, whose section headers lead to a record of Key=Value strings. The raw bytes go into
 * the reader's FBuffer, and Parse or ParseRecord turns them into the same fields: fixed info,
 * language pairs and a flat list of strings tagged with their language index. SelectLanguage then
 * copies the strings of one language into FItems, which the named getters read, so it has to run
 * after the list is filled. Numbers taken from a file are checked against the data at hand before
 * they are used as offsets or lengths.
 */
#include "uZOLTVersionLib.h"

#include "RTL/CodePage.h"

#include <QFile>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <utility>

KV_DEFINE_EXCEPTION(EZOLTVersionLibCompareException)
KV_DEFINE_EXCEPTION(EZOLTVersionLibCompareNotSupported)
ZOLTVersionLib::EZOLTFileVersionInfoError::~EZOLTFileVersionInfoError() = default;

namespace {

// Raised when neither a resource nor a record is found; the second text is for data that was found
// but does not parse.
const char *const sNoVersionInfo = "File contains no version information";
const char *const sInvalidVersionInfo =
    "File contains no version information or invalid information";

// A version block's 16-bit length caps it; a larger resource entry is not believed.
constexpr quint64 MaxVersionBlock = 0x10000;
// What the readers load at most of a file's section and resource tables.
constexpr quint64 MaxTableSize = 64 * 1024 * 1024;

// The section and the magic of the version record that our own ELF binaries carry (written by
// the build, see cmake/Kelva.cmake): NUL-separated Key=Value strings after the magic.
const char ElfRecordSection[] = "kv_version";
// An array and not a pointer, because ParseRecord takes sizeof of it: 11 bytes, the 10 characters
// and the closing NUL.
const char ElfRecordMagic[] = "KVVERSION1";

// Little- or big-endian numbers out of a byte block, every read checked against its end.
class TBytes {
public:
    // Keeps a reference to Data, so the byte array must outlive this object.
    explicit TBytes(const QByteArray &Data, bool BigEndian = false)
        : FData(Data)
        , FBigEndian(BigEndian) {}

    // Subtracts instead of adding Offset and Length, since a sum of two 64-bit values from a file
    // could wrap around. With 10 bytes of data, offset 8 and length 4 fail because 4 is more than
    // the 2 bytes left.
    bool Has(quint64 Offset, quint64 Length) const {
        return Offset <= quint64(FData.size()) && Length <= quint64(FData.size()) - Offset;
    }
    std::optional<quint64> Number(quint64 Offset, int Bytes) const {
        if (!Has(Offset, Bytes))
            return std::nullopt;
        // Bytes are taken from the most significant down, whatever the order in the data.
        // Little-endian 34 12 is read at index 1, then 0, giving 0x12 and then 0x1234.
        quint64 Result = 0;
        for (int I = 0; I < Bytes; ++I) {
            const quint64 B = uchar(FData[qsizetype(Offset) + (FBigEndian ? I : Bytes - 1 - I)]);
            Result = (Result << 8) | B;
        }
        return Result;
    }
    quint16 U16(quint64 Offset, bool &Ok) const { return quint16(Get(Offset, 2, Ok)); }
    quint32 U32(quint64 Offset, bool &Ok) const { return quint32(Get(Offset, 4, Ok)); }
    quint64 U64(quint64 Offset, bool &Ok) const { return Get(Offset, 8, Ok); }

private:
    // Ok is cleared on a failed read but not set on a good one, so a caller can start with true,
    // make a series of reads and test once at the end. A failed read yields 0.
    quint64 Get(quint64 Offset, int Bytes, bool &Ok) const {
        const auto Value = Number(Offset, Bytes);
        if (!Value)
            Ok = false;
        return Value.value_or(0);
    }

    const QByteArray &FData;
    bool FBigEndian;
};

// Ranges of a file, read on demand, so a large program is never loaded whole.
class TFileSource {
public:
    // A file that cannot be opened gives false and not an exception; ReadVersionData then treats
    // it as a file without version data.
    bool Open(const QString &FileName) {
        FFile.setFileName(FileName);
        return FFile.open(QIODevice::ReadOnly);
    }
    // False when the range lies outside the file. A read that fails midway is the system's
    // error.
    bool Read(quint64 Offset, quint64 Length, QByteArray &Out) {
        // The range is checked before the resize, so a wild length from a damaged header cannot
        // ask for more memory than the file is long.
        const quint64 Size = quint64(FFile.size());
        if (Offset > Size || Length > Size - Offset)
            return false;
        Out.resize(qsizetype(Length));
        if (Length == 0)
            return true;
        if (!FFile.seek(qint64(Offset)) || FFile.read(Out.data(), qint64(Length)) != qint64(Length))
            throw EOSError(FFile.errorString());
        return true;
    }

private:
    QFile FFile;
};

// The RT_VERSION resource of a PE file: its first name and its first language.
bool ReadPEVersionResource(TFileSource &File, QByteArray &Resource) {
    bool Ok = true;
    QByteArray Dos;
    if (!File.Read(0, 64, Dos) || !Dos.startsWith("MZ"))
        return false;
    // The DOS header holds the offset of the PE header at 0x3C. A wild offset is caught by the
    // range check of the next read.
    const quint64 PEOffset = TBytes(Dos).U32(0x3C, Ok);
    QByteArray Head;
    if (!File.Read(PEOffset, 24, Head) || !Head.startsWith(QByteArray("PE\0\0", 4)))
        return false;
    // The 24 bytes are the 4-byte signature and the 20-byte file header, so offsets here count
    // from the signature.
    const TBytes H(Head);
    const quint16 SectionCount = H.U16(6, Ok);
    const quint16 OptionalSize = H.U16(20, Ok);
    QByteArray Optional;
    if (!File.Read(PEOffset + 24, OptionalSize, Optional))
        return false;
    const TBytes O(Optional);
    const quint16 Magic = O.U16(0, Ok);
    // The optional header's magic tells 32-bit (0x10B) from 64-bit (0x20B) images. Wider address
    // fields put the data directories 16 bytes further on in the 64-bit form.
    quint64 DirCountAt, DirsAt;
    if (Magic == 0x10B) {
        DirCountAt = 92;
        DirsAt = 96;
    } else if (Magic == 0x20B) {
        DirCountAt = 108;
        DirsAt = 112;
    } else {
        return false;
    }
    const quint32 DirCount = O.U32(DirCountAt, Ok);
    const quint32 ResourceRva = O.U32(DirsAt + 2 * 8, Ok); // directory 2: resources
    // Ok is also false here when the optional header is too short to hold the resource directory
    // entry.
    if (!Ok || DirCount <= 2 || ResourceRva == 0)
        return false;

    struct TSection {
        quint32 Address, RawSize, RawOffset;
    };
    // Section headers follow the optional header directly, 40 bytes each. The 16-bit count keeps
    // the table below 3 MB.
    QByteArray Table;
    if (!File.Read(PEOffset + 24 + OptionalSize, quint64(SectionCount) * 40, Table))
        return false;
    const TBytes T(Table);
    std::vector<TSection> Sections;
    for (quint64 I = 0; I < SectionCount; ++I)
        Sections.push_back(
            {T.U32(I * 40 + 12, Ok), T.U32(I * 40 + 16, Ok), T.U32(I * 40 + 20, Ok)});

    // Only what lies in one section's data on disk is read.
    auto ReadRva = [&](quint64 Rva, quint64 Length, QByteArray &Out) {
        // Turns an address in the loaded image into a file offset. For a section at address 0x5000
        // with its data at file offset 0x3000, address 0x5010 is read from 0x3010. A range that
        // runs past a section's data on disk is not served from that section.
        for (const TSection &S : Sections) {
            if (Rva >= S.Address && Rva - S.Address < S.RawSize &&
                Length <= S.RawSize - (Rva - S.Address))
                return File.Read(quint64(S.RawOffset) + (Rva - S.Address), Length, Out);
        }
        return false;
    };
    // One level of the resource tree: the offset (relative to the tree) of the first entry
    // accepted, with its high bit telling a subdirectory from a leaf.
    auto FindEntry = [&](quint32 DirOffset, auto Accept) -> std::optional<quint32> {
        // A directory starts with 16 bytes that hold two counts, of named entries at 12 and of
        // numbered ones at 14. The 8-byte entries of both kinds follow in one run, so the counts
        // are added.
        QByteArray Dir;
        if (!ReadRva(quint64(ResourceRva) + DirOffset, 16, Dir))
            return std::nullopt;
        bool DirOk = true;
        const quint64 Count = quint64(TBytes(Dir).U16(12, DirOk)) + TBytes(Dir).U16(14, DirOk);
        QByteArray Entries;
        if (!ReadRva(quint64(ResourceRva) + DirOffset + 16, Count * 8, Entries))
            return std::nullopt;
        const TBytes E(Entries);
        for (quint64 I = 0; I < Count; ++I) {
            const quint32 Name = E.U32(I * 8, DirOk);
            const quint32 Target = E.U32(I * 8 + 4, DirOk);
            if (DirOk && Accept(Name, Target))
                return Target;
        }
        return std::nullopt;
    };
    constexpr quint32 SubDir = 0x80000000u;
    constexpr quint32 RT_VERSION = 16;
    // The tree is walked exactly three levels deep: type, name, language. As there is no
    // recursion, a directory that points back to itself cannot cause an endless loop.
    const auto Type = FindEntry(
        0, [](quint32 Name, quint32 Target) { return Name == RT_VERSION && (Target & SubDir); });
    if (!Type)
        return false;
    // The high bit is a marker and not part of the offset, so it is masked off before the next
    // level is read.
    const auto Name =
        FindEntry(*Type & ~SubDir, [](quint32, quint32 Target) { return bool(Target & SubDir); });
    if (!Name)
        return false;
    const auto Leaf =
        FindEntry(*Name & ~SubDir, [](quint32, quint32 Target) { return !(Target & SubDir); });
    QByteArray Data;
    if (!Leaf || !ReadRva(quint64(ResourceRva) + *Leaf, 16, Data))
        return false;
    // The leaf gives the data's address in the image, not an offset in the tree, so ResourceRva is
    // not added to it.
    const quint32 DataRva = TBytes(Data).U32(0, Ok);
    const quint32 DataSize = TBytes(Data).U32(4, Ok);
    // An entry above the cap is read in part and not refused; the block's own length field then
    // decides what is parsed.
    return Ok && DataSize > 0 &&
           ReadRva(DataRva, std::min<quint64>(DataSize, MaxVersionBlock), Resource);
}

// The contents of the version record section of an ELF file, found through the section
// headers.
bool ReadElfVersionRecord(TFileSource &File, QByteArray &Record) {
    QByteArray Ident;
    // The literal is in two pieces because the E would otherwise be taken as another digit of the
    // hexadecimal escape.
    if (!File.Read(0, 16, Ident) || !Ident.startsWith("\x7f"
                                                      "ELF"))
        return false;
    // Class 1 is 32-bit and 2 is 64-bit; encoding 1 is little-endian and 2 big-endian. Both byte
    // orders are read, whatever machine this runs on.
    const int Class = uchar(Ident[4]);
    const int Encoding = uchar(Ident[5]);
    if ((Class != 1 && Class != 2) || (Encoding != 1 && Encoding != 2))
        return false;
    const bool Is64 = Class == 2;
    QByteArray Head;
    if (!File.Read(0, Is64 ? 64 : 52, Head))
        return false;
    bool Ok = true;
    const TBytes H(Head, Encoding == 2);
    // The 32-bit and 64-bit headers hold the same fields at different offsets, because addresses
    // and file offsets grow from 4 to 8 bytes.
    const quint64 TableOffset = Is64 ? H.U64(0x28, Ok) : H.U32(0x20, Ok);
    const quint16 EntrySize = H.U16(Is64 ? 0x3A : 0x2E, Ok);
    quint64 Count = H.U16(Is64 ? 0x3C : 0x30, Ok);
    quint64 NamesIndex = H.U16(Is64 ? 0x3E : 0x32, Ok);
    const quint64 MinEntrySize = Is64 ? 64 : 40;
    // A zero offset means there is no section table. Entries may be larger than the known layout,
    // which is why the table is stepped by EntrySize and not by MinEntrySize.
    if (TableOffset == 0 || EntrySize < MinEntrySize)
        return false;

    struct TSection {
        quint32 Name, Type, Link;
        quint64 Offset, Size;
    };
    // Reads one section header in either layout into the same struct; a failed read clears the Ok
    // of the enclosing function.
    auto ParseSection = [&](const QByteArray &Bytes) {
        const TBytes S(Bytes, Encoding == 2);
        if (Is64)
            return TSection{S.U32(0, Ok), S.U32(4, Ok), S.U32(40, Ok), S.U64(24, Ok),
                            S.U64(32, Ok)};
        return TSection{S.U32(0, Ok), S.U32(4, Ok), S.U32(24, Ok), S.U32(16, Ok), S.U32(20, Ok)};
    };
    // Many sections or a far names index move the real numbers into the first header.
    constexpr quint64 SHN_XINDEX = 0xFFFF;
    if (Count == 0 || NamesIndex == SHN_XINDEX) {
        QByteArray First;
        if (!File.Read(TableOffset, EntrySize, First))
            return false;
        const TSection S = ParseSection(First);
        if (Count == 0)
            Count = S.Size;
        if (NamesIndex == SHN_XINDEX)
            NamesIndex = S.Link;
    }
    // Dividing the limit avoids a product that could overflow with a 64-bit count. With 64-byte
    // entries, up to 1048576 sections pass. This must stay ahead of the table read, which
    // multiplies the two.
    if (!Ok || Count == 0 || Count > MaxTableSize / EntrySize || NamesIndex >= Count)
        return false;
    QByteArray Table;
    if (!File.Read(TableOffset, Count * EntrySize, Table))
        return false;
    auto Section = [&](quint64 Index) {
        return ParseSection(Table.mid(qsizetype(Index * EntrySize), EntrySize));
    };
    constexpr quint32 SHT_NOBITS = 8;
    const TSection NamesSection = Section(NamesIndex);
    QByteArray Names;
    // A section of type SHT_NOBITS takes no space in the file, so its offset and size do not
    // describe readable bytes.
    if (!Ok || NamesSection.Type == SHT_NOBITS || NamesSection.Size > MaxTableSize ||
        !File.Read(NamesSection.Offset, NamesSection.Size, Names))
        return false;
    for (quint64 I = 0; I < Count; ++I) {
        const TSection S = Section(I);
        if (!Ok || S.Name >= quint64(Names.size()))
            continue;
        const char *Name = Names.constData() + S.Name;
        // The length is bounded by the end of the names table, as the last name might lack its
        // NUL.
        const size_t Length = qstrnlen(Name, size_t(Names.size() - S.Name));
        // Comparing lengths first rules out longer names with the same beginning, such as
        // "kv_version2".
        if (Length != sizeof(ElfRecordSection) - 1 || std::memcmp(Name, ElfRecordSection, Length))
            continue;
        // The first section of this name settles the result; if it is too large or unreadable, no
        // later one is tried.
        return S.Type != SHT_NOBITS && S.Size <= MaxVersionBlock &&
               File.Read(S.Offset, S.Size, Record);
    }
    return false;
}

enum class TVersionData { None, Resource, ElfRecord };

// The result tells the caller which parser fits Data. A PE file without a version resource still
// goes through the ELF check, where it fails on the first bytes.
TVersionData ReadVersionData(const QString &FileName, QByteArray &Data) {
    TFileSource File;
    if (!File.Open(FileName))
        return TVersionData::None;
    if (ReadPEVersionResource(File, Data))
        return TVersionData::Resource;
    if (ReadElfVersionRecord(File, Data))
        return TVersionData::ElfRecord;
    return TVersionData::None;
}

[[noreturn]] void InvalidInfo() {
    throw ZOLTVersionLib::EZOLTFileVersionInfoError(QString::fromLatin1(sInvalidVersionInfo));
}

// Rounds up to a multiple of 4: 5 becomes 8, while 8 stays 8.
quint64 Align4(quint64 Offset) {
    return (Offset + 3) & ~quint64(3);
}

// One block of the version resource layout: length, value length, type (16-bit-character
// layout only), key, then value and children at 4-byte boundaries.
struct TBlock {
    // Start, End and ValueStart count from the beginning of the whole buffer, not of the block;
    // End is one past the last byte.
    quint64 Start = 0;
    quint64 End = 0;
    quint16 ValueLength = 0;
    // 1 means text. The 8-bit layout has no type word, so its blocks keep this default.
    quint16 Type = 1;
    QString Key;
    quint64 ValueStart = 0;
};

class TBlockParser {
public:
    // Data is held by reference and must outlive the parser; Parse passes the object's own
    // FBuffer.
    TBlockParser(const QByteArray &Data, bool Wide)
        : FData(Data)
        , FBytes(Data)
        , FWide(Wide) {}

    // The block at Start, which must end by Limit.
    TBlock Read(quint64 Start, quint64 Limit) const {
        bool Ok = true;
        TBlock B;
        B.Start = Start;
        // Length covers the header, key, value and all children. The lower bound matters to
        // Children as well: a block is never shorter than its header, so the walk moves forward
        // with each child. Start must not lie beyond Limit, or the subtraction would wrap.
        const quint16 Length = FBytes.U16(Start, Ok);
        const quint64 HeaderSize = FWide ? 6 : 4;
        if (!Ok || Length < HeaderSize || Length > Limit - Start)
            InvalidInfo();
        B.End = Start + Length;
        B.ValueLength = FBytes.U16(Start + 2, Ok);
        if (FWide)
            B.Type = FBytes.U16(Start + 4, Ok);
        quint64 KeyEnd;
        B.Key = Text(Start + HeaderSize, B.End, &KeyEnd);
        // Text stops at a NUL or where the block has no room for another character; this check
        // tells the two apart.
        if (KeyEnd + (FWide ? 2 : 1) > B.End)
            InvalidInfo(); // no terminating NUL inside the block
        // In the 16-bit layout the root key has 15 characters: 6 + 30 puts its NUL at 36, the text
        // ends at 38 and the value starts at 40. The clamp serves a block without a value, which
        // may end before the aligned position.
        B.ValueStart = std::min(Align4(KeyEnd + (FWide ? 2 : 1)), B.End);
        return B;
    }

    // The children from From up to the block's end, each handed to Visit.
    template <class F> void Children(const TBlock &Parent, quint64 From, F Visit) const {
        bool Ok = true;
        const quint64 HeaderSize = FWide ? 6 : 4;
        // Fewer bytes than a header at the end are ignored, but a child with a bad length raises
        // the error for the whole resource.
        for (quint64 At = Align4(From); At + HeaderSize <= Parent.End;) {
            if (FBytes.U16(At, Ok) == 0)
                break; // padding
            const TBlock Child = Read(At, Parent.End);
            Visit(Child);
            At = Align4(Child.End);
        }
    }

    // Text from Start to its NUL or to End; At receives where it stopped.
    QString Text(quint64 Start, quint64 End, quint64 *At = nullptr) const {
        const quint64 Size = FWide ? 2 : 1;
        quint64 P = Start;
        bool Ok = true;
        // The room for a full character is tested before it is read, so an odd last byte in the
        // 16-bit layout is left out.
        while (P + Size <= End && (FWide ? FBytes.U16(P, Ok) : quint16(uchar(FData[qsizetype(P)]))))
            P += Size;
        if (At)
            *At = P;
        const QByteArray Raw = FData.mid(qsizetype(Start), qsizetype(P - Start));
        if (FWide)
            return QString::fromUtf16(reinterpret_cast<const char16_t *>(Raw.constData()),
                                      Raw.size() / 2);
        return Windows1252ToString(Raw);
    }

    // A String's value: text, or in the 16-bit-character layout a binary value of 1 to 4 words,
    // shown as "$" and its hexadecimal digits.
    QString Value(const TBlock &B) const {
        if (!FWide || B.Type != 0)
            return Text(B.ValueStart, B.End);
        const quint64 Words = B.ValueLength;
        if (Words < 1 || Words > 4 || B.ValueStart + Words * 2 > B.End)
            return QString();
        // The optional can be dereferenced unchecked because the line above has proved that the
        // words lie inside the block.
        const quint64 Number = *FBytes.Number(B.ValueStart, int(Words * 2));
        // Four digits per word, padded with zeros: the two words 0A 00 01 00 read as 0x0001000A
        // and give "$0001000A".
        return QStringLiteral("$") +
               QStringLiteral("%1").arg(Number, int(Words * 4), 16, QLatin1Char('0')).toUpper();
    }

    const TBytes &Bytes() const { return FBytes; }

private:
    const QByteArray &FData;
    TBytes FBytes;
    bool FWide;
};

// Parts of a version text as numbers: an optional sign and decimal digits, else -1.
int PartToInt(const QString &Part) {
    // An empty text or a lone sign gives -1, as does a number too large for int, which toInt
    // reports through Ok. "+7" gives 7.
    int I = (Part.startsWith(QLatin1Char('-')) || Part.startsWith(QLatin1Char('+'))) ? 1 : 0;
    if (I >= Part.size())
        return -1;
    for (; I < Part.size(); ++I) {
        if (Part[I] < QLatin1Char('0') || Part[I] > QLatin1Char('9'))
            return -1;
    }
    bool Ok = false;
    const int Value = Part.toInt(&Ok, 10);
    return Ok ? Value : -1;
}

} // namespace

// -- ZOLTVersionLib

QString ZOLTVersionLib::GetFileVersion(const QString &FileName) {
    try {
        // The file is read here once to see whether there is data and again by the constructor.
        // Data that is present but malformed ends in the catch below, so the caller sees an empty
        // string in both cases.
        if (!VersionResourceAvailable(FileName))
            return QString();
        return TZOLTFileVersionInfo(FileName).FileVersion();
    } catch (const Exception &) {
        return QString();
    }
}

// True says that data was found, not that it can be parsed. An ELF record section of length zero
// counts as not available.
bool ZOLTVersionLib::VersionResourceAvailable(const QString &FileName) {
    try {
        QByteArray Data;
        return ReadVersionData(FileName, Data) != TVersionData::None && !Data.isEmpty();
    } catch (const Exception &) {
        return false;
    }
}

bool ZOLTVersionLib::VersionIsValid(const QString &Version) {
    const QStringList Parts = Version.split(QLatin1Char('.'));
    if (Parts.size() != 4)
        return false;
    return std::all_of(Parts.begin(), Parts.end(), [](const QString &Part) {
        const int Value = PartToInt(Part);
        return Value >= 0 && Value <= 999;
    });
}

int ZOLTVersionLib::Compare(const QString &Version, const QString &PivotVersion) {
    if (Version.isEmpty())
        throw EZOLTVersionLibCompareException(
            QStringLiteral("ZOLTVersionLib::Compare: Version not initialized!"));
    if (PivotVersion.isEmpty())
        throw EZOLTVersionLibCompareException(
            QStringLiteral("ZOLTVersionLib::Compare: PivotVersion not initialized!"));
    const QStringList Parts = Version.split(QLatin1Char('.'));
    const QStringList PivotParts = PivotVersion.split(QLatin1Char('.'));
    if (Parts.size() != 4 || PivotParts.size() != 4)
        throw EZOLTVersionLibCompareNotSupported(
            QStringLiteral("Cannot compare unless version has 4 parts - Version: ") + Version +
            QStringLiteral(" Pivot: ") + PivotVersion);
    for (int I = 0; I < 4; ++I) {
        const int Part = PartToInt(Parts[I]);
        const int Pivot = PartToInt(PivotParts[I]);
        if (Part == -1 || Pivot == -1)
            throw EZOLTVersionLibCompareNotSupported(
                QStringLiteral("Version is non numeric - Version: ") + Version +
                QStringLiteral(" Pivot: ") + PivotVersion);
        if (Part != Pivot)
            return Part > Pivot ? 1 : -1;
    }
    return 0;
}

// -- ZOLTVersionLib::TZOLTFileVersionInfo

namespace {

// The string keys in the order of their index, 1 to 12.
const char *const VersionKeys[] = {
    "Comments",     "CompanyName",    "FileDescription", "FileVersion",
    "InternalName", "LegalCopyright", "LegalTradeMarks", "OriginalFilename",
    "ProductName",  "ProductVersion", "SpecialBuild",    "PrivateBuild",
};

// Parse refuses a fixed part that does not start with this value; ParseRecord writes it, so both
// sources yield the same form.
constexpr quint32 FixedInfoSignature = 0xFEEF04BD;

} // namespace

ZOLTVersionLib::TZOLTFileVersionInfo::TZOLTFileVersionInfo(const QString &FileName) {
    // ReadVersionData fills FBuffer before the result is switched on. Errors are thrown out of the
    // constructor, so no half-read object reaches the caller.
    switch (ReadVersionData(FileName, FBuffer)) {
    case TVersionData::None:
        throw EZOLTFileVersionInfoError(QString::fromLatin1(sNoVersionInfo));
    case TVersionData::Resource:
        Parse();
        break;
    case TVersionData::ElfRecord:
        ParseRecord();
        break;
    }
}

std::unique_ptr<ZOLTVersionLib::TZOLTFileVersionInfo>
ZOLTVersionLib::TZOLTFileVersionInfo::Attach(const void *VersionInfoData, int Size) {
    // The default constructor is private, so std::make_unique could not call it. The smart pointer
    // frees the object when a check or Parse throws.
    std::unique_ptr<TZOLTFileVersionInfo> Info(new TZOLTFileVersionInfo());
    if (!VersionInfoData || Size <= 0)
        InvalidInfo();
    // The bytes are copied, so the caller may release its memory after the call. They are taken as
    // a version resource; the ELF record form is not recognised here.
    Info->FBuffer = QByteArray(static_cast<const char *>(VersionInfoData), Size);
    Info->Parse();
    return Info;
}

ZOLTVersionLib::TZOLTFileVersionInfo::~TZOLTFileVersionInfo() = default;

void ZOLTVersionLib::TZOLTFileVersionInfo::Parse() {
    static const QString RootKey = QStringLiteral("VS_VERSION_INFO");
    // The 16-bit-character layout has a type word before the key; the older 8-bit one not.
    const bool Wide = TBlockParser(FBuffer, true).Text(6, FBuffer.size()) == RootKey;
    // When the 16-bit key was not found, the block is read as the 8-bit layout, and the root key
    // check below rejects data that is neither.
    const TBlockParser P(FBuffer, Wide);
    const TBlock Root = P.Read(0, FBuffer.size());
    // The value must be exactly 52 bytes, 13 numbers of 4 bytes, and lie inside the root block.
    // That makes the reads below certain to succeed, so their Ok is not tested.
    if (Root.Key != RootKey || Root.ValueLength != sizeof(quint32) * 13 ||
        Root.ValueStart + Root.ValueLength > Root.End)
        InvalidInfo();
    bool Ok = true;
    quint32 Fixed[13];
    for (int I = 0; I < 13; ++I)
        Fixed[I] = P.Bytes().U32(Root.ValueStart + I * 4, Ok);
    if (Fixed[0] != FixedInfoSignature)
        InvalidInfo();
    // Relies on the declaration order of TVSFixedFileInfo; reordering its members would mix up the
    // values.
    FFixedInfo = {Fixed[0], Fixed[1], Fixed[2], Fixed[3],  Fixed[4],  Fixed[5], Fixed[6],
                  Fixed[7], Fixed[8], Fixed[9], Fixed[10], Fixed[11], Fixed[12]};

    // Children start after the fixed part. String blocks are nested three deep: StringFileInfo,
    // one table per language, then the strings. Blocks with other keys are skipped.
    P.Children(Root, Root.ValueStart + Root.ValueLength, [&](const TBlock &Child) {
        if (Child.Key == QLatin1String("StringFileInfo")) {
            P.Children(Child, Child.ValueStart, [&](const TBlock &Table) {
                // "0x" and other characters than hexadecimal digits are dropped first.
                QString Name = Table.Key;
                // The prefix has to go before the digits are filtered: from "0x040904B0" the
                // filter alone would drop the x but keep the 0, leaving nine digits instead of
                // eight.
                Name.remove(QLatin1String("0x"), Qt::CaseInsensitive);
                QString Hex;
                for (const QChar C : std::as_const(Name)) {
                    // The test against 0x80 comes first because isxdigit is defined only for
                    // values that fit an unsigned char.
                    if (C.unicode() < 0x80 && isxdigit(C.unicode()))
                        Hex += C;
                }
                bool HexOk = false;
                // Anything but eight digits leaves HexOk false, and one such table name makes the
                // whole resource invalid.
                const quint32 Pair = Hex.size() == 8 ? Hex.toUInt(&HexOk, 16) : 0;
                if (!HexOk)
                    InvalidInfo();
                // Taken before the append, so it is the position this table's pair will have in
                // FLanguages; the strings are tagged with it.
                const int Index = FLanguages.size();
                // The table name has the language first, while a translation entry read as one
                // number has it in the low half. Swapping the halves turns 0x040904B0 into
                // 0x04B00409, so that TranslationMatchesLanguages can compare the two lists
                // directly.
                FLanguages.append((Pair >> 16) | (Pair << 16));
                P.Children(Table, Table.ValueStart, [&](const TBlock &String) {
                    FItemList.push_back({Index, String.Key, P.Value(String)});
                });
            });
        } else if (Child.Key == QLatin1String("VarFileInfo")) {
            P.Children(Child, Child.ValueStart, [&](const TBlock &Var) {
                if (Var.Key != QLatin1String("Translation"))
                    return;
                // The value's length is cut to the block's end, and a remainder of fewer than 4
                // bytes is ignored.
                const quint64 End = std::min<quint64>(Var.ValueStart + Var.ValueLength, Var.End);
                bool VarOk = true;
                for (quint64 At = Var.ValueStart; At + 4 <= End; At += 4)
                    FTranslations.append(P.Bytes().U32(At, VarOk));
            });
        }
    });

    // The mask tells which flag bits are meaningful: flags 0x03 with mask 0x01 yield ffDebug
    // alone.
    const quint32 Flags = FFixedInfo.dwFileFlags & FFixedInfo.dwFileFlagsMask;
    const std::pair<quint32, TFileFlags> FlagBits[] = {
        {0x01, TFileFlags::ffDebug},        {0x10, TFileFlags::ffInfoInferred},
        {0x04, TFileFlags::ffPatched},      {0x02, TFileFlags::ffPreRelease},
        {0x08, TFileFlags::ffPrivateBuild}, {0x20, TFileFlags::ffSpecialBuild},
    };
    for (const auto &[Bit, Flag] : FlagBits) {
        if (Flags & Bit)
            FFileFlags.insert(Flag);
    }
    // Must come after the walk, since it copies from the finished FItemList. Without string tables
    // FItems stays empty.
    SelectLanguage(0);
}

// Our ELF record reads as one English (United States), Unicode string block with a fixed part
// made from its version texts.
void ZOLTVersionLib::TZOLTFileVersionInfo::ParseRecord() {
    // The comparison includes the NUL after the magic, so a longer word with the same beginning is
    // refused.
    if (!FBuffer.startsWith(QByteArray(ElfRecordMagic, sizeof(ElfRecordMagic))))
        InvalidInfo();
    const QList<QByteArray> Lines = FBuffer.mid(sizeof(ElfRecordMagic)).split('\0');
    for (const QByteArray &Line : Lines) {
        // An empty string ends the record, so zero padding after the last entry is not read.
        if (Line.isEmpty())
            break;
        const QString Text = QString::fromUtf8(Line);
        const qsizetype Equals = Text.indexOf(QLatin1Char('='));
        // Drops strings without "=" or with nothing before it. The first "=" splits, so a value
        // may contain more of them: "A=b=c" gives key A and value "b=c".
        if (Equals > 0)
            FItemList.push_back({0, Text.left(Equals), Text.mid(Equals + 1)});
    }
    constexpr quint32 EnglishUnicode = 0x04B00409;
    FLanguages = {EnglishUnicode};
    FTranslations = {EnglishUnicode};
    // Has to precede the Split calls below, because FileVersion and ProductVersion read from the
    // FItems filled here.
    SelectLanguage(0);

    auto Split = [](const QString &Version, quint32 &MS, quint32 &LS) {
        const QStringList Parts = Version.split(QLatin1Char('.'));
        if (Parts.size() != 4)
            return;
        quint32 N[4];
        for (int I = 0; I < 4; ++I) {
            const int Value = PartToInt(Parts[I]);
            if (Value < 0 || Value > 0xFFFF)
                return;
            N[I] = quint32(Value);
        }
        MS = (N[0] << 16) | N[1];
        LS = (N[2] << 16) | N[3];
    };
    FFixedInfo.dwSignature = FixedInfoSignature;
    FFixedInfo.dwStrucVersion = 0x00010000;
    Split(FileVersion(), FFixedInfo.dwFileVersionMS, FFixedInfo.dwFileVersionLS);
    Split(ProductVersion(), FFixedInfo.dwProductVersionMS, FFixedInfo.dwProductVersionLS);
}

// Rebuilds FItems from scratch and does not check Index; SetLanguageIndex does that for outside
// callers.
void ZOLTVersionLib::TZOLTFileVersionInfo::SelectLanguage(int Index) {
    FLanguageIndex = Index;
    FItems.Clear();
    for (const TItem &Item : FItemList) {
        if (Item.LanguageIndex == Index)
            FItems.Add(Item.Key + QLatin1Char('=') + Item.Value);
    }
}

void ZOLTVersionLib::TZOLTFileVersionInfo::SetLanguageIndex(int Value) {
    // Thrown before anything changes, so the earlier selection stays in force. With no languages,
    // every index is illegal.
    if (Value < 0 || Value >= LanguageCount())
        throw EZOLTFileVersionInfoError(QStringLiteral("Illegal language index"));
    if (Value != FLanguageIndex)
        SelectLanguage(Value);
}

// Index counts from 1 while the array counts from 0, so 4 reads "FileVersion". It must be 1 to 12;
// the getters in the class pass constants.
QString ZOLTVersionLib::TZOLTFileVersionInfo::GetString(int Index) const {
    return FItems.Values(QString::fromLatin1(VersionKeys[Index - 1]));
}

namespace {

QString FormatVersion(quint32 MS, quint32 LS) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(MS >> 16)
        .arg(MS & 0xFFFF)
        .arg(LS >> 16)
        .arg(LS & 0xFFFF);
}

} // namespace

QString ZOLTVersionLib::TZOLTFileVersionInfo::BinFileVersion() const {
    return FormatVersion(FFixedInfo.dwFileVersionMS, FFixedInfo.dwFileVersionLS);
}

QString ZOLTVersionLib::TZOLTFileVersionInfo::BinProductVersion() const {
    return FormatVersion(FFixedInfo.dwProductVersionMS, FFixedInfo.dwProductVersionLS);
}

// Puts the low half first: 0x04B00409 gives "0409" and then "04b0", the form of a string table's
// name.
QString ZOLTVersionLib::TZOLTFileVersionInfo::VersionLanguageId(quint32 LangIdRec) {
    return QStringLiteral("%1%2")
        .arg(LangIdRec & 0xFFFF, 4, 16, QLatin1Char('0'))
        .arg(LangIdRec >> 16, 4, 16, QLatin1Char('0'));
}

QString ZOLTVersionLib::TZOLTFileVersionInfo::VersionLanguageName(quint16 LangId) {
    // The Windows language IDs met in version resources, by their locale.
    static const std::pair<quint16, const char *> Locales[] = {
        {0x0401, "ar_SA"}, {0x0404, "zh_TW"}, {0x0405, "cs_CZ"}, {0x0406, "da_DK"},
        {0x0407, "de_DE"}, {0x0408, "el_GR"}, {0x0409, "en_US"}, {0x040B, "fi_FI"},
        {0x040C, "fr_FR"}, {0x040D, "he_IL"}, {0x040E, "hu_HU"}, {0x0410, "it_IT"},
        {0x0411, "ja_JP"}, {0x0412, "ko_KR"}, {0x0413, "nl_NL"}, {0x0414, "nb_NO"},
        {0x0415, "pl_PL"}, {0x0416, "pt_BR"}, {0x0419, "ru_RU"}, {0x041D, "sv_SE"},
        {0x041F, "tr_TR"}, {0x0804, "zh_CN"}, {0x0807, "de_CH"}, {0x0809, "en_GB"},
        {0x080A, "es_MX"}, {0x0816, "pt_PT"}, {0x0C07, "de_AT"}, {0x0C09, "en_AU"},
        {0x0C0A, "es_ES"}, {0x0C0C, "fr_CA"}, {0x1009, "en_CA"}, {0x100C, "fr_CH"},
    };
    for (const auto &[Id, Name] : Locales) {
        if (Id == LangId) {
            // The wording comes from Qt's own language and territory names; 0x0C07 gives "German
            // (Austria)".
            const QLocale Locale(QString::fromLatin1(Name));
            return QLocale::languageToString(Locale.language()) + QStringLiteral(" (") +
                   QLocale::territoryToString(Locale.territory()) + QLatin1Char(')');
        }
    }
    // Also the answer for a language ID that is not in the table.
    return QStringLiteral("Language Neutral");
}

bool ZOLTVersionLib::TZOLTFileVersionInfo::TranslationMatchesLanguages(bool Exact) const {
    // Exact asks for equal counts, otherwise one translation is enough. In both cases each
    // translation pair must then be among the string tables' languages. Two empty lists match when
    // Exact is set and do not match otherwise.
    if (Exact ? FTranslations.size() != FLanguages.size() : FTranslations.isEmpty())
        return false;
    return std::all_of(FTranslations.begin(), FTranslations.end(),
                       [this](quint32 Pair) { return FLanguages.contains(Pair); });
}
