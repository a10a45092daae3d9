/*
 * Runs a search form with its criteria, its result grid and the modes in which rows are managed or
 * picked. Entry methods such as Select store their callbacks and go through Start, which prepares
 * the mode, checks the right to view and shows the form. A search fills cdsSearch through the
 * GetResults hook or through a query built by the FillSQL hooks, sorts it by an index and calls
 * UpdateFormInfo, which fits labels, grid and actions to the rows. Selecting hands key values to
 * ResultProc, after which the form finishes as its show style asks.
 */
#include "uZOLTSearch.h"

#include "uZOLTGlobals.h"
#include "uZOLTUIHelper.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "KelButton.h"
#include "qnResImageList.h"

#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Each use defines a function, so the text is translated at the call. A constant set at start-up
// would miss a translator installed later.
#define KV_CLASSIC_TEXT(Name, Text)                                                                \
    QString Name() {                                                                               \
        return QCoreApplication::translate("uZOLTSearch", Text);                                   \
    }
KV_CLASSIC_TEXT(sClassicManager, "Manager")
KV_CLASSIC_TEXT(sClassicItem, "item")
KV_CLASSIC_TEXT(sClassicHelpHint, "Brings up help for the screen that you are currently on")
#undef KV_CLASSIC_TEXT

const QString ClassicSortIndexName = QStringLiteral("ZOLTSearchIndex");
// Serves both the form layout and the width worked out in PrepareToMiniManage, which keeps the two
// in step.
constexpr int ClassicMargin = 8;

// A push button that runs its action and shows as the action is: visible and enabled.
void BindSearchButton(TKelButton *Button, QAction *Action) {
    // The click goes through trigger(), so it has no effect while the action is disabled.
    Button->OnClick = [Action](TObject *) { Action->trigger(); };
    // State is copied only when the action signals a change, not at binding. Button is the context
    // object, so the connection ends with it.
    QObject::connect(Action, &QAction::changed, Button, [Button, Action] {
        Button->SetVisible(Action->isVisible());
        Button->SetEnabled(Action->isEnabled());
    });
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTSearch, TfrmZOLTDBForm)

