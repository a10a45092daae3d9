/*
 * Offers a date range for the estimate list and has the billing service build the report. The
 * constructor sets up the date frame, GetReportFromServer copies its choice into an options object
 * and passes back the file ID the service answers with, and a registrar makes the window reachable
 * through its report item.
 */
#include "uEstimateList.h"

#include "uFrameDateSelect.h"

#include "KVSvrBilling_Intf.h"

#include "KelDatePicker.h"

#include "RTL/DateTime.h"

#include <QCoreApplication>
#include <QDate>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmEstimateListOptions, TfrmReportOptionsFastReportServerSideBilling)

namespace {

constexpr const char *ElItemID = "0458B7E143434736AFEF856158CBE855";

QString ElText(const char *Source) {
    return QCoreApplication::translate("uEstimateList", Source);
}

} // namespace

// The default start date relies on QDate's month arithmetic, which falls back to the last valid
// day: on 31 March, addMonths(-1) gives 28 or 29 February.
TfrmEstimateListOptions::TfrmEstimateListOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideBilling(AOwner) {
    SetCaption(ElText("Estimate List Options"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 360, 200);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraDateSelect = TZOLTFrame::Create<TfraDateSelect>(this);
    fraDateSelect->setParent(Panel);
    // All dates; a custom range starts at last month's day.
    fraDateSelect->fdpStartDate->SetSelectedDate(
        QDateToDateTime(DateTimeToQDate(Date()).addMonths(-1)));
    fraDateSelect->fdpEndDate->SetSelectedDate(Date());
    Layout->addWidget(fraDateSelect);
    Layout->addStretch(1);
    resize(std::max(width(), 500), std::max(height(), 240));
}

TfrmEstimateListOptions::~TfrmEstimateListOptions() = default;

// Kind 3001 is answered here; other kinds must reach the base class.
void TfrmEstimateListOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 3001)
        Value = ElText("Estimate List Options");
    else
        TfrmReportOptionsFastReportServerSideBilling::FormNeedString(Kind, Value);
}

// The two dates are sent only for a limited range, cut to whole days by DateOf. Options stays
// owned here and is freed after the service call has returned.
void TfrmEstimateListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TEstimateListOptions>();
    Options->SetAllDates(fraDateSelect->AllDates());
    if (!Options->AllDates()) {
        Options->SetStartDate(DateOf(fraDateSelect->fdpStartDate->SelectedDate()));
        Options->SetEndDate(DateOf(fraDateSelect->fdpEndDate->SelectedDate()));
    }
    FileID = ReportsBillingSvc->EstimateList(Options.get());
}

namespace {

// Constructed during static initialisation, so the opener is set without a call from elsewhere.
const struct TEstimateListRegistrar {
    TEstimateListRegistrar() {
        SetBillingReportOpener(ElItemID, TfrmZOLTReportOptions::ClassOf<TfrmEstimateListOptions>());
    }
    ~TEstimateListRegistrar() { ClearBillingReportOpener(ElItemID); }
} EstimateListRegistrar;

} // namespace
