/*
 * Describes the tables of reading definitions and vital groups to the server and answers the
 * searches and deletes of their managers. Each half has a function that builds its record kind, a
 * rule that checks edited rows, and a service class; RegisterReadingServices registers both pairs.
 * Edits pass through the schema's tables and their rules, while the deletes run SQL directly in a
 * transaction. The halves meet in the links table CHVTLINK: a group lists vital definitions there,
 * and deleting a definition takes its links out and renumbers the groups that had it.
 */
#include "ReadingServices.h"

#include "ChartsTableRights.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "KVSvrCharts_Intf.h"

#include "RO/Exceptions.h"

#include <QSqlQuery>

namespace {

using T = TDADataType;

// This ID and the next each serve as data ID and as permission key, so definitions and groups are
// guarded by separate rights.
const QString ReadDefinitionsDataID = QStringLiteral("Vital/Lab Readings");
const QString VitalGroupsDataID = QStringLiteral("Vital Groups");

using ChartsTableRights::ActiveCondition;
using ChartsTableRights::NameCondition;
using ChartsTableRights::NameStatusParams;

// -- reading definitions

std::vector<TDAServerField> DefinitionFields() {
    // AUTOCALCSCRIPT holds a definition's formula, in which other readings stand as their ID in
    // braces. DeleteReadDefinition searches it in that form, so a change in how formulas are
    // stored must be made there too.
    return {ServerField("READDEFINITIONID", T::datString, 32, true),
            Captioned(ServerField("READNAME", T::datString, 200, true), "Reading Name"),
            ServerField("READDATATYPE", T::datString, 1, true),
            ServerField("READDEFINITIONTYPE", T::datString, 1, true),
            ServerField("ORDERID", T::datInteger),
            ServerField("CRITERIASEX", T::datString, 1),
            ServerField("AUTOCALC", T::datString, 1),
            ServerField("READDEFINITIONINACTIVE", T::datString, 1),
            ServerField("UNITID", T::datString, 32),
            ServerField("AUTOCALCSCRIPT", T::datMemo),
            ServerField("MAPVALUE", T::datString, 6),
            ServerField("ITEMLISTVALUES", T::datMemo),
            ServerField("LOINC", T::datString, 20)};
}

// Formulas as the user writes them name readings by their names: two active definitions of
// one kind may not share one. Deleting goes through DeleteReadDefinition, which keeps the
// groups and formulas whole.
void CheckDefinition(TDARuleRow &row) {
    // Adds an issue for any delete that comes in through the editor table. DeleteReadDefinition is
    // not stopped by this, as it deletes with SQL and not through the table that carries the rule.
    if (row.ChangeType() == TDAChangeType::ctDelete) {
        row.AddIssue(QStringLiteral("READDEFINITIONID"),
                     QStringLiteral("A reading definition is deleted from the reading manager."));
        return;
    }
    // An inactive definition may share its name with an active one. If it is made active again the
    // row no longer leaves here, and its name is compared like that of a new one.
    if (row.IsBlank(QStringLiteral("READNAME")) ||
        row.Value(QStringLiteral("READDEFINITIONINACTIVE")).AsString() == QLatin1String("T"))
        return;
    const QString name = row.Value(QStringLiteral("READNAME")).AsString().trimmed();
    // Compares without regard to case or outer blanks, so " weight " clashes with "Weight". The
    // row's own ID is excluded, otherwise saving an existing definition would find itself. The
    // type is part of the test, so a vital and a lab reading may have the same name.
    QSqlQuery other =
        LocalSqlRun(row.Database(),
                    QStringLiteral("SELECT READNAME FROM CHREADDF WHERE READDEFINITIONID <> ? AND "
                                   "READDEFINITIONTYPE = ? AND READDEFINITIONINACTIVE <> 'T' AND "
                                   "UPPER(TRIM(READNAME)) = UPPER(?)"),
                    {row.Value(QStringLiteral("READDEFINITIONID")).AsString(),
                     row.Value(QStringLiteral("READDEFINITIONTYPE")).AsString(), name});
    // The message shows the name as the other definition has it stored, which can differ in case
    // from what the user typed.
    if (other.next())
        row.AddIssue(QStringLiteral("READNAME"),
                     QStringLiteral("There is already an active reading named \"%1\".  Each "
                                    "active reading needs a name of its own, since formulas "
                                    "name readings by it.")
                         .arg(other.value(0).toString()));
}

// Built once on the first call and then shared, with the rule attached to the editor table only;
// the other two tables here are lists to read.
const TLocalRecordKind &ReadDefinitionKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("ReadDefinitionSvc");

