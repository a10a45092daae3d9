/*
 * Lets a user enter, change and delete the follow-ups of an encounter, and keeps a staff task for
 * those that name a return interval. A static registrar plugs the add, edit and delete routines
 * into the encounter plan, so the plan opens them without knowing the editor class. In the editor,
 * the radio buttons and lists write to the row in cdsMain, and the row's type code in turn decides
 * which lists show. Saving runs from CheckValidity to SaveChanges, which writes the row and any
 * new task, then the audit entry, then the messages on which open windows read again. Deleting
 * needs no editor window and follows the same order: database first, messages afterwards.
 */
#include "uFollowUpEditor.h"
#include "uEncounterPlan.h"

#include "uEncounterInclude.h"
#include "uFollowUpInclude.h"
#include "uTaskData.h"
#include "uTaskInclude.h"

#include "ZOLT.DB.Lib.h"
#include "uDropDownData.h"
#include "uDropDownEditor.h"
#include "uDropDownManager.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTUIHelper.h"

#include "KelDBIDComboBox.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "Log/CodeSite.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmFollowUpEditor, TfrmZOLTEditor)

namespace {

QString FuText(const char *Source) {
    return QCoreApplication::translate("uFollowUpEditor", Source);
}

// The same ID looks up the reasons, opens both value windows and filters the change message; they
// must agree, or the list would miss its own changes.
const QString FuReasonType = QStringLiteral("54DBE30300314CE2AF8D337227A759E9");
// Written to new tasks and searched for by FuTaskOf. If the two differed, no existing task would
// be found and each save of an interval follow-up would add another.
const QString FuTaskType = QStringLiteral("SFU");
// Limits both the text typed into the reason box and the values added to its drop-down list, so a
// listed reason also fits the field.
constexpr int FuReasonSize = 50;
constexpr int FuMaxUnits = 20;

// The radio buttons in the order of TfrmFollowUpEditor::rbTypes.
const struct {
    // Stored in FOLLOWUPTYPE. BuildControls and ShowType use one index for this table and rbTypes,
    // so a further type needs both arrays and both loops extended.
    const char *Code;
    const char *Name;
    // Source text, translated by FuText when the buttons are built rather than when this static
    // table is initialised.
    const char *Caption;
} FuTypes[6] = {
    {"A", "rbAsNeeded", "as needed"},
    {"D", "rbAsDirected", "as directed"},
    {"N", "rbNoImprovement", "if no improvement or symptoms get worse"},
    {"T", "rbAfterTests", "after tests have been completed"},
    {"S", "rbSingle", "return to clinic in X days, weeks, or months"},
    {"R", "rbRange", "return to clinic X to Y days, weeks, or months"},
};

// Null when there are no globals or nobody has a login object, so callers test the result.
TZOLTLogin *FuLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

// Gives -1 without a login; that value then goes into USERID, the task's sender and the reason
// lookup.
int FuUserID() {
    TZOLTLogin *Login = FuLogin();
    return Login ? Login->UserID : -1;
}

// The callers pass 1 for an added, 2 for a changed and 3 for a deleted follow-up. Without a login
// or a log the entry is silently skipped.
void FuAuditLog(int Action, std::int32_t PatientID) {
    if (TZOLTLogin *Login = FuLogin())
        if (TZOLTLogging *Log = Login->Log())
            Log->AddLogEntry(Action, Login->UserName, PatientID, FuText("Follow Up"));
}

// The message carries the address of a local variable, which ends with this call: a receiver has
// to copy the ID if it needs it later. The numbers sent here equal the plan's FollowUpSaved and
// FollowUpDeleted (122 and 123).
void FuSend(int Msg, const QString &EncounterID) {
    TGUIDNotifier Notifier;
    Notifier.ID = EncounterID;
    AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
}

// Decides both whether CheckValidity asks for counts and a unit and whether SaveChanges creates a
// task, so a task is created just for types whose interval was checked.
bool FuHasInterval(const QString &TypeCode) {
    return TypeCode == QLatin1String("S") || TypeCode == QLatin1String("R");
}

// The follow-up's scheduling task; empty for none.
QString FuTaskOf(const QString &FollowUpID) {
    // The task's status is not part of the condition, so a task in any status counts as the
    // follow-up's task.
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT TaskID FROM Tasks WHERE TaskType = :TaskType AND DetailID = :DetailID"));
    Query.ParamByName(QStringLiteral("TaskType"))->SetAsString(FuTaskType);
    Query.ParamByName(QStringLiteral("DetailID"))->SetAsString(FollowUpID);
    Query.Open();
    const QString TaskID =
        Query.Eof() ? QString() : Query.FieldByName(QStringLiteral("TaskID"))->AsString();
    Query.Close();
    return TaskID;
}

// Reads null as 0, so a count left empty and a count saved as 0 are treated alike.
int FuFieldNumber(TField *Field) {
    return Field->IsNull() ? 0 : Field->AsInteger();
}

// The plan's buttons and rows open this editor.
void FuOpenFromPlan(const TEncounterPlanCall &Call) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmFollowUpEditor>(&Application());
    Editor->Add(Call.Plan->EncounterID(), Call.Plan->PatientID(), Call.Plan->DoctorID(), Call.Plan);
}

