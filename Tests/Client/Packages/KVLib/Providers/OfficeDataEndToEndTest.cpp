// The office record and the locations as other windows read them through TdatOfficeData, the
// return address of letters and labels among them.

#include "InsuranceTestSuite.h"

#include "uOfficeData.h"

#include "KVServerSharedLib_Intf.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include <gtest/gtest.h>

namespace {

// Reads the office record and the locations through the office data module and compares addresses
// as joined text. The physical address falls back to billing until a physical street is stored.
class OfficeDataEndToEnd : public TInsuranceTestSuite {};

// Empty parts keep their bars, so "100 Main Street||Springfield" shows a blank second street line.
QString Joined(const TAddress &A) {
    return QStringList{A.Street(), A.Street2(), A.City(), A.State(), A.Zipcode()}.join(
        QLatin1Char('|'));
}

TEST_F(OfficeDataEndToEnd, TheAddressesFallBackToBillingAndNineDigitZipsShowADash) {
    {
        // This instance lives in its own block; the checks after the UPDATE use a new one, which
        // reads the changed record.
        TdatOfficeData Office;
        EXPECT_EQ(Office.GetOfficeName(), QStringLiteral("Springfield Family Practice"));
        EXPECT_EQ(Joined(*Office.GetOfficeBillingAddress()),
                  QStringLiteral("100 Main Street||Springfield|IL|627010400"));
        EXPECT_EQ(Joined(*Office.GetOfficePhysicalAddress()),
                  Joined(*Office.GetOfficeBillingAddress()))
            << "no physical street: the billing address";
        // The address holds the bare digits 627010400; the dash appears in the city line.
        EXPECT_EQ(Office.OfficeCSZ(), QStringLiteral("Springfield, IL 62701-0400"));
    }
    Exec(QStringLiteral("UPDATE Office SET PHYSICALSTREET = '9 Oak Lane', PHYSICALCITY = "
                        "'Chatham', PHYSICALSTATE = 'IL', PHYSICALZIPCODE = '62629'"));
    TdatOfficeData Office;
    EXPECT_EQ(Joined(*Office.GetOfficePhysicalAddress()),
              QStringLiteral("9 Oak Lane||Chatham|IL|62629"));
    EXPECT_EQ(Office.OfficePhysicalCSZ(), QStringLiteral("Chatham, IL 62629"));
    // Restores the empty physical address that the first checks depend on.
    Exec(QStringLiteral("UPDATE Office SET PHYSICALSTREET = NULL, PHYSICALCITY = NULL, "
                        "PHYSICALSTATE = NULL, PHYSICALZIPCODE = NULL"));

    const std::unique_ptr<TAddress> North = Office.GetLocationAddress(2);
    ASSERT_TRUE(North);
    EXPECT_EQ(Joined(*North), QStringLiteral("20 North Avenue||Springfield|IL|62702"));
    // An unknown location gives a null pointer and a closed query, and a later look-up still
    // works.
    EXPECT_FALSE(Office.GetLocationAddress(77));
    EXPECT_FALSE(Office.qryLocation->Active());
    EXPECT_TRUE(Office.LookupLocation(1));
}

} // namespace
