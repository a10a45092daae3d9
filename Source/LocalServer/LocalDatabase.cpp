#include "LocalDatabase.h"
#include "SqlDialect.h"

#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <map>

// Resources of a static library are registered by hand; registering twice does no harm.
static void InitSchemaResources() {
    Q_INIT_RESOURCE(LocalServer);
}

namespace {

const QString SchemaFolder = QStringLiteral(":/LocalServer/Schema");

[[noreturn]] void RaiseSQLite(const QString &what, sqlite3 *db) {
    throw Exception(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db))));
}

void Exec(sqlite3 *db, const QString &sql) {
    const QByteArray text = sql.toUtf8();
    if (sqlite3_exec(db, text.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseSQLite(QStringLiteral("Cannot run \"%1\"").arg(sql.left(80)), db);
}

// One prepared statement, finalized on every path.
class TQuery {
public:
    TQuery(sqlite3 *db, const QString &sql)
        : FDb(db) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &FStatement, nullptr) !=
            SQLITE_OK)
            RaiseSQLite(QStringLiteral("Cannot prepare \"%1\"").arg(sql.left(80)), db);
    }
    TQuery(const TQuery &) = delete;
    TQuery &operator=(const TQuery &) = delete;
    ~TQuery() { sqlite3_finalize(FStatement); }

    void Bind(int index, const QString &value) {
        const QByteArray text = value.toUtf8();
        sqlite3_bind_text(FStatement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int index, double value) { sqlite3_bind_double(FStatement, index, value); }
    void Bind(int index, qint64 value) { sqlite3_bind_int64(FStatement, index, value); }
    bool Next() {
        const int rc = sqlite3_step(FStatement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            RaiseSQLite(QStringLiteral("Cannot read the schema"), FDb);
        return false;
    }
    QString Text(int column) const {
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(FStatement, column)),
            sqlite3_column_bytes(FStatement, column));
    }
    qint64 Integer(int column) const { return sqlite3_column_int64(FStatement, column); }
    bool IsNull(int column) const { return sqlite3_column_type(FStatement, column) == SQLITE_NULL; }

private:
    sqlite3 *FDb;
    sqlite3_stmt *FStatement = nullptr;
};

