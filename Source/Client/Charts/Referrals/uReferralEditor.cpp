/*
 * Runs the editor window of a referral and the add, edit and delete commands the encounter plan
 * calls for referrals. The record in cdsMain leads: buttons and menus write codes into it, and
 * OnDataChange answers by calling the Show methods, which set buttons, visibility and notes from
 * it. FChangingType and FShowingNotes keep that circle from feeding itself. A save applies the
 * referral and any new staff task in one transaction, and only then logs, tells the other windows
 * and completes the task the editor was opened from. Deleting needs no editor; open ones learn of
 * it by message.
 */
#include "uReferralEditor.h"
#include "uEncounterPlan.h"

#include "uEncounterInclude.h"
#include "uReferInclude.h"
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
#include "uZOLTSharedResourceStrings.h"
#include "uZOLTUIHelper.h"

#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"
#include "ZOLTDBTimeEdit.h"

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
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmReferralEditor, TfrmZOLTEditor)

namespace {

QString ReText(const char *Source) {
    return QCoreApplication::translate("uReferralEditor", Source);
}

// Names the list of saved notes. The menu, the two dialogs for its values and the test in
// HandMessageEx all use it and have to agree.
const QString ReNotesType = QStringLiteral("E04CC62C53BD4485BE4AD9192D021EC1");
constexpr int ReNoteSize = 2000;
constexpr int ReCaptionSize = 50;
// Written into new tasks and searched for by ReStaffTask, so both sides take it from here.
const QString ReTaskType = QStringLiteral("IRF");

// Null when there are no globals or no login; callers test for it.
TZOLTLogin *ReLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

// -1 stands for nobody logged in. It goes into the records as it is.
int ReUserID() {
    TZOLTLogin *Login = ReLogin();
    return Login ? Login->UserID : -1;
}

// Action is 1 for a new referral, 2 for a changed one and 3 for a deleted one, as the callers
// below pass it. Without a login or a log nothing is written.
void ReAudit(int Action, std::int32_t PatientID) {
    if (TZOLTLogin *Login = ReLogin())
        if (TZOLTLogging *Log = Login->Log())
            Log->AddLogEntry(Action, Login->UserName, PatientID, ReText("Referral"));
}

// The "IRF" task left for the referral; empty for none.
QString ReStaffTask(const QString &ReferralID) {
    TZOLTAbstractQuery Query;
    // The task's status is not looked at, so a finished task counts too, and SaveChanges makes no
    // second one for the same referral.
    Query.SQL()->SetText(QStringLiteral(
        "SELECT TaskID FROM Tasks WHERE TaskType = :TaskType AND DetailID = :DetailID"));
    Query.ParamByName(QStringLiteral("TaskType"))->SetAsString(ReTaskType);
    Query.ParamByName(QStringLiteral("DetailID"))->SetAsString(ReferralID);
    Query.Open();
    const QString TaskID =
        Query.Eof() ? QString() : Query.FieldByName(QStringLiteral("TaskID"))->AsString();
    Query.Close();
    return TaskID;
}

// Both notifiers live on this stack frame and go out as bare addresses, so a receiver has to copy
// what it wants to keep. The encounter is the first parameter and the referral the second, which
// is the one HandMessage reads.
void ReSend(int Msg, const QString &EncounterID, const QString &ReferralID) {
    TGUIDNotifier Encounter;
    Encounter.ID = EncounterID;
    TGUIDNotifier Referral;
    Referral.ID = ReferralID;
    AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&Encounter),
               reinterpret_cast<TZOLTMessageParam>(&Referral));
}

// Null and 0 become the same "nothing chosen", which is what CheckValidity tests for.
int ReFieldID(TField *Field) {
    return Field->IsNull() ? 0 : Field->AsInteger();
}

// A menu caption of a saved note: long ones cut with "...".
QString ReNoteCaption(const QString &Note) {
    // A note of 50 characters is shown whole; one of 60 becomes its first 50 and the dots, 53 in
    // all. The menu entry still inserts the full note.
    return Note.length() <= ReCaptionSize ? Note : Note.left(ReCaptionSize) + QStringLiteral("...");
}

} // namespace

// Tells the base editor its table, key and buttons, then builds the controls, and last hooks the
// data source so that record changes reach the Show methods.
TfrmReferralEditor::TfrmReferralEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(ReText("Referral"));
    TableName = QStringLiteral("CHORDREF");
    SetKeyField(QStringLiteral("REFERRALID"));
    cdsMain->FieldDefs().Add(QStringLiteral("REFERRALID"), TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(560);
    SetClientHeight(600);
    BuildControls();
    // The single place where the window follows the record. It also hears the changes this class
    // makes itself, which is why the methods it calls guard against re-entry.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        const auto Is = [Field](const char *Name) {
            return Field &&
                   Field->FieldName().compare(QLatin1String(Name), Qt::CaseInsensitive) == 0;
        };
        // No field means the record as a whole changed, as on opening or moving, so everything is
        // shown anew.
        if (!Field) {
            ShowType();
            ShowStatus();
            ShowNotes();
        } else if (Is("REFERID")) {
            ReferIDChanged();
        } else if (Is("REFERTYPE")) {
            ShowType();
        } else if (Is("APPOINTMENTSTATUS")) {
            ShowStatus();
        } else if (Is("DOCTORNOTES")) {
            ShowNotes();
        }
    };
}

