/*
 * Edits one problem of a patient, either on its own or as an assessment of an encounter. The
 * record class declares the table and loads a row without showing the form; the editor class adds
 * the controls, the select list and saving. List clicks, typed codes and searches meet in
 * ChooseDiagnosis, which writes the diagnosis field; the data source's change handler then shows
 * its text and looks for an older chronic problem to continue. Add and Edit set the patient,
 * encounter, order number and onset date that NewRecord later reads. SaveChanges applies the row,
 * logs it and tells the other windows.
 */
#include "Problem.Editor.h"
#include "uEncounterPlan.h"

#include "uDiagnosisConversionMain.h"
#include "uDiagnosisData.h"
#include "uDiagnosisDropDown.h"
#include "uDiagnosisManager.h"
#include "uEncounterData.h"
#include "uKelvaCodeDropDown.h"
#include "uprobleminclude.h"

#include "ZOLT.DB.Lib.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTUIHelper.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"

#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmProblemRecordEditor, TfrmKelvaEditorDA)
KV_DEFINE_CLASS(TfrmProblemEditor, TfrmProblemRecordEditor)

namespace {

QString PeText(const char *Source) {
    return QCoreApplication::translate("Problem.Editor", Source);
}

const QString PeDiagnosisField = QStringLiteral("DIAGNOSISCODEID");
// The settings entry that holds the grid's layout: the constructor reads it and FormDestroy writes
// it back.
const QString PeQuickLayoutItem = QStringLiteral("grdQuick");
// The page numbers follow the order in which BuildControls adds the tabs, so the two must change
// together.
constexpr int PeQuickPage = 0;
constexpr int PeFollowUpPage = 1;

TZOLTLogin *PeLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

// Gives -1 when nobody is logged in; the quick-list queries then run for user -1 instead of
// failing on a null login.
int PeUserID() {
    TZOLTLogin *Login = PeLogin();
    return Login ? Login->UserID : -1;
}

// The columns of the problem table. Size is the length of a string field and 0 for integers and
// dates.
const struct {
    const char *Name;
    TFieldType Type;
    int Size;
} PeFields[] = {
    {"PROBLEMID", TFieldType::ftString, 32},       {"PARENTID", TFieldType::ftString, 32},
    {"PATIENTID", TFieldType::ftInteger, 0},       {"ENCOUNTERID", TFieldType::ftString, 32},
    {"DIAGNOSISCODEID", TFieldType::ftInteger, 0}, {"ONSETDATE", TFieldType::ftDateTime, 0},
    {"UPDATEDATE", TFieldType::ftDateTime, 0},     {"PROBLEMCONDITION", TFieldType::ftString, 1},
    {"PROBLEMSEVERITY", TFieldType::ftString, 1},  {"PROBLEMCOURSE", TFieldType::ftString, 1},
    {"REMOVEDATE", TFieldType::ftDateTime, 0},     {"REMOVEREASON", TFieldType::ftString, 30},
    {"REMOVEUSERID", TFieldType::ftInteger, 0},    {"PROBLEMINACTIVE", TFieldType::ftString, 1},
    {"ORDERID", TFieldType::ftInteger, 0},         {"USERID", TFieldType::ftInteger, 0},
};

} // namespace

// -- messages

void ProblemMessages::Send(int Msg, const QString &ProblemID, std::int32_t PatientID) {
    // The notifier lives on the stack and its address is what gets sent, so a receiver must copy
    // the ID during the call and not keep the pointer. The patient's number travels by value in
    // the second parameter.
    TGUIDNotifier Notifier;
    Notifier.ID = ProblemID;
    AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&Notifier),
               TZOLTMessageParam(PatientID));
}

// -- the record

TfrmProblemRecordEditor::TfrmProblemRecordEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner) {
    svcMain->SetServiceName(QStringLiteral("ProblemSvc"));
    tblMain->SetLogicalName(QStringLiteral("ProblemEditor"));
    for (const auto &F : PeFields) {
        TFieldDef &Def = tblMain->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
        // The key flag marks the field that identifies the row when changes are applied; it has to
        // name the same field as SetKeyField below.
        if (qstrcmp(F.Name, "PROBLEMID") == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    SetKeyField(QStringLiteral("PROBLEMID"));
}

TfrmProblemRecordEditor::~TfrmProblemRecordEditor() = default;

// The same string registers the editor class at the end of the file, so both must change together.
QString TfrmProblemRecordEditor::NeedDataID() {
    return QStringLiteral("PROBLEM");
}

QString TfrmProblemRecordEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? PeText("Problem") : PeText("problem");
}

// Loads the row without showing the form and reports whether there was one, so the caller can
// finish its own state before anything is visible.
bool TfrmProblemRecordEditor::LoadRecord(const QString &ID, QWidget *AParentForm) {
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    // Puts the flag back even when loading throws; otherwise the form would stay hidden on later
    // calls.
    const auto Restore = qScopeGuard([&] { AutoShowForm = Shown; });
    // Calls the base version by name: TfrmProblemEditor::Edit itself calls LoadRecord, so an
    // unqualified virtual call would come straight back here.
    TfrmKelvaEditorDA::Edit(ID, AParentForm);
    return tblMain->Active() && !tblMain->IsEmpty();
}

// -- the editor

TfrmProblemEditor::TfrmProblemEditor(TComponent *AOwner)
    : TfrmProblemRecordEditor(AOwner)
    , datDiagnosis(std::make_unique<TdatDiagnosisData>()) {
    SetCaption(PeText("Problem"));
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(640);
    SetClientHeight(600);
    // Search windows report their picks to this receiver; SearchForDiagnosisClick and
    // AddQuickClick both pass it on.
    FSearchReceiver = NewSearchSelectForwarder(this, this);
    // Has to run before the field map and the settings below, which use the controls it creates.
    BuildControls();
    FieldToControlMapList()->Add(tblMain, QStringLiteral("ONSETDATE"), fdpOnsetDate);
    FieldToControlMapList()->Add(tblMain, PeDiagnosisField, edtDiagnosisCode);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("PROBLEMCOURSE"), cbxCourse);
    // Reacts to the diagnosis field alone. FindFollowUp writes the onset date and course from
    // inside this handler, and those changes must not start it again. A change that names no field
    // is ignored too, so Edit and NewRecord refresh the diagnosis themselves.
    dsrMain->OnDataChange = [this](TObject *, TField *Changed) {
        if (Changed && Changed->FieldName().compare(PeDiagnosisField, Qt::CaseInsensitive) == 0)
            DiagnosisChanged();
    };
    FSettings = ZOLTUserFormSettings(
        this, [](TZOLTDataList &List) { List.AddConfigItem(PeQuickLayoutItem, QString()); });
    if (FSettings) {
        // Undoes the escaping that FormDestroy applies when it stores the layout.
        const QString Layout =
            ZOLTLib::UnescapeLineBreaks(FSettings->LookUp(PeQuickLayoutItem)->AsString());
        if (!Layout.isEmpty()) {
            // A layout that no longer reads leaves the grid as designed.
            try {
                grdQuick->RestoreLayoutFromString(Layout);
            } catch (const Exception &) {
            }
        }
    }
    // The restored layout decides whether grouping is on, so this reads the grid after the
    // restore. RefreshSelectList then applies the checked state through SetShowByGroup.
    itmShowByGroup->setChecked(
        grdQuick->ColumnByFieldName(QStringLiteral("GROUPNAME"))->GroupIndex() >= 0);
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(grdQuick);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }
    FillProblemConditionComboBox(*cbxCondition);
    FillProblemSeverityComboBox(*cbxSeverity);
    FillCourseList();
    // The window starts on the quick list, which needs just the user. The Follow Up page depends
    // on the patient, who is not known until Add or Edit has run.
    tabSelect->setCurrentIndex(PeQuickPage);
    (KelvaICD10() ? rbICD10 : rbICD9)->setChecked(true);
    // Checking the radio button has already run the filter, but on an empty list; this loads the
    // rows and filters them.
    RefreshSelectList();
}

