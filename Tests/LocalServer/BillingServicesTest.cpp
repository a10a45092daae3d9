// The billing library on KVLocalServer: every operation not built answers as not supported and
// the proxy goes on; a patient's past visits and a procedure's NDC presets are read, and the
// presets written, through their data services under the rights the server checks; the login's
// plug-in check compares against the libraries the server offers.
#include "BillingOperationRows.h"
#include "BillingServices.h"
#include "LibraryServicesChecks.h"
#include "LocalPlugIns.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "QStringPrinting.h"

#include "KVSvrBilling_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ProcedureSvcBillingSchemaClient_Intf.h"
#include "VisitSchemaClient_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTPlugInCheckList.h"

#include "DA/DADataTable.h"
#include "DA/DADataTableRules.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Proxy.h"
#include "RTL/DateTime.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::ExecuteSQL;
using LocalServerLogin::Raised;
using LocalServerLogin::TDatabaseFile;
using LocalServerLogin::TSession;

// A TDateTime counts days from 12/30/1899, with the time of day as the fraction. Day(2024, 2, 12)
// is therefore 45334.0, midnight at the start of that day, and adding 0.7 gives 16:48 on the same
// day.
TDateTime Day(int year, int month, int day) {
    return TDateTime(double(QDate(1899, 12, 30).daysTo(QDate(year, month, day))));
}

// A table as a window reads and writes it, with its parameters.
struct TRemoteTable : TRemoteServiceTable {
    using TRemoteServiceTable::TRemoteServiceTable;
    // Sets a parameter by name, reusing the one already there and adding it only when FindParam
    // gives null. A second call therefore replaces the value instead of leaving two parameters of
    // one name, which is what lets a test ask the same table again for other days. It returns the
    // table itself so that calls can be chained.
    TRemoteTable &Param(const char *name, const Variant &value) {
        TDAParam *param = Table.Params().FindParam(QLatin1String(name));
        (param ? param : Table.Params().Add(QLatin1String(name)))->SetValue(value);
        return *this;
    }
    // A patient's visits ("V") from one day to another.
    TRemoteTable &Visits(int patientID, TDateTime from, TDateTime to) {
        // The four names must match the parameters of the server's visit tables. Both days belong
        // to the range: asking from 02/12 to 02/12 still finds the visit of that day.
        return Param("PATIENTID", Variant(patientID))
            .Param("VISITTRANSACTIONTYPE", Variant(QStringLiteral("V")))
            .Param("STARTDATE", Variant(from))
            .Param("ENDDATE", Variant(to));
    }
    // The named columns of every row, "|" between them, fetched again with the parameters now.
    QStringList Rows(const QStringList &columns) {
        // The first call opens the table and later calls refresh it, so parameters changed in
        // between reach the server on either path.
        if (Table.Active())
            Table.Refresh();
        else
            Table.Open();
        QStringList rows;
        // The walk leaves the cursor past the last row. A caller that then wants a particular row
        // has to move the cursor itself, as the diagnosis code test does with First().
        for (Table.First(); !Table.Eof(); Table.Next()) {
            QStringList values;
            for (const QString &c : columns)
                values << Table.FieldByName(c)->AsString();
            // Values are compared as the text AsString gives, so three columns holding 1, 1 and
            // J45.909 become "1|1|J45.909". A table without rows gives an empty list.
            rows << values.join(u'|');
        }
        return rows;
    }
};

// Gives each test its own server with the demo practice and one logged-in session. gtest builds a
// new fixture object for every test, so a row that one test locks or rewrites is back to its demo
// value in the next.
class BillingServices : public ::testing::Test {
protected:
    void SetUp() override {
        // The practice has to be in the database before the login below. A failed ASSERT in SetUp
        // keeps gtest from running the test body, so no test goes on with a Session that is null
        // or not logged in.
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Session = std::make_unique<TSession>(Server);
        ASSERT_TRUE(Session->LoggedIn);
    }
    void AdminSQL(const QString &sql) {
        // The statement goes through the server's data service in the fixture's session, unlike
        // TDatabaseFile, which works on the database file and asks no rights.
        ExecuteSQL(*CoLegacyDataSvc::Create(Session->Message, Session->Channel), sql);
    }
    // The front desk's session, its group holding the value of the right.
    std::unique_ptr<TSession> FrontDesk(const char *key, int value) {
        {
            // The right is stored before the login, so the session has it whether the server reads
            // rights at login or at each call. The block closes this connection first. Only the
            // row of this key is replaced: rights that group 2 holds under other keys, or got from
            // an earlier call with another key, stay in force.
            TDatabaseFile db(Server.DatabaseFile());
            db.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, "
                                   "PermissionKey, PermissionValue) VALUES (2, '%1', %2)")
                        .arg(QLatin1String(key))
                        .arg(value));
        }
        auto session = std::make_unique<TSession>(
            Server, QStringLiteral("frontdesk"),
            LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one. A failed login is reported and the session is still handed
        // back.
        EXPECT_TRUE(session->LoggedIn);
        return session;
    }

    // Declared before Session, so it is destroyed after it: the session ends while its server
    // still exists.
    LocalServerFixture Server;
    std::unique_ptr<TSession> Session;
};

} // namespace

