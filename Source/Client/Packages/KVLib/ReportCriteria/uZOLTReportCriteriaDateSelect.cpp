/*
 * Keeps a list of named ranges and two date pickers in step, so that a report's date criterion can
 * be read from them. Choosing a range runs UpdateFormInfo, which works out both dates from
 * CurrentDate; a change in a picker runs DateChange, which turns the range to "Custom". Both paths
 * share FUpdating, which stops one from setting off the other. The values object stores no dates,
 * just a pointer to the frame. SetDefaults has to fill the list before a range can be chosen by
 * its caption.
 */
#include "uZOLTReportCriteriaDateSelect.h"

#include "uZOLTDateTimeLib.h"

#include "KelDatePicker.h"

#include "ZOLTServerReportLib_Intf.h"

#include "UI/Guard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The values are the row numbers of the combo box and the indexes of RangeCaptions, so both lists
// must keep the same order: drThisMonth is 4, and row 4 reads "This month".
enum TRange {
    drCustom,
    drAllDates,
    drToday,
    drThisWeek,
    drThisMonth,
    drThisMonthToDate,
    drThisQuarter,
    drThisQuarterToDate,
    drThisYear,
    drThisYearToDate,
    drLastWeek,
    drLastMonth,
    drLastMonthToDate,
    drLastQuarter,
    drLastQuarterToDate,
    drLastYear,
    drLastYearToDate,
};

// The captions are keys as well as labels: SelectCaption finds a row by its text and IsAll
// compares with it, so no two may be alike.
const char *const RangeCaptions[] = {
    "Custom",
    "All dates",
    "Today",
    "This week",
    "This month",
    "This month-to-date",
    "This quarter",
    "This quarter-to-date",
    "This year",
    "This year-to-date",
    "Last week",
    "Last month",
    "Last month-to-date",
    "Last quarter",
    "Last quarter-to-date",
    "Last year",
    "Last year-to-date",
};

// The same day Months earlier, on the month's last day when it is shorter.
TDateTime MonthsBefore(TDateTime Day, int Months) {
    int Year, Month, DayOfMonth;
    DecodeDate(Day, Year, Month, DayOfMonth);
    // Counting in whole months lets the subtraction cross a year: January 2024 less 1 is 2024 * 12
    // + 0 - 1 = 24287, which gives year 2023 and, from remainder 11, month 12.
    int Index = Year * 12 + (Month - 1) - Months;
    Year = Index / 12;
    Month = Index % 12 + 1;
    const TDateTime First = EncodeDate(Year, Month, 1);
    const TDateTime Last = ZOLTDateTimeLib::MonthEndDate(First);
    int LastYear, LastMonth, LastDay;
    DecodeDate(Last, LastYear, LastMonth, LastDay);
    // The day is cut to the month's length: 31 March 2024 less one month becomes 29 February,
    // since EncodeDate has no 31 February to give.
    return EncodeDate(Year, Month, std::min(DayOfMonth, LastDay));
}

// Drops the time of day: the whole part of a TDateTime counts days and the fraction is the time,
// so 45000.75 becomes 45000.
TDateTime DatePart(TDateTime Value) {
    return TDateTime(std::floor(double(Value)));
}

} // namespace

// -- values --

TZOLTCriteriaDateSelectValues::TZOLTCriteriaDateSelectValues(TZOLTCriteriaDateSelect *AOwner)
    : FOwner(AOwner) {
    // Q_ASSERT checks only in builds with assertions on; the throw keeps the rule in the others.
    Q_ASSERT(FOwner);
    if (!FOwner)
        throw EAssertionFailed(QStringLiteral("The date values need their frame"));
}

TZOLTCriteriaDateSelectValues::~TZOLTCriteriaDateSelectValues() = default;

bool TZOLTCriteriaDateSelectValues::IsAll() const {
    return FOwner->IsAll();
}

void TZOLTCriteriaDateSelectValues::SetIsAll(bool Value) {
    if (Value)
        FOwner->All();
}

TDateTime TZOLTCriteriaDateSelectValues::StartDate() const {
    return FOwner->fdpStartDate->SelectedDate();
}

void TZOLTCriteriaDateSelectValues::SetStartDate(TDateTime Value) {
    FOwner->fdpStartDate->SetSelectedDate(Value);
}

TDateTime TZOLTCriteriaDateSelectValues::EndDate() const {
    return FOwner->fdpEndDate->SelectedDate();
}

void TZOLTCriteriaDateSelectValues::SetEndDate(TDateTime Value) {
    FOwner->fdpEndDate->SetSelectedDate(Value);
}

// -- the frame --

