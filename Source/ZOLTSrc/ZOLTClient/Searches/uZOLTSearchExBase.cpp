/*
 * Implements the base of the search, select and manage windows, the registry that opens them by
 * data ID, and the wrapper that opens them as plug-ins. An opening method first sets the mode,
 * then checks the view right, then clears or searches, and last shows the window. A search runs
 * through itmSearchClick, which has GetResults fill the dataset and UpdateFormInfo bring buttons,
 * instructions and row count in line with it. Grid and tree list are reached through one adapter,
 * FView, which FormCreate makes; code that uses FView without a test must run after that. Rows
 * leave through the select interface, or through Add, Edit and Delete in manage mode.
 */
#include "uZOLTSearchExBase.h"

#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTUIHelper.h"

#include "qnResImageList.h"
#include "qnScreenKeys.h"

#include "UI/DBGrid.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <vector>

namespace {

// Each text is a function and not a constant, so the translation is looked up at every call. A
// constant would be fixed at program start, before a translator could be installed.
#define KV_SEARCH_TEXT(Name, Text)                                                                 \
    QString Name() {                                                                               \
        return QCoreApplication::translate("uZOLTSearchExBase", Text);                             \
    }
KV_SEARCH_TEXT(sSearchManager, "Manager")
KV_SEARCH_TEXT(sSearchItem, "item")
KV_SEARCH_TEXT(sSearchResults, " result(s)")
#undef KV_SEARCH_TEXT

// The tablet-mode message.
constexpr int SearchTabletModeChanged = 60004;
// The multi-row selection option of either view, by its bit.
constexpr std::uint32_t SearchMultiSelectOption = 0x40;

// The images of iltMain, in their order.
enum TSearchImage {
    // The values are positions in SearchImageNames and therefore in iltMain: imgClose is 0 and
    // takes the first name, imgRefresh is 10 and takes the eleventh. A new image needs its entry
    // at the same place in both lists, or every icon after it shifts.
    imgClose,
    imgAdd,
    imgEdit,
    imgCancel,
    imgSelect,
    imgDelete,
    imgSearch,
    imgClear,
    imgShowAll,
    imgHelp,
    imgRefresh
};
const char *const SearchImageNames[] = {"ZOLTCloseSmall",  "ZOLTAddSmall",    "ZOLTEditSmall",
                                        "ZOLTCancelSmall", "ZOLTSelectSmall", "ZOLTDeleteSmall",
                                        "ZOLTSearchSmall", "ZOLTClearSmall",  "ZOLTShowAllSmall",
                                        "ZOLTHelpSmall",   "ZOLTRefreshSmall"};

// A setting of the logged-in user's lists; nullptr when nobody is logged in or no list has it.
TZOLTDataListItem *SearchUserConfigItem(const QString &Name) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        return nullptr;
    // The lists are asked in order and the first that knows the name wins, so a setting held by
    // two lists is read from the earlier one.
    TZOLTDataListList &Lists = Globals->Login->ConfigList();
    for (int i = 0; i < Lists.Count(); ++i)
        if (TZOLTDataListItem *Item = Lists.Items(i)->LookUp(Name))
            return Item;
    return nullptr;
}

// A missing setting counts as off, which also covers the case that nobody is logged in. Callers
// need no check of their own.
bool SearchUserConfigBool(const QString &Name) {
    const TZOLTDataListItem *Item = SearchUserConfigItem(Name);
    return Item && Item->AsBoolean();
}

TZOLTUIHelper *SearchPreferences() {
    TInterfacePtr<IZOLTGlobalsUIHelper> Intf;
    return Supports(ZOLTGlobals(), Intf) ? Intf->UIHelper() : nullptr;
}

// Begin/end update of the view and disabled dataset controls, undone however the block ends.
class TSearchViewLock {
public:
    // Either argument may be null and is then left out, so a search without a dataset can use the
    // same lock.
    TSearchViewLock(TZOLTSearchResultView *View, TDataSet *DataSet);
    ~TSearchViewLock();
    TSearchViewLock(const TSearchViewLock &) = delete;
    TSearchViewLock &operator=(const TSearchViewLock &) = delete;

private:
    TZOLTSearchResultView *FView;
    TDataSet *FDataSet;
};

} // namespace

// -- the result view --------------------------------------------------------------------------

// What the search form needs of its grid or tree list.
class TZOLTSearchResultView {
public:
    explicit TZOLTSearchResultView(TfrmZOLTSearchExBase *Form)
        : FForm(Form) {}
    // The form holds the adapter as a base class pointer in FView, so the destructor has to be
    // virtual.
    virtual ~TZOLTSearchResultView() = default;
    TZOLTSearchResultView(const TZOLTSearchResultView &) = delete;
    TZOLTSearchResultView &operator=(const TZOLTSearchResultView &) = delete;

    // The form shows, hides and focuses this control, and its name is the key under which the
    // layout is stored in the user's settings.
    virtual TControl *Control() const = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // Focuses the first row; false when the focus did not move.
    virtual bool GotoFirst() = 0;
    // Called after a search when the focus stayed where it was, so no focus change has brought the
    // display up to date.
    virtual void RefreshFocused() = 0;
    virtual int HeaderPanelRowCount() const = 0;
    virtual void SetHeaderPanelRowCount(int Value) = 0;
    virtual QString LayoutText() const = 0;
    // Raises for text that is no layout of the view.
    virtual void SetLayoutText(const QString &Text) = 0;
    virtual void ColumnsCustomizing() = 0;
    // Switches just the given bits and leaves the other options as they are.
    virtual void SetOptionBits(std::uint32_t Bits, bool On) = 0;
    virtual int SelectedCount() const = 0;
    // The selected rows' places in the dataset, in the order they were selected; the dataset
    // comes back to its row.
    virtual std::vector<TBookmark> SelectedBookmarks(TDataSet &DataSet) = 0;
    virtual int TopLevelCount() const = 0;
    virtual void SelectAll() = 0;
    // The defaults suit a view without a group panel, such as the tree list; the grid overrides
    // both.
    virtual bool GroupPanelVisible() const { return false; }
    virtual void SetGroupPanelVisible(bool) {}

protected:
    TfrmZOLTSearchExBase *FForm;
};

namespace {

TSearchViewLock::TSearchViewLock(TZOLTSearchResultView *View, TDataSet *DataSet)
    : FView(View)
    , FDataSet(DataSet) {
    // The view is locked before the dataset and released after it. What the dataset sends out in
    // EnableControls thus still falls inside the view's update block.
    if (FView)
        FView->BeginUpdate();
    if (FDataSet)
        FDataSet->DisableControls();
}

TSearchViewLock::~TSearchViewLock() {
    if (FDataSet)
        FDataSet->EnableControls();
    if (FView)
        FView->EndUpdate();
}

class TSearchGridView final : public TZOLTSearchResultView {
public:
    TSearchGridView(TfrmZOLTSearchExBase *Form, TdxDBGrid *Grid)
        : TZOLTSearchResultView(Form)
        , FGrid(Grid) {}

