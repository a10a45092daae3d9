/*
 * Serves the radiology libraries (facilities and tests) and the radiology orders to the clients,
 * as two services over schema tables. Each table is built by a function that pairs its SQL with
 * its fields, and for the editors with rules that add issues to a changed row. The two record
 * kinds gather these tables, the service classes add the rights and the operations that take more
 * than one table, and RegisterRadiologyServices hands it all to the server. Deletes of facilities,
 * tests and orders are turned away by the editors' rules and go through the services' delete
 * operations, which also look at the tables that refer to the row.
 */
#include "RadiologyServices.h"

#include "ChartsTableRights.h"

#include "DoctorServices.h"
#include "LocalDataChanges.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"

#include <QSqlQuery>

#include <utility>
#include <vector>

namespace {

using T = TDADataType;

using ChartsTableRights::ActiveCondition;
using ChartsTableRights::Exists;
using ChartsTableRights::Filled;
using ChartsTableRights::NameCondition;
using ChartsTableRights::NameStatusParams;
using ChartsTableRights::TTableRights;

// The three keys are at once the permission keys of the tables and the DataIDs of the record kinds
// and the select source, so a changed string changes both uses. They are built during static
// initialization, so nothing here may be called from another file's static initializers.
const QString RsFacilitiesKey = QStringLiteral("RADIOLOGYFACILITY");
const QString RsTestsKey = QStringLiteral("RADIOLOGYTEST");
const QString RsOrdersKey = QStringLiteral("RADIOLOGYORDER");

// Trims only the copy being checked, the row keeps its own value. A STAT or ENCOUNTERID of nothing
// but spaces therefore counts as not given.
QString RsText(const TDARuleRow &row, const char *field) {
    return row.Value(QLatin1String(field)).AsString().trimmed();
}

// The row names a record of the table by the field, when it names one at all.
TDATableRule RsKnown(const char *field, const char *sql, const char *message) {
    // The lambda keeps the bare pointers and runs long after this function returned, so the
    // arguments must be string literals. A blank field passes, because demanding a value is left
    // to Filled; a deleted row passes, because its references no longer matter.
    return [field, sql, message](TDARuleRow &row) {
        if (row.ChangeType() == TDAChangeType::ctDelete || row.IsBlank(QLatin1String(field)))
            return;
        // The query must have exactly one placeholder. The value is bound as text, which suits the
        // string keys of the libraries; the integer diagnosis key has a rule of its own in
        // RsTestsByOrder.
        if (!Exists(row.Database(), QLatin1String(sql),
                    {row.Value(QLatin1String(field)).AsString()}))
            row.AddIssue(QLatin1String(field), QLatin1String(message));
    };
}

// A facility or test goes through its library's delete operation, which checks its use.
TDATableRule RsDeletedByItsOperation(const char *key, const char *manager) {
    // Inserts and updates pass untouched. The key names the field that carries the issue, the
    // manager only completes the sentence: "radiology test manager" gives "Delete it in the
    // radiology test manager."
    return [key, manager](TDARuleRow &row) {
        if (row.ChangeType() == TDAChangeType::ctDelete)
            row.AddIssue(QLatin1String(key),
                         QStringLiteral("Delete it in the %1.").arg(QLatin1String(manager)));
    };
}

// -- the libraries

TDAServerTable RsFacilityEditor() {
    // Reads one facility by its key, so an unknown key gives no row rather than an error. The
    // selected columns and the field list below name the same columns and have to be changed
    // together.
    TDAServerTable table;
    table.Name = QStringLiteral("RadiologyFacilityEditor");
    table.Source = QStringLiteral(
        "SELECT RADIOLOGYFACILITYID, RADIOLOGYFACILITYNAME, STREET, STREET2, CITY, STATE, ZIPCODE, "
        "PHONENUMBER, FAXNUMBER, RADIOLOGYFACILITYCOMMENTS, RADIOLOGYFACILITYINACTIVE FROM "
        "CHRADIOLOGYFACILITIES WHERE RADIOLOGYFACILITYID = :RADIOLOGYFACILITYID");
    table.UpdateTable = QStringLiteral("CHRADIOLOGYFACILITIES");
    table.KeyFields = {QStringLiteral("RADIOLOGYFACILITYID")};
    table.Fields = {ServerField("RADIOLOGYFACILITYID", T::datString, 32, true),
                    Captioned(ServerField("RADIOLOGYFACILITYNAME", T::datString, 50),
                              "Radiology Facility Name"),
                    ServerField("STREET", T::datString, 40),
                    ServerField("STREET2", T::datString, 25),
                    ServerField("CITY", T::datString, 25),
                    ServerField("STATE", T::datString, 2),
                    ServerField("ZIPCODE", T::datString, 9),
                    ServerField("PHONENUMBER", T::datString, 10),
                    ServerField("FAXNUMBER", T::datString, 10),
                    ServerField("RADIOLOGYFACILITYCOMMENTS", T::datMemo),
                    ServerField("RADIOLOGYFACILITYINACTIVE", T::datString, 1)};
    // A delete sent through this table gets an issue even when no order names the facility;
    // DeleteRadiologyFacility is the way to do it, since it looks through the orders first. Of the
    // other columns only the name has a rule.
    table.Rules = {RsDeletedByItsOperation("RADIOLOGYFACILITYID", "radiology facility manager"),
                   Filled({{"RADIOLOGYFACILITYNAME", "Radiology Facility Name"}})};
    return table;
}

// Built like the facility editor, for one test by its key. LOINC has a caption but no rule, so a
// test can be saved without one.
TDAServerTable RsTestEditor() {
    TDAServerTable table;
    table.Name = QStringLiteral("RadiologyTestEditor");
    table.Source = QStringLiteral("SELECT RADIOLOGYTESTID, RADIOLOGYTESTNAME, LOINC, "
                                  "RADIOLOGYTESTINACTIVE FROM CHRADIOLOGYTESTS WHERE "
                                  "RADIOLOGYTESTID = :RADIOLOGYTESTID");
    table.UpdateTable = QStringLiteral("CHRADIOLOGYTESTS");
    table.KeyFields = {QStringLiteral("RADIOLOGYTESTID")};
    table.Fields = {
        ServerField("RADIOLOGYTESTID", T::datString, 32, true),
        Captioned(ServerField("RADIOLOGYTESTNAME", T::datString, 50), "Radiology Test Name"),
        Captioned(ServerField("LOINC", T::datString, 8), "LOINC"),
        ServerField("RADIOLOGYTESTINACTIVE", T::datString, 1)};
    // The counterpart of the first rule is DeleteRadiologyTest, which looks for the test among the
    // ordered tests before it deletes.
    table.Rules = {RsDeletedByItsOperation("RADIOLOGYTESTID", "radiology test manager"),
                   Filled({{"RADIOLOGYTESTNAME", "Radiology Test Name"}})};
    return table;
}

// A manager's rows by :ShowAll, :NamePattern and :ActiveStatus, by name.
TDAServerTable RsManager(const char *name, const char *table, const char *key,
                         const char *nameField, const char *flag) {
    // Shared by both managers. Table and column names cannot be bound as parameters and go into
    // the SQL as text, so the arguments must be fixed names from the code and never anything a
    // client sent.
    TDAServerTable result;
    result.Name = QLatin1String(name);
    // With :ShowAll at 1 the name and status conditions no longer count; the parentheses keep them
    // together on the other side of the OR. The key after the name gives rows of the same name a
    // steady order. All six markers are filled by one arg() call, so a percent sign within a
    // condition is not taken for a marker.
    result.Source = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE :ShowAll = 1 OR (%5 AND %6) "
                                   "ORDER BY %2, %1")
                        .arg(QLatin1String(key), QLatin1String(nameField), QLatin1String(flag),
                             QLatin1String(table), NameCondition(nameField), ActiveCondition(flag));
    result.KeyFields = {QLatin1String(key)};
    // Read-only fields and no UpdateTable: the managers only list, and changes go through the
    // editors.
    result.Fields = {ReadOnlyField(key, T::datString, 32),
                     ReadOnlyField(nameField, T::datString, 50),
                     ReadOnlyField(flag, T::datString, 1)};
    return result;
}

