#include "uVitalGroupEditor.h"

#include "uChartsGlobals.h"
#include "uReadDefinitionIncludeShared.h"
#include "uReadDefinitionManager.h"
#include "uReadDefinitionSvcClients.h"
#include "uVitalItemEditor.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uZOLTEventDirector.h"
#include "uZOLTTreeListLib.h"

#include "ZOLT.DB.Lib.h"

#include "KVSvrCharts_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmVitalGroupEditor, TfrmKelvaRecordKindEditor)

namespace {

QString VgText(const char *Source) {
    return QCoreApplication::translate("uVitalGroupEditor", Source);
}

const QString VgGroupIDField = QStringLiteral("VITALGROUPID");
const QString VgGroupNameField = QStringLiteral("VITALGROUPNAME");
const QString VgGroupInactiveField = QStringLiteral("VITALGROUPINACTIVE");
const QString VgLinkIDField = QStringLiteral("VITALLINKID");
const QString VgDefinitionIDField = QStringLiteral("READDEFINITIONID");
const QString VgNameField = QStringLiteral("READNAME");
const QString VgOrderField = QStringLiteral("ORDERID");
const QString VgCopyField = QStringLiteral("COPYPREVIOUSVALUE");
const QString VgImageField = QStringLiteral("IMAGEINDEX");

QImage VitalsImage() {
    const QImage Image =
        ChartsGlobals() ? ChartsGlobals()->Image(QStringLiteral("VitalsSmall")) : QImage();
    return Image.isNull() ? Image : Image.scaled(16, 16);
}

// A field the server fills and the new rows show: written here, never sent.
void SetShownField(TDataSet &Data, const QString &FieldName, const Variant &Value) {
    TField *Field = Data.FieldByName(FieldName);
    const bool ReadOnly = Field->ReadOnly();
    Field->SetReadOnly(false);
    Field->SetValue(Value);
    Field->SetReadOnly(ReadOnly);
}

} // namespace

