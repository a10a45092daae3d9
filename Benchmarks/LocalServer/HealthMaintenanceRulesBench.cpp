// The evaluation of 50 clinical decision support rules for 10,000 patients of the demo practice
// (their facts read in a few statements, then every rule for every patient), beside the same
// conditions run directly on SQLite as one query per rule in the same run. Aim: within 3x of the
// queries.

#include "Charts/HealthMaintenanceRules.h"
#include "LocalDatabase.h"
#include "LocalSql.h"
#include "PatientDemoPractice.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

namespace HR = HealthMaintenanceRules;

// One temporary SQLite database, filled once, serves both benchmarks. BM_EvaluateRules loads the
// rules and the patients' facts and tests every pair in memory, while BM_OneQueryPerRule has
// RuleSql turn the same active rules into count(*) statements and runs those. Each adds up the
// patient and rule pairs that are met and reports them per iteration, so the two "met" counters
// show whether both ways select the same number. A change to what a rule condition means has to be
// made in RuleSql too, or the times no longer describe equal work.
constexpr int Patients = 10000;
constexpr int Rules = 50;
constexpr int FirstPatient = 100000;
// The readings are stored under this definition ID and the 'T' links name it; the two must agree,
// or no inserted patient can meet a rule with a reading.
const QString Weight = QStringLiteral("5D000000000000000000000000000002");
// 12/01/2026 as a day number.
const double Day = QDate(2026, 12, 1).toJulianDay() - 2415019;

