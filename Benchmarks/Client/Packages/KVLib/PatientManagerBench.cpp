// The patient manager's search by a last-name fragment over 100,000 patients, from the criteria
// to the rows in its grid's dataset through the legacy back end and KVLocalServer over loopback
// TCP, beside the same SELECT stepped through directly on the SQLite file in the same run.
// KV_BENCH_PATIENTS sets another number of patients.

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uLegacyData.h"
#include "uPatientManager.h"
#include "uZOLTGlobals.h"
#include "uZOLTServiceList.h"

#include "ManagerBench.h"
#include "DirectSelect.h"
#include "ServerKeyGlobals.h"

#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DB/DBClient.h"
#include "RO/RO.h"

#include <QApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

int PatientCount() {
    const int Count = qEnvironmentVariableIntValue("KV_BENCH_PATIENTS");
    return Count > 0 ? Count : 100000;
}

// One name in a thousand repeats: the fragment "name12" finds Surname12 and Surname120 to 129,
// about one patient in ninety.
const QString Fragment = QStringLiteral("name12");

struct TPatientBench : TManagerBench<TfrmPatientManager> {
    TPatientBench()
        : TManagerBench("KVPatientManagerBench", [](QSqlDatabase &Db) { Fill(Db); }) {}

    static void Fill(QSqlDatabase &Db) {
        QSqlQuery Patient(Db);
        Patient.prepare("INSERT INTO Patients (PatientID, ChartNumber, FirstName, LastName, "
                        "Sex, BirthDate, CreatedDate, DoctorID, ResponsiblePatientID, "
                        "SocialSecurity) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 0, ?)");
        for (int P = 1; P <= PatientCount(); ++P) {
            for (const QVariant &Value :
                 {QVariant(P), QVariant(QStringLiteral("C%1").arg(P)),
                  QVariant(QStringLiteral("First%1").arg(P % 500)),
                  QVariant(QStringLiteral("Surname%1").arg(P % 1000)),
                  QVariant(P % 2 ? QStringLiteral("M") : QStringLiteral("F")),
                  QVariant(20000.0 + P % 20000), QVariant(43000.0 + P % 1000),
                  QVariant(QStringLiteral("%1").arg(100000000 + P))})
                Patient.addBindValue(Value);
            if (!Patient.exec())
                throw std::runtime_error(Patient.lastError().text().toStdString());
        }
    }
};

TPatientBench &Bench() {
    static TPatientBench Instance;
    return Instance;
}

void BM_ManagerSearchByLastName(benchmark::State &State) {
    TPatientBench &B = Bench();
    B.Manager->rowLastName->SetText(Fragment);
    qint64 Rows = 0;
    for (auto _ : State) {
        B.Manager->StartSearch();
        Rows = B.Manager->cdsSearch->RecordCount();
    }
    State.counters["rows"] = double(Rows);
}
BENCHMARK(BM_ManagerSearchByLastName)->Unit(benchmark::kMillisecond);

// The manager's SELECT with its joined provider, every column of every row read.
void BM_SameSelectOnTheFile(benchmark::State &State) {
    TPatientBench &B = Bench();
    const char *Sql =
        "SELECT PATIENTS.PatientID, PATIENTS.ChartNumber, PATIENTS.LastName, PATIENTS.FirstName, "
        "PATIENTS.MiddleName, PATIENTS.Sex, PATIENTS.SocialSecurity, PATIENTS.BirthDate, "
        "PATIENTS.PatientGeneration, PATIENTS.GoByName, PATIENTS.ResponsiblePatientID, "
        "PATIENTS.PatientInactive, PATIENTS.PATIENTLOCKED, DOCTORS.FIRSTNAME, DOCTORS.MIDDLENAME, "
        "DOCTORS.LASTNAME, DOCTORS.NAMEALIAS FROM PATIENTS LEFT JOIN DOCTORS ON PATIENTS.DOCTORID "
        "= DOCTORS.DOCTORID WHERE PATIENTS.PATIENTLOCKED = 'F' AND UPPER(PATIENTS.LastName) LIKE "
        "?1 ESCAPE '\\' AND PATIENTS.PatientInactive = 'F'";
    TDirectSelect Select(B.Session.File, Sql);
    const QByteArray Pattern = (QLatin1Char('%') + Fragment.toUpper() + QLatin1Char('%')).toUtf8();
    qint64 Rows = 0;
    for (auto _ : State)
        Rows = Select.Run([&Pattern](sqlite3_stmt *Statement) {
            sqlite3_bind_text(Statement, 1, Pattern.constData(), int(Pattern.size()),
                              SQLITE_STATIC);
        });
    State.counters["rows"] = double(Rows);
}
BENCHMARK(BM_SameSelectOnTheFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