TEST_F(BillingServices, EveryOperationIsNotSupportedAndTheProxyGoesOn) {
    // Built: the claim service, the deny reasons' service, the finance-charge run, the transaction
    // service's lock operations, a procedure's NDC presets, the billing reports built so far, the
    // removal of a statement set, the accepted payment types and a statement set's billing history.
    const QStringList locks{"LockTransactionsThrough", "GetLockedThroughDate",
                            "LockTransactionByID",     "UnlockTransactionByID",
                            "IsTransactionLocked",     "PaymentManager"};
    // Compared with row.Operation as whole, case-sensitive names. A report that gets built has to
    // be added here, or its row is still expected to answer as not supported.
    const QStringList reports{"TopProcedures",
                              "DepositSlip",
                              "ProcedureAnalysis",
                              "NumberOfVisits",
                              "PaymentList",
                              "DepositList",
                              "RemitList",
                              "WriteOffReport",
                              "EstimateList",
                              "AdjustmentReport",
                              "AllowablesByProcedureReport",
                              "BillingHistoryReport",
                              "ProcedurePaidReport",
                              "LossPreventionReport",
                              "MeaningfulUseEligiblityReport",
                              "UB04"};
    // Some conditions leave out a whole service, others an operation name whatever its service.
    // ReportsBillingSvc and TransactionSvc are matched on both, so an operation of theirs that no
    // list or name condition covers is still checked. TransactionSvc with IsTransactionLocked is
    // skipped, for example, because the service and the name both match.
    for (const TBillingOperationRow &row : BillingOperationRows())
        if (row.Service != u"ClaimSvc" && row.Service != u"InsuranceReasonSvc" &&
            row.Operation != u"NDCPresetsForProcedureCode" &&
            !(row.Service == u"ReportsBillingSvc" && reports.contains(row.Operation)) &&
            row.Operation != u"CreateFinanceCharges" && row.Operation != u"DeleteAuthorization" &&
            row.Operation != u"DeleteStatementData" && row.Operation != u"GetPaymentTypes" &&
            !row.Operation.startsWith(u"AddBillingHistoryBy") &&
            row.Operation != u"BillingHistoryByTransactionID" &&
            row.Operation != u"StatementDataDump" && row.Service != u"AuditTrailSvc" &&
            row.Service != u"RemitRemarkSvc" && row.Service != u"RemitSvc" &&
            !(row.Service == u"TransactionSvc" && locks.contains(row.Operation)))
            ExpectNotSupportedAndTheProxyGoesOn(*Session, row);
    // The services with tables alone answer the data operations, naming an unknown table.
    TRemoteTable balances(*Session, QStringLiteral("EmployersBalanceSvc"),
                          QStringLiteral("EmployerOpenItems"));
    // Raised runs the call and returns the exception as text, class name first, as in
    // "EZOLTPermissionDenied: You do not have ...", or "no exception" when nothing was thrown.
    // Here the text has to name the table, which shows that the service itself handled the
    // request.
    const QString answer = Raised([&] { balances.Table.Open(); });
    EXPECT_TRUE(answer.contains(u"Unknown table 'EmployerOpenItems'")) << answer.toStdString();
}

TEST_F(BillingServices, ThePaymentManagerWantsTheViewRightAndAmountsThatAreNumbers) {
    TPaymentManagerSearch search;
    search.SetShowAll(true);
    // Both sessions of this test belong to the same group, and the second FrontDesk call writes 1
    // over this 0. The refused call is therefore made before the viewer's session is created.
    const auto denied = FrontDesk("Transactions", 0);
    const QString refused = Raised([&] {
        CoTransactionSvc::Create(denied->Message, denied->Channel)->PaymentManager(&search);
    });
    EXPECT_TRUE(refused.startsWith(u"EZOLTPermissionDenied")) << refused.toStdString();
    const auto viewer = FrontDesk("Transactions", 1);
    const auto transactions = CoTransactionSvc::Create(viewer->Message, viewer->Channel);
    // Value 1 is enough to search. Only the presence of a result is checked, not its rows.
    EXPECT_NE(transactions->PaymentManager(&search), nullptr);
    // An amount that is no number is refused by its row.
    TPaymentManagerSearch typed;
    typed.SetIncludeCash(true);
    // The setter takes text, so something that is no number can be put into the search and is
    // refused only when PaymentManager is called. The answer gives the name of the search row and
    // quotes the text as typed.
    typed.SetUnappliedAmountLess(QStringLiteral("12,5x"));
    const QString amount = Raised([&] { transactions->PaymentManager(&typed); });
    EXPECT_TRUE(amount.contains(u"Unapplied Amount Less Than is not an amount: \"12,5x\"."))
        << amount.toStdString();
}

TEST_F(BillingServices, CallsNeedALogin) {
    // A new message and channel that no login has used. The call fails for want of a session,
    // before the question whether transaction 1 exists can matter.
    const auto transactions =
        CoTransactionSvc::Create(Server.CreateMessage(), Server.CreateChannel());
    const QString raised = Raised([&] { transactions->IsTransactionLocked(1); });
    EXPECT_TRUE(raised.startsWith(u"EROSessionNotFound")) << raised.toStdString();
}

