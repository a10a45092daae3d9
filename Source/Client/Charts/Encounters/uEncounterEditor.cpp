/*
 * Creates, edits and discards encounters, and writes what hangs on them: sections or a document
 * copied from the template, tasks for the provider, and the appointment's link. The controls are
 * bound to the single row in cdsMain, while FPatient holds the patient beside it. SaveChanges
 * fills derived columns, posts the row and writes everything in one transaction; work that cannot
 * be rolled back is queued and run after the commit, followed by a broadcast. AddEncounter and
 * EditEncounter open the window, and DiscardEncounter works straight on the database without it.
 */
#include "uEncounterEditor.h"
#include "uChartsSvcClients.h"
#include "uTemplateBrokerExecute.h"
#include "uTemplateData.h"
#include "uTemplateInclude.h"

#include "KVSvrCharts_Intf.h"

#include "uCommonSelectDataFrames.h"
#include "uDoctorsData.h"
#include "uPatientData.h"
#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uPracticeSelectDataFrames.h"
#include "uReferData.h"
#include "uTaskData.h"
#include "uTaskInclude.h"
#include "uTasksSvcClient.h"

#include "KVSvrCore_Intf.h"
#include "ZOLT.DB.Lib.h"
#include "uDropDownData.h"
#include "uDropDownEditor.h"
#include "uDropDownManager.h"
#include "uInsuranceIncludeShared.h"
#include "uUserData.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTSharedResourceStrings.h"
#include "uZOLTUIHelper.h"

#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"
#include "ZOLTDBTimeEdit.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "Log/CodeSite.h"
#include "RO/Exceptions.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmEncounterEditor, TfrmZOLTEditor)

namespace {

QString EeText(const char *Source) {
    return QCoreApplication::translate("uEncounterEditor", Source);
}

const QString EePermissionKey = QStringLiteral("Encounters");
// The per-user pick lists of the two free-text fields.
const QString EeChiefComplaintType = QStringLiteral("66405A629D4B4BFF9F7CB7149094C19F");
const QString EeSummaryType = QStringLiteral("47632E8FF2E541EB87111976CFF98CBE");
// The longest texts the two combo boxes accept. NewPickListMenu passes the same limits to the
// pick-list editors, so a value added there fits the field.
constexpr int EeSummarySize = 50;
constexpr int EeChiefComplaintSize = 255;

// The Meaningful Use flags with their captions, in the window's order.
const std::pair<const char *, const char *> EeFlags[] = {
    {"INCOMINGTRANSITIONOFCARE", "Incoming Transition of Care"},
    {"OUTGOINGTRANSITIONOFCARE", "Outgoing Transition of Care"},
    {"MEDICATIONRECONCILIATION", "Medication Reconciliation"},
    {"TRANSITIONOFCARESUMMARY", "Transition of Care Summary"},
    {"PROVIDEDCLINICALSUMMARY", "Provided Patient Clinical Summary"},
    {"FACETOFACE", "This is a Face-to-Face Encounter"},
    {"TRANSITIONOFCAREELECTRONIC", "Electronically Transmitted"},
};

// Holds the callback that opens a note for a new encounter. It returns a reference, so
// SetEncounterNoteEditorOpener assigns through it and SaveChanges reads it. The function-local
// static is built on first use, whatever the order in which other globals are initialised. Until
// it is set it is empty and tests false.
TEncounterNoteEditorOpener &NoteEditorOpener() {
    static TEncounterNoteEditorOpener Opener;
    return Opener;
}

// Null both when there are no globals and when nobody is logged in, so callers must test the
// result.
TZOLTLogin *EeLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

// The value -1 stands for no login; pick lists are then looked up for that user ID.
int EeUserID() {
    TZOLTLogin *Login = EeLogin();
    return Login ? Login->UserID : -1;
}

// Writes nothing when there is no login or the login has no log, and the caller is not told.
void EeAuditLog(int Action, std::int32_t PatientID, const QString &Details) {
    if (TZOLTLogin *Login = EeLogin())
        if (TZOLTLogging *Log = Login->Log())
            Log->AddLogEntry(Action, Login->UserName, PatientID, Details);
}

void EeShowError(const QString &Message) {
    AppMsgBox(EeText("Error"), EeText("Error"), Message, QString(), QString(),
              TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              nullptr);
}

// The task service's work follows the commit, which cannot undo it; a failure there leaves the
// saved encounter as it is and is logged and shown.
void EeRunAfterCommit(const std::vector<std::function<void()>> &Steps) {
    // Each step has its own try block, so one failing step does not keep the later ones from
    // running. Exceptions not derived from Exception still leave the function.
    for (const auto &Step : Steps) {
        try {
            Step();
        } catch (const Exception &E) {
            CodeSite().SendError(QStringLiteral("Encounter tasks: ") + E.Message());
            EeShowError(EeText("The encounter was saved, but its tasks could not be updated: ") +
                        E.Message());
        }
    }
}

// "Prefix First Middle Last, Suffix" of the row; the columns a table lacks count as empty.
QString EePrettyName(TDataSet *Row, const char *Prefix, const char *Suffix) {
    const auto Text = [Row](const char *Name) {
        TField *Field = Row->FindField(QLatin1String(Name));
        return Field ? Field->AsString() : QString();
    };
    return ZOLTLib::BuildPrettyName(Text(Prefix), Text("FirstName"), Text("MiddleName"),
                                    Text("LastName"), Text(Suffix));
}

// Inserts an open task with a new ID. The encounter's ID goes into DetailID and the user into
// UserID, the two columns by which the encounter's task list selects its rows; OrderID is what
// that list sorts by.
void EeAddTask(const char *Type, int OrderID, int UserID, std::int32_t PatientID, int DoctorID,
               const QString &EncounterID) {
    TNewTask Task;
    Task.TaskID = ZOLTLib::CreateGUIDAsString(true);
    Task.TaskType = QLatin1String(Type);
    Task.UserID = UserID;
    Task.OrderID = OrderID;
    Task.PatientID = PatientID;
    Task.DoctorID = DoctorID;
    Task.TaskDate = Now();
    Task.TaskStatus = QStringLiteral("O");
    Task.DetailID = EncounterID;
    Task.FromUserID = -1;
    AddNewTask(Task);
}

// Returns the fraction of the day, so 45000.75 gives 0.75. This lets a time column that also
// carries a date be added to a separate date.
double TimeOfDay(TDateTime Value) {
    return double(Value) - std::floor(double(Value));
}

// Both S and P count as signed, and DiscardEncounter refuses either.
bool EeIsSigned(const QString &Status) {
    return Status == QLatin1String("S") || Status == QLatin1String("P");
}

} // namespace

// -- the editor

