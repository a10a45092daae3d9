// The formula engine of calculated readings: formulas as a table of inputs and results, the
// text of a reading never becoming code, one compile per formula.
#include "uReadDefinitionIncludeShared.h"
#include "uReadDefinitionScriptEngine.h"

#include "RTL/Strings.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The 32 upper-case hex digits are the ID as a reading stores it; a formula writes the same digits
// between braces. The match minds the letters: the table's row with a1000… finds no reading
// although Weight is there.
const QString Weight = QStringLiteral("A1000000000000000000000000000001");
const QString Height = QStringLiteral("A1000000000000000000000000000002");
const QString Note = QStringLiteral("A1000000000000000000000000000003");
const QString Visit = QStringLiteral("A1000000000000000000000000000004");

// The items of a set: (definition, data type, value), an empty value left unset.
struct TInput {
    QString ID;
    const char *DataType;
    Variant Value;
};

// Builds the set AutoCalc reads its inputs from. Each item is handed over by move, so the list
// owns it, and the caller has to keep the returned pointer for as long as the set is in use.
// Inputs are added in the order given, with no check for a definition named twice.
std::unique_ptr<TVitalItemList> ItemsOf(const std::vector<TInput> &Inputs) {
    auto Items = std::make_unique<TVitalItemList>();
    for (const TInput &Input : Inputs) {
        auto Item = std::make_unique<TVitalItem>();
        Item->ReadDefinitionID = Input.ID;
        Item->DataType = QLatin1String(Input.DataType);
        // A default Variant still makes an item, only one without a value. That is how "height
        // empty" differs from "height missing", where the set has no item at all; both have to end
        // in an empty result.
        Item->SetReadValue(Input.Value);
        Items->Add(std::move(Item));
    }
    return Items;
}

// The messages ShowMessage gave while it lived.
class TShownMessages {
public:
    // The handler is one shared function object, so the old one is saved before the body replaces
    // it. The new handler captures this object, which therefore has to outlive every formula run
    // that may show a message.
    TShownMessages()
        : FSaved(ReadDefinitionScriptShowMessage()) {
        ReadDefinitionScriptShowMessage() = [this](const QString &Msg) { Shown << Msg; };
    }
    ~TShownMessages() { ReadDefinitionScriptShowMessage() = FSaved; }
    QStringList Shown;

private:
    std::function<void(const QString &)> FSaved;
};

// Weight over height squared: 80 and 1.8 give 80 / 3.24 = 24.6914. Height is named twice on
// purpose, since a token used twice has to be filled in both places and is still listed only once.
const char BMI[] = "begin\n  ResultValue := {A1000000000000000000000000000001} / "
                   "({A1000000000000000000000000000002} * {A1000000000000000000000000000002});\n"
                   "end.";

// Makes a result comparable as text while keeping its type visible: a number 84 reads 84.0000, a
// text 84 would read 84. Emptiness is tested first, so that no result at all stays distinct from
// zero and from empty text.
QString Shown(const Variant &Value) {
    if (VarIsClear(Value))
        return QStringLiteral("<empty>");
    if (VarIsNumeric(Value))
        return QString::number(Value.AsDouble(), 'f', 4);
    return Value.AsString();
}