TfrmProblemEditor::~TfrmProblemEditor() = default;

// Creates the controls from top to bottom: select list, diagnosis, information. The constructor
// calls it once, and the pointers it sets are used without null checks elsewhere.
void TfrmProblemEditor::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);

    // -- the select list
    auto *grpSelect = new QGroupBox(PeText("  Select List"), Client);
    auto *SelectLayout = new QVBoxLayout(grpSelect);
    tabSelect = new QTabBar(grpSelect);
    tabSelect->setObjectName(QStringLiteral("tabSelect"));
    tabSelect->addTab(PeText("Quick Select"));
    tabSelect->addTab(PeText("Follow Up"));
    // Connected after the tabs are added: the first tab added to a QTabBar becomes current and
    // emits currentChanged, and RefreshSelectList would then use memQuick before it exists.
    QObject::connect(tabSelect, &QTabBar::currentChanged, this,
                     [this](int) { Guarded([&] { RefreshSelectList(); }); });
    auto *Bar = new QHBoxLayout;
    Bar->addWidget(tabSelect);
    Bar->addStretch(1);
    pnlICD = new QWidget(grpSelect);
    pnlICD->setObjectName(QStringLiteral("pnlICD"));
    auto *ICD = new QHBoxLayout(pnlICD);
    ICD->setContentsMargins(0, 0, 0, 0);
    rbICD9 = new QRadioButton(PeText("ICD-9"), pnlICD);
    rbICD9->setObjectName(QStringLiteral("rbICD9"));
    rbICD10 = new QRadioButton(PeText("ICD-10"), pnlICD);
    rbICD10->setObjectName(QStringLiteral("rbICD10"));
    ICD->addWidget(rbICD9);
    ICD->addWidget(rbICD10);
    // Changing the code set toggles both buttons, one off and one on. Acting just on the one
    // switched on filters the list once.
    for (QRadioButton *Radio : {rbICD9, rbICD10})
        QObject::connect(Radio, &QRadioButton::toggled, this, [this](bool On) {
            if (On)
                Guarded([&] { FilterQuickList(); });
        });
    Bar->addWidget(pnlICD);
    SelectLayout->addLayout(Bar);

    tbrQuick = new QToolBar(grpSelect);
    tbrQuick->setObjectName(QStringLiteral("tbrQuick"));
    tbrQuick->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes a toolbar action whose handler runs inside Guarded, like the other handlers of this
    // form.
    const auto Action = [this](const char *Name, const char *Caption, std::function<void()> Run) {
        QAction *A = tbrQuick->addAction(PeText(Caption));
        A->setObjectName(QLatin1String(Name));
        QObject::connect(A, &QAction::triggered, this, [Run = std::move(Run)] { Guarded(Run); });
        return A;
    };
    itmAdd = Action("itmAdd", "Add", [this] { AddQuickClick(); });
    itmEdit = Action("itmEdit", "Edit", [this] { EditQuickClick(); });
    itmRemove = Action("itmRemove", "Remove", [this] { RemoveQuickClick(); });
    // Built without the helper above because its handler needs the new checked state.
    itmShowByGroup = tbrQuick->addAction(PeText("Show by Group"));
    itmShowByGroup->setObjectName(QStringLiteral("itmShowByGroup"));
    itmShowByGroup->setCheckable(true);
    QObject::connect(itmShowByGroup, &QAction::triggered, this,
                     [this](bool On) { Guarded([&] { SetShowByGroup(On); }); });
    SelectLayout->addWidget(tbrQuick);

    // An in-memory copy of the rows of the current page, refilled by RefreshSelectList. It keeps
    // the code type without a grid column, for the filter in FilterQuickList.
    memQuick = new TClientDataSet(this);
    memQuick->SetName(QStringLiteral("memQuick"));
    memQuick->FieldDefs().Add(PeDiagnosisField, TFieldType::ftInteger);
    memQuick->FieldDefs().Add(QStringLiteral("DIAGNOSISCODE"), TFieldType::ftString, 15);
    memQuick->FieldDefs().Add(QStringLiteral("DIAGNOSISCODENAME"), TFieldType::ftString, 250);
    memQuick->FieldDefs().Add(QStringLiteral("CODETYPE"), TFieldType::ftString, 2);
    // The length of 30 is also the limit EditQuickClick cuts a new group name to.
    memQuick->FieldDefs().Add(QStringLiteral("GROUPNAME"), TFieldType::ftString, 30);
    memQuick->CreateDataSet();
    dsrQuick = new TDataSource(this);
    dsrQuick->SetDataSet(memQuick);
    grdQuick = new TdxDBGrid(this);
    grdQuick->setParent(grpSelect);
    grdQuick->setObjectName(QStringLiteral("grdQuick"));
    grdQuick->SetKeyFieldName(PeDiagnosisField);
    grdQuick->SetOption(TDBGridOption::gopEditing, false);
    grdQuick->SetOption(TDBGridOption::gopRowSelect, true);
    for (const auto &[Field, Caption, Width] : {std::tuple{"DIAGNOSISCODE", "Code", 80},
                                                std::tuple{"DIAGNOSISCODENAME", "Description", 380},
                                                std::tuple{"GROUPNAME", "Group", 120}}) {
        TDBGridColumn *Column = grdQuick->CreateColumn(QLatin1String(Field));
        Column->SetCaption(PeText(Caption));
        Column->SetWidth(Width);
        Column->SetReadOnly(true);
    }
    grdQuick->SetDataSource(dsrQuick);
    grdQuick->setMinimumHeight(150);
    QObject::connect(grdQuick, &QAbstractItemView::clicked, this,
                     [this](const QModelIndex &) { Guarded([&] { SelectListRowClicked(); }); });
    pmnQuick = new QMenu(this);
    pmnQuick->setObjectName(QStringLiteral("pmnQuick"));
    itmConvert = pmnQuick->addAction(PeText("Convert"));
    itmConvert->setObjectName(QStringLiteral("itmConvert"));
    QObject::connect(itmConvert, &QAction::triggered, this,
                     [this] { Guarded([&] { ConvertClick(); }); });
    grdQuick->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position relative to its viewport, so the viewport does the
    // mapping; mapping from the grid would shift the menu by the header and frame.
    QObject::connect(grdQuick, &QWidget::customContextMenuRequested, this,
                     [this](QPoint At) { pmnQuick->popup(grdQuick->viewport()->mapToGlobal(At)); });
    SelectLayout->addWidget(grdQuick, 1);
    Layout->addWidget(grpSelect, 1);

    // -- the diagnosis
    auto *grpDiagnosis = new QGroupBox(PeText("  Diagnosis"), Client);
    auto *DiagLayout = new QVBoxLayout(grpDiagnosis);
    auto *Line = new QHBoxLayout;
    auto *lblCode = new QLabel(PeText("&Code"), grpDiagnosis);
    edtDiagnosisCode = new QLineEdit(grpDiagnosis);
    edtDiagnosisCode->setObjectName(QStringLiteral("edtDiagnosisCode"));
    edtDiagnosisCode->setMaxLength(15);
    lblCode->setBuddy(edtDiagnosisCode);
    auto *lblName = new QLabel(PeText("&Description"), grpDiagnosis);
    edtDiagnosisCodeName = new QLineEdit(grpDiagnosis);
    edtDiagnosisCodeName->setObjectName(QStringLiteral("edtDiagnosisCodeName"));
    edtDiagnosisCodeName->setMaxLength(250);
    lblName->setBuddy(edtDiagnosisCodeName);
    btnMoreOptions = new QToolButton(grpDiagnosis);
    btnMoreOptions->setObjectName(QStringLiteral("btnMoreOptions"));
    btnMoreOptions->setText(PeText("More Options"));
    btnMoreOptions->setPopupMode(QToolButton::InstantPopup);
    auto *mnuMoreOptions = new QMenu(btnMoreOptions);
    itmSearchDiagnosis = mnuMoreOptions->addAction(PeText("Search for diagnosis"));
    itmSearchDiagnosis->setObjectName(QStringLiteral("itmSearchDiagnosis"));
    btnMoreOptions->setMenu(mnuMoreOptions);
    QObject::connect(itmSearchDiagnosis, &QAction::triggered, this,
                     [this] { Guarded([&] { SearchForDiagnosisClick(); }); });
    Line->addWidget(lblCode);
    Line->addWidget(edtDiagnosisCode, 1);
    Line->addWidget(lblName);
    Line->addWidget(edtDiagnosisCodeName, 3);
    Line->addWidget(btnMoreOptions);
    DiagLayout->addLayout(Line);
    chkIncludeQuick = new QCheckBox(
        PeText("Include selected diagnosis in quick select list after save"), grpDiagnosis);
    chkIncludeQuick->setObjectName(QStringLiteral("chkIncludeQuick"));
    DiagLayout->addWidget(chkIncludeQuick);
    Layout->addWidget(grpDiagnosis);
    for (QLineEdit *Box : {edtDiagnosisCode, edtDiagnosisCodeName}) {
        Box->installEventFilter(this);
        // textEdited fires for typing but not for setText, so ShowDiagnosis can fill the boxes
        // without marking them as changed by the user.
        QObject::connect(Box, &QLineEdit::textEdited, this, [this, Box](const QString &Text) {
            (Box == edtDiagnosisCode ? FCodeChanged : FNameChanged) = true;
            // Codes are typed in upper case.
            if (Box == edtDiagnosisCode && Text != Text.toUpper()) {
                // setText moves the cursor to the end, so its place is kept. Typing "a" after the
                // first two characters of "E11" gives "E1a1" with the cursor at 3; the text
                // becomes "E1A1" and the cursor goes back to 3 instead of 4.
                const int At = Box->cursorPosition();
                Box->setText(Text.toUpper());
                Box->setCursorPosition(At);
            }
        });
    }

    // -- onset, condition, severity, course
    auto *grpInformation = new QGroupBox(PeText("  Information"), Client);
    auto *Info = new QGridLayout(grpInformation);
    fdpOnsetDate = new TKelDBDatePicker(this);
    fdpOnsetDate->setObjectName(QStringLiteral("fdpOnsetDate"));
    fdpOnsetDate->setParent(grpInformation);
    fdpOnsetDate->SetDataSource(dsrMain);
    fdpOnsetDate->SetDataField(QStringLiteral("ONSETDATE"));
    // Makes a combo box bound to one field of the problem row; its choices are filled in later, by
    // the constructor and FillCourseList.
    const auto Combo = [this, grpInformation](const char *Name, const char *Field) {
        auto *Box = new TKelDBIDComboBox(this);
        Box->setObjectName(QLatin1String(Name));
        Box->setParent(grpInformation);
        Box->SetDataSource(dsrMain);
        Box->SetDataField(QLatin1String(Field));
        return Box;
    };
    cbxCondition = Combo("cbxCondition", "PROBLEMCONDITION");
    cbxSeverity = Combo("cbxSeverity", "PROBLEMSEVERITY");
    cbxCourse = Combo("cbxCourse", "PROBLEMCOURSE");
    const std::pair<const char *, QWidget *> Rows[] = {{"Onset Date", fdpOnsetDate},
                                                       {"Condition", cbxCondition},
                                                       {"Severity", cbxSeverity},
                                                       {"Course", cbxCourse}};
    int At = 0;
    // Places two label and control pairs on each row. Onset Date (0) takes row 0, columns 0 and 1;
    // Condition (1) takes row 0, columns 2 and 3; Severity (2) starts row 1. Columns 1 and 3 hold
    // the controls and get the spare width.
    for (const auto &[Caption, Control] : Rows) {
        auto *Label = new QLabel(PeText(Caption), grpInformation);
        Label->setBuddy(Control);
        Info->addWidget(Label, At / 2, (At % 2) * 2);
        Info->addWidget(Control, At / 2, (At % 2) * 2 + 1);
        ++At;
    }
    Info->setColumnStretch(1, 1);
    Info->setColumnStretch(3, 1);
    Layout->addWidget(grpInformation);
}

