/*
 * Checks the X12 file classes from both ends. Interchange text, built from a few body segments or
 * taken from a fixture, is read into records whose fields are then compared, and records built
 * through the generator helpers are compared as text, field values and segment counts. A
 * table-driven test walks the whole segment library, and a round trip writes complete interchanges
 * to disk and reads them back with this code and with a Perl parser. Interchanges built around one
 * body segment hold seven records, ISA, GS, ST, body, SE, GE and IEA, so the tests look for that
 * segment at index 3.
 */
#include "EDI/uANSIX12Include.h"
#include "EDI/uANSIX12v5010File.h"
#include "EDI/uANSIX12v5010Include.h"
#include "EDI/uANSIX12v5010_270.h"
#include "EDI/uANSIX12v5010_271.h"
#include "EDI/uANSIX12v5010_999.h"

#include "X12TestSupport.h"

#include "../../../ZOLTSrc/ZOLTShared/EDI/FlatFileTestSupport.h"
#include "QStringPrinting.h"

#include "RTL/Currency.h"
#include "RTL/Strings.h"

#include <QProcess>

#include <algorithm>
#include <functional>
#include <iterator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives null when the record at Index is of another class, so a caller checks the segment's type
// and its place in one step. Callers assert the result before using it, since a wrong index would
// otherwise end in a null dereference.
template <class T> T *RecordAs(TZOLTFlatFile &File, int Index) {
    return dynamic_cast<T *>(File.ClaimRecord(Index));
}

// Record data may carry its terminator, as it does after a read. Dropping it lets written, read
// and Perl-parsed segments be compared as plain text; only "~" is removed, so a record ended by
// another character keeps it.
QByteArray Body(const TClaimRecord *Record) {
    QByteArray Text = Record->ClaimRecordData();
    if (Text.endsWith('~'))
        Text.chop(1);
    return Text;
}

TEST(X12File, SingleLineInterchangeGivesOneRecordPerSegment) {
    TANSIX12v5010_271 File;
    File.ReadFromString(Windows1252ToString(
        X12Interchange({"BHT*0022*11*1*20250101*1200"}, '*', '~', '^', ':', "")));
    ASSERT_EQ(File.RecordCount(), 7);
    // With an empty line ending the whole interchange is one physical line, yet the numbers run
    // from 1 to 7: here OrigLineNumber counts segments, starting at 1 while the record index
    // starts at 0.
    for (int i = 0; i < File.RecordCount(); ++i)
        EXPECT_EQ(File.ClaimRecord(i)->OrigLineNumber, i + 1);
    EXPECT_TRUE(File.ClaimRecord(0)->ClaimRecordData().endsWith('~'));
}

TEST(X12File, BarAndGreaterThanSeparatorsSplitComposites) {
    TANSIX12v5010_999 File;
    File.ReadFromString(Windows1252ToString(X12Interchange({"IK4|2>1|66|7"}, '|', '~', '^', '>')));
    EXPECT_EQ(File.Delimiter, '|');
    EXPECT_EQ(File.ComponentSeparator, '>');
    auto *IK4 = RecordAs<TX12v5010IK4>(File, 3);
    ASSERT_TRUE(IK4);
    // "2>1" is one element with two components: element 2 of the segment, component 1 within it.
    // Had ">" not been taken from the ISA, the whole text would have stayed in the first
    // component.
    EXPECT_EQ(IK4->PositionInSegment()->ElementPositionInSegment()->AsString(),
              QStringLiteral("2"));
    EXPECT_EQ(IK4->PositionInSegment()->ComponentDataElementPositionInComposite()->AsString(),
              QStringLiteral("1"));
}

TEST(X12File, ControlCharacterSeparatorsAreReplacedOnlyWhenTheirStandInIsFree) {
    {
        TANSIX12v5010_271 File;
        TCollectingFlatFileCallback Callback;
        // No "~" occurs in this data, so it is free to take the place of the 0x1C terminator. The
        // swap shows in three places: the callback message, File.Terminator and the stored record
        // text.
        File.ReadFromString(
            Windows1252ToString(X12Interchange({"MSG*HELLO"}, '*', '\x1C', '^', ':', "")),
            &Callback);
        EXPECT_TRUE(Callback.Lines.contains(
            QStringLiteral("message: Replacing non-printable terminator for easier readability")));
        ASSERT_EQ(File.RecordCount(), 7);
        EXPECT_EQ(File.Terminator, '~');
        EXPECT_TRUE(File.ClaimRecord(3)->ClaimRecordData().endsWith('~'));
    }
    {
        // A "~" in the data would become a terminator: the control character stays.
        TANSIX12v5010_271 File;
        TCollectingFlatFileCallback Callback;
        File.ReadFromString(
            Windows1252ToString(X12Interchange({"MSG*A~B"}, '*', '\x1C', '^', ':', "")), &Callback);
        EXPECT_TRUE(Callback.Lines.filter(QStringLiteral("Replacing")).isEmpty());
        EXPECT_EQ(File.Terminator, '\x1C');
        // The "~" comes back as part of the message text. Had it become the terminator, this
        // segment would have been split into "MSG*A" and "B".
        EXPECT_EQ(
            File.ClaimRecord(3)->LookupField(QStringLiteral("Free-Form Message Text"))->AsString(),
            QStringLiteral("A~B"));
    }
}

