// Plug-in items in the interface: a type's items as toolbar and menu entries and as the lists of
// an image combo box, item links with separators, shortcuts and "Configure List", and the link
// editor's actions, validation, OK and Cancel.

#include "PlugInItemsTestSupport.h"
#include "ZOLTEditorTestSupport.h"

#include "uPlugInItemLinkEditor.h"
#include "uZOLTPlugInItemLink.h"
#include "uZOLTPlugInItemLinkEditor.h"
#include "uZOLTPlugInManagerTBX.h"

#include "ExceptionText.h"

#include "KelButton.h"

#include "UI/ImgList.h"
#include "UI/TreeList.h"

#include "RTL/Strings.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace PlugInItemsTest;

const QString Toolbar = QString::fromLatin1(ToolbarType);

// The entries of a toolbar or menu: "-" for a separator, the caption with " [shortcut]".
QStringList Entries(const QWidget *TBItem) {
    QStringList Result;
    for (const QAction *Action : TBItem->actions()) {
        // Separators are actions too, so they are sorted out first; otherwise they would be listed
        // by their text.
        if (Action->isSeparator())
            Result << QStringLiteral("-");
        else if (Action->shortcut().isEmpty())
            Result << Action->text();
        else
            Result << Action->text() + QStringLiteral(" [") + Action->shortcut().toString() +
                          QLatin1Char(']');
    }
    return Result;
}

// Gives the first action with the caption, or null when there is none. The tests trigger the
// result at once, so the caption they ask for has to be in the menu.
QAction *EntryNamed(const QWidget *TBItem, const QString &Caption) {
    for (QAction *Action : TBItem->actions())
        if (Action->text() == Caption)
            return Action;
    return nullptr;
}

// Reads one column of the rows in their present order. In the editor's selected list column 0 is
// the caption, 1 the shortcut and 2 the key; in its available list column 0 is the caption and 1
// the key.
QStringList Column(const TCustomdxTreeList *Tree, int Col) {
    QStringList Result;
    for (int I = 0; I < Tree->Count(); ++I)
        Result << Tree->Items(I)->Strings(Col);
    return Result;
}

// Offers the test program's items before each test and gives the links a menu to render into. The
// base SetUp has to run first, because OfferProgram works on FGlobals.
class PlugInItemsTest : public ZOLTEditorTest {
protected:
    void SetUp() override {
        ZOLTEditorTest::SetUp();
        OfferProgram(*FGlobals);
        // The record of runs outlives a single test, so what an earlier one left is removed.
        Runs().clear();
    }

    // Makes a link that renders into the fixture's Menu straight away. The tests hold the result
    // in a local variable, so the link is gone before the menu it points to.
    std::unique_ptr<TZOLTPlugInItemLinkTBX>
    NewLink(const QString &IndexList, const QString &Supports = QString(), bool Shortcuts = false,
            TZOLTPlugInItemLinkExecuteEvent OnExecute = {}) {
        return TZOLTPlugInItemLink::Create<TZOLTPlugInItemLinkTBX>(
            &Menu, FOwner.get(), Toolbar, IndexList, Supports, std::move(OnExecute), nullptr,
            Shortcuts);
    }

    QMenu Menu;
};

