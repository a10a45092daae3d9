#pragma once

#include "UI/Controls.h"
#include "UI/Graphics.h"
#include "UI/KVRtlUiGlobal.h"

#include "RTL/Variants.h"

#include <QFont>
#include <QList>
#include <QStringList>
#include <QTreeView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QPainter;
class QWidget;
class TCustomImageList;
class TCustomdxTreeList;
class TDataSource;
class TField;
class TTreeListColumn;
class TTreeListNode;

// Where a moved or added node goes, relative to the attach node: appended at its level, appended
// as its last child, or inserted before it.
enum class TNodeAttachMode { natlAdd, natlAddChild, natlInsert };

// What lies under a point of the tree: the header, a column edge in the header, the indentation
// left of a node, its expand button, its state image, its image, its label (any cell of the
// node), the space right of the last column, or nothing (the empty space below the nodes).
enum class TTreeListHitTest {
    htNowhere,
    htHeader,
    htColumnEdge,
    htIndent,
    htButton,
    htStateIcon,
    htIcon,
    htLabel,
    htRight
};

struct TTreeListHitInfo {
    TTreeListHitTest HitType = TTreeListHitTest::htNowhere;
    TTreeListNode *Node = nullptr;
    TTreeListColumn *Column = nullptr;
};

// Bit n of the options is the option of ordinal n; the search forms switch multi-select on by
// its bit 0x40, so the ordinals stay as they are.
enum class TTreeListOption {
    aoEditing,
    aoTabThrough,
    aoImmediateEditor,
    aoColumnSizing,
    aoColumnMoving,
    aoAutoSort,
    aoMultiSelect,
    aoRowSelect,
    aoCaseInsensitive
};
using TTreeListOptions = std::uint32_t;
constexpr TTreeListOptions TreeListOption(TTreeListOption option) {
    return TTreeListOptions(1) << unsigned(option);
}

enum class TTreeListColumnSort { csNone, csUp, csDown };
// A text cell, a check box storing ValueChecked or ValueUnchecked, or a pick list.
enum class TTreeListColumnKind { ckText, ckCheck, ckPickList };
// Dragging starts by itself (automatic) or only when the window starts it.
enum class TTreeListDragMode { dmManual, dmAutomatic };
enum class TTreeListDragState { dsDragEnter, dsDragLeave, dsDragMove };
// Where a node dropped on a node of the same tree goes: by the part of the node it was dropped
// on (label, image or button: child; indentation: before), or always as a child, a sibling, or
// before the node.
enum class TTreeListDropMode { dmHitZone, dmChild, dmSibling, dmBefore };

// One node. The tree owns its nodes; a node owns its children.
class KVRTLUI_EXPORT TTreeListNode {
public:
    TTreeListNode(const TTreeListNode &) = delete;
    TTreeListNode &operator=(const TTreeListNode &) = delete;
    ~TTreeListNode();

    TCustomdxTreeList *Owner() const { return FOwner; }
    // nullptr for a top-level node.
    TTreeListNode *Parent() const { return FParent && FParent->FParent ? FParent : nullptr; }
    int Count() const { return int(FChildren.size()); }
    // Raises EListError outside 0..Count-1.
    TTreeListNode *Items(int index) const;
    // Position among the siblings.
    int Index() const { return FIndex; }
    // 0 for a top-level node.
    int Level() const;
    // Position in the traversal order of all nodes (a node, then its children).
    int AbsoluteIndex() const;
    bool HasChildren() const { return !FChildren.empty() || FHasChildren; }
    // Shows the expand button before any child is added.
    void SetHasChildren(bool value);
    bool HasAsParent(const TTreeListNode *node) const;

    TTreeListNode *GetFirstChild() const;
    TTreeListNode *GetLastChild() const;
    TTreeListNode *GetPrevSibling() const;
    TTreeListNode *GetNextSibling() const;
    // The traversal order, collapsed nodes' children included.
    TTreeListNode *GetNext() const;
    TTreeListNode *GetPrev() const;

    // Null for a column without a value.
    Variant Values(int column) const;
    void SetValues(int column, const Variant &value);
    QString Strings(int column) const { return VarToStr(Values(column)); }
    void SetStrings(int column, const QString &value) { SetValues(column, Variant(value)); }
    // The text shown: a data-bound tree's field text, else the value as text.
    QString DisplayText(int column) const;

