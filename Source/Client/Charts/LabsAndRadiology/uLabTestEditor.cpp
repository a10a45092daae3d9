/*
 * Runs the window that edits one lab test: its name, LOINC code, procedure and ordered result
 * items. OpenDatasets loads the test and its items, then LoadAvailableItems hands the active
 * readings to FPicker, which works on tblItems and both lists. Edits stay in two in-memory tables
 * until SaveChanges sends them together. UpdateActions derives button states and empty-list labels
 * from the picker, so code that changes either list must call it afterwards. Saves and deletions
 * are announced as lab messages, which the lab test manager and the window of a lab's tests react
 * to.
 */
#include "uLabTestEditor.h"

#include "Lab.Include.Shared.h"
#include "uChartsGlobals.h"
#include "uLabItemEditor.h"
#include "uLabSvcClients.h"
#include "uLabTestManager.h"
#include "uReadDefinitionIncludeShared.h"
#include "uReadDefinitionManager.h"
#include "uReadDefinitionPicker.h"
#include "uVaccineRecordKinds.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uProcedureManager.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTEventDirector.h"
#include "uZOLTTreeListLib.h"

#include "ZOLT.DB.Lib.h"

#include "KVSvrCharts_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/TreeList.h"

#include "DA/DADataStreamer.h"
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
#include <QPushButton>
#include <QToolBar>

#include <algorithm>

KV_DEFINE_CLASS(TfrmLabTestEditor, TfrmKelvaRecordKindEditor)

namespace {

QString LteText(const char *Source) {
    return QCoreApplication::translate("uLabTestEditor", Source);
}

const QString LteTestIDField = QStringLiteral("LABTESTID");
const QString LteLinkIDField = QStringLiteral("LABLINKID");
const QString LteDefinitionIDField = QStringLiteral("READDEFINITIONID");
const QString LteNameField = QStringLiteral("READNAME");
const QString LteOrderField = QStringLiteral("ORDERID");
const QString LteProcedureIDField = QStringLiteral("PROCEDURECODEID");

// The picture comes out 16 by 16 whatever its proportions, since QImage::scaled ignores the aspect
// ratio by default: 32 by 16 is squeezed. A null image goes back untouched, because scaling one
// makes Qt print a warning.
QImage LabsImage() {
    const QImage Image =
        ChartsGlobals() ? ChartsGlobals()->Image(QStringLiteral("LabsSmall")) : QImage();
    return Image.isNull() ? Image : Image.scaled(16, 16);
}

QToolBar *LteBar(QWidget *Parent, const char *Name) {
    auto *Bar = new QToolBar(Parent);
    Bar->setObjectName(QLatin1String(Name));
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return Bar;
}

QAction *LteAction(QToolBar *Bar, const QString &Text, const char *Name) {
    QAction *Action = Bar->addAction(Text);
    Action->setObjectName(QLatin1String(Name));
    return Action;
}

} // namespace

