#pragma once

#include <QSqlDatabase>

#include <functional>

class TSqlExecutor;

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

// While it lives, the queries the calling thread makes run as the client's SQL on the executor,
// inside the transaction of its ExecuteThen: the dialect, the session's rights and the guarding
// triggers are those of the client's own statements (the client's accounting code run inside
// the server). The back end must be installed.
// The executor of the calling thread's scope; null outside one.
TSqlExecutor *ClientSqlExecutor();

class TClientSqlScope {
public:
    explicit TClientSqlScope(TSqlExecutor &executor);
    ~TClientSqlScope();
    TClientSqlScope(const TClientSqlScope &) = delete;
    TClientSqlScope &operator=(const TClientSqlScope &) = delete;

private:
    TSqlExecutor *FOuter;
};
