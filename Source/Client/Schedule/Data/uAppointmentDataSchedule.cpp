/*
 * Runs the scheduling module's SQL lookups and builds a day's column of appointments and events
 * from them. The constructor prepares one query per kind of lookup and three client datasets on
 * top of queries; a lookup then supplies the key or the day and leaves its query open on what it
 * found. Lookups by a record's own key mostly reuse an open result, while those whose answer can
 * change under the same key read again. RetrieveAppointments runs the two day lookups and passes
 * their queries on to fill the column.
 */
#include "uAppointmentDataSchedule.h"

#include "uAppointmentInclude.h"
#include "uCrossModuleIncludeScheduleShared.h"
#include "uKelvaLookupQuery.h"
#include "uScheduledItemRows.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "uAppointmentRecurrence.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"

namespace uAppointmentDataSchedule {

KV_DEFINE_CLASS(TdatAppointmentData, TComponent)

namespace {

// Makes a query whose first parameter is an integer key. The parameter is typed by position, so
// the SQL must contain one and the key must come first.
TZOLTAbstractQuery *ScheduleKeyedQuery(TComponent *Owner, const char *Name, const QString &SQL) {
    TZOLTAbstractQuery *Query = KelvaLookup::NewQuery(Owner, Name, SQL);
    Query->ParamByIndex(0)->SetDataType(TFieldType::ftInteger);
    return Query;
}

} // namespace

TdatAppointmentData::TdatAppointmentData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryApptRsrc = ScheduleKeyedQuery(
        this, "qryApptRsrc",
        QStringLiteral("SELECT * FROM ApptRsrc\nWHERE ResourceID = :ResourceID"));
    qryApptType = ScheduleKeyedQuery(
        this, "qryApptType",
        QStringLiteral("SELECT * FROM ApptType\nWHERE AppointmentTypeID = :AppointmentTypeID"));
    qryExamRoom = ScheduleKeyedQuery(
        this, "qryExamRoom",
        QStringLiteral("SELECT * FROM ExamRoom\nWHERE ExamRoomID = :ExamRoomID"));
    qryExamRoomByAppt = ScheduleKeyedQuery(
        this, "qryExamRoomByAppt",
        QStringLiteral("SELECT * FROM ExamRoom\nWHERE AppointmentID = :AppointmentID"));
    qryAppt = ScheduleKeyedQuery(
        this, "qryAppt",
        QStringLiteral("SELECT * FROM Appt\nWHERE AppointmentID = :AppointmentID"));
    qrySchAppt =
        KelvaLookup::NewQuery(this, "qrySchAppt", ScheduledItemRows::DayAppointmentsSelect());
    // Has no parameter yet: LookupEvent puts in its own text with :EventID before it opens the
    // query.
    qrySchApptEvnt =
        KelvaLookup::NewQuery(this, "qrySchApptEvnt", QStringLiteral("SELECT * FROM ApptEvnt"));
    // The inner join drops a placement whose slot has no row in ApptSlot, so the name and colours
    // come from an existing slot.
    qrySlotsByResource = ScheduleKeyedQuery(
        this, "qrySlotsByResource",
        QStringLiteral("SELECT ApptS2R.SlotToResourceID, ApptS2R.EndTime, ApptS2R.StartTime, "
                       "ApptS2R.OnDay, ApptS2R.AppointmentSlotID, ApptS2R.WeekNumber, "
                       "ApptS2R.MonthNumber, ApptS2R.EventType, ApptS2R.StartDate, "
                       "ApptS2R.EndDate, ApptS2R.DayQualifier, ApptSlot.AppointmentSlotName, "
                       "ApptSlot.BackgroundColor, ApptSlot.TextColor FROM ApptS2R\nINNER JOIN "
                       "ApptSlot ON ApptSlot.AppointmentSlotID = Appts2r.AppointmentSlotID\n"
                       "WHERE ApptS2R.ResourceID = :ResourceID"));
    // The comparison with 'F' leaves out inactive appointments and also rows where the flag is
    // null, since SQL does not count a null as equal.
    qryApptsByPatient = ScheduleKeyedQuery(
        this, "qryApptsByPatient",
        QStringLiteral("SELECT AppointmentID, ResourceID, PatientID, EncounterID, "
                       "ReasonForAppointment, ReferringDoctorID, AppointmentStatus, "
                       "AppointmentTypeID, AppointmentDate, StartTime, EndTime, BeenReminded, "
                       "WalkIn, UserID, CreatedDate, NeedSooner, LocationID, InWorkspace, "
                       "RemoveUserID, RemoveReason, RemoveDate, RemoveTime, AppointmentInactive "
                       "FROM APPT WHERE APPT.PatientID = :PatientID AND APPT.AppointmentInactive "
                       "= 'F'"));
    qryApptEvnt = ScheduleKeyedQuery(
        this, "qryApptEvnt",
        QStringLiteral("SELECT * FROM ApptEvnt\nWHERE AppointmentEventID = :EventID"));
    // The client datasets come after the queries because each is built on one that must already
    // exist.
    cdsAppt = ScheduledItemRows::NewKeyOnlyClientData(this, "cdsAppt", qryAppt);
    cdsApptsByPatient =
        ScheduledItemRows::NewKeyOnlyClientData(this, "cdsApptsByPatient", qryApptsByPatient);
    cdsApptEvnt = ScheduledItemRows::NewKeyOnlyClientData(this, "cdsApptEvnt", qryApptEvnt);
    // A paste applies its rows through ApplyUpdates, which fails on any row that fails; the
    // dataset's own handler keeps quiet.
    cdsApptEvnt->OnReconcileError = [](TClientDataSet *, const EUpdateError &, TUpdateKind,
                                       TReconcileAction &) {};
}

