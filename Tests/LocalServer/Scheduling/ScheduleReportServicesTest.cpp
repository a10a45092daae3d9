// The scheduling reports the server builds, read as the client pulls them: which bookings a
// reminder letter is written for and in what order, the counts per hour and per period, and
// criteria that find nothing.
#include "LocalDatabase.h"
#include "PatientDemoServer.h"
#include "QStringPrinting.h"
#include "ServiceTableClient.h"
#include "LocalFileTransfers.h"
#include "LocalSql.h"
#include "ReportServices.h"
#include "ScheduleReportServices.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "Charts/Chart.h"
#include "RTL/DateTime.h"
#include "Report/frxClass.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the report and graph operations straight against a local database, with no server, login or
// rights check in between. A test books appointments with Book, then Pages or Bars runs the
// operation, fetches the resulting file through Pull and loads it into the viewer's own classes,
// so the checks read what the client would show.
class ScheduleReports : public ::testing::Test {
protected:
    // Every test starts with its own empty folder and database file, so bookings never carry over
    // from one test to the next.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Database.Open(Dir.filePath(QStringLiteral("reports.db")));
        // This one store is handed to both operation objects below and read again by Pull; a file
        // written to another store could not be found by its ID.
        Transfers = std::make_shared<TLocalFileTransfers>(Dir.filePath(QStringLiteral("files")));
        Reports = std::make_unique<TLocalReportOperations>(Transfers);
        Graphs = std::make_unique<TLocalGraphOperations>(Transfers);
        // The operations must be registered before the first Run, which finds them by the report's
        // name.
        ScheduleReportServices::RegisterOperations(*Reports, *Graphs);
        const QSqlDatabase db = Database.Database();
        // Cleared so that the pages and counts depend on the bookings of the test alone, and so
        // that resource IDs 1 and 2 are free for the rows below.
        LocalSqlRun(db, QStringLiteral("DELETE FROM Appt"));
        LocalSqlRun(db, QStringLiteral("DELETE FROM ApptRsrc"));
        // OrderID equals the ID, which puts Dr. Whitfield before Dr. Okoye. By name it would be
        // the other way round, so the per-hour report shows which order it uses.
        for (const auto &[id, name] : {std::pair{1, "Dr. Whitfield"}, std::pair{2, "Dr. Okoye"}})
            LocalSqlRun(db,
                        QStringLiteral("INSERT INTO ApptRsrc (ResourceID, ResourceName, "
                                       "ResourceType, OrderID) VALUES (?, ?, 'D', ?)"),
                        {id, QString::fromUtf8(name), id});
        // The names are UTF-8 literals, hence fromUtf8; read as Latin-1 the Ö would turn into two
        // characters. Both patients share the first name, so only the last name tells the letters
        // apart.
        for (const auto &[id, last] : {std::pair{801, "Ölund"}, std::pair{802, "Abbott"}})
            LocalSqlRun(db,
                        QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName) "
                                       "VALUES (?, 'Ann', ?)"),
                        {id, QString::fromUtf8(last)});
        // Only patient 801 has an address; 802 still gets letters without one. The zip code is
        // stored as nine bare digits, and the letter has to show 62701 after the state.
        LocalSqlRun(db, QStringLiteral("INSERT INTO PatAddr (PatientAddressID, PatientID, Street, "
                                       "City, State, Zipcode) VALUES (1, 801, '1 Elm Street', "
                                       "'Springfield', 'IL', '627010000')"));
    }
    // A booking on 4 March 2024 (day offset Day) at Hour:Minute.
    void Book(int id, int patient, int resource, int day, int hour, int minute,
              const char *status = "S", const char *reminded = "F", const char *parked = "F") {
        // A date is a whole number of days and a time the fraction of a day added to it: 8:30 is
        // 510 minutes, 510 / 1440 = 0.354. Every booking lasts 15 minutes, and StartTime and
        // EndTime carry the date as well.
        const double date = EncodeDate(2024, 3, 4).Value() + day;
        LocalSqlRun(Database.Database(),
                    QStringLiteral("INSERT INTO Appt (AppointmentID, PatientID, ResourceID, "
                                   "AppointmentStatus, AppointmentDate, StartTime, EndTime, "
                                   "BeenReminded, InWorkspace) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, patient, resource, QString::fromLatin1(status), date,
                     date + (hour * 60 + minute) / 1440.0,
                     date + (hour * 60 + minute + 15) / 1440.0, QString::fromLatin1(reminded),
                     QString::fromLatin1(parked)});
    }
    // Fetches a finished file by its ID the way a client does (begin, chunks, finish) and returns
    // the path of a local copy. The path is the same on every call, so a copy must be loaded
    // before the next Pull overwrites it.
    QByteArray Pull(const QString &fileID) {
        Transfers->BeginDownload(QStringLiteral("session"), fileID);
        QByteArray bytes;
        // Chunks are numbered from 1, and the only end mark is an empty one, so the loop asks once
        // more after the last data.
        for (qint32 chunk = 1;; ++chunk) {
            const QByteArray part = Transfers->DownloadChunk(fileID, chunk);
            if (part.isEmpty())
                break;
            bytes += part;
        }
        Transfers->FinishDownload(fileID);
        const QString path = Dir.filePath(QStringLiteral("pulled"));
        QFile file(path);
        // Truncate matters when a shorter file follows a longer one: without it the tail of the
        // old report would stay behind the new. The file is closed on return, before the caller
        // opens the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path.toUtf8();
    }
    // Each page's texts, top to bottom, joined by "|".
    QStringList Pages(const QString &report, const TZOLTReportOptions &options) {
        // Run gives back a file ID and not a path, so the report goes through Pull before the
        // preview can load it.
        TfrxPreviewPages preview;
        preview.LoadFromFile(
            QString::fromUtf8(Pull(Reports->Run(report, Database.Database(), options))));
        QStringList pages;
        for (const TRptPage &page : preview.Document().Pages) {
            QStringList texts;
            // Items without text are left out, so an expected string such as "9:00 AM|2" needs no
            // empty places between its separators.
            for (const TRptItem &item : page.Items)
                if (!item.Text.isEmpty())
                    texts << item.Text;
            pages << texts.join(u'|');
        }
        return pages;
    }
    // The graph's counterpart of Pages: the points of the first series as "label count", in the
    // order they are plotted.
    QStringList Bars(const TNumberOfAppointmentsOptions &options) {
        TCustomChart chart;
        chart.LoadFromFile(QString::fromUtf8(
            Pull(Graphs->Run(ScheduleReportServices::CountReport, Database.Database(), options))));
        QStringList bars;
        for (const TChartPoint &point : chart.Series.at(0).Points)
            bars << QStringLiteral("%1 %2").arg(point.Label).arg(point.Y);
        return bars;
    }

    // Declared first and so destroyed last: the database and the stores are gone before the folder
    // is removed with its files.
    QTemporaryDir Dir;
    TLocalDatabase Database;
    std::shared_ptr<TLocalFileTransfers> Transfers;
    // Held by pointer because both need Transfers, which exists only once SetUp has the folder's
    // path.
    std::unique_ptr<TLocalReportOperations> Reports;
    std::unique_ptr<TLocalGraphOperations> Graphs;
};

} // namespace

