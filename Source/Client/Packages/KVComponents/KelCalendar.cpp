/*
 * Keeps one date and shows its month as a table of drawn cells. Recalculate is the hub: from FDate
 * it works out which day number falls on the first Sunday, rewrites the cell texts and flags,
 * moves the current cell to the date and updates the title label. CellDate and CellText turn a
 * column and row back into a day, and both painting and picking rely on them. Mouse and keyboard
 * input end in SelectCell, which stores the day, recalculates and then notifies. FUpdating marks
 * cell moves made by the code itself, so that they are not taken for a pick.
 */
#include "KelCalendar.h"
#include "KelGauge.h"

#include "UI/Fonts.h"
#include "UI/Graphics.h"
#include "UI/Guard.h"

#include "RTL/FormatUtils.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {
const TClassRegistrar KelCalendarClasses({&TKelCalendar::StaticClassInfo()});

// System colors the platform layer does not name (the caption colors come with the gauge's).
constexpr TColor clScrollBar = TColor(0xFF000000u);
constexpr TColor clInactiveBorder = TColor(0xFF00000Bu);

// The caption and scroll-bar colors the platform layer leaves to the window color.
QColor CalendarColor(TColor color, const QPalette &palette) {
    // These names are resolved against the palette passed in at each call, so a cell drawn after a
    // palette change gets the new colors. Any other color goes on to ColorToQColor.
    switch (color) {
    case clActiveCaption:
        return palette.color(QPalette::Highlight);
    case clCaptionText:
        return palette.color(QPalette::HighlightedText);
    case clInactiveCaption:
    case clInactiveBorder:
        return palette.color(QPalette::Midlight);
    case clScrollBar:
        return palette.color(QPalette::AlternateBase);
    default:
        return ColorToQColor(color, palette);
    }
}

const TEnumInfo &NumberPositionEnumInfo() {
    // The names stand in the order of the TNumberPosition enumerators; a new position has to go
    // into the same place in both. The table is built on the first call, so it is ready whenever
    // the property list asks for it.
    static const TEnumInfo Info(
        QStringLiteral("TNumberPosition"),
        {"npCenter", "npUpperLeft", "npUpperRight", "npLowerLeft", "npLowerRight"});
    return Info;
}

const TEnumInfo &DayNameLengthEnumInfo() {
    static const TEnumInfo Info(QStringLiteral("TDayNameLength"),
                                {"dnSingleLetter", "dnAbbreviation", "dnWholeWord"});
    return Info;
}

// Every cell is drawn by the calendar itself, as a grid with default drawing off.
class TKelCalendarCellDelegate : public QStyledItemDelegate {
public:
    explicit TKelCalendarCellDelegate(TKelCalendar *calendar)
        : QStyledItemDelegate(calendar)
        , FCalendar(calendar) {}
    // The style option supplies just the rectangle. Selection and focus are read from the calendar
    // in DrawCell, so the view's own highlight is not painted.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        Guarded([&] { FCalendar->DrawCell(*painter, option.rect, index.column(), index.row()); });
    }

private:
    TKelCalendar *FCalendar;
};
} // namespace

