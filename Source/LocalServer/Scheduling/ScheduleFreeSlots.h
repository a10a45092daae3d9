#pragma once

#include <QSqlDatabase>
#include <QString>

#include <array>
#include <vector>

// The free-slot search of "AppointmentFinderSvc". For each date of the range whose weekday is
// asked for and each resource (one, or every active resource in their order), the time the
// resource works that day (its own hours, the office's when it follows them, none when it has
// none) is cut to the time window, less the timed events that recur on that day for the resource
// or for all resources (an entire-day event blocks nothing). What remains is cut where active
// appointments (not deleted, canceled or set aside) begin and end; each stretch over which the
// same number of them overlap, fewer than the limit, at least the minimum long, is a free slot
// with that number. Slot placements are labels and restrict nothing. Times are minutes of the
// day, dates day numbers; the answer is by date, start and resource ID.
namespace ScheduleFreeSlots {

struct TCriteria {
    qint64 FirstDay = 0;
    qint64 LastDay = 0;
    int StartMinute = 0;
    int EndMinute = 0;
    int MinMinutes = 0;
    // Sunday first.
    std::array<bool, 7> Days{};
    // 0 or less: every active resource.
    qint32 ResourceID = -1;
    int MaxAppointments = 1;
};

struct TFreeSlot {
    qint64 Day = 0;
    int StartMinute = 0;
    int EndMinute = 0;
    qint32 ResourceID = 0;
    QString ResourceName;
    int Count = 0;

    bool operator==(const TFreeSlot &) const = default;
};

// The longest range searched at once; a longer one is refused.
inline constexpr int MaxDays = 366;

// Raises EROException for a range longer than MaxDays.
std::vector<TFreeSlot> Find(const QSqlDatabase &db, const TCriteria &criteria);

// The minute of the day of a stored date-time.
int MinuteOfDay(double value);
// The weekday of a day number, Sunday 0.
int WeekdayOf(qint64 day);

} // namespace ScheduleFreeSlots