struct TFollowUpPlanRegistrar {
    TFollowUpPlanRegistrar() {
        using R = TEncounterPlanRoutine;
        SetEncounterPlanOpener(R::prAddFollowUp, &FuOpenFromPlan);
        SetEncounterPlanOpener(R::prEditFollowUp, [](const TEncounterPlanCall &Call) {
            uFollowUpEditor::EditFollowUp(Call.ID);
        });
        SetEncounterPlanOpener(R::prDeleteFollowUp, [](const TEncounterPlanCall &Call) {
            uFollowUpEditor::DeleteFollowUp(Call.ID, Call.Plan->EncounterID(), true, Call.Plan);
        });
    }
    ~TFollowUpPlanRegistrar() {
        using R = TEncounterPlanRoutine;
        for (R Routine : {R::prAddFollowUp, R::prEditFollowUp, R::prDeleteFollowUp})
            SetEncounterPlanOpener(Routine, {});
    }
};
const TFollowUpPlanRegistrar FollowUpPlanRegistrar;

} // namespace

TfrmFollowUpEditor::TfrmFollowUpEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(FuText("Follow Up"));
    TableName = QStringLiteral("CHORDFOL");
    SetKeyField(QStringLiteral("FOLLOWUPID"));
    cdsMain->FieldDefs().Add(QStringLiteral("FOLLOWUPID"), TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(460);
    SetClientHeight(330);
    BuildControls();
    // A null Field stands for a change of the whole record, such as another row. Edits to other
    // single fields are ignored because they do not affect which lists are visible.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        if (!Field ||
            Field->FieldName().compare(QLatin1String("FOLLOWUPTYPE"), Qt::CaseInsensitive) == 0)
            ShowType();
    };
}

TfrmFollowUpEditor::~TfrmFollowUpEditor() = default;

