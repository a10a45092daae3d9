/*
 * Runs 835 remittance files through the reader against a live test database and checks the rows,
 * warnings and errors that come out. Most tests build a file from the fixture segments, pass it to
 * Load, then compare SQL results with literal strings. Amounts are compared in whole cents and
 * dates are turned back from day numbers inside the queries. Two tests go below the reader to the
 * batches that carry its statements, and one compares its claims and warnings with those of
 * external X12 parsers where they are installed. Tests share one database and some add triggers or
 * change a client limit, so each must undo what it changed.
 */
#include "BillingSuite.h"
#include "RemitFixtures.h"

#include "uANSIX12v5010Remit.h"
#include "uEDIPlugInManager.h"
#include "uLegacyData.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "KVSvrCoreBatch_Intf.h"
#include "KVSvrCore_Intf.h"

#include "RO/Proxy.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace RemitFixtures;

// Every test gets its own instance, so Dir is new each time, while the database and the service
// client outlive it.
class RemitReader : public TBillingSuite {
protected:
    // The base SetUp must come first, as the statements after it need its database. The two
    // doctors get fixed, different NPIs, so that the DOCTORID values expected below do not hang on
    // what the test data holds.
    void SetUp() override {
        TBillingSuite::SetUp();
        ClearRemits();
        Exec(QStringLiteral("UPDATE Doctors SET NPINUMBER = '1467503221' WHERE DoctorID = 2"));
        Exec(QStringLiteral("UPDATE Doctors SET NPINUMBER = '1234567893' WHERE DoctorID = 1"));
        LogInAsAdmin();
    }
    // Detail tables are emptied before the tables they refer to: RemitsLR before RemitsLI, REMITCR
    // before RemitsCL, Remits last. ObjManObjects is left alone, which is why tests compare its
    // count with an earlier one instead of with zero.
    static void ClearRemits() {
        for (const char *Table :
             {"RemitsLR", "RemitsAdj", "REMITCR", "RemitsLI", "RemitsCL", "Remits"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(Table)));
    }
    // The file read as the loader reads it; the error's text, empty when there was none.
    QString Load(const QString &Text, QStringList *Warnings = nullptr) {
        // The name and the profile number 2 passed below come back in the demo test as
        // ORIGINALFILENAME and CLAIMPROFILEID, so a change here must be made there too.
        const QString Path = WriteFile(Dir, QStringLiteral("ERA-20240306.835"), Text);
        // A new reader for each call, so warnings of one load cannot show up in the next.
        TInterfacePtr<TIANSI8355010> Reader(NewInterfaced<TIANSI8355010>());
        try {
            Reader->ParseRemitFile(Path, QStringLiteral("ERA-20240306.835"), 2, {});
        } catch (const Exception &Error) {
            // On this path Warnings is not touched and keeps what the caller had in it.
            return Error.Message();
        }
        if (Warnings)
            *Warnings = Reader->Warnings();
        return {};
    }
    // A table name cannot be a bound parameter, so it is pasted into the text; pass literals only.
    // If the query gave no row, value(0) would be an empty string and the count 0.
    static int Count(const char *Table) {
        return Rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(Table)))
            .value(0)
            .toInt();
    }
    static int Objects() {
        return Rows(QStringLiteral("SELECT COUNT(*) FROM ObjManObjects")).value(0).toInt();
    }
    // Removes itself and the files written into it when the test ends.
    QTemporaryDir Dir;
};

