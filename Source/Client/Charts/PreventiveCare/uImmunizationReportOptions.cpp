/*
 * Builds two report option windows and the plug-in items that open them. Each window collects its
 * criteria in controls, and GetReportFromServer copies them into an options object, sends it to
 * the charts report service and returns the file ID it gets back. The vaccination list also keeps
 * user settings, which are written when its form is destroyed. The Blue Card's plug-in item can
 * fill in the patient from text passed to it.
 */
#include "uImmunizationReportOptions.h"

#include "uZOLTReportCriteriaDateSelect.h"

#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTReportOptionsOptions.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmVaccinationListOptionsDA, TfrmReportOptionsFastReportServerSideCharts)
KV_DEFINE_CLASS(TfrmImmunizationAlabamaBlueCardOptions, TfrmReportOptionsFastReportServerSideCharts)

namespace {

// The first argument is the translation context, so renaming it would detach these captions from
// their entries in the translation files.
QString IrText(const char *Source) {
    return QCoreApplication::translate("uImmunizationReportOptions", Source);
}

// The options' criteria on the left of the window.
QVBoxLayout *CriteriaPanel(QWidget *Window, int Width, int Height) {
    // The panel belongs to Window through Qt parenting. Only its layout is returned, so callers
    // reach the panel itself with parentWidget() when they need a parent for their controls.
    auto *Panel = new QWidget(Window);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, Width, Height);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    return Layout;
}

} // namespace

// -- Vaccination List

TfrmVaccinationListOptionsDA::TfrmVaccinationListOptionsDA(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideCharts(AOwner) {
    SetCaption(IrText("Vaccination List Options"));
    SetHelpContext(1441);
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("VACCINATIONLIST"));
    QVBoxLayout *Layout = CriteriaPanel(this, 380, 150);
    fraDates = new TZOLTCriteriaDateSelect(this);
    fraDates->SetName(QStringLiteral("fraDates"));
    fraDates->SetParent(Layout->parentWidget());
    fraDates->AfterConstruction();
    Layout->addWidget(fraDates);
    Layout->addStretch(1);
    FSettings = ZOLTUserFormSettings(this, [](TZOLTDataList &) {});
}

TfrmVaccinationListOptionsDA::~TfrmVaccinationListOptionsDA() = default;

void TfrmVaccinationListOptionsDA::FormDestroy(TObject *Sender) {
    // The settings are written while the window's controls still exist, before the base class runs
    // its own cleanup. Resetting the pointer makes a second call skip the write.
    if (FSettings) {
        FSettings->WriteConfigToStorage();
        FSettings.reset();
    }
    TfrmReportOptionsFastReportServerSideCharts::FormDestroy(Sender);
}

// The options object is only lent to the service: the raw pointer is valid for this call, and the
// object is freed on return, also when the call throws.
void TfrmVaccinationListOptionsDA::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TVaccinationListOptions>();
    fraDates->FillCriteria(Options->DateCriteria());
    FileID = ReportsChartsSvc->VaccinationList(Options.get());
}

TVaccinationListWrapper::TVaccinationListWrapper()
    : TZOLTReportOptionsPlugInWrapper(
          TfrmZOLTReportOptions::ClassOf<TfrmVaccinationListOptionsDA>()) {}

// -- the Blue Card

TfrmImmunizationAlabamaBlueCardOptions::TfrmImmunizationAlabamaBlueCardOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideCharts(AOwner) {
    SetCaption(IrText("Alabama Certificate of Immunization (Blue Card)"));
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("ALBLUECARD"));
    QVBoxLayout *Layout = CriteriaPanel(this, 380, 120);
    auto *Patient = new QGroupBox(IrText("Patient"), Layout->parentWidget());
    Patient->setObjectName(QStringLiteral("grpPatient"));
    auto *PatientLayout = new QVBoxLayout(Patient);
    fraPatient = new TPatientSelectFrame(this);
    fraPatient->setParent(Patient);
    fraPatient->AfterConstruction();
    PatientLayout->addWidget(fraPatient);
    Layout->addWidget(Patient);
    chkForceBlankExpirationDate =
        new QCheckBox(IrText("Force Blank Expiration Date"), Layout->parentWidget());
    chkForceBlankExpirationDate->setObjectName(QStringLiteral("chkForceBlankExpirationDate"));
    Layout->addWidget(chkForceBlankExpirationDate);
    Layout->addStretch(1);
}

TfrmImmunizationAlabamaBlueCardOptions::~TfrmImmunizationAlabamaBlueCardOptions() = default;

void TfrmImmunizationAlabamaBlueCardOptions::SetPatientID(std::int32_t PatientID,
                                                          const QString &PatientName) {
    fraPatient->SetIDandName(PatientID, PatientName);
}

void TfrmImmunizationAlabamaBlueCardOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TImmunizationAlabamaBlueCardReportOptions>();
    Options->SetPatientID(fraPatient->PatientID());
    // The box's own state: checked leaves the date blank.
    Options->SetForceBlankExpirationDate(chkForceBlankExpirationDate->isChecked());
    FileID = ReportsChartsSvc->ImmunizationAlabamaBlueCard(Options.get());
}

void TImmunizationCardWrapper::Execute(const QString &CustomStrData) {
    TStringList Lines;
    Lines.SetText(CustomStrData);
    bool Number = false;
    // A line PATIENTID= 42 gives 42 after trimming. A missing line or one such as PATIENTID=abc
    // fails the conversion and gives -1.
    const int Read = Lines.Values(QStringLiteral("PATIENTID")).trimmed().toInt(&Number);
    const std::int32_t PatientID = Number ? Read : -1;
    auto *Form =
        TfrmZOLTReportOptions::GenericOpen<TfrmImmunizationAlabamaBlueCardOptions>(nullptr);
    // The window opens whatever the data held. Without a positive ID its patient is left as it
    // was, so the user can choose one there.
    if (Form && PatientID > 0)
        Form->SetPatientID(PatientID, Lines.Values(QStringLiteral("PATIENTNAME")));
}
