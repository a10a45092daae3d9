/*
 * Fills one group for each requested pair of day and resource with its appointments and events.
 * ReadGroups fetches the appointments of the whole span in one query and hands each row to its
 * groups through a hash; it then takes the event definitions from ReadEvents and tests each
 * against the groups' days. Dates are day numbers with the time of day as the fraction. Both
 * readers take columns by position, so the select lists of AppointmentsSql and EventsSql must
 * change together with them.
 */
#include "ScheduleBook.h"

#include "LocalSql.h"

#include "KVSvrSchedule_Intf.h"
#include "uAppointmentRecurrence.h"
#include "uZOLTLib.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace ScheduleBook {

namespace {

// A day number, its time part (if any) dropped.
qint64 DayOf(double value) {
    return qint64(std::floor(value));
}
// A null value converts to 0 and so gives day 0.
qint64 DayOf(const QVariant &v) {
    return DayOf(v.toDouble());
}

// The time of day of a stored date-time.
TDateTime TimeOfDay(const QVariant &v) {
    if (v.isNull())
        return TDateTime();
    // Only the fraction is kept: 45000.75 becomes 0.75, which is 18:00.
    const double value = v.toDouble();
    return TDateTime(value - std::floor(value));
}

// Packs the pair into one hash key: day 45000 and resource 7 give 45000135007. Two resources on
// the same day always get different keys; neighbouring days stay apart as long as resource ids lie
// from 0 to 1000002.
qint64 GroupKey(qint64 day, qint32 resource) {
    return day * 1000003 + resource;
}

void FillEvent(TScheduledItemRO &item, const TBookEvent &e) {
    item.SetID(e.ID);
    item.SetEvent(true);
    item.SetDescription(e.Name);
    item.SetStartTime(e.StartTime);
    item.SetEndTime(e.EndTime);
    item.SetBackgroundColor(e.BackgroundColor);
    item.SetTextColor(e.TextColor);
    item.SetHasComments(e.HasComments);
    // An event has no appointment type; -1 is also what FillAppointment sets for an appointment
    // without one.
    item.SetAppointmentTypeID(-1);
}

// The appointment of the row into the item.
void FillAppointment(TScheduledItemRO &item, const QSqlQuery &row) {
    // Columns 1 and 2, the resource and the day, are not read here: ReadGroups has already used
    // them to choose the group.
    item.SetID(row.value(0).toInt());
    item.SetEvent(false);
    item.SetStartTime(TimeOfDay(row.value(3)));
    item.SetEndTime(TimeOfDay(row.value(4)));
    // A null patient converts to 0 as well. With 0, the name, birth date and sex come from the
    // appointment's own columns 6 to 10. Otherwise they come from the joined patient's columns,
    // and if column 16 shows that no patient was joined, only a general description is set and the
    // birth date stays null.
    const qint32 patient = row.value(5).toInt();
    item.SetPatientID(patient);
    QVariant birthDate;
    if (patient == 0) {
        const QString name = ZOLTLib::BuildName(row.value(6).toString(), row.value(7).toString(),
                                                row.value(8).toString(), QString());
        item.SetPatientName(name);
        item.SetDescription(name);
        birthDate = row.value(9);
        item.SetPatientSex(row.value(10).toString());
    } else if (row.value(16).isNull()) {
        item.SetDescription(QStringLiteral("Patient"));
    } else {
        const QString name = ZOLTLib::BuildName(row.value(17).toString(), row.value(18).toString(),
                                                row.value(19).toString(), row.value(20).toString());
        item.SetPatientName(name);
        item.SetDescription(name + QStringLiteral(" - ") + QString::number(patient));
        birthDate = row.value(21);
        item.SetChartNumber(row.value(22).toString());
        item.SetPatientSex(row.value(23).toString());
        item.SetMainPhoneID(row.value(24).toInt());
    }
    TZOLTDateNullable *born = item.GetBirthDate();
    born->SetIsNull(birthDate.isNull());
    born->SetValue(birthDate.isNull() ? TDateTime() : TDateTime(std::floor(birthDate.toDouble())));
    item.SetReasonForAppointment(row.value(11).toString());
    item.SetReferDoctorID(row.value(12).toInt());
    item.SetAppointmentStatus(row.value(13).toString());
    // Null has to be told apart here, since toInt would turn it into 0 and not into the -1 that
    // means no type.
    item.SetAppointmentTypeID(row.value(14).isNull() ? -1 : row.value(14).toInt());
    item.SetHasComments(row.value(15).toString() == u'T');
    item.SetTextColor(row.value(25).isNull() ? 0 : row.value(25).toInt());
    item.SetBackgroundColor(row.value(26).isNull() ? 16777215 : row.value(26).toInt());
}

} // namespace

