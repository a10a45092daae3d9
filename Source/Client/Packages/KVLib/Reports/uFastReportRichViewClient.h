#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFastReportRichViewClient.h"

// The program's rich-text report client: it previews in the program's preview window.
class KVLIB_EXPORT TFastReportRichViewClient : public TZOLTFastReportRichViewClient {
    KV_CLASS(TFastReportRichViewClient, TZOLTFastReportRichViewClient)

public:
    using TZOLTFastReportRichViewClient::TZOLTFastReportRichViewClient;
    ~TFastReportRichViewClient() override;

protected:
    TZOLTPreviewFastReportFactory *NeedPreviewFactory() override;
};
