#pragma once

#include "uZOLTDBForm.h"

#include "RTL/DateTime.h"

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QToolBar;
class QWidget;
class TAppointmentFinderSvcClient;
class TAppointmentResourceSelectDataFrame;
class TDataSource;
class TKelDatePicker;
class TMemDataSet;
class TdxDBGrid;

namespace AppointmentFinder {
// The finder beside ParentForm (a scheduler window, or none); the window other windows open by
// ScheduleWindows::AppointmentFinder.
void Open(QWidget *ParentForm);
void RegisterWindows();
} // namespace AppointmentFinder

// The "Free Slot Finder": a stay-on-top window that asks the server for open time in a date
// range, a time window, of a minimum length, on chosen weekdays, for one resource or all, holding
// fewer than a number of appointments; lists what it finds and opens the scheduler at the chosen
// slot.
class TfrmAppointmentFinder final : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentFinder, TfrmZOLTDBForm)

public:
    explicit TfrmAppointmentFinder(TComponent *AOwner);
    ~TfrmAppointmentFinder() override;

    // Remembers the parent (normally a scheduler window), centres on it and shows.
    void Open(QWidget *ParentForm);
    // "Click here to begin search...": checks, asks the server once, lists the answer.
    void Search();
    // The scheduler at the focused result's date, start and resource.
    void OpenScheduleToSlot();

    QToolBar *tbrMain = nullptr;
    QAction *actOpenSchedule = nullptr;
    QAction *actHelp = nullptr;
    QAction *actClose = nullptr;
    QTabWidget *pgcMain = nullptr;
    QWidget *tabCriteria = nullptr;
    QWidget *tabResults = nullptr;
    TKelDatePicker *fdpStartDate = nullptr;
    TKelDatePicker *fdpEndDate = nullptr;
    QTimeEdit *edtStartTime = nullptr;
    QTimeEdit *edtEndTime = nullptr;
    QSpinBox *edtMinDuration = nullptr;
    // Sunday first.
    std::array<QCheckBox *, 7> chkDays{};
    TAppointmentResourceSelectDataFrame *fraResource = nullptr;
    QSpinBox *edtMaxAppointments = nullptr;
    QPushButton *btnSearch = nullptr;
    TMemDataSet *cdsResults = nullptr;
    TDataSource *dsrResults = nullptr;
    TdxDBGrid *grdResults = nullptr;
    QLabel *lblNoResults = nullptr;
    QMenu *popResults = nullptr;
    QAction *actOpenScheduler = nullptr;

private:
    void BuildCriteria();
    void BuildResults();
    bool Problem(QWidget *Control, const QString &Message);
    void ShowCommands();

    QWidget *FParentForm = nullptr;
    std::unique_ptr<TAppointmentFinderSvcClient> FClient;
};
