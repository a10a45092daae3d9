/*
 * Keeps two lists in step: a record's chosen readings, held as rows of a dataset and shown in a
 * tree, and the active readings still on offer, held in memory and shown in a list widget. Load
 * fills the offer and marks what the rows already have; Add and Remove then flip that mark, change
 * the rows and rebuild the list. Rows carry an order number counted from 0, which adding, removing
 * and dragging must keep unbroken. The dataset and both widgets belong to the caller and are held
 * by reference, so they must outlive the picker.
 */
#include "uReadDefinitionPicker.h"

#include "uReadDefinitionIncludeShared.h"

#include "uKelvaAddressBook.h"
#include "uZOLTEventDirector.h"
#include "uZOLTTreeListLib.h"

#include "ZOLT.DB.Lib.h"

#include "UI/ImgList.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"

#include "DB/DB.h"

#include <QFont>
#include <QListWidget>

#include <algorithm>

TReadDefinitionPicker::TReadDefinitionPicker(TDataSet &Rows, TdxDBTreeList &Selected,
                                             QListWidget &Available, TFields Fields, QIcon Icon,
                                             std::function<void()> Moved,
                                             std::function<void()> FocusMoved)
    : FRows(Rows)
    , FSelected(Selected)
    , FAvailableList(Available)
    , FFields(std::move(Fields))
    , FIcon(std::move(Icon)) {
    // The handler captures this, which is why the destructor has to clear it and the class cannot
    // be copied. The helper is given the order field so that a drop is stored in the rows, and
    // Moved runs only after that, when the new order can be read.
    FSelected.OnMoveTo = [this, Moved = std::move(Moved)](
                             TObject *Sender, TTreeListNode *AttachNode, TNodeAttachMode AttachMode,
                             QList<TTreeListNode *> &Nodes, bool &IsCopy, bool &Done) {
        ZOLTTreeListLib::DBTreeListMoveTo(Sender, AttachNode, AttachMode, Nodes, IsCopy, Done,
                                          nullptr, FRows.FieldByName(FFields.Order), true);
        Done = true;
        if (Moved)
            Moved();
    };
    FSelected.OnChangeNode = [FocusMoved = std::move(FocusMoved)](TObject *, TTreeListNode *,
                                                                  TTreeListNode *) {
        // Either callback may be left empty, and calling an empty std::function throws, hence the
        // test.
        if (FocusMoved)
            FocusMoved();
    };
    // There may be no director. FSubscribed records whether the ID was really added, so that the
    // destructor takes back just what this picker put in.
    if (TZOLTEventDirector *Director = ZOLTEventDirector()) {
        Director->AddDataTypeID(QLatin1String(ReadDefDataIDs::ReadDefinitions));
        FSubscribed = true;
    }
}

TReadDefinitionPicker::~TReadDefinitionPicker() {
    if (FSubscribed)
        if (TZOLTEventDirector *Director = ZOLTEventDirector())
            Director->RemoveDataTypeID(QLatin1String(ReadDefDataIDs::ReadDefinitions));
    // The tree outlives the picker, and a later drag would otherwise call into a destroyed object.
    FSelected.OnMoveTo = nullptr;
    FSelected.OnChangeNode = nullptr;
}

TdxDBTreeList *TReadDefinitionPicker::NewSelectedList(TComponent *Owner, QWidget *Parent,
                                                      TDataSource *Rows, const QString &KeyField,
                                                      const QImage &Picture, const QString &Caption,
                                                      int Width) {
    auto *List = new TdxDBTreeList(Owner);
    List->setObjectName(QStringLiteral("tlsSelected"));
    List->setParent(Parent);
    List->SetDataSource(Rows);
    List->SetKeyField(KeyField);
    List->SetDragMode(TTreeListDragMode::dmAutomatic);
    auto *Images = new TCustomImageList(Owner);
    Images->SetSize(16, 16);
    // The picture lands at index 0, the image index Add writes for a reading without a group. A
    // null picture leaves the list empty.
    if (!Picture.isNull())
        Images->Add(Picture);
    List->SetImages(Images);
    List->SetImageIndexField(QStringLiteral("IMAGEINDEX"));
    TTreeListColumn *Name = List->CreateColumn();
    Name->SetFieldName(QStringLiteral("READNAME"));
    Name->SetCaption(Caption);
    Name->SetReadOnly(true);
    Name->SetWidth(Width);
    return List;
}