    TControl *Control() const override { return FGrid; }
    void BeginUpdate() override { FGrid->BeginUpdate(); }
    void EndUpdate() override { FGrid->EndUpdate(); }
    // Compares the focus before and after the move, because the caller must know whether anything
    // changed. The same row number with a different group state also counts as a move; if both
    // stay equal, the result is false and the search refreshes the focused row itself.
    bool GotoFirst() override {
        const int Before = FGrid->FocusedRow();
        const bool WasGroup = FGrid->IsGroupFocused();
        if (!FGrid->GotoFirst())
            return false;
        return FGrid->FocusedRow() != Before || FGrid->IsGroupFocused() != WasGroup;
    }
    void RefreshFocused() override { FGrid->RefreshFocused(); }
    int HeaderPanelRowCount() const override { return FGrid->HeaderPanelRowCount(); }
    void SetHeaderPanelRowCount(int Value) override { FGrid->SetHeaderPanelRowCount(Value); }
    QString LayoutText() const override { return FGrid->SaveLayoutToString(); }
    void SetLayoutText(const QString &Text) override { FGrid->RestoreLayoutFromString(Text); }
    void ColumnsCustomizing() override { FGrid->ColumnsCustomizing(); }
    // Sets bits with OR and removes them with AND of the complement. With options 0x41 and bit
    // 0x40, switching off gives 0x01 and switching on again gives 0x41.
    void SetOptionBits(std::uint32_t Bits, bool On) override {
        FGrid->SetOptions(On ? FGrid->Options() | Bits : FGrid->Options() & ~Bits);
    }
    int SelectedCount() const override { return FGrid->SelectedCount(); }
    // The grid delivers bookmarks itself, so the dataset is not needed here and its cursor is not
    // moved by this code.
    std::vector<TBookmark> SelectedBookmarks(TDataSet &) override {
        return FGrid->SelectedBookmarks();
    }
    int TopLevelCount() const override { return FGrid->TopLevelCount(); }
    void SelectAll() override { FGrid->SelectAllRecords(); }
    bool GroupPanelVisible() const override { return FGrid->ShowGroupPanel(); }
    void SetGroupPanelVisible(bool Value) override { FGrid->SetShowGroupPanel(Value); }

private:
    TdxDBGrid *FGrid;
};

class TSearchTreeListView final : public TZOLTSearchResultView {
public:
    TSearchTreeListView(TfrmZOLTSearchExBase *Form, TdxDBTreeList *Tree)
        : TZOLTSearchResultView(Form)
        , FTree(Tree) {}

    TControl *Control() const override { return FTree; }
    void BeginUpdate() override { FTree->BeginUpdate(); }
    void EndUpdate() override { FTree->EndUpdate(); }
    // An empty tree has no top node and reports false. So does a tree whose first node already has
    // the focus, since the node before and after is then the same.
    bool GotoFirst() override {
        TTreeListNode *Before = FTree->FocusedNode();
        TTreeListNode *First = FTree->TopNode();
        if (!First)
            return false;
        FTree->SetFocusedNode(First);
        return FTree->FocusedNode() != Before;
    }
    // The focused node may lie outside the visible part after the rows were replaced, so it is
    // scrolled into view before the repaint. Without a focused node only the repaint is left.
    void RefreshFocused() override {
        if (FTree->FocusedNode())
            FTree->FocusedNode()->MakeVisible();
        FTree->viewport()->update();
    }
    int HeaderPanelRowCount() const override { return FTree->HeaderPanelRowCount(); }
    void SetHeaderPanelRowCount(int Value) override { FTree->SetHeaderPanelRowCount(Value); }
    QString LayoutText() const override { return FTree->LayoutToIniText(); }
    void SetLayoutText(const QString &Text) override { FTree->LayoutFromIniText(Text); }
    void ColumnsCustomizing() override { FTree->ColumnsCustomizing(); }
    void SetOptionBits(std::uint32_t Bits, bool On) override {
        FTree->SetOptions(On ? FTree->Options() | Bits : FTree->Options() & ~Bits);
    }
    int SelectedCount() const override { return FTree->SelectedCount(); }
    // The tree knows its nodes by key and not by bookmark, so each selected key is located in the
    // dataset and the bookmark is taken there. This moves the cursor, which is why itmSelectClick
    // calls it under a TSearchViewLock. A node whose key is no longer found is dropped, so the
    // result can be shorter than the selection.
    std::vector<TBookmark> SelectedBookmarks(TDataSet &DataSet) override {
        std::vector<TBookmark> Result;
        const TBookmark Back = DataSet.GetBookmark();
        for (TTreeListNode *Node : FTree->Selection())
            if (DataSet.Locate(FTree->KeyField(), Node->KeyValue()))
                Result.push_back(DataSet.GetBookmark());
        // The way back is taken only with a bookmark that exists and is still valid. Otherwise the
        // cursor stays on the last row that was located.
        if (!Back.isEmpty() && DataSet.BookmarkValid(Back))
            DataSet.GotoBookmark(Back);
        return Result;
    }
    int TopLevelCount() const override { return FTree->Count(); }
    void SelectAll() override { FTree->SelectAll(); }

private:
    TdxDBTreeList *FTree;
};

// Enter in a tree list reaches the form; the tree list itself has no key event.
class TSearchEnterFilter final : public QObject {
public:
    // The parent is the tree list the filter is installed on, so Qt deletes the filter together
    // with it.
    TSearchEnterFilter(TfrmZOLTSearchExBase *Form, QObject *Parent)
        : QObject(Parent)
        , FForm(Form) {}

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() != QEvent::KeyPress)
            return QObject::eventFilter(Watched, Event);
        auto *Key = static_cast<QKeyEvent *>(Event);
        if (Key->key() != Qt::Key_Return && Key->key() != Qt::Key_Enter)
            return false;
        // ResultViewKeyDown takes the key by reference and sets it to 0 once it has used it. The
        // local copy turns that into the filter's answer: 0 returns true and ends the event here,
        // any other value lets the tree list have it.
        int Code = Key->key();
        Guarded([&] { FForm->ResultViewKeyDown(Code); });
        return Code == 0;
    }

private:
    TfrmZOLTSearchExBase *FForm;
};

} // namespace

// -- the form ---------------------------------------------------------------------------------

KV_DEFINE_CLASS(TfrmZOLTSearchExBase, TfrmZOLTDBForm)

