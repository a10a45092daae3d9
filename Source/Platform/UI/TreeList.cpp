/*
 * Implements a tree list with columns on top of QTreeView, in a plain and a data-bound form. Nodes
 * own their children and hold order, values, expansion and selection; the model shows them to the
 * view, and the delegate paints and edits cells, including columns stacked on lower lines of a
 * row. Changes to nodes are passed on to the view, with FSyncing marking the expansion signals
 * that merely echo them, and BeginUpdate and EndUpdate wrap bulk changes in a model reset. The
 * bound form builds its nodes from a data set and keeps current record and focused node in step.
 */
#include "UI/TreeList.h"

#include "UI/Guard.h"
#include "UI/ItemViews.h"
#include "UI/ImgList.h"

#include "DB/DB.h"

#include "RTL/CodePage.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

// The drag data names the tree it came from; the registry tells a live tree from a stale one.
constexpr char TreeListMimeType[] = "application/x-kelva-treelist-nodes";
// The role under which the model hands out a cell's Variant itself, beside the text given for
// display and editing.
constexpr int TreeListValueRole = Qt::UserRole + 1;

// A local static exists from its first use on, whatever the order in which static objects are set
// up. The tree's constructor adds its address and the destructor takes it out, so an address found
// here belongs to a tree that still exists.
std::set<const TCustomdxTreeList *> &LiveTrees() {
    static std::set<const TCustomdxTreeList *> trees;
    return trees;
}

