/*
 * Serves procedure codes with their types, fee schedules, and the place- and type-of-service code
 * collections out of the local SQL database. Each record kind is a description built once, on
 * first use: a schema of named tables, a data ID, a permission key and, for some kinds, the
 * columns of a lookup. The service classes work on top of these descriptions, reading tables by
 * name with bound parameters and running deletes as their own SQL after a permission check. The
 * registration function at the end ties kinds to services and adds the lookups that have no
 * service registration of their own.
 */
#include "ProcedureServices.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SelectDataServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <QSqlQuery>

namespace {

using T = TDADataType;

// Each of these texts is used both as a data ID and as a permission key, so changing one also
// changes which right is asked for.
const QString ProcedureDataID = QStringLiteral("Procedure Codes");
const QString FeeScheduleDataID = QStringLiteral("FEESCHEDULES");
const QString POSDataID = QStringLiteral("POS Codes");
const QString TOSDataID = QStringLiteral("TOS Codes");

// -- procedure types: served by the procedures' service, guarded by a permission of their own

const QString ProcedureTypeDataID = QStringLiteral("Procedure Types");

// Only the identity needed for rights checks is filled in: no schema, no lookup columns, and the
// kind is never registered. UpdateData and DeleteProcedureType pass it in place of ProcedureKind,
// whose permission key is a different one.
const TLocalRecordKind &ProcedureTypeRights() {
    static const TLocalRecordKind Kind = [] {
        TLocalRecordKind kind;
        kind.DataID = ProcedureTypeDataID;
        kind.PermissionKey = ProcedureTypeDataID;
        return kind;
    }();
    return Kind;
}

// Appends to the caller's schema in place, which puts the type tables under the same service name
// as the procedures. It has to run while the schema is still being built, before the kind takes
// hold of it.
void AddProcedureTypeTables(TDAServiceSchema &schema) {
    TDAServerTable manager;
    manager.Name = QStringLiteral("ProcedureTypeManager");
    manager.Source = QStringLiteral("SELECT PROCTYPEID, PROCTYPENAME FROM ProcType ORDER BY "
                                    "PROCTYPENAME");
    manager.KeyFields = {QStringLiteral("PROCTYPEID")};
    manager.Fields = {ServerField("PROCTYPEID", T::datString, 32),
                      ServerField("PROCTYPENAME", T::datString, 50)};
    schema.Tables.push_back(manager);

    TDAServerTable editor;
    editor.Name = QStringLiteral("ProcedureTypeEditor");
    editor.Source = QStringLiteral("ProcType");
    editor.KeyFields = {QStringLiteral("PROCTYPEID")};
    editor.Fields = {
        ServerField("PROCTYPEID", T::datString, 32, true),
        Captioned(ServerField("PROCTYPENAME", T::datString, 50, true), "Procedure Type Name")};
    schema.Tables.push_back(editor);

    // One row per procedure of the type; writing a row moves the procedure to the row's type.
    TDAServerTable links;
    // The key is the procedure alone, without the type. Giving a row another PROCTYPEID therefore
    // changes that procedure's existing row instead of adding a second one beside it.
    links.Name = QStringLiteral("ProceduresMatchingType");
    // The inner join drops a link whose procedure is not in ProcCode, while the left join keeps a
    // link whose type row is missing and gives it a NULL type name. PREVIOUSTYPENAME is simply the
    // type's name at the time of reading, so a client that changes PROCTYPEID still has the old
    // name to show.
    links.Source = QStringLiteral(
        "SELECT l.PROCEDURECODEID AS PROCEDURECODEID, p.ProcedureCode AS PROCEDURECODE, "
        "p.ProcedureCodeName AS PROCEDURECODENAME, l.PROCTYPEID AS PROCTYPEID, "
        "t.PROCTYPENAME AS PREVIOUSTYPENAME FROM ProcTypeLink l JOIN ProcCode p ON "
        "p.ProcedureCodeID = l.PROCEDURECODEID LEFT JOIN ProcType t ON t.PROCTYPEID = "
        "l.PROCTYPEID WHERE l.PROCTYPEID = :PROCTYPEID ORDER BY p.ProcedureCode");
    // The source is a join over three tables, so the one table that takes the changes has to be
    // named. Code, name and previous type name come from the other two tables.
    links.UpdateTable = QStringLiteral("ProcTypeLink");
    links.KeyFields = {QStringLiteral("PROCEDURECODEID")};
    links.Fields = {ServerField("PROCEDURECODEID", T::datInteger, 0, true),
                    ClientFilledField("PROCEDURECODE", T::datString, 10),
                    ClientFilledField("PROCEDURECODENAME", T::datString, 252),
                    ServerField("PROCTYPEID", T::datString, 32, true),
                    ClientFilledField("PREVIOUSTYPENAME", T::datString, 50)};
    // Checks that the target type exists. Deleted rows are let through because they no longer
    // point to a type, and a blank PROCTYPEID is left alone because there is nothing to look up.
    // For example, an inserted row with type 'X' runs the count for 'X'; a result of 0 puts an
    // issue on the PROCTYPEID field.
    links.Rules.push_back([](TDARuleRow &row) {
        if (row.ChangeType() == TDAChangeType::ctDelete ||
            row.IsBlank(QStringLiteral("PROCTYPEID")))
            return;
        QSqlQuery q = LocalSqlRun(row.Database(),
                                  QStringLiteral("SELECT COUNT(*) FROM ProcType WHERE "
                                                 "PROCTYPEID = ?"),
                                  {VarToStr(row.Value(QStringLiteral("PROCTYPEID")))});
        if (!q.next() || q.value(0).toInt() == 0)
            row.AddIssue(QStringLiteral("PROCTYPEID"), QStringLiteral("The procedure type does "
                                                                      "not exist"));
    });
    schema.Tables.push_back(links);
}

// -- procedures

const TLocalRecordKind &ProcedureKind() {
    // The static is built by the first call and shared afterwards, so the returned reference stays
    // valid while the program runs and later calls cost nothing.
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("ProcedureSvc");
        // The patterns come escaped and upper-cased; an empty one matches everything.
        TDAServerTable manager;
        manager.Name = QStringLiteral("ProcedureManager");
        // ShowAll = 1 bypasses all the other conditions; otherwise code, name and status must all
        // match. With ShowAll 0, an empty code pattern, name pattern 'EXAM' and status 1, the
        // result is the procedures whose name contains "exam" and whose inactive flag is not 'T'.
        // Status 0 does not filter, 2 keeps only the 'T' rows, and any other number matches
        // nothing. The doubled backslash is C++ escaping: SQL sees a single one as the ESCAPE
        // character.
        manager.Source = QStringLiteral(
            "SELECT p.ProcedureCodeID AS PROCEDURECODEID, p.ProcedureCode AS PROCEDURECODE, "
            "p.ProcedureCodeName AS PROCEDURECODENAME, "
            "p.ProcedureCodeInactive AS PROCEDURECODEINACTIVE, t.PROCTYPENAME AS PROCTYPENAME "
            "FROM ProcCode p LEFT JOIN ProcType t ON t.PROCTYPEID = p.PROCTYPEID "
            "WHERE :ShowAll = 1 OR ("
            "(:CodePattern = '' OR UPPER(p.ProcedureCode) LIKE '%' || :CodePattern || '%' "
            "ESCAPE '\\') AND (:NamePattern = '' OR UPPER(p.ProcedureCodeName) LIKE '%' || "
            ":NamePattern || '%' ESCAPE '\\') AND (:ActiveStatus = 0 OR (:ActiveStatus = 1 AND "
            "p.ProcedureCodeInactive <> 'T') OR (:ActiveStatus = 2 AND "
            "p.ProcedureCodeInactive = 'T'))) ORDER BY p.ProcedureCode");
        manager.KeyFields = {QStringLiteral("PROCEDURECODEID")};
        manager.Fields = {ServerField("PROCEDURECODEID", T::datInteger),
                          ServerField("PROCEDURECODE", T::datString, 10),
                          ServerField("PROCEDURECODENAME", T::datString, 252),
                          ServerField("PROCEDURECODEINACTIVE", T::datString, 1),
                          ServerField("PROCTYPENAME", T::datString, 50)};
        schema->Tables.push_back(manager);
        // The types' tables join this schema because the procedures' service answers for them too.
        AddProcedureTypeTables(*schema);

        TLocalRecordKind kind;
        kind.DataID = ProcedureDataID;
        kind.PermissionKey = ProcedureDataID;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

// Returns the first column of the first row as a number, or 0 when there is no row. The values
// fill the question marks by position, so their order must follow the SQL. It uses the server's
// own connection, the same one the deletes below open their transaction on.
int CountOf(TLocalServer &server, const QString &sql, const QVariantList &values) {
    QSqlQuery q = LocalSqlRun(server.Database().Database(), sql, values);
    return q.next() ? q.value(0).toInt() : 0;
}

class TProcedureService final : public TRecordKindService<TProcedureSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream>
    ProcedureManager(TProcedureManagerSearch *Search) override {
        // A null Search is replaced by a default-constructed one, so the accessors below always
        // have an object to read.
        TProcedureManagerSearch empty;
        const TProcedureManagerSearch &s = Search ? *Search : empty;
        // The parameter names must match the :names in the table's SQL. ActiveStatus travels as
        // the number behind its enum, so the enum's values have to stay in step with the 0, 1 and
        // 2 the query compares with.
        return ReadTable(
            QStringLiteral("ProcedureManager"),
            {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
             {QStringLiteral("CodePattern"), Variant(LocalContainsPattern(s.ProcedureCode()))},
             {QStringLiteral("NamePattern"), Variant(LocalContainsPattern(s.ProcedureName()))},
             {QStringLiteral("ActiveStatus"), Variant(int(s.ActiveStatus()))}});
    }

    // Both sides are trimmed and upper-cased before comparing: " ab12 " is searched as "AB12" and
    // finds a stored "ab12". The result is a count, not a flag. No record is excluded, so a
    // procedure that is already saved under this code counts itself, and inactive codes count as
    // well.
    qint32 DuplicateProcedureCodeCheck(const QString &ProcedureCode) override {
        return CountOf(Server(),
                       QStringLiteral("SELECT COUNT(*) FROM ProcCode WHERE "
                                      "UPPER(TRIM(ProcedureCode)) = ?"),
                       {ProcedureCode.trimmed().toUpper()});
    }

    // Works like the code check, on the name column: surrounding blanks and letter case make no
    // difference, and the count includes inactive procedures and the saved record itself.
    qint32 DuplicateProcedureNameCheck(const QString &ProcedureName) override {
        return CountOf(Server(),
                       QStringLiteral("SELECT COUNT(*) FROM ProcCode WHERE "
                                      "UPPER(TRIM(ProcedureCodeName)) = ?"),
                       {ProcedureName.trimmed().toUpper()});
    }

    // Visits and fee schedules keep referring to the code: it only leaves the lists.
    void DeleteProcedureCode(qint32 ProcedureCodeID) override {
        // The check's outcome is not examined here, so a refusal can stop the update only by
        // throwing. It must therefore stay ahead of the SQL.
        CheckPermission(8);
        LocalSqlRun(Server().Database().Database(),
                    QStringLiteral("UPDATE ProcCode SET ProcedureCodeInactive = 'T' WHERE "
                                   "ProcedureCodeID = ?"),
                    {ProcedureCodeID});
    }

    // Only the procedure types' tables take changes here.
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *aDelta) override {
        // Rights are checked against the procedure types' kind, not the procedures' own, and
        // before the inherited method is given the delta to apply.
        RecordKindCheckDeltaRights(Server(), ProcedureTypeRights(), Session(), aDelta,
                                   QStringLiteral("ProcedureTypeEditor"));
        // The qualified call reaches the inherited implementation; without the class name the
        // method would call itself.
        return TRecordKindService::UpdateData(aDelta);
    }