TEST_F(BillingServices, APatientsPastVisitsListTheirProceduresAndCodesWithinTheDays) {
    const QStringList procedures{"TREATMENTID", "TRANSACTIONDATE", "FIRSTNAME",
                                 "LASTNAME",    "PROCEDURECODE",   "LOCATIONNAME"};
    TRemoteTable past(*Session, QStringLiteral("VisitSvc"), QStringLiteral("PastProcedures"));
    // The demo visit of 02/12/2024, the range's last day included.
    past.Visits(1, Day(2024, 1, 1), Day(2024, 2, 12));
    const QStringList rows = past.Rows(procedures);
    // ASSERT, because the lines below index rows[0] and rows[1], which must not be reached with
    // fewer rows.
    ASSERT_EQ(rows.size(), 2) << rows.join(u'\n').toStdString();
    // Only the start and the end of the row are compared. The date between them is text whose form
    // depends on formatting, so it is checked further down as a value.
    EXPECT_TRUE(rows[0].startsWith(u"1|")) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].endsWith(u"|Helen|Whitfield|99214|Main Location")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith(u"2|")) << rows[1].toStdString();
    EXPECT_TRUE(rows[1].contains(u"|94010|")) << rows[1].toStdString();
    // Read where Rows left the cursor, and before the next call of Rows fetches another range into
    // the same table.
    EXPECT_EQ(past.Table.FieldByName(QStringLiteral("TRANSACTIONDATE"))->AsDateTime().Value(),
              Day(2024, 2, 12).Value());
    // The same table asked again: Param overwrites the two days and Rows refreshes. Starting one
    // day after the visit leaves nothing, which gives an empty list and no error.
    EXPECT_EQ(past.Visits(1, Day(2024, 2, 13), Day(2024, 12, 31)).Rows(procedures), QStringList());
    // Another patient's visits are his.
    EXPECT_EQ(past.Visits(7, Day(2024, 1, 1), Day(2024, 12, 31)).Rows(procedures), QStringList());

    // A visit with twelve codes: four through the typed interface, the rest by name.
    AdminSQL(QStringLiteral("UPDATE Visits SET DiagnosisCodeID4 = 1, DiagnosisCodeID5 = 2, "
                            "DiagnosisCodeID6 = 3, DiagnosisCodeID7 = 4, DiagnosisCodeID8 = 6, "
                            "DiagnosisCodeID9 = 7, DiagnosisCodeID10 = 8, DiagnosisCodeID11 = 9, "
                            "DiagnosisCodeID12 = 10 WHERE VisitID = 1"));
    TRemoteTable codes(*Session, QStringLiteral("VisitSvc"), QStringLiteral("PastDiagCodes"));
    codes.Visits(1, Day(2024, 2, 12), Day(2024, 2, 12));
    // Visits holds the ids of codes, while the table answers with the codes themselves. With the
    // update above, DiagnosisCodeID4 = 1 comes back as E11.9, DiagnosisCodeID5 = 2 as E11.65 and
    // DiagnosisCodeID12 = 10 as I25.10; the first three codes are the demo's own.
    EXPECT_EQ(codes.Rows({"TRANSACTIONID", "VISITID", "DIAGNOSISCODE1", "DIAGNOSISCODE2",
                          "DIAGNOSISCODE3", "DIAGNOSISCODE4", "DIAGNOSISCODE5", "DIAGNOSISCODE12"}),
              QStringList{"1|1|J45.909|J06.9|J01.90|E11.9|E11.65|I25.10"});
    // The id ties the table to the rules class that carries the typed interface, so it is set
    // before Supports asks for IPastDiagCodes.
    codes.Table.SetBusinessRulesID(QLatin1String(VisitSchemaClient::RID_PastDiagCodes));
    TInterfacePtr<VisitSchemaClient::IPastDiagCodes> visit;
    // ASSERT, because visit is dereferenced below and would be empty if the table did not offer
    // the interface.
    ASSERT_TRUE(Supports(&codes.Table, visit));
    // Rows has walked to the end, and the typed getters read the current row, so the cursor goes
    // back first.
    codes.Table.First();
    EXPECT_EQ(visit->GetDIAGNOSISCODE4Value(), "E11.9");
    EXPECT_EQ(visit->GetLASTNAMEValue(), "Whitfield");
    // The index counts from zero, so the twelfth code has to be the nineteenth column. This holds
    // the order of the columns, which reading by name would not notice.
    EXPECT_EQ(codes.Table.Fields()[18]->FieldName(), "DIAGNOSISCODE12");
}

TEST_F(BillingServices, TheServerAsksTheBillingRightOfThePastVisits) {
    const std::unique_ptr<TSession> none = FrontDesk("Transactions", 0);
    TRemoteTable refused(*none, QStringLiteral("VisitSvc"), QStringLiteral("PastProcedures"));
    refused.Visits(1, Day(2024, 1, 1), Day(2024, 12, 31));
    // The second Raised, in the message, is evaluated only when the expectation fails, so a
    // passing run tries to open the table once.
    EXPECT_TRUE(Raised([&] { refused.Table.Open(); }).startsWith(u"EZOLTPermissionDenied"))
        << Raised([&] { refused.Table.Open(); }).toStdString();

    const std::unique_ptr<TSession> view = FrontDesk("Transactions", 1);
    TRemoteTable allowed(*view, QStringLiteral("VisitSvc"), QStringLiteral("PastDiagCodes"));
    allowed.Visits(1, Day(2024, 1, 1), Day(2024, 12, 31));
    // The view value 1 is enough here, and the one demo visit of patient 1 comes back. Together
    // with the refusal above, this covers both of the past-visit tables, each with one value of
    // the right.
    EXPECT_EQ(allowed.Rows({"VISITID"}), QStringList{"1"});
}

