// The practice's records as clinical documents: 1,000 patients, each with two problems, an
// allergy, two medications and a set of vitals, exported one by one by KVLocalServer
// ("HealthInfoExchangeSvc.ExportCCDAFile" over loopback TCP) and saved, beside xsltproc applying
// an identity stylesheet to the same 1,000 documents in the same run. Aim: within 3x of it.
// The same export in one call (data portability) shows what the 1,000 round trips cost.

#include "BenchSession.h"

#include "KVSvrCharts_Intf.h"

#include "RO/Proxy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

constexpr int Patients = 1000;

void Fill(QSqlDatabase &Db) {
    // The medications below use both drugs, the allergy the second one.
    BenchSqlRun(Db, QStringLiteral("INSERT INTO CHDRUGS (DRUGID, TRADENAME, RXCUI) VALUES "
                                   "('BD1', 'Albuterol', '745679'), ('BD2', 'Lisinopril', "
                                   "'314076')"));
    for (int I = 1; I <= Patients; ++I) {
        // 200001 to 201000. The export's calls and the file names in Documents count on the same
        // numbers.
        const int ID = 200000 + I;
        // The "ë" puts a character outside ASCII into every patient's name.
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, "
                                   "BirthDate, Sex) VALUES (?, ?, ?, ?, ?)"),
                    {ID, QStringLiteral("Zoë%1").arg(I), QStringLiteral("Okafor"), 30000 + I % 9000,
                     I % 2 ? QStringLiteral("F") : QStringLiteral("M")});
        for (int P = 0; P < 2; ++P)
            BenchSqlRun(
                Db,
                QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, "
                               "DIAGNOSISCODEID, ONSETDATE, PROBLEMINACTIVE, ORDERID) "
                               "VALUES (?, ?, '', (SELECT min(DiagnosisCodeID) + ? FROM "
                               "DiagCode), 44000, 'F', ?)"),
                {QStringLiteral("BP%1%2").arg(I, 29, 10, QLatin1Char('0')).arg(P), ID, P, P});
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYDATE, "
                                   "ALLERGYTYPE, ALLERGYREACTION, DRUGID, ALLERGYINACTIVE) VALUES "
                                   "(?, ?, 43000, 'D', 'Hives', 'BD2', 'F')"),
                    {QStringLiteral("BA%1").arg(I, 30, 10, QLatin1Char('0')), ID});
        // M is both the last digit of the key and the number of the drug, so each patient takes
        // BD1 and BD2.
        for (int M = 1; M <= 2; ++M)
            BenchSqlRun(Db,
                        QStringLiteral("INSERT INTO ChMed (MEDICATIONID, PATIENTID, "
                                       "MEDICATIONNAME, DRUGID, INSTRUCTIONS, STARTDATE, "
                                       "MEDICATIONINACTIVE) VALUES (?, ?, 'x', ?, 'One daily', "
                                       "44500, 'F')"),
                        {QStringLiteral("BM%1%2").arg(I, 29, 10, QLatin1Char('0')).arg(M), ID,
                         QStringLiteral("BD%1").arg(M)});
        // Kept in a variable because the values below reach their patient only through this
        // group's key.
        const QString Group = QStringLiteral("BG%1").arg(I, 30, 10, QLatin1Char('0'));
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHREADGP (READGROUPID, PATIENTID, READGROUPDATE, "
                                   "READGROUPTYPE) VALUES (?, ?, 45000, 'V')"),
                    {Group, ID});
        // One statement makes up to five values, one for each vitals definition it finds. The
        // definition's ID at the end of the key keeps a patient's values apart. Without
        // definitions of type 'V' it inserts nothing and raises no error.
        BenchSqlRun(Db,
                    QStringLiteral("INSERT INTO CHREADVL (READVALUEID, READGROUPID, "
                                   "READDEFINITIONID, READVALUE, ORDERID) SELECT ? || "
                                   "READDEFINITIONID, ?, READDEFINITIONID, '70', ORDERID FROM "
                                   "CHREADDF WHERE READDEFINITIONTYPE = 'V' LIMIT 5"),
                    {QStringLiteral("BV%1").arg(I), Group});
    }
}

// The three benchmarks share this session, and the last one reads the files that the first saved
// in its folder.
TBenchSession &Session() {
    static TBenchSession Instance("KVClinicalDocumentBench", Fill, {120000, false, true});
    return Instance;
}

// Inside the session's temporary folder, so the documents go when that is removed.
QString Folder() {
    return Session().Folder.filePath(QStringLiteral("documents"));
}

// Only builds the paths, whether or not the files exist. Entry 0 is 200001.xml, and the export and
// the reference both rely on this order.
QStringList Documents() {
    QStringList Files;
    for (int I = 1; I <= Patients; ++I)
        Files << QDir(Folder()).filePath(QStringLiteral("%1.xml").arg(200000 + I));
    return Files;
}