TfrmEncounterEditor::TfrmEncounterEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(EeText("Encounter"));
    TableName = QStringLiteral("ChEncntr");
    SetKeyField(QStringLiteral("EncounterID"));
    cdsMain->FieldDefs().Add(QStringLiteral("EncounterID"), TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSave,
                              TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose,
                              TZOLTEditorButton::oebHelp}));
    SetClientWidth(640);
    SetClientHeight(600);
    // The controls must exist before LoadTemplates, which fills cbxTemplate. Both run before a row
    // is opened.
    BuildControls();
    LoadTemplates();
    // What the server refused is shown as its own text alone.
    cdsMain->OnReconcileError = [](TClientDataSet *, const EUpdateError &E, TUpdateKind,
                                   TReconcileAction &) { EeShowError(E.Message()); };
    // A null Field means the whole row may have changed, for example after opening or moving, so
    // everything derived is redrawn. A named field matters only if it is one of the two that
    // decide what the accident panel shows.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        if (!Field ||
            Field->FieldName().compare(QLatin1String("CONDITIONRELATEDTO"), Qt::CaseInsensitive) ==
                0 ||
            Field->FieldName().compare(QLatin1String("CONDITIONRELATEDTODATE"),
                                       Qt::CaseInsensitive) == 0)
            ShowAccident();
        if (!Field)
            ShowFlags();
    };
}

TfrmEncounterEditor::~TfrmEncounterEditor() = default;

// Builds the window in code and binds the controls to columns of cdsMain through dsrMain. Controls
// that have no binding, namely the accident box and the flag boxes, write the row in their click
// handlers and are refreshed by ShowAccident and ShowFlags.
void TfrmEncounterEditor::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);

    auto *PatientLine = new QHBoxLayout;
    lblPatient = new QLabel(EeText("Patient"), Client);
    PatientLine->addWidget(lblPatient);
    fraPatient = TZOLTFrame::Create<TPatientSelectFrame>(this);
    fraPatient->setObjectName(QStringLiteral("fraPatient"));
    fraPatient->setParent(Client);
    FPatientReceiver = NewSearchSelectForwarder(this, this);
    fraPatient->edtPatientID->OnButtonClick = [this] {
        SelectPatient(this, FPatientReceiver.get());
    };
    PatientLine->addWidget(fraPatient, 1);
    Layout->addLayout(PatientLine);

    auto *grpInformation = new QGroupBox(EeText("Information"), Client);
    auto *Info = new QFormLayout(grpInformation);
    // Names the frame and hands back the same pointer with its concrete type, so that creating,
    // naming and assigning fit in one expression.
    const auto Frame = [](auto *Made, const char *Name) {
        Made->setObjectName(QLatin1String(Name));
        return Made;
    };
    fraDoctor = Frame(TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
                          this, dsrMain, QStringLiteral("DOCTORID")),
                      "fraDoctor");
    Info->addRow(EeText("Provider"), fraDoctor);
    fraSupervisingDoctor = Frame(TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
                                     this, dsrMain, QStringLiteral("SUPERVISINGDOCTORID")),
                                 "fraSupervisingDoctor");
    // Supervisor, referring doctor and facility offer a "none" entry because CheckValidity does
    // not ask for them. Provider and location have no such entry, as a save without them is
    // refused.
    fraSupervisingDoctor->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    Info->addRow(EeText("Supervised By"), fraSupervisingDoctor);
    cbxSummary = new TDBComboBox(this);
    cbxSummary->setObjectName(QStringLiteral("cbxSummary"));
    cbxSummary->SetStyle(TComboBoxStyle::csDropDown);
    cbxSummary->SetDataSource(dsrMain);
    cbxSummary->SetDataField(QStringLiteral("ENCOUNTERNAME"));
    Info->addRow(EeText("Summary"), cbxSummary);
    cbxTemplate = new TKelDBIDComboBox(this);
    cbxTemplate->setObjectName(QStringLiteral("cbxTemplate"));
    cbxTemplate->SetDataSource(dsrMain);
    cbxTemplate->SetDataField(QStringLiteral("TEMPLATEID"));
    Info->addRow(EeText("Template"), cbxTemplate);
    fraReferDoctor = Frame(TZOLTSelectDataFrame::CreateBound<TReferDoctorSelectDataFrame>(
                               this, dsrMain, QStringLiteral("REFERDOCTORID")),
                           "fraReferDoctor");
    fraReferDoctor->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    Info->addRow(EeText("Referred By"), fraReferDoctor);
    fraLocation = Frame(TZOLTSelectDataFrame::CreateBound<TLocationSelectDataFrame>(
                            this, dsrMain, QStringLiteral("LOCATIONID")),
                        "fraLocation");
    Info->addRow(EeText("Location"), fraLocation);
    fraFacility = Frame(TZOLTSelectDataFrame::CreateBound<TFacilitySelectDataFrame>(
                            this, dsrMain, QStringLiteral("FACILITYID")),
                        "fraFacility");
    fraFacility->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeNone;
    Info->addRow(EeText("Facility"), fraFacility);
    Layout->addWidget(grpInformation);

    auto *grpDate = new QGroupBox(EeText("Date / Time"), Client);
    auto *DateLine = new QHBoxLayout(grpDate);
    DateLine->addWidget(new QLabel(EeText("Clinical Date"), grpDate));
    dtpEncounterDate = new TKelDBDatePicker(this);
    dtpEncounterDate->setObjectName(QStringLiteral("dtpEncounterDate"));
    dtpEncounterDate->setParent(grpDate);
    dtpEncounterDate->SetDataSource(dsrMain);
    dtpEncounterDate->SetDataField(QStringLiteral("ENCOUNTERDATE"));
    DateLine->addWidget(dtpEncounterDate);
    DateLine->addWidget(new QLabel(EeText("Clinical Time"), grpDate));
    edtEncounterTime = new TZOLTDBTimeEdit(this);
    edtEncounterTime->setObjectName(QStringLiteral("edtEncounterTime"));
    edtEncounterTime->setParent(grpDate);
    edtEncounterTime->SetDataSource(dsrMain);
    edtEncounterTime->SetDataField(QStringLiteral("ENCOUNTERTIME"));
    DateLine->addWidget(edtEncounterTime);
    Layout->addWidget(grpDate);

    auto *grpChiefComplaint = new QGroupBox(EeText("Chief Complaint"), Client);
    auto *ComplaintLine = new QVBoxLayout(grpChiefComplaint);
    cbxChiefComplaint = new TDBComboBox(this);
    cbxChiefComplaint->setObjectName(QStringLiteral("cbxChiefComplaint"));
    cbxChiefComplaint->setParent(grpChiefComplaint);
    cbxChiefComplaint->SetStyle(TComboBoxStyle::csDropDown);
    cbxChiefComplaint->SetDataSource(dsrMain);
    cbxChiefComplaint->SetDataField(QStringLiteral("CHIEFCOMPLAINT"));
    ComplaintLine->addWidget(cbxChiefComplaint);
    Layout->addWidget(grpChiefComplaint);

    auto *grpAccident = new QGroupBox(EeText("Accident Information"), Client);
    auto *AccidentLayout = new QVBoxLayout(grpAccident);
    chkAccident = new QCheckBox(EeText("&Condition of visit related to accident"), grpAccident);
    chkAccident->setObjectName(QStringLiteral("chkAccident"));
    AccidentLayout->addWidget(chkAccident);
    // The clicked signal comes from the user and not from setChecked, so ShowAccident can set the
    // box without this handler writing to the row.
    QObject::connect(chkAccident, &QCheckBox::clicked, this,
                     [this](bool Checked) { Guarded([&] { AccidentClicked(Checked); }); });
    pnlAccident = new QGroupBox(grpAccident);
    pnlAccident->setObjectName(QStringLiteral("pnlAccident"));
    pnlAccident->setFlat(true);
    auto *AccidentGrid = new QGridLayout(pnlAccident);
    AccidentGrid->addWidget(new QLabel(EeText("Accident Date"), pnlAccident), 0, 0);
    dtpAccidentDate = new TKelDBDatePicker(this);
    dtpAccidentDate->setObjectName(QStringLiteral("dtpAccidentDate"));
    dtpAccidentDate->setParent(pnlAccident);
    dtpAccidentDate->SetDataSource(dsrMain);
    dtpAccidentDate->SetDataField(QStringLiteral("CONDITIONRELATEDTODATE"));
    AccidentGrid->addWidget(dtpAccidentDate, 0, 1);
    AccidentGrid->addWidget(new QLabel(EeText("Accident Type"), pnlAccident), 1, 0);
    cbxAccidentType = new TKelDBIDComboBox(this);
    cbxAccidentType->setObjectName(QStringLiteral("cbxAccidentType"));
    cbxAccidentType->setParent(pnlAccident);
    {
        // The two lists run in parallel: the code at an index is what CONDITIONRELATEDTO stores,
        // and the caption at the same index is what the user sees.
        TStringList Codes, Captions;
        InsuranceConsts().ConditionType->FillList(Codes, Captions);
        cbxAccidentType->SetItems(&Codes);
        cbxAccidentType->SetShowItems(&Captions);
    }
    cbxAccidentType->SetDataSource(dsrMain);
    cbxAccidentType->SetDataField(QStringLiteral("CONDITIONRELATEDTO"));
    AccidentGrid->addWidget(cbxAccidentType, 1, 1);
    lblState = new QLabel(EeText("State"), pnlAccident);
    lblState->setObjectName(QStringLiteral("lblState"));
    AccidentGrid->addWidget(lblState, 2, 0);
    fraState = Frame(TZOLTSelectDataFrame::CreateBound<TStateSelectDataFrame>(
                         this, dsrMain, QStringLiteral("CONDITIONRELATEDTOSTATE")),
                     "fraState");
    fraState->setParent(pnlAccident);
    AccidentGrid->addWidget(fraState, 2, 1);
    AccidentLayout->addWidget(pnlAccident);
    Layout->addWidget(grpAccident);

    auto *grpMeaningfulUse = new QGroupBox(EeText("Meaningful Use"), Client);
    auto *FlagGrid = new QGridLayout(grpMeaningfulUse);
    int I = 0;
    for (const auto &[Column, Caption] : EeFlags) {
        auto *Box = new QCheckBox(EeText(Caption), grpMeaningfulUse);
        Box->setObjectName(QStringLiteral("chk") + QLatin1String(Column));
        // Two boxes to a row, filled left to right: index 0 goes to row 0 column 0, index 5 to row
        // 2 column 1.
        FlagGrid->addWidget(Box, I / 2, I % 2);
        const QString Name = QLatin1String(Column);
        // Name is captured by value because the handler runs long after the loop variable is gone.
        // The column stores T or F as text, so an unticked box writes F rather than null.
        QObject::connect(Box, &QCheckBox::clicked, this, [this, Name](bool Checked) {
            Guarded([&] {
                ZOLTDBLib::EditMode(cdsMain);
                cdsMain->FieldByName(Name)->SetAsString(Checked ? QStringLiteral("T")
                                                                : QStringLiteral("F"));
            });
        });
        // The position in this vector must equal the position in EeFlags, because ShowFlags pairs
        // boxes and columns by index alone.
        chkMeaningfulUse.push_back(Box);
        ++I;
    }
    Layout->addWidget(grpMeaningfulUse);
    Layout->addStretch(1);

    for (TDBComboBox *Combo : {cbxChiefComplaint, cbxSummary}) {
        QLineEdit *Line = Combo->lineEdit();
        if (!Line)
            continue;
        Line->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(Line, &QWidget::customContextMenuRequested, this,
                         [this, Combo, Line](const QPoint &At) {
                             Guarded([&] {
                                 // The menu is built anew for each request, since its items are
                                 // enabled from the state of the text at that moment. exec blocks
                                 // until the menu closes, and the unique_ptr then deletes it
                                 // instead of leaving it to pile up under the combo box.
                                 std::unique_ptr<QMenu> Menu(NewPickListMenu(Combo));
                                 Menu->exec(Line->mapToGlobal(At));
                             });
                         });
    }
}

