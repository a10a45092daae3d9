/*
 * Serves a patient's problems, family health history, amendments and records requests on the local
 * server. Each of the four is a record kind, a description built once with its tables, SQL, field
 * lists and rules, and registration pairs it with the service that answers calls for it. Rows
 * saved through the tables pass the rules, which report issues on a field. Service calls that
 * write with SQL of their own check a permission first and do not pass those rules, so they set or
 * test the values themselves. The quick problem list is prepared apart from this, as a view of the
 * session user's rows.
 */
#include "ProblemServices.h"

#include "GroupPermissions.h"
#include "LocalDataChanges.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <cmath>

namespace {

using T = TDADataType;

// Each of these four keys names its record kind twice, as the data ID and as the permission key,
// so a changed value alters both at once.
const QString ProblemKey = QStringLiteral("PROBLEM");
const QString FamilyHistoryKey = QStringLiteral("FAMILYHEALTHHISTORY");
const QString AmendmentKey = QStringLiteral("AMENDMENT");
const QString RecordsRequestKey = QStringLiteral("RECORDSREQUEST");
// Written to REMOVEREASON, which the editor table declares with 30 characters; the text has 25.
const QString RemovedByReconciliation = QStringLiteral("Removed by reconciliation");

// Id128 gives 32 hexadecimal digits without braces or hyphens, which is just the length declared
// for the string keys such as PROBLEMID.
QString NewRecordID() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// The current day as a whole number with the time cut off: 45000.75 becomes 45000. Dates stored by
// the by-code calls therefore compare equal throughout a day.
double Today() {
    return std::floor(Date().Value());
}

// Asks for a constant, since only the presence of a row matters. PatientRule and RequirePatient
// share this test and differ in how they report a failure.
bool PatientExists(const QSqlDatabase &db, qlonglong patientID) {
    return LocalSqlRun(db, QStringLiteral("SELECT 1 FROM Patients WHERE PatientID = ?"),
                       {patientID})
        .next();
}

// For service calls, which have no row to attach an issue to: an unknown patient ends the call
// with an exception before anything is written.
void RequirePatient(const QSqlDatabase &db, qint32 patientID) {
    if (!PatientExists(db, patientID))
        throw EROException(QStringLiteral("Unknown patient %1").arg(patientID));
}

// An insertion, or an update that changes the field.
bool Changes(const TDARuleRow &row, const QString &field) {
    // An inserted row counts as changed in every field, so the rules check all of it, even fields
    // left empty.
    if (row.ChangeType() == TDAChangeType::ctInsert)
        return true;
    // Deletions end here with false, and so do updates that do not have the field: what was not
    // sent is taken as unchanged.
    if (row.ChangeType() != TDAChangeType::ctUpdate || !row.HasField(field))
        return false;
    const Variant before = row.OldValue(field);
    const Variant after = row.Value(field);
    // Null is settled before the comparison, which then sees two real values. Null to 5 is a
    // change, 5 to null is a change, null to null is not.
    if (VarIsClear(before) || VarIsClear(after))
        return VarIsClear(before) != VarIsClear(after);
    return VarCompareValue(before, after) != TVariantRelationship::vrEqual;
}

// The field, which the editor maps to a control of its own, is not empty; a complaint the
// server makes reaches that control, where a field required by the table's schema would stop
// the client before it asked.
TDATableRule FilledRule(const char *field, const char *message) {
    // Neither QLatin1String nor the plain pointer copies its text, and the rule outlives this
    // call, so both arguments must be string literals or live as long.
    return [field = QLatin1String(field), message](TDARuleRow &row) {
        // An update that leaves the field alone passes, so an older row with an empty field can
        // still be saved for the sake of its other fields.
        if (row.ChangeType() == TDAChangeType::ctDelete || !Changes(row, field))
            return;
        const Variant value = row.Value(field);
        // A numeric 0 counts as empty just like a blank, so an unset number does not pass as an
        // entry.
        if (row.IsBlank(field) || (VarIsNumeric(value) && value.AsInt64() == 0))
            row.AddIssue(field, QLatin1String(message));
    };
}

// The patient the row names exists.
TDATableRule PatientRule(const char *missing) {
    // The caller's message is for a patient not chosen at all; an ID that finds no patient gets
    // the fixed text below. The message is kept by pointer and has to be a literal.
    return [missing](TDARuleRow &row) {
        const QString field = QStringLiteral("PATIENTID");
        if (row.ChangeType() == TDAChangeType::ctDelete || !Changes(row, field))
            return;
        const Variant patient = row.Value(field);
        // Null, zero and negative IDs are caught first, so the database is asked only about an ID
        // that could exist.
        if (VarIsClear(patient) || patient.AsInt64() <= 0)
            row.AddIssue(field, QLatin1String(missing));
        else if (!PatientExists(row.Database(), patient.AsInt64()))
            row.AddIssue(field, QStringLiteral("The patient does not exist."));
    };
}

// A code field takes one of the codes or nothing.
TDATableRule CodeRule(const char *field, QStringList codes, const char *message) {
    // The codes are moved into the rule and kept there, while field and message stay pointers to
    // the caller's literals.
    return [field = QLatin1String(field), codes = std::move(codes), message](TDARuleRow &row) {
        if (row.ChangeType() == TDAChangeType::ctDelete || !Changes(row, field))
            return;
        const QString code = row.Value(field).AsString();
        // An empty code passes, so a field that must have one needs FilledRule beside this rule,
        // as REQUESTSTATUS does. The comparison is case sensitive: with the codes T and F, a
        // lower-case t is refused.
        if (!code.isEmpty() && !codes.contains(code))
            row.AddIssue(field, QLatin1String(message));
    };
}

// -- problems

// The older active chronic problems of the diagnosis that this assessment takes over.
void FollowUpRule(TDARuleRow &row) {
    // This rule reports no issue; its work is to change other rows of the table, and a deleted
    // assessment takes over nothing.
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    const QString encounter = row.Value(QStringLiteral("ENCOUNTERID")).AsString();
    const Variant updated = row.Value(QStringLiteral("UPDATEDATE"));
    // Only a row that belongs to an encounter, has an update date and is itself still active
    // counts as an assessment that can take over older problems.
    if (encounter.isEmpty() || VarIsClear(updated) ||
        row.Value(QStringLiteral("PROBLEMINACTIVE")).AsString() == QLatin1String("T"))
        return;
    // Without this test, saving an unrelated field such as the severity would run the takeover
    // again.
    if (!Changes(row, QStringLiteral("UPDATEDATE")) &&
        !Changes(row, QStringLiteral("DIAGNOSISCODEID")))
        return;
    const Variant diagnosis = row.Value(QStringLiteral("DIAGNOSISCODEID"));
    if (VarIsClear(diagnosis))
        return;
    // The row's own ID is excluded, or the new assessment would switch itself off. Example:
    // patient 7 has active problem A with course C and diagnosis 40; saving B for diagnosis 40 in
    // an encounter with an update date sets A to inactive. Problems with another course stay
    // active. The removal date, reason and user are not filled, so a problem taken over can be
    // told from one that was removed.
    LocalSqlRun(row.Database(),
                QStringLiteral("UPDATE ChProb SET PROBLEMINACTIVE = 'T' WHERE PROBLEMID <> ? AND "
                               "PATIENTID = ? AND PROBLEMINACTIVE = 'F' AND PROBLEMCOURSE = 'C' "
                               "AND DIAGNOSISCODEID = ?"),
                {row.Value(QStringLiteral("PROBLEMID")).AsString(),
                 qlonglong(row.Value(QStringLiteral("PATIENTID")).AsInt64()),
                 qlonglong(diagnosis.AsInt64())});
}

// Shared by the problem editor and the family history details, which both call the field
// DIAGNOSISCODEID. It is checked on insertion or change only, so a row whose diagnosis has since
// gone can still be edited elsewhere.
void DiagnosisRule(TDARuleRow &row) {
    if (row.ChangeType() == TDAChangeType::ctDelete ||
        !Changes(row, QStringLiteral("DIAGNOSISCODEID")))
        return;
    const Variant diagnosis = row.Value(QStringLiteral("DIAGNOSISCODEID"));
    if (VarIsClear(diagnosis) || diagnosis.AsInt64() <= 0) {
        row.AddIssue(QStringLiteral("DIAGNOSISCODEID"), QStringLiteral("Choose the diagnosis."));
        // Leaving here keeps a missing diagnosis to one message and spares the lookup a null or an
        // ID that is not positive.
        return;
    }
    if (!LocalSqlRun(row.Database(),
                     QStringLiteral("SELECT 1 FROM DiagCode WHERE DiagnosisCodeID = ?"),
                     {qlonglong(diagnosis.AsInt64())})
             .next())
        row.AddIssue(QStringLiteral("DIAGNOSISCODEID"),
                     QStringLiteral("The diagnosis does not exist."));
}

// The source is the bare table name rather than a SELECT, as each field is a column of ChProb
// itself and nothing is joined in.
TDAServerTable ProblemEditorTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("ProblemEditor");
    table.Source = QStringLiteral("ChProb");
    table.KeyFields = {QStringLiteral("PROBLEMID")};
    table.Fields = {ServerField("PROBLEMID", T::datString, 32, true),
                    ServerField("PARENTID", T::datString, 32),
                    ServerField("PATIENTID", T::datInteger),
                    ServerField("ENCOUNTERID", T::datString, 32),
                    ServerField("DIAGNOSISCODEID", T::datInteger),
                    Captioned(ServerField("ONSETDATE", T::datDateTime), "Onset Date"),
                    ServerField("UPDATEDATE", T::datDateTime),
                    ServerField("PROBLEMCONDITION", T::datString, 1),
                    ServerField("PROBLEMSEVERITY", T::datString, 1),
                    Captioned(ServerField("PROBLEMCOURSE", T::datString, 1), "Course"),
                    ServerField("REMOVEDATE", T::datDateTime),
                    ServerField("REMOVEREASON", T::datString, 30),
                    ServerField("REMOVEUSERID", T::datInteger),
                    ServerField("PROBLEMINACTIVE", T::datString, 1),
                    ServerField("ORDERID", T::datInteger),
                    ServerField("USERID", T::datInteger)};
    // The code lists are the full set of values the editor may store. FollowUpRule stands last,
    // after the rules that check the row, because it writes to the database instead of checking.
    table.Rules = {PatientRule("The problem needs its patient."),
                   DiagnosisRule,
                   CodeRule("PROBLEMCONDITION", {"U", "I", "S", "W"}, "Unknown condition."),
                   CodeRule("PROBLEMSEVERITY", {"U", "L", "M", "S"}, "Unknown severity."),
                   CodeRule("PROBLEMCOURSE", {"A", "C"}, "Unknown course."),
                   CodeRule("PROBLEMINACTIVE", {"T", "F"}, "Inactive is T or F."),
                   FollowUpRule};
    return table;
}

