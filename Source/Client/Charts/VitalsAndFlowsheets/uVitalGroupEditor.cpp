/*
 * Edits one vital group: its name, its inactive flag and the ordered list of vitals linked to it.
 * The group's row is in tblMain and its links in tblLinks, both reached through rdaMain; FPicker
 * works on the links and on the two lists on screen. A user action is checked against the enabled
 * state of its toolbar item, changes the link rows, then marks the record modified and refreshes
 * the actions. OpenDatasets fills the tables, SaveChanges sends both in one update and announces
 * the group, and messages about readings or groups reload the available vitals.
 */
#include "uVitalGroupEditor.h"

#include "uChartsGlobals.h"
#include "uReadDefinitionIncludeShared.h"
#include "uReadDefinitionManager.h"
#include "uReadDefinitionPicker.h"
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

// Looks the text up under the fixed context "uVitalGroupEditor". Translations are filed by context
// and source text, so changing either loses the translation and shows the source text.
QString VgText(const char *Source) {
    return QCoreApplication::translate("uVitalGroupEditor", Source);
}

// The group ID's name has three uses: key of the main table, link column in "VitalGroupLinks" and
// name of the parameter that OpenDatasets sets. The names must stay the same in all of them.
const QString VgGroupIDField = QStringLiteral("VITALGROUPID");
const QString VgGroupNameField = QStringLiteral("VITALGROUPNAME");
const QString VgGroupInactiveField = QStringLiteral("VITALGROUPINACTIVE");
const QString VgLinkIDField = QStringLiteral("VITALLINKID");
const QString VgDefinitionIDField = QStringLiteral("READDEFINITIONID");
const QString VgNameField = QStringLiteral("READNAME");
const QString VgOrderField = QStringLiteral("ORDERID");
const QString VgCopyField = QStringLiteral("COPYPREVIOUSVALUE");
const QString VgImageField = QStringLiteral("IMAGEINDEX");

// Gives a null image when there are no charts globals or no such picture; that one is returned as
// it is, since there is nothing to scale. Otherwise the result is exactly 16 by 16, so a picture
// that isn't square is stretched.
QImage VitalsImage() {
    const QImage Image =
        ChartsGlobals() ? ChartsGlobals()->Image(QStringLiteral("VitalsSmall")) : QImage();
    return Image.isNull() ? Image : Image.scaled(16, 16);
}

} // namespace

// The description is built once, on the first call, and the same object is returned from then on,
// so callers may keep the reference. Its captions are translated at that moment and don't follow a
// later change of language. It reads the field name constants above, so it must not be called from
// another file's static initialiser, which may run before they exist.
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
        // The key and name lengths repeat those of EditorFields (32 and 30); change them together,
        // or the manager and the editor disagree on how long a name may be.
        K.ManagerFields = {{VgGroupIDField, F::ftString, 32, {}},
                           {VgGroupNameField, F::ftString, 30, VgText("Vital Group Name")},
                           {VgGroupInactiveField, F::ftString, 1, VgText("Inactive"), false, true}};
        K.ActiveField = VgGroupInactiveField;
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// Builds the controls and tables first and the picker last, because the picker takes references to
// the link table and both lists. Signals connected before that can already reach UpdateActions,
// which returns while FPicker is empty.
TfrmVitalGroupEditor::TfrmVitalGroupEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, VitalGroupRecordKind(), false) {
    using B = TZOLTEditorButton;
    SetButtons(EditorButtons(
        {B::oebSaveAndClose, B::oebSaveAndAdd, B::oebSave, B::oebCancel, B::oebClose, B::oebHelp}));
    resize(700, 460);
    // The result of FindEditorField is dereferenced at once, so the name field must remain in the
    // EditorFields of VitalGroupRecordKind.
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
    // Sorting by ORDERID makes the row order of the links the group's order of vitals.
    tblLinks->SetIndexFieldNames(VgOrderField);
    dsrLinks = new TDataSource(this);
    dsrLinks->SetDataSet(tblLinks);
    tlsSelected = TReadDefinitionPicker::NewSelectedList(this, this, dsrLinks, VgLinkIDField,
                                                         VitalsImage(), VgText("Vital"), 180);
    tlsSelected->setGeometry(8, 120, 330, 320);
    colCopyPreviousValue = tlsSelected->CreateColumn();
    colCopyPreviousValue->SetFieldName(VgCopyField);
    colCopyPreviousValue->SetCaption(VgText("Copy Previous Value"));
    // The column can't be edited in the list itself. A press on its check goes through eventFilter
    // to ToggleCopyPreviousValue, which respects ReadOnly and marks the record modified.
    colCopyPreviousValue->SetReadOnly(true);
    colCopyPreviousValue->SetKind(TTreeListColumnKind::ckCheck);
    colCopyPreviousValue->SetWidth(130);
    // These two values must stay the ones that AddToSelected and ToggleCopyPreviousValue write
    // into the field.
    colCopyPreviousValue->SetValueChecked(QStringLiteral("T"));
    colCopyPreviousValue->SetValueUnchecked(QStringLiteral("F"));
    // Mouse events of a scrolling widget arrive at its viewport, so a filter on tlsSelected itself
    // would not see the presses.
    tlsSelected->viewport()->installEventFilter(this);
    // The hint lies over the area of the list; UpdateActions shows either the hint or the list,
    // never both.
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
    // The new editor is owned by the application and not by this form, so closing the group editor
    // doesn't destroy it along with its own children.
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
    // A double click comes here even when the toolbar item is disabled, which is why AddToSelected
    // tests the item's state itself.
    connect(lbxAvailable, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded([this] { AddToSelected(); }); });
    connect(lbxAvailable, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
    lblNoAvailable = new QLabel(VgText("There are no available vitals.  Click the \"Add\" button "
                                       "to create a new vital."),
                                this);
    lblNoAvailable->setWordWrap(true);
    lblNoAvailable->setGeometry(358, 150, 310, 40);

    tblActiveVitals = TReadDefinitionPicker::NewReadingsTable(
        this, rdaMain, QStringLiteral("ActiveVitalsReadDefinitions"));

    // The first callback marks the record modified as well as refreshing the actions; the second
    // only refreshes them, so that it never makes an untouched group look changed.
    FPicker = std::make_unique<TReadDefinitionPicker>(
        *tblLinks, *tlsSelected, *lbxAvailable,
        TReadDefinitionPicker::TFields{VgLinkIDField, VgGroupIDField},
        QIcon(QPixmap::fromImage(VitalsImage())),
        [this] {
            SetModified(true);
            UpdateActions();
        },
        [this] { UpdateActions(); });
}