TEST_F(BillingServices, AProceduresNDCPresetsAreReadAndOnlyWellFormedOnesWritten) {
    const QStringList columns{"PROCEDURENDCID", "NDCNAME", "NDCNUMBER", "NDCQUANTITYQUAL",
                              "NDCUNITPRICE"};
    TRemoteTable presets(*Session, QStringLiteral("ProcedureSvcBilling"),
                         QStringLiteral("PROCNDCByProcCode"));
    presets.Param("PROCEDURECODEID", Variant(37));
    // The rows come in the order of their names as text, where "10 mg" sorts before "4 mg", so the
    // id ending in 2 stands first. Prices print without trailing zeros: 4.1, not 4.10.
    EXPECT_EQ(presets.Rows(columns),
              (QStringList{"D1000000000000000000000000000002|Dexamethasone 10 mg/mL "
                           "vial|00641036721|ML|4.1",
                           "D1000000000000000000000000000001|Dexamethasone 4 mg/mL "
                           "vial|63323016501|ML|2.35"}));

    // A preset as the editor's page adds it, then one whose number has dashes.
    const auto add = [&](const QString &id, const QString &number, const QString &unit) {
        // Append, the field values and Post change only the client's copy of the table. The row
        // reaches the server with ApplyUpdates, so that is the call wrapped in Raised, and its
        // text tells whether the server took the row.
        presets.Table.Append();
        presets.Table.FieldByName(QStringLiteral("PROCEDURENDCID"))->SetAsString(id);
        presets.Table.FieldByName(QStringLiteral("PROCEDURECODEID"))->SetAsInteger(37);
        presets.Table.FieldByName(QStringLiteral("NDCNAME"))
            ->SetAsString(QStringLiteral("Dexaméthasone"));
        presets.Table.FieldByName(QStringLiteral("NDCNUMBER"))->SetAsString(number);
        presets.Table.FieldByName(QStringLiteral("NDCQUANTITYQUAL"))->SetAsString(unit);
        presets.Table.FieldByName(QStringLiteral("NDCQUANTITY"))->SetAsFloat(2);
        presets.Table.Post();
        return Raised([&] { presets.Table.ApplyUpdates(); });
    };
    EXPECT_EQ(add(QStringLiteral("N1"), QStringLiteral("00781304016"), QStringLiteral("ME")),
              "no exception");
    // Without its dashes this number has 4 + 4 + 3 = 11 digits, so the dashes alone make it wrong.
    // The unit is wrong as well, so that one answer has to report two fields.
    const QString refused =
        add(QStringLiteral("N2"), QStringLiteral("0078-1304-016"), QStringLiteral("XX"));
    // Each complaint has the form FIELD=message. Both are looked for in the same answer, which
    // shows that the check does not stop at the first bad field.
    EXPECT_TRUE(refused.contains(u"NDCNUMBER=The NDC number must be 11 digits"))
        << refused.toStdString();
    EXPECT_TRUE(refused.contains(u"NDCQUANTITYQUAL=The NDC quantity qualifier must be F2, GR, "
                                 u"ME, ML or UN."))
        << refused.toStdString();
    TDatabaseFile db(Server.DatabaseFile());
    // Read from the database file and not from the client's table, which could still hold the
    // refused row. Only N1 is stored, and its accented name has survived the way through the
    // server.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT PROCEDURENDCID, NDCNAME, NDCQUANTITY FROM PROCNDC "
                                     "WHERE PROCEDURENDCID IN ('N1', 'N2')")),
              QStringList{"N1|Dexaméthasone|2"});
}

TEST_F(BillingServices, TheServerAsksTheProcedureRightOfTheNDCPresets) {
    // Value 1 of this right lets the presets be read but not written, so one session serves for
    // both halves of the test.
    const std::unique_ptr<TSession> viewer = FrontDesk("Procedure Codes", 1);
    TRemoteTable presets(*viewer, QStringLiteral("ProcedureSvcBilling"),
                         QStringLiteral("PROCNDCByProcCode"));
    presets.Param("PROCEDURECODEID", Variant(38));
    // ASSERT, because Edit below needs a row to work on.
    ASSERT_EQ(presets.Rows({"NDCNUMBER"}), QStringList{"00517003125"});
    presets.Table.Edit();
    // FromRaw takes ten-thousandths, so 100 is a price of 0.01. It differs from the stored 18500,
    // which is 1.85, so a write that went through would show in the last check.
    presets.Table.FieldByName(QStringLiteral("NDCUNITPRICE"))
        ->SetAsCurrency(Currency::FromRaw(100));
    presets.Table.Post();
    // Edit and Post pass on the client without asking the server; the right is checked when the
    // change is sent.
    EXPECT_TRUE(Raised([&] { presets.Table.ApplyUpdates(); }).startsWith(u"EZOLTPermissionDenied"));
    TDatabaseFile db(Server.DatabaseFile());
    EXPECT_EQ(
        db.Rows(QStringLiteral("SELECT NDCUNITPRICE FROM PROCNDC WHERE PROCEDURECODEID = 38")),
        QStringList{"18500"});
}

namespace {

// Puts a claim's status and two flags into one word, so a single comparison also catches a column
// that should not have changed. "HFT" means status H, not corrected, voided. An unknown claim
// gives an empty list.
QStringList Claim(const LocalServerFixture &server, int claimID) {
    TDatabaseFile db(server.DatabaseFile());
    return db.Rows(QStringLiteral("SELECT ClaimStatus || CorrectedClaim || VoidedClaim FROM "
                                  "PatClaim WHERE PatientClaimID = %1")
                       .arg(claimID));
}

} // namespace

