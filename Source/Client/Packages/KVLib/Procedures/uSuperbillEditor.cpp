/*
 * Lets the user edit a superbill definition together with its ordered groups and each group's
 * ordered items. The main window holds three tables: the definition, its groups, and its items
 * filtered to the current group. Two small modal editors change one group or item row, put it back
 * into the main window's table and mark that window modified. Nothing in the group or item tables
 * reaches the server until the main window saves, when the three tables go out in a single
 * request. Order numbers run from 0 within a superbill's groups and within a group's items.
 */
#include "uSuperbillEditor.h"

#include "uDiagnosisDataIncludeShared.h"
#include "uKelvaRecordKind.h"
#include "uProcedureDataIncludeShared.h"
#include "uSuperbillDataIncludeShared.h"
#include "uSuperbillSvcClient.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchExBaseDA.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTTreeListLib.h"

#include "KVSvrCore_Intf.h"
#include "ZOLT.DB.Lib.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmSuperbillEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmSuperbillGroupEditor, TfrmZOLTEditorSADataset)
KV_DEFINE_CLASS(TfrmSuperbillItemEditor, TfrmZOLTEditorSADataset)

namespace {

// The context string is part of the lookup key for translations, so renaming it would detach the
// existing translated texts.
QString SbEdText(const char *Source) {
    return QCoreApplication::translate("uSuperbillEditor", Source);
}

// These names are shared by the main window and both sub-editors. SUPERBILLID is also the name of
// the parameter the detail tables are read with, and ORDERID exists in the group table and the
// item table alike.
const QString SuperbillIDField = QStringLiteral("SUPERBILLID");
const QString GroupIDField = QStringLiteral("SUPERBILLGROUPID");
const QString ItemIDField = QStringLiteral("SUPERBILLITEMID");
const QString OrderField = QStringLiteral("ORDERID");
const QString ItemNameField = QStringLiteral("SUPERBILLITEMNAME");
const QString ItemCodeField = QStringLiteral("SUPERBILLITEMCODE");

// True for an explicit Yes; whatever else the box returns counts as a refusal, so callers can
// simply leave on false.
bool SbConfirm(const QString &Title, const QString &Message) {
    return KelMsgBox(SbEdText("Confirm"), Title, Message, QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 0, 0,
                     false) == TZOLTMessageBoxResult::frYes;
}

// One column of a detail table. Size is the text length for strings and 0 for integers.
struct TSbFieldDecl {
    const char *Name;
    TFieldType Type;
    int Size;
};

// A detail table of the definition, read by the definition's key, in ORDERID order.
TDAMemDataTable *NewDetailTable(TfrmSuperbillEditor *Editor, const QString &LogicalName,
                                const QString &KeyField,
                                std::initializer_list<TSbFieldDecl> Fields) {
    auto *Table = new TDAMemDataTable(Editor);
    Table->SetRemoteDataAdapter(Editor->rdaMain);
    Table->SetLogicalName(LogicalName);
    for (const TSbFieldDecl &F : Fields) {
        TFieldDef &Def = Table->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
        // The row's own key is flagged as the key column. For the groups that is SUPERBILLGROUPID,
        // while SUPERBILLID in the same table stays an ordinary column.
        if (KeyField == QLatin1String(F.Name))
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    // The parameter is created here without a value; OpenDatasets fills it with the definition's
    // key before it opens the table.
    Table->Params().Add(SuperbillIDField);
    // The index makes the row position follow ORDERID, which the move buttons and the sorted list
    // display rely on. SortItems swaps it out for a moment and puts it back.
    Table->SetIndexFieldNames(OrderField);
    return Table;
}

// One list column. Check turns a 'T'/'F' field into a check mark instead of showing the letter.
struct TSbColumn {
    QString Field;
    QString Caption;
    bool Check = false;
};

TdxDBTreeList *NewOrderedList(TfrmSuperbillEditor *Editor, QWidget *Parent, TDataSource *Source,
                              const QString &KeyField, std::initializer_list<TSbColumn> Columns) {
    // The editor is the component owner, while the widget parent is the group box that lays the
    // list out.
    auto *List = new TdxDBTreeList(Editor);
    List->setParent(Parent);
    List->SetDataSource(Source);
    List->SetKeyField(KeyField);
    List->SetDragMode(TTreeListDragMode::dmAutomatic);
    for (const TSbColumn &C : Columns) {
        TTreeListColumn *Column = List->CreateColumn();
        Column->SetFieldName(C.Field);
        Column->SetCaption(C.Caption);
        // Cells can't be typed into; rows change through the sub-editors, the move actions, the
        // sort or a drop.
        Column->SetReadOnly(true);
        if (C.Check) {
            Column->SetKind(TTreeListColumnKind::ckCheck);
            Column->SetValueChecked(QStringLiteral("T"));
            Column->SetValueUnchecked(QStringLiteral("F"));
        }
    }
    // Dropped rows take their new places as the list's orders, from 0.
    List->OnMoveTo = [Editor, List](TObject *Sender, TTreeListNode *AttachNode,
                                    TNodeAttachMode AttachMode, QList<TTreeListNode *> &Nodes,
                                    bool &IsCopy, bool &Done) {
        // The table is looked up from the list at drop time, so the same handler serves the groups
        // and the items.
        TDataSet *Data = List->DataSource()->DataSet();
        ZOLTTreeListLib::DBTreeListMoveTo(Sender, AttachNode, AttachMode, Nodes, IsCopy, Done,
                                          nullptr, Data->FieldByName(OrderField), true);
        Done = true;
        Editor->SetModified(true);
        // After a group drop the current group may differ, so the items are filtered again. For an
        // item drop this also puts the cursor back on the first item.
        Editor->RefreshItems();
    };
    return List;
}

QAction *SbAction(QToolBar *Bar, const char *Caption, QObject *Context,
                  std::function<void()> Handler) {
    QAction *Action = Bar->addAction(SbEdText(Caption));
    // Context bounds the life of the connection: once it is destroyed the handler, which usually
    // captures it, can no longer run. Guarded wraps the handler, so an exception such as the one
    // Preview throws doesn't go straight into Qt's event code.
    QObject::connect(Action, &QAction::triggered, Context,
                     [Handler = std::move(Handler)] { Guarded(Handler); });
    return Action;
}

// The row at the focused node of the list, or the list's first row.
bool LocateFocused(TdxDBTreeList *List, TDataSet *Data, const QString &KeyField) {
    // Brings the table to the row the user sees focused, because the sub-editors and deletes work
    // on the table's current row. The result is false without a focused node or a matching key;
    // the callers here ignore it, and without a focused node they act on the row that was already
    // current.
    TTreeListNode *Node = List->FocusedNode();
    return Node && Data->Locate(KeyField, Node->KeyValue());
}

} // namespace

TSuperbillSampleOpener &SuperbillSampleOpener() {
    // One slot for the whole process, returned by reference so that the code which can show a
    // sample assigns its function here. It stays null until then, and Preview tests for that.
    static TSuperbillSampleOpener Opener = nullptr;
    return Opener;
}

// -- the definition editor

TfrmSuperbillEditor::TfrmSuperbillEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, SuperbillRecordKind(), false)
    , FFormHandler(std::make_unique<TZOLTFormHandler>()) {
    SetHelpContext(5180);
    const TKelvaRecordKind &K = SuperbillRecordKind();
    // FindEditorField's result is dereferenced without a test, so both names must exist in the
    // record kind's EditorFields.
    AddLabelledEdit(*K.FindEditorField(QStringLiteral("SUPERBILLNAME")), this, 110, 12, 300);
    AddLabelledEdit(*K.FindEditorField(QStringLiteral("SUPERBILLTITLE")), this, 110, 40, 220);
    auto *LineLabel = new QLabel(SbEdText("Line Thickness"), this);
    LineLabel->setGeometry(12, 68, 96, 20);
    const auto NewSpin = [this](QWidget *Parent, int Min, int Max, const QString &Field) {
        auto *Spin = new QSpinBox(Parent);
        Spin->setRange(Min, Max);
        // Connected after setRange on purpose: a spin box starts at 0, so a minimum of 4 moves its
        // value and emits valueChanged. With this order that first change doesn't reach SetSize.
        connect(Spin, &QSpinBox::valueChanged, this,
                [this, Field](int Value) { Guarded([&] { SetSize(Field, Value); }); });
        return Spin;
    };
    speLineThickness = NewSpin(this, 1, 3, QStringLiteral("LINETHICKNESS"));
    speLineThickness->setGeometry(110, 68, 60, 22);

    auto *Show = new QGroupBox(SbEdText("Items to Show"), this);
    Show->setGeometry(430, 8, 170, 190);
    auto *ShowLayout = new QVBoxLayout(Show);
    // Each pair is a 'T'/'F' column of the definition and its caption. The boxes are created on
    // the window by AddFlagCheck and then moved into the group box.
    for (const auto &[Field, Caption] :
         {std::pair{"SHOWDIAGNOSISEXPLAIN", "Diagnosis Exp."},
          std::pair{"SHOWREFERRAL", "Referral"}, std::pair{"SHOWEXCUSE", "Excuse"},
          std::pair{"SHOWSIGNATURE", "Signature"}, std::pair{"SHOWRECALL", "Recall"},
          std::pair{"SHOWINSURANCEDETAILS", "Insurance IDs"}}) {
        QCheckBox *Box = AddFlagCheck(QLatin1String(Field), SbEdText(Caption));
        Box->setParent(Show);
        ShowLayout->addWidget(Box);
    }

    auto *Items = new QGroupBox(SbEdText("Items on Superbill"), this);
    Items->setGeometry(8, 100, 415, 420);
    auto *ItemsLayout = new QVBoxLayout(Items);

    // The SUPERBILLGROUPID values in this table are what the item rows point to; RefreshItems
    // joins the two by filtering, not by a master-detail link.
    tblGroups = NewDetailTable(this, QStringLiteral("SuperbillGroups"), GroupIDField,
                               {{"SUPERBILLGROUPID", TFieldType::ftInteger, 0},
                                {"SUPERBILLID", TFieldType::ftInteger, 0},
                                {"SUPERBILLGROUPNAME", TFieldType::ftString, 30},
                                {"COLUMNBREAK", TFieldType::ftString, 1},
                                {"PAGEBREAK", TFieldType::ftString, 1},
                                {"ORDERID", TFieldType::ftInteger, 0}});
    tblGroups->SetName(QStringLiteral("tblGroups"));
    tblItems = NewDetailTable(this, QStringLiteral("SuperbillItems"), ItemIDField,
                              {{"SUPERBILLITEMID", TFieldType::ftInteger, 0},
                               {"SUPERBILLGROUPID", TFieldType::ftInteger, 0},
                               {"SUPERBILLITEMNAME", TFieldType::ftString, 30},
                               {"SUPERBILLITEMCODE", TFieldType::ftString, 10},
                               {"ORDERID", TFieldType::ftInteger, 0},
                               {"SUPERBILLID", TFieldType::ftInteger, 0}});
    tblItems->SetName(QStringLiteral("tblItems"));
    // Both tables get a data source that reports state changes to the editor, so that starting to
    // edit a detail row is noticed by the window as a whole. The conditional at the end of the
    // loop picks which member receives the source.
    for (TDAMemDataTable *Table : {tblGroups, tblItems}) {
        auto *Source = new TDataSource(this);
        Source->SetDataSet(Table);
        Source->OnStateChange = [this](TObject *Sender) {
            ZOLTEditorDataSourceStateChange(this, Sender);
        };
        (Table == tblGroups ? dsrGroups : dsrItems) = Source;
    }
    // Whatever may change the current group has to filter the items again: scrolling to another
    // row, posting one or deleting one.
    const auto Refresh = [this](TDataSet *) { RefreshItems(); };
    tblGroups->AfterScroll = Refresh;
    tblGroups->AfterPost = Refresh;
    tblGroups->AfterDelete = Refresh;
    // Items get the lighter update, since RefreshItems returns to the first row. SortItems posts
    // row after row while it walks the table, and a jump to the first row after each post would
    // break that walk.
    tblItems->AfterPost = [this](TDataSet *) { UpdateFormActions(); };

    auto *GroupBar = new QToolBar(SbEdText("Groups"), Items);
    GroupBar->addWidget(new QLabel(SbEdText("Groups"), GroupBar));
    actGroupAdd = SbAction(GroupBar, "Add", this, [this] { AddGroup(); });
    actGroupEdit = SbAction(GroupBar, "Edit", this, [this] { EditGroup(); });
    actGroupDelete = SbAction(GroupBar, "Delete", this, [this] { DeleteGroup(); });
    actGroupUp = SbAction(GroupBar, "Move Up", this, [this] { MoveGroup(true); });
    actGroupDown = SbAction(GroupBar, "Move Down", this, [this] { MoveGroup(false); });
    GroupBar->addWidget(new QLabel(SbEdText("Font Size"), GroupBar));
    speHeaderSize = NewSpin(GroupBar, 4, 72, QStringLiteral("HEADERSIZE"));
    GroupBar->addWidget(speHeaderSize);
    ItemsLayout->addWidget(GroupBar);
    // The order column has an empty caption; it shows the numbers that drops and moves rewrite.
    tlsGroups = NewOrderedList(this, Items, dsrGroups, GroupIDField,
                               {{OrderField, QString()},
                                {QStringLiteral("SUPERBILLGROUPNAME"), SbEdText("Group Name")},
                                {QStringLiteral("COLUMNBREAK"), SbEdText("New Column"), true},
                                {QStringLiteral("PAGEBREAK"), SbEdText("New Page"), true}});
    tlsGroups->setObjectName(QStringLiteral("tlsGroups"));
    tlsGroups->setMinimumHeight(100);
    ItemsLayout->addWidget(tlsGroups);
    lblNoGroups = new QLabel(SbEdText("There are currently no Superbill Groups."), Items);
    ItemsLayout->addWidget(lblNoGroups);

    auto *ItemBar = new QToolBar(SbEdText("Items"), Items);
    ItemBar->addWidget(new QLabel(SbEdText("Items"), ItemBar));
    actItemAdd = SbAction(ItemBar, "Add", this, [this] { AddItem(); });
    actItemEdit = SbAction(ItemBar, "Edit", this, [this] { EditItem(); });
    actItemDelete = SbAction(ItemBar, "Delete", this, [this] { DeleteItem(); });
    actItemUp = SbAction(ItemBar, "Move Up", this, [this] { MoveItem(true); });
    actItemDown = SbAction(ItemBar, "Move Down", this, [this] { MoveItem(false); });
    actSortItems = SbAction(ItemBar, "Sort Items", this, [this] { SortItems(); });
    ItemBar->addWidget(new QLabel(SbEdText("Font Size"), ItemBar));
    speItemSize = NewSpin(ItemBar, 4, 72, QStringLiteral("ITEMSIZE"));
    ItemBar->addWidget(speItemSize);
    ItemBar->addWidget(new QLabel(SbEdText("Item Spacing"), ItemBar));
    speItemSpacing = NewSpin(ItemBar, 0, 50, QStringLiteral("ITEMSPACING"));
    ItemBar->addWidget(speItemSpacing);
    ItemsLayout->addWidget(ItemBar);
    tlsItems = NewOrderedList(this, Items, dsrItems, ItemIDField,
                              {{OrderField, QString()},
                               {ItemCodeField, SbEdText("Item Code")},
                               {ItemNameField, SbEdText("Item Name")}});
    tlsItems->setObjectName(QStringLiteral("tlsItems"));
    tlsItems->setMinimumHeight(100);
    ItemsLayout->addWidget(tlsItems);
    lblNoItems = new QLabel(SbEdText("There are currently no Superbill Group Items."), Items);
    ItemsLayout->addWidget(lblNoItems);
    // A double click doesn't pass through the action and so ignores its disabled state; EditGroup
    // and EditItem therefore check for an empty table themselves.
    connect(tlsGroups, &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([this] { EditGroup(); }); });
    connect(tlsItems, &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([this] { EditItem(); }); });

    auto *Status = new QGroupBox(SbEdText("Active Status"), this);
    Status->setGeometry(8, 525, 592, 50);
    auto *StatusLayout = new QVBoxLayout(Status);
    QCheckBox *Inactive =
        AddFlagCheck(QStringLiteral("SUPERBILLINACTIVE"),
                     SbEdText("T&his superbill is inactive.  Do not show it in selection lists."));
    Inactive->setParent(Status);
    StatusLayout->addWidget(Inactive);

    auto *Side = new QToolBar(this);
    Side->setGeometry(430, 210, 170, 30);
    actPreview = SbAction(Side, "Preview", this, [this] { Preview(); });
    actPreview->setToolTip(SbEdText("Preview this superbill (requires saving current changes)"));
    // Large enough for the fixed geometry above: the lowest box ends at 525 + 50 = 575 and the
    // rightmost at 430 + 170 = 600, which leaves 10 pixels on both sides. A larger inherited size
    // is kept.
    resize(std::max(width(), 610), std::max(height(), 585));
}

