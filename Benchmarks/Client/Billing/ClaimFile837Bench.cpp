// The 837 claim writer over 10,000 professional claims of five lines each, read from
// KVLocalServer over loopback TCP and written to one interchange; beside node-x12 generating
// the same segments from a JSON dump of the same rows in the same run. Both report segments per
// second; the aim is 100,000 or more. The two outputs are compared segment for segment (the
// run's own date and time aside), so both sides do the same work.

#include "uANSIX12v5010.h"
#include "uClaimData.h"
#include "uEDIInclude.h"

#include "ZOLT.TempFile.Lib.h"

#include "BenchClient.h"
#include "ClaimBenchPractice.h"

#include "DB/DBClient.h"
#include "RTL/Strings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// KV_837_BENCH_CLAIMS sets a smaller run to try the comparison quickly.
const int Claims = qEnvironmentVariableIsSet("KV_837_BENCH_CLAIMS")
                       ? qEnvironmentVariableIntValue("KV_837_BENCH_CLAIMS")
                       : 10000;

// Where scripts/setup installs node-x12.
const QString NodeModules = QStringLiteral("/opt/kelva-node/node_modules");

// Client and server of both benchmarks, with a temporary directory that takes the writer's file,
// the JSON dump and node's output.
struct TBench : TBenchClient {
    TBench()
        : TBenchClient("KVClaimFile837Bench",
                       [](QSqlDatabase &Db) { FillClaimBenchPractice(Db, Claims); },
                       {600000, false, true}) {
        // The profile names its file without a directory, so the default temp path is pointed at
        // Output, where the benchmark then looks for bench.837. The old path is kept to be put
        // back.
        Before = ZOLTTempFileLib().DefaultTempPath();
        ZOLTTempFileLib().SetDefaultTempPath(Output.path());
    }
    // This body runs before the members are destroyed, so the path is restored while Before still
    // exists and before Output removes its directory.
    ~TBench() { ZOLTTempFileLib().SetDefaultTempPath(Before); }
    QTemporaryDir Output;
    QString Before;
    // The writer's segments, kept for the comparison with node-x12's.
    QStringList Written;
};

// Built on the first call and then shared, so the database is filled once and Written lasts from
// the writer's run to node's. Callers fetch it before their timed loop, which keeps the filling
// out of the timing.
TBench &Bench() {
    static TBench Instance;
    return Instance;
}

// The run's profile: NPI only, primary payers, upper case.
void FillProfile(TStringList &Params) {
    // The submitter, receiver and submission number appear again in JsonDump and have to agree
    // with it. INSURANCEPAYORID names the group under which the payer's LHP01 is stored.
    for (const char *Line :
         {"FILENAME=bench.837", "SUBNUM=42", "USENPI=O", "ONLYPRIMARY=T", "UPPERCASE=T",
          "INTERCHANGESENDERID=KEL", "INTERCHANGERECEIVERID=CLEARHOUSE",
          "APPLICATIONSENDERSCODE=KEL", "APPLICATIONRECEIVERSCODE=CLEARHOUSE",
          "SUBMITTERNAME=Springfield Family Practice", "SUBMITTERID=KD1",
          "EDICONTACTNAME=Billing Office", "EDICONTACTPHONE=5555550100",
          "RECEIVERNAME=Clearing House", "RECEIVERID=CH01", "INSURANCEPAYORID=BENCHGROUP"})
        Params.Add(QString::fromUtf8(Line));
}

// The segments of a file, with the run's own date and time blanked.
QStringList SegmentsOf(const QByteArray &Text) {
    QStringList Result;
    for (const QString &Segment : QString::fromLatin1(Text).split(u'~', Qt::SkipEmptyParts)) {
        // Trimming drops line breaks between segments, so a file with one segment per line
        // compares equal to one without. split gives at least one element even for an empty text,
        // so E[0] exists.
        QStringList E = Segment.trimmed().split(u'*');
        if (E[0].isEmpty())
            continue;
        // E[0] is the segment's name, so an index is the element's number in the standard: ISA09
        // and ISA10 are date and time. The size test leaves a short segment as it is, to show up
        // in the comparison.
        if (E[0] == u"ISA" && E.size() > 10)
            E[9] = E[10] = QStringLiteral("#");
        // The date and time are elements 4 and 5 in both: GS*HC*A*B*20250301*1200*1 becomes
        // GS*HC*A*B*#*#*1.
        if ((E[0] == u"GS" || E[0] == u"BHT") && E.size() > 5)
            E[4] = E[5] = QStringLiteral("#");
        Result << E.join(u'*');
    }
    return Result;
}

