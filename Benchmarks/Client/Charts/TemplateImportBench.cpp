// The template-broker exchange file: importing 50 brokers of 100 items with 5 pick-list values
// each through the client's query layer into KVLocalServer over loopback TCP, beside the same
// rows inserted with prepared statements straight into the SQLite file (one transaction per
// broker in both); exporting and parsing such a file in bytes per second, beside `xmllint
// --noout` reading the same file.

#include "uTemplateData.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "RTL/Streams.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSqlQuery>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// Together 5,000 items and 25,000 list values per set.
constexpr int Brokers = 50;
constexpr int ItemsPerBroker = 100;
constexpr int ValuesPerItem = 5;

// Two letters and three ten-digit fields make 32 characters: item 13 of broker 2 in set S is IS,
// 0000000002, 0000000013, 0000000000. The kind letter keeps a broker's key apart from that of its
// item 0, whose digits are the same.
QString Key(char Kind, char Set, int Broker, int Item = 0, int Value = 0) {
    return QStringLiteral("%1%2%3%4%5")
        .arg(QLatin1Char(Kind))
        .arg(QLatin1Char(Set))
        .arg(Broker, 10, 10, QLatin1Char('0'))
        .arg(Item, 10, 10, QLatin1Char('0'))
        .arg(Value, 10, 10, QLatin1Char('0'));
}

// The rows of one broker of a set ('S' stored before the run, 'F' the file's), as bound values.
struct TBrokerRows {
    // Each list holds its values in the order of the question marks in the matching insert
    // statement below, which is how they are bound.
    QVariantList Broker;
    std::vector<QVariantList> Items;
    std::vector<QVariantList> Values;
};

TBrokerRows RowsOf(char Set, int B) {
    TBrokerRows Rows;
    Rows.Broker = {Key('B', Set, B), QStringLiteral("Broker %1%2").arg(QLatin1Char(Set)).arg(B),
                   QStringLiteral("Label"), QStringLiteral("USR"), QStringLiteral("EXM")};
    for (int I = 0; I < ItemsPerBroker; ++I) {
        // Ten groups of nine children.
        const QString Parent = I % 10 == 0 ? QStringLiteral("-1") : Key('I', Set, B, I - I % 10);
        // Item 23 gets item 20 as parent (23 - 23 % 10), order 3 and group 2, while item 20 itself
        // gets -1 and HASCHILD T. A group comes before its children in the list, so it is also
        // inserted first.
        Rows.Items.push_back({Key('I', Set, B, I), Parent, Key('B', Set, B),
                              QStringLiteral("Item %1 of broker %2").arg(I).arg(B),
                              QStringLiteral("L"), I % 10 == 0 ? "T" : "F", I % 10, I % 3,
                              QStringLiteral("Grammatic text of item %1: ~ and ^.").arg(I), "F",
                              "T", "F", QStringLiteral("positive"), QStringLiteral("negative"),
                              QStringLiteral("A")});
        for (int V = 0; V < ValuesPerItem; ++V)
            Rows.Values.push_back({Key('V', Set, B, I, V), Key('I', Set, B, I),
                                   QStringLiteral("value %1").arg(V), V});
    }
    return Rows;
}

const QString InsertBroker = QStringLiteral(
    "INSERT INTO ChTmpBrk (TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERLABEL, "
    "TEMPLATEBROKERTYPE, TEMPLATEBROKERCLASS, TEMPLATEBROKERINACTIVE) VALUES (?, ?, ?, ?, ?, 'F')");
// NEWLINEAFTER stands before NEWLINEBEFORE here, so of the values F, T, F in RowsOf the T belongs
// to NEWLINEAFTER.
const QString InsertItem = QStringLiteral(
    "INSERT INTO ChTmpItm (TEMPLATEITEMID, PARENTID, TEMPLATEBROKERID, TEMPLATEITEMNAME, "
    "TEMPLATEITEMTYPE, HASCHILD, ORDERID, GROUPID, GRAMMATICTEXT, RENDERINPARENT, NEWLINEAFTER, "
    "NEWLINEBEFORE, POSTEXT, NEGTEXT, CRITERIASEX) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?)");
const QString InsertValue = QStringLiteral(
    "INSERT INTO ChTmpLst (TemplateItemListID, TemplateItemID, ListValue, OrderID) VALUES (?, ?, "
    "?, ?)");

