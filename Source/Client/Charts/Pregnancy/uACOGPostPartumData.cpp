/*
 * Builds the postpartum record as a print job and runs it. The free function at the end makes the
 * job under the application, Init reads the header and the contacts and creates the pages, and
 * ACOGPostPartum hands those pages to PrintPages. The contacts are read once into a list that the
 * pages later index into, so ReadContacts has to run before the number of extra sheets is worked
 * out.
 */
#include "uACOGPostPartumData.h"

#include "uACOGPostPartumPages.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "UI/Forms.h"

KV_DEFINE_CLASS(TdatACOGPostPartumData, TdatPregnancyRecordJob)

TdatACOGPostPartumData::TdatACOGPostPartumData(TComponent *AOwner)
    : TdatPregnancyRecordJob(AOwner)
    , FOptions(std::make_unique<TACOGPostPartumOptions>()) {
    SetFormName(QStringLiteral("datACOGPostPartumData"));
}

TdatACOGPostPartumData::~TdatACOGPostPartumData() = default;

void TdatACOGPostPartumData::Init(int APatientID, int ADoctorID, const QString &APregnancyID) {
    if (!ReadHeader(APatientID, ADoctorID, APregnancyID))
        throw Exception(ClassName() + QStringLiteral(".Init: could not find patient."));
    ReadContacts();
    FPage1 = AddPage<TfrmACOGPostPartum1>(this);
    FPage2 = AddPage<TfrmACOGPostPartum2>(this);
    // The contacts the form has no row for go on after the visit rather than being lost.
    FContactSheets = 0;
    // Sixty contacts give First the values 12 and 52, so two sheets; twelve or fewer give none.
    for (int First = ContactsOnForm; First < FContacts.size(); First += ContactsOnSheet) {
        AppendPage(TfrmZOLTForm::Create<TfrmACOGPostPartumContacts>(this, this, First));
        ++FContactSheets;
    }
}

void TdatACOGPostPartumData::ReadContacts() {
    TZOLTAbstractQuery Query(this);
    Query.SQL()->SetText(QStringLiteral("SELECT * FROM ChPrgncyPostDtail\n"
                                        "WHERE PregnancyID = :PregnancyID\n"
                                        "ORDER BY ContactDate"));
    Query.ParamByName(QStringLiteral("PregnancyID"))->SetAsString(PregnancyID);
    Query.Open();
    // Clearing first keeps a second read from doubling the list.
    FContacts.clear();
    for (; !Query.Eof(); Query.Next())
        FContacts.append({TfrmPregnancyRecordPage::DateText(Query, QStringLiteral("CONTACTDATE")),
                          TfrmPregnancyRecordPage::Text(Query, QStringLiteral("CONTACTCOMMENTS"))});
    Query.Close();
}

void TdatACOGPostPartumData::ACOGPostPartum() {
    PrintPages(FOptions->Preview);
}

void ACOGPostPartumPrintRecord(int PatientID, int DoctorID, const QString &PregnancyID,
                               bool Preview) {
    auto *Job = TForm::CreateForm<TdatACOGPostPartumData>(&Application());
    try {
        Job->Init(PatientID, DoctorID, PregnancyID);
        Job->FOptions->Preview = Preview;
        Job->ACOGPostPartum();
    } catch (...) {
        // A job already releasing itself is left alone: freeing it here too would destroy it
        // twice.
        if (!Job->Releasing())
            Job->Free();
        throw;
    }
}
