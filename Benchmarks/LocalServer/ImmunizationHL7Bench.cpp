// The registry's file of a year: 10,000 patients, each with a dose of 2024 and its statement,
// generated as VXU messages by KVLocalServer ("VaccineSvc.GenerateImmunizationReportHL7" over
// loopback TCP) and saved as the window saves it, beside python3-hl7 parsing the same file and
// counting its segments in the same run. Aim: the generation in less time than the parse.

#include "BenchSession.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "RO/Proxy.h"
#include "RTL/DateTime.h"

#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Fill stores the patients and doses, the first benchmark has the server turn them into one HL7
// text and saves it, and the second has Python parse that saved file. The file in the session's
// folder is the only link between the two, so the generation has to run first. Both go through
// Session(), which builds the server session once, on first use. The times are taken differently:
// wall clock for the generation, Python's own measurement for the parse.
constexpr int Patients = 10000;

// The vaccine, its maker and the lot are stored once and shared by all doses through the keys BV,
// BM and BL. The lot's expiration, 45838, is 06/30/2025 and so later than every dose.
void Fill(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("INSERT INTO CHVACCINES (VACCINEID, VACCINENAME, "
                                   "VACCINEINACTIVE, CVXCODE) VALUES ('BV', 'Influenza', 'F', "
                                   "141)"));
    BenchSqlRun(Db, QStringLiteral("INSERT INTO CHVACCINEMANU (VACCINEMANUID, VACCINEMANUNAME, "
                                   "MVXCODE) VALUES ('BM', 'Calder Vaccines Inc.', 'CVI')"));
    BenchSqlRun(Db, QStringLiteral("INSERT INTO CHVACCINELOTS (VACCINELOTID, VACCINEID, "
                                   "VACCINEMANUID, LOTNUMBER, EXPIRATIONDATE) VALUES ('BL', 'BV', "
                                   "'BM', 'FLU24-001', 45838)"));
    // Each pass stores a patient, one dose and that dose's statement; the last two are tied by the
    // key in Dose. The name Muñoz puts a character outside ASCII into every patient, so the text
    // has more bytes than characters.
    for (int I = 1; I <= Patients; ++I) {
        const int ID = 100000 + I;
        const QString Dose = QStringLiteral("BD%1").arg(I, 30, 10, QLatin1Char('0'));
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, "
                                   "BirthDate, Sex) VALUES (?, ?, ?, ?, ?)"),
                    {ID, QStringLiteral("Ana%1").arg(I), QStringLiteral("Muñoz"), 40000 + I % 9000,
                     I % 2 ? QStringLiteral("F") : QStringLiteral("M")});
        // The date runs from 45292 (01/01/2024, for I = 365) to 45656 (12/30/2024, for I = 364).
        // All doses therefore lie within the dates that the report asks for.
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHVACCINATIONS (VACCINATIONID, PATIENTID, "
                                   "VACCINEID, VACCINELOTID, VACCINEAMOUNT, ADMINISTRATIONDATE, "
                                   "PASTVACCINATION, REFUSED, VACCINATIONSTATUS, VACCINATIONROUTE, "
                                   "VACCINATIONSITE, VFCELIGIBILITY, INFORMATIONSOURCE) VALUES "
                                   "(?, ?, 'BV', 'BL', 0.5, ?, 'F', 'F', 'A', 'I', 'M', '1', 'N')"),
                    {Dose, ID, 45292 + I % 365});
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHVACCINATIONVIS (VACCINATIONVISID, "
                                   "VACCINATIONID, PUBLISHDATE, VACCINETYPECVXCODE, "
                                   "VACCINETYPENAME) VALUES (?, ?, 44414, '88', 'Influenza')"),
                    {QStringLiteral("BS%1").arg(I, 30, 10, QLatin1Char('0')), Dose});
    }
}

TBenchSession &Session() {
    static TBenchSession Instance("KVImmunizationHL7Bench", Fill, {120000, false, true});
    return Instance;
}

QString FileName() {
    return Session().Folder.filePath(QStringLiteral("ImmunizationReport.HL7"));
}