// The amounts tie together: claim 1 has 20000 = 13000 + 3000 + 4000, and the three claims pay
// 13000 + 0 + 7500 = 20500, which with a provider adjustment of -125 gives the 20625 of the
// remittance. That is why no warning is expected.
TEST_F(RemitReader, TheDemoAnswerStoresExactlyItsRowsAndTheFileOnce) {
    const int ObjectsBefore = Objects();
    QStringList Warnings;
    ASSERT_EQ(Load(Demo835(), &Warnings), QString());
    EXPECT_EQ(Warnings, QStringList());
    // The date columns count days, and adding 2415018.5 makes them the Julian day numbers that
    // SQLite's date() takes: 45357 becomes 2460375.5, which is 2024-03-06. In SQL a NULL joined
    // with || makes the whole string NULL, so a single missing column fails the comparison.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT REMITAMOUNT || '|' || REMITCHECKNUMBER || '|' || EFT || '|' || "
                  "date(REMITDATE + 2415018.5) || '|' || date(REMITCHECKDATE + 2415018.5) || '|' "
                  "|| PAYOR || '|' || PAYERCITY || '|' || PAYEE || '|' || PAYEEZIPCODE || '|' || "
                  "REMITSTATUS || '|' || CLAIMPROFILEID || '|' || ORIGINALFILENAME FROM Remits")),
              QStringList{QStringLiteral("20625|883201|T|2024-03-06|2024-03-05|MEDICARE PART "
                                         "B|BALTIMORE|KELVARO FAMILY PRACTICE|62701|U|2|"
                                         "ERA-20240306.835")});
    // The TS3 of the second header names the provider of its own claim only; CLP05 is kept;
    // the claim-level CO counts in its claim's write-off.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT PATIENTID || '|' || DOCTORID || '|' || date(CLAIMDATE + 2415018.5) || "
                  "'|' || CLAIMAMOUNT || '|' || PAYMENTAMOUNT || '|' || PATIENTRESPAMOUNT || '|' "
                  "|| WRITEOFFAMOUNT || '|' || INTERESTPAID || '|' || CLAIMSTATUSCODE || '|' || "
                  "CLAIMCONTROLNUMBER || '|' || PATIENTNAME || '|' || HIC FROM RemitsCL ORDER BY "
                  "PATIENTID")),
              (QStringList{
                  QStringLiteral("1|2|2024-02-12|20000|13000|3000|4000|0|1|24061800412|ALVAREZ, "
                                 "MARCO ANTONIO|1EG4TE5MK72"),
                  QStringLiteral("5|2|2024-04-08|15000|0|0|15000|0|4|24061800413|BRENNAN, THOMAS "
                                 "J|3HN7KA2PQ19"),
                  QStringLiteral("10|1|2024-01-15|10000|7500|0|2500|125|1|24061800414|NGUYEN, "
                                 "LINH|5KT2XY7AB33")}));
    // SVC03 as sent: the denied line stays paid nothing.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT LINEITEMCONTROLNUMBER || '|' || PROCEDURECODE || '|' || "
                  "COALESCE(PROCEDURECODEMODIFIER1, '') || '|' || POSCODE || '|' || "
                  "SUBMITTEDAMOUNT || '|' || PAYMENTAMOUNT || '|' || PATIENTRESPAMOUNT || '|' || "
                  "WRITEOFFAMOUNT || '|' || date(SERVICETODATE + 2415018.5) FROM RemitsLI ORDER "
                  "BY LINEITEMCONTROLNUMBER")),
              (QStringList{QStringLiteral("1|99214||11|12000|9000|1000|2000|2024-02-12"),
                           QStringLiteral("2|94010|25|11|8000|4000|2000|2000|2024-02-12"),
                           QStringLiteral("1101|99214||11|15000|0|0|15000|2024-04-08")}));
    // Equal rows are expected twice: both lines of claim 1 carry CO 45 of 2000. The one row of
    // type C, 2500, is the write-off of claim 10, which has no lines of its own.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DETAILTYPE || '|' || GROUPCODE || '|' || "
                                  "ADJUSTMENTCODE || '|' || ADJUSTMENTAMOUNT FROM RemitsAdj "
                                  "ORDER BY DETAILTYPE, ADJUSTMENTAMOUNT, GROUPCODE")),
              (QStringList{QStringLiteral("C|CO|45|2500"), QStringLiteral("L|PR|2|1000"),
                           QStringLiteral("L|CO|45|2000"), QStringLiteral("L|CO|45|2000"),
                           QStringLiteral("L|PR|2|2000"), QStringLiteral("L|CO|18|15000")}));
    // The joins here and in the next check show that a remark code hangs on the right parent,
    // which a bare count would not.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LI.PROCEDURECODE || '|' || LR.REMITREMARKCODE FROM "
                                  "RemitsLR LR JOIN RemitsLI LI USING (REMITLINEITEMID)")),
              QStringList{QStringLiteral("99214|N130")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT CL.PATIENTID || '|' || CR.REMITREMARKCODE FROM "
                                  "REMITCR CR JOIN RemitsCL CL USING (REMITCLAIMID)")),
              QStringList{QStringLiteral("5|MA130")});
    // One more object and, below, one remittance that finds its object by OBJMANID: together they
    // show the file was stored once and linked.
    EXPECT_EQ(Objects(), ObjectsBefore + 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Remits R JOIN ObjManObjects O ON "
                                  "O.ObjManID = R.OBJMANID")),
              QStringList{QStringLiteral("1")});
}

