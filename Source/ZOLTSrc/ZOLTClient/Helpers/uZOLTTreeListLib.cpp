#include "uZOLTTreeListLib.h"

#include "uZOLTLib.h"

#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "RTL/SysUtils.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>

#include <algorithm>

namespace {

template <class View> void SetDefaultSectionName(View *Tree) {
    if (Tree->IniSectionName().isEmpty())
        Tree->SetIniSectionName(QStringLiteral("TreeList"));
}

// The controls give their layouts as text themselves, so no temporary file (and no code page
// that could lose characters) stands between.
QString NormalizeLines(const QString &Text) {
    QStringList Lines = Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!Lines.isEmpty() && Lines.last().isEmpty())
        Lines.removeLast();
    return Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool ValuesEqual(const Variant &a, const Variant &b) {
    if (VarIsNull(a) || VarIsNull(b))
        return VarIsNull(a) && VarIsNull(b);
    try {
        return VarCompareValue(a, b) == TVariantRelationship::vrEqual;
    } catch (const Exception &) {
        return false;
    }
}

void Check(bool condition, const char *what) {
    if (!condition)
        throw EAssertionFailed(QStringLiteral("Assertion failed: %1").arg(QLatin1String(what)));
}

// Keeps the dataset's controls off (and the tree from reading it) during a change: Finish turns
// them on again; on an error the destructor does.
class TDataSetChange {
public:
    TDataSetChange(TDataSet *DataSet, TdxDBTreeList *Tree)
        : FDataSet(DataSet)
        , FTree(Tree) {
        if (FTree)
            FTree->LockRefresh();
        if (FDataSet)
            FDataSet->DisableControls();
    }
    ~TDataSetChange() {
        if (FActive) {
            try {
                Finish();
            } catch (...) {
                // Already unwinding from the change's own error, which is the one to report.
            }
        }
    }
    TDataSetChange(const TDataSetChange &) = delete;
    TDataSetChange &operator=(const TDataSetChange &) = delete;
    void Finish() {
        FActive = false;
        if (FDataSet)
            FDataSet->EnableControls();
        if (FTree)
            FTree->UnlockRefresh();
    }

private:
    TDataSet *FDataSet;
    TdxDBTreeList *FTree;
    bool FActive = true;
};

} // namespace

// -- layouts ----------------------------------------------------------------------------------

QString ZOLTTreeListLib::WriteTreeListSettingsToString(TCustomdxTreeList *Tree) {
    SetDefaultSectionName(Tree);
    return NormalizeLines(Tree->LayoutToIniText());
}

void ZOLTTreeListLib::ReadTreeListSettingsFromString(TCustomdxTreeList *Tree,
                                                     const QString &Settings) {
    SetDefaultSectionName(Tree);
    Tree->LayoutFromIniText(Settings);
}

QString ZOLTTreeListLib::WriteTreeListSettingsToString(TdxDBGrid *Grid) {
    SetDefaultSectionName(Grid);
    return NormalizeLines(Grid->SaveLayoutToString());
}

void ZOLTTreeListLib::ReadTreeListSettingsFromString(TdxDBGrid *Grid, const QString &Settings) {
    SetDefaultSectionName(Grid);
    Grid->RestoreLayoutFromString(Settings);
}

// -- loading, walking and searching -----------------------------------------------------------

void ZOLTTreeListLib::BulkLoad(TCustomdxTreeList *TreeList, bool ClearExistingNodes,
                               bool SelectFirstWhenDone,
                               const TZOLTTreeListBulkLoadAnonymous &Proc) {
    struct TUpdate {
        TCustomdxTreeList *Tree;
        ~TUpdate() { Tree->EndUpdate(); }
    } Update{TreeList};
    TreeList->BeginUpdate();
    if (ClearExistingNodes)
        TreeList->ClearNodes();
    if (Proc)
        Proc();
    if (SelectFirstWhenDone && TreeList->Count() > 0) {
        TTreeListNode *First = TreeList->Items(0);
        if (!First->Focused())
            First->SetFocused(true);
        else if (TreeList->OnChangeNode)
            TreeList->OnChangeNode(TreeList, TreeList->FocusedNode(), TreeList->FocusedNode());
    }
}

void ZOLTTreeListLib::IterateNodes(TCustomdxTreeList *TreeList,
                                   const TZOLTTreeListIterateNodesAnonymous &Proc) {
    bool Stop = false;
    for (int i = 0; i < TreeList->Count() && !Stop; ++i)
        Proc(TreeList->Items(i), Stop);
}

