// The statement builder against KVLocalServer with the demo practice and the product's login: a
// small practice of its own (a patient class of its own keeps the demo's patients out) whose
// rows show each rule of a run, the money it copies, and that a failed or cancelled run leaves
// nothing of its set.
#include "BillingSuite.h"

#include "uStatementInclude.h"
#include "uStatementOptionsData.h"

#include "uAccountingAging.h"

#include "KVSvrBilling_Intf.h"
#include "uZOLTROSvcClientDataModule.h"

#include "KelStatus.h"

#include "RTL/SysUtils.h"

#include <QDate>

namespace {

// Day numbers as the database stores dates.
int Day(int Y, int M, int D) {
    // Counts days from 30 December 1899, which is day 0, so 1 January 2026 is 46023 and 12 January
    // 2026 is 46034. The SQL inserts below take these integers directly.
    return int(QDate(1899, 12, 30).daysTo(QDate(Y, M, D)));
}
// The same day number as a date value. It has no fraction, so it stands for midnight, and run
// parameters built with it compare equal to the dates stored through Day.
TDateTime DayOf(int Y, int M, int D) {
    return TDateTime(double(Day(Y, M, D)));
}

// The tables that can hold rows of one statement set, which RowsLeft adds up. A table left out
// here would escape the checks that a deleted set is gone.
const char *const Tables[] = {"StateInf", "StateBat", "StatePat", "StatePa1",
                              "StateTr1", "StateTr2", "StateDet", "StateDia",
                              "StatePrc", "StateInR", "StateEmp"};

// Gives the tests the server's statement services directly, without the options data module, so
// that deletes and settings can be tried under whichever user is logged in.
class TStatementClient : public TZOLTROSvcClientDataModule {
public:
    TInterfacePtr<IStatementSvc> Statements() const { return Svc<IStatementSvc>(); }
    TInterfacePtr<IStatementSettingsSvc> Settings() const { return Svc<IStatementSettingsSvc>(); }
};

class StatementData : public TBillingSuite {
protected:
    // Runs once for the suite, so the tests share these rows, and what one test changes can be
    // seen by those after it. The expected strings below are worked out from these numbers; a
    // change to an amount, date or link here has to be carried through to them.
    static void SetUpTestSuite() {
        TBillingSuite::SetUpTestSuite();
        // Class 9001: three family heads and a member. Money in ten-thousandths.
        Exec(QStringLiteral("INSERT INTO PatClass (PatientClassID, PatientClassName) VALUES "
                            "(9001, 'Statements'), (9002, 'Many')"));
        // A ResponsiblePatientID of 0 makes a patient a head; Otto points to Olga, so his charges
        // go on her statement. Sean alone among the heads has MailingAddressID 0, which brings out
        // the exclusion reason. The doubled quote is SQL's escape for O'Brien.
        Exec(QStringLiteral(
            "INSERT INTO Patients (PatientID, FirstName, LastName, ResponsiblePatientID, "
            "PatientClassID, MailingAddressID, AutomaticallyBillPatient) VALUES "
            "(9001, 'Olga', 'Oakes', 0, 9001, 9001, 'T'), (9002, 'Otto', 'Oakes', 9001, 9001, 0, "
            "'T'), (9003, 'Sean', 'O''Brien', 0, 9001, 0, 'F'), (9004, 'Nina', 'Nash', 0, 9001, "
            "9004, 'T')"));
        Exec(QStringLiteral("INSERT INTO PatAddr (PatientAddressID, PatientID, Street, City, "
                            "State, Zipcode) VALUES (9001, 9001, '1 Elm Street', 'Springfield', "
                            "'IL', '62701'), (9004, 9004, '4 Oak Street', 'Springfield', 'IL', "
                            "'62702')"));
        // Olga's row feeds both balances of her statement: 1500000 - 1200000 leaves 300000 for
        // insurance, and 1200000 less the employer's 50000 leaves 1150000 for the patient. The
        // other heads have equal Balance and BalanceIns, so their insurance part is 0.
        Exec(QStringLiteral("INSERT INTO Balance (PatientID, BalanceType, Balance, BalanceIns, "
                            "EmployerBalance) VALUES (9001, 'F', 1500000, 1200000, 50000), "
                            "(9002, 'P', 300000, 300000, 0), (9003, 'F', 500000, 500000, 0), "
                            "(9004, 'F', 100000, 100000, 0)"));
        // The Oakes family's ledger; the period is January 2026.
        const int Old = Day(2025, 11, 3), In = Day(2026, 1, 12);
        // LinkedTransactionID ties a payment to its charge: 9107 pays on 9103, while 9106 has 0
        // there and so counts as unapplied. Payments are negative in the ledger. Each visit's
        // DetailID is its key in Visits, and each payment's is its key in Payments.
        Exec(QStringLiteral(
                 "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
                 "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, PostStatus) VALUES "
                 "(9101, 'V', 9002, %1, 0, 9101, 400000, 1, 'P'), "
                 "(9102, 'V', 9001, %1, 0, 9102, 250000, 1, 'P'), "
                 "(9103, 'V', 9001, %1, 0, 9103, 375000, 1, 'P'), "
                 "(9104, 'V', 9002, %2, 0, 9104, 600000, 1, 'P'), "
                 "(9105, 'V', 9001, %2, 0, 9105, 800000, 1, 'P'), "
                 "(9106, 'P', 9001, %3, 0, 9106, -100000, 1, 'P'), "
                 "(9107, 'P', 9001, %2, 9103, 9107, -75000, 1, 'P')")
                 .arg(Old)
                 .arg(In)
                 .arg(Day(2024, 5, 1)));
        // What is still owed on each visit, and by whom. For 9103 that is 375000 - 75000 = 300000,
        // after payment 9107; 9102 splits its 250000 into 200000 for the patient and 50000 for the
        // employer; 9101 is fully paid.
        Exec(QStringLiteral("INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, "
                            "EmployerOwes) VALUES (9101, 0, 0, 0), (9102, 200000, 0, 50000), "
                            "(9103, 300000, 0, 0), (9104, 600000, 0, 0), (9105, 0, 0, 800000)"));
        // Visit 9105 is the employer's by its 'E', and 9104 is the private one, which the detail
        // line later shows as T.
        Exec(QStringLiteral("INSERT INTO Visits (VisitID, VisitRespType, VisitPrivate) VALUES "
                            "(9101, 'I', 'F'), (9102, 'I', 'F'), (9103, 'I', 'F'), "
                            "(9104, 'I', 'T'), (9105, 'E', 'F')"));
        // Amounts are positive here, unlike in the ledger. The type and number become the line's
        // text: 'H' with 1204 reads "Check #1204", and 'S' reads "Cash".
        Exec(QStringLiteral("INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                            "PaymentNumber, PaymentAmount) VALUES (9106, %1, 'H', '1204', "
                            "100000), (9107, %2, 'S', '', 75000)")
                 .arg(Day(2024, 5, 1))
                 .arg(In));
        // Selecting from ProcCode borrows the first procedure the demo practice has, so no code ID
        // is fixed here. Filling Diagnosis1 and Diagnosis3 but not Diagnosis2 gives the pointers
        // "A C", which shows that the letter follows the position and not the count.
        Exec(QStringLiteral("INSERT INTO Treatmnt (TreatmentID, VisitID, ProcedureCodeID, "
                            "Diagnosis1, Diagnosis3, Quantity, Price) SELECT 9104, 9104, "
                            "ProcedureCodeID, 1, 1, 3, 125000 FROM ProcCode ORDER BY "
                            "ProcedureCodeID LIMIT 1"));
        // Class 9002: 151 heads owing a dollar each.
        QStringList Patients, Balances;
        // One head more than a batch of 150 holds. IDs run from 9200 to 9350, and the number in
        // the first name is padded to three digits so that sorting by name gives the same order as
        // sorting by ID.
        for (int i = 0; i < 151; ++i) {
            Patients << QStringLiteral("(%1, 'P%2', 'Many', 0, 9002, 0)")
                            .arg(9200 + i)
                            .arg(i, 3, 10, QLatin1Char('0'));
            Balances << QStringLiteral("(%1, 'F', 10000, 10000, 0)").arg(9200 + i);
        }
        Exec(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, "
                            "ResponsiblePatientID, PatientClassID, MailingAddressID) VALUES ") +
             Patients.join(u','));
        Exec(QStringLiteral("INSERT INTO Balance (PatientID, BalanceType, Balance, BalanceIns, "
                            "EmployerBalance) VALUES ") +
             Balances.join(u','));
    }

