// The vaccine services on KVLocalServer with clients that skip the windows: each table needs
// the right of its library or of vaccinations, and the order editor's table adds orders of the
// encounter's patient only.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "ServiceTableClient.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RO/Proxy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using LocalServerLogin::TSession;

// The first test works as FrontDesk, whose rights Grant changes between steps. The second works as
// Admin, so that its refusals come from the rules about the data and not from a missing right.
class VaccineServices : public TFrontDeskServicesTest {
protected:
    void SetUp() override {
        // The rows are chosen to clash: lot L2 belongs to V2 and not to V1, and encounter E1
        // belongs to patient 7 and not to 8. No vaccinations are inserted, so the counts in the
        // tests show exactly what the services stored.
        Start({
            "INSERT INTO CHVACCINES (VACCINEID, VACCINENAME, VACCINEINACTIVE) VALUES "
            "('V1', 'Influenza', 'F'), ('V2', 'Tetanus', 'F')",
            "INSERT INTO CHVACCINEMANU (VACCINEMANUID, VACCINEMANUNAME) VALUES ('M1', "
            "'Maker')",
            "INSERT INTO CHVACCINELOTS (VACCINELOTID, VACCINEID, VACCINEMANUID, LOTNUMBER) "
            "VALUES ('L1', 'V1', 'M1', 'A1'), ('L2', 'V2', 'M1', 'B2')",
            "INSERT INTO Patients (PatientID, FirstName, LastName) VALUES (7, 'Linda', "
            "'Chen'), (8, 'Noah', 'Chen')",
            "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERSTATUS, "
            "TEMPLATETYPE, DOCTORID, LOCATIONID) VALUES ('E1', 7, 45000, 'N', 'S', 2, 1)",
        });
    }
};

// A dose of V1 for patient 7, without lot or encounter. Both tests start from it; the second adds
// a lot to a copy.
const std::vector<std::pair<const char *, Variant>> Dose{
    {"VACCINATIONID", Variant(QStringLiteral("D1"))},
    {"VACCINEID", Variant(QStringLiteral("V1"))},
    {"PATIENTID", Variant(7)},
    {"ADMINISTRATIONDATE", Variant(TDateTime(45000))},
};

} // namespace

// The steps share one database and one client and build on each other: the count of 0 has to be
// read before the last insert succeeds.
TEST_F(VaccineServices, EachTableNeedsTheRightOfItsLibraryOrOfVaccinations) {
    // Vaccinations to view only: read, never written.
    Grant("Vaccinations", 1);
    TServiceTable Doses(*FrontDesk, QStringLiteral("VaccineSvc"),
                        QStringLiteral("VaccinationEditor"));
    Doses.Open(QStringLiteral("VACCINATIONID"), QStringLiteral("D1"));
    // Insert answers with the text of what was raised, or with "no exception", so a refusal is
    // read from the string. The Open before it has to succeed with the view bit alone.
    EXPECT_TRUE(Doses.Insert(Dose).contains("EZOLTPermissionDenied"));
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM CHVACCINATIONS"), QStringList({"0"}));
    // Lots without the delete bit: the lot stays.
    Grant("VACCINELOT", 7);
    // The value 7 is 1 + 2 + 4, so the refusal shows that deleting asks for a bit above these
    // three. The service is called directly here, without a table.
    const auto Vaccines = CoVaccineSvc::Create(FrontDesk->Message, FrontDesk->Channel);
    EXPECT_TRUE(LocalServerLogin::Raised([&] {
                    Vaccines->DeleteVaccineLot(QStringLiteral("L1"));
                }).contains("EZOLTPermissionDenied"));
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM CHVACCINELOTS WHERE VACCINELOTID = 'L1'"),
              QStringList({"1"}));
    // No value for the vaccines: not even read.
    Grant("Vaccines", -1);
    TServiceTable Library(*FrontDesk, QStringLiteral("VaccineSvc"),
                          QStringLiteral("VaccineManager"));
    // The table is made outside Raised, so it is Open itself that has to be refused.
    EXPECT_TRUE(
        LocalServerLogin::Raised([&] { Library.Table.Open(); }).contains("EZOLTPermissionDenied"));
    // With the add bit the same dose is taken.
    Grant("Vaccinations", 3);
    // Opened again under the new right, the table takes the very dose it refused before: 3 is view
    // (1) with add (2).
    Doses.Open(QStringLiteral("VACCINATIONID"), QStringLiteral("D1"));
    EXPECT_EQ(Doses.Insert(Dose), QStringLiteral("no exception"));
}

