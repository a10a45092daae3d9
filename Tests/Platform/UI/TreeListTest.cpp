/*
 * Checks a tree list, first filled by hand and then bound to a dataset, by comparing its nodes,
 * its hit zones, its painted pixels and its saved layout with expected values. Changes go in
 * through node and column calls, simulated drags, the in-place editor or the view's model, and
 * come back through the tree's event handlers. The bound tree builds its levels from a key and a
 * parent field, and focus, edits and drops travel between nodes and records in both directions.
 * Points and cell rectangles are in viewport coordinates, so the geometry tests need a tree that
 * is shown and expanded.
 */
#include "UiTestUtil.h"

#include "UI/ImgList.h"
#include "UI/TreeList.h"

#include "DB/MemDataSet.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Lists the first-column texts of one level, in order. A null parent stands for the top level.
QStringList Captions(const TTreeListNode *parent, TCustomdxTreeList *tree) {
    QStringList result;
    const int count = parent ? parent->Count() : tree->Count();
    for (int i = 0; i < count; ++i)
        result << (parent ? parent->Items(i) : tree->Items(i))->Strings(0);
    return result;
}

// Sends a drag of the nodes over and onto the point (the offscreen platform runs no real drag);
// answers whether the drop was taken.
bool SendDrag(TCustomdxTreeList *tree, const QList<TTreeListNode *> &nodes, const QPoint &point,
              bool *overAccepted = nullptr) {
    // The events keep a bare pointer to this data, so it has to live until the drop has been
    // handled.
    std::unique_ptr<QMimeData> data(tree->CreateDragData(nodes));
    // Enter, move and drop follow one another as in a real drag.
    QDragEnterEvent enter(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    if (overAccepted)
        *overAccepted = move.isAccepted();
    // The drop is sent even when the move was refused. A refusal therefore has to hold in the drop
    // handling itself, and not just in the feedback while dragging.
    QDropEvent drop(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &drop);
    return drop.isAccepted();
}

// A shown tree list: "Root A" with children A1 (with A1a) and A2, and "Root B".
class TreeListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes the locale, so that texts made from values do not depend on the machine's
        // settings.
        QLocale::setDefault(QLocale::c());
        tree = new TdxTreeList;
        // The window becomes the Qt parent and deletes the tree with itself, which is why the
        // plain pointer needs no clean-up.
        tree->setParent(&window);
        tree->setGeometry(0, 0, 400, 300);
        // The creation order fixes the column numbers: the caption is column 0 and the note column
        // 1 in the Strings and CellRect calls.
        name = tree->CreateColumn();
        name->SetCaption(QStringLiteral("Name"));
        name->SetWidth(200);
        note = tree->CreateColumn();
        note->SetCaption(QStringLiteral("Note"));
        note->SetWidth(100);
        a = Node(nullptr, "Root A");
        a1 = Node(a, "A1");
        a1a = Node(a1, "A1a");
        a2 = Node(a, "A2");
        b = Node(nullptr, "Root B");
        // Nodes in closed branches have no place on screen, and the tests ask for the cells of
        // nodes down to the third level.
        tree->FullExpand();
        ShowActive(window);
        tree->resize(400, 300);
    }
    TTreeListNode *Node(TTreeListNode *parent, const char *caption) {
        TTreeListNode *n = parent ? parent->AddChild() : tree->Add();
        n->SetStrings(0, QString::fromLatin1(caption));
        return n;
    }
    bool Drop(const QList<TTreeListNode *> &nodes, const QPoint &point,
              bool *overAccepted = nullptr) {
        return SendDrag(tree, nodes, point, overAccepted);
    }
    // A point ten pixels inside the right edge of the first cell, well away from its images and
    // its indentation.
    QPoint LabelPoint(TTreeListNode *node) const {
        const QRect cell = tree->CellRect(node, 0);
        return QPoint(cell.right() - 10, cell.center().y());
    }
    QPoint IndentPoint(TTreeListNode *node) const {
        const QRect cell = tree->CellRect(node, 0);
        // One whole indentation step and two more pixels left of the cell. That passes the node's
        // own button and lands in the step of its parent, which counts as indentation.
        return QPoint(cell.left() - tree->indentation() - 2, cell.center().y());
    }

    QWidget window;
    TdxTreeList *tree = nullptr;
    TTreeListColumn *name = nullptr;
    TTreeListColumn *note = nullptr;
    TTreeListNode *a = nullptr, *a1 = nullptr, *a1a = nullptr, *a2 = nullptr, *b = nullptr;
};

