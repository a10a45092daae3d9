#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

class TLocalServer;

// A word index of the server: its words table over a text table's key and text columns.
struct TLocalWordIndex {
    QString ID;
    QString Name;
    QString WordsTable;
    QString TextTable;
    QString IndexFieldName;
    QStringList IndexedFields;
};

// The diagnosis index ("E4841FDB217846E09F5EE1D409AAC4FE", DiagSrch over DiagCode) and the
// procedure index (ProcSrch over ProcCode).
const std::vector<TLocalWordIndex> &LocalWordIndexes();
// Builds the index afresh through the database layer on db, all or nothing. The layer's back
// end must be the server's own (InstallLocalDALBackEnd).
void BuildLocalWordIndex(const QSqlDatabase &db, const TLocalWordIndex &index);
// Whether the words table has its properties row (a built index).
bool LocalWordIndexBuilt(const QSqlDatabase &db, const TLocalWordIndex &index);

// Puts the database layer on the server's database, builds every index not built yet (a new
// database's), and serves "SearchIndexAdminSvc" (GetSearchIndexes, RebuildSearchIndex).
void RegisterWordIndexServices(TLocalServer &server);
