#include "EDI/ZOLT.HL7.Reader.h"

#include "EDI/uZOLTFlatFileSplitter.h"

#include <QIODevice>

#include <charconv>
#include <cstring>

namespace {

bool IsAlphaNum(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9');
}

// Segment IDs are three characters: compared without a library call.
bool IsHL7ID(QByteArrayView ID, const char (&Name)[4]) {
    return ID.size() == 3 && ID[0] == Name[0] && ID[1] == Name[1] && ID[2] == Name[2];
}

bool IsHeaderID(QByteArrayView ID) {
    return IsHL7ID(ID, "MSH") || IsHL7ID(ID, "FHS") || IsHL7ID(ID, "BHS");
}

void Append(QByteArray &Out, const char *P, qsizetype Size) {
    const qsizetype At = Out.size();
    Out.resize(At + Size);
    std::memcpy(Out.data() + At, P, std::size_t(Size));
}

int HexDigit(char C) {
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

// The text of one escape (between the escape characters), decoded; false when unknown.
bool DecodeEscape(QByteArrayView Code, const THL7Separators &S, QByteArray &Out) {
    if (Code.size() == 1) {
        switch (Code[0]) {
        case 'F':
            Out += S.Field;
            return true;
        case 'S':
            Out += S.Component;
            return true;
        case 'T':
            Out += S.Subcomponent;
            return true;
        case 'R':
            Out += S.Repetition;
            return true;
        case 'E':
            Out += S.Escape;
            return true;
        default:
            return false;
        }
    }
    if (IsHL7ID(Code, ".br")) {
        Out += '\n';
        return true;
    }
    if (Code.size() >= 3 && Code.size() % 2 == 1 && Code[0] == 'X') {
        for (qsizetype i = 1; i < Code.size(); i += 2)
            if (HexDigit(Code[i]) < 0 || HexDigit(Code[i + 1]) < 0)
                return false;
        for (qsizetype i = 1; i < Code.size(); i += 2)
            Out += char(HexDigit(Code[i]) * 16 + HexDigit(Code[i + 1]));
        return true;
    }
    return false;
}

} // namespace

EZOLTHL7ReaderError::~EZOLTHL7ReaderError() = default;

bool HL7EncodingCharsValid(QByteArrayView Encoding, char FieldSeparator) {
    if (Encoding.size() < 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const char C = Encoding[i];
        if (C == FieldSeparator || IsAlphaNum(C) || C == '\r' || C == '\n' || C == 0)
            return false;
        for (int j = 0; j < i; ++j)
            if (Encoding[j] == C)
                return false;
    }
    return true;
}

// -- THL7Segment

void THL7Segment::Assign(QByteArrayView Text, char Separator, qint64 Number, qint64 Offset) {
    FText = Text;
    FNumber = Number;
    FOffset = Offset;
    FHeader = IsHeaderID(Text.first(3));
    FEnds.clear();
    const char *P = Text.data();
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (P[i] == Separator)
            FEnds.push_back(i);
    FEnds.push_back(Text.size());
}

THL7Segment THL7Segment::FromText(QByteArrayView Text, char Separator) {
    THL7Segment Result;
    if (Text.size() < 3)
        return Result;
    const char Own = IsHeaderID(Text.first(3)) && Text.size() > 3 ? Text[3] : Separator;
    Result.Assign(Text, Own, 0, 0);
    return Result;
}

// -- TZOLTHL7Reader

TZOLTHL7Reader::TZOLTHL7Reader(QIODevice &Device)
    : FSplitter(std::make_unique<TZOLTFlatFileSplitter>(Device)) {
    FSplitter->TakeByteOrderMark();
}

TZOLTHL7Reader::~TZOLTHL7Reader() = default;

void TZOLTHL7Reader::Fail(qint64 Number, qint64 Offset, const QString &Reason) const {
    throw EZOLTHL7ReaderError(Number, Offset, Reason);
}

void TZOLTHL7Reader::CheckCount(const THL7Segment &Segment, qint64 Expected,
                                const char *Reason) const {
    const QByteArrayView Count = Segment.Field(1);
    QString Detail;
    if (!FlatFileCountMatches(Count, Expected, Detail))
        throw EZOLTHL7ReaderError(Segment.Number(), Segment.Offset(), QLatin1String(Reason),
                                  Detail);
}

void TZOLTHL7Reader::Check(const THL7Segment &Segment) {
    const QByteArrayView ID = Segment.ID();
    const qint64 N = Segment.Number(), At = Segment.Offset();
    if (Segment.IsHeader()) {
        if (!HL7EncodingCharsValid(Segment.Field(2),
                                   Segment.Field(1).isEmpty() ? 0 : Segment.Field(1)[0]))
            Fail(N, At, QStringLiteral("The encoding characters are not four distinct separators"));
        if (IsHL7ID(ID, "MSH")) {
            if (Segment.FieldCount() < 13)
                Fail(N, At, QStringLiteral("The MSH ends before its version (MSH-12)"));
            FSeenMessage = true;
            ++FBatchMessages;
            ++FFileMessages;
        } else if (IsHL7ID(ID, "FHS")) {
            if (FInFile || FSeenMessage)
                Fail(N, At, QStringLiteral("An FHS inside a file"));
            FInFile = true;
        } else {
            if (FInBatch)
                Fail(N, At, QStringLiteral("A BHS inside a batch"));
            if (FSeenMessage && !FInFile)
                Fail(N, At, QStringLiteral("A BHS after messages outside a file"));
            FInBatch = true;
            FBatchMessages = 0;
            ++FFileBatches;
        }
        if (!IsHL7ID(ID, "MSH")) {
            FHeaderNumber = N;
            FHeaderOffset = At;
        }
        return;
    }
    if (IsHL7ID(ID, "BTS")) {
        if (!FInBatch)
            Fail(N, At, QStringLiteral("A BTS without its BHS"));
        if (FBatchMessages == 0)
            Fail(N, At, QStringLiteral("A batch without a message (no MSH)"));
        CheckCount(Segment, FBatchMessages, "BTS-1 is not the batch's message count");
        FInBatch = false;
        return;
    }
    if (IsHL7ID(ID, "FTS")) {
        if (!FInFile || FInBatch)
            Fail(N, At, QStringLiteral("An FTS without its FHS, or inside a batch"));
        if (FFileMessages == 0)
            Fail(N, At, QStringLiteral("A file without a message (no MSH)"));
        CheckCount(Segment, FFileBatches, "FTS-1 is not the file's batch count");
        FInFile = false;
        return;
    }
    if (!FSeenMessage)
        Fail(N, At, QStringLiteral("A segment before the first MSH"));
}

bool TZOLTHL7Reader::Next(THL7Segment &Segment) {
    QByteArrayView Piece;
    while (true) {
        if (!FSplitter->Next(Piece)) {
            if (FUnterminated)
                Fail(FNumber, FLastOffset, QStringLiteral("The file ends inside a segment"));
            if (FInBatch || FInFile)
                Fail(FHeaderNumber, FHeaderOffset,
                     QStringLiteral("The file ends before the BTS or FTS that closes its header"));
            if (!FSeenMessage)
                Fail(FNumber, FLastOffset, QStringLiteral("The file holds no MSH"));
            return false;
        }
        if (!Piece.isEmpty())
            break;
    }
    if (FUnterminated)
        Fail(FNumber, FLastOffset, QStringLiteral("The file ends inside a segment"));
    ++FNumber;
    FLastOffset = FSplitter->Offset();
    FUnterminated = !FSplitter->Terminated();
    const bool IDOK =
        Piece.size() >= 3 && IsAlphaNum(Piece[0]) && IsAlphaNum(Piece[1]) && IsAlphaNum(Piece[2]);
    if (!IDOK)
        Fail(FNumber, FLastOffset, QStringLiteral("The segment has no three-character ID"));
    const bool Header = IsHeaderID(Piece.first(3));
    if (Header) {
        if (Piece.size() < 4)
            Fail(FNumber, FLastOffset, QStringLiteral("The header has no field separator"));
        FSeparators.Field = Piece[3];
    } else if (Piece.size() > 3 && Piece[3] != FSeparators.Field) {
        Fail(FNumber, FLastOffset, QStringLiteral("The segment's ID is not followed by a field"));
    }
    Segment.Assign(Piece, FSeparators.Field, FNumber, FLastOffset);
    Check(Segment);
    if (Header) {
        const QByteArrayView E = Segment.Field(2);
        FSeparators.Component = E[0];
        FSeparators.Repetition = E[1];
        FSeparators.Escape = E[2];
        FSeparators.Subcomponent = E[3];
    }
    return true;
}

void TZOLTHL7Reader::Decode(QByteArrayView Value, const THL7Separators &S, QByteArray &Out) {
    // resize keeps the buffer that clear would free: values are decoded one after another.
    Out.resize(0);
    const char *P = Value.data();
    const qsizetype Size = Value.size();
    qsizetype i = 0;
    while (i < Size) {
        const void *Hit = std::memchr(P + i, S.Escape, std::size_t(Size - i));
        if (!Hit) {
            Append(Out, P + i, Size - i);
            return;
        }
        const qsizetype At = static_cast<const char *>(Hit) - P;
        Append(Out, P + i, At - i);
        const void *Close = std::memchr(P + At + 1, S.Escape, std::size_t(Size - At - 1));
        if (!Close) {
            Append(Out, P + At, Size - At);
            return;
        }
        const qsizetype End = static_cast<const char *>(Close) - P;
        if (!DecodeEscape(QByteArrayView(P + At + 1, End - At - 1), S, Out))
            Append(Out, P + At, End - At + 1);
        i = End + 1;
    }
}

QByteArrayView TZOLTHL7Reader::Decoded(QByteArrayView Value, const THL7Separators &Separators,
                                       QByteArray &Buffer) {
    // Values are short: a plain loop beats the library call.
    const char *P = Value.data();
    qsizetype i = 0;
    while (i < Value.size() && P[i] != Separators.Escape)
        ++i;
    if (i == Value.size())
        return Value;
    Decode(Value, Separators, Buffer);
    return Buffer;
}
