/*
 * Sets up the editing of lab orders: the tables through which an order with its tests, diagnoses
 * and answers is read and saved, the questions a lab asks about a test, and the deletion of an
 * order. PrepareKind builds the schema from Tables and hangs it on a record kind. The rules of
 * those tables check changed rows, report by adding issues to the row, and keep the provider's
 * task in step with the order. Deletion of an order goes past the tables: their rules refuse it,
 * and DeleteOrder clears the dependent rows itself in one transaction.
 */
#include "LabOrderEditorServices.h"

#include "ChartsServices.h"

#include "DADataTableService.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "KVSvrCharts_Intf.h"
#include "uLabOrderEditorFields.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"

#include <QSqlQuery>
#include <QUuid>

namespace {

using T = TDADataType;

const QString LabOrderEditorRightKey = QStringLiteral("Lab Orders");
// Also picks out the key column among the listed fields in OrderTable.
const QString OrderKey = QStringLiteral("LABORDERID");

// A kind without a case of its own is declared as a string.
T TypeOf(LabOrderEditorFields::TKind kind) {
    using K = LabOrderEditorFields::TKind;
    switch (kind) {
    case K::Integer:
        return T::datInteger;
    case K::Float:
        return T::datFloat;
    case K::DateTime:
        return T::datDateTime;
    case K::Memo:
        return T::datMemo;
    default:
        return T::datString;
    }
}

// Trimmed, so that a value of blanks counts as empty in the checks below.
QString RowText(const TDARuleRow &row, const char *field) {
    return row.Value(QLatin1String(field)).AsString().trimmed();
}

// 32 upper-case hex digits without braces or dashes, the length declared for the string keys of
// the detail tables.
QString NewEditorRowKey() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// An order is deleted whole through DeleteLabOrder.
void OrderDeletedByItsOperation(TDARuleRow &row, const char *field) {
    if (row.ChangeType() == TDAChangeType::ctDelete)
        row.AddIssue(QLatin1String(field),
                     QStringLiteral("A lab order is deleted with all it holds, never in part."));
}

// Checks one changed order and gathers the issues it finds instead of stopping at the first, so
// the user sees them together. A deletion is refused at the start, and its values are not looked
// at.
void SoundOrder(TDARuleRow &row) {
    OrderDeletedByItsOperation(row, "LABORDERID");
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    for (const auto &[field, caption] :
         {std::pair{"PATIENTID", "Patient"}, std::pair{"LABID", "Lab"},
          std::pair{"DOCTORID", "Provider"}})
        if (row.IsBlank(QLatin1String(field)))
            row.AddIssue(QLatin1String(field),
                         QStringLiteral("%1 is required").arg(QLatin1String(caption)));
    // A blank lab has been reported as required just above, so it is not looked up and gets no
    // second message.
    const QString lab = RowText(row, "LABID");
    if (!lab.isEmpty() &&
        !LocalSqlRun(row.Database(), QStringLiteral("SELECT 1 FROM CHLABS WHERE LABID = ?"), {lab})
             .next())
        row.AddIssue(QStringLiteral("LABID"), QStringLiteral("The lab does not exist."));
    // The bill type may stay blank; if given it must be P, C or T.
    const QString bill = RowText(row, "BILLTYPE");
    if (!bill.isEmpty() && !QStringList{"P", "C", "T"}.contains(bill))
        row.AddIssue(QStringLiteral("BILLTYPE"), QStringLiteral("The bill type is not known."));
    // These three are optional: blank passes, and so does 0.
    for (const auto &[field, caption] :
         {std::pair{"COLLECTIONVOLUMEML", "Collection Volume"}, std::pair{"HEIGHTIN", "Height"},
          std::pair{"WEIGHTLBS", "Weight"}})
        if (!row.IsBlank(QLatin1String(field)) && row.Value(QLatin1String(field)).AsInteger() < 0)
            row.AddIssue(QLatin1String(field),
                         QStringLiteral("%1 cannot be negative").arg(QLatin1String(caption)));
}

// The provider's "LOR" task comes with a new order; a change of provider moves it. Both in the
// save's transaction, so an order never lacks its task.
TDATableRule OrderTask(TLocalServer &server) {
    // The rule keeps a reference to the server for the task's time, so the server must outlive the
    // schema that holds the rule. An order that already has an issue gets no task.
    return [&server](TDARuleRow &row) {
        if (!row.Issues().isEmpty() || row.ChangeType() == TDAChangeType::ctDelete)
            return;
        const QString order = RowText(row, "LABORDERID");
        if (row.ChangeType() == TDAChangeType::ctInsert) {
            // DETAILID holds the order's key and is the one link between task and order: the
            // update below and DeleteOrder find the task through it together with the type.
            LocalSqlRun(row.Database(),
                        QStringLiteral("INSERT INTO Tasks (TASKID, TASKTYPE, USERID, ORDERID, "
                                       "PATIENTID, DOCTORID, TASKDATE, TASKSTATUS, DETAILID, "
                                       "FROMUSERID) VALUES (?, 'LOR', 0, 1, ?, ?, ?, 'O', ?, -1)"),
                        {NewEditorRowKey(), row.Value(QStringLiteral("PATIENTID")).AsInteger(),
                         row.Value(QStringLiteral("DOCTORID")).AsInteger(),
                         ChartsSignatureNow(server).Value(), order});
            return;
        }
        // An update that does not carry the provider cannot have changed it.
        if (!row.HasField(QStringLiteral("DOCTORID")))
            return;
        const Variant before = row.OldValue(QStringLiteral("DOCTORID"));
        const Variant after = row.Value(QStringLiteral("DOCTORID"));
        if (before.IsNull() || after.IsNull() || before.AsInteger() == after.AsInteger())
            return;
        // Matching the old provider as well moves only a task still held by that provider. When an
        // order goes from provider 7 to 9, a task under 7 moves to 9, while one under 12 stays
        // where it is.
        LocalSqlRun(row.Database(),
                    QStringLiteral("UPDATE Tasks SET DOCTORID = ? WHERE DETAILID = ? AND "
                                   "TASKTYPE = 'LOR' AND DOCTORID = ?"),
                    {after.AsInteger(), order, before.AsInteger()});
    };
}

// A row of the order names an order that exists (or comes with it in the same save).
void OfAnOrder(TDARuleRow &row) {
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    // Asked through the row's own database connection, which lets it see an order written earlier
    // in the same save.
    if (!LocalSqlRun(row.Database(), QStringLiteral("SELECT 1 FROM CHORDLAB WHERE LABORDERID = ?"),
                     {RowText(row, "LABORDERID")})
             .next())
        row.AddIssue(QStringLiteral("LABORDERID"), QStringLiteral("The lab order does not exist."));
}

// A test is one the order's lab offers under an order code.
void OrderableTest(TDARuleRow &row) {
    // A row that already has an issue, such as a missing order, is left alone; the query below
    // would find nothing for it and add a misleading second message.
    if (row.ChangeType() == TDAChangeType::ctDelete || !row.Issues().isEmpty())
        return;
    // The lab is taken from the stored order, not from the test row. An order code that is null or
    // just blanks counts as none, so such a test is refused although the lab lists it.
    if (!LocalSqlRun(row.Database(),
                     QStringLiteral("SELECT 1 FROM CHORDLAB o JOIN CHLABTOTEST t ON t.LABID = "
                                    "o.LABID WHERE o.LABORDERID = ? AND t.LABTESTID = ? AND "
                                    "trim(ifnull(t.LABORDERIDENTIFIER, '')) <> ''"),
                     {RowText(row, "LABORDERID"), RowText(row, "LABTESTID")})
             .next())
        row.AddIssue(QStringLiteral("LABTESTID"),
                     QStringLiteral("The selected test does not have an order code associated "
                                    "with this lab."));
}

// Builds the main table from the field lists in LabOrderEditorFields, so a column is added there
// and not here. Its name must stay the one PrepareKind sets as GuardedMainTable.
TDAServerTable OrderTable(TLocalServer &server) {
    TDAServerTable table;
    table.Name = QStringLiteral("LabOrderEditor");
    table.Source = QStringLiteral("CHORDLAB");
    table.KeyFields = {OrderKey};
    namespace F = LabOrderEditorFields;
    for (const F::TField &f : F::Fields) {
        // The last argument is true for the key column alone. A field without a caption is added
        // as it is.
        TDAServerField field = ServerField(f.Name, TypeOf(f.Kind), f.Size, f.Name == OrderKey);
        table.Fields.push_back(f.Caption ? Captioned(field, f.Caption) : field);
    }
    for (const char *flag : F::CytologyFlags)
        table.Fields.push_back(ServerField(flag, T::datString, 1));
    // Added as read-only fields, apart from the editable ones above.
    for (const F::TField &f : F::ServerStamps)
        table.Fields.push_back(ReadOnlyField(f.Name, TypeOf(f.Kind), f.Size));
    table.Rules = {&SoundOrder, OrderTask(server)};
    return table;
}

// Common frame of the tables below the order. Source is the SELECT that reads the rows and may
// join others, while update names the one table that changes are written to. OfAnOrder is attached
// here, so a detail table built this way cannot go without it.
TDAServerTable DetailTable(const char *name, const QString &source, const char *update,
                           const char *key, std::vector<TDAServerField> fields) {
    TDAServerTable table;
    table.Name = QLatin1String(name);
    table.Source = source;
    table.UpdateTable = QLatin1String(update);
    table.KeyFields = {QLatin1String(key)};
    table.Fields = std::move(fields);
    table.Rules = {&OfAnOrder};
    return table;
}

std::vector<TDAServerTable> Tables(TLocalServer &server) {
    // The test's name and order code come from joined tables and are declared as client-filled,
    // since CHORDLABTEST does not hold them. The code depends on the lab passed as :LABID; a test
    // which that lab does not list still appears, with an empty code.
    TDAServerTable tests = DetailTable(
        "LabOrderTests",
        QStringLiteral("SELECT t.LABORDERTESTID AS LABORDERTESTID, t.LABORDERID AS LABORDERID, "
                       "t.LABTESTID AS LABTESTID, t.STAT AS STAT, l.LABTESTNAME AS LABTESTNAME, "
                       "o.LABORDERIDENTIFIER AS LABORDERIDENTIFIER FROM CHORDLABTEST t LEFT JOIN "
                       "CHLBTEST l ON l.LABTESTID = t.LABTESTID LEFT JOIN CHLABTOTEST o ON "
                       "o.LABTESTID = t.LABTESTID AND o.LABID = :LABID WHERE t.LABORDERID = "
                       ":LABORDERID ORDER BY l.LABTESTNAME, t.rowid"),
        "CHORDLABTEST", "LABORDERTESTID",
        {ServerField("LABORDERTESTID", T::datString, 32, true),
         ServerField("LABORDERID", T::datString, 32, true),
         ServerField("LABTESTID", T::datString, 32, true), ServerField("STAT", T::datString, 1),
         ClientFilledField("LABTESTNAME", T::datString, 100),
         ClientFilledField("LABORDERIDENTIFIER", T::datString, 30)});
    // Placed after OfAnOrder, whose issue makes this rule step aside.
    tests.Rules.push_back(&OrderableTest);
    // ORDERID sorts the diagnoses within the order, with rowid deciding between equal numbers; the
    // link to the order is LABORDERID.
    TDAServerTable diagnoses = DetailTable(
        "LabOrderDiagnoses",
        QStringLiteral("SELECT g.LABORDERDIAGNOSISID AS LABORDERDIAGNOSISID, g.LABORDERID AS "
                       "LABORDERID, g.DIAGNOSISCODEID AS DIAGNOSISCODEID, g.ORDERID AS ORDERID, "
                       "d.DiagnosisCode AS DIAGNOSISCODE, d.DiagnosisCodeName AS "
                       "DIAGNOSISCODENAME FROM CHORDLABDIAG g LEFT JOIN DiagCode d ON "
                       "d.DiagnosisCodeID = g.DIAGNOSISCODEID WHERE g.LABORDERID = :LABORDERID "
                       "ORDER BY g.ORDERID, g.rowid"),
        "CHORDLABDIAG", "LABORDERDIAGNOSISID",
        {ServerField("LABORDERDIAGNOSISID", T::datString, 32, true),
         ServerField("LABORDERID", T::datString, 32, true),
         ServerField("DIAGNOSISCODEID", T::datInteger, 0, true),
         ServerField("ORDERID", T::datInteger),
         ClientFilledField("DIAGNOSISCODE", T::datString, 15),
         ClientFilledField("DIAGNOSISCODENAME", T::datString, 250)});
    // Answers come from their own table without joins. LABTESTAOEID names the question, as
    // Questions returns it, and LABTESTAOEVALUEID is the key of the answer.
    TDAServerTable answers = DetailTable(
        "LabOrderTestsAOE",
        QStringLiteral("SELECT LABTESTAOEVALUEID, LABORDERID, LABTESTAOEID, LABTESTAOEVALUE FROM "
                       "CHORDLABTESTAOE WHERE LABORDERID = :LABORDERID ORDER BY rowid"),
        "CHORDLABTESTAOE", "LABTESTAOEVALUEID",
        {ServerField("LABTESTAOEID", T::datString, 32, true),
         ServerField("LABTESTAOEVALUEID", T::datString, 32, true),
         ServerField("LABTESTAOEVALUE", T::datString, 50),
         ServerField("LABORDERID", T::datString, 32, true)});
    return {OrderTable(server), std::move(tests), std::move(diagnoses), std::move(answers)};
}

// A code other than P, D or N, an empty one included, is treated as free text.
TLabOrderAOEQuestionDataType DataTypeOf(const QString &code) {
    if (code == QLatin1String("P"))
        return TLabOrderAOEQuestionDataType::dtPickList;
    if (code == QLatin1String("D"))
        return TLabOrderAOEQuestionDataType::dtDate;
    if (code == QLatin1String("N"))
        return TLabOrderAOEQuestionDataType::dtNumber;
    return TLabOrderAOEQuestionDataType::dtFreeText;
}

} // namespace

