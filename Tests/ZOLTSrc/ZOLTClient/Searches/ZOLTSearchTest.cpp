// The search form base through standalone managers over memory rows: the registry, the gate,
// the search cycle, the hand-over in select mode, finishing by show style and the layout kept
// per user; the where-expression list of the Data Abstract search.

#include "ZOLTSearchTestSupport.h"

#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTSearchExBaseDA.h"
#include "uZOLTSearchExGridDA.h"
#include "uZOLTSearchExGridSA.h"
#include "uZOLTSearchExTreeListSA.h"

#include "uZOLTMessageInclude.h"

#include "qnScreenKeys.h"

#include "UI/DBGrid.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DBClient.h"

#include "ExceptionText.h"

#include <QAction>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One row of the in-memory table that stands behind both managers. SetUp numbers the rows 1 to 4
// in list order, and the multi-select test relies on that when it turns an ID into a grid row by
// subtracting one.
struct TFruit {
    int ID;
    QString Name;
};

// A function-local static handed out by reference: the fixture fills it, the managers read it on
// each search. It outlives a single test, so its content is whatever was assigned last.
QList<TFruit> &Fruits() {
    static QList<TFruit> List;
    return List;
}

// What the managers were asked to do, as "Add", "Edit 3", "Delete 3", "Results all".
QStringList &Calls() {
    // Entries stay in call order and add up over all the managers a test opens. A test that cares
    // only about later calls has to clear the list at that point.
    static QStringList List;
    return List;
}

// A standalone manager over Fruits(): the name criterion is a contains-match.
class TfrmFruitManager : public TfrmZOLTSearchExGridSA {
public:
    // The order matters: the field definitions must be there before CreateDataSet builds the
    // dataset from them, and the columns before it opens. KeyField is set here because managing is
    // refused without one, as the gate test shows by clearing it.
    explicit TfrmFruitManager(TComponent *AOwner)
        : TfrmZOLTSearchExGridSA(AOwner) {
        cdsSearch->FieldDefs().Add(QStringLiteral("FRUITID"), TFieldType::ftInteger);
        cdsSearch->FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
        // Columns of its own first: a grid without them makes one per field as it opens.
        grdSearch->CreateColumn(QStringLiteral("FRUITID"));
        grdSearch->CreateColumn(QStringLiteral("NAME"));
        cdsSearch->CreateDataSet();
        KeyField = QStringLiteral("FRUITID");
        rowName = insSearch->AddRow<TInspectorTextRow>();
        rowName->SetCaption(QStringLiteral("Name"));
    }

    // Static, so a test can set it before a manager exists; the registry creates the form and
    // checks the right in one go. It is shared by all instances, hence the reset in SetUp.
    static inline QString PermissionKey;
    TInspectorTextRow *rowName = nullptr;

protected:
    // The inherited part runs first, then the call is logged, then the matching rows are appended
    // one by one. Nothing is removed here, so emptying the previous result is not this override's
    // work.
    void GetResults(bool ShowAll) override {
        TfrmZOLTSearchExGridSA::GetResults(ShowAll);
        Calls() << (ShowAll ? QStringLiteral("Results all") : QStringLiteral("Results"));
        for (const TFruit &Fruit : Fruits()) {
            // With ShowAll the criterion is ignored. Otherwise letter case does not count: "apple"
            // lets Apple and Pineapple through, "an" only Banana. An empty text is contained in
            // every name, so a search without a criterion also lists all four.
            if (!ShowAll && !Fruit.Name.contains(rowName->Text(), Qt::CaseInsensitive))
                continue;
            cdsSearch->Append();
            cdsSearch->FieldByName(QStringLiteral("FRUITID"))->SetValue(Fruit.ID);
            cdsSearch->FieldByName(QStringLiteral("NAME"))->SetValue(Fruit.Name);
            cdsSearch->Post();
        }
        // After the last Post the cursor stands on the row appended last. Going back to the first
        // gives a defined current row when the previously focused record is not in the new result.
        cdsSearch->First();
    }
    // Must empty every criterion the constructor adds; a row left out here would keep filtering
    // after a clear.
    void ClearParams() override { rowName->SetText(QString()); }
    void Add() override { Calls() << QStringLiteral("Add"); }
    // PKValue() makes the entry depend on the current row, so "Edit 2" proves both that the call
    // came and that it came for fruit 2.
    void Edit() override { Calls() << QStringLiteral("Edit ") + PKValue(); }
    void Delete() override { Calls() << QStringLiteral("Delete ") + PKValue(); }
    // The inherited answer comes first and is then replaced for two kinds. Kind 2 becomes the
    // permission key, even when that is empty; kind 4 becomes the noun that ends up in the hint
    // "Add a new fruit".
    void FormNeedString(int Kind, QString &Text) override {
        TfrmZOLTSearchExGridSA::FormNeedString(Kind, Text);
        if (Kind == 2)
            Text = PermissionKey;
        if (Kind == 4)
            Text = QStringLiteral("fruit");
    }
};

