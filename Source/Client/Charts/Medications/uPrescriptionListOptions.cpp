/*
 * Options window for a prescription list report that the server builds. FormCreate sets a default
 * period of one month and restores the saved "Samples only" tick through FConfig, and FormDestroy
 * writes that tick back. In between, GetReportFromServer copies the controls into an options
 * object, passes it to the charts report service and hands back the file ID it gets. The dates and
 * the provider choice are not stored, so they start afresh with each window.
 */
#include "uPrescriptionListOptions.h"

#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTReportOptionsOptions.h"

#include "KelDatePicker.h"
#include "KVSvrCharts_Intf.h"

#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmPrescriptionListOptions, TfrmReportOptionsFastReportServerSideCharts)

namespace {

QString PlText(const char *Source) {
    return QCoreApplication::translate("uPrescriptionListOptions", Source);
}

// Key of the stored tick. FormCreate and FormDestroy must use the same text, or the saved value is
// not found again.
const QString SamplesOnlyItem = QStringLiteral("PRESCRIPTIONLISTSAMPLESONLY");

} // namespace

TfrmPrescriptionListOptions::TfrmPrescriptionListOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideCharts(AOwner) {
    SetCaption(PlText("Prescription List Options"));
    SetHelpContext(1321);
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("PRESCRIPTIONLIST"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 360, 330);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraDateSelect = TZOLTFrame::Create<TfraDateSelect>(this);
    fraDateSelect->setParent(Panel);
    Layout->addWidget(fraDateSelect);
    grpOptions = new QGroupBox(PlText("Options"), Panel);
    grpOptions->setObjectName(QStringLiteral("grpOptions"));
    auto *Options = new QVBoxLayout(grpOptions);
    chkSamplesOnly = new QCheckBox(PlText("Samples only"), grpOptions);
    chkSamplesOnly->setObjectName(QStringLiteral("chkSamplesOnly"));
    Options->addWidget(chkSamplesOnly);
    Layout->addWidget(grpOptions);
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    fraDoctorSelect->setParent(Panel);
    Layout->addWidget(fraDoctorSelect);
    Layout->addStretch(1);
}

TfrmPrescriptionListOptions::~TfrmPrescriptionListOptions() = default;

void TfrmPrescriptionListOptions::FormCreate(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideCharts::FormCreate(Sender);
    const TDateTime Today = Date();
    // addMonths keeps the day where it can and otherwise takes the month's last one: opened on 31
    // March, the range starts on 28 February, or 29 in a leap year.
    fraDateSelect->fdpStartDate->SetSelectedDate(
        QDateToDateTime(DateTimeToQDate(Today).addMonths(-1)));
    fraDateSelect->fdpEndDate->SetSelectedDate(Today);
    fraDoctorSelect->Prepare(false);
    // Without a login there is no FConfig: the box stays unticked and FormDestroy saves nothing.
    if (ZOLTGlobals() && ZOLTGlobals()->Login) {
        FConfig = ZOLTGlobals()->Login->NewConfig(FormClassName(this));
        // The item is registered with its default, false, before storage is read, so LookUp has an
        // item to return even for a user with nothing saved.
        FConfig->AddConfigItem(SamplesOnlyItem, false);
        FConfig->ReadConfigFromStorage();
        chkSamplesOnly->setChecked(FConfig->LookUp(SamplesOnlyItem)->AsBoolean());
    }
}

void TfrmPrescriptionListOptions::FormDestroy(TObject *Sender) {
    if (FConfig) {
        FConfig->LookUp(SamplesOnlyItem)->SetAsBoolean(chkSamplesOnly->isChecked());
        FConfig->WriteConfigToStorage();
        FConfig.reset();
    }
    TfrmReportOptionsFastReportServerSideCharts::FormDestroy(Sender);
}

void TfrmPrescriptionListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TPrescriptionListOptions>();
    Options->SetAllDates(fraDateSelect->AllDates());
    // The two dates are handed over only when a range is wanted; with all dates chosen they stay
    // as the options object was made.
    if (!Options->AllDates()) {
        Options->SetStartDate(fraDateSelect->fdpStartDate->SelectedDate());
        Options->SetEndDate(fraDateSelect->fdpEndDate->SelectedDate());
    }
    Options->SetSamplesOnly(chkSamplesOnly->isChecked());
    // A provider ID of -1 stands for all providers. The name goes along only with a specific one.
    const bool One = fraDoctorSelect->rdoSpecificDoctor->isChecked();
    Options->SetProviderID(One ? fraDoctorSelect->DoctorID() : -1);
    if (One)
        Options->SetProviderName(fraDoctorSelect->FullName());
    FileID = ReportsChartsSvc->PrescriptionList(Options.get());
}

TPrescriptionListWrapper::TPrescriptionListWrapper()
    : TZOLTReportOptionsPlugInWrapper(
          TfrmZOLTReportOptions::ClassOf<TfrmPrescriptionListOptions>()) {}
