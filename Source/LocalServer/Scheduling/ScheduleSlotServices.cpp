/*
 * Registers the services for appointment resources, slots and the search for free time, with the
 * rules that edited rows must pass. The two deletes have handlers of their own, which refuse while
 * something else still uses the row and otherwise remove it with its dependent rows in one
 * transaction. Slots lie on resources through ApptS2R, so both deletes clean up that table. The
 * search turns the client's dates and times into whole days and minutes, and turns what it finds
 * back.
 */
#include "ScheduleSlotServices.h"
#include "ScheduleFreeSlots.h"
#include "ScheduleLibraryServices.h"

#include "LibraryServices.h"
#include "LocalSql.h"
#include "SelectDataServices.h"

#include "AppointmentResourceSchemaClient_Intf.h"
#include "AppointmentSlotSchemaClient_Intf.h"
#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/Variants.h"

#include <QSqlQuery>

#include <cmath>

namespace ScheduleSlotServices {
namespace {

using namespace ScheduleLibraryServices;

const QString ResourcesKey = QStringLiteral("APPOINTMENTRESOURCE");
const QString SlotsKey = QStringLiteral("APPOINTMENTSLOT");
const QString AppointmentsKey = QStringLiteral("Appointments");

// Rule for a placement of a slot on a resource. What must be filled in depends on EVENTTYPE: 'C'
// needs a week number of 1 or more, 'F' a month number of 1 or more and a day qualifier from 1 to
// 7; another value is refused. The checks go on after an issue, so one row can collect several.
void CheckPlacement(TDARuleRow &row) {
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    // An empty field reads as 0, which lies below each minimum tested here, so a missing number is
    // refused like one that is too small.
    const auto number = [&row](const char *field) {
        const Variant v = row.Value(QLatin1String(field));
        return v.IsNull() ? 0 : v.AsInteger();
    };
    // An empty day passes. The length is tested too because contains looks for a substring: "MT"
    // occurs in the list of letters but has two characters, so it is refused.
    const QString onDay = row.Value(QStringLiteral("ONDAY")).AsString();
    if (!onDay.isEmpty() && (onDay.size() != 1 || !QStringLiteral("UMTWHFS").contains(onDay)))
        row.AddIssue(QStringLiteral("ONDAY"),
                     QStringLiteral("Could not find DaysOfWeek for DayStr: ") + onDay);
    const QString type = row.Value(QStringLiteral("EVENTTYPE")).AsString();
    if (type == u'C') {
        if (number("WEEKNUMBER") < 1)
            row.AddIssue(QStringLiteral("WEEKNUMBER"),
                         QStringLiteral("A slot recurs every 1 or more weeks."));
    } else if (type == u'F') {
        if (number("MONTHNUMBER") < 1)
            row.AddIssue(QStringLiteral("MONTHNUMBER"),
                         QStringLiteral("A slot recurs every 1 or more months."));
        if (number("DAYQUALIFIER") < 1 || number("DAYQUALIFIER") > 7)
            row.AddIssue(QStringLiteral("DAYQUALIFIER"),
                         QStringLiteral("Choose which of the month's weekdays the slot lies on."));
    } else {
        row.AddIssue(QStringLiteral("EVENTTYPE"),
                     QStringLiteral("A slot recurs every n weeks or on a weekday of every n "
                                    "months."));
    }
    const Variant start = row.Value(QStringLiteral("STARTTIME"));
    const Variant end = row.Value(QStringLiteral("ENDTIME"));
    // Null is tested first, so a missing time is not converted. The comparison is in whole
    // minutes: a start at minute 540 needs an end at 541 or later, and a slot from 1380 to 60,
    // across midnight, is refused.
    if (start.IsNull() || end.IsNull() ||
        ScheduleFreeSlots::MinuteOfDay(end.AsDouble()) <=
            ScheduleFreeSlots::MinuteOfDay(start.AsDouble()))
        row.AddIssue(QStringLiteral("ENDTIME"), QStringLiteral("A slot ends after it starts."));
}

// The slot's limit of overbookings: none, or 0 (unlimited) to 999.
void CheckOverbooking(TDARuleRow &row) {
    const QString field = QStringLiteral("MAXOVERBOOKING");
    if (row.ChangeType() == TDAChangeType::ctDelete || row.Value(field).IsNull())
        return;
    const int limit = row.Value(field).AsInteger();
    if (limit < 0 || limit > 999)
        row.AddIssue(field, QStringLiteral("The maximum number of overbookings is a number from 0 "
                                           "to 999."));
}

class TAppointmentResourceService final
    : public TRecordKindService<TAppointmentResourceSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Deletes a resource that no booking and no event names. An ID that is not found ends quietly
    // before anything is written, so a repeated delete raises no error. The counts and the deletes
    // share one transaction.
    void Delete(qint32 AppointmentResourceID) override {
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        QSqlQuery resource = LocalSqlRun(
            db, QStringLiteral("SELECT ResourceName FROM ApptRsrc WHERE ResourceID = ?"),
            {AppointmentResourceID});
        if (!resource.next())
            return;
        const QString name = resource.value(0).toString();
        resource.finish();
        // Deleted and canceled bookings still name their resource: the history keeps them.
        RefuseInUse(
            name, {{Count(db, QStringLiteral("SELECT COUNT(*) FROM Appt WHERE ResourceID = ?"),
                          AppointmentResourceID),
                    "appointment"},
                   {Count(db, QStringLiteral("SELECT COUNT(*) FROM ApptEvnt WHERE ResourceID = ?"),
                          AppointmentResourceID),
                    "event"}});
        // The rows that point at the resource go first. Without these two statements, placements
        // and entries in users' lists would stay behind for a resource that is gone.
        for (const char *sql : {"DELETE FROM ApptS2R WHERE ResourceID = ?",
                                "DELETE FROM ApptRsrcByUser WHERE RESOURCEID = ?",
                                "DELETE FROM ApptRsrc WHERE ResourceID = ?"})
            LocalSqlRun(db, QLatin1String(sql), {AppointmentResourceID});
        transaction.Commit();
    }
};

class TAppointmentSlotService final : public TRecordKindService<TAppointmentSlotSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    void DeleteAppointmentSlot(const QString &AppointmentSlotID,
                               qint32 ResourceIDToIgnoreWhenCheckingUsage) override {
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        // Counts resources, not placements, and leaves out the one the caller names. A slot placed
        // three times on resource 7 and twice on 8, with 7 ignored, gives 1 and is refused.
        QSqlQuery used =
            LocalSqlRun(db,
                        QStringLiteral("SELECT COUNT(DISTINCT ResourceID) FROM ApptS2R "
                                       "WHERE AppointmentSlotID = ? AND ResourceID <> ?"),
                        {AppointmentSlotID, ResourceIDToIgnoreWhenCheckingUsage});
        const int resources = used.next() ? used.value(0).toInt() : 0;
        used.finish();
        if (resources > 0)
            throw EAppointmentSlotInUse(QStringLiteral("The slot is placed on %1 other resource%2.")
                                            .arg(resources)
                                            .arg(resources == 1 ? "" : "s"));
        // By now the count has found no other resource, so this clears the slot's placements on
        // the ignored one before the slot itself goes.
        LocalSqlRun(db, QStringLiteral("DELETE FROM ApptS2R WHERE AppointmentSlotID = ?"),
                    {AppointmentSlotID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM ApptSlot WHERE AppointmentSlotID = ?"),
                    {AppointmentSlotID});
        transaction.Commit();
    }
};

class TAppointmentFinderService final
    : public TRecordKindService<TAppointmentFinderSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TAppointmentFinderItems>
    FindFreeSlots(TAppointmentFinderCriteria *Criteria) override {
        CheckPermission(1);
        auto items = std::make_unique<TAppointmentFinderItems>();
        // Missing criteria give an empty list, not an error.
        if (!Criteria)
            return items;
        ScheduleFreeSlots::TCriteria c;
        // The floor drops the time of day: 45000.75 becomes day 45000.
        c.FirstDay = qint64(std::floor(Criteria->StartDate().Value()));
        c.LastDay = qint64(std::floor(Criteria->EndDate().Value()));
        c.StartMinute = ScheduleFreeSlots::MinuteOfDay(Criteria->StartTime().Value());
        c.EndMinute = ScheduleFreeSlots::MinuteOfDay(Criteria->EndTime().Value());
        c.MinMinutes = Criteria->MinDurationInMinutes();
        const TZOLTDays &days = *Criteria->Days();
        // The flags go by position, Sunday first and Saturday last; swapping two would search the
        // wrong weekday.
        c.Days = {days.Sunday(),   days.Monday(), days.Tuesday(), days.Wednesday(),
                  days.Thursday(), days.Friday(), days.Saturday()};
        c.ResourceID = Criteria->ResourceID();
        c.MaxAppointments = Criteria->MaxNumOfAppts();
        for (const ScheduleFreeSlots::TFreeSlot &slot :
             ScheduleFreeSlots::Find(Server().Database().Database(), c)) {
            TAppointmentFinderItem *item = items->Add();
            item->SetSlotDate(TDateTime(double(slot.Day)));
            // Dividing by 1440.0 turns minutes back into a fraction of a day: minute 540 becomes
            // 0.375, which is 9:00. Dividing by a whole 1440 could cut the fraction to 0.
            item->SetStartTime(TDateTime(slot.StartMinute / 1440.0));
            item->SetEndTime(TDateTime(slot.EndMinute / 1440.0));
            item->SetResourceID(slot.ResourceID);
            item->SetResourceName(slot.ResourceName);
            item->SetCurrentApptCount(slot.Count);
        }
        return items;
    }
};

} // namespace