// The same rows in a tree list (flat: no parent field values).
class TfrmFruitTreeManager : public TfrmZOLTSearchExTreeListSA {
public:
    // PARENTID is defined because the tree is told to read its parent from it, but GetResults
    // never gives it a value, so each fruit becomes a top-level node and node index 0 is fruit 1.
    explicit TfrmFruitTreeManager(TComponent *AOwner)
        : TfrmZOLTSearchExTreeListSA(AOwner) {
        cdsSearch->FieldDefs().Add(QStringLiteral("FRUITID"), TFieldType::ftInteger);
        cdsSearch->FieldDefs().Add(QStringLiteral("PARENTID"), TFieldType::ftInteger);
        cdsSearch->FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
        cdsSearch->CreateDataSet();
        KeyField = QStringLiteral("FRUITID");
        tlsSearch->SetKeyField(QStringLiteral("FRUITID"));
        tlsSearch->SetParentField(QStringLiteral("PARENTID"));
        tlsSearch->CreateColumn()->SetFieldName(QStringLiteral("NAME"));
    }

protected:
    // Lists every fruit whatever ShowAll says, as there is no criterion to filter by. Unlike the
    // grid manager it logs no "Results" entry, which is why the tree test can expect "Edit 3" as
    // the only call.
    void GetResults(bool ShowAll) override {
        TfrmZOLTSearchExTreeListSA::GetResults(ShowAll);
        for (const TFruit &Fruit : Fruits()) {
            cdsSearch->Append();
            cdsSearch->FieldByName(QStringLiteral("FRUITID"))->SetValue(Fruit.ID);
            cdsSearch->FieldByName(QStringLiteral("NAME"))->SetValue(Fruit.Name);
            cdsSearch->Post();
        }
        cdsSearch->First();
    }
    void ClearParams() override {}
    void Add() override {}
    // The one action of this manager that leaves a trace; the tree test uses it to see which node
    // Enter worked on.
    void Edit() override { Calls() << QStringLiteral("Edit ") + PKValue(); }
    void Delete() override {}
};

// Has to stay above the registrar: objects at namespace scope in one source file are built in the
// order they are written, so the string is ready when the registrar takes it.
const QString FruitDataID = QStringLiteral("8A0F3B7E2C1D4E5F9A6B7C8D9E0F1A2B");
// Being a namespace-scope object, it registers the manager without any call from a test. From then
// on Manage and Select of the process registry find the class by this ID.
TZOLTManagerRegistrar FruitManagerRegistrar(FruitDataID, SearchExClassOf<TfrmFruitManager>());

// Opens managers the way the program does, through the registry, and then finds the created form
// again in the screen's form list, since the registry calls do not hand it back here.
class ZOLTSearchForm : public ZOLTSearchTest {
protected:
    // The rows, the call log and the permission key are statics that survive a test, so each is
    // reset here; otherwise a test's outcome would depend on which ones ran before it.
    void SetUp() override {
        ZOLTSearchTest::SetUp();
        // The names are picked for the searches: "apple" matches 1 and 4, "an" only 2, "cherry"
        // only 3 and "kiwi" none. Changing or reordering them changes the expected counts and rows
        // throughout.
        Fruits() = {{1, QStringLiteral("Apple")},
                    {2, QStringLiteral("Banana")},
                    {3, QStringLiteral("Cherry")},
                    {4, QStringLiteral("Pineapple")}};
        Calls().clear();
        TfrmFruitManager::PermissionKey.clear();
    }

    // An MDI manager opened through the registry, as a navigator item would.
    TfrmFruitManager *OpenManager() {
        // Manage may throw, for instance when the view right is refused; then no form is looked up
        // and the exception reaches the test.
        ZOLTManagers()->Manage(FruitDataID, Main);
        return LastFruitManager();
    }
    // Returns the first match, so a test that opens a second manager has to get rid of the earlier
    // one first. A form that is closed but not yet destroyed still stands in the list and is
    // skipped. Null when no manager is open.
    static TfrmFruitManager *LastFruitManager() {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Manager = dynamic_cast<TfrmFruitManager *>(Form.data());
                Manager && !Manager->Releasing())
                return Manager;
        return nullptr;
    }
    // A simulated-modal select search through the registry.
    TfrmFruitManager *OpenSelect(TSelectReceiver &Receiver, bool MultiSelect,
                                 bool AutoShowResults = false) {
        // Mind the order of the two flags: the registry takes AutoShowResults before MultiSelect,
        // this helper the other way round. Both are bool, so swapping them would compile without a
        // word.
        ZOLTManagers()->Select(FruitDataID, Main, AutoShowResults, MultiSelect, &Receiver,
                               &Receiver, nullptr);
        return LastFruitManager();
    }
    static QString FocusedName(TfrmFruitManager *Form) {
        return Form->cdsSearch->FieldByName(QStringLiteral("NAME"))->AsString();
    }
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // old current row. The fruit must be in the present result, so a search has to come first.
    static void FocusFruit(TfrmFruitManager *Form, int ID) {
        ASSERT_TRUE(Form->cdsSearch->Locate(QStringLiteral("FRUITID"), Variant(ID)));
    }
    // A closed form is only marked for release; the pending ones are destroyed here, and the
    // QPointer turns null if its form was among them. As this is more than a query, anything still
    // to be read from the form has to be read before the call.
    static bool Gone(const QPointer<TfrmFruitManager> &Form) {
        FreeReleased();
        return !Form;
    }
};

