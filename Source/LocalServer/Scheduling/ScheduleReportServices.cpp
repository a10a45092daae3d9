/*
 * Produces two printed reports and one chart about appointments. Each pairs a query builder, which
 * turns the options into SQL with its bound values, with a builder that lays out or plots the
 * resulting rows from the same options. The two halves meet only in the column aliases, such as
 * RESOURCENAME, which the layouts name in brackets and the chart reads through Field, so an alias
 * must change in both places. Values are bound by position and must keep the order of the question
 * marks.
 */
#include "ScheduleReportServices.h"

#include "ReportServices.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "Charts/Chart.h"
#include "DB/DB.h"
#include "RO/Exceptions.h"
#include "RTL/FormatUtils.h"
#include "Report/frxClass.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ScheduleReportServices {

namespace {

// Day numbers as the book stores them, as SQLite's calendar reads them.
const QString Epoch = QStringLiteral("2415018.5");

// A booking that counts: not canceled by either side, not deleted, not parked.
const QString LiveBooking =
    QStringLiteral("a.AppointmentStatus NOT IN ('O', 'C', 'D') AND a.InWorkspace <> 'T'");

// Column is an SQL expression, not a value. Day 45000 plus the epoch is Julian day 2460018.5,
// which prints as 03/15/2023.
QString DateText(const QString &Column) {
    return QStringLiteral("strftime('%m/%d/%Y', %1 + %2)").arg(Column, Epoch);
}

// "h:mm AM"; half a second on, so that a time stored a hair early keeps its minute.
QString TimeText(const QString &Column) {
    const QString Moment = QStringLiteral("(%1 + %2 + 0.5 / 86400.0)").arg(Column, Epoch);
    const QString Hour = QStringLiteral("CAST(strftime('%H', %1) AS INTEGER)").arg(Moment);
    // Adding 11, taking the remainder by 12 and adding 1 maps the 24 hours to a 12-hour clock: 0
    // gives 12 AM, 12 gives 12 PM, and 13 gives (24 % 12) + 1 = 1 PM.
    return QStringLiteral("printf('%d:%s %s', (%1 + 11) % 12 + 1, strftime('%M', %2), CASE WHEN "
                          "%1 < 12 THEN 'AM' ELSE 'PM' END)")
        .arg(Hour, Moment);
}

// Lower bound of a date range, inclusive; a time of day in the option is dropped.
QVariant FirstDay(TDateTime Value) {
    return std::floor(Value.Value());
}
// Upper bound, exclusive: an end date of 45000 gives "less than 45001", so the whole last day is
// covered even if a stored date carries a time.
QVariant DayAfter(TDateTime Value) {
    return std::floor(Value.Value()) + 1;
}

QString Field(TDataSet &Rows, const char *Name) {
    return Rows.FieldByName(QLatin1String(Name))->AsString();
}

// -- reminders -------------------------------------------------------------------------------

TLocalReportQuery ReminderQuery(const TAppointmentReminderOptions &Options) {
    // The order is one of four fixed texts; every value the caller sends is bound.
    QString Order;
    switch (Options.SortBy()) {
    case TAppointmentReminderSortBy::arsb_PatientID:
        Order = QStringLiteral("a.PatientID, a.AppointmentDate, a.StartTime");
        break;
    case TAppointmentReminderSortBy::arsb_PatientName:
        // The patient ID follows the names so that the letters of two patients with the same name
        // do not mix; the resource order below does the same with ResourceID.
        Order = QStringLiteral("p.LastName, p.FirstName, a.PatientID, a.AppointmentDate, "
                               "a.StartTime");
        break;
    case TAppointmentReminderSortBy::arsb_AppointmentResource:
        Order = QStringLiteral("r.ResourceName, a.ResourceID, a.AppointmentDate, a.StartTime");
        break;
    default:
        Order = QStringLiteral("a.AppointmentDate, a.StartTime, a.ResourceID");
        break;
    }
    // One appointment asked for: that one alone, whatever the group's criteria say.
    const bool Single = Options.AppointmentID() != 0;
    // Each filter has the form "(? OR condition)", and binding 1 switches it off. For appointment
    // 17 the ID filter gets 0 and 17, while dates, resource and reminded state each get 1. The
    // conditions outside that form, a patient on file and a live booking, hold for a single
    // appointment too.
    const bool AllDates = Single || Options.AllDates();
    const bool AllResources = Single || Options.AllResources();
    const bool Reminded = Single || Options.PrintReminderForReminded();
    // The message is selected as a constant column, so its value is bound first. An appointment
    // without a patient row drops out through the inner join, while a missing office, resource or
    // address leaves blanks. The address is the mailing address or, if none is set, the patient's
    // lowest-numbered one. TRIM with ', ' strips what a missing part leaves behind: no city, TX
    // and 75001 give "TX 75001".
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT a.AppointmentID AS APPOINTMENTID, COALESCE(o.OfficeName, '') AS OFFICENAME, "
            "TRIM(COALESCE(o.Street, '') || ' ' || COALESCE(o.Street2, '')) AS OFFICESTREET, "
            "TRIM(COALESCE(o.City, '') || ', ' || COALESCE(o.State, '') || ' ' || "
            "substr(COALESCE(o.Zipcode, ''), 1, 5), ', ') AS OFFICECITY, "
            "TRIM(COALESCE(p.FirstName, '') || ' ' || COALESCE(p.LastName, '')) AS PATIENTNAME, "
            "TRIM(COALESCE(d.Street, '') || ' ' || COALESCE(d.Street2, '')) AS STREET, "
            "TRIM(COALESCE(d.City, '') || ', ' || COALESCE(d.State, '') || ' ' || "
            "substr(COALESCE(d.Zipcode, ''), 1, 5), ', ') AS CITY, %1 AS APPOINTMENTDATE, %2 AS "
            "APPOINTMENTTIME, COALESCE(r.ResourceName, '') AS RESOURCENAME, ? AS MESSAGE "
            "FROM Appt a JOIN Patients p ON p.PatientID = a.PatientID "
            "LEFT JOIN Office o ON o.OfficeID = 1 "
            "LEFT JOIN ApptRsrc r ON r.ResourceID = a.ResourceID "
            "LEFT JOIN PatAddr d ON d.PatientAddressID = COALESCE(p.MailingAddressID, (SELECT "
            "MIN(x.PatientAddressID) FROM PatAddr x WHERE x.PatientID = p.PatientID)) "
            "WHERE a.PatientID > 0 AND %3 AND (? OR a.AppointmentID = ?) "
            "AND (? OR (a.AppointmentDate >= ? AND a.AppointmentDate < ?)) "
            "AND (? OR a.ResourceID = ?) AND (? OR COALESCE(a.BeenReminded, 'F') <> 'T') "
            "ORDER BY %4")
            .arg(DateText(QStringLiteral("a.AppointmentDate")),
                 TimeText(QStringLiteral("a.StartTime")), LiveBooking, Order),
        {Options.Message(), Single ? 0 : 1, Options.AppointmentID(), AllDates ? 1 : 0,
         FirstDay(Options.StartDate()), DayAfter(Options.EndDate()), AllResources ? 1 : 0,
         Options.AppointmentResourceID(), Reminded ? 1 : 0}};
}