// Being noreturn, it lets a function with a result, such as AbsoluteItems, end in this call.
[[noreturn]] void IndexError(int index) {
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Equal as the class library compares variants; values that cannot be compared are unequal.
bool SameValue(const Variant &a, const Variant &b) {
    // Null equals null and nothing else; it is settled here so that the comparison below does not
    // meet a null.
    if (VarIsNull(a) || VarIsNull(b))
        return VarIsNull(a) && VarIsNull(b);
    try {
        return VarCompareValue(a, b) == TVariantRelationship::vrEqual;
    } catch (const Exception &) {
        // Values whose types cannot be compared are matched by their text, so a key held as a
        // number on one side and as a string on the other still fits.
        return VarToStr(a) == VarToStr(b);
    }
}

// Returns a negative number, zero or a positive one, as QString::compare does. The case setting
// takes effect where text is compared: for two strings, and in the fallback at the end.
int CompareValues(const Variant &a, const Variant &b, Qt::CaseSensitivity cs) {
    if (VarIsStr(a) && VarIsStr(b))
        return QString::compare(a.AsString(), b.AsString(), cs);
    try {
        switch (VarCompareValue(a, b)) {
        case TVariantRelationship::vrEqual:
            return 0;
        case TVariantRelationship::vrLessThan:
            return -1;
        case TVariantRelationship::vrGreaterThan:
            return 1;
        // "Not equal" says nothing about which value comes first. It leaves the switch and, like a
        // failed comparison, is ordered by text below.
        case TVariantRelationship::vrNotEqual:
            break;
        }
    } catch (const Exception &) {
    }
    return QString::compare(VarToStr(a), VarToStr(b), cs);
}

// Reorders one level and leaves FIndex as it was, so the caller has to renumber the children
// afterwards; SortNodes and Rebuild both do.
void SortChildren(std::vector<std::unique_ptr<TTreeListNode>> &children, int column, bool up,
                  Qt::CaseSensitivity cs) {
    // The stable sort keeps nodes with equal values in their former order. Sorting down tests c >
    // 0 rather than reversing the result, so equal nodes are not turned round in that direction
    // either.
    std::stable_sort(children.begin(), children.end(), [&](const auto &a, const auto &b) {
        const int c = CompareValues(a->Values(column), b->Values(column), cs);
        return up ? c < 0 : c > 0;
    });
}

// ok separates a real False from text that is neither: "0" gives false with ok set, "yes" gives
// false with ok cleared.
bool ParseBool(const QString &text, bool &ok) {
    ok = true;
    if (text == QLatin1String("1") || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text == QLatin1String("0") ||
        text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    ok = false;
    return false;
}

} // namespace

// -- the model --------------------------------------------------------------------------------

class TTreeListModel : public TOwnedItemModel {
public:
    explicit TTreeListModel(TCustomdxTreeList *tree)
        : TOwnedItemModel(tree)
        , FTree(tree) {}

    // An index carries its node as a bare pointer, so it is good just as long as the node lives.
    // This is why taking a node out has to be announced to the model or happen inside a reset.
    TTreeListNode *Node(const QModelIndex &index) const {
        return index.isValid() ? static_cast<TTreeListNode *>(index.internalPointer()) : nullptr;
    }
    // Qt names the top level by an invalid index, which here stands for the hidden root node.
    TTreeListNode *ParentNode(const QModelIndex &parent) const {
        return parent.isValid() ? Node(parent) : FTree->Root();
    }

    // Out of range rows and columns give an invalid index instead of an error, as Qt expects of a
    // model.
    QModelIndex index(int row, int column, const QModelIndex &parent) const override {
        TTreeListNode *p = ParentNode(parent);
        if (!p || row < 0 || row >= p->Count() || column < 0 || column >= columnCount())
            return {};
        return createIndex(row, column, p->FChildren[size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex &child) const override {
        TTreeListNode *n = Node(child);
        // Children of the hidden root report no parent, so the root itself stays unknown to the
        // view.
        if (!n || !n->FParent || n->FParent == FTree->Root())
            return {};
        return createIndex(n->FParent->FIndex, 0, n->FParent);
    }
    int rowCount(const QModelIndex &parent) const override {
        // By Qt's convention children hang on column 0; other cells of the row have none.
        if (parent.column() > 0)
            return 0;
        TTreeListNode *p = ParentNode(parent);
        return p ? p->Count() : 0;
    }
    int columnCount(const QModelIndex & = QModelIndex()) const override {
        // At least one column is reported, because a view without columns shows no rows and nodes
        // may be added before columns. An index can therefore name column 0 with no column object
        // behind it, which is why data() and the delegate check for null.
        return std::max(1, FTree->ColumnCount());
    }
    bool hasChildren(const QModelIndex &parent) const override {
        if (parent.column() > 0)
            return false;
        TTreeListNode *p = ParentNode(parent);
        return p && p->HasChildren();
    }
    QVariant data(const QModelIndex &index, int role) const override {
        TTreeListNode *n = Node(index);
        if (!n)
            return {};
        TTreeListColumn *column =
            index.column() < FTree->ColumnCount() ? FTree->Columns(index.column()) : nullptr;
        switch (role) {
        case Qt::DisplayRole:
            // A check column is drawn as a box and so has no display text; its stored text is
            // still there under EditRole.
            if (column && column->Kind() == TTreeListColumnKind::ckCheck)
                return QString();
            return n->DisplayText(index.column());
        case Qt::EditRole:
            return n->DisplayText(index.column());
        case TreeListValueRole:
            return QVariant::fromValue(n->Values(index.column()));
        case Qt::TextAlignmentRole:
            return column ? QVariant(int(column->Alignment())) : QVariant();
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section >= FTree->ColumnCount())
            return {};
        if (role == Qt::DisplayRole)
            return FTree->Columns(section)->Caption();
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override {
        // The empty area beyond the nodes has an invalid index. Allowing drops there lets a node
        // be dropped at the end of the top level.
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
        if (FTree->DragMode() == TTreeListDragMode::dmAutomatic)
            f |= Qt::ItemIsDragEnabled;
        if (FTree->HasOption(TTreeListOption::aoEditing))
            f |= Qt::ItemIsEditable;
        return f;
    }
    // The common way in for values from editors and check boxes. The value goes through
    // NodeEdited, which the bound tree overrides to write the record instead of the node.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        TTreeListNode *n = Node(index);
        if (!n || role != Qt::EditRole || index.column() >= FTree->ColumnCount())
            return false;
        return Guarded([&] {
            TTreeListColumn *column = FTree->Columns(index.column());
            // Copied before the write, because in a bound tree the write can rebuild the nodes and
            // destroy n. From then on n may be used again just for a tree or node without a key.
            const Variant key = n->KeyValue();
            const bool bound = !VarIsClear(key);
            FTree->NodeEdited(n, column, Variant(value.toString()));
            // Writing a record reads the nodes again: tell of the node that now stands for it.
            TTreeListNode *edited = n;
            if (bound)
                if (auto *db = dynamic_cast<TdxDBTreeList *>(FTree))
                    edited = db->FindNodeByKeyValue(key);
            // If the key is no longer found after the write there is no node to report, and
            // OnEdited is not called.
            if (edited && FTree->OnEdited)
                FTree->OnEdited(FTree, edited);
        });
    }
    Qt::DropActions supportedDragActions() const override {
        return Qt::MoveAction | Qt::CopyAction;
    }
    Qt::DropActions supportedDropActions() const override {
        return Qt::MoveAction | Qt::CopyAction;
    }
    QStringList mimeTypes() const override { return {QString::fromLatin1(TreeListMimeType)}; }

    // position is counted with the moved row still in its old place, as Qt wants it. Qt refuses a
    // move that changes nothing or leads into the row's own subtree; on false the caller must
    // neither move the node nor call EndMove.
    bool BeginMove(const QModelIndex &from, int row, const QModelIndex &to, int position) {
        return beginMoveRows(from, row, row, to, position);
    }
    void EndMove() { endMoveRows(); }
    void Changed(const QModelIndex &index) { emit dataChanged(index, index); }
    void ChildrenChanged(const QModelIndex &parent) {
        // A node got or lost its expand button.
        if (parent.isValid())
            emit dataChanged(parent, parent);
    }

private:
    TCustomdxTreeList *FTree;
};

// -- painting and editors ---------------------------------------------------------------------

class TTreeListDelegate : public TInPlaceEditDelegate {
public:
    explicit TTreeListDelegate(TCustomdxTreeList *tree)
        : TInPlaceEditDelegate(tree)
        , FTree(tree) {}

    // The cell's parts: the state image and the image come first in the tree column.
    struct TCellParts {
        QRect StateIcon;
        QRect Icon;
        QRect Label;
    };
    // Splits a cell from left to right, and is shared by painting, editor placement and hit tests,
    // so that they agree. A part that is not shown stays an empty rectangle.
    TCellParts Parts(TTreeListNode *node, int column, const QRect &rect) const {
        TCellParts parts;
        int x = rect.left();
        if (column == TreeColumn()) {
            if (FTree->StateImages() && node->StateIndex() >= 0) {
                parts.StateIcon =
                    QRect(x, rect.top(), FTree->StateImages()->Width(), rect.height());
                x += parts.StateIcon.width();
            }
            if (FTree->Images() && node->ImageIndex() >= 0) {
                parts.Icon = QRect(x, rect.top(), FTree->Images()->Width(), rect.height());
                x += parts.Icon.width();
            }
        }
        // right() is the last pixel inside, hence the + 1. In a cell from 0 with width 100 and two
        // images of 16 pixels, x is 32 and the label gets 99 - 32 + 1 = 68. In a cell narrower
        // than its images the width stops at 0.
        parts.Label = QRect(x, rect.top(), std::max(0, rect.right() - x + 1), rect.height());
        return parts;
    }
    // A negative tree position means that the tree is shown in whichever column stands first at
    // the moment, so the answer changes when the user moves columns.
    int TreeColumn() const {
        const int position = FTree->treePosition();
        return position >= 0 ? position : FTree->header()->logicalIndex(0);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        Guarded([&] { Paint(*painter, option, index); });
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A fixed row height wins; otherwise the row is made high enough for the image plus one
        // pixel above and below.
        if (FTree->RowHeight() > 0)
            size.setHeight(FTree->RowHeight());
        else if (FTree->Images())
            size.setHeight(std::max(size.height(), FTree->Images()->Height() + 2));
        // The height so far is that of one line. A height of 18 with two lines of columns gives
        // rows of 36.
        size.setHeight(size.height() * FTree->NodeLineCount());
        return size;
    }

    // A pick list opens as a combo box that still takes typed text, so the list offers values
    // without limiting them. Other columns get a line edit, limited in length where MaxLength is
    // above zero.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        TTreeListColumn *column = ColumnOf(index);
        QWidget *editor = nullptr;
        if (column && column->Kind() == TTreeListColumnKind::ckPickList) {
            auto *combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->addItems(column->PickList());
            editor = combo;
        } else {
            auto *edit = new QLineEdit(parent);
            if (column && column->MaxLength() > 0)
                edit->setMaxLength(column->MaxLength());
            editor = edit;
        }
        return Opened(editor, option.rect);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentText(text);
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(text);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override {
        QString text;
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            text = combo->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            text = edit->text();
        model->setData(index, text, Qt::EditRole);
    }
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override {
        // The editor covers the label part alone, which leaves the node's images visible beside
        // it. Without a node it takes the whole cell.
        TTreeListNode *node = FTree->NodeOf(index);
        editor->setGeometry(node ? Parts(node, index.column(), option.rect).Label : option.rect);
    }

    // Check boxes change with a click or the space bar, without an editor.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override {
        TTreeListColumn *column = ColumnOf(index);
        if (!column || column->Kind() != TTreeListColumnKind::ckCheck)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // For a check column a double click is reported as handled and does nothing more; the
        // remaining events that do not toggle the box go back to the view as not handled.
        if (!IsCheckToggle(event, option.rect))
            return event->type() == QEvent::MouseButtonDblClick;
        bool toggled = false;
        Guarded([&] {
            // Asked here, since a check box changes without an editor and this is where OnEditing
            // and read-only columns can stop it.
            TTreeListNode *node = FTree->NodeOf(index);
            if (!node || !FTree->CanEditNode(node, column))
                return;
            // Text other than ValueChecked, an empty cell included, counts as unchecked, so the
            // first click on it stores ValueChecked. The new text takes the same path through
            // setData as an editor's.
            const bool checked = node->Strings(column->Index()) == column->ValueChecked();
            toggled = model->setData(
                index, checked ? column->ValueUnchecked() : column->ValueChecked(), Qt::EditRole);
        });
        return toggled;
    }

private:
    TTreeListColumn *ColumnOf(const QModelIndex &index) const {
        return index.column() < FTree->ColumnCount() ? FTree->Columns(index.column()) : nullptr;
    }

    void Paint(QPainter &painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const {
        TTreeListNode *node = FTree->NodeOf(index);
        if (!node)
            return;
        TTreeListColumn *column = ColumnOf(index);
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = FTree->hasFocus();
        const QPalette &palette = option.palette;
        // A selected row changes to the Inactive colours when the tree loses the focus, which is
        // what the HideSelection colours set. Rows that are not selected keep their Active colours
        // either way.
        const QPalette::ColorGroup group = focused ? QPalette::Active : QPalette::Inactive;
        QColor background = selected ? palette.color(group, QPalette::Highlight)
                                     : palette.color(QPalette::Active, QPalette::Base);
        QColor foreground = selected ? palette.color(group, QPalette::HighlightedText)
                                     : palette.color(QPalette::Active, QPalette::Text);
        const int lines = FTree->NodeLineCount();
        QRect first = option.rect;
        // The images and the label of a cell belong to the first line, so they are laid out in
        // that strip and not in the whole row.
        if (lines > 1)
            first.setHeight(option.rect.height() / lines);
        const TCellParts parts = Parts(node, index.column(), first);

        // Fills the full height of the row first, since the labels drawn below cover just their
        // own rectangles.
        painter.fillRect(option.rect, background);
        if (!parts.StateIcon.isEmpty())
            FTree->StateImages()->Draw(
                painter, parts.StateIcon.left(),
                parts.StateIcon.top() +
                    (parts.StateIcon.height() - FTree->StateImages()->Height()) / 2,
                node->StateIndex());
        if (!parts.Icon.isEmpty()) {
            // A selected node shows its SelectedIndex image if it has one, else the normal one.
            // Parts decides by ImageIndex whether there is room for an image at all, so
            // SelectedIndex alone shows nothing.
            const int image =
                selected && node->SelectedIndex() >= 0 ? node->SelectedIndex() : node->ImageIndex();
            FTree->Images()->Draw(
                painter, parts.Icon.left(),
                parts.Icon.top() + (parts.Icon.height() - FTree->Images()->Height()) / 2, image);
        }

        const TCellLook look{palette, option.font, background, foreground, selected, focused};
        PaintLabel(painter, look, node, column, parts.Label,
                   index.data(Qt::DisplayRole).toString());
        // The lower lines' columns, as far as they lie under this cell.
        for (int line = 1; line < lines; ++line)
            for (TTreeListColumn *lower : FTree->LineColumns(line)) {
                // A lower cell can stretch across several sections, while the view paints one
                // section per call. Each call draws the lower cell in full but clipped to its own
                // section, so that the pieces join into one cell.
                const QRect rect = FTree->LineCellRect(node, lower);
                const QRect piece = rect & option.rect;
                if (piece.isEmpty())
                    continue;
                painter.save();
                painter.setClipRect(piece);
                // The text is taken from the node here, not from the model, so the rule that a
                // check column shows no text has to be repeated.
                const QString text = lower->Kind() == TTreeListColumnKind::ckCheck
                                         ? QString()
                                         : node->DisplayText(lower->Index());
                PaintLabel(painter, look, node, lower, rect, text);
                painter.restore();
            }
    }

    struct TCellLook {
        // References into the style option of the running paint call; a look must not be kept
        // beyond it.
        const QPalette &Palette;
        const QFont &Font;
        QColor Background;
        QColor Foreground;
        bool Selected;
        bool Focused;
    };

    void PaintLabel(QPainter &painter, const TCellLook &look, TTreeListNode *node,
                    TTreeListColumn *column, const QRect &rect, const QString &text) const {
        const QPalette &palette = look.Palette;
        const QColor &background = look.Background;
        const QColor &foreground = look.Foreground;
        // Collects what is to be drawn in one structure, which a custom drawing handler may change
        // before the standard drawing reads it.
        TTreeListCellDraw cell{painter};
        cell.Rect = rect;
        cell.Node = node;
        cell.Column = column;
        cell.Selected = look.Selected;
        cell.Focused = look.Focused;
        cell.Text = text;
        cell.Color = QColorToColor(background);
        cell.FontColor = QColorToColor(foreground);
        cell.Font = look.Font;
        cell.Alignment = column ? column->Alignment() : (Qt::AlignLeft | Qt::AlignVCenter);
        // The painter is set up for the handler and restored afterwards, so nothing it does to the
        // painter reaches later cells. With Done set the handler has drawn the cell itself;
        // otherwise drawing goes on with its changes to rectangle, text, colours, font and
        // alignment.
        if (FTree->OnCustomDrawCell) {
            painter.save();
            painter.setBrush(background);
            painter.setPen(foreground);
            painter.setFont(cell.Font);
            FTree->OnCustomDrawCell(FTree, cell);
            painter.restore();
            if (cell.Done)
                return;
        }
        painter.save();
        painter.fillRect(cell.Rect, ColorToQColor(cell.Color, palette));
        if (column && column->Kind() == TTreeListColumnKind::ckCheck) {
            QStyleOptionButton box;
            box.state =
                QStyle::State_Enabled |
                (node->Strings(column->Index()) == column->ValueChecked() ? QStyle::State_On
                                                                          : QStyle::State_Off);
            // The style names the natural size of a box; it is cut to the cell and centred, so a
            // small cell gets a smaller box rather than one that spills over.
            const QSize size =
                FTree->style()->sizeFromContents(QStyle::CT_CheckBox, &box, QSize(), FTree);
            box.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                           QSize(std::min(size.width(), cell.Rect.width()),
                                                 std::min(size.height(), cell.Rect.height())),
                                           cell.Rect);
            FTree->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, FTree);
        } else {
            painter.setFont(cell.Font);
            painter.setPen(ColorToQColor(cell.FontColor, palette));
            const QRect textRect = cell.Rect.adjusted(2, 0, -2, 0);
            // Text with line breaks is drawn as it is, since shortening works on a single line;
            // other text gets an ellipsis where it is too wide.
            const QString shown =
                cell.Text.contains(QLatin1Char('\n'))
                    ? cell.Text
                    : painter.fontMetrics().elidedText(cell.Text, Qt::ElideRight, textRect.width());
            painter.drawText(textRect, int(cell.Alignment), shown);
        }
        painter.restore();
    }

    TCustomdxTreeList *FTree;
};

// -- nodes ------------------------------------------------------------------------------------

TTreeListNode::TTreeListNode(TCustomdxTreeList *owner, TTreeListNode *parent)
    : FOwner(owner)
    , FParent(parent) {}

TTreeListNode::~TTreeListNode() = default;

TTreeListNode *TTreeListNode::Items(int index) const {
    if (index < 0 || index >= Count())
        IndexError(index);
    return FChildren[size_t(index)].get();
}

// Starts at -1 so that the hidden root does not count: a top-level node gets 0, its child 1, and
// the root itself -1.
int TTreeListNode::Level() const {
    int level = -1;
    for (const TTreeListNode *p = FParent; p; p = p->FParent)
        ++level;
    return level;
}

// Counts from the top in the order of GetNext, collapsed nodes included, so the cost grows with
// the node's position. Calling it for many nodes in turn is slow in a large tree.
int TTreeListNode::AbsoluteIndex() const {
    int index = 0;
    for (TTreeListNode *n = FOwner->TopNode(); n && n != this; n = n->GetNext())
        ++index;
    return index;
}

void TTreeListNode::SetHasChildren(bool value) {
    if (FHasChildren == value)
        return;
    FHasChildren = value;
    // During an update nothing is sent, as the reset at its end makes the view ask again.
    if (!FOwner->IsUpdating())
        FOwner->FModel->ChildrenChanged(FOwner->IndexOf(this));
}

// Looks at the ancestors alone: a node is not its own parent, so callers that also mean the node
// itself test for that separately.
bool TTreeListNode::HasAsParent(const TTreeListNode *node) const {
    for (const TTreeListNode *p = FParent; p; p = p->FParent)
        if (p == node)
            return true;
    return false;
}

TTreeListNode *TTreeListNode::GetFirstChild() const {
    return FChildren.empty() ? nullptr : FChildren.front().get();
}

TTreeListNode *TTreeListNode::GetLastChild() const {
    return FChildren.empty() ? nullptr : FChildren.back().get();
}

TTreeListNode *TTreeListNode::GetPrevSibling() const {
    // FIndex is trusted as the place among the siblings, which is why code that changes a child
    // list renumbers it. The hidden root has no parent and so no siblings.
    return FParent && FIndex > 0 ? FParent->FChildren[size_t(FIndex - 1)].get() : nullptr;
}

TTreeListNode *TTreeListNode::GetNextSibling() const {
    return FParent && FIndex + 1 < FParent->Count() ? FParent->FChildren[size_t(FIndex + 1)].get()
                                                    : nullptr;
}

// Steps through the tree from top to bottom: first child, else next sibling, else the next sibling
// of the nearest ancestor that has one. For A with children B and C, followed by D, the order is
// A, B, C, D and then null. Expansion plays no part.
TTreeListNode *TTreeListNode::GetNext() const {
    if (!FChildren.empty())
        return FChildren.front().get();
    for (const TTreeListNode *n = this; n && n->FParent; n = n->FParent)
        if (TTreeListNode *next = n->GetNextSibling())
            return next;
    return nullptr;
}

// The reverse of GetNext: the last descendant of the previous sibling, or the parent for a first
// child. The first top-level node gives null, because its parent is the hidden root, which has no
// parent of its own.
TTreeListNode *TTreeListNode::GetPrev() const {
    TTreeListNode *prev = GetPrevSibling();
    if (!prev)
        return FParent && FParent->FParent ? FParent : nullptr;
    while (TTreeListNode *last = prev->GetLastChild())
        prev = last;
    return prev;
}

// A column for which nothing was stored reads as Null and is no error, since the values grow with
// use and may be fewer than the columns.
Variant TTreeListNode::Values(int column) const {
    return column >= 0 && column < int(FValues.size()) ? FValues[size_t(column)] : Variant(Null);
}

void TTreeListNode::SetValues(int column, const Variant &value) {
    if (column < 0)
        IndexError(column);
    // The list grows to the column being set, with Null in between. A negative column raises an
    // error, but a column beyond the existing ones is accepted and stored.
    if (column >= int(FValues.size()))
        FValues.resize(size_t(column) + 1, Variant(Null));
    FValues[size_t(column)] = value;
    // Where a separate display text exists it has to follow, or DisplayText would go on showing
    // the old one. The new text is the plain one, without a field's formatting.
    if (column < int(FTexts.size()))
        FTexts[size_t(column)] = VarToStr(value);
    FOwner->NodeChanged(this, column);
}

// The bound tree stores texts as formatted by the fields; nodes without such a text show their
// plain value.
QString TTreeListNode::DisplayText(int column) const {
    if (column >= 0 && column < int(FTexts.size()))
        return FTexts[size_t(column)];
    return Strings(column);
}

void TTreeListNode::SetExpanded(bool value) {
    if (FExpanded == value)
        return;
    // The flag is set first because ApplyExpanded reads it. The view's signal that follows is
    // taken as an echo, so OnExpanded and OnCollapsed do not run for changes made in code.
    FExpanded = value;
    FOwner->ApplyExpanded(this);
}

// Goes down through the child list rather than through what the view shows, so with recurse the
// whole subtree is opened.
void TTreeListNode::Expand(bool recurse) {
    SetExpanded(true);
    if (recurse)
        for (auto &child : FChildren)
            child->Expand(true);
}

void TTreeListNode::Collapse(bool recurse) {
    SetExpanded(false);
    if (recurse)
        for (auto &child : FChildren)
            child->Collapse(true);
}

void TTreeListNode::SetSelected(bool value) {
    if (FSelected == value)
        return;
    // Flag, selection list and view are changed in this order. When the view reports the change,
    // selectionChanged finds the flag already right and does not add the node twice. The list
    // keeps the order in which nodes were chosen.
    FSelected = value;
    if (value)
        FOwner->FSelection.append(this);
    else
        FOwner->FSelection.removeAll(this);
    FOwner->ApplySelected(this);
}

bool TTreeListNode::Focused() const {
    return FOwner->FocusedNode() == this;
}

// Taking the focus away works just for the node that has it; for another node a false is ignored,
// so the focus cannot be lost by accident.
void TTreeListNode::SetFocused(bool value) {
    if (value)
        FOwner->SetFocusedNode(this);
    else if (Focused())
        FOwner->SetFocusedNode(nullptr);
}

// Asks whether the ancestors are open, not whether the node is scrolled into sight. The loop stops
// before the hidden root, whose flag means nothing.
bool TTreeListNode::IsVisible() const {
    for (const TTreeListNode *p = FParent; p && p->FParent; p = p->FParent)
        if (!p->FExpanded)
            return false;
    return true;
}

void TTreeListNode::MakeVisible() {
    // Opens the ancestors from the nearest one upwards. During an update the flags alone are set
    // and the scrolling is left out, since the view has no valid positions then.
    for (TTreeListNode *p = FParent; p && p->FParent; p = p->FParent)
        p->SetExpanded(true);
    if (!FOwner->IsUpdating())
        FOwner->scrollTo(FOwner->IndexOf(this));
}

void TTreeListNode::SetImageIndex(int value) {
    FImageIndex = value;
    // -1 stands for the whole row, because an image belongs to no particular value column.
    FOwner->NodeChanged(this, -1);
}

void TTreeListNode::SetSelectedIndex(int value) {
    FSelectedIndex = value;
    FOwner->NodeChanged(this, -1);
}

void TTreeListNode::SetStateIndex(int value) {
    FStateIndex = value;
    FOwner->NodeChanged(this, -1);
}

TTreeListNode *TTreeListNode::AddChild() {
    return FOwner->NewNode(this, Count());
}

TTreeListNode *TTreeListNode::AddChildFirst() {
    return FOwner->NewNode(this, 0);
}

// The new node takes this node's place, and this node with its later siblings moves down by one.
TTreeListNode *TTreeListNode::InsertBefore() {
    return FOwner->NewNode(FParent, FIndex);
}

// Without a destination the node goes to the end of the top level, whatever the mode. natlAdd puts
// it last among the destination's siblings, natlAddChild last among its children, and natlInsert
// directly before it.
void TTreeListNode::MoveTo(TTreeListNode *destination, TNodeAttachMode mode) {
    TTreeListNode *root = FOwner->Root();
    TTreeListNode *parent = root;
    int position = root->Count();
    if (destination) {
        switch (mode) {
        case TNodeAttachMode::natlAdd:
            parent = destination->FParent;
            position = parent->Count();
            break;
        case TNodeAttachMode::natlAddChild:
            parent = destination;
            position = destination->Count();
            break;
        case TNodeAttachMode::natlInsert:
            parent = destination->FParent;
            position = destination->FIndex;
            break;
        }
    }
    // Checked before anything changes. A node hung below itself would be cut off from the root and
    // own itself.
    if (parent == this || parent->HasAsParent(this))
        throw EInvalidOpException(QStringLiteral("A node cannot be moved into its own subtree"));
    // Both positions mean the place where the node already is, in front of itself or in front of
    // its next sibling. Qt would refuse such a move as well.
    if (parent == FParent && (position == FIndex || position == FIndex + 1))
        return;
    TTreeListNode *oldParent = FParent;
    const int oldIndex = FIndex;
    const bool signal = !FOwner->IsUpdating();
    if (signal && !FOwner->FModel->BeginMove(FOwner->IndexOf(oldParent), oldIndex,
                                             FOwner->IndexOf(parent), position))
        return;
    // The owning pointer is taken out before its empty slot is erased, so the node and its subtree
    // live on through the move and pointers to them stay good.
    std::unique_ptr<TTreeListNode> self = std::move(oldParent->FChildren[size_t(oldIndex)]);
    oldParent->FChildren.erase(oldParent->FChildren.begin() + oldIndex);
    for (int i = oldIndex; i < oldParent->Count(); ++i)
        oldParent->FChildren[size_t(i)]->FIndex = i;
    // position was counted with the node still in the list. Moving A before D in A B C D starts
    // with position 3; once A is out D stands at 2, so 2 is right and gives B C A D.
    if (parent == oldParent && position > oldIndex)
        --position;
    self->FParent = parent;
    parent->FChildren.insert(parent->FChildren.begin() + position, std::move(self));
    for (int i = position; i < parent->Count(); ++i)
        parent->FChildren[size_t(i)]->FIndex = i;
    if (signal) {
        FOwner->FModel->EndMove();
        // Either parent may have gained or lost its expand button.
        FOwner->FModel->ChildrenChanged(FOwner->IndexOf(oldParent));
        FOwner->FModel->ChildrenChanged(FOwner->IndexOf(parent));
        // The node keeps its own expanded flag across the move, and the view is brought back in
        // line with it.
        FOwner->ApplyExpanded(this);
    }
}

// The node is destroyed when the local pointer goes out of scope at the end, and its subtree with
// it. The caller must not use the node, or pointers to its descendants, afterwards.
void TTreeListNode::Delete() {
    std::unique_ptr<TTreeListNode> self = FOwner->TakeNode(this);
}

void TTreeListNode::DeleteChildren() {
    // Removing from the end means that no remaining sibling has to be renumbered.
    while (!FChildren.empty())
        FChildren.back()->Delete();
}

// -- bands and columns ------------------------------------------------------------------------

TTreeListBand::TTreeListBand(TCustomdxTreeList *treeList)
    : FTreeList(treeList) {}

int TTreeListBand::Index() const {
    for (int i = 0; i < FTreeList->BandCount(); ++i)
        if (FTreeList->Bands(i) == this)
            return i;
    return -1;
}

void TTreeListBand::SetVisible(bool value) {
    if (FVisible == value)
        return;
    FVisible = value;
    FTreeList->ApplyColumns();
}

// Counts the header lines that the visible columns of this band need: a column with RowIndex 2
// makes it 3, even if no column uses the lines above. Without visible columns the result is 0.
int TTreeListBand::RowCount() const {
    int rows = 0;
    const int index = Index();
    for (int i = 0; i < FTreeList->ColumnCount(); ++i) {
        TTreeListColumn *column = FTreeList->Columns(i);
        if (column->Visible() && column->BandIndex() == index)
            rows = std::max(rows, column->RowIndex() + 1);
    }
    return rows;
}

KV_DEFINE_CLASS(TTreeListColumn, TComponent)

TTreeListColumn::TTreeListColumn(TCustomdxTreeList *treeList)
    : TComponent(nullptr)
    , FTreeList(treeList) {}

TTreeListColumn::~TTreeListColumn() = default;

// Searched for on each call rather than stored, so it is right after columns move. The result is
// -1 for a column that is not in the list, as while it is being removed.
int TTreeListColumn::Index() const {
    for (int i = 0; i < FTreeList->ColumnCount(); ++i)
        if (FTreeList->Columns(i) == this)
            return i;
    return -1;
}

// Changes the column's place in the list, which is also the number by which values are read;
// SetColIndex changes just where it appears on the screen. Values are limited to the existing
// positions.
void TTreeListColumn::SetIndex(int value) {
    const int from = Index();
    value = std::clamp(value, 0, FTreeList->ColumnCount() - 1);
    if (from == value)
        return;
    // The columns and the values of the nodes do not match until the loop is through, so the view
    // is kept away by the update.
    FTreeList->BeginUpdate();
    auto &columns = FTreeList->FColumns;
    std::unique_ptr<TTreeListColumn> self = std::move(columns[size_t(from)]);
    columns.erase(columns.begin() + from);
    columns.insert(columns.begin() + value, std::move(self));
    // The values stay with their column.
    for (TTreeListNode *n = FTreeList->TopNode(); n; n = n->GetNext()) {
        // Rows can hold fewer values than there are columns; both positions must exist before one
        // entry is moved. Moving column 0 to 2 turns the values 1, 2, 3 into 2, 3, 1, as happened
        // to the columns.
        const int size = std::max({int(n->FValues.size()), from + 1, value + 1});
        n->FValues.resize(size_t(size), Variant(Null));
        Variant v = n->FValues[size_t(from)];
        n->FValues.erase(n->FValues.begin() + from);
        n->FValues.insert(n->FValues.begin() + value, v);
        // Nodes without separate texts stay without, and go on showing their plain values.
        if (!n->FTexts.empty()) {
            n->FTexts.resize(size_t(size));
            QString t = n->FTexts[size_t(from)];
            n->FTexts.erase(n->FTexts.begin() + from);
            n->FTexts.insert(n->FTexts.begin() + value, t);
        }
    }
    FTreeList->EndUpdate();
}

// The place on the screen from left to right, which differs from Index once sections have been
// moved.
int TTreeListColumn::ColIndex() const {
    return FTreeList->header()->visualIndex(Index());
}

void TTreeListColumn::SetColIndex(int value) {
    QHeaderView *header = FTreeList->header();
    const int from = header->visualIndex(Index());
    // The range is that of the header's sections, hidden ones included.
    value = std::clamp(value, 0, header->count() - 1);
    if (from >= 0 && from != value)
        header->moveSection(from, value);
}

void TTreeListColumn::SetCaption(const QString &value) {
    FCaption = value;
    const int index = Index();
    if (index >= 0)
        emit FTreeList->FModel->headerDataChanged(Qt::Horizontal, index, index);
}

void TTreeListColumn::SetFieldName(const QString &value) {
    if (FFieldName == value)
        return;
    FFieldName = value;
    FTreeList->ColumnFieldChanged(this);
}

int TTreeListColumn::Width() const {
    return FWidth;
}

// The width is stored even for a hidden column, and ApplyColumns gives it to the section when the
// column is shown again. Values below the minimum are raised to it.
void TTreeListColumn::SetWidth(int value) {
    FWidth = std::max(value, FMinWidth);
    if (FVisible)
        FTreeList->header()->resizeSection(Index(), FWidth);
}

void TTreeListColumn::SetVisible(bool value) {
    if (FVisible == value)
        return;
    FVisible = value;
    FTreeList->ApplyColumns();
}

void TTreeListColumn::SetBandIndex(int value) {
    FBandIndex = value;
    FTreeList->ApplyColumns();
}

void TTreeListColumn::SetRowIndex(int value) {
    // 0 is the ordinary line with a header section of its own; higher numbers put the column on a
    // lower line inside the row.
    FRowIndex = std::max(0, value);
    FTreeList->ApplyColumns();
}

// One column sorts at a time, so choosing an order clears the others. Choosing csNone removes the
// mark but leaves the nodes as they stand, because SortNodes does nothing without a sorted column.
void TTreeListColumn::SetSorted(TTreeListColumnSort value) {
    if (value != TTreeListColumnSort::csNone)
        for (int i = 0; i < FTreeList->ColumnCount(); ++i)
            if (FTreeList->Columns(i) != this)
                FTreeList->Columns(i)->FSorted = TTreeListColumnSort::csNone;
    FSorted = value;
    FTreeList->ApplyColumns();
    FTreeList->SortNodes();
}

void TTreeListColumn::SetAlignment(Qt::Alignment value) {
    FAlignment = value;
    FTreeList->viewport()->update();
}

void TTreeListColumn::SetKind(TTreeListColumnKind value) {
    FKind = value;
    FTreeList->viewport()->update();
}

// -- the tree list ----------------------------------------------------------------------------

KV_DEFINE_CLASS(TCustomdxTreeList, TControl)

TCustomdxTreeList::TCustomdxTreeList(TComponent *owner)
    : QTreeView(nullptr)
    , TControl(owner, this)
    , FRoot(new TTreeListNode(this, nullptr))
    , FOptions(TreeListOption(TTreeListOption::aoColumnSizing) |
               TreeListOption(TTreeListOption::aoColumnMoving) |
               TreeListOption(TTreeListOption::aoCaseInsensitive)) {
    LiveTrees().insert(this);
    // One band is there from the start, so columns with BandIndex 0 have a band to be shown in.
    FBands.push_back(std::make_unique<TTreeListBand>(this));
    FModel = new TTreeListModel(this);
    FDelegate = new TTreeListDelegate(this);
    setModel(FModel);
    setItemDelegate(FDelegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Lets the view measure one row and use its height for the rest. Row heights must therefore
    // not depend on the node.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    // A double click is left to OnDblClick and does not open or close the node as well.
    setExpandsOnDoubleClick(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    UpdateSelectionMode();
    UpdateEditTriggers();
    // Runs for clicks and keys in the view. While FSyncing is set the signal comes from the tree's
    // own call, the flag is already right, and the handler is not told.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        Guarded([&] {
            TTreeListNode *node = NodeOf(index);
            if (!node || FSyncing)
                return;
            node->FExpanded = true;
            if (OnExpanded)
                OnExpanded(this, node);
        });
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        Guarded([&] {
            TTreeListNode *node = NodeOf(index);
            if (!node || FSyncing)
                return;
            node->FExpanded = false;
            if (OnCollapsed)
                OnCollapsed(this, node);
        });
    });
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Keeps the width the user drags to. Hiding a section reports size 0, which must not
        // overwrite the width needed when the column comes back.
        if (!FSyncing && section < ColumnCount() && size > 0)
            FColumns[size_t(section)]->FWidth = size;
    });
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int section) { Guarded([&] { HeaderClicked(section); }); });
}

