#pragma once

#include "uPregnancyRecordPage.h"

class TdatACOGv5;

// The second page of the antepartum record: symptoms since the last menstrual period, genetic
// screening and teratology counseling, infection history and the initial physical examination,
// with the interviewer's and the examiner's electronic signatures.
class TfrmACOGv5FormB : public TfrmPregnancyRecordPage {
    Q_OBJECT
    KV_CLASS(TfrmACOGv5FormB, TfrmPregnancyRecordPage)

public:
    TfrmACOGv5FormB(TComponent *AOwner, TdatACOGv5 *AData);
    ~TfrmACOGv5FormB() override;

    void FillForm();

    // A yes/no item's marks: "X" under YES when its flag reads yes, under NO when answered
    // otherwise, under neither when not answered.
    static QString YesMark(const QString &Flag);
    static QString NoMark(const QString &Flag);

    // Where the job places the four comments.
    TQRCustomLabel *boxSymptoms = nullptr;
    TQRCustomLabel *boxInfectionComments = nullptr;
    TQRCustomLabel *boxGeneticComments = nullptr;
    TQRCustomLabel *boxExamComments = nullptr;
    TZOLTAbstractQuery *qryChPrgncy2 = nullptr;

protected:
    void PageBeforePrint() override;
};