TfrmSuperbillEditor::~TfrmSuperbillEditor() {
    // The lists' data goes before them; nothing may call back into a half-gone window.
    for (TDAMemDataTable *Table : {tblGroups, tblItems}) {
        Table->AfterScroll = nullptr;
        Table->AfterPost = nullptr;
        Table->AfterDelete = nullptr;
    }
}

void TfrmSuperbillEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                 bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, SuperbillRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmSuperbillEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    bool IsNumber = false;
    // Keys arrive as text. Text that isn't a number, a number too large for int, and values below
    // 1 end here without a server call or a message; "42" goes on as 42.
    const int ID = PKValue.toInt(&IsNumber);
    if (!IsNumber || ID < 1)
        return;
    TSuperbillSvcClient Client;
    Client.SuperbillSvc()->DeleteSuperbill(ID);
}

void TfrmSuperbillEditor::NewRecord() {
    // The inherited call comes first because the defaults below are written into the row it
    // starts.
    TfrmKelvaRecordKindEditor::NewRecord();
    // The sizes lie inside the ranges of their spin boxes: 1 in 1 to 3, 8 and 6 in 4 to 72, and 0
    // in 0 to 50. A default outside its range would be shown as the nearest limit while the field
    // kept the other number.
    const struct {
        const char *Field;
        Variant Value;
    } Defaults[] = {{"SUPERBILLTITLE", Variant(SbEdText("Superbill"))},
                    {"SHOWDIAGNOSISEXPLAIN", Variant(QStringLiteral("T"))},
                    {"SHOWREFERRAL", Variant(QStringLiteral("T"))},
                    {"SHOWEXCUSE", Variant(QStringLiteral("T"))},
                    {"SHOWSIGNATURE", Variant(QStringLiteral("T"))},
                    {"SHOWRECALL", Variant(QStringLiteral("T"))},
                    {"SHOWINSURANCEDETAILS", Variant(QStringLiteral("F"))},
                    {"LINETHICKNESS", Variant(1)},
                    {"HEADERSIZE", Variant(8)},
                    {"ITEMSIZE", Variant(6)},
                    {"ITEMSPACING", Variant(0)},
                    {"SUPERBILLINACTIVE", Variant(QStringLiteral("F"))}};
    for (const auto &D : Defaults)
        tblMain->FieldByName(QLatin1String(D.Field))->SetValue(D.Value);
    // The spin boxes aren't bound to the table, so they have to be told about the new values.
    ShowSizes();
}

