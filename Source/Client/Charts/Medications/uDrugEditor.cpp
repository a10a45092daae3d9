/*
 * Edits a drug together with its dosage forms and the instructions of each form. The drug editor
 * holds three client sets, and additions and removals stay in them until SaveChanges applies all
 * three in one transaction. Its instruction list is filtered to the focused form, so moving
 * between forms changes what it shows. The two child editors add a form or an instruction: opened
 * from a drug editor they write into its sets, otherwise they save their own row. Removal marks
 * rows inactive and deletes none.
 */
#include "uDrugEditor.h"
#include "uDrugInclude.h"
#include "uMedicationData.h"
#include "uMedicationInclude.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"

#include "KelDBIDComboBox.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmDrugEditor, TfrmZOLTEditor)
KV_DEFINE_CLASS(TfrmDrugChildEditor, TfrmZOLTEditor)
KV_DEFINE_CLASS(TfrmDrugFormEditor, TfrmDrugChildEditor)
KV_DEFINE_CLASS(TfrmDrugInstructionsEditor, TfrmDrugChildEditor)

namespace {

QString DeText(const char *Source) {
    return QCoreApplication::translate("uDrugEditor", Source);
}

constexpr int DrugHelpContext = 1091;
const QString DeDrugID = QStringLiteral("DRUGID");
const QString DeFormID = QStringLiteral("DRUGFORMID");
const QString DeInstructionsID = QStringLiteral("DRUGINSTRUCTIONSID");
const QString DeFormInactive = QStringLiteral("DOSAGEINACTIVE");
const QString DeInstructionsInactive = QStringLiteral("DRUGINSTRUCTIONSINACTIVE");
const QString DeActiveForms = QStringLiteral("DOSAGEINACTIVE<>'T'");
// Shows no row: while a new form is edited, the list holds it alone.
const QString DeNoForms = QStringLiteral("DRUGFORMID='-1'");

// Makes a filter literal: the value is put in single quotes and each quote inside it is doubled,
// so that it cannot end the literal early. A'1 becomes 'A''1'.
QString DeQuoted(const QString &Value) {
    return QLatin1Char('\'') + QString(Value).replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

// Reads a field of the current row as text. A null, closed or empty set and an unknown field all
// give an empty string, so callers need no checks of their own. Shares its name with the
// translating function above; the arguments decide which one is meant.
QString DeText(TDataSet *Data, const QString &Field) {
    if (!Data || !Data->Active() || Data->IsEmpty())
        return QString();
    TField *F = Data->FindField(Field);
    return F ? F->AsString() : QString();
}

// Counts only rows that pass the set's filter, so a list whose rows are all retired has none.
bool DeHasRows(TDataSet *Data) {
    return Data && Data->Active() && !Data->IsEmpty();
}

void DeFilter(TDataSet *Data, const QString &Filter) {
    Data->SetFilter(Filter);
    Data->SetFiltered(true);
}

// Every row the set shows, retired: each leaves the filtered set as it is posted.
void DeRetireShown(TDataSet *Data, const QString &InactiveField) {
    // Needs a filter that excludes rows with InactiveField set to T. The loop ends only because
    // each posted row drops out of view; on a set without such a filter it would go round the
    // first row forever.
    while (DeHasRows(Data)) {
        Data->First();
        Data->Edit();
        Data->FieldByName(InactiveField)->SetAsString(QStringLiteral("T"));
        Data->Post();
    }
}

bool DeConfirmRemove(const QString &Question) {
    return AppMsgBox(DeText("Confirm Delete"), DeText("Question"), Question, QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2, 0,
                     ZOLTSoundOn(), nullptr) == TZOLTMessageBoxResult::frYes;
}

// Null when there are no globals or nobody is logged in; callers must test it.
TZOLTLogin *DeLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

// A toolbar over a list with Add and Remove, the same two in the list's context menu.
QToolBar *DeDetailBar(QWidget *Parent, const char *Name, QAction *&Add, QAction *&Remove,
                      QMenu *&Menu, TdxDBGrid *Grid) {
    // The actions and the menu come back through the reference parameters. The bar owns the
    // actions and the grid owns the menu. Both show the same QAction objects, so enabling or
    // disabling one changes the button and the menu entry together.
    auto *Bar = new QToolBar(Parent);
    Bar->setObjectName(QLatin1String(Name));
    Add = Bar->addAction(DeText("Add"));
    Remove = Bar->addAction(DeText("Remove"));
    Menu = new QMenu(Grid);
    Menu->addAction(Add);
    Menu->addAction(Remove);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in coordinates of the grid's viewport and must be made global before
    // the menu can open there.
    QObject::connect(Grid, &QWidget::customContextMenuRequested, Grid, [Grid, Menu](QPoint At) {
        Guarded([&] { Menu->popup(Grid->viewport()->mapToGlobal(At)); });
    });
    return Bar;
}

// Builds a list with a single read-only column. Rows are added and retired through the toolbar's
// actions, not typed into the grid.
TdxDBGrid *DeDetailGrid(TComponent *Owner, QWidget *Parent, const char *Name, const char *Field,
                        const QString &Caption, const QString &Key, TDataSource *Source) {
    auto *Grid = new TdxDBGrid(Owner);
    Grid->setParent(Parent);
    Grid->setObjectName(QLatin1String(Name));
    Grid->SetKeyFieldName(Key);
    TDBGridColumn *Column = Grid->CreateColumn(QLatin1String(Field));
    Column->SetCaption(Caption);
    Column->SetReadOnly(true);
    Column->SetWidth(400);
    Grid->SetDataSource(Source);
    return Grid;
}

} // namespace

// -- the drug editor

TfrmDrugEditor::TfrmDrugEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner)
    , FChildForms(std::make_unique<TZOLTFormHandler>()) {
    SetCaption(DeText("Drug Editor"));
    SetHelpContext(DrugHelpContext);
    // The child editors are created under this handler, which lets FormClose shut them all with
    // one call.
    FChildForms->SetMainForm(this);
    FChildForms->SetName(QStringLiteral("DrugEditor"));
    TableName = QStringLiteral("ChDrugs");
    SetKeyField(QStringLiteral("DrugID"));
    cdsMain->FieldDefs().Add(DeDrugID, TFieldType::ftString, 32);
    resize(560, 520);

    cdsForms = ZOLTAdminNewClientData(this, QStringLiteral("cdsForms"),
                                      QStringLiteral("SELECT * FROM ChDRFORM\n"
                                                     "WHERE DrugID = :DrugID"),
                                      {DeFormID});
    // Loads the instructions of all the drug's forms at once; the filter set in FocusedFormChanged
    // picks those of one form. Unsaved instructions of several forms can so wait side by side in
    // the one set.
    cdsInstructions = ZOLTAdminNewClientData(
        this, QStringLiteral("cdsInstructions"),
        QStringLiteral("SELECT * FROM ChDRINST\n"
                       "WHERE DrugFormID IN (SELECT DRUGFORMID FROM CHDRFORM WHERE DrugID = "
                       ":DrugID)"),
        {DeInstructionsID});
    dsrForms = new TDataSource(this);
    dsrForms->SetName(QStringLiteral("dsrForms"));
    dsrForms->SetDataSet(cdsForms);
    dsrInstructions = new TDataSource(this);
    dsrInstructions->SetName(QStringLiteral("dsrInstructions"));
    dsrInstructions->SetDataSet(cdsInstructions);
    // Passes state changes of the two detail sets on to the editor, so that work in the lists is
    // noticed as well as work on the drug itself.
    for (TDataSource *Source : {dsrForms, dsrInstructions})
        Source->OnStateChange = [this](TObject *Sender) {
            ZOLTEditorDataSourceStateChange(this, Sender);
        };
    // A post can bring in the first row or take the last one out of view, and either changes which
    // buttons make sense.
    for (TClientDataSet *Data : {cdsForms, cdsInstructions})
        Data->AfterPost = [this](TDataSet *) { UpdateDetailButtons(); };
    // The focused form changes both when the cursor moves and when the set opens; the instructions
    // have to follow in both cases.
    cdsForms->AfterScroll = [this](TDataSet *) { FocusedFormChanged(); };
    cdsForms->AfterOpen = [this](TDataSet *) { FocusedFormChanged(); };

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);

    auto *Top = new QGridLayout;
    auto *lblName = new QLabel(DeText("Drug Name"), Client);
    edtName = NewDBEdit(QStringLiteral("edtName"), QStringLiteral("TRADENAME"));
    edtName->setParent(Client);
    edtName->setMaxLength(150);
    lblName->setBuddy(edtName);
    chkInactive = new QCheckBox(DeText("Inactive"), Client);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    cbxUserDefinedType = new TKelDBIDComboBox(this);
    cbxUserDefinedType->SetName(QStringLiteral("cbxUserDefinedType"));
    cbxUserDefinedType->setParent(Client);
    cbxUserDefinedType->SetStyle(TComboBoxStyle::csDropDownList);
    {
        TStringList IDs, Names;
        DrugConsts::Instance()->UserDefinedTypes->FillList(IDs, Names);
        cbxUserDefinedType->SetItems(&IDs);
        cbxUserDefinedType->SetShowItems(&Names);
    }
    cbxUserDefinedType->SetDataSource(dsrMain);
    cbxUserDefinedType->SetDataField(QStringLiteral("USERDEFINEDTYPE"));
    auto *lblType = new QLabel(DeText("Type"), Client);
    lblType->setBuddy(cbxUserDefinedType);
    lblCompoundNote = new QLabel(DeText("If a compound drug contains any ingredient that is a "
                                        "controlled substance, it cannot be ePrescribed."),
                                 Client);
    lblCompoundNote->setObjectName(QStringLiteral("lblCompoundNote"));
    lblCompoundNote->setWordWrap(true);
    Top->addWidget(lblName, 0, 0);
    Top->addWidget(edtName, 0, 1);
    Top->addWidget(chkInactive, 0, 2);
    Top->addWidget(lblType, 1, 0);
    Top->addWidget(cbxUserDefinedType, 1, 1);
    Top->addWidget(lblCompoundNote, 2, 0, 1, 3);
    Top->setColumnStretch(1, 1);
    Layout->addLayout(Top);

    auto *grpForms = new QGroupBox(DeText("  Dosage Forms"), Client);
    grpForms->setObjectName(QStringLiteral("grpForms"));
    auto *FormsLayout = new QVBoxLayout(grpForms);
    grdForms = DeDetailGrid(this, grpForms, "grdForms", "DOSAGE",
                            DeText("Dosage Form and Strength"), DeFormID, dsrForms);
    tbrForms = DeDetailBar(grpForms, "tbrForms", itmAddForm, itmRemoveForm, popForms, grdForms);
    lblNoForms = new QLabel(DeText("There are no dosages entered for this drug."), grpForms);
    lblNoForms->setObjectName(QStringLiteral("lblNoForms"));
    FormsLayout->addWidget(tbrForms);
    FormsLayout->addWidget(grdForms, 1);
    FormsLayout->addWidget(lblNoForms);
    Layout->addWidget(grpForms, 1);

    auto *grpInstructions =
        new QGroupBox(DeText("  Instructions for Selected Dosage Form"), Client);
    grpInstructions->setObjectName(QStringLiteral("grpInstructions"));
    auto *InstructionsLayout = new QVBoxLayout(grpInstructions);
    grdInstructions = DeDetailGrid(this, grpInstructions, "grdInstructions", "DRUGINSTRUCTIONS",
                                   DeText("Instructions"), DeInstructionsID, dsrInstructions);
    tbrInstructions = DeDetailBar(grpInstructions, "tbrInstructions", itmAddInstruction,
                                  itmRemoveInstruction, popInstructions, grdInstructions);
    lblNoInstructions = new QLabel(
        DeText("There are no instructions entered for the selected dosage form."), grpInstructions);
    lblNoInstructions->setObjectName(QStringLiteral("lblNoInstructions"));
    InstructionsLayout->addWidget(tbrInstructions);
    InstructionsLayout->addWidget(grdInstructions, 1);
    InstructionsLayout->addWidget(lblNoInstructions);
    Layout->addWidget(grpInstructions, 1);

    // One loop connects the four actions to their methods. Run is copied into the lambda because
    // the pair it comes from is gone when the loop is over, long before a click.
    for (const auto &[Action, Run] :
         {std::pair{itmAddForm, &TfrmDrugEditor::AddDosageClick},
          std::pair{itmRemoveForm, &TfrmDrugEditor::RemoveDosageClick},
          std::pair{itmAddInstruction, &TfrmDrugEditor::AddInstructionClick},
          std::pair{itmRemoveInstruction, &TfrmDrugEditor::RemoveInstructionClick}})
        connect(Action, &QAction::triggered, this,
                [this, Run = Run] { Guarded([&] { (this->*Run)(); }); });
    // The check box is not bound to the data, so its value is carried to the row by hand. Nothing
    // is written while ShowFlags sets the box or while the set is closed.
    connect(chkInactive, &QCheckBox::toggled, this, [this](bool On) {
        Guarded([&] {
            if (FShowingFlags || !cdsMain->Active())
                return;
            // The row must be in edit mode before a field can be assigned.
            ZOLTDBLib::EditMode(cdsMain);
            cdsMain->FieldByName(QStringLiteral("DRUGINACTIVE"))
                ->SetAsString(On ? QStringLiteral("T") : QStringLiteral("F"));
        });
    });
    // No set is open yet, so this starts with removal disabled and both notes about missing
    // entries visible.
    UpdateDetailButtons();
}

