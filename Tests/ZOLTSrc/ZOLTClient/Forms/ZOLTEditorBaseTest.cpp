/*
 * Drives an editor window over one in-memory table through adding, editing, saving, cancelling,
 * refused permissions, modal use and the registry. The fixture makes the table with two rows and
 * publishes it through Table(), because an editor is created with nothing but its owner; editors
 * can therefore be made only after SetUp. TfrmTestEditor fills in the hooks of the base editor and
 * counts some of the calls, which tells a test how far a save has come. Message boxes are answered
 * from a prepared list, and permissions come from values put into the login. A closed editor is
 * freed only later, so tests call FreeReleased and then look at a QPointer.
 */
#include "ZOLTEditorTestSupport.h"

#include "uZOLTBalloonHint.h"
#include "uZOLTEditorBase.h"
#include "uZOLTEditorBaseOptions.h"

#include "KelButton.h"

#include "UI/DBCtrls.h"

#include "DB/MemDataSet.h"
#include "RTL/SysUtils.h"

#include "UiTestSupport.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The editor hands this key out in FormNeedString and the fixture stores the permission under it
// in the login; both must use the same text, or the check ends in an exception for an unknown key.
const QString PermissionKey = QStringLiteral("Test Records");

// The records the editors work on; the fixture makes it.
TMemDataSet *&Table() {
    // Returned by reference, so the fixture can set and clear the pointer itself. It is null
    // outside a running test.
    static TMemDataSet *Value = nullptr;
    return Value;
}

// An editor of one row of the table: a new row for Add, the row of the key for
// EditByPrimaryKey. A record without a name is refused at the name's edit.
class TfrmTestEditor : public TfrmZOLTEditorBase {
public:
    explicit TfrmTestEditor(TComponent *AOwner)
        : TfrmZOLTEditorBase(AOwner) {
        dsrMain = new TDataSource(this);
        dsrMain->SetDataSet(Table());
        // Only a notification that names a field marks the editor as modified; one without a field
        // is ignored.
        dsrMain->OnDataChange = [this](TObject *, TField *Field) {
            if (Field)
                SetModified(true);
        };
        edtName = new TDBEdit(this);
        edtName->SetParent(this);
        edtName->SetBounds(10, 10, 200, 21);
        edtName->SetDataSource(dsrMain);
        edtName->SetDataField(QStringLiteral("Name"));
        // These are the buttons the editor may show. Which of them are visible depends on the
        // modified flag, on read-only use and on help being available.
        SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebCancel,
                                  TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    }