TEST_F(VaccineServices, ADoseNamesALotOfItsOwnVaccineAndTheOrderTableOnlyAddsOrders) {
    TServiceTable Doses(*Admin, QStringLiteral("VaccineSvc"), QStringLiteral("VaccinationEditor"));
    Doses.Open(QStringLiteral("VACCINATIONID"), QStringLiteral("D1"));
    std::vector<std::pair<const char *, Variant>> OtherLot = Dose;
    // The dose is of V1 while L2 is a lot of V2. The message names the lot by its number B2, not
    // by its key.
    OtherLot.push_back({"VACCINELOTID", Variant(QStringLiteral("L2"))});
    EXPECT_TRUE(Doses.Insert(OtherLot).contains("The lot B2 is a lot of Tetanus, not of this "
                                                "vaccine."));
    EXPECT_EQ(Db.Rows("SELECT count(*) FROM CHVACCINATIONS"), QStringList({"0"}));

    TServiceTable Orders(*Admin, QStringLiteral("VaccinationSvc"),
                         QStringLiteral("VaccinationOrderEditorDetails"));
    // Rows from here differ in nothing but the three arguments, so a refusal can only come from
    // the status or the patient.
    const auto Order = [](const char *ID, const char *Status, int Patient) {
        return std::vector<std::pair<const char *, Variant>>{
            {"VACCINATIONID", Variant(QLatin1String(ID))},
            {"VACCINEID", Variant(QStringLiteral("V1"))},
            {"PATIENTID", Variant(Patient)},
            {"ADMINISTRATIONDATE", Variant(TDateTime(45000))},
            {"ENCOUNTERID", Variant(QStringLiteral("E1"))},
            {"VACCINATIONSTATUS", Variant(QLatin1String(Status))}};
    };
    // O1 has the right patient but status A, O2 has status O but patient 8, and O3 has both right.
    // A null Refusal marks the row that must be stored.
    const struct {
        const char *ID;
        const char *Status;
        int Patient;
        const char *Refusal;
    } Cases[] = {
        {"O1", "A", 7, "The order editor adds ordered vaccinations only."},
        {"O2", "O", 8, "An order is for the encounter's patient."},
        {"O3", "O", 7, nullptr},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.ID);
        Orders.Open(QStringLiteral("ENCOUNTERID"), QStringLiteral("E1"));
        const QString Answer = Orders.Insert(Order(Case.ID, Case.Status, Case.Patient));
        if (Case.Refusal)
            EXPECT_TRUE(Answer.contains(QLatin1String(Case.Refusal))) << Answer.toStdString();
        else
            EXPECT_EQ(Answer, QStringLiteral("no exception"));
    }
    // One row in the whole table: the two refused orders left nothing behind.
    EXPECT_EQ(Db.Rows("SELECT VACCINATIONID || ' ' || VACCINATIONSTATUS FROM CHVACCINATIONS"),
              QStringList({"O3 O"}));
    // An order is changed in the vaccination editor only.
    Orders.Open(QStringLiteral("ENCOUNTERID"), QStringLiteral("E1"));
    // Edit and Post change the row in the client's table; ApplyUpdates sends the change to the
    // server. All of it runs inside Raised, and the message shows which rule stopped it.
    const QString Changed = LocalServerLogin::Raised([&] {
        Orders.Table.Edit();
        Orders.Table.FieldByName(QStringLiteral("VACCINATIONSTATUS"))->SetAsString("A");
        Orders.Table.Post();
        Orders.Adapter.ApplyUpdates({&Orders.Table});
    });
    EXPECT_TRUE(Changed.contains("An order is changed in the vaccination editor."))
        << Changed.toStdString();
    EXPECT_EQ(Db.Rows("SELECT VACCINATIONSTATUS FROM CHVACCINATIONS"), QStringList({"O"}));
}
