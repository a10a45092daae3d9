#pragma once

#include "FileServices.h"

#include <QString>

#include <functional>
#include <memory>

class TLocalFileTransfers;
class TLocalServer;
struct TROServerSession;

// The legacy data services of the local server, for logged-in sessions only:
// - "LegacyDataSvc" runs the client's SQL texts through TSqlExecutor (SqlExecutor.h): a query's
//   rows come back as a Data Abstract data stream, a batch of statements runs all-or-nothing,
//   and a failing statement raises EROException with SQLite's text. Its Data Abstract
//   operations are not offered.
// - "LegacySvc" keeps the auto-number counters, the configuration store and the audit log.
//   The repairs find nothing to repair while the server has no insurance or transaction
//   records. The laboratory exports (QuestExports.h) go to the download queue of transfers.
void RegisterLegacyDataServices(TLocalServer &server,
                                std::shared_ptr<TLocalFileTransfers> transfers);

// Runs Work inside one transaction of the calling thread's executor as the session's own SQL
// (its rights, the guarding triggers): the database layer's queries and the accounting routines
// in it read and write there, and an error stores nothing.
void RunAsSessionTransaction(TLocalServer &server, TROServerSession &session,
                             const std::function<void()> &Work);

// One row of the audit log (AuditLog), as the session's: its user, the session's reference and
// the peer. Action: 1 added, 2 changed, 3 deleted, 7 viewed (the clients' codes).
void WriteAuditLog(TLocalServer &server, const TROServerSession &session, int action,
                   const QString &details, int patientID = 0);

// Whether an error is the schema refusing a write to a signed or discarded encounter, its frozen
// note or an addendum; such an attempt is audited (AuditRefusedSignedWrite), whoever made it.
bool IsSignedRecordRefusal(const QString &message);
// The audit row ("Refused: <why>"), with the action the statement tried, and one log line per
// address and interval.
void AuditRefusedSignedWrite(TLocalServer &server, const TROServerSession &session, int action,
                             const QString &message);

// The file services' checks on a server with logins: the session's user, its rights, and the
// audit of refused writes of signed content.
TFileServiceChecks FileServiceChecks(TLocalServer &server);