TEST_F(TreeListTest, NodesMoveByAttachModeAndTheViewFollows) {
    EXPECT_EQ(tree->AbsoluteCount(), 5);
    EXPECT_EQ(a1a->Level(), 2);
    // The absolute index counts through the open order of the tree from 0: Root A 0, A1 1, A1a 2,
    // A2 3, Root B 4.
    EXPECT_EQ(a1a->AbsoluteIndex(), 2);
    EXPECT_EQ(b->GetPrev(), a2);

    // Insert puts the node before the target on the target's level, AddChild makes it the target's
    // last child, and Add makes it the last node on the target's level. So Root B goes before A1,
    // then under A1 behind A1a, then back to the top level behind Root A.
    b->MoveTo(a1, TNodeAttachMode::natlInsert);
    EXPECT_EQ(Captions(a, tree), (QStringList{"Root B", "A1", "A2"}));
    b->MoveTo(a1, TNodeAttachMode::natlAddChild);
    EXPECT_EQ(Captions(a1, tree), (QStringList{"A1a", "Root B"}));
    b->MoveTo(a, TNodeAttachMode::natlAdd);
    EXPECT_EQ(Captions(nullptr, tree), (QStringList{"Root A", "Root B"}));
    a2->MoveTo(a1, TNodeAttachMode::natlInsert);
    EXPECT_EQ(Captions(a, tree), (QStringList{"A2", "A1"}));
    EXPECT_EQ(a1->Index(), 1);

    // The view's model has the same shape.
    QAbstractItemModel *model = tree->model();
    // The index is fetched after the moves, because a plain QModelIndex is not kept up to date
    // when rows move.
    const QModelIndex rootA = model->index(0, 0);
    EXPECT_EQ(model->rowCount(rootA), 2);
    EXPECT_EQ(model->index(1, 0, rootA).data().toString(), QStringLiteral("A1"));
    EXPECT_EQ(model->rowCount(model->index(1, 0, rootA)), 1);

    // A1a is a descendant of Root A, so the move would make a loop. It raises, and Root A stays at
    // the top level.
    EXPECT_THROW(a->MoveTo(a1a, TNodeAttachMode::natlAddChild), EInvalidOpException);
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(TreeListTest, DeletingTheFocusedNodeNeverHandsOutTheDeletedNode) {
    a1->SetFocused(true);
    QList<std::pair<TTreeListNode *, TTreeListNode *>> changes;
    // Records both nodes of each focus change. A handler must not be given the address of a node
    // that is gone, so the old node is expected to be null.
    tree->OnChangeNode = [&](TObject *, TTreeListNode *oldNode, TTreeListNode *node) {
        changes.append(std::make_pair(oldNode, node));
    };
    a1->Delete();
    // From here on a1 serves as an address to compare and must not be dereferenced.
    EXPECT_NE(tree->FocusedNode(), a1);
    // This holds as well if no change was reported at all; the rule concerns what a report may
    // contain.
    for (const auto &change : changes)
        EXPECT_EQ(change.first, nullptr);
    // A1 took its child A1a with it, and A2 is left.
    EXPECT_EQ(Captions(a, tree), (QStringList{"A2"}));
    // The selection goes with the focus: one node if some node has the focus, otherwise none.
    EXPECT_EQ(tree->SelectedCount(), tree->FocusedNode() ? 1 : 0);
}

TEST_F(TreeListTest, HitZonesOfANode) {
    TImageList images;
    images.SetSize(16, 16);
    // 32 by 16 pixels hold two pictures of 16 pixels side by side, for the indexes 0 and 1 used by
    // the image and the state image.
    QImage pixels(32, 16, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    images.Add(pixels);
    tree->SetImages(&images);
    tree->SetStateImages(&images);
    a1->SetImageIndex(0);
    a1->SetStateIndex(1);
    // Lets the layout work queued by the new images finish before rectangles are read.
    QApplication::processEvents();

    const QRect cell = tree->CellRect(a1, 0);
    ASSERT_TRUE(cell.isValid());
    const int y = cell.center().y();
    // The last column of the last node: what lies right of it is outside the columns, and what
    // lies below it is outside the nodes.
    const QRect last = tree->CellRect(b, 1);
    // One point with the zone and the node expected there. The state image takes the first 16
    // pixels of the cell and the image the next 16, so offsets 8 and 24 hit their middles and 40
    // lies beyond both. A negative y is above the viewport, which is where the header is.
    struct TCase {
        const char *Where;
        QPoint Point;
        TTreeListHitTest Expected;
        TTreeListNode *Node;
    } cases[] = {
        {"button of a node with children",
         {cell.left() - tree->indentation() / 2, y},
         TTreeListHitTest::htButton,
         a1},
        {"indentation", {cell.left() - tree->indentation() - 2, y}, TTreeListHitTest::htIndent, a1},
        {"branch of a leaf",
         {tree->CellRect(a2, 0).left() - 4, tree->CellRect(a2, 0).center().y()},
         TTreeListHitTest::htIndent,
         a2},
        {"state image", {cell.left() + 8, y}, TTreeListHitTest::htStateIcon, a1},
        {"image", {cell.left() + 24, y}, TTreeListHitTest::htIcon, a1},
        {"label", {cell.left() + 40, y}, TTreeListHitTest::htLabel, a1},
        {"another column", {tree->CellRect(a1, 1).center().x(), y}, TTreeListHitTest::htLabel, a1},
        {"right of the columns", {last.right() + 20, y}, TTreeListHitTest::htRight, a1},
        {"below the nodes", {20, last.bottom() + 20}, TTreeListHitTest::htNowhere, nullptr},
        {"header", {50, -5}, TTreeListHitTest::htHeader, nullptr},
        {"column edge",
         {tree->header()->sectionSize(0), -5},
         TTreeListHitTest::htColumnEdge,
         nullptr},
    };
    for (const TCase &c : cases) {
        const TTreeListHitInfo info = tree->GetHitInfo(c.Point);
        EXPECT_EQ(info.HitType, c.Expected) << c.Where;
        // A zone that belongs to no node, such as the header or the empty space below, has to
        // report a null node.
        EXPECT_EQ(info.Node, c.Node) << c.Where;
    }
    // The list is a local and dies before the tree does, so the tree must let go of it first.
    tree->SetImages(nullptr);
    tree->SetStateImages(nullptr);
}

TEST_F(TreeListTest, DroppingOnALabelAttachesAsChildAndOnTheIndentInsertsBefore) {
    // In this mode the tree carries out the moves itself, without handlers of the window.
    tree->SetDragMode(TTreeListDragMode::dmAutomatic);
    EXPECT_TRUE(Drop({b}, LabelPoint(a2)));
    EXPECT_EQ(b->Parent(), a2);

    // The point is in the indentation of A1, so Root B becomes A1's sibling and stands before it.
    EXPECT_TRUE(Drop({b}, IndentPoint(a1)));
    EXPECT_EQ(Captions(a, tree), (QStringList{"Root B", "A1", "A2"}));

    // Into its own subtree: refused while dragging and on the drop.
    bool over = true;
    EXPECT_FALSE(Drop({a}, LabelPoint(a1a), &over));
    EXPECT_FALSE(over);
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(TreeListTest, TheWindowDecidesWhatADragMayDoAndDoesTheDrop) {
    QList<TObject *> sources;
    tree->OnDragOver = [&](TObject *, TObject *source, int x, int y, TTreeListDragState,
                           bool &accept) {
        // Only over root nodes.
        TTreeListNode *node = tree->GetNodeAt(x, y);
        // The handler's answer decides: it takes nodes dragged from this very tree, and only over
        // a node without a parent.
        accept = source == tree && node && !node->Parent();
    };
    // Logs the drop and moves nothing, which the check of A2's parent relies on.
    tree->OnDragDrop = [&](TObject *, TObject *source, int, int) { sources << source; };

    bool over = false;
    // A1 has a parent, so this drag is refused. Had its drop reached the handler all the same, the
    // log would hold two sources below instead of one.
    Drop({a2}, LabelPoint(a1), &over);
    EXPECT_FALSE(over);
    EXPECT_TRUE(Drop({a2}, LabelPoint(b), &over));
    EXPECT_TRUE(over);
    ASSERT_EQ(sources.size(), 1);
    // The cast gives both sides of the comparison the same pointer type.
    EXPECT_EQ(sources[0], static_cast<TObject *>(tree));
    EXPECT_EQ(a2->Parent(), a) << "the window's handler did not move it";

    // Data of no tree has no source.
    QMimeData other;
    other.setText(QStringLiteral("text"));
    EXPECT_EQ(TCustomdxTreeList::DragSourceOf(&other), nullptr);
}

TEST_F(TreeListTest, InPlaceEditingOnlyOnTheNodesTheWindowAllows) {
    tree->SetOption(TTreeListOption::aoEditing, true);
    tree->OnEditing = [&](TObject *, TTreeListNode *node, TTreeListColumn *, bool &allow) {
        // Editing is allowed on top-level nodes, so Root B can be edited and A1 cannot.
        allow = !node->Parent();
    };
    QList<TTreeListNode *> edited;
    tree->OnEdited = [&](TObject *, TTreeListNode *node) { edited << node; };

    a1->SetFocused(true);
    tree->ShowEditor();
    // The refusal shows in the state: ShowEditor does not raise, it just opens nothing.
    EXPECT_FALSE(tree->Editing());

    b->SetFocused(true);
    tree->setFocus();
    tree->ShowEditor();
    ASSERT_TRUE(tree->Editing());
    // The editor is a line edit placed inside the viewport, so it can be found there and filled
    // without key events.
    auto *editor = tree->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Group B"));
    // Writes the text into the node and closes the editor. OnEdited then reports Root B once.
    tree->PostEditor();
    EXPECT_FALSE(tree->Editing());
    EXPECT_EQ(b->Strings(0), QStringLiteral("Group B"));
    EXPECT_EQ(edited, (QList<TTreeListNode *>{b}));

    note->SetReadOnly(true);
    // A read-only column refuses editing even on a node that the handler allows.
    EXPECT_FALSE(tree->CanEditNode(b, note));
}

TEST_F(TreeListTest, CustomDrawingChangesTheCellOrPaintsIt) {
    QList<TTreeListNode *> drawn;
    // The cell comes by reference, and what the handler changes in it steers the painting. Font
    // and Color alter the tree's own drawing, while Done tells the tree that the handler has
    // painted the cell itself.
    tree->OnCustomDrawCell = [&](TObject *, TTreeListCellDraw &cell) {
        drawn << cell.Node;
        if (cell.Node == a && cell.Column == name) {
            cell.Font.setBold(true);
            cell.Color = clYellow;
        }
        if (cell.Node == b && cell.Column == note) {
            cell.Canvas.fillRect(cell.Rect, Qt::green);
            cell.Done = true;
        }
    };
    // Without the focus, so no focus frame paints over the cells.
    QLineEdit elsewhere(&window);
    elsewhere.show();
    elsewhere.setFocus();
    // Grabbing paints the viewport at once, so the handler has run by the time the next line reads
    // its log.
    const QImage image = tree->viewport()->grab().toImage();
    EXPECT_TRUE(drawn.contains(a));
    const QRect yellow = tree->CellRect(a, 0);
    // Near the right edge the short caption does not reach, so the pixel shows the background
    // colour.
    EXPECT_EQ(image.pixelColor(yellow.right() - 10, yellow.center().y()), QColor(Qt::yellow));
    const QRect green = tree->CellRect(b, 1);
    EXPECT_EQ(image.pixelColor(green.center()), QColor(Qt::green));
}

TEST_F(TreeListTest, LayoutTextRoundTrip) {
    // The layout names the columns, and loading finds them by these names, so they must be set
    // before the text is made.
    name->SetName(QStringLiteral("colName"));
    note->SetName(QStringLiteral("colNote"));
    note->SetWidth(140);
    // Moves the second column to the front, so that the text also carries an order different from
    // the order of creation.
    note->SetColIndex(0);
    name->SetVisible(false);
    note->SetSorted(TTreeListColumnSort::csDown);
    tree->SetHeaderPanelRowCount(2);
    const QString text = tree->LayoutToIniText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[TreeList]\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));

    TdxTreeList other;
    // Columns are found by name, whatever their order in the other tree.
    TTreeListColumn *otherNote = other.CreateColumn();
    otherNote->SetName(QStringLiteral("colNote"));
    TTreeListColumn *otherName = other.CreateColumn();
    otherName->SetName(QStringLiteral("colName"));
    // The columns here were created the other way round, yet width and sorting must reach the note
    // column and the hidden state the name column.
    other.LayoutFromIniText(text);
    EXPECT_FALSE(otherName->Visible());
    EXPECT_EQ(otherNote->Width(), 140);
    EXPECT_EQ(otherNote->Sorted(), TTreeListColumnSort::csDown);
    EXPECT_EQ(otherName->Sorted(), TTreeListColumnSort::csNone);
    EXPECT_EQ(other.HeaderPanelRowCount(), 2);
    TdxTreeList same;
    same.CreateColumn()->SetName(QStringLiteral("colName"));
    same.CreateColumn()->SetName(QStringLiteral("colNote"));
    same.LayoutFromIniText(text);
    // Loading and saving again gives the same text, so nothing that the layout stores is lost on
    // the way.
    EXPECT_EQ(same.LayoutToIniText(), text);

    // Text that is no layout raises and changes nothing.
    EXPECT_THROW(other.LayoutFromIniText(QStringLiteral("[TreeList]\r\nnot a line\r\n")),
                 EReadError);
    EXPECT_THROW(other.LayoutFromIniText(QStringLiteral("[TreeList.Column0]\r\nWidth=wide\r\n"
                                                        "[TreeList]\r\n")),
                 EReadError);
    // Still the width from the good layout. Neither the line that is no entry nor the width that
    // is no number left a trace.
    EXPECT_EQ(otherNote->Width(), 140);
}

TEST_F(TreeListTest, AColumnOfALowerLineStandsUnderTheFirstLineAcrossTheRow) {
    // Measured while the row still has one line, as the unit for the later comparison with two.
    const int singleHeight = tree->NodeRect(b).height();
    b->SetStrings(1, QStringLiteral("Zweite Zeile"));
    QList<std::pair<TTreeListColumn *, QRect>> drawn;
    // Logs the rectangle of each painted cell of Root B and colours the lower one. It is set
    // before the column moves, so the log may also hold older rectangles.
    tree->OnCustomDrawCell = [&](TObject *, TTreeListCellDraw &cell) {
        if (cell.Node == b) {
            drawn << std::pair{cell.Column, cell.Rect};
            if (cell.Column == note)
                cell.Color = clYellow;
        }
    };
    note->SetRowIndex(1);
    EXPECT_EQ(tree->NodeLineCount(), 2);
    EXPECT_EQ(tree->LineColumns(1), QList<TTreeListColumn *>{note});
    EXPECT_EQ(tree->VisibleColumns(), QList<TTreeListColumn *>{name}) << "no section of its own";
    // Has the view lay out its rows now, so the rectangles read next already have the new height.
    tree->doItemsLayout();
    const QRect row = tree->NodeRect(b);
    EXPECT_EQ(row.height(), 2 * singleHeight);
    const QRect top = tree->CellRect(b, 0);
    const QRect lower = tree->CellRect(b, 1);
    EXPECT_EQ(top.height() + lower.height(), row.height());
    // QRect's bottom is the last pixel inside the rectangle, so bottom + 1 means that the two
    // lines touch without a gap or an overlap.
    EXPECT_EQ(lower.top(), top.bottom() + 1);
    EXPECT_EQ(lower.left(), top.left());
    // The column was set to 100 pixels but now has the 200 of the line above it.
    EXPECT_EQ(lower.right(), top.right()) << "the one column of its line takes the row's width";

    const TTreeListHitInfo upper = tree->GetHitInfo(top.center());
    EXPECT_EQ(upper.Column, name);
    const TTreeListHitInfo below = tree->GetHitInfo(lower.center());
    EXPECT_EQ(below.Node, b);
    EXPECT_EQ(below.Column, note);

    QLineEdit elsewhere(&window);
    elsewhere.show();
    elsewhere.setFocus();
    const QImage image = tree->viewport()->grab().toImage();
    // The mask drops the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(image.pixelColor(lower.center().x(), lower.center().y()).rgb() & 0xFFFFFF,
              QColor(Qt::yellow).rgb() & 0xFFFFFF);
    // The colour belongs to the one cell, and the first line of the same row keeps its own.
    EXPECT_NE(image.pixelColor(top.right() - 5, top.center().y()), QColor(Qt::yellow));
    bool lowerDrawn = false;
    // Looks for one matching entry rather than a fixed number, since a cell may be painted more
    // than once.
    for (const auto &[column, rect] : drawn)
        lowerDrawn |= column == note && rect == lower;
    EXPECT_TRUE(lowerDrawn);

    // Back on line 0 it is a column again.
    note->SetRowIndex(0);
    EXPECT_EQ(tree->NodeLineCount(), 1);
    EXPECT_EQ(tree->VisibleColumns(), (QList<TTreeListColumn *>{name, note}));
}

