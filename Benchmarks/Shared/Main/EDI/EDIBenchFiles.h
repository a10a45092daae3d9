/*
 * Writes synthetic 835, HL7 and NCPDP files by repeating fixed segment lists, so the same size
 * gives the same bytes on each run. Each writer puts any file header out directly, then hands
 * WriteUntil one callback that appends a whole set or message and another that appends the closing
 * segments. The callbacks share a counter by reference: it numbers the messages, and for X12 and
 * NCPDP it also ends up in the trailer as the total.
 */
#pragma once

// The benchmarks' generated interchange files of about a given size, as practices receive
// them: an 835 remittance, HL7 ORU results and NCPDP SCRIPT messages (the 271 and 837 sets are
// in X12BenchInterchange.h). Each envelope's counts are right, so the files read whole.

#include "X12BenchInterchange.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace EDIBench {

// Writes the pieces Next appends to a chunk until the file holds about Size bytes, then End.
template <class F, class G> qint64 WriteUntil(QFile &Out, qint64 Size, F Next, G End) {
    // Counts the bytes written here, not a header the caller wrote before. The file therefore
    // passes Size by at most the last piece, the header and the trailer.
    qint64 Written = 0;
    QByteArray Chunk;
    // Adding the unflushed chunk lets a small file stop in time: with Size at 5,000 the loop ends
    // long before the first flush at 1 MiB.
    while (Written + Chunk.size() < Size) {
        Next(Chunk);
        if (Chunk.size() > (1 << 20)) {
            Written += Out.write(Chunk);
            Chunk.clear();
        }
    }
    // Runs once, after the last Next, so a total it reads from a captured counter is final. It
    // also runs when Size is 0 and no piece was made.
    End(Chunk);
    Written += Out.write(Chunk);
    return Written;
}

// An 835: payments of 20 claims each, two service lines to a claim, adjustments and amounts.
inline QString Write835(const QString &Path, qint64 Size) {
    // One segment to an entry, without its terminator. The loop below adds one to the SE count for
    // each entry, so an entry holding two segments would make that count wrong.
    static const QList<QByteArray> Payer{
        "BPR*I*4312.50*C*ACH*CCP*01*999999999*DA*123456*1234567890**01*888888888*DA*98765*20250105",
        "TRN*1*12345*1512345678",
        "DTM*405*20250103",
        "N1*PR*ACME HEALTH",
        "N3*PO BOX 1000",
        "N4*SPRINGFIELD*IL*62701",
        "PER*BL*PROVIDER SERVICES*TE*8005551212",
        "N1*PE*CLINIC*XX*1234567893",
        "N3*123 MAIN ST",
        "N4*SPRINGFIELD*IL*62701",
        "REF*TJ*123456789",
        "LX*1",
        "TS3*1234567893*11*20251231*20*4312.50"};
    // Follows each CLP. The CLP's charge of 200 and payment of 150 are the sums of the two SVC
    // lines, 100 + 100 and 80 + 70, so change them together.
    static const QList<QByteArray> Claim{"CAS*PR*1*20",
                                         "NM1*QC*1*DOE*JOHN****MI*W123456789",
                                         "NM1*82*1*WELBY*MARCUS****XX*1234567893",
                                         "MOA***MA01",
                                         "DTM*232*20250101",
                                         "AMT*AU*170",
                                         "SVC*HC:99213*100*80**1",
                                         "DTM*472*20250101",
                                         "CAS*CO*45*20",
                                         "AMT*B6*80",
                                         "SVC*HC:87070:QW*100*70**1",
                                         "DTM*472*20250101",
                                         "CAS*CO*45*10*1*PR*2*20",
                                         "LQ*HE*N130"};
    constexpr int ClaimsPerSet = 20;
    QFile Out(Path);
    Out.open(QIODevice::WriteOnly);
    Out.write(X12BenchISA());
    Out.write("GS*HP*PAYERID*SUBMITTERID*20250101*1200*1*X*005010X221A1~\r\n");
    qint64 Sets = 0;
    WriteUntil(
        Out, Size,
        [&](QByteArray &Chunk) {
            // The same number goes into ST and SE, which X12 requires to match. The increment
            // comes first, so the first set is 000000001.
            const QByteArray Control = QByteArray::number(++Sets).rightJustified(9, '0');
            Chunk += "ST*835*" + Control + "*005010X221A1~\r\n";
            int Segments = 1;
            for (const QByteArray &S : Payer) {
                Chunk += S + "~\r\n";
                ++Segments;
            }
            for (int c = 1; c <= ClaimsPerSet; ++c) {
                // Set 3, claim 7 becomes PCN307. The numbers stay unique while ClaimsPerSet is at
                // most 100; beyond that, claim 101 of one set would equal claim 1 of the next.
                Chunk += "CLP*PCN" + QByteArray::number(Sets * 100 + c) + "*1*200*150*20*12*CLM" +
                         Control + "*11*1~\r\n";
                ++Segments;
                for (const QByteArray &S : Claim) {
                    Chunk += S + "~\r\n";
                    ++Segments;
                }
            }
            Chunk += "PLB*1234567893*20251231*WO:ACCT1*-12.50~\r\n";
            // SE counts itself and ST. Segments began at 1 for ST, so the 2 stands for PLB and SE:
            // 1 + 13 + 20 * 15 + 2 = 316.
            Chunk += "SE*" + QByteArray::number(Segments + 2) + "*" + Control + "~\r\n";
        },
        [&](QByteArray &Chunk) {
            Chunk += "GE*" + QByteArray::number(Sets) + "*1~\r\nIEA*1*000000001~\r\n";
        });
    return Path;
}

