/*
 * Edits one patient recall and keeps its target date in step with a create date, a unit and a
 * count. Field change handlers carry the rule both ways: a change of the inputs recomputes the
 * target, and a typed target is turned back into days, with two flags stopping the handlers from
 * answering each other. Add stores its arguments for NewRecord and OpenDatasets to use. The
 * patient box and the units spinner are filled by hand, and the comments editor is built only when
 * its tab is opened. SaveChanges gathers the comments before posting and applying the row.
 */
#include "uRecallEditor.h"
#include "uRecallSvcClient.h"
#include "uScheduleNeighbourWindows.h"
#include "uAppointmentResourceSelectDataFrame.h"
#include "uScheduler.h"

#include "uAppointmentInclude.h"
#include "uPatientManager.h"
#include "uPatientSvcClient.h"
#include "uRichViewEditSubform.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTEditorBase.h"
#include "uZOLTSelectDataImageEditFrame.h"
#include "uZOLTForm.h"
#include "uZOLTLib.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"
#include "KVSvrSchedule_Intf.h"
#include "RTL/FormatUtils.h"
#include "RecallSchemaClient_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DADataTableRules.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmRecallEditor, TfrmKelvaEditorDA)

namespace {

QString ReText(const char *Source) {
    return QCoreApplication::translate("uRecallEditor", Source);
}

QLabel *ReBuddyLabel(const QString &Text, QWidget *Buddy) {
    // The label takes the buddy's parent, so the control must be placed in its tab before this is
    // called. The buddy link lets the label's & shortcut focus the control.
    auto *Label = new QLabel(Text, Buddy->parentWidget());
    Label->setBuddy(Buddy);
    return Label;
}

} // namespace

namespace RecallEditor {

TDateTime TargetDate(TDateTime CreateDate, const QString &UnitType, int Units) {
    // Drops the time of day, so the target falls on midnight. From 31 January, one "M" gives the
    // last day of February, and two "W" give 14 days later.
    const double Day = std::floor(CreateDate.Value());
    if (UnitType == QLatin1String("M"))
        // QDate::addMonths keeps the day, or the month's last day when it has fewer.
        return QDateToDateTime(DateTimeToQDate(TDateTime(Day)).addMonths(Units));
    if (UnitType == QLatin1String("W"))
        return TDateTime(Day + 7.0 * Units);
    // Any other unit, an empty one included, counts as days. UnitsCaption falls back the same way,
    // so the label agrees with the arithmetic.
    return TDateTime(Day + Units);
}

QString UnitsCaption(const QString &UnitType) {
    if (UnitType == QLatin1String("M"))
        return ReText("Months");
    if (UnitType == QLatin1String("W"))
        return ReText("Weeks");
    return ReText("Days");
}

namespace {

TfrmRecallEditor *NewEditor() {
    // Each call makes a new window owned by the application, even when another recall editor is
    // open.
    return TfrmZOLTForm::CreateMDI<TfrmRecallEditor>(&Application());
}

} // namespace

bool AddRecall(std::int32_t PatientID, TDateTime Date, int ResourceID, QWidget *ParentForm) {
    return NewEditor()->Add(PatientID, Date, ResourceID, ParentForm);
}

bool EditRecall(int RecallID, QWidget *ParentForm) {
    return NewEditor()->Edit(RecallID, ParentForm);
}

void RegisterWindows() {
    // The same ID that NeedDataID returns.
    ScheduleNeighbourWindows().SetEditorClass(QStringLiteral("Recalls"),
                                              &EditorClassOf<TfrmRecallEditor>());
}

} // namespace RecallEditor