void TfrmSuperbillEditor::OpenDatasets() {
    // The definition has to be open first, because its key is the parameter for both detail
    // tables.
    TfrmKelvaRecordKindEditor::OpenDatasets();
    const Variant Key = tblMain->FieldByName(SuperbillIDField)->Value();
    for (TDAMemDataTable *Table : {tblGroups, tblItems}) {
        // A parameter value takes effect when the table is opened, so a table left open from an
        // earlier load is closed before it gets the new key.
        Table->Close();
        Table->Params().FindParam(SuperbillIDField)->SetValue(Key);
        Table->Open();
    }
    tblGroups->First();
    ShowSizes();
    // While the groups were opening, the item table could still be closed or hold earlier rows.
    // This last call filters the freshly loaded items to the first group.
    RefreshItems();
}

void TfrmSuperbillEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // Rows still being edited are posted before the request, so that their latest values are among
    // the changes sent. The cast gives the three list entries one common type.
    for (TDAMemDataTable *Table : {static_cast<TDAMemDataTable *>(tblMain), tblGroups, tblItems})
        if (Table->State() != TDataSetState::dsBrowse)
            Table->Post();
    // One request: the definition with its groups and items, or nothing.
    rdaMain->ApplyUpdates({tblMain, tblGroups, tblItems});
}

