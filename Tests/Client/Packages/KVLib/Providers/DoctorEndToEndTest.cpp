// Providers against KVLocalServer: the look-ups every module uses, the editor's number rows
// per active location and number type, its tax-number kind and question (driven by keys and
// clicks), the report frame's condition, the manager's criteria and the server's refusals.

#include "KeyTyping.h"
#include "InsuranceTestSuite.h"
#include "ZOLTEditorTestSupport.h"

#include "uDBImageFrame.h"
#include "uDoctorDataIncludeShared.h"
#include "uDoctorEditor.h"
#include "uDoctorManager.h"
#include "uDoctorSvcClient.h"
#include "uDoctorsData.h"
#include "uFrameDoctorSelect.h"
#include "uProviderNumberTypeWindows.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "KVSvrCore_Intf.h"

#include "KelButton.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBCtrls.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QTabBar>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A press and a release per character, its text carried by the event (QTest's key clicks take
// only ASCII).
class DoctorEndToEnd : public TInsuranceTestSuite {
protected:
    // Seeds what the tests count on: with the inactive location 9 left out and number type 3
    // removed, a new provider gets 3 × 2 = 6 number rows. Provider 12 has every name part, for the
    // name formats; provider 13 is inactive, for the lists that filter on status.
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Login().Values[DoctorDataIncludeShared::DataID()] = 0xF;
        Login().Values[QStringLiteral("PROVIDERNUMBERTYPES")] = 0xF;
        // Three active locations, two number types.
        Exec(QStringLiteral("INSERT OR REPLACE INTO LOCATIONS (LOCATIONID, LOCATIONNAME) VALUES "
                            "(3, 'East Office')"));
        // Inactive on purpose: if the editor counted this location too, a new provider would show
        // 4 × 2 = 8 rows instead of 6.
        Exec(QStringLiteral("INSERT OR REPLACE INTO LOCATIONS (LOCATIONID, LOCATIONNAME, "
                            "LOCATIONINACTIVE) VALUES (9, 'Closed Annex', 'T')"));
        // The tests insert number rows under fixed keys and count rows per provider, so each one
        // starts from an empty table.
        Exec(QStringLiteral("DELETE FROM ProvNum"));
        Exec(QStringLiteral("DELETE FROM ProvNumT WHERE PROVIDERNUMBERTYPEID = 3"));
        // OR IGNORE leaves an existing row 12 as it is. A test that changes a name the others
        // compare must therefore put it back itself.
        Exec(QStringLiteral("INSERT OR IGNORE INTO Doctors (DoctorID, FirstName, MiddleName, "
                            "LastName, NAMESUFFIX, NAMEPREFIX, NameAlias) VALUES (12, 'Ana', "
                            "'María', 'Núñez', 'MD', 'Dr.', 'Annie')"));
        Exec(QStringLiteral("INSERT OR IGNORE INTO Doctors (DoctorID, FirstName, LastName, "
                            "DoctorInactive) VALUES (13, 'Old', 'Retired', 'T')"));
    }
    // Closes an editor or manager that a test left open, also after an ASSERT ended it early, then
    // deletes the added locations 3, 4 and 9. The base TearDown comes last because the clean-up
    // still uses the fixture's database helper.
    void TearDown() override {
        for (TForm *Form : {static_cast<TForm *>(Last<TfrmDoctorEditor>()),
                            static_cast<TForm *>(Last<TfrmDoctorManager>())})
            if (Form) {
                // The flag is cleared before Close so that a half-edited provider closes as if
                // unchanged.
                if (auto *Editor = dynamic_cast<TfrmDoctorEditor *>(Form))
                    Editor->SetModified(false);
                Form->Close();
            }
        Exec(QStringLiteral("DELETE FROM LOCATIONS WHERE LOCATIONID > 2"));
        TInsuranceTestSuite::TearDown();
    }
};

