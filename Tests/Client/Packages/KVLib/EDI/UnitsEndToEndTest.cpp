// Units of measure against KVLocalServer: the stored scripts and formulas read through the
// unit data module with bound keys, the demo units' scripts, and a unit's change dropping the
// cached engines.

#include "InsuranceTestSuite.h"

#include "KeyTyping.h"
#include "WaitFor.h"

#include "uKelvaRecordKind.h"
#include "uUnitConsts.h"
#include "uUnitData.h"
#include "uUnitEditor.h"
#include "uUnitManager.h"
#include "uUnitScriptEngine.h"
#include "uUnitSvcClient.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTEventDirector.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The tests use these rows as the demo data seeds them and insert nothing first. The last two
// digits also set the place in a list ordered by UNITID: Feet ends in 05, and "67.5 ft" is the
// fifth text expected from the formatting test.
const QString Pounds = QStringLiteral("6F7A1C2E0B2D4A61B1B3A3C4D5E6F701");
const QString Kilograms = QStringLiteral("6F7A1C2E0B2D4A61B1B3A3C4D5E6F702");
const QString Inches = QStringLiteral("6F7A1C2E0B2D4A61B1B3A3C4D5E6F703");
const QString Feet = QStringLiteral("6F7A1C2E0B2D4A61B1B3A3C4D5E6F705");

// Adds the client-side right for units to the suite's login. Rights that the server checks by
// itself are a separate matter: the service test below changes those through the GroupPermissions
// table.
class UnitsEndToEnd : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Login().Values[QLatin1String(UnitConsts::DataID)] = 0xF;
    }
    // QStringList::value(0) gives an empty string for an empty list, so a query without rows shows
    // up as a failed comparison and not as an index out of range.
    static QString First(const QString &Sql) { return Rows(Sql).value(0); }
};

TEST_F(UnitsEndToEnd, TheDataModuleReadsScriptsAndFormulasByBoundKeys) {
    TdatUnitData Data;
    QString Text;
    EXPECT_TRUE(Data.LookupUnitParseScript(Pounds, Text));
    EXPECT_TRUE(Text.contains(QLatin1String("FindSubStringPos")));
    // Text still holds the script of Pounds from the lookup above. The check after this one
    // therefore proves that a failed lookup empties its output and does not leave the old script
    // behind.
    EXPECT_FALSE(Data.LookupUnitParseScript(Feet, Text)); // no parse script
    EXPECT_TRUE(Text.isEmpty());
    // Pasted into the SQL text, this key would make the condition true for all rows and some
    // script would come back. Bound as a parameter, it is just an ID that no unit has.
    EXPECT_FALSE(Data.LookupUnitParseScript(QStringLiteral("' OR '1'='1"), Text));
    // The direction matters: the first key is the unit converted from, the second the unit
    // converted to. X in the formula is the amount in the first unit, so 10 kg become 22.046 lb.
    EXPECT_TRUE(Data.LookupUnitConversion(Kilograms, Pounds, Text));
    EXPECT_EQ(Text, QStringLiteral("X * 2.2046"));
    EXPECT_FALSE(Data.LookupUnitConversion(Feet, Pounds, Text));
}

TEST_F(UnitsEndToEnd, AnEmptyParseScriptIsReadFromTheDatabaseAndAUnitWithoutOneParsesNothing) {
    TUnitParseCache Cache;
    double Value = 0;
    // The last argument is the script text. Left empty, it makes the cache fetch the unit's script
    // from the database.
    EXPECT_TRUE(Cache.Parse(Pounds, QStringLiteral("12 lbs"), Value, QString()));
    EXPECT_EQ(Value, 12);
    // The script of Inches adds both parts up in inches: 5 * 12 + 7 = 67.
    EXPECT_TRUE(Cache.Parse(Inches, QStringLiteral("5 ft 7 in"), Value, QString()));
    EXPECT_EQ(Value, 67);
    EXPECT_FALSE(Cache.Parse(Feet, QStringLiteral("3"), Value, QString()));
    // Three units were asked for, one call each. The count of 3 shows that Feet is counted as
    // well, although it has no script and its call parsed nothing.
    EXPECT_EQ(Cache.Compiles(), 3);
}