// One letter a page: the practice's heading, the patient's address, the message at the
// chosen size, then the booking.
void LayOutReminders(TfrxReport &Report, TDataSet &Rows,
                     const TAppointmentReminderOptions &Options) {
    Report.Title = QStringLiteral("Appointment Reminders");
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    auto *Letter = LocalReportBand<TfrxMasterData>(Page, 0, 640);
    // The band keeps the address of the rows, so the data set must live until the report has run.
    Letter->DataSet = &Rows;
    // Starts every record on a new page, which is what makes one letter per appointment.
    Letter->StartNewPage = true;
    // Places one full-width line at a fixed height in the letter and returns it, so that the
    // caller can still set its font.
    const auto Line = [Letter](const QString &Text, double Top, double Height = 18) {
        TfrxMemoView *Memo = LocalReportMemo(Letter, Text, 0, 720, Height);
        Memo->Top = Top;
        return Memo;
    };
    Line(QStringLiteral("[OFFICENAME]"), 0, 24)->Font()->SetSize(14);
    Line(QStringLiteral("[OFFICESTREET]"), 26);
    Line(QStringLiteral("[OFFICECITY]"), 44);
    Line(QStringLiteral("[PATIENTNAME]"), 110);
    Line(QStringLiteral("[STREET]"), 128);
    Line(QStringLiteral("[CITY]"), 146);
    Line(QStringLiteral("Dear [PATIENTNAME],"), 200);
    // The size comes from the caller and is held between 6 and 48 points, because the line
    // positions below are computed from it.
    const int Size = std::clamp(Options.FontSize(), 6, 48);
    TfrxMemoView *Message = Line(QStringLiteral("[MESSAGE]"), 230, 200);
    Message->WordWrap = true;
    Message->Font()->SetSize(Size);
    Line(QStringLiteral("Date: [APPOINTMENTDATE]"), 450)->Font()->SetSize(Size);
    // The lines move apart with the font: at size 12 the three tops are 450, 474 and 498, at size
    // 48 they are 450, 546 and 642.
    Line(QStringLiteral("Time: [APPOINTMENTTIME]"), 450 + 2 * Size)->Font()->SetSize(Size);
    Line(QStringLiteral("With: [RESOURCENAME]"), 450 + 4 * Size)->Font()->SetSize(Size);
}