KV_DEFINE_CLASS(TZOLTCriteriaDateSelect, TZOLTReportCriteriaFrame)

TDateTime TZOLTCriteriaDateSelect::AllStartDate() {
    return EncodeDate(1850, 1, 1);
}

TDateTime TZOLTCriteriaDateSelect::AllEndDate() {
    return EncodeDate(3000, 1, 1);
}

TZOLTCriteriaDateSelect::TZOLTCriteriaDateSelect(TComponent *AOwner)
    : TZOLTReportCriteriaFrame(AOwner)
    , CurrentDate([] { return Date(); }) {
    boxDates = PlaceGroupBox(QStringLiteral("Dates"));
    auto *Grid = new QGridLayout(boxDates);
    lblDateRange = new QLabel(QStringLiteral("Date Range"), boxDates);
    cbxDateRange = new QComboBox(boxDates);
    cbxDateRange->setObjectName(QStringLiteral("cbxDateRange"));
    lblDateRange->setBuddy(cbxDateRange);
    fdpStartDate = new TKelDatePicker(this);
    fdpStartDate->SetName(QStringLiteral("fdpStartDate"));
    fdpStartDate->setParent(boxDates);
    lblTo = new QLabel(QStringLiteral("to"), boxDates);
    fdpEndDate = new TKelDatePicker(this);
    fdpEndDate->SetName(QStringLiteral("fdpEndDate"));
    fdpEndDate->setParent(boxDates);
    Grid->addWidget(lblDateRange, 0, 0);
    Grid->addWidget(cbxDateRange, 0, 1, 1, 3);
    Grid->addWidget(fdpStartDate, 1, 1);
    Grid->addWidget(lblTo, 1, 2);
    Grid->addWidget(fdpEndDate, 1, 3);
    for (TKelDatePicker *Picker : {fdpStartDate, fdpEndDate}) {
        // FillCriteria passes both dates on without checking for an empty one, so clearing is
        // turned off.
        Picker->SetAbleToClear(false);
        Picker->OnChange = [this](TObject *) { DateChange(); };
    }
    connect(cbxDateRange, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { UpdateFormInfo(); }); });
    FValues = std::make_unique<TZOLTCriteriaDateSelectValues>(this);
}

TZOLTCriteriaDateSelect::~TZOLTCriteriaDateSelect() {
    // The values go before the controls they read.
    FValues.reset();
}

void TZOLTCriteriaDateSelect::SetDefaults() {
    TZOLTReportCriteriaFrame::SetDefaults();
    {
        // Clearing the list and adding its first row both move the current index; unblocked, that
        // would run UpdateFormInfo on a half-filled list. The clear also keeps a second call from
        // doubling the rows.
        const QSignalBlocker Quiet(cbxDateRange);
        cbxDateRange->clear();
        for (const char *Caption : RangeCaptions)
            cbxDateRange->addItem(QString::fromLatin1(Caption));
    }
    Today();
}