TEST_F(UnitsEndToEnd, EveryDemoScriptCompilesAndFormats) {
    const QStringList Units =
        Rows(QStringLiteral("SELECT UNITID, FORMATSCRIPT FROM Units ORDER BY UNITID"));
    // Count and texts cover the whole Units table, so a new demo unit needs a change here and in
    // the list at the end. On a shared server, this test must also run before those that add or
    // delete units.
    ASSERT_EQ(Units.size(), 7);
    TUnitFormatCache Cache;
    QStringList Texts;
    for (const QString &Row : Units) {
        const QString ID = Row.section(QLatin1Char('|'), 0, 0);
        // Rows joins the columns with '|'. Taking everything from the second part on keeps a
        // script whole even if it contains that character itself.
        const QString Script = Row.section(QLatin1Char('|'), 1);
        QString Text;
        // A separate engine compiles the script first, because it hands back the compiler's
        // messages for the test output. Cache.Format reports no more than success or failure.
        TdatUnitFormatScriptEngine Engine;
        QString Errors;
        EXPECT_TRUE(Engine.SetFormatScript(Script, Errors)) << Errors.toStdString();
        EXPECT_TRUE(Cache.Format(ID, 67.5, Text, Script));
        Texts << Text;
    }
    // The same 67.5 goes through each script, in the order of the unit IDs. The third unit splits
    // it into feet and inches: 5 * 12 = 60, which leaves 7.5.
    EXPECT_EQ(Texts, (QStringList{QStringLiteral("67.5 lb"), QStringLiteral("67.5 kg"),
                                  QStringLiteral("5 ft 7.5 in"), QStringLiteral("67.5 cm"),
                                  QStringLiteral("67.5 ft"), QStringLiteral("67.5 m"),
                                  QStringLiteral("67.5")}));
}

TEST_F(UnitsEndToEnd, AUnitsOfMeasureChangeDropsThatUnitsEngines) {
    TUnitParseCache Cache;
    double Value = 0;
    ASSERT_TRUE(Cache.Parse(Pounds, QStringLiteral("12 lbs"), Value, QString()));
    ASSERT_TRUE(Cache.Parse(Kilograms, QStringLiteral("5 kg"), Value, QString()));
    // the server's data-change event reaches the bus as the director sends it
    Exec(QStringLiteral("UPDATE Units SET PARSESCRIPT = 'begin UnitValue := 99; ValidValue := "
                        "1; end.' WHERE UNITID = '%1'")
             .arg(Pounds));
    // The message carries the data type and the key of the changed unit. The cache needs both: the
    // type to know that units are concerned, the key to drop one engine and keep the others.
    ZOLTGlobals()->MessageReceiverList->SendMessage(
        nullptr,
        new TZOLTMessageStringID(QLatin1String(UnitConsts::DataID),
                                 TZOLTDataChangeMessageChangeType::ctEdited, Pounds),
        true);
    // Two engines were cached and one is left. This has to be an ASSERT, since the next line reads
    // item 0.
    ASSERT_EQ(Cache.Count(), 1);
    EXPECT_EQ(Cache.Items(0)->UnitID, Kilograms);
    EXPECT_TRUE(Cache.Parse(Pounds, QStringLiteral("12 lbs"), Value, QString()));
    // The old script gave 12 for this text. A 99 can come only from the script written by the
    // UPDATE, so the dropped engine was built anew from the database.
    EXPECT_EQ(Value, 99);
}