TEST_F(BillingServices, AClaimsStatusAndFlagsChangeAloneAndOnlyToWhatTheyMayBe) {
    const auto claims = CoClaimSvc::Create(Session->Message, Session->Channel);
    // The demo's held claim 1104: R, H, S and C only.
    for (const auto &[status, stored] :
         {std::pair{"S", "SFF"}, {"C", "CFF"}, {"R", "RFF"}, {"H", "HFF"}}) {
        // The expected FF after each letter shows that a status change leaves both flags alone.
        // The loop ends on H, the status the flag checks below start from.
        claims->UpdateClaimStatus(1104, QLatin1String(status));
        EXPECT_EQ(Claim(Server, 1104), QStringList{QLatin1String(stored)});
    }
    // An unknown letter, nothing, two valid letters together, a valid letter in lower case and a
    // value with quotes. Only one of the four letters, in upper case, is a status.
    for (const char *bad : {"X", "", "RH", "r", "R' OR '1"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(Raised([&] {
                        claims->UpdateClaimStatus(1104, QLatin1String(bad));
                    }).contains(u"is not a claim status"));
    }
    claims->SetCorrectedClaim(1104, true);
    claims->SetVoidedClaim(1104, true);
    // The status is still H, so none of the refused values was stored, and setting one flag has
    // not disturbed the other.
    EXPECT_EQ(Claim(Server, 1104), QStringList{"HTT"});
    claims->SetCorrectedClaim(1104, false);
    EXPECT_EQ(Claim(Server, 1104), QStringList{"HFT"});
    // An unknown claim is an error, for each operation.
    for (const auto &call : std::vector<std::function<void()>>{
             [&] { claims->UpdateClaimStatus(987654, QStringLiteral("S")); },
             [&] { claims->SetCorrectedClaim(987654, true); },
             [&] { claims->SetVoidedClaim(987654, true); }})
        EXPECT_TRUE(Raised(call).contains(u"The claim 987654 does not exist."))
            << Raised(call).toStdString();
    EXPECT_EQ(Claim(Server, 1103), QStringList{"RFF"}) << "the other claims are untouched";
}

TEST_F(BillingServices, OnlyTheEditRightOfTransactionsOrSentClaimsChangesAClaim) {
    // The values are sums of bits: 1 view, 2 add, 4 edit, 8 delete. 4 alone is enough to change a
    // claim, under either key. 11 = 1 + 2 + 8 holds everything except edit and is refused.
    const struct {
        const char *Key;
        int Value;
        bool Changes;
    } cases[] = {
        {"Transactions", 1, false},
        {"Transactions", 4, true},
        {"Sent Claims Management", 4, true},
        {"Sent Claims Management", 11, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " " + std::to_string(c.Value));
        {
            // FrontDesk replaces only the row of the key it is given. Without this removal, the
            // edit right left by "Transactions" 4 would still be there in the cases for the other
            // key. The claim goes back to R and not voided because an allowed case changes both.
            TDatabaseFile db(Server.DatabaseFile());
            db.Exec(QStringLiteral("DELETE FROM GroupPermissions WHERE GroupID = 2 AND "
                                   "PermissionKey IN ('Transactions', 'Sent Claims Management')"));
            db.Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'R', VoidedClaim = 'F' "
                                   "WHERE PatientClaimID = 1103"));
        }
        const std::unique_ptr<TSession> user = FrontDesk(c.Key, c.Value);
        const auto claims = CoClaimSvc::Create(user->Message, user->Channel);
        const QString status =
            Raised([&] { claims->UpdateClaimStatus(1103, QStringLiteral("H")); });
        const QString voided = Raised([&] { claims->SetVoidedClaim(1103, true); });
        EXPECT_EQ(status == u"no exception", c.Changes) << status.toStdString();
        EXPECT_EQ(voided == u"no exception", c.Changes) << voided.toStdString();
        if (!c.Changes)
            EXPECT_TRUE(status.startsWith(u"EZOLTPermissionDenied")) << status.toStdString();
        // An allowed case stores both changes, turning RFF into HFT; a refused one leaves the
        // claim as it was reset.
        EXPECT_EQ(Claim(Server, 1103), QStringList{c.Changes ? "HFT" : "RFF"});
    }
}

TEST_F(BillingServices, ALoginWithTheBillingModulePassesThePlugInCheck) {
    ExpectThePlugInCheckPasses(*Session, QLatin1String(BillingLibraryPlugInID),
                               QStringLiteral("KVBilling.kvp"));
}

// A plain TEST without the fixture, because the helper takes only the plug-in's id and the two
// library names and no session.
TEST(BillingPlugInCheck, AServerWithoutTheLibraryFailsNamingTheModule) {
    ExpectTheCheckNamesTheModuleUntilItsLibraryIsOffered(QLatin1String(BillingLibraryPlugInID),
                                                         QStringLiteral("KVBilling.kvp"),
                                                         QStringLiteral("KVSvrBilling"));
}

namespace {

// Which of Thomas Brennan's (5) transactions are locked, by key.
QStringList LockedOfPatient5(const LocalServerFixture &server) {
    // Sorted by key, so that the tests can compare whole lists.
    TDatabaseFile db(server.DatabaseFile());
    return db.Rows(QStringLiteral("SELECT TransactionID FROM Trans WHERE PatientID = 5 AND "
                                  "TransactionLocked = 'T' ORDER BY TransactionID"));
}

} // namespace

TEST_F(BillingServices, LockingThroughADayLocksTheEditorsRowsOfThatWholeDayAndBefore) {
    const auto transactions = CoTransactionSvc::Create(Session->Message, Session->Channel);
    // The day is kept in a table of its own, TransLockedThrough. A transaction that is locked
    // singly, like the demo's 1101, does not give it a value.
    EXPECT_TRUE(transactions->GetLockedThroughDate()->IsNull());
    EXPECT_EQ(LockedOfPatient5(Server), QStringList{"1101"}) << "the demo's locked visit";

    // Late in the afternoon of 05/06/2024: that day's payment, and the write-off of 03/15, lock;
    // the claims of 04/09 and 04/20 follow their visit and stay open, and so do the write-off of
    // 05/20 and the adjustment of 05/06 once it is not posted.
    {
        TDatabaseFile db(Server.DatabaseFile());
        // Done before the lock, since only posted rows are to be taken by it. 1105 is then the row
        // that the day would cover but its status keeps open.
        db.Exec(QStringLiteral("UPDATE Trans SET PostStatus = 'N' WHERE TransactionID = 1105"));
    }
    // 45418.7 is 16:48 on 05/06/2024. The time must not matter: rows of the whole day lock, and
    // the day read back below is 45418 without the fraction.
    transactions->LockTransactionsThrough(TDateTime(Day(2024, 5, 6).Value() + 0.7));
    EXPECT_EQ(LockedOfPatient5(Server), (QStringList{"1101", "1104", "1111"}));
    EXPECT_TRUE(transactions->IsTransactionLocked(1104));
    EXPECT_FALSE(transactions->IsTransactionLocked(1105));
    EXPECT_FALSE(transactions->IsTransactionLocked(1103));
    EXPECT_FALSE(transactions->IsTransactionLocked(1106));
    // The caller owns the answer, an object that is there even when no day is set. IsNull is
    // therefore asked before the value is read.
    std::unique_ptr<TZOLTDateNullable> through = transactions->GetLockedThroughDate();
    EXPECT_FALSE(through->IsNull());
    EXPECT_EQ(through->Value().Value(), Day(2024, 5, 6).Value());

    // An earlier day locks nothing new and keeps the later one.
    transactions->LockTransactionsThrough(Day(2024, 1, 1));
    EXPECT_EQ(transactions->GetLockedThroughDate()->Value().Value(), Day(2024, 5, 6).Value());

    // One row at a time, either way; an unknown one is an error.
    transactions->UnlockTransactionByID(1101);
    // Each call touches its one key: of the locked rows 1101, 1104 and 1111, the first leaves and
    // 1107 joins, while the other two stay as they were.
    transactions->LockTransactionByID(1107);
    EXPECT_EQ(LockedOfPatient5(Server), (QStringList{"1104", "1107", "1111"}));
    // An unknown key raises an error in IsTransactionLocked too, so "not locked" is never the
    // answer for a transaction that does not exist.
    for (const auto &call :
         std::vector<std::function<void()>>{[&] { transactions->LockTransactionByID(987654); },
                                            [&] { transactions->UnlockTransactionByID(987654); },
                                            [&] { transactions->IsTransactionLocked(987654); }})
        EXPECT_TRUE(Raised(call).contains(u"The transaction 987654 does not exist."))
            << Raised(call).toStdString();
}