TEST_F(TreeListTest, SortingOrdersEveryLevel) {
    a1->SetStrings(1, QStringLiteral("2"));
    a2->SetStrings(1, QStringLiteral("1"));
    b->SetStrings(1, QStringLiteral("0"));
    a->SetStrings(1, QStringLiteral("9"));
    // Sorting upwards by the note puts Root B with "0" before Root A with "9", and within Root A
    // the node A2 with "1" before A1 with "2". Children stay under their parent.
    note->SetSorted(TTreeListColumnSort::csUp);
    EXPECT_EQ(Captions(nullptr, tree), (QStringList{"Root B", "Root A"}));
    EXPECT_EQ(Captions(a, tree), (QStringList{"A2", "A1"}));
    EXPECT_TRUE(a->Expanded()) << "the view state survives the sort";
    // Root A is now row 1 of the top level, and the view must still show it open, not just the
    // node.
    EXPECT_TRUE(tree->isExpanded(tree->model()->index(1, 0)));
}

// -- the data-bound tree ------------------------------------------------------------------------

class DBTreeListTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        // The fields have to be defined before CreateDataSet, and Row passes its values in this
        // same order.
        ds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        ds.FieldDefs().Add(QStringLiteral("ParentID"), TFieldType::ftInteger);
        ds.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 20);
        ds.FieldDefs().Add(QStringLiteral("Qty"), TFieldType::ftInteger);
        ds.CreateDataSet();
        // Gives two trees: Group 1 with Item 1a and, below that, Item 1a-x, and Group 2 with Item
        // 2a. A null parent marks a top-level record.
        Row(1, Variant(Null), "Group 1", 5);
        Row(2, Variant(1), "Item 1a", 1);
        Row(3, Variant(Null), "Group 2", 0);
        Row(4, Variant(3), "Item 2a", 2);
        Row(5, Variant(2), "Item 1a-x", 3);
        ds.First();
        source.SetDataSet(&ds);
        tree.SetKeyField(QStringLiteral("ID"));
        tree.SetParentField(QStringLiteral("ParentID"));
        nameColumn = tree.CreateColumn();
        nameColumn->SetFieldName(QStringLiteral("Name"));
        qtyColumn = tree.CreateColumn();
        qtyColumn->SetFieldName(QStringLiteral("Qty"));
        // Key field, parent field and columns are set first, so the tree knows how to place and
        // show the records when the data arrive.
        tree.SetDataSource(&source);
        tree.SetOption(TTreeListOption::aoEditing, true);
    }
    void Row(int id, const Variant &parent, const char *name, int qty) {
        ds.AppendRecord({Variant(id), parent, Variant(QString::fromLatin1(name)), Variant(qty)});
    }
    // Looks the field up by name; its value is that of the current record, so a test moves to the
    // record first.
    TField *Field(const char *name) { return ds.FieldByName(QString::fromLatin1(name)); }

    // Before the tree, so the tree goes first.
    QWidget window;
    TMemDataSet ds;
    TDataSource source;
    TdxDBTreeList tree;
    TTreeListColumn *nameColumn = nullptr;
    TTreeListColumn *qtyColumn = nullptr;
};