// Works on a registry of its own, so the two extra registrations do not reach the process-wide one
// that the other tests open their managers from.
TEST(ZOLTManagers, FindsTheFirstRegistrationOfADataIDWhateverItsLetterCase) {
    TZOLTManagers Managers;
    Managers.Add(QStringLiteral("AB12"), SearchExClassOf<TfrmFruitManager>());
    Managers.Add(QStringLiteral("ab12"), SearchExClassOf<TfrmFruitTreeManager>());
    // The comparison is by address, so it holds only because SearchExClassOf yields the same
    // object each time for the same class.
    EXPECT_EQ(Managers.FindManagerClass(QStringLiteral("aB12")),
              &SearchExClassOf<TfrmFruitManager>());
    EXPECT_EQ(Managers.FindManagerClass(QStringLiteral("CD34")), nullptr);
    // ID and class together name the entry to remove. The tree manager's entry, which differs from
    // it only by class and letter case, stays and now becomes the first match.
    Managers.Remove(QStringLiteral("AB12"), SearchExClassOf<TfrmFruitManager>());
    EXPECT_EQ(Managers.FindManagerClass(QStringLiteral("AB12")),
              &SearchExClassOf<TfrmFruitTreeManager>());
    // The process registry holds what the registrars of the loaded units registered.
    EXPECT_EQ(ZOLTManagers()->FindManagerClass(FruitDataID.toLower()),
              &SearchExClassOf<TfrmFruitManager>());
}

TEST_F(ZOLTSearchForm, AnUnknownDataIDOpensNothing) {
    // Compared with the count afterwards instead of with zero, because other forms may already be
    // open when the test starts.
    const int Before = Screen().FormCount();
    ZOLTManagers()->Manage(QStringLiteral("00000000000000000000000000000000"), Main);
    TSelectReceiver &Receiver = NewReceiver();
    ZOLTManagers()->Select(QStringLiteral("00000000000000000000000000000000"), Main, true, false,
                           nullptr, &Receiver, nullptr);
    EXPECT_EQ(Screen().FormCount(), Before);
}

// Follows one manager through its whole cycle: opened empty, everything shown, filtered, cleared.
// The steps build on one another, as the log and the criterion carry over from one to the next.
TEST_F(ZOLTSearchForm, ManageOpensClearedShowAllListsAndSearchFilters) {
    TfrmFruitManager *Form = OpenManager();
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->FormShowStyle, TZOLTFormShowStyle::fssMDI);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Manager"));
    EXPECT_EQ(Form->itmAdd->toolTip(), QStringLiteral("Add a new fruit"));
    EXPECT_TRUE(Calls().isEmpty()) << "Manage clears, it does not search";
    EXPECT_FALSE(Form->itmSelect->isVisible());
    EXPECT_TRUE(Form->itmEdit->isVisible());

    Form->itmShowAll->trigger();
    EXPECT_EQ(Form->cdsSearch->RecordCount(), 4);
    EXPECT_EQ(Form->pnlResultCount->text(), QStringLiteral("4 result(s)"));
    EXPECT_TRUE(Form->grdSearch->Visible());
    EXPECT_TRUE(Form->itmEdit->isEnabled());

    Form->rowName->SetText(QStringLiteral("apple"));
    Form->itmSearch->trigger();
    // The log holds both calls in order: Show all first, then the filtered search. "apple" leaves
    // Apple and Pineapple, hence two rows and "2 result(s)".
    EXPECT_EQ(Calls(), (QStringList{"Results all", "Results"}));
    EXPECT_EQ(Form->cdsSearch->RecordCount(), 2);
    EXPECT_EQ(Form->pnlResultCount->text(), QStringLiteral("2 result(s)"));

    // Clearing takes away the rows and the criterion text, but the dataset must remain active: its
    // rows live in memory only, and GetResults appends without opening it.
    Form->itmClear->trigger();
    EXPECT_TRUE(Form->cdsSearch->Active()) << "a standalone dataset stays open";
    EXPECT_TRUE(Form->cdsSearch->IsEmpty());
    EXPECT_TRUE(Form->rowName->Text().isEmpty());
}

// An empty result changes several things at once: the grid hides, the instructions are replaced
// and turn bold, and the actions that need a row are disabled. The second half checks that the
// text and font change back.
TEST_F(ZOLTSearchForm, ASearchWithoutMatchesHidesTheViewAndSaysSoInBold) {
    TfrmFruitManager *Form = OpenManager();
    Form->rowName->SetText(QStringLiteral("kiwi"));
    Form->itmSearch->trigger();
    EXPECT_FALSE(Form->grdSearch->Visible());
    EXPECT_TRUE(Form->lblInstructions->text().startsWith(
        QStringLiteral("Your search returned no matching records.")));
    EXPECT_TRUE(Form->lblInstructions->font().bold());
    EXPECT_FALSE(Form->itmEdit->isEnabled());
    EXPECT_FALSE(Form->itmDelete->isEnabled());
    EXPECT_EQ(Form->pnlResultCount->text(), QStringLiteral("0 result(s)"));

    // Rows again: the instructions are the manager's again.
    Form->rowName->SetText(QStringLiteral("an"));
    // "an" finds Banana, so one row is enough to bring the normal instructions back.
    Form->itmSearch->trigger();
    EXPECT_TRUE(Form->lblInstructions->text().startsWith(QStringLiteral("Enter the search")));
    EXPECT_FALSE(Form->lblInstructions->font().bold());
}

