// A current-health summary drop-in for a patient with 30 history sections of 50 values each,
// through the client's query layer to KVLocalServer over loopback TCP (the family history and
// the three kinds of history read, then the section, its headings and blank lines and one copy
// statement per history section in one batch), beside the same statements run directly on the
// SQLite file in the same run.

#include "uTemplateBrokerExecute.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "RTL/DateTime.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

namespace {

// Compares building a summary section through the template code with issuing equivalent statements
// by hand. The fill creates history sections with their values, and an encounter E1 that receives
// the results. The first benchmark makes one call per pass and leaves reading and writing to it.
// The second looks up the history sections, collects their IDs, and then writes a new section with
// headings, blank lines and copied values inside one transaction. That benchmark commits on every
// pass, so the database grows while it runs.
constexpr int Sections = 30;
constexpr int ValuesPerSection = 50;

// Always 32 characters: B7 and the number padded to 30 digits. The fill uses it for the section
// and again for the values that belong to it.
QString SectionID(int Section) {
    return QStringLiteral("B7%1").arg(Section, 30, 10, QLatin1Char('0'));
}

void FillHealthSummaryBench(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex) "
                                   "VALUES (1, 'Bench', 'Patient', 'F')"));
    for (int Section = 1; Section <= Sections; ++Section) {
        // Every section is stored with bridge type SOH. Of the three kinds looked up by the direct
        // benchmark, FH and SUH therefore find nothing from this fill, and SOH supplies the 30
        // sections.
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, "
                                   "BRIDGETYPE, TEMPLATEBROKERID, TEMPLATEBROKERTYPE, "
                                   "TEMPLATEBROKERLABEL, TEMPLATEBROKERCLASS, ORDERID) VALUES (?, "
                                   "'', 1, 'SOH', 'S', 'USR', ?, 'SOH', ?)"),
                    {SectionID(Section), QStringLiteral("Social %1").arg(Section), Section});
        // The value key joins A7, the section in two digits and the value in 28, again 32
        // characters: section 3, value 5 is A703, then 27 zeros and 5. Two digits are enough for
        // section numbers up to 99. ORDERID runs from 1 to 50 within a section, which the copy
        // step relies on for its numbering.
        for (int Value = 1; Value <= ValuesPerSection; ++Value)
            BenchSqlRun(Db,
                        QStringLiteral("INSERT INTO ChTmpVal (VALUEITEMID, BRIDGEID, "
                                       "TEMPLATEITEMID, PARENTID, ITEMTYPE, ITEMVALUE, "
                                       "GRAMMATICTEXT, ORDERID) VALUES (?, ?, ?, '-1', 'S', "
                                       "'value', 'Answer ~.', ?)"),
                        {QStringLiteral("A7%1%2")
                             .arg(Section, 2, 10, QLatin1Char('0'))
                             .arg(Value, 28, 10, QLatin1Char('0')),
                         SectionID(Section), QStringLiteral("I%1").arg(Value), Value});
    }
    BenchSqlRun(Db, QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                                   "ENCOUNTERSTATUS) VALUES ('E1', 1, 45400, 'N')"));
}

struct THealthSummaryBench {
    TBenchSession Session{
        "KVHealthSummaryDropInBench", &FillHealthSummaryBench, {120000, false, true}};
    TBareTestGlobals Globals;

    THealthSummaryBench() { SetZOLTGlobals(&Globals); }
    // Clears the global pointer before the Globals member it refers to is destroyed.
    ~THealthSummaryBench() { SetZOLTGlobals(nullptr); }
};

THealthSummaryBench &Bench() {
    static THealthSummaryBench Instance;
    return Instance;
}

void BM_HealthSummaryDropIn(benchmark::State &State) {
    Bench();
    for (auto _ : State)
        TTemplateBrokerDropInExecute::AddDropInTemplate(
            QStringLiteral("CHS"), QStringLiteral("E1"), true, nullptr, 1,
            QStringLiteral("Current Health"), QStringLiteral("HPI"), QStringLiteral("CHS"),
            QString(), 1, TDateTime(45400));
}
BENCHMARK(BM_HealthSummaryDropIn)->Unit(benchmark::kMillisecond);