TfrmDrugEditor::~TfrmDrugEditor() = default;

void TfrmDrugEditor::NewRecord() {
    // The base has to make the new row first; the defaults below are written into it.
    TfrmZOLTEditor::NewRecord();
    // Remembered until the first save, where it decides which code goes into the log.
    FAdding = true;
    for (const auto &[Field, Value] : {std::pair{"RXOTC", "R"}, std::pair{"DRUGINACTIVE", "F"},
                                       std::pair{"USERDEFINEDTYPE", "N"}})
        cdsMain->FieldByName(QLatin1String(Field))->SetAsString(QLatin1String(Value));
    // The defaults went straight to the row, so the unbound check box must be brought into line.
    ShowFlags();
}

void TfrmDrugEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    // Read after the base has opened the main set; before that DrugID would return an empty
    // string.
    const QString ID = DrugID();
    for (TClientDataSet *Data : {cdsForms, cdsInstructions}) {
        // A set that is still open would keep the rows of the earlier parameter value, so it is
        // closed before the new ID is set.
        Data->Close();
        if (auto *Query = dynamic_cast<TZOLTAbstractQuery *>(Data->Provider()->DataSet()))
            Query->ParamByName(QStringLiteral("DrugID"))->SetAsString(ID);
    }
    // The instructions open first, behind a filter meant to show none. Opening the forms triggers
    // FocusedFormChanged, which does nothing unless the instructions are already open.
    DeFilter(cdsInstructions, QStringLiteral("DRUGFORMID='-1'"));
    cdsInstructions->Open();
    DeFilter(cdsForms, DeActiveForms);
    cdsForms->Open();
    // Called once more with both sets open, so that the final filter and buttons do not depend on
    // which events fired while opening.
    FocusedFormChanged();
}

void TfrmDrugEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    // A drug's name is chosen once: medications and formularies show it as it was.
    const bool Inserting = cdsMain->State() == TDataSetState::dsInsert;
    // Only a row still being inserted accepts a name. SaveChanges locks the box again after the
    // first save, as the window can stay open on the same drug.
    edtName->setEnabled(Inserting);
    edtName->SetColor(Inserting ? clWindow : clBtnFace);
    ShowFlags();
    UpdateDetailButtons();
}

// setChecked emits toggled at once. Without the flag, merely showing an inactive drug would put
// its row into edit mode and make it look changed.
void TfrmDrugEditor::ShowFlags() {
    FShowingFlags = true;
    chkInactive->setChecked(cdsMain->Active() &&
                            cdsMain->FieldByName(QStringLiteral("DRUGINACTIVE"))->AsString() ==
                                QLatin1String("T"));
    FShowingFlags = false;
}

// Empty while the main set is closed. EditDrug compares this value to find a window already open
// on a drug.
QString TfrmDrugEditor::DrugID() const {
    return cdsMain->Active() ? cdsMain->FieldByName(DeDrugID)->AsString() : QString();
}

QString TfrmDrugEditor::TradeName() const {
    return cdsMain->Active() ? cdsMain->FieldByName(QStringLiteral("TRADENAME"))->AsString()
                             : QString();
}