// -- the orders

void RsSoundOrder(TDARuleRow &row) {
    // Returns at once, since the checks below judge values about to be saved and would only add
    // pointless issues to a delete. DeleteRadiologyOrder is the operation that removes an order.
    if (row.ChangeType() == TDAChangeType::ctDelete) {
        row.AddIssue(QStringLiteral("RADIOLOGYORDERID"),
                     QStringLiteral("A radiology order is deleted with its tests, never in part."));
        return;
    }
    // Checked here and not by Filled because a number can be present and still name nobody: 0 and
    // negative values are refused like a missing patient. The null test stands first so that
    // AsInteger is asked only of a real value.
    const Variant patient = row.Value(QStringLiteral("PATIENTID"));
    if (VarIsClear(patient) || patient.AsInteger() <= 0)
        row.AddIssue(QStringLiteral("PATIENTID"), QStringLiteral("Patient is required"));
    const QString encounter = RsText(row, "ENCOUNTERID");
    // The encounter is optional; an order without one needs only its patient.
    if (!encounter.isEmpty()) {
        // Looks up whose encounter it is. If it belongs to patient 12 and the order says 15, the
        // issue falls on PATIENTID. A missing patient is not compared, as it has its issue
        // already, while a patient of 0 is compared and gets both issues.
        QSqlQuery q = LocalSqlRun(row.Database(),
                                  QStringLiteral("SELECT PatientID FROM ChEncntr WHERE "
                                                 "EncounterID = ?"),
                                  {encounter});
        if (!q.next())
            row.AddIssue(QStringLiteral("ENCOUNTERID"),
                         QStringLiteral("The encounter is not in the chart."));
        else if (!VarIsClear(patient) && q.value(0).toInt() != patient.AsInteger())
            row.AddIssue(QStringLiteral("PATIENTID"),
                         QStringLiteral("An encounter's order is for the encounter's patient."));
    }
    // Blank is accepted as well as the two letters. The comparison is case-sensitive, so "t" is
    // refused.
    const QString stat = RsText(row, "STAT");
    if (!stat.isEmpty() && stat != QLatin1String("T") && stat != QLatin1String("F"))
        row.AddIssue(QStringLiteral("STAT"), QStringLiteral("STAT is 'T' or 'F'."));
}

