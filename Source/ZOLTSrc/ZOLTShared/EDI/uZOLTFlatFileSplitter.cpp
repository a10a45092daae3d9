/*
 * Cuts a stream into lines or records through one sliding buffer. Next searches from the first
 * byte not yet handed out and calls Fill when it finds no ending; Fill moves the rest to the front
 * and appends a chunk, so places in the buffer change while FBufferOffset + FPos stays the place
 * in the stream. TakeByteOrderMark has to come before the first Next to see the start. A check of
 * stated counts and an error that carries a fault's place serve the readers.
 */
#include "EDI/uZOLTFlatFileSplitter.h"

#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cstring>

TZOLTFlatFileSplitter::TZOLTFlatFileSplitter(QIODevice &Device, char Terminator, int ChunkSize)
    : FDevice(Device)
    , FTerminator(Terminator)
    , FChunkSize(ChunkSize > 0 ? ChunkSize : DefaultChunkSize) {
    // Room for a chunk beside what is left of the last one, so a refill does not reallocate.
    FBuffer.reserve(qsizetype(FChunkSize) * 2);
}

bool TZOLTFlatFileSplitter::Fill() {
    if (FEnd)
        return false;
    // Both count from the old front, and a value of the old size, meaning none, would hide an
    // ending in the new bytes.
    FNextCR = FNextLF = -1;
    // What is left moves to the front, so the buffer never grows beyond a piece and a chunk.
    if (FPos > 0) {
        // Moved by hand: remove() would give up the room at the front and reallocate each time.
        const qsizetype Left = FBuffer.size() - FPos;
        char *Data = FBuffer.data();
        std::memmove(Data, Data + FPos, size_t(Left));
        FBuffer.truncate(Left);
        // With FPos 10 and 4 bytes left, the offset grows by 10 as FPos drops to 0, so their sum
        // is unchanged.
        FBufferOffset += FPos;
        FPos = 0;
    }
    const qsizetype Old = FBuffer.size();
    FBuffer.resize(Old + FChunkSize);
    const qint64 Got = FDevice.read(FBuffer.data() + Old, FChunkSize);
    FBuffer.resize(Old + (Got > 0 ? Got : 0));
    // A short read is not the end; 0 and the error answer -1 both are, and FEnd then keeps Fill
    // from reading the device again.
    if (Got <= 0) {
        FEnd = true;
        return false;
    }
    return true;
}

QByteArray TZOLTFlatFileSplitter::TakeByteOrderMark() {
    // One read may bring fewer than three bytes, so it is repeated until the longest mark would
    // fit or the device ends.
    while (FBuffer.size() - FPos < 3 && Fill()) {
    }
    const QByteArrayView Rest(FBuffer.constData() + FPos, FBuffer.size() - FPos);
    qsizetype Length = 0;
    if (Rest.startsWith("\xEF\xBB\xBF"))
        Length = 3;
    else if (Rest.startsWith("\xFF\xFE") || Rest.startsWith("\xFE\xFF"))
        Length = 2;
    const QByteArray Mark = Rest.first(Length).toByteArray();
    // The mark still counts in the offsets: after a UTF-8 mark the first piece is at 3.
    FPos += Length;
    return Mark;
}

QByteArray TZOLTFlatFileSplitter::TakeRest() {
    QByteArray Rest = FBuffer.mid(FPos);
    FBuffer.clear();
    FNextCR = FNextLF = -1;
    FPos = 0;
    if (!FEnd)
        Rest += FDevice.readAll();
    FEnd = true;
    return Rest;
}

bool TZOLTFlatFileSplitter::Next(QByteArrayView &Piece) {
    qsizetype Scan = FPos;
    for (;;) {
        const char *Begin = FBuffer.constData();
        const qsizetype Size = FBuffer.size();
        const char *Found = nullptr;
        if (Scan < Size) {
            if (FTerminator) {
                Found =
                    static_cast<const char *>(std::memchr(Begin + Scan, FTerminator, Size - Scan));
            } else {
                // The next CR and the next LF, each found once and kept until passed: a file of
                // one kind of line break is not searched for the other at every line.
                auto NextOf = [&](qsizetype &Cache, char C) {
                    if (Cache < Scan) {
                        const void *P = std::memchr(Begin + Scan, C, size_t(Size - Scan));
                        Cache = P ? static_cast<const char *>(P) - Begin : Size;
                    }
                    return Cache;
                };
                const qsizetype At = std::min(NextOf(FNextCR, '\r'), NextOf(FNextLF, '\n'));
                if (At < Size)
                    Found = Begin + At;
            }
        }
        if (Found) {
            qsizetype At = Found - Begin;
            qsizetype EndingLength = 1;
            if (!FTerminator && *Found == '\r') {
                // A CR as the buffer's last byte may be the first half of CR LF.
                if (At + 1 == Size && !FEnd) {
                    // Fill moves the buffer, so the CR's place is kept as a distance from FPos,
                    // and the search finds it again with the byte after it in view. Without the
                    // wait, "A\r" and "\nB" in two chunks would give an empty line between A and
                    // B.
                    const qsizetype Kept = At - FPos;
                    Fill();
                    Scan = FPos + Kept;
                    if (FBuffer.size() > Scan + 1 || FEnd)
                        continue;
                }
                if (At + 1 < FBuffer.size() && FBuffer.at(At + 1) == '\n')
                    EndingLength = 2;
            }
            Begin = FBuffer.constData();
            Piece = QByteArrayView(Begin + FPos, At - FPos);
            FPieceOffset = FBufferOffset + FPos;
            FPos = At + EndingLength;
            FTerminated = true;
            ++FPieceNumber;
            return true;
        }
        const qsizetype Kept = Size - FPos;
        if (Fill()) {
            // Only the new bytes are searched: with a chunk size of 4, "ABCD" has no ending and
            // Kept is 4; once "EF~" is added the search goes on at 4 and finds the terminator at
            // 6.
            Scan = FPos + Kept;
            continue;
        }
        if (FPos >= FBuffer.size())
            return false;
        Piece = QByteArrayView(FBuffer.constData() + FPos, FBuffer.size() - FPos);
        FPieceOffset = FBufferOffset + FPos;
        FPos = FBuffer.size();
        FTerminated = false;
        ++FPieceNumber;
        return true;
    }
}

EZOLTFlatFileReaderError::EZOLTFlatFileReaderError(qint64 SegmentNumber, qint64 Offset,
                                                   const QString &Reason, const QString &Detail)
    : Exception(
          QStringLiteral("Segment %1 at offset %2: %3").arg(SegmentNumber).arg(Offset).arg(Reason))
    , FSegmentNumber(SegmentNumber)
    , FOffset(Offset)
    , FReason(Reason)
    , FDetail(Detail) {}

bool FlatFileCountMatches(QByteArrayView Text, qint64 Expected, QString &Detail) {
    qint64 Value = -1;
    // The whole text must be a number that fits: "12 " or an overflow counts as no number, while
    // "007" matches 7.
    const auto R = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    const bool Number =
        !Text.isEmpty() && R.ec == std::errc() && R.ptr == Text.data() + Text.size();
    if (Number && Value == Expected)
        return true;
    Detail = QStringLiteral("%1 found, %2 stated")
                 .arg(Expected)
                 .arg(Number ? QString::number(Value) : QStringLiteral("no number"));
    return false;
}

QString EZOLTFlatFileReaderError::MessageWithDetail() const {
    return FDetail.isEmpty() ? Message() : Message() + QStringLiteral(" (") + FDetail + u')';
}

EZOLTFlatFileReaderError::~EZOLTFlatFileReaderError() = default;
