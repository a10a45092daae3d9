#pragma once

#include "uReportOptionsFastReportServerSide.h"
#include "uReportOptionsTeeChartServerSide.h"
#include "uZOLTFrame.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

class IReportsScheduleSvc;
class QGroupBox;
class QLabel;
class TKelDatePicker;
class TAppointmentResourceReportCriteria;
class TAppointmentResourceSelectDataFrame;
class TAppointmentTypeReportCriteria;
class TAppointmentTypeSelectDataFrame;
class TRORemoteService;

// The scheduling reports service held for exactly an options window's lifetime: the component
// follows every connection change once joined.
class TReportsScheduleBinding {
public:
    TReportsScheduleBinding();
    ~TReportsScheduleBinding();

    void Join(TInterfacePtr<IReportsScheduleSvc> &Svc);
    // Once only: a window's FormDestroy and its destructor both come here.
    void Leave(TInterfacePtr<IReportsScheduleSvc> &Svc);

    std::unique_ptr<TRORemoteService> Comp;

private:
    bool FJoined = false;
};

// The base of the scheduling reports the server lays out as pages.
class TfrmReportOptionsFastReportServerSideSchedule : public TfrmReportOptionsFastReportServerSide {
    Q_OBJECT
    KV_CLASS(TfrmReportOptionsFastReportServerSideSchedule, TfrmReportOptionsFastReportServerSide)

public:
    explicit TfrmReportOptionsFastReportServerSideSchedule(TComponent *AOwner);
    ~TfrmReportOptionsFastReportServerSideSchedule() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    TRORemoteService *ReportsScheduleSvcComp() const { return FBinding.Comp.get(); }
    TInterfacePtr<IReportsScheduleSvc> ReportsScheduleSvc;

private:
    TReportsScheduleBinding FBinding;
};

// The base of the scheduling reports the server answers as a chart.
class TfrmReportOptionsTeeChartServerSideSchedule : public TfrmReportOptionsTeeChartServerSide {
    Q_OBJECT
    KV_CLASS(TfrmReportOptionsTeeChartServerSideSchedule, TfrmReportOptionsTeeChartServerSide)

public:
    explicit TfrmReportOptionsTeeChartServerSideSchedule(TComponent *AOwner);
    ~TfrmReportOptionsTeeChartServerSideSchedule() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    TRORemoteService *ReportsScheduleSvcComp() const { return FBinding.Comp.get(); }
    TInterfacePtr<IReportsScheduleSvc> ReportsScheduleSvc;

private:
    TReportsScheduleBinding FBinding;
};

// "Appointment Resource": one resource or the entry for all (key -1).
class TAppointmentResourceReportCriteriaFrame : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TAppointmentResourceReportCriteriaFrame, TZOLTFrame)

public:
    explicit TAppointmentResourceReportCriteriaFrame(TComponent *AOwner);
    ~TAppointmentResourceReportCriteriaFrame() override;

    void AfterConstruction() override;
    // A picker holding nothing counts as all: a resource 0 would match no booking.
    void FillCriteria(TAppointmentResourceReportCriteria *Criteria) const;
    bool CheckIsNull() const;
    // The chosen resource; -1 for all.
    int ResourceID() const;

    QGroupBox *grpMain = nullptr;
    QLabel *lblSelect = nullptr;
    TAppointmentResourceSelectDataFrame *fraResource = nullptr;
};

// "Appointment Type": one type or the entry for all (key -1).
class TAppointmentTypeReportCriteriaFrame : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TAppointmentTypeReportCriteriaFrame, TZOLTFrame)

public:
    explicit TAppointmentTypeReportCriteriaFrame(TComponent *AOwner);
    ~TAppointmentTypeReportCriteriaFrame() override;

    void AfterConstruction() override;
    void FillCriteria(TAppointmentTypeReportCriteria *Criteria) const;
    // The chosen type; -1 for all.
    int AppointmentTypeID() const;

    QGroupBox *grpMain = nullptr;
    QLabel *lblSelect = nullptr;
    TAppointmentTypeSelectDataFrame *fraType = nullptr;
};

namespace ScheduleReports {
// The value of Name in name=value lines; empty when missing.
QString CustomValue(const QString &CustomStrData, const QString &Name);
int CustomInteger(const QString &CustomStrData, const QString &Name);
// A date text of the lines; Fallback when missing or not a date.
TDateTime CustomDate(const QString &CustomStrData, const QString &Name, TDateTime Fallback);
// "Dates" with "&Start Date" and "&End Date" side by side, both today; the pickers are Owner's.
QGroupBox *DatesBox(TComponent *Owner, QWidget *Parent, TKelDatePicker *&Start,
                    TKelDatePicker *&End);
// The report items' openers in place of their stand-ins.
void RegisterWindows();
} // namespace ScheduleReports
