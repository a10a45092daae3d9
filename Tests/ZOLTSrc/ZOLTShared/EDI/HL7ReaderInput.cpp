/*
 * Pushes one byte string through the streaming HL7 reader and then through two message classes,
 * reading each value they hand out so that a bad length or index shows up as a crash. The passes
 * are independent: each starts from the original bytes, and a format error in one does not stop
 * the next. The starting inputs are files held in the program's Qt resources.
 */
#include "HL7ReaderInput.h"

#include "EDI/ZOLT.HL7.Reader.h"
#include "EDI/ZOLT.HL7.v231.h"
#include "EDI/ZOLT.HL7.v251.h"

#include "RTL/CodePage.h"

#include <QBuffer>
#include <QFile>
#include <QString>

namespace {

void ReadThrough(const QByteArray &Input) {
    // QBuffer needs an array it may modify and reads it in place, so this copy has to outlive
    // Reader.
    QByteArray Copy = Input;
    QBuffer Buffer(&Copy);
    Buffer.open(QIODevice::ReadOnly);
    TZOLTHL7Reader Reader(Buffer);
    THL7Segment Segment;
    QByteArray Out;
    while (Reader.Next(Segment)) {
        const THL7Separators &S = Reader.Separators();
        for (int i = 0; i < Segment.FieldCount(); ++i)
            THL7Segment::ForEachValue(Segment.Field(i), S, [&](QByteArrayView Value, bool) {
                TZOLTHL7Reader::Decoded(Value, S, Out);
            });
    }
}

template <class T> void ReadAsClass(const QByteArray &Input) {
    T File;
    try {
        File.ReadFromString(Windows1252ToString(Input));
    } catch (const EZOLTFlatFileFormatError &) {
        // A rejected input ends here, so records are walked only after a whole read.
        return;
    }
    // Every field and component of what was read.
    for (int r = 0; r < File.RecordCount(); ++r) {
        const TClaimRecord *Record = File.ClaimRecord(r);
        for (int f = 0; f < Record->FieldCount(); ++f) {
            const TClaimField *Field = Record->ClaimField(f);
            Field->RawValue();
            for (int c = 0; c < Field->SubFieldCount(); ++c)
                Field->SubClaimField(c)->RawValue();
        }
    }
}

} // namespace

void ReadHL7Input(const QByteArray &Input) {
    try {
        ReadThrough(Input);
    } catch (const EZOLTHL7ReaderError &) {
    }
    ReadAsClass<TZOLTHL7>(Input);
    ReadAsClass<TZOLTHL7v251>(Input);
}

QByteArray HL7Fixture(const QString &Name) {
    // Q_INIT_RESOURCE declares a function, so it must not move into a namespace; it registers the
    // resource even when linked from a static library.
    Q_INIT_RESOURCE(HL7);
    QFile F(QStringLiteral(":/HL7/") + Name);
    F.open(QIODevice::ReadOnly);
    return F.readAll();
}

QList<QByteArray> HL7ReaderSeeds() {
    QList<QByteArray> Result;
    for (const char *Name : {"adt.hl7", "oru.hl7", "orm.hl7", "vxu.hl7", "ack.hl7", "batch.hl7"})
        Result << HL7Fixture(QLatin1String(Name));
    return Result;
}
