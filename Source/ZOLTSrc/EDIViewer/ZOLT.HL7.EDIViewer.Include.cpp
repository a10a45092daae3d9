#include "ZOLT.HL7.EDIViewer.Include.h"

#include "EDI/ZOLT.HL7.v231.h"
#include "EDI/ZOLT.HL7.v251.h"
#include "RTL/Strings.h"

void TZOLTHL7EDIViewerFormat::GetDisplayRecords(TZOLTFlatFile &File,
                                                IZOLTEDIViewerFrameCallback &Callback) const {
    for (int i = 0; i < File.RecordCount(); ++i) {
        TClaimRecord *Record = File.ClaimRecord(i);
        QString Text = Record->ClaimRecordName;
        if (Text == QLatin1String("PID"))
            Text += QStringLiteral(": ") + Record->LookupField(QStringLiteral("Patient Name"))
                                               ->LookupSubField(QStringLiteral("Last Name"))
                                               ->AsString()
                                               .trimmed();
        Callback.AddDisplayRecord(i, -1, Text);
    }
}

TZOLTHL7v231EDIViewerFormat::TZOLTHL7v231EDIViewerFormat()
    : TZOLTHL7EDIViewerFormat(ZOLTFlatFileClass<TZOLTHL7>(),
                              TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                              QStringLiteral("HL7 v2.3.1")) {}

bool TZOLTHL7v231EDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    return Lines.Count() > 0 && TZOLTHL7::IsThisFormat(Lines);
}

TZOLTHL7v251EDIViewerFormat::TZOLTHL7v251EDIViewerFormat()
    : TZOLTHL7EDIViewerFormat(ZOLTFlatFileClass<TZOLTHL7v251>(),
                              TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                              QStringLiteral("HL7 v2.5.1")) {}

bool TZOLTHL7v251EDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    return Lines.Count() > 0 && TZOLTHL7v251::IsThisFormat(Lines);
}

namespace {
const TZOLTEDIViewerFormatRegistrar
    HL7Registrar(11, {[] { return std::make_unique<TZOLTHL7v231EDIViewerFormat>(); },
                      [] { return std::make_unique<TZOLTHL7v251EDIViewerFormat>(); }});
} // namespace
