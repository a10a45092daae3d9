// The procedure editor's "NDC" page, as the billing module adds it: the procedure's default
// NDCs listed, added and deleted through its editor with the editor's checks, written only when
// the procedure is saved, and then offered to a charge line as presets.

#include "BillingSuite.h"
#include "KeyTyping.h"

#include "uProcedureEditorPlugInNDC.h"
#include "uProcedureNDCEditor.h"

#include "uProcedureEditor.h"

#include "uZOLTBalloonHint.h"

#include "UI/DBCtrls.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

namespace {

// Fixture that drives the page through real clicks and keys while reading the PROCNDC table
// directly, so a test can tell what the page shows from what has been stored. A test logs in and
// opens the main window before calling OpenPage, which also fills in Editor.
class ProcedureNDCPage : public TBillingSuite {
protected:
    void TearDown() override {
        // Each QPointer turns null once its form is destroyed, so a form that went down with an
        // earlier one is skipped, not deleted twice. Main is left for CloseMainWindow below.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form != Main &&
                (dynamic_cast<TfrmProcedureEditor *>(Form.data()) ||
                 dynamic_cast<TfrmProcedureNDCEditor *>(Form.data())))
                delete Form.data();
        FreeReleased();
        CloseMainWindow();
        TBillingSuite::TearDown();
    }

    // The J1100 procedure's editor (37) with its NDC page shown.
    TfraProcedureEditorPlugInNDC *OpenPage() {
        EditProcedureMDI(37, nullptr);
        FreeReleased();
        Editor = Last<TfrmProcedureEditor>();
        if (!Editor)
            return nullptr;
        ShowActive(*Editor);
        // The tab is found by its caption, so the test does not depend on where the page sits
        // among the others.
        for (int I = 0; I < Editor->pgcMain->count(); ++I)
            if (Editor->pgcMain->tabText(I) == QLatin1String("NDC"))
                Editor->pgcMain->setCurrentIndex(I);
        Application().ProcessMessages();
        return Editor->findChild<TfraProcedureEditorPlugInNDC *>();
    }
    // Clicks the toolbar button, not the action, so a disabled button would do nothing. The action
    // must be on tbrNDC, since widgetForAction returns null for one that is not.
    static void Trigger(TfraProcedureEditorPlugInNDC &Page, QAction *Action) {
        QWidget *Button = Page.tbrNDC->widgetForAction(Action);
        QTest::mouseClick(Button, Qt::LeftButton, {}, Button->rect().center());
        FreeReleased();
    }
    // Reads the saved rows as name=number pairs, ordered by name and joined with commas, so a
    // single string comparison covers the whole set.
    static QString Stored() {
        return Rows(QStringLiteral("SELECT NDCNAME || '=' || NDCNUMBER FROM PROCNDC WHERE "
                                   "PROCEDURECODEID = 37 ORDER BY NDCNAME"))
            .join(u',');
    }

    // Set by OpenPage and not cleared when the editor closes, so it must not be used after that;
    // the tests ask Last for the form instead.
    TfrmProcedureEditor *Editor = nullptr;
};

} // namespace