TfrmRecallEditor::TfrmRecallEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner) {
    SetCaption(ReText("Recall Editor"));
    svcMain->SetServiceName(QStringLiteral("RecallSvc"));
    tblMain->SetLogicalName(QStringLiteral("RecallEditor"));
    // The fields must exist before HookFields, which looks them up by name to attach its handlers.
    DACreateSchemaFields(*tblMain, RecallSchemaClient::RecallEditorFields);
    SetKeyField(QStringLiteral("RECALLID"));
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSave,
                              TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose,
                              TZOLTEditorButton::oebHelp}));
    // Handed to the patient search in SelectPatient; the chosen patient comes back through
    // ZOLTSearchSelectResult.
    FPatientReceiver = NewSearchSelectForwarder(this, this);
    // Creates the controls that the handlers and the field map below refer to, so it comes before
    // both.
    BuildControls();
    HookFields();
    FieldToControlMapList()->Add(tblMain, QStringLiteral("PATIENTID"), bedPatient);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("RESOURCEID"), fraResource);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("RECALLTARGETDATE"), fdpTargetDate);
    FieldToControlMapList()->Add(tblMain, QStringLiteral("RECALLUNITS"), spnUnits);
    resize(620, 340);
}

TfrmRecallEditor::~TfrmRecallEditor() = default;