TEST_F(BillingServices, OnlyTheLockRightLocksAndUnlocksTransactions) {
    // Any value but 0 counts as holding this right, both 1 and 17 (16 + 1), unlike "Transactions",
    // where single bits decide.
    for (const int value : {0, 1, 17}) {
        SCOPED_TRACE(value);
        {
            // An allowed pass leaves rows locked and a day stored. Each pass therefore starts
            // again with 1101 as patient 5's only locked row and with no day, which the checks at
            // its end rely on.
            TDatabaseFile db(Server.DatabaseFile());
            db.Exec(QStringLiteral("UPDATE Trans SET TransactionLocked = 'F' WHERE PatientID = 5"));
            db.Exec(QStringLiteral("UPDATE Trans SET TransactionLocked = 'T' WHERE "
                                   "TransactionID = 1101"));
            db.Exec(QStringLiteral("DELETE FROM TransLockedThrough"));
        }
        const std::unique_ptr<TSession> user = FrontDesk("LOCKTRANSACTIONS", value);
        const auto transactions = CoTransactionSvc::Create(user->Message, user->Channel);
        const bool allowed = value != 0;
        // The order shapes the result. The first call locks through the end of the year, the
        // second opens 1101 again, and so 1101 is missing from the allowed list below. For a user
        // without the right all three calls fail, and 1101 stays the only locked row.
        for (const auto &call : std::vector<std::function<void()>>{
                 [&] { transactions->LockTransactionsThrough(Day(2024, 12, 31)); },
                 [&] { transactions->UnlockTransactionByID(1101); },
                 [&] { transactions->LockTransactionByID(1106); }}) {
            const QString answer = Raised(call);
            if (allowed)
                EXPECT_EQ(answer, u"no exception");
            else
                EXPECT_TRUE(answer.startsWith(u"EZOLTPermissionDenied: You do not have "
                                              "permission to do this task."))
                    << answer.toStdString();
        }
        EXPECT_EQ(LockedOfPatient5(Server).join(u','),
                  allowed ? u"1104,1105,1106,1107,1110,1111,1112" : u"1101");
        // Anyone logged in may ask.
        EXPECT_EQ(transactions->IsTransactionLocked(1106), allowed);
        EXPECT_EQ(transactions->GetLockedThroughDate()->IsNull(), !allowed);
    }
}