void TfrmFollowUpEditor::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *grpType = new QGroupBox(FuText("Follow Up"), Client);
    auto *TypeLayout = new QVBoxLayout(grpType);
    for (int I = 0; I < 6; ++I) {
        auto *Button = new QRadioButton(FuText(FuTypes[I].Caption), grpType);
        Button->setObjectName(QLatin1String(FuTypes[I].Name));
        const QString Code = QLatin1String(FuTypes[I].Code);
        // Uses clicked, which Qt does not emit for setChecked. ShowType can therefore check a
        // button without coming back into ChooseType and putting the row into edit mode. Code is
        // captured by value because it ends with the loop pass.
        QObject::connect(Button, &QRadioButton::clicked, this,
                         [this, Code] { Guarded([&] { ChooseType(Code); }); });
        rbTypes[I] = Button;
        TypeLayout->addWidget(Button);
    }
    // The number and unit lists sit at fixed places: the unit list follows the last number.
    auto *pnlUnits = new QWidget(grpType);
    pnlUnits->setObjectName(QStringLiteral("pnlUnits"));
    // The lists are placed by hand, so the panel has no layout to give it a height. The fixed
    // height also keeps the reason box from jumping when the lists are hidden.
    pnlUnits->setFixedHeight(28);
    TStringList Numbers;
    for (int N = 1; N <= FuMaxUnits; ++N)
        Numbers.Add(QString::number(N));
    // Makes one count list bound to a field. With a width of 50, the first covers 20 to 70, the
    // label starts at 78 and the second covers 100 to 150.
    const auto NumberList = [&](const char *Name, const char *Field, int Left) {
        auto *Combo = new TDBComboBox(this);
        Combo->setObjectName(QLatin1String(Name));
        Combo->setParent(pnlUnits);
        Combo->SetStyle(TComboBoxStyle::csDropDownList);
        Combo->SetItems(&Numbers);
        Combo->SetDataSource(dsrMain);
        Combo->SetDataField(QLatin1String(Field));
        Combo->setGeometry(Left, 2, 50, 24);
        return Combo;
    };
    cbxUnits1 = NumberList("cbxUnits1", "FOLLOWUPUNITS", 20);
    lblTo = new QLabel(FuText("to"), pnlUnits);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    lblTo->setGeometry(78, 2, 20, 24);
    cbxUnits2 = NumberList("cbxUnits2", "FOLLOWUPUNITS2", 100);
    cbxUnitType = new TKelDBIDComboBox(this);
    cbxUnitType->setObjectName(QStringLiteral("cbxUnitType"));
    cbxUnitType->setParent(pnlUnits);
    cbxUnitType->SetStyle(TComboBoxStyle::csDropDownList);
    {
        TStringList Codes, Captions;
        // Codes and captions are parallel lists: the code goes into the field, the caption at the
        // same position is what the user sees.
        FollowUpConsts().Units->FillList(Codes, Captions);
        cbxUnitType->SetItems(&Codes);
        cbxUnitType->SetShowItems(&Captions);
    }
    cbxUnitType->SetDataSource(dsrMain);
    cbxUnitType->SetDataField(QStringLiteral("FOLLOWUPUNITTYPE"));
    cbxUnitType->setGeometry(100, 2, 100, 24);
    TypeLayout->addWidget(pnlUnits);
    Layout->addWidget(grpType);

    auto *grpReason = new QGroupBox(FuText("Reason"), Client);
    auto *ReasonLine = new QHBoxLayout(grpReason);
    cbxReason = new TDBComboBox(this);
    cbxReason->setObjectName(QStringLiteral("cbxReason"));
    cbxReason->setParent(grpReason);
    // Unlike the other lists this one accepts free text, hence the length limit on its line edit
    // below.
    cbxReason->SetStyle(TComboBoxStyle::csDropDown);
    cbxReason->SetDataSource(dsrMain);
    cbxReason->SetDataField(QStringLiteral("FOLLOWUPREASON"));
    if (QLineEdit *Line = cbxReason->lineEdit())
        Line->setMaxLength(FuReasonSize);
    ReasonLine->addWidget(cbxReason, 1);
    btnReason = new QToolButton(grpReason);
    btnReason->setObjectName(QStringLiteral("btnReason"));
    btnReason->setText(FuText("Reason"));
    btnReason->setPopupMode(QToolButton::InstantPopup);
    auto *mnuReason = new QMenu(btnReason);
    itmAddNewValue = mnuReason->addAction(FuText("Add New Value"));
    itmAddNewValue->setObjectName(QStringLiteral("itmAddNewValue"));
    itmManageValues = mnuReason->addAction(FuText("Manage Values"));
    itmManageValues->setObjectName(QStringLiteral("itmManageValues"));
    btnReason->setMenu(mnuReason);
    QObject::connect(itmAddNewValue, &QAction::triggered, this, [this] {
        Guarded([&] { AddDropDownMDI(FuReasonType, QString(), FuReasonSize, this); });
    });
    QObject::connect(itmManageValues, &QAction::triggered, this, [this] {
        Guarded([&] { ManageDropdownDataMDI(FuReasonType, FuReasonSize, this); });
    });
    ReasonLine->addWidget(btnReason);
    Layout->addWidget(grpReason);
    Layout->addStretch(1);
    // With the dataset still closed the type counts as empty, so the form starts with the interval
    // lists hidden.
    ShowType();
}