void TfrmRecallEditor::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    Layout->addWidget(pgcMain);

    tabInformation = new QWidget(pgcMain);
    tabInformation->setObjectName(QStringLiteral("tabInformation"));
    auto *Grid = new QGridLayout(tabInformation);
    bedPatient = new TZOLTButtonEdit(this);
    bedPatient->SetName(QStringLiteral("bedPatient"));
    bedPatient->setParent(tabInformation);
    // The text cannot be typed over: a click in the box opens the same search as its button, and
    // ShowPatient writes the result.
    bedPatient->setReadOnly(true);
    bedPatient->OnButtonClick = [this] { SelectPatient(); };
    bedPatient->OnClick = [this](TObject *) { SelectPatient(); };
    Grid->addWidget(new QLabel(ReText("Patient"), tabInformation), 0, 0);
    Grid->addWidget(bedPatient, 0, 1, 1, 3);

    fdpCreateDate = new TKelDBDatePicker(this);
    fdpCreateDate->SetName(QStringLiteral("fdpCreateDate"));
    fdpCreateDate->setParent(tabInformation);
    fdpCreateDate->SetDataSource(dsrMain);
    fdpCreateDate->SetDataField(QStringLiteral("RECALLCREATEDATE"));
    fdpCreateDate->SetAbleToClear(false);
    Grid->addWidget(ReBuddyLabel(ReText("Create Da&te"), fdpCreateDate), 1, 0);
    Grid->addWidget(fdpCreateDate, 1, 1);

    cbxUnits = new TKelDBIDComboBox(this);
    cbxUnits->SetName(QStringLiteral("cbxUnits"));
    cbxUnits->setParent(tabInformation);
    FillRecallUnitsComboBox(*cbxUnits);
    cbxUnits->SetDataSource(dsrMain);
    cbxUnits->SetDataField(QStringLiteral("RECALLUNITTYPE"));
    Grid->addWidget(ReBuddyLabel(ReText("Units"), cbxUnits), 2, 0);
    auto *UnitsRow = new QHBoxLayout;
    UnitsRow->setContentsMargins(0, 0, 0, 0);
    UnitsRow->addWidget(cbxUnits);
    // Not bound to a data source: the handler below writes its value to RECALLUNITS, and ShowUnits
    // copies the field back into it.
    spnUnits = new QSpinBox(tabInformation);
    spnUnits->setObjectName(QStringLiteral("spnUnits"));
    spnUnits->setRange(0, 9999);
    lblUnits = new QLabel(ReText("Months"), tabInformation);
    lblUnits->setObjectName(QStringLiteral("lblUnits"));
    UnitsRow->setSpacing(6);
    UnitsRow->addWidget(spnUnits);
    UnitsRow->addWidget(lblUnits, 1);
    Grid->addLayout(UnitsRow, 2, 1, 1, 3);
    connect(spnUnits, &QSpinBox::valueChanged, this, [this](int Value) {
        Guarded([&] {
            // An equal value is ignored, so showing a record does not put the table into edit
            // mode.
            if (!tblMain->Active() || Field("RECALLUNITS")->AsInteger() == Value)
                return;
            ZOLTDBLib::EditMode(tblMain);
            Field("RECALLUNITS")->SetAsInteger(Value);
        });
    });

    fdpTargetDate = new TKelDBDatePicker(this);
    fdpTargetDate->SetName(QStringLiteral("fdpTargetDate"));
    fdpTargetDate->setParent(tabInformation);
    fdpTargetDate->SetDataSource(dsrMain);
    fdpTargetDate->SetDataField(QStringLiteral("RECALLTARGETDATE"));
    fdpTargetDate->SetAbleToClear(false);
    Grid->addWidget(ReBuddyLabel(ReText("Recall Date"), fdpTargetDate), 3, 0);
    Grid->addWidget(fdpTargetDate, 3, 1);

    cbxStatus = new TKelDBIDComboBox(this);
    cbxStatus->SetName(QStringLiteral("cbxStatus"));
    cbxStatus->setParent(tabInformation);
    FillRecallStatusComboBox(*cbxStatus);
    cbxStatus->SetDataSource(dsrMain);
    cbxStatus->SetDataField(QStringLiteral("RECALLSTATUS"));
    Grid->addWidget(ReBuddyLabel(ReText("Recall Status"), cbxStatus), 4, 0);
    Grid->addWidget(cbxStatus, 4, 1, 1, 3);

    fraResource = TZOLTSelectDataImageEditFrame::CreateBound<TAppointmentResourceSelectDataFrame>(
        this, dsrMain, QStringLiteral("RESOURCEID"));
    fraResource->setObjectName(QStringLiteral("fraResource"));
    Grid->addWidget(ReBuddyLabel(ReText("&Resource to Schedule Appointment to"), fraResource), 5, 0,
                    1, 4);
    Grid->addWidget(fraResource, 6, 0, 1, 3);
    btnSchedule = new TKelButton(this);
    btnSchedule->SetName(QStringLiteral("btnSchedule"));
    btnSchedule->setParent(tabInformation);
    btnSchedule->SetCaption(ReText("Schedule"));
    btnSchedule->OnClick = [this](TObject *) { Schedule(); };
    Grid->addWidget(btnSchedule, 6, 3);
    for (QWidget *Box : std::initializer_list<QWidget *>{fdpCreateDate, fdpTargetDate})
        Box->setMinimumWidth(120);
    cbxUnits->setMinimumWidth(90);
    Grid->setColumnStretch(3, 1);
    Grid->setRowStretch(7, 1);
    pgcMain->addTab(tabInformation, ReText("Information"));

    tabComments = new QWidget(pgcMain);
    tabComments->setObjectName(QStringLiteral("tabComments"));
    pgcMain->addTab(tabComments, ReText("Comments"));
    // The comments editor is made on the first visit to its tab. Comparing the page rather than a
    // fixed index keeps this right if the tabs are reordered.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int Index) {
        if (pgcMain->widget(Index) == tabComments)
            Guarded([&] { EnsureComments(); });
    });
}

TField *TfrmRecallEditor::Field(const char *Name) const {
    return tblMain->FieldByName(QLatin1String(Name));
}

// -- the target-date rule

void TfrmRecallEditor::HookFields() {
    // These three fields are the inputs of the target date, so they share one handler.
    for (const char *Name : {"RECALLCREATEDATE", "RECALLUNITS", "RECALLUNITTYPE"})
        Field(Name)->OnChange = [this](TField *Changed) { CountChanged(Changed); };
    Field("RECALLTARGETDATE")->OnChange = [this](TField *) { TargetTyped(); };
    // Refreshes the unbound spinner and its label whenever the data source reports a change.
    dsrMain->OnDataChange = [this](TObject *, TField *) { ShowUnits(); };
}