// Of the eight bookings only 1 and 2 qualify at first. The same options object is then changed
// step by step, so each later stage keeps what was set before it.
TEST_F(ScheduleReports, ReminderLettersGoToLiveBookingsOfExistingPatientsInTheChosenOrder) {
    // IDs, resources and times disagree on purpose: booking 1 is at 9:00 and booking 2 at 8:30, so
    // an order by ID or by resource would put the letters the wrong way round.
    Book(1, 801, 1, 0, 9, 0);
    Book(2, 802, 2, 0, 8, 30);
    Book(3, 0, 1, 0, 10, 0);                  // a new patient: no address to write to
    Book(4, 801, 1, 0, 11, 0, "C");           // canceled by the patient
    Book(5, 801, 1, 0, 11, 30, "O");          // canceled by the office
    Book(6, 801, 1, 0, 12, 0, "D");           // deleted
    Book(7, 802, 1, 0, 13, 0, "S", "F", "T"); // parked in the workspace
    Book(8, 802, 1, 1, 14, 15, "S", "T");     // already reminded, the next day
    TAppointmentReminderOptions options;
    options.SetAllDates(true);
    options.SetAllResources(true);
    options.SetFontSize(12);
    // Square brackets mark an expression in a report's text, so the user's message must reach the
    // page unevaluated. The dash lies outside Latin-1 and shows that the text keeps its Unicode
    // characters.
    options.SetMessage(QStringLiteral("See you soon [not a field] – bring your card."));
    QStringList pages = Pages(ScheduleReportServices::ReminderReport, options);
    // The size is asserted because the next checks index the pages. No sort order has been chosen
    // yet, and the letters come by time: Abbott at 8:30, then Ölund at 9:00.
    ASSERT_EQ(pages.size(), 2) << pages.join(u'\n').toStdString();
    EXPECT_TRUE(pages[0].contains(u"Ann Abbott|") && pages[0].contains(u"Time: 8:30 AM") &&
                pages[0].contains(u"With: Dr. Okoye"))
        << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(u"Ann Ölund|1 Elm Street|Springfield, IL 62701") &&
                pages[1].contains(u"Date: 03/04/2024|Time: 9:00 AM|With: Dr. Whitfield"))
        << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains(u"See you soon [not a field] – bring your card."))
        << pages[1].toStdString();

    // Asked for: the reminded one too; by name Abbott's two come first.
    options.SetPrintReminderForReminded(true);
    // By time the order would be bookings 2, 1, 8; by name it is 2, 8, 1. The second page
    // therefore has to be Abbott's letter for 5 March.
    options.SetSortBy(TAppointmentReminderSortBy::arsb_PatientName);
    pages = Pages(ScheduleReportServices::ReminderReport, options);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[1].contains(u"Date: 03/05/2024|Time: 2:15 PM")) << pages[1].toStdString();
    EXPECT_TRUE(pages[2].contains(u"Ann Ölund")) << pages[2].toStdString();

    // A range and a resource; one booking by its ID, whatever the group's criteria.
    options.SetAllDates(false);
    // Start and end on the same day ask for that one day. Booking 8 falls on it but belongs to
    // resource 1, so asking for resource 2 leaves nothing, and an empty report raises
    // EZOLTReportEmpty instead of giving a file without pages.
    options.SetStartDate(EncodeDate(2024, 3, 5));
    options.SetEndDate(EncodeDate(2024, 3, 5));
    options.SetAllResources(false);
    options.SetAppointmentResourceID(2);
    EXPECT_THROW(Reports->Run(ScheduleReportServices::ReminderReport, Database.Database(), options),
                 EZOLTReportEmpty);
    // Booking 1 is on 4 March with resource 1, outside both the range and the resource still set,
    // yet its letter is printed: a booking ID overrides them.
    options.SetAppointmentID(1);
    pages = Pages(ScheduleReportServices::ReminderReport, options);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u"Time: 9:00 AM")) << pages[0].toStdString();
    // The ID does not lift the need for a patient on file: booking 3 has patient 0 and still gives
    // no letter.
    options.SetAppointmentID(3);
    EXPECT_THROW(Reports->Run(ScheduleReportServices::ReminderReport, Database.Database(), options),
                 EZOLTReportEmpty);
}