void ZOLTTreeListLib::IterateNodesWithFilter(TCustomdxTreeList *TreeList, TTreeListColumn *Col,
                                             const Variant &Value,
                                             const TZOLTTreeListIterateNodesAnonymous &Proc) {
    const int Column = Col->Index();
    IterateNodes(TreeList, [&](TTreeListNode *Node, bool &Stop) {
        if (ValuesEqual(Node->Values(Column), Value))
            Proc(Node, Stop);
    });
}

TTreeListNode *ZOLTTreeListLib::FindNode(TCustomdxTreeList *TreeList, TTreeListColumn *Col,
                                         const Variant &Value) {
    TTreeListNode *Found = nullptr;
    IterateNodesWithFilter(TreeList, Col, Value, [&](TTreeListNode *Node, bool &Stop) {
        Found = Node;
        Stop = true;
    });
    return Found;
}

bool ZOLTTreeListLib::FindNode(TCustomdxTreeList *TreeList,
                               const TZOLTTreeListFindNodeAnonymous &Proc,
                               TZOLTTreeListFindNodeFromMode FromMode) {
    if (TreeList->Count() == 0)
        return false;
    TTreeListNode *Start =
        FromMode == TZOLTTreeListFindNodeFromMode::fmCurrent && TreeList->FocusedNode()
            ? TreeList->FocusedNode()
            : TreeList->TopNode();
    for (TTreeListNode *Node = Start->GetNext(); Node; Node = Node->GetNext())
        if (Proc(Node)) {
            Node->MakeVisible();
            Node->SetFocused(true);
            return true;
        }
    return false;
}

void ZOLTTreeListLib::ExpandAll(TCustomdxTreeList *Tree) {
    for (int i = 0; i < Tree->Count(); ++i)
        Tree->Items(i)->Expand(true);
}

void ZOLTTreeListLib::CollapseAll(TCustomdxTreeList *Tree) {
    for (int i = 0; i < Tree->Count(); ++i)
        Tree->Items(i)->Collapse(true);
}

bool ZOLTTreeListLib::SelectNodeAt(TCustomdxTreeList *TreeList, int X, int Y) {
    TTreeListNode *Node = TreeList->GetNodeAt(X, Y);
    if (!Node)
        return false;
    Node->SetFocused(true);
    return true;
}

TTreeListNode *ZOLTTreeListLib::GetNextUnselectedNode(TCustomdxTreeList *Grid) {
    TTreeListNode *Focused = Grid->FocusedNode();
    if (!Focused || !Focused->Selected())
        return Focused;
    for (TTreeListNode *Node = Focused->GetNext(); Node; Node = Node->GetNext())
        if (!Node->Selected())
            return Node;
    for (TTreeListNode *Node = Focused->GetPrev(); Node; Node = Node->GetPrev())
        if (!Node->Selected())
            return Node;
    return nullptr;
}

int ZOLTTreeListLib::GetNextUnselectedNode(TdxDBGrid *Grid) {
    const int Focused = Grid->FocusedRow();
    if (Focused < 0 || !Grid->IsRowSelected(Focused))
        return Focused;
    const int Position = Grid->RecordPosition(Focused);
    for (int P = Position + 1; P < Grid->RecordCount(); ++P)
        if (!Grid->IsRowSelected(Grid->Records(P)))
            return Grid->Records(P);
    for (int P = Position - 1; P >= 0; --P)
        if (!Grid->IsRowSelected(Grid->Records(P)))
            return Grid->Records(P);
    return -1;
}

bool ZOLTTreeListLib::MoveToFirstFiringChangeNode(TCustomdxTreeList *Tree) {
    if (Tree->Count() == 0)
        return false;
    return MoveToNodeFiringChangeNode(Tree, Tree->TopNode());
}

bool ZOLTTreeListLib::MoveToNodeFiringChangeNode(TCustomdxTreeList *Tree, TTreeListNode *Node) {
    if (Tree->Count() == 0)
        return false;
    const int Column = Tree->FocusedColumn();
    Node->SetFocused(true);
    if (Tree->FocusedColumn() == Column && Tree->OnChangeNode)
        Tree->OnChangeNode(Tree, Tree->FocusedNode(), Tree->FocusedNode());
    return true;
}