TfrmReferralEditor::~TfrmReferralEditor() = default;

// Lays out the three groups and wires them in two ways: combos, dates and times are bound to
// dsrMain, while the radio buttons and the notes box have no data binding and go through the
// Choose methods or a handler of their own.
void TfrmReferralEditor::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    const auto Named = [](auto *Widget, const char *Name) {
        Widget->setObjectName(QLatin1String(Name));
        return Widget;
    };
    // Makes a combo that shows names and stores IDs. Provider and location are both bound to
    // REFERID; ShowType leaves visible the one that fits the type.
    const auto IDCombo = [this, &Named](QWidget *Parent, const char *Name, const char *Field) {
        auto *Combo = Named(new TKelDBIDComboBox(this), Name);
        Combo->setParent(Parent);
        Combo->SetStyle(TComboBoxStyle::csDropDownList);
        Combo->SetDataSource(dsrMain);
        Combo->SetDataField(QLatin1String(Field));
        // The choice is written at once: the description follows the chosen provider.
        QObject::connect(Combo, &QComboBox::activated, this, [this] {
            // The activated signal comes from a choice by the user, not from filling the list by
            // code.
            Guarded([&] {
                // Outside edit mode there is no pending change to take over from the controls.
                if (ZOLTDBLib::IsInEditMode(cdsMain))
                    cdsMain->UpdateRecord();
            });
        });
        return Combo;
    };

    // -- what is requested
    auto *grpRequested = new QGroupBox(ReText("  Requested Referral"), Client);
    auto *Requested = new QVBoxLayout(grpRequested);
    rbtProvider = Named(new QRadioButton(ReText("Specific referral to provider"), grpRequested),
                        "rbtProvider");
    rbtLocation = Named(new QRadioButton(ReText("Specific referral to location"), grpRequested),
                        "rbtLocation");
    rbtGeneric = Named(new QRadioButton(ReText("Generic referral to specialist"), grpRequested),
                       "rbtGeneric");
    // Connected to clicked and not to toggled: ShowType checks these buttons by code, and that
    // must not come back as a choice of type, which would clear the provider.
    for (const auto &[Button, Type] :
         {std::pair{rbtProvider, "P"}, std::pair{rbtLocation, "L"}, std::pair{rbtGeneric, "G"}}) {
        Requested->addWidget(Button);
        // A copy for the handler to keep, as the loop's variables are gone when a button is
        // clicked.
        const QString Code = QLatin1String(Type);
        QObject::connect(Button, &QRadioButton::clicked, this,
                         [this, Code] { Guarded([&] { ChooseType(Code); }); });
    }
    lblReferringTo = new QLabel(ReText("Referring To"), grpRequested);
    Requested->addWidget(lblReferringTo);
    cbxProvider = IDCombo(grpRequested, "cbxProvider", "REFERID");
    Requested->addWidget(cbxProvider);
    cbxLocation = IDCombo(grpRequested, "cbxLocation", "REFERID");
    Requested->addWidget(cbxLocation);
    lblSpecialist = new QLabel(ReText("Specialist"), grpRequested);
    Requested->addWidget(lblSpecialist);
    cbxSpecialty = Named(new TDBComboBox(this), "cbxSpecialty");
    cbxSpecialty->setParent(grpRequested);
    cbxSpecialty->SetStyle(TComboBoxStyle::csDropDownList);
    cbxSpecialty->SetDataSource(dsrMain);
    // A specialist has no ID here: the name itself is stored, in the same field that holds the
    // provider's or location's name for the other types.
    cbxSpecialty->SetDataField(QStringLiteral("REFERDESCRIPTION"));
    Requested->addWidget(cbxSpecialty);
    Requested->addWidget(new QLabel(ReText("Timeframe"), grpRequested));
    cbxTimeframe = IDCombo(grpRequested, "cbxTimeframe", "REFERTIMEFRAME");
    // Two parallel lists: the codes are stored and the captions shown, matched by position.
    TStringList Codes, Captions;
    FillReferTimeframe(&Codes, &Captions);
    cbxTimeframe->SetItems(&Codes);
    cbxTimeframe->SetShowItems(&Captions);
    Requested->addWidget(cbxTimeframe);
    auto *NotesLine = new QHBoxLayout;
    NotesLine->addWidget(new QLabel(ReText("Notes"), grpRequested));
    NotesLine->addStretch();
    btnNotes = Named(new QToolButton(grpRequested), "btnNotes");
    btnNotes->setText(ReText("Notes"));
    btnNotes->setPopupMode(QToolButton::InstantPopup);
    mnuNotes = new QMenu(btnNotes);
    btnNotes->setMenu(mnuNotes);
    NotesLine->addWidget(btnNotes);
    Requested->addLayout(NotesLine);
    mmoNotes = Named(new QPlainTextEdit(grpRequested), "mmoNotes");
    // This signal also comes when ShowNotes sets the text by code; the flag tells that case from
    // typing.
    QObject::connect(mmoNotes, &QPlainTextEdit::textChanged, this, [this] {
        if (FShowingNotes)
            return;
        Guarded([&] {
            // While typed text is written, the flag makes ShowNotes return at once. Otherwise the
            // change of DOCTORNOTES could set the box again under the user's cursor.
            const QScopedValueRollback<bool> Showing(FShowingNotes, true);
            ZOLTDBLib::EditMode(cdsMain);
            cdsMain->FieldByName(QStringLiteral("DOCTORNOTES"))
                ->SetAsString(mmoNotes->toPlainText());
        });
    });
    Requested->addWidget(mmoNotes, 1);
    Layout->addWidget(grpRequested, 1);

    // -- who makes the appointment
    auto *grpAppointment = new QGroupBox(ReText("  Referral Appointment Information"), Client);
    auto *Appointment = new QVBoxLayout(grpAppointment);
    rbtPatientCalls =
        Named(new QRadioButton(ReText("Patient will make appointment"), grpAppointment),
              "rbtPatientCalls");
    rbtOfficeMade = Named(new QRadioButton(ReText("Appointment made by office"), grpAppointment),
                          "rbtOfficeMade");
    rbtStaffTask =
        Named(new QRadioButton(ReText("Create task for staff"), grpAppointment), "rbtStaffTask");
    // The codes are those stored in APPOINTMENTSTATUS: "C" the patient calls, "H" the office has
    // made it, "P" it is left to the staff.
    for (const auto &[Button, Status] :
         {std::pair{rbtPatientCalls, "C"}, std::pair{rbtOfficeMade, "H"},
          std::pair{rbtStaffTask, "P"}}) {
        const QString Code = QLatin1String(Status);
        QObject::connect(Button, &QRadioButton::clicked, this,
                         [this, Code] { Guarded([&] { ChooseStatus(Code); }); });
    }
    Appointment->addWidget(rbtPatientCalls);
    Appointment->addWidget(rbtOfficeMade);
    auto *DateLine = new QHBoxLayout;
    lblApptDate = new QLabel(ReText("Appointment &Date"), grpAppointment);
    dtpApptDate = Named(new TKelDBDatePicker(this), "dtpApptDate");
    dtpApptDate->setParent(grpAppointment);
    dtpApptDate->SetDataSource(dsrMain);
    dtpApptDate->SetDataField(QStringLiteral("APPOINTMENTDATE"));
    lblApptDate->setBuddy(dtpApptDate);
    lblApptTime = new QLabel(ReText("Time"), grpAppointment);
    edtApptTime = Named(new TZOLTDBTimeEdit(this), "edtApptTime");
    edtApptTime->setParent(grpAppointment);
    edtApptTime->SetDataSource(dsrMain);
    edtApptTime->SetDataField(QStringLiteral("APPOINTMENTTIME"));
    DateLine->addWidget(lblApptDate);
    DateLine->addWidget(dtpApptDate);
    DateLine->addWidget(lblApptTime);
    DateLine->addWidget(edtApptTime);
    Appointment->addLayout(DateLine);
    Appointment->addWidget(rbtStaffTask);
    Layout->addWidget(grpAppointment);

    auto *grpReport = new QGroupBox(
        ReText("  Report Received - Set When Report Comes Back from Specialist"), Client);
    auto *Report = new QHBoxLayout(grpReport);
    Report->addWidget(new QLabel(ReText("Date Received"), grpReport));
    dtpReceived = Named(new TKelDBDatePicker(this), "dtpReceived");
    dtpReceived->setParent(grpReport);
    dtpReceived->SetDataSource(dsrMain);
    dtpReceived->SetDataField(QStringLiteral("RECEIVEDREPORTDATE"));
    Report->addWidget(dtpReceived);
    Report->addStretch();
    Layout->addWidget(grpReport);
}