// Fills the whole list before taking anything out, and Add calls it again because its ChronicOnly
// argument decides whether the acute course is offered.
void TfrmProblemEditor::FillCourseList() {
    FillProblemCourseComboBox(*cbxCourse);
    if (!FChronicOnly)
        return;
    const int Acute = cbxCourse->Items()->IndexOf(QStringLiteral("A"));
    // Items holds the codes and ShowItems what is displayed for them. Both lose the same index, or
    // the later entries would show the wrong text for their code.
    if (Acute >= 0) {
        cbxCourse->Items()->Delete(Acute);
        cbxCourse->ShowItems()->Delete(Acute);
    }
}

TField *TfrmProblemEditor::Field(const char *Name) const {
    return tblMain->FieldByName(QLatin1String(Name));
}

// Gives 0 for a closed table as well as for a row without a diagnosis, so callers test for 0 and
// need no checks of their own.
int TfrmProblemEditor::DiagnosisCodeID() const {
    if (!tblMain->Active())
        return 0;
    TField *ID = tblMain->FieldByName(PeDiagnosisField);
    return ID->IsNull() ? 0 : ID->AsInteger();
}

// Stores the values the new row starts from before calling the base class, since NewRecord reads
// them. They stay in place for further rows added from the same window.
bool TfrmProblemEditor::Add(std::int32_t PatientID, const QString &EncounterID, int OrdID,
                            TDateTime OnsetDate, QWidget *AParentForm, bool ChronicOnly) {
    FPatientID = PatientID;
    FEncounterID = EncounterID;
    FOrdID = OrdID;
    // Dates count days with the time as the fraction, so rounding down drops the time: 45000.75
    // becomes 45000.
    FOnsetDate = TDateTime(std::floor(OnsetDate.Value()));
    FChronicOnly = ChronicOnly;
    FillCourseList();
    return TfrmKelvaEditorDA::Add(AParentForm);
}

