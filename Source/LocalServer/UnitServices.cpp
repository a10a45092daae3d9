#include "UnitServices.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "KVSvrCore_Intf.h"

#include <QSqlQuery>

namespace {

using T = TDADataType;

const QString UnitsDataID = QStringLiteral("Units of Measure");

const TLocalRecordKind &UnitKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("UnitSvc");

        TDAServerTable editor;
        editor.Name = QStringLiteral("UnitEditor");
        editor.Source = QStringLiteral("Units");
        editor.KeyFields = {QStringLiteral("UNITID")};
        editor.Fields = {ServerField("UNITID", T::datString, 32, true),
                         Captioned(ServerField("UNITNAME", T::datString, 50, true), "Unit"),
                         ServerField("UNITNAMESHORT", T::datString, 10),
                         ServerField("UNITINACTIVE", T::datString, 1),
                         ServerField("PARSESCRIPT", T::datMemo),
                         ServerField("FORMATSCRIPT", T::datMemo),
                         ServerField("MAPVALUE", T::datString, 32)};
        schema->Tables.push_back(editor);

        TDAServerTable conversions;
        conversions.Name = QStringLiteral("UnitConversionsByUnit");
        conversions.Source = QStringLiteral(
            "SELECT c.UNITID1, c.UNITID2, c.CONVFORMULATYPE, c.CONVFORMULA, "
            "u.UNITNAME AS CONVERTTOUNITNAME FROM UnitConv c LEFT JOIN Units u ON u.UNITID = "
            "c.UNITID2 WHERE c.UNITID1 = :UNITID ORDER BY u.UNITNAME");
        conversions.UpdateTable = QStringLiteral("UnitConv");
        conversions.Aliases = {QStringLiteral("c"), QStringLiteral("u")};
        conversions.KeyFields = {QStringLiteral("UNITID1"), QStringLiteral("UNITID2")};
        conversions.Fields = {
            ServerField("UNITID1", T::datString, 32, true),
            Captioned(ServerField("UNITID2", T::datString, 32, true), "Unit To Convert To"),
            ServerField("CONVFORMULATYPE", T::datString, 1),
            Captioned(ServerField("CONVFORMULA", T::datString, 200, true), "Conversion Formula"),
            ReadOnlyField("CONVERTTOUNITNAME", T::datString, 50)};
        schema->Tables.push_back(conversions);

        // The pattern comes escaped and upper-cased; an empty one matches everything.
        TDAServerTable manager;
        manager.Name = QStringLiteral("UnitManager");
        manager.Source = QStringLiteral(
            "SELECT UNITID, UNITNAME, UNITNAMESHORT, UNITINACTIVE FROM Units WHERE :ShowAll = 1 "
            "OR ((:NamePattern = '' OR UPPER(UNITNAME) LIKE '%' || :NamePattern || '%' ESCAPE "
            "'\\') AND (:ActiveStatus = 0 OR (:ActiveStatus = 1 AND UNITINACTIVE <> 'T') OR "
            "(:ActiveStatus = 2 AND UNITINACTIVE = 'T'))) ORDER BY UNITNAME");
        manager.KeyFields = {QStringLiteral("UNITID")};
        manager.Fields = {ServerField("UNITID", T::datString, 32),
                          ServerField("UNITNAME", T::datString, 50),
                          ServerField("UNITNAMESHORT", T::datString, 10),
                          ServerField("UNITINACTIVE", T::datString, 1)};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = UnitsDataID;
        kind.PermissionKey = UnitsDataID;
        kind.Schema = schema;
        kind.SelectTable = QStringLiteral("Units");
        kind.SelectIDColumn = QStringLiteral("UNITID");
        kind.SelectNameColumn = QStringLiteral("UNITNAME");
        kind.SelectActiveCondition = QStringLiteral("UNITINACTIVE <> 'T'");
        kind.SelectOrder = QStringLiteral("UNITNAME");
        kind.GuardedMainTable = QStringLiteral("UnitEditor");
        return kind;
    }();
    return Kind;
}

class TUnitService final : public TRecordKindService<TUnitSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream> UnitManager(TUnitManagerSearch *Search) override {
        CheckPermission(1);
        TUnitManagerSearch empty;
        const TUnitManagerSearch &s = Search ? *Search : empty;
        return ReadTable(
            QStringLiteral("UnitManager"),
            {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
             {QStringLiteral("NamePattern"), Variant(LocalContainsPattern(s.aUnitName()))},
             {QStringLiteral("ActiveStatus"), Variant(int(s.ActiveStatus()))}});
    }

    void DeleteUnit(const QString &UnitID) override {
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        // Said one by one so that each conversion raises its own change.
        LocalSqlRun(db, QStringLiteral("DELETE FROM UnitConv WHERE UNITID1 = ? OR UNITID2 = ?"),
                    {UnitID, UnitID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM Units WHERE UNITID = ?"), {UnitID});
        transaction.Commit();
    }

    QString ExportUnits(const QString &) override {
        CheckPermission(1);
        throw EROException(QStringLiteral("Exporting units is not supported on this server"));
    }
};

} // namespace

void RegisterUnitServices(TLocalServer &server) {
    RegisterRecordKind(server, UnitKind(), RecordKindServiceFactory<TUnitService>());
}