// -- appointments per hour -------------------------------------------------------------------

TLocalReportQuery PerHourQuery(const TAppointmentsPerHourOptions &Options) {
    // The chosen resources travel as one bound list of keys (empty: every resource).
    QStringList Keys;
    const TAppointmentsPerHourResourceIDs *IDs = Options.ResourceIDs();
    // A missing list object is treated like an empty one.
    for (int i = 0; IDs && i < IDs->Count(); ++i)
        Keys << QString::number(IDs->GetItems(i));
    const QString List = Keys.join(u',');
    // The list is bound twice, once for the test whether it is empty and once for the search.
    QVariantList Values{FirstDay(Options.StartDate()), DayAfter(Options.EndDate()), List, List};
    // The half second keeps a 9:00 booking stored a hair early in hour 9 instead of counting it
    // under 8.
    const QString Moment = QStringLiteral("(a.StartTime + %1 + 0.5 / 86400.0)").arg(Epoch);
    const QString Hour = QStringLiteral("CAST(strftime('%H', %1) AS INTEGER)").arg(Moment);
    // Commas around both the list and the ID make the search match whole IDs: ",7," is not found
    // in ",3,17,". HOURNUMBER is there for sorting, since as text "10:00 AM" would come before
    // "9:00 AM". Grouping goes by ResourceID, so resources that share a name are counted apart. An
    // hour without bookings yields no row.
    return TLocalReportQuery{
        QStringLiteral(
            "SELECT COALESCE(r.ResourceName, 'Resource ' || a.ResourceID) AS RESOURCENAME, %1 AS "
            "HOURNUMBER, printf('%d:00 %s', (%1 + 11) % 12 + 1, CASE WHEN %1 < 12 THEN 'AM' ELSE "
            "'PM' END) AS HOUR, COUNT(*) AS APPOINTMENTS FROM Appt a LEFT JOIN ApptRsrc r ON "
            "r.ResourceID = a.ResourceID WHERE %2 AND a.StartTime IS NOT NULL AND "
            "a.AppointmentDate >= ? AND a.AppointmentDate < ? AND (COALESCE(?, '') = '' OR "
            "instr(',' "
            "|| ? || ',', ',' || a.ResourceID || ',') > 0) GROUP BY a.ResourceID, %1 ORDER BY "
            "COALESCE(r.OrderID, 0), RESOURCENAME, a.ResourceID, HOURNUMBER")
            .arg(Hour, LiveBooking),
        Values};
}