QString ZOLTTreeListLib::GetColumnValuesToAsText(TCustomdxTreeList *TreeList,
                                                 TTreeListColumn *Col) {
    Check(TreeList, "TreeList is not assigned");
    Check(Col, "Col is not assigned");
    Check(Col->TreeList() == TreeList, "Col does not belong to TreeList");
    QStringList Lines;
    for (int i = 0; i < TreeList->Count(); ++i)
        Lines << TreeList->Items(i)->DisplayText(Col->Index());
    return Lines.join(QStringLiteral("\r\n"));
}

void ZOLTTreeListLib::CopyColumnValuesToClipboardAsText(TCustomdxTreeList *TreeList,
                                                        TTreeListColumn *Col) {
    QGuiApplication::clipboard()->setText(GetColumnValuesToAsText(TreeList, Col));
}

int ZOLTTreeListLib::AbsoluteIndexCompare(const TTreeListNode *Item1, const TTreeListNode *Item2) {
    const int A = Item1->AbsoluteIndex();
    const int B = Item2->AbsoluteIndex();
    return A < B ? -1 : A > B ? 1 : 0;
}

// -- order numbers ----------------------------------------------------------------------------

int ZOLTTreeListLib::GetNextOrdID(TTreeListNode *Node, int OrderCol) {
    if (!Node)
        return 0;
    int Highest = ZOLTLib::VarToInt(Node->Values(OrderCol));
    for (TTreeListNode *Sibling = Node->GetNextSibling(); Sibling;
         Sibling = Sibling->GetNextSibling())
        Highest = std::max(Highest, ZOLTLib::VarToInt(Sibling->Values(OrderCol)));
    return Highest + 1;
}

int ZOLTTreeListLib::GetNextOrdIDInsertAfter(TTreeListNode *Node, int OrderCol) {
    if (!Node)
        return 0;
    const int Result = ZOLTLib::VarToInt(Node->Values(OrderCol)) + 1;
    for (TTreeListNode *Sibling = Node->GetNextSibling(); Sibling;
         Sibling = Sibling->GetNextSibling()) {
        const int Order = ZOLTLib::VarToInt(Sibling->Values(OrderCol));
        if (Order >= Result)
            Sibling->SetValues(OrderCol, Variant(Order + 1));
    }
    return Result;
}

// -- data-bound trees -------------------------------------------------------------------------

void ZOLTTreeListLib::DBMoveNode(TdxDBTreeList *TreeList, TMoveNodeType Move) {
    TTreeListNode *Node = TreeList->FocusedNode();
    if (!Node || !TreeList->OnMoveTo)
        return;
    TTreeListNode *AttachNode = nullptr;
    TNodeAttachMode AttachMode = TNodeAttachMode::natlAdd;
    QList<TTreeListNode *> Nodes{Node};
    switch (Move) {
    case TMoveNodeType::mntIndent:
        AttachNode = Node->GetPrevSibling();
        AttachMode = TNodeAttachMode::natlAddChild;
        break;
    case TMoveNodeType::mntUnindent:
        AttachNode = Node->Parent();
        AttachMode = TNodeAttachMode::natlAdd;
        break;
    case TMoveNodeType::mntUp:
        AttachNode = Node->GetPrevSibling();
        AttachMode = TNodeAttachMode::natlInsert;
        break;
    case TMoveNodeType::mntDown: {
        TTreeListNode *Next = Node->GetNextSibling();
        if (!Next)
            return;
        Nodes = {Next};
        AttachNode = Node;
        AttachMode = TNodeAttachMode::natlInsert;
        break;
    }
    }
    bool IsCopy = false;
    bool Done = false;
    TreeList->OnMoveTo(TreeList, AttachNode, AttachMode, Nodes, IsCopy, Done);
}

void ZOLTTreeListLib::DBMoveNodeUpDown(TdxDBTreeList *TreeList, bool MoveUp) {
    DBMoveNode(TreeList, MoveUp ? TMoveNodeType::mntUp : TMoveNodeType::mntDown);
}