    // Each test starts logged in as the administrator; a test that needs another user has to log
    // out first.
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
    }

    // Parameters for January 2026, held to one patient class so that the demo's own patients stay
    // out of the results. Each call returns a new set that a test can alter freely.
    static TStatementSelectParamsPatient Family(const QString &Class = QStringLiteral("9001")) {
        TStatementSelectParamsPatient P;
        P.StartDate = DayOf(2026, 1, 1);
        P.EndDate = DayOf(2026, 1, 31);
        P.PatientClassID = Class;
        return P;
    }
    // Puts the set's number in place of %1, so the query needs that placeholder.
    static QStringList Set(const QString &Sql, int Number) { return Rows(Sql.arg(Number)); }
    // Counts the rows a set still has across the listed tables. StateInf is the set's own record
    // and is keyed by StateInformationID, while the others refer to it by StatementID. The first
    // arg call fills the table and column together, the second the number.
    static int RowsLeft(int Number) {
        int Count = 0;
        for (const char *Table : Tables)
            Count += Rows(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3")
                              .arg(QLatin1String(Table),
                                   QLatin1String(Table) == QLatin1String("StateInf")
                                       ? QStringLiteral("StateInformationID")
                                       : QStringLiteral("StatementID"))
                              .arg(Number))
                         .value(0)
                         .toInt();
        return Count;
    }
    // The highest set number listed in StateInf, or 0 when the table is empty, since the null
    // maximum converts to 0. Receipts have no row there, so their numbers don't show up.
    static int LastNumber() {
        return Rows(QStringLiteral("SELECT max(StateInformationID) FROM StateInf"))
            .value(0)
            .toInt();
    }
};