bool TableExists(sqlite3 *db, const QString &name) {
    TQuery q(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.Bind(1, name);
    return q.Next();
}

// The version number a script's name starts with ("003-legacy-data.sql": 3); 0 for none.
int ScriptVersion(const QString &fileName) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)-[^/]+\\.sql$"));
    const QRegularExpressionMatch m = pattern.match(QFileInfo(fileName).fileName());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString Quoted(const QString &identifier) {
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

// -- the column map ---------------------------------------------------------------------------

const TLocalColumn *TLocalTable::FindColumn(const QString &name) const {
    // Names of other lengths never match: most columns are passed over at once.
    for (const TLocalColumn &c : Columns)
        if (c.Name.size() == name.size() && c.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

TLocalColumnKind TLocalSchema::KindOfDeclaredType(const QString &declaredType) {
    const QString word = declaredType.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    static const QStringList dates{QStringLiteral("DATE"), QStringLiteral("DATETIME"),
                                   QStringLiteral("TIME"), QStringLiteral("TIMESTAMP")};
    if (dates.contains(word))
        return TLocalColumnKind::Date;
    if (word == QLatin1String("MONEY"))
        return TLocalColumnKind::Money;
    return TLocalColumnKind::Other;
}

TLocalSchema TLocalSchema::Read(sqlite3 *db) {
    TLocalSchema schema;
    {
        TQuery tables(db, QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN "
                                         "('table', 'view') AND name NOT LIKE 'sqlite_%' "
                                         "ORDER BY name"));
        while (tables.Next()) {
            TLocalTable table;
            table.Name = tables.Text(0);
            table.IsView = tables.Text(1) == QLatin1String("view");
            schema.FTables.push_back(table);
        }
    }
    for (TLocalTable &table : schema.FTables) {
        TQuery info(db, QStringLiteral("PRAGMA table_info(%1)").arg(Quoted(table.Name)));
        std::map<qint64, QString> key;
        while (info.Next()) {
            TLocalColumn column;
            column.Name = info.Text(1);
            column.DeclaredType = info.Text(2);
            column.Kind = KindOfDeclaredType(column.DeclaredType);
            table.Columns.push_back(column);
            if (info.Integer(5) > 0)
                key[info.Integer(5)] = column.Name;
        }
        for (const auto &[position, name] : key)
            table.KeyFields << name;
    }
    if (TableExists(db, QStringLiteral("SchemaTables"))) {
        TQuery rows(db, QStringLiteral("SELECT TableName, DataID, KeyFields FROM SchemaTables"));
        while (rows.Next()) {
            auto it = std::find_if(
                schema.FTables.begin(), schema.FTables.end(), [&](const TLocalTable &t) {
                    return t.Name.compare(rows.Text(0), Qt::CaseInsensitive) == 0;
                });
            if (it == schema.FTables.end())
                continue;
            it->DataID = rows.Text(1);
            if (!rows.IsNull(2) && !rows.Text(2).trimmed().isEmpty()) {
                it->KeyFields.clear();
                for (const QString &field : rows.Text(2).split(QLatin1Char(';')))
                    it->KeyFields << field.trimmed();
            }
        }
    }
    for (size_t i = 0; i < schema.FTables.size(); ++i)
        schema.FIndex.insert(schema.FTables[i].Name.toUpper(), i);
    return schema;
}

const TLocalTable *TLocalSchema::FindTable(const QString &name) const {
    const auto it = FIndex.constFind(name.toUpper());
    return it == FIndex.constEnd() ? nullptr : &FTables[*it];
}

TLocalColumnKind TLocalSchema::Kind(const QString &table, const QString &column) const {
    const TLocalTable *t = FindTable(table);
    const TLocalColumn *c = t ? t->FindColumn(column) : nullptr;
    return c ? c->Kind : TLocalColumnKind::Other;
}

// -- the database -----------------------------------------------------------------------------

TLocalDatabase::TLocalDatabase()
    : FConnectionName(QStringLiteral("KVLocalServer-%1")
                          .arg(QUuid::createUuid().toString(QUuid::WithoutBraces)))
    , FSchema(std::make_shared<TLocalSchema>()) {}

TLocalDatabase::~TLocalDatabase() {
    Close();
}

QSqlDatabase TLocalDatabase::Database() const {
    return QSqlDatabase::database(FConnectionName, false);
}

sqlite3 *TLocalDatabase::Handle() const {
    const QSqlDatabase db = Database();
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw Exception(QStringLiteral("The server's database is not SQLite"));
    sqlite3 *result = *static_cast<sqlite3 *const *>(handle.constData());
    if (!result)
        throw Exception(QStringLiteral("The server's database is not open"));
    return result;
}

QStringList TLocalDatabase::SchemaScripts() {
    InitSchemaResources();
    std::map<int, QString> byVersion;
    const QStringList files = QDir(SchemaFolder).entryList({QStringLiteral("*.sql")}, QDir::Files);
    for (const QString &file : files) {
        const int version = ScriptVersion(file);
        if (version <= 0 || byVersion.count(version))
            throw Exception(QStringLiteral("Schema script %1 has no version of its own").arg(file));
        byVersion[version] = SchemaFolder + QLatin1Char('/') + file;
    }
    QStringList result;
    for (const auto &[version, name] : byVersion) {
        if (version != int(result.size()) + 1)
            throw Exception(QStringLiteral("Schema script %1 is missing").arg(result.size() + 1));
        result << name;
    }
    return result;
}

void TLocalDatabase::Open(const QString &fileName) {
    Close();
    const QFileInfo info(fileName);
    QDir().mkpath(info.absolutePath());
    QSqlError error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName);
        db.setDatabaseName(info.absoluteFilePath());
        if (!db.open())
            error = db.lastError();
    }
    if (error.isValid()) {
        QSqlDatabase::removeDatabase(FConnectionName);
        throw Exception(
            QStringLiteral("Cannot open the database %1: %2").arg(fileName, error.text()));
    }
    FFileName = info.absoluteFilePath();
    QFile::setPermissions(FFileName, QFile::ReadOwner | QFile::WriteOwner);
    try {
        sqlite3 *handle = Handle();
        sqlite3_busy_timeout(handle, 5000);
        Exec(handle, QStringLiteral("PRAGMA journal_mode=WAL"));
        Exec(handle, QStringLiteral("PRAGMA foreign_keys=ON"));
        // The legacy SQL compares LIKE patterns with letter case.
        Exec(handle, QStringLiteral("PRAGMA case_sensitive_like=ON"));
        // The data tables' declared SELECTs run translated.
        RegisterSqlDialectFunctions(handle);
        ApplySchema();
        FSchema = std::make_shared<TLocalSchema>(TLocalSchema::Read(handle));
    } catch (...) {
        Close();
        throw;
    }
}