TfrmZOLTSearch::TfrmZOLTSearch(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(sClassicManager());
    SetClientWidth(760);
    SetClientHeight(460);

    // The action passes itself to the handler as Sender, which is how actSearchExecute and
    // actClearExecute recognise Show All. With a null Execute nothing is connected and the caller
    // wires the action itself.
    auto NewAction = [this](const char *Name, const QString &Text,
                            void (TfrmZOLTSearch::*Execute)(QObject *)) {
        auto *Action = new QAction(Text, this);
        Action->setObjectName(QLatin1String(Name));
        // Adding the action to the form lets its shortcut work although no menu or toolbar holds
        // the action.
        addAction(Action);
        if (Execute)
            connect(Action, &QAction::triggered, this,
                    [this, Action, Execute] { Guarded([&] { (this->*Execute)(Action); }); });
        return Action;
    };
    actAdd = NewAction("actAdd", QStringLiteral("&Add"), &TfrmZOLTSearch::actAddExecute);
    actAdd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    actEdit = NewAction("actEdit", QStringLiteral("&Edit"), &TfrmZOLTSearch::actEditExecute);
    actDelete =
        NewAction("actDelete", QStringLiteral("&Delete"), &TfrmZOLTSearch::actDeleteExecute);
    actDelete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    actSelect = NewAction("actSelect", QStringLiteral("Select"), &TfrmZOLTSearch::actSelectExecute);
    actClose = NewAction("actClose", QStringLiteral("&Close"), nullptr);
    connect(actClose, &QAction::triggered, this, [this] { Guarded([&] { Close(); }); });
    actSearch = NewAction("actSearch", QStringLiteral("Search"), &TfrmZOLTSearch::actSearchExecute);
    actClear = NewAction("actClear", QStringLiteral("Clear"), &TfrmZOLTSearch::actClearExecute);
    // Shares its handler with Clear: actClearExecute sees actShowAll as the sender and searches
    // after clearing.
    actShowAll =
        NewAction("actShowAll", QStringLiteral("Show All"), &TfrmZOLTSearch::actClearExecute);
    actSelectAll = NewAction("actSelectAll", QStringLiteral("Select All"), nullptr);
    connect(actSelectAll, &QAction::triggered, this, [this] { Guarded([&] { SelectAll(); }); });
    actPrint = NewAction("actPrint", QStringLiteral("Print"), nullptr);

    // Sets the member through the reference and also returns it, so one call can fill the field
    // and feed addWidget. A null Action leaves the button's click to be assigned elsewhere.
    auto NewButton = [this](TKelButton *&Button, const char *Name, const QString &Caption,
                            QWidget *Parent, QAction *Action) {
        Button = new TKelButton(this);
        Button->SetName(QLatin1String(Name));
        Button->SetCaption(Caption);
        Button->setParent(Parent);
        if (Action)
            BindSearchButton(Button, Action);
        return Button;
    };

    auto *FormLayout = new QHBoxLayout(this);
    FormLayout->setContentsMargins(ClassicMargin, ClassicMargin, ClassicMargin, ClassicMargin);

    boxSearch = new QGroupBox(QStringLiteral("Search Criteria"), this);
    boxSearch->setObjectName(QStringLiteral("boxSearch"));
    auto *SearchLayout = new QVBoxLayout(boxSearch);
    auto *SearchButtons = new QHBoxLayout;
    SearchButtons->addWidget(
        NewButton(bbnSearch, "bbnSearch", QStringLiteral("Search"), boxSearch, actSearch));
    SearchButtons->addWidget(
        NewButton(bbnClear, "bbnClear", QStringLiteral("Clear"), boxSearch, actClear));
    SearchButtons->addWidget(
        NewButton(bbnShowAll, "bbnShowAll", QStringLiteral("Show All"), boxSearch, actShowAll));
    SearchLayout->addLayout(SearchButtons);
    pgeSearch = new QTabWidget(boxSearch);
    pgeSearch->setObjectName(QStringLiteral("pgeSearch"));
    tabStandard = new QWidget(pgeSearch);
    tabStandard->setObjectName(QStringLiteral("tabStandard"));
    pgeSearch->addTab(tabStandard, QStringLiteral("Standard"));
    SearchLayout->addWidget(pgeSearch, 1);
    FormLayout->addWidget(boxSearch);

    boxResults = new QGroupBox(QStringLiteral("Results and Management"), this);
    boxResults->setObjectName(QStringLiteral("boxResults"));
    auto *ResultsLayout = new QVBoxLayout(boxResults);
    lblInstructions = new QLabel(boxResults);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setWordWrap(true);
    ResultsLayout->addWidget(lblInstructions);
    cdsSearch = new TClientDataSet(this);
    cdsSearch->SetName(QStringLiteral("cdsSearch"));
    dsrSearch = new TDataSource(this);
    dsrSearch->SetName(QStringLiteral("dsrSearch"));
    // The grid reads cdsSearch through this source in both fill modes; only what feeds cdsSearch
    // differs.
    dsrSearch->SetDataSet(cdsSearch);
    grdSearch = new TdxDBGrid(this);
    grdSearch->SetName(QStringLiteral("grdSearch"));
    grdSearch->SetDataSource(dsrSearch);
    // The form keeps the sort order itself, through an index of the dataset.
    grdSearch->SetOptions(DBGridOption(TDBGridOption::gopRowSelect) |
                          DBGridOption(TDBGridOption::gopColumnSizing));
    ResultsLayout->addWidget(grdSearch, 1);
    pnlButtons = new QWidget(boxResults);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto *ButtonsLayout = new QHBoxLayout(pnlButtons);
    ButtonsLayout->setContentsMargins(0, 0, 0, 0);
    lblRecordCountLabel = new QLabel(QStringLiteral("Number of Matches:"), pnlButtons);
    lblRecordCountLabel->setObjectName(QStringLiteral("lblRecordCountLabel"));
    lblRecordCount = new QLabel(pnlButtons);
    lblRecordCount->setObjectName(QStringLiteral("lblRecordCount"));
    ButtonsLayout->addWidget(lblRecordCountLabel);
    ButtonsLayout->addWidget(lblRecordCount);
    ButtonsLayout->addStretch(1);
    chkLeaveWindowOpen = new QCheckBox(QStringLiteral("Leave manage window open"), pnlButtons);
    chkLeaveWindowOpen->setObjectName(QStringLiteral("chkLeaveWindowOpen"));
    ButtonsLayout->addWidget(chkLeaveWindowOpen);
    ButtonsLayout->addWidget(
        NewButton(bbnSelect, "bbnSelect", QStringLiteral("Select"), pnlButtons, actSelect));
    ButtonsLayout->addWidget(
        NewButton(bbnEdit, "bbnEdit", QStringLiteral("&Edit"), pnlButtons, actEdit));
    ButtonsLayout->addWidget(
        NewButton(bbnAdd, "bbnAdd", QStringLiteral("&Add"), pnlButtons, actAdd));
    ButtonsLayout->addWidget(
        NewButton(bbnDelete, "bbnDelete", QStringLiteral("&Delete"), pnlButtons, actDelete));
    ButtonsLayout->addWidget(
        NewButton(bbnPrint, "bbnPrint", QStringLiteral("Print"), pnlButtons, nullptr));
    ButtonsLayout->addWidget(
        NewButton(bbnClose, "bbnClose", QStringLiteral("&Close"), pnlButtons, actClose));
    bbnClose->SetCancel(true);
    ButtonsLayout->addWidget(
        NewButton(bbnHelp, "bbnHelp", QStringLiteral("&Help"), pnlButtons, nullptr));
    // A help context of 0 or less makes the click do nothing.
    bbnHelp->OnClick = [this](TObject *) {
        if (HelpContext() > 0)
            ShowHelpContext(HelpContext());
    };
    ResultsLayout->addWidget(pnlButtons);
    FormLayout->addWidget(boxResults, 1);

    popManage = new QMenu(this);
    popManage->setObjectName(QStringLiteral("popManage"));
    // The menu gets an item of its own instead of the action, so popManagePopup can hide the item
    // without hiding the buttons bound to the action. The text is copied once, here.
    auto MenuItem = [this](const char *Name, QAction *Action) {
        auto *Item = popManage->addAction(Action->text());
        Item->setObjectName(QLatin1String(Name));
        connect(Item, &QAction::triggered, Action, &QAction::trigger);
        return Item;
    };
    itmSelect = MenuItem("itmSelect", actSelect);
    itmEdit = MenuItem("itmEdit", actEdit);
    popManage->addSeparator();
    itmAdd = MenuItem("itmAdd", actAdd);
    itmDelete = MenuItem("itmDelete", actDelete);
    popManage->addSeparator();
    itmSelectAll = MenuItem("itmSelectAll", actSelectAll);
    // Visibility is settled at each opening, because the mode is set only after the menu has been
    // built.
    connect(popManage, &QMenu::aboutToShow, this, [this] { Guarded([&] { popManagePopup(); }); });
    // The grid's pop-up, once mini-manage gives it one.
    connect(grdSearch, &QWidget::customContextMenuRequested, popManage, [this](const QPoint &Pos) {
        // Qt emits this signal only under the CustomContextMenu policy, which PrepareToMiniManage
        // sets. The position is relative to the viewport, while popup expects screen coordinates.
        popManage->popup(grdSearch->viewport()->mapToGlobal(Pos));
    });

    // The click callback carries no modifier keys, so they are read from the keyboard state here.
    grdSearch->OnColumnClick = [this](TObject *, TDBGridColumn *Column) {
        grdSearchTitleClick(Column, QGuiApplication::keyboardModifiers());
    };
    grdSearch->OnDblClick = [this](TObject *) { GridDblClick(); };
    // The default button follows the focus: inside the grid it is Edit or Select, depending on the
    // mode, and on leaving it is Search again if UseEnter allows.
    grdSearch->OnEnter = [this](TObject *) {
        (ManageMode == TZOLTSearchManageMode::mmManage ? bbnEdit : bbnSelect)->SetDefault(true);
    };
    grdSearch->OnExit = [this](TObject *) {
        if (UseEnter())
            bbnSearch->SetDefault(true);
    };
}

