/*
 * Plugs the program's own windows into the inherited preview: the factory creates the preview
 * form, and the preview form creates its export dialog. Both are created with the application as
 * argument, not the window that asked for them.
 */
#include "uPreviewFastReport.h"

#include "uPreviewFastReportExport.h"

#include "UI/Forms.h"

KV_DEFINE_CLASS(TfrmPreviewFastReport, TfrmZOLTPreviewFastReport)

TfrmPreviewFastReport::~TfrmPreviewFastReport() = default;

TfrmZOLTPreviewFastReportExport *TfrmPreviewFastReport::NeedExportForm() {
    return TfrmZOLTForm::CreateAppModal<TfrmPreviewFastReportExport>(&Application());
}

TPreviewFastReportFactory::TPreviewFastReportFactory() = default;
TPreviewFastReportFactory::~TPreviewFastReportFactory() = default;

TfrmZOLTPreviewFastReport *TPreviewFastReportFactory::NeedPreviewForm() {
    return TfrmZOLTForm::CreateMDISizeable<TfrmPreviewFastReport>(&Application());
}
