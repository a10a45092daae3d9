// Units of measure against KVLocalServer: the stored scripts and formulas read through the
// unit data module with bound keys, the demo units' scripts, and a unit's change dropping the
// cached engines.

#include "InsuranceTestSuite.h"

#include "uUnitConsts.h"
#include "uUnitData.h"
#include "uUnitScriptEngine.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageInclude.h"

#include <gtest/gtest.h>

namespace {

// The keys differ in their last digits, which fix the order of the rows sorted by UNITID in the
// format test: 01 pounds, 02 kilograms, 03 inches, 05 feet.
const QString Pounds = QStringLiteral("6F7A1C2E0B2D4A61B1B3A3C4D5E6F701");
const QString Kilograms = QStringLiteral("6F7A1C2E0B2D4A61B1B3A3C4D5E6F702");
const QString Inches = QStringLiteral("6F7A1C2E0B2D4A61B1B3A3C4D5E6F703");
const QString Feet = QStringLiteral("6F7A1C2E0B2D4A61B1B3A3C4D5E6F705");

class UnitsEndToEnd : public TInsuranceTestSuite {};

TEST_F(UnitsEndToEnd, TheDataModuleReadsScriptsAndFormulasByBoundKeys) {
    TdatUnitData Data;
    // One variable for all lookups. After the pounds script it is full, so the empty check after
    // the feet lookup proves that a miss clears it.
    QString Text;
    EXPECT_TRUE(Data.LookupUnitParseScript(Pounds, Text));
    EXPECT_TRUE(Text.contains(QLatin1String("FindSubStringPos")));
    EXPECT_FALSE(Data.LookupUnitParseScript(Feet, Text)); // no parse script
    EXPECT_TRUE(Text.isEmpty());
    // A bound key is compared as plain text, and no unit has this one. Spliced into the statement,
    // the quotes would make the condition true for every row.
    EXPECT_FALSE(Data.LookupUnitParseScript(QStringLiteral("' OR '1'='1"), Text));
    EXPECT_TRUE(Data.LookupUnitConversion(Kilograms, Pounds, Text));
    // The lookup returns the formula, not a result; X stands for the value in the first unit, so
    // 10 kg would give 22.046 lb.
    EXPECT_EQ(Text, QStringLiteral("X * 2.2046"));
    EXPECT_FALSE(Data.LookupUnitConversion(Feet, Pounds, Text));
}

TEST_F(UnitsEndToEnd, AnEmptyParseScriptIsReadFromTheDatabaseAndAUnitWithoutOneParsesNothing) {
    TUnitParseCache Cache;
    double Value = 0;
    EXPECT_TRUE(Cache.Parse(Pounds, QStringLiteral("12 lbs"), Value, QString()));
    EXPECT_EQ(Value, 12);
    EXPECT_TRUE(Cache.Parse(Inches, QStringLiteral("5 ft 7 in"), Value, QString()));
    // Feet and inches are added up in inches: 5 * 12 + 7 = 67.
    EXPECT_EQ(Value, 67);
    EXPECT_FALSE(Cache.Parse(Feet, QStringLiteral("3"), Value, QString()));
    // One for each of the three units asked for, the one without a script included.
    EXPECT_EQ(Cache.Compiles(), 3);
}

TEST_F(UnitsEndToEnd, EveryDemoScriptCompilesAndFormats) {
    const QStringList Units =
        Rows(QStringLiteral("SELECT UNITID, FORMATSCRIPT FROM Units ORDER BY UNITID"));
    ASSERT_EQ(Units.size(), 7);
    TUnitFormatCache Cache;
    QStringList Texts;
    for (const QString &Row : Units) {
        const QString ID = Row.section(QLatin1Char('|'), 0, 0);
        // Takes everything after the first separator, so a script that contains the character
        // itself stays whole.
        const QString Script = Row.section(QLatin1Char('|'), 1);
        QString Text;
        // A separate engine is used for its error text, which names the reason when a script does
        // not compile.
        TdatUnitFormatScriptEngine Engine;
        QString Errors;
        EXPECT_TRUE(Engine.SetFormatScript(Script, Errors)) << Errors.toStdString();
        EXPECT_TRUE(Cache.Format(ID, 67.5, Text, Script));
        Texts << Text;
    }
    // The same 67.5 for each unit, in key order. Inches are split into 5 ft (60) and 7.5 in; the
    // last unit has no suffix.
    EXPECT_EQ(Texts, (QStringList{QStringLiteral("67.5 lb"), QStringLiteral("67.5 kg"),
                                  QStringLiteral("5 ft 7.5 in"), QStringLiteral("67.5 cm"),
                                  QStringLiteral("67.5 ft"), QStringLiteral("67.5 m"),
                                  QStringLiteral("67.5")}));
}

TEST_F(UnitsEndToEnd, AUnitsOfMeasureChangeDropsThatUnitsEngines) {
    TUnitParseCache Cache;
    double Value = 0;
    ASSERT_TRUE(Cache.Parse(Pounds, QStringLiteral("12 lbs"), Value, QString()));
    // A second unit in the cache shows that the message drops only the engine of the unit it
    // names.
    ASSERT_TRUE(Cache.Parse(Kilograms, QStringLiteral("5 kg"), Value, QString()));
    // the server's data-change event reaches the bus as the director sends it
    Exec(QStringLiteral("UPDATE Units SET PARSESCRIPT = 'begin UnitValue := 99; ValidValue := "
                        "1; end.' WHERE UNITID = '%1'")
             .arg(Pounds));
    // Changing the table alone does not reach the cache; without this message the next parse of
    // pounds would still run the old engine and give 12.
    ZOLTGlobals()->MessageReceiverList->SendMessage(
        nullptr,
        new TZOLTMessageStringID(QLatin1String(UnitConsts::DataID),
                                 TZOLTDataChangeMessageChangeType::ctEdited, Pounds),
        true);
    ASSERT_EQ(Cache.Count(), 1);
    EXPECT_EQ(Cache.Items(0)->UnitID, Kilograms);
    EXPECT_TRUE(Cache.Parse(Pounds, QStringLiteral("12 lbs"), Value, QString()));
    // The new script ignores the text and always sets 99, so this value can only come from a fresh
    // compile.
    EXPECT_EQ(Value, 99);
}

} // namespace
