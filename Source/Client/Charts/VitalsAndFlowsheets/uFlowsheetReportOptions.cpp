/*
 * Collects the criteria for a flowsheet report and sends them to the server, which answers with a
 * file ID. The chosen patient, patient class and display are held as IDs while the controls show
 * names, and the Set methods change both together so they agree. Picks from the search windows
 * arrive in ZOLTSearchSelectResult, those from the patient frame in PatientSelectionChanged.
 * CheckValidity judges this state and GetReportFromServer copies it into an options object without
 * checking it again, so validation has to come first.
 */
#include "uFlowsheetReportOptions.h"

#include "uFlowsheetDisplayManager.h"
#include "uFlowsheetInclude.h"

#include "uPatientProcedures.h"
#include "uPatientReferenceWindows.h"
#include "uReportCriteriaDoctorFrame.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTReportCriteriaDateSelect.h"
#include "uZOLTReportOptionsOptions.h"
#include "uZOLTResourceStrings.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSharedResourceStrings.h"

#include "KelDatePicker.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrCharts_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmFlowsheetReportOptions, TfrmReportOptionsFastReportServerSideCharts)

namespace {

QString FrText(const char *Source) {
    return QCoreApplication::translate("uFlowsheetReportOptions", Source);
}

} // namespace

TfrmFlowsheetReportOptions::TfrmFlowsheetReportOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideCharts(AOwner) {
    SetCaption(FrText("Flowsheet Report Options"));
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("FLOWSHEETREPORT"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 400, 470);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraDates = new TZOLTCriteriaDateSelect(this);
    fraDates->SetName(QStringLiteral("fraDates"));
    fraDates->SetParent(Panel);
    // The frames are made with plain new, so this step is called explicitly, once the parent is
    // set.
    fraDates->AfterConstruction();
    Layout->addWidget(fraDates);

    grpPatient = new QGroupBox(FrText("Patient Options"), Panel);
    grpPatient->setObjectName(QStringLiteral("grpPatient"));
    auto *PatientLayout = new QVBoxLayout(grpPatient);
    rbAllPatients = new QRadioButton(FrText("Include all patients"), grpPatient);
    rbAllPatients->setObjectName(QStringLiteral("rbAllPatients"));
    rbSpecificPatient = new QRadioButton(FrText("Select a specific patient"), grpPatient);
    rbSpecificPatient->setObjectName(QStringLiteral("rbSpecificPatient"));
    fraPatient = new TPatientSelectFrame(this);
    fraPatient->setParent(grpPatient);
    fraPatient->AfterConstruction();
    rbPatientClass = new QRadioButton(FrText("Filter by patient class"), grpPatient);
    rbPatientClass->setObjectName(QStringLiteral("rbPatientClass"));
    edtPatientClass = new TZOLTButtonEdit(this);
    edtPatientClass->setObjectName(QStringLiteral("edtPatientClass"));
    edtPatientClass->setParent(grpPatient);
    edtPatientClass->setReadOnly(true);
    // The pick comes back through ZOLTSearchSelectResult, which tells this search from the display
    // search by the class of the window.
    edtPatientClass->OnButtonClick = [this] {
        SelectSearchEx<TfrmPatientClassManager>(this, this, false);
    };
    for (QWidget *Row :
         {static_cast<QWidget *>(rbAllPatients), static_cast<QWidget *>(rbSpecificPatient),
          static_cast<QWidget *>(fraPatient), static_cast<QWidget *>(rbPatientClass),
          static_cast<QWidget *>(edtPatientClass)})
        PatientLayout->addWidget(Row);
    // Switching toggles two buttons, the old one off and the new one on. Acting only on the one
    // turned on runs PatientChoiceChanged once per switch, with the new choice already in place.
    for (QRadioButton *Choice : {rbAllPatients, rbSpecificPatient, rbPatientClass})
        connect(Choice, &QRadioButton::toggled, this, [this](bool On) {
            if (On)
                Guarded([this] { PatientChoiceChanged(); });
        });
    Layout->addWidget(grpPatient);

    grpFlowsheet = new QGroupBox(FrText("Flowsheet Options"), Panel);
    grpFlowsheet->setObjectName(QStringLiteral("grpFlowsheet"));
    auto *FlowsheetLayout = new QVBoxLayout(grpFlowsheet);
    edtFlowsheetDisplay = new TZOLTButtonEdit(this);
    edtFlowsheetDisplay->setObjectName(QStringLiteral("edtFlowsheetDisplay"));
    edtFlowsheetDisplay->setParent(grpFlowsheet);
    edtFlowsheetDisplay->setReadOnly(true);
    edtFlowsheetDisplay->OnButtonClick = [this] {
        SelectSearchEx<TfrmFlowsheetDisplayManager>(this, this, false);
    };
    FlowsheetLayout->addWidget(edtFlowsheetDisplay);
    Layout->addWidget(grpFlowsheet);

    fraDoctor = new TReportCriteriaDoctorFrame(this);
    fraDoctor->SetName(QStringLiteral("fraDoctor"));
    fraDoctor->SetParent(Panel);
    fraDoctor->AfterConstruction();
    Layout->addWidget(fraDoctor);
    Layout->addStretch(1);

    // Has to follow the creation of fraPatient and edtPatientClass: checking the button fires its
    // toggled signal at once, and PatientChoiceChanged touches both controls.
    rbAllPatients->setChecked(true);
    PatientChoiceChanged();
    SetFlowsheetDisplay(QString(), QString());
    SetPatientClass(QString(), QString());
}

