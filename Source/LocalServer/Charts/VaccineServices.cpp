/*
 * Defines the vaccine library, lots, manufacturers, vaccinations and vaccination orders as data
 * tables with row rules, and offers them through two services. A change from a client is matched
 * to its table by name, checked against the table's right, and then run through the table's Rules,
 * which add issues to the row instead of throwing. Ordered and given doses share CHVACCINATIONS
 * and are told apart by VACCINATIONSTATUS. Deletions of library entries and doses have their own
 * methods, which look for references first, and two further calls turn the stored doses into HL7
 * text. Field lists and SELECT columns are written separately, so they have to be changed
 * together.
 */
#include "VaccineServices.h"

#include "ChartsTableRights.h"
#include "ImmunizationHL7.h"

#include "GroupPermissions.h"
#include "LocalDataChanges.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <QDateTime>
#include <QSqlQuery>

#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace {

using T = TDADataType;

// The permission keys of the tables below. VaccinesKey and VaccinationsKey are also the data IDs
// of the two services.
const QString VaccinesKey = QStringLiteral("Vaccines");
const QString ManufacturersKey = QStringLiteral("VACCINEMANUFACTURER");
const QString LotsKey = QStringLiteral("VACCINELOT");
const QString VaccinationsKey = QStringLiteral("Vaccinations");
const QString ImmunizationSettingsKey = QStringLiteral("PATIENTIMMUNIZATION");

using ChartsTableRights::Exists;
using ChartsTableRights::Filled;
using ChartsTableRights::TTableRight;
using ChartsTableRights::TTableRights;

// -- checks of the rows a change writes

QString Text(const TDARuleRow &row, const char *field) {
    // Trimmed, so the rules treat a value of blanks alone as empty.
    return row.Value(QLatin1String(field)).AsString().trimmed();
}

// The key the change writes, the old one for a deletion.
QString KeyOf(const TDARuleRow &row, const char *field) {
    // Not trimmed, unlike Text: the value goes into "<> ?" conditions that must match the stored
    // key exactly to leave the row itself out.
    return row.Value(QLatin1String(field)).AsString();
}

// Reports a CVX code that another vaccine already has. The row's own ID is left out of the search,
// so saving a vaccine with its code unchanged raises nothing. A blank code is skipped, which lets
// several vaccines go without one.
TDATableRule UniqueCVXCode() {
    return [](TDARuleRow &row) {
        if (row.ChangeType() == TDAChangeType::ctDelete || row.IsBlank(QStringLiteral("CVXCODE")))
            return;
        QSqlQuery q = LocalSqlRun(
            row.Database(),
            QStringLiteral(
                "SELECT VACCINENAME FROM CHVACCINES WHERE CVXCODE = ? AND VACCINEID <> ?"),
            {row.Value(QStringLiteral("CVXCODE")).AsInteger(), KeyOf(row, "VACCINEID")});
        if (q.next())
            row.AddIssue(QStringLiteral("CVXCODE"),
                         QStringLiteral("The CVX code %1 is already the code of %2.")
                             .arg(row.Value(QStringLiteral("CVXCODE")).AsInteger())
                             .arg(q.value(0).toString()));
    };
}

// Reports an MVX code in use by another manufacturer, ignoring case and outer blanks on both
// sides: "abc " collides with a stored "ABC". Blank codes may repeat, and the manufacturer's own
// row is left out of the search.
TDATableRule UniqueMVXCode() {
    return [](TDARuleRow &row) {
        const QString code = Text(row, "MVXCODE");
        if (row.ChangeType() == TDAChangeType::ctDelete || code.isEmpty())
            return;
        QSqlQuery q = LocalSqlRun(row.Database(),
                                  QStringLiteral("SELECT VACCINEMANUNAME FROM CHVACCINEMANU WHERE "
                                                 "UPPER(TRIM(MVXCODE)) = ? AND VACCINEMANUID <> ?"),
                                  {code.toUpper(), KeyOf(row, "VACCINEMANUID")});
        if (q.next())
            row.AddIssue(QStringLiteral("MVXCODE"),
                         QStringLiteral("The MVX code %1 is already the code of %2.")
                             .arg(code, q.value(0).toString()));
    };
}

// Checks that a lot points to a known vaccine and manufacturer and that its number is not taken.
// The checks do not stop at the first issue, so a lot with both references wrong gets both
// reported at once.
TDATableRule SoundLot() {
    return [](TDARuleRow &row) {
        if (row.ChangeType() == TDAChangeType::ctDelete)
            return;
        const QString vaccine = Text(row, "VACCINEID");
        const QString manufacturer = Text(row, "VACCINEMANUID");
        // A blank reference is passed over here because Filled already reports it; otherwise the
        // user would get two messages for one empty field.
        if (!vaccine.isEmpty() &&
            !Exists(row.Database(), QStringLiteral("SELECT 1 FROM CHVACCINES WHERE VACCINEID = ?"),
                    {vaccine}))
            row.AddIssue(QStringLiteral("VACCINEID"),
                         QStringLiteral("The vaccine is not in the library."));
        if (!manufacturer.isEmpty() &&
            !Exists(row.Database(),
                    QStringLiteral("SELECT 1 FROM CHVACCINEMANU WHERE VACCINEMANUID = ?"),
                    {manufacturer}))
            row.AddIssue(QStringLiteral("VACCINEMANUID"),
                         QStringLiteral("The manufacturer is not in the library."));
        const QString number = Text(row, "LOTNUMBER");
        // The duplicate search needs all three values, since a lot number is unique per vaccine
        // and manufacturer and not overall.
        if (number.isEmpty() || vaccine.isEmpty() || manufacturer.isEmpty())
            return;
        // Number "A1" may exist once for each pair of vaccine and manufacturer. Within a pair "a1"
        // and "A1 " count as the same number, and the lot's own row is left out.
        if (Exists(row.Database(),
                   QStringLiteral("SELECT 1 FROM CHVACCINELOTS WHERE VACCINEID = ? AND "
                                  "VACCINEMANUID = ? AND UPPER(TRIM(LOTNUMBER)) = ? AND "
                                  "VACCINELOTID <> ?"),
                   {vaccine, manufacturer, number.toUpper(), KeyOf(row, "VACCINELOTID")}))
            row.AddIssue(QStringLiteral("LOTNUMBER"),
                         QStringLiteral("The lot number %1 is already a lot of this vaccine from "
                                        "this manufacturer.")
                             .arg(number));
    };
}

