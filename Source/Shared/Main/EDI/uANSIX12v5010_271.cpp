/*
 * Gives the shared X12 file code the version string and the segment record classes of the
 * eligibility response. The envelope classes come from a common helper and the rest are appended
 * here.
 */
#include "EDI/uANSIX12v5010_271.h"

#include "EDI/uANSIX12v5010Include.h"

QByteArray TANSIX12v5010_271::NeedIndustryIdentifierVersion() const {
    return QByteArrayLiteral("005010X279A1");
}

// Compared with the inquiry's list, this one adds AAA, PER, EB, HSD, MSG, LS and LE and has no EQ
// or AMT. A segment class needed by both has to be added in both places.
void TANSIX12v5010_271::AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) {
    AddX12v5010EnvelopeClasses(List);
    List.push_back(RecordWithIDClass<TX12v5010BHT>());
    List.push_back(RecordWithIDClass<TX12v5010HL>());
    List.push_back(RecordWithIDClass<TX12v5010AAA>());
    List.push_back(RecordWithIDClass<TX12v5010NM1>());
    List.push_back(RecordWithIDClass<TX12v5010REF>());
    List.push_back(RecordWithIDClass<TX12v5010PER>());
    List.push_back(RecordWithIDClass<TX12v5010TRN>());
    List.push_back(RecordWithIDClass<TX12v5010N3>());
    List.push_back(RecordWithIDClass<TX12v5010N4>());
    List.push_back(RecordWithIDClass<TX12v5010DMG>());
    List.push_back(RecordWithIDClass<TX12v5010INS>());
    List.push_back(RecordWithIDClass<TX12v5010DTP>());
    List.push_back(RecordWithIDClass<TX12v5010EB>());
    List.push_back(RecordWithIDClass<TX12v5010HSD>());
    List.push_back(RecordWithIDClass<TX12v5010MSG>());
    List.push_back(RecordWithIDClass<TX12v5010III>());
    List.push_back(RecordWithIDClass<TX12v5010LS>());
    List.push_back(RecordWithIDClass<TX12v5010PRV>());
    List.push_back(RecordWithIDClass<TX12v5010LE>());
}
