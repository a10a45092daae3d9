#include "uANSIEDIViewerInclude.h"

#include "RTL/Strings.h"

#include <QHash>

namespace {

// The ISA is fixed-width: its last character, the 106th, ends the segment.
constexpr qsizetype X12ISATerminatorIndex = 105;

QString X12FieldText(TClaimRecord *Record, const QString &Name) {
    return Record->LookupField(Name)->AsString().trimmed();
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
    if (Lines.Count() == 0 || !Lines.Get(0).startsWith(QLatin1String("ISA")))
        return false;
    QString Text;
    for (int i = 0; i < Lines.Count(); ++i) {
        if (i > 0)
            Text += QLatin1Char('\n');
        Text += Lines.Get(i);
    }
    if (Text.size() < 4)
        return false;
    const QChar Separator = Text.at(3);
    if (!Text.contains(Separator + QStringLiteral("00") + FVersion + QLatin1Char('X')))
        return false;
    const QChar Terminator =
        Text.size() > X12ISATerminatorIndex ? Text.at(X12ISATerminatorIndex) : QLatin1Char('\n');
    const QString Header = QStringLiteral("ST") + Separator + FFileType;
    for (qsizetype At = Text.indexOf(Header); At >= 0; At = Text.indexOf(Header, At + 1))
        if (At == 0 || Text.at(At - 1) == QLatin1Char('\n') || Text.at(At - 1) == Terminator)
            return true;
    return false;
}

void TANSIEDIViewerFormat::GetDisplayRecords(TZOLTFlatFile &File,
                                             IZOLTEDIViewerFrameCallback &Callback) const {
    int Parent = -1;
    QHash<QString, int> HLs;
    for (int i = 0; i < File.RecordCount(); ++i) {
        TClaimRecord *Record = File.ClaimRecord(i);
        const QString &Name = Record->ClaimRecordName;
        QString Text = Name;
        if (Name == QLatin1String("NM1"))
            Text += QStringLiteral(": ") +
                    X12FieldText(Record, QStringLiteral("Name Last or Organization Name"));
        if (Name == QLatin1String("SE")) {
            Callback.AddDisplayRecord(i, -1, Text);
            Parent = -1;
        } else if (Name != QLatin1String("HL")) {
            Callback.AddDisplayRecord(i, Parent, Text);
        } else {
            HLs.insert(X12FieldText(Record, QStringLiteral("Hierarchial ID Number")), i);
            const int HLParent =
                HLs.value(X12FieldText(Record, QStringLiteral("Hierarchial Parent ID Number")), -1);
            // A parent ID of its own (or none) leaves it at the top level.
            Callback.AddDisplayRecord(i, HLParent == i ? -1 : HLParent, Text);
            Parent = i;
        }
    }
}