// Reads and saves the head of one order; its tests are rows of RsTestsByOrder. The facility name
// comes from the joined library and not from the order, hence its different kind of field.
TDAServerTable RsOrderEditor() {
    TDAServerTable table;
    table.Name = QStringLiteral("RadiologyOrderEditor");
    // Both tables have a RADIOLOGYFACILITYID, so the columns must be qualified, and the aliases
    // give the result the plain names the field list uses. The LEFT JOIN keeps an order readable
    // when its facility is not found; the name is then null.
    table.Source = QStringLiteral(
        "SELECT o.RADIOLOGYORDERID AS RADIOLOGYORDERID, o.PATIENTID AS PATIENTID, o.ENCOUNTERID AS "
        "ENCOUNTERID, o.RADIOLOGYFACILITYID AS RADIOLOGYFACILITYID, o.DOCTORID AS DOCTORID, "
        "o.LOCATIONID AS LOCATIONID, o.STAT AS STAT, o.SERVICEDATE AS SERVICEDATE, "
        "f.RADIOLOGYFACILITYNAME AS RADIOLOGYFACILITYNAME FROM CHORDRADIOLOGY o LEFT JOIN "
        "CHRADIOLOGYFACILITIES f ON f.RADIOLOGYFACILITYID = o.RADIOLOGYFACILITYID WHERE "
        "o.RADIOLOGYORDERID = :RADIOLOGYORDERID");
    table.UpdateTable = QStringLiteral("CHORDRADIOLOGY");
    table.KeyFields = {QStringLiteral("RADIOLOGYORDERID")};
    table.Fields = {
        ServerField("RADIOLOGYORDERID", T::datString, 32, true),
        Captioned(ServerField("PATIENTID", T::datInteger), "Patient"),
        ServerField("ENCOUNTERID", T::datString, 32),
        Captioned(ServerField("RADIOLOGYFACILITYID", T::datString, 32), "Radiology Facility"),
        ServerField("DOCTORID", T::datInteger),
        ServerField("LOCATIONID", T::datInteger),
        ServerField("STAT", T::datString, 1),
        ServerField("SERVICEDATE", T::datDateTime),
        ClientFilledField("RADIOLOGYFACILITYNAME", T::datString, 50)};
    // The first two rules share the facility between them: a blank one is reported by Filled and
    // skipped by RsKnown, so the user gets one message and not two.
    table.Rules = {Filled({{"RADIOLOGYFACILITYID", "Radiology Facility"}}),
                   RsKnown("RADIOLOGYFACILITYID",
                           "SELECT 1 FROM CHRADIOLOGYFACILITIES WHERE RADIOLOGYFACILITYID = ?",
                           "The radiology facility is not in the library."),
                   &RsSoundOrder};
    return table;
}

