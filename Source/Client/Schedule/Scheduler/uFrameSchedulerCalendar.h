#pragma once

#include "uZOLTFrame.h"

#include "RTL/DateTime.h"

#include <QRect>

#include <functional>

class QLabel;
class TKelCalendar;

// One month tile of the scheduler's calendar strip, 143 x 153: the month's title over a
// calendar that highlights today, hides other months' days and names the days by one letter.
class TfraSchedulerCalendar : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraSchedulerCalendar, TZOLTFrame)

public:
    static constexpr int TileWidth = 143;
    static constexpr int TileHeight = 153;

    // The day the user picked.
    using TChangeProc = std::function<void(TDateTime Date)>;
    // The colour a day's cell is filled with; an invalid colour leaves the calendar's own.
    using TDrawProc = std::function<QColor(TDateTime Date)>;

    explicit TfraSchedulerCalendar(TComponent *AOwner);
    ~TfraSchedulerCalendar() override;

    void Init(int Month, int Year, TChangeProc ChangeProc, TDrawProc Draw);
    // Shows the first day of that month.
    void ChangeMonthYear(int Month, int Year);
    // The first day of the month shown.
    TDateTime MonthDate() const;

    QLabel *lblTitle = nullptr;
    TKelCalendar *calMain = nullptr;

private:
    TChangeProc FChangeProc;
    TDrawProc FDraw;
    bool FSetting = false;
};
