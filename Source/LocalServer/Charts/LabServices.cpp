/*
 * Serves the tables, searches and deletions behind the editing of labs, lab tests and the readings
 * a test consists of. LabKind builds one schema from the table functions and attaches the row
 * rules to the tables that can be changed; TLabService reads those tables by name and adds the two
 * searches and two deletions. Changed rows pass through the rules, which query the row's own
 * database and report issues on a field instead of throwing. Two separate rights govern access,
 * one for labs and one for lab tests, and LabSvcRights assigns each table to one of them. Links
 * depend on each other: a lab's item needs the lab's link to the test to be stored first, because
 * its rule looks that link up.
 */
#include "LabServices.h"

#include "ChartsTableRights.h"

#include "KVSvrCharts_Intf.h"
#include "uEDIDataTypesIncludeChartsShared.h"

#include <QSqlQuery>

#include <utility>
#include <vector>

namespace {

using namespace ChartsTableRights;
using T = TDADataType;

// Each of these two strings is both a permission key and the DataID of a selection list, so
// changing one changes the rights check and the list lookup together.
const QString LabsKey = QStringLiteral("Labs");
const QString LabTestsKey = QStringLiteral("Lab Tests");

// Trims, so a value holding only blanks counts as empty and an ID with stray spaces around it
// still matches in the rule queries.
QString LabFieldText(const TDARuleRow &row, const char *field) {
    return row.Value(QLatin1String(field)).AsString().trimmed();
}

// True for whatever is not a delete. The content rules return early on a delete, since the values
// of a row that is going away need no checking.
bool LabWrites(const TDARuleRow &row) {
    return row.ChangeType() != TDAChangeType::ctDelete;
}

// -- checks of the rows a change writes

// Labs and tests are deleted through DeleteLab and DeleteLabTest, which keep what refers to
// them whole.
TDATableRule LabDeletedByItsOperation(const char *key, const char *manager) {
    // Captures the pointers, not the text. The rule lives on in the static schema, so callers must
    // pass string literals or other storage that lasts as long as the program.
    return [key, manager](TDARuleRow &row) {
        if (row.ChangeType() == TDAChangeType::ctDelete)
            row.AddIssue(QLatin1String(key),
                         QStringLiteral("A record of this kind is deleted from the %1.")
                             .arg(QLatin1String(manager)));
    };
}

// Builds a rule that refuses a blank field and names it by its caption: LabFilled("LABNAME", "Lab
// Name") reports "Lab Name is required" on LABNAME. As the returned rule keeps both pointers, pass
// literals here.
TDATableRule LabFilled(const char *field, const char *caption) {
    return [field, caption](TDARuleRow &row) {
        if (LabWrites(row) && row.IsBlank(QLatin1String(field)))
            row.AddIssue(QLatin1String(field),
                         QStringLiteral("%1 is required").arg(QLatin1String(caption)));
    };
}

// A custom provider identifier names the provider number type it uses; the EDI profile is one
// of the lab type.
void SoundLab(TDARuleRow &row) {
    if (!LabWrites(row))
        return;
    // Only the code "O" in upper case demands a number type. With any other code
    // PROVIDERNUMBERTYPEID may be blank or filled, and neither is reported.
    if (LabFieldText(row, "PROVIDERIDENTIFIERTYPE") == QLatin1String("O") &&
        row.IsBlank(QStringLiteral("PROVIDERNUMBERTYPEID")))
        row.AddIssue(QStringLiteral("PROVIDERNUMBERTYPEID"),
                     QStringLiteral("You have selected to use a custom provider identifier, yet "
                                    "you have not chosen which custom value to use."));
    // The profile is optional, so an empty one is not looked up. A filled one must match on ID and
    // type in a single query; an unknown ID therefore gets the same message as a profile of
    // another type.
    const QString profile = LabFieldText(row, "EDIPROFILEID");
    if (!profile.isEmpty() &&
        !Exists(row.Database(),
                QStringLiteral("SELECT 1 FROM EDIPROFILES WHERE EDIProfileID = ? AND "
                               "EDIPROFILETYPEID = ?"),
                {profile, EDIDataTypesConstsCharts().Lab->ID}))
        row.AddIssue(QStringLiteral("EDIPROFILEID"),
                     QStringLiteral("The EDI profile is not a lab profile."));
}

// Shared by the rules for a test's items and a lab's items, so both accept the same readings. A
// blank or unknown ID finds no row and counts as not a lab reading. The inactive flag is not
// looked at.
bool IsLabReading(const QSqlDatabase &db, const QString &id) {
    return Exists(db,
                  QStringLiteral("SELECT 1 FROM CHREADDF WHERE READDEFINITIONID = ? AND "
                                 "READDEFINITIONTYPE = 'L'"),
                  {id});
}

// A test's item is a lab reading, once per test.
void SoundTestItem(TDARuleRow &row) {
    if (!LabWrites(row))
        return;
    // The type is checked first and the duplicate only afterwards, so READDEFINITIONID gets at
    // most one issue from this rule. Excluding the row's own LABLINKID lets an existing item be
    // saved again: if link A holds test 1 and reading 7, updating A passes, while a new link B
    // with the same pair is reported.
    const QString test = LabFieldText(row, "LABTESTID");
    const QString definition = LabFieldText(row, "READDEFINITIONID");
    if (!IsLabReading(row.Database(), definition))
        row.AddIssue(QStringLiteral("READDEFINITIONID"),
                     QStringLiteral("Only lab readings can be items of a lab test."));
    else if (Exists(row.Database(),
                    QStringLiteral("SELECT 1 FROM CHLBTESTLINK WHERE LABTESTID = ? AND "
                                   "READDEFINITIONID = ? AND LABLINKID <> ?"),
                    {test, definition, LabFieldText(row, "LABLINKID")}))
        row.AddIssue(QStringLiteral("READDEFINITIONID"),
                     QStringLiteral("The reading is an item of this lab test already."));
}

// A lab offers an existing test, once.
void SoundLabTest(TDARuleRow &row) {
    if (!LabWrites(row))
        return;
    // The lab and the test are checked independently, so a row with both wrong gets two issues,
    // each on its own field.
    const QString lab = LabFieldText(row, "LABID");
    const QString test = LabFieldText(row, "LABTESTID");
    if (!Exists(row.Database(), QStringLiteral("SELECT 1 FROM CHLABS WHERE LABID = ?"), {lab}))
        row.AddIssue(QStringLiteral("LABID"), QStringLiteral("The lab does not exist."));
    // The duplicate is searched only once the test is known to exist. LABTOTESTID leaves out the
    // row being saved, so changing the identifiers of an offered test is not taken for offering it
    // twice. LabTestManagerByLab relies on this one row per lab and test, as it keys its rows by
    // LABTESTID alone.
    if (!Exists(row.Database(), QStringLiteral("SELECT 1 FROM CHLBTEST WHERE LABTESTID = ?"),
                {test}))
        row.AddIssue(QStringLiteral("LABTESTID"), QStringLiteral("The lab test does not exist."));
    else if (Exists(row.Database(),
                    QStringLiteral("SELECT 1 FROM CHLABTOTEST WHERE LABID = ? AND LABTESTID = ? "
                                   "AND LABTOTESTID <> ?"),
                    {lab, test, LabFieldText(row, "LABTOTESTID")}))
        row.AddIssue(QStringLiteral("LABTESTID"),
                     QStringLiteral("The lab offers this test already."));
}

// The lab's identifiers are of the items of a test it offers.
void SoundLabItem(TDARuleRow &row) {
    if (!LabWrites(row))
        return;
    // The offer is read from CHLABTOTEST, so when a test and its items are added together, the row
    // of LabTestsByLab has to be visible on this connection before its items are checked.
    if (!Exists(row.Database(),
                QStringLiteral("SELECT 1 FROM CHLABTOTEST WHERE LABID = ? AND LABTESTID = ?"),
                {LabFieldText(row, "LABID"), LabFieldText(row, "LABTESTID")}))
        row.AddIssue(QStringLiteral("LABTESTID"),
                     QStringLiteral("The lab does not offer this test."));
    // A separate check, not an else: a row can be reported for the test and for the reading at
    // once.
    if (!IsLabReading(row.Database(), LabFieldText(row, "READDEFINITIONID")))
        row.AddIssue(QStringLiteral("READDEFINITIONID"),
                     QStringLiteral("Only lab readings are items of a lab test."));
}

// A compendium load adds tests, and nothing else.
void LabAddsOnly(TDARuleRow &row) {
    // Refuses updates and deletes alike. Without it this table, which writes to CHLBTEST, would be
    // a second way to change or remove a test, past the rules of LabTestEditor.
    if (row.ChangeType() != TDAChangeType::ctInsert)
        row.AddIssue(QStringLiteral("LABTESTID"),
                     QStringLiteral("A lab test is changed in the lab test editor."));
}

// -- the tables

TDAServerTable LabEditor() {
    // The order of this list matters: the captions further down are set by position. Add new
    // columns at the end, or adjust those positions with them.
    const struct {
        const char *Name;
        TDADataType Type;
        int Size;
    } stored[] = {
        {"LABID", T::datString, 32},
        {"LABNAME", T::datString, 50},
        {"STREET", T::datString, 40},
        {"STREET2", T::datString, 25},
        {"CITY", T::datString, 25},
        {"STATE", T::datString, 2},
        {"ZIPCODE", T::datString, 9},
        {"PHONENUMBER", T::datString, 10},
        {"FAXNUMBER", T::datString, 10},
        {"LABINACTIVE", T::datString, 1},
        {"PROVIDERIDENTIFIERTYPE", T::datString, 1},
        {"PROVIDERNUMBERTYPEID", T::datInteger, 0},
        {"INHOUSE", T::datString, 1},
        {"INSURANCEPAYORID", T::datString, 32},
        {"ACCOUNTNUMBER", T::datString, 30},
        {"EDIPROFILEID", T::datString, 32},
        {"LABTYPE", T::datString, 1},
        {"LABCOMMENTS", T::datMemo, 0},
        {"HASCOMMENTS", T::datString, 1},
        {"AUTOBUILDFROMRESULTS", T::datString, 1},
        {"MAPID", T::datString, 32},
        {"DIRECTIONSID", T::datString, 32},
        {"COMMENTSID", T::datString, 32},
        {"ORDERSEDICLIENTPROFILEID", T::datString, 32},
        {"RESULTSEDICLIENTPROFILEID", T::datString, 32},
        {"RESULTSEDIPROFILEID", T::datString, 32},
        {"INCOMINGOBJECTFOLDERID", T::datString, 32},
        {"DEFAULTINCOMINGQUAL", T::datString, 1},
        {"OUTPROVIDERNUMBERTYPEQUAL", T::datString, 1},
        {"DEFAULTINCOMING", T::datInteger, 0},
        {"OUTPROVIDERNUMBERTYPEID", T::datInteger, 0},
        {"SENDINGAPPID", T::datString, 20},
        {"SENDINGFACID", T::datString, 20},
    };
    std::vector<TDAServerField> fields;
    // qstrcmp returns 0 for equal strings, so the last argument is true for LABID alone.
    for (const auto &f : stored)
        fields.push_back(ServerField(f.Name, f.Type, f.Size, qstrcmp(f.Name, "LABID") == 0));
    // Positions count from 0 in the list above: 1 is LABNAME, 16 is LABTYPE and 10 is
    // PROVIDERIDENTIFIERTYPE. A column inserted before one of them would move the caption to the
    // wrong field without any error.
    fields[1] = Captioned(fields[1], "Lab Name");
    fields[16] = Captioned(fields[16], "Lab Type");
    fields[10] = Captioned(fields[10], "Provider Identifier");
    // Moves the fields into the table, so captions have to be set before this point.
    TDAServerTable table = ServedTable("LabEditor", QStringLiteral("CHLABS"),
                                       {QStringLiteral("LABID")}, std::move(fields));
    // The three rules cover separate cases: the first reacts to deletes only, the other two skip
    // deletes.
    table.Rules = {LabDeletedByItsOperation("LABID", "lab manager"),
                   LabFilled("LABNAME", "Lab Name"), &SoundLab};
    return table;
}

// The rows of the lab search. ShowAll = 1 bypasses both the name and the status condition;
// otherwise both must hold. The two conditions are filled in by one arg call with two arguments,
// which substitutes them in a single pass, so a percent sign within the first cannot be taken for
// a place marker. LABID breaks ties between labs of the same name, which keeps the order stable.
TDAServerTable LabManager() {
    TDAServerTable table = ServedTable(
        "LabManager",
        QStringLiteral("SELECT LABID, LABNAME, PHONENUMBER, FAXNUMBER, LABINACTIVE FROM CHLABS "
                       "WHERE :ShowAll = 1 OR (%1 AND %2) ORDER BY LABNAME, LABID")
            .arg(NameCondition("LABNAME"), ActiveCondition("LABINACTIVE")),
        {QStringLiteral("LABID")},
        {ReadOnlyField("LABID", T::datString, 32), ReadOnlyField("LABNAME", T::datString, 50),
         ReadOnlyField("PHONENUMBER", T::datString, 10),
         ReadOnlyField("FAXNUMBER", T::datString, 10),
         ReadOnlyField("LABINACTIVE", T::datString, 1)});
    return table;
}

// One test with its procedure code. The left join keeps a test that has no procedure code, with
// the code and name then NULL. Those two columns belong to ProcCode, so they are declared as
// client filled, apart from the fields of CHLBTEST, the table named at the end.
TDAServerTable LabTestEditor() {
    TDAServerTable table = ServedTable(
        "LabTestEditor",
        QStringLiteral("SELECT t.LABTESTID AS LABTESTID, t.LABTESTNAME AS LABTESTNAME, "
                       "t.LOINC AS LOINC, t.LABTESTINACTIVE AS LABTESTINACTIVE, "
                       "t.PROCEDURECODEID AS PROCEDURECODEID, p.ProcedureCode AS "
                       "PROCEDURECODE, p.ProcedureCodeName AS PROCEDURECODENAME FROM "
                       "CHLBTEST t LEFT JOIN ProcCode p ON p.ProcedureCodeID = "
                       "t.PROCEDURECODEID WHERE t.LABTESTID = :LABTESTID"),
        {QStringLiteral("LABTESTID")},
        {ServerField("LABTESTID", T::datString, 32, true),
         Captioned(ServerField("LABTESTNAME", T::datString, 100), "Lab Test Name"),
         ServerField("LOINC", T::datString, 20), ServerField("LABTESTINACTIVE", T::datString, 1),
         ServerField("PROCEDURECODEID", T::datInteger),
         ClientFilledField("PROCEDURECODE", T::datString, 10),
         ClientFilledField("PROCEDURECODENAME", T::datString, 252)},
        "CHLBTEST");
    // Other than for a lab, no rule here looks anything up: a test needs a name, and its deletion
    // goes through DeleteLabTest.
    table.Rules = {LabDeletedByItsOperation("LABTESTID", "lab test manager"),
                   LabFilled("LABTESTNAME", "Lab Test Name")};
    return table;
}

// The items of one test in their set order; items with equal ORDERID fall back to rowid, so their
// order does not change between reads. The left join keeps an item whose definition is not found,
// with an empty name. READNAME and IMAGEINDEX are not columns of CHLBTESTLINK and so are client
// filled.
TDAServerTable ReadDefinitionsByLabTest() {
    TDAServerTable table = ServedTable(
        "ReadDefinitionsByLabTest",
        QStringLiteral("SELECT l.LABLINKID AS LABLINKID, l.LABTESTID AS LABTESTID, "
                       "l.READDEFINITIONID AS READDEFINITIONID, l.ORDERID AS ORDERID, "
                       "d.READNAME AS READNAME, 0 AS IMAGEINDEX FROM CHLBTESTLINK l LEFT "
                       "JOIN CHREADDF d ON d.READDEFINITIONID = l.READDEFINITIONID WHERE "
                       "l.LABTESTID = :LABTESTID ORDER BY l.ORDERID, l.rowid"),
        {QStringLiteral("LABLINKID")},
        {ServerField("LABLINKID", T::datString, 32, true),
         ServerField("LABTESTID", T::datString, 32, true),
         ServerField("READDEFINITIONID", T::datString, 32, true),
         ServerField("ORDERID", T::datInteger), ClientFilledField("READNAME", T::datString, 100),
         // The items' picture, also on the items the editor adds.
         ClientFilledField("IMAGEINDEX", T::datInteger)},
        "CHLBTESTLINK");
    table.Rules = {&SoundTestItem};
    return table;
}

// The readings to choose from when items are added. The type 'L' is the one IsLabReading requires,
// so a choice from this list passes that check. Inactive readings are left out here but not
// refused by the rule, so a test that already holds one can still be saved. A NULL inactive flag
// fails the comparison and leaves the reading out as well.
TDAServerTable ActiveReadDefinitions() {
    return ServedTable(
        "ActiveReadDefinitions",
        QStringLiteral("SELECT READDEFINITIONID, READNAME FROM CHREADDF WHERE "
                       "READDEFINITIONTYPE = 'L' AND READDEFINITIONINACTIVE <> 'T' ORDER "
                       "BY READNAME, READDEFINITIONID"),
        {QStringLiteral("READDEFINITIONID")},
        {ReadOnlyField("READDEFINITIONID", T::datString, 32),
         ReadOnlyField("READNAME", T::datString, 100)});
}

// With a lab, the tests it offers with its identifiers; the order identifier searched then too.
TDAServerTable LabTestManagerByLab() {
    // The lab is matched in the join and not in WHERE, so without a lab each test still appears,
    // with NULL identifiers. With a lab, the test on LABTOTESTID drops those it does not offer: of
    // tests 1, 2 and 3, a lab linked to 2 alone shows only 2. ShowAll = 1 lifts the name, status
    // and order identifier conditions, but never the restriction to the lab.
    return ServedTable(
        "LabTestManagerByLab",
        QStringLiteral(
            "SELECT t.LABTESTID AS LABTESTID, t.LABTESTNAME AS LABTESTNAME, t.LABTESTINACTIVE AS "
            "LABTESTINACTIVE, t.PROCEDURECODEID AS PROCEDURECODEID, lt.LABIDENTIFIER AS "
            "LABIDENTIFIER, lt.LABORDERIDENTIFIER AS LABORDERIDENTIFIER FROM CHLBTEST t LEFT JOIN "
            "CHLABTOTEST lt ON lt.LABTESTID = t.LABTESTID AND lt.LABID = :LabID WHERE (:LabID = '' "
            "OR lt.LABTOTESTID IS NOT NULL) AND (:ShowAll = 1 OR (%1 AND %2 AND %3)) ORDER BY "
            "t.LABTESTNAME, t.LABTESTID")
            .arg(NameCondition("t.LABTESTNAME"), ActiveCondition("t.LABTESTINACTIVE"),
                 NameCondition("lt.LABORDERIDENTIFIER", "OrderPattern")),
        {QStringLiteral("LABTESTID")},
        {ReadOnlyField("LABTESTID", T::datString, 32),
         ReadOnlyField("LABTESTNAME", T::datString, 100),
         ReadOnlyField("LABTESTINACTIVE", T::datString, 1),
         ReadOnlyField("PROCEDURECODEID", T::datInteger),
         ReadOnlyField("LABIDENTIFIER", T::datString, 30),
         ReadOnlyField("LABORDERIDENTIFIER", T::datString, 30)});
}

// The single heading row, read only, for editing what a lab offers. LabTestsByLab and
// LabTestItemsByLab take the same LABID parameter and hold the rows that change.
TDAServerTable LabTestsAndItemsEditor() {
    return ServedTable(
        "LabTestsAndItemsEditor",
        QStringLiteral("SELECT LABID, LABNAME FROM CHLABS WHERE LABID = :LABID"),
        {QStringLiteral("LABID")},
        {ReadOnlyField("LABID", T::datString, 32), ReadOnlyField("LABNAME", T::datString, 50)});
}

// The tests a lab offers, with the lab's own identifiers for results and for orders. LABTESTNAME
// comes from CHLBTEST for display and sorting; it is client filled because CHLABTOTEST has no such
// column in this query.
TDAServerTable LabTestsByLab() {
    TDAServerTable table = ServedTable(
        "LabTestsByLab",
        QStringLiteral("SELECT lt.LABTOTESTID AS LABTOTESTID, lt.LABID AS LABID, "
                       "lt.LABTESTID AS LABTESTID, lt.LABIDENTIFIER AS LABIDENTIFIER, "
                       "lt.LABORDERIDENTIFIER AS LABORDERIDENTIFIER, t.LABTESTNAME AS "
                       "LABTESTNAME FROM CHLABTOTEST lt LEFT JOIN CHLBTEST t ON t.LABTESTID "
                       "= lt.LABTESTID WHERE lt.LABID = :LABID ORDER BY t.LABTESTNAME, "
                       "lt.LABTOTESTID"),
        {QStringLiteral("LABTOTESTID")},
        {ServerField("LABTOTESTID", T::datString, 32, true),
         ServerField("LABID", T::datString, 32, true),
         ServerField("LABTESTID", T::datString, 32, true),
         Captioned(ServerField("LABIDENTIFIER", T::datString, 30), "Results Identifier"),
         Captioned(ServerField("LABORDERIDENTIFIER", T::datString, 30), "Orders Identifier"),
         ClientFilledField("LABTESTNAME", T::datString, 100)},
        "CHLABTOTEST");
    table.Rules = {&SoundLabTest};
    return table;
}

// ORDERID is the item's place in its test, which the editor sets from the test's definition.
TDAServerTable LabTestItemsByLab() {
    // The key needs all three columns, since one reading may belong to several tests of a lab: lab
    // L with reading R in tests 1 and 2 has the rows (L, 1, R) and (L, 2, R). ORDERID is read as
    // NULL and the query has no ORDER BY, so the rows arrive in no promised order.
    TDAServerTable table = ServedTable(
        "LabTestItemsByLab",
        QStringLiteral("SELECT i.LABID AS LABID, i.LABTESTID AS LABTESTID, i.READDEFINITIONID AS "
                       "READDEFINITIONID, i.LABIDENTIFIER AS LABIDENTIFIER, i.REFVALUES AS "
                       "REFVALUES, i.UNITTEXT AS UNITTEXT, t.LABTESTNAME AS LABTESTNAME, "
                       "d.READNAME AS READNAME, NULL AS ORDERID FROM CHLABTESTITEM i LEFT JOIN "
                       "CHLBTEST t ON t.LABTESTID = i.LABTESTID LEFT JOIN CHREADDF d ON "
                       "d.READDEFINITIONID = i.READDEFINITIONID WHERE i.LABID = :LABID"),
        {QStringLiteral("LABID"), QStringLiteral("LABTESTID"), QStringLiteral("READDEFINITIONID")},
        {ServerField("LABID", T::datString, 32, true),
         ServerField("LABTESTID", T::datString, 32, true),
         ServerField("READDEFINITIONID", T::datString, 32, true),
         Captioned(ServerField("LABIDENTIFIER", T::datString, 30), "Results Identifier"),
         Captioned(ServerField("REFVALUES", T::datString, 30), "Reference Range"),
         Captioned(ServerField("UNITTEXT", T::datString, 20), "Units"),
         ClientFilledField("LABTESTNAME", T::datString, 100),
         ClientFilledField("READNAME", T::datString, 100),
         ClientFilledField("ORDERID", T::datInteger)},
        "CHLABTESTITEM");
    table.Rules = {&SoundLabItem};
    return table;
}

TDAServerTable AddLabTests() {
    // Read empty: the editor appends the tests a load creates.
    TDAServerTable table = ServedTable(
        "AddLabTests",
        QStringLiteral("SELECT LABTESTID, LABTESTNAME, LABTESTINACTIVE FROM CHLBTEST WHERE "
                       "LABTESTID IS NULL"),
        {QStringLiteral("LABTESTID")},
        {ServerField("LABTESTID", T::datString, 32, true),
         Captioned(ServerField("LABTESTNAME", T::datString, 100), "Lab Test Name"),
         ServerField("LABTESTINACTIVE", T::datString, 1)},
        "CHLBTEST");
    // LabAddsOnly turns away updates and deletes, which leaves LabFilled to check the name of the
    // inserted tests.
    table.Rules = {&LabAddsOnly, LabFilled("LABTESTNAME", "Lab Test Name")};
    return table;
}

// Keys are the table names of the schema in upper case, one entry for each table in LabKind; a
// table added there needs its entry here too. The map is static, so the reference handed to each
// service stays valid.
const TTableRights &LabSvcRights() {
    static const TTableRights rights{
        {QStringLiteral("LABEDITOR"), {LabsKey, true}},
        {QStringLiteral("LABMANAGER"), {LabsKey, true}},
        {QStringLiteral("LABTESTSANDITEMSEDITOR"), {LabsKey, true}},
        {QStringLiteral("LABTESTSBYLAB"), {LabsKey, false}},
        {QStringLiteral("LABTESTITEMSBYLAB"), {LabsKey, false}},
        {QStringLiteral("LABTESTNAME"), {LabsKey, false}},
        {QStringLiteral("READDEFINITIONNAME"), {LabsKey, false}},
        {QStringLiteral("LABTESTEDITOR"), {LabTestsKey, true}},
        {QStringLiteral("READDEFINITIONSBYLABTEST"), {LabTestsKey, false}},
        {QStringLiteral("ACTIVEREADDEFINITIONS"), {LabTestsKey, false}},
        {QStringLiteral("LABTESTMANAGERBYLAB"), {LabTestsKey, true}},
        {QStringLiteral("ADDLABTESTS"), {LabTestsKey, true}},
    };
    return rights;
}

class TLabService final : public TTablesService<TLabSvc_ServiceImpl> {
public:
    TLabService(TLocalServer &server, const TLocalRecordKind &kind, TROServerSession &session)
        : TTablesService(server, kind, session, LabSvcRights()) {}

