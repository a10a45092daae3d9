#pragma once

#include "uPregnancyRecordPage.h"

class TdatACOGv5;

// Form E of the antepartum record: the plans and education by trimester, the requests and the
// consents. So far the page carries the contract (the header line, the title) and the box the
// job places the requests in; its fields come with the page's own row.
class TfrmACOGv5FormE : public TfrmPregnancyRecordPage {
    Q_OBJECT
    KV_CLASS(TfrmACOGv5FormE, TfrmPregnancyRecordPage)

public:
    TfrmACOGv5FormE(TComponent *AOwner, TdatACOGv5 *AData);
    ~TfrmACOGv5FormE() override;

    // Where the job places the requests.
    TQRCustomLabel *boxRequests = nullptr;
};