QString TfrmReferralEditor::Value(const char *Field) const {
    return cdsMain->FieldByName(QLatin1String(Field))->AsString();
}

// The IDs are kept in members because NewRecord writes them into the row, so they are set before
// the base class starts.
bool TfrmReferralEditor::Add(const QString &AEncounterID, std::int32_t APatientID, int ADoctorID,
                             QWidget *AParentForm) {
    FEncounterID = AEncounterID;
    FPatientID = APatientID;
    FDoctorID = ADoctorID;
    return TfrmZOLTEditor::Add(AParentForm);
}

// A task ID changes three things: the staff task button is disabled, a save creates no task, and
// after a save the given task is completed.
bool TfrmReferralEditor::EditByTask(const QString &ATaskID, const QString &ReferralID,
                                    QWidget *AParentForm) {
    FTaskID = ATaskID;
    return TfrmZOLTEditor::Edit(ReferralID, AParentForm);
}

// Sets the defaults of a fresh row once the base class has prepared it. The three IDs come from
// Add, or from the referral last edited when the user goes on with Save and Add.
void TfrmReferralEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    Field("ENCOUNTERID")->SetAsString(FEncounterID);
    Field("PATIENTID")->SetAsInteger(FPatientID);
    Field("DOCTORID")->SetAsInteger(FDoctorID);
    Field("USERID")->SetAsInteger(ReUserID());
    Field("REFERTYPE")->SetAsString(QStringLiteral("P"));
    Field("REFERPRIORITY")->SetAsString(QStringLiteral("2"));
    Field("REFERTIMEFRAME")->SetAsString(QStringLiteral("N"));
    // The default is the staff task: saving without touching the appointment group creates one.
    Field("APPOINTMENTSTATUS")->SetAsString(QStringLiteral("P"));
    ShowType();
    ShowStatus();
    ShowNotes();
}

void TfrmReferralEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    // A new row already has its IDs from NewRecord; for an existing one the members are taken from
    // the record.
    if (cdsMain->State() != TDataSetState::dsInsert) {
        // Save and Add goes on in the encounter of the referral edited.
        FEncounterID = Value("ENCOUNTERID");
        FPatientID = ReFieldID(cdsMain->FieldByName(QStringLiteral("PATIENTID")));
        FDoctorID = ReFieldID(cdsMain->FieldByName(QStringLiteral("DOCTORID")));
    }
    // Needs the record open, since the lists depend on the provider or location it names.
    LoadLists();
    LoadNotesMenu();
    // The referral was opened from its staff task, so a further one is not offered.
    rbtStaffTask->setEnabled(FTaskID.isEmpty());
    ShowType();
    ShowStatus();
    ShowNotes();
}

// Refills the provider, location and specialty choices. FProviders and FLocations stay behind as
// the source of names for ReferIDChanged.
void TfrmReferralEditor::LoadLists() {
    // Read before the combos are refilled, as they are bound to this very field.
    const int ReferID = ReFieldID(cdsMain->FieldByName(QStringLiteral("REFERID")));
    // Should refilling a combo touch REFERID, the stored description is not rewritten from
    // half-loaded lists.
    const QScopedValueRollback<bool> Changing(FChangingType, true);
    TZOLTAbstractQuery Query;
    // Rows and Shown have to match in length and order, since the caption of a row is found by its
    // index.
    const auto Fill = [](TKelDBIDComboBox *Combo, const std::vector<TReferralChoice> &Rows,
                         const QStringList &Shown) {
        TStringList IDs, Names;
        for (size_t I = 0; I < Rows.size(); ++I) {
            IDs.Add(QString::number(Rows[I].ID));
            Names.Add(Shown[qsizetype(I)]);
        }
        Combo->SetItems(&IDs);
        Combo->SetShowItems(&Names);
    };

    // An inactive provider or location the referral names stays listed.
    FProviders.clear();
    QStringList Shown;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT * FROM ReferDoc\nWHERE ReferDoctorInactive <> 'T' OR ReferDoctorID = "
        ":ReferDoctorID\nORDER BY LastName, FirstName, MiddleName, NameAlias"));
    Query.ParamByName(QStringLiteral("ReferDoctorID"))->SetAsInteger(ReferID);
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        const auto Text = [&Query](const char *Name) {
            return Query.FieldByName(QLatin1String(Name))->AsString();
        };
        const QString FullName = ZOLTLib::BuildName(Text("FIRSTNAME"), Text("MIDDLENAME"),
                                                    Text("LASTNAME"), Text("NAMEALIAS"));
        // The plain name is kept for the record, while the list shows more: a provider kept as
        // "Ann Lee" is listed as "Ann Lee - " followed by her REFERFIELD.
        FProviders.push_back(
            {Query.FieldByName(QStringLiteral("REFERDOCTORID"))->AsInteger(), FullName});
        Shown << FullName + QStringLiteral(" - ") + Text("REFERFIELD");
    }
    Query.Close();
    Fill(cbxProvider, FProviders, Shown);

    FLocations.clear();
    Shown.clear();
    Query.SQL()->SetText(QStringLiteral(
        "SELECT * FROM ReferLoc\nWHERE ReferLocationInactive <> 'T' OR ReferLocationID = "
        ":ReferLocationID\nORDER BY ReferLocationName"));
    // The same referral key is bound here as in the provider query; 0, for none chosen, adds no
    // extra row unless a location has that key.
    Query.ParamByName(QStringLiteral("ReferLocationID"))->SetAsInteger(ReferID);
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        FLocations.push_back({Query.FieldByName(QStringLiteral("REFERLOCATIONID"))->AsInteger(),
                              Query.FieldByName(QStringLiteral("REFERLOCATIONNAME"))->AsString()});
        Shown << FLocations.back().Name;
    }
    Query.Close();
    Fill(cbxLocation, FLocations, Shown);

    TStringList Specialties;
    Query.SQL()->SetText(QStringLiteral("SELECT * FROM DoctorType ORDER BY DoctorTypeName"));
    Query.Open();
    for (; !Query.Eof(); Query.Next())
        Specialties.Add(Query.FieldByName(QStringLiteral("DOCTORTYPENAME"))->AsString());
    Query.Close();
    cbxSpecialty->SetItems(&Specialties);
}