int TfrmSuperbillEditor::CurrentGroupID() const {
    // 0 stands for "no group". AddItem refuses to run on it, and RefreshItems uses it as a filter
    // value that matches no group's items.
    if (!tblGroups->Active() || tblGroups->IsEmpty())
        return 0;
    return tblGroups->FieldByName(GroupIDField)->AsInteger();
}

void TfrmSuperbillEditor::RefreshItems() {
    // Group events can arrive before the items have been opened; there is nothing to filter then.
    if (!tblItems->Active())
        return;
    tblItems->DisableControls();
    // With group 17 current the filter reads SUPERBILLGROUPID=17. Items of the other groups stay
    // in the table and are still part of the save; they are just not visible.
    tblItems->SetFilter(GroupIDField + QStringLiteral("=") + QString::number(CurrentGroupID()));
    tblItems->SetFiltered(true);
    tblItems->First();
    tblItems->EnableControls();
    // Needed even when the filter leaves no rows, since the item buttons and the "no items" label
    // depend on the new count.
    UpdateFormActions();
}

void TfrmSuperbillEditor::UpdateFormActions() {
    // Gives the row count and the current position counted from 1, or 0 and 0 for a closed or
    // empty table.
    const auto Place = [](TDataSet *Data) {
        const int Count = Data->Active() ? Data->RecordCount() : 0;
        const int At = Count > 0 ? Data->RecNo() : 0;
        return std::pair{Count, At};
    };
    const auto [Groups, GroupAt] = Place(tblGroups);
    const auto [Items, ItemAt] = Place(tblItems);
    actGroupEdit->setEnabled(Groups > 0);
    actGroupDelete->setEnabled(Groups > 0);
    // With three groups and the first one current, Up is off (1 > 1 fails) and Down is on (1 < 3).
    // On the third row it is the other way round, and a single row can't move at all.
    actGroupUp->setEnabled(Groups > 1 && GroupAt > 1);
    actGroupDown->setEnabled(Groups > 1 && GroupAt < Groups);
    // An item needs a group to belong to, so adding depends on the groups and not on the items.
    actItemAdd->setEnabled(Groups > 0);
    actItemEdit->setEnabled(Items > 0);
    actItemDelete->setEnabled(Items > 0);
    actSortItems->setEnabled(Items > 1);
    actItemUp->setEnabled(Items > 1 && ItemAt > 1);
    actItemDown->setEnabled(Items > 1 && ItemAt < Items);
    // List and label take turns: an empty table shows the sentence in place of an empty grid.
    lblNoGroups->setVisible(Groups == 0);
    tlsGroups->setVisible(Groups > 0);
    lblNoItems->setVisible(Items == 0);
    tlsItems->setVisible(Items > 0);
}

