#include "KelCalendar.h"

#include "UI/Guard.h"

#include "RTL/FormatUtils.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace {
const TClassRegistrar KelCalendarClasses({&TKelCalendar::StaticClassInfo()});

// System colors the platform layer does not name.
constexpr TColor clScrollBar = TColor(0xFF000000u);
constexpr TColor clActiveCaption = TColor(0xFF000002u);
constexpr TColor clInactiveCaption = TColor(0xFF000003u);
constexpr TColor clCaptionText = TColor(0xFF000009u);
constexpr TColor clInactiveBorder = TColor(0xFF00000Bu);

// The caption and scroll-bar colors the platform layer leaves to the window color.
QColor CalendarColor(TColor color, const QPalette &palette) {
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

int PrevMonthDays(int year, int month) {
    return month == 1 ? TKelCalendar::GetDaysInMonth(year - 1, 12)
                      : TKelCalendar::GetDaysInMonth(year, month - 1);
}
} // namespace

KV_BEGIN_CLASS(TKelCalendar, TControl)
    .Property("ShowOtherMonthDays", &TKelCalendar::ShowOtherMonthDays,
              &TKelCalendar::SetShowOtherMonthDays)
    .Default(true)
    .Property("HighlightCurrentDate", &TKelCalendar::HighlightCurrentDate,
              &TKelCalendar::SetHighlightCurrentDate)
    .Default(true)
    .Property("ChangeWhenClickOutsideMonth", &TKelCalendar::ChangeWhenClickOutsideMonth,
              &TKelCalendar::SetChangeWhenClickOutsideMonth)
    .Default(true);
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
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            setItem(r, c, new QTableWidgetItem);
    connect(this, &QTableWidget::cellClicked, this,
            [this](int row, int col) { Guarded([&] { SelectCell(col, row); }); });
    Recalculate();
}

TKelCalendar::~TKelCalendar() = default;

bool TKelCalendar::IsLeapYear(int Year) {
    return Year % 4 == 0 && !(Year % 100 == 0 && Year % 400 != 0);
}

int TKelCalendar::GetDaysInMonth(int Year, int Month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[Month - 1] + (Month == 2 && IsLeapYear(Year) ? 1 : 0);
}

TDateTime TKelCalendar::ChangeDate(TDateTime SomeDate, int DeltaYear, int DeltaMonth,
                                   int DeltaDay) {
    int y, m, d;
    DecodeDate(SomeDate, y, m, d);
    m += DeltaMonth % 12;
    y += DeltaYear + DeltaMonth / 12;
    if (m > 12) {
        m -= 12;
        ++y;
    } else if (m < 1) {
        m += 12;
        --y;
    }
    d = std::min(d, GetDaysInMonth(y, m));
    return TDateTime(double(EncodeDate(y, m, d)) + DeltaDay);
}

void TKelCalendar::SetDate(TDateTime value) {
    FDate = DateOf(value);
    Recalculate();
    if (OnChange)
        OnChange(this);
}

void TKelCalendar::GoToToday() {
    SetDate(::Date());
}

void TKelCalendar::MoveDate(int DeltaYear, int DeltaMonth, int DeltaDay) {
    SetDate(ChangeDate(FDate, DeltaYear, DeltaMonth, DeltaDay));
}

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
KEL_SETTER(MonthBackColor, TColor)
KEL_SETTER(SelectedDateColor, TColor)
KEL_SETTER(OtherMonthsBackColor, TColor)
KEL_SETTER(HighlightColor, TColor)
#undef KEL_SETTER

void TKelCalendar::SetTitleLabel(QLabel *value) {
    FTitleLabel = value;
    Recalculate();
}

QString TKelCalendar::CellText(int ACol, int ARow) const {
    if (ARow == 0) {
        switch (FDayNameLength) {
        case TDayNameLength::dnSingleLetter:
            return QString(QStringLiteral("SMTWTFS").at(ACol));
        case TDayNameLength::dnAbbreviation:
            return FormatSettings().ShortDayNames[ACol];
        case TDayNameLength::dnWholeWord:
            return FormatSettings().LongDayNames[ACol];
        }
    }
    int y, m, d;
    DecodeDate(FDate, y, m, d);
    int n = ARow * 7 + FirstDayStartsValue + ACol - 7;
    const int days = GetDaysInMonth(y, m);
    if (n < 1 || n > days) {
        if (!FShowOtherMonthDays)
            return QString();
        n = n < 1 ? n + PrevMonthDays(y, m) : n - days;
    }
    return QString::number(n);
}