TEST_F(ZOLTSearchForm, ASearchAgainKeepsTheFocusedRecordWhileItIsInTheResult) {
    TfrmFruitManager *Form = OpenManager();
    Form->itmShowAll->trigger();
    // Pineapple is the fourth row now but only the second after the search for "apple". The focus
    // must therefore be restored by key, not by position.
    FocusFruit(Form, 4);
    Form->rowName->SetText(QStringLiteral("apple"));
    Form->itmSearch->trigger();
    EXPECT_EQ(FocusedName(Form), QStringLiteral("Pineapple"));
    // RecNo counts from one and the grid's rows from zero: Pineapple is record 2 and so row 1.
    // This checks that grid and dataset agree, not just that the dataset was moved.
    EXPECT_EQ(Form->grdSearch->FocusedRow(), Form->cdsSearch->RecNo() - 1);

    Form->rowName->SetText(QStringLiteral("an"));
    Form->itmSearch->trigger();
    EXPECT_EQ(FocusedName(Form), QStringLiteral("Banana")) << "gone: the first row";
}

// Goes through the refusals one at a time, each with the other conditions out of the way: first no
// receiver, then no key field, then no right. The last part grants the right to show that the same
// call then works.
TEST_F(ZOLTSearchForm, TheGateRefusesWithoutAResultReceiverOrKeyFieldOrViewRight) {
    // Created directly and not through the registry, so that the form can be spoiled before it is
    // used and remains in hand after a failed call.
    auto *Form = TfrmZOLTForm::CreateSimModal<TfrmFruitManager>(&Application(), nullptr);
    EXPECT_EQ(ErrorOf([&] { Form->Select(Main, nullptr, false, false, nullptr); }),
              QStringLiteral("Exception: TfrmFruitManager: ResultIntf not defined!"));
    Form->KeyField.clear();
    // A form made by hand has to be prepared before Manage is called on it; managers opened
    // through the registry get along without this step in the tests.
    Form->PrepareToManage(Main);
    EXPECT_EQ(ErrorOf([&] { Form->Manage(Main); }),
              QStringLiteral("Exception: TfrmFruitManager: Keyfield not defined!"));
    delete Form;

    // A refused view right: the login's message shows, the MDI window goes, the call aborts.
    TfrmFruitManager::PermissionKey = QStringLiteral("FRUITS");
    // The fake login answers with this value for the key. With 0 the right is refused, and with 1,
    // further down, the same manager opens.
    Login().Values[QStringLiteral("FRUITS")] = 0;
    EXPECT_THROW(ZOLTManagers()->Manage(FruitDataID, Main), EAbort);
    EXPECT_EQ(Login().Asked, QStringList{"FRUITS:0!"});
    EXPECT_FALSE(LastFruitManager());

    // MiniManage reports the refusal by returning false, where Manage through the registry throws
    // EAbort. In both cases no window may be left behind.
    auto *Mini = TfrmZOLTForm::CreateMDI<TfrmFruitManager>(&Application());
    QPointer<TfrmFruitManager> Guard(Mini);
    EXPECT_FALSE(Mini->MiniManage(Main));
    EXPECT_TRUE(Gone(Guard));

    Login().Values[QStringLiteral("FRUITS")] = 1;
    TfrmFruitManager *Allowed = OpenManager();
    ASSERT_TRUE(Allowed);
    EXPECT_TRUE(Allowed->Visible());
}

TEST_F(ZOLTSearchForm, MiniManageHidesTheCriteriaAndListsEverything) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmFruitManager>(&Application());
    // No item is triggered: MiniManage itself runs the search that brings all four rows, since a
    // user without criteria has nothing to start one with.
    EXPECT_TRUE(Form->MiniManage(Main));
    EXPECT_FALSE(Form->pnlLeft->isVisible());
    EXPECT_EQ(Form->cdsSearch->RecordCount(), 4);
}

TEST_F(ZOLTSearchForm, SelectHandsOverTheCurrentRowAndCloses) {
    TSelectReceiver &Receiver = NewReceiver();
    TfrmFruitManager *Form = OpenSelect(Receiver, false, true);
    ASSERT_TRUE(Form);
    // Taken before the hand-over because the form may be destroyed afterwards; a plain pointer
    // could not tell.
    QPointer<TfrmFruitManager> Guard(Form);
    EXPECT_EQ(Form->FormShowStyle, TZOLTFormShowStyle::fssSimModal);
    EXPECT_TRUE(Form->itmSelect->isVisible());
    EXPECT_FALSE(Form->itmEdit->isVisible());
    EXPECT_FALSE(Form->itmSelectAll->isVisible());
    // The entry is "Results", not "Results all": the criteria are applied, but as they are empty
    // all fruits are listed, and fruit 3 can be focused without a further search.
    EXPECT_EQ(Calls(), QStringList{"Results"}) << "AutoShowResults searches the criteria";
    FocusFruit(Form, 3);
    Form->itmSelect->trigger();
    EXPECT_EQ(Receiver.Checks, 1);
    // The word "done" marks the end of the hand-over, so with a single row it follows that row's
    // key directly.
    EXPECT_EQ(Receiver.Received, QStringList{"3 done"});
    EXPECT_TRUE(Gone(Guard));
}

TEST_F(ZOLTSearchForm, EnterOnARowInSelectModeHandsItOverLikeSelect) {
    TSelectReceiver &Receiver = NewReceiver();
    TfrmFruitManager *Form = OpenSelect(Receiver, false);
    // Opened without AutoShowResults, the form has no rows yet, and there would be nothing to
    // focus or hand over.
    Form->itmShowAll->trigger();
    FocusFruit(Form, 2);
    Form->grdSearch->setFocus();
    QTest::keyClick(Form->grdSearch, Qt::Key_Return);
    EXPECT_EQ(Receiver.Received, QStringList{"2 done"});
}

