/*
 * Serves flowsheet displays, which are named, ordered lists of reading definitions, and fills them
 * with one patient's readings. A record kind covers the editing and listing of displays, while the
 * service handles the patient's chosen display, the default, deletion and the data grid. The grid
 * is built in two passes: first the rows, one per reading definition, then the patient's values,
 * which are handed to the matching rows and also yield the distinct dates for the columns. Which
 * display applies is settled by the patient's own choice first and the active display marked as
 * default second.
 */
#include "FlowsheetServices.h"

#include "ChartsTableRights.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "KVSvrCharts_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <QSqlQuery>

#include <cmath>
#include <map>
#include <set>

namespace {

using T = TDADataType;

// Used both as the kind's data ID and as its permission key.
const QString FlowsheetsDataID = QStringLiteral("Flowsheets");

using ChartsTableRights::ActiveCondition;
using ChartsTableRights::NameCondition;
using ChartsTableRights::NameStatusParams;

// An item names an existing definition of its own kind.
void CheckItem(TDARuleRow &row) {
    // A deletion is let through unchecked, so an item whose reading has since disappeared can
    // still be removed from its display.
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    // Looks the definition up on the row's own connection and compares its type with the item's.
    // An item of type 'V' that names a definition of type 'L' gets an issue on its type; one that
    // names no definition gets it on DETAILID.
    QSqlQuery type = LocalSqlRun(row.Database(),
                                 QStringLiteral("SELECT READDEFINITIONTYPE FROM CHREADDF WHERE "
                                                "READDEFINITIONID = ?"),
                                 {row.Value(QStringLiteral("DETAILID")).AsString()});
    if (!type.next())
        row.AddIssue(QStringLiteral("DETAILID"),
                     QStringLiteral("A flowsheet item must name an existing reading."));
    else if (type.value(0).toString() !=
             row.Value(QStringLiteral("FLOWSHEETDISPLAYITEMTYPE")).AsString())
        row.AddIssue(QStringLiteral("FLOWSHEETDISPLAYITEMTYPE"),
                     QStringLiteral("A flowsheet item must be of its reading's kind."));
}

// Built once on the first call and shared from then on, so its tables and rules must not depend on
// a session.
const TLocalRecordKind &FlowsheetKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("FlowsheetSvc");

        TDAServerTable editor;
        editor.Name = QStringLiteral("FlowsheetDisplayEditor");
        // A bare table name here, where the other tables give a SELECT; the field list below
        // therefore has to match columns of CHFLWDIS.
        editor.Source = QStringLiteral("CHFLWDIS");
        editor.KeyFields = {QStringLiteral("FLOWSHEETDISPLAYID")};
        editor.Fields = {
            ServerField("FLOWSHEETDISPLAYID", T::datString, 32, true),
            Captioned(ServerField("FLOWSHEETDISPLAYNAME", T::datString, 30, true),
                      "Flowsheet Display Name"),
            ServerField("FLOWSHEETDISPLAYINACTIVE", T::datString, 1),
            Captioned(ServerField("DEFAULTDISPLAY", T::datString, 1), "Default Display"),
            ServerField("DATESORTDESC", T::datString, 1)};
        schema->Tables.push_back(editor);

        TDAServerTable items;
        items.Name = QStringLiteral("FlowsheetDisplayItemsByFlowsheetDisplay");
        // The left join keeps an item whose definition is missing, with a null READNAME, so that
        // it can still be seen and removed. IMAGEINDEX is worked out from the type: 'V' gives 0,
        // 'L' gives 1 and anything else -1. The rowid settles items with equal ORDERID, so their
        // order stays the same between reads.
        items.Source = QStringLiteral(
            "SELECT i.FLOWSHEETDISPLAYITEMID, i.FLOWSHEETDISPLAYID, i.FLOWSHEETDISPLAYITEMTYPE, "
            "i.DETAILID, i.ORDERID, d.READNAME, CASE i.FLOWSHEETDISPLAYITEMTYPE WHEN 'V' THEN 0 "
            "WHEN 'L' THEN 1 ELSE -1 END AS IMAGEINDEX FROM CHFLWDDT i LEFT JOIN CHREADDF d ON "
            "d.READDEFINITIONID = i.DETAILID WHERE i.FLOWSHEETDISPLAYID = :FLOWSHEETDISPLAYID "
            "ORDER BY i.ORDERID, i.rowid");
        // Needed because the SELECT joins two tables; changes go to the items alone, never to
        // CHREADDF.
        items.UpdateTable = QStringLiteral("CHFLWDDT");
        items.Aliases = {QStringLiteral("i"), QStringLiteral("d")};
        items.KeyFields = {QStringLiteral("FLOWSHEETDISPLAYITEMID")};
        // READNAME and IMAGEINDEX are declared apart from the rest since they aren't columns of
        // CHFLWDDT: one comes from the join, the other from the CASE.
        items.Fields = {ServerField("FLOWSHEETDISPLAYITEMID", T::datString, 32, true),
                        ServerField("FLOWSHEETDISPLAYID", T::datString, 32, true),
                        ServerField("FLOWSHEETDISPLAYITEMTYPE", T::datString, 1),
                        ServerField("DETAILID", T::datString, 32, true),
                        ServerField("ORDERID", T::datInteger),
                        ClientFilledField("READNAME", T::datString, 100),
                        ClientFilledField("IMAGEINDEX", T::datInteger)};
        items.Rules.push_back(&CheckItem);
        schema->Tables.push_back(items);

