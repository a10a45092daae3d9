#pragma once

#include "KVLibGlobal.h"

#include "UI/Graphics.h"
#include "UI/TreeList.h"

#include "RTL/Variants.h"

#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <initializer_list>

class QAbstractItemView;
class QPainter;
class TField;
class TdxDBGrid;

enum class TMoveNodeType { mntIndent, mntUnindent, mntUp, mntDown };
enum class TZOLTTreeListFindNodeFromMode { fmBeginning, fmCurrent };

using TZOLTTreeListIterateNodesAnonymous = std::function<void(TTreeListNode *Node, bool &Stop)>;
using TZOLTTreeListBulkLoadAnonymous = std::function<void()>;
using TZOLTTreeListFindNodeAnonymous = std::function<bool(TTreeListNode *Node)>;

// Helpers for the tree lists of every window: layouts as text, filling in one update, walking
// and searching nodes, moving data-bound nodes and renumbering their order, deleting a subtree
// of records, colours, a percentage bar in a cell, and stepping between editable columns.
class KVLIB_EXPORT ZOLTTreeListLib {
public:
    // The layout as INI text, one line per CR LF (with a trailing one). A tree without an INI
    // section name gets "TreeList". Reading raises EReadError for text that is no layout, and
    // an empty text changes nothing.
    static QString WriteTreeListSettingsToString(TCustomdxTreeList *Tree);
    static void ReadTreeListSettingsFromString(TCustomdxTreeList *Tree, const QString &Settings);
    // The same for a grid (its grouping and preview included).
    static QString WriteTreeListSettingsToString(TdxDBGrid *Grid);
    static void ReadTreeListSettingsFromString(TdxDBGrid *Grid, const QString &Settings);

    // Walks cover the top-level nodes, in order.
    static void BulkLoad(TCustomdxTreeList *TreeList, bool ClearExistingNodes,
                         bool SelectFirstWhenDone, const TZOLTTreeListBulkLoadAnonymous &Proc);
    static void IterateNodes(TCustomdxTreeList *TreeList,
                             const TZOLTTreeListIterateNodesAnonymous &Proc);
    static void IterateNodesWithFilter(TCustomdxTreeList *TreeList, TTreeListColumn *Col,
                                       const Variant &Value,
                                       const TZOLTTreeListIterateNodesAnonymous &Proc);
    static TTreeListNode *FindNode(TCustomdxTreeList *TreeList, TTreeListColumn *Col,
                                   const Variant &Value);
    // Tests the nodes after the start node (the focused one for fmCurrent, else the first) in
    // traversal order and focuses the first Proc accepts; the start node is never tested.
    static bool FindNode(TCustomdxTreeList *TreeList, const TZOLTTreeListFindNodeAnonymous &Proc,
                         TZOLTTreeListFindNodeFromMode FromMode);
    static void ExpandAll(TCustomdxTreeList *Tree);
    static void CollapseAll(TCustomdxTreeList *Tree);
    // X and Y in the tree's viewport.
    static bool SelectNodeAt(TCustomdxTreeList *TreeList, int X, int Y);
    static TTreeListNode *GetNextUnselectedNode(TCustomdxTreeList *Grid);
    // The dataset row of the grid's next unselected record in display order (-1: none).
    static int GetNextUnselectedNode(TdxDBGrid *Grid);
    static bool MoveToFirstFiringChangeNode(TCustomdxTreeList *Tree);
    static bool MoveToNodeFiringChangeNode(TCustomdxTreeList *Tree, TTreeListNode *Node);
    // Lines joined by CR LF; raises EAssertionFailed without a tree, a column, or for a column
    // of another tree.
    static QString GetColumnValuesToAsText(TCustomdxTreeList *TreeList, TTreeListColumn *Col);
    static void CopyColumnValuesToClipboardAsText(TCustomdxTreeList *TreeList,
                                                  TTreeListColumn *Col);
    static int AbsoluteIndexCompare(const TTreeListNode *Item1, const TTreeListNode *Item2);

    // Order numbers among siblings (OrderCol is a column index).
    static int GetNextOrdID(TTreeListNode *Node, int OrderCol);
    static int GetNextOrdIDInsertAfter(TTreeListNode *Node, int OrderCol);

    // Moves the focused node through the tree's move handler, as a drag would.
    static void DBMoveNode(TdxDBTreeList *TreeList, TMoveNodeType Move);
    static void DBMoveNodeUpDown(TdxDBTreeList *TreeList, bool MoveUp);
    // The move handler windows install on a data-bound tree: the nodes go to the attach node,
    // take the new parent, and every sibling at the destination is numbered in display order.
    static void DBTreeListMoveTo(TObject *Sender, TTreeListNode *AttachNode,
                                 TNodeAttachMode AttachMode, QList<TTreeListNode *> &Nodes,
                                 bool &IsCopy, bool &Done, TField *ParentField, TField *OrderField,
                                 bool OrderZeroBased);
    // Deletes the focused node's records, children before parents.
    static void RecusiveDeleteDBNode(TdxDBTreeList *TreeList, TTreeListColumn *KeyColumn);
    // Deletes the grid's selected records, in the order they were selected.
    static void DeleteSelectedGridNodes(TdxDBGrid *Grid);

    // The selection's colours, and without the focus the button face and the window text.
    static void SetTreeListColors(QAbstractItemView *Tree, TColor HighlightColor,
                                  TColor HighlightTextColor);
    static void SetTreeListColors(std::initializer_list<QAbstractItemView *> Trees,
                                  TColor HighlightColor, TColor HighlightTextColor);
    // A percentage and its bar in a cell of a custom-drawn tree.
    static void DrawProgressBar(TTreeListNode *ANode, const QRect &ARect, QPainter &ACanvas,
                                bool AFocused, bool ASelected, bool &ADone, int Progress,
                                TColor BarColor);
    static void DrawProgressBar(TTreeListNode *ANode, const QRect &ARect, QPainter &ACanvas,
                                bool AFocused, bool ASelected, bool &ADone,
                                TTreeListColumn *ProgressValCol, TColor BarColor);
    static bool CheckColumnEnabled(TTreeListColumn *Col);
    // AColumn's index when it is enabled; else the next enabled column in header order (rows,
    // then bands), wrapping once (Return tells that it wrapped).
    static int FindNextEnabledColumn(TTreeListColumn *AColumn, bool GoForward, bool &Return);
};
