#pragma once

#include "DADataTableService.h"

#include <vector>

class QSqlDatabase;
struct TLocalRecordKind;

// The scheduler window's tables of "SchedulerSvc".
//
// "ApptResourcesByUserID": every active resource with the session user's own row of it
// (ApptRsrcByUser: visible or not, and its place), in the user's order; whatever USERID a client
// sends, a read gives the session user's rows. Only USERID, RESOURCEID, RESOURCEVISIBLE and
// ORDERID are written, and only rows that are and stay the session user's: a change of another
// user's row is refused by name. "ApptType" and "ExamRooms" are read only.
// "ApptPtrkByUserID": the resources the session user follows on the tracking panel (APPTPTRK),
// kept to the session user's rows as the resource list is. "PatientTracking": the panel's rows
// of one day (APPOINTMENTDATE), statuses by bits (STATUSES), every resource (ALLRES 1) or the
// followed ones; read only, and only with the view right of "Appointments".
namespace SchedulerTables {

std::vector<TDAServerTable> Tables();
// The session user parameter and the rule that keeps each user to the rows of their own.
void Configure(TLocalRecordKind &kind);
// The user's rows for the resources they have none of yet: hidden, at the resource's place.
// The resource list is read after this, so every row it gives has its keys.
void MakeUserRows(const QSqlDatabase &db, int userID);

inline constexpr char ResourceListTable[] = "ApptResourcesByUserID";
inline constexpr char FollowedResourcesTable[] = "ApptPtrkByUserID";
inline constexpr char TrackingTable[] = "PatientTracking";

} // namespace SchedulerTables