TEST(X12File, ShortFirstLineMakesEveryLineASegment) {
    TANSIX12v5010_271 File;
    // A terminator of 0 asks for segments divided by line ends alone. The reader reports the same
    // 0 in File.Terminator, and the record text then ends without any terminator character.
    File.ReadFromString(Windows1252ToString(X12Interchange({"MSG*HELLO"}, '*', 0)));
    EXPECT_EQ(File.Terminator, 0);
    ASSERT_EQ(File.RecordCount(), 7);
    EXPECT_EQ(File.ClaimRecord(3)->ClaimRecordData(), QByteArray("MSG*HELLO"));
}

TEST(X12File, FirstSegmentOtherThanISAIsAWarning) {
    TANSIX12v5010_271 File;
    TCollectingFlatFileCallback Callback;
    // The text has neither envelope nor ISA, but reading it must only warn: an exception would
    // escape the test body and fail it.
    File.ReadFromString(QStringLiteral("MSG*HELLO~"), &Callback);
    EXPECT_TRUE(Callback.Lines.contains(
        QStringLiteral("warning: Unexpected message.  Expecting first message to be ISA.")));
}

TEST(X12File, UnregisteredSegmentsAreSkippedWithAWarning) {
    TANSIX12v5010_271 File;
    TCollectingFlatFileCallback Callback;
    File.ReadFromString(Windows1252ToString(X12Interchange({"MPI*A*AC", "HI*ABK:J449", "MSG*X"})),
                        &Callback);
    EXPECT_TRUE(Callback.Lines.contains(QStringLiteral("warning: Unhandled record type: MPI")));
    EXPECT_TRUE(Callback.Lines.contains(QStringLiteral("warning: Unhandled record type: HI")));
    // Nine segments go in: six of envelope, MPI, HI and MSG. The two that this file class does not
    // register leave no record behind, so later records move up and seven remain.
    EXPECT_EQ(File.RecordCount(), 7);
}

TEST(X12File, ParseHelperFindsBlocksAndSets) {
    TANSIX12v5010_271 File;
    File.ReadFromString(Windows1252ToString(X12Fixture(QStringLiteral("271.x12"))));
    TANSIX12v5010ParseHelper Helper(&File);
    // Initialize comes before any query or move, and leaves the helper at the start of a block.
    Helper.Initialize();
    EXPECT_TRUE(Helper.AtStartOfBlock());
    Helper.AdvanceToNextSTOrEnd(false);
    EXPECT_TRUE(Helper.CurrRecAs<TX12v5010ST>());
    Helper.AdvanceToNextSTOrEnd(false); // already on an ST: stays
    EXPECT_TRUE(Helper.CurrRecAs<TX12v5010ST>());
    // The argument says whether to leave the current record first. With false an ST under the
    // cursor already satisfies the search; with true the search starts after it, and as the
    // fixture has a single set it stops at that set's SE.
    Helper.AdvanceToNextSTOrEnd(true);
    EXPECT_TRUE(Helper.CurrRecAs<TX12v5010SE>());
    EXPECT_FALSE(Helper.AtStartOfBlock());
    // From the SE, with no further set to find, a forced advance raises instead of staying where
    // it is.
    EXPECT_THROW(Helper.AdvanceToNextSTOrEnd(true), Exception);
}

TEST(X12File, PrettyFormatPutsOneSegmentPerLine) {
    TANSIX12v5010_271 File;
    TStringList Lines;
    Lines.SetText(Windows1252ToString(X12Interchange({"MSG*X"}, '*', '\x1C', '^', ':', "")));
    // Works on the list in place: one line holding seven segments ended by 0x1C becomes seven
    // lines, each with one segment, and the terminator is rewritten as "~".
    File.PrettyFormat(Lines);
    ASSERT_EQ(Lines.Count(), 7);
    EXPECT_EQ(Lines.Get(3), QStringLiteral("MSG*X~"));
}