// A dose names a vaccine of the library, a patient, and only a lot of its own vaccine.
TDATableRule SoundVaccination() {
    // Runs for inserts and updates alike. Deletions are let through because their values no longer
    // matter.
    return [](TDARuleRow &row) {
        if (row.ChangeType() == TDAChangeType::ctDelete)
            return;
        const QString vaccine = Text(row, "VACCINEID");
        if (!vaccine.isEmpty() &&
            !Exists(row.Database(), QStringLiteral("SELECT 1 FROM CHVACCINES WHERE VACCINEID = ?"),
                    {vaccine}))
            row.AddIssue(QStringLiteral("VACCINEID"),
                         QStringLiteral("The vaccine is not in the library."));
        // A missing patient is left to Filled. This catches a number that is present but cannot be
        // a patient: 0 and -5 are refused.
        const Variant patient = row.Value(QStringLiteral("PATIENTID"));
        if (!VarIsClear(patient) && patient.AsInteger() <= 0)
            row.AddIssue(QStringLiteral("PATIENTID"), QStringLiteral("Patient is required"));
        // An empty status is accepted; otherwise it must be 'O' or 'A'. 'O' is the value by which
        // the order tables find open orders, so a new status would have to be added here before it
        // could be saved.
        const QString status = Text(row, "VACCINATIONSTATUS");
        if (!status.isEmpty() && status != QLatin1String("O") && status != QLatin1String("A"))
            row.AddIssue(QStringLiteral("VACCINATIONSTATUS"),
                         QStringLiteral("%1 is not a vaccination status.").arg(status));
        const QString lot = Text(row, "VACCINELOTID");
        // A dose may be recorded without a lot, so the check ends here without an issue.
        if (lot.isEmpty())
            return;
        // The LEFT JOIN keeps a lot whose vaccine is missing. With an inner join such a lot would
        // be reported as not in the library.
        QSqlQuery q = LocalSqlRun(
            row.Database(),
            QStringLiteral("SELECT l.VACCINEID, l.LOTNUMBER, v.VACCINENAME FROM CHVACCINELOTS l "
                           "LEFT JOIN CHVACCINES v ON v.VACCINEID = l.VACCINEID WHERE "
                           "l.VACCINELOTID = ?"),
            {lot});
        // The lot's vaccine is compared with the one in the row being written, so changing the
        // vaccine of a dose while keeping its old lot is refused with the name of the vaccine the
        // lot belongs to.
        if (!q.next())
            row.AddIssue(QStringLiteral("VACCINELOTID"),
                         QStringLiteral("The lot is not in the library."));
        else if (q.value(0).toString() != vaccine)
            row.AddIssue(QStringLiteral("VACCINELOTID"),
                         QStringLiteral("The lot %1 is a lot of %2, not of this vaccine.")
                             .arg(q.value(1).toString(), q.value(2).toString()));
    };
}

// The order editor adds orders of its encounter's patient, and nothing else.
TDATableRule OrderOnly() {
    // Replaces SoundVaccination for rows that come through the order editor. Both write
    // CHVACCINATIONS, so this rule is what keeps the order editor from touching doses already
    // recorded.
    return [](TDARuleRow &row) {
        // Updates and deletions both end here with one issue; the checks below would add nothing
        // for them.
        if (row.ChangeType() != TDAChangeType::ctInsert) {
            row.AddIssue(QStringLiteral("VACCINATIONID"),
                         QStringLiteral("An order is changed in the vaccination editor."));
            return;
        }
        // An empty status fails as well. The client has to send 'O' itself, as the rule does not
        // fill it in.
        if (Text(row, "VACCINATIONSTATUS") != QLatin1String("O"))
            row.AddIssue(QStringLiteral("VACCINATIONSTATUS"),
                         QStringLiteral("The order editor adds ordered vaccinations only."));
        // The patient in the order is compared with the encounter's own patient, so an order
        // cannot be attached to someone else's visit even if both IDs exist.
        QSqlQuery q = LocalSqlRun(
            row.Database(), QStringLiteral("SELECT PatientID FROM ChEncntr WHERE EncounterID = ?"),
            {Text(row, "ENCOUNTERID")});
        if (!q.next())
            row.AddIssue(QStringLiteral("ENCOUNTERID"),
                         QStringLiteral("The encounter is not in the chart."));
        else if (q.value(0).toInt() != row.Value(QStringLiteral("PATIENTID")).AsInteger())
            row.AddIssue(QStringLiteral("PATIENTID"),
                         QStringLiteral("An order is for the encounter's patient."));
        if (!Exists(row.Database(), QStringLiteral("SELECT 1 FROM CHVACCINES WHERE VACCINEID = ?"),
                    {Text(row, "VACCINEID")}))
            row.AddIssue(QStringLiteral("VACCINEID"),
                         QStringLiteral("The vaccine is not in the library."));
    };
}

// -- the tables

// A field the rules below require (Filled): the table's schema does not say so, so that the
// clients leave the check to the server, which names the field's control.
TDAServerField Required(const char *name, TDADataType type, int size, const char *caption) {
    // Adds the caption and nothing more. The check itself comes from an entry in the table's
    // Filled rule, so a field newly marked here needs one there too. The same fields also serve
    // read-only managers, which have no rules.
    return Captioned(ServerField(name, type, size), caption);
}

// A read-only list's fields (name, type, size), the first its key.
struct TListField {
    // Name, type and size for one column of a read-only list. A size of 0 is given for types that
    // have no length, such as integers and dates.
    const char *Name;
    TDADataType Type;
    int Size;
};
// Builds the field list in the order given. The last argument is evaluated before the push, so
// result.empty() is true for the first field and false afterwards; the key must therefore come
// first.
std::vector<TDAServerField> ListFields(std::initializer_list<TListField> fields) {
    std::vector<TDAServerField> result;
    for (const TListField &f : fields)
        result.push_back(ServerField(f.Name, f.Type, f.Size, result.empty()));
    return result;
}

// Leaves out SELECT and FROM so that VaccineEditor can add its own columns before the joins. The
// aliases must match VaccineListFields. A null inactive flag is read as 'F', which makes such a
// vaccine active.
const char *const VaccineColumns =
    "v.VACCINEID AS VACCINEID, v.VACCINENAME AS VACCINENAME, v.VACCINESHORTNAME AS "
    "VACCINESHORTNAME, COALESCE(v.VACCINEINACTIVE, 'F') AS VACCINEINACTIVE, v.DIAGNOSISCODEID AS "
    "DIAGNOSISCODEID, d.DiagnosisCode AS DIAGNOSISCODE, d.DiagnosisCodeName AS "
    "DIAGNOSISCODENAME, v.PROCEDURECODEID AS PROCEDURECODEID, p.ProcedureCode AS PROCEDURECODE, "
    "p.ProcedureCodeName AS PROCEDURECODENAME";
// LEFT JOINs, so a vaccine without a diagnosis or procedure code is still listed. The leading
// blank is needed because the text is appended directly to the column list.
const char *const VaccineJoins = " FROM CHVACCINES v LEFT JOIN DiagCode d ON d.DiagnosisCodeID = "
                                 "v.DIAGNOSISCODEID LEFT JOIN ProcCode p ON p.ProcedureCodeID = "
                                 "v.PROCEDURECODEID";

// Shared by the editor and the manager. The codes and names of diagnosis and procedure come from
// the joined tables and are not columns of CHVACCINES, so they are declared with
// ClientFilledField; what is stored is their IDs.
std::vector<TDAServerField> VaccineListFields() {
    return {ServerField("VACCINEID", T::datString, 32, true),
            Required("VACCINENAME", T::datString, 50, "Vaccine Name"),
            ServerField("VACCINESHORTNAME", T::datString, 20),
            ServerField("VACCINEINACTIVE", T::datString, 1),
            ServerField("DIAGNOSISCODEID", T::datInteger),
            ClientFilledField("DIAGNOSISCODE", T::datString, 15),
            ClientFilledField("DIAGNOSISCODENAME", T::datString, 250),
            ServerField("PROCEDURECODEID", T::datInteger),
            ClientFilledField("PROCEDURECODE", T::datString, 10),
            ClientFilledField("PROCEDURECODENAME", T::datString, 252)};
}