// The removal is signed by whoever is logged in, never by another user's ID.
void AddRemovalUserRule(TDAServiceSchema &schema, TLocalServer &server, TROServerSession &session) {
    // The user is read once for the session and copied into the rule. That is why this rule is
    // added per session and cannot stand in the table description, which is built once and shared
    // by all sessions.
    const int user = RecordKindSessionUserID(server, session);
    for (TDAServerTable &table : schema.Tables)
        if (table.Name == QLatin1String("ProblemEditor"))
            table.Rules.push_back([user](TDARuleRow &row) {
                const QString field = QStringLiteral("REMOVEUSERID");
                if (row.ChangeType() == TDAChangeType::ctDelete || !Changes(row, field))
                    return;
                const Variant remover = row.Value(field);
                // Null is let through, so a removal can be taken back by clearing the field,
                // whoever signed it. Any other value has to be the ID of the session's user.
                if (!VarIsClear(remover) && remover.AsInt64() != user)
                    row.AddIssue(field, QStringLiteral("A problem is removed in the name of the "
                                                       "user logged in."));
            });
}

// The description is built on the first call and kept as a function static, so the reference
// returned stays valid for as long as the server runs. The other three kinds are made the same
// way.
const TLocalRecordKind &ProblemKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("ProblemSvc");
        schema->Tables = {ProblemEditorTable()};
        TLocalRecordKind kind;
        kind.DataID = ProblemKey;
        kind.PermissionKey = ProblemKey;
        kind.Schema = schema;
        kind.GuardedMainTable = QStringLiteral("ProblemEditor");
        // Given as a function, since the rule it adds depends on the session and none exists when
        // the kind is built.
        kind.SessionRules = AddRemovalUserRule;
        return kind;
    }();
    return Kind;
}