// A look-up keeps its row while the key stays the same. The test changes the table behind the open
// query to tell a reused row from a fresh read.
TEST_F(DoctorEndToEnd, TheLookupsReadOnceNameTheProviderAndFindItsNumbers) {
    // The columns are row key, number type, provider, location, number and group number. The
    // blanks around both values show that the look-up trims them.
    Exec(QStringLiteral("INSERT INTO ProvNum VALUES (500, 2, 12, 1, ' 1C-77 ', ' G9 ')"));
    TdatDoctorsData Data;
    ASSERT_TRUE(Data.LookupDoctor(12));
    EXPECT_EQ(Data.qryDoctorsFullName(), QStringLiteral("Dr. Ana María Núñez, MD"));
    EXPECT_EQ(Data.qryDoctorsShortName(), QStringLiteral("Núñez, Ana María"));
    Exec(QStringLiteral("UPDATE Doctors SET LastName = 'Changed' WHERE DoctorID = 12"));
    ASSERT_TRUE(Data.LookupDoctor(12));
    EXPECT_EQ(Data.qryDoctorsShortName(), QStringLiteral("Núñez, Ana María"))
        << "the same key reuses the open row";
    // Moving to provider 13 replaces the held row, so coming back to 12 has to read the table
    // again and now finds 'Changed'.
    ASSERT_TRUE(Data.LookupDoctor(13));
    ASSERT_TRUE(Data.LookupDoctor(12));
    EXPECT_EQ(Data.qryDoctorsShortName(), QStringLiteral("Changed, Ana María"));
    // SetUp would not restore the name, since its INSERT OR IGNORE skips a provider that exists.
    Exec(QStringLiteral("UPDATE Doctors SET LastName = 'Núñez' WHERE DoctorID = 12"));
    // A key that is not found closes the query, so the previous provider's fields cannot be taken
    // for the missing one's.
    EXPECT_FALSE(Data.LookupDoctor(999));
    EXPECT_FALSE(Data.qryDoctors->Active());

    // The outputs start as "x" so that a value the look-up failed to set would show. After the
    // second, failing call they must be empty, not still hold the first call's results.
    QString Number = QStringLiteral("x"), Group = QStringLiteral("x"), Type = QStringLiteral("x");
    // The arguments are provider 12, number type 2, location 1. Type returns "1C", which is not a
    // column of the inserted row.
    ASSERT_TRUE(Data.LookupProviderNumbers(12, 2, 1, Number, Group, Type));
    EXPECT_EQ(Number + QLatin1Char('|') + Group + QLatin1Char('|') + Type,
              QStringLiteral("1C-77|G9|1C"));
    // Unlike the provider query, this one is closed again even after a successful look-up.
    EXPECT_FALSE(Data.qryProvNum->Active());
    // Location 2 has no number row for this provider and type, so the look-up fails.
    EXPECT_FALSE(Data.LookupProviderNumbers(12, 2, 2, Number, Group, Type));
    EXPECT_TRUE(Number.isEmpty() && Group.isEmpty() && Type.isEmpty());
}

