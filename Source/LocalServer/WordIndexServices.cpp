#include "WordIndexServices.h"

#include "GroupPermissions.h"
#include "LocalDALBackEnd.h"
#include "LocalLongProcesses.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"

#include "KVSvrCore_Intf.h"
#include "rbWordIndex.h"
#include "uZOLTRubiconMake.h"

#include "RO/Exceptions.h"

#include <QSqlQuery>

namespace {

class TSearchIndexAdminService : public TSearchIndexAdminSvc_ServiceImpl {
public:
    TSearchIndexAdminService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    std::unique_ptr<TZOLTSearchIndexes> GetSearchIndexes() override {
        Require(QStringLiteral("Listing the search indexes"));
        auto result = std::make_unique<TZOLTSearchIndexes>();
        for (const TLocalWordIndex &index : LocalWordIndexes()) {
            TZOLTSearchIndex *item = result->Add();
            item->SetID(index.ID);
            item->SetName(index.Name);
        }
        return result;
    }

    // The rebuild runs as a long process; the answer is its ID.
    QString RebuildSearchIndex(const QString &ID) override {
        const QString userName = Require(QStringLiteral("Rebuilding a search index"));
        for (const TLocalWordIndex &index : LocalWordIndexes())
            if (index.ID.compare(ID.trimmed(), Qt::CaseInsensitive) == 0) {
                TLocalServer &server = FServer;
                return StartLongProcess(
                    server, QStringLiteral("Rebuild Search Index: %1").arg(index.Name), userName,
                    false, [&server, index](TLocalLongProcess &process) {
                        process.Progress(0, QStringLiteral("Rebuilding"));
                        BuildLocalWordIndex(server.Database().Database(), index);
                        server.Log(QStringLiteral("search index %1 rebuilt").arg(index.Name));
                        return QStringLiteral("Rebuilt");
                    });
            }
        throw EROException(QStringLiteral("Unknown search index %1").arg(ID));
    }

private:
    QString Require(const QString &what) const {
        return GroupPermissions::RequireAdministrativeRight(
                   FServer, FSession, QStringLiteral("SEARCHINDEXADMINCLIENT"),
                   QStringLiteral("Administration - Search Indexes"), what)
            .UserName;
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

} // namespace

const std::vector<TLocalWordIndex> &LocalWordIndexes() {
    static const std::vector<TLocalWordIndex> indexes{
        {QStringLiteral("E4841FDB217846E09F5EE1D409AAC4FE"),
         QStringLiteral("Diagnosis Codes"),
         QStringLiteral("DiagSrch"),
         QStringLiteral("DiagCode"),
         QStringLiteral("DiagnosisCodeID"),
         {QStringLiteral("DiagnosisCodeName")}},
        {QStringLiteral("6C1E0B5F3A9D4E7B8F20A4D1C3B5E792"),
         QStringLiteral("Procedure Codes"),
         QStringLiteral("ProcSrch"),
         QStringLiteral("ProcCode"),
         QStringLiteral("ProcedureCodeID"),
         {QStringLiteral("ProcedureCodeName")}},
    };
    return indexes;
}

bool LocalWordIndexBuilt(const QSqlDatabase &db, const TLocalWordIndex &index) {
    QSqlQuery q = LocalSqlRun(
        db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE rbWord = ?").arg(index.WordsTable),
        {rbPropertiesWord()});
    return q.next() && q.value(0).toInt() > 0;
}

void BuildLocalWordIndex(const QSqlDatabase &db, const TLocalWordIndex &index) {
    TLocalTransaction transaction(db);
    TdatZOLTRubiconMake make(nullptr, -1);
    make.SetTables(index.WordsTable, index.TextTable, index.IndexFieldName, index.IndexedFields);
    make.Execute();
    transaction.Commit();
}

void RegisterWordIndexServices(TLocalServer &server) {
    QSqlDatabase db = server.Database().Database();
    InstallLocalDALBackEnd([&server] { return server.Database().Database(); });
    for (const TLocalWordIndex &index : LocalWordIndexes())
        if (!LocalWordIndexBuilt(db, index))
            BuildLocalWordIndex(db, index);
    for (const char *name : {"SearchIndexAdminSvc", "ZOLTSearchIndexAdminSvc"})
        server.RegisterService(QLatin1String(name), [&server](TROServerSession &session) {
            return TInterfacePtr<IInterface>(
                NewInterfaced<TSearchIndexAdminService>(server, session));
        });
}