// Returns a menu that the caller must delete. The combo box decides which pick list and length
// limit the last two items use; a box other than cbxChiefComplaint is taken as the summary. The
// box must have a line edit, which BuildControls checks before connecting the request.
QMenu *TfrmEncounterEditor::NewPickListMenu(TDBComboBox *Combo) {
    const bool Complaint = Combo == cbxChiefComplaint;
    const QString TypeID = Complaint ? EeChiefComplaintType : EeSummaryType;
    const int Size = Complaint ? EeChiefComplaintSize : EeSummarySize;
    QLineEdit *Line = Combo->lineEdit();
    auto *Menu = new QMenu(Combo);
    // The connection keeps its own copy of Run, so the action stays valid after this helper
    // returns.
    const auto Item = [Menu](const QString &Text, const char *Name, bool Enabled,
                             std::function<void()> Run) {
        QAction *Action = Menu->addAction(Text);
        Action->setObjectName(QLatin1String(Name));
        Action->setEnabled(Enabled);
        QObject::connect(Action, &QAction::triggered, Menu, [Run] { Guarded(Run); });
    };
    const bool Selected = Line->hasSelectedText();
    // Cut, Paste and Delete change the text and need a writable box, whereas Copy needs only a
    // selection.
    const bool Writable = !Line->isReadOnly() && Combo->isEnabled();
    Item(EeText("Undo"), "itmUndo", Line->isUndoAvailable(), [Line] { Line->undo(); });
    Item(EeText("Redo"), "itmRedo", Line->isRedoAvailable(), [Line] { Line->redo(); });
    Menu->addSeparator();
    Item(EeText("Cut"), "itmCut", Selected && Writable, [Line] { Line->cut(); });
    Item(EeText("Copy"), "itmCopy", Selected, [Line] { Line->copy(); });
    Item(EeText("Paste"), "itmPaste", Writable && !QGuiApplication::clipboard()->text().isEmpty(),
         [Line] { Line->paste(); });
    Item(EeText("Delete"), "itmDelete", Selected && Writable, [Line] { Line->del(); });
    Menu->addSeparator();
    // Disabled when everything is already selected. An empty box counts as that too, because its
    // selection and its text are both empty.
    Item(EeText("Select All"), "itmSelectAll", Line->selectedText() != Line->text(),
         [Line] { Line->selectAll(); });
    Menu->addSeparator();
    Item(EeText("Add New Value"), "itmAddNewValue", true,
         [this, TypeID, Size] { AddDropDownMDI(TypeID, QString(), Size, this); });
    Item(EeText("Manage Values"), "itmManageValues", true,
         [this, TypeID, Size] { ManageDropdownDataMDI(TypeID, Size, this); });
    return Menu;
}

