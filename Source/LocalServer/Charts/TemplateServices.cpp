/*
 * Publishes the template tables with one extra call, IsSystemBroker, and keeps system brokers
 * unchangeable. Two layers guard the data: RegisterTemplateServices ties writes to the "Templates"
 * permission for the whole server, and PrepareTemplateSql adds triggers to a single executor's
 * connection, which stop changes to system brokers whatever the permission. Both layers are
 * needed, because the permission alone does not tell a system broker from a user's own.
 */
#include "TemplateServices.h"

#include "DADataTableService.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"

#include <QSqlQuery>
#include <QStringList>

#include <memory>

namespace {

const QString TemplatesPermission = QStringLiteral("Templates");

class TTemplateService final : public TRecordKindService<TTemplateSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Answers true only for the exact flag 'T'. A null flag, like an unknown ID, gives false.
    bool IsSystemBroker(const QString &TemplateBrokerID) override {
        QSqlQuery row = LocalSqlRun(
            Server().Database().Database(),
            QStringLiteral("SELECT SYSTEMTEMPLATE FROM ChTmpBrk WHERE TEMPLATEBROKERID = ?"),
            {TemplateBrokerID});
        return row.next() && row.value(0).toString() == QLatin1String("T");
    }
};

// A system broker behind an item's (or a pick-list value's item's) broker key.
QString SystemItemBroker(const char *row) {
    // Builds an SQL condition for use inside a trigger; row is NEW or OLD. The main. prefix
    // matters because the triggers are temporary and the tables are not.
    return QStringLiteral("EXISTS (SELECT 1 FROM main.ChTmpBrk b WHERE b.TEMPLATEBROKERID = "
                          "%1.TEMPLATEBROKERID AND b.SYSTEMTEMPLATE = 'T')")
        .arg(QLatin1String(row));
}
// A pick-list value has no broker key of its own, so the condition goes through its item to reach
// the broker.
QString SystemValueBroker(const char *row) {
    return QStringLiteral("EXISTS (SELECT 1 FROM main.ChTmpItm i JOIN main.ChTmpBrk b ON "
                          "b.TEMPLATEBROKERID = i.TEMPLATEBROKERID WHERE i.TEMPLATEITEMID = "
                          "%1.TemplateItemID AND b.SYSTEMTEMPLATE = 'T')")
        .arg(QLatin1String(row));
}

} // namespace

void RegisterTemplateServices(TLocalServer &server, std::vector<TDAServerTable> managerTables) {
    // The kind lives as long as the server: RegisterRecordKind keeps a reference.
    static TLocalRecordKind kind;
    auto schema = std::make_shared<TDAServiceSchema>();
    schema->ServiceName = QStringLiteral("TemplateSvc");
    schema->Tables = std::move(managerTables);
    kind.DataID = schema->ServiceName;
    kind.Schema = schema;
    RegisterRecordKind(server, kind, RecordKindServiceFactory<TTemplateService>());
    // The last argument separates rows that stand on their own, which need their own permission
    // bit, from the dependent rows below, where add or edit is enough.
    for (const char *table : {"ChTmpBrk", "ChTemplt"})
        TSqlExecutor::GuardTable(QLatin1String(table), TemplatesPermission, true);
    for (const char *table : {"ChTmpItm", "ChTmpLst", "ChTmpBCR", "ChTmp2Bk"})
        TSqlExecutor::GuardTable(QLatin1String(table), TemplatesPermission, false);
}

// Temporary triggers exist only on the connection that created them, so this must run for each
// executor that carries client SQL.
void PrepareTemplateSql(TSqlExecutor &executor) {
    const auto refuse = [&executor](const QString &name, const QString &event, const QString &table,
                                    const QString &when, const char *message) {
        // The message lands inside a quoted SQL literal, so it must not contain an apostrophe.
        // ABORT undoes the whole statement, including rows it had already changed.
        executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE %2 ON main.%3 WHEN %4 "
                                           "BEGIN SELECT RAISE(ABORT, '%5'); END")
                                .arg(name, event, table, when, QLatin1String(message)));
    };
    const char *systemBroker = "The template broker you have specified is a system template "
                               "broker and cannot be modified or deleted.";
    const char *systemFlag = "Whether a template broker is a system broker cannot be changed.";
    const QString brokers = QStringLiteral("ChTmpBrk");
    // IS NOT also catches null: an insert passes only with the flag 'F', and both 'T' and null are
    // refused.
    refuse(QStringLiteral("ChTmpBrkSystemFlagInsert"), QStringLiteral("INSERT"), brokers,
           QStringLiteral("NEW.SYSTEMTEMPLATE IS NOT 'F'"), systemFlag);
    refuse(QStringLiteral("ChTmpBrkSystemUpdate"), QStringLiteral("UPDATE"), brokers,
           QStringLiteral("OLD.SYSTEMTEMPLATE = 'T'"), systemBroker);
    // Leaves out brokers that are already system brokers, as the trigger above refuses those with
    // its own message. Changing 'F' to 'T' is stopped here, while writing 'F' over 'F' passes.
    refuse(QStringLiteral("ChTmpBrkSystemFlagUpdate"), QStringLiteral("UPDATE OF SYSTEMTEMPLATE"),
           brokers,
           QStringLiteral("NEW.SYSTEMTEMPLATE IS NOT OLD.SYSTEMTEMPLATE AND OLD.SYSTEMTEMPLATE IS "
                          "NOT 'T'"),
           systemFlag);
    refuse(QStringLiteral("ChTmpBrkSystemDelete"), QStringLiteral("DELETE"), brokers,
           QStringLiteral("OLD.SYSTEMTEMPLATE = 'T'"), systemBroker);
    // An item, or a pick-list value, of a system broker: before, after or while it is written.
    const struct {
        const char *Table;
        QString (*Behind)(const char *row);
    } parts[] = {{"ChTmpItm", SystemItemBroker}, {"ChTmpLst", SystemValueBroker}};
    for (const auto &part : parts) {
        const QString table = QLatin1String(part.Table);
        refuse(table + QStringLiteral("SystemInsert"), QStringLiteral("INSERT"), table,
               part.Behind("NEW"), systemBroker);
        // Tests both sides, so an item can be moved neither out of a system broker nor into one.
        refuse(table + QStringLiteral("SystemUpdate"), QStringLiteral("UPDATE"), table,
               part.Behind("OLD") + QStringLiteral(" OR ") + part.Behind("NEW"), systemBroker);
        refuse(table + QStringLiteral("SystemDelete"), QStringLiteral("DELETE"), table,
               part.Behind("OLD"), systemBroker);
    }
}