    // The key is the row count plus 100, which keeps it clear of the fixture's keys 1 and 2.
    void NewRecord() override {
        Table()->Append();
        Key = QString::number(Table()->RecordCount() + 100);
        Table()->FieldByName(QStringLiteral("ID"))->SetAsString(Key);
    }
    QString PKValue() override { return Key; }
    // The table is moved to the row before Edit opens the window, because the name's edit shows
    // the current row. The key has to be that of an existing row.
    bool EditByPrimaryKey(const QString &aPKValue, QWidget *aParentForm) override {
        Key = aPKValue;
        Table()->Locate(QStringLiteral("ID"), Variant(aPKValue.toInt()));
        return Edit(aParentForm);
    }
    // The count goes up before anything is tested, so a save that never got as far as the check
    // can be told from one that failed it. A refusal by the base ends the check; otherwise an
    // empty name puts an error balloon at its edit.
    bool CheckValidity() override {
        ++ValidityChecks;
        if (!TfrmZOLTEditorBase::CheckValidity())
            return false;
        if (!Table()->FieldByName(QStringLiteral("Name"))->AsString().isEmpty())
            return true;
        IssueAtControl(edtName, QStringLiteral("Problem"), QStringLiteral("A name is required."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // With FailSave set, SaveFailed takes the place of Post: the row stays in insert state, the
    // changes stay marked and Save answers false.
    void SaveChanges() override {
        TfrmZOLTEditorBase::SaveChanges();
        if (FailSave)
            SaveFailed();
        else
            Table()->Post();
    }
    void AfterSave() override { ++AfterSaves; }
    // The base answers first and this overrides two kinds: 2 is the permission key, 3 is the
    // record's name as it appears in captions such as "Add New Test Record". For other kinds the
    // base's text stands.
    void FormNeedString(int Kind, QString &Text) override {
        TfrmZOLTEditorBase::FormNeedString(Kind, Text);
        if (Kind == 2)
            Text = PermissionKey;
        else if (Kind == 3)
            Text = QStringLiteral("Test Record");
    }
    // The table outlives the editor, so a row left in insert or edit state would still be pending
    // for the next one. After a successful save the row is already posted and Cancel has nothing
    // to drop.
    void FormClose(TObject *Sender, TCloseAction &Action) override {
        TfrmZOLTEditorBase::FormClose(Sender, Action);
        // Changes not saved are the editor's to drop.
        Table()->Cancel();
    }

    // Replaces an inherited setter: on this class SetName writes the record's name, not the
    // component's. The value goes through the data set, so OnDataChange fires and sets the
    // modified flag. A row being inserted stays in insert state.
    void SetName(const QString &Value) override {
        Table()->Edit();
        Table()->FieldByName(QStringLiteral("Name"))->SetAsString(Value);
    }

    TDataSource *dsrMain;
    TDBEdit *edtName;
    QString Key;
    int ValidityChecks = 0;
    int AfterSaves = 0;
    bool FailSave = false;
};

class ZOLTEditorBaseTest : public ZOLTEditorTest {
protected:
    void SetUp() override {
        ZOLTEditorTest::SetUp();
        FTable = std::make_unique<TMemDataSet>();
        FTable->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        FTable->AddField(QStringLiteral("Name"), TFieldType::ftString, 30);
        FTable->CreateDataSet();
        FTable->AppendRecord({Variant(1), Variant(QStringLiteral("Jones"))});
        FTable->AppendRecord({Variant(2), Variant(QStringLiteral("Brown"))});
        Table() = FTable.get();
        // This value grants both adding and editing. Tests that need a refusal overwrite it before
        // they open the editor.
        Login().Values[PermissionKey] = 15;
    }
    void TearDown() override {
        // The base goes first, so that a window closed there still finds the table its FormClose
        // uses. The pointer is cleared before the table is freed, so Table() never points at a
        // dead one.
        ZOLTEditorTest::TearDown();
        Table() = nullptr;
        FTable.reset();
    }

    // The application owns the editors and they free themselves on closing, so tests do not delete
    // what they get from here.
    TfrmTestEditor *NewEditor() { return TfrmZOLTForm::CreateMDI<TfrmTestEditor>(&Application()); }
    // An editor opened for adding, shown and active.
    TfrmTestEditor *AddEditor() {
        TfrmTestEditor *Editor = NewEditor();
        EXPECT_TRUE(Editor->Add(nullptr));
        // A control can hold the focus only in an active window, and the first test waits for the
        // name's edit to get it.
        QApplication::setActiveWindow(Main);
        Editor->BringToFront();
        return Editor;
    }

    std::unique_ptr<TMemDataSet> FTable;
};

TEST_F(ZOLTEditorBaseTest, RefusesAnInvalidRecordAtTheOffendingControlAndSavesAValidOne) {
    TfrmTestEditor *Editor = AddEditor();
    EXPECT_EQ(Editor->Caption(), QStringLiteral("Add New Test Record"));
    EXPECT_EQ(Table()->State(), TDataSetState::dsInsert);

    // The first argument asks for the window to close after the save, the second for a question
    // before it. An invalid record overrides the first: the editor stays open.
    EXPECT_FALSE(Editor->Save(true, false, true));
    ASSERT_EQ(Editor->bhmZOLT->Count(), 1);
    TZOLTBalloonHintWindow *Balloon = Editor->bhmZOLT->Balloons(0);
    EXPECT_EQ(Balloon->PrimaryMessage(), QStringLiteral("A name is required."));
    EXPECT_EQ(Balloon->BalloonType(), TZOLTBalloonHintType::bhtError);
    // The arrow touches the edit that holds the problem.
    const QRect Control(Editor->edtName->mapToGlobal(QPoint(0, 0)), Editor->edtName->size());
    // The balloon's rectangle is grown by 2 pixels on each side, so that standing right next to
    // the edit counts as touching it.
    EXPECT_TRUE(Balloon->geometry().adjusted(-2, -2, 2, 2).intersects(Control))
        << "balloon at " << Balloon->geometry().x() << "," << Balloon->geometry().y();
    // The focus may arrive through the event loop, so the test waits for it, for up to 1000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Editor->edtName->hasFocus(); }, 1000));
    EXPECT_EQ(Sounds, QStringList{QStringLiteral("Exclamation")});
    EXPECT_EQ(Table()->State(), TDataSetState::dsInsert) << "nothing was posted";
    EXPECT_EQ(Editor->AfterSaves, 1) << "an invalid record still ends with AfterSave";

    // Taken before the save that closes the window. Editor itself can still be read right after
    // Save, because freeing waits for FreeReleased; from then on only Open may be looked at.
    QPointer<TfrmTestEditor> Open = Editor;
    Editor->SetName(QStringLiteral("Smith"));
    EXPECT_TRUE(Editor->Modified());
    EXPECT_TRUE(Editor->Save(true, false, true));
    EXPECT_EQ(Editor->bhmZOLT->Count(), 0) << "a save starts without the old balloons";
    EXPECT_FALSE(Editor->Modified());
    FreeReleased();
    EXPECT_TRUE(Open.isNull()) << "Save/Close closes and frees the editor";
    EXPECT_EQ(Table()->State(), TDataSetState::dsBrowse);
    ASSERT_EQ(Table()->RecordCount(), 3);
    EXPECT_TRUE(Table()->Locate(QStringLiteral("Name"), Variant(QStringLiteral("Smith"))));
}

TEST_F(ZOLTEditorBaseTest, AsksBeforeDiscardingChangesAndKeepsTheEditorOpenOnNo) {
    TfrmTestEditor *Editor = AddEditor();
    Editor->SetName(QStringLiteral("Smith"));
    QPointer<TfrmTestEditor> Open = Editor;
    {
        // The answers are used in this order: the Cancel button's question gets No, the question
        // on Close gets Yes. Shown collects the text of the boxes, so its size tells how often the
        // editor asked.
        TMessageBoxAnswerer Answers({mrNo, mrYes});
        Editor->bbnCancel->Click();
        FreeReleased();
        ASSERT_FALSE(Open.isNull()) << "No keeps the editor";
        EXPECT_TRUE(Editor->Modified());
        EXPECT_EQ(Table()->State(), TDataSetState::dsInsert);

        Editor->Close();
        FreeReleased();
        EXPECT_TRUE(Open.isNull()) << "Yes lets it close";
        const QString Asked =
            QStringLiteral("Confirm Cancel of Changes|Are you sure that you want to cancel the "
                           "changes you just made?");
        ASSERT_EQ(Answers.Shown.size(), 2);
        EXPECT_TRUE(Answers.Shown.at(0).startsWith(QStringLiteral("Confirm Cancel of Changes")));
        EXPECT_TRUE(Answers.Shown.at(0).contains(
            QStringLiteral("Are you sure that you want to cancel the changes you just made?")))
            << qPrintable(Answers.Shown.at(0)) << qPrintable(Asked);
    }
    EXPECT_EQ(Table()->RecordCount(), 2) << "the new row was dropped";

    // Nothing to ask: VerifyCancel off, or the changes abandoned on purpose.
    for (const bool Force : {false, true}) {
        // The first pass turns VerifyCancel off and does not force, the second turns it on and
        // forces, so each pass has exactly one reason not to ask.
        Preferences().SetVerifyCancel(Force);
        TfrmTestEditor *Next = AddEditor();
        Next->SetName(QStringLiteral("Smith"));
        QPointer<TfrmTestEditor> NextOpen = Next;
        // A No stands ready on purpose: if a question did come up, it would keep the editor open
        // and leave an entry in Shown.
        TMessageBoxAnswerer Answers({mrNo});
        EXPECT_TRUE(Next->Cancel(Force));
        FreeReleased();
        EXPECT_TRUE(NextOpen.isNull());
        EXPECT_TRUE(Answers.Shown.isEmpty());
    }
}

TEST_F(ZOLTEditorBaseTest, AReadOnlyEditorShowsOnlyCloseAndNeverSaves) {
    Login().Values[PermissionKey] = 1; // view only
    TfrmTestEditor *Editor = NewEditor();
    EXPECT_TRUE(Editor->EditByPrimaryKey(QStringLiteral("2"), nullptr));
    // An entry is the key, a colon and the permission asked for, with an exclamation mark where a
    // refusal is shown to the user. 2 stands for editing and 0 for viewing; 1, in the cases
    // further down, for adding.
    EXPECT_EQ(Login().Asked, (QStringList{PermissionKey + QStringLiteral(":2"),
                                          PermissionKey + QStringLiteral(":0!")}))
        << "edit asked silently, then view with the refusal shown";
    EXPECT_TRUE(Editor->ReadOnly());
    EXPECT_EQ(Editor->Caption(), QStringLiteral("Edit Test Record - READ ONLY"));

    // This writes straight to the table, past the read-only window. It shows that the modified
    // flag alone brings back neither the save button nor the question on closing.
    Editor->SetName(QStringLiteral("Changed"));
    EXPECT_TRUE(Editor->Modified());
    EXPECT_TRUE(Editor->bbnClose->Visible());
    EXPECT_FALSE(Editor->bbnSaveAndClose->Visible());
    EXPECT_FALSE(Editor->bbnCancel->Visible());
    // Save gives up before it comes to the validity check, which is why the count stays at 0.
    EXPECT_FALSE(Editor->Save(false, false, true));
    EXPECT_EQ(Editor->ValidityChecks, 0);

    QPointer<TfrmTestEditor> Open = Editor;
    TMessageBoxAnswerer Answers({mrNo});
    Editor->Close();
    FreeReleased();
    EXPECT_TRUE(Open.isNull());
    EXPECT_TRUE(Answers.Shown.isEmpty()) << "a read-only editor never asks";
    // The name was changed in the table, but FormClose cancelled the change, so row 2 holds its
    // old name again.
    ASSERT_TRUE(Table()->Locate(QStringLiteral("ID"), Variant(2)));
    EXPECT_EQ(Table()->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Brown"));
}

// A refused or failed permission check closes the editor and the caller sees the exception.
struct TRefusalCase {
    const char *Name;
    bool Adding;
    int Value; // -1: the key is not in the list
    // The permission requests in the order they are made, joined by commas.
    const char *Asked;
    // The class name and the message of the exception, joined by a colon and a space.
    const char *Raised;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TRefusalCase &Case, std::ostream *Out) {
    *Out << Case.Name;
}

class ZOLTEditorRefusalTest : public ZOLTEditorBaseTest,
                              public ::testing::WithParamInterface<TRefusalCase> {};

TEST_P(ZOLTEditorRefusalTest, ClosesTheEditorAndRaisesAgain) {
    const TRefusalCase &Case = GetParam();
    // SetUp has stored a value under the key, so the case of an unknown key has to remove it.
    if (Case.Value < 0)
        Login().Values.remove(PermissionKey);
    else
        Login().Values[PermissionKey] = Case.Value;
    QPointer<TfrmTestEditor> Editor = NewEditor();
    QString Raised;
    // The exception is turned into text so that class and message are compared together. If
    // nothing is raised, the text stays empty and the comparison fails.
    try {
        if (Case.Adding)
            Editor->Add(nullptr);
        else
            Editor->Edit(nullptr);
    } catch (const Exception &E) {
        Raised = E.ClassName() + QStringLiteral(": ") + E.Message();
    }
    EXPECT_EQ(Raised, QString::fromUtf8(Case.Raised));
    EXPECT_EQ(Login().Asked.join(QLatin1Char(',')), QString::fromUtf8(Case.Asked));
    FreeReleased();
    EXPECT_TRUE(Editor.isNull());
}

// Adding asks once and shows the refusal. Editing first asks silently, then falls back to viewing,
// and only that second refusal is shown. An unknown key raises a plain Exception in place of the
// EAbort of a refusal. The function at the end names the cases, and googletest needs those names
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ZOLTEditorRefusalTest,
    ::testing::Values(TRefusalCase{"AddRefused", true, 13, "Test Records:1!",
                                   "EAbort: Operation aborted"},
                      TRefusalCase{"EditAndViewRefused", false, 8, "Test Records:2,Test Records:0!",
                                   "EAbort: Operation aborted"},
                      TRefusalCase{"UnknownKey", true, -1, "Test Records:1!",
                                   "Exception: Permission not found: Test Records"}),
    [](const ::testing::TestParamInfo<TRefusalCase> &Info) { return Info.param.Name; });

TEST_F(ZOLTEditorBaseTest, ButtonsFollowTheModifiedFlagAndStackFromTheTop) {
    TfrmTestEditor *Editor = NewEditor();
    ASSERT_TRUE(Editor->EditByPrimaryKey(QStringLiteral("1"), nullptr));
    const auto Shown = [Editor] {
        QStringList Result;
        // The list includes bbnSaveAndAdd, bbnSave and bbnOk, which this editor does not ask for,
        // so one of them turning up would change the string.
        for (TKelButton *B : {Editor->bbnSaveAndClose, Editor->bbnSaveAndAdd, Editor->bbnSave,
                              Editor->bbnOk, Editor->bbnCancel, Editor->bbnClose, Editor->bbnHelp})
            if (B->Visible())
                Result << QStringLiteral("%1@%2").arg(B->Name()).arg(B->Top());
        return Result.join(QLatin1Char(' '));
    };
    EXPECT_EQ(Shown(), QStringLiteral("bbnClose@4")) << "Help needs a help file and a handler";

    Application().SetHelpFile(QStringLiteral("kelva.help"));
    Editor->bbnHelp->OnClick = [](TObject *) {};
    Editor->UpdateButtons();
    EXPECT_EQ(Shown(), QStringLiteral("bbnClose@4 bbnHelp@32"));

    // UpdateButtons is not called here: the changed field sets the modified flag and the buttons
    // follow from it. Close gives way to Save/Close and Cancel, and Help moves down from 32 to 66.
    Editor->SetName(QStringLiteral("Smith"));
    EXPECT_EQ(Shown(), QStringLiteral("bbnSaveAndClose@4 bbnCancel@38 bbnHelp@66"));
    Application().SetHelpFile(QString());
}

TEST_F(ZOLTEditorBaseTest, NoToTheSavePromptOrAFailedSaveKeepsTheChanges) {
    TfrmTestEditor *Editor = AddEditor();
    Editor->SetName(QStringLiteral("Smith"));
    {
        TMessageBoxAnswerer Answers({mrNo});
        // No to the question ends the save before the validity check, so neither counter moves.
        EXPECT_FALSE(Editor->Save(false, true, true));
        ASSERT_EQ(Answers.Shown.size(), 1);
        EXPECT_TRUE(Answers.Shown.at(0).contains(QStringLiteral("Save record now?")));
    }
    EXPECT_EQ(Editor->ValidityChecks, 0);
    EXPECT_EQ(Editor->AfterSaves, 0);

    // A failed save is not treated like an invalid record: AfterSave does not run, whereas after a
    // refused record it does.
    Editor->FailSave = true;
    EXPECT_FALSE(Editor->Save(false, false, true));
    EXPECT_TRUE(Editor->Modified());
    EXPECT_EQ(Editor->AfterSaves, 0);
    EXPECT_EQ(Table()->State(), TDataSetState::dsInsert);

    Editor->FailSave = false;
    TMessageBoxAnswerer Answers({mrYes});
    EXPECT_TRUE(Editor->Save(false, true, true)) << "saved, and the window stays open";
    EXPECT_FALSE(Editor->Modified());
    EXPECT_EQ(Editor->AfterSaves, 1);
    EXPECT_EQ(Table()->RecordCount(), 3);
}

TEST_F(ZOLTEditorBaseTest, AModalEditorStaysOpenWhileTheRecordIsInvalid) {
    TfrmTestEditor *Editor = TfrmZOLTForm::CreateAppModal<TfrmTestEditor>(&Application());
    Editor->SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose}));
    int Clicks = 0;
    QTimer Clicker;
    QPointer<TfrmTestEditor> Open = Editor;
    // Add does not return while the modal window is open, so the clicks come from this timer. The
    // first click finds no name and is refused; the second tick sets a name and its click saves
    // and closes. A window still open after that would push Clicks past 2.
    QObject::connect(&Clicker, &QTimer::timeout, [&] {
        if (!Open || !Open->Modal())
            return;
        if (++Clicks == 2)
            Editor->SetName(QStringLiteral("Smith"));
        if (Clicks <= 2)
            Editor->bbnSaveAndClose->Click();
    });
    Clicker.start(20);
    EXPECT_TRUE(Editor->Add(nullptr));
    EXPECT_EQ(Clicks, 2) << "the first, invalid click did not end the modal loop";
    EXPECT_EQ(Table()->RecordCount(), 3);
}

