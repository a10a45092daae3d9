// The deny reasons through their windows against the demo practice: a new reason prints and is
// active, the radio buttons and the record follow each other, the manager finds "Dup", and the
// server's refusal to delete a reason a payment names reaches the user.

#include "BillingSuite.h"
#include "KeyTyping.h"

#include "uInsuranceReasonsEditor.h"
#include "uInsuranceReasonsManager.h"

#include "uZOLTEditorBase.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

namespace {

// Walks the whole set from the first row, so the list keeps the set's own order and the cursor is
// left at the end; a caller that needs a current row must position it again. An empty set gives an
// empty list.
QStringList Names(TDataSet *Data) {
    QStringList Result;
    for (Data->First(); !Data->Eof(); Data->Next())
        Result << Data->FieldByName(QStringLiteral("INSREASONNAME"))->AsString();
    return Result;
}

// On the button's mark: a wide button takes clicks only on its mark and text.
QPoint AtIndicator(QWidget *Button) {
    // Eight pixels in from the left edge at half height: a button 20 high is clicked at (8, 10).
    // It serves the radio buttons and the inactive box alike.
    return {8, Button->height() / 2};
}

} // namespace

class InsuranceReasons : public TBillingSuite {
protected:
    // The login comes before the main window, and both before a test opens the manager or an
    // editor.
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        OpenMainWindow();
    }
    void TearDown() override {
        // The tests keep only plain pointers to these windows, so whatever is still open is
        // deleted here, before the main window closes. An entry whose form is already gone holds
        // null, matches neither cast and is skipped.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (dynamic_cast<TfrmInsuranceReasonsManager *>(Form.data()) ||
                dynamic_cast<TfrmInsuranceReasonsEditor *>(Form.data()))
                delete Form.data();
        CloseMainWindow();
        Application().ProcessMessages();
        TBillingSuite::TearDown();
    }
    TfrmInsuranceReasonsManager *OpenManager() {
        // The caller gets a plain pointer and does not delete it; TearDown does.
        auto *Manager = TfrmZOLTForm::CreateMDISizeable<TfrmInsuranceReasonsManager>(nullptr);
        Manager->Manage(nullptr);
        ShowActive(*Manager);
        return Manager;
    }
    // The rows are read straight after the click, so this relies on the search having finished
    // when the click returns. The filter rows must be set before the call.
    static QStringList Search(TfrmInsuranceReasonsManager *Manager) {
        ClickToolbarItem(Manager->barSearch, Manager->itmSearch);
        return Names(Manager->dtSearch);
    }
    // Hands the same editor back. The wait's result is dropped on purpose, so a window that does
    // not become active in time does not fail the test here.
    static TfrmInsuranceReasonsEditor *Shown(TfrmInsuranceReasonsEditor *Editor) {
        Editor->show();
        QApplication::setActiveWindow(Editor);
        (void)QTest::qWaitForWindowActive(Editor);
        return Editor;
    }
};