TDAMemDataTable *TReadDefinitionPicker::NewReadingsTable(TComponent *Owner,
                                                         TDARemoteDataAdapter *Adapter,
                                                         const QString &LogicalName) {
    auto *Table = new TDAMemDataTable(Owner);
    // The component name is built from the logical name: "Vitals" would give "tblVitals".
    Table->SetName(QStringLiteral("tbl") + LogicalName);
    Table->SetRemoteDataAdapter(Adapter);
    Table->SetLogicalName(LogicalName);
    Table->FieldDefs()
        .Add(QStringLiteral("READDEFINITIONID"), TFieldType::ftString, 32)
        .ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    Table->FieldDefs().Add(QStringLiteral("READNAME"), TFieldType::ftString, 100);
    return Table;
}

QStringList TReadDefinitionPicker::SelectedIDs() const {
    QStringList IDs;
    if (!FRows.Active())
        return IDs;
    // Walking the rows moves the dataset's current row, although the method is const, so the place
    // is marked first and restored after. Without that, a mere query would leave the caller on
    // another row.
    const TBookmark Mark = FRows.GetBookmark();
    for (FRows.First(); !FRows.Eof(); FRows.Next())
        IDs << FRows.FieldByName(FFields.Definition)->AsString();
    FRows.GotoBookmark(Mark);
    return IDs;
}

QStringList TReadDefinitionPicker::AvailableIDs() const {
    QStringList IDs;
    // Headings carry no ID and are left out, so positions in this result do not match rows of the
    // widget when the list is grouped.
    for (int I = 0; I < FAvailableList.count(); ++I)
        if (const QString ID = FAvailableList.item(I)->data(Qt::UserRole).toString(); !ID.isEmpty())
            IDs << ID;
    return IDs;
}

// Has to be called before Load, which copies each reading's type using the field named here. The
// list is not redrawn by this call.
void TReadDefinitionPicker::SetGroups(const QString &TypeField, std::vector<TGroup> Groups) {
    FTypeField = TypeField;
    FGroups = std::move(Groups);
}

// Null means that no group has this code. The pointer leads into FGroups and is valid until the
// groups are set again.
const TReadDefinitionPicker::TGroup *TReadDefinitionPicker::GroupOf(const QString &Type) const {
    for (const TGroup &Group : FGroups)
        if (Group.Code == Type)
            return &Group;
    return nullptr;
}

// Empty both when nothing is current and when a heading is, so Add refuses either case with a
// single test.
QString TReadDefinitionPicker::FocusedAvailableID() const {
    const QListWidgetItem *Item = FAvailableList.currentItem();
    return Item ? Item->data(Qt::UserRole).toString() : QString();
}

int TReadDefinitionPicker::SelectedCount() const {
    return FRows.Active() ? FRows.RecordCount() : 0;
}

int TReadDefinitionPicker::FocusedIndex() const {
    const TTreeListNode *Node = FSelected.FocusedNode();
    return Node ? Node->Index() : -1;
}

void TReadDefinitionPicker::Load(TDataSet &Active) {
    FAvailable.clear();
    // Collected once, before the loop. The record's rows must be open by now: closed rows give no
    // IDs, and every reading would be offered.
    const QStringList Selected = SelectedIDs();
    for (Active.First(); !Active.Eof(); Active.Next()) {
        const QString ID = Active.FieldByName(FFields.ActiveDefinition)->AsString();
        const QString Type =
            FTypeField.isEmpty() ? QString() : Active.FieldByName(FTypeField)->AsString();
        FAvailable.push_back(
            {ID, Active.FieldByName(FFields.Name)->AsString(), Type, Selected.contains(ID)});
    }
    Show();
    FocusFrom(0);
}

// Say the list holds a heading at 0, a reading at 1 and a heading at 2, and Row is 2. Nothing is
// found from 2 on, so the search goes back from 1 and focuses the reading there. A list without
// readings ends with no current row.
void TReadDefinitionPicker::FocusFrom(int Row) {
    // Headings cannot be added: the first reading at or after Row, else the last before it.
    const auto IsReading = [this](int I) {
        return !FAvailableList.item(I)->data(Qt::UserRole).toString().isEmpty();
    };
    for (int I = std::max(Row, 0); I < FAvailableList.count(); ++I)
        if (IsReading(I)) {
            FAvailableList.setCurrentRow(I);
            return;
        }
    for (int I = std::min(Row, FAvailableList.count()) - 1; I >= 0; --I)
        if (IsReading(I)) {
            FAvailableList.setCurrentRow(I);
            return;
        }
    FAvailableList.setCurrentRow(-1);
}