// The constructor does all the filling and throws when a step fails, so a benchmark never gets a
// half-filled database from Bench().
struct TBenchDatabase {
    TBenchDatabase() {
        if (!Folder.isValid())
            throw std::runtime_error("no temporary folder");
        Database.Open(Folder.filePath(QStringLiteral("bench.db")));
        QSqlDatabase Db = Database.Database();
        if (!ApplyPatientDemoPractice(Db))
            throw std::runtime_error("the demo practice is not stored");
        // One transaction spans all the inserts, which spares SQLite a commit to disk for each of
        // the thousands of statements. Leaving the scope before Commit() drops everything.
        TLocalTransaction Transaction(Db);
        // Patients of every age and both sexes; every third diabetic, every fifth on the demo's
        // amoxicillin, every fourth with a weight.
        for (int N = 0; N < Patients; ++N) {
            const int ID = FirstPatient + N;
            // The second term stays below 300 days and so never adds a year: the age on Day comes
            // to N % 90. For N = 91 the birth date lies 365.25 + 91 = 456.25 days back, which is
            // age 1. Odd N are F, even N are M.
            LocalSqlRun(Db,
                        QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, "
                                       "Sex, BirthDate) VALUES (?, 'Bench', ?, ?, ?)"),
                        {ID, QString::number(N), N % 2 ? QStringLiteral("F") : QStringLiteral("M"),
                         Day - 365.25 * (N % 90) - N % 300});
            // Diagnosis code ID 1 is the one that the 'D' links carry in INTEGERID. The key is a
            // letter and the patient's ID padded to 31 digits, 32 characters in all, so it is
            // unique within its table.
            if (N % 3 == 0)
                LocalSqlRun(Db,
                            QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, "
                                           "DIAGNOSISCODEID, ORDERID) VALUES (?, ?, 1, 0)"),
                            {QStringLiteral("B%1").arg(ID, 31, 10, QLatin1Char('0')), ID});
            if (N % 5 == 0)
                LocalSqlRun(Db,
                            QStringLiteral("INSERT INTO ChMed (MEDICATIONID, PATIENTID, "
                                           "MEDICATIONNAME, DRUGID) VALUES (?, ?, 'Amoxicillin', "
                                           "'D1000000000000000000000000000001')"),
                            {QStringLiteral("M%1").arg(ID, 31, 10, QLatin1Char('0')), ID});
            // A multiple of 4 is even, so only patients of sex M get a weight. A rule that asks
            // for sex F and a weight, such as R = 7, is met by none of the inserted patients.
            if (N % 4 == 0) {
                const QString Group = QStringLiteral("G%1").arg(ID, 31, 10, QLatin1Char('0'));
                LocalSqlRun(Db,
                            QStringLiteral("INSERT INTO CHREADGP (READGROUPID, PATIENTID, "
                                           "READGROUPDATE, READGROUPTYPE) VALUES (?, ?, ?, 'V')"),
                            {Group, ID, Day - N % 400});
                // READVALUENUM holds the value times 10000, and RuleSql divides by the same
                // factor. N = 52 gives 152, stored as 1520000, which is inside the rules' range of
                // 150 to 250. As N steps by 4 here, the values run from 100 to 296 and half of
                // them fall in that range.
                LocalSqlRun(Db,
                            QStringLiteral("INSERT INTO CHREADVL (READVALUEID, READGROUPID, "
                                           "READDEFINITIONID, READVALUE, READVALUENUM) VALUES (?, "
                                           "?, ?, ?, ?)"),
                            {QStringLiteral("V%1").arg(ID, 31, 10, QLatin1Char('0')), Group, Weight,
                             QString::number(100 + N % 200), (100 + N % 200) * 10000});
            }
        }
        // Fifty rules: a sex, an age range and a link of one of three kinds or none.
        LocalSqlRun(Db, QStringLiteral("DELETE FROM CHHMRULES"));
        // R % 3 picks the sex, R % 4 the link, and -1 stands for an age limit that is not set. R =
        // 7 asks for F, ages 7 to 27 and a weight; R = 20 asks for M alone, since 20 divides by
        // both 4 and 5; R = 0 has no condition at all and is met by every active patient.
        for (int R = 0; R < Rules; ++R) {
            const QString ID = QStringLiteral("R%1").arg(R, 31, 10, QLatin1Char('0'));
            LocalSqlRun(
                Db,
                QStringLiteral("INSERT INTO CHHMRULES (RULEID, RULENAME, RULEINACTIVE, "
                               "RULESEX, RULESTARTAGE, RULEENDAGE, GROUPID) VALUES (?, ?, "
                               "'F', ?, ?, ?, -1)"),
                {ID, QStringLiteral("Rule %1").arg(R),
                 QStringList{QStringLiteral("U"), QStringLiteral("F"), QStringLiteral("M")}[R % 3],
                 R % 4 == 0 ? -1 : R % 60, R % 5 == 0 ? -1 : R % 60 + 20});
            const QString Link = QStringLiteral("L%1").arg(R, 31, 10, QLatin1Char('0'));
            if (R % 4 == 1)
                LocalSqlRun(Db,
                            QStringLiteral("INSERT INTO CHHMRULELINKS (RULELINKID, RULEID, "
                                           "LINKTYPE, STRINGID, INTEGERID) VALUES (?, ?, 'D', "
                                           "'E11.9', 1)"),
                            {Link, ID});
            else if (R % 4 == 2)
                LocalSqlRun(Db,
                            QStringLiteral("INSERT INTO CHHMRULELINKS (RULELINKID, RULEID, "
                                           "LINKTYPE, STRINGID) VALUES (?, ?, 'M', "
                                           "'D1000000000000000000000000000001')"),
                            {Link, ID});
            else if (R % 4 == 3)
                LocalSqlRun(Db,
                            QStringLiteral("INSERT INTO CHHMRULELINKS (RULELINKID, RULEID, "
                                           "LINKTYPE, STRINGID, VALUELOW, VALUEHIGH) VALUES (?, ?, "
                                           "'T', ?, 150, 250)"),
                            {Link, ID, Weight});
        }
        Transaction.Commit();
    }
    // Declared ahead of Database, so it is destroyed after it: the database object is gone before
    // the folder with its file is removed.
    QTemporaryDir Folder;
    TLocalDatabase Database;
};

// The first caller pays for the filling. Both benchmarks call this before their timed loop, so
// that cost is in neither result.
TBenchDatabase &Bench() {
    static TBenchDatabase Db;
    return Db;
}

void BM_EvaluateRules(benchmark::State &State) {
    QSqlDatabase Db = Bench().Database.Database();
    qint64 Met = 0;
    // Reading the rules and facts belongs to the measured work, so both calls stay inside the
    // loop. Moved out, only the in-memory test would be timed.
    for (auto _ : State) {
        const std::vector<HR::TRule> Active = HR::ActiveRules(Db);
        const auto All = HR::Facts(Db, 0);
        for (const auto &[ID, Facts] : All)
            for (const HR::TRule &Rule : Active)
                Met += HR::Applies(Rule, Facts, Day, 1).has_value();
        benchmark::DoNotOptimize(Met);
    }
    // The library chooses the number of iterations for each benchmark, so the sum is divided by
    // it; the raw totals could not be compared.
    State.counters["met"] = double(Met) / double(State.iterations());
}