TfrmFlowsheetReportOptions::~TfrmFlowsheetReportOptions() = default;

TfrmFlowsheetReportOptions *TfrmFlowsheetReportOptions::Open(std::int32_t PatientID,
                                                             const QString &FlowsheetDisplayID,
                                                             QWidget *ParentForm) {
    auto *Form = TfrmZOLTReportOptions::GenericOpenNew<TfrmFlowsheetReportOptions>(ParentForm);
    if (!Form)
        return nullptr;
    // Only the preset pair is filled, not FPatientID. Opened for patient 42, the form still covers
    // all patients with FPatientID at -1; picking "Select a specific patient" then hands 42 to
    // SetPatient.
    if (PatientID > 0) {
        Form->FPresetPatientID = PatientID;
        Form->FPresetPatientName = LookupPatientName(PatientID);
    }
    if (!FlowsheetDisplayID.isEmpty()) {
        // The caller brings only an ID, so the name for the box is fetched here. SortDesc is
        // needed by the call but not used.
        TFlowsheetSvcClient Client;
        QString Name;
        bool SortDesc = false;
        Client.Svc()->GetFlowsheetDisplayNameAndSort(FlowsheetDisplayID, Name, SortDesc);
        Form->SetFlowsheetDisplay(FlowsheetDisplayID, Name);
    }
    return Form;
}

void TfrmFlowsheetReportOptions::SetPatient(std::int32_t PatientID, const QString &PatientName) {
    // Zero and negative IDs all become -1, the form's one value for no patient: 0 and -5 give -1,
    // 17 stays 17. The preset is overwritten only by a real patient, so clearing the choice keeps
    // the last one to return to.
    FPatientID = PatientID > 0 ? PatientID : -1;
    if (FPatientID > 0) {
        FPresetPatientID = FPatientID;
        FPresetPatientName = PatientName;
    }
    // The frame is given 0 for no patient, unlike the -1 held in the field.
    fraPatient->SetIDandName(FPatientID > 0 ? FPatientID : 0,
                             FPatientID > 0 ? PatientName : QString());
}

void TfrmFlowsheetReportOptions::SetPatientClass(const QString &PatientClassID,
                                                 const QString &PatientClassName) {
    FPatientClassID = PatientClassID;
    // The ID, not the name, decides whether the box reads as unselected, so a name passed with an
    // empty ID is ignored.
    edtPatientClass->SetText(PatientClassID.isEmpty() ? sZOLTNoneSelectedEdit() : PatientClassName);
}

void TfrmFlowsheetReportOptions::SetFlowsheetDisplay(const QString &FlowsheetDisplayID,
                                                     const QString &DisplayName) {
    FFlowsheetDisplayID = FlowsheetDisplayID;
    edtFlowsheetDisplay->SetText(FlowsheetDisplayID.isEmpty() ? sZOLTNoneSelectedEdit()
                                                              : DisplayName);
}

void TfrmFlowsheetReportOptions::PatientChoiceChanged() {
    fraPatient->setVisible(rbSpecificPatient->isChecked());
    edtPatientClass->setVisible(rbPatientClass->isChecked());
    // Example: patient 17 is chosen, then "Include all patients". SetPatient(-1) puts FPatientID
    // at -1 while FPresetPatientID stays 17, so going back to the specific patient restores 17.
    // The patient class has no such memory and must be picked again after a switch.
    if (rbSpecificPatient->isChecked())
        SetPatient(FPresetPatientID, FPresetPatientName);
    else
        SetPatient(-1, QString());
    if (!rbPatientClass->isChecked())
        SetPatientClass(QString(), QString());
}

void TfrmFlowsheetReportOptions::PatientSelectionChanged(std::int32_t PatientID) {
    // Unlike SetPatient, this leaves fraPatient alone, since the choice was made there, and it
    // looks the name up because the callback brings only the ID. The preset is updated too, so the
    // choice survives a switch to another option and back.
    FPatientID = PatientID > 0 ? PatientID : -1;
    if (FPatientID > 0) {
        FPresetPatientID = FPatientID;
        FPresetPatientName = LookupPatientName(FPatientID);
    }
}

