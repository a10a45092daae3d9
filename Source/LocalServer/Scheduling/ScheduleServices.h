#pragma once

class TLocalServer;

// The scheduling library "KVSvrSchedule" on the local server: its ten services behind the
// login, each on the contract's default implementation, so that every operation this server
// has not built answers "The operation <Svc>.<Op> is not supported by this server" and an
// issue that builds one overrides that handler alone. The eight data services answer the data
// operations from the generic table service over their tables (the windows' tables come with
// those windows); the library is offered to the login's plug-in check.
//
// Built: the book's three reads of SchedulerSvc (ScheduleBook.h) and the new patient a booking
// names (ScheduleNewPatients.h), which need the view right of "Appointments"; the tables,
// deletes and lookups of appointment types, exam rooms and resources
// (ScheduleLibraryServices.h); the scheduler window's tables of SchedulerSvc, each user's own
// resource list among them (SchedulerTables.h); the book's moves, resizes, parking and status
// changes, which need the edit right (ScheduleItemOperations.h). The reminder-call service of an
// outside product answers that it is not supported on this system: there is no such service here.
void RegisterScheduleServices(TLocalServer &server);

// The plug-in ID under which the scheduling module asks for the library.
inline constexpr const char *ScheduleLibraryPlugInID = "EB3F6D522DDD44DCAD4B29A9C3148DCB";