// Bookings are counted by the hour they start in, so 9:00 and 9:45 both fall under 9:00 AM. The
// deleted booking 5 and booking 6, on 9 March, must not raise that count to 3 or 4.
TEST_F(ScheduleReports, AppointmentsPerHourCountEachResourcesHoursOfTheRange) {
    Book(1, 801, 1, 0, 9, 0);
    Book(2, 802, 1, 0, 9, 45);
    Book(3, 801, 1, 1, 13, 0);
    Book(4, 801, 2, 0, 9, 15);
    Book(5, 801, 1, 0, 9, 30, "D");
    Book(6, 801, 1, 5, 9, 30); // after the range
    TAppointmentsPerHourOptions options;
    options.SetStartDate(EncodeDate(2024, 3, 4));
    options.SetEndDate(EncodeDate(2024, 3, 5));
    QStringList pages = Pages(ScheduleReportServices::PerHourReport, options);
    ASSERT_EQ(pages.size(), 1);
    // Hours without bookings get no row: 1:00 PM follows 9:00 AM directly. That row comes from
    // booking 3 on 5 March, so the end date counts as a full day and not as its midnight.
    EXPECT_TRUE(pages[0].contains(u"Date Range: 03/04/2024 - 03/05/2024|Dr. Whitfield|Hour|"
                                  u"Appointments|9:00 AM|2|1:00 PM|1|Dr. Okoye|Hour|Appointments|"
                                  u"9:00 AM|1"))
        << pages[0].toStdString();
    // An empty resource list meant every resource; with one ID in it the report keeps to that
    // resource.
    options.ResourceIDs()->Add(2);
    pages = Pages(ScheduleReportServices::PerHourReport, options);
    EXPECT_FALSE(pages[0].contains(u"Dr. Whitfield")) << pages[0].toStdString();
    options.SetStartDate(EncodeDate(2024, 4, 1));
    options.SetEndDate(EncodeDate(2024, 4, 1));
    EXPECT_THROW(Reports->Run(ScheduleReportServices::PerHourReport, Database.Database(), options),
                 EZOLTReportEmpty);
}