// One run is followed through the tables it fills: heads, family members, chosen transactions,
// printed lines, procedures, aging, and finally the set and its batch. O'Brien sorts before Oakes
// because the apostrophe comes before the letters, hence the order Nash, O'Brien, Oakes.
TEST_F(StatementData, AFamilyRunListsHeadsWithTheirOwedChargesUnappliedPaymentsAndAging) {
    TdatStatementOptionsData Data;
    TStatementSelectParamsPatient P = Family();
    const int Number = Data.PreparePatientStatements(P);
    ASSERT_GT(Number, 0);
    EXPECT_EQ(P.NumberPerBatch, 150);
    // Heads only, by last name; O'Brien has neither an address nor automatic billing.
    EXPECT_EQ(Set(QStringLiteral("SELECT ResponsiblePatientID || ' ' || StatementCount || ' ' || "
                                 "PrintStatement || ' ' || coalesce(ExcludeReason, '') || ' ' || "
                                 "PatientBalance || ' ' || InsuranceBalance FROM StatePat WHERE "
                                 "StatementID = %1 ORDER BY StatementCount"),
                  Number),
              (QStringList{"9004 1 T  100000 0", "9003 2 F Has no mailing address 500000 0",
                           "9001 3 T  1150000 300000"}));
    // The head is listed among the family's members too. The inner ORDER BY settles the order in
    // which the IDs are joined.
    EXPECT_EQ(Set(QStringLiteral("SELECT group_concat(PatientID, ' ') FROM (SELECT PatientID FROM "
                                 "StatePa1 WHERE StatementID = %1 AND ResponsiblePatientID IN "
                                 "(9001) ORDER BY PatientID)"),
                  Number),
              QStringList{"9001 9002"});
    // The owed old charge first, the period's patient visit, the unapplied payment -1; the paid
    // one, the one an employer partly owes and the employer's visit are left out.
    EXPECT_EQ(Set(QStringLiteral("SELECT TransactionID || ' ' || OrderID FROM StateTr2 WHERE "
                                 "StatementID = %1 ORDER BY TransactionID"),
                  Number),
              (QStringList{"9103 1", "9104 3", "9106 -1"}));
    // Ordering by StatementDetailID shows the lines in the sequence of their detail numbers.
    // Payment 9107 is not among the chosen transactions above; it joins here through its link to
    // 9103 and shares that charge's OrderID of 1. The doctor's name is put together from the
    // Doctors row, so the test holds whatever the demo data calls that doctor.
    EXPECT_EQ(
        Set(QStringLiteral("SELECT TransactionID || ' ' || OrderID || ' ' || "
                           "coalesce(TransactionPrivate, '-') || ' ' || "
                           "TransactionDescription || ' ' || TransactionAmount FROM StateDet "
                           "WHERE StatementID = %1 ORDER BY StatementDetailID"),
            Number),
        (QStringList{"9106 -1 - Payment - Check #1204 -100000",
                     "9103 1 - Visit with " +
                         Rows("SELECT trim(trim(NAMEPREFIX || ' ' || FirstName) || ' ' || "
                              "MiddleName) || ' ' || LastName || CASE WHEN NAMESUFFIX <> '' THEN "
                              "', ' || NAMESUFFIX ELSE '' END FROM Doctors WHERE DoctorID = 1")
                             .value(0)
                             .replace("  ", " ") +
                         " 375000",
                     "9104 3 T Visit with " +
                         Rows("SELECT trim(trim(NAMEPREFIX || ' ' || FirstName) || ' ' || "
                              "MiddleName) || ' ' || LastName || CASE WHEN NAMESUFFIX <> '' THEN "
                              "', ' || NAMESUFFIX ELSE '' END FROM Doctors WHERE DoctorID = 1")
                             .value(0)
                             .replace("  ", " ") +
                         " 600000",
                     "9107 1 F Payment - Cash -75000"}));
    // Quantity x price, and the pointers of the line's diagnosis flags.
    EXPECT_EQ(Set(QStringLiteral("SELECT TreatmentID || ' ' || Diagnosis || ' ' || Price || ' ' || "
                                 "Total FROM StatePrc WHERE StatementID = %1"),
                  Number),
              QStringList{"9104 A C 125000 375000"});
    // The aging is the accounting's.
    TAging Aging;
    // The expected buckets are computed by the accounting code itself instead of being written
    // out, so this checks that the two agree and not what the amounts are.
    Aging.GetAging(9001, 0, true);
    QStringList Buckets;
    // Raw gives the stored integer in ten-thousandths, the unit of the StatePat columns. The
    // buckets have to come in the order of the five columns selected below.
    for (const Currency &B : Aging.Family())
        Buckets << QString::number(B.Raw());
    EXPECT_EQ(Set(QStringLiteral("SELECT Aging030 || ' ' || Aging3160 || ' ' || Aging6190 || ' ' "
                                 "|| Aging91120 || ' ' || Aging121Plus FROM StatePat WHERE "
                                 "StatementID = %1 AND ResponsiblePatientID = 9001"),
                  Number),
              QStringList{Buckets.join(u' ')});
    // The count of 3 includes O'Brien, although his statement is marked as not to be printed.
    EXPECT_EQ(Set(QStringLiteral("SELECT NumberOfStatements || ' ' || NumberOfBatches || ' ' || "
                                 "StatementTarget FROM StateInf WHERE StateInformationID = %1"),
                  Number),
              QStringList{"3 1 P"});
    // A batch is described by its first and last head in name order, and starts out as not
    // printed.
    EXPECT_EQ(Set(QStringLiteral("SELECT NumberOfStatements || ' ' || BatchDescription || ' ' || "
                                 "Printed FROM StateBat WHERE StatementID = %1"),
                  Number),
              QStringList{"3 Nash, Nina - Oakes, Olga F"});
}