// The calls on problems besides reading and saving the editor table. The number given to
// CheckPermission is the right needed on the kind's key: here 1 to read, 2 to add, and 4 to
// change, mark as reviewed or remove.
class TProblemService final : public TRecordKindService<TProblemSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TZOLTDateNullable> GetProblemsReviewedDate(qint32 PatientID) override {
        CheckPermission(1);
        auto result = std::make_unique<TZOLTDateNullable>();
        QSqlQuery row = LocalSqlRun(
            Db(), QStringLiteral("SELECT REVIEWEDDATE FROM ChProbReviewed WHERE PATIENTID = ?"),
            {PatientID});
        // A patient without a row and a row with a null date give the same answer, a null result.
        const bool found = row.next() && !row.value(0).isNull();
        result->SetIsNull(!found);
        if (found)
            result->SetValue(TDateTime(row.value(0).toDouble()));
        return result;
    }

    // Keeps one row per patient with the latest review: a new review overwrites the date and user
    // of the one before, so no list of reviews builds up.
    void SetProblemsReviewed(qint32 PatientID) override {
        CheckPermission(4);
        const QSqlDatabase db = Db();
        RequirePatient(db, PatientID);
        TLocalTransaction transaction(db);
        // The two statements below share these values, so both must name the date, the user and
        // the patient in this order.
        const QVariantList stamp{Now().Value(), SessionUserID(), PatientID};
        // No row updated means that the patient has never been reviewed, and only then is one
        // inserted. The transaction makes the two steps one.
        if (LocalSqlRun(db,
                        QStringLiteral("UPDATE ChProbReviewed SET REVIEWEDDATE = ?, USERID = ? "
                                       "WHERE PATIENTID = ?"),
                        stamp)
                .numRowsAffected() == 0)
            LocalSqlRun(db,
                        QStringLiteral("INSERT INTO ChProbReviewed (REVIEWEDDATE, USERID, "
                                       "PATIENTID) VALUES (?, ?, ?)"),
                        stamp);
        transaction.Commit();
    }

    // Adding is harmless to repeat: a patient who already has the code as an active problem is
    // left as he is, without an error. An unknown patient or code throws.
    void AddProblemByCode(qint32 PatientID, const QString &DiagnosisCode) override {
        CheckPermission(2);
        const QSqlDatabase db = Db();
        TLocalTransaction transaction(db);
        RequirePatient(db, PatientID);
        // A code may be listed more than once. Type 10 comes before 9 and 9 before the rest, then
        // active entries before inactive ones, then the lowest ID. A code found as ID 5 of type 9
        // and ID 900 of type 10 gives 900.
        QSqlQuery diagnosis = LocalSqlRun(
            db,
            QStringLiteral("SELECT DiagnosisCodeID FROM DiagCode WHERE DiagnosisCode = ? ORDER BY "
                           "CASE CodeType WHEN '10' THEN 0 WHEN '9' THEN 1 ELSE 2 END, "
                           "DiagnosisCodeInactive = 'T', DiagnosisCodeID LIMIT 1"),
            {DiagnosisCode.trimmed()});
        if (!diagnosis.next())
            throw EROException(
                QStringLiteral("Unknown diagnosis code \"%1\"").arg(DiagnosisCode.trimmed()));
        const qint64 diagnosisID = diagnosis.value(0).toLongLong();
        // The query is closed before the insertion and commit, so no open read is left on the
        // connection.
        diagnosis.finish();
        // Looks for the code and not for the ID just chosen, so an active problem under the type 9
        // entry also stops a second one under type 10.
        if (HasActive(db, PatientID, DiagnosisCode))
            return;
        // The values are fixed here because the editor's rules do not run on this statement. No
        // encounter, onset or update date is set. With course C and inactive F, the new problem is
        // one that FollowUpRule will retire when an encounter later assesses the same diagnosis.
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, "
                                   "DIAGNOSISCODEID, PROBLEMCONDITION, PROBLEMSEVERITY, "
                                   "PROBLEMCOURSE, PROBLEMINACTIVE, ORDERID, USERID) VALUES (?, ?, "
                                   "'', ?, 'U', 'U', 'C', 'F', 0, ?)"),
                    {NewRecordID(), PatientID, diagnosisID, SessionUserID()});
        transaction.Commit();
    }

    // Stamps today's date on each active problem of the patient with this code. When none matches,
    // nothing changes and no error is raised.
    void UpdateProblemByCode(qint32 PatientID, const QString &DiagnosisCode) override {
        CheckPermission(4);
        LocalSqlRun(Db(),
                    QStringLiteral("UPDATE ChProb SET UPDATEDATE = ? WHERE PATIENTID = ? AND "
                                   "PROBLEMINACTIVE = 'F' AND ") +
                        OfCode(),
                    {Today(), PatientID, DiagnosisCode.trimmed()});
    }

    // The row is kept and only marked inactive, with the day, the fixed reason and the session's
    // user. Problems already inactive are not matched, so their earlier removal data is not
    // overwritten.
    void RemoveProblemByCode(qint32 PatientID, const QString &DiagnosisCode) override {
        CheckPermission(4);
        LocalSqlRun(Db(),
                    QStringLiteral("UPDATE ChProb SET PROBLEMINACTIVE = 'T', REMOVEDATE = ?, "
                                   "REMOVEREASON = ?, REMOVEUSERID = ? WHERE PATIENTID = ? AND "
                                   "PROBLEMINACTIVE = 'F' AND ") +
                        OfCode(),
                    {Today(), RemovedByReconciliation, SessionUserID(), PatientID,
                     DiagnosisCode.trimmed()});
    }

