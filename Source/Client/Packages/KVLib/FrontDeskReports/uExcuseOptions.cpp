/*
 * Collects the options of a work or school excuse, checks them and has the server produce the
 * report. The constructor builds the controls; the current tab alone decides the variant, both for
 * what is shown and for the type sent. A patient picked in the search arrives in
 * ZOLTSearchSelectResult and is stored by SetPatient. CheckValidity tests the patient and the
 * dates, and GetReportFromServer copies the controls into one options object and returns the file
 * ID through its parameter.
 */
#include "uExcuseOptions.h"

#include "uPatientManager.h"
#include "uRichViewEditSubform.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTLib.h"
#include "uZOLTSharedResourceStrings.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrCore_Intf.h"

#include "KelDatePicker.h"

#include "RO/Types.h"
#include "RTL/DateTime.h"
#include "RTL/Streams.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

KV_DEFINE_CLASS(TfrmExcuseOptions, TfrmKelvaListReportOptions)

namespace {

QString ExcText(const char *Source) {
    return QCoreApplication::translate("uExcuseOptions", Source);
}

// Owner is the form, while Parent is the widget the picker is shown in, so the two are set
// separately. Every picker starts on today's date, the clearable one too. Clear decides whether
// the user may empty it.
TKelDatePicker *NewExcuseDate(TComponent *Owner, QWidget *Parent, const char *Name, bool Clear,
                              int HelpContext) {
    auto *Picker = new TKelDatePicker(Owner);
    Picker->SetHelpContext(HelpContext);
    Picker->setObjectName(QLatin1String(Name));
    Picker->setParent(Parent);
    Picker->SetAbleToClear(Clear);
    Picker->SetSelectedDate(Date());
    return Picker;
}

} // namespace

