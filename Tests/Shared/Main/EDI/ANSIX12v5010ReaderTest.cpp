/*
 * Tests the segment reader that the file classes rest on: how it learns the separators from the
 * ISA, how it hands out elements and their parts, and which faults it raises. One table of damaged
 * interchanges, each made by altering a valid fixture, drives two tests: the reader must raise the
 * exact reason, and the 271 file class must turn the same fault into its own format error. The
 * remaining tests pin down segment numbers, offsets and the counts for intact fixtures.
 */
#include "EDI/uANSIX12v5010Reader.h"
#include "EDI/uANSIX12v5010Include.h"
#include "EDI/uANSIX12v5010_271.h"

#include "X12TestSupport.h"

#include "../../../ZOLTSrc/ZOLTShared/EDI/FlatFileTestSupport.h"
#include "QStringPrinting.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct TSeparatorCase {
    const char *Name;
    QByteArray Text;
    // The separators the reader must report. A Terminator of 0 stands for an interchange whose
    // lines are its segments.
    char Element, Terminator, Component, Repetition;
    int Segments;
};

TEST(X12Reader, TakesTheSeparatorsFromTheISA) {
    // Two body segments inside the six of the envelope make the 8 expected in each case, whatever
    // the separators and line ends.
    const QList<QByteArray> Body{"BHT*0022*11*1*20250101*1200", "EB*1*IND*30^1^35"};
    const TSeparatorCase Cases[] = {
        {"terminator and CR LF", X12Interchange(Body), '*', '~', ':', '^', 8},
        {"one line, bar and greater-than", X12Interchange(Body, '|', '~', '^', '>', ""), '|', '~',
         '>', '^', 8},
        {"lines are segments", X12Interchange(Body, '*', 0), '*', 0, ':', '^', 8},
        {"control-character terminator", X12Interchange(Body, '*', '\x1C', '^', ':', ""), '*',
         '\x1C', ':', '^', 8},
        {"LF only", X12Interchange(Body, '*', '~', '^', ':', "\n"), '*', '~', ':', '^', 8},
    };
    for (const TSeparatorCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        TANSIX12v5010Separators S;
        const QStringList Segs = ReadX12Segments(C.Text, &S);
        EXPECT_EQ(Segs.size(), C.Segments);
        EXPECT_EQ(S.Element, C.Element);
        EXPECT_EQ(S.Terminator, C.Terminator);
        EXPECT_EQ(S.Component, C.Component);
        EXPECT_EQ(S.Repetition, C.Repetition);
        EXPECT_TRUE(Segs.at(0).startsWith(QLatin1String("ISA")));
        // The first three characters must be the ID itself, so a CR or LF left over from the
        // previous segment would show up here.
        EXPECT_EQ(Segs.last().left(3), QStringLiteral("IEA"));
    }
}

TEST(X12Reader, HandsOutElementsComponentsAndRepetitionsAsViews) {
    QByteArray Text = X12Interchange({"EB*1*IND*30{1{35**GOLD PLAN", "HI*ABK:J449"}, '*', '~', '{');
    QBuffer Buffer(&Text);
    Buffer.open(QIODevice::ReadOnly);
    TANSIX12v5010Reader Reader(Buffer);
    TANSIX12v5010Segment Seg;
    // Next refills the same segment object on each call, so after ISA, GS and ST the fourth call
    // leaves the EB in it.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Reader.Next(Seg));
    EXPECT_EQ(Seg.ID(), "EB");
    // The count includes the ID as element 0: EB, 1, IND, the repeated codes, an empty element and
    // GOLD PLAN make 6, and the last is therefore Element(5).
    EXPECT_EQ(Seg.ElementCount(), 6);
    EXPECT_EQ(Seg.Element(5), "GOLD PLAN");
    // Asking beyond the last element gives an empty view and not an error, so optional trailing
    // elements need no check of the count first.
    EXPECT_EQ(Seg.Element(9), "");
    const char Rep = Reader.Separators().Repetition;
    EXPECT_EQ(TANSIX12v5010Segment::PartCount(Seg.Element(3), Rep), 3);
    // Parts are counted from 0, unlike the elements, where 0 is the ID. Index 2 is the last of
    // three, and index 3 gives an empty view.
    EXPECT_EQ(TANSIX12v5010Segment::Part(Seg.Element(3), Rep, 2), "35");
    EXPECT_EQ(TANSIX12v5010Segment::Part(Seg.Element(3), Rep, 3), "");
    ASSERT_TRUE(Reader.Next(Seg));
    EXPECT_EQ(TANSIX12v5010Segment::Part(Seg.Element(1), ':', 1), "J449");
    // The offset is where the segment's ID begins in the input, with line ends counted; the number
    // starts at 1 with the ISA, which makes this segment the fifth.
    EXPECT_EQ(Seg.Offset(), Text.indexOf("HI*"));
    EXPECT_EQ(Seg.Number(), 5);
}