// Two sets in the first group and one in the second must give three Remits rows, dated 2, 2 and 1
// by group, all pointing to a single stored file.
TEST_F(RemitReader, EachRemittanceTakesTheDateOfItsOwnGroup) {
    ASSERT_EQ(Load(Remit835({{QStringLiteral("20240306"), {Demo835Set(), Demo835Set()}},
                             {QStringLiteral("20240311"), {Demo835Set()}}})),
              QString());
    EXPECT_EQ(Rows(QStringLiteral("SELECT date(REMITDATE + 2415018.5) || '|' || COUNT(*) || '|' "
                                  "|| COUNT(DISTINCT OBJMANID) FROM Remits GROUP BY REMITDATE "
                                  "ORDER BY REMITDATE")),
              (QStringList{QStringLiteral("2024-03-06|2|1"), QStringLiteral("2024-03-11|1|1")}));
    // Needed besides the query above, where each date has one OBJMANID but the two dates could
    // still have different ones.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(DISTINCT OBJMANID) FROM Remits")),
              QStringList{QStringLiteral("1")});
}

// The cases where the stored rows differ from a plain walk over the segments.
TEST_F(RemitReader, TheLoopsDecideWhatEachSegmentBelongsTo) {
    // Removes the given number of segments at a position, then inserts the new ones there.
    // Inserting from last to first keeps their order: for {A, B} at 29, B goes in at 29 and A then
    // pushes it to 30. Set is a copy, so Demo stays whole for the next case.
    const auto With = [](QStringList Set, int At, const QStringList &Insert, int Remove = 0) {
        for (int i = 0; i < Remove; ++i)
            Set.removeAt(At);
        for (int i = int(Insert.size()) - 1; i >= 0; --i)
            Set.insert(At, Insert[i]);
        return Set;
    };
    // The positions used in the cases (10, 12, 29, 33) count segments of this list from zero;
    // adding or removing a segment in the fixture shifts them.
    const QStringList Demo = Demo835Set();
    const struct {
        const char *Case;
        QStringList Set;
        const char *Query;
        // Amounts are in cents, so a CLP05 of 35 is expected as 3500. The added claim 11 makes 4
        // claims out of the demo's 3. In the last case no doctor is found, giving -1, while the
        // POSCODE 11 equals the facility code in the claim's own CLP.
        const char *Expected;
    } Cases[] = {
        // A walk gives the second header's TS3 to the claim before it (doctor 1).
        {"a TS3 between claims", Demo, "SELECT DOCTORID FROM RemitsCL WHERE PATIENTID = 5", "2"},
        // A walk invents 150 - 0 - 150 = 0 here, and 40.00 for a line paid 0 with CO 60.
        {"SVC03 as sent",
         With(Demo, 29, {QStringLiteral("SVC*HC:99215*150*0**1"), QStringLiteral("CAS*CO*60*60")},
              4),
         "SELECT PAYMENTAMOUNT FROM RemitsLI WHERE PROCEDURECODE = '99215'", "0"},
        // A walk passes over claim-level CAS and LQ.
        {"claim-level CAS", Demo, "SELECT COUNT(*) FROM RemitsAdj WHERE DETAILTYPE = 'C'", "1"},
        {"LQ codes", Demo, "SELECT COUNT(*) FROM RemitsLR", "1"},
        // A walk writes the lines' PR sum (0) over CLP05.
        {"CLP05 kept",
         With(Demo, 12, {QStringLiteral("CLP*1*1*200*130*35*MB*24061800412*11*1")}, 1),
         "SELECT PATIENTRESPAMOUNT FROM RemitsCL WHERE PATIENTID = 1", "3500"},
        // A walk ends the claims at the LX after a line-less claim.
        {"no claim skipped after a line-less one",
         With(Demo, 33, {QStringLiteral("LX*3"), QStringLiteral("CLP*11*1*10*10*0*MB*9*11*1")}),
         "SELECT COUNT(*) FROM RemitsCL", "4"},
        // A walk matches "%11%" against any provider number.
        {"REF*LU not a pattern",
         With(Demo, 10,
              {QStringLiteral("LX*1"), QStringLiteral("CLP*12*1*10*10*0*MB*9*11*1"),
               QStringLiteral("SVC*HC:99213*10*10**1"), QStringLiteral("REF*LU*X11X")},
              2),
         "SELECT DOCTORID || '|' || POSCODE FROM RemitsCL JOIN RemitsLI USING (REMITCLAIMID) "
         "WHERE PATIENTID = 12",
         "-1|11"},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        // Several queries count a whole table, so rows of the previous case would spoil the
        // result.
        ClearRemits();
        // Plants a provider number of doctor 1 that contains X11X without being equal to it, so
        // any match by part of the text would give doctor 1 instead of -1. The fixed id with OR
        // REPLACE lets the statement run again for each case.
        Exec(QStringLiteral("INSERT OR REPLACE INTO ProvNum (PROVIDERNUMBERID, "
                            "PROVIDERNUMBERTYPEID, DOCTORID, LOCATIONID, PROVIDERNUMBER) SELECT "
                            "9901, MIN(PROVIDERNUMBERTYPEID), 1, (SELECT MIN(LOCATIONID) FROM "
                            "LOCATIONS), 'AX11XB' FROM ProvNumT"));
        ASSERT_EQ(Load(Remit835({{QStringLiteral("20240306"), {Case.Set}}})), QString());
        // The list has one entry, so a query giving no row or two rows fails as well as one giving
        // a wrong value.
        EXPECT_EQ(Rows(QLatin1String(Case.Query)), QStringList{QLatin1String(Case.Expected)});
    }
}