    // The key and the parent key of the record a data-bound tree made the node for.
    const Variant &KeyValue() const { return FKeyValue; }
    const Variant &ParentValue() const { return FParentValue; }

    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool value);
    void Expand(bool recurse);
    void Collapse(bool recurse);
    bool Selected() const { return FSelected; }
    void SetSelected(bool value);
    bool Focused() const;
    void SetFocused(bool value);
    // All ancestors are expanded.
    bool IsVisible() const;
    void MakeVisible();

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int value);
    int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int value);
    void *Data() const { return FData; }
    void SetData(void *value) { FData = value; }

    TTreeListNode *AddChild();
    TTreeListNode *AddChildFirst();
    // A new node before this one, among its siblings.
    TTreeListNode *InsertBefore();
    // Places the node (with its children) relative to `destination`; none means the end of the
    // top level. Moving a node into its own subtree raises EInvalidOperation.
    void MoveTo(TTreeListNode *destination, TNodeAttachMode mode);
    // Frees the node and its children.
    void Delete();
    void DeleteChildren();

private:
    friend class TCustomdxTreeList;
    friend class TdxDBTreeList;
    friend class TTreeListModel;
    friend class TTreeListColumn;
    TTreeListNode(TCustomdxTreeList *owner, TTreeListNode *parent);

    TCustomdxTreeList *FOwner;
    TTreeListNode *FParent;
    std::vector<std::unique_ptr<TTreeListNode>> FChildren;
    std::vector<Variant> FValues;
    std::vector<QString> FTexts;
    Variant FKeyValue;
    Variant FParentValue;
    int FIndex = 0;
    int FImageIndex = -1;
    int FSelectedIndex = -1;
    int FStateIndex = -1;
    void *FData = nullptr;
    bool FExpanded = false;
    bool FSelected = false;
    bool FHasChildren = false;
};

// A band groups columns under one caption; its columns may stand on several header rows.
class KVRTLUI_EXPORT TTreeListBand {
public:
    explicit TTreeListBand(TCustomdxTreeList *treeList);
    TCustomdxTreeList *TreeList() const { return FTreeList; }
    int Index() const;
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &value) { FCaption = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    // Header rows of the band: one more than the highest row index of its visible columns.
    int RowCount() const;

private:
    friend class TCustomdxTreeList;
    TCustomdxTreeList *FTreeList;
    QString FCaption;
    bool FVisible = true;
    int FWidth = 0;
};

class KVRTLUI_EXPORT TTreeListColumn : public TComponent {
    KV_CLASS(TTreeListColumn, TComponent)

public:
    explicit TTreeListColumn(TCustomdxTreeList *treeList);
    ~TTreeListColumn() override;

    TCustomdxTreeList *TreeList() const { return FTreeList; }
    // Position among the tree's columns (the node values' index); setting it moves the column.
    int Index() const;
    void SetIndex(int value);
    // Position in the header, among all columns.
    int ColIndex() const;
    void SetColIndex(int value);

    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &value);
    // The field a data-bound tree shows in the column.
    const QString &FieldName() const { return FFieldName; }
    void SetFieldName(const QString &value);
    int Width() const;
    void SetWidth(int value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int value) { FMinWidth = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool DisableEditor() const { return FDisableEditor; }
    void SetDisableEditor(bool value) { FDisableEditor = value; }
    // -1: the column belongs to no band.
    int BandIndex() const { return FBandIndex; }
    void SetBandIndex(int value);
    int RowIndex() const { return FRowIndex; }
    void SetRowIndex(int value);
    TTreeListColumnSort Sorted() const { return FSorted; }
    // Sorts the siblings of every level by this column (other columns lose their sort).
    void SetSorted(TTreeListColumnSort value);
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment value);

    TTreeListColumnKind Kind() const { return FKind; }
    void SetKind(TTreeListColumnKind value);
    const QString &ValueChecked() const { return FValueChecked; }
    void SetValueChecked(const QString &value) { FValueChecked = value; }
    const QString &ValueUnchecked() const { return FValueUnchecked; }
    void SetValueUnchecked(const QString &value) { FValueUnchecked = value; }
    const QStringList &PickList() const { return FPickList; }
    void SetPickList(const QStringList &value) { FPickList = value; }
    // 0: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value) { FMaxLength = value; }