// Reads the active templates into FTemplates and the combo box, in name order. It runs in the
// constructor, so NewRecord can preselect from FTemplates and SaveChanges can look up a type
// without another query.
void TfrmEncounterEditor::LoadTemplates() {
    FTemplates.clear();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT TEMPLATEID, TEMPLATENAME, TEMPLATETYPE FROM "
                                        "ChTemplt WHERE TemplateInactive = 'F' ORDER BY "
                                        "TEMPLATENAME"));
    Query.Open();
    TStringList IDs, Names;
    for (; !Query.Eof(); Query.Next()) {
        FTemplates.push_back({Query.FieldByName(QStringLiteral("TEMPLATEID"))->AsString(),
                              Query.FieldByName(QStringLiteral("TEMPLATENAME"))->AsString(),
                              Query.FieldByName(QStringLiteral("TEMPLATETYPE"))->AsString()});
        IDs.Add(FTemplates.back().ID);
        Names.Add(FTemplates.back().Name);
    }
    Query.Close();
    cbxTemplate->SetItems(&IDs);
    cbxTemplate->SetShowItems(&Names);
}

// Returns the type that decides how SaveChanges builds the encounter: T copies a document,
// anything else writes sections. A listed template with an empty type counts as S.
QString TfrmEncounterEditor::TemplateType(const QString &TemplateID) const {
    for (const TTemplateRow &Row : FTemplates)
        if (Row.ID == TemplateID)
            return Row.Type.isEmpty() ? QStringLiteral("S") : Row.Type;
    // An inactive template is no longer listed: it was made of sections.
    return QStringLiteral("S");
}

// Replaces the box's list with the values of one pick list for the current user. If the lookup
// finds nothing the list becomes empty, so old values do not linger.
void TfrmEncounterEditor::FillPickList(TDBComboBox *Combo, const QString &DropDownTypeID) {
    TStringList Values;
    TdatDropDownData Data;
    if (Data.LookupDropDownByTypeID(DropDownTypeID, EeUserID()))
        for (; !Data.qryDropDown->Eof(); Data.qryDropDown->Next())
            Values.Add(Data.qryDropDown->FieldByName(QStringLiteral("DROPDOWNVALUE"))->AsString());
    Combo->SetItems(&Values);
}

// An object manager set here is used by SaveChanges in place of the one it would otherwise get
// from the globals.
void TfrmEncounterEditor::SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan) {
    FObjMan = ObjMan;
}

void TfrmEncounterEditor::FormNeedString(int Kind, QString &Text) {
    // The base runs first, so kinds 2 to 4 override its answer and other kinds keep it. Kind 2
    // asks for the permission key, 3 for the capitalised name and 4 for the name in lower case.
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = EePermissionKey;
    else if (Kind == 3)
        Text = EeText("Encounter");
    else if (Kind == 4)
        Text = EeText("encounter");
}

// Starts a new encounter. A negative AppointmentID means there is no appointment to link, a
// negative DoctorID asks the server for the patient's own doctor, and a ReferDocID of 0 or less
// leaves that field alone.
bool TfrmEncounterEditor::Add(int AppointmentID, std::int32_t APatientID, int DoctorID,
                              int ReferDocID, const QString &Summary, QWidget *AParentForm) {
    FApptID = AppointmentID;
    // Must be set before the base Add, because NewRecord builds the chief complaint from this
    // patient's age and sex.
    FPatient.PatientID = APatientID;
    // The row is made first and shown once the arguments are in it; a refusal raises.
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    TfrmZOLTEditor::Add(AParentForm);
    AutoShowForm = Shown;
    // FPatient already has the ID, but this also writes it into the row and loads the name for the
    // patient frame.
    SetPatient(APatientID);
    if (DoctorID < 0) {
        TEncounterSvcClient Client;
        DoctorID = Client.EncounterSvc()->EncounterEditorGetPatientDoctorID(APatientID);
    }
    ZOLTDBLib::EditMode(cdsMain);
    // The service can also answer with a negative ID. The field is then left unset, and
    // CheckValidity asks for a provider on save.
    if (DoctorID >= 0)
        cdsMain->FieldByName(QStringLiteral("DOCTORID"))->SetAsInteger(DoctorID);
    if (ReferDocID > 0)
        cdsMain->FieldByName(QStringLiteral("REFERDOCTORID"))->SetAsInteger(ReferDocID);
    cdsMain->FieldByName(QStringLiteral("ENCOUNTERNAME"))->SetAsString(Summary);
    // With AutoShowForm off the result is false even though the record was prepared.
    return Shown ? ClassFormShow() : false;
}

// Opens an existing encounter, holding the window back as Add does until the patient and the
// read-only state are settled.
bool TfrmEncounterEditor::Edit(const QString &ID, QWidget *AParentForm) {
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    TfrmZOLTEditor::Edit(ID, AParentForm);
    AutoShowForm = Shown;
    FAdding = false;
    // Remembered as the provider the tasks belong to. WriteTasks compares it with the provider at
    // save time to see whether the tasks must move.
    FLoadedDoctorID = cdsMain->FieldByName(QStringLiteral("DOCTORID"))->AsInteger();
    // LoadPatientInfo works from this ID, so it has to be taken from the row first.
    FPatient.PatientID = cdsMain->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    LoadPatientInfo();
    // A discarded encounter is kept for the record only.
    if (cdsMain->FieldByName(QStringLiteral("ENCOUNTERSTATUS"))->AsString() == QLatin1String("D"))
        SetReadOnly(true);
    return Shown ? ClassFormShow() : false;
}

// Fills a new row with its defaults: today's date, the current time, status N and the flags.
// FAdding makes the next SaveChanges take the insert path with sections, document and first tasks.
void TfrmEncounterEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    FAdding = true;
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    TDataSet *Patients = nullptr;
    Field("CHIEFCOMPLAINT")
        ->SetAsString(LookupPatientAgeAndSex(Patients, FPatient.PatientID) +
                      QStringLiteral(" presents ") + Field("ENCOUNTERNAME")->AsString());
    Field("ENCOUNTERDATE")->SetAsDateTime(Date());
    // Now() carries the day as well as the time, so code that combines this column with
    // ENCOUNTERDATE must first strip the day, as DiscardEncounter does.
    Field("ENCOUNTERTIME")->SetAsDateTime(Now());
    Field("ENCOUNTERSTATUS")->SetAsString(QStringLiteral("N"));
    // With a single active template there is nothing to choose, so it is preselected. With none or
    // several the field stays empty, and CheckValidity insists on a choice.
    if (FTemplates.size() == 1)
        Field("TEMPLATEID")->SetAsString(FTemplates.front().ID);
    // FACETOFACE starts as T and the other flags as F, so none of them is saved as null.
    for (const auto &[Column, Caption] : EeFlags)
        Field(Column)->SetAsString(QLatin1String(Column) == QLatin1String("FACETOFACE")
                                       ? QStringLiteral("T")
                                       : QStringLiteral("F"));
    Field("ADDENDUMCOUNT")->SetAsInteger(0);
}

void TfrmEncounterEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    // Gives each frame the ID that the row holds at this moment. It can be read only after the
    // base call has opened the row.
    const auto Keep = [this](TZOLTSelectDataFrame *Frame, const char *Column) {
        Frame->AlwaysLoadID = cdsMain->FieldByName(QLatin1String(Column))->AsString();
    };
    Keep(fraDoctor, "DOCTORID");
    Keep(fraSupervisingDoctor, "SUPERVISINGDOCTORID");
    Keep(fraLocation, "LOCATIONID");
    Keep(fraFacility, "FACILITYID");
    Keep(fraReferDoctor, "REFERDOCTORID");
    // The format is set only if the column really is a date-time field. With another field type,
    // or without format settings, the default display stays.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings)
        if (auto *Time = dynamic_cast<TDateTimeField *>(
                cdsMain->FieldByName(QStringLiteral("ENCOUNTERTIME"))))
            Time->SetDisplayFormat(Globals->FormatSettings->TimeFormat);
    FillPickList(cbxChiefComplaint, EeChiefComplaintType);
    FillPickList(cbxSummary, EeSummaryType);
    if (QLineEdit *Line = cbxSummary->lineEdit())
        Line->setMaxLength(EeSummarySize);
    if (QLineEdit *Line = cbxChiefComplaint->lineEdit())
        Line->setMaxLength(EeChiefComplaintSize);
    // Template and patient can be changed only while the row is being inserted. The first save
    // copies the template's sections or document and stores the patient's name, sex and birth
    // date, and later saves do not redo that.
    const bool Adding = cdsMain->State() == TDataSetState::dsInsert;
    cbxTemplate->setEnabled(Adding);
    fraPatient->setEnabled(Adding);
    ShowAccident();
    ShowFlags();
}

// Derives the accident controls from the row alone. A non-null accident date means there was an
// accident; the state is shown only for condition code A. For example, code E with a date shows
// the panel without the state.
void TfrmEncounterEditor::ShowAccident() {
    if (!cdsMain->Active())
        return;
    // AccidentClicked does nothing while this is true. The rollback object restores the old value
    // on each way out, including an exception.
    const QScopedValueRollback<bool> Showing(FShowing, true);
    const bool Accident = !cdsMain->FieldByName(QStringLiteral("CONDITIONRELATEDTODATE"))->IsNull();
    chkAccident->setChecked(Accident);
    pnlAccident->setVisible(Accident);
    const bool Auto = cdsMain->FieldByName(QStringLiteral("CONDITIONRELATEDTO"))->AsString() ==
                      QLatin1String("A");
    lblState->setVisible(Auto);
    fraState->setVisible(Auto);
}

// Ticking the box starts with code E and today's date. The date is needed at once, because
// ShowAccident below reads it and would untick the box if it were null.
void TfrmEncounterEditor::AccidentClicked(bool Checked) {
    if (FShowing)
        return;
    ZOLTDBLib::EditMode(cdsMain);
    if (Checked) {
        cdsMain->FieldByName(QStringLiteral("CONDITIONRELATEDTO"))
            ->SetAsString(QStringLiteral("E"));
        cdsMain->FieldByName(QStringLiteral("CONDITIONRELATEDTODATE"))->SetAsDateTime(Date());
    } else {
        // All three columns are cleared together, so no code or state stays behind without a date
        // and CheckValidity has nothing left to ask about.
        for (const char *Column :
             {"CONDITIONRELATEDTO", "CONDITIONRELATEDTOSTATE", "CONDITIONRELATEDTODATE"})
            cdsMain->FieldByName(QLatin1String(Column))->Clear();
    }
    ShowAccident();
}

void TfrmEncounterEditor::ShowFlags() {
    if (!cdsMain->Active())
        return;
    // Any value other than T, null included, shows as unticked. The loop runs over the boxes made
    // so far, so it does nothing before they exist.
    for (std::size_t I = 0; I < chkMeaningfulUse.size(); ++I)
        chkMeaningfulUse[I]->setChecked(
            cdsMain->FieldByName(QLatin1String(EeFlags[I].first))->AsString() ==
            QLatin1String("T"));
}

// Keeps FPatient, the PATIENTID column and the patient frame in step, and so is the way to change
// the patient. An ID of 0 or less means no patient: it is stored as given, with an empty name.
void TfrmEncounterEditor::SetPatient(std::int32_t PatientID) {
    FPatient.PatientID = PatientID;
    ZOLTDBLib::EditMode(cdsMain);
    cdsMain->FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(PatientID);
    if (PatientID > 0) {
        LoadPatientInfo();
    } else {
        FPatient.PatientName.clear();
        fraPatient->SetIDandName(PatientID, QString());
    }
}

// Asks the service for the name and basic data of FPatient.PatientID, which must already be set.
// With an ID of 0 or less it returns without changing anything.
void TfrmEncounterEditor::LoadPatientInfo() {
    if (FPatient.PatientID <= 0)
        return;
    TEncounterSvcClient Client;
    std::unique_ptr<TPatientNameMinDemo> Info =
        Client.EncounterSvc()->EncounterEditorPatientInfo(FPatient.PatientID);
    // If the service knows no such patient the ID stays and only the name is blanked, so the frame
    // does not show the previous patient's name.
    if (!Info) {
        FPatient.PatientName.clear();
        fraPatient->SetIDandName(FPatient.PatientID, QString());
        return;
    }
    TPatientSubStructName &Name = *Info->Name();
    FPatient.PatientName =
        ZOLTLib::BuildName(Name.First(), Name.Middle(), Name.Last(), Name.GoBy());
    TPatientSubStructMinDemo &Demo = *Info->MinDemo();
    FPatient.RespPatientID = Demo.ResponsiblePatientID();
    // A sex that is neither male nor female becomes U.
    FPatient.Sex = Demo.Sex() == TSex::sexMale     ? QStringLiteral("M")
                   : Demo.Sex() == TSex::sexFemale ? QStringLiteral("F")
                                                   : QStringLiteral("U");
    // A null birth date is tested first and becomes a default TDateTime, so its value is not read.
    FPatient.BirthDate = Demo.BirthDate()->IsNull() ? TDateTime() : Demo.BirthDate()->Value();
    fraPatient->SetIDandName(FPatient.PatientID, FPatient.PatientName);
}

void TfrmEncounterEditor::PatientSelectionChanged(std::int32_t PatientID) {
    SetPatient(PatientID);
}

void TfrmEncounterEditor::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                 TZOLTSearchCancel &) {
    // A null or empty result becomes ID 0, which SetPatient treats as no patient.
    SetPatient(ID.IsNull() || ID.IsEmpty() ? 0 : ID.AsInteger());
}