// Has to run before BM_NodeX12GenerateFromJson, which compares its output with the segments left
// in Written.
void BM_PrepareClaimFileThroughServer(benchmark::State &State) {
    TBench &B = Bench();
    // The claim list as the selection leaves it: one row per claim.
    TdatClaimData Data;
    FillClaimBenchList(Data, Claims, 0);
    TStringList Params;
    FillProfile(Params);
    const std::optional<TClaimBenchRun> Run =
        RunClaimBenchWriter(State, Params, Data, B.Output.filePath(QStringLiteral("bench.837")));
    if (!Run)
        return;
    // Stored before the message check, so a run skipped for its messages still leaves its segments
    // for node's comparison.
    B.Written = SegmentsOf(Run->Text);
    if (!ClaimBenchClean(State, *Run))
        return;
    State.counters["segments"] = double(B.Written.size());
    // Uses the time around PrepareClaimFile, not the benchmark's own, which also covers making and
    // destroying the writer.
    State.counters["segments/s"] = double(B.Written.size()) / Run->Seconds;
}

// The same rows read straight from the SQLite file into one JSON document: the envelope and
// provider values of the profile, and each claim with its patient and lines.
QByteArray JsonDump() {
    QSqlDatabase Db = Bench().Session.Direct();
    QSqlQuery Q(Db);
    // Adding 2415018.5 turns a stored day into a Julian day for strftime: 45716 becomes 2460734.5,
    // printed as 20250228. Dividing by 100 turns ten-thousandths into cents, 921300 into 9213. The
    // joins rely on the shared IDs and on one policy per patient; a second policy would double the
    // lines. The order matters twice: the loop below groups neighbouring rows, and the segments
    // are compared in sequence.
    Q.exec(QStringLiteral(
        "SELECT Patients.PatientID, Patients.LastName, Patients.FirstName, Patients.Sex, "
        "strftime('%Y%m%d', Patients.BirthDate + 2415018.5), PatAddr.Street, PatAddr.City, "
        "PatAddr.State, PatAddr.Zipcode, PatIns.ClaimIDNumber, Treatmnt.TreatmentID, "
        "ProcCode.ProcedureCode, SubTrans.SubTransactionAmount / 100, "
        "strftime('%Y%m%d', Treatmnt.StartDate + 2415018.5) FROM Patients JOIN PatAddr ON "
        "PatAddr.PatientAddressID = Patients.MailingAddressID JOIN PatIns ON PatIns.PatientID "
        "= Patients.PatientID JOIN Treatmnt ON Treatmnt.VisitID = Patients.PatientID JOIN "
        "ProcCode ON ProcCode.ProcedureCodeID = Treatmnt.ProcedureCodeID JOIN SubTrans ON "
        "SubTrans.SubTransactionID = Treatmnt.TreatmentID WHERE Patients.PatientID >= 100000 "
        "ORDER BY Patients.PatientID, Treatmnt.TreatmentID"));
    QJsonArray ClaimsArray;
    QJsonObject Claim;
    QJsonArray Lines;
    int Last = 0;
    // Finishes the claim being collected. Last is 0 until the first row, so the call made for the
    // first patient adds nothing.
    const auto Close = [&] {
        if (Last == 0)
            return;
        Claim[QStringLiteral("lines")] = Lines;
        ClaimsArray.append(Claim);
        Lines = QJsonArray();
    };
    while (Q.next()) {
        const int Patient = Q.value(0).toInt();
        // The query gives one row per line, so a claim begins where the patient changes. The old
        // claim has to be closed before Claim is replaced.
        if (Patient != Last) {
            Close();
            Last = Patient;
            Claim = QJsonObject{{"id", Patient},
                                {"last", Q.value(1).toString()},
                                {"first", Q.value(2).toString()},
                                {"sex", Q.value(3).toString()},
                                {"birth", Q.value(4).toString()},
                                {"street", Q.value(5).toString()},
                                {"city", Q.value(6).toString()},
                                {"state", Q.value(7).toString()},
                                {"zip", Q.value(8).toString()},
                                {"member", Q.value(9).toString()}};
        }
        Lines.append(QJsonObject{{"control", Q.value(10).toInt()},
                                 {"procedure", Q.value(11).toString()},
                                 {"cents", Q.value(12).toLongLong()},
                                 {"date", Q.value(13).toString()}});
    }
    // No later row closes the last patient's claim, so it is closed here. Without rows this does
    // nothing and the claims array stays empty.
    Close();
    // Literals that repeat FillProfile and FillClaimBenchPractice, with the diagnosis written
    // without its dot and the tax number without its hyphen. A change there has to be made here
    // too.
    const QJsonObject Run{{"subnum", 42},
                          {"sender", "KEL"},
                          {"receiver", "CLEARHOUSE"},
                          {"submitter", "Springfield Family Practice"},
                          {"submitterId", "KD1"},
                          {"contact", "Billing Office"},
                          {"phone", "5555550100"},
                          {"receiverName", "Clearing House"},
                          {"receiverId", "CH01"},
                          {"provider", QJsonObject{{"last", "Brennan"},
                                                   {"first", "Nadia"},
                                                   {"middle", "J"},
                                                   {"suffix", "MD"},
                                                   {"npi", "1588667638"},
                                                   {"tax", "371234567"},
                                                   {"street", "100 Main Street"},
                                                   {"city", "Springfield"},
                                                   {"state", "IL"},
                                                   {"zip", "627010400"}}},
                          {"payer", QJsonObject{{"name", "Lakeside Health Plan"},
                                                {"id", "LHP01"},
                                                {"street", "PO Box 4000"},
                                                {"city", "Peoria"},
                                                {"state", "IL"},
                                                {"zip", "616014000"}}},
                          {"diagnosis", "J45909"},
                          {"claims", ClaimsArray}};
    return QJsonDocument(Run).toJson(QJsonDocument::Compact);
}