        TDAServerTable editor;
        editor.Name = QStringLiteral("ReadDefinitionEditor");
        editor.Source = QStringLiteral("CHREADDF");
        editor.KeyFields = {QStringLiteral("READDEFINITIONID")};
        editor.Fields = DefinitionFields();
        editor.Rules.push_back(&CheckDefinition);
        schema->Tables.push_back(editor);

        // Fixed to active vital definitions and takes no parameters, so it lists the same rows
        // whatever the manager's search is set to.
        TDAServerTable active;
        active.Name = QStringLiteral("ActiveVitalReadDefinitions");
        active.Source = QStringLiteral(
            "SELECT READDEFINITIONID, READNAME, READDATATYPE FROM CHREADDF WHERE "
            "READDEFINITIONTYPE = 'V' AND READDEFINITIONINACTIVE <> 'T' ORDER BY READNAME");
        active.KeyFields = {QStringLiteral("READDEFINITIONID")};
        active.Fields = {ServerField("READDEFINITIONID", T::datString, 32),
                         ServerField("READNAME", T::datString, 100),
                         ServerField("READDATATYPE", T::datString, 1)};
        schema->Tables.push_back(active);

        // The kind (V, L or empty for both) holds also when every row is asked for.
        TDAServerTable manager;
        manager.Name = QStringLiteral("ReadDefinitionManager");
        // With type L and ShowAll 1 this gives all lab definitions, inactive ones too; with
        // ShowAll off, name and status must match as well. The left join keeps definitions without
        // a unit, whose UNITNAME is then null. A type other than V or L gets picture -1.
        manager.Source =
            QStringLiteral(
                "SELECT d.READDEFINITIONID, d.READNAME, d.READDATATYPE, d.READDEFINITIONTYPE, "
                "d.CRITERIASEX, d.READDEFINITIONINACTIVE, d.UNITID, u.UNITNAME, d.MAPVALUE, CASE "
                "d.READDEFINITIONTYPE WHEN 'V' THEN 0 WHEN 'L' THEN 1 ELSE -1 END AS IMAGEINDEX "
                "FROM "
                "CHREADDF d LEFT JOIN Units u ON u.UNITID = d.UNITID WHERE (:DefinitionType = "
                "'' OR d.READDEFINITIONTYPE = :DefinitionType) AND (:ShowAll = 1 OR (%1 AND %2)) "
                "ORDER BY d.READNAME, d.READDEFINITIONID")
                .arg(NameCondition("d.READNAME"), ActiveCondition("d.READDEFINITIONINACTIVE"));
        // The two prefixes used in the SELECT above; a table joined there under another alias
        // belongs in this list too.
        manager.Aliases = {QStringLiteral("d"), QStringLiteral("u")};
        manager.KeyFields = {QStringLiteral("READDEFINITIONID")};
        manager.Fields = {ReadOnlyField("READDEFINITIONID", T::datString, 32),
                          ReadOnlyField("READNAME", T::datString, 100),
                          ReadOnlyField("READDATATYPE", T::datString, 1),
                          ReadOnlyField("READDEFINITIONTYPE", T::datString, 1),
                          ReadOnlyField("CRITERIASEX", T::datString, 1),
                          ReadOnlyField("READDEFINITIONINACTIVE", T::datString, 1),
                          ReadOnlyField("UNITID", T::datString, 32),
                          ReadOnlyField("UNITNAME", T::datString, 50),
                          ReadOnlyField("MAPVALUE", T::datString, 6),
                          // The manager's picture: 0 vitals, 1 labs.
                          ReadOnlyField("IMAGEINDEX", T::datInteger)};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = ReadDefinitionsDataID;
        kind.PermissionKey = ReadDefinitionsDataID;
        kind.Schema = schema;
        kind.GuardedMainTable = QStringLiteral("ReadDefinitionEditor");
        return kind;
    }();
    return Kind;
}

