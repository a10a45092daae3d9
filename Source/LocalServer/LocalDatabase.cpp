#include "LocalDatabase.h"

#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <atomic>

namespace {

// The schema scripts, in the order they are applied; a file's version is how many ran.
const char *const SchemaScripts[] = {":/LocalServer/Schema/001-server.sql",
                                     ":/LocalServer/Schema/002-login.sql"};

[[noreturn]] void RaiseDatabaseError(const QString &what, const QSqlError &error) {
    throw Exception(QStringLiteral("%1: %2").arg(what, error.text()));
}

// Statements of a script, split at semicolons that end a line.
QStringList SplitStatements(const QString &script) {
    QStringList statements;
    QString current;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            statements << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

} // namespace

TLocalDatabase::TLocalDatabase()
    : FConnectionName(QStringLiteral("KVLocalServer-%1")
                          .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))) {}

TLocalDatabase::~TLocalDatabase() {
    Close();
}

QSqlDatabase TLocalDatabase::Database() const {
    return QSqlDatabase::database(FConnectionName, false);
}

void TLocalDatabase::Exec(const QString &sql) {
    QSqlQuery query(Database());
    if (!query.exec(sql))
        RaiseDatabaseError(QStringLiteral("Cannot run \"%1\"").arg(sql.left(80)),
                           query.lastError());
}

void TLocalDatabase::Open(const QString &fileName) {
    Close();
    const QFileInfo info(fileName);
    QDir().mkpath(info.absolutePath());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName);
    db.setDatabaseName(info.absoluteFilePath());
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(FConnectionName);
        RaiseDatabaseError(QStringLiteral("Cannot open the database %1").arg(fileName), error);
    }
    FFileName = info.absoluteFilePath();
    QFile::setPermissions(FFileName, QFile::ReadOwner | QFile::WriteOwner);
    try {
        Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        Exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        // The legacy SQL compares LIKE patterns with letter case.
        Exec(QStringLiteral("PRAGMA case_sensitive_like=ON"));
        ApplySchema();
    } catch (...) {
        Close();
        throw;
    }
}

void TLocalDatabase::Close() {
    if (!QSqlDatabase::contains(FConnectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(FConnectionName);
    FFileName.clear();
}

int TLocalDatabase::SchemaVersion() const {
    QSqlQuery query(Database());
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return 0;
    return query.value(0).toInt();
}

void TLocalDatabase::ApplySchema() {
    QSqlDatabase db = Database();
    const int count = int(std::size(SchemaScripts));
    for (int version = SchemaVersion(); version < count; ++version) {
        QFile file(QString::fromLatin1(SchemaScripts[version]));
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Schema script %1 is missing").arg(file.fileName()));
        const QString script = QString::fromUtf8(file.readAll());
        if (!db.transaction())
            RaiseDatabaseError(QStringLiteral("Cannot start the schema update"), db.lastError());
        try {
            for (const QString &statement : SplitStatements(script))
                Exec(statement);
            Exec(QStringLiteral("PRAGMA user_version=%1").arg(version + 1));
            if (!db.commit())
                RaiseDatabaseError(QStringLiteral("Cannot commit the schema update"),
                                   db.lastError());
        } catch (...) {
            db.rollback();
            throw;
        }
    }
}
