/*
 * Serves each user's data-mining runs and saved criteria from SQLite, limiting reads and writes to
 * rows the session's user owns. Reads are limited by the SQL itself: every table source in the
 * schema compares the owner with :SessionUserID, and GetData sets that parameter from the session
 * before the inherited code runs the query. Writes are limited in code: UpdateData compares each
 * change to a writable table with the stored owner before the inherited update sees the delta, and
 * the two delete calls look up the owner in the transaction they delete in. Registration at the
 * end joins the schema, held in one static record kind, to the service class.
 */
#include "DataMiningServices.h"

#include "DADataTableService.h"
#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "RecordKindServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"

#include <QSqlQuery>

namespace {

const QString CriteriaDataID = QStringLiteral("Data Mining Criteria");
// Used only for deleting a run; the record kind itself is declared with the criteria ID, as both
// its data ID and its permission key.
const QString ResultDataID = QStringLiteral("Data Mining Result");
// Filled by the server from the session on every read; a client's own value is dropped.
const QString SessionUserParam = QStringLiteral("SessionUserID");

// Leaves UpdateTable empty, which makes a table with a SELECT source read-only until Writable
// names one.
TDAServerTable Table(const char *name, const QString &source, std::vector<TDAServerField> fields) {
    TDAServerTable t;
    t.Name = QLatin1String(name);
    t.Source = source;
    t.Fields = std::move(fields);
    return t;
}

// The key has to be one of the declared field names. A table made writable here also needs a row
// in OwnedTables, or its changes skip the owner check.
TDAServerTable Writable(TDAServerTable t, const char *updateTable, const char *key) {
    t.UpdateTable = QLatin1String(updateTable);
    t.KeyFields = {QLatin1String(key)};
    return t;
}

// Shared by the editor and the manager table, since both write DataMiningSave and must agree on
// its columns. Only the ID is required, so a change that leaves it blank fails validation, while a
// missing name gets through that check.
std::vector<TDAServerField> SaveFields() {
    using T = TDADataType;
    return {ServerField("DATAMININGSAVEID", T::datString, 32, true),
            ServerField("DATAMININGSAVENAME", T::datString, 100),
            ServerField("DATAMININGSAVEXML", T::datBlob), ServerField("USERID", T::datInteger)};
}

std::shared_ptr<TDAServiceSchema> DataMiningSchema() {
    using T = TDADataType;
    auto schema = std::make_shared<TDAServiceSchema>();
    schema->ServiceName = QStringLiteral("DataMiningSvc");
    auto &tables = schema->Tables;
    // A run of another user gives an empty result here, the same as an unknown ID, so the caller
    // can't tell the two apart.
    tables.push_back(Table("DataMiningXML",
                           QStringLiteral("SELECT DataMiningXML AS DATAMININGXML FROM DatMinMN "
                                          "WHERE DataMiningID = :DATAMININGID AND UserID = "
                                          ":SessionUserID"),
                           {ServerField("DATAMININGXML", T::datBlob)}));
    tables.push_back(Table("DataMiningSaveXML",
                           QStringLiteral("SELECT DATAMININGSAVEXML FROM DataMiningSave WHERE "
                                          "DATAMININGSAVEID = :DATAMININGSAVEID AND USERID = "
                                          ":SessionUserID"),
                           {ServerField("DATAMININGSAVEXML", T::datBlob)}));
    // The result rows and the values both by result row: the window walks them side by side.
    tables.push_back(Table(
        "DataMiningResultSet",
        QStringLiteral(
            "SELECT r.DataMiningResultID AS DATAMININGRESULTID, p.FirstName AS FIRSTNAME, "
            "p.MiddleName AS MIDDLENAME, p.LastName AS LASTNAME, p.GoByName AS GOBYNAME, "
            "p.ChartNumber AS CHARTNUMBER, r.PatientID AS PATIENTID, p.CONFIDENTIALCOMMPREF AS "
            "CONFIDENTIALCOMMPREF, b.LastVisitDate AS LASTVISITDATE FROM DatMinRS r INNER JOIN "
            "DatMinMN m ON m.DataMiningID = r.DataMiningID LEFT JOIN Patients p ON p.PatientID "
            "= r.PatientID LEFT JOIN Balance b ON b.PatientID = r.PatientID AND b.BalanceType = "
            "'P' WHERE r.DataMiningID = :DATAMININGID AND m.UserID = :SessionUserID ORDER BY "
            "r.DataMiningResultID"),
        {ServerField("DATAMININGRESULTID", T::datString, 32),
         ServerField("FIRSTNAME", T::datString, 15), ServerField("MIDDLENAME", T::datString, 15),
         ServerField("LASTNAME", T::datString, 20), ServerField("GOBYNAME", T::datString, 15),
         ServerField("CHARTNUMBER", T::datString, 10), ServerField("PATIENTID", T::datInteger),
         ServerField("CONFIDENTIALCOMMPREF", T::datString, 1),
         ServerField("LASTVISITDATE", T::datDateTime)}));
    // The client's :USERID and the session's user must both match, so asking for someone else's
    // runs returns no rows. RUNDATETIME adds the day number and the fraction of a day: 45000.0 and
    // 0.75 give 45000.75, six in the evening of that day. If either part is NULL, so is the sum.
    // It is declared read-only because no stored column stands behind it.
    tables.push_back(
        Table("DataMiningResultsByUser",
              QStringLiteral(
                  "SELECT DataMiningID AS DATAMININGID, UserID AS USERID, RunDate AS "
                  "RUNDATE, RunTime AS RUNTIME, CAST(RunDate AS REAL) + CAST(RunTime AS REAL) AS "
                  "RUNDATETIME, "
                  "DATAMININGNAME FROM DatMinMN WHERE UserID = :USERID AND UserID = "
                  ":SessionUserID ORDER BY RunDate DESC, RunTime DESC"),
              {ServerField("DATAMININGID", T::datString, 32), ServerField("USERID", T::datInteger),
               ServerField("RUNDATE", T::datDateTime), ServerField("RUNTIME", T::datDateTime),
               ReadOnlyField("RUNDATETIME", T::datDateTime),
               ServerField("DATAMININGNAME", T::datString, 100)}));
    // The owner is known from the run's DatMinMN row, hence the join; columns without such a row
    // are not returned. Ordering by rowid gives the table's own row order, not the order of the
    // text IDs.
    tables.push_back(Table(
        "DataMiningColumns",
        QStringLiteral("SELECT c.DATAMININGCOLUMNID AS DATAMININGCOLUMNID, c.COLUMNDATATYPE AS "
                       "COLUMNDATATYPE, c.COLUMNNAME AS COLUMNNAME FROM DATAMININGCOLUMNS c "
                       "INNER JOIN DatMinMN m ON m.DataMiningID = c.DATAMININGID WHERE "
                       "c.DATAMININGID = :DATAMININGID AND m.UserID = :SessionUserID ORDER BY "
                       "c.rowid"),
        {ServerField("DATAMININGCOLUMNID", T::datString, 32),
         ServerField("COLUMNDATATYPE", T::datString, 1),
         ServerField("COLUMNNAME", T::datString, 50)}));
    // Sorted by result ID first, to keep step with DataMiningResultSet. Within one result the
    // values follow the column ID, which need not be the rowid order of DataMiningColumns, so a
    // value must be matched to its column by DATAMININGCOLUMNID and not by position.
    tables.push_back(Table(
        "DataMiningValues",
        QStringLiteral(
            "SELECT v.DATAMININGRESULTID AS DATAMININGRESULTID, v.DATAMININGCOLUMNID AS "
            "DATAMININGCOLUMNID, v.STRINGVALUE AS STRINGVALUE, v.DATETIMEVALUE AS DATETIMEVALUE, "
            "v.INTEGERVALUE AS INTEGERVALUE, v.FLOATVALUE AS FLOATVALUE FROM DATAMININGVALUES v "
            "INNER JOIN DatMinMN m ON m.DataMiningID = v.DATAMININGID WHERE v.DATAMININGID = "
            ":DATAMININGID AND m.UserID = :SessionUserID ORDER BY v.DATAMININGRESULTID, "
            "v.DATAMININGCOLUMNID"),
        {ServerField("DATAMININGRESULTID", T::datString, 32),
         ServerField("DATAMININGCOLUMNID", T::datString, 32),
         ServerField("STRINGVALUE", T::datString, 200),
         ServerField("DATETIMEVALUE", T::datDateTime), ServerField("INTEGERVALUE", T::datInteger),
         ServerField("FLOATVALUE", T::datFloat)}));
    tables.push_back(Writable(
        Table("DataMiningResultEditor",
              QStringLiteral("SELECT DataMiningID AS DATAMININGID, UserID AS USERID, RunDate AS "
                             "RUNDATE, RunTime AS RUNTIME, DATAMININGNAME, DataMiningXML AS "
                             "DATAMININGXML FROM DatMinMN WHERE DataMiningID = :DATAMININGID AND "
                             "UserID = :SessionUserID"),
              {ServerField("DATAMININGID", T::datString, 32, true),
               ServerField("USERID", T::datInteger), ServerField("RUNDATE", T::datDateTime),
               ServerField("RUNTIME", T::datDateTime),
               ServerField("DATAMININGNAME", T::datString, 100),
               ServerField("DATAMININGXML", T::datBlob)}),
        "DatMinMN", "DATAMININGID"));
    tables.push_back(Writable(Table("DataMiningSaveEditor",
                                    QStringLiteral("SELECT DATAMININGSAVEID, DATAMININGSAVENAME, "
                                                   "DATAMININGSAVEXML, USERID FROM "
                                                   "DataMiningSave WHERE DATAMININGSAVEID = "
                                                   ":DATAMININGSAVEID AND USERID = "
                                                   ":SessionUserID"),
                                    SaveFields()),
                              "DataMiningSave", "DATAMININGSAVEID"));
    tables.push_back(Writable(Table("DataMiningSaveManager",
                                    QStringLiteral("SELECT DATAMININGSAVEID, DATAMININGSAVENAME, "
                                                   "DATAMININGSAVEXML, USERID FROM "
                                                   "DataMiningSave T WHERE USERID = "
                                                   ":SessionUserID ORDER BY DATAMININGSAVENAME"),
                                    SaveFields()),
                              "DataMiningSave", "DATAMININGSAVEID"));
    // Lets a where clause write T.DATAMININGSAVENAME, matching the alias in the SELECT. It applies
    // to the table pushed last, so it must stay directly after that push_back.
    tables.back().Aliases = {QStringLiteral("T")};
    return schema;
}

const TLocalRecordKind &DataMiningKind() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and every caller shares one schema.
    static const TLocalRecordKind Kind = [] {
        TLocalRecordKind kind;
        kind.DataID = CriteriaDataID;
        kind.PermissionKey = CriteriaDataID;
        kind.Schema = DataMiningSchema();
        return kind;
    }();
    return Kind;
}