    // The type's procedures are left without one (the links go with the type).
    void DeleteProcedureType(const QString &ID) override {
        // Asks for the right on procedure types; the plain CheckPermission used for procedure
        // codes is not the one wanted here.
        RecordKindCheckPermission(Server(), ProcedureTypeRights(), Session(), 8);
        QSqlDatabase db = Server().Database().Database();
        // The three statements belong together: Commit is reached only if none of them throws.
        // References in ProcCode and ProcTypeLink are cleared before the ProcType row goes, so no
        // statement leaves a procedure pointing to a type that is already deleted.
        TLocalTransaction transaction(db);
        LocalSqlRun(
            db, QStringLiteral("UPDATE ProcCode SET PROCTYPEID = NULL WHERE PROCTYPEID = ?"), {ID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM ProcTypeLink WHERE PROCTYPEID = ?"), {ID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM ProcType WHERE PROCTYPEID = ?"), {ID});
        transaction.Commit();
    }
};

// -- fee schedules

const TLocalRecordKind &FeeScheduleKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("FeeScheduleSvc");
        const std::vector<TDAServerField> fields = {
            ServerField("FEESCHEDULEID", T::datInteger, 0, true),
            Captioned(ServerField("FEESCHEDULENAME", T::datString, 30, true), "Fee Schedule Name"),
            ServerField("FEESCHEDULEINACTIVE", T::datString, 1)};
        TDAServerTable editor;
        editor.Name = QStringLiteral("FeeScheduleEditor");
        editor.Source = QStringLiteral("FeeSched");
        editor.KeyFields = {QStringLiteral("FEESCHEDULEID")};
        editor.Fields = fields;
        schema->Tables.push_back(editor);

        TDAServerTable manager;
        manager.Name = QStringLiteral("FeeScheduleManager");
        manager.Source = QStringLiteral("SELECT FeeScheduleID AS FEESCHEDULEID, FeeScheduleName "
                                        "AS FEESCHEDULENAME, FeeScheduleInactive AS "
                                        "FEESCHEDULEINACTIVE FROM FeeSched ORDER BY "
                                        "FeeScheduleName");
        manager.KeyFields = {QStringLiteral("FEESCHEDULEID")};
        manager.Fields = {ServerField("FEESCHEDULEID", T::datInteger),
                          ServerField("FEESCHEDULENAME", T::datString, 30),
                          ServerField("FEESCHEDULEINACTIVE", T::datString, 1)};
        schema->Tables.push_back(manager);

        // An aggregate without grouping gives exactly one row, with 0 when no patient has the
        // schedule, so the table needs no key fields.
        TDAServerTable inUse;
        inUse.Name = QStringLiteral("FeeScheduleInUse");
        inUse.Source = QStringLiteral("SELECT COUNT(*) AS PATIENTSCOUNT FROM Patients WHERE "
                                      "FeeScheduleID = :FEESCHEDULEID");
        inUse.Fields = {ServerField("PATIENTSCOUNT", T::datInteger)};
        schema->Tables.push_back(inUse);

        TLocalRecordKind kind;
        kind.DataID = FeeScheduleDataID;
        kind.PermissionKey = FeeScheduleDataID;
        kind.Schema = schema;
        // These columns describe the lookup. It leaves out schedules flagged 'T', whereas the
        // manager query above has no such condition and keeps listing them.
        kind.SelectTable = QStringLiteral("FeeSched");
        kind.SelectIDColumn = QStringLiteral("FeeScheduleID");
        kind.SelectNameColumn = QStringLiteral("FeeScheduleName");
        kind.SelectActiveCondition = QStringLiteral("FeeScheduleInactive <> 'T'");
        kind.SelectOrder = QStringLiteral("FeeScheduleName");
        return kind;
    }();
    return Kind;
}

