#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPreviewFastReport.h"

// The program's report preview: a sizeable MDI child with the program's save dialog.
class KVLIB_EXPORT TfrmPreviewFastReport : public TfrmZOLTPreviewFastReport {
    Q_OBJECT
    KV_CLASS(TfrmPreviewFastReport, TfrmZOLTPreviewFastReport)

public:
    using TfrmZOLTPreviewFastReport::TfrmZOLTPreviewFastReport;
    ~TfrmPreviewFastReport() override;

    TfrmZOLTPreviewFastReportExport *NeedExportForm() override;
};

// Prints or previews in a TfrmPreviewFastReport:
//
//     (new TPreviewFastReportFactory)->Print(true, DownloadedFile, true);
class KVLIB_EXPORT TPreviewFastReportFactory : public TZOLTPreviewFastReportFactory {
public:
    TPreviewFastReportFactory();
    ~TPreviewFastReportFactory() override;

protected:
    TfrmZOLTPreviewFastReport *NeedPreviewForm() override;
};
