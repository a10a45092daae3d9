// The Medications tab of a patient with 2,000 medications and 6,000 delivery rows, read through
// KVLocalServer over loopback TCP, beside the same two SELECTs run directly on the SQLite file
// in the same run.

#include "uExploreMedications.h"

#include "uZOLTDLLManager.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "DB/MemDataSet.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

namespace {

// Compares loading a medication list into a form's in-memory tables with running the underlying
// queries on the database file. Bench() builds the shared session on first use, and its fill
// function writes the medications and their deliveries under keys from XmbKey. The form is
// prepared once for patient 1 and then reloaded in the timed loop. The direct benchmark sends both
// of its queries through XmbReadAll, and finds the first medication again by rebuilding its key,
// so filling and reading must use the same key scheme. Row counts are checked on both routes.
constexpr int XmbMedications = 2000;
constexpr int XmbDeliveriesEach = 3;

QString XmbKey(char Kind, int I) {
    return QLatin1Char(Kind) + QStringLiteral("%1").arg(I, 31, 10, QLatin1Char('0'));
}

void FillMedicationsBench(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex) "
                                   "VALUES (1, 'Bench', 'Patient', 'F')"));
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Doctors (DoctorID, FirstName, LastName) VALUES "
                                   "(1, 'Samuel', 'Okoye')"));
    // User 77 is the one named in the deliveries and removals below. The direct query for
    // deliveries uses an INNER JOIN on USERS, so without this user it would return no rows. OR
    // IGNORE lets the fill go on when the row conflicts with one already present.
    BenchSqlRun(Db, QStringLiteral("INSERT OR IGNORE INTO Users (UserID, UserName, GroupID, "
                                   "FirstName, LastName) VALUES (77, 'bench', 1, 'Bench', "
                                   "'User')"));
    for (int I = 0; I < XmbMedications; ++I) {
        // True for 0, 10, 20 and so on, 200 of the 2,000. Those rows get a removal date 100 days
        // after their creation date, a reason and user 77; the others bind empty QVariants, which
        // are stored as NULL, so the LEFT JOIN on the removing user finds nobody for them.
        const bool Removed = I % 10 == 0;
        // The medications share one drug, form and instruction, which this function does not
        // insert. The drug must already be in CHDRUGS, because the direct query joins that table
        // with an INNER JOIN and would otherwise drop every medication.
        BenchSqlRun(
            Db,
            QStringLiteral("INSERT INTO ChMed (MEDICATIONID, PATIENTID, DRUGID, DRUGFORMID, "
                           "DRUGINSTRUCTIONSID, QUANTITY, QUANTITYUNITS, REFILLS, CREATEDDATE, "
                           "DOCTORID, CHRONICMEDICATION, MEDICATIONINACTIVE, ALLOWSUBSTITUTES, "
                           "BEENPROCESSED, REMOVEDATE, REMOVEREASON, REMOVEUSERID, REMOVELIST) "
                           "VALUES (?, 1, 'D1000000000000000000000000000003', "
                           "'F1000000000000000000000000000003', "
                           "'I1000000000000000000000000000003', 30, 'tablets', 2, ?, 1, 'T', ?, "
                           "'T', 'T', ?, ?, ?, 'T')"),
            {XmbKey('M', I), 40000.0 + I, Removed ? QStringLiteral("T") : QStringLiteral("F"),
             Removed ? QVariant(40100.0 + I) : QVariant(),
             Removed ? QVariant(QStringLiteral("No longer needed")) : QVariant(),
             Removed ? QVariant(77) : QVariant()});
        // I * 3 + D numbers the deliveries without gaps or repeats: medication 2 gets 6, 7 and 8,
        // and the last delivery is 5999.
        for (int D = 0; D < XmbDeliveriesEach; ++D)
            BenchSqlRun(Db,
                        QStringLiteral("INSERT INTO CHMEDTRACK (MEDICATIONTRACKID, MEDICATIONID, "
                                       "DELIVERYTYPE, TRACKDATE, TRACKTIME, USERID) VALUES (?, "
                                       "?, 'P', ?, 0.5, 77)"),
                        {XmbKey('T', I * XmbDeliveriesEach + D), XmbKey('M', I), 40000.0 + I});
    }
}

class TMedicationsBenchGlobals : public TBareTestGlobals {
public:
    TMedicationsBenchGlobals() {
        DLLManager = std::make_unique<TZOLTDLLManager>();
        // The plug-in manager is handed a raw pointer to the DLL manager, so the DLL manager has
        // to be created first.
        PlugInManager = std::make_unique<TZOLTPlugInManager>(DLLManager.get());
    }
};