// The defaults given here equal the values a new calendar starts with in its constructor and
// member initializers. Change both together, or the declared default no longer describes a fresh
// calendar. Date and the four fonts declare none.
KV_BEGIN_CLASS(TKelCalendar, TControl)
    .Property("HeaderFont", &TKelCalendar::HeaderFont, &TKelCalendar::SetHeaderFont)
    .Property("MonthFont", &TKelCalendar::MonthFont, &TKelCalendar::SetMonthFont)
    .Property("SelectedDateFont", &TKelCalendar::SelectedDateFont,
              &TKelCalendar::SetSelectedDateFont)
    .Property("OtherMonthsFont", &TKelCalendar::OtherMonthsFont, &TKelCalendar::SetOtherMonthsFont)
    .Add(ColorPropInfo<TKelCalendar>("HeaderColor", &TKelCalendar::HeaderColor,
                                     &TKelCalendar::SetHeaderColor, clActiveCaption))
    .Add(ColorPropInfo<TKelCalendar>("MonthBackColor", &TKelCalendar::MonthBackColor,
                                     &TKelCalendar::SetMonthBackColor, clWindow))
    .Add(ColorPropInfo<TKelCalendar>("SelectedDateColor", &TKelCalendar::SelectedDateColor,
                                     &TKelCalendar::SetSelectedDateColor, clInactiveBorder))
    .Add(ColorPropInfo<TKelCalendar>("OtherMonthsBackColor", &TKelCalendar::OtherMonthsBackColor,
                                     &TKelCalendar::SetOtherMonthsBackColor, clScrollBar))
    .Property("HighlightCurrentDate", &TKelCalendar::HighlightCurrentDate,
              &TKelCalendar::SetHighlightCurrentDate)
    .Default(true)
    .Add(ColorPropInfo<TKelCalendar>("HighlightColor", &TKelCalendar::HighlightColor,
                                     &TKelCalendar::SetHighlightColor, clInactiveCaption))
    .Property("ShowOtherMonthDays", &TKelCalendar::ShowOtherMonthDays,
              &TKelCalendar::SetShowOtherMonthDays)
    .Default(true)
    .Property("ChangeWhenClickOutsideMonth", &TKelCalendar::ChangeWhenClickOutsideMonth,
              &TKelCalendar::SetChangeWhenClickOutsideMonth)
    .Default(true)
    .Property("Date", &TKelCalendar::Date, &TKelCalendar::SetDate)
    .Enum("NumberPosition", NumberPositionEnumInfo(), &TKelCalendar::NumberPosition,
          &TKelCalendar::SetNumberPosition)
    .Default(int(TNumberPosition::npCenter))
    .Enum("HeaderTitlePosition", NumberPositionEnumInfo(), &TKelCalendar::HeaderTitlePosition,
          &TKelCalendar::SetHeaderTitlePosition)
    .Default(int(TNumberPosition::npCenter))
    .Enum("DayNameLength", DayNameLengthEnumInfo(), &TKelCalendar::DayNameLength,
          &TKelCalendar::SetDayNameLength)
    .Default(int(TDayNameLength::dnAbbreviation));
KV_END_CLASS

TKelCalendar::TKelCalendar(TComponent *owner)
    : QTableWidget(7, 7, nullptr)
    , TControl(owner, this)
    , FHeaderColor(clActiveCaption)
    , FMonthBackColor(clWindow)
    , FSelectedDateColor(clInactiveBorder)
    , FOtherMonthsBackColor(clScrollBar)
    , FDate(::Date())
    , FHighlightColor(clInactiveCaption) {
    QFont bold = font();
    bold.setBold(true);
    FHeaderFont = NewFont(bold, clCaptionText);
    FMonthFont = NewFont(font(), clWindowText);
    FSelectedDateFont = NewFont(font(), clWindowText);
    FOtherMonthsFont = NewFont(font(), clWindowText);
    // The day names are row 0 of the table itself, so the view's own headers are not needed.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // resizeEvent sizes the seven columns and rows to fit the widget, so there is nothing to
    // scroll to.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control of the window, not to the next cell.
    setTabKeyNavigation(false);
    // A view does not take ownership of its delegate; the calendar passed as parent deletes it.
    setItemDelegate(new TKelCalendarCellDelegate(this));
    // Each cell needs its item before the first Recalculate, because FillCells uses what item()
    // returns without a null check.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            setItem(r, c, new QTableWidgetItem);
    Recalculate();
}

// Defined here because the header only forward-declares TFont, and the unique_ptr members need the
// complete type to delete their fonts.
TKelCalendar::~TKelCalendar() = default;

std::unique_ptr<TFont> TKelCalendar::NewFont(const QFont &font, TColor color) {
    auto result = std::make_unique<TFont>(font, color);
    // A font change alters no cell text or date, so a repaint is enough and Recalculate is not
    // run. The handler captures the calendar, which owns the font.
    result->OnChange = [this](TObject *) { viewport()->update(); };
    return result;
}

