/*
 * Reads an X12 interchange segment by segment from a device and checks its envelope on the way.
 * The first call to Next learns the separators from the fixed-width ISA and sets up the splitter;
 * after that NextPiece cuts the text, Segment.Assign finds the elements, and Check moves a state
 * through interchange, group and set while comparing counts and control numbers. Faults are thrown
 * as EANSIX12v5010ReaderError. Segments are views into the text rather than copies, so a caller
 * must use or copy them before reading on. VisitX12Segments wraps this loop for the file classes
 * and turns the exception into a callback.
 */
#include "EDI/uANSIX12v5010Reader.h"

#include "EDI/uZOLTFlatFileSplitter.h"

#include "RTL/CodePage.h"
#include "RTL/Strings.h"

#include <QBuffer>
#include <QIODevice>

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// ISA01 to ISA16 are fixed-width: the interchange's only self-describing part.
constexpr int ISAWidths[16] = {2, 10, 2, 10, 2, 15, 2, 15, 6, 4, 1, 5, 9, 1, 1, 1};

bool IsLineBreak(char C) {
    return C == '\r' || C == '\n';
}

// Letters, digits and the blank: a separator among these would cut ordinary values apart.
bool IsDataCharacter(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == ' ';
}

// Segment IDs are two or three letters: compared without a library call.
template <std::size_t N> bool IsID(QByteArrayView ID, const char (&Name)[N]) {
    // N counts the literal's closing zero, so "ISA" has N = 4 and is compared with IDs of length
    // 3.
    if (ID.size() != qsizetype(N - 1))
        return false;
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (ID[qsizetype(i)] != Name[i])
            return false;
    return true;
}

bool IsBlank(QByteArrayView Text) {
    for (char C : Text)
        if (C != ' ' && C != '\t' && !IsLineBreak(C))
            return false;
    return true;
}

} // namespace

EANSIX12v5010ReaderError::~EANSIX12v5010ReaderError() = default;

// -- TANSIX12v5010Segment

void TANSIX12v5010Segment::Assign(QByteArrayView Text, char Element, qint64 Number, qint64 Offset) {
    // Only the view is kept, so the bytes behind Text must outlive the use of the segment.
    FText = Text;
    FNumber = Number;
    FOffset = Offset;
    FEnds.clear();
    FBreak = -1;
    // Elements are short: one pass beats a library call per element, and finds a line break
    // (which a separator never is) on the way.
    const char *P = Text.data();
    // FEnds receives the end of each element. "SE*4*0001" gives 2, 4 and 9, from which Element(1)
    // takes the one character at index 3.
    const qsizetype Size = Text.size();
    for (qsizetype i = 0; i < Size; ++i) {
        if (P[i] == Element) {
            FEnds.push_back(i);
        } else if (static_cast<unsigned char>(P[i]) <= '\r' && IsLineBreak(P[i])) {
            FBreak = i;
            break;
        }
    }
    FEnds.push_back(FBreak >= 0 ? FBreak : Size);
}

// Index 0 is the segment ID, so index n is the element numbered n. An index past the last element
// gives an empty view, which makes a missing element read like an empty one.
QByteArrayView TANSIX12v5010Segment::Element(int Index) const {
    if (Index < 0 || Index >= int(FEnds.size()))
        return {};
    const qsizetype Start = Index == 0 ? 0 : FEnds[Index - 1] + 1;
    return FText.sliced(Start, FEnds[Index] - Start);
}

// Index counts from 0, and each separator passed lowers it until the wanted part is reached. In
// "A::B" part 1 is empty and part 2 is "B"; an index past the last part gives a null view.
QByteArrayView TANSIX12v5010Segment::Part(QByteArrayView Value, char Separator, int Index) {
    const char *P = Value.data();
    const qsizetype Size = Value.size();
    qsizetype Start = 0;
    for (qsizetype i = 0; i < Size; ++i) {
        if (P[i] != Separator)
            continue;
        if (Index == 0)
            return QByteArrayView(P + Start, i - Start);
        --Index;
        Start = i + 1;
    }
    return Index == 0 ? QByteArrayView(P + Start, Size - Start) : QByteArrayView();
}

// One more than the number of separators, so "A::B" has 3 parts and a trailing separator adds an
// empty one. An empty value has none.
int TANSIX12v5010Segment::PartCount(QByteArrayView Value, char Separator) {
    if (Value.isEmpty())
        return 0;
    int Count = 1;
    for (char C : Value)
        Count += C == Separator;
    return Count;
}

