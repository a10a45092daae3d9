#pragma once

#include "RTL/DateTime.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// What the book does to an appointment in place: parking it in the workspace, moving and
// resizing it (times of day on the appointment's date), taking it back onto the book with its
// length, and a new status with its stage time and exam room. Each runs in one transaction and
// passes the booking guard's trigger, whose refusal arrives as the call's error. The caller has
// checked the session's edit right.
namespace ScheduleItemOperations {

void MoveToWorkspace(const QSqlDatabase &db, const QList<qint32> &appointmentIDs);
void Move(const QSqlDatabase &db, qint32 appointmentID, TDateTime startTime, TDateTime endTime,
          TDateTime appointmentDate, qint32 resourceID);
void Resize(const QSqlDatabase &db, qint32 appointmentID, TDateTime startTime, TDateTime endTime);
void MoveFromWorkspace(const QSqlDatabase &db, qint32 appointmentID, TDateTime startTime,
                       TDateTime appointmentDate, qint32 resourceID);
// 'I' with a room (> 0) puts the appointment in that room alone; any other status frees the
// rooms it held. The stage's time (arrived, with nurse, in room, being seen, checkout, complete)
// is stamped with the time given.
void ChangeStatus(const QSqlDatabase &db, qint32 appointmentID, const QString &status,
                  qint32 examRoomID, TDateTime now);

} // namespace ScheduleItemOperations
