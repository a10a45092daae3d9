// The statements of saving a new encounter from a template of 30 brokers, three of them drop-ins,
// sent as one batch through the client's query layer to KVLocalServer over loopback TCP (the
// row, 30 sections, the appointment's link, three tasks), beside the same statements run
// directly on the SQLite file in the same run.

#include "uTemplateBrokerExecute.h"
#include "uTemplateData.h"
#include "uTemplateInclude.h"

#include "uTaskData.h"
#include "uTaskInclude.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditor.h"
#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks write a complete encounter per pass, and what they write stays in the shared
// database, so the tables grow during the run and every pass needs fresh keys. The client path
// reads the template's brokers, branches on each broker's type and commits through a
// TZOLTTransaction; the direct path knows the 30 slots beforehand and only inserts. IsDropInSlot
// sets the types in the fill and again in the direct path, so both sides have drop-ins in the same
// places. Bench() has to run first, as it creates the template, the patient and the appointment.
const QString BenchTemplate = QStringLiteral("7E00000000000000000000000000BE01");
constexpr int Brokers = 30;

// True for 5, 15 and 25 out of 1 to 30, which makes the three drop-ins. More brokers would add one
// for every ten.
bool IsDropInSlot(int Order) {
    return Order % 10 == 5;
}

void FillEncounterBench(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex) "
                                   "VALUES (1, 'Bench', 'Patient', 'F')"));
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Appt (AppointmentID, PatientID) VALUES (1, 1)"));
    BenchSqlRun(Db,
                QStringLiteral("INSERT INTO ChTemplt (TEMPLATEID, TEMPLATENAME) VALUES (?, "
                               "'Bench')"),
                {BenchTemplate});
    for (int Order = 1; Order <= Brokers; ++Order) {
        // The prefix and 30 padded digits make a 32-character key. The direct benchmark builds the
        // same text again to refer to these brokers, so the two formats must stay alike.
        const QString ID = QStringLiteral("7B%1").arg(Order, 30, 10, QLatin1Char('0'));
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChTmpBrk (TEMPLATEBROKERID, TEMPLATEBROKERNAME, "
                                   "TEMPLATEBROKERTYPE, TEMPLATEBROKERCLASS) VALUES (?, ?, ?, "
                                   "'EXM')"),
                    {ID, QStringLiteral("Broker %1").arg(Order),
                     IsDropInSlot(Order) ? QStringLiteral("VIT") : QStringLiteral("USR")});
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChTmp2Bk (TEMPLATEID, TEMPLATEBROKERID, ORDERID) "
                                   "VALUES (?, ?, ?)"),
                    {BenchTemplate, ID, Order});
    }
}

// Installs the globals once the session and they exist, and withdraws them before either is
// destroyed.
struct TEncounterSaveBench {
    TBenchSession Session{"KVEncounterSaveBench", &FillEncounterBench, {120000, true, true}};
    TBareTestGlobals Globals;

    TEncounterSaveBench() { SetZOLTGlobals(&Globals); }
    ~TEncounterSaveBench() { SetZOLTGlobals(nullptr); }
};

// The unnamed namespace keeps this apart from the function of the same name in
// EncounterPlanBench.cpp. The instance is made on the first call and shared by both benchmarks.
TEncounterSaveBench &Bench() {
    static TEncounterSaveBench Instance;
    return Instance;
}