QString TfrmDrugEditor::FocusedDrugFormID() const {
    return DeText(cdsForms, DeFormID);
}

QString TfrmDrugEditor::FocusedDosage() const {
    return DeText(cdsForms, QStringLiteral("DOSAGE"));
}

// Shows the active instructions of the focused form. For a form with the ID A1 the filter reads
// DRUGINSTRUCTIONSINACTIVE <> 'T' AND DRUGFORMID='A1'. Anything that moves the cursor of cdsForms
// or changes its filter must lead here, or the list would show instructions of another form.
void TfrmDrugEditor::FocusedFormChanged() {
    if (!cdsInstructions->Active())
        return;
    DeFilter(cdsInstructions, QStringLiteral("DRUGINSTRUCTIONSINACTIVE <> 'T' AND DRUGFORMID=") +
                                  DeQuoted(FocusedDrugFormID()));
    UpdateDetailButtons();
}

void TfrmDrugEditor::UpdateDetailButtons() {
    // The set handlers are attached in the constructor before the actions and labels exist, so a
    // call may come too early to have anything to update.
    if (!itmRemoveForm)
        return;
    const bool Forms = DeHasRows(cdsForms);
    const bool Instructions = DeHasRows(cdsInstructions);
    itmRemoveForm->setEnabled(Forms);
    // An instruction belongs to a form, so it can be added only when a form is there. Adding a
    // form has no such condition and is never disabled here.
    itmAddInstruction->setEnabled(Forms);
    lblNoForms->setVisible(!Forms);
    itmRemoveInstruction->setEnabled(Instructions);
    lblNoInstructions->setVisible(!Instructions);
}

