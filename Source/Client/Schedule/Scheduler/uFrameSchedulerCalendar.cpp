/*
 * Shows one month as a fixed-size tile and passes picked days and cell colours through two
 * callbacks. Init stores the callbacks before it sets the month; until it has run, clicks and cell
 * drawing do nothing, because both handlers test their callback first. ChangeMonthYear moves the
 * calendar's own date to the first of a month, with FSetting raised so that this is not reported
 * as a pick.
 */
#include "uFrameSchedulerCalendar.h"

#include "KelCalendar.h"

#include "RTL/DateTime.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfraSchedulerCalendar, TZOLTFrame)

TfraSchedulerCalendar::TfraSchedulerCalendar(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    setFixedSize(TileWidth, TileHeight);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(2, 2, 2, 2);
    Layout->setSpacing(0);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont Bold = lblTitle->font();
    Bold.setBold(true);
    lblTitle->setFont(Bold);
    Layout->addWidget(lblTitle);
    calMain = new TKelCalendar(this);
    calMain->setObjectName(QStringLiteral("calMain"));
    calMain->setParent(this);
    calMain->SetTitleLabel(lblTitle);
    calMain->SetShowOtherMonthDays(false);
    calMain->SetHighlightCurrentDate(true);
    calMain->SetHighlightColor(clGreen);
    calMain->SetChangeWhenClickOutsideMonth(true);
    calMain->SetDayNameLength(TDayNameLength::dnSingleLetter);
    // The tile's own date is only the month it shows; the book's day is filled by the window.
    calMain->SetSelectedDateColor(calMain->MonthBackColor());
    Layout->addWidget(calMain, 1);
    calMain->OnClick = [this](TObject *) {
        if (!FSetting && FChangeProc)
            FChangeProc(DateOf(calMain->Date()));
    };
    calMain->OnDrawCalendarCell = [this](TKelCalendar *Sender, TDateTime CellDate, int, int,
                                         const QRect &ARect, TGridDrawState) {
        // A cell without a date arrives as 0 or less and keeps the calendar's own look.
        if (!FDraw || CellDate.Value() <= 0 || !Sender->Canvas())
            return;
        if (const QColor Fill = FDraw(CellDate); Fill.isValid())
            Sender->Canvas()->fillRect(ARect, Fill);
    };
}

TfraSchedulerCalendar::~TfraSchedulerCalendar() = default;

void TfraSchedulerCalendar::Init(int Month, int Year, TChangeProc ChangeProc, TDrawProc Draw) {
    FChangeProc = std::move(ChangeProc);
    FDraw = std::move(Draw);
    ChangeMonthYear(Month, Year);
}

void TfraSchedulerCalendar::ChangeMonthYear(int Month, int Year) {
    // An OnClick raised while the date is being set finds this flag and does not call FChangeProc.
    FSetting = true;
    calMain->SetDate(EncodeDate(Year, Month, 1));
    FSetting = false;
}

TDateTime TfraSchedulerCalendar::MonthDate() const {
    int Year = 0, Month = 0, Day = 0;
    DecodeDate(calMain->Date(), Year, Month, Day);
    // A pick leaves calMain on that day, so the day is put back to 1: the 17th of May answers the
    // 1st of May.
    return EncodeDate(Year, Month, 1);
}
