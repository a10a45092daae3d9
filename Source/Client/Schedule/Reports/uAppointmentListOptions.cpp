/*
 * Collects the criteria for the appointment list in one window and hands them to a
 * TfrmAppointmentList, which does the listing and printing. Open sets the dates and patient before
 * Execute shows the window. FormCreate loads the user's stored settings, OpenDataSets fills the
 * custom-field combo and picks the stored field again, and FormDestroy writes the settings back.
 * The two radio groups decide what counts: Print and CustomFieldDefID look at them first, so a
 * value left in a hidden control does not reach the report.
 */
#include "uAppointmentListOptions.h"

#include "uAppointmentList.h"
#include "uAppointmentResourceSelectFrame.h"
#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uScheduleReports.h"
#include "uZOLTDataList.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTReportOptionsOptions.h"

#include "KelDatePicker.h"
#include "KelEditButton.h"

#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmAppointmentListOptions, TfrmZOLTReportOptions)

namespace {

// Looks the source text up in this window's translation context and gives the text itself back
// when there is no translation. The English literals are therefore lookup keys, and rewording one
// detaches its translation.
QString AoText(const char *Source) {
    return QCoreApplication::translate("uAppointmentListOptions", Source);
}

// Serves both as the permission name set in the constructor and as the answer to FormNeedString,
// so the two stay the same.
const QString AoListReportName = QStringLiteral("Appointment List");
// This and the next name are keys of the stored settings. Under a changed key, values saved
// earlier are no longer found.
const QString AoPageBreakItem = QStringLiteral("PageBreak");
const QString AoCustomFieldItem = QStringLiteral("CustomFieldDefID");
// The custom-field definitions of patients.
constexpr int AoPatientFieldType = 2;

QGroupBox *AoBox(QWidget *Parent, const char *Name, const char *Caption) {
    auto *Group = new QGroupBox(AoText(Caption), Parent);
    Group->setObjectName(QLatin1String(Name));
    return Group;
}

// Qt makes radio buttons with the same parent exclusive, so Parent must be the group box of the
// choice. With a shared parent, the patient and custom-field choices would switch each other off.
QRadioButton *AoRadio(QWidget *Parent, const char *Name, const char *Caption) {
    auto *Button = new QRadioButton(AoText(Caption), Parent);
    Button->setObjectName(QLatin1String(Name));
    return Button;
}

} // namespace

