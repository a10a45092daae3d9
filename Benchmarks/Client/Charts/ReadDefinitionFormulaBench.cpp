/*
 * Times one weight-and-height formula computed again and again with changing weights, in two ways.
 * The first benchmark compiles the script once and then only hands new item values to the engine.
 * The second writes the numbers into the formula's text, then compiles and executes that text for
 * each calculation, reading the answer from a variable bound to the script. Both use the same
 * weights and a height of 70, so their times differ by the method and not by the input. The first
 * also fails itself if its engine compiled more than once, as it would then measure the wrong
 * thing.
 */
#include "uReadDefinitionScriptEngine.h"

#include "qnTokenReplace.h"

#include "Script/ScriptComponent.h"
#include "Script/ScriptRuntime.h"

#include "RTL/Strings.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

// 10,000 recalculations of a BMI, as the vitals editor asks for one whenever an input changes.
constexpr int Recalculations = 10000;

// Formula repeats both IDs as literal text inside braces, so an ID changed here has to be changed
// there too.
const QString Weight = QStringLiteral("5D000000000000000000000000000002");
const QString Height = QStringLiteral("5D000000000000000000000000000001");
const QString Formula = QStringLiteral(
    "begin\n  ResultValue := 703 * {5D000000000000000000000000000002} / "
    "({5D000000000000000000000000000001} * {5D000000000000000000000000000001});\nend.");

// Weights cycle from 120 to 269, so neighbouring calculations differ: I = 151 gives 121. With
// height 70, weight 120 yields 703 * 120 / 4900, about 17.2.
double WeightOf(int I) {
    return 120 + (I % 150);
}

// The engine: the formula compiled once, its inputs bound as variables.
void BM_BoundFormula10k(benchmark::State &state) {
    TdatReadDefinitionScriptEngine Engine;
    QString Errors;
    if (!Engine.SetAutoCalcScript(Formula, QStringLiteral("S"), QStringLiteral("N"), Errors)) {
        state.SkipWithError("the formula does not compile");
        return;
    }
    TVitalItemList Items;
    // The order fixes the indexes used below: item 0 is the weight, item 1 the height.
    for (const QString &ID : {Weight, Height}) {
        auto Item = std::make_unique<TVitalItem>();
        Item->ReadDefinitionID = ID;
        Item->DataType = QStringLiteral("N");
        Items.Add(std::move(Item));
    }
    // The height is set once, and only the weight changes inside the loop.
    Items.Items(1)->SetReadValue(Variant(70.0));
    const TReadDefinitionScriptEnginePatientInfo Patient{QStringLiteral("M"), 40, {}};
    double Sum = 0;
    for (auto _ : state) {
        for (int I = 0; I < Recalculations; ++I) {
            Items.Items(0)->SetReadValue(Variant(WeightOf(I)));
            Sum += Engine.AutoCalc(Items, Patient).AsDouble();
        }
        benchmark::DoNotOptimize(Sum);
    }
    if (Engine.Compiles() != 1)
        state.SkipWithError("the formula was compiled more than once");
}
BENCHMARK(BM_BoundFormula10k)->Unit(benchmark::kMillisecond);

// The values pasted into the program text and the text compiled again for every calculation.
class TPastedFormulaEngine : public TdatZOLTScriptEngine {
public:
    // The script's ResultValue is bound to this field's address, so it holds the answer after each
    // successful ExecuteScript.
    double Result = 0;

protected:
    // Declares the name and type for the compiler, while PSScriptExecImport supplies the address
    // at execution. Name and type have to agree in both, Double here standing for the C++ double.
    void PSScriptCompile(Script::TScriptComponent &Script) override {
        Script.Compiler()->AddPointerVariable(QStringLiteral("ResultValue"),
                                              QStringLiteral("Double"));
    }
    void PSScriptExecImport(Script::TScriptExec &Exec, Script::TScriptClassImporter &) override {
        Exec.BindPointer(QStringLiteral("ResultValue"), &Result);
    }
};

void BM_SubstituteAndRecompile10k(benchmark::State &state) {
    TPastedFormulaEngine Engine;
    TqnTokenReplace Tokens;
    Tokens.SetTokenStart(QStringLiteral("{"));
    Tokens.SetTokenEnd(QStringLiteral("}"));
    double Sum = 0;
    for (auto _ : state) {
        for (int I = 0; I < Recalculations; ++I) {
            TStringList Pairs;
            // Fixed notation with four decimals keeps exponents out of the program text. For I = 0
            // the formula reads 703 * 120.0000 / (70.0000 * 70.0000).
            Pairs.Add(Weight + u'=' + QString::number(WeightOf(I), 'f', 4));
            Pairs.Add(Height + u'=' + QString::number(70.0, 'f', 4));
            const QString Text = Tokens.ReplaceTokens(Formula, &Pairs);
            // Execution is tried only after a successful compile, and a failure of either ends the
            // whole benchmark.
            if (!Engine.CompileScript(Text, static_cast<TStrings *>(nullptr), nullptr, false) ||
                !Engine.ExecuteScript(false)) {
                state.SkipWithError("the pasted formula failed");
                return;
            }
            Sum += Engine.Result;
        }
        benchmark::DoNotOptimize(Sum);
    }
}
// One pass: compiling 10,000 programs takes long enough to time it once.
BENCHMARK(BM_SubstituteAndRecompile10k)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