// One row for each test of the order, with the diagnosis it was ordered for. The LEFT JOINs keep
// tests without a diagnosis in the list. Test name and diagnosis texts are looked up at reading,
// so only the identifiers tie a row to the libraries.
TDAServerTable RsTestsByOrder() {
    TDAServerTable table;
    table.Name = QStringLiteral("RadiologyTestsByOrder");
    table.Source = QStringLiteral(
        "SELECT t.RADIOLOGYORDERTESTID AS RADIOLOGYORDERTESTID, t.RADIOLOGYORDERID AS "
        "RADIOLOGYORDERID, t.RADIOLOGYTESTID AS RADIOLOGYTESTID, t.DIAGNOSISCODEID AS "
        "DIAGNOSISCODEID, r.RADIOLOGYTESTNAME AS RADIOLOGYTESTNAME, d.DiagnosisCode AS "
        "DIAGNOSISCODE, d.DiagnosisCodeName AS DIAGNOSISCODENAME FROM CHORDRADIOLOGYTESTS t LEFT "
        "JOIN CHRADIOLOGYTESTS r ON r.RADIOLOGYTESTID = t.RADIOLOGYTESTID LEFT JOIN DiagCode d ON "
        "d.DiagnosisCodeID = t.DIAGNOSISCODEID WHERE t.RADIOLOGYORDERID = :RADIOLOGYORDERID ORDER "
        "BY r.RADIOLOGYTESTNAME, t.RADIOLOGYORDERTESTID");
    table.UpdateTable = QStringLiteral("CHORDRADIOLOGYTESTS");
    table.KeyFields = {QStringLiteral("RADIOLOGYORDERTESTID")};
    table.Fields = {ServerField("RADIOLOGYORDERTESTID", T::datString, 32, true),
                    ServerField("RADIOLOGYORDERID", T::datString, 32),
                    Captioned(ServerField("RADIOLOGYTESTID", T::datString, 32), "Radiology Test"),
                    ServerField("DIAGNOSISCODEID", T::datInteger),
                    ClientFilledField("RADIOLOGYTESTNAME", T::datString, 50),
                    ClientFilledField("DIAGNOSISCODE", T::datString, 15),
                    ClientFilledField("DIAGNOSISCODENAME", T::datString, 250)};
    // The first rule makes order and test mandatory, the second wants the test in the library, and
    // the third does the same for the diagnosis if there is one.
    table.Rules = {
        Filled({{"RADIOLOGYORDERID", "Radiology Order"}, {"RADIOLOGYTESTID", "Radiology Test"}}),
        RsKnown("RADIOLOGYTESTID", "SELECT 1 FROM CHRADIOLOGYTESTS WHERE RADIOLOGYTESTID = ?",
                "The radiology test is not in the library."),
        [](TDARuleRow &row) {
            // A test may be ordered without a diagnosis, so a blank is no issue.
            if (row.ChangeType() == TDAChangeType::ctDelete ||
                row.IsBlank(QStringLiteral("DIAGNOSISCODEID")))
                return;
            // Does by hand what RsKnown does, because DIAGNOSISCODEID is an integer field and is
            // bound as a number here, not as text.
            if (!Exists(row.Database(),
                        QStringLiteral("SELECT 1 FROM DiagCode WHERE DiagnosisCodeID = ?"),
                        {row.Value(QStringLiteral("DIAGNOSISCODEID")).AsInteger()}))
                row.AddIssue(QStringLiteral("DIAGNOSISCODEID"),
                             QStringLiteral("The diagnosis code does not exist."));
        }};
    return table;
}

