#include "MailMergeServices.h"

#include "FileServices.h"
#include "LocalObjectStore.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <QSqlQuery>

namespace {

const QString MailMergeDataID = QStringLiteral("Mail Merge Templates");

const TLocalRecordKind &MailMergeKind() {
    static const TLocalRecordKind Kind = [] {
        using T = TDADataType;
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("MailMergeSvc");

        TDAServerTable editor;
        editor.Name = QStringLiteral("MailMergeEditor");
        editor.Source = QStringLiteral("MailMerg");
        editor.KeyFields = {QStringLiteral("MAILMERGEID")};
        editor.Fields = {
            ServerField("MAILMERGEID", T::datString, 32, true),
            Captioned(ServerField("MAILMERGENAME", T::datString, 100), "Mail Merge Name"),
            ServerField("MAILMERGETYPE", T::datInteger),
            ServerField("OBJMANID", T::datString, 38),
            ServerField("MAILMERGEINACTIVE", T::datString, 1),
            ServerField("MAILMERGEOPTIONS", T::datMemo)};
        schema->Tables.push_back(editor);

        TDAServerTable variables;
        variables.Name = QStringLiteral("MailMUSRByMailMerge");
        variables.Source = QStringLiteral(
            "SELECT USERVARIABLEID, MAILMERGEID, USERVARIABLENAME, USERVARIABLETYPE, "
            "USERVARIABLEDEFAULT, ORDERID, UNIQUEITEMID, USERVARIABLECHOICES FROM MailMUsr "
            "WHERE MAILMERGEID = :MAILMERGEID ORDER BY ORDERID");
        variables.UpdateTable = QStringLiteral("MailMUsr");
        variables.KeyFields = {QStringLiteral("USERVARIABLEID")};
        variables.Fields = {ServerField("USERVARIABLEID", T::datString, 32, true),
                            ServerField("MAILMERGEID", T::datString, 32, true),
                            Captioned(ServerField("USERVARIABLENAME", T::datString, 50, true),
                                      "User Variable Name"),
                            ServerField("USERVARIABLETYPE", T::datString, 1),
                            ServerField("USERVARIABLEDEFAULT", T::datString, 100),
                            ServerField("ORDERID", T::datInteger),
                            ServerField("UNIQUEITEMID", T::datInteger),
                            ServerField("USERVARIABLECHOICES", T::datMemo)};
        schema->Tables.push_back(variables);

        // The pattern comes escaped and upper-cased; an empty one matches everything.
        TDAServerTable manager;
        manager.Name = QStringLiteral("MailMergeManager");
        manager.Source = QStringLiteral(
            "SELECT MAILMERGEID, MAILMERGENAME, MAILMERGETYPE, OBJMANID, MAILMERGEINACTIVE "
            "FROM MailMerg WHERE :ShowAll = 1 OR ((:NamePattern = '' OR UPPER(MAILMERGENAME) "
            "LIKE '%' || :NamePattern || '%' ESCAPE '\\') AND (:ActiveStatus = 0 OR "
            "(:ActiveStatus = 1 AND MAILMERGEINACTIVE <> 'T') OR (:ActiveStatus = 2 AND "
            "MAILMERGEINACTIVE = 'T'))) ORDER BY MAILMERGENAME");
        manager.KeyFields = {QStringLiteral("MAILMERGEID")};
        manager.Fields = {ServerField("MAILMERGEID", T::datString, 32),
                          ServerField("MAILMERGENAME", T::datString, 100),
                          ServerField("MAILMERGETYPE", T::datInteger),
                          ServerField("OBJMANID", T::datString, 38),
                          ServerField("MAILMERGEINACTIVE", T::datString, 1)};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = MailMergeDataID;
        kind.PermissionKey = MailMergeDataID;
        kind.Schema = schema;
        kind.SelectTable = QStringLiteral("MailMerg");
        kind.SelectIDColumn = QStringLiteral("MAILMERGEID");
        kind.SelectNameColumn = QStringLiteral("MAILMERGENAME");
        kind.SelectActiveCondition = QStringLiteral("MAILMERGEINACTIVE <> 'T'");
        kind.SelectOrder = QStringLiteral("MAILMERGENAME");
        return kind;
    }();
    return Kind;
}

class TMailMergeService final : public TRecordKindService<TMailMergeSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream>
    MailMergeManager(TMailMergeManagerSearch *Search) override {
        TMailMergeManagerSearch empty;
        const TMailMergeManagerSearch &s = Search ? *Search : empty;
        return ReadTable(
            QStringLiteral("MailMergeManager"),
            {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
             {QStringLiteral("NamePattern"), Variant(LocalContainsPattern(s.MailMergeName()))},
             {QStringLiteral("ActiveStatus"), Variant(int(s.ActiveStatus()))}});
    }

    // The rows go in one transaction; the document object after their commit, so a failure
    // there leaves an unused object, never a template without its document.
    void DeleteMailMerge(const QString &MailMergeID) override {
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        QString objManID;
        {
            TLocalTransaction transaction(db);
            QSqlQuery row = LocalSqlRun(
                db, QStringLiteral("SELECT OBJMANID FROM MailMerg WHERE MAILMERGEID = ?"),
                {MailMergeID});
            if (row.next())
                objManID = row.value(0).toString();
            row.finish();
            LocalSqlRun(db, QStringLiteral("DELETE FROM MailMUsr WHERE MAILMERGEID = ?"),
                        {MailMergeID});
            LocalSqlRun(db, QStringLiteral("DELETE FROM MailMerg WHERE MAILMERGEID = ?"),
                        {MailMergeID});
            transaction.Commit();
        }
        if (!objManID.trimmed().isEmpty())
            TLocalObjectStore(Server().Database(), LocalObjectStoreFolder(Server()))
                .Delete(objManID);
    }

    // The client writes its export file itself from the tables.
    QString ExportMailMergeTemplates(const QString &) override {
        throw EROException(QStringLiteral("not supported on this system"));
    }
};

} // namespace

void RegisterMailMergeServices(TLocalServer &server) {
    RegisterRecordKind(server, MailMergeKind(), RecordKindServiceFactory<TMailMergeService>());
}
