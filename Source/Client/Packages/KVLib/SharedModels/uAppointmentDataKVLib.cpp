/*
 * Reads appointment, event, slot and exam room rows with fixed SQL and builds one scheduler column
 * from them. The constructor creates the queries and puts client datasets over three of them. A
 * lookup then sets the key, opens its query and reports whether a row was found, and callers read
 * the fields from the public query or dataset. These are shared state: the next lookup on the same
 * query moves or closes it. RetrieveAppointments runs the two day lookups and passes the open
 * queries to ScheduledItemRows, with EventFallsOn choosing the events of the date.
 */
#include "uAppointmentDataKVLib.h"

#include "uAppointmentInclude.h"
#include "uCrossModuleIncludeScheduleShared.h"
#include "uKelvaLookupQuery.h"
#include "uScheduledItemRows.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"

KV_DEFINE_CLASS(TdatAppointmentData, TComponent)

namespace {

// While the query is open on the same Key it is not run again, so a row changed in the database
// since then still shows its earlier values.
bool ApptLookupCached(TZOLTAbstractQuery *Query, const QString &Param, int Key) {
    return KelvaLookup::Cached(Query, Param, Variant(Key));
}

// Runs the query even for the key it already holds, so two calls with one key can give different
// rows.
bool ApptLookupAgain(TZOLTAbstractQuery *Query, const QString &Param, int Key) {
    return KelvaLookup::Again(Query, Param, Variant(Key));
}

QString ApptText(TDataSet *Data, const char *Field) {
    return Data->FieldByName(QLatin1String(Field))->AsString();
}

// The coarse day test of the column: no interval and no week-of-month rule.
bool EventFallsOn(TDataSet *Data, TDateTime ADate) {
    const QString Type = ApptText(Data, "EventType");
    const auto &Types = AppointmentConsts().EventTypeIDs;
    int Year = 0, Month = 0, Day = 0;
    DecodeDate(ADate, Year, Month, Day);
    // These two types have no weekday or day number to compare here; only the date limits applied
    // when the events were opened restrict them.
    if (Type == Types.AbsoluteDate || Type == Types.EveryXDays)
        return true;
    if (Type == Types.EveryXWeeks) {
        // DayOfWeek counts from 1 for Sunday and DayNumToName from 0, hence the minus 1. A
        // Wednesday gives 4, then 3, then the column EventOnWednesday. The day names in the
        // constants must therefore keep matching the column names.
        const QString Field = QStringLiteral("EventOn") + DayNumToName(DayOfWeek(ADate) - 1);
        return Data->FieldByName(Field)->AsString() == QLatin1String("T");
    }
    // A DayNumber of 31 matches only in months that have 31 days; a shorter month does not use its
    // last day instead.
    if (Type == Types.EveryXDayOfXMonth)
        return Data->FieldByName(QStringLiteral("DayNumber"))->AsInteger() == Day;
    // Month and day must both agree: MonthNumber 2 with DayNumber 29 matches only in leap years.
    if (Type == Types.EveryXMonthXDay)
        return Data->FieldByName(QStringLiteral("MonthNumber"))->AsInteger() == Month &&
               Data->FieldByName(QStringLiteral("DayNumber"))->AsInteger() == Day;
    // An event of a type not handled above falls on no day.
    return false;
}

} // namespace

