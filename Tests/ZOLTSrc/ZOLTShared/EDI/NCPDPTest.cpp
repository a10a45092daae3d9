/*
 * Checks how TNCPDPScript cuts an interchange into segment records, takes its separators from a
 * leading UNA, handles released characters and reports broken envelopes. The tests parse literal
 * text through Parse, which returns the reported lines and leaves the records in the file object,
 * and then look at them by tag, element and component. The last test feeds randomly edited seeds
 * to the same reader and passes as long as nothing but the format's own error comes up.
 */
#include "EDI/uNCPDP.h"

#include "FlatFileTestSupport.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Parses Text; the structural faults reported are returned, the records stay in File.
QStringList Parse(TNCPDPScript &File, const QString &Text) {
    // Declared outside the try because the faults are reported before the exception is thrown; the
    // collected lines are still there to return after the catch.
    TCollectingFlatFileCallback Callback;
    try {
        File.ReadFromString(Text, &Callback);
    } catch (const EZOLTFlatFileFormatError &) {
    }
    return Callback.Lines;
}

QStringList Tags(const TZOLTFlatFile &File) {
    QStringList Result;
    for (int i = 0; i < File.RecordCount(); ++i)
        Result << File.ClaimRecord(i)->ClaimRecordName;
    return Result;
}

// Record counts from 0 over the records kept, so a dropped segment takes no number. With Component
// null the whole element is read, otherwise the named part of it.
QString Value(TZOLTFlatFile &File, int Record, const char *Element,
              const char *Component = nullptr) {
    TClaimField *Field = File.ClaimRecord(Record)->LookupField(QLatin1String(Element));
    if (Component)
        Field = Field->LookupSubField(QLatin1String(Component));
    return Field->AsString();
}

// The UIT count of 6 covers UIH, PVD, XYZ, PTT, DRU and UIT itself: the dropped XYZ still counts,
// while UNA and UIB lie outside the message. UIZ counts messages, here 1. The line break after
// each terminator must not become part of the next tag.
const char Message[] = "UNA:+.?*'\n"
                       "UIB+UNOA:0++1234+++77777:C+7701:P+20250101:081522'\n"
                       "UIH+SCRIPT:010:006:NEWRX+110++UNKNOWNTAG'\n"
                       "PVD+PC+6666666:0B+++JONES:MARK'\n"
                       "XYZ+dropped'\n"
                       "PTT++19540101+SMITH:MARY+F'\n"
                       "DRU+P:CALAN SR 240MG::::AA:1+7:60'\n"
                       "UIT+110+6'\n"
                       "UIZ++1'\n";

TEST(NCPDPScript, ReadsTheSegmentsOfAnInterchange) {
    TNCPDPScript File;
    // The separators a new object starts with, checked before a parse can change them.
    EXPECT_EQ(File.Terminator, '\'');
    EXPECT_EQ(File.Delimiter, '+');
    EXPECT_FALSE(File.AddCarriageReturn);
    EXPECT_EQ(Parse(File, QString::fromLatin1(Message)), QStringList());
    // The unknown tag is dropped without a message; each record carries its segment's number.
    EXPECT_EQ(Tags(File), QStringList({"UNA", "UIB", "UIH", "PVD", "PTT", "DRU", "UIT", "UIZ"}));
    // PTT is record 4 but segment 6, because UNA, UIB, UIH, PVD and the dropped XYZ come before
    // it.
    EXPECT_EQ(File.ClaimRecord(4)->OrigLineNumber, 6);
    EXPECT_EQ(Value(File, 1, "SyntaxIdentifier", "SyntaxVersionNumber"), u"0"_s);
    EXPECT_EQ(Value(File, 1, "TransactionReference", "TransactionControlReference"), u"1234"_s);
    EXPECT_EQ(Value(File, 1, "DateTimeOfInitiation", "EventTime"), u"081522"_s);
    EXPECT_EQ(File.ClaimRecord(1)
                  ->LookupField(u"DateTimeOfInitiation"_s)
                  ->LookupSubField(u"Date"_s)
                  ->ClaimFieldFormat,
              u"yyyymmdd"_s);
    EXPECT_EQ(Value(File, 3, "Name", "FirstName"), u"MARK"_s);
    EXPECT_EQ(Value(File, 5, "Drug", "ItemDescription"), u"CALAN SR 240MG"_s);
    EXPECT_EQ(Value(File, 5, "Quantity", "Quantity"), u"60"_s);
    EXPECT_EQ(Value(File, 7, "InterChangeControlCount"), u"1"_s);
    // UNA is the one fixed-width record.
    TClaimRecord *UNA = File.ClaimRecord(0);
    EXPECT_EQ(UNA->ClaimRecordType, TClaimRecordType::crtFixed);
    EXPECT_EQ(Value(File, 0, "Delimiters"), u":+.?*'"_s);
    EXPECT_EQ(Value(File, 0, "SegmentTag", "SegmentCode"), u"UNA"_s);
}