TfrmZOLTSearch::~TfrmZOLTSearch() = default;

void TfrmZOLTSearch::FormCreate(TObject *Sender) {
    TfrmZOLTDBForm::FormCreate(Sender);
    SortOrder.clear();
    AutoShowForm = true;
    // Set directly, since the constructor made no query or provider that SetManualFill would have
    // to remove.
    FManualFill = true;
    const std::pair<TKelButton *, const char *> Glyphs[] = {
        {bbnSearch, "ZOLTSearchSmall"},   {bbnClear, "ZOLTClearSmall"},
        {bbnShowAll, "ZOLTShowAllSmall"}, {bbnClose, "ZOLTCloseSmall"},
        {bbnPrint, "ZOLTPrintSmall"},     {bbnHelp, "ZOLTHelpSmall"},
        {bbnAdd, "ZOLTAddSmall"},         {bbnEdit, "ZOLTEditSmall"},
        {bbnDelete, "ZOLTDeleteSmall"},   {bbnSelect, "ZOLTSelectSmall"}};
    for (const auto &[Button, Name] : Glyphs)
        Button->SetGlyph(ZOLTResImage(QLatin1String(Name)));

    QString Name;
    // The answer for kind 4 is the name worked into the hints below; an empty answer falls back to
    // the general word.
    FormNeedString(4, Name);
    if (Name.isEmpty())
        Name = sClassicItem();
    bbnHelp->SetHint(sClassicHelpHint());
    bbnAdd->SetHint(ZOLTSearchLib::AddHint(Name));
    bbnEdit->SetHint(ZOLTSearchLib::EditHint(Name));
    bbnDelete->SetHint(ZOLTSearchLib::DeleteHint(Name));
    bbnSelect->SetHint(ZOLTSearchLib::SelectHint(Name));
    bbnSearch->SetHint(ZOLTSearchLib::SearchHint());
    bbnClear->SetHint(ZOLTSearchLib::ClearHint());
    bbnShowAll->SetHint(ZOLTSearchLib::ShowAllHint());
    bbnClose->SetHint(ZOLTSearchLib::CloseHint());
    QString Caption;
    // The method in this class already answers kind 3 with the default caption, so the fallback
    // below matters only when an override leaves the text empty.
    FormNeedString(3, Caption);
    SetCaption(Caption.isEmpty() ? sClassicManager() : Caption);
}

