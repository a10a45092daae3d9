/*
 * Defines a service of two tables and one method over the Recalls table and registers it with the
 * library. The editor table reads one recall by key, joins in the patient's names and names
 * CheckRecall as the rule for its row. The Central tab's table lists a patient's recalls and is
 * read-only throughout. DeleteRecall runs its own statement, so it does not pass through the
 * editor's rule.
 */
#include "RecallServices.h"

#include "LibraryServices.h"
#include "LocalDataChanges.h"
#include "LocalSql.h"

#include "KVSvrSchedule_Intf.h"
#include "RecallSchemaClient_Intf.h"

#include "RTL/Variants.h"

#include <QStringList>

namespace RecallServices {
namespace {

const QString RecallsKey = QStringLiteral("Recalls");

// A key counts as chosen only above 0: a clear value, 0 and -1 all mean that nothing was picked.
bool Filled(const Variant &value) {
    return !VarIsClear(value) && value.AsInt64() > 0;
}

// The SQL needs exactly one placeholder, which takes the id. One row coming back is enough to
// answer, so the selected value is never looked at.
bool Exists(const QSqlDatabase &db, const char *sql, qint64 id) {
    QSqlQuery query = LocalSqlRun(db, QLatin1String(sql), {id});
    return query.next();
}

// What the editor cannot send wrong by itself: a patient on file, a resource that exists when
// one is chosen, the codes of the unit and the status, a count that is not negative.
void CheckRecall(TDARuleRow &row) {
    // A row being deleted needs no valid fields, so a recall whose patient or resource is gone can
    // still be removed.
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    const Variant patient = row.Value(QStringLiteral("PATIENTID"));
    // The lookup runs only for a filled key, so a missing patient gives one message and not two.
    // No check returns after adding an issue, so a single pass reports every wrong field.
    if (!Filled(patient))
        row.AddIssue(QStringLiteral("PATIENTID"),
                     QStringLiteral("Choose the patient the recall is for."));
    else if (!Exists(row.Database(), "SELECT 1 FROM Patients WHERE PatientID = ?",
                     patient.AsInt64()))
        row.AddIssue(QStringLiteral("PATIENTID"), QStringLiteral("The patient does not exist."));
    // The resource is optional: an unfilled one passes, and only a chosen one has to be in
    // ApptRsrc.
    const Variant resource = row.Value(QStringLiteral("RESOURCEID"));
    if (Filled(resource) &&
        !Exists(row.Database(), "SELECT 1 FROM ApptRsrc WHERE ResourceID = ?", resource.AsInt64()))
        row.AddIssue(QStringLiteral("RESOURCEID"), QStringLiteral("The resource does not exist."));
    // The comparison is exact and case-sensitive: "M" passes, while "m" or an empty value adds the
    // issue.
    const auto Code = [&row](const char *field, QStringList codes, const char *message) {
        const QString code = row.Value(QLatin1String(field)).AsString();
        if (!codes.contains(code))
            row.AddIssue(QLatin1String(field), QLatin1String(message));
    };
    Code("RECALLUNITTYPE", {"M", "W", "D"}, "Choose months, weeks or days.");
    Code("RECALLSTATUS", {"S", "N", "C"}, "Choose the status of the recall.");
    const Variant units = row.Value(QStringLiteral("RECALLUNITS"));
    // A clear count and 0 are both accepted; -1 is refused.
    if (!VarIsClear(units) && units.AsInt64() < 0)
        row.AddIssue(QStringLiteral("RECALLUNITS"),
                     QStringLiteral("The number of units cannot be negative."));
    if (row.Value(QStringLiteral("RECALLTARGETDATE")).IsNull())
        row.AddIssue(QStringLiteral("RECALLTARGETDATE"), QStringLiteral("Enter the recall date."));
}

// The recall's own columns, as both tables name them.
const char RecallColumns[] =
    "r.RECALLID AS RECALLID, r.PATIENTID AS PATIENTID, r.RECALLCREATEDATE AS RECALLCREATEDATE, "
    "r.RECALLUNITTYPE AS RECALLUNITTYPE, r.RECALLUNITS AS RECALLUNITS, "
    "r.RECALLTARGETDATE AS RECALLTARGETDATE, r.RECALLSTATUS AS RECALLSTATUS, "
    "r.RESOURCEID AS RESOURCEID";

TDAServerTable EditorTable() {
    using namespace RecallSchemaClient;
    TDAServerTable table;
    table.Name = QStringLiteral("RecallEditor");
    table.Fields = SchemaServerFields(RecallEditorFields);
    // PATIENTID is left writable because it is a column of Recalls itself; the other fields with
    // the PATIENT prefix come from the join with Patients.
    for (TDAServerField &field : table.Fields) {
        // The patient's name is the patient's: shown, never written here.
        field.ReadOnly = field.Name.startsWith(QLatin1String("PATIENT")) &&
                         field.Name != QLatin1String("PATIENTID");
        field.ClientFills = field.ReadOnly;
    }
    // RecallColumns refers to its table as r, so a query using it must give Recalls that alias.
    // The left join still returns a recall whose patient row is missing, with null names.
    table.Source = QStringLiteral("SELECT ") + QLatin1String(RecallColumns) +
                   QStringLiteral(", r.RECALLCOMMENTS AS RECALLCOMMENTS, r.HASCOMMENTS AS "
                                  "HASCOMMENTS, p.FirstName AS PATIENTFIRSTNAME, p.MiddleName AS "
                                  "PATIENTMIDDLENAME, p.LastName AS PATIENTLASTNAME, p.GoByName "
                                  "AS PATIENTGOBYNAME FROM Recalls r LEFT JOIN Patients p ON "
                                  "p.PatientID = r.PATIENTID WHERE r.RECALLID = :RECALLID");
    table.KeyFields = {QStringLiteral("RECALLID")};
    table.UpdateTable = QStringLiteral("Recalls");
    table.Rules = {&CheckRecall};
    return table;
}

TDAServerTable CentralTable() {
    using namespace RecallSchemaClient;
    TDAServerTable table;
    table.Name = QStringLiteral("CentralTabAppointmentRecalls");
    table.Fields = SchemaServerFields(CentralTabAppointmentRecallsFields);
    // Nothing is written through this table, so it gets neither an update table nor rules.
    for (TDAServerField &field : table.Fields)
        field.ReadOnly = true;
    // A null bound is replaced by the row's own target date, which makes its test always true. The
    // end has 1 added so that its whole day counts: with ENDDATE 45000, a target of 45000.6 is
    // below 45001 and is listed. A recall without a target date counts as 0, so it drops out once
    // STARTDATE is above 0.
    table.Source =
        QStringLiteral("SELECT ") + QLatin1String(RecallColumns) +
        QStringLiteral(" FROM Recalls r WHERE r.PATIENTID = :PATIENTID AND r.PATIENTID > 0 AND "
                       "COALESCE(r.RECALLTARGETDATE, 0) >= COALESCE(:STARTDATE, "
                       "COALESCE(r.RECALLTARGETDATE, 0)) AND COALESCE(r.RECALLTARGETDATE, 0) < "
                       "COALESCE(:ENDDATE, COALESCE(r.RECALLTARGETDATE, 0)) + 1 "
                       "ORDER BY r.RECALLCREATEDATE, r.RECALLID");
    table.KeyFields = {QStringLiteral("RECALLID")};
    return table;
}

class TRecallService final : public TRecordKindService<TRecallSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // No recall has a key below 1: nothing to delete then.
    void DeleteRecall(qint32 RecallID) override {
        // The right is checked before the key, so a call with a key below 1 is subject to it as
        // well.
        CheckPermission(8);
        if (RecallID <= 0)
            return;
        LocalSqlRun(Server().Database().Database(),
                    QStringLiteral("DELETE FROM Recalls WHERE RECALLID = ?"), {RecallID});
    }
};

} // namespace

void RegisterRecallSvc(TLibraryServices &library) {
    // Kept in a variable because the table's name is needed again in the list of names passed
    // along with RecallsKey.
    const TDAServerTable editor = EditorTable();
    library.Data<TRecallService>("RecallSvc", {editor, CentralTable()}, {RecallsKey, editor.Name});
    AddRelatedDataIDColumn(QStringLiteral("Recalls"), QStringLiteral("PATIENTID"),
                           QStringLiteral("PATIENT"));
}

} // namespace RecallServices
