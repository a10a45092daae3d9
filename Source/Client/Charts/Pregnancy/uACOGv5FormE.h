#pragma once

#include "uPregnancyRecordPage.h"

class TdatACOGv5;

// Form E of the antepartum record: the plans and education by trimester (each topic ticked
// when its date is set, the date beside it and what needs further discussion), the requests,
// the tubal sterilization consent and the history and physical sent to the hospital.
class TfrmACOGv5FormE : public TfrmPregnancyRecordPage {
    Q_OBJECT
    KV_CLASS(TfrmACOGv5FormE, TfrmPregnancyRecordPage)

public:
    TfrmACOGv5FormE(TComponent *AOwner, TdatACOGv5 *AData);
    ~TfrmACOGv5FormE() override;

    void FillForm();

    // The topics' column stems in the order they print (<stem>DATE, <stem>NFD).
    static const QStringList &Topics();

    // Where the job places the requests.
    TQRCustomLabel *boxRequests = nullptr;
    TZOLTAbstractQuery *qryChPrgncy5 = nullptr;

protected:
    void PageBeforePrint() override;
};