void TfrmSuperbillEditor::ShowSizes() {
    // The flag stops SetSize from treating this as user input. Without it, a stored size of 100
    // would be cut to 72 by the spin box, written back and leave the definition modified just from
    // being opened.
    FShowingSizes = true;
    for (const auto &[Spin, Field] :
         {std::pair{speLineThickness, "LINETHICKNESS"}, std::pair{speHeaderSize, "HEADERSIZE"},
          std::pair{speItemSize, "ITEMSIZE"}, std::pair{speItemSpacing, "ITEMSPACING"}})
        Spin->setValue(tblMain->FieldByName(QLatin1String(Field))->AsInteger());
    FShowingSizes = false;
}

void TfrmSuperbillEditor::SetSize(const QString &Field, int Value) {
    // Leaves out changes made by ShowSizes and any that come before the definition is open.
    if (FShowingSizes || !tblMain->Active())
        return;
    TField *Target = tblMain->FieldByName(Field);
    // An empty field is not taken as equal to 0, so choosing an item spacing of 0 is still stored
    // when the field was null.
    if (!Target->IsNull() && Target->AsInteger() == Value)
        return;
    // A field can be written only while its row is in an edit or insert state; a new record is
    // already in one.
    if (tblMain->State() == TDataSetState::dsBrowse)
        tblMain->Edit();
    Target->SetAsInteger(Value);
    SetModified(true);
}

void TfrmSuperbillEditor::AddGroup() {
    auto *Editor =
        TfrmZOLTForm::CreateMDIModal<TfrmSuperbillGroupEditor>(&Application(), FormHandler());
    // The window isn't marked modified here. The sub-editor does that when it saves, so a
    // cancelled add leaves no trace of a change.
    Editor->Add(tblMain->FieldByName(SuperbillIDField)->AsInteger(), tblGroups, this);
}

void TfrmSuperbillEditor::EditGroup() {
    if (!tblGroups->Active() || tblGroups->IsEmpty())
        return;
    // The sub-editor opens the table's current row, so that row must first be the one focused in
    // the list.
    LocateFocused(tlsGroups, tblGroups, GroupIDField);
    TfrmZOLTForm::CreateMDIModal<TfrmSuperbillGroupEditor>(&Application(), FormHandler())
        ->Edit(tblGroups, this);
}

void TfrmSuperbillEditor::DeleteGroup() {
    if (!tblGroups->Active() || tblGroups->IsEmpty())
        return;
    LocateFocused(tlsGroups, tblGroups, GroupIDField);
    if (!SbConfirm(SbEdText("Confirm Delete"),
                   SbEdText("This will delete the superbill group and ALL of its items.  Are you "
                            "sure you want to delete this superbill group?")))
        return;
    // The loop below deletes whatever the filter lets through, so the filter must match the group
    // about to go. A stale one would remove another group's items.
    RefreshItems();
    while (!tblItems->IsEmpty())
        tblItems->Delete();
    // Read before the delete, because afterwards the field belongs to a different row. Deleting
    // order 1 out of 0, 1, 2, 3 leaves 0, 2, 3, and the helper is given 1 as the place of the gap.
    const int Order = tblGroups->FieldByName(OrderField)->AsInteger();
    tblGroups->Delete();
    ZOLTDBLib::UpdateDatasetOrdering(tblGroups, OrderField, Order);
    SetModified(true);
    // The group that is current now has its own items, so the filter and the buttons follow it.
    RefreshItems();
}

void TfrmSuperbillEditor::AddItem() {
    // Without a group the new row would get group 0 and belong to nothing.
    if (CurrentGroupID() == 0)
        return;
    auto *Editor =
        TfrmZOLTForm::CreateMDIModal<TfrmSuperbillItemEditor>(&Application(), FormHandler());
    Editor->Add(CurrentGroupID(), tblItems, this);
}

void TfrmSuperbillEditor::EditItem() {
    if (!tblItems->Active() || tblItems->IsEmpty())
        return;
    LocateFocused(tlsItems, tblItems, ItemIDField);
    TfrmZOLTForm::CreateMDIModal<TfrmSuperbillItemEditor>(&Application(), FormHandler())
        ->Edit(tblItems, this);
}

void TfrmSuperbillEditor::DeleteItem() {
    if (!tblItems->Active() || tblItems->IsEmpty())
        return;
    LocateFocused(tlsItems, tblItems, ItemIDField);
    if (!SbConfirm(SbEdText("Confirm"),
                   SbEdText("Are you sure you want to delete this superbill item?")))
        return;
    // As with the groups, the number must be taken while the row still exists.
    const int Order = tblItems->FieldByName(OrderField)->AsInteger();
    tblItems->Delete();
    ZOLTDBLib::UpdateDatasetOrdering(tblItems, OrderField, Order);
    SetModified(true);
    // The item table has no AfterDelete handler, so the buttons are brought up to date by hand.
    UpdateFormActions();
}