        TDAServerTable active;
        active.Name = QStringLiteral("ActiveReadDefinitions");
        // Offers only definitions that are not marked inactive, whereas CheckItem accepts inactive
        // ones too, so existing items stay valid after their reading is retired.
        active.Source = QStringLiteral(
            "SELECT READDEFINITIONID, READNAME, READDEFINITIONTYPE FROM CHREADDF WHERE "
            "READDEFINITIONINACTIVE <> 'T' ORDER BY READNAME, READDEFINITIONID");
        active.KeyFields = {QStringLiteral("READDEFINITIONID")};
        active.Fields = {ReadOnlyField("READDEFINITIONID", T::datString, 32),
                         ReadOnlyField("READNAME", T::datString, 100),
                         ReadOnlyField("READDEFINITIONTYPE", T::datString, 1)};
        schema->Tables.push_back(active);

        TDAServerTable manager;
        manager.Name = QStringLiteral("FlowsheetDisplayManager");
        // With ShowAll at 1 the name and status conditions have no effect. Both are put in by one
        // arg call, which replaces in a single pass, so a percent sign inside the first condition
        // can't be taken for a place marker. Their parameters come from NameStatusParams in the
        // service's FlowsheetDisplayManager method.
        manager.Source =
            QStringLiteral("SELECT FLOWSHEETDISPLAYID, FLOWSHEETDISPLAYNAME, "
                           "FLOWSHEETDISPLAYINACTIVE, DEFAULTDISPLAY FROM CHFLWDIS WHERE :ShowAll "
                           "= 1 OR (%1 AND %2) ORDER BY FLOWSHEETDISPLAYNAME, FLOWSHEETDISPLAYID")
                .arg(NameCondition("FLOWSHEETDISPLAYNAME"),
                     ActiveCondition("FLOWSHEETDISPLAYINACTIVE"));
        manager.KeyFields = {QStringLiteral("FLOWSHEETDISPLAYID")};
        manager.Fields = {ReadOnlyField("FLOWSHEETDISPLAYID", T::datString, 32),
                          ReadOnlyField("FLOWSHEETDISPLAYNAME", T::datString, 30),
                          ReadOnlyField("FLOWSHEETDISPLAYINACTIVE", T::datString, 1),
                          ReadOnlyField("DEFAULTDISPLAY", T::datString, 1)};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = FlowsheetsDataID;
        kind.PermissionKey = FlowsheetsDataID;
        kind.Schema = schema;
        kind.GuardedMainTable = QStringLiteral("FlowsheetDisplayEditor");
        return kind;
    }();
    return Kind;
}

// A reading group's moment: its day with the time of day it was taken (stored either as a
// whole date-time or as the day's fraction).
constexpr char MomentSql[] = "(floor(g.READGROUPDATE) + COALESCE(g.READGROUPTIME - "
                             "floor(g.READGROUPTIME), 0))";

