/*
 * Collects a date range and a day, month or year grouping, then asks the billing service for the
 * deposit list and passes back the ID of the resulting file. The constructor builds the controls,
 * FormCreate replaces the initial grouping with the stored one, and FormDestroy writes the current
 * grouping back. A static registrar ties the window class to its report item, so the window is
 * reached by item ID and not by a direct call.
 */
#include "uDepositList.h"

#include "uFrameDateSelect.h"
#include "uZOLTDataList.h"

#include "KVSvrBilling_Intf.h"

#include "KelDatePicker.h"

#include "RTL/DateTime.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmDepositListOptions, TfrmReportOptionsFastReportServerSideBilling)

namespace {

constexpr const char *DlItemID = "A7156B34E938400B8F267837C3A31B78";
const QString DlGroupByItem = QStringLiteral("GroupBy");

QString DlText(const char *Source) {
    return QCoreApplication::translate("uDepositList", Source);
}

} // namespace

TfrmDepositListOptions::TfrmDepositListOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideBilling(AOwner) {
    SetCaption(DlText("Deposit List Options"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 360, 250);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraDateSelect = TZOLTFrame::Create<TfraDateSelect>(this);
    fraDateSelect->setParent(Panel);
    Layout->addWidget(fraDateSelect);
    grpGroupBy = new QGroupBox(DlText("Group By"), Panel);
    grpGroupBy->setObjectName(QStringLiteral("grpGroupBy"));
    auto *By = new QHBoxLayout(grpGroupBy);
    rdoDay = new QRadioButton(DlText("Day"), grpGroupBy);
    rdoDay->setObjectName(QStringLiteral("rdoDay"));
    rdoMonth = new QRadioButton(DlText("Month"), grpGroupBy);
    rdoMonth->setObjectName(QStringLiteral("rdoMonth"));
    rdoYear = new QRadioButton(DlText("Year"), grpGroupBy);
    rdoYear->setObjectName(QStringLiteral("rdoYear"));
    // Matches the stored item's default of 1, and stays in force when FormCreate gets no settings.
    rdoMonth->setChecked(true);
    By->addWidget(rdoDay);
    By->addWidget(rdoMonth);
    By->addWidget(rdoYear);
    By->addStretch(1);
    Layout->addWidget(grpGroupBy);
    Layout->addStretch(1);
    resize(std::max(width(), 500), std::max(height(), 300));
}

TfrmDepositListOptions::~TfrmDepositListOptions() = default;

void TfrmDepositListOptions::FormCreate(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideBilling::FormCreate(Sender);
    // Without settings the window still works on the constructor's choices, and FormDestroy then
    // saves nothing.
    FSettings = NewBillingReportSettings(this, false);
    if (!FSettings)
        return;
    FSettings->AddConfigItem(DlGroupByItem, 1);
    FSettings->ReadConfigFromStorage();
    // 1 month, 2 year, anything else day.
    const int By = FSettings->LookUp(DlGroupByItem)->AsInteger();
    (By == 1 ? rdoMonth : By == 2 ? rdoYear : rdoDay)->setChecked(true);
}

void TfrmDepositListOptions::FormDestroy(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideBilling::FormDestroy(Sender);
    if (!FSettings)
        return;
    // Must stay the inverse of the mapping in FormCreate. An unknown stored value such as 7 opens
    // as day and is written back as 0.
    FSettings->LookUp(DlGroupByItem)
        ->SetAsInteger(rdoMonth->isChecked()  ? 1
                       : rdoYear->isChecked() ? 2
                                              : 0);
    FSettings->WriteConfigToStorage();
    FSettings.reset();
}

void TfrmDepositListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TDepositListOptions>();
    Options->SetAllDates(fraDateSelect->AllDates());
    // The dates are set just for a limited range. DateOf drops the time of day, so 14:30 on a date
    // is sent as that date at midnight.
    if (!Options->AllDates()) {
        Options->SetStartDate(DateOf(fraDateSelect->fdpStartDate->SelectedDate()));
        Options->SetEndDate(DateOf(fraDateSelect->fdpEndDate->SelectedDate()));
    }
    Options->SetGroupBy(rdoDay->isChecked()    ? TDepositListGroupBy::dlgDay
                        : rdoYear->isChecked() ? TDepositListGroupBy::dlgYear
                                               : TDepositListGroupBy::dlgMonth);
    Options->SetHideZeroDollarPayments(false);
    FileID = ReportsBillingSvc->DepositList(Options.get());
}

namespace {

// Registers during static initialization and unregisters at teardown. The item ID is a
// compile-time constant, so it is ready whatever the initialization order.
const struct TDepositListRegistrar {
    TDepositListRegistrar() {
        SetBillingReportOpener(DlItemID, TfrmZOLTReportOptions::ClassOf<TfrmDepositListOptions>());
    }
    ~TDepositListRegistrar() { ClearBillingReportOpener(DlItemID); }
} DepositListRegistrar;

} // namespace
