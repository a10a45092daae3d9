// The procedure types against KVLocalServer: the navigator item's manager, the editor's links
// added through the procedure manager's multi-select and removed, both tables saved in one
// request, and the delete that leaves the type's procedures without one.

#include "FrontDeskTestSuite.h"

#include "uProcedureTypeEditor.h"
#include "uProcedureTypeManager.h"
#include "uPlugIn.h"

#include "ProcedureTypeSchemaClient_Intf.h"

#include "uProcedureManager.h"
#include "uZOLTEditor.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Runs the procedure type manager and editor as a user would, then reads the server's tables with
// SQL to see what was really stored. SetUp puts the types and their codes back into a known state,
// because tests rename, delete and add types. CodesOf and Disagreements are the server-side view:
// the type is held both in ProcCode and in ProcTypeLink, and the two must agree after each save or
// delete. The last test leaves the windows out and calls the service with another user's session.
constexpr char Laboratory[] = "6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F71";
constexpr char Radiology[] = "6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F72";

class ProcedureTypes : public TFrontDeskTestSuite {
protected:
    void SetUp() override {
        TFrontDeskTestSuite::SetUp();
        // Each test starts from the demo practice's types.
        Exec(QStringLiteral(
            "DELETE FROM ProcType WHERE PROCTYPEID NOT LIKE '6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F7_'"));
        // Restores both rows whether a test has renamed one, deleted one or left them alone.
        Exec(QStringLiteral("INSERT OR REPLACE INTO ProcType (PROCTYPEID, PROCTYPENAME) VALUES "
                            "('6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F71', 'Laboratory'), "
                            "('6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F72', 'Radiology')"));
        // Comes after the DELETE and the INSERT, so it clears only codes whose type is really gone
        // and not those of a type just restored.
        Exec(QStringLiteral("UPDATE ProcCode SET PROCTYPEID = NULL WHERE PROCTYPEID IS NOT NULL "
                            "AND PROCTYPEID NOT IN (SELECT PROCTYPEID FROM ProcType)"));
        // The order of these updates decides ties: codes 25 and 26 end up in Radiology even if
        // they are marked as lab procedures, and code 36 ends up without a type whatever it had
        // before.
        Exec(QStringLiteral("UPDATE ProcCode SET PROCTYPEID = '6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F71' "
                            "WHERE LabProcedure = 'T'"));
        Exec(QStringLiteral("UPDATE ProcCode SET PROCTYPEID = '6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F72' "
                            "WHERE ProcedureCodeID IN (25, 26)"));
        Exec(QStringLiteral("UPDATE ProcCode SET PROCTYPEID = NULL WHERE ProcedureCodeID = 36"));
        // Both keys are set because the editor test also works in the procedure manager, where the
        // codes are picked.
        for (const char *Key : {"Procedure Types", "Procedure Codes"})
            Login().Values[QLatin1String(Key)] = 0xF;
    }
    // The codes of the type on the server, by code, as ProcCode has them.
    static QStringList CodesOf(const char *TypeID) {
        // The ORDER BY lets callers compare the result directly with a sorted list.
        return Rows(QStringLiteral("SELECT ProcedureCode FROM ProcCode WHERE PROCTYPEID = '%1' "
                                   "ORDER BY ProcedureCode")
                        .arg(QLatin1String(TypeID)));
    }
    // Every code whose type and link disagree: none, whoever wrote last.
    static QStringList Disagreements() {
        // The LEFT JOIN keeps codes without a link, and IS NOT compares nulls as values. A code
        // with neither type nor link is therefore in agreement, while a type without a link, or
        // two different types, is listed. With <> a null on either side would drop the row
        // unnoticed.
        return Rows(QStringLiteral(
            "SELECT p.ProcedureCodeID FROM ProcCode p LEFT JOIN ProcTypeLink l ON "
            "l.PROCEDURECODEID = p.ProcedureCodeID WHERE p.PROCTYPEID IS NOT l.PROCTYPEID"));
    }
};

TEST_F(ProcedureTypes, TheNavigatorItemOpensTheManagerOfTheTypesByName) {
    MainPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::MainNavigator),
                              QStringLiteral("34422DA90391420286616C5C59287A1A"), QString());
    auto *Manager = Last<TfrmProcedureTypeManager>();
    ASSERT_TRUE(Manager);
    // Show All fills the search table; the names below are read from it.
    Manager->itmShowAll->trigger();
    QStringList Captions;
    for (int I = 0; I < Manager->grdSearch->ColumnCount(); ++I)
        if (Manager->grdSearch->Columns(I)->Visible())
            Captions << Manager->grdSearch->Columns(I)->Caption();
    EXPECT_EQ(Captions, QStringList{"Procedure Type"});
    // Compared as an ordered list, so this checks the sorting by name too. Two of the four names
    // are not written by SetUp and come from the demo data that its DELETE spares.
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("PROCTYPENAME")),
              (QStringList{"Evaluation and Management", "Laboratory", "Radiology",
                           "Supplies and Drugs"}));
    TInterfacePtr<ProcedureTypeSchemaClient::IProcedureTypeManager> Typed;
    // The typed interface is obtained from the search table itself, so its getter reads whichever
    // record is current there. That is why First() comes before the check.
    ASSERT_TRUE(Supports(Manager->dtSearch, Typed));
    Manager->dtSearch->First();
    EXPECT_EQ(Typed->GetPROCTYPENAMEValue(), QStringLiteral("Evaluation and Management"));
    // A second run fronts the same window.
    MainPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::MainNavigator),
                              QStringLiteral("34422DA90391420286616C5C59287A1A"), QString());
    EXPECT_EQ(Last<TfrmProcedureTypeManager>(), Manager);
}

