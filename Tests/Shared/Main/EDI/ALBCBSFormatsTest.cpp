/*
 * Feeds fixed-column text to the payer file classes and checks how it is cut into records and
 * fields. Most cases build a text with exact widths, read it through one helper, then look at the
 * records by index and at their fields by name or member. The audit trail reports are cut by
 * lines, while the eligibility messages carry their own length and counts, which decide where
 * records end and how many fields are laid out. The last case joins two contents into one text and
 * splits them again.
 */
#include "EDI/BCBSAL.Eligibility.Format.Lib.h"
#include "EDI/BCBSAL.Eligibility.Format.h"
#include "EDI/bcbsal_eligibility_include_shared.h"
#include "EDI/uALBCBSAuditTrail.h"

#include "../../../ZOLTSrc/ZOLTShared/EDI/FlatFileTestSupport.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Text padded with blanks to Width columns.
QString Columns(const QString &Text, int Width) {
    // leftJustified pads but does not cut, so a text longer than Width would come back whole and
    // shift the columns after it.
    return Text.leftJustified(Width, QLatin1Char(' '));
}

// The caller owns the returned file. Records are reached through plain pointers, which the tests
// use only while that file is still in scope.
template <class T>
std::unique_ptr<T> ReadPayerFile(const QString &Text, IZOLTFlatFileCallback *Callback = nullptr) {
    auto File = std::make_unique<T>();
    File->ReadFromString(Text, Callback);
    return File;
}

TEST(ALBCBSAuditTrail, EightyColumnReport) {
    const QString Text = Columns(u"HHH000001 AGENCY01 CLIENT01 20250101"_s, 80) + u"\n"_s +
                         Columns(u"BS 000002123456789ABC"_s, 80) + u"\n"_s +
                         Columns(u"BSX000003"_s, 80) + u"\n"_s +
                         Columns(u"BSZ000004GRAND TOTALS00012"_s, 80) + u"\n"_s +
                         Columns(u"PB 000005"_s, 80) + u"\n"_s;
    auto File = ReadPayerFile<TALBCBSAuditTrail>(Text);
    // Five lines give four records: the BSX line produces none, so BSZ is found at index 2 and PB
    // at index 3.
    ASSERT_EQ(File->RecordCount(), 4);
    TClaimRecord *BS = File->ClaimRecord(1);
    EXPECT_EQ(BS->ClaimRecordName, u"BS"_s);
    // The field keeps the blank of its three columns, while the record's name on the line above is
    // given without it.
    EXPECT_EQ(BS->LookupField(u"Record ID"_s)->AsString(), u"BS "_s);
    EXPECT_EQ(BS->LookupField(u"ERF Provider Number"_s)->AsString(), u"123456789"_s);
    EXPECT_EQ(BS->ClaimRecordLength(), 80);
    EXPECT_EQ(File->ClaimRecord(2)->ClaimRecordName, u"BSZ"_s);
    EXPECT_EQ(File->ClaimRecord(2)->LookupField(u"ERF Received Claims"_s)->AsString(), u"00012"_s);
    EXPECT_EQ(File->ClaimRecord(3)->ClaimRecordName, u"PB"_s);
    // A new record carries its type and literal.
    TALBCBSATBSZ Made(File.get());
    EXPECT_EQ(Made.LookupField(u"ERF Literal"_s)->AsString(), u"GRAND TOTALS"_s);
    EXPECT_EQ(Made.LookupField(u"Record ID"_s)->AsString(), u"BSZ"_s);
    TALBCBSATPBZ Provider(File.get());
    EXPECT_EQ(Provider.ClaimRecordName, u"PBZ"_s);
    // The name takes 3 columns, 6 blanks follow where the lines above have their number, and the
    // literal takes 12: 21 in all.
    EXPECT_EQ(Provider.ClaimRecordData().left(21), "PBZ      GRAND TOTALS");
    // Date fields take the file's date format.
    TALBCBSAuditTrail Dated;
    // The format is set before the header record is constructed, and the new record's date field
    // then shows it.
    Dated.DateFormat = u"yyyymmdd"_s;
    TALBCBSATHHH Header(&Dated);
    EXPECT_EQ(Header.LookupField(u"ERF Date Report"_s)->ClaimFieldFormat, u"yyyymmdd"_s);
}