TEST(X12File, DefaultsAndVersions) {
    TANSIX12v5010_270 File;
    EXPECT_EQ(File.Versions().IndustryIdentifier, QByteArray("005010X279A1"));
    EXPECT_EQ(File.Versions().InterchangeControl, QByteArray("00501"));
    TANSIX12v5010GeneratorHelper Gen(&File);
    // Nothing is set on this record before it is read, so the values checked below are the
    // defaults AddRecord puts in.
    auto *ISA = Gen.AddRecord<TX12v5010ISA>();
    EXPECT_EQ(ISA->ComponentElementSeparator()->AsString(), QStringLiteral(":"));
    EXPECT_EQ(ISA->InterchangeControlVersionNumber()->AsString(), QStringLiteral("00501"));
    // Compared as raw bytes so that the blanks count. ISA elements have fixed widths, and this one
    // must fill its ten characters even when it has nothing to say.
    EXPECT_EQ(ISA->AuthorizationInformation()->RawValue(), QByteArray(10, ' '));
    // GS08 names the file's own guide, as ST03 does.
    auto *GS = Gen.AddRecord<TX12v5010GS>();
    EXPECT_EQ(GS->VersionReleaseIndustryIdentifierCode()->AsString(),
              QStringLiteral("005010X279A1"));
    // A file of another transaction set gives another identifier through the same GS class, which
    // shows that the default follows the file and is not fixed in the segment.
    TANSIX12v5010_999 Ack;
    TANSIX12v5010GeneratorHelper AckGen(&Ack);
    EXPECT_EQ(AckGen.AddRecord<TX12v5010GS>()->VersionReleaseIndustryIdentifierCode()->AsString(),
              QStringLiteral("005010X231A1"));
}

TEST(X12File, GenSTAndGenSECountEachSetFromItsOwnST) {
    TANSIX12v5010_270 File;
    TANSIX12v5010GeneratorHelper Gen(&File);
    Gen.AddRecord<TX12v5010ISA>();
    Gen.AddRecord<TX12v5010GS>();
    auto *ST = Gen.GenST(QStringLiteral("270"), 1);
    // The number is given as 1 and written with leading zeros to four digits.
    EXPECT_EQ(ST->TransactionSetControlNumber()->AsString(), QStringLiteral("0001"));
    EXPECT_EQ(ST->ImplementationConventionReference()->AsString(), QStringLiteral("005010X279A1"));
    Gen.AddRecord<TX12v5010BHT>();
    Gen.GenHL(1, 20, 1);
    Gen.GenN3(QStringLiteral("1 Main St"), QString());
    Gen.GenN4(QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("62701"));
    // The six are ST, BHT, HL, N3, N4 and the SE itself. The ISA and GS added earlier lie before
    // the ST and must not be counted.
    EXPECT_EQ(Gen.GenSE(1)->NumberOfIncludedSegments()->AsInteger(), 6);
    // A second set, and one in a second group: each counts ST to SE only.
    Gen.GenST(QStringLiteral("270"), 2);
    Gen.AddRecord<TX12v5010BHT>();
    // ST, BHT and SE. A count that was not restarted at the second ST would give 9 here.
    EXPECT_EQ(Gen.GenSE(2)->NumberOfIncludedSegments()->AsInteger(), 3);
    Gen.AddRecord<TX12v5010GE>();
    Gen.AddRecord<TX12v5010GS>();
    Gen.GenST(QStringLiteral("270"), 3);
    // Only ST and SE, although a GE and a GS were added since the last set: segments between sets
    // belong to neither.
    EXPECT_EQ(Gen.GenSE(3)->NumberOfIncludedSegments()->AsInteger(), 2);
    // Set 3 is closed and no ST numbered 4 was generated, so there is nothing to count from and
    // the call raises.
    EXPECT_THROW(Gen.GenSE(4), Exception);
}

TEST(X12File, GenHLWritesParentAndChildOnlyWhenGiven) {
    TANSIX12v5010_270 File;
    TANSIX12v5010GeneratorHelper Gen(&File);
    // The three-argument form takes number, level and child code. The missing parent still leaves
    // its empty place between two delimiters, because later elements follow it.
    EXPECT_EQ(Body(Gen.GenHL(1, 20, 1)), QByteArray("HL*1**20*1"));
    // The four-argument form puts the parent second, and a child code of -1 means none. As the
    // last element it disappears together with its delimiter, so nothing trails after the level.
    EXPECT_EQ(Body(Gen.GenHL(2, 1, 21, -1)), QByteArray("HL*2*1*21"));
    EXPECT_EQ(Body(Gen.GenN3(QStringLiteral("A"), QStringLiteral("B"))), QByteArray("N3*A*B"));
}