// Follows one provider from the empty editor through a refused and an accepted save to a second
// opening, checking the database after each save.
TEST_F(DoctorEndToEnd, ANewProviderHasARowPerActiveLocationAndTypeAndAsksAboutABlankTaxNumber) {
    ASSERT_TRUE(AddDoctorMDI(Main));
    auto *Editor = Last<TfrmDoctorEditor>();
    ASSERT_TRUE(Editor);
    // The key exists before anything is stored, which lets the test check below that answering
    // "No" left no row behind.
    const int ID = Editor->PKValue().toInt();
    EXPECT_EQ(Editor->tblProviderNumbers->RecordCount(), 6);
    QStringList Pairs;
    // Each location comes twice, once per number type, with a blank number. The order is not
    // alphabetical, as East Office (key 3) comes last.
    for (Editor->tblProviderNumbers->First(); !Editor->tblProviderNumbers->Eof();
         Editor->tblProviderNumbers->Next())
        Pairs << Editor->tblProviderNumbers->FieldByName(QStringLiteral("LOCATIONNAME"))->AsString() +
                     QLatin1Char('/') +
                     Editor->tblProviderNumbers->FieldByName(QStringLiteral("PROVIDERNUMBER"))
                         ->AsString();
    EXPECT_EQ(Pairs, (QStringList{"Main Location/", "Main Location/", "North Clinic/",
                                  "North Clinic/", "East Office/", "East Office/"}));
    EXPECT_TRUE(Editor->rdoSSN->isChecked()) << "a new provider starts with SSN";

    FocusAndType(Editor->EditOf(QStringLiteral("LASTNAME")), QStringLiteral("Żak"));
    FocusAndType(Editor->EditOf(QStringLiteral("FIRSTNAME")), QStringLiteral("Lena"));
    FocusAndType(Editor->EditOf(QStringLiteral("NAMEPREFIX")), QStringLiteral("Dr."));
    FocusAndType(Editor->EditOf(QStringLiteral("NAMEALIAS")), QStringLiteral("Lee"));
    // The alias shows in the short preview but not in the long one, and the prefix the other way
    // round.
    EXPECT_EQ(Editor->lblLongPreview->text(), QStringLiteral("Long Preview: Dr. Lena Żak"));
    EXPECT_EQ(Editor->lblShortPreview->text(), QStringLiteral("Short Preview: Żak, Lena (Lee)"));

    Editor->pgcDoctor->setCurrentWidget(Editor->tabProviderNumbers);
    // A radio button reacts to clicks on its indicator and label, not on the empty space beside
    // them. The click therefore goes near the left edge instead of the default centre.
    QTest::mouseClick(Editor->rdoEIN, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("ISSOCIALSECURITY"))->AsString(),
              QStringLiteral("F"));

    // "No": nothing is stored and the tax number has the focus.
    Editor->pgcDoctor->setCurrentWidget(Editor->tabInformation);
    {
        // The answerer replies to message boxes with the listed results and records their texts.
        // Its block ends before the next save, so the two answers stay apart.
        TMessageBoxAnswerer No({mrNo});
        QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
        ASSERT_EQ(No.Shown.size(), 1);
        EXPECT_TRUE(No.Shown.first().contains(QStringLiteral("The provider's tax number is blank.")));
    }
    // The information page was in front before the save, so the editor itself must have switched
    // to the page with the tax number.
    EXPECT_EQ(Editor->pgcDoctor->currentWidget(), Editor->tabProviderNumbers);
    EXPECT_TRUE(Rows(QStringLiteral("SELECT DoctorID FROM Doctors WHERE DoctorID = %1").arg(ID))
                    .isEmpty());
    {
        TMessageBoxAnswerer Yes({mrYes});
        QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
        EXPECT_EQ(Yes.Shown.size(), 1);
    }
    // The first F comes from the click on EIN; the second shows that a new provider is stored as
    // active.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LastName || '|' || ISSOCIALSECURITY || '|' || "
                                  "DoctorInactive FROM Doctors WHERE DoctorID = %1")
                       .arg(ID)),
              QStringList{"Żak|F|F"});
    // All six rows are stored although no number was typed into any of them.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ProvNum WHERE DOCTORID = %1").arg(ID)),
              QStringList{"6"});
    Editor->Close();

    // A fourth location adds two rows when the provider is opened again.
    Exec(QStringLiteral("INSERT INTO LOCATIONS (LOCATIONID, LOCATIONNAME) VALUES (4, 'West')"));
    EditDoctorMDI(ID, Main);
    Editor = Last<TfrmDoctorEditor>();
    ASSERT_TRUE(Editor);
    // The six stored rows plus one for each of the two types at location 4 give 8.
    EXPECT_EQ(Editor->tblProviderNumbers->RecordCount(), 8);
    // EIN now comes from the stored F. A provider that fell back to the default for new ones would
    // show SSN.
    EXPECT_TRUE(Editor->rdoEIN->isChecked());
    EXPECT_EQ(Editor->lblShortPreview->text(), QStringLiteral("Short Preview: Żak, Lena (Lee)"));
}

TEST_F(DoctorEndToEnd, TheSignatureIsReadWhenItsPageFirstShows) {
    // The picture is built in memory and written as PNG bytes, which go into the UPDATE as a
    // hexadecimal blob literal (X'...').
    QImage Picture(40, 20, QImage::Format_RGB32);
    Picture.fill(Qt::darkBlue);
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Picture.save(&Buffer, "PNG");
    Exec(QStringLiteral("UPDATE Doctors SET DOCTORSIGNATURE = X'%1' WHERE DoctorID = 12")
             .arg(QString::fromLatin1(Bytes.toHex())));
    EditDoctorMDI(12, Main);
    auto *Editor = Last<TfrmDoctorEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_TRUE(Editor->fraSignature->imgDBImage->Bitmap().isNull()) << "not read before";
    QTabBar *Tabs = Editor->pgcDoctor->tabBar();
    // Clicks the tab itself, so the page changes as it does for a user. The assertion after it
    // makes sure the click landed before the picture is examined.
    QTest::mouseClick(Tabs, Qt::LeftButton, {},
                      Tabs->tabRect(Editor->pgcDoctor->indexOf(Editor->tabSignature)).center());
    ASSERT_EQ(Editor->pgcDoctor->currentWidget(), Editor->tabSignature);
    // The size matches the 40 × 20 source, so the stored bytes were read and decoded.
    EXPECT_EQ(Editor->fraSignature->imgDBImage->Bitmap().size(), QSize(40, 20));
    EXPECT_TRUE(Editor->fraSignature->itmClear->isEnabled());
}

