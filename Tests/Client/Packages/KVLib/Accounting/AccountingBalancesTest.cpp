// The patients' and families' BALANCE rows on a running KVLocalServer: the figures, the family
// sums, one batch for a whole run, and the owed figures staying exact over many random postings
// worked by the transaction update.

#include "AccountingBalancesFixture.h"

#include "uAccounting.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "RTL/SysUtils.h"

#include "ExceptionText.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay outside the anonymous
// namespace below. With it a failed comparison shows the decimal amount.
[[maybe_unused]] static void PrintTo(const Currency &c, std::ostream *os) {
    *os << c.ToString().toStdString();
}

namespace {

TDateTime D(int Year, int Month, int Day) {
    return EncodeDate(Year, Month, Day);
}

class AccountingBalances : public AccountingBalancesSuite {
protected:
    // Runs one batch over the patients in the order given. Repeated IDs are passed on as they are,
    // which the transaction test relies on.
    static void Balances(std::initializer_list<int> Patients) {
        std::vector<TUpdatePatientBalance> List;
        for (int ID : Patients)
            List.push_back({ID});
        TAccounting Accounting;
        Accounting.UseProgressWindow = false;
        Accounting.UpdatePatientBalances(List);
    }
    // Compares exact Currency values, without a tolerance. The ASSERT for a missing row leaves
    // this helper but not the calling test, so the checks after it still run.
    static void ExpectRow(int Patient, const QString &Type, const char *Balance,
                          const char *BalanceIns, const char *Employer) {
        const TStoredBalance Row = Stored(Patient, Type);
        ASSERT_TRUE(Row.Found) << Patient << ' ' << Type.toStdString();
        EXPECT_EQ(Row.Balance, Money(Balance)) << Patient << ' ' << Type.toStdString();
        EXPECT_EQ(Row.BalanceIns, Money(BalanceIns)) << Patient << ' ' << Type.toStdString();
        EXPECT_EQ(Row.EmployerBalance, Money(Employer)) << Patient << ' ' << Type.toStdString();
    }
};

TEST_F(AccountingBalances, APatientWithoutChargesGetsZerosAndNoDates) {
    Begin();
    AddPatient(1, 0);
    Commit();
    Balances({1});
    ExpectRow(1, QStringLiteral("P"), "0", "0", "0");
    EXPECT_TRUE(Stored(1, QStringLiteral("P")).LastVisitDate.isNull());
    EXPECT_TRUE(Stored(1, QStringLiteral("P")).LastPatientPaymentDate.isNull());
    // Responsible 0 makes the patient his own family, so the family row stands under his own ID.
    ExpectRow(1, QStringLiteral("F"), "0", "0", "0");
}

TEST_F(AccountingBalances, ThePatientRowSumsPostedChargesAndUnappliedPayments) {
    Begin();
    AddPatient(1, 0);
    // The shares come to 120.0001 of a charge of 150. The expected balance follows the shares, not
    // the charge amount.
    AddCharge(10, 1, QStringLiteral("V"), D(2024, 1, 5), Money("150"), Money("20.0001"),
              Money("100"), Money("0"));
    AddCharge(11, 1, QStringLiteral("B"), D(2024, 2, 7), Money("35.5"), Money("5.5"), Money("0"),
              Money("30"));
    AddCharge(12, 1, QStringLiteral("V"), D(2024, 3, 1), Money("999"), Money("999"), Money("0"),
              Money("0"), QStringLiteral("N"));
    // An unapplied payment of the patient's own lowers his share; insurance's dates are not his
    // payments, linked ones are counted on their charges.
    AddPayment(20, 1, D(2024, 2, 10), Money("-12.25"), 0);
    AddPayment(21, 1, D(2024, 3, 15), Money("-50"), 10, QStringLiteral("I"));
    AddPayment(22, 1, D(2024, 1, 20), Money("-10"), 10);
    Commit();

    // The patient's share comes to 13.2501, so the balance is 13.2501 + 100 + 30 = 143.2501 and
    // BALANCEINS is 13.2501 + 30 = 43.2501.
    Balances({1});
    // P = 20.0001 + 5.5 - 12.25, I = 100, E = 30; BALANCEINS is P + E.
    ExpectRow(1, QStringLiteral("P"), "143.2501", "43.2501", "30");
    const TStoredBalance Row = Stored(1, QStringLiteral("P"));
    // This is the date of charge 12, which is not posted: its 999 stays out of the sums, yet its
    // visit counts as the latest.
    EXPECT_DOUBLE_EQ(Row.LastVisitDate.toDouble(), D(2024, 3, 1).Value());
    // The insurance payment of 03-15 is later but is not the patient's, so 02-10 wins over 01-20.
    EXPECT_DOUBLE_EQ(Row.LastPatientPaymentDate.toDouble(), D(2024, 2, 10).Value());
}

TEST_F(AccountingBalances, TheFamilyRowIsTheSumOfItsMembersWithTheLatestDates) {
    Begin();
    AddPatient(1, 1);
    AddPatient(2, 1);
    AddPatient(3, 1);
    AddPatient(4, 0);
    AddCharge(10, 1, QStringLiteral("V"), D(2024, 1, 5), Money("10"), Money("10"), Money("0"),
              Money("0"));
    AddCharge(20, 2, QStringLiteral("V"), D(2024, 3, 9), Money("20"), Money("5"), Money("15"),
              Money("0"));
    AddCharge(30, 3, QStringLiteral("B"), D(2024, 2, 1), Money("3"), Money("0"), Money("0"),
              Money("3"));
    AddPayment(31, 3, D(2024, 2, 2), Money("-1"), 0);
    AddCharge(40, 4, QStringLiteral("B"), D(2024, 2, 1), Money("7"), Money("7"), Money("0"),
              Money("0"));
    // Rows the run replaces.
    Exec(QStringLiteral("INSERT INTO Balance (PatientID, BalanceType, Balance) VALUES "
                        "(1, 'P', 5000000), (1, 'F', 5000000)"));
    Commit();

    Balances({1, 2, 3, 4});
    ExpectRow(1, QStringLiteral("P"), "10", "10", "0");
    ExpectRow(2, QStringLiteral("P"), "20", "5", "0");
    // The unapplied -1 leaves the patient's own share below zero. With the employer's 3 that gives
    // -1 + 3 = 2 in both sums, while the employer column keeps the full 3.
    ExpectRow(3, QStringLiteral("P"), "2", "2", "3");
    // Balance is 10 + 20 + 2 = 32 and BALANCEINS is 10 + 5 + 2 = 17. Patient 4 belongs to another
    // family and adds nothing.
    ExpectRow(1, QStringLiteral("F"), "32", "17", "3");
    ExpectRow(4, QStringLiteral("F"), "7", "7", "0");
    // A family has one row, under the responsible patient; the other members get none.
    EXPECT_FALSE(Stored(2, QStringLiteral("F")).Found);
    const TStoredBalance Family = Stored(1, QStringLiteral("F"));
    // The two dates come from different members: the visit from patient 2, the payment from
    // patient 3.
    EXPECT_DOUBLE_EQ(Family.LastVisitDate.toDouble(), D(2024, 3, 9).Value());
    EXPECT_DOUBLE_EQ(Family.LastPatientPaymentDate.toDouble(), D(2024, 2, 2).Value());
}

// In the caller's transaction nothing reaches the server before its commit: the family sums
// must still take the rows this run wrote, and a row inserted by the run is not inserted again.
TEST_F(AccountingBalances, InTheCallersTransactionTheRunsOwnRowsCount) {
    Begin();
    AddPatient(1, 1);
    AddPatient(2, 1);
    AddCharge(10, 1, QStringLiteral("B"), D(2024, 1, 5), Money("10"), Money("10"), Money("0"),
              Money("0"));
    AddCharge(20, 2, QStringLiteral("B"), D(2024, 1, 6), Money("20"), Money("20"), Money("0"),
              Money("0"));
    Commit();

    DefaultTrans()->StartTransaction();
    // The repeated IDs make the run meet its own P and F rows again before they are stored. A
    // second insert, or a member counted twice, would show in the rows checked after the commit.
    Balances({1, 2, 2, 1});
    // Nothing is visible yet, so the run joined the caller's transaction and did not commit by
    // itself.
    EXPECT_FALSE(Stored(1, QStringLiteral("P")).Found);
    DefaultTrans()->Commit();

    ExpectRow(1, QStringLiteral("P"), "10", "10", "0");
    ExpectRow(2, QStringLiteral("P"), "20", "20", "0");
    ExpectRow(1, QStringLiteral("F"), "30", "30", "0");
}

TEST_F(AccountingBalances, AFailureInTheMiddleOfARunStoresNothing) {
    Begin();
    AddPatient(1, 1);
    AddPatient(2, 1);
    AddPatient(3, 0);
    for (int Patient : {1, 2, 3})
        AddCharge(Patient * 10, Patient, QStringLiteral("B"), D(2024, 1, 5), Money("10"),
                  Money("10"), Money("0"), Money("0"));
    // The columns hold ten-thousandths, so 10000 reads back as 1. A run that got through would
    // store 10 and 20 here, which makes any leftover write visible.
    Exec(QStringLiteral("INSERT INTO Balance (PatientID, BalanceType, Balance) VALUES "
                        "(1, 'P', 10000), (1, 'F', 10000)"));
    Commit();

    TAccounting Accounting;
    Accounting.UseProgressWindow = false;
    // Raises from inside the run, in the middle of its three patients, as a failure between two of
    // them would.
    Accounting.OnProgress = [](int Index, int) {
        if (Index == 2)
            throw Exception(QStringLiteral("injected"));
    };
    EXPECT_EQ(RaisedMessage([&] {
                  Accounting.UpdatePatientBalances({{1}, {2}, {3}});
              }),
              QStringLiteral("injected"));
    // The run opened this transaction itself, so it also has to close it when the exception passes
    // through.
    EXPECT_FALSE(DefaultTrans()->InTransaction());
    ExpectRow(1, QStringLiteral("P"), "1", "0", "0");
    ExpectRow(1, QStringLiteral("F"), "1", "0", "0");
    EXPECT_FALSE(Stored(2, QStringLiteral("P")).Found);
    EXPECT_FALSE(Stored(3, QStringLiteral("P")).Found);

    // The server refusing the family row: the patient row goes back with it.
    Exec(QStringLiteral("CREATE TRIGGER TestRefuse BEFORE UPDATE ON Balance WHEN "
                        "NEW.BalanceType = 'F' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The trigger fires on updates, so this depends on the seeded F row of patient 1, which the
    // run updates. The error text is searched, not compared, because the server's word may be
    // wrapped in a longer message.
    EXPECT_NE(RaisedMessage([&] {
                  TAccounting().UpdateSinglePatientBalance(1);
              }).indexOf(QStringLiteral("refused")),
              -1);
    ExpectRow(1, QStringLiteral("P"), "1", "0", "0");
    EXPECT_FALSE(Stored(2, QStringLiteral("P")).Found);
}

// -- random postings --------------------------------------------------------------------------

// Charges, payments (linked, unapplied, reversed), adjustments, write-offs, moved
// responsibility and deleted charges at random over a few families, worked by the transaction
// update and the balance update; then every patient's and every family's balance is exactly
// charges - payments - adjustments - write-offs as the postings made it.
class AccountingBalancesProperty : public AccountingBalancesSuite {
protected:
    // The test's own record of a charge, kept apart from the database. Expected() adds up these
    // records alone, so an error in the stored shares cannot leak into the figure they are checked
    // against.
    struct TCharge {
        int Patient = 0;
        // A visit has lines, and its postings are spread over them; a misc charge has none, and a
        // posting goes on the charge as a whole.
        bool Visit = false;
        // An unposted charge still receives postings, but neither it nor they count in Expected().
        bool Posted = true;
        std::vector<int> Lines; // SubTransactionIDs of a visit's lines
        // What each posting on the charge adds (negative), by its TransactionID.
        std::map<int, Currency> Postings;
        Currency Amount;
        // The record stays in the map after deletion, so code that walks FCharges has to test this
        // flag.
        bool Deleted = false;
    };

    // One counter serves charges, lines and postings alike, so a key is never shared between them
    // by accident.
    int NextID() { return ++FLastID; }

    // Works in raw ten-thousandths, where a cent is 100: 1234 cents with a fine part of 7 gives
    // 123407, or 12.3407. The smallest result is one cent, never zero. About one amount in ten is
    // picked for a fine part, which may itself be 0.
    Currency RandomAmount(int MaxCents) {
        // Whole cents and, now and then, ten-thousandths, as the money columns allow.
        std::uniform_int_distribution<int> Cents(1, MaxCents);
        std::uniform_int_distribution<int> Fine(0, 99);
        return Currency::FromRaw(qint64(Cents(FRandom)) * 100 +
                                 (Fine(FRandom) < 10 ? Fine(FRandom) : 0));
    }
    bool Chance(int Percent) {
        return std::uniform_int_distribution<int>(0, 99)(FRandom) < Percent;
    }
    // The vector must not be empty, or size() - 1 wraps round to a huge index. The reference
    // returned lives no longer than the vector.
    template <class T> const T &Pick(const std::vector<T> &From) {
        return From[std::uniform_int_distribution<size_t>(0, From.size() - 1)(FRandom)];
    }

    // Writes a visit with one to three lines, or a misc charge, and then its Trans row under the
    // same ID. No owed shares are written here: the charge goes into FTouched, and WorkTheRun
    // passes it to UpdateTransactions.
    void NewCharge(int Patient) {
        TCharge Charge;
        Charge.Patient = Patient;
        Charge.Visit = Chance(70);
        Charge.Posted = !Chance(5);
        const int ID = NextID();
        const TDateTime When = FStart + std::uniform_int_distribution<int>(0, 400)(FRandom);
        if (Charge.Visit) {
            Exec(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate, "
                                "VisitRespType) VALUES (?, ?, ?, ?)"),
                 {ID, Patient, Day(When), Chance(10) ? QStringLiteral("E") : QStringLiteral("I")});
            const int LineCount = std::uniform_int_distribution<int>(1, 3)(FRandom);
            for (int L = 0; L < LineCount; ++L) {
                const int Line = NextID();
                const Currency Amount = RandomAmount(40000);
                Exec(QStringLiteral("INSERT INTO Treatmnt (TreatmentID, VisitID, Price, Claim) "
                                    "VALUES (?, ?, ?, ?)"),
                     {Line, ID, Raw(Amount),
                      Chance(70) ? QStringLiteral("T") : QStringLiteral("F")});
                // The treatment, its SubTrans row and its DetailID share one number, the one by
                // which postings later link to the line.
                Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                                    "TransactionType, DetailID, SubTransactionAmount, "
                                    "SubTransactionDate) VALUES (?, ?, 'V', ?, ?, ?)"),
                     {Line, ID, Line, Raw(Amount), Day(When)});
                Charge.Lines.push_back(Line);
                // The charge amount is built from its lines, so the Trans row and the SubTrans
                // rows agree to the last ten-thousandth.
                Charge.Amount += Amount;
            }
        } else {
            Charge.Amount = RandomAmount(20000);
        }
        Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                            "TransactionDate, TransactionAmount, PostStatus, DetailID, DoctorID, "
                            "LocationID) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 1)"),
             {ID, Charge.Visit ? QStringLiteral("V") : QStringLiteral("B"), Patient, Day(When),
              Raw(Charge.Amount), Charge.Posted ? QStringLiteral("P") : QStringLiteral("N"), ID});
        FCharges.emplace(ID, Charge);
        FTouched.insert(ID);
    }

    // A payment, adjustment or write-off on a charge, spread over its lines.
    void NewPosting(int ChargeID, const QString &Type) {
        // Each line is hit with a chance of 60 percent, so a posting on a visit may touch no line
        // at all; it is still written, with a total of 0. Amounts are negative: lines of -25 and
        // -10 give a Total of -35.
        TCharge &Charge = FCharges.at(ChargeID);
        const int ID = NextID();
        const TDateTime When = FStart + std::uniform_int_distribution<int>(0, 420)(FRandom);
        Currency Total;
        if (Charge.Visit) {
            for (int Line : Charge.Lines) {
                if (!Chance(60))
                    continue;
                // Now and then more than is owed: a credit.
                const Currency Amount = -RandomAmount(Chance(5) ? 60000 : 8000);
                Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                                    "TransactionType, LinkedSubTransactionID, "
                                    "SubTransactionAmount, SubTransactionDate) VALUES (?, ?, ?, "
                                    "?, ?, ?)"),
                     {NextID(), ID, Type, Line, Raw(Amount), Day(When)});
                Total += Amount;
            }
        } else {
            Total = -RandomAmount(8000);
        }
        // The detail row depends on the type. Payments stores the amount as positive, 35 for a
        // Total of -35, while Trans and SubTrans keep the sign.
        if (Type == QLatin1String("P"))
            Exec(QStringLiteral("INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                                "PaymentAmount) VALUES (?, ?, ?, ?)"),
                 {ID, Day(When), Chance(50) ? QStringLiteral("I") : QStringLiteral("S"),
                  Raw(-Total)});
        else if (Type == QLatin1String("A"))
            Exec(QStringLiteral("INSERT INTO Adjstmnt (AdjustmentID) VALUES (?)"), {ID});
        else
            Exec(QStringLiteral("INSERT INTO WriteOff (WriteOffID, WriteOffType) VALUES (?, 'S')"),
                 {ID});
        Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                            "TransactionDate, TransactionAmount, LinkedTransactionID, DetailID, "
                            "PostStatus) VALUES (?, ?, ?, ?, ?, ?, ?, 'P')"),
             {ID, Type, Charge.Patient, Day(When), Raw(Total), ChargeID, ID});
        Charge.Postings[ID] = Total;
        FPostingType[ID] = Type;
        // The charge is marked, not the posting, because it is the charge whose owed shares
        // change.
        FTouched.insert(ChargeID);
    }

    // Linked to no charge, so nothing goes into FTouched; the amount reaches the balance through
    // the patient update alone.
    void NewUnappliedPayment(int Patient) {
        const int ID = NextID();
        const Currency Amount = -RandomAmount(5000);
        AddPayment(ID, Patient, FStart + 10, Amount, 0);
        FUnapplied[Patient] += Amount;
    }

    // The billing windows move a line's responsibility by editing its owed amounts.
    void MoveResponsibility(int ChargeID) {
        const TCharge &Charge = FCharges.at(ChargeID);
        if (!Charge.Visit)
            return;
        // The whole debt of one line moves to the patient. SQL evaluates the right-hand sides with
        // the old values, so the shares are added before they become 0. The sum owed stays the
        // same, which is why Expected() needs no change. Where the line has no SubTPaid row yet,
        // nothing happens.
        const int Line = Pick(Charge.Lines);
        Exec(QStringLiteral("UPDATE SubTPaid SET PatientOwes = PatientOwes + InsuranceOwes + "
                            "EmployerOwes, InsuranceOwes = 0, EmployerOwes = 0, InsuranceOrderID "
                            "= 0 WHERE SubTransactionID = ?"),
             {Line});
        FTouched.insert(ChargeID);
    }

    // Returns the IDs in ascending order, unposted charges included. Empty until the first charge
    // is made, which callers of Pick have to check.
    std::vector<int> LiveCharges() const {
        std::vector<int> IDs;
        for (const auto &[ID, Charge] : FCharges)
            if (!Charge.Deleted)
                IDs.push_back(ID);
        return IDs;
    }

    // What the patient owes by the postings alone.
    std::map<int, Currency> Expected() const {
        // Starting from the unapplied payments gives every patient an entry, even one without
        // charges. Postings are negative, so adding is enough: a charge of 100, a payment of -30,
        // a write-off of -5 and an unapplied -10 leave 55.
        std::map<int, Currency> Owed;
        for (int Patient : FPatients)
            Owed[Patient] = FUnapplied.count(Patient) ? FUnapplied.at(Patient) : Currency();
        for (const auto &[ID, Charge] : FCharges) {
            // Skipping a deleted charge drops its postings too. Its payments must already have
            // been moved to FUnapplied, or they would be lost here.
            if (Charge.Deleted || !Charge.Posted)
                continue;
            Owed[Charge.Patient] += Charge.Amount;
            for (const auto &[Posting, Amount] : Charge.Postings)
                Owed[Charge.Patient] += Amount;
        }
        return Owed;
    }

    // The order matters: the transaction update refreshes the owed shares of the touched charges,
    // and the patient balances are then summed from them. Deleted charges are left out because
    // their rows are gone.
    void WorkTheRun(TAccounting &Accounting) {
        std::vector<TUpdateTransaction> Transactions;
        for (int ID : FTouched)
            if (!FCharges.at(ID).Deleted)
                Transactions.push_back({ID});
        Accounting.UpdateTransactions(Transactions);
        // Cleared so that the next round hands over just the charges changed since; the patients
        // are all worked again each time.
        FTouched.clear();
        std::vector<TUpdatePatientBalance> Patients;
        for (int Patient : FPatients)
            Patients.push_back({Patient});
        Accounting.UpdatePatientBalances(Patients);
    }

    void CheckBalances() {
        const std::map<int, Currency> Owed = Expected();
        std::map<int, Currency> FamilyOwed;
        // Sums the same expected figures into families on the way, so patient and family rows are
        // held against one source. The ASSERT ends this helper, and the test loop stops through
        // HasFailure().
        for (const auto &[Patient, Amount] : Owed) {
            const TStoredBalance Row = Stored(Patient, QStringLiteral("P"));
            ASSERT_TRUE(Row.Found) << Patient;
            EXPECT_EQ(Row.Balance, Amount) << "patient " << Patient;
            FamilyOwed[FResponsible.at(Patient)] += Amount;
        }
        for (const auto &[Responsible, Amount] : FamilyOwed)
            EXPECT_EQ(Stored(Responsible, QStringLiteral("F")).Balance, Amount)
                << "family " << Responsible;
        // And the shares: the insurance share is what the balance holds beyond BALANCEINS.
        QSqlQuery Shares = Exec(QStringLiteral(
            "SELECT b.PatientID, b.Balance - b.BalanceIns, IFNULL((SELECT SUM(tp.InsuranceOwes) "
            "FROM Trans t JOIN TranPaid tp ON tp.TransactionID = t.TransactionID WHERE "
            "t.PatientID = b.PatientID AND t.PostStatus = 'P'), 0) FROM Balance b WHERE "
            "b.BalanceType = 'P'"));
        // Compares the raw integers: a balance of 1432501 less a BALANCEINS of 432501 leaves
        // 1000000, an insurance share of 100. This catches a wrong split even where the total is
        // right.
        while (Shares.next())
            EXPECT_EQ(Shares.value(1).toLongLong(), Shares.value(2).toLongLong())
                << "insurance share of " << Shares.value(0).toInt();
    }

    // A fixed seed, so a failing sequence can be run again.
    std::mt19937 FRandom{20240331};
    const TDateTime FStart = D(2023, 1, 1);
    // Starts well above the patient IDs 1 to 12, which also serve as keys of the insurance rows.
    int FLastID = 1000;
    std::vector<int> FPatients;
    // Holds the head's own ID even where the database has 0, because the family row is stored
    // under that ID.
    std::map<int, int> FResponsible;
    std::map<int, TCharge> FCharges;
    std::map<int, QString> FPostingType;
    std::map<int, Currency> FUnapplied;
    // A set, so a charge with many postings in one round is worked once.
    std::set<int> FTouched;
};