// A provider's key means nothing as a location's, so a change of type empties the choice and its
// description. Clicking the type already chosen does so too.
void TfrmReferralEditor::ChooseType(const QString &Type) {
    {
        // With the flag up, ReferIDChanged does not look for a name while the type and the key do
        // not belong together.
        const QScopedValueRollback<bool> Changing(FChangingType, true);
        ZOLTDBLib::EditMode(cdsMain);
        cdsMain->FieldByName(QStringLiteral("REFERID"))->SetAsInteger(0);
        cdsMain->FieldByName(QStringLiteral("REFERDESCRIPTION"))->SetAsString(QString());
        cdsMain->FieldByName(QStringLiteral("REFERTYPE"))->SetAsString(Type);
    }
    ShowType();
}

// Sets the type's button and shows the one choice control that belongs to it. A code other than
// "G" or "L", an empty one included, is shown as a provider referral.
void TfrmReferralEditor::ShowType() {
    if (!cdsMain->Active())
        return;
    const QString Type = Value("REFERTYPE");
    QRadioButton *Checked = Type == QLatin1String("G")   ? rbtGeneric
                            : Type == QLatin1String("L") ? rbtLocation
                                                         : rbtProvider;
    // Checking by code emits no clicked signal, so ChooseType is not called from here.
    Checked->setChecked(true);
    cbxProvider->setVisible(Checked == rbtProvider);
    cbxLocation->setVisible(Checked == rbtLocation);
    cbxSpecialty->setVisible(Checked == rbtGeneric);
    lblReferringTo->setVisible(Checked != rbtGeneric);
    lblSpecialist->setVisible(Checked == rbtGeneric);
}

// Keeps the fields that depend on REFERID in step with it; outside edit mode the event is mere
// display and must not alter the record.
void TfrmReferralEditor::ReferIDChanged() {
    if (!ZOLTDBLib::IsInEditMode(cdsMain))
        return;
    // The provider actually seen belonged to the earlier request. This is done even while the type
    // is changing, before the flag is tested.
    cdsMain->FieldByName(QStringLiteral("ACTUALREFERID"))->Clear();
    if (FChangingType)
        return;
    const QString Type = Value("REFERTYPE");
    // A generic referral keeps its specialty in REFERDESCRIPTION, which a name from the lists
    // would overwrite.
    if (Type == QLatin1String("G"))
        return;
    const int ReferID = ReFieldID(cdsMain->FieldByName(QStringLiteral("REFERID")));
    QString Name;
    // An ID that is not in the list, such as 0, leaves Name empty and so clears the description.
    for (const TReferralChoice &Row : Type == QLatin1String("L") ? FLocations : FProviders)
        if (Row.ID == ReferID)
            Name = Row.Name;
    // At most 50 characters are stored: a location name of 64 loses its last 14.
    cdsMain->FieldByName(QStringLiteral("REFERDESCRIPTION"))->SetAsString(Name.left(50));
}

// Also records who chose the status. The display is left to OnDataChange, which calls ShowStatus
// when the field changes.
void TfrmReferralEditor::ChooseStatus(const QString &Status) {
    ZOLTDBLib::EditMode(cdsMain);
    cdsMain->FieldByName(QStringLiteral("APPOINTMENTSTATUS"))->SetAsString(Status);
    cdsMain->FieldByName(QStringLiteral("APPOINTMENTUSERID"))->SetAsInteger(ReUserID());
}

// Any code but "C" and "H" is shown as the staff task.
void TfrmReferralEditor::ShowStatus() {
    if (!cdsMain->Active())
        return;
    const QString Status = Value("APPOINTMENTSTATUS");
    QRadioButton *Checked = Status == QLatin1String("C")   ? rbtPatientCalls
                            : Status == QLatin1String("H") ? rbtOfficeMade
                                                           : rbtStaffTask;
    Checked->setChecked(true);
    // Date and time are needed for an appointment made by the office. They are hidden and not
    // emptied, so going back to that button shows the same values.
    for (QWidget *Widget :
         std::initializer_list<QWidget *>{lblApptDate, dtpApptDate, lblApptTime, edtApptTime})
        Widget->setVisible(Checked == rbtOfficeMade);
}

// Brings the record's notes into the box. Text that is already equal is left alone, since setting
// it would move the cursor and drop the undo history.
void TfrmReferralEditor::ShowNotes() {
    if (FShowingNotes || !cdsMain->Active())
        return;
    const QString Notes = Value("DOCTORNOTES");
    if (mmoNotes->toPlainText() == Notes)
        return;
    // Without the flag, merely showing a note would run the textChanged handler and put the record
    // into edit mode.
    const QScopedValueRollback<bool> Showing(FShowingNotes, true);
    mmoNotes->setPlainText(Notes);
}

