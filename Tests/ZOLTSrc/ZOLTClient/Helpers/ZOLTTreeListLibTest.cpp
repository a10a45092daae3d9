/*
 * Checks the tree and grid helpers: moving and renumbering data-bound nodes, deleting, searching,
 * focus changes, column stepping, painting, layouts and CSV export. Data-bound tests build a
 * TOrderedTree, whose OnMoveTo handler passes moves on to DBTreeListMoveTo, which writes the
 * parent and order fields; the outcome is compared both in the stored records and in the nodes
 * shown. Tests on unbound trees share a fixture with a name and a number column and add their
 * nodes by hand. The expected orders follow from this starting data, so changing a builder changes
 * many cases.
 */
#include "ExceptionText.h"
#include "UiTestSupport.h"

#include "ZOLT.CSV.dxTreeList.h"
#include "uZOLTTreeListLib.h"

#include "DB/MemDataSet.h"
#include "UI/DBGrid.h"
#include "UI/TreeList.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// -- moving data-bound nodes ------------------------------------------------------------------

// Group A (1) with a1 (11), a2 (12), a3 (13); Group B (2). Siblings show by ORDERID, and the
// standard move handler renumbers them from 1.
class TOrderedTree {
public:
    TOrderedTree() {
        QLocale::setDefault(QLocale::c());
        DataSet.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        DataSet.FieldDefs().Add(QStringLiteral("ParentID"), TFieldType::ftInteger);
        DataSet.FieldDefs().Add(QStringLiteral("ORDERID"), TFieldType::ftInteger);
        DataSet.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 20);
        DataSet.CreateDataSet();
        Row(1, Variant(Null), 1, "Group A");
        Row(11, Variant(1), 1, "a1");
        Row(12, Variant(1), 2, "a2");
        Row(13, Variant(1), 3, "a3");
        Row(2, Variant(Null), 2, "Group B");
        Source.SetDataSet(&DataSet);
        Tree = new TdxDBTreeList;
        Tree->setParent(&Window);
        Tree->SetKeyField(QStringLiteral("ID"));
        Tree->SetParentField(QStringLiteral("ParentID"));
        TTreeListColumn *Name = Tree->CreateColumn();
        Name->SetFieldName(QStringLiteral("Name"));
        Name->SetWidth(150);
        Order = Tree->CreateColumn();
        Order->SetFieldName(QStringLiteral("ORDERID"));
        // Without this sort a renumbering would change the records but not the order in which the
        // siblings show.
        Order->SetSorted(TTreeListColumnSort::csUp);
        Tree->SetDataSource(&Source);
        Tree->FullExpand();
        // The tree reports a move here, and this handler brings it into the records. It captures
        // this, so it is valid only as long as the TOrderedTree.
        Tree->OnMoveTo = [this](TObject *Sender, TTreeListNode *AttachNode,
                                TNodeAttachMode AttachMode, QList<TTreeListNode *> &Nodes,
                                bool &IsCopy, bool &Done) {
            // Counted so that a test can show that a move was never asked for.
            ++Moves;
            ZOLTTreeListLib::DBTreeListMoveTo(Sender, AttachNode, AttachMode, Nodes, IsCopy, Done,
                                              DataSet.FieldByName(QStringLiteral("ParentID")),
                                              DataSet.FieldByName(QStringLiteral("ORDERID")),
                                              false);
        };
    }
    // A null Parent makes a top-level record. Order is stored as given, so the caller has to keep
    // it unique among siblings.
    void Row(int ID, const Variant &Parent, int Order, const char *Name) {
        DataSet.AppendRecord(
            {Variant(ID), Parent, Variant(Order), Variant(QString::fromLatin1(Name))});
    }
    // The ID must exist, since the node found is used unchecked. Focusing a node also makes its
    // record the current one.
    void Focus(int ID) { Tree->FindNodeByKeyValue(Variant(ID))->SetFocused(true); }
    // "ID:ORDERID" of the records under the parent (0: the top level), by ORDERID as stored.
    QStringList Children(int Parent) {
        // The ORDERID comes first in the pair, so the plain sort orders by it and a tie falls to
        // the ID; the text then turns the two round. Rows are read by index instead of stepping
        // through the data set, because tests check the current record after this call.
        QList<std::pair<int, int>> Found;
        for (int Row = 0; Row < DataSet.RowCount(); ++Row) {
            const Variant P =
                DataSet.RowValue(Row, DataSet.FieldByName(QStringLiteral("ParentID")));
            // Null is tested before the value is read as a number. 0 can stand for the top level
            // because no record has that ID.
            if ((Parent == 0 && VarIsNull(P)) || (!VarIsNull(P) && P.AsInteger() == Parent))
                Found.append(
                    {DataSet.RowValue(Row, DataSet.FieldByName(QStringLiteral("ORDERID")))
                         .AsInteger(),
                     DataSet.RowValue(Row, DataSet.FieldByName(QStringLiteral("ID"))).AsInteger()});
        }
        std::sort(Found.begin(), Found.end());
        QStringList Result;
        for (const auto &F : Found)
            Result << QStringLiteral("%1:%2").arg(F.second).arg(F.first);
        return Result;
    }
    // The IDs the tree shows under the node (nullptr: the top level).
    QStringList Shown(TTreeListNode *Parent) {
        // Gives the order on display, where Children gives the stored one; comparing both catches
        // a tree that was not refreshed after a move.
        QStringList Result;
        const int Count = Parent ? Parent->Count() : Tree->Count();
        for (int i = 0; i < Count; ++i)
            Result << (Parent ? Parent->Items(i) : Tree->Items(i))->KeyValue().AsString();
        return Result;
    }

    // Owns Tree, which is created as its child, so Tree is not deleted separately.
    QWidget Window;
    TMemDataSet DataSet;
    TDataSource Source;
    TdxDBTreeList *Tree = nullptr;
    TTreeListColumn *Order = nullptr;
    int Moves = 0;
};

