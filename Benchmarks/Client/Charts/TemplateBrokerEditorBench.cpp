// The template broker editor on a broker of 2,000 items (200 headers of 9 answers each, a third
// of them pick lists of 3 values) through KVLocalServer over loopback TCP: the window opened
// (broker, items, links read, the tree built and expanded), and 100 changed items saved in its
// one transaction; beside the same rows read, and the same 100 rows written as one batch,
// directly on the SQLite file in the same run.

#include "uTemplateBrokerEditor.h"

#include "uZOLTGlobals.h"

#include "BenchSession.h"
#include "ServerKeyGlobals.h"

#include "DB/DBClient.h"
#include "UI/TreeList.h"

#include <QApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString Broker = QStringLiteral("BENCHBROKEREDITOR");
constexpr int Headers = 200;
constexpr int Answers = 9;
// 200 * (1 + 9) = 2,000 rows, the number both the opened tree and the direct read are checked
// against.
constexpr int Items = Headers * (1 + Answers);
constexpr int Edits = 100;

// The last two digits are the answer's number plus one, which leaves 00 for the header itself:
// ItemKey(3) is I000300 and ItemKey(3, 0) is I000301. The padding holds up to header 9999 and
// answer 98.
QString ItemKey(int Header, int Answer = -1) {
    return QStringLiteral("I%1%2")
        .arg(Header, 4, 10, QLatin1Char('0'))
        .arg(Answer + 1, 2, 10, QLatin1Char('0'));
}

void FillEditorBench(QSqlDatabase &Db) {
    BenchSqlRun(Db,
                QStringLiteral("INSERT INTO ChTmpBrk (TEMPLATEBROKERID, TEMPLATEBROKERNAME, "
                               "TEMPLATEBROKERTYPE, TEMPLATEBROKERCLASS, TEMPLATEBROKERINACTIVE) "
                               "VALUES (?, 'Big', 'USR', 'EXM', 'F')"),
                {Broker});
    QSqlQuery Item(Db);
    Item.prepare(QStringLiteral(
        "INSERT INTO ChTmpItm (TEMPLATEITEMID, PARENTID, TEMPLATEBROKERID, TEMPLATEITEMNAME, "
        "TEMPLATEITEMTYPE, HASCHILD, ORDERID, GROUPID, GRAMMATICTEXT, RENDERINPARENT, "
        "NEWLINEBEFORE, NEWLINEAFTER, CRITERIASEX) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'F', 'F', "
        "'F', 'A')"));
    QSqlQuery Value(Db);
    Value.prepare(QStringLiteral("INSERT INTO ChTmpLst (TemplateItemListID, TemplateItemID, "
                                 "ListValue, OrderID) VALUES (?, ?, ?, ?)"));
    // Binds by position, so each list must follow the column order of its statement. A failed
    // insert throws, so a partly filled broker is never measured.
    const auto Run = [](QSqlQuery &Query, const QVariantList &Values) {
        for (int I = 0; I < Values.size(); ++I)
            Query.bindValue(I, Values[I]);
        if (!Query.exec())
            throw std::runtime_error(Query.lastError().text().toStdString());
    };
    for (int H = 0; H < Headers; ++H) {
        // Headers carry the parent -1 and HASCHILD T, and their answers below name the header's
        // key as parent.
        Run(Item, {ItemKey(H), QStringLiteral("-1"), Broker, QStringLiteral("System %1").arg(H),
                   QStringLiteral("G"), QStringLiteral("T"), H, H % 5, QStringLiteral("~.")});
        for (int A = 0; A < Answers; ++A) {
            // Answers 0, 3 and 6 are pick lists, three per header, which gives 200 * 3 * 3 = 1,800
            // list values.
            const bool List = A % 3 == 0;
            Run(Item,
                {ItemKey(H, A), ItemKey(H), Broker, QStringLiteral("Finding %1.%2").arg(H).arg(A),
                 QLatin1String(List ? "L" : "B"), QStringLiteral("F"), A, 0,
                 QStringLiteral("finding %1").arg(A)});
            // List is part of the loop condition, so other answers get no values. The value's key
            // is the item's key with one more digit.
            for (int V = 0; List && V < 3; ++V)
                Run(Value, {ItemKey(H, A) + QString::number(V), ItemKey(H, A),
                            QStringLiteral("choice %1").arg(V), V});
        }
    }
}

// The broker's own rights are the program's business; the benchmark opens it without a login.
class TBenchBrokerEditor : public TfrmTemplateBrokerEditor {
public:
    using TfrmTemplateBrokerEditor::TfrmTemplateBrokerEditor;
    // The base class fills Text first, because clearing it earlier could be undone by that call.
    // Other kinds keep the base's answer.
    void FormNeedString(int Kind, QString &Text) override {
        TfrmTemplateBrokerEditor::FormNeedString(Kind, Text);
        if (Kind == 2)
            Text.clear();
    }
};