// Rebuilds the whole menu: the user's saved notes, then the two fixed entries. It runs on opening
// and again whenever the list of notes changes, so it clears first.
void TfrmReferralEditor::LoadNotesMenu() {
    mnuNotes->clear();
    TdatDropDownData Data;
    if (Data.LookupDropDownByTypeID(ReNotesType, ReUserID()))
        for (; !Data.qryDropDown->Eof(); Data.qryDropDown->Next()) {
            const QString Note =
                Data.qryDropDown->FieldByName(QStringLiteral("DROPDOWNVALUE"))->AsString();
            // The caption may be cut, so the handler captures the full note by value; the query it
            // came from is gone when this method returns.
            QAction *Item = mnuNotes->addAction(ReNoteCaption(Note));
            QObject::connect(Item, &QAction::triggered, this,
                             [this, Note] { Guarded([&] { ChooseNote(Note); }); });
        }
    mnuNotes->addSeparator();
    QAction *AddNew = mnuNotes->addAction(ReText("Add New Value"));
    AddNew->setObjectName(QStringLiteral("itmAddNewValue"));
    QObject::connect(AddNew, &QAction::triggered, this, [this] {
        Guarded([&] { AddDropDownMDI(ReNotesType, QString(), ReNoteSize, this); });
    });
    QAction *Manage = mnuNotes->addAction(ReText("Manage Values"));
    Manage->setObjectName(QStringLiteral("itmManageValues"));
    QObject::connect(Manage, &QAction::triggered, this, [this] {
        Guarded([&] { ManageDropdownDataMDI(ReNotesType, ReNoteSize, this); });
    });
}