TdatAppointmentData::TdatAppointmentData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryAppointment =
        KelvaLookup::NewQuery(this, "qryAppointment",
                              QStringLiteral("SELECT * FROM Appt WHERE AppointmentID = "
                                             ":AppointmentID"));
    qryResource = KelvaLookup::NewQuery(
        this, "qryResource",
        QStringLiteral("SELECT * FROM ApptRsrc WHERE ResourceID = :ResourceID"));
    qryAppointmentType =
        KelvaLookup::NewQuery(this, "qryAppointmentType",
                              QStringLiteral("SELECT * FROM ApptType WHERE AppointmentTypeID = "
                                             ":AppointmentTypeID"));
    qryExamRoom = KelvaLookup::NewQuery(
        this, "qryExamRoom",
        QStringLiteral("SELECT * FROM ExamRoom WHERE ExamRoomID = :ExamRoomID"));
    // A second query on ExamRoom, so that a search by appointment does not move the row
    // LookupExamRoom left in qryExamRoom.
    qryExamRoomByAppointment = KelvaLookup::NewQuery(
        this, "qryExamRoomByAppointment",
        QStringLiteral("SELECT * FROM ExamRoom WHERE AppointmentID = :AppointmentID"));
    qryAppointments =
        KelvaLookup::NewQuery(this, "qryAppointments", ScheduledItemRows::DayAppointmentsSelect());
    qryEvent =
        KelvaLookup::NewQuery(this, "qryEvent",
                              QStringLiteral("SELECT * FROM APPTEVNT WHERE AppointmentEventID = "
                                             ":EventID"));
    qryEvents = KelvaLookup::NewQuery(this, "qryEvents", QStringLiteral("SELECT * FROM ApptEvnt"));
    // One row for each placement of a slot on the resource. The inner join drops a placement whose
    // ApptSlot row does not exist.
    qrySlots = KelvaLookup::NewQuery(
        this, "qrySlots",
        QStringLiteral("SELECT ApptS2R.SlotToResourceID, ApptS2R.EndTime, ApptS2R.StartTime, "
                       "ApptS2R.OnDay, ApptS2R.AppointmentSlotID, ApptS2R.WeekNumber, "
                       "ApptS2R.MonthNumber, ApptS2R.EventType, ApptS2R.StartDate, "
                       "ApptS2R.DayQualifier, ApptSlot.AppointmentSlotName, "
                       "ApptSlot.BackgroundColor, ApptSlot.TextColor FROM ApptS2R INNER JOIN "
                       "ApptSlot ON ApptSlot.AppointmentSlotID = ApptS2R.AppointmentSlotID "
                       "WHERE ApptS2R.ResourceID = :ResourceID"));
    // The comparison with 'F' also drops rows where AppointmentInactive is null. AppointmentStatus
    // is not tested, so the caller has to look at it.
    qryPatientAppointments = KelvaLookup::NewQuery(
        this, "qryPatientAppointments",
        QStringLiteral("SELECT AppointmentID, ResourceID, PatientID, EncounterID, "
                       "ReasonForAppointment, ReferringDoctorID, AppointmentStatus, "
                       "AppointmentTypeID, AppointmentDate, StartTime, EndTime, BeenReminded, "
                       "WalkIn, UserID, CreatedDate, NeedSooner, LocationID, InWorkspace, "
                       "RemoveUserID, RemoveReason, RemoveDate, RemoveTime, AppointmentInactive "
                       "FROM APPT WHERE PatientID = :PatientID AND AppointmentInactive = 'F'"));
    // qryAppointments and qryEvents are not in this list: ScheduledItemRows opens them, and the
    // text of qryEvents has no parameter to type.
    for (TZOLTAbstractQuery *Q :
         {qryAppointment, qryResource, qryAppointmentType, qryExamRoom, qryExamRoomByAppointment,
          qryEvent, qrySlots, qryPatientAppointments})
        Q->ParamByIndex(0)->SetDataType(TFieldType::ftInteger);
    // The client datasets take the query pointers, so they can be created only after the queries
    // above.
    cdsAppointment =
        ScheduledItemRows::NewKeyOnlyClientData(this, "cdsAppointment", qryAppointment);
    cdsEvent = ScheduledItemRows::NewKeyOnlyClientData(this, "cdsEvent", qryEvent);
    // A conflict on an event leaves the row in the change log; the caller reads it again.
    cdsEvent->OnReconcileError = [](TClientDataSet *, const EUpdateError &, TUpdateKind,
                                    TReconcileAction &) {};
    cdsPatientAppointments = ScheduledItemRows::NewKeyOnlyClientData(this, "cdsPatientAppointments",
                                                                     qryPatientAppointments);
}

