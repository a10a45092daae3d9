#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TLocalServer;

// Where the rows of one select-data type come from: a table (or view) of the server's
// database, its key and name columns, and which rows a lookup offers. Sources are declared in
// code, never from what a client sends: the texts below go into the statement as they are,
// while the client's values are bound.
struct TSelectDataSource {
    // As the clients' frames name it (exact, letter case included).
    QString DataID;
    // A table or view name.
    QString Table;
    // The key column (answered as text).
    QString IDColumn;
    // A column, or an SQL expression over the table's columns (e.g. "LastName || ', ' ||
    // FirstName").
    QString NameColumn;
    // Optional: the row's custom data, an expression giving name=value lines.
    QString CustomDataColumn;
    // Optional SQL condition on the table's columns choosing the active rows, e.g.
    // "LOCATIONINACTIVE <> 'T'"; empty: every row. The row of a request's AlwaysLoadID is
    // listed even when inactive.
    QString ActiveCondition;
    // Optional ORDER BY text; empty: by the name, then the key.
    QString Order;
    // Optional: a column holding the owning user's key; only the calling session's user's rows
    // are listed (none without a logged-in user), whatever the request says.
    QString SessionUserColumn;
    // Optional: the request lines (its CustomData, Name=Value) that narrow the list, each
    // line's name with the plain column its value must equal (bound, never pasted). Lines of
    // other names are ignored.
    QList<QPair<QString, QString>> CustomFilters;
};

// Adds a source, or replaces the one of the same data ID. Raises Exception when the data ID,
// the table, the key or the name is missing or the table or key is not a plain name. The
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