TEST_F(UnitsEndToEnd, AUnitWithScriptsAndAConversionIsSavedAndFoundInTheManager) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmUnitEditor>(&Application());
    ASSERT_TRUE(Editor->Add(Main));
    // The key exists as soon as the record is added, before any save. The conversion made further
    // down relies on that, as it refers to this unit while the unit is still unsaved.
    const QString ID = Editor->PKValue();
    EXPECT_EQ(ID.size(), 32);
    // isVisibleTo asks whether the label would show if the editor were shown, so the test does not
    // depend on the window really being on screen.
    EXPECT_TRUE(Editor->lblNoConversions->isVisibleTo(Editor));
    EXPECT_TRUE(Editor->actAdd->isEnabled());
    EXPECT_FALSE(Editor->actEdit->isEnabled());
    FocusAndType(Editor->EditOf(QStringLiteral("UNITNAME")), QStringLiteral("Stone Größe"));
    FocusAndType(Editor->EditOf(QStringLiteral("UNITNAMESHORT")), QStringLiteral("st"));
    Editor->tblMain->FieldByName(QStringLiteral("MAPVALUE"))->SetAsString(QStringLiteral("POUNDS"));

    // The script editors hand back the text by script ID.
    Editor->SaveScript(QStringLiteral("begin UnitValue := 14; ValidValue := 1; end."),
                       TfrmUnitEditor::ParseScriptID);
    Editor->SaveScript(QStringLiteral("begin FormatText := 'st'; end."),
                       TfrmUnitEditor::FormatScriptID);
    try {
        // The editor knows a parse and a format script. Another ID must raise an exception, so
        // that a script text cannot vanish without a word.
        Editor->SaveScript(QStringLiteral("x"), 3);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Unhandled script ID: 3"));
    }

    Editor->actAdd->trigger();
    auto *Conversion = Last<TfrmUnitConversionEditor>();
    ASSERT_TRUE(Conversion);
    // The new conversion already points back to the unit being edited. Only the target unit and
    // the formula are left to fill in.
    EXPECT_EQ(Conversion->cdsMain->FieldByName(QStringLiteral("UNITID1"))->AsString(), ID);
    EXPECT_EQ(Conversion->cdsMain->FieldByName(QStringLiteral("CONVFORMULATYPE"))->AsString(),
              QStringLiteral("S"));
    // Target unit and formula are both empty here, yet the first balloon is about the unit: that
    // check comes before the one for the formula.
    EXPECT_FALSE(Conversion->Save(false, false, true));
    ASSERT_GT(Conversion->bhmZOLT->Count(), 0);
    EXPECT_EQ(Conversion->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("There is no unit selected to convert to.  There must be a unit "
                             "selected to save this record."));
    Conversion->cdsMain->FieldByName(QStringLiteral("UNITID2"))->SetAsString(Pounds);
    // Setting the key in the data set is enough for the frame to look up and show the unit's name.
    EXPECT_EQ(Conversion->fraUnit->DataName(), QStringLiteral("Pounds"));
    EXPECT_FALSE(Conversion->Save(false, false, true));
    // The last balloon is read, because the one from the first refused save may still be in the
    // list.
    EXPECT_EQ(Conversion->bhmZOLT->Balloons(Conversion->bhmZOLT->Count() - 1)->PrimaryMessage(),
              QStringLiteral("The conversion formula cannot be blank.  Please enter a value for "
                             "it."));
    FocusAndType(Conversion->edtFormula, QStringLiteral("X * 2.2046"));
    FocusAndType(Conversion->edtX, QStringLiteral("10"));
    QTest::mouseClick(Conversion->btnTest, Qt::LeftButton);
    // 10 * 2.2046 = 22.046. The formula is tried out before anything is saved.
    EXPECT_EQ(Conversion->edtY->text(), QStringLiteral("22.046"));
    Conversion->edtX->setText(QStringLiteral("ten"));
    QTest::mouseClick(Conversion->btnTest, Qt::LeftButton);
    EXPECT_EQ(Conversion->edtY->text(), QStringLiteral("22.046")) << "no number, no test";
    ASSERT_TRUE(Conversion->Save(true, false, true));
    // Saving the conversion puts it into the editor's own table, with the name of the target unit
    // for display. The label and the Edit action follow from that table having a row.
    EXPECT_EQ(FieldValues(Editor->tblConversions, QStringLiteral("CONVERTTOUNITNAME")),
              QStringList{"Pounds"});
    EXPECT_FALSE(Editor->lblNoConversions->isVisibleTo(Editor));
    EXPECT_TRUE(Editor->actEdit->isEnabled());

    ASSERT_TRUE(Editor->Save(false, false, true));
    // No step above touched UNITINACTIVE, so the F is the value that a new record starts with. The
    // manager's search for active units further down depends on it.
    EXPECT_EQ(First(QStringLiteral("SELECT UNITNAME || '|' || UNITNAMESHORT || '|' || MAPVALUE || "
                                   "'|' || UNITINACTIVE FROM Units WHERE UNITID = '%1'")
                        .arg(ID)),
              QStringLiteral("Stone Größe|st|POUNDS|F"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT UNITID2 || '|' || CONVFORMULATYPE || '|' || CONVFORMULA "
                                  "FROM UnitConv WHERE UNITID1 = '%1'")
                       .arg(ID)),
              QStringList{Pounds + QStringLiteral("|S|X * 2.2046")});
    TUnitParseCache Cache;
    double Value = 0;
    // The cache is new, so the script comes from the saved row. It returns the constant 14
    // whatever the text says.
    EXPECT_TRUE(Cache.Parse(ID, QStringLiteral("1 st"), Value, QString()));
    EXPECT_EQ(Value, 14);

    // Deleting a conversion asks first; No keeps it.
    {
        // The answers are used up in order: No for the first delete, Yes for the second. Two boxes
        // shown means that both attempts asked.
        TMessageBoxAnswerer Answerer({mrNo, mrYes});
        Editor->actDelete->trigger();
        EXPECT_EQ(Editor->tblConversions->RecordCount(), 1);
        Editor->actDelete->trigger();
        ASSERT_EQ(Answerer.Shown.size(), 2);
        EXPECT_TRUE(Answerer.Shown.first().contains(
            QStringLiteral("Are you sure you want to delete this unit conversion formula?")));
    }
    EXPECT_TRUE(Editor->tblConversions->IsEmpty());
    // So far the row is gone from the editor's table only. The unit counts as modified, and the
    // save that follows removes the row from UnitConv.
    EXPECT_TRUE(Editor->Modified());
    ASSERT_TRUE(Editor->Save(true, false, true));
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT * FROM UnitConv WHERE UNITID1 = '%1'").arg(ID)).isEmpty());

    auto *Manager = TfrmZOLTForm::CreateMDI<TfrmUnitManager>(&Application());
    Manager->Manage(Main);
    EXPECT_EQ(Manager->rowName->Caption(), QStringLiteral("Unit Name"));
    // The stored name is "Stone Größe", so a hit for "STONE" shows that the search ignores case
    // and accepts part of a name.
    Manager->rowName->SetText(QStringLiteral("STONE"));
    Manager->itmSearch->trigger();
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("UNITNAME")),
              QStringList{"Stone Größe"});
    EXPECT_EQ(Manager->Search()->aUnitName(), QStringLiteral("STONE"));
    EXPECT_EQ(Manager->Search()->ActiveStatus(), TZOLTManagerSearchActive::siActiveOnly);
    // The saved unit is active, so the same name now has to find nothing.
    Manager->rowActiveStatus->SetText(QStringLiteral("Inactive Only"));
    Manager->itmSearch->trigger();
    EXPECT_TRUE(FieldValues(Manager->dtSearch, QStringLiteral("UNITNAME")).isEmpty());
    Manager->Close();
}