// A balance that does not hold is reported but does not stop the load. The warnings come in a
// fixed order, the line's before the remittance's.
TEST_F(RemitReader, TheBalancesThatDoNotHoldAreWarningsNamingTheClaim) {
    QStringList Set = Demo835Set();
    Set[0].replace(QStringLiteral("206.25"), QStringLiteral("200.00"));
    // The line was paid 40 and now says 45: 80 less adjustments of 20 + 20 is 40. The remittance
    // warning still speaks of 205.00 because that sum comes from the claims' payments, 130 + 0 +
    // 75, not from the lines. 205.00 less -1.25 is 206.25, not the 200.00 set above.
    Set[21] = QStringLiteral("SVC*HC:94010:25*80*45**1");
    QStringList Warnings;
    ASSERT_EQ(Load(Remit835({{QStringLiteral("20240306"), {Set}}}), &Warnings), QString());
    EXPECT_EQ(Warnings,
              (QStringList{QStringLiteral("Claim 1, line 2 (94010): the charge of 80.00 less its "
                                          "adjustments of 40.00 is not its payment of 45.00."),
                           QStringLiteral("Remittance 883201: the payment of 200.00 is not the "
                                          "claims' payments of 205.00 less the provider "
                                          "adjustments of -1.25.")}));
    EXPECT_EQ(Count("RemitsLI"), 3) << "stored as sent";
}

