/*
 * Holds a parse's input in one of three states: plain bytes cut at line ends as they are walked,
 * bytes with a table of pieces, or edited lines of text. Next walks all three, and counting and
 * indexed reading of plain bytes are built on it. SetBytes drops the other two states, and
 * SetLines and SetPieces go through it. The changing methods go through Edited, which marks the
 * bytes stale so that Bytes joins them again when next asked. Views point into the held bytes, so
 * they end when those are replaced or joined again.
 */
#include "EDI/uZOLTFlatFileLines.h"

#include "RTL/CodePage.h"

#include <cstring>

TZOLTFlatFileLines::TZOLTFlatFileLines(QByteArray Bytes)
    : FBytes(std::move(Bytes)) {}

TZOLTFlatFileLines::~TZOLTFlatFileLines() = default;

QByteArray TZOLTFlatFileLines::CodePageBytes(const QByteArray &Raw) {
    // Only text with a byte-order mark is decoded; other bytes are the code page's already.
    for (TTextEncoding Marked :
         {TTextEncoding::UTF8, TTextEncoding::Unicode, TTextEncoding::BigEndianUnicode})
        if (Raw.startsWith(EncodingPreamble(Marked)))
            return StringToWindows1252(DecodeTextWithBOM(Raw));
    return Raw;
}

namespace {

QByteArray JoinedLines(const TStrings &Data) {
    QByteArray Bytes;
    for (int i = 0; i < Data.Count(); ++i) {
        if (i > 0)
            Bytes += '\n';
        Bytes += StringToWindows1252(Data.Get(i));
    }
    return Bytes;
}

} // namespace

QByteArray TZOLTFlatFileLines::BytesOf(const TStrings &Data) {
    if (const auto *Lines = dynamic_cast<const TZOLTFlatFileLines *>(&Data))
        return Lines->Bytes();
    return JoinedLines(Data);
}

TZOLTFlatFileLines &TZOLTFlatFileLines::Of(TStrings &Data, TZOLTFlatFileLines &Own) {
    if (auto *Lines = dynamic_cast<TZOLTFlatFileLines *>(&Data))
        return *Lines;
    Own.SetBytes(JoinedLines(Data));
    // An empty last line needs this: "A" and "" join to "A\n", which cut as plain bytes gives one
    // line; with the flag set Next gives the empty one too.
    Own.SetLastLineEnded(true);
    return Own;
}

QByteArrayView TZOLTFlatFileLines::FirstLine(const TStrings &Data, QByteArray &Own) {
    if (const auto *Lines = dynamic_cast<const TZOLTFlatFileLines *>(&Data)) {
        TCursor Cursor;
        QByteArrayView Line;
        return Lines->Next(Cursor, Line) ? Line : QByteArrayView();
    }
    Own = Data.Count() > 0 ? StringToWindows1252(Data.Get(0)) : QByteArray();
    return Own;
}

const QByteArray &TZOLTFlatFileLines::Bytes() const {
    if (FBytesStale) {
        FBytesStale = false;
        FBytes = JoinedLines(*FEdited);
    }
    return FBytes;
}

void TZOLTFlatFileLines::SetBytes(QByteArray Bytes) {
    FEdited.reset();
    FPieces.reset();
    FBytesStale = false;
    FBytes = std::move(Bytes);
    FCount = -1;
    FHaveLast = false;
}

void TZOLTFlatFileLines::SetLines(QByteArray Text) {
    // In place: the text only gets shorter.
    const qsizetype Size = Text.size();
    const bool Ended = Size > 0 && (Text.back() == '\n' || Text.back() == '\r');
    if (Text.contains('\r') || Ended) {
        char *P = Text.data();
        qsizetype Out = 0;
        // "A\r\nB\r\n" becomes "A\nB\n" here, and the last LF is then dropped as Out goes from 4
        // to 3. "A\n\n" keeps one LF, which still tells of its empty second line.
        for (qsizetype i = 0; i < Size; ++i) {
            if (P[i] == '\r') {
                if (i + 1 < Size && P[i + 1] == '\n')
                    ++i;
                P[Out++] = '\n';
            } else {
                P[Out++] = P[i];
            }
        }
        if (Ended)
            --Out;
        Text.truncate(Out);
    }
    SetBytes(std::move(Text));
    FLastLineEnded = Ended;
}

void TZOLTFlatFileLines::SetPieces(QByteArray Bytes, std::vector<TPiece> Pieces) {
    // Comes first, since it drops any pieces and count. Each piece must lie inside Bytes, because
    // Next makes its view straight from Offset and Size.
    SetBytes(std::move(Bytes));
    FCount = int(Pieces.size());
    FPieces = std::make_unique<std::vector<TPiece>>(std::move(Pieces));
}