TEST(NCPDPScript, OneLineAndItsPrettyForm) {
    TNCPDPScript File;
    EXPECT_TRUE(Parse(File, u"UNA:+.?*'UIB+UNOA:0'"_s).isEmpty());
    ASSERT_EQ(Tags(File), QStringList({"UNA", "UIB"}));
    TClaimField *Syntax = File.ClaimRecord(1)->ClaimField(1);
    EXPECT_EQ(Syntax->SubClaimField(0)->AsString(), u"UNOA"_s);
    EXPECT_EQ(Syntax->SubClaimField(1)->AsString(), u"0"_s);

    TStringList Lines;
    Lines.Add(u"UNA:+.?*'UIB+UNOA:0'"_s);
    File.PrettyFormat(Lines);
    // Two segments and one empty line: the text ends with a terminator, and what follows the last
    // one becomes a line of its own.
    ASSERT_EQ(Lines.Count(), 3);
    EXPECT_EQ(Lines.Get(0), u"UNA:+.?*'"_s);
    EXPECT_EQ(Lines.Get(1), u"UIB+UNOA:0'"_s);
    EXPECT_EQ(Lines.Get(2), QString());
    // Several lines are left alone; a released terminator does not end a segment.
    Lines.Add(u"UIB+UNOA:0'"_s);
    File.PrettyFormat(Lines);
    // The three lines from before plus the one just added; a count above 4 would mean that already
    // split text was cut again.
    EXPECT_EQ(Lines.Count(), 4);
    TStringList Released;
    Released.Add(u"PTT++19540101+O?'BRIEN'UIZ++1'"_s);
    File.PrettyFormat(Released);
    // The cut falls after the second apostrophe, since the first follows the release character.
    // The "?" stays in the line, because formatting only divides the text and does not decode it.
    EXPECT_EQ(Released.Get(0), u"PTT++19540101+O?'BRIEN'"_s);
}

TEST(NCPDPScript, TheServiceStringSetsTheSeparators) {
    TNCPDPScript File;
    // The characters after UNA go by position: "^" parts components, "|" parts elements, "," is
    // the decimal mark and the last one, "~", ends segments. UNA itself is already cut at that
    // "~", so the terminator must be known before the first segment is split.
    EXPECT_TRUE(
        Parse(File, u"UNA^|,!*~UIB|UNOA^0||1|||S^C|R^P~PTT||19540101|SMITH^MARY~"_s).isEmpty());
    ASSERT_EQ(Tags(File), QStringList({"UNA", "UIB", "PTT"}));
    EXPECT_EQ(File.Delimiter, '|');
    EXPECT_EQ(File.Terminator, '~');
    EXPECT_EQ(File.ComponentDataElementSeparator, '^');
    EXPECT_EQ(File.DecimalNotation, ',');
    EXPECT_EQ(Value(File, 1, "SyntaxIdentifier", "SyntaxIdentifier"), u"UNOA"_s);
    EXPECT_EQ(Value(File, 2, "Name", "FirstName"), u"MARY"_s);
    // A later file without a service string is read with the defaults again.
    EXPECT_TRUE(Parse(File, u"UIB+UNOA:0'"_s).isEmpty());
    EXPECT_EQ(File.Terminator, '\'');
    EXPECT_EQ(Value(File, 0, "SyntaxIdentifier", "SyntaxVersionNumber"), u"0"_s);
}

// Separators after the release character are data: the segment is not cut and the value reads
// without it, while the record keeps the bytes as sent.
TEST(NCPDPScript, ReleasedSeparatorsAreData) {
    TNCPDPScript File;
    EXPECT_TRUE(Parse(File, u"UNA:+.?*'PTT++19540101+O?'BRIEN:ANN?:MARIE?+JO'"
                            u"DRU+P:X::::AA:1+7:12?.5'"_s)
                    .isEmpty());
    ASSERT_EQ(Tags(File), QStringList({"UNA", "PTT", "DRU"}));
    EXPECT_EQ(Value(File, 1, "Name", "PartyName"), u"O'BRIEN"_s);
    EXPECT_EQ(Value(File, 1, "Name", "FirstName"), u"ANN:MARIE+JO"_s);
    // Empty because the "?+" before JO does not start a new element: JO belongs to FirstName, and
    // nothing was sent after the name.
    EXPECT_EQ(Value(File, 1, "GenderCoded"), QString());
    EXPECT_EQ(Value(File, 2, "Quantity", "Quantity"), u"12.5"_s);
    // The stored bytes keep each "?" but not the segment's terminator.
    EXPECT_EQ(File.ClaimRecord(1)->ClaimRecordData(), "PTT++19540101+O?'BRIEN:ANN?:MARIE?+JO'");
    // A written value may not hold the release character.
    EXPECT_ANY_THROW(File.ClaimRecord(1)->LookupField(u"GenderCoded"_s)->SetAsString(u"?"_s));
}

