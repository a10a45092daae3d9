/*
 * Reads an X12 004010 interchange into records and defines the fields and defaults of its envelope
 * segments. Parsing splits the text into segments, takes the separators from the first one, finds
 * a record class by segment ID and lets the new record take the segment's text. The records depend
 * on their owning file for date and time formats, version and component separator, so they can
 * only be made for a file of this type.
 */
#include "EDI/uANSIX12Include.h"

#include "EDI/uANSIX12v5010Reader.h"
#include "EDI/uZOLTFlatFileLines.h"

#include "RTL/CodePage.h"
#include "RTL/Strings.h"

namespace {

struct TPlainElement {
    const char *Name;
    int Min, Max;
    int Format; // 0 none, 1 short date, 2 long date, 3 time
};

void DefinePlainElements(TClaimRecord *Record, const TANSIX12File &File,
                         std::initializer_list<TPlainElement> Elements) {
    // Numbering starts at 2 and follows the list order, so the ninth ISA element, the interchange
    // date, gets ID 10. Moving an entry renumbers those after it.
    int ID = 2;
    for (const TPlainElement &E : Elements) {
        TClaimField *F = Record->AddNewField(ID++, QString::fromLatin1(E.Name), E.Min, E.Max);
        if (E.Format == 1)
            F->ClaimFieldFormat = File.DateFormatShort;
        else if (E.Format == 2)
            F->ClaimFieldFormat = File.DateFormatLong;
        else if (E.Format == 3)
            F->ClaimFieldFormat = File.TimeFormat;
    }
}

} // namespace

// Separators for a file that has not been parsed; parsing replaces the first two with those found
// in the data.
TANSIX12File::TANSIX12File() {
    Delimiter = '*';
    Terminator = '~';
    AddCarriageReturn = true;
}

TANSIX12File::~TANSIX12File() = default;

void TANSIX12File::ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) {
    // Earlier content goes first, so empty or rejected input leaves no old records behind.
    Clear();
    QByteArray Bytes = TZOLTFlatFileLines::BytesOf(Data);
    if (Bytes.isEmpty())
        return;
    if (!Bytes.startsWith("ISA")) {
        if (Callback)
            Callback->AddMessage(
                QStringLiteral("Unexpected message.  Expecting first message to be ISA."));
        return;
    }
    VisitX12Segments(
        Bytes,
        [&](const TANSIX12v5010Segment &Segment, const TANSIX12v5010Separators &S) {
            // Done on the first segment, before its record is made, so that every record is
            // created with the file's own separators already in place.
            if (Segment.Number() == 1) {
                Delimiter = S.Element;
                Terminator = S.Terminator;
                ComponentSeparator = S.Component;
            }
            // The terminator is put back only where the input had one, so an unterminated last
            // segment stays as it was read.
            QByteArray Text = Segment.Text().toByteArray();
            if (Segment.Terminated() && Terminator)
                Text += Terminator;
            // The longer ID is tried first. For "GS*..." the first try is "GS*", delimiter
            // included, and the second is "GS".
            TZOLTFlatFileRecordWithIDClass Found = FindRecordClass(Text.left(3));
            if (!Found)
                Found = FindRecordClass(Text.left(2));
            if (!Found) {
                if (Callback)
                    Callback->AddMessage(QStringLiteral("Unhandled record type: ") +
                                         Windows1252ToString(Text.left(3)));
                // Leaves only this segment's handler; the segments after it are still visited.
                return;
            }
            auto Record = Found->Create(this);
            // Holds the segment's number, counted from 1, not a line of text: several segments may
            // share one line.
            Record->OrigLineNumber = int(Segment.Number());
            Record->SetClaimRecordData(Text);
            AddRecord(std::move(Record));
        },
        [this](const EANSIX12v5010ReaderError &E) {
            AddError(int(E.SegmentNumber()), E.MessageWithDetail());
        });
}