TEST(X12Reader, RepetitionSeparatorIsISA11From00501) {
    QByteArray Old = X12Interchange({"EB*1"});
    Old.replace("*00501*", "*00401*");
    // Offset 82 is where ISA11 begins: the ID and the first ten elements have fixed widths and
    // fill offsets 0 to 81 with their delimiters. Before 00501 this place holds an identifier, so
    // "U" must not be taken as a separator.
    Old.replace(82, 1, "U");
    TANSIX12v5010Separators S;
    ReadX12Segments(Old, &S);
    EXPECT_EQ(S.Repetition, 0);

    // A 271 that uses "{" splits EB03 at "{" in the file classes too.
    TANSIX12v5010_271 File;
    File.ReadFromString(Windows1252ToString(X12Interchange({"EB*1*IND*30{1{35"}, '*', '~', '{')));
    EXPECT_EQ(File.RepetitionSeparator, '{');
    auto *EB = dynamic_cast<TX12v5010EB *>(File.ClaimRecord(3));
    ASSERT_TRUE(EB);
    EXPECT_EQ(EB->ServiceTypeCode()->Value1()->AsString(), QStringLiteral("30"));
    EXPECT_EQ(EB->ServiceTypeCode()->Value2()->AsString(), QStringLiteral("1"));
    EXPECT_EQ(EB->ServiceTypeCode()->Value3()->AsString(), QStringLiteral("35"));
}

// One damaged interchange and the full reason it must raise, without the segment number and offset
// that precede it in the message.
struct TBrokenCase {
    const char *Name;
    QByteArray Text;
    const char *Reason;
};

// Takes the text by value because replace changes it in place, and replaces every occurrence. The
// check on From matters: if the fixture changed and the pattern no longer matched, the case would
// silently test an intact interchange.
QByteArray Altered(QByteArray Text, const char *From, const char *To) {
    EXPECT_TRUE(Text.contains(From)) << From;
    return Text.replace(From, To);
}

// Keeps the text up to and including the first occurrence of Last. Cutting after the GE line, for
// example, leaves an interchange that lacks nothing but its IEA.
QByteArray CutAfter(const QByteArray &Text, const char *Last) {
    const qsizetype At = Text.indexOf(Last);
    EXPECT_GE(At, 0) << Last;
    return Text.left(At + qstrlen(Last));
}

std::vector<TBrokenCase> BrokenCases() {
    const QByteArray V = X12Fixture(QStringLiteral("271.x12"));
    QByteArray Unterminated = V;
    // Takes off the final "~" with its CR LF, so the IEA is complete except for its terminator.
    Unterminated.chop(3);
    // The reasons are compared word for word, so a change to a message in the reader has to be
    // made here too. A new case should bring in one fault only, because reading stops at the first
    // one found.
    return {
        {"ISA element too short", Altered(V, "*ZZ*PAYERID        *", "*ZZ*PAYERID       *"),
         "The ISA is not 16 elements at their fixed widths"},
        {"ISA element too long", Altered(V, "*ZZ*PAYERID        *", "*ZZ*PAYERID         *"),
         "The ISA is not 16 elements at their fixed widths"},
        {"ISA cut short", V.left(50), "The interchange ends inside the ISA"},
        {"ISA without component separator", Altered(V, "*T*:~", "*T**~"),
         "No component element separate found!"},
        {"ISA16 left out", Altered(QByteArray(V).replace("\r\n", ""), "*T*:~", "*T*~"),
         "No component element separate found!"},
        {"separator a letter", Altered(V, "*T*:~", "*T*X~"), "The ISA's separators are not valid"},
        {"separators not distinct", Altered(V, "*1200*^*", "*1200*:*"),
         "The ISA's separators are not valid"},
        {"missing IEA", CutAfter(V, "GE*1*1~\r\n"), "Missing IEA"},
        {"missing GE", CutAfter(V, "SE*19*0001~\r\n"), "Missing GE"},
        {"missing SE", CutAfter(V, "MSG*DEDUCTIBLE MET~\r\n"), "Missing SE"},
        {"SE01 not the count", Altered(V, "SE*19*", "SE*18*"),
         "SE01 is not the number of segments from ST to SE"},
        {"SE01 not a number", Altered(V, "SE*19*", "SE*1X*"),
         "SE01 is not the number of segments from ST to SE"},
        {"GE01 not the count", Altered(V, "GE*1*1", "GE*2*1"),
         "GE01 is not the number of transaction sets in the group"},
        {"IEA01 not the count", Altered(V, "IEA*1*", "IEA*0*"),
         "IEA01 is not the number of functional groups in the interchange"},
        {"SE02 not ST02", Altered(V, "SE*19*0001", "SE*19*0002"), "SE02 does not match ST02"},
        {"GE02 not GS06", Altered(V, "GE*1*1", "GE*1*7"), "GE02 does not match GS06"},
        {"IEA02 not ISA13", Altered(V, "IEA*1*000000001", "IEA*1*000000009"),
         "IEA02 does not match ISA13"},
        {"text after IEA", V + "ST*271*0002~\r\n", "Text after IEA"},
        {"unterminated text after IEA", V + "XYZ", "Text after IEA"},
        {"last segment without terminator", Unterminated, "Missing segment terminator"},
        {"text after a line's last terminator",
         Altered(V, "MSG*DEDUCTIBLE MET~", "MSG*DEDUCTIBLE MET"), "Missing segment terminator"},
        {"segment before the group", Altered(V, "~\r\nGS*", "~\r\nMSG*X~\r\nGS*"),
         "Segment outside a transaction set"},
        {"ST inside a set", Altered(V, "MSG*DEDUCTIBLE MET~", "ST*271*0002~"),
         "Envelope segment out of place"},
        {"not an interchange", QByteArray("GS*HB~"), "The interchange does not start with ISA"},
    };
}