// The owner's table and key of each writable table, for the check of a request's changes.
struct TOwnedTable {
    const char *LogicalName;
    const char *Table;
    // Used twice: as the field to find in the delta and as the column in the WHERE of the owner
    // query, so both must carry this name.
    const char *Key;
    const char *UserColumn;
};
// CheckOwnChanges lets a delta through when its table is not listed here. The list therefore has
// to cover each table that the schema passes through Writable.
constexpr TOwnedTable OwnedTables[] = {
    {"DataMiningResultEditor", "DatMinMN", "DATAMININGID", "UserID"},
    {"DataMiningSaveEditor", "DataMiningSave", "DATAMININGSAVEID", "USERID"},
    {"DataMiningSaveManager", "DataMiningSave", "DATAMININGSAVEID", "USERID"},
};

EZOLTPermissionDenied NotYours() {
    return EZOLTPermissionDenied(QStringLiteral("The data-mining record belongs to another user"));
}

class TDataMiningService final : public TRecordKindService<TDataMiningSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream>
    GetData(StringArray *aTableNameArray, TableRequestInfoArray *aTableRequestInfoArray) override {
        // Takes the place of a missing info array; it lives in this frame, so it lasts through the
        // inherited call below.
        TableRequestInfoArray own;
        TableRequestInfoArray *infos = aTableRequestInfoArray ? aTableRequestInfoArray : &own;
        const int count = aTableNameArray ? aTableNameArray->Count() : 0;
        // Every requested table needs an info to carry the user parameter. With three names and
        // one info, two default ones are appended.
        while (infos->Count() < count)
            infos->Add(new TableRequestInfoV5);
        // Throws when the session has no logged-in user, so nothing is read in that case.
        const qint32 user = UserID();
        for (int i = 0; i < count; ++i) {
            DataParameterArray *params = infos->GetItems(i)->GetParameters();
            // Runs backwards because a deletion moves the later items down: going forwards,
            // removing item 1 would skip the old item 2. There is no break, so repeated
            // parameters, in whatever case they are spelled, are all removed.
            for (int p = params->Count() - 1; p >= 0; --p)
                if (params->GetItems(p)->Name().compare(SessionUserParam, Qt::CaseInsensitive) == 0)
                    params->Delete(p);
            // Added after the removal, so exactly one parameter of this name remains and its value
            // is the session's.
            DataParameter *p = params->Add();
            p->SetName(SessionUserParam);
            p->SetValue(Variant(user));
        }
        // Passes infos and not the argument, which may be null.
        return TRecordKindService::GetData(aTableNameArray, infos);
    }

    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *aDelta) override {
        std::vector<std::unique_ptr<TDADelta>> deltas;
        try {
            // Decoded here just for the check; the inherited update receives the original stream.
            // A null stream is read as empty bytes.
            deltas = TDAStreamReader(aDelta ? aDelta->Bytes() : QByteArray()).ReadDeltas();
        } catch (const Exception &e) {
            // Only the decoding is inside the try, so a refusal from CheckOwnChanges keeps its own
            // exception type.
            throw EROException(e.Message());
        }
        // All deltas are checked before any is written, so one row of another user refuses the
        // whole request.
        for (const auto &delta : deltas)
            CheckOwnChanges(*delta);
        return TRecordKindService::UpdateData(aDelta);
    }

    void DeleteDataMiningSave(const QString &DataMiningSaveID) override {
        CheckPermission(8);
        DeleteOwn(QStringLiteral("DELETE FROM DataMiningSave WHERE DATAMININGSAVEID = ? AND "
                                 "USERID = ?"),
                  QStringLiteral("SELECT USERID FROM DataMiningSave WHERE DATAMININGSAVEID = ?"),
                  DataMiningSaveID, {});
    }

    // The run with its result rows, columns and values.
    void DeleteDataMiningResult(const QString &DataMiningResultID) override {
        // Runs are held to the result permission, not to the criteria one that the record kind
        // declares.
        if (!GroupPermissions::SessionHolds(Server(), Session(), ResultDataID, 8))
            throw EZOLTPermissionDenied(
                QStringLiteral("You may not delete records of %1").arg(ResultDataID));
        // The detail statements filter by run ID alone; they rely on DeleteOwn having confirmed
        // the run's owner first.
        DeleteOwn(QStringLiteral("DELETE FROM DatMinMN WHERE DataMiningID = ? AND UserID = ?"),
                  QStringLiteral("SELECT UserID FROM DatMinMN WHERE DataMiningID = ?"),
                  DataMiningResultID,
                  {QStringLiteral("DELETE FROM DATAMININGVALUES WHERE DATAMININGID = ?"),
                   QStringLiteral("DELETE FROM DATAMININGCOLUMNS WHERE DATAMININGID = ?"),
                   QStringLiteral("DELETE FROM DatMinRS WHERE DataMiningID = ?")});
    }

