/*
 * Recognises X12 transaction sets of a given version and type, and arranges their records as a
 * tree. The test takes the separators from the file's own ISA instead of assuming them. The
 * arrangement is made in one pass over the records, with parents given as record indexes, and
 * field values are read from the record text through its definition.
 */
#include "uANSIEDIViewerInclude.h"

#include "EDI/uZOLTFlatFileLines.h"
#include "RTL/CodePage.h"
#include "RTL/Strings.h"

#include <QHash>

namespace {

// The ISA is fixed-width: its last character, the 106th, ends the segment.
constexpr qsizetype X12ISATerminatorIndex = 105;

// A field's value read through the record's definition, so the record need not be made.
QByteArray X12FieldValue(const TZOLTFlatFile &File, int Index, const QString &Name) {
    // A field the definition lacks reads as empty, just like a blank one.
    const TClaimField *Field = File.RecordDefinition(Index).FieldDefinitionNamed(Name);
    return Field ? Field->ValueIn(File.RecordText(Index)) : QByteArray();
}

} // namespace

TANSIEDIViewerFormat::TANSIEDIViewerFormat(TZOLTFlatFileClass AFlatFileClass,
                                           const QString &AFormatName, const QString &AVersion,
                                           const QString &AFileType,
                                           TZOLTFlatFileScrubberClass AFlatFileScrubberClass)
    : TZOLTEDIViewerFormatWrapper(AFlatFileClass, TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                                  AFormatName, AFlatFileScrubberClass)
    , FFileType(AFileType)
    , FVersion(AVersion) {}

bool TANSIEDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    // The lines joined by line breaks, as bytes: a file's own lines are not made into text.
    const QByteArray Text = TZOLTFlatFileLines::BytesOf(Lines);
    // The size test guards the read at index 3, just after "ISA".
    if (!Text.startsWith("ISA") || Text.size() < 4)
        return false;
    const char Separator = Text.at(3);
    // For version "5010" and the separator * this looks for "*005010X" anywhere in the text.
    if (!Text.contains(Separator + QByteArray("00") + StringToWindows1252(FVersion) + 'X'))
        return false;
    // An ISA cut short has no character at index 105, so a line break stands in as terminator.
    const char Terminator =
        Text.size() > X12ISATerminatorIndex ? Text.at(X12ISATerminatorIndex) : '\n';
    const QByteArray Header = QByteArray("ST") + Separator + StringToWindows1252(FFileType);
    // Every occurrence is tried until one starts a segment. For type 271, "~ST*271" matches where
    // ~ is the terminator, but "TEST*271" does not, as an E comes before its "ST".
    for (qsizetype At = Text.indexOf(Header); At >= 0; At = Text.indexOf(Header, At + 1))
        if (At == 0 || Text.at(At - 1) == '\n' || Text.at(At - 1) == Terminator)
            return true;
    return false;
}

void TANSIEDIViewerFormat::GetDisplayRecords(TZOLTFlatFile &File,
                                             IZOLTEDIViewerFrameCallback &Callback) const {
    ReportArrangement(File, Callback);
}

// Parents gets one entry per record, in file order: the index of the parent record, or -1 for the
// top level. The records ISA, GS, ST, BHT, HL 1, NM1, HL 2 with parent 1, NM1, SE give -1, -1, -1,
// -1, -1, 4, 4, 6, -1.
void TANSIEDIViewerFormat::ArrangeDisplayRecords(
    const TZOLTFlatFile &File, TZOLTEDIViewerRecordArrangement &Arrangement) const {
    // Starts afresh, so an arrangement passed in again keeps no old parents.
    Arrangement = TZOLTEDIViewerRecordArrangement();
    Arrangement.Parents.reserve(size_t(File.RecordCount()));
    // These names must match the record definition letter for letter, spelling included. A name
    // that is not found reads as empty, and the HLs would all end up at the top level.
    static const QString HLID = QStringLiteral("Hierarchial ID Number");
    static const QString HLParentID = QStringLiteral("Hierarchial Parent ID Number");
    // The HL that following segments belong to; -1 before the first HL and again after an SE.
    int Parent = -1;
    // Maps an HL's ID to its record index. A repeated ID replaces the earlier entry, so later
    // children go to the latest HL with that ID.
    QHash<QByteArray, int> HLs;
    for (int i = 0; i < File.RecordCount(); ++i) {
        const QString &Name = File.RecordName(i);
        if (Name == QLatin1String("SE")) {
            Arrangement.Parents.push_back(-1);
            Parent = -1;
        } else if (Name != QLatin1String("HL")) {
            Arrangement.Parents.push_back(Parent);
        } else {
            // Entered before the parent is looked up, so an HL naming itself finds its own index
            // and is caught below. A parent that comes later in the file is not found and gives
            // -1.
            HLs.insert(X12FieldValue(File, i, HLID).trimmed(), i);
            const int HLParent = HLs.value(X12FieldValue(File, i, HLParentID).trimmed(), -1);
            // A parent ID of its own (or none) leaves it at the top level.
            Arrangement.Parents.push_back(HLParent == i ? -1 : HLParent);
            // Set after the HL's own entry, so the HL goes under its parent and the segments after
            // it go under the HL.
            Parent = i;
        }
    }
}

QString TANSIEDIViewerFormat::DisplayRecordText(const TZOLTFlatFile &File, int RecordIndex) const {
    const QString &Name = File.RecordName(RecordIndex);
    if (Name != QLatin1String("NM1"))
        return Name;
    static const QString LastName = QStringLiteral("Name Last or Organization Name");
    // An NM1 without a name still shows the label, as "NM1: ".
    return Name + QStringLiteral(": ") +
           Windows1252ToString(X12FieldValue(File, RecordIndex, LastName)).trimmed();
}
