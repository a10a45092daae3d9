/*
 * Serves received remittances for reading and lets a user set a remittance's status by hand. Four
 * read-only tables carry the data: one for the manager's search, and the header, claims and lines
 * that the viewer loads by the same REMITID. RemitManagerParams turns a search object into named
 * parameters and RemitManager runs its table with them, so the names in the SQL and in that
 * function have to stay in step. The status change does not use the tables: it checks its own
 * right, then updates the row in a transaction.
 */
#include "RemitServices.h"

#include "GroupPermissions.h"
#include "LibraryServices.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "SearchBounds.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/DateTime.h"

#include <QSqlQuery>

#include <cmath>

namespace {

using T = TDADataType;
const QString RemitsKey = QStringLiteral("Electronic Remits");
constexpr int EditBit = 4;

// The remittance row as the manager and the viewer show it, its claim profile's name joined.
const char *const RemitColumns =
    "SELECT r.REMITID AS REMITID, r.REMITDATE AS REMITDATE, r.REMITAMOUNT AS REMITAMOUNT, "
    "r.REMITCHECKNUMBER AS REMITCHECKNUMBER, r.REMITCHECKDATE AS REMITCHECKDATE, "
    "r.REMITDATERECEIVED AS REMITDATERECEIVED, r.PAYOR AS PAYOR, r.ORIGINALFILENAME AS "
    "ORIGINALFILENAME, r.PAYMENTID AS PAYMENTID, r.REMITSTATUS AS REMITSTATUS, r.OBJMANID AS "
    "OBJMANID, r.PAYERSTREET AS PAYERSTREET, r.PAYERSTREET2 AS PAYERSTREET2, r.PAYERCITY AS "
    "PAYERCITY, r.PAYERSTATE AS PAYERSTATE, r.PAYERZIPCODE AS PAYERZIPCODE, r.PAYEE AS PAYEE, "
    "r.PAYEESTREET AS PAYEESTREET, r.PAYEESTREET2 AS PAYEESTREET2, r.PAYEECITY AS PAYEECITY, "
    "r.PAYEESTATE AS PAYEESTATE, r.PAYEEZIPCODE AS PAYEEZIPCODE, r.CLAIMPROFILEID AS "
    "CLAIMPROFILEID, r.EFT AS EFT, c.CLAIMPROFILENAME AS CLAIMPROFILENAME FROM Remits r LEFT "
    "JOIN ClmProfl c ON c.CLAIMPROFILEID = r.CLAIMPROFILEID ";

// Shared by the manager and the viewer, since both read through RemitColumns. The names match that
// SELECT's aliases, so a column added there needs its field here, and the change reaches both
// tables.
std::vector<TDAServerField> RemitFields() {
    return {ReadOnlyField("REMITID", T::datString, 32),
            ReadOnlyField("REMITDATE", T::datDateTime),
            ReadOnlyField("REMITAMOUNT", T::datInteger),
            ReadOnlyField("REMITCHECKNUMBER", T::datString, 30),
            ReadOnlyField("REMITCHECKDATE", T::datDateTime),
            ReadOnlyField("REMITDATERECEIVED", T::datDateTime),
            ReadOnlyField("PAYOR", T::datString, 100),
            ReadOnlyField("ORIGINALFILENAME", T::datString, 255),
            ReadOnlyField("PAYMENTID", T::datInteger),
            ReadOnlyField("REMITSTATUS", T::datString, 1),
            ReadOnlyField("OBJMANID", T::datString, 32),
            ReadOnlyField("PAYERSTREET", T::datString, 55),
            ReadOnlyField("PAYERSTREET2", T::datString, 55),
            ReadOnlyField("PAYERCITY", T::datString, 30),
            ReadOnlyField("PAYERSTATE", T::datString, 2),
            ReadOnlyField("PAYERZIPCODE", T::datString, 15),
            ReadOnlyField("PAYEE", T::datString, 60),
            ReadOnlyField("PAYEESTREET", T::datString, 55),
            ReadOnlyField("PAYEESTREET2", T::datString, 55),
            ReadOnlyField("PAYEECITY", T::datString, 30),
            ReadOnlyField("PAYEESTATE", T::datString, 2),
            ReadOnlyField("PAYEEZIPCODE", T::datString, 15),
            ReadOnlyField("CLAIMPROFILEID", T::datInteger),
            ReadOnlyField("EFT", T::datString, 1),
            ReadOnlyField("CLAIMPROFILENAME", T::datString, 50)};
}

// Every bound an argument: the remit date's day range (both ends counted), EFT 0 any, 1 only,
// 2 none; a status letter or '' for any; a profile or -1; a text within the file name.
TDAServerTable RemitManagerTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("RemitManager");
    // RemitColumns ends with a space, so the WHERE clause can be joined on directly. Its LEFT JOIN
    // keeps a remittance without a matching claim profile, the profile name then being null. With
    // :ShowAll = 1 the other parameters do not matter; otherwise each condition has its own
    // neutral value and the rest must hold together. The file name is upper-cased and a missing
    // one read as empty, so the pattern must come in upper case, with a literal % or _ escaped by
    // a backslash. REMITID settles the order of equal dates.
    table.Source =
        QLatin1String(RemitColumns) +
        QStringLiteral(
            "WHERE :ShowAll = 1 OR ((:HasStart = 0 OR r.REMITDATE >= :StartDay) AND (:HasEnd = 0 "
            "OR r.REMITDATE < :EndDay) AND (:EFT = 0 OR (:EFT = 1 AND r.EFT = 'T') OR (:EFT = 2 "
            "AND r.EFT <> 'T')) AND (:Status = '' OR r.REMITSTATUS = :Status) AND "
            "(:ClaimProfileID = -1 OR r.CLAIMPROFILEID = :ClaimProfileID) AND (:FilePattern = '' "
            "OR UPPER(COALESCE(r.ORIGINALFILENAME, '')) LIKE '%' || :FilePattern || '%' ESCAPE "
            "'\\')) ORDER BY r.REMITDATE DESC, r.REMITID");
    table.KeyFields = {QStringLiteral("REMITID")};
    table.Fields = RemitFields();
    return table;
}