private:
    QSqlDatabase Db() const { return Server().Database().Database(); }
    // The condition on a problem's diagnosis by its code, bound last.
    static QString OfCode() {
        // IN is needed because one code can belong to several diagnosis IDs. The placeholder comes
        // at the end, so callers append this text last and bind the trimmed code as their last
        // value.
        return QStringLiteral("DIAGNOSISCODEID IN (SELECT DiagnosisCodeID FROM DiagCode WHERE "
                              "DiagnosisCode = ?)");
    }
    // Trims the code itself, so callers may pass it as it came in.
    static bool HasActive(const QSqlDatabase &db, qint32 patientID, const QString &code) {
        return LocalSqlRun(db,
                           QStringLiteral("SELECT 1 FROM ChProb WHERE PATIENTID = ? AND "
                                          "PROBLEMINACTIVE = 'F' AND ") +
                               OfCode(),
                           {patientID, code.trimmed()})
            .next();
    }
};

// -- family health history

const TLocalRecordKind &FamilyHealthHistoryKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("FamilyHealthHistorySvc");
        // The patient whose list it is: read only, the list is its details.
        TDAServerTable master;
        master.Name = QStringLiteral("FamilyHealthHistoryEditor");
        master.Source = QStringLiteral(
            "SELECT PatientID AS PATIENTID, LastName AS LASTNAME, FirstName AS FIRSTNAME, "
            "MiddleName AS MIDDLENAME, GoByName AS GOBYNAME FROM Patients WHERE PatientID = "
            ":PATIENTID");
        master.KeyFields = {QStringLiteral("PATIENTID")};
        master.Fields = {ServerField("PATIENTID", T::datInteger),
                         ReadOnlyField("LASTNAME", T::datString, 20),
                         ReadOnlyField("FIRSTNAME", T::datString, 15),
                         ReadOnlyField("MIDDLENAME", T::datString, 15),
                         ReadOnlyField("GOBYNAME", T::datString, 15)};
        schema->Tables.push_back(master);

        TDAServerTable details;
        details.Name = QStringLiteral("FamilyHealthHistoryEditorDetails");
        // The left join keeps an entry in the list even when its diagnosis is no longer found; its
        // code and name are then null.
        details.Source = QStringLiteral(
            "SELECT f.FAMILYHEALTHHISTORYID, f.PATIENTID, f.FAMILYMEMBER, f.DIAGNOSISCODEID, "
            "d.DiagnosisCode AS DIAGNOSISCODE, d.DiagnosisCodeName AS DIAGNOSISCODENAME FROM "
            "FAMILYHEALTHHISTORY f LEFT JOIN DiagCode d ON d.DiagnosisCodeID = f.DIAGNOSISCODEID "
            "WHERE f.PATIENTID = :PATIENTID ORDER BY f.FAMILYMEMBER, d.DiagnosisCodeName");
        // The rows come from a join, so the table that takes the edits is named separately. The
        // diagnosis code and name belong to DiagCode and are not columns of this table.
        details.UpdateTable = QStringLiteral("FAMILYHEALTHHISTORY");
        details.KeyFields = {QStringLiteral("FAMILYHEALTHHISTORYID")};
        details.Fields = {
            ServerField("FAMILYHEALTHHISTORYID", T::datString, 32, true),
            Captioned(ServerField("PATIENTID", T::datInteger, 0, true), "Patient"),
            Captioned(ServerField("FAMILYMEMBER", T::datString, 3, true), "Family Member"),
            Captioned(ServerField("DIAGNOSISCODEID", T::datInteger, 0, true), "Diagnosis"),
            ClientFilledField("DIAGNOSISCODE", T::datString, 15),
            ClientFilledField("DIAGNOSISCODENAME", T::datString, 250)};
        details.Aliases = {QStringLiteral("f")};
        details.Rules = {PatientRule("The entry needs its patient."), DiagnosisRule,
                         CodeRule("FAMILYMEMBER",
                                  {"MOM", "DAD", "BRO", "SIS", "SON", "DAU", "ANT", "UNC", "PGM",
                                   "PGF", "MGM", "MGF"},
                                  "Unknown family member.")};
        schema->Tables.push_back(details);

        TLocalRecordKind kind;
        kind.DataID = FamilyHistoryKey;
        kind.PermissionKey = FamilyHistoryKey;
        kind.Schema = schema;
        kind.GuardedMainTable = master.Name;
        return kind;
    }();
    return Kind;
}