// Each broker in a transaction of its own, through three prepared statements.
void InsertSet(QSqlDatabase &Db, char Set, bool Transactions) {
    QSqlQuery Broker(Db);
    QSqlQuery Item(Db);
    QSqlQuery Value(Db);
    Broker.prepare(InsertBroker);
    Item.prepare(InsertItem);
    Value.prepare(InsertValue);
    const auto Run = [](QSqlQuery &Query, const QVariantList &Values) {
        for (int I = 0; I < Values.size(); ++I)
            Query.bindValue(I, Values[I]);
        if (!Query.exec())
            throw std::runtime_error(Query.lastError().text().toStdString());
    };
    for (int B = 0; B < Brokers; ++B) {
        // The rows are built inside this loop, so the direct benchmark's time includes making the
        // keys and texts, though outside the transaction.
        const TBrokerRows Rows = RowsOf(Set, B);
        if (Transactions)
            Db.transaction();
        // Broker, items, values: each row is written after the one it refers to.
        Run(Broker, Rows.Broker);
        for (const QVariantList &Row : Rows.Items)
            Run(Item, Row);
        for (const QVariantList &Row : Rows.Values)
            Run(Value, Row);
        if (Transactions)
            Db.commit();
    }
}

void DeleteSet(QSqlDatabase &Db, char Set) {
    // Only %1 is replaced, and the percent sign after it stays as the wildcard of LIKE, giving
    // 'VF%' for set F. Rows go in the reverse order of insertion, and the other set is untouched
    // because its second letter differs. On the first pass there is simply nothing to delete.
    for (const char *Sql : {"DELETE FROM ChTmpLst WHERE TemplateItemListID LIKE 'V%1%'",
                            "DELETE FROM ChTmpItm WHERE TEMPLATEITEMID LIKE 'I%1%'",
                            "DELETE FROM ChTmpBrk WHERE TEMPLATEBROKERID LIKE 'B%1%'"})
        BenchSqlRun(Db, QString::fromLatin1(Sql).arg(QLatin1Char(Set)));
}

void FillTemplateBench(QSqlDatabase &Db) {
    // Set S stays in the file for the whole run as the source of every export. No transaction is
    // opened here, which leaves that to the caller.
    InsertSet(Db, 'S', false);
}

struct TTemplateImportBench {
    TBenchSession Session{"KVTemplateImportBench", &FillTemplateBench, {120000, true, true}};
    TBareTestGlobals Globals;
    QByteArray Exported;
    QString ExportFile;

    TTemplateImportBench() {
        // The globals are registered before the first TdatTemplateData is made, since its queries
        // go through the client's layer.
        SetZOLTGlobals(&Globals);
        // The file to import: the stored set exported and renamed, so its rows are new.
        TdatTemplateData Templates;
        QStringList IDs;
        for (int B = 0; B < Brokers; ++B)
            IDs << Key('B', 'S', B);
        TMemoryStream Stream;
        Templates.ExportTemplateBrokers(IDs, &Stream);
        Exported = Stream.Bytes();
        // The bytes are kept twice: in memory for importing and parsing, and as a file because
        // xmllint runs as a process of its own.
        ExportFile = Session.Folder.filePath(QStringLiteral("brokers.ktm"));
        QFile File(ExportFile);
        // A short write counts as a failure too, since xmllint would then read less than the byte
        // count it is credited with.
        if (!File.open(QIODevice::WriteOnly) || File.write(Exported) != Exported.size())
            throw std::runtime_error("the exported file could not be written");
    }
    ~TTemplateImportBench() { SetZOLTGlobals(nullptr); }

    // Renames set S to set F on a copy, so Exported stays as it was. The replacement works on
    // plain bytes and knows no markup: BS, IS and VS change wherever they occur. The texts in
    // RowsOf contain none of these capital pairs apart from the keys, and new texts there must
    // keep to that.
    QByteArray ImportFile() const {
        QByteArray Bytes = Exported;
        return Bytes.replace("BS", "BF")
            .replace("IS", "IF")
            .replace("VS", "VF")
            .replace("Broker S", "Broker F");
    }
    // The connection is registered under a name on the first call and found again later. Passing
    // false looks it up without opening it, so an unknown name comes back as invalid and is then
    // added.
    QSqlDatabase Direct() {
        QSqlDatabase Db = QSqlDatabase::database(QStringLiteral("direct"), false);
        if (!Db.isValid()) {
            Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
            Db.setDatabaseName(Session.File);
        }
        if (!Db.isOpen())
            Db.open();
        return Db;
    }
};

TTemplateImportBench &Bench() {
    static TTemplateImportBench Instance;
    return Instance;
}

