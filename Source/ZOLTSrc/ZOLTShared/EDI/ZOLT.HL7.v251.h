#pragma once

#include "EDI/ZOLT.HL7.File.h"
#include "EDI/ZOLT.HL7.v251.Segments.h"

// An HL7 v2.5.1 message.
class KVCORE_EXPORT TZOLTHL7v251 : public TZOLTHL7File {
public:
    TZOLTHL7v251();
    ~TZOLTHL7v251() override;

    bool IsDataThisFormat(TStrings &Data) override { return IsThisFormat(Data); }
    // The first line is MSH, FHS or BHS, and the first MSH's version is 2.5.1.
    static bool IsThisFormat(TStrings &Data);

protected:
    void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) override;
};