// Each case alters a fresh copy of the Family parameters and lists the heads expected, in
// statement order. An empty list means that the run should find nobody.
TEST_F(StatementData, BalanceLimitsAndNameRangesChooseTheHeads) {
    struct TCase {
        const char *Name;
        // This member is called as C.Set; the plain Set further down is the fixture's query
        // helper.
        std::function<void(TStatementSelectParamsPatient &)> Set;
        QStringList Heads;
    } Cases[] = {
        {"the minimum is strict",
         [](auto &P) {
             // Nina's balance of 100000 is exactly 10.00, so a minimum of 10 leaves her out and
             // keeps O'Brien at 50.00 and Olga.
             P.BalanceCriteria = TBalanceCriteria::bcMin;
             P.MinBalance = Currency::FromString("10");
         },
         {"9003", "9001"}},
        {"A to M stops before N",
         [](auto &P) {
             // The three heads' names begin with N and O, so nothing falls in the range.
             P.StartLetter = u'A';
             P.EndLetter = u'M';
         },
         {}},
        {"N to N",
         [](auto &P) {
             // The end letter covers the names that begin with it: with N at both ends Nash is
             // still found.
             P.StartLetter = u'N';
             P.EndLetter = u'N';
         },
         {"9004"}},
        {"O to Z finds O'Brien",
         [](auto &P) {
             P.StartLetter = u'O';
             P.EndLetter = u'Z';
         },
         {"9003", "9001"}},
        {"without insurance, below 60",
         [](auto &P) {
             // Without the insurance part Nina has 10.00 and O'Brien 50.00, both between 5 and 60.
             // Olga's 1200000 is 120.00, or 115.00 less the employer's share, and is too high
             // either way.
             P.BalanceType = TBalanceType::btWithoutIns;
             P.BalanceCriteria = TBalanceCriteria::bcBoth;
             P.MinBalance = Currency::FromString("5");
             P.MaxBalance = Currency::FromString("60");
         },
         {"9004", "9003"}},
    };
    for (const TCase &C : Cases) {
        TdatStatementOptionsData Data;
        TStatementSelectParamsPatient P = Family();
        C.Set(P);
        int Number = 0;
        // The run goes inside AnsweredBoxes because a run without matches puts up a message box;
        // its text comes back in the list while the result is passed out through Number.
        const QStringList Boxes = AnsweredBoxes([&] { Number = Data.PreparePatientStatements(P); });
        if (C.Heads.isEmpty()) {
            EXPECT_EQ(Number, -1) << C.Name;
            EXPECT_EQ(Boxes, QStringList{"There are no patients that match the current statement "
                                         "criteria."})
                << C.Name;
            // With a result of -1 there is no set to query.
            continue;
        }
        EXPECT_EQ(Set(QStringLiteral("SELECT ResponsiblePatientID FROM StatePat WHERE StatementID "
                                     "= %1 ORDER BY StatementCount"),
                      Number),
                  C.Heads)
            << C.Name;
    }
}

