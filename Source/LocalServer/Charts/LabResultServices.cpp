/*
 * Serves the lab results of charts: the tables for listing and editing them, the rules their rows
 * must meet, the deletion of a whole result and the link that lets incoming lab files be imported.
 * A result is one details row, a reading group of type L that points to it by DETAILID, and
 * readings that point to the group by READGROUPID. The table builders feed one schema, which
 * LrKind holds and the service class works with; four of the six tables carry a rule function that
 * adds issues to a faulty row. Deleting a details or group row through the tables is refused, so
 * DeleteLabResult is the way to remove a result. RegisterLabResultServices ties all this to the
 * server and must run before the service or the importer can be used.
 */
#include "LabResultServices.h"

#include "ChartsTableRights.h"
#include "EDIFileServices.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"
#include "uEDIDataTypesIncludeChartsShared.h"

#include <QSqlQuery>

#include <utility>
#include <vector>

namespace {

using namespace ChartsTableRights;
using T = TDADataType;

// One key serves the rights of all six tables, both methods of the service, the record kind and
// the guard on CHLABRESULTDETAILS, so changing it here moves them all together.
const QString LrKey = QStringLiteral("LABRESULT");

// Trimming makes a value of blanks only count as empty, so the rules can test for a missing value
// with isEmpty alone. The row itself is left as it was.
QString LrRowText(const TDARuleRow &row, const char *field) {
    return row.Value(QLatin1String(field)).AsString().trimmed();
}

// True for inserts and updates alike. Rules use it to skip checks on the content of a row that is
// going away.
bool LrWrites(const TDARuleRow &row) {
    return row.ChangeType() != TDAChangeType::ctDelete;
}

// A result goes whole, through DeleteLabResult: details, group and readings together.
void LrDeletedByItsOperation(TDARuleRow &row) {
    // The issue is put on the key field, as no single value of the row is at fault. Nothing is
    // thrown, so the calling rule carries on and has to end by itself.
    if (row.ChangeType() == TDAChangeType::ctDelete)
        row.AddIssue(QStringLiteral("LABRESULTDETAILSID"),
                     QStringLiteral("A lab result is deleted with its readings, never in part."));
}

// The lab exists and offers the test.
void LrSoundDetails(TDARuleRow &row) {
    // Must stand before the LrWrites test: that test returns for a deleted row, which would then
    // pass without an issue.
    LrDeletedByItsOperation(row);
    if (!LrWrites(row))
        return;
    // The lab comes first because the test is looked up by lab and test together. Without a valid
    // lab that lookup would fail as well and put a second, misleading issue on the test, hence the
    // early returns.
    const QString lab = LrRowText(row, "LABID");
    if (lab.isEmpty()) {
        row.AddIssue(QStringLiteral("LABID"), QStringLiteral("Lab is required"));
        return;
    }
    if (!Exists(row.Database(), QStringLiteral("SELECT 1 FROM CHLABS WHERE LABID = ?"), {lab})) {
        row.AddIssue(QStringLiteral("LABID"), QStringLiteral("The lab does not exist."));
        return;
    }
    const QString test = LrRowText(row, "LABTESTID");
    // A result may come without a test, so a blank one passes. A given test has to be linked to
    // this very lab: if lab A offers test T1 and lab B does not, T1 is accepted with A and refused
    // with B.
    if (!test.isEmpty() &&
        !Exists(row.Database(),
                QStringLiteral("SELECT 1 FROM CHLABTOTEST WHERE LABID = ? AND LABTESTID = ?"),
                {lab, test}))
        row.AddIssue(QStringLiteral("LABTESTID"),
                     QStringLiteral("The lab does not offer this test."));
    const QString status = LrRowText(row, "ORDERRESULTSTATUS");
    // A blank status is allowed. The comparison is case-sensitive and made on the trimmed text, so
    // "F" and "F " pass while "f" is refused.
    if (!status.isEmpty() && !QStringList{"C", "F", "P", "X", "I"}.contains(status))
        row.AddIssue(QStringLiteral("ORDERRESULTSTATUS"),
                     QStringLiteral("The result status is not known."));
}

// The group of a result is a lab group of a patient, naming a result that exists or comes in
// the same save.
void LrSoundGroup(TDARuleRow &row) {
    // Deleting the group alone would leave its readings without a group and the result without a
    // patient, since the patient is stored on the group and not on the details row.
    if (!LrWrites(row)) {
        row.AddIssue(QStringLiteral("READGROUPID"),
                     QStringLiteral("A lab result's reading group goes with the result."));
        return;
    }
    // The select of the group table, the manager list and DeleteLabResult all look for type L. A
    // group saved under another type would vanish from the editor and stay behind when its result
    // is deleted. There is no return here, so the patient and the result are still checked and one
    // pass can report several issues.
    if (LrRowText(row, "READGROUPTYPE") != QLatin1String("L"))
        row.AddIssue(QStringLiteral("READGROUPTYPE"),
                     QStringLiteral("A lab result's readings are lab readings."));
    // Zero and negative IDs count as no patient, matching the manager search, where such an ID
    // means no patient filter. Only a positive ID is looked up, so a row gets one of the two
    // patient issues, never both.
    if (row.IsBlank(QStringLiteral("PATIENTID")) ||
        row.Value(QStringLiteral("PATIENTID")).AsInteger() <= 0)
        row.AddIssue(QStringLiteral("PATIENTID"), QStringLiteral("Patient is required"));
    else if (!Exists(row.Database(), QStringLiteral("SELECT 1 FROM Patients WHERE PatientID = ?"),
                     {row.Value(QStringLiteral("PATIENTID")).AsInteger()}))
        row.AddIssue(QStringLiteral("PATIENTID"), QStringLiteral("The patient does not exist."));
    // The lookup runs on the row's own connection. It finds a result of the same save only when
    // the details row has been written before this rule runs, so details have to go ahead of their
    // group.
    if (!Exists(row.Database(),
                QStringLiteral("SELECT 1 FROM CHLABRESULTDETAILS WHERE LABRESULTDETAILSID = ?"),
                {LrRowText(row, "DETAILID")}))
        row.AddIssue(QStringLiteral("DETAILID"), QStringLiteral("The lab result does not exist."));
}

// A reading belongs to a lab group and is a lab reading.
void LrSoundReading(TDARuleRow &row) {
    // Unlike details and groups, a single reading may be deleted, so this returns without an
    // issue.
    if (!LrWrites(row))
        return;
    // The group must be of type L and not merely exist, which keeps lab readings out of the other
    // kinds of group in CHREADGP. As with the details of a group, a new group has to be written
    // before its readings.
    if (!Exists(row.Database(),
                QStringLiteral("SELECT 1 FROM CHREADGP WHERE READGROUPID = ? AND "
                               "READGROUPTYPE = 'L'"),
                {LrRowText(row, "READGROUPID")}))
        row.AddIssue(QStringLiteral("READGROUPID"),
                     QStringLiteral("The reading is not of a lab result."));
    // The definition is checked apart from the group, so a reading that is wrong in both gets both
    // issues.
    if (!Exists(row.Database(),
                QStringLiteral("SELECT 1 FROM CHREADDF WHERE READDEFINITIONID = ? AND "
                               "READDEFINITIONTYPE = 'L'"),
                {LrRowText(row, "READDEFINITIONID")}))
        row.AddIssue(QStringLiteral("READDEFINITIONID"),
                     QStringLiteral("Only lab readings are values of a lab result."));
}

// A result may give a lab's item the units and reference range it lacks; the ones the lab set
// stay, whatever a later result says.
void LrFillsEmptyDefaultsOnly(TDARuleRow &row) {
    // Inserts and deletes are refused outright; only a change to an existing item goes on to the
    // field checks.
    if (row.ChangeType() != TDAChangeType::ctUpdate) {
        row.AddIssue(QStringLiteral("READDEFINITIONID"),
                     QStringLiteral("A lab's test items are kept in the lab set-up."));
        return;
    }
    // Only these two fields are held to the rule. A row that does not carry one of them is not
    // faulted for it.
    for (const char *field : {"UNITTEXT", "REFVALUES"}) {
        const QString name = QLatin1String(field);
        if (!row.HasField(name))
            continue;
        // The old value decides. With "mg/dL" stored, "mmol/L" is refused and so is clearing the
        // field, while " mg/dL " passes because both sides are trimmed. With nothing stored, any
        // new value is accepted.
        const QString before = row.OldValue(name).AsString().trimmed();
        if (!before.isEmpty() && before != row.Value(name).AsString().trimmed())
            row.AddIssue(name, QStringLiteral("The lab's default is kept: it is changed in the lab "
                                              "set-up."));
    }
}

// Builds the table from a list of name, type and size, as it maps straight to CHLABRESULTDETAILS
// with no joined columns. The fourth argument of ServerField is true for the key field alone.
TDAServerTable LrDetailsTable() {
    const struct {
        const char *Name;
        TDADataType Type;
        int Size;
    } stored[] = {
        {"LABRESULTDETAILSID", T::datString, 32},
        {"LABID", T::datString, 32},
        {"LABTESTID", T::datString, 32},
        {"SPECIMENID", T::datString, 50},
        {"ACCESSIONID", T::datString, 50},
        {"CLIENTACCOUNTID", T::datString, 50},
        {"COLLECTIONDATE", T::datDateTime, 0},
        {"COLLECTIONTIME", T::datDateTime, 0},
        {"RECEIVEDDATE", T::datDateTime, 0},
        {"RECEIVEDTIME", T::datDateTime, 0},
        {"SERVICEDATE", T::datDateTime, 0},
        {"SERVICETIME", T::datDateTime, 0},
        {"REPORTEDDATE", T::datDateTime, 0},
        {"REPORTEDTIME", T::datDateTime, 0},
        {"DOCTORID", T::datInteger, 0},
        {"ORDERRESULTSTATUS", T::datString, 1},
        {"ISABNORMAL", T::datString, 1},
        {"EDIFILEID", T::datString, 32},
        {"RESULTCOMMENTS", T::datMemo, 0},
        {"GROUPID", T::datString, 32},
        {"ORDERID", T::datInteger, 0},
        {"LABSPATIENTID", T::datString, 15},
        {"PATIENTLASTNAME", T::datString, 25},
        {"PATIENTFIRSTNAME", T::datString, 15},
        {"PATIENTMIDDLENAME", T::datString, 15},
        {"PATIENTBIRTHDATE", T::datDateTime, 0},
        {"PATIENTSEX", T::datString, 1},
        {"LABSDOCTORID", T::datString, 15},
        {"DOCTORLASTNAME", T::datString, 25},
        {"DOCTORFIRSTNAME", T::datString, 15},
        {"DOCTORMIDDLENAME", T::datString, 15},
    };
    std::vector<TDAServerField> fields;
    for (const auto &f : stored)
        fields.push_back(
            ServerField(f.Name, f.Type, f.Size, qstrcmp(f.Name, "LABRESULTDETAILSID") == 0));
    // Picks LABID by its position, second in the list above. A field inserted before it would
    // receive the caption "Lab" instead, so new fields belong further down.
    fields[1] = Captioned(fields[1], "Lab");
    TDAServerTable table = ServedTable("LabResultEditor", QStringLiteral("CHLABRESULTDETAILS"),
                                       {QStringLiteral("LABRESULTDETAILSID")}, std::move(fields));
    table.Rules = {&LrSoundDetails};
    return table;
}

// The group is read by the result's ID and type L, so groups of other types that share the
// DETAILID stay out. The patient's names come through a left join, so a group whose patient is not
// found still appears, with empty names. They belong to Patients, not to CHREADGP.
TDAServerTable LrGroupTable() {
    TDAServerTable table = ServedTable(
        "LabResultEditorCHREADGP",
        QStringLiteral("SELECT g.READGROUPID AS READGROUPID, g.PATIENTID AS PATIENTID, p.LastName "
                       "AS LASTNAME, p.FirstName AS FIRSTNAME, p.MiddleName AS MIDDLENAME, "
                       "p.GoByName AS GOBYNAME, g.READGROUPDATE AS READGROUPDATE, g.READGROUPTIME "
                       "AS READGROUPTIME, g.READGROUPTYPE AS READGROUPTYPE, g.USERID AS USERID, "
                       "g.OBJMANID AS OBJMANID, g.DETAILID AS DETAILID FROM CHREADGP g LEFT JOIN "
                       "Patients p ON p.PatientID = g.PATIENTID WHERE g.DETAILID = :DETAILID AND "
                       "g.READGROUPTYPE = 'L'"),
        {QStringLiteral("READGROUPID")},
        {ServerField("READGROUPID", T::datString, 32, true),
         Captioned(ServerField("PATIENTID", T::datInteger), "Patient"),
         ClientFilledField("LASTNAME", T::datString, 20),
         ClientFilledField("FIRSTNAME", T::datString, 15),
         ClientFilledField("MIDDLENAME", T::datString, 15),
         ClientFilledField("GOBYNAME", T::datString, 15),
         Captioned(ServerField("READGROUPDATE", T::datDateTime), "Read Group Date"),
         ServerField("READGROUPTIME", T::datDateTime),
         ServerField("READGROUPTYPE", T::datString, 1), ServerField("USERID", T::datInteger),
         ServerField("OBJMANID", T::datString, 32),
         ServerField("DETAILID", T::datString, 32, true)},
        "CHREADGP");
    table.Rules = {&LrSoundGroup};
    return table;
}

// Readings come in the order of ORDERID, with rowid settling ties so that equal numbers keep a
// steady order from one read to the next. The left join keeps a reading in the list even if its
// definition is gone; it then merely has no READNAME.
TDAServerTable LrReadingsTable() {
    TDAServerTable table = ServedTable(
        "LabResultEditorCHREADVL",
        QStringLiteral(
            "SELECT v.READVALUEID AS READVALUEID, v.READGROUPID AS READGROUPID, "
            "v.READDEFINITIONID AS READDEFINITIONID, v.READVALUE AS READVALUE, "
            "v.READVALUEDATATYPE AS READVALUEDATATYPE, v.UNITTYPE AS UNITTYPE, v.ORDERID AS "
            "ORDERID, v.REFVALUES AS REFVALUES, v.ABNORMAL AS ABNORMAL, v.COMMENTS AS COMMENTS, "
            "v.UNITTEXT AS UNITTEXT, v.LABLOCATIONID AS LABLOCATIONID, v.READVALUENUM AS "
            "READVALUENUM, d.READNAME AS READNAME FROM CHREADVL v LEFT JOIN CHREADDF d ON "
            "d.READDEFINITIONID = v.READDEFINITIONID WHERE v.READGROUPID = :READGROUPID ORDER "
            "BY v.ORDERID, v.rowid"),
        {QStringLiteral("READVALUEID")},
        {ServerField("READVALUEID", T::datString, 32, true),
         ServerField("READGROUPID", T::datString, 32, true),
         ServerField("READDEFINITIONID", T::datString, 32, true),
         Captioned(ServerField("READVALUE", T::datString, 30), "Value"),
         ServerField("READVALUEDATATYPE", T::datString, 1), ServerField("UNITTYPE", T::datInteger),
         ServerField("ORDERID", T::datInteger),
         Captioned(ServerField("REFVALUES", T::datString, 30), "Reference Range"),
         ServerField("ABNORMAL", T::datString, 2), ServerField("COMMENTS", T::datMemo),
         Captioned(ServerField("UNITTEXT", T::datString, 20), "Units"),
         ServerField("LABLOCATIONID", T::datString, 32), ServerField("READVALUENUM", T::datFloat),
         ClientFilledField("READNAME", T::datString, 100)},
        "CHREADVL");
    table.Rules = {&LrSoundReading};
    return table;
}

// A pick list of the tests a lab offers, with read-only fields and so no rule. LABTOTESTID is the
// key because it names the link of lab and test. Inactive tests are left out here, yet
// LrSoundDetails does not look at that flag, so a result that already has such a test can still be
// saved.
TDAServerTable LrLabTestsTable() {
    return ServedTable(
        "LabTests",
        QStringLiteral("SELECT lt.LABTOTESTID AS LABTOTESTID, lt.LABTESTID AS LABTESTID, "
                       "t.LABTESTNAME AS LABTESTNAME FROM CHLABTOTEST lt JOIN CHLBTEST t ON "
                       "t.LABTESTID = lt.LABTESTID WHERE lt.LABID = :LABID AND "
                       "t.LABTESTINACTIVE <> 'T' ORDER BY t.LABTESTNAME, lt.LABTOTESTID"),
        {QStringLiteral("LABTOTESTID")},
        {ReadOnlyField("LABTOTESTID", T::datString, 32),
         ReadOnlyField("LABTESTID", T::datString, 32),
         ReadOnlyField("LABTESTNAME", T::datString, 100)});
}

// The lab's items of the test in the test's order.
TDAServerTable LrLabTestItemsTable() {
    // An item has no ID of its own, so lab, test and definition together form the key. The inner
    // join to CHLBTESTLINK supplies the order and drops items whose definition is no longer linked
    // to the test. ORDERID and READNAME come from the joined tables, not from CHLABTESTITEM.
    TDAServerTable table = ServedTable(
        "LabTestItems",
        QStringLiteral("SELECT i.LABID AS LABID, i.LABTESTID AS LABTESTID, i.READDEFINITIONID AS "
                       "READDEFINITIONID, i.REFVALUES AS REFVALUES, i.UNITTEXT AS UNITTEXT, "
                       "l.ORDERID AS ORDERID, d.READNAME AS READNAME FROM CHLABTESTITEM i JOIN "
                       "CHLBTESTLINK l ON l.LABTESTID = i.LABTESTID AND l.READDEFINITIONID = "
                       "i.READDEFINITIONID LEFT JOIN CHREADDF d ON d.READDEFINITIONID = "
                       "i.READDEFINITIONID WHERE i.LABID = :LABID AND i.LABTESTID = :LABTESTID "
                       "ORDER BY l.ORDERID, l.rowid"),
        {QStringLiteral("LABID"), QStringLiteral("LABTESTID"), QStringLiteral("READDEFINITIONID")},
        {ServerField("LABID", T::datString, 32, true),
         ServerField("LABTESTID", T::datString, 32, true),
         ServerField("READDEFINITIONID", T::datString, 32, true),
         Captioned(ServerField("REFVALUES", T::datString, 30), "Reference Range"),
         Captioned(ServerField("UNITTEXT", T::datString, 20), "Units"),
         ClientFilledField("ORDERID", T::datInteger),
         ClientFilledField("READNAME", T::datString, 100)},
        "CHLABTESTITEM");
    table.Rules = {&LrFillsEmptyDefaultsOnly};
    return table;
}

// Newest collection first; a patient ID of 0 or less and an empty lab choose every one.
TDAServerTable LrManagerTable() {
    // ShowAll = 1 overrides both filters; otherwise both must hold. Patient 0 with lab A gives all
    // results of lab A; patient 12 with an empty lab gives the results of patient 12 from every
    // lab. The patient is known only through the group, so a result without an L group shows with
    // ShowAll or without a patient filter, but never under a chosen patient.
    return ServedTable(
        "LabResultManager",
        QStringLiteral(
            "SELECT d.LABRESULTDETAILSID AS LABRESULTDETAILSID, d.LABID AS LABID, "
            "d.COLLECTIONDATE AS COLLECTIONDATE, d.COLLECTIONTIME AS COLLECTIONTIME, "
            "d.RECEIVEDDATE AS RECEIVEDDATE, d.RECEIVEDTIME AS RECEIVEDTIME, d.LABTESTID AS "
            "LABTESTID, d.SPECIMENID AS SPECIMENID, g.PATIENTID AS PATIENTID, p.FirstName AS "
            "FIRSTNAME, p.MiddleName AS MIDDLENAME, p.LastName AS LASTNAME, p.GoByName AS "
            "GOBYNAME, t.LABTESTNAME AS LABTESTNAME, b.LABNAME AS LABNAME FROM "
            "CHLABRESULTDETAILS d LEFT JOIN CHREADGP g ON g.DETAILID = d.LABRESULTDETAILSID AND "
            "g.READGROUPTYPE = 'L' LEFT JOIN Patients p ON p.PatientID = g.PATIENTID LEFT JOIN "
            "CHLBTEST t ON t.LABTESTID = d.LABTESTID LEFT JOIN CHLABS b ON b.LABID = d.LABID "
            "WHERE :ShowAll = 1 OR ((:PatientID <= 0 OR g.PATIENTID = :PatientID) AND (:LabID = "
            "'' OR d.LABID = :LabID)) ORDER BY d.COLLECTIONDATE DESC, d.COLLECTIONTIME DESC, "
            "d.LABRESULTDETAILSID"),
        {QStringLiteral("LABRESULTDETAILSID")},
        {ReadOnlyField("LABRESULTDETAILSID", T::datString, 32),
         ReadOnlyField("LABID", T::datString, 32), ReadOnlyField("COLLECTIONDATE", T::datDateTime),
         ReadOnlyField("COLLECTIONTIME", T::datDateTime),
         ReadOnlyField("RECEIVEDDATE", T::datDateTime),
         ReadOnlyField("RECEIVEDTIME", T::datDateTime),
         ReadOnlyField("LABTESTID", T::datString, 32),
         ReadOnlyField("SPECIMENID", T::datString, 50), ReadOnlyField("PATIENTID", T::datInteger),
         ReadOnlyField("FIRSTNAME", T::datString, 15),
         ReadOnlyField("MIDDLENAME", T::datString, 15), ReadOnlyField("LASTNAME", T::datString, 20),
         ReadOnlyField("GOBYNAME", T::datString, 15),
         ReadOnlyField("LABTESTNAME", T::datString, 100),
         ReadOnlyField("LABNAME", T::datString, 50)});
}

// The names are the upper-case forms of those given to ServedTable, and the list runs parallel to
// the tables in LrKind, so a table added or renamed there has to be changed here too. It is
// static, so the reference handed to the service stays valid.
const TTableRights &LrRights() {
    static const TTableRights rights{
        {QStringLiteral("LABRESULTEDITOR"), {LrKey, true}},
        {QStringLiteral("LABRESULTEDITORCHREADGP"), {LrKey, false}},
        {QStringLiteral("LABRESULTEDITORCHREADVL"), {LrKey, false}},
        {QStringLiteral("LABTESTS"), {LrKey, false}},
        {QStringLiteral("LABTESTITEMS"), {LrKey, false}},
        {QStringLiteral("LABRESULTMANAGER"), {LrKey, true}},
    };
    return rights;
}

// Adds the manager search and the whole deletion to the table handling of its base class. Both
// methods ask for the right before they touch the database.
class TLabResultService final : public TTablesService<TLabResultSvc_ServiceImpl> {
public:
    TLabResultService(TLocalServer &server, const TLocalRecordKind &kind, TROServerSession &session)
        : TTablesService(server, kind, session, LrRights()) {}