void BM_ImportThroughTheServer(benchmark::State &State) {
    TTemplateImportBench &B = Bench();
    // Renaming the bytes and listing the keys happen once, ahead of the timed loop.
    const QByteArray File = B.ImportFile();
    QStringList IDs;
    for (int Broker = 0; Broker < Brokers; ++Broker)
        IDs << Key('B', 'F', Broker);
    for (auto _ : State) {
        State.PauseTiming();
        QSqlDatabase Db = B.Direct();
        // Brokers left by an earlier pass, or by the direct benchmark, would be met by teaSkip and
        // not imported again. Removing them first lets each pass add all 50, and the clock is
        // stopped meanwhile.
        DeleteSet(Db, 'F');
        State.ResumeTiming();
        TdatTemplateData Templates;
        TMemoryStream Stream;
        Stream.WriteBytes(File);
        // Registering comes first because it builds the document that the import then reads. Both
        // steps are timed, as is making the data object.
        Templates.RegisterImportTemplateBrokerFile(Stream, QStringLiteral("brokers.ktm"));
        std::vector<TImportResult> Results;
        Templates.ImportTemplateBrokers(&IDs, TTemplateImportExistsAction::teaSkip, &Results);
        // The size is compared first, so back() is not reached on an empty list.
        if (Results.size() != std::size_t(Brokers) ||
            Results.back().ResultType != TImportResultType::irtSuccess)
            State.SkipWithError("the import did not add every broker");
    }
}
BENCHMARK(BM_ImportThroughTheServer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SameRowsPreparedOnTheFile(benchmark::State &State) {
    TTemplateImportBench &B = Bench();
    for (auto _ : State) {
        State.PauseTiming();
        QSqlDatabase Db = B.Direct();
        DeleteSet(Db, 'F');
        State.ResumeTiming();
        // Preparing the three statements is timed with the inserts, and true gives each broker a
        // transaction of its own.
        InsertSet(Db, 'F', true);
    }
}
BENCHMARK(BM_SameRowsPreparedOnTheFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportThroughTheServer(benchmark::State &State) {
    // The reference is needed only so that the session and globals exist before TdatTemplateData
    // is used.
    TTemplateImportBench &B = Bench();
    QStringList IDs;
    for (int Broker = 0; Broker < Brokers; ++Broker)
        IDs << Key('B', 'S', Broker);
    qint64 Bytes = 0;
    for (auto _ : State) {
        TdatTemplateData Templates;
        TMemoryStream Stream;
        Templates.ExportTemplateBrokers(IDs, &Stream);
        // Summed over all passes, because SetBytesProcessed expects the total and divides it by
        // the time itself.
        Bytes += Stream.Size();
    }
    State.SetBytesProcessed(Bytes);
    (void)B;
}
BENCHMARK(BM_ExportThroughTheServer)->Unit(benchmark::kMillisecond)->UseRealTime();

// Registering the file: the checks of the bytes and the document built from them.
void BM_ParseTheFile(benchmark::State &State) {
    TTemplateImportBench &B = Bench();
    for (auto _ : State) {
        TdatTemplateData Templates;
        TMemoryStream Stream;
        // The unrenamed export will do here, as nothing is imported and its keys cannot clash with
        // the stored set.
        Stream.WriteBytes(B.Exported);
        Templates.RegisterImportTemplateBrokerFile(Stream, QStringLiteral("brokers.ktm"));
    }
    State.SetBytesProcessed(State.iterations() * B.Exported.size());
}
BENCHMARK(BM_ParseTheFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XmllintNoOutOnTheSameFile(benchmark::State &State) {
    TTemplateImportBench &B = Bench();
    // Looked up once before the loop, so a machine without the tool reports a skipped benchmark
    // instead of a meaningless time.
    const QString Xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (Xmllint.isEmpty()) {
        State.SkipWithError("xmllint is not installed");
        return;
    }
    for (auto _ : State) {
        QProcess Lint;
        Lint.start(Xmllint, {QStringLiteral("--noout"), B.ExportFile});
        // The exit code is read only once the process has ended within 60 seconds. Starting the
        // process counts towards the time, which lowers the rate shown beside the parser's.
        if (!Lint.waitForFinished(60000) || Lint.exitCode() != 0)
            State.SkipWithError("xmllint refused the file");
    }
    State.SetBytesProcessed(State.iterations() * B.Exported.size());
}
BENCHMARK(BM_XmllintNoOutOnTheSameFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
