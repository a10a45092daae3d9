#pragma once

#include "KVCoreGlobal.h"

#include <QString>

// The EDI file formats of the eligibility request and response files.
struct TBCBSALEligibilityFormatConsts {
    QString FormatID;
    QString Description;
};
struct TBCBSALEligibilityConsts {
    TBCBSALEligibilityFormatConsts Request;
    TBCBSALEligibilityFormatConsts Response;
};

KVCORE_EXPORT const TBCBSALEligibilityConsts &BCBSALEligibilityConsts();

// The response format as EDI client scripts name it.
inline constexpr char ftBCBSALEligibilityResponse[] = "BCBSALELIGRESP";
