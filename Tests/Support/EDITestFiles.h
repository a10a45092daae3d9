// Small interchange files for the EDI file tests: a 271 that reads whole, one whose SE01
// miscounts, one without its IEA, and HL7 messages with and without their MSH.

#pragma once

#include <QByteArray>
#include <QString>

namespace EDITestFiles {

inline const QString X12Format271 = QStringLiteral("C0D8B5A1E4F2403C9A7B6D5E4F3A2B10");
inline const QString HL7FormatADT = QStringLiteral("C0D8B5A1E4F2403C9A7B6D5E4F3A2B12");

// A 271 with a name of 8-bit text; SE01 as given (3 is right), the IEA left off on request.
inline QByteArray X12Eligibility(int SE01 = 3, bool WithIEA = true) {
    QByteArray Data =
        "ISA*00*          *00*          *ZZ*PAYERID        *ZZ*SUBMITTERID    *250101*1200*^*"
        "00501*000000001*0*T*:~\n"
        "GS*HB*PAYERID*SUBMITTERID*20250101*1200*1*X*005010X279A1~\n"
        "ST*271*0001*005010X279A1~\n"
        "BHT*0022*11*M\xDCLLER*20250101*1200~\n";
    Data += "SE*" + QByteArray::number(SE01) + "*0001~\nGE*1*1~\n";
    if (WithIEA)
        Data += "IEA*1*000000001~\n";
    return Data;
}

inline QByteArray HL7Admission(bool WithMSH = true) {
    QByteArray Data;
    if (WithMSH)
        Data += "MSH|^~\\&|LAB|CLINIC|KELVA|OFFICE|20250101120000||ADT^A01|1|P|2.5.1\r";
    Data += "PID|1||123^^^CLINIC||DOE^JOHN\r";
    return Data;
}

} // namespace EDITestFiles
