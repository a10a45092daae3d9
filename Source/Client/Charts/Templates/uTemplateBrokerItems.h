#pragma once

#include "uTemplateItemsIO.h"

#include <QString>

class TDataSet;

// The broker editor's commands on its item rows and pick-list values (TTemplateItemsData: Items,
// PickList), apart from the window. Items stand in a tree through PARENTID ("-1" at the top),
// siblings ordered by ORDERID. A pick-list value's RECSTATUS is "A" (added since the editor
// opened), "E" (a stored value edited), "D" (a stored value to delete) or empty (stored, as it
// is). Each command keeps the datasets' rows where they stood unless it says otherwise.
namespace TemplateBrokerItems {

// "Add Sibling" (AsChild false) and "Add Child" of the focused item (none: the tree is empty):
// a sibling follows the focused item, later siblings moving up one; a child comes last. The new
// item: "New Item", no type, flags "F", CRITERIASEX "A", GROUPID 0; its parent's HASCHILD is
// "T". The new item's ID; it is the current row.
QString AddItem(const TTemplateItemsData &Data, const QString &FocusedItemID, bool AsChild);
// The item and all its descendants go, and the pick-list values of every one are discarded.
void DeleteItem(const TTemplateItemsData &Data, const QString &ItemID);
// A copy of the item and its descendants, each with a new ID (a child's parent is its parent's
// copy), all other columns copied; the copy stands last on the item's level. Pick-list values
// are not copied. The copy's ID.
QString DuplicateItem(const TTemplateItemsData &Data, const QString &ItemID);
// HASCHILD "T" for an item with children, else "F"; only rows that differ (or hold null) are
// written.
void RecomputeHasChild(TDataSet *Items);
// The item's ID and its descendants', the item first.
QStringList Subtree(TDataSet *Items, const QString &ItemID);
// The IDs of the items whose type is empty (Untyped) or of all items, in the dataset's order;
// the current row and the controls bound to the dataset stay as they are.
QStringList ItemIDs(TDataSet *Items, bool Untyped);

// "Add": a value of the item, ORDERID 0, RECSTATUS "A". Its ID; it is the current row.
QString AddValue(TDataSet *PickList, const QString &ItemID);
// "Delete": a stored value is marked "D", an added one removed.
void DeleteValue(TDataSet *PickList, const QString &ListID);
// A stored value, unchanged so far, becomes "E" (called before its change is posted).
void MarkValueEdited(TDataSet *PickList);
// Every value of the item: an added one removed, a stored one marked "D".
void DiscardValues(TDataSet *PickList, const QString &ItemID);

} // namespace TemplateBrokerItems
