/*
 * Lets the user pick, order and give shortcuts to the items of a link in two lists, available on
 * the left and selected on the right. Open fills both from the caller's item list and index lines,
 * and the click handlers move rows between them or within the selection. Until OK the rows are the
 * only working copy, so cancelling leaves the caller's lines untouched. GoodClick rebuilds those
 * lines from the rows and then calls the callback. Separators are ordinary rows marked by a
 * question mark in their index column.
 */
#include "uZOLTPlugInItemLinkEditor.h"

#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTUIHelper.h"

#include "qnResImageList.h"

#include "UI/Forms.h"
#include "UI/Graphics.h"
#include "UI/Guard.h"
#include "UI/TreeList.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uZOLTPlugInItemLinkEditor", Text);
}

// Columns of the two lists.
constexpr int AvailableTitleCol = 0;
constexpr int AvailableIndexCol = 1;
constexpr int SelectedTitleCol = 0;
constexpr int SelectedShortcutCol = 1;
constexpr int SelectedIndexCol = 2;

// The key of a selection line: the part before the equals sign with shortcuts, otherwise the
// whole line; a line without an equals sign then has none.
QString LineKey(const QString &Line, bool AllowShortcuts) {
    if (!AllowShortcuts)
        return Line;
    // With shortcuts "P1=F5" and "P1=" both give "P1", while "P1" alone gives an empty key and is
    // read as a separator. The link's FillDisplayItems splits lines the same way; the two must
    // agree, or the editor would show another list than the menu.
    const qsizetype Equals = Line.indexOf(QLatin1Char('='));
    return Equals < 0 ? QString() : Line.left(Equals);
}

// Everything after the first equals sign: "P1=F5" gives "F5", "P1=" an empty text.
QString LineShortcut(const QString &Line) {
    const qsizetype Equals = Line.indexOf(QLatin1Char('='));
    return Equals < 0 ? QString() : Line.mid(Equals + 1);
}

// Owner is the component owner, Parent the widget the tree is shown in.
TdxTreeList *NewTree(TComponent *Owner, QWidget *Parent, const char *Name) {
    auto *Tree = new TdxTreeList(Owner);
    Tree->SetName(QLatin1String(Name));
    Tree->setParent(Parent);
    Tree->SetShowRoot(false);
    Tree->SetShowLines(false);
    Tree->SetOption(TTreeListOption::aoRowSelect, true);
    return Tree;
}

TTreeListColumn *NewColumn(TdxTreeList *Tree, const char *Name, const QString &Caption, int Width) {
    TTreeListColumn *Column = Tree->CreateColumn();
    Column->SetName(QLatin1String(Name));
    Column->SetCaption(Caption);
    Column->SetWidth(Width);
    return Column;
}

QAction *NewAction(QToolBar *Bar, const char *Name, const QString &Caption) {
    QAction *Action = Bar->addAction(Caption);
    Action->setObjectName(QLatin1String(Name));
    return Action;
}

} // namespace

// For display only; a separator is recognised by its index, so translating this text changes
// nothing in the stored list.
QString ZOLTPlugInItemLinkSeparatorCaption() {
    return Tr("< separator >");
}

KV_DEFINE_CLASS(TfrmZOLTPlugInItemLinkEditor, TfrmZOLTChoice)