TfrmLabTestEditor::TfrmLabTestEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, LabTestRecordKind(), false) {
    using B = TZOLTEditorButton;
    SetButtons(EditorButtons(
        {B::oebSaveAndClose, B::oebSaveAndAdd, B::oebSave, B::oebCancel, B::oebClose, B::oebHelp}));
    resize(760, 520);
    FReceiver = NewSearchSelectForwarder(this, this);
    const TKelvaRecordKind &Kind = LabTestRecordKind();
    edtName = AddLabelledEdit(*Kind.FindEditorField(QStringLiteral("LABTESTNAME")), this, 150, 12,
                              330, 130);
    chkInactive = KelvaAddressBook::NewFlagCheck(this, dsrMain, QStringLiteral("LABTESTINACTIVE"),
                                                 LteText("Mark as Inactive"), 12,
                                                 [this] { SetModified(true); });
    chkInactive->setGeometry(500, 12, 200, 20);
    auto *lblProcedure = new QLabel(LteText("Associated Procedure"), this);
    lblProcedure->setGeometry(12, 43, 130, 17);
    bedProcedure = new TZOLTButtonEdit(this);
    bedProcedure->SetName(QStringLiteral("bedProcedure"));
    bedProcedure->setParent(this);
    bedProcedure->setGeometry(150, 40, 330, 21);
    lblProcedure->setBuddy(bedProcedure);
    bedProcedure->OnButtonClick = [this] {
        if (!ReadOnly())
            SelectProcedure(this, FReceiver.get());
    };
    VaccineWindows::AddClearButton(bedProcedure, [this] {
        if (!ReadOnly())
            SetProcedure(0, QString(), QString());
    });
    edtLOINC =
        AddLabelledEdit(*Kind.FindEditorField(QStringLiteral("LOINC")), this, 150, 68, 140, 130);

    // -- the test's items, on the left
    lblSelected = new QLabel(LteText("  Selected Items"), this);
    lblSelected->setGeometry(8, 102, 320, 17);
    barSelected = LteBar(this, "barSelected");
    barSelected->setGeometry(8, 120, 320, 28);
    itmMoveUp = LteAction(barSelected, LteText("Move Up"), "itmMoveUp");
    itmMoveDown = LteAction(barSelected, LteText("Move Down"), "itmMoveDown");
    connect(itmMoveUp, &QAction::triggered, this,
            [this] { Guarded([this] { MoveSelected(true); }); });
    connect(itmMoveDown, &QAction::triggered, this,
            [this] { Guarded([this] { MoveSelected(false); }); });
    // Keyed by the link, not by the reading definition; the last argument names the query
    // parameter that OpenDatasets fills with the test's ID.
    tblItems = KelvaAddressBook::NewDetailTable(
        this, rdaMain, QStringLiteral("ReadDefinitionsByLabTest"), LteLinkIDField,
        {{LteLinkIDField, TFieldType::ftString, 32, {}},
         {LteTestIDField, TFieldType::ftString, 32, {}},
         {LteDefinitionIDField, TFieldType::ftString, 32, {}},
         {LteOrderField, TFieldType::ftInteger, 0, {}},
         {LteNameField, TFieldType::ftString, 100, {}},
         {QStringLiteral("IMAGEINDEX"), TFieldType::ftInteger, 0, {}}},
        LteTestIDField);
    tblItems->SetIndexFieldNames(LteOrderField);
    tblItems->AfterDelete = [this](TDataSet *) { SetModified(true); };
    dsrItems = new TDataSource(this);
    dsrItems->SetDataSet(tblItems);
    tlsSelected = TReadDefinitionPicker::NewSelectedList(this, this, dsrItems, LteLinkIDField,
                                                         LabsImage(), LteText("Item"), 280);
    tlsSelected->setGeometry(8, 150, 320, 330);
    // Mouse events of a Qt scroll area arrive at its viewport, so the filter must be installed
    // there; on the list itself eventFilter would not see the double clicks.
    tlsSelected->viewport()->installEventFilter(this);
    lblNoSelected = new QLabel(LteText("There are no items selected for this lab test.  Select "
                                       "items from the list at right."),
                               this);
    lblNoSelected->setWordWrap(true);
    lblNoSelected->setGeometry(16, 180, 300, 40);

    // -- between the lists
    btnAddToSelected = new QPushButton(LteText("Add To Selected"), this);
    btnAddToSelected->setObjectName(QStringLiteral("btnAddToSelected"));
    btnAddToSelected->setGeometry(336, 250, 150, 26);
    btnRemoveFromSelected = new QPushButton(LteText("Remove From Selected"), this);
    btnRemoveFromSelected->setObjectName(QStringLiteral("btnRemoveFromSelected"));
    btnRemoveFromSelected->setGeometry(336, 284, 150, 26);
    connect(btnAddToSelected, &QPushButton::clicked, this,
            [this] { Guarded([this] { AddToSelected(); }); });
    connect(btnRemoveFromSelected, &QPushButton::clicked, this,
            [this] { Guarded([this] { RemoveFromSelected(); }); });

    // -- the available items, on the right
    lblAvailable = new QLabel(LteText("  Available Items"), this);
    lblAvailable->setGeometry(494, 102, 250, 17);
    barAvailable = LteBar(this, "barAvailable");
    barAvailable->setGeometry(494, 120, 250, 28);
    itmAddItem = LteAction(barAvailable, LteText("Add"), "itmAddItem");
    itmEditItem = LteAction(barAvailable, LteText("Edit"), "itmEditItem");
    itmManageItems = LteAction(barAvailable, LteText("Manage Lab Items"), "itmManageItems");
    connect(itmAddItem, &QAction::triggered, this, [this] {
        // The item editor is owned by the application, not by this window, so closing this one
        // does not destroy it. A DefinitionSaved message then reloads the available list.
        Guarded([this] { EditorClassOf<TfrmLabItemEditor>().Create(&Application())->Add(this); });
    });
    connect(itmEditItem, &QAction::triggered, this,
            [this] { Guarded([this] { EditAvailable(); }); });
    connect(itmManageItems, &QAction::triggered, this, [this] {
        Guarded([this] {
            uReadDefinitionManager::ManageReadDefinitions({TReadDefItemType::rdLab}, this);
        });
    });
    lbxAvailable = new QListWidget(this);
    lbxAvailable->setObjectName(QStringLiteral("lbxAvailable"));
    lbxAvailable->setGeometry(494, 150, 250, 330);
    connect(lbxAvailable, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded([this] { AddToSelected(); }); });
    connect(lbxAvailable, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
    lblNoAvailable = new QLabel(LteText("There are no available lab items to add to this lab "
                                        "test.  Click the \"Add\" button to create a new lab "
                                        "item."),
                                this);
    lblNoAvailable->setWordWrap(true);
    lblNoAvailable->setGeometry(502, 180, 234, 60);

    tblActiveItems = TReadDefinitionPicker::NewReadingsTable(
        this, rdaMain, QStringLiteral("ActiveReadDefinitions"));

    // Built last because it binds references to the table and the two lists created above. Until
    // this assignment FPicker is null, which is why UpdateActions tests it. The first callback
    // marks the test modified and refreshes the buttons, the second only refreshes them.
    FPicker = std::make_unique<TReadDefinitionPicker>(
        *tblItems, *tlsSelected, *lbxAvailable,
        TReadDefinitionPicker::TFields{LteLinkIDField, LteTestIDField},
        QIcon(QPixmap::fromImage(LabsImage())),
        [this] {
            SetModified(true);
            UpdateActions();
        },
        [this] { UpdateActions(); });
}

