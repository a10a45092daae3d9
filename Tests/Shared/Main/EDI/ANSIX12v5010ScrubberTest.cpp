/*
 * Checks how the 271 scrubber rewrites a file held in memory. Body segments are wrapped in an
 * interchange, read into TANSIX12v5010_271, scrubbed in place, and the same records are then read
 * back out of the file object. The cases cover which elements are replaced, which loops count for
 * REF, and which files are left alone or refused.
 */
#include "EDI/ANSI.X12.v5010.t271.Scrubber.h"
#include "EDI/uANSIX12v5010Include.h"
#include "EDI/uANSIX12v5010_270.h"
#include "EDI/uANSIX12v5010_271.h"

#include "X12TestSupport.h"

#include "QStringPrinting.h"

#include "uZOLTParamCollection.h"

#include <gtest/gtest.h>

namespace {

// The segments between ST and SE after the scrub, without terminators.
QList<QByteArray> Scrubbed(const QList<QByteArray> &Body) {
    TANSIX12v5010_271 File;
    File.ReadFromString(Windows1252ToString(X12Interchange(Body)));
    // The scrubber works on File through a pointer, so File is declared first and outlives it.
    auto Scrubber = TZOLTFlatFileScrubber::Create<TANSIX12v5010t271Scrubber>(&File);
    EXPECT_EQ(Scrubber->FlatFile(), &File);
    EXPECT_EQ(Scrubber->Params().Count(), 0);
    Scrubber->Scrub();
    QList<QByteArray> Result;
    // Records 0 to 2 are ISA, GS and ST, so Body starts at 3. The scrub must neither add nor
    // remove a record, or these indexes would shift.
    for (int i = 3; i < 3 + Body.size(); ++i) {
        QByteArray Text = File.ClaimRecord(i)->ClaimRecordData();
        Text.chop(1);
        Result << Text;
    }
    return Result;
}

TEST(X12Scrubber271, OverwritesNamesAddressesAndWhatIdentifiesTheMember) {
    const struct {
        const char *Before;
        const char *After;
    } Cases[] = {
        {"NM1*PR*2*ACME HEALTH*****PI*12345", "NM1*PR*2*Patient*Test*T***PI*12345"},
        {"N3*1 MAIN ST", "N3*Test*Test"},
        {"NM1*IL*1*DOE*JOHN*Q***MI*W123456789", "NM1*IL*1*Patient*Test*T***MI*TEST000000"},
        {"NM1*03*1*DOE*JANE", "NM1*03*1*Patient*Test*T"},
        {"DMG*D8*19800519*M", "DMG*D8*19000101*M"},
        {"DMG*RD8*19800519-19800601", "DMG*RD8*19000101-19000101"},
        {"N4*SPRINGFIELD*IL*627011234", "N4*Test*IL*99999"},
        {"PER*IC*CUSTOMER SERVICE*TE*8005551212*EM*A@B.COM",
         "PER*IC*CUSTOMER SERVICE*TE*5555555555*EM*5555555555"},
        {"MSG*CALL 8005551212", "MSG*CALL 8005551212"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(Scrubbed({C.Before}).front(), QByteArray(C.After)) << C.Before;
}

TEST(X12Scrubber271, OverwritesREF02OnlyInTheMembersLoops) {
    // Positions in After match those in the body: 2 lies under HL level 20, 5 under level 22 and 7
    // under level 23. Only the one under 22 changes.
    const QList<QByteArray> After =
        Scrubbed({"HL*1**20*1", "NM1*PR*2*ACME", "REF*2U*PAYER1", "HL*3*2*22*0", "NM1*IL*1*DOE",
                  "REF*SY*123456789", "HL*4*3*23*0", "REF*EJ*777"});
    EXPECT_EQ(After.at(2), QByteArray("REF*2U*PAYER1"));
    EXPECT_EQ(After.at(5), QByteArray("REF*SY*TEST"));
    EXPECT_EQ(After.at(7), QByteArray("REF*EJ*777"));
}

TEST(X12Scrubber271, LeavesAFileWithoutSuchSegmentsAsItWasAndRefusesOtherSets) {
    const QByteArray Text = X12Interchange({"BHT*0022*11*1*20250101*1200", "EB*1*IND*30"});
    TANSIX12v5010_271 File;
    File.ReadFromString(Windows1252ToString(Text));
    // Taken from File after reading, not from Text, so that only the scrub can cause a difference.
    const QByteArray Before = File.AsBytes();
    TZOLTFlatFileScrubber::Create<TANSIX12v5010t271Scrubber>(&File)->Scrub();
    EXPECT_EQ(File.AsBytes(), Before);

    TANSIX12v5010_270 Inquiry;
    EXPECT_THROW(TZOLTFlatFileScrubber::Create<TANSIX12v5010t271Scrubber>(&Inquiry)->Scrub(),
                 EInvalidCast);
    EXPECT_THROW(TZOLTFlatFileScrubber::Create<TANSIX12v5010t271Scrubber>(nullptr),
                 EAssertionFailed);
}

} // namespace