TEST(X12File, AmountsAndCharacterSets) {
    TANSIX12v5010_271 File;
    TANSIX12v5010GeneratorHelper Gen(&File);
    auto *CLM = Gen.AddRecord<TX12v5010CLM>();
    // Each pair is an amount and the text it must become. Zero is written without decimals, any
    // other amount here with exactly two, and a leading zero is dropped: 0.5 gives ".50" while
    // 12.5 gives "12.50".
    struct {
        const char *Amount;
        const char *Written;
    } Amounts[] = {
        {"0", "0"}, {"0.5", ".50"}, {"12.5", "12.50"}, {"1250", "1250.00"}, {"-3", "-3.00"}};
    for (const auto &A : Amounts) {
        CLM->MonetaryAmount()->SetAsCurrency(Currency::FromString(QLatin1String(A.Amount)));
        EXPECT_EQ(CLM->MonetaryAmount()->AsString(), QLatin1String(A.Written)) << A.Amount;
    }
    auto *NM1 = Gen.AddRecord<TX12v5010NM1>();
    // Setting the name filters it: the apostrophe, comma and period are dropped without a blank in
    // their place, while letters, the hyphen and spaces stay.
    NM1->NameLastOrOrganizationName()->SetAsString(QStringLiteral("O'Brien-Smith, Jr."));
    EXPECT_EQ(NM1->NameLastOrOrganizationName()->AsString(), QStringLiteral("OBrien-Smith Jr"));
    auto *N3 = Gen.AddRecord<TX12v5010N3>();
    N3->AddressInformation1()->SetAsString(QStringLiteral("123 Main St. #4"));
    EXPECT_EQ(N3->AddressInformation1()->AsString(), QStringLiteral("123 Main St 4"));
    auto *AAA = Gen.AddRecord<TX12v5010AAA>();
    // This field does not keep the "X" it is given and reads back as an empty string, without
    // raising.
    AAA->AgencyQualifierCode()->SetAsString(QStringLiteral("X"));
    EXPECT_EQ(AAA->AgencyQualifierCode()->AsString(), QString());
    auto *DTP = Gen.AddRecord<TX12v5010DTP>();
    DTP->DateTimePeriod()->SetAsString(QStringLiteral("20150101-20151231"));
    // The range methods belong to the X12 field class, not to the type the accessor returns. A
    // static_cast is not checked at run time, so it relies on the record creating its fields as
    // TANSIX12v5010Field.
    auto *Range = static_cast<TANSIX12v5010Field *>(DTP->DateTimePeriod());
    EXPECT_EQ(Range->AsRD8DateRange().EndDate, EncodeDate(2015, 12, 31));
    // The range goes out as two eight-digit dates joined by a hyphen. The end date is a leap day,
    // so the text must still name 29 February.
    Range->SetAsRD8DateRange({EncodeDate(2016, 2, 1), EncodeDate(2016, 2, 29)});
    EXPECT_EQ(Range->AsString(), QStringLiteral("20160201-20160229"));
    DTP->DateTimePeriod()->SetAsString(QStringLiteral("20150101"));
    // A single date has no second half to read as an end date, and the accessor raises instead of
    // returning a range with a made-up end.
    EXPECT_THROW(Range->AsRD8DateRange(), EAssertionFailed);
}

TEST(X12File, CompositesAndRepetitionsOfParsedSegments) {
    TANSIX12v5010_271 File;
    File.ReadFromString(Windows1252ToString(X12Interchange({"EB*1*IND*30^1^35"})));
    auto *EB = RecordAs<TX12v5010EB>(File, 3);
    ASSERT_TRUE(EB);
    // The third element, "30^1^35", holds three repetitions, and Value3 is the last of them.
    EXPECT_EQ(EB->ServiceTypeCode()->Value3()->AsString(), QStringLiteral("35"));
    EXPECT_EQ(TX12v5010EB::TEB_ServiceTypeCodeRepititionSubField::MaxRepitions, 10);

    TANSIX12v5010_999 Ack;
    Ack.ReadFromString(Windows1252ToString(X12Fixture(QStringLiteral("999.x12"))));
    // The indexes are zero-based places in the fixture, where IK3, IK4 and IK5 follow one another
    // at 5, 6 and 7.
    auto *IK4 = RecordAs<TX12v5010IK4>(Ack, 6);
    ASSERT_TRUE(IK4);
    EXPECT_TRUE(RecordAs<TX12v5010IK3>(Ack, 5));
    EXPECT_TRUE(RecordAs<TX12v5010IK5>(Ack, 7));
    EXPECT_EQ(IK4->PositionInSegment()->ElementPositionInSegment()->AsString(),
              QStringLiteral("2"));
    EXPECT_EQ(IK4->PositionInSegment()->ComponentDataElementPositionInComposite()->AsString(),
              QStringLiteral("1"));

    // HI is not a 271 segment; a file of another set reads its composite.
    class THIFile : public TANSIX12v5010File {
    public:
        QByteArray NeedIndustryIdentifierVersion() const override { return "005010X222A1"; }

    protected:
        // Picks the record classes out of the segment library by ID. The envelope IDs are as
        // necessary as HI: unregistered segments leave no record, and HI would then no longer be
        // at index 3.
        void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) override {
            for (const char *ID : {"ISA", "IEA", "GS", "GE", "ST", "SE", "HI"})
                for (int i = 0; i < X12v5010SegmentDefCount; ++i)
                    if (qstrcmp(X12v5010SegmentDefs[i].ID, ID) == 0)
                        List.push_back(X12v5010SegmentDefs[i].RecordClass());
        }
    } HIFile;
    HIFile.ReadFromString(Windows1252ToString(X12Interchange({"HI*ABK:J449"})));
    auto *HI = RecordAs<TX12v5010HI>(HIFile, 3);
    ASSERT_TRUE(HI);
    EXPECT_EQ(HI->HealthCareCodeInformation1()->CodeListQualifierCode()->AsString(),
              QStringLiteral("ABK"));
    EXPECT_EQ(HI->HealthCareCodeInformation1()->IndustryCode()->AsString(), QStringLiteral("J449"));
}