TEST_F(AccountingBalancesProperty, OwedIsChargesLessPaymentsAdjustmentsAndWriteOffsExactly) {
    constexpr int Postings = 10000;
    constexpr int Rounds = 2;
    Begin();
    // Four families of three; the first member is responsible, as the demo practice has it
    // (his own ID), or himself with 0. Odd families are insured from the start.
    for (int Family = 0; Family < 4; ++Family) {
        // The heads are patients 1, 4, 7 and 10; patient 7 is the one stored with 0.
        const int Head = Family * 3 + 1;
        for (int Member = Head; Member < Head + 3; ++Member) {
            const int Responsible = Member == Head && Family == 2 ? 0 : Head;
            AddPatient(Member, Responsible);
            FPatients.push_back(Member);
            FResponsible[Member] = Head;
            if (Family % 2 == 1) {
                // The member's ID is the key in all three insurance tables. The start date lies
                // before FStart, so the coverage began before the first possible charge.
                Exec(QStringLiteral("INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, "
                                    "StartDate) VALUES (?, ?, ?)"),
                     {Member, Member, Day(D(2020, 1, 1))});
                Exec(QStringLiteral("INSERT INTO PatIns (PatientInsuranceID, PatientID, "
                                    "InsuranceID) VALUES (?, ?, 1)"),
                     {Member, Member});
                Exec(QStringLiteral("INSERT INTO PatInsLi (PatientInsuranceLinkID, "
                                    "PatientInsuranceHistoryID, PatientInsuranceID, OrderID) "
                                    "VALUES (?, ?, ?, 1)"),
                     {Member, Member, Member});
            }
        }
    }
    Commit();

    TAccounting Accounting;
    Accounting.UseProgressWindow = false;
    int Made = 0;
    for (int Round = 0; Round < Rounds; ++Round) {
        // Above every key the accounting code took from the server's counters.
        QSqlQuery Highest = Exec(
            QStringLiteral("SELECT MAX(IFNULL((SELECT MAX(LastValue) FROM AutonumberCounters), 0), "
                           "IFNULL((SELECT MAX(TransactionID) FROM Trans), 0), IFNULL((SELECT "
                           "MAX(SubTransactionID) FROM SubTrans), 0))"));
        ASSERT_TRUE(Highest.next());
        // The accounting code takes keys of its own during WorkTheRun. Without this step the next
        // round could insert rows under keys already in use.
        FLastID = std::max(FLastID, Highest.value(0).toInt());
        Highest.finish();
        Begin();
        // Made runs on across the rounds, so the limits are totals: 5000, then 10000.
        const int Until = Postings * (Round + 1) / Rounds;
        for (; Made < Until; ++Made) {
            const int Kind = std::uniform_int_distribution<int>(0, 99)(FRandom);
            const std::vector<int> Live = LiveCharges();
            // Out of 100 steps about 4 make a charge, 56 a payment, 15 an adjustment, 13 a
            // write-off, 6 an unapplied payment and 6 a move. The test for no live charges comes
            // first, so the very first step makes a charge and Pick(Live) never meets an empty
            // list.
            if (Live.empty() || Kind < 4) {
                NewCharge(Pick(FPatients));
            } else if (Kind < 60) {
                NewPosting(Pick(Live), QStringLiteral("P"));
            } else if (Kind < 75) {
                NewPosting(Pick(Live), QStringLiteral("A"));
            } else if (Kind < 88) {
                NewPosting(Pick(Live), QStringLiteral("W"));
            } else if (Kind < 94) {
                NewUnappliedPayment(Pick(FPatients));
            } else {
                MoveResponsibility(Pick(Live));
            }
        }
        Commit();
        // Done before the last WorkTheRun, so that one run has to absorb the removals together
        // with the new postings.
        if (Round == Rounds - 1) {
            // Undo some work through the accounting code: payments reversed (deleted), and a
            // few charges deleted, whose payments stay, unapplied.
            int Reversed = 0;
            for (auto &[ID, Charge] : FCharges) {
                if (Charge.Deleted || Charge.Postings.empty() || Reversed >= 20)
                    continue;
                // The lowest ID, so the charge's oldest posting. A charge whose oldest posting is
                // not a payment is passed over, so at most one payment per charge is reversed, and
                // 20 in all.
                const auto Posting = Charge.Postings.begin();
                if (FPostingType[Posting->first] != QLatin1String("P"))
                    continue;
                // The key is read before the erase below, which invalidates the iterator.
                TAccounting::RemoveTransactionSQL(Posting->first);
                Charge.Postings.erase(Posting);
                FTouched.insert(ID);
                ++Reversed;
            }
            const std::vector<int> Live = LiveCharges();
            for (int k = 0; k < 3; ++k) {
                // Picks positions 0, 7 and 14, wrapped to the size of the list. With few live
                // charges a position can repeat, hence the test for Deleted.
                const int ID = Live[size_t(k * 7 % Live.size())];
                TCharge &Charge = FCharges.at(ID);
                if (Charge.Deleted)
                    continue;
                TAccounting::RemoveTransactionSQL(ID);
                Charge.Deleted = true;
                // Payments outlive their charge as the patient's credit, while adjustments and
                // write-offs go with it. A charge of 100 with a payment of -30 and a write-off of
                // -5 counted as 65 before and counts as -30 afterwards.
                for (const auto &[Posting, Amount] : Charge.Postings)
                    if (FPostingType[Posting] == QLatin1String("P"))
                        FUnapplied[Charge.Patient] += Amount;
            }
        }
        WorkTheRun(Accounting);
        CheckBalances();
        // A second round on top of wrong balances would add only follow-up errors.
        if (HasFailure())
            return;
    }
}

} // namespace
