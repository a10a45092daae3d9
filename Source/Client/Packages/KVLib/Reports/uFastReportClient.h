#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFastReportClient.h"

// The program's report client: it previews in the program's preview window.
class KVLIB_EXPORT TFastReportClient : public TZOLTFastReportClient {
    KV_CLASS(TFastReportClient, TZOLTFastReportClient)

public:
    using TZOLTFastReportClient::TZOLTFastReportClient;
    ~TFastReportClient() override;

protected:
    TZOLTPreviewFastReportFactory *NeedPreviewFactory() override;
};
