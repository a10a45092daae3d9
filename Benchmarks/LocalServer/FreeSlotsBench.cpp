// The free-slot search over 20 resources and 90 days holding 10,000 appointments and 30
// events, beside a brute-force search over a minute grid of the same rows in the same run.
// Aim: equal answers, the search at least ten times faster.

#include "ScheduleBook.h"
#include "ScheduleFreeSlots.h"

#include "uAppointmentRecurrence.h"

#include "RTL/DateTime.h"

#include <QCoreApplication>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

using ScheduleFreeSlots::TCriteria;
using ScheduleFreeSlots::TFreeSlot;

// BruteForce hands ReadEvents the resource IDs 1 to 20 written out, so a change of this number has
// to be made there too.
constexpr int Resources = 20;
constexpr int Days = 90;
constexpr int Appointments = 10000;
constexpr int Events = 30;
// Monday 1 April 2024.
const qint64 FirstDay = qint64(EncodeDate(2024, 4, 1).Value());

void Run(QSqlQuery &q, const QString &sql) {
    if (!q.exec(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
}

struct TBook {
    // Declared before Db, so the database object is destroyed ahead of the folder its file lies
    // in.
    QTemporaryDir Folder;
    QSqlDatabase Db;

    TBook() {
        Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        Db.setDatabaseName(Folder.filePath(QStringLiteral("book.db")));
        if (!Db.open())
            throw std::runtime_error("no database");
        QSqlQuery q(Db);
        Run(q, QStringLiteral("CREATE TABLE Office (OfficeID INTEGER, SUNSTART, SUNEND, MONSTART, "
                              "MONEND, TUESTART, TUEEND, WEDSTART, WEDEND, THURSTART, THUREND, "
                              "FRISTART, FRIEND, SATSTART, SATEND)"));
        // Times are fractions of a day: 0.3333333333 is 8:00, 0.7083333333 is 17:00 and the 0.5 on
        // Friday is noon. A start of 1 makes BruteForce treat the day as off, here Sunday and
        // Saturday.
        Run(q, QStringLiteral("INSERT INTO Office VALUES (1, 1, NULL, 0.3333333333, 0.7083333333, "
                              "0.3333333333, 0.7083333333, 0.3333333333, 0.7083333333, "
                              "0.3333333333, 0.7083333333, 0.3333333333, 0.5, 1, NULL)"));
        Run(q,
            QStringLiteral("CREATE TABLE ApptRsrc (ResourceID INTEGER PRIMARY KEY, ResourceName, "
                           "OrderID, ResourceInactive, SUNSTART, SUNEND, MONSTART, MONEND, "
                           "TUESTART, TUEEND, WEDSTART, WEDEND, THUSTART, THUEND, FRISTART, "
                           "FRIEND, SATSTART, SATEND)"));
        Run(q, QStringLiteral("CREATE TABLE Appt (AppointmentID INTEGER PRIMARY KEY, ResourceID, "
                              "AppointmentDate, StartTime, EndTime, InWorkspace, "
                              "AppointmentStatus)"));
        Run(q, QStringLiteral("CREATE INDEX ApptDate ON Appt (AppointmentDate, ResourceID)"));
        Run(q, QStringLiteral("CREATE TABLE ApptEvnt (AppointmentEventID INTEGER PRIMARY KEY, "
                              "AppointmentEventName, StartDate, EndDate, StartTime, EndTime, "
                              "EventOnSunday, EventOnMonday, EventOnTuesday, EventOnWednesday, "
                              "EventOnThursday, EventOnFriday, EventOnSaturday, EventType, "
                              "MonthNumber, DayNumber, ResourceID, EntireDayEvent, "
                              "BackgroundColor, TextColor, HasComments, WeekNumber, "
                              "DayQualifier)"));
        // The fixed seed makes the same book in every run. All draws come from this one sequence,
        // so adding or moving one changes the rows after it.
        QRandomGenerator random(20240401);
        // One commit for the more than 10,000 inserts below, instead of one for each.
        Db.transaction();
        // Every fourth follows the office, every fifth is off on Wednesdays, the rest 7 to 6.
        for (int r = 1; r <= Resources; ++r) {
            QStringList days;
            // Day 0 is Sunday. A start of 2 stands for the office's hours of that day. The test
            // for every fourth comes first, so resource 20 follows the office on Wednesdays too,
            // and 5, 10 and 15 are the ones off.
            for (int d = 0; d < 7; ++d) {
                if (d == 0 || d == 6)
                    days << QStringLiteral("1, NULL");
                else if (r % 4 == 0)
                    days << QStringLiteral("2, NULL");
                else if (r % 5 == 0 && d == 3)
                    days << QStringLiteral("1, NULL");
                else
                    days << QStringLiteral("%1, %2")
                                .arg(7 / 24.0, 0, 'f', 10)
                                .arg(18 / 24.0, 0, 'f', 10);
            }
            // The last resource is the inactive one, so BruteForce searches 19. The seven pairs in
            // days fill the fourteen hour columns, Sunday first.
            Run(q, QStringLiteral("INSERT INTO ApptRsrc VALUES (%1, 'Resource %1', %1, '%2', %3)")
                       .arg(r)
                       .arg(r == Resources ? 'T' : 'F')
                       .arg(days.join(QStringLiteral(", "))));
        }
        // Drawn evenly, so about three in ten appointments get C, O or D, which BruteForce leaves
        // out; a letter listed more than once comes up more often.
        const char *const Statuses[] = {"S", "S", "S", "A", "V", "C", "O", "D", "N", "S"};
        for (int a = 1; a <= Appointments; ++a) {
            const qint64 day = FirstDay + random.bounded(Days);
            // Starts run from 6:00 to 17:55 in steps of five minutes and lengths from 15 to 60
            // minutes. Bookings therefore overlap, hang over the edges of the searched hours and
            // fall on days off.
            const int start = (6 * 60) + 5 * int(random.bounded(12 * 12));
            const int length = 15 * int(1 + random.bounded(4));
            // Start and end hold the day as well as the time: 9:00 on day D is stored as D +
            // 0.375. Ten decimals are far finer than a minute.
            Run(q, QStringLiteral("INSERT INTO Appt VALUES (%1, %2, %3, %4, %5, '%6', '%7')")
                       .arg(a)
                       .arg(1 + random.bounded(Resources))
                       .arg(day)
                       .arg(double(day) + start / 1440.0, 0, 'f', 10)
                       .arg(double(day) + (start + length) / 1440.0, 0, 'f', 10)
                       .arg(random.bounded(50) == 0 ? 'T' : 'F')
                       .arg(QLatin1String(Statuses[random.bounded(10)])));
        }
        const char *const Types = "ABCDE";
        for (int e = 1; e <= Events; ++e) {
            // The types take turns, six events each; event 1 is a B and event 5 the first A.
            const char type = Types[e % 5];
            const qint64 start = FirstDay + random.bounded(Days);
            // Events start from 8:00 to 15:45 and last 30 to 120 minutes.
            const int from = 8 * 60 + 15 * int(random.bounded(32));
            QStringList flags;
            for (int d = 0; d < 7; ++d)
                flags << (random.bounded(3) == 0 ? QStringLiteral("'T'") : QStringLiteral("'F'"));
            // Just type A gets a date, the same for start and end; the others carry weekday flags,
            // a month and a day, and C a week number too. Every third event has resource -1, which
            // blocks all resources, and every seventh lasts the entire day.
            Run(q,
                QStringLiteral("INSERT INTO ApptEvnt VALUES (%1, 'Event %1', %2, %3, %4, %5, %6, "
                               "'%7', %8, %9, %10, '%11', 0, 0, 'F', %12, NULL)")
                    .arg(e)
                    .arg(type == 'A' ? QString::number(start) : QStringLiteral("NULL"))
                    .arg(type == 'A' ? QString::number(start) : QStringLiteral("NULL"))
                    .arg(from / 1440.0, 0, 'f', 10)
                    .arg((from + 30 + 30 * int(random.bounded(4))) / 1440.0, 0, 'f', 10)
                    .arg(flags.join(QStringLiteral(", ")))
                    .arg(QLatin1Char(type))
                    .arg(1 + random.bounded(12))
                    .arg(1 + random.bounded(28))
                    .arg(e % 3 == 0 ? -1 : int(1 + random.bounded(Resources)))
                    .arg(e % 7 == 0 ? 'T' : 'F')
                    .arg(type == 'C' ? QStringLiteral("1") : QStringLiteral("NULL")));
        }
        Db.commit();
    }
};

TBook &Book() {
    static TBook book;
    return book;
}

// The last day is included, the end minute is not: 8:00 up to 17:00, Monday to Friday.
// MaxAppointments 2 lets through stretches with no booking or one. BruteForce does not read
// ResourceID, so a single resource set here would reach the search alone.
TCriteria Criteria() {
    TCriteria c;
    c.FirstDay = FirstDay;
    c.LastDay = FirstDay + Days - 1;
    c.StartMinute = 8 * 60;
    c.EndMinute = 17 * 60;
    c.MinMinutes = 15;
    c.Days = {false, true, true, true, true, true, false};
    c.ResourceID = -1;
    c.MaxAppointments = 2;
    return c;
}

// The grid turns times into minutes with the search's own function, so the two cannot differ by
// rounding at the edge of a booking.
int Minute(double value) {
    return ScheduleFreeSlots::MinuteOfDay(value);
}

// Minute by minute: whether the resource works and nothing blocks it, and how many of the day's
// bookings lie over it, each asked of every booking of the day; runs of equal counts are the
// slots.
std::vector<TFreeSlot> BruteForce(const QSqlDatabase &db, const TCriteria &c) {
    struct TRes {
        qint32 ID;
        QString Name;
        QVariant Start[7], End[7];
    };
    std::vector<TRes> resources;
    QSqlQuery q(db);
    // Stays null when Office has no row; a resource that follows the office then counts as not
    // working.
    std::array<std::pair<QVariant, QVariant>, 7> office;
    Run(q, QStringLiteral("SELECT SUNSTART, SUNEND, MONSTART, MONEND, TUESTART, TUEEND, WEDSTART, "
                          "WEDEND, THURSTART, THUREND, FRISTART, FRIEND, SATSTART, SATEND FROM "
                          "Office"));
    if (q.next())
        for (int d = 0; d < 7; ++d)
            office[size_t(d)] = {q.value(2 * d), q.value(2 * d + 1)};
    Run(q, QStringLiteral("SELECT ResourceID, ResourceName, SUNSTART, SUNEND, MONSTART, MONEND, "
                          "TUESTART, TUEEND, WEDSTART, WEDEND, THUSTART, THUEND, FRISTART, FRIEND, "
                          "SATSTART, SATEND FROM ApptRsrc WHERE ResourceInactive <> 'T' ORDER BY "
                          "OrderID"));
    while (q.next()) {
        TRes r{q.value(0).toInt(), q.value(1).toString(), {}, {}};
        for (int d = 0; d < 7; ++d) {
            r.Start[d] = q.value(2 + 2 * d);
            r.End[d] = q.value(3 + 2 * d);
            // Replaced before the days are walked, so an office day that is itself off or null is
            // judged below like the resource's own.
            if (!r.Start[d].isNull() && r.Start[d].toDouble() == 2.0) {
                r.Start[d] = office[size_t(d)].first;
                r.End[d] = office[size_t(d)].second;
            }
        }
        resources.push_back(r);
    }
    struct TAppt {
        qint64 Day;
        qint32 Resource;
        int From, To;
    };
    QHash<qint64, std::vector<TAppt>> byDay;
    Run(q, QStringLiteral("SELECT AppointmentDate, ResourceID, StartTime, EndTime FROM Appt WHERE "
                          "InWorkspace = 'F' AND AppointmentStatus NOT IN ('D', 'O', 'C')"));
    while (q.next()) {
        // Cut to the whole day, so that the key matches the day the loop below looks up.
        const qint64 day = qint64(std::floor(q.value(0).toDouble()));
        byDay[day].push_back({day, q.value(1).toInt(), Minute(q.value(2).toDouble()),
                              Minute(q.value(3).toDouble())});
    }
    const std::vector<ScheduleBook::TBookEvent> events = ScheduleBook::ReadEvents(
        db, double(c.FirstDay), double(c.LastDay + 1),
        QStringLiteral("[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20]"));
    std::vector<TFreeSlot> found;
    for (qint64 day = c.FirstDay; day <= c.LastDay; ++day) {
        const int weekday = ScheduleFreeSlots::WeekdayOf(day);
        if (!c.Days[size_t(weekday)])
            continue;
        const std::vector<TAppt> appointments = byDay.value(day);
        // Points into events, which must not change while these are in use. Entire-day events are
        // passed over and so block nothing here.
        std::vector<const ScheduleBook::TBookEvent *> today;
        for (const auto &e : events)
            if (!e.EntireDay && EventRecursOnDay(e.Recurrence, TDateTime(double(day))))
                today.push_back(&e);
        for (const TRes &r : resources) {
            const QVariant &s = r.Start[weekday], &e = r.End[weekday];
            // A null start, a start of 1 or a missing end each mean a day off; from and to are
            // then both 0.
            const bool works = !s.isNull() && s.toDouble() != 1.0 && !e.isNull();
            const int from = works ? Minute(s.toDouble()) : 0,
                      to = works ? Minute(e.toDouble()) : 0;
            int runStart = -1, runCount = -1;
            // Ends the run at a minute that no longer belongs to it, and keeps it if it has few
            // enough bookings and is long enough. With no run open it does nothing, so it can be
            // called at every blocked minute.
            const auto close = [&](int at) {
                if (runStart >= 0 && runCount < c.MaxAppointments && at - runStart >= c.MinMinutes)
                    found.push_back({day, runStart, at, r.ID, r.Name, runCount});
                runStart = -1;
            };
            for (int m = c.StartMinute; m < c.EndMinute; ++m) {
                bool open = works && m >= from && m < to;
                for (const auto *ev : today)
                    if ((ev->ResourceID <= 0 || ev->ResourceID == r.ID) &&
                        m >= Minute(ev->StartTime.Value()) && m < Minute(ev->EndTime.Value()))
                        open = false;
                if (!open) {
                    close(m);
                    continue;
                }
                int count = 0;
                // The end is exclusive: a booking from 9:00 to 9:15 counts for the minutes 540 to
                // 554, and 555 is free again.
                for (const TAppt &a : appointments)
                    if (a.Day == day && a.Resource == r.ID && a.From <= m && m < a.To)
                        ++count;
                // A change of count ends one run and starts the next at the same minute, so the
                // close comes before the start. With hours from 8:00 to 17:00 and one booking from
                // 9:00 to 9:30, the runs are 480 to 540 with 0, 540 to 570 with 1 and 570 to 1020
                // with 0. After a blocked stretch runCount is old, but no run is open then, so
                // nothing is kept by mistake.
                if (count != runCount)
                    close(m);
                if (runStart < 0) {
                    runStart = m;
                    runCount = count;
                }
            }
            // A run that lasts to the end of the searched hours meets no later minute to close it.
            close(c.EndMinute);
        }
    }
    // The grid finds slots by day, resource and start, but the comparison with the search depends
    // on order, here day, start and resource. Two slots never tie, as a resource has one run at
    // most starting at a given minute.
    std::stable_sort(found.begin(), found.end(), [](const TFreeSlot &l, const TFreeSlot &r) {
        return std::tie(l.Day, l.StartMinute, l.ResourceID) <
               std::tie(r.Day, r.StartMinute, r.ResourceID);
    });
    return found;
}

void BM_FindFreeSlots(benchmark::State &state) {
    TBook &book = Book();
    // The slow answer is worked out once, before the timing starts; comparing with it is part of
    // every timed iteration.
    const std::vector<TFreeSlot> expected = BruteForce(book.Db, Criteria());
    std::size_t count = 0;
    for (auto _ : state) {
        const std::vector<TFreeSlot> found = ScheduleFreeSlots::Find(book.Db, Criteria());
        if (found != expected) {
            state.SkipWithError("the search and the minute grid disagree");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        count = found.size();
    }
    state.counters["slots"] = double(count);
}
BENCHMARK(BM_FindFreeSlots)->Unit(benchmark::kMillisecond);

void BM_FreeSlotsMinuteGrid(benchmark::State &state) {
    TBook &book = Book();
    // DoNotOptimize keeps the result in use, so the compiler cannot drop the work being timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(BruteForce(book.Db, Criteria()));
}
BENCHMARK(BM_FreeSlotsMinuteGrid)->Unit(benchmark::kMillisecond);

} // namespace
