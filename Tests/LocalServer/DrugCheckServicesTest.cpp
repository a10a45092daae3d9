// The drug checks on KVLocalServer over the demo practice: a patient's active medications with
// a drug of interest against the interaction pairs, the drug-food pairs, the active drug
// allergies (the same drug or the same RxNorm concept) and drugs listed twice; a list of library
// drugs without a patient; and the formulary of the patient's primary insurance.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "QStringPrinting.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Proxy.h"

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::TSession;

constexpr int Priya = 10;
const QString Warfarin = QStringLiteral("D3000000000000000000000000000001");
const QString Amoxicillin = QStringLiteral("D1000000000000000000000000000001");
const QString Ibuprofen = QStringLiteral("D1000000000000000000000000000003");
const QString Lisinopril = QStringLiteral("D1000000000000000000000000000002");

// "type severity title", as the ordinals.
QStringList Lines(const TDrugCheckList *Checks) {
    QStringList Result;
    for (int I = 0; Checks && I < Checks->Count(); ++I) {
        const TDrugCheck *Check = Checks->GetItems(I);
        Result << QStringLiteral("%1 %2 %3")
                      .arg(int(Check->CheckType()))
                      .arg(int(Check->Severity()))
                      .arg(Check->Title());
    }
    return Result;
}

class DrugCheckServices : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Admin = std::make_unique<TSession>(Server);
        ASSERT_TRUE(Admin->LoggedIn);
        Checks = CoDrugCheckSvc::Create(Admin->Message, Admin->Channel);
    }
    void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile(Server.DatabaseFile()).Exec(Sql);
    }
    QStringList ForPatient(int PatientID, const QString &Interest = QString()) {
        return Lines(Checks->DrugCheckByPatient(PatientID, Interest).get());
    }
    QStringList ForList(const QStringList &IDs) {
        TZOLTStringArray List;
        for (const QString &ID : IDs)
            List.Add(ID);
        return Lines(Checks->DrugCheckQuick(&List).get());
    }

    LocalServerFixture Server;
    std::unique_ptr<TSession> Admin;
    TInterfacePtr<IDrugCheckSvc> Checks;
};

} // namespace

TEST_F(DrugCheckServices, APatientsActiveDrugsAreCheckedInPairsWithFoodsAllergiesAndTheDrugAsked) {
    const QStringList Base{
        "0 0 Warfarin and Ibuprofen",
        "0 1 Lisinopril and Ibuprofen",
        "1 1 Allergy: Ibuprofen",
        "2 1 Warfarin and foods rich in vitamin K",
    };
    EXPECT_EQ(ForPatient(Priya), Base);
    // The drug of interest joins the list: a new pair, or a drug she takes already.
    QStringList WithAmoxicillin = Base;
    WithAmoxicillin << "0 2 Warfarin and Amoxicillin";
    EXPECT_EQ(ForPatient(Priya, Amoxicillin), WithAmoxicillin);
    QStringList Twice = Base;
    Twice.insert(4, QStringLiteral("3 1 Duplicate therapy: Ibuprofen"));
    EXPECT_EQ(ForPatient(Priya, Ibuprofen), Twice);
    // A patient with no active drugs, and one who does not exist, have none.
    EXPECT_EQ(ForPatient(1), QStringList());
    EXPECT_EQ(ForPatient(999), QStringList());
}

TEST_F(DrugCheckServices, OnlyActiveListedDrugsAndActiveDrugAllergiesCount) {
    // Ibuprofen removed: its pairs and its allergy go with it.
    Exec(QStringLiteral("UPDATE ChMed SET MEDICATIONINACTIVE = 'T' WHERE MEDICATIONID = "
                        "'E1000000000000000000000000000002'"));
    EXPECT_EQ(ForPatient(Priya), QStringList{"2 1 Warfarin and foods rich in vitamin K"});
    // A one-time prescription is no part of the active list.
    Exec(QStringLiteral("UPDATE ChMed SET MEDICATIONINACTIVE = 'F', CHRONICMEDICATION = 'F' "
                        "WHERE MEDICATIONID = 'E1000000000000000000000000000002'"));
    EXPECT_EQ(ForPatient(Priya), QStringList{"2 1 Warfarin and foods rich in vitamin K"});
}

