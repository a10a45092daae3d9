/*
 * Edits a template's item tree and its pick-list values directly in two datasets, moving their
 * cursors to find and change rows. Tree questions are answered by walking all rows once and
 * grouping them by PARENTID, which Subtree turns into a parent-first list that deletion and
 * duplication build on. The walks put the cursor back by key, while the commands that append rows
 * end on the new one. Removing a value depends on its RECSTATUS: an unsaved row vanishes, a stored
 * one stays as a marked row.
 */
#include "uTemplateBrokerItems.h"

#include "uZOLTEditor.h"

#include "DB/DB.h"
#include "RTL/Variants.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// TEMPLATEITEMID and ORDERID serve both datasets. Among the items the first is the row's own key;
// in the pick list it names the owning item, and TEMPLATEITEMLISTID is the key.
const QString TbiItemID = QStringLiteral("TEMPLATEITEMID");
const QString TbiParentID = QStringLiteral("PARENTID");
const QString TbiOrderID = QStringLiteral("ORDERID");
const QString TbiListID = QStringLiteral("TEMPLATEITEMLISTID");
const QString TbiStatus = QStringLiteral("RECSTATUS");

QString TbiText(TDataSet *Data, const QString &Name) {
    return Data->FieldByName(Name)->AsString();
}

// Visits every row; the row it stood on is current again afterwards.
template <class TVisit> void TbiEachRow(TDataSet *Data, const QString &KeyField, TVisit Visit) {
    const bool HadRow = !Data->IsEmpty() && !Data->Eof();
    // The key is remembered, not a position, so the row can be found again after Visit has posted
    // changes. With an empty dataset or a cursor past the end there is nothing to return to, and
    // the walk leaves the cursor at the end.
    const Variant Here = HadRow ? Data->FieldByName(KeyField)->Value() : Variant();
    Data->DisableControls();
    try {
        for (Data->First(); !Data->Eof(); Data->Next())
            Visit();
        if (HadRow)
            Data->Locate(KeyField, Here);
    } catch (...) {
        // Controls must come back on before the exception travels on, or the bound grid would stay
        // frozen. The cursor is not restored in this case.
        Data->EnableControls();
        throw;
    }
    Data->EnableControls();
}

// Children of each parent, in ORDERID order.
QHash<QString, QStringList> TbiChildren(TDataSet *Items) {
    // Order number and ID are kept as pairs so that each parent's list can be sorted after the
    // walk, whatever order the dataset is in.
    QHash<QString, QList<std::pair<int, QString>>> Ordered;
    TbiEachRow(Items, TbiItemID, [&] {
        Ordered[TbiText(Items, TbiParentID)].append(
            {Items->FieldByName(TbiOrderID)->AsInteger(), TbiText(Items, TbiItemID)});
    });
    QHash<QString, QStringList> Children;
    for (auto It = Ordered.begin(); It != Ordered.end(); ++It) {
        // Stable, so siblings with equal numbers keep the dataset's order: A, B and C numbered 2,
        // 0 and 2 come out as B, A, C.
        std::stable_sort(It->begin(), It->end(),
                         [](const auto &A, const auto &B) { return A.first < B.first; });
        for (const auto &Child : *It)
            Children[It.key()] << Child.second;
    }
    return Children;
}

void TbiSet(TDataSet *Data, const QString &Name, const Variant &Value) {
    Data->FieldByName(Name)->SetValue(Value);
}

} // namespace

QStringList TemplateBrokerItems::Subtree(TDataSet *Items, const QString &ItemID) {
    // Breadth first: the list grows while the loop reads it, and the size is checked anew on each
    // pass. If A has children B and C, and B has child D, the result is A, B, C, D. A parent thus
    // always stands before its descendants. An unknown ID comes back alone. The parent links must
    // not form a loop, or this would not end.
    const QHash<QString, QStringList> Children = TbiChildren(Items);
    QStringList IDs{ItemID};
    for (qsizetype I = 0; I < IDs.size(); ++I)
        IDs << Children.value(IDs[I]);
    return IDs;
}

QStringList TemplateBrokerItems::ItemIDs(TDataSet *Items, bool Untyped) {
    QStringList IDs;
    TbiEachRow(Items, TbiItemID, [&] {
        if (!Untyped || TbiText(Items, QStringLiteral("TEMPLATEITEMTYPE")).isEmpty())
            IDs << TbiText(Items, TbiItemID);
    });
    return IDs;
}