// One vaccine by its ID. The four columns after the shared ones appear twice, once in the source
// and once in the pushed fields, and both places have to agree.
TDAServerTable VaccineEditor() {
    TDAServerTable table;
    table.Name = QStringLiteral("VaccineEditor");
    table.Source = QLatin1String("SELECT ") + QLatin1String(VaccineColumns) +
                   QStringLiteral(", v.CVXCODE AS CVXCODE, v.MAPVALUE AS MAPVALUE, "
                                  "v.DEFAULTVACCINEAMOUNT AS DEFAULTVACCINEAMOUNT, v.VFCELIGIBLE "
                                  "AS VFCELIGIBLE") +
                   QLatin1String(VaccineJoins) + QStringLiteral(" WHERE v.VACCINEID = :VACCINEID");
    table.UpdateTable = QStringLiteral("CHVACCINES");
    table.KeyFields = {QStringLiteral("VACCINEID")};
    table.Fields = VaccineListFields();
    table.Fields.push_back(Captioned(ServerField("CVXCODE", T::datInteger), "CVX Code"));
    table.Fields.push_back(ServerField("MAPVALUE", T::datString, 32));
    table.Fields.push_back(ServerField("DEFAULTVACCINEAMOUNT", T::datFloat));
    table.Fields.push_back(ServerField("VFCELIGIBLE", T::datString, 1));
    // Filled covers the name alone. The CVX code is optional but must be unique if it is given.
    table.Rules = {Filled({{"VACCINENAME", "Vaccine Name"}}), UniqueCVXCode()};
    return table;
}

// The list of all vaccines by name, inactive ones included. It has no UpdateTable, so editing goes
// through VaccineEditor.
TDAServerTable VaccineManager() {
    TDAServerTable table;
    table.Name = QStringLiteral("VaccineManager");
    table.Source = QLatin1String("SELECT ") + QLatin1String(VaccineColumns) +
                   QLatin1String(VaccineJoins) + QStringLiteral(" ORDER BY v.VACCINENAME");
    table.KeyFields = {QStringLiteral("VACCINEID")};
    table.Fields = VaccineListFields();
    table.Aliases = {QStringLiteral("CHVACCINES")};
    return table;
}

// Both IDs carry the same flag, since a statement row without its owner could not be found again
// by the owner's parameter.
std::vector<TDAServerField> StatementFields(const char *key, const char *owner) {
    return {ServerField(key, T::datString, 32, true), ServerField(owner, T::datString, 32, true),
            ServerField("PUBLISHDATE", T::datDateTime),
            ServerField("VACCINETYPECVXCODE", T::datString, 3),
            ServerField("VACCINETYPENAME", T::datString, 100)};
}

// The statements of one owner (a vaccine's defaults or a vaccination's), by its parameter.
TDAServerTable Statements(const char *name, const char *table, const char *key, const char *owner) {
    // Fills the same query for three tables. With the key VACCINESVISID and the owner VACCINEID it
    // ends in "WHERE VACCINEID = :VACCINEID", so the parameter always has the name of the owner
    // column. The names are put into the SQL text as they are, so they must be fixed names from
    // this code.
    TDAServerTable result;
    result.Name = QLatin1String(name);
    result.Source = QStringLiteral("SELECT %1, %2, PUBLISHDATE, VACCINETYPECVXCODE, "
                                   "VACCINETYPENAME FROM %3 WHERE %2 = :%2 ORDER BY PUBLISHDATE, "
                                   "VACCINETYPENAME")
                        .arg(QLatin1String(key), QLatin1String(owner), QLatin1String(table));
    result.UpdateTable = QLatin1String(table);
    result.KeyFields = {QLatin1String(key)};
    result.Fields = StatementFields(key, owner);
    return result;
}

// Makes two tables from one definition. With editor set it reads one manufacturer by ID and gets
// an update table and rules; without it, it lists them all by name and cannot be written.
TDAServerTable ManufacturerTable(const char *name, bool editor) {
    TDAServerTable table;
    table.Name = QLatin1String(name);
    table.Source = QStringLiteral("SELECT VACCINEMANUID, VACCINEMANUNAME, MVXCODE, "
                                  "COALESCE(VACCINEMANUINACTIVE, 'F') AS VACCINEMANUINACTIVE FROM "
                                  "CHVACCINEMANU") +
                   (editor ? QStringLiteral(" WHERE VACCINEMANUID = :VACCINEMANUID")
                           : QStringLiteral(" ORDER BY VACCINEMANUNAME"));
    if (editor)
        table.UpdateTable = QStringLiteral("CHVACCINEMANU");
    table.KeyFields = {QStringLiteral("VACCINEMANUID")};
    table.Fields = {
        Captioned(ServerField("VACCINEMANUID", T::datString, 32, true), "Vaccine Manufacturer ID"),
        Required("VACCINEMANUNAME", T::datString, 100, "Vaccine Manufacturer Name"),
        Captioned(ServerField("MVXCODE", T::datString, 3), "MVX Code"),
        ServerField("VACCINEMANUINACTIVE", T::datString, 1)};
    // The manager needs no rules because it has no UpdateTable to write through.
    if (editor)
        table.Rules = {Filled({{"VACCINEMANUNAME", "Vaccine Manufacturer Name"}}), UniqueMVXCode()};
    return table;
}

// Shared by the lot editor, manager and list, each of which appends its own WHERE or ORDER BY
// starting with a blank. The names of vaccine and manufacturer are joined in for display, and the
// LEFT JOINs keep a lot whose references are missing.
const char *const LotSelect =
    "SELECT l.VACCINELOTID AS VACCINELOTID, l.VACCINEID AS VACCINEID, v.VACCINENAME AS "
    "VACCINENAME, l.VACCINEMANUID AS VACCINEMANUID, m.VACCINEMANUNAME AS VACCINEMANUNAME, "
    "l.LOTNUMBER AS LOTNUMBER, l.RECEIVEDDATE AS RECEIVEDDATE, l.RECEIVEDBYUSERID AS "
    "RECEIVEDBYUSERID, l.LOTQUANTITY AS LOTQUANTITY, COALESCE(l.VACCINELOTINACTIVE, 'F') AS "
    "VACCINELOTINACTIVE, l.EXPIRATIONDATE AS EXPIRATIONDATE FROM CHVACCINELOTS l LEFT JOIN "
    "CHVACCINES v ON v.VACCINEID = l.VACCINEID LEFT JOIN CHVACCINEMANU m ON m.VACCINEMANUID = "
    "l.VACCINEMANUID";

// Matches LotSelect column by column, so the two must be changed together. The vaccine's and
// manufacturer's names are joined values, while the lot itself stores their IDs.
std::vector<TDAServerField> LotFields() {
    return {Captioned(ServerField("VACCINELOTID", T::datString, 32, true), "Vaccine Lot ID"),
            Required("VACCINEID", T::datString, 32, "Vaccine"),
            ClientFilledField("VACCINENAME", T::datString, 50),
            Required("VACCINEMANUID", T::datString, 32, "Manufacturer"),
            ClientFilledField("VACCINEMANUNAME", T::datString, 100),
            Required("LOTNUMBER", T::datString, 30, "Lot Number"),
            Required("RECEIVEDDATE", T::datDateTime, 0, "Received Date"),
            ServerField("RECEIVEDBYUSERID", T::datInteger),
            ServerField("LOTQUANTITY", T::datInteger),
            ServerField("VACCINELOTINACTIVE", T::datString, 1),
            ServerField("EXPIRATIONDATE", T::datDateTime)};
}

