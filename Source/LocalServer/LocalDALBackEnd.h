#pragma once

#include <QSqlDatabase>

#include <functional>

// The database layer's back end inside the server: every TZOLTAbstractQuery of this process runs
// on the server's own database connection, as the server's own statements (no authorizer: only
// the server's code writes them). Integers, reals, texts and blobs come back as SQLite stores
// them; this is for the server's upkeep of its tables (the word indexes), not the client's SQL.
void InstallLocalDALBackEnd(const QSqlDatabase &db);
// The same on the connection `database` gives the calling thread (a server's workers each have
// their own).
void InstallLocalDALBackEnd(std::function<QSqlDatabase()> database);
// Leaves the layer without a back end (when this one is installed).
void RemoveLocalDALBackEnd();
