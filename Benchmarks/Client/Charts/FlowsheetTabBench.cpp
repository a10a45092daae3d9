// The Flowsheet tab of a patient with five years of monthly vitals and labs (60 columns, 40
// readings) on all values, read through KVLocalServer over loopback TCP and laid out in the
// table, beside the server's data call alone in the same run.

#include "uFlowsheetChartTab.h"
#include "uFlowsheetInclude.h"

#include "uZOLTDLLManager.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "KVSvrCharts_Intf.h"

#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace {

// Measures filling a table of readings by moments, and separately the service call that fetches
// such data. Bench() creates the shared session on first use and fills it with reading
// definitions, one group per month and one value per definition in each group, 2,400 values in
// all. The form benchmark sets the patient once and then times LoadTable. The other benchmark
// skips the form and asks the service client directly, so comparing the two shows what the form
// adds to the call.
constexpr int FtbMonths = 60;
constexpr int FtbReadings = 40;

QString FtbKey(char Kind, int I) {
    return QLatin1Char(Kind) + QStringLiteral("%1").arg(I, 31, 10, QLatin1Char('0'));
}

void FillFlowsheetBench(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex) "
                                   "VALUES (1, 'Bench', 'Patient', 'F')"));
    // The first 20 definitions get type V and the other 20 type L. Names carry a two-digit number,
    // so Reading 02 sorts before Reading 10 and the order by name agrees with ORDERID.
    for (int R = 0; R < FtbReadings; ++R)
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHREADDF (READDEFINITIONID, READNAME, "
                                   "READDATATYPE, READDEFINITIONTYPE, ORDERID) VALUES (?, ?, "
                                   "'N', ?, ?)"),
                    {FtbKey('D', R), QStringLiteral("Reading %1").arg(R, 2, 10, QLatin1Char('0')),
                     R < FtbReadings / 2 ? QStringLiteral("V") : QStringLiteral("L"), R});
    for (int M = 0; M < FtbMonths; ++M) {
        // Groups are 30 days apart rather than on calendar months, so the sixtieth falls on day
        // 44770. Distinct days keep the moments from falling together.
        const double Day = 43000.0 + M * 30;
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHREADGP (READGROUPID, PATIENTID, READGROUPDATE, "
                                   "READGROUPTIME, READGROUPTYPE) VALUES (?, 1, ?, ?, 'V')"),
                    {FtbKey('G', M), Day, Day + 0.375});
        // M * FtbReadings + R gives every value its own number: month 2, reading 5 is 85. The
        // numeric column holds the text value times 10,000, so reading 2 in month 3 is stored as
        // "105" and 1050000. Readings 0, 7, 14, 21, 28 and 35 are marked H in every month, the
        // rest N.
        for (int R = 0; R < FtbReadings; ++R)
            BenchSqlRun(Db,
                        QStringLiteral("INSERT INTO CHREADVL (READVALUEID, READGROUPID, "
                                       "READDEFINITIONID, READVALUE, READVALUENUM, ORDERID, "
                                       "ABNORMAL) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {FtbKey('V', M * FtbReadings + R), FtbKey('G', M), FtbKey('D', R),
                         QString::number(100 + R + M), (100 + R + M) * 10000, R,
                         R % 7 == 0 ? QStringLiteral("H") : QStringLiteral("N")});
    }
}

class TFlowsheetBenchGlobals : public TBareTestGlobals {
public:
    TFlowsheetBenchGlobals() {
        DLLManager = std::make_unique<TZOLTDLLManager>();
        PlugInManager = std::make_unique<TZOLTPlugInManager>(DLLManager.get());
    }
};

struct TFlowsheetBench {
    TBenchSession Session{"KVFlowsheetTabBench", &FillFlowsheetBench, {120000, true, true}};
    TFlowsheetBenchGlobals Globals;

    TFlowsheetBench() { SetZOLTGlobals(&Globals); }
    ~TFlowsheetBench() { SetZOLTGlobals(nullptr); }
};

TFlowsheetBench &Bench() {
    static TFlowsheetBench Instance;
    return Instance;
}

// All values into the table: the server's call, the columns, the rows and the quick graph.
void BM_FlowsheetTabAllValues(benchmark::State &State) {
    Bench();
    auto *Form = TfrmZOLTForm::Create<TfrmFlowsheetChartTab>(nullptr);
    PatientPassRec Patient;
    Patient.PatientID = 1;
    Patient.PatientName = QStringLiteral("Patient, Bench");
    Form->SetPatient(Patient);
    for (auto _ : State) {
        Form->LoadTable();
        benchmark::DoNotOptimize(Form->grdFlowsheet->rowCount());
    }
    // One column is expected beyond the 60 moments. The check follows the loop, so it costs no
    // measured time and sees the last load.
    if (Form->grdFlowsheet->rowCount() != FtbReadings ||
        Form->grdFlowsheet->columnCount() != FtbMonths + 1)
        State.SkipWithError("the table is not 40 readings by 60 moments");
    delete Form;
}
BENCHMARK(BM_FlowsheetTabAllValues)->Unit(benchmark::kMillisecond);

// The server's data call alone, over the same connection.
void BM_ServerDataCallAlone(benchmark::State &State) {
    Bench();
    // Created outside the loop, so its construction is not part of the time per call.
    TFlowsheetSvcClient Client;
    for (auto _ : State) {
        auto Data = Client.Svc()->GetPatientFlowsheetDataAllReadings(
            1, TFlowsheetSelectionType::fstAllValues, QString());
        benchmark::DoNotOptimize(Data->Items()->Count());
        // Items are counted per reading, so 40 are expected and not the 2,400 single values.
        if (Data->Items()->Count() != FtbReadings)
            State.SkipWithError("readings missing");
    }
}
BENCHMARK(BM_ServerDataCallAlone)->Unit(benchmark::kMillisecond);

} // namespace