TDAServerTable LotEditor() {
    TDAServerTable table;
    table.Name = QStringLiteral("VaccineLotEditor");
    table.Source =
        QLatin1String(LotSelect) + QStringLiteral(" WHERE l.VACCINELOTID = :VACCINELOTID");
    table.UpdateTable = QStringLiteral("CHVACCINELOTS");
    table.KeyFields = {QStringLiteral("VACCINELOTID")};
    table.Fields = LotFields();
    // Filled reports the blank fields and SoundLot passes over them, so an empty vaccine yields
    // one message and not two. Received by, quantity and expiration date may stay empty.
    table.Rules = {Filled({{"VACCINEID", "Vaccine"},
                           {"VACCINEMANUID", "Manufacturer"},
                           {"LOTNUMBER", "Lot Number"},
                           {"RECEIVEDDATE", "Received Date"}}),
                   SoundLot()};
    return table;
}

// All lots, newest received first and by number within a day. Editing goes through LotEditor, as
// no UpdateTable is set here.
TDAServerTable LotManager() {
    TDAServerTable table;
    table.Name = QStringLiteral("VaccineLotManager");
    table.Source =
        QLatin1String(LotSelect) + QStringLiteral(" ORDER BY l.RECEIVEDDATE DESC, l.LOTNUMBER");
    table.KeyFields = {QStringLiteral("VACCINELOTID")};
    table.Fields = LotFields();
    table.Aliases = {QStringLiteral("CHVACCINELOTS")};
    return table;
}

// The lots the vaccination editor offers for a vaccine: the active ones, and the record's own
// (VACCINELOTID) even when it is no longer active; newest received first.
TDAServerTable LotList() {
    TDAServerTable table;
    table.Name = QStringLiteral("VaccineLotList");
    // The parentheses around the OR matter: without them a lot matching :VACCINELOTID would be
    // offered even if it belonged to another vaccine. If the lot of a dose has been made inactive
    // since, passing its ID keeps it in the list while other inactive lots stay out.
    table.Source = QLatin1String(LotSelect) +
                   QStringLiteral(" WHERE l.VACCINEID = :VACCINEID AND (COALESCE("
                                  "l.VACCINELOTINACTIVE, 'F') <> 'T' OR l.VACCINELOTID = "
                                  "COALESCE(:VACCINELOTID, '')) ORDER BY l.RECEIVEDDATE DESC, "
                                  "l.LOTNUMBER");
    table.KeyFields = {QStringLiteral("VACCINELOTID")};
    table.Fields = LotFields();
    return table;
}

// The full record of one dose. The array below is the single source for the stored columns: the
// loop makes both the SELECT list and the fields from it, so a new column needs one new line
// there.
TDAServerTable VaccinationEditor() {
    const struct {
        const char *Name;
        TDADataType Type;
        int Size;
        const char *Caption;
    } stored[] = {
        {"VACCINATIONID", T::datString, 32, nullptr},
        {"VACCINEID", T::datString, 32, "Vaccine"},
        {"PATIENTID", T::datInteger, 0, "Patient"},
        {"DOCTORID", T::datInteger, 0, nullptr},
        {"LOCATIONID", T::datInteger, 0, nullptr},
        {"ENCOUNTERID", T::datString, 32, nullptr},
        {"VACCINELOTID", T::datString, 32, nullptr},
        {"ADMINISTEREDBYUSERID", T::datInteger, 0, nullptr},
        {"ADMINISTRATIONDATE", T::datDateTime, 0, "Administration Date"},
        {"ADMINISTRATIONTIME", T::datDateTime, 0, nullptr},
        {"VACCINATIONROUTE", T::datString, 1, nullptr},
        {"VACCINATIONSITE", T::datString, 1, nullptr},
        {"PASTVACCINATION", T::datString, 1, nullptr},
        {"VISDATE", T::datDateTime, 0, nullptr},
        {"VACCINEAMOUNT", T::datFloat, 0, nullptr},
        {"SEQNO", T::datInteger, 0, nullptr},
        {"HASCOMMENTS", T::datString, 1, nullptr},
        {"VACCINATIONCOMMENTS", T::datMemo, 0, nullptr},
        {"REFUSED", T::datString, 1, nullptr},
        {"INFORMATIONSOURCE", T::datString, 1, nullptr},
        {"VFCELIGIBILITY", T::datString, 1, nullptr},
        {"REFUSALREASON", T::datString, 1, nullptr},
        {"PASTVARICELLAINFECTION", T::datString, 1, nullptr},
        {"VACCINATIONSTATUS", T::datString, 1, nullptr},
    };
    TDAServerTable table;
    table.Name = QStringLiteral("VaccinationEditor");
    QStringList columns;
    for (const auto &f : stored) {
        // The one argument replaces both marks: SEQNO becomes "v.SEQNO AS SEQNO". The prefix is
        // needed because the query joins Patients, which has a PatientID too.
        columns << QStringLiteral("v.%1 AS %1").arg(QLatin1String(f.Name));
        // The comparison is true for VACCINATIONID alone and marks it as the key field.
        TDAServerField field =
            ServerField(f.Name, f.Type, f.Size, qstrcmp(f.Name, "VACCINATIONID") == 0);
        if (f.Caption)
            field = Captioned(field, f.Caption);
        table.Fields.push_back(field);
    }
    // The patient's name parts are joined in for display and have no entry in the array, so their
    // fields are added by hand after the loop, under the aliases used here.
    table.Source = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                   QStringLiteral(", p.FirstName AS PATFIRSTNAME, p.MiddleName AS PATMIDDLENAME, "
                                  "p.LastName AS PATLASTNAME, p.GoByName AS PATGOBYNAME, "
                                  "p.PatientGeneration AS PATIENTGENERATION FROM CHVACCINATIONS v "
                                  "LEFT JOIN Patients p ON p.PatientID = v.PATIENTID WHERE "
                                  "v.VACCINATIONID = :VACCINATIONID");
    table.UpdateTable = QStringLiteral("CHVACCINATIONS");
    table.KeyFields = {QStringLiteral("VACCINATIONID")};
    table.Fields.push_back(ClientFilledField("PATFIRSTNAME", T::datString, 15));
    table.Fields.push_back(ClientFilledField("PATMIDDLENAME", T::datString, 15));
    table.Fields.push_back(ClientFilledField("PATLASTNAME", T::datString, 20));
    table.Fields.push_back(ClientFilledField("PATGOBYNAME", T::datString, 15));
    table.Fields.push_back(ClientFilledField("PATIENTGENERATION", T::datString, 5));
    // Requires vaccine, patient and date, then lets SoundVaccination check what they refer to. The
    // lot, status and remaining fields may be left empty.
    table.Rules = {Filled({{"VACCINEID", "Vaccine"},
                           {"PATIENTID", "Patient"},
                           {"ADMINISTRATIONDATE", "Administration Date"}}),
                   SoundVaccination()};
    return table;
}

