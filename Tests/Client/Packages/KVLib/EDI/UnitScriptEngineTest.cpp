// The unit-of-measure engines and caches without a server: the function table, the Simple
// formula, compiling once per unit and script, and the faults mended in them (no file access,
// the step limit, variables reset before each run).

#include "uUnitConsts.h"
#include "uUnitScriptEngine.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(UnitScriptFunctions, FindSubStringPosTakesTheFirstElementThatOccurs) {
    struct TCase {
        const char *Text;
        QStringList Items;
        int Pos, Len, Idx;
    };
    // Positions count from 1 and indexes from 0. In "12 lbs" the "kg" is absent and "lb" starts at
    // the fourth character, giving 4, 2, 1. In the second row both elements occur, and the earlier
    // one in the list wins even though both start at the same place.
    const TCase Cases[] = {
        {"12 lbs", {"kg", "lb"}, 4, 2, 1},
        {"12 lbs", {"lbs", "lb"}, 4, 3, 0},
        {"5 kg", {"", "kg"}, 3, 2, 1}, // an empty element never matches
        {"5 kg", {"lb"}, 0, 0, 7},      // none: the index is left as it was
        {"", {"kg"}, 0, 0, 7},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Text);
        // Neither start value is a result that a match here would give, so the rows without a
        // match show that Len is set to 0 while Idx keeps its 7.
        int Len = 99, Idx = 7;
        EXPECT_EQ(FindSubStringPos(QString::fromUtf8(C.Text), C.Items, Len, Idx), C.Pos);
        EXPECT_EQ(Len, C.Len);
        EXPECT_EQ(Idx, C.Idx);
    }
}

TEST(UnitScriptFunctions, ExtractStringsAndBreakAllStrings) {
    struct TCase {
        const char *Separators, *WhiteSpace, *Content;
        QStringList Parts;
    };
    // Blanks around parts are skipped and the empty part between two commas is dropped, so "a,
    // b,,c" gives three. A line break separates parts even when it is not among the separators.
    // Inside double quotes a separator does not count, and the quotes stay in the part. An empty
    // text gives no parts at all.
    const TCase Cases[] = {
        {",", " ", "a, b,,c", {"a", "b", "c"}},
        {",", " ", "  x\r\ny", {"x", "y"}},
        {" ", "", "say \"a b\" c", {"say", "\"a b\"", "c"}},
        {",", "", "", {}},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Content);
        TStringList L;
        EXPECT_EQ(ExtractStrings(QString::fromUtf8(C.Separators), QString::fromUtf8(C.WhiteSpace),
                                 QString::fromUtf8(C.Content), &L),
                  C.Parts.size());
        EXPECT_EQ(L.ToStringList(), C.Parts);
    }
    TStringList Numbers;
    // Only the numbers are kept: 5, 7.5 and 22. The decimal point stays inside its number, while
    // units, the comma and the equals sign fall away.
    EXPECT_EQ(BreakAllStrings(QStringLiteral("5 ft 7.5 in, BMI=22"), &Numbers), 3);
    EXPECT_EQ(Numbers.ToStringList(),
              (QStringList{QStringLiteral("5"), QStringLiteral("7.5"), QStringLiteral("22")}));
}

TEST(UnitConversion, ASimpleFormulaInXGivesYAndTheSameUnitRunsNothing) {
    TUnitConversionCache Cache;
    double Y = 0;
    // Type "S" takes a bare expression in X, and the result arrives in Y. The second call differs
    // only in X, so it must reuse the compiled formula and leave the count at 1.
    EXPECT_TRUE(Cache.Convert(QStringLiteral("X * 2.2046"), QStringLiteral("S"), QStringLiteral("KG"),
                              10, QStringLiteral("LB"), Y));
    EXPECT_DOUBLE_EQ(Y, 10 * 2.2046);
    EXPECT_TRUE(Cache.Convert(QStringLiteral("X * 2.2046"), QStringLiteral("S"), QStringLiteral("KG"),
                              20, QStringLiteral("LB"), Y));
    EXPECT_DOUBLE_EQ(Y, 20 * 2.2046);
    EXPECT_EQ(Cache.Compiles(), 1);
    // no script at all between a unit and itself, even a broken one
    EXPECT_TRUE(Cache.Convert(QStringLiteral("X *"), QStringLiteral("S"), QStringLiteral("KG"), 7,
                              QStringLiteral("KG"), Y));
    EXPECT_EQ(Y, 7);
    EXPECT_EQ(Cache.Compiles(), 1);
    // a whole script for the complex type
    EXPECT_TRUE(Cache.Convert(QStringLiteral("begin\n  Y := X / 100;\nend."), QStringLiteral("C"),
                              QStringLiteral("CM"), 172, QStringLiteral("M"), Y));
    // Type "C" assigns Y itself: 172 / 100 gives 1.72.
    EXPECT_DOUBLE_EQ(Y, 1.72);
}

