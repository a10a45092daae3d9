/*
 * Publishes one table, Locations, through the generic Data Abstract service and puts a criteria
 * check in front of its reads. Registration builds the schema once, and the service objects share
 * it through a shared pointer. A read enters at GetData, which compiles the where clauses just to
 * see whether they are refused, then hands the unchanged request to the base class for the real
 * work.
 */
#include "DemoDataTables.h"

#include "DADataTableService.h"
#include "LocalServer.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DAWhereSQL.h"
#include "RO/Registry.h"

namespace {

std::shared_ptr<TDAServiceSchema> DemoSchema() {
    auto schema = std::make_shared<TDAServiceSchema>();
    schema->ServiceName = QStringLiteral("DemoDataSvc");
    TDAServerTable locations;
    locations.Name = QStringLiteral("Locations");
    locations.Source = QStringLiteral("LOCATIONS");
    locations.KeyFields = {QStringLiteral("LOCATIONID")};
    locations.Aliases = {QStringLiteral("L")};
    locations.Fields = {ServerField("LOCATIONID", TDADataType::datAutoInc),
                        ServerField("LOCATIONNAME", TDADataType::datString, 60, true),
                        ServerField("LOCATIONINACTIVE", TDADataType::datString, 1, true),
                        ServerField("CITY", TDADataType::datString, 30),
                        ServerField("STATE", TDADataType::datString, 2),
                        ServerField("ZIPCODE", TDADataType::datString, 10)};
    schema->Tables.push_back(locations);
    return schema;
}

// The generic service reports a refused where clause as a plain server error; the search forms
// know the invalid-criteria error, so the criteria are checked here first.
class TDemoDataService final : public TDADataTableService {
public:
    // The base class is initialized before FSchema, so it receives the schema before std::move
    // empties the parameter.
    TDemoDataService(TLocalDatabase &database, std::shared_ptr<const TDAServiceSchema> schema,
                     TROServerSession &session)
        : TDADataTableService(database, schema, session)
        , FSchema(std::move(schema)) {}

    // Table names and request infos are paired by index, and the check stops at the shorter array.
    // With a null array nothing is checked, and the base class gets the arguments as they came.
    std::unique_ptr<TROBinaryMemoryStream>
    GetData(StringArray *aTableNameArray, TableRequestInfoArray *aTableRequestInfoArray) override {
        const int count = aTableNameArray ? aTableNameArray->Count() : 0;
        for (int i = 0; aTableRequestInfoArray && i < count && i < aTableRequestInfoArray->Count();
             ++i)
            CheckCriteria(aTableNameArray->GetItems(i), aTableRequestInfoArray->GetItems(i));
        return TDADataTableService::GetData(aTableNameArray, aTableRequestInfoArray);
    }

private:
    // Returns quietly when there is nothing to check here: a request that gives no V5 info, a
    // table name the schema does not know, or a blank where clause. Those cases are left to the
    // base class.
    void CheckCriteria(const QString &tableName, const TableRequestInfo *info) const {
        const auto *v5 = ROAssignSource<TableRequestInfoV5>(info);
        const TDAServerTable *table = FSchema->FindTable(tableName);
        if (!v5 || !table || v5->WhereClause().trimmed().isEmpty())
            return;
        TDAWhereTable where;
        where.Name = table->Name;
        where.Aliases = table->Aliases;
        for (const TDAServerField &f : table->Fields)
            where.Fields.append(TDAWhereField{f.Name, f.DataType, QString()});
        QVariantMap parameters;
        // The compiler is told which parameter names the request carries. Their values are
        // replaced by empty strings, since the compiled SQL is thrown away and never run.
        DataParameterArray *params = info->GetParameters();
        for (int i = 0; params && i < params->Count(); ++i)
            parameters.insert(params->GetItems(i)->Name(), QVariant(QString()));
        try {
            CompileWhereSQL(v5->WhereClause(), where, parameters);
        } catch (const EDAWhereError &e) {
            throw EZOLTInvalidSearchCriteria(e.Message(), e.Message());
        }
    }

    std::shared_ptr<const TDAServiceSchema> FSchema;
};

} // namespace

void RegisterDemoDataTables(TLocalServer &server) {
    std::shared_ptr<const TDAServiceSchema> schema = DemoSchema();
    // Checked before anything is registered, so a schema that fails by exception leaves no
    // half-registered service behind.
    schema->Check();
    server.Dispatcher().RegisterInvoker(schema->ServiceName,
                                        &ROCreateInvoker<TDataAbstractService_Invoker>);
    // The factory keeps a reference to the database, which must therefore outlive the
    // registration, but shares ownership of the schema.
    TLocalDatabase &database = server.Database();
    server.RegisterService(schema->ServiceName, [&database, schema](TROServerSession &session) {
        return TInterfacePtr<IInterface>(
            NewInterfaced<TDemoDataService>(database, schema, session));
    });
}