// Defined here, where the picker's full type is included, because std::unique_ptr needs the
// complete type to delete it.
TfrmVitalGroupEditor::~TfrmVitalGroupEditor() = default;

void TfrmVitalGroupEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                  bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, VitalGroupRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

// An empty key makes neither a server call nor a message. The message goes out only after the
// server call has returned, so if that call throws, listeners aren't told of a deletion.
void TfrmVitalGroupEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    if (PKValue.isEmpty())
        return;
    TVitalGroupSvcClient Client;
    Client.Svc()->DeleteVitalGroup(PKValue);
    ReadDefMessages::Send(ReadDefMessages::GroupDeleted, PKValue);
}

void TfrmVitalGroupEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // A new group starts with an explicit "F" and not an empty flag. The checks are shown after
    // this line so that they display the value just set.
    tblMain->FieldByName(VgGroupInactiveField)->SetAsString(QStringLiteral("F"));
    KelvaAddressBook::ShowFlagChecks(this);
}

// The base opens the group first. The links are closed before their parameter changes, because it
// takes effect on opening; otherwise the rows of the previously opened key would stay. They are
// open again before LoadAvailableVitals, since the picker it calls works on tblLinks.
void TfrmVitalGroupEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    tblLinks->Close();
    tblLinks->Params().FindParam(VgGroupIDField)->SetValue(Variant(PKValue()));
    tblLinks->Open();
    KelvaAddressBook::ShowFlagChecks(this);
    LoadAvailableVitals();
}

// Calls TfrmKelvaEditorDA directly and so passes over the SaveChanges of
// TfrmKelvaRecordKindEditor, as the group and its links are applied here together.
void TfrmVitalGroupEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // A row still being edited or inserted isn't in its table's delta until it is posted, and
    // would be left out of the update below.
    for (TDataSet *Table : {static_cast<TDataSet *>(tblMain), static_cast<TDataSet *>(tblLinks)})
        if (Table->State() != TDataSetState::dsBrowse)
            Table->Post();
    rdaMain->ApplyUpdates({tblMain, tblLinks});
    // Rows left in either delta keep the message back: with an empty group delta and one link row
    // remaining, nothing is announced.
    if (tblMain->GetDelta()->Count() == 0 && tblLinks->GetDelta()->Count() == 0)
        ReadDefMessages::Send(ReadDefMessages::GroupSaved, PKValue());
}

// Saving or deleting a reading, or saving a group, may change what the right-hand list should
// show, so each reloads it. The base handles the message first.
void TfrmVitalGroupEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                       TZOLTMessageParam Param2) {
    TfrmKelvaRecordKindEditor::HandMessage(Sender, Msg, Param1, Param2);
    using namespace ReadDefMessages;
    if (Msg == DefinitionSaved || Msg == DefinitionDeleted || Msg == GroupSaved)
        LoadAvailableVitals();
}

// The same reload for messages that carry a data ID; other types, and a null message, don't cause
// one.
void TfrmVitalGroupEditor::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmKelvaRecordKindEditor::HandMessageEx(Sender, Msg);
    if (Msg && Msg->IsType(QLatin1String(ReadDefDataIDs::ReadDefinitions)))
        LoadAvailableVitals();
}

