/*
 * Feeds damaged and oversized input to the RTF and native readers and requires each attempt to end
 * in a document or in ERichTextError. Some input is a good stream with random edits under a fixed
 * seed, some is built by hand to pass one particular limit. The last test adds that a refused RTF
 * text changes nothing in the document it was to be read into.
 */
#include "RichTextTestSupport.h"

#include "RichText/RVNative.h"
#include "RichText/RVRtf.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Reading must end in a document or in ERichTextError, never in anything else.
template <typename F> void ExpectReadsOrRefuses(F &&Read, const QByteArray &Input) {
    try {
        Read(Input);
    } catch (const ERichTextError &) {
    }
}

QByteArray Mutate(QByteArray Data, std::mt19937 &Random) {
    // The standard fixes the engine's numbers but not this distribution's choices, so the same
    // seed may give other edits with another standard library.
    std::uniform_int_distribution<int> Kind(0, 3);
    const int Edits = 1 + int(Random() % 8);
    // An earlier edit may have removed the last byte; the check also keeps the modulo below from
    // dividing by zero.
    for (int E = 0; E < Edits && !Data.isEmpty(); ++E) {
        const qsizetype At = qsizetype(Random() % quint32(Data.size()));
        switch (Kind(Random)) {
        case 0:
            Data[At] = char(Random());
            break;
        case 1:
            Data.remove(At, qsizetype(Random() % 16));
            break;
        case 2:
            // One to four copies of a single character out of six: the braces, the backslash and
            // the quote that RTF gives meaning to, a zero byte and 0xFF.
            Data.insert(At, QByteArray(1 + int(Random() % 4), "{}\\'\x00\xff"[Random() % 6]));
            break;
        default:
            Data.insert(At, Data.mid(qsizetype(Random() % quint32(Data.size())), 24));
        }
    }
    return Data;
}

void LoadRtfInto(const QByteArray &Data) {
    QTextDocument Doc;
    TRVStyle Style;
    LoadRTF(Doc, Style, Data);
}

void LoadRvfInto(const QByteArray &Data) {
    QTextDocument Doc;
    TRVStyle Style;
    LoadRVF(Doc, Style, Data);
}

QString ErrorOf(void (*Read)(const QByteArray &), const QByteArray &Data) {
    try {
        Read(Data);
    } catch (const ERichTextError &E) {
        return E.Message();
    }
    // An empty string means the data was read; a search for a message in it fails, so a limit that
    // does not hold is noticed.
    return QString();
}

} // namespace

TEST(RichTextReaders, SeededRandomRtfIsReadOrRefused) {
    std::mt19937 Random(52);
    const QStringList Names = {QStringLiteral("letter.rtf"), QStringLiteral("table.rtf"),
                               QStringLiteral("nested.rtf"), QStringLiteral("picture.rtf"),
                               QStringLiteral("unicode.rtf"), QStringLiteral("destinations.rtf")};
    for (int I = 0; I < 600; ++I) {
        const QByteArray Base = Fixture(Names[I % Names.size()]);
        ASSERT_FALSE(Base.isEmpty());
        ExpectReadsOrRefuses(LoadRtfInto, Mutate(Base, Random));
    }
}

TEST(RichTextReaders, SeededRandomNativeFormIsReadOrRefused) {
    TRVStyle Style = LetterStyle();
    QTextDocument Doc;
    MakeEveryConstruct(Doc, Style);
    const QByteArray Base = SaveRVF(Doc, Style);
    std::mt19937 Random(520);
    for (int I = 0; I < 600; ++I)
        ExpectReadsOrRefuses(LoadRvfInto, Mutate(Base, Random));
}

