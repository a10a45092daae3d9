#pragma once

#include "uZOLTConfigureInclude.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class TInspector;
class TInspectorCheckRow;

// "Scheduler Settings": the logged-in user's own options of the book (section "Users"):
// "SchedulerHistorySize" (shown, not changed), "SchedulerAutoRefresh" (seconds, 30 to 900; 0 is
// off), "ShowCanceledAppointments" and "SchedulerOpenToTime" (-1 the current time, else the
// hour). Values out of range are shown and saved clamped.
class TfrmSchedulerSettings : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmSchedulerSettings, TfrmZOLTConfigurePanel)

public:
    explicit TfrmSchedulerSettings(TComponent *AOwner);
    ~TfrmSchedulerSettings() override;
    void DoInit() override;
    void DoSave() override;

    QSpinBox *udHistorySize = nullptr;
    QCheckBox *chkAutoRefresh = nullptr;
    QLabel *lblAutoRefresh = nullptr;
    QSpinBox *udAutoRefresh = nullptr;
    QCheckBox *chkShowCanceled = nullptr;
    QComboBox *cboOpenToTime = nullptr;

private:
    void UpdateAutoRefresh();
};

// "Global Scheduler Settings": the cell size of the book and the length of a new appointment
// for every user (section "Application": "AppointmentInterval", "AppointmentDuration"), each one
// of 5, 10, 15, 20, 30 or 60 minutes; any other stored value shows and saves as 5. "Use Chart
// Number" is shown off: it keeps nothing.
class TfrmGlobalSchedulerSettings : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmGlobalSchedulerSettings, TfrmZOLTConfigurePanel)

public:
    explicit TfrmGlobalSchedulerSettings(TComponent *AOwner);
    ~TfrmGlobalSchedulerSettings() override;
    void DoInit() override;
    void DoSave() override;

    QComboBox *cboInterval = nullptr;
    QComboBox *cboDuration = nullptr;
    QCheckBox *chkUseChartNumber = nullptr;
};

// "Scheduling Data Validation": whether a new patient's appointment needs the SSN
// ("ScheduleReqSSNNewPat") and the birth date ("ScheduleReqBirthDateNewPat"); rows "True" or
// "False".
class TfrmScheduleDataValidation : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmScheduleDataValidation, TfrmZOLTConfigurePanel)

public:
    explicit TfrmScheduleDataValidation(TComponent *AOwner);
    ~TfrmScheduleDataValidation() override;
    void DoInit() override;
    void DoSave() override;

    TInspector *insMain = nullptr;
    TInspectorCheckRow *rowReqSSN = nullptr;
    TInspectorCheckRow *rowReqBirthDate = nullptr;
};

// The three panels in place of their stand-ins on the module's configuration items.
void RegisterSchedulerSettingsPanels();
