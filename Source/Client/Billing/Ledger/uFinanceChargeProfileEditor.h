#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordKindSelectDataFrame.h"

class QCheckBox;
struct TKelvaRecordKind;

// The finance-charge profiles ("FINANCECHARGEPROFILE", tables "FinanceChargeProfileEditor" and
// "FinanceChargeProfileManager" of "FinanceChargesSvc", text keys): the rates of the aged
// buckets, the two fees, the minimum and the grace days after a patient payment.
const TKelvaRecordKind &FinanceChargeProfileRecordKind();

// One profile. A new one charges nothing until its rates are set, with 30 grace days.
class TfrmFinanceChargeProfileEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmFinanceChargeProfileEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmFinanceChargeProfileEditor(TComponent *AOwner);
    ~TfrmFinanceChargeProfileEditor() override;

    void NewRecord() override;
    void OpenDatasets() override;

    QCheckBox *chkInactive = nullptr;

private:
    void SetDisplayFormats();
};

// The choice of an active profile.
class TFinanceChargeProfileSelectDataFrame final : public TKelvaRecordKindSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TFinanceChargeProfileSelectDataFrame, TKelvaRecordKindSelectDataFrame)

public:
    explicit TFinanceChargeProfileSelectDataFrame(TComponent *AOwner);
    ~TFinanceChargeProfileSelectDataFrame() override;
};