bool TfrmFollowUpEditor::Add(const QString &AEncounterID, std::int32_t APatientID, int ADoctorID,
                             QWidget *AParentForm) {
    // Showing is held back during the inherited Add and done at the end, once the row is set up.
    // The result is false when AutoShowForm was off, which then does not mean that adding failed.
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    // Set before the inherited Add because NewRecord copies these three fields into the new row.
    FEncounterID = AEncounterID;
    FPatientID = APatientID;
    FDoctorID = ADoctorID;
    TfrmZOLTEditor::Add(AParentForm);
    AutoShowForm = Shown;
    return Shown ? ClassFormShow() : false;
}

// A new follow-up starts as "as needed", which requires no interval, so it passes the interval
// checks as it stands.
void TfrmFollowUpEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    Field("FOLLOWUPTYPE")->SetAsString(QStringLiteral("A"));
    Field("ENCOUNTERID")->SetAsString(FEncounterID);
    Field("PATIENTID")->SetAsInteger(FPatientID);
    Field("DOCTORID")->SetAsInteger(FDoctorID);
    Field("USERID")->SetAsInteger(FuUserID());
    Field("FOLLOWUPSTATUS")->SetAsString(QStringLiteral("P"));
}

// For a new row the context goes from the members to the fields, in NewRecord; for an existing row
// it goes the other way, here.
void TfrmFollowUpEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    // An edited follow-up's context is what Save and Add gives the next one.
    if (cdsMain->State() != TDataSetState::dsInsert) {
        FEncounterID = cdsMain->FieldByName(QStringLiteral("ENCOUNTERID"))->AsString();
        FPatientID = cdsMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
        FDoctorID = cdsMain->FieldByName(QStringLiteral("DOCTORID"))->AsInteger();
    }
    LoadReasons();
    ShowType();
}

// Replaces the whole list with the values the lookup gives for this user. If the lookup finds
// nothing, the list becomes empty.
void TfrmFollowUpEditor::LoadReasons() {
    TStringList Values;
    Values.SetSorted(true);
    TdatDropDownData Data;
    if (Data.LookupDropDownByTypeID(FuReasonType, FuUserID()))
        for (; !Data.qryDropDown->Eof(); Data.qryDropDown->Next())
            Values.Add(Data.qryDropDown->FieldByName(QStringLiteral("DROPDOWNVALUE"))->AsString());
    cbxReason->SetItems(&Values);
}

// Changing from a range of 2 to 4 to a single interval keeps the 2 and clears the 4, so that no
// hidden upper end stays in the row. The dataset must be in edit mode before a field is written.
void TfrmFollowUpEditor::ChooseType(const QString &TypeCode) {
    ZOLTDBLib::EditMode(cdsMain);
    if (TypeCode == QLatin1String("S"))
        cdsMain->FieldByName(QStringLiteral("FOLLOWUPUNITS2"))->Clear();
    cdsMain->FieldByName(QStringLiteral("FOLLOWUPTYPE"))->SetAsString(TypeCode);
    ShowType();
}

// Brings the controls in line with the row and writes nothing to it, so it can run at any data
// change. An empty type leaves the checked button as it is.
void TfrmFollowUpEditor::ShowType() {
    const QString Type = cdsMain->Active()
                             ? cdsMain->FieldByName(QStringLiteral("FOLLOWUPTYPE"))->AsString()
                             : QString();
    for (int I = 0; I < 6; ++I)
        if (Type.compare(QLatin1String(FuTypes[I].Code), Qt::CaseInsensitive) == 0)
            rbTypes[I]->setChecked(true);
    const bool Single = Type == QLatin1String("S");
    const bool Range = Type == QLatin1String("R");
    cbxUnits1->setVisible(Single || Range);
    lblTo->setVisible(Range);
    cbxUnits2->setVisible(Range);
    cbxUnitType->setVisible(Single || Range);
    // The unit list takes the place of the hidden second count for a single interval (100) and
    // moves behind it for a range (160).
    cbxUnitType->move(Range ? 160 : 100, cbxUnitType->y());
}

