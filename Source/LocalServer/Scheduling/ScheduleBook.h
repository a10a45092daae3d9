#pragma once

#include "RTL/DateTime.h"

#include <QSqlDatabase>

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

std::unique_ptr<TAppointmentGroupROArray> ReadGroups(const QSqlDatabase &db,
                                                     const std::vector<TGroupRequest> &requests,
                                                     bool includeCanceled);

// The statements, with their values bound in this order, for whoever compares the reads with
// the database's own: the first date, the day after the last, the resources as a JSON array
// of numbers, 1 to include the canceled ones.
extern const char AppointmentsSql[];
// The day after the last date, the first date, the resources as a JSON array.
extern const char EventsSql[];

} // namespace ScheduleBook