TDAServerTable RemitViewerTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("RemitViewer");
    // The manager's filters play no part here, so the viewer can open a remittance that the last
    // search would not list. There is no sort because REMITID is the declared key, so one row at
    // most is expected.
    table.Source = QLatin1String(RemitColumns) + QStringLiteral("WHERE r.REMITID = :REMITID");
    table.KeyFields = {QStringLiteral("REMITID")};
    table.Fields = RemitFields();
    return table;
}

// The remittance's claims with their provider's name parts; interest and the late-filing
// charge are whole cents, as every amount of the remittance tables.
TDAServerTable RemitViewerClaimsTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("RemitViewerClaims");
    // The LEFT JOIN keeps a claim whose doctor is not found; the four name parts are then null.
    // DETAILID is TRANSACTIONID a second time under another name, so the two agree in each row.
    // REMITCLAIMID ends the sort as a tie-break, so that claims with the same doctor and patient
    // names keep a fixed order.
    table.Source = QStringLiteral(
        "SELECT c.REMITCLAIMID AS REMITCLAIMID, c.REMITID AS REMITID, c.DOCTORID AS DOCTORID, "
        "c.PATIENTID AS PATIENTID, c.PATIENTNAME AS PATIENTNAME, c.CLAIMIDNUMBER AS "
        "CLAIMIDNUMBER, c.TRANSACTIONID AS TRANSACTIONID, c.CLAIMDATE AS CLAIMDATE, "
        "c.CLAIMAMOUNT AS CLAIMAMOUNT, c.PAYMENTAMOUNT AS PAYMENTAMOUNT, c.PATIENTRESPAMOUNT AS "
        "PATIENTRESPAMOUNT, c.WRITEOFFAMOUNT AS WRITEOFFAMOUNT, c.REMITCLAIMSTATUS AS "
        "REMITCLAIMSTATUS, c.TRANSACTIONID AS DETAILID, c.TRANSFERREDTO AS TRANSFERREDTO, "
        "c.IDCODEQUALIFIER AS IDCODEQUALIFIER, c.IDCODE AS IDCODE, c.HICQUALIFIER AS "
        "HICQUALIFIER, c.HIC AS HIC, c.CLAIMSTATUSCODE AS CLAIMSTATUSCODE, c.CLAIMCONTROLNUMBER "
        "AS CLAIMCONTROLNUMBER, c.INTERESTPAID AS INTERESTPAID, c.LATEFILINGCHARGE AS "
        "LATEFILINGCHARGE, d.FirstName AS DOCFIRSTNAME, d.MiddleName AS DOCMIDDLENAME, "
        "d.LastName AS DOCLASTNAME, d.NameAlias AS DOCNAMEALIAS FROM RemitsCL c LEFT JOIN Doctors "
        "d ON d.DoctorID = c.DOCTORID WHERE c.REMITID = :REMITID ORDER BY d.LastName, "
        "d.FirstName, c.PATIENTNAME, c.REMITCLAIMID");
    table.KeyFields = {QStringLiteral("REMITCLAIMID")};
    table.Fields = {ReadOnlyField("REMITCLAIMID", T::datString, 32),
                    ReadOnlyField("REMITID", T::datString, 32),
                    ReadOnlyField("DOCTORID", T::datInteger),
                    ReadOnlyField("PATIENTID", T::datInteger),
                    ReadOnlyField("PATIENTNAME", T::datString, 50),
                    ReadOnlyField("CLAIMIDNUMBER", T::datString, 20),
                    ReadOnlyField("TRANSACTIONID", T::datInteger),
                    ReadOnlyField("CLAIMDATE", T::datDateTime),
                    ReadOnlyField("CLAIMAMOUNT", T::datInteger),
                    ReadOnlyField("PAYMENTAMOUNT", T::datInteger),
                    ReadOnlyField("PATIENTRESPAMOUNT", T::datInteger),
                    ReadOnlyField("WRITEOFFAMOUNT", T::datInteger),
                    ReadOnlyField("REMITCLAIMSTATUS", T::datString, 1),
                    ReadOnlyField("DETAILID", T::datInteger),
                    ReadOnlyField("TRANSFERREDTO", T::datString, 50),
                    ReadOnlyField("IDCODEQUALIFIER", T::datString, 2),
                    ReadOnlyField("IDCODE", T::datString, 100),
                    ReadOnlyField("HICQUALIFIER", T::datString, 2),
                    ReadOnlyField("HIC", T::datString, 100),
                    ReadOnlyField("CLAIMSTATUSCODE", T::datString, 2),
                    ReadOnlyField("CLAIMCONTROLNUMBER", T::datString, 30),
                    ReadOnlyField("INTERESTPAID", T::datInteger),
                    ReadOnlyField("LATEFILINGCHARGE", T::datInteger),
                    ReadOnlyField("DOCFIRSTNAME", T::datString, 15),
                    ReadOnlyField("DOCMIDDLENAME", T::datString, 15),
                    ReadOnlyField("DOCLASTNAME", T::datString, 20),
                    ReadOnlyField("DOCNAMEALIAS", T::datString, 15)};
    return table;
}