TEST_F(UnitsEndToEnd, ADeletedUnitIsGoneWithItsConversionsAndTheWindowsAreRegistered) {
    EXPECT_TRUE(ZOLTManagers()->FindManagerClass(QLatin1String(UnitConsts::DataID)));
    TZOLTPlugInGroupList Groups(true);
    TZOLTPlugInItemList Items;
    ZOLTLibPlugIn()->GetItems(QString::fromLatin1(ZOLTPlugInItemTypes::MainNavigator), Groups,
                              Items, QString(), QString());
    TZOLTPlugInItem *Item = Items.FindItem(QStringLiteral("BFE6D25657F346AEBB241C93196C142D"));
    ASSERT_TRUE(Item);
    EXPECT_EQ(Item->Title, QStringLiteral("Units of Measure"));
    // This text is also the PermissionKey that the next test writes to the server's table. The two
    // must stay equal.
    EXPECT_EQ(Item->Permission, QStringLiteral("Units of Measure"));

    TfrmUnitEditor::Delete(EditorClassOf<TfrmUnitEditor>(), Kilograms, false, Main);
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT * FROM Units WHERE UNITID = '%1'").arg(Kilograms)).isEmpty());
    // Both columns are checked, because a conversion can name the deleted unit as its source or as
    // its target.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM UnitConv WHERE UNITID1 = '%1' OR UNITID2 = '%1'")
                         .arg(Kilograms))
                    .isEmpty());
}

