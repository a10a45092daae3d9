#include "KVX12Segments.h"

#include <gtest/gtest.h>

namespace {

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

QString ErrorOf(const QString &Text) {
    try {
        KVX12Segments::ParseText(Text, QStringLiteral("t.kvx12"));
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
    const auto File = KVX12Segments::ParseText(
        QStringLiteral("AK4\t=\t2\n"
                       "AK4\t1\tPosition In Segment\tcomposite=component\tclass=TAK4_Pos\n"
                       "AK4\t1.1\tElement Position in Segment\t1-2\n"
                       "AK4\t1.2\tComponent Position\t1-2\n"
                       "AK4\t2\tAmount\t1-18\tmoney\tmember=Money\n"),
        QStringLiteral("t.kvx12"));
    const KVIdl::GeneratedUnit Unit = KVX12Segments::Generate(File, QStringLiteral("t.h"));
    EXPECT_TRUE(Unit.Header.contains(QLatin1String("class TAK4_Pos : public TANSIX12v5010Field")));
    EXPECT_TRUE(Unit.Header.contains(QLatin1String(
        "TClaimField *ElementPositionInSegment() const { return SubClaimField(0); }")));
    EXPECT_TRUE(Unit.Header.contains(QLatin1String(
        "TAK4_Pos *PositionInSegment() const { return static_cast<TAK4_Pos *>(ClaimField(1)); }")));
    EXPECT_TRUE(Unit.Header.contains(
        QLatin1String("TClaimField *Money() const { return ClaimField(2); }")));
    // The composite's length is its components' and the separator between them.
    EXPECT_TRUE(
        Unit.Source.contains(QLatin1String("{\"Position In Segment\", 0, 5, X12ByComponent")));
    EXPECT_TRUE(Unit.Source.contains(QLatin1String("{\"Amount\", 1, 18, X12Money")));
}

} // namespace