void BM_SaveNewEncounterBatch(benchmark::State &State) {
    Bench();
    TdatTemplateData Templates;
    for (auto _ : State) {
        // A new ID per pass keeps the inserts from colliding with the encounters saved before.
        const QString EncounterID = ZOLTEditorNewStringID();
        const TDateTime Today = Date();
        // Opened before the first statement, so everything up to Commit() at the end of the pass
        // belongs to it.
        TZOLTTransaction Transaction;
        TZOLTAbstractQuery Row;
        Row.SQL()->SetText(QStringLiteral(
            "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERTIME, "
            "DOCTORID, ENCOUNTERSTATUS, TEMPLATEID, TEMPLATETYPE, PATIENTNAME) VALUES "
            "(:EncounterID, 1, :EncounterDate, :EncounterTime, 1, 'N', :TemplateID, 'S', "
            "'Patient, Bench')"));
        Row.ParamByName(QStringLiteral("EncounterID"))->SetAsString(EncounterID);
        Row.ParamByName(QStringLiteral("EncounterDate"))->SetAsDateTime(Today);
        Row.ParamByName(QStringLiteral("EncounterTime"))->SetAsDateTime(Now());
        Row.ParamByName(QStringLiteral("TemplateID"))->SetAsString(BenchTemplate);
        Row.ExecSQL();
        // There is only one appointment, so each pass moves its link to the newest encounter.
        TZOLTAbstractQuery Link;
        Link.SQL()->SetText(
            QStringLiteral("UPDATE Appt SET EncounterID = :EncounterID WHERE AppointmentID = 1"));
        Link.ParamByName(QStringLiteral("EncounterID"))->SetAsString(EncounterID);
        Link.ExecSQL();
        Templates.LookupTemplateBrokersByTemplate(BenchTemplate);
        // Borrowed from Templates, which lives outside the loop; the query is filled again by the
        // lookup in each pass.
        TZOLTAbstractQuery *List = Templates.qryTemplateBrokersByTemplate;
        int Order = 0;
        for (; !List->Eof(); List->Next()) {
            const QString Type =
                List->FieldByName(QStringLiteral("TEMPLATEBROKERTYPE"))->AsString();
            const QString Broker =
                List->FieldByName(QStringLiteral("TEMPLATEBROKERID"))->AsString();
            // A drop-in takes the number after the section before it: with the list in template
            // order, slot 4 has 4000, the drop-in in slot 5 gets 4001 and slot 6 goes on at 6000.
            // It uses continue because AddDropInTemplate takes the place of the plain section
            // insert below.
            if (IsDropInBrokerType(Type)) {
                TTemplateBrokerDropInExecute::AddDropInTemplate(
                    Broker, EncounterID, false, nullptr, ++Order, QStringLiteral("Vitals"),
                    QStringLiteral("EXM"), Type, QString(), 1, Today);
                continue;
            }
            TEncounterSectionRow Section;
            Section.BridgeID = ZOLTEditorNewStringID();
            Section.EncounterID = EncounterID;
            Section.PatientID = 1;
            Section.BridgeDate = Today;
            // The factor of 1000 leaves room between neighbouring sections for numbers such as
            // those of the drop-ins.
            Section.OrderID = List->FieldByName(QStringLiteral("ORDERID"))->AsInteger() * 1000;
            Section.BrokerID = Broker;
            Section.BrokerName =
                List->FieldByName(QStringLiteral("TEMPLATEBROKERNAME"))->AsString();
            Section.BrokerLabel = Section.BrokerName;
            Section.BrokerType = Type;
            Section.BrokerClass = QStringLiteral("EXM");
            InsertEncounterSection(Section);
            // Remembers this section's number, so that a drop-in coming next is placed directly
            // behind it.
            Order = Section.OrderID;
        }
        // Each task gets its own order number and points back to the encounter through DetailID.
        for (const auto &[Type, TaskOrder] :
             {std::pair{"CSN", 100}, std::pair{"CRB", 75}, std::pair{"CGT", 80}}) {
            TNewTask Task;
            Task.TaskID = ZOLTEditorNewStringID();
            Task.TaskType = QLatin1String(Type);
            Task.UserID = 1;
            Task.OrderID = TaskOrder;
            Task.PatientID = 1;
            Task.DoctorID = 1;
            Task.TaskDate = Now();
            Task.TaskStatus = QStringLiteral("O");
            Task.DetailID = EncounterID;
            Task.FromUserID = -1;
            AddNewTask(Task);
        }
        Transaction.Commit();
    }
}
BENCHMARK(BM_SaveNewEncounterBatch)->Unit(benchmark::kMillisecond);