// The list of a patient's orders, latest service date first, with the order key deciding between
// equal dates. LEFT JOINs keep orders that have no doctor, location or facility on record.
TDAServerTable RsOrdersByPatient() {
    TDAServerTable table;
    table.Name = QStringLiteral("RadiologyOrdersByPatient");
    // The full name is built in a subselect over Doctors alone. In the outer query an unqualified
    // FirstName or LastName would be ambiguous, since Patients has columns of the same names.
    table.Source =
        QStringLiteral(
            "SELECT o.RADIOLOGYORDERID AS RADIOLOGYORDERID, o.PATIENTID AS PATIENTID, "
            "o.SERVICEDATE AS SERVICEDATE, o.RADIOLOGYFACILITYID AS RADIOLOGYFACILITYID, "
            "o.DOCTORID AS DOCTORID, o.LOCATIONID AS LOCATIONID, l.LOCATIONNAME AS LOCATIONNAME, "
            "d.NAMEPREFIX AS DOCTORNAMEPREFIX, d.FirstName AS DOCTORFIRSTNAME, d.MiddleName AS "
            "DOCTORMIDDLENAME, d.LastName AS DOCTORLASTNAME, d.NAMESUFFIX AS DOCTORNAMESUFFIX, "
            "d.NameAlias AS DOCTORNAMEALIAS, f.RADIOLOGYFACILITYNAME AS RADIOLOGYFACILITYNAME, "
            "p.FirstName AS PATIENTFIRSTNAME, p.MiddleName AS PATIENTMIDDLENAME, p.LastName AS "
            "PATIENTLASTNAME, p.GoByName AS PATIENTGOBYNAME, (SELECT %1 FROM Doctors WHERE "
            "DoctorID = o.DOCTORID) AS DOCTORFULLNAME FROM CHORDRADIOLOGY o LEFT JOIN Patients p "
            "ON p.PatientID = o.PATIENTID LEFT JOIN Doctors d ON d.DoctorID = o.DOCTORID LEFT "
            "JOIN LOCATIONS l ON l.LOCATIONID = o.LOCATIONID LEFT JOIN CHRADIOLOGYFACILITIES f ON "
            "f.RADIOLOGYFACILITYID = o.RADIOLOGYFACILITYID WHERE o.PATIENTID = :PATIENTID ORDER "
            "BY o.SERVICEDATE DESC, o.RADIOLOGYORDERID")
            .arg(DoctorFullNameSql());
    table.KeyFields = {QStringLiteral("RADIOLOGYORDERID")};
    // The names repeat the aliases of the query above, so a column added there needs its line
    // here. Size counts for strings only; numbers and dates carry 0.
    const struct {
        const char *Name;
        T Type;
        int Size;
    } fields[] = {
        {"RADIOLOGYORDERID", T::datString, 32}, {"PATIENTID", T::datInteger, 0},
        {"SERVICEDATE", T::datDateTime, 0},     {"RADIOLOGYFACILITYID", T::datString, 32},
        {"DOCTORID", T::datInteger, 0},         {"LOCATIONID", T::datInteger, 0},
        {"LOCATIONNAME", T::datString, 50},     {"DOCTORNAMEPREFIX", T::datString, 10},
        {"DOCTORFIRSTNAME", T::datString, 15},  {"DOCTORMIDDLENAME", T::datString, 15},
        {"DOCTORLASTNAME", T::datString, 20},   {"DOCTORNAMESUFFIX", T::datString, 10},
        {"DOCTORNAMEALIAS", T::datString, 15},  {"RADIOLOGYFACILITYNAME", T::datString, 50},
        {"PATIENTFIRSTNAME", T::datString, 15}, {"PATIENTMIDDLENAME", T::datString, 15},
        {"PATIENTLASTNAME", T::datString, 20},  {"PATIENTGOBYNAME", T::datString, 15},
        {"DOCTORFULLNAME", T::datString, 100},
    };
    for (const auto &f : fields)
        table.Fields.push_back(ReadOnlyField(f.Name, f.Type, f.Size));
    return table;
}