TEST_F(InsuranceReasons, ANewReasonPrintsAndIsActiveAndTheButtonsWriteTheRecord) {
    TfrmInsuranceReasonsManager *Manager = OpenManager();
    EXPECT_EQ(Manager->windowTitle(), QStringLiteral("Deny Payment Reasons"));
    EXPECT_EQ(ShownColumnCaptions(Manager->grdSearch),
              QStringList({"Reason Description", "Prints", "Inactive"}));
    // No filter has been touched yet, so this is the manager's starting state, which the search
    // test below builds on.
    EXPECT_EQ(Manager->rowActiveStatus->Text(), QStringLiteral("Active Only"));
    ClickToolbarItem(Manager->barManage, Manager->itmAdd);
    TfrmInsuranceReasonsEditor *Editor = Last<TfrmInsuranceReasonsEditor>();
    ASSERT_NE(Editor, nullptr);
    Shown(Editor);
    EXPECT_TRUE(Editor->rdoPatients->isChecked());
    EXPECT_FALSE(Editor->chkInactive->isChecked());
    // The dash and the umlaut make the text more than ASCII, so the query after saving also proves
    // that such characters survive typing, sending and storing.
    FocusAndType(Editor->edtName, QStringLiteral("Dup – Überweisung fehlt"));
    QTest::mouseClick(Editor->rdoInternal, Qt::LeftButton, {}, AtIndicator(Editor->rdoInternal));
    // The key is read while the editor still exists: saving closes the editor, and the pointer
    // must not be used after that. The later queries, the second edit and the final delete all go
    // by this key.
    const QString ID = Editor->PKValue();
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // Rows joins a row's columns with a bar. The first F comes from the click on the internal
    // button, the second from the inactive box left unchecked.
    EXPECT_EQ(Rows(QStringLiteral("SELECT INSREASONNAME, SHOWONREPORTS, INSREASONINACTIVE FROM "
                                  "IReasons WHERE INSREASONID = %1")
                       .arg(ID)),
              QStringList{QStringLiteral("Dup – Überweisung fehlt|F|F")});

    // Editing it again: the buttons show the record, the inactive box writes its flag.
    auto *Again = TfrmZOLTForm::CreateMDISizeable<TfrmInsuranceReasonsEditor>(nullptr);
    // A failed load ends the test here, since the checks below would say nothing about the stored
    // reason.
    ASSERT_TRUE(Again->Edit(ID.toInt(), nullptr));
    Shown(Again);
    EXPECT_TRUE(Again->rdoInternal->isChecked());
    QTest::mouseClick(Again->rdoPatients, Qt::LeftButton, {}, AtIndicator(Again->rdoPatients));
    QTest::mouseClick(Again->chkInactive, Qt::LeftButton, {}, AtIndicator(Again->chkInactive));
    EXPECT_TRUE(Again->rdoPatients->isChecked());
    EXPECT_TRUE(Again->chkInactive->isChecked());
    EXPECT_TRUE(Again->Modified());
    QTest::mouseClick(Again->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // Both flags have turned from F to T, so the second save updated the same row under the same
    // key.
    EXPECT_EQ(Rows(QStringLiteral("SELECT SHOWONREPORTS, INSREASONINACTIVE FROM IReasons WHERE "
                                  "INSREASONID = %1")
                       .arg(ID)),
              QStringList{QStringLiteral("T|T")});
    Exec(QStringLiteral("DELETE FROM IReasons WHERE INSREASONID = %1").arg(ID));
}

TEST_F(InsuranceReasons, TheManagerFindsDupAmongTheActiveOnes) {
    TfrmInsuranceReasonsManager *Manager = OpenManager();
    // The status row is left at its default, so the two names found are active reasons.
    Manager->rowName->SetText(QStringLiteral("Dup"));
    EXPECT_EQ(Search(Manager), QStringList({"Duplicate claim", "Duplicate of a paid service"}));
    Manager->rowActiveStatus->SetText(QStringLiteral("Any"));
    // The lower-case text finds "Old reason", so the name search ignores case. The new text
    // replaces "Dup" from the first search.
    Manager->rowName->SetText(QStringLiteral("old"));
    EXPECT_EQ(Search(Manager), QStringList({"Old reason"}));
}

TEST_F(InsuranceReasons, AReasonAPaymentNamesIsNotDeleted) {
    // Stays empty if nothing is thrown, and then the text check below fails; a delete that wrongly
    // succeeds cannot pass unnoticed.
    QString Refused;
    try {
        TfrmInsuranceReasonsEditor::Delete(EditorClassOf<TfrmInsuranceReasonsEditor>(),
                                           QStringLiteral("1"), false, nullptr);
    } catch (const Exception &E) {
        Refused = E.Message();
    }
    EXPECT_TRUE(Refused.contains(QStringLiteral("Mark it inactive instead.")))
        << Refused.toStdString();
    // The message alone would not prove the refusal, so the row itself is counted as well.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM IReasons WHERE INSREASONID = 1")),
              QStringList{QStringLiteral("1")});
    // A key that is no positive number asks the server nothing.
    EXPECT_NO_THROW(TfrmInsuranceReasonsEditor::DoDelete(
        EditorClassOf<TfrmInsuranceReasonsEditor>(), QStringLiteral("x")));
}