void TLocalDatabase::Close() {
    FSchema = std::make_shared<TLocalSchema>();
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
    if (!Database().isOpen())
        return 0;
    sqlite3 *db = Handle();
    if (TableExists(db, QStringLiteral("SchemaVersion"))) {
        TQuery q(db, QStringLiteral("SELECT MAX(Version) FROM SchemaVersion"));
        return q.Next() ? int(q.Integer(0)) : 0;
    }
    // Files from before SchemaVersion kept their version here only.
    TQuery q(db, QStringLiteral("PRAGMA user_version"));
    return q.Next() ? int(q.Integer(0)) : 0;
}

void TLocalDatabase::ApplySchema() {
    sqlite3 *db = Handle();
    const QStringList scripts = SchemaScripts();
    const int count = int(scripts.size());
    const int current = SchemaVersion();
    if (current > count)
        throw Exception(QStringLiteral("The database %1 has schema version %2, newer than this "
                                       "server's %3: it is left as it is")
                            .arg(FFileName)
                            .arg(current)
                            .arg(count));
    for (int version = current; version < count; ++version) {
        QFile file(scripts[version]);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Schema script %1 is missing").arg(file.fileName()));
        const QString script = QString::fromUtf8(file.readAll());
        const QString name = QFileInfo(file.fileName()).fileName();
        if (SqlDropsData(script))
            throw Exception(QStringLiteral("Schema script %1 drops a table or a column; the "
                                           "schema only ever grows")
                                .arg(name));
        Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        try {
            const bool recorded = TableExists(db, QStringLiteral("SchemaVersion"));
            Exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS SchemaVersion ("
                                    "Version INTEGER PRIMARY KEY, Script TEXT NOT NULL, "
                                    "AppliedAt DATE)"));
            // A file from before SchemaVersion: its scripts so far, applied at a time unknown.
            for (int earlier = recorded ? version : 0; earlier < version; ++earlier) {
                TQuery row(db, QStringLiteral("INSERT INTO SchemaVersion (Version, Script) "
                                              "VALUES (?, ?)"));
                row.Bind(1, qint64(earlier + 1));
                row.Bind(2, QFileInfo(scripts[earlier]).fileName());
                row.Next();
            }
            const QByteArray text = script.toUtf8();
            char *error = nullptr;
            if (sqlite3_exec(db, text.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
                const QString message = QString::fromUtf8(error);
                sqlite3_free(error);
                throw Exception(QStringLiteral("Schema script %1: %2").arg(name, message));
            }
            TQuery row(db, QStringLiteral("INSERT INTO SchemaVersion (Version, Script, AppliedAt) "
                                          "VALUES (?, ?, ?)"));
            row.Bind(1, qint64(version + 1));
            row.Bind(2, name);
            row.Bind(3, double(Now().Value()));
            row.Next();
            Exec(db, QStringLiteral("PRAGMA user_version=%1").arg(version + 1));
            Exec(db, QStringLiteral("COMMIT"));
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}