TEST_F(BillingServices, PlainSQLLeavesALockedTransactionAndItsRowsAloneWithoutTheRight) {
    // The second visit (1107, visit 1102, line 1105, treatment 1102) and the fee (1110) locked,
    // the first visit (1101) open; the claim 1108 follows its visit and stays open.
    {
        TDatabaseFile db(Server.DatabaseFile());
        // Written straight to the database file, because the server refuses to set
        // TransactionLocked through plain SQL, as the end of this test shows.
        db.Exec(QStringLiteral("UPDATE Trans SET TransactionLocked = CASE WHEN TransactionID IN "
                               "(1107, 1110) THEN 'T' ELSE 'F' END WHERE PatientID = 5"));
        // 15 = 1 + 2 + 4 + 8, every bit of "Transactions". A refusal below can then come only from
        // the lock and not from a missing right to edit, add or delete.
        db.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                               "PermissionValue) VALUES (2, 'Transactions', 15)"));
    }
    // A lock covers more than the row in Trans: changing, adding or removing the lines, the visit,
    // its treatments or the fee's charge counts as changing the locked transaction. What stays
    // free is writing back the values already held, the owed amounts in TranPaid, and rows of
    // transactions that are open.
    const struct {
        const char *SQL;
        bool Locked; // refused without "Edit Locked Transactions"
    } cases[] = {
        {"UPDATE Trans SET TransactionAmount = 1 WHERE TransactionID = 1107", true},
        {"UPDATE Trans SET HasComments = 'T' WHERE TransactionID = 1110", true},
        {"DELETE FROM Trans WHERE TransactionID = 1107", true},
        {"UPDATE SubTrans SET SubTransactionAmount = 1 WHERE SubTransactionID = 1105", true},
        {"DELETE FROM SubTrans WHERE TransactionID = 1107", true},
        {"INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID) "
         "VALUES (9001, 1107, 'V', 1102)",
         true},
        {"UPDATE Visits SET PriorAuthorizationNumber = 'Révisé' WHERE VisitID = 1102", true},
        {"UPDATE Treatmnt SET Price = 1 WHERE TreatmentID = 1102", true},
        {"INSERT INTO Treatmnt (TreatmentID, VisitID) VALUES (9001, 1102)", true},
        {"DELETE FROM Treatmnt WHERE VisitID = 1102", true},
        {"UPDATE MiscChrg SET MiscChargeDescription = 'Fee' WHERE MiscChargeID = 1101", true},
        // A line moved away from the locked visit takes it along.
        {"UPDATE Treatmnt SET VisitID = 1101 WHERE TreatmentID = 1102", true},
        // What the recalculation writes: values held already, the owed amounts, the claims.
        {"UPDATE Trans SET DoctorID = DoctorID, PostStatus = PostStatus WHERE TransactionID = "
         "1107",
         false},
        {"UPDATE TranPaid SET PatientOwes = 1 WHERE TransactionID = 1107", false},
        {"UPDATE Trans SET TransactionAmount = 1 WHERE TransactionID = 1108", false},
        {"UPDATE SubTrans SET SubTransactionAmount = 1 WHERE SubTransactionID = 1106", false},
        // The open visit of the account.
        {"UPDATE Visits SET PriorAuthorizationNumber = 'X1' WHERE VisitID = 1101", false},
    };
    // The same statements run without the right and with it. Since no batch is ever stored, the
    // second round meets the same rows as the first.
    for (const int editLocked : {0, 17}) {
        const std::unique_ptr<TSession> user = FrontDesk("EDITLOCKEDTRANS", editLocked);
        const auto data = CoLegacyDataSvc::Create(user->Message, user->Channel);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(editLocked) + ": " + c.SQL);
            // Each case on the demo's rows: its batch ends in a key taken, so nothing stays.
            const QString answer = Raised([&] {
                // Both statements run as one batch. Transaction 1101 exists already, so the second
                // one fails and takes the first back with it.
                LocalServerLogin::ExecuteBatch(
                    *data, {QLatin1String(c.SQL),
                            QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, "
                                           "PatientID) VALUES (1101, 'V', 5)")});
            });
            // Only a statement on locked rows from a user without the right is refused for the
            // lock; the comparison below also fails if the lock message appears where it should
            // not.
            const bool refused = c.Locked && editLocked == 0;
            EXPECT_EQ(answer.contains(u"This transaction is locked: changing it needs the "
                                      "permission \"Edit Locked Transactions\"."),
                      refused)
                << answer.toStdString();
            // A statement that was let through does not end in "no exception" but in the failure
            // of the second one. Reaching the UNIQUE constraint is the proof that the first
            // statement passed the lock check.
            if (!refused)
                EXPECT_TRUE(answer.contains(u"UNIQUE constraint failed")) << answer.toStdString();
        }
        // The lock itself is the transaction service's, whoever asks.
        const QString unlock = Raised([&] {
            // Expected in both rounds: even the right to edit locked transactions does not let
            // plain SQL change the lock.
            ExecuteSQL(*data, QStringLiteral("UPDATE Trans SET TransactionLocked = 'F' WHERE "
                                             "TransactionID = 1107"));
        });
        EXPECT_TRUE(unlock.contains(u"locked and unlocked through the transaction service"))
            << unlock.toStdString();
        // Adding a row that is locked from the start would go round the transaction service just
        // the same, so it gets the same answer.
        const QString inserted = Raised([&] {
            ExecuteSQL(*data, QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, "
                                             "PatientID, TransactionLocked) VALUES (9001, 'P', 5, "
                                             "'T')"));
        });
        EXPECT_TRUE(inserted.contains(u"locked and unlocked through the transaction service"))
            << inserted.toStdString();
    }
    TDatabaseFile db(Server.DatabaseFile());
    // The cases above tried to delete this treatment, move it to another visit and add a second
    // one. A count of 1 shows that none of the three was kept.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT count(*) FROM Treatmnt WHERE VisitID = 1102")),
              QStringList{"1"});
}

// A client that skips the visit and ledger editors' checks still needs the rights of
// "Transactions": a new visit or ledger row the add bit, a change the edit bit, a removal the
// delete bit; their lines and codes add or edit.
TEST_F(BillingServices, AVisitsAndLedgerRowsAreWrittenWithTheRightsOfTransactionsAlone) {
    // The cases run in order and build on each other. The second stores visit 9501, which the
    // later ones change, give a treatment and finally delete with 8; the refused delete with 4
    // must leave it there. Transaction 9502 goes the same way. "DELETE FROM PayInsAdj WHERE 0"
    // matches no row and is refused all the same, so the right is asked for the statement and not
    // for the rows it finds.
    const struct {
        int Value;
        const char *Sql;
        bool Allowed;
    } cases[] = {
        {0, "INSERT INTO Visits (VisitID, PatientID) VALUES (9501, 1)", false},
        {2, "INSERT INTO Visits (VisitID, PatientID) VALUES (9501, 1)", true},
        {2, "UPDATE Visits SET PriorAuthorizationNumber = 'X1' WHERE VisitID = 9501", false},
        {4, "UPDATE Visits SET PriorAuthorizationNumber = 'X1' WHERE VisitID = 9501", true},
        {4, "DELETE FROM Visits WHERE VisitID = 9501", false},
        {1, "INSERT INTO Treatmnt (TreatmentID, VisitID) VALUES (9501, 9501)", false},
        {4, "INSERT INTO Treatmnt (TreatmentID, VisitID) VALUES (9501, 9501)", true},
        {1,
         "INSERT INTO VISITVALCODES (VISITVALCODEID, VISITID, VALCODE) VALUES ('V1', 9501, "
         "'80')",
         false},
        {8, "DELETE FROM Visits WHERE VisitID = 9501", true},
        {1, "INSERT INTO Trans (TransactionID, TransactionType, PatientID) VALUES (9502, 'P', 1)",
         false},
        {2, "INSERT INTO Trans (TransactionID, TransactionType, PatientID) VALUES (9502, 'P', 1)",
         true},
        {2, "UPDATE Trans SET HasComments = 'T' WHERE TransactionID = 9502", false},
        {4, "UPDATE Trans SET HasComments = 'T' WHERE TransactionID = 9502", true},
        {1,
         "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType) VALUES (9502, "
         "9502, 'P')",
         false},
        {2,
         "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType) VALUES (9502, "
         "9502, 'P')",
         true},
        {1, "DELETE FROM PayInsAdj WHERE 0", false},
        {4, "DELETE FROM Trans WHERE TransactionID = 9502", false},
        {8, "DELETE FROM Trans WHERE TransactionID = 9502", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Sql) + " with " + std::to_string(c.Value));
        // Writes this case's value over the group's earlier one, so no bits carry over from case
        // to case.
        const std::unique_ptr<TSession> user = FrontDesk("Transactions", c.Value);
        const QString raised = Raised([&] {
            ExecuteSQL(*CoLegacyDataSvc::Create(user->Message, user->Channel),
                       QLatin1String(c.Sql));
        });
        EXPECT_EQ(raised == u"no exception", c.Allowed) << raised.toStdString();
        if (!c.Allowed)
            EXPECT_TRUE(raised.startsWith(u"EZOLTPermissionDenied")) << raised.toStdString();
    }
}