class TFeeScheduleService final : public TRecordKindService<TFeeScheduleSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // A patient's charges are priced from the schedule: it stays while a patient has it.
    void DeleteFeeSchedule(qint32 FeeScheduleID) override {
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        // The transaction is opened before the count, so the test for patients and the two deletes
        // run inside the same one. If a patient has the schedule, the exception leaves the method
        // before anything is deleted.
        TLocalTransaction transaction(db);
        if (CountOf(Server(),
                    QStringLiteral("SELECT COUNT(*) FROM Patients WHERE FeeScheduleID = ?"),
                    {FeeScheduleID}) > 0)
            throw EROException(QStringLiteral("The fee schedule cannot be deleted: patients use "
                                              "it."));
        // The fees go first because they refer to the schedule by its ID.
        LocalSqlRun(db, QStringLiteral("DELETE FROM ProcFees WHERE FeeScheduleID = ?"),
                    {FeeScheduleID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM FeeSched WHERE FeeScheduleID = ?"),
                    {FeeScheduleID});
        transaction.Commit();
    }
};

// -- place- and type-of-service code collections

// The names of one side: "POS" or "TOS".
struct TCodeSide {
    // Prefix starts every table and column name of the side, so both sides must keep the same
    // naming pattern in the database. CodeSize is the length given to the code field: 2 for POS, 1
    // for TOS.
    QString Prefix;
    QString DataID;
    int CodeSize;