// -- TANSIX12v5010Reader

TANSIX12v5010Reader::TANSIX12v5010Reader(QIODevice &Device)
    : FDevice(Device) {}

TANSIX12v5010Reader::~TANSIX12v5010Reader() = default;

// Does not return, and its callers rely on that: what follows a call to Fail may assume the
// condition held.
void TANSIX12v5010Reader::Fail(qint64 Number, qint64 Offset, const QString &Reason) const {
    throw EANSIX12v5010ReaderError(Number, Offset, Reason);
}

void TANSIX12v5010Reader::Start() {
    // The ISA decides how the rest is cut: its 106th character is the terminator, unless the
    // line ends after 105 and every line is a segment.
    QByteArray Head = FDevice.peek(ISALength + 3);
    // peek leaves the bytes in the device, because the splitter must still deliver the ISA as the
    // first segment. Only a UTF-8 byte order mark is really consumed, as the ISA would otherwise
    // not be found at the start.
    if (Head.startsWith("\xEF\xBB\xBF")) {
        FDevice.read(3);
        Head = FDevice.peek(ISALength + 3);
    }
    if (!Head.startsWith("ISA"))
        Fail(1, 0, QStringLiteral("The interchange does not start with ISA"));
    qsizetype LineLength = 0;
    while (LineLength < Head.size() && !IsLineBreak(Head.at(LineLength)))
        ++LineLength;
    if (LineLength < ISALength) {
        // No line break was met, so the data itself ran out; in the other case a line break came
        // too early.
        if (LineLength == Head.size())
            Fail(1, 0, QStringLiteral("The interchange ends inside the ISA"));
        Fail(1, 0, QStringLiteral("The ISA is not 16 elements at their fixed widths"));
    }
    const QByteArrayView ISA = QByteArrayView(Head).first(ISALength);
    const char Element = ISA.at(3);
    // At stands on the separator in front of each element. ISA01 is two wide, so its separator is
    // at 3, its value at 4 and 5, and the next separator at 6; the walk ends at 105.
    qsizetype At = 3;
    for (int Width : ISAWidths) {
        // Two separators at the end mean ISA16 is empty. This must come before the width checks,
        // which would also fail but with a less exact message.
        if (At == ISALength - 2 && ISA.at(At) == Element && ISA.at(At + 1) == Element)
            Fail(1, 0, QStringLiteral("No component element separate found!"));
        if (ISA.at(At) != Element)
            Fail(1, 0, QStringLiteral("The ISA is not 16 elements at their fixed widths"));
        // A separator inside the value means the element is shorter than its width, even if the
        // next separator happens to be in place.
        for (qsizetype i = At + 1; i <= At + Width; ++i)
            if (ISA.at(i) == Element)
                Fail(1, 0, QStringLiteral("The ISA is not 16 elements at their fixed widths"));
        At += Width + 1;
    }
    FSeparators.Element = Element;
    // 0 stands for "no terminator character", the mode in which each line is a segment.
    FSeparators.Terminator = LineLength > ISALength ? Head.at(ISALength) : 0;
    // Without ISA16 the terminator stands in its place and the next segment's first letter
    // would pass for the terminator.
    if (IsDataCharacter(FSeparators.Terminator) && !IsDataCharacter(ISA.at(ISALength - 1)))
        Fail(1, 0, QStringLiteral("No component element separate found!"));
    FSeparators.Component = ISA.at(ISALength - 1);
    // From 00501 on ISA11 is the repetition separator; before, the standards identifier.
    const std::string_view Version(ISA.data() + 84, 5);
    // The version has five digits, so comparing text gives the order of the numbers. For "00401"
    // the result is 0, and the character in ISA11, often a 'U', is not judged as a separator
    // below.
    FSeparators.Repetition = Version >= std::string_view("00501") ? ISA.at(82) : 0;
    const char Seps[] = {FSeparators.Element, FSeparators.Terminator, FSeparators.Component,
                         FSeparators.Repetition};
    // Absent separators are 0 and may coincide; those present must all differ.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (Seps[i] && Seps[i] == Seps[j])
                Fail(1, 0, QStringLiteral("The ISA's separators are not valid"));
    // A separator is never a character values are made of, nor a line break.
    for (char C : Seps)
        if (C && (IsDataCharacter(C) || IsLineBreak(C)))
            Fail(1, 0, QStringLiteral("The ISA's separators are not valid"));
    // Large chunks: a piece is a segment, and each refill costs a device read.
    FSplitter = std::make_unique<TZOLTFlatFileSplitter>(FDevice, FSeparators.Terminator, 1 << 20);
    FState = TState::Interchange;
}