TCustomdxTreeList::~TCustomdxTreeList() {
    // Taken out of the registry first, so that a drag still under way no longer finds this tree.
    LiveTrees().erase(this);
    // Nothing of the window hears of a tree that is going, and the view must not read nodes
    // that are going.
    FUpdateCount = 1;
    OnChangeNode = nullptr;
    OnExpanded = nullptr;
    OnCollapsed = nullptr;
    // The view lets go of the model while the nodes still exist; deleting either first would leave
    // the view with indexes to nothing. IndexOf checks FModel for null, so calls after this point
    // get an invalid index.
    setModel(nullptr);
    delete FModel;
    FModel = nullptr;
    FSelection.clear();
    FDragNodes.clear();
    FFocusedNode = nullptr;
    FRoot->FChildren.clear();
}

TTreeListColumn *TCustomdxTreeList::Columns(int index) const {
    if (index < 0 || index >= ColumnCount())
        IndexError(index);
    return FColumns[size_t(index)].get();
}

// The update makes the model report the new column through a reset. The returned column belongs to
// the tree and goes with DeleteColumn or with the tree.
TTreeListColumn *TCustomdxTreeList::CreateColumn() {
    BeginUpdate();
    FColumns.push_back(std::make_unique<TTreeListColumn>(this));
    EndUpdate();
    TTreeListColumn *column = FColumns.back().get();
    header()->resizeSection(ColumnCount() - 1, column->Width());
    ColumnsChanged();
    return column;
}

// A null column or one of another tree has no index here and is ignored. The column is destroyed,
// so the pointer passed in is no longer good.
void TCustomdxTreeList::DeleteColumn(TTreeListColumn *column) {
    const int index = column ? column->Index() : -1;
    if (index < 0)
        return;
    BeginUpdate();
    FColumns.erase(FColumns.begin() + index);
    // The values of later columns move down by one in each node, to stay with their columns. Nodes
    // holding fewer values have nothing to remove.
    for (TTreeListNode *n = TopNode(); n; n = n->GetNext()) {
        if (index < int(n->FValues.size()))
            n->FValues.erase(n->FValues.begin() + index);
        if (index < int(n->FTexts.size()))
            n->FTexts.erase(n->FTexts.begin() + index);
    }
    EndUpdate();
}

// Case does not matter. An empty name finds nothing, so columns without a name cannot be mistaken
// for a match.
TTreeListColumn *TCustomdxTreeList::ColumnByName(const QString &name) const {
    for (const auto &column : FColumns)
        if (!name.isEmpty() && column->Name().compare(name, Qt::CaseInsensitive) == 0)
            return column.get();
    return nullptr;
}

TTreeListColumn *TCustomdxTreeList::ColumnByFieldName(const QString &fieldName) const {
    for (const auto &column : FColumns)
        if (!fieldName.isEmpty() &&
            column->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return column.get();
    return nullptr;
}

// In screen order from left to right. Columns on lower lines are missing, because their sections
// are hidden.
QList<TTreeListColumn *> TCustomdxTreeList::VisibleColumns() const {
    QList<TTreeListColumn *> result;
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int logical = header()->logicalIndex(visual);
        if (logical >= 0 && logical < ColumnCount() && !header()->isSectionHidden(logical))
            result.append(FColumns[size_t(logical)].get());
    }
    return result;
}

TTreeListBand *TCustomdxTreeList::Bands(int index) const {
    if (index < 0 || index >= BandCount())
        IndexError(index);
    return FBands[size_t(index)].get();
}

TTreeListBand *TCustomdxTreeList::CreateBand() {
    FBands.push_back(std::make_unique<TTreeListBand>(this));
    return FBands.back().get();
}

void TCustomdxTreeList::SetHeaderPanelRowCount(int value) {
    FHeaderPanelRowCount = std::max(1, value);
}

