/*
 * Builds and reads X12 data for the tests. X12Interchange wraps body segments in an envelope whose
 * ISA comes from X12ISA, and ReadX12Segments runs bytes through the reader and collects the
 * segments as text. Separators are parameters, so one body can be written in several dialects.
 */
#pragma once

#include "EDI/uANSIX12v5010Reader.h"

#include "RTL/CodePage.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QStringList>

// A fixture of Tests/Fixtures/X12, as bytes.
inline QByteArray X12Fixture(const QString &Name) {
    // Resources linked in from a static library need this call to be registered. The macro does
    // not work inside a namespace, so this function must stay at global scope.
    Q_INIT_RESOURCE(X12);
    QFile F(QStringLiteral(":/X12/") + Name);
    F.open(QIODevice::ReadOnly);
    return F.readAll();
}

// Every segment the reader hands out, without terminators; raises as the reader does.
inline QStringList ReadX12Segments(const QByteArray &Bytes,
                                   TANSIX12v5010Separators *Separators = nullptr) {
    QByteArray Copy = Bytes;
    QBuffer Buffer(&Copy);
    Buffer.open(QIODevice::ReadOnly);
    TANSIX12v5010Reader Reader(Buffer);
    TANSIX12v5010Segment Segment;
    QStringList Result;
    while (Reader.Next(Segment)) {
        Result << Windows1252ToString(Segment.Text().toByteArray());
        // Set only after a segment has been read: input without one leaves the caller's value
        // untouched.
        if (Separators)
            *Separators = Reader.Separators();
    }
    return Result;
}

// An ISA of the fixed widths with the given separators, version and control number.
inline QByteArray X12ISA(char Element = '*', char Repetition = '^', char Component = ':',
                         const char *Version = "00501", const char *Control = "000000001") {
    QByteArray S =
        "ISA*00*          *00*          *ZZ*PAYERID        *ZZ*SUBMITTERID    *250101*1200*";
    S += Repetition;
    S += '*';
    S += Version;
    S += '*';
    S += Control;
    S += "*0*T*";
    S += Component;
    // Done last, so it also reaches the asterisks added above. Version and Control must keep their
    // five and nine characters or the ISA loses its fixed width.
    S.replace('*', Element);
    return S;
}

// A one-set interchange around Body (segments without terminators), with correct counts.
inline QByteArray X12Interchange(const QList<QByteArray> &Body, char Element = '*',
                                 char Terminator = '~', char Repetition = '^', char Component = ':',
                                 const QByteArray &LineEnd = "\r\n") {
    QList<QByteArray> Segs{X12ISA(Element, Repetition, Component),
                           "GS*HB*PAYERID*SUBMITTERID*20250101*1200*1*X*005010X279A1",
                           "ST*271*0001*005010X279A1"};
    Segs += Body;
    // The SE count includes ST and SE themselves, so a body of two segments gives 4.
    Segs << "SE*" + QByteArray::number(Body.size() + 2) + "*0001"
         << "GE*1*1"
         << "IEA*1*000000001";
    QByteArray Out;
    for (qsizetype i = 0; i < Segs.size(); ++i) {
        QByteArray S = Segs.at(i);
        if (i > 0)
            S.replace('*', Element);
        Out += S;
        // A zero Terminator writes none, leaving LineEnd alone to part the segments.
        if (Terminator)
            Out += Terminator;
        Out += LineEnd;
    }
    return Out;
}