void TANSIX12File::PrettyFormat(TStrings &Data) {
    // Only text held as a single line is split. "GS~GE~" becomes "GS~", "GE~", each followed by a
    // line break; data already on several lines is left alone.
    if (Data.Count() != 1 || !Terminator)
        return;
    QString Line = Data.Get(0);
    Line.replace(QChar::fromLatin1(Terminator),
                 QChar::fromLatin1(Terminator) + QStringLiteral("\r\n"));
    Data.SetText(Line);
}

TANSIX12Record::TANSIX12Record(TZOLTFlatFile *Owner)
    : TZOLTFlatFileRecordWithID(Owner) {
    // This check is what makes the unchecked static_cast in TypedOwner valid. A null owner fails
    // it too.
    if (!dynamic_cast<TANSIX12File *>(Owner))
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

TANSIX12Record::~TANSIX12Record() = default;

void TX12ISA::DefineFields() {
    // Each minimum equals its maximum because ISA is fixed-width: 86 characters of elements, plus
    // "ISA" and 16 delimiters, make 105 before the terminator.
    DefinePlainElements(this, *TypedOwner(),
                        {{"Authorization Information Qualifier", 2, 2, 0},
                         {"Authorization Information", 10, 10, 0},
                         {"Security Information Qualifier", 2, 2, 0},
                         {"Security Information", 10, 10, 0},
                         {"Interchange ID Qualifier 1", 2, 2, 0},
                         {"Interchange Sender ID", 15, 15, 0},
                         {"Interchange ID Qualifier 2", 2, 2, 0},
                         {"Interchange Receiver ID", 15, 15, 0},
                         {"Interchange Date", 6, 6, 1},
                         {"Interchange Time", 4, 4, 3},
                         {"Interchange Control Standards Identifier", 1, 1, 0},
                         {"Interchange Control Version Number", 5, 5, 0},
                         {"Interchange Control Number", 9, 9, 0},
                         {"Acknowledgment Requested", 1, 1, 0},
                         {"Test Indicator", 1, 1, 0},
                         {"Component Element Separator", 1, 1, 0}});
}

void TX12ISA::SetDefaultValues() {
    TANSIX12Record::SetDefaultValues();
    // The names must match those in DefineFields exactly, as the lookup result is used without a
    // check.
    LookupField(QStringLiteral("Interchange Control Version Number"))
        ->SetRawValue(TypedOwner()->Version);
    LookupField(QStringLiteral("Component Element Separator"))
        ->SetRawValue(QByteArray(1, TypedOwner()->ComponentSeparator));
    // Ten spaces fill the fixed width, since an empty element would shorten the segment.
    LookupField(QStringLiteral("Authorization Information"))->SetRawValue(QByteArray(10, ' '));
    LookupField(QStringLiteral("Security Information"))->SetRawValue(QByteArray(10, ' '));
}

void TX12IEA::DefineFields() {
    // X12 expects the control number here to equal the one in ISA.
    DefinePlainElements(this, *TypedOwner(),
                        {{"Number of Included Functional Groups", 1, 5, 0},
                         {"Interchange Control Number", 9, 9, 0}});
}

void TX12GS::DefineFields() {
    DefinePlainElements(this, *TypedOwner(),
                        {{"Functional Identifier Code", 2, 2, 0},
                         {"Application Sender's Code", 2, 15, 0},
                         {"Application Receiver's Code", 2, 15, 0},
                         {"Date", 8, 8, 2},
                         {"Time", 4, 8, 3},
                         {"Group Control Number", 1, 9, 0},
                         {"Responsible Agency Code", 1, 2, 0},
                         {"Version / Release / Industry Identifier Code", 1, 12, 0}});
}

void TX12GS::SetDefaultValues() {
    TANSIX12Record::SetDefaultValues();
    // Twelve characters, the most this element allows.
    LookupField(QStringLiteral("Version / Release / Industry Identifier Code"))
        ->SetRawValue(QByteArrayLiteral("004010X092A1"));
}

void TX12GE::DefineFields() {
    DefinePlainElements(
        this, *TypedOwner(),
        {{"Number of Transaction Sets Included", 1, 6, 0}, {"Group Control Number", 1, 9, 0}});
}
