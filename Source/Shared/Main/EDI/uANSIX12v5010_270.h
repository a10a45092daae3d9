/*
 * Declares the eligibility inquiry as an X12 file that differs by version string and segment
 * classes.
 */
#pragma once

#include "KVCoreGlobal.h"

#include "EDI/uANSIX12v5010File.h"

// The eligibility inquiry.
class KVCORE_EXPORT TANSIX12v5010_270 : public TANSIX12v5010File {
public:
    QByteArray NeedIndustryIdentifierVersion() const override;

protected:
    void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) override;
};