    std::unique_ptr<TROBinaryMemoryStream>
    LabResultManager(TLabResultManagerSearch *Search) override {
        RequireRight(Server(), Session(), LrKey, 1);
        // A null Search is allowed and falls back to a default-constructed one. It is a named
        // local so that the reference s stays valid until the table has been read.
        TLabResultManagerSearch empty;
        const TLabResultManagerSearch &s = Search ? *Search : empty;
        // The parameter names must match those in the select of LrManagerTable. ShowAll goes as 1
        // or 0 because the select compares it with 1, and the lab is trimmed so that blanks only
        // do not filter for a lab that cannot exist.
        return ReadTable(QStringLiteral("LabResultManager"),
                         {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
                          {QStringLiteral("PatientID"), Variant(s.PatientID())},
                          {QStringLiteral("LabID"), Variant(s.LabID().trimmed())}});
    }

    // The details, the group and its readings in one transaction; the result's documents name
    // nothing any more and go with it.
    void DeleteLabResult(const QString &LabResultDetailsID) override {
        RequireRight(Server(), Session(), LrKey, 8);
        QSqlDatabase db = Db();
        TLocalTransaction transaction(db);
        const QString id = LabResultDetailsID.trimmed();
        // An empty or unknown ID ends here with an exception, before anything is deleted. A second
        // deletion of the same result therefore reports that it was not found instead of quietly
        // succeeding.
        if (id.isEmpty() ||
            !Exists(db,
                    QStringLiteral("SELECT 1 FROM CHLABRESULTDETAILS WHERE LABRESULTDETAILSID = ?"),
                    {id}))
            throw EROException(QStringLiteral("Lab result not found"));
        // Readings go first because they are found only through their group: for result R with
        // group G, this removes the readings of G. Were G deleted before them, the inner select
        // would find nothing and the readings would be left behind.
        LocalSqlRun(db,
                    QStringLiteral("DELETE FROM CHREADVL WHERE READGROUPID IN (SELECT READGROUPID "
                                   "FROM CHREADGP WHERE DETAILID = ? AND READGROUPTYPE = 'L')"),
                    {id});
        LocalSqlRun(db,
                    QStringLiteral("DELETE FROM CHREADGP WHERE DETAILID = ? AND READGROUPTYPE = "
                                   "'L'"),
                    {id});
        // Documents are tied to the result by its ID in ObjManID, so the same ID is used here as
        // for the details row.
        LocalSqlRun(db, QStringLiteral("DELETE FROM Obj WHERE ObjManID = ?"), {id});
        // These are direct SQL statements, not changes to table rows, so the rules that refuse to
        // delete details and groups do not stand in their way.
        LocalSqlRun(db,
                    QStringLiteral("DELETE FROM CHLABRESULTDETAILS WHERE LABRESULTDETAILSID = ?"),
                    {id});
        // An exception thrown anywhere above skips this line, so a deletion that was cut short is
        // never committed.
        transaction.Commit();
    }
};

// The kind is built once, on the first call, and lives until the program ends, so the services may
// hold a reference to it. Each table builder has to be listed in the schema for its table to be
// part of the service.
const TLocalRecordKind &LrKind() {
    static const TLocalRecordKind kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("LabResultSvc");
        schema->Tables = {LrDetailsTable(),  LrGroupTable(),        LrReadingsTable(),
                          LrLabTestsTable(), LrLabTestItemsTable(), LrManagerTable()};
        TLocalRecordKind result;
        result.DataID = LrKey;
        result.PermissionKey = LrKey;
        result.Schema = schema;
        return result;
    }();
    return kind;
}

} // namespace

