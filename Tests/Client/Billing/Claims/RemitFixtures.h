#pragma once

// X12 response files for the billing tests, built as a payer or clearinghouse sends them: the
// envelope's counts and control numbers right, so that only what a test changes is wrong.

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace RemitFixtures {

// The sets of one functional group: each set's segments between its ST and SE.
struct TGroup {
    QString Date;
    std::vector<QStringList> Sets;
};

inline QString Interchange(const QString &Functional, const QString &SetID, const QString &Guide,
                           const std::vector<TGroup> &Groups, int Control = 1,
                           const QStringList &InterchangeAcks = {}) {
    const QString ControlText = QStringLiteral("%1").arg(Control, 9, 10, QLatin1Char('0'));
    QStringList Out;
    Out << QStringLiteral("ISA*00*          *00*          *ZZ*PAYERID        *ZZ*KELVARO        "
                          "*240306*1200*^*00501*%1*0*P*:")
               .arg(ControlText);
    Out << InterchangeAcks;
    int GroupNumber = 0;
    int SetNumber = 0;
    for (const TGroup &Group : Groups) {
        ++GroupNumber;
        Out << QStringLiteral("GS*%1*PAYERID*KELVARO*%2*1200*%3*X*%4")
                   .arg(Functional, Group.Date)
                   .arg(GroupNumber)
                   .arg(Guide);
        for (const QStringList &Set : Group.Sets) {
            const QString Number = QStringLiteral("%1").arg(++SetNumber, 4, 10, QLatin1Char('0'));
            Out << QStringLiteral("ST*%1*%2*%3").arg(SetID, Number, Guide);
            Out << Set;
            Out << QStringLiteral("SE*%1*%2").arg(Set.size() + 2).arg(Number);
        }
        Out << QStringLiteral("GE*%1*%2").arg(Group.Sets.size()).arg(GroupNumber);
    }
    Out << QStringLiteral("IEA*%1*%2").arg(Groups.size()).arg(ControlText);
    return Out.join(QLatin1Char('~')) + QLatin1Char('~');
}

inline QString Remit835(const std::vector<TGroup> &Groups) {
    return Interchange(QStringLiteral("HP"), QStringLiteral("835"), QStringLiteral("005010X221A1"),
                       Groups);
}

// The payer's answer to the demo practice's sent claims: two header loops whose TS3 name two
// providers, a paid claim with CO 45 and PR 2 on its lines and a line remark, a denied claim
// with a claim remark, a line-less claim with a claim-level CAS and interest, and a PLB. Every
// balance holds: 206.25 = 130.00 + 0.00 + 75.00 - (-1.25).
inline QStringList Demo835Set() {
    return {
        QStringLiteral("BPR*I*206.25*C*ACH*CCP*01*999999999*DA*123456*1512345678**01*999988880*DA*"
                       "98765*20240305"),
        QStringLiteral("TRN*1*883201*1512345678"),
        QStringLiteral("DTM*405*20240305"),
        QStringLiteral("N1*PR*MEDICARE PART B"),
        QStringLiteral("N3*7500 SECURITY BLVD"),
        QStringLiteral("N4*BALTIMORE*MD*21244"),
        QStringLiteral("PER*BL*PROVIDER SERVICES*TE*8005551234"),
        QStringLiteral("N1*PE*KELVARO FAMILY PRACTICE*FI*376543210"),
        QStringLiteral("N3*410 MAIN STREET"),
        QStringLiteral("N4*SPRINGFIELD*IL*62701"),
        QStringLiteral("LX*1"),
        QStringLiteral("TS3*1467503221*11*20241231*2*350"),
        QStringLiteral("CLP*1*1*200*130*30*MB*24061800412*11*1"),
        QStringLiteral("NM1*QC*1*ALVAREZ*MARCO*ANTONIO***MI*1EG4TE5MK72"),
        QStringLiteral("DTM*232*20240212"),
        QStringLiteral("SVC*HC:99214*120*90**1"),
        QStringLiteral("DTM*472*20240212"),
        QStringLiteral("CAS*PR*2*10"),
        QStringLiteral("CAS*CO*45*20"),
        QStringLiteral("REF*6R*1"),
        QStringLiteral("LQ*HE*N130"),
        QStringLiteral("SVC*HC:94010:25*80*40**1"),
        QStringLiteral("DTM*472*20240212"),
        QStringLiteral("CAS*PR*2*20"),
        QStringLiteral("CAS*CO*45*20"),
        QStringLiteral("REF*6R*2"),
        QStringLiteral("CLP*5*4*150*0*0*MB*24061800413*11*7"),
        QStringLiteral("NM1*QC*1*BRENNAN*THOMAS*J***MI*3HN7KA2PQ19"),
        QStringLiteral("MOA***MA130"),
        QStringLiteral("SVC*HC:99214*150*0**1"),
        QStringLiteral("DTM*472*20240408"),
        QStringLiteral("CAS*CO*18*150"),
        QStringLiteral("REF*6R*1101"),
        QStringLiteral("LX*2"),
        QStringLiteral("TS3*1234567893*11*20241231*1*100"),
        QStringLiteral("CLP*10*1*100*75*0*MB*24061800414*11*1"),
        QStringLiteral("CAS*CO*45*25"),
        QStringLiteral("NM1*QC*1*NGUYEN*LINH****MI*5KT2XY7AB33"),
        QStringLiteral("DTM*232*20240115"),
        QStringLiteral("AMT*I*1.25"),
        QStringLiteral("PLB*1467503221*20241231*L6:24061800414*-1.25"),
    };
}

inline QString Demo835() {
    return Remit835({{QStringLiteral("20240306"), {Demo835Set()}}});
}

// A 999 answering the batch of that control number, one AK2 and IK5 per code, closed by an AK9
// of AK9Code.
inline QString Ack999(int Batch, const QStringList &IK5Codes, const QString &AK9Code) {
    QStringList Set{QStringLiteral("AK1*HC*%1*005010X222A1").arg(Batch)};
    int Number = 0;
    for (const QString &Code : IK5Codes) {
        Set << QStringLiteral("AK2*837*%1*005010X222A1").arg(++Number, 4, 10, QLatin1Char('0'));
        Set << QStringLiteral("IK5*%1").arg(Code);
    }
    Set << QStringLiteral("AK9*%1*%2*%2*%2").arg(AK9Code).arg(IK5Codes.size());
    return Interchange(QStringLiteral("FA"), QStringLiteral("999"), QStringLiteral("005010X231A1"),
                       {{QStringLiteral("20240306"), {Set}}});
}

// A TA1 alone answering the interchange of that control number.
inline QString AckTA1(int Interchange_, const QString &Code) {
    return Interchange(QStringLiteral("FA"), QStringLiteral("999"), QStringLiteral("005010X231A1"),
                       {}, 1,
                       {QStringLiteral("TA1*%1*240306*1200*%2*000")
                            .arg(Interchange_, 9, 10, QLatin1Char('0'))
                            .arg(Code)});
}

// The text written to a file of that name in Dir; its full path.
inline QString WriteFile(const QTemporaryDir &Dir, const QString &Name, const QString &Text) {
    const QString Path = Dir.filePath(Name);
    QFile File(Path);
    File.open(QIODevice::WriteOnly | QIODevice::Truncate);
    File.write(Text.toLatin1());
    return Path;
}

} // namespace RemitFixtures
