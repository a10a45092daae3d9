// The prescriptions' routing on KVLocalServer over the demo practice: the route each of Priya's
// prescriptions would take to each kind of pharmacy, the routing written all or nothing with
// its delivery rows, the routes the server refuses, and the rights it wants.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "QStringPrinting.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCharts_Intf.h"

#include "RO/Proxy.h"

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TSession;
using R = TPrescriptionRouteMethod;

// The same number stands as a literal in the SQL of Unprocessed(), so the two must change
// together.
constexpr int PriyaID = 10;
// The two keys differ in their last digit, 4 before 5, so every query here ordered by MEDICATIONID
// gives Metformin first and the rinse second. The expected lists rely on that order.
const QString Metformin = QStringLiteral("E1000000000000000000000000000004");
const QString Rinse = QStringLiteral("E1000000000000000000000000000005");
const QString NewRxOnly = QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F02");
const QString NewRxAndFax = QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F01");
const QString FaxOnly = QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F04");

// The server is a plain member and GoogleTest builds a new fixture object for each test, so
// prescriptions routed or triggers created in one test do not reach the next.
class PrescriptionServices : public ::testing::Test {
protected:
    // The practice has to be in the database before the login, and the service proxy needs the
    // session's message and channel. A failed ASSERT here keeps the test body from running, so the
    // bodies use Rx without checking it.
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Admin = std::make_unique<TSession>(Server);
        ASSERT_TRUE(Admin->LoggedIn);
        Rx = CoPrescriptionSvc::Create(Admin->Message, Admin->Channel);
    }
    // Reads the database file directly, past the service, so a test sees what was stored and not
    // what the service reports. The columns of a row come back joined by "|".
    QStringList Rows(const QString &Sql) {
        return LocalServerLogin::TDatabaseFile(Server.DatabaseFile()).Rows(Sql);
    }
    void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile(Server.DatabaseFile()).Exec(Sql);
    }
    // Each prescription as "name route", in the server's order.
    QStringList Routes(const QString &PharmacyID) {
        const auto Info = Rx->GetUnprocessedPrescriptionsAndRouteInfo(PriyaID, PharmacyID);
        QStringList Lines;
        for (int I = 0; I < Info->UnprocessedPrescriptionList()->Count(); ++I) {
            const TUnprocessedPrescription *P = Info->UnprocessedPrescriptionList()->GetItems(I);
            Lines << QStringLiteral("%1 %2")
                         .arg(P->MedicationName())
                         .arg(int(P->DefaultRoutingMethod()));
        }
        return Lines;
    }
    // Sends the rows in the order given and returns what Raised makes of the call: "no exception",
    // or the exception's class and message. The pharmacy goes both on each item and into the call
    // itself. A caller that passes ReportID gets whatever the call left in Report, even after an
    // exception.
    QString Process(const QString &PharmacyID, const std::vector<std::pair<QString, R>> &Rows,
                    QString *ReportID = nullptr) {
        TProcessPrescriptionList List;
        for (const auto &[ID, Route] : Rows) {
            TProcessPrescription *Item = List.Add();
            Item->SetPharmacyID(PharmacyID);
            Item->SetMedicationID(ID);
            Item->SetRouteMethod(Route);
        }
        QString Report;
        const QString Result = Raised([&] { Rx->ProcessPrescriptions(PharmacyID, &List, Report); });
        if (ReportID)
            *ReportID = Report;
        return Result;
    }
    QStringList Unprocessed() {
        return Rows(QStringLiteral("SELECT MEDICATIONID FROM ChMed WHERE PATIENTID = 10 AND "
                                   "BEENPROCESSED = 'F' ORDER BY MEDICATIONID"));
    }

    // Members are destroyed in reverse order: the proxy goes first, then the session it talks
    // through, and the server last. Keep the declarations in this order.
    LocalServerFixture Server;
    std::unique_ptr<TSession> Admin;
    TInterfacePtr<IPrescriptionSvc> Rx;
};

} // namespace