// Loads the row first, then takes the encounter and patient from it, and shows the form at the end
// if AutoShowForm asks for it. Returns false, with nothing shown, when there is no such row.
bool TfrmProblemEditor::Edit(const QString &ID, QWidget *AParentForm) {
    if (!LoadRecord(ID, AParentForm))
        return false;
    FEncounterID = Field("ENCOUNTERID")->AsString();
    FPatientID = Field("PATIENTID")->AsInteger();
    FInserting = false;
    // Save and Add goes on after the encounter's last assessment, dated by the encounter.
    FOrdID = 0;
    // Today serves when the problem has no encounter or the encounter has no date.
    FOnsetDate = Date();
    if (!FEncounterID.isEmpty()) {
        // MAX without GROUP BY gives one row even when nothing matches, with nulls in it, which is
        // why the fields are tested for null as well.
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral(
            "SELECT MAX(ChProb.ORDERID) AS LASTORDERID, MAX(ChEncntr.ENCOUNTERDATE) AS "
            "ENCOUNTERDATE FROM ChProb LEFT JOIN ChEncntr ON ChEncntr.EncounterID = "
            "ChProb.ENCOUNTERID WHERE ChProb.ENCOUNTERID = :EncounterID"));
        Query.ParamByName(QStringLiteral("EncounterID"))->SetAsString(FEncounterID);
        Query.Open();
        if (!Query.Eof()) {
            TField *Last = Query.FieldByName(QStringLiteral("LASTORDERID"));
            // The next free place in the encounter: with 4 as the last order number, the next
            // added row gets 5; with none, it gets 0.
            FOrdID = Last->IsNull() ? 0 : Last->AsInteger() + 1;
            TField *Visit = Query.FieldByName(QStringLiteral("ENCOUNTERDATE"));
            if (!Visit->IsNull())
                FOnsetDate = TDateTime(std::floor(Visit->AsDateTime().Value()));
        }
        Query.Close();
    }
    // Shows the text without calling DiagnosisChanged, whose search for a follow-up would put a
    // record just opened into edit and overwrite its onset date.
    ShowDiagnosis();
    return AutoShowForm ? ClassFormShow() : true;
}