TfrmZOLTPlugInItemLinkEditor::TfrmZOLTPlugInItemLinkEditor(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetClientWidth(560);
    SetClientHeight(330);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QHBoxLayout(Client);
    Layout->setContentsMargins(6, 6, 6, 6);

    auto *Available = new QVBoxLayout;
    lblAvailable = new QLabel(Tr("  Available Items"), Client);
    lblAvailable->setObjectName(QStringLiteral("lblAvailable"));
    tbrAvailable = new QToolBar(Client);
    tbrAvailable->setObjectName(QStringLiteral("tbrAvailable"));
    tbrAvailable->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    itmAddToSelected = NewAction(tbrAvailable, "itmAddToSelected", Tr("Add To Selected"));
    tlsAvailable = NewTree(this, Client, "tlsAvailable");
    // The columns have to be created in the order of the column constants above, because the rows
    // are filled and read by column number.
    tlsAvailableTitle = NewColumn(tlsAvailable, "tlsAvailableTitle", Tr("Item"), 160);
    tlsAvailableIndex = NewColumn(tlsAvailable, "tlsAvailableIndex", Tr("Index"), 80);
    Available->addWidget(lblAvailable);
    Available->addWidget(tbrAvailable);
    Available->addWidget(tlsAvailable, 1);

    auto *Selected = new QVBoxLayout;
    lblSelected = new QLabel(Tr("  Selected Items"), Client);
    lblSelected->setObjectName(QStringLiteral("lblSelected"));
    barSelected = new QToolBar(Client);
    barSelected->setObjectName(QStringLiteral("barSelected"));
    barSelected->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    itmSep = NewAction(barSelected, "itmSep", Tr("Add Separator"));
    itmRemove = NewAction(barSelected, "itmRemove", Tr("Remove"));
    barSelected->addSeparator();
    itmMoveUp = NewAction(barSelected, "itmMoveUp", Tr("Move Up"));
    itmMoveDown = NewAction(barSelected, "itmMoveDown", Tr("Move Down"));
    tlsSelected = NewTree(this, Client, "tlsSelected");
    tlsSelectedTitle = NewColumn(tlsSelected, "tlsSelectedTitle", Tr("Item"), 160);
    tlsSelectedShortcut = NewColumn(tlsSelected, "tlsSelectedShortcut", Tr("Shortcut"), 70);
    tlsSelectedShortcut->SetKind(TTreeListColumnKind::ckPickList);
    QStringList Keys;
    // Offers F2 to F12, eleven keys; F1 is not among them.
    for (int Key = 2; Key <= 12; ++Key)
        Keys << QStringLiteral("F%1").arg(Key);
    tlsSelectedShortcut->SetPickList(Keys);
    tlsSelectedIndex = NewColumn(tlsSelected, "tlsSelectedIndex", Tr("Index"), 80);
    // Only the shortcut is ever edited in place.
    tlsSelectedTitle->SetReadOnly(true);
    tlsSelectedIndex->SetReadOnly(true);
    Selected->addWidget(lblSelected);
    Selected->addWidget(barSelected);
    Selected->addWidget(tlsSelected, 1);

    Layout->addLayout(Available, 1);
    Layout->addLayout(Selected, 1);

    iltMain = new TqnResImageList(this);
    iltMain->SetName(QStringLiteral("iltMain"));
    // The order of the names matters: FormCreate fetches the icons by position, 0 for Move Down, 1
    // for Move Up, 2 for Remove and 3 for Add To Selected.
    TStringList Images;
    for (const char *Name : {"ZOLTArrow1D", "ZOLTArrow1U", "ZOLTDeleteSmall", "ZOLTArrow1L"})
        Images.Add(QLatin1String(Name));
    iltMain->SetItems(&Images);

    // With the form as context object, the connections end when the form is destroyed.
    const auto Wire = [this](QAction *Action, void (TfrmZOLTPlugInItemLinkEditor::*Click)()) {
        connect(Action, &QAction::triggered, this,
                [this, Click] { Guarded([&] { (this->*Click)(); }); });
    };
    Wire(itmAddToSelected, &TfrmZOLTPlugInItemLinkEditor::itmAddToSelectedClick);
    Wire(itmSep, &TfrmZOLTPlugInItemLinkEditor::itmSepClick);
    Wire(itmRemove, &TfrmZOLTPlugInItemLinkEditor::itmRemoveClick);
    Wire(itmMoveUp, &TfrmZOLTPlugInItemLinkEditor::itmMoveUpClick);
    Wire(itmMoveDown, &TfrmZOLTPlugInItemLinkEditor::itmMoveDownClick);
    tlsAvailable->OnDblClick = [this](TObject *) {
        if (itmAddToSelected->isEnabled())
            itmAddToSelectedClick();
    };
    // The move actions depend on which selected row has the focus. The available list needs no
    // such handler, as its action depends on the row count alone.
    tlsSelected->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) {
        UpdateActionStates();
    };
    // With shortcuts allowed, the title cells get the button colour to set them apart from the
    // editable shortcut cells; a selected row keeps its highlight.
    tlsSelected->OnCustomDrawCell = [this](TObject *, TTreeListCellDraw &Cell) {
        if (FAllowShortcuts && Cell.Column == tlsSelectedTitle && !Cell.Selected)
            Cell.Color = clBtnFace;
    };
    UpdateActionStates();
}