void ZOLTTreeListLib::DBTreeListMoveTo(TObject *Sender, TTreeListNode *AttachNode,
                                       TNodeAttachMode AttachMode, QList<TTreeListNode *> &Nodes,
                                       bool &IsCopy, bool &Done, TField *ParentField,
                                       TField *OrderField, bool OrderZeroBased) {
    (void)IsCopy;
    auto *Tree = dynamic_cast<TdxDBTreeList *>(Sender);
    if (!Tree)
        throw Exception(QStringLiteral("TreeListMoveTo passed object other than DBTreeList!"));
    if (AttachNode && !Nodes.isEmpty()) {
        TTreeListNode *Focused = Tree->FocusedNode();
        for (TTreeListNode *Node : Nodes)
            Node->MoveTo(AttachNode, AttachMode);
        const Variant NewParent = AttachMode == TNodeAttachMode::natlAddChild
                                      ? AttachNode->KeyValue()
                                      : AttachNode->ParentValue();
        TTreeListNode *First = Nodes.first();
        // Every sibling at the destination, in the order shown.
        Nodes.clear();
        TTreeListNode *Parent = First->Parent();
        const int Count = Parent ? Parent->Count() : Tree->Count();
        for (int i = 0; i < Count; ++i)
            Nodes << (Parent ? Parent->Items(i) : Tree->Items(i));
        const Variant FocusKey = (Focused ? Focused : First)->KeyValue();
        TDataSet *DataSet = ParentField          ? ParentField->DataSet()
                            : Tree->DataSource() ? Tree->DataSource()->DataSet()
                                                 : nullptr;
        if (!DataSet)
            throw Exception(QStringLiteral("TreeListMoveTo: the tree has no dataset"));
        TField *KeyField = DataSet->FieldByName(Tree->KeyField());
        TDataSetChange Change(DataSet, Tree);
        for (int i = 0; i < Nodes.size(); ++i) {
            if (!DataSet->Locate(Tree->KeyField(), Nodes[i]->KeyValue()))
                continue;
            DataSet->Edit();
            try {
                if (ParentField && ParentField != KeyField)
                    ParentField->SetValue(NewParent);
                if (OrderField)
                    OrderField->SetValue(Variant(OrderZeroBased ? i : i + 1));
                DataSet->Post();
            } catch (...) {
                DataSet->Cancel();
                throw;
            }
        }
        DataSet->Locate(Tree->KeyField(), FocusKey);
        Change.Finish();
    }
    Done = true;
}

void ZOLTTreeListLib::RecusiveDeleteDBNode(TdxDBTreeList *TreeList, TTreeListColumn *KeyColumn) {
    TTreeListNode *Node = TreeList->FocusedNode();
    TDataSet *DataSet = TreeList->DataSource() ? TreeList->DataSource()->DataSet() : nullptr;
    if (!Node || !DataSet || !KeyColumn)
        return;
    // Children before parents, so no record is left without its parent.
    QList<Variant> Keys;
    const int Column = KeyColumn->Index();
    std::function<void(TTreeListNode *)> Visit = [&](TTreeListNode *N) {
        for (int i = 0; i < N->Count(); ++i)
            Visit(N->Items(i));
        Keys << N->Values(Column);
    };
    Visit(Node);
    TDataSetChange Change(DataSet, nullptr);
    for (const Variant &Key : Keys)
        if (DataSet->Locate(KeyColumn->FieldName(), Key))
            DataSet->Delete();
    Change.Finish();
}

void ZOLTTreeListLib::DeleteSelectedGridNodes(TdxDBGrid *Grid) {
    TDataSet *DataSet = Grid->DataSet();
    if (!DataSet)
        return;
    const std::vector<TBookmark> Bookmarks = Grid->SelectedBookmarks();
    TDataSetChange Change(DataSet, nullptr);
    for (const TBookmark &Bookmark : Bookmarks) {
        DataSet->GotoBookmark(Bookmark);
        DataSet->Delete();
    }
    Change.Finish();
}

// -- appearance -------------------------------------------------------------------------------

void ZOLTTreeListLib::SetTreeListColors(QAbstractItemView *Tree, TColor HighlightColor,
                                        TColor HighlightTextColor) {
    if (!Tree)
        return;
    QPalette Palette = Tree->palette();
    Palette.setColor(QPalette::Active, QPalette::Highlight, ColorToQColor(HighlightColor, Palette));
    Palette.setColor(QPalette::Active, QPalette::HighlightedText,
                     ColorToQColor(HighlightTextColor, Palette));
    Palette.setColor(QPalette::Inactive, QPalette::Highlight, ColorToQColor(clBtnFace, Palette));
    Palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     ColorToQColor(clWindowText, Palette));
    Tree->setPalette(Palette);
}