TEST_F(PrescriptionServices, EachPrescriptionTakesTheRouteThePharmacyAndTheDrugAllow) {
    // Routes() prints the route as the number of its enum value, so the expected letters are
    // turned into the same numbers.
    const QString E = QString::number(int(R::rmEPrescribe)), F = QString::number(int(R::rmFax)),
                  P = QString::number(int(R::rmPrint));
    // The pharmacies are held by reference. The temporary QString() of the last row stays alive as
    // long as Cases, because it is bound in the braces of an aggregate. The rows show the
    // preference: ePrescribing, then fax, then print. The rinse cannot be ePrescribed, so it is
    // printed at NewRxOnly and faxed at NewRxAndFax.
    const struct {
        const QString &Pharmacy;
        QString Metformin, Rinse;
    } Cases[] = {
        {NewRxOnly, E, P},
        {NewRxAndFax, E, F},
        {FaxOnly, F, F},
        {QString(), P, P},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Pharmacy.toStdString());
        EXPECT_EQ(Routes(Case.Pharmacy),
                  (QStringList{"Metformin " + Case.Metformin,
                               "Hydrocodone and acetaminophen oral rinse " + Case.Rinse}));
    }
    const auto Info = Rx->GetUnprocessedPrescriptionsAndRouteInfo(PriyaID, NewRxAndFax);
    EXPECT_TRUE(Info->PharmAcceptsNewRx());
    EXPECT_TRUE(Info->PharmAcceptsFax());
    EXPECT_EQ(Info->PharmacyAddress()->Street(), "12 Elm Street");
    EXPECT_EQ(Info->PharmacyPhoneNumber(), "5555550401");
    // Item 0 is Metformin, by the order the loop above has checked. The pointer is not owned here,
    // so Info has to outlive it.
    const TUnprocessedPrescription *First = Info->UnprocessedPrescriptionList()->GetItems(0);
    EXPECT_TRUE(First->CanEPrescribe());
    EXPECT_EQ(First->Refills(), -1);
    EXPECT_TRUE(First->Quantity() == Currency::FromInt64(60));
    EXPECT_EQ(First->Instructions(), "Take 1 tablet by mouth twice daily with meals");
    // The pharmacy accepts new prescriptions electronically, so the refusal comes from the rinse
    // itself.
    EXPECT_FALSE(Info->UnprocessedPrescriptionList()->GetItems(1)->CanEPrescribe());
}

TEST_F(PrescriptionServices, RoutingWritesADeliveryRowPerPrescriptionAndMarksThemInOneGo) {
    QString ReportID;
    EXPECT_EQ(Process(NewRxAndFax, {{Metformin, R::rmEPrescribe}, {Rinse, R::rmPrint}}, &ReportID),
              "no exception");
    EXPECT_FALSE(ReportID.isEmpty()) << "the printed one";
    // The printed prescription gets its delivery row too, with the pharmacy's key. The closing 1
    // is the user of the admin session.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT MEDICATIONID, DELIVERYTYPE, PHARMACYID, USERID FROM "
                            "CHMEDTRACK WHERE MEDICATIONID IN ('%1', '%2') ORDER BY "
                            "MEDICATIONID")
                 .arg(Metformin, Rinse)),
        (QStringList{Metformin + "|E|" + NewRxAndFax + "|1", Rinse + "|P|" + NewRxAndFax + "|1"}));
    // Sent at once as a NewRx on the demo's ePrescribing profile.
    EXPECT_EQ(Rows(QStringLiteral("SELECT MEDICATIONID, ROUTE, STATUS FROM CHPRESCRIPTIONOUTBOX")),
              QStringList{Metformin + "|E|S"});
    // Both the stored mark and the service's own list are checked: a routed prescription leaves
    // them together.
    EXPECT_EQ(Unprocessed(), QStringList());
    EXPECT_EQ(Routes(NewRxAndFax), QStringList());
    // Sent again, nothing is routed twice.
    EXPECT_EQ(Process(NewRxAndFax, {{Rinse, R::rmPrint}}),
              "EROException: Hydrocodone and acetaminophen oral rinse has been processed already.");
}