// Asks before replacing text that is more than white space; any answer but Yes keeps it. The note
// goes into the record, and ShowNotes brings it to the box.
void TfrmReferralEditor::ChooseNote(const QString &Note) {
    if (!mmoNotes->toPlainText().trimmed().isEmpty() &&
        AppMsgBox(sZOLTConfirm(), sZOLTConfirm(),
                  ReText("Selecting this note will overwrite your current note.  Are you sure "
                         "you wish to continue?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                  nullptr) != TZOLTMessageBoxResult::frYes)
        return;
    ZOLTDBLib::EditMode(cdsMain);
    cdsMain->FieldByName(QStringLiteral("DOCTORNOTES"))->SetAsString(Note);
}

// Stops at the first problem, reports it at the control concerned and returns false. The base
// class checks come first.
bool TfrmReferralEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // The checks below read the record and not the controls, so a value just entered has to be
    // written to it first.
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
    const QString Problem = ReText("Problem");
    const QString Blank =
        ReText("The %1 cannot be blank.  Please choose a value, or select a different refer type.");
    const auto Refuse = [&](QWidget *Control, const QString &Message) {
        IssueAtControl(Control, Problem, Message, TZOLTFormUserNotificationType::untError);
        return false;
    };
    const QString Type = Value("REFERTYPE");
    const int ReferID = ReFieldID(cdsMain->FieldByName(QStringLiteral("REFERID")));
    // Picking another type sets REFERID to 0, so a switch to "L" without choosing a location ends
    // here.
    if (Type == QLatin1String("L") && ReferID == 0)
        return Refuse(cbxLocation, Blank.arg(ReText("refer location")));
    if (Type == QLatin1String("P") && ReferID == 0)
        return Refuse(cbxProvider, Blank.arg(ReText("refer provider")));
    // For a generic referral the specialty's name is what counts, as its REFERID stays 0.
    if (Type == QLatin1String("G") && Value("REFERDESCRIPTION").isEmpty())
        return Refuse(cbxSpecialty, Blank.arg(ReText("refer specialist")));
    // Date and time are asked for only when the office made the appointment; the other two
    // statuses pass without them.
    if (Value("APPOINTMENTSTATUS") == QLatin1String("H")) {
        if (cdsMain->FieldByName(QStringLiteral("APPOINTMENTDATE"))->IsNull())
            return Refuse(dtpApptDate,
                          ReText("You have selected that there is appointment information.  You "
                                 "must enter an appointment date."));
        if (cdsMain->FieldByName(QStringLiteral("APPOINTMENTTIME"))->IsNull())
            return Refuse(edtApptTime,
                          ReText("You have selected that there is appointment information.  You "
                                 "must enter an appointment time."));
    }
    return true;
}

// The order matters: note whether the referral is new, post it, apply it together with a new staff
// task, and only after the commit log, notify and complete the task.
void TfrmReferralEditor::SaveChanges() {
    // A new referral whose save failed is still one when it is tried again.
    const bool Adding = cdsMain->State() == TDataSetState::dsInsert ||
                        cdsMain->UpdateStatus() == TUpdateStatus::usInserted;
    // Posting ends the insert state, so Adding has to be settled before this call.
    TfrmZOLTEditor::SaveChanges();
    // Posts what may still be in edit, so that the values read below and applied later are the
    // final ones.
    cdsMain->CheckBrowseMode();
    const QString ReferralID = PKValue();
    const std::int32_t PatientID = ReFieldID(cdsMain->FieldByName(QStringLiteral("PATIENTID")));
    {
        // Spans the task and the referral, so both are committed together and the staff get no
        // task for a referral that was not stored.
        TZOLTTransaction Transaction;
        // The last test matters on a second Save in the same window: the button is still checked,
        // but the task from the first Save is found.
        if (FTaskID.isEmpty() && rbtStaffTask->isChecked() && ReStaffTask(ReferralID).isEmpty()) {
            TNewTask Task;
            Task.TaskID = ZOLTEditorNewStringID();
            Task.TaskType = ReTaskType;
            Task.DetailID = ReferralID;
            // The logged-in user is recorded as the sender, in FromUserID, and not as the task's
            // UserID.
            Task.UserID = 0;
            Task.OrderID = 1;
            Task.PatientID = PatientID;
            Task.DoctorID = ReFieldID(cdsMain->FieldByName(QStringLiteral("DOCTORID")));
            Task.TaskDate = Now();
            Task.TaskStatus = QStringLiteral("O");
            Task.FromUserID = ReUserID();
            AddNewTask(Task);
        }
        ZOLTAdminApplyInTransaction({cdsMain});
        Transaction.Commit();
    }
    // The log is no part of the transaction: a save that failed leaves no entry.
    ReAudit(Adding ? 1 : 2, PatientID);
    // Sent after the commit, so that a window which reads the database again on this message finds
    // the saved row.
    uReferralEditor::TellReferralSaved(Value("ENCOUNTERID"), ReferralID);
    if (!FTaskID.isEmpty())
        uReferralEditor::CompleteReferralTask(FTaskID);
}

void uReferralEditor::TellReferralSaved(const QString &EncounterID, const QString &ReferralID) {
    ReSend(EncounterPlanMessages::ReferralSaved, EncounterID, ReferralID);
}

// Reads the task and broadcasts it as complete; the task's row is not changed here but left to
// whoever handles the message. An unknown task is passed over in silence.
void uReferralEditor::CompleteReferralTask(const QString &TaskID) {
    TdatTaskData Tasks;
    if (!Tasks.LookupTask(TaskID))
        return;
    const auto Field = [&Tasks](const char *Name) {
        return Tasks.qryTask->FieldByName(QLatin1String(Name));
    };
    // Lives until this method returns, so handlers have to copy what they need from it.
    TTaskNotifier Notifier;
    Notifier.TaskID = Field("TASKID")->AsString();
    Notifier.TaskType = Field("TASKTYPE")->AsString();
    Notifier.UserID = ReFieldID(Field("USERID"));
    Notifier.PatientID = ReFieldID(Field("PATIENTID"));
    Notifier.DetailID = Field("DETAILID")->AsString();
    AppMessage(nullptr, QString(), TaskMessages::Complete,
               reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
}

// The base class answers first; for kinds 3 and 4 its text is replaced by this editor's name,
// capitalised and in lower case.
void TfrmReferralEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = ReText("Referral");
    else if (Kind == 4)
        Text = ReText("referral");
}

void TfrmReferralEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                     TZOLTMessageParam Param2) {
    TfrmZOLTEditor::HandMessage(Sender, Msg, Param1, Param2);
    // A message without a second parameter names no referral, and must be turned away before the
    // cast below.
    if (Msg != EncounterPlanMessages::ReferralDeleted || !Param2)
        return;
    // Of all open editors only the one on the deleted referral gives up its edit; going on would
    // mean saving a row that is gone.
    if (reinterpret_cast<const TGUIDNotifier *>(Param2)->ID == PKValue())
        Cancel(true);
}

void TfrmReferralEditor::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTEditor::HandMessageEx(Sender, Msg);
    auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
    // The cast gives null for other kinds of message. Changes to other drop-down lists are
    // ignored, so the menu is rebuilt just for its own.
    if (Change && Change->IsType(QStringLiteral("DROPDOWN")) &&
        Change->RelatedDataIDList().Contains(QStringLiteral("DROPDOWNTYPE"), ReNotesType))
        LoadNotesMenu();
}

// -- the unit's routines

void uReferralEditor::AddReferral(const QString &EncounterID, std::int32_t PatientID, int DoctorID,
                                  QWidget *ParentForm) {
    // Opens a new window on each call, unlike EditReferral, which first looks for one already
    // there.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmReferralEditor>(&Application());
    Editor->Add(EncounterID, PatientID, DoctorID, ParentForm);
}

// One window per referral: an editor already open on it is brought to the front, so that two
// windows do not hold rival copies of the same row.
void uReferralEditor::EditReferral(const QString &ReferralID) {
    TForm *Existing = nullptr;
    GetExistingWindow(KVClassDetail::ClassNameOf(typeid(TfrmReferralEditor)),
                      [&](TForm *AForm, bool &Cancel, bool &ResultOfGet) {
                          // The cast relies on GetExistingWindow being asked for this class by
                          // name. Setting both flags ends the search with a result.
                          if (static_cast<TfrmReferralEditor *>(AForm)->PKValue() == ReferralID) {
                              Existing = AForm;
                              Cancel = ResultOfGet = true;
                          }
                      });
    if (Existing) {
        BringToFrontExistingWindow(Existing);
        return;
    }
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmReferralEditor>(&Application());
    Editor->Edit(ReferralID, nullptr);
}