TfrmZOLTSearchExBase::TfrmZOLTSearchExBase(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(sSearchManager());
    SetClientWidth(760);
    SetClientHeight(480);

    // Makes an action, puts it on the bar if one is given and connects its handler. The action
    // passes itself as Sender, which itmSearchClick and itmClearClick compare with itmShowAll.
    // Guarded stands around the handler because Qt does not support exceptions that leave a slot.
    // Without a handler the caller connects the action itself.
    auto Action = [this](const QString &Name, const QString &Text, QToolBar *Bar,
                         void (TfrmZOLTSearchExBase::*Click)(QObject *)) {
        auto *Item = new QAction(Text, this);
        Item->setObjectName(Name);
        if (Bar)
            Bar->addAction(Item);
        if (Click)
            connect(Item, &QAction::triggered, this,
                    [this, Item, Click] { Guarded([&] { (this->*Click)(Item); }); });
        return Item;
    };

    splMain = new QSplitter(Qt::Horizontal, this);
    splMain->setObjectName(QStringLiteral("splMain"));
    // Neither side can be dragged down to nothing, so criteria and results cannot be lost by
    // moving the splitter.
    splMain->setChildrenCollapsible(false);
    auto *FormLayout = new QVBoxLayout(this);
    FormLayout->setContentsMargins(0, 0, 0, 0);
    FormLayout->addWidget(splMain);

    // The criteria on the left.
    pnlLeft = new QWidget(splMain);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    auto *LeftLayout = new QVBoxLayout(pnlLeft);
    LeftLayout->setContentsMargins(2, 2, 2, 2);
    pnlCriteria = new QWidget(pnlLeft);
    pnlCriteria->setObjectName(QStringLiteral("pnlCriteria"));
    auto *CriteriaLayout = new QVBoxLayout(pnlCriteria);
    CriteriaLayout->setContentsMargins(0, 0, 0, 0);
    insSearch = new TInspector(this);
    insSearch->SetName(QStringLiteral("insSearch"));
    CriteriaLayout->addWidget(insSearch, 1);
    barSearch = new QToolBar(QStringLiteral("Search"), pnlCriteria);
    barSearch->setObjectName(QStringLiteral("barSearch"));
    CriteriaLayout->addWidget(barSearch);
    itmSearch = Action(QStringLiteral("itmSearch"), QStringLiteral("Search"), barSearch,
                       &TfrmZOLTSearchExBase::itmSearchClick);
    itmClear = Action(QStringLiteral("itmClear"), QStringLiteral("Clear"), barSearch,
                      &TfrmZOLTSearchExBase::itmClearClick);
    barSearch->addSeparator();
    itmShowAll = Action(QStringLiteral("itmShowAll"), QStringLiteral("Show All"), barSearch,
                        &TfrmZOLTSearchExBase::itmShowAllClick);
    itmScreenKeys = Action(QStringLiteral("itmScreenKeys"), QStringLiteral("Screen Keys"),
                           barSearch, &TfrmZOLTSearchExBase::itmScreenKeysClick);
    // A checkable action changes its state before it reports the click, so itmScreenKeysClick can
    // simply read the new state.
    itmScreenKeys->setCheckable(true);
    LeftLayout->addWidget(pnlCriteria, 1);
    lblScreenKeys = new QLabel(QStringLiteral("  Screen Keys"), pnlLeft);
    lblScreenKeys->setObjectName(QStringLiteral("lblScreenKeys"));
    LeftLayout->addWidget(lblScreenKeys);
    keyMain = new TqnScreenKeys(this);
    keyMain->SetName(QStringLiteral("keyMain"));
    LeftLayout->addWidget(keyMain);

    // The results on the right.
    boxResults = new QWidget(splMain);
    boxResults->setObjectName(QStringLiteral("boxResults"));
    auto *ResultsLayout = new QVBoxLayout(boxResults);
    ResultsLayout->setContentsMargins(2, 2, 2, 2);
    lblResults = new QLabel(QStringLiteral("  Results and Management"), boxResults);
    lblResults->setObjectName(QStringLiteral("lblResults"));
    ResultsLayout->addWidget(lblResults);
    auto *Bars = new QHBoxLayout;
    barManage = new QToolBar(QStringLiteral("Manage"), boxResults);
    barManage->setObjectName(QStringLiteral("barManage"));
    itmAdd = Action(QStringLiteral("itmAdd"), QStringLiteral("&Add"), barManage,
                    &TfrmZOLTSearchExBase::itmAddClick);
    itmSelect = Action(QStringLiteral("itmSelect"), QStringLiteral("&Select"), barManage,
                       &TfrmZOLTSearchExBase::itmSelectClick);
    // SelectAll takes no Sender and does not fit the handler type of Action, so it is connected
    // separately. The same goes for Refresh, Help and Close.
    itmSelectAll =
        Action(QStringLiteral("itmSelectAll"), QStringLiteral("Select &All"), barManage, nullptr);
    connect(itmSelectAll, &QAction::triggered, this, [this] { Guarded([&] { SelectAll(); }); });
    itmEdit = Action(QStringLiteral("itmEdit"), QStringLiteral("&Edit"), barManage,
                     &TfrmZOLTSearchExBase::itmEditClick);
    itmDelete = Action(QStringLiteral("itmDelete"), QStringLiteral("&Delete"), barManage,
                       &TfrmZOLTSearchExBase::itmDeleteClick);
    barManage->addSeparator();
    itmRefresh =
        Action(QStringLiteral("itmRefresh"), QStringLiteral("Refresh"), barManage, nullptr);
    connect(itmRefresh, &QAction::triggered, this, [this] { Guarded([&] { RefreshResults(); }); });
    barManage->addSeparator();
    itmLeaveOpen = Action(QStringLiteral("itmLeaveOpen"), QStringLiteral("Leave Manager Open"),
                          barManage, nullptr);
    itmLeaveOpen->setCheckable(true);
    barManage->addSeparator();
    itmHelp = Action(QStringLiteral("itmHelp"), QStringLiteral("Help"), barManage, nullptr);
    connect(itmHelp, &QAction::triggered, this, [this] {
        Guarded([&] {
            // A context of 0 or less means that the form has no help topic, and the click then
            // does nothing.
            if (HelpContext() > 0)
                ShowHelpContext(HelpContext());
        });
    });
    itmClose = Action(QStringLiteral("itmClose"), QStringLiteral("Close"), barManage, nullptr);
    connect(itmClose, &QAction::triggered, this, [this] { Guarded([&] { Close(); }); });
    Bars->addWidget(barManage);
    barGridConfig = new QToolBar(QStringLiteral("Grid Config"), boxResults);
    barGridConfig->setObjectName(QStringLiteral("barGridConfig"));
    itmPickColumns = Action(QStringLiteral("itmPickColumns"), QStringLiteral("Pick Columns"),
                            barGridConfig, &TfrmZOLTSearchExBase::itmPickColumnsClick);
    barGridConfig->addSeparator();
    lblRows = new QLabel(QStringLiteral("Rows"), barGridConfig);
    lblRows->setObjectName(QStringLiteral("lblRows"));
    barGridConfig->addWidget(lblRows);
    spnRows = new QSpinBox(barGridConfig);
    spnRows->setObjectName(QStringLiteral("spnRows"));
    // The range is set before the signal is connected: it lifts the spin box from its initial 0 to
    // 1, and that change must not be taken for the user's.
    spnRows->setRange(1, 10);
    barGridConfig->addWidget(spnRows);
    connect(spnRows, &QSpinBox::valueChanged, this, [this](int Value) {
        Guarded([&] {
            // The adapter is made only in FormCreate, so a change that comes earlier finds FView
            // null and is passed over.
            if (FView)
                FView->SetHeaderPanelRowCount(Value);
        });
    });
    Bars->addWidget(barGridConfig);
    Bars->addStretch(1);
    ResultsLayout->addLayout(Bars);
    lblInstructions = new QLabel(boxResults);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setWordWrap(true);
    ResultsLayout->addWidget(lblInstructions);
    // The variants put their view here, before the footer.
    sbrResultsFooter = new QStatusBar(boxResults);
    sbrResultsFooter->setObjectName(QStringLiteral("sbrResultsFooter"));
    sbrResultsFooter->setSizeGripEnabled(false);
    pnlResultCount = new QLabel(sbrResultsFooter);
    pnlResultCount->setObjectName(QStringLiteral("pnlResultCount"));
    pnlResultCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sbrResultsFooter->addWidget(pnlResultCount, 100);
    ResultsLayout->addWidget(sbrResultsFooter);

    // The order of these calls fixes the places: criteria at index 0, results at index 1. The
    // stretch factor goes to index 1, so a wider window gives the extra room to the results.
    splMain->addWidget(pnlLeft);
    splMain->addWidget(boxResults);
    splMain->setStretchFactor(1, 1);

    iltMain = new TqnResImageList(this);
    iltMain->SetName(QStringLiteral("iltMain"));
    QStringList Names;
    for (const char *Name : SearchImageNames)
        Names << QLatin1String(Name);
    // The image list takes its names as lines of one string list, so the line number of a name is
    // its TSearchImage value.
    TStringList Items;
    Items.SetText(Names.join(QLatin1Char('\n')));
    iltMain->SetItems(&Items);

    // Enter in the criteria searches only if the user has switched this on; otherwise the key
    // stays with the inspector. The setting is read at each key press, so a change works without
    // reopening the window. The key is set to 0 before the search starts, to mark it as used.
    insSearch->OnKeyDown = [this](TObject *, int &Key, Qt::KeyboardModifiers) {
        if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) &&
            SearchUserConfigBool(QStringLiteral("UseEnterToSearch"))) {
            Key = 0;
            StartSearch();
        }
    };
}