TEST_F(PrescriptionServices, ARouteThePharmacyOrTheDrugCannotTakeIsRefusedAndNothingIsRouted) {
    // Each row breaks one rule: the drug, the pharmacy's ePrescribing, its fax, no pharmacy at
    // all, an unknown key. The last key holds a quote and SQL words and has to come back whole in
    // the message, as a plain value that matches no prescription.
    const struct {
        const QString &Pharmacy;
        const QString &Medication;
        R Route;
        const char *Raised;
    } Cases[] = {
        {NewRxAndFax, Rinse, R::rmEPrescribe,
         "EROException: Hydrocodone and acetaminophen oral rinse cannot be ePrescribed: A compound "
         "drug that contains a controlled substance cannot be ePrescribed."},
        {FaxOnly, Metformin, R::rmEPrescribe,
         "EROException: Metformin cannot be ePrescribed: the pharmacy does not accept new "
         "prescriptions electronically."},
        {NewRxOnly, Rinse, R::rmFax,
         "EROException: Hydrocodone and acetaminophen oral rinse cannot be faxed: the pharmacy "
         "does not accept faxed prescriptions."},
        {QString(), Metformin, R::rmCallIn,
         "EROException: Metformin can only be printed: no pharmacy was chosen."},
        {NewRxAndFax, QStringLiteral("' OR 1=1 --"), R::rmPrint,
         "EROException: The prescription ' OR 1=1 -- does not exist or was removed."},
    };
    // The companion is the other drug, sent to print: the rinse when Metformin is the one refused,
    // otherwise Metformin. The refused row is thus second in every case.
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Raised);
        // A good row first: it stays unrouted with the refused one.
        EXPECT_EQ(
            Process(Case.Pharmacy, {{Metformin == Case.Medication ? Rinse : Metformin, R::rmPrint},
                                    {Case.Medication, Case.Route}}),
            QLatin1String(Case.Raised));
    }
    // Checked once after the loop, since a row routed by any of the cases would still be marked
    // here.
    EXPECT_EQ(Unprocessed(), (QStringList{Metformin, Rinse}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CHMEDTRACK WHERE MEDICATIONID IN ('%1', "
                                  "'%2')")
                       .arg(Metformin, Rinse)),
              QStringList{"0"});
}

TEST_F(PrescriptionServices, AFailureMidwayLeavesEveryPrescriptionUnrouted) {
    // The trigger lets Metformin's row through and stops the rinse's. In SQLite, RAISE(ABORT)
    // undoes just the failing statement and leaves the transaction open, so work done before it
    // disappears only if the service rolls back.
    Exec(QStringLiteral("CREATE TRIGGER FailSecond BEFORE INSERT ON CHMEDTRACK WHEN "
                        "NEW.MEDICATIONID = '%1' BEGIN SELECT RAISE(ABORT, 'disk full'); END")
             .arg(Rinse));
    EXPECT_NE(Process(NewRxAndFax, {{Metformin, R::rmEPrescribe}, {Rinse, R::rmFax}}),
              "no exception");
    EXPECT_EQ(Unprocessed(), (QStringList{Metformin, Rinse}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CHMEDTRACK WHERE MEDICATIONID IN ('%1', "
                                  "'%2')")
                       .arg(Metformin, Rinse)),
              QStringList{"0"});
    // Metformin was to be ePrescribed, so its outbox row must be gone as well, or it could be sent
    // while still counting as unprocessed.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CHPRESCRIPTIONOUTBOX")), QStringList{"0"});
}

TEST_F(PrescriptionServices, RoutingNeedsTheEditRightOfMedicationsOnTheServer) {
    LocalServerLogin::TDatabaseFile File(Server.DatabaseFile());
    File.Exec(QStringLiteral("INSERT OR IGNORE INTO UserGroups (GroupID, GroupName) VALUES "
                             "(3, 'Readers')"));
    // The value 1 is enough to read the prescriptions, as the count of 2 below shows, but not to
    // route them.
    File.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                             "PermissionValue) VALUES (3, 'Medications', 1)"));
    LocalServerLogin::AddUserWithAdministratorPassword(File, 23, QStringLiteral("reader"), 3);
    // The reader was added with the administrator's password, so that is the one used to log in.
    TSession Reader(Server, QStringLiteral("reader"),
                    LocalServerLogin::AdministratorPassword(Server));
    ASSERT_TRUE(Reader.LoggedIn);
    // A proxy of its own on the reader's channel: the fixture's Rx would make the calls as the
    // administrator.
    const auto Svc = CoPrescriptionSvc::Create(Reader.Message, Reader.Channel);
    EXPECT_EQ(Svc->GetUnprocessedPrescriptionsAndRouteInfo(PriyaID, QString())
                  ->UnprocessedPrescriptionList()
                  ->Count(),
              2);
    // Printing without a pharmacy is a route the service itself proposes, so the missing right is
    // what remains to refuse the call.
    TProcessPrescriptionList List;
    TProcessPrescription *Item = List.Add();
    Item->SetMedicationID(Metformin);
    Item->SetRouteMethod(R::rmPrint);
    QString ReportID;
    EXPECT_EQ(Raised([&] { Svc->ProcessPrescriptions(QString(), &List, ReportID); }),
              "EZOLTPermissionDenied: Routing prescriptions needs the permission \"Medications\".");
    EXPECT_EQ(Unprocessed(), (QStringList{Metformin, Rinse}));
}