bool TKelCalendar::IsLeapYear(int Year) {
    // 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
    return Year % 4 == 0 && !(Year % 100 == 0 && Year % 400 != 0);
}

int TKelCalendar::GetDaysInMonth(int Year, int Month) {
    // Month must be 1 to 12, as it indexes the table unchecked.
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[Month - 1] + (Month == 2 && IsLeapYear(Year) ? 1 : 0);
}

TDateTime TKelCalendar::ChangeDate(TDateTime SomeDate, int DeltaYear, int DeltaMonth,
                                   int DeltaDay) {
    int y, m, d;
    DecodeDate(SomeDate, y, m, d);
    // Division and remainder both truncate toward zero, so they keep the sign of DeltaMonth and
    // one correction by 12 is enough. January 2024 moved by -14 gives m = 1 - 2 = -1 and y = 2024
    // - 1 = 2023, then m = 11 and y = 2022: November 2022.
    m += DeltaMonth % 12;
    y += DeltaYear + DeltaMonth / 12;
    if (m > 12) {
        m -= 12;
        ++y;
    } else if (m < 1) {
        m += 12;
        --y;
    }
    // The day is cut to the new month's length before the days are added: 31 January 2024 plus one
    // month and one day becomes 29 February, then 1 March.
    d = std::min(d, GetDaysInMonth(y, m));
    return TDateTime(double(EncodeDate(y, m, d)) + DeltaDay);
}

void TKelCalendar::SetDate(TDateTime value) {
    // The date is stored and the grid rebuilt before OnChange runs, so a handler reads the new
    // date and the matching cells.
    FDate = value;
    Recalculate();
    if (OnChange)
        OnChange(this);
}

void TKelCalendar::GoToToday() {
    // The time of day comes from the old date, so only the day changes.
    SetDate(ComposeDateTime(::Date(), TimeOf(FDate)));
}

void TKelCalendar::MoveDate(int DeltaYear, int DeltaMonth, int DeltaDay) {
    // ChangeDate returns a whole day, so the time of day is put back here.
    SetDate(ComposeDateTime(ChangeDate(FDate, DeltaYear, DeltaMonth, DeltaDay), TimeOf(FDate)));
}

// Defines a setter that stores the value and rebuilds the grid without firing OnChange. Some of
// these properties change the cell texts and which cells are enabled, others just the look;
// Recalculate serves both, since it also repaints.
#define KEL_SETTER(Name, Type)                                                                     \
    void TKelCalendar::Set##Name(Type value) {                                                     \
        F##Name = value;                                                                           \
        Recalculate();                                                                             \
    }
KEL_SETTER(ShowOtherMonthDays, bool)
KEL_SETTER(HighlightCurrentDate, bool)
KEL_SETTER(DayNameLength, TDayNameLength)
KEL_SETTER(NumberPosition, TNumberPosition)
KEL_SETTER(HeaderTitlePosition, TNumberPosition)
KEL_SETTER(HeaderColor, TColor)
KEL_SETTER(SelectedDateColor, TColor)
KEL_SETTER(OtherMonthsBackColor, TColor)
KEL_SETTER(HighlightColor, TColor)
#undef KEL_SETTER

void TKelCalendar::SetMonthBackColor(TColor value) {
    FMonthBackColor = value;
    // The extra call to SetColor is why this setter does not come from KEL_SETTER.
    SetColor(value);
    Recalculate();
}

void TKelCalendar::SetHeaderFont(TFont *value) {
    // This and the next three setters copy into the existing font object, so a pointer obtained
    // earlier from the getter stays valid.
    FHeaderFont->Assign(value);
}
void TKelCalendar::SetMonthFont(TFont *value) {
    FMonthFont->Assign(value);
}
void TKelCalendar::SetSelectedDateFont(TFont *value) {
    FSelectedDateFont->Assign(value);
}
void TKelCalendar::SetOtherMonthsFont(TFont *value) {
    FOtherMonthsFont->Assign(value);
}

void TKelCalendar::SetTitleLabel(QLabel *value) {
    // Null is allowed and ends the updates; a label replaced this way keeps the last text it was
    // given.
    FTitleLabel = value;
    Recalculate();
}