// Checks stop at the first problem, so the user gets one message at a time, placed at the control
// concerned. False means that the row must not be saved.
bool TfrmEncounterEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Text still being typed in a control is moved into the row first; otherwise the checks below
    // would see the old values.
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    // Returns false in every case, so a check can report and leave with a single return statement.
    const auto Problem = [this](QWidget *At, const QString &Message) {
        IssueAtControl(At, EeText("Problem"), Message, TZOLTFormUserNotificationType::untError);
        return false;
    };
    if (FPatient.PatientID <= 0)
        return Problem(fraPatient, EeText("You have not selected a patient for this encounter."));
    if (Field("DOCTORID")->AsInteger() <= 0)
        return Problem(fraDoctor,
                       EeText("There must be a provider selected to create an encounter."));
    // Handled apart from the other checks because the list is also dropped down after the message,
    // before returning.
    if (Field("TEMPLATEID")->AsString().isEmpty()) {
        Problem(cbxTemplate, EeText(" There must be a template selected to create an encounter."));
        cbxTemplate->showPopup();
        return false;
    }
    if (Field("LOCATIONID")->AsInteger() <= 0)
        return Problem(fraLocation,
                       EeText("There is no location selected.  Please select a location."));
    // The box appears only for a date after today, because && stops at the first false part. If
    // today is 45000, an accident date of 45000 passes and 45001 asks. Answering Yes goes on to
    // the remaining checks.
    if (!Field("CONDITIONRELATEDTO")->IsNull() &&
        double(Field("CONDITIONRELATEDTODATE")->AsDateTime()) > double(Date()) &&
        AppMsgBox(sZOLTConfirm(), sZOLTConfirm(),
                  EeText("The accident date for the 'condition related to' is in the future.  "
                         "Are you sure this is what you want?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 1, 0, ZOLTSoundOn(),
                  nullptr) != TZOLTMessageBoxResult::frYes) {
        // Again once the closed box has given the focus back.
        dtpAccidentDate->setFocus();
        QTimer::singleShot(0, dtpAccidentDate, [this] { dtpAccidentDate->setFocus(); });
        return false;
    }
    // This is the same code A for which ShowAccident displays the state frame, so the user can see
    // the control that the message points at.
    if (Field("CONDITIONRELATEDTO")->AsString() == QLatin1String("A") &&
        Field("CONDITIONRELATEDTOSTATE")->IsNull())
        return Problem(fraState,
                       EeText("You have selected that the the condition of this visit is due to "
                              "an auto accident but you did not select the state where the "
                              "accident occured.  Please select a state, or change the "
                              "condition to something other than an auto accident."));
    return true;
}

// Stores the display names beside their IDs in the encounter row. An ID below 1 clears its name.
// If a doctor's ID is set but the lookup finds nothing, the name already in the row is kept.
void TfrmEncounterEditor::WriteNames() {
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    // Location and facility names come from the frame's own current entry; the doctors below are
    // looked up in the database instead.
    const auto FrameName = [&](TZOLTSelectDataFrame *Frame, const char *ID, const char *Name) {
        if (Field(ID)->AsInteger() < 1)
            Field(Name)->SetAsString(QString());
        else
            Field(Name)->SetAsString(Frame->DataName());
    };
    FrameName(fraLocation, "LOCATIONID", "LOCATIONNAME");
    FrameName(fraFacility, "FACILITYID", "FACILITYNAME");
    TdatDoctorsData Doctors;
    for (const auto &[ID, Name] : {std::pair{"DOCTORID", "DOCTORNAME"},
                                   std::pair{"SUPERVISINGDOCTORID", "SUPERVISINGDOCTORNAME"}}) {
        const int Doctor = Field(ID)->AsInteger();
        if (Doctor < 1)
            Field(Name)->SetAsString(QString());
        else if (Doctors.LookupDoctor(Doctor))
            Field(Name)->SetAsString(EePrettyName(Doctors.qryDoctors, "NamePrefix", "NameSuffix"));
    }
    const int Refer = Field("REFERDOCTORID")->AsInteger();
    TdatReferData Refers;
    if (Refer < 1)
        Field("REFERDOCTORNAME")->SetAsString(QString());
    else if (Refers.LookupReferDoctor(Refer))
        Field("REFERDOCTORNAME")
            ->SetAsString(EePrettyName(Refers.qryReferDoctor, "NamePrefix", "NameSuffix"));
}

// Creates the encounter's sections from the template's brokers, in query order. It is called only
// for a new encounter, inside the transaction of SaveChanges. Drop-in brokers put their
// notifications into Announcements, which are run once the commit has succeeded.
void TfrmEncounterEditor::WriteSections(const QString &EncounterID, TDateTime EncounterDate,
                                        std::vector<std::function<void()>> &Announcements) {
    TdatTemplateData Templates;
    if (!Templates.LookupTemplateBrokersByTemplate(
            cdsMain->FieldByName(QStringLiteral("TEMPLATEID"))->AsString()))
        return;
    TZOLTAbstractQuery *Brokers = Templates.qryTemplateBrokersByTemplate;
    const auto Text = [Brokers](const char *Name) {
        return Brokers->FieldByName(QLatin1String(Name))->AsString();
    };
    // Keeps the order number last used, so drop-ins fall behind the section before them. Brokers
    // in the sequence drop-in, section with ORDERID 2, drop-in, drop-in get 1, 2000, 2001 and
    // 2002.
    int Order = 0;
    for (; !Brokers->Eof(); Brokers->Next()) {
        const QString Type = Text("TEMPLATEBROKERTYPE");
        const QString Name = Text("TEMPLATEBROKERNAME");
        // A broker without a label is shown under its name.
        const QString Label =
            Text("TEMPLATEBROKERLABEL").isEmpty() ? Name : Text("TEMPLATEBROKERLABEL");
        if (IsDropInBrokerType(Type)) {
            ++Order;
            TTemplateBrokerDropInExecute::AddDropInTemplate(
                Text("TEMPLATEBROKERID"), EncounterID, false, this, Order, Label,
                Text("TEMPLATEBROKERCLASS"), Type, QString(), FPatient.PatientID, EncounterDate,
                &Announcements);
            continue;
        }
        TEncounterSectionRow Row;
        Row.BridgeID = ZOLTEditorNewStringID();
        Row.EncounterID = EncounterID;
        Row.PatientID = FPatient.PatientID;
        Row.BridgeDate = EncounterDate;
        // The factor leaves a gap of 999 numbers after each section for the drop-ins that follow
        // it, before the next ORDERID begins.
        Row.OrderID = Brokers->FieldByName(QStringLiteral("ORDERID"))->AsInteger() * 1000;
        Row.BrokerID = Text("TEMPLATEBROKERID");
        Row.BrokerName = Name;
        Row.BrokerLabel = Label;
        Row.BrokerType = Type;
        Row.BrokerClass = Text("TEMPLATEBROKERCLASS");
        InsertEncounterSection(Row);
        Order = Row.OrderID;
    }
}

// Brings the encounter's tasks in line with its row. New tasks are inserted here, within the
// transaction; deleting a task or moving tasks to another provider goes through AfterCommit, since
// a rollback could not undo it.
void TfrmEncounterEditor::WriteTasks(bool Adding, int OldDoctorID,
                                     std::vector<std::function<void()>> &AfterCommit,
                                     bool &NoProvider) {
    const QString EncounterID = PKValue();
    const int DoctorID = cdsMain->FieldByName(QStringLiteral("DOCTORID"))->AsInteger();
    // Tasks belong to users, not doctors. If no user is tied to the provider the result is -1 and
    // no task is touched; NoProvider lets SaveChanges say so after the commit.
    const int UserID = LookupUserIDByDetailID(DoctorID);
    NoProvider = UserID == -1;
    if (NoProvider)
        return;
    const std::int32_t PatientID = FPatient.PatientID;
    TdatTaskData Tasks;
    // The CGT task must exist exactly when there is a referring doctor. It is added if a doctor is
    // set and the task is missing, removed if the doctor was cleared and the task is there, and
    // left alone otherwise.
    const bool HasLetter = Tasks.LookupTasksByTypeAndDetailID(QStringLiteral("CGT"), EncounterID);
    if (cdsMain->FieldByName(QStringLiteral("REFERDOCTORID"))->AsInteger() > 0) {
        if (!HasLetter)
            EeAddTask("CGT", 80, UserID, PatientID, DoctorID, EncounterID);
    } else if (HasLetter) {
        // The ID is copied out now because Tasks and its query are gone by the time the queued
        // deletion runs.
        const QString TaskID =
            Tasks.qryTasksByTypeAndDetail->FieldByName(QStringLiteral("TASKID"))->AsString();
        AfterCommit.push_back([TaskID] { DeleteTask(TaskID); });
    }
    if (Adding) {
        // In the task list, which sorts by order number, these come out as CRB 75, CGT 80 when
        // present, then CSN 100.
        EeAddTask("CSN", 100, UserID, PatientID, DoctorID, EncounterID);
        EeAddTask("CRB", 75, UserID, PatientID, DoctorID, EncounterID);
    } else if (OldDoctorID != DoctorID) {
        // Everything is captured by value, since the step runs after this function has returned.
        AfterCommit.push_back([=] {
            TTasksSvcClient Client;
            Client.TasksSvc()->ChangeTaskDoctor(OldDoctorID, DoctorID, UserID, EncounterID);
        });
    }
}

