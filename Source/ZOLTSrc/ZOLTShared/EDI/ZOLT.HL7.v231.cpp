#include "EDI/ZOLT.HL7.v231.h"

#include "RTL/Strings.h"

TZOLTHL7::TZOLTHL7()
    : TZOLTHL7File(QStringLiteral("2.3")) {}

TZOLTHL7::~TZOLTHL7() = default;

bool TZOLTHL7::IsThisFormat(TStrings &Data) {
    if (!IsHL7Start(Data))
        return false;
    return !IsVersion251(Data);
}

void TZOLTHL7::AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) {
    ZOLT_HL7_v231::AddSegmentClasses(List);
}
