// The diagnosis windows against KVLocalServer, driven as the user does: the drop-down by code
// and by words with its billable rule, the manager with its criteria, code sets and soft
// delete, the editor, the multi-select list and the conversion window with its navigator items.

#include "KeyTyping.h"
#include "InsuranceTestSuite.h"

#include "uDiagnosisConversionMain.h"
#include "uDiagnosisDataIncludeShared.h"
#include "uDiagnosisDropDown.h"
#include "uDiagnosisEditor.h"
#include "uDiagnosisManager.h"
#include "uFrameDiagnosisMultiSelect.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTFrame.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTRubiconSearch.h"

#include "KelEditButton.h"

#include "UI/DBCtrls.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Takes the first column of the top-level items in the order shown, so the tests compare the order
// of the list too.
QStringList Codes(const QTreeWidget *List) {
    QStringList Result;
    for (int I = 0; I < List->topLevelItemCount(); ++I)
        Result << List->topLevelItem(I)->text(0);
    return Result;
}

// What the drop-down last reported. Calls tells "never called" apart from a call that brought
// empty values, as "Advanced Search" does.
struct TChosen {
    int ID = 0;
    QString Code;
    QString Name;
    QWidget *Control = nullptr;
    int Calls = 0;
};

// Writes down each result it is handed as source code, target code set and number of targets. The
// target codes themselves are not kept, just how many there were.
class TConversionReceiver : public TZOLTInterfacedObjectNoRef, public IDiagnosisConversionCallback {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IDiagnosisConversionCallback)
public:
    void DiagnosisConversionResult(const QString &SourceCode, const QString &TargetCodeType,
                                   const QStringList &TargetCodes) override {
        Received << SourceCode + QLatin1Char('|') + TargetCodeType + QLatin1Char('|') +
                        QString::number(TargetCodes.size());
    }
    QStringList Received;
};

// Shared ground for the window tests: an edit standing in for the control that opens a drop-down,
// the record of what was chosen and a receiver for conversion results. The tests share stored
// rows, so a test that changes one puts it back.
class DiagnosisWindows : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Login().Values[DiagnosisDataIncludeShared().DataID()] = 0xF;
        Edit.resize(120, 22);
    }
    // Forms already released go first, then those still open, and the base class comes last. Main
    // is spared here, and so is a form whose release is under way, which would otherwise be freed
    // twice.
    void TearDown() override {
        FreeReleased();
        // The QPointer turns null when its form is destroyed, so a form that went together with an
        // earlier one is skipped.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form != Main && !Form->Releasing())
                Form->Free();
        TInsuranceTestSuite::TearDown();
    }
    // The lambda holds its own share of the record, so a window that outlives the test body can
    // still report into it. The new value is built before it is assigned, so Calls goes on from
    // the old count: after one choice the next one makes it 2.
    TDiagnosisSelectDropDownCallback Callback() {
        return
            [Chosen = Chosen](int ID, const QString &Code, const QString &Name, QWidget *Control) {
                *Chosen = {ID, Code, Name, Control, Chosen->Calls + 1};
            };
    }
    // The code set is set by hand before the list is opened, so the tests do not depend on the
    // code set in force today. The QPointer lets the caller see when the form has deleted itself.
    QPointer<TfrmDiagnosisDropDown> NewDropDown(bool ICD10) {
        QPointer<TfrmDiagnosisDropDown> Drop =
            TfrmZOLTForm::Create<TfrmDiagnosisDropDown>(&Application());
        Drop->ICD10 = ICD10;
        return Drop;
    }
    // A query without rows gives an empty string, which then fails the comparison instead of
    // reading past the end.
    static QString First(const QString &Sql) { return Rows(Sql).value(0); }
    // The manager's rows as code/type.
    static QStringList Found(TfrmDiagnosisManager *Form) {
        // A closed dataset gives an empty list, the same as a search without matches; a test that
        // must tell them apart checks Active() too. The walk leaves the dataset at its end, so a
        // test that needs a certain row has to locate it afterwards.
        QStringList Result;
        if (!Form->dtSearch->Active())
            return Result;
        for (Form->dtSearch->First(); !Form->dtSearch->Eof(); Form->dtSearch->Next())
            Result << Form->dtSearch->FieldByName(QStringLiteral("DIAGNOSISCODE"))->AsString() +
                          QLatin1Char('/') +
                          Form->dtSearch->FieldByName(QStringLiteral("CODETYPE"))->AsString();
        return Result;
    }

    QLineEdit Edit;
    // Outlives the conversion windows holding it (they go in TearDown).
    TConversionReceiver Receiver;
    // Shared with the callbacks, which may be held by a window for longer than a single call.
    std::shared_ptr<TChosen> Chosen = std::make_shared<TChosen>();
};

