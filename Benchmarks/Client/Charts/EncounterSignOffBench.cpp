// Bulk signing through KVLocalServer over loopback TCP: per encounter, the note rendered, stored
// in the object manager and signed by the server (the sign-off's own DoSignOff), beside
// rendering the same note alone in the same run. 200 copies of the demo's unsigned encounter
// (its sections but the free text, its values and plan) are signed; 200 more stay unsigned for
// the rendering alone.

#include "uEncounterSignOff.h"

#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "PatientDemoPractice.h"
#include "ServerKeyGlobals.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"

#include <QSqlQuery>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

const QString SignBenchSource = QStringLiteral("C0000000000000000000000000000002");
constexpr int SignBenchCopies = 200;

// The copy's key of a source key: its first letter, the set's letter and the copy's number in
// place of the next three characters, the rest as it was; the same for a key and its references.
QString SignBenchKey(const QString &Column, char Set) {
    return QStringLiteral("substr(%1, 1, 1) || '%2' || substr('00' || n.i, -3) || substr(%1, 6)")
        .arg(Column)
        .arg(QLatin1Char(Set));
}

// Each table's rows of the source encounter, the columns to give the copy's keys.
struct TSignBenchTable {
    const char *Table;
    const char *Where;
    QStringList Keys;
};

void CopySignBenchEncounters(QSqlDatabase &Db, char Set) {
    const QString Source = QLatin1Char('\'') + SignBenchSource + QLatin1Char('\'');
    const QString Bridges =
        QStringLiteral("BRIDGEID IN (SELECT BRIDGEID FROM ChBridge WHERE OWNERID = %1)")
            .arg(Source);
    const std::vector<TSignBenchTable> Tables = {
        {"ChEncntr", "ENCOUNTERID = %1", {"ENCOUNTERID"}},
        // The free-text section's text is an object of its own, not copied.
        {"ChBridge", "OWNERID = %1 AND TEMPLATEBROKERTYPE <> 'TXT'", {"BRIDGEID", "OWNERID"}},
        {"ChTmpVal", nullptr, {"VALUEITEMID", "BRIDGEID"}},
        {"ChProb", "ENCOUNTERID = %1", {"PROBLEMID", "ENCOUNTERID"}},
        {"ChOrder", "ENCOUNTERID = %1", {"ENCORDERID", "ENCOUNTERID"}},
        {"ChMed", "ENCOUNTERID = %1", {"MEDICATIONID", "ENCOUNTERID"}},
        {"CHORDLAB", "ENCOUNTERID = %1", {"LABORDERID", "ENCOUNTERID"}},
        {"CHORDLABTEST",
         "LABORDERID IN (SELECT LABORDERID FROM CHORDLAB WHERE ENCOUNTERID = %1)",
         {"LABORDERTESTID", "LABORDERID"}},
        {"CHVACCINATIONS", "ENCOUNTERID = %1", {"VACCINATIONID", "ENCOUNTERID"}},
        {"CHORDRADIOLOGY", "ENCOUNTERID = %1", {"RADIOLOGYORDERID", "ENCOUNTERID"}},
        {"CHORDRADIOLOGYTESTS",
         "RADIOLOGYORDERID IN (SELECT RADIOLOGYORDERID FROM CHORDRADIOLOGY WHERE ENCOUNTERID = "
         "%1)",
         {"RADIOLOGYORDERTESTID", "RADIOLOGYORDERID"}},
        {"ChOrdRef", "ENCOUNTERID = %1", {"REFERRALID", "ENCOUNTERID"}},
        {"ChOrdEdu", "ENCOUNTERID = %1", {"ORDEREDUCATIONID", "ENCOUNTERID"}},
        {"ChOrdFol", "ENCOUNTERID = %1", {"FOLLOWUPID", "ENCOUNTERID"}},
    };
    for (const TSignBenchTable &Table : Tables) {
        QSqlQuery Info(Db);
        Info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(Table.Table)));
        QStringList Columns, Values;
        while (Info.next()) {
            const QString Column = Info.value(1).toString();
            Columns << Column;
            Values << (Table.Keys.contains(Column, Qt::CaseInsensitive) ? SignBenchKey(Column, Set)
                                                                        : Column);
        }
        const QString Where = Table.Where ? QString::fromLatin1(Table.Where).arg(Source) : Bridges;
        const QString Sql =
            QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1, (WITH "
                           "RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                           "FROM c WHERE i < %4) SELECT i FROM c) n WHERE %5")
                .arg(QLatin1String(Table.Table), Columns.join(u','), Values.join(u','))
                .arg(SignBenchCopies)
                .arg(Where);
        try {
            BenchSqlRun(Db, Sql);
        } catch (const std::runtime_error &E) {
            throw std::runtime_error(Sql.toStdString() + ": " + E.what());
        }
    }
    // Each copy has its sign task, so that its completion is part of what is measured.
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Tasks (TASKID, TASKTYPE, USERID, TASKSTATUS, "
                                   "PATIENTID, DOCTORID, ORDERID, DETAILID, FROMUSERID) SELECT "
                                   "'5%1' || substr(ENCOUNTERID, 3), 'CSN', 1, 'O', PATIENTID, "
                                   "DOCTORID, 100, ENCOUNTERID, -1 FROM ChEncntr WHERE "
                                   "substr(ENCOUNTERID, 2, 1) = '%1'")
                        .arg(QLatin1Char(Set)));
}