TEST(RichTextReaders, CapsStopHostileRtf) {
    // Says names the reason a case must be refused for, so being stopped by another limit fails.
    // The fourth case has only four cells a row, well below the 70 of the third, but 30000 rows
    // make 120000 cells.
    const struct {
        QByteArray Data;
        const char *Says;
    } Cases[] = {
        {"{\\rtf1 " + QByteArray(100000, '{') + "x", "nested deeper"},
        {"{\\rtf1 \\pard\\intbl\\itap40 deep\\nestcell}", "tables nested deeper"},
        {"{\\rtf1 \\pard\\intbl " + QByteArray("a\\cell ").repeated(70) + "}", "cells in a row"},
        {"{\\rtf1 \\pard\\intbl " + QByteArray("a\\cell a\\cell a\\cell a\\cell\\row ").repeated(30000) +
             "}",
         "table cells"},
        {"{\\rtf1 {\\colortbl" + QByteArray(";").repeated(40000) + "}}", "colours"},
        {"plain words", "not RTF"},
    };
    for (const auto &Case : Cases)
        EXPECT_TRUE(ErrorOf(LoadRtfInto, Case.Data).contains(QLatin1String(Case.Says)))
            << ErrorOf(LoadRtfInto, Case.Data).toStdString();
}

TEST(RichTextReaders, CapsStopHostileNativeForm) {
    TRVStyle Style;
    QTextDocument Doc;
    const QByteArray Empty = SaveRVF(Doc, Style);
    // The body of an empty document is one paragraph of 14 bytes; in its place, a table
    // nested in its own first cell, over and over (no spans, nothing in the table's or the
    // cell's look).
    const QByteArray Head = Empty.left(Empty.size() - 14);
    QByteArray Nest;
    auto U32 = [](quint32 V) {
        return QByteArray(reinterpret_cast<const char *>(&V), 4);
    };
    // Each round writes an element count of 1 and a table of one row and one column, and stops
    // where its cell's content begins, so the next round lands inside that cell. Nothing closes
    // the tables: the depth must be refused before the data runs out.
    for (int Level = 0; Level < 40; ++Level)
        Nest += U32(1) + "T" + U32(1) + U32(1) + QByteArray(24, 0) + U32(0) + U32(0) + U32(0);
    const QString Says = ErrorOf(LoadRvfInto, Head + Nest);
    EXPECT_TRUE(Says.contains(QLatin1String("nested deeper"))) << Says.toStdString();
    // Counts larger than the stream can hold are refused before anything is made.
    const QString Count = ErrorOf(LoadRvfInto, Head + U32(0x7fffffff));
    EXPECT_TRUE(Count.contains(QLatin1String("impossible element count"))) << Count.toStdString();
}

// A refusal found only late in a long text, or only by the reader's second look, still
// leaves the document and its style sheet as they were.
TEST(RichTextReaders, RefusedRtfLeavesTheDocumentAsItWas) {
    const QByteArray Letter =
        QByteArray("\\pard Caf\\'e9 {\\b bold} \\u8364? text\\par ").repeated(2000);
    // The faults stand at the very end, behind 2000 good paragraphs, so a reader that filled the
    // document as it went would leave traces.
    std::vector<QByteArray> Refused = {
        "{\\rtf1 " + Letter + QByteArray(600, '{') + "x",
        "{\\rtf1 " + Letter + "\\pard\\intbl\\itap17 deep\\nestcell}",
        "{\\rtf1 " + Letter + "\\pard\\intbl " + QByteArray("a\\cell ").repeated(65) + "}",
    };
    std::mt19937 Random(5252);
    for (int I = 0; I < 400; ++I)
        Refused.push_back(Mutate(Fixture(I % 2 ? QStringLiteral("nested.rtf")
                                               : QStringLiteral("table.rtf")),
                                 Random));
    QTextDocument Target;
    TRVStyle TargetStyle;
    LoadPlainText(Target, TargetStyle, QStringLiteral("kept"));
    int Refusals = 0;
    for (const QByteArray &Data : Refused) {
        // A first try on a scratch document sorts out the edits that still read; loading those
        // into Target would replace the text that is checked.
        try {
            QTextDocument Doc;
            TRVStyle Style;
            LoadRTF(Doc, Style, Data);
            continue; // read: nothing to check against the target
        } catch (const ERichTextError &) {
        }
        ++Refusals;
        EXPECT_THROW(LoadRTF(Target, TargetStyle, Data), ERichTextError);
        ASSERT_EQ(DocumentToPlainText(Target), QStringLiteral("kept"));
        ASSERT_EQ(TargetStyle.TextStyles.size(), 1u);
        ASSERT_EQ(Target.blockCount(), 1);
    }
    // The three built cases alone give 3, so 4 shows that at least one random edit was refused
    // too.
    EXPECT_GE(Refusals, 4);
}