void ZOLTTreeListLib::SetTreeListColors(std::initializer_list<QAbstractItemView *> Trees,
                                        TColor HighlightColor, TColor HighlightTextColor) {
    for (QAbstractItemView *Tree : Trees)
        SetTreeListColors(Tree, HighlightColor, HighlightTextColor);
}

void ZOLTTreeListLib::DrawProgressBar(TTreeListNode *ANode, const QRect &ARect, QPainter &ACanvas,
                                      bool AFocused, bool ASelected, bool &ADone, int Progress,
                                      TColor BarColor) {
    const QBrush Saved = ACanvas.brush();
    QColor Fill = Saved.color();
    if (ANode && ASelected) {
        TCustomdxTreeList *Tree = ANode->Owner();
        Fill = ColorToQColor(AFocused ? Tree->HighlightColor() : Tree->HideSelectionColor(),
                             Tree->palette());
    }
    ACanvas.fillRect(ARect, Fill);
    const QRect Cell = ARect.adjusted(2, 2, -2, -2);
    const int TextWidth = ACanvas.fontMetrics().horizontalAdvance(QStringLiteral("100%"));
    ACanvas.drawText(QRect(Cell.left(), Cell.top() - 1, TextWidth, Cell.height() + 1),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("%1%").arg(Progress));
    const int BarLeft = Cell.left() + TextWidth + 2;
    const int Remaining = std::max(0, Cell.left() + Cell.width() - BarLeft);
    // A value outside 0..100 still keeps the bar inside its cell.
    const int BarWidth = std::clamp(int(std::int64_t(Remaining) * Progress / 100), 0, Remaining);
    if (BarWidth > 0)
        ACanvas.fillRect(QRect(BarLeft, Cell.top(), BarWidth, Cell.height()),
                         ColorToQColor(BarColor));
    ADone = true;
    ACanvas.setBrush(Saved);
}

void ZOLTTreeListLib::DrawProgressBar(TTreeListNode *ANode, const QRect &ARect, QPainter &ACanvas,
                                      bool AFocused, bool ASelected, bool &ADone,
                                      TTreeListColumn *ProgressValCol, TColor BarColor) {
    DrawProgressBar(ANode, ARect, ACanvas, AFocused, ASelected, ADone,
                    ZOLTLib::VarToInt(ANode->Values(ProgressValCol->Index())), BarColor);
}

bool ZOLTTreeListLib::CheckColumnEnabled(TTreeListColumn *Col) {
    if (!Col || !Col->Visible() || Col->BandIndex() == -1)
        return false;
    TCustomdxTreeList *Tree = Col->TreeList();
    if (Col->BandIndex() < 0 || Col->BandIndex() >= Tree->BandCount() ||
        !Tree->Bands(Col->BandIndex())->Visible())
        return false;
    return !Col->ReadOnly() && !Col->DisableEditor();
}

int ZOLTTreeListLib::FindNextEnabledColumn(TTreeListColumn *AColumn, bool GoForward, bool &Return) {
    Return = false;
    if (CheckColumnEnabled(AColumn))
        return AColumn->Index();
    TCustomdxTreeList *Tree = AColumn->TreeList();
    // The header order: row by row, band by band.
    QList<TTreeListColumn *> Order;
    const QList<TTreeListColumn *> Shown = Tree->VisibleColumns();
    for (int Row = 0; Row < Tree->HeaderRowCount(); ++Row)
        for (int B = 0; B < Tree->BandCount(); ++B) {
            TTreeListBand *Band = Tree->Bands(B);
            if (!Band->Visible() || Band->RowCount() <= Row)
                continue;
            for (TTreeListColumn *Col : Shown)
                if (Col->BandIndex() == B && Col->RowIndex() == Row &&
                    Order.size() < Tree->ColumnCount())
                    Order << Col;
        }
    if (Order.isEmpty())
        return AColumn->Index();
    const int Start = int(Order.indexOf(AColumn));
    int Position = Start;
    int Wraps = 0;
    while (true) {
        Position += GoForward ? 1 : -1;
        if (Position >= Order.size() || Position < 0) {
            Position = Position < 0 ? int(Order.size()) - 1 : 0;
            if (++Wraps == 2)
                break;
            Return = true;
        }
        if (Position == Start || CheckColumnEnabled(Order[Position]))
            break;
    }
    return Order[Position]->Index();
}
