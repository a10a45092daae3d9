/*
 * Describes the units of measure and their conversions as data tables, and adds a search, a delete
 * and an XML export to the general service for such record kinds. UnitKind builds the description
 * once, and registration hands it to each TUnitService. The search reads one of the described
 * tables with bound parameters, while the delete and the export run their own SQL on the server's
 * database. The export writes a temporary file and leaves a copy of it in the transfer queue that
 * the service objects share.
 */
#include "UnitServices.h"

#include "LocalFileTransfers.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "KVSvrCore_Intf.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

namespace {

using T = TDADataType;

// An object at namespace scope, so UnitKind, which reads it, must not be called while static
// objects of other source files are still being built.
const QString UnitsDataID = QStringLiteral("Units of Measure");

// The description is built on the first call and kept until the program ends, so the returned
// reference stays valid for the services that use it.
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

        // The source is a join, so UpdateTable names the one table that is written. The LEFT JOIN
        // keeps a conversion whose target unit is gone, with a null name. The key needs both IDs,
        // because one unit can have many conversions, and A to B is a different row from B to A.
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
        // ShowAll = 1 overrides both the name and the status. Otherwise both must fit: the name
        // "mg" with ActiveStatus 1 arrives as 'MG' and finds the active units with MG anywhere in
        // their upper-cased name. ActiveStatus 0 takes either state and 2 the inactive ones;
        // another value finds nothing. The doubled backslash is a single one in the SQL.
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

        // What the unit export offers.
        TDAServerTable active;
        active.Name = QStringLiteral("ActiveUnits");
        // This condition limits only the list on offer. ExportUnits looks units up by ID alone and
        // writes UNITINACTIVE as an attribute.
        active.Source = QStringLiteral(
            "SELECT UNITID, UNITNAME, UNITINACTIVE, UNITNAMESHORT, PARSESCRIPT, FORMATSCRIPT, "
            "MAPVALUE FROM Units WHERE UNITINACTIVE <> 'T' ORDER BY UNITNAME");
        active.KeyFields = {QStringLiteral("UNITID")};
        active.Fields = {ServerField("UNITID", T::datString, 32),
                         ServerField("UNITNAME", T::datString, 50),
                         ServerField("UNITINACTIVE", T::datString, 1),
                         ServerField("UNITNAMESHORT", T::datString, 10),
                         ServerField("PARSESCRIPT", T::datMemo),
                         ServerField("FORMATSCRIPT", T::datMemo),
                         ServerField("MAPVALUE", T::datString, 32)};
        schema->Tables.push_back(active);

        TLocalRecordKind kind;
        kind.DataID = UnitsDataID;
        kind.PermissionKey = UnitsDataID;
        kind.Schema = schema;
        kind.SelectTable = QStringLiteral("Units");
        kind.SelectIDColumn = QStringLiteral("UNITID");
        kind.SelectNameColumn = QStringLiteral("UNITNAME");
        // The same test as in ActiveUnits and in the manager's status 1; a change to what counts
        // as active belongs in all three.
        kind.SelectActiveCondition = QStringLiteral("UNITINACTIVE <> 'T'");
        kind.SelectOrder = QStringLiteral("UNITNAME");
        kind.GuardedMainTable = QStringLiteral("UnitEditor");
        return kind;
    }();
    return Kind;
}

class TUnitService final : public TRecordKindService<TUnitSvc_ServiceImpl> {
public:
    TUnitService(TLocalServer &server, const TLocalRecordKind &kind, TROServerSession &session,
                 std::shared_ptr<TLocalFileTransfers> transfers)
        : TRecordKindService(server, kind, session)
        , FTransfers(std::move(transfers)) {}