void TfrmSuperbillEditor::MoveGroup(bool Up) {
    ZOLTTreeListLib::DBMoveNodeUpDown(tlsGroups, Up);
    SetModified(true);
    // Filtering again keeps the visible items in step with whichever group is current after the
    // move.
    RefreshItems();
}

void TfrmSuperbillEditor::MoveItem(bool Up) {
    ZOLTTreeListLib::DBMoveNodeUpDown(tlsItems, Up);
    SetModified(true);
    // RefreshItems would return to the first item; updating just the actions leaves the cursor
    // alone, so an item can be moved several places by repeated clicks.
    UpdateFormActions();
}

void TfrmSuperbillEditor::SortItems() {
    if (!tblItems->Active() || tblItems->RecordCount() < 2)
        return;
    if (!SbConfirm(SbEdText("Confirm"),
                   SbEdText("This will sort the items in alphabetical order by the item name.  "
                            "Are you sure you want to do this?")))
        return;
    // List and controls are held still during the walk, which would otherwise redraw them for each
    // row.
    tlsItems->LockRefresh();
    tblItems->DisableControls();
    // Numbering follows the name index: Lab, Exam and X-Ray at 0, 1 and 2 become Exam 0, Lab 1 and
    // X-Ray 2. The filter limits this to the current group, so the other groups keep their order.
    tblItems->SetIndexFieldNames(ItemNameField);
    // Each post moves the row in no index but the name's, so the walk stays in name order.
    int Order = 0;
    for (tblItems->First(); !tblItems->Eof(); tblItems->Next()) {
        tblItems->Edit();
        tblItems->FieldByName(OrderField)->SetAsInteger(Order++);
        tblItems->Post();
    }
    // Back to the usual index before the controls wake up, so the list shows the new numbers in
    // sequence.
    tblItems->SetIndexFieldNames(OrderField);
    tblItems->First();
    tblItems->EnableControls();
    tlsItems->UnlockRefresh();
    SetModified(true);
    UpdateFormActions();
}

void TfrmSuperbillEditor::Preview() {
    // The opener receives just the definition's ID, not the edited rows, so unsaved changes have
    // to be stored first. Declining the question or a failed save ends the preview.
    if (Modified() || tblMain->State() != TDataSetState::dsBrowse) {
        if (KelMsgBox(SbEdText("Confirm"), SbEdText("Confirm"),
                      SbEdText("The changes to this superbill must be saved before a preview can "
                               "be done.  Would you like to save now?"),
                      QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                      TZOLTMessageBoxButtons::fbYesNo, 0, 0, false) != TZOLTMessageBoxResult::frYes)
            return;
        if (!Save(false, false, true))
            return;
    }
    // Testing the slot here turns a missing opener into a readable message instead of a call
    // through null.
    if (!SuperbillSampleOpener())
        throw Exception(SbEdText("The superbill preview is not available."));
    SuperbillSampleOpener()(tblMain->FieldByName(SuperbillIDField)->AsInteger(), this);
}

bool AddSuperbillMDI(QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmSuperbillEditor>(&Application());
    return Editor->Add(ParentForm);
}

void EditSuperbillMDI(int SuperbillID, QWidget *ParentForm) {
    // Editors are identified by their key as text, so 42 is passed as "42"; DoDelete makes the
    // opposite conversion.
    EditorClassOf<TfrmSuperbillEditor>().NewOrShowExisting(QString::number(SuperbillID),
                                                           ParentForm);
}

// -- the sub-editors

namespace {

TDBEdit *SbEdit(TfrmZOLTEditorSADataset *Editor, QWidget *Parent, QFormLayout *Layout,
                const QString &Field, const QString &Caption, int Size) {
    auto *Edit = new TDBEdit(Editor);
    Edit->setParent(Parent);
    Edit->setObjectName(QStringLiteral("edt") + Field);
    Edit->SetDataSource(Editor->dsrMain);
    Edit->SetDataField(Field);
    // The limit equals the column's length, so typed text can't outgrow the field.
    Edit->setMaxLength(Size);
    Layout->addRow(Caption, Edit);
    return Edit;
}

// Refuses a blank field with the message at its control.
bool SbRequired(TfrmZOLTEditorSADataset *Editor, const QString &Field, QWidget *Control,
                const QString &Message) {
    // Text still sitting in a control is brought into the row before the field is read; otherwise
    // a name just typed could be reported as blank.
    if (Editor->cdsMain->State() != TDataSetState::dsBrowse)
        Editor->cdsMain->UpdateRecord();
    // A name made of spaces counts as blank. The trimming is for this test alone; the stored text
    // is not altered.
    if (!Editor->cdsMain->FieldByName(Field)->AsString().trimmed().isEmpty())
        return true;
    Editor->IssueAtControl(Control, SbEdText("Problem"), Message,
                           TZOLTFormUserNotificationType::untError);
    return false;
}

// A 'T'/'F' field as a check box of the row.
QCheckBox *SbFlag(TfrmZOLTEditorSADataset *Editor, QWidget *Parent, QFormLayout *Layout,
                  const QString &Field, const QString &Caption) {
    auto *Box = new QCheckBox(Caption, Parent);
    Layout->addRow(Box);
    QObject::connect(Box, &QCheckBox::toggled, Editor, [Editor, Field](bool On) {
        Guarded([&] {
            // Nothing is written when the field can't be found or already holds the value, so a
            // toggle without effect doesn't put the row into edit state.
            TField *Target = Editor->cdsMain->FindField(Field);
            const QString Value = On ? QStringLiteral("T") : QStringLiteral("F");
            if (!Target || Target->AsString() == Value)
                return;
            if (Editor->cdsMain->State() == TDataSetState::dsBrowse)
                Editor->cdsMain->Edit();
            Target->SetAsString(Value);
        });
    });
    return Box;
}

// The row goes back into the definition editor's table, which then has unsaved changes.
void SbSubSave(TfrmZOLTEditorSADataset *Editor) {
    // The sub-editor's row must be posted before ApplyUpdates passes it on. After UseCode it may
    // be posted already, and then this step is skipped.
    if (Editor->cdsMain->State() != TDataSetState::dsBrowse)
        Editor->cdsMain->Post();
    Editor->cdsMain->ApplyUpdates(0);
    // The cast yields null when the parent is no editor window; the row is still handed over, but
    // there is nothing to mark as modified.
    if (auto *Owner = dynamic_cast<TfrmZOLTEditorBase *>(Editor->ParentForm()))
        Owner->SetModified(true);
}

} // namespace