TEST(ALBCBSAuditTrail, VersionTwoReport) {
    // A 500-column first line makes every record 500 columns, however short.
    const QString Text = Columns(u"PB 12345"_s, 500) + u"\n"_s + u"BSA99"_s + u"\n"_s;
    auto File = ReadPayerFile<TALBCBSAuditTrailV2>(Text);
    ASSERT_EQ(File->RecordCount(), 2);
    // Here the name keeps its trailing blank, unlike the "PB" of the eighty-column report.
    EXPECT_EQ(File->ClaimRecord(0)->ClaimRecordName, u"PB "_s);
    EXPECT_EQ(File->ClaimRecord(0)->ClaimRecordLength(), 500);
    EXPECT_EQ(File->ClaimRecord(1)->ClaimRecordLength(), 500);
    EXPECT_EQ(File->ClaimRecord(1)->ClaimRecordName, u"BSA"_s);
    EXPECT_EQ(File->ClaimRecord(1)->LookupField(u"Internal Use Only"_s)->AsString(), QString());
    // The record width also moves the fields: this one starts at column 321 in the 500-column
    // layout and at 161 in the 300-column one.
    EXPECT_EQ(File->ClaimRecord(0)->LookupField(u"Audit Msg Nr"_s)->StartPos, 321);
    EXPECT_EQ(File->ClaimRecord(0)->LookupField(u"Ichg Cntl Dt"_s)->ClaimFieldFormat, u"MMDDYY"_s);
    // Any other first line gives the 300-column record.
    auto Short = ReadPayerFile<TALBCBSAuditTrailV2>(Columns(u"REC"_s, 300));
    EXPECT_EQ(Short->ClaimRecord(0)->ClaimRecordLength(), 300);
    EXPECT_EQ(Short->ClaimRecord(0)->LookupField(u"Audit Msg Nr"_s)->StartPos, 161);
}

// Builds one response whose first six columns give its whole length, those six included. The count
// takes columns 127 to 129 and the texts start at 130. With three texts of 72 columns the length
// is 126 + 3 + 216 = 345. CountTheBreak adds one for a separator that belongs to the record.
QString AB5A(int Count, const QString &Texts, bool CountTheBreak = false) {
    QString Body = Columns(u"xxxxxxAB5A001"_s, 126) +
                   QStringLiteral("%1").arg(Count, 3, 10, QLatin1Char('0')) + Texts;
    const int Length = int(Body.size()) + (CountTheBreak ? 1 : 0);
    // The length is known only once the body is complete, so six placeholder columns are cut off
    // and replaced by it.
    return QStringLiteral("%1").arg(Length, 6, 10, QLatin1Char('0')) + Body.mid(6);
}

TEST(ALBCBSEligibility, ResponsesLayTheirTextsOut) {
    const QString Lines =
        Columns(u"LINE ONE"_s, 72) + Columns(u"LINE TWO"_s, 72) + Columns(u"LINE THREE"_s, 72);
    auto One = ReadPayerFile<TBCBSALEligibilityAB5AResponse>(AB5A(3, Lines));
    ASSERT_EQ(One->RecordCount(), 1);
    auto *Record = dynamic_cast<TAB5ARecord *>(One->ClaimRecord(0));
    ASSERT_NE(Record, nullptr);
    EXPECT_EQ(Record->TextLine->StartPos, 130);
    // One field covers all the text lines together: 130 + 216 - 1 = 345.
    EXPECT_EQ(Record->TextLine->EndPos, 345);
    EXPECT_EQ(Record->TextLine->AsString(), Lines);

    // Two responses on two lines: joined with "~", cut by their lengths.
    auto Two = ReadPayerFile<TBCBSALEligibilityAB5AResponse>(
        AB5A(1, Columns(u"FIRST"_s, 72), true) + u"\n"_s + AB5A(1, Columns(u"SECOND"_s, 72)));
    // The first length is 126 + 3 + 72 + 1 = 202, which takes in the line break; without that one
    // the second record would start a column too early.
    ASSERT_EQ(Two->RecordCount(), 2);
    EXPECT_TRUE(Two->ClaimRecord(0)->ClaimRecordData().endsWith('~'));
    EXPECT_EQ(dynamic_cast<TAB5ARecord *>(Two->ClaimRecord(1))->TextLine->AsString().trimmed(),
              u"SECOND"_s);
    // No text lines: the field is there and reads empty.
    auto None = ReadPayerFile<TBCBSALEligibilityAB5AResponse>(AB5A(0, QString()));
    ASSERT_EQ(None->RecordCount(), 1);
    EXPECT_EQ(dynamic_cast<TAB5ARecord *>(None->ClaimRecord(0))->TextLine->AsString(), QString());
    // A length that is no number stops the parse.
    auto Broken = ReadPayerFile<TBCBSALEligibilityAB5AResponse>(AB5A(1, u"A"_s) + u"~XXXXXXAB5A"_s);
    // The record read before the bad length is kept.
    EXPECT_EQ(Broken->RecordCount(), 1);

    // The fixed part is 35 columns and ends in the count 002. Each category then takes 3 + 60
    // columns, so the second starts at 36 + 63 = 99 and the whole is 161, as the first six columns
    // say.
    const QString Options = Columns(u"000161AB5B001PQ123456789012345BC002"_s, 35) + u"AAA"_s +
                            Columns(u"FIRST OPTION"_s, 60) + u"BBB"_s + Columns(u"SECOND"_s, 60);
    auto B = ReadPayerFile<TBCBSALEligibilityAB5BResponse>(Options);
    auto *Categories = dynamic_cast<TAB5BRecord *>(B->ClaimRecord(0));
    ASSERT_NE(Categories, nullptr);
    ASSERT_EQ(Categories->CategoryList.size(), 2u);
    EXPECT_EQ(Categories->CategoryList[1].CategoryGroup->StartPos, 99);
    EXPECT_EQ(Categories->CategoryList[1].CategoryGroup->AsString(), u"BBB"_s);
    EXPECT_EQ(Categories->CategoryList[1].OptionCodeDescription->StartPos, 102);
    EXPECT_EQ(Categories->CategoryList[1].OptionCodeDescription->EndPos, 161);
    EXPECT_EQ(Categories->LookupField(u"Option Code Description 1"_s)->AsString().trimmed(),
              u"FIRST OPTION"_s);
    // Storing the text again lays the categories out once, not twice.
    Categories->SetClaimRecordData(Categories->ClaimRecordData());
    EXPECT_EQ(Categories->CategoryList.size(), 2u);
    // The field count would also grow if fields from the earlier layout stayed behind.
    EXPECT_EQ(Categories->FieldCount(), 11);
}