// Every line of the remittance; the viewer shows those of its current claim.
TDAServerTable RemitViewerLineItemsTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("RemitViewerLineItems");
    // REMITID is taken from the claim, and the inner join leaves out a line whose claim is not
    // there. One read brings the lines of all the claims, so REMITCLAIMID has to stay among the
    // columns for a claim's lines to be picked out. The sort starts with it, which keeps the lines
    // of a claim together.
    table.Source = QStringLiteral(
        "SELECT l.REMITLINEITEMID AS REMITLINEITEMID, l.REMITCLAIMID AS REMITCLAIMID, "
        "l.LINEITEMCONTROLNUMBER AS LINEITEMCONTROLNUMBER, l.SERVICEFROMDATE AS SERVICEFROMDATE, "
        "l.SERVICETODATE AS SERVICETODATE, l.SUBTRANSACTIONID AS SUBTRANSACTIONID, "
        "l.SUBMITTEDAMOUNT AS SUBMITTEDAMOUNT, l.PAYMENTAMOUNT AS PAYMENTAMOUNT, "
        "l.PATIENTRESPAMOUNT AS PATIENTRESPAMOUNT, l.WRITEOFFAMOUNT AS WRITEOFFAMOUNT, "
        "l.PROCEDURECODE AS PROCEDURECODE, l.PROCEDURECODEMODIFIER1 AS PROCEDURECODEMODIFIER1, "
        "l.PROCEDURECODEMODIFIER2 AS PROCEDURECODEMODIFIER2, l.PROCEDURECODEMODIFIER3 AS "
        "PROCEDURECODEMODIFIER3, l.PROCEDURECODEMODIFIER4 AS PROCEDURECODEMODIFIER4, l.POSCODE AS "
        "POSCODE, l.QUANTITY AS QUANTITY, c.REMITID AS REMITID FROM RemitsLI l JOIN RemitsCL c ON "
        "c.REMITCLAIMID = l.REMITCLAIMID WHERE c.REMITID = :REMITID ORDER BY l.REMITCLAIMID, "
        "l.SERVICEFROMDATE, l.LINEITEMCONTROLNUMBER, l.REMITLINEITEMID");
    table.KeyFields = {QStringLiteral("REMITLINEITEMID")};
    // QUANTITY is the one float here, as it can have a fraction; the amounts are integers.
    table.Fields = {ReadOnlyField("REMITLINEITEMID", T::datString, 32),
                    ReadOnlyField("REMITCLAIMID", T::datString, 32),
                    ReadOnlyField("LINEITEMCONTROLNUMBER", T::datInteger),
                    ReadOnlyField("SERVICEFROMDATE", T::datDateTime),
                    ReadOnlyField("SERVICETODATE", T::datDateTime),
                    ReadOnlyField("SUBTRANSACTIONID", T::datInteger),
                    ReadOnlyField("SUBMITTEDAMOUNT", T::datInteger),
                    ReadOnlyField("PAYMENTAMOUNT", T::datInteger),
                    ReadOnlyField("PATIENTRESPAMOUNT", T::datInteger),
                    ReadOnlyField("WRITEOFFAMOUNT", T::datInteger),
                    ReadOnlyField("PROCEDURECODE", T::datString, 15),
                    ReadOnlyField("PROCEDURECODEMODIFIER1", T::datString, 2),
                    ReadOnlyField("PROCEDURECODEMODIFIER2", T::datString, 2),
                    ReadOnlyField("PROCEDURECODEMODIFIER3", T::datString, 2),
                    ReadOnlyField("PROCEDURECODEMODIFIER4", T::datString, 2),
                    ReadOnlyField("POSCODE", T::datString, 2),
                    ReadOnlyField("QUANTITY", T::datFloat),
                    ReadOnlyField("REMITID", T::datString, 32)};
    return table;
}