const TKelvaRecordKind &VitalGroupRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QLatin1String(ReadDefDataIDs::VitalGroups);
        K.DisplayName = VgText("Vital Group");
        K.ServiceName = QStringLiteral("VitalGroupSvc");
        K.KeyField = VgGroupIDField;
        K.EditorCaption = VgText("Vital Group");
        K.EditorTable = QStringLiteral("VitalGroupEditor");
        K.DatabaseTable = QLatin1String(ReadDefTables::VitalGroups);
        K.EditorFields = {{VgGroupIDField, F::ftString, 32, {}},
                          {VgGroupNameField, F::ftString, 30, VgText("Vital Group Name")},
                          {VgGroupInactiveField, F::ftString, 1, {}}};
        K.Rules = {TKelvaRecordKindRule::Required(
            VgGroupNameField, VgText("The vital group needs a name.  Please enter one."))};
        K.ManagerCaption = VgText("Vital Group Manager");
        K.ManagerTable = QStringLiteral("VitalGroupManager");
        K.ManagerFields = {{VgGroupIDField, F::ftString, 32, {}},
                           {VgGroupNameField, F::ftString, 30, VgText("Vital Group Name")},
                           {VgGroupInactiveField, F::ftString, 1, VgText("Inactive"), false, true}};
        K.ActiveField = VgGroupInactiveField;
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TfrmVitalGroupEditor::TfrmVitalGroupEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, VitalGroupRecordKind(), false) {
    using B = TZOLTEditorButton;
    SetButtons(EditorButtons(
        {B::oebSaveAndClose, B::oebSaveAndAdd, B::oebSave, B::oebCancel, B::oebClose, B::oebHelp}));
    resize(700, 460);
    edtName = AddLabelledEdit(*VitalGroupRecordKind().FindEditorField(VgGroupNameField), this, 130,
                              12, 260, 118);
    chkInactive = KelvaAddressBook::NewFlagCheck(this, dsrMain, VgGroupInactiveField,
                                                 VgText("Vital Group Inactive"), 40,
                                                 [this] { SetModified(true); });
    chkInactive->setGeometry(130, 40, 260, 20);

    // -- the group's vitals, on the left
    lblSelected = new QLabel(VgText("Selected Vitals"), this);
    lblSelected->setGeometry(8, 72, 330, 17);
    barSelected = new QToolBar(this);
    barSelected->setObjectName(QStringLiteral("barSelected"));
    barSelected->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barSelected->setGeometry(8, 90, 330, 28);
    itmRemoveFromSelected = barSelected->addAction(VgText("Remove From Selected"));
    itmRemoveFromSelected->setObjectName(QStringLiteral("itmRemoveFromSelected"));
    itmMoveUp = barSelected->addAction(VgText("Move Up"));
    itmMoveUp->setObjectName(QStringLiteral("itmMoveUp"));
    itmMoveDown = barSelected->addAction(VgText("Move Down"));
    itmMoveDown->setObjectName(QStringLiteral("itmMoveDown"));
    connect(itmRemoveFromSelected, &QAction::triggered, this,
            [this] { Guarded([this] { RemoveFromSelected(); }); });
    connect(itmMoveUp, &QAction::triggered, this,
            [this] { Guarded([this] { MoveSelected(true); }); });
    connect(itmMoveDown, &QAction::triggered, this,
            [this] { Guarded([this] { MoveSelected(false); }); });

    tblLinks = KelvaAddressBook::NewDetailTable(
        this, rdaMain, QStringLiteral("VitalGroupLinks"), VgLinkIDField,
        {{VgLinkIDField, TFieldType::ftString, 32, {}},
         {VgGroupIDField, TFieldType::ftString, 32, {}},
         {VgDefinitionIDField, TFieldType::ftString, 32, {}},
         {VgNameField, TFieldType::ftString, 100, {}},
         {VgOrderField, TFieldType::ftInteger, 0, {}},
         {VgCopyField, TFieldType::ftString, 1, {}},
         {VgImageField, TFieldType::ftInteger, 0, {}}},
        VgGroupIDField);
    tblLinks->SetIndexFieldNames(VgOrderField);
    dsrLinks = new TDataSource(this);
    dsrLinks->SetDataSet(tblLinks);
    tlsSelected = new TdxDBTreeList(this);
    tlsSelected->setObjectName(QStringLiteral("tlsSelected"));
    tlsSelected->setParent(this);
    tlsSelected->setGeometry(8, 120, 330, 320);
    tlsSelected->SetDataSource(dsrLinks);
    tlsSelected->SetKeyField(VgLinkIDField);
    tlsSelected->SetDragMode(TTreeListDragMode::dmAutomatic);
    auto *Images = new TCustomImageList(this);
    Images->SetSize(16, 16);
    if (const QImage Image = VitalsImage(); !Image.isNull())
        Images->Add(Image);
    tlsSelected->SetImages(Images);
    tlsSelected->SetImageIndexField(VgImageField);
    TTreeListColumn *Vital = tlsSelected->CreateColumn();
    Vital->SetFieldName(VgNameField);
    Vital->SetCaption(VgText("Vital"));
    Vital->SetReadOnly(true);
    Vital->SetWidth(180);
    colCopyPreviousValue = tlsSelected->CreateColumn();
    colCopyPreviousValue->SetFieldName(VgCopyField);
    colCopyPreviousValue->SetCaption(VgText("Copy Previous Value"));
    colCopyPreviousValue->SetReadOnly(true);
    colCopyPreviousValue->SetKind(TTreeListColumnKind::ckCheck);
    colCopyPreviousValue->SetWidth(130);
    colCopyPreviousValue->SetValueChecked(QStringLiteral("T"));
    colCopyPreviousValue->SetValueUnchecked(QStringLiteral("F"));
    // Dropped links take their new places as the group's order, from 0.
    tlsSelected->OnMoveTo = [this](TObject *Sender, TTreeListNode *AttachNode,
                                   TNodeAttachMode AttachMode, QList<TTreeListNode *> &Nodes,
                                   bool &IsCopy, bool &Done) {
        ZOLTTreeListLib::DBTreeListMoveTo(Sender, AttachNode, AttachMode, Nodes, IsCopy, Done,
                                          nullptr, tblLinks->FieldByName(VgOrderField), true);
        Done = true;
        SetModified(true);
        UpdateActions();
    };
    tlsSelected->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) {
        UpdateActions();
    };
    tlsSelected->viewport()->installEventFilter(this);
    lblNoSelected = new QLabel(VgText("There are no vitals selected for this group.  Select "
                                      "vitals from the list at right."),
                               this);
    lblNoSelected->setWordWrap(true);
    lblNoSelected->setGeometry(16, 150, 310, 40);

    // -- the available vitals, on the right
    lblAvailable = new QLabel(VgText("Available Vitals"), this);
    lblAvailable->setGeometry(350, 72, 330, 17);
    barAvailable = new QToolBar(this);
    barAvailable->setObjectName(QStringLiteral("barAvailable"));
    barAvailable->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barAvailable->setGeometry(350, 90, 330, 28);
    itmAddToSelected = barAvailable->addAction(VgText("Add To Selected"));
    itmAddToSelected->setObjectName(QStringLiteral("itmAddToSelected"));
    itmAddVital = barAvailable->addAction(VgText("Add"));
    itmAddVital->setObjectName(QStringLiteral("itmAddVital"));
    itmEditVital = barAvailable->addAction(VgText("&Edit"));
    itmEditVital->setObjectName(QStringLiteral("itmEditVital"));
    itmDeleteVital = barAvailable->addAction(VgText("&Delete"));
    itmDeleteVital->setObjectName(QStringLiteral("itmDeleteVital"));
    itmDeleteVital->setVisible(false);
    itmManageVitals = barAvailable->addAction(VgText("Manage Vitals"));
    itmManageVitals->setObjectName(QStringLiteral("itmManageVitals"));
    connect(itmAddToSelected, &QAction::triggered, this,
            [this] { Guarded([this] { AddToSelected(); }); });
    connect(itmAddVital, &QAction::triggered, this, [this] {
        Guarded([this] { EditorClassOf<TfrmVitalItemEditor>().Create(&Application())->Add(this); });
    });
    connect(itmEditVital, &QAction::triggered, this,
            [this] { Guarded([this] { EditAvailable(); }); });
    connect(itmManageVitals, &QAction::triggered, this, [this] {
        Guarded([this] {
            uReadDefinitionManager::ManageReadDefinitions({TReadDefItemType::rdVital}, this);
        });
    });
    lbxAvailable = new QListWidget(this);
    lbxAvailable->setObjectName(QStringLiteral("lbxAvailable"));
    lbxAvailable->setGeometry(350, 120, 330, 320);
    connect(lbxAvailable, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded([this] { AddToSelected(); }); });
    connect(lbxAvailable, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
    lblNoAvailable = new QLabel(VgText("There are no available vitals.  Click the \"Add\" button "
                                       "to create a new vital."),
                                this);
    lblNoAvailable->setWordWrap(true);
    lblNoAvailable->setGeometry(358, 150, 310, 40);

    tblActiveVitals = new TDAMemDataTable(this);
    tblActiveVitals->SetName(QStringLiteral("tblActiveVitals"));
    tblActiveVitals->SetRemoteDataAdapter(rdaMain);
    tblActiveVitals->SetLogicalName(QStringLiteral("ActiveVitalsReadDefinitions"));
    tblActiveVitals->FieldDefs().Add(VgDefinitionIDField, TFieldType::ftString, 32).ProviderFlags |=
        ProviderFlag(TProviderFlag::pfInKey);
    tblActiveVitals->FieldDefs().Add(VgNameField, TFieldType::ftString, 100);

    // The available list follows the definitions the server reports changed.
    if (TZOLTEventDirector *Director = ZOLTEventDirector()) {
        Director->AddDataTypeID(QLatin1String(ReadDefDataIDs::ReadDefinitions));
        FSubscribed = true;
    }
}

