// The patient service of the server: names, the duplicate counts the patient editor warns with,
// the unique chart number, letter case in any alphabet on every connection, and the select-data
// sources of patient classes, referral sources, languages and employers.

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::ExecuteSQL;
using LocalServerLogin::TSession;

// Runs the patient service against a demo practice to which SetUp adds three patients with
// accented and Greek names, stray blanks and empty chart numbers. The tests call the service
// through one logged-in session and use the data service on that same session to run SQL that
// prepares or breaks a rule. Expected counts and IDs depend on those added rows, numbered 100 to
// 102, and on the demo's own patients. Refusals are checked by the text of the exception.
class PatientServices : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Session = std::make_unique<TSession>(Server);
        ASSERT_TRUE(Session->LoggedIn);
        Patients = CoPatientSvc::Create(Session->Message, Session->Channel);
        Data = CoLegacyDataSvc::Create(Session->Message, Session->Channel);
        // People of other alphabets and spellings beside the demo practice.
        ExecuteSQL(*Data, QStringLiteral(
                              "INSERT INTO Patients (PatientID, ChartNumber, FirstName, LastName, "
                              "SocialSecurity, Sex) VALUES (100, 'abc1', 'Jürgen', 'Müller', "
                              "'111223333', 'M'), (101, '', 'JÜRGEN', ' MÜLLER ', ' 111223333', "
                              "'M'), (102, '', 'Ωmega', 'Σίσυφος', '', 'F')"));
    }

    // The order counts: members are destroyed from the last to the first, so both service proxies
    // go before the session, and the session before the server.
    LocalServerFixture Server;
    std::unique_ptr<TSession> Session;
    TInterfacePtr<IPatientSvc> Patients;
    TInterfacePtr<ILegacyDataSvc> Data;
};

// Patients 100 and 101 are the same person apart from case and blanks, so the name and the SSN
// each count 2.
TEST_F(PatientServices, DuplicatesAreCountedTrimmedAndInAnyCaseOfAnyAlphabet) {
    struct TCase {
        const char *What;
        qint32 Count;
        qint32 Expected;
    };
    // The service calls run while the table is built; the loop below only compares. The stored
    // Greek name ends in ς, while Σ lowered letter by letter gives σ, so that case needs a
    // comparison that treats both as one letter. Blank input counts 0 although patients with an
    // empty chart number or SSN exist, and ABC counts 0 because abc1 is no whole match.
    const TCase Cases[] = {
        {"name as stored",
         Patients->DuplicatePatientNameCheck(QStringLiteral("Jürgen"), QStringLiteral("Müller")),
         2},
        {"name lower case, blanks",
         Patients->DuplicatePatientNameCheck(QStringLiteral(" jürgen"), QStringLiteral("müller ")),
         2},
        {"Greek letters",
         Patients->DuplicatePatientNameCheck(QStringLiteral("ωMEGA"), QStringLiteral("ΣΊΣΥΦΟΣ")),
         1},
        {"no first name", Patients->DuplicatePatientNameCheck(QString(), QStringLiteral("Müller")),
         0},
        {"demo name",
         Patients->DuplicatePatientNameCheck(QStringLiteral("marco"), QStringLiteral("ALVAREZ")),
         1},
        {"SSN", Patients->DuplicatePatientSSNCheck(QStringLiteral("111223333 ")), 2},
        {"empty SSN", Patients->DuplicatePatientSSNCheck(QStringLiteral("  ")), 0},
        {"chart in other case", Patients->DuplicatePatientChartNumCheck(QStringLiteral(" ABC1")),
         1},
        {"empty chart", Patients->DuplicatePatientChartNumCheck(QString()), 0},
        {"unknown chart", Patients->DuplicatePatientChartNumCheck(QStringLiteral("ABC")), 0},
    };
    for (const TCase &C : Cases)
        EXPECT_EQ(C.Count, C.Expected) << C.What;
}

TEST_F(PatientServices, TwoPatientsCannotShareAChartNumberInAnyCaseButEmptyOnesMay) {
    // Trimmed and without regard to case, ' ABC1 ' equals the 'abc1' of patient 100.
    const QString Taken = MessageOf([&] {
        ExecuteSQL(*Data, QStringLiteral("INSERT INTO Patients (PatientID, ChartNumber) VALUES "
                                         "(103, ' ABC1 ')"));
    });
    EXPECT_TRUE(Taken.contains(QStringLiteral("UNIQUE"))) << Taken.toStdString();
    // The rule must hold for a changed number too, not just for a new patient.
    const QString Moved = MessageOf([&] {
        ExecuteSQL(*Data,
                   QStringLiteral("UPDATE Patients SET ChartNumber = 'Abc1' WHERE PatientID = 1"));
    });
    EXPECT_TRUE(Moved.contains(QStringLiteral("UNIQUE"))) << Moved.toStdString();
    // Empty, blank and NULL numbers are all accepted, beside the empty ones of patients 101 and
    // 102. ID 103 is still free because its first insert was refused.
    EXPECT_EQ(MessageOf([&] {
                  ExecuteSQL(*Data, QStringLiteral("INSERT INTO Patients (PatientID, ChartNumber) "
                                                   "VALUES (103, ''), (104, '  '), (105, NULL)"));
              }),
              QStringLiteral("no exception"));
    // A chart number of another alphabet is compared the same way.
    ExecuteSQL(*Data,
               QStringLiteral("UPDATE Patients SET ChartNumber = 'ärzt-7' WHERE PatientID = 103"));
    // SQLite's own case folding covers only ASCII letters, so Ä and ä clash here only if the
    // server supplies a wider one. Patient 104 had a blank number until now.
    EXPECT_TRUE(MessageOf([&] {
                    ExecuteSQL(*Data, QStringLiteral("UPDATE Patients SET ChartNumber = 'ÄRZT-7' "
                                                     "WHERE PatientID = 104"));
                }).contains(QStringLiteral("UNIQUE")));
}