class TFamilyHealthHistoryService final
    : public TRecordKindService<TFamilyHealthHistorySvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // The family section shows the list through an FHX entry of the patient's own history
    // ("FH"): made once, before the other entries.
    void AddBridgeRecordIfNeeded(qint32 PatientID) override {
        // Either of two rights is enough: to add family history (2) or to change it (4). The first
        // is only asked about, so a session without it is not refused until the second check fails
        // as well.
        if (!GroupPermissions::SessionHolds(Server(), Session(), FamilyHistoryKey, 2))
            CheckPermission(4);
        const QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        RequirePatient(db, PatientID);
        if (LocalSqlRun(
                db,
                QStringLiteral("SELECT 1 FROM ChBridge WHERE OWNERID = '' AND PATIENTID = ? "
                               "AND BRIDGETYPE = 'FH' AND TEMPLATEBROKERTYPE = 'FHX'"),
                {PatientID})
                .next())
            return;
        // The first active FHX template by name supplies the link and the texts. Having none is
        // allowed, and the defaults below are used.
        QSqlQuery broker = LocalSqlRun(
            db,
            QStringLiteral("SELECT TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERLABEL "
                           "FROM ChTmpBrk WHERE TEMPLATEBROKERTYPE = 'FHX' AND "
                           "TEMPLATEBROKERINACTIVE <> 'T' ORDER BY TEMPLATEBROKERNAME LIMIT 1"));
        // Stays null when there is no template, so the entry is stored without a template ID.
        QVariant brokerID;
        QString name = QStringLiteral("Family Health History");
        QString label = name;
        if (broker.next()) {
            brokerID = broker.value(0);
            name = broker.value(1).toString();
            // A template with an empty label shows its name instead.
            label = broker.value(2).toString().isEmpty() ? name : broker.value(2).toString();
        }
        broker.finish();
        QSqlQuery first = LocalSqlRun(
            db,
            QStringLiteral("SELECT MIN(ORDERID) FROM ChBridge WHERE OWNERID = '' AND PATIENTID = ? "
                           "AND BRIDGETYPE = 'FH'"),
            {PatientID});
        // MIN returns a row even when there are no entries, with null in it, hence the second
        // test. The new entry goes one below the lowest: a lowest order of 1 gives 0, and 0 gives
        // -1. With no entries it is 1.
        const int order = first.next() && !first.value(0).isNull() ? first.value(0).toInt() - 1 : 1;
        first.finish();
        LocalSqlRun(
            db,
            QStringLiteral("INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, "
                           "TEMPLATEBROKERID, TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL, "
                           "TEMPLATEBROKERCLASS, TEMPLATEBROKERNAME, ORDERID) VALUES (?, "
                           "'', ?, 'FH', ?, 'FHX', ?, 'FH', ?, ?)"),
            {NewRecordID(), PatientID, brokerID, label, name, order});
        transaction.Commit();
    }
};

// -- amendments

