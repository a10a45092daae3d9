/*
 * Reads one facility at a time through a parameterized query, which LookupFacility leaves open for
 * callers to read the fields from.
 */
#include "uFacilityData.h"

#include "uKelvaLookupQuery.h"

#include "DB/DB.h"

KV_DEFINE_CLASS(TdatFacilityData, TComponent)

TdatFacilityData::TdatFacilityData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryFacility = new TZOLTAbstractQuery(this);
    qryFacility->SetName(QStringLiteral("qryFacility"));
    // The columns are listed by name, so a new facility field can be read from this query only
    // after it is added here.
    qryFacility->SQL()->SetText(QStringLiteral(
        "SELECT FacilityID, FacilityName, PhoneNumber, FaxNumber, Street, Street2, City, State, "
        "Zipcode, FacilityInsuranceID, FacilityInactive, NPINumber, FacilityInsuranceIDQual\n"
        "FROM Facility\nWHERE FacilityID = :FacilityID"));
    qryFacility->ParamByName(QStringLiteral("FacilityID"))->SetDataType(TFieldType::ftInteger);
}

TdatFacilityData::~TdatFacilityData() = default;

bool TdatFacilityData::LookupFacility(int FacilityID) {
    return KelvaLookup::Cached(qryFacility, QStringLiteral("FacilityID"), Variant(FacilityID));
}
