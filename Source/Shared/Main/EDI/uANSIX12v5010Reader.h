#pragma once

#include "KVCoreGlobal.h"

#include "EDI/uZOLTFlatFileSplitter.h"
#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TStrings;
class TZOLTFlatFileSplitter;

// A broken interchange.
class KVCORE_EXPORT EANSIX12v5010ReaderError : public EZOLTFlatFileReaderError {
public:
    using EZOLTFlatFileReaderError::EZOLTFlatFileReaderError;
    ~EANSIX12v5010ReaderError() override;
    KV_EXCEPTION_CLASS(EANSIX12v5010ReaderError)
};

struct TANSIX12v5010Separators {
    char Element = '*';
    // Zero: each line is a segment.
    char Terminator = '~';
    char Component = ':';
    // Zero before 00501, where ISA11 is the standards identifier.
    char Repetition = 0;
};

// One segment as views into the reader's buffer, valid until the next call to Next.
class KVCORE_EXPORT TANSIX12v5010Segment {
public:
    // Without its terminator.
    QByteArrayView Text() const { return FText; }
    QByteArrayView ID() const { return Element(0); }
    // Elements after the ID count from 1; absent ones are empty.
    int ElementCount() const { return int(FEnds.size()); }
    QByteArrayView Element(int Index) const;
    qint64 Number() const { return FNumber; }
    qint64 Offset() const { return FOffset; }
    // False for text after the last terminator of a line or of the file.
    bool Terminated() const { return FTerminated; }

    // The Index-th (from 0) of the values Value holds between Separators; empty past the last.
    static QByteArrayView Part(QByteArrayView Value, char Separator, int Index);
    static int PartCount(QByteArrayView Value, char Separator);
    // Calls Visit(Part) for each part of Value cut at Separator, in one pass.
    template <class F> static void ForEachPart(QByteArrayView Value, char Separator, F Visit) {
        ForEachFlatFilePart(Value, Separator, Visit);
    }

private:
    friend class TANSIX12v5010Reader;
    void Assign(QByteArrayView Text, char Element, qint64 Number, qint64 Offset);

    QByteArrayView FText;
    // End of element i; element i starts after the end of i - 1 and its separator.
    std::vector<qsizetype> FEnds;
    qint64 FNumber = 0;
    qint64 FOffset = 0;
    bool FTerminated = true;
    qsizetype FBreak = -1;
};

// Reads an X12 5010 interchange from a device a piece at a time: the separators from the ISA,
// then each segment with the envelope checked as it goes (ISA, GS, ST and their closing SE, GE,
// IEA with counts and control numbers). Any fault raises EANSIX12v5010ReaderError; a
// segment without terminator is handed out first and the fault raised on the next call.
class KVCORE_EXPORT TANSIX12v5010Reader {
public:
    explicit TANSIX12v5010Reader(QIODevice &Device);
    ~TANSIX12v5010Reader();
    TANSIX12v5010Reader(const TANSIX12v5010Reader &) = delete;
    TANSIX12v5010Reader &operator=(const TANSIX12v5010Reader &) = delete;

    // False once IEA has been read and nothing but line breaks follows.
    bool Next(TANSIX12v5010Segment &Segment);
    // Valid once the first segment (the ISA) has been read.
    const TANSIX12v5010Separators &Separators() const { return FSeparators; }

    static constexpr int ISALength = 105;

private:
    void Start();
    bool NextPiece(QByteArrayView &Piece, qint64 &Offset, bool &Terminated);
    void CheckCount(const TANSIX12v5010Segment &Segment, int Index, qint64 Expected,
                    const char *Reason) const;
    void CheckControl(const TANSIX12v5010Segment &Segment, int Index, const QByteArray &Expected,
                      const char *Reason) const;
    void Check(const TANSIX12v5010Segment &Segment);
    [[noreturn]] void Fail(qint64 Number, qint64 Offset, const QString &Reason) const;

    enum class TState { Start, Interchange, Group, Set, Done };

    QIODevice &FDevice;
    std::unique_ptr<TZOLTFlatFileSplitter> FSplitter;
    TANSIX12v5010Separators FSeparators;
    TState FState = TState::Start;
    qint64 FNumber = 0;
    qint64 FEndOffset = 0;
    bool FUnterminated = false;
    qint64 FUnterminatedNumber = 0;
    qint64 FUnterminatedOffset = 0;
    QByteArray FISAControl, FGSControl, FSTControl;
    qint64 FSTNumber = 0;
    qint64 FSetCount = 0;
    qint64 FGroupCount = 0;
};

// A file's lines as the bytes the reader reads, joined by line breaks; FreeLines empties each
// line once it is taken.
KVCORE_EXPORT QByteArray JoinX12Lines(TStrings &Data, bool FreeLines);
// Reads Bytes through the reader for the file classes: Visit gets every segment read, and the
// one at fault too when the reader had cut it, so a viewer shows how far the file went; the
// fault goes to OnFault.
KVCORE_EXPORT void VisitX12Segments(
    QByteArray &Bytes,
    const std::function<void(const TANSIX12v5010Segment &, const TANSIX12v5010Separators &)> &Visit,
    const std::function<void(const EANSIX12v5010ReaderError &)> &OnFault);
