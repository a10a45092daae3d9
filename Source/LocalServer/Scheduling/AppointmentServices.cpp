/*
 * Serves the appointment editor, manager search and Central tab from the Appt table, and decides
 * which bookings may be saved. Registration describes the tables and ties them to the service
 * class; reads run their statements, while saves pass through CheckAppointment. The parts share
 * the booking guard's per-session record: delivering a person's other appointments marks them as
 * shown, and a later save in that session asks the guard whether the placement is refused.
 * Deleting an appointment only changes its status, so the queries filter on that status. Requests
 * that concern only schedule events take a separate path with their own rights.
 */
#include "AppointmentServices.h"
#include "ScheduleBookingGuard.h"
#include "ScheduleEventServices.h"

#include "LibraryServices.h"
#include "LocalSql.h"
#include "PatientServices.h"

#include "AppointmentSchemaClient_Intf.h"
#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/Variants.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cmath>

namespace AppointmentServices {
namespace {

const QString AppointmentsKey = QStringLiteral("Appointments");
// These names serve both as the registered table names and as what GetData compares requests with.
// Changing them in only one of those places would stop delivered rows from being marked as shown.
const char OtherTable[] = "AppointmentEditorOtherAppts";
const char OtherNewTable[] = "AppointmentEditorOtherApptsNew";
const char ManagerTableName[] = "AppointmentManagerExistingPatients";

// The rules the editor checks before a save, and the booking guard, each at the field the
// editor shows it at.
void CheckAppointment(TDARuleRow &row) {
    // A deletion is not a booking to be placed, so none of the checks below apply to it.
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    // Reads null as 0, so a missing ID fails the same "greater than zero" test as an explicit 0.
    const auto number = [&row](const char *field) {
        const Variant v = row.Value(QLatin1String(field));
        return v.IsNull() ? 0.0 : v.AsDouble();
    };
    // Either a patient on file or both names of a new patient are needed. With PATIENTID 0, a last
    // name and a blank first name the issue is raised. The checks here do not return at once, so
    // one save can report patient, resource and date together.
    if (number("PATIENTID") <= 0 && (row.IsBlank(QStringLiteral("NEWPATIENTLASTNAME")) ||
                                     row.IsBlank(QStringLiteral("NEWPATIENTFIRSTNAME"))))
        row.AddIssue(QStringLiteral("PATIENTID"),
                     QStringLiteral("You have not selected a patient for this appointment.  You "
                                    "must select a patient in order to save this appointment."));
    if (number("RESOURCEID") <= 0)
        row.AddIssue(QStringLiteral("RESOURCEID"),
                     QStringLiteral("You have not selected a resource to assign this appointment "
                                    "to.  You must select a resource from the list."));
    if (row.Value(QStringLiteral("APPOINTMENTDATE")).IsNull())
        row.AddIssue(QStringLiteral("APPOINTMENTDATE"),
                     QStringLiteral("Appointment Date is required"));
    // Start and end are compared below in the guard's own minutes, not as raw day fractions, so
    // these messages and the guard judge the same placement. A missing date enters as 0, but its
    // issue stops the row before the guard is asked.
    const ScheduleBookingGuard::TPlacement placement = ScheduleBookingGuard::PlacementOf(
        qint32(number("APPOINTMENTID")), qint32(number("RESOURCEID")), number("APPOINTMENTDATE"),
        number("STARTTIME"), number("ENDTIME"));
    if (placement.StartMinute > placement.EndMinute) {
        row.AddIssue(QStringLiteral("STARTTIME"),
                     QStringLiteral("The appointment start time is later than the end time.  "
                                    "Please select a start time earlier than the end time."));
        return;
    }
    // Equal minutes are reported at the end time, whereas a reversed pair is reported at the start
    // time; the separate tests let the editor point at the field to change.
    if (placement.StartMinute == placement.EndMinute) {
        row.AddIssue(QStringLiteral("ENDTIME"),
                     QStringLiteral("Appointment duration must be greater than zero.  Please "
                                    "increase the duration of this appointment."));
        return;
    }
    // The guard needs a real resource, date and time span, so it is asked only about a row with no
    // issue so far.
    if (!row.Issues().isEmpty())
        return;
    // The trigger asks the same for every other write; here the answer reaches the editor as a
    // validation failure at the start time.
    const QString status = row.Value(QStringLiteral("APPOINTMENTSTATUS")).AsString();
    // Only active rows compete for a slot. A row in the workspace, or one with status O, C or D,
    // skips the guard, while a no-show (N) is still checked.
    const bool active = !row.Value(QStringLiteral("INWORKSPACE")).AsString().startsWith(u'T') &&
                        status != QLatin1String("O") && status != QLatin1String("C") &&
                        status != QLatin1String("D");
    // A cancellation frees the exam room the patient was put in.
    const Variant id = row.Value(QStringLiteral("APPOINTMENTID"));
    // This write happens inside a rule, after the checks above have passed. A row with status O or
    // C is not active and returns just below, so this rule adds no issue once the room has been
    // released. A row without an ID has no room to release.
    if ((status == QLatin1String("O") || status == QLatin1String("C")) && !id.IsNull())
        LocalSqlRun(row.Database(),
                    QStringLiteral("UPDATE ExamRoom SET APPOINTMENTID = 0 WHERE APPOINTMENTID = ?"),
                    {qlonglong(id.AsInt64())});
    // Without a session there is no record of shown bookings to compare with, so the question is
    // left to the guard on the connection.
    if (!active || !row.Session())
        return;
    // An empty answer means the placement is accepted; any other text becomes the message at the
    // start time.
    const QString refusal = ScheduleBookingGuard::Refusal(
        row.Database(), row.Session()->SessionID.ToString(), placement);
    if (!refusal.isEmpty())
        row.AddIssue(QStringLiteral("STARTTIME"), refusal);
}

// "SELECT <field> AS <field>" over Appt for the editor's fields, its one row by key.
TDAServerTable EditorTable() {
    using namespace AppointmentSchemaClient;
    // The column list is generated from the schema's fields, so a field added there is read
    // without a change here, provided Appt has a column of that name.
    TDAServerTable table;
    table.Name = QStringLiteral("AppointmentEditor");
    table.Fields = SchemaServerFields(AppointmentEditorFields);
    QStringList columns;
    // Taken by reference because the loop also changes the fields. arg fills both places of the
    // pattern, giving for instance "STARTTIME AS STARTTIME". Required is set anew on each field,
    // leaving only the key required; the patient, resource and date are left to CheckAppointment,
    // which has its own messages for them.
    for (TDAServerField &field : table.Fields) {
        columns << QStringLiteral("%1 AS %1").arg(field.Name);
        field.Required = field.Name == QLatin1String("APPOINTMENTID");
    }
    table.Source = QStringLiteral("SELECT %1 FROM Appt WHERE APPOINTMENTID = :APPOINTMENTID")
                       .arg(columns.join(QStringLiteral(", ")));
    table.KeyFields = {QStringLiteral("APPOINTMENTID")};
    // Writes go to Appt itself, and the rule listed here is what sends each of the editor's saves
    // through CheckAppointment.
    table.UpdateTable = QStringLiteral("Appt");
    table.Rules = {&CheckAppointment};
    return table;
}

// The other appointments' columns (over the view of schema 320); the person is chosen by the
// condition, deleted ones never come.
const char OtherColumns[] =
    "CASE WHEN o.AppointmentDate < :STARTDATE THEN CASE o.AppointmentStatus "
    "WHEN 'N' THEN 'Past - No Show' WHEN 'O' THEN 'Past - Canceled' WHEN 'C' THEN "
    "'Past - Canceled' ELSE 'Past' END ELSE 'Future' END AS GROUPBYSTATUS, "
    "o.WeekDayName AS WEEKDAY, o.Minutes AS DURATION, "
    "CASE WHEN o.AppointmentDate < :STARTDATE THEN 1 ELSE 0 END AS PAST, "
    "o.AppointmentID AS APPOINTMENTID, o.AppointmentDate AS APPOINTMENTDATE, "
    "o.PatientID AS PATIENTID, o.StartTime AS STARTTIME, o.EndTime AS ENDTIME, "
    "o.ResourceID AS RESOURCEID, o.LocationID AS LOCATIONID, o.BeenReminded AS BEENREMINDED, "
    "o.ReasonForAppointment AS REASONFORAPPOINTMENT, "
    "o.AppointmentStatus AS APPOINTMENTSTATUS, o.ResourceName AS RESOURCENAME, "
    "o.AppointmentTypeID AS APPOINTMENTTYPEID, o.AppointmentTypeName AS APPOINTMENTTYPENAME, "
    "o.TextColor AS TEXTCOLOR, o.BackgroundColor AS BACKGROUNDCOLOR FROM ApptOtherAppts o ";

// Shared by the delivered table and by MarkOthersShown, so both pick the same rows. The test for
// an ID above 0 keeps bookings without a patient on file from matching each other, and the last
// test leaves out the appointment being edited.
const char ExistingCondition[] =
    "WHERE o.PatientID = :PATIENTID AND o.PatientID > 0 AND o.AppointmentID <> :APPOINTMENTID";
// Only the columns are upper-cased, so the caller has to send the names in capitals: a stored
// "Lee" matches "LEE" but not "Lee".
const char NewCondition[] =
    "WHERE COALESCE(o.PatientID, 0) <= 0 AND UPPER(o.NewPatientFirstName) = :FIRSTNAME AND "
    "UPPER(o.NewPatientLastName) = :LASTNAME AND o.AppointmentID <> :APPOINTMENTID";

// Both tables share the columns and differ in the condition and field list. STARTDATE divides past
// from future: with day 46000, a booking on 45999 is grouped as Past and one on 46000 as Future.
// The fields are read-only, since the rows come from a view and are there to be looked at.
template <size_t N>
TDAServerTable OtherTableOf(const char *name, const TDASchemaField (&fields)[N],
                            const char *condition) {
    TDAServerTable table;
    table.Name = QLatin1String(name);
    table.Fields = SchemaServerFields(fields);
    for (TDAServerField &field : table.Fields)
        field.ReadOnly = true;
    // The pieces are joined without separators: the column text ends in a blank after the alias o,
    // and the order clause starts with one.
    table.Source = QStringLiteral("SELECT ") + QLatin1String(OtherColumns) +
                   QLatin1String(condition) +
                   QStringLiteral(" ORDER BY o.AppointmentDate, o.StartTime");
    table.KeyFields = {QStringLiteral("APPOINTMENTID")};
    return table;
}

// The manager's rows: a booking of a patient on file with the patient's names and main phone,
// or one made for a new patient with the names and phone the booking holds; chosen by the
// search's values, bound as parameters. Names match as an upper-cased prefix (the user's own %
// and _ plain characters); an ID below 0 is any; a missing date leaves its end open.
TDAServerTable ManagerTable() {
    using namespace AppointmentSchemaClient;
    TDAServerTable table;
    table.Name = QLatin1String(ManagerTableName);
    table.Fields = SchemaServerFields(AppointmentManagerExistingPatientsFields);
    for (TDAServerField &field : table.Fields)
        field.ReadOnly = true;
    // The inner query settles whose names and phone a row carries, so the outer one can filter and
    // sort on the chosen names. NewPatients = 1 takes bookings without a patient ID; 0 takes those
    // whose patient is found in Patients. ShowAll = 1 lifts the name, ID and date filters only, so
    // deleted bookings and the other kind stay out. An open date compares the row's date with
    // itself.
    table.Source = QStringLiteral(
        "SELECT m.* FROM (SELECT a.AppointmentID AS APPOINTMENTID, a.ResourceID AS RESOURCEID, "
        "a.LocationID AS LOCATIONID, COALESCE(p.PatientID, 0) AS PATIENTID, "
        "a.AppointmentDate AS APPOINTMENTDATE, a.StartTime AS STARTTIME, "
        "a.ReasonForAppointment AS REASONFORAPPOINTMENT, "
        "CASE WHEN :NewPatients = 1 THEN a.NewPatientLastName ELSE p.LastName END AS LASTNAME, "
        "CASE WHEN :NewPatients = 1 THEN a.NewPatientFirstName ELSE p.FirstName END AS FIRSTNAME, "
        "CASE WHEN :NewPatients = 1 THEN a.NewPatientMiddleName ELSE p.MiddleName END AS "
        "MIDDLENAME, CASE WHEN :NewPatients = 1 THEN a.NewPatientPhoneNumber ELSE f.PhoneNumber "
        "END AS PHONENUMBER, r.ResourceName AS RESOURCENAME "
        "FROM Appt a LEFT JOIN Patients p ON p.PatientID = a.PatientID AND a.PatientID > 0 "
        "LEFT JOIN PatFone f ON f.PatientPhoneNumberID = p.MainPhoneID "
        "LEFT JOIN ApptRsrc r ON r.ResourceID = a.ResourceID "
        "WHERE a.AppointmentStatus <> 'D' AND ((:NewPatients = 1 AND COALESCE(a.PatientID, 0) "
        "<= 0) OR (:NewPatients = 0 AND p.PatientID IS NOT NULL))) m "
        "WHERE :ShowAll = 1 OR (UPPER(COALESCE(m.LASTNAME, '')) LIKE :LastName ESCAPE '\\' "
        "AND UPPER(COALESCE(m.FIRSTNAME, '')) LIKE :FirstName ESCAPE '\\' "
        "AND UPPER(COALESCE(m.MIDDLENAME, '')) LIKE :MiddleName ESCAPE '\\' "
        "AND (:PatientID < 0 OR m.PATIENTID = :PatientID) "
        "AND (:ResourceID < 0 OR m.RESOURCEID = :ResourceID) "
        "AND m.APPOINTMENTDATE >= COALESCE(:DateFrom, m.APPOINTMENTDATE) "
        "AND m.APPOINTMENTDATE <= COALESCE(:DateTo, m.APPOINTMENTDATE)) "
        "ORDER BY m.LASTNAME, m.FIRSTNAME, m.APPOINTMENTDATE, m.STARTTIME");
    table.KeyFields = {QStringLiteral("APPOINTMENTID")};
    return table;
}

// A patient's appointments for the Central tab, deleted ones never; a null bound is open.
TDAServerTable CentralTable() {
    using namespace AppointmentSchemaClient;
    TDAServerTable table;
    table.Name = QStringLiteral("CentralTabAppointments");
    table.Fields = SchemaServerFields(CentralTabAppointmentsFields);
    for (TDAServerField &field : table.Fields)
        field.ReadOnly = true;
    // The left joins keep a booking whose resource, type or removing user is missing, with those
    // columns null. A null STARTDATE compares the appointment's date with itself and so passes;
    // STARTDATE 46000 with a null ENDDATE gives day 46000 and everything later. The user's names
    // belong to whoever removed the booking, not to the patient.
    table.Source = QStringLiteral(
        "SELECT a.AppointmentID AS APPOINTMENTID, a.AppointmentDate AS APPOINTMENTDATE, "
        "a.PatientID AS PATIENTID, a.StartTime AS STARTTIME, a.EndTime AS ENDTIME, "
        "a.ResourceID AS RESOURCEID, a.LocationID AS LOCATIONID, a.BeenReminded AS BEENREMINDED, "
        "a.AppointmentStatus AS APPOINTMENTSTATUS, a.RemoveReason AS REMOVEREASON, "
        "a.RemoveUserID AS REMOVEUSERID, a.RemoveDate AS REMOVEDATE, a.RemoveTime AS REMOVETIME, "
        "a.AppointmentTypeID AS APPOINTMENTTYPEID, r.ResourceName AS RESOURCENAME, "
        "u.UserName AS USERNAME, u.LastName AS LASTNAME, u.FirstName AS FIRSTNAME, "
        "t.AppointmentTypeName AS APPOINTMENTTYPENAME, t.TextColor AS TEXTCOLOR, "
        "t.BackgroundColor AS BACKGROUNDCOLOR FROM Appt a "
        "LEFT JOIN ApptRsrc r ON r.ResourceID = a.ResourceID "
        "LEFT JOIN Users u ON u.UserID = a.RemoveUserID "
        "LEFT JOIN ApptType t ON t.AppointmentTypeID = a.AppointmentTypeID "
        "WHERE a.PatientID = :PATIENTID AND a.PatientID > 0 AND a.AppointmentStatus <> 'D' "
        "AND a.AppointmentDate >= COALESCE(:STARTDATE, a.AppointmentDate) "
        "AND a.AppointmentDate <= COALESCE(:ENDDATE, a.AppointmentDate) "
        "ORDER BY a.AppointmentDate, a.StartTime");
    table.KeyFields = {QStringLiteral("APPOINTMENTID")};
    return table;
}

// A date of the search, or Null for none.
Variant SearchDate(const TZOLTDateNullable *date) {
    // Both a missing object and one holding null become a null parameter, which the manager's
    // statement reads as an open end.
    if (!date || date->IsNull())
        return {};
    // Drops the time of day: 46023.75, six in the evening, becomes 46023. A start date carrying a
    // time would otherwise leave out bookings stored under that day's whole number.
    return Variant(TDateTime(std::floor(date->Value().Value())));
}

// Looks a request parameter up by name regardless of case and takes the first match. Missing
// request info and an unknown name both answer null, so callers cannot tell them apart.
Variant Param(const TableRequestInfo *info, const char *name) {
    if (!info)
        return {};
    DataParameterArray *params = info->GetParameters();
    for (int i = 0; i < params->Count(); ++i)
        if (params->GetItems(i)->Name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return params->GetItems(i)->Value();
    return {};
}

// The record-kind base supplies the ordinary reads, writes and permission checks. The overrides
// step in where events need their own right or where the booking guard must learn what was
// delivered.
class TAppointmentService final : public TRecordKindService<TAppointmentSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // What the other-appointment tables deliver counts as shown to the booking guard.
    std::unique_ptr<TROBinaryMemoryStream>
    GetData(StringArray *aTableNameArray, TableRequestInfoArray *aTableRequestInfoArray) override {
        // A request for events alone is checked against the events' right and read directly,
        // without the base's GetData. If it also names another table, it takes the ordinary path
        // below.
        if (ScheduleEventServices::OnlyEvents(aTableNameArray)) {
            ScheduleEventServices::CheckRight(Server(), Session(), 1);
            return RecordKindGetData(Tables(), aTableNameArray, aTableRequestInfoArray, Server(),
                                     Kind(), Session());
        }
        // The data is read first, so a failed or refused read raises before any booking is marked
        // as shown.
        auto answer = TRecordKindService::GetData(aTableNameArray, aTableRequestInfoArray);
        for (int i = 0; aTableNameArray && i < aTableNameArray->Count(); ++i) {
            const QString name = aTableNameArray->GetItems(i);
            const bool existing = name.compare(QLatin1String(OtherTable), Qt::CaseInsensitive) == 0;
            const bool named = name.compare(QLatin1String(OtherNewTable), Qt::CaseInsensitive) == 0;
            if (!existing && !named)
                continue;
            // Names and request infos are matched by position. A shorter or absent info array
            // gives null, which Param accepts.
            const TableRequestInfo *info =
                aTableRequestInfoArray && i < aTableRequestInfoArray->Count()
                    ? aTableRequestInfoArray->GetItems(i)
                    : nullptr;
            MarkOthersShown(existing, info);
        }
        return answer;
    }

    std::unique_ptr<TAppointmentEditorPatientInfo>
    AppointmentEditorPatientInfo(qint32 PatientID) override {
        // The right is checked before the query, so a caller without it cannot learn whether the
        // patient exists.
        CheckPermission(1);
        QSqlDatabase db = Server().Database().Database();
        auto info = std::make_unique<TAppointmentEditorPatientInfo>();
        // The inner select proposes the resource of the patient's doctor, skipping inactive ones.
        // If the doctor has two, with OrderID 2 and 1, the one with 1 is taken, and equal orders
        // fall back to the lower ResourceID. The phone is joined loosely, so a patient without a
        // main phone is still found.
        QSqlQuery patient = LocalSqlRun(
            db,
            QStringLiteral("SELECT p.FirstName, p.MiddleName, p.LastName, p.PatientGeneration, "
                           "p.GoByName, f.PatientPhoneNumberID, f.PhoneNumber, f.PhoneType, "
                           "(SELECT r.ResourceID FROM ApptRsrc r WHERE r.ResourceType = 'D' AND "
                           "r.ResourceDetailID = p.DoctorID AND p.DoctorID > 0 AND "
                           "r.ResourceInactive <> 'T' ORDER BY r.OrderID, r.ResourceID LIMIT 1) "
                           "FROM Patients p LEFT JOIN PatFone f ON f.PatientPhoneNumberID = "
                           "p.MainPhoneID WHERE p.PatientID = ?"),
            {PatientID});
        // An unknown patient is no error: the caller receives the structure as it was constructed.
        if (!patient.next())
            return info;
        // The values below are read by position, so a change to the select list must be matched by
        // these indexes.
        TPatientSubStructName &name = *info->PatientName();
        name.SetFirst(patient.value(0).toString());
        name.SetMiddle(patient.value(1).toString());
        name.SetLast(patient.value(2).toString());
        name.SetGeneration(patient.value(3).toString());
        name.SetGoBy(patient.value(4).toString());
        info->Phone()->SetPatientPhoneID(patient.value(5).toInt());
        info->Phone()->SetPhoneNumber(patient.value(6).toString());
        info->Phone()->SetPhoneType(patient.value(7).toString());
        // 0 stands for no default resource, as when the patient has no doctor or the doctor has no
        // active resource.
        info->SetDefaultResourceID(patient.value(8).isNull() ? 0 : patient.value(8).toInt());
        // Releases the statement before FillMinDemo works on the same connection. Everything
        // needed from the row has been copied by now.
        patient.finish();
        FillMinDemo(db, PatientID, *info->Demographics());
        return info;
    }

    // The patient and date a reminder names; an unknown or deleted booking answers an empty
    // structure (patient 0), a new patient's booking the names it was made with.
    std::unique_ptr<TAppointmentInfo> AppointmentInfo(qint32 AppointmentID) override {
        CheckPermission(1);
        auto info = std::make_unique<TAppointmentInfo>();
        // A null or zero PatientID fails the "> 0" test and falls to the names kept in the
        // booking. The patient is left-joined, so a booking for a new patient still returns its
        // row.
        QSqlQuery row = LocalSqlRun(
            Server().Database().Database(),
            QStringLiteral("SELECT a.PatientID, CASE WHEN a.PatientID > 0 THEN p.FirstName ELSE "
                           "a.NewPatientFirstName END, CASE WHEN a.PatientID > 0 THEN "
                           "p.MiddleName ELSE a.NewPatientMiddleName END, CASE WHEN a.PatientID "
                           "> 0 THEN p.LastName ELSE a.NewPatientLastName END, a.AppointmentDate "
                           "FROM Appt a LEFT JOIN Patients p ON p.PatientID = a.PatientID WHERE "
                           "a.AppointmentID = ? AND a.AppointmentStatus <> 'D'"),
            {AppointmentID});
        if (!row.next())
            return info;
        // A null patient ID converts to 0, so a new patient's booking is told from an unknown one
        // by its names and date, not by this value.
        info->PatientName()->SetPatientID(row.value(0).toInt());
        TPatientSubStructName &name = *info->PatientName()->Name();
        name.SetFirst(row.value(1).toString());
        name.SetMiddle(row.value(2).toString());
        name.SetLast(row.value(3).toString());
        info->SetAppointmentDate(TDateTime(row.value(4).toDouble()));
        return info;
    }

    std::unique_ptr<TROBinaryMemoryStream>
    AppointmentManager(TAppointmentManagerSearch *Search) override {
        CheckPermission(1);
        // Stands in for a null Search. It is a named local because s may refer to it until the
        // table has been read.
        TAppointmentManagerSearch empty;
        const TAppointmentManagerSearch &s = Search ? *Search : empty;
        // The added % leaves the rest of the name open. ManagerTable declares the backslash as the
        // escape character of its LIKE tests, so the pattern must be escaped with that same
        // character.
        const auto Prefix = [](const QString &text) {
            return Variant(LocalContainsPattern(text) + u'%');
        };
        // The names here must match the parameters in ManagerTable's statement. Flags are passed
        // as 1 or 0 because the SQL compares them with numbers.
        return ReadTable(
            QLatin1String(ManagerTableName),
            {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
             {QStringLiteral("NewPatients"),
              Variant(s.SearchType() == TAppointmentManagerSearchType::amst_NewPatients ? 1 : 0)},
             {QStringLiteral("LastName"), Prefix(s.LastName())},
             {QStringLiteral("FirstName"), Prefix(s.FirstName())},
             {QStringLiteral("MiddleName"), Prefix(s.MiddleName())},
             {QStringLiteral("PatientID"), Variant(s.PatientID())},
             {QStringLiteral("ResourceID"), Variant(s.ResourceID())},
             {QStringLiteral("DateFrom"), SearchDate(s.DateFrom())},
             {QStringLiteral("DateTo"), SearchDate(s.DateTo())}});
    }

    // The events' changes answer to their own right.
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *aDelta) override {
        // Only a delta made up entirely of event changes leaves the ordinary path; a mixed one is
        // handled by the base under its own checks.
        if (!ScheduleEventServices::OnlyEvents(aDelta))
            return TRecordKindService::UpdateData(aDelta);
        // This path does not go through the base's UpdateData, so the rights for the changes must
        // be checked here before the tables are written.
        ScheduleEventServices::CheckDeltaRights(Server(), Session(), aDelta);
        return Tables().UpdateData(aDelta);
    }

