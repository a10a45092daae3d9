#pragma once

class TLocalServer;

// The EDI client agents and the outgoing queues:
// - "EDIClientAdminSvc" (permission "Configure - EDI Clients", a group without a value for it
//   holding nothing): the tables EDIClientEditorMain, EDIClientEditorProfileLinks (the
//   profiles a client runs, each with its interval), EDIClientsManager (with the connected
//   flag) and EDIClientCount; DeleteEDIClient, GetEDIClientStatus (the agent's status text) and
//   FireAllClientsProfiles (handed to the agent as its next action, "FIREALL").
// - The agent's side: "EDIClientRegisterSvc" RegisterClient binds the calling session to the
//   active client of the unit ID (false for none) and raises "EDIClientAdminEvt"
//   EDIClientConnected; "EDIClientSvc" for that session: the status calls, ReadyForNextAction,
//   StillAlive, ProcessFiles, GetConfiguration (the profiles it runs), the outgoing files of
//   its profiles with their sent and delivered reports, UnregisterClient raising
//   EDIClientDisconnected.
// - "EDIQueueSvc": the profiles with queue items, their items by state, ChangeStatus and
//   SendOutgoing. Setting "V" validates at once: an item with validation issues goes to "U",
//   any other to "R"; sending marks the ready items "S".
void RegisterEDIClientServices(TLocalServer &server);
