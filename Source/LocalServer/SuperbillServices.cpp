/*
 * Describes superbill definitions as a record kind (a definition, its groups and the items of the
 * groups) and serves them over the local database. The schema is built once and handed to the
 * server together with a factory for the service class. The service adds a searchable list, a
 * lookup of a name by key, and a delete that removes the dependent rows itself. The list runs
 * through the schema's SuperbillManager table, while the lookup and the delete send their own SQL,
 * so a renamed column has to be changed in both places.
 */
#include "SuperbillServices.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <QSqlQuery>

namespace {

using T = TDADataType;

// Serves as both the data ID and the permission key of the record kind.
const QString SuperbillDataID = QStringLiteral("Superbills - Add/Edit");

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid for whoever holds it. The lambda lets the static be filled in step by step and still be
// const.
const TLocalRecordKind &SuperbillKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("SuperbillSvc");

        TDAServerTable editor;
        editor.Name = QStringLiteral("SuperbillEditor");
        editor.Source = QStringLiteral("Suprbill");
        editor.KeyFields = {QStringLiteral("SUPERBILLID")};
        editor.Fields = {
            ServerField("SUPERBILLID", T::datInteger, 0, true),
            Captioned(ServerField("SUPERBILLNAME", T::datString, 50, true), "Description"),
            ServerField("SUPERBILLTITLE", T::datString, 30),
            ServerField("SHOWDIAGNOSISEXPLAIN", T::datString, 1),
            ServerField("SHOWREFERRAL", T::datString, 1),
            ServerField("SHOWEXCUSE", T::datString, 1),
            ServerField("SHOWSIGNATURE", T::datString, 1),
            ServerField("SHOWRECALL", T::datString, 1),
            ServerField("SHOWINSURANCEDETAILS", T::datString, 1),
            ServerField("COMPACTFOOTER", T::datString, 1),
            ServerField("LINETHICKNESS", T::datInteger),
            ServerField("HEADERSIZE", T::datInteger),
            ServerField("ITEMSIZE", T::datInteger),
            ServerField("ITEMSPACING", T::datInteger),
            ServerField("SUPERBILLINACTIVE", T::datString, 1)};
        schema->Tables.push_back(editor);

        TDAServerTable groups;
        groups.Name = QStringLiteral("SuperbillGroups");
        groups.Source = QStringLiteral("SELECT * FROM SBGroups WHERE SUPERBILLID = :SUPERBILLID "
                                       "ORDER BY ORDERID");
        // The source is a query here, so the table that takes the changes is named separately; the
        // editor table above gives a plain table name as its source and sets none.
        groups.UpdateTable = QStringLiteral("SBGroups");
        groups.KeyFields = {QStringLiteral("SUPERBILLGROUPID")};
        groups.Fields = {
            ServerField("SUPERBILLGROUPID", T::datInteger, 0, true),
            ServerField("SUPERBILLID", T::datInteger, 0, true),
            Captioned(ServerField("SUPERBILLGROUPNAME", T::datString, 30, true), "Group Name"),
            ServerField("COLUMNBREAK", T::datString, 1),
            ServerField("PAGEBREAK", T::datString, 1),
            ServerField("ORDERID", T::datInteger)};
        schema->Tables.push_back(groups);

        // The superbill's key is reached through the join with SBGroups. It is therefore a
        // read-only field: it belongs to the group's row, not to the SBItems row being updated.
        // The inner join also means that an item whose group does not exist is not returned.
        TDAServerTable items;
        items.Name = QStringLiteral("SuperbillItems");
        items.Source = QStringLiteral(
            "SELECT i.SUPERBILLITEMID, i.SUPERBILLGROUPID, i.SUPERBILLITEMNAME, "
            "i.SUPERBILLITEMCODE, i.ORDERID, g.SUPERBILLID FROM SBItems i JOIN SBGroups g ON "
            "g.SUPERBILLGROUPID = i.SUPERBILLGROUPID WHERE g.SUPERBILLID = :SUPERBILLID ORDER BY "
            "i.ORDERID");
        items.UpdateTable = QStringLiteral("SBItems");
        items.KeyFields = {QStringLiteral("SUPERBILLITEMID")};
        items.Fields = {
            ServerField("SUPERBILLITEMID", T::datInteger, 0, true),
            ServerField("SUPERBILLGROUPID", T::datInteger, 0, true),
            Captioned(ServerField("SUPERBILLITEMNAME", T::datString, 30, true), "Item Name"),
            ServerField("SUPERBILLITEMCODE", T::datString, 10),
            ServerField("ORDERID", T::datInteger),
            ReadOnlyField("SUPERBILLID", T::datInteger)};
        schema->Tables.push_back(items);

