#pragma once

#include "uPregnancyRecordPage.h"

class TdatACOGPostPartumData;

// The discharge form of the postpartum record: delivery, labor and anesthesia, complications,
// the neonatal and maternal information, the follow-up, the first twelve interim contacts and
// the electronic signature of postpartum part 1.
class TfrmACOGPostPartum1 : public TfrmPregnancyRecordPage {
    Q_OBJECT
    KV_CLASS(TfrmACOGPostPartum1, TfrmPregnancyRecordPage)

public:
    TfrmACOGPostPartum1(TComponent *AOwner, TdatACOGPostPartumData *AData);
    ~TfrmACOGPostPartum1() override;

    void FillForm();

    TZOLTAbstractQuery *qryChPrgncy = nullptr;
    TZOLTAbstractQuery *qryChPrgncyPost1 = nullptr;

protected:
    void PageBeforePrint() override;

private:
    void FillPart1(const TDataSet &Row);
};

// The postpartum visit: screenings, the examination (an empty finding ticks "NORMAL"), interval
// care, the return visit, referrals and the electronic signature of postpartum part 2.
class TfrmACOGPostPartum2 : public TfrmPregnancyRecordPage {
    Q_OBJECT
    KV_CLASS(TfrmACOGPostPartum2, TfrmPregnancyRecordPage)

public:
    TfrmACOGPostPartum2(TComponent *AOwner, TdatACOGPostPartumData *AData);
    ~TfrmACOGPostPartum2() override;

    void FillForm();

    TZOLTAbstractQuery *qryChPrgncyPost2 = nullptr;

protected:
    void PageBeforePrint() override;
};

// A sheet carrying the interim contacts on after the discharge form's twelve, from the contact
// numbered First (counted from 0).
class TfrmACOGPostPartumContacts : public TfrmPregnancyRecordPage {
    Q_OBJECT
    KV_CLASS(TfrmACOGPostPartumContacts, TfrmPregnancyRecordPage)

public:
    TfrmACOGPostPartumContacts(TComponent *AOwner, TdatACOGPostPartumData *AData, int First);
    ~TfrmACOGPostPartumContacts() override;

protected:
    void PageBeforePrint() override;

private:
    int FFirst = 0;
};

// The flag's two boxes: YES when it reads yes, NO when answered otherwise, neither unanswered.
void PostPartumYesNo(TfrmPregnancyRecordPage &Page, const QString &Stem, const QString &Flag);