// The same bookings are grouped three ways. Booking 5 was canceled by the office and is in none of
// the counts, otherwise 4 March would show 3.
TEST_F(ScheduleReports, NumberOfAppointmentsCountsPerDayMonthOrYear) {
    Book(1, 801, 1, 0, 9, 0);
    Book(2, 802, 2, 0, 9, 0);
    Book(3, 801, 1, 1, 9, 0);
    Book(4, 801, 1, 30, 9, 0); // 3 April
    Book(5, 801, 1, 0, 10, 0, "O");
    TNumberOfAppointmentsOptions options;
    options.Dates()->SetAllDates(true);
    options.AppointmentResource()->SetAllResources(true);
    options.SetGroupBy(TNumberOfAppointmentsGroupBy::agbDay);
    EXPECT_EQ(Bars(options), QStringList({"03/04/2024 2", "03/05/2024 1", "04/03/2024 1"}));
    // March gathers bookings 1, 2 and 3, and April has booking 4. Periods without bookings get no
    // bar, as the day labels above also jump from 5 March to 3 April.
    options.SetGroupBy(TNumberOfAppointmentsGroupBy::agbMonth);
    EXPECT_EQ(Bars(options), QStringList({"03/2024 3", "04/2024 1"}));
    options.SetGroupBy(TNumberOfAppointmentsGroupBy::agbYear);
    // The resource ID takes effect once all resources are switched off. Resource 1 has bookings 1,
    // 3 and 4, which gives 3 for the year; booking 2 belongs to resource 2.
    options.AppointmentResource()->SetAllResources(false);
    options.AppointmentResource()->SetResourceID(1);
    EXPECT_EQ(Bars(options), QStringList({"2024 3"}));
    // The dates follow the same pattern, and a year without bookings raises the empty-report error
    // rather than giving a chart without bars.
    options.Dates()->SetAllDates(false);
    options.Dates()->SetStartDate(EncodeDate(2025, 1, 1));
    options.Dates()->SetEndDate(EncodeDate(2025, 12, 31));
    EXPECT_THROW(Graphs->Run(ScheduleReportServices::CountReport, Database.Database(), options),
                 EZOLTReportEmpty);
}

namespace {

// Unlike the tests above, these go through the server as the front-desk user, because the rights
// are checked there and not in the report operations.
class ScheduleReportRights : public TFrontDeskServicesTest {
protected:
    void SetUp() override {
        // A failed load ends the set-up here, so Start is not run on a server without the demo
        // practice.
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        Start({});
    }
};

} // namespace

// A client that skips the windows still needs each report's right; the reminder's booking is
// named by AppointmentInfo.
TEST_F(ScheduleReportRights, EachReportNeedsItsRightOnTheServer) {
    const auto reports = CoReportsScheduleSvc::Create(FrontDesk->Message, FrontDesk->Channel);
    // The criteria are wide enough to find demo bookings. With none, the permitted calls below
    // would fail as empty reports and say nothing about the right.
    TAppointmentReminderOptions reminder;
    reminder.SetAllDates(true);
    reminder.SetAllResources(true);
    TAppointmentsPerHourOptions perHour;
    perHour.SetStartDate(EncodeDate(2024, 3, 4));
    perHour.SetEndDate(EncodeDate(2024, 3, 4));
    TNumberOfAppointmentsOptions count;
    count.Dates()->SetAllDates(true);
    count.AppointmentResource()->SetAllResources(true);
    // Each row holds the right's name, the bit the report needs and the call. The
    // number-of-appointments graph needs bit 16, the other two bit 1.
    const std::vector<std::tuple<const char *, int, std::function<QString()>>> cases{
        {"Appointment Reminders", 1, [&] { return reports->AppointmentReminder(&reminder); }},
        {"Appointments Per Hour", 1, [&] { return reports->AppointmentsPerHour(&perHour); }},
        {"Number of Appointments", 16, [&] { return reports->NumberOfAppointments(&count); }}};
    for (const auto &[right, bit, call] : cases) {
        SCOPED_TRACE(right);
        // All five low bits except the needed one: 30 for bit 1 and 15 for bit 16. This shows that
        // no other bit of the same right can stand in for it.
        Grant(right, 31 & ~bit);
        EXPECT_EQ(LocalServerLogin::Raised([&] { call(); }),
                  QStringLiteral("EZOLTPermissionDenied: The report needs the permission \"%1\".")
                      .arg(QLatin1String(right)));
        Grant(right, bit);
        QString answer;
        EXPECT_EQ(LocalServerLogin::Raised([&] { answer = call(); }),
                  QStringLiteral("no exception"));
        // The answer is the ID of the file to fetch, so an empty one would leave the client
        // nothing to download.
        EXPECT_FALSE(answer.isEmpty());
    }
    // Marco's booking of 4 March (1); a deleted one (3) is not named.
    Grant("Appointments", 1);
    const auto appointments = CoAppointmentSvc::Create(FrontDesk->Message, FrontDesk->Channel);
    const auto info = appointments->AppointmentInfo(1);
    EXPECT_EQ(info->PatientName()->PatientID(), 1);
    EXPECT_EQ(info->AppointmentDate().Value(), EncodeDate(2024, 3, 4).Value());
    // A deleted booking still answers with an object whose patient ID is 0, so a caller has to
    // test the ID and not wait for an exception.
    EXPECT_EQ(appointments->AppointmentInfo(3)->PatientName()->PatientID(), 0);
}
