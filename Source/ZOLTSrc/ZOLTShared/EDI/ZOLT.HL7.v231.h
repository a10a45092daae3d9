#pragma once

#include "EDI/ZOLT.HL7.File.h"
#include "EDI/ZOLT.HL7.v231.Segments.h"

// An HL7 v2.3 message (version text "2.3"); its segments are those of the unit's library.
class KVCORE_EXPORT TZOLTHL7 : public TZOLTHL7File {
public:
    TZOLTHL7();
    ~TZOLTHL7() override;

    bool IsDataThisFormat(TStrings &Data) override { return IsThisFormat(Data); }
    // The first line is MSH, FHS or BHS, and the first MSH's version is not 2.5.1.
    static bool IsThisFormat(TStrings &Data);

protected:
    void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) override;
};