// The highest count among the visible bands, since the bands stand side by side and share the
// lines.
int TCustomdxTreeList::HeaderRowCount() const {
    int rows = 0;
    for (const auto &band : FBands)
        if (band->Visible())
            rows = std::max(rows, band->RowCount());
    return rows;
}

TTreeListNode *TCustomdxTreeList::Items(int index) const {
    return FRoot->Items(index);
}

// The last node in the order of GetNext: the last child of the last child and so on, open or not.
TTreeListNode *TCustomdxTreeList::LastNode() const {
    TTreeListNode *last = FRoot->GetLastChild();
    while (last && last->GetLastChild())
        last = last->GetLastChild();
    return last;
}

int TCustomdxTreeList::AbsoluteCount() const {
    int count = 0;
    for (TTreeListNode *n = TopNode(); n; n = n->GetNext())
        ++count;
    return count;
}

// Walks from the top, so a loop over AbsoluteItems takes time that grows with the square of the
// count; GetNext is the cheaper way through the tree. A bad index, negative or too large, raises
// an error.
TTreeListNode *TCustomdxTreeList::AbsoluteItems(int index) const {
    int i = 0;
    for (TTreeListNode *n = TopNode(); n; n = n->GetNext(), ++i)
        if (i == index)
            return n;
    IndexError(index);
}

TTreeListNode *TCustomdxTreeList::Add() {
    return NewNode(FRoot.get(), Count());
}

TTreeListNode *TCustomdxTreeList::AddFirst() {
    return NewNode(FRoot.get(), 0);
}

void TCustomdxTreeList::ClearNodes() {
    BeginUpdate();
    // The lists of bare pointers are emptied before the nodes are destroyed, so that none points
    // at a dead node.
    FSelection.clear();
    FDragNodes.clear();
    const bool hadFocus = FFocusedNode;
    FFocusedNode = nullptr;
    FRoot->FChildren.clear();
    EndUpdate();
    // Told after the update, when the tree can be used again. The old node no longer exists, so
    // null is passed in its place.
    if (hadFocus)
        FocusedNodeChanged(nullptr, nullptr);
}

// Calls nest, and the outermost one starts the model reset. Until the matching EndUpdate the nodes
// may be changed freely, as single changes are not signalled while the count is above zero.
void TCustomdxTreeList::BeginUpdate() {
    if (FUpdateCount++ == 0)
        FModel->BeginReset();
}

void TCustomdxTreeList::EndUpdate() {
    // A call without a matching BeginUpdate is ignored. In a nested pair just the last call goes
    // on.
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    FModel->EndReset();
    // A reset makes the view forget expansion, selection and current row. The columns come first,
    // then the state is put back from the flags kept in the nodes.
    ApplyColumns();
    ApplyNodeState();
}

TTreeListNode *TCustomdxTreeList::NewNode(TTreeListNode *parent, int position) {
    auto node = std::unique_ptr<TTreeListNode>(new TTreeListNode(this, parent));
    // The bare pointer is taken before ownership passes to the parent's child list, and is what
    // the caller gets.
    TTreeListNode *result = node.get();
    InsertNode(parent, position, std::move(node));
    return result;
}

void TCustomdxTreeList::ForgetNodeState() {
    // The flags are cleared along with the list, as the two have to agree. The nodes must still be
    // alive here, so this comes before they are destroyed.
    for (TTreeListNode *n : FSelection)
        n->FSelected = false;
    FSelection.clear();
    FDragNodes.clear();
    FFocusedNode = nullptr;
}

// Changes flag and list without telling the view, for use inside an update, where ApplyNodeState
// passes the selection on at the end.
void TCustomdxTreeList::AppendSelected(TTreeListNode *node) {
    node->FSelected = true;
    if (!FSelection.contains(node))
        FSelection.append(node);
}

void TCustomdxTreeList::SetNodeKeys(TTreeListNode *node, const Variant &key,
                                    const Variant &parentKey) {
    node->FKeyValue = key;
    node->FParentValue = parentKey;
}

void TCustomdxTreeList::InsertNode(TTreeListNode *parent, int position,
                                   std::unique_ptr<TTreeListNode> node) {
    // Positions outside the range are moved to the nearest end, so inserting cannot fail because
    // of the position.
    position = std::clamp(position, 0, parent->Count());
    const bool signal = !IsUpdating();
    // Inside an update the running reset covers the change, and announcing a row as well would
    // break Qt's rules for models.
    if (signal)
        FModel->BeginInsert(IndexOf(parent), position);
    node->FParent = parent;
    parent->FChildren.insert(parent->FChildren.begin() + position, std::move(node));
    // The new child and those after it get their new places; the ones before it have not moved.
    for (int i = position; i < parent->Count(); ++i)
        parent->FChildren[size_t(i)]->FIndex = i;
    if (signal) {
        FModel->EndInsert();
        FModel->ChildrenChanged(IndexOf(parent));
    }
}

// Takes the node out with its subtree and hands over ownership: Delete lets it go at once, and a
// caller that keeps the pointer can insert the node again.
std::unique_ptr<TTreeListNode> TCustomdxTreeList::TakeNode(TTreeListNode *node) {
    TTreeListNode *parent = node->FParent;
    const int index = node->FIndex;
    // Done before the model announces the removal, because the view may choose a new current row
    // at that moment and the handlers then must not meet the node that is going.
    NodeGoing(node);
    const bool signal = !IsUpdating();
    if (signal)
        FModel->BeginRemove(IndexOf(parent), index);
    std::unique_ptr<TTreeListNode> taken = std::move(parent->FChildren[size_t(index)]);
    parent->FChildren.erase(parent->FChildren.begin() + index);
    for (int i = index; i < parent->Count(); ++i)
        parent->FChildren[size_t(i)]->FIndex = i;
    if (signal) {
        FModel->EndRemove();
        FModel->ChildrenChanged(IndexOf(parent));
    }
    return taken;
}

void TCustomdxTreeList::NodeGoing(TTreeListNode *node) {
    // Covers the node and its descendants, which leave the tree together with it.
    auto inside = [node](const TTreeListNode *n) { return n == node || n->HasAsParent(node); };
    FSelection.erase(std::remove_if(FSelection.begin(), FSelection.end(), inside),
                     FSelection.end());
    FDragNodes.erase(std::remove_if(FDragNodes.begin(), FDragNodes.end(), inside),
                     FDragNodes.end());
    if (FFocusedNode && inside(FFocusedNode))
        FFocusedNode = nullptr;
}

// A negative column, or one the model does not have, stands for the whole row. During an update
// nothing is sent, as the reset redraws everything.
void TCustomdxTreeList::NodeChanged(TTreeListNode *node, int column) {
    if (IsUpdating())
        return;
    if (column < 0 || column >= FModel->columnCount()) {
        const QModelIndex first = IndexOf(node, 0);
        emit FModel->dataChanged(first, first.siblingAtColumn(FModel->columnCount() - 1));
    } else {
        FModel->Changed(IndexOf(node, column));
    }
}

void TCustomdxTreeList::AllNodesChanged() {
    if (IsUpdating())
        return;
    // Row by row: the nodes of one change must share a parent.
    for (TTreeListNode *n = TopNode(); n; n = n->GetNext())
        NodeChanged(n, -1);
}

// Builds the index through its ancestors, so the cost grows with the depth. The hidden root, null,
// and a tree whose model is gone give an invalid index.
QModelIndex TCustomdxTreeList::IndexOf(const TTreeListNode *node, int column) const {
    if (!node || node == FRoot.get() || !FModel)
        return {};
    return FModel->index(node->FIndex, std::max(0, column), IndexOf(node->FParent));
}

TTreeListNode *TCustomdxTreeList::NodeOf(const QModelIndex &index) const {
    // An index of another model would carry a foreign pointer, so it is refused before the pointer
    // is read.
    return index.model() == FModel ? FModel->Node(index) : nullptr;
}

void TCustomdxTreeList::ApplyExpanded(TTreeListNode *node) {
    if (IsUpdating())
        return;
    // A counter rather than a flag, since these calls can nest; it is raised around calls into the
    // view so that the signals they cause are known as echoes.
    ++FSyncing;
    setExpanded(IndexOf(node), node->FExpanded);
    --FSyncing;
}

void TCustomdxTreeList::ApplySelected(TTreeListNode *node) {
    // During an update the flag and the list are enough; ApplyNodeState brings the view up to date
    // at the end.
    if (IsUpdating() || !selectionModel())
        return;
    ++FSyncing;
    selectionModel()->select(IndexOf(node), (node->FSelected ? QItemSelectionModel::Select
                                                             : QItemSelectionModel::Deselect) |
                                                QItemSelectionModel::Rows);
    --FSyncing;
}

// Puts the nodes' state back into the view after a reset. Just the open nodes need a call, because
// the view starts with everything closed.
void TCustomdxTreeList::ApplyNodeState() {
    ++FSyncing;
    for (TTreeListNode *n = TopNode(); n; n = n->GetNext())
        if (n->FExpanded)
            setExpanded(IndexOf(n), true);
    if (QItemSelectionModel *selection = selectionModel()) {
        // Collected first and set in one step, which replaces what was selected and causes one
        // change instead of one for each node.
        QItemSelection items;
        for (TTreeListNode *n : FSelection)
            items.select(IndexOf(n, 0), IndexOf(n, FModel->columnCount() - 1));
        selection->select(items, QItemSelectionModel::ClearAndSelect);
        // NoUpdate moves the current cell without touching the selection that was just restored.
        if (FFocusedNode)
            selection->setCurrentIndex(IndexOf(FFocusedNode, std::max(0, FocusedColumn())),
                                       QItemSelectionModel::NoUpdate);
    }
    --FSyncing;
}

// Brings the header in line with the columns: which sections are hidden, their widths and the sort
// mark. Methods that change such a property end here, and calling it once more does no harm.
void TCustomdxTreeList::ApplyColumns() {
    ++FSyncing;
    for (int i = 0; i < ColumnCount(); ++i) {
        TTreeListColumn *column = FColumns[size_t(i)].get();
        const bool visible = ColumnShown(column);
        // A column of a lower line is drawn inside the row, not in a section of its own.
        header()->setSectionHidden(i, !visible || column->RowIndex() > 0);
        // Sizes that already fit are left alone, which spares needless layout work. A column on a
        // lower line keeps its width for sharing out its line in LineCellRect.
        if (visible && header()->sectionSize(i) != column->FWidth)
            header()->resizeSection(i, column->FWidth);
    }
    int sorted = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    for (int i = 0; i < ColumnCount(); ++i)
        if (FColumns[size_t(i)]->Sorted() != TTreeListColumnSort::csNone) {
            sorted = i;
            order = FColumns[size_t(i)]->Sorted() == TTreeListColumnSort::csUp
                        ? Qt::AscendingOrder
                        : Qt::DescendingOrder;
        }
    header()->setSortIndicatorShown(sorted >= 0);
    if (sorted >= 0)
        header()->setSortIndicator(sorted, order);
    // Rows grow or shrink with their lines.
    if (const int lines = NodeLineCount(); lines != FLineCount) {
        FLineCount = lines;
        scheduleDelayedItemsLayout();
    }
    --FSyncing;
}

void TCustomdxTreeList::ColumnsChanged() {
    ApplyColumns();
}

// A column is seen only if it is visible itself and its band exists and is visible too. A
// BandIndex outside the bands hides the column without an error.
bool TCustomdxTreeList::ColumnShown(const TTreeListColumn *column) const {
    const int band = column->BandIndex();
    return column->Visible() && band >= 0 && band < BandCount() && FBands[size_t(band)]->Visible();
}

int TCustomdxTreeList::NodeLineCount() const {
    int lines = 1;
    for (const auto &column : FColumns)
        if (ColumnShown(column.get()))
            lines = std::max(lines, column->RowIndex() + 1);
    return lines;
}

// In screen order. Hidden sections still have a place in the header, and for lower lines that
// place decides the order from left to right.
QList<TTreeListColumn *> TCustomdxTreeList::LineColumns(int line) const {
    QList<TTreeListColumn *> result;
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int logical = header()->logicalIndex(visual);
        if (logical < 0 || logical >= ColumnCount())
            continue;
        TTreeListColumn *column = FColumns[size_t(logical)].get();
        if (ColumnShown(column) && column->RowIndex() == line)
            result.append(column);
    }
    return result;
}

QRect TCustomdxTreeList::LineCellRect(TTreeListNode *node, TTreeListColumn *column) const {
    const QList<TTreeListColumn *> top = LineColumns(0);
    if (top.isEmpty() || !column || !ColumnShown(column))
        return {};
    const QRect first = visualRect(IndexOf(node, top.first()->Index()));
    const QRect last = visualRect(IndexOf(node, top.last()->Index()));
    if (!first.isValid())
        return {};
    const int lines = NodeLineCount();
    const int height = first.height() / lines;
    const int line = column->RowIndex();
    const int y = first.top() + line * height;
    // The last line takes what the division left over: a row of 37 pixels with two lines gives 18
    // and 19.
    const int h = line == lines - 1 ? first.bottom() + 1 - y : height;
    if (line == 0) {
        const QRect cell = visualRect(IndexOf(node, column->Index()));
        return QRect(cell.left(), y, cell.width(), h);
    }
    const QList<TTreeListColumn *> columns = LineColumns(line);
    const int left = first.left();
    const int span = std::max(0, last.right() + 1 - left);
    int total = 0;
    for (const TTreeListColumn *c : columns)
        total += std::max(1, c->Width());
    int x = left;
    for (int i = 0; i < columns.size(); ++i) {
        // Shared out with whole numbers in 64 bits, so large widths do not overflow; the last
        // column takes the rest. Widths of 100 and 50 on a span of 300 give 300 * 100 / 150 = 200
        // and the remaining 100. A width of 0 counts as 1, which also keeps the total above zero.
        const int w = i == columns.size() - 1
                          ? left + span - x
                          : int(qint64(span) * std::max(1, columns[i]->Width()) / total);
        if (columns[i] == column)
            return QRect(x, y, std::max(0, w), h);
        x += w;
    }
    return {};
}

