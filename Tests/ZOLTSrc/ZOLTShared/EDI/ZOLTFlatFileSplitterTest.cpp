#include "EDI/uZOLTFlatFileSplitter.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>

namespace {

// The pieces of Bytes as "text" or "text|" for one cut short, read ChunkSize bytes at a time.
QStringList SplitterPieces(const QByteArray &Bytes, char Terminator, int ChunkSize) {
    QByteArray Copy = Bytes;
    QBuffer Buffer(&Copy);
    Buffer.open(QIODevice::ReadOnly);
    TZOLTFlatFileSplitter Splitter(Buffer, Terminator, ChunkSize);
    QStringList Result;
    QByteArrayView Piece;
    while (Splitter.Next(Piece))
        Result << QString::fromLatin1(Piece) + (Splitter.Terminated() ? "" : "|");
    return Result;
}

TEST(FlatFileSplitter, LinesEndAtCrLfOrCrLfAlikeAcrossChunks) {
    const struct {
        const char *Bytes;
        char Terminator;
        QStringList Pieces;
    } Cases[] = {
        {"A\rB\rC", 0, {"A", "B", "C|"}},
        {"A\nB\n", 0, {"A", "B"}},
        {"A\r\nB\r\n", 0, {"A", "B"}},
        {"A\r\n\rB\n\nC\r", 0, {"A", "", "B", "", "C"}},
        {"ABC\r\nDEFG\rHIJ\r\n", 0, {"ABC", "DEFG", "HIJ"}},
        {"", 0, {}},
        {"\n", 0, {""}},
        {"ISA*00~GS*HC~", '~', {"ISA*00", "GS*HC"}},
        {"ISA*00~GS*HC", '~', {"ISA*00", "GS*HC|"}},
        {"ST\r\n~SE~~", '~', {"ST\r\n", "SE", ""}},
    };
    for (const auto &Case : Cases)
        for (int Chunk : {1, 2, 3, 4, 65536})
            EXPECT_EQ(SplitterPieces(Case.Bytes, Case.Terminator, Chunk), Case.Pieces)
                << Case.Bytes << " in chunks of " << Chunk;
}

// Line breaks are found ahead of the line being cut: long runs of one kind, then the other,
// across every chunk size, against a plain split.
TEST(FlatFileSplitter, MixedLineBreaksMatchAPlainSplit) {
    std::mt19937 Random(58);
    for (int Run = 0; Run < 60; ++Run) {
        QByteArray Bytes;
        QStringList Expected;
        const char *Breaks[] = {"\r", "\n", "\r\n"};
        const char *Break = Breaks[Random() % 3];
        for (int Line = 0; Line < 40; ++Line) {
            if (Random() % 8 == 0)
                Break = Breaks[Random() % 3];
            // Never empty: a CR, an empty line and an LF would read as one CR LF.
            const QByteArray Text(1 + int(Random() % 11), char('a' + Random() % 26));
            Bytes += Text + Break;
            Expected << QString::fromLatin1(Text);
        }
        for (int Chunk : {1, 3, 7, 64, 65536})
            ASSERT_EQ(SplitterPieces(Bytes, 0, Chunk), Expected) << "run " << Run << ", " << Chunk;
    }
}

TEST(FlatFileSplitter, OffsetsAndTheByteOrderMark) {
    QByteArray Bytes("\xEF\xBB\xBF"
                     "AB\r\nCD");
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    TZOLTFlatFileSplitter Splitter(Buffer, 0, 2);
    EXPECT_EQ(Splitter.TakeByteOrderMark(), QByteArray("\xEF\xBB\xBF"));
    QByteArrayView Piece;
    ASSERT_TRUE(Splitter.Next(Piece));
    EXPECT_EQ(Piece, "AB");
    EXPECT_EQ(Splitter.Offset(), 3);
    ASSERT_TRUE(Splitter.Next(Piece));
    EXPECT_EQ(Piece, "CD");
    EXPECT_EQ(Splitter.Offset(), 7);
    EXPECT_EQ(Splitter.PieceNumber(), 2);
    EXPECT_FALSE(Splitter.Next(Piece));
}

} // namespace