TfrmSuperbillGroupEditor::TfrmSuperbillGroupEditor(TComponent *AOwner)
    : TfrmZOLTEditorSADataset(AOwner) {
    SetCaption(SbEdText("Superbill Group Editor"));
    SetKeyField(GroupIDField);
    auto *Info = new QGroupBox(SbEdText("Group Information"), this);
    Info->setGeometry(8, 8, 380, 60);
    auto *InfoLayout = new QFormLayout(Info);
    edtName = SbEdit(this, Info, InfoLayout, QStringLiteral("SUPERBILLGROUPNAME"),
                     SbEdText("Group Name"), 30);
    auto *Format = new QGroupBox(SbEdText("Formatting Options"), this);
    Format->setGeometry(8, 74, 380, 70);
    auto *FormatLayout = new QFormLayout(Format);
    chkColumnBreak = SbFlag(this, Format, FormatLayout, QStringLiteral("COLUMNBREAK"),
                            SbEdText("Force a new column for this group"));
    chkPageBreak = SbFlag(this, Format, FormatLayout, QStringLiteral("PAGEBREAK"),
                          SbEdText("Force a new page for this group"));
    dsrMain->OnDataChange = [this](TObject *, TField *) {
        if (!cdsMain->Active() || cdsMain->IsEmpty())
            return;
        for (const auto &[Box, Field] :
             {std::pair{chkColumnBreak, "COLUMNBREAK"}, std::pair{chkPageBreak, "PAGEBREAK"}}) {
            // Showing a row must not look like a click. Unblocked, moving from a checked row to
            // one with an empty flag would run SbFlag's handler and write 'F' into it. Whatever
            // isn't "T" is shown unchecked.
            const QSignalBlocker Block(Box);
            Box->setChecked(cdsMain->FieldByName(QLatin1String(Field))->AsString() ==
                            QLatin1String("T"));
        }
    };
}

TfrmSuperbillGroupEditor::~TfrmSuperbillGroupEditor() = default;

bool TfrmSuperbillGroupEditor::Add(int SuperbillID, TDataSet *Groups, QWidget *AParentForm) {
    // Both values are stored before the inherited Add because NewRecord reads them.
    FSuperbillID = SuperbillID;
    // Orders start at 0, so the row count is the next free number: groups at 0, 1 and 2 give the
    // new one 3. This holds as long as deletes leave no gaps.
    FOrderID = Groups->RecordCount();
    return TfrmZOLTEditorSADataset::Add(Groups, AParentForm);
}

void TfrmSuperbillGroupEditor::NewRecord() {
    TfrmZOLTEditorSADataset::NewRecord();
    // The key is assigned when the row is created, not when the superbill is saved, so items can
    // already refer to a group that the server hasn't seen.
    cdsMain->FieldByName(GroupIDField)
        ->SetValue(ZOLTEditorNewKey(cdsMain, GroupIDField, QStringLiteral("SBGROUPS"), {}));
    cdsMain->FieldByName(SuperbillIDField)->SetAsInteger(FSuperbillID);
    cdsMain->FieldByName(QStringLiteral("COLUMNBREAK"))->SetAsString(QStringLiteral("F"));
    cdsMain->FieldByName(QStringLiteral("PAGEBREAK"))->SetAsString(QStringLiteral("F"));
    cdsMain->FieldByName(OrderField)->SetAsInteger(FOrderID);
}

void TfrmSuperbillGroupEditor::SaveChanges() {
    TfrmZOLTEditorSADataset::SaveChanges();
    SbSubSave(this);
}

bool TfrmSuperbillGroupEditor::CheckValidity() {
    // The inherited checks run first, and if they fail the name isn't tested, so the user gets one
    // problem at a time.
    return TfrmZOLTEditorSADataset::CheckValidity() &&
           SbRequired(this, QStringLiteral("SUPERBILLGROUPNAME"), edtName,
                      SbEdText("Superbill Group Name cannot be blank.  Please enter a value for "
                               "it."));
}

void TfrmSuperbillGroupEditor::FormNeedString(int Kind, QString &Text) {
    // The inherited text stays in place for kinds other than 3 and 4, which differ here just in
    // capitals.
    TfrmZOLTEditorSADataset::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = SbEdText("Superbill Group");
    else if (Kind == 4)
        Text = SbEdText("superbill group");
}