struct TMedicationsBench {
    TBenchSession Session{"KVExploreMedicationsBench", &FillMedicationsBench, {120000, true, true}};
    TMedicationsBenchGlobals Globals;

    TMedicationsBench() { SetZOLTGlobals(&Globals); }
    ~TMedicationsBench() { SetZOLTGlobals(nullptr); }
};

TMedicationsBench &Bench() {
    static TMedicationsBench Instance;
    return Instance;
}

// The tab's load: every medication with its removal line, then the first one's deliveries.
void BM_MedicationsIntoTheTab(benchmark::State &State) {
    Bench();
    auto *Form = TfrmZOLTForm::Create<TfrmExploreMedications>(nullptr);
    // Done once before the loop, so the timing covers repeated loads on a form that is already set
    // up.
    Form->Init(1);
    for (auto _ : State) {
        Form->LoadMedications();
        benchmark::DoNotOptimize(Form->memMedications->RecordCount());
    }
    // The delivery table is expected to hold the three rows of one medication, not all 6,000.
    if (Form->memMedications->RecordCount() != XmbMedications ||
        Form->memDeliveries->RecordCount() != XmbDeliveriesEach)
        State.SkipWithError("not every row reached the tab");
    delete Form;
}
BENCHMARK(BM_MedicationsIntoTheTab)->Unit(benchmark::kMillisecond);

// Expects a query that is already prepared and has its values bound. It runs the query, takes the
// column count once from the result's record and fetches every value, with DoNotOptimize keeping
// the reads from being dropped. A failed query yields no rows and is therefore reported through
// the same count check.
void XmbReadAll(QSqlQuery &Query, int Expected, benchmark::State &State) {
    Query.exec();
    int Rows = 0;
    const int Columns = Query.record().count();
    while (Query.next()) {
        for (int C = 0; C < Columns; ++C)
            benchmark::DoNotOptimize(Query.value(C));
        ++Rows;
    }
    if (Rows != Expected)
        State.SkipWithError("rows missing");
}

// The same two SELECTs with their joins, every row and column read.
void BM_SameSelectsOnTheFile(benchmark::State &State) {
    TMedicationsBench &B = Bench();
    QSqlDatabase Db =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
    Db.setDatabaseName(B.Session.File);
    Db.open();
    for (auto _ : State) {
        // Both queries live inside the loop body, so they are gone before the connection is closed
        // and removed. Forward-only mode spares Qt from caching rows that have been passed.
        QSqlQuery Medications(Db);
        Medications.setForwardOnly(true);
        Medications.prepare(QStringLiteral(
            "SELECT M.*, I.DRUGINSTRUCTIONS, F.DOSAGE, D.TRADENAME, U.FIRSTNAME, U.LASTNAME, "
            "U.MIDDLENAME, R.FIRSTNAME, R.MIDDLENAME, R.LASTNAME FROM CHMED M LEFT JOIN CHDRFORM "
            "F ON F.DRUGFORMID = M.DRUGFORMID LEFT JOIN CHDRINST I ON I.DRUGINSTRUCTIONSID = "
            "M.DRUGINSTRUCTIONSID INNER JOIN CHDRUGS D ON D.DRUGID = M.DRUGID LEFT JOIN CHENCNTR "
            "E ON E.ENCOUNTERID = M.ENCOUNTERID LEFT JOIN USERS U ON U.USERID = M.REMOVEUSERID "
            "LEFT JOIN DOCTORS R ON R.DOCTORID = M.DOCTORID WHERE M.PATIENTID = ?"));
        Medications.addBindValue(1);
        XmbReadAll(Medications, XmbMedications, State);
        QSqlQuery Deliveries(Db);
        Deliveries.setForwardOnly(true);
        Deliveries.prepare(QStringLiteral(
            "SELECT T.*, P.PHARMACYNAME, U.FIRSTNAME, U.MIDDLENAME, U.LASTNAME, U.USERNAME FROM "
            "CHMEDTRACK T INNER JOIN USERS U ON T.USERID = U.USERID LEFT JOIN PHARMACY P ON "
            "T.PHARMACYID = P.PHARMACYID WHERE MEDICATIONID = ?"));
        Deliveries.addBindValue(XmbKey('M', 0));
        XmbReadAll(Deliveries, XmbDeliveriesEach, State);
    }
    Db.close();
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("direct"));
}
BENCHMARK(BM_SameSelectsOnTheFile)->Unit(benchmark::kMillisecond);

} // namespace
