/*
 * Pins the code lists and fixed values that the EDI code shares. EDIListRows flattens a list to
 * "code=caption" rows, and whole lists are compared at once, so an item added, dropped, renamed or
 * moved fails a test. Other checks go through the named members, such as SocialSecurityNumber, to
 * prove that each tested name leads to the right code. The option codes are also used as keys when
 * ANSITypedOptions is loaded from name=value lines.
 */
#include "EDI/uANSIInclude.h"
#include "EDI/uANSIX12MainConstsShared.h"
#include "EDI/uANSIX12v5010Include.h"
#include "EDI/uEDIIncludeEx.h"

#include "QStringPrinting.h"

#include "RTL/Strings.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// "code=caption" per item, in list order.
QStringList EDIListRows(const TZOLTConstListStr &List) {
    QStringList Rows;
    for (int i = 0; i < List.Count(); ++i)
        Rows << List.Item(i)->ID + QLatin1Char('=') + List.Item(i)->Name;
    return Rows;
}

TEST(EDIConstLists, IdentificationQualifiersShowTheirCode) {
    // The list is held by reference from one ANSIConsts() call, which relies on the accessor
    // handing out one lasting object; the last check of this test pins that.
    const TANSIConstsInsIDQual &List = *ANSIConsts().InsIDQual;
    // The order is not alphabetical (1H follows SY, B3 follows EI), so sorting the list would fail
    // here. Captions repeat their code, so the SY row reads "SY=SY - Social Security Number".
    EXPECT_EQ(
        EDIListRows(List),
        QStringList(
            {"0B=0B - State License Number", "1A=1A - Blue Cross Provider Number",
             "1B=1B - Blue Shield Provider Number", "1C=1C - Medicare Provider Number",
             "1D=1D - Medicaid Provider Number", "1G=1G - Provider UPIN Number",
             "1J=1J - Facility ID Number", "FH=FH - Clinic Number",
             "G2=G2 - Provider Commercial Number", "G5=G5 - Provider Site Number",
             "LU=LU - Location Number", "SY=SY - Social Security Number",
             "1H=1H - CHAMPUS Identification Number", "EI=EI - Employer's Identification Number",
             "B3=B3 - Preferred Provider Organization Number",
             "BQ=BQ - Health Maintenance Organization Number",
             "U3=U3 - Unique Supplier Identification Number",
             "X5=X5 - State Industrial Accident Provider Number", "ZZ=ZZ - Mutually Defined"}));
    EXPECT_EQ(List.GetItemName(QStringLiteral("SY")),
              QStringLiteral("SY - Social Security Number"));
    // A code that is not in the list gives the caption "Unknown", neither an empty text nor an
    // exception.
    EXPECT_EQ(List.GetItemName(QStringLiteral("QQ")), QStringLiteral("Unknown"));
    EXPECT_EQ(List.StateLicenseNumber->ID, QStringLiteral("0B"));
    EXPECT_EQ(List.SocialSecurityNumber->ID, QStringLiteral("SY"));
    EXPECT_EQ(List.HealthMaintenanceOrganizationCodeNumber->ID, QStringLiteral("BQ"));
    EXPECT_EQ(List.MutuallyDefined->ID, QStringLiteral("ZZ"));
    EXPECT_EQ(&ANSIConsts(), &ANSIConsts());
}

TEST(EDIConstLists, StatusListsKeepTheirOrder) {
    const TEDIConsts &Consts = EDIConsts();
    // The same letter can mean different things from list to list: P is Processed for files but
    // Pending for items, so a code can be read only with its own list.
    EXPECT_EQ(EDIListRows(*Consts.Files.Types), QStringList({"I=Incoming", "O=Outgoing"}));
    EXPECT_EQ(EDIListRows(*Consts.Files.Status), QStringList({"P=Processed", "E=Error"}));
    EXPECT_EQ(EDIListRows(*Consts.Transactions.Status),
              QStringList({"R=ReadyToSend", "E=Error", "C=Complete"}));
    EXPECT_EQ(EDIListRows(*Consts.Items.Status),
              QStringList({"P=Pending", "V=Validating", "U=Validation Error", "R=Ready To Send",
                           "I=In Progress", "H=Held", "E=Error", "S=Sent", "D=Delivered"}));
    // Outgoing has no error state, unlike the transactions above, which have R, E and C.
    EXPECT_EQ(EDIListRows(*Consts.Outgoing.Status), QStringList({"R=ReadyToSend", "C=Complete"}));
    EXPECT_EQ(Consts.Items.Status->InProgess->ID, QStringLiteral("I"));
    EXPECT_EQ(Consts.Items.Status->Delivered->Name, QStringLiteral("Delivered"));
    EXPECT_EQ(Consts.Outgoing.Status->Complete->ID, QStringLiteral("C"));
    const TEDIClientConstsProfileType &Kinds = *EDIClientConsts().ClientProfileType;
    EXPECT_EQ(EDIListRows(Kinds), QStringList({"L=Lab", "B=Billing"}));
    EXPECT_EQ(Kinds.Billing->ID, QStringLiteral("B"));
}

