// A note of 60 sections of 50 answers each (3,000 values, a third of them findings gathered
// into their parent's sentence) rendered read-only by the note engine, beside inserting the
// same sentences as paragraphs with a plain QTextCursor.
#include "uEncounterNoteEngine.h"

#include "DB/MemDataSet.h"
#include "RichText/RVBuilder.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Creates the one QApplication on the first call; later calls do nothing. QApplication keeps a
// reference to argc and uses argv for as long as it lives, so all of these are static.
void EnsureNoteApplication() {
    static int argc = 1;
    static char name[] = "KVEncounterNoteBench";
    static char *argv[] = {name, nullptr};
    static const std::unique_ptr<QApplication> app = [] {
        // Must be set before the constructor runs, since that is where Qt picks its platform
        // plugin. Offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
}

constexpr int Sections = 60;
constexpr int ValuesPerSection = 50;

// Builds one dataset per section on the first call and keeps them all, so the benchmark's repeated
// runs share them and the building stays out of the timed loop.
std::vector<std::unique_ptr<TMemDataSet>> &SectionValues() {
    static std::vector<std::unique_ptr<TMemDataSet>> All = [] {
        std::vector<std::unique_ptr<TMemDataSet>> Made;
        for (int S = 0; S < Sections; ++S) {
            auto Values = std::make_unique<TMemDataSet>();
            for (const char *Name : {"VALUEITEMID", "TEMPLATEITEMID", "PARENTID", "ITEMTYPE",
                                     "ITEMVALUE", "ITEMMEMOVALUE", "GRAMMATICTEXT", "POSTEXT",
                                     "NEGTEXT", "NEWLINEBEFORE", "NEWLINEAFTER", "RENDERINPARENT"})
                Values->FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 255);
            Values->FieldDefs().Add(QStringLiteral("ORDERID"), TFieldType::ftInteger);
            Values->CreateDataSet();
            for (int V = 0; V < ValuesPerSection; ++V) {
                // Values 2, 5, 8 and so on up to 47 are findings, 16 in each section. Each names
                // the value just before it as its parent, T1 for value 2, and that one is never a
                // finding itself. The other 34 have parent -1.
                const bool Finding = V % 3 == 2;
                const QString Key = QStringLiteral("T%1").arg(V);
                const QString Parent =
                    Finding ? QStringLiteral("T%1").arg(V - 1) : QStringLiteral("-1");
                // The values follow the order in which the fields were defined above, ORDERID
                // last, so a field added or moved there needs the same change here. PARENTID
                // matches TEMPLATEITEMID, not VALUEITEMID, and the keys repeat from section to
                // section.
                Values->AppendRecord(
                    {Variant(QStringLiteral("V%1").arg(V)), Variant(Key), Variant(Parent),
                     Variant(QString(Finding ? "P" : "S")),
                     Variant(QString(Finding ? "T" : "mild")), Variant(Null),
                     Variant(QString(Finding ? "tenderness" : "The finding is ~ with^.")),
                     Variant(QStringLiteral("some")), Variant(QStringLiteral("no")),
                     Variant(QString(V % 10 == 0 ? "T" : "F")), Variant(QStringLiteral("F")),
                     Variant(QString(Finding ? "T" : "F")), Variant(V)});
            }
            Made.push_back(std::move(Values));
        }
        return Made;
    }();
    return All;
}

void BM_NoteEngineValues(benchmark::State &State) {
    EnsureNoteApplication();
    auto &All = SectionValues();
    const TRVStyle Style;
    for (auto _ : State) {
        // The engine, document and builder are new in each iteration, so their construction is
        // timed too. Data points to View and is used only while View exists.
        TfrmEncounterNoteEngine Engine(nullptr, true);
        QTextDocument Doc;
        TRVDocumentBuilder View(Doc, Style);
        TEncRenderData Data;
        Data.RichView = &View;
        for (auto &Values : All) {
            // The datasets are shared by all iterations, so each is put back on its first row
            // before rendering.
            Values->First();
            View.AddNL(QStringLiteral("Section"), 0, 0);
            Engine.RenderUserValues(Data, *Values);
            View.AddEmptyPara();
        }
        benchmark::DoNotOptimize(Doc.characterCount());
    }
}
BENCHMARK(BM_NoteEngineValues)->Unit(benchmark::kMillisecond);

// The reference: as many paragraphs and sentences through a bare cursor.
void BM_PlainCursorParagraphs(benchmark::State &State) {
    EnsureNoteApplication();
    for (auto _ : State) {
        QTextDocument Doc;
        QTextCursor Cursor(&Doc);
        for (int S = 0; S < Sections; ++S) {
            Cursor.insertBlock();
            Cursor.insertText(QStringLiteral("Section"));
            Cursor.insertBlock();
            for (int V = 0; V < ValuesPerSection; ++V) {
                // Breaks at values 0, 10, 20, 30 and 40, as NEWLINEBEFORE does in the datasets.
                // The test stands apart from the next one because value 20 is a finding: it adds a
                // break but no sentence.
                if (V % 10 == 0)
                    Cursor.insertBlock();
                if (V % 3 != 2)
                    Cursor.insertText(QStringLiteral("The finding is mild with some tenderness. "));
            }
            Cursor.insertBlock();
        }
        benchmark::DoNotOptimize(Doc.characterCount());
    }
}
BENCHMARK(BM_PlainCursorParagraphs)->Unit(benchmark::kMillisecond);

} // namespace