// The same conditions as one statement per rule.
QString RuleSql(const HR::TRule &Rule) {
    // A NULL flag counts as active. Without COALESCE the comparison would be NULL and the patient
    // would drop out. This condition is there for every rule, so the WHERE clause is never empty.
    QStringList Where{QStringLiteral("COALESCE(p.PatientInactive, 'F') <> 'T'")};
    if (Rule.Sex == QLatin1String("M") || Rule.Sex == QLatin1String("F"))
        Where << QStringLiteral("p.Sex = '%1'").arg(Rule.Sex);
    // Full years: the difference of the years, less 1 while the birthday is still to come. Born
    // 12/05/1988, on 12/01/2026: 38 - ('1201' < '1205') = 37. The added 2415018.5 turns a day
    // number into the Julian date of its midnight, which strftime takes. The %Y and %m survive the
    // later arg() calls, which replace only a % followed by a digit.
    const QString Age = QStringLiteral(
        "(CAST(strftime('%Y', :day + 2415018.5) AS INTEGER) - CAST(strftime('%Y', p.BirthDate + "
        "2415018.5) AS INTEGER) - (strftime('%m%d', :day + 2415018.5) < strftime('%m%d', "
        "p.BirthDate + 2415018.5)))");
    if (Rule.StartAge >= 0)
        Where << QStringLiteral("%1 >= %2").arg(Age).arg(Rule.StartAge);
    if (Rule.EndAge >= 0)
        Where << QStringLiteral("%1 <= %2").arg(Age).arg(Rule.EndAge);
    // Every link adds a condition, so all of them must hold. Any type other than D and M is
    // treated as a reading: the latest value counts, a missing limit becomes ±1e300, and a patient
    // without a reading yields NULL, which is not counted.
    for (const HR::TLink &Link : Rule.Links) {
        if (Link.Type == QLatin1String("D"))
            Where << QStringLiteral("EXISTS (SELECT 1 FROM ChProb c WHERE c.PATIENTID = "
                                    "p.PatientID AND c.PROBLEMINACTIVE = 'F' AND "
                                    "c.DIAGNOSISCODEID = %1)")
                         .arg(Link.IntegerID);
        else if (Link.Type == QLatin1String("M"))
            Where << QStringLiteral("EXISTS (SELECT 1 FROM ChMed m WHERE m.PATIENTID = "
                                    "p.PatientID AND m.MEDICATIONINACTIVE = 'F' AND m.DRUGID = "
                                    "'%1')")
                         .arg(Link.StringID);
        else
            Where << QStringLiteral(
                         "(SELECT v.READVALUENUM / 10000.0 FROM CHREADVL v JOIN CHREADGP g ON "
                         "g.READGROUPID = v.READGROUPID WHERE g.PATIENTID = p.PatientID AND "
                         "v.READDEFINITIONID = '%1' ORDER BY g.READGROUPDATE DESC, "
                         "COALESCE(g.READGROUPTIME, 0) DESC LIMIT 1) BETWEEN %2 AND %3")
                         .arg(Link.StringID)
                         .arg(Link.Low.value_or(-1e300))
                         .arg(Link.High.value_or(1e300));
    }
    return QStringLiteral("SELECT count(*) FROM Patients p WHERE ") +
           Where.join(QStringLiteral(" AND "));
}

void BM_OneQueryPerRule(benchmark::State &State) {
    QSqlDatabase Db = Bench().Database.Database();
    const std::vector<HR::TRule> Active = HR::ActiveRules(Db);
    QStringList Statements;
    // The texts are built ahead of the timed loop; preparing and running them is what gets timed.
    for (const HR::TRule &Rule : Active)
        Statements << RuleSql(Rule);
    qint64 Met = 0;
    for (auto _ : State) {
        for (const QString &Sql : Statements) {
            QSqlQuery Q(Db);
            Q.prepare(Sql);
            // With both age limits set, :day stands in the statement four times, and binding by
            // name fills them all.
            Q.bindValue(QStringLiteral(":day"), Day);
            // count(*) returns a row even when no patient matches, so a missing row means a
            // failure and not a count of zero.
            if (!Q.exec() || !Q.next())
                throw std::runtime_error("the rule's statement failed");
            Met += Q.value(0).toLongLong();
        }
        benchmark::DoNotOptimize(Met);
    }
    State.counters["met"] = double(Met) / double(State.iterations());
}

} // namespace

BENCHMARK(BM_EvaluateRules)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneQueryPerRule)->Unit(benchmark::kMillisecond);