void TfrmDrugEditor::AddDosageClick() {
    if (!cdsForms->Active())
        return;
    // The present filter is kept and put back later, rather than assuming which one was in force.
    const QString Remembered = cdsForms->Filter();
    DeFilter(cdsForms, DeNoForms);
    // The form's list is whole again as soon as its editor is gone, however it went.
    QPointer<TfrmDrugEditor> Self(this);
    auto Restore = [Self, Remembered] {
        if (!Self || !Self->cdsForms->Active())
            return;
        // A row left half entered is dropped before the filter changes, so that an abandoned form
        // does not stay in the list.
        if (Self->cdsForms->State() != TDataSetState::dsBrowse)
            Self->cdsForms->Cancel();
        DeFilter(Self->cdsForms, Remembered);
        Self->FocusedFormChanged();
    };
    try {
        auto *Editor =
            TfrmZOLTForm::CreateSimModal<TfrmDrugFormEditor>(&Application(), FChildForms.get());
        // Tied to the destruction of the child window, which happens after a save, a cancel or a
        // plain close alike.
        connect(Editor, &QObject::destroyed, this, [Restore] { Guarded(Restore); });
        Editor->Add(DrugID(), this);
    } catch (...) {
        // If creating the child or Add fails, the list would stay empty, so it is restored here
        // before the exception goes on. Should the child be destroyed afterwards as well, the
        // second run sets the same filter again.
        Restore();
        throw;
    }
}

void TfrmDrugEditor::RemoveDosageClick() {
    if (!DeHasRows(cdsForms))
        return;
    if (!DeConfirmRemove(
            DeText("Are you sure you wish to remove this dosage, and all corresponding "
                   "instructions?")))
        return;
    // The instructions go first, while the form is still the focused one. Posting the form as
    // inactive removes it from the filtered list, the cursor moves on, and cdsInstructions would
    // then show, and lose, the instructions of the next form.
    DeRetireShown(cdsInstructions, DeInstructionsInactive);
    cdsForms->Edit();
    cdsForms->FieldByName(DeFormInactive)->SetAsString(QStringLiteral("T"));
    cdsForms->Post();
    // The retired rows exist only in the client sets so far; marking the editor modified makes the
    // change something to save.
    SetModified(true);
    FocusedFormChanged();
}

void TfrmDrugEditor::AddInstructionClick() {
    // The button is disabled without a form, but the method checks again, since the focused form's
    // ID is needed below.
    if (!DeHasRows(cdsForms)) {
        IssueAtControl(grdForms, DeText("Problem"),
                       DeText("There must be at least one form to add instructions for.  Please "
                              "enter a form, then add instructions."),
                       TZOLTFormUserNotificationType::untError);
        return;
    }
    auto *Editor =
        TfrmZOLTForm::CreateSimModal<TfrmDrugInstructionsEditor>(&Application(), FChildForms.get());
    // Passing this editor as the parent makes the child write into cdsInstructions instead of a
    // set of its own.
    Editor->Add(DrugID(), FocusedDrugFormID(), this);
}

void TfrmDrugEditor::RemoveInstructionClick() {
    if (!DeHasRows(cdsInstructions))
        return;
    if (!DeConfirmRemove(DeText("Are you sure you wish to remove this drug instruction?")))
        return;
    // Only the current row is retired, unlike the loop used when a whole form is removed.
    cdsInstructions->Edit();
    cdsInstructions->FieldByName(DeInstructionsInactive)->SetAsString(QStringLiteral("T"));
    cdsInstructions->Post();
    SetModified(true);
    UpdateDetailButtons();
}

// Text still in a bound control reaches the row only with UpdateRecord. It is called just in edit
// mode, when there is a row to take the text.
void TfrmDrugEditor::TakeEdits() {
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
}

