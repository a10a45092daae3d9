/*
 * Has the report client preview through TPreviewFastReportFactory, a new one for each request.
 */
#include "uFastReportClient.h"

#include "uPreviewFastReport.h"

KV_DEFINE_CLASS(TFastReportClient, TZOLTFastReportClient)

TFastReportClient::~TFastReportClient() = default;

TZOLTPreviewFastReportFactory *TFastReportClient::NeedPreviewFactory() {
    return new TPreviewFastReportFactory;
}
