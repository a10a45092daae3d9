#pragma once

#include <memory>

class TLocalFileTransfers;
class TLocalServer;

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
