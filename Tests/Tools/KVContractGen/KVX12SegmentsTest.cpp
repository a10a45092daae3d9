/*
 * Checks the reader of tab-separated segment definitions and the C++ generated from them, for X12
 * and HL7 files. Text goes through ParseText, or ParseFile when a definition refers to another
 * file, and the parsed result goes to Generate, whose header and source are searched for exact
 * pieces. The cases move from naming a member, over errors with their line, to accessors and
 * tables, and end with an HL7 file that builds on a base. The file name passed in counts as input:
 * it appears in error messages, and its extension brings in the HL7 rules.
 */
#include "KVX12Segments.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Words are joined with a capital first letter, so "or" becomes "Or", and punctuation is dropped.
// A number picture at the end, such as S9(9)V99, goes altogether, and so does a closing remark in
// parentheses. Parentheses at the start lose only their signs, so (DFI) stays as DFI, and a plain
// number at the end stays too.
TEST(KVX12Segments, MemberNamesFollowTheRule) {
    const std::pair<const char *, const char *> Cases[] = {
        {"Hierarchial ID Number", "HierarchialIDNumber"},
        {"Application Sender's Code", "ApplicationSendersCode"},
        {"Yes/No Condition or Response Code 1", "YesNoConditionOrResponseCode1"},
        {"Total Claim Charge Amount S9(9)V99", "TotalClaimChargeAmount"},
        {"Total Outlier Day Count 9(6)", "TotalOutlierDayCount"},
        {"Claim Frequency Code (3rd position of TOB)", "ClaimFrequencyCode"},
        {"Related-Causes Code 1", "RelatedCausesCode1"},
        {"(DFI) ID Number Qualifier 1", "DFIIDNumberQualifier1"},
        {"Payor Claim Control #", "PayorClaimControl"},
        {"Version / Release / Industry Identifier Code", "VersionReleaseIndustryIdentifierCode"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(KVX12Segments::MemberName(QLatin1String(C.first)).toStdString(), C.second)
            << C.first;
}

// Gives the message as a value, so a test can compare it whole. A text that parses gives "no
// error", which matches no expected message and so fails the comparison. Exceptions of other types
// pass through to the test framework.
QString ErrorOf(const QString &Text, const char *FileName = "t.kvx12") {
    try {
        KVX12Segments::ParseText(Text, QLatin1String(FileName));
    } catch (const KVIdl::Error &E) {
        return QString::fromStdString(E.what());
    }
    return QStringLiteral("no error");
}

TEST(KVX12Segments, BadDefinitionsStopAtTheirLine) {
    const std::pair<const char *, const char *> Cases[] = {
        {"AK1\t=\t2\nAK1\t1\tA\t1-2\n", "t.kvx12:1: error: AK1 declares 2 elements but lists 1"},
        {"AK1\t=\t2\nAK1\t1\tA\t1-2\nAK1\t2\tA\t1-2\n",
         "t.kvx12:3: error: member A is already in AK1"},
        {"AK1\t=\t1\nAK1\t2\tA\t1-2\n", "t.kvx12:2: error: element out of order"},
        {"AK1\t=\t1\nAK1\t1\tA\t3-2\n", "t.kvx12:2: error: minimum length above the maximum"},
        {"AK1\t=\t1\nAK1\t1\tA\t1-2\tbold\n", "t.kvx12:2: error: unknown mark 'bold'"},
        {"AK1\t=\t1\nAK1\t1\tA\tcomposite=component\n",
         "t.kvx12:2: error: a composite needs a class, and only a composite"},
        {"AK1\t1\tA\t1-2\n", "t.kvx12:1: error: element outside its segment AK1"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(ErrorOf(QLatin1String(C.first)).toStdString(), C.second) << C.first;
}

TEST(KVX12Segments, GeneratesMembersAndOneTablePerSegment) {
    // Element 1 is a composite with two components of at most 2 characters each, which gives the 5
    // expected in the table: 2 + 1 + 2. Element 2 sets its own member name.
    const auto File = KVX12Segments::ParseText(
        QStringLiteral("AK4\t=\t2\n"
                       "AK4\t1\tPosition In Segment\tcomposite=component\tclass=TAK4_Pos\n"
                       "AK4\t1.1\tElement Position in Segment\t1-2\n"
                       "AK4\t1.2\tComponent Position\t1-2\n"
                       "AK4\t2\tAmount\t1-18\tmoney\tmember=Money\n"),
        QStringLiteral("t.kvx12"));
    const KVIdl::GeneratedUnit Unit = KVX12Segments::Generate(File, QStringLiteral("t.h"));
    EXPECT_TRUE(Unit.Header.contains(QLatin1String("class TAK4_Pos : public TANSIX12v5010Field")));
    // Components count from 0 while elements count from 1: component 1.1 is SubClaimField(0), but
    // element 1 is ClaimField(1).
    EXPECT_TRUE(Unit.Header.contains(QLatin1String(
        "TClaimField *ElementPositionInSegment() const { return SubClaimField(0); }")));
    EXPECT_TRUE(Unit.Header.contains(QLatin1String(
        "TAK4_Pos *PositionInSegment() const { return static_cast<TAK4_Pos *>(ClaimField(1)); }")));
    EXPECT_TRUE(Unit.Header.contains(
        QLatin1String("TClaimField *Money() const { return ClaimField(2); }")));
    // The composite's length is its components' and the separator between them.
    EXPECT_TRUE(
        Unit.Source.contains(QLatin1String("{\"Position In Segment\", 0, 5, X12ByComponent")));
    // The table keeps the name Amount from the definition; member=Money changes only the accessor.
    EXPECT_TRUE(Unit.Source.contains(QLatin1String("{\"Amount\", 1, 18, X12Money")));
}

// An HL7 file that lists its changes to a base file: the base's segments in its order, each
// changed element in place (a per-segment composite that keeps its class keeps its components,
// a shared one does not), new elements and segments after, and the types of both.
TEST(KVX12Segments, AnHL7FileChangesItsBase) {
    QTemporaryDir Dir;
    // The file closes when the lambda returns, so its text is on disk before the parser reads it.
    auto Write = [&Dir](const char *Name, const char *Text) {
        QFile F(Dir.filePath(QLatin1String(Name)));
        F.open(QIODevice::WriteOnly);
        F.write(Text);
    };
    // Doctor has a class that belongs to PV1, while Timing uses one from THL7Record. That
    // difference decides which of the two keeps its component when the second file restates them.
    Write("base.kvhl7", "@unit\tNS_BASE\tTBase\n"
                        "PV1\t=\t3\n"
                        "PV1\t1\tDoctor\tcomposite=component\tclass=THL7PV1.THL7PV1_Doctor\n"
                        "PV1\t1.1\tID\t1-10\n"
                        "PV1\t2\tTiming\tcomposite=component\tclass=THL7Record.THL7_Timing\n"
                        "PV1\t2.1\tQuantity\n"
                        "PV1\t3\tWhen\t1-26\tdatetime\n"
                        "NTE\t=\t1\n"
                        "NTE\t1\tComment\t1-78\n");
    // PV1 now declares 4 elements but lists only 1, 2 and 4, because element 3 comes from the base
    // and counts too. NTE isn't mentioned and must survive unchanged.
    Write("changes.kvhl7",
          "@unit\tNS_NEW\tTNew\n@base\tbase.kvhl7\n"
          "@type\tTHL7Record.THL7_Coded\n@type\tTHL7Record.THL7_Coded\t1\tIdentifier\t1-20\n"
          "@type\tTHL7Record.THL7_CodedEx\tbase=THL7_Coded\n"
          "@type\tTHL7Record.THL7_CodedEx\t1\tIdentifier\t1-20\n"
          "@type\tTHL7Record.THL7_CodedEx\t2\tOriginal Text\t1-200\n"
          "PV1\t=\t4\n"
          "PV1\t1\tDoctor\t1-80\tcomposite=component\tclass=THL7PV1.THL7PV1_Doctor\n"
          "PV1\t2\tTiming\tcomposite=component\tclass=THL7Record.THL7_Timing\n"
          "PV1\t4\tReason\tcomposite=component\tclass=THL7Record.THL7_CodedEx\n"
          "TQ1\t=\t1\nTQ1\t1\tSet ID\t1-4\n");
    // Reads from disk because the @base line gives a bare file name, which has to be found beside
    // the file that names it.
    const auto File = KVX12Segments::ParseFile(Dir.filePath(QStringLiteral("changes.kvhl7")));
    ASSERT_EQ(File.Segments.size(), 3);
    EXPECT_EQ(File.Segments.at(0).ID, QStringLiteral("PV1"));
    EXPECT_EQ(File.Segments.at(1).ID, QStringLiteral("NTE"));
    EXPECT_EQ(File.Segments.at(2).ID, QStringLiteral("TQ1"));
    // Flattens each entry to "position.component name maximum"; component 0 stands for the element
    // itself.
    QStringList PV1;
    for (const KVX12Segments::ElementDef &E : File.Segments.at(0).Entries)
        PV1 << QStringLiteral("%1.%2 %3 %4")
                   .arg(E.Position)
                   .arg(E.Component)
                   .arg(E.Name)
                   .arg(E.MaxLength);
    // Doctor takes the new maximum of 80 and keeps 1.1 from the base. Timing loses 2.1, and with
    // neither a length nor components its maximum is 0. When is untouched at 26, and Reason is
    // new.
    EXPECT_EQ(PV1, QStringList({"1.0 Doctor 80", "1.1 ID 10", "2.0 Timing 0", "3.0 When 26",
                                "4.0 Reason 0"}));
    ASSERT_EQ(File.Types.size(), 2);
    const KVIdl::GeneratedUnit Unit = KVX12Segments::Generate(File, QStringLiteral("t.h"));
    EXPECT_TRUE(Unit.Header.contains(
        QLatin1String("class KVCORE_EXPORT THL7_CodedEx : public THL7_Coded {")));
    // Original Text is component 2 of the derived type, so its index is 1; Identifier is listed
    // again in that type and holds index 0.
    EXPECT_TRUE(Unit.Header.contains(
        QLatin1String("TClaimField *OriginalText() const { return SubClaimField(1); }")));
    EXPECT_TRUE(Unit.Header.contains(
        QLatin1String("THL7Record::THL7_CodedEx *Reason() const { return "
                      "static_cast<THL7Record::THL7_CodedEx *>(ClaimField(4)); }")));
    // This row comes only from the base file, so it shows that inherited elements reach the
    // generated table with their length and format.
    EXPECT_TRUE(Unit.Source.contains(QLatin1String("{\"When\", 1, 26, HL7DateTime, 0, nullptr}")));
    EXPECT_TRUE(Unit.Source.contains(QLatin1String(
        "{\"Doctor\", 1, 80, HL7NoFormat, 1, &ClaimFieldClass<THL7PV1::THL7PV1_Doctor>}")));
    // TQ1 exists only in the second file, so new segments must be registered along with those of
    // the base.
    EXPECT_TRUE(Unit.Source.contains(QLatin1String("RecordWithIDClass<THL7TQ1>()")));
    // A type declared twice, and a file that does not say which unit it makes.
    EXPECT_EQ(
        ErrorOf(QStringLiteral("@unit\tA\tB\n@type\tX.Y\n@type\tX.Y\n"), "t.kvhl7").toStdString(),
        "t.kvhl7:3: error: type Y declared twice");
    EXPECT_EQ(ErrorOf(QStringLiteral("A\t=\t1\nA\t1\tB\n"), "t.kvhl7").toStdString(),
              "t.kvhl7:1: error: an HL7 file names its @unit");
}

} // namespace