void TKelCalendar::SelectCell(int ACol, int ARow) {
    const QString text = ARow > 0 ? CellText(ACol, ARow) : QString();
    if (text.isEmpty()) {
        Recalculate();
        return;
    }
    const int d = text.toInt();
    int y, m, day;
    DecodeDate(FDate, y, m, day);
    if (ARow == 1 && d > 8) {
        FDate = EncodeDate(m == 1 ? y - 1 : y, m == 1 ? 12 : m - 1, d);
        Recalculate();
    } else if (ARow >= 5 && d < 15) {
        FDate = EncodeDate(m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, d);
        Recalculate();
    } else {
        FDate = EncodeDate(y, m, d);
        Recalculate();
    }
    if (OnClick)
        OnClick(this);
    if (OnChange)
        OnChange(this);
}

void TKelCalendar::Recalculate() {
    if (FUpdating)
        return;
    FUpdating = true;
    int y, m, d;
    DecodeDate(FDate, y, m, d);
    // Sunday 1 ... Friday 6, Saturday 0.
    const int w = DayOfWeek(EncodeDate(y, m, 1)) % 7;
    FirstDayStartsValue = w == 0 ? -5 : 2 - w;
    FillCells();
    const int index = d - FirstDayStartsValue;
    setCurrentCell(index / 7 + 1, index % 7, QItemSelectionModel::ClearAndSelect);
    if (FTitleLabel)
        FTitleLabel->setText(FormatDateTime(QStringLiteral("mmmm yyyy"), FDate));
    FUpdating = false;
}

void TKelCalendar::FillCells() {
    int y, m, d;
    DecodeDate(FDate, y, m, d);
    const int today = int(double(::Date()));
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            QTableWidgetItem *cell = item(r, c);
            const QString text = CellText(c, r);
            cell->setText(text);
            cell->setTextAlignment(Qt::AlignCenter);
            Qt::ItemFlags flags = Qt::ItemIsEnabled;
            if (r > 0 && !text.isEmpty())
                flags |= Qt::ItemIsSelectable;
            cell->setFlags(flags);
            TColor back = FMonthBackColor;
            QFont font = this->font();
            if (r == 0) {
                back = FHeaderColor;
                font.setBold(true);
                cell->setForeground(CalendarColor(clCaptionText, palette()));
            } else {
                const int n = text.toInt();
                const bool other = (r == 1 && n > 8) || (r >= 5 && n < 15);
                if (other && !text.isEmpty()) {
                    back = FOtherMonthsBackColor;
                    cell->setForeground(ColorToQColor(clGray));
                } else {
                    cell->setForeground(palette().text());
                }
                const bool isToday =
                    !other && !text.isEmpty() && int(double(EncodeDate(y, m, n))) == today;
                if (isToday && FHighlightCurrentDate)
                    font.setUnderline(true);
            }
            cell->setFont(font);
            cell->setBackground(CalendarColor(back, palette()));
        }
    }
}

void TKelCalendar::resizeEvent(QResizeEvent *event) {
    QTableWidget::resizeEvent(event);
    Guarded([&] {
        const int line = showGrid() ? 1 : 0;
        const int w = std::max(1, (width() - 6 * line) / 7);
        const int h = std::max(1, (height() - 6 * line) / 7);
        for (int i = 0; i < 7; ++i) {
            setColumnWidth(i, w);
            setRowHeight(i, h);
        }
    });
}

void TKelCalendar::keyPressEvent(QKeyEvent *event) {
    Guarded([&] {
        int row = currentRow(), col = currentColumn();
        switch (event->key()) {
        case Qt::Key_Left:
            --col;
            break;
        case Qt::Key_Right:
            ++col;
            break;
        case Qt::Key_Up:
            --row;
            break;
        case Qt::Key_Down:
            ++row;
            break;
        default:
            QTableWidget::keyPressEvent(event);
            return;
        }
        event->accept();
        if (row >= 1 && row <= 6 && col >= 0 && col <= 6)
            SelectCell(col, row);
    });
}

void KelCalendar::Register() {
    RegisterComponents(QStringLiteral("Quorlan"), {&TKelCalendar::StaticClassInfo()});
}
