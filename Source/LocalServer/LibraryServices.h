#pragma once

#include "LocalServer.h"
#include "RecordKindServices.h"

#include "DA/DADataTableRules.h"

#include <QString>

#include <deque>
#include <functional>
#include <vector>

// A module's server library served service by service, each behind the login: its data services
// on the generic table service over their logical tables, its plain ones made for each call. A
// service a library has not built yet is its contract's default implementation, which answers
// every own operation "The operation <Svc>.<Op> is not supported by this server"; an issue that
// builds a handler derives from it and overrides that handler alone.
//     TLibraryServices library(server, MyLibraryKinds());
//     library.DataDefault<TFooSvc_DefaultImpl>("FooSvc", {FooManagerTable()});
//     library.Data<TBarService>("BarSvc");
//     library.PlainDefault<TBazSvc_DefaultImpl>("BazSvc");
// A logical table's fields as its schema unit lists them (the generated <Table>Fields), as the
// server declares them: the delivered ones, key fields required; the calculated ones are the
// client's.
inline std::vector<TDAServerField> SchemaServerFields(std::span<const TDASchemaField> fields) {
    std::vector<TDAServerField> result;
    for (const TDAFieldInfo &f : DADeliveredFields(fields))
        result.push_back(ServerField(f.Name, f.DataType, f.Size, f.Required));
    return result;
}

class TLibraryServices {
public:
    // The kinds must outlive the server (RegisterRecordKind keeps a reference): a function-local
    // static of the library's.
    TLibraryServices(TLocalServer &server, std::deque<TLocalRecordKind> &kinds)
        : FServer(server)
        , FKinds(kinds) {}

    // The right a data service's tables are read with (its view bit) and its main table's
    // changes need (their own bits); none: any logged-in user.
    struct TTableRight {
        QString PermissionKey;
        QString MainTable;
    };

    // A data service whose own operations are TService's (a TRecordKindService descendant);
    // More sets what else its kind needs (a session user parameter, session rules).
    template <class TService>
    void Data(const char *serviceName, std::vector<TDAServerTable> tables = {},
              const TTableRight &right = {},
              const std::function<void(TLocalRecordKind &)> &More = {}) {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QLatin1String(serviceName);
        schema->Tables = std::move(tables);
        TLocalRecordKind &kind = FKinds.emplace_back();
        kind.DataID = schema->ServiceName;
        kind.PermissionKey = right.PermissionKey;
        kind.GuardedMainTable = right.MainTable;
        kind.Schema = schema;
        if (More)
            More(kind);
        RegisterRecordKind(FServer, kind, RecordKindServiceFactory<TService>());
    }
    // A data service on the contract's implementation base (a default one or the bare base of a
    // service with no operations of its own).
    template <class TImpl>
    void DataDefault(const char *serviceName, std::vector<TDAServerTable> tables = {},
                     const TTableRight &right = {}) {
        Data<TRecordKindService<TImpl>>(serviceName, std::move(tables), right);
    }

    // A plain service made as TService(server, session) for each call.
    template <class TService> void Plain(const char *serviceName) {
        RegisterSessionService<TService>(FServer, {serviceName});
    }
    // A plain service on the contract's default implementation.
    template <class TImpl> void PlainDefault(const char *serviceName) {
        FServer.RegisterService(QLatin1String(serviceName), [](TROServerSession &) {
            return TInterfacePtr<IInterface>(NewInterfaced<TImpl>());
        });
    }

private:
    TLocalServer &FServer;
    std::deque<TLocalRecordKind> &FKinds;
};
