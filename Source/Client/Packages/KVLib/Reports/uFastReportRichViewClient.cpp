/*
 * Makes the rich-text report client preview through a new TPreviewFastReportFactory, which in turn
 * creates TfrmPreviewFastReport windows.
 */
#include "uFastReportRichViewClient.h"

#include "uPreviewFastReport.h"

KV_DEFINE_CLASS(TFastReportRichViewClient, TZOLTFastReportRichViewClient)

TFastReportRichViewClient::~TFastReportRichViewClient() = default;

TZOLTPreviewFastReportFactory *TFastReportRichViewClient::NeedPreviewFactory() {
    return new TPreviewFastReportFactory;
}
