/*
 * Offers a window with one date, from which the server either makes the report of due rules or
 * marks its reminders as sent. GetReportFromServer packs the date into an options object and
 * returns the server's file ID, while the button calls MarkReminded. Both read the date picker at
 * the time of the call. The wrapper at the end ties the window to its report item.
 */
#include "uHealthMaintenanceReportOptions.h"

#include "uZOLTForm.h"
#include "uZOLTReportOptionsOptions.h"

#include "KelButton.h"
#include "KelDatePicker.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

KV_DEFINE_CLASS(TfrmHealthMaintenanceReportOptions, TfrmReportOptionsFastReportServerSideCharts)

namespace {

QString HoText(const char *Source) {
    return QCoreApplication::translate("uHealthMaintenanceReportOptions", Source);
}

} // namespace

TfrmHealthMaintenanceReportOptions::TfrmHealthMaintenanceReportOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideCharts(AOwner) {
    SetCaption(HoText("Health Maintenance Report Options"));
    SetHelpContext(1512);
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("HEALTHMAINTENANCERULES"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 360, 90);
    auto *Layout = new QFormLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    dtpReminderDueDate = new TKelDatePicker(this);
    dtpReminderDueDate->setObjectName(QStringLiteral("dtpReminderDueDate"));
    dtpReminderDueDate->setParent(Panel);
    // Starts with today, so the report can be run without choosing a date.
    dtpReminderDueDate->SetSelectedDate(Date());
    Layout->addRow(HoText("Reminder Due Date"), dtpReminderDueDate);
    btnMarkReminded = new TKelButton(this);
    btnMarkReminded->setObjectName(QStringLiteral("btnMarkReminded"));
    btnMarkReminded->setParent(Panel);
    btnMarkReminded->SetCaption(HoText("Mark Reminded"));
    btnMarkReminded->OnClick = [this](TObject *) { MarkReminded(); };
    Layout->addRow(QString(), btnMarkReminded);
}

TfrmHealthMaintenanceReportOptions::~TfrmHealthMaintenanceReportOptions() = default;

void TfrmHealthMaintenanceReportOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<THealthMaintenanceReportOptions>();
    // A day value of 0 means that no date is chosen and goes out as null. Otherwise the time of
    // day is cut off, as the fraction of a TDateTime is its time: 45000.75 is sent as 45000.
    const double Day = dtpReminderDueDate->SelectedDate().Value();
    Options->ReminderDueDate()->SetIsNull(Day == 0);
    if (Day != 0)
        Options->ReminderDueDate()->SetValue(TDateTime(std::floor(Day)));
    FileID = ReportsChartsSvc->HealthMaintenanceReport(Options.get());
}

// Marks by the date shown when the button is clicked, which need not be the date of the last
// report if the picker was changed in between.
void TfrmHealthMaintenanceReportOptions::MarkReminded() {
    ReportsChartsSvc->HealthMaintenanceReportMarkReminded(dtpReminderDueDate->SelectedDate());
}

THealthMaintenanceReportWrapper::THealthMaintenanceReportWrapper()
    : TZOLTReportOptionsPlugInWrapper(
          TfrmZOLTReportOptions::ClassOf<TfrmHealthMaintenanceReportOptions>()) {}
