// Word search over 100,000 generated code descriptions: the time to the first page (20 rows) of
// results through the word index on the database layer (the server's own back end), beside the
// equivalent direct SQLite query (LIKE over the descriptions) on the same file in the same run.
// Aim: within 3x of the direct query.

#include "LocalDALBackEnd.h"
#include "rbWordIndex.h"
#include "rbZOLTDAL.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTRubiconMake.h"
#include "uZOLTRubiconSearch.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <stdexcept>

namespace {

constexpr int RowCount = 100000;
constexpr int PageSize = 20;

// The search terms rely on this list: "chronic", "kidney" and "failure" are entries, and
// "vertebra" is the one entry that starts with "verte". Removing one of them changes what its
// query finds.
const char *const CommonWords[] = {
    "acute",    "chronic",   "disease", "disorder",     "unspecified", "syndrome", "infection",
    "primary",  "secondary", "left",    "right",        "bilateral",   "fracture", "injury",
    "pain",     "without",   "with",    "complication", "type",        "stage",    "severe",
    "mild",     "moderate",  "initial", "subsequent",   "encounter",   "history",  "malignant",
    "benign",   "neoplasm",  "failure", "heart",        "kidney",      "liver",    "lung",
    "upper",    "lower",     "limb",    "joint",        "knee",        "shoulder", "spine",
    "vertebra", "artery",    "vein",    "blood",        "skin",        "tissue",   "muscle",
    "tendon",   "nerve",     "eye",     "ear",          "nose",        "throat",   "abdominal",
};

// The file with the descriptions and their words table, made once for the whole run.
struct TCodes {
    QTemporaryDir Dir;
    QString FileName;
    QString Connection = QStringLiteral("WordIndexBench");
    QStringList RareWords;

    // Writes and commits the descriptions first, then installs the back end on the same
    // connection, then builds the words table from the stored rows. The build reads Codes, so it
    // cannot come earlier.
    TCodes() {
        FileName = Dir.path() + QStringLiteral("/codes.db");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        db.setDatabaseName(FileName);
        if (!db.open())
            throw std::runtime_error("cannot open the benchmark database");
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("CREATE TABLE Codes (CodeID INTEGER PRIMARY KEY, CodeName TEXT)"));
        // With a fixed seed, mt19937 yields the same sequence on every platform. Taking remainders
        // instead of using a standard distribution, whose results differ between libraries, keeps
        // the data the same too.
        std::mt19937 random(20211);
        const char *const syllables[] = {"ra", "to",  "mel", "dis", "cor", "pan", "lix", "ter",
                                         "vo", "sen", "quo", "bri", "nal", "fex", "dum", "gor"};
        // Three of 16 syllables and a digit allow 40,960 different words, so 5,000 draws can
        // repeat. The digit follows the index: word 1234 ends in 4.
        for (int i = 0; i < 5000; ++i) {
            QString word;
            for (int s = 0; s < 3; ++s)
                word += QLatin1String(syllables[random() % 16]);
            RareWords << word + QString::number(i % 10);
        }
        // One transaction for all the rows; without it each INSERT would commit by itself and the
        // setup would take far longer.
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO Codes (CodeID, CodeName) VALUES (?, ?)"));
        for (int id = 1; id <= RowCount; ++id) {
            QStringList words;
            // Gives 3 to 7 common words, possibly repeated, followed by one rare word. With
            // 100,000 rows over 5,000 rare words, each rare word lands in about 20 descriptions,
            // roughly one page.
            const int count = 3 + int(random() % 5);
            for (int w = 0; w < count; ++w)
                words << QLatin1String(CommonWords[random() % std::size(CommonWords)]);
            words << RareWords[int(random() % RareWords.size())];
            // Values bind by position, so the key has to be added before the name, as in the
            // column list.
            q.addBindValue(id);
            q.addBindValue(words.join(QStringLiteral(", ")));
            q.exec();
        }
        db.commit();

        // The make object here and the search and query objects in the benchmark are given no
        // connection, so the back end has to be in place before the first of them is used.
        InstallLocalDALBackEnd(db);
        db.transaction();
        // The table and field names set here are repeated in BM_WordSearchFirstPage and have to
        // stay the same in both places.
        TdatZOLTRubiconMake make(nullptr, -1);
        make.SetTables(QStringLiteral("CodeSrch"), QStringLiteral("Codes"),
                       QStringLiteral("CodeID"), {QStringLiteral("CodeName")});
        make.rbtMakeText->SetWindow(5000);
        make.Execute();
        db.commit();
    }
};