TEST(X12SegmentLibrary, EverySegmentHasItsElementsAndFindsEveryName) {
    // Element counts of the published layout as the system declares it.
    const std::pair<const char *, int> Counts[] = {
        {"ISA", 16}, {"IEA", 2},  {"GS", 8},   {"GE", 2},   {"ST", 3},   {"SE", 2},   {"AAA", 4},
        {"AK1", 2},  {"AK2", 2},  {"AK3", 4},  {"AK4", 4},  {"AK5", 6},  {"AK9", 9},  {"AMT", 3},
        {"BHT", 6},  {"BPR", 21}, {"CAS", 19}, {"CLM", 19}, {"CLP", 14}, {"CN1", 6},  {"CR1", 9},
        {"CR2", 12}, {"CRC", 7},  {"CTP", 11}, {"CTX", 6},  {"CUR", 21}, {"DMG", 11}, {"DN1", 4},
        {"DN2", 5},  {"DTM", 6},  {"DTP", 3},  {"EB", 17},  {"EQ", 5},   {"HI", 12},  {"HL", 4},
        {"HSD", 8},  {"III", 9},  {"IK3", 4},  {"IK4", 4},  {"IK5", 3},  {"INS", 17}, {"LE", 1},
        {"LIN", 31}, {"LQ", 2},   {"LS", 1},   {"LX", 1},   {"MEA", 12}, {"MIA", 24}, {"MOA", 9},
        {"MPI", 7},  {"MSG", 1},  {"N1", 5},   {"N2", 2},   {"N3", 2},   {"N4", 7},   {"NM1", 12},
        {"NTE", 2},  {"OI", 6},   {"PAT", 8},  {"PER", 9},  {"PLB", 14}, {"PRV", 7},  {"PS1", 3},
        {"PWK", 9},  {"QTY", 4},  {"RDM", 4},  {"REF", 10}, {"SBR", 9},  {"STC", 12}, {"SV1", 21},
        {"SV3", 10}, {"SV6", 7},  {"SVC", 7},  {"SVD", 6},  {"TA1", 5},  {"TOO", 3},  {"TRN", 4},
        {"TS2", 19}, {"TS3", 24}};
    // Together with the lookup in the loop this checks both directions: equal sizes and a match
    // for each definition mean that, with distinct IDs, neither list has an entry the other lacks.
    ASSERT_EQ(X12v5010SegmentDefCount, int(std::size(Counts)));
    class TAllFile : public TANSIX12v5010File {
    public:
        QByteArray NeedIndustryIdentifierVersion() const override { return {}; }

    protected:
        // Registers nothing, because this file never reads text. It only serves as the owner that
        // the records below are created with.
        void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &) override {}
    } File;
    for (int i = 0; i < X12v5010SegmentDefCount; ++i) {
        const TX12v5010SegmentDef &Def = X12v5010SegmentDefs[i];
        SCOPED_TRACE(Def.ID);
        auto Record = Def.RecordClass()->Create(&File);
        EXPECT_EQ(Record->ClassRecordID(), QByteArray(Def.ID));
        // Field 0 is the segment ID, so a record has one field more than the segment has elements.
        // The loop over the elements starts at 1 for the same reason.
        EXPECT_EQ(Record->FieldCount(), Def.ElementCount + 1);
        const auto Count =
            std::find_if(std::begin(Counts), std::end(Counts),
                         [&Def](const auto &C) { return qstrcmp(C.first, Def.ID) == 0; });
        // Stops before the next line, which would otherwise dereference the end iterator when a
        // segment has no entry in the table.
        ASSERT_NE(Count, std::end(Counts));
        EXPECT_EQ(Def.ElementCount, Count->second);
        for (int f = 1; f < Record->FieldCount(); ++f) {
            TClaimField *Field = Record->ClaimField(f);
            EXPECT_TRUE(Record->LookupField(Field->ClaimFieldName));
            // Stricter than the element check above, which only asks that the name be found.
            // Looking up a component's name must lead back to that same component, so two
            // components of one composite cannot share a name. The index starts at 0 and Position
            // at 1, hence c + 1.
            for (int c = 0; c < Field->SubFieldCount(); ++c)
                EXPECT_EQ(
                    Field->LookupSubField(Field->SubClaimField(c)->ClaimFieldName)->Position(),
                    c + 1)
                    << Field->SubClaimField(c)->ClaimFieldName.toStdString();
        }
    }
    // Members named by the rule's exceptions.
    auto NM1 = TClaimRecord::Create<TX12v5010NM1>(&File);
    EXPECT_EQ(NM1->EntityIdentifierCode2()->ClaimFieldName,
              QStringLiteral("Entity Identifier Code"));
    EXPECT_EQ(NM1->EntityIdentifierCode2()->Position(), 12); // after the segment ID
    auto CLP = TClaimRecord::Create<TX12v5010CLP>(&File);
    // Position gives the segment ID place 1, so element n stands at n + 1: the eighth element of
    // CLP is at 9, its third at 4, and the last of EB's 17 elements at 18.
    EXPECT_EQ(CLP->FacilityTypeCode()->Position(), 9);
    EXPECT_EQ(CLP->TotalClaimChargeAmount()->Position(), 4);
    auto REF = TClaimRecord::Create<TX12v5010REF>(&File);
    EXPECT_EQ(REF->OtherPayerPrimaryIdentifier()->Position(), 7);
    auto EBRecord = TClaimRecord::Create<TX12v5010EB>(&File);
    EXPECT_EQ(EBRecord->COMPOSITEMEDICALPROCEDUREIDENTIFIER()->Position(), 18);
    // A null owner is refused at creation, so no record of this class comes into being without a
    // file behind it.
    EXPECT_THROW(TClaimRecord::Create<TX12v5010NM1>(nullptr), EInvalidCast);
}