bool TANSIX12v5010Reader::NextPiece(QByteArrayView &Piece, qint64 &Offset, bool &Terminated) {
    while (FSplitter->Next(Piece)) {
        Offset = FSplitter->Offset();
        // Kept for the faults found at the end of the data, which have no segment of their own to
        // point to.
        FEndOffset = Offset + Piece.size() + (FSplitter->Terminated() ? 1 : 0);
        if (!FSeparators.Terminator) {
            // The end of the line closes the segment, so none counts as unterminated in this mode.
            Terminated = true;
            if (IsBlank(Piece))
                continue;
            return true;
        }
        // Line breaks between segments are layout, not data.
        while (!Piece.isEmpty() && IsLineBreak(Piece.front())) {
            Piece = Piece.sliced(1);
            ++Offset;
        }
        Terminated = FSplitter->Terminated();
        // Only blanks after the last terminator: the end.
        if (!Terminated && IsBlank(Piece))
            return false;
        // Nothing stood between two terminators except perhaps line breaks; such a piece is passed
        // over without getting a segment number.
        if (Piece.isEmpty() && Terminated)
            continue;
        return true;
    }
    return false;
}

bool TANSIX12v5010Reader::Next(TANSIX12v5010Segment &Segment) {
    // An unterminated segment is handed out first and its fault raised on the following call, so
    // the caller still gets its text.
    if (FUnterminated)
        Fail(FUnterminatedNumber, FUnterminatedOffset,
             QStringLiteral("Missing segment terminator"));
    if (FState == TState::Start)
        Start();
    QByteArrayView Piece;
    qint64 Offset = 0;
    bool Terminated = true;
    if (!NextPiece(Piece, Offset, Terminated)) {
        switch (FState) {
        case TState::Done:
            return false;
        // The cases need no break because Fail throws. The state tells which trailer is due first:
        // inside a set it is the SE, even though GE and IEA are missing too.
        case TState::Set:
            Fail(FNumber + 1, FEndOffset, QStringLiteral("Missing SE"));
        case TState::Group:
            Fail(FNumber + 1, FEndOffset, QStringLiteral("Missing GE"));
        default:
            Fail(FNumber + 1, FEndOffset, QStringLiteral("Missing IEA"));
        }
    }
    ++FNumber;
    Segment.Assign(Piece, FSeparators.Element, FNumber, Offset);
    if (Segment.FBreak >= 0) {
        // A line ends inside the segment: what came before is a segment without terminator.
        Segment.Assign(Piece.first(Segment.FBreak), FSeparators.Element, FNumber, Offset);
        Terminated = false;
    }
    Segment.FTerminated = Terminated;
    // Number and offset are remembered because the fault must point at this segment when it is
    // raised later.
    if (!Terminated) {
        FUnterminated = true;
        FUnterminatedNumber = FNumber;
        FUnterminatedOffset = Offset;
    }
    // Runs after Segment is filled in, so when it throws, the caller's object already holds the
    // segment at fault; VisitX12Segments depends on this order.
    Check(Segment);
    return true;
}

void TANSIX12v5010Reader::CheckCount(const TANSIX12v5010Segment &Segment, int Index,
                                     qint64 Expected, const char *Reason) const {
    const QByteArrayView Text = Segment.Element(Index);
    QString Detail;
    if (!FlatFileCountMatches(Text, Expected, Detail))
        throw EANSIX12v5010ReaderError(Segment.Number(), Segment.Offset(), QLatin1String(Reason),
                                       Detail);
}

// Compares the bytes as they stand, so "0001" and "1" do not match.
void TANSIX12v5010Reader::CheckControl(const TANSIX12v5010Segment &Segment, int Index,
                                       const QByteArray &Expected, const char *Reason) const {
    if (Segment.Element(Index) != QByteArrayView(Expected))
        Fail(Segment.Number(), Segment.Offset(), QLatin1String(Reason));
}

