/*
 * Generates one X12 interchange holding a single functional group, filled with sets until the
 * requested size is reached. Bodies come from fixed segment lists, and the envelope around them is
 * numbered and counted as it is written. The ISA segment is a function of its own because the 835
 * writer opens its file with it too.
 */
#pragma once

// The benchmarks' X12 interchanges: sets of 271 shape, and of 837 shape too when asked.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// ISA is fixed in width, 106 characters with its terminator, and readers may find the separators
// by position. The blanks pad the elements to their lengths, so another sender or receiver name
// must still fill 15 characters.
inline QByteArray X12BenchISA() {
    return "ISA*00*          *00*          *ZZ*PAYERID        *ZZ*SUBMITTERID    *250101*1200*^*"
           "00501*000000001*0*T*:~\r\n";
}

// An interchange of about Size bytes at Path: sets of 271 shape and, when Claims, of 837 shape
// too; answers Path.
inline QString WriteX12BenchInterchange(const QString &Path, qint64 Size, bool Claims) {
    // One segment to an entry, since SE is computed from the list's length. The EB value 30^1^35
    // gives readers a repeated element to split.
    static const QList<QByteArray> Eligibility{"BHT*0022*11*10001234*20250101*1200",
                                               "HL*1**20*1",
                                               "NM1*PR*2*ACME HEALTH*****PI*12345",
                                               "HL*2*1*21*1",
                                               "NM1*1P*1*WELBY*MARCUS****XX*1234567893",
                                               "HL*3*2*22*0",
                                               "TRN*2*93175-012547*9877281234",
                                               "NM1*IL*1*DOE*JOHN*Q***MI*W123456789",
                                               "REF*SY*123456789",
                                               "N3*1 MAIN ST*APT 4",
                                               "N4*SPRINGFIELD*IL*627011234",
                                               "DMG*D8*19800519*M",
                                               "DTP*346*D8*20250101",
                                               "EB*1*IND*30^1^35**GOLD PLAN",
                                               "EB*C*IND*30***23*500",
                                               "EB*B*IND*98*MC**27*25",
                                               "MSG*DEDUCTIBLE MET"};
    static const QList<QByteArray> Claim{"BHT*0019*00*0123*20250101*1200*CH",
                                         "NM1*41*2*CLINIC*****46*TGJ23",
                                         "HL*1**20*1",
                                         "NM1*85*2*CLINIC*****XX*1234567893",
                                         "N3*123 MAIN ST",
                                         "N4*SPRINGFIELD*IL*62701",
                                         "HL*2*1*22*0",
                                         "SBR*P*18*******CI",
                                         "NM1*IL*1*DOE*JOHN****MI*W123456789",
                                         "CLM*26463774*100***11:B:1*Y*A*Y*I",
                                         "HI*ABK:J449*ABF:R05",
                                         "LX*1",
                                         "SV1*HC:99213*40*UN*1***1",
                                         "DTP*472*D8*20250101",
                                         "LX*2",
                                         "SV1*HC:87070*60*UN*1***1:2"};
    QFile F(Path);
    F.open(QIODevice::WriteOnly);
    F.write(X12BenchISA());
    F.write("GS*HB*PAYERID*SUBMITTERID*20250101*1200*1*X*005010X279A1~\r\n");
    qint64 Written = 0, Sets = 0;
    QByteArray Chunk;
    // Written grows at a flush, not with each set, so any positive Size yields at least 1 MiB. For
    // 10 MiB, ten flushes of slightly more than 1 MiB each end the loop.
    while (Written < Size) {
        // Sets still holds the number of sets finished: 0 picks the 271 body and 1 the 837 body.
        const QList<QByteArray> &Body = Claims && Sets % 2 ? Claim : Eligibility;
        ++Sets;
        const QByteArray Control = QByteArray::number(Sets).rightJustified(9, '0');
        // Sets has been incremented since the body was chosen, so the parity test is the reverse
        // of the one above. Moving the increment would put the wrong identifier on a body.
        Chunk +=
            "ST*" + QByteArray(Claims && Sets % 2 == 0 ? "837" : "271") + "*" + Control + "~\r\n";
        for (const QByteArray &S : Body)
            Chunk += S + "~\r\n";
        // The 2 is for ST and SE: 17 eligibility segments give 19, and 16 claim segments give 18.
        Chunk += "SE*" + QByteArray::number(Body.size() + 2) + "*" + Control + "~\r\n";
        if (Chunk.size() > (1 << 20)) {
            Written += F.write(Chunk);
            Chunk.clear();
        }
    }
    // The group and interchange numbers here repeat those in GS and ISA, as X12 requires.
    Chunk += "GE*" + QByteArray::number(Sets) + "*1~\r\nIEA*1*000000001~\r\n";
    F.write(Chunk);
    return Path;
}
