// An encounter of 30 sections (10 each of History, Exam and Plan, 8 answers each) open in the
// note editor's form against KVLocalServer: one Exam section's change message (90) and the
// regeneration of its area, beside rendering the whole note read-only in the same run.

#include "uChartTabCurrentEncounter.h"
#include "uEncounterNoteEngine.h"
#include "uTemplateInclude.h"

#include "uPatientInclude.h"

#include "uZOLTDLLManager.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"

#include "BenchSession.h"
#include "ManualNoteTimer.h"
#include "ServerKeyGlobals.h"

#include "RichText/RVBuilder.h"
#include "RichText/RVStyle.h"

#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One shared form, built on the first call of RegenBench(), holds the filled encounter open while
// the first benchmark sends it a change message and fires its note timer by hand. The second
// benchmark uses the same database and globals but renders through an engine of its own, without
// the form. The section keys made in the fill tie the parts together, since the change message
// names one of them.
const QString RegenEncounter = QStringLiteral("E96B0000000000000000000000000001");
constexpr int RegenPerArea = 10;
constexpr int RegenAnswers = 8;

void FillRegenerateBench(QSqlDatabase &Db) {
    BenchSqlRun(Db, QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex) "
                                   "VALUES (9601, 'Bench', 'Patient', 'F')"));
    BenchSqlRun(Db,
                QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                               "DOCTORID, LOCATIONID, ENCOUNTERSTATUS, TEMPLATETYPE, "
                               "CHIEFCOMPLAINT) VALUES (?, 9601, 46000, 1, 1, 'N', 'S', "
                               "'Headache')"),
                {RegenEncounter});
    const struct {
        const char *Class;
        const char *Anchor;
        int Base;
    } Areas[] = {{"HPI", "HIS", 1000}, {"EXM", "EXM", 2000}, {"PLN", "PLN", 3000}};
    // Gives 3 * 10 sections and 30 * 8 = 240 answers. The fifth Exam section gets the key SEXM5
    // and order 2005, and its answers SEXM5V0 to SEXM5V7. The bases lie 1000 apart, so the areas'
    // order numbers cannot overlap while an area has fewer than 1000 sections.
    for (const auto &Area : Areas)
        for (int S = 1; S <= RegenPerArea; ++S) {
            const QString Bridge = QStringLiteral("S%1%2").arg(QLatin1String(Area.Class)).arg(S);
            BenchSqlRun(
                Db,
                QStringLiteral("INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, "
                               "BRIDGETYPE, TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL, "
                               "TEMPLATEBROKERCLASS, ORDERID) VALUES (?, ?, 9601, '', ?, "
                               "?, ?, ?)"),
                {Bridge, RegenEncounter, S == 1 ? QLatin1String(Area.Anchor) : QLatin1String("TXT"),
                 QStringLiteral("Section %1").arg(S), QLatin1String(Area.Class), Area.Base + S});
            for (int V = 0; V < RegenAnswers; ++V)
                BenchSqlRun(Db,
                            QStringLiteral("INSERT INTO ChTmpVal (VALUEITEMID, BRIDGEID, "
                                           "ITEMTYPE, ITEMVALUE, GRAMMATICTEXT, ORDERID) VALUES "
                                           "(?, ?, 'S', 'mild', 'The finding is ~.', ?)"),
                            {QStringLiteral("%1V%2").arg(Bridge).arg(V), Bridge, V});
        }
}

// Timer is a borrowed pointer: the form owns the object once it has been handed over, so Timer
// must not be used after Form is reset.
struct TRegenerateBench {
    TBenchSession Session{"KVEncounterRegenerateBench", &FillRegenerateBench, {120000, true, true}};
    TBareTestGlobals Globals;
    std::unique_ptr<TfrmChartTabCurrentEncounter> Form;
    TManualNoteTimer *Timer = nullptr;

    TRegenerateBench() {
        // The actions list asks the plug-in manager for its task items.
        Globals.DLLManager = std::make_unique<TZOLTDLLManager>();
        // Takes a raw pointer to the DLL manager, which therefore has to exist first and outlive
        // it.
        Globals.PlugInManager = std::make_unique<TZOLTPlugInManager>(Globals.DLLManager.get());
        SetZOLTGlobals(&Globals);
        Form = std::make_unique<TfrmChartTabCurrentEncounter>(nullptr);
        auto Manual = std::make_unique<TManualNoteTimer>();
        Timer = Manual.get();
        // The manual timer is in place before Init opens the encounter, and the pointer to it was
        // taken before the move emptied Manual.
        Form->SetGenNoteTimer(std::move(Manual));
        PatientPassRec Patient;
        Patient.PatientID = 9601;
        Patient.PatientName = QStringLiteral("Patient, Bench");
        Form->Init(Patient, RegenEncounter, nullptr, nullptr);
    }
    // The form goes first, while the globals are still installed. The plug-in manager is then
    // released explicitly, before the DLL manager it points to, whatever order Globals destroys
    // its members in.
    ~TRegenerateBench() {
        Form.reset();
        SetZOLTGlobals(nullptr);
        Globals.PlugInManager.reset();
    }
};

TRegenerateBench &RegenBench() {
    static TRegenerateBench Instance;
    return Instance;
}

void BM_RegenerateOneAreaAfterSectionChange(benchmark::State &State) {
    TRegenerateBench &Bench = RegenBench();
    TEncounterModified Modified;
    // Has to match a key made in the fill; this is Exam section 5. The message carries the address
    // of Modified, which therefore lives outside the loop.
    Modified.BridgeID = QStringLiteral("SEXM5");
    for (auto _ : State) {
        Bench.Form->HandMessage(nullptr, EncounterMessages::SectionModified,
                                reinterpret_cast<TZOLTMessageParam>(&Modified), 0);
        // Firing by hand puts the regeneration inside the timed pass, with no wait for a timer
        // interval.
        Bench.Timer->Fire();
    }
    // Looks at the last generated area only, once after all passes, so the check adds nothing to
    // the measured time.
    if (Bench.Form->Generated().isEmpty() || Bench.Form->Generated().last() != "EXM")
        State.SkipWithError("the Exam area was not regenerated");
}
BENCHMARK(BM_RegenerateOneAreaAfterSectionChange)->Unit(benchmark::kMillisecond);

// The reference: the whole note, as the Preview page renders it.
void BM_RenderWholeNote(benchmark::State &State) {
    // Needed for the filled database and the globals even though the form is not used here.
    RegenBench();
    const TRVStyle Style;
    TfrmEncounterNoteEngine Engine(nullptr);
    for (auto _ : State) {
        // Document and builder are new in each pass, so notes do not pile up in one document; the
        // style and the engine are reused.
        QTextDocument Doc;
        TRVDocumentBuilder Builder(Doc, Style);
        Engine.BuildEncounterNode(RegenEncounter, Builder, true, nullptr, TEncNoteNavAction(),
                                  nullptr);
        benchmark::DoNotOptimize(Doc.characterCount());
    }
}
BENCHMARK(BM_RenderWholeNote)->Unit(benchmark::kMillisecond);

} // namespace