TEST_F(ZOLTSearchForm, MultiSelectHandsOverTheMarkedRowsUntilTheReceiverCancels) {
    // One row of the table below: which fruits get marked, what the receiver answers to each row
    // it is handed, what it should have received, and whether the form outlives the hand-over.
    struct TCase {
        const char *Name;
        QList<int> Marked;
        QList<TZOLTSearchCancel> Answers;
        QStringList Received;
        bool StaysOpen;
    };
    // Rows go over in the order they were marked, so {3, 2} gives "3", then "2 done". In both
    // cancel cases the first answer ends the hand-over: only "1" arrives, without "done". They
    // differ in what becomes of the form: gone after scCancelLeaveOpen, still there after
    // scCancelClose.
    const TCase Cases[] = {
        {"none marked: the current row", {}, {}, {"4 done"}, false},
        {"two marked, in marking order", {3, 2}, {}, {"3", "2 done"}, false},
        {"leave-open cancel on the first",
         {1, 2, 3},
         {TZOLTSearchCancel::scCancelLeaveOpen},
         {"1"},
         false},
        {"close cancel keeps the form", {1, 2, 3}, {TZOLTSearchCancel::scCancelClose}, {"1"}, true},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TSelectReceiver &Receiver = NewReceiver();
        Receiver.Answers = Case.Answers;
        TfrmFruitManager *Form = OpenSelect(Receiver, true);
        QPointer<TfrmFruitManager> Guard(Form);
        EXPECT_TRUE(Form->itmSelectAll->isVisible());
        Form->itmShowAll->trigger();
        // Focuses a row that no case marks. The hand-over has to visit the marked rows, and the
        // check for Pineapple shows that the dataset returned to where it was.
        FocusFruit(Form, 4);
        if (!Case.Marked.isEmpty()) {
            // Starts from an empty selection, so that only the fruits of the case count as marked,
            // whatever showing and focusing the rows may have selected.
            Form->grdSearch->ClearRowSelection();
            // Show all lists the fruits in ID order, so fruit 3 sits in row 2. After a filtered
            // search this sum would no longer hold.
            for (int ID : Case.Marked)
                Form->grdSearch->SetRowSelected(ID - 1, true);
        } else {
            Form->grdSearch->ClearRowSelection();
        }
        Form->itmSelect->trigger();
        EXPECT_EQ(Receiver.Received, Case.Received);
        // Has to come before Gone(), which destroys a closed form and its dataset with it.
        EXPECT_EQ(FocusedName(Form), QStringLiteral("Pineapple")) << "back on its row";
        EXPECT_EQ(!Gone(Guard), Case.StaysOpen);
        // A form that stayed open would be found first by LastFruitManager in a later case, so it
        // is deleted at once.
        if (Guard)
            delete Guard.data();
    }
}

TEST_F(ZOLTSearchForm, ACheckThatRefusesHandsNothingOverAndKeepsTheFormOpen) {
    TSelectReceiver &Receiver = NewReceiver();
    // The refusal comes from the check made before the first row is handed over, so Received must
    // be empty, in contrast to a cancel, which comes after a row.
    Receiver.Accept = false;
    TfrmFruitManager *Form = OpenSelect(Receiver, false);
    QPointer<TfrmFruitManager> Guard(Form);
    Form->itmShowAll->trigger();
    Form->itmSelect->trigger();
    EXPECT_TRUE(Receiver.Received.isEmpty());
    EXPECT_FALSE(Gone(Guard));
}

TEST_F(ZOLTSearchForm, SelectAllOnlyInMultiSelect) {
    TSelectReceiver &Receiver = NewReceiver();
    TfrmFruitManager *Single = OpenSelect(Receiver, false);
    // The method is called directly, because its item is hidden in single select; the rule must
    // hold for callers in code as well.
    EXPECT_EQ(ErrorOf([&] { Single->SelectAll(); }),
              QStringLiteral("Exception: TfrmFruitManager: SelectAll cannot be called in "
                             "non-multiselect mode!"));
    // Without this the single-select form would still be in the form list, and OpenSelect might
    // return it in place of the new one.
    delete Single;
    TfrmFruitManager *Multi = OpenSelect(Receiver, true);
    Multi->itmShowAll->trigger();
    Multi->itmSelectAll->trigger();
    EXPECT_EQ(Multi->grdSearch->SelectedCount(), 4);
    Multi->itmSelect->trigger();
    EXPECT_EQ(Receiver.Received.size(), 4);
    EXPECT_EQ(Receiver.Received.last(), QStringLiteral("4 done"));
}

