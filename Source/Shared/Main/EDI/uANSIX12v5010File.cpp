/*
 * Ties the X12 5010 segment library to the flat-file framework. When a file is read, BeforeParse
 * swaps control-character separators for printable ones, lets the reader check the envelope, and
 * hands the text on as one piece per segment, after taking the separators over from the ISA.
 * Records then build their fields from static element tables through DefineElements, using the
 * separators and date formats the file holds at that moment, so those must be set before a record
 * is made. For writing, the generator helper appends segments, and its GenST and GenSE work as a
 * pair to count a transaction set.
 */
#include "EDI/uANSIX12v5010File.h"

#include "EDI/uANSIX12v5010Include.h"
#include "EDI/uANSIX12v5010Reader.h"
#include "EDI/uZOLTFlatFileLines.h"

#include "RTL/CodePage.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"

#include <QMutex>

#include <memory>
#include <unordered_map>

namespace {

[[noreturn]] void RaiseX12InvalidCast() {
    throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

// Made once: each element then shares the set instead of holding a copy of its own.
QByteArray ValidCharsOf(TX12v5010ElementChars Chars) {
    static const QByteArray AlphaSD = TANSIX12v5010ConstsValidChars::AlphaSD();
    static const QByteArray AlphaNumSD = TANSIX12v5010ConstsValidChars::AlphaNumSD();
    static const QByteArray AlphaNum = TANSIX12v5010ConstsValidChars::AlphaNum();
    switch (Chars) {
    case X12AlphaSD:
        return AlphaSD;
    case X12AlphaNumSD:
        return AlphaNumSD;
    case X12AlphaNum:
        return AlphaNum;
    case X12AnyChars:
        break;
    }
    // Reached for X12AnyChars, where no set applies; ApplyElementDef does not ask in that case.
    return {};
}

// A composite's own class wins over the element kind. Plain elements, and composites without a
// class of their own, give nullptr, which leaves the choice of class to the field-adding call.
TClaimFieldClass FieldClassOf(const TX12v5010ElementDef &E) {
    if (E.CompositeClass)
        return E.CompositeClass();
    if (E.Kind == X12Money)
        return ClaimFieldClass<TANSIX12v5010MonetaryAmountField>();
    if (E.Kind == X12Range)
        return ClaimFieldClass<TANSIX12v5010Field>();
    return nullptr;
}

// The formats are taken from the file while the record is being constructed, so a later change to
// File.DateFormatLong, for instance, concerns only records made after it.
void ApplyElementDef(TClaimField *Field, const TX12v5010ElementDef &E,
                     const TANSIX12v5010File &File) {
    switch (E.Format) {
    case X12DateLong:
        Field->ClaimFieldFormat = File.DateFormatLong;
        break;
    case X12DateShort:
        Field->ClaimFieldFormat = File.DateFormatShort;
        break;
    case X12Time:
        Field->ClaimFieldFormat = File.TimeFormat;
        break;
    case X12NoFormat:
        break;
    }
    if (E.Chars != X12AnyChars)
        Field->ValidChars = ValidCharsOf(E.Chars);
    // Comes after the field's constructor, so a format in the table replaces the ".00" a monetary
    // field starts with.
    if (E.CurrencyFormat)
        Field->CurrencyFormat = QString::fromLatin1(E.CurrencyFormat);
}

// Element names made once per table: every segment made after that shares them, so a parse
// does not allocate a name per element.
const QString *CachedNames(const TX12v5010ElementDef *Entries, int Count) {
    // The key is the table's address, so a table must be static data that stays in place. The
    // returned pointer remains good after the lock is released: entries are not removed, and
    // growth of the map moves the unique_ptrs but not the arrays they own.
    static QMutex Lock;
    static std::unordered_map<const TX12v5010ElementDef *, std::unique_ptr<QString[]>> Cache;
    QMutexLocker Locker(&Lock);
    std::unique_ptr<QString[]> &Names = Cache[Entries];
    if (!Names) {
        Names = std::make_unique<QString[]>(std::size_t(Count));
        for (int i = 0; i < Count; ++i)
            Names[std::size_t(i)] = QString::fromLatin1(Entries[i].Name);
    }
    return Names.get();
}

// The control-character separators of an interchange's first line, each replaced by its
// printable stand-in where the stand-in does not already occur (it would then split values).
void ReplaceUnprintableSeparators(QByteArray &Text, IZOLTFlatFileCallback *Callback) {
    // The first line ends at whichever of CR and LF comes first, or at the end of the text when
    // there is neither.
    const qsizetype LineEnd = [&Text] {
        const qsizetype Cr = Text.indexOf('\r'), Lf = Text.indexOf('\n');
        if (Cr < 0)
            return Lf < 0 ? Text.size() : Lf;
        return Lf < 0 ? Cr : std::min(Cr, Lf);
    }();
    // The terminator is the character right after the fixed-width ISA, so a first line that stops
    // at ISALength or earlier has none to look at.
    if (LineEnd <= TANSIX12v5010Reader::ISALength)
        return;
    struct TPlace {
        int Position;
        const char *What;
        char StandIn;
    };
    // Positions count from 1 within the ISA: the delimiter at 4 is the byte at index 3, right
    // after the letters "ISA".
    static const TPlace Places[] = {{4, "delimiter", '*'},
                                    {106, "terminator", '~'},
                                    {105, "component separator", '>'},
                                    {83, "repetition separator", '^'}};
    for (const TPlace &P : Places) {
        const char C = Text.at(P.Position - 1);
        if (C < 1 || C > 31 || C == '\r' || C == '\n' || Text.contains(P.StandIn))
            continue;
        if (Callback)
            Callback->AddMessage(QStringLiteral("Replacing non-printable ") +
                                 QLatin1String(P.What) + QStringLiteral(" for easier readability"));
        Text.replace(C, P.StandIn);
    }
}

} // namespace

// -- TANSIX12v5010File

TANSIX12v5010File::TANSIX12v5010File() {
    Delimiter = '*';
    Terminator = '~';
    AddCarriageReturn = true;
    FVersions.InterchangeControl = QByteArrayLiteral("00501");
}

TANSIX12v5010File::~TANSIX12v5010File() = default;

// The flag is set on the first call only, so a guide that a writer stores through the returned
// reference is not overwritten by later calls.
ANSIX12v5010FileVersions &TANSIX12v5010File::Versions() {
    if (!FVersionsSet) {
        FVersionsSet = true;
        FVersions.IndustryIdentifier = NeedIndustryIdentifierVersion();
    }
    return FVersions;
}

// Text that does not begin with ISA draws a warning and is left untouched. Otherwise the pieces
// cover what could be read, a segment that failed its envelope check included, and the fault
// itself is recorded with its segment number.
void TANSIX12v5010File::BeforeParse(TZOLTFlatFileLines &Data, IZOLTFlatFileCallback *Callback) {
    QByteArray Bytes = Data.Bytes();
    if (Bytes.isEmpty())
        return;
    if (!Bytes.startsWith("ISA")) {
        if (Callback)
            Callback->AddWarning(
                QStringLiteral("Unexpected message.  Expecting first message to be ISA."));
        return;
    }
    ReplaceUnprintableSeparators(Bytes, Callback);
    // Each segment a piece of the bytes, its terminator with it when it had one.
    std::vector<TZOLTFlatFileLines::TPiece> Pieces;
    TANSIX12v5010Separators Separators;
    VisitX12Segments(
        Bytes,
        [&](const TANSIX12v5010Segment &Segment, const TANSIX12v5010Separators &S) {
            // Copied out because the reader lives only inside VisitX12Segments, while the
            // separators are needed after it returns.
            Separators = S;
            // The terminator belongs to the piece: "GE*1*1~" gives 6 + 1 = 7 bytes. When each line
            // is a segment, S.Terminator is 0 and only the text counts.
            const qsizetype Size =
                Segment.Text().size() + (Segment.Terminated() && S.Terminator ? 1 : 0);
            Pieces.push_back({quint32(Segment.Offset()), quint32(Size)});
        },
        [this](const EANSIX12v5010ReaderError &E) {
            AddError(int(E.SegmentNumber()), E.MessageWithDetail());
        });
    if (Pieces.empty()) {
        // Nothing could be read past the ISA: the lines stay for the viewer.
        Data.SetBytes(std::move(Bytes));
        // Returning here also leaves the file's separators as they were.
        return;
    }
    Delimiter = Separators.Element;
    Terminator = Separators.Terminator;
    ComponentSeparator = Separators.Component;
    // The reader reports 0 for versions before 00501; the file then keeps the repetition separator
    // it had.
    if (Separators.Repetition)
        RepetitionSeparator = Separators.Repetition;
    Data.SetPieces(std::move(Bytes), std::move(Pieces));
}

// Breaks an interchange that stands on a single line into one line per segment. Data with several
// lines keeps its layout and only has its unprintable separators replaced.
void TANSIX12v5010File::PrettyFormat(TStrings &Data) {
    if (Data.Count() == 0)
        return;
    QByteArray Bytes = StringToWindows1252(Data.Text());
    if (Bytes.endsWith('\n'))
        Bytes.chop(Bytes.endsWith("\r\n") ? 2 : 1);
    ReplaceUnprintableSeparators(Bytes, nullptr);
    Data.SetText(Windows1252ToString(Bytes));
    if (Data.Count() != 1)
        return;
    const QByteArray Line = StringToWindows1252(Data.Get(0));
    // The character after the ISA is the terminator; text too short to have one falls back to the
    // file's own Terminator.
    const char Term = Line.size() > TANSIX12v5010Reader::ISALength
                          ? Line.at(TANSIX12v5010Reader::ISALength)
                          : Terminator;
    if (!Term)
        return;
    QByteArray Out;
    // Each segment gains two bytes, so a sixteenth more is enough while segments average 32
    // characters or longer; beyond that the array simply grows.
    Out.reserve(Line.size() + Line.size() / 16);
    for (char C : Line) {
        Out += C;
        if (C == Term)
            Out += "\r\n";
    }
    Data.SetText(Windows1252ToString(Out));
}

// -- TANSIX12v5010Record

TANSIX12v5010Record::TANSIX12v5010Record(TZOLTFlatFile *Owner)
    : TZOLTFlatFileRecordWithID(Owner) {
    // Checked once here, which is what lets TypedOwner use a static_cast.
    if (!dynamic_cast<TANSIX12v5010File *>(Owner))
        RaiseX12InvalidCast();
}

TANSIX12v5010File *TANSIX12v5010Record::TypedOwner() const {
    return static_cast<TANSIX12v5010File *>(Owner());
}

TANSIX12v5010Record::~TANSIX12v5010Record() = default;

// Entries is a flat list in which components follow their composite, so the table index and the
// field ID run apart. With a plain element, a composite of two components and another plain
// element, the indexes 0, 1 and 4 become the IDs 2, 3 and 4, and entries 2 and 3 become subfields
// 1 and 2 of field 3.
void TANSIX12v5010Record::DefineElements(const TX12v5010ElementDef *Entries, int Count) {
    const TANSIX12v5010File &File = *TypedOwner();
    const QString *Names = CachedNames(Entries, Count);
    int ID = 2;
    for (int i = 0; i < Count;) {
        const TX12v5010ElementDef &E = Entries[i];
        TClaimField *Field = AddNewField(ID++, Names[i], E.MinLength, E.MaxLength, FieldClassOf(E));
        ApplyElementDef(Field, E, File);
        if (E.Kind == X12ByComponent || E.Kind == X12ByRepetition) {
            Field->SubClaimFieldDelimiter =
                E.Kind == X12ByRepetition ? File.RepetitionSeparator : File.ComponentSeparator;
            for (int j = 1; j <= E.ComponentCount; ++j) {
                const TX12v5010ElementDef &C = Entries[i + j];
                TClaimField *Sub = Field->AddNewSubField(j, Names[i + j], C.MinLength, C.MaxLength,
                                                         FieldClassOf(C));
                ApplyElementDef(Sub, C, File);
            }
        }
        // Steps over the components as well, which were already added as subfields.
        i += 1 + E.ComponentCount;
    }
}

// -- fields

ANSIX12v5010RD8Value TANSIX12v5010Field::AsRD8DateRange() const {
    // Splits at the first dash and reads each side by position as four digits of year, two of
    // month and two of day. "20240105-20240131" gives 5 and 31 January 2024. A side that is not
    // exactly eight characters long raises EConvertError.
    const QString Text = AsString();
    const qsizetype Dash = Text.indexOf(QLatin1Char('-'));
    if (Dash < 0)
        throw EAssertionFailed(QStringLiteral("Value does not contain dash for date range: ") +
                               Text);
    auto Date = [](const QString &Part) -> TDateTime {
        bool OkY = false, OkM = false, OkD = false;
        const int Y = Part.mid(0, 4).toInt(&OkY), M = Part.mid(4, 2).toInt(&OkM),
                  D = Part.mid(6, 2).toInt(&OkD);
        if (Part.size() != 8 || !OkY || !OkM || !OkD)
            throw EConvertError(QStringLiteral("Invalid date in a date range"));
        return EncodeDate(Y, M, D);
    };
    return ANSIX12v5010RD8Value{Date(Text.left(Dash)), Date(Text.mid(Dash + 1))};
}

void TANSIX12v5010Field::SetAsRD8DateRange(const ANSIX12v5010RD8Value &Value) {
    // A field whose owner is not an X12 record has no file to ask for a format, so a fixed one is
    // used.
    const TANSIX12v5010Record *Record = dynamic_cast<const TANSIX12v5010Record *>(Owner());
    const QString Format =
        Record ? Record->TypedOwner()->DateFormatLong : QStringLiteral("yyyymmdd");
    SetAsString(FormatDateTime(Format, Value.StartDate) + QLatin1Char('-') +
                FormatDateTime(Format, Value.EndDate));
}

TANSIX12v5010MonetaryAmountField::TANSIX12v5010MonetaryAmountField(TClaimRecord *AOwner)
    : TANSIX12v5010Field(AOwner) {
    CurrencyFormat = QStringLiteral(".00");
    CurrencyIgnoreFormatOnZero = true;
}

// -- envelope defaults

void TX12v5010ISA::SetDefaultValues() {
    TANSIX12v5010Record::SetDefaultValues();
    TANSIX12v5010File *File = TypedOwner();
    ComponentElementSeparator()->SetRawValue(QByteArray(1, File->ComponentSeparator));
    InterchangeControlVersionNumber()->SetRawValue(File->Versions().InterchangeControl);
    // The ISA is cut at fixed widths, so these two elements need their ten blanks even without
    // content; empty values would shift everything behind them.
    AuthorizationInformation()->SetRawValue(QByteArray(10, ' '));
    SecurityInformation()->SetRawValue(QByteArray(10, ' '));
}

void TX12v5010GS::SetDefaultValues() {
    TANSIX12v5010Record::SetDefaultValues();
    // The set's own guide: a 4010 guide here would mislabel every 5010 group.
    VersionReleaseIndustryIdentifierCode()->SetRawValue(
        TypedOwner()->Versions().IndustryIdentifier);
}

void AddX12v5010EnvelopeClasses(TZOLTFlatFileRecordWithIDClassList &List) {
    for (TZOLTFlatFileRecordWithIDClass RecClass :
         {RecordWithIDClass<TX12v5010ISA>(), RecordWithIDClass<TX12v5010IEA>(),
          RecordWithIDClass<TX12v5010GS>(), RecordWithIDClass<TX12v5010GE>(),
          RecordWithIDClass<TX12v5010ST>(), RecordWithIDClass<TX12v5010SE>()})
        List.push_back(RecClass);
}

// -- TANSIX12v5010ParseHelper

void TANSIX12v5010ParseHelper::AdvanceToNextSTOrEnd(bool IncRecordFirst) {
    // Lets a caller that stands on an ST or SE move past it; without the step the search would end
    // at once on the current record.
    if (IncRecordFirst)
        NextRec();
    if (IsCurrRecordType({RecordWithIDClass<TX12v5010ST>(), RecordWithIDClass<TX12v5010SE>()}))
        return;
    while (!Eof()) {
        NextRec();
        if (IsCurrRecordType({RecordWithIDClass<TX12v5010ST>(), RecordWithIDClass<TX12v5010SE>()}))
            return;
    }
    // The records ran out before an ST or SE turned up.
    throw Exception(QStringLiteral("Could not find record types"));
}

bool TANSIX12v5010ParseHelper::AtStartOfBlock() const {
    // Eof is tested first, so the record type is asked for only while there is a current record.
    return !Eof() && IsCurrRecordType(RecordWithIDClass<TX12v5010ISA>());
}

// -- TANSIX12v5010GeneratorHelper

TANSIX12v5010GeneratorHelper::TANSIX12v5010GeneratorHelper(TZOLTFlatFileWithRecordIDs *aFlatFile)
    : TZOLTFlatFileWithRecordIDsGeneratorHelper(aFlatFile) {
    if (!dynamic_cast<TANSIX12v5010File *>(aFlatFile))
        RaiseX12InvalidCast();
}

TANSIX12v5010File *TANSIX12v5010GeneratorHelper::FlatFile() const {
    return static_cast<TANSIX12v5010File *>(TZOLTFlatFileWithRecordIDsGeneratorHelper::FlatFile());
}

// A negative ParentID or ChildCode means the element is not set, whereas 0 is written as a value.
TX12v5010HL *TANSIX12v5010GeneratorHelper::GenHL(int ID, int ParentID, int LevelCode,
                                                 int ChildCode) {
    auto *HL = AddRecord<TX12v5010HL>();
    HL->HierarchialIDNumber()->SetAsInteger(ID);
    if (ParentID >= 0)
        HL->HierarchialParentIDNumber()->SetAsInteger(ParentID);
    HL->HierarchialLevelCode()->SetAsInteger(LevelCode);
    if (ChildCode >= 0)
        HL->HierarchialChildCode()->SetAsInteger(ChildCode);
    return HL;
}

// The last argument here is the child code, not the level: GenHL(1, 20, 1) makes level 20 with
// child code 1 and no parent.
TX12v5010HL *TANSIX12v5010GeneratorHelper::GenHL(int ID, int LevelCode, int ChildCode) {
    return GenHL(ID, -1, LevelCode, ChildCode);
}

TX12v5010N3 *TANSIX12v5010GeneratorHelper::GenN3(const QString &Street1, const QString &Street2) {
    auto *N3 = AddRecord<TX12v5010N3>();
    N3->AddressInformation1()->SetAsString(Street1);
    if (!Street2.isEmpty())
        N3->AddressInformation2()->SetAsString(Street2);
    return N3;
}

TX12v5010N4 *TANSIX12v5010GeneratorHelper::GenN4(const QString &City, const QString &State,
                                                 const QString &Zipcode) {
    auto *N4 = AddRecord<TX12v5010N4>();
    N4->CityName()->SetAsString(City);
    N4->StateOrProvinceCode()->SetAsString(State);
    N4->PostalCode()->SetAsString(Zipcode);
    return N4;
}

TX12v5010ST *TANSIX12v5010GeneratorHelper::GenST(const QString &TransSetIDCode,
                                                 int UniqueRequestID) {
    // Taken before the record is added, so it is the index of the ST itself. A second GenST before
    // GenSE restarts the count.
    FSTRecordIndex = FlatFile()->RecordCount();
    auto *ST = AddRecord<TX12v5010ST>();
    ST->TransactionSetIdentifierCode()->SetAsString(TransSetIDCode);
    ST->TransactionSetControlNumber()->SetAsInteger(UniqueRequestID);
    // The same guide that the GS defaults carry, so group and set agree.
    ST->ImplementationConventionReference()->SetRawValue(FlatFile()->Versions().IndustryIdentifier);
    return ST;
}

TX12v5010SE *TANSIX12v5010GeneratorHelper::GenSE(int UniqueRequestID) {
    if (FSTRecordIndex < 0)
        throw Exception(QStringLiteral("GenSE: no transaction set was started with GenST"));
    // Added before counting, so RecordCount includes the SE: with the ST at index 2 and 10 records
    // after this line, the set has 10 - 2 = 8 segments.
    auto *SE = AddRecord<TX12v5010SE>();
    // ST to SE inclusive, wherever the set stands in the file.
    SE->NumberOfIncludedSegments()->SetAsInteger(FlatFile()->RecordCount() - FSTRecordIndex);
    SE->TransactionSetControlNumber()->SetAsInteger(UniqueRequestID);
    // Closes the set, so another GenSE without a new GenST raises.
    FSTRecordIndex = -1;
    return SE;
}
