/*
 * Describes the flowsheet display as a record kind and builds the editor for one such record: its
 * name, flags and date order in tblMain, and its ordered readings in tblItems. FPicker sits
 * between tblItems, the selected list on the left and the available readings on the right, which
 * come from tblActive. Adding, removing and moving go through it, then mark the record modified
 * and call UpdateActions, whose button states also serve as the guards of those methods. Saving
 * sends both tables in one call and tells the rest of the program only when nothing is left
 * unsent.
 */
#include "uFlowsheetDisplayEditor.h"

#include "uChartsGlobals.h"
#include "uFlowsheetInclude.h"
#include "uReadDefinitionIncludeShared.h"
#include "uReadDefinitionPicker.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uZOLTMessageInclude.h"

#include "KelDBIDComboBox.h"

#include "KVSvrCharts_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmFlowsheetDisplayEditor, TfrmKelvaRecordKindEditor)

namespace {

// One translation context serves the whole editor; a text without a translation comes back as it
// was written.
QString FdText(const char *Source) {
    return QCoreApplication::translate("uFlowsheetDisplayEditor", Source);
}

// These names tie the record kind, the item table and the picker together, so a column is renamed
// here and on the server at once. FLOWSHEETDISPLAYID is the key of the display and also the link
// column in each item.
const QString FdIDField = QStringLiteral("FLOWSHEETDISPLAYID");
const QString FdNameField = QStringLiteral("FLOWSHEETDISPLAYNAME");
const QString FdInactiveField = QStringLiteral("FLOWSHEETDISPLAYINACTIVE");
const QString FdDefaultField = QStringLiteral("DEFAULTDISPLAY");
const QString FdSortField = QStringLiteral("DATESORTDESC");
const QString FdItemIDField = QStringLiteral("FLOWSHEETDISPLAYITEMID");
const QString FdItemTypeField = QStringLiteral("FLOWSHEETDISPLAYITEMTYPE");
const QString FdDetailField = QStringLiteral("DETAILID");
const QString FdOrderField = QStringLiteral("ORDERID");
const QString FdNameOfItemField = QStringLiteral("READNAME");
const QString FdImageField = QStringLiteral("IMAGEINDEX");

// Gives a null image when the chart globals are not there, so callers must cope with one. A null
// image is returned as it is, since Qt warns when asked to scale it.
QImage SmallImage(const char *Name) {
    const QImage Image = ChartsGlobals() ? ChartsGlobals()->Image(QLatin1String(Name)) : QImage();
    return Image.isNull() ? Image : Image.scaled(16, 16);
}

} // namespace

