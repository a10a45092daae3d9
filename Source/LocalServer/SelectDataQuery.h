#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

// A name a select-data source takes from a request's custom data (lines Name=Value, or a bare
// Name). With a Condition the rows are narrowed by it, the request's value bound to its one "?";
// with an Expression each row's custom data gets the line Name=<the expression's value> when the
// request names it. Names a source does not declare are left aside (and logged).
struct TSelectDataParameter {
    QString Name;
    // An SQL condition on the source's columns with one "?", e.g. "PAPERBASED = ?".
    QString Condition;
    // Without the name in the request a Condition lists nothing (rather than every row).
    bool Required = false;
    // An SQL expression over the source's columns, e.g. "SUPERBILLID".
    QString Expression;
};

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
    // The names of the request's custom data the source takes.
    std::vector<TSelectDataParameter> Parameters;
};

// The statement listing a source's rows for a request, with the values to bind in order; no
// statement when a required parameter is missing. Unknown: the request's names the source does
// not take. sessionUserID is the session's user (-1 without one), used by SessionUserColumn.
struct TSelectDataQuery {
    QString Sql;
    QVariantList Values;
    QStringList Unknown;
};
TSelectDataQuery SelectDataQuery(const TSelectDataSource &source, const QString &alwaysLoadID,
                                 const QString &customData, int sessionUserID);

// Raises Exception when the data ID, the table, the key or the name is missing, the table or
// key is not a plain name, or a parameter has no plain name, or neither or both of a condition
// (with exactly one "?") and an expression.
void CheckSelectDataSource(const TSelectDataSource &source);