TEST_F(DiagnosisWindows, TheDropDownListsTheActiveCodesOfTheCodeSetAndPicksOnlyBillableOnes) {
    // The typed code anywhere in the code, active codes of the current set only.
    struct TCase {
        bool ICD10;
        const char *Typed;
        QStringList Codes;
    };
    // The case of the typed text does not matter, J45 is no ICD-9 code, and "9" is found anywhere
    // in a code, as in 401.9 and 493.90. The percent sign is looked for as a character and finds
    // nothing.
    const TCase Cases[] = {
        {true, "j45", {"J45", "J45.20", "J45.909"}},
        {false, "J45", {}},
        {false, "9", {"401.9", "493.90"}},
        {true, "%", {}},
    };
    for (const TCase &C : Cases) {
        // A new drop-down for each case. None of them ends in a choice, so the form is still there
        // and has to be freed by hand.
        QPointer<TfrmDiagnosisDropDown> Drop = NewDropDown(C.ICD10);
        EXPECT_EQ(Drop->CodeType(), C.ICD10 ? QStringLiteral("10") : QStringLiteral("9"));
        Drop->OpenByCode(QLatin1String(C.Typed), &Edit, Callback());
        EXPECT_EQ(Codes(Drop->lvwCodes), C.Codes) << C.Typed;
        Drop->Free();
    }

    // J45 is a heading: clicked, the list stays open with the warning and nothing is chosen.
    QPointer<TfrmDiagnosisDropDown> Drop = NewDropDown(true);
    Drop->OpenByCode(QStringLiteral("J45"), &Edit, Callback());
    ASSERT_TRUE(Drop->Visible());
    EXPECT_EQ(Drop->lvwCodes->topLevelItem(0)->icon(0).isNull(), false);
    // The item's rectangle is given in the coordinates of the viewport, so the click has to go to
    // the viewport and not to the list widget.
    const QRect First = Drop->lvwCodes->visualItemRect(Drop->lvwCodes->topLevelItem(0));
    QTest::mouseClick(Drop->lvwCodes->viewport(), Qt::LeftButton, {}, First.center());
    // Deferred deletes wait for the event loop. Delivering them now shows that the click on the
    // heading did not schedule one; without this line the pointer would be set either way.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Drop.isNull());
    EXPECT_TRUE(Drop->Visible());
    EXPECT_EQ(Chosen->Calls, 0);
    // An ASSERT, because the next lines read balloon 0.
    ASSERT_EQ(Drop->bhmZOLT->Count(), 1);
    EXPECT_EQ(Drop->bhmZOLT->Balloons(0)->PrimaryCaption(), QStringLiteral("Problem"));
    EXPECT_EQ(Drop->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("The code you selected is not billable.  You must select a billable "
                             "code that has a green dot next to it."));
    // Down and Enter take the billable one below it.
    QTest::keyClick(Drop->lvwCodes, Qt::Key_Down);
    QTest::keyClick(Drop->lvwCodes, Qt::Key_Return);
    EXPECT_EQ(Chosen->ID, 52);
    EXPECT_EQ(Chosen->Code, QStringLiteral("J45.20"));
    EXPECT_EQ(Chosen->Name, QStringLiteral("Mild intermittent asthma, uncomplicated"));
    EXPECT_EQ(Chosen->Control, &Edit);
    // The same delivery of deferred deletes as above, but this time a code was taken and the form
    // goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Drop.isNull()) << "it frees itself";

    // "Advanced Search" hands the search back to the caller.
    Drop = NewDropDown(true);
    Drop->OpenByCode(QStringLiteral("J45"), &Edit, Callback());
    QTest::mouseClick(Drop->bbnAdvancedSearch, Qt::LeftButton);
    // An ID of -1 with an empty code tells the caller that no code was picked and that it should
    // run its own search.
    EXPECT_EQ(Chosen->ID, -1);
    EXPECT_TRUE(Chosen->Code.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Drop.isNull());
}