TEST(ALBCBSEligibility, RequestsAndTheirPassword) {
    const QString Line = Columns(u"000086AB50001SUBMITTR         SECRET12"_s, 86);
    auto File = ReadPayerFile<TBCBSALEligibilityAB50Request>(Line);
    ASSERT_EQ(File->RecordCount(), 1);
    auto *Record = dynamic_cast<TAB50Record *>(File->ClaimRecord(0));
    ASSERT_NE(Record, nullptr);
    EXPECT_EQ(Record->Password->AsString(), u"SECRET12"_s);
    EXPECT_TRUE(Record->Password->Secret);
    // Password fields carry the mark and the submitter's does not, so code that shows fields can
    // tell them apart.
    EXPECT_FALSE(Record->SubmitterID->Secret);
    auto Options = TClaimRecord::Create<TAB51Record>(File.get());
    EXPECT_TRUE(Options->LookupField(u"Password"_s)->Secret);
    EXPECT_EQ(Options->ClaimRecordName, u"AB51"_s);
    // The new record knows its name, but its 60 columns are all blank: neither the length nor the
    // type is filled in, unlike the audit trail records above.
    EXPECT_EQ(Options->ClaimRecordData(), QByteArray(60, ' '));
    // Another message in a request file is only a warning.
    TCollectingFlatFileCallback Callback;
    auto Other = ReadPayerFile<TBCBSALEligibilityAB51Request>(Line, &Callback);
    EXPECT_EQ(Other->RecordCount(), 0);
    // The warning reaches the caller through the callback, and the foreign line yields no record
    // and no exception.
    EXPECT_EQ(Callback.Lines, QStringList({u"warning: Unhandled record type: AB50"_s}));
    EXPECT_EQ(BCBSALEligibilityConsts().Response.FormatID, u"BCBSALELIGRESP"_s);
    EXPECT_EQ(BCBSALEligibilityConsts().Request.Description, u"BCBS AL Eligibility Request"_s);
}

TEST(ALBCBSEligibility, WrappedContent) {
    const QString X12 = u"ISA*00*~ST*271*0001~"_s;
    const QString Response = AB5A(1, u"TEXT"_s);
    const QString All = BCBSALEligibilityFormatLib::WrapContent(X12, Response);
    EXPECT_TRUE(BCBSALEligibilityFormatLib::IsBCBSALEligibilityConent(All));
    EXPECT_FALSE(BCBSALEligibilityFormatLib::IsBCBSALEligibilityConent(X12));
    QString A, B;
    // The X12 text comes out first and the response second, the order in which they were wrapped.
    BCBSALEligibilityFormatLib::UnwrapContent(All, A, B);
    EXPECT_EQ(A, X12);
    EXPECT_EQ(B, Response);
    // Without its second marker the text is all X12; unwrapped text likewise.
    BCBSALEligibilityFormatLib::UnwrapContent(u"<!!--BCBSAL--!!>"_s + X12, A, B);
    EXPECT_EQ(A, X12);
    // B still held the response from the call before, so this also shows that the second output is
    // emptied when there is nothing to put in it.
    EXPECT_EQ(B, QString());
    BCBSALEligibilityFormatLib::UnwrapContent(X12, A, B);
    EXPECT_EQ(A, X12);
    EXPECT_EQ(B, QString());
}

} // namespace