// The chart tab's list: a patient's vaccinations with what the grid shows of their vaccine, lot,
// manufacturer, encounter, provider, location and the user who gave them; read only.
TDAServerTable VaccinationsByPatient() {
    TDAServerTable table;
    table.Name = QStringLiteral("VaccinationsByPatient");
    // The manufacturer is reached through the lot, so a dose without a lot shows neither
    // manufacturer nor MVX code. PASTADMINISTEREDBY is selected as a constant null to give its
    // field a column. The vaccination ID ends the sort so that doses of the same date and time
    // keep a fixed order.
    table.Source = QStringLiteral(
        "SELECT v.VACCINATIONID AS VACCINATIONID, v.VACCINEID AS VACCINEID, v.ENCOUNTERID AS "
        "ENCOUNTERID, v.VACCINELOTID AS VACCINELOTID, l.VACCINEMANUID AS VACCINEMANUID, "
        "v.PATIENTID AS PATIENTID, v.DOCTORID AS DOCTORID, v.LOCATIONID AS LOCATIONID, "
        "v.ADMINISTEREDBYUSERID AS ADMINISTEREDBYUSERID, v.SEQNO AS SEQNO, v.ADMINISTRATIONDATE "
        "AS ADMINISTRATIONDATE, v.VISDATE AS VISDATE, e.ENCOUNTERDATE AS ENCOUNTERDATE, "
        "e.ENCOUNTERTIME AS ENCOUNTERTIME, l.RECEIVEDDATE AS VACCINELOTRECEIVEDDATE, "
        "l.EXPIRATIONDATE AS VACCINELOTEXPIRATIONDATE, v.VACCINATIONROUTE AS VACCINATIONROUTE, "
        "v.VACCINATIONSITE AS VACCINATIONSITE, v.PASTVACCINATION AS PASTVACCINATION, NULL AS "
        "PASTADMINISTEREDBY, v.VACCINEAMOUNT AS VACCINEAMOUNT, c.VACCINENAME AS VACCINENAME, "
        "p.FirstName AS PATFIRSTNAME, p.MiddleName AS PATMIDDLENAME, p.GoByName AS PATGOBYNAME, "
        "p.LastName AS PATLASTNAME, p.PatientGeneration AS PATIENTGENERATION, d.NAMEPREFIX AS "
        "DOCPREFIX, d.NAMESUFFIX AS DOCSUFFIX, d.FirstName AS DOCFIRSTNAME, d.MiddleName AS "
        "DOCMIDDLENAME, d.LastName AS DOCLASTNAME, o.LOCATIONNAME AS LOCATIONNAME, "
        "e.ENCOUNTERNAME AS ENCOUNTERNAME, l.LOTNUMBER AS LOTNUMBER, m.VACCINEMANUNAME AS "
        "VACCINEMANUNAME, m.MVXCODE AS MVXCODE, u.UserName AS ADMINISTEREDBYUSERNAME FROM "
        "CHVACCINATIONS v LEFT JOIN CHVACCINES c ON c.VACCINEID = v.VACCINEID LEFT JOIN "
        "CHVACCINELOTS l ON l.VACCINELOTID = v.VACCINELOTID LEFT JOIN CHVACCINEMANU m ON "
        "m.VACCINEMANUID = l.VACCINEMANUID LEFT JOIN ChEncntr e ON e.EncounterID = "
        "v.ENCOUNTERID LEFT JOIN Patients p ON p.PatientID = v.PATIENTID LEFT JOIN Doctors d ON "
        "d.DoctorID = v.DOCTORID LEFT JOIN LOCATIONS o ON o.LOCATIONID = v.LOCATIONID LEFT JOIN "
        "Users u ON u.UserID = v.ADMINISTEREDBYUSERID WHERE v.PATIENTID = :PATIENTID ORDER BY "
        "v.ADMINISTRATIONDATE DESC, v.ADMINISTRATIONTIME DESC, v.VACCINATIONID");
    table.KeyFields = {QStringLiteral("VACCINATIONID")};
    // Read by name and type, in the order of the SELECT above; VACCINATIONID comes first because
    // ListFields takes the first entry as the key.
    table.Fields = ListFields({
        {"VACCINATIONID", T::datString, 32},
        {"VACCINEID", T::datString, 32},
        {"ENCOUNTERID", T::datString, 32},
        {"VACCINELOTID", T::datString, 32},
        {"VACCINEMANUID", T::datString, 32},
        {"PATIENTID", T::datInteger, 0},
        {"DOCTORID", T::datInteger, 0},
        {"LOCATIONID", T::datInteger, 0},
        {"ADMINISTEREDBYUSERID", T::datInteger, 0},
        {"SEQNO", T::datInteger, 0},
        {"ADMINISTRATIONDATE", T::datDateTime, 0},
        {"VISDATE", T::datDateTime, 0},
        {"ENCOUNTERDATE", T::datDateTime, 0},
        {"ENCOUNTERTIME", T::datDateTime, 0},
        {"VACCINELOTRECEIVEDDATE", T::datDateTime, 0},
        {"VACCINELOTEXPIRATIONDATE", T::datDateTime, 0},
        {"VACCINATIONROUTE", T::datString, 1},
        {"VACCINATIONSITE", T::datString, 1},
        {"PASTVACCINATION", T::datString, 1},
        {"PASTADMINISTEREDBY", T::datString, 100},
        {"VACCINEAMOUNT", T::datFloat, 0},
        {"VACCINENAME", T::datString, 50},
        {"PATFIRSTNAME", T::datString, 15},
        {"PATMIDDLENAME", T::datString, 15},
        {"PATGOBYNAME", T::datString, 15},
        {"PATLASTNAME", T::datString, 20},
        {"PATIENTGENERATION", T::datString, 5},
        {"DOCPREFIX", T::datString, 10},
        {"DOCSUFFIX", T::datString, 10},
        {"DOCFIRSTNAME", T::datString, 15},
        {"DOCMIDDLENAME", T::datString, 15},
        {"DOCLASTNAME", T::datString, 20},
        {"LOCATIONNAME", T::datString, 50},
        {"ENCOUNTERNAME", T::datString, 50},
        {"LOTNUMBER", T::datString, 30},
        {"VACCINEMANUNAME", T::datString, 100},
        {"MVXCODE", T::datString, 3},
        {"ADMINISTEREDBYUSERNAME", T::datString, 20},
    });
    return table;
}

// A code of the list, or nothing.
TDATableRule OneOf(const char *field, const char *caption, QStringList codes) {
    // The rule keeps the field and caption pointers themselves and runs long after OneOf has
    // returned, so both must be string literals or live as long. Codes are compared with regard to
    // case: "u" is refused where "U" is listed, and a blank passes.
    return [field, caption, codes = std::move(codes)](TDARuleRow &row) {
        const QString code = Text(row, field);
        if (row.ChangeType() == TDAChangeType::ctDelete || code.isEmpty() || codes.contains(code))
            return;
        row.AddIssue(QLatin1String(field),
                     QStringLiteral("%1 is not a code of %2.").arg(code, QLatin1String(caption)));
    };
}