void BM_ExportCCDAOf1000Patients(benchmark::State &State) {
    TBenchSession &Bench = Session();
    const TInterfacePtr<IHealthInfoExchangeSvc> Svc =
        CoHealthInfoExchangeSvc::Create(Bench.Message, Bench.Channel);
    QDir().mkpath(Folder());
    const QStringList Files = Documents();
    qint64 Bytes = 0;
    for (auto _ : State) {
        // Reset in each pass, so that the MB counter gives the size of one set of documents, not
        // of all passes together.
        Bytes = 0;
        for (int I = 0; I < Patients; ++I) {
            const QByteArray Text = Svc->ExportCCDAFile(200001 + I).toUtf8();
            // QSaveFile writes to a temporary file and renames it on commit, so a failed write
            // leaves no partial document under the final name, and later passes replace the
            // earlier files.
            QSaveFile File(Files[I]);
            if (!File.open(QIODevice::WriteOnly) || File.write(Text) != Text.size() ||
                !File.commit()) {
                State.SkipWithError("a document could not be saved");
                return;
            }
            Bytes += Text.size();
        }
    }
    State.counters["documents"] = Patients;
    State.counters["MB"] = double(Bytes) / (1 << 20);
}
// Real time is used because the server works in another process, whose CPU time would not show
// here. Benchmarks run in the order they are registered, so this one must stay before the xsltproc
// one, which needs its files.
BENCHMARK(BM_ExportCCDAOf1000Patients)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same documents made in one call, as data portability exports them: built, zipped and
// queued for download on the server.
void BM_DataPortabilityOf1000Patients(benchmark::State &State) {
    TBenchSession &Bench = Session();
    const TInterfacePtr<IHealthInfoExchangeSvc> Svc =
        CoHealthInfoExchangeSvc::Create(Bench.Message, Bench.Channel);
    // One iteration is one call for all patients, so its time compares directly with a full pass
    // of the loop above.
    for (auto _ : State)
        benchmark::DoNotOptimize(Svc->GenerateCCDAForAllPatients());
    State.counters["documents"] = Patients;
}
BENCHMARK(BM_DataPortabilityOf1000Patients)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The reference: xsltproc copying each of the same documents through an identity stylesheet.
void BM_XsltprocIdentityOf1000Documents(benchmark::State &State) {
    const QStringList Files = Documents();
    // The export saves in list order and stops at the first failure, so the last file stands for
    // all of them. It is missing when a filter leaves the export out.
    if (!QFile::exists(Files.last())) {
        State.SkipWithError("the export did not run first");
        return;
    }
    // One run over all documents: a list of them, each copied through the identity templates.
    const QString Sheet = Session().Folder.filePath(QStringLiteral("identity.xsl"));
    {
        // The block ends the file's life, which closes it and flushes its text before xsltproc
        // reads it.
        QFile File(Sheet);
        File.open(QIODevice::WriteOnly);
        // The first template walks the list and loads each named document; the second copies every
        // node and attribute unchanged.
        File.write("<xsl:stylesheet version=\"1.0\" "
                   "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                   "<xsl:template match=\"/documents\"><copies><xsl:for-each select=\"d\">"
                   "<xsl:apply-templates select=\"document(.)\"/></xsl:for-each></copies>"
                   "</xsl:template><xsl:template match=\"@*|node()\"><xsl:copy>"
                   "<xsl:apply-templates select=\"@*|node()\"/></xsl:copy></xsl:template>"
                   "</xsl:stylesheet>");
    }
    const QString List = Session().Folder.filePath(QStringLiteral("documents.xml"));
    {
        QFile File(List);
        File.open(QIODevice::WriteOnly);
        File.write("<documents>");
        // document() takes a URI, so each path is written as an encoded file URL; a space in the
        // folder's name would otherwise not be valid.
        for (const QString &Document : Files)
            File.write("<d>" + QUrl::fromLocalFile(Document).toEncoded() + "</d>");
        File.write("</documents>");
    }
    const QString Out = Session().Folder.filePath(QStringLiteral("copies.xml"));
    // The stylesheet and list are written before the loop, so an iteration holds just one xsltproc
    // run, its start included. All copies go to one output file, overwritten each time.
    for (auto _ : State) {
        QProcess P;
        P.start(QStringLiteral("xsltproc"),
                {QStringLiteral("--nonet"), QStringLiteral("-o"), Out, Sheet, List});
        // -1 waits without a time limit.
        if (!P.waitForFinished(-1) || P.exitCode() != 0) {
            State.SkipWithError("xsltproc failed");
            return;
        }
    }
    State.counters["documents"] = Patients;
}
BENCHMARK(BM_XsltprocIdentityOf1000Documents)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
