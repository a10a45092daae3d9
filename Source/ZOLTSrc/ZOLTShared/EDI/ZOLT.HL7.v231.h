#pragma once

#include "EDI/ZOLT.HL7.File.h"
#include "EDI/ZOLT.HL7.v231.Segments.h"

// An HL7 v2.3.1 message (new ones say "2.3"; any version but 2.5.1 reads as this one).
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
