/*
 * Describes the tables through which one insurance company is read and saved, and decides which
 * rights a request's changes to them need. AddInsuranceCompanyTables appends the table
 * descriptions to a schema that the caller owns: the company row, four tables of rows that belong
 * to it, and a list of payor ID groups. CheckInsuranceCompanyRights works on the deltas of a whole
 * request and has to run before they are applied, since it only raises an error and undoes
 * nothing. The link between the two is the set of names in IsCompanyTable.
 */
#include "InsuranceCompanyServices.h"

#include "DADataTableService.h"
#include "GroupPermissions.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"

#include <QSet>

namespace {

// Names the right that is checked and also appears in the text of the refusal.
const QString CompaniesDataID = QStringLiteral("Insurance Companies");
const QString EditorTable = QStringLiteral("InsuranceEditor");

// A company's contact rows: read by the company, written by their own key.
TDAServerTable Detail(const char *name, const char *table, const char *key,
                      std::vector<TDAServerField> fields) {
    TDAServerTable t;
    t.Name = QLatin1String(name);
    // The table and key names are put into the SQL as text, so they must be constants from this
    // code; the company's ID stays a bound parameter. Ordering by the key keeps the rows in the
    // same order from one read to the next.
    t.Source = QStringLiteral("SELECT * FROM %1 WHERE INSURANCEID = :INSURANCEID ORDER BY %2")
                   .arg(QLatin1String(table), QLatin1String(key));
    t.UpdateTable = QLatin1String(table);
    t.KeyFields = {QLatin1String(key)};
    // The row's own key and the company's ID come first in each of these tables, so a caller
    // passes only the remaining columns.
    t.Fields = {ServerField(key, TDADataType::datInteger, 0, true),
                ServerField("INSURANCEID", TDADataType::datInteger, 0, true)};
    for (TDAServerField &f : fields)
        t.Fields.push_back(std::move(f));
    return t;
}

// Tells whether changes to a table fall under the company rights. The names are held in upper case
// and the argument is raised to match, so the client's spelling does not matter. A further
// writable table added in AddInsuranceCompanyTables must be listed here too, or
// CheckInsuranceCompanyRights passes over its changes. The payor ID groups are left out because
// they are only read.
bool IsCompanyTable(const QString &name) {
    static const QSet<QString> Names{EditorTable.toUpper(),
                                     QStringLiteral("INSADDRESSESBYINSURANCE"),
                                     QStringLiteral("INSPHONENUMBERSBYINSURANCE"),
                                     QStringLiteral("INSELECTRONICADDRESSESBYINSURANCE"),
                                     QStringLiteral("INSPAYORIDSBYINSURANCE")};
    return Names.contains(name.toUpper());
}

} // namespace