// Results as a laboratory sends them: a header, the patient, an order and its observations,
// with escapes and repetitions in some values.
inline QString WriteORU(const QString &Path, qint64 Size) {
    static const QList<QByteArray> Body{
        "PID|1||555123^^^LAB^MR||ROE^JANE^A||19801201|F|||12 MAIN ST^APT 4^SPRINGFIELD^IL^62701"
        "||(217)555-1234",
        "ORC|RE|ORD1^KELVA|FIL1^LAB||CM",
        "OBR|1|ORD1^KELVA|FIL1^LAB|CBC^COMPLETE BLOOD COUNT^L|||202501030800||||||Fasting||"
        "1234^SMITH^ANNA^B||||||||F",
        "OBX|1|NM|WBC^White cells^L||6.2|10*3/uL|4.0-10.5|N|||F|||202501030900",
        "OBX|2|NM|RBC^Red cells^L||4.71|10*6/uL|4.20-5.40|N|||F|||202501030900",
        "OBX|3|NM|HGB^Hemoglobin^L||13.9|g/dL|12.0-16.0|N|||F|||202501030900",
        "OBX|4|ST|COM^Comment^L||See note \\F\\ lab~second \\T\\ line\\.br\\end|||A|||F",
        "NTE|1|L|Specimen received \\Xe9\\ at 08:00 &amp; processed"};
    QFile Out(Path);
    Out.open(QIODevice::WriteOnly);
    qint64 Messages = 0;
    // The messages stand one after another with no envelope around them, so there is nothing to
    // append at the end.
    WriteUntil(
        Out, Size,
        [&](QByteArray &Chunk) {
            Chunk += "MSH|^~\\&|LAB|REFLAB|KELVA|CLINIC|202501031015||ORU^R01|" +
                     QByteArray::number(++Messages) + "|P|2.3\r";
            for (const QByteArray &S : Body)
                Chunk += S + '\r';
        },
        [](QByteArray &) {});
    return Path;
}

// New prescriptions, one segment to a line, in one interchange.
inline QString WriteNCPDP(const QString &Path, qint64 Size) {
    // Unlike the X12 lists, these entries already carry their terminator, so the loop adds just a
    // line break.
    static const QList<QByteArray> Body{
        "PVD+PC+6666666:0B+++JONES:MARK++++5551234567:TE'",
        "PVD+P1+1234567:D3+++MAIN STREET PHARMACY++++5559876543:TE'",
        "PTT++19540101+SMITH:MARY:A+F+++12 MAIN ST:SPRINGFIELD:IL:62701'",
        "DRU+P:CALAN SR 240MG:00025189031:ND::AA:1+7:60:38+:TAKE ONE TABLET DAILY+85:20250101:102"
        "+0+R:1'"};
    QFile Out(Path);
    Out.open(QIODevice::WriteOnly);
    // UNA declares the separators used by all that follows, so it has to be the first thing in the
    // file.
    Out.write("UNA:+.?*'\nUIB+UNOA:0++1234+++77777:C+7701:P+20250101:081522'\n");
    qint64 Messages = 0;
    WriteUntil(
        Out, Size,
        [&](QByteArray &Chunk) {
            const QByteArray Reference = QByteArray::number(++Messages);
            Chunk += "UIH+SCRIPT:010:006:NEWRX+" + Reference + "+++20250101:081522'\n";
            for (const QByteArray &S : Body)
                Chunk += S + '\n';
            // The count takes in UIH and UIT: four body segments give 6. The reference must repeat
            // the one in UIH.
            Chunk += "UIT+" + Reference + "+" + QByteArray::number(Body.size() + 2) + "'\n";
        },
        [&](QByteArray &Chunk) { Chunk += "UIZ++" + QByteArray::number(Messages) + "'\n"; });
    return Path;
}

} // namespace EDIBench