// Fills the defaults of a new row from the values Add or Edit stored, then brings the diagnosis
// boxes in line with it.
void TfrmProblemEditor::NewRecord() {
    TfrmKelvaEditorDA::NewRecord();
    Field("PATIENTID")->SetAsInteger(FPatientID);
    Field("ENCOUNTERID")->SetAsString(FEncounterID);
    Field("PROBLEMCONDITION")->SetAsString(QStringLiteral("U"));
    Field("PROBLEMSEVERITY")->SetAsString(QStringLiteral("U"));
    // Counts up after use, so rows added one after another get consecutive places: 5, then 6.
    Field("ORDERID")->SetAsInteger(FOrdID++);
    Field("PROBLEMINACTIVE")->SetAsString(QStringLiteral("F"));
    // An assessment starts with the encounter's date and no course, leaving FindFollowUp free to
    // fill one in. A problem without an encounter starts as chronic, with no onset date set here.
    if (!FEncounterID.isEmpty()) {
        Field("PROBLEMCOURSE")->SetAsString(QString());
        Field("ONSETDATE")->SetAsDateTime(FOnsetDate);
    } else {
        Field("PROBLEMCOURSE")->SetAsString(QStringLiteral("C"));
    }
    // Forgets the previous row's follow-up before DiagnosisChanged below; otherwise SaveChanges
    // could treat this row as continuing that problem.
    FFUpID.clear();
    FCourseOfFollowUp = false;
    FInserting = true;
    chkIncludeQuick->setChecked(false);
    DiagnosisChanged();
}

// -- the diagnosis

void TfrmProblemEditor::DiagnosisChanged() {
    ShowDiagnosis();
    FindFollowUp();
}

// Brings both boxes in line with the stored diagnosis and marks them as unchanged, so leaving a
// box does not look up text the user never typed. If the ID cannot be looked up, it returns early
// and leaves the text and the marks alone.
void TfrmProblemEditor::ShowDiagnosis() {
    const int ID = DiagnosisCodeID();
    if (ID == 0) {
        edtDiagnosisCode->clear();
        edtDiagnosisCodeName->clear();
    } else if (datDiagnosis->LookupDiagnosis(ID)) {
        TDataSet &Found = *datDiagnosis->qryDiagCode;
        edtDiagnosisCode->setText(Found.FieldByName(QStringLiteral("DiagnosisCode"))->AsString());
        edtDiagnosisCodeName->setText(
            Found.FieldByName(QStringLiteral("DiagnosisCodeName"))->AsString());
    } else {
        return;
    }
    FCodeChanged = FNameChanged = false;
}

// Only an assessment of an encounter continues an older chronic problem.
void TfrmProblemEditor::FindFollowUp() {
    if (FEncounterID.isEmpty() || !tblMain->Active())
        return;
    // Looks for another problem of the same patient and diagnosis that is still active ("F" for
    // inactive) and chronic ("C"). The current row is excluded, or a saved problem could be found
    // as its own predecessor.
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT ProblemID, OnsetDate FROM ChProb WHERE ProblemID <> :ProblemID AND PatientID = "
        ":PatientID AND ProblemInactive = :ProblemInactive AND ProblemCourse = :ProblemCourse AND "
        "DiagnosisCodeID = :DiagnosisCodeID"));
    Query.ParamByName(QStringLiteral("ProblemID"))->SetAsString(PKValue());
    Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    Query.ParamByName(QStringLiteral("ProblemInactive"))->SetAsString(QStringLiteral("F"));
    Query.ParamByName(QStringLiteral("ProblemCourse"))->SetAsString(QStringLiteral("C"));
    Query.ParamByName(QStringLiteral("DiagnosisCodeID"))->SetAsInteger(DiagnosisCodeID());
    Query.Open();
    ZOLTDBLib::EditMode(tblMain);
    TField *Course = Field("PROBLEMCOURSE");
    if (!Query.Eof()) {
        // SaveChanges tests this ID to see whether the row continues an older problem; the onset
        // date is taken over from that problem.
        FFUpID = Query.FieldByName(QStringLiteral("ProblemID"))->AsString();
        Field("ONSETDATE")->SetValue(Query.FieldByName(QStringLiteral("OnsetDate"))->Value());
        // It continues a chronic problem: left without a course it would leave the chronic
        // list with the problem it ends.
        if (Course->AsString().isEmpty()) {
            Course->SetAsString(QStringLiteral("C"));
            FCourseOfFollowUp = true;
        }
    } else {
        FFUpID.clear();
        Field("ONSETDATE")->SetAsDateTime(FOnsetDate);
        // Takes back just a course that was filled in above. If a diagnosis with an older problem
        // set "C" and the user then picks one without, the course is empty again; a course already
        // there when the match was found is kept.
        if (FCourseOfFollowUp)
            Course->SetAsString(QString());
        FCourseOfFollowUp = false;
    }
    Query.Close();
}

// The common way in for a picked diagnosis. Writing the field sets off the data source's handler,
// which shows the text and looks for a follow-up. An ID of 0 or less, a closed table or a
// read-only form changes nothing, so callers may pass on an empty pick.
void TfrmProblemEditor::ChooseDiagnosis(int DiagnosisCodeID) {
    if (DiagnosisCodeID <= 0 || !tblMain->Active() || ReadOnly())
        return;
    ZOLTDBLib::EditMode(tblMain);
    tblMain->FieldByName(PeDiagnosisField)->SetAsInteger(DiagnosisCodeID);
    SetModified(true);
}

