// The location criterion of the report forms against KVLocalServer: the list read only for a
// specific location, with or without the inactive ones, and the SQL and description it gives.

#include "InsuranceTestSuite.h"

#include "uLocationSelectFrame.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Adds nothing to TInsuranceTestSuite, which supplies Exec; the class gives the test its own suite
// name.
class LocationSelectFrame : public TInsuranceTestSuite {};

// Item texts in the order shown, so a comparison with a literal list checks the sorting as well as
// the content.
QStringList Names(const QComboBox *Combo) {
    QStringList Result;
    for (int I = 0; I < Combo->count(); ++I)
        Result << Combo->itemText(I);
    return Result;
}

TEST_F(LocationSelectFrame, AllOrOneLocationWithItsSQLAndDescription) {
    // The annex is inactive, so the first reading must leave it out and the one after
    // Prepare(true) must show it.
    Exec(QStringLiteral("INSERT INTO LOCATIONS (LOCATIONID, LOCATIONNAME, LOCATIONINACTIVE) "
                        "VALUES (90, 'Closed Annex', 'T')"));
    std::unique_ptr<TfraLocationSelect> Frame(TZOLTFrame::Create<TfraLocationSelect>(nullptr));
    Frame->show();
    // An empty condition stands for no restriction by location.
    EXPECT_EQ(Frame->GenerateSQL(QStringLiteral("t.LocationID")), QString());
    EXPECT_EQ(Frame->GenerateDesc(), QStringLiteral("All Locations"));
    EXPECT_TRUE(Frame->pnlSelectLocation->isHidden());
    EXPECT_FALSE(Frame->qryLocation->Active()) << "nothing is read for all locations";

    // The click goes near the left edge, onto the button's indicator; the centre of a wide radio
    // button can lie outside the area that reacts.
    QTest::mouseClick(Frame->rdoSpecificLocation, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(Frame->rdoSpecificLocation->isChecked());
    EXPECT_FALSE(Frame->pnlSelectLocation->isHidden());
    EXPECT_EQ(Names(Frame->cbxLocationID), (QStringList{"Main Location", "North Clinic"}));
    Frame->cbxLocationID->setCurrentIndex(1);
    // The condition takes the location's key, 2, not its position in the list, 1.
    EXPECT_EQ(Frame->GenerateSQL(QStringLiteral("t.LocationID")), QStringLiteral("(t.LocationID = 2)"));
    EXPECT_EQ(Frame->GenerateDesc(), QStringLiteral("Specific Location: North Clinic"));

    // With the annex sorted first, North Clinic moves from index 1 to 2. Keeping the index instead
    // of the key would now select Main Location.
    Frame->Prepare(true);
    Frame->rdoAllLocationsClick(Frame.get());
    EXPECT_EQ(Names(Frame->cbxLocationID),
              (QStringList{"Closed Annex", "Main Location", "North Clinic"}));
    EXPECT_EQ(Frame->cbxLocationID->currentText(), QStringLiteral("North Clinic"))
        << "the chosen location stays chosen";

    QTest::mouseClick(Frame->rdoAllLocations, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(Frame->pnlSelectLocation->isHidden());
    EXPECT_FALSE(Frame->qryLocation->Active());
    EXPECT_EQ(Frame->GenerateSQL(QStringLiteral("t.LocationID")), QString());
    Exec(QStringLiteral("DELETE FROM LOCATIONS WHERE LOCATIONID = 90"));
}

} // namespace