// The message names the place and the fault, and carries no value of the file.
void ExpectPlacedReason(const QString &Message, const char *Reason) {
    static const QRegularExpression Placed(QStringLiteral("Segment \\d+ at offset \\d+: (.*)$"));
    const auto M = Placed.match(Message);
    ASSERT_TRUE(M.hasMatch()) << Message.toStdString();
    // The captured text runs to the end of the message and must equal the reason, so anything
    // appended to it, such as a value from the file, fails the comparison.
    EXPECT_EQ(M.captured(1), QLatin1String(Reason));
}

TEST(X12Reader, EveryBrokenInterchangeRaises) {
    for (const TBrokenCase &C : BrokenCases()) {
        SCOPED_TRACE(C.Name);
        try {
            ReadX12Segments(C.Text);
            // Reached only when reading succeeds. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const EANSIX12v5010ReaderError &E) {
            ExpectPlacedReason(E.Message(), C.Reason);
            // Reason() gives the bare text, whereas Message() puts the segment number and offset
            // before it.
            EXPECT_EQ(E.Reason(), QLatin1String(C.Reason));
        }
    }
}

TEST(X12Reader, EveryBrokenInterchangeIsAnErrorOfThe271Class) {
    for (const TBrokenCase &C : BrokenCases()) {
        if (!C.Text.startsWith("ISA"))
            continue; // a first segment other than ISA is the file classes' warning
        SCOPED_TRACE(C.Name);
        TANSIX12v5010_271 File;
        TCollectingFlatFileCallback Callback;
        EXPECT_THROW(File.ReadFromString(Windows1252ToString(C.Text), &Callback),
                     EZOLTFlatFileFormatError);
        // Fatal on purpose, since calling front() on an empty list is undefined.
        ASSERT_FALSE(File.Errors().empty());
        // Looks for the reason inside the text, so the file class may add words of its own around
        // it.
        EXPECT_TRUE(File.Errors().front().Text.contains(QLatin1String(C.Reason)))
            << File.Errors().front().Text.toStdString();
        EXPECT_TRUE(Callback.Lines.filter(QStringLiteral("error: ")).size() >= 1);
    }
}

TEST(X12Reader, FaultsGiveTheirSegmentNumberAndOffset) {
    const QByteArray V = X12Fixture(QStringLiteral("271.x12"));
    const QByteArray Bad = Altered(V, "SE*19*", "SE*18*");
    try {
        ReadX12Segments(Bad);
        FAIL();
    } catch (const EANSIX12v5010ReaderError &E) {
        // ISA and GS come first and the set has 19 segments, so its SE is number 2 + 19 = 21. The
        // fault is placed at the SE, where the wrong count stands, and not at the start of the
        // set.
        EXPECT_EQ(E.SegmentNumber(), 21);
        EXPECT_EQ(E.Offset(), Bad.indexOf("SE*18*"));
    }
    // The file keeps what it read before the fault, for the viewer.
    TANSIX12v5010_271 File;
    EXPECT_THROW(File.ReadFromString(Windows1252ToString(Bad)), EZOLTFlatFileFormatError);
    // The SE with the wrong count is itself kept as a record, so 21 records remain and the error's
    // RecordNumber, counted from 1, points at the last of them.
    EXPECT_EQ(File.RecordCount(), 21);
    EXPECT_EQ(File.Errors().front().RecordNumber, 21);
}

TEST(X12Reader, ValidFixturesReadWhole) {
    // The 19 segments from ST to SE plus ISA, GS, GE and IEA make 23.
    EXPECT_EQ(ReadX12Segments(X12Fixture(QStringLiteral("271.x12"))).size(), 23);
    EXPECT_EQ(ReadX12Segments(X12Fixture(QStringLiteral("999.x12"))).size(), 12);
}

} // namespace
