#pragma once

#include "uZOLTReportGeneric.h"
#include "uZOLTReportOptions.h"

#include "RTL/DateTime.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TAppointmentTypeReportCriteriaFrame;
class TKelDatePicker;
class TMemDataSet;
class TfraAppointmentResourceSelect;

namespace TimeBreakdown {

// A stage of a visit with the column of its time and its captions in the two lists.
struct TStage {
    const char *Code;
    const char *Column;
    QString StartCaption;
    QString EndCaption;
};
// Arrived, with nurse, in room, being seen, ready to check out, complete.
const std::array<TStage, 6> &Stages();
// The stage of a code; -1 when none.
int StageIndex(const QString &Code);

struct TTimePeriod {
    QString StartTime;
    QString EndTime;
    QString Description;
    int OrderID = 0;
};

struct TTimeBreakdownResult {
    float Avg = 0;
    int Count = 0;
    int Min = 10000;
    int Max = 0;
    QString Desc;
    QString First;
    QString Second;
};

// A booking's stage times by stage, empty where it never reached the stage.
using TStageTimes = std::array<std::optional<TDateTime>, 6>;

// Per period in OrderID order: the minutes between the times of day of its two stages; a
// booking missing either time, or 0 minutes apart, is not counted.
std::vector<TTimeBreakdownResult> Compute(std::vector<TTimePeriod> Periods,
                                          const std::vector<TStageTimes> &Rows);
// Count, minimum, maximum and truncated average as printed; "-" for all three without a count.
struct TPrintedResult {
    QString Count, Minimum, Maximum, Average;
};
TPrintedResult Printed(const TTimeBreakdownResult &Result);

} // namespace TimeBreakdown

// "Appointment Time Breakdown": per chosen period, how many bookings were measured and their
// shortest, longest and average minutes.
class TfrmAppointmentTimeBreakdown : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentTimeBreakdown, TfrmZOLTReportGeneric)

public:
    struct TAppointmentTimeBreakdownOptions {
        // 0: unbounded.
        TDateTime StartDate{};
        TDateTime EndDate{};
        // Above 0: that one alone.
        int ResourceID = -1;
        int AppointmentTypeID = -1;
        bool Preview = false;
        std::vector<TimeBreakdown::TTimePeriod> TimePeriods;
    };

    explicit TfrmAppointmentTimeBreakdown(TComponent *AOwner);
    ~TfrmAppointmentTimeBreakdown() override;

    // Reads the bookings (every value bound) and fills the rows.
    void Fill();
    void AppointmentTimeBreakdown();

    TAppointmentTimeBreakdownOptions Options;
    // Description, Count, Minimum, Maximum, Average.
    TMemDataSet *cdsResults = nullptr;
};

// "Appointment Time Breakdown Options": the range, the periods chosen and their order, one
// resource or all, one appointment type or all.
class TfrmAppointmentTimeBreakdownOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentTimeBreakdownOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmAppointmentTimeBreakdownOptions(TComponent *AOwner);
    ~TfrmAppointmentTimeBreakdownOptions() override;

    void FormNeedString(int Kind, QString &Value) override;
    bool CheckValidity() override;
    void OpenDataSets() override;
    void Print(bool Preview) override;

    // The periods in list order, each with its OrderID.
    std::vector<TimeBreakdown::TTimePeriod> Periods() const;
    QStringList Description() const;
    // The chosen pair appended; false with the message at its control when refused.
    bool AddPeriod();
    void AddAllPeriods();
    void RemovePeriod();
    void RemoveAllPeriods();
    void MovePeriod(int Delta);
    void UpdateActions();

    TKelDatePicker *fdpStartDate = nullptr;
    TKelDatePicker *fdpEndDate = nullptr;
    QComboBox *cbxStart = nullptr;
    QComboBox *cbxEnd = nullptr;
    QPushButton *btnAdd = nullptr;
    QListWidget *lstPeriods = nullptr;
    QLabel *lblEmpty = nullptr;
    QAction *actMoveUp = nullptr;
    QAction *actMoveDown = nullptr;
    QAction *actRemove = nullptr;
    QAction *actRemoveAll = nullptr;
    QAction *actAddAll = nullptr;
    TfraAppointmentResourceSelect *fraResource = nullptr;
    TAppointmentTypeReportCriteriaFrame *fraType = nullptr;

private:
    void Append(int Start, int End);
};

class TAppointmentTimeBreakdownWrapper : public TZOLTReportOptionsPlugInWrapper {
public:
    TAppointmentTimeBreakdownWrapper();
};