TfrmZOLTSearchExBase::~TfrmZOLTSearchExBase() = default;

// Null when there is no data source yet or the source has no dataset. Callers therefore test the
// pointer before they ask for Active.
TDataSet *TfrmZOLTSearchExBase::DataSet() const {
    return DataSource ? DataSource->DataSet() : nullptr;
}

// Builds the grid variant's view above the footer and gives it the stretch, so that it takes the
// free height. It needs boxResults, its vertical layout and the footer from the constructor. The
// name set here is also the settings key of the stored layout, so another name would no longer
// find the user's saved columns.
TdxDBGrid *TfrmZOLTSearchExBase::CreateResultGrid(TDataSource *Source) {
    auto *View = new TdxDBGrid(this);
    View->SetName(QStringLiteral("grdSearch"));
    View->SetDataSource(Source);
    auto *Layout = static_cast<QVBoxLayout *>(boxResults->layout());
    Layout->insertWidget(Layout->indexOf(sbrResultsFooter), View, 1);
    View->OnKeyDown = [this](TObject *, int &Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
            ResultViewKeyDown(Key);
    };
    // The Grouping action is made here because only the grid has a group panel. A tree list form
    // has none, which is why other methods test itmGrouping before they use it.
    itmGrouping = new QAction(QStringLiteral("Grouping"), this);
    itmGrouping->setObjectName(QStringLiteral("itmGrouping"));
    itmGrouping->setCheckable(true);
    barGridConfig->insertAction(itmPickColumns, itmGrouping);
    connect(itmGrouping, &QAction::triggered, this,
            [this] { Guarded([&] { itmGroupingClick(itmGrouping); }); });
    return View;
}

TdxDBTreeList *TfrmZOLTSearchExBase::CreateResultTreeList(TDataSource *Source) {
    auto *View = new TdxDBTreeList(this);
    View->SetName(QStringLiteral("tlsSearch"));
    View->SetDataSource(Source);
    auto *Layout = static_cast<QVBoxLayout *>(boxResults->layout());
    Layout->insertWidget(Layout->indexOf(sbrResultsFooter), View, 1);
    // The grid reports Enter through OnKeyDown; for the tree list an event filter leads the key to
    // the same ResultViewKeyDown.
    View->installEventFilter(new TSearchEnterFilter(this, View));
    return View;
}

// -- life cycle