bool TfrmFollowUpEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    TDataSet *Data = dsrMain->DataSet();
    // Moves input still pending in the bound controls into the fields; otherwise the checks below
    // would read the old values.
    if (ZOLTDBLib::IsInEditMode(Data))
        Data->UpdateRecord();
    const QString Type = Data->FieldByName(QStringLiteral("FOLLOWUPTYPE"))->AsString();
    if (!FuHasInterval(Type))
        return true;
    // A scheduling task needs an interval to schedule by.
    const QString Problem = FuText("Problem");
    const int First = FuFieldNumber(Data->FieldByName(QStringLiteral("FOLLOWUPUNITS")));
    const int Last = FuFieldNumber(Data->FieldByName(QStringLiteral("FOLLOWUPUNITS2")));
    // A null or 0 count fails here. The second count matters for a range alone, as a single
    // interval has it cleared.
    if (First <= 0 || (Type == QLatin1String("R") && Last <= 0)) {
        IssueAtControl(cbxUnits1, Problem, FuText("Please choose how many to return in."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // A range of 3 to 2 is refused, while 3 to 3 passes.
    if (Type == QLatin1String("R") && Last < First) {
        IssueAtControl(cbxUnits1, Problem,
                       FuText("The end of the range cannot be less than its start."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    if (Data->FieldByName(QStringLiteral("FOLLOWUPUNITTYPE"))->AsString().isEmpty()) {
        IssueAtControl(cbxUnitType, Problem,
                       FuText("Please choose days, weeks, months or years to return in."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmFollowUpEditor::SaveChanges() {
    // Read before the inherited save, which may change both states. The second test covers a new
    // row that was already posted but not yet applied.
    const bool Adding = cdsMain->State() == TDataSetState::dsInsert ||
                        cdsMain->UpdateStatus() == TUpdateStatus::usInserted;
    TfrmZOLTEditor::SaveChanges();
    // The server keeps 0 for a count not given.
    for (const char *Name : {"FOLLOWUPUNITS", "FOLLOWUPUNITS2"})
        if (TField *Count = cdsMain->FieldByName(QLatin1String(Name)); Count->IsNull()) {
            // The row may have left edit mode in the inherited save, and writing the 0 requires
            // it.
            ZOLTDBLib::EditMode(cdsMain);
            Count->SetAsInteger(0);
        }
    // Posts the zeros written above, so that they belong to the changes applied below.
    cdsMain->CheckBrowseMode();
    const QString FollowUpID = PKValue();
    const QString EncounterID = cdsMain->FieldByName(QStringLiteral("ENCOUNTERID"))->AsString();
    const std::int32_t PatientID = cdsMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    const QString Type = cdsMain->FieldByName(QStringLiteral("FOLLOWUPTYPE"))->AsString();
    QString NewTaskID;
    {
        // An exception from here to Commit leaves the method before the audit entry and the
        // messages.
        TZOLTTransaction Transaction;
        // Saving a follow-up again finds its earlier task and adds no second one. A follow-up
        // changed from "as needed" to a range gets its first task here.
        if (FuHasInterval(Type) && FuTaskOf(FollowUpID).isEmpty()) {
            TNewTask Task;
            // The ID is made here rather than read back, so TaskModified can name the task after
            // the commit.
            Task.TaskID = ZOLTLib::CreateGUIDAsString(true);
            Task.TaskType = FuTaskType;
            Task.DetailID = FollowUpID;
            Task.UserID = 0;
            Task.OrderID = 1;
            Task.PatientID = PatientID;
            Task.DoctorID = FuFieldNumber(cdsMain->FieldByName(QStringLiteral("DOCTORID")));
            // The task is dated at the moment of saving, not at the planned return visit.
            Task.TaskDate = Now();
            Task.TaskStatus = QStringLiteral("O");
            Task.FromUserID = FuUserID();
            AddNewTask(Task);
            NewTaskID = Task.TaskID;
        }
        ZOLTAdminApplyInTransaction({cdsMain});
        Transaction.Commit();
    }
    // The log is no part of the transaction: a save that failed leaves no entry.
    FuAuditLog(Adding ? 1 : 2, PatientID);
    // Sent after the commit, because the plan answers by reading its follow-ups again and has to
    // find the new state.
    FuSend(FollowUpMessages::Saved, EncounterID);
    if (!NewTaskID.isEmpty())
        TaskModified(NewTaskID, FuTaskType, FollowUpID, 0, PatientID);
}

void TfrmFollowUpEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = FuText("Follow Up");
    else if (Kind == 4)
        Text = FuText("follow up");
}

// Reloads the reasons when a drop-down change names this editor's type; changes to other types
// leave the list alone. For other kinds of message the cast gives null.
void TfrmFollowUpEditor::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTEditor::HandMessageEx(Sender, Msg);
    auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
    if (Change && Change->IsType(QStringLiteral("DROPDOWN")) &&
        Change->RelatedDataIDList().Contains(QStringLiteral("DROPDOWNTYPE"), FuReasonType))
        LoadReasons();
}

// -- the unit's routines

void uFollowUpEditor::EditFollowUp(const QString &FollowUpID) {
    // A follow-up already open is brought to the front, so the same row is not edited in two
    // windows.
    TForm *Existing = nullptr;
    GetExistingWindow(KVClassDetail::ClassNameOf(typeid(TfrmFollowUpEditor)),
                      [&](TForm *AForm, bool &Cancel, bool &ResultOfGet) {
                          // The cast relies on the search passing windows of the named class
                          // alone.
                          if (static_cast<TfrmFollowUpEditor *>(AForm)->PKValue() == FollowUpID) {
                              Existing = AForm;
                              Cancel = ResultOfGet = true;
                          }
                      });
    if (Existing) {
        BringToFrontExistingWindow(Existing);
        return;
    }
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmFollowUpEditor>(&Application());
    Editor->Edit(FollowUpID, nullptr);
}

bool uFollowUpEditor::DeleteFollowUp(const QString &FollowUpID, const QString &EncounterID,
                                     bool Verify, QWidget *ParentForm) {
    TZOLTAbstractQuery Query;
    // The left join still finds a follow-up whose encounter row is missing; its status then reads
    // as empty.
    Query.SQL()->SetText(
        QStringLiteral("SELECT CHORDFOL.PatientID, ChEncntr.ENCOUNTERSTATUS FROM CHORDFOL "
                       "LEFT JOIN ChEncntr ON ChEncntr.EncounterID = CHORDFOL.ENCOUNTERID "
                       "WHERE CHORDFOL.FOLLOWUPID = :FOLLOWUPID"));
    Query.ParamByName(QStringLiteral("FOLLOWUPID"))->SetAsString(FollowUpID);
    Query.Open();
    if (Query.Eof())
        return false;
    const std::int32_t PatientID = Query.FieldByName(QStringLiteral("PatientID"))->AsInteger();
    const QString Status = Query.FieldByName(QStringLiteral("ENCOUNTERSTATUS"))->AsString();
    Query.Close();
    // Checked before the confirmation, so the user is not asked about a deletion that would be
    // refused anyway.
    if (EncounterIsFrozen(Status)) {
        AppMsgBox(FuText("Error"), FuText("Error"),
                  FuText("The follow ups of a signed encounter cannot be deleted."), QString(),
                  QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0,
                  ZOLTSoundOn(), nullptr);
        return false;
    }
    // Follow-ups are part of the chart: the encounter's edit right, whether or not it asks.
    if (!PrepareToDelete(Verify, FuText("Are you sure you want to delete this follow up?"),
                         ParentForm, QStringLiteral("Encounters"), 4))
        return false;
    const QString TaskID = FuTaskOf(FollowUpID);
    // If the delete throws, the function ends here: the task stays, and neither message nor audit
    // entry is written.
    ZOLTAdminInTransaction([&] {
        TZOLTAbstractQuery Delete;
        Delete.SQL()->SetText(
            QStringLiteral("DELETE FROM ChOrdFol WHERE FollowUpID = :FollowUpID"));
        Delete.ParamByName(QStringLiteral("FollowUpID"))->SetAsString(FollowUpID);
        Delete.ExecSQL();
    });
    // The task service works outside the transaction: its task goes once the row is gone.
    bool TaskGone = false;
    // A task that cannot be deleted is logged and not raised, since the follow-up itself is
    // already gone. The function still returns true, but TaskDeleted is then not announced.
    if (!TaskID.isEmpty()) {
        try {
            DeleteTask(TaskID);
            TaskGone = true;
        } catch (const Exception &E) {
            CodeSite().SendError(QStringLiteral("Follow-up %1: task %2 left: %3")
                                     .arg(FollowUpID, TaskID, E.Message()));
        }
    }
    FuSend(FollowUpMessages::Deleted, EncounterID);
    FuAuditLog(3, PatientID);
    if (TaskGone)
        TaskDeleted(TaskID);
    return true;
}