TEST_F(ProcedureTypes, TheEditorTakesProceduresFromOtherTypesAndSavesBothTablesTogether) {
    const QStringList Before = CodesOf(Radiology);
    // Codes 25 and 26, as set up. Before[0] and Before[1] are used below, so the test stops here
    // if either is missing.
    ASSERT_EQ(Before.size(), 2);
    EditProcedureTypeMDI(QLatin1String(Laboratory), Main);
    auto *Editor = Last<TfrmProcedureTypeEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->EditOf(QStringLiteral("PROCTYPENAME"))->Text(), QStringLiteral("Laboratory"));
    const QStringList Lab = FieldValues(Editor->tblProcedures, QStringLiteral("PROCEDURECODE"));
    // Both lists are unsorted by the test, so the editor must show its procedures in code order as
    // well.
    EXPECT_EQ(Lab, CodesOf(Laboratory));
    ASSERT_FALSE(Lab.isEmpty());
    EXPECT_EQ(Editor->lblProceduresFooter->text(),
              QStringLiteral("Number of Procedures: %1").arg(Lab.size()));
    EXPECT_FALSE(Editor->lblNoProcedures->isVisible());
    EXPECT_TRUE(Editor->actRemove->isEnabled());

    // The two radiology codes and one lab code chosen in the manager: the lab code is there.
    Editor->actAddProcedure->trigger();
    auto *Procedures = Last<TfrmProcedureManager>();
    ASSERT_TRUE(Procedures);
    Procedures->itmShowAll->trigger();
    // Drops any row the grid has selected by itself; otherwise it would be handed over with the
    // three chosen ones.
    Procedures->grdSearch->ClearRowSelection();
    // The position of a code in this list serves as its grid row, which relies on the table and
    // the grid having the same order.
    const QStringList All = FieldValues(Procedures->dtSearch, QStringLiteral("PROCEDURECODE"));
    for (const QString &Code : {Before[0], Before[1], Lab[0]})
        Procedures->grdSearch->SetRowSelected(int(All.indexOf(Code)), true);
    // Hands the selected rows back to the editor that opened the manager.
    Procedures->itmSelect->trigger();
    // Three codes were picked but only two are new, so the editor should hold the lab codes plus
    // the two from Radiology.
    QStringList Expected = Lab + Before;
    Expected.sort();
    QStringList Shown = FieldValues(Editor->tblProcedures, QStringLiteral("PROCEDURECODE"));
    Shown.sort();
    EXPECT_EQ(Shown, Expected) << "a linked procedure is not added again";
    ASSERT_TRUE(Editor->tblProcedures->Locate(QStringLiteral("PROCEDURECODE"), Variant(Before[0])));
    // The editor keeps the name of the type a procedure is taken from, here still its type on the
    // server until the save.
    EXPECT_EQ(Editor->tblProcedures->FieldByName(QStringLiteral("PREVIOUSTYPENAME"))->AsString(),
              QStringLiteral("Radiology"));
    EXPECT_EQ(Editor->lblProceduresFooter->text(),
              QStringLiteral("Number of Procedures: %1").arg(Expected.size()));

    // Only a procedure already linked: nothing added, still modified.
    Editor->SetModified(false);
    ASSERT_TRUE(Editor->tblProcedures->Locate(QStringLiteral("PROCEDURECODE"), Variant(Lab[0])));
    EXPECT_FALSE(Editor->AddProcedure(
        Editor->tblProcedures->FieldByName(QStringLiteral("PROCEDURECODEID"))->AsInteger(), Lab[0],
        {}, {}));
    EXPECT_TRUE(Editor->Modified());

    // The first lab code removed; nothing reaches the server before the save.
    ASSERT_TRUE(Editor->tblProcedures->Locate(QStringLiteral("PROCEDURECODE"), Variant(Lab[0])));
    Editor->actRemove->trigger();
    // Two codes have been moved in the editor, yet the server still lists them under Radiology.
    EXPECT_EQ(CodesOf(Radiology), Before);
    EXPECT_TRUE(Editor->EditOf(QStringLiteral("PROCTYPENAME")));
    // The table must be in edit mode before a field is assigned. The new name has a dash and an
    // umlaut outside ASCII, so the later comparison also covers the text encoding on the way to
    // the server and back.
    Editor->tblMain->Edit();
    Editor->tblMain->FieldByName(QStringLiteral("PROCTYPENAME"))
        ->SetAsString(QStringLiteral("Laboratory – Ärzte"));
    ASSERT_TRUE(Editor->Save(true, false, true));

    // With n lab codes at the start the type now has n + 1: two came in and one went out.
    Expected.removeOne(Lab[0]);
    EXPECT_EQ(CodesOf(Laboratory), Expected);
    EXPECT_TRUE(CodesOf(Radiology).isEmpty()) << "the moved codes left their old type";
    // COALESCE turns a null type into 'none', which separates a code that exists without a type
    // from one that was deleted, since that would give no row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COALESCE(PROCTYPEID, 'none') FROM ProcCode WHERE "
                                  "ProcedureCode = '%1'")
                       .arg(Lab[0])),
              QStringList{"none"})
        << "a removed code stays, without a type";
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROCTYPENAME FROM ProcType WHERE PROCTYPEID = '%1'")
                       .arg(QLatin1String(Laboratory))),
              QStringList{QStringLiteral("Laboratory – Ärzte")});
    EXPECT_TRUE(Disagreements().isEmpty());
}

