/*
 * Gathers the patient, provider and office data for a printed pregnancy record and prints its
 * pages as one document. ReadHeader has to run and succeed before PrintPages, because the pages
 * take their header line from the members it fills. From there the composite report drives the
 * work through its two callbacks, one that collects the layouts of the pages in FReps and one that
 * lets the job go.
 */
#include "uPregnancyRecordJob.h"

#include "uPregnancyRecordPage.h"

#include "uDoctorsData.h"
#include "uOfficeData.h"
#include "uPrinterOptions.h"

#include "KVServerSharedLib_Intf.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTLib.h"

#include "DB/DB.h"
#include "Report/QuickRpt.h"

KV_DEFINE_CLASS(TdatPregnancyRecordJob, TForm)

TdatPregnancyRecordJob::TdatPregnancyRecordJob(TComponent *AOwner)
    : TForm(AOwner) {
    datOffice = new TdatOfficeData(this);
    datDoc = new TdatDoctorsData(this);
    cprACOG = new TQRCompositeReport(this);
    cprACOG->SetName(QStringLiteral("cprACOG"));
    cprACOG->ReportTitle = QStringLiteral("ACOG");
    cprACOG->OnAddReports = [this](TQRCompositeReport *Sender) { cprACOGAddReports(Sender); };
    cprACOG->OnCanFree = [this](TQRCompositeReport *Sender) { cprACOGCanFree(Sender); };
    qryPatient = new TZOLTAbstractQuery(this);
    qryPatient->SetName(QStringLiteral("qryPatient"));
    qryPatient->SQL()->SetText(QStringLiteral(
        "SELECT LastName, FirstName, MiddleName, BirthDate FROM Patients WHERE PatientID = "
        ":PatientID"));
}

TdatPregnancyRecordJob::~TdatPregnancyRecordJob() {
    // The pages first: they read the job's queries while they go.
    for (auto Page = FReps.rbegin(); Page != FReps.rend(); ++Page)
        (*Page)->Free();
    FReps.clear();
}

// The three keys are stored before the lookup, so they change even when the result is false.
// Provider and office are read only once the patient is found.
bool TdatPregnancyRecordJob::ReadHeader(int APatientID, int ADoctorID,
                                        const QString &APregnancyID) {
    PregnancyID = APregnancyID;
    PatientID = APatientID;
    DoctorID = ADoctorID;

    // Closed first so that the query can be bound to another patient when the method is called
    // again.
    qryPatient->Close();
    qryPatient->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    qryPatient->Open();
    const bool Found = !qryPatient->Eof();
    if (Found) {
        PatientLastName = qryPatient->FieldByName(QStringLiteral("LastName"))->AsString();
        PatientFirstName = qryPatient->FieldByName(QStringLiteral("FirstName"))->AsString();
        PatientMiddleName = qryPatient->FieldByName(QStringLiteral("MiddleName"))->AsString();
        TField *BirthDate = qryPatient->FieldByName(QStringLiteral("BirthDate"));
        PatientBirthDate = BirthDate->IsNull() ? Variant(Null) : Variant(BirthDate->AsDateTime());
    }
    qryPatient->Close();
    if (!Found)
        return false;

    // A failed lookup empties the name, so a second call cannot keep the provider of the first.
    DoctorFullName = datDoc->LookupDoctor(DoctorID) ? datDoc->qryDoctorsFullName() : QString();
    const std::unique_ptr<TAddress> Office = datOffice->GetOfficeBillingAddress();
    // The zip code as the office's other printouts show it (12345-6789).
    OfficeAddress = ZOLTLib::BuildSingleLineAddress(
        Office->Street(), Office->Street2(), Office->City(), Office->State(),
        TdatOfficeData::FormatZipcode(Office->Zipcode()));
    return true;
}

void TdatPregnancyRecordJob::PrintPages(bool Preview) {
    if (Preview) {
        cprACOG->Preview();
    } else if (uPrinterOptions::OpenPrinterOptions(cprACOG, nullptr)) {
        cprACOG->Print();
    } else {
        // Nothing prints, and nothing else would ever free the job.
        cprACOGCanFree(cprACOG);
    }
}

// Only the layouts are handed over; the pages stay owned by FReps until the destructor frees them.
void TdatPregnancyRecordJob::cprACOGAddReports(TQRCompositeReport *Sender) {
    for (TfrmPregnancyRecordPage *Page : FReps)
        Sender->Reports().append(Page->qrpReport);
}

// Release defers the destruction, which matters because this runs inside a callback of cprACOG,
// itself owned by the job.
void TdatPregnancyRecordJob::cprACOGCanFree(TQRCompositeReport *) {
    Release();
}
