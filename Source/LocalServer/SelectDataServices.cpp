/*
 * Answers lookup requests with lists of ID, name and custom data read from declared sources.
 * Sources are checked as they enter a registry shared by the whole process, and GetData works on a
 * copy of the one that matches the request's data ID. SelectStatement writes the "?" marks while
 * Fill gathers their values, so the two must keep the same order: always-load ID, session user,
 * filters. RegisterSelectDataServices adds the demo sources before it registers the service.
 */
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
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Lock guards Sources, and each access below holds it. The key is the exact DataID, letter case
// included.
struct TSourceRegistry {
    QMutex Lock;
    QHash<QString, TSelectDataSource> Sources;
};

TSourceRegistry &Registry() {
    // Made on first use, which C++ guards against concurrent calls, so a source can be added
    // during another unit's static initialisation.
    static TSourceRegistry registry;
    return registry;
}

// Tested on the names that are pasted into the statement, where a bound value cannot stand.
bool IsPlainName(const QString &name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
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

// The request's lines that the source filters by, in the source's order: (column, value).
QList<QPair<QString, QString>> RequestFilters(const TSelectDataSource &source,
                                              const QString &customData) {
    // Names keep their letter case and the last line of a name wins. Trimming also removes the
    // "\r" of a CR LF ending: "TYPE= 5\r" gives TYPE with "5".
    QHash<QString, QString> lines;
    for (const QString &line : customData.split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line with no "=" or with nothing before it is passed over. An empty value is kept, and
        // the column is then compared with an empty text.
        if (equals > 0)
            lines.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    QList<QPair<QString, QString>> filters;
    // The declaration sets the order, so the marks and their values agree however the client
    // orders its lines.
    for (const auto &[name, column] : source.CustomFilters)
        if (lines.contains(name))
            filters.append({column, lines.value(name)});
    return filters;
}

QString SelectStatement(const TSelectDataSource &source, bool alwaysLoad,
                        const QList<QPair<QString, QString>> &filters) {
    // An empty text keeps the third column in place, since Fill reads the columns by position.
    const QString custom =
        source.CustomDataColumn.isEmpty() ? QStringLiteral("''") : source.CustomDataColumn;
    QString sql = QStringLiteral("SELECT CAST(%1 AS TEXT), %2, %3 FROM %4")
                      .arg(source.IDColumn, source.NameColumn, custom, source.Table);
    // The bound record's own row, even when inactive.
    const QString always = QStringLiteral("CAST(%1 AS TEXT) = ?").arg(source.IDColumn);
    QStringList where;
    // The outer brackets keep the OR from reaching past this part. The always-loaded row escapes
    // the active test alone; the user's column and the filters still apply to it.
    if (!source.ActiveCondition.isEmpty())
        where << (alwaysLoad ? QStringLiteral("((%1) OR %2)").arg(source.ActiveCondition, always)
                             : QStringLiteral("(%1)").arg(source.ActiveCondition));
    if (!source.SessionUserColumn.isEmpty())
        where << QStringLiteral("%1 = ?").arg(source.SessionUserColumn);
    // Just the column goes into the text here; Fill binds the filter's value at the same position.
    for (const auto &filter : filters)
        where << QStringLiteral("%1 = ?").arg(filter.first);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql +=
        QStringLiteral(" ORDER BY ") +
        (source.Order.isEmpty() ? QStringLiteral("%1, %2").arg(source.NameColumn, source.IDColumn)
                                : source.Order);
    return sql;
}

// Made for one session and holding references to it and to the server, so it must not outlive
// either.
class TSelectDataService final : public TSelectDataSvc_ServiceImpl {
public:
    TSelectDataService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    std::unique_ptr<TZOLTSelectDataResultList>
    GetData(TZOLTSelectDataRequestList *RequestList) override {
        auto results = std::make_unique<TZOLTSelectDataResultList>();
        // A null request list gives an empty result list rather than an error.
        for (int i = 0; RequestList && i < RequestList->Count(); ++i) {
            const TZOLTSelectDataRequest *request = RequestList->GetItems(i);
            TSelectDataSource source;
            if (!request || !FindSelectDataSource(request->DataID(), source)) {
                FServer.Log(QStringLiteral("SelectDataSvc: no select-data source for \"%1\"")
                                .arg(request ? request->DataID() : QString()));
                // Skipping leaves fewer results than requests, so a client has to match them by
                // DataID and DistinguishID, not by position.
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
        // Owned here until the end, so an exception while the rows are read frees the list.
        auto list = std::make_unique<TZOLTIDNamePairList>();
        const QString allNone = ZOLTSelectDataConsts::AllNoneID().AsString;
        // The all or none entry must be added before the rows to come first. Both share one key
        // and differ in their text alone.
        if (request.OptionalInclude() == TZOLTSelectDataOptionalInclude::oiIncludeAll)
            AddPair(*list, allNone, rs_All());
        else if (request.OptionalInclude() == TZOLTSelectDataOptionalInclude::oiIncludeNone)
            AddPair(*list, allNone, rs_None());
        // The same flag goes to SelectStatement. If the two disagreed, the number of values would
        // no longer fit the number of "?" marks.
        const bool alwaysLoad =
            !source.ActiveCondition.isEmpty() && !request.AlwaysLoadID().isEmpty();
        QVariantList values;
        if (alwaysLoad)
            values << request.AlwaysLoadID();
        if (!source.SessionUserColumn.isEmpty()) {
            // Without a logged-in user the condition stays and is bound to -1; leaving it out
            // would list the rows of every user.
            const std::optional<TLoginSessionUser> user = LoginSessionUser(FServer, FSession);
            values << (user ? user->UserID : -1);
        }
        const auto filters = RequestFilters(source, request.CustomData());
        for (const auto &filter : filters)
            values << filter.second;
        QSqlQuery rows = LocalSqlRun(FServer.Database().Database(),
                                     SelectStatement(source, alwaysLoad, filters), values);
        // A NULL column arrives as an empty text, as toString() gives for a null value.
        while (rows.next())
            AddPair(*list, rows.value(0).toString(), rows.value(1).toString(),
                    rows.value(2).toString());
        // Added after the loop so that it closes the list, with the same key as the all and none
        // entries.
        if (request.OptionalInclude() == TZOLTSelectDataOptionalInclude::oiIncludeOther)
            AddPair(*list, allNone, rs_Other());
        // Hands the finished list over to the result; the local pointer no longer frees it.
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
    // A user with neither name shows as UserName, and one without a first name as the last name
    // alone, with no trailing comma.
    users.NameColumn =
        QStringLiteral("CASE WHEN LastName = '' AND FirstName = '' THEN UserName "
                       "WHEN FirstName = '' THEN LastName ELSE LastName || ', ' || FirstName END");
    // Gives one name=value line for each user: a DetailID of 12 becomes "DTLID=12".
    users.CustomDataColumn = QStringLiteral("'DTLID=' || DetailID");
    users.ActiveCondition = QStringLiteral("UserInactive <> 'T'");
    AddSelectDataSource(users);

    // No active condition, so every group is listed and a request's AlwaysLoadID changes nothing.
    TSelectDataSource groups;
    groups.DataID = QStringLiteral("GROUPS");
    groups.Table = QStringLiteral("UserGroups");
    groups.IDColumn = QStringLiteral("GroupID");
    groups.NameColumn = QStringLiteral("GroupName");
    AddSelectDataSource(groups);
}

} // namespace

void AddSelectDataSource(const TSelectDataSource &source) {
    if (source.DataID.isEmpty() || source.NameColumn.trimmed().isEmpty())
        throw Exception(QStringLiteral("A select-data source needs a data ID and a name"));
    bool plainFilters = true;
    // Only the column, the pair's second part, is pasted into SQL. The first is merely compared
    // with the request's line names, so it may hold other characters.
    for (const auto &filter : source.CustomFilters)
        plainFilters = plainFilters && IsPlainName(filter.second);
    if (!IsPlainName(source.Table) || !IsPlainName(source.IDColumn) || !plainFilters)
        throw Exception(
            QStringLiteral(
                "The select-data source \"%1\" needs a plain table, key and filter column name")
                .arg(source.DataID));
    TSourceRegistry &registry = Registry();
    // Locked after the checks, so a refused source leaves the registry as it was.
    QMutexLocker locker(&registry.Lock);
    registry.Sources.insert(source.DataID, source);
}

bool FindSelectDataSource(const QString &dataID, TSelectDataSource &source) {
    TSourceRegistry &registry = Registry();
    QMutexLocker locker(&registry.Lock);
    const auto it = registry.Sources.constFind(dataID);
    if (it == registry.Sources.constEnd())
        return false;
    // Copied while the lock is held, so the caller's source stays whole even if another thread
    // replaces the entry afterwards.
    source = *it;
    return true;
}

void RegisterSelectDataServices(TLocalServer &server) {
    // This replaces sources already held under "Locations", "USER" or "GROUPS", so a caller's own
    // version of one must be added after this call.
    AddDemoSources();
    // Both names get the same factory, which makes a service object for the session it is given.
    // It holds the server by reference, so the server must outlive it.
    for (const char *name : {"SelectDataSvc", "ZOLTSelectDataSvc"})
        server.RegisterService(QLatin1String(name), [&server](TROServerSession &session) {
            return TInterfacePtr<IInterface>(NewInterfaced<TSelectDataService>(server, session));
        });
}