// A patient's registry settings: one row per patient of the chart.
TDAServerTable PatientsImmunization() {
    TDAServerTable table;
    table.Name = QStringLiteral("PatientsImmunization");
    table.Source = QStringLiteral("SELECT PATIENTID, VFCELIGIBILITY, PUBLICITY, PROTECTION FROM "
                                  "CHPATIENTIMMUNIZATION WHERE PATIENTID = :PATIENTID");
    table.UpdateTable = QStringLiteral("CHPATIENTIMMUNIZATION");
    // The patient is the key itself, not just a reference, and that is what limits the settings to
    // one row per patient.
    table.KeyFields = {QStringLiteral("PATIENTID")};
    table.Fields = {Required("PATIENTID", T::datInteger, 0, "Patient"),
                    ServerField("VFCELIGIBILITY", T::datString, 1),
                    ServerField("PUBLICITY", T::datString, 1),
                    ServerField("PROTECTION", T::datString, 1)};
    // The rules work together: Filled reports a missing patient, the lambda one that does not
    // exist, and each OneOf a code outside its list. The three codes may be left empty.
    table.Rules = {Filled({{"PATIENTID", "Patient"}}),
                   [](TDARuleRow &row) {
                       // A deletion needs no valid patient, and a blank one has been reported by
                       // Filled.
                       if (row.ChangeType() == TDAChangeType::ctDelete ||
                           row.IsBlank(QStringLiteral("PATIENTID")))
                           return;
                       if (!Exists(row.Database(),
                                   QStringLiteral("SELECT 1 FROM Patients WHERE PatientID = ?"),
                                   {row.Value(QStringLiteral("PATIENTID")).AsInteger()}))
                           row.AddIssue(QStringLiteral("PATIENTID"),
                                        QStringLiteral("The patient is not in the practice."));
                   },
                   OneOf("VFCELIGIBILITY", "VFC eligibility", {"0", "1", "2", "3", "4", "5", "6"}),
                   OneOf("PUBLICITY", "publicity",
                         {"U", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}),
                   OneOf("PROTECTION", "protection", {"U", "P", "N"})};
    return table;
}

// Supplies the encounter's patient, doctor and location as the head of the order editor. It has no
// UpdateTable, so the encounter is not changed through it; the orders are in OrderEditorDetails,
// which takes the same :ENCOUNTERID.
TDAServerTable OrderEditor() {
    TDAServerTable table;
    table.Name = QStringLiteral("VaccinationOrderEditor");
    table.Source = QStringLiteral("SELECT EncounterID AS ENCOUNTERID, PatientID AS PATIENTID, "
                                  "DOCTORID, LOCATIONID FROM ChEncntr WHERE EncounterID = "
                                  ":ENCOUNTERID");
    table.KeyFields = {QStringLiteral("ENCOUNTERID")};
    table.Fields = {ServerField("ENCOUNTERID", T::datString, 32, true),
                    ServerField("PATIENTID", T::datInteger), ServerField("DOCTORID", T::datInteger),
                    ServerField("LOCATIONID", T::datInteger)};
    return table;
}

TDAServerTable OrderEditorDetails() {
    TDAServerTable table;
    table.Name = QStringLiteral("VaccinationOrderEditorDetails");
    // Shows the encounter's doses that still have the status 'O'. Once a dose gets another status
    // it leaves this list, though it stays in CHVACCINATIONS and in the patient's list.
    table.Source = QStringLiteral("SELECT VACCINATIONID, VACCINEID, PATIENTID, ADMINISTRATIONDATE, "
                                  "ENCOUNTERID, DOCTORID, LOCATIONID, VACCINATIONSTATUS FROM "
                                  "CHVACCINATIONS WHERE ENCOUNTERID = :ENCOUNTERID AND "
                                  "VACCINATIONSTATUS = 'O'");
    table.UpdateTable = QStringLiteral("CHVACCINATIONS");
    table.KeyFields = {QStringLiteral("VACCINATIONID")};
    table.Fields = {ServerField("VACCINATIONID", T::datString, 32, true),
                    Required("VACCINEID", T::datString, 32, "Vaccine"),
                    Required("PATIENTID", T::datInteger, 0, "Patient"),
                    Required("ADMINISTRATIONDATE", T::datDateTime, 0, "Administration Date"),
                    Required("ENCOUNTERID", T::datString, 32, "Encounter"),
                    ServerField("DOCTORID", T::datInteger),
                    ServerField("LOCATIONID", T::datInteger),
                    ServerField("VACCINATIONSTATUS", T::datString, 1)};
    // Filled also demands the encounter, which VaccinationEditor does not, and OrderOnly then
    // limits changes to new rows with the status 'O'. Doctor and location may stay empty.
    table.Rules = {Filled({{"VACCINEID", "Vaccine"},
                           {"PATIENTID", "Patient"},
                           {"ADMINISTRATIONDATE", "Administration Date"},
                           {"ENCOUNTERID", "Encounter"}}),
                   OrderOnly()};
    return table;
}

// What an encounter can order: the active vaccines by name.
TDAServerTable OrderVaccineList() {
    TDAServerTable table;
    table.Name = QStringLiteral("VaccinationOrderEditorVaccineList");
    // Starts each row with SELECTED at 0, so nothing is chosen when the list opens. A vaccine
    // whose inactive flag is null counts as active and is offered.
    table.Source = QStringLiteral("SELECT VACCINEID, VACCINENAME, 0 AS SELECTED FROM CHVACCINES "
                                  "WHERE COALESCE(VACCINEINACTIVE, 'F') <> 'T' ORDER BY "
                                  "VACCINENAME");
    table.KeyFields = {QStringLiteral("VACCINEID")};
    // SELECTED is the client's check of a row, never stored.
    table.Fields = {ServerField("VACCINEID", T::datString, 32, true),
                    ServerField("VACCINENAME", T::datString, 50),
                    ServerField("SELECTED", T::datBoolean)};
    return table;
}

