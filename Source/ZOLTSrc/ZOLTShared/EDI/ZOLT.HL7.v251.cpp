#include "EDI/ZOLT.HL7.v251.h"

#include "RTL/Strings.h"

TZOLTHL7v251::TZOLTHL7v251()
    : TZOLTHL7File(QStringLiteral("2.5.1")) {}

TZOLTHL7v251::~TZOLTHL7v251() = default;

bool TZOLTHL7v251::IsThisFormat(TStrings &Data) {
    if (!IsHL7Start(Data))
        return false;
    return IsVersion251(Data);
}

void TZOLTHL7v251::AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) {
    ZOLT_HL7_v251::AddSegmentClasses(List);
}
