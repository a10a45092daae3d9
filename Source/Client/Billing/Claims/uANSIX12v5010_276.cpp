#include "uANSIX12v5010_276.h"

#include "EDI/uANSIX12v5010Include.h"

QByteArray TANSIX12v5010_276::NeedIndustryIdentifierVersion() const {
    return QByteArrayLiteral("005010X212");
}

void TANSIX12v5010_276::AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) {
    AddX12v5010EnvelopeClasses(List);
    List.push_back(RecordWithIDClass<TX12v5010BHT>());
    List.push_back(RecordWithIDClass<TX12v5010REF>());
    List.push_back(RecordWithIDClass<TX12v5010NM1>());
    List.push_back(RecordWithIDClass<TX12v5010N3>());
    List.push_back(RecordWithIDClass<TX12v5010N4>());
    List.push_back(RecordWithIDClass<TX12v5010PER>());
    List.push_back(RecordWithIDClass<TX12v5010SBR>());
    List.push_back(RecordWithIDClass<TX12v5010PAT>());
    List.push_back(RecordWithIDClass<TX12v5010DMG>());
    List.push_back(RecordWithIDClass<TX12v5010DTP>());
    List.push_back(RecordWithIDClass<TX12v5010PWK>());
    List.push_back(RecordWithIDClass<TX12v5010HL>());
    List.push_back(RecordWithIDClass<TX12v5010TRN>());
    List.push_back(RecordWithIDClass<TX12v5010STC>());
    List.push_back(RecordWithIDClass<TX12v5010SVC>());
    List.push_back(RecordWithIDClass<TX12v5010AMT>());
    List.push_back(RecordWithIDClass<TX12v5010QTY>());
}