// -- the same segments through another X12 reader

QStringList PerlSegments(const QString &FileName, const QString &Cf) {
    QProcess Perl;
    // The arguments go to the process as a list and not through a shell, so paths with blanks or
    // special characters arrive unchanged.
    Perl.start(
        QStringLiteral("perl"),
        {QStringLiteral(KV_SOURCE_DIR "/Tests/Shared/Main/EDI/x12-segments.pl"), FileName, Cf});
    Perl.waitForFinished(30000);
    // Has to be a non-fatal check: the fatal ones return without a value, which a function
    // returning a list cannot do. The error output is attached so that a failure of the script
    // explains itself.
    EXPECT_EQ(Perl.exitCode(), 0) << Perl.readAllStandardError().toStdString();
    // The script prints one segment per line. Latin-1 maps each byte to one character, and
    // OwnSegments decodes the same way, so the two lists can be compared directly.
    return QString::fromLatin1(Perl.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList OwnSegments(TZOLTFlatFile &File) {
    QStringList Result;
    for (int i = 0; i < File.RecordCount(); ++i)
        Result << QString::fromLatin1(Body(File.ClaimRecord(i)));
    return Result;
}

// Two sets in one group and a second group, as the writers build them.
void WriteEnvelope(TANSIX12v5010GeneratorHelper &Gen, const QString &Code,
                   const std::function<void(int)> &SetBody) {
    auto *ISA = Gen.AddRecord<TX12v5010ISA>();
    ISA->AuthorizationInformationQualifier()->SetAsString(QStringLiteral("00"));
    ISA->SecurityInformationQualifier()->SetAsString(QStringLiteral("00"));
    ISA->InterchangeIDQualifier1()->SetAsString(QStringLiteral("ZZ"));
    // The sender and receiver IDs take exactly 15 characters each, so both are padded with blanks
    // before being stored raw. A shorter value would shift everything behind it in the ISA.
    ISA->InterchangeSenderID()->SetRawValue(QByteArray("SENDER").leftJustified(15));
    ISA->InterchangeIDQualifier2()->SetAsString(QStringLiteral("ZZ"));
    ISA->InterchangeReceiverID()->SetRawValue(QByteArray("RECEIVER").leftJustified(15));
    ISA->InterchangeDate()->SetAsDateTime(EncodeDate(2025, 1, 2));
    ISA->InterchangeTime()->SetAsString(QStringLiteral("1200"));
    ISA->RepetitionSeparator()->SetAsString(QStringLiteral("^"));
    // The IEA at the end repeats this number, and the reader raises when the two differ, so both
    // literals must change together.
    ISA->InterchangeControlNumber()->SetAsString(QStringLiteral("000000042"));
    ISA->AcknowledgmentRequested()->SetAsString(QStringLiteral("0"));
    ISA->TestIndicator()->SetAsString(QStringLiteral("T"));
    // Runs on across the groups, so the sets get control numbers 1, 2 and 3 and none is used twice
    // in the interchange.
    int Set = 0;
    for (int Group = 1; Group <= 2; ++Group) {
        auto *GS = Gen.AddRecord<TX12v5010GS>();
        GS->FunctionalIdentifierCode()->SetAsString(
            Code == QLatin1String("270") ? QStringLiteral("HS") : QStringLiteral("FA"));
        GS->ApplicationSendersCode()->SetAsString(QStringLiteral("SENDER"));
        GS->ApplicationReceiversCode()->SetAsString(QStringLiteral("RECEIVER"));
        GS->Date()->SetAsDateTime(EncodeDate(2025, 1, 2));
        GS->Time()->SetAsString(QStringLiteral("1200"));
        GS->GroupControlNumber()->SetAsInteger(Group);
        GS->ResponsibleAgencyCode()->SetAsString(QStringLiteral("X"));
        // The first group gets two sets and the second gets one. The GE below writes the same
        // value, so its count agrees with what the loop adds.
        const int Sets = Group == 1 ? 2 : 1;
        for (int s = 0; s < Sets; ++s) {
            ++Set;
            Gen.GenST(Code, Set);
            // Must run between GenST and GenSE: GenSE counts what has been added since the ST, so
            // a segment added later would be missing from the count.
            SetBody(Set);
            Gen.GenSE(Set);
        }
        auto *GE = Gen.AddRecord<TX12v5010GE>();
        GE->NumberOfTransactionSetsIncluded()->SetAsInteger(Sets);
        GE->GroupControlNumber()->SetAsInteger(Group);
    }
    auto *IEA = Gen.AddRecord<TX12v5010IEA>();
    // Matches the upper bound of the group loop. The reader compares it with the groups it finds,
    // so changing one without the other would break the envelope.
    IEA->NumberOfIncludedFunctionalGroups()->SetAsInteger(2);
    IEA->InterchangeControlNumber()->SetAsString(QStringLiteral("000000042"));
}

// Writes the file once and compares three views of it: the records in memory, the records read
// back into a new TSet, and the segments the Perl script reports. TSet needs a default constructor
// and must register each segment written, or the reread list would be shorter.
template <class TSet> void ExpectSameSegments(TSet &Written, const QString &Cf) {
    // The directory is deleted when this object goes out of scope, so it has to outlive the reread
    // and the Perl process, which both open the file by path.
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("out.x12"));
    Written.WriteToFile(Path);
    // Our own reader accepts the envelope the helpers built.
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Bytes = F.readAll();
    // Checks more than the number of segments, since the reader raises on a wrong count or a
    // mismatched control number in SE, GE or IEA.
    EXPECT_EQ(ReadX12Segments(Bytes).size(), Written.RecordCount());
    TSet Read;
    Read.ReadFromFile(Path);
    const QStringList Perl = PerlSegments(Path, Cf);
    EXPECT_EQ(Perl, OwnSegments(Written));
    EXPECT_EQ(Perl, OwnSegments(Read));
}

TEST(X12File, WrittenSetsReadTheSameInTheDebianX12Parser) {
    // Finding perl is not enough: the second test loads the parser module and runs an empty
    // program, which exits with a nonzero code when the module is missing. Either failure skips
    // the test.
    if (QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty() ||
        QProcess::execute(QStringLiteral("perl"),
                          {QStringLiteral("-MX12::Parser"), QStringLiteral("-e1")}) != 0)
        GTEST_SKIP() << "libx12-parser-perl is not installed (scripts/setup)";
    {
        TANSIX12v5010_270 File;
        TANSIX12v5010GeneratorHelper Gen(&File);
        // The lambda holds Gen by reference, which is fine because WriteEnvelope calls it before
        // returning and does not keep it.
        WriteEnvelope(Gen, QStringLiteral("270"), [&Gen](int Set) {
            auto *BHT = Gen.AddRecord<TX12v5010BHT>();
            BHT->HierarchialStructureCode()->SetAsString(QStringLiteral("0022"));
            BHT->TransactionSetPurposeCode()->SetAsInteger(13);
            BHT->ReferenceNumber()->SetAsInteger(Set);
            Gen.GenHL(1, 20, 1);
            auto *NM1 = Gen.AddRecord<TX12v5010NM1>();
            NM1->EntityIdentifierCode()->SetAsString(QStringLiteral("PR"));
            NM1->EntityTypeQualifier()->SetAsString(QStringLiteral("2"));
            NM1->NameLastOrOrganizationName()->SetAsString(QStringLiteral("Acme Health"));
            // The levels form a chain: 2 names 1 as its parent and 3 names 2. The last one has
            // child code 0, as nothing stands below it.
            Gen.GenHL(2, 1, 21, 1);
            Gen.GenHL(3, 2, 22, 0);
            auto *EQ = Gen.AddRecord<TX12v5010EQ>();
            EQ->ServiceTypeCode()->SetAsString(QStringLiteral("30"));
        });
        ExpectSameSegments(File,
                           QStringLiteral("/usr/share/perl5/X12/Parser/cf/270_004010X092.cf"));
    }
    {
        TANSIX12v5010_999 File;
        TANSIX12v5010GeneratorHelper Gen(&File);
        WriteEnvelope(Gen, QStringLiteral("999"), [&Gen](int Set) {
            auto *AK1 = Gen.AddRecord<TX12v5010AK1>();
            AK1->FunctionalIdentifierCode()->SetAsString(QStringLiteral("HS"));
            AK1->GroupControlNumber()->SetAsInteger(Set);
            auto *AK2 = Gen.AddRecord<TX12v5010AK2>();
            AK2->TransactionSetIdentifierCode()->SetAsString(QStringLiteral("270"));
            AK2->TransactionSetControlNumber()->SetAsString(QStringLiteral("0001"));
            auto *IK4 = Gen.AddRecord<TX12v5010IK4>();
            // The position is a composite, so each component is set by itself and the separator
            // between them is left to the file when it writes the segment.
            IK4->PositionInSegment()->ElementPositionInSegment()->SetAsInteger(2);
            IK4->PositionInSegment()->ComponentDataElementPositionInComposite()->SetAsInteger(1);
            IK4->ImplementationDataElementSyntaxErrorCode()->SetAsString(QStringLiteral("7"));
            auto *IK5 = Gen.AddRecord<TX12v5010IK5>();
            IK5->TransactionSetAcknowledgementCode()->SetAsString(QStringLiteral("R"));
            auto *AK9 = Gen.AddRecord<TX12v5010AK9>();
            AK9->FunctionalGroupAcknowledgmentCode()->SetAsString(QStringLiteral("R"));
        });
        // The layout for the 999 comes from the project's own fixtures, while the 270 above uses
        // one installed with the parser.
        ExpectSameSegments(File, QStringLiteral(KV_SOURCE_DIR "/Tests/Fixtures/X12/999.cf"));
    }
}

} // namespace

