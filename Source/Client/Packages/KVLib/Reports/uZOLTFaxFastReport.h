#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPreviewFastReportIncludeClient.h"

#include "Report/frxExport.h"
#include "RTL/Components.h"
#include "RTL/Interfaces.h"

#include <memory>

class IZOLTGlobalsFax;
class TZOLTNewFaxTIFStream;
struct TRptDocument;

namespace uZOLTFaxFastReport {
// Hands each exported page to the fax interface as a fax of one page. Made without the
// globals' fax interface it raises "ZOLTGlobals does not support IZOLTGlobalsFax!".
class KVLIB_EXPORT TZOLTFaxFastReportMultipageTIFExport : public TfrxTIFFExport {
public:
    explicit TZOLTFaxFastReportMultipageTIFExport(TComponent *AOwner = nullptr);
    ~TZOLTFaxFastReportMultipageTIFExport() override;

    TInterfacePtr<IZOLTGlobalsFax> FaxIntf;
    std::unique_ptr<TZOLTNewFaxTIFStream> NewFax;

protected:
    void FinishPage(int Index, QIODevice &PageOutput) override;
};
} // namespace uZOLTFaxFastReport

// Faxes a report's finished pages, one page per hand-over.
class KVLIB_EXPORT TZOLTFaxFastReport : public TComponent, public IZOLTPreviewFastReportItem {
    KV_CLASS(TZOLTFaxFastReport, TComponent)
    KV_INTERFACES(TComponent, IZOLTPreviewFastReportItem)

public:
    explicit TZOLTFaxFastReport(TComponent *AOwner = nullptr);
    ~TZOLTFaxFastReport() override;

    void Execute(TfrxPreview *Preview) override;
    void Execute(const TRptDocument &PreviewPages);

private:
    uZOLTFaxFastReport::TZOLTFaxFastReportMultipageTIFExport *TIFFExport = nullptr;
};