// Prints the title and date range once, then a heading for each resource with its hours and counts
// below. The range shows the end date as given, which the query includes in full.
void LayOutPerHour(TfrxReport &Report, TDataSet &Rows, const TAppointmentsPerHourOptions &Options) {
    Report.Title = QStringLiteral("Appointments Per Hour");
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    auto *Title = LocalReportBand<TfrxReportTitle>(Page, 0, 56);
    LocalReportMemo(Title, QStringLiteral("[Report.Title]"), 0, 720, 28)->Font()->SetSize(14);
    const QString Format = QStringLiteral("mm/dd/yyyy");
    TfrxMemoView *Range = LocalReportMemo(Title,
                                          QStringLiteral("Date Range: %1 - %2")
                                              .arg(FormatDateTime(Format, Options.StartDate()),
                                                   FormatDateTime(Format, Options.EndDate())),
                                          0, 720, 18);
    Range->Top = 32;
    auto *Group = LocalReportBand<TfrxGroupHeader>(Page, 70, 40);
    // A new heading starts when this value changes from one row to the next, so it relies on the
    // query returning the rows of a resource together.
    Group->Condition = QStringLiteral("RESOURCENAME");
    LocalReportMemo(Group, QStringLiteral("[RESOURCENAME]"), 0, 720, 18)->Font()->SetStyle(1);
    TfrxMemoView *HourHead = LocalReportMemo(Group, QStringLiteral("Hour"), 20, 160, 18);
    HourHead->Top = 20;
    HourHead->Font()->SetStyle(1);
    TfrxMemoView *CountHead = LocalReportMemo(Group, QStringLiteral("Appointments"), 200, 140, 18);
    CountHead->Top = 20;
    CountHead->Font()->SetStyle(1);
    auto *Data = LocalReportBand<TfrxMasterData>(Page, 120, 18);
    Data->DataSet = &Rows;
    // The columns repeat the left edges and widths of the headings above, 20 and 200, and must
    // move with them.
    LocalReportMemo(Data, QStringLiteral("[HOUR]"), 20, 160, 18);
    LocalReportMemo(Data, QStringLiteral("[APPOINTMENTS]"), 200, 140, 18);
    LocalReportMemo(LocalReportBand<TfrxPageFooter>(Page, 160, 20),
                    QStringLiteral("Page [Page#] of [TotalPages#]"), 0, 720, 18);
}

// -- number of appointments ------------------------------------------------------------------

struct TCountGrouping {
    // Key sorts as text in time order, Label is what the chart shows, and Axis names the unit. Key
    // and Label are SQL expressions, Axis is plain text.
    QString Key;
    QString Label;
    QString Axis;
};

// Key and label differ because the label does not sort: "01/2024" comes before "03/2023" as text,
// while the keys "2023-03" and "2024-01" are in order. Any value other than day or year groups by
// month.
TCountGrouping Grouping(TNumberOfAppointmentsGroupBy GroupBy) {
    const QString Day = QStringLiteral("a.AppointmentDate + %1").arg(Epoch);
    switch (GroupBy) {
    case TNumberOfAppointmentsGroupBy::agbDay:
        return {QStringLiteral("strftime('%Y-%m-%d', %1)").arg(Day),
                QStringLiteral("strftime('%m/%d/%Y', %1)").arg(Day), QStringLiteral("Day")};
    case TNumberOfAppointmentsGroupBy::agbYear:
        return {QStringLiteral("strftime('%Y', %1)").arg(Day),
                QStringLiteral("strftime('%Y', %1)").arg(Day), QStringLiteral("Year")};
    default:
        return {QStringLiteral("strftime('%Y-%m', %1)").arg(Day),
                QStringLiteral("strftime('%m/%Y', %1)").arg(Day), QStringLiteral("Month")};
    }
}