TEST_F(ProcedureNDCPage, ANewNDCIsCheckedAtItsBoxesAndStoredOnlyWithTheProcedure) {
    LogInAsAdmin();
    OpenMainWindow();
    const QString Before = Stored();
    TfraProcedureEditorPlugInNDC *Page = OpenPage();
    ASSERT_TRUE(Page) << Caught.Messages.join(u'\n').toStdString();
    EXPECT_EQ(Page->tlsNDC->Count(), 2);
    EXPECT_FALSE(Page->lblNoNDCs->isVisibleTo(Page));

    Trigger(*Page, Page->itmAddNDC);
    auto *NDC = Last<TfrmProcedureNDCEditor>();
    ASSERT_TRUE(NDC) << Caught.Messages.join(u'\n').toStdString();
    ShowActive(*NDC);
    // Tries to save and returns the first balloon's text, or an empty string if none appeared. Old
    // balloons are cleared first so that an earlier refusal is not read again. The form is still
    // read after the click, so FreeReleased has to wait until this returns.
    const auto Refusal = [&] {
        NDC->bhmZOLT->Clear();
        QTest::mouseClick(NDC->bbnSaveAndClose, Qt::LeftButton);
        return NDC->bhmZOLT->Count() > 0 ? NDC->bhmZOLT->Balloons(0)->PrimaryMessage() : QString();
    };
    EXPECT_EQ(Refusal(),
              QStringLiteral("The NDC name cannot be blank.  Please enter a value for it."));
    NDC->edtNDCName->setFocus();
    TypeKeys(NDC->edtNDCName, QStringLiteral("Dexaméthasone 4 mg/mL fiole"));
    NDC->edtNDCNumber->setFocus();
    TypeKeys(NDC->edtNDCNumber, QStringLiteral("63323016502"));
    NDC->cbxQualifier->setFocus();
    // One press of Down picks the qualifier that is stored as GR further on.
    QTest::keyClick(NDC->cbxQualifier, Qt::Key_Down);
    NDC->edtQuantity->setFocus();
    TypeKeys(NDC->edtQuantity, QStringLiteral("2"));
    // Name, number, qualifier and quantity are filled in by now, so the missing price alone causes
    // this refusal.
    EXPECT_EQ(Refusal(), QStringLiteral("If an NDC is specified, a quantity qualifier, quantity, "
                                        "and unit price is required."));
    EXPECT_EQ(QApplication::focusWidget(), NDC->edtPrice) << "at the price box";
    NDC->edtPrice->setFocus();
    TypeKeys(NDC->edtPrice, QStringLiteral("2.10"));
    if (QWidget *Own = NDC->SubWindow() ? static_cast<QWidget *>(NDC->SubWindow()) : nullptr) {
        Own->resize(Own->width() + 1, Own->height());
        Application().ProcessMessages();
        Own->grab().save(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/ProcedureNDCEditor.png"));
    }
    EXPECT_EQ(Refusal(), QString());
    FreeReleased();
    ASSERT_FALSE(Last<TfrmProcedureNDCEditor>());
    // The new row makes 2 + 1 = 3 in the list, while the table still holds what it did before.
    EXPECT_EQ(Page->tlsNDC->Count(), 3);
    EXPECT_TRUE(Editor->Modified());
    EXPECT_EQ(Stored(), Before) << "nothing before the procedure is saved";
    QWidget *Frame = Editor->SubWindow() ? static_cast<QWidget *>(Editor->SubWindow()) : Editor;
    Frame->resize(Frame->width() + 1, Frame->height());
    Application().ProcessMessages();
    Frame->grab().save(QCoreApplication::applicationDirPath() +
                       QStringLiteral("/ProcedureEditorNDC.png"));

    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // Names sort as text: "10" comes before "4" because 1 precedes 4, and the accented name
    // follows both plain ones.
    EXPECT_EQ(Stored(), QStringLiteral("Dexamethasone 10 mg/mL vial=00641036721,Dexamethasone 4 "
                                       "mg/mL vial=63323016501,Dexaméthasone 4 mg/mL "
                                       "fiole=63323016502"))
        << Caught.Messages.join(u'\n').toStdString();
    // The price is stored as a whole number of ten-thousandths: 2.10 becomes 21000.
    EXPECT_EQ(Rows(QStringLiteral("SELECT NDCQUANTITYQUAL, NDCQUANTITY, NDCUNITPRICE FROM PROCNDC "
                                  "WHERE NDCNUMBER = '63323016502'")),
              (QStringList{"GR|2|21000"}));
    // Put back for the other tests.
    Exec(QStringLiteral("DELETE FROM PROCNDC WHERE NDCNUMBER = '63323016502'"));
}

TEST_F(ProcedureNDCPage, DeletingEveryRowSaysSoAndACancelledProcedureKeepsThem) {
    LogInAsAdmin();
    OpenMainWindow();
    const QString Before = Stored();
    TfraProcedureEditorPlugInNDC *Page = OpenPage();
    ASSERT_TRUE(Page);
    // Two passes for the two starting rows. Item 0 is taken each time because the remaining row
    // moves up after the first deletion.
    for (int Row = 0; Row < 2; ++Row) {
        Page->tlsNDC->SetFocusedNode(Page->tlsNDC->Items(0));
        const QStringList Asked =
            AnsweredBoxes([&] { Trigger(*Page, Page->itmDeleteNDC); }, {TAnswer::Yes});
        // Exactly one question per deletion.
        ASSERT_EQ(Asked.size(), 1);
        EXPECT_TRUE(Asked.front().contains(
            QStringLiteral("Are you sure you want to remove this NDC entry from the list?")));
    }
    EXPECT_EQ(Page->tlsNDC->Count(), 0);
    EXPECT_TRUE(Page->lblNoNDCs->isVisibleTo(Page));
    EXPECT_FALSE(Page->itmEditNDC->isEnabled());
    EXPECT_FALSE(Page->itmDeleteNDC->isEnabled());
    // Closed while its last page shows: the pages go without the editor reacting to them.
    Editor->Cancel(true);
    FreeReleased();
    EXPECT_FALSE(Last<TfrmProcedureEditor>());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
    // Both deletions were confirmed but lived only in the page, so cancelling leaves the table as
    // it was.
    EXPECT_EQ(Stored(), Before);
}
