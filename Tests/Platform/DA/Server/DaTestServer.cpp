/*
 * Sets up a local test server: the callback given to LocalServerMain creates two database tables,
 * then registers invokers, a data table service and a session service. The schema offers four
 * tables over those two stored ones: both directly, DaItem filtered by a city parameter, and
 * DaItem counted per city. The tables are created before the services that read them are
 * registered.
 */
#include "DADataTableService.h"
#include "DaTestSessionLib_Intf.h"
#include "LocalServer.h"

#include "RTL/SysUtils.h"

#include <QSqlError>
#include <QSqlQuery>

// The tables of the Data Abstract end-to-end tests, served as "DaTestSvc".

namespace {

// Holds the session by reference, so the session must outlive the service object. Each Open()
// gives it a fresh GUID, replacing the previous ID.
class TDaTestSessionService : public TDaTestSessionSvc_ServiceImpl {
public:
    explicit TDaTestSessionService(TROServerSession &session)
        : FSession(session) {}
    void Open() override { FSession.SessionID = TGUID::NewGuid(); }

private:
    TROServerSession &FSession;
};

// IF NOT EXISTS lets this run on a database that already has the tables and leaves their rows
// alone. The first failing statement throws, which ends the setup.
void CreateTables(TLocalDatabase &database) {
    QSqlQuery query(database.Database());
    const char *const statements[] = {
        "CREATE TABLE IF NOT EXISTS DaItem ("
        " ITEMID INTEGER PRIMARY KEY, NAME TEXT NOT NULL, CITY TEXT, QTY INTEGER, PRICE TEXT,"
        " ADDED REAL, ACTIVE INTEGER, NOTES TEXT, PHOTO BLOB, CODE TEXT UNIQUE)",
        "CREATE TABLE IF NOT EXISTS DaCity (CITYCODE TEXT PRIMARY KEY, CITYNAME TEXT)"};
    for (const char *sql : statements)
        if (!query.exec(QString::fromLatin1(sql)))
            throw Exception(query.lastError().text());
}

std::shared_ptr<TDAServiceSchema> Schema() {
    auto schema = std::make_shared<TDAServiceSchema>();
    schema->ServiceName = QStringLiteral("DaTestSvc");
    // The order matters: ItemsByCity picks entries 0 to 2 (ITEMID, NAME, CITY) by position, so a
    // field inserted before CITY would change what that table exposes.
    const std::vector<TDAServerField> itemFields = {
        ServerField("ITEMID", TDADataType::datAutoInc),
        ServerField("NAME", TDADataType::datString, 40, true),
        ServerField("CITY", TDADataType::datString, 30),
        ServerField("QTY", TDADataType::datInteger),
        ServerField("PRICE", TDADataType::datCurrency),
        ServerField("ADDED", TDADataType::datDateTime),
        ServerField("ACTIVE", TDADataType::datBoolean),
        ServerField("NOTES", TDADataType::datMemo),
        ServerField("PHOTO", TDADataType::datBlob),
        ServerField("CODE", TDADataType::datString, 10),
    };
    TDAServerTable items;
    items.Name = QStringLiteral("Items");
    items.Source = QStringLiteral("DaItem");
    items.KeyFields = {QStringLiteral("ITEMID")};
    items.Aliases = {QStringLiteral("T")};
    items.Fields = itemFields;
    schema->Tables.push_back(items);

    TDAServerTable byCity;
    byCity.Name = QStringLiteral("ItemsByCity");
    byCity.Source = QStringLiteral("SELECT ITEMID, NAME, CITY FROM DaItem WHERE CITY = :CITY");
    // Source is a query here, so the table that receives updates is named separately.
    byCity.UpdateTable = QStringLiteral("DaItem");
    byCity.KeyFields = {QStringLiteral("ITEMID")};
    byCity.Fields = {itemFields[0], itemFields[1], itemFields[2]};
    schema->Tables.push_back(byCity);

    TDAServerTable cities;
    cities.Name = QStringLiteral("Cities");
    cities.Source = QStringLiteral("DaCity");
    cities.KeyFields = {QStringLiteral("CITYCODE")};
    cities.Fields = {ServerField("CITYCODE", TDADataType::datString, 5),
                     ServerField("CITYNAME", TDADataType::datString, 30)};
    schema->Tables.push_back(cities);

    // Read-only: a join without an update table.
    TDAServerTable summary;
    summary.Name = QStringLiteral("CitySummary");
    summary.Source = QStringLiteral("SELECT CITY, COUNT(*) AS ITEMS FROM DaItem GROUP BY CITY");
    // The field names must match the result columns, hence the alias ITEMS for COUNT(*). Items
    // with a null CITY form one group of their own.
    summary.Fields = {ServerField("CITY", TDADataType::datString, 30),
                      ServerField("ITEMS", TDADataType::datInteger)};
    schema->Tables.push_back(summary);
    return schema;
}

} // namespace

int main(int argc, char **argv) {
    return LocalServerMain(argc, argv, [](TLocalServer &server) {
        CreateTables(server.Database());
        server.Dispatcher().RegisterInvokers(DaTestSessionLib_Invokers());
        RegisterDataTableService(server, Schema());
        server.Dispatcher().RegisterService(
            QStringLiteral("DaTestSessionSvc"), [](TROServerSession &session) {
                // The factory builds a new service object for the session it is called with.
                return TInterfacePtr<IInterface>(NewInterfaced<TDaTestSessionService>(session));
            });
    });
}