bool TfrmDrugEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Must come before the name is read, or the check would judge the old value and not what was
    // just typed.
    TakeEdits();
    if (TradeName().trimmed().isEmpty()) {
        IssueAtControl(edtName, DeText("Problem"),
                       DeText("The drug name cannot be blank.  Please enter a value for it."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // Retired forms are filtered out and do not count: a drug whose last form was removed cannot
    // be saved until another is added.
    if (!DeHasRows(cdsForms)) {
        IssueAtControl(grdForms, DeText("Problem"),
                       DeText("There must be at least one form for a drug.  Please enter a form "
                              "(for instance: 25 mg tablet)"),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmDrugEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // Ends any edit still open in the three sets, so that those rows are among the changes applied
    // next.
    for (TClientDataSet *Data : {cdsMain, cdsForms, cdsInstructions})
        Data->CheckBrowseMode();
    const QString Name = TradeName();
    // Drug, forms and instructions are stored together or not at all; a form is never left without
    // its drug by a failure halfway.
    ZOLTAdminApplyInTransaction({cdsMain, cdsForms, cdsInstructions});
    // The log entry is skipped when there is no login or no log; the save stands either way. A
    // first save of a new drug is logged with 1, later ones with 2.
    if (TZOLTLogin *Login = DeLogin())
        if (TZOLTLogging *Log = Login->Log())
            Log->AddLogEntry(FAdding ? 1 : 2, Login->UserName, 0, DeText("Drug: ") + Name);
    // The drug exists from here on, so another save from the same window counts as a change.
    FAdding = false;
    edtName->setEnabled(false);
    edtName->SetColor(clBtnFace);
    // Sent only after the data is stored, so that a receiver who reads the drug again finds the
    // new values.
    MedicationMessages::Send(MedicationMessages::DrugChanged, DrugID());
}

// Overrides the base's text for kinds 2, 3 and 4; for any other kind the base's answer stays.
void TfrmDrugEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QStringLiteral("Drugs");
    else if (Kind == 3)
        Text = DeText("Drug");
    else if (Kind == 4)
        Text = DeText("drug");
}

void TfrmDrugEditor::FormClose(TObject *Sender, TCloseAction &Action) {
    // The child windows may be working in this editor's sets, so they are closed before the editor
    // itself.
    FChildForms->CloseAllWindows();
    TfrmZOLTEditor::FormClose(Sender, Action);
}

// -- the child editors

TfrmDrugChildEditor::TfrmDrugChildEditor(TComponent *AOwner, const TShape &Shape)
    : TfrmZOLTEditor(AOwner)
    , FShape(Shape) {
    SetHelpContext(DrugHelpContext);
    // Table, key, text field and length come from the shape, which lets one constructor serve both
    // child editors. A derived class adds its caption, height and parent IDs.
    TableName = QLatin1String(Shape.Table);
    SetKeyField(QLatin1String(Shape.KeyField));
    cdsMain->FieldDefs().Add(QLatin1String(Shape.KeyField), TFieldType::ftString, 32);
    SetClientWidth(460);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    lblText = new QLabel(DeText(Shape.Label), Client);
    lblText->setObjectName(QStringLiteral("lblText"));
    edtText = NewDBEdit(QStringLiteral("edtText"), QLatin1String(Shape.TextField));
    edtText->setParent(Client);
    edtText->setMaxLength(Shape.MaxLength);
    lblText->setBuddy(edtText);
    Layout->addWidget(lblText);
    Layout->addWidget(edtText);
    Layout->addStretch();
}

TfrmDrugChildEditor::~TfrmDrugChildEditor() = default;

// Decides how the child works. A parent that is a drug editor lends its set; any other parent, or
// none, leaves FDrugEditor null and the child on its own query. Both Add methods call this before
// the base's Add, so the choice is made before a row is created.
void TfrmDrugChildEditor::OpenFor(QWidget *ParentForm) {
    FDrugEditor = dynamic_cast<TfrmDrugEditor *>(ParentForm);
}

// Runs after the base has set up its own source, then switches to the drug editor's set when there
// is one.
void TfrmDrugChildEditor::CheckDatasetDataSource() {
    TfrmZOLTEditor::CheckDatasetDataSource();
    if (FDrugEditor)
        UseDataSet(DrugEditorSet(*FDrugEditor));
}

void TfrmDrugChildEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    // Taken from dsrMain and not from cdsMain, because the row may lie in the drug editor's set.
    TDataSet &Row = *dsrMain->DataSet();
    // The base keys a row of the editor's own query.
    if (!UsingNativeDataset)
        Row.FieldByName(QLatin1String(FShape.KeyField))->SetAsString(ZOLTEditorNewStringID());
    // F also keeps the new row within the drug editor's filters, which hide rows marked T.
    Row.FieldByName(QLatin1String(FShape.InactiveField))->SetAsString(QStringLiteral("F"));
    // The derived class supplies the IDs that tie the row to its drug and, for an instruction, to
    // its form.
    FillNewRow(Row);
}

bool TfrmDrugChildEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    TDataSet *Row = dsrMain->DataSet();
    // Brings the typed text into the row before the blank test below reads it. Text made of spaces
    // only counts as blank.
    if (ZOLTDBLib::IsInEditMode(Row))
        Row->UpdateRecord();
    if (Row->FieldByName(QLatin1String(FShape.TextField))->AsString().trimmed().isEmpty()) {
        IssueAtControl(edtText, DeText("Problem"), DeText(FShape.BlankMessage),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmDrugChildEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    TDataSet *Row = dsrMain->DataSet();
    // Posts the row into whichever set is in use. For a borrowed set the work ends here: the row
    // waits in memory until the drug editor saves, and is lost if that editor is cancelled.
    Row->CheckBrowseMode();
    if (FDrugEditor)
        return;
    // Reached only without a drug editor: the child's own row goes to the database at once, and
    // AfterOwnSave lets the derived class announce it.
    ZOLTAdminApplyInTransaction({cdsMain});
    AfterOwnSave();
}

// Kind 2 gets an empty text, kinds 3 and 4 the names from the shape; other kinds keep the base's
// answer.
void TfrmDrugChildEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text.clear();
    else if (Kind == 3)
        Text = DeText(FShape.Singular);
    else if (Kind == 4)
        Text = DeText(FShape.LowerCase);
}

void TfrmDrugChildEditor::FormClose(TObject *Sender, TCloseAction &Action) {
    // An unfinished row in the drug editor's set would outlive this window, so it is cancelled
    // here. A set of the child's own is left to the base.
    if (!UsingNativeDataset)
        if (TDataSet *Row = dsrMain->DataSet();
            Row && Row->Active() && Row->State() != TDataSetState::dsBrowse)
            Row->Cancel();
    TfrmZOLTEditor::FormClose(Sender, Action);
}

namespace {
// The texts are only marked for translation here and translated when DeText is called with them.
// Their context must stay uDrugEditor, the one DeText looks in. The last value limits the edit box
// to 50 characters.
const TfrmDrugChildEditor::TShape DrugFormShape{
    "CHDRFORM",
    "DRUGFORMID",
    "DOSAGE",
    "DOSAGEINACTIVE",
    QT_TRANSLATE_NOOP("uDrugEditor", "Drug Form"),
    QT_TRANSLATE_NOOP("uDrugEditor", "Drug Form"),
    QT_TRANSLATE_NOOP("uDrugEditor", "drug form"),
    QT_TRANSLATE_NOOP("uDrugEditor", "Drug form cannot be blank.  Please enter a value for it."),
    50};
// Same order of members as the shape above; instructions may be up to 200 characters long.
const TfrmDrugChildEditor::TShape DrugInstructionsShape{
    "CHDRINST",
    "DRUGINSTRUCTIONSID",
    "DRUGINSTRUCTIONS",
    "DRUGINSTRUCTIONSINACTIVE",
    QT_TRANSLATE_NOOP("uDrugEditor", "Drug Instructions"),
    QT_TRANSLATE_NOOP("uDrugEditor", "Drug Instructions"),
    QT_TRANSLATE_NOOP("uDrugEditor", "drug instructions"),
    QT_TRANSLATE_NOOP("uDrugEditor", "The drug instructions cannot be saved blank.  Either enter a "
                                     "value, or cancel the changes."),
    200};
} // namespace

TfrmDrugFormEditor::TfrmDrugFormEditor(TComponent *AOwner)
    : TfrmDrugChildEditor(AOwner, DrugFormShape) {
    SetCaption(DeText("Drug Form"));
    SetClientHeight(90);
}

TfrmDrugFormEditor::~TfrmDrugFormEditor() = default;

bool TfrmDrugFormEditor::Add(const QString &DrugID, QWidget *ParentForm) {
    // Set before the base's Add, because the new row is filled from it through NewRecord and
    // FillNewRow.
    FDrugID = DrugID;
    OpenFor(ParentForm);
    return TfrmZOLTEditor::Add(ParentForm);
}

void TfrmDrugFormEditor::FillNewRow(TDataSet &Row) {
    Row.FieldByName(DeDrugID)->SetAsString(FDrugID);
}

// The borrowed set is the one AddDosageClick has just filtered down to no rows, so the new form
// stands there alone.
TDataSet *TfrmDrugFormEditor::DrugEditorSet(TfrmDrugEditor &Editor) const {
    return Editor.cdsForms;
}

TfrmDrugInstructionsEditor::TfrmDrugInstructionsEditor(TComponent *AOwner)
    : TfrmDrugChildEditor(AOwner, DrugInstructionsShape) {
    SetCaption(DeText("Drug Instructions"));
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose,
                              TZOLTEditorButton::oebHelp}));
    lblInstructionsFor = new QLabel(this);
    lblInstructionsFor->setObjectName(QStringLiteral("lblInstructionsFor"));
    lblInstructionsFor->setWordWrap(true);
    // Put at index 0, above the label and edit box that the base constructor has already laid out.
    if (auto *Layout = qobject_cast<QVBoxLayout *>(lblText->parentWidget()->layout()))
        Layout->insertWidget(0, lblInstructionsFor);
    SetClientHeight(120);
}