void TCustomdxTreeList::SortNodes() {
    int column = -1;
    bool up = true;
    for (int i = 0; i < ColumnCount(); ++i)
        if (FColumns[size_t(i)]->Sorted() != TTreeListColumnSort::csNone) {
            column = i;
            up = FColumns[size_t(i)]->Sorted() == TTreeListColumnSort::csUp;
        }
    // With no sorted column the nodes keep their present order; there is no return to an earlier
    // one.
    if (column < 0)
        return;
    const Qt::CaseSensitivity cs =
        HasOption(TTreeListOption::aoCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    BeginUpdate();
    // A list of parents still to be done takes the place of recursion, so deep trees need no deep
    // call stack. The order in which parents are handled does not matter, as each level is sorted
    // by itself.
    std::vector<TTreeListNode *> parents{FRoot.get()};
    while (!parents.empty()) {
        TTreeListNode *parent = parents.back();
        parents.pop_back();
        SortChildren(parent->FChildren, column, up, cs);
        for (int i = 0; i < parent->Count(); ++i) {
            // The sort moved the pointers but not the numbers the nodes hold of themselves.
            parent->FChildren[size_t(i)]->FIndex = i;
            parents.push_back(parent->FChildren[size_t(i)].get());
        }
    }
    EndUpdate();
}

void TCustomdxTreeList::HeaderClicked(int section) {
    if (!HasOption(TTreeListOption::aoAutoSort) || section < 0 || section >= ColumnCount())
        return;
    TTreeListColumn *column = FColumns[size_t(section)].get();
    // The first click sorts upwards and further clicks on the same column change direction. There
    // is no third state, so a click does not take the sorting away.
    column->SetSorted(column->Sorted() == TTreeListColumnSort::csUp ? TTreeListColumnSort::csDown
                                                                    : TTreeListColumnSort::csUp);
}

void TCustomdxTreeList::SetFocusedNode(TTreeListNode *node) {
    if (node == FFocusedNode)
        return;
    TTreeListNode *old = FFocusedNode;
    // Set before the view is told, so that currentChanged finds the node already focused and
    // returns; otherwise the change would be reported twice.
    FFocusedNode = node;
    if (!IsUpdating() && selectionModel()) {
        ++FSyncing;
        // With multiple selection the focus moves and the selection stays. Otherwise the focused
        // row becomes the selected one, and taking the focus away with null leaves the selection
        // as it is.
        const QItemSelectionModel::SelectionFlags command =
            !node || HasOption(TTreeListOption::aoMultiSelect)
                ? QItemSelectionModel::NoUpdate
                : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        const int column = std::max(0, currentIndex().column());
        selectionModel()->setCurrentIndex(IndexOf(node, column), command);
        --FSyncing;
    } else if (node && !HasOption(TTreeListOption::aoMultiSelect)) {
        // Inside an update the view cannot be asked to select, so flags and list are set by hand
        // in the way single selection would; EndUpdate then shows them.
        for (TTreeListNode *n : FSelection)
            n->FSelected = false;
        FSelection = {node};
        node->FSelected = true;
    }
    // Reached on both paths, so during an update the change is reported at once and a handler may
    // run before the view is up to date.
    FocusedNodeChanged(old, node);
}

void TCustomdxTreeList::FocusedNodeChanged(TTreeListNode *oldNode, TTreeListNode *node) {
    if (OnChangeNode)
        OnChangeNode(this, oldNode, node);
}

// Without a current cell the first column is taken, or -1 if there are no columns at all.
int TCustomdxTreeList::FocusedColumn() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : (ColumnCount() ? 0 : -1);
}

void TCustomdxTreeList::SetFocusedColumn(int index) {
    // The column of the focus is kept by the view alone, so without a focused node or during an
    // update there is nowhere to store it and the call does nothing.
    if (!FFocusedNode || index < 0 || index >= ColumnCount() || IsUpdating())
        return;
    ++FSyncing;
    selectionModel()->setCurrentIndex(IndexOf(FFocusedNode, index), QItemSelectionModel::NoUpdate);
    --FSyncing;
}

TTreeListNode *TCustomdxTreeList::SelectedNodes(int index) const {
    if (index < 0 || index >= SelectedCount())
        IndexError(index);
    return FSelection.at(index);
}

void TCustomdxTreeList::ClearSelection() {
    // Flags and list are cleared before the view, so that selectionChanged has nothing left to do
    // when it is called back.
    for (TTreeListNode *n : FSelection)
        n->FSelected = false;
    FSelection.clear();
    if (!IsUpdating() && selectionModel()) {
        ++FSyncing;
        selectionModel()->clearSelection();
        --FSyncing;
    }
}

void TCustomdxTreeList::SelectAll() {
    // Without multiple selection the call does nothing, rather than leave one node or too many
    // selected.
    if (!HasOption(TTreeListOption::aoMultiSelect))
        return;
    for (TTreeListNode *n = TopNode(); n; n = n->GetNext())
        n->SetSelected(true);
}

void TCustomdxTreeList::FullExpand() {
    // One reset instead of a signal for each node, which is quicker for large trees. OnExpanded is
    // not called.
    BeginUpdate();
    for (TTreeListNode *n = TopNode(); n; n = n->GetNext())
        n->FExpanded = true;
    EndUpdate();
}

void TCustomdxTreeList::FullCollapse() {
    BeginUpdate();
    for (TTreeListNode *n = TopNode(); n; n = n->GetNext())
        n->FExpanded = false;
    EndUpdate();
}

// Called by Qt when the current cell moves, by the user or by the tree's own calls. A move between
// cells of one row keeps the node, so it is not reported as a change of focus.
void TCustomdxTreeList::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTreeView::currentChanged(current, previous);
    Guarded([&] {
        TTreeListNode *node = NodeOf(current);
        if (node == FFocusedNode || IsUpdating())
            return;
        TTreeListNode *old = FFocusedNode;
        FFocusedNode = node;
        FocusedNodeChanged(old, node);
    });
}

