/*
 * Turns a report's pages into faxes: Execute points the TIFF export at the fax stream, and
 * FinishPage sends the page held in that stream, then empties it for the next one. Both Execute
 * overloads end in the one that takes pages.
 */
#include "uZOLTFaxFastReport.h"

#include "uZOLTExportFastReport.h"
#include "uZOLTFaxInclude.h"
#include "uZOLTGlobalsFax.h"

#include "RTL/Streams.h"
#include "UI/frxPreview.h"

KV_DEFINE_CLASS(TZOLTFaxFastReport, TComponent)

namespace uZOLTFaxFastReport {

TZOLTFaxFastReportMultipageTIFExport::TZOLTFaxFastReportMultipageTIFExport(TComponent *AOwner)
    : TfrxTIFFExport(AOwner) {
    uZOLTExportFastReport::SetFaxPageSettings(*this);
    FaxIntf = CheckZOLTGlobalsForFaxIntf();
    NewFax = std::make_unique<TZOLTNewFaxTIFStream>();
}

TZOLTFaxFastReportMultipageTIFExport::~TZOLTFaxFastReportMultipageTIFExport() = default;

void TZOLTFaxFastReportMultipageTIFExport::FinishPage(int, QIODevice &PageOutput) {
    FaxIntf->SendFax(NewFax.get());
    NewFax->Stream()->Clear();
    // Back to the start, because the stream was just emptied and the next page must not begin at
    // the old offset.
    PageOutput.seek(0);
}

} // namespace uZOLTFaxFastReport

TZOLTFaxFastReport::TZOLTFaxFastReport(TComponent *AOwner)
    : TComponent(AOwner) {
    TIFFExport = new uZOLTFaxFastReport::TZOLTFaxFastReportMultipageTIFExport(this);
    TIFFExport->SetName(QStringLiteral("TIFFExport"));
}

TZOLTFaxFastReport::~TZOLTFaxFastReport() = default;

void TZOLTFaxFastReport::Execute(TfrxPreview *Preview) {
    Execute(Preview->Pages());
}

void TZOLTFaxFastReport::Execute(const TRptDocument &PreviewPages) {
    TStreamIODevice Output(*TIFFExport->NewFax->Stream(), QIODevice::ReadWrite);
    TIFFExport->Stream = &Output;
    TIFFExport->Resolution = 200;
    // Output is a local, so the filter's pointer to it is cleared on every way out, exceptions
    // included.
    struct TDetach {
        TfrxCustomExportFilter &Filter;
        ~TDetach() { Filter.Stream = nullptr; }
    } Detach{*TIFFExport};
    TIFFExport->ExportPages(PreviewPages, Output);
}