TfrmDrugInstructionsEditor::~TfrmDrugInstructionsEditor() = default;

bool TfrmDrugInstructionsEditor::Add(const QString &DrugID, const QString &DrugFormID,
                                     QWidget *ParentForm) {
    // Both IDs must be in place before the base's Add, as FillNewRow copies them into the new row.
    FDrugID = DrugID;
    FDrugFormID = DrugFormID;
    OpenFor(ParentForm);
    QString Drug;
    QString Dosage;
    // Inside a drug editor the names come from its current rows: drug and form may be new and
    // unsaved, and a database lookup would not find them. Without one they are looked up, and an
    // unknown ID raises an exception before any row is added.
    if (TfrmDrugEditor *Editor = DrugEditor()) {
        Drug = Editor->TradeName();
        Dosage = Editor->FocusedDosage();
    } else {
        TdatMedicationData Lookups;
        if (!Lookups.LookupDrug(DrugID))
            throw Exception(DeText("Drug not found!"));
        if (!Lookups.LookupDrugForm(DrugFormID))
            throw Exception(DeText("Drug dosage not found!"));
        Drug = Lookups.TradeName();
        Dosage = Lookups.Dosage();
    }
    // For a 25 mg tablet the dosage follows the drug's name in brackets, as in: Instructions for
    // Name (25 mg tablet).
    lblInstructionsFor->setText(DeText("Instructions for") + QLatin1Char(' ') + Drug +
                                QStringLiteral(" (") + Dosage + QLatin1Char(')'));
    return TfrmZOLTEditor::Add(ParentForm);
}