TEST_F(DrugCheckServices, AnAllergyToAnotherDrugOfTheSameConceptIsFoundAndAnInactiveOneIsNot) {
    Exec(QStringLiteral("INSERT INTO CHDRUGS (DRUGID, TRADENAME, RXCUI) VALUES "
                        "('D9000000000000000000000000000001', 'Advil', '5640')"));
    Exec(QStringLiteral("UPDATE CHALRG SET DRUGID = 'D9000000000000000000000000000001', "
                        "ALLERGYSEVERITY = 'S', ALLERGYNAME = 'Advil' WHERE ALLERGYID = "
                        "'E1000000000000000000000000000010'"));
    const QStringList Found = ForPatient(Priya);
    EXPECT_TRUE(Found.contains(QStringLiteral("1 0 Allergy: Ibuprofen")))
        << Found.join(u'\n').toStdString();
    const std::unique_ptr<TDrugCheckList> Checked = Checks->DrugCheckByPatient(Priya, QString());
    ASSERT_GE(Checked->Count(), 2);
    EXPECT_EQ(Checked->GetItems(1)->Description(),
              "The patient is allergic to Advil (reaction: Hives).");
    Exec(QStringLiteral("UPDATE CHALRG SET ALLERGYINACTIVE = 'T'"));
    for (const QString &Line : ForPatient(Priya))
        EXPECT_FALSE(Line.startsWith(QLatin1String("1 "))) << Line.toStdString();
}

TEST_F(DrugCheckServices, AListOfLibraryDrugsIsCheckedWithoutAllergies) {
    EXPECT_EQ(ForList({Amoxicillin, Warfarin, Ibuprofen}),
              (QStringList{"0 0 Warfarin and Ibuprofen", "2 1 Warfarin and foods rich in vitamin K",
                           "0 2 Warfarin and Amoxicillin"}));
    EXPECT_EQ(ForList({Lisinopril, Lisinopril}), QStringList{"3 1 Duplicate therapy: Lisinopril"});
    // Unknown keys, quotes and an empty list are no drugs.
    EXPECT_EQ(ForList({QStringLiteral("' OR 1=1 --"), QStringLiteral("no such drug")}),
              QStringList());
    EXPECT_EQ(ForList({}), QStringList());
}

TEST_F(DrugCheckServices, TheFormularyIsThatOfThePatientsPrimaryInsuranceToday) {
    constexpr int Thomas = 5; // Medicare Part B, whose formulary the demo keeps
    constexpr int Marco = 1;  // another company, no formulary
    using R = TFormularyCheckResult;
    const struct {
        int Patient;
        const char *ExtDrugID;
        R Expected;
    } Cases[] = {
        {Thomas, "723", R::fcrInFormulary}, {Thomas, "9143", R::fcrNotInFormulary},
        {Thomas, "6809", R::fcrNoData},     {Thomas, "", R::fcrNoData},
        {Marco, "723", R::fcrNoData},       {Priya, "723", R::fcrNoData},
        {-1, "723", R::fcrNoData},          {Thomas, "' OR ''='", R::fcrNoData},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(Checks->FormularyCheck(Case.Patient, QLatin1String(Case.ExtDrugID)),
                  Case.Expected)
            << Case.Patient << ' ' << Case.ExtDrugID;
    // By the library's drug: its outside key; a drug entered here has none.
    EXPECT_EQ(Checks->FormularyCheckLocal(Thomas, Amoxicillin), R::fcrInFormulary);
    EXPECT_EQ(
        Checks->FormularyCheckLocal(Thomas, QStringLiteral("D2000000000000000000000000000006")),
        R::fcrNoData);
    // A policy that ended is no primary insurance.
    Exec(QStringLiteral("UPDATE PatInsHi SET EndDate = 40000 WHERE PatientInsuranceHistoryID = 6"));
    EXPECT_EQ(Checks->FormularyCheck(Thomas, QStringLiteral("723")), R::fcrNoData);
}