QString TKelCalendar::CellText(int ACol, int ARow) const {
    if (ARow == 0) {
        // All three forms are indexed by column, so entry 0 has to be Sunday, the day CellDate
        // puts in column 0.
        switch (FDayNameLength) {
        case TDayNameLength::dnSingleLetter:
            return QString(QStringLiteral("SMTWTFS").at(ACol));
        case TDayNameLength::dnAbbreviation:
            return FormatSettings().ShortDayNames[ACol];
        case TDayNameLength::dnWholeWord:
            return FormatSettings().LongDayNames[ACol];
        }
    }
    const TDateTime date = CellDate(ACol, ARow);
    // A zero date is the mark for a cell without a day.
    if (double(date) == 0)
        return QString();
    int y, m, d;
    DecodeDate(date, y, m, d);
    return QString::number(d);
}

TDateTime TKelCalendar::CellDate(int ACol, int ARow) const {
    if (ARow < 1)
        return TDateTime();
    int y, m, d;
    DecodeDate(FDate, y, m, d);
    // The day number counted from the 1st of the shown month; it may fall outside the month. If
    // the 1st is a Wednesday, FirstDayStartsValue is -2, and row 2, column 0 gives 14 - 2 + 0 - 7
    // = 5, the first Sunday.
    const int n = ARow * 7 + FirstDayStartsValue + ACol - 7;
    const int days = GetDaysInMonth(y, m);
    if ((n < 1 || n > days) && !FShowOtherMonthDays)
        return TDateTime();
    // Counting on from the 1st carries into the neighbouring months by itself: n = 0 is the last
    // day of the previous month, n = days + 1 the first of the next.
    return TDateTime(double(EncodeDate(y, m, 1)) + n - 1);
}

void TKelCalendar::SelectCell(int ACol, int ARow) {
    const TDateTime day = CellDate(ACol, ARow);
    // There is no day to pick here, but the mouse may have moved the current cell; Recalculate
    // puts it back on FDate. Neither event fires.
    if (double(day) == 0) {
        Recalculate();
        return;
    }
    // Both handlers run after the date and the grid are up to date, OnClick before OnChange.
    FDate = ComposeDateTime(day, TimeOf(FDate));
    Recalculate();
    if (OnClick)
        OnClick(this);
    if (OnChange)
        OnChange(this);
}

void TKelCalendar::Recalculate() {
    // setCurrentCell below leads to currentChanged, which would otherwise pick the cell and come
    // back here.
    if (FUpdating)
        return;
    FUpdating = true;
    int y, m, d;
    DecodeDate(FDate, y, m, d);
    // Sunday 1 ... Friday 6, Saturday 0.
    const int w = DayOfWeek(EncodeDate(y, m, 1)) % 7;
    // The number that the Sunday of the first week would have in this month. A 1st on Sunday (w =
    // 1) gives 1, on Wednesday (w = 4) gives -2. Saturday has w = 0 and needs its own case: 2 - 0
    // would start the grid on the 2nd and lose the 1st.
    FirstDayStartsValue = w == 0 ? -5 : 2 - w;
    // Must follow the new FirstDayStartsValue, which the cell texts depend on, and come before the
    // current cell is set, as that cell may have been disabled in the month shown before.
    FillCells();
    // The inverse of the formula in CellDate. Day 31 in a month starting on Saturday gives 31 + 5
    // = 36, so row 36 / 7 + 1 = 6 and column 1. That is the latest a day can fall, so six weeks
    // are enough.
    const int index = d - FirstDayStartsValue;
    setCurrentCell(index / 7 + 1, index % 7, QItemSelectionModel::ClearAndSelect);
    if (FTitleLabel)
        FTitleLabel->setText(FormatDateTime(QStringLiteral("mmmm yyyy"), FDate));
    viewport()->update();
    FUpdating = false;
}