TEST_F(DBTreeListTest, RecordsStandUnderTheirParents) {
    ASSERT_EQ(tree.Count(), 2);
    TTreeListNode *group1 = tree.Items(0);
    EXPECT_EQ(group1->Strings(0), QStringLiteral("Group 1"));
    ASSERT_EQ(group1->Count(), 1);
    EXPECT_EQ(group1->Items(0)->Items(0)->Strings(0), QStringLiteral("Item 1a-x"));
    // The node knows the key of its record, 4, and the key of its parent, 3, apart from the texts
    // it shows.
    EXPECT_EQ(tree.Items(1)->Items(0)->KeyValue().AsInteger(), 4);
    EXPECT_EQ(tree.Items(1)->Items(0)->ParentValue().AsInteger(), 3);

    // A parent that would be its own descendant, and a missing parent: the top level.
    ds.Locate(QStringLiteral("ID"), Variant(1));
    ds.Edit();
    // Record 5 stands under 2 and 2 under 1, so giving 1 the parent 5 closes the loop 1, 5, 2, 1.
    // No record of that loop could be reached from the top unless one is placed there.
    Field("ParentID")->SetAsInteger(5);
    ds.Post();
    Row(6, Variant(99), "Orphan", 0);
    QStringList top;
    for (int i = 0; i < tree.Count(); ++i)
        top << tree.Items(i)->Strings(0);
    EXPECT_TRUE(top.contains(QStringLiteral("Orphan")));
    // Five records from the fixture and the added one: neither the loop nor the missing parent 99
    // loses a node.
    EXPECT_EQ(tree.AbsoluteCount(), 6);
}