void RegisterAppointmentResourceSvc(TLibraryServices &library) {
    using namespace AppointmentResourceSchemaClient;
    TDAServerTable editor = LibraryTable("AppointmentResourceEditor",
                                         AppointmentResourceEditorFields, "ApptRsrc", "RESOURCEID");
    editor.Rules = {Named("RESOURCENAME", "Resource Name")};
    // The replacement below works only while its search text equals, to the letter, the condition
    // in the source that LibraryTable returns. QString::replace changes nothing when it finds no
    // match, and the table would go on selecting by the placement's own key.
    TDAServerTable placements = LibraryTable(
        "AppointmentSlotByResource", AppointmentSlotSchemaClient::AppointmentSlotByResourceFields,
        "ApptS2R", "SLOTTORESOURCEID");
    // The resource's rows, by the resource's key.
    placements.Source.replace(QStringLiteral("WHERE SLOTTORESOURCEID = :SLOTTORESOURCEID"),
                              QStringLiteral("WHERE RESOURCEID = :RESOURCEID ORDER BY ONDAY, "
                                             "STARTTIME, SLOTTORESOURCEID"));
    placements.Rules = {Named("APPOINTMENTSLOTID", "Slot"), &CheckPlacement};
    library.Data<TAppointmentResourceService>(
        "AppointmentResourceSvc",
        {editor,
         LibraryTable("AppointmentResourceManager", AppointmentResourceManagerFields, "ApptRsrc",
                      "RESOURCEID", "ResourceName"),
         placements},
        {ResourcesKey, editor.Name});

    // Offers the resources for selection under the same key string as the service. Inactive ones
    // are left out; equal OrderID values are sorted by name, and ResourceID settles equal names.
    TSelectDataSource resources;
    resources.DataID = ResourcesKey;
    resources.Table = QStringLiteral("ApptRsrc");
    resources.IDColumn = QStringLiteral("ResourceID");
    resources.NameColumn = QStringLiteral("ResourceName");
    resources.ActiveCondition = QStringLiteral("ResourceInactive <> 'T'");
    resources.Order = QStringLiteral("OrderID, ResourceName, ResourceID");
    AddSelectDataSource(resources);
}

