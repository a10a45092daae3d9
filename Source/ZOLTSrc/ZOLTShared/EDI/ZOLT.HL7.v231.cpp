#include "EDI/ZOLT.HL7.v231.h"

#include "RTL/Strings.h"

TZOLTHL7::TZOLTHL7() : TZOLTHL7File(QStringLiteral("2.3")) {}

TZOLTHL7::~TZOLTHL7() = default;

bool TZOLTHL7::IsThisFormat(TStrings &Data) {
    if (!IsHL7Start(Data))
        return false;
    return !IsVersion251(Data);
}

void TZOLTHL7::AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) {
    ZOLT_HL7_v231::AddSegmentClasses(List);
}

namespace ZOLT_HL7_v231 {

void THL7MSH::SetDefaultValues() {
    THL7Record::SetDefaultValues();
    SetHeaderDefaults(true);
}

void THL7FHS::SetDefaultValues() {
    THL7Record::SetDefaultValues();
    SetHeaderDefaults(false);
}

void THL7BHS::SetDefaultValues() {
    THL7Record::SetDefaultValues();
    SetHeaderDefaults(false);
}

} // namespace ZOLT_HL7_v231