// Checks the step from a full batch to the next one, with heads in name order.
TEST_F(StatementData, HundredFiftyOneStatementsMakeBatchesOf150And1) {
    TdatStatementOptionsData Data;
    TStatementSelectParamsPatient P = Family(QStringLiteral("9002"));
    const int Number = Data.PreparePatientStatements(P);
    ASSERT_GT(Number, 0);
    // Batch numbers start at 1 within the set. The first description ends at P149, the 150th name,
    // because the names count from P000.
    EXPECT_EQ(Set(QStringLiteral("SELECT StatementBatchID || ' ' || NumberOfStatements || ' ' || "
                                 "BatchDescription FROM StateBat WHERE StatementID = %1 ORDER BY "
                                 "StatementBatchID"),
                  Number),
              (QStringList{"1 150 Many, P000 - Many, P149", "2 1 Many, P150 - Many, P150"}));
    // Patient 9350 is 9200 + 150, the last one, and the batch number on that statement has to
    // agree with the batch list.
    EXPECT_EQ(Set(QStringLiteral("SELECT StatementBatchID FROM StatePat WHERE StatementID = %1 "
                                 "AND ResponsiblePatientID = 9350"),
                  Number),
              QStringList{"2"});
}

// A receipt covers a single day, here 12 January 2026. Charge 9103 dates from November and is
// listed because payment 9107 of that day is linked to it. Employer visit 9105 is of the same day
// but does not enter the closing sum: 375000 + 600000 - 75000 = 900000, or 90.00.
TEST_F(StatementData, AReceiptListsTheDaysPaymentsAndEndsWithThePreviousBalance) {
    TdatStatementOptionsData Data;
    TStatementSelectParamsPatient P = Family();
    P.StatementType = TStatementType::stReceipt;
    P.StatementPrintType = TStatementPrintType::sptFamily;
    P.StartDate = P.EndDate = DayOf(2026, 1, 12);
    // Narrows the run to Olga as the head; the class alone would also admit Nash and O'Brien.
    P.TempSearchID = QStringLiteral("9001");
    int Number = 0;
    const QStringList Boxes = AnsweredBoxes([&] { Number = Data.PreparePatientStatements(P); });
    ASSERT_GT(Number, 0) << Boxes.join('|').toStdString();
    // Not listed; the charge the day's payment paid once, the day's visits and their payments.
    EXPECT_EQ(
        Set(QStringLiteral("SELECT count(*) FROM StateInf WHERE StateInformationID = %1"), Number),
        QStringList{"0"});
    const QStringList Lines = Set(
        QStringLiteral("SELECT TransactionID || ' ' || OrderID || ' ' || TransactionAmount || ' "
                       "' || TransactionDescription FROM StateDet WHERE StatementID = %1 ORDER "
                       "BY StatementDetailID"),
        Number);
    ASSERT_FALSE(Lines.isEmpty());
    EXPECT_TRUE(Lines.first().startsWith("9103 1 375000")) << Lines.join('|').toStdString();
    // 3.75 + 6.00 (the day's patient visit) - 0.75 applied: -9.00 closes it.
    EXPECT_EQ(Lines.last(), "0 -2 -900000 Previous Account Balance")
        << Lines.join('|').toStdString();
    TStatementClient Client;
    // The receipt has no StateInf row by which a later check could account for its number, so its
    // set is removed here. The count then shows that the server's delete reaches the tables that
    // refer to the set, even without that row.
    Client.Statements()->DeleteStatementData(Number);
    EXPECT_EQ(RowsLeft(Number), 0);
}

