/*
 * Serves each user's own drop-down values through one record kind, whose schema holds an editor
 * table and a listing table, and a service class that adds the calls the generic base lacks.
 * Registration hands the kind and the service factory to the server. The listing, the delete and
 * the select-data source take the user from the session, so a caller passes only a list type or a
 * value's ID. The parameter names in the schema's SQL and those passed to ReadTable have to agree.
 */
#include "DropDownServices.h"

#include "LocalDataChanges.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "RecordKindServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <QSqlQuery>

namespace {

const TLocalRecordKind &DropDownKind() {
    // Built once, on the first call, and shared by all later ones; callers get a const reference
    // and cannot alter it.
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("DropDownSvc");

        TDAServerTable editor;
        editor.Name = QStringLiteral("DropDownEditor");
        editor.Source = QStringLiteral("SELECT DROPDOWNID, DROPDOWNTYPEID, USERID, DROPDOWNVALUE "
                                       "FROM DropDown WHERE DROPDOWNID = :DROPDOWNID");
        // The source is a SELECT with a parameter, so the table that takes the writes is named
        // separately.
        editor.UpdateTable = QStringLiteral("DropDown");
        editor.KeyFields = {QStringLiteral("DROPDOWNID")};
        editor.Fields = {ServerField("DROPDOWNID", TDADataType::datString, 32, true),
                         ServerField("DROPDOWNTYPEID", TDADataType::datString, 32, true),
                         ServerField("USERID", TDADataType::datInteger),
                         ServerField("DROPDOWNVALUE", TDADataType::datString, 200, true)};
        // The caption goes to whichever field is last in the list, now DROPDOWNVALUE; a field
        // appended after it would take the caption instead.
        editor.Fields.back().Caption = QStringLiteral("Value");
        schema->Tables.push_back(editor);

        TDAServerTable manager;
        manager.Name = QStringLiteral("DropDownManager");
        manager.Source = QStringLiteral("SELECT DROPDOWNID, DROPDOWNVALUE FROM DropDown "
                                        "WHERE DROPDOWNTYPEID = :DropDownTypeID "
                                        "AND USERID = :UserID ORDER BY DROPDOWNVALUE");
        manager.KeyFields = {QStringLiteral("DROPDOWNID")};
        manager.Fields = {ServerField("DROPDOWNID", TDADataType::datString, 32),
                          ServerField("DROPDOWNVALUE", TDADataType::datString, 200)};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = QStringLiteral("DROPDOWN");
        kind.PermissionKey = QStringLiteral("DROPDOWN");
        kind.Schema = schema;
        kind.SelectTable = QStringLiteral("DropDown");
        kind.SelectIDColumn = QStringLiteral("DROPDOWNID");
        kind.SelectNameColumn = QStringLiteral("DROPDOWNVALUE");
        kind.SelectOrder = QStringLiteral("DROPDOWNVALUE");
        // Names the column that ties the select-data rows to the session's user, in addition to
        // the TYPE condition below.
        kind.SelectSessionUserColumn = QStringLiteral("USERID");
        // One list type: a lookup that names none lists nothing.
        kind.SelectParameters = {{QStringLiteral("TYPE"), QStringLiteral("DROPDOWNTYPEID = ?"),
                                  true, QString()}};
        return kind;
    }();
    return Kind;
}

class TDropDownService final : public TRecordKindService<TDropDownSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Only the session user's own value goes.
    void DeleteDropDown(const QString &DropDownID) override {
        CheckPermission(8);
        // The user is part of the WHERE clause, so another user's DROPDOWNID matches no row and
        // the call ends without an error. With no session user, -1 is bound.
        const std::optional<TLoginSessionUser> user = LoginSessionUser(Server(), Session());
        LocalSqlRun(Server().Database().Database(),
                    QStringLiteral("DELETE FROM DropDown WHERE DROPDOWNID = ? AND USERID = ?"),
                    {DropDownID, user ? user->UserID : -1});
    }

    // The session's own values: whose they are is the server's to know, not the caller's.
    std::unique_ptr<TROBinaryMemoryStream>
    DropDownManager(TDropDownManagerSearch *Search) override {
        // Both parameters of the table's SQL are always supplied: a null Search gives an empty
        // type ID, and a session without a user gives user 0.
        const std::optional<TLoginSessionUser> user = LoginSessionUser(Server(), Session());
        return ReadTable(QStringLiteral("DropDownManager"),
                         {{QStringLiteral("DropDownTypeID"),
                           Variant(Search ? Search->DropDownTypeID() : QString())},
                          {QStringLiteral("UserID"), Variant(user ? user->UserID : 0)}});
    }
};

} // namespace

void RegisterDropDownServices(TLocalServer &server) {
    // A value's change names its list type, so a lookup of another type need not read again.
    AddRelatedDataIDColumn(QStringLiteral("DropDown"), QStringLiteral("DROPDOWNTYPEID"),
                           QStringLiteral("DROPDOWNTYPE"));
    RegisterRecordKind(server, DropDownKind(), RecordKindServiceFactory<TDropDownService>());
}