TEST_F(DBTreeListTest, TheFocusFollowsTheCurrentRecordBothWays) {
    // Moving the dataset moves the focus in the tree; further down, focusing a node moves the
    // dataset.
    ds.Locate(QStringLiteral("ID"), Variant(4));
    ASSERT_NE(tree.FocusedNode(), nullptr);
    EXPECT_EQ(tree.FocusedNode()->KeyValue().AsInteger(), 4);

    QList<int> seen;
    tree.OnChangeNode = [&](TObject *, TTreeListNode *, TTreeListNode *node) {
        // The record is current before the window hears of the node.
        seen << Field("ID")->AsInteger();
        EXPECT_EQ(node->KeyValue().AsInteger(), Field("ID")->AsInteger());
    };
    tree.FindNodeByKeyValue(Variant(5))->SetFocused(true);
    EXPECT_EQ(Field("ID")->AsInteger(), 5);
    // One entry, so the move of the dataset does not come back as a second change of the focus.
    EXPECT_EQ(seen, (QList<int>{5}));
}

TEST_F(DBTreeListTest, EditingACellWritesTheRecordAndABadValueLosesNothing) {
    TCaughtExceptions caught;
    QList<TTreeListNode *> edited;
    tree.OnEdited = [&](TObject *, TTreeListNode *node) { edited << node; };
    TTreeListNode *item = tree.FindNodeByKeyValue(Variant(4));
    // Row 0 under the second top-level node, column 1: the quantity of Item 2a, the record with
    // key 4.
    const QModelIndex qty = tree.model()->index(0, 1, tree.model()->index(1, 0));
    ASSERT_EQ(qty.data().toString(), QStringLiteral("2"));

    EXPECT_TRUE(tree.model()->setData(qty, QStringLiteral("7")));
    // Moves to the record explicitly, because Field reads from the current one.
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), Variant(4)));
    EXPECT_EQ(Field("Qty")->AsInteger(), 7);
    // Back in browse state: the edit was posted, not left open.
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited[0]->Values(1).AsInteger(), 7);
    EXPECT_EQ(item, edited[0]) << "only the value changed: the node stays";

    // The column is an integer field, so this text cannot be stored. setData answers false, one
    // message is caught, the dataset leaves its edit state, and the 7 written before remains.
    EXPECT_FALSE(tree.model()->setData(qty, QStringLiteral("seven")));
    EXPECT_EQ(caught.Messages.size(), 1);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Field("Qty")->AsInteger(), 7);
}