// The order matters: the label and both limitation groups must exist before pgeMainChange runs,
// since it uses them without a null check. The patient edit must likewise exist before SetPatient.
TfrmExcuseOptions::TfrmExcuseOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, ExcText("Excuse Options"), 0, QString()) {
    SetCriteriaSize(460, 640);
    // The pages only choose the variant; the controls lie below them.
    pgeMain = new QTabWidget;
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    tabWork = new QWidget(pgeMain);
    tabSchool = new QWidget(pgeMain);
    pgeMain->addTab(tabWork, ExcText("Work"));
    pgeMain->addTab(tabSchool, ExcText("School"));
    // Caps the tab widget at its bar plus 4 pixels, so the empty pages take up no room: a bar 24
    // high gives a widget of at most 28.
    pgeMain->setMaximumHeight(pgeMain->tabBar()->sizeHint().height() + 4);
    AddCriteria(pgeMain);

    QGroupBox *Patient = AddGroup(ExcText("Patient"));
    Patient->layout()->addWidget(new QLabel(ExcText("Selected Patient"), Patient));
    bedPatientID = new TZOLTButtonEdit(this);
    bedPatientID->setObjectName(QStringLiteral("bedPatientID"));
    bedPatientID->setParent(Patient);
    bedPatientID->OnButtonClick = [this] { bedPatientIDClick(); };
    Patient->layout()->addWidget(bedPatientID);

    QGroupBox *Dates = AddGroup(ExcText("Dates"));
    auto *DateRows = new QWidget(Dates);
    auto *DateLayout = new QFormLayout(DateRows);
    DateLayout->setContentsMargins(0, 0, 0, 0);
    fdpStart = NewExcuseDate(this, DateRows, "fdpStart", false, 5147);
    fdpEnd = NewExcuseDate(this, DateRows, "fdpEnd", false, 5148);
    // The one date that may be left empty; CheckValidity lets an empty return date pass.
    fdpReturn = NewExcuseDate(this, DateRows, "fdpReturn", true, 5149);
    lblReturn = new QLabel(DateRows);
    lblReturn->setObjectName(QStringLiteral("lblReturn"));
    lblReturn->setBuddy(fdpReturn);
    DateLayout->addRow(ExcText("In care from"), fdpStart);
    DateLayout->addRow(ExcText("to"), fdpEnd);
    DateLayout->addRow(lblReturn, fdpReturn);
    Dates->layout()->addWidget(DateRows);

    QGroupBox *Nature = AddGroup(ExcText("Nature of Illness or Injury (optional)"));
    auto *NatureRow = new QWidget(Nature);
    auto *NatureLayout = new QFormLayout(NatureRow);
    NatureLayout->setContentsMargins(0, 0, 0, 0);
    edtNature = new QLineEdit(NatureRow);
    edtNature->setObjectName(QStringLiteral("edtNature"));
    NatureLayout->addRow(ExcText("Nature of Illness or Injury"), edtNature);
    Nature->layout()->addWidget(NatureRow);

    grpWorkLimitations = AddGroup(ExcText("Work Limitations"));
    chkRestrictions = new QCheckBox(ExcText("Restrictions"), grpWorkLimitations);
    chkLightWork = new QCheckBox(ExcText("Light Work"), grpWorkLimitations);
    grpWorkLimitations->layout()->addWidget(chkRestrictions);
    grpWorkLimitations->layout()->addWidget(chkLightWork);

    grpSchoolLimitations = AddGroup(ExcText("School Limitations"));
    auto *SchoolRows = new QWidget(grpSchoolLimitations);
    auto *SchoolLayout = new QFormLayout(SchoolRows);
    SchoolLayout->setContentsMargins(0, 0, 0, 0);
    cbxPhysEd = new QComboBox(SchoolRows);
    cbxPhysEd->addItems(
        {ExcText("None"), ExcText("May take"), ExcText("Limited"), ExcText("May not take")});
    cbxRecess = new QComboBox(SchoolRows);
    cbxRecess->addItems(
        {ExcText("None"), ExcText("May go outside"), ExcText("May not go outside")});
    SchoolLayout->addRow(ExcText("Physical Education"), cbxPhysEd);
    SchoolLayout->addRow(ExcText("Recess"), cbxRecess);
    grpSchoolLimitations->layout()->addWidget(SchoolRows);

    grpComments = AddGroup(ExcText("Comments"));
    grpComments->setMinimumHeight(160);

    // Connected only now because adding the first tab already makes it current and emits
    // currentChanged. A handler attached earlier would have run before lblReturn and the groups
    // were created.
    connect(pgeMain, &QTabWidget::currentChanged, this,
            [this] { Guarded([this] { pgeMainChange(); }); });
    pgeMain->setCurrentWidget(tabWork);
    // Called directly because the work tab is already current, so setCurrentWidget emits no signal
    // and the label would stay without text.
    pgeMainChange();
    cbxPhysEd->setCurrentIndex(0);
    cbxRecess->setCurrentIndex(0);
    SetPatient(0, QString());
    FComments = TfrmRichViewEditSubform::CreateNonDB(
        grpComments, TZOLTRichViewEditSubformFormat::rvfRTF, this, nullptr, false, false);
}

TfrmExcuseOptions::~TfrmExcuseOptions() = default;

// Keeps the ID, the name and the shown text in step, so change the patient only through here. An
// ID of 0 or less shows the "none selected" text; ID 42 shows "42 - " and the name.
void TfrmExcuseOptions::SetPatient(int PatientID, const QString &PatientName) {
    FPatientID = PatientID;
    FPatientName = PatientName;
    bedPatientID->SetText(PatientID <= 0
                              ? sZOLTNoneSelectedEdit()
                              : QString::number(PatientID) + QStringLiteral(" - ") + PatientName);
}

// Nothing is returned here: the choice comes back through ZOLTSearchSelectResult, and without one
// the present patient stays.
void TfrmExcuseOptions::bedPatientIDClick() {
    SelectPatient(this, this);
}