TfrmZOLTPlugInItemLinkEditor::~TfrmZOLTPlugInItemLinkEditor() = default;

void TfrmZOLTPlugInItemLinkEditor::FormCreate(TObject *Sender) {
    TfrmZOLTChoice::FormCreate(Sender);
    if (TZOLTGlobals *Globals = ZOLTGlobals()) {
        // The master supplies the pictures, so it has to be set before UpdateImages, and both
        // before the icons are fetched below.
        iltMain->SetMaster(Globals->ResImageMasterZOLT);
        iltMain->UpdateImages();
    }
    itmMoveDown->setIcon(iltMain->GetIcon(0));
    itmMoveUp->setIcon(iltMain->GetIcon(1));
    itmRemove->setIcon(iltMain->GetIcon(2));
    itmAddToSelected->setIcon(iltMain->GetIcon(3));
    TInterfacePtr<IZOLTGlobalsUIHelper> Helper;
    if (Supports(ZOLTGlobals(), Helper))
        Helper->UIHelper()->SetTreeListColors({tlsAvailable, tlsSelected});
}

// Item indexes must not contain a question mark, since such a row would be stored as a separator.
bool TfrmZOLTPlugInItemLinkEditor::IsSeparatorIndex(const QString &Index) {
    return Index.contains(QLatin1Char('?'));
}

void TfrmZOLTPlugInItemLinkEditor::Open(const TZOLTPlugInItemList *PIItems, TStrings *IndexList,
                                        bool AllowShortcuts, std::function<void()> Callback) {
    FAllowShortcuts = AllowShortcuts;
    tlsSelectedShortcut->SetVisible(AllowShortcuts);
    tlsSelected->SetOption(TTreeListOption::aoEditing, AllowShortcuts);
    // The colour of the title cells depends on FAllowShortcuts, so cells already drawn have to be
    // painted again.
    tlsSelected->viewport()->update();
    if (!IndexList)
        throw Exception(ClassName() + QStringLiteral(": IndexList not assigned!"));
    if (!PIItems)
        throw Exception(ClassName() + QStringLiteral(": PIItems not assigned!"));
    // Both lists are borrowed, not copied, and must stay alive as long as the form can be
    // confirmed: GoodClick writes through FIndexList.
    FPIItems = PIItems;
    FIndexList = IndexList;
    FCallback = std::move(Callback);

    // Collected first so that an item appears in one list only: the loop over PIItems leaves out
    // whatever a line already names.
    QSet<QString> Chosen;
    for (int I = 0; I < IndexList->Count(); ++I)
        Chosen.insert(LineKey(IndexList->Strings(I), AllowShortcuts));

    tlsAvailable->ClearNodes();
    tlsSelected->ClearNodes();
    for (int I = 0; I < PIItems->Count(); ++I) {
        const TZOLTPlugInItem *Item = PIItems->Items(I);
        if (Chosen.contains(Item->Index))
            continue;
        TTreeListNode *Row = tlsAvailable->Add();
        Row->SetStrings(AvailableTitleCol, Item->Title);
        Row->SetStrings(AvailableIndexCol, Item->Index);
    }
    // With shortcuts, the lines "A=F5", "" and "B=" become the rows A with F5, a separator with
    // index "?2", and B without a shortcut. A line whose item is not in PIItems gets no row, so OK
    // drops it from the stored list.
    for (int I = 0; I < IndexList->Count(); ++I) {
        const QString Line = IndexList->Strings(I);
        const QString Key = LineKey(Line, AllowShortcuts);
        if (Key.isEmpty()) {
            AddSelectedRow(ZOLTPlugInItemLinkSeparatorCaption(), QStringLiteral("?%1").arg(I + 1),
                           QString());
            continue;
        }
        if (const TZOLTPlugInItem *Item = PIItems->FindItem(Key))
            AddSelectedRow(Item->Title, Item->Index,
                           AllowShortcuts ? LineShortcut(Line) : QString());
    }

    if (TTreeListNode *First = tlsAvailable->TopNode()) {
        tlsAvailable->SetFocusedNode(First);
        First->SetSelected(true);
    }
    // An empty selection has no top node, and the focus is then cleared. This comes before
    // UpdateActionStates, which reads the focused row.
    tlsSelected->SetFocusedNode(tlsSelected->TopNode());
    UpdateActionStates();
    ClassFormShow();
}