TEST_F(PlugInItemsTest, ATypesItemsBecomeToolbarAndMenuEntriesInOrderAndRunWhenClicked) {
    // Provides one answer, for the one message expected: only the toolbar is rendered with an
    // image list, and the menu gets none and so has no image to complain about.
    TMessageBoxAnswerer Answers({mrOk});
    TZOLTPlugInConsumerHelperExecuteTBX Helper(Toolbar, QString());
    QToolBar Bar;
    TImageList Images;
    Helper.RenderItems(&Bar, &Images);
    Helper.RenderItems(&Menu, nullptr);

    // The order does not follow the indexes: Print is T2 and stands before Open Chart, which is
    // T1.
    const QStringList InOrder = {"Print", "Open Chart", "Fax", "Scan"};
    EXPECT_EQ(Entries(&Bar), InOrder);
    EXPECT_EQ(Entries(&Menu), InOrder);
    // Scan's bitmap is narrower than the list's images: said once, the entry stays.
    ASSERT_EQ(Answers.Shown.size(), 1);
    EXPECT_TRUE(Answers.Shown.first().contains(
        QStringLiteral("Could not load pluginitemlink item image: Scan")));
    // Of the four items only Print adds an image, so the first entry has an icon and the last has
    // none.
    EXPECT_EQ(Images.Count(), 1);
    EXPECT_FALSE(Bar.actions().at(0)->icon().isNull());
    EXPECT_TRUE(Bar.actions().at(3)->icon().isNull());
    auto *PrintButton = qobject_cast<QToolButton *>(Bar.widgetForAction(Bar.actions().at(0)));
    ASSERT_TRUE(PrintButton);
    EXPECT_EQ(PrintButton->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << "ShowCaption";

    EntryNamed(&Menu, QStringLiteral("Open Chart"))->trigger();
    EntryNamed(&Bar, QStringLiteral("Fax"))->trigger();
    // Each run is noted as the index, a bar and the custom data, which is empty here. One entry
    // was triggered in the menu and one in the toolbar, so both are wired up.
    EXPECT_EQ(Runs(), QStringList({"T1|", "T3|"}));

    // Rendering again replaces the entries.
    Helper.RenderItems(&Menu, nullptr);
    // Adding without clearing would give eight entries in place of four.
    EXPECT_EQ(Entries(&Menu), InOrder);
}

TEST_F(PlugInItemsTest, TheImageComboListsRepeatThePreviousImageForAnItemWithoutOne) {
    TMessageBoxAnswerer Answers({mrOk});
    TStringList Values, Descriptions, Indexes;
    TZOLTPlugInConsumerHelperDXImageEdit Renderer(&Values, &Descriptions, &Indexes);
    TImageList Images;
    // Indexes must be positions in the whole image list and not in what this call added, so the
    // list does not start empty.
    Images.Add(QImage(32, 16, QImage::Format_RGB32)); // two images already there

    TZOLTPlugInConsumerHelper All(Toolbar, QString());
    Renderer.Render(All, &Images);
    EXPECT_EQ(Values.ToStringList(), QStringList({"T2", "T1", "T3", "T4"}));
    EXPECT_EQ(Descriptions.ToStringList(), QStringList({"Print", "Open Chart", "Fax", "Scan"}));
    // Print's image lands at 2; the others (Scan's cannot be added) repeat it.
    EXPECT_EQ(Indexes.ToStringList(), QStringList({"2", "2", "2", "2"}));

    // The filter leaves Fax alone, and Fax has no image. Images holds three by now, the two from
    // the start and Print's, yet the index is 0: the image to repeat is remembered within one
    // Render call and not taken from the list.
    TZOLTPlugInConsumerHelper FaxOnly(Toolbar, QStringLiteral("PATIENTID"));
    Renderer.Render(FaxOnly, &Images);
    EXPECT_EQ(Indexes.ToStringList(), QStringList({"0"})) << "0 before any image was added";

    Renderer.Render(All, nullptr);
    // The three lists are refilled by each call; adding to them would have given 4 + 1 + 4 = 9
    // values.
    EXPECT_EQ(Values.Count(), 4);
    EXPECT_EQ(Indexes.Count(), 0) << "no image list, no indexes";
}

TEST_F(PlugInItemsTest, ALinkShowsItsSelectionWithSeparatorsAndShortcutsThenConfigureList) {
    // Each line of the index list becomes an entry. With shortcuts on, "T2=F5" is split into the
    // key T2 and the shortcut F5, and "T1=" is the item T1 without a shortcut. Configure List
    // comes last in each case, with a separator before it only when something stands in front:
    // "ZZ" and "T1" leave Open Chart, a separator and Configure List.
    const struct {
        const char *Case;
        QString IndexList;
        QString Supports;
        bool Shortcuts;
        QStringList Expected;
    } Cases[] = {
        {"empty selection", "", "", false, {"Configure List"}},
        {"two empty lines, two separators",
         "T2\n\n\nT1",
         "",
         false,
         {"Print", "-", "-", "Open Chart", "-", "Configure List"}},
        {"a line naming no offered item is left out",
         "ZZ\nT1",
         "",
         false,
         {"Open Chart", "-", "Configure List"}},
        {"shortcuts; a line without '=' is a separator",
         "T2=F5\nT1\nT1=",
         "",
         true,
         {"Print [F5]", "-", "Open Chart", "-", "Configure List"}},
        {"without shortcuts the whole line is the key",
         "T2=F5\nT1",
         "",
         false,
         {"Open Chart", "-", "Configure List"}},
        {"supports filter keeps matching items",
         "T3\nT1",
         "PATIENTID",
         false,
         {"Fax", "-", "Configure List"}},
        {"supports filter matching nothing", "T1\nT2", "NOPE\nOTHER", false, {"Configure List"}},
    };
    // The cases share one Menu, so an entry left over from the case before would spoil the next
    // comparison.
    for (const auto &C : Cases) {
        auto Link = NewLink(C.IndexList, C.Supports, C.Shortcuts);
        EXPECT_EQ(Entries(&Menu), C.Expected) << C.Case;
        // Carriage returns and outer line breaks are taken off both sides as needed, so that only
        // the stored lines are compared. Rendering skips lines such as ZZ but does not delete
        // them.
        EXPECT_EQ(Link->GetIndexList().remove(QLatin1Char('\r')).trimmed(), C.IndexList.trimmed())
            << C.Case << ": the stored lines stay until the editor rewrites them";
        // Creating and rendering a link does not count as a change by the user.
        EXPECT_FALSE(Link->Modified);
    }
}

TEST_F(PlugInItemsTest, ALinkEntryRunsWithTheCustomDataUnlessOnExecuteRefuses) {
    QStringList Asked;
    bool Allow = true;
    // The handler is asked before each run and decides through its last parameter, a reference
    // that the link reads afterwards.
    auto Link = NewLink(QStringLiteral("T2\n\nT1"), QString(), false,
                        [&](TZOLTPlugInItemLink *, TZOLTPlugInItem *Item, bool &A) {
                            Asked << Item->Index;
                            A = Allow;
                        });
    // Added after the menu was rendered and still passed on, so the data is read when the entry is
    // triggered.
    Link->CustomStrData.Add(QStringLiteral("PATIENTID=7"));

    EntryNamed(&Menu, QStringLiteral("Print"))->trigger();
    Menu.actions().at(1)->trigger(); // the separator
    Allow = false;
    EntryNamed(&Menu, QStringLiteral("Open Chart"))->trigger();
    // The separator asked nothing. Open Chart did ask, was refused, and is therefore missing from
    // the runs below.
    EXPECT_EQ(Asked, QStringList({"T2", "T1"}));
    EXPECT_EQ(Runs(), QStringList({QStringLiteral("T2|") + Link->CustomStrData.Text()}));

    // This class provides no editor form of its own, so Configure can only raise; the next test
    // uses a class that does provide one.
    EXPECT_EQ(RaisedMessage([&] { Link->Configure(); }),
              QStringLiteral("TZOLTPlugInItemLinkTBX: NeedEditorForm not defined!"));
    EXPECT_EQ(RaisedMessage([&] {
                  // A link cannot exist without a widget to render into, so a null one is refused
                  // during creation.
                  TZOLTPlugInItemLink::Create<TZOLTPlugInItemLinkTBX>(nullptr, FOwner.get(),
                                                                      Toolbar, QString(), QString(),
                                                                      nullptr, nullptr, false);
              }),
              QStringLiteral("TZOLTPlugInItemLinkTBX: TBItem is not defined!"));
}

TEST_F(PlugInItemsTest, ConfigureListOpensTheEditorAndItsOkRewritesAndRendersTheLink) {
    // The third line, ZZ, names no offered item. The editor therefore shows two rows for three
    // stored lines.
    auto Link = TZOLTPlugInItemLink::Create<TPlugInItemLinkTBX>(&Menu, FOwner.get(), Toolbar,
                                                                QStringLiteral("T2\n\nZZ"),
                                                                QString(), nullptr, nullptr, false);
    EntryNamed(&Menu, QStringLiteral("Configure List"))->trigger();
    // The editor was created inside the trigger above, so it has to be fetched afterwards.
    auto *Editor = Last<TfrmPlugInItemLinkEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->Caption(), QStringLiteral("Configure List"));
    EXPECT_EQ(Editor->HelpContext(), 1323);
    EXPECT_EQ(Editor->FormShowStyle, TZOLTFormShowStyle::fssMDI);
    EXPECT_EQ(Column(Editor->tlsSelected, 0),
              QStringList({"Print", ZOLTPlugInItemLinkSeparatorCaption()}));
    EXPECT_EQ(Column(Editor->tlsAvailable, 0), QStringList({"Open Chart", "Fax", "Scan"}));

    // Moves Open Chart, the first available row, behind the separator. OK then writes the rows
    // back as lines, with an empty line for the separator, and the link renders itself anew.
    Editor->itmAddToSelected->trigger();
    Editor->bbnOk->click();
    EXPECT_TRUE(Link->Modified);
    EXPECT_EQ(Link->IndexList.ToStringList(), QStringList({"T2", "", "T1"}))
        << "the line naming no offered item is gone";
    EXPECT_EQ(Entries(&Menu), QStringList({"Print", "-", "Open Chart", "-", "Configure List"}));
}