TEST(ZOLTTreeListLib, DBMoveNodeMovesTheFocusedNodeAndRenumbersTheDestination) {
    // Focused is the ID of the node that moves, Parent the ID whose children are checked
    // afterwards (0: the top level), and Expected lists those children as "ID:ORDERID".
    struct TCase {
        const char *What;
        int Focused;
        TMoveNodeType Move;
        int Parent;
        QStringList Expected;
    } Cases[] = {
        {"up", 12, TMoveNodeType::mntUp, 1, {"12:1", "11:2", "13:3"}},
        {"down", 12, TMoveNodeType::mntDown, 1, {"11:1", "13:2", "12:3"}},
        {"down on the last sibling", 13, TMoveNodeType::mntDown, 1, {"11:1", "12:2", "13:3"}},
        {"indent: under the previous sibling", 12, TMoveNodeType::mntIndent, 11, {"12:1"}},
        {"indent leaves the old level as it was",
         12,
         TMoveNodeType::mntIndent,
         1,
         {"11:1", "13:3"}},
        {"indent of a first child", 11, TMoveNodeType::mntIndent, 1, {"11:1", "12:2", "13:3"}},
        {"unindent: after the parent's last sibling",
         12,
         TMoveNodeType::mntUnindent,
         0,
         {"1:1", "2:2", "12:3"}},
        {"up at the top level", 2, TMoveNodeType::mntUp, 0, {"2:1", "1:2"}},
    };
    // Only the level a node arrives at is renumbered. Indenting 12 puts it under 11, its previous
    // sibling, where it gets 1, while 11 and 13 keep 1 and 3 with a gap between them. A move that
    // is not possible, such as down on the last sibling, leaves the records as they were.
    for (const TCase &Case : Cases) {
        // A move changes the records, so each case gets a tree of its own.
        TOrderedTree T;
        T.Focus(Case.Focused);
        ZOLTTreeListLib::DBMoveNode(T.Tree, Case.Move);
        EXPECT_EQ(T.Children(Case.Parent), Case.Expected) << Case.What;
        // The tree shows what was stored, and the moved record stays current.
        TTreeListNode *Parent =
            Case.Parent ? T.Tree->FindNodeByKeyValue(Variant(Case.Parent)) : nullptr;
        // The node order must match the stored one, so the ORDERID is cut off: "12:1" gives "12".
        QStringList Ids;
        for (const QString &E : Case.Expected)
            Ids << E.section(QLatin1Char(':'), 0, 0);
        EXPECT_EQ(T.Shown(Parent), Ids) << Case.What;
        EXPECT_EQ(T.DataSet.FieldByName(QStringLiteral("ID"))->AsInteger(), Case.Focused)
            << Case.What;
        // The renumbering has edited several records; none of them may be left unposted.
        EXPECT_EQ(T.DataSet.State(), TDataSetState::dsBrowse) << Case.What;
    }
    TOrderedTree Last;
    Last.Focus(13);
    ZOLTTreeListLib::DBMoveNodeUpDown(Last.Tree, false);
    EXPECT_EQ(Last.Moves, 0) << "no next sibling: the handler is not asked";
    // True moves up: 13 changes places with 12, and the level is numbered 1 to 3 again.
    ZOLTTreeListLib::DBMoveNodeUpDown(Last.Tree, true);
    EXPECT_EQ(Last.Children(1), (QStringList{"11:1", "13:2", "12:3"}));
}

