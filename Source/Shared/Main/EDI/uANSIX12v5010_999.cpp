/*
 * Gives the shared X12 file code the version string and segment record classes of the 999 file.
 */
#include "EDI/uANSIX12v5010_999.h"

#include "EDI/uANSIX12v5010Include.h"

QByteArray TANSIX12v5010_999::NeedIndustryIdentifierVersion() const {
    return QByteArrayLiteral("005010X231A1");
}

// Both the AK3, AK4, AK5 classes and the IK3, IK4, IK5 classes are registered, so records of
// either family have a class in the list.
void TANSIX12v5010_999::AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) {
    AddX12v5010EnvelopeClasses(List);
    List.push_back(RecordWithIDClass<TX12v5010TA1>());
    List.push_back(RecordWithIDClass<TX12v5010AK1>());
    List.push_back(RecordWithIDClass<TX12v5010AK2>());
    List.push_back(RecordWithIDClass<TX12v5010AK3>());
    List.push_back(RecordWithIDClass<TX12v5010AK4>());
    List.push_back(RecordWithIDClass<TX12v5010AK5>());
    List.push_back(RecordWithIDClass<TX12v5010AK9>());
    List.push_back(RecordWithIDClass<TX12v5010IK3>());
    List.push_back(RecordWithIDClass<TX12v5010IK4>());
    List.push_back(RecordWithIDClass<TX12v5010IK5>());
    List.push_back(RecordWithIDClass<TX12v5010CTX>());
}