TfrmVitalGroupEditor::~TfrmVitalGroupEditor() {
    if (FSubscribed)
        if (TZOLTEventDirector *Director = ZOLTEventDirector())
            Director->RemoveDataTypeID(QLatin1String(ReadDefDataIDs::ReadDefinitions));
    tlsSelected->OnMoveTo = nullptr;
    tlsSelected->OnChangeNode = nullptr;
}

void TfrmVitalGroupEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                  bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, VitalGroupRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmVitalGroupEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    if (PKValue.isEmpty())
        return;
    TVitalGroupSvcClient Client;
    Client.Svc()->DeleteVitalGroup(PKValue);
    ReadDefMessages::Send(ReadDefMessages::GroupDeleted, PKValue);
}

void TfrmVitalGroupEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(VgGroupInactiveField)->SetAsString(QStringLiteral("F"));
    KelvaAddressBook::ShowFlagChecks(this);
}

void TfrmVitalGroupEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    tblLinks->Close();
    tblLinks->Params().FindParam(VgGroupIDField)->SetValue(Variant(PKValue()));
    tblLinks->Open();
    KelvaAddressBook::ShowFlagChecks(this);
    LoadAvailableVitals();
}

void TfrmVitalGroupEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    for (TDataSet *Table : {static_cast<TDataSet *>(tblMain), static_cast<TDataSet *>(tblLinks)})
        if (Table->State() != TDataSetState::dsBrowse)
            Table->Post();
    rdaMain->ApplyUpdates({tblMain, tblLinks});
    if (tblMain->GetDelta()->Count() == 0 && tblLinks->GetDelta()->Count() == 0)
        ReadDefMessages::Send(ReadDefMessages::GroupSaved, PKValue());
}

void TfrmVitalGroupEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                       TZOLTMessageParam Param2) {
    TfrmKelvaRecordKindEditor::HandMessage(Sender, Msg, Param1, Param2);
    using namespace ReadDefMessages;
    if (Msg == DefinitionSaved || Msg == DefinitionDeleted || Msg == GroupSaved)
        LoadAvailableVitals();
}

void TfrmVitalGroupEditor::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmKelvaRecordKindEditor::HandMessageEx(Sender, Msg);
    if (Msg && Msg->IsType(QLatin1String(ReadDefDataIDs::ReadDefinitions)))
        LoadAvailableVitals();
}

QStringList TfrmVitalGroupEditor::LinkedDefinitionIDs() const {
    QStringList IDs;
    if (!tblLinks->Active())
        return IDs;
    const TBookmark Mark = tblLinks->GetBookmark();
    for (tblLinks->First(); !tblLinks->Eof(); tblLinks->Next())
        IDs << tblLinks->FieldByName(VgDefinitionIDField)->AsString();
    tblLinks->GotoBookmark(Mark);
    return IDs;
}

QStringList TfrmVitalGroupEditor::AvailableDefinitionIDs() const {
    QStringList IDs;
    for (int I = 0; I < lbxAvailable->count(); ++I)
        IDs << lbxAvailable->item(I)->data(Qt::UserRole).toString();
    return IDs;
}

void TfrmVitalGroupEditor::LoadAvailableVitals() {
    FAvailable.clear();
    tblActiveVitals->Close();
    tblActiveVitals->Open();
    const QStringList Linked = LinkedDefinitionIDs();
    for (tblActiveVitals->First(); !tblActiveVitals->Eof(); tblActiveVitals->Next()) {
        const QString ID = tblActiveVitals->FieldByName(VgDefinitionIDField)->AsString();
        FAvailable.push_back(
            {ID, tblActiveVitals->FieldByName(VgNameField)->AsString(), Linked.contains(ID)});
    }
    ShowAvailable();
    lbxAvailable->setCurrentRow(lbxAvailable->count() > 0 ? 0 : -1);
    UpdateActions();
}

void TfrmVitalGroupEditor::ShowAvailable() {
    const QString Current = FocusedAvailableID();
    lbxAvailable->clear();
    const QIcon Icon(QPixmap::fromImage(VitalsImage()));
    for (const TAvailableVital &Vital : FAvailable) {
        if (Vital.Selected)
            continue;
        auto *Item = new QListWidgetItem(Icon, Vital.Name, lbxAvailable);
        Item->setData(Qt::UserRole, Vital.ID);
        if (Vital.ID == Current)
            lbxAvailable->setCurrentItem(Item);
    }
}

QString TfrmVitalGroupEditor::FocusedAvailableID() const {
    const QListWidgetItem *Item = lbxAvailable->currentItem();
    return Item ? Item->data(Qt::UserRole).toString() : QString();
}

bool TfrmVitalGroupEditor::LocateFocusedLink() {
    TTreeListNode *Node = tlsSelected->FocusedNode();
    return Node && tblLinks->Locate(VgLinkIDField, Node->KeyValue());
}

void TfrmVitalGroupEditor::AddToSelected() {
    const QString ID = FocusedAvailableID();
    if (ID.isEmpty() || !itmAddToSelected->isEnabled() || !tblLinks->Active() ||
        LinkedDefinitionIDs().contains(ID))
        return;
    auto Vital = std::find_if(FAvailable.begin(), FAvailable.end(),
                              [&ID](const TAvailableVital &V) { return V.ID == ID; });
    if (Vital == FAvailable.end())
        return;
    const int NextRow = lbxAvailable->currentRow();
    const Variant FocusedLink =
        tlsSelected->FocusedNode() ? tlsSelected->FocusedNode()->KeyValue() : Variant();
    const int Count = tblLinks->RecordCount();
    tblLinks->Append();
    tblLinks->FieldByName(VgLinkIDField)->SetAsString(NeedNewStringID());
    tblLinks->FieldByName(VgGroupIDField)->SetAsString(PKValue());
    tblLinks->FieldByName(VgDefinitionIDField)->SetAsString(ID);
    SetShownField(*tblLinks, VgNameField, Variant(Vital->Name));
    SetShownField(*tblLinks, VgImageField, Variant(0));
    tblLinks->FieldByName(VgOrderField)->SetAsInteger(Count);
    tblLinks->FieldByName(VgCopyField)->SetAsString(QStringLiteral("F"));
    tblLinks->Post();
    if (!VarIsClear(FocusedLink))
        tblLinks->Locate(VgLinkIDField, FocusedLink);
    Vital->Selected = true;
    ShowAvailable();
    lbxAvailable->setCurrentRow(std::min(NextRow, lbxAvailable->count() - 1));
    SetModified(true);
    UpdateActions();
}