void TfrmRecallEditor::CountChanged(TField *Changed) {
    // Set while TargetTyped writes the unit and the count; recomputing then would overwrite the
    // date the user has just typed.
    if (FCounting)
        return;
    // The label follows the unit even when no create date is there to count from.
    if (Changed == Field("RECALLUNITTYPE"))
        ShowUnits();
    TField *Create = Field("RECALLCREATEDATE");
    // Without a create date there is nothing to count from, so the target keeps its value.
    if (Create->IsNull())
        return;
    ZOLTDBLib::EditMode(tblMain);
    // Tells TargetTyped that the coming write is computed, not typed; otherwise it would turn the
    // unit into days. The scope guard clears the flag on every way out, an exception included.
    FTargeting = true;
    const auto Done = qScopeGuard([this] { FTargeting = false; });
    // Created on 10 March with unit "W" and a count of 3, the recall is due on 31 March.
    Field("RECALLTARGETDATE")
        ->SetAsDateTime(RecallEditor::TargetDate(Create->AsDateTime(),
                                                 Field("RECALLUNITTYPE")->AsString(),
                                                 Field("RECALLUNITS")->AsInteger()));
}

// The user's own date counts in days from the create date; the date stays as typed.
void TfrmRecallEditor::TargetTyped() {
    // The date was computed by CountChanged, so the unit and count already fit it.
    if (FTargeting)
        return;
    TField *Create = Field("RECALLCREATEDATE");
    TField *Target = Field("RECALLTARGETDATE");
    // Holds CountChanged off during the writes below. Without it, writing "D" while the count is
    // still 1 would at once move the typed date to the day after the create date.
    FCounting = true;
    const auto Done = qScopeGuard([this] { FCounting = false; });
    ZOLTDBLib::EditMode(tblMain);
    Field("RECALLUNITTYPE")->SetAsString(QStringLiteral("D"));
    // Both dates are cut to whole days before subtracting: created on 3 May at 14:30 with a target
    // of 20 May gives 17, where the raw difference of about 16.4 would be cut to 16. If either
    // date is missing, the count stays as it was.
    if (!Create->IsNull() && !Target->IsNull())
        Field("RECALLUNITS")
            ->SetAsInteger(int(std::floor(Target->AsDateTime().Value()) -
                               std::floor(Create->AsDateTime().Value())));
    // Called directly because CountChanged, which would refresh the label, returns early here.
    ShowUnits();
}

void TfrmRecallEditor::ShowUnits() {
    // Data change events can arrive while the table is closed, when there is no record to show.
    if (!tblMain->Active())
        return;
    lblUnits->setText(RecallEditor::UnitsCaption(Field("RECALLUNITTYPE")->AsString()));
    // Keeps setValue from firing valueChanged, whose handler would write the shown value back to
    // the field.
    const QSignalBlocker Quiet(spnUnits);
    spnUnits->setValue(Field("RECALLUNITS")->AsInteger());
}

// -- entry points

bool TfrmRecallEditor::Add(std::int32_t APatientID, TDateTime ADate, int ResourceID,
                           QWidget *AParentForm) {
    // Starts from an empty patient, so names from an earlier record cannot stay beside the new
    // number. The values are stored before the base Add runs, because NewRecord and OpenDatasets
    // read them.
    FPatient = TRecallPatient();
    FPatient.PatientID = APatientID;
    FDate = ADate;
    FResourceID = ResourceID;
    return TfrmKelvaEditorDA::Add(AParentForm);
}

bool TfrmRecallEditor::Edit(int ID, QWidget *AParentForm) {
    return TfrmKelvaEditorDA::Edit(ID, AParentForm);
}

QString TfrmRecallEditor::NeedDataID() {
    return QStringLiteral("Recalls");
}

QString TfrmRecallEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? ReText("Recall") : ReText("recall");
}

QString TfrmRecallEditor::NeedTableName() {
    return QStringLiteral("RECALLS");
}

