// The drug formularies against the local server: the QuickNav item's manager, a new formulary
// of an insurance company with drugs chosen from the library (each once, on the formulary until
// unticked), one formulary per company, and the delete through the service.
#include "ChartsSuite.h"
#include "DrugLibraryChoice.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "uDrugFormularyEditor.h"
#include "uDrugFormularyManager.h"
#include "uDrugManager.h"

#include "uInsuranceInclude.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSelectDataFrame.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QPointer>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

constexpr char FormulariesItem[] = "96E5E5E2821346FBBE64464C791A255A";

class DrugFormularies : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        // Signs in with these three named entries; they cover both the library the drugs are
        // picked from and the formulary itself.
        UseAdminSession({"Drugs", "DRUGFORMULARY", "Insurance Companies"});
        // The details go before their headers, because the subselect finds them through the header
        // rows. The other way round it would match nothing and leave the details behind. Company
        // 1, Medicare Part B in these tests, keeps its formulary, so a test starts with that one
        // and can create a second.
        Exec(QStringLiteral("DELETE FROM CHDRUGFORMULARYDETAIL WHERE DRUGFORMULARYID IN (SELECT "
                            "DRUGFORMULARYID FROM CHDRUGFORMULARY WHERE INSURANCEID <> 1)"));
        Exec(QStringLiteral("DELETE FROM CHDRUGFORMULARY WHERE INSURANCEID <> 1"));
    }
    // Needs a drug manager to be open already: it picks in the latest one, which the click on the
    // editor's add command brings up.
    static void ChooseInLibrary(const QString &Name) {
        ChooseInDrugLibrary(Last<TfrmDrugManager>(), Name);
    }
    // Reads the editor's own dataset, not the database, so unsaved rows count too. A row comes out
    // as name and box, for instance "Metformin|T". The walk ends past the last record, so a caller
    // that needs a current record has to move there again.
    static QStringList Drugs(TfrmDrugFormularyEditor *Editor) {
        QStringList Rows;
        for (Editor->tblDetails->First(); !Editor->tblDetails->Eof(); Editor->tblDetails->Next())
            Rows << Editor->tblDetails->FieldByName(QStringLiteral("TRADENAME"))->AsString() +
                        u'|' +
                        Editor->tblDetails->FieldByName(QStringLiteral("ONFORMULARY"))->AsString();
        return Rows;
    }
};

} // namespace

