/*
 * Tests how the EDI viewer picks a format for a text and how that format lists the records of a
 * file. Text is split into lines, the shared format list is asked for the first format that
 * accepts them, and the chosen format reports display rows to a callback, which the tests replace
 * with one that collects strings. The list is global and its order decides between formats that
 * accept the same text. Some tests reach formats by index, so they rely on the order that the
 * first test pins down.
 */
#include "uANSIEDIViewerInclude.h"
#include "uZOLTEDIViewerInclude.h"

#include "EDI/uANSIX12v5010_271.h"
#include "EDI/uNCPDP.h"
#include "RTL/CodePage.h"
#include "RTL/Strings.h"

#include "../ZOLTShared/EDI/HL7ReaderInput.h"
#include "../../Shared/Main/EDI/X12TestSupport.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace Qt::StringLiterals;

// Stands in for loading a file: SetText breaks the text into the lines that the detection rules
// expect.
std::unique_ptr<TStringList> ViewerLines(const QString &Text) {
    auto Lines = std::make_unique<TStringList>();
    Lines->SetText(Text);
    return Lines;
}

// The name of the format that takes Text, or empty.
QString ViewerDetected(const QString &Text) {
    auto Lines = ViewerLines(Text);
    // The list keeps ownership of the format. The result is null when no rule accepts the text,
    // which the caller sees as an empty name.
    TZOLTEDIViewerFormatWrapper *Format = ZOLTEDIViewerFormatList().FindFormat(*Lines);
    return Format ? Format->FormatName() : QString();
}

// Collects rows in place of a real window. Each becomes "index<parent text", so "4<3 NM1: ACME" is
// record 4 shown under record 3, and a parent of -1 means the top level.
class TViewerFrame : public TNoRefCountObject, public IZOLTEDIViewerFrameCallback {
    KV_INTERFACES(TNoRefCountObject, IZOLTEDIViewerFrameCallback)
public:
    void AddDisplayRecord(int RecordIndex, int ParentRecordIndex, const QString &Text) override {
        Rows << QStringLiteral("%1<%2 %3").arg(RecordIndex).arg(ParentRecordIndex).arg(Text);
    }
    QStringList Rows;
};

// The names are padded with spaces so that the segment has the fixed 106 characters of an X12 ISA
// header. Keep that length when editing a value.
const QString ViewerISA = u"ISA*00*          *00*          *ZZ*PAYERID        *ZZ*SUBMITTERID    "
                          u"*250101*1200*^*00501*000000001*0*T*:~"_s;

// Swaps the separator in the header only, so the body must already use the same one. A separator
// of one character leaves the header's length as it was.
QString ViewerX12(const QString &Sep, const QString &Body) {
    QString Head = ViewerISA;
    Head.replace(QLatin1Char('*'), Sep);
    return Head + Body;
}

// The names are compared in list order because that order settles ties. Index 2 is the 271 format
// and index 5 is NCPDP, which the record tests use directly.
TEST(EDIViewerFormats, TheLibrarysFormatsInDetectionOrder) {
    QStringList Names;
    for (int i = 0; i < ZOLTEDIViewerFormatList().Count(); ++i)
        Names << ZOLTEDIViewerFormatList().Items(i)->FormatName();
    EXPECT_EQ(
        Names,
        QStringList({"BCBS Audit Trail Version 1", "BCBS Audit Trail Version 2",
                     "ANSI X12 5010 271", "ANSI X12 5010 270", "ANSI X12 5010 999", "NCPDP Script",
                     "AL BCBS Eligibility File (AB50): Summary Plan Description Request (SPD)",
                     "AL BCBS Eligibility File (AB51): Summary Plan Description Options Request",
                     "AL BCBS Eligibility File (AB5A): Summary Plan Description Response",
                     "AL BCBS Eligibility File (AB5B): Summary Plan Description Options Response",
                     "HL7 v2.3.1", "HL7 v2.5.1"}));
    for (int i = 0; i < ZOLTEDIViewerFormatList().Count(); ++i) {
        // Only the format at index 2 has a scrubber class; for every other index the pointer must
        // be null.
        EXPECT_EQ(ZOLTEDIViewerFormatList().Items(i)->FlatFileScrubberClass() != nullptr, i == 2);
        EXPECT_EQ(ZOLTEDIViewerFormatList().Items(i)->RawViewerFormat(),
                  TZOLTEDIViewerRawViewerFormat::rvfPlainText);
    }
}