// The items carry the texts (type-ahead searches them) and which cells can be reached: only
// days. The header and empty cells are disabled, so the keys pass over them.
void TKelCalendar::FillCells() {
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            QTableWidgetItem *cell = item(r, c);
            const QString text = CellText(c, r);
            cell->setText(text);
            cell->setFlags(r > 0 && !text.isEmpty() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                    : Qt::NoItemFlags);
        }
    }
}

void TKelCalendar::DrawCell(QPainter &Painter, const QRect &ARect, int ACol, int ARow) {
    const QString text = CellText(ACol, ARow);
    const TDateTime date = CellDate(ACol, ARow);
    int y, m, d;
    DecodeDate(FDate, y, m, d);
    int cy = 0, cm = 0, cd = 0;
    if (double(date) != 0)
        DecodeDate(date, cy, cm, cd);
    // Comparing the month alone is enough, since the six weeks shown never reach the same month of
    // another year.
    const bool otherMonth = double(date) != 0 && cm != m;
    // Taken from the grid's current cell and not from FDate, so the highlight follows the mouse
    // while the button is held, before a day is picked.
    const bool selected = ARow > 0 && ARow == currentRow() && ACol == currentColumn();

    TGridDrawState state;
    TFont *font = FMonthFont.get();
    TColor back = FMonthBackColor;
    TNumberPosition position = FNumberPosition;
    if (ARow == 0) {
        state |= gdFixed;
        font = FHeaderFont.get();
        back = FHeaderColor;
        position = FHeaderTitlePosition;
    } else if (otherMonth) {
        font = FOtherMonthsFont.get();
        back = FOtherMonthsBackColor;
    }
    // Comes after the choice by row and month, so the selected look wins over the other-month
    // look.
    if (selected) {
        state |= gdSelected;
        if (hasFocus())
            state |= gdFocused;
        font = FSelectedDateFont.get();
        back = FSelectedDateColor;
    }

    Painter.save();
    Painter.fillRect(ARect, CalendarColor(back, palette()));
    Painter.setFont(font->Font());
    Painter.setPen(CalendarColor(font->Color(), palette()));
    Painter.setBrush(CalendarColor(back, palette()));
    if (OnDrawCalendarCell) {
        // This second save keeps the handler's changes to pen, font or clipping away from the
        // default text, which is drawn afterwards in any case.
        Painter.save();
        FCanvas = &Painter;
        try {
            OnDrawCalendarCell(this, date, ACol, ARow, ARect, state);
        } catch (...) {
            // On an exception the pointer is cleared and both saves are undone, since the painter
            // is shared with the cells drawn after this one.
            FCanvas = nullptr;
            Painter.restore();
            Painter.restore();
            throw;
        }
        FCanvas = nullptr;
        Painter.restore();
    }

    const QFontMetrics metrics(font->Font());
    const int tw = metrics.horizontalAdvance(text);
    const int th = metrics.height();
    // The rectangle's right and bottom edges lie outside it, as the grid counts them.
    const int left = ARect.left(), top = ARect.top();
    // QRect::right() would be one less. For a cell at 0 that is 42 wide, right is 42, and a text
    // 14 wide in a right-hand corner starts at 42 - 14 - 2 = 26 and leaves a gap of 2.
    const int right = ARect.left() + ARect.width(), bottom = ARect.top() + ARect.height();
    switch (position) {
    case TNumberPosition::npCenter:
        Painter.drawText(ARect, Qt::AlignCenter, text);
        break;
    case TNumberPosition::npUpperLeft:
        Painter.drawText(QRect(left + 2, top + 2, tw, th), Qt::AlignLeft | Qt::AlignTop, text);
        break;
    case TNumberPosition::npUpperRight:
        Painter.drawText(QRect(right - tw - 2, top + 2, tw, th), Qt::AlignLeft | Qt::AlignTop,
                         text);
        break;
    case TNumberPosition::npLowerLeft:
        Painter.drawText(QRect(left + 2, bottom - th - 2, tw, th), Qt::AlignLeft | Qt::AlignTop,
                         text);
        break;
    case TNumberPosition::npLowerRight:
        Painter.drawText(QRect(right - tw - 2, bottom - th - 2, tw, th),
                         Qt::AlignLeft | Qt::AlignTop, text);
        break;
    }

    // Times are stripped on both sides so that the days are compared. Today gets no box when it
    // shows up as a day of a neighbouring month.
    if (FHighlightCurrentDate && ARow > 0 && !otherMonth && double(date) != 0 &&
        double(DateOf(date)) == double(DateOf(::Date()))) {
        QPen pen(CalendarColor(FHighlightColor, palette()));
        pen.setWidth(2);
        Painter.setPen(pen);
        Painter.setBrush(Qt::NoBrush);
        const QPoint box[] = {
            {left, top}, {right - 1, top}, {right - 1, bottom}, {left, bottom}, {left, top}};
        Painter.drawPolyline(box, 5);
    }
    Painter.restore();
}