TEST(ZOLTTreeListLib, DraggingANodeRenumbersTheSiblingsWhereItLands) {
    TOrderedTree T;
    // Cell positions are needed for the drop point, so the tree has to be on display and given a
    // size.
    ShowActive(T.Window);
    T.Tree->resize(400, 300);
    T.Tree->SetDragMode(TTreeListDragMode::dmAutomatic);
    TTreeListNode *A3 = T.Tree->FindNodeByKeyValue(Variant(13));
    TTreeListNode *B = T.Tree->FindNodeByKeyValue(Variant(2));
    const QRect Cell = T.Tree->CellRect(T.Tree->FindNodeByKeyValue(Variant(11)), 0);
    // On a1's indentation: before a1.
    const QPoint Point(Cell.left() - T.Tree->indentation() - 2, Cell.center().y());
    // The nodes land in the order in which they are handed over: B, then a3, both before a1, so
    // Group A holds 2, 13, 11, 12 with the numbers 1 to 4. Data must outlive both events, which
    // keep only a pointer to it.
    std::unique_ptr<QMimeData> Data(T.Tree->CreateDragData({B, A3}));
    // Sent straight to the viewport, the enter before the drop, as in a drag with the mouse.
    QDragEnterEvent Enter(Point, Qt::MoveAction, Data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(T.Tree->viewport(), &Enter);
    QDropEvent Drop(Point, Qt::MoveAction, Data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(T.Tree->viewport(), &Drop);
    EXPECT_EQ(T.Children(1), (QStringList{"2:1", "13:2", "11:3", "12:4"}));
    // Group B has left the top level and Group A stays there alone.
    EXPECT_EQ(T.Children(0), (QStringList{"1:1"}));
    EXPECT_EQ(T.Shown(T.Tree->FindNodeByKeyValue(Variant(1))),
              (QStringList{"2", "13", "11", "12"}));
}

TEST(ZOLTTreeListLib, TheMoveHandlerWantsADataBoundTree) {
    TdxTreeList Plain;
    QList<TTreeListNode *> Nodes;
    bool IsCopy = false, Done = false;
    // The attach node is null here as well, yet the call raises instead of reporting done, so the
    // sender is checked first.
    EXPECT_EQ(RaisedMessage([&] {
                  ZOLTTreeListLib::DBTreeListMoveTo(&Plain, nullptr, TNodeAttachMode::natlAdd,
                                                    Nodes, IsCopy, Done, nullptr, nullptr, false);
              }),
              QStringLiteral("TreeListMoveTo passed object other than DBTreeList!"));
    // Without an attach node it only reports done.
    TOrderedTree T;
    // Null fields and an empty node list are accepted, because without a target nothing is
    // written.
    ZOLTTreeListLib::DBTreeListMoveTo(T.Tree, nullptr, TNodeAttachMode::natlAdd, Nodes, IsCopy,
                                      Done, nullptr, nullptr, false);
    EXPECT_TRUE(Done);
}

TEST(ZOLTTreeListLib, RecursiveDeleteTakesChildrenBeforeParents) {
    TOrderedTree T;
    QList<int> Deleted;
    // Fires before each record goes, so Deleted holds the IDs in the order of deletion.
    T.DataSet.BeforeDelete = [&](TDataSet *DS) {
        Deleted << DS->FieldByName(QStringLiteral("ID"))->AsInteger();
    };
    // The delete function is told which column holds the key, and this tree has none for ID yet.
    TTreeListColumn *Key = T.Tree->CreateColumn();
    Key->SetFieldName(QStringLiteral("ID"));
    T.Focus(12);
    // Nests a2 under a1, so that the tree has three levels and the order of deletion can be told
    // apart at each.
    T.Tree->FindNodeByKeyValue(Variant(12))
        ->MoveTo(T.Tree->FindNodeByKeyValue(Variant(11)), TNodeAttachMode::natlAddChild);
    T.Focus(1);
    ZOLTTreeListLib::RecusiveDeleteDBNode(T.Tree, Key);
    // From the bottom up: 12 before its parent 11, then 13, and the focused node 1 last. A parent
    // deleted earlier would leave records that point to a missing one.
    EXPECT_EQ(Deleted, (QList<int>{12, 11, 13, 1}));
    EXPECT_EQ(T.DataSet.RecordCount(), 1);
    EXPECT_EQ(T.Shown(nullptr), QStringList{QStringLiteral("2")});
}

// -- walking, searching and order numbers -----------------------------------------------------

class ZOLTTreeListLibTest : public ::testing::Test {
protected:
    // The positions matter: Node writes the name to column 0 and the number to column 1, and the
    // tests pass these indexes to the functions.
    void SetUp() override {
        Tree.CreateColumn()->SetCaption(QStringLiteral("Name"));
        Tree.CreateColumn()->SetCaption(QStringLiteral("Ord"));
    }
    // With a null Parent the node goes to the top level. New nodes follow the existing siblings,
    // so the order of calls is the order in the tree.
    TTreeListNode *Node(TTreeListNode *Parent, const QString &Name, int Ord) {
        TTreeListNode *N = Parent ? Parent->AddChild() : Tree.Add();
        N->SetStrings(0, Name);
        N->SetValues(1, Variant(Ord));
        return N;
    }
    // Walks from First onward; siblings before it are left out, so pass the first one to see the
    // whole level.
    QList<int> Orders(TTreeListNode *First) {
        QList<int> Result;
        for (TTreeListNode *N = First; N; N = N->GetNextSibling())
            Result << N->Values(1).AsInteger();
        return Result;
    }
    TdxTreeList Tree;
};

TEST_F(ZOLTTreeListLibTest, OrderNumbersAmongSiblings) {
    TTreeListNode *First = Node(nullptr, QStringLiteral("x"), 3);
    Node(nullptr, QStringLiteral("y"), 7);
    Node(nullptr, QStringLiteral("z"), 5);
    // One more than the highest number, wherever it stands: 3, 7, 5 gives 8, not 6 as after the
    // last node.
    EXPECT_EQ(ZOLTTreeListLib::GetNextOrdID(First, 1), 8);
    // Without a node there is no level to look at, and the answer is 0.
    EXPECT_EQ(ZOLTTreeListLib::GetNextOrdID(nullptr, 1), 0);

    TTreeListNode *Parent = Node(nullptr, QStringLiteral("p"), 9);
    TTreeListNode *C1 = Node(Parent, QStringLiteral("c1"), 1);
    TTreeListNode *C2 = Node(Parent, QStringLiteral("c2"), 2);
    Node(Parent, QStringLiteral("c3"), 3);
    Node(Parent, QStringLiteral("c4"), 4);
    // The number after c2 is 3, and the siblings behind make room: c3 goes from 3 to 4 and c4 from
    // 4 to 5. The new node itself is left to the caller.
    EXPECT_EQ(ZOLTTreeListLib::GetNextOrdIDInsertAfter(C2, 1), 3);
    EXPECT_EQ(Orders(C1), (QList<int>{1, 2, 4, 5}));
}

TEST_F(ZOLTTreeListLibTest, FindingNodes) {
    TTreeListNode *A = Node(nullptr, QStringLiteral("A"), 1);
    TTreeListNode *A1 = Node(A, QStringLiteral("A1"), 1);
    TTreeListNode *B = Node(nullptr, QStringLiteral("B"), 2);
    TTreeListNode *C = Node(nullptr, QStringLiteral("C"), 2);

    // B and C both hold 2; the first in tree order is returned.
    EXPECT_EQ(ZOLTTreeListLib::FindNode(&Tree, Tree.Columns(1), Variant(2)), B);
    EXPECT_EQ(ZOLTTreeListLib::FindNode(&Tree, Tree.Columns(1), Variant(9)), nullptr);
    QList<TTreeListNode *> Filtered;
    // Unlike FindNode, this goes on after the first match and hands over both nodes.
    ZOLTTreeListLib::IterateNodesWithFilter(&Tree, Tree.Columns(1), Variant(2),
                                            [&](TTreeListNode *N, bool &) { Filtered << N; });
    EXPECT_EQ(Filtered, (QList<TTreeListNode *>{B, C}));

    // The start node is never tested, not even the first one from the beginning.
    QList<TTreeListNode *> Tested;
    // Accepts whatever it is offered, so Tested shows where the search begins.
    auto Any = [&](TTreeListNode *N) {
        Tested << N;
        return true;
    };
    // The walk starts at A but does not offer it, so its child A1 is the first to be tested. The
    // node found also gets the focus, from which the next search goes on.
    EXPECT_TRUE(ZOLTTreeListLib::FindNode(&Tree, Any, TZOLTTreeListFindNodeFromMode::fmBeginning));
    EXPECT_EQ(Tested, QList<TTreeListNode *>{A1}) << "children are searched";
    EXPECT_EQ(Tree.FocusedNode(), A1);
    Tested.clear();
    auto IsC = [&](TTreeListNode *N) {
        Tested << N;
        return N == C;
    };
    // From A1 the walk climbs to B, which is turned down, and then to C. The focus is now on C
    // with nothing behind it, so the repeated search fails and does not start over at the top.
    EXPECT_TRUE(ZOLTTreeListLib::FindNode(&Tree, IsC, TZOLTTreeListFindNodeFromMode::fmCurrent));
    EXPECT_EQ(Tested, (QList<TTreeListNode *>{B, C}));
    EXPECT_FALSE(ZOLTTreeListLib::FindNode(&Tree, IsC, TZOLTTreeListFindNodeFromMode::fmCurrent));

    // Only the top level is taken, so A1 is missing, and no line break follows the last value.
    EXPECT_EQ(ZOLTTreeListLib::GetColumnValuesToAsText(&Tree, Tree.Columns(0)),
              QStringLiteral("A\r\nB\r\nC"));
    // A column index alone would fit both trees, so the column must be checked for the tree it
    // belongs to.
    TdxTreeList Other;
    Other.CreateColumn();
    EXPECT_EQ(RaisedMessage<EAssertionFailed>(
                  [&] { ZOLTTreeListLib::GetColumnValuesToAsText(&Tree, Other.Columns(0)); }),
              QStringLiteral("Assertion failed: Col does not belong to TreeList"));
}

TEST_F(ZOLTTreeListLibTest, NextUnselectedNodeAndFiringTheChangeNodeHandler) {
    Tree.SetOption(TTreeListOption::aoMultiSelect, true);
    TTreeListNode *A = Node(nullptr, QStringLiteral("A"), 1);
    TTreeListNode *B = Node(nullptr, QStringLiteral("B"), 2);
    TTreeListNode *C = Node(nullptr, QStringLiteral("C"), 3);
    // Without a focused node there is no place to start from.
    EXPECT_EQ(ZOLTTreeListLib::GetNextUnselectedNode(&Tree), nullptr);
    B->SetFocused(true);
    // The search begins with the focused node itself, and having the focus does not make B
    // selected.
    EXPECT_EQ(ZOLTTreeListLib::GetNextUnselectedNode(&Tree), B);
    B->SetSelected(true);
    EXPECT_EQ(ZOLTTreeListLib::GetNextUnselectedNode(&Tree), C);
    C->SetSelected(true);
    // B and C are selected, so the search runs past the end and comes round to A.
    EXPECT_EQ(ZOLTTreeListLib::GetNextUnselectedNode(&Tree), A);
    A->SetSelected(true);
    // Once every node is selected the search ends with null instead of circling on.
    EXPECT_EQ(ZOLTTreeListLib::GetNextUnselectedNode(&Tree), nullptr);

    QList<std::pair<TTreeListNode *, TTreeListNode *>> Changes;
    Tree.OnChangeNode = [&](TObject *, TTreeListNode *Old, TTreeListNode *New) {
        Changes.append(std::make_pair(Old, New));
    };
    EXPECT_TRUE(ZOLTTreeListLib::MoveToFirstFiringChangeNode(&Tree));
    // The handler hears twice: once as the focus moves from B to A, then again with A as both old
    // and new node. Code in such a handler has to bear the repetition.
    EXPECT_EQ(Changes, (QList<std::pair<TTreeListNode *, TTreeListNode *>>{{B, A}, {A, A}}));

    // BulkLoad: the first node gets the focus, or the handler hears of it again.
    Changes.clear();
    // The three nodes from before are gone afterwards, since the tree is emptied before the
    // function adds its two.
    ZOLTTreeListLib::BulkLoad(&Tree, true, true, [&] {
        Node(nullptr, QStringLiteral("X"), 1);
        Node(nullptr, QStringLiteral("Y"), 2);
    });
    ASSERT_EQ(Tree.Count(), 2);
    EXPECT_EQ(Tree.FocusedNode(), Tree.Items(0));
    // An empty load function is accepted. The focus is already on the first node, so no change
    // would be reported by itself; the handler is called with that node on both sides.
    ZOLTTreeListLib::BulkLoad(&Tree, false, true, {});
    ASSERT_FALSE(Changes.isEmpty());
    EXPECT_EQ(Changes.last(), std::make_pair(Tree.Items(0), Tree.Items(0)));
    // The update lock taken for the loading must be released, or the tree would stay frozen.
    EXPECT_FALSE(Tree.IsUpdating());
}

TEST_F(ZOLTTreeListLibTest, FindNextEnabledColumnStepsInHeaderOrderAndTellsOfTheWrap) {
    // Columns 0 and 3 are enabled; 1 read-only, 2 hidden, 4 with its editor disabled, 5 in a
    // hidden band.
    Tree.CreateColumn();
    // SetUp has made columns 0 and 1; the four made here bring the count to six.
    Tree.CreateColumn();
    Tree.CreateColumn();
    Tree.CreateColumn();
    Tree.Columns(1)->SetReadOnly(true);
    Tree.Columns(2)->SetVisible(false);
    Tree.Columns(4)->SetDisableEditor(true);
    TTreeListBand *Hidden = Tree.CreateBand();
    // The new band has index 1, after the one a tree starts with. The column itself stays visible,
    // so only its band rules it out.
    Tree.Columns(5)->SetBandIndex(1);
    Hidden->SetVisible(false);
    EXPECT_TRUE(ZOLTTreeListLib::CheckColumnEnabled(Tree.Columns(3)));
    EXPECT_FALSE(ZOLTTreeListLib::CheckColumnEnabled(Tree.Columns(5)));

    // From is the column to start at, Expected the index returned, and Wrapped whether the search
    // had to go round the end.
    struct TCase {
        int From;
        bool Forward;
        int Expected;
        bool Wrapped;
    } Cases[] = {
        {0, true, 0, false},  {1, true, 3, false},  {4, true, 0, true},
        {1, false, 0, false}, {4, false, 3, false}, {2, true, 0, false},
    };
    // Forward from 1 skips the hidden 2 and gives 3. Forward from 4 passes 5, goes round and gives
    // 0 with the wrap reported. An enabled start column is its own answer, as 0 shows. From the
    // hidden column 2, forward gives 0 and not 3, and no wrap.
    for (const TCase &Case : Cases) {
        // Starts as the opposite of what is expected, so a call that never sets it fails.
        bool Wrapped = !Case.Wrapped;
        EXPECT_EQ(
            ZOLTTreeListLib::FindNextEnabledColumn(Tree.Columns(Case.From), Case.Forward, Wrapped),
            Case.Expected)
            << Case.From << (Case.Forward ? " forward" : " backward");
        EXPECT_EQ(Wrapped, Case.Wrapped) << Case.From;
    }
    // Nothing enabled: back where it started.
    Tree.Columns(0)->SetReadOnly(true);
    Tree.Columns(3)->SetReadOnly(true);
    bool Wrapped = false;
    // The result is the read-only column 1 itself, so a returned index is no proof of an enabled
    // column; callers have to check it.
    EXPECT_EQ(ZOLTTreeListLib::FindNextEnabledColumn(Tree.Columns(1), true, Wrapped), 1);
    EXPECT_TRUE(Wrapped);
}

TEST_F(ZOLTTreeListLibTest, ProgressBarFillsItsShareOfTheCellRightOfTheText) {
    TTreeListNode *N = Node(nullptr, QStringLiteral("job"), 0);
    // The two selection colours differ from each other, from the white background and from the red
    // bar, so one pixel tells which was used.
    Tree.SetHighlightColor(clNavy);
    Tree.SetHideSelectionColor(clSilver);
    const QRect Cell(0, 0, 200, 20);
    // Paints one cell on a white image and returns it for pixel checks. RGB32 has no transparency,
    // so colours compare exactly.
    auto Paint = [&](int Progress, bool Focused, bool Selected) {
        QImage Image(Cell.size(), QImage::Format_RGB32);
        Image.fill(Qt::white);
        QPainter Painter(&Image);
        // Set beforehand, so that a brush left behind by the drawing can be told from the caller's
        // own.
        Painter.setBrush(Qt::white);
        bool Done = false;
        ZOLTTreeListLib::DrawProgressBar(N, Cell, Painter, Focused, Selected, Done, Progress,
                                         clRed);
        EXPECT_TRUE(Done);
        EXPECT_EQ(Painter.brush().color(), QColor(Qt::white)) << "the brush comes back";
        return Image;
    };
    // A painter on an image gives the font metrics of the images painted above, without a window.
    QImage Scratch(1, 1, QImage::Format_RGB32);
    const int TextWidth =
        QPainter(&Scratch).fontMetrics().horizontalAdvance(QStringLiteral("100%"));
    // The bar begins after 2 pixels, room for the widest text and 2 more, so its left edge is the
    // same at any progress.
    const int BarLeft = 2 + TextWidth + 2;
    // The middle row keeps clear of the cell's upper and lower edges.
    const int Row = Cell.height() / 2;
    const QImage Empty = Paint(0, false, false);
    for (int X = BarLeft; X < Cell.width() - 2; ++X)
        ASSERT_NE(Empty.pixelColor(X, Row), QColor(Qt::red)) << X;
    const QImage Full = Paint(100, false, false);
    EXPECT_EQ(Full.pixelColor(BarLeft, Row), QColor(Qt::red));
    EXPECT_EQ(Full.pixelColor(Cell.width() - 3, Row), QColor(Qt::red));
    EXPECT_EQ(Full.pixelColor(Cell.width() - 1, Row), QColor(Qt::white)) << "2 pixels of margin";
    const QImage Half = Paint(50, false, false);
    // With a text width of 30 the bar runs from 34 to 198; half of those 164 pixels ends at 34 +
    // 82 = 116. Pixel 115 must be red and 117 white, while 116 is left open to rounding.
    const int HalfEnd = BarLeft + (Cell.width() - 2 - BarLeft) / 2;
    EXPECT_EQ(Half.pixelColor(HalfEnd - 1, Row), QColor(Qt::red));
    EXPECT_EQ(Half.pixelColor(HalfEnd + 1, Row), QColor(Qt::white));
    // The last pixel of the cell lies outside the bar and shows the row's background: the
    // highlight colour with the focus, the other selection colour without it.
    EXPECT_EQ(Paint(30, true, true).pixelColor(Cell.width() - 1, Row), QColor(0, 0, 0x80));
    EXPECT_EQ(Paint(30, false, true).pixelColor(Cell.width() - 1, Row), QColor(0xC0, 0xC0, 0xC0));
    // Progress above 100 is held at the full bar; drawn to scale, 250 would run over the margin
    // into the next cell.
    const QImage Over = Paint(250, false, false);
    EXPECT_EQ(Over.pixelColor(Cell.width() - 1, Row), QColor(Qt::white)) << "stays in its cell";
}

TEST_F(ZOLTTreeListLibTest, ColoursWithAndWithoutTheFocus) {
    TdxTreeList Second;
    ZOLTTreeListLib::SetTreeListColors({&Tree, &Second}, clNavy, clYellow);
    // The casts give both list elements one common type, without which the loop's list could not
    // be formed.
    for (TCustomdxTreeList *T :
         {static_cast<TCustomdxTreeList *>(&Tree), static_cast<TCustomdxTreeList *>(&Second)}) {
        EXPECT_EQ(T->HighlightColor(), clNavy);
        EXPECT_EQ(T->HighlightTextColor(), clYellow);
        // The colours passed in count only while the tree has the focus; without it the selection
        // falls back to the system's button and window text colours.
        EXPECT_EQ(T->palette().color(QPalette::Inactive, QPalette::Highlight),
                  ColorToQColor(clBtnFace));
        EXPECT_EQ(T->palette().color(QPalette::Inactive, QPalette::HighlightedText),
                  ColorToQColor(clWindowText));
    }
}

// -- layouts through text ---------------------------------------------------------------------

class ZOLTTreeListLayoutTest : public ZOLTTreeListLibTest {
protected:
    // Keeps the files a test writes and removes them together with the fixture.
    QTemporaryDir FDir;
};

TEST_F(ZOLTTreeListLayoutTest, TheLayoutTravelsAsText) {
    Tree.Columns(0)->SetName(QStringLiteral("colName"));
    Tree.Columns(1)->SetName(QStringLiteral("colOrd"));
    // A width and a hidden column that differ from a fresh tree, so that reading them back proves
    // something.
    Tree.Columns(1)->SetWidth(77);
    Tree.Columns(0)->SetVisible(false);
    const QString Text = ZOLTTreeListLib::WriteTreeListSettingsToString(&Tree);
    // The test never sets this name; it is found on the tree after writing and heads the text.
    EXPECT_EQ(Tree.IniSectionName(), QStringLiteral("TreeList"));
    EXPECT_TRUE(Text.startsWith(QStringLiteral("[TreeList]\r\n")));
    EXPECT_TRUE(Text.endsWith(QStringLiteral("\r\n")));
    // The text ends in one line break, not in an empty line.
    EXPECT_FALSE(Text.endsWith(QStringLiteral("\r\n\r\n")));

    TdxTreeList Restored;
    Restored.CreateColumn()->SetName(QStringLiteral("colName"));
    Restored.CreateColumn()->SetName(QStringLiteral("colOrd"));
    ZOLTTreeListLib::ReadTreeListSettingsFromString(&Restored, Text);
    EXPECT_FALSE(Restored.Columns(0)->Visible());
    EXPECT_EQ(Restored.Columns(1)->Width(), 77);
    // Writing the restored tree gives the same text again, so reading has lost nothing that was
    // stored.
    EXPECT_EQ(ZOLTTreeListLib::WriteTreeListSettingsToString(&Restored), Text);

    EXPECT_THROW(
        ZOLTTreeListLib::ReadTreeListSettingsFromString(&Restored, QStringLiteral("garbage")),
        EReadError);
    // The width is checked after both calls, so the refused text before this one has not changed
    // the layout either.
    ZOLTTreeListLib::ReadTreeListSettingsFromString(&Restored, QString());
    EXPECT_EQ(Restored.Columns(1)->Width(), 77) << "an empty text changes nothing";
}

TEST(ZOLTTreeListLibGrid, LayoutsSelectionAndDeletingTheSelectedRecords) {
    TMemDataSet DataSet;
    DataSet.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    DataSet.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 20);
    DataSet.CreateDataSet();
    for (int ID = 1; ID <= 4; ++ID)
        DataSet.AppendRecord({Variant(ID), Variant(QStringLiteral("n%1").arg(ID))});
    TDataSource Source;
    Source.SetDataSet(&DataSet);
    TdxDBGrid Grid;
    Grid.SetDataSource(&Source);
    Grid.CreateDefaultColumns();
    Grid.SetOption(TDBGridOption::gopMultiSelect, true);

    Grid.Columns(1)->SetWidth(123);
    const QString Text = ZOLTTreeListLib::WriteTreeListSettingsToString(&Grid);
    EXPECT_EQ(Grid.IniSectionName(), QStringLiteral("TreeList"));
    EXPECT_TRUE(Text.endsWith(QStringLiteral("\r\n")));
    // Changed between writing and reading, so the 123 checked below can come only from the text.
    Grid.Columns(1)->SetWidth(50);
    ZOLTTreeListLib::ReadTreeListSettingsFromString(&Grid, Text);
    EXPECT_EQ(Grid.Columns(1)->Width(), 123);

    Grid.SetFocusedRow(1);
    // The rows are selected out of order, so that the selection order matters for the deletion
    // below.
    Grid.SetRowSelected(1, true);
    Grid.SetRowSelected(3, true);
    Grid.SetRowSelected(0, true);
    // For a grid the answer is a row number, not a node: the focused row 1 is selected, and row 2
    // is the next that is not.
    EXPECT_EQ(ZOLTTreeListLib::GetNextUnselectedNode(&Grid), 2);
    // In the grid's selection order.
    QList<int> Expected;
    // The records stand in ID order from 1, so row 0 holds ID 1. Taken before the deletion, which
    // shifts the rows and changes the selection.
    for (int Row : Grid.SelectedRows())
        Expected << Row + 1;
    ASSERT_EQ(Expected.size(), 3);

    QList<int> Deleted;
    DataSet.BeforeDelete = [&](TDataSet *DS) {
        Deleted << DS->FieldByName(QStringLiteral("ID"))->AsInteger();
    };
    ZOLTTreeListLib::DeleteSelectedGridNodes(&Grid);
    EXPECT_EQ(Deleted, Expected);
    EXPECT_EQ(DataSet.RecordCount(), 1);
    // The controls must be enabled again afterwards, or the grid would no longer follow its data.
    EXPECT_FALSE(DataSet.ControlsDisabled());
}

// -- the tree list as comma-separated text ----------------------------------------------------

TEST_F(ZOLTTreeListLayoutTest, TheCSVExportHasEveryColumnAndEveryTopLevelNode) {
    // A tree without nodes gives the captions alone, with no line break after them.
    EXPECT_EQ(ZOLTCSVWriter_dxTreeList::WriteToString(&Tree), QStringLiteral("\"Name\",\"Ord\""));
    // Hiding a column does not take it out of the export, so "Ord" stays in the expected text.
    Tree.Columns(1)->SetVisible(false);
    TTreeListNode *Smith = Node(nullptr, QStringLiteral("Smith, J."), 1);
    Node(Smith, QStringLiteral("child rows are not written"), 2);
    // This node gets no number, and the missing value is written as an empty quoted field.
    TTreeListNode *Quote = Tree.Add();
    Quote->SetStrings(0, QStringLiteral("the \"best\""));
    EXPECT_EQ(
        ZOLTCSVWriter_dxTreeList::WriteToString(&Tree),
        QStringLiteral("\"Name\",\"Ord\"\r\n\"Smith, J.\",\"1\"\r\n\"the \"\"best\"\"\",\"\""));

    EXPECT_EQ(RaisedMessage([&] { ZOLTCSVWriter_dxTreeList::WriteToFile(&Tree, QString()); }),
              QStringLiteral("Filename cannot be blank"));
    const QString File = FDir.filePath(QStringLiteral("export.csv"));
    ZOLTCSVWriter_dxTreeList::WriteToFile(&Tree, File);
    // Opened without the text flag, so the line breaks are compared byte for byte.
    QFile Written(File);
    ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
    // The file holds the Latin-1 bytes of the text and nothing else, neither a byte order mark nor
    // a final line break.
    EXPECT_EQ(Written.readAll(), ZOLTCSVWriter_dxTreeList::WriteToString(&Tree).toLatin1());
    // The cast picks the tree list overload; grids have one of their own.
    EXPECT_THROW(ZOLTCSVWriter_dxTreeList::WriteToString(static_cast<TCustomdxTreeList *>(nullptr)),
                 EAssertionFailed);
}

} // namespace