TdatAppointmentData::~TdatAppointmentData() = default;

// An answer for the same ID comes from the open query, so a change made in the database in between
// is not seen until another ID is looked up or the query is closed.
bool TdatAppointmentData::LookupAppointment(int AppointmentID) {
    return KelvaLookup::Cached(qryAppt, QStringLiteral("AppointmentID"), Variant(AppointmentID));
}

bool TdatAppointmentData::LookupAppointmentResource(int RsrcID) {
    return KelvaLookup::Cached(qryApptRsrc, QStringLiteral("ResourceID"), Variant(RsrcID));
}

bool TdatAppointmentData::LookupAppointmentType(int ApptTypeID) {
    return KelvaLookup::Cached(qryApptType, QStringLiteral("AppointmentTypeID"),
                               Variant(ApptTypeID));
}

bool TdatAppointmentData::LookupExamRoom(int ExamRoomID) {
    return KelvaLookup::Cached(qryExamRoom, QStringLiteral("ExamRoomID"), Variant(ExamRoomID));
}

// Reads again on every call because a room's appointment can change while the appointment's ID
// stays the same, and a kept answer would then name the wrong room.
bool TdatAppointmentData::LookupExamRoomByAppointment(int AppointmentID) {
    return KelvaLookup::Again(qryExamRoomByAppt, QStringLiteral("AppointmentID"),
                              Variant(AppointmentID));
}

bool TdatAppointmentData::LookupAppointments(int ResourceID, TDateTime SomeDate) {
    return ScheduledItemRows::OpenDayAppointments(qrySchAppt, ResourceID, SomeDate);
}

bool TdatAppointmentData::LookupEvents(int ResourceID, TDateTime SomeDate) {
    return ScheduledItemRows::OpenDayEvents(qrySchApptEvnt, ResourceID, SomeDate);
}

bool TdatAppointmentData::LookupEvent(int EventID) {
    // Uses the same query as LookupEvents and replaces its SQL, so a day's events still being read
    // from it are lost. The query is closed first because its text is about to change.
    qrySchApptEvnt->Close();
    qrySchApptEvnt->SQL()->SetText(
        QStringLiteral("SELECT * FROM APPTEVNT\nWHERE AppointmentEventID = :EventID"));
    qrySchApptEvnt->ParamByName(QStringLiteral("EventID"))->SetAsInteger(EventID);
    qrySchApptEvnt->Open();
    return KelvaLookup::Found(qrySchApptEvnt);
}

bool TdatAppointmentData::LookupSlotsByResource(int ResourceID) {
    return KelvaLookup::Again(qrySlotsByResource, QStringLiteral("ResourceID"),
                              Variant(ResourceID));
}

// The status is compared exactly, case included. Whatever is not one of the three listed statuses
// counts as active, an empty status or a no-show too, as long as the appointment is not in the
// workspace.
bool TdatAppointmentData::IsAppointmentActive(const QString &Status, bool InWorkspace) {
    const auto &S = AppointmentConsts().AppointmentStatuses;
    if (Status == S.CanceledByOffice->ID || Status == S.CanceledByPatient->ID)
        return false;
    return Status != S.Deleted->ID && !InWorkspace;
}

void TdatAppointmentData::RetrieveAppointments(TAppointmentGroup &AOwner, int ResourceID,
                                               bool IncludeCancelled, TDateTime SomeDate) {
    // Both lookups run before the column is filled, which works because they use separate queries.
    // One that finds nothing leaves its query closed, so null is passed in its place below.
    const bool Appointments = LookupAppointments(ResourceID, SomeDate);
    const bool Events = LookupEvents(AOwner.Resource.ResourceID, AOwner.ColumnDate);
    // The server's book places events by the same rule, so a column here never disagrees with
    // the scheduler's.
    ScheduledItemRows::FillColumn(
        AOwner, Appointments ? qrySchAppt : nullptr, Events ? qrySchApptEvnt : nullptr,
        IncludeCancelled, [](TDataSet &Event, TDateTime Date) {
            // The lookup narrows events by their date range alone, so the recurrence is tested
            // here: a weekly event for Mondays is among the rows read for a Wednesday and is
            // dropped at this point. The time of day is cut off first.
            return EventRecursOnDay(ScheduledItemRows::EventRecurrence(Event), DateOf(Date));
        });
}

} // namespace uAppointmentDataSchedule
