/*
 * Supplies the event editor's table with the rules its rows must meet, and the helpers that route
 * and authorize requests for it. EventTable joins the library's table definition with CheckEvent,
 * which notes each complaint on the row. The OnlyEvents pair tells whether a request or an update
 * concerns this table alone, and the two right checks then measure it against one shared record
 * kind.
 */
#include "ScheduleEventServices.h"
#include "ScheduleLibraryServices.h"

#include "LocalSql.h"
#include "RecordKindServices.h"

#include "AppointmentEventSchemaClient_Intf.h"
#include "DataAbstract4_Intf.h"

#include "DA/DADataStreamer.h"
#include "RO/Exceptions.h"
#include "RTL/Variants.h"

#include <QDate>
#include <QLocale>

#include <cmath>
#include <optional>

namespace ScheduleEventServices {
namespace {

const QString NameField = QStringLiteral("APPOINTMENTEVENTNAME");
const QString TypeField = QStringLiteral("EVENTTYPE");
const QString DayField = QStringLiteral("DAYNUMBER");
const QString MonthField = QStringLiteral("MONTHNUMBER");

// Sunday first. CheckEvent only asks whether one of them holds 'T'.
const char *const WeekdayFields[] = {"EVENTONSUNDAY",    "EVENTONMONDAY",   "EVENTONTUESDAY",
                                     "EVENTONWEDNESDAY", "EVENTONTHURSDAY", "EVENTONFRIDAY",
                                     "EVENTONSATURDAY"};

// The kind whose right the rows answer to.
const TLocalRecordKind &EventsKind() {
    // Built once, on the first call, and shared by both right checks.
    static const TLocalRecordKind kind = [] {
        TLocalRecordKind k;
        k.DataID = QLatin1String(EventsKey);
        k.PermissionKey = QLatin1String(EventsKey);
        return k;
    }();
    return kind;
}

bool IsEventTable(const QString &name) {
    return name.compare(QLatin1String(EditorTable), Qt::CaseInsensitive) == 0;
}

// Complaints are collected rather than thrown, so one pass can report several fields. Only a bad
// kind ends the check early, because the later rules depend on it. A deleted row needs no valid
// content.
void CheckEvent(TDARuleRow &row) {
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    // Keeps a missing number apart from 0, which would otherwise look like an entered value.
    const auto number = [&row](const QString &field) -> std::optional<int> {
        const Variant v = row.Value(field);
        return v.IsNull() ? std::nullopt : std::optional<int>(v.AsInteger());
    };
    // Cut to whole days, so a start of 45000.75 and an end of 45000.25 count as the same day and
    // pass.
    const auto day = [&row](const char *field) -> std::optional<double> {
        const Variant v = row.Value(QLatin1String(field));
        return v.IsNull() ? std::nullopt : std::optional<double>(std::floor(v.AsDouble()));
    };
    const QString type = row.Value(TypeField).AsString();
    // The length test is needed: "AB" also sorts between "A" and "E" and would pass the
    // comparisons alone.
    if (type.size() != 1 || type < QLatin1String("A") || type > QLatin1String("E")) {
        row.AddIssue(TypeField, QStringLiteral("Choose how the event recurs: Single Date, Daily, "
                                               "Weekly, Monthly or Yearly."));
        return;
    }
    const std::optional<double> start = day("STARTDATE"), end = day("ENDDATE");
    if (type == u'A' && !start)
        row.AddIssue(QStringLiteral("STARTDATE"), QStringLiteral("A single-date event needs its "
                                                                 "date."));
    // Either date may be missing, which leaves that side open and nothing to compare.
    if (start && end && *end < *start)
        row.AddIssue(QStringLiteral("ENDDATE"),
                     QStringLiteral("The end date cannot be before the start date."));
    if (type == u'C') {
        bool any = false;
        for (const char *field : WeekdayFields)
            any = any || row.Value(QLatin1String(field)).AsString() == u'T';
        if (!any)
            row.AddIssue(TypeField, QStringLiteral("A weekly event needs at least one day of the "
                                                   "week it occurs on."));
    } else if (type == u'D') {
        // Only the range is checked, as a monthly event belongs to no single month.
        const std::optional<int> d = number(DayField);
        if (!d || *d < 1 || *d > 31)
            row.AddIssue(DayField,
                         QStringLiteral("The day of the month is a number from 1 to 31."));
    } else if (type == u'E') {
        const std::optional<int> m = number(MonthField), d = number(DayField);
        // The month is settled first, since QDate has no days to offer for a month such as 13. For
        // month 2 and day 30 the limit is 29, and the issue reads "February has no day 30."
        if (!m || *m < 1 || *m > 12) {
            row.AddIssue(MonthField, QStringLiteral("The month is a number from 1 to 12."));
        } else if (!d || *d < 1 || *d > QDate(2000, *m, 1).daysInMonth()) {
            // A leap year, so that 29 February stays an event of the years that have it.
            row.AddIssue(DayField, QStringLiteral("%1 has no day %2.")
                                       .arg(QLocale::c().standaloneMonthName(*m))
                                       .arg(d ? QString::number(*d)
                                              : QStringLiteral("without a "
                                                               "number")));
        }
    }
}

std::vector<std::unique_ptr<TDADelta>> Deltas(TROBinaryMemoryStream *delta) {
    try {
        // A missing stream is read as empty bytes. A reading failure is raised again as
        // EROException with the same message.
        return TDAStreamReader(delta ? delta->Bytes() : QByteArray()).ReadDeltas();
    } catch (const Exception &e) {
        throw EROException(e.Message());
    }
}

} // namespace

TDAServerTable EventTable() {
    TDAServerTable table = ScheduleLibraryServices::LibraryTable(
        EditorTable, AppointmentEventSchemaClient::AppointmentEventEditorFields, "ApptEvnt",
        "APPOINTMENTEVENTID");
    // The description rule comes from the library services; the rest of the row is checked by
    // CheckEvent.
    table.Rules = {ScheduleLibraryServices::Named("APPOINTMENTEVENTNAME", "Event Description"),
                   &CheckEvent};
    return table;
}

// No list or an empty one gives false, so a request that names nothing is not taken for an event
// request.
bool OnlyEvents(StringArray *names) {
    if (!names || names->Count() == 0)
        return false;
    for (int i = 0; i < names->Count(); ++i)
        if (!IsEventTable(names->GetItems(i)))
            return false;
    return true;
}

// Decodes the whole update to see its table names, so it throws on data that cannot be read. One
// delta for another table is enough for false.
bool OnlyEvents(TROBinaryMemoryStream *delta) {
    const std::vector<std::unique_ptr<TDADelta>> deltas = Deltas(delta);
    if (deltas.empty())
        return false;
    for (const auto &d : deltas)
        if (!IsEventTable(d->LogicalName()))
            return false;
    return true;
}

void CheckRight(TLocalServer &server, const TROServerSession &session, int bit) {
    RecordKindCheckPermission(server, EventsKind(), session, bit);
}

// The table name is passed along so that the changes are weighed for the editor's table.
void CheckDeltaRights(TLocalServer &server, const TROServerSession &session,
                      TROBinaryMemoryStream *delta) {
    RecordKindCheckDeltaRights(server, EventsKind(), session, delta, QLatin1String(EditorTable));
}

void DeleteEvent(const QSqlDatabase &db, qint32 eventID) {
    LocalSqlRun(db, QStringLiteral("DELETE FROM ApptEvnt WHERE AppointmentEventID = ?"), {eventID});
}

} // namespace ScheduleEventServices