private:
    friend class TCustomdxTreeList;
    TCustomdxTreeList *FTreeList;
    QString FCaption;
    QString FFieldName;
    int FWidth = 100;
    int FMinWidth = 4;
    bool FVisible = true;
    bool FReadOnly = false;
    bool FDisableEditor = false;
    int FBandIndex = 0;
    int FRowIndex = 0;
    TTreeListColumnSort FSorted = TTreeListColumnSort::csNone;
    Qt::Alignment FAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    TTreeListColumnKind FKind = TTreeListColumnKind::ckText;
    QString FValueChecked = QStringLiteral("T");
    QString FValueUnchecked = QStringLiteral("F");
    QStringList FPickList;
    int FMaxLength = 0;
};

// A cell being painted: the handler may change the text, colours, font and alignment of the
// default painting, or paint the cell itself on Canvas (whose brush is the cell's colour) and
// set Done.
struct TTreeListCellDraw {
    explicit TTreeListCellDraw(QPainter &canvas)
        : Canvas(canvas) {}
    QPainter &Canvas;
    QRect Rect;
    TTreeListNode *Node = nullptr;
    TTreeListColumn *Column = nullptr;
    bool Selected = false;
    // The tree has the keyboard focus.
    bool Focused = false;
    QString Text;
    TColor Color = clWindow;
    TColor FontColor = clWindowText;
    QFont Font;
    Qt::Alignment Alignment;
    bool Done = false;
};

using TTreeListChangeNodeEvent =
    std::function<void(TObject *sender, TTreeListNode *oldNode, TTreeListNode *node)>;
using TTreeListNodeEvent = std::function<void(TObject *sender, TTreeListNode *node)>;
using TTreeListEditingEvent =
    std::function<void(TObject *sender, TTreeListNode *node, TTreeListColumn *column, bool &allow)>;
using TTreeListCustomDrawCellEvent = std::function<void(TObject *sender, TTreeListCellDraw &cell)>;
// Source is the control the drag came from (nullptr when it came from outside the program's
// controls); X and Y are in the tree's viewport.
using TTreeListDragOverEvent = std::function<void(TObject *sender, TObject *source, int x, int y,
                                                  TTreeListDragState state, bool &accept)>;
using TTreeListDragDropEvent = std::function<void(TObject *sender, TObject *source, int x, int y)>;
// The tree's move handler: Nodes are the nodes to move; a handler that did the move sets Done.
using TTreeListMoveToEvent =
    std::function<void(TObject *sender, TTreeListNode *attachNode, TNodeAttachMode attachMode,
                       QList<TTreeListNode *> &nodes, bool &isCopy, bool &done)>;

// A tree list: nodes with a value per column, shown in a tree view with a header. The nodes are
// the data (the view shows them through a model), so windows walk and change them directly.
class KVRTLUI_EXPORT TCustomdxTreeList : public QTreeView, public TControl {
    Q_OBJECT
    KV_CLASS(TCustomdxTreeList, TControl)

public:
    explicit TCustomdxTreeList(TComponent *owner = nullptr);
    ~TCustomdxTreeList() override;

    // -- columns and bands
    int ColumnCount() const { return int(FColumns.size()); }
    // Raise EListError outside the bounds.
    TTreeListColumn *Columns(int index) const;
    TTreeListColumn *CreateColumn();
    void DeleteColumn(TTreeListColumn *column);
    // By component name, ignoring case; nullptr when none.
    TTreeListColumn *ColumnByName(const QString &name) const;
    TTreeListColumn *ColumnByFieldName(const QString &fieldName) const;
    // The visible columns in header order.
    QList<TTreeListColumn *> VisibleColumns() const;
    // There is always one band.
    int BandCount() const { return int(FBands.size()); }
    TTreeListBand *Bands(int index) const;
    TTreeListBand *CreateBand();
    // Rows of the column header, at least 1.
    int HeaderPanelRowCount() const { return FHeaderPanelRowCount; }
    void SetHeaderPanelRowCount(int value);
    // The highest row count of a visible band.
    int HeaderRowCount() const;
    // Lines of each node: a visible column of row index n > 0 is no column of its own but
    // stands on line n of the node, below the columns of row 0, the columns of a line sharing
    // the row's width by their widths.
    int NodeLineCount() const;
    // The visible columns of a line, in header order.
    QList<TTreeListColumn *> LineColumns(int line) const;

