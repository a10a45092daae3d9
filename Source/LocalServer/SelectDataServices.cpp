#include "SelectDataServices.h"

#include "LoginServices.h"

#include "LocalServer.h"
#include "LocalSql.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTSelectDataIncludeShared.h"

#include "RTL/SysUtils.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlQuery>
#include <QVariant>

namespace {

struct TSourceRegistry {
    QMutex Lock;
    QHash<QString, TSelectDataSource> Sources;
};

TSourceRegistry &Registry() {
    static TSourceRegistry registry;
    return registry;
}

QString rs_All() {
    return QStringLiteral("(All)");
}
QString rs_None() {
    return QStringLiteral("(None)");
}
QString rs_Other() {
    return QStringLiteral("(Other)");
}

void AddPair(TZOLTIDNamePairList &list, const QString &id, const QString &name,
             const QString &customData = QString()) {
    TZOLTIDNamePair *pair = list.Add();
    pair->SetID(id);
    pair->SetName(name);
    pair->SetCustomData(customData);
}

class TSelectDataService final : public TSelectDataSvc_ServiceImpl {
public:
    TSelectDataService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    std::unique_ptr<TZOLTSelectDataResultList>
    GetData(TZOLTSelectDataRequestList *RequestList) override {
        auto results = std::make_unique<TZOLTSelectDataResultList>();
        for (int i = 0; RequestList && i < RequestList->Count(); ++i) {
            const TZOLTSelectDataRequest *request = RequestList->GetItems(i);
            TSelectDataSource source;
            if (!request || !FindSelectDataSource(request->DataID(), source)) {
                FServer.Log(QStringLiteral("SelectDataSvc: no select-data source for \"%1\"")
                                .arg(request ? request->DataID() : QString()));
                continue;
            }
            TZOLTSelectDataResult *result = results->Add();
            result->SetDataID(request->DataID());
            result->SetDistinguishID(request->DistinguishID());
            Fill(*result, source, *request);
        }
        return results;
    }

private:
    void Fill(TZOLTSelectDataResult &result, const TSelectDataSource &source,
              const TZOLTSelectDataRequest &request) {
        auto list = std::make_unique<TZOLTIDNamePairList>();
        const QString allNone = ZOLTSelectDataConsts::AllNoneID().AsString;
        if (request.OptionalInclude() == TZOLTSelectDataOptionalInclude::oiIncludeAll)
            AddPair(*list, allNone, rs_All());
        else if (request.OptionalInclude() == TZOLTSelectDataOptionalInclude::oiIncludeNone)
            AddPair(*list, allNone, rs_None());
        const std::optional<TLoginSessionUser> user =
            source.SessionUserColumn.isEmpty() ? std::nullopt : LoginSessionUser(FServer, FSession);
        const TSelectDataQuery query = SelectDataQuery(
            source, request.AlwaysLoadID(), request.CustomData(), user ? user->UserID : -1);
        if (!query.Unknown.isEmpty())
            FServer.Log(QStringLiteral("SelectDataSvc: \"%1\" takes no custom data %2")
                            .arg(source.DataID, query.Unknown.join(QStringLiteral(", "))));
        if (!query.Sql.isEmpty()) {
            QSqlQuery rows = LocalSqlRun(FServer.Database().Database(), query.Sql, query.Values);
            while (rows.next())
                AddPair(*list, rows.value(0).toString(), rows.value(1).toString(),
                        rows.value(2).toString());
        }
        if (request.OptionalInclude() == TZOLTSelectDataOptionalInclude::oiIncludeOther)
            AddPair(*list, allNone, rs_Other());
        result.SetDataList(list.release());
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

void AddDemoSources() {
    TSelectDataSource locations;
    locations.DataID = QStringLiteral("Locations");
    locations.Table = QStringLiteral("LOCATIONS");
    locations.IDColumn = QStringLiteral("LOCATIONID");
    locations.NameColumn = QStringLiteral("LOCATIONNAME");
    locations.ActiveCondition = QStringLiteral("LOCATIONINACTIVE <> 'T'");
    AddSelectDataSource(locations);

    TSelectDataSource users;
    users.DataID = QStringLiteral("USER");
    users.Table = QStringLiteral("Users");
    users.IDColumn = QStringLiteral("UserID");
    users.NameColumn =
        QStringLiteral("CASE WHEN LastName = '' AND FirstName = '' THEN UserName "
                       "WHEN FirstName = '' THEN LastName ELSE LastName || ', ' || FirstName END");
    users.CustomDataColumn = QStringLiteral("'DTLID=' || DetailID");
    users.ActiveCondition = QStringLiteral("UserInactive <> 'T'");
    AddSelectDataSource(users);

    TSelectDataSource groups;
    groups.DataID = QStringLiteral("GROUPS");
    groups.Table = QStringLiteral("UserGroups");
    groups.IDColumn = QStringLiteral("GroupID");
    groups.NameColumn = QStringLiteral("GroupName");
    AddSelectDataSource(groups);
}

} // namespace

void AddSelectDataSource(const TSelectDataSource &source) {
    CheckSelectDataSource(source);
    TSourceRegistry &registry = Registry();
    QMutexLocker locker(&registry.Lock);
    registry.Sources.insert(source.DataID, source);
}

bool FindSelectDataSource(const QString &dataID, TSelectDataSource &source) {
    TSourceRegistry &registry = Registry();
    QMutexLocker locker(&registry.Lock);
    const auto it = registry.Sources.constFind(dataID);
    if (it == registry.Sources.constEnd())
        return false;
    source = *it;
    return true;
}

void RegisterSelectDataServices(TLocalServer &server) {
    AddDemoSources();
    for (const char *name : {"SelectDataSvc", "ZOLTSelectDataSvc"})
        server.RegisterService(QLatin1String(name), [&server](TROServerSession &session) {
            return TInterfacePtr<IInterface>(NewInterfaced<TSelectDataService>(server, session));
        });
}
