/*
 * Collects a date range, the payment types and a provider, then asks the billing service for a
 * deposit slip and passes back the resulting file's ID. The constructor sets up a one-day range
 * for today with both payment types ticked; FormCreate then applies the stored payment types, and
 * FormDestroy saves them again. CheckValidity turns down a choice with no payment type. The same
 * permission name is given both to the report options and through FormNeedString, and a static
 * registrar links the window class to its report item.
 */
#include "uDepositSlip.h"

#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uZOLTDataList.h"
#include "uZOLTReportOptionsOptions.h"

#include "KVSvrBilling_Intf.h"

#include "KelDatePicker.h"

#include "RTL/DateTime.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmDepositSlipOptions, TfrmReportOptionsFastReportServerSideBilling)

namespace {

constexpr const char *DepItemID = "F0E8976EA2DC4DF4A1ABFC6460E4F2F5";
// The view right of the report's item, checked by the window and by the server.
const QString DepPermission = QStringLiteral("DEPOSITSLIP");
const QString DepCashItem = QStringLiteral("IncludeCash");
const QString DepCheckItem = QStringLiteral("IncludeCheck");

QString DepText(const char *Source) {
    return QCoreApplication::translate("uDepositSlip", Source);
}

} // namespace

TfrmDepositSlipOptions::TfrmDepositSlipOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideBilling(AOwner) {
    SetCaption(DepText("Deposit Slip Options"));
    ZOLTReportOptionsOptions->SetPermission(DepPermission);
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 360, 390);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraDateSelect = TZOLTFrame::Create<TfraDateSelect>(this);
    fraDateSelect->setParent(Panel);
    // A deposit is usually today's.
    fraDateSelect->rdoCustomDateRange->setChecked(true);
    // Qt's setChecked does not emit clicked, so the click handler is run by hand to bring the
    // frame in line with the custom range.
    fraDateSelect->rdoIncludeAllDatesClick(nullptr);
    fraDateSelect->fdpStartDate->SetSelectedDate(Date());
    fraDateSelect->fdpEndDate->SetSelectedDate(Date());
    Layout->addWidget(fraDateSelect);
    grpPaymentsToInclude = new QGroupBox(DepText("Payments To Include"), Panel);
    grpPaymentsToInclude->setObjectName(QStringLiteral("grpPaymentsToInclude"));
    auto *Types = new QHBoxLayout(grpPaymentsToInclude);
    chkCash = new QCheckBox(DepText("Cash"), grpPaymentsToInclude);
    chkCash->setObjectName(QStringLiteral("chkCash"));
    chkCheck = new QCheckBox(DepText("Check"), grpPaymentsToInclude);
    chkCheck->setObjectName(QStringLiteral("chkCheck"));
    // Both boxes start ticked, like the defaults of the stored items, and stay so when FormCreate
    // gets no settings.
    chkCash->setChecked(true);
    chkCheck->setChecked(true);
    Types->addWidget(chkCash);
    Types->addWidget(chkCheck);
    Types->addStretch(1);
    Layout->addWidget(grpPaymentsToInclude);
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    fraDoctorSelect->setParent(Panel);
    // Payments for providers who have left go to the bank too.
    fraDoctorSelect->Prepare(true);
    Layout->addWidget(fraDoctorSelect);
    Layout->addStretch(1);
    resize(std::max(width(), 500), std::max(height(), 420));
}

TfrmDepositSlipOptions::~TfrmDepositSlipOptions() = default;

void TfrmDepositSlipOptions::FormCreate(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideBilling::FormCreate(Sender);
    FSettings = NewBillingReportSettings(this, false);
    if (!FSettings)
        return;
    // Items are added with their defaults before the read, so the lookups below find them even
    // when nothing has been stored yet.
    FSettings->AddConfigItem(DepCashItem, true);
    FSettings->AddConfigItem(DepCheckItem, true);
    FSettings->ReadConfigFromStorage();
    chkCash->setChecked(FSettings->LookUp(DepCashItem)->AsBoolean());
    chkCheck->setChecked(FSettings->LookUp(DepCheckItem)->AsBoolean());
}

void TfrmDepositSlipOptions::FormDestroy(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideBilling::FormDestroy(Sender);
    if (!FSettings)
        return;
    // The boxes are saved as they stand, without a validity check. If both are off, the window
    // opens that way next time and CheckValidity holds the report back until one is ticked.
    FSettings->LookUp(DepCashItem)->SetAsBoolean(chkCash->isChecked());
    FSettings->LookUp(DepCheckItem)->SetAsBoolean(chkCheck->isChecked());
    FSettings->WriteConfigToStorage();
    FSettings.reset();
}

void TfrmDepositSlipOptions::FormNeedString(int Kind, QString &Value) {
    // Kind 2 is answered here with the permission name; the other kinds go to the base class.
    if (Kind == 2)
        Value = DepPermission;
    else
        TfrmReportOptionsFastReportServerSideBilling::FormNeedString(Kind, Value);
}

bool TfrmDepositSlipOptions::CheckValidity() {
    // The base class's checks come first, so a failure there ends the check before the payment
    // types are looked at.
    if (!TfrmReportOptionsFastReportServerSideBilling::CheckValidity())
        return false;
    if (!chkCash->isChecked() && !chkCheck->isChecked()) {
        IssueAtControl(grpPaymentsToInclude, DepText("Problem"),
                       DepText("You must select at least one payment type."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmDepositSlipOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TDepositSlipOptions>();
    Options->SetAllDates(fraDateSelect->AllDates());
    // For all dates, start and end are left unset. Otherwise both are cut to midnight, so the
    // default range sends today's date twice.
    if (!Options->AllDates()) {
        Options->SetStartDate(DateOf(fraDateSelect->fdpStartDate->SelectedDate()));
        Options->SetEndDate(DateOf(fraDateSelect->fdpEndDate->SelectedDate()));
    }
    Options->SetIncludeCheck(chkCheck->isChecked());
    Options->SetIncludeCash(chkCash->isChecked());
    // A provider name goes along just with a specific provider; otherwise the ID is -1 and the
    // name stays unset.
    const bool One = fraDoctorSelect->rdoSpecificDoctor->isChecked();
    Options->SetProviderID(One ? fraDoctorSelect->DoctorID() : -1);
    if (One)
        Options->SetProviderName(fraDoctorSelect->FullName());
    // The service gets a plain pointer while ownership stays here, and the options are freed when
    // this method returns.
    FileID = ReportsBillingSvc->DepositSlip(Options.get());
}

namespace {

// The constructor and destructor must use the same item ID, or the opener would stay registered
// after teardown.
const struct TDepositSlipRegistrar {
    TDepositSlipRegistrar() {
        SetBillingReportOpener(DepItemID, TfrmZOLTReportOptions::ClassOf<TfrmDepositSlipOptions>());
    }
    ~TDepositSlipRegistrar() { ClearBillingReportOpener(DepItemID); }
} DepositSlipRegistrar;

} // namespace