QString TemplateBrokerItems::AddItem(const TTemplateItemsData &Data, const QString &FocusedItemID,
                                     bool AsChild) {
    TDataSet *Items = Data.Items;
    QString ParentID = QStringLiteral("-1");
    int Order = 0;
    // A successful Locate also makes the focused item current, which the sibling branch reads
    // from. If there is no such item, the new one goes to the top level with order 0.
    if (!Items->IsEmpty() && Items->Locate(TbiItemID, Variant(FocusedItemID))) {
        if (AsChild) {
            ParentID = FocusedItemID;
            // One past the highest child, or 0 if there is none: children numbered 0, 1 and 4 give
            // 5.
            TbiEachRow(Items, TbiItemID, [&] {
                if (TbiText(Items, TbiParentID) == ParentID)
                    Order = std::max(Order, Items->FieldByName(TbiOrderID)->AsInteger() + 1);
            });
        } else {
            ParentID = TbiText(Items, TbiParentID);
            Order = Items->FieldByName(TbiOrderID)->AsInteger() + 1;
            // Makes room right after the focused item. With siblings 0, 1, 2 and the focus on 0,
            // Order is 1, the later two become 3 and 2 respectively from 2 and 1, and the new item
            // takes 1.
            TbiEachRow(Items, TbiItemID, [&] {
                const int Sibling = Items->FieldByName(TbiOrderID)->AsInteger();
                if (TbiText(Items, TbiParentID) == ParentID && Sibling >= Order) {
                    Items->Edit();
                    TbiSet(Items, TbiOrderID, Variant(Sibling + 1));
                    Items->Post();
                }
            });
        }
    }
    const QString ID = ZOLTEditorNewStringID();
    const QString BrokerID =
        Data.Broker ? TbiText(Data.Broker, QStringLiteral("TEMPLATEBROKERID")) : QString();
    Items->Append();
    TbiSet(Items, TbiItemID, Variant(ID));
    TbiSet(Items, TbiParentID, Variant(ParentID));
    TbiSet(Items, QStringLiteral("HASCHILD"), Variant(QStringLiteral("F")));
    TbiSet(Items, QStringLiteral("TEMPLATEITEMNAME"), Variant(QStringLiteral("New Item")));
    TbiSet(Items, TbiOrderID, Variant(Order));
    TbiSet(Items, QStringLiteral("GROUPID"), Variant(0));
    for (const char *Flag : {"RENDERINPARENT", "NEWLINEAFTER", "NEWLINEBEFORE"})
        TbiSet(Items, QLatin1String(Flag), Variant(QStringLiteral("F")));
    TbiSet(Items, QStringLiteral("CRITERIASEX"), Variant(QStringLiteral("A")));
    TbiSet(Items, QStringLiteral("TEMPLATEBROKERID"), Variant(BrokerID));
    Items->Post();
    // Waits until the new row is posted, because Locate leaves it for the parent's row. Top-level
    // items are skipped, "-1" being no item, and a parent already marked "T" is not written again.
    if (ParentID != QLatin1String("-1") && Items->Locate(TbiItemID, Variant(ParentID))) {
        if (TbiText(Items, QStringLiteral("HASCHILD")) != QLatin1String("T")) {
            Items->Edit();
            TbiSet(Items, QStringLiteral("HASCHILD"), Variant(QStringLiteral("T")));
            Items->Post();
        }
    }
    // The cursor may now stand on the parent, and the new item is promised as the current row.
    Items->Locate(TbiItemID, Variant(ID));
    return ID;
}

void TemplateBrokerItems::DeleteItem(const TTemplateItemsData &Data, const QString &ItemID) {
    // Collected before any row goes, since the descendants are found through the PARENTID of rows
    // still present.
    const QStringList IDs = Subtree(Data.Items, ItemID);
    // The descendants' values go too: none is left behind without its item.
    if (Data.PickList)
        for (const QString &ID : IDs)
            DiscardValues(Data.PickList, ID);
    Data.Items->DisableControls();
    // Backwards through the parent-first list, so children are deleted before their parents. Each
    // row is located by ID because every deletion changes the current row.
    for (auto It = IDs.crbegin(); It != IDs.crend(); ++It)
        if (Data.Items->Locate(TbiItemID, Variant(*It)))
            Data.Items->Delete();
    Data.Items->EnableControls();
}

