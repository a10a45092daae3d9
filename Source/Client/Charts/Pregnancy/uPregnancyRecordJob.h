#pragma once

#include "uZOLTForm.h"

#include "RTL/Variants.h"

#include <QString>

#include <vector>

class TQRCompositeReport;
class TZOLTAbstractQuery;
class TdatDoctorsData;
class TdatOfficeData;
class TfrmPregnancyRecordPage;

// What the printed records of a pregnancy (antepartum, postpartum) share: a hidden window that
// holds the patient, the provider and the practice's address its pages print in their header
// line, owns its pages (FReps, in print order) and prints them as one document through the
// composite report cprACOG, previewed or after the printer options. Once the document is done
// with (printed, handed to the preview, or the printer options cancelled) the job releases
// itself; the caller forgets it after starting the print.
class TdatPregnancyRecordJob : public TForm {
    Q_OBJECT
    KV_CLASS(TdatPregnancyRecordJob, TForm)

public:
    explicit TdatPregnancyRecordJob(TComponent *AOwner);
    ~TdatPregnancyRecordJob() override;

    // Previews, or asks the printer options and prints once they are confirmed.
    void PrintPages(bool Preview);
    // The composite report collects the pages' layouts, in print order.
    void cprACOGAddReports(TQRCompositeReport *Sender);
    // The document is done with: the job goes once the events pending now are handled.
    void cprACOGCanFree(TQRCompositeReport *Sender);

    // The pages in print order.
    const std::vector<TfrmPregnancyRecordPage *> &Pages() const { return FReps; }

    TQRCompositeReport *cprACOG = nullptr;
    TdatOfficeData *datOffice = nullptr;
    TdatDoctorsData *datDoc = nullptr;

    QString PregnancyID;
    int PatientID = 0;
    int DoctorID = 0;
    // Prefix, first, middle, last name and suffix; empty when the provider is not found.
    QString DoctorFullName;
    // Street, second line, city, state and zip code on one line.
    QString OfficeAddress;
    QString PatientLastName;
    QString PatientFirstName;
    QString PatientMiddleName;
    // Null when the patient has none.
    Variant PatientBirthDate;

protected:
    // Keeps the keys and reads the patient, the provider and the office; false, with the
    // patient's members left as they were, when there is no such patient.
    bool ReadHeader(int APatientID, int ADoctorID, const QString &APregnancyID);
    // A new page of the job (owned by the job, Data its job as the page knows it), last in
    // print order.
    template <class T, class TData> T *AddPage(TData *Data) {
        T *Page = TfrmZOLTForm::Create<T>(this, Data);
        FReps.push_back(Page);
        return Page;
    }
    // A page made apart, printed after those before it.
    void AppendPage(TfrmPregnancyRecordPage *Page) { FReps.push_back(Page); }

private:
    // The pages, owned: the job frees them before anything else of its own.
    std::vector<TfrmPregnancyRecordPage *> FReps;
    TZOLTAbstractQuery *qryPatient = nullptr;
};