    // -- nodes
    // The top-level nodes.
    int Count() const { return int(FRoot->FChildren.size()); }
    TTreeListNode *Items(int index) const;
    TTreeListNode *TopNode() const { return Count() ? Items(0) : nullptr; }
    TTreeListNode *LastNode() const;
    // Every node, in traversal order.
    int AbsoluteCount() const;
    TTreeListNode *AbsoluteItems(int index) const;
    TTreeListNode *Add();
    TTreeListNode *AddFirst();
    void ClearNodes();
    // Changes between the calls show at once at the end.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }

    TTreeListNode *FocusedNode() const { return FFocusedNode; }
    // Fires OnChangeNode when the focus moves.
    void SetFocusedNode(TTreeListNode *node);
    // The focused column's index; -1 when none.
    int FocusedColumn() const;
    void SetFocusedColumn(int index);
    // In the order they were selected (a tree that does not multi-select selects the focused
    // node).
    int SelectedCount() const { return int(FSelection.size()); }
    TTreeListNode *SelectedNodes(int index) const;
    QList<TTreeListNode *> Selection() const { return FSelection; }
    void ClearSelection();
    void SelectAll();
    void FullExpand();
    void FullCollapse();

    // -- hit tests, in viewport coordinates (the header lies above, at negative Y)
    TTreeListNode *GetNodeAt(int x, int y) const;
    TTreeListHitInfo GetHitInfo(const QPoint &point) const;
    TTreeListHitTest GetHitTestInfoAt(int x, int y) const { return GetHitInfo({x, y}).HitType; }
    // The rectangle of the node's cell in the column (viewport coordinates).
    QRect CellRect(TTreeListNode *node, int column) const;
    QRect NodeRect(TTreeListNode *node) const;

    // -- look and behaviour
    TTreeListOptions Options() const { return FOptions; }
    void SetOptions(TTreeListOptions value);
    bool HasOption(TTreeListOption option) const { return FOptions & TreeListOption(option); }
    void SetOption(TTreeListOption option, bool on);
    bool ShowHeader() const;
    void SetShowHeader(bool value);
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool value);
    bool ShowButtons() const { return rootIsDecorated() || FShowButtons; }
    void SetShowButtons(bool value);
    bool ShowRoot() const { return rootIsDecorated(); }
    void SetShowRoot(bool value);
    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *value);
    TCustomImageList *StateImages() const { return FStateImages; }
    void SetStateImages(TCustomImageList *value);
    // 0: the style's height.
    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int value);
    // The selection's colours with the focus (highlight) and without it (hide selection).
    TColor HighlightColor() const;
    void SetHighlightColor(TColor value);
    TColor HighlightTextColor() const;
    void SetHighlightTextColor(TColor value);
    TColor HideSelectionColor() const;
    void SetHideSelectionColor(TColor value);
    TColor HideSelectionTextColor() const;
    void SetHideSelectionTextColor(TColor value);

    // -- editing in place
    bool Editing() const;
    // Opens the editor on the focused node's focused column, when it may be edited.
    void ShowEditor();
    // Writes the open editor's text and closes it.
    void PostEditor();
    // Closes the editor without writing.
    void HideEditor();
    // Whether the node's cell may be edited: editing on, the column neither read-only nor with
    // its editor disabled, and OnEditing allowing it.
    bool CanEditNode(TTreeListNode *node, TTreeListColumn *column);

    // -- dragging
    TTreeListDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TTreeListDragMode value);
    TTreeListDropMode DropMode() const { return FDropMode; }
    void SetDropMode(TTreeListDropMode value) { FDropMode = value; }
    // What a drag of these nodes carries (the selection, or the focused node, when none are
    // given). Tests send it in drag events, since the offscreen platform runs no real drag.
    QMimeData *CreateDragData(const QList<TTreeListNode *> &nodes = {});
    // The tree the data came from, while it lives; nullptr for other data.
    static TCustomdxTreeList *DragSourceOf(const QMimeData *data);
    // The nodes of the drag this tree started last (emptied when a node goes).
    const QList<TTreeListNode *> &DragNodes() const { return FDragNodes; }
    // Where a drop at the point would put the dragged nodes: false when nowhere.
    bool DropTarget(const QPoint &point, TTreeListNode *&attachNode,
                    TNodeAttachMode &attachMode) const;
    // Runs the tree's move handler (OnMoveTo) for the nodes, then, unless it reported done,
    // the tree's own move.
    void MoveNodes(TTreeListNode *attachNode, TNodeAttachMode attachMode,
                   QList<TTreeListNode *> nodes);

    // -- layout
    // The section name of the layout; empty until set.
    const QString &IniSectionName() const { return FIniSectionName; }
    void SetIniSectionName(const QString &value) { FIniSectionName = value; }
    // The layout as INI text: a section for the tree, one per band and one per column (its
    // name, visibility, width, header position, band, row and sort).
    QString LayoutToIniText() const;
    // Raises EParserError for text that is no such layout; columns are found by name, else by
    // position.
    void LayoutFromIniText(const QString &text);
    // The same through a file (Windows-1252, as the layouts are stored).
    void SaveToIniFile(const QString &fileName) const;
    void LoadFromIniFile(const QString &fileName);
    // Opens the list where the user shows and hides columns.
    void ColumnsCustomizing();
    QWidget *CustomizingForm() const;

    // -- events
    TTreeListChangeNodeEvent OnChangeNode;
    TTreeListEditingEvent OnEditing;
    TTreeListNodeEvent OnEdited;
    TTreeListCustomDrawCellEvent OnCustomDrawCell;
    TTreeListDragOverEvent OnDragOver;
    TTreeListDragDropEvent OnDragDrop;
    TTreeListMoveToEvent OnMoveTo;
    TNotifyEvent OnDblClick;
    TTreeListNodeEvent OnExpanded;
    TTreeListNodeEvent OnCollapsed;