TEST_F(DBTreeListTest, WithoutAMoveHandlerADropGivesTheRecordsTheirNewParent) {
    // The tree is a member of the fixture as well as a child of the window. Its destructor runs
    // first and takes it out of the window, which would otherwise delete it a second time.
    tree.setParent(&window);
    tree.FullExpand();
    tree.SetDragMode(TTreeListDragMode::dmAutomatic);
    ShowActive(window);
    tree.resize(400, 300);
    TCaughtExceptions caught;
    TTreeListNode *item = tree.FindNodeByKeyValue(Variant(4));
    // The target is the label of Group 1, and a drop on a label makes the dragged node a child.
    const QRect cell = tree.CellRect(tree.FindNodeByKeyValue(Variant(1)), 0);
    EXPECT_TRUE(SendDrag(&tree, {item}, QPoint(cell.right() - 5, cell.center().y())));
    EXPECT_EQ(caught.Messages, QStringList());
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), Variant(4)));
    // The drop is written to the parent field, which changes from 3 to 1; the node's new place
    // follows from the record.
    EXPECT_EQ(Field("ParentID")->AsInteger(), 1);
    // The node is looked up again by its key, so the check does not depend on the old pointer
    // surviving the change.
    EXPECT_EQ(tree.FindNodeByKeyValue(Variant(4))->Parent()->KeyValue().AsInteger(), 1);
}

} // namespace