void TfrmZOLTSearch::FormDestroy(TObject *Sender) {
    // Going back to manual fill detaches cdsSearch and deletes the query and provider before the
    // base takes the form down. In manual mode this does nothing.
    SetManualFill(true);
    SortOrder.clear();
    TfrmZOLTDBForm::FormDestroy(Sender);
}

void TfrmZOLTSearch::FormShow(TObject *Sender) {
    TfrmZOLTDBForm::FormShow(Sender);
    if (UseEnter())
        bbnSearch->SetDefault(true);
    bbnHelp->SetVisible(IsHelpAvailable());
    chkLeaveWindowOpen->setVisible(FormShowStyle == TZOLTFormShowStyle::fssMDI);
}

void TfrmZOLTSearch::FormNeedString(int Kind, QString &Text) {
    // The base answers first, but for kind 3 its answer is then replaced.
    TfrmZOLTDBForm::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = sClassicManager();
}

bool TfrmZOLTSearch::UseEnter() const {
    TInterfacePtr<IZOLTGlobalsUIHelper> Intf;
    // Enter searches unless the globals offer a UI helper that says otherwise. Supports must come
    // first, as it fills Intf for the second test.
    return !Supports(ZOLTGlobals(), Intf) || Intf->UIHelper()->UseEnter();
}

bool TfrmZOLTSearch::MultiSelectOn() const {
    return grdSearch->HasOption(TDBGridOption::gopMultiSelect);
}

// -- fill modes

void TfrmZOLTSearch::SetManualFill(bool Value) {
    // Without this test a second switch to query fill would create another query and provider and
    // lose the pointers to the first pair.
    if (Value == FManualFill)
        return;
    FManualFill = Value;
    if (Value) {
        // The name is cleared first so that cdsSearch does not refer to a provider being deleted;
        // the provider then goes before the query it reads from.
        cdsSearch->SetProviderName(QString());
        delete dspSearch;
        dspSearch = nullptr;
        delete qrySearch;
        qrySearch = nullptr;
        return;
    }
    qrySearch = new TZOLTAbstractQuery(this);
    qrySearch->SetName(QStringLiteral("qrySearch"));
    dspSearch = new TDataSetProvider(this);
    dspSearch->SetName(QStringLiteral("dspSearch"));
    dspSearch->SetDataSet(qrySearch);
    // The link is by name, so this text must match the name given to the provider above.
    cdsSearch->SetProviderName(QStringLiteral("dspSearch"));
}

