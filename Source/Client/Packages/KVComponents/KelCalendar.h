#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include "RTL/DateTime.h"

#include <QFlags>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QTableWidget>

#include <functional>
#include <memory>

class QPainter;
class TFont;

enum class TNumberPosition { npCenter, npUpperLeft, npUpperRight, npLowerLeft, npLowerRight };
enum class TDayNameLength { dnSingleLetter, dnAbbreviation, dnWholeWord };

// How a grid cell is being drawn.
enum TGridDrawStateFlag { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)

class TKelCalendar;
// A cell after its background is filled and before its default text: the handler draws on the
// calendar's Canvas. CellDate is the cell's day in its own month (0 for the header and for
// empty cells).
using TDrawCalendarCell = std::function<void(TKelCalendar *Sender, TDateTime CellDate, int ACol,
                                             int ARow, const QRect &ARect, TGridDrawState AState)>;

// A month as a seven-by-seven grid: day names, then six weeks starting on Sunday, the
// neighbouring months' days in their own font and color, today boxed. Every way to a day cell
// picks it: a click (the cell the button is released on), the arrow keys, Home, End, PageUp,
// PageDown and typing its number; Tab leaves the calendar.
class KVCOMPONENTS_EXPORT TKelCalendar : public QTableWidget, public TControl {
    Q_OBJECT
    KV_CLASS(TKelCalendar, TControl)

public:
    explicit TKelCalendar(TComponent *owner = nullptr);
    ~TKelCalendar() override;

    // The shown date with its time of day, which day picks and moves keep.
    TDateTime Date() const { return FDate; }
    // Always recalculates and fires OnChange, also for the date it already has.
    void SetDate(TDateTime value);
    void GoToToday();
    void MoveDate(int DeltaYear, int DeltaMonth, int DeltaDay);
    void PrevMonth() { MoveDate(0, -1, 0); }
    void NextMonth() { MoveDate(0, 1, 0); }
    void PrevYear() { MoveDate(-1, 0, 0); }
    void NextYear() { MoveDate(1, 0, 0); }
    // Months move first, the day kept within the new month; then the days. The date part only.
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
    // Also the grid's Color.
    TColor MonthBackColor() const { return FMonthBackColor; }
    void SetMonthBackColor(TColor value);
    TColor SelectedDateColor() const { return FSelectedDateColor; }
    void SetSelectedDateColor(TColor value);
    TColor OtherMonthsBackColor() const { return FOtherMonthsBackColor; }
    void SetOtherMonthsBackColor(TColor value);
    // The box around today.
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor value);
    // The calendar's own fonts; the setters copy the font given.
    TFont *HeaderFont() const { return FHeaderFont.get(); }
    void SetHeaderFont(TFont *value);
    TFont *MonthFont() const { return FMonthFont.get(); }
    void SetMonthFont(TFont *value);
    TFont *SelectedDateFont() const { return FSelectedDateFont.get(); }
    void SetSelectedDateFont(TFont *value);
    TFont *OtherMonthsFont() const { return FOtherMonthsFont.get(); }
    void SetOtherMonthsFont(TFont *value);
    // Shows "mmmm yyyy" of the date; forgotten when the label is freed.
    QLabel *TitleLabel() const { return FTitleLabel; }
    void SetTitleLabel(QLabel *value);

    // The day number of the first week's Sunday, 1 down to -5.
    int FirstDayStarts() const { return FirstDayStartsValue; }
    // The text of a cell: a day name in row 0, a day number below (empty for another
    // month's day when those are hidden).
    QString CellText(int ACol, int ARow) const;
    // The cell's day in its own month and year; 0 for the header row and empty cells.
    TDateTime CellDate(int ACol, int ARow) const;
    // The user picks the day of a cell (a click or a keyboard move does this).
    void SelectCell(int ACol, int ARow);
    // Draws one cell as the grid paints it: background, OnDrawCalendarCell, the text at its
    // position, today's box.
    void DrawCell(QPainter &Painter, const QRect &ARect, int ACol, int ARow);
    // The painter of the cell being drawn; nullptr outside OnDrawCalendarCell.
    QPainter *Canvas() const { return FCanvas; }

    TNotifyEvent OnClick;
    TDrawCalendarCell OnDrawCalendarCell;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void Recalculate();
    void FillCells();
    std::unique_ptr<TFont> NewFont(const QFont &font, TColor color);
    // Shows the cell under the pressed button as the current one without picking it.
    void TrackPress(const QPoint &pos);

    TColor FHeaderColor;
    TColor FMonthBackColor;
    TColor FSelectedDateColor;
    TColor FOtherMonthsBackColor;
    std::unique_ptr<TFont> FHeaderFont;
    std::unique_ptr<TFont> FMonthFont;
    std::unique_ptr<TFont> FSelectedDateFont;
    std::unique_ptr<TFont> FOtherMonthsFont;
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
    bool FPressed = false;
    QPainter *FCanvas = nullptr;
};

namespace KelCalendar {
KVCOMPONENTS_EXPORT void Register();
} // namespace KelCalendar
