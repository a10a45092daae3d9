/*
 * Finds the stretches of time in which a resource can still take an appointment. Find reads the
 * resources with their weekly hours, the active appointments and the events, then goes through
 * each wanted day and resource. It narrows the resource's hours to the wanted times, cuts out
 * blocking events with Less, and splits what remains wherever the number of overlapping
 * appointments changes. Pieces under the appointment limit and long enough become slots, sorted by
 * day, start and resource.
 */
#include "ScheduleFreeSlots.h"
#include "ScheduleBook.h"

#include "LocalSql.h"

#include "RO/Exceptions.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

namespace ScheduleFreeSlots {
namespace {

using TSpan = std::pair<int, int>;

// Both markers are whole numbers and would read as midnight if taken for times, so HoursOf tests
// for them before converting.
constexpr double NoHours = 1.0;
constexpr double OfficeHours = 2.0;

// A day's start and end fields as hours: a time, "No Hours" (1.0), "Follows office hours" (2.0)
// or nothing at all.
struct THours {
    // At most one of the two is set; with neither, the day is closed.
    bool Office = false;
    std::optional<TSpan> Span;
};

// The start field alone decides between marker and time. 0.375 to 0.75 gives 540 to 1080; a
// missing end, or one not after the start, leaves the day closed.
THours HoursOf(const QVariant &start, const QVariant &end) {
    THours hours;
    if (start.isNull())
        return hours;
    const double value = start.toDouble();
    if (value == OfficeHours) {
        hours.Office = true;
    } else if (value != NoHours && !end.isNull()) {
        const int from = MinuteOfDay(value), to = MinuteOfDay(end.toDouble());
        if (to > from)
            hours.Span = TSpan(from, to);
    }
    return hours;
}

// Hours run from Sunday at 0 to Saturday at 6, with the office's hours already filled in; an empty
// entry means closed.
struct TResource {
    qint32 ID = 0;
    QString Name;
    std::array<std::optional<TSpan>, 7> Hours;
};

// The office's columns and the resources' differ in Thursday's name.
const char *const OfficeColumns =
    "SUNSTART, SUNEND, MONSTART, MONEND, TUESTART, TUEEND, WEDSTART, WEDEND, THURSTART, "
    "THUREND, FRISTART, FRIEND, SATSTART, SATEND";
// The order matters: a day's start and end are read by position, two columns a day from Sunday on.
const char *const ResourceColumns =
    "SUNSTART, SUNEND, MONSTART, MONEND, TUESTART, TUEEND, WEDSTART, WEDEND, THUSTART, "
    "THUEND, FRISTART, FRIEND, SATSTART, SATEND";

std::vector<TResource> ReadResources(const QSqlDatabase &db, qint32 resourceID) {
    std::array<std::optional<TSpan>, 7> office;
    QSqlQuery o = LocalSqlRun(
        db, QStringLiteral("SELECT %1 FROM Office ORDER BY OfficeID LIMIT 1").arg(OfficeColumns),
        {});
    // Without an office row the hours stay empty, so a resource that follows the office is closed
    // on those days.
    if (o.next())
        for (int day = 0; day < 7; ++day)
            office[size_t(day)] = HoursOf(o.value(day * 2), o.value(day * 2 + 1)).Span;
    // Only one row was fetched, so the statement may still be open; this releases it.
    o.finish();

    std::vector<TResource> resources;
    // A positive number picks that resource even when it is inactive, while 0 or less picks all
    // that are not. The number is bound twice because the statement has two placeholders for it.
    QSqlQuery r = LocalSqlRun(
        db,
        QStringLiteral("SELECT ResourceID, ResourceName, %1 FROM ApptRsrc WHERE ResourceID = ? OR "
                       "(? <= 0 AND ResourceInactive <> 'T') ORDER BY OrderID, ResourceName, "
                       "ResourceID")
            .arg(ResourceColumns),
        {resourceID, resourceID});
    while (r.next()) {
        TResource &resource = resources.emplace_back();
        resource.ID = r.value(0).toInt();
        resource.Name = r.value(1).toString();
        for (int day = 0; day < 7; ++day) {
            // The two leading columns are the ID and the name, so Monday, day 1, is read from
            // columns 4 and 5.
            const THours hours = HoursOf(r.value(2 + day * 2), r.value(3 + day * 2));
            resource.Hours[size_t(day)] = hours.Office ? office[size_t(day)] : hours.Span;
        }
    }
    return resources;
}

// Packs day and resource into one number. Two different days can share a key only when their
// resource numbers differ by a multiple of 1000003.
qint64 Key(qint64 day, qint32 resource) {
    return day * 1000003 + resource;
}

// The spans of Free less the blocked ones; Free is one span, the result sorted and apart.
std::vector<TSpan> Less(TSpan free, std::vector<TSpan> blocked) {
    // Sorting by start lets one pass do. With 540 to 1020 free and 600 to 660 and 630 to 720
    // blocked, the result is 540 to 600 and 720 to 1020.
    std::sort(blocked.begin(), blocked.end());
    std::vector<TSpan> result;
    int from = free.first;
    for (const TSpan &b : blocked) {
        if (b.second <= from || b.first >= free.second)
            continue;
        if (b.first > from)
            result.emplace_back(from, b.first);
        // The larger end is kept, since a later span may lie wholly inside an earlier one.
        from = std::max(from, b.second);
    }
    if (from < free.second)
        result.emplace_back(from, free.second);
    return result;
}

} // namespace

// Drops the day part and rounds to the nearest minute, so 0.5 gives 720. The last half minute of a
// day rounds up to 1440.
int MinuteOfDay(double value) {
    return int(std::lround((value - std::floor(value)) * 1440.0));
}

// Sunday is 0: day 1 gives 7 % 7 = 0. The second remainder keeps days before day 0 within 0 to 6.
int WeekdayOf(qint64 day) {
    // Day 0 (30 December 1899) was a Saturday.
    return int(((day + 6) % 7 + 7) % 7);
}

std::vector<TFreeSlot> Find(const QSqlDatabase &db, const TCriteria &criteria) {
    std::vector<TFreeSlot> found;
    if (criteria.LastDay < criteria.FirstDay)
        return found;
    // Both ends count as days, so a search over exactly MaxDays days is still accepted.
    if (criteria.LastDay - criteria.FirstDay >= MaxDays)
        throw EROException(
            QStringLiteral("Free slots are searched over at most %1 days at a time.").arg(MaxDays));
    // An empty time window, or a limit that no count can be under, has no answer and needs no
    // query.
    if (criteria.EndMinute <= criteria.StartMinute || criteria.MaxAppointments < 1)
        return found;
    const std::vector<TResource> resources = ReadResources(db, criteria.ResourceID);
    if (resources.empty())
        return found;
    QJsonArray ids;
    for (const TResource &resource : resources)
        ids.append(resource.ID);
    const QString idList = QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
    // The upper bound is the day after the last, so a date with a time part on the last day is
    // still included.
    const double first = double(criteria.FirstDay), afterLast = double(criteria.LastDay + 1);

    // Each resource's day: the appointments' starts and ends apart, each sorted.
    QHash<qint64, std::pair<std::vector<int>, std::vector<int>>> booked;
    QSqlQuery a = LocalSqlRun(
        db,
        QStringLiteral("SELECT ResourceID, AppointmentDate, StartTime, EndTime FROM "
                       "Appt WHERE AppointmentDate >= ? AND AppointmentDate < ? AND ResourceID IN "
                       "(SELECT value FROM json_each(?)) AND InWorkspace = 'F' AND "
                       "AppointmentStatus NOT IN ('D', 'O', 'C')"),
        {first, afterLast, idList});
    while (a.next()) {
        const int start = MinuteOfDay(a.value(2).toDouble()),
                  end = MinuteOfDay(a.value(3).toDouble());
        // An appointment without length takes no time; skipping it here keeps it out of both
        // lists.
        if (end <= start)
            continue;
        auto &day = booked[Key(qint64(std::floor(a.value(1).toDouble())), a.value(0).toInt())];
        day.first.push_back(start);
        day.second.push_back(end);
    }
    a.finish();
    // countAt searches these lists by halves and needs them sorted.
    for (auto &day : booked) {
        std::sort(day.first.begin(), day.first.end());
        std::sort(day.second.begin(), day.second.end());
    }

    std::vector<ScheduleBook::TBookEvent> events =
        ScheduleBook::ReadEvents(db, first, afterLast, idList);
    // Entire-day events and events without a positive length block nothing here.
    std::erase_if(events, [](const ScheduleBook::TBookEvent &e) {
        return e.EntireDay || e.EndTime.Value() <= e.StartTime.Value();
    });

    const std::pair<std::vector<int>, std::vector<int>> none;
    std::vector<TSpan> blocked;
    std::vector<int> points;
    for (qint64 day = criteria.FirstDay; day <= criteria.LastDay; ++day) {
        const int weekday = WeekdayOf(day);
        if (!criteria.Days[size_t(weekday)])
            continue;
        // Which events fall on the day is asked once for every resource.
        std::vector<const ScheduleBook::TBookEvent *> today;
        for (const ScheduleBook::TBookEvent &e : events)
            if (EventRecursOnDay(e.Recurrence, TDateTime(double(day))))
                today.push_back(&e);
        for (const TResource &resource : resources) {
            const std::optional<TSpan> &hours = resource.Hours[size_t(weekday)];
            if (!hours)
                continue;
            // The part that the resource's hours and the wanted times have in common.
            const TSpan window(std::max(hours->first, criteria.StartMinute),
                               std::min(hours->second, criteria.EndMinute));
            if (window.second <= window.first)
                continue;
            blocked.clear();
            // An event with a resource of 0 or less blocks every resource.
            for (const ScheduleBook::TBookEvent *e : today)
                if (e->ResourceID <= 0 || e->ResourceID == resource.ID)
                    blocked.emplace_back(MinuteOfDay(e->StartTime.Value()),
                                         MinuteOfDay(e->EndTime.Value()));
            // A day without appointments falls back on the empty pair, and the lookup adds nothing
            // to the hash.
            const auto hit = booked.constFind(Key(day, resource.ID));
            const auto &[starts, ends] = hit == booked.cend() ? none : hit.value();
            // Over how many appointments lie at the minute: begun by then, not ended by then.
            const auto countAt = [&starts = starts, &ends = ends](int minute) {
                // With appointments from 540 to 600 and 570 to 630, minute 570 has two begun and
                // none ended, so 2; minute 600 has two begun and one ended, so 1.
                return int(std::upper_bound(starts.begin(), starts.end(), minute) -
                           starts.begin()) -
                       int(std::upper_bound(ends.begin(), ends.end(), minute) - ends.begin());
            };
            for (const TSpan &open : Less(window, blocked)) {
                // The count can change only where an appointment starts or ends, so these minutes
                // and the two ends of the open span are the only places to look.
                points.assign({open.first, open.second});
                for (const std::vector<int> *list : {&starts, &ends})
                    for (int minute : *list)
                        if (minute > open.first && minute < open.second)
                            points.push_back(minute);
                std::sort(points.begin(), points.end());
                // Equal minutes would otherwise make pieces of no length.
                points.erase(std::unique(points.begin(), points.end()), points.end());
                size_t i = 0;
                while (i + 1 < points.size()) {
                    const int count = countAt(points[i]);
                    size_t j = i + 1;
                    // Neighbouring pieces with the same count are joined: when one appointment
                    // ends at 600 and another starts then, the run goes on. The last point only
                    // closes the span, so its count is not asked.
                    while (j + 1 < points.size() && countAt(points[j]) == count)
                        ++j;
                    // The length is judged for each run of one count. With a limit of 2, an empty
                    // hour followed by an hour with one appointment gives two slots, each with its
                    // own count.
                    if (count < criteria.MaxAppointments &&
                        points[j] - points[i] >= criteria.MinMinutes)
                        found.push_back(
                            {day, points[i], points[j], resource.ID, resource.Name, count});
                    i = j;
                }
            }
        }
    }
    // The loops go by the resources' display order, so slots must be put in order of start time
    // within the day.
    std::stable_sort(found.begin(), found.end(), [](const TFreeSlot &l, const TFreeSlot &r) {
        return std::tie(l.Day, l.StartMinute, l.ResourceID) <
               std::tie(r.Day, r.StartMinute, r.ResourceID);
    });
    return found;
}

} // namespace ScheduleFreeSlots