TEST(EDIViewerFormats, EachFileIsDetectedAsItsFormat) {
    struct Case {
        const char *Name;
        QString Text;
        QString Format;
    };
    // An empty Format means that no rule may accept the text. The text with a 270 before a 271
    // counts as 271, since that format stands earlier in the list. The HHH cases sit on both sides
    // of a limit: 3 + 77 = 80 characters is version 1, and 3 + 78 = 81 is version 2. An HL7 header
    // with an empty version field falls to v2.3.1.
    const Case Cases[] = {
        {"271 fixture", Windows1252ToString(X12Fixture(u"271.x12"_s)), u"ANSI X12 5010 271"_s},
        {"999 fixture", Windows1252ToString(X12Fixture(u"999.x12"_s)), u"ANSI X12 5010 999"_s},
        {"271 and 270", ViewerX12(u"*"_s, u"ST*270*1*005010X279A1~SE*1*1~ST*271*2*005010X279A1~"_s),
         u"ANSI X12 5010 271"_s},
        {"270 on its own lines", ViewerX12(u"*"_s, u"\nST*270*1*005010X279A1~\n"_s),
         u"ANSI X12 5010 270"_s},
        {"bar-separated 271", ViewerX12(u"|"_s, u"ST|271|0001|005010X279A1~"_s),
         u"ANSI X12 5010 271"_s},
        // An element ending in "ST" is no header.
        {"ST inside an element", ViewerX12(u"*"_s, u"NM1*IL*1*FROST*271*005010X279A1~"_s),
         QString()},
        {"no version", ViewerX12(u"*"_s, u"ST*271*0001~"_s), QString()},
        {"NCPDP", u"UNA:+.?*'UIB+UNOA:0'"_s, u"NCPDP Script"_s},
        {"HL7 2.3 fixture", Windows1252ToString(HL7Fixture(u"adt.hl7"_s)), u"HL7 v2.3.1"_s},
        {"HL7 batch fixture", Windows1252ToString(HL7Fixture(u"batch.hl7"_s)), u"HL7 v2.3.1"_s},
        {"HL7 2.5.1 fixture", Windows1252ToString(HL7Fixture(u"vxu.hl7"_s)), u"HL7 v2.5.1"_s},
        {"HL7 empty version", u"MSH|^~\\&|A|B|C|D|2025||ADT^A04|1|P|\r"_s, u"HL7 v2.3.1"_s},
        {"HHH of 80", u"HHH"_s + QString(77, QLatin1Char(' ')), u"BCBS Audit Trail Version 1"_s},
        {"HHH of 81", u"HHH"_s + QString(78, QLatin1Char(' ')), u"BCBS Audit Trail Version 2"_s},
        {"AB50", u"000086AB50001SUBMITTR"_s,
         u"AL BCBS Eligibility File (AB50): Summary Plan Description Request (SPD)"_s},
        {"AB5B", u"000161AB5B001PQ"_s,
         u"AL BCBS Eligibility File (AB5B): Summary Plan Description Options Response"_s},
        {"message ID on a short line", u"000086AB50"_s, QString()},
        {"empty file", QString(), QString()},
        {"short lines", u"I\nS"_s, QString()},
        {"ISA alone", u"ISA"_s, QString()},
    };
    for (const Case &C : Cases) {
        // Names the case in a failure, as the format names alone wouldn't tell which text went
        // wrong.
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(ViewerDetected(C.Text), C.Format);
    }
}

// Rules never raise: random, cut and binary text answers true or false.
TEST(EDIViewerFormats, NoRuleRaisesOnBrokenInput) {
    const QByteArray Seeds[] = {X12Fixture(u"271.x12"_s), X12Fixture(u"999.x12"_s),
                                HL7Fixture(u"adt.hl7"_s), HL7Fixture(u"vxu.hl7"_s),
                                QByteArray("UNA:+.?*'UIB+UNOA:0'")};
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 Random(67);
    for (const QByteArray &Seed : Seeds)
        for (int Round = 0; Round < 200; ++Round) {
            // The + 1 lets the cut keep anything from nothing to the whole seed, both ends
            // included.
            QByteArray Text = Seed.left(qsizetype(Random() % (Seed.size() + 1)));
            // Overwrites up to 4 bytes, and none in every fifth round, which leaves texts that are
            // only cut. The check for an empty text also prevents a remainder by zero in the next
            // line.
            for (int k = Round % 5; k > 0 && !Text.isEmpty(); --k)
                Text[qsizetype(Random() % Text.size())] = char(Random() % 256);
            auto Lines = ViewerLines(Windows1252ToString(Text));
            // Asks every format directly, because a search through the list could end at a match
            // and leave the later rules untried.
            for (int i = 0; i < ZOLTEDIViewerFormatList().Count(); ++i)
                EXPECT_NO_THROW(ZOLTEDIViewerFormatList().Items(i)->IsDataThisClaimFile(*Lines));
        }
}