// The order of the statics matters: the application exists before the Qt database classes are
// used, and is destroyed after the codes. Later calls return the same object.
TCodes &Codes() {
    static int argc = 1;
    static char name[] = "KVWordIndexBench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static TCodes codes;
    return codes;
}

struct TQuery {
    const char *Name;
    QString Words;
    // The direct query's condition on CodeName.
    QString Like;
};

// The position in the list is the benchmark argument. DenseRange(0, 3) covers these four entries,
// so a fifth query needs a wider range in both registrations.
std::vector<TQuery> Queries() {
    const QString rare = Codes().RareWords[1234];
    // In '%%1%' only %1 is replaced and the outer percent signs stay as wildcards: the word
    // ratomel4 gives LIKE '%ratomel4%'. LIKE finds the text anywhere in the description, also
    // inside a longer word.
    return {
        {"common word", QStringLiteral("chronic"), QStringLiteral("CodeName LIKE '%chronic%'")},
        {"two words", QStringLiteral("kidney failure"),
         QStringLiteral("CodeName LIKE '%kidney%' AND CodeName LIKE '%failure%'")},
        {"rare word", rare, QStringLiteral("CodeName LIKE '%%1%'").arg(rare)},
        {"prefix", QStringLiteral("verte*"), QStringLiteral("CodeName LIKE '%verte%'")},
    };
}

// Each pass does two steps: the index search for the keys, then a SELECT for the rows of the first
// 20. The search object is set up once, outside the timing.
void BM_WordSearchFirstPage(benchmark::State &state) {
    TCodes &codes = Codes();
    const TQuery query = Queries()[size_t(state.range(0))];
    state.SetLabel(query.Name);
    TdatZOLTRubiconSearch search(nullptr, -1);
    search.SetTables(QStringLiteral("CodeSrch"), QStringLiteral("Codes"), QStringLiteral("CodeID"),
                     {QStringLiteral("CodeName")});
    TZOLTAbstractQuery page;
    qint64 rows = 0;
    for (auto _ : state) {
        // The search hands back its whole result and the page is cut from it afterwards, so a
        // common word pays for all its matches here. The later ORDER BY sorts only the keys
        // already chosen.
        const std::vector<qint32> found = search.Search(query.Words);
        QStringList keys;
        for (size_t i = 0; i < found.size() && i < size_t(PageSize); ++i)
            keys << QString::number(found[i]);
        // With no match there is no second query, and the pass adds nothing to the row count.
        if (keys.isEmpty())
            continue;
        // Keys the index handed out, never the user's text.
        page.Close();
        // The query object is reused from pass to pass, so it is closed before it gets a new text.
        page.SQL()->SetText(QStringLiteral("SELECT CodeID, CodeName FROM Codes WHERE CodeID IN "
                                           "(%1) ORDER BY CodeID")
                                .arg(keys.join(u',')));
        page.Open();
        for (; !page.Eof(); page.Next())
            ++rows;
    }
    // Divides the total by the number of passes: 50 passes of 20 rows show as 20. Comparing this
    // with the direct query's counter shows whether both delivered pages of the same size.
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
    (void)codes;
}
BENCHMARK(BM_WordSearchFirstPage)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Opens a connection of its own to the file that Codes() has already filled. The statement is
// prepared once, so a pass measures execution alone.
void BM_DirectSQLiteFirstPage(benchmark::State &state) {
    TCodes &codes = Codes();
    const TQuery query = Queries()[size_t(state.range(0))];
    state.SetLabel(query.Name);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(codes.FileName.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("cannot open the benchmark database");
    // The arg call applies to the last literal only, so the percent signs in Like are left alone.
    // CodeID is the integer primary key, so SQLite can walk the table in order and stop at the
    // 20th match. That is early for a common word, but a rare word with about 20 matches can need
    // most or all of the table.
    const QByteArray sql = (QStringLiteral("SELECT CodeID, CodeName FROM Codes WHERE ") +
                            query.Like + QStringLiteral(" ORDER BY CodeID LIMIT %1").arg(PageSize))
                               .toUtf8();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    qint64 rows = 0;
    for (auto _ : state) {
        // Rewinds the statement so that each pass starts again at the first match.
        sqlite3_reset(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            ++rows;
        }
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_DirectSQLiteFirstPage)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
