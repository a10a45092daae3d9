/*
 * Serves patient authorizations through an editable single-row table and a read-only list per
 * patient, and deletes them by ID. Both tables are built from one column list and one field
 * builder, so they stay alike apart from the referring provider's names. Changes made through the
 * editor pass a rule that collects problems by field; the delete operation goes straight to SQL
 * after its own permission check. Registration joins these parts and attaches the rule to the
 * schema it is given.
 */
#include "AuthorizationServices.h"

#include "LibraryServices.h"
#include "LocalSql.h"
#include "SqlExecutor.h"

#include "KVSvrBilling_Intf.h"

#include <QSqlQuery>

namespace {

using T = TDADataType;

const QString AuthorizationsKey = QStringLiteral("Patient Authorizations");

// Shared by both queries, which alias PATAUTH as "a". A column added here also needs an entry in
// AuthorizationFields, under the same alias.
const char *const AuthorizationColumns =
    "a.PATAUTHID AS PATAUTHID, a.PATIENTID AS PATIENTID, a.STARTDATE AS STARTDATE, a.ENDDATE AS "
    "ENDDATE, a.REFERDOCTORID AS REFERDOCTORID, a.AUTHCODE AS AUTHCODE, a.PATAUTHDESCRIPTION AS "
    "PATAUTHDESCRIPTION, a.DOCTORID AS DOCTORID, a.VISITSALLOWED AS VISITSALLOWED, a.VISITSUSED "
    "AS VISITSUSED, a.VISITSTHRESHOLD AS VISITSTHRESHOLD, a.AMOUNTALLOWED AS AMOUNTALLOWED, "
    "a.AMOUNTUSED AS AMOUNTUSED, a.AMOUNTTHRESHOLD AS AMOUNTTHRESHOLD, a.PATIENTDISCHARGED AS "
    "PATIENTDISCHARGED, a.DATELASTSEEN AS DATELASTSEEN, a.HASCOMMENTS AS HASCOMMENTS, "
    "a.PATAUTHCOMMENTS AS PATAUTHCOMMENTS, a.DISCHARGEDATE AS DISCHARGEDATE";

// Builds the fields for either table: writable with editor set, read-only without it. One list for
// both keeps names, types and sizes from drifting apart.
std::vector<TDAServerField> AuthorizationFields(bool editor) {
    const auto field = [editor](const char *name, T type, int size = 0) {
        return editor ? ServerField(name, type, size) : ReadOnlyField(name, type, size);
    };
    // The key is made apart from the helper, because its editable form takes an extra argument the
    // helper does not pass.
    std::vector<TDAServerField> fields{
        editor ? ServerField("PATAUTHID", T::datString, 32, true)
               : ReadOnlyField("PATAUTHID", T::datString, 32),
        Captioned(field("PATIENTID", T::datInteger), "Patient"),
        Captioned(field("STARTDATE", T::datDateTime), "Start Date"),
        Captioned(field("ENDDATE", T::datDateTime), "End Date"),
        Captioned(field("REFERDOCTORID", T::datInteger), "Referring Provider"),
        Captioned(field("AUTHCODE", T::datString, 50), "Authorization Number"),
        Captioned(field("PATAUTHDESCRIPTION", T::datString, 50), "Description"),
        field("DOCTORID", T::datInteger),
        field("VISITSALLOWED", T::datInteger),
        field("VISITSUSED", T::datInteger),
        field("VISITSTHRESHOLD", T::datInteger),
        field("AMOUNTALLOWED", T::datCurrency),
        field("AMOUNTUSED", T::datCurrency),
        field("AMOUNTTHRESHOLD", T::datCurrency),
        field("PATIENTDISCHARGED", T::datString, 1),
        field("DATELASTSEEN", T::datDateTime),
        field("HASCOMMENTS", T::datString, 1),
        field("PATAUTHCOMMENTS", T::datBlob),
        field("DISCHARGEDATE", T::datDateTime)};
    // These come from the joined ReferDoc row, which only the list query selects. Giving them to
    // the editor would declare fields its SELECT does not return.
    if (!editor)
        for (const auto &[name, size] : {std::pair{"NAMEPREFIX", 10},
                                         {"FIRSTNAME", 15},
                                         {"MIDDLENAME", 15},
                                         {"LASTNAME", 20},
                                         {"NAMESUFFIX", 10},
                                         {"NAMEALIAS", 15}})
            fields.push_back(ReadOnlyField(name, T::datString, size));
    return fields;
}

TDAServerTable AuthorizationEditor() {
    TDAServerTable table;
    table.Name = QStringLiteral("AuthorizationEditor");
    table.Source = QStringLiteral("SELECT %1 FROM PATAUTH a WHERE a.PATAUTHID = :PATAUTHID")
                       .arg(QLatin1String(AuthorizationColumns));
    // Names the table that changes are written to. AuthorizationsByPatient sets none and has
    // read-only fields.
    table.UpdateTable = QStringLiteral("PATAUTH");
    table.KeyFields = {QStringLiteral("PATAUTHID")};
    table.Fields = AuthorizationFields(true);
    return table;
}

TDAServerTable AuthorizationsByPatient() {
    TDAServerTable table;
    table.Name = QStringLiteral("AuthorizationsByPatient");
    // The left join keeps authorizations without a referring provider; their name parts are null.
    // PATAUTHID ends the ordering so that rows with the same start date keep a steady order.
    table.Source =
        QStringLiteral("SELECT %1, r.NAMEPREFIX AS NAMEPREFIX, r.FIRSTNAME AS FIRSTNAME, "
                       "r.MIDDLENAME AS MIDDLENAME, r.LASTNAME AS LASTNAME, r.NAMESUFFIX "
                       "AS NAMESUFFIX, r.NAMEALIAS AS NAMEALIAS FROM PATAUTH a LEFT "
                       "JOIN ReferDoc r ON r.REFERDOCTORID = a.REFERDOCTORID WHERE "
                       "a.PATIENTID = :PATIENTID ORDER BY a.STARTDATE, a.PATAUTHID")
            .arg(QLatin1String(AuthorizationColumns));
    table.KeyFields = {QStringLiteral("PATAUTHID")};
    table.Fields = AuthorizationFields(false);
    return table;
}

// Tells whether the query, which takes one integer key, finds a row. Callers rule out null first,
// as the key is converted with AsInteger.
bool Exists(TLocalServer &server, const char *sql, const Variant &key) {
    QSqlQuery found =
        LocalSqlRun(server.Database().Database(), QLatin1String(sql), {QVariant(key.AsInteger())});
    return found.next();
}

// What a stored authorization must be; a delete needs nothing of the row.
void SoundAuthorization(TLocalServer &server, TDARuleRow &row) {
    // Past this point each check adds its own issue and goes on, so one attempt can report several
    // wrong fields at once.
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    // The tests run left to right: a null or a number below 1 is refused without a query.
    const Variant patient = row.Value(QStringLiteral("PATIENTID"));
    if (patient.IsNull() || patient.AsInteger() < 1 ||
        !Exists(server, "SELECT 1 FROM Patients WHERE PatientID = ?", patient))
        row.AddIssue(QStringLiteral("PATIENTID"),
                     QStringLiteral("An authorization belongs to a patient.  Please select one."));
    const Variant start = row.Value(QStringLiteral("STARTDATE"));
    const Variant end = row.Value(QStringLiteral("ENDDATE"));
    if (start.IsNull())
        row.AddIssue(QStringLiteral("STARTDATE"), QStringLiteral("The start date is required."));
    if (end.IsNull())
        row.AddIssue(QStringLiteral("ENDDATE"), QStringLiteral("The end date is required."));
    // Compares whole days only, and only when both dates are there. A start of 45321.75 and an end
    // of 45321.25 both become 45321 and pass; a start of 45322.0 with that end is refused.
    if (!start.IsNull() && !end.IsNull() &&
        int(start.AsDateTime().Value()) > int(end.AsDateTime().Value()))
        row.AddIssue(QStringLiteral("STARTDATE"),
                     QStringLiteral("The start date must be on or before the end date."));
    const Variant refer = row.Value(QStringLiteral("REFERDOCTORID"));
    // Null and 0 both mean no referring provider, so neither is looked up.
    if (!refer.IsNull() && refer.AsInteger() != 0 &&
        !Exists(server, "SELECT 1 FROM ReferDoc WHERE REFERDOCTORID = ?", refer))
        row.AddIssue(QStringLiteral("REFERDOCTORID"),
                     QStringLiteral("The referring provider does not exist."));
    // A null count passes as not given, and 0 is allowed. The amounts below follow the same rule.
    // Used and allowed figures are not compared with each other.
    for (const char *count : {"VISITSALLOWED", "VISITSUSED", "VISITSTHRESHOLD"}) {
        const Variant value = row.Value(QLatin1String(count));
        if (!value.IsNull() && value.AsInteger() < 0)
            row.AddIssue(QLatin1String(count),
                         QStringLiteral("A count of visits cannot be negative."));
    }
    for (const char *money : {"AMOUNTALLOWED", "AMOUNTUSED", "AMOUNTTHRESHOLD"}) {
        const Variant value = row.Value(QLatin1String(money));
        if (!value.IsNull() && value.AsCurrency() < Currency())
            row.AddIssue(QLatin1String(money), QStringLiteral("An amount cannot be negative."));
    }
    // An empty value is accepted; otherwise only a capital T or F is.
    const QString comments = row.Value(QStringLiteral("HASCOMMENTS")).AsString();
    if (!comments.isEmpty() && comments != QLatin1String("T") && comments != QLatin1String("F"))
        row.AddIssue(QStringLiteral("HASCOMMENTS"), QStringLiteral("HASCOMMENTS must be T or F"));
}

class TAuthorizationService final : public TRecordKindService<TAuthorizationSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Runs outside the editor's rules, so the right is checked here. An ID that matches no row
    // changes nothing and raises no error of its own.
    void DeleteAuthorization(const QString &PatAuthID) override {
        constexpr int DeleteBit = 8;
        RecordKindCheckPermission(Server(), Kind(), Session(), DeleteBit);
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        LocalSqlRun(db, QStringLiteral("DELETE FROM PATAUTH WHERE PATAUTHID = ?"), {PatAuthID});
        transaction.Commit();
    }
};

} // namespace

// The guard and the service use the same key, so direct SQL on PATAUTH and the service's tables
// answer to one right.
void RegisterAuthorizationSvc(TLibraryServices &library) {
    TSqlExecutor::GuardTable(QStringLiteral("PATAUTH"), AuthorizationsKey, true);
    library.Data<TAuthorizationService>(
        "AuthorizationSvc", {AuthorizationEditor(), AuthorizationsByPatient()},
        {AuthorizationsKey, QStringLiteral("AuthorizationEditor")}, [](TLocalRecordKind &kind) {
            kind.DataID = AuthorizationsKey;
            // Attaches the rule to the editor alone, since the list takes no changes. The table is
            // found by name, so renaming it in AuthorizationEditor without changing this test
            // would leave edits unchecked. The rule keeps a reference to the server, which must
            // outlive the schema holding it.
            kind.SessionRules = [](TDAServiceSchema &schema, TLocalServer &server,
                                   TROServerSession &) {
                for (TDAServerTable &table : schema.Tables)
                    if (table.Name == QLatin1String("AuthorizationEditor"))
                        table.Rules.push_back(
                            [&server](TDARuleRow &row) { SoundAuthorization(server, row); });
            };
        });
}