// Each file goes wrong at a different depth: cut off after claim 1 has been read, an amount deep
// inside a set, or the wrong kind of set altogether. Rows written while reading would therefore be
// left behind in the first two.
TEST_F(RemitReader, AFileThatFailsStoresNothingAndLeavesNoObject) {
    const int ObjectsBefore = Objects();
    const QString Demo = Demo835();
    const struct {
        const char *Case;
        QString Text;
        const char *Error;
    } Cases[] = {
        {"truncated", Demo.left(Demo.indexOf(QStringLiteral("CLP*5"))), ""},
        {"three decimals",
         Remit835({{QStringLiteral("20240306"),
                    {QStringList(Demo835Set())
                         .replaceInStrings(QStringLiteral("AMT*I*1.25"),
                                           QStringLiteral("AMT*I*1.255"))}}}),
         "The amount 1.255 has more than two decimals"},
        {"not an 835 set",
         Interchange(QStringLiteral("HP"), QStringLiteral("837"), QStringLiteral("005010X222A1"),
                     {{QStringLiteral("20240306"), {{QStringLiteral("BHT*0019")}}}}),
         "Expected: 835 - Actual: 837"},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        const QString Error = Load(Case.Text);
        // Every failure is wrapped with the file's name, so the user can tell which file of
        // several was refused.
        EXPECT_TRUE(
            Error.startsWith(QStringLiteral("Remit file: ERA-20240306.835\nError Message: ")))
            << Error.toStdString();
        EXPECT_TRUE(Error.contains(QLatin1String(Case.Error))) << Error.toStdString();
    }
    // A row the server refuses.
    Exec(QStringLiteral("CREATE TRIGGER RefuseLR BEFORE INSERT ON RemitsLR BEGIN SELECT "
                        "RAISE(ABORT, 'refused'); END"));
    // The file itself is good here; the failure comes from the database while storing, and its
    // text must reach the caller. EXPECT rather than ASSERT lets the DROP below run even when this
    // check fails.
    EXPECT_TRUE(Load(Demo).contains(QStringLiteral("refused")));
    Exec(QStringLiteral("DROP TRIGGER RefuseLR"));
    // Nothing was cleared between the cases, so this one look at the end catches a row left by any
    // of them.
    for (const char *Table : {"Remits", "RemitsCL", "RemitsLI", "RemitsAdj", "RemitsLR", "REMITCR"})
        EXPECT_EQ(Count(Table), 0) << Table;
    EXPECT_EQ(Objects(), ObjectsBefore);
}