namespace LabOrderEditorServices {

// Takes over the tables in others and appends them after the four of the order, so callers can add
// their own to the same service. The kind shares ownership of the schema, which therefore lives on
// after this call.
void PrepareKind(TLocalRecordKind &kind, TLocalServer &server, std::vector<TDAServerTable> others) {
    auto schema = std::make_shared<TDAServiceSchema>();
    schema->ServiceName = QStringLiteral("LabOrderSvc");
    schema->Tables = Tables(server);
    for (TDAServerTable &table : others)
        schema->Tables.push_back(std::move(table));
    kind.DataID = schema->ServiceName;
    kind.PermissionKey = LabOrderEditorRightKey;
    kind.GuardedMainTable = QStringLiteral("LabOrderEditor");
    kind.Schema = schema;
}

// Returns the questions one lab asks about one test, sorted by ORDERID, in a list the caller owns.
// It is empty when there are none. Each question costs a second query for its pick list.
std::unique_ptr<TLabOrderAOEQuestionList> Questions(const QSqlDatabase &db, const QString &labID,
                                                    const QString &labTestID) {
    auto list = std::make_unique<TLabOrderAOEQuestionList>();
    QSqlQuery rows = LocalSqlRun(
        db,
        QStringLiteral("SELECT LABTESTAOEID, QUESTION, DESCRIPTION, REQUIRED, MAXLENGTH, "
                       "DATATYPE, DEFAULTVALUE FROM CHLABTESTAOE WHERE LABID = ? AND LABTESTID = "
                       "? ORDER BY ORDERID, rowid"),
        {labID.trimmed(), labTestID.trimmed()});
    while (rows.next()) {
        TLabOrderAOEQuestion *q = list->Add();
        q->SetLabTestAOEID(rows.value(0).toString());
        q->SetQuestion(rows.value(1).toString());
        q->SetDescription(rows.value(2).toString());
        // Only "T" makes a question required; null does not.
        q->SetRequired(rows.value(3).toString() == QLatin1String("T"));
        q->SetMaxLength(rows.value(4).toInt());
        q->SetDataType(DataTypeOf(rows.value(5).toString()));
        q->SetDefaultValue(rows.value(6).toString());
        // Held by a unique_ptr while it is filled, so an exception from the query does not leak
        // it; release hands it to the question at the end. A question without entries gets an
        // empty list, not a null one.
        auto picks = std::make_unique<TZOLTIDNamePairList>();
        QSqlQuery entries = LocalSqlRun(db,
                                        QStringLiteral("SELECT PICKVALUE, PICKNAME FROM "
                                                       "CHLABTESTAOEPICK WHERE LABTESTAOEID = ? "
                                                       "ORDER BY ORDERID, rowid"),
                                        {q->LabTestAOEID()});
        while (entries.next()) {
            TZOLTIDNamePair *pair = picks->Add();
            pair->SetID(entries.value(0).toString());
            pair->SetName(entries.value(1).toString());
        }
        q->SetPickListValues(picks.release());
    }
    return list;
}

void DeleteOrder(const QSqlDatabase &db, const QString &labOrderID) {
    TLocalTransaction transaction(db);
    // Checked inside the transaction and before anything is removed, so an unknown key raises an
    // error instead of passing as a deletion of nothing.
    if (!LocalSqlRun(db, QStringLiteral("SELECT 1 FROM CHORDLAB WHERE LABORDERID = ?"),
                     {labOrderID})
             .next())
        throw EROException(QStringLiteral("Could not find lab order"));
    // Dependent rows go before the order itself, so that none is left pointing at a missing order.
    // A table name cannot be bound as a parameter, so it is put into the text from this fixed
    // list, while the key is bound.
    for (const char *table : {"CHORDLABTESTAOE", "CHORDLABDIAG", "CHORDLABTEST"})
        LocalSqlRun(db,
                    QStringLiteral("DELETE FROM %1 WHERE LABORDERID = ?").arg(QLatin1String(table)),
                    {labOrderID});
    // Its tasks to finalize and to release name it alone.
    LocalSqlRun(
        db, QStringLiteral("DELETE FROM Tasks WHERE TASKTYPE IN ('LOR', 'LRO') AND DETAILID = ?"),
        {labOrderID});
    LocalSqlRun(db, QStringLiteral("DELETE FROM CHORDLAB WHERE LABORDERID = ?"), {labOrderID});
    // Reached only when each statement above succeeded; an exception on the way leaves without
    // committing.
    transaction.Commit();
}

} // namespace LabOrderEditorServices