// The same reads, then the section, 30 headings, 29 blank lines and 30 copies in one
// transaction on the file.
void BM_SameStatementsOnTheFile(benchmark::State &State) {
    THealthSummaryBench &B = Bench();
    QSqlDatabase Db =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
    Db.setDatabaseName(B.Session.File);
    Db.open();
    // Static, because the benchmark library may call this function several times while it settles
    // the iteration count. A local counter would start again at 1 and repeat section keys that
    // earlier calls have already committed to the file.
    static int Run = 0;
    // Runs one query to its end and returns the first column of each row as text. Values are bound
    // by position, so their order must match the question marks. For the ChBridge query the result
    // is used as section IDs, which requires BRIDGEID to be the table's first column.
    const auto Read = [&Db](const QString &Sql, const QVariantList &Values) {
        QSqlQuery Query(Db);
        Query.prepare(Sql);
        for (const QVariant &Value : Values)
            Query.addBindValue(Value);
        Query.exec();
        QStringList IDs;
        while (Query.next())
            IDs << Query.value(0).toString();
        return IDs;
    };
    for (auto _ : State) {
        ++Run;
        const QString Bridge = QStringLiteral("D%1").arg(Run, 31, 10, QLatin1Char('0'));
        // The result is dropped on purpose; the query is run for its cost alone.
        Read(QStringLiteral("SELECT FAMILYHEALTHHISTORY.*, DIAGCODE.DIAGNOSISCODE, "
                            "DIAGCODE.DIAGNOSISCODENAME FROM FAMILYHEALTHHISTORY INNER JOIN "
                            "DIAGCODE ON DIAGCODE.DIAGNOSISCODEID = "
                            "FAMILYHEALTHHISTORY.DIAGNOSISCODEID WHERE "
                            "FAMILYHEALTHHISTORY.PATIENTID = ? ORDER BY "
                            "FAMILYHEALTHHISTORY.FAMILYMEMBER"),
             {1});
        QStringList Copied;
        for (const char *Kind : {"FH", "SOH", "SUH"})
            Copied << Read(QStringLiteral("SELECT * FROM ChBridge WHERE OwnerID = ? AND PatientID "
                                          "= ? AND BridgeType = ? ORDER BY OrderID"),
                           {QStringLiteral(""), 1, QLatin1String(Kind)});
        // One transaction covers all writes of a pass. Without it SQLite would commit every INSERT
        // on its own, and the time would mostly measure those commits.
        Db.transaction();
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, "
                                   "BRIDGETYPE, BRIDGESTATUS, BRIDGEDATE, ORDERID, "
                                   "TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERLABEL, "
                                   "TEMPLATEBROKERTYPE, TEMPLATEBROKERCLASS) VALUES (?, 'E1', 1, "
                                   "'', '', 45400, 1, 'CHS', '', 'Current Health', 'CHS', "
                                   "'HPI')"),
                    {Bridge});
        int Order = 0;
        for (int Section = 0; Section < Copied.size(); ++Section) {
            // Starts a new number range for each history section, well above the 50 values copied
            // into the previous one. The first heading gets 100000 and leaves Order at 100001, so
            // its values land on 100002 to 100051. The second section has its blank line at
            // 200001, its heading at 200002 and its values at 200004 to 200053.
            Order += 100000;
            // Writes one text row and advances Order, which is captured by reference, so
            // successive calls number themselves in sequence.
            const auto Line = [&](const char *Type, const QString &Text) {
                BenchSqlRun(Db,
                            QStringLiteral("INSERT INTO ChTmpVal (VALUEITEMID, BRIDGEID, "
                                           "TEMPLATEITEMID, PARENTID, ITEMTYPE, ITEMVALUE, "
                                           "GRAMMATICTEXT, ORDERID, NEWLINEBEFORE, NEWLINEAFTER, "
                                           "RENDERINPARENT) VALUES (upper(hex(randomblob(16))), "
                                           "?, '', '-1', ?, 'T', ?, ?, 'T', 'T', 'F')"),
                            {Bridge, QLatin1String(Type), Text, Order++});
            };
            // A blank line goes between sections and not before the first, hence 29 for 30
            // sections.
            if (Section > 0)
                Line("B", QString());
            Line("B", QStringLiteral("Social"));
            // Copies inside the database, so the values do not pass through the client. Rows get
            // fresh random keys and the new section's ID, while Order shifts their old ORDERID and
            // keeps their sequence. The source is the history section's own ID, so rows copied by
            // earlier passes are not picked up again.
            BenchSqlRun(Db,
                        QStringLiteral("INSERT INTO ChTmpVal (VALUEITEMID, BRIDGEID, ORDERID, "
                                       "TEMPLATEITEMID, PARENTID, NEWLINEAFTER, GRAMMATICTEXT, "
                                       "NEWLINEBEFORE, NEGTEXT, POSTEXT, ITEMTYPE, ITEMVALUE, "
                                       "ITEMMEMOVALUE, RENDERINPARENT) SELECT "
                                       "upper(hex(randomblob(16))), ?, ORDERID + ?, "
                                       "TEMPLATEITEMID, PARENTID, NEWLINEAFTER, GRAMMATICTEXT, "
                                       "NEWLINEBEFORE, NEGTEXT, POSTEXT, ITEMTYPE, ITEMVALUE, "
                                       "ITEMMEMOVALUE, RENDERINPARENT FROM ChTmpVal WHERE "
                                       "BridgeID = ?"),
                        {Bridge, Order, Copied[Section]});
        }
        Db.commit();
    }
    Db.close();
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("direct"));
}
BENCHMARK(BM_SameStatementsOnTheFile)->Unit(benchmark::kMillisecond);

} // namespace
