#pragma once

#include "LocalDataChanges.h"

#include <QString>

class TLocalServer;
struct TROServerSession;

// The data log of the local server (table DataLog) and the service "LogSvc" that reads it.
//
// Every committed change of a record that a data ID names (TLocalDataChangeWatcher, on the
// server's connection and the legacy SQL's alike) becomes a row: the user and session of the
// call that made it, "Add", "Edit" or "Delete" as its type, the data ID as its sub-type, the key
// and the moment. The changes are announced inside SQLite's commit, where no connection may be
// used, so their rows are written just after, once the call has returned to the event loop.
//
// "LogSvc" serves the read-only table "LogManager" (aliases D for the log, U1 and U2 for the
// legacy and the current user) to sessions holding "View Log", and AddLogEntry for any
// logged-in session; its entries name the session's user, never one the client sends.
void RegisterLogServices(TLocalServer &server);

// An entry of the session's user, as LogSvc's AddLogEntry writes it (texts cut to the columns).
void AddSessionLogEntry(TLocalServer &server, TROServerSession &session, const QString &typeID,
                        const QString &subTypeID, const QString &primaryKey, qint32 patientID,
                        const QString &description);

// The execute permission that guards reading the log.
QString ViewLogPermission();