struct TEditorBench {
    TBenchSession Session{"KVTemplateBrokerEditorBench", &FillEditorBench, {120000, true, true}};
    TBareTestGlobals Globals;

    TEditorBench() { SetZOLTGlobals(&Globals); }
    // Runs before the members are destroyed, so the global pointer is gone before Globals is.
    ~TEditorBench() { SetZOLTGlobals(nullptr); }

    std::unique_ptr<TBenchBrokerEditor> Open() {
        auto Editor = std::make_unique<TBenchBrokerEditor>(nullptr);
        // Shown below, as the program shows it; Edit's answer is the modal result.
        Editor->Edit(Broker, nullptr);
        // As Edit's return value says nothing about success here, the key the editor now holds is
        // compared instead.
        if (Editor->PKValue() != Broker)
            throw std::runtime_error("the broker did not open");
        Editor->resize(1040, 720);
        Editor->show();
        // Handles the events that showing the window has queued, so that this work counts as part
        // of opening.
        QApplication::processEvents();
        return Editor;
    }
};

TEditorBench &Bench() {
    static TEditorBench Instance;
    return Instance;
}

void BM_OpenBrokerEditor(benchmark::State &State) {
    TEditorBench &B = Bench();
    for (auto _ : State) {
        // Only Open is timed. The check and the destruction of the window follow while the clock
        // is stopped.
        auto Editor = B.Open();
        State.PauseTiming();
        if (Editor->tlsItems->AbsoluteCount() != Items)
            State.SkipWithError("not every item is in the tree");
        // Without this reset the editor would be destroyed at the end of the scope, after timing
        // has resumed.
        Editor.reset();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBrokerEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveHundredEditedItems(benchmark::State &State) {
    TEditorBench &B = Bench();
    // Numbers the passes, so that each writes names different from those the last one stored:
    // Edited 0.5, then Edited 1.5. An unchanged name might leave nothing to save.
    int Round = 0;
    for (auto _ : State) {
        // Opening the editor and changing the rows are preparation, and the clock runs only around
        // Save.
        State.PauseTiming();
        auto Editor = B.Open();
        TClientDataSet *Rows = Editor->cdsItems;
        Rows->First();
        for (int I = 0; I < Edits && !Rows->Eof(); ++I, Rows->Next()) {
            Rows->Edit();
            Rows->FieldByName(QStringLiteral("TEMPLATEITEMNAME"))
                ->SetAsString(QStringLiteral("Edited %1.%2").arg(Round).arg(I));
            Rows->Post();
        }
        // The rows were changed through the dataset and not through the window's controls, so the
        // editor is told of the change directly.
        Editor->SetModified(true);
        ++Round;
        State.ResumeTiming();
        if (!Editor->Save(false, false, true))
            State.SkipWithError("the save was refused");
        State.PauseTiming();
        Editor.reset();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_SaveHundredEditedItems)->Unit(benchmark::kMillisecond)->UseRealTime();

// The references: the same rows read, and the same 100 rows written in one transaction, on the
// server's file directly.
void BM_SameRowsReadOnTheFile(benchmark::State &State) {
    QSqlDatabase Db = Bench().Session.Direct();
    for (auto _ : State) {
        QSqlQuery Rows(Db);
        Rows.prepare(QStringLiteral("SELECT * FROM ChTmpItm WHERE TemplateBrokerID = ? ORDER BY "
                                    "ORDERID"));
        Rows.bindValue(0, Broker);
        Rows.exec();
        int Count = 0;
        while (Rows.next())
            ++Count;
        // Also catches a failed query, which would leave the count at 0. The benchmarks that write
        // only rename items, so 2,000 holds in whatever order they run.
        if (Count != Items)
            State.SkipWithError("not every row was read");
    }
}
BENCHMARK(BM_SameRowsReadOnTheFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HundredRowsWrittenAsOneBatchOnTheFile(benchmark::State &State) {
    QSqlDatabase Db = Bench().Session.Direct();
    int Round = 0;
    for (auto _ : State) {
        // One transaction means one commit for the 100 updates. Without it SQLite would commit
        // each update on its own, and the comparison with the editor's single transaction would be
        // lost.
        Db.transaction();
        QSqlQuery Update(Db);
        Update.prepare(QStringLiteral("UPDATE ChTmpItm SET TEMPLATEITEMNAME = ? WHERE "
                                      "TEMPLATEITEMID = ?"));
        for (int I = 0; I < Edits; ++I) {
            Update.bindValue(0, QStringLiteral("Direct %1.%2").arg(Round).arg(I));
            // Walks the items header by header: I = 0 is header 0 itself, and I = 13 is header 1,
            // answer 2, key I000103. The last, I = 99, is I000909, so headers 0 to 9 are covered
            // with all their answers.
            Update.bindValue(1, ItemKey(I / (1 + Answers), I % (1 + Answers) - 1));
            Update.exec();
        }
        Db.commit();
        ++Round;
    }
}
BENCHMARK(BM_HundredRowsWrittenAsOneBatchOnTheFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