TfrmLabTestEditor::~TfrmLabTestEditor() {
    // The handler captures this form. Clearing it keeps a row deletion during the base class's
    // teardown from calling SetModified on a form whose own part is already gone.
    tblItems->AfterDelete = nullptr;
}

void TfrmLabTestEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                               bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, LabTestRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmLabTestEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // An empty key returns before any server call. The client lives until the function ends, so it
    // covers the whole service call. If DeleteLabTest throws, the message is not sent and other
    // windows do not drop a test that still exists.
    if (PKValue.isEmpty())
        return;
    TLabSvcClient Client;
    Client.Svc()->DeleteLabTest(PKValue);
    LabMessages::Send(LabMessages::LabTestDeleted, PKValue);
}

void TfrmLabTestEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // The base call comes first because it puts the new row in place for this write. F makes a new
    // test active, and ShowFlagChecks must follow so that the check box shows the stored flag.
    tblMain->FieldByName(QStringLiteral("LABTESTINACTIVE"))->SetAsString(QStringLiteral("F"));
    KelvaAddressBook::ShowFlagChecks(this);
}

void TfrmLabTestEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // The parameter takes effect when the table is opened, so it is closed, given the test's ID
    // and opened again. The items must be loaded before LoadAvailableItems, since a reading the
    // test already has is left out of the available list.
    tblItems->Close();
    tblItems->Params().FindParam(LteTestIDField)->SetValue(Variant(PKValue()));
    tblItems->Open();
    KelvaAddressBook::ShowFlagChecks(this);
    LoadAvailableItems();
    ShowProcedure();
}