// Saves in a fixed order: complete the row, post it, apply it with its dependent rows in one
// transaction, and only then do what cannot be taken back. A refused commit returns early with
// FAdding and FLoadedDoctorID unchanged, so the next save takes the same path again.
void TfrmEncounterEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // Both are copied now because the members get their new values after the commit.
    const int OldDoctorID = FLoadedDoctorID;
    const bool Adding = FAdding;
    ZOLTDBLib::EditMode(cdsMain);
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    // Runs before Post so that the names are saved with the row.
    WriteNames();
    const QString EncounterID = PKValue();
    const std::int32_t PatientID = FPatient.PatientID;
    const QString Type = TemplateType(Field("TEMPLATEID")->AsString());
    if (Adding) {
        // The patient's name, sex and birth date are copied into the row on the first save only;
        // later edits of the encounter leave them as they were. A missing patient raises before
        // anything is written.
        TdatPatientData Patients;
        if (!Patients.LookupPatient(PatientID))
            throw Exception(FormClassName(this) + QStringLiteral(": Patient was not found: ") +
                            QString::number(PatientID));
        TDataSet *Row = Patients.qryPatients;
        Field("PATIENTNAME")
            ->SetAsString(BuildPatientName(
                Row->FieldByName(QStringLiteral("FirstName"))->AsString(),
                Row->FieldByName(QStringLiteral("MiddleName"))->AsString(),
                Row->FieldByName(QStringLiteral("LastName"))->AsString(), QString()));
        Field("PATIENTSEX")->SetAsString(Row->FieldByName(QStringLiteral("Sex"))->AsString());
        Field("PATIENTBIRTHDATE")->SetValue(Row->FieldByName(QStringLiteral("BirthDate"))->Value());
        Field("TEMPLATETYPE")->SetAsString(Type);
        // A document template needs an ID for the encounter's own copy. It is set before Post so
        // that the row is stored with the ID that CopyObject uses below.
        if (Type == QLatin1String("T"))
            Field("DOCUMENTOBJMANID")->SetAsString(ZOLTLib::CreateGUIDAsString(true));
    }
    // Action 1 records a new encounter and 2 a changed one; DiscardEncounter logs with 3.
    EeAuditLog(Adding ? 1 : 2, PatientID, EeText("Encounter"));
    cdsMain->Post();
    std::vector<std::function<void()>> AfterCommit;
    std::vector<std::function<void()>> Announcements;
    bool NoProvider = false;
    {
        // The inner block ends the transaction's life before any message box, service call or
        // broadcast below.
        TZOLTTransaction Transaction;
        ZOLTAdminApplyInTransaction({cdsMain});
        if (Adding) {
            // Appointment ID 0 still counts as an appointment; only a negative one means there is
            // none to link.
            if (FApptID >= 0) {
                TZOLTAbstractQuery Link;
                Link.SQL()->SetText(QStringLiteral("UPDATE Appt SET EncounterID = :EncounterID "
                                                   "WHERE AppointmentID = :AppointmentID"));
                Link.ParamByName(QStringLiteral("EncounterID"))->SetAsString(EncounterID);
                Link.ParamByName(QStringLiteral("AppointmentID"))->SetAsInteger(FApptID);
                Link.ExecSQL();
            }
            if (Type == QLatin1String("T")) {
                // An object manager given through SetObjMan comes first; the globals are asked
                // only when there is none.
                TInterfacePtr<IZOLTObjMan> ObjMan = FObjMan;
                if (!ObjMan)
                    ZOLTGlobals()->NeedLegacyObjManIntf(ObjMan);
                if (!ObjMan->CopyObject(Field("TEMPLATEID")->AsString(),
                                        Field("DOCUMENTOBJMANID")->AsString()))
                    throw Exception(
                        ClassName() +
                        QStringLiteral(": The template's document could not be copied"));
            } else {
                WriteSections(EncounterID, Field("ENCOUNTERDATE")->AsDateTime(), Announcements);
            }
        }
        WriteTasks(Adding, OldDoctorID, AfterCommit, NoProvider);
        if (!CommitOrReconcile(Transaction, Adding)) {
            // Rolled back; the row's changes stay pending for the next save.
            SaveFailed();
            ZOLTDBLib::EditMode(cdsMain);
            return;
        }
    }
    // From here on the encounter exists, so a second save from the same window updates it and does
    // not create sections and first tasks again. The provider just saved becomes the one to
    // compare with next time.
    FAdding = false;
    FLoadedDoctorID = Field("DOCTORID")->AsInteger();
    if (NoProvider)
        EeShowError(EeText("Provider not found!  Could not create tasks!"));
    // The order below counts: announcements and task updates run before the Saved message, because
    // receivers such as the encounter's task list reload on that message and should find the
    // finished state.
    for (const auto &Announce : Announcements)
        Announce();
    EeRunAfterCommit(AfterCommit);
    // The message carries the address of this local, so it is valid only until the function
    // returns.
    TGUIDNotifier Notifier;
    Notifier.ID = EncounterID;
    AppMessage(this, QString(), EncounterMessages::Saved,
               reinterpret_cast<TZOLTMessageParam>(&Notifier), PatientID);
    // The note opens last and for a new encounter only, and nothing happens if no opener was
    // registered.
    if (Adding)
        if (const TEncounterNoteEditorOpener &Opener = NoteEditorOpener())
            Opener(EncounterID, FPatient, this);
}

// Returns true once committed and false when the server refused, after showing the refusal through
// the reconcile handler. A timeout is rethrown, as its outcome is unknown. The first matching
// handler is the one that runs, so the specific types must stay ahead of EROException.
bool TfrmEncounterEditor::CommitOrReconcile(TZOLTTransaction &Transaction, bool Adding) {
    QString Refusal;
    try {
        Transaction.Commit();
        return true;
    } catch (const EROTimeout &) {
        // The server may have written the batch: not a refusal to retry.
        throw;
    } catch (const EROUnregisteredServerException &E) {
        Refusal = E.ServerMessage();
    } catch (const EROException &E) {
        Refusal = E.Message();
    }
    // The statements reach the server with the commit: its refusal is the row's.
    TReconcileAction Action = TReconcileAction::raSkip;
    // The row itself raised no error here, so the handler is called by hand, with insert or modify
    // as the kind. Action is required by its signature and is not read afterwards.
    if (cdsMain->OnReconcileError)
        cdsMain->OnReconcileError(cdsMain, EUpdateError(Refusal),
                                  Adding ? TUpdateKind::ukInsert : TUpdateKind::ukModify, Action);
    return false;
}

