/*
 * Adds the claims summary format to the EDI viewer. The registrar's factory makes the format
 * object; that object recognises the file by asking the file format class, then walks the records
 * and hands the viewer one line of text for each.
 */
#include "RelayHealth.EDIViewer.Include.Billing.h"

#include "RelayHealth.ClaimsSummary.FileFormat.h"

TRelayHealthClaimSummaryEDIViewerFormat::TRelayHealthClaimSummaryEDIViewerFormat()
    : TZOLTEDIViewerFormatWrapper(ZOLTFlatFileClass<TRelayHealthClaimSummaryFileFormat>(),
                                  TZOLTEDIViewerRawViewerFormat::rvfPlainText,
                                  QStringLiteral("RelayHealth Claims Summary (CF File)")) {}

bool TRelayHealthClaimSummaryEDIViewerFormat::IsDataThisClaimFile(TStrings &Lines) const {
    return TRelayHealthClaimSummaryFileFormat::IsDataThisFormat(Lines);
}

QString TRelayHealthClaimSummaryEDIViewerFormat::DisplayText(const TZOLTFlatFile &File,
                                                             int RecordIndex) {
    // The cast is unchecked: File must hold records of this summary format.
    const auto *Record =
        static_cast<const TRelayHealthClaimSummaryRecord *>(File.ClaimRecord(RecordIndex));
    QString Text = Record->SubmitterName()->AsString() + QStringLiteral(" - ") +
                   Record->PatientLastName()->AsString();
    // Any text in the error flag marks the row, as in "NORTH CLINIC - DOE (!)"; an empty flag
    // leaves "NORTH CLINIC - DOE".
    if (!Record->ErrorFlag()->AsString().isEmpty())
        Text += QStringLiteral(" (!)");
    return Text;
}

void TRelayHealthClaimSummaryEDIViewerFormat::GetDisplayRecords(
    TZOLTFlatFile &File, IZOLTEDIViewerFrameCallback &Callback) const {
    for (int i = 0; i < File.RecordCount(); ++i)
        Callback.AddDisplayRecord(i, -1, DisplayText(File, i));
}

namespace {
const TZOLTEDIViewerFormatRegistrar
    RelayHealthRegistrar(TZOLTEDIViewerFormatRegistrar::ModuleOrder, {[] {
                             return std::make_unique<TRelayHealthClaimSummaryEDIViewerFormat>();
                         }});
} // namespace
