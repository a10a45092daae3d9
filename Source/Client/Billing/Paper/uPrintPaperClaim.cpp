/*
 * Prints a single claim by building a claim list of one row and passing it, with the profile's
 * parameters, to the paper form the profile names. PrintPaperClaim fills the list from the claim's
 * transaction, its PatClaim row and its visit, then checks the profile before it looks up the
 * form. A static registrar makes the same function reachable as the PaperClaim window opener for
 * as long as the program runs. All queries go through PpcRow, which leaves the query on its first
 * row for PpcField to read.
 */
#include "uPrintPaperClaim.h"

#include "uBillingNeighbourWindows.h"
#include "uClaimData.h"
#include "uEDIPlugInManager.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QHash>
#include <QString>

#include <memory>

namespace {

// One row of a statement with bound parameters; false when there is none.
bool PpcRow(TZOLTAbstractQuery &Query, const char *SQL,
            std::initializer_list<std::pair<const char *, int>> Params) {
    // Closed first, so that a query that is already open can take a new statement.
    Query.Close();
    Query.SQL()->SetText(QLatin1String(SQL));
    for (const auto &[Name, Value] : Params)
        Query.ParamByName(QLatin1String(Name))->SetAsInteger(Value);
    Query.Open();
    return !Query.Eof();
}

// The field is dereferenced unchecked: Name has to be in the SELECT list, and PpcRow must have
// returned true.
TField &PpcField(const TZOLTAbstractQuery &Query, const char *Name) {
    return *Query.FieldByName(QLatin1String(Name));
}

// The claim row of the transaction, when it has its PatClaim row.
void PpcAddClaim(TdatClaimData &Claims, std::int32_t TransactionID, std::int32_t ClaimProfileID) {
    TZOLTAbstractQuery Trans;
    if (!PpcRow(Trans,
                "SELECT PatientID, LinkedTransactionID, TransactionAmount, DetailID, DoctorID "
                "FROM Trans WHERE TransactionID = :TransactionID",
                {{"TransactionID", TransactionID}}))
        return;
    TZOLTAbstractQuery Claim;
    if (!PpcRow(Claim,
                "SELECT InsuranceOrderID, CorrectedClaim, VoidedClaim FROM PatClaim WHERE "
                "PatientClaimID = :PatientClaimID",
                {{"PatientClaimID", PpcField(Trans, "DetailID").AsInteger()}}))
        return;
    // Both rows have been found before anything is appended, so a claim lacking one leaves the
    // list empty instead of half filled.
    TClientDataSet &Rows = *Claims.cdsClaims;
    const auto Set = [&](const char *Name) -> TField & {
        return *Rows.FieldByName(QLatin1String(Name));
    };
    Rows.Append();
    Set("TransactionID").SetAsInteger(TransactionID);
    Set("PatientID").SetAsInteger(PpcField(Trans, "PatientID").AsInteger());
    const int Visit = PpcField(Trans, "LinkedTransactionID").AsInteger();
    Set("LinkedTransactionID").SetAsInteger(Visit);
    Set("TransactionAmount").SetAsCurrency(PpcField(Trans, "TransactionAmount").AsCurrency());
    Set("DetailID").SetAsInteger(PpcField(Trans, "DetailID").AsInteger());
    Set("InsuranceOrderID").SetAsInteger(PpcField(Claim, "InsuranceOrderID").AsInteger());
    // The flags are stored as text; anything but "T", an empty value included, becomes false.
    Set("CorrectedClaim").SetAsBoolean(PpcField(Claim, "CorrectedClaim").AsString() == u"T");
    Set("VoidedClaim").SetAsBoolean(PpcField(Claim, "VoidedClaim").AsString() == u"T");
    Set("ClaimProfileID").SetAsInteger(ClaimProfileID);
    TZOLTAbstractQuery VisitRow;
    // Without a visit the row is still posted, only with DoctorID and LocationID left unset.
    if (PpcRow(VisitRow,
               "SELECT T.DoctorID, T.LocationID, V.BILLINGDOCTORID FROM Trans T INNER JOIN "
               "Visits V ON V.VisitID = T.DetailID WHERE T.TransactionID = :TransactionID",
               {{"TransactionID", Visit}})) {
        // The visit's billing doctor wins when there is one: 12 with treating doctor 7 gives 12,
        // while 0 or an empty value gives 7.
        const int Billing = PpcField(VisitRow, "BILLINGDOCTORID").AsInteger();
        Set("DoctorID")
            .SetAsInteger(Billing > 0 ? Billing : PpcField(VisitRow, "DoctorID").AsInteger());
        Set("LocationID").SetAsInteger(PpcField(VisitRow, "LocationID").AsInteger());
    }
    Rows.Post();
    // Folds the new row into the base data, so the list does not carry it as a pending change.
    Rows.MergeChangeLog();
    Rows.First();
}

// The paper profile of the claim's insurance company, for a caller that names the company.
std::int32_t PpcPaperProfileOf(std::int32_t InsuranceID) {
    // An unknown company gives 0, which the opener treats as no profile.
    TZOLTAbstractQuery Query;
    if (!PpcRow(Query, "SELECT PAPERCLAIMPROFILEID FROM InsComp WHERE INSURANCEID = :ID",
                {{"ID", InsuranceID}}))
        return 0;
    return PpcField(Query, "PAPERCLAIMPROFILEID").AsInteger();
}

// The constructor runs during static initialisation, so the opener is in place without anyone
// calling this unit.
const struct TPrintPaperClaimRegistrar {
    TPrintPaperClaimRegistrar() {
        BillingNeighbourWindows().SetOpener(
            QLatin1String(BillingWindows::PaperClaim),
            BillingArgsOpener([](const QHash<QString, QString> &Args) {
                // A missing or non-numeric argument converts to 0 and so counts as not given.
                const int TransactionID = Args.value(QStringLiteral("TransactionID")).toInt();
                int Profile = Args.value(QStringLiteral("PaperClaimProfileID")).toInt();
                // An explicit profile takes precedence; the company is looked up only when that is
                // absent or not positive.
                if (Profile <= 0 && Args.contains(QStringLiteral("InsuranceID")))
                    Profile = PpcPaperProfileOf(Args.value(QStringLiteral("InsuranceID")).toInt());
                // Without a usable transaction and profile the request is dropped without a
                // message.
                if (TransactionID > 0 && Profile > 0)
                    PrintPaperClaim(TransactionID, Profile);
            }));
    }
    ~TPrintPaperClaimRegistrar() {
        // An empty opener replaces the lambda, so none is left registered once this object is
        // gone.
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::PaperClaim), {});
    }
} PrintPaperClaimRegistrar;

} // namespace