TEST_F(DoctorEndToEnd, TheReportFrameGivesTheChosenProvidersCondition) {
    // The frame is created without a parent, so the unique_ptr is what deletes it.
    std::unique_ptr<TfraDoctorSelect> Frame(TZOLTFrame::Create<TfraDoctorSelect>(nullptr));
    Frame->show();
    // With all providers chosen the condition is empty, which means no restriction, and the
    // provider query has not been opened yet.
    EXPECT_EQ(Frame->GenerateSQL(QStringLiteral("Trans.DoctorID")), QString());
    EXPECT_EQ(Frame->GenerateDesc(), QStringLiteral("All Providers"));
    EXPECT_FALSE(Frame->qryDoctors->Active());
    QTest::mouseClick(Frame->rdoSpecificDoctor, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(Frame->pnlSelectDoctor->isHidden());
    // List entries have the form "Last, First Middle (Alias)". findText returns -1 for a missing
    // entry, hence the comparisons with 0.
    const int Index = Frame->cbxDoctorID->findText(QStringLiteral("Núñez, Ana María (Annie)"));
    ASSERT_GE(Index, 0);
    EXPECT_LT(Frame->cbxDoctorID->findText(QStringLiteral("Retired, Old")), 0)
        << "inactive providers are left out";
    Frame->cbxDoctorID->setCurrentIndex(Index);
    EXPECT_EQ(Frame->GenerateSQL(QStringLiteral("Trans.DoctorID")),
              QStringLiteral("(Trans.DoctorID = 12)"));
    EXPECT_EQ(Frame->GenerateDesc(), QStringLiteral("Specific Provider: Núñez, Ana María (Annie)"));
    // After these two calls the list also holds inactive providers. The longer list may put
    // provider 12 at another index, so the check compares the key and not the position.
    Frame->Prepare(true);
    Frame->HandMessage(nullptr, 52, 0, 0);
    EXPECT_GE(Frame->cbxDoctorID->findText(QStringLiteral("Retired, Old")), 0);
    EXPECT_EQ(Frame->DoctorID(), 12) << "the chosen provider stays chosen";
}

TEST_F(DoctorEndToEnd, TheManagerSearchesNamePartsSexAndStatus) {
    // Written before the manager opens, so that its field list can offer 'Pediatrics' and the sex
    // criterion has a match.
    Exec(QStringLiteral("UPDATE Doctors SET SEX = 'F', DOCTORFIELD = 'Pediatrics' WHERE "
                        "DoctorID = 12"));
    ManageDoctorsMDI(Main);
    auto *Form = Last<TfrmDoctorManager>();
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->rowDoctorField->Items().value(0), QStringLiteral("Any"));
    EXPECT_TRUE(Form->rowDoctorField->Items().contains(QStringLiteral("Pediatrics")));
    struct TCase {
        const char *Last, *Sex, *Status;
        QStringList Found;
    };
    // "ez" finds Núñez by the end of the name and "RET" finds Retired regardless of case. An empty
    // name does not restrict the search. Provider 13 is inactive, so "RET" finds nothing under
    // "Active Only" and one row under "Inactive Only".
    const TCase Cases[] = {{"ez", "Any", "Active Only", {"Núñez"}},
                           {"", "Female Only", "Any", {"Núñez"}},
                           {"RET", "Any", "Active Only", {}},
                           {"RET", "Any", "Inactive Only", {"Retired"}}};
    for (const TCase &Case : Cases) {
        Form->rowLastName->SetText(QString::fromUtf8(Case.Last));
        Form->rowSex->SetText(QString::fromLatin1(Case.Sex));
        Form->rowActiveStatus->SetText(QString::fromLatin1(Case.Status));
        Form->itmSearch->trigger();
        EXPECT_EQ(FieldValues(Form->dtSearch, QStringLiteral("LASTNAME")), Case.Found) << Case.Last;
    }
    Form->rowLastName->SetText(QStringLiteral("ez"));
    Form->rowActiveStatus->SetText(QStringLiteral("Active Only"));
    Form->itmSearch->trigger();
    // FullName describes the current row of the results, so the search before it is narrowed to
    // one provider.
    EXPECT_EQ(Form->FullName(), QStringLiteral("Dr. Ana María Núñez, MD"));
    Form->itmClear->trigger();
    EXPECT_TRUE(Form->rowLastName->Text().isEmpty());
    // Clearing leaves the status at "Active Only", not at "Any", so inactive providers stay out of
    // the next search.
    EXPECT_EQ(Form->rowActiveStatus->Text(), QStringLiteral("Active Only"));
}