void TfrmLabTestEditor::SaveChanges() {
    // Calls TfrmKelvaEditorDA directly, past the immediate base TfrmKelvaRecordKindEditor; the
    // posting and applying for both tables is done here instead.
    TfrmKelvaEditorDA::SaveChanges();
    for (TDataSet *Table : {static_cast<TDataSet *>(tblMain), static_cast<TDataSet *>(tblItems)})
        if (Table->State() != TDataSetState::dsBrowse)
            Table->Post();
    rdaMain->ApplyUpdates({tblMain, tblItems});
    // A change the server did not take stays in the delta. With the test accepted but one item row
    // left over, the counts are 0 and 1 and LabTestSaved is not sent, so other windows are not
    // told of a half-finished save.
    if (tblMain->GetDelta()->Count() == 0 && tblItems->GetDelta()->Count() == 0)
        LabMessages::Send(LabMessages::LabTestSaved, PKValue());
}

void TfrmLabTestEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                    TZOLTMessageParam Param2) {
    TfrmKelvaRecordKindEditor::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == ReadDefMessages::DefinitionSaved || Msg == ReadDefMessages::DefinitionDeleted)
        LoadAvailableItems();
}

void TfrmLabTestEditor::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmKelvaRecordKindEditor::HandMessageEx(Sender, Msg);
    if (Msg && Msg->IsType(QLatin1String(ReadDefDataIDs::ReadDefinitions)))
        LoadAvailableItems();
}

void TfrmLabTestEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                               TZOLTSearchCancel &) {
    // Results from a search form of another type are ignored. A null or empty ID becomes 0, which
    // SetProcedure stores as no procedure; testing it first keeps AsInteger away from a value that
    // is not a number.
    if (auto *Procedures = dynamic_cast<TfrmProcedureManager *>(SearchForm))
        SetProcedure(ID.IsNull() || ID.IsEmpty() ? 0 : ID.AsInteger(), Procedures->ProcedureCode(),
                     Procedures->ProcedureCodeName());
}

void TfrmLabTestEditor::SetProcedure(int ProcedureCodeID, const QString &Code,
                                     const QString &Name) {
    if (!tblMain->Active())
        return;
    if (!tblMain->Editing())
        tblMain->Edit();
    TField *ID = tblMain->FieldByName(LteProcedureIDField);
    if (ProcedureCodeID > 0)
        ID->SetAsInteger(ProcedureCodeID);
    else
        ID->Clear();
    // Code and name are written beside the ID because ShowProcedure builds its text from the row;
    // left out, the old procedure's text would stay on screen.
    KelvaAddressBook::SetShownField(*tblMain, QStringLiteral("PROCEDURECODE"), Variant(Code));
    KelvaAddressBook::SetShownField(*tblMain, QStringLiteral("PROCEDURECODENAME"), Variant(Name));
    tblMain->Post();
    SetModified(true);
    ShowProcedure();
}

void TfrmLabTestEditor::ShowProcedure() {
    const TField *ID = tblMain->Active() ? tblMain->FindField(LteProcedureIDField) : nullptr;
    // With code P1 and name Panel the box reads "P1 - Panel". A closed table, a missing field, a
    // null ID or an ID below 1 gives the none-selected text instead.
    const QString Text =
        !ID || ID->IsNull() || ID->AsInteger() < 1
            ? sZOLTNoneSelectedEdit()
            : tblMain->FieldByName(QStringLiteral("PROCEDURECODE"))->AsString() +
                  QStringLiteral(" - ") +
                  tblMain->FieldByName(QStringLiteral("PROCEDURECODENAME"))->AsString();
    bedProcedure->SetText(Text);
    bedProcedure->setCursorPosition(0);
    bedProcedure->setToolTip(Text);
}