TfrmAppointmentListOptions::TfrmAppointmentListOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner)
    , FReceiver(NewSearchSelectForwarder(this, this)) {
    SetCaption(AoText("Appointment List Options"));
    SetHelpContext(1223);
    ZOLTReportOptionsOptions->SetPermission(AoListReportName);
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 440, 520);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);

    // Creates the two date pickers and sets both members, which SetDates further down
    // dereferences.
    Layout->addWidget(ScheduleReports::DatesBox(this, Panel, fdpStartDate, fdpEndDate));

    QGroupBox *Grouping = AoBox(Panel, "grpGrouping", "Grouping Options");
    auto *GroupingLayout = new QVBoxLayout(Grouping);
    chkPageBreak = new QCheckBox(AoText("Page break between groups"), Grouping);
    chkPageBreak->setObjectName(QStringLiteral("chkPageBreak"));
    GroupingLayout->addWidget(chkPageBreak);
    Layout->addWidget(Grouping);

    fraResource = TZOLTFrame::Create<TfraAppointmentResourceSelect>(this);
    fraResource->setParent(Panel);
    Layout->addWidget(fraResource);

    QGroupBox *Patients = AoBox(Panel, "grpPatient", "Patient Options");
    auto *PatientLayout = new QGridLayout(Patients);
    rdoAllPatients = AoRadio(Patients, "rdoAllPatients", "Include all patients");
    rdoSpecificPatient = AoRadio(Patients, "rdoSpecificPatient", "Select a specific patient");
    // Checked before the toggled handlers are connected. UpdatePanels reads the custom-field
    // controls too, and these are still null at this point.
    rdoAllPatients->setChecked(true);
    lblPatient = new QLabel(AoText("Patient"), Patients);
    lblPatient->setObjectName(QStringLiteral("lblPatient"));
    edtPatient = new TKelEditButton(this);
    edtPatient->setParent(Patients);
    edtPatient->setObjectName(QStringLiteral("edtPatient"));
    // The text is display only. The patient that counts is FPatientID, which changes through
    // SetPatient.
    edtPatient->SetReadOnly(true);
    edtPatient->SetOnButtonClick([this](TObject *) { ChoosePatient(); });
    // A click (a double click begins with one) opens the manager as the button does.
    edtPatient->OnClick = [this](TObject *) { ChoosePatient(); };
    // Brings key presses to eventFilter, so that the space bar opens the patient manager as well.
    edtPatient->installEventFilter(this);
    lblPatient->setBuddy(edtPatient);
    PatientLayout->addWidget(rdoAllPatients, 0, 0, 1, 2);
    PatientLayout->addWidget(rdoSpecificPatient, 1, 0, 1, 2);
    PatientLayout->addWidget(lblPatient, 2, 0);
    PatientLayout->addWidget(edtPatient, 2, 1);
    PatientLayout->setColumnStretch(1, 1);
    Layout->addWidget(Patients);

    QGroupBox *Custom = AoBox(Panel, "grpCustomFields", "Custom Fields");
    auto *CustomLayout = new QGridLayout(Custom);
    rdoNoCustomField = AoRadio(Custom, "rdoNoCustomField", "No custom field data");
    rdoCustomField = AoRadio(Custom, "rdoCustomField", "Show data from custom field");
    rdoNoCustomField->setChecked(true);
    lblCustomField = new QLabel(AoText("Patient Custom Field"), Custom);
    lblCustomField->setObjectName(QStringLiteral("lblCustomField"));
    cbxCustomField = new QComboBox(Custom);
    cbxCustomField->setObjectName(QStringLiteral("cbxCustomField"));
    lblCustomField->setBuddy(cbxCustomField);
    CustomLayout->addWidget(rdoNoCustomField, 0, 0, 1, 2);
    CustomLayout->addWidget(rdoCustomField, 1, 0, 1, 2);
    CustomLayout->addWidget(lblCustomField, 2, 0);
    CustomLayout->addWidget(cbxCustomField, 2, 1);
    CustomLayout->setColumnStretch(1, 1);
    Layout->addWidget(Custom);
    Layout->addStretch(1);

    // Owned by the form. OpenDataSets binds TypeID and runs the query.
    qryCustomFields = new TZOLTAbstractQuery(this);
    qryCustomFields->SetName(QStringLiteral("qryCustomFields"));
    qryCustomFields->SQL()->SetText(
        QStringLiteral("SELECT CustomFieldDefID, CustomFieldDefTypeID, CustomFieldDefName FROM "
                       "CUSTFLDT\nWHERE CustomFieldDefTypeID = :TypeID"));

    // A switch signals twice, once for the button going on and once for the one going off. The
    // test of On together with rdoAllPatients clears the patient just when "all" is switched on.
    // Going back to a specific patient then starts empty, and CheckValidity asks for a choice.
    for (QRadioButton *Button : {rdoAllPatients, rdoSpecificPatient}) {
        connect(Button, &QRadioButton::toggled, this, [this](bool On) {
            if (On && rdoAllPatients->isChecked())
                SetPatient(0);
            UpdatePanels();
        });
    }
    for (QRadioButton *Button : {rdoNoCustomField, rdoCustomField})
        connect(Button, &QRadioButton::toggled, this, [this] { UpdatePanels(); });
    SetDates(Date(), Date());
    SetPatient(0);
    rdoAllPatients->setChecked(true);
    // Nothing has toggled since the handlers were connected, so the patient and custom-field rows
    // are hidden here for the first time.
    UpdatePanels();
    resize(std::max(width(), 620), std::max(height(), 560));
}

TfrmAppointmentListOptions::~TfrmAppointmentListOptions() = default;

// Without a login FSettings stays null, the window runs on its defaults, and FormDestroy stores
// nothing. The lookup ID keeps the settings apart by user. The items are added with their defaults
// before the read. The custom field is not applied here, because OpenDataSets fills its combo.
void TfrmAppointmentListOptions::FormCreate(TObject *Sender) {
    TfrmZOLTReportOptions::FormCreate(Sender);
    if (!ZOLTGlobals() || !ZOLTGlobals()->Login)
        return;
    TZOLTLogin &Login = *ZOLTGlobals()->Login;
    FSettings = Login.NewConfig(FormClassName(this));
    FSettings->ConfigLookupID = Login.UserID;
    // The binary form of an ID such as 10 holds a line break, which the store refuses.
    FSettings->SetStoreItemValsAsString(true);
    FSettings->AddConfigItem(AoPageBreakItem, false);
    FSettings->AddConfigItem(AoCustomFieldItem, std::int32_t(0));
    FSettings->ReadConfigFromStorage();
    chkPageBreak->setChecked(FSettings->LookUp(AoPageBreakItem)->AsBoolean());
}