void BM_NodeX12GenerateFromJson(benchmark::State &State) {
    TBench &B = Bench();
    // Empty when the writer's run failed or was filtered out on the command line.
    if (B.Written.isEmpty()) {
        State.SkipWithError("the writer's run did not give a file to compare with");
        return;
    }
    const QString Dump = B.Output.filePath(QStringLiteral("claims.json"));
    const QString Out = B.Output.filePath(QStringLiteral("node.837"));
    {
        // The inner block closes the file, which writes out what is still buffered, before node is
        // started to read it.
        QFile File(Dump);
        File.open(QIODevice::WriteOnly);
        File.write(JsonDump());
    }
    QString Report;
    for (auto _ : State) {
        QProcess Node;
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        Environment.insert(QStringLiteral("NODE_PATH"), NodeModules);
        Node.setProcessEnvironment(Environment);
        // The script gets the dump to read and the path to write as its two arguments.
        Node.start(QStringLiteral("/usr/bin/node"),
                   {QStringLiteral(KV_SOURCE_DIR "/Benchmarks/Client/Billing/x12-generate.js"),
                    Dump, Out});
        // Ten minutes, as the default wait of 30 seconds could end before a large run does.
        Node.waitForFinished(600000);
        // Both streams go into one text: it is the error message if node fails, and holds the
        // script's time if it succeeds.
        Report =
            QString::fromUtf8(Node.readAllStandardOutput() + Node.readAllStandardError()).trimmed();
        if (Node.exitCode() != 0) {
            State.SkipWithError(("node-x12 failed: " + Report).toStdString().c_str());
            return;
        }
    }
    QFile File(Out);
    File.open(QIODevice::ReadOnly);
    const QStringList Generated = SegmentsOf(File.readAll());
    // Compared before any counter is set, so node's speed is reported only for the same segments
    // in the same order.
    if (Generated != B.Written) {
        int At = 0;
        // Stops at the first difference, or at the shorter list's end when that list is the start
        // of the other. With 3 and 4 segments and the first 3 equal, At is 3 and value gives an
        // empty text for the shorter one.
        while (At < Generated.size() && At < B.Written.size() && Generated[At] == B.Written[At])
            ++At;
        State.SkipWithError(QStringLiteral("the segments differ at %1: %2 | %3")
                                .arg(At)
                                .arg(Generated.value(At), B.Written.value(At))
                                .toStdString()
                                .c_str());
        return;
    }
    // The script's own clock: from reading the dump to the written file, without node's start.
    const double Seconds = Report.section(u' ', 1, 1).toDouble();
    State.counters["segments"] = double(Generated.size());
    State.counters["segments/s"] = Seconds > 0 ? double(Generated.size()) / Seconds : 0;
}

} // namespace

// Benchmarks run in the order they are registered, so the writer's stays first. Real time is used
// because much of the work is done in other processes, the server here and node below, whose CPU
// time is not this thread's.
BENCHMARK(BM_PrepareClaimFileThroughServer)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_NodeX12GenerateFromJson)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