void TfrmRecallEditor::NewRecord() {
    // The old comments editor belongs to the previous record. Resetting the pointer matters, since
    // EnsureComments builds a new one only when it is null.
    if (FComments) {
        delete FComments;
        FComments = nullptr;
    }
    TfrmKelvaEditorDA::NewRecord();
    // Each assignment runs the rules above: the recall ends due a month from today.
    Field("PATIENTID")->SetAsInteger(FPatient.PatientID);
    Field("RECALLTARGETDATE")->SetAsDateTime(TDateTime(std::floor(FDate.Value())));
    Field("RECALLSTATUS")->SetAsString(QStringLiteral("N"));
    // The create date, unit and count are written after the target date on purpose: a target
    // written last would run TargetTyped and turn the unit into "D". With "M" and then 1, a recall
    // created on 10 March ends due on 10 April.
    Field("RECALLCREATEDATE")->SetAsDateTime(TDateTime(std::floor(::Date().Value())));
    Field("RECALLUNITTYPE")->SetAsString(QStringLiteral("M"));
    Field("RECALLUNITS")->SetAsInteger(1);
    // A resource ID below 1 means none was given, and the field is left alone.
    if (FResourceID >= 1)
        Field("RESOURCEID")->SetAsInteger(FResourceID);
    Field("HASCOMMENTS")->SetAsString(QStringLiteral("F"));
}

void TfrmRecallEditor::OpenDatasets() {
    // The base goes first, since the state and the fields read below come from the opened table.
    TfrmKelvaEditorDA::OpenDatasets();
    const bool Adding = tblMain->State() == TDataSetState::dsInsert;
    // The name is fetched only for a new recall with a patient number and neither a first nor a
    // last name yet.
    if (Adding && FPatient.PatientID > 0 && FPatient.LastName.isEmpty() &&
        FPatient.FirstName.isEmpty()) {
        TPatientSvcClient Client;
        const std::unique_ptr<TPatientName> Name =
            Client.PatientSvc->GetPatientName(FPatient.PatientID);
        // Either level can be null; the names then stay empty and no error is raised here.
        if (Name && Name->Name()) {
            FPatient.FirstName = Name->Name()->First();
            FPatient.MiddleName = Name->Name()->Middle();
            FPatient.LastName = Name->Name()->Last();
            FPatient.GoByName = Name->Name()->GoBy();
        }
    } else if (!Adding) {
        // An existing recall carries the patient's name in its own row, so no service call is
        // needed.
        FPatient.PatientID = Field("PATIENTID")->AsInteger();
        FPatient.FirstName = Field("PATIENTFIRSTNAME")->AsString();
        FPatient.MiddleName = Field("PATIENTMIDDLENAME")->AsString();
        FPatient.LastName = Field("PATIENTLASTNAME")->AsString();
        FPatient.GoByName = Field("PATIENTGOBYNAME")->AsString();
    }
    ShowPatient();
    fraResource->AlwaysLoadID = Field("RESOURCEID")->AsString();
    // Judged by the field's text, because the comments editor may not have been built yet.
    ShowCommentsTabImage(*pgcMain, tabComments, !Field("RECALLCOMMENTS")->AsString().isEmpty());
    ShowUnits();
}

void TfrmRecallEditor::ShowPatient() {
    if (FPatient.PatientID <= 0) {
        bedPatient->SetText(ReText("No Patient Selected"));
        return;
    }
    // The number is filled in first, so a % sign inside the name is not mistaken for a place
    // marker.
    bedPatient->SetText(QStringLiteral("%1 - %2")
                            .arg(FPatient.PatientID)
                            .arg(ZOLTLib::BuildName(FPatient.FirstName, FPatient.MiddleName,
                                                    FPatient.LastName, FPatient.GoByName)));
}

void TfrmRecallEditor::SelectPatient() {
    // Guards both ways in, the button and a click in the box.
    if (ReadOnly())
        return;
    SelectPatientFormHandler(this, FPatientReceiver.get(), nullptr);
}

void TfrmRecallEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                              TZOLTSearchCancel &) {
    // The name parts are read from the patient manager itself, so a result from another kind of
    // form, or one without an ID, leaves the recall unchanged.
    auto *Manager = dynamic_cast<TfrmPatientManager *>(SearchForm);
    if (!Manager || ID.IsNull() || ID.IsEmpty())
        return;
    FPatient.PatientID = ID.AsInteger();
    FPatient.FirstName = Manager->FirstName();
    FPatient.MiddleName = Manager->MiddleName();
    FPatient.LastName = Manager->LastName();
    FPatient.GoByName = Manager->GoByName();
    ZOLTDBLib::EditMode(tblMain);
    Field("PATIENTID")->SetAsInteger(FPatient.PatientID);
    // Posts the new patient to the local table right away; SaveChanges is what calls
    // ApplyTableUpdates.
    tblMain->Post();
    ShowPatient();
}

void TfrmRecallEditor::Schedule() {
    if (!tblMain->Active())
        return;
    // Uses the values now in the fields, saved or not: the recall's target day, the present time
    // of day and the chosen resource.
    OpenScheduler(Field("RECALLTARGETDATE")->AsDateTime(), TimeOf(Now()),
                  Field("RESOURCEID")->AsInteger(), this);
}

void TfrmRecallEditor::EnsureComments() {
    // Later visits to the tab reuse the editor, keeping text that has not been saved yet.
    if (FComments)
        return;
    // After NewRecord has dropped an editor, the tab still has its layout. It is reused, because
    // Qt does not accept a second layout on the same widget. The cast holds as long as this method
    // is the one that creates it.
    auto *Layout = tabComments->layout() ? static_cast<QVBoxLayout *>(tabComments->layout())
                                         : new QVBoxLayout(tabComments);
    auto *Host = new QWidget(tabComments);
    Layout->addWidget(Host);
    // The first callback builds the title when asked, so it follows a change of patient. The
    // second marks the form as modified and shows the tab's image at once, before anything is
    // saved.
    FComments = EmbedCommentsEditor(
        Host, *tblMain, QStringLiteral("RECALLCOMMENTS"), this,
        [this] { return ReText("Recall Comments") + QStringLiteral(": ") + bedPatient->Text(); },
        [this] {
            SetModified(true);
            ShowCommentsTabImage(*pgcMain, tabComments, true);
        });
}

void TfrmRecallEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // If the comments tab was never opened, the comments and their flag keep their stored values.
    if (FComments) {
        ZOLTDBLib::EditMode(tblMain);
        FComments->SaveToField();
        // Derived from the field after SaveToField has filled it, so the flag matches the text
        // being saved: "F" when it is empty, "T" otherwise.
        Field("HASCOMMENTS")
            ->SetAsString(Field("RECALLCOMMENTS")->AsString().isEmpty() ? QStringLiteral("F")
                                                                        : QStringLiteral("T"));
        ShowCommentsTabImage(*pgcMain, tabComments,
                             Field("HASCOMMENTS")->AsString() == QLatin1String("T"));
    }
    // The row has to be posted before ApplyTableUpdates, so that the edits made above are part of
    // what is applied.
    if (ZOLTDBLib::IsInEditMode(tblMain))
        tblMain->Post();
    ApplyTableUpdates();
}

void TfrmRecallEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                              bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, ReText("recall"), PKValue, Verify, AParentForm);
}

// A key below 1 names no recall: nothing is sent.
void TfrmRecallEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // Text that is no integer becomes -1 and stops at the same test as "0".
    const int RecallID = StrToIntDef(PKValue, -1);
    if (RecallID < 1)
        return;
    // Created only once the key has passed, so a bad key does not even set up the service client.
    TRecallSvcClient Client;
    Client.RecallSvc->DeleteRecall(RecallID);
}