// One row per rule, each with its own engine. Empty is the answer whenever no result can be
// trusted to the inputs: an input missing, empty or not numeric, a formula that does not compile,
// a fault while it runs, or a loop that does not end.
TEST(ReadDefinitionScriptEngine, FormulasGiveTheirResultOrEmptyWhenAnInputIsMissing) {
    // Age 42 serves two rows: {Age} * 2 gives 84, and 1 / ({AGE} - 42) divides by zero to raise
    // the fault while running.
    const TReadDefinitionScriptEnginePatientInfo Male{QStringLiteral("M"), 42, {}};
    // No sex at all. The row using it has an else branch that would give 2, yet empty is expected:
    // an unknown sex counts as a missing input, not as "other than F".
    const TReadDefinitionScriptEnginePatientInfo Unknown{QString(), 42, {}};
    const struct {
        const char *Name;
        const char *Formula;
        const char *DataType;
        std::vector<TInput> Inputs;
        TReadDefinitionScriptEnginePatientInfo Patient;
        // In the form Shown gives. The row of numbers within text expects 72.5 as 72.5000 and
        // 1234567.8 as 1234568.0000, so the large value is rounded to a whole number before its
        // four decimals are written.
        const char *Expected;
    } Cases[] = {
        {"BMI from weight and height",
         BMI,
         "N",
         {{Weight, "N", 80.0}, {Height, "N", 1.8}},
         Male,
         "24.6914"},
        {"a number kept as text",
         BMI,
         "N",
         {{Weight, "N", QStringLiteral("80")}, {Height, "N", QStringLiteral(" 1.8")}},
         Male,
         "24.6914"},
        {"height missing", BMI, "N", {{Weight, "N", 80.0}}, Male, "<empty>"},
        {"height empty",
         BMI,
         "N",
         {{Weight, "N", 80.0}, {Height, "N", Variant()}},
         Male,
         "<empty>"},
        {"height no number",
         BMI,
         "N",
         {{Weight, "N", 80.0}, {Height, "N", QStringLiteral("tall")}},
         Male,
         "<empty>"},
        {"an ID in other letters finds no reading",
         "begin ResultValue := {a1000000000000000000000000000001}; end.",
         "N",
         {{Weight, "N", 80.0}},
         Male,
         "<empty>"},
        {"text reading as a variable",
         "begin ResultValue := {A1000000000000000000000000000003} + '!'; end.",
         "T",
         {{Note, "T", QStringLiteral("x'; ShowMessage('y")}},
         Male,
         "x'; ShowMessage('y!"},
        {"text reading inside quotes",
         "begin ResultValue := 'Note: {A1000000000000000000000000000003}'#33; end.",
         "T",
         {{Note, "T", QStringLiteral("x'; ShowMessage('y")}},
         Male,
         "Note: x'; ShowMessage('y!"},
        {"numbers as text have four decimals and a period",
         "begin ResultValue := '{A1000000000000000000000000000001}/"
         "{A1000000000000000000000000000002}'; end.",
         "T",
         {{Weight, "N", 72.5}, {Height, "N", 1234567.8}},
         Male,
         "72.5000/1234568.0000"},
        {"sex and age",
         "begin if {SEX} = 'M' then ResultValue := {Age} * 2; end.",
         "N",
         {},
         Male,
         "84.0000"},
        {"sex inside quotes",
         "begin if '{sex}' = 'M' then ResultValue := 1; end.",
         "N",
         {},
         Male,
         "1.0000"},
        {"sex unknown",
         "begin if {SEX} = 'F' then ResultValue := 1 else ResultValue := 2; end.",
         "N",
         {},
         Unknown,
         "<empty>"},
        {"syntax error",
         "begin ResultValue := {A1000000000000000000000000000001} * ; end.",
         "N",
         {{Weight, "N", 80.0}},
         Male,
         "<empty>"},
        {"date reading", "begin ResultValue := 1; end.", "D", {}, Male, "<empty>"},
        {"a fault while running",
         "begin ResultValue := 1 / ({AGE} - 42); end.",
         "N",
         {},
         Male,
         "<empty>"},
        {"a formula that never ends",
         "begin while True do ResultValue := 1; end.",
         "N",
         {},
         Male,
         "<empty>"},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A new recorder for each row, so a message counts against the row that caused it. It is
        // declared before the engine and so outlives it.
        TShownMessages Messages;
        TdatReadDefinitionScriptEngine Engine;
        QString Errors;
        // The return value is left unchecked because some rows hold formulas that cannot compile.
        // For those the point is that AutoCalc can still be called and gives an empty result.
        Engine.SetAutoCalcScript(QString::fromUtf8(Case.Formula), QStringLiteral("S"),
                                 QLatin1String(Case.DataType), Errors);
        const auto Items = ItemsOf(Case.Inputs);
        EXPECT_EQ(Shown(Engine.AutoCalc(*Items, Case.Patient)), QLatin1String(Case.Expected));
        // The Note text x'; ShowMessage('y would, if pasted into the formula, end the quoted text
        // after x and begin a call. It has to come back whole as part of the result, with nothing
        // shown.
        EXPECT_TRUE(Messages.Shown.isEmpty()) << Messages.Shown.join(u'|').toStdString();
    }
}

TEST(ReadDefinitionScriptEngine, AFormulaIsCompiledOnceAndEveryRunSeesItsOwnValues) {
    TdatReadDefinitionScriptEngine Engine;
    QString Errors;
    ASSERT_TRUE(Engine.SetAutoCalcScript(QLatin1String(BMI), QStringLiteral("S"),
                                         QStringLiteral("N"), Errors))
        << Errors.toStdString();
    const TReadDefinitionScriptEnginePatientInfo Patient{QStringLiteral("F"), 30, {}};
    // A height of 2.0 makes the divisor exactly 4, so the results are 20, 15 and 25. They differ
    // from run to run, which would expose a value kept from the run before.
    for (const double Kilograms : {80.0, 60.0, 100.0}) {
        const auto Items = ItemsOf({{Weight, "N", Kilograms}, {Height, "N", 2.0}});
        EXPECT_DOUBLE_EQ(Engine.AutoCalc(*Items, Patient).AsDouble(), Kilograms / 4);
    }
    // A missing input runs nothing: the earlier result does not come back.
    EXPECT_TRUE(VarIsClear(Engine.AutoCalc(*ItemsOf({{Weight, "N", 80.0}}), Patient)));
    // Four calls of AutoCalc, one of them with an input missing, and still the single compile.
    EXPECT_EQ(Engine.Compiles(), 1);
}