TEST_F(DrugFormularies, ANewFormularyListsEachChosenDrugOnceOnTheFormulary) {
    const TInterfacePtr<IZOLTPlugInItemIntf> Item = ZOLTGlobals()->PlugInManager->CreateInstance(
        QLatin1String(ZOLTPlugInItemTypes::QuickNav), QLatin1String(FormulariesItem));
    // The item is reached through its execute interface, as the navigation would do it; an item
    // without that interface fails here and not at the call below.
    const auto Run = TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Item.get());
    ASSERT_TRUE(Run);
    Run->Execute(QString());
    // A guarded pointer, since the manager closes when an editor is opened from it, while this
    // variable lives on and is filled again for the second manager.
    QPointer<TfrmDrugFormularyManager> Manager = Last<TfrmDrugFormularyManager>();
    ASSERT_TRUE(Manager);
    ShowActive(*Manager);
    // Cleared, the first company by name.
    EXPECT_EQ(Manager->rowInsurance->Text(), "Bright Smile Dental");
    // The search runs with the first company still set. That company has no formulary after SetUp,
    // so an empty result shows that the company narrows the search.
    ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("INSURANCENAME")), QStringList());
    Manager->rowInsurance->SetText(QStringLiteral("Medicare Part B"));
    ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("INSURANCENAME")),
              QStringList{"Medicare Part B"});

    ClickToolbarItem(Manager->barManage, Manager->itmAdd);
    TfrmDrugFormularyEditor *Editor = Last<TfrmDrugFormularyEditor>();
    ASSERT_TRUE(Editor);
    // At its own size: both columns in view.
    QApplication::setActiveWindow(Editor);
    EXPECT_TRUE(Editor->lblNoDrugs->isVisible());
    ASSERT_TRUE(ChooseByDownKeys(Editor->fraInsurance->cbxData, QStringLiteral("State Medicaid")));

    // Metformin comes twice on purpose. Three choices leave two rows, in the order they were first
    // chosen, and both carry T without a click on the box.
    for (const QString &Name : {QStringLiteral("Metformin"), QStringLiteral("Atorvastatin"),
                                QStringLiteral("Metformin")}) {
        ClickToolbarItem(Editor->tbrDrugs, Editor->itmAddDrug);
        ChooseInLibrary(Name);
    }
    EXPECT_EQ(Drugs(Editor), (QStringList{"Metformin|T", "Atorvastatin|T"}));
    EXPECT_FALSE(Editor->lblNoDrugs->isVisible());
    // A drug entered here has no key of the drug database: it is refused at the list.
    ClickToolbarItem(Editor->tbrDrugs, Editor->itmAddDrug);
    // Hydrocodone stands in the library and can be chosen there; the refusal comes from the
    // formulary editor, and the list stays at two.
    ChooseInLibrary(QStringLiteral("Hydrocodone"));
    EXPECT_TRUE(Balloon(Editor).contains(u"cannot be listed on a formulary"));
    EXPECT_EQ(Drugs(Editor).size(), 2);
    // Removing one takes it off the list; a click on the box takes one off the formulary.
    Editor->tblDetails->Last();
    // The command works on the current record. Last() before it makes that Atorvastatin, the
    // second row, so Metformin is the one that must remain.
    ClickToolbarItem(Editor->tbrDrugs, Editor->itmRemoveDrug);
    EXPECT_EQ(Drugs(Editor), QStringList{"Metformin|T"});
    TdxDBGrid *Grid = Editor->grdDrugs;
    // The record is turned into a grid row and the field into a column, so the click doesn't
    // depend on the column order. visualRect answers in viewport coordinates, which is why the
    // click goes to the viewport and not to the grid.
    const QRect Cell = Grid->visualRect(Grid->model()->index(
        Grid->RecordPosition(0), Grid->ColumnByFieldName(QStringLiteral("ONFORMULARY"))->Index()));
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
    EXPECT_EQ(Drugs(Editor), QStringList{"Metformin|F"});

    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // If the save is refused, the editor stays modified and the failure prints the text of its
    // balloon.
    ASSERT_FALSE(Editor->Modified()) << Balloon(Editor).toStdString();
    // The unticked drug is stored with F and not dropped: company 2, drug key 6809, off the
    // formulary.
    EXPECT_EQ(Rows(QStringLiteral("SELECT f.INSURANCEID, d.EXT_DRUG_ID, d.ONFORMULARY FROM "
                                  "CHDRUGFORMULARY f JOIN CHDRUGFORMULARYDETAIL d ON "
                                  "d.DRUGFORMULARYID = f.DRUGFORMULARYID WHERE f.INSURANCEID = "
                                  "2")),
              QStringList{"2|6809|F"});
    // Read before the close, because the editor may be gone after FreeReleased and the key is
    // needed for the delete below.
    const QString Saved = Editor->PKValue();
    Editor->Close();
    FreeReleased();

    // The manager (it closed as the editor opened) lists the new one, and deletes it with its
    // drugs after asking.
    Run->Execute(QString());
    Manager = Last<TfrmDrugFormularyManager>();
    ASSERT_TRUE(Manager);
    ClickToolbarItem(Manager->barSearch, Manager->itmShowAll);
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("INSURANCENAME")),
              (QStringList{"Medicare Part B", "State Medicaid"}));
    // Show all lists two formularies, and the delete takes the current one. Without this step it
    // could hit Medicare Part B, which the other tests rely on.
    Manager->dtSearch->Locate(QStringLiteral("DRUGFORMULARYID"), Variant(Saved), {});
    const QStringList Boxes =
        AnsweredBoxes([&] { ClickToolbarItem(Manager->barManage, Manager->itmDelete); });
    EXPECT_EQ(Boxes, QStringList{"Are you sure you want to delete this drug formulary?"});
    // Counted by the saved key and without a join: the header is deleted too, so a join would give
    // 0 even if details had been left over.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CHDRUGFORMULARYDETAIL WHERE "
                                  "DRUGFORMULARYID = '%1'")
                       .arg(Saved)),
              QStringList{"0"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CHDRUGFORMULARY WHERE INSURANCEID = 2")),
              QStringList{"0"});
    Manager->Close();
}

TEST_F(DrugFormularies, ASecondFormularyOfACompanyIsRefusedAtTheCompany) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmDrugFormularyEditor>(&Application());
    // Either answer of Add will do as long as the editor is on the screen.
    ASSERT_TRUE(Editor->Add(nullptr) || Editor->isVisible());
    ShowActive(*Editor);
    ASSERT_TRUE(ChooseByDownKeys(Editor->fraInsurance->cbxData, QStringLiteral("Medicare Part B")));
    // Each drug once.
    ASSERT_TRUE(Editor->AddDrug(QStringLiteral("723"), QStringLiteral("Amoxicillin")));
    EXPECT_FALSE(Editor->AddDrug(QStringLiteral("723"), QStringLiteral("Amoxicillin")));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_TRUE(Editor->Modified()) << "not saved";
    EXPECT_EQ(Balloon(Editor), "This insurance company has a drug formulary already.");
    // Counts without a condition, which works because SetUp leaves the one formulary of company 1.
    // A second row would mean that the refused save had written something.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM CHDRUGFORMULARY")), QStringList{"1"});
    // The refused entry is still in the editor, so it is cancelled and not just closed.
    Editor->Cancel(true);
}

TEST_F(DrugFormularies, TheEditorListsAFormularysDrugsByTheirLibraryNames) {
    // Opens an existing formulary by its key. The rows must show names from the library, including
    // Ranitidine, which is off this formulary and is an inactive drug in the library.
    EditorClassOf<TfrmDrugFormularyEditor>().NewOrShowExisting(
        QStringLiteral("0F200000000000000000000000000001"), nullptr);
    TfrmDrugFormularyEditor *Editor = Last<TfrmDrugFormularyEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->fraInsurance->DataName(), "Medicare Part B");
    EXPECT_EQ(Drugs(Editor), (QStringList{"Amoxicillin|T", "Atorvastatin|T", "Ranitidine|F"}));
    Editor->Close();
}
