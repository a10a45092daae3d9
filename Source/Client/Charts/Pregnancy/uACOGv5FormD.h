#pragma once

#include "uPregnancyRecordPage.h"

class TdatACOGv5;

// Form D of the antepartum record, the laboratory record: the initial, optional, 8-18-week,
// 24-28-week and 32-36-week labs, each with its date, result and reviewer, the lab comments and
// the provider's signature. A result is printed as stored, in upper case, or as a frame round
// the printed choice its code stands for.
class TfrmACOGv5FormD : public TfrmPregnancyRecordPage {
    Q_OBJECT
    KV_CLASS(TfrmACOGv5FormD, TfrmPregnancyRecordPage)

public:
    TfrmACOGv5FormD(TComponent *AOwner, TdatACOGv5 *AData);
    ~TfrmACOGv5FormD() override;

    void FillForm();
    void ClearFields() override;

    // Where the job places the lab comments.
    TQRCustomLabel *boxLabComments = nullptr;
    TZOLTAbstractQuery *qryChPrgncy4 = nullptr;

protected:
    void PageBeforePrint() override;

private:
    // Frames the choice of Column whose code it holds and unframes the others; a code none of
    // them stands for prints beside them. Answers the framed choice's code, or empty.
    QString FrameChoice(const TDataSet &Row, const char *Column, const char *const *Codes);
    void FrameLabel(const QString &Name, bool Framed);
};
