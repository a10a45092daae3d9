#pragma once

#include "RTL/GUID.h"

#include <QList>
#include <QString>

class TLocalServer;

// The event services of the local server, for logged-in sessions:
// - "ZOLTEventSvc" (also "EventSvc"): which data IDs and which event sinks a session wants.
//   Registering makes the session known to the event store at once, so nothing raised before
//   its first poll is lost; a session's wishes end with its login.
// - Data changes: every committed write to a table with a data ID (TLocalEventService) becomes
//   a "ZOLTGeneralDataEvt" event for each session that registered that data ID, the writer's
//   own included (its other windows show the record too).
// - "GeneralServerSvc" (also "ZOLTGeneralServerSvc"): a scheduled shutdown
//   raises "ZOLTGeneralServerEvt" events (initiated, a warning with the minutes left at once and
//   every minute, canceled, or shutdown now; then the server refuses new logins and keeps
//   answering its sessions, so that their polls fetch "now" and they log out, and ends once
//   every session told has logged out or after the grace of TLocalServerOptions::ShutdownGrace);
//   BroadcastMessage
//   raises "ZOLTGeneralUserEvt". Each reaches the sessions that registered that sink. Scheduling
//   also gives every user a needs-attention notification, and so does canceling; both need
//   the permission "SERVERSHUTDOWNCLIENT" (the broadcast is for administrators).
void RegisterEventServices(TLocalServer &server);

// For the other services of the same server: the client IDs of the logged-in sessions that
// registered the event sink (its name compared without regard to case); none when the server
// has no event services.
QList<TGUID> EventSinkSessions(TLocalServer &server, const QString &sink);

// Raises "ZOLTGeneralUserEvt" ForceLogout for the one session, whether or not it registered
// the sink: its client logs out when it polls next. Before the session is ended, so that its
// poll is still served. False when the server has no event services.
bool RaiseForceLogout(TLocalServer &server, const TGUID &session);
