/*
 * Checks that the EDI viewer recognises claim-side X12 files by their text and that scrubbing a
 * remittance removes the people in it. The first test passes each text to the format list, then
 * lets the flat-file class of the format found read that same text. The second adds person
 * segments to a demo 835, scrubs the file object in place and searches its text for what must be
 * gone and what must remain.
 */
#include "RemitFixtures.h"

#include "uANSIX12v5010_835.h"

#include "uZOLTEDIViewerInclude.h"

#include "EDI/uZOLTFlatFile.h"
#include "RTL/Strings.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace RemitFixtures;

// Recognition works on lines, so the text is split into a string list first.
TZOLTEDIViewerFormatWrapper *FormatOf(const QString &Text) {
    TStringList Lines;
    Lines.SetText(Text);
    return ZOLTEDIViewerFormatList().FindFormat(Lines);
}

// A BHT segment is the whole body here. Recognition therefore has to rest on the envelope and its
// functional, set and guide codes, not on claim content.
QString ClaimSide(const char *Functional, const char *Set, const char *Guide) {
    return Interchange(
        QLatin1String(Functional), QLatin1String(Set), QLatin1String(Guide),
        {{QStringLiteral("20240306"), {{QStringLiteral("BHT*0019*00*0123*20240306*1200*CH")}}}});
}

QString Fixture(const char *Name) {
    QFile File(QStringLiteral(KV_SOURCE_DIR "/Tests/Fixtures/X12/") + QLatin1String(Name));
    File.open(QIODevice::ReadOnly);
    return QString::fromLatin1(File.readAll());
}

TEST(BillingViewerFormats, EachClaimSideFileOpensUnderItsFormatAndAllButThe276Scrub) {
    const struct {
        const char *Case;
        QString Text;
        const char *Format;
        bool Scrub;
    } Cases[] = {
        {"837P", ClaimSide("HC", "837", "005010X222A1"), "ANSI X12 5010 837", true},
        {"837D", ClaimSide("HC", "837", "005010X224A2"), "ANSI X12 5010 837", true},
        {"835", Demo835(), "ANSI X12 5010 835", true},
        {"276", ClaimSide("HR", "276", "005010X212"), "ANSI X12 5010 276", false},
        {"277CA", Fixture("277ca-batch.x12"), "ANSI X12 5010 277", true},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        TZOLTEDIViewerFormatWrapper *Format = FormatOf(Case.Text);
        ASSERT_TRUE(Format);
        EXPECT_EQ(Format->FormatName(), QLatin1String(Case.Format));
        // A null scrubber class means that the format offers no scrubbing, which is expected of
        // the 276 alone.
        EXPECT_EQ(Format->FlatFileScrubberClass() != nullptr, Case.Scrub);
        // The format's own class reads the file it was taken for.
        std::unique_ptr<TZOLTFlatFile> File = Format->FlatFileClass()->Create();
        File->ReadFromString(Case.Text);
        EXPECT_GT(File->RecordCount(), 4);
    }
}

TEST(BillingViewerFormats, The835ScrubberLeavesNoPersonInTheFile) {
    TANSIX12v5010_835 File;
    QStringList Set = Demo835Set();
    // The positions rise by one, so each new segment lands right after the one inserted before it.
    Set.insert(14, QStringLiteral("NM1*IL*1*ALVAREZ*ROSA****MI*9ZZ8YY7XX66"));
    Set.insert(15, QStringLiteral("NM1*74*1*ALVARES*MARCO"));
    Set.insert(16, QStringLiteral("REF*EA*MRN-0001"));
    File.ReadFromString(Remit835({{QStringLiteral("20240306"), {Set}}}));
    TZOLTFlatFileScrubber::Create<TANSIX12v5010_835Scrubber>(&File)->Scrub();
    const QString Text = File.AsString();
    for (const char *Gone : {"ALVAREZ", "ALVARES", "BRENNAN", "NGUYEN", "MARCO", "1EG4TE5MK72",
                             "9ZZ8YY7XX66", "MRN-0001", "410 MAIN STREET", "SPRINGFIELD", "62701"})
        EXPECT_FALSE(Text.contains(QLatin1String(Gone))) << Gone;
    // Placeholders stand where the names and address were, while the claim amounts 200, 130 and 30
    // stay.
    for (const char *Kept :
         {"NM1*QC*1*PATIENT*SOME*M***MI*TEST000000", "NM1*IL*1*INSURED*SOME*M***MI*TEST000000",
          "NM1*74*1*PATIENT*CORRECTED*M", "REF*6R*1~", "N3*123 ANYWHERE ST~", "CLP*1*1*200*130*30"})
        EXPECT_TRUE(Text.contains(QLatin1String(Kept))) << Kept;
}

} // namespace