// Opens the editor directly, without a link around it, on a selection and a callback counter that
// the tests can inspect.
class PlugInItemLinkEditorTest : public PlugInItemsTest {
protected:
    void SetUp() override {
        PlugInItemsTest::SetUp();
        // The helper collects its items when it is created, so the base SetUp must have offered
        // the program first.
        Items = std::make_unique<TZOLTPlugInConsumerHelper>(Toolbar, QString());
    }
    void TearDown() override {
        // The helper was built on what the base fixture set up, so it goes before that is taken
        // down.
        Items.reset();
        PlugInItemsTest::TearDown();
    }
    // The editor gets the address of Selected and writes to it on OK, so the list must live as
    // long as the dialog. The callback is counted to tell an accepted OK from a refused one or a
    // Cancel.
    TfrmZOLTPlugInItemLinkEditor *Open(const QString &Selection, bool Shortcuts) {
        Selected.SetText(Selection);
        auto *Editor = TfrmZOLTForm::Create<TfrmZOLTPlugInItemLinkEditor>(FOwner.get());
        Editor->Open(&Items->Items(), &Selected, Shortcuts, [this] { ++Callbacks; });
        return Editor;
    }
    // Lists the names in the fixed order written here, whatever order the actions have in the
    // form.
    static QStringList Enabled(const TfrmZOLTPlugInItemLinkEditor *E) {
        QStringList Result;
        for (const QAction *A :
             {E->itmAddToSelected, E->itmSep, E->itmRemove, E->itmMoveUp, E->itmMoveDown})
            if (A->isEnabled())
                Result << A->objectName();
        return Result;
    }