TEST_F(ZOLTSearchForm, AddAndEditCloseAManagerUnlessLeaveManagerOpenIsChecked) {
    TfrmFruitManager *Form = OpenManager();
    QPointer<TfrmFruitManager> Guard(Form);
    Form->itmShowAll->trigger();
    FocusFruit(Form, 2);
    Form->itmLeaveOpen->setChecked(true);
    Form->itmEdit->trigger();
    Form->itmAdd->trigger();
    Form->itmDelete->trigger();
    // Still "Delete 2": the overrides only log, so fruit 2 remains the current row throughout.
    // Three actions in a row are possible only because the form stays open after each.
    EXPECT_EQ(Calls(), (QStringList{"Results all", "Edit 2", "Add", "Delete 2"}));
    EXPECT_FALSE(Gone(Guard)) << "an MDI manager left open";
    Form->itmLeaveOpen->setChecked(false);
    Form->itmEdit->trigger();
    EXPECT_TRUE(Gone(Guard));

    // A simulated-modal one closes regardless.
    auto *Modal = TfrmZOLTForm::CreateSimModal<TfrmFruitManager>(&Application(), nullptr);
    QPointer<TfrmFruitManager> ModalGuard(Modal);
    Modal->PrepareToManage(Main);
    // The same setting that kept the MDI manager open has no effect here: Add closes the form all
    // the same.
    Modal->itmLeaveOpen->setChecked(true);
    Modal->itmShowAll->trigger();
    Modal->itmAdd->trigger();
    EXPECT_TRUE(Gone(ModalGuard));

    // Disabled: the items hide and do nothing.
    TfrmFruitManager *Disabled = OpenManager();
    Disabled->SetAddEditDeleteDisable(true);
    EXPECT_FALSE(Disabled->itmAdd->isVisible());
    Calls().clear();
    // Calls the handler itself instead of triggering the item, to show that the handler refuses
    // too and does not rely on the item being hidden.
    Disabled->itmAddClick(Disabled->itmAdd);
    EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(ZOLTSearchForm, AnItemOfTheNavigatorOpensTheManagerAsItSays) {
    // The last flag makes the difference: with true the item opens a mini-managed window, criteria
    // hidden and all rows listed. The next test passes false.
    TInterfacePtr<IZOLTPlugInItemExecuteIntf> Item(NewInterfaced<TZOLTSearchExPlugInWrapper>(
        SearchExClassOf<TfrmFruitManager>(), false, true));
    Item->Execute(QString());
    TfrmFruitManager *Form = LastFruitManager();
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->FormShowStyle, TZOLTFormShowStyle::fssMDI);
    EXPECT_FALSE(Form->pnlLeft->isVisible()) << "mini-managed";
    EXPECT_EQ(Form->cdsSearch->RecordCount(), 4);
}

// Another module's caller reaches the manager of an item through its search interface.
TEST_F(ZOLTSearchForm, AnItemOpensItsManagerInSelectModeForAnotherModule) {
    TInterfacePtr<IZOLTPlugInItemExecuteIntf> Item(NewInterfaced<TZOLTSearchExPlugInWrapper>(
        SearchExClassOf<TfrmFruitManager>(), false, false));
    TInterfacePtr<IZOLTSearch> Search;
    ASSERT_TRUE(Supports(Item, Search));
    TSelectReceiver &Receiver = NewReceiver();
    // The flags stand in another order than in the registry's Select: here AutoShowResults comes
    // last. The logged "Results" confirms that it was the one set.
    Search->Select(Main, &Receiver, &Receiver, false, true);
    TfrmFruitManager *Form = LastFruitManager();
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->FormShowStyle, TZOLTFormShowStyle::fssSimModal);
    EXPECT_EQ(Calls(), QStringList{"Results"}) << "AutoShowResults searches the criteria";
    Form->itmShowAll->trigger();
    FocusFruit(Form, 3);
    Form->grdSearch->setFocus();
    QTest::keyClick(Form->grdSearch, Qt::Key_Return);
    EXPECT_EQ(Receiver.Received, QStringList{"3 done"});
}

TEST_F(ZOLTSearchForm, EnterInTheCriteriaSearchesAndTabletModeShowsTheScreenKeys) {
    // Configured before the window is opened, so the setting is in place whenever the form reads
    // it.
    Login()
        .LookUpConfig(QStringLiteral("Application"))
        ->AddConfigItem(QStringLiteral("UseEnterToSearch"), true);
    TfrmFruitManager *Form = OpenManager();
    EXPECT_FALSE(Form->keyMain->Visible());
    Form->rowName->SetText(QStringLiteral("cherry"));
    Form->insSearch->setFocus();
    QTest::keyClick(Form->insSearch, Qt::Key_Return);
    // "Results" shows that Enter ran the search with the criteria, not Show all. "cherry" then
    // leaves the one row.
    EXPECT_EQ(Calls(), QStringList{"Results"});
    EXPECT_EQ(Form->cdsSearch->RecordCount(), 1);

    // The flag is set before the message goes out, because the form that is already open is
    // expected to show the keys in response to it.
    FGlobals->TabletMode = true;
    AppMessage(nullptr, QString(), 60004, 0, 0);
    EXPECT_TRUE(Form->itmScreenKeys->isChecked());
    EXPECT_TRUE(Form->keyMain->Visible());
    // The item is a toggle: it was checked along with the mode, so triggering it now hides the
    // keys again.
    Form->itmScreenKeys->trigger();
    EXPECT_FALSE(Form->keyMain->Visible());
}

TEST_F(ZOLTSearchForm, EscClosesTheWindow) {
    TfrmFruitManager *Form = OpenManager();
    QPointer<TfrmFruitManager> Guard(Form);
    QTest::keyClick(Form, Qt::Key_Escape);
    EXPECT_TRUE(Gone(Guard));
}