// Looks up what was typed in one of the two boxes and returns true when it opened the drop-down.
// Open is set when a key asked for the lookup and clear when the box is being left. The changed
// mark is dropped before the list opens, so a second call for the same text, such as on losing
// focus, returns at once.
bool TfrmProblemEditor::LeaveDiagnosisBox(QLineEdit *Box, bool ByName, bool Open) {
    const bool Changed = ByName ? FNameChanged : FCodeChanged;
    if (!Changed)
        return false;
    if (Box->text().trimmed().isEmpty()) {
        // A key steps on; leaving the box clears the diagnosis.
        if (Open)
            return false;
        (ByName ? FNameChanged : FCodeChanged) = false;
        // With no diagnosis stored there is nothing to clear, and the record must not be marked as
        // modified for it.
        if (DiagnosisCodeID() != 0) {
            ZOLTDBLib::EditMode(tblMain);
            tblMain->FieldByName(PeDiagnosisField)->Clear();
            SetModified(true);
        }
        return false;
    }
    (ByName ? FNameChanged : FCodeChanged) = false;
    // The drop-down belongs to the application and can outlive this editor, so its callback holds
    // a guarded pointer and does nothing once the editor is gone.
    QPointer<TfrmProblemEditor> Self(this);
    auto *Drop = TfrmZOLTForm::Create<TfrmDiagnosisDropDown>(&Application());
    const auto Chosen = [Self](int ID, const QString &, const QString &, QWidget *) {
        if (!Self)
            return;
        // An ID of -1 asks for the full search window instead of naming a diagnosis.
        if (ID == -1)
            Self->SearchForDiagnosisClick();
        else
            Self->ChooseDiagnosis(ID);
    };
    if (ByName)
        Drop->OpenByCodeName(Box->text().trimmed(), Box, Chosen);
    else
        Drop->OpenByCode(Box->text().trimmed(), Box, Chosen);
    return true;
}

bool TfrmProblemEditor::eventFilter(QObject *Watched, QEvent *Event) {
    auto *Box = qobject_cast<QLineEdit *>(Watched);
    // Events of other widgets go straight to the base class.
    if (!Box || (Box != edtDiagnosisCode && Box != edtDiagnosisCodeName))
        return TfrmKelvaEditorDA::eventFilter(Watched, Event);
    const bool ByName = Box == edtDiagnosisCodeName;
    // The base class sees the event just when the code box handling did not consume it.
    return KelvaCodeBoxEvent(Box, Event,
                             [&](bool Open) { return LeaveDiagnosisBox(Box, ByName, Open); }) ||
           TfrmKelvaEditorDA::eventFilter(Watched, Event);
}

void TfrmProblemEditor::SearchForDiagnosisClick() {
    // The search and the quick list's Add share one result handler; this mark tells it to put the
    // pick into the record.
    FAddToQuick = false;
    SelectDiagnosis(this, FSearchReceiver.get());
}

// Receives picks from the search windows and sends them, according to FAddToQuick, either to the
// user's quick list or to the record.
void TfrmProblemEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                               TZOLTSearchCancel &) {
    int DiagnosisCodeID = !VarIsClear(ID) && ID.AsInteger() > 0 ? ID.AsInteger() : 0;
    // Without a usable ID in the result, the diagnosis manager is asked for its current one; from
    // another kind of window the ID stays 0.
    if (DiagnosisCodeID == 0)
        if (auto *Manager = dynamic_cast<TfrmDiagnosisManager *>(SearchForm))
            DiagnosisCodeID = Manager->DiagnosisCodeID();
    if (FAddToQuick) {
        if (DiagnosisCodeID > 0)
            AddToQuickList(DiagnosisCodeID);
        // Picks may arrive one by one, so the list is reloaded on the call marked as done and not
        // after each insert.
        if (Done)
            RefreshSelectList();
        return;
    }
    ChooseDiagnosis(DiagnosisCodeID);
}

// -- the select list

bool TfrmProblemEditor::OnQuickSelectPage() const {
    return tabSelect->currentIndex() == PeQuickPage;
}

void TfrmProblemEditor::RefreshSelectList() {
    // Stops the grid from following each appended row while the list is rebuilt. Both ways out
    // below turn the controls on again, since a grid left disabled would no longer show changes.
    memQuick->DisableControls();
    try {
        // Filtering stays off while the rows are replaced; FilterQuickList sets it again for the
        // current page.
        memQuick->SetFiltered(false);
        memQuick->EmptyDataSet();
        // Copies one row by field name, so both the quick-list query and the diagnosis lookup must
        // supply these four fields. The group is passed in because the lookup's rows have none.
        const auto Append = [this](TDataSet &Row, const QString &Group) {
            memQuick->Append();
            for (const char *Name :
                 {"DIAGNOSISCODEID", "DIAGNOSISCODE", "DIAGNOSISCODENAME", "CODETYPE"})
                memQuick->FieldByName(QLatin1String(Name))
                    ->SetValue(Row.FieldByName(QLatin1String(Name))->Value());
            memQuick->FieldByName(QStringLiteral("GROUPNAME"))->SetAsString(Group);
            memQuick->Post();
        };
        if (OnQuickSelectPage()) {
            TZOLTAbstractQuery Query;
            // Loads the user's entries of both code sets, so switching between them needs no new
            // query. The inner join leaves out an entry whose diagnosis no longer exists.
            Query.SQL()->SetText(QStringLiteral(
                "SELECT\n"
                "  CHPROBQK.DIAGNOSISCODEID, DIAGCODE.DIAGNOSISCODE, DIAGCODE.DIAGNOSISCODENAME, "
                "DIAGCODE.CODETYPE, CHPROBQK.GROUPNAME\n"
                "FROM\n"
                "  CHPROBQK\n"
                "INNER JOIN\n"
                "  DIAGCODE ON DIAGCODE.DIAGNOSISCODEID = CHPROBQK.DIAGNOSISCODEID\n"
                "WHERE\n"
                "  CHPROBQK.USERID = :USERID\n"
                "ORDER BY\n"
                "  CHPROBQK.ORDERID"));
            Query.ParamByName(QStringLiteral("USERID"))->SetAsInteger(PeUserID());
            Query.Open();
            for (; !Query.Eof(); Query.Next())
                Append(Query, Query.FieldByName(QStringLiteral("GROUPNAME"))->AsString());
            Query.Close();
        } else {
            TdatEncounterData Encounters;
            if (Encounters.LookupProblemsByActive(FPatientID, FEncounterID)) {
                TDataSet &Problems = *Encounters.qryProblemsByActive;
                // Each active problem is resolved to its diagnosis, and one that cannot be looked
                // up is skipped. The lookup reuses the query ShowDiagnosis reads, so its row is
                // copied before the next call replaces it.
                for (Problems.First(); !Problems.Eof(); Problems.Next())
                    if (datDiagnosis->LookupDiagnosis(
                            Problems.FieldByName(PeDiagnosisField)->AsInteger()))
                        Append(*datDiagnosis->qryDiagCode, QString());
            }
        }
    } catch (...) {
        memQuick->EnableControls();
        throw;
    }
    memQuick->EnableControls();
    FilterQuickList();
    // The group column and the code-set choice belong to the quick list.
    SetShowByGroup(itmShowByGroup->isChecked());
}

