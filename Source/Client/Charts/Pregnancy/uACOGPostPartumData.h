#pragma once

#include "uPregnancyRecordJob.h"

#include <QList>
#include <QString>

#include <memory>

class TfrmACOGPostPartum1;
class TfrmACOGPostPartum2;

class TACOGPostPartumOptions {
public:
    // Preview instead of print.
    bool Preview = false;
};

// One interim contact of the postpartum record as it prints.
struct TPostPartumContact {
    QString Date;
    QString Comment;
};

// The print job of a pregnancy's postpartum record: the discharge form with the first twelve
// interim contacts, the postpartum visit, and, when there are more contacts, the sheets that
// carry them on (forty a sheet) after the visit. Besides what every pregnancy record's pages
// share, it holds the contacts by contact date.
class TdatACOGPostPartumData : public TdatPregnancyRecordJob {
    Q_OBJECT
    KV_CLASS(TdatACOGPostPartumData, TdatPregnancyRecordJob)

public:
    static constexpr int ContactsOnForm = 12;
    static constexpr int ContactsOnSheet = 40;

    explicit TdatACOGPostPartumData(TComponent *AOwner);
    ~TdatACOGPostPartumData() override;

    // Reads what the pages share and makes them; called once. Raises "TdatACOGPostPartumData.Init:
    // could not find patient." when there is no such patient.
    void Init(int APatientID, int ADoctorID, const QString &APregnancyID);
    // Previews or prints as FOptions says.
    void ACOGPostPartum();

    const QList<TPostPartumContact> &Contacts() const { return FContacts; }
    TfrmACOGPostPartum1 *Page1() const { return FPage1; }
    TfrmACOGPostPartum2 *Page2() const { return FPage2; }
    // The sheets after the visit that carry the contacts on.
    int ContactSheets() const { return FContactSheets; }

    std::unique_ptr<TACOGPostPartumOptions> FOptions;

private:
    void ReadContacts();

    QList<TPostPartumContact> FContacts;
    TfrmACOGPostPartum1 *FPage1 = nullptr;
    TfrmACOGPostPartum2 *FPage2 = nullptr;
    int FContactSheets = 0;
};

// What the postpartum record options print: a new job for the pregnancy, previewed or printed;
// the job then frees itself. When Init or the print raises, the job is freed at once and the
// error reaches the caller.
void ACOGPostPartumPrintRecord(int PatientID, int DoctorID, const QString &PregnancyID,
                               bool Preview);
