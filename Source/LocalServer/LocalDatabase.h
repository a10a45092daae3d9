#pragma once

#include <QSqlDatabase>
#include <QString>

// The server's SQLite database: one file, opened or created with the schema scripts, with the
// connection settings the legacy SQL expects.
class TLocalDatabase {
public:
    TLocalDatabase();
    TLocalDatabase(const TLocalDatabase &) = delete;
    TLocalDatabase &operator=(const TLocalDatabase &) = delete;
    ~TLocalDatabase();

    // Creates the file (and its folder) when missing. Raises Exception with the driver's
    // message when the file cannot be opened or the schema cannot be applied; a schema script
    // runs all-or-nothing.
    void Open(const QString &fileName);
    void Close();

    const QString &FileName() const { return FFileName; }
    QSqlDatabase Database() const;
    // The schema version the file is at (the number of scripts applied).
    int SchemaVersion() const;

private:
    void Exec(const QString &sql);
    void ApplySchema();

    QString FConnectionName;
    QString FFileName;
};