protected:
    // A node's cell was edited: the node takes the value. Descendants write their data.
    virtual void NodeEdited(TTreeListNode *node, TTreeListColumn *column, const Variant &value);
    // The move when no handler did it: the nodes go to the attach node one after the other.
    virtual void DoMoveNodes(TTreeListNode *attachNode, TNodeAttachMode attachMode,
                             const QList<TTreeListNode *> &nodes);
    // The focus moved to another node (OnChangeNode follows).
    virtual void FocusedNodeChanged(TTreeListNode *oldNode, TTreeListNode *node);
    // A column's field name changed (data-bound trees read the field again).
    virtual void ColumnFieldChanged(TTreeListColumn *column);
    // Sorts the siblings at every level by the sorted column.
    void SortNodes();
    TTreeListNode *Root() const { return FRoot.get(); }
    TTreeListNode *NewNode(TTreeListNode *parent, int position);
    // For descendants that replace all nodes inside an update: forget the selection, the drag
    // and the focus without events, then give them back.
    void ForgetNodeState();
    void AppendSelected(TTreeListNode *node);
    void SetFocusedNodeSilently(TTreeListNode *node) { FFocusedNode = node; }
    QModelIndex IndexOf(const TTreeListNode *node, int column = 0) const;
    TTreeListNode *NodeOf(const QModelIndex &index) const;
    // A node's value in the column changed (-1: any of its values).
    void NodeChanged(TTreeListNode *node, int column);
    void AllNodesChanged();
    void SetNodeKeys(TTreeListNode *node, const Variant &key, const Variant &parentKey);

    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void drawBranches(QPainter *painter, const QRect &rect,
                      const QModelIndex &index) const override;