void TfrmProblemEditor::FilterQuickList() {
    // The quick list shows one code set at a time, while the Follow Up page shows its rows
    // whatever their code type.
    if (OnQuickSelectPage()) {
        memQuick->SetFilter(rbICD10->isChecked() ? QStringLiteral("CODETYPE='10'")
                                                 : QStringLiteral("CODETYPE='9'"));
        memQuick->SetFiltered(true);
    } else {
        memQuick->SetFiltered(false);
    }
    memQuick->First();
    if (!memQuick->IsEmpty())
        grdQuick->GotoFirst();
    // Runs after filtering because Edit and Remove depend on whether any rows are left.
    UpdateSelectListActions();
}

void TfrmProblemEditor::UpdateSelectListActions() {
    const bool Quick = OnQuickSelectPage();
    itmEdit->setEnabled(Quick && !memQuick->IsEmpty());
    itmRemove->setEnabled(Quick && !memQuick->IsEmpty());
    // Add needs no row, so it stays available on an empty quick list.
    itmAdd->setEnabled(Quick);
    itmShowByGroup->setEnabled(Quick);
    pnlICD->setEnabled(Quick);
}

// Applies grouping on the quick page and takes it away on the other. It leaves the menu item's
// check alone, so RefreshSelectList can bring the grouping back when the user returns to the quick
// list.
void TfrmProblemEditor::SetShowByGroup(bool Value) {
    TDBGridColumn *Group = grdQuick->ColumnByFieldName(QStringLiteral("GROUPNAME"));
    if (Value && OnQuickSelectPage()) {
        Group->SetVisible(true);
        Group->SetGroupIndex(0);
        // Opens the groups so that grouping does not hide the diagnoses.
        grdQuick->FullExpand();
    } else {
        grdQuick->ClearGrouping();
        Group->SetVisible(false);
    }
}

void TfrmProblemEditor::SelectListRowClicked() {
    if (memQuick->IsEmpty() || grdQuick->FocusedRow() < 0)
        return;
    ChooseDiagnosis(memQuick->FieldByName(PeDiagnosisField)->AsInteger());
    // A problem picked from the Follow Up page is continued as chronic. This must come after
    // ChooseDiagnosis, whose search for a follow-up may empty the course.
    if (!OnQuickSelectPage() && tblMain->Active() && !ReadOnly()) {
        ZOLTDBLib::EditMode(tblMain);
        Field("PROBLEMCOURSE")->SetAsString(QStringLiteral("C"));
    }
}

// One row per user and diagnosis: a diagnosis listed already is left as it is.
void TfrmProblemEditor::AddToQuickList(int DiagnosisCodeID) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT Count(*) AS TOTALCOUNT FROM ChProbQk WHERE "
                                        "DiagnosisCodeID = :DIAGNOSISCODEID AND UserID = :USERID"));
    Query.ParamByName(QStringLiteral("DIAGNOSISCODEID"))->SetAsInteger(DiagnosisCodeID);
    Query.ParamByName(QStringLiteral("USERID"))->SetAsInteger(PeUserID());
    Query.Open();
    // A count query gives a row even when nothing matches, so it is read without testing for the
    // end.
    const bool Listed = Query.FieldByName(QStringLiteral("TOTALCOUNT"))->AsInteger() > 0;
    Query.Close();
    if (Listed)
        return;
    // The closed query is reused with new text, so its parameters are set again. No group is
    // stored here; EditQuickClick assigns one.
    Query.SQL()->SetText(QStringLiteral("INSERT INTO ChProbQk (DIAGNOSISCODEID, USERID, ORDERID) "
                                        "VALUES (:DIAGNOSISCODEID, :USERID, :ORDERID)"));
    Query.ParamByName(QStringLiteral("DIAGNOSISCODEID"))->SetAsInteger(DiagnosisCodeID);
    Query.ParamByName(QStringLiteral("USERID"))->SetAsInteger(PeUserID());
    Query.ParamByName(QStringLiteral("ORDERID"))->SetAsInteger(0);
    Query.ExecSQL();
}

void TfrmProblemEditor::AddQuickClick() {
    if (!OnQuickSelectPage())
        return;
    // Set before the window opens, so that ZOLTSearchSelectResult adds the picks to the quick list
    // and leaves the record alone.
    FAddToQuick = true;
    MultiSelectDiagnosis(this, FSearchReceiver.get());
}

void TfrmProblemEditor::EditQuickClick() {
    if (!OnQuickSelectPage() || memQuick->IsEmpty() || grdQuick->FocusedRow() < 0)
        return;
    // Read before the dialog opens, so the update does not depend on where the grid stands
    // afterwards.
    const int ID = memQuick->FieldByName(PeDiagnosisField)->AsInteger();
    bool Ok = false;
    const QString Group = QInputDialog::getText(
        this, PeText("Edit Quick Select"), PeText("Change Group to"), QLineEdit::Normal,
        memQuick->FieldByName(QStringLiteral("GROUPNAME"))->AsString(), &Ok);
    // Tells Cancel from an empty answer: OK with no text is carried out and empties the group
    // name.
    if (!Ok)
        return;
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("UPDATE CHPROBQK SET GROUPNAME = :GROUPNAME WHERE UserID = "
                                        ":UserID AND DiagnosisCodeID = :DiagnosisCodeID"));
    // Cut to the length of the group field: of a 35-character name the first 30 are stored.
    Query.ParamByName(QStringLiteral("GROUPNAME"))->SetAsString(Group.left(30));
    Query.ParamByName(QStringLiteral("UserID"))->SetAsInteger(PeUserID());
    Query.ParamByName(QStringLiteral("DiagnosisCodeID"))->SetAsInteger(ID);
    Query.ExecSQL();
    RefreshSelectList();
}

