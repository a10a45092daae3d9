// The transaction update and claim reconciliation, the transaction look-ups and the provider
// look-up against a running KVLocalServer with the demo practice.

#include "ClientQueries.h"
#include "LocalServerSuite.h"
#include "PatientDemoServer.h"
#include "ServerKeyGlobals.h"

#include "KVSvrCore_Intf.h"
#include "uAccounting.h"
#include "uDoctorsData.h"
#include "uLegacyData.h"
#include "uTransactionData.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTServiceList.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <map>
#include <optional>

// GoogleTest finds PrintTo through the type of the argument, so a failed comparison shows the
// amount as text. Calls come only from its templates, hence maybe_unused.
[[maybe_unused]] static void PrintTo(const Currency &c, std::ostream *os) {
    *os << c.ToString().toStdString();
}

namespace {

TDateTime D(int Year, int Month, int Day) {
    return EncodeDate(Year, Month, Day);
}

// Amounts are given as text so that four decimals such as -12.3456 arrive without a detour through
// a binary floating-point value.
Currency M(const char *Text) {
    return Currency::FromString(QString::fromLatin1(Text));
}

class TAccountingBase : public ::testing::Test {
protected:
    // The default locale is fixed so that number and date text that depends on it reads the same
    // on every machine.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

// Who owes how much, either on one visit line or on a whole charge. Order and Aging are stored per
// line only, so for a charge both the reader and the expected value leave them at zero. The
// defaulted comparison covers all five fields and would fail otherwise.
struct TOwed {
    Currency P, I, E;
    int Order = 0;
    TDateTime Aging;
    bool operator==(const TOwed &) const = default;
};

void PrintTo(const TOwed &O, std::ostream *os) {
    *os << O.P.ToString().toStdString() << '/' << O.I.ToString().toStdString() << '/'
        << O.E.ToString().toStdString() << " order " << O.Order << " aging "
        << DateTimeToQDate(O.Aging).toString(Qt::ISODate).toStdString();
}

// A claim transaction as stored: its amount, order, status and lines (visit line -> amount).
struct TClaim {
    Currency Amount;
    int Order = 0;
    QString Status;
    // Keyed by the visit line, so the comparison does not depend on the order in which the server
    // returns the rows. A second row for the same visit line would overwrite the first.
    std::map<int, Currency> Lines;
    bool operator==(const TClaim &) const = default;
};

void PrintTo(const TClaim &C, std::ostream *os) {
    *os << C.Amount.ToString().toStdString() << " order " << C.Order << ' '
        << C.Status.toStdString() << " lines";
    for (const auto &[Line, Amount] : C.Lines)
        *os << ' ' << Line << ':' << Amount.ToString().toStdString();
}

// The IDs a test needs to refer to a charge later. Lines holds the SubTransactionID values in the
// order in which the lines were passed to AddVisit. A misc charge is written by hand with VisitID
// 0 and no lines.
struct TCharge {
    int TransactionID = 0;
    int VisitID = 0;
    std::vector<int> Lines;
};

// The fixture for the tests against the server. A test writes its rows directly with SQL through
// AddVisit, AddApplied and AddTrans, runs TAccounting on the charge, and reads the stored result
// back with LineOwed, ChargeOwed and Claims. Nothing is taken from the memory of the object under
// test, so the checks see what really reached the database.
class AccountingEndToEnd : public TLocalServerSuite<TAccountingBase> {
protected:
    static void SetUpTestSuite() {
        // The base starts first because the next call dereferences Server. The demo practice is
        // applied once for the suite, not per test, so a test that changes demo rows has to put
        // them back.
        TLocalServerSuite::SetUpTestSuite();
        ApplyPatientDemoPractice(*Server);
    }