void RegisterLabResultServices(TLocalServer &server) {
    RegisterRecordKind(server, LrKind(), RecordKindServiceFactory<TLabResultService>());
    TSqlExecutor::GuardTable(QStringLiteral("CHLABRESULTDETAILS"), LrKey, false);
    // Lab EDI profiles are guarded by the key EDIPROFILES and not by LABRESULT, so the right to
    // lab results and the right to these profiles are separate.
    TSqlExecutor::GuardTable(QStringLiteral("EDIProfilesLab"), QStringLiteral("EDIPROFILES"),
                             false);
    TSqlExecutor::WrittenByServiceOnly(QStringLiteral("CHLABRESULTUNMATCHED"));
    // The importer is registered under the ID of the lab data type. It captures nothing and works
    // only on the connection and IDs it is given, so the import and the storing of
    // acknowledgements share one connection.
    SetEDIFileImporter(
        EDIDataTypesConstsCharts().Lab->ID, [](const QSqlDatabase &db, const QString &profileID,
                                               const QString &fileID, const QByteArray &bytes) {
            const TLabResultImport done = ImportLabResultFile(db, profileID, fileID, bytes);
            // Acknowledgements are stored only after the import has returned, so a failed import
            // that throws leaves none. A file that calls for no acknowledgement adds no outgoing
            // file.
            if (!done.Acknowledgements.isEmpty())
                StoreOutgoingEDIFile(db, profileID, fileID, QStringLiteral("ACK.hl7"),
                                     done.Acknowledgements);
            // The reports become one text with a line break between them: "A" and "B" give two
            // lines, and no reports give an empty text.
            return done.Reports.join(QLatin1Char('\n'));
        });
}