void TfrmProblemEditor::RemoveQuickClick() {
    if (!OnQuickSelectPage() || memQuick->IsEmpty() || grdQuick->FocusedRow() < 0)
        return;
    const int ID = memQuick->FieldByName(PeDiagnosisField)->AsInteger();
    if (AppMsgBox(PeText("Confirm"), PeText("Confirm"),
                  PeText("Are you sure you want to remove this diagnosis from your quick selected "
                         "list?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                  nullptr) != TZOLTMessageBoxResult::frYes)
        return;
    // Removes the entry from this user's list alone; the diagnosis itself and recorded problems
    // are not touched.
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("DELETE FROM CHPROBQK WHERE UserID = :UserID AND "
                                        "DiagnosisCodeID = :DiagnosisCodeID"));
    Query.ParamByName(QStringLiteral("UserID"))->SetAsInteger(PeUserID());
    Query.ParamByName(QStringLiteral("DiagnosisCodeID"))->SetAsInteger(ID);
    Query.ExecSQL();
    RefreshSelectList();
}

void TfrmProblemEditor::ConvertClick() {
    // Unlike the other list commands this one does not test the page, so it also works on the
    // Follow Up rows.
    if (memQuick->IsEmpty() || grdQuick->FocusedRow() < 0)
        return;
    TfrmDiagnosisConversionMain::CreateAndOpen(
        memQuick->FieldByName(QStringLiteral("DIAGNOSISCODE"))->AsString(), nullptr, nullptr);
}

// -- saving

void TfrmProblemEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // Posts values still in edit, so that they belong to the row before its changes are applied.
    if (tblMain->Editing())
        tblMain->Post();
    const int Diagnosis = DiagnosisCodeID();
    if (chkIncludeQuick->isChecked() && Diagnosis > 0) {
        AddToQuickList(Diagnosis);
        RefreshSelectList();
    }
    // The server ends the older problem in the same save as this one.
    if (!FFUpID.isEmpty()) {
        tblMain->Edit();
        Field("UPDATEDATE")->SetAsDateTime(Date());
    }
    ApplyTableUpdates();
    // Changes still pending mean the row was not accepted. Stopping here writes no log entry and
    // sends no message, and FInserting stays set, so a later successful save is still logged as an
    // addition.
    if (tblMain->ChangeCount() > 0)
        return;
    // Logging is skipped when there is no login or no log; the save itself stands. A first save is
    // logged with 1 and "Added", a later one with 2 and "Changed".
    if (TZOLTLogin *Login = PeLogin())
        if (TZOLTLogging *Log = Login->Log())
            Log->AddLogEntry(
                FInserting ? 1 : 2, Login->UserName, FPatientID,
                (FInserting ? PeText("Added Problem: %1") : PeText("Changed Problem: %1"))
                    .arg(edtDiagnosisCode->text()));
    // Cleared after the log entry, which reads it: saving the same row again then counts as a
    // change.
    FInserting = false;
    ProblemMessages::Send(ProblemMessages::Saved, PKValue(), FPatientID);
}

void TfrmProblemEditor::FormDestroy(TObject *Sender) {
    // Stores the layout while the grid still exists, before the base class takes the form down.
    // Settings may be missing, and then the layout is simply not kept.
    if (FSettings) {
        FSettings->LookUp(PeQuickLayoutItem)
            ->SetAsString(ZOLTLib::EscapeLineBreaks(grdQuick->SaveLayoutToString()));
        FSettings->WriteConfigToStorage();
    }
    FSettings.reset();
    TfrmKelvaEditorDA::FormDestroy(Sender);
}

void TfrmProblemEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                    TZOLTMessageParam Param2) {
    TfrmKelvaEditorDA::HandMessage(Sender, Msg, Param1, Param2);
    // Other messages, and a deletion without a notifier, are left to the base class, which has
    // already run.
    if (Msg != ProblemMessages::Deleted || !Param1)
        return;
    const auto *Notifier = reinterpret_cast<const TGUIDNotifier *>(Param1);
    // The record open here has been deleted elsewhere, so its editing is cancelled. The test for
    // an empty ID keeps a notifier without one from matching an editor that has no key yet.
    if (!Notifier->ID.isEmpty() && Notifier->ID == PKValue())
        Cancel(true);
}

// -- the unit's routines

void Problem::Editor::EditProblem(const QString &ProblemID, QWidget *ParentForm) {
    EditorClassOf<TfrmProblemEditor>().NewOrShowExisting(ProblemID, ParentForm);
}

void Problem::Editor::RegisterPlanOpeners(bool On) {
    using R = TEncounterPlanRoutine;
    // Unregistering replaces both openers with empty ones, so the plan keeps no callback into this
    // code. An opener added below must be listed here too.
    if (!On) {
        for (R Routine : {R::prAddAssessment, R::prEditProblem})
            SetEncounterPlanOpener(Routine, {});
        return;
    }
    // Opens a new editor window with the plan's patient, encounter and date. ChronicOnly is false,
    // so the acute course stays on offer.
    SetEncounterPlanOpener(R::prAddAssessment, [](const TEncounterPlanCall &Call) {
        auto *Editor = TfrmZOLTForm::CreateMDI<TfrmProblemEditor>(&Application());
        Editor->Add(Call.Plan->PatientID(), Call.Plan->EncounterID(), Call.OrderID,
                    Call.Plan->EncounterDate(), Call.Plan, false);
    });
    SetEncounterPlanOpener(R::prEditProblem, [](const TEncounterPlanCall &Call) {
        Problem::Editor::EditProblem(Call.ID, Call.Plan);
    });
}

namespace {
// Registers the editor during static initialisation, under the same ID that NeedDataID returns.
const TZOLTEditorRegistrar ProblemEditorRegistrar(QStringLiteral("PROBLEM"),
                                                  EditorClassOf<TfrmProblemEditor>());
} // namespace