void TKelCalendar::resizeEvent(QResizeEvent *event) {
    QTableWidget::resizeEvent(event);
    Guarded([&] {
        const int line = showGrid() ? 1 : 0;
        // Seven cells share the width left after the six lines between them: 300 wide with grid
        // lines gives 294 / 7 = 42. The lower bound of 1 keeps the size positive in a tiny widget.
        const int w = std::max(1, (width() - 6 * line) / 7);
        const int h = std::max(1, (height() - 6 * line) / 7);
        for (int i = 0; i < 7; ++i) {
            setColumnWidth(i, w);
            setRowHeight(i, h);
        }
    });
}

void TKelCalendar::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableWidget::currentChanged(current, previous);
    // What remains is a move made with the keys, which picks at once. Moves by the code itself are
    // skipped, and so are moves under a held button, where the release does the picking.
    if (FUpdating || FPressed || !current.isValid())
        return;
    Guarded([&] { SelectCell(current.column(), current.row()); });
}

void TKelCalendar::TrackPress(const QPoint &pos) {
    const QModelIndex index = indexAt(pos);
    // Header and empty cells are disabled, so dragging across them leaves the last day reached
    // highlighted.
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled) ||
        (index.row() == currentRow() && index.column() == currentColumn()))
        return;
    // Keeps currentChanged from picking the day, so FDate stays as it is and no event fires.
    FUpdating = true;
    setCurrentCell(index.row(), index.column(), QItemSelectionModel::ClearAndSelect);
    FUpdating = false;
}

// The day is picked when the button comes up, on the cell under it: a press on one day that is
// released on another picks the other, as a grid moves its selection with the mouse.
void TKelCalendar::mousePressEvent(QMouseEvent *event) {
    Guarded([&] {
        // The base class handler is not called, so the grid's own press and drag selection does
        // not start; the same holds for moves and releases.
        event->accept();
        if (event->button() != Qt::LeftButton)
            return;
        setFocus(Qt::MouseFocusReason);
        FPressed = true;
        TrackPress(event->position().toPoint());
    });
}

void TKelCalendar::mouseMoveEvent(QMouseEvent *event) {
    Guarded([&] {
        event->accept();
        // FPressed is set by the left button alone, so moving with another button held changes
        // nothing.
        if (FPressed)
            TrackPress(event->position().toPoint());
    });
}

void TKelCalendar::mouseReleaseEvent(QMouseEvent *event) {
    Guarded([&] {
        event->accept();
        if (!FPressed || event->button() != Qt::LeftButton)
            return;
        // Cleared before the pick, so that handlers it runs no longer find a press in progress.
        FPressed = false;
        const QModelIndex index = indexAt(event->position().toPoint());
        // A release on the header or an empty cell also goes to SelectCell, which finds no day and
        // restores the selection. A release outside the cells restores it directly.
        if (index.isValid())
            SelectCell(index.column(), index.row());
        else
            Recalculate();
    });
}

void TKelCalendar::mouseDoubleClickEvent(QMouseEvent *event) {
    // Qt sends the second press of a double click as this event instead of a press. Handling it as
    // one sets FPressed, so the release that follows picks a day again.
    mousePressEvent(event);
}

void KelCalendar::Register() {
    RegisterComponents(QStringLiteral("Quorlan"), {&TKelCalendar::StaticClassInfo()});
}
