#pragma once

#include "EDI/uANSIX12v5010File.h"

// The claim status request (005010X212), for viewing only. Segments of other IDs are dropped
// when a file is read.
class TANSIX12v5010_276 : public TANSIX12v5010File {
public:
    QByteArray NeedIndustryIdentifierVersion() const override;

protected:
    void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) override;
};