TEST(UnitConversion, AFormulaThatDoesNotCompileRaisesWithTheMessages) {
    TUnitConversionCache Cache;
    double Y = 0;
    try {
        Cache.Convert(QStringLiteral("X * Z"), QStringLiteral("S"), QStringLiteral("A"), 1,
                      QStringLiteral("B"), Y);
        FAIL();
    } catch (const Exception &E) {
        // The position refers to the script built around the formula, not to the formula itself.
        // With "Y := X * Z" on the second line, Z stands in column 10, hence (2:10). The order of
        // the line break characters is part of the expected text.
        EXPECT_EQ(E.Message(), QStringLiteral("Could not compile conversion formula: \n\r[Error] "
                                              "(2:10): Unknown identifier 'Z'"));
    }
}

TEST(UnitFormat, TwoFormatsOfAUnitCompileOnceAndAChangedScriptCompilesAgain) {
    TUnitFormatCache Cache;
    const QString Script = QStringLiteral("begin\n  FormatText := FloatToStr(UnitValue) + ' kg';\nend.");
    QString Text;
    EXPECT_TRUE(Cache.Format(QStringLiteral("KG"), 5.5, Text, Script));
    EXPECT_EQ(Text, QStringLiteral("5.5 kg"));
    EXPECT_TRUE(Cache.Format(QStringLiteral("KG"), 12, Text, Script));
    EXPECT_EQ(Text, QStringLiteral("12 kg"));
    // Both values went through one compiled script, because the value is handed over at each run
    // and is not compiled in.
    EXPECT_EQ(Cache.Compiles(), 1);
    const QString Changed = QStringLiteral("begin\n  FormatText := 'kg ' + FloatToStr(UnitValue);\nend.");
    EXPECT_TRUE(Cache.Format(QStringLiteral("KG"), 12, Text, Changed));
    EXPECT_EQ(Text, QStringLiteral("kg 12"));
    EXPECT_EQ(Cache.Compiles(), 2);
    // The changed script takes the place of the old one for its unit, so the cache does not grow
    // with each edit of a script.
    EXPECT_EQ(Cache.Count(), 1);
    // a script that does not compile formats nothing
    EXPECT_FALSE(Cache.Format(QStringLiteral("LB"), 1, Text, QStringLiteral("begin\n  Foo;\nend.")));
}

TEST(UnitFormat, CompileErrorsComeAfterTheEnginesLineBreak) {
    TdatUnitFormatScriptEngine Format;
    QString Errors;
    EXPECT_FALSE(Format.SetFormatScript(QStringLiteral("begin\n  Foo;\nend."), Errors));
    EXPECT_EQ(Errors, QStringLiteral("\r\n[Error] (2:3): Unknown identifier 'Foo'"));
    TdatUnitParseScriptEngine Parse;
    EXPECT_FALSE(Parse.SetParseScript(QStringLiteral("begin\n  Foo;\nend."), Errors));
    EXPECT_EQ(Errors, QStringLiteral("\n\r[Error] (2:3): Unknown identifier 'Foo'"));
}

// The mended faults, one row each: what the script tries, and how it ends.
TEST(UnitScriptFaults, FileAccessEndlessLoopsAndLeftOverValues) {
    struct TCase {
        const char *Name;
        const char *Script;
        const char *Error; // compile error, or empty when it compiles
    };
    // The names are unknown to the compiler, so these scripts are turned away before they run and
    // no path in them is ever opened.
    const TCase NoFiles[] = {
        {"file stream", "var F: TFileStream;\nbegin\n  F := TFileStream.Create('/etc/passwd', 0);\nend.",
         "Unknown identifier 'TFileStream'"},
        {"string list from a file",
         "var L: TStringList;\nbegin\n  L := TStringList.Create;\n  L.LoadFromFile('/etc/passwd');\nend.",
         "Unknown identifier 'LoadFromFile'"},
        {"memory stream to a file",
         "var M: TMemoryStream;\nbegin\n  M := TMemoryStream.Create;\n  M.SaveToFile('/tmp/x');\nend.",
         "Unknown identifier 'SaveToFile'"},
    };
    for (const TCase &C : NoFiles) {
        SCOPED_TRACE(C.Name);
        TdatUnitFormatScriptEngine Engine;
        QString Errors;
        EXPECT_FALSE(Engine.SetFormatScript(QString::fromUtf8(C.Script), Errors));
        EXPECT_TRUE(Errors.contains(QString::fromUtf8(C.Error))) << Errors.toStdString();
    }
    // a loop for ever stops at the step limit
    TdatUnitFormatScriptEngine Loop;
    QString Errors, Text;
    // The loop is valid script, so compiling has to succeed; it is the run that ends, with Format
    // returning false and the reason in ExceptionInfo().
    ASSERT_TRUE(Loop.SetFormatScript(QStringLiteral("begin\n  while True do\n    FormatText := 'x';\nend."),
                                     Errors));
    EXPECT_FALSE(Loop.Format(1, Text));
    EXPECT_EQ(Loop.ExceptionInfo().ExceptionMessage, QStringLiteral("Script step limit exceeded"));
    // a parse script that does not set ValidValue reports nothing from the run before
    TdatUnitParseScriptEngine Parse;
    ASSERT_TRUE(Parse.SetParseScript(QStringLiteral("begin\n  if TextInput = 'a' then\n  begin\n"
                                                    "    UnitValue := 1;\n    ValidValue := 1;\n"
                                                    "  end;\nend."),
                                     Errors));
    double Value = 0;
    EXPECT_TRUE(Parse.Parse(QStringLiteral("U"), QStringLiteral("a"), Value));
    EXPECT_EQ(Value, 1);
    // A fresh value that the script never assigns. Input "b" skips the whole if block, so without
    // the reset the 1 in ValidValue from the first run would make this parse succeed. After a
    // failed parse the caller's variable keeps its 42.
    Value = 42;
    EXPECT_FALSE(Parse.Parse(QStringLiteral("U"), QStringLiteral("b"), Value));
    EXPECT_EQ(Value, 42);
}