    void SetUp() override {
        TLocalServerSuite::SetUp();
        // The service list and the globals get the same message and channel of the Admin login, so
        // both work through one session. The globals are handed over by address, which is why they
        // are a member of the fixture and not a local variable.
        ZOLTServiceList()->SetCurrent(Admin->Message, Admin->Channel);
        FGlobals.Message = Admin->Message;
        FGlobals.Channel = Admin->Channel;
        SetZOLTGlobals(&FGlobals);
    }
    void TearDown() override {
        // The pointer to the fixture's globals is withdrawn before the fixture is destroyed. The
        // rollback then drops a transaction that a failed test left open, and it has to run while
        // the service list still has its connection.
        SetZOLTGlobals(nullptr);
        LegacyDataSvcClient().Rollback();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    // Takes the next number for the table's key, so that a test's rows get their own IDs beside
    // those of the demo practice.
    int NewID(const char *Field, const char *Table) {
        return FGlobals.NextAutonumberID(QString::fromLatin1(Field), QString::fromLatin1(Table));
    }
    static Variant V(Currency Value) { return Variant(Value); }
    static Variant V(TDateTime Value) { return Variant(Value); }

    // A posted visit of the patient with its lines (price, billed to insurance).
    TCharge AddVisit(int PatientID, TDateTime Date, std::vector<std::pair<Currency, bool>> Lines,
                     const char *RespType = "I") {
        TCharge Charge;
        // Both IDs are drawn before any row is written, because the treatment rows refer to the
        // visit and the line rows refer to a transaction whose own row is written last.
        Charge.VisitID = NewID("VisitID", "Visits");
        Charge.TransactionID = NewID("TransactionID", "Trans");
        ExecClientSQL(
            "INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType) VALUES "
            "(:VisitID, :PatientID, :Date, :RespType)",
            {{"VisitID", Charge.VisitID},
             {"PatientID", PatientID},
             {"Date", V(Date)},
             {"RespType", QString::fromLatin1(RespType)}});
        Currency Total;
        for (const auto &[Price, Claim] : Lines) {
            // A visit line takes two rows: the treatment holds price and claim flag, and the
            // SubTrans row points to it through DetailID. LinkedSubTransactionID is 0 because this
            // line is itself the charged amount and is not applied to another one.
            const int Treatment = NewID("TreatmentID", "Treatmnt");
            const int Line = NewID("SubTransactionID", "SubTrans");
            ExecClientSQL(
                "INSERT INTO Treatmnt (TreatmentID, VisitID, Quantity, Price, Claim) VALUES "
                "(:TreatmentID, :VisitID, 1, :Price, :Claim)",
                {{"TreatmentID", Treatment},
                 {"VisitID", Charge.VisitID},
                 {"Price", V(Price)},
                 {"Claim", Claim ? "T" : "F"}});
            ExecClientSQL(
                "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, "
                "DetailID, LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) "
                "VALUES (:ID, :TransactionID, 'V', :DetailID, 0, :Amount, :Date)",
                {{"ID", Line},
                 {"TransactionID", Charge.TransactionID},
                 {"DetailID", Treatment},
                 {"Amount", V(Price)},
                 {"Date", V(Date)}});
            // The SubTrans ID is kept and not the treatment ID, as payments, owed amounts and
            // claim lines all refer to the line by it.
            Charge.Lines.push_back(Line);
            Total += Price;
        }
        // The header comes after the loop because its amount is the sum of the lines, 100 and 50
        // giving 150. A linked ID of 0 marks it as a charge of its own.
        AddTrans(Charge.TransactionID, "V", PatientID, Date, 0, Charge.VisitID, Total);
        return Charge;
    }

    // Writes one transaction header. DetailID points to a different table for each type, for
    // example the visit for V and the payment for P. Provider, place, status and user are the same
    // for every row, so a test that cares about them has to change them afterwards.
    void AddTrans(int ID, const char *Type, int PatientID, TDateTime Date, int Linked, int DetailID,
                  Currency Amount) {
        ExecClientSQL(
            "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
            "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, "
            "PostStatus, UserID) VALUES (:ID, :Type, :PatientID, :Date, :Linked, :DetailID, "
            ":Amount, 1, 1, 'P', 1)",
            {{"ID", ID},
             {"Type", QString::fromLatin1(Type)},
             {"PatientID", PatientID},
             {"Date", V(Date)},
             {"Linked", Linked},
             {"DetailID", DetailID},
             {"Amount", V(Amount)}});
    }

    // A payment ("P" with its payment type), adjustment ("A") or write-off ("W") on lines of
    // the charge: (visit line, amount) pairs, amounts negative as they reduce what is owed.
    int AddApplied(const TCharge &Charge, int PatientID, const char *Type, TDateTime Date,
                   std::vector<std::pair<int, Currency>> Lines, const char *PaymentType = "H") {
        // The ID is drawn early because the write-off branch already needs it for its payment
        // detail, before the header exists.
        const int ID = NewID("TransactionID", "Trans");
        int Detail = 0;
        Currency Total;
        // The sum stays negative like its parts. With no lines it is 0, and a caller that wants an
        // amount then sets it on the header itself.
        for (const auto &Line : Lines)
            Total += Line.second;
        if (Type[0] == 'P') {
            Detail = NewID("PaymentID", "Payments");
            // The payment row holds the money received as a positive amount, so the sign is
            // turned: lines of -60 give a payment of 60, while the transaction keeps -60.
            ExecClientSQL(
                "INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentAmount) "
                "VALUES (:ID, :Date, :Type, :Amount)",
                {{"ID", Detail},
                 {"Date", V(Date)},
                 {"Type", QString::fromLatin1(PaymentType)},
                 {"Amount", V(-Total)}});
        } else if (Type[0] == 'A') {
            Detail = NewID("AdjustmentID", "Adjstmnt");
            ExecClientSQL("INSERT INTO Adjstmnt (AdjustmentID, AdjustmentDescription) VALUES (:ID, "
                          "'Contractual')",
                          {{"ID", Detail}});
        } else {
            Detail = NewID("WriteOffID", "WriteOff");
            ExecClientSQL("INSERT INTO WriteOff (WriteOffID, WriteOffType) VALUES (:ID, 'D')",
                          {{"ID", Detail}});
            // The write-off has a second dependent row, linked by the transaction ID and not by
            // the WriteOffID. Its amount keeps the negative sign.
            ExecClientSQL("INSERT INTO PayDTail (PaymentDetailID, LinkedWriteOffID, Amount) VALUES "
                          "(:ID, :WriteOff, :Amount)",
                          {{"ID", NewID("PaymentDetailID", "PayDTail")},
                           {"WriteOff", ID},
                           {"Amount", V(Total)}});
        }
        // Each applied amount is a line of its own that names the visit line it reduces. That link
        // is what lets the update work out the rest per line and not just per charge.
        for (const auto &[Line, Amount] : Lines)
            ExecClientSQL(
                "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, "
                "DetailID, LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) "
                "VALUES (:ID, :TransactionID, :Type, 0, :Linked, :Amount, :Date)",
                {{"ID", NewID("SubTransactionID", "SubTrans")},
                 {"TransactionID", ID},
                 {"Type", QString::fromLatin1(Type)},
                 {"Linked", Line},
                 {"Amount", V(Amount)},
                 {"Date", V(Date)}});
        // The link to the charge is what makes this transaction count for it. Detail is the row
        // written in the branch above.
        AddTrans(ID, Type, PatientID, Date, Charge.TransactionID, Detail, Total);
        return ID;
    }

    // Reads the stored split of one visit line. No row gives an empty result, which a test can
    // tell apart from a row with three zero amounts: the first means that nothing was stored, the
    // second that the line is settled.
    static std::optional<TOwed> LineOwed(int SubTransactionID) {
        TZOLTAbstractQuery Q;
        Q.SQL()->SetText("SELECT * FROM SubTPaid WHERE SubTransactionID = :ID");
        Q.ParamByName("ID")->SetAsInteger(SubTransactionID);
        Q.Open();
        if (Q.Eof())
            return {};
        TOwed O;
        O.P = Q.FieldByName("PatientOwes")->AsCurrency();
        O.I = Q.FieldByName("InsuranceOwes")->AsCurrency();
        O.E = Q.FieldByName("EmployerOwes")->AsCurrency();
        O.Order = Q.FieldByName("InsuranceOrderID")->AsInteger();
        // A null date is read as 0, the same value that an untouched TOwed has.
        O.Aging = Q.FieldByName("AgingDate")->IsNull() ? TDateTime(0)
                                                       : Q.FieldByName("AgingDate")->AsDateTime();
        return O;
    }
    // The same for the charge as a whole, from TranPaid. An empty result again means that no
    // balance row exists.
    static std::optional<TOwed> ChargeOwed(int TransactionID) {
        TZOLTAbstractQuery Q;
        Q.SQL()->SetText("SELECT * FROM TranPaid WHERE TransactionID = :ID");
        Q.ParamByName("ID")->SetAsInteger(TransactionID);
        Q.Open();
        if (Q.Eof())
            return {};
        return TOwed{Q.FieldByName("PatientOwes")->AsCurrency(),
                     Q.FieldByName("InsuranceOwes")->AsCurrency(),
                     Q.FieldByName("EmployerOwes")->AsCurrency(), 0, TDateTime(0)};
    }
    static TOwed Owed(const char *P, const char *I, const char *E) {
        return TOwed{M(P), M(I), M(E), 0, TDateTime(0)};
    }
    // The claim transactions of the charge of that type ("I" or "E"), by transaction ID.
    static std::vector<TClaim> Claims(int ChargeID, const char *Type = "I") {
        // The left join keeps employer claims, which have no PatClaim row. The type test belongs
        // to the join condition: there it stops the DetailID of another type from matching a claim
        // row with the same number, while in the WHERE part it would drop the employer claims.
        TZOLTAbstractQuery Q;
        Q.SQL()->SetText("SELECT Trans.TransactionID, Trans.TransactionAmount, "
                         "PatClaim.InsuranceOrderID, PatClaim.ClaimStatus FROM Trans LEFT JOIN "
                         "PatClaim ON PatClaim.PatientClaimID = Trans.DetailID AND "
                         "Trans.TransactionType = 'I' WHERE LinkedTransactionID = :ID AND "
                         "TransactionType = :Type ORDER BY Trans.TransactionID");
        Q.ParamByName("ID")->SetAsInteger(ChargeID);
        Q.ParamByName("Type")->SetAsString(QString::fromLatin1(Type));
        Q.Open();
        // The headers are collected completely before the lines are queried, so the outer query
        // has been walked to its end when the inner ones open. The vector keeps the order by
        // transaction ID.
        std::vector<std::pair<int, TClaim>> Found;
        for (; !Q.Eof(); Q.Next()) {
            TClaim C;
            C.Amount = Q.Fields()[1]->AsCurrency();
            // Order is null for an employer claim, as the join found nothing, and becomes 0.
            C.Order = Q.Fields()[2]->IsNull() ? 0 : Q.Fields()[2]->AsInteger();
            C.Status = Q.Fields()[3]->AsString();
            Found.emplace_back(Q.Fields()[0]->AsInteger(), C);
        }
        std::vector<TClaim> Result;
        for (auto &[ID, C] : Found) {
            TZOLTAbstractQuery L;
            L.SQL()->SetText("SELECT LinkedSubTransactionID, SubTransactionAmount, "
                             "TransactionType FROM SubTrans WHERE TransactionID = :ID");
            L.ParamByName("ID")->SetAsInteger(ID);
            L.Open();
            for (; !L.Eof(); L.Next()) {
                // The lines have to carry the same type as their header. This is checked here so
                // that every test that reads claims covers it.
                EXPECT_EQ(L.Fields()[2]->AsString(), QString::fromLatin1(Type));
                C.Lines[L.Fields()[0]->AsInteger()] = L.Fields()[1]->AsCurrency();
            }
            Result.push_back(C);
        }
        return Result;
    }
    // Returns the first field of the first row as a number. The tests also use it to read a single
    // ID, in which case the query must find a row.
    static int Count(const QString &Sql, int ID) {
        TZOLTAbstractQuery Q;
        Q.SQL()->SetText(Sql);
        // The parameter is bound only if the text names it, so checks over a whole table can pass
        // 0 for an ID they don't use.
        if (Sql.contains(QLatin1String(":ID")))
            Q.ParamByName("ID")->SetAsInteger(ID);
        Q.Open();
        return Q.Fields()[0]->AsInteger();
    }

    TServerKeyGlobals<> FGlobals;
};

// Builds the expected value for a visit line, with order and aging date. Owed does the same for a
// charge and leaves those two at zero.
TOwed Line(const char *P, const char *I, const char *E, int Order, TDateTime Aging) {
    return TOwed{M(P), M(I), M(E), Order, Aging};
}

// One charge through its life: each step changes what is stored the way a billing window does,
// runs the update and checks every owed figure and the claim transactions. Sofia (3) is insured
// from 2019 in billing orders 1 and 2.
TEST_F(AccountingEndToEnd, TheWorkedCasesOfOneCharge) {
    const TDateTime Day = D(2024, 5, 1);
    // The first line is billed to insurance and the second is not, so one charge shows both ways:
    // 100 goes to the insurer and 50 to the patient.
    const TCharge C = AddVisit(3, Day, {{M("100"), true}, {M("50"), false}});
    const int L1 = C.Lines[0], L2 = C.Lines[1];
    int Payment = 0;
    // Marks the claims of the charge as sent. After the update the status then tells what
    // happened: S means that the claim was left alone, R that it was written anew.
    const auto Sent = [&] {
        ExecClientSQL(
            "UPDATE PatClaim SET ClaimStatus = 'S' WHERE PatientClaimID IN (SELECT DetailID "
            "FROM Trans WHERE LinkedTransactionID = :ID AND TransactionType = 'I')",
            {{"ID", C.TransactionID}});
    };

    // A step holds the change and everything expected after it. The steps build on each other's
    // rows, so they can't be reordered or run singly.
    struct TStep {
        const char *Name;
        std::function<void()> Change;
        TOwed Line1, Line2, Charge;
        std::vector<TClaim> Claims;
    };
    // The lambdas capture by reference because the second step stores the payment ID that the
    // reversal step removes. That reversal gives back 60 on top of 40, so line one is 100 again.
    // It stays with the patient, and with no insurance payment left its aging date returns to the
    // visit day.
    const TStep Steps[] = {
        {"charge",
         [] {},
         Line("0", "100", "0", 1, Day),
         Line("50", "0", "0", 0, Day),
         Owed("50", "100", "0"),
         {{M("-100"), 1, "R", {{L1, M("-100")}}}}},
        {"partial insurance payment, the claim was sent",
         [&] {
             // The insurer paid 60 of 100, so the claim must be written anew for 40 and loses its
             // sent status. The aging date moves to the day of the payment.
             Sent();
             Payment = AddApplied(C, 3, "P", D(2024, 6, 1), {{L1, M("-60")}}, "I");
         },
         Line("0", "40", "0", 1, D(2024, 6, 1)),
         Line("50", "0", "0", 0, Day),
         Owed("50", "40", "0"),
         {{M("-40"), 1, "R", {{L1, M("-40")}}}}},
        {"adjustment of a patient line leaves the sent claim alone",
         [&] {
             // Only the patient's line changes, 50 less 12.3456 leaving 37.6544. The insurer still
             // owes 40, so the claim has to keep its status S.
             Sent();
             AddApplied(C, 3, "A", D(2024, 6, 2), {{L2, M("-12.3456")}});
         },
         Line("0", "40", "0", 1, D(2024, 6, 1)),
         Line("37.6544", "0", "0", 0, Day),
         Owed("37.6544", "40", "0"),
         {{M("-40"), 1, "S", {{L1, M("-40")}}}}},
        {"responsibility moved to the patient removes the claim",
         [&] {
             // The stored split itself is edited here, and the update has to respect it. It must
             // not derive the split again from the claim flag, which would move the 40 back to the
             // insurer.
             ExecClientSQL("UPDATE SubTPaid SET PatientOwes = InsuranceOwes, InsuranceOwes = 0, "
                           "InsuranceOrderID = 0 WHERE SubTransactionID = :ID",
                           {{"ID", L1}});
         },
         Line("40", "0", "0", 0, D(2024, 6, 1)),
         Line("37.6544", "0", "0", 0, Day),
         Owed("77.6544", "0", "0"),
         {}},
        {"payment reversed",
         [&] { ASSERT_TRUE(TAccounting::RemoveTransactionSQL(Payment)); },
         Line("100", "0", "0", 0, Day),
         Line("37.6544", "0", "0", 0, Day),
         Owed("137.6544", "0", "0"),
         {}},
        {"write-off and a patient payment",
         [&] {
             // The write-off clears the 100 of line one, and the payment takes line two from
             // 37.6544 to 27.6544. Neither is an insurance payment, so both aging dates stay on
             // the visit day.
             AddApplied(C, 3, "W", D(2024, 7, 1), {{L1, M("-100")}});
             AddApplied(C, 3, "P", D(2024, 7, 1), {{L2, M("-10")}}, "S");
         },
         Line("0", "0", "0", 0, Day),
         Line("27.6544", "0", "0", 0, Day),
         Owed("27.6544", "0", "0"),
         {}},
    };
    TAccounting Accounting;
    for (const TStep &Step : Steps) {
        SCOPED_TRACE(Step.Name);
        Step.Change();
        // One object serves all steps, so figures remembered from an earlier run would show up as
        // wrong amounts here.
        Accounting.UpdateSingleTransaction(C.TransactionID);
        EXPECT_EQ(LineOwed(L1), Step.Line1);
        EXPECT_EQ(LineOwed(L2), Step.Line2);
        EXPECT_EQ(ChargeOwed(C.TransactionID), Step.Charge);
        EXPECT_EQ(Claims(C.TransactionID), Step.Claims);
        // An insured visit must at no step get an employer claim.
        EXPECT_TRUE(Claims(C.TransactionID, "E").empty());
    }

    // Deleting the charge: its adjustment and write-off go with their rows, the patient's
    // payment stays, detached.
    const int PaymentLeft = Count("SELECT TransactionID FROM Trans WHERE LinkedTransactionID = "
                                  ":ID AND TransactionType = 'P'",
                                  C.TransactionID);
    // The remaining payment was looked up before this call because the removal clears the link it
    // is found by. Only one is left, as the insurance payment went in the reversal step.
    ASSERT_TRUE(TAccounting::RemoveTransactionSQL(C.TransactionID));
    // Testing the ID against both columns covers the charge itself and everything that is still
    // linked to it.
    EXPECT_EQ(Count("SELECT Count(*) FROM Trans WHERE :ID IN (TransactionID, LinkedTransactionID)",
                    C.TransactionID),
              0);
    EXPECT_EQ(Count("SELECT LinkedTransactionID FROM Trans WHERE TransactionID = :ID", PaymentLeft),
              0);
    // Without its lines the detached payment is no longer applied to any visit line.
    EXPECT_EQ(Count("SELECT Count(*) FROM SubTrans WHERE TransactionID = :ID", PaymentLeft), 0);
    EXPECT_EQ(Count("SELECT Count(*) FROM SubTrans WHERE SubTransactionID IN (SELECT "
                    "SubTransactionID FROM SubTPaid) AND TransactionID = :ID",
                    C.TransactionID),
              0);
    EXPECT_FALSE(LineOwed(L1));
    EXPECT_FALSE(ChargeOwed(C.TransactionID));
    EXPECT_EQ(Count("SELECT Count(*) FROM Visits WHERE VisitID = :ID", C.VisitID), 0);
    EXPECT_EQ(Count("SELECT Count(*) FROM Treatmnt WHERE VisitID = :ID", C.VisitID), 0);
    // This looks for adjustment rows without a transaction in the whole table, since the ID of the
    // deleted row was not kept. The demo rows have to meet the condition too.
    EXPECT_EQ(Count("SELECT Count(*) FROM Adjstmnt a WHERE NOT EXISTS (SELECT 1 FROM Trans t "
                    "WHERE t.TransactionType = 'A' AND t.DetailID = a.AdjustmentID)",
                    0),
              0);
    EXPECT_EQ(Count("SELECT Count(*) FROM PayDTail p WHERE LinkedWriteOffID <> 0 AND NOT "
                    "EXISTS (SELECT 1 FROM Trans t WHERE t.TransactionID = p.LinkedWriteOffID)",
                    0),
              0);
}

// Reads go to the server and don't see the run's own queued writes: a charge listed twice in
// one run (under the progress window) is worked once, and its new rows are written once.
TEST_F(AccountingEndToEnd, TwoEntriesOfOneChargeInOneRun) {
    // One line of 200 with an insurance payment of 50 leaves 150, and this charge is the one
    // listed twice.
    const TCharge C = AddVisit(4, D(2024, 3, 4), {{M("200"), true}});
    const TCharge Other = AddVisit(4, D(2024, 3, 5), {{M("80.0001"), true}});
    AddApplied(C, 4, "P", D(2024, 3, 20), {{C.Lines[0], M("-50")}}, "I");
    std::vector<int> Progress;
    TAccounting Accounting;
    Accounting.OnProgress = [&](int Index, int) { Progress.push_back(Index); };
    Accounting.UpdateTransactions({{C.TransactionID}, {Other.TransactionID}, {C.TransactionID}});
    // Progress counts list entries, not charges: the repeated entry is reported as index 2
    // although its charge is already done.
    EXPECT_EQ(Progress, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(LineOwed(C.Lines[0]), Line("0", "150", "0", 1, D(2024, 3, 20)));
    EXPECT_EQ(ChargeOwed(C.TransactionID), Owed("0", "150", "0"));
    EXPECT_EQ(Claims(C.TransactionID),
              (std::vector<TClaim>{{M("-150"), 1, "R", {{C.Lines[0], M("-150")}}}}));
    // The charge between the two entries must be worked as usual, with its fourth decimal kept.
    EXPECT_EQ(ChargeOwed(Other.TransactionID), Owed("0", "80.0001", "0"));
    EXPECT_EQ(Claims(Other.TransactionID).size(), 1u);
    // The run opened its own transaction and has to close it before it returns.
    EXPECT_FALSE(LegacyDataSvcClient().InTransaction());
}

// A failure anywhere in a run stores nothing of it, and reaches the caller also from under the
// progress window.
TEST_F(AccountingEndToEnd, AFailedRunStoresNothing) {
    const TCharge C = AddVisit(4, D(2024, 4, 1), {{M("60"), true}});
    TAccounting Accounting;
    // The valid charge comes first and the unknown ID second, so there is already work to throw
    // away when the error is raised.
    EXPECT_EQ(RaisedMessage([&] {
                  Accounting.UpdateTransactions({{C.TransactionID}, {999999}});
              }),
              "Can't find matching transaction");
    // No balance, no line and no claim may be left of the first entry, and no transaction may stay
    // open for the next caller.
    EXPECT_FALSE(ChargeOwed(C.TransactionID));
    EXPECT_FALSE(LineOwed(C.Lines[0]));
    EXPECT_TRUE(Claims(C.TransactionID).empty());
    EXPECT_FALSE(LegacyDataSvcClient().InTransaction());

    // The same when the failure comes after the last entry was worked.
    Accounting.OnProgress = [](int Index, int) {
        if (Index == 1)
            throw Exception(QStringLiteral("injected"));
    };
    EXPECT_EQ(RaisedMessage([&] {
                  Accounting.UpdateTransactions({{C.TransactionID}, {C.TransactionID}});
              }),
              "injected");
    EXPECT_FALSE(ChargeOwed(C.TransactionID));

    // A caller's own transaction takes the statements and decides.
    Accounting.OnProgress = nullptr;
    // With a transaction already open the update must neither commit nor roll back. It stays open
    // after the call, and the figures can be read only after the caller's commit.
    LegacyDataSvcClient().StartTransaction();
    Accounting.UpdateSingleTransaction(C.TransactionID);
    EXPECT_TRUE(LegacyDataSvcClient().InTransaction());
    EXPECT_FALSE(ChargeOwed(C.TransactionID));
    LegacyDataSvcClient().Commit();
    EXPECT_EQ(ChargeOwed(C.TransactionID), Owed("0", "60", "0"));
}

TEST_F(AccountingEndToEnd, TheErrorsOfOneEntry) {
    const int NoType = NewID("TransactionID", "Trans");
    // A header with an empty type, which is found but can't be worked. This gives a different
    // message from an ID that doesn't exist.
    AddTrans(NoType, "", 4, D(2024, 1, 1), 0, 0, M("5"));
    const TCharge NoVisit = AddVisit(4, D(2024, 1, 2), {{M("5"), true}});
    // Only the visit row is deleted. The transaction still names it in DetailID, and the error
    // message quotes that number.
    ExecClientSQL("DELETE FROM Visits WHERE VisitID = :ID", {{"ID", NoVisit.VisitID}});
    struct TCase {
        int TransactionID;
        QString Message;
    };
    const TCase Cases[] = {
        {999998, "Can't find matching transaction"},
        {NoType, "Invalid TransactionType!"},
        {NoVisit.TransactionID, "VisitID not found: " + QString::number(NoVisit.VisitID)},
    };
    TAccounting Accounting;
    for (const TCase &Case : Cases) {
        EXPECT_EQ(RaisedMessage([&] { Accounting.UpdateSingleTransaction(Case.TransactionID); }),
                  Case.Message);
        // Each failure has to end the transaction of its run, or the next case would start inside
        // it.
        EXPECT_FALSE(LegacyDataSvcClient().InTransaction());
    }
    // Nothing happens for an empty list or an ID of 0.
    Accounting.UpdateTransactions({});
    // An ID of 0 is passed over quietly, unlike 999998, which raises an error.
    Accounting.UpdateSingleTransaction(0);

    QString Type;
    int Detail = -1;
    EXPECT_FALSE(TAccounting::LookupTransactionType(999998, Type, Detail));
    // The type is stored in lower case on purpose: the look-up has to return it as V, because
    // IsCharge accepts upper case only.
    ExecClientSQL("UPDATE Trans SET TransactionType = 'v' WHERE TransactionID = :ID",
                  {{"ID", NoVisit.TransactionID}});
    // The visit row is already gone, so the look-up can only have taken type and detail from the
    // transaction.
    ASSERT_TRUE(TAccounting::LookupTransactionType(NoVisit.TransactionID, Type, Detail));
    EXPECT_EQ(Type, "V");
    EXPECT_EQ(Detail, NoVisit.VisitID);
}

// The balancing of a line's stored owed amounts against what is left on it (80.00 with -20.00
// applied: 60.00).
TEST_F(AccountingEndToEnd, StoredOwedAmountsAreBalancedAgainstTheLine) {
    struct TCase {
        const char *P, *I, *E;
        TOwed Expected;
    };
    // The target is 60 each time. With 10 and 40 the missing 10 goes to the insurer. With 30 and
    // 40 there is 10 too much, and the insurer takes all 60 while the patient drops to 0. With 10
    // and 50 the sum fits and stays. With 20 and nothing from the insurer, the patient takes the
    // whole 60.
    const TCase Cases[] = {
        {"10", "40", "0", Line("10", "50", "0", 1, D(2024, 2, 1))},
        {"30", "40", "0", Line("0", "60", "0", 1, D(2024, 2, 1))},
        {"10", "50", "0", Line("10", "50", "0", 1, D(2024, 2, 1))},
        {"20", "0", "0", Line("60", "0", "0", 1, D(2024, 2, 1))},
    };
    TAccounting Accounting;
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(std::string(Case.P) + "/" + Case.I);
        const TCharge C = AddVisit(3, D(2024, 2, 1), {{M("80"), true}});
        AddApplied(C, 3, "A", D(2024, 2, 1), {{C.Lines[0], M("-20")}});
        // The split is stored before the first update, so the update finds a row to balance and
        // does not work out a new one from the claim flag. The amounts deliberately need not add
        // up.
        ExecClientSQL(
            "INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, "
            "EmployerOwes, InsuranceOrderID, AgingDate) VALUES (:ID, :P, :I, :E, 1, :Date)",
            {{"ID", C.Lines[0]},
             {"P", V(M(Case.P))},
             {"I", V(M(Case.I))},
             {"E", V(M(Case.E))},
             {"Date", V(D(2024, 2, 1))}});
        Accounting.UpdateSingleTransaction(C.TransactionID);
        EXPECT_EQ(LineOwed(C.Lines[0]), Case.Expected);
    }
}

TEST_F(AccountingEndToEnd, UninsuredAndEmployerCharges) {
    TAccounting Accounting;
    // The walk-in (13) has no coverage: a billed line is his own.
    const TCharge Own = AddVisit(13, D(2024, 2, 1), {{M("70"), true}});
    Accounting.UpdateSingleTransaction(Own.TransactionID);
    // Without coverage the claim flag has no effect: the line goes to the patient with order 0 and
    // no claim is made.
    EXPECT_EQ(LineOwed(Own.Lines[0]), Line("70", "0", "0", 0, D(2024, 2, 1)));
    EXPECT_EQ(ChargeOwed(Own.TransactionID), Owed("70", "0", "0"));
    EXPECT_TRUE(Claims(Own.TransactionID).empty());
    // Sofia's coverage starts on 05/01/2019: a visit before is hers.
    const TCharge Before = AddVisit(3, D(2019, 4, 30), {{M("70"), true}});
    // The visit is one day before the coverage starts, which tests the boundary itself.
    Accounting.UpdateSingleTransaction(Before.TransactionID);
    EXPECT_EQ(ChargeOwed(Before.TransactionID), Owed("70", "0", "0"));

    // An employer visit bills the employer, and the employer claim goes once it is paid.
    const TCharge Work = AddVisit(13, D(2024, 2, 2), {{M("90"), false}, {M("10"), false}}, "E");
    Accounting.UpdateSingleTransaction(Work.TransactionID);
    // Order -1 marks a line that the employer owes, beside 0 for the patient and the billing order
    // for an insurer.
    EXPECT_EQ(LineOwed(Work.Lines[0]), Line("0", "0", "90", -1, D(2024, 2, 2)));
    EXPECT_EQ(ChargeOwed(Work.TransactionID), Owed("0", "0", "100"));
    // One claim covers both lines, 90 and 10 making 100. Order and status are empty because an
    // employer claim has no PatClaim row.
    EXPECT_EQ(Claims(Work.TransactionID, "E"),
              (std::vector<TClaim>{
                  {M("-100"), 0, "", {{Work.Lines[0], M("-90")}, {Work.Lines[1], M("-10")}}}}));
    AddApplied(Work, 13, "P", D(2024, 3, 1), {{Work.Lines[0], M("-90")}}, "E");
    Accounting.UpdateSingleTransaction(Work.TransactionID);
    EXPECT_EQ(ChargeOwed(Work.TransactionID), Owed("0", "0", "10"));
    // The paid line drops out of the claim altogether and does not stay with a zero amount, so
    // only the open 10 is left.
    EXPECT_EQ(Claims(Work.TransactionID, "E"),
              (std::vector<TClaim>{{M("-10"), 0, "", {{Work.Lines[1], M("-10")}}}}));
    AddApplied(Work, 13, "P", D(2024, 3, 2), {{Work.Lines[1], M("-10")}}, "E");
    Accounting.UpdateSingleTransaction(Work.TransactionID);
    EXPECT_EQ(ChargeOwed(Work.TransactionID), Owed("0", "0", "0"));
    // With nothing left to collect the claim is removed, while the balance row stays with zeros.
    EXPECT_TRUE(Claims(Work.TransactionID, "E").empty());
}

// A misc charge has no lines: what is linked to it counts, except its insurance claims, which
// it cannot collect, so they are removed with their claim rows.
TEST_F(AccountingEndToEnd, AMiscChargeCountsItsLinkedTransactions) {
    const int Charge = NewID("TransactionID", "Trans");
    AddTrans(Charge, "B", 3, D(2024, 2, 1), 0, 1, M("100"));
    // Built by hand so that AddApplied can link to the charge. Only the transaction ID is used
    // there.
    TCharge C{Charge, 0, {}};
    const int Paid = AddApplied(C, 3, "P", D(2024, 2, 2), {});
    // Without lines the payment was written with an amount of 0, so the 30 is put on the header
    // afterwards. For a misc charge the update reads the header amount.
    ExecClientSQL("UPDATE Trans SET TransactionAmount = :Amount WHERE TransactionID = :ID",
                  {{"Amount", V(M("-30"))}, {"ID", Paid}});
    const int ClaimRow = NewID("PatientClaimID", "PatClaim");
    ExecClientSQL("INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID) VALUES (:ID, 1)",
                  {{"ID", ClaimRow}});
    // The claim of -50 is linked like the payment but must not count.
    AddTrans(NewID("TransactionID", "Trans"), "I", 3, D(2024, 2, 3), Charge, ClaimRow, M("-50"));
    TAccounting().UpdateSingleTransaction(Charge);
    // 100 less the payment of 30 is 70. Had the claim counted as well, 20 would be left.
    EXPECT_EQ(ChargeOwed(Charge), Owed("70", "0", "0"));
    EXPECT_TRUE(Claims(Charge).empty());
    EXPECT_EQ(Count("SELECT Count(*) FROM PatClaim WHERE PatientClaimID = :ID", ClaimRow), 0);
}

// The aging date follows the latest insurance payment on the line, never an earlier one nor
// another kind of payment; a linked transaction takes the charge's provider, place and status.
TEST_F(AccountingEndToEnd, AgingDateAndLinkedDefaults) {
    const TCharge C = AddVisit(3, D(2024, 5, 10), {{M("100"), true}});
    AddApplied(C, 3, "P", D(2024, 5, 1), {{C.Lines[0], M("-10")}}, "I");
    AddApplied(C, 3, "P", D(2024, 6, 15), {{C.Lines[0], M("-10")}}, "I");
    // Entered last but dated before the payment of June 15, so the date has to decide and not the
    // order of entry. The cash payment of July 1 is the latest of all and still must not count for
    // aging.
    AddApplied(C, 3, "P", D(2024, 6, 10), {{C.Lines[0], M("-10")}}, "I");
    const int Cash = AddApplied(C, 3, "P", D(2024, 7, 1), {{C.Lines[0], M("-10")}}, "S");
    // The payment gets a provider, place and status that differ from the charge. With the values
    // from AddTrans they would already agree, and the check below would prove nothing.
    ExecClientSQL(
        "UPDATE Trans SET DoctorID = 2, LocationID = 3, PostStatus = 'N' WHERE TransactionID = "
        ":ID",
        {{"ID", Cash}});
    TAccounting().UpdateSingleTransaction(C.TransactionID);
    // Four payments of 10 leave 60 of the 100, so the cash payment reduces the debt even though it
    // doesn't move the aging date.
    EXPECT_EQ(LineOwed(C.Lines[0]), Line("0", "60", "0", 1, D(2024, 6, 15)));
    // Packs three fields into one number: provider 1, place 1 and status P give 100 + 10 + 1. Left
    // unchanged, the row would give 230.
    EXPECT_EQ(Count("SELECT DoctorID * 100 + LocationID * 10 + (PostStatus = 'P') FROM Trans "
                    "WHERE TransactionID = :ID",
                    Cash),
              111);
}

// Recomputing the demo practice's charges changes none of their figures.
TEST_F(AccountingEndToEnd, TheDemoChargesAreInStep) {
    TAccounting Accounting;
    for (int Patient : {1, 7, 10, 11})
        Accounting.UpdateAllPatientTransactions(Patient);
    EXPECT_EQ(LineOwed(1), Line("0", "120", "0", 1, D(2024, 2, 12)));
    EXPECT_EQ(LineOwed(2), Line("0", "60", "0", 1, D(2024, 2, 12)));
    EXPECT_EQ(ChargeOwed(1), Owed("0", "180", "0"));
    // The amounts are as before, so the claim keeps the status S and is not written anew as ready.
    // Its 180 is the sum of 120 and 60.
    EXPECT_EQ(Claims(1),
              (std::vector<TClaim>{{M("-180"), 1, "S", {{1, M("-120")}, {2, M("-60")}}}}));
    TdatTransactionData Data;
    ASSERT_TRUE(Data.LookupTransaction(4));
    EXPECT_EQ(Data.qryTrans->FieldByName("TransactionDate")->AsDateTime(), D(2024, 2, 13));
    EXPECT_EQ(ChargeOwed(5), Owed("35", "0", "0"));
    EXPECT_EQ(ChargeOwed(6), Owed("0", "0", "90"));
    EXPECT_EQ(Claims(6, "E"), (std::vector<TClaim>{{M("-90"), 0, "", {{6, M("-90")}}}}));
    // The update must not create a balance row for this transaction.
    EXPECT_FALSE(ChargeOwed(2));
}

// Removing a visit takes its claim transactions and their lines, but leaves the claim rows.
TEST_F(AccountingEndToEnd, RemovingAVisitWithItsClaims) {
    const TCharge C = AddVisit(3, D(2024, 8, 1), {{M("40"), true}});
    TAccounting().UpdateSingleTransaction(C.TransactionID);
    // The claim row's ID has to be read before the removal, as it can be found only through the
    // claim transaction.
    const int ClaimRow = Count("SELECT DetailID FROM Trans WHERE LinkedTransactionID = :ID AND "
                               "TransactionType = 'I'",
                               C.TransactionID);
    // This check ends the test on failure, since the last count would say nothing about an ID of
    // 0.
    ASSERT_GT(ClaimRow, 0);
    ASSERT_TRUE(TAccounting::RemoveTransactionSQL(C.TransactionID));
    EXPECT_EQ(Count("SELECT Count(*) FROM Trans WHERE LinkedTransactionID = :ID", C.TransactionID),
              0);
    EXPECT_EQ(Count("SELECT Count(*) FROM SubTrans WHERE LinkedSubTransactionID = :ID", C.Lines[0]),
              0);
    // The claim row outlives the visit here, whereas the update of a misc charge deletes the claim
    // row together with its transaction.
    EXPECT_EQ(Count("SELECT Count(*) FROM PatClaim WHERE PatientClaimID = :ID", ClaimRow), 1);
}

TEST_F(AccountingEndToEnd, TransactionAndProviderLookups) {
    TdatTransactionData Data;
    ASSERT_TRUE(Data.LookupPayment(1));
    EXPECT_EQ(Data.qryPayments->FieldByName("PaymentAmount")->AsCurrency(), M("20"));
    // The amount is changed behind the look-up's back. The second call for the same ID still
    // answers 20, so the rows already loaded are used again and the table is not read.
    ExecClientSQL("UPDATE Payments SET PaymentAmount = 25 WHERE PaymentID = 1", {});
    ASSERT_TRUE(Data.LookupPayment(1));
    EXPECT_EQ(Data.qryPayments->FieldByName("PaymentAmount")->AsCurrency(), M("20"));
    // Puts the demo amount back, since the server's data is shared by the tests of the suite.
    ExecClientSQL("UPDATE Payments SET PaymentAmount = 20 WHERE PaymentID = 1", {});
    EXPECT_FALSE(Data.LookupPayment(999));
    // A look-up that finds nothing closes the query, so the row of the previous payment can't be
    // read by mistake.
    EXPECT_FALSE(Data.qryPayments->Active());

    ASSERT_TRUE(Data.LookupSubTransactions(1, 1));
    EXPECT_EQ(Data.qrySubTrans->FieldByName("InsuranceOwes")->AsCurrency(), M("120"));
    // The second argument has to match as well: with 0 or 2 in place of 1 nothing is found for the
    // same transaction.
    EXPECT_FALSE(Data.LookupSubTransactions(1, 0));
    EXPECT_FALSE(Data.LookupSubTransactions(1, 2));
    ASSERT_TRUE(Data.LookupLinkedTransactions(1));
    // A caller that walked the rows asks again: the answer starts from the first row.
    const int FirstLinked = Data.qryLinkedTrans->FieldByName("TransactionID")->AsInteger();
    // Walking to the end leaves the query past its last row. A repeated look-up that reuses the
    // loaded rows has to go back to the first, or the caller would find no row to read.
    while (!Data.qryLinkedTrans->Eof())
        Data.qryLinkedTrans->Next();
    ASSERT_TRUE(Data.LookupLinkedTransactions(1));
    EXPECT_EQ(Data.qryLinkedTrans->FieldByName("TransactionID")->AsInteger(), FirstLinked);
    ASSERT_TRUE(Data.LookupPayment(1));
    // With a single row, one step already reaches the end. The look-up must still report the
    // payment as found and not take the end position for an empty result.
    Data.qryPayments->Next();
    EXPECT_TRUE(Data.LookupPayment(1)) << "one row, walked past";
    ASSERT_TRUE(Data.LookupVisit(2));
    EXPECT_EQ(Data.qryVisits->FieldByName("VisitRespType")->AsString(), "E");
    ASSERT_TRUE(Data.LookupInsuranceClaim(1));
    EXPECT_EQ(Data.qryPatClaim->FieldByName("ClaimStatus")->AsString(), "S");
    ASSERT_TRUE(Data.LookupMiscCharge(1));
    ASSERT_TRUE(Data.LookupTransactionBalance(5));
    EXPECT_EQ(Data.qryTranPaid->FieldByName("PatientOwes")->AsCurrency(), M("35"));

    TdatDoctorsData Doctors;
    ASSERT_TRUE(Doctors.LookupDoctor(1));
    EXPECT_EQ(Doctors.qryDoctorsShortName(), "Whitfield, Helen R") << "with the middle name";
    EXPECT_EQ(Doctors.qryDoctorsFullName(), "Helen R Whitfield, MD");
    EXPECT_FALSE(Doctors.LookupDoctor(99));
    // After a failed look-up the name is empty and not that of the doctor found before.
    EXPECT_EQ(Doctors.qryDoctorsShortName(), "");
}

} // namespace