// A file whose rows outgrow one message goes to the server in parts under one server batch:
// stored whole, or (a row refused in the first, a middle or the last part) not at all.
TEST_F(RemitReader, RowsBeyondOneMessageGoInPartsAndAreStoredAllOrNothing) {
    TLegacyDataSvcClient &Client = LegacyDataSvcClient();
    // The client is shared with the other tests, so the limit is kept to be put back.
    const qint64 Limit = Client.MaxPartBytes();
    // Every statement a part of its own.
    Client.SetMaxPartBytes(1);
    // Acts as a scope guard: a shared_ptr calls its deleter even when it holds null, so the limit
    // is restored on every way out, including the early return of a failed ASSERT. Client and
    // Limit are captured by reference and are declared earlier, so they still exist then.
    const std::shared_ptr<void> Restore(nullptr, [&](void *) { Client.SetMaxPartBytes(Limit); });
    {
        // Exercises the parts without the reader. Each statement is longer than the 1-byte limit,
        // so three inserts make three pending parts, and they are stored once the transaction
        // commits.
        TZOLTTransaction Transaction;
        for (const char *Code : {"N1", "N2", "N3"}) {
            TZOLTAbstractQuery Query;
            Query.SQL()->SetText(QStringLiteral("INSERT INTO REMITCR (REMITCLAIMID, "
                                                "REMITREMARKCODE) VALUES ('C1', :CODE)"));
            Query.ParamByName(QStringLiteral("CODE"))->SetAsString(QLatin1String(Code));
            Query.ExecSQL();
        }
        EXPECT_EQ(Client.PendingParts(), 3);
        Transaction.Commit();
    }
    EXPECT_EQ(Count("REMITCR"), 3);
    ClearRemits();

    // Taken before the good load, whose stored file ClearRemits does not delete. The count
    // therefore stays at one more through all the refused loads below.
    const int ObjectsBefore = Objects();
    ASSERT_EQ(Load(Demo835()), QString());
    // Proves that the limit does not change the outcome: the counts are those of the demo file
    // loaded whole.
    const QList<int> Stored = {Count("Remits"),    Count("RemitsCL"), Count("RemitsLI"),
                               Count("RemitsAdj"), Count("RemitsLR"), Count("REMITCR")};
    EXPECT_EQ(Stored, (QList<int>{1, 3, 3, 6, 1, 1}));
    ClearRemits();
    // The trigger has the same name in each round and must be dropped before the next one is
    // created. All six tables are checked each time, since parts sent before or after the refused
    // one must not survive either.
    for (const char *Table : {"Remits", "RemitsLI", "REMITCR"}) {
        SCOPED_TRACE(Table);
        Exec(QStringLiteral("CREATE TRIGGER RefusePart BEFORE INSERT ON %1 BEGIN SELECT "
                            "RAISE(ABORT, 'refused'); END")
                 .arg(QLatin1String(Table)));
        EXPECT_TRUE(Load(Demo835()).contains(QStringLiteral("refused")));
        Exec(QStringLiteral("DROP TRIGGER RefusePart"));
        for (const char *Each :
             {"Remits", "RemitsCL", "RemitsLI", "RemitsAdj", "RemitsLR", "REMITCR"})
            EXPECT_EQ(Count(Each), 0) << Each;
        EXPECT_EQ(Objects(), ObjectsBefore + 1);
    }
}

// The server keeps a batch for the session that began it, and only until it runs, is cancelled
// or a new one begins: a part of a batch it no longer holds stores nothing.
TEST_F(RemitReader, ABatchInPartsIsTheSessionsUntilItRunsOrGoes) {
    // A second proxy over the client's own message and channel. Setting the service name on this
    // one leaves the shared client pointing at its own service.
    TRORemoteService Remote(LegacyDataSvcClient().RemoteSvc()->Message(),
                            LegacyDataSvcClient().RemoteSvc()->Channel());
    Remote.SetServiceName(QStringLiteral("LegacyBatchSvc"));
    const TInterfacePtr<ILegacyBatchSvc> Batch = Remote.GetService<ILegacyBatchSvc>();
    // Gives a part with a single insert, its code pasted into the SQL, so pass plain literals. The
    // caller's temporary lives until the end of the full expression, long enough for the call that
    // takes its pointer.
    const auto Part = [](const char *Code) {
        auto Array = std::make_unique<TLegacySQLArray>();
        TLegacySQL *Statement = Array->Add();
        Statement->SetSQL(QStringLiteral("INSERT INTO REMITCR (REMITCLAIMID, REMITREMARKCODE) "
                                         "VALUES ('C1', '%1')")
                              .arg(QLatin1String(Code)));
        return Array;
    };
    TIntegerArray None;
    const QString First = Batch->LegacyBatchBegin();
    Batch->LegacyBatchAdd(First, Part("N1").get());
    // Beginning a second batch drops the first together with N1, so both calls on First below must
    // throw.
    const QString Second = Batch->LegacyBatchBegin();
    EXPECT_NE(First, Second);
    EXPECT_THROW(Batch->LegacyBatchExec(First, Part("N2").get(), &None, &None), Exception);
    EXPECT_THROW(Batch->LegacyBatchAdd(First, Part("N2").get()), Exception);
    Batch->LegacyBatchAdd(Second, Part("N3").get());
    // Cancelling discards N3, and the id is dead from then on.
    Batch->LegacyBatchCancel(Second);
    EXPECT_THROW(Batch->LegacyBatchExec(Second, Part("N4").get(), &None, &None), Exception);
    // N1 to N4 were each dropped, cancelled or refused, so none may be in the table.
    EXPECT_EQ(Count("REMITCR"), 0);
    const QString Third = Batch->LegacyBatchBegin();
    Batch->LegacyBatchAdd(Third, Part("N5").get());
    // Exec brings the last part with it: N6 runs along with N5, which the server was holding.
    Batch->LegacyBatchExec(Third, Part("N6").get(), &None, &None);
    EXPECT_EQ(Rows(QStringLiteral("SELECT REMITREMARKCODE FROM REMITCR ORDER BY 1")),
              (QStringList{"N5", "N6"}));
    // Running a batch uses it up, so its id cannot be run a second time.
    EXPECT_THROW(Batch->LegacyBatchExec(Third, Part("N7").get(), &None, &None), Exception);
    ClearRemits();
}