TEST_F(UnitsEndToEnd, TheUnitServiceAndItsWritesNeedTheUnitsRights) {
    TInsuranceTestSession FrontDesk(
        *Server, QStringLiteral("frontdesk"),
        LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                        "PermissionValue) VALUES (2, 'Units of Measure', 1)"));
    // From here on, windows and clients that take their connection from the globals work as the
    // front desk user.
    FGlobals->UseSession(FrontDesk.Message, FrontDesk.Channel);
    TUnitManagerSearch Search;
    Search.SetShowAll(true);
    TUnitSvcClient Client;
    // A permission value of 1 is enough to list units but not to delete one, as the next check
    // shows.
    EXPECT_TRUE(Client.UnitSvc()->UnitManager(&Search));
    // Raised returns the exception's class followed by a colon and more text. The part before the
    // first colon is compared, so the wording of the message is free to change.
    EXPECT_EQ(
        LocalServerLogin::Raised([&] { Client.UnitSvc()->DeleteUnit(Pounds); }).section(u':', 0, 0),
        QStringLiteral("EZOLTPermissionDenied"));

    // The editor's save is refused as a whole: neither the unit nor its conversion.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmUnitEditor>(&Application());
    ASSERT_TRUE(Editor->Edit(Pounds, Main));
    Editor->tblMain->Edit();
    Editor->tblMain->FieldByName(QStringLiteral("UNITNAME"))->SetAsString(QStringLiteral("Lbs"));
    {
        TMessageBoxAnswerer Answerer({mrOk, mrOk});
        bool Saved = true;
        try {
            // The refusal may arrive as a false result or as an exception, and both count as not
            // saved. What matters is the name read back from the database afterwards.
            Saved = Editor->Save(false, false, true);
        } catch (const Exception &) {
            Saved = false;
        }
        EXPECT_FALSE(Saved);
    }
    Editor->Close();
    EXPECT_EQ(First(QStringLiteral("SELECT UNITNAME FROM Units WHERE UNITID = '%1'").arg(Pounds)),
              QStringLiteral("Pounds"));
    Exec(QStringLiteral("UPDATE GroupPermissions SET PermissionValue = 0 WHERE GroupID = 2 AND "
                        "PermissionKey = 'Units of Measure'"));
    // The session is the same one that was allowed to list before. The refusal shows that a
    // changed right takes effect without a new login.
    EXPECT_EQ(LocalServerLogin::Raised([&] {
                  Client.UnitSvc()->UnitManager(&Search);
              }).section(u':', 0, 0),
              QStringLiteral("EZOLTPermissionDenied"));
    // Goes back to the administrator's session, since FrontDesk ends with this test.
    FGlobals->UseSession(Admin->Message, Admin->Channel);
}

TEST_F(UnitsEndToEnd, ACacheParsesWithTheNewScriptAfterAnotherSessionSavesTheUnit) {
    // The director polls over a session of its own, while the editor saves through the suite's.
    // The change thus has to travel through the server to reach the cache.
    TInsuranceTestSession Poller(*Server, QStringLiteral("admin"),
                                 LocalServerLogin::AdministratorPassword(*Server));
    ASSERT_TRUE(Poller.LoggedIn);
    TZOLTEventDirector Director;
    Director.SetConnection(Poller.Channel, Poller.Message);
    Director.SetPollIntervalInMS(20);
    Director.AddDataTypeID(QLatin1String(UnitConsts::DataID));
    Director.SetActive(true);
    TUnitParseCache Cache;
    double Value = 0;
    // This puts an engine with the present script into the cache. Without it there would be
    // nothing to drop, and the 77 below would prove nothing about the event.
    ASSERT_TRUE(Cache.Parse(Pounds, QStringLiteral("12 lbs"), Value, QString()));

    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmUnitEditor>(&Application());
    ASSERT_TRUE(Editor->Edit(Pounds, Main));
    Editor->SaveScript(QStringLiteral("begin UnitValue := 77; ValidValue := 1; end."),
                       TfrmUnitEditor::ParseScriptID);
    ASSERT_TRUE(Editor->Save(true, false, true));
    // Until the event arrives, the cached engine keeps answering with its old value, so the parse
    // is repeated. Once the engine is dropped, the next call compiles the saved script and gives
    // 77.
    EXPECT_TRUE(WaitFor([&] {
        return Cache.Parse(Pounds, QStringLiteral("12 lbs"), Value, QString()) && Value == 77;
    }));
    // Stops the polling while the cache and the poller's session still exist.
    Director.SetActive(false);
}

} // namespace