TEST_F(DiagnosisWindows, TheDropDownByWordsKeepsTheCodeSetAndAOneMatchIsChosenAtOnce) {
    QPointer<TfrmDiagnosisDropDown> Drop = NewDropDown(true);
    // The words stay in the edit, and the ICD-9 search further down uses them again.
    TypeKeys(&Edit, QStringLiteral("asthma"));
    Drop->OpenByCodeName(Edit.text(), &Edit, Callback());
    EXPECT_EQ(Codes(Drop->lvwCodes), (QStringList{"J45", "J45.20", "J45.909"}))
        << "neither the inactive, the ICD-9 nor the SNOMED CT asthma";
    Drop->Free();

    // ICD-9: one billable match, chosen without showing.
    Drop = NewDropDown(false);
    // Among the ICD-9 codes just 493.90 matches the word, so the callback runs inside this call,
    // without a click or a key.
    Drop->OpenByCodeName(Edit.text(), &Edit, Callback());
    EXPECT_EQ(Chosen->Code, QStringLiteral("493.90"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Drop.isNull());

    // The only match not billable: the list shows with the warning rather than close unseen.
    *Chosen = {};
    // Code 49 is 493.90. It is made a heading for a moment, so the single match of the next search
    // is one that may not be chosen.
    Exec(QStringLiteral("UPDATE DiagCode SET DiagnosisCodeBillable = 'F' WHERE "
                        "DiagnosisCodeID = 49"));
    Drop = NewDropDown(false);
    Drop->OpenByCode(QStringLiteral("493"), &Edit, Callback());
    // Put back as soon as the list has read the row and before the first ASSERT, which could leave
    // the test early.
    Exec(QStringLiteral("UPDATE DiagCode SET DiagnosisCodeBillable = 'T' WHERE "
                        "DiagnosisCodeID = 49"));
    ASSERT_FALSE(Drop.isNull());
    EXPECT_TRUE(Drop->Visible());
    EXPECT_EQ(Drop->bhmZOLT->Count(), 1);
    EXPECT_EQ(Chosen->Calls, 0);
    // Escape closes the list, and the form then deletes itself just as it does after a choice.
    QTest::keyClick(Drop->lvwCodes, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Drop.isNull());
}

TEST_F(DiagnosisWindows, TheManagerNeedsACriterionAndSearchesByCodeSetAndStatus) {
    ManageDiagnosisMDI(Main);
    auto *Form = Last<TfrmDiagnosisManager>();
    ASSERT_TRUE(Form);
    // The second call must bring up the manager already open; the loop below counts the open ones.
    ManageDiagnosisMDI(Main);
    int Open = 0;
    // The cast of a form that is gone, or of another class, gives null and adds nothing.
    for (const QPointer<TForm> &Each : Screen().FormList())
        Open += qobject_cast<TfrmDiagnosisManager *>(Each.data()) ? 1 : 0;
    EXPECT_EQ(Open, 1) << "the open manager comes forward";
    EXPECT_FALSE(Form->itmShowAll->isVisible());
    EXPECT_EQ(Form->rowCodeType->Items(), (QStringList{"Any", "ICD-9", "ICD-10", "SNOMED CT"}));
    EXPECT_EQ(Form->rowActiveStatus->Text(), QStringLiteral("Active Only"));

    // The status "Active Only" is already set at this point and still does not count as a
    // criterion: the search is refused, the dataset stays closed and there is no row to convert.
    Form->itmSearch->trigger();
    ASSERT_EQ(Form->bhmZOLT->Count(), 1);
    EXPECT_EQ(Form->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("There is no search criteria entered.  You must enter at least one "
                             "criteria to do a search."));
    EXPECT_FALSE(Form->dtSearch->Active());
    EXPECT_FALSE(Form->itmConvert->isEnabled());

    struct TCase {
        const char *Code;
        const char *Name;
        const char *Type;
        const char *Status;
        QStringList Found;
    };
    // The code set and the status are given by their captions, as the user sees them. The rows
    // found carry the stored code set instead, so "SNOMED CT" comes back as SM.
    const TCase Cases[] = {
        {"J45", "", "ICD-10", "Active Only", {"J45/10", "J45.20/10", "J45.909/10"}},
        {"J45", "", "ICD-9", "Active Only", {}},
        {"", "ASTHMA", "SNOMED CT", "Active Only", {"195967001/SM"}},
        {"", "DIABETES", "SNOMED CT", "Any", {"44054006/SM"}},
        {"", "ASTHMA", "Any", "Inactive Only", {"J45.40/10"}},
    };
    for (const TCase &C : Cases) {
        // The form keeps its criteria between searches, so all four are set in every case; a value
        // left over would narrow the next search.
        Form->rowCode->SetText(QLatin1String(C.Code));
        Form->rowDiagnosis->SetText(QLatin1String(C.Name));
        Form->rowCodeType->SetText(QLatin1String(C.Type));
        Form->rowActiveStatus->SetText(QLatin1String(C.Status));
        Form->itmSearch->trigger();
        EXPECT_EQ(Found(Form), C.Found) << C.Code << C.Name << "/" << C.Type << "/" << C.Status;
    }
    // The tree shows the billable dot and the code set's caption.
    Form->rowCode->SetText(QStringLiteral("J45"));
    Form->rowDiagnosis->SetText(QString());
    Form->rowCodeType->SetText(QStringLiteral("Any"));
    Form->rowActiveStatus->SetText(QStringLiteral("Active Only"));
    Form->itmSearch->trigger();
    // The nodes are found by the ID of the code: 51 is the heading J45 with image 1, 52 is the
    // billable J45.20 with image 0.
    TTreeListNode *Heading = Form->tlsSearch->FindNodeByKeyValue(Variant(51));
    ASSERT_TRUE(Heading);
    EXPECT_EQ(Heading->ImageIndex(), 1);
    EXPECT_EQ(Form->tlsSearch->FindNodeByKeyValue(Variant(52))->ImageIndex(), 0);
    EXPECT_TRUE(Form->itmConvert->isEnabled());
    // Found() has not walked the dataset since this search, so the current row is still the one
    // the search left, J45.
    EXPECT_EQ(Form->DiagnosisCode(), QStringLiteral("J45"));
    Form->itmConvert->trigger();
    auto *Conversion = Last<TfrmDiagnosisConversionMain>();
    ASSERT_TRUE(Conversion);
    EXPECT_EQ(Conversion->SourceCode(), QStringLiteral("J45"));
    Conversion->Close();

    // Delete only deactivates: the code then shows under "Inactive Only".
    Form->dtSearch->Locate(QStringLiteral("DIAGNOSISCODEID"), Variant(52));
    {
        // Answers the question with Yes while it is in scope; the block ends its effect before the
        // refusal is tried further down.
        TMessageBoxAnswerer Answerer({mrYes});
        Form->itmDelete->trigger();
        // Gives the event loop a moment, so that what the delete sets off can run before the
        // results are checked.
        QTest::qWait(30);
        ASSERT_FALSE(Answerer.Shown.isEmpty());
        EXPECT_TRUE(Answerer.Shown.first().contains(QStringLiteral("will be set to inactive")));
    }
    // The flag and the code are read as one string: "T" and "J45.20" together show that the row
    // still exists and is inactive.
    EXPECT_EQ(First(QStringLiteral("SELECT DiagnosisCodeInactive || DiagnosisCode FROM DiagCode "
                                   "WHERE DiagnosisCodeID = 52")),
              QStringLiteral("TJ45.20"));
    EXPECT_EQ(Found(Form), (QStringList{"J45/10", "J45.909/10"})) << "message 5 searched again";
    Form->rowActiveStatus->SetText(QStringLiteral("Inactive Only"));
    Form->itmSearch->trigger();
    // J45.40 was inactive from the start; J45.20 has joined it.
    EXPECT_EQ(Found(Form), (QStringList{"J45.20/10", "J45.40/10"}));

    // Declined: nothing changes.
    {
        TMessageBoxAnswerer Answerer({mrNo});
        // Code 13 is J45.909. With No as the answer the function returns false, and the query
        // below shows the flag still at F.
        EXPECT_FALSE(DeleteDiagnosis(13, true, Form));
    }
    EXPECT_EQ(First(QStringLiteral("SELECT DiagnosisCodeInactive FROM DiagCode WHERE "
                                   "DiagnosisCodeID = 13")),
              QStringLiteral("F"));
    // J45.20 is made active again, because other tests expect it among the active codes.
    Exec(QStringLiteral("UPDATE DiagCode SET DiagnosisCodeInactive = 'F' WHERE "
                        "DiagnosisCodeID = 52"));
}

TEST_F(DiagnosisWindows, ANewCodeIsSavedAndIndexedAndItsIdentityIsFixedOnceStored) {
    // A new code starts as a billable, active ICD-9 code, and its identity can be typed until it
    // is stored.
    QPointer<TfrmDiagnosisEditor> Editor =
        TfrmZOLTForm::CreateMDI<TfrmDiagnosisEditor>(&Application());
    ASSERT_TRUE(Editor->Add(Main));
    EXPECT_EQ(Editor->cboCodeType->currentText(), QStringLiteral("ICD-9"));
    EXPECT_TRUE(Editor->chkBillable->isChecked());
    EXPECT_FALSE(Editor->chkInactive->isChecked());
    EXPECT_TRUE(Editor->edtCode->isEnabled());

    // Qt gives the keyboard focus to widgets of the active window, and the check of the code
    // depends on the edit losing that focus.
    QApplication::setActiveWindow(Editor->window());
    (void)QTest::qWaitForWindowActive(Editor->window());
    // A code already stored, without its point: the balloon's link opens the manager on it.
    Editor->edtCode->setFocus();
    // Typed in lower case, it still has to match the stored I10.
    TypeKeys(Editor->edtCode, QStringLiteral("i10"));
    // Leaving the field starts the check for duplicates; typing alone has not been asked for a
    // balloon here.
    QTest::keyClick(Editor->edtCode, Qt::Key_Tab);
    ASSERT_EQ(Editor->bhmZOLT->Count(), 1);
    TZOLTBalloonHintWindow *Balloon = Editor->bhmZOLT->Balloons(0);
    EXPECT_EQ(Balloon->PrimaryCaption(), QStringLiteral("Duplicate Code"));
    // The click is aimed at the link inside the balloon, whose rectangle is in the balloon's own
    // coordinates.
    QTest::mouseClick(Balloon, Qt::LeftButton, {}, Balloon->LinkRect().center());
    // The manager opens and searches after the click, so the event loop gets time for it.
    QTest::qWait(200);
    auto *Manager = Last<TfrmDiagnosisManager>();
    ASSERT_TRUE(Manager);
    // The code arrives in upper case and the search has already run, so the user sees the stored
    // code at once.
    EXPECT_EQ(Manager->rowCode->Text(), QStringLiteral("I10"));
    EXPECT_EQ(Found(Manager), QStringList{"I10/10"});
    Manager->Close();

    Editor->edtCode->setFocus();
    // Without the selection the new text would be added to the I10 still in the edit.
    Editor->edtCode->selectAll();
    TypeKeys(Editor->edtCode, QStringLiteral("j45.998"));
    // Letters are turned into capitals as they are typed.
    EXPECT_EQ(Editor->edtCode->text(), QStringLiteral("J45.998"));
    // A blank name is refused at its edit.
    EXPECT_FALSE(Editor->Save(false, false, true));
    // Just one balloon: the one about the duplicate is gone, and the one about the blank name has
    // taken its place.
    ASSERT_EQ(Editor->bhmZOLT->Count(), 1);
    EXPECT_EQ(Editor->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("The diagnosis code name cannot be blank.  Please enter a value for "
                             "it."));
    Editor->edtName->setFocus();
    // The umlaut checks that the name reaches the database and comes back unharmed.
    TypeKeys(Editor->edtName, QStringLiteral("Other asthma, Löffler type"));
    Editor->cboCodeType->setFocus();
    // One step down in the box goes from ICD-9 to ICD-10.
    QTest::keyClick(Editor->cboCodeType, Qt::Key_Down);
    EXPECT_EQ(Editor->cboCodeType->currentText(), QStringLiteral("ICD-10"));
    QTest::mouseClick(Editor->chkPrivate, Qt::LeftButton);
    ASSERT_TRUE(Editor->Save(false, false, true));
    // The ID is known only after the save; the queries and the clean-up below go by it.
    const int ID = Editor->PKValue().toInt();
    // Reads the whole row as one string. The end, "10TTF", is the code set 10, private, billable
    // and not inactive.
    EXPECT_EQ(First(QStringLiteral("SELECT DiagnosisCode || '|' || DiagnosisCodeName || '|' || "
                                   "CodeType || DiagnosisCodePrivate || DiagnosisCodeBillable || "
                                   "DiagnosisCodeInactive FROM DiagCode WHERE DiagnosisCodeID = %1")
                        .arg(ID)),
              QStringLiteral("J45.998|Other asthma, Löffler type|10TTF"));
    // The rebuilt index finds it by its words.
    TdatZOLTRubiconSearch Search(nullptr, -1);
    Search.SetTables(QStringLiteral("DiagSrch"), QStringLiteral("DiagCode"),
                     QStringLiteral("DiagnosisCodeID"), {QStringLiteral("DiagnosisCodeName")});
    // The server rebuilds the index as a long process: wait for it.
    for (const char *Words : {"Other asthma", "type"}) {
        // Repeats the search until the new ID turns up, for at most ten seconds for each phrase.
        // The other asthma codes may be found as well, so it looks for the ID instead of comparing
        // the whole result.
        const bool Found = QTest::qWaitFor(
            [&] {
                const std::vector<qint32> Rows = Search.Search(QString::fromUtf8(Words));
                return std::find(Rows.begin(), Rows.end(), ID) != Rows.end();
            },
            10000);
        EXPECT_TRUE(Found) << Words;
    }
    // The first editor has to be gone before the code is opened again, so that the checks below
    // look at the new form.
    Editor->Close();
    FreeReleased();

    // Stored: code, name and code set are no longer typed.
    ASSERT_TRUE(EditDiagnosisMDI(ID, Main));
    Editor = Last<TfrmDiagnosisEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_FALSE(Editor->edtCode->isEnabled());
    EXPECT_FALSE(Editor->edtName->isEnabled());
    EXPECT_FALSE(Editor->cboCodeType->isEnabled());
    EXPECT_EQ(Editor->cboCodeType->currentText(), QStringLiteral("ICD-10"));
    EXPECT_TRUE(Editor->chkPrivate->isChecked());
    Editor->Close();
    // Left in place, this active ICD-10 code would turn up in searches for J45 on the same data.
    Exec(QStringLiteral("DELETE FROM DiagCode WHERE DiagnosisCodeID = %1").arg(ID));

    // An index that cannot be rebuilt leaves the saved code saved.
    Exec(QStringLiteral("ALTER TABLE DiagSrch RENAME TO DiagSrchGone"));
    Editor = TfrmZOLTForm::CreateMDI<TfrmDiagnosisEditor>(&Application());
    ASSERT_TRUE(Editor->Add(Main));
    Editor->edtCode->setFocus();
    TypeKeys(Editor->edtCode, QStringLiteral("R06.2"));
    Editor->edtName->setFocus();
    TypeKeys(Editor->edtName, QStringLiteral("Wheezing"));
    // The result and the ID are kept in variables, so the table gets its name back before anything
    // is checked.
    const bool Saved = Editor->Save(false, false, true);
    const int Other = Editor->PKValue().toInt();
    Exec(QStringLiteral("ALTER TABLE DiagSrchGone RENAME TO DiagSrch"));
    EXPECT_TRUE(Saved);
    // The code must be in its table although the index could not follow.
    EXPECT_EQ(First(QStringLiteral("SELECT DiagnosisCode FROM DiagCode WHERE DiagnosisCodeID = %1")
                        .arg(Other)),
              QStringLiteral("R06.2"));
    Editor->Close();
    Exec(QStringLiteral("DELETE FROM DiagCode WHERE DiagnosisCodeID = %1").arg(Other));
}

TEST_F(DiagnosisWindows, TheMultiSelectListFollowsChangesAndRemovals) {
    // The frame lives inside Main and is deleted by hand at the end of the test, ahead of its
    // parent.
    auto *Frame = TZOLTFrame::Create<TfraDiagnosisMultiSelect>(Main);
    Frame->setParent(Main);
    // isHidden() asks for the label's own state. isVisible() would also be false if one of its
    // parents were not shown.
    EXPECT_FALSE(Frame->lblEmpty->isHidden());
    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    // Four results come in: 46, the unknown 9999, 13, and 46 once more as the last. The unknown
    // one and the repeated one add nothing, which leaves two rows in the order they were chosen.
    for (const auto &[ID, Done] :
         {std::pair{46, false}, std::pair{9999, false}, std::pair{13, false}, std::pair{46, true}})
        Frame->ZOLTSearchSelectResult(nullptr, Variant(ID), Done, Cancel);
    EXPECT_EQ(FieldValues(Frame->memList, QStringLiteral("DiagnosisCode")),
              (QStringList{"250.00", "J45.909"}));
    // The name changes in the database without the frame knowing; the message that follows makes
    // it read the row again.
    Exec(QStringLiteral("UPDATE DiagCode SET DiagnosisCodeName = 'Asthma, plain' WHERE "
                        "DiagnosisCodeID = 13"));
    Frame->HandMessage(nullptr, 5, 13, 0);
    // The stored name is put back before the check. The frame already has its copy, so the list
    // still shows "Asthma, plain".
    Exec(QStringLiteral("UPDATE DiagCode SET DiagnosisCodeName = 'Unspecified asthma, "
                        "uncomplicated' WHERE DiagnosisCodeID = 13"));
    ASSERT_TRUE(Frame->DiagCodeIDInList(13));
    EXPECT_EQ(Frame->memList->FieldByName(QStringLiteral("DiagnosisCodeName"))->AsString(),
              QStringLiteral("Asthma, plain"));
    // Message 51 takes the code out of the list, where message 5 above refreshed it. Code 13
    // remains, so the label for an empty list stays hidden.
    Frame->HandMessage(nullptr, 51, 46, 0);
    EXPECT_FALSE(Frame->DiagCodeIDInList(46));
    EXPECT_TRUE(Frame->lblEmpty->isHidden());
    delete Frame;
}

TEST_F(DiagnosisWindows, ThePopupSearchesAddsAndEditsTheFieldsCode) {
    // One row in memory is enough: the popup is given the dataset and the name of the field that
    // holds the code.
    TMemDataSet Data;
    Data.FieldDefs().Add(QStringLiteral("DiagnosisCodeID"), TFieldType::ftInteger);
    Data.CreateDataSet();
    // A null code leaves nothing to edit, so that item is disabled; searching and adding need no
    // code.
    Data.AppendRecord({Variant(Null)});
    auto Popup = TpopDiagnosis::CreatePopup(Main, &Data, QStringLiteral("DiagnosisCodeID"));
    Popup->UpdateItems();
    EXPECT_EQ(Popup->itmPowerSearch->text(), QStringLiteral("&Search for diagnosis"));
    EXPECT_EQ(Popup->itmAdd->text(), QStringLiteral("&Add a new diagnosis"));
    EXPECT_FALSE(Popup->itmEdit->isEnabled()) << "no code in the field";
    Popup->SetKey(13);
    // The items do not follow the key by themselves in this test: UpdateItems() is called again
    // before the edit item is checked.
    Popup->UpdateItems();
    ASSERT_TRUE(Popup->itmEdit->isEnabled());
    Popup->itmEdit->trigger();
    auto *Editor = Last<TfrmDiagnosisEditor>();
    ASSERT_TRUE(Editor);
    // The key is kept as text, so it is compared with "13" and not with the number.
    EXPECT_EQ(Editor->PKValue(), QStringLiteral("13"));
    Editor->Close();

    // Embedded, the manager fills its control.
    QWidget Host;
    TfrmDiagnosisManager *Embedded = EmbedDiagnosisManager(&Host);
    EXPECT_EQ(Embedded->parentWidget(), &Host);
    EXPECT_EQ(Embedded->FormShowStyle, TZOLTFormShowStyle::fssEmbedded);
}

TEST_F(DiagnosisWindows, TheConversionWindowShowsTheServersRulesInTheirOrder) {
    // From the navigator: the empty code at once, so no map data.
    ZOLTLibPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::MainNavigator),
                                 QStringLiteral("43A2E17FCEC14F31A38DD770F37236C4"), QString());
    auto *Form = Last<TfrmDiagnosisConversionMain>();
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Diagnosis Code Conversion"));
    EXPECT_EQ(Form->edtSourceCode->text(), QString()) << "no longer \"< Select Code >\"";
    EXPECT_EQ(Form->memConvertsTo->toPlainText(),
              QStringLiteral("There is no map data for this code."));
    ZOLTLibPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::QuickNav),
                                 QStringLiteral("8D8EEA78D6AC41D48AA595C8DEA1F171"), QString());
    EXPECT_NE(Last<TfrmDiagnosisConversionMain>(), nullptr);

    // An approximate line stored before an exact one keeps its place.
    Exec(QStringLiteral("INSERT INTO DiagConv (RuleOrder, SourceCode, TargetCode, Flags) VALUES "
                        "(90, '4011', 'I10', '10000'), (91, '4011', 'E119', '00000')"));
    struct TCase {
        const char *Code;
        const char *Text;
    };
    const TCase Cases[] = {
        {"999.99", "There is no map data for this code."},
        {"E849.0", "There is no equivalent code for this source code."},
        {"401.1", "Approximate mapping: I10 Essential (primary) hypertension\n"
                  "Exact mapping: E119 Type 2 diabetes mellitus without complications"},
    };
    for (const TCase &C : Cases) {
        // The same window is opened again for each code, so the text must be replaced and not
        // added to.
        Form->Open(QLatin1String(C.Code), &Receiver, nullptr);
        EXPECT_EQ(Form->edtSourceCode->text(), QLatin1String(C.Code));
        EXPECT_EQ(Form->memConvertsTo->toPlainText(), QString::fromUtf8(C.Text)) << C.Code;
    }
    // The two rules are removed so that they do not show up in later conversions of 401.1.
    Exec(QStringLiteral("DELETE FROM DiagConv WHERE RuleOrder IN (90, 91)"));

    // A click on the code chooses another in the manager.
    QTest::mouseClick(Form->edtSourceCode, Qt::LeftButton);
    auto *Manager = Last<TfrmDiagnosisManager>();
    ASSERT_TRUE(Manager);
    // The manager is opened for choosing, which is what lets itmSelect hand the current row back
    // to the conversion window.
    EXPECT_EQ(Manager->ManageMode, TZOLTSearchManageMode::mmSelect);
    Manager->rowCode->SetText(QStringLiteral("250.00"));
    Manager->itmSearch->trigger();
    Manager->itmSelect->trigger();
    // The choice sets the source code and fetches its rules at once, without another call to
    // Open().
    EXPECT_EQ(Form->SourceCode(), QStringLiteral("250.00"));
    EXPECT_EQ(Form->memConvertsTo->toPlainText(),
              QStringLiteral("Exact mapping: E119 Type 2 diabetes mellitus without complications"));

    // OK hands the code back with the ICD-10 code set and no targets.
    Form->bbnOk->click();
    // The window was opened three times with this receiver, yet there is one entry: the result is
    // sent on OK, not on opening. The exact target E119 is on the screen, but the list handed over
    // is empty.
    EXPECT_EQ(Receiver.Received, QStringList{"250.00|10|0"});
}

// Needs no server and no login: the date, the switch date and both customers are passed in, so the
// rule is tested apart from today's date.
TEST(DiagnosisCodeSet, TheICD10SwitchIsOnFromItsDateExceptForTheExemptCustomer) {
    const TDateTime Switch = EncodeDate(2015, 10, 1);
    struct TCase {
        TDateTime Today;
        const char *Customer;
        const char *Exempt;
        bool On;
    };
    // The day before is off and the switch day itself is on. Adding 0.75 of a day gives 18:00 on
    // the switch day, so the time does not matter, and C1 is not the exempt C2. In the last case
    // C1 is exempt and stays off, even years later.
    const TCase Cases[] = {
        {EncodeDate(2015, 9, 30), "", "", false},
        {Switch, "", "", true},
        {TDateTime(Switch.Value() + 0.75), "C1", "C2", true},
        {EncodeDate(2026, 1, 1), "C1", "C1", false},
    };
    for (const TCase &C : Cases)
        EXPECT_EQ(TKelvaAppGlobals::ICD10On(C.Today, Switch, QLatin1String(C.Customer),
                                            QLatin1String(C.Exempt)),
                  C.On)
            << C.Today.Value() << C.Customer << C.Exempt;
}

} // namespace