// Returns event definitions, not occurrences: an event in the result need not fall on a given day,
// so the caller still has to ask EventRecursOnDay. The resources are the text of a JSON array of
// ids.
std::vector<TBookEvent> ReadEvents(const QSqlDatabase &db, double first, double afterLast,
                                   const QString &resources) {
    std::vector<TBookEvent> events;
    // The values are bound by position, the end of the span before its start, which is the reverse
    // of the parameters. The order has to agree with the placeholders in EventsSql.
    QSqlQuery row = LocalSqlRun(db, QLatin1String(EventsSql), {afterLast, first, resources});
    while (row.next()) {
        // The reference holds only until the next emplace_back may move the vector's storage, so
        // it is taken anew for each row.
        TBookEvent &e = events.emplace_back();
        e.ID = row.value(0).toInt();
        e.Name = row.value(1).toString();
        e.Recurrence.StartDate = TDateTime(row.value(2).toDouble());
        e.Recurrence.EndDate = TDateTime(row.value(3).toDouble());
        e.StartTime = TimeOfDay(row.value(4));
        e.EndTime = TimeOfDay(row.value(5));
        // Columns 6 to 12 fill OnDays 0 to 6, one flag each.
        for (int day = 0; day < 7; ++day)
            e.Recurrence.OnDays[size_t(day)] = row.value(6 + day).toString() == u'T';
        e.Recurrence.EventType = row.value(13).toString();
        e.Recurrence.MonthNumber = row.value(14).toInt();
        e.Recurrence.DayNumber = row.value(15).toInt();
        e.ResourceID = row.value(16).toInt();
        e.EntireDay = row.value(17).toString() == u'T';
        e.BackgroundColor = row.value(18).toInt();
        e.TextColor = row.value(19).toInt();
        e.HasComments = row.value(20).toString() == u'T';
        e.Recurrence.WeekNumber = row.value(21).toInt();
        e.Recurrence.DayQualifier = row.value(22).toInt();
    }
    return events;
}

// Gives one group per request, in the order of the requests, and keeps groups that stay empty.
// Without requests the result is an empty array, not a null pointer.
std::unique_ptr<TAppointmentGroupROArray> ReadGroups(const QSqlDatabase &db,
                                                     const std::vector<TGroupRequest> &requests,
                                                     bool includeCanceled) {
    auto groups = std::make_unique<TAppointmentGroupROArray>();
    if (requests.empty())
        return groups;
    // Requests may come in any order, so the span is widened as they are read: days 45002 and
    // 45000 give first 45000 and last 45002. The queries get last + 1, here 45003, so that times
    // during the last day lie below the bound.
    qint64 first = DayOf(requests.front().Date.Value()), last = first;
    QJsonArray resourceList;
    QSet<qint32> resourceSet;
    QMultiHash<qint64, TAppointmentGroupRO *> byKey;
    for (const TGroupRequest &request : requests) {
        const qint64 day = DayOf(request.Date.Value());
        first = std::min(first, day);
        last = std::max(last, day);
        // The set keeps each resource in the list once, however many days ask for it.
        if (!resourceSet.contains(request.ResourceID)) {
            resourceSet.insert(request.ResourceID);
            resourceList.append(request.ResourceID);
        }
        // The hash keeps this pointer while further groups are added, so Add must return pointers
        // that stay valid as the array grows.
        TAppointmentGroupRO *group = groups->Add();
        group->SetTargetDate(TDateTime(double(day)));
        group->SetResourceID(request.ResourceID);
        // A group asked for twice is filled the same way twice.
        byKey.insert(GroupKey(day, request.ResourceID), group);
    }
    const QString resources =
        QString::fromUtf8(QJsonDocument(resourceList).toJson(QJsonDocument::Compact));

    QSqlQuery row =
        LocalSqlRun(db, QLatin1String(AppointmentsSql),
                    {double(first), double(last + 1), resources, includeCanceled ? 1 : 0});
    while (row.next()) {
        const qint64 key = GroupKey(DayOf(row.value(2)), row.value(1).toInt());
        // The query takes a span of days and a list of resources, which is wider than the
        // requested pairs. Asking for resource 3 on 45000 and resource 7 on 45002 can also bring
        // resource 7 on 45000; that key has no group, the range is empty and the row is dropped.
        const auto [from, to] = byKey.equal_range(key);
        for (auto it = from; it != to; ++it)
            FillAppointment(*it.value()->GetItemList()->Add(), row);
    }
    // Ends this statement before ReadEvents runs its own on the same database.
    row.finish();

    const std::vector<TBookEvent> events =
        ReadEvents(db, double(first), double(last + 1), resources);
    for (int i = 0; i < groups->Count(); ++i) {
        TAppointmentGroupRO &group = *groups->GetItems(i);
        for (const TBookEvent &e : events) {
            // An event whose resource is 0 or below belongs to every group; one with a resource
            // goes only to the groups of that resource.
            if (e.ResourceID > 0 && e.ResourceID != group.ResourceID())
                continue;
            if (!EventRecursOnDay(e.Recurrence, group.TargetDate()))
                continue;
            // Entire-day events go to a list of their own. Timed ones are added behind the
            // appointments already in the item list, so that list is not in order of start time.
            FillEvent(*(e.EntireDay ? group.GetEntireDayItemList() : group.GetItemList())->Add(),
                      e);
        }
    }
    return groups;
}

} // namespace ScheduleBook