TTreeListNode *TfrmZOLTPlugInItemLinkEditor::AddSelectedRow(const QString &Title,
                                                            const QString &Index,
                                                            const QString &Shortcut) {
    TTreeListNode *Row = tlsSelected->Add();
    Row->SetStrings(SelectedTitleCol, Title);
    Row->SetStrings(SelectedShortcutCol, Shortcut);
    Row->SetStrings(SelectedIndexCol, Index);
    return Row;
}

// Keeps the focus near a deleted row. After deleting position 2 of three rows, the smaller of 2
// and 1 focuses the new last row; after deleting position 0, the row that moved up gets the focus.
void TfrmZOLTPlugInItemLinkEditor::FocusRowAt(TdxTreeList *Tree, int Position) {
    if (Tree->Count() == 0) {
        Tree->SetFocusedNode(nullptr);
        return;
    }
    Tree->SetFocusedNode(Tree->Items(std::min(Position, Tree->Count() - 1)));
}

void TfrmZOLTPlugInItemLinkEditor::itmAddToSelectedClick() {
    if (!itmAddToSelected->isEnabled())
        return;
    TTreeListNode *Row = tlsAvailable->FocusedNode();
    if (!Row)
        return;
    // The position and the texts are read before Delete, as the row cannot be used afterwards.
    const int Position = Row->Index();
    AddSelectedRow(Row->Strings(AvailableTitleCol), Row->Strings(AvailableIndexCol), QString());
    Row->Delete();
    FocusRowAt(tlsAvailable, Position);
    UpdateActionStates();
}

void TfrmZOLTPlugInItemLinkEditor::itmSepClick() {
    // With three rows present the new index is "?4". Numbers may repeat after removals, which does
    // no harm because only the question mark is ever evaluated.
    const QString Index = QStringLiteral("?%1").arg(tlsSelected->Count() + 1);
    TTreeListNode *Focused = tlsSelected->FocusedNode();
    // Goes in front of the focused row, or to the end when no row has the focus.
    TTreeListNode *Row = Focused ? Focused->InsertBefore() : tlsSelected->Add();
    Row->SetStrings(SelectedTitleCol, ZOLTPlugInItemLinkSeparatorCaption());
    Row->SetStrings(SelectedShortcutCol, QString());
    Row->SetStrings(SelectedIndexCol, Index);
    // The insertion pushes the focused row down by one, so a row that was first can now move up.
    UpdateActionStates();
}

void TfrmZOLTPlugInItemLinkEditor::itmRemoveClick() {
    TTreeListNode *Row = tlsSelected->FocusedNode();
    if (!Row)
        return;
    const int Position = Row->Index();
    const QString Index = Row->Strings(SelectedIndexCol);
    // A separator simply disappears, while an item returns to the end of the available list, not
    // to its former place, and loses its shortcut.
    if (!IsSeparatorIndex(Index)) {
        TTreeListNode *Back = tlsAvailable->Add();
        Back->SetStrings(AvailableTitleCol, Row->Strings(SelectedTitleCol));
        Back->SetStrings(AvailableIndexCol, Index);
        // Adding works on the focused row, so a list that had run empty needs a focus again.
        if (!tlsAvailable->FocusedNode())
            tlsAvailable->SetFocusedNode(Back);
    }
    Row->Delete();
    FocusRowAt(tlsSelected, Position);
    UpdateActionStates();
}