// Built at the first call and kept until the program ends, so references into it stay valid. The
// captions are translated at that moment too, and a later change of language does not reach them.
const TKelvaRecordKind &FlowsheetDisplayRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QLatin1String(FlowsheetIDs::DataID);
        K.DisplayName = FdText("Flowsheet Display");
        K.ServiceName = QStringLiteral("FlowsheetSvc");
        K.KeyField = FdIDField;
        K.EditorCaption = FdText("Flowsheet Display");
        K.EditorTable = QStringLiteral("FlowsheetDisplayEditor");
        K.DatabaseTable = QLatin1String(FlowsheetIDs::Displays);
        K.EditorFields = {{FdIDField, F::ftString, 32, {}},
                          {FdNameField, F::ftString, 30, FdText("Flowsheet Display Name")},
                          {FdInactiveField, F::ftString, 1, {}},
                          {FdDefaultField, F::ftString, 1, {}},
                          {FdSortField, F::ftString, 1, FdText("Date Sort Order"), false, false,
                           [](TStrings &Codes, TStrings &Captions) {
                               // Codes and captions are matched by position, so they are added in
                               // pairs. The column asks "descending?", hence "F" for ascending and
                               // "T" for descending.
                               Codes.Add(QStringLiteral("F"));
                               Captions.Add(FdText("Ascending"));
                               Codes.Add(QStringLiteral("T"));
                               Captions.Add(FdText("Descending"));
                           }}};
        K.Rules = {TKelvaRecordKindRule::Required(
            FdNameField, FdText("The flowsheet display needs a name.  Please enter one."))};
        K.ManagerCaption = FdText("Flowsheet Display Manager");
        K.ManagerTable = QStringLiteral("FlowsheetDisplayManager");
        K.ManagerFields = {{FdIDField, F::ftString, 32, {}},
                           {FdNameField, F::ftString, 30, FdText("Flowsheet Display")},
                           {FdDefaultField, F::ftString, 1, FdText("Default"), false, true},
                           {FdInactiveField, F::ftString, 1, FdText("Inactive"), false, true}};
        // The column has the opposite sense of the property: "T" marks a display that is inactive.
        K.ActiveField = FdInactiveField;
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// The order of construction matters: the item table comes before the list bound to it, and both
// lists come before the picker, which takes references to them. Until FPicker is set,
// UpdateActions returns at once, so signals raised during the build do no harm.
TfrmFlowsheetDisplayEditor::TfrmFlowsheetDisplayEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, FlowsheetDisplayRecordKind(), false) {
    using B = TZOLTEditorButton;
    SetButtons(EditorButtons(
        {B::oebSaveAndClose, B::oebSaveAndAdd, B::oebSave, B::oebCancel, B::oebClose, B::oebHelp}));
    resize(720, 500);
    const TKelvaRecordKind &Kind = FlowsheetDisplayRecordKind();
    edtName = AddLabelledEdit(*Kind.FindEditorField(FdNameField), this, 150, 12, 240, 138);
    chkInactive = KelvaAddressBook::NewFlagCheck(this, dsrMain, FdInactiveField,
                                                 FdText("This flowsheet display is inactive."), 40,
                                                 [this] { SetModified(true); });
    chkInactive->setGeometry(150, 40, 300, 20);
    cbxDateSort = AddLabelledChoice(*Kind.FindEditorField(FdSortField), this, 66);
    cbxDateSort->setGeometry(150, 66, 160, 22);

    // -- the display's values, on the left
    lblSelected = new QLabel(FdText("Selected Values"), this);
    lblSelected->setGeometry(8, 98, 340, 17);
    barSelected = new QToolBar(this);
    barSelected->setObjectName(QStringLiteral("barSelected"));
    barSelected->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barSelected->setGeometry(8, 116, 340, 28);
    itmRemove = barSelected->addAction(FdText("Remove"));
    itmRemove->setObjectName(QStringLiteral("itmRemove"));
    itmMoveUp = barSelected->addAction(FdText("Move Up"));
    itmMoveUp->setObjectName(QStringLiteral("itmMoveUp"));
    itmMoveDown = barSelected->addAction(FdText("Move Down"));
    itmMoveDown->setObjectName(QStringLiteral("itmMoveDown"));
    connect(itmRemove, &QAction::triggered, this, [this] { Guarded([this] { RemoveValue(); }); });
    connect(itmMoveUp, &QAction::triggered, this, [this] { Guarded([this] { MoveValue(true); }); });
    connect(itmMoveDown, &QAction::triggered, this,
            [this] { Guarded([this] { MoveValue(false); }); });

    tblItems = KelvaAddressBook::NewDetailTable(
        this, rdaMain, QStringLiteral("FlowsheetDisplayItemsByFlowsheetDisplay"), FdItemIDField,
        {{FdItemIDField, TFieldType::ftString, 32, {}},
         {FdIDField, TFieldType::ftString, 32, {}},
         {FdItemTypeField, TFieldType::ftString, 1, {}},
         {FdDetailField, TFieldType::ftString, 32, {}},
         {FdOrderField, TFieldType::ftInteger, 0, {}},
         {FdNameOfItemField, TFieldType::ftString, 100, {}},
         {FdImageField, TFieldType::ftInteger, 0, {}}},
        FdIDField);
    // Sorting by ORDERID makes the bound list follow the order chosen by the user, not the order
    // in which the rows arrive.
    tblItems->SetIndexFieldNames(FdOrderField);
    dsrItems = new TDataSource(this);
    dsrItems->SetDataSet(tblItems);
    const QImage Vitals = SmallImage("VitalsSmall");
    const QImage Labs = SmallImage("LabsSmall");
    tlsSelected = TReadDefinitionPicker::NewSelectedList(this, this, dsrItems, FdItemIDField,
                                                         Vitals, FdText("Value"), 300);
    // The labs picture beside the vitals one: the items' IMAGEINDEX 0 or 1.
    if (TCustomImageList *Images = tlsSelected->Images(); Images && !Labs.isNull())
        Images->Add(Labs);
    tlsSelected->setGeometry(8, 146, 340, 306);
    // The filter goes on the viewport because a scrolling view gets its mouse events there;
    // eventFilter compares with the same object.
    tlsSelected->viewport()->installEventFilter(this);
    lblNoSelected = new QLabel(FdText("No values have been selected for this flowsheet.  Select "
                                      "values from the list to the right."),
                               this);
    lblNoSelected->setObjectName(QStringLiteral("lblNoSelected"));
    lblNoSelected->setWordWrap(true);
    // The label lies within the area of the list, so only one of them may be visible;
    // UpdateActions switches between them.
    lblNoSelected->setGeometry(16, 176, 320, 40);

    // -- the readings it may still take, on the right
    lblAvailable = new QLabel(FdText("Available Values"), this);
    lblAvailable->setGeometry(360, 98, 350, 17);
    barAvailable = new QToolBar(this);
    barAvailable->setObjectName(QStringLiteral("barAvailable"));
    barAvailable->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barAvailable->setGeometry(360, 116, 350, 28);
    itmAdd = barAvailable->addAction(FdText("Add"));
    itmAdd->setObjectName(QStringLiteral("itmAdd"));
    itmExpandAll = barAvailable->addAction(FdText("Expand All"));
    itmExpandAll->setObjectName(QStringLiteral("itmExpandAll"));
    itmCollapseAll = barAvailable->addAction(FdText("Collapse All"));
    itmCollapseAll->setObjectName(QStringLiteral("itmCollapseAll"));
    connect(itmAdd, &QAction::triggered, this, [this] { Guarded([this] { AddValue(); }); });
    connect(itmExpandAll, &QAction::triggered, this, [this] { ExpandAll(true); });
    connect(itmCollapseAll, &QAction::triggered, this, [this] { ExpandAll(false); });
    lbxAvailable = new QListWidget(this);
    lbxAvailable->setObjectName(QStringLiteral("lbxAvailable"));
    lbxAvailable->setGeometry(360, 146, 350, 306);
    // A double click takes the same way as the Add button, and AddValue ignores it while that
    // button is disabled.
    connect(lbxAvailable, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded([this] { AddValue(); }); });
    connect(lbxAvailable, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });

    tblActive = TReadDefinitionPicker::NewReadingsTable(this, rdaMain,
                                                        QStringLiteral("ActiveReadDefinitions"));
    // The type column has to be defined before the table is first opened. The picker groups the
    // readings by it, and AddValue copies it into the new item.
    tblActive->FieldDefs().Add(QStringLiteral("READDEFINITIONTYPE"), TFieldType::ftString, 1);

    // The first callback reports a change to the record and so marks it modified; the second only
    // refreshes the buttons.
    FPicker = std::make_unique<TReadDefinitionPicker>(
        *tblItems, *tlsSelected, *lbxAvailable,
        TReadDefinitionPicker::TFields{FdItemIDField, FdIDField, FdDetailField}, QIcon(),
        [this] {
            SetModified(true);
            UpdateActions();
        },
        [this] { UpdateActions(); });
    TReadDefConsts *Consts = uReadDefinitionIncludeShared::ReadDefConsts();
    // The closing 0 and 1 are the picture numbers of the groups and must keep to the order in
    // which the vitals and labs pictures entered the list's images above.
    FPicker->SetGroups(
        QStringLiteral("READDEFINITIONTYPE"),
        {{Consts->DefTypes.Vital->ID, Consts->DefTypes.Vital->Name + FdText(" Readings"),
          QIcon(QPixmap::fromImage(Vitals)), 0},
         {Consts->DefTypes.Lab->ID, Consts->DefTypes.Lab->Name + FdText(" Readings"),
          QIcon(QPixmap::fromImage(Labs)), 1}});
}

