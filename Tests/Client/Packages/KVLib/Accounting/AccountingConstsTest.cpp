// The accounting codes and their helpers.

#include "uAccountingConsts.h"

#include "RTL/Strings.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

TEST(AccountingConsts, CodesAndCaptions) {
    // The letter is taken as given by IsCharge, in any case by the name look-ups.
    EXPECT_FALSE(IsCharge("v"));
    // V and B are the two codes taken as charges here. An empty code is no charge and raises
    // nothing.
    EXPECT_TRUE(IsCharge("V"));
    EXPECT_TRUE(IsCharge("B"));
    EXPECT_FALSE(IsCharge(""));
    // The argument is the code B in this call and the caption Visit in the next, and only the
    // second has line items.
    EXPECT_FALSE(HasLineItems("B"));
    EXPECT_TRUE(HasLineItems("Visit"));
    EXPECT_EQ(GetTransactionTypeName("v"), "Visit");
    // An empty code and an unlisted one both give the caption Unknown, so a caller needs no check
    // before it shows the name.
    EXPECT_EQ(GetTransactionTypeName(""), "Unknown");
    EXPECT_EQ(GetTransactionTypeName("X"), "Unknown");
    EXPECT_EQ(GetPaymentTypeName("w"), "Write Off");
    EXPECT_EQ(GetClaimStatusName("R"), "Ready To Send");
    EXPECT_EQ(GetCreditCardTypeName("a"), "American Express");
    EXPECT_EQ(GetWriteOffTypeName("S"), "Small Debt");
    EXPECT_EQ(GetBillingHistoryTypeName("T"), "Electronic Statement");

    // Both calls have to hand out the same object, which is why the addresses are compared and not
    // the contents.
    TAccountingConsts &C = *AccountingConsts();
    EXPECT_EQ(&C, AccountingConsts());
    // "E" is the employer among payment types and EFT among insurance payment types.
    EXPECT_EQ(C.PaymentTypes->GetItemName("E"), "Employer");
    EXPECT_EQ(C.InsurancePaymentTypes->GetItemName("E"), "EFT");
    EXPECT_EQ(C.TransactionTypes->GetItemByStrongType(TTransactionType::ttEmployerClaim)->ID, "E");
    EXPECT_EQ(C.TransactionTypes->Count(), 7);
    EXPECT_EQ(C.PostStatuses->GetItemByStrongType(TTransactionPostingStatus::psNonPosting)->Name,
              "Non-Posting");
    EXPECT_EQ(C.MEAMeasurementQualifiers->GetItemName("R4"), "Creatin");
    EXPECT_EQ(VisitConsts()->RespType->Employer->ID, "E");
    EXPECT_EQ(TNewPayment().InsurancePaymentType, "H");
}

TEST(AccountingConsts, ChargeConditions) {
    EXPECT_EQ(ChargeSQL(true, true, false),
              "(Trans.TransactionType = 'V' OR Trans.TransactionType = 'B')");
    // The first flag asks for V, the second for B, and the third switches the column prefix from
    // Trans to SubTrans. With false, true, true only B on SubTrans is left.
    EXPECT_EQ(ChargeSQL(false, true, true), "(SubTrans.TransactionType = 'B')");
    EXPECT_EQ(ChargeSQL(false, false, false), "()");
    // The exclusion joins its parts with AND. With OR a V row would pass, since it differs from B.
    EXPECT_EQ(ExcludeChargeSQL(true, true, false),
              "(Trans.TransactionType <> 'V' AND Trans.TransactionType <> 'B')");
}

TEST(AccountingConsts, ListsAndMasks) {
    TStringList Codes, Captions;
    // The leftover entry must be gone after the next call, which shows that filling replaces the
    // list and does not add to it.
    Codes.Add("stale");
    FillPaymentTypeComboBox(Codes, Captions, true);
    EXPECT_EQ(Codes.CommaText(), "S,H,C");
    FillPaymentTypeComboBox(Codes, Captions, false);
    EXPECT_EQ(Codes.CommaText(), "S,H,C,I,E");
    EXPECT_EQ(Captions.Strings(4), "Employer");
    // The overload with one list fills captions only, and gives four where the pair of lists gives
    // five for the same flag.
    FillPaymentTypeComboBox(Captions, false);
    EXPECT_EQ(Captions.Count(), 4);
    FillCreditCardTypeComboBox(Codes, Captions);
    EXPECT_EQ(Codes.CommaText(), "V,M,D,A");
    FillOralCavityComboBox(Codes, Captions);
    EXPECT_EQ(Captions.Strings(0), "N/A");
    FillWriteOffTypeComboBox(Codes, Captions);
    EXPECT_EQ(Codes.CommaText(), "I,D,S");

    EXPECT_EQ(MaskCreditCardNumber("4111111111111111", '*'), "************1111");
    EXPECT_EQ(MaskCreditCardNumber("1234", '*'), "1234");
    // The last four characters stay and each one before them becomes the mask character, so the
    // length is kept: five characters give one x and 2345.
    EXPECT_EQ(MaskCreditCardNumber("12345", 'x'), "x2345");
}

} // namespace
