/*
 * Declares a distinct class for the export dialog, which TfrmPreviewFastReport::NeedExportForm
 * creates, and adds no behaviour to its base.
 */
#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPreviewFastReportExport.h"

// The save dialog the program's previews use.
class KVLIB_EXPORT TfrmPreviewFastReportExport : public TfrmZOLTPreviewFastReportExport {
    Q_OBJECT
    KV_CLASS(TfrmPreviewFastReportExport, TfrmZOLTPreviewFastReportExport)

public:
    using TfrmZOLTPreviewFastReportExport::TfrmZOLTPreviewFastReportExport;
    ~TfrmPreviewFastReportExport() override;
};