    std::unique_ptr<TROBinaryMemoryStream> UnitManager(TUnitManagerSearch *Search) override {
        CheckPermission(1);
        // Stands in for a null Search, so that the parameters below are read the same way in both
        // cases. It has to live as long as the reference to it.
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
        // Both deletes belong to one transaction, committed only after the second, so that a unit
        // is not left without its conversions. The ID is bound twice because the unit may be the
        // source or the target of a conversion. An ID that names no unit is not reported here.
        TLocalTransaction transaction(db);
        // Said one by one so that each conversion raises its own change.
        LocalSqlRun(db, QStringLiteral("DELETE FROM UnitConv WHERE UNITID1 = ? OR UNITID2 = ?"),
                    {UnitID, UnitID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM Units WHERE UNITID = ?"), {UnitID});
        transaction.Commit();
    }

    // The units with their conversions, as XML in the download queue; unknown IDs are left
    // out, and none at all is refused.
    QString ExportUnits(const QString &CommaListIDs) override {
        CheckPermission(1);
        QSqlDatabase db = Server().Database().Database();
        QByteArray xml;
        QXmlStreamWriter w(&xml);
        w.setAutoFormatting(true);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("Units"));
        int written = 0;
        // The file follows the order of the list, and a repeated ID is written again. "KG,, G"
        // gives two parts, and the space before G is trimmed before the lookup.
        for (const QString &part : CommaListIDs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QSqlQuery u = LocalSqlRun(
                db,
                QStringLiteral("SELECT UNITID, UNITNAME, UNITNAMESHORT, UNITINACTIVE, MAPVALUE, "
                               "PARSESCRIPT, FORMATSCRIPT FROM Units WHERE UNITID = ?"),
                {part.trimmed()});
            if (!u.next())
                continue;
            ++written;
            w.writeStartElement(QStringLiteral("Unit"));
            // The loops go by column position: 0 to 4 become attributes, 5 and 6 the script
            // elements. A column added to the SELECT shifts these bounds. The attributes have to
            // come first, as the XML writer takes them only before the element has content.
            for (int i = 0; i < 5; ++i)
                w.writeAttribute(u.record().fieldName(i), u.value(i).toString());
            for (int i = 5; i < 7; ++i)
                w.writeTextElement(u.record().fieldName(i), u.value(i).toString());
            // Only conversions from this unit are written, and the enclosing element tells the
            // source, so UNITID1 is left out. A conversion back to this unit appears under the
            // other unit, if that one is exported too.
            QSqlQuery c = LocalSqlRun(db,
                                      QStringLiteral("SELECT UNITID2, CONVFORMULATYPE, "
                                                     "CONVFORMULA FROM UnitConv WHERE UNITID1 = "
                                                     "? ORDER BY UNITID2"),
                                      {u.value(0)});
            while (c.next()) {
                w.writeStartElement(QStringLiteral("Conversion"));
                for (int i = 0; i < 3; ++i)
                    w.writeAttribute(c.record().fieldName(i), c.value(i).toString());
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndDocument();
        // Checked before the file is created, so a refused export leaves nothing in the folder or
        // the queue.
        if (written == 0)
            throw EROException(QStringLiteral("None of the units to export exists"));
        // Qt replaces the X's to make the name unique, and deletes the file when this object goes
        // out of scope. The queue therefore needs its own copy, made before the return.
        QTemporaryFile file(FTransfers->Folder() + QStringLiteral("/units-XXXXXX.xml"));
        // The flush matters because the copy is made by file name: bytes still in this object's
        // buffer would be missing from it. A short write counts as a failure too.
        if (!file.open() || file.write(xml) != xml.size() || !file.flush())
            throw EROException(QStringLiteral("The unit export could not be written"));
        return FTransfers->QueueCopyOf(file.fileName());
    }

private:
    std::shared_ptr<TLocalFileTransfers> FTransfers;
};

} // namespace

void RegisterUnitServices(TLocalServer &server, std::shared_ptr<TLocalFileTransfers> transfers) {
    RegisterRecordKind(
        server, UnitKind(),
        [transfers](TLocalServer &server, const TLocalRecordKind &kind, TROServerSession &session) {
            return TInterfacePtr<IInterface>(
                NewInterfaced<TUnitService>(server, kind, session, transfers));
        });
}