        // ShowAll = 1 makes the condition true for every row, whatever the pattern. Otherwise the
        // pattern may stand anywhere in the upper-cased name: FLU finds "Flu visit" through LIKE
        // '%FLU%'. The doubled backslash is a single one in the SQL. Inactive definitions are not
        // filtered out; their flag comes along as a column.
        TDAServerTable manager;
        manager.Name = QStringLiteral("SuperbillManager");
        manager.Source = QStringLiteral(
            "SELECT SUPERBILLID, SUPERBILLNAME, SUPERBILLTITLE, SUPERBILLINACTIVE FROM Suprbill "
            "WHERE :ShowAll = 1 OR :NamePattern = '' OR UPPER(SUPERBILLNAME) LIKE '%' || "
            ":NamePattern || '%' ESCAPE '\\' ORDER BY SUPERBILLNAME");
        manager.KeyFields = {QStringLiteral("SUPERBILLID")};
        manager.Fields = {ServerField("SUPERBILLID", T::datInteger),
                          ServerField("SUPERBILLNAME", T::datString, 50),
                          ServerField("SUPERBILLTITLE", T::datString, 30),
                          ServerField("SUPERBILLINACTIVE", T::datString, 1)};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = SuperbillDataID;
        kind.PermissionKey = SuperbillDataID;
        kind.Schema = schema;
        kind.SelectTable = QStringLiteral("Suprbill");
        kind.SelectIDColumn = QStringLiteral("SUPERBILLID");
        kind.SelectNameColumn = QStringLiteral("SUPERBILLNAME");
        // The flag records inactivity, so the test is inverted: a row with 'F' passes, one with
        // 'T' does not.
        kind.SelectActiveCondition = QStringLiteral("SUPERBILLINACTIVE <> 'T'");
        kind.SelectOrder = QStringLiteral("SUPERBILLNAME");
        return kind;
    }();
    return Kind;
}

class TSuperbillService final : public TRecordKindService<TSuperbillSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // A null Search is replaced by a default-constructed one, so the parameters are read the same
    // way in both cases. The two names must match the :ShowAll and :NamePattern placeholders of
    // the SuperbillManager query, which compares ShowAll with the number 1 and puts the '%' signs
    // around the pattern itself.
    std::unique_ptr<TROBinaryMemoryStream>
    SuperbillManager(TSuperbillManagerSearch *Search) override {
        TSuperbillManagerSearch empty;
        const TSuperbillManagerSearch &s = Search ? *Search : empty;
        return ReadTable(
            QStringLiteral("SuperbillManager"),
            {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
             {QStringLiteral("NamePattern"), Variant(LocalContainsPattern(s.SuperbillName()))}});
    }

    // Empty for a key that names no definition.
    QString GetSuperbillName(qint32 SuperbillID) override {
        CheckPermission(1);
        QSqlQuery q = LocalSqlRun(Server().Database().Database(),
                                  QStringLiteral("SELECT SUPERBILLNAME FROM Suprbill WHERE "
                                                 "SUPERBILLID = ?"),
                                  {SuperbillID});
        // A NULL name also reads as an empty string, so the result alone does not tell a missing
        // definition from an unnamed one.
        return q.next() ? q.value(0).toString() : QString();
    }

    // A provider's pages print the provider's definition: it stays while one names it.
    void DeleteSuperbill(qint32 SuperbillID) override {
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        // Spans the check for providers and all three deletes, so that they take effect together
        // at Commit; the exception below leaves before anything is deleted.
        TLocalTransaction transaction(db);
        QSqlQuery used =
            LocalSqlRun(db, QStringLiteral("SELECT COUNT(*) FROM Doctors WHERE SUPERBILLID = ?"),
                        {SuperbillID});
        if (used.next() && used.value(0).toInt() > 0)
            throw EROException(QStringLiteral("The superbill cannot be deleted: providers print "
                                              "it."));
        // The query object lives until the end of the method, and its one row has been read
        // without running past the end. Finishing it here keeps the SELECT from staying active
        // during the deletes and the commit.
        used.finish();
        // Items go first because only their group's row ties them to the superbill. If superbill 7
        // has groups 3 and 4, the subquery yields 3 and 4; with the groups already deleted it
        // would yield nothing, and the items would be left behind.
        LocalSqlRun(db,
                    QStringLiteral("DELETE FROM SBItems WHERE SUPERBILLGROUPID IN (SELECT "
                                   "SUPERBILLGROUPID FROM SBGroups WHERE SUPERBILLID = ?)"),
                    {SuperbillID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM SBGroups WHERE SUPERBILLID = ?"),
                    {SuperbillID});
        // The definition goes last, after the rows that refer to it. A key that names no
        // definition simply matches no row here.
        LocalSqlRun(db, QStringLiteral("DELETE FROM Suprbill WHERE SUPERBILLID = ?"),
                    {SuperbillID});
        transaction.Commit();
    }
};

} // namespace

void RegisterSuperbillServices(TLocalServer &server) {
    RegisterRecordKind(server, SuperbillKind(), RecordKindServiceFactory<TSuperbillService>());
}
