// The insurance code tables, the claim signature options and the small stand-ins (RTF shown as
// text, the comments that write only a new text), without a server.

#include "uInsuranceIncludeShared.h"
#include "uZOLTRichViewEditSubform.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Strings.h"
#include "QStringPrinting.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Keeps the list's own order, so a comparison with its result catches a missing, an extra and a
// moved code alike.
QStringList Codes(const TZOLTConstListStr &List) {
    QStringList Result;
    for (int I = 0; I < List.Count(); ++I)
        Result << List.Item(I)->ID;
    return Result;
}

TEST(InsuranceConsts, TheTablesHoldTheirCodesInOrder) {
    TInsuranceConsts &Consts = InsuranceConsts();
    EXPECT_EQ(&Consts, &InsuranceConsts()) << "one instance";
    EXPECT_EQ(Codes(*Consts.ConditionType), (QStringList{"A", "E", "O"}));
    EXPECT_EQ(Codes(*Consts.InsuranceTypeCodeMSP),
              (QStringList{"12", "13", "14", "15", "16", "41", "42", "43", "47"}));
    EXPECT_EQ(Codes(*Consts.InsuranceTypeCode),
              (QStringList{"AP", "C1", "CP", "GP", "HM", "IP", "LD", "LT", "MB", "MC", "MI", "OT",
                           "PP", "SP"}));
    EXPECT_EQ(Codes(*Consts.InsuranceTypes),
              (QStringList{"B", "C", "D", "H", "V", "F", "G", "Y", "I", "Z"}));

    // An entry can be reached as a named member as well as by its ID, and both ways must lead to
    // the table's own text.
    EXPECT_EQ(Consts.InsuranceTypes->BCBS->Name, QStringLiteral("Blue Cross Blue Shield"));
    // Names in this table carry their code in front, "HM - ...", while InsuranceTypes above holds
    // the bare name.
    EXPECT_EQ(Consts.InsuranceTypeCode->GetItemName(QStringLiteral("HM")),
              QStringLiteral("HM - Health Maintenance Organization (HMO)"));
    EXPECT_EQ(Consts.InsuranceTypeCodeMSP->VeteransAdministration->Name,
              QStringLiteral("42 - Medicare Secondary Veteran\u2019s Administration"));
    // An ID that the table does not hold gives the text "Unknown", neither an empty string nor an
    // exception.
    EXPECT_EQ(Consts.InsuranceTypeCode->GetItemName(QStringLiteral("XX")),
              QStringLiteral("Unknown"));
    // The lookup in the other direction, from the name to the code.
    EXPECT_EQ(Consts.ConditionType->GetItemID(QStringLiteral("Employment")), QStringLiteral("E"));
}

TEST(InsuranceConsts, TheEDIDataTypes) {
    TEDIDataTypesConstsMain &Types = EDIDataTypesConstsMain();
    EXPECT_EQ(&Types, &EDIDataTypesConstsMain());
    EXPECT_EQ(Types.Eligibility->ID, QStringLiteral("1BC81388D8EF435F86B7DEBC89AB6EFE"));
    EXPECT_EQ(Types.GetItemName(QStringLiteral("86A8E268E1294171A1A4AEB60AD1FAF7")),
              QStringLiteral("Demographics Sync"));
}

TEST(InsuranceConsts, TheSignatureOptionsWithAndWithoutTheProvider) {
    TStringList Codes, Captions;
    // A stale entry, to show that the fill empties the list first: it must be missing from the
    // codes compared below.
    Codes.Add(QStringLiteral("left over"));
    FillSignatureComboBox(Codes, Captions, false);
    EXPECT_EQ(Codes.CommaText(), QStringLiteral("B,N,S"));
    EXPECT_EQ(Captions.Strings(2), QStringLiteral("Print Signature On File"));
    // The same lists again, now holding three entries: four codes and not seven must come out.
    // Codes and captions run in parallel, so "P" and its caption both sit at index 3.
    FillSignatureComboBox(Codes, Captions, true);
    EXPECT_EQ(Codes.CommaText(), QStringLiteral("B,N,S,P"));
    EXPECT_EQ(Captions.Strings(3), QStringLiteral("Print Provider's Signature"));
}

TEST(RichTextToPlainText, ShowsTheDocumentsTextOnly) {
    const struct {
        const char *Rtf;
        const char *Text;
    } Cases[] = {
        {"plain words stay", "plain words stay"},
        {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue0;}\f0\fs20 Prior auth\par needed})",
         "Prior auth\nneeded"},
        {R"({\rtf1 Caf\'e9 \{braces\} and \\slash})", "Caf\u00e9 {braces} and \\slash"},
        {R"({\rtf1 {\*\generator Writer;}A\tab B\line C\par})", "A\tB\nC"},
        {R"({\rtf1 \u8364?5 copay})", "\u20ac5 copay"},
        {R"({\rtf1 unbalanced \par)", "unbalanced"},
        {R"({\rtf1 trailing\)", "trailing"},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(RichTextToPlainText(QString::fromUtf8(Case.Rtf)), QString::fromUtf8(Case.Text))
            << Case.Rtf;
}

} // namespace