    std::unique_ptr<TZOLTPlugInConsumerHelper> Items;
    TStringList Selected;
    int Callbacks = 0;
};

TEST_F(PlugInItemLinkEditorTest, TheActionsMoveItemsAndSeparatorsBetweenTheListsAndOkWritesThem) {
    TfrmZOLTPlugInItemLinkEditor *E = Open(QString(), false);
    EXPECT_EQ(Column(E->tlsAvailable, 0), QStringList({"Print", "Open Chart", "Fax", "Scan"}));
    EXPECT_EQ(E->tlsSelected->Count(), 0);
    // With nothing selected there is no row to remove or move, so only the two adding actions are
    // enabled.
    EXPECT_EQ(Enabled(E), QStringList({"itmAddToSelected", "itmSep"}));
    EXPECT_FALSE(E->tlsSelectedShortcut->Visible());

    // Triggered twice without setting the focus between: the first call takes Print, the second
    // the row that is then on top, Open Chart.
    E->itmAddToSelected->trigger();
    E->itmAddToSelected->trigger();
    EXPECT_EQ(Column(E->tlsSelected, 0), QStringList({"Print", "Open Chart"}));
    EXPECT_EQ(Column(E->tlsAvailable, 1), QStringList({"T3", "T4"}));

    E->tlsSelected->SetFocusedNode(E->tlsSelected->Items(1));
    // Row 1 is the last of two, so it can move up but not down.
    EXPECT_EQ(Enabled(E), QStringList({"itmAddToSelected", "itmSep", "itmRemove", "itmMoveUp"}));
    E->itmMoveUp->trigger();
    EXPECT_EQ(Column(E->tlsSelected, 0), QStringList({"Open Chart", "Print"}));
    // The focus travels with the moved row, which is now the first. That is why Move Down is
    // enabled in place of Move Up, and why the next call can undo the move.
    EXPECT_EQ(Enabled(E), QStringList({"itmAddToSelected", "itmSep", "itmRemove", "itmMoveDown"}));
    E->itmMoveDown->trigger();
    EXPECT_EQ(Column(E->tlsSelected, 2), QStringList({"T2", "T1"}));

    // A separator goes before the focused row; removing it gives nothing back.
    E->itmSep->trigger();
    // A separator has no index, so its key is a question mark and a number: ?3 as the third row to
    // arrive here, ?4 as the fourth in the next test.
    EXPECT_EQ(Column(E->tlsSelected, 2), QStringList({"T2", "?3", "T1"}));
    E->tlsSelected->SetFocusedNode(E->tlsSelected->Items(1));
    E->itmRemove->trigger();
    EXPECT_EQ(E->tlsAvailable->Count(), 2);
    // Removing an item puts it back among the available ones.
    E->tlsSelected->SetFocusedNode(E->tlsSelected->Items(0));
    E->itmRemove->trigger();
    // T2 returns at the end of the available rows and not to its old place at the top.
    EXPECT_EQ(Column(E->tlsAvailable, 1), QStringList({"T3", "T4", "T2"}));
    // With no row focused the new separator goes to the end, which gives T1 and then an empty
    // line.
    E->tlsSelected->SetFocusedNode(nullptr);
    E->itmSep->trigger();

    E->bbnOk->click();
    EXPECT_EQ(Selected.ToStringList(), QStringList({"T1", ""}));
    EXPECT_EQ(Callbacks, 1);
}