// Interrupts a run midway, by an error or by a cancel, and looks for traces. An error is shown
// once to the user with its own text; a cancel shows nothing. Both give -1.
TEST_F(StatementData, AFailureOrACancelLeavesNoRowOfTheSet) {
    struct TCase {
        const char *Name;
        bool Employer;
        bool Cancel;
        QStringList Boxes;
    } Cases[] = {
        {"patient run fails", false, false, {"The disk is full."}},
        {"employer run fails", true, false, {"The disk is full."}},
        {"patient run cancelled", false, true, {}},
    };
    for (const TCase &C : Cases) {
        TdatStatementOptionsData Data;
        // The run reports each step by name through OnStep. Waiting for "Details" lets the steps
        // before it do their work, so there is something to undo.
        Data.OnStep = [&](const QString &Step) {
            if (Step != u"Details")
                return;
            if (C.Cancel)
                Data.stsStatement->Abort();
            else
                throw Exception(QStringLiteral("The disk is full."));
        };
        // Taken again for each case, before the run, as the mark that both checks below compare
        // with.
        const int Before = LastNumber();
        int Result = 0;
        const QStringList Boxes = AnsweredBoxes([&] {
            if (C.Employer) {
                TStatementSelectParamsEmployer P;
                // The employer case runs without the patient class filter, on open transactions
                // only.
                P.TransFilter = TStatementTransFilter::stfOnlyOpen;
                Result = Data.PrepareEmployerStatements(P);
            } else {
                TStatementSelectParamsPatient P = Family();
                Result = Data.PreparePatientStatements(P);
            }
        });
        EXPECT_EQ(Result, -1) << C.Name;
        EXPECT_EQ(Boxes, C.Boxes) << C.Name;
        EXPECT_EQ(LastNumber(), Before) << C.Name;
        // StateInf alone would not reveal orphaned rows, so the highest set number is also looked
        // up in three of the tables a run fills. It may be lower than Before, but a higher one
        // would belong to the interrupted run. The coalesce turns an empty table's null into 0.
        const int Taken =
            Rows("SELECT max(max(coalesce((SELECT max(StatementID) FROM StatePat), 0), "
                 "coalesce((SELECT max(StatementID) FROM StateTr2), 0)), coalesce((SELECT "
                 "max(StatementID) FROM StateEmp), 0))")
                .value(0)
                .toInt();
        EXPECT_LE(Taken, Before) << C.Name;
    }
}