    void DeleteAppointmentEvent(qint32 AppointmentEventID) override {
        // Events are deleted under the events' right, not the one DeleteAppointment asks for.
        ScheduleEventServices::CheckRight(Server(), Session(), 8);
        ScheduleEventServices::DeleteEvent(Server().Database().Database(), AppointmentEventID);
    }

    void DeleteAppointment(qint32 AppointmentID) override {
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        // The status change and the release of the room are committed together. If the second
        // statement raises, Commit is not reached.
        TLocalTransaction transaction(db);
        // The row stays in Appt with status D, which the queries here filter out. An ID that does
        // not exist changes nothing and raises no error.
        LocalSqlRun(db,
                    QStringLiteral("UPDATE Appt SET AppointmentStatus = 'D', "
                                   "AppointmentInactive = 'T' WHERE AppointmentID = ?"),
                    {AppointmentID});
        // A room the patient was put in is free once the appointment is gone.
        LocalSqlRun(db,
                    QStringLiteral("UPDATE ExamRoom SET APPOINTMENTID = 0 WHERE "
                                   "APPOINTMENTID = ?"),
                    {AppointmentID});
        transaction.Commit();
    }

private:
    // The table's own condition picks the rows it delivered.
    void MarkOthersShown(bool existing, const TableRequestInfo *info) {
        // Runs the table's condition again to collect IDs instead of unpacking the delivered
        // stream. The condition must therefore stay the one used to build the table, or the guard
        // would take bookings as shown that the user did not receive.
        QSqlDatabase db = Server().Database().Database();
        QSqlQuery rows(db);
        if (!rows.prepare(QStringLiteral("SELECT o.AppointmentID FROM ApptOtherAppts o ") +
                          QLatin1String(existing ? ExistingCondition : NewCondition)))
            throw EROException(rows.lastError().text());
        // Only the parameters of the chosen condition are bound. STARTDATE is left out because it
        // appears in the delivered columns, not in either condition.
        const QStringList names =
            existing ? QStringList{QStringLiteral("PATIENTID")}
                     : QStringList{QStringLiteral("FIRSTNAME"), QStringLiteral("LASTNAME")};
        // APPOINTMENTID is common to both conditions and is added to either list. Values are bound
        // under the names the SQL uses, while Param finds them in the request whatever their case.
        for (const QString &name : names + QStringList{QStringLiteral("APPOINTMENTID")})
            rows.bindValue(u':' + name, Param(info, name.toLatin1().constData()).ToQVariant());
        if (!rows.exec())
            throw EROException(rows.lastError().text());
        QList<qint32> ids;
        while (rows.next())
            ids << rows.value(0).toInt();
        // Ends the read before the guard uses the same connection.
        rows.finish();
        // The session ID text is the key that links this record with the Refusal call in
        // CheckAppointment, so both must form it the same way.
        ScheduleBookingGuard::MarkShown(db, Session().SessionID.ToString(), ids);
    }
};

} // namespace

void RegisterAppointmentSvc(TLibraryServices &library, TLocalServer &server) {
    using namespace AppointmentSchemaClient;
    // Kept in a variable because its name is needed again for the last argument of the
    // registration.
    TDAServerTable editor = EditorTable();
    library.Data<TAppointmentService>(
        "AppointmentSvc",
        {editor, OtherTableOf(OtherTable, AppointmentEditorOtherApptsFields, ExistingCondition),
         OtherTableOf(OtherNewTable, AppointmentEditorOtherApptsNewFields, NewCondition),
         ManagerTable(), CentralTable(), ScheduleEventServices::EventTable()},
        {AppointmentsKey, editor.Name});
    // Every connection's writes of Appt pass the guard.
    server.Database().AddConnectionSetup([](sqlite3 *db) -> std::shared_ptr<void> {
        // The guard is prepared on each connection as it is set up, so writes that do not come
        // through the editor's rule meet it too. The null result means this setup has no object of
        // its own to keep with the connection.
        ScheduleBookingGuard::PrepareConnection(db);
        return nullptr;
    });
}

} // namespace AppointmentServices