// A visit's rows and the owed amounts worked out from them are one call and one transaction,
// under the session's rights: without those of "Transactions" nothing is stored, not even the
// owed amounts; with them the line's owed row, the visit's and the patient's balance follow the
// rows the call stored.
TEST_F(BillingServices, AVisitIsStoredWithItsOwedAmountsInOneCallOrNotAtAll) {
    // The rows point to each other: the transaction's DetailID is the visit, the line's DetailID
    // is the treatment, and all of them use key 9601. The amounts agree as well: quantity 1 at
    // price 75 gives 75 on the line and 75 on the transaction.
    const char *const rows[] = {
        "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, DetailID, "
        "TransactionAmount, DoctorID, LocationID, PostStatus) VALUES (9601, 'V', 1, '06/03/2024', "
        "9601, 75, 1, 1, 'P')",
        "INSERT INTO Visits (VisitID, PatientID, VisitStartDate) VALUES (9601, 1, '06/03/2024')",
        "INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, EndDate, ProcedureCodeID, "
        "Quantity, Price, Claim, Diagnosis1) VALUES (9601, 9601, '06/03/2024', '06/03/2024', 8, "
        "1, 75, 'F', 1)",
        "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID, "
        "LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES (9601, 9601, "
        "'V', 9601, 0, 75, '06/03/2024')"};
    // Sends the four statements together with the keys of the transaction and the patient whose
    // owed amounts are to be worked out afterwards. It returns what Raised gives, so the same save
    // serves for the refused and the allowed user.
    const auto save = [&](TSession &session) {
        TLegacySQLArray batch;
        for (const char *sql : rows)
            batch.Add()->SetSQL(QLatin1String(sql));
        TIntegerArray transactions, patients;
        transactions.Add(9601);
        patients.Add(1);
        return Raised([&] {
            CoLegacyDataSvc::Create(session.Message, session.Channel)
                ->LegacyExecSQLUpdatingAccounts(&batch, &transactions, &patients);
        });
    };
    // Sums up the state in one text: the number of transactions, the number of treatments, and
    // what the patient owes on the line and on the visit. A subquery without a row gives NULL,
    // which would turn the whole joined text into NULL, so coalesce puts "-" in its place. Before
    // the save this reads "0 0 - -"; afterwards 75.00 shows as 750000.
    const auto stored = [&] {
        TDatabaseFile db(Server.DatabaseFile());
        return db.Rows(QStringLiteral(
            "SELECT (SELECT count(*) FROM Trans WHERE TransactionID = 9601) || ' ' || (SELECT "
            "count(*) FROM Treatmnt WHERE TreatmentID = 9601) || ' ' || coalesce((SELECT "
            "PatientOwes FROM SubTPaid WHERE SubTransactionID = 9601), '-') || ' ' || "
            "coalesce((SELECT PatientOwes FROM TranPaid WHERE TransactionID = 9601), '-')"));
    };
    const QStringList before = stored();

    const std::unique_ptr<TSession> none = FrontDesk("Transactions", 0);
    const QString refused = save(*none);
    EXPECT_TRUE(refused.startsWith(u"EZOLTPermissionDenied")) << refused.toStdString();
    // Compared with the state from before as well as with the fixed text: neither a row nor an
    // owed amount may be left from the refused call.
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(stored(), QStringList{"0 0 - -"});

    // 15 holds all four bits of "Transactions". The same rows as in the refused call are sent
    // again, which works only if none of their keys was stored the first time.
    const std::unique_ptr<TSession> allowed = FrontDesk("Transactions", 15);
    EXPECT_EQ(save(*allowed), u"no exception");
    // Money columns hold ten-thousandths: 75.00 owed by the patient on the line and the visit.
    EXPECT_EQ(stored(), QStringList{"1 1 750000 750000"});
    TDatabaseFile db(Server.DatabaseFile());
    // Checks that the patient has exactly one balance row of this type after the save; the amount
    // itself is not compared.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT count(*) FROM BALANCE WHERE PatientID = 1 AND "
                                     "BalanceType = 'P'")),
              QStringList{"1"});
}

// A procedure's presets, by name, as the treatment editor offers them; none for another.
TEST_F(BillingServices, AProceduresNDCPresetsAreOfferedByName) {
    const auto billing = CoProcedureSvcBilling::Create(Session->Message, Session->Channel);
    // The caller owns the list, and the items read below belong to it, so it has to live as long
    // as they are used.
    const std::unique_ptr<TProcNDCItems> presets = billing->NDCPresetsForProcedureCode(37);
    // ASSERT, because the items are read by index below.
    ASSERT_EQ(presets->Count(), 2);
    EXPECT_EQ((*presets)[0]->NDCName(), QStringLiteral("Dexamethasone 10 mg/mL vial"));
    // Item 1 is the 4 mg vial, since the order by name puts "10 mg" first. Its number, unit and
    // price are those that the table PROCNDCByProcCode gives for the same procedure.
    EXPECT_EQ((*presets)[1]->NDCNumber(), QStringLiteral("63323016501"));
    EXPECT_EQ((*presets)[1]->NDCQuantityQualifier(), QStringLiteral("ML"));
    // The price arrives here as a double, and 2.35 has no exact binary form, so it is compared
    // with a tolerance of a few units in the last place.
    EXPECT_DOUBLE_EQ((*presets)[1]->NDCUnitPrice(), 2.35);
    // A procedure without presets gives an empty list and not a null pointer, so its Count can be
    // asked directly.
    EXPECT_EQ(billing->NDCPresetsForProcedureCode(9)->Count(), 0);
}
