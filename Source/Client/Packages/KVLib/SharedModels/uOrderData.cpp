/*
 * Reads an encounter's orders, the problems linked to one order, and the encounter's patient
 * education. The constructor builds one query for each, and a lookup passes its query and key to
 * KelvaLookup::Cached, leaving the rows in the public query member. To walk from orders to
 * problems, a caller takes an order's key from the first query and gives it to LookupOrder2Prob.
 */
#include "uOrderData.h"

#include "uKelvaLookupQuery.h"

KV_DEFINE_CLASS(TdatOrderData, TComponent)

TdatOrderData::TdatOrderData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryOrdersByEncounter = KelvaLookup::NewQuery(
        this, "qryOrdersByEncounter",
        QStringLiteral("SELECT * FROM ChOrder WHERE EncounterID = :EncounterID\n"
                       "ORDER BY ORDERID"));
    qryOrder2Prob = KelvaLookup::NewQuery(
        this, "qryOrder2Prob",
        QStringLiteral("SELECT * FROM ChOrd2Pr WHERE EncOrderID = :EncOrderID"));
    // The inner join leaves out a ChOrdEdu row whose PatientEducationID has no match in ChPatEdu.
    qryEducationByEncounter = KelvaLookup::NewQuery(
        this, "qryEducationByEncounter",
        QStringLiteral("SELECT ChPatEdu.PatientEducationName, ChPatEdu.ObjManID FROM ChOrdEdu "
                       "INNER JOIN ChPatEdu ON ChPatEdu.PatientEducationID = "
                       "ChOrdEdu.PatientEducationID WHERE ChOrdEdu.EncounterID = :EncounterID"));
}

TdatOrderData::~TdatOrderData() = default;

bool TdatOrderData::LookupOrdersByEncounter(const QString &EncounterID) {
    return KelvaLookup::Cached(qryOrdersByEncounter, QStringLiteral("EncounterID"),
                               Variant(EncounterID));
}

bool TdatOrderData::LookupOrder2Prob(const QString &EncOrderID) {
    return KelvaLookup::Cached(qryOrder2Prob, QStringLiteral("EncOrderID"), Variant(EncOrderID));
}

bool TdatOrderData::LookupEducationByEncounter(const QString &EncounterID) {
    return KelvaLookup::Cached(qryEducationByEncounter, QStringLiteral("EncounterID"),
                               Variant(EncounterID));
}