// -- the older 004010 interchange

namespace {

// Registers the interchange and group segments but neither ST nor SE, so sets and their contents
// are reported as unhandled and leave no records.
class T4010File : public TANSIX12File {
protected:
    void AddClassesToList(TZOLTFlatFileRecordWithIDClassList &List) override {
        List.push_back(RecordWithIDClass<TX12ISA>());
        List.push_back(RecordWithIDClass<TX12IEA>());
        List.push_back(RecordWithIDClass<TX12GS>());
        List.push_back(RecordWithIDClass<TX12GE>());
    }
};

QByteArray Interchange4010() {
    QByteArray Text = X12Interchange({"MSG*HELLO"});
    // Turns ISA11 from a repetition separator into the standards identifier "U" and lowers the
    // version in one step. Both texts have the same length, so the fixed positions of the ISA are
    // kept.
    Text.replace("*^*00501*", "*U*00401*");
    Text.replace("005010X279A1", "004010X092A1");
    return Text;
}

TEST(X12File4010, KeepsISA11AsStandardsIdentifierAndChecksTheEnvelope) {
    T4010File File;
    TCollectingFlatFileCallback Callback;
    File.ReadFromString(Windows1252ToString(Interchange4010()), &Callback);
    ASSERT_EQ(File.RecordCount(), 4); // ISA, GS, GE, IEA
    EXPECT_EQ(File.ClaimRecord(0)
                  ->LookupField(QStringLiteral("Interchange Control Standards Identifier"))
                  ->AsString(),
              QStringLiteral("U"));
    // This base class reports the segment with its delimiter and as a message, where the 5010
    // classes give a warning with the bare ID.
    EXPECT_TRUE(Callback.Lines.contains(QStringLiteral("message: Unhandled record type: ST*")));

    T4010File Broken;
    QByteArray Cut = Interchange4010();
    // Cuts the text just before the IEA. The missing trailer is noticed only at the end, so the
    // ISA, GS and GE records already read stay in the file after the exception.
    Cut.truncate(Cut.indexOf("IEA*"));
    EXPECT_THROW(Broken.ReadFromString(Windows1252ToString(Cut)), EZOLTFlatFileFormatError);
    EXPECT_EQ(Broken.RecordCount(), 3);

    T4010File Written;
    TZOLTFlatFileWithRecordIDsGeneratorHelper Gen(&Written);
    // Nothing is set on the new record: the older segment classes bring their own version
    // defaults, 00401 here and the 004010 identifier in the GS below.
    EXPECT_EQ(Gen.AddRecord<TX12ISA>()
                  ->LookupField(QStringLiteral("Interchange Control Version Number"))
                  ->AsString(),
              QStringLiteral("00401"));
    EXPECT_EQ(Gen.AddRecord<TX12GS>()
                  ->LookupField(QStringLiteral("Version / Release / Industry Identifier Code"))
                  ->AsString(),
              QStringLiteral("004010X092A1"));
}

} // namespace