// The links of a group numbered 0, 1, 2... in their order.
void RenumberLinks(const QSqlDatabase &db, const QString &vitalGroupID) {
    // Ties in ORDERID are settled by rowid, so links with equal numbers get a definite order and a
    // second run changes nothing.
    QSqlQuery links = LocalSqlRun(db,
                                  QStringLiteral("SELECT VITALLINKID, ORDERID FROM CHVTLINK WHERE "
                                                 "VITALGROUPID = ? ORDER BY ORDERID, rowid"),
                                  {vitalGroupID});
    // The links are read completely before the first update, because the updates change the very
    // column the query sorts by.
    std::vector<std::pair<QString, int>> order;
    while (links.next())
        order.emplace_back(links.value(0).toString(), links.value(1).toInt());
    links.finish();
    // Only links whose number is off are written. With 0, 1, 3 left after a delete, the first two
    // stay untouched and the third becomes 2.
    for (int i = 0; i < int(order.size()); ++i)
        if (order[size_t(i)].second != i)
            LocalSqlRun(db, QStringLiteral("UPDATE CHVTLINK SET ORDERID = ? WHERE VITALLINKID = ?"),
                        {i, order[size_t(i)].first});
}

// Needs nothing beyond what the base class holds, so it takes over its constructors and can be
// made by the standard factory.
class TReadDefinitionService final : public TRecordKindService<TReadDefinitionSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Turns the search object into the named parameters of the manager's query; a null Search is
    // replaced by one with the default values.
    std::unique_ptr<TROBinaryMemoryStream>
    ReadDefinitionManager(TReadDefinitionManagerSearch *Search) override {
        CheckPermission(1);
        TReadDefinitionManagerSearch empty;
        const TReadDefinitionManagerSearch &s = Search ? *Search : empty;
        // Only the two special search types set a letter. Any other search type leaves it empty,
        // which the query takes as both kinds.
        QString type;
        if (s.SearchType() == TReadDefinitionSearchType::rdstVitalReadDefsOnly)
            type = QStringLiteral("V");
        else if (s.SearchType() == TReadDefinitionSearchType::rdstLabReadDefsOnly)
            type = QStringLiteral("L");
        auto params = NameStatusParams(s.ShowAll(), s.ReadName(), s.ActiveStatus());
        // Added to the name and status parameters under the name the SQL uses. The query mentions
        // :DefinitionType twice, but one entry here serves both places.
        params.emplace_back(QStringLiteral("DefinitionType"), Variant(type));
        return ReadTable(QStringLiteral("ReadDefinitionManager"), params);
    }

    // First looks for three reasons to refuse, which are recorded values, formulas and lab tests,
    // and only then removes what hangs on the definition and the definition itself. Each refusal
    // throws before anything is deleted, with a message the user can act on. Checks and deletes
    // share one transaction, so they stand or fall together.
    void DeleteReadDefinition(const QString &ReadDefinitionID) override {
        CheckPermission(8);
        const QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        // Only whether a value exists matters, so the query stops at the first one.
        if (LocalSqlRun(db,
                        QStringLiteral("SELECT 1 FROM CHREADVL WHERE READDEFINITIONID = ? "
                                       "LIMIT 1"),
                        {ReadDefinitionID})
                .next())
            throw EROException(QStringLiteral(
                "This reading cannot be deleted: readings have been recorded for it.  Mark it "
                "inactive instead."));
        // The braces are part of the search text, so an ID R1 is not found inside {R10}. instr
        // takes the text literally, where LIKE would treat a percent sign or underscore as a
        // wildcard. The definition's own formula is left out, so naming itself does not block the
        // delete, while formulas of inactive definitions still count.
        QSqlQuery users = LocalSqlRun(
            db,
            QStringLiteral("SELECT READNAME FROM CHREADDF WHERE READDEFINITIONID <> ? AND "
                           "instr(UPPER(COALESCE(AUTOCALCSCRIPT, '')), UPPER(?)) > 0 ORDER BY "
                           "READNAME"),
            {ReadDefinitionID, QStringLiteral("{") + ReadDefinitionID + QStringLiteral("}")});
        QStringList names;
        while (users.next())
            names << users.value(0).toString();
        // Ends the query, so no open read remains on CHREADDF when the deletes below reach that
        // table.
        users.finish();
        if (!names.isEmpty())
            throw EROException(QStringLiteral("This reading cannot be deleted: the formula of %1 "
                                              "uses it.")
                                   .arg(names.join(QStringLiteral(", "))));
        // DISTINCT names a test once, even when the reading is linked to it more than once.
        QSqlQuery tests = LocalSqlRun(
            db,
            QStringLiteral("SELECT DISTINCT t.LABTESTNAME FROM CHLBTESTLINK l JOIN CHLBTEST t ON "
                           "t.LABTESTID = l.LABTESTID WHERE l.READDEFINITIONID = ? ORDER BY "
                           "t.LABTESTNAME"),
            {ReadDefinitionID});
        // Uses the list from the formula check again. It is empty at this point because any name
        // in it would have thrown above, so that throw has to stay ahead of this loop.
        while (tests.next())
            names << tests.value(0).toString();
        tests.finish();
        if (!names.isEmpty())
            throw EROException(QStringLiteral("This reading cannot be deleted: it is an item of "
                                              "the lab test %1.")
                                   .arg(names.join(QStringLiteral(", "))));
        // The groups are noted before their links go, as afterwards nothing would tell which of
        // them have a gap to close.
        QSqlQuery groups = LocalSqlRun(
            db,
            QStringLiteral("SELECT DISTINCT VITALGROUPID FROM CHVTLINK WHERE READDEFINITIONID = ?"),
            {ReadDefinitionID});
        QStringList linked;
        while (groups.next())
            linked << groups.value(0).toString();
        groups.finish();
        LocalSqlRun(db, QStringLiteral("DELETE FROM CHVTLINK WHERE READDEFINITIONID = ?"),
                    {ReadDefinitionID});
        // Closes the gap in each group that had the reading: if it stood at 1 between links 0 and
        // 2, the last one moves from 2 to 1. Groups without the reading are not touched.
        for (const QString &group : linked)
            RenumberLinks(db, group);
        // What labs kept for it when it was still an item of a test they offer.
        LocalSqlRun(db, QStringLiteral("DELETE FROM CHLABTESTITEM WHERE READDEFINITIONID = ?"),
                    {ReadDefinitionID});
        // The definition goes last, after the rows that point to it.
        LocalSqlRun(db, QStringLiteral("DELETE FROM CHREADDF WHERE READDEFINITIONID = ?"),
                    {ReadDefinitionID});
        transaction.Commit();
    }
};

