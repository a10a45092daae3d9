#pragma once

#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/Variants.h"

#include <QSqlDatabase>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

// The EMR library's services whose tables belong to several kinds of record (the vaccine
// libraries, the labs and their tests): each table is guarded by the right of its own kind.
// A read needs the view bit of its table's key; a change of a record (a main table) its add,
// edit or delete bit; a change of a record's rows (a detail table) the key's add or edit bit.
namespace ChartsTableRights {

// Whose right guards a table, and whether its rows are records of their own (Main) or the rows
// of a record.
struct TTableRight {
    QString Key;
    bool Main = true;
};

// By the table's logical name in capitals.
using TTableRights = std::map<QString, TTableRight>;

// Raises EZOLTPermissionDenied unless the session's user holds the bit of the key.
void RequireRight(TLocalServer &server, const TROServerSession &session, const QString &key,
                  int bit);
// Nullptr for a table the service does not have: the table service refuses it.
const TTableRight *RightOf(const TTableRights &rights, const QString &table);
// Each change of the delta against the right of its table.
void CheckDeltaRights(TLocalServer &server, const TROServerSession &session,
                      const TTableRights &rights, TROBinaryMemoryStream *delta);
// Whether the statement finds a row.
bool Exists(const QSqlDatabase &db, const QString &sql, const QVariantList &values);

// Each field of the list (name, caption) has a value when a row is added or changed:
// "<caption> is required" at the field otherwise.
TDATableRule Filled(std::vector<std::pair<const char *, const char *>> fields);

// A table of a service: its logical name, source, key, fields and the table its changes write
// (none: the source).
TDAServerTable ServedTable(const char *name, const QString &source, QStringList keys,
                           std::vector<TDAServerField> fields, const char *update = nullptr);

// -- the managers' searches by name and active status
// The active-status choice (:ActiveStatus 0 any, 1 active only, 2 inactive only) on a flag
// column that holds 'T' for inactive.
QString ActiveCondition(const char *column);
// The name anywhere in the column (:NamePattern, as NameStatusParams makes it; empty: every
// row).
QString NameCondition(const char *column, const char *parameter = "NamePattern");
// ShowAll, NamePattern and ActiveStatus as the conditions above take them.
std::vector<std::pair<QString, Variant>> NameStatusParams(bool showAll, const QString &name,
                                                          TZOLTManagerSearchActive status);

// A service of such tables on a kind's generic table service.
template <class TImpl> class TTablesService : public TRecordKindService<TImpl> {
public:
    TTablesService(TLocalServer &server, const TLocalRecordKind &kind, TROServerSession &session,
                   const TTableRights &rights)
        : TRecordKindService<TImpl>(server, kind, session)
        , FRights(rights) {}

    std::unique_ptr<TROBinaryMemoryStream>
    GetData(StringArray *aTableNameArray, TableRequestInfoArray *aTableRequestInfoArray) override {
        for (int i = 0; aTableNameArray && i < aTableNameArray->GetCount(); ++i)
            if (const TTableRight *right = RightOf(FRights, aTableNameArray->GetItems(i)))
                RequireRight(this->Server(), this->Session(), right->Key, 1);
        return TRecordKindService<TImpl>::GetData(aTableNameArray, aTableRequestInfoArray);
    }

    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *aDelta) override {
        CheckDeltaRights(this->Server(), this->Session(), FRights, aDelta);
        return TRecordKindService<TImpl>::UpdateData(aDelta);
    }

protected:
    QSqlDatabase Db() const { return this->Server().Database().Database(); }
    // With the key's delete bit, in one transaction: refused with Refusal while a row of one of
    // Users (table, column) names the record; else the rows of Dependents (table, column) that
    // name it go first, then the record.
    void DeleteUnlessUsed(const QString &key, const QString &table, const QString &keyColumn,
                          const QString &id, const std::vector<std::pair<QString, QString>> &users,
                          const QString &refusal,
                          const std::vector<std::pair<QString, QString>> &dependents = {}) {
        RequireRight(this->Server(), this->Session(), key, 8);
        QSqlDatabase db = Db();
        TLocalTransaction transaction(db);
        for (const auto &[userTable, userColumn] : users)
            if (Exists(db,
                       QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(userTable, userColumn),
                       {id}))
                throw EROException(refusal);
        for (const auto &[dependent, column] : dependents)
            LocalSqlRun(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(dependent, column),
                        {id});
        LocalSqlRun(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyColumn), {id});
        transaction.Commit();
    }

private:
    const TTableRights &FRights;
};

} // namespace ChartsTableRights