    std::unique_ptr<TROBinaryMemoryStream> LabManager(TLabManagerSearch *Search) override {
        // The right is checked before the search is looked at or the table read.
        RequireRight(Server(), Session(), LabsKey, 1);
        // A null Search stands for a search with default values. The empty object has to be
        // declared outside the conditional, because s refers to it until the read is done.
        TLabManagerSearch empty;
        const TLabManagerSearch &s = Search ? *Search : empty;
        return ReadTable(QStringLiteral("LabManager"),
                         NameStatusParams(s.ShowAll(), s.LabName(), s.ActiveStatus()));
    }

    std::unique_ptr<TROBinaryMemoryStream> LabTestManager(TLabTestManagerSearch *Search) override {
        // Searching tests needs the right for lab tests, even when the search names a lab.
        RequireRight(Server(), Session(), LabTestsKey, 1);
        TLabTestManagerSearch empty;
        const TLabTestManagerSearch &s = Search ? *Search : empty;
        auto params = NameStatusParams(s.ShowAll(), s.LabTestName(), s.ActiveStatus());
        // Trimmed because the query compares LabID with an empty text to tell whether a lab was
        // given; a few blanks would otherwise count as a lab and find nothing.
        params.emplace_back(QStringLiteral("LabID"), Variant(s.LabID().trimmed()));
        // Both extra parameters are added even when their search values are blank, since the query
        // text refers to them by name in every case.
        params.emplace_back(QStringLiteral("OrderPattern"),
                            Variant(LocalContainsPattern(s.LabOrderID())));
        return ReadTable(QStringLiteral("LabTestManagerByLab"), params);
    }