void TfrmFlowsheetReportOptions::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                        TZOLTSearchCancel &) {
    auto *Manager = dynamic_cast<TfrmZOLTSearchExBaseDA *>(SearchForm);
    // A null or empty ID becomes an empty key, which clears the choice in whichever branch below
    // applies.
    const QString Key = ID.IsNull() || ID.IsEmpty() ? QString() : ID.AsString();
    // Reads the column from the search's current row. A window of another class, a closed result
    // set or an absent column gives an empty name instead of an error.
    const auto NameOf = [&](const char *Field) {
        TField *Name = Manager && Manager->dtSearch && Manager->dtSearch->Active()
                           ? Manager->dtSearch->FindField(QLatin1String(Field))
                           : nullptr;
        return Name ? Name->AsString() : QString();
    };
    if (dynamic_cast<TfrmFlowsheetDisplayManager *>(SearchForm)) {
        QString Name = NameOf("FLOWSHEETDISPLAYNAME");
        // Falls back to the server when the row gave no name, so the box doesn't stay blank for a
        // display that was picked.
        if (Name.isEmpty() && !Key.isEmpty()) {
            TFlowsheetSvcClient Client;
            bool SortDesc = false;
            Client.Svc()->GetFlowsheetDisplayNameAndSort(Key, Name, SortDesc);
        }
        SetFlowsheetDisplay(Key, Name);
    } else if (dynamic_cast<TfrmPatientClassManager *>(SearchForm)) {
        SetPatientClass(Key, NameOf("PATIENTCLASSNAME"));
    }
}

bool TfrmFlowsheetReportOptions::CheckValidity() {
    const QString Problem = sZOLTProblem();
    // Shows the message at the control and returns false, so each test below can report and leave
    // in one statement. The first failure ends the check, and the user sees one message at a time.
    const auto Refuse = [&](QWidget *Control, const QString &Message) {
        IssueAtControl(Control, Problem, Message, TZOLTFormUserNotificationType::untError);
        return false;
    };
    if (!fraDates->IsAll()) {
        const TDateTime Start = fraDates->Values()->StartDate();
        const TDateTime End = fraDates->Values()->EndDate();
        // A date value of 0 counts as not entered. Both dates are tested before their order,
        // because an empty end date would otherwise compare as earlier than the start and bring up
        // the wrong message.
        if (Start.Value() == 0)
            return Refuse(fraDates->fdpStartDate,
                          FrText("No start date has been specified.  Please specify a start date "
                                 "to continue."));
        if (End.Value() == 0)
            return Refuse(fraDates->fdpEndDate,
                          FrText("No end date has been specified.  Please specify an end date to "
                                 "continue."));
        // Equal dates pass, so a range may begin and end at the same value.
        if (Start > End)
            return Refuse(fraDates->fdpStartDate, rs_StartDateGreaterThanEndDate());
    }
    if (rbSpecificPatient->isChecked() && FPatientID <= 0)
        return Refuse(fraPatient,
                      FrText("No patient has been selected.  Please select a patient."));
    if (rbPatientClass->isChecked() && FPatientClassID.isEmpty())
        return Refuse(edtPatientClass,
                      FrText("You have selected to filter by a patient class, but have not made "
                             "your selection.  Please select a patient class, or choose a "
                             "different patient filtering option."));
    if (FFlowsheetDisplayID.isEmpty())
        return Refuse(edtFlowsheetDisplay,
                      FrText("You must select a flowsheet display to run this report."));
    // A provider is demanded only when the frame isn't set to all; an empty one is then refused.
    if (!fraDoctor->IsAllSelected() && fraDoctor->CheckIsNull())
        return Refuse(fraDoctor,
                      FrText("You have selected to specify a provider, but have not made your "
                             "selection.  Please select a doctor, or choose a different doctor "
                             "filtering option."));
    // The inherited check runs only after the form's own tests have passed.
    return TfrmReportOptionsFastReportServerSideCharts::CheckValidity();
}

void TfrmFlowsheetReportOptions::FillOptions(TFlowsheetReportOptions &Options) const {
    Options.SetFlowsheetDisplayID(FFlowsheetDisplayID);
    // Sent without looking at the radio button, because PatientChoiceChanged empties the class as
    // soon as another option is chosen.
    Options.SetPatientClassID(FPatientClassID);
    // The patient counts only under its own option; otherwise -1 goes out, meaning no single
    // patient.
    Options.SetPatientID(rbSpecificPatient->isChecked() && FPatientID > 0 ? FPatientID : -1);
    fraDoctor->FillCriteria(Options.Doctor());
    Options.SetAllDates(fraDates->IsAll());
    // For all dates the range is left unset and the flag alone carries the choice.
    if (!fraDates->IsAll()) {
        Options.SetStartDate(fraDates->Values()->StartDate());
        Options.SetEndDate(fraDates->Values()->EndDate());
    }
}

void TfrmFlowsheetReportOptions::GetReportFromServer(QString &FileID) {
    // Owned here and lent to the service for the one call; it is freed on return, also when the
    // call throws.
    auto Options = std::make_unique<TFlowsheetReportOptions>();
    FillOptions(*Options);
    FileID = ReportsChartsSvc->FlowsheetReport(Options.get());
}

TFlowsheetReportWrapper::TFlowsheetReportWrapper()
    : TZOLTReportOptionsPlugInWrapper(
          TfrmZOLTReportOptions::ClassOf<TfrmFlowsheetReportOptions>()) {}