void TReadDefinitionPicker::Show() {
    // Clearing the list deletes its items and with them the focus, so the ID is noted first and
    // its new item made current again if the reading is still offered.
    const QString Current = FocusedAvailableID();
    FAvailableList.clear();
    const auto List = [&](const QIcon &Icon, const std::function<bool(const TAvailable &)> &Of) {
        for (const TAvailable &Reading : FAvailable) {
            if (Reading.Selected || !Of(Reading))
                continue;
            auto *Item = new QListWidgetItem(Icon, Reading.Name, &FAvailableList);
            Item->setData(Qt::UserRole, Reading.ID);
            if (Reading.ID == Current)
                FAvailableList.setCurrentItem(Item);
        }
    };
    // Without groups the readings stay in Load's order under the common icon. With groups that
    // order holds inside each group, and a reading whose type matches no group's code is not
    // listed.
    if (FGroups.empty()) {
        List(FIcon, [](const TAvailable &) { return true; });
        return;
    }
    for (const TGroup &Group : FGroups) {
        auto *Heading = new QListWidgetItem(Group.Icon, Group.Heading, &FAvailableList);
        // Enabled but not selectable, so a heading looks normal yet cannot be picked like a
        // reading.
        Heading->setFlags(Qt::ItemIsEnabled);
        QFont Bold = Heading->font();
        Bold.setBold(true);
        Heading->setFont(Bold);
        List(QIcon(), [&Group](const TAvailable &Reading) { return Reading.Type == Group.Code; });
    }
}

// The tree's focus and the dataset's current row are separate things; this brings the dataset to
// the focused node before its fields are read or the row is deleted.
bool TReadDefinitionPicker::LocateFocused() {
    TTreeListNode *Node = FSelected.FocusedNode();
    return Node && FRows.Locate(FFields.Key, Node->KeyValue());
}

bool TReadDefinitionPicker::Add(const QString &NewKey, const QString &OwnerKey,
                                const std::function<void(TDataSet &Row)> &More) {
    const QString ID = FocusedAvailableID();
    if (ID.isEmpty() || !FRows.Active() || SelectedIDs().contains(ID))
        return false;
    auto Reading = std::find_if(FAvailable.begin(), FAvailable.end(),
                                [&ID](const TAvailable &A) { return A.ID == ID; });
    if (Reading == FAvailable.end())
        return false;
    // Noted before Show rebuilds the list. If the reading at row 2 is added, the next one slides
    // into row 2 and gets the focus, so several can be added in a run.
    const int NextRow = FAvailableList.currentRow();
    // Append moves the dataset to the new row, so the key of the focused row is kept to go back to
    // it. With no focused node it stays clear and the new row remains current.
    const Variant FocusedRow =
        FSelected.FocusedNode() ? FSelected.FocusedNode()->KeyValue() : Variant();
    // Counted before Append, because numbering starts at 0: with three rows numbered 0, 1 and 2
    // the new one gets 3.
    const int Count = FRows.RecordCount();
    FRows.Append();
    FRows.FieldByName(FFields.Key)->SetAsString(NewKey);
    FRows.FieldByName(FFields.Owner)->SetAsString(OwnerKey);
    FRows.FieldByName(FFields.Definition)->SetAsString(ID);
    FRows.FieldByName(FFields.Order)->SetAsInteger(Count);
    KelvaAddressBook::SetShownField(FRows, FFields.Name, Variant(Reading->Name));
    const TGroup *Group = GroupOf(Reading->Type);
    KelvaAddressBook::SetShownField(FRows, FFields.Image, Variant(Group ? Group->Image : 0));
    // Runs before Post, so that what the caller sets is stored together with the rest of the row.
    // It must not call Load, which would invalidate the Reading iterator used below.
    if (More)
        More(FRows);
    FRows.Post();
    if (!VarIsClear(FocusedRow))
        FRows.Locate(FFields.Key, FocusedRow);
    Reading->Selected = true;
    Show();
    FocusFrom(NextRow);
    return true;
}

bool TReadDefinitionPicker::Remove() {
    if (!LocateFocused())
        return false;
    const QString ID = FRows.FieldByName(FFields.Definition)->AsString();
    // A reading that is not among the active ones loaded has no entry here, so its row goes but it
    // is not offered again.
    for (TAvailable &Reading : FAvailable)
        if (Reading.ID == ID)
            Reading.Selected = false;
    Show();
    // The number must be read before Delete, after which another row is current. Taking out number
    // 1 of 0 to 3 leaves 0, 2 and 3, and the renumbering closes the gap to 0, 1 and 2.
    const int Removed = FRows.FieldByName(FFields.Order)->AsInteger();
    FRows.Delete();
    ZOLTDBLib::UpdateDatasetOrdering(&FRows, FFields.Order, Removed);
    return true;
}

void TReadDefinitionPicker::Move(bool Up) {
    ZOLTTreeListLib::DBMoveNodeUpDown(&FSelected, Up);
}