const TLocalRecordKind &AmendmentKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("AmendmentSvc");
        // Both amendment tables select these columns and use the field list below, so a column
        // added here has to be added there too.
        const char *const recordColumns =
            "a.AMENDMENTID, a.PATIENTID, a.REQUESTDATE, a.REQUESTTIME, a.AMENDMENTSUMMARY, "
            "a.AMENDMENTDETAILS, a.AMENDMENTSTATUS, a.STATUSDATE, a.STATUSTIME, "
            "a.INFORMATIONSOURCE, a.INFORMATIONDATE, a.INFORMATIONTIME, a.INFORMATIONDETAILS";
        const std::vector<TDAServerField> record = {
            ServerField("AMENDMENTID", T::datString, 32, true),
            ServerField("PATIENTID", T::datInteger),
            ServerField("REQUESTDATE", T::datDateTime),
            ServerField("REQUESTTIME", T::datDateTime),
            ServerField("AMENDMENTSUMMARY", T::datString, 100),
            ServerField("AMENDMENTDETAILS", T::datMemo),
            ServerField("AMENDMENTSTATUS", T::datString, 1),
            ServerField("STATUSDATE", T::datDateTime),
            ServerField("STATUSTIME", T::datDateTime),
            ServerField("INFORMATIONSOURCE", T::datString, 1),
            ServerField("INFORMATIONDATE", T::datDateTime),
            ServerField("INFORMATIONTIME", T::datDateTime),
            ServerField("INFORMATIONDETAILS", T::datMemo)};
        TDAServerTable editor;
        editor.Name = QStringLiteral("AmendmentEditor");
        // The patient's names are added for the editor alone; the list by patient does without
        // them. The left join still returns the amendment if its patient is not found.
        editor.Source = QStringLiteral("SELECT ") + QLatin1String(recordColumns) +
                        QStringLiteral(", p.FirstName AS PATFIRSTNAME, p.MiddleName AS "
                                       "PATMIDDLENAME, p.LastName AS PATLASTNAME, p.GoByName AS "
                                       "PATGOBYNAME, p.PatientGeneration AS PATIENTGENERATION "
                                       "FROM CHAMENDMENT a LEFT JOIN Patients p ON p.PatientID = "
                                       "a.PATIENTID WHERE a.AMENDMENTID = :AMENDMENTID");
        editor.UpdateTable = QStringLiteral("CHAMENDMENT");
        editor.KeyFields = {QStringLiteral("AMENDMENTID")};
        editor.Fields = record;
        // Read only, because these values come from Patients while edits go to CHAMENDMENT.
        for (const char *name : {"PATFIRSTNAME", "PATMIDDLENAME", "PATLASTNAME", "PATGOBYNAME"})
            editor.Fields.push_back(ReadOnlyField(name, T::datString, 20));
        editor.Fields.push_back(ReadOnlyField("PATIENTGENERATION", T::datString, 5));
        editor.Aliases = {QStringLiteral("a")};
        // Only the patient and the summary are required. The status and the information source may
        // stay empty, since CodeRule lets an empty code pass.
        editor.Rules = {PatientRule("Choose the patient who asks for the amendment."),
                        FilledRule("AMENDMENTSUMMARY", "Enter a summary of the request."),
                        CodeRule("AMENDMENTSTATUS", {"P", "A", "D"}, "Unknown status."),
                        CodeRule("INFORMATIONSOURCE", {"P", "D"}, "Unknown information source.")};
        schema->Tables.push_back(editor);

        TDAServerTable byPatient;
        byPatient.Name = QStringLiteral("AmendmentsbyPatientID");
        // Date and time are separate columns, so both are needed to put the newest request first
        // within a day.
        byPatient.Source = QStringLiteral("SELECT ") + QLatin1String(recordColumns) +
                           QStringLiteral(" FROM CHAMENDMENT a WHERE a.PATIENTID = :PATIENTID "
                                          "ORDER BY a.REQUESTDATE DESC, a.REQUESTTIME DESC");
        byPatient.KeyFields = {QStringLiteral("AMENDMENTID")};
        byPatient.Fields = record;
        byPatient.Aliases = {QStringLiteral("a")};
        schema->Tables.push_back(byPatient);

        TLocalRecordKind kind;
        kind.DataID = AmendmentKey;
        kind.PermissionKey = AmendmentKey;
        kind.Schema = schema;
        kind.GuardedMainTable = editor.Name;
        return kind;
    }();
    return Kind;
}

// -- records requests

// The weekdays from day 0 (a Saturday, 30 December 1899) up to the day before the day number
// the expression gives.
QString WeekdaysBefore(const QString &day) {
    // Adding 1 makes the given day itself count, and the cast drops its time. Day 0 is a Saturday,
    // so each full week holds five weekdays and the first two days of a remainder none. Friday,
    // day 6: n is 7, giving 5 + 0 = 5. Monday, day 9: n is 10, giving 5 + 1 = 6.
    const QString n = QStringLiteral("(CAST(%1 AS INTEGER) + 1)").arg(day);
    return QStringLiteral("(5 * (%1 / 7) + max(0, %1 % 7 - 2))").arg(n);
}

// Weekdays after the request date up to the completion date, or today while pending.
QString BusinessDaysToComplete() {
    // Subtracting 2415018.5 turns SQLite's Julian day into the day numbers the dates are stored
    // in, counted from 30 December 1899. Local time is used so that the day turns at the
    // practice's midnight. A request marked C without a date is counted up to today.
    const QString end = QStringLiteral(
        "(CASE WHEN r.REQUESTSTATUS = 'C' AND r.COMPLETEDDATE IS NOT NULL THEN r.COMPLETEDDATE "
        "ELSE julianday('now', 'localtime') - 2415018.5 END)");
    // Received on Friday, day 6, and completed on Monday, day 9: 6 - 5 = 1 business day. The same
    // day gives 0, and max keeps an end before the request from giving a negative number. Both
    // texts go in with one arg call, so the percent signs inside them are not read as place
    // markers.
    return QStringLiteral("CASE WHEN r.REQUESTDATE IS NULL THEN NULL ELSE max(0, %1 - %2) END")
        .arg(WeekdaysBefore(end), WeekdaysBefore(QStringLiteral("r.REQUESTDATE")));
}

