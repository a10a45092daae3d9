#pragma once

#include <QByteArray>
#include <QString>

class TLocalServer;
class TSqlExecutor;

// "EDIProfileSvc" (data ID and permission "EDIPROFILES", every operation checked): the table
// "EDIProfileManager" over EDIPROFILES (dynamic where); the formats, listeners and their option
// definitions the server offers (EDIFormatDefs, EDIListenerDefs, EDIOptionDefs); Delete removes
// a profile with its formats and type rows; ForceEDIClientConfigRefresh makes the agents fetch
// their configuration again. The client's own SQL writes of the profile tables need the
// "EDIPROFILES" rights too. Select-data sources "EDIPROFILES" (active profiles, narrowed by the
// request line "TYPE") and "Claim Profiles" (active claim profiles, "PB" on PAPERBASED).
void RegisterEDIProfileServices(TLocalServer &server);

// A profile's token values (Name=Value lines) are stored with the value of every secret token (a
// name with "PASS", "PWD" or "SECRET" in it, any case: a login's password) sealed with the
// installation's key, whatever the client wrote: the client's SQL writes of EDIPROFILES seal them
// (triggers of the executor), and no client ever reads one in the clear. The agent that runs the
// profile gets them opened (OpenEDIProfileTokens).
void PrepareEDIProfileSql(TSqlExecutor &executor, const QByteArray &key);
bool IsSecretEDIToken(const QString &name);
QString SealEDIProfileTokens(const QByteArray &key, const QString &tokens);
// Raises EROException for a sealed value that does not open.
QString OpenEDIProfileTokens(const QByteArray &key, const QString &tokens);