    // Glues the prefix to the suffix without changing case: for POS, "CODEID" gives "POSCODEID"
    // and "CodesByCollection" gives "POSCodesByCollection".
    QString Column(const char *suffix) const { return Prefix + QLatin1String(suffix); }
    QString CollectionTable() const { return Prefix + QStringLiteral("Coll"); }
    QString CodesTable() const { return Prefix + QStringLiteral("Codes"); }
};

const TCodeSide &POSSide() {
    static const TCodeSide Side{QStringLiteral("POS"), POSDataID, 2};
    return Side;
}

const TCodeSide &TOSSide() {
    static const TCodeSide Side{QStringLiteral("TOS"), TOSDataID, 1};
    return Side;
}

// Builds the same three tables for either side, so a change made here affects both. The names put
// into the SQL come from the fixed TCodeSide values; what a user types arrives through bound
// parameters.
void AddCodeSideTables(TDAServiceSchema &schema, const TCodeSide &side) {
    const QString id = side.Column("CODECOLLECTIONID");
    const QString name = side.Column("CODECOLLECTIONNAME");
    const QString inactive = side.Column("CODECOLLECTIONINACTIVE");

    TDAServerTable editor;
    editor.Name = side.Column("CodeCollectionEditor");
    editor.Source = side.CollectionTable();
    editor.KeyFields = {id};
    editor.Fields = {ServerField(id, T::datInteger, 0, true),
                     ServerField(name, T::datString, 50, true),
                     ServerField(inactive, T::datString, 1)};
    // The caption depends on the side and is set afterwards by position: index 1 is the
    // collection's name, so reordering the fields above would caption the wrong one.
    editor.Fields[1].Caption = side.Prefix + QStringLiteral(" Code Collection Name");
    schema.Tables.push_back(editor);

    TDAServerTable codes;
    codes.Name = side.Column("CodesByCollection");
    // The second placeholder is used twice, as column and as parameter name. For POS the text
    // becomes SELECT * FROM POSCodes WHERE POSCODECOLLECTIONID = :POSCODECOLLECTIONID ORDER BY
    // POSCODE, so the reader has to supply a parameter named like the ID column.
    codes.Source = QStringLiteral("SELECT * FROM %1 WHERE %2 = :%2 ORDER BY %3")
                       .arg(side.CodesTable(), id, side.Column("CODE"));
    codes.UpdateTable = side.CodesTable();
    codes.KeyFields = {side.Column("CODEID")};
    codes.Fields = {ServerField(side.Column("CODEID"), T::datInteger, 0, true),
                    ServerField(id, T::datInteger, 0, true),
                    ServerField(side.Column("CODE"), T::datString, side.CodeSize, true),
                    ServerField(side.Column("CODENAME"), T::datString, 40, true),
                    ServerField(QStringLiteral("DEFAULTCODE"), T::datString, 1),
                    ServerField(side.Column("CODEINACTIVE"), T::datString, 1)};
    schema.Tables.push_back(codes);

    TDAServerTable manager;
    manager.Name = side.Column("CodeCollectionManager");
    // Follows the same filter logic as the procedures' manager, without a code pattern. The
    // percent signs inside the LIKE literals survive arg() because no digit follows them; only %1
    // to %4 are replaced.
    manager.Source =
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE :ShowAll = 1 OR ((:NamePattern = '' OR "
                       "UPPER(%2) LIKE '%' || :NamePattern || '%' ESCAPE '\\') AND "
                       "(:ActiveStatus = 0 OR (:ActiveStatus = 1 AND %3 <> 'T') OR "
                       "(:ActiveStatus = 2 AND %3 = 'T'))) ORDER BY %2")
            .arg(id, name, inactive, side.CollectionTable());
    manager.KeyFields = {id};
    manager.Fields = {ServerField(id, T::datInteger), ServerField(name, T::datString, 50),
                      ServerField(inactive, T::datString, 1)};
    schema.Tables.push_back(manager);
}

// Both sides receive the same schema pointer and differ in data ID, permission key and lookup
// columns. This is what lets one service keep separate rights for POS and TOS.
TLocalRecordKind CodeSideKind(const TCodeSide &side,
                              const std::shared_ptr<const TDAServiceSchema> &schema) {
    TLocalRecordKind kind;
    kind.DataID = side.DataID;
    kind.PermissionKey = side.DataID;
    kind.Schema = schema;
    kind.SelectTable = side.CollectionTable();
    kind.SelectIDColumn = side.Column("CODECOLLECTIONID");
    kind.SelectNameColumn = side.Column("CODECOLLECTIONNAME");
    kind.SelectActiveCondition = side.Column("CODECOLLECTIONINACTIVE") + QStringLiteral(" <> 'T'");
    kind.SelectOrder = side.Column("CODECOLLECTIONNAME");
    return kind;
}

// Holds the tables of both sides under one service name. It is built once, and the POS and TOS
// kinds share ownership of it.
std::shared_ptr<const TDAServiceSchema> POSTOSSchema() {
    static const std::shared_ptr<const TDAServiceSchema> Schema = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("POSTOSSvc");
        AddCodeSideTables(*schema, POSSide());
        AddCodeSideTables(*schema, TOSSide());
        return schema;
    }();
    return Schema;
}

