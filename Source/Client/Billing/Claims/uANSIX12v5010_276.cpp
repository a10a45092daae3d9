/*
 * Gives the claim status request its guide version and the record classes it shares with the 277.
 */
#include "uANSIX12v5010_276.h"

#include "uANSIX12v5010_277.h"

QByteArray TANSIX12v5010_276::NeedIndustryIdentifierVersion() const {
    return QByteArrayLiteral("005010X212");
}

void TANSIX12v5010_276::AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) {
    AddX12v5010ClaimStatusClasses(List);
}