// -- the services

const TTableRights &RsRadiologySvcRights() {
    // The entries are the names of the schema's tables in upper case. Facilities and tests have
    // separate keys, so a user can hold the right to one library without the other. The map is
    // static because every service object is given a reference to it.
    static const TTableRights rights{
        {QStringLiteral("RADIOLOGYFACILITYEDITOR"), {RsFacilitiesKey, true}},
        {QStringLiteral("RADIOLOGYFACILITYMANAGER"), {RsFacilitiesKey, true}},
        {QStringLiteral("RADIOLOGYTESTEDITOR"), {RsTestsKey, true}},
        {QStringLiteral("RADIOLOGYTESTMANAGER"), {RsTestsKey, true}},
    };
    return rights;
}

// All three tables hang on the one order key. The flag of RADIOLOGYTESTSBYORDER differs from the
// others and matches the guard of CHORDRADIOLOGYTESTS in RegisterRadiologyServices; change the two
// together.
const TTableRights &RsRadiologyOrderSvcRights() {
    static const TTableRights rights{
        {QStringLiteral("RADIOLOGYORDEREDITOR"), {RsOrdersKey, true}},
        {QStringLiteral("RADIOLOGYTESTSBYORDER"), {RsOrdersKey, false}},
        {QStringLiteral("RADIOLOGYORDERSBYPATIENT"), {RsOrdersKey, true}},
    };
    return rights;
}

using ChartsTableRights::TTablesService;

// Adds to the tables of the base class the two manager searches and the two deletes. The class
// serves both libraries, so each operation names the key of the library it touches.
class RsTRadiologyService final : public TTablesService<TRadiologySvc_ServiceImpl> {
public:
    RsTRadiologyService(TLocalServer &server, const TLocalRecordKind &kind,
                        TROServerSession &session)
        : TTablesService(server, kind, session, RsRadiologySvcRights()) {}

