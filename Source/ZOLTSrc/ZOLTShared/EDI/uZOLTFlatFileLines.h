#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Strings.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <vector>

// A parse's input as the formats read it: the bytes in the code page (Windows-1252), offered
// as a list of lines (ended by CR LF, CR or LF), each made into text only when it is asked for.
// A format that cuts the bytes otherwise (segments at a terminator) sets its pieces instead.
// Once a line is changed through the list, the list holds its lines as text, and its bytes are
// made from them again.
class KVCORE_EXPORT TZOLTFlatFileLines : public TStrings {
public:
    explicit TZOLTFlatFileLines(QByteArray Bytes = QByteArray());
    ~TZOLTFlatFileLines() override;

    // A file's bytes as the flat files read them: after a UTF-8 or UTF-16 byte-order mark, the
    // text in the code page; else the bytes as they are.
    static QByteArray CodePageBytes(const QByteArray &Raw);
    // The bytes of any list: a TZOLTFlatFileLines' own; the lines of another list joined by
    // LF, without one after the last.
    static QByteArray BytesOf(const TStrings &Data);
    // Data itself when it is a TZOLTFlatFileLines, else Own made from its lines (whole lines).
    static TZOLTFlatFileLines &Of(TStrings &Data, TZOLTFlatFileLines &Own);
    // The first line's bytes, without making the text of a long line (Own holds them for
    // another list); empty for an empty list.
    static QByteArrayView FirstLine(const TStrings &Data, QByteArray &Own);

    // [Offset, Offset + Size) of the bytes: files of up to 4 GiB are read.
    struct TPiece {
        quint32 Offset;
        quint32 Size;
    };
    static constexpr qsizetype MaxSize = 0xFFFFFFFF;
    // Where Next goes on from.
    struct TCursor {
        int Index = 0;
        qsizetype At = 0;
        qsizetype NextCR = -1;
        qsizetype NextLF = -1;
    };

    const QByteArray &Bytes() const;
    // Lines of Bytes.
    void SetBytes(QByteArray Bytes);
    // The lines of a text as a list of lines holds them: joined by LF, without a line end
    // after the last, which LastLineEnded tells.
    void SetLines(QByteArray Text);
    // Whether the input's last line had its line end though the bytes do not show it: true for
    // lines handed in as a list; false for bytes read as they are.
    bool LastLineEnded() const { return FLastLineEnded; }
    void SetLastLineEnded(bool Value) { FLastLineEnded = Value; }
    // The list becomes these pieces of Bytes, in order.
    void SetPieces(QByteArray Bytes, std::vector<TPiece> Pieces);
    bool HasPieces() const { return FPieces != nullptr; }
    // The next line or piece as a view into Bytes (no text made); false after the last.
    bool Next(TCursor &Cursor, QByteArrayView &Piece) const;

    QString Get(int Index) const override;
    int GetCount() const override;
    void Put(int Index, const QString &S) override;
    void Insert(int Index, const QString &S) override;
    void Delete(int Index) override;
    void Clear() override;

private:
    QByteArrayView PieceAt(int Index) const;
    // Any change: the lines as text from then on.
    TStringList &Edited();

    mutable QByteArray FBytes;
    std::unique_ptr<std::vector<TPiece>> FPieces;
    std::unique_ptr<TStringList> FEdited;
    mutable bool FBytesStale = false;
    bool FLastLineEnded = false;
    mutable int FCount = -1;
    // Lines are mostly read in order: the place of the last one read.
    mutable TCursor FLast;
    mutable QByteArrayView FLastPiece;
    mutable bool FHaveLast = false;
};