// Writes the choices back while the controls still exist, before the base class does its part.
// CustomFieldDefID gives 0 when "No custom field data" is chosen, so the next window starts
// without a field even if the combo still held one. The reset keeps a second call from writing
// again.
void TfrmAppointmentListOptions::FormDestroy(TObject *Sender) {
    if (FSettings) {
        FSettings->LookUp(AoPageBreakItem)->SetAsBoolean(chkPageBreak->isChecked());
        FSettings->LookUp(AoCustomFieldItem)->SetAsInteger(CustomFieldDefID());
        FSettings->WriteConfigToStorage();
        FSettings.reset();
    }
    TfrmZOLTReportOptions::FormDestroy(Sender);
}

// Answers kind 2 with the report name and leaves the other kinds to the base class.
void TfrmAppointmentListOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 2)
        Value = AoListReportName;
    else
        TfrmZOLTReportOptions::FormNeedString(Kind, Value);
}

// Can run again: the query is closed before its parameter is set, and the combo is emptied so that
// entries do not double. The selection then comes from the stored setting, not from what the user
// last picked in the window.
void TfrmAppointmentListOptions::OpenDataSets() {
    TfrmZOLTReportOptions::OpenDataSets();
    qryCustomFields->Close();
    qryCustomFields->ParamByName(QStringLiteral("TypeID"))->SetAsInteger(AoPatientFieldType);
    qryCustomFields->Open();
    cbxCustomField->clear();
    for (; !qryCustomFields->Eof(); qryCustomFields->Next())
        cbxCustomField->addItem(
            qryCustomFields->FieldByName(QStringLiteral("CustomFieldDefName"))->AsString(),
            qryCustomFields->FieldByName(QStringLiteral("CustomFieldDefID"))->AsInteger());
    qryCustomFields->Close();
    // Adding the first item to an empty combo selects it. Without this line the first definition
    // would look chosen although nobody picked it.
    cbxCustomField->setCurrentIndex(-1);
    const int Kept = FSettings ? FSettings->LookUp(AoCustomFieldItem)->AsInteger() : 0;
    // A stored definition that is no longer in the list gives -1 and leaves the radio group alone.
    // With the IDs 7 and 12 in the combo, a stored 12 gives index 1 and switches the custom field
    // on.
    const int Index = Kept > 0 ? cbxCustomField->findData(Kept) : -1;
    if (Index >= 0) {
        cbxCustomField->setCurrentIndex(Index);
        rdoCustomField->setChecked(true);
    }
    UpdatePanels();
}

// The time of day is dropped, so that a range from 14:30 to 9:00 on one day counts as that one
// day.
void TfrmAppointmentListOptions::SetDates(TDateTime StartDate, TDateTime EndDate) {
    fdpStartDate->SetSelectedDate(DateOf(StartDate));
    fdpEndDate->SetSelectedDate(DateOf(EndDate));
}

// Zero and negative IDs all become 0 and empty the text, but leave the radio buttons as they are.
// SetPatient(42) shows "42 - " with the name and switches to the specific patient. The toggled
// handler then finds "all" unchecked and does not clear the new ID. The cursor goes to the start
// so that a long name shows its beginning.
void TfrmAppointmentListOptions::SetPatient(int PatientID) {
    FPatientID = PatientID > 0 ? PatientID : 0;
    edtPatient->SetText(FPatientID > 0 ? QString::number(FPatientID) + QStringLiteral(" - ") +
                                             LookupPatientName(FPatientID)
                                       : QString());
    edtPatient->setCursorPosition(0);
    if (FPatientID > 0 && !rdoSpecificPatient->isChecked())
        rdoSpecificPatient->setChecked(true);
}

// The radio button decides before the combo does, and an empty selection also counts as no field.
// The item data is the definition ID stored by OpenDataSets.
int TfrmAppointmentListOptions::CustomFieldDefID() const {
    if (!rdoCustomField->isChecked() || cbxCustomField->currentIndex() < 0)
        return 0;
    return cbxCustomField->currentData().toInt();
}

// Hides the controls without clearing them, so a field picked earlier is there again when its
// radio button is switched back on.
void TfrmAppointmentListOptions::UpdatePanels() {
    const bool Specific = rdoSpecificPatient->isChecked();
    lblPatient->setVisible(Specific);
    edtPatient->setVisible(Specific);
    const bool Custom = rdoCustomField->isChecked();
    lblCustomField->setVisible(Custom);
    cbxCustomField->setVisible(Custom);
}

