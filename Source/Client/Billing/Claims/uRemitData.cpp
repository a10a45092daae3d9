/*
 * Builds the parameterised queries for remittance claims, their lines and the deny reasons of a
 * line. The two look-up methods share RdLookup, which decides whether an open query can serve
 * again; the deny reason query is only prepared here.
 */
#include "uRemitData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "RTL/Strings.h"

KV_DEFINE_CLASS(TdatRemitData, TComponent)

namespace {

TZOLTAbstractQuery *RdQuery(TComponent *Owner, const char *Name, const char *Sql) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(QLatin1String(Name));
    Query->SQL()->SetText(QLatin1String(Sql));
    return Query;
}

// Looking up "A" twice in a row opens the query once. The second call neither rereads the data nor
// moves the cursor, so a caller that needs the first row must go there itself.
bool RdLookup(TZOLTAbstractQuery *Query, const QString &Param, const QString &Key) {
    TParam *Value = Query->ParamByName(Param);
    if (!Query->Active() || Value->AsString() != Key) {
        Query->Close();
        Value->SetAsString(Key);
        Query->Open();
    }
    if (Query->IsEmpty()) {
        // Closing an empty result makes the next call for the same key ask the database again, so
        // rows added meanwhile are found.
        Query->Close();
        return false;
    }
    return true;
}

} // namespace

TdatRemitData::TdatRemitData(TComponent *AOwner)
    : TComponent(AOwner) {
    // The queries use the main connection "DBMain" of the database layer, as every query made
    // without one does.
    qryRemitClaims =
        RdQuery(this, "qryRemitClaims", "SELECT * FROM RemitsCL WHERE RemitID = :RemitID");
    qryRemitLineItems = RdQuery(this, "qryRemitLineItems",
                                "SELECT * FROM RemitsLI WHERE RemitClaimID = :RemitClaimID");
    qryInsReasonByLineItem = RdQuery(
        this, "qryInsReasonByLineItem",
        "SELECT RemitsRK.Insreasonid FROM REMITSLR INNER JOIN RemitsRK ON "
        "RemitsRK.Remitremarkcode = RemitsLR.Remitremarkcode WHERE Remitslr.RemitLineItemID = "
        ":RemitLineItemID");
}

TdatRemitData::~TdatRemitData() = default;

bool TdatRemitData::LookupRemitClaimsByRemitID(const QString &RemitID) {
    return RdLookup(qryRemitClaims, QStringLiteral("RemitID"), RemitID);
}

bool TdatRemitData::LookupRemitLineItemsByRemitClaim(const QString &RemitClaimID) {
    return RdLookup(qryRemitLineItems, QStringLiteral("RemitClaimID"), RemitClaimID);
}