// Calls the provider service directly, without a window, and checks in the tables what each
// refusal or deletion left behind.
TEST_F(DoctorEndToEnd, TheServerKeepsProvidersAndTypesThatAreInUse) {
    const TInterfacePtr<IDoctorSvc> Svc = CoDoctorSvc::Create(Admin->Message, Admin->Channel);
    Exec(QStringLiteral("INSERT OR IGNORE INTO Doctors (DoctorID, FirstName, LastName) VALUES "
                        "(40, 'Free', 'Spare')"));
    // A provider's own number rows do not block its deletion: they are removed along with provider
    // 40. A patient that names the provider does block it.
    Exec(QStringLiteral("INSERT INTO ProvNum VALUES (501, 1, 40, 1, '', '')"));
    Exec(QStringLiteral("INSERT OR IGNORE INTO Doctors (DoctorID, FirstName, LastName) VALUES "
                        "(41, 'Busy', 'Used')"));
    Exec(QStringLiteral("INSERT OR IGNORE INTO Patients (PatientID, FirstName, LastName, "
                        "DoctorID) VALUES (900, 'Pat', 'Ient', 41)"));
    EXPECT_THROW(Svc->DeleteDoctor(41), EROException) << "a patient names it";
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Doctors WHERE DoctorID = 41")),
              QStringList{"1"});
    Svc->DeleteDoctor(40);
    EXPECT_TRUE(Rows(QStringLiteral("SELECT DoctorID FROM Doctors WHERE DoctorID = 40")).isEmpty());
    EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM ProvNum WHERE DOCTORID = 40")).isEmpty());

    Exec(QStringLiteral("INSERT INTO ProvNum VALUES (502, 2, 12, 1, 'A1', '')"));
    // This refusal has its own exception class, so a caller can tell a type in use from other
    // server errors.
    EXPECT_THROW(Svc->DeleteProviderNumberType(2), EProviderNumberTypeInUse);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ProvNumT WHERE PROVIDERNUMBERTYPEID = 2")),
              QStringList{"1"});
    // The server builds the name in the same form as the client's qryDoctorsFullName.
    EXPECT_EQ(Svc->GetDoctorName(12), QStringLiteral("Dr. Ana María Núñez, MD"));
}

TEST_F(DoctorEndToEnd, TheNumberTypeManagerHidesKeyMinusOneAndATypeInUseStays) {
    Exec(QStringLiteral("INSERT OR IGNORE INTO ProvNumT VALUES (-1, 'Hidden', NULL)"));
    // This row puts number type 1 in use, which is what makes the deletion below fail.
    Exec(QStringLiteral("INSERT INTO ProvNum VALUES (503, 1, 12, 1, 'N1', '')"));
    ManageProviderNumberTypesMDI(Main);
    auto *Form = Last<TfrmProviderNumberTypeManager>();
    ASSERT_TRUE(Form);
    Form->itmSearch->trigger();
    const QStringList Names = FieldValues(Form->dtSearch, QStringLiteral("PROVIDERNUMBERTYPENAME"));
    EXPECT_FALSE(Names.contains(QStringLiteral("Hidden")));
    EXPECT_TRUE(Names.contains(QStringLiteral("National Provider ID")));
    ManageProviderNumberTypesMDI(Main);
    EXPECT_EQ(Last<TfrmProviderNumberTypeManager>(), Form) << "the open manager comes to front";
    {
        TMessageBoxAnswerer Ok({mrOk});
        // DoDelete takes the key as text. The refusal arrives as one message box and not as an
        // exception, and the type stays in the table.
        EditorClassOf<TfrmProviderNumberTypeEditor>().DoDelete(QStringLiteral("1"));
        ASSERT_EQ(Ok.Shown.size(), 1);
        EXPECT_TRUE(Ok.Shown.first().startsWith(QStringLiteral("Cannot Delete")));
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ProvNumT WHERE PROVIDERNUMBERTYPEID = 1")),
              QStringList{"1"});
    Form->Close();
    // SetUp removes number type 3 but not this key, so the test takes its hidden row away itself.
    Exec(QStringLiteral("DELETE FROM ProvNumT WHERE PROVIDERNUMBERTYPEID = -1"));
}

} // namespace