void AddInsuranceCompanyTables(TDAServiceSchema &schema) {
    using T = TDADataType;
    TDAServerTable editor;
    editor.Name = EditorTable;
    editor.Source = QStringLiteral("SELECT * FROM InsComp WHERE INSURANCEID = :INSURANCEID");
    editor.UpdateTable = QStringLiteral("InsComp");
    editor.KeyFields = {QStringLiteral("INSURANCEID")};
    editor.Fields = {
        ServerField("INSURANCEID", T::datInteger, 0, true),
        Captioned(ServerField("INSURANCENAME", T::datString, 50, true), "Insurance Company Name"),
        ServerField("INSURANCEMAILINGNAME", T::datString, 50),
        Captioned(ServerField("INSURANCETYPE", T::datString, 1, true), "Insurance Type"),
        ServerField("ACCEPTASSIGNMENT", T::datString, 1),
        ServerField("ISPERCENT", T::datString, 1),
        ServerField("DEFAULTCOPAY", T::datCurrency),
        ServerField("CLAIMADDRESSID", T::datInteger),
        ServerField("MAINPHONENUMBERID", T::datInteger),
        ServerField("INSURANCEGROUPID", T::datInteger),
        ServerField("SIGNATURESPATIENT", T::datString, 1),
        ServerField("SIGNATURESDOCTOR", T::datString, 1),
        ServerField("USEFOURDIGITYEARS", T::datString, 1),
        ServerField("PRINTPROVIDERNUMBERIN24K", T::datString, 1),
        ServerField("PAYORID", T::datString, 20),
        ServerField("PAYORCLAIMOFFICENUMBER", T::datString, 20),
        ServerField("PAPERCLAIMPROFILEID", T::datInteger),
        ServerField("PAPERPROVIDERNUMBERTYPEID", T::datInteger),
        ServerField("PAPERPOSCODECOLLECTIONID", T::datInteger),
        ServerField("PAPERTOSCODECOLLECTIONID", T::datInteger),
        ServerField("EMCCLAIMPROFILEID", T::datInteger),
        ServerField("EMCPROVIDERNUMBERTYPEID", T::datInteger),
        ServerField("EMCPOSCODECOLLECTIONID", T::datInteger),
        ServerField("EMCTOSCODECOLLECTIONID", T::datInteger),
        ServerField("EMCPRIMARYCLAIMSONLY", T::datString, 1),
        ServerField("LABPROCEDURESREQREFERRAL", T::datString, 1),
        ServerField("INSURANCEINACTIVE", T::datString, 1),
        ServerField("INSURANCECOMMENTS", T::datMemo),
        ServerField("MEDIGAPNUMBER", T::datString, 20),
        ServerField("EMCREFERNUMBERTYPEID", T::datInteger),
        ServerField("PAPERREFERNUMBERTYPEID", T::datInteger),
        ServerField("INSURANCETYPECODE", T::datString, 2),
        ServerField("INSURANCETYPECODEMSP", T::datString, 2),
        ServerField("EMCCORRECTEDCLAIMS", T::datString, 1),
        ServerField("ELIGIBILITYEDIPROFILEID", T::datString, 32)};
    // A deletion is let through whatever the name's length, so the limit cannot keep a row from
    // being removed. A name of 50 characters passes; one of 51 gets the issue, tied to its column.
    editor.Rules = {[](TDARuleRow &row) {
        if (row.ChangeType() != TDAChangeType::ctDelete &&
            row.Value(QStringLiteral("INSURANCENAME")).AsString().size() > 50)
            row.AddIssue(QStringLiteral("INSURANCENAME"),
                         QStringLiteral("Insurance Company Name may be at most 50 characters"));
    }};
    schema.Tables.push_back(editor);

    schema.Tables.push_back(Detail(
        "InsAddressesByInsurance", "InsAddr", "INSURANCEADDRESSID",
        {ServerField("STREET", T::datString, 40), ServerField("STREET2", T::datString, 25),
         ServerField("CITY", T::datString, 25), ServerField("STATE", T::datString, 2),
         ServerField("ZIPCODE", T::datString, 9), ServerField("ADDRESSTYPE", T::datString, 30)}));
    schema.Tables.push_back(Detail("InsPhoneNumbersByInsurance", "InsFone",
                                   "INSURANCEPHONENUMBERID",
                                   {ServerField("PHONENUMBER", T::datString, 10),
                                    ServerField("PHONETYPE", T::datString, 30)}));
    schema.Tables.push_back(Detail("InsElectronicAddressesByInsurance", "InsElec",
                                   "ELECTRONICADDRESSID",
                                   {ServerField("ELECTRONICADDRESS", T::datString, 100),
                                    ServerField("ELECTRONICADDRESSTYPE", T::datString, 30)}));

    // Not built with Detail, because its key has two columns and its query joins a second table.
    // The left join keeps a link whose group row is missing, with a null name. Changes go to the
    // link table alone, which is why the group's name, taken from the other table, is a read-only
    // field.
    TDAServerTable payorIDs;
    payorIDs.Name = QStringLiteral("InsPayorIDsByInsurance");
    payorIDs.Source = QStringLiteral(
        "SELECT l.INSURANCEID AS INSURANCEID, l.INSURANCEPAYORID AS INSURANCEPAYORID, "
        "g.INSURANCEPAYORIDNAME AS INSURANCEPAYORIDNAME, l.PAYORID AS PAYORID "
        "FROM INSPAYORIDSLINK l LEFT JOIN INSPAYORIDS g ON g.INSURANCEPAYORID = "
        "l.INSURANCEPAYORID WHERE l.INSURANCEID = :INSURANCEID ORDER BY g.INSURANCEPAYORIDNAME");
    payorIDs.UpdateTable = QStringLiteral("INSPAYORIDSLINK");
    payorIDs.KeyFields = {QStringLiteral("INSURANCEID"), QStringLiteral("INSURANCEPAYORID")};
    payorIDs.Fields = {ServerField("INSURANCEID", T::datInteger, 0, true),
                       ServerField("INSURANCEPAYORID", T::datString, 32, true),
                       ReadOnlyField("INSURANCEPAYORIDNAME", T::datString, 30),
                       ServerField("PAYORID", T::datString, 20)};
    schema.Tables.push_back(payorIDs);

    // The editor lists every group, active or not: a company keeps its payor ID in a group
    // that was made inactive later.
    TDAServerTable groups;
    groups.Name = QStringLiteral("InsurancePayorIDGroups");
    // Takes no parameter: the list is the same for whichever company is open. It has no update
    // table.
    groups.Source = QStringLiteral("SELECT INSURANCEPAYORID, INSURANCEPAYORIDNAME FROM "
                                   "INSPAYORIDS ORDER BY INSURANCEPAYORIDNAME");
    groups.KeyFields = {QStringLiteral("INSURANCEPAYORID")};
    groups.Fields = {ServerField("INSURANCEPAYORID", T::datString, 32),
                     ServerField("INSURANCEPAYORIDNAME", T::datString, 30)};
    schema.Tables.push_back(groups);
}

