#pragma once

class TLocalServer;

// "EDIProfileSvc" (data ID and permission "EDIPROFILES", every operation checked): the table
// "EDIProfileManager" over EDIPROFILES (dynamic where); the formats, listeners and their option
// definitions the server offers (EDIFormatDefs, EDIListenerDefs, EDIOptionDefs); Delete removes
// a profile with its formats and type rows; ForceEDIClientConfigRefresh makes the agents fetch
// their configuration again. The client's own SQL writes of the profile tables need the
// "EDIPROFILES" rights too. Select-data sources "EDIPROFILES" (active profiles, narrowed by the
// request line "TYPE") and "Claim Profiles" (active claim profiles, "PB" on PAPERBASED).
void RegisterEDIProfileServices(TLocalServer &server);
