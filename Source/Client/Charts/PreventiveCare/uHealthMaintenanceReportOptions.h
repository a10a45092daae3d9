#pragma once

#include "uReportOptionsFastReportServerSideCharts.h"
#include "uZOLTReportOptions.h"

class TKelButton;
class TKelDatePicker;

// "Health Maintenance Report Options": the selected rules due by the reminder date, laid out by
// the server; "Mark Reminded" tells the server the reminders went out.
class TfrmHealthMaintenanceReportOptions : public TfrmReportOptionsFastReportServerSideCharts {
    Q_OBJECT
    KV_CLASS(TfrmHealthMaintenanceReportOptions, TfrmReportOptionsFastReportServerSideCharts)

public:
    explicit TfrmHealthMaintenanceReportOptions(TComponent *AOwner);
    ~TfrmHealthMaintenanceReportOptions() override;

    // No date sends a null reminder date.
    void GetReportFromServer(QString &FileID) override;
    void MarkReminded();

    TKelDatePicker *dtpReminderDueDate = nullptr;
    TKelButton *btnMarkReminded = nullptr;
};

// The report item "Health Maintenance Rules Due": the open options window to front, else a new
// one.
class THealthMaintenanceReportWrapper : public TZOLTReportOptionsPlugInWrapper {
public:
    THealthMaintenanceReportWrapper();
};