// The choice comes back through FReceiver to ZOLTSearchSelectResult.
void TfrmAppointmentListOptions::ChoosePatient() {
    SelectPatient(this, FReceiver.get());
}

// Ignores results from other search forms and IDs that are null, empty or below 1, which leaves
// the former patient in place. The null and empty tests stand before the conversion to an integer.
void TfrmAppointmentListOptions::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                        TZOLTSearchCancel &) {
    if (!dynamic_cast<TfrmPatientManager *>(SearchForm) || ID.IsNull() || ID.IsEmpty() ||
        ID.AsInteger() <= 0)
        return;
    SetPatient(ID.AsInteger());
}

// The event type is tested before the cast to a key event. Returning true uses up the space, so
// the edit does not handle it too.
bool TfrmAppointmentListOptions::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == edtPatient && edtPatient->isEnabled() && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space) {
        ChoosePatient();
        return true;
    }
    return TfrmZOLTReportOptions::eventFilter(Watched, Event);
}

// The base class checks first, and the first problem found ends the checks. Equal dates pass,
// since the range includes both ends.
bool TfrmAppointmentListOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    if (fdpStartDate->SelectedDate() > fdpEndDate->SelectedDate()) {
        IssueAtControl(fdpStartDate, AoText("Problem"),
                       AoText("The start date cannot be greater that the end date.  Enter a start "
                              "date that is less than the end date."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    if (rdoSpecificPatient->isChecked() && FPatientID < 1) {
        IssueAtControl(edtPatient, AoText("Problem"),
                       AoText("You have selected to specify a patient, but have not selected a "
                              "patient.  Please select a patient, or click the \"All Patients\" "
                              "radio button."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

// The report belongs to the application rather than to this window, so it does not depend on the
// window staying open. Its options must be complete before AppointmentList, which fills and prints
// in one call. On an exception the report is deleted here and the exception goes on to the caller.
void TfrmAppointmentListOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    auto *Report = TForm::CreateForm<TfrmAppointmentList>(&Application());
    try {
        TAppointmentListOptionSet &Options = Report->Options;
        Options.StartDate = DateOf(fdpStartDate->SelectedDate());
        Options.EndDate = DateOf(fdpEndDate->SelectedDate());
        Options.ResourceID = fraResource->GetResourceID();
        // The radio button is asked again here, and 0 stands for all patients.
        Options.PatientID = rdoSpecificPatient->isChecked() ? FPatientID : 0;
        Options.CustomFieldDefID = CustomFieldDefID();
        Options.CustomFieldName =
            Options.CustomFieldDefID > 0 ? cbxCustomField->currentText() : QString();
        Options.Preview = Preview;
        Options.PageBreak = chkPageBreak->isChecked();
        // The report frees itself after its print or preview.
        Report->AppointmentList();
    } catch (...) {
        delete Report;
        throw;
    }
}

namespace uAppointmentListOptions {

namespace {

// An open window ends the call early, so the dates and patient passed in are dropped. For a new
// window they are set before Execute and replace the constructor's default of today.
void Open(int PatientID, QWidget *ParentForm, TDateTime StartDate, TDateTime EndDate) {
    const auto Class = TfrmZOLTReportOptions::ClassOf<TfrmAppointmentListOptions>();
    if (Class.BringOpenToFront())
        return;
    auto *Window = static_cast<TfrmAppointmentListOptions *>(Class.Create());
    Window->SetDates(StartDate, EndDate);
    if (PatientID >= 1)
        Window->SetPatient(PatientID);
    Window->Execute(ParentForm);
}

} // namespace

void OpenForPatient(int PatientID, QWidget *ParentForm, TDateTime StartDate, TDateTime EndDate) {
    Open(PatientID, ParentForm, StartDate, EndDate);
}

// Passes 0 as the patient, which leaves "Include all patients" checked.
void OpenForDates(QWidget *ParentForm, TDateTime StartDate, TDateTime EndDate) {
    Open(0, ParentForm, StartDate, EndDate);
}

} // namespace uAppointmentListOptions

// Today is read once, so both fallbacks name the same day even around midnight.
void TAppointmentListWrapper::Execute(const QString &CustomStrData) {
    const TDateTime Today = Date();
    uAppointmentListOptions::OpenForDates(
        nullptr, ScheduleReports::CustomDate(CustomStrData, QStringLiteral("STARTDATE"), Today),
        ScheduleReports::CustomDate(CustomStrData, QStringLiteral("ENDDATE"), Today));
}
