#pragma once

#include "SelectDataQuery.h"

#include <QString>

class TLocalServer;

// Adds a source, or replaces the one of the same data ID. Raises Exception when the data ID,
// the table, the key or the name is missing, the table or key is not a plain name, or a
// parameter has no plain name, or neither or both of a condition (with exactly one "?") and an
// expression. The
// sources serve every server of the process.
void AddSelectDataSource(const TSelectDataSource &source);
// The source of the data ID; false when none.
bool FindSelectDataSource(const QString &dataID, TSelectDataSource &source);

// "SelectDataSvc" (also under the framework's name "ZOLTSelectDataSvc"), logged-in sessions
// only: GetData answers one result per request whose data ID has a source, in request order,
// each with the request's DataID and DistinguishID. A list starts with the all entry "(All)" or
// the none entry "(None)" for oiIncludeAll and oiIncludeNone and ends with "(Other)" for
// oiIncludeOther, each with the key -1. A request of an unknown data type gets no result (the
// client's lookup keeps its rows) and a line in the server's log.
// Sources of the demo tables: "Locations" (active locations), "USER" (active users, "Last,
// First", custom data "DTLID=<DetailID>"), "GROUPS" (every group).
void RegisterSelectDataServices(TLocalServer &server);