TEST(ReadDefinitionScriptEngine, ShowMessageShowsWhatTheFormulaSays) {
    TShownMessages Messages;
    TdatReadDefinitionScriptEngine Engine;
    QString Errors;
    Engine.SetAutoCalcScript(
        QStringLiteral("begin ShowMessage('Visit: ' + {A1000000000000000000000000000004}); "
                       "ResultValue := 'seen'; end."),
        QStringLiteral("S"), QStringLiteral("T"), Errors);
    const auto Items = ItemsOf({{Visit, "T", QStringLiteral("Annual")}});
    // The data type T given above lets ResultValue take the text 'seen'; the message is a side
    // effect and does not become the result.
    EXPECT_EQ(Shown(Engine.AutoCalc(*Items, {QStringLiteral("F"), 30, {}})),
              QStringLiteral("seen"));
    EXPECT_EQ(Messages.Shown, QStringList{QStringLiteral("Visit: Annual")});
}

// The compile of the vital item editor: tokens as the user writes them, typed by the readings
// they name, messages where the author wrote the fault and naming the token, not the program's
// variable.
TEST(ReadDefinitionScriptEngine, CompileMessagesPointAtTheFormulaAsWritten) {
    TdatReadDefinitionScriptEngine Engine;
    Engine.SetDataType(QStringLiteral("N"));
    // Names are declared with their types because the formula is compiled without any readings at
    // hand. {Sex} and {Age} are not declared here and still compile, and {weight} finds Weight in
    // other letters.
    Engine.SetTokenDataTypes({{QStringLiteral("Weight"), QStringLiteral("N")},
                              {QStringLiteral("Visit Note"), QStringLiteral("T")}});
    TStringList Msgs;
    EXPECT_TRUE(Engine.CompileFormula(
        QStringLiteral("begin\n  if {Sex} = 'F' then\n    ResultValue := {weight} * {Age};\nend."),
        &Msgs))
        << Msgs.Text().toStdString();
    Msgs.Clear();
    EXPECT_FALSE(Engine.CompileFormula(
        QStringLiteral("begin\n  ResultValue := {Weight} + {Visit Note};\nend."), &Msgs));
    ASSERT_EQ(Msgs.Count(), 1);
    EXPECT_TRUE(Msgs.Strings(0).startsWith(QStringLiteral("[Error] (2:")))
        << Msgs.Strings(0).toStdString();
    EXPECT_FALSE(Msgs.Strings(0).contains(QStringLiteral("_Token"), Qt::CaseInsensitive));
    Msgs.Clear();
    EXPECT_FALSE(
        Engine.CompileFormula(QStringLiteral("begin\n  ResultValue := {Weight} +;\nend."), &Msgs));
    ASSERT_EQ(Msgs.Count(), 1);
    // Column 28 is the semicolon in the text as written: two spaces, ResultValue to 13, := at 15,
    // {Weight} from 18 to 25, + at 27. Counting in a text with the token replaced by a longer or
    // shorter name would give another column.
    EXPECT_TRUE(Msgs.Strings(0).startsWith(QStringLiteral("[Error] (2:28)")))
        << Msgs.Strings(0).toStdString();

    // A date reading has no ResultValue to assign.
    Engine.SetDataType(QStringLiteral("D"));
    Msgs.Clear();
    EXPECT_FALSE(Engine.CompileFormula(QStringLiteral("begin ResultValue := 1; end."), &Msgs));
    EXPECT_TRUE(Msgs.Text().contains(QStringLiteral("ResultValue"), Qt::CaseInsensitive))
        << Msgs.Text().toStdString();
}

TEST(ReadDefinitionScriptEngine, AnItemsFormulaListsItsTokensAndGoesWithItsEngine) {
    TVitalItem Item;
    Item.DataType = QStringLiteral("N");
    Item.AutoCalcScriptType = QStringLiteral("S");
    Item.SetAutoCalcScript(QLatin1String(BMI));
    // The formula is already set here, but its tokens are listed only once the item has an engine.
    EXPECT_EQ(Item.AutoCalcReq().Count(), 0) << "no engine, no tokens";
    Item.SetAutoCalc(true);
    TdatReadDefinitionScriptEngine *Engine = Item.AutoCalcEng();
    ASSERT_TRUE(Engine);
    Item.SetAutoCalc(true);
    EXPECT_EQ(Item.AutoCalcEng(), Engine) << "set again, the same engine";
    Item.SetAutoCalcScript(QLatin1String(BMI));
    // Each token is a name with an empty value, "ID=", on a line ended by CR LF. Height stands
    // twice in the formula and once in the list.
    EXPECT_EQ(Item.AutoCalcReq().Text(), QStringLiteral("A1000000000000000000000000000001=\r\n"
                                                        "A1000000000000000000000000000002=\r\n"));
    const auto Items = ItemsOf({{Weight, "N", 80.0}, {Height, "N", 1.8}});
    // The default patient has no sex, which does no harm here: only tokens the formula uses can be
    // missing, and this one uses neither sex nor age.
    EXPECT_EQ(Shown(Engine->AutoCalc(*Items, {})), QStringLiteral("24.6914"));
    // Turning the calculation off takes the engine from the item, so the local Engine pointer is
    // not used past this line.
    Item.SetAutoCalc(false);
    EXPECT_FALSE(Item.AutoCalcEng());
}

} // namespace