TEST_F(ZOLTSearchForm, TheResultGridsLayoutIsKeptPerUser) {
    TfrmFruitManager *Form = OpenManager();
    Form->grdSearch->Columns(1)->SetWidth(234);
    Form->grdSearch->SetShowGroupPanel(true);
    // The form has to be gone before the store is looked at, as its layout is expected there once
    // it has been freed. The doubled backslashes in the expected text mean that line breaks are
    // stored as the characters \r\n, not as real breaks.
    Form->Free();
    // Under the window's class name (the storage upper-cases it) and the user's ID.
    EXPECT_TRUE(TStoredTestDataList::Store()
                    .value({QStringLiteral("TFRMFRUITMANAGER"), 0})
                    .startsWith(QStringLiteral("grdSearch=[TreeList]\\r\\n")));

    // A new form of the same class, so the width and the group panel can only come from the stored
    // layout.
    TfrmFruitManager *Again = OpenManager();
    EXPECT_EQ(Again->grdSearch->Columns(1)->Width(), 234);
    EXPECT_TRUE(Again->itmGrouping->isChecked()) << "the grouping item follows the panel";
    // Works in the other direction: the item was checked because the panel showed, and triggering
    // it takes the panel away.
    Again->itmGrouping->trigger();
    EXPECT_FALSE(Again->grdSearch->ShowGroupPanel());
    Again->spnRows->setValue(2);
    EXPECT_EQ(Again->grdSearch->HeaderPanelRowCount(), 2);
}

TEST_F(ZOLTSearchForm, BooleanColumnsShowYesOrNo) {
    TfrmFruitManager *Form = OpenManager();
    // A small dataset of its own, as the manager's has no such field; the form only lends its two
    // formatting methods.
    TClientDataSet Flags;
    Flags.FieldDefs().Add(QStringLiteral("INACTIVE"), TFieldType::ftString, 1);
    Flags.CreateDataSet();
    Flags.Append();
    TField *Field = Flags.FieldByName(QStringLiteral("INACTIVE"));
    QString Text;
    // The first method turns the value round, the second does not. For an INACTIVE field, "T"
    // reads "No" with the first, as the answer to whether the record is active, and "Yes" with the
    // second.
    for (const auto &[Stored, Inverted, AsIs] :
         {std::tuple{"T", "No", "Yes"}, std::tuple{"F", "Yes", "No"}}) {
        Field->SetValue(QString::fromLatin1(Stored));
        Form->ParentStrToBoolGetText(Field, Text, true);
        EXPECT_EQ(Text, QLatin1String(Inverted));
        Form->ParentStrToBoolGetTextNoInv(Field, Text, true);
        EXPECT_EQ(Text, QLatin1String(AsIs));
    }
}

TEST_F(ZOLTSearchForm, ATreeListSearchHandsOverItsMarkedNodesAndEditsOnEnter) {
    auto *Form = TfrmZOLTForm::CreateSimModal<TfrmFruitTreeManager>(&Application(), nullptr);
    TSelectReceiver &Receiver = NewReceiver();
    // Both flags are true, so the form is in multi-select mode and has its four nodes without Show
    // all being triggered.
    Form->Select(Main, &Receiver, true, true, nullptr);
    ASSERT_EQ(Form->tlsSearch->Count(), 4);
    EXPECT_EQ(Form->pnlResultCount->text(), QStringLiteral("4 result(s)"));
    Form->tlsSearch->ClearSelection();
    // Nodes count from zero, so index 3 is fruit 4 and index 1 is fruit 2. Marked in this order,
    // they arrive as "4", then "2 done", not in tree order.
    Form->tlsSearch->Items(3)->SetSelected(true);
    Form->tlsSearch->Items(1)->SetSelected(true);
    Form->itmSelect->trigger();
    EXPECT_EQ(Receiver.Received, (QStringList{"4", "2 done"}));

    auto *Manager = TfrmZOLTForm::CreateMDI<TfrmFruitTreeManager>(&Application());
    // Editing closes a manager unless this is checked, and the form would be on its way out after
    // the key press.
    Manager->itmLeaveOpen->setChecked(true);
    Manager->MiniManage(Main);
    Manager->tlsSearch->SetFocusedNode(Manager->tlsSearch->Items(2));
    Manager->tlsSearch->setFocus();
    // Key_Enter is the key of the numeric pad, where the grid tests press Key_Return. In a manager
    // it edits the focused node, here index 2 and so fruit 3; in select mode Enter hands the row
    // over.
    QTest::keyClick(Manager->tlsSearch, Qt::Key_Enter);
    EXPECT_EQ(Calls(), QStringList{"Edit 3"});
}

// -- Data Abstract

TEST(ZOLTDADynWhereExpList, TextCriteriaFollowTheSuitesRules) {
    // Table is the qualifier and may be empty, which leaves the column name bare. Size is the
    // column's length, the limit for the typed text, with 0 for no limit.
    struct TCase {
        const char *Name;
        QString Table;
        int Size;
        QString Value;
        bool UpCase;
        bool Like;
        // The expression's XML; empty for none.
        QString Xml;
    };
    const TCase Cases[] = {
        {"blank", {}, 30, QStringLiteral("   "), true, true, {}},
        {"longer than the column", {}, 3, QStringLiteral("abcd"), false, false, {}},
        {"upper-cased contains, qualified", QStringLiteral("T"), 30, QStringLiteral("ab"), true,
         true,
         R"(<binaryoperation operator="Like"><macro>UpperCase(T.CITY)</macro>)"
         R"(<constant datatype="datString">%AB%</constant></binaryoperation>)"},
        {"upper-cased equal",
         {},
         30,
         QStringLiteral(" ab"),
         true,
         false,
         R"(<binaryoperation operator="Equal"><macro>UpperCase(CITY)</macro>)"
         R"(<constant datatype="datString"> AB</constant></binaryoperation>)"},
        {"as typed", QStringLiteral("T"), 30, QStringLiteral("ab"), false, false,
         R"(<binaryoperation operator="Equal"><field tablename="T">CITY</field>)"
         R"(<constant datatype="datString">ab</constant></binaryoperation>)"},
        {"wildcards typed are found literally",
         {},
         30,
         QStringLiteral("5%_\\"),
         false,
         true,
         R"(<binaryoperation operator="Like"><field>CITY</field>)"
         R"(<constant datatype="datString">%5\%\_\\%</constant></binaryoperation>)"},
        {"a column without a size takes any length",
         {},
         0,
         QStringLiteral("long text"),
         false,
         false,
         R"(<binaryoperation operator="Equal"><field>CITY</field>)"
         R"(<constant datatype="datString">long text</constant></binaryoperation>)"},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TDAWhereBuilder Where;
        TZOLTDADynWhereExpList List;
        List.AddStringExp(Where, Case.Table, QStringLiteral("CITY"), Case.Size, Case.Value,
                          Case.UpCase, Case.Like);
        // With no expression added the list yields null, and setting that leaves the builder
        // empty, which the cases without XML check.
        Where.SetExpression(List.ConcatExpressions(Where));
        const QString Xml = Where.XmlText();
        if (Case.Xml.isEmpty()) {
            EXPECT_EQ(List.Count(), 0);
            EXPECT_TRUE(Where.IsEmpty());
        } else {
            // Only contained, not equal, because the builder's text may hold more around the
            // expression.
            EXPECT_TRUE(Xml.contains(Case.Xml)) << Xml.toStdString();
        }
    }
}