QString TemplateBrokerItems::DuplicateItem(const TTemplateItemsData &Data, const QString &ItemID) {
    TDataSet *Items = Data.Items;
    if (!Items->Locate(TbiItemID, Variant(ItemID)))
        return QString();
    const QString ParentID = TbiText(Items, TbiParentID);
    int Order = Items->FieldByName(TbiOrderID)->AsInteger();
    const int Own = Order;
    // Finds the highest order number on the item's level. With siblings 0, 1, 2 and a copy of item
    // 0, Order ends at 2 and the copy is given 3.
    TbiEachRow(Items, TbiItemID, [&] {
        const int Sibling = Items->FieldByName(TbiOrderID)->AsInteger();
        if (TbiText(Items, TbiParentID) == ParentID && Sibling >= Own)
            Order = std::max(Order, Sibling);
    });
    // The rows' values first: appending moves the cursor.
    struct TCopy {
        QString NewID;
        std::vector<Variant> Values;
    };
    const QStringList IDs = Subtree(Items, ItemID);
    QHash<QString, QString> NewIDs;
    std::vector<TCopy> Copies;
    const int FieldCount = Items->FieldCount();
    for (const QString &ID : IDs) {
        Items->Locate(TbiItemID, Variant(ID));
        TCopy Copy{ZOLTEditorNewStringID(), {}};
        // All new IDs must be known before the first row is appended, so that each child can be
        // pointed at its parent's copy.
        NewIDs.insert(ID, Copy.NewID);
        for (int I = 0; I < FieldCount; ++I)
            Copy.Values.push_back(Items->Fields().Fields(I)->Value());
        Copies.push_back(std::move(Copy));
    }
    Items->DisableControls();
    for (std::size_t C = 0; C < Copies.size(); ++C) {
        Items->Append();
        for (int I = 0; I < FieldCount; ++I)
            if (Items->Fields().Fields(I)->FieldKind() == TFieldKind::fkData)
                Items->Fields().Fields(I)->SetValue(Copies[C].Values[std::size_t(I)]);
        TbiSet(Items, TbiItemID, Variant(Copies[C].NewID));
        // The first copy is the duplicated item itself: it keeps its parent and moves to the end
        // of the level. The others keep their order number and change parents.
        if (C == 0) {
            TbiSet(Items, TbiOrderID, Variant(Order + 1));
        } else {
            // Still the original's parent, just copied in. If A was copied as X, a child of A gets
            // X here.
            const QString OldParent = TbiText(Items, TbiParentID);
            TbiSet(Items, TbiParentID, Variant(NewIDs.value(OldParent, OldParent)));
        }
        Items->Post();
    }
    Items->EnableControls();
    Items->Locate(TbiItemID, Variant(Copies.front().NewID));
    return Copies.front().NewID;
}

void TemplateBrokerItems::RecomputeHasChild(TDataSet *Items) {
    QSet<QString> Parents;
    // Two walks are needed, because a child may stand anywhere in the dataset, before or after its
    // parent.
    TbiEachRow(Items, TbiItemID, [&] { Parents.insert(TbiText(Items, TbiParentID)); });
    TbiEachRow(Items, TbiItemID, [&] {
        const QString Want =
            Parents.contains(TbiText(Items, TbiItemID)) ? QStringLiteral("T") : QStringLiteral("F");
        TField *HasChild = Items->FieldByName(QStringLiteral("HASCHILD"));
        if (HasChild->IsNull() || HasChild->AsString() != Want) {
            Items->Edit();
            HasChild->SetAsString(Want);
            Items->Post();
        }
    });
}

QString TemplateBrokerItems::AddValue(TDataSet *PickList, const QString &ItemID) {
    const QString ID = ZOLTEditorNewStringID();
    PickList->Append();
    TbiSet(PickList, TbiItemID, Variant(ItemID));
    TbiSet(PickList, TbiListID, Variant(ID));
    TbiSet(PickList, TbiOrderID, Variant(0));
    // "A" marks the value as not yet stored, so a later DeleteValue or DiscardValues removes the
    // row outright.
    TbiSet(PickList, TbiStatus, Variant(QStringLiteral("A")));
    PickList->Post();
    return ID;
}

void TemplateBrokerItems::DeleteValue(TDataSet *PickList, const QString &ListID) {
    if (!PickList->Locate(TbiListID, Variant(ListID)))
        return;
    // A row added in this session has no stored counterpart, so it can simply go. A stored one,
    // edited or not, must remain to carry its "D".
    if (TbiText(PickList, TbiStatus) == QLatin1String("A")) {
        PickList->Delete();
        return;
    }
    PickList->Edit();
    TbiSet(PickList, TbiStatus, Variant(QStringLiteral("D")));
    PickList->Post();
}

void TemplateBrokerItems::MarkValueEdited(TDataSet *PickList) {
    // Works on the current row. "A" must stay "A", for an added value that is edited is still one
    // to insert; "E" and "D" stay too.
    if (TbiText(PickList, TbiStatus).isEmpty()) {
        // A row already being edited or inserted is left in that state. The change is not posted
        // here; that is the caller's part.
        if (PickList->State() == TDataSetState::dsBrowse)
            PickList->Edit();
        TbiSet(PickList, TbiStatus, Variant(QStringLiteral("E")));
    }
}

void TemplateBrokerItems::DiscardValues(TDataSet *PickList, const QString &ItemID) {
    PickList->DisableControls();
    PickList->First();
    while (!PickList->Eof()) {
        if (TbiText(PickList, TbiItemID) != ItemID) {
            PickList->Next();
        } else if (TbiText(PickList, TbiStatus) == QLatin1String("A")) {
            // No Next after this: deleting makes the following row current, and stepping on would
            // skip it. Of two added values in a row, the second would survive.
            PickList->Delete();
        } else {
            if (TbiText(PickList, TbiStatus) != QLatin1String("D")) {
                PickList->Edit();
                TbiSet(PickList, TbiStatus, Variant(QStringLiteral("D")));
                PickList->Post();
            }
            PickList->Next();
        }
    }
    PickList->EnableControls();
}