// Refills a pick list when its values change elsewhere. The two tests are independent because one
// message can name both lists; messages of another class or data type are left to the base.
void TfrmEncounterEditor::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTEditor::HandMessageEx(Sender, Msg);
    auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
    if (!Change || !Change->IsType(QStringLiteral("DROPDOWN")))
        return;
    if (Change->RelatedDataIDList().Contains(QStringLiteral("DROPDOWNTYPE"), EeChiefComplaintType))
        FillPickList(cbxChiefComplaint, EeChiefComplaintType);
    if (Change->RelatedDataIDList().Contains(QStringLiteral("DROPDOWNTYPE"), EeSummaryType))
        FillPickList(cbxSummary, EeSummaryType);
}

// -- the module's operations

void SetEncounterNoteEditorOpener(TEncounterNoteEditorOpener Opener) {
    // Replaces any opener set before; an empty one turns off the opening of notes.
    NoteEditorOpener() = std::move(Opener);
}

// Opens the editor for a new encounter, first asking for confirmation if the patient already has
// an open one. Without a patient there is nothing to check, and the user picks one in the window.
void AddEncounter(int AppointmentID, std::int32_t PatientID, int DoctorID, int ReferDocID,
                  const QString &Summary, QWidget *ParentForm) {
    if (PatientID > 0) {
        TEncounterSvcClient Client;
        // The question is put only if the service reports an open encounter. Any answer but Yes
        // leaves before a window is created.
        if (Client.EncounterSvc()->EncounterEditorCheckForOpenEnc(PatientID) &&
            AppMsgBox(sZOLTConfirm(), sZOLTConfirm(),
                      EeText("There is already an open encounter created for today.  Are you "
                             "sure you want to create another one?"),
                      QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                      TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                      nullptr) != TZOLTMessageBoxResult::frYes)
            return;
    }
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmEncounterEditor>(&Application());
    Editor->Add(AppointmentID, PatientID, DoctorID, ReferDocID, Summary, ParentForm);
}

// Keeps one window per encounter: if an editor with the same key is open it is brought to the
// front, and the record is not loaded again.
void EditEncounter(const QString &EncounterID) {
    TForm *Existing = nullptr;
    GetExistingWindow(KVClassDetail::ClassNameOf(typeid(TfrmEncounterEditor)),
                      [&](TForm *AForm, bool &Cancel, bool &ResultOfGet) {
                          // The cast relies on the search being limited to windows with this
                          // editor's class name. Setting both flags on a match ends the search.
                          auto *Editor = static_cast<TfrmEncounterEditor *>(AForm);
                          if (Editor->PKValue() == EncounterID) {
                              Existing = AForm;
                              Cancel = ResultOfGet = true;
                          }
                      });
    if (Existing) {
        BringToFrontExistingWindow(Existing);
        return;
    }
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmEncounterEditor>(&Application());
    Editor->Edit(EncounterID, nullptr);
}

// Marks an encounter as discarded and frees its appointment. Returns true when that is done, and
// false if the encounter does not exist, is signed or the user declines; a missing permission
// raises EAbort instead. The checks run before the question, so the user is not asked about
// something that cannot be done.
bool DiscardEncounter(const QString &EncounterID, std::int32_t PatientID, bool Verify,
                      QWidget *ParentForm) {
    if (!ZOLTCheckPermission(QStringLiteral("DiscardEncounter"), EePermissionKey,
                             TZOLTPermissionFlag::perDelete, false))
        throw EAbort(QString());
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT ENCOUNTERDATE, ENCOUNTERTIME, ENCOUNTERSTATUS "
                                        "FROM ChEncntr WHERE EncounterID = :EncounterID"));
    Query.ParamByName(QStringLiteral("EncounterID"))->SetAsString(EncounterID);
    Query.Open();
    if (Query.Eof())
        return false;
    // The time column can carry a day of its own, so only its fraction is added. A date of 45000
    // and a time of 45000.75 give 45000.75; adding them whole would give 90000.75.
    const TDateTime When(
        double(Query.FieldByName(QStringLiteral("ENCOUNTERDATE"))->AsDateTime()) +
        TimeOfDay(Query.FieldByName(QStringLiteral("ENCOUNTERTIME"))->AsDateTime()));
    const QString Status = Query.FieldByName(QStringLiteral("ENCOUNTERSTATUS"))->AsString();
    Query.Close();
    // A signed note is part of the legal record.
    if (EeIsSigned(Status)) {
        EeShowError(EeText("A signed encounter cannot be discarded."));
        return false;
    }
    if (!PrepareToDelete(Verify,
                         EeText("Are you sure you want to delete this encounter?  WARNING!  ALL "
                                "information associated with this encounter will be removed!"),
                         ParentForm, EePermissionKey, 8))
        return false;
    // Both updates succeed or fail together, so no appointment keeps pointing at a discarded
    // encounter. The row stays in the table with status D, which makes Edit open it read-only.
    ZOLTAdminInTransaction([&] {
        TZOLTAbstractQuery Update;
        Update.SQL()->SetText(
            QStringLiteral("UPDATE Appt SET EncounterID = '' WHERE EncounterID = :EncounterID"));
        Update.ParamByName(QStringLiteral("EncounterID"))->SetAsString(EncounterID);
        Update.ExecSQL();
        Update.SQL()->SetText(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'D' WHERE "
                                             "EncounterID = :EncounterID"));
        Update.ParamByName(QStringLiteral("EncounterID"))->SetAsString(EncounterID);
        Update.ExecSQL();
    });
    // Runs after the commit, so if deleting the tasks fails the encounter stays discarded and the
    // error is shown. Capturing by reference works because the step runs before this call returns.
    EeRunAfterCommit({[&] {
        TTasksSvcClient Client;
        Client.TasksSvc()->DeleteTaskByDetailID(EncounterID);
    }});
    // Stays empty without format settings; the log entry is then written with no date in it.
    QString WhenText;
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings)
        WhenText = Globals->FormatSettings->FormatDateTime(When, true);
    EeAuditLog(3, PatientID, EeText("Discarded Encounter. Encounter Date: %1").arg(WhenText));
    // As in SaveChanges, receivers get a pointer to a local and must not keep it.
    TEncounterModified Modified;
    Modified.EncounterID = EncounterID;
    AppMessage(nullptr, QString(), EncounterMessages::Discarded,
               reinterpret_cast<TZOLTMessageParam>(&Modified), PatientID);
    return true;
}

// Starts a new encounter from an appointment, taking its reason as the summary. A null object is
// ignored. The values go on unchecked, because AddEncounter and Add deal with missing patients,
// doctors and referrals.
void TScheduleCreateEncounterWrapper::Execute(TSchedulingPlugInPassObj *PassObj) {
    if (!PassObj)
        return;
    AddEncounter(PassObj->AppointmentID, PassObj->PatientID, PassObj->DoctorID,
                 PassObj->ReferDoctorID, PassObj->ReasonForAppointment, nullptr);
}
