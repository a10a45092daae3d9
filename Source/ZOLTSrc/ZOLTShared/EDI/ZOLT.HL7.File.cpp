#include "EDI/ZOLT.HL7.File.h"

#include "EDI/ZOLT.HL7.Reader.h"
#include "EDI/uZOLTFlatFileLines.h"

#include "RTL/CodePage.h"
#include "RTL/Strings.h"
#include "uZOLTLib.h"

#include <QBuffer>

namespace {

// The first line whose first three characters are MSH; -1 when none.
int FindMSH(TStrings &Data) {
    for (int i = 0; i < Data.Count(); ++i)
        if (Data.Get(i).startsWith(QLatin1String("MSH")))
            return i;
    return -1;
}

} // namespace

void RaiseHL7InvalidCast() {
    throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

// -- TZOLTHL7File

TZOLTHL7File::TZOLTHL7File(const QString &Version)
    : FVersion(Version) {
    HL7Info.Delimiter = '|';
    HL7Info.Terminator = '|';
    HL7Info.ComponentDelimiter = '^';
    HL7Info.RepeatDelimiter = '~';
    HL7Info.EscapeCharacter = '\\';
    HL7Info.SubcomponentDelimiter = '&';
    HL7Info.Version = Version.toLatin1();
    Delimiter = HL7Info.Delimiter;
    Terminator = HL7Info.Terminator;
    AddCarriageReturn = true;
}

TZOLTHL7File::~TZOLTHL7File() = default;

void TZOLTHL7File::ReadHL7Info(TStrings &Data, HL7InfoRec &Info) {
    const int Line = FindMSH(Data);
    if (Line >= 0)
        ReadMSHInfo(StringToWindows1252(Data.Get(Line)), Info);
}

void TZOLTHL7File::ReadMSHInfo(QByteArrayView Text, HL7InfoRec &Info) {
    if (Text.size() < 4)
        return;
    // Cut as the reader cuts it: at the message's own separator, whatever it is.
    const THL7Segment MSH = THL7Segment::FromText(Text);
    Info.Delimiter = Text.at(3);
    const QByteArrayView Encoding = MSH.Field(2);
    if (HL7EncodingCharsValid(Encoding, Info.Delimiter)) {
        Info.ComponentDelimiter = Encoding[0];
        Info.RepeatDelimiter = Encoding[1];
        Info.EscapeCharacter = Encoding[2];
        Info.SubcomponentDelimiter = Encoding[3];
    }
    Info.Version = MSH.Field(12).toByteArray();
}

bool TZOLTHL7File::IsHL7Start(TStrings &Data) {
    QByteArray Own;
    const QByteArrayView First = TZOLTFlatFileLines::FirstLine(Data, Own);
    // A batch file may start with its BHS.
    return First.startsWith("MSH") || First.startsWith("FHS") || First.startsWith("BHS");
}

bool TZOLTHL7File::IsVersion251(TStrings &Data) {
    HL7InfoRec Info;
    ReadHL7Info(Data, Info);
    return Info.Version == "2.5.1";
}

void TZOLTHL7File::BeforeParse(TZOLTFlatFileLines &Data, IZOLTFlatFileCallback *Callback) {
    TZOLTFlatFileWithRecordIDs::BeforeParse(Data, Callback);
    QByteArray Bytes = Data.Bytes();
    if (Bytes.isEmpty())
        return;
    // A last line without its line end is a segment cut off, as the reader sees it, unless the
    // input says the line was whole.
    if (Data.LastLineEnded() && !Bytes.endsWith('\n') && !Bytes.endsWith('\r'))
        Bytes += '\n';
    std::vector<TZOLTFlatFileLines::TPiece> Pieces;
    {
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::ReadOnly);
        TZOLTHL7Reader Reader(Buffer);
        THL7Segment Segment;
        auto Take = [&Pieces, &Segment] {
            Pieces.push_back({quint32(Segment.Offset()), quint32(Segment.Text().size())});
        };
        try {
            while (Reader.Next(Segment))
                Take();
        } catch (const EZOLTHL7ReaderError &E) {
            AddError(int(E.SegmentNumber()), E.MessageWithDetail());
            // The segment at fault stays too, so the viewer shows how far the file went.
            if (Segment.Number() == E.SegmentNumber() &&
                qsizetype(Pieces.size()) < Segment.Number())
                Take();
        }
    }
    HL7InfoRec Info;
    for (const TZOLTFlatFileLines::TPiece &P : Pieces) {
        const QByteArrayView Text(Bytes.constData() + P.Offset, qsizetype(P.Size));
        if (Text.startsWith("MSH")) {
            ReadMSHInfo(Text, Info);
            break;
        }
    }
    Data.SetPieces(std::move(Bytes), std::move(Pieces));
    HL7Info = Info;
    if (Info.Delimiter) {
        Delimiter = Info.Delimiter;
        Terminator = Info.Delimiter;
    }
}