// Takes the row picked in a search window and hands its code and name to the item editor. One
// receiver serves both searches; the editor's FFromProcedures tells it which field names to read.
class TfrmSuperbillItemEditor::TReceiver : public TZOLTInterfacedObject,
                                           public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    explicit TReceiver(TfrmSuperbillItemEditor *Editor)
        : FEditor(Editor) {}

    // The manager's current row is the chosen one.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &, bool,
                                TZOLTSearchCancel &) override {
        auto *Manager = dynamic_cast<TfrmZOLTSearchExBaseDA *>(SearchForm);
        // Ends quietly when the editor has gone, when the sender isn't a search window of the
        // expected class, or when it has no row to offer.
        if (!FEditor || !Manager || !Manager->dtSearch->Active() || Manager->dtSearch->IsEmpty())
            return;
        TDataSet *Row = Manager->dtSearch;
        if (FEditor->FFromProcedures) {
            const TProcedureDataIncludeSharedFields &F = ProcedureDataIncludeShared().Fields();
            FEditor->UseCode(Row->FieldByName(F.ProcedureCode)->AsString(),
                             Row->FieldByName(F.ProcedureCodeName)->AsString());
        } else {
            const TDiagnosisDataIncludeSharedFields &F = DiagnosisDataIncludeShared().Fields();
            FEditor->UseCode(Row->FieldByName(F.DiagnosisCode)->AsString(),
                             Row->FieldByName(F.DiagnosisCodeName)->AsString());
        }
    }

private:
    // A QPointer turns null when the editor is destroyed, so a result that arrives late finds no
    // dangling pointer.
    QPointer<TfrmSuperbillItemEditor> FEditor;
};

TfrmSuperbillItemEditor::TfrmSuperbillItemEditor(TComponent *AOwner)
    : TfrmZOLTEditorSADataset(AOwner) {
    SetCaption(SbEdText("Superbill Item Editor"));
    SetKeyField(ItemIDField);
    // Kept in a member so that the receiver is still there when a selection comes back.
    FReceiver = TInterfacePtr<IZOLTSearchSelectResult>(NewInterfaced<TReceiver>(this));
    auto *Bar = new QToolBar(this);
    Bar->setGeometry(8, 4, 380, 28);
    actSelectProcedure = SbAction(Bar, "Select Procedure", this, [this] { SelectProcedure(); });
    actSelectDiagnosis = SbAction(Bar, "Select Diagnosis", this, [this] { SelectDiagnosis(); });
    auto *Info = new QGroupBox(SbEdText("Item Information"), this);
    Info->setGeometry(8, 36, 380, 90);
    auto *Layout = new QFormLayout(Info);
    edtName = SbEdit(this, Info, Layout, ItemNameField, SbEdText("Item Name"), 30);
    edtCode = SbEdit(this, Info, Layout, ItemCodeField, SbEdText("Code"), 10);
}

TfrmSuperbillItemEditor::~TfrmSuperbillItemEditor() = default;

bool TfrmSuperbillItemEditor::Add(int GroupID, TDataSet *Items, QWidget *AParentForm) {
    FGroupID = GroupID;
    // Items is the main window's table, filtered to the current group, so the count gives the next
    // order inside that group.
    FOrderID = Items->RecordCount();
    return TfrmZOLTEditorSADataset::Add(Items, AParentForm);
}

void TfrmSuperbillItemEditor::NewRecord() {
    TfrmZOLTEditorSADataset::NewRecord();
    cdsMain->FieldByName(ItemIDField)
        ->SetValue(ZOLTEditorNewKey(cdsMain, ItemIDField, QStringLiteral("SBITEMS"), {}));
    // Ties the item to the group that was current when Add was called; this is the value
    // RefreshItems filters on.
    cdsMain->FieldByName(GroupIDField)->SetAsInteger(FGroupID);
    cdsMain->FieldByName(OrderField)->SetAsInteger(FOrderID);
}

void TfrmSuperbillItemEditor::SaveChanges() {
    TfrmZOLTEditorSADataset::SaveChanges();
    SbSubSave(this);
}

bool TfrmSuperbillItemEditor::CheckValidity() {
    return TfrmZOLTEditorSADataset::CheckValidity() &&
           SbRequired(this, ItemNameField, edtName,
                      SbEdText("Superbill item name cannot be blank.  Please enter a value for "
                               "it."));
}

void TfrmSuperbillItemEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditorSADataset::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = SbEdText("Superbill Item");
    else if (Kind == 4)
        Text = SbEdText("superbill item");
}

void TfrmSuperbillItemEditor::SelectProcedure() {
    // Set before the search starts, because the receiver consults it when the result arrives. A
    // wrong value would make it look for diagnosis fields in a procedure row.
    FFromProcedures = true;
    ZOLTManagers()->Select(ProcedureDataIncludeShared().DataID(), this, false, false, nullptr,
                           FReceiver.get(), nullptr);
}

void TfrmSuperbillItemEditor::SelectDiagnosis() {
    FFromProcedures = false;
    ZOLTManagers()->Select(DiagnosisDataIncludeShared().DataID(), this, false, false, nullptr,
                           FReceiver.get(), nullptr);
}

void TfrmSuperbillItemEditor::UseCode(const QString &Code, const QString &Name) {
    if (cdsMain->State() == TDataSetState::dsBrowse)
        cdsMain->Edit();
    // Cut to the column lengths of 30 and 10, the same limits the edit boxes have: a code of 14
    // characters keeps its first 10. Whatever was typed in either field is replaced.
    cdsMain->FieldByName(ItemNameField)->SetAsString(Name.left(30));
    cdsMain->FieldByName(ItemCodeField)->SetAsString(Code.left(10));
    cdsMain->Post();
}

namespace {
// Runs at load time and ties the editor class to the same data ID the record kind carries. The ID
// comes from a function rather than a global constant, so it doesn't matter which file is
// initialized first.
const TZOLTEditorRegistrar SuperbillEditorRegistrar(SuperbillDataIncludeShared::DataID(),
                                                    EditorClassOf<TfrmSuperbillEditor>());
} // namespace