TEST(NCPDPScript, WithoutAServiceStringTheDefaultsHold) {
    // Its ninth character is a "+": it names no terminator.
    TNCPDPScript File;
    EXPECT_TRUE(Parse(File, u"UIB+UNOA:0++1'UIZ++0'"_s).isEmpty());
    EXPECT_EQ(File.Terminator, '\'');
    EXPECT_EQ(Tags(File), QStringList({"UIB", "UIZ"}));
    // Short first line.
    EXPECT_EQ(Parse(File, u"UIZ++0'"_s), QStringList());
    // Just the second text's segment is left: a new read replaces the records of the one before.
    EXPECT_EQ(Tags(File), QStringList({"UIZ"}));
}

// Faults are reported and raised once the file is read; the segments read stay.
TEST(NCPDPScript, BrokenEnvelopesAreErrors) {
    // Records is the number kept despite the fault, so each case also shows that the segments
    // around the fault survive.
    struct Case {
        const char *Name;
        QString Text;
        QStringList Errors;
        int Records;
    };
    // Three segments, so what a case appends starts at record 4. For the wrong UIT count, PVD is
    // record 4 and UIT record 5, and the right count is 3: UIH, PVD and UIT. A UIH without its UIT
    // is reported at the UIH, record 3, not at the UIZ where the gap is noticed.
    const QString Head = u"UNA:+.?*'UIB+UNOA:0++1234'UIH+SCRIPT:010:006:NEWRX+110'"_s;
    const Case Cases[] = {
        {"missing last terminator",
         u"UIB+UNOA:0'UIZ++0"_s,
         {u"error: Record 2: Segment has no terminator"_s},
         2},
        {"wrong UIT count",
         Head + u"PVD+PC'UIT+110+4'UIZ++1'"_s,
         {u"error: Record 5: UIT segment count is not 3"_s},
         6},
        {"wrong UIT reference",
         Head + u"UIT+111+2'UIZ++1'"_s,
         {u"error: Record 4: UIT message reference differs from its UIH"_s},
         5},
        {"wrong UIZ count",
         Head + u"UIT+110+2'UIZ++2'"_s,
         {u"error: Record 5: UIZ message count is not 1"_s},
         5},
        {"UIZ names another dialogue",
         Head + u"UIT+110+2'UIZ+99+1'"_s,
         {u"error: Record 5: UIZ reference differs from the UIB"_s},
         5},
        {"UIH without UIT", Head + u"UIZ++1'"_s, {u"error: Record 3: UIH without its UIT"_s}, 4},
        {"clashing service string",
         u"UNA::.?*'UIB'"_s,
         {u"error: Record 1: UNA separators are missing or not distinct"_s},
         2},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Name);
        TNCPDPScript File;
        QStringList Lines = Parse(File, C.Text);
        EXPECT_EQ(Lines, C.Errors);
        EXPECT_EQ(File.RecordCount(), C.Records);
        // Parse swallows the exception, so the throw is checked on its own here; with no callback
        // given, the fault must still raise.
        EXPECT_THROW(File.ReadFromString(C.Text), EZOLTFlatFileFormatError);
    }
}

} // namespace

#include "NCPDPReaderInput.h"
#include "RandomEdits.h"

#include <random>

namespace {

TEST(NCPDPReaderRandom, MutatedCorpusReadsOrRaisesItsOwnError) {
    // A fixed seed gives the same number sequence on each run, so a failing edit can be
    // reproduced.
    std::mt19937 Random(67);
    // Mostly characters that mean something to the parser: the default separators, those of a seed
    // with its own UNA, line breaks and letters used in tags.
    const QByteArray Alphabet("UNA:+.?*'|^~\n\rUIBHTZPVDRS0123456789 ");
    for (const QByteArray &Seed : NCPDPReaderSeeds())
        for (int Run = 0; Run < 300; ++Run)
            ASSERT_NO_FATAL_FAILURE(ReadNCPDPInput(RandomlyEdited(Seed, Alphabet, Random)));
}

} // namespace