// Adds expressions step by step and concatenates after none, one and three. Concatenating does not
// use the list up: its items are the very nodes found in the resulting tree.
TEST(ZOLTDADynWhereExpList, ConcatenatesLeftNestedAndChecksBooleanFields) {
    TDAWhereBuilder Where;
    TZOLTDADynWhereExpList List;
    EXPECT_EQ(List.ConcatExpressions(Where), nullptr);
    TDAMemDataTable Table;
    Table.FieldDefs().Add(QStringLiteral("INACTIVE"), TFieldType::ftString, 1);
    Table.FieldDefs().Add(QStringLiteral("COUNT"), TFieldType::ftInteger);
    Table.CreateDataSet();
    // The field is a one-character string, so the boolean is compared as text: false becomes the
    // constant F of type datString.
    List.AddBoolExp(Where, Table.GetFieldsProperty().FieldByName(QStringLiteral("INACTIVE")),
                    false);
    EXPECT_EQ(List.ConcatExpressions(Where), List.Items(0)) << "one is itself";
    List.AddStringExp(Where, QStringLiteral("B"), 5, QStringLiteral("b"), false, false);
    List.AddStringExp(Where, QStringLiteral("C"), 5, QStringLiteral("c"), false, false);
    // Three expressions give ((INACTIVE and B) and C): the last item is the root's right side and
    // the first two form the inner node. The cast fits only because more than one item is in the
    // list; a single one comes back as itself.
    auto *Root = static_cast<TDABinaryExpression *>(List.ConcatExpressions(Where));
    ASSERT_EQ(Root->Operator(), TDABinaryOperator::dboAnd);
    EXPECT_EQ(Root->Right(), List.Items(2));
    auto *Inner = static_cast<TDABinaryExpression *>(Root->Left());
    EXPECT_EQ(Inner->Left(), List.Items(0));
    EXPECT_EQ(Inner->Right(), List.Items(1));
    Where.SetExpression(Root);
    EXPECT_TRUE(Where.XmlText().contains(
        QStringLiteral(R"(<field>INACTIVE</field><constant datatype="datString">F</constant>)")));

    // Only field types that can hold a boolean as expected are accepted; for an integer field an
    // exception names the type instead of a comparison being built.
    EXPECT_EQ(ErrorOf([&] {
                  List.MakeBoolExp(
                      Where, Table.GetFieldsProperty().FieldByName(QStringLiteral("COUNT")), true);
              }),
              QStringLiteral("Exception: TZOLTDADynWhereExpList.MakeBoolExp: 'datInteger' field "
                             "type not supported."));
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
}

// A Data Abstract manager that never reaches a server.
class TfrmKeylessDAManager : public TfrmZOLTSearchExGridDA {
public:
    explicit TfrmKeylessDAManager(TComponent *AOwner)
        : TfrmZOLTSearchExGridDA(AOwner) {
        // Two fields are flagged as key and KeyField is left unset, the very state in which no
        // single key can be picked. Def must be a reference, or the flag would be set on a copy.
        for (const char *Name : {"A", "B"}) {
            TFieldDef &Def = dtSearch->FieldDefs().Add(QLatin1String(Name), TFieldType::ftInteger);
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
        }
    }

protected:
    // Empty, since the test does not get past the creation of the form, and neither criteria nor a
    // where clause are ever needed.
    void BuildWhere(bool, TZOLTDADynWhereExpList &, TDAWhereBuilder &) override {}
    void ClearParams() override {}
};

TEST_F(ZOLTSearchForm, ADataAbstractManagerNeedsOneKeyFieldOrItsOwn) {
    // The two key fields are added in the derived constructor, after the base constructor has run,
    // so the detection can only take place later, while Create completes the form. That is why a
    // constructor is still early enough to set KeyField by hand.
    EXPECT_EQ(ErrorOf([&] { TfrmZOLTForm::Create<TfrmKeylessDAManager>(FOwner.get()); }),
              QStringLiteral("Exception: More than one field in primary key found.  KeyField "
                             "cannot be automatically detected and should be set manually in the "
                             "constructor."));
}

} // namespace
