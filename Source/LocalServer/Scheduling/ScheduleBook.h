#pragma once

#include "uAppointmentRecurrence.h"

#include "RTL/DateTime.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

class TAppointmentGroupROArray;

// The three reads of the appointment book. Each asks for groups, one resource on one date, and
// gets one group per request in request order, whether or not it holds anything: its timed
// items (appointments, then the events that block time, each by start) and its entire-day
// items (the events that do not). Two statements read them all, whatever the number of
// groups: the appointments of the requested resources in the span of the dates, and the events
// of those resources and of all resources (a resource of 0 or less) that the span may reach;
// the shared recurrence rule then places each event on its days.
//
// An appointment is never read once deleted ('D') or while it is set aside in the workspace;
// one canceled by the office or by the patient ('O', 'C') only when asked for. Its caption is
// the patient's name and number (a new patient's name alone, "Patient" for a patient no longer
// on file), its colours those of its type (white and black without one), its type -1 without
// one.
namespace ScheduleBook {

struct TGroupRequest {
    TDateTime Date;
    qint32 ResourceID = 0;
};

// An event as ApptEvnt holds it, its times as times of day (zero when it has none).
struct TBookEvent {
    qint32 ID = 0;
    qint32 ResourceID = 0;
    bool EntireDay = false;
    TEventRecurrence Recurrence;
    QString Name;
    TDateTime StartTime, EndTime;
    qint32 BackgroundColor = 0, TextColor = 0;
    bool HasComments = false;
};
// The events the days from first to before afterLast may hold, of the resources (a JSON array
// of numbers) and of all resources, by start.
std::vector<TBookEvent> ReadEvents(const QSqlDatabase &db, double first, double afterLast,
                                   const QString &resources);

std::unique_ptr<TAppointmentGroupROArray> ReadGroups(const QSqlDatabase &db,
                                                     const std::vector<TGroupRequest> &requests,
                                                     bool includeCanceled);

// The statements, for whoever compares the reads with the database's own. The appointments':
// the first date, the day after the last, the resources as a JSON array of numbers, 1 to
// include the canceled ones.
inline constexpr char AppointmentsSql[] =
    "SELECT a.AppointmentID, a.ResourceID, a.AppointmentDate, a.StartTime, a.EndTime, "
    "a.PatientID, a.NewPatientFirstName, a.NewPatientMiddleName, a.NewPatientLastName, "
    "a.NewPatientBirthDate, a.NewPatientSex, a.ReasonForAppointment, a.ReferringDoctorID, "
    "a.AppointmentStatus, a.AppointmentTypeID, a.HasComments, p.PatientID, p.FirstName, "
    "p.MiddleName, p.LastName, p.GoByName, p.BirthDate, p.ChartNumber, p.Sex, p.MainPhoneID, "
    "t.TextColor, t.BackgroundColor "
    "FROM Appt a LEFT JOIN Patients p ON p.PatientID = a.PatientID "
    "LEFT JOIN ApptType t ON t.AppointmentTypeID = a.AppointmentTypeID "
    "WHERE a.AppointmentDate >= ? AND a.AppointmentDate < ? "
    "AND a.ResourceID IN (SELECT value FROM json_each(?)) "
    "AND a.InWorkspace = 'F' AND a.AppointmentStatus <> 'D' "
    "AND (? OR a.AppointmentStatus NOT IN ('O', 'C')) "
    "ORDER BY a.StartTime, a.AppointmentID";

// The events': the day after the last date, the first date, the resources as a JSON array.
inline constexpr char EventsSql[] =
    "SELECT AppointmentEventID, AppointmentEventName, StartDate, EndDate, StartTime, EndTime, "
    "EventOnSunday, EventOnMonday, EventOnTuesday, EventOnWednesday, EventOnThursday, "
    "EventOnFriday, EventOnSaturday, EventType, MonthNumber, DayNumber, ResourceID, "
    "EntireDayEvent, BackgroundColor, TextColor, HasComments, WeekNumber, DayQualifier "
    "FROM ApptEvnt "
    "WHERE (StartDate IS NULL OR StartDate < ?) AND (EndDate IS NULL OR EndDate >= ?) "
    "AND (ResourceID <= 0 OR ResourceID IN (SELECT value FROM json_each(?))) "
    "ORDER BY StartTime, AppointmentEventID";

} // namespace ScheduleBook
