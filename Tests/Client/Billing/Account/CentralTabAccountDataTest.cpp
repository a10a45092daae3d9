// The Account tab's rows on the demo practice: Thomas Brennan's (5) ledger in its groups, the
// payments applied to no charge, a group read again alone.

#include "BillingSuite.h"

#include "uCentralTabAccountData.h"

#include "RTL/DateTime.h"

#include <QDate>

namespace {

// Loads a patient's account into a ledger object and checks the rows it holds, with one test that
// builds rows by hand to pin the sort order alone. A load takes a patient and a charge: -1 reads
// the whole account, a charge's ID reads just that group again and keeps the other row objects.
// Statement counts are checked beside the contents, because a partial load must also stay cheap.
// The server's database is shared by the tests of a suite, so a test that changes rows with SQL
// writes the old text back at its end.
TDateTime Day(int Year, int Month, int DayOfMonth) {
    // The value is a count of days from 30 December 1899, with the time of day as the fraction; 1
    // January 2024 becomes 45292.0.
    return TDateTime(double(QDate(1899, 12, 30).daysTo(QDate(Year, Month, DayOfMonth))));
}

// One line per row in ledger order, as "1110 B Charge - Missed appointment fee", so a single
// comparison covers order, kind and text.
QStringList Shown(const TTransactionList &Rows) {
    QStringList Lines;
    for (const auto &Row : Rows)
        Lines << QStringLiteral("%1 %2 %3")
                     .arg(Row->TransactionID)
                     .arg(Row->TransactionType, Row->Description);
    return Lines;
}

TEST(CentralAccountOrder, GroupsLatestFirstTheChargeHeadingItsGroupAndTiesKeepTheirOrder) {
    // Linked names the charge that heads the row's group. A charge names itself (10 and 11 below),
    // 0 means applied to nothing, and 99 is a charge that is not among the rows.
    const auto Make = [](std::int32_t ID, const char *Type, TDateTime Date, std::int32_t Linked) {
        auto Row = std::make_unique<TTransaction>();
        Row->TransactionID = ID;
        Row->TransactionType = QLatin1String(Type);
        Row->TransactionDate = Date;
        Row->LinkedTransactionID = Linked;
        return Row;
    };
    TTransactionList Rows;
    // The rows go in out of order on purpose. Claims 3 and 4 share a day and a kind, so only a
    // sort that keeps the order of equals leaves 3 ahead of 4.
    Rows.push_back(Make(1, "P", Day(2024, 2, 3), 10));
    Rows.push_back(Make(2, "W", Day(2024, 1, 5), 0));
    Rows.push_back(Make(3, "I", Day(2024, 2, 2), 10));
    Rows.push_back(Make(4, "I", Day(2024, 2, 2), 10));
    Rows.push_back(Make(10, "V", Day(2024, 2, 1), 10));
    Rows.push_back(Make(11, "B", Day(2024, 3, 1), 11));
    Rows.push_back(Make(5, "A", Day(2024, 2, 3), 10));
    Rows.push_back(Make(6, "W", Day(2024, 1, 9), 0));
    Rows.push_back(Make(7, "P", Day(2024, 1, 1), 99));
    // The groups are dated before the sort, which compares whole groups: the fee's group of 1
    // March comes before the visit's, whose latest row is of 3 February.
    DateTransactionGroups(Rows);
    SortTransactions(Rows);
    QStringList Order;
    for (const auto &Row : Rows)
        Order << QString::number(Row->TransactionID);
    // No group (write-offs unapplied, a payment whose charge is not shown) first, latest first;
    // then the fee's group and the visit's, the visit first, its rows latest first, a payment
    // before an adjustment of the same day, two claims of one day as read.
    EXPECT_EQ(Order.join(u' '), QStringLiteral("6 2 7 11 10 1 5 3 4"));
}

class CentralAccountLedger : public TBillingSuite {};

TEST_F(CentralAccountLedger, APatientsLedgerGroupsEveryKindOfRowUnderItsCharge) {
    LogInAsAdmin();
    TCentralAccountLedger Ledger;
    QList<int> Progress;
    // Progress is called during the load, so the list is complete when the call returns.
    Ledger.LoadTransactions(5, -1, [&](const QString &, int Position) { Progress << Position; });
    EXPECT_EQ(Shown(Ledger.Linked()), (QStringList{
                                          "1111 W Unapplied Write Off",
                                          "1110 B Charge - Missed appointment fee",
                                          "1107 V Visit",
                                          "1108 I Anticipated From Ins #1: Medicare Part B",
                                          "1109 I Anticipated From Ins #1: Medicare Part B",
                                          "1101 V Visit",
                                          "1106 W Write Off - Small balance",
                                          "1104 P Payment - Insurance: Medicare Part B",
                                          "1105 A Adjustment - Contractual adjustment",
                                          "1103 I Anticipated From Ins #1: Medicare Part B",
                                          "1102 I Anticipated From Ins #1: Medicare Part B",
                                      }));
    EXPECT_EQ(Ledger.StatementCount(), 2) << "the rows, then the coverage of the claims";
    EXPECT_EQ(Progress.first(), 0);
    EXPECT_EQ(Progress.last(), 0) << "the status is cleared";
    // With 0 as the last position, finding 100 shows that the bar was full before it was cleared.
    EXPECT_TRUE(Progress.contains(100));

    // The pointers lead into rows the ledger owns, so they are good only until those rows are
    // loaded again.
    std::map<std::int32_t, const TTransaction *> ByID;
    for (const auto &Row : Ledger.Linked())
        ByID[Row->TransactionID] = Row.get();
    const TTransaction &Visit = *ByID[1101];
    EXPECT_TRUE(Visit.Locked);
    EXPECT_EQ(Visit.PatientOwes, Currency::FromString(QStringLiteral("10")));
    EXPECT_EQ(Visit.DoctorName.isEmpty(), false);
    EXPECT_EQ(ByID[1107]->InsuranceOwes, Currency::FromString(QStringLiteral("95")));
    EXPECT_EQ(ByID[1110]->PatientOwes, Currency::FromString(QStringLiteral("25")));
    EXPECT_TRUE(ByID[1105]->HasComments);
    EXPECT_EQ(ByID[1104]->PaymentAmount, Currency::FromString(QStringLiteral("90")));
    EXPECT_EQ(ByID[1104]->PaymentCheckDate.Value(), Day(2024, 5, 3).Value());
    // Each claim with its company, status and flags.
    const struct {
        // These are transaction IDs, the keys of ByID, and not the claims' own IDs in PatClaim.
        std::int32_t ID;
        const char *Status;
        bool Corrected, Voided;
    } Claims[] = {{1102, "C", false, true},
                  {1103, "S", true, false},
                  {1108, "R", false, false},
                  {1109, "H", false, false}};
    for (const auto &Claim : Claims) {
        SCOPED_TRACE(Claim.ID);
        EXPECT_EQ(ByID[Claim.ID]->InsuranceID, 1);
        EXPECT_EQ(ByID[Claim.ID]->ClaimStatus, QLatin1String(Claim.Status));
        EXPECT_EQ(ByID[Claim.ID]->CorrectedClaim, Claim.Corrected);
        EXPECT_EQ(ByID[Claim.ID]->VoidedClaim, Claim.Voided);
    }

    // The unapplied check only in the prepayments.
    Ledger.LoadPrepayments(5, -1);
    EXPECT_EQ(Shown(Ledger.Prepay()), QStringList{"1112 P Unapplied or Pre-Payment - Check"});
    EXPECT_EQ(Ledger.Prepay()[0]->PaymentCheckDate.Value(), Day(2024, 6, 28).Value());
}

TEST_F(CentralAccountLedger, AGroupIsReadAgainAloneAndTheOthersStayAsTheyWere) {
    LogInAsAdmin();
    TCentralAccountLedger Ledger;
    Ledger.LoadTransactions(5, -1);
    // The row's address is kept, to tell later whether the fee is still the same object or an
    // equal one read anew.
    const TTransaction *Fee = nullptr;
    for (const auto &Row : Ledger.Linked())
        if (Row->TransactionID == 1110)
            Fee = Row.get();
    ASSERT_TRUE(Fee);
    // Both groups change in the database, but just the visit's is reloaded. The two 1101s are keys
    // of different tables: the adjustment belongs to row 1105, the miscellaneous charge to row
    // 1110.
    Exec(QStringLiteral("UPDATE Adjstmnt SET AdjustmentDescription = 'Timely filing' WHERE "
                        "AdjustmentID = 1101"));
    Exec(QStringLiteral("UPDATE MiscChrg SET MiscChargeDescription = 'Changed elsewhere' WHERE "
                        "MiscChargeID = 1101"));
    const int Before = Ledger.StatementCount();
    Ledger.LoadTransactions(5, 1101);
    EXPECT_EQ(Ledger.StatementCount() - Before, 2);
    EXPECT_EQ(Ledger.Linked().size(), 11u);
    QStringList Lines = Shown(Ledger.Linked());
    EXPECT_EQ(Lines[1], QStringLiteral("1110 B Charge - Missed appointment fee")) << "not read";
    // The same pointer as before: a partial load replaces the rows of its own group and leaves the
    // other objects where they are.
    EXPECT_EQ(Ledger.Linked()[1].get(), Fee);
    EXPECT_EQ(Lines[8], QStringLiteral("1105 A Adjustment - Timely filing"));
    // A group without claims is one statement.
    Ledger.LoadTransactions(5, 1110);
    // Counted from the same start as above: two statements for the visit's group and one for the
    // fee's.
    EXPECT_EQ(Ledger.StatementCount() - Before, 3);
    EXPECT_EQ(Shown(Ledger.Linked())[1], QStringLiteral("1110 B Charge - Changed elsewhere"));
    // The texts go back because the suite's other tests read the same database and expect them.
    Exec(QStringLiteral("UPDATE Adjstmnt SET AdjustmentDescription = 'Contractual adjustment' "
                        "WHERE AdjustmentID = 1101"));
    Exec(QStringLiteral("UPDATE MiscChrg SET MiscChargeDescription = 'Missed appointment fee' "
                        "WHERE MiscChargeID = 1101"));
}

TEST_F(CentralAccountLedger, APatientWithoutTransactionsHasNeitherGrid) {
    LogInAsAdmin();
    TCentralAccountLedger Ledger;
    Ledger.LoadTransactions(3, -1);
    Ledger.LoadPrepayments(3, -1);
    EXPECT_TRUE(Ledger.Linked().empty());
    EXPECT_TRUE(Ledger.Prepay().empty());
    // One statement for the transactions and one for the prepayments.
    EXPECT_EQ(Ledger.StatementCount(), 2) << "no claims: no coverage read";
}

} // namespace