QString SignBenchEncounter(char Set, int Copy) {
    return QStringLiteral("C%1%2").arg(QLatin1Char(Set)).arg(Copy, 3, 10, QLatin1Char('0')) +
           SignBenchSource.mid(5);
}

void FillSignBench(QSqlDatabase &Db) {
    // A new database has no charts: the demo practice first, in a transaction of its own.
    Db.commit();
    ApplyPatientDemoPractice(Db);
    Db.transaction();
    CopySignBenchEncounters(Db, 'R');
    CopySignBenchEncounters(Db, 'S');
}

// The globals hand out the session's object manager, to the engine as to the sign-off.
class TSignBenchGlobals : public TBareTestGlobals {
public:
    TBenchSession *Session = nullptr;

protected:
    void OnNeedLegacyObjManIntf(TInterfacePtr<IZOLTObjMan> &ObjMan) override {
        ObjMan = TInterfacePtr<IZOLTObjMan>(NewInterfaced<TZOLTObjectManagerClientLegacyWrapper>(
            CoObjManSvc::Create(Session->Message, Session->Channel),
            CoTmpFileStorageSvc::Create(Session->Message, Session->Channel),
            CoServerToClientFileTransferQueueSvc::Create(Session->Message, Session->Channel)));
    }
};

struct TSignOffBench {
    TBenchSession Session{"KVEncounterSignOffBench", &FillSignBench, {120000, true, true}};
    TSignBenchGlobals Globals;

    TSignOffBench() {
        Globals.Session = &Session;
        SetZOLTGlobals(&Globals);
    }
    ~TSignOffBench() { SetZOLTGlobals(nullptr); }
};

TSignOffBench &SignBench() {
    static TSignOffBench Instance;
    return Instance;
}

void BM_RenderStoreAndSign(benchmark::State &State) {
    TSignOffBench &Bench = SignBench();
    TInterfacePtr<IEncounterSvc> Svc =
        CoEncounterSvc::Create(Bench.Session.Message, Bench.Session.Channel);
    TfrmEncounterSignOff Form(nullptr);
    int Copy = 0;
    for (auto _ : State) {
        const QString EncounterID = SignBenchEncounter('S', Copy++ % SignBenchCopies + 1);
        // A repeated run signs the copies again.
        if (Svc->GetEncounterStatus(EncounterID) == QLatin1String("S")) {
            State.PauseTiming();
            Svc->UnsignEncounter(EncounterID);
            State.ResumeTiming();
        }
        Form.DoSignOff(EncounterID);
    }
    if (Svc->GetEncounterStatus(SignBenchEncounter('S', 1)) != QLatin1String("S"))
        State.SkipWithError("the first copy was not signed");
}
BENCHMARK(BM_RenderStoreAndSign)->Unit(benchmark::kMillisecond)->Iterations(SignBenchCopies);

// The reference: the same note rendered as signing renders it, nothing stored or signed.
void BM_RenderAlone(benchmark::State &State) {
    SignBench();
    int Copy = 0;
    for (auto _ : State) {
        const QByteArray Note =
            TfrmEncounterSignOff::RenderNote(SignBenchEncounter('R', Copy++ % SignBenchCopies + 1));
        benchmark::DoNotOptimize(Note.size());
    }
}
BENCHMARK(BM_RenderAlone)->Unit(benchmark::kMillisecond)->Iterations(SignBenchCopies);

} // namespace