// Looks at the whole row on every insertion and update instead of asking Changes, because an edit
// to the status or to either date can break the agreement between the three.
void CompletedDateRule(TDARuleRow &row) {
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    const QString field = QStringLiteral("COMPLETEDDATE");
    const Variant completed = row.Value(field);
    const Variant requested = row.Value(QStringLiteral("REQUESTDATE"));
    if (row.Value(QStringLiteral("REQUESTSTATUS")).AsString() == QLatin1String("C") &&
        VarIsClear(completed))
        row.AddIssue(field, QStringLiteral("A complete request needs the date it was completed."));
    else if (!VarIsClear(completed) && !VarIsClear(requested) &&
             std::floor(completed.AsDouble()) < std::floor(requested.AsDouble()))
        row.AddIssue(field,
                     QStringLiteral("The request cannot be completed before it was received."));
}

const TLocalRecordKind &RecordsRequestKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("RecordsRequestSvc");
        // The editor and the manager share these columns and the field list below, so the two have
        // to change together. The business days are worked out at each reading and never stored,
        // so a pending request's count grows by itself.
        const QString columns =
            QStringLiteral("r.RECORDSREQUESTID, r.PATIENTID, p.FirstName AS FIRSTNAME, "
                           "p.MiddleName AS MIDDLENAME, p.LastName AS LASTNAME, p.GoByName AS "
                           "GOBYNAME, r.REQUESTDATE, r.REQUESTSTATUS, r.COMPLETEDDATE, ") +
            BusinessDaysToComplete() +
            QStringLiteral(" AS BUSINESSDAYSTOCOMPLETE, r.REQUESTINACTIVE");
        const std::vector<TDAServerField> record = {
            ServerField("RECORDSREQUESTID", T::datString, 32, true),
            ServerField("PATIENTID", T::datInteger),
            ReadOnlyField("FIRSTNAME", T::datString, 15),
            ReadOnlyField("MIDDLENAME", T::datString, 15),
            ReadOnlyField("LASTNAME", T::datString, 20),
            ReadOnlyField("GOBYNAME", T::datString, 15),
            ServerField("REQUESTDATE", T::datDateTime),
            ServerField("REQUESTSTATUS", T::datString, 1),
            ServerField("COMPLETEDDATE", T::datDateTime),
            ReadOnlyField("BUSINESSDAYSTOCOMPLETE", T::datInteger),
            ServerField("REQUESTINACTIVE", T::datString, 1)};
        TDAServerTable editor;
        editor.Name = QStringLiteral("RecordsRequestEditor");
        editor.Source = QStringLiteral("SELECT ") + columns +
                        QStringLiteral(" FROM CHRECORDSREQUEST r LEFT JOIN Patients p ON "
                                       "p.PatientID = r.PATIENTID WHERE r.RECORDSREQUESTID = "
                                       ":RECORDSREQUESTID");
        editor.UpdateTable = QStringLiteral("CHRECORDSREQUEST");
        editor.KeyFields = {QStringLiteral("RECORDSREQUESTID")};
        editor.Fields = record;
        editor.Aliases = {QStringLiteral("r")};
        // The two rules on REQUESTSTATUS divide the work: an empty status is reported by
        // FilledRule, an unknown one by CodeRule, so no value gets both messages.
        editor.Rules = {PatientRule("Choose the patient who asks for the records."),
                        FilledRule("REQUESTDATE", "Enter the date the request was received."),
                        FilledRule("REQUESTSTATUS", "Choose the status of the request."),
                        CodeRule("REQUESTSTATUS", {"P", "C"}, "Unknown status."),
                        CodeRule("REQUESTINACTIVE", {"T", "F"}, "Inactive is T or F."),
                        CompletedDateRule};
        schema->Tables.push_back(editor);

        TDAServerTable manager;
        manager.Name = QStringLiteral("RecordsRequestManager");
        // ShowAll = 1 overrides the other filters. Otherwise PatientID 0 means every patient, and
        // ActiveStatus is 0 for all requests, 1 for active and 2 for inactive ones. For example 0,
        // 7, 1 gives patient 7's active requests. The editor's query finds one request by its ID
        // instead.
        manager.Source =
            QStringLiteral("SELECT ") + columns +
            QStringLiteral(", p.BirthDate AS BIRTHDATE, p.Sex AS SEX FROM CHRECORDSREQUEST r "
                           "LEFT JOIN Patients p ON p.PatientID = r.PATIENTID WHERE :ShowAll = 1 "
                           "OR ((:PatientID = 0 OR r.PATIENTID = :PatientID) AND (:ActiveStatus = "
                           "0 OR (:ActiveStatus = 1 AND r.REQUESTINACTIVE <> 'T') OR "
                           "(:ActiveStatus = 2 AND r.REQUESTINACTIVE = 'T'))) ORDER BY "
                           "r.REQUESTDATE DESC, p.LastName, p.FirstName");
        // No update table is named here: requests are edited through RecordsRequestEditor, and
        // this table serves the search.
        manager.KeyFields = {QStringLiteral("RECORDSREQUESTID")};
        manager.Fields = record;
        manager.Fields.push_back(ReadOnlyField("BIRTHDATE", T::datDateTime));
        manager.Fields.push_back(ReadOnlyField("SEX", T::datString, 1));
        manager.Aliases = {QStringLiteral("r")};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = RecordsRequestKey;
        kind.PermissionKey = RecordsRequestKey;
        kind.Schema = schema;
        kind.GuardedMainTable = editor.Name;
        return kind;
    }();
    return Kind;
}