void TfrmZOLTSearch::SetConnectionName(const QString &Name) {
    if (Name != FConnectionName)
        FConnectionName = Name;
}

void TfrmZOLTSearch::SetInstructions(const QString &Text) {
    // The text is kept because UpdateFormInfo needs it again after each search.
    FInstructions = Text;
    ZOLTSearchLib::ShowInstructions(lblInstructions, Text, false);
}

// -- the hooks

void TfrmZOLTSearch::SortOrderChanged() {}
// A descendant supplies GetResults for manual fill, or FillSQLStringList and FillSQLParams for
// query fill. The flag is true for Show All.
void TfrmZOLTSearch::GetResults(bool) {}
void TfrmZOLTSearch::FillSQLStringList(TStrings &, bool) {}
void TfrmZOLTSearch::FillSQLParams(bool) {}
void TfrmZOLTSearch::SizeGridCols() {}
// False ends actSearchExecute before it touches the results on display.
bool TfrmZOLTSearch::CheckValidity() {
    return true;
}

// -- searching

void TfrmZOLTSearch::actSearchExecute(QObject *Sender) {
    ClearBalloons();
    TZOLTSearchWaitCursor Wait;
    if (!CheckValidity())
        return;
    // Any other sender, null included, means an ordinary search by the criteria.
    const bool ShowAll = Sender && Sender == actShowAll;
    if (FManualFill) {
        // Old rows go before the hook runs, so the results of two searches do not mix. A dataset
        // that is still closed is left for GetResults to open.
        if (cdsSearch->Active())
            cdsSearch->EmptyDataSet();
        GetResults(ShowAll);
    } else {
        TStringList SQL;
        FillSQLStringList(SQL, ShowAll);
        // The parameters are passed as a callback, so RunQuery decides at which point
        // FillSQLParams runs.
        ZOLTSearchLib::RunQuery(*cdsSearch, *qrySearch, SQL, [&] { FillSQLParams(ShowAll); });
    }
    if (cdsSearch->Active()) {
        // A dataset without an index gets the first header column, ascending, as its order; an
        // index already in use is left alone.
        if (cdsSearch->IndexName().isEmpty()) {
            const QList<TDBGridColumn *> Columns = grdSearch->ColumnsInHeaderOrder();
            if (!Columns.isEmpty())
                AddToSortOrder(Columns.first(), nullptr, true, false);
        }
        // Makes the first row in sort order the current one after the fill and the sort.
        cdsSearch->First();
    }
    // Must precede the focus test, because it shows or hides the grid: without rows the grid is
    // hidden and the focus stays where it was. False avoids fetching again what was just fetched.
    UpdateFormInfo(false);
    if (isVisible() && grdSearch->isVisible())
        grdSearch->SetFocus();
}

void TfrmZOLTSearch::actClearExecute(QObject *Sender) {
    pgeSearch->setCurrentWidget(tabStandard);
    if (cdsSearch->Active()) {
        cdsSearch->EmptyDataSet();
        cdsSearch->Close();
    }
    // Passing actShowAll on is what makes the search a Show All. A plain clear only brings the
    // form in line with the closed dataset.
    if (Sender && Sender == actShowAll)
        actSearchExecute(actShowAll);
    else
        UpdateFormInfo(false);
}

// -- sorting

void TfrmZOLTSearch::grdSearchTitleClick(TDBGridColumn *Column, Qt::KeyboardModifiers Shift) {
    // A plain click sorts by this column alone, Shift appends it to the present order, and Ctrl
    // makes it descending. A click on City and then Shift+Ctrl on Name gives City ascending, then
    // Name descending.
    if (Column)
        AddToSortOrder(Column, nullptr, !(Shift & Qt::ShiftModifier),
                       (Shift & Qt::ControlModifier) != 0);
}