TEST(EDIConstLists, SetsAndEnvelopeOptions) {
    const TANSIX12MainConstsSharedServer &Consts = ANSIX12MainConstsSharedServer();
    EXPECT_EQ(Consts.ANSI270.Description,
              QStringLiteral("ANSI X12 5010 270 (Eligibility Request)"));
    EXPECT_EQ(Consts.ANSI270.EDIFileTypeID, QStringLiteral("ANSIX125010270"));
    EXPECT_EQ(Consts.ANSI271.EDIFileTypeID, QStringLiteral("ANSIX125010271"));
    EXPECT_EQ(Consts.ANSI999.Description,
              QStringLiteral("ANSI X12 5010 999 (Functional Acknowledgement)"));
    // The part before "=" is the key that the loader below looks for, so changing an ID here also
    // changes which stored lines are recognised.
    EXPECT_EQ(
        EDIListRows(*Consts.Shared.Options),
        QStringList({"SECURITYINFO=Security Information (ISA04)",
                     "INTSENDERID=Interchange Sender ID (ISA06)",
                     "INTRECEIVERID=Interchange Receiver ID (ISA08)",
                     "APPSENDERSCODE=Application Senders Code (GS02)",
                     "APPRECEIVERSCODE=Application Receivers Code (GS03)", "TESTMODE=Test Mode"}));

    // The lines are deliberately in another order than the option list and leave some options out:
    // values are found by key, and a missing key gives an empty text.
    TStringList Lines;
    Lines.Add(QStringLiteral("TESTMODE=T"));
    Lines.Add(QStringLiteral("APPRECEIVERSCODE=ABC"));
    Lines.Add(QStringLiteral("INTSENDERID=SENDER 01"));
    ANSITypedOptions Options;
    Options.LoadFromStringList(Lines);
    EXPECT_TRUE(Options.IsTestMode);
    EXPECT_EQ(Options.ApplicationReceiversCode, QStringLiteral("ABC"));
    EXPECT_EQ(Options.InterchangeSenderID, QStringLiteral("SENDER 01"));
    EXPECT_EQ(Options.SecurityInformation, QString());
    // The same Options object is loaded again to show that a load starts afresh: the receiver's
    // code ABC from the first load must be gone afterwards.
    Lines.Clear();
    Lines.Add(QStringLiteral("TESTMODE=True"));
    Options.LoadFromStringList(Lines);
    // Only the exact "T" is shown to switch test mode on; "True" leaves it off.
    EXPECT_FALSE(Options.IsTestMode);
    EXPECT_EQ(Options.ApplicationReceiversCode, QString());
}

TEST(EDIConstLists, FixedX12Values) {
    const QByteArray AlphaNumSD = ANSIX12v5010Consts.ValidChars.AlphaNumSD();
    // 64 is 52 letters, 10 digits, the hyphen and the space; AlphaSD below has 54, the same
    // without the digits.
    EXPECT_EQ(AlphaNumSD.size(), 64);
    EXPECT_TRUE(AlphaNumSD.endsWith("9- "));
    EXPECT_EQ(ANSIX12v5010Consts.ValidChars.Curr(), "0123456789-.");
    EXPECT_EQ(ANSIX12v5010Consts.ValidChars.AlphaSD().size(), 54);
    // EXPECT_STREQ compares the characters. EXPECT_EQ on two char pointers would compare
    // addresses.
    EXPECT_STREQ(ANSIX12v5010Consts.ISA.AuthorizationInformationQualifier.None, "00");
    EXPECT_STREQ(ANSIX12v5010Consts.ISA.SecurityInformationQualifier.Password, "01");
    EXPECT_STREQ(ANSIX12v5010Consts.ISA.InterchangeIDQualifier.MutuallyDefined, "ZZ");
    EXPECT_STREQ(ANSIX12v5010Consts.ISA.UsageIndicator.Test, "T");
    EXPECT_STREQ(_ANSIX12v5010CommonConstsDTP.RD8, "RD8");
    EXPECT_STREQ(ANSIX12v5010_270Consts.BHT.StructureCode.InformationSource, "0022");
    // The purpose, level and child codes are held as numbers, while the structure code above is
    // text because its leading zeros matter.
    EXPECT_EQ(ANSIX12v5010_270Consts.BHT.TransactionSetPurposeCode.Request, 13);
    EXPECT_EQ(ANSIX12v5010_270Consts.HL.LevelCode.InformationSource, 20);
    EXPECT_EQ(ANSIX12v5010_270Consts.HL.ChildCode.AdditionalSubordinateHLData, 1);
}

} // namespace
