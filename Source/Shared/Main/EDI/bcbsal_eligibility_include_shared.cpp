/*
 * Builds the request and response format pair on the first call and returns a reference to that
 * constant afterwards.
 */
#include "EDI/bcbsal_eligibility_include_shared.h"

const TBCBSALEligibilityConsts &BCBSALEligibilityConsts() {
    static const TBCBSALEligibilityConsts Consts{
        {QStringLiteral("BCBSALELIGREQ"), QStringLiteral("BCBS AL Eligibility Request")},
        {QString::fromLatin1(ftBCBSALEligibilityResponse),
         QStringLiteral("BCBS AL Eligibility Response")}};
    return Consts;
}
