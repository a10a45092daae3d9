#pragma once

#include "uPregnancyRecordPage.h"

#include "RTL/DateTime.h"
#include "RTL/Variants.h"

class TdatACOGv5;
class TdatPatientData;

// The first page of the antepartum record: identification and demographics, the counts of
// earlier births, the menstrual history, seven earlier pregnancies, the 29-item medical history
// with its detail remarks, and the general comments. The job makes one page per seven earlier
// pregnancies; each page prints the next seven from where the job's query stands. Its detail
// band prints once a run.
class TfrmACOGv5FormA : public TfrmPregnancyRecordPage {
    Q_OBJECT
    KV_CLASS(TfrmACOGv5FormA, TfrmPregnancyRecordPage)

public:
    TfrmACOGv5FormA(TComponent *AOwner, TdatACOGv5 *AData);
    ~TfrmACOGv5FormA() override;

    // Also takes the frames off the marital-status letters.
    void ClearFields() override;
    void FillForm();

    // Whole calendar years from the birth date to Today; empty for no birth date or one after
    // Today.
    static QString AgeText(const Variant &BirthDate, TDateTime Today);
    // A medical-history item's mark: "+" when its flag reads yes, "O" when answered otherwise,
    // nothing when not answered.
    static QString MedicalHistoryMark(const QString &Flag);
    // An earlier pregnancy's preterm labor: "Yes", "No", or nothing when not answered.
    static QString PretermText(const QString &Flag);

    // Where the job places the general comments (first page only).
    TQRCustomLabel *boxGeneralComments = nullptr;
    TZOLTAbstractQuery *qryChPrgncy1 = nullptr;
    TZOLTAbstractQuery *qryChPrgncy = nullptr;
    TdatPatientData *datPat = nullptr;

protected:
    void PageBeforePrint() override;

private:
    TdatACOGv5 &Job() const;
    void FillPatient();
    void FillPastPregnancies();
    void FillRemarks();
};