// Adds deletion by ID and the filtered list to the saving and reading of the editor table.
class TRecordsRequestService final : public TRecordKindService<TRecordsRequestSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Gone already: nothing to do.
    void DeleteRecordsRequest(const QString &RecordsRequestID) override {
        // Deleting needs a right of its own, 8, apart from those to read, add or change.
        CheckPermission(8);
        LocalSqlRun(Server().Database().Database(),
                    QStringLiteral("DELETE FROM CHRECORDSREQUEST WHERE RECORDSREQUESTID = ?"),
                    {RecordsRequestID});
    }

    std::unique_ptr<TROBinaryMemoryStream>
    RecordsRequestManager(TRecordsRequestManagerSearch *Search) override {
        CheckPermission(1);
        // A call without a search uses a default one, so the code below never follows a null
        // pointer. It lives until the table has been read, as the reference may point to it.
        TRecordsRequestManagerSearch empty;
        const TRecordsRequestManagerSearch &s = Search ? *Search : empty;
        // The names have to match the placeholders in the manager's SQL, and ShowAll is sent as 1
        // or 0 because the SQL compares it with 1.
        return ReadTable(QStringLiteral("RecordsRequestManager"),
                         {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
                          {QStringLiteral("PatientID"), Variant(s.PatientID())},
                          {QStringLiteral("ActiveStatus"), Variant(int(s.ActiveStatus()))}});
    }
};

} // namespace

// Pairs each kind with the factory that makes its service. The kinds are function statics, so
// their descriptions are built here on first use.
void RegisterProblemServices(TLocalServer &server) {
    RegisterRecordKind(server, ProblemKind(), RecordKindServiceFactory<TProblemService>());
    RegisterRecordKind(server, FamilyHealthHistoryKind(),
                       RecordKindServiceFactory<TFamilyHealthHistoryService>());
    // Amendments have no calls beyond those of the general record service, so the template is used
    // directly without a class of its own.
    RegisterRecordKind(server, AmendmentKind(),
                       RecordKindServiceFactory<TRecordKindService<TAmendmentSvc_ServiceImpl>>());
    RegisterRecordKind(server, RecordsRequestKind(),
                       RecordKindServiceFactory<TRecordsRequestService>());
    // A patient's chart views reload for their own patient's changes alone.
    for (const char *table : {"ChProb", "CHAMENDMENT", "CHRECORDSREQUEST", "FAMILYHEALTHHISTORY"})
        AddRelatedDataIDColumn(QLatin1String(table), QStringLiteral("PATIENTID"),
                               QStringLiteral("PATIENT"));
}

// Has to run for each database connection that uses the quick list, since SQLite keeps temporary
// views and triggers to the connection that made them. It also needs the function KVSESSIONUSERID
// on that connection.
void PrepareProblemQuickSql(TSqlExecutor &executor) {
    // A view in SQLite takes no writes itself, so the three triggers below carry them to the
    // table. Insertion puts in the session's user whatever USERID was given, and the update leaves
    // USERID alone, so a row cannot be moved to another user.
    executor.RunTrusted(QStringLiteral(
        "CREATE TEMP VIEW CHPROBQK AS SELECT USERID, DIAGNOSISCODEID, ORDERID, GROUPNAME FROM "
        "main.ChProbQkUsers WHERE USERID = KVSESSIONUSERID()"));
    // A diagnosis listed already stays as it is: one row per user and diagnosis.
    executor.RunTrusted(QStringLiteral(
        "CREATE TEMP TRIGGER ChProbQkInsert INSTEAD OF INSERT ON CHPROBQK BEGIN INSERT OR IGNORE "
        "INTO ChProbQkUsers (USERID, DIAGNOSISCODEID, ORDERID, GROUPNAME) VALUES "
        "(KVSESSIONUSERID(), NEW.DIAGNOSISCODEID, coalesce(NEW.ORDERID, 0), NEW.GROUPNAME); END"));
    // The view holds the session user's rows only, so OLD is always one of his.
    executor.RunTrusted(QStringLiteral(
        "CREATE TEMP TRIGGER ChProbQkUpdate INSTEAD OF UPDATE ON CHPROBQK BEGIN UPDATE "
        "ChProbQkUsers SET DIAGNOSISCODEID = NEW.DIAGNOSISCODEID, ORDERID = coalesce(NEW.ORDERID, "
        "0), GROUPNAME = NEW.GROUPNAME WHERE USERID = OLD.USERID AND DIAGNOSISCODEID = "
        "OLD.DIAGNOSISCODEID; END"));
    // User and diagnosis together identify a row, so the same diagnosis in another user's list
    // stays.
    executor.RunTrusted(QStringLiteral(
        "CREATE TEMP TRIGGER ChProbQkDelete INSTEAD OF DELETE ON CHPROBQK BEGIN DELETE FROM "
        "ChProbQkUsers WHERE USERID = OLD.USERID AND DIAGNOSISCODEID = OLD.DIAGNOSISCODEID; END"));
    // The filter by user is in the view alone; a statement that named the table itself would meet
    // the rows of all users.
    executor.ReachOnlyThroughView(QStringLiteral("ChProbQkUsers"));
}