TEST(UnitParse, TheUnitsOwnParseScriptReadsTwelvePoundsAndShowsMessagesThroughTheMessageBox) {
    QStringList Shown;
    const auto Saved = UnitScriptShowMessage();
    // The handler is shared by all parse engines and this one refers to the local list Shown, so
    // the saved one has to be put back before the test ends.
    UnitScriptShowMessage() = [&](const QString &Msg) { Shown << Msg; };
    TUnitParseCache Cache;
    // For "12 lbs" the search finds "lb" at 4, the three characters before it are trimmed to "12",
    // and that becomes the value. "Größe" contains neither unit, so P is 0, the message is shown
    // and ValidValue stays unset, which makes Parse return false.
    const QString Script = QStringLiteral(
        "var Len, Idx, P: Integer; V: Extended;\nbegin\n"
        "  P := FindSubStringPos(TextInput, ['kg', 'lb'], Len, Idx);\n"
        "  if (P > 0) and TryStrToFloat(Trim(LeftStr(TextInput, P - 1)), V) then\n  begin\n"
        "    UnitValue := V;\n    ValidValue := 1;\n  end\n"
        "  else\n    ShowMessage('Not a weight: ' + TextInput);\nend.");
    double Value = 0;
    EXPECT_TRUE(Cache.Parse(QStringLiteral("LB"), QStringLiteral("12 lbs"), Value, Script));
    EXPECT_EQ(Value, 12);
    EXPECT_FALSE(Cache.Parse(QStringLiteral("LB"), QStringLiteral("Größe"), Value, Script));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Not a weight: Größe")});
    EXPECT_EQ(Cache.Compiles(), 1);
    UnitScriptShowMessage() = Saved;
    // format scripts have no message box
    TdatUnitFormatScriptEngine Format;
    QString Errors;
    EXPECT_FALSE(Format.SetFormatScript(QStringLiteral("begin\n  ShowMessage('x');\nend."), Errors));
}

TEST(UnitCaches, AChangeOfAUnitDropsItsItemsOnly) {
    TUnitFormatCache Cache;
    QString Text;
    const QString Script = QStringLiteral("begin\n  FormatText := 'x';\nend.");
    Cache.Format(QStringLiteral("KG"), 1, Text, Script);
    Cache.Format(QStringLiteral("LB"), 1, Text, Script);
    // The lower-case ID must still match the item stored under "KG".
    Cache.DropUnit(QStringLiteral("kg"));
    ASSERT_EQ(Cache.Count(), 1);
    EXPECT_EQ(Cache.Items(0)->UnitIDFrom, QStringLiteral("LB"));
    Cache.Format(QStringLiteral("KG"), 1, Text, Script);
    // KG and LB make two compiles, and KG again after the drop makes three.
    EXPECT_EQ(Cache.Compiles(), 3);
}

// A change arriving while the unit's engine runs (the message box pumps events) waits for the
// run to end: the engine is not freed under its own feet.
TEST(UnitCaches, AChangeDuringARunDropsTheItemAfterIt) {
    TUnitParseCache Cache;
    const auto Saved = UnitScriptShowMessage();
    // The handler drops the unit from inside ShowMessage, at a point where the script still has
    // two assignments to run.
    UnitScriptShowMessage() = [&](const QString &) { Cache.DropUnit(QStringLiteral("U")); };
    const QString Script = QStringLiteral(
        "begin\n  ShowMessage('x');\n  UnitValue := Length(TextInput);\n  ValidValue := 1;\nend.");
    double Value = 0;
    EXPECT_TRUE(Cache.Parse(QStringLiteral("U"), QStringLiteral("abc"), Value, Script));
    // The script went on after the drop: Length('abc') gives 3 and the parse is valid. Only then
    // is the item gone, so the count is 0.
    EXPECT_EQ(Value, 3);
    EXPECT_EQ(Cache.Count(), 0);
    UnitScriptShowMessage() = Saved;
}

} // namespace
