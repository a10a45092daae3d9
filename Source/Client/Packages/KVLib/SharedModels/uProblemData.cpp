/*
 * Builds one query for an encounter's rows of ChProb, sorted by OrderID, and runs it through the
 * cached lookup, which is given the parameter name and the encounter's key.
 */
#include "uProblemData.h"

#include "uKelvaLookupQuery.h"

KV_DEFINE_CLASS(TdatProblemData, TComponent)

TdatProblemData::TdatProblemData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryProblemsByEncounter = KelvaLookup::NewQuery(
        this, "qryProblemsByEncounter",
        QStringLiteral("SELECT * FROM ChProb WHERE EncounterID = :EncounterID\nORDER BY OrderID"));
}

TdatProblemData::~TdatProblemData() = default;

bool TdatProblemData::LookupProblemsByEncounter(const QString &EncounterID) {
    return KelvaLookup::Cached(qryProblemsByEncounter, QStringLiteral("EncounterID"),
                               Variant(EncounterID));
}