TdatAppointmentData::~TdatAppointmentData() = default;

bool TdatAppointmentData::LookupAppointment(int AppointmentID) {
    return ApptLookupCached(qryAppointment, QStringLiteral("AppointmentID"), AppointmentID);
}

bool TdatAppointmentData::LookupAppointmentResource(int ResourceID) {
    return ApptLookupCached(qryResource, QStringLiteral("ResourceID"), ResourceID);
}

bool TdatAppointmentData::LookupAppointmentType(int AppointmentTypeID) {
    return ApptLookupCached(qryAppointmentType, QStringLiteral("AppointmentTypeID"),
                            AppointmentTypeID);
}

bool TdatAppointmentData::LookupExamRoom(int ExamRoomID) {
    return ApptLookupCached(qryExamRoom, QStringLiteral("ExamRoomID"), ExamRoomID);
}

bool TdatAppointmentData::LookupExamRoomByAppointment(int AppointmentID) {
    return ApptLookupAgain(qryExamRoomByAppointment, QStringLiteral("AppointmentID"),
                           AppointmentID);
}

bool TdatAppointmentData::LookupSlotsByResource(int ResourceID) {
    return ApptLookupAgain(qrySlots, QStringLiteral("ResourceID"), ResourceID);
}

bool TdatAppointmentData::LookupEvent(int EventID) {
    return ApptLookupAgain(qryEvent, QStringLiteral("EventID"), EventID);
}

// Closing first is needed because opening a dataset that is already open does nothing, and the
// previous patient's rows would stay. With no rows the result is false, but the dataset remains
// open and empty.
bool TdatAppointmentData::LookupPatientAppointments(int PatientID) {
    cdsPatientAppointments->Close();
    qryPatientAppointments->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    cdsPatientAppointments->Open();
    return !cdsPatientAppointments->IsEmpty();
}

bool TdatAppointmentData::LookupAppointments(TDateTime ADate, int ResourceID) {
    return ScheduledItemRows::OpenDayAppointments(qryAppointments, ResourceID, ADate);
}

bool TdatAppointmentData::LookupEvents(TDateTime ADate, int ResourceID) {
    return ScheduledItemRows::OpenDayEvents(qryEvents, ResourceID, ADate);
}

// Works on values alone, without a query. A status other than the three tested counts as active,
// even one that is not in the table, but being in the workspace overrules it.
bool TdatAppointmentData::IsAppointmentActive(const QString &Status, bool InWorkspace) {
    const auto &S = AppointmentConsts().AppointmentStatuses;
    if (Status == S.CanceledByOffice->ID || Status == S.CanceledByPatient->ID ||
        Status == S.Deleted->ID)
        return false;
    return !InWorkspace;
}

// Reopens the shared qryAppointments and qryEvents, so a caller that is walking either of them
// loses its place.
void TdatAppointmentData::RetrieveAppointments(TAppointmentGroup &Column, TDateTime ADate,
                                               int ResourceID, bool IncludeCanceled) {
    const bool Appointments = LookupAppointments(ADate, ResourceID);
    // ColumnDate and Resource must be set in Column before the call, because the events are chosen
    // by them and not by the arguments.
    const bool Events = LookupEvents(Column.ColumnDate, Column.Resource.ResourceID);
    // A lookup that found nothing has closed its query, so nullptr goes in its place and
    // FillColumn is not given a closed dataset.
    ScheduledItemRows::FillColumn(
        Column, Appointments ? qryAppointments : nullptr, Events ? qryEvents : nullptr,
        IncludeCanceled,
        [](TDataSet &Event, TDateTime Date) { return EventFallsOn(&Event, Date); });
}
