#pragma once

#include "KVCoreGlobal.h"

#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

// Calls Visit(Part) for each part of Value cut at Separator, in one pass.
template <class F> void ForEachFlatFilePart(QByteArrayView Value, char Separator, F Visit) {
    const char *P = Value.data();
    qsizetype Start = 0;
    for (qsizetype i = 0; i < Value.size(); ++i)
        if (P[i] == Separator) {
            Visit(QByteArrayView(P + Start, i - Start));
            Start = i + 1;
        }
    Visit(QByteArrayView(P + Start, Value.size() - Start));
}

// A broken file met by a reader on the splitter: where (segment number, byte offset) and what,
// never a value. Detail adds what a count check found beside what the file states.
class KVCORE_EXPORT EZOLTFlatFileReaderError : public Exception {
public:
    EZOLTFlatFileReaderError(qint64 SegmentNumber, qint64 Offset, const QString &Reason,
                             const QString &Detail = QString());
    ~EZOLTFlatFileReaderError() override;
    KV_EXCEPTION_CLASS(EZOLTFlatFileReaderError)

    qint64 SegmentNumber() const { return FSegmentNumber; }
    qint64 Offset() const { return FOffset; }
    const QString &Reason() const { return FReason; }
    // Empty for most faults.
    const QString &Detail() const { return FDetail; }
    // The message with the detail after it, in brackets.
    QString MessageWithDetail() const;

private:
    qint64 FSegmentNumber;
    qint64 FOffset;
    QString FReason;
    QString FDetail;
};

// Whether Text states the count Expected; if not, Detail names both counts (the text as a
// number only: a count is all a reader's message may say of a value).
KVCORE_EXPORT bool FlatFileCountMatches(QByteArrayView Text, qint64 Expected, QString &Detail);

// Cuts a device's bytes into lines (ended by CR, LF or CR LF) or into records (ended by one
// terminator byte), reading 64 KiB at a time, so no reader holds a whole file as one buffer.
// A piece is a view into the splitter's buffer, valid until the next call to Next. An ending
// as the last byte gives no empty piece after it; an empty device gives none at all.
class KVCORE_EXPORT TZOLTFlatFileSplitter {
public:
    static constexpr int DefaultChunkSize = 64 * 1024;

    // Terminator 0: lines.
    explicit TZOLTFlatFileSplitter(QIODevice &Device, char Terminator = 0,
                                   int ChunkSize = DefaultChunkSize);

    // The next piece without its ending; false at the end.
    bool Next(QByteArrayView &Piece);
    // Whether the last piece ended with its ending (false for a last piece cut short).
    bool Terminated() const { return FTerminated; }
    // Byte offset of the last piece in the device, from where the splitter started.
    qint64 Offset() const { return FPieceOffset; }
    // 1-based number of the last piece.
    qint64 PieceNumber() const { return FPieceNumber; }

    // Skips a leading byte-order mark: answers the bytes it had (empty when there was none).
    QByteArray TakeByteOrderMark();
    // Everything not yet handed out, for text that is not split at bytes (UTF-16).
    QByteArray TakeRest();

private:
    // Reads another chunk after what is left; false when the device has no more.
    bool Fill();

    QIODevice &FDevice;
    char FTerminator;
    int FChunkSize;
    QByteArray FBuffer;
    qsizetype FPos = 0;
    qint64 FBufferOffset = 0;
    qint64 FPieceOffset = 0;
    qint64 FPieceNumber = 0;
    bool FEnd = false;
    bool FTerminated = false;
    // Where the next CR and LF stand in the buffer (its size: none there); -1 once stale.
    qsizetype FNextCR = -1;
    qsizetype FNextLF = -1;
};