void CheckInsuranceCompanyRights(TLocalServer &server, const TROServerSession &session,
                                 const std::vector<std::unique_ptr<TDADelta>> &deltas) {
    // The companies inserted by this request: their own rows come with the add right.
    QSet<qint64> added;
    // A pass of its own over the whole request, so that the outcome does not depend on whether a
    // company's delta comes before or after those of its contact rows.
    for (const auto &delta : deltas) {
        if (delta->LogicalName().compare(EditorTable, Qt::CaseInsensitive) != 0)
            continue;
        const int id = delta->CheckedFieldIndex(QStringLiteral("INSURANCEID"));
        for (int i = 0; i < delta->Count(); ++i)
            if (delta->Changes(i).ChangeType() == TDAChangeType::ctInsert)
                added.insert(delta->Changes(i).NewValues()[size_t(id)].AsInt64());
    }
    // Raises at the first right that is missing, which ends the check for the whole request. The
    // bits are 2 for add, 4 for edit and 8 for delete.
    auto require = [&](int bit) {
        if (!GroupPermissions::SessionHolds(server, session, CompaniesDataID, bit))
            throw EZOLTPermissionDenied(QStringLiteral("You may not %1 records of %2")
                                            .arg(bit == 2   ? QStringLiteral("add")
                                                 : bit == 4 ? QStringLiteral("edit")
                                                            : QStringLiteral("delete"),
                                                 CompaniesDataID));
    };
    for (const auto &delta : deltas) {
        if (!IsCompanyTable(delta->LogicalName()))
            continue;
        const bool editor = delta->LogicalName().compare(EditorTable, Qt::CaseInsensitive) == 0;
        // May be negative when the delta lacks the column; the rows then count as belonging to no
        // new company and need the edit right.
        const int id = delta->FieldIndex(QStringLiteral("INSURANCEID"));
        for (int i = 0; i < delta->Count(); ++i) {
            const TDADeltaChange &c = delta->Changes(i);
            if (editor) {
                // The company row itself: the kind of change picks the right directly.
                require(c.ChangeType() == TDAChangeType::ctInsert   ? 2
                        : c.ChangeType() == TDAChangeType::ctUpdate ? 4
                                                                    : 8);
                continue;
            }
            // A deleted row is identified by its old values, an inserted or updated one by its new
            // values.
            const Variant company = id < 0 ? Variant()
                                    : c.ChangeType() == TDAChangeType::ctDelete
                                        ? c.OldValues()[size_t(id)]
                                        : c.NewValues()[size_t(id)];
            // If the request inserts company 12, an address row with INSURANCEID 12 needs only the
            // add right (2), while one for company 7, which is not in the set, needs edit (4).
            // Deleting a contact row also asks for edit, not delete, since it changes a company
            // that remains. A clear or null ID is tested first, so that it is never converted to a
            // number.
            require(!VarIsClear(company) && !VarIsNull(company) && added.contains(company.AsInt64())
                        ? 2
                        : 4);
        }
    }
}