const TLocalRecordKind &POSKind() {
    static const TLocalRecordKind Kind = CodeSideKind(POSSide(), POSTOSSchema());
    return Kind;
}

const TLocalRecordKind &TOSKind() {
    static const TLocalRecordKind Kind = CodeSideKind(TOSSide(), POSTOSSchema());
    return Kind;
}

class TPOSTOSService final : public TRecordKindService<TPOSTOSSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream>
    POSCodeCollectionManager(TPOSCodeCollectionManagerSearch *Search) override {
        // As with procedures, a null Search is read as a default-constructed one. The two search
        // types name their name field differently, so each method unpacks its own and passes plain
        // values to Manager.
        TPOSCodeCollectionManagerSearch empty;
        const TPOSCodeCollectionManagerSearch &s = Search ? *Search : empty;
        return Manager(POSSide(), s.ShowAll(), s.POSCodeCollectionName(), int(s.ActiveStatus()));
    }

    std::unique_ptr<TROBinaryMemoryStream>
    TOSCodeCollectionManager(TTOSCodeCollectionManagerSearch *Search) override {
        TTOSCodeCollectionManagerSearch empty;
        const TTOSCodeCollectionManagerSearch &s = Search ? *Search : empty;
        return Manager(TOSSide(), s.ShowAll(), s.TOSCodeCollectionName(), int(s.ActiveStatus()));
    }

    void DeletePOSCodeCollection(qint32 POSCodeCollectionID) override {
        // The kind is named explicitly because this one service covers two permissions; the side
        // passed on the next line has to be the matching one.
        RecordKindCheckPermission(Server(), POSKind(), Session(), 8);
        DeleteCollection(POSSide(), POSCodeCollectionID);
    }

    void DeleteTOSCodeCollection(qint32 TOSCodeCollectionID) override {
        // The service is registered under the POS kind, so the TOS right has to be asked for by
        // naming its kind.
        RecordKindCheckPermission(Server(), TOSKind(), Session(), 8);
        DeleteCollection(TOSSide(), TOSCodeCollectionID);
    }

