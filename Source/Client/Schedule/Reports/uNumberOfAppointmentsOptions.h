#pragma once

#include "uScheduleReports.h"
#include "uZOLTReportOptions.h"

#include <QString>

#include <vector>

class IZOLTSearchSelectResult;
class QRadioButton;
class QToolButton;
class TAppointmentsPerHourOptions;
class TKelDatePicker;
class TKelEditButton;
class TNumberOfAppointmentsOptions;
class TZOLTCriteriaDateSelect;

// "Number of Appointments": a chart of the bookings per day, month or year of a range, of one
// resource or all.
class TfrmNumberOfAppointmentsOptions : public TfrmReportOptionsTeeChartServerSideSchedule {
    Q_OBJECT
    KV_CLASS(TfrmNumberOfAppointmentsOptions, TfrmReportOptionsTeeChartServerSideSchedule)

public:
    explicit TfrmNumberOfAppointmentsOptions(TComponent *AOwner);
    ~TfrmNumberOfAppointmentsOptions() override;

    void FormNeedString(int Kind, QString &Value) override;
    void GetGraphFromServer(QString &FileID) override;
    // What the chart is asked for, from the controls; the caller owns it.
    TNumberOfAppointmentsOptions *NewOptions() const;

    TZOLTCriteriaDateSelect *fraDates = nullptr;
    TAppointmentResourceReportCriteriaFrame *fraResource = nullptr;
    QRadioButton *rdoDay = nullptr;
    QRadioButton *rdoMonth = nullptr;
    QRadioButton *rdoYear = nullptr;
};

class TNumberOfAppointmentsWrapper : public TZOLTReportOptionsPlugInWrapper {
public:
    TNumberOfAppointmentsWrapper();
};

struct TResourceInfo {
    int ResourceID = 0;
    QString ResourceName;
};

// "Appointments Per Hour Options": the bookings per hour of the day of a range, per resource;
// no resource listed means all.
class TfrmAppointmentsPerHourOptions : public TfrmReportOptionsFastReportServerSideSchedule {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentsPerHourOptions, TfrmReportOptionsFastReportServerSideSchedule)

public:
    explicit TfrmAppointmentsPerHourOptions(TComponent *AOwner);
    ~TfrmAppointmentsPerHourOptions() override;

    void FormNeedString(int Kind, QString &Value) override;
    bool CheckValidity() override;
    void GetReportFromServer(QString &FileID) override;
    TAppointmentsPerHourOptions *NewOptions() const;

    // Empties the list and asks the resource manager for several.
    void ChooseResources();
    void ClearResources();
    // A resource the manager handed over, appended.
    void AddResource(int ResourceID, const QString &ResourceName);
    const std::vector<TResourceInfo> &Resources() const { return FResourceList; }

    TKelDatePicker *fdpStartDate = nullptr;
    TKelDatePicker *fdpEndDate = nullptr;
    TKelEditButton *edtResources = nullptr;
    QToolButton *btnClearResources = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ShowResources();
    std::vector<TResourceInfo> FResourceList;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};

namespace uAppointmentsPerHourOptions {
void Open(QWidget *ParentForm);
}

class TAppointmentsPerHourWrapper : public TZOLTReportOptionsPlugInWrapper {
public:
    TAppointmentsPerHourWrapper();
};
