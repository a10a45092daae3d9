#pragma once

class TLocalServer;

// The event services of the local server, for logged-in sessions:
// - "ZOLTEventSvc" (also "EventSvc"): which data IDs and which event sinks a session wants.
//   Registering makes the session known to the event store at once, so nothing raised before
//   its first poll is lost; a session's wishes end with its login.
// - Data changes: every committed write to a table with a data ID (TLocalEventService) becomes
//   a "ZOLTGeneralDataEvt" event for each session that registered that data ID, the writer's
//   own included (its other windows show the record too).
// - "GeneralServerSvc" (also "ZOLTGeneralServerSvc"), for administrators: a scheduled shutdown
//   raises "ZOLTGeneralServerEvt" events (initiated, a warning with the minutes left at once and
//   every minute, canceled, or shutdown now, after which the server ends); BroadcastMessage
//   raises "ZOLTGeneralUserEvt". Each reaches the sessions that registered that sink.
// - "LongProcessQueueSvc" (also "ZOLTLongProcessQueueSvc"): the server runs no long processes
//   yet, so its lists are empty, a cancel names an unknown process, and subscriptions to
//   process status are accepted with nothing to report.
void RegisterEventServices(TLocalServer &server);