void TCustomdxTreeList::selectionChanged(const QItemSelection &selected,
                                         const QItemSelection &deselected) {
    QTreeView::selectionChanged(selected, deselected);
    // During an update the view's selection is not to be trusted, and taking it over would lose
    // the nodes' own.
    if (IsUpdating())
        return;
    for (const QItemSelectionRange &range : deselected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (TTreeListNode *n = NodeOf(FModel->index(row, 0, range.parent()))) {
                // Ranges can cover part of a row. If the row as a whole is still selected, the
                // node stays selected.
                if (selectionModel()->isRowSelected(row, range.parent()))
                    continue;
                n->FSelected = false;
                FSelection.removeAll(n);
            }
    for (const QItemSelectionRange &range : selected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (TTreeListNode *n = NodeOf(FModel->index(row, 0, range.parent())))
                if (!n->FSelected) {
                    // Nodes already marked are left out, which avoids duplicates when the
                    // selection was made through SetSelected.
                    n->FSelected = true;
                    FSelection.append(n);
                }
}

// -- hit tests --------------------------------------------------------------------------------

QRect TCustomdxTreeList::NodeRect(TTreeListNode *node) const {
    // Spans the full width of the viewport, unlike CellRect, whose cells begin after the
    // indentation. Empty for a node inside a closed parent or for the hidden root.
    const QModelIndex index = IndexOf(node);
    if (!index.isValid())
        return {};
    const QRect cell = visualRect(index);
    return QRect(0, cell.top(), viewport()->width(), cell.height());
}

QRect TCustomdxTreeList::CellRect(TTreeListNode *node, int column) const {
    // With several lines a cell is just part of the row's height, and a column on a lower line has
    // no section of its own that visualRect could measure.
    if (NodeLineCount() > 1 && column >= 0 && column < ColumnCount())
        return LineCellRect(node, FColumns[size_t(column)].get());
    return visualRect(IndexOf(node, column));
}

TTreeListNode *TCustomdxTreeList::GetNodeAt(int x, int y) const {
    (void)x;
    // x is ignored so that the whole row hits the node, indentation and the space right of the
    // last column included. The view is asked at the middle of the first visible column, a point
    // that lies inside a cell.
    const QList<TTreeListColumn *> visible = VisibleColumns();
    const int logical = visible.isEmpty() ? 0 : visible.first()->Index();
    const int left = columnViewportPosition(logical);
    return NodeOf(indexAt(QPoint(left + columnWidth(logical) / 2, y)));
}

TTreeListHitInfo TCustomdxTreeList::GetHitInfo(const QPoint &point) const {
    // Starts as a hit on nothing and is filled in as far as the point allows.
    TTreeListHitInfo info;
    const int x = point.x();
    // Points above the viewport belong to the header, so callers pass positions relative to the
    // viewport and a negative y means the caption line.
    if (point.y() < 0) {
        if (!header()->isVisible())
            return info;
        const int logical = header()->logicalIndexAt(x);
        info.Column =
            logical >= 0 && logical < ColumnCount() ? FColumns[size_t(logical)].get() : nullptr;
        info.HitType = TTreeListHitTest::htHeader;
        for (int visual = 0; visual < header()->count(); ++visual) {
            const int section = header()->logicalIndex(visual);
            if (header()->isSectionHidden(section))
                continue;
            const int edge =
                header()->sectionViewportPosition(section) + header()->sectionSize(section);
            // Within two pixels of a right edge the border counts and not the caption: with an
            // edge at 100, x from 98 to 102 hits it. The column reported is the one left of the
            // edge, whose width a drag there would change.
            if (std::abs(x - edge) <= 2) {
                info.HitType = TTreeListHitTest::htColumnEdge;
                info.Column = section < ColumnCount() ? FColumns[size_t(section)].get() : nullptr;
                break;
            }
        }
        return info;
    }
    TTreeListNode *node = GetNodeAt(x, point.y());
    if (!node)
        return info;
    info.Node = node;
    const int logical = header()->logicalIndexAt(x);
    // Right of the last section there is a node but no column.
    if (logical < 0) {
        info.HitType = TTreeListHitTest::htRight;
        return info;
    }
    info.Column = logical < ColumnCount() ? FColumns[size_t(logical)].get() : nullptr;
    info.HitType = TTreeListHitTest::htLabel;
    if (const int lines = NodeLineCount(); lines > 1) {
        // Below the first line: the lower line's column under the point.
        const QRect row = visualRect(IndexOf(node, logical));
        // In a row of 36 pixels with two lines a point 20 pixels down gives 20 * 2 / 36 = 1, the
        // lower line. The limits cover a row without height and the pixels lost in rounding.
        const int line =
            std::clamp((point.y() - row.top()) * lines / std::max(1, row.height()), 0, lines - 1);
        if (line > 0) {
            // The section above says nothing about the column of a lower line, so the cells of
            // that line are tested one by one. A point outside them leaves the column empty but is
            // still a label hit on the node.
            info.Column = nullptr;
            for (TTreeListColumn *column : LineColumns(line))
                if (LineCellRect(node, column).contains(point))
                    info.Column = column;
            return info;
        }
    }
    // Images, indentation and button exist just in the tree column; elsewhere the hit stays on the
    // label.
    if (logical != FDelegate->TreeColumn())
        return info;
    const QRect item = visualRect(IndexOf(node, logical));
    if (x < item.left()) {
        const bool hasBranch = rootIsDecorated() || node->Level() > 0;
        // The button takes up one step of indentation directly left of the cell. Further left, or
        // where the node has no children or the top level no branches, the hit counts as
        // indentation.
        info.HitType = hasBranch && x >= item.left() - indentation() && node->HasChildren()
                           ? TTreeListHitTest::htButton
                           : TTreeListHitTest::htIndent;
        return info;
    }
    // The same division that painting uses, so what is hit is what is seen.
    const auto parts = FDelegate->Parts(node, logical, item);
    if (parts.StateIcon.contains(point))
        info.HitType = TTreeListHitTest::htStateIcon;
    else if (parts.Icon.contains(point))
        info.HitType = TTreeListHitTest::htIcon;
    return info;
}

// -- options and look -------------------------------------------------------------------------

void TCustomdxTreeList::SetOptions(TTreeListOptions value) {
    FOptions = value;
    // The view's own settings are derived from the options, so they are set anew after each
    // change.
    UpdateSelectionMode();
    UpdateEditTriggers();
    header()->setSectionsMovable(HasOption(TTreeListOption::aoColumnMoving));
    header()->setSectionResizeMode(
        HasOption(TTreeListOption::aoColumnSizing) ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void TCustomdxTreeList::SetOption(TTreeListOption option, bool on) {
    SetOptions(on ? FOptions | TreeListOption(option) : FOptions & ~TreeListOption(option));
}

void TCustomdxTreeList::UpdateSelectionMode() {
    setSelectionMode(HasOption(TTreeListOption::aoMultiSelect)
                         ? QAbstractItemView::ExtendedSelection
                         : QAbstractItemView::SingleSelection);
}

void TCustomdxTreeList::UpdateEditTriggers() {
    if (!HasOption(TTreeListOption::aoEditing)) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::EditKeyPressed |
                                               QAbstractItemView::SelectedClicked |
                                               QAbstractItemView::AnyKeyPressed;
    // CurrentChanged opens the editor as soon as a cell is reached, not just on a key or a second
    // click.
    if (HasOption(TTreeListOption::aoImmediateEditor))
        triggers |= QAbstractItemView::CurrentChanged;
    setEditTriggers(triggers);
}

bool TCustomdxTreeList::ShowHeader() const {
    return !isHeaderHidden();
}

void TCustomdxTreeList::SetShowHeader(bool value) {
    setHeaderHidden(!value);
}

void TCustomdxTreeList::SetShowLines(bool value) {
    FShowLines = value;
    viewport()->update();
}

void TCustomdxTreeList::SetShowButtons(bool value) {
    FShowButtons = value;
    viewport()->update();
}

void TCustomdxTreeList::SetShowRoot(bool value) {
    setRootIsDecorated(value);
}

void TCustomdxTreeList::drawBranches(QPainter *painter, const QRect &rect,
                                     const QModelIndex &index) const {
    // With lines and buttons both off nothing is drawn; if either is on, the style draws the
    // branches as a whole.
    if (FShowButtons || FShowLines)
        QTreeView::drawBranches(painter, rect, index);
}

void TCustomdxTreeList::SetImages(TCustomImageList *value) {
    FImages = value;
    // Images change the room a label gets and perhaps the row height, so the rows are laid out
    // again.
    scheduleDelayedItemsLayout();
}

void TCustomdxTreeList::SetStateImages(TCustomImageList *value) {
    FStateImages = value;
    scheduleDelayedItemsLayout();
}

void TCustomdxTreeList::SetRowHeight(int value) {
    // 0, and negative values with it, means a height that follows font and images.
    FRowHeight = std::max(0, value);
    scheduleDelayedItemsLayout();
}

void TCustomdxTreeList::SetPaletteColor(QPalette::ColorGroup group, QPalette::ColorRole role,
                                        TColor value) {
    QPalette p = palette();
    // The palette is passed along because a TColor can stand for a system colour, which is looked
    // up there.
    p.setColor(group, role, ColorToQColor(value, p));
    setPalette(p);
}

TColor TCustomdxTreeList::PaletteColor(QPalette::ColorGroup group, QPalette::ColorRole role) const {
    return QColorToColor(palette().color(group, role));
}

TColor TCustomdxTreeList::HighlightColor() const {
    return PaletteColor(QPalette::Active, QPalette::Highlight);
}
void TCustomdxTreeList::SetHighlightColor(TColor value) {
    SetPaletteColor(QPalette::Active, QPalette::Highlight, value);
}
TColor TCustomdxTreeList::HighlightTextColor() const {
    return PaletteColor(QPalette::Active, QPalette::HighlightedText);
}
void TCustomdxTreeList::SetHighlightTextColor(TColor value) {
    SetPaletteColor(QPalette::Active, QPalette::HighlightedText, value);
}
TColor TCustomdxTreeList::HideSelectionColor() const {
    return PaletteColor(QPalette::Inactive, QPalette::Highlight);
}
void TCustomdxTreeList::SetHideSelectionColor(TColor value) {
    // The Inactive group is what the delegate paints selected rows with while the tree lacks the
    // focus.
    SetPaletteColor(QPalette::Inactive, QPalette::Highlight, value);
}
TColor TCustomdxTreeList::HideSelectionTextColor() const {
    return PaletteColor(QPalette::Inactive, QPalette::HighlightedText);
}
void TCustomdxTreeList::SetHideSelectionTextColor(TColor value) {
    SetPaletteColor(QPalette::Inactive, QPalette::HighlightedText, value);
}

// -- editing ----------------------------------------------------------------------------------

bool TCustomdxTreeList::Editing() const {
    return state() == QAbstractItemView::EditingState && FDelegate->Editor();
}

// Opens the editor in the focused node, in its first column if none is current. Nothing happens if
// the column or OnEditing forbids editing.
void TCustomdxTreeList::ShowEditor() {
    const int column = std::max(0, FocusedColumn());
    if (FFocusedNode && column < ColumnCount() && CanEditNode(FFocusedNode, Columns(column)))
        QTreeView::edit(IndexOf(FFocusedNode, column));
}

void TCustomdxTreeList::PostEditor() {
    FDelegate->Post();
}

void TCustomdxTreeList::HideEditor() {
    FDelegate->Hide();
}

// The fixed conditions come first, so OnEditing is asked just about cells that could be edited.
// The handler can forbid the edit; without one it is allowed.
bool TCustomdxTreeList::CanEditNode(TTreeListNode *node, TTreeListColumn *column) {
    if (!node || !column || !HasOption(TTreeListOption::aoEditing) || column->ReadOnly() ||
        column->DisableEditor())
        return false;
    bool allow = true;
    if (OnEditing)
        OnEditing(this, node, column, allow);
    return allow;
}

bool TCustomdxTreeList::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    bool allow = false;
    Guarded([&] {
        TTreeListNode *node = NodeOf(index);
        TTreeListColumn *column =
            index.column() < ColumnCount() ? Columns(index.column()) : nullptr;
        // Cells without a node or without a column, such as the model's single dummy column,
        // cannot be edited.
        if (!node || !column)
            return;
        // A check column changes on its own; the editor only for the other kinds.
        if (column->Kind() == TTreeListColumnKind::ckCheck) {
            allow = true;
            return;
        }
        // With NoEditTriggers Qt merely passes an event on to the delegate and opens no editor, so
        // OnEditing is not asked then.
        allow = trigger == QAbstractItemView::NoEditTriggers || CanEditNode(node, column);
    });
    return allow && QTreeView::edit(index, trigger, event);
}

// The plain tree stores the value in the node. The bound tree overrides this and writes to the
// record, from which the node is then filled.
void TCustomdxTreeList::NodeEdited(TTreeListNode *node, TTreeListColumn *column,
                                   const Variant &value) {
    node->SetValues(column->Index(), value);
}

void TCustomdxTreeList::mouseDoubleClickEvent(QMouseEvent *event) {
    QTreeView::mouseDoubleClickEvent(event);
    if (OnDblClick)
        Guarded([&] { OnDblClick(this); });
}

// Nothing to do in the plain tree, where field names have no effect on the nodes; the bound tree
// reads its records again.
void TCustomdxTreeList::ColumnFieldChanged(TTreeListColumn *) {}

// -- dragging ---------------------------------------------------------------------------------

void TCustomdxTreeList::SetDragMode(TTreeListDragMode value) {
    FDragMode = value;
    // Just the automatic mode lets the view start a drag by itself.
    setDragEnabled(value == TTreeListDragMode::dmAutomatic);
}

QMimeData *TCustomdxTreeList::CreateDragData(const QList<TTreeListNode *> &nodes) {
    // The nodes travel in this member and not in the drag data, which carries just the tree's
    // address. Without given nodes the selection is taken, and without a selection the focused
    // node.
    FDragNodes = nodes;
    if (FDragNodes.isEmpty())
        FDragNodes = FSelection;
    if (FDragNodes.isEmpty() && FFocusedNode)
        FDragNodes = {FFocusedNode};
    auto *data = new QMimeData;
    // The address is written as a decimal number and serves as a name for the tree.
    data->setData(QString::fromLatin1(TreeListMimeType),
                  QByteArray::number(quintptr(static_cast<const TCustomdxTreeList *>(this))));
    return data;
}

TCustomdxTreeList *TCustomdxTreeList::DragSourceOf(const QMimeData *data) {
    if (!data || !data->hasFormat(QString::fromLatin1(TreeListMimeType)))
        return nullptr;
    bool ok = false;
    const quintptr id = data->data(QString::fromLatin1(TreeListMimeType)).toULongLong(&ok);
    auto *tree = reinterpret_cast<const TCustomdxTreeList *>(id);
    // The pointer is compared with the registered trees before anything is read through it. A tree
    // destroyed during the drag is no longer listed and gives null.
    if (!ok || !LiveTrees().count(tree))
        return nullptr;
    return const_cast<TCustomdxTreeList *>(tree);
}

void TCustomdxTreeList::startDrag(Qt::DropActions) {
    Guarded([&] {
        QMimeData *data = CreateDragData();
        if (FDragNodes.isEmpty()) {
            // Nobody else has taken the data yet, whereas after setMimeData it belongs to the
            // drag.
            delete data;
            return;
        }
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        // Runs until the drop or the cancel, with the drop handlers called from inside it. Moving
        // is the proposed action.
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    });
}

// Says where a drop at this point would put the nodes. True with an empty attachNode means the end
// of the top level; false means that nothing can be dropped here.
bool TCustomdxTreeList::DropTarget(const QPoint &point, TTreeListNode *&attachNode,
                                   TNodeAttachMode &attachMode) const {
    const TTreeListHitInfo info = GetHitInfo(point);
    attachNode = nullptr;
    attachMode = TNodeAttachMode::natlAdd;
    if (info.HitType == TTreeListHitTest::htNowhere)
        return true;
    if (!info.Node)
        return false;
    attachNode = info.Node;
    switch (FDropMode) {
    // The place within the row decides: on label, button or images the nodes become children, on
    // the indentation they go in front of the node, and elsewhere the drop is refused.
    case TTreeListDropMode::dmHitZone:
        switch (info.HitType) {
        case TTreeListHitTest::htButton:
        case TTreeListHitTest::htIcon:
        case TTreeListHitTest::htStateIcon:
        case TTreeListHitTest::htLabel:
            attachMode = TNodeAttachMode::natlAddChild;
            return true;
        case TTreeListHitTest::htIndent:
            attachMode = TNodeAttachMode::natlInsert;
            return true;
        default:
            attachNode = nullptr;
            return false;
        }
    case TTreeListDropMode::dmChild:
        attachMode = TNodeAttachMode::natlAddChild;
        break;
    case TTreeListDropMode::dmSibling:
        attachMode = TNodeAttachMode::natlAdd;
        break;
    case TTreeListDropMode::dmBefore:
        attachMode = TNodeAttachMode::natlInsert;
        break;
    }
    // For the fixed modes the space right of the columns is no target either, so the node found
    // there is taken back.
    if (info.HitType == TTreeListHitTest::htRight) {
        attachNode = nullptr;
        return false;
    }
    return true;
}

// The list comes by value, because moving the nodes can rebuild a bound tree and empty FDragNodes
// while the list is still in use.
void TCustomdxTreeList::MoveNodes(TTreeListNode *attachNode, TNodeAttachMode attachMode,
                                  QList<TTreeListNode *> nodes) {
    bool isCopy = false;
    bool done = false;
    if (OnMoveTo)
        OnMoveTo(this, attachNode, attachMode, nodes, isCopy, done);
    // A handler that sets done has moved the nodes itself or decided against it.
    if (!done)
        DoMoveNodes(attachNode, attachMode, nodes);
}

void TCustomdxTreeList::DoMoveNodes(TTreeListNode *attachNode, TNodeAttachMode attachMode,
                                    const QList<TTreeListNode *> &nodes) {
    // One after another in the order of the list. Inserting A and then B before X gives A B X, so
    // the order is kept.
    for (TTreeListNode *node : nodes)
        node->MoveTo(attachNode, attachMode);
}

bool TCustomdxTreeList::AcceptsDrag(const QMimeData *data, const QPoint &point,
                                    TTreeListDragState state) {
    TCustomdxTreeList *source = DragSourceOf(data);
    bool accept = false;
    // By itself the tree takes just its own nodes. Drags from another tree or from elsewhere start
    // as refused, and a handler has to accept them.
    if (source == this && !FDragNodes.isEmpty()) {
        // A node cannot go into itself or its own subtree.
        TTreeListNode *attach = nullptr;
        TNodeAttachMode mode = TNodeAttachMode::natlAdd;
        accept = DropTarget(point, attach, mode);
        // MoveTo would raise an error for such a target, so it is refused while the mouse is still
        // moving.
        for (TTreeListNode *n : FDragNodes)
            if (attach && (attach == n || attach->HasAsParent(n)))
                accept = false;
    }
    // The handler sees the tree's own verdict in accept and has the last word; source is null if
    // the drag does not come from a living tree.
    if (OnDragOver)
        OnDragOver(this, source, point.x(), point.y(), state, accept);
    return accept;
}

void TCustomdxTreeList::DragEvent(QDropEvent *event, TTreeListDragState state) {
    if (AcceptsDrag(event->mimeData(), event->position().toPoint(), state)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TCustomdxTreeList::dragEnterEvent(QDragEnterEvent *event) {
    // Refused to begin with, so the event stays refused if the decision below ends early.
    event->ignore();
    Guarded([&] { DragEvent(event, TTreeListDragState::dsDragEnter); });
    // Enter must be taken for the moves to come; the moves decide.
    if (DragSourceOf(event->mimeData()) || OnDragOver)
        event->accept();
}

void TCustomdxTreeList::dragMoveEvent(QDragMoveEvent *event) {
    event->ignore();
    Guarded([&] { DragEvent(event, TTreeListDragState::dsDragMove); });
}

void TCustomdxTreeList::dragLeaveEvent(QDragLeaveEvent *event) {
    QTreeView::dragLeaveEvent(event);
    if (OnDragOver)
        Guarded([&] {
            bool accept = false;
            // There is no position or source to report any more, hence -1 and null, and the answer
            // in accept is not used.
            OnDragOver(this, nullptr, -1, -1, TTreeListDragState::dsDragLeave, accept);
        });
}

void TCustomdxTreeList::dropEvent(QDropEvent *event) {
    event->ignore();
    Guarded([&] {
        TCustomdxTreeList *source = DragSourceOf(event->mimeData());
        const QPoint point = event->position().toPoint();
        // Only where the drag was taken, as a real drag only drops there.
        if (!AcceptsDrag(event->mimeData(), point, TTreeListDragState::dsDragMove))
            return;
        // A handler for the drop takes over entirely; the tree's own moving does not happen as
        // well.
        if (OnDragDrop) {
            OnDragDrop(this, source, point.x(), point.y());
            event->acceptProposedAction();
            return;
        }
        if (source != this || FDragNodes.isEmpty())
            return;
        TTreeListNode *attach = nullptr;
        TNodeAttachMode mode = TNodeAttachMode::natlAdd;
        // The target is worked out again and checked, as OnDragOver may have accepted a point that
        // the tree itself would refuse.
        if (!DropTarget(point, attach, mode))
            return;
        for (TTreeListNode *n : FDragNodes)
            if (attach && (attach == n || attach->HasAsParent(n)))
                return;
        event->setDropAction(Qt::MoveAction);
        event->accept();
        // The event is accepted before the nodes move, so it is already answered when handlers and
        // data set writes run.
        MoveNodes(attach, mode, FDragNodes);
    });
}

// -- layout -----------------------------------------------------------------------------------

QString TCustomdxTreeList::LayoutToIniText() const {
    // Without a name set for it the layout uses "TreeList". Reading does the same, so both sides
    // need the same FIniSectionName.
    const QString section =
        FIniSectionName.isEmpty() ? QStringLiteral("TreeList") : FIniSectionName;
    QStringList lines;
    // One main section, then one for each band and column, such as [TreeList.Column0]. Flags are
    // written as 1 and 0, and lines end in CR LF.
    lines << QStringLiteral("[%1]").arg(section)
          << QStringLiteral("HeaderPanelRowCount=%1").arg(FHeaderPanelRowCount)
          << QStringLiteral("BandCount=%1").arg(BandCount())
          << QStringLiteral("ColumnCount=%1").arg(ColumnCount());
    for (int i = 0; i < BandCount(); ++i) {
        const TTreeListBand *band = FBands[size_t(i)].get();
        lines << QStringLiteral("[%1.Band%2]").arg(section).arg(i)
              << QStringLiteral("Visible=%1").arg(band->Visible() ? 1 : 0)
              << QStringLiteral("Width=%1").arg(band->Width());
    }
    for (int i = 0; i < ColumnCount(); ++i) {
        const TTreeListColumn *column = FColumns[size_t(i)].get();
        lines << QStringLiteral("[%1.Column%2]").arg(section).arg(i)
              << QStringLiteral("Name=%1").arg(column->Name())
              << QStringLiteral("Visible=%1").arg(column->Visible() ? 1 : 0)
              << QStringLiteral("Width=%1").arg(column->Width())
              << QStringLiteral("ColIndex=%1").arg(column->ColIndex())
              << QStringLiteral("BandIndex=%1").arg(column->BandIndex())
              << QStringLiteral("RowIndex=%1").arg(column->RowIndex())
              << QStringLiteral("Sorted=%1").arg(int(column->Sorted()));
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Works in two stages: the text is taken apart and checked in full, and only then are bands and
// columns changed. Names of sections and keys are compared in lower case.
void TCustomdxTreeList::LayoutFromIniText(const QString &text) {
    const QString section =
        FIniSectionName.isEmpty() ? QStringLiteral("TreeList") : FIniSectionName;
    // Sections by name, keys in the order read.
    QHash<QString, QHash<QString, QString>> sections;
    QString current;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed().toLower();
            // Creates the section even if no key follows, so that an empty main section still
            // counts as present.
            sections[current];
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line that is neither section nor comment needs a key before "=" and a section above
        // it. A later line with the same key replaces the earlier one.
        if (eq <= 0 || current.isEmpty())
            throw EReadError(
                QStringLiteral("Invalid layout text, line %1: %2").arg(i + 1).arg(line));
        sections[current][line.left(eq).trimmed().toLower()] = line.mid(eq + 1).trimmed();
    }
    const QString prefix = section.toLower();
    // Text without this tree's section is no error and changes nothing, so one text can hold the
    // layouts of several trees.
    if (!sections.contains(prefix))
        return;
    // A missing key gives the fallback, while a key that is present but no number is an error.
    auto number = [](const QHash<QString, QString> &keys, const char *key, int fallback) {
        const auto it = keys.find(QString::fromLatin1(key).toLower());
        if (it == keys.end())
            return fallback;
        bool ok = false;
        const int value = it->toInt(&ok);
        if (!ok)
            throw EReadError(
                QStringLiteral("Invalid layout value: %1=%2").arg(QString::fromLatin1(key), *it));
        return value;
    };
    auto flag = [](const QHash<QString, QString> &keys, const char *key, bool fallback) {
        const auto it = keys.find(QString::fromLatin1(key).toLower());
        if (it == keys.end())
            return fallback;
        bool ok = false;
        const bool value = ParseBool(*it, ok);
        if (!ok)
            throw EReadError(
                QStringLiteral("Invalid layout value: %1=%2").arg(QString::fromLatin1(key), *it));
        return value;
    };

    // Read everything first, so a bad value changes nothing.
    struct TColumnLayout {
        // One column's values as read, held back until the whole text has proved good.
        TTreeListColumn *Column;
        bool Visible;
        int Width, ColIndex, BandIndex, RowIndex, Sorted;
    };
    const auto &main = sections[prefix];
    const int rows = number(main, "HeaderPanelRowCount", FHeaderPanelRowCount);
    std::vector<std::pair<TTreeListBand *, std::pair<bool, int>>> bands;
    for (int i = 0; i < BandCount(); ++i) {
        const auto it = sections.find(QStringLiteral("%1.band%2").arg(prefix).arg(i));
        // Bands are matched by number. Sections for bands that do not exist are ignored, and bands
        // without a section keep their state.
        if (it != sections.end())
            bands.push_back(
                {FBands[size_t(i)].get(), {flag(*it, "Visible", true), number(*it, "Width", 0)}});
    }
    std::vector<TColumnLayout> columns;
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        // The number after the prefix is the column's position when the text was written; a rest
        // that is no number belongs to some other section and is skipped.
        const QString columnPrefix = prefix + QStringLiteral(".column");
        if (!it.key().startsWith(columnPrefix))
            continue;
        bool ok = false;
        const int position = it.key().mid(columnPrefix.size()).toInt(&ok);
        if (!ok)
            continue;
        TTreeListColumn *column = ColumnByName(it->value(QStringLiteral("name")));
        // Just a section without a name falls back to its number. A name that no column has any
        // more is skipped, so an old layout does not land on the wrong column.
        if (!column && it->value(QStringLiteral("name")).isEmpty() && position >= 0 &&
            position < ColumnCount())
            column = FColumns[size_t(position)].get();
        if (!column)
            continue;
        const int sorted = number(*it, "Sorted", int(column->Sorted()));
        // Checked before the cast to the enumeration below, which would take any number.
        if (sorted < 0 || sorted > int(TTreeListColumnSort::csDown))
            throw EReadError(QStringLiteral("Invalid layout value: Sorted=%1").arg(sorted));
        columns.push_back({column, flag(*it, "Visible", column->Visible()),
                           number(*it, "Width", column->Width()),
                           number(*it, "ColIndex", column->ColIndex()),
                           number(*it, "BandIndex", column->BandIndex()),
                           number(*it, "RowIndex", column->RowIndex()), sorted});
    }

    SetHeaderPanelRowCount(rows);
    for (const auto &band : bands) {
        // Written to the fields and not through the setters, so the header is brought up to date
        // once at the end and not after each value.
        band.first->FVisible = band.second.first;
        band.first->FWidth = band.second.second;
    }
    TTreeListColumn *sortedColumn = nullptr;
    TTreeListColumnSort sortOrder = TTreeListColumnSort::csNone;
    for (const TColumnLayout &c : columns) {
        c.Column->FVisible = c.Visible;
        c.Column->FWidth = std::max(c.Width, c.Column->MinWidth());
        c.Column->FBandIndex = c.BandIndex;
        c.Column->FRowIndex = std::max(0, c.RowIndex);
        // The sort marks of the listed columns are cleared, and the chosen one is set at the very
        // end through SetSorted.
        c.Column->FSorted = TTreeListColumnSort::csNone;
        if (c.Sorted != int(TTreeListColumnSort::csNone)) {
            sortedColumn = c.Column;
            sortOrder = TTreeListColumnSort(c.Sorted);
        }
    }
    std::vector<TColumnLayout> byPosition = columns;
    // Moving a section shifts the others, so the places are filled from left to right and a
    // finished place is not disturbed. With A at 2, B at 0 and C at 1, the order A B C becomes B A
    // C, then B C A.
    std::sort(
        byPosition.begin(), byPosition.end(),
        [](const TColumnLayout &a, const TColumnLayout &b) { return a.ColIndex < b.ColIndex; });
    for (const TColumnLayout &c : byPosition)
        c.Column->SetColIndex(c.ColIndex);
    ApplyColumns();
    // After ApplyColumns, since SetSorted also sorts the nodes and clears the mark of columns that
    // the text did not list.
    if (sortedColumn)
        sortedColumn->SetSorted(sortOrder);
}

void TCustomdxTreeList::SaveToIniFile(const QString &fileName) const {
    QFile file(fileName);
    // An existing file is emptied on opening. Failure to open raises an error that names the file
    // and the reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    file.write(StringToWindows1252(LayoutToIniText()));
}

void TCustomdxTreeList::LoadFromIniFile(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // Read in the code page that SaveToIniFile writes, so accented letters in names come back as
    // they were.
    LayoutFromIniText(Windows1252ToString(file.readAll()));
}

void TCustomdxTreeList::ColumnsCustomizing() {
    // The window is made on the first call and used again later. It is a child of the tree and
    // goes with it.
    if (!FCustomizingForm) {
        FCustomizingForm = new QWidget(this, Qt::Tool);
        FCustomizingForm->setWindowTitle(QStringLiteral("Customize"));
        auto *layout = new QVBoxLayout(FCustomizingForm);
        auto *list = new QListWidget(FCustomizingForm);
        list->setObjectName(QStringLiteral("lstColumns"));
        layout->addWidget(list);
        connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
            Guarded([&] {
                // The item carries the column's number from the time the list was filled; the
                // range check covers columns deleted while the window was open.
                const int index = item->data(Qt::UserRole).toInt();
                if (index >= 0 && index < ColumnCount())
                    Columns(index)->SetVisible(item->checkState() == Qt::Checked);
            });
        });
    }
    auto *list = FCustomizingForm->findChild<QListWidget *>();
    // Filling the list sets check marks, and each would otherwise call the handler above and
    // change a column's visibility.
    const QSignalBlocker block(list);
    list->clear();
    for (int i = 0; i < ColumnCount(); ++i) {
        TTreeListColumn *column = Columns(i);
        auto *item = new QListWidgetItem(column->Caption(), list);
        item->setData(Qt::UserRole, i);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(column->Visible() ? Qt::Checked : Qt::Unchecked);
    }
    FCustomizingForm->show();
    FCustomizingForm->raise();
}

QWidget *TCustomdxTreeList::CustomizingForm() const {
    return FCustomizingForm;
}

// -- the tree list filled by the window --------------------------------------------------------

KV_DEFINE_CLASS(TdxTreeList, TCustomdxTreeList)

TdxTreeList::TdxTreeList(TComponent *owner)
    : TCustomdxTreeList(owner) {}

TdxTreeList::~TdxTreeList() = default;

// -- the data-bound tree list -----------------------------------------------------------------

class TdxDBTreeList::TLink : public TDataLink {
public:
    explicit TLink(TdxDBTreeList *tree)
        : FTree(tree) {}

protected:
    // A new state, layout or set of records can change the nodes themselves, so these three read
    // everything again; a scroll or a changed record has a cheaper path.
    void ActiveChanged() override { FTree->DataChanged(); }
    void LayoutChanged() override { FTree->DataChanged(); }
    void DataSetChanged() override { FTree->DataChanged(); }
    void DataSetScrolled() override { FTree->Scrolled(); }
    void RecordChanged(TField *field) override { FTree->RecordChanged(field); }

private:
    TdxDBTreeList *FTree;
};

KV_BEGIN_CLASS(TdxDBTreeList, TCustomdxTreeList)
    .Property("DataSource", &TdxDBTreeList::DataSource, &TdxDBTreeList::SetDataSource)
    .Property("KeyField", &TdxDBTreeList::KeyField, &TdxDBTreeList::SetKeyField)
    .Property("ParentField", &TdxDBTreeList::ParentField, &TdxDBTreeList::SetParentField);
KV_END_CLASS

TdxDBTreeList::TdxDBTreeList(TComponent *owner)
    : TCustomdxTreeList(owner)
    , FLink(std::make_unique<TLink>(this)) {}

TdxDBTreeList::~TdxDBTreeList() {
    // Detached while this part of the tree is still whole, because the link's notifications call
    // its methods.
    FLink->SetDataSource(nullptr);
}

TDataSource *TdxDBTreeList::DataSource() const {
    return FLink->DataSource();
}

void TdxDBTreeList::SetDataSource(TDataSource *value) {
    FLink->SetDataSource(value);
    // Read again explicitly, so that the nodes of the old source do not stay.
    DataChanged();
}

void TdxDBTreeList::SetKeyField(const QString &value) {
    FKeyField = value;
    DataChanged();
}

void TdxDBTreeList::SetParentField(const QString &value) {
    FParentField = value;
    DataChanged();
}

void TdxDBTreeList::SetImageIndexField(const QString &value) {
    FImageIndexField = value;
    DataChanged();
}

// Adds a column for each field that has none yet, so it can be called again after fields were
// added and leaves existing columns as they are.
void TdxDBTreeList::CreateColumnsFromFields() {
    TDataSet *ds = FLink->DataSet();
    if (!ds)
        return;
    BeginUpdate();
    for (TField *field : ds->Fields()) {
        if (ColumnByFieldName(field->FieldName()))
            continue;
        TTreeListColumn *column = CreateColumn();
        column->SetFieldName(field->FieldName());
        column->SetCaption(field->DisplayLabel());
        column->SetVisible(field->Visible());
    }
    EndUpdate();
    // The records are read once more when the columns are complete, with captions and visibility
    // set.
    DataChanged();
}

TTreeListNode *TdxDBTreeList::FindNodeByKeyValue(const Variant &keyValue) const {
    // A null or empty key names no record, so it finds nothing even if some node has a null key.
    if (VarIsClear(keyValue) || VarIsNull(keyValue))
        return nullptr;
    // A search from the top through all nodes, where the first match wins if keys repeat.
    for (TTreeListNode *n = TopNode(); n; n = n->GetNext())
        if (SameValue(n->KeyValue(), keyValue))
            return n;
    return nullptr;
}

void TdxDBTreeList::LockRefresh() {
    // Calls nest. While the count is above zero, changes in the data are noted in FPending instead
    // of being read.
    ++FLockCount;
}

void TdxDBTreeList::UnlockRefresh() {
    if (FLockCount == 0 || --FLockCount > 0)
        return;
    // However many changes came in during the lock, they cost one rebuild; without changes there
    // is none.
    if (FPending) {
        FPending = false;
        Rebuild();
    }
}

// Goes past the lock and reads at once, unlike DataChanged.
void TdxDBTreeList::RefreshNodes() {
    Rebuild();
}

void TdxDBTreeList::DataChanged() {
    if (FLockCount > 0) {
        FPending = true;
        return;
    }
    Rebuild();
}

// The record moved, so the focus follows. Ignored while the tree itself is moving the record, as
// the two would then chase each other.
void TdxDBTreeList::Scrolled() {
    if (FLocating || FRebuilding || FLockCount > 0)
        return;
    TDataSet *ds = FLink->DataSet();
    TField *key = ds && FLink->Active() ? ds->FindField(FKeyField) : nullptr;
    if (!key || ds->IsEmpty())
        return;
    TTreeListNode *node = FindNodeByKeyValue(key->Value());
    if (!node || node == FocusedNode())
        return;
    // With this set, FocusedNodeChanged does not go looking for the record that is already
    // current. It is cleared on an exception too, or the tree would stop following for good.
    FLocating = true;
    try {
        SetFocusedNode(node);
        node->MakeVisible();
    } catch (...) {
        FLocating = false;
        throw;
    }
    FLocating = false;
}

void TdxDBTreeList::RecordChanged(TField *field) {
    (void)field;
    // During a rebuild or a lock the nodes are about to be replaced or read again anyway.
    if (FRebuilding || FLockCount > 0)
        return;
    TDataSet *ds = FLink->DataSet();
    TField *key = ds && FLink->Active() ? ds->FindField(FKeyField) : nullptr;
    if (!key)
        return;
    // The record being edited shows its values as they are typed.
    TTreeListNode *node = FindNodeByKeyValue(key->Value());
    if (!node)
        return;
    for (int i = 0; i < ColumnCount(); ++i)
        if (TField *f = ds->FindField(Columns(i)->FieldName())) {
            // Written straight to the lists instead of through SetValues, which would replace the
            // field's formatted text with the plain one and signal each cell by itself. Both lists
            // may still be too short for this column.
            if (node->FValues.size() <= size_t(i))
                node->FValues.resize(size_t(i) + 1, Variant(Null));
            if (node->FTexts.size() <= size_t(i))
                node->FTexts.resize(size_t(i) + 1);
            node->FValues[size_t(i)] = f->Value();
            node->FTexts[size_t(i)] = f->DisplayText();
        }
    NodeChanged(node, -1);
}

void TdxDBTreeList::ColumnFieldChanged(TTreeListColumn *) {
    DataChanged();
}

void TdxDBTreeList::Rebuild() {
    // Reading the data set can set off notifications that lead back here; the inner call is
    // dropped.
    if (FRebuilding)
        return;
    FRebuilding = true;
    // Clears the flag on each way out, the early return and exceptions included. A flag left set
    // would block later rebuilds.
    struct TReset {
        bool &Flag;
        ~TReset() { Flag = false; }
    } reset{FRebuilding};

    TDataSet *ds = FLink->DataSet();
    // Without readable data the tree ends up empty: the list of nodes stays empty and is put in
    // place like any other result.
    const bool readable = ds && FLink->Active() && ds->CanReadRows();
    TField *keyField = readable ? ds->FindField(FKeyField) : nullptr;
    TField *parentField = readable ? ds->FindField(FParentField) : nullptr;
    TField *imageField =
        readable && !FImageIndexField.isEmpty() ? ds->FindField(FImageIndexField) : nullptr;

    // Read the records into detached nodes.
    std::vector<std::unique_ptr<TTreeListNode>> nodes;
    if (readable) {
        std::vector<TField *> fields;
        // Looked up once and not for each row. An entry is null where the column's field does not
        // exist, and its cells then stay Null.
        for (int i = 0; i < ColumnCount(); ++i)
            fields.push_back(ds->FindField(Columns(i)->FieldName()));
        const int rows = ds->RowCount();
        nodes.reserve(size_t(rows));
        for (int row = 0; row < rows; ++row) {
            auto node = std::unique_ptr<TTreeListNode>(new TTreeListNode(this, nullptr));
            // Without a key field the row number serves as key, so expansion and selection are
            // then remembered by position.
            node->FKeyValue = keyField ? ds->RowValue(row, keyField) : Variant(row);
            // Without a parent field, or with the key field in its place, the records form a flat
            // list.
            node->FParentValue = parentField && parentField != keyField
                                     ? ds->RowValue(row, parentField)
                                     : Variant(Null);
            if (imageField) {
                const Variant image = ds->RowValue(row, imageField);
                node->FImageIndex = VarIsNull(image) ? -1 : image.AsInteger();
            }
            node->FValues.resize(fields.size(), Variant(Null));
            node->FTexts.resize(fields.size());
            for (size_t i = 0; i < fields.size(); ++i)
                if (fields[i]) {
                    node->FValues[i] = ds->RowValue(row, fields[i]);
                    node->FTexts[i] = ds->RowText(row, fields[i], true);
                }
            nodes.push_back(std::move(node));
        }
    }
    // Parents by key; a record whose parent is missing, or that would be its own ancestor,
    // stands at the top level.
    QHash<QString, TTreeListNode *> byKey;
    // Keys are compared as text here. If a key repeats, the first record with it gets the
    // children. Records with a null key can be no one's parent.
    for (const auto &node : nodes)
        if (!VarIsNull(node->FKeyValue)) {
            const QString key = VarToStr(node->FKeyValue);
            if (!byKey.contains(key))
                byKey.insert(key, node.get());
        }
    std::vector<TTreeListNode *> parentOf(nodes.size(), nullptr);
    QHash<const TTreeListNode *, size_t> position;
    for (size_t i = 0; i < nodes.size(); ++i)
        position.insert(nodes[i].get(), i);
    // A parent key that no record has gives null, which means the top level, so a root record may
    // hold 0 or another unused number there.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (!VarIsNull(nodes[i]->FParentValue) && !VarIsClear(nodes[i]->FParentValue))
            parentOf[i] = byKey.value(VarToStr(nodes[i]->FParentValue), nullptr);
    for (size_t i = 0; i < nodes.size(); ++i) {
        size_t steps = 0;
        // Follows the parents upwards. Meeting the node again means a ring: if 1 has parent 2 and
        // 2 has parent 1, then 1 goes to the top level and 2 stays below it. The count of steps
        // ends a walk that runs into a ring not containing this node.
        for (TTreeListNode *p = parentOf[i]; p; p = parentOf[position.value(p)])
            if (p == nodes[i].get() || ++steps > nodes.size()) {
                parentOf[i] = nullptr;
                break;
            }
    }
    // A temporary root; the new tree is complete below it before the one on the screen is touched.
    auto fresh = std::unique_ptr<TTreeListNode>(new TTreeListNode(this, nullptr));
    // The bare pointers by row number outlive the moves below, which empty the entries of nodes,
    // and later tell which node belongs to the current record.
    std::vector<TTreeListNode *> raw(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        raw[i] = nodes[i].get();
    for (size_t i = 0; i < nodes.size(); ++i) {
        TTreeListNode *parent = parentOf[i] ? parentOf[i] : fresh.get();
        nodes[i]->FParent = parent;
        // The place is the parent's count before the child is added, so siblings stand in the
        // order of the records.
        nodes[i]->FIndex = parent->Count();
        parent->FChildren.push_back(std::move(nodes[i]));
    }
    // The sorted column orders every level.
    for (int i = 0; i < ColumnCount(); ++i)
        if (Columns(i)->Sorted() != TTreeListColumnSort::csNone) {
            const Qt::CaseSensitivity cs = HasOption(TTreeListOption::aoCaseInsensitive)
                                               ? Qt::CaseInsensitive
                                               : Qt::CaseSensitive;
            std::vector<TTreeListNode *> parents{fresh.get()};
            while (!parents.empty()) {
                TTreeListNode *parent = parents.back();
                parents.pop_back();
                // Sorted here, before the comparison with the present tree, which is in sorted
                // order too. Otherwise a sorted tree would look changed at every reading.
                SortChildren(parent->FChildren, i,
                             Columns(i)->Sorted() == TTreeListColumnSort::csUp, cs);
                for (int c = 0; c < parent->Count(); ++c) {
                    parent->FChildren[size_t(c)]->FIndex = c;
                    parents.push_back(parent->FChildren[size_t(c)].get());
                }
            }
        }

    // The same shape as before: only the values change, and the view keeps everything else.
    std::function<bool(const TTreeListNode *, const TTreeListNode *)> sameShape =
        [&](const TTreeListNode *a, const TTreeListNode *b) {
            // Shape means the same number of children with the same keys and parent keys in the
            // same order at each level. Other values may differ.
            if (a->Count() != b->Count())
                return false;
            for (int i = 0; i < a->Count(); ++i) {
                const TTreeListNode *x = a->FChildren[size_t(i)].get();
                const TTreeListNode *y = b->FChildren[size_t(i)].get();
                if (!SameValue(x->FKeyValue, y->FKeyValue) ||
                    !SameValue(x->FParentValue, y->FParentValue) || !sameShape(x, y))
                    return false;
            }
            return true;
        };
    TTreeListNode *currentNode = nullptr;
    // -1 when there is no current record; then the focus is left alone.
    const int currentRow = readable && !ds->IsEmpty() ? ds->CurrentRow() : -1;
    const bool keepNodes = sameShape(Root(), fresh.get());
    if (keepNodes) {
        // Copies values, texts, keys and images into the existing nodes, so pointers to them, the
        // selection, the expansion and the scroll position all remain. The new nodes are thrown
        // away afterwards.
        std::function<void(TTreeListNode *, TTreeListNode *)> copy = [&](TTreeListNode *to,
                                                                         TTreeListNode *from) {
            for (int i = 0; i < to->Count(); ++i) {
                TTreeListNode *t = to->FChildren[size_t(i)].get();
                TTreeListNode *f = from->FChildren[size_t(i)].get();
                t->FValues = f->FValues;
                t->FTexts = f->FTexts;
                t->FKeyValue = f->FKeyValue;
                t->FImageIndex = f->FImageIndex;
                // The current row is known by its new node, and the node kept in the same place
                // stands for it.
                if (currentRow >= 0 && size_t(currentRow) < raw.size() &&
                    raw[size_t(currentRow)] == f)
                    currentNode = t;
                copy(t, f);
            }
        };
        copy(Root(), fresh.get());
        AllNodesChanged();
    } else {
        // Keep what the user opened and chose, by key.
        QSet<QString> expanded;
        QStringList selected;
        for (TTreeListNode *n = TopNode(); n; n = n->GetNext()) {
            if (n->FExpanded)
                expanded.insert(VarToStr(n->FKeyValue));
        }
        for (TTreeListNode *n : Selection())
            selected << VarToStr(n->FKeyValue);
        const QString focusedKey = FocusedNode() ? VarToStr(FocusedNode()->FKeyValue) : QString();
        // The old nodes are destroyed in this branch, so bare pointers held outside the tree are
        // no longer good after it.
        BeginUpdate();
        // Before the old children go, since it still writes to the selected nodes.
        ForgetNodeState();
        Root()->FChildren.clear();
        for (auto &child : fresh->FChildren) {
            // The children were hung below the temporary root and need the real one. Their order
            // and so their FIndex stay as they are.
            child->FParent = Root();
            Root()->FChildren.push_back(std::move(child));
        }
        for (TTreeListNode *n = TopNode(); n; n = n->GetNext()) {
            if (expanded.contains(VarToStr(n->FKeyValue)))
                n->FExpanded = true;
            if (currentRow >= 0 && size_t(currentRow) < raw.size() && raw[size_t(currentRow)] == n)
                currentNode = n;
        }
        for (const QString &key : selected)
            for (TTreeListNode *n = TopNode(); n; n = n->GetNext())
                if (VarToStr(n->FKeyValue) == key && !n->FSelected) {
                    n->FSelected = true;
                    AppendSelected(n);
                    break;
                }
        // The same record has the focus as before, so this is not announced as a change of focus;
        // the keys are compared because the old node is gone.
        if (currentNode && VarToStr(currentNode->FKeyValue) == focusedKey)
            SetFocusedNodeSilently(currentNode);
        EndUpdate();
        // Reached with a different node when the current record has changed; now handlers are
        // told, after the update, when the tree can be used. The locating of the record is
        // skipped, as FRebuilding is still set.
        if (currentNode && currentNode != FocusedNode())
            SetFocusedNode(currentNode);
        return;
    }
    if (currentNode && currentNode != FocusedNode())
        SetFocusedNode(currentNode);
}

// Makes the node's record the current one. False means no data, no key field or no such record,
// and the caller decides whether that is an error.
bool TdxDBTreeList::LocateNode(TTreeListNode *node) {
    TDataSet *ds = FLink->DataSet();
    if (!node || !ds || !FLink->Active() || FKeyField.isEmpty())
        return false;
    TField *key = ds->FindField(FKeyField);
    // The record is often current already, and then the data set is not moved at all.
    if (key && !ds->IsEmpty() && SameValue(key->Value(), node->KeyValue()))
        return true;
    return ds->Locate(FKeyField, node->KeyValue());
}

void TdxDBTreeList::FocusedNodeChanged(TTreeListNode *oldNode, TTreeListNode *node) {
    // The current record follows first, so the change handler sees it.
    if (node && !FLocating && !FRebuilding) {
        // Keeps Scrolled from moving the focus while the data set moves to the record. It is
        // cleared on an exception as well, which then goes on to the caller.
        FLocating = true;
        try {
            LocateNode(node);
        } catch (...) {
            FLocating = false;
            throw;
        }
        FLocating = false;
    }
    TCustomdxTreeList::FocusedNodeChanged(oldNode, node);
}

void TdxDBTreeList::NodeEdited(TTreeListNode *node, TTreeListColumn *column, const Variant &value) {
    TDataSet *ds = FLink->DataSet();
    if (!ds || !FLink->Active())
        return;
    TField *field = ds->FieldByName(column->FieldName());
    // The edit has to hit the record of this node, which need not be the current one. If it cannot
    // be found, nothing is written.
    if (!LocateNode(node))
        throw EDatabaseError(QStringLiteral("Record not found"));
    ds->Edit();
    try {
        // Given as text, so the field itself converts and checks it.
        field->SetText(value.AsString());
        ds->Post();
    } catch (...) {
        // A value the field refuses leaves the record as it was.
        ds->Cancel();
        throw;
    }
}

void TdxDBTreeList::DoMoveNodes(TTreeListNode *attachNode, TNodeAttachMode attachMode,
                                const QList<TTreeListNode *> &nodes) {
    TDataSet *ds = FLink->DataSet();
    // Without active data the nodes are not moved either, as the move could not be stored.
    if (!ds || !FLink->Active())
        return;
    TField *parentField = ds->FindField(FParentField);
    // Worked out before the nodes move. As a child the nodes get the target's key as parent,
    // beside it they get the target's own parent key, and at the top level Null. Dropping beside a
    // node whose parent key is 7 stores 7.
    const Variant parent = !attachNode ? Variant(Null)
                           : attachMode == TNodeAttachMode::natlAddChild
                               ? attachNode->KeyValue()
                               : attachNode->ParentValue();
    // The records are found by key, so the writing does not depend on the nodes staying alive.
    QList<Variant> keys;
    for (TTreeListNode *n : nodes)
        keys << n->KeyValue();
    TCustomdxTreeList::DoMoveNodes(attachNode, attachMode, nodes);
    // The nodes have moved on the screen, but nothing is written where there is no parent field or
    // where it is the key field, since writing would then change the records' keys.
    if (!parentField || FParentField.compare(FKeyField, Qt::CaseInsensitive) == 0)
        return;
    // Each posted record would otherwise rebuild the tree; with the lock there is at most one
    // rebuild, at the end.
    LockRefresh();
    ds->DisableControls();
    try {
        for (const Variant &key : keys)
            if (ds->Locate(FKeyField, key)) {
                ds->Edit();
                parentField->SetValue(parent);
                ds->Post();
            }
    } catch (...) {
        // Undone in the reverse order on this path and on the normal one: the notifications held
        // back by the data set arrive while the tree is still locked, and UnlockRefresh then reads
        // them in one go.
        ds->EnableControls();
        UnlockRefresh();
        throw;
    }
    ds->EnableControls();
    UnlockRefresh();
}