// Adds to the generic record service what spans several tables: CHFLWDIS holds the displays,
// CHFLWDDT their items and CHFLWPAT each patient's choice. The methods keep no state between
// calls; each goes back to the database.
class TFlowsheetService final : public TRecordKindService<TFlowsheetSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    void SetPatientFlowsheetID(qint32 PatientID, const QString &FlowsheetID) override {
        CheckPermission(1);
        const QSqlDatabase db = Server().Database().Database();
        // An empty ID is a valid request to drop the patient's choice, so only a real one is
        // looked up.
        if (!FlowsheetID.isEmpty() && !DisplayExists(db, FlowsheetID))
            throw EROException(
                QStringLiteral("There is no flowsheet display %1.").arg(FlowsheetID));
        // Keeps one row per patient: a first choice is inserted and a later one overwrites it,
        // which relies on PATIENTID being unique in CHFLWPAT. An empty ID is stored as null, and
        // GetPatientFlowsheetID then falls back to the default.
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO CHFLWPAT (PATIENTID, FLOWSHEETDISPLAYID) VALUES "
                                   "(?, ?) ON CONFLICT (PATIENTID) DO UPDATE SET "
                                   "FLOWSHEETDISPLAYID = excluded.FLOWSHEETDISPLAYID"),
                    {PatientID, FlowsheetID.isEmpty() ? QVariant() : QVariant(FlowsheetID)});
    }

    // The patient's own display, else the practice's default; empty without either.
    QString GetPatientFlowsheetID(qint32 PatientID) override {
        const QSqlDatabase db = Server().Database().Database();
        // Null and empty both count as no choice. A display the patient chose is returned even if
        // it is inactive; only the default has to be active.
        QSqlQuery own = LocalSqlRun(
            db,
            QStringLiteral("SELECT FLOWSHEETDISPLAYID FROM CHFLWPAT WHERE PATIENTID = ? AND "
                           "COALESCE(FLOWSHEETDISPLAYID, '') <> ''"),
            {PatientID});
        if (own.next())
            return own.value(0).toString();
        return DefaultDisplayID(db);
    }

    void SetDefaultFlowsheetID(const QString &FlowsheetID) override {
        CheckPermission(2);
        const QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        // An empty ID leaves no display marked. An unknown one is refused before anything is
        // written, as the UPDATE would otherwise match no row and seem to succeed.
        if (FlowsheetID.isEmpty())
            LocalSqlRun(db, QStringLiteral("UPDATE CHFLWDIS SET DEFAULTDISPLAY = 'F' WHERE "
                                           "DEFAULTDISPLAY = 'T'"));
        else if (!DisplayExists(db, FlowsheetID))
            throw EROException(
                QStringLiteral("There is no flowsheet display %1.").arg(FlowsheetID));
        else
            // The database's trigger clears the one marked before.
            LocalSqlRun(db,
                        QStringLiteral("UPDATE CHFLWDIS SET DEFAULTDISPLAY = 'T' WHERE "
                                       "FLOWSHEETDISPLAYID = ?"),
                        {FlowsheetID});
        transaction.Commit();
    }

    // Builds the grid for one of three selections: the default display, all readings the patient
    // has, or the display given by ID. FlowsheetDisplayID matters only for the last. When there is
    // no display to show, the result is empty lists, not an error.
    std::unique_ptr<TFlowsheetDataAllReadings>
    GetPatientFlowsheetDataAllReadings(qint32 PatientID,
                                       TFlowsheetSelectionType FlowsheetSelectionType,
                                       const QString &FlowsheetDisplayID) override {
        const QSqlDatabase db = Server().Database().Database();
        QString displayID = FlowsheetDisplayID;
        if (FlowsheetSelectionType == TFlowsheetSelectionType::fstDefaultFlowsheet)
            displayID = DefaultDisplayID(db);
        const bool all = FlowsheetSelectionType == TFlowsheetSelectionType::fstAllValues;
        auto result = std::make_unique<TFlowsheetDataAllReadings>();
        // Both lists are set before the first early return, so a caller can walk them in every
        // case.
        result->SetUniqueResultDates(new TFlowsheetDates());
        result->SetItems(new TFlowsheetItems());
        // Only a selection by display needs an ID; the selection of all values goes on without
        // one.
        if (!all && displayID.isEmpty())
            return result;

        // Stays false for all values, which have no display to take a sort order from, so their
        // dates run oldest first.
        bool descending = false;
        QSqlQuery rows(db);
        if (all) {
            // EXISTS gives each definition once however many values the patient has for it, where
            // a plain join would repeat it. It leaves out blank values just as the values query
            // below does, so no row is listed on the strength of a blank. Type 'V' comes first,
            // then the rest by ORDERID and name.
            rows = LocalSqlRun(
                db,
                QStringLiteral("SELECT d.READDEFINITIONID, d.READNAME, d.READDEFINITIONTYPE, "
                               "d.READDATATYPE FROM CHREADDF d WHERE EXISTS (SELECT 1 FROM "
                               "CHREADVL v JOIN CHREADGP g ON g.READGROUPID = v.READGROUPID "
                               "WHERE v.READDEFINITIONID = d.READDEFINITIONID AND g.PATIENTID = "
                               "? AND COALESCE(v.READVALUE, '') <> '') ORDER BY CASE "
                               "d.READDEFINITIONTYPE WHEN 'V' THEN 0 ELSE 1 END, d.ORDERID, "
                               "d.READNAME, d.READDEFINITIONID"),
                {PatientID});
        } else {
            QSqlQuery sort = LocalSqlRun(
                db,
                QStringLiteral("SELECT DATESORTDESC FROM CHFLWDIS WHERE FLOWSHEETDISPLAYID = ?"),
                {displayID});
            // An ID that matches no display ends here with the empty lists.
            if (!sort.next())
                return result;
            descending = sort.value(0).toString() == QLatin1String("T");
            sort.finish();
            // The inner join leaves out items whose definition is gone. Items the patient has no
            // readings for stay in, as rows without values, in the order the editor shows them.
            rows = LocalSqlRun(
                db,
                QStringLiteral("SELECT d.READDEFINITIONID, d.READNAME, d.READDEFINITIONTYPE, "
                               "d.READDATATYPE FROM CHFLWDDT i JOIN CHREADDF d ON "
                               "d.READDEFINITIONID = i.DETAILID WHERE i.FLOWSHEETDISPLAYID = ? "
                               "ORDER BY i.ORDERID, i.rowid"),
                {displayID});
        }
        // Holds a list per definition because a display may name the same reading twice, and each
        // of those rows must get the values. The pointers refer to items in the result, so they
        // are good only while it lives. The order of the rows comes from Items, not from this map.
        std::map<QString, std::vector<TFlowsheetItem *>> byDefinition;
        while (rows.next()) {
            TFlowsheetItem *item = result->Items()->Add();
            item->SetReadDefinitionID(rows.value(0).toString());
            item->SetReadDefinitionName(rows.value(1).toString());
            item->SetItemType(rows.value(2).toString());
            item->SetDataType(rows.value(3).toString());
            // Each item needs its list now, as the loop over the values adds to it without a
            // check.
            item->SetValues(new TFlowsheetItemValues());
            byDefinition[item->ReadDefinitionID()].push_back(item);
        }
        rows.finish();
        // Without rows there is nothing to attach values to, so the patient's readings aren't read
        // at all.
        if (byDefinition.empty())
            return result;

        // A day of 45000 with a time stored as 0.5 or as 45000.5 gives the moment 45000.5 either
        // way; without a time it gives 45000, midnight. The query must keep the alias g, which
        // MomentSql uses. Sorting by moment puts each item's values in order of time, and they
        // stay oldest first even when the dates are listed in descending order.
        QSqlQuery values = LocalSqlRun(
            db,
            QStringLiteral("SELECT v.READDEFINITIONID, %1 AS MOMENT, v.READVALUE, "
                           "COALESCE(v.ABNORMAL, '') FROM CHREADVL v JOIN CHREADGP g ON "
                           "g.READGROUPID = v.READGROUPID WHERE g.PATIENTID = ? AND "
                           "COALESCE(v.READVALUE, '') <> '' ORDER BY MOMENT, g.READGROUPID, "
                           "v.ORDERID, v.rowid")
                .arg(QLatin1String(MomentSql)),
            {PatientID});
        // Sorts the moments and drops repeats, which works on doubles only because each is rounded
        // the same way first.
        std::set<double> moments;
        while (values.next()) {
            const auto found = byDefinition.find(values.value(0).toString());
            // A reading outside the selection is skipped before its moment is noted, so it can't
            // produce an empty column.
            if (found == byDefinition.end())
                continue;
            // To the minute, so that one moment read twice makes one column.
            const double moment = std::round(values.value(1).toDouble() * 1440.0) / 1440.0;
            // A reading at 12:00:10 on day 45000 is 64800720.17 minutes, which rounds to 64800720
            // and gives 45000.5, the same as one at 12:00:00; one at 12:00:40 goes to 12:01. The
            // same rounded number goes into the column dates and the values, so the two can be
            // matched by equality.
            moments.insert(moment);
            for (TFlowsheetItem *item : found->second) {
                // Two values of one reading within the same minute are both kept and carry the
                // same date.
                TFlowsheetItemValue *value = item->Values()->Add();
                value->SetReadValueDate(TDateTime(moment));
                value->SetValue(values.value(2).toString());
                value->SetAbnormal(values.value(3).toString());
            }
        }
        // The set is ascending by nature, so the descending order is had by walking it backwards.
        if (descending)
            for (auto it = moments.rbegin(); it != moments.rend(); ++it)
                result->UniqueResultDates()->Add(TDateTime(*it));
        else
            for (const double moment : moments)
                result->UniqueResultDates()->Add(TDateTime(moment));
        return result;
    }

    std::unique_ptr<TFlowsheetDisplays> GetFlowsheetDisplays() override {
        auto result = std::make_unique<TFlowsheetDisplays>();
        // Lists active displays only; the ID settles the order of those that share a name.
        QSqlQuery rows = LocalSqlRun(
            Server().Database().Database(),
            QStringLiteral("SELECT FLOWSHEETDISPLAYID, FLOWSHEETDISPLAYNAME FROM CHFLWDIS WHERE "
                           "FLOWSHEETDISPLAYINACTIVE <> 'T' ORDER BY FLOWSHEETDISPLAYNAME, "
                           "FLOWSHEETDISPLAYID"));
        while (rows.next()) {
            TFlowsheetDisplay *display = result->Add();
            display->SetFlowsheetDisplayID(rows.value(0).toString());
            display->SetFlowsheetDisplayName(rows.value(1).toString());
        }
        return result;
    }

    void GetFlowsheetDisplayNameAndSort(const QString &FlowsheetDisplayID, QString &DisplayName,
                                        bool &SortDesc) override {
        // Both outputs are reset first, so an unknown ID yields an empty name and ascending order,
        // not whatever the caller had in them.
        DisplayName.clear();
        SortDesc = false;
        QSqlQuery row = LocalSqlRun(Server().Database().Database(),
                                    QStringLiteral("SELECT FLOWSHEETDISPLAYNAME, DATESORTDESC FROM "
                                                   "CHFLWDIS WHERE FLOWSHEETDISPLAYID = ?"),
                                    {FlowsheetDisplayID});
        if (row.next()) {
            DisplayName = row.value(0).toString();
            // Only 'T' means descending; an empty or null flag counts as ascending.
            SortDesc = row.value(1).toString() == QLatin1String("T");
        }
    }

    // Patients who had chosen the display go back to the default.
    void DeleteFlowsheetDisplay(const QString &FlowsheetDisplayID) override {
        CheckPermission(8);
        const QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        // Items and patients' choices go before the display itself, so no step leaves them
        // pointing at a display that is gone. The default mark is part of the display's row and
        // goes with it; if this was the default, DefaultDisplayID returns an empty ID until
        // another is marked.
        LocalSqlRun(db, QStringLiteral("DELETE FROM CHFLWDDT WHERE FLOWSHEETDISPLAYID = ?"),
                    {FlowsheetDisplayID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM CHFLWPAT WHERE FLOWSHEETDISPLAYID = ?"),
                    {FlowsheetDisplayID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM CHFLWDIS WHERE FLOWSHEETDISPLAYID = ?"),
                    {FlowsheetDisplayID});
        transaction.Commit();
    }

    std::unique_ptr<TROBinaryMemoryStream>
    FlowsheetDisplayManager(TFlowsheetDisplayManagerSearch *Search) override {
        CheckPermission(1);
        TFlowsheetDisplayManagerSearch empty;
        // A null search is replaced by a freshly made one, so the list then runs with that class's
        // initial values. The stand-by object is a local of its own because s refers to it until
        // the table has been read.
        const TFlowsheetDisplayManagerSearch &s = Search ? *Search : empty;
        return ReadTable(QStringLiteral("FlowsheetDisplayManager"),
                         NameStatusParams(s.ShowAll(), s.FlowsheetDisplayName(), s.ActiveStatus()));
    }

private:
    // Counts inactive displays as existing, so one can still be assigned to a patient or marked as
    // default.
    static bool DisplayExists(const QSqlDatabase &db, const QString &id) {
        return LocalSqlRun(
                   db, QStringLiteral("SELECT 1 FROM CHFLWDIS WHERE FLOWSHEETDISPLAYID = ?"), {id})
            .next();
    }
    // A marked display that is inactive is passed over, which leaves no default even though the
    // mark remains. LIMIT 1 keeps the answer to one row.
    static QString DefaultDisplayID(const QSqlDatabase &db) {
        QSqlQuery row = LocalSqlRun(
            db, QStringLiteral("SELECT FLOWSHEETDISPLAYID FROM CHFLWDIS WHERE DEFAULTDISPLAY = 'T' "
                               "AND FLOWSHEETDISPLAYINACTIVE <> 'T' LIMIT 1"));
        return row.next() ? row.value(0).toString() : QString();
    }
};

} // namespace

// Joins the shared kind to a factory for the service, so both must describe the same tables: the
// service reads FlowsheetDisplayManager by its name in the schema.
void RegisterFlowsheetServices(TLocalServer &server) {
    RegisterRecordKind(server, FlowsheetKind(), RecordKindServiceFactory<TFlowsheetService>());
}