void RegisterAppointmentSlotSvc(TLibraryServices &library) {
    using namespace AppointmentSlotSchemaClient;
    TDAServerTable editor = LibraryTable("AppointmentSlotEditor", AppointmentSlotEditorFields,
                                         "ApptSlot", "APPOINTMENTSLOTID");
    editor.Rules = {Named("APPOINTMENTSLOTNAME", "Slot Name"), Named("TEXTCOLOR", "Text Color"),
                    Named("BACKGROUNDCOLOR", "Background Color"), &CheckOverbooking};
    TDAServerTable list = LibraryTable("AppointmentSlots", AppointmentSlotsFields, "ApptSlot",
                                       "APPOINTMENTSLOTID", "AppointmentSlotName");
    // The loop variable is a reference, so the flag lands in the list itself. It must be set
    // before Data is called, because the braces there copy the table. The editor over the same
    // ApptSlot rows is not changed.
    for (TDAServerField &field : list.Fields)
        field.ReadOnly = true;
    library.Data<TAppointmentSlotService>("AppointmentSlotSvc", {editor, list},
                                          {SlotsKey, editor.Name});
}

void RegisterAppointmentFinderSvc(TLibraryServices &library) {
    // No tables are given, since the search computes its answer on request. The key is the one for
    // bookings, so the search asks for the same view right as the book.
    library.Data<TAppointmentFinderService>("AppointmentFinderSvc", {}, {AppointmentsKey, {}});
}

} // namespace ScheduleSlotServices