// The remittance's letter of a searched status; '' for any.
QString StatusLetter(TRemitManagerRemitStatus status) {
    // The cases return the same four letters that UpdateRemitStatus accepts, so a new status needs
    // its letter in both places. An unlisted value falls to the default instead of raising an
    // error.
    switch (status) {
    case TRemitManagerRemitStatus::rmrsPosted:
        return QStringLiteral("P");
    case TRemitManagerRemitStatus::rmrsUnposted:
        return QStringLiteral("U");
    case TRemitManagerRemitStatus::rmrsManuallyPosted:
        return QStringLiteral("M");
    case TRemitManagerRemitStatus::rmrsPartiallyPosted:
        return QStringLiteral("A");
    default:
        return QString();
    }
}

TSearchParams RemitManagerParams(const TRemitManagerSearch &s) {
    const bool all = s.ShowAll();
    // EFT goes in as the enumeration's number, so the order of its values has to keep agreeing
    // with the 0, 1 and 2 tested in the SQL. A profile number of 0 or less becomes -1, since 0
    // would be compared with CLAIMPROFILEID like a real profile.
    TSearchParams params{
        {QStringLiteral("ShowAll"), Variant(all ? 1 : 0)},
        {QStringLiteral("EFT"), Variant(int(s.EFTSearchType()))},
        {QStringLiteral("Status"), Variant(StatusLetter(s.RemitStatus()))},
        {QStringLiteral("ClaimProfileID"),
         Variant(s.ClaimProfileID() > 0 ? s.ClaimProfileID() : -1)},
        {QStringLiteral("FilePattern"), Variant(LocalContainsPattern(s.OriginalFileName()))}};
    // With ShowAll both dates are passed as null, so their flags are 0. The start adds 0 days and
    // the end 1, because the SQL tests >= StartDay and < EndDay: for the dates 45000 to 45002 the
    // bounds are 45000 and 45003, so a remittance at 45002.75 is found and one at 45003 is not.
    AddDayBound(params, "HasStart", "StartDay", all ? nullptr : s.StartDate(), 0);
    AddDayBound(params, "HasEnd", "EndDay", all ? nullptr : s.EndDate(), 1);
    return params;
}