void BM_GenerateAndSaveAYearOfVXU(benchmark::State &State) {
    TBenchSession &Bench = Session();
    const TInterfacePtr<IVaccineSvc> Svc = CoVaccineSvc::Create(Bench.Message, Bench.Channel);
    TImmunizationReportOptions Options;
    // The report is limited to 45292 through 45657, the first and last day of 2024. Doses moved
    // outside these dates in Fill would no longer be asked for, while the "messages" counter would
    // still show the constant.
    Options.DateCriteria()->SetAllDates(false);
    Options.DateCriteria()->SetStartDate(TDateTime(45292));
    Options.DateCriteria()->SetEndDate(TDateTime(45657));
    Options.SetSendingApplication(QStringLiteral("KELVA"));
    Options.SetSendingFacility(QStringLiteral("Bayside"));
    Options.SetReceivingApplication(QStringLiteral("ALIIS"));
    Options.SetReceivingFacility(QStringLiteral("ADPH"));
    qint64 Bytes = 0;
    for (auto _ : State) {
        // Converted before saving, so that Text.size() is a count of bytes and can be checked
        // against what write() returns.
        const QByteArray Text = Svc->GenerateImmunizationReportHL7(&Options).toUtf8();
        QSaveFile File(FileName());
        // The order matters: QSaveFile writes to a temporary file and puts it in place only at
        // commit(), so a failed write leaves no partial file under the name that the parse reads.
        if (!File.open(QIODevice::WriteOnly) || File.write(Text) != Text.size() || !File.commit()) {
            State.SkipWithError("the file could not be saved");
            return;
        }
        Bytes = Text.size();
    }
    State.counters["messages"] = Patients;
    State.counters["MB"] = double(Bytes) / (1 << 20);
}
// The call spends its time waiting for the server. CPU time, the library's default, would leave
// that wait out, so real time is used.
BENCHMARK(BM_GenerateAndSaveAYearOfVXU)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The reference: python3-hl7 parsing each message of the same file, its segments counted, timed
// by Python.
void BM_Python3HL7ParseAndCount(benchmark::State &State) {
    // Happens when a filter selects this benchmark alone, or when the generation failed before it
    // saved anything.
    if (!QFile::exists(FileName())) {
        State.SkipWithError("the generation did not run first");
        return;
    }
    // A new message starts at each MSH, and the batch segments around the messages are left out,
    // as are empty lines. The lines MSH, PID, RXA, BTS would count as 3. The clock starts after
    // the imports, so the interpreter's start is not held against the parser, but reading and
    // decoding the file are included.
    const QString Script =
        QStringLiteral("import hl7, sys, time\n"
                       "t = time.perf_counter()\n"
                       "data = open(sys.argv[1], 'rb').read().decode('utf-8')\n"
                       "msgs, cur = [], []\n"
                       "for line in data.split('\\r'):\n"
                       "    if line[:3] == 'MSH':\n"
                       "        cur = [line]; msgs.append(cur)\n"
                       "    elif line and line[:3] not in ('FHS', 'BHS', 'BTS', 'FTS'):\n"
                       "        cur.append(line)\n"
                       "n = sum(len(hl7.parse('\\r'.join(m))) for m in msgs)\n"
                       "print(n, time.perf_counter() - t)\n");
    int Segments = 0;
    for (auto _ : State) {
        QProcess P;
        P.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), Script, FileName()});
        // -1 waits without a limit; the default of 30 seconds could end the wait before a slow
        // parse is done.
        P.waitForFinished(-1);
        const QList<QByteArray> Answer = P.readAllStandardOutput().trimmed().split(' ');
        // The script prints two numbers with a space between. If Python or its hl7 module is
        // missing, standard output is empty and split() gives a single empty item, which ends up
        // here.
        if (Answer.size() != 2) {
            State.SkipWithError("python3-hl7 did not answer");
            return;
        }
        Segments = Answer[0].toInt();
        // In seconds, as perf_counter() gives them. The value is used because of UseManualTime()
        // in the registration below.
        State.SetIterationTime(Answer[1].toDouble());
    }
    State.counters["segments"] = Segments;
}
// Registered after the generation because benchmarks run in the order of registration and this one
// needs the saved file.
BENCHMARK(BM_Python3HL7ParseAndCount)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

} // namespace

// Defines main(), which must be a global function and therefore stands outside the unnamed
// namespace.
BENCHMARK_MAIN();
