/*
 * Tells the shared X12 file code which version string an eligibility inquiry carries and which
 * segment record classes it may hold. Both overrides only hand data over; neither reads a file or
 * keeps state.
 */
#include "EDI/uANSIX12v5010_270.h"

#include "EDI/uANSIX12v5010Include.h"

QByteArray TANSIX12v5010_270::NeedIndustryIdentifierVersion() const {
    // The eligibility response class returns the same string, so this value alone does not tell
    // the two apart.
    return QByteArrayLiteral("005010X279A1");
}

// The envelope classes are listed one by one here, so a change to AddX12v5010EnvelopeClasses does
// not reach this list.
void TANSIX12v5010_270::AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) {
    List.push_back(RecordWithIDClass<TX12v5010IEA>());
    List.push_back(RecordWithIDClass<TX12v5010GS>());
    List.push_back(RecordWithIDClass<TX12v5010GE>());
    List.push_back(RecordWithIDClass<TX12v5010ISA>());
    List.push_back(RecordWithIDClass<TX12v5010ST>());
    List.push_back(RecordWithIDClass<TX12v5010SE>());
    List.push_back(RecordWithIDClass<TX12v5010BHT>());
    List.push_back(RecordWithIDClass<TX12v5010HL>());
    List.push_back(RecordWithIDClass<TX12v5010NM1>());
    List.push_back(RecordWithIDClass<TX12v5010REF>());
    List.push_back(RecordWithIDClass<TX12v5010N3>());
    List.push_back(RecordWithIDClass<TX12v5010N4>());
    List.push_back(RecordWithIDClass<TX12v5010PRV>());
    List.push_back(RecordWithIDClass<TX12v5010TRN>());
    List.push_back(RecordWithIDClass<TX12v5010INS>());
    List.push_back(RecordWithIDClass<TX12v5010DTP>());
    List.push_back(RecordWithIDClass<TX12v5010EQ>());
    List.push_back(RecordWithIDClass<TX12v5010AMT>());
    List.push_back(RecordWithIDClass<TX12v5010III>());
    List.push_back(RecordWithIDClass<TX12v5010DMG>());
}