// Column or Field must be given, as UpdateSortOrder takes the name from Field if it is set and
// otherwise from Column.
void TfrmZOLTSearch::AddToSortOrder(TDBGridColumn *Column, TField *Field, bool ClearFirst,
                                    bool Descending) {
    if (ClearFirst)
        SortOrder.clear();
    auto Entry = std::make_unique<TfrmZOLTSearchSort>();
    Entry->Column = Column;
    Entry->Field = Field;
    Entry->Descending = Descending;
    SortOrder.push_back(std::move(Entry));
    // The hook runs before the index is rebuilt, so what it changes in SortOrder still takes
    // effect.
    SortOrderChanged();
    UpdateSortOrder();
}

void TfrmZOLTSearch::ClearSortOrder() {
    SortOrder.clear();
    const QList<TDBGridColumn *> Columns = grdSearch->ColumnsInHeaderOrder();
    // Clearing falls back to the first column ascending; only a grid without columns ends up with
    // no order.
    if (!Columns.isEmpty())
        AddToSortOrder(Columns.first(), nullptr, true, false);
    else
        UpdateSortOrder();
}

void TfrmZOLTSearch::UpdateSortOrder() {
    cdsSearch->DisableControls();
    // The destructor turns the controls on again on the early return and on an exception too.
    struct TEnable {
        TClientDataSet *Data;
        ~TEnable() { Data->EnableControls(); }
    } Enable{cdsSearch};
    // The index is taken out of use before it is deleted, and it must be gone before AddIndex can
    // take the same name again.
    cdsSearch->SetIndexName(QString());
    if (cdsSearch->IndexDefs().IndexOf(ClassicSortIndexName) >= 0)
        cdsSearch->DeleteIndex(ClassicSortIndexName);
    // Tested only after the old index is removed, so an empty order really leaves the rows
    // unsorted.
    if (SortOrder.empty() || !cdsSearch->Active())
        return;
    QStringList Fields;
    QStringList DescFields;
    for (const auto &Entry : SortOrder) {
        const QString Name = Entry->Field ? Entry->Field->FieldName() : Entry->Column->FieldName();
        Fields << Name;
        if (Entry->Descending)
            DescFields << Name;
    }
    // City ascending and Name descending give the field list "City;Name" and the descending list
    // "Name". Upper and lower case sort together.
    cdsSearch->AddIndex(ClassicSortIndexName, Fields.join(QLatin1Char(';')),
                        IndexOption(TIndexOption::ixCaseInsensitive),
                        DescFields.join(QLatin1Char(';')));
    cdsSearch->SetIndexName(ClassicSortIndexName);
}

// -- state

void TfrmZOLTSearch::UpdateFormInfo(bool Refresh) {
    // Refresh reads again through the provider, which exists only in query fill; rows from
    // GetResults cannot be fetched this way.
    if (cdsSearch->Active() && Refresh && !FManualFill)
        cdsSearch->Refresh();
    // The two flags separate three states: closed, open without rows, and open with rows. Only the
    // middle one passes true to ShowInstructions below, so a form not yet searched is not treated
    // as a search without matches.
    const bool Open = cdsSearch->Active();
    const bool HasRows = Open && !cdsSearch->IsEmpty();
    lblRecordCount->setText(QString::number(Open ? cdsSearch->RecordCount() : 0));
    lblRecordCount->setVisible(HasRows);
    lblRecordCountLabel->setVisible(HasRows);
    grdSearch->SetVisible(HasRows);
    SizeGridCols();
    // As in the search form base: with rows the mode's instructions show again.
    ZOLTSearchLib::ShowInstructions(lblInstructions, FInstructions, Open && !HasRows);
    // Only the current mode's actions are updated; SetManageMode has hidden those of the other.
    if (ManageMode == TZOLTSearchManageMode::mmManage) {
        actEdit->setEnabled(HasRows);
        actDelete->setEnabled(HasRows);
        bbnPrint->SetEnabled(HasRows);
    } else {
        itmSelect->setEnabled(HasRows);
        actSelect->setEnabled(HasRows);
    }
}

void TfrmZOLTSearch::GridDblClick() {
    if (!cdsSearch->Active() || cdsSearch->IsEmpty())
        return;
    // Triggering the action, not calling its handler, keeps a disabled Edit or Select without
    // effect.
    if (ManageMode == TZOLTSearchManageMode::mmManage)
        actEdit->trigger();
    else
        actSelect->trigger();
}