// -- vital groups

// Only vital definitions are readings of a vital group.
void CheckLink(TDARuleRow &row) {
    // Removing a link needs no check, and a link whose definition is no longer a vital one can
    // still be taken out of its group.
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    // An ID without a definition finds no row either and gets the same message. The active flag is
    // not asked for, so a group can keep and save links to vital readings that were made inactive
    // later.
    if (!LocalSqlRun(row.Database(),
                     QStringLiteral("SELECT 1 FROM CHREADDF WHERE READDEFINITIONID = ? AND "
                                    "READDEFINITIONTYPE = 'V'"),
                     {row.Value(QStringLiteral("READDEFINITIONID")).AsString()})
             .next())
        row.AddIssue(QStringLiteral("READDEFINITIONID"),
                     QStringLiteral("Only vital readings can be part of a vital group."));
}

// Like ReadDefinitionKind, built on first use and kept. Here the rule sits on the links table and
// not on the group's own.
const TLocalRecordKind &VitalGroupKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("VitalGroupSvc");

        TDAServerTable editor;
        editor.Name = QStringLiteral("VitalGroupEditor");
        editor.Source = QStringLiteral("CHVTGRP");
        editor.KeyFields = {QStringLiteral("VITALGROUPID")};
        editor.Fields = {
            ServerField("VITALGROUPID", T::datString, 32, true),
            Captioned(ServerField("VITALGROUPNAME", T::datString, 30, true), "Vital Group Name"),
            ServerField("VITALGROUPINACTIVE", T::datString, 1)};
        schema->Tables.push_back(editor);

        // Joins the reading's name to each link for display. Changes go to CHVTLINK alone, which
        // is why READNAME and IMAGEINDEX, which do not come from that table, are declared as
        // client filled fields. The left join still shows a link whose definition is missing, with
        // no name.
        TDAServerTable links;
        links.Name = QStringLiteral("VitalGroupLinks");
        links.Source = QStringLiteral(
            "SELECT l.VITALLINKID, l.VITALGROUPID, l.READDEFINITIONID, d.READNAME, l.ORDERID, "
            "l.COPYPREVIOUSVALUE, 0 AS IMAGEINDEX FROM CHVTLINK l LEFT JOIN CHREADDF d ON "
            "d.READDEFINITIONID = "
            "l.READDEFINITIONID WHERE l.VITALGROUPID = :VITALGROUPID ORDER BY l.ORDERID, "
            "l.rowid");
        // Needed because Source is a join, which does not by itself say which of its tables takes
        // the changes.
        links.UpdateTable = QStringLiteral("CHVTLINK");
        links.Aliases = {QStringLiteral("l"), QStringLiteral("d")};
        links.KeyFields = {QStringLiteral("VITALLINKID")};
        links.Fields = {ServerField("VITALLINKID", T::datString, 32, true),
                        ServerField("VITALGROUPID", T::datString, 32, true),
                        ServerField("READDEFINITIONID", T::datString, 32, true),
                        ClientFilledField("READNAME", T::datString, 100),
                        ServerField("ORDERID", T::datInteger),
                        ServerField("COPYPREVIOUSVALUE", T::datString, 1),
                        // The vitals picture, also on the links the editor adds.
                        ClientFilledField("IMAGEINDEX", T::datInteger)};
        links.Rules.push_back(&CheckLink);
        schema->Tables.push_back(links);

        // Close to the list in ReadDefinitionKind but a table of its own: the name has one more
        // "s", and there is no READDATATYPE. A client has to ask each service for its own
        // spelling.
        TDAServerTable active;
        active.Name = QStringLiteral("ActiveVitalsReadDefinitions");
        active.Source = QStringLiteral(
            "SELECT READDEFINITIONID, READNAME FROM CHREADDF WHERE READDEFINITIONTYPE = 'V' AND "
            "READDEFINITIONINACTIVE <> 'T' ORDER BY READNAME");
        active.KeyFields = {QStringLiteral("READDEFINITIONID")};
        active.Fields = {ServerField("READDEFINITIONID", T::datString, 32),
                         ServerField("READNAME", T::datString, 100)};
        schema->Tables.push_back(active);

        // Has no type filter, since groups are not divided into kinds. ID as second sort column
        // gives groups of the same name a fixed order.
        TDAServerTable manager;
        manager.Name = QStringLiteral("VitalGroupManager");
        manager.Source =
            QStringLiteral("SELECT VITALGROUPID, VITALGROUPNAME, VITALGROUPINACTIVE "
                           "FROM CHVTGRP WHERE :ShowAll = 1 OR (%1 AND %2) ORDER BY "
                           "VITALGROUPNAME, VITALGROUPID")
                .arg(NameCondition("VITALGROUPNAME"), ActiveCondition("VITALGROUPINACTIVE"));
        manager.KeyFields = {QStringLiteral("VITALGROUPID")};
        manager.Fields = {ReadOnlyField("VITALGROUPID", T::datString, 32),
                          ReadOnlyField("VITALGROUPNAME", T::datString, 30),
                          ReadOnlyField("VITALGROUPINACTIVE", T::datString, 1)};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = VitalGroupsDataID;
        kind.PermissionKey = VitalGroupsDataID;
        kind.Schema = schema;
        kind.GuardedMainTable = QStringLiteral("VitalGroupEditor");
        return kind;
    }();
    return Kind;
}

