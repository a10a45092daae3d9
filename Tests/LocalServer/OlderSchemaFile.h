// A database file as a server of an earlier schema left it: every script below a version
// applied and recorded, then the test's own statements.
#pragma once

#include "LocalDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <sqlite3.h>

// Builds the file with plain SQLite calls, so that a later TLocalDatabase::Open finds an older
// schema to upgrade. It returns void because ASSERT macros need that, and such a failure leaves
// only this function, not the calling test.
inline void MakeFileBeforeSchemaVersion(const QString &file, int version,
                                        const QStringList &statements) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    auto exec = [db](const QByteArray &sql) {
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << sql.constData();
        sqlite3_free(error);
    };
    exec("CREATE TABLE SchemaVersion (Version INTEGER PRIMARY KEY, Script TEXT NOT NULL, "
         "AppliedAt DATE)");
    // The number before the first dash is the script's version. Stopping at the first one not
    // below the limit relies on the scripts coming in ascending order: with version 101, script
    // 100 is still applied and 101 ends the loop.
    for (const QString &path : TLocalDatabase::SchemaScripts()) {
        const QString name = QFileInfo(path).fileName();
        const int scriptVersion = name.section(QLatin1Char('-'), 0, 0).toInt();
        if (scriptVersion >= version)
            break;
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::ReadOnly)) << qPrintable(name);
        exec(script.readAll());
        exec(QStringLiteral("INSERT INTO SchemaVersion (Version, Script) VALUES (%1, '%2')")
                 .arg(scriptVersion)
                 .arg(name)
                 .toUtf8());
    }
    for (const QString &statement : statements)
        exec(statement.toUtf8());
    sqlite3_close(db);
}