void TfrmDrugInstructionsEditor::FillNewRow(TDataSet &Row) {
    Row.FieldByName(DeDrugID)->SetAsString(FDrugID);
    Row.FieldByName(DeFormID)->SetAsString(FDrugFormID);
}

// Only a save without a drug editor comes here. With one, the message goes out from the drug
// editor's own SaveChanges, once the row is really stored.
void TfrmDrugInstructionsEditor::AfterOwnSave() {
    MedicationMessages::Send(MedicationMessages::DrugChanged, FDrugID);
}

TDataSet *TfrmDrugInstructionsEditor::DrugEditorSet(TfrmDrugEditor &Editor) const {
    return Editor.cdsInstructions;
}

// -- the unit's routines

void uDrugEditor::EditDrug(const QString &DrugID, QWidget *ParentForm) {
    // Searches the open drug editors for one that shows this drug, so that the same drug is not
    // edited in two windows with separate unsaved changes.
    TForm *Found = nullptr;
    GetExistingWindow(KVClassDetail::ClassNameOf(typeid(TfrmDrugEditor)),
                      [&](TForm *Form, bool &Cancel, bool &Result) {
                          auto *Editor = dynamic_cast<TfrmDrugEditor *>(Form);
                          if (Editor && Editor->DrugID() == DrugID) {
                              // Remembers the window; Cancel is set along with Result so that the
                              // search can stop at the first match.
                              Found = Form;
                              Result = true;
                              Cancel = true;
                          }
                      });
    if (Found) {
        // The existing window comes forward as it is: it is not reloaded, and ParentForm plays no
        // part.
        BringToFrontExistingWindow(Found);
        return;
    }
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmDrugEditor>(&Application());
    Editor->Edit(DrugID, ParentForm);
}

void uDrugEditor::AddDrug(QWidget *ParentForm) {
    // A new drug has no ID to search for, so each call opens another window.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmDrugEditor>(&Application());
    Editor->Add(ParentForm);
}