// The open orders of every patient, oldest first.
TDAServerTable OrderManager() {
    TDAServerTable table;
    table.Name = QStringLiteral("VaccinationOrderManager");
    // Filters on the status alone, so the orders of all encounters appear. The LEFT JOINs keep an
    // order whose doctor, location or patient row is missing; a lost join must not hide an order
    // that is still open.
    table.Source = QStringLiteral(
        "SELECT v.VACCINATIONID AS VACCINATIONID, v.PATIENTID AS PATIENTID, v.DOCTORID AS "
        "DOCTORID, v.LOCATIONID AS LOCATIONID, v.ADMINISTRATIONDATE AS ADMINISTRATIONDATE, "
        "v.VACCINATIONSTATUS AS VACCINATIONSTATUS, l.LOCATIONNAME AS LOCATIONNAME, d.NAMEPREFIX AS "
        "DOCTORNAMEPREFIX, d.NAMESUFFIX AS DOCTORNAMESUFFIX, d.FirstName AS DOCTORFIRSTNAME, "
        "d.MiddleName AS DOCTORMIDDLENAME, d.NameAlias AS DOCTORNAMEALIAS, d.LastName AS "
        "DOCTORLASTNAME, c.VACCINENAME AS VACCINENAME, p.FirstName AS PATIENTFIRSTNAME, "
        "p.MiddleName AS PATIENTMIDDLENAME, p.GoByName AS PATIENTGOBYNAME, p.LastName AS "
        "PATIENTLASTNAME FROM CHVACCINATIONS v LEFT JOIN CHVACCINES c ON c.VACCINEID = "
        "v.VACCINEID LEFT JOIN Patients p ON p.PatientID = v.PATIENTID LEFT JOIN Doctors d ON "
        "d.DoctorID = v.DOCTORID LEFT JOIN LOCATIONS l ON l.LOCATIONID = v.LOCATIONID WHERE "
        "v.VACCINATIONSTATUS = 'O' ORDER BY v.ADMINISTRATIONDATE, p.LastName, p.FirstName");
    table.KeyFields = {QStringLiteral("VACCINATIONID")};
    // The fields follow the SELECT above, with the vaccination ID first as the key.
    table.Fields = ListFields({
        {"VACCINATIONID", T::datString, 32},
        {"PATIENTID", T::datInteger, 0},
        {"DOCTORID", T::datInteger, 0},
        {"LOCATIONID", T::datInteger, 0},
        {"ADMINISTRATIONDATE", T::datDateTime, 0},
        {"VACCINATIONSTATUS", T::datString, 1},
        {"LOCATIONNAME", T::datString, 50},
        {"DOCTORNAMEPREFIX", T::datString, 10},
        {"DOCTORNAMESUFFIX", T::datString, 10},
        {"DOCTORFIRSTNAME", T::datString, 15},
        {"DOCTORMIDDLENAME", T::datString, 15},
        {"DOCTORNAMEALIAS", T::datString, 15},
        {"DOCTORLASTNAME", T::datString, 20},
        {"VACCINENAME", T::datString, 50},
        {"PATIENTFIRSTNAME", T::datString, 15},
        {"PATIENTMIDDLENAME", T::datString, 15},
        {"PATIENTGOBYNAME", T::datString, 15},
        {"PATIENTLASTNAME", T::datString, 20},
    });
    return table;
}

// -- the services

const TTableRights &VaccineSvcRights() {
    // One entry for each table of VaccineKind, under its name in capitals; a table added there
    // needs an entry here. CHVACCINEVIS is covered twice: as VACCINEEDITORVACCINEVIS by the
    // library's permission and as VACCINEVIS by that for vaccinations, so someone who records
    // doses can read a vaccine's default statements without rights to the library.
    static const TTableRights rights{
        {QStringLiteral("VACCINEEDITOR"), {VaccinesKey, true}},
        {QStringLiteral("VACCINEEDITORVACCINEVIS"), {VaccinesKey, false}},
        {QStringLiteral("VACCINEMANAGER"), {VaccinesKey, true}},
        {QStringLiteral("VACCINEMANUFACTUREREDITOR"), {ManufacturersKey, true}},
        {QStringLiteral("VACCINEMANUFACTURERMANAGER"), {ManufacturersKey, true}},
        {QStringLiteral("VACCINELOTEDITOR"), {LotsKey, true}},
        {QStringLiteral("VACCINELOTMANAGER"), {LotsKey, true}},
        {QStringLiteral("VACCINATIONEDITOR"), {VaccinationsKey, true}},
        {QStringLiteral("VACCINATIONVIS"), {VaccinationsKey, false}},
        {QStringLiteral("VACCINEVIS"), {VaccinationsKey, false}},
        {QStringLiteral("VACCINELOTLIST"), {VaccinationsKey, false}},
        {QStringLiteral("VACCINATIONSBYPATIENT"), {VaccinationsKey, false}},
        {QStringLiteral("PATIENTSIMMUNIZATION"), {ImmunizationSettingsKey, true}},
    };
    return rights;
}

const TTableRights &VaccinationSvcRights() {
    // The counterpart for the four tables of VaccinationKind. They all come under the vaccination
    // permission, the vaccine list too, so ordering needs no right to the vaccine library.
    static const TTableRights rights{
        {QStringLiteral("VACCINATIONORDEREDITOR"), {VaccinationsKey, true}},
        {QStringLiteral("VACCINATIONORDEREDITORDETAILS"), {VaccinationsKey, true}},
        {QStringLiteral("VACCINATIONORDEREDITORVACCINELIST"), {VaccinationsKey, false}},
        {QStringLiteral("VACCINATIONORDERMANAGER"), {VaccinationsKey, true}},
    };
    return rights;
}

// Shortens the base class of both services. Their constructors can still call it TTablesService,
// because a class template's own name is visible in classes derived from it.
template <class TImpl> using TVaccineTablesService = ChartsTableRights::TTablesService<TImpl>;

// Serves the library, lot and dose tables, deletes their entries and writes the HL7 texts. Table
// access is decided by VaccineSvcRights; each deletion and each HL7 call names the permission it
// needs itself.
class TVaccineService final : public TVaccineTablesService<TVaccineSvc_DefaultImpl> {
public:
    TVaccineService(TLocalServer &server, const TLocalRecordKind &kind, TROServerSession &session)
        : TTablesService(server, kind, session, VaccineSvcRights()) {}