// -- TZOLTHL7RecordBase

TZOLTHL7RecordBase::TZOLTHL7RecordBase(TZOLTFlatFile *Owner)
    : TZOLTFlatFileRecordWithID(Owner) {
    if (!dynamic_cast<TZOLTHL7File *>(Owner))
        RaiseHL7InvalidCast();
}

TZOLTHL7File *TZOLTHL7RecordBase::HL7File() const {
    return static_cast<TZOLTHL7File *>(Owner());
}

TZOLTHL7RecordBase::~TZOLTHL7RecordBase() = default;

void TZOLTHL7RecordBase::DefineElements(const THL7ElementDef *Entries, int Count) {
    int ID = 2;
    for (int i = 0; i < Count; i += 1 + Entries[i].ComponentCount)
        TZOLTHL7Field::Declare(this, nullptr, ID++, Entries, i);
}

void TZOLTHL7RecordBase::SetHeaderDefaults() {
    const HL7InfoRec &Info = HL7File()->HL7Info;
    const char Encoding[4] = {Info.ComponentDelimiter, Info.RepeatDelimiter, Info.EscapeCharacter,
                              Info.SubcomponentDelimiter};
    // A message whose own separator is among these (a "." with version "2.3") is read, not
    // written: its parsed text replaces the defaults.
    const QByteArray Reserved = HL7File()->ReservedChars();
    auto Write = [&Reserved](TClaimField *Field, const QByteArray &Value) {
        for (char C : Value)
            if (C == 0 || Reserved.contains(C))
                return;
        Field->SetRawValue(Value);
    };
    Write(ClaimField(1), QByteArray(Encoding, 4));
    if (ClassRecordID() == "MSH")
        Write(ClaimField(11), HL7File()->FVersion.toLatin1());
}

// -- fields

TClaimField *TZOLTHL7Field::Declare(TClaimRecord *Record, TClaimField *Parent, int ID,
                                    const THL7ElementDef *Entries, int Index) {
    const THL7ElementDef &E = Entries[Index];
    // A component declared as a composite reads as one value: subcomponents are not split.
    const TClaimFieldClass FieldClass = E.CompositeClass && !Parent ? E.CompositeClass() : nullptr;
    const QString Name = QString::fromLatin1(E.Name);
    TClaimField *Field =
        Parent ? Parent->AddNewSubField(ID, Name, E.MinLength, E.MaxLength, FieldClass)
               : Record->AddNewField(ID, Name, E.MinLength, E.MaxLength, FieldClass);
    const auto *File = dynamic_cast<const TZOLTHL7File *>(Record->Owner());
    if (File && E.Format == HL7Date)
        Field->ClaimFieldFormat = File->DateFormat;
    else if (File && E.Format == HL7DateTime)
        Field->ClaimFieldFormat = File->DateTimeFormat;
    // Only an element splits: a component declared as a composite reads as one value.
    if (E.CompositeClass && !Parent && File)
        Field->SubClaimFieldDelimiter = File->HL7Info.ComponentDelimiter;
    for (int j = 1; j <= E.ComponentCount; ++j)
        Declare(Record, Field, j, Entries, Index + j);
    return Field;
}

void TZOLTHL7Field::DefineComponents(const THL7ElementDef *Entries, int Count) {
    int ID = 1;
    for (int i = 0; i < Count; i += 1 + Entries[i].ComponentCount)
        Declare(Owner(), this, ID++, Entries, i);
}

void TZOLTHL7PhoneField::Set10DigitPhone(const QString &PhoneNumber) {
    QString Country, AreaCode, Prefix, Number;
    if (!ZOLTLib::ParsePhoneNum(PhoneNumber, Country, AreaCode, Prefix, Number))
        return;
    LookupSubField(QStringLiteral("Area Code"))->SetAsString(AreaCode);
    LookupSubField(QStringLiteral("Local Number"))->SetAsString(Prefix + Number);
}