void TfrmZOLTSearch::popManagePopup() {
    itmSelect->setVisible(ManageMode == TZOLTSearchManageMode::mmSelect);
    itmEdit->setVisible(ManageMode == TZOLTSearchManageMode::mmManage);
    itmDelete->setVisible(ManageMode == TZOLTSearchManageMode::mmManage);
}

// -- modes

void TfrmZOLTSearch::SetManageMode(TZOLTSearchManageMode Mode) {
    // The bound buttons follow through the actions' changed signal. actAdd is left alone, so
    // adding is possible in both modes.
    ManageMode = Mode;
    const bool Manage = Mode == TZOLTSearchManageMode::mmManage;
    actEdit->setVisible(Manage);
    actDelete->setVisible(Manage);
    actSelect->setVisible(!Manage);
}

void TfrmZOLTSearch::PrepareToManage(QWidget *ParentForm) {
    Center(ParentForm);
    SetInstructions(ZOLTSearchLib::ManageInstructions());
    SetManageMode(TZOLTSearchManageMode::mmManage);
    // The button has no action bound to it, so its visibility is set directly: it shows only when
    // something has assigned its OnClick.
    bbnPrint->SetVisible(bool(bbnPrint->OnClick));
}

void TfrmZOLTSearch::PrepareToMiniManage(QWidget *ParentForm) {
    boxSearch->setVisible(false);
    // With the criteria box hidden, the form shrinks to the results box and a margin on each side:
    // a box 500 wide gives 2 * 8 + 500 = 516. Center comes later so that it works with the new
    // width.
    SetClientWidth(2 * ClassicMargin + boxResults->width());
    grdSearch->setContextMenuPolicy(Qt::CustomContextMenu);
    Center(ParentForm);
    SetManageMode(TZOLTSearchManageMode::mmManage);
    actPrint->setVisible(bool(bbnPrint->OnClick));
    actClearExecute(actShowAll);
}

void TfrmZOLTSearch::PrepareToSelect(QWidget *ParentForm) {
    Center(ParentForm);
    SetInstructions(ZOLTSearchLib::SelectInstructions());
    SetManageMode(TZOLTSearchManageMode::mmSelect);
    actPrint->setVisible(false);
    bbnPrint->SetVisible(false);
}

void TfrmZOLTSearch::PrepareToMultiSelect(QWidget *ParentForm) {
    // Set during preparation because CheckForGo, which runs next, reads this option to decide
    // whether Select All is shown.
    grdSearch->SetOption(TDBGridOption::gopMultiSelect, true);
    PrepareToSelect(ParentForm);
}

bool TfrmZOLTSearch::CheckForGo() {
    // Select mode without a receiver is a programming error, so it throws, whereas a missing right
    // returns false.
    if (ManageMode == TZOLTSearchManageMode::mmSelect && !ResultProc)
        throw Exception(FormClassName(this) + QStringLiteral(": ResultProc not defined!"));
    QString Key;
    FormNeedString(2, Key);
    if (!ZOLTSearchLib::MayView(this, KeyField, Key))
        return false;
    itmSelectAll->setVisible(MultiSelectOn());
    actSelectAll->setVisible(MultiSelectOn());
    return true;
}

void TfrmZOLTSearch::Gate() {
    if (CheckForGo())
        return;
    // An MDI window is on the screen already: it must not stay usable without the right.
    if (FormShowStyle == TZOLTFormShowStyle::fssMDI)
        Close();
    // Abort leaves by a silent exception, so Start does not reach ClassFormShow.
    Abort();
}

// Prepare must come before Gate, since CheckForGo depends on the mode and the multi-select option
// it sets.
bool TfrmZOLTSearch::Start(void (TfrmZOLTSearch::*Prepare)(QWidget *), QWidget *ParentForm,
                           QAction *ClearSender) {
    (this->*Prepare)(ParentForm);
    Gate();
    actClearExecute(ClearSender);
    // With AutoShowForm off the form is not shown here, and true says only that it is ready.
    return AutoShowForm ? ClassFormShow() : true;
}

bool TfrmZOLTSearch::Manage(QWidget *ParentForm) {
    return Start(&TfrmZOLTSearch::PrepareToManage, ParentForm, actClear);
}

bool TfrmZOLTSearch::MiniManage(QWidget *ParentForm) {
    return Start(&TfrmZOLTSearch::PrepareToMiniManage, ParentForm, actShowAll);
}