bool TZOLTFlatFileLines::Next(TCursor &Cursor, QByteArrayView &Piece) const {
    const QByteArray &Data = Bytes();
    if (FPieces || FEdited) {
        // The count ends the walk, not the bytes: an empty last edited line starts at the very end
        // of them.
        if (Cursor.Index >= GetCount())
            return false;
        if (FPieces) {
            const TPiece &P = (*FPieces)[size_t(Cursor.Index)];
            Piece = QByteArrayView(Data.constData() + P.Offset, qsizetype(P.Size));
        } else {
            // Edited lines were joined again by LF.
            const char *Begin = Data.constData() + Cursor.At;
            const void *End = std::memchr(Begin, '\n', size_t(Data.size() - Cursor.At));
            const qsizetype Size =
                End ? static_cast<const char *>(End) - Begin : Data.size() - Cursor.At;
            Piece = QByteArrayView(Begin, Size);
            Cursor.At += Size + 1;
        }
        ++Cursor.Index;
        return true;
    }
    const qsizetype Size = Data.size();
    const char *Begin = Data.constData();
    if (Cursor.At >= Size) {
        // Joined lines that end with a line end: the last line is empty.
        if (!FLastLineEnded || Cursor.At != Size || Size == 0 ||
            (Begin[Size - 1] != '\n' && Begin[Size - 1] != '\r'))
            return false;
        Piece = QByteArrayView(Begin + Size, qsizetype(0));
        Cursor.At = Size + 1;
        ++Cursor.Index;
        return true;
    }
    // The next CR and the next LF, each found once and kept until passed.
    auto NextOf = [&](qsizetype &Cache, char C) {
        // Size stands for none and is not below Cursor.At while bytes are left, so an absent kind
        // is searched for once. In "A\r\nB" the CR is at 1 and the LF at 2: the line ends at 1,
        // the next starts at 3, and both are then searched anew.
        if (Cache < Cursor.At) {
            const void *P = std::memchr(Begin + Cursor.At, C, size_t(Size - Cursor.At));
            Cache = P ? static_cast<const char *>(P) - Begin : Size;
        }
        return Cache;
    };
    const qsizetype End = std::min(NextOf(Cursor.NextCR, '\r'), NextOf(Cursor.NextLF, '\n'));
    Piece = QByteArrayView(Begin + Cursor.At, End - Cursor.At);
    qsizetype After = End;
    if (End < Size)
        After += Begin[End] == '\r' && End + 1 < Size && Begin[End + 1] == '\n' ? 2 : 1;
    Cursor.At = After;
    ++Cursor.Index;
    return true;
}

QByteArrayView TZOLTFlatFileLines::PieceAt(int Index) const {
    if (Index < 0 || Index >= GetCount())
        ListIndexError(Index);
    if (FPieces) {
        const TPiece &P = (*FPieces)[size_t(Index)];
        return QByteArrayView(FBytes.constData() + P.Offset, qsizetype(P.Size));
    }
    // FLast.Index is one past the piece last read. A smaller index starts again from the top;
    // reading forward goes on from there.
    if (!FHaveLast || FLast.Index - 1 > Index) {
        FLast = TCursor();
        FHaveLast = false;
    }
    if (FHaveLast && FLast.Index - 1 == Index)
        return FLastPiece;
    while (Next(FLast, FLastPiece))
        if (FLast.Index - 1 == Index)
            break;
    FHaveLast = true;
    return FLastPiece;
}

QString TZOLTFlatFileLines::Get(int Index) const {
    if (FEdited)
        return FEdited->Get(Index);
    return Windows1252ToString(PieceAt(Index).toByteArray());
}

int TZOLTFlatFileLines::GetCount() const {
    if (FEdited)
        return FEdited->Count();
    if (FCount < 0) {
        // Only plain bytes get here, and for them Next does not ask for the count, so the two
        // cannot call each other without end.
        TCursor Cursor;
        QByteArrayView Piece;
        int Count = 0;
        while (Next(Cursor, Piece))
            ++Count;
        FCount = Count;
    }
    return FCount;
}

TStringList &TZOLTFlatFileLines::Edited() {
    if (!FEdited) {
        auto Lines = std::make_unique<TStringList>();
        // Copied before FEdited is set, as Get and GetCount read the new list from then on.
        for (int i = 0; i < GetCount(); ++i)
            Lines->Add(Get(i));
        FEdited = std::move(Lines);
        FPieces.reset();
        FLastLineEnded = true;
        FHaveLast = false;
        FCount = -1;
    }
    // Set on each call, so every change must fetch the list through Edited: one made through a
    // kept reference after Bytes ran would not reach the bytes.
    FBytesStale = true;
    return *FEdited;
}

void TZOLTFlatFileLines::Put(int Index, const QString &S) {
    Edited().Put(Index, S);
}

void TZOLTFlatFileLines::Insert(int Index, const QString &S) {
    Edited().Insert(Index, S);
}

void TZOLTFlatFileLines::Delete(int Index) {
    Edited().Delete(Index);
}

void TZOLTFlatFileLines::Clear() {
    Edited().Clear();
}