void TfrmVitalGroupEditor::RemoveFromSelected() {
    if (!itmRemoveFromSelected->isEnabled() || !LocateFocusedLink())
        return;
    const QString ID = tblLinks->FieldByName(VgDefinitionIDField)->AsString();
    for (TAvailableVital &Vital : FAvailable)
        if (Vital.ID == ID)
            Vital.Selected = false;
    ShowAvailable();
    const int Removed = tblLinks->FieldByName(VgOrderField)->AsInteger();
    tblLinks->Delete();
    SetModified(true);
    RenumberLinks(Removed);
    UpdateActions();
}

void TfrmVitalGroupEditor::RenumberLinks(int RemovedOrderID) {
    ZOLTDBLib::UpdateDatasetOrdering(tblLinks, VgOrderField, RemovedOrderID);
}

void TfrmVitalGroupEditor::MoveSelected(bool Up) {
    if (!(Up ? itmMoveUp : itmMoveDown)->isEnabled())
        return;
    ZOLTTreeListLib::DBMoveNodeUpDown(tlsSelected, Up);
    SetModified(true);
    UpdateActions();
}

void TfrmVitalGroupEditor::ToggleCopyPreviousValue(const QString &VitalLinkID) {
    if (ReadOnly() || !tblLinks->Locate(VgLinkIDField, Variant(VitalLinkID)))
        return;
    TField *Copy = tblLinks->FieldByName(VgCopyField);
    tblLinks->Edit();
    Copy->SetAsString(Copy->AsString() == QLatin1String("T") ? QStringLiteral("F")
                                                             : QStringLiteral("T"));
    tblLinks->Post();
    SetModified(true);
}

void TfrmVitalGroupEditor::EditAvailable() {
    const QString ID = FocusedAvailableID();
    if (!ID.isEmpty() && itmEditVital->isEnabled())
        EditorClassOf<TfrmVitalItemEditor>().NewOrShowExisting(ID, this);
}

void TfrmVitalGroupEditor::UpdateActions() {
    const bool Available = lbxAvailable->count() > 0;
    itmEditVital->setEnabled(Available);
    itmAddToSelected->setEnabled(Available && !ReadOnly());
    lblNoAvailable->setVisible(!Available);
    lbxAvailable->setVisible(Available);
    const int Count = tblLinks->Active() ? tblLinks->RecordCount() : 0;
    const bool Remove = Count > 0 && !ReadOnly();
    itmRemoveFromSelected->setEnabled(Remove);
    const TTreeListNode *Node = tlsSelected->FocusedNode();
    const int Index = Node ? Node->Index() : -1;
    itmMoveUp->setEnabled(Remove && Index > 0);
    itmMoveDown->setEnabled(Remove && Index >= 0 && Index < Count - 1);
    lblNoSelected->setVisible(Count == 0);
    tlsSelected->setVisible(Count > 0);
}

bool TfrmVitalGroupEditor::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == tlsSelected->viewport() && (Event->type() == QEvent::MouseButtonPress ||
                                               Event->type() == QEvent::MouseButtonDblClick)) {
        const auto *Mouse = static_cast<QMouseEvent *>(Event);
        const TTreeListHitInfo Hit = tlsSelected->GetHitInfo(Mouse->position().toPoint());
        if (Hit.Node && Mouse->button() == Qt::LeftButton) {
            bool Handled = false;
            Guarded([&] {
                if (Hit.Column == colCopyPreviousValue) {
                    // A press on the check toggles it; the second press of a double click too.
                    ToggleCopyPreviousValue(Hit.Node->KeyValue().AsString());
                    Handled = true;
                } else if (Event->type() == QEvent::MouseButtonDblClick) {
                    tblLinks->Locate(VgLinkIDField, Hit.Node->KeyValue());
                    RemoveFromSelected();
                    Handled = true;
                }
            });
            if (Handled)
                return true;
        }
    }
    return TfrmKelvaRecordKindEditor::eventFilter(Watched, Event);
}

namespace {
const TZOLTEditorRegistrar VitalGroupEditorRegistrar(QLatin1String(ReadDefDataIDs::VitalGroups),
                                                     EditorClassOf<TfrmVitalGroupEditor>());
} // namespace