TEST_F(ProcedureTypes, ANewTypeWithoutProceduresShowsTheEmptyTextAndCannotRemove) {
    ASSERT_TRUE(AddProcedureTypeMDI(Main));
    auto *Editor = Last<TfrmProcedureTypeEditor>();
    ASSERT_TRUE(Editor);
    // Qt reports a child as visible only when its window is shown, so the label check needs this.
    Editor->show();
    EXPECT_TRUE(Editor->lblNoProcedures->isVisible());
    EXPECT_FALSE(Editor->actRemove->isEnabled());
    EXPECT_EQ(Editor->lblProceduresFooter->text(), QStringLiteral("Number of Procedures: 0"));
    Editor->tblMain->FieldByName(QStringLiteral("PROCTYPENAME"))
        ->SetAsString(QStringLiteral("Imaging"));
    // SetUp left code 36 without a type, so this is a plain addition and no move from another
    // type.
    EXPECT_TRUE(Editor->AddProcedure(36, QStringLiteral("G0008"), QStringLiteral("Flu shot"), {}));
    EXPECT_FALSE(Editor->lblNoProcedures->isVisible());
    EXPECT_TRUE(Editor->actRemove->isEnabled());
    ASSERT_TRUE(Editor->Save(true, false, true));
    // The new type's key is not known to the test, so the code is joined to its type and the name
    // is compared.
    EXPECT_EQ(Rows(QStringLiteral("SELECT t.PROCTYPENAME FROM ProcCode p JOIN ProcType t ON "
                                  "t.PROCTYPEID = p.PROCTYPEID WHERE p.ProcedureCodeID = 36")),
              QStringList{"Imaging"});
}

TEST_F(ProcedureTypes, DeletingATypeLeavesItsProceduresWithoutOneAndAnEmptyKeyCallsNothing) {
    const TfrmZOLTEditorBaseClass &Class = EditorClassOf<TfrmProcedureTypeEditor>();
    const QStringList Before = Rows(QStringLiteral("SELECT COUNT(*) FROM ProcType"));
    // No session: a call would fail.
    FGlobals->UseSession(nullptr, nullptr);
    EXPECT_NO_THROW(TfrmProcedureTypeEditor::DoDelete(Class, QString()));
    // Must come before the real delete below. EXPECT_NO_THROW catches and goes on, so the session
    // is restored even if that check fails.
    FGlobals->UseSession(Admin->Message, Admin->Channel);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ProcType")), Before);

    TfrmProcedureTypeEditor::DoDelete(Class, QLatin1String(Radiology));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM ProcType WHERE PROCTYPEID = '%1'")
                         .arg(QLatin1String(Radiology)))
                    .isEmpty());
    EXPECT_TRUE(CodesOf(Radiology).isEmpty());
    // The link rows have to go together with the type, or Disagreements would find codes with a
    // link but no type.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM ProcTypeLink WHERE PROCTYPEID = '%1'")
                         .arg(QLatin1String(Radiology)))
                    .isEmpty());
    EXPECT_TRUE(Disagreements().isEmpty());
}

TEST_F(ProcedureTypes, TheServerRefusesTypeChangesToAGroupWithoutTheRight) {
    // The group is looked up through the user 'frontdesk', so the entry applies to the group whose
    // session is used below.
    Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                        "PermissionValue) SELECT GroupID, 'Procedure Types', 1 FROM Users WHERE "
                        "UserName = 'frontdesk'"));
    // Calling the service directly bypasses the client's windows and their own checks, so the
    // refusal has to come from the server.
    TInterfacePtr<IProcedureSvc> Svc =
        CoProcedureSvc::Create(FrontDesk->Message, FrontDesk->Channel);
    EXPECT_THROW(Svc->DeleteProcedureType(QLatin1String(Radiology)), Exception);
    // An exception alone would not prove that nothing changed; the two codes set up for Radiology
    // must still be there.
    EXPECT_EQ(CodesOf(Radiology).size(), 2);
}

} // namespace