private:
    friend class TTreeListNode;
    friend class TTreeListColumn;
    friend class TTreeListBand;
    friend class TTreeListModel;
    friend class TTreeListDelegate;

    // Structural changes: the model hears of them unless an update is running.
    void InsertNode(TTreeListNode *parent, int position, std::unique_ptr<TTreeListNode> node);
    std::unique_ptr<TTreeListNode> TakeNode(TTreeListNode *node);
    void NodeGoing(TTreeListNode *node);
    void ApplyNodeState();
    void ApplyExpanded(TTreeListNode *node);
    void ApplySelected(TTreeListNode *node);
    void ApplyColumns();
    void ColumnsChanged();
    void HeaderClicked(int section);
    bool AcceptsDrag(const QMimeData *data, const QPoint &point, TTreeListDragState state);
    void DragEvent(QDropEvent *event, TTreeListDragState state);
    void UpdateEditTriggers();
    void UpdateSelectionMode();
    // Where a column stands on the node's row: its line's part of the row's width.
    QRect LineCellRect(TTreeListNode *node, TTreeListColumn *column) const;
    bool ColumnShown(const TTreeListColumn *column) const;
    void SetPaletteColor(QPalette::ColorGroup group, QPalette::ColorRole role, TColor value);
    TColor PaletteColor(QPalette::ColorGroup group, QPalette::ColorRole role) const;

    std::unique_ptr<TTreeListNode> FRoot;
    std::vector<std::unique_ptr<TTreeListColumn>> FColumns;
    std::vector<std::unique_ptr<TTreeListBand>> FBands;
    class TTreeListModel *FModel = nullptr;
    class TTreeListDelegate *FDelegate = nullptr;
    QList<TTreeListNode *> FSelection;
    QList<TTreeListNode *> FDragNodes;
    TTreeListNode *FFocusedNode = nullptr;
    TCustomImageList *FImages = nullptr;
    TCustomImageList *FStateImages = nullptr;
    QWidget *FCustomizingForm = nullptr;
    TTreeListOptions FOptions;
    TTreeListDragMode FDragMode = TTreeListDragMode::dmManual;
    TTreeListDropMode FDropMode = TTreeListDropMode::dmHitZone;
    QString FIniSectionName;
    int FHeaderPanelRowCount = 1;
    int FLineCount = 1;
    int FRowHeight = 0;
    int FUpdateCount = 0;
    int FSyncing = 0;
    bool FShowLines = true;
    bool FShowButtons = true;
};

// The tree list filled by the window.
class KVRTLUI_EXPORT TdxTreeList : public TCustomdxTreeList {
    Q_OBJECT
    KV_CLASS(TdxTreeList, TCustomdxTreeList)

public:
    explicit TdxTreeList(TComponent *owner = nullptr);
    ~TdxTreeList() override;
};

// A tree list over a dataset: one node per record, placed under the node whose KeyField value
// is the record's ParentField value (at the top level when there is none). Columns show the
// fields named by their FieldName. The focused node follows the current record and the other
// way round; editing a cell writes the record. Nodes stand in the dataset's order unless a column
// is sorted: trees whose siblings carry an order number sort by its column, so a renumbering
// shows as it was stored.
class KVRTLUI_EXPORT TdxDBTreeList : public TCustomdxTreeList {
    Q_OBJECT
    KV_CLASS(TdxDBTreeList, TCustomdxTreeList)

public:
    explicit TdxDBTreeList(TComponent *owner = nullptr);
    ~TdxDBTreeList() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *value);
    const QString &KeyField() const { return FKeyField; }
    void SetKeyField(const QString &value);
    const QString &ParentField() const { return FParentField; }
    void SetParentField(const QString &value);
    // The integer field that gives each node's image in Images (empty: no images).
    const QString &ImageIndexField() const { return FImageIndexField; }
    void SetImageIndexField(const QString &value);
    // A column for each field of the open dataset that has none yet.
    void CreateColumnsFromFields();

    TTreeListNode *FindNodeByKeyValue(const Variant &keyValue) const;
    // While locked, changes of the data are only noted; the nodes are read again when the last
    // lock goes (as they are when anything changed).
    void LockRefresh();
    void UnlockRefresh();
    bool RefreshLocked() const { return FLockCount > 0; }
    // Reads the nodes from the dataset again, keeping expanded nodes, the selection and the
    // focus by key.
    void RefreshNodes();

protected:
    void NodeEdited(TTreeListNode *node, TTreeListColumn *column, const Variant &value) override;
    // Without a move handler the moved records take their new parent.
    void DoMoveNodes(TTreeListNode *attachNode, TNodeAttachMode attachMode,
                     const QList<TTreeListNode *> &nodes) override;
    void FocusedNodeChanged(TTreeListNode *oldNode, TTreeListNode *node) override;
    void ColumnFieldChanged(TTreeListColumn *column) override;

private:
    class TLink;
    friend class TLink;
    void DataChanged();
    void Scrolled();
    void RecordChanged(TField *field);
    void Rebuild();
    bool LocateNode(TTreeListNode *node);

    std::unique_ptr<TLink> FLink;
    QString FKeyField;
    QString FParentField;
    QString FImageIndexField;
    int FLockCount = 0;
    bool FPending = false;
    bool FRebuilding = false;
    bool FLocating = false;
};
