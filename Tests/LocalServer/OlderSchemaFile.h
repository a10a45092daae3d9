#pragma once

// A database file as a server of an older version left it: the schema scripts below Version
// applied in order, then the rows of Sql, for the tests of what a later script does to data.

#include "LocalDatabase.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>

#include <sqlite3.h>

inline void MakeFileBeforeVersion(const QString &File, int Version,
                                  std::initializer_list<const char *> Sql) {
    sqlite3 *Db = nullptr;
    ASSERT_EQ(sqlite3_open(File.toUtf8().constData(), &Db), SQLITE_OK);
    const auto Exec = [Db](const QByteArray &Text) {
        char *Error = nullptr;
        const int Rc = sqlite3_exec(Db, Text.constData(), nullptr, nullptr, &Error);
        EXPECT_EQ(Rc, SQLITE_OK) << (Error ? Error : "");
        sqlite3_free(Error);
    };
    Exec("CREATE TABLE SchemaVersion (Version INTEGER PRIMARY KEY, Script TEXT NOT NULL, "
         "AppliedAt DATE)");
    for (const QString &Path : TLocalDatabase::SchemaScripts()) {
        const QString Name = QFileInfo(Path).fileName();
        const int Script = Name.section(QLatin1Char('-'), 0, 0).toInt();
        if (Script >= Version)
            break;
        QFile Text(Path);
        ASSERT_TRUE(Text.open(QIODevice::ReadOnly)) << qPrintable(Name);
        Exec(Text.readAll());
        Exec(QStringLiteral("INSERT INTO SchemaVersion (Version, Script) VALUES (%1, '%2')")
                 .arg(Script)
                 .arg(Name)
                 .toUtf8());
    }
    for (const char *Row : Sql)
        Exec(Row);
    sqlite3_close(Db);
}