void TfrmZOLTSearchExBase::FormCreate(TObject *Sender) {
    TfrmZOLTDBForm::FormCreate(Sender);
    AddEditDeleteDisable = false;
    // The descendant supplies source and view through these two calls, and the adapter is chosen
    // by the real type of the view. A view that is neither grid nor tree list raises at once, so
    // that later code can use FView without a test.
    DataSource = OnNeedDataSource();
    Grid = OnNeedGrid();
    if (auto *GridView = qobject_cast<TdxDBGrid *>(Grid))
        FView = std::make_unique<TSearchGridView>(this, GridView);
    else if (auto *TreeView = qobject_cast<TdxDBTreeList *>(Grid))
        FView = std::make_unique<TSearchTreeListView>(this, TreeView);
    else
        throw Exception(FormClassName(this) +
                        QStringLiteral(": the result view is neither a grid nor a tree list"));
    // Both branches lead to ViewDblClick. The cast in the second one needs no check, because a
    // view of another type has already raised above.
    if (auto *GridView = qobject_cast<TdxDBGrid *>(Grid))
        GridView->OnDblClick = [this](TObject *) { ViewDblClick(); };
    else
        static_cast<TdxDBTreeList *>(Grid)->OnDblClick = [this](TObject *) { ViewDblClick(); };
    TZOLTUIHelper *Helper = SearchPreferences();
    if (Helper)
        Helper->SetTreeListColors(Grid);
    SelectResultIntf = nullptr;
    CheckValidityIntf = nullptr;
    // The opening methods show the window themselves from here on. A caller that wants to show it
    // later sets this to false first, and Manage, MiniManage and Select then return true without
    // showing it.
    AutoShowForm = true;

    const QString Name = RecordName();
    itmAdd->setToolTip(ZOLTSearchLib::AddHint(Name));
    itmEdit->setToolTip(ZOLTSearchLib::EditHint(Name));
    itmDelete->setToolTip(ZOLTSearchLib::DeleteHint(Name));
    itmSelect->setToolTip(ZOLTSearchLib::SelectHint(Name));
    itmSearch->setToolTip(ZOLTSearchLib::SearchHint());
    itmClear->setToolTip(ZOLTSearchLib::ClearHint());
    itmShowAll->setToolTip(ZOLTSearchLib::ShowAllHint());
    itmClose->setToolTip(ZOLTSearchLib::CloseHint());

    QString Caption;
    FormNeedString(3, Caption);
    SetCaption(Caption.isEmpty() ? sSearchManager() : Caption);

    itmScreenKeys->setChecked(ZOLTGlobals() && ZOLTGlobals()->TabletMode);
    // Setting the check mark from code does not send the triggered signal, so keyboard and label
    // have to be brought in line by hand.
    ApplyScreenKeys();

    // The master holds the pictures, so it must be set before the images are updated, and the
    // icons can be fetched only after that.
    if (ZOLTGlobals())
        iltMain->SetMaster(ZOLTGlobals()->ResImageMasterZOLT);
    iltMain->UpdateImages();
    const std::pair<QAction *, TSearchImage> Images[] = {
        {itmClose, imgClose},    {itmAdd, imgAdd},         {itmEdit, imgEdit},
        {itmSelect, imgSelect},  {itmDelete, imgDelete},   {itmSearch, imgSearch},
        {itmClear, imgClear},    {itmShowAll, imgShowAll}, {itmHelp, imgHelp},
        {itmRefresh, imgRefresh}};
    for (const auto &[Item, Image] : Images)
        Item->setIcon(iltMain->GetIcon(Image));

    // This is just the starting state. The user can switch the button for this window without
    // changing the stored setting.
    itmLeaveOpen->setChecked(SearchUserConfigBool(QStringLiteral("LeaveManageWindowsOpen")));

    // The criteria's categories and editors in the user's colours.
    insSearch->SetCategoryColor(clBtnShadow);
    insSearch->SetCategoryTextColor(clWindow);
    if (Helper) {
        insSearch->SetEditorColor(Helper->HighlightBackground());
        insSearch->SetEditorTextColor(Helper->HighlightFont());
    }
}

// Runs the steps that need the finished view: it restores the user's layout and then reads back
// what the layout may have changed. FView must exist by the time the inherited call returns.
void TfrmZOLTSearchExBase::AfterConstruction() {
    TfrmZOLTDBForm::AfterConstruction();
    SelectDataHandler()->GetData();

    const QString ViewName = FView->Control()->Name();
    // The list gets one item, named after the view and empty by default. An empty text later means
    // that no layout was stored, and the view keeps its design. Settings can be null, and then
    // nothing is restored here or saved in FormDestroy.
    Settings = ZOLTUserFormSettings(
        this, [&](TZOLTDataList &List) { List.AddConfigItem(ViewName, QString()); });
    if (Settings) {
        // A settings item holds one line: the layout's line breaks travel escaped.
        const QString Layout = ZOLTLib::UnescapeLineBreaks(Settings->LookUp(ViewName)->AsString());
        if (!Layout.isEmpty()) {
            // A layout that no longer reads keeps the view as designed rather than the window
            // closed.
            try {
                FView->SetLayoutText(Layout);
            } catch (const Exception &) {
            }
        }
    }
    {
        // The spin box follows the view here and not the other way round. Without the blocker, a
        // view with 12 header rows would set the box to its maximum of 10, and the change signal
        // would cut the view down to 10 as well.
        const QSignalBlocker Block(spnRows);
        spnRows->setValue(FView->HeaderPanelRowCount());
    }
    // Read after the layout has been restored, since the layout can switch the group panel on or
    // off.
    if (itmGrouping)
        itmGrouping->setChecked(FView->GroupPanelVisible());
    // A key field set by the descendant is kept; detection only fills the gap. The key is needed
    // to find the row again after a search and to hand over selected rows.
    if (KeyField.isEmpty())
        AutoDetectKeyField();
}

// Saves the layout while the view still exists, and only if the settings were opened. The line
// breaks are escaped in the way AfterConstruction undoes. The settings are released before the
// inherited clean-up runs.
void TfrmZOLTSearchExBase::FormDestroy(TObject *Sender) {
    if (Settings && FView) {
        Settings->LookUp(FView->Control()->Name())
            ->SetAsString(ZOLTLib::EscapeLineBreaks(FView->LayoutText()));
        Settings->WriteConfigToStorage();
    }
    Settings.reset();
    TfrmZOLTDBForm::FormDestroy(Sender);
}

void TfrmZOLTSearchExBase::FormShow(TObject *Sender) {
    TfrmZOLTDBForm::FormShow(Sender);
    itmHelp->setVisible(IsHelpAvailable());
    // Leaving the manager open makes sense only for an MDI window, so the button is hidden for the
    // other show styles.
    itmLeaveOpen->setVisible(FormShowStyle == TZOLTFormShowStyle::fssMDI);
}

// The inherited answer comes first and is replaced for kind 3, the window caption. This file also
// asks for kind 2, the text for the view right check, and kind 4, the record name.
void TfrmZOLTSearchExBase::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTDBForm::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = sSearchManager();
}

void TfrmZOLTSearchExBase::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                       TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    // A change of tablet mode sets the screen keys anew and overrides what the user chose with the
    // button in this window.
    if (Msg == SearchTabletModeChanged) {
        itmScreenKeys->setChecked(ZOLTGlobals() && ZOLTGlobals()->TabletMode);
        ApplyScreenKeys();
    }
}

QString TfrmZOLTSearchExBase::RecordName() {
    QString Name;
    FormNeedString(4, Name);
    return Name.isEmpty() ? sSearchItem() : Name;
}

// -- modes

void TfrmZOLTSearchExBase::SetManageMode(TZOLTSearchManageMode Mode) {
    // Edit and Delete belong to manage mode and Select to select mode. Add is not touched, so it
    // stays available while a record is being chosen. The mode also decides what double click and
    // Enter do and which interface CheckForGo demands.
    ManageMode = Mode;
    const bool Manage = Mode == TZOLTSearchManageMode::mmManage;
    itmEdit->setVisible(Manage && !AddEditDeleteDisable);
    itmDelete->setVisible(Manage && !AddEditDeleteDisable);
    itmSelect->setVisible(!Manage);
}

void TfrmZOLTSearchExBase::PrepareToManage(QWidget *ParentForm) {
    MultiSelect = false;
    Center(ParentForm);
    SetInstructions(ZOLTSearchLib::ManageInstructions());
    SetManageMode(TZOLTSearchManageMode::mmManage);
}

void TfrmZOLTSearchExBase::PrepareToMiniManage(QWidget *ParentForm) {
    MultiSelect = false;
    // The small manager has no criteria side. The user works on the full list that MiniManage
    // loads, and Refresh reads it again.
    pnlLeft->setVisible(false);
    Center(ParentForm);
    SetManageMode(TZOLTSearchManageMode::mmManage);
}

