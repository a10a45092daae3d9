#pragma once

#include "uKelvaEditorDA.h"

#include "RTL/DateTime.h"

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class TAppointmentResourceSelectDataFrame;
class TDBEdit;
class TKelDBDatePicker;
class TKelDBIDComboBox;
class TZOLTDBTimeEdit;
class TfraColorPickerDA;
class TfrmRichViewEditSubform;

namespace AppointmentEventEditor {
// A new event as an MDI child on the date, at the time, for the resource (-1: every resource).
bool AddEvent(TDateTime Date, TDateTime Time, int ResourceID, QWidget *ParentForm);
// Brings an open editor of the event to the front, else opens one.
bool EditEvent(int EventID, QWidget *ParentForm);
// The editor in place of its stand-in under "Scheduler Events".
void RegisterWindows();
} // namespace AppointmentEventEditor

// One scheduler event ("AppointmentEventEditor" of "AppointmentSvc"): a named block on a
// resource's schedule, on one date or recurring daily, weekly on chosen weekdays, monthly on a
// day, or yearly on a month and day; with an optional date range, a time range (or a marker that
// blocks no time), colours and comments. The server checks the row; its complaints show at the
// description, the "Weekly" button, the day and month boxes and the dates.
class TfrmAppointmentEventEditor final : public TfrmKelvaEditorDA {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentEventEditor, TfrmKelvaEditorDA)

public:
    explicit TfrmAppointmentEventEditor(TComponent *AOwner);
    ~TfrmAppointmentEventEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // DeleteAppointmentEvent of the server for a key of 1 or more.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    bool Add(TDateTime PassedDate, TDateTime PassedTime, int ResourceID, QWidget *AParentForm);
    bool Edit(int ID, QWidget *AParentForm) override;
    bool Edit(const QString &ID, QWidget *AParentForm) override {
        return Edit(ID.toInt(), AParentForm);
    }
    using TfrmKelvaEditorDA::Add;
    using TfrmKelvaEditorDA::Edit;

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    QString NeedTableName() override;
    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;

    // The date the range buttons start from; the system's date unless a test sets it.
    std::function<TDateTime()> Today;

    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabComments = nullptr;
    TDBEdit *edtDescription = nullptr;
    TAppointmentResourceSelectDataFrame *fraResource = nullptr;
    QCheckBox *chkEntireDay = nullptr;
    QWidget *pnlTimes = nullptr;
    TZOLTDBTimeEdit *edtStartTime = nullptr;
    TZOLTDBTimeEdit *edtEndTime = nullptr;
    QSpinBox *edtDuration = nullptr;
    QRadioButton *rbnSingleDate = nullptr;
    QRadioButton *rbnDaily = nullptr;
    QRadioButton *rbnWeekly = nullptr;
    QRadioButton *rbnMonthly = nullptr;
    QRadioButton *rbnYearly = nullptr;
    QWidget *pnlSingleDate = nullptr;
    TKelDBDatePicker *fdpDate = nullptr;
    QWidget *pnlDaily = nullptr;
    QWidget *pnlWeekly = nullptr;
    // Sunday first.
    std::array<QCheckBox *, 7> chkDays{};
    QWidget *pnlMonthly = nullptr;
    TDBEdit *edtMonthDay = nullptr;
    QWidget *pnlYearly = nullptr;
    TDBEdit *edtYearDay = nullptr;
    TKelDBIDComboBox *cbxMonth = nullptr;
    QGroupBox *grpDateRange = nullptr;
    QRadioButton *rbnNoDates = nullptr;
    QRadioButton *rbnStartDateOnly = nullptr;
    QRadioButton *rbnStartAndEndDate = nullptr;
    QLabel *lblStartDate = nullptr;
    TKelDBDatePicker *fdpStartDate = nullptr;
    QLabel *lblEndDate = nullptr;
    TKelDBDatePicker *fdpEndDate = nullptr;
    TfraColorPickerDA *fraColors = nullptr;

private:
    void BuildControls();
    QWidget *BuildTimes(QWidget *Parent);
    QWidget *BuildOccurrence(QWidget *Parent);
    QWidget *BuildDateRange(QWidget *Parent);
    // The controls from the record: everything, or what depends on Field.
    void DataChanged(TField *Field);
    void TypeClicked(QRadioButton *Button);
    void RangeClicked(QRadioButton *Button);
    void DaysClicked();
    void DurationTyped();
    void ShowDuration();
    void ShowPanels();
    void EnsureComments();
    QString FieldText(const char *Name) const;

    TDateTime FPassedDate;
    TDateTime FPassedTime;
    int FResourceID = 0;
    bool FUpdating = false;
    bool FOpen = false;
    TfrmRichViewEditSubform *FComments = nullptr;
};
