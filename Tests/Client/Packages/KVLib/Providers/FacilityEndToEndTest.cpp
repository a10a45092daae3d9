// Facilities against KVLocalServer: copying another facility into new ones, the manager as a
// fax-recipient list and the server's refusal to delete a facility visits name.

#include "InsuranceTestSuite.h"
#include "ZOLTEditorTestSupport.h"

#include "uFacilitiesSvcClient.h"
#include "uFacilityData.h"
#include "uFacilityDataIncludeShared.h"
#include "uFacilityEditor.h"
#include "uFacilityManager.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "KVSvrCore_Intf.h"

#include "KelButton.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBCtrls.h"
#include "UI/Inspector.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the facility editor, manager, service client and data module against the server's test
// database. SetUp grants the facility rights on the login after the base class has set it up. The
// tests act through windows or the service and then read the editor's record or the tables, so
// they cover both what is shown and what is stored.
class FacilityEndToEnd : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Login().Values[FacilityDataIncludeShared::DataID()] = 0xF;
    }
};

QString Value(TDataSet *Data, const char *Field) {
    return Data->FieldByName(QLatin1String(Field))->AsString();
}

// The editor remembers the source of the copy: saving with "save and add" fills the following new
// record from it again, once more without the name.
TEST_F(FacilityEndToEnd, ACopiedFacilityHasEveryCopiedColumnButTheNameAndSoHasTheNextOne) {
    ASSERT_TRUE(AddFacilityMDI(Main));
    auto *Editor = Last<TfrmFacilityEditor>();
    ASSERT_TRUE(Editor);
    {
        // The answerer has no replies because no message box is expected.
        TMessageBoxAnswerer None({});
        Editor->CopyFrom(1);
        // Runs the event loop for a moment, so that a zip code look-up queued by the copy would
        // have its chance to show a message before the check.
        QTest::qWait(50);
        EXPECT_TRUE(None.Shown.isEmpty()) << "the copied zip code is not looked up";
    }
    EXPECT_EQ(Value(Editor->tblMain, "STREET"), QStringLiteral("800 North Rutledge Street"));
    // City and state are compared as one string, "Springfield" + "IL".
    EXPECT_EQ(Value(Editor->tblMain, "CITY") + Value(Editor->tblMain, "STATE"),
              QStringLiteral("SpringfieldIL"))
        << "the copied city and state stay";
    EXPECT_EQ(Value(Editor->tblMain, "FAXNUMBER"), QStringLiteral("5555550301"));
    EXPECT_EQ(Value(Editor->tblMain, "ZIPCODE"), QStringLiteral("62702"));
    EXPECT_TRUE(Value(Editor->tblMain, "FACILITYNAME").isEmpty());
    EXPECT_TRUE(Value(Editor->tblMain, "NPINUMBER").isEmpty()) << "the NPI is not copied";

    TDBEdit *Name = Editor->EditOf(QStringLiteral("FACILITYNAME"));
    Name->setFocus();
    // Each character is sent as a key press that carries its text and no key code, because QTest's
    // key clicks cannot type the í.
    for (const QChar C : QStringLiteral("Clínica Norte")) {
        QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, QString(C));
        QCoreApplication::sendEvent(Name, &Press);
    }
    // Taken before the save, since the editor moves on to a new record with another key
    // afterwards.
    const int First = Editor->PKValue().toInt();
    QTest::mouseClick(Editor->bbnSaveAndAdd, Qt::LeftButton);
    // The typed name, the copied street and the active status are stored together in the first new
    // facility.
    EXPECT_EQ(Rows(QStringLiteral("SELECT FACILITYNAME || '|' || STREET || '|' || FACILITYINACTIVE "
                                  "FROM Facility WHERE FACILITYID = %1")
                       .arg(First)),
              QStringList{"Clínica Norte|800 North Rutledge Street|F"});
    EXPECT_NE(Editor->PKValue().toInt(), First) << "the next facility";
    EXPECT_EQ(Value(Editor->tblMain, "STREET"), QStringLiteral("800 North Rutledge Street"))
        << "the next facility starts filled from the same source";
    EXPECT_TRUE(Value(Editor->tblMain, "FACILITYNAME").isEmpty());
    // The second record is filled but not meant to be stored, so it is marked unmodified before
    // the window closes.
    Editor->SetModified(false);
    Editor->Close();
}

// The manager hands out the name and fax number of the current result row. Both outputs start as
// "x", so a fax number left untouched would not pass for an empty one.
TEST_F(FacilityEndToEnd, AFaxRecipientWithoutAFaxNumberGetsAnEmptyOne) {
    ManageFacilitiesMDI(Main);
    auto *Form = Last<TfrmFacilityManager>();
    ASSERT_TRUE(Form);
    // Lower case here and upper case in the second search both find mixed-case names.
    Form->rowName->SetText(QStringLiteral("oak"));
    Form->itmSearch->trigger();
    QString Name = QStringLiteral("x"), Fax = QStringLiteral("x");
    Form->CurrentFaxRecipient(Name, Fax);
    EXPECT_EQ(Name, QStringLiteral("Oak Terrace Nursing Home"));
    EXPECT_EQ(Fax, QString());
    Form->rowName->SetText(QStringLiteral("MEMORIAL"));
    Form->itmSearch->trigger();
    Form->CurrentFaxRecipient(Name, Fax);
    EXPECT_EQ(Name, QStringLiteral("Memorial Hospital"));
    // Comparing just the last four digits keeps the check independent of how the number is
    // punctuated.
    EXPECT_TRUE(Fax.contains(QStringLiteral("0301"))) << Fax.toStdString();
    Form->Close();
}

TEST_F(FacilityEndToEnd, AFacilityOnAVisitStaysAndALookupReadsOnce) {
    // The facility and the patient are inserted before the visit, which refers to both by key.
    Exec(QStringLiteral("INSERT OR IGNORE INTO Facility (FACILITYID, FACILITYNAME) VALUES (30, "
                        "'Used Place')"));
    Exec(QStringLiteral("INSERT OR IGNORE INTO Patients (PatientID, FirstName, LastName) VALUES "
                        "(901, 'Vis', 'It')"));
    Exec(QStringLiteral("INSERT OR IGNORE INTO Visits (VisitID, PatientID, VisitStartDate, "
                        "FacilityID) VALUES (901, 901, 45000, 30)"));
    TFacilitiesSvcClient Client;
    // The refusal reaches the client as an exception, and the count after it confirms that the row
    // is still there.
    EXPECT_THROW(Client.FacilitiesSvc()->DeleteFacility(30), EROException);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Facility WHERE FACILITYID = 30")),
              QStringList{"1"});

    TdatFacilityData Data;
    ASSERT_TRUE(Data.LookupFacility(30));
    // The name changes behind the open query. The second look-up of key 30 still returns 'Used
    // Place', so it did not read the table again.
    Exec(QStringLiteral("UPDATE Facility SET FACILITYNAME = 'Renamed' WHERE FACILITYID = 30"));
    ASSERT_TRUE(Data.LookupFacility(30));
    EXPECT_EQ(Data.qryFacility->FieldByName(QStringLiteral("FacilityName"))->AsString(),
              QStringLiteral("Used Place"))
        << "the same key reuses the open row";
    // An unknown key closes the query, so the row of facility 30 is no longer available.
    EXPECT_FALSE(Data.LookupFacility(999));
    EXPECT_FALSE(Data.qryFacility->Active());
}

} // namespace