void TfrmZOLTSearchExBase::PrepareToSelect(QWidget *ParentForm) {
    MultiSelect = false;
    Center(ParentForm);
    SetInstructions(ZOLTSearchLib::SelectInstructions());
    SetManageMode(TZOLTSearchManageMode::mmSelect);
}

void TfrmZOLTSearchExBase::PrepareToMultiSelect(QWidget *ParentForm) {
    // The view must allow several marked rows before the user sees it. MultiSelect is set last
    // because PrepareToSelect resets it to false; in the other order SelectAll would raise.
    FView->SetOptionBits(SearchMultiSelectOption, true);
    PrepareToSelect(ParentForm);
    MultiSelect = true;
}

// Call it after one of the Prepare methods, since it reads the ManageMode and MultiSelect they
// set. A missing result interface in select mode is a programming error and raises, while a
// missing right only returns false and leaves the reaction to the caller.
bool TfrmZOLTSearchExBase::CheckForGo() {
    if (ManageMode == TZOLTSearchManageMode::mmSelect && !SelectResultIntf)
        throw Exception(FormClassName(this) + QStringLiteral(": ResultIntf not defined!"));
    QString Key;
    FormNeedString(2, Key);
    if (!ZOLTSearchLib::MayView(this, KeyField, Key))
        return false;
    itmSelectAll->setVisible(MultiSelect);
    return true;
}

void TfrmZOLTSearchExBase::CloseRefused() {
    if (FormShowStyle == TZOLTFormShowStyle::fssMDI)
        Close();
}

// Prepares, checks the right and then opens with empty criteria and no rows. A refusal ends in
// Abort for every show style, so the caller's following code does not run either.
bool TfrmZOLTSearchExBase::Manage(QWidget *ParentForm) {
    PrepareToManage(ParentForm);
    if (!CheckForGo()) {
        // An MDI window is on the screen already: it must not stay usable without the right.
        CloseRefused();
        Abort();
    }
    // The null Sender means clear only. Passing itmShowAll here would load every record before the
    // user has entered anything.
    itmClearClick(nullptr);
    return AutoShowForm ? ClassFormShow() : true;
}

bool TfrmZOLTSearchExBase::MiniManage(QWidget *ParentForm) {
    PrepareToMiniManage(ParentForm);
    if (!CheckForGo()) {
        // A refused MDI window is closed and reported with false, while the other styles abort and
        // leave the window to the caller. Select does the same.
        if (FormShowStyle != TZOLTFormShowStyle::fssMDI)
            Abort();
        CloseRefused();
        return false;
    }
    // One call runs the whole chain: itmShowAllClick calls itmClearClick, that calls
    // itmSearchClick with itmShowAll, and GetResults receives true.
    itmShowAllClick(itmShowAll);
    return AutoShowForm ? ClassFormShow() : true;
}

bool TfrmZOLTSearchExBase::Select(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf,
                                  bool AutoShowResults, bool AllowMultiSelect,
                                  IZOLTSearchCheckValidity *CheckIntf) {
    // Both interfaces must be set before CheckForGo, which raises without a result interface. They
    // are called later from itmSelectClick, so for a window that stays open after this method
    // returns they have to remain usable until it closes.
    SelectResultIntf = ResultIntf;
    CheckValidityIntf = CheckIntf;
    if (AllowMultiSelect)
        PrepareToMultiSelect(ParentForm);
    else
        PrepareToSelect(ParentForm);
    if (!CheckForGo()) {
        if (FormShowStyle != TZOLTFormShowStyle::fssMDI)
            Abort();
        CloseRefused();
        return false;
    }
    // A search at opening uses the criteria as they stand and does not clear them, so values
    // filled in beforehand take effect. The other branch clears them.
    if (AutoShowResults)
        itmSearchClick(itmSearch);
    else
        itmClearClick(nullptr);
    return AutoShowForm ? ClassFormShow() : true;
}

// -- the cycle

void TfrmZOLTSearchExBase::SetInstructions(const QString &Text) {
    // The text is kept because UpdateFormInfo shows it again after each search, when a message
    // about missing records may have taken its place.
    Instructions = Text;
    ZOLTSearchLib::ShowInstructions(lblInstructions, Text, false);
}

void TfrmZOLTSearchExBase::SetAddEditDeleteDisable(bool Value) {
    // Hiding the buttons is not enough, because double click and Enter call itmEditClick directly.
    // The three click handlers therefore test the flag as well.
    AddEditDeleteDisable = Value;
    itmAdd->setVisible(!Value);
    itmEdit->setVisible(!Value);
    itmDelete->setVisible(!Value);
}

void TfrmZOLTSearchExBase::RefreshResults() {
    UpdateFormInfo(true);
}

void TfrmZOLTSearchExBase::StartSearch() {
    // Goes through the action and not straight to itmSearchClick, so the search runs inside
    // Guarded with itmSearch as Sender, just like a click on the button.
    itmSearch->trigger();
}

// The descendant overrides this to check the criteria. False stops the search before the old rows
// are touched.
bool TfrmZOLTSearchExBase::CheckValidity() {
    return true;
}

void TfrmZOLTSearchExBase::itmSearchClick(QObject *Sender) {
    // A value still being typed in the inspector is not yet stored. It must be posted before
    // CheckValidity and GetResults, or the search would run with the old criterion.
    insSearch->PostEditor();
    ClearBalloons();
    TZOLTSearchWaitCursor Wait;
    if (!CheckValidity())
        return;
    TDataSet *Data = DataSet();
    // Null stands for no row to return to. It stays so if the dataset was closed, has no key field
    // set or does not contain it.
    Variant Key = Null;
    {
        // The lock ends with this block, before the row is looked up again. Moving the focus needs
        // a view that has already taken in the new rows. The key is read first because GetResults
        // replaces the rows it comes from.
        TSearchViewLock Lock(FView.get(), Data);
        if (Data && Data->Active() && !KeyField.isEmpty())
            if (TField *Field = Data->FindField(KeyField))
                Key = Field->Value();
        GetResults(Sender && Sender == itmShowAll);
    }
    if (Data && Data->Active() && !Data->IsEmpty()) {
        // The user stays on the same record if it is still there. With key 42 before the search,
        // the cursor goes back to 42 when the new rows contain it; otherwise the first row gets
        // the focus. If that did not move the focus either, the focused row is refreshed.
        const bool Found = !VarIsNull(Key) && !KeyField.isEmpty() && Data->FindField(KeyField) &&
                           Data->Locate(KeyField, Key);
        if (!Found && !FView->GotoFirst())
            FView->RefreshFocused();
    }
    UpdateFormInfo(false);
    // The window can still be hidden here, because MiniManage and Select search before they show
    // it. The view can also be hidden by UpdateFormInfo when there are no rows, so both are
    // checked before the focus is set.
    if (isVisible() && FView->Control()->CanFocus())
        FView->Control()->SetFocus();
}