// The picker is a member and so is destroyed before the base class deletes the child widgets it
// refers to.
TfrmFlowsheetDisplayEditor::~TfrmFlowsheetDisplayEditor() = default;

void TfrmFlowsheetDisplayEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                        bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, FlowsheetDisplayRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

// An empty key means there is no stored record: no server call, no message. The message follows
// the call, so if that throws, nobody is told of a deletion that did not happen.
void TfrmFlowsheetDisplayEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    if (PKValue.isEmpty())
        return;
    TFlowsheetSvcClient Client;
    Client.Svc()->DeleteFlowsheetDisplay(PKValue);
    ReadDefMessages::Send(FlowsheetMessages::DisplayDeleted, PKValue);
}

// The base call comes first, as it provides the row that the defaults are written to. A new
// display is active, not the default and sorted ascending. The check boxes are refreshed last, to
// show the values just set.
void TfrmFlowsheetDisplayEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(FdInactiveField)->SetAsString(QStringLiteral("F"));
    tblMain->FieldByName(FdDefaultField)->SetAsString(QStringLiteral("F"));
    tblMain->FieldByName(FdSortField)->SetAsString(QStringLiteral("F"));
    KelvaAddressBook::ShowFlagChecks(this);
}

// The items are closed before their parameter changes, so that opening them again reads the rows
// of the current display. The available readings come last, because the picker works on tblItems,
// which must be open by then.
void TfrmFlowsheetDisplayEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    tblItems->Close();
    tblItems->Params().FindParam(FdIDField)->SetValue(Variant(PKValue()));
    tblItems->Open();
    KelvaAddressBook::ShowFlagChecks(this);
    LoadAvailableValues();
}