    std::unique_ptr<TROBinaryMemoryStream>
    RadiologyFacilityManager(TRadiologyFacilityManagerSearch *Search) override {
        // Stands before the search is looked at, so nothing is read until the right has been
        // checked.
        ChartsTableRights::RequireRight(Server(), Session(), RsFacilitiesKey, 1);
        TRadiologyFacilityManagerSearch empty;
        // A client may send no search at all; a default-constructed one then stands in, so the
        // parameters are built the same way in both cases. The reference copies nothing, but it
        // may point to the local object, which therefore has to live until ReadTable is done.
        const TRadiologyFacilityManagerSearch &s = Search ? *Search : empty;
        return ReadTable(
            QStringLiteral("RadiologyFacilityManager"),
            NameStatusParams(s.ShowAll(), s.RadiologyFacilityName(), s.ActiveStatus()));
    }
    std::unique_ptr<TROBinaryMemoryStream>
    RadiologyTestManager(TRadiologyTestManagerSearch *Search) override {
        // Asks for the key of the tests, although the record kind of this service carries the
        // facility key as its PermissionKey.
        ChartsTableRights::RequireRight(Server(), Session(), RsTestsKey, 1);
        TRadiologyTestManagerSearch empty;
        const TRadiologyTestManagerSearch &s = Search ? *Search : empty;
        return ReadTable(QStringLiteral("RadiologyTestManager"),
                         NameStatusParams(s.ShowAll(), s.RadiologyTestName(), s.ActiveStatus()));
    }
    void DeleteRadiologyFacility(const QString &RadiologyFacilityID) override {
        // The braces list where a facility may be in use: one order in CHORDRADIOLOGY with its key
        // is enough to keep it, and the user gets the message. A new table that refers to
        // facilities has to be added to this list.
        DeleteUnlessUsed(
            RsFacilitiesKey, QStringLiteral("CHRADIOLOGYFACILITIES"),
            QStringLiteral("RADIOLOGYFACILITYID"), RadiologyFacilityID,
            {{QStringLiteral("CHORDRADIOLOGY"), QStringLiteral("RADIOLOGYFACILITYID")}},
            QStringLiteral("This radiology facility cannot be deleted: radiology "
                           "orders name it.  Mark it inactive instead."));
    }
    void DeleteRadiologyTest(const QString &RadiologyTestID) override {
        // Searches the rows of CHORDRADIOLOGYTESTS, because an order does not name its tests in
        // CHORDRADIOLOGY itself.
        DeleteUnlessUsed(
            RsTestsKey, QStringLiteral("CHRADIOLOGYTESTS"), QStringLiteral("RADIOLOGYTESTID"),
            RadiologyTestID,
            {{QStringLiteral("CHORDRADIOLOGYTESTS"), QStringLiteral("RADIOLOGYTESTID")}},
            QStringLiteral("This radiology test cannot be deleted: it has been "
                           "ordered.  Mark it inactive instead."));
    }
};

// Reading and saving orders is left to the base class and the schema's rules; only the delete
// needs code of its own, as it spans two tables.
class RsTRadiologyOrderService final : public TTablesService<TRadiologyOrderSvc_ServiceImpl> {
public:
    RsTRadiologyOrderService(TLocalServer &server, const TLocalRecordKind &kind,
                             TROServerSession &session)
        : TTablesService(server, kind, session, RsRadiologyOrderSvcRights()) {}

    // The tests first, in the same transaction: a signed encounter's order stays whole.
    void DeleteRadiologyOrder(const QString &RadiologyOrderID) override {
        // The list of uses is empty, so nothing can block the delete as in use and the message
        // stays empty too. The last argument names the dependent rows to remove: those of
        // CHORDRADIOLOGYTESTS whose RADIOLOGYORDERID is this order.
        DeleteUnlessUsed(
            RsOrdersKey, QStringLiteral("CHORDRADIOLOGY"), QStringLiteral("RADIOLOGYORDERID"),
            RadiologyOrderID, {}, QString(),
            {{QStringLiteral("CHORDRADIOLOGYTESTS"), QStringLiteral("RADIOLOGYORDERID")}});
    }
};