// Bookings without a date are left out even when all dates are asked for, since they belong to no
// period. A period without bookings gives no row and therefore no bar. The dates and the resource
// ID are bound even when their flag of 1 makes the condition true regardless.
TLocalReportQuery CountQuery(const TNumberOfAppointmentsOptions &Options) {
    const TZOLTReportCriteriaDate &Dates = *Options.Dates();
    const TAppointmentResourceReportCriteria &Resource = *Options.AppointmentResource();
    const TCountGrouping Group = Grouping(Options.GroupBy());
    return TLocalReportQuery{
        QStringLiteral("SELECT %1 AS PERIODKEY, %2 AS PERIOD, COUNT(*) AS APPOINTMENTS FROM Appt "
                       "a WHERE %3 AND a.AppointmentDate IS NOT NULL AND (? OR "
                       "(a.AppointmentDate >= ? AND a.AppointmentDate < ?)) AND (? OR "
                       "a.ResourceID = ?) GROUP BY PERIODKEY ORDER BY PERIODKEY")
            .arg(Group.Key, Group.Label, LiveBooking),
        {Dates.AllDates() ? 1 : 0, FirstDay(Dates.StartDate()), DayAfter(Dates.EndDate()),
         Resource.AllResources() ? 1 : 0, Resource.ResourceID()}};
}

void BuildCount(TCustomChart &Chart, TDataSet &Rows, const TNumberOfAppointmentsOptions &Options) {
    const TZOLTReportCriteriaDate &Dates = *Options.Dates();
    const TAppointmentResourceReportCriteria &Resource = *Options.AppointmentResource();
    const QString Format = QStringLiteral("mm/dd/yyyy");
    // The title lines state the same choices the query filters by, so a new filter there needs its
    // wording here.
    Chart.Props.Title.Text = {
        QStringLiteral("Number of Appointments"),
        Dates.AllDates() ? QStringLiteral("All Dates")
                         : FormatDateTime(Format, Dates.StartDate()) + QStringLiteral(" - ") +
                               FormatDateTime(Format, Dates.EndDate()),
        Resource.AllResources()
            ? QStringLiteral("All Resources")
            : QStringLiteral("Specific Resource: %1").arg(Resource.ResourceName())};
    Chart.Props.Title.Bold = true;
    Chart.Props.Legend.Visible = false;
    Chart.Props.LeftAxis.Title = QStringLiteral("Appointments");
    // Taken from the same Grouping call as the SQL, so the axis title follows the periods,
    // including the fallback to months.
    Chart.Props.BottomAxis.Title = Grouping(Options.GroupBy()).Axis;
    TChartSeries &Bars = Chart.AddSeries(TChartSeriesKind::Bar, QStringLiteral("Appointments"));
    Bars.Marks.Visible = true;
    Bars.Marks.Style = TSeriesMarksStyle::smsValue;
    // The bars keep the order of the rows, which the query sorted by period key. All share one
    // palette colour because they form a single series.
    for (Rows.First(); !Rows.Eof(); Rows.Next())
        Bars.Add(Field(Rows, "APPOINTMENTS").toDouble(), Field(Rows, "PERIOD"),
                 ChartPaletteColor(0));
}

} // namespace

// The template argument is the options type that both functions of a pair take. Reports are given
// a page layout, graphs a function that fills a chart.
void RegisterOperations(TLocalReportOperations &Reports, TLocalGraphOperations &Graphs) {
    Reports.Register<TAppointmentReminderOptions>(ReminderReport, &ReminderQuery, &LayOutReminders);
    Reports.Register<TAppointmentsPerHourOptions>(PerHourReport, &PerHourQuery, &LayOutPerHour);
    Graphs.Register<TNumberOfAppointmentsOptions>(CountReport, &CountQuery, &BuildCount);
}

} // namespace ScheduleReportServices