    // An order in CHORDLAB blocks the deletion and gives the message below. The last list names
    // the rows that only describe what the lab offers, its items and its test links, which must
    // not outlive it. A new table that refers to labs belongs in one of the two lists.
    void DeleteLab(const QString &LabID) override {
        DeleteUnlessUsed(
            LabsKey, QStringLiteral("CHLABS"), QStringLiteral("LABID"), LabID,
            {{QStringLiteral("CHORDLAB"), QStringLiteral("LABID")}},
            QStringLiteral("This lab cannot be deleted: lab orders were made for it.  Mark it "
                           "inactive instead."),
            {{QStringLiteral("CHLABTESTITEM"), QStringLiteral("LABID")},
             {QStringLiteral("CHLABTOTEST"), QStringLiteral("LABID")}});
    }

    // A test that was ordered is kept, as CHORDLABTEST refers to it. Its dependent rows span three
    // tables: the items and offers of whichever labs have the test, and the links to its own
    // readings in CHLBTESTLINK, which a lab's deletion leaves alone.
    void DeleteLabTest(const QString &LabTestID) override {
        DeleteUnlessUsed(
            LabTestsKey, QStringLiteral("CHLBTEST"), QStringLiteral("LABTESTID"), LabTestID,
            {{QStringLiteral("CHORDLABTEST"), QStringLiteral("LABTESTID")}},
            QStringLiteral("This lab test cannot be deleted: it has been ordered.  Mark it "
                           "inactive instead."),
            {{QStringLiteral("CHLABTESTITEM"), QStringLiteral("LABTESTID")},
             {QStringLiteral("CHLABTOTEST"), QStringLiteral("LABTESTID")},
             {QStringLiteral("CHLBTESTLINK"), QStringLiteral("LABTESTID")}});
    }
};

// Built once, on first use, and shared from then on. Rules and fields set here therefore serve all
// sessions and must not hold state of a single request.
const TLocalRecordKind &LabKind() {
    static const TLocalRecordKind kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("LabSvc");
        // ReadTable finds a table by the name given to ServedTable, so the names used in
        // TLabService have to match those in this list.
        schema->Tables = {
            LabEditor(),
            LabManager(),
            LabTestEditor(),
            ReadDefinitionsByLabTest(),
            ActiveReadDefinitions(),
            LabTestManagerByLab(),
            LabTestsAndItemsEditor(),
            LabTestsByLab(),
            LabTestItemsByLab(),
            ServedTable("LabTestName",
                        QStringLiteral("SELECT LABTESTID, LABTESTNAME FROM CHLBTEST WHERE "
                                       "LABTESTID = :LABTESTID"),
                        {QStringLiteral("LABTESTID")},
                        {ReadOnlyField("LABTESTID", T::datString, 32),
                         ReadOnlyField("LABTESTNAME", T::datString, 100)}),
            ServedTable("ReadDefinitionName",
                        QStringLiteral("SELECT READDEFINITIONID, READNAME FROM CHREADDF "
                                       "WHERE READDEFINITIONID = :READDEFINITIONID"),
                        {QStringLiteral("READDEFINITIONID")},
                        {ReadOnlyField("READDEFINITIONID", T::datString, 32),
                         ReadOnlyField("READNAME", T::datString, 100)}),
            AddLabTests()};
        // The kind as a whole carries the key for labs, though it also holds tables for lab tests;
        // LabSvcRights gives those their own key. The Select members describe the list of labs to
        // pick from, showing active labs by name.
        TLocalRecordKind result;
        result.DataID = LabsKey;
        result.PermissionKey = LabsKey;
        result.Schema = schema;
        result.SelectTable = QStringLiteral("CHLABS");
        result.SelectIDColumn = QStringLiteral("LABID");
        result.SelectNameColumn = QStringLiteral("LABNAME");
        result.SelectActiveCondition = QStringLiteral("LABINACTIVE <> 'T'");
        result.SelectOrder = QStringLiteral("LABNAME, LABID");
        // Two optional filters of that list, tied to the columns INHOUSE and LABTYPE.
        result.SelectParameters = {{QStringLiteral("IH"), {}, false, QStringLiteral("INHOUSE")},
                                   {QStringLiteral("LT"), {}, false, QStringLiteral("LABTYPE")}};
        return result;
    }();
    return kind;
}

} // namespace

// A record kind describes one selection list, and LabKind uses it for labs. The list of lab tests
// is therefore added as a source of its own, under its own DataID, while the tables for tests stay
// within the same service.
void RegisterLabServices(TLocalServer &server) {
    RegisterRecordKind(server, LabKind(), RecordKindServiceFactory<TLabService>());
    TSelectDataSource tests;
    tests.DataID = LabTestsKey;
    tests.Table = QStringLiteral("CHLBTEST");
    tests.IDColumn = QStringLiteral("LABTESTID");
    tests.NameColumn = QStringLiteral("LABTESTNAME");
    tests.ActiveCondition = QStringLiteral("LABTESTINACTIVE <> 'T'");
    AddSelectDataSource(tests);
}
