#pragma once

#include "DADataTableService.h"

#include <QSqlDatabase>

class StringArray;
class TLocalServer;
class TROBinaryMemoryStream;
struct TROServerSession;

// Scheduler events on "AppointmentSvc": the event editor's table ("AppointmentEventEditor", one
// ApptEvnt row by APPOINTMENTEVENTID) and their delete, under the right "Scheduler Events" of
// their own rather than the appointments': a read of the table needs its view bit, a change its
// add, edit or delete bit, and so does the delete.
//
// A row is checked before it is written, each complaint at the field the editor shows it at: a
// description; a kind from 'A' (single date) to 'E' (yearly); a single date that is set; an end
// date not before the start date; a weekly event on at least one weekday; a monthly event on a
// day 1 to 31; a yearly event on a day that its month has (29 February is one).
namespace ScheduleEventServices {

inline constexpr char EventsKey[] = "Scheduler Events";
inline constexpr char EditorTable[] = "AppointmentEventEditor";

TDAServerTable EventTable();

// Whether every table named is the event editor's (and there is one).
bool OnlyEvents(StringArray *names);
// Whether every delta of the update is the event editor's (and there is one).
bool OnlyEvents(TROBinaryMemoryStream *delta);

// Raise EZOLTPermissionDenied unless the session holds the bit of "Scheduler Events", or, for
// an update, each change's bit.
void CheckRight(TLocalServer &server, const TROServerSession &session, int bit);
void CheckDeltaRights(TLocalServer &server, const TROServerSession &session,
                      TROBinaryMemoryStream *delta);

// Deletes the event; an ID that is gone deletes nothing.
void DeleteEvent(const QSqlDatabase &db, qint32 eventID);

} // namespace ScheduleEventServices