// The registry opens the editor of a data ID without knowing its class.
TEST_F(ZOLTEditorBaseTest, TheRegistryOpensOneEditorPerRecordByDataID) {
    const TfrmZOLTEditorBaseClass &Class = EditorClassOf<TfrmTestEditor>();
    {
        // The registration lasts as long as this object, which is why it has a block of its own.
        // Data IDs are matched without regard to case, so TESTRECORDS finds TestRecords, and the
        // very same class object comes back.
        TZOLTEditorRegistrar Registered(QStringLiteral("TestRecords"), Class);
        EXPECT_EQ(ZOLTEditors()->FindEditorClass(QStringLiteral("TESTRECORDS")), &Class);
        EXPECT_EQ(ZOLTEditors()->FindEditorClass(QStringLiteral("Other")), nullptr);
        // An ID that nobody registered opens no window and raises nothing.
        ZOLTEditors()->EditorAdd(QStringLiteral("Other"), nullptr);
        EXPECT_EQ(Main->MDIChildCount(), 0);

        ZOLTEditors()->EditorAdd(QStringLiteral("testrecords"), nullptr);
        ASSERT_EQ(Main->MDIChildCount(), 1);
        EXPECT_EQ(Main->MDIChildren(0)->Caption(), QStringLiteral("Add New Test Record"));
        // Deleting the window does not go through FormClose, so the row it had appended is
        // cancelled by hand on the next line.
        delete Main->MDIChildren(0);
        Table()->Cancel();

        TfrmZOLTEditorBase *First = Class.NewOrShowExisting(QStringLiteral("1"), nullptr);
        TfrmZOLTEditorBase *Second = Class.NewOrShowExisting(QStringLiteral("2"), nullptr);
        EXPECT_NE(First, Second);
        EXPECT_EQ(First->Caption(), QStringLiteral("Edit Test Record"));
        EXPECT_EQ(Main->MDIChildCount(), 2);
        // Second was opened last, so First being the active child afterwards shows that the window
        // of key 1 was found and raised, not opened again.
        ZOLTEditors()->EditorEdit(QStringLiteral("TestRecords"), QStringLiteral("1"), nullptr);
        EXPECT_EQ(Main->MDIChildCount(), 2) << "the open editor of the key came to front";
        EXPECT_EQ(Main->ActiveMDIChild(), First);
    }
    EXPECT_EQ(ZOLTEditors()->FindEditorClass(QStringLiteral("TestRecords")), nullptr)
        << "unregistered with its library";
}

} // namespace