// Another reader's view of the file: its claims and the balances that do not hold, one a line.
QStringList RemitReaderLines(QProcess &Reader, const QString &Program,
                             const QStringList &Arguments) {
    // The process comes from the caller so that its environment can be set before the start. Empty
    // pieces are skipped because the newline at the end of the output would otherwise add an empty
    // line to the comparison.
    Reader.start(Program, Arguments);
    Reader.waitForFinished(30000);
    EXPECT_EQ(Reader.exitCode(), 0) << Reader.readAllStandardError().toStdString();
    return QString::fromLatin1(Reader.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Loading the module with an empty program exits with 0 only if Perl can find and compile it.
bool HavePerlX12For835() {
    return !QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty() &&
           QProcess::execute(QStringLiteral("perl"),
                             {QStringLiteral("-MX12::Parser"), QStringLiteral("-e1")}) == 0;
}

// The second argument is the loop definition that X12::Parser works from, read from a fixed path.
QStringList PerlX12On835(const QString &Path) {
    QProcess Perl;
    return RemitReaderLines(
        Perl, QStringLiteral("perl"),
        {QStringLiteral(KV_SOURCE_DIR "/Tests/Shared/Main/EDI/x12-835-check.pl"), Path,
         QStringLiteral("/usr/share/perl5/X12/Parser/cf/835_004010X091.cf")});
}

// Where scripts/setup installs node-x12.
const QString RemitNodeModules = QStringLiteral("/opt/kelva-node/node_modules");

// Looks only for the files and starts nothing.
bool HaveNodeX12For835() {
    return !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() &&
           QFileInfo::exists(RemitNodeModules + QStringLiteral("/node-x12/package.json"));
}

QStringList NodeX12On835(const QString &Path) {
    QProcess Node;
    // The given environment replaces the inherited one, so it starts as a copy of it. NODE_PATH
    // lets the script find node-x12 although it lives outside the module folder.
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("NODE_PATH"), RemitNodeModules);
    Node.setProcessEnvironment(Environment);
    return RemitReaderLines(
        Node, QStringLiteral("node"),
        {QStringLiteral(KV_SOURCE_DIR "/Tests/Client/Billing/Claims/x12-835-check.js"), Path});
}

// Our warnings in the other reader's words.
QStringList WarningKeys(const QStringList &Warnings) {
    static const QRegularExpression Line(QStringLiteral("^Claim (\\S+), line (\\d+) "));
    static const QRegularExpression Claim(QStringLiteral("^Claim (\\S+): the (charge|patient)"));
    static const QRegularExpression Remit(QStringLiteral("^Remittance (\\S+): "));
    QStringList Keys;
    for (const QString &Warning : Warnings) {
        if (const auto M = Line.match(Warning); M.hasMatch())
            Keys << QStringLiteral("LINE %1 %2").arg(M.captured(1), M.captured(2));
        else if (const auto C = Claim.match(Warning); C.hasMatch())
            Keys << (C.captured(2) == QLatin1String("charge") ? QStringLiteral("CHARGE ")
                                                              : QStringLiteral("PR ")) +
                        C.captured(1);
        else if (const auto R = Remit.match(Warning); R.hasMatch())
            Keys << QStringLiteral("PAYMENT ") + R.captured(1);
    }
    return Keys;
}

// Compares two files, one in balance and one not, so the readers must agree both on silence and on
// complaints.
TEST_F(RemitReader, OtherReadersSeeTheSameClaimsAndTheSameBalances) {
    const struct {
        const char *Name;
        bool Installed;
        QStringList (*Read)(const QString &);
    } Readers[] = {{"X12::Parser (libx12-parser-perl)", HavePerlX12For835(), PerlX12On835},
                   {"node-x12 (strict)", HaveNodeX12For835(), NodeX12On835}};
    QStringList OffBalance = Demo835Set();
    OffBalance[0].replace(QStringLiteral("206.25"), QStringLiteral("200.00"));
    OffBalance[21] = QStringLiteral("SVC*HC:94010:25*80*45**1");
    OffBalance[36] = QStringLiteral("CAS*CO*45*20");
    int Read = 0;
    for (const QString &Text :
         {Demo835(), Remit835({{QStringLiteral("20240306"), {OffBalance}}})}) {
        ClearRemits();
        QStringList Warnings;
        ASSERT_EQ(Load(Text, &Warnings), QString());
        // The check scripts must print claims in just this form, with the payment in cents, such
        // as "CLAIM 1 13000".
        QStringList Ours = Rows(QStringLiteral("SELECT 'CLAIM ' || PATIENTID || ' ' || "
                                               "PAYMENTAMOUNT FROM RemitsCL ORDER BY PATIENTID"));
        Ours << WarningKeys(Warnings);
        // Both sides are sorted, because claims and warnings are gathered in different orders.
        // Duplicates still count.
        Ours.sort();
        const QString Path = WriteFile(Dir, QStringLiteral("oracle.835"), Text);
        for (const auto &Reader : Readers) {
            if (!Reader.Installed)
                continue;
            SCOPED_TRACE(Reader.Name);
            QStringList Theirs = Reader.Read(Path);
            Theirs.sort();
            EXPECT_EQ(Ours, Theirs);
            // Counts comparisons made, so that a machine with neither parser reports a skip
            // instead of a pass that compared nothing.
            ++Read;
        }
    }
    if (Read == 0)
        GTEST_SKIP() << "neither X12::Parser nor node-x12 is installed";
}

// Needs no database, so it does without the fixture. The sign covers the fraction too: -1.25 is
// -125, not -100 + 25. Zeros after the second decimal are accepted, as in 12.300, but another
// digit there is refused rather than rounded.
TEST(RemitAmounts, WholeCentsOrRefused) {
    const struct {
        const char *Text;
        long long Cents;
    } Good[] = {{"", 0},         {"0", 0},    {"12", 1200},     {"12.5", 1250},
                {"-1.25", -125}, {".75", 75}, {"12.300", 1230}, {"1234567.89", 123456789}};
    for (const auto &Case : Good)
        EXPECT_EQ(T835Reader::Cents(QLatin1String(Case.Text)), Case.Cents) << Case.Text;
    // A lone sign or point is refused although empty text counts as 0, and so is an exponent.
    for (const char *Bad : {"1.255", "12a", "-", ".", "1.2.3", "1e5"})
        EXPECT_THROW(T835Reader::Cents(QLatin1String(Bad)), Exception) << Bad;
}

// Load creates the reader class directly, so only this test would notice if it were no longer
// registered under its id.
TEST_F(RemitReader, TheRegistryHandsOutTheReaderByItsEDIID) {
    TInterfacePtr<IEDIRemit> Reader = GetEDIRemitIntf(QLatin1String(ANSIX12v5010::Remit835EDIID));
    ASSERT_TRUE(Reader);
}

} // namespace
