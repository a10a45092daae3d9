#pragma once

#include "KVCoreGlobal.h"

#include "EDI/uZOLTFlatFileSplitter.h"
#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <vector>

class QIODevice;
class TZOLTFlatFileSplitter;

// A broken message file.
class KVCORE_EXPORT EZOLTHL7ReaderError : public EZOLTFlatFileReaderError {
public:
    using EZOLTFlatFileReaderError::EZOLTFlatFileReaderError;
    ~EZOLTHL7ReaderError() override;
    KV_EXCEPTION_CLASS(EZOLTHL7ReaderError)
};

struct THL7Separators {
    char Field = '|';
    char Component = '^';
    char Repetition = '~';
    char Escape = '\\';
    char Subcomponent = '&';
};

// Whether Encoding (MSH-2, FHS-2 or BHS-2) starts with four usable encoding characters: all
// different, none the field separator, a letter, a digit or a line break.
KVCORE_EXPORT bool HL7EncodingCharsValid(QByteArrayView Encoding, char FieldSeparator);

// One segment as views into the reader's buffer, valid until the next call to Next.
class KVCORE_EXPORT THL7Segment {
public:
    QByteArrayView Text() const { return FText; }
    QByteArrayView ID() const { return FText.first(3); }
    // Fields as HL7 numbers them: 0 is the ID; in MSH, FHS and BHS field 1 is the field
    // separator itself and field 2 the encoding characters. Absent ones are empty.
    int FieldCount() const { return int(FEnds.size()) + (FHeader ? 1 : 0); }
    QByteArrayView Field(int Index) const {
        if (FHeader && Index > 0) {
            if (Index == 1)
                return FText.size() > 3 ? FText.sliced(3, 1) : QByteArrayView();
            --Index;
        }
        if (Index < 0 || std::size_t(Index) >= FEnds.size())
            return {};
        const qsizetype Start = Index == 0 ? 0 : FEnds[std::size_t(Index) - 1] + 1;
        return FText.sliced(Start, FEnds[std::size_t(Index)] - Start);
    }
    qint64 Number() const { return FNumber; }
    qint64 Offset() const { return FOffset; }
    bool IsHeader() const { return FHeader; }

    // One line cut as the reader cuts it: a header at its own field separator, any other
    // segment at Separator. The segment views Text.
    static THL7Segment FromText(QByteArrayView Text, char Separator = '|');

    // Calls Visit(Value, Escaped) for each subcomponent of each component of each repetition
    // of Field, in one pass over it; Escaped tells whether Value holds the escape character.
    template <class F>
    static void ForEachValue(QByteArrayView Field, const THL7Separators &S, F Visit) {
        const char *P = Field.data();
        qsizetype Start = 0;
        bool Escaped = false;
        for (qsizetype i = 0; i < Field.size(); ++i) {
            const char C = P[i];
            if (C == S.Component || C == S.Subcomponent || C == S.Repetition) {
                Visit(QByteArrayView(P + Start, i - Start), Escaped);
                Start = i + 1;
                Escaped = false;
            } else if (C == S.Escape) {
                Escaped = true;
            }
        }
        Visit(QByteArrayView(P + Start, Field.size() - Start), Escaped);
    }

private:
    friend class TZOLTHL7Reader;
    void Assign(QByteArrayView Text, char Separator, qint64 Number, qint64 Offset);

    QByteArrayView FText;
    // End of each piece between field separators; piece 0 is the ID.
    std::vector<qsizetype> FEnds;
    qint64 FNumber = 0;
    qint64 FOffset = 0;
    bool FHeader = false;
};

// Reads HL7 v2 messages from a device a line at a time: FHS and BHS envelopes, each MSH's
// separators, and the envelope's trailers with their counts. A broken file raises
// EZOLTHL7ReaderError (the segment read before the fault has been handed out).
class KVCORE_EXPORT TZOLTHL7Reader {
public:
    explicit TZOLTHL7Reader(QIODevice &Device);
    ~TZOLTHL7Reader();
    TZOLTHL7Reader(const TZOLTHL7Reader &) = delete;
    TZOLTHL7Reader &operator=(const TZOLTHL7Reader &) = delete;

    // False at the end of a whole file.
    bool Next(THL7Segment &Segment);
    // Those of the last header read.
    const THL7Separators &Separators() const { return FSeparators; }

    // Value with its escapes decoded into Out (cleared first): \F\ \S\ \T\ \R\ \E\, \Xhh..\ and
    // \.br\ (a line break); an unknown or unclosed escape stays as written.
    static void Decode(QByteArrayView Value, const THL7Separators &Separators, QByteArray &Out);
    // The decoded value: Value itself when it holds no escape, else decoded into Buffer.
    static QByteArrayView Decoded(QByteArrayView Value, const THL7Separators &Separators,
                                  QByteArray &Buffer);

private:
    void Check(const THL7Segment &Segment);
    void CheckCount(const THL7Segment &Segment, qint64 Expected, const char *Reason) const;
    [[noreturn]] void Fail(qint64 Number, qint64 Offset, const QString &Reason) const;

    std::unique_ptr<TZOLTFlatFileSplitter> FSplitter;
    THL7Separators FSeparators;
    qint64 FNumber = 0;
    bool FInFile = false, FInBatch = false;
    bool FSeenMessage = false;
    qint64 FBatchMessages = 0, FFileBatches = 0, FFileMessages = 0;
    qint64 FHeaderNumber = 0, FHeaderOffset = 0;
    bool FUnterminated = false;
    qint64 FLastOffset = 0;
};