// Both tables must be open here, since a closed one is not in browse state either and would be
// posted. The qualified call passes over any SaveChanges of the direct base class; posting and
// sending both tables is done below.
void TfrmFlowsheetDisplayEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // A row still being edited is not yet among the changes to send, so it is posted first.
    for (TDataSet *Table : {static_cast<TDataSet *>(tblMain), static_cast<TDataSet *>(tblItems)})
        if (Table->State() != TDataSetState::dsBrowse)
            Table->Post();
    rdaMain->ApplyUpdates({tblMain, tblItems});
    // Changes that were not accepted stay in the delta. With a new name and two new items, one
    // item refused leaves a count of 1, and no message goes out. A save without changes leaves
    // both at 0 and does send it.
    if (tblMain->GetDelta()->Count() == 0 && tblItems->GetDelta()->Count() == 0)
        ReadDefMessages::Send(FlowsheetMessages::DisplaySaved, PKValue());
}

// A reading saved or deleted elsewhere changes what may be offered, so the right-hand list is read
// again while the editor stays open.
void TfrmFlowsheetDisplayEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                             TZOLTMessageParam Param2) {
    TfrmKelvaRecordKindEditor::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == ReadDefMessages::DefinitionSaved || Msg == ReadDefMessages::DefinitionDeleted)
        LoadAvailableValues();
}

QStringList TfrmFlowsheetDisplayEditor::SelectedDefinitionIDs() const {
    return FPicker->SelectedIDs();
}

QStringList TfrmFlowsheetDisplayEditor::AvailableDefinitionIDs() const {
    return FPicker->AvailableIDs();
}

// Closing and opening forces a fresh read. The reload can change which reading is focused, so the
// buttons are worked out anew.
void TfrmFlowsheetDisplayEditor::LoadAvailableValues() {
    tblActive->Close();
    tblActive->Open();
    FPicker->Load(*tblActive);
    UpdateActions();
}