void TANSIX12v5010Reader::Check(const TANSIX12v5010Segment &Segment) {
    const QByteArrayView ID = Segment.ID();
    auto OutOfPlace = [&] {
        Fail(Segment.Number(), Segment.Offset(),
             FState == TState::Done ? QStringLiteral("Text after IEA")
                                    : QStringLiteral("Envelope segment out of place"));
    };
    // Comes before the tests by ID, so even a second ISA after the IEA is reported as text after
    // it.
    if (FState == TState::Done)
        OutOfPlace();
    if (IsID(ID, "ISA")) {
        if (Segment.Number() != 1)
            OutOfPlace();
        // The control number is copied because the segment is only a view and the value is needed
        // until the IEA.
        FISAControl = Segment.Element(13).toByteArray();
        FGroupCount = 0;
    } else if (IsID(ID, "GS")) {
        if (FState != TState::Interchange)
            OutOfPlace();
        FGSControl = Segment.Element(6).toByteArray();
        FSetCount = 0;
        ++FGroupCount;
        FState = TState::Group;
    } else if (IsID(ID, "ST")) {
        if (FState != TState::Group)
            OutOfPlace();
        FSTControl = Segment.Element(2).toByteArray();
        FSTNumber = Segment.Number();
        ++FSetCount;
        FState = TState::Set;
    } else if (IsID(ID, "SE")) {
        if (FState != TState::Set)
            OutOfPlace();
        // Both ends count: an ST that is segment 3 and an SE that is segment 10 make 10 - 3 + 1 =
        // 8.
        CheckCount(Segment, 1, Segment.Number() - FSTNumber + 1,
                   "SE01 is not the number of segments from ST to SE");
        CheckControl(Segment, 2, FSTControl, "SE02 does not match ST02");
        FState = TState::Group;
    } else if (IsID(ID, "GE")) {
        if (FState != TState::Group)
            OutOfPlace();
        CheckCount(Segment, 1, FSetCount,
                   "GE01 is not the number of transaction sets in the group");
        CheckControl(Segment, 2, FGSControl, "GE02 does not match GS06");
        // Back at interchange level, where another GS or the IEA may follow.
        FState = TState::Interchange;
    } else if (IsID(ID, "IEA")) {
        if (FState != TState::Interchange)
            OutOfPlace();
        CheckCount(Segment, 1, FGroupCount,
                   "IEA01 is not the number of functional groups in the interchange");
        CheckControl(Segment, 2, FISAControl, "IEA02 does not match ISA13");
        FState = TState::Done;
    } else if (FState != TState::Set && !(IsID(ID, "TA1") && FState == TState::Interchange)) {
        // A TA1 gets past this at interchange level, before the first group as well as after a GE;
        // any other segment needs an open set.
        Fail(Segment.Number(), Segment.Offset(),
             QStringLiteral("Segment outside a transaction set"));
    }
}

// -- the file classes' walk

QByteArray JoinX12Lines(TStrings &Data, bool FreeLines) {
    // Line breaks go between the lines and not after the last. With FreeLines each line is emptied
    // once copied, so the text is not held twice in full; the number of lines stays the same.
    QByteArray Bytes;
    for (int i = 0; i < Data.Count(); ++i) {
        if (i > 0)
            Bytes += '\n';
        Bytes += StringToWindows1252(Data.Get(i));
        if (FreeLines)
            Data.Put(i, QString());
    }
    return Bytes;
}

// Bytes is read in place, so Visit must leave it unchanged. Only reader faults go to OnFault;
// other exceptions pass through to the caller.
void VisitX12Segments(
    QByteArray &Bytes,
    const std::function<void(const TANSIX12v5010Segment &, const TANSIX12v5010Separators &)> &Visit,
    const std::function<void(const EANSIX12v5010ReaderError &)> &OnFault) {
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    TANSIX12v5010Reader Reader(Buffer);
    TANSIX12v5010Segment Segment;
    qint64 Visited = 0;
    try {
        while (Reader.Next(Segment)) {
            Visited = Segment.Number();
            Visit(Segment, Reader.Separators());
        }
    } catch (const EANSIX12v5010ReaderError &E) {
        // A segment that failed its own check was filled in but not visited, so it is visited now,
        // ahead of the fault: an SE numbered 10 with a wrong count finds Visited at 9. An
        // unterminated segment was visited before its fault came, and the second test keeps it
        // from being visited twice.
        if (Segment.Number() == E.SegmentNumber() && Segment.Number() > Visited)
            Visit(Segment, Reader.Separators());
        OnFault(E);
    }
}