    // Hands over two lists: vaccinations and lots are the references that stand in the way of the
    // deletion, while the rows in CHVACCINEVIS are the vaccine's own default statements and belong
    // to it.
    void DeleteVaccine(const QString &VaccineID) override {
        DeleteUnlessUsed(VaccinesKey, QStringLiteral("CHVACCINES"), QStringLiteral("VACCINEID"),
                         VaccineID,
                         {{QStringLiteral("CHVACCINATIONS"), QStringLiteral("VACCINEID")},
                          {QStringLiteral("CHVACCINELOTS"), QStringLiteral("VACCINEID")}},
                         QStringLiteral("The vaccine cannot be deleted: vaccinations or lots "
                                        "refer to it."),
                         {{QStringLiteral("CHVACCINEVIS"), QStringLiteral("VACCINEID")}});
    }
    // Lots are the one reference to look for, since a vaccination stores no manufacturer and
    // reaches it through its lot.
    void DeleteVaccineManufacturer(const QString &VaccineManuID) override {
        DeleteUnlessUsed(ManufacturersKey, QStringLiteral("CHVACCINEMANU"),
                         QStringLiteral("VACCINEMANUID"), VaccineManuID,
                         {{QStringLiteral("CHVACCINELOTS"), QStringLiteral("VACCINEMANUID")}},
                         QStringLiteral("The manufacturer cannot be deleted: lots refer to it."));
    }
    // Vaccinations are what can refer to a lot. One that has been used can be marked inactive
    // instead, which takes it out of LotList for new doses.
    void DeleteVaccineLot(const QString &VaccineLotID) override {
        DeleteUnlessUsed(LotsKey, QStringLiteral("CHVACCINELOTS"), QStringLiteral("VACCINELOTID"),
                         VaccineLotID,
                         {{QStringLiteral("CHVACCINATIONS"), QStringLiteral("VACCINELOTID")}},
                         QStringLiteral("The lot cannot be deleted: vaccinations refer to it."));
    }
    // Nothing refers to a dose, so the list of obstacles and the message are empty. The statements
    // recorded for it in CHVACCINATIONVIS are named as its own rows.
    void DeleteVaccination(const QString &VaccinationID) override {
        DeleteUnlessUsed(VaccinationsKey, QStringLiteral("CHVACCINATIONS"),
                         QStringLiteral("VACCINATIONID"), VaccinationID, {}, QString(),
                         {{QStringLiteral("CHVACCINATIONVIS"), QStringLiteral("VACCINATIONID")}});
    }
    // The registry's messages carry what the vaccination tables show: their view right.
    QString GenerateImmunizationReportHL7(TImmunizationReportOptions *Options) override {
        // Comes before the options are looked at, so a user without the right learns nothing about
        // the request's validity.
        ChartsTableRights::RequireRight(Server(), Session(), VaccinationsKey, 1);
        if (!Options)
            throw EROException(QStringLiteral("The immunization HL7 needs its options"));
        const TZOLTReportCriteriaDate *Dates = Options->DateCriteria();
        // Missing date criteria mean all dates. Because of the short circuit, and because All
        // guards the later calls, Dates is not used when it is null.
        const bool All = !Dates || Dates->AllDates();
        // Sender and receiver come from the client's options, unlike in GenerateHL7ByPatientID,
        // which sets its own.
        TImmunizationHL7Envelope Envelope{Options->SendingApplication(), Options->SendingFacility(),
                                          Options->ReceivingApplication(),
                                          Options->ReceivingFacility(),
                                          QDateTime::currentDateTime()};
        // The first 0 stands where the other method passes a patient's ID, so this report is not
        // tied to one patient. With all dates wanted, the bounds are passed as 0 next to the true
        // flag; otherwise they are the criteria's start and end.
        return QString::fromUtf8(ImmunizationHL7Batch(
            LoadImmunizationHL7Patients(Db(), 0, All, All ? 0 : Dates->StartDate().Value(),
                                        All ? 0 : Dates->EndDate().Value()),
            Envelope));
    }
    // One message of the patient's doses, from the practice's own application and office.
    QString GenerateHL7ByPatientID(std::int32_t PatientID) override {
        ChartsTableRights::RequireRight(Server(), Session(), VaccinationsKey, 1);
        // An ID of 0 or below is answered with an empty list and does not reach the loader, where
        // 0 is what the report above passes when it means no particular patient.
        const QList<TImmunizationHL7Patient> Patients =
            PatientID > 0 ? LoadImmunizationHL7Patients(Db(), PatientID, true, 0, 0)
                          : QList<TImmunizationHL7Patient>();
        // The loader returned no patient, so the result is an empty string and not an error. The
        // check also has to precede Patients.first(), which needs a list that is not empty.
        if (Patients.isEmpty())
            return QString();
        QSqlQuery office = LocalSqlRun(Db(), QStringLiteral("SELECT OfficeName FROM Office"));
        // The sending facility is the office's name, or empty if there is no office row. The two
        // receiver fields are left empty.
        TImmunizationHL7Envelope Envelope{QStringLiteral("KELVA"),
                                          office.next() ? office.value(0).toString() : QString(),
                                          QString(), QString(), QDateTime::currentDateTime()};
        return QString::fromUtf8(ImmunizationHL7Message(Patients.first(), Envelope));
    }
};

// Adds nothing but its table rights: the order tables, their rules and the base class do the rest.
class TVaccinationService final : public TVaccineTablesService<TVaccinationSvc_ServiceImpl> {
public:
    TVaccinationService(TLocalServer &server, const TLocalRecordKind &kind,
                        TROServerSession &session)
        : TTablesService(server, kind, session, VaccinationSvcRights()) {}
};

// Describes the vaccine service once, on first use. The object is static because
// RegisterRecordKind keeps a reference to it for the server's lifetime.
const TLocalRecordKind &VaccineKind() {
    static const TLocalRecordKind kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("VaccineSvc");
        // VaccineVIS must stay last: the statement after the list clears the UpdateTable of the
        // last table to make it read only. A table added behind it would lose its own UpdateTable,
        // and the vaccine defaults would become writable under the vaccination permission.
        schema->Tables = {
            VaccineEditor(),
            Statements("VaccineEditorVaccineVIS", "CHVACCINEVIS", "VACCINESVISID", "VACCINEID"),
            VaccineManager(),
            ManufacturerTable("VaccineManufacturerEditor", true),
            ManufacturerTable("VaccineManufacturerManager", false),
            LotEditor(),
            LotManager(),
            LotList(),
            VaccinationEditor(),
            Statements("VaccinationVIS", "CHVACCINATIONVIS", "VACCINATIONVISID", "VACCINATIONID"),
            VaccinationsByPatient(),
            PatientsImmunization(),
            Statements("VaccineVIS", "CHVACCINEVIS", "VACCINESVISID", "VACCINEID")};
        // The defaults are read here; the vaccine editor writes them.
        schema->Tables.back().UpdateTable.clear();
        TLocalRecordKind result;
        result.DataID = VaccinesKey;
        result.PermissionKey = VaccinesKey;
        result.Schema = schema;
        // These settings describe how vaccines are offered for selection: the ID and name columns,
        // sorted by name. The condition treats a null inactive flag as active, in line with
        // OrderVaccineList.
        result.SelectTable = QStringLiteral("CHVACCINES");
        result.SelectIDColumn = QStringLiteral("VACCINEID");
        result.SelectNameColumn = QStringLiteral("VACCINENAME");
        result.SelectActiveCondition = QStringLiteral("COALESCE(VACCINEINACTIVE, 'F') <> 'T'");
        result.SelectOrder = QStringLiteral("VACCINENAME");
        result.SelectParameters = {{QStringLiteral("DA"),
                                    {},
                                    false,
                                    QStringLiteral("COALESCE(DEFAULTVACCINEAMOUNT, '')")}};
        return result;
    }();
    return kind;
}

// Describes the order service. It sets no Select fields, as there is no pick list of orders, and
// shares its key between data ID and permission.
const TLocalRecordKind &VaccinationKind() {
    static const TLocalRecordKind kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("VaccinationSvc");
        schema->Tables = {OrderEditor(), OrderEditorDetails(), OrderVaccineList(), OrderManager()};
        TLocalRecordKind result;
        result.DataID = VaccinationsKey;
        result.PermissionKey = VaccinationsKey;
        result.Schema = schema;
        return result;
    }();
    return kind;
}

} // namespace

void RegisterVaccineServices(TLocalServer &server) {
    // The chart tab hears of its own patient's doses, wherever they were saved.
    AddRelatedDataIDColumn(QStringLiteral("CHVACCINATIONS"), QStringLiteral("PATIENTID"),
                           QStringLiteral("PATIENT"));
    // Immunization settings are announced under the patient in the same way as doses, through the
    // PATIENTID column of the changed row.
    AddRelatedDataIDColumn(QStringLiteral("CHPATIENTIMMUNIZATION"), QStringLiteral("PATIENTID"),
                           QStringLiteral("PATIENT"));
    // Two services are registered because the library and the orders have different data IDs and
    // permissions. Both can write CHVACCINATIONS, so the link to the patient set up above covers
    // doses saved through either.
    RegisterRecordKind(server, VaccineKind(), RecordKindServiceFactory<TVaccineService>());
    RegisterRecordKind(server, VaccinationKind(), RecordKindServiceFactory<TVaccinationService>());
}
