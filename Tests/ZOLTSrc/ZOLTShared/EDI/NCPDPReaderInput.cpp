/*
 * Runs one input through six flat-file classes and then through the SCRIPT pretty-printer. The
 * bytes are decoded once as Windows-1252, and each class parses that text in a fresh object, so no
 * separators or records carry over between them. Format errors are absorbed per class; another
 * exception reaches the caller.
 */
#include "NCPDPReaderInput.h"

#include "EDI/BCBSAL.Eligibility.Format.h"
#include "EDI/uALBCBSAuditTrail.h"
#include "EDI/uNCPDP.h"
#include "RTL/CodePage.h"
#include "RTL/Strings.h"

namespace {

void ReadAllFields(TZOLTFlatFile &File) {
    for (int r = 0; r < File.RecordCount(); ++r) {
        TClaimRecord *Record = File.ClaimRecord(r);
        for (int f = 0; f < Record->FieldCount(); ++f) {
            TClaimField *Field = Record->ClaimField(f);
            (void)Field->RawValue();
            for (int c = 0; c < Field->SubFieldCount(); ++c)
                (void)Field->SubClaimField(c)->RawValue();
        }
    }
}

template <class T> void ReadAs(const QString &Text) {
    T File;
    try {
        File.ReadFromString(Text);
    } catch (const EZOLTFlatFileFormatError &) {
    }
    // Outside the try on purpose: records parsed before a format error stay in File, and they must
    // be readable too.
    ReadAllFields(File);
}

} // namespace

void ReadNCPDPInput(const QByteArray &Input) {
    const QString Text = Windows1252ToString(Input);
    ReadAs<TNCPDPScript>(Text);
    ReadAs<TALBCBSAuditTrail>(Text);
    ReadAs<TALBCBSAuditTrailV2>(Text);
    ReadAs<TBCBSALEligibilityAB50Request>(Text);
    ReadAs<TBCBSALEligibilityAB5AResponse>(Text);
    ReadAs<TBCBSALEligibilityAB5BResponse>(Text);
    TStringList Lines;
    Lines.SetText(Text);
    // Not covered by a catch, so an exception from PrettyFormat reaches the caller. Input of
    // several lines is left as it is; a single line gets cut into segments.
    TNCPDPScript().PrettyFormat(Lines);
}

QList<QByteArray> NCPDPReaderSeeds() {
    return {
        QByteArray("UNA:+.?*'UIB+UNOA:0++1234+++77777:C+7701:P+20250101:081522'"
                   "UIH+SCRIPT:010:006:NEWRX+110'PVD+PC+6666666:0B+++JONES:MARK'"
                   "PTT++19540101+O?'BRIEN:MARY+F'DRU+P:CALAN SR 240MG::::AA:1+7:60'"
                   "UIT+110+5'UIZ++1'"),
        QByteArray("UNA^|,!*~\nUIB|UNOA^0~\nPTT||19540101|SMITH^MARY~\nUIZ||0~\n"),
        QByteArray("HHH000001 AGENCY01 CLIENT01 20250101\nBS 000002123456789ABC\n"),
        QByteArray("000150AB5A001PQ123456789012345BC1234567001  20250101001ABCGROUP") +
            QByteArray(56, ' ') + QByteArray("00010001002LINE ONE"),
        QByteArray("000161AB5B001PQ123456789012345BC002AAAFIRST"),
    };
}