void TfrmZOLTSearchExBase::itmClearClick(QObject *Sender) {
    // A closed dataset has nothing to clear, so ClearDataset may rely on an open one. The criteria
    // are cleared in either case.
    if (TDataSet *Data = DataSet(); Data && Data->Active())
        ClearDataset();
    ClearParams();
    // For Show All the search follows and calls UpdateFormInfo itself at its end, so it is called
    // directly only on the other path.
    if (Sender && Sender == itmShowAll)
        itmSearchClick(itmShowAll);
    else
        UpdateFormInfo(false);
}

void TfrmZOLTSearchExBase::itmShowAllClick(QObject *) {
    itmClearClick(itmShowAll);
}

void TfrmZOLTSearchExBase::UpdateFormInfo(bool Requery) {
    TDataSet *Data = DataSet();
    // A requery is made only for an open dataset, so Refresh before the first search does not
    // start one. The search calls this method again with false, which ends the recursion after one
    // level. Open is then read anew, because GetResults may have closed the dataset.
    bool Open = Data && Data->Active();
    if (Open && Requery) {
        itmSearchClick(itmSearch);
        Open = Data->Active();
    }
    const bool HasRows = Open && !Data->IsEmpty();
    // With no rows the view is hidden and the instructions stand alone. Open without rows is the
    // one case that asks for the message about missing records; a dataset not yet opened shows the
    // normal instructions.
    FView->Control()->SetVisible(HasRows);
    // The mode's instructions come back with rows too, not only while nothing is open: a
    // "no matching records" left standing over a list of rows would be plainly wrong.
    ZOLTSearchLib::ShowInstructions(lblInstructions, Instructions, Open && !HasRows);
    if (ManageMode == TZOLTSearchManageMode::mmManage) {
        itmEdit->setEnabled(HasRows);
        itmDelete->setEnabled(HasRows);
    } else {
        itmSelect->setEnabled(HasRows);
    }
    // The count comes from the view and takes top level entries, so a grouped or nested view can
    // show fewer than the dataset holds. Without rows it is a plain 0.
    pnlResultCount->setText(QString::number(HasRows ? FView->TopLevelCount() : 0) +
                            sSearchResults());
}

void TfrmZOLTSearchExBase::ViewDblClick() {
    TDataSet *Data = DataSet();
    // A double click can also reach an empty view, where there is no record to edit or select.
    if (!Data || !Data->Active() || Data->IsEmpty())
        return;
    if (ManageMode == TZOLTSearchManageMode::mmManage)
        itmEditClick(itmEdit);
    else
        itmSelectClick(itmSelect);
}

void TfrmZOLTSearchExBase::ResultViewKeyDown(int &Key) {
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return;
    // The key is cleared before the action runs, as the sign to both callers that it has been
    // used. Return and the keypad's Enter are treated alike.
    Key = 0;
    if (ManageMode == TZOLTSearchManageMode::mmManage)
        itmEditClick(itmEdit);
    else
        itmSelectClick(itmSelect);
}

void TfrmZOLTSearchExBase::itmSelectClick(QObject *) {
    if (CheckValidityIntf) {
        // Starts as true, so an interface that does not touch the value lets the selection pass.
        // False leaves the window as it is, and the user can choose again.
        bool Valid = true;
        CheckValidityIntf->ZOLTSearchCheckValidity(this, Valid);
        if (!Valid)
            return;
    }
    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    TDataSet *Data = DataSet();
    if (SelectResultIntf && Data && Data->Active() && !Data->IsEmpty()) {
        // With no row marked, the current row is handed over in a single call with Done true.
        // Otherwise the marked rows are walked with the view locked, because the cursor moves from
        // row to row. KeyField must name a field of the dataset in both cases.
        if (FView->SelectedCount() < 1) {
            SelectResultIntf->ZOLTSearchSelectResult(this, Data->FieldByName(KeyField)->Value(),
                                                     true, Cancel);
        } else {
            TSearchViewLock Lock(FView.get(), Data);
            ZOLTSearchLib::HandOverRows(
                *Data, FView->SelectedBookmarks(*Data), KeyField,
                [this](const Variant &ID, bool Done, TZOLTSearchCancel &Cancel) {
                    SelectResultIntf->ZOLTSearchSelectResult(this, ID, Done, Cancel);
                },
                Cancel);
        }
    }
    // Only scCancelClose keeps the window open; other values let it finish by its show style. The
    // argument false makes Select ignore the Leave Manager Open button, which counts only after
    // Add and Edit.
    if (Cancel != TZOLTSearchCancel::scCancelClose)
        FinishByShowStyle(false);
}

void TfrmZOLTSearchExBase::FinishByShowStyle(bool HonourLeaveOpen) {
    ZOLTSearchLib::FinishByShowStyle(this, HonourLeaveOpen && itmLeaveOpen->isChecked());
}

void TfrmZOLTSearchExBase::itmAddClick(QObject *) {
    if (AddEditDeleteDisable)
        return;
    Add();
    FinishByShowStyle(true);
}

void TfrmZOLTSearchExBase::itmEditClick(QObject *) {
    if (AddEditDeleteDisable)
        return;
    Edit();
    FinishByShowStyle(true);
}

void TfrmZOLTSearchExBase::itmDeleteClick(QObject *) {
    // Unlike Add and Edit, deleting does not finish the window, so the user can go on with the
    // next row.
    if (!AddEditDeleteDisable)
        Delete();
}

void TfrmZOLTSearchExBase::SelectAll() {
    // Calling this in single select mode is a programming error and raises, while a closed dataset
    // is normal before the first search and is passed over quietly.
    if (!MultiSelect)
        throw Exception(FormClassName(this) +
                        QStringLiteral(": SelectAll cannot be called in non-multiselect mode!"));
    TDataSet *Data = DataSet();
    if (!Data || !Data->Active())
        return;
    FView->SelectAll();
}

void TfrmZOLTSearchExBase::itmScreenKeysClick(QObject *) {
    ApplyScreenKeys();
}

void TfrmZOLTSearchExBase::ApplyScreenKeys() {
    const bool On = itmScreenKeys->isChecked();
    keyMain->SetVisible(On);
    lblScreenKeys->setVisible(On);
}

void TfrmZOLTSearchExBase::itmPickColumnsClick(QObject *) {
    FView->ColumnsCustomizing();
}

void TfrmZOLTSearchExBase::itmGroupingClick(QObject *) {
    if (itmGrouping)
        FView->SetGroupPanelVisible(itmGrouping->isChecked());
}