void PrintPaperClaim(std::int32_t TransactionID, std::int32_t ClaimProfileID) {
    // Owned here until the final call, so every early return or exception before it frees the
    // list.
    auto Claims = std::make_unique<TdatClaimData>();
    PpcAddClaim(*Claims, TransactionID, ClaimProfileID);
    TZOLTAbstractQuery Profile;
    if (!PpcRow(Profile,
                "SELECT PAPERBASED, CLAIMPROFILEINTERFACE, CLAIMPARAMS FROM ClmProfl WHERE "
                "CLAIMPROFILEID = :ID",
                {{"ID", ClaimProfileID}}))
        return;
    if (PpcField(Profile, "PAPERBASED").AsString() != u"T")
        throw Exception(QStringLiteral("PrintPaperClaim: Interface selected is not paper based!"));
    const QString EDIID = PpcField(Profile, "CLAIMPROFILEINTERFACE").AsString();
    // Tells an unknown interface apart from one that is registered but has no printing, which is
    // caught below by the null Paper.
    if (!PaperPlugIns() || !PaperPlugIns()->GetPlugIn(EDIID))
        throw Exception(QStringLiteral("PrintPaperClaim: Profile Interface not found!"));
    // A registered form whose printing this build lacks says so in its own words.
    const TInterfacePtr<IPaperIntf> Paper = GetPaperIntf(EDIID);
    if (!Paper)
        throw Exception(ModuleNotAvailableYetText(PaperPlugIns()->GetPlugIn(EDIID)->EDIName));
    TStringList Params;
    Params.SetText(PpcField(Profile, "CLAIMPARAMS").AsString());
    // release() gives the list up as the call is made, whatever PrintClaims returns, so Claims is
    // empty afterwards. The true asks for the preview.
    if (!Paper->PrintClaims(Params, true, Claims.release()))
        throw Exception(QStringLiteral("PrintPaperClaim: Claim submission failed!"));
}