QStringList TfrmVitalGroupEditor::LinkedDefinitionIDs() const {
    return FPicker->SelectedIDs();
}

QStringList TfrmVitalGroupEditor::AvailableDefinitionIDs() const {
    return FPicker->AvailableIDs();
}

// Opening a table that is already open does nothing, so it is closed first to fetch current rows.
// The actions are refreshed last because they depend on the new row count.
void TfrmVitalGroupEditor::LoadAvailableVitals() {
    tblActiveVitals->Close();
    tblActiveVitals->Open();
    FPicker->Load(*tblActiveVitals);
    UpdateActions();
}

// The disabled state covers both an empty list and a read-only record. It is tested first, so no
// new link ID is drawn and the picker isn't called in those cases. When the picker adds nothing,
// the record isn't marked modified. The lambda gives the new link "F", so copying the previous
// value is off until the user checks it.
void TfrmVitalGroupEditor::AddToSelected() {
    if (!itmAddToSelected->isEnabled() ||
        !FPicker->Add(NeedNewStringID(), PKValue(), [](TDataSet &Link) {
            Link.FieldByName(VgCopyField)->SetAsString(QStringLiteral("F"));
        }))
        return;
    SetModified(true);
    UpdateActions();
}

// Serves the toolbar and the double click in eventFilter. The test of the enabled state stops a
// double click from removing a vital in a read-only record.
void TfrmVitalGroupEditor::RemoveFromSelected() {
    if (!itmRemoveFromSelected->isEnabled() || !FPicker->Remove())
        return;
    SetModified(true);
    UpdateActions();
}

// The enabled state also carries the limits set in UpdateActions, so the picker isn't asked to
// move the first vital up or the last one down.
void TfrmVitalGroupEditor::MoveSelected(bool Up) {
    if (!(Up ? itmMoveUp : itmMoveDown)->isEnabled())
        return;
    FPicker->Move(Up);
    SetModified(true);
    UpdateActions();
}

// Locate makes the link the current row, which Edit, the field and Post then work on; an unknown
// ID changes nothing. Whatever isn't "T", an empty value included, becomes "T", and "T" becomes
// "F".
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

// Stays possible in a read-only group, since it opens the vital's own record and leaves the links
// alone. With no vital focused there is no ID and nothing opens.
void TfrmVitalGroupEditor::EditAvailable() {
    const QString ID = FPicker->FocusedAvailableID();
    if (!ID.isEmpty() && itmEditVital->isEnabled())
        EditorClassOf<TfrmVitalItemEditor>().NewOrShowExisting(ID, this);
}

// Sets every enabled and visible state from the two lists and ReadOnly, so it must run after each
// change of either. With three selected vitals, index 0 allows only down, 1 both and 2 only up;
// index -1, for no focus, allows neither, and with a single vital both are off.
void TfrmVitalGroupEditor::UpdateActions() {
    if (!FPicker)
        return;
    const bool Available = lbxAvailable->count() > 0;
    itmEditVital->setEnabled(Available);
    itmAddToSelected->setEnabled(Available && !ReadOnly());
    lblNoAvailable->setVisible(!Available);
    lbxAvailable->setVisible(Available);
    const int Count = FPicker->SelectedCount();
    const bool Remove = Count > 0 && !ReadOnly();
    itmRemoveFromSelected->setEnabled(Remove);
    const int Index = FPicker->FocusedIndex();
    itmMoveUp->setEnabled(Remove && Index > 0);
    itmMoveDown->setEnabled(Remove && Index >= 0 && Index < Count - 1);
    lblNoSelected->setVisible(Count == 0);
    tlsSelected->setVisible(Count > 0);
}

// Handles left presses on a row of the selected vitals and passes everything else on, so a single
// press outside the check column still reaches the list. Qt reports the second press of a double
// click as MouseButtonDblClick instead of a further MouseButtonPress; a double click on the check
// thus toggles twice, from "F" to "T" and back.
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
                    // Makes the row under the mouse the current link before the removal.
                    tblLinks->Locate(VgLinkIDField, Hit.Node->KeyValue());
                    RemoveFromSelected();
                    Handled = true;
                }
            });
            // Handled is set only after the action has returned. Returning true keeps the event
            // from the list, which would otherwise act on the same click again.
            if (Handled)
                return true;
        }
    }
    return TfrmKelvaRecordKindEditor::eventFilter(Watched, Event);
}

namespace {
// The constructor of this static object ties the editor class to the data ID at load time. It must
// be the same ID as DataID in VitalGroupRecordKind.
const TZOLTEditorRegistrar VitalGroupEditorRegistrar(QLatin1String(ReadDefDataIDs::VitalGroups),
                                                     EditorClassOf<TfrmVitalGroupEditor>());
} // namespace