void TfrmZOLTPlugInItemLinkEditor::itmMoveUpClick() {
    TTreeListNode *Row = tlsSelected->FocusedNode();
    TTreeListNode *Before = Row ? Row->GetPrevSibling() : nullptr;
    if (!Before)
        return;
    // Inserting in front of the previous row swaps the two.
    Row->MoveTo(Before, TNodeAttachMode::natlInsert);
    tlsSelected->SetFocusedNode(Row);
    UpdateActionStates();
}

void TfrmZOLTPlugInItemLinkEditor::itmMoveDownClick() {
    TTreeListNode *Row = tlsSelected->FocusedNode();
    TTreeListNode *After = Row ? Row->GetNextSibling() : nullptr;
    if (!After)
        return;
    // Moving down means inserting in front of the row after the next one: for A in A, B, C that is
    // C, giving B, A, C. When B moves there is no such row, so it is appended behind C.
    if (TTreeListNode *Next = After->GetNextSibling())
        Row->MoveTo(Next, TNodeAttachMode::natlInsert);
    else
        Row->MoveTo(nullptr, TNodeAttachMode::natlAdd);
    tlsSelected->SetFocusedNode(Row);
    UpdateActionStates();
}

// Has to run after every change of rows or focus. With three rows, Move Up is off at position 0
// and Move Down at position 2; without a focused row both are off.
void TfrmZOLTPlugInItemLinkEditor::UpdateActionStates() {
    const TTreeListNode *Focused = tlsSelected->FocusedNode();
    itmAddToSelected->setEnabled(tlsAvailable->Count() > 0);
    itmRemove->setEnabled(tlsSelected->Count() > 0);
    itmMoveUp->setEnabled(Focused && Focused->Index() > 0);
    itmMoveDown->setEnabled(Focused && Focused->Index() < tlsSelected->Count() - 1);
}

bool TfrmZOLTPlugInItemLinkEditor::CheckValidity() {
    if (!TfrmZOLTChoice::CheckValidity())
        return false;
    if (!FAllowShortcuts)
        return true;
    // Text still being typed in a shortcut cell is posted first, so that the comparison sees it.
    if (tlsSelected->Editing())
        tlsSelected->PostEditor();
    QSet<QString> Seen;
    for (int I = 0; I < tlsSelected->Count(); ++I) {
        const QString Shortcut = tlsSelected->Items(I)->Strings(SelectedShortcutCol);
        // Rows without a shortcut, separators among them, may occur any number of times.
        if (Shortcut.isEmpty())
            continue;
        if (Seen.contains(Shortcut)) {
            IssueAtControl(tlsSelected, QStringLiteral("Problem"),
                           QStringLiteral("One or more items have the same shortcut.  Either "
                                          "change or clear the duplicate shortcut."),
                           TZOLTFormUserNotificationType::untError);
            return false;
        }
        Seen.insert(Shortcut);
    }
    return true;
}

void TfrmZOLTPlugInItemLinkEditor::GoodClick() {
    TfrmZOLTChoice::GoodClick();
    // Without a preceding successful Open there is no list to write to.
    if (!FIndexList)
        return;
    // Rebuilt from scratch in row order, as the reverse of Open: A with F5, a separator and B
    // without a shortcut become "A=F5", "" and "B=". The equals sign is written even without a
    // shortcut, since a line lacking it would be read back as a separator.
    FIndexList->Clear();
    for (int I = 0; I < tlsSelected->Count(); ++I) {
        const TTreeListNode *Row = tlsSelected->Items(I);
        const QString Index = Row->Strings(SelectedIndexCol);
        if (IsSeparatorIndex(Index))
            FIndexList->Add(QString());
        else if (FAllowShortcuts)
            FIndexList->Add(Index + QLatin1Char('=') + Row->Strings(SelectedShortcutCol));
        else
            FIndexList->Add(Index);
    }
    // Called last, because the link's Callback reads the finished index list to fill its display
    // again.
    if (FCallback)
        FCallback();
}