TEST(EDIViewerFormats, RecordTrees) {
    // X12: HLs under their parents, one whose parent was never seen at the top level.
    TANSIX12v5010_271 X12File;
    // An exception from reading is dropped, and the comparison of rows below decides whether
    // enough was read.
    try {
        X12File.ReadFromString(ViewerX12(u"*"_s,
                                         u"GS*HB*P*S*20250101*1200*1*X*005010X279A1~"
                                         u"ST*271*0001*005010X279A1~HL*1**20*1~NM1*PR*2*ACME~"
                                         u"HL*2*1*21*1~HL*3*9*22*0~NM1*IL*1*DOE*JOHN~"
                                         u"SE*7*0001~GE*1*1~"_s));
    } catch (const Exception &) {
    }
    TViewerFrame Frame;
    ZOLTEDIViewerFormatList().Items(2)->GetDisplayRecords(X12File, Frame);
    // Parents are record indexes, not the numbers inside the HL segments. HL 2 names parent 1,
    // which is record 3, so it shows as "5<3". HL 3 names parent 9, which doesn't occur, so it
    // goes to the top level. Each NM1 hangs under the HL before it, while SE and GE return to the
    // top.
    EXPECT_EQ(Frame.Rows, QStringList({"0<-1 ISA", "1<-1 GS", "2<-1 ST", "3<-1 HL", "4<3 NM1: ACME",
                                       "5<3 HL", "6<-1 HL", "7<6 NM1: DOE", "8<-1 SE", "9<-1 GE"}));

    // HL7: every row at the top level, the PID with the last name.
    auto HL7Lines = ViewerLines(Windows1252ToString(HL7Fixture(u"adt.hl7"_s)));
    TZOLTEDIViewerFormatWrapper *HL7 = ZOLTEDIViewerFormatList().FindFormat(*HL7Lines);
    // Must stop the test, since the lines below use the pointer.
    ASSERT_NE(HL7, nullptr);
    // The format itself supplies the class that reads its files, so detection, parsing and display
    // all follow from one lookup.
    std::unique_ptr<TZOLTFlatFile> HL7File = HL7->FlatFileClass()->Create();
    HL7File->Parse(*HL7Lines);
    TViewerFrame HL7Frame;
    HL7->GetDisplayRecords(*HL7File, HL7Frame);
    // Compares only the first three rows, so the rest of the fixture may change without touching
    // this test.
    EXPECT_EQ(HL7Frame.Rows.mid(0, 3), QStringList({"0<-1 MSH", "1<-1 EVN", "2<-1 PID: DOE"}));

    // NCPDP: the default rows.
    TNCPDPScript Script;
    Script.ReadFromString(u"UNA:+.?*'UIB+UNOA:0'"_s);
    TViewerFrame ScriptFrame;
    ZOLTEDIViewerFormatList().Items(5)->GetDisplayRecords(Script, ScriptFrame);
    // The UIB segment has no closing quote in the text and still gets its row.
    EXPECT_EQ(ScriptFrame.Rows, QStringList({"0<-1 UNA", "1<-1 UIB"}));
}

// A module's formats follow the library's and go when it unloads.
TEST(EDIViewerFormats, AModulesFormatsFollowAndLeave) {
    class TModuleFormat : public TZOLTEDIViewerFormatWrapper {
    public:
        TModuleFormat()
            : TZOLTEDIViewerFormatWrapper(nullptr, TZOLTEDIViewerRawViewerFormat::rvfXML,
                                          u"Module"_s) {}
        // Accepts any text, so wherever it stood in the list it would hide all formats after it.
        bool IsDataThisClaimFile(TStrings &) const override { return true; }
    };
    // Also the index that the first added format will get, as positions count from 0.
    const int Before = ZOLTEDIViewerFormatList().Count();
    {
        // The registrar's lifetime stands for that of a loaded module: its format is in the list
        // until the end of this block.
        TZOLTEDIViewerFormatRegistrar Module(TZOLTEDIViewerFormatRegistrar::ModuleOrder,
                                             {[] { return std::make_unique<TModuleFormat>(); }});
        EXPECT_EQ(ZOLTEDIViewerFormatList().Items(Before)->FormatName(), u"Module"_s);
        // Both formats accept this text, and the library's wins because it comes first. The next
        // text matches no library rule and so reaches the module's.
        EXPECT_EQ(ViewerDetected(u"UNA:+.?*'"_s), u"NCPDP Script"_s);
        EXPECT_EQ(ViewerDetected(u"anything"_s), u"Module"_s);
    }
    // A format left behind would accept every text and break the cases that expect no format, as
    // the list is shared by all tests.
    EXPECT_EQ(ZOLTEDIViewerFormatList().Count(), Before);
}

} // namespace