bool TfrmZOLTSearch::Select(QWidget *ParentForm, TZOLTSearchCheckValidity CheckProc,
                            TZOLTSearchSelectResult ResProc) {
    // Both callbacks are stored before Start, because CheckForGo throws in select mode while
    // ResultProc is empty.
    SearchCheckValidity = std::move(CheckProc);
    ResultProc = std::move(ResProc);
    return Start(&TfrmZOLTSearch::PrepareToSelect, ParentForm, actClear);
}

bool TfrmZOLTSearch::MultiSelect(QWidget *ParentForm, TZOLTSearchCheckValidity CheckProc,
                                 TZOLTSearchSelectResult ResProc) {
    SearchCheckValidity = std::move(CheckProc);
    ResultProc = std::move(ResProc);
    return Start(&TfrmZOLTSearch::PrepareToMultiSelect, ParentForm, actClear);
}

// -- hand-over and management

void TfrmZOLTSearch::FinishByShowStyle(bool HonourLeaveOpen) {
    // The check box counts only if the caller honours it: Add and Edit do, Select does not.
    ZOLTSearchLib::FinishByShowStyle(this, HonourLeaveOpen && chkLeaveWindowOpen->isChecked());
}

void TfrmZOLTSearch::actSelectExecute(QObject *) {
    // A refusal still finishes the form, but ResultProc receives nothing.
    if (SearchCheckValidity && !SearchCheckValidity(this)) {
        FinishByShowStyle(false);
        return;
    }
    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    if (ResultProc && cdsSearch->Active() && !cdsSearch->IsEmpty()) {
        // In multi-select mode with no row marked, the current row is handed over as in single
        // selection.
        if (!MultiSelectOn() || grdSearch->SelectedCount() < 1) {
            ResultProc(cdsSearch->FieldByName(KeyField)->Value(), true, Cancel);
        } else {
            // Controls stay off while the marked rows are handed over, and the destructor restores
            // them even if ResultProc throws.
            cdsSearch->DisableControls();
            struct TEnable {
                TClientDataSet *Data;
                ~TEnable() { Data->EnableControls(); }
            } Enable{cdsSearch};
            ZOLTSearchLib::HandOverRows(*cdsSearch, grdSearch->SelectedBookmarks(), KeyField,
                                        ResultProc, Cancel);
        }
    }
    // ResultProc keeps the form open by setting scCancelClose. When there was no row to hand over,
    // Cancel is unchanged and the form finishes.
    if (Cancel != TZOLTSearchCancel::scCancelClose)
        FinishByShowStyle(false);
}

// Only finishes the form; the adding itself is for a descendant to supply.
void TfrmZOLTSearch::actAddExecute(QObject *) {
    FinishByShowStyle(true);
}

void TfrmZOLTSearch::actEditExecute(QObject *) {
    FinishByShowStyle(true);
}

void TfrmZOLTSearch::actDeleteExecute(QObject *) {}

void TfrmZOLTSearch::SelectAll() {
    // CheckForGo hides the Select All action and menu item outside multi-select mode, so this
    // mainly stops calls made from code.
    if (!MultiSelectOn())
        throw Exception(FormClassName(this) +
                        QStringLiteral(": SelectAll cannot be called in non-multiselect mode!"));
    grdSearch->SelectAllRecords();
}

// Differs from ParentStrToBoolGetTextNoInv only in the flag given to BoolText.
void TfrmZOLTSearch::ParentStrToBoolGetText(TField *Sender, QString &Text, bool) {
    Text = ZOLTSearchLib::BoolText(Sender, true);
}

void TfrmZOLTSearch::ParentStrToBoolGetTextNoInv(TField *Sender, QString &Text, bool) {
    Text = ZOLTSearchLib::BoolText(Sender, false);
}

void TfrmZOLTSearch::SearchKeyPress(TObject *, QChar &Key) {
    // With UseEnter on, the key passes through untouched for the default button.
    if (Key != QLatin1Char('\r') || UseEnter())
        return;
    // The key is cleared to mark it as handled, and Enter then acts like Tab, moving the focus to
    // the next control.
    Key = QChar();
    SelectNext(QApplication::focusWidget(), true, true);
}