TEST_F(PatientServices, NamesOfAPatientAndTheFollowUpOfASave) {
    const auto Name = Patients->GetPatientName(2);
    ASSERT_NE(Name, nullptr);
    EXPECT_EQ(Name->PatientID(), 2);
    EXPECT_EQ(Name->Name()->First(), u"Elena");
    EXPECT_EQ(Name->Name()->GoBy(), u"Lena");
    // The first 17 characters are exactly the exception's name and its colon, so the rest of the
    // message may vary.
    EXPECT_EQ(MessageOf([&] { Patients->GetPatientName(999); }).left(17),
              QStringLiteral("EPatientNotFound:"));
    // Unlike GetPatientName, this call answers an unknown patient with null instead of an
    // exception.
    EXPECT_EQ(Patients->GetPatientNameMinDemo(999), nullptr);
    const auto Demo = Patients->GetPatientNameMinDemo(4);
    ASSERT_NE(Demo, nullptr);
    EXPECT_EQ(Demo->MinDemo()->ChartNumber(), u"ALV004");
    EXPECT_EQ(Demo->MinDemo()->Sex(), TSex::sexMale);
    EXPECT_FALSE(Demo->MinDemo()->BirthDate()->IsNull());
    // The follow-up passes for a patient who exists and throws for one who doesn't.
    EXPECT_NO_THROW(Patients->LegacyADTUpdate(2));
    EXPECT_THROW(Patients->LegacyADTUpdate(999), Exception);
}

TEST_F(PatientServices, PatientLookupsAreServedAndClassesInUseStay) {
    TZOLTSelectDataRequestList Requests;
    // The order matters: the results are read by position below, classes at 0 and languages at 2.
    for (const char *ID : {"PATIENTCLASS", "PATIENTREFERRALSOURCE", "LANGUAGE", "EMPLOYERS"}) {
        TZOLTSelectDataRequest *Request = Requests.Add();
        Request->SetDataID(QLatin1String(ID));
        Request->SetOptionalInclude(TZOLTSelectDataOptionalInclude::oiIncludeAll);
    }
    const auto Results =
        CoZOLTSelectDataSvc::Create(Session->Message, Session->Channel)->GetData(&Requests);
    ASSERT_EQ(Results->Count(), 4);
    // Including all puts "(All)" first in every list, so a single entry means the source itself
    // had nothing to offer.
    for (int i = 0; i < Results->Count(); ++i) {
        const TZOLTSelectDataResult *Result = Results->GetItems(i);
        ASSERT_GE(Result->DataList()->Count(), 1) << Result->DataID().toStdString();
        EXPECT_EQ(Result->DataList()->GetItems(0)->Name(), u"(All)")
            << Result->DataID().toStdString();
    }
    EXPECT_GT(Results->GetItems(0)->DataList()->Count(), 1) << "the demo practice's classes";
    EXPECT_GT(Results->GetItems(2)->DataList()->Count(), 1) << "languages";

    // Entry 0 is "(All)", so entry 1 is the first real class.
    const QString Class = Results->GetItems(0)->DataList()->GetItems(1)->ID();
    EXPECT_FALSE(Patients->GetPatientClassName(Class).isEmpty());
    // Makes patient 1 refer to the class, so that the deletion below has to be refused whatever
    // the demo assigned.
    ExecuteSQL(
        *Data,
        QStringLiteral("UPDATE Patients SET PatientClassID = '%1' WHERE PatientID = 1").arg(Class));
    EXPECT_TRUE(MessageOf([&] {
                    Patients->DeletePatientClass(Class);
                }).contains(QStringLiteral("patients refer to it")));
    // Cleared for every patient, since others in the demo may refer to the same class and would
    // block the deletion as well.
    ExecuteSQL(*Data, QStringLiteral("UPDATE Patients SET PatientClassID = NULL"));
    Patients->DeletePatientClass(Class);
    // An empty name is how the service reports a class that no longer exists.
    EXPECT_TRUE(Patients->GetPatientClassName(Class).isEmpty());
}

} // namespace