void TfrmExcuseOptions::pgeMainChange() {
    const bool Work = pgeMain->currentWidget() == tabWork;
    lblReturn->setText(Work ? ExcText("Can return to work on")
                            : ExcText("Can return to school on"));
    grpWorkLimitations->setVisible(Work);
    // isVisibleTo asks whether the group would show once the form does. isVisible would be false
    // while the form is still hidden, as during the constructor, and both groups would then be
    // turned on.
    grpSchoolLimitations->setVisible(!grpWorkLimitations->isVisibleTo(this));
}

// A result from any form other than the patient manager is ignored and leaves the patient as it
// was. The ID comes from the argument, but the name parts are read from the manager form itself.
void TfrmExcuseOptions::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                               TZOLTSearchCancel &) {
    auto *Manager = dynamic_cast<TfrmPatientManager *>(SearchForm);
    if (!Manager)
        return;
    SetPatient(ID.AsInteger(), ZOLTLib::BuildName(Manager->FirstName(), Manager->MiddleName(),
                                                  Manager->LastName(), Manager->GoByName()));
}

// Stops at the first failed check and passes the control concerned to Refuse. The base class check
// runs last, only when the patient and dates are accepted.
bool TfrmExcuseOptions::CheckValidity() {
    // Shown as none, so taken as none: the server would find nobody.
    if (FPatientID <= 0)
        return Refuse(bedPatientID, ExcText("You have not selected a patient to print an excuse "
                                            "for.  Please select a patient."));
    // DateOf drops the time of day, so only whole days are compared: a start of 45000.75 and an
    // end of 45000.25 count as the same day and pass.
    const TDateTime End = DateOf(fdpEnd->SelectedDate());
    if (DateOf(fdpStart->SelectedDate()) > End)
        return Refuse(fdpStart, ExcText("The \"from\" date is greater than the \"to\" date.  The "
                                        "\"from\" date must be less than or equal to the \"to\" "
                                        "date."));
    const TDateTime Return = DateOf(fdpReturn->SelectedDate());
    // A return date of 0 means none was given and skips the check. With an end of 45010, a return
    // of 45009 is refused and 45010 is accepted.
    if (Return > 0 && Return < End)
        return Refuse(fdpReturn, ExcText("You have set a \"return\" that is less than the \"to\" "
                                         "date.  Please enter a \"return\" date that is greater "
                                         "than or equal to the \"to\" date."));
    return TfrmKelvaListReportOptions::CheckValidity();
}

// Does no checking of its own, so CheckValidity has to come first. Options stays owned here and is
// freed even if the service call throws.
void TfrmExcuseOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TExcuseOptions>();
    Options->SetExcuseType(pgeMain->currentWidget() == tabSchool ? TExcuseType::etSchool
                                                                 : TExcuseType::etWork);
    Options->SetPatientID(FPatientID);
    Options->SetPatientName(FPatientName);
    Options->SetStartDate(fdpStart->SelectedDate());
    Options->SetEndDate(fdpEnd->SelectedDate());
    Options->SetReturnDate(fdpReturn->SelectedDate());
    Options->SetNature(edtNature->text());
    // The limitations of both variants are sent whatever the tab: a box ticked under Work keeps
    // its value after a switch to School. The excuse type set above tells the variants apart.
    Options->SetRestrictions(chkRestrictions->isChecked());
    Options->SetLightWork(chkLightWork->isChecked());
    // The shown text is sent, not the index, so changing the wording of an item in the constructor
    // also changes what the server receives.
    Options->SetPhysEd(cbxPhysEd->currentText());
    Options->SetRecess(cbxRecess->currentText());
    // The document alone: no merge items travel with it.
    TMemoryStream Document;
    FComments->SaveToStreams(&Document, nullptr, false);
    // Fills the comments object that Options already holds, with the bytes saved from the editor
    // just before.
    Options->GetComments()->WriteBytes(Document.Bytes());
    FileID = ReportsMainSvc->Excuse(Options.get());
}