// The button's state is checked because a double click arrives here as well, even when the button
// is disabled.
void TfrmFlowsheetDisplayEditor::AddValue() {
    if (!itmAdd->isEnabled())
        return;
    QString Type;
    if (tblActive->Locate(QStringLiteral("READDEFINITIONID"),
                          Variant(FPicker->FocusedAvailableID())))
        Type = tblActive->FieldByName(QStringLiteral("READDEFINITIONTYPE"))->AsString();
    // Without a type, because the focused reading was not found or has none, the condition stops
    // before a new ID is drawn and nothing is added. The type is written through the callback, as
    // the picker was given no field name for it.
    if (Type.isEmpty() || !FPicker->Add(NeedNewStringID(), PKValue(), [&Type](TDataSet &Item) {
            Item.FieldByName(FdItemTypeField)->SetAsString(Type);
        }))
        return;
    SetModified(true);
    UpdateActions();
}

// When the picker removes nothing, the record is not marked modified.
void TfrmFlowsheetDisplayEditor::RemoveValue() {
    if (!itmRemove->isEnabled() || !FPicker->Remove())
        return;
    SetModified(true);
    UpdateActions();
}

// There is no check of the range here: the buttons are disabled at the ends of the list, so their
// state must be up to date before this is called.
void TfrmFlowsheetDisplayEditor::MoveValue(bool Up) {
    if (!(Up ? itmMoveUp : itmMoveDown)->isEnabled())
        return;
    FPicker->Move(Up);
    SetModified(true);
    UpdateActions();
}

void TfrmFlowsheetDisplayEditor::ExpandAll(bool Expand) {
    for (int I = 0; I < lbxAvailable->count(); ++I) {
        QListWidgetItem *Item = lbxAvailable->item(I);
        // Rows without an ID are the group headings; they stay visible when the readings under
        // them are hidden.
        if (!Item->data(Qt::UserRole).toString().isEmpty())
            Item->setHidden(!Expand);
    }
    UpdateActions();
}

// Must run after each change of focus, content or visibility, since the editing methods rely on
// the states set here.
void TfrmFlowsheetDisplayEditor::UpdateActions() {
    if (!FPicker)
        return;
    const QListWidgetItem *Focused = lbxAvailable->currentItem();
    // A collapsed group can leave the current row hidden; it must not be added unseen. A heading
    // has no ID and cannot be added either.
    itmAdd->setEnabled(!ReadOnly() && Focused && !Focused->isHidden() &&
                       !FPicker->FocusedAvailableID().isEmpty());
    const int Count = FPicker->SelectedCount();
    const bool Remove = Count > 0 && !ReadOnly();
    itmRemove->setEnabled(Remove);
    const int Index = FPicker->FocusedIndex();
    itmMoveUp->setEnabled(Remove && Count >= 2 && Index > 0);
    // With three values, index 0 can only move down, index 1 both ways, and index 2 only up, as 2
    // < 2 fails. A single value or no focus (a negative index) disables both.
    itmMoveDown->setEnabled(Remove && Count >= 2 && Index >= 0 && Index < Count - 1);
    lblNoSelected->setVisible(Count == 0);
    tlsSelected->setVisible(Count > 0);
}

bool TfrmFlowsheetDisplayEditor::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == tlsSelected->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
        const auto *Mouse = static_cast<QMouseEvent *>(Event);
        const TTreeListHitInfo Hit = tlsSelected->GetHitInfo(Mouse->position().toPoint());
        if (Hit.Node && Mouse->button() == Qt::LeftButton && itmRemove->isEnabled()) {
            Guarded([&] {
                // The table is first moved to the row that was clicked, so that the removal
                // applies to that one and not to a row focused earlier.
                tblItems->Locate(FdItemIDField, Hit.Node->KeyValue());
                RemoveValue();
            });
            // The double click is used up here and does not reach the list; one on empty space, or
            // while Remove is disabled, goes on to the base class.
            return true;
        }
    }
    return TfrmKelvaRecordKindEditor::eventFilter(Watched, Event);
}

namespace {
// Constructed during static initialisation, this registers the editor class under the same data ID
// that the record kind carries; the two must stay equal.
const TZOLTEditorRegistrar
    FlowsheetDisplayEditorRegistrar(QLatin1String(FlowsheetIDs::DataID),
                                    EditorClassOf<TfrmFlowsheetDisplayEditor>());
} // namespace
