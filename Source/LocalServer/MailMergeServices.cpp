/*
 * Serves the mail-merge templates from the local database, along with the patient lists that a
 * merge of many letters draws on. A single record kind, built once, describes the tables, the
 * selection list and the permission key. The template service takes its shared handling from the
 * record-kind base class and adds the filtered search and the delete. The criteria service stands
 * apart from that base but checks its callers against the same record kind, so one permission key
 * governs both. Both reach the database through the server they were created with.
 */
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

// Serves as both the DataID and the PermissionKey of the record kind, so changing this text also
// changes which permission is checked.
const QString MailMergeDataID = QStringLiteral("Mail Merge Templates");

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid for the registration and for later permission checks.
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

        // The variables of one template, in ORDERID order. Source is a statement with a parameter
        // here, not a plain table name as for the editor, so UpdateTable names the table behind
        // it.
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
        // ShowAll = 1 bypasses both filters. Otherwise name and status must both match: with
        // ShowAll 0, NamePattern 'REF' and ActiveStatus 1, a template named "Referral" is listed
        // unless its inactive flag is 'T'. Status 0 ignores the flag, 2 lists only inactive
        // templates, and any other value lists nothing. The doubled backslash is one backslash in
        // the SQL, the escape character the pattern has to use.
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
        // The same test as ActiveStatus 1 in the manager's query; keep the two in step so that
        // both lists agree on what is active.
        kind.SelectActiveCondition = QStringLiteral("MAILMERGEINACTIVE <> 'T'");
        kind.SelectOrder = QStringLiteral("MAILMERGENAME");
        return kind;
    }();
    return Kind;
}

// Inherits the base constructors, so the record-kind factory can create it without any state of
// its own.
class TMailMergeService final : public TRecordKindService<TMailMergeSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream>
    MailMergeManager(TMailMergeManagerSearch *Search) override {
        // A null Search falls back to a default-constructed one. It is a local because the
        // reference below must stay valid until the parameters are built. The parameter names have
        // to match the placeholders in the MailMergeManager statement.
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
        // Runs before anything is read, so a refused caller learns nothing about the template and
        // changes nothing.
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        // Declared outside the transaction's block because the object is deleted only after that
        // block has ended.
        QString objManID;
        {
            TLocalTransaction transaction(db);
            // The object's ID must be read before the deletes, since the row holding it goes with
            // them. An unknown MailMergeID leaves it empty: the deletes then match nothing and the
            // call returns without an error.
            QSqlQuery row = LocalSqlRun(
                db, QStringLiteral("SELECT OBJMANID FROM MailMerg WHERE MAILMERGEID = ?"),
                {MailMergeID});
            if (row.next())
                objManID = row.value(0).toString();
            // Releases the read cursor so that it is not still open on MailMerg during the deletes
            // and the commit.
            row.finish();
            // Variables go before their template, so no variable row refers to a missing template
            // at any step.
            LocalSqlRun(db, QStringLiteral("DELETE FROM MailMUsr WHERE MAILMERGEID = ?"),
                        {MailMergeID});
            LocalSqlRun(db, QStringLiteral("DELETE FROM MailMerg WHERE MAILMERGEID = ?"),
                        {MailMergeID});
            transaction.Commit();
        }
        // A blank ID means the template had no document. Trimming serves this test only; the
        // stored ID is passed on unchanged.
        if (!objManID.trimmed().isEmpty())
            TLocalObjectStore(Server().Database(), LocalObjectStoreFolder(Server()))
                .Delete(objManID);
    }

    // The client writes its export file itself from the tables.
    QString ExportMailMergeTemplates(const QString &) override {
        throw EROException(QStringLiteral("not supported on this system"));
    }
};

// The patients of a stored data-mining run for a merge of many letters. Only a run with at
// least one result row is offered by the client; an unknown run is an error, so a run deleted
// meanwhile never merges as an empty list.
class TMailMergeCriteriaCoreService final : public TMailMergeCriteriaCoreSvc_ServiceImpl {
public:
    // Keeps references only, so the server and the session must outlive the service.
    TMailMergeCriteriaCoreService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    // Returns the patients in the order of the run's result rows. A patient found in two rows
    // appears twice, as nothing here removes duplicates.
    std::unique_ptr<TZOLTIntegerArray> MultiPatientGetPatientIDs(const QString &ID) override {
        auto result = std::make_unique<TZOLTIntegerArray>();
        for (const qint32 patientID : PatientIDs(ID))
            result->Add(patientID);
        return result;
    }

    // The run's first patient; -1 for a run without rows.
    qint32 MultiPatientGetSamplePatientID(const QString &ID) override {
        // First means the lowest DataMiningResultID, not the lowest patient: rows for patients 40
        // and then 12 give 40. An unknown run raises, so -1 stands only for an existing run
        // without rows.
        const QList<qint32> ids = PatientIDs(ID);
        return ids.isEmpty() ? -1 : ids.first();
    }

private:
    // Shared by both public methods, so the permission check and the unknown-run error apply to
    // each of them alike.
    QList<qint32> PatientIDs(const QString &runID) {
        RecordKindCheckPermission(FServer, MailMergeKind(), FSession, 1);
        QSqlDatabase db = FServer.Database().Database();
        QSqlQuery run = LocalSqlRun(
            db, QStringLiteral("SELECT 1 FROM DatMinMN WHERE DataMiningID = ?"), {runID});
        // The result rows alone could not tell a missing run from an empty one, hence the separate
        // query on DatMinMN first.
        if (!run.next())
            throw EROException(QStringLiteral("Data mining result not found: %1").arg(runID));
        run.finish();
        QSqlQuery rows = LocalSqlRun(db,
                                     QStringLiteral("SELECT PatientID FROM DatMinRS WHERE "
                                                    "DataMiningID = ? ORDER BY DataMiningResultID"),
                                     {runID});
        QList<qint32> ids;
        while (rows.next())
            ids << rows.value(0).toInt();
        return ids;
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

} // namespace

// The template service is registered through its record kind, the criteria service directly with
// its own factory. That factory captures the server by reference and creates a new object for the
// session it is given.
void RegisterMailMergeServices(TLocalServer &server) {
    RegisterRecordKind(server, MailMergeKind(), RecordKindServiceFactory<TMailMergeService>());
    server.RegisterService(QStringLiteral("MailMergeCriteriaCoreSvc"),
                           [&server](TROServerSession &session) {
                               return TInterfacePtr<IInterface>(
                                   NewInterfaced<TMailMergeCriteriaCoreService>(server, session));
                           });
}