void TfrmZOLTSearchExBase::keyPressEvent(QKeyEvent *Event) {
    // Escape closes the window and is not passed on, so the inherited handling does not see it.
    // Guarded is needed because this is called straight from Qt's event delivery.
    if (Event->key() == Qt::Key_Escape) {
        Guarded([&] { Close(); });
        return;
    }
    TfrmZOLTDBForm::keyPressEvent(Event);
}

// The last parameter is ignored, so display and editing get the same text. The second handler
// differs from this one only in the flag it gives to BoolText.
void TfrmZOLTSearchExBase::ParentStrToBoolGetText(TField *Sender, QString &Text, bool) {
    Text = ZOLTSearchLib::BoolText(Sender, true);
}

void TfrmZOLTSearchExBase::ParentStrToBoolGetTextNoInv(TField *Sender, QString &Text, bool) {
    Text = ZOLTSearchLib::BoolText(Sender, false);
}

// -- the registry -----------------------------------------------------------------------------

TfrmZOLTSearchExBaseClass::~TfrmZOLTSearchExBaseClass() = default;

TZOLTManagers::TZOLTManagers() = default;
TZOLTManagers::~TZOLTManagers() = default;

// The two lists run in parallel: index i of one belongs to index i of the other, so both must
// change together. Only the address of the class is stored, and it must stay valid until Remove.
// Duplicates are not refused; the earlier entry answers.
void TZOLTManagers::Add(const QString &DataID, const TfrmZOLTSearchExBaseClass &FormClass) {
    FDataIDs.append(DataID);
    FClasses.append(&FormClass);
}

void TZOLTManagers::Remove(const QString &DataID, const TfrmZOLTSearchExBaseClass &FormClass) {
    // ID and class must both match, so one class cannot remove another's entry for the same ID. If
    // A and B are registered for one ID, A is found first, and after A is removed B takes over.
    // The method returns after one removal, as the indices behind it have moved.
    for (int i = 0; i < FDataIDs.size(); ++i)
        if (FClasses.at(i) == &FormClass &&
            FDataIDs.at(i).compare(DataID, Qt::CaseInsensitive) == 0) {
            FDataIDs.removeAt(i);
            FClasses.removeAt(i);
            return;
        }
}

// Upper and lower case do not matter. An unknown ID gives null, on which Manage and Select open
// nothing and raise nothing.
const TfrmZOLTSearchExBaseClass *TZOLTManagers::FindManagerClass(const QString &DataID) const {
    for (int i = 0; i < FDataIDs.size(); ++i)
        if (FDataIDs.at(i).compare(DataID, Qt::CaseInsensitive) == 0)
            return FClasses.at(i);
    return nullptr;
}

namespace {

// A window the registry made and whose opening failed goes again instead of lingering unseen.
template <class F> void OpenOrRelease(TfrmZOLTSearchExBase *Form, F &&Open) {
    // The opening may already have closed and destroyed the form before the exception arrives
    // here. The guarded pointer is null in that case, and Releasing keeps a form on its way out
    // from being released twice. The exception goes on to the caller, a silent Abort included. A
    // mere false result releases nothing here.
    QPointer<TfrmZOLTSearchExBase> Guard(Form);
    try {
        Open();
    } catch (...) {
        if (Guard && !Guard->Releasing())
            Guard->Release();
        throw;
    }
}

} // namespace

void TZOLTManagers::Manage(const QString &DataID, QWidget *ParentForm) {
    if (const TfrmZOLTSearchExBaseClass *Class = FindManagerClass(DataID)) {
        TfrmZOLTSearchExBase *Form = Class->CreateMDI(&Application(), false);
        OpenOrRelease(Form, [&] { Form->Manage(ParentForm); });
    }
}

// The check interface comes before the result interface here, while the form's own Select expects
// them the other way round; the call below changes the order. The form's result is not passed on,
// so the caller learns of a choice only through ResultIntf.
void TZOLTManagers::Select(const QString &DataID, QWidget *ParentForm, bool AutoShowResults,
                           bool AllowMultiSelect, IZOLTSearchCheckValidity *CheckIntf,
                           IZOLTSearchSelectResult *ResultIntf, TZOLTFormHandler *FormHandler) {
    if (const TfrmZOLTSearchExBaseClass *Class = FindManagerClass(DataID)) {
        TfrmZOLTSearchExBase *Form = Class->CreateSimModal(&Application(), FormHandler);
        OpenOrRelease(Form, [&] {
            Form->Select(ParentForm, ResultIntf, AutoShowResults, AllowMultiSelect, CheckIntf);
        });
    }
}

TZOLTManagers *ZOLTManagers() {
    // Built at the first call, so registrars that run during program start can use it in whatever
    // order their files are initialised. It is finished before such a registrar's constructor ends
    // and is therefore destroyed after it, so the registrar's Remove still finds it.
    static TZOLTManagers Managers;
    return &Managers;
}

TZOLTManagerRegistrar::TZOLTManagerRegistrar(const QString &DataID,
                                             const TfrmZOLTSearchExBaseClass &FormClass)
    : FDataID(DataID)
    , FFormClass(FormClass) {
    // The entry lives as long as this object. ID and class are kept because the destructor needs
    // the same pair, and Remove recognises the class by its address.
    ZOLTManagers()->Add(FDataID, FFormClass);
}

TZOLTManagerRegistrar::~TZOLTManagerRegistrar() {
    ZOLTManagers()->Remove(FDataID, FFormClass);
}

// -- the plug-in wrapper ----------------------------------------------------------------------

TZOLTSearchExPlugInWrapper::TZOLTSearchExPlugInWrapper(const TfrmZOLTSearchExBaseClass &FormClass,
                                                       bool Sizeable, bool MiniManage)
    : Class(FormClass)
    , Sizeable(Sizeable)
    , MiniManage(MiniManage) {}

TZOLTSearchExPlugInWrapper::~TZOLTSearchExPlugInWrapper() = default;

// Opens an MDI window without a parent form; the text passed in is not used. MiniManage, fixed at
// construction, decides between the full list without criteria and the normal manager.
void TZOLTSearchExPlugInWrapper::Execute(const QString &) {
    TfrmZOLTSearchExBase *Form = Class.CreateMDI(&Application(), Sizeable);
    OpenOrRelease(Form, [&] {
        if (MiniManage)
            Form->MiniManage(nullptr);
        else
            Form->Manage(nullptr);
    });
}

bool TZOLTSearchExPlugInWrapper::Select(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf,
                                        IZOLTSearchCheckValidity *CheckIntf, bool AllowMultiSelect,
                                        bool AutoShowResults) {
    TfrmZOLTSearchExBase *Form = Class.CreateSimModal(&Application(), nullptr);
    // The value is carried out of the lambda through this variable. It is returned only when the
    // opening succeeds, because OpenOrRelease throws again after a failure.
    bool Result = false;
    OpenOrRelease(Form, [&] {
        Result = Form->Select(ParentForm, ResultIntf, AutoShowResults, AllowMultiSelect, CheckIntf);
    });
    return Result;
}