private:
    qint32 UserID() const {
        const auto user = LoginSessionUser(Server(), Session());
        if (!user)
            throw LoginSessionNotFound();
        return user->UserID;
    }

    // A row another user owns is refused; a missing one is nothing to delete.
    void DeleteOwn(const QString &deleteSql, const QString &ownerSql, const QString &id,
                   const QStringList &details) {
        const qint32 user = UserID();
        QSqlDatabase db = Server().Database().Database();
        // Covers the owner lookup as well as the deletions. The early return and the refusal both
        // leave without reaching Commit.
        TLocalTransaction transaction(db);
        QSqlQuery owner = LocalSqlRun(db, ownerSql, {id});
        if (!owner.next())
            return;
        if (owner.value(0).toInt() != user)
            throw NotYours();
        // Details go before the main row, whose owner was just confirmed; for a saved criteria
        // record the list is empty.
        for (const QString &sql : details)
            LocalSqlRun(db, sql, {id});
        // Names the user again, so the main row goes only if it still carries that owner. The
        // values are bound in the order of the question marks: ID, then user.
        LocalSqlRun(db, deleteSql, {id, user});
        transaction.Commit();
    }

    void CheckOwnChanges(const TDADelta &delta) const {
        const TOwnedTable *owned = nullptr;
        for (const TOwnedTable &t : OwnedTables)
            if (delta.LogicalName().compare(QLatin1String(t.LogicalName), Qt::CaseInsensitive) == 0)
                owned = &t;
        if (!owned)
            return;
        const qint32 user = UserID();
        // The key is needed to find the stored row, so it is looked up with the checked call.
        // USERID may be absent from the delta, which shows as a negative index.
        const int key = delta.CheckedFieldIndex(QLatin1String(owned->Key));
        const int userField = delta.FieldIndex(QStringLiteral("USERID"));
        QSqlDatabase db = Server().Database().Database();
        for (int i = 0; i < delta.Count(); ++i) {
            const TDADeltaChange &c = delta.Changes(i);
            if (c.ChangeType() != TDAChangeType::ctDelete) {
                // A new row must name its owner; a changed one may not move to another user.
                const Variant newUser =
                    userField < 0 ? Variant() : c.NewValues()[size_t(userField)];
                const bool given = !VarIsClear(newUser) && !VarIsNull(newUser);
                // For user 7, an insertion with 7 passes, while one with 9 or with no owner is
                // refused. An update is refused with 9 but passes when the delta has no USERID
                // field, because the owner then stays as stored.
                if (c.ChangeType() == TDAChangeType::ctInsert
                        ? !given || newUser.AsInteger() != user
                        : given && newUser.AsInteger() != user)
                    throw NotYours();
            }
            // A new row has no stored owner to compare; the test above has already settled it.
            if (c.ChangeType() == TDAChangeType::ctInsert)
                continue;
            // Asks the database for the owner, since the delta's old USERID is only what the
            // client sent. The old key is used because the change may carry a new one. Table and
            // column names come from the constants in OwnedTables; the key value is bound.
            QSqlQuery owner =
                LocalSqlRun(db,
                            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                .arg(QLatin1String(owned->UserColumn), QLatin1String(owned->Table),
                                     QLatin1String(owned->Key)),
                            {c.OldValues()[size_t(key)].AsString()});
            // A key with no stored row is not refused here and is left to the inherited update.
            if (owner.next() && owner.value(0).toInt() != user)
                throw NotYours();
        }
    }
};

} // namespace

// The factory must be the one for TDataMiningService: its GetData supplies the :SessionUserID that
// the schema's queries depend on, and its UpdateData makes the owner check.
void RegisterDataMiningServices(TLocalServer &server) {
    RegisterRecordKind(server, DataMiningKind(), RecordKindServiceFactory<TDataMiningService>());
}