class TRemitService final : public TRecordKindService<TRemitSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream> RemitManager(TRemitManagerSearch *Search) override {
        CheckPermission(1);
        // A call without a search object runs with the default values of TRemitManagerSearch
        // instead of failing, so those defaults decide what it lists.
        const TRemitManagerSearch empty;
        return ReadTable(QStringLiteral("RemitManager"),
                         RemitManagerParams(Search ? *Search : empty));
    }

    // The manual mark (and the letters the posting leaves): only a known letter, only an
    // existing remittance.
    void UpdateRemitStatus(const QString &RemitID, const QString &NewStatus) override {
        // The right is checked before the letter and the row, so a caller without it gets the same
        // refusal whatever the arguments. Asking SessionHolds directly leaves room to log the
        // refusal before the throw, under the user's name or "-" when the session yields no user.
        if (!GroupPermissions::SessionHolds(Server(), Session(), RemitsKey, EditBit)) {
            const std::optional<TLoginSessionUser> user = LoginSessionUser(Server(), Session());
            Server().Log(QStringLiteral("remit status change refused for user %1: no edit right")
                             .arg(user ? user->UserName : QStringLiteral("-")));
            throw EZOLTPermissionDenied(
                QStringLiteral("Changing a remittance's status needs the permission \"Electronic "
                               "Remits\" with its edit right."));
        }
        // The length test is needed because contains looks for a substring: "PA" and the empty
        // string are both found in "UPAM" and would pass without it. The match is case-sensitive,
        // so "p" is refused.
        if (NewStatus.size() != 1 || !QStringLiteral("UPAM").contains(NewStatus))
            throw EROException(
                QStringLiteral("\"%1\" is not a remit status (U, P, A or M).").arg(NewStatus));
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        QSqlQuery updated =
            LocalSqlRun(db, QStringLiteral("UPDATE Remits SET REMITSTATUS = ? WHERE REMITID = ?"),
                        {NewStatus, RemitID});
        // No row updated means that no remittance has this ID, and the throw leaves before the
        // commit. The old status is not looked at: any of the four letters may replace any other.
        if (updated.numRowsAffected() != 1)
            throw EROException(QStringLiteral("The remittance %1 does not exist.").arg(RemitID));
        // Ends the statement, so that it is no longer active on the connection when the
        // transaction commits.
        updated.finish();
        transaction.Commit();
    }
};

} // namespace

void RegisterRemitSvc(TLibraryServices &library) {
    // RemitManager asks ReadTable for its table by name, so that string has to equal the Name set
    // in RemitManagerTable. The key in the last argument is the same one UpdateRemitStatus checks.
    library.Data<TRemitService>("RemitSvc",
                                {RemitManagerTable(), RemitViewerTable(), RemitViewerClaimsTable(),
                                 RemitViewerLineItemsTable()},
                                {RemitsKey, QStringLiteral("Remits")});
}