void TZOLTCriteriaDateSelect::UpdateFormInfo() {
    if (FUpdating)
        return;
    // Lowers the flag on every way out, the early returns for "Custom" and unknown rows included;
    // left up, it would make later range choices do nothing.
    struct TGuard {
        bool &Flag;
        explicit TGuard(bool &AFlag)
            : Flag(AFlag) {
            Flag = true;
        }
        ~TGuard() { Flag = false; }
    } Guard(FUpdating);

    const int Range = cbxDateRange->currentIndex();
    const bool ShowDates = Range != drAllDates;
    fdpStartDate->setVisible(ShowDates);
    lblTo->setVisible(ShowDates);
    fdpEndDate->setVisible(ShowDates);

    using L = ZOLTDateTimeLib;
    const TDateTime T = DatePart(CurrentDate());
    // Both dates start as today, so "Today" needs no work and the current to-date ranges move only
    // the start.
    TDateTime Start = T;
    TDateTime End = T;
    switch (Range) {
    case drCustom:
    // Row -1 means no row is chosen, as when SelectCaption finds no match; the dates then stay as
    // they are.
    case -1:
        return;
    case drAllDates:
        // Inside the system's dates, as All sets them.
        Start = AllStartDate();
        End = AllEndDate();
        break;
    case drToday:
        break;
    case drThisWeek:
        Start = L::WeekStartDate(T);
        End = L::WeekEndDate(T);
        break;
    case drThisMonth:
        Start = L::MonthStartDate(T);
        End = L::MonthEndDate(T);
        break;
    case drThisMonthToDate:
        Start = L::MonthStartDate(T);
        break;
    case drThisQuarter:
        Start = L::QuarterStartDate(T);
        End = L::QuarterEndDate(T);
        break;
    case drThisQuarterToDate:
        Start = L::QuarterStartDate(T);
        break;
    case drThisYear:
        Start = L::YearStartDate(T);
        End = L::YearEndDate(T);
        break;
    case drThisYearToDate:
        Start = L::YearStartDate(T);
        break;
    case drLastWeek:
        // Seven days back is the same weekday one week earlier: from Wednesday 15 May 2024 that is
        // 8 May, giving 5 to 11 May.
        Start = L::WeekStartDate(T - 7);
        End = L::WeekEndDate(T - 7);
        break;
    case drLastMonth:
    case drLastMonthToDate: {
        const TDateTime D = MonthsBefore(T, 1);
        Start = L::MonthStartDate(D);
        // The to-date form ends on the matching day of the earlier month: on 15 May 2024 it gives
        // 1 to 15 April, while the full month runs to 30 April.
        End = Range == drLastMonth ? L::MonthEndDate(D) : D;
        break;
    }
    case drLastQuarter:
    case drLastQuarterToDate: {
        // Three months back always falls in the previous quarter: 15 May 2024 becomes 15 February,
        // so with calendar quarters the range is 1 January to 31 March, or to 15 February for
        // to-date.
        const TDateTime D = MonthsBefore(T, 3);
        Start = L::QuarterStartDate(D);
        End = Range == drLastQuarter ? L::QuarterEndDate(D) : D;
        break;
    }
    case drLastYear:
    case drLastYearToDate: {
        // Twelve months back rather than 365 days, so leap years don't shift the day; 29 February
        // 2024 becomes 28 February 2023.
        const TDateTime D = MonthsBefore(T, 12);
        Start = L::YearStartDate(D);
        End = Range == drLastYear ? L::YearEndDate(D) : D;
        break;
    }
    default:
        return;
    }
    // FUpdating is still up here, so the pickers' OnChange can't turn the range just chosen into
    // "Custom".
    fdpStartDate->SetSelectedDate(DatePart(Start));
    fdpEndDate->SetSelectedDate(DatePart(End));
}

void TZOLTCriteriaDateSelect::DateChange() {
    if (FUpdating)
        return;
    // Raised while the combo box moves to "Custom", so the UpdateFormInfo this sets off returns at
    // once.
    FUpdating = true;
    struct TClear {
        bool &Flag;
        ~TClear() { Flag = false; }
    } Clear{FUpdating};
    cbxDateRange->setCurrentIndex(drCustom);
}

void TZOLTCriteriaDateSelect::FillCriteria(TZOLTReportCriteriaDate *Criteria) const {
    Criteria->SetAllDates(IsAll());
    // The dates are written for "All dates" too, as 1 January 1850 and 1 January 3000, unlike the
    // lookup criteria, which stop at their all flag.
    Criteria->SetStartDate(fdpStartDate->SelectedDate());
    Criteria->SetEndDate(fdpEndDate->SelectedDate());
}

bool TZOLTCriteriaDateSelect::IsAll() const {
    return cbxDateRange->currentText() == QLatin1String(RangeCaptions[drAllDates]);
}

void TZOLTCriteriaDateSelect::All() {
    SelectCaption(QString::fromLatin1(RangeCaptions[drAllDates]));
    // The earlier value is put back rather than false, so a call made during another update
    // doesn't lower that update's flag.
    const bool Was = std::exchange(FUpdating, true);
    fdpStartDate->SetSelectedDate(AllStartDate());
    fdpEndDate->SetSelectedDate(AllEndDate());
    FUpdating = Was;
}

void TZOLTCriteriaDateSelect::Today() {
    SelectCaption(QString::fromLatin1(RangeCaptions[drToday]));
}

void TZOLTCriteriaDateSelect::ThisMonth() {
    SelectCaption(QString::fromLatin1(RangeCaptions[drThisMonth]));
}

void TZOLTCriteriaDateSelect::ThisYear() {
    SelectCaption(QString::fromLatin1(RangeCaptions[drThisYear]));
}

void TZOLTCriteriaDateSelect::SelectCaption(const QString &Caption) {
    // With the signal blocked, the direct call below is the one update. It also runs when the row
    // was already current, so choosing "Today" again after midnight moves the dates on.
    const QSignalBlocker Quiet(cbxDateRange);
    cbxDateRange->setCurrentIndex(cbxDateRange->findText(Caption));
    UpdateFormInfo();
}

void TZOLTCriteriaDateSelect::ReadSettings(TZOLTDataList *) {}

void TZOLTCriteriaDateSelect::WriteSettings(TZOLTDataList *) {}