private:
    std::unique_ptr<TROBinaryMemoryStream> Manager(const TCodeSide &side, bool showAll,
                                                   const QString &name, int activeStatus) {
        // The side's prefix selects the table: "POSCodeCollectionManager" or
        // "TOSCodeCollectionManager". These names must equal the ones AddCodeSideTables gives.
        return ReadTable(side.Column("CodeCollectionManager"),
                         {{QStringLiteral("ShowAll"), Variant(showAll ? 1 : 0)},
                          {QStringLiteral("NamePattern"), Variant(LocalContainsPattern(name))},
                          {QStringLiteral("ActiveStatus"), Variant(activeStatus)}});
    }

    // The companies' claims name the collection: it stays while one does.
    void DeleteCollection(const TCodeSide &side, qint32 id) {
        QSqlDatabase db = Server().Database().Database();
        // The usage test and the deletes share one transaction, and the exception for a collection
        // in use is thrown before the first delete.
        TLocalTransaction transaction(db);
        // For POS the columns tested are PAPERPOSCODECOLLECTIONID and EMCPOSCODECOLLECTIONID. One
        // company using the collection in either column is enough to refuse, and the ID is bound
        // twice because there are two question marks.
        if (CountOf(Server(),
                    QStringLiteral("SELECT COUNT(*) FROM InsComp WHERE PAPER%1 = ? OR EMC%1 = ?")
                        .arg(side.Column("CODECOLLECTIONID")),
                    {id, id}) > 0)
            throw EROException(QStringLiteral("The %1 code collection cannot be deleted: "
                                              "insurance companies file claims with it.")
                                   .arg(side.Prefix));
        // For POS the order is ProcPOS, TreatPOS, POSCodes, POSColl: rows that refer to the
        // collection go before the collection itself. Each of these tables must have the side's
        // collection ID column, since the same condition is used for all four.
        for (const QString &table :
             {QStringLiteral("Proc") + side.Prefix, QStringLiteral("Treat") + side.Prefix,
              side.CodesTable(), side.CollectionTable()})
            LocalSqlRun(db,
                        QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                            .arg(table, side.Column("CODECOLLECTIONID")),
                        {id});
        transaction.Commit();
    }
};

} // namespace

// Call it at run time, not from another file's static initialiser: the first call builds the kinds
// from this file's QString constants, which must already be constructed.
void RegisterProcedureServices(TLocalServer &server) {
    RegisterRecordKind(server, ProcedureKind(), RecordKindServiceFactory<TProcedureService>());
    RegisterRecordKind(server, FeeScheduleKind(), RecordKindServiceFactory<TFeeScheduleService>());
    RegisterRecordKind(server, POSKind(), RecordKindServiceFactory<TPOSTOSService>());
    // The same service: only TOS's lookup is left to add.
    AddRecordKindSelectSource(TOSKind());

    // Procedure types have no registered kind that could bring a lookup along, so theirs is
    // described by hand. The data ID repeats the text of ProcedureTypeDataID, and the two need to
    // stay equal.
    TSelectDataSource types;
    types.DataID = QStringLiteral("Procedure Types");
    types.Table = QStringLiteral("ProcType");
    types.IDColumn = QStringLiteral("PROCTYPEID");
    types.NameColumn = QStringLiteral("PROCTYPENAME");
    types.ActiveCondition = QStringLiteral("PROCTYPEINACTIVE <> 'T'");
    types.Order = QStringLiteral("PROCTYPENAME");
    AddSelectDataSource(types);
}
