/*
 * Times a spelling check over a generated letter, beside the hunspell program run on the same
 * text. Both benchmarks take their input from Letter(), which builds the text on first use and
 * then hands out the same string. The checker is built and warmed up while the clock is paused,
 * whereas the hunspell timing covers starting the process as well. Each one reports a "stops"
 * counter, so the number of words found can be compared along with the times.
 */
#include "Spell/Spell.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// A letter of 10,000 words; one word in fifty is misspelled.
const QString &Letter() {
    static const QString Text = [] {
        const QStringList Words = QStringLiteral("the patient was seen today for a follow up visit "
                                                 "regarding her chronic hypertension and "
                                                 "diabetes she reports that her blood pressure "
                                                 "readings at home have been stable we reviewed "
                                                 "her medications and laboratory results and "
                                                 "discussed thrombocytopenia as well as the plan")
                                      .split(u' ');
        const QStringList Wrong = {QStringLiteral("recieve"), QStringLiteral("pateint"),
                                   QStringLiteral("medicaton"), QStringLiteral("folow")};
        QString T;
        for (int I = 0; I < 10000; ++I) {
            // A misspelling takes the place of a regular word: I = 49 gives Wrong[0], I = 99 gives
            // Wrong[1], and I = 249 is back at Wrong[0], so 10,000 words hold 200 misspellings, 50
            // of each.
            T += I % 50 == 49 ? Wrong[(I / 50) % Wrong.size()] : Words[I % Words.size()];
            T += I % 15 == 14 ? QStringLiteral(".\n") : QStringLiteral(" ");
        }
        return T;
    }();
    return Text;
}

QTemporaryDir &UserFolder() {
    // The folder lives until the program exits and QTemporaryDir removes it, so all iterations
    // work with the same paths.
    static QTemporaryDir Dir;
    return Dir;
}

TSpellSetup Setup() {
    TSpellSetup S;
    S.ConfigFolder = UserFolder().filePath(QStringLiteral("config"));
    S.DataFolder = UserFolder().filePath(QStringLiteral("data"));
    S.UserName = QStringLiteral("bench");
    return S;
}

void BM_CheckLetter(benchmark::State &State) {
    int Stops = 0;
    for (auto _ : State) {
        State.PauseTiming();
        TSpellChecker Checker(Setup());
        Checker.IsKnown(QStringLiteral("open")); // the dictionaries load before the clock runs
        QTextDocument Doc;
        Doc.setPlainText(Letter());
        TSpellCheckController Walk(Checker);
        State.ResumeTiming();
        // Reset in each pass, so the counter reports the stops of one walk and not their sum.
        Stops = 0;
        Walk.Check(&Doc);
        // The loop ends only when Active turns false, so each Ignore has to carry the walk on to
        // its next stop.
        while (Walk.Active()) {
            ++Stops;
            Walk.Ignore();
        }
    }
    State.counters["stops"] = Stops;
}
BENCHMARK(BM_CheckLetter)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reference: hunspell listing the misspelled words of the same text, dictionaries included.
void BM_HunspellList(benchmark::State &State) {
    const QString Program = QStandardPaths::findExecutable(QStringLiteral("hunspell"));
    if (Program.isEmpty()) {
        State.SkipWithError("hunspell is not installed");
        return;
    }
    const QByteArray Input = Letter().toUtf8();
    int Lines = 0;
    for (auto _ : State) {
        QProcess P;
        P.start(Program,
                {QStringLiteral("-l"), QStringLiteral("-d"),
                 QStringLiteral("/usr/share/hunspell/en_US,/usr/share/hunspell/en_med_glut")});
        P.write(Input);
        // hunspell reads its input to the end; without the closed channel it would keep waiting,
        // and the wait below has no time limit.
        P.closeWriteChannel();
        P.waitForFinished(-1);
        // With -l each misspelled word is printed on a line of its own, so counting newlines
        // counts words.
        Lines = int(P.readAllStandardOutput().count('\n'));
    }
    State.counters["stops"] = Lines;
}
BENCHMARK(BM_HunspellList)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
