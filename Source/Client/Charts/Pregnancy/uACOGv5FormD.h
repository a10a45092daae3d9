#pragma once

#include "uPregnancyRecordPage.h"

class TdatACOGv5;

// Form D of the antepartum record, the laboratory record. So far the page carries the contract
// (the header line, the title) and the box the job places the lab comments in; its fields come
// with the page's own row.
class TfrmACOGv5FormD : public TfrmPregnancyRecordPage {
    Q_OBJECT
    KV_CLASS(TfrmACOGv5FormD, TfrmPregnancyRecordPage)

public:
    TfrmACOGv5FormD(TComponent *AOwner, TdatACOGv5 *AData);
    ~TfrmACOGv5FormD() override;

    // Where the job places the lab comments.
    TQRCustomLabel *boxLabComments = nullptr;
};
