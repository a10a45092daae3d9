#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct sqlite3;

// What a column holds beyond its SQLite storage class. The schema scripts say it with the
// declared type: DATE, DATETIME, TIME or TIMESTAMP for a date (REAL days since 1899-12-30, as
// the client computes with them), MONEY for money (INTEGER ten-thousandths, exact Currency).
enum class TLocalColumnKind { Other, Date, Money };

struct TLocalColumn {
    QString Name;
    QString DeclaredType;
    TLocalColumnKind Kind = TLocalColumnKind::Other;
};

struct TLocalTable {
    QString Name;
    // In the table's order.
    std::vector<TLocalColumn> Columns;
    // The primary key, unless the table's row in SchemaTables names another.
    QStringList KeyFields;
    // The data ID of the table's data-change events (SchemaTables); empty when it raises none.
    QString DataID;
    bool IsView = false;

    // Without regard to case; nullptr when none.
    const TLocalColumn *FindColumn(const QString &name) const;
};

// The column map of a database: its tables and views with the kinds of their columns, keys and
// data IDs, as the SQL executor and the data-change events read them.
class TLocalSchema {
public:
    // Reads the map of an open database. Raises Exception with SQLite's text.
    static TLocalSchema Read(sqlite3 *db);

    static TLocalColumnKind KindOfDeclaredType(const QString &declaredType);

    const std::vector<TLocalTable> &Tables() const { return FTables; }
    // Without regard to case; nullptr when none.
    const TLocalTable *FindTable(const QString &name) const;
    // Other for an unknown table or column.
    TLocalColumnKind Kind(const QString &table, const QString &column) const;

private:
    std::vector<TLocalTable> FTables;
    // Upper-case name: index in FTables (every statement the client sends looks tables up).
    QHash<QString, size_t> FIndex;
};

// The server's SQLite database: one file, opened or created with the schema scripts, with the
// connection settings the legacy SQL expects.
//
// The scripts are the resources Schema/NNN-name.sql, applied in the order of NNN from 1 on,
// each all-or-nothing, each recorded as a row of SchemaVersion (and in PRAGMA user_version). A
// script only ever adds: it never drops a table or a column, so an older file is upgraded in
// place with all its rows. A script may name a table's data ID (and a key other than its primary
// key) in SchemaTables.
class TLocalDatabase {
public:
    TLocalDatabase();
    TLocalDatabase(const TLocalDatabase &) = delete;
    TLocalDatabase &operator=(const TLocalDatabase &) = delete;
    ~TLocalDatabase();

    // Creates the file (and its folder) when missing. Raises Exception with the driver's
    // message when the file cannot be opened or the schema cannot be applied, and for a file of
    // a newer schema than this program knows, which is left untouched.
    void Open(const QString &fileName);
    void Close();

    const QString &FileName() const { return FFileName; }
    QSqlDatabase Database() const;
    // The schema version the file is at (the number of scripts applied).
    int SchemaVersion() const;
    // Read when the file is opened.
    const TLocalSchema &Schema() const { return *FSchema; }
    std::shared_ptr<const TLocalSchema> SharedSchema() const { return FSchema; }

    // The resource names of the schema scripts, in the order they apply.
    static QStringList SchemaScripts();

private:
    sqlite3 *Handle() const;
    void ApplySchema();

    QString FConnectionName;
    QString FFileName;
    std::shared_ptr<const TLocalSchema> FSchema;
};