QStringList TfrmLabTestEditor::SelectedItemIDs() const {
    return FPicker->SelectedIDs();
}

QStringList TfrmLabTestEditor::AvailableItemIDs() const {
    return FPicker->AvailableIDs();
}

void TfrmLabTestEditor::LoadAvailableItems() {
    // Closing first forces a fresh fetch. The rows are needed only while FPicker->Load reads them,
    // so the table is closed again straight after.
    tblActiveItems->Close();
    tblActiveItems->Open();
    FPicker->Load(*tblActiveItems);
    tblActiveItems->Close();
    UpdateActions();
}

void TfrmLabTestEditor::AddToSelected() {
    // ReadOnly is tested first so that no new link ID is drawn in a read-only window. The picker
    // may refuse the item, and then nothing is marked modified.
    if (ReadOnly() || !FPicker->Add(NeedNewStringID(), PKValue()))
        return;
    SetModified(true);
    UpdateActions();
}

void TfrmLabTestEditor::RemoveFromSelected() {
    // The deletion marks the test modified.
    if (!ReadOnly() && FPicker->Remove())
        UpdateActions();
}

void TfrmLabTestEditor::MoveSelected(bool Up) {
    // The enabled state carries the limits, namely read-only, fewer than two items, no focus and
    // the ends of the list. It must therefore be current, which is why UpdateActions runs after a
    // move.
    if (!(Up ? itmMoveUp : itmMoveDown)->isEnabled())
        return;
    FPicker->Move(Up);
    SetModified(true);
    UpdateActions();
}

void TfrmLabTestEditor::EditAvailable() {
    const QString ID = FPicker->FocusedAvailableID();
    if (!ID.isEmpty())
        EditorClassOf<TfrmLabItemEditor>().NewOrShowExisting(ID, this);
}

void TfrmLabTestEditor::UpdateActions() {
    // Signals and callbacks can arrive while the constructor is still running, before FPicker
    // exists.
    if (!FPicker)
        return;
    const bool Available = lbxAvailable->count() > 0;
    itmEditItem->setEnabled(Available);
    btnAddToSelected->setEnabled(Available && !ReadOnly());
    lblNoAvailable->setVisible(!Available);
    lbxAvailable->setVisible(Available);
    const int Count = FPicker->SelectedCount();
    btnRemoveFromSelected->setEnabled(Count > 0 && !ReadOnly());
    const int Index = FPicker->FocusedIndex();
    // With three items, index 0 allows only the move down, since 0 < 2, index 1 allows both, and
    // index 2 only the move up. An index of -1, meaning no focus, allows neither.
    const bool Moves = Count >= 2 && !ReadOnly();
    itmMoveUp->setEnabled(Moves && Index > 0);
    itmMoveDown->setEnabled(Moves && Index >= 0 && Index < Count - 1);
    lblNoSelected->setVisible(Count == 0);
    tlsSelected->setVisible(Count > 0);
}

bool TfrmLabTestEditor::eventFilter(QObject *Watched, QEvent *Event) {
    // A double click on a selected item takes it out of the test.
    if (Watched == tlsSelected->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
        const auto *Mouse = static_cast<QMouseEvent *>(Event);
        const TTreeListHitInfo Hit = tlsSelected->GetHitInfo(Mouse->position().toPoint());
        if (Hit.Node && Mouse->button() == Qt::LeftButton) {
            Guarded([&] {
                // Locate makes the clicked row current before the removal, so that the item under
                // the mouse goes, not the one focused before.
                tblItems->Locate(LteLinkIDField, Hit.Node->KeyValue());
                RemoveFromSelected();
            });
            // The event is consumed even when the window is read-only and nothing was removed, so
            // the list's own double-click handling does not follow.
            return true;
        }
    }
    return TfrmKelvaRecordKindEditor::eventFilter(Watched, Event);
}

namespace {
const TZOLTEditorRegistrar LabTestEditorRegistrar(QLatin1String(LabDataIDs::LabTests),
                                                  EditorClassOf<TfrmLabTestEditor>());
} // namespace
