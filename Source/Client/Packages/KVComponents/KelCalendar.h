#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include "RTL/DateTime.h"

#include <QPointer>
#include <QTableWidget>

#include <QLabel>

enum class TNumberPosition { npCenter, npUpperLeft, npUpperRight, npLowerLeft, npLowerRight };
enum class TDayNameLength { dnSingleLetter, dnAbbreviation, dnWholeWord };

// A month as a seven-by-seven grid: day names, then six weeks starting on Sunday, the
// neighbouring months' days in their own colors.
class KVCOMPONENTS_EXPORT TKelCalendar : public QTableWidget, public TControl {
    Q_OBJECT
    KV_CLASS(TKelCalendar, TControl)

public:
    explicit TKelCalendar(TComponent *owner = nullptr);
    ~TKelCalendar() override;

    TDateTime Date() const { return FDate; }
    // Always recalculates and fires OnChange, also for the date it already has.
    void SetDate(TDateTime value);
    void GoToToday();
    void MoveDate(int DeltaYear, int DeltaMonth, int DeltaDay);
    void PrevMonth() { MoveDate(0, -1, 0); }
    void NextMonth() { MoveDate(0, 1, 0); }
    void PrevYear() { MoveDate(-1, 0, 0); }
    void NextYear() { MoveDate(1, 0, 0); }
    // Months move first, the day kept within the new month; then the days.
    static TDateTime ChangeDate(TDateTime SomeDate, int DeltaYear, int DeltaMonth, int DeltaDay);
    static bool IsLeapYear(int Year);
    static int GetDaysInMonth(int Year, int Month);

    bool ShowOtherMonthDays() const { return FShowOtherMonthDays; }
    void SetShowOtherMonthDays(bool value);
    bool HighlightCurrentDate() const { return FHighlightCurrentDate; }
    void SetHighlightCurrentDate(bool value);
    bool ChangeWhenClickOutsideMonth() const { return FChangeWhenClickOutsideMonth; }
    void SetChangeWhenClickOutsideMonth(bool value) { FChangeWhenClickOutsideMonth = value; }
    TDayNameLength DayNameLength() const { return FDayNameLength; }
    void SetDayNameLength(TDayNameLength value);
    TNumberPosition NumberPosition() const { return FNumberPosition; }
    void SetNumberPosition(TNumberPosition value);
    TNumberPosition HeaderTitlePosition() const { return FHeaderTitlePosition; }
    void SetHeaderTitlePosition(TNumberPosition value);
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor value);
    TColor MonthBackColor() const { return FMonthBackColor; }
    void SetMonthBackColor(TColor value);
    TColor SelectedDateColor() const { return FSelectedDateColor; }
    void SetSelectedDateColor(TColor value);
    TColor OtherMonthsBackColor() const { return FOtherMonthsBackColor; }
    void SetOtherMonthsBackColor(TColor value);
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor value);
    // Shows "mmmm yyyy" of the date; forgotten when the label is freed.
    QLabel *TitleLabel() const { return FTitleLabel; }
    void SetTitleLabel(QLabel *value);

    // The day number of the first week's Sunday, 1 down to -5.
    int FirstDayStarts() const { return FirstDayStartsValue; }
    // The text of a cell: a day name in row 0, a day number below (empty for another
    // month's day when those are hidden).
    QString CellText(int ACol, int ARow) const;
    // The user picks the day of a cell (a click or a keyboard move does this).
    void SelectCell(int ACol, int ARow);

    TNotifyEvent OnClick;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Recalculate();
    void FillCells();

    TColor FHeaderColor;
    TColor FMonthBackColor;
    TColor FSelectedDateColor;
    TColor FOtherMonthsBackColor;
    bool FChangeWhenClickOutsideMonth = true;
    TDateTime FDate;
    bool FShowOtherMonthDays = true;
    bool FHighlightCurrentDate = true;
    TColor FHighlightColor;
    bool FUpdating = false;
    int FirstDayStartsValue = 1;
    QPointer<QLabel> FTitleLabel;
    TNumberPosition FNumberPosition = TNumberPosition::npCenter;
    TNumberPosition FHeaderTitlePosition = TNumberPosition::npCenter;
    TDayNameLength FDayNameLength = TDayNameLength::dnAbbreviation;
};

namespace KelCalendar {
KVCOMPONENTS_EXPORT void Register();
} // namespace KelCalendar