// Built once, by the lambda, at the first call, and kept for the life of the program, so the
// reference stays valid for whoever holds it.
const TLocalRecordKind &RsRadiologyKind() {
    static const TLocalRecordKind kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("RadiologySvc");
        // ReadTable in the service asks for the managers by the names given here, so the strings
        // in both places must agree.
        schema->Tables = {RsFacilityEditor(), RsTestEditor(),
                          RsManager("RadiologyFacilityManager", "CHRADIOLOGYFACILITIES",
                                    "RADIOLOGYFACILITYID", "RADIOLOGYFACILITYNAME",
                                    "RADIOLOGYFACILITYINACTIVE"),
                          RsManager("RadiologyTestManager", "CHRADIOLOGYTESTS", "RADIOLOGYTESTID",
                                    "RADIOLOGYTESTNAME", "RADIOLOGYTESTINACTIVE")};
        TLocalRecordKind result;
        result.DataID = RsFacilitiesKey;
        result.PermissionKey = RsFacilitiesKey;
        result.Schema = schema;
        // A kind describes one select list, and this one is used for the facilities. The tests get
        // theirs in RegisterRadiologyServices. Facilities marked 'T' as inactive are left out of
        // the list but stay in the library for the orders that name them.
        result.SelectTable = QStringLiteral("CHRADIOLOGYFACILITIES");
        result.SelectIDColumn = QStringLiteral("RADIOLOGYFACILITYID");
        result.SelectNameColumn = QStringLiteral("RADIOLOGYFACILITYNAME");
        result.SelectActiveCondition = QStringLiteral("RADIOLOGYFACILITYINACTIVE <> 'T'");
        result.SelectOrder = QStringLiteral("RADIOLOGYFACILITYNAME");
        return result;
    }();
    return kind;
}

// Sets no select columns, unlike the radiology kind: orders are reached by their key or their
// patient, not picked from a list by name.
const TLocalRecordKind &RsRadiologyOrderKind() {
    static const TLocalRecordKind kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("RadiologyOrderSvc");
        schema->Tables = {RsOrderEditor(), RsTestsByOrder(), RsOrdersByPatient()};
        TLocalRecordKind result;
        result.DataID = RsOrdersKey;
        result.PermissionKey = RsOrdersKey;
        result.Schema = schema;
        return result;
    }();
    return kind;
}

} // namespace

void RegisterRadiologyServices(TLocalServer &server) {
    // Each kind is paired with the factory of its own service class; swapping them would join a
    // schema to the wrong operations and rights.
    RegisterRecordKind(server, RsRadiologyKind(), RecordKindServiceFactory<RsTRadiologyService>());
    RegisterRecordKind(server, RsRadiologyOrderKind(),
                       RecordKindServiceFactory<RsTRadiologyOrderService>());
    // The clients' own SQL writes these under the same rights as the services' tables.
    TSqlExecutor::GuardTable(QStringLiteral("CHRADIOLOGYFACILITIES"), RsFacilitiesKey, true);
    TSqlExecutor::GuardTable(QStringLiteral("CHRADIOLOGYTESTS"), RsTestsKey, true);
    TSqlExecutor::GuardTable(QStringLiteral("CHORDRADIOLOGY"), RsOrdersKey, true);
    // The flag is false here as it is for RADIOLOGYTESTSBYORDER, while the other three tables have
    // true in both places.
    TSqlExecutor::GuardTable(QStringLiteral("CHORDRADIOLOGYTESTS"), RsOrdersKey, false);
    // The second select list of the radiology libraries, added on its own because the record kind
    // has taken its one list for the facilities. It follows the same pattern: key, name, and only
    // tests not marked 'T' as inactive.
    TSelectDataSource tests;
    tests.DataID = RsTestsKey;
    tests.Table = QStringLiteral("CHRADIOLOGYTESTS");
    tests.IDColumn = QStringLiteral("RADIOLOGYTESTID");
    tests.NameColumn = QStringLiteral("RADIOLOGYTESTNAME");
    tests.ActiveCondition = QStringLiteral("RADIOLOGYTESTINACTIVE <> 'T'");
    AddSelectDataSource(tests);
    // A patient's tabs hear of their own patient's orders only.
    for (const char *table : {"CHORDRADIOLOGY", "CHORDLAB"})
        AddRelatedDataIDColumn(QLatin1String(table), QStringLiteral("PATIENTID"),
                               QStringLiteral("PATIENT"));
}