TEST_F(PlugInItemLinkEditorTest, TwoRowsWithTheSameShortcutAreRefusedAndEmptyOnesAreNot) {
    // T1 repeats the shortcut F5, while T3, T4 and the separator between them all have an empty
    // one, so the two kinds of repetition are tested together.
    TfrmZOLTPlugInItemLinkEditor *E = Open(QStringLiteral("T2=F5\nT1=F5\nT3=\n\nT4="), true);
    EXPECT_TRUE(E->tlsSelectedShortcut->Visible());
    EXPECT_TRUE(E->tlsSelected->HasOption(TTreeListOption::aoEditing));
    EXPECT_EQ(Column(E->tlsSelected, 1), QStringList({"F5", "F5", "", "", ""}));
    EXPECT_EQ(Column(E->tlsSelected, 2), QStringList({"T2", "T1", "T3", "?4", "T4"}));
    EXPECT_EQ(E->tlsAvailable->Count(), 0);

    E->bbnOk->click();
    EXPECT_EQ(Callbacks, 0) << "refused: the dialog stays open";
    EXPECT_FALSE(E->Releasing());
    // The refused OK must not have written anything, so the five lines are those given to Open.
    EXPECT_EQ(Selected.Count(), 5);

    E->tlsSelected->Items(1)->SetStrings(1, QStringLiteral("F7"));
    E->bbnOk->click();
    EXPECT_EQ(Callbacks, 1);
    // The '=' is written even for an empty shortcut, as in "T3=". Without it the line would be
    // read as a separator the next time, because in this mode a line with no '=' is one.
    EXPECT_EQ(Selected.ToStringList(), QStringList({"T2=F5", "T1=F7", "T3=", "", "T4="}));
}

TEST_F(PlugInItemLinkEditorTest, CancelChangesNothingAndMissingListsAreRefused) {
    TfrmZOLTPlugInItemLinkEditor *E = Open(QStringLiteral("T2"), false);
    // Changes the rows in the dialog, so that Cancel has something to throw away.
    E->itmAddToSelected->trigger();
    E->bbnCancel->click();
    EXPECT_EQ(Selected.ToStringList(), QStringList({"T2"}));
    EXPECT_EQ(Callbacks, 0);

    auto *Other = TfrmZOLTForm::Create<TfrmZOLTPlugInItemLinkEditor>(FOwner.get());
    // Both lists are needed and are checked when the editor opens. The empty callback passed along
    // is not what is refused.
    EXPECT_EQ(RaisedMessage([&] { Other->Open(&Items->Items(), nullptr, false, {}); }),
              QStringLiteral("TfrmZOLTPlugInItemLinkEditor: IndexList not assigned!"));
    EXPECT_EQ(RaisedMessage([&] { Other->Open(nullptr, &Selected, false, {}); }),
              QStringLiteral("TfrmZOLTPlugInItemLinkEditor: PIItems not assigned!"));
}

} // namespace