// The same 35 statements with bound values in one transaction on the file.
void BM_SameStatementsOnTheFile(benchmark::State &State) {
    // Makes sure the file has been created and filled before it is opened directly.
    TEncounterSaveBench &B = Bench();
    QSqlDatabase Db =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
    Db.setDatabaseName(B.Session.File);
    Db.open();
    // Google Benchmark calls this more than once: keys go on from the last call.
    static int Run = 0;
    for (auto _ : State) {
        // Counting up a static gives every pass its own key, a D and 31 digits; starting from 1 on
        // each call would repeat the keys of the call before.
        const QString EncounterID = QStringLiteral("D%1").arg(++Run, 31, 10, QLatin1Char('0'));
        const double Today = double(Date());
        // Without an explicit transaction SQLite would commit each of the 35 statements by itself,
        // and the comparison with one batch would no longer hold. They are 1 encounter, 1 link, 30
        // sections and 3 tasks.
        Db.transaction();
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                                   "ENCOUNTERTIME, DOCTORID, ENCOUNTERSTATUS, TEMPLATEID, "
                                   "TEMPLATETYPE, PATIENTNAME) VALUES (?, 1, ?, ?, 1, 'N', ?, "
                                   "'S', 'Patient, Bench')"),
                    {EncounterID, Today, double(Now()), BenchTemplate});
        BenchSqlRun(Db, QStringLiteral("UPDATE Appt SET EncounterID = ? WHERE AppointmentID = 1"),
                    {EncounterID});
        // Sections are written without looking up the template. The key is two digits of the slot
        // and 30 of the run, so slot 5 of run 12 starts with 05 and ends in 12, and no two
        // sections share one. Drop-ins are numbered like the rest here, slot 5 getting 5000.
        for (int Order = 1; Order <= Brokers; ++Order)
            BenchSqlRun(Db,
                        QStringLiteral("INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, "
                                       "BRIDGETYPE, BRIDGESTATUS, BRIDGEDATE, ORDERID, "
                                       "TEMPLATEBROKERID, TEMPLATEBROKERNAME, "
                                       "TEMPLATEBROKERLABEL, TEMPLATEBROKERTYPE, "
                                       "TEMPLATEBROKERCLASS) VALUES (?, ?, 1, '', '', ?, ?, ?, "
                                       "?, ?, ?, 'EXM')"),
                        {QStringLiteral("%1%2")
                             .arg(Order, 2, 10, QLatin1Char('0'))
                             .arg(Run, 30, 10, QLatin1Char('0')),
                         EncounterID, Today, Order * 1000,
                         QStringLiteral("7B%1").arg(Order, 30, 10, QLatin1Char('0')),
                         QStringLiteral("Broker"), QStringLiteral("Broker"),
                         IsDropInSlot(Order) ? QStringLiteral("VIT") : QStringLiteral("USR")});
        // The three-letter type and 29 digits of the run make a 32-character key that differs by
        // type within a run and by number between runs.
        for (const char *Type : {"CSN", "CRB", "CGT"})
            BenchSqlRun(
                Db,
                QStringLiteral("INSERT INTO Tasks (TASKID, TASKTYPE, USERID, TASKDATE, "
                               "TASKSTATUS, PATIENTID, DOCTORID, ORDERID, DETAILID, "
                               "FROMUSERID) VALUES (?, ?, 1, ?, 'O', 1, 1, 100, ?, -1)"),
                {QLatin1String(Type) + QStringLiteral("%1").arg(Run, 29, 10, QLatin1Char('0')),
                 QLatin1String(Type), Today, EncounterID});
        // The commit is inside the timed pass, so the cost of writing the encounter to the file is
        // counted.
        Db.commit();
    }
    // The handle is emptied before the name is removed, as Qt requires, and the next call can then
    // add the connection under the same name.
    Db.close();
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("direct"));
}
BENCHMARK(BM_SameStatementsOnTheFile)->Unit(benchmark::kMillisecond);

} // namespace