// Olga gets two employers at once, and her visits must still be billed to just one of them. The
// rows added here stay for the tests that follow.
TEST_F(StatementData, AnOpenEmployerRunBillsEachVisitOnceToItsEmployer) {
    Exec(QStringLiteral("INSERT INTO Employers (EmployerID, EmployerName, Street, City, State, "
                        "Zipcode) VALUES (9501, 'Acme Works', '9 Mill Road', 'Springfield', 'IL', "
                        "'62703'), (9502, 'Beta Mills', '', '', '', '')"));
    // Both jobs begin on the same day and have no end, so either employer would fit both of her
    // visits. The single arg call fills both uses of %1.
    Exec(QStringLiteral("INSERT INTO PatEmpHi (EmploymentHistoryID, PatientID, StartDate, EndDate, "
                        "EmployerID) VALUES (9501, 9001, %1, NULL, 9501), (9502, 9001, %1, NULL, "
                        "9502)")
             .arg(Day(2020, 1, 1)));
    // Set so that the transaction rows can show that only the last four digits, 6789, are copied.
    Exec(QStringLiteral("UPDATE Patients SET SocialSecurity = '123456789' WHERE PatientID = 9001"));
    TdatStatementOptionsData Data;
    TStatementSelectParamsEmployer P;
    P.EmployerID = QString();
    const int Number = Data.PrepareEmployerStatements(P);
    ASSERT_GT(Number, 0);
    // 850000 is the employer's 50000 of visit 9102 plus the 800000 of visit 9105. Beta Mills gets
    // no row at all; if it did, the result would have a second line.
    EXPECT_EQ(Set(QStringLiteral("SELECT EmployerName || ' ' || EmployerBalance FROM StateEmp "
                                 "WHERE StatementID = %1 AND EmployerID IN ('9501', '9502')"),
                  Number),
              QStringList{"Acme Works 850000"});
    // Each visit appears once, with Acme's 9501 in ID. Billing by both employers would add entries
    // with 9502.
    EXPECT_EQ(Set(QStringLiteral("SELECT group_concat(TransactionID || ' ' || ID || ' ' || "
                                 "SocialSecurity, '|') FROM StateTr2 WHERE StatementID = %1 AND "
                                 "PatientID = 9001"),
                  Number),
              QStringList{"9102 9501 6789|9105 9501 6789"});
    EXPECT_EQ(
        Set(QStringLiteral("SELECT StatementTarget FROM StateInf WHERE StateInformationID = %1"),
            Number),
        QStringList{"E"});
}

// The payment types are read as the administrator, then the delete is tried twice as the front
// desk, under two values of the Statements right. The test plants its own set, numbered 99001,
// which consists of a StateInf row only.
TEST_F(StatementData, TheServerKeepsTheDeleteToTheStatementsRightAndListsThePaymentTypes) {
    TStatementClient Client;
    EXPECT_EQ(Client.Settings()->GetPaymentTypes(), "Cash, Checks");
    Exec(QStringLiteral("UPDATE Office SET AcceptVisa = 'T', AcceptChecks = 'F'"));
    EXPECT_EQ(Client.Settings()->GetPaymentTypes(), "Cash, Visa");
    // Puts the office settings back as the first expectation found them: checks accepted, Visa
    // not.
    Exec(QStringLiteral("UPDATE Office SET AcceptVisa = 'F', AcceptChecks = 'T'"));
    LogOut();
    // The right is granted between logging out and logging in, so that the new session starts with
    // it.
    Grant(QStringLiteral("Statements"), 1);
    LogInAsFrontDesk();
    Exec(QStringLiteral("INSERT INTO StateInf (StateInformationID, NumberOfStatements) VALUES "
                        "(99001, 0)"));
    TStatementClient Desk;
    EXPECT_THROW(Desk.Statements()->DeleteStatementData(99001), Exception);
    // The exception alone does not prove that nothing was deleted; the row has to be there still.
    EXPECT_EQ(RowsLeft(99001), 1);
    LogOut();
    Grant(QStringLiteral("Statements"), 17);
    LogInAsFrontDesk();
    // A new client for the new session. The same call on the same row now succeeds, so the right
    // is what made the difference.
    TStatementClient Allowed;
    Allowed.Statements()->DeleteStatementData(99001);
    EXPECT_EQ(RowsLeft(99001), 0);
}

} // namespace