// Returns true once the referral is deleted, even if its staff task could not be removed; false
// when it is not found, the encounter is signed, or the right or the consent is missing.
bool uReferralEditor::DeleteReferral(const QString &ReferralID, const QString &EncounterID,
                                     bool Verify, QWidget *ParentForm) {
    TZOLTAbstractQuery Query;
    // The left join still finds a referral whose encounter row is missing; its status then reads
    // as empty.
    Query.SQL()->SetText(QStringLiteral(
        "SELECT ChOrdRef.PATIENTID, ChEncntr.ENCOUNTERSTATUS FROM ChOrdRef LEFT JOIN ChEncntr ON "
        "ChEncntr.EncounterID = ChOrdRef.ENCOUNTERID WHERE ChOrdRef.ReferralID = :ReferralID"));
    Query.ParamByName(QStringLiteral("ReferralID"))->SetAsString(ReferralID);
    Query.Open();
    const bool Found = !Query.Eof();
    const std::int32_t PatientID =
        Found ? ReFieldID(Query.FieldByName(QStringLiteral("PATIENTID"))) : -1;
    const QString Status =
        Found ? Query.FieldByName(QStringLiteral("ENCOUNTERSTATUS"))->AsString() : QString();
    Query.Close();
    if (!Found)
        return false;
    // Checked before the user is asked to confirm, so nobody agrees to a deletion that is then
    // refused.
    if (EncounterIsFrozen(Status)) {
        AppMsgBox(ReText("Error"), ReText("Error"),
                  ReText("The referrals of a signed encounter cannot be deleted."), QString(),
                  QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0,
                  ZOLTSoundOn(), nullptr);
        return false;
    }
    // Referrals are part of the chart: the encounter's edit right, whether or not it asks.
    if (!PrepareToDelete(Verify, ReText("Are you sure you want to delete this referral?"),
                         ParentForm, QStringLiteral("Encounters"), 4))
        return false;
    // Declared outside the transaction, because the task is removed only after the referral's
    // deletion has gone through.
    QString TaskID;
    ZOLTAdminInTransaction([&] {
        TZOLTAbstractQuery Delete;
        Delete.SQL()->SetText(
            QStringLiteral("DELETE FROM ChOrdRef WHERE ReferralID = :ReferralID"));
        Delete.ParamByName(QStringLiteral("ReferralID"))->SetAsString(ReferralID);
        Delete.ExecSQL();
        // The task refers to the referral by DetailID, so it can still be found once the
        // referral's row is deleted.
        TaskID = ReStaffTask(ReferralID);
    });
    // Open editors on this referral give up their edit on this message, through HandMessage.
    ReSend(EncounterPlanMessages::ReferralDeleted, EncounterID, ReferralID);
    ReAudit(3, PatientID);
    if (TaskID.isEmpty())
        return true;
    // The task service is outside the transaction: the referral is gone whatever it answers.
    try {
        DeleteTask(TaskID);
    } catch (const Exception &E) {
        // The leftover task is logged with both IDs so that it can be traced. The result is still
        // true, as the referral itself is gone.
        CodeSite().SendError(QStringLiteral("Referral %1: its task %2 was left: %3")
                                 .arg(ReferralID, TaskID, E.Message()));
        return true;
    }
    // Reached only if DeleteTask did not throw, so no window is told of a deletion that failed.
    TaskDeleted(TaskID);
    return true;
}

// Connects the plan's three referral commands to the routines above. Calling it with false puts
// empty openers in their place, so that the plan no longer calls into this unit.
void uReferralEditor::RegisterPlanOpeners(bool On) {
    using R = TEncounterPlanRoutine;
    if (!On) {
        for (R Routine : {R::prAddReferral, R::prEditReferral, R::prDeleteReferral})
            SetEncounterPlanOpener(Routine, {});
        return;
    }
    // The plan is both the source of the IDs and the parent window of the new editor.
    SetEncounterPlanOpener(R::prAddReferral, [](const TEncounterPlanCall &Call) {
        AddReferral(Call.Plan->EncounterID(), Call.Plan->PatientID(), Call.Plan->DoctorID(),
                    Call.Plan);
    });
    SetEncounterPlanOpener(R::prEditReferral,
                           [](const TEncounterPlanCall &Call) { EditReferral(Call.ID); });
    // A deletion started from the plan passes true for Verify, while other callers choose for
    // themselves.
    SetEncounterPlanOpener(R::prDeleteReferral, [](const TEncounterPlanCall &Call) {
        DeleteReferral(Call.ID, Call.Plan->EncounterID(), true, Call.Plan);
    });
}
