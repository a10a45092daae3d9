#include "ZipcodeServices.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SelectDataServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <QSqlQuery>

namespace {

using T = TDADataType;

const TLocalRecordKind &ZipcodeKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("ZipcodeSvc");
        const std::vector<TDAServerField> fields = {
            Captioned(ServerField("ZIPCODE", T::datString, 5, true), "Zipcode"),
            Captioned(ServerField("CITY", T::datString, 25), "City"),
            Captioned(ServerField("STATE", T::datString, 2), "State")};
        TDAServerTable editor;
        editor.Name = QStringLiteral("ZipcodeEditor");
        editor.Source = QStringLiteral("Zipcodes");
        editor.KeyFields = {QStringLiteral("ZIPCODE")};
        editor.Fields = fields;
        schema->Tables.push_back(editor);

        TDAServerTable manager;
        manager.Name = QStringLiteral("ZipcodeManager");
        manager.Source = QStringLiteral("SELECT ZIPCODE, CITY, STATE FROM Zipcodes ORDER BY "
                                        "ZIPCODE");
        manager.KeyFields = {QStringLiteral("ZIPCODE")};
        manager.Fields = fields;
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = QStringLiteral("Zipcodes");
        kind.PermissionKey = kind.DataID;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

class TZipcodeService final : public TRecordKindService<TZipcodeSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    bool GetZipcode(const QString &Zipcode, QString &City, QString &State) override {
        City.clear();
        State.clear();
        QSqlQuery q = LocalSqlRun(Server().Database().Database(),
                                  QStringLiteral("SELECT CITY, STATE FROM Zipcodes WHERE "
                                                 "ZIPCODE = ?"),
                                  {Zipcode.trimmed()});
        if (!q.next())
            return false;
        City = q.value(0).toString();
        State = q.value(1).toString();
        return true;
    }

    void Delete(const QString &Zipcode) override {
        CheckPermission(8);
        LocalSqlRun(Server().Database().Database(),
                    QStringLiteral("DELETE FROM Zipcodes WHERE ZIPCODE = ?"), {Zipcode});
    }
};

} // namespace

void RegisterZipcodeServices(TLocalServer &server) {
    RegisterRecordKind(server, ZipcodeKind(), RecordKindServiceFactory<TZipcodeService>());

    TSelectDataSource states;
    states.DataID = QStringLiteral("STATES");
    states.Table = QStringLiteral("States");
    states.IDColumn = QStringLiteral("STATEID");
    states.NameColumn = QStringLiteral("STATEID");
    states.Order = QStringLiteral("STATEID");
    AddSelectDataSource(states);

    TSelectDataSource payorIDGroups;
    payorIDGroups.DataID = QStringLiteral("PAYORIDGROUP");
    payorIDGroups.Table = QStringLiteral("INSPAYORIDS");
    payorIDGroups.IDColumn = QStringLiteral("INSURANCEPAYORID");
    payorIDGroups.NameColumn = QStringLiteral("INSURANCEPAYORIDNAME");
    payorIDGroups.ActiveCondition = QStringLiteral("INSURANCEPAYORIDINACTIVE <> 'T'");
    AddSelectDataSource(payorIDGroups);
}