// Takes the base constructors as they are, like TReadDefinitionService, and keeps no state between
// calls.
class TVitalGroupService final : public TRecordKindService<TVitalGroupSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream>
    VitalGroupManager(TVitalGroupManagerSearch *Search) override {
        CheckPermission(1);
        // Has to outlive the reference below, which points to it when the caller passes no search.
        TVitalGroupManagerSearch empty;
        const TVitalGroupManagerSearch &s = Search ? *Search : empty;
        return ReadTable(QStringLiteral("VitalGroupManager"),
                         NameStatusParams(s.ShowAll(), s.VitalGroupName(), s.ActiveStatus()));
    }

    // The readings entered with the group keep its ID in DETAILID: what was recorded stays.
    void DeleteVitalGroup(const QString &VitalGroupID) override {
        CheckPermission(8);
        const QSqlDatabase db = Server().Database().Database();
        // Links and group go in one transaction, links first, so a failure between the two does
        // not leave a group stripped of its readings. The reading definitions themselves are not
        // touched and stay available to other groups.
        TLocalTransaction transaction(db);
        LocalSqlRun(db, QStringLiteral("DELETE FROM CHVTLINK WHERE VITALGROUPID = ?"),
                    {VitalGroupID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM CHVTGRP WHERE VITALGROUPID = ?"),
                    {VitalGroupID});
        transaction.Commit();
    }
};

} // namespace

// Both services need only the server, the kind and the session, so the general factory can make
// them; the kinds are static and outlast this call.
void RegisterReadingServices(TLocalServer &server) {
    RegisterRecordKind(server, ReadDefinitionKind(),
                       RecordKindServiceFactory<TReadDefinitionService>());
    RegisterRecordKind(server, VitalGroupKind(), RecordKindServiceFactory<TVitalGroupService>());
}
