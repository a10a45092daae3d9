// Referring locations and providers against KVLocalServer: the look-ups, the location editor
// (providers made inactive, never deleted; the inactive location's cascade), the provider editor
// driven by keys and clicks, the opening by provider, the manager's row per location and
// provider, and the server's refusal to delete a location whose providers are in use.

#include "KeyTyping.h"
#include "InsuranceTestSuite.h"
#include "RichTextTyping.h"
#include "ZOLTEditorTestSupport.h"

#include "uKelvaAddressBook.h"
#include "uReferData.h"
#include "uReferDataIncludeShared.h"
#include "uReferDoctorEditor.h"
#include "uReferInclude.h"
#include "uReferLocationEditor.h"
#include "uReferLocationSvcClient.h"
#include "uReferManager.h"
#include "uDirectionsMapPages.h"
#include "uRichViewEditSubform.h"
#include "uZOLTRichViewEditSubform.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "KVSvrCore_Intf.h"

#include "KelButton.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"
#include "UI/RichViewEdit.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// widgetForAction gives null for an action that is not on this bar. The assertion then ends only
// this helper, and the calling test runs on.
void ClickAction(QToolBar *Bar, QAction *Action) {
    QWidget *Button = Bar->widgetForAction(Action);
    ASSERT_TRUE(Button);
    QTest::mouseClick(Button, Qt::LeftButton);
}

// Gives the oldest balloon still held, or an empty string when there is none. Balloons stay until
// they are cleared, so a test that saves twice has to clear them in between to read the second
// message.
QString FirstBalloon(TfrmZOLTForm *Form) {
    return Form->bhmZOLT->Count() ? Form->bhmZOLT->Balloons(0)->PrimaryMessage() : QString();
}

// Reads the record the dataset stands on, so the caller moves the cursor first.
QString ReferValue(TDataSet *Data, const char *Field) {
    return Data->FieldByName(QLatin1String(Field))->AsString();
}

// The tests work on seeded locations 1 to 3 and providers 1 to 3: providers 1 and 2 belong to
// location 1, provider 3 to location 2, and location 3 has none. Several tests put back the rows
// they change, since others count on these exact names and flags.
class ReferEndToEnd : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        // Locations and providers have separate entries, and the tests open editors for both.
        Login().Values[ReferDataIncludeShared::LocationsDataID()] = 0xF;
        Login().Values[ReferDataIncludeShared::DoctorsDataID()] = 0xF;
    }
    void TearDown() override {
        // The provider editor comes first because it is opened from the location editor. The casts
        // give the list one common pointer type; a null from Last stays null and is skipped.
        for (TfrmZOLTEditorBase *Editor :
             {static_cast<TfrmZOLTEditorBase *>(Last<TfrmReferDoctorEditor>()),
              static_cast<TfrmZOLTEditorBase *>(Last<TfrmReferLocationEditor>())})
            if (Editor) {
                // A test may end with unsaved changes; clearing the flag lets Close meet an editor
                // with nothing to save.
                Editor->SetModified(false);
                Editor->Close();
            }
        if (auto *Manager = Last<TfrmReferManager>())
            Manager->Close();
        TInsuranceTestSuite::TearDown();
    }
};

// One TdatReferData serves all the look-ups, so what an earlier call leaves open or filled in is
// part of what is tested.
TEST_F(ReferEndToEnd, TheLookupsNameTheProviderShowTheZipAndRaiseForAnUnknownOne) {
    // A five-digit code, to set against location 1, whose code has nine digits.
    Exec(QStringLiteral("INSERT OR REPLACE INTO ReferLoc (REFERLOCATIONID, REFERLOCATIONNAME, "
                        "CITY, STATE, ZIPCODE) VALUES (40, 'Short Zip', 'Peoria', 'IL', '61602')"));
    TdatReferData Data;
    ASSERT_TRUE(Data.LookupReferDoctor(1));
    // The full name runs prefix, first, middle, last, suffix; the short one puts the last name
    // first and drops prefix and suffix.
    EXPECT_EQ(Data.qryReferDocFullName(), QStringLiteral("Dr. Helen R Ostrowski, MD"));
    EXPECT_EQ(Data.qryReferDocShortName(), QStringLiteral("Ostrowski, Helen R"));
    // Changed behind the open query. Looking up the same key does not read again, so a caller goes
    // on seeing the old name until the key changes.
    Exec(QStringLiteral("UPDATE ReferDoc SET LASTNAME = 'Changed' WHERE REFERDOCTORID = 1"));
    ASSERT_TRUE(Data.LookupReferDoctor(1));
    EXPECT_EQ(Data.qryReferDocShortName(), QStringLiteral("Ostrowski, Helen R"))
        << "the same key reuses the open row";
    // The name is put back because later checks look for Ostrowski.
    Exec(QStringLiteral("UPDATE ReferDoc SET LASTNAME = 'Ostrowski' WHERE REFERDOCTORID = 1"));

    // Nine digits get a hyphen after the fifth, as in 62701-1234; five digits stand alone with no
    // hyphen left hanging.
    const struct {
        int Location;
        const char *CSZ;
    } Zips[] = {{1, "Springfield, IL 62701-1234"}, {40, "Peoria, IL 61602"}};
    for (const auto &Zip : Zips) {
        ASSERT_TRUE(Data.LookupReferLocation(Zip.Location));
        EXPECT_EQ(Data.qryReferLocCSZ(), QString::fromLatin1(Zip.CSZ));
    }

    // Filled with "x" so that a look-up which leaves them alone is noticed. The second look-up
    // finds nothing and must empty the number and type the first one left, or a caller could show
    // another type's number.
    QString Number = QStringLiteral("x"), Type = QStringLiteral("x");
    EXPECT_TRUE(Data.LookupReferralNumber(1, 1, Number, Type));
    EXPECT_EQ(Number + QLatin1Char('|') + Type, QStringLiteral("036-112233|0B"));
    EXPECT_FALSE(Data.LookupReferralNumber(1, 2, Number, Type));
    EXPECT_TRUE(Number.isEmpty() && Type.isEmpty());

    // The caller owns the returned object. An unknown key raises an exception, so there is no null
    // to test for.
    const std::unique_ptr<uReferData::TReferDoc> Doc = Data.GetReferDoc(3);
    EXPECT_EQ(Doc->ReferLocID, 2);
    EXPECT_EQ(Doc->LastName, QStringLiteral("Raman"));
    EXPECT_FALSE(Doc->Inactive);
    // Caught by hand and not with EXPECT_THROW, because the message and the key carried by the
    // exception are checked too.
    try {
        Data.GetReferDoc(999);
        ADD_FAILURE() << "no exception";
    } catch (const EReferDocNotFound &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Refer doctor not found"));
        EXPECT_EQ(E.ReferDocID, 999);
    }
    // LookupReferDoctor had this query open; after GetReferDoc it is closed again, even though the
    // last call failed.
    EXPECT_FALSE(Data.qryReferDoctor->Active());
    Exec(QStringLiteral("DELETE FROM ReferLoc WHERE REFERLOCATIONID = 40"));
}

TEST_F(ReferEndToEnd, TheReferralConstantsGiveTheirCaptions) {
    TStringList Codes, Captions;
    // Codes and captions are filled side by side, so one index serves both: index 2 is code "2"
    // and "Normal". The list runs from the highest code down to "0".
    FillReferPriority(&Codes, &Captions);
    QStringList Listed;
    for (int I = 0; I < Codes.Count(); ++I)
        Listed << Codes[I];
    EXPECT_EQ(Listed, (QStringList{"4", "3", "2", "1", "0"}));
    EXPECT_EQ(Captions[2], QStringLiteral("Normal"));
    FillReferTimeframe(&Codes, &Captions);
    // The same two lists are used again while they hold five entries; six means they were emptied
    // first, where appending would give eleven.
    EXPECT_EQ(Codes.Count(), 6) << "cleared before it is filled";
    // Codes may be one letter or a word. An empty code and one that is not listed both read
    // "Unknown" instead of failing.
    const struct {
        const char *Code, *Name;
    } Timeframes[] = {
        {"W", "Within 1 Week"}, {"Year", "Within 1 Year"}, {"", "Unknown"}, {"X", "Unknown"}};
    for (const auto &T : Timeframes)
        EXPECT_EQ(GetReferTimeframeName(QByteArray(T.Code)), QString::fromLatin1(T.Name)) << T.Code;
    EXPECT_EQ(GetReferApptStatusName(QStringLiteral("H")), QStringLiteral("Has Appointment"));
    // Codes are compared with their case: "H" is known, "h" is not.
    EXPECT_EQ(GetReferApptStatusName(QStringLiteral("h")), QStringLiteral("Unknown"));
}

// Follows a provider's inactive flag along two ways, the delete action on one row and the
// location's check box on all rows, each checked in the open table and again in the database after
// the save.
TEST_F(ReferEndToEnd, DeleteMakesAProviderInactiveAndAnInactiveLocationTakesItsProvidersAlong) {
    EditReferralLocationMDI(1, Main);
    auto *Editor = Last<TfrmReferLocationEditor>();
    ASSERT_TRUE(Editor);
    ASSERT_EQ(Editor->tblDoctors->RecordCount(), 2);
    EXPECT_TRUE(Editor->lblNoDoctors->isHidden());
    // Sorted by name and not by key: Bell is provider 2, Ostrowski provider 1.
    EXPECT_EQ(FieldValues(Editor->tblDoctors, QStringLiteral("FULLNAME")),
              (QStringList{"Bell, Marcus", "Ostrowski, Helen R"}));

    // Delete works on the current row, so the cursor is set on Bell first.
    ASSERT_TRUE(Editor->tblDoctors->Locate(QStringLiteral("REFERDOCTORID"), Variant(2)));
    {
        // The answer must be waiting before the click, since the question appears while the click
        // is still being handled. The texts shown are kept, and the block ends the answerer's life
        // before the next step.
        TMessageBoxAnswerer Yes({mrYes});
        ClickAction(Editor->barDoctors, Editor->actDeleteDoctor);
        ASSERT_EQ(Yes.Shown.size(), 1);
        EXPECT_TRUE(Yes.Shown.first().contains(QStringLiteral(
            "Are you sure you wish to mark this referral/referring provider inactive?")))
            << Yes.Shown.first().toStdString();
    }
    EXPECT_EQ(Editor->tblDoctors->RecordCount(), 2) << "the row stays";
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // Key and flag joined: "1F" is Ostrowski untouched, "2T" is Bell made inactive. Both rows are
    // still there.
    EXPECT_EQ(Rows(QStringLiteral("SELECT REFERDOCTORID || REFERDOCTORINACTIVE FROM ReferDoc "
                                  "WHERE REFERLOCATIONID = 1 ORDER BY REFERDOCTORID")),
              (QStringList{"1F", "2T"}));

    // Checking the box makes every provider inactive; unchecking leaves them so.
    Exec(QStringLiteral("UPDATE ReferDoc SET REFERDOCTORINACTIVE = 'F' WHERE REFERDOCTORID = 2"));
    // The open editor holds the rows as it loaded them and would not see the change just made by
    // SQL, so it is closed and opened again.
    Editor->SetModified(false);
    Editor->Close();
    EditReferralLocationMDI(1, Main);
    Editor = Last<TfrmReferLocationEditor>();
    ASSERT_TRUE(Editor);
    // The click lands near the corner, inside the box's own square.
    QTest::mouseClick(Editor->chkInactive, Qt::LeftButton, {}, QPoint(4, 4));
    // Both flags change in the table at once, before any save.
    EXPECT_EQ(FieldValues(Editor->tblDoctors, QStringLiteral("REFERDOCTORINACTIVE")),
              (QStringList{"T", "T"}));
    // Taking the check away does not bring providers back: the flags each one had before are not
    // restored, so active ones must be set again one by one.
    QTest::mouseClick(Editor->chkInactive, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(Editor->chkInactive->isChecked());
    EXPECT_EQ(FieldValues(Editor->tblDoctors, QStringLiteral("REFERDOCTORINACTIVE")),
              (QStringList{"T", "T"}));
    // The third click leaves the box checked, so the save stores an inactive location.
    QTest::mouseClick(Editor->chkInactive, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // The first T is the location's own flag, the other two are its providers, joined without a
    // separator.
    EXPECT_EQ(Rows(QStringLiteral("SELECT REFERLOCATIONINACTIVE || (SELECT GROUP_CONCAT("
                                  "REFERDOCTORINACTIVE, '') FROM ReferDoc d WHERE "
                                  "d.REFERLOCATIONID = l.REFERLOCATIONID) FROM ReferLoc l WHERE "
                                  "REFERLOCATIONID = 1")),
              QStringList{"TTT"});
    // Location and providers are made active again, as the manager's searches show active ones by
    // default.
    Exec(QStringLiteral(
        "UPDATE ReferLoc SET REFERLOCATIONINACTIVE = 'F' WHERE REFERLOCATIONID = 1"));
    Exec(QStringLiteral("UPDATE ReferDoc SET REFERDOCTORINACTIVE = 'F' WHERE REFERLOCATIONID = 1"));
}

// The new provider passes through two stages: the provider editor's save puts it in the location
// editor's table, and only the location's save sends it to the database.
TEST_F(ReferEndToEnd, AProviderTypedIntoTheEditorIsCheckedAndSavedWithTheLocation) {
    EditReferralLocationMDI(3, Main);
    auto *Editor = Last<TfrmReferLocationEditor>();
    ASSERT_TRUE(Editor);
    // With an empty list the label shows and there is nothing to edit, so Edit is disabled; Add
    // still works.
    EXPECT_FALSE(Editor->lblNoDoctors->isHidden());
    EXPECT_FALSE(Editor->actEditDoctor->isEnabled());
    ClickAction(Editor->barDoctors, Editor->actAddDoctor);
    auto *Doctor = Last<TfrmReferDoctorEditor>();
    ASSERT_TRUE(Doctor);
    // Item 0 is the blank choice, so a real field must stand above 0; a missing one would give -1.
    EXPECT_TRUE(Doctor->cbxReferField->Items()->IndexOf(QStringLiteral("Cardiology")) > 0);
    EXPECT_TRUE(Doctor->cbxReferField->Items()->Strings(0).isEmpty());

    // Both names are missing here, and the last name is the one reported: the checks run in order
    // and the first failure is shown.
    QTest::mouseClick(Doctor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(FirstBalloon(Doctor), QStringLiteral("The provider's last name cannot be blank.  "
                                                   "Please enter a value for it"));
    FocusAndType(Doctor->edtLastName, QStringLiteral("Nowak-Ćwik"));
    // Without this the message about the last name could still be the first balloon and be read
    // again.
    Doctor->bhmZOLT->Clear();
    QTest::mouseClick(Doctor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(FirstBalloon(Doctor), QStringLiteral("The provider's first name cannot be blank.  "
                                                   "Please enter a value for it"));
    FocusAndType(Doctor->edtFirstName, QStringLiteral("Łukasz"));
    FocusAndType(Doctor->edtNamePrefix, QStringLiteral("Dr."));
    // The preview follows the typing without a save, and an absent suffix leaves no comma behind.
    EXPECT_EQ(Doctor->lblPreview->text(), QStringLiteral("Dr. Łukasz Nowak-Ćwik"));
    QTest::mouseClick(Doctor->bbnSaveAndClose, Qt::LeftButton);
    ASSERT_EQ(Editor->tblDoctors->RecordCount(), 1);
    // The list shows last name first, while the preview above puts the prefix and first name in
    // front.
    EXPECT_EQ(ReferValue(Editor->tblDoctors, "FULLNAME"), QStringLiteral("Nowak-Ćwik, Łukasz"));
    EXPECT_TRUE(Editor->lblNoDoctors->isHidden());
    EXPECT_TRUE(Editor->actEditDoctor->isEnabled());
    EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM ReferDoc WHERE REFERLOCATIONID = 3")).isEmpty())
        << "written with the location";
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // The new provider is stored as active, F, although nobody set the flag.
    EXPECT_EQ(Rows(QStringLiteral("SELECT NAMEPREFIX || '|' || FIRSTNAME || '|' || LASTNAME || "
                                  "'|' || REFERDOCTORINACTIVE FROM ReferDoc WHERE "
                                  "REFERLOCATIONID = 3")),
              QStringList{"Dr.|Łukasz|Nowak-Ćwik|F"});
    // Location 3 has to be without providers again: the manager's test expects it as a row with no
    // provider.
    Exec(QStringLiteral("DELETE FROM ReferDoc WHERE REFERLOCATIONID = 3"));
}

// Both texts are typed into rich text editors on different pages and saved in one go with the
// location.
TEST_F(ReferEndToEnd, DirectionsAndCommentsAreTypedAndKeptAsRichText) {
    EditReferralLocationMDI(2, Main);
    auto *Editor = Last<TfrmReferLocationEditor>();
    ASSERT_TRUE(Editor);
    // Null until the page is shown, so code that needs this editor has to turn to the page first.
    EXPECT_FALSE(Editor->Directions->DirectionsEditor) << "made when the page first shows";
    const struct {
        QWidget *Tab;
        const char *Typed;
    } Pages[] = {{Editor->Directions->tabPage, "Zweiter Stock, links: Bürotür"},
                 {Editor->tabComments, "Fax vor Überweisung"}};
    for (const auto &Page : Pages) {
        // Turning the page comes before fetching the subform; for the directions this is the step
        // that creates it.
        Editor->pgcMain->setCurrentWidget(Page.Tab);
        TfrmRichViewEditSubform *Sub = Page.Tab == Editor->tabComments
                                           ? Editor->Comments->Subform()
                                           : Editor->Directions->DirectionsEditor.data();
        ASSERT_TRUE(Sub);
        Sub->rveMain->setFocus();
        // Each character travels as the text of a key press with an unknown key, so "ü" arrives
        // whatever the keyboard layout.
        for (const QChar C : QString::fromUtf8(Page.Typed)) {
            QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
            QApplication::sendEvent(Sub->rveMain, &Press);
        }
    }
    EXPECT_TRUE(Editor->Modified());
    ASSERT_TRUE(Editor->Save(false, false, true));
    // The two columns are joined by the control character 1, which does not occur in the typed
    // text, so the split gives exactly two parts. Were either column NULL, the whole joined value
    // would be NULL.
    const QStringList Stored = Rows(QStringLiteral(
        "SELECT OFFICEDIRECTIONS || char(1) || REFERLOCATIONCOMMENTS FROM ReferLoc WHERE "
        "REFERLOCATIONID = 2"));
    ASSERT_EQ(Stored.size(), 1);
    const QStringList Parts = Stored[0].split(QChar(1));
    ASSERT_EQ(Parts.size(), 2);
    EXPECT_TRUE(Parts[0].startsWith(QStringLiteral("{\\rtf")));
    // The stored markup is turned back into plain text for the comparison, so the exact RTF around
    // the words does not matter.
    EXPECT_EQ(RichTextToPlainText(Parts[0]), QStringLiteral("Zweiter Stock, links: Bürotür"));
    EXPECT_EQ(RichTextToPlainText(Parts[1]), QStringLiteral("Fax vor Überweisung"));
    // Saving the texts neither loses nor doubles the location's one provider.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ReferDoc WHERE REFERLOCATIONID = 2")),
              QStringList{"1"});
    Exec(QStringLiteral("UPDATE ReferLoc SET OFFICEDIRECTIONS = NULL, REFERLOCATIONCOMMENTS = "
                        "NULL WHERE REFERLOCATIONID = 2"));
}

TEST_F(ReferEndToEnd, OpeningByProviderShowsItsLocationWithTheProviderOnTop) {
    // Provider 999 does not exist, so there is no location to find and the call ends without a
    // window.
    EditReferralByDoctorMDI(999, Main);
    EXPECT_EQ(Last<TfrmReferLocationEditor>(), nullptr) << "no location, nothing opens";
    EditReferralByDoctorMDI(3, Main);
    auto *Editor = Last<TfrmReferLocationEditor>();
    ASSERT_TRUE(Editor);
    // Provider 3 belongs to location 2, and it is the location's key that the editor carries.
    EXPECT_EQ(Editor->PKValue(), QStringLiteral("2"));
    // The provider editor does not open within the call but from the event loop afterwards, so the
    // test runs events until it appears, for two seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([] { return Last<TfrmReferDoctorEditor>() != nullptr; }, 2000));
    auto *Doctor = Last<TfrmReferDoctorEditor>();
    EXPECT_EQ(Doctor->edtLastName->text(), QStringLiteral("Raman"));
    EXPECT_EQ(Doctor->cbxReferField->Text(), QStringLiteral("Orthopedics"));
    // Closed so that the next wait is for a provider editor opened by the Space key and not for
    // this one.
    Doctor->Cancel(true);

    // Space in the list edits the focused provider too.
    Editor->grdDoctors->setFocus();
    QTest::keyClick(Editor->grdDoctors, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([] { return Last<TfrmReferDoctorEditor>() != nullptr; }, 2000));
    EXPECT_EQ(Last<TfrmReferDoctorEditor>()->edtLastName->text(), QStringLiteral("Raman"));
}

// A row stands for a pair of location and provider, so neither key alone would be unique. A
// location without providers still gets one row.
TEST_F(ReferEndToEnd, TheManagerListsARowPerLocationAndProviderWithItsOwnKey) {
    ManageReferLocationsMDI(Main);
    auto *Form = Last<TfrmReferManager>();
    ASSERT_TRUE(Form);
    // No row is current before the first search, so there is no address to show.
    EXPECT_TRUE(Form->pnlAddress->isHidden());
    EXPECT_TRUE(Form->rowField->Items().contains(QStringLiteral("Cardiology")));
    Form->itmSearch->trigger();
    // Three locations give four rows: Lakeside has two providers and appears twice, Capital has
    // none and appears once.
    EXPECT_EQ(FieldValues(Form->dtSearch, QStringLiteral("REFERLOCATIONNAME")),
              (QStringList{"Capital Imaging Center", "Lakeside Cardiology Group",
                           "Lakeside Cardiology Group", "Prairie Orthopedic Clinic"}));
    // Four different keys for four rows, although the two Lakeside rows share a location.
    const QStringList Keys = FieldValues(Form->dtSearch, QStringLiteral("KEYFIELD"));
    EXPECT_EQ(QSet<QString>(Keys.begin(), Keys.end()).size(), 4);
    EXPECT_EQ(Keys.first().size(), 32);
    // Reading the rows a second time must not make new keys, or a row remembered by its key could
    // not be found again.
    EXPECT_EQ(FieldValues(Form->dtSearch, QStringLiteral("KEYFIELD")), Keys)
        << "a row keeps its key while the search stands";
    EXPECT_FALSE(Form->pnlAddress->isHidden());

    // A location without providers: its name and its fax.
    Form->dtSearch->First();
    QString Name, Fax;
    // Works on the current row, so each call below follows a move of the cursor.
    Form->CurrentFaxRecipient(Name, Fax);
    EXPECT_EQ(Name, QStringLiteral("Capital Imaging Center"));
    EXPECT_TRUE(Fax.contains(QStringLiteral("0701"))) << Fax.toStdString();
    Form->dtSearch->Next();
    Form->CurrentFaxRecipient(Name, Fax);
    // Where the row has a provider, the provider's name takes the place of the location's. Bell
    // has no prefix, so none is shown.
    EXPECT_EQ(Name, QStringLiteral("Marcus Bell, DO"));
    EXPECT_EQ(Form->lblCSZ->text(), QStringLiteral("Springfield, IL 62701-1234"));
    Form->dtSearch->Last();
    Form->CurrentFaxRecipient(Name, Fax);
    // The variable still held the previous row's number; a row without a fax has to empty it.
    EXPECT_EQ(Fax, QString()) << "no fax number";

    // Doctors is the mode for choosing a provider; Found lists the last names expected, in order,
    // with an empty name for a row that has no provider.
    struct TCase {
        const char *Location, *Last, *DoctorStatus;
        bool Doctors;
        QStringList Found;
    };
    // With Bell inactive the status filter has something to tell apart at one and the same
    // location.
    Exec(QStringLiteral("UPDATE ReferDoc SET REFERDOCTORINACTIVE = 'T' WHERE REFERDOCTORID = 2"));
    // Case does not matter: "lake" and "LAKE" both reach Lakeside, and the status alone decides
    // between Ostrowski and Bell. Capital has no provider, so it gives one blank row when
    // locations are listed and none when a provider is to be chosen. "Any" brings back all three
    // providers.
    const TCase Cases[] = {{"lake", "", "Active Only", false, {"Ostrowski"}},
                           {"LAKE", "", "Inactive Only", false, {"Bell"}},
                           {"", "raman", "Active Only", false, {"Raman"}},
                           {"capital", "", "Active Only", false, {""}},
                           {"capital", "", "Active Only", true, {}},
                           {"", "", "Any", true, {"Bell", "Ostrowski", "Raman"}}};
    // Every round sets the mode and all three fields, so nothing carries over from the case
    // before.
    for (const TCase &Case : Cases) {
        Form->SetSelectDoctors(Case.Doctors);
        Form->rowLocationName->SetText(QString::fromLatin1(Case.Location));
        Form->rowLastName->SetText(QString::fromLatin1(Case.Last));
        Form->rowDoctorActiveStatus->SetText(QString::fromLatin1(Case.DoctorStatus));
        Form->itmSearch->trigger();
        EXPECT_EQ(FieldValues(Form->dtSearch, QStringLiteral("LASTNAME")), Case.Found)
            << Case.Location << "/" << Case.Last << "/" << Case.DoctorStatus;
    }
    Exec(QStringLiteral("UPDATE ReferDoc SET REFERDOCTORINACTIVE = 'F' WHERE REFERDOCTORID = 2"));
    Form->itmClear->trigger();
    EXPECT_TRUE(Form->rowLocationName->Text().isEmpty());
    // The last case had set the provider status to "Any"; Clear goes back to "Active Only" and not
    // to an empty choice.
    EXPECT_EQ(Form->rowLocationActiveStatus->Text(), QStringLiteral("Active Only"));
    EXPECT_EQ(Form->rowDoctorActiveStatus->Text(), QStringLiteral("Active Only"));
    // Clearing drops the results as well, so the address is hidden as it was at the start.
    EXPECT_TRUE(Form->pnlAddress->isHidden());
}

TEST_F(ReferEndToEnd, ThePopupWritesTheChosenProviderAndFaxRecipientsComeWithTheirNames) {
    // A single posted record whose provider field is NULL, the state of a record with no provider
    // chosen yet. It is declared before the popup that points to it and so outlives it.
    TMemDataSet Record;
    Record.FieldDefs().Add(QStringLiteral("REFERDOCTORID"), TFieldType::ftInteger);
    Record.CreateDataSet();
    Record.Append();
    Record.Post();
    TpopReferDoctor Popup(Main, &Record, QStringLiteral("REFERDOCTORID"));
    EXPECT_FALSE(Popup.itmEdit->isEnabled()) << "the field is empty";
    Popup.itmPowerSearch->trigger();
    auto *Form = Last<TfrmReferManager>();
    ASSERT_TRUE(Form);
    // Opened from the popup, the manager is in the mode for choosing a provider, where locations
    // without one are left out.
    EXPECT_TRUE(Form->SelectDoctors());
    Form->rowLocationName->SetText(QStringLiteral("prairie"));
    Form->itmSearch->trigger();
    // One row, so the selection below can only be Dr. Raman, provider 3.
    ASSERT_EQ(Form->dtSearch->RecordCount(), 1);
    Form->itmSelect->trigger();
    // Selecting writes the key into the caller's record; with the field filled, the popup's Edit
    // becomes available.
    EXPECT_EQ(Record.FieldByName(QStringLiteral("REFERDOCTORID"))->AsInteger(), 3);
    EXPECT_TRUE(Popup.itmEdit->isEnabled());
    Popup.itmEdit->trigger();
    auto *Editor = Last<TfrmReferLocationEditor>();
    ASSERT_TRUE(Editor) << "the provider's location";
    // The field holds provider 3, but Edit opens the editor on that provider's location, 2.
    EXPECT_EQ(Editor->PKValue(), QStringLiteral("2"));

    QStringList Received;
    // The callback is run for each selected row and adds to the list here. Only whether a fax
    // number came along is noted, not the number.
    auto *Recipients = GetReferFaxRecipients(Main, [&](const QString &Name, const QString &Fax) {
        Received << Name + QLatin1Char('|') +
                        (Fax.isEmpty() ? QStringLiteral("-") : QStringLiteral("fax"));
    });
    ASSERT_TRUE(Recipients);
    // The letter occurs inside Capital, Lakeside and Prairie, so this finds every location and
    // shows that the search matches anywhere in the name.
    Recipients->rowLocationName->SetText(QStringLiteral("i"));
    Recipients->itmSearch->trigger();
    Recipients->SelectAll();
    Recipients->itmSelect->trigger();
    // Recipients come in the order of the list. Capital goes under its own name, the others under
    // their provider's, and a missing fax number does not drop Dr. Raman.
    EXPECT_EQ(Received, (QStringList{"Capital Imaging Center|fax", "Marcus Bell, DO|fax",
                                     "Dr. Helen R Ostrowski, MD|fax", "Dr. Priya Raman, MD|-"}));
}

// A location can be held by a visit that names its provider, by a referral to the location or by a
// referral to one of its providers. Each way is set up with its own rows, and location 51 has none
// of them.
TEST_F(ReferEndToEnd, ALocationWhoseProvidersAreInUseStaysOnTheServer) {
    Exec(QStringLiteral("INSERT OR REPLACE INTO ReferLoc (REFERLOCATIONID, REFERLOCATIONNAME) "
                        "VALUES (50, 'Used'), (51, 'Spare')"));
    Exec(QStringLiteral("INSERT OR REPLACE INTO ReferDoc (REFERDOCTORID, REFERLOCATIONID, "
                        "FIRSTNAME, LASTNAME) VALUES (50, 50, 'In', 'Use'), (51, 51, 'Not', "
                        "'Used')"));
    Exec(QStringLiteral("INSERT OR IGNORE INTO Patients (PatientID, FirstName, LastName) VALUES "
                        "(950, 'Re', 'Ferred')"));
    // The visit names provider 50, not the location; the server has to go through the provider to
    // find location 50 in use.
    Exec(QStringLiteral("INSERT OR REPLACE INTO Visits (VisitID, PatientID, VisitStartDate, "
                        "ReferredByID) VALUES (950, 950, 45000, 50)"));
    TReferLocationSvcClient Client;
    EXPECT_EQ(Client.ReferLocationSvc()->GetLocationIDOfDoctor(50), 50);
    // An unknown provider gives 0 and no exception.
    EXPECT_EQ(Client.ReferLocationSvc()->GetLocationIDOfDoctor(999), 0);
    // The provider is still there afterwards, so the refusal comes without half of the delete
    // being done.
    EXPECT_THROW(Client.ReferLocationSvc()->DeleteReferringLocation(50), EROException);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ReferDoc WHERE REFERLOCATIONID = 50")),
              QStringList{"1"});
    // A referral to a location or to one of its providers keeps it too.
    Exec(QStringLiteral("INSERT OR REPLACE INTO ReferLoc (REFERLOCATIONID, REFERLOCATIONNAME) "
                        "VALUES (52, 'Referred to'), (53, 'Provider referred to')"));
    Exec(QStringLiteral("INSERT OR REPLACE INTO ReferDoc (REFERDOCTORID, REFERLOCATIONID, "
                        "FIRSTNAME, LASTNAME) VALUES (53, 53, 'Re', 'Ferred')"));
    // REFERTYPE tells what REFERID points to: 'L' a location, 'P' a provider. So 52 is held
    // directly and 53 through its provider. The third row ends in 51 but refers to location 50, so
    // location 51 stays unused.
    Exec(QStringLiteral("INSERT OR REPLACE INTO ChOrdRef (REFERRALID, PATIENTID, REFERTYPE, "
                        "REFERID) VALUES ('0R000000000000000000000000000052', 950, 'L', 52), "
                        "('0R000000000000000000000000000053', 950, 'P', 53), "
                        "('0R000000000000000000000000000051', 950, 'L', 50)"));
    for (const int Used : {52, 53})
        EXPECT_THROW(Client.ReferLocationSvc()->DeleteReferringLocation(Used), EROException)
            << Used;
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT COUNT(*) FROM ReferLoc WHERE REFERLOCATIONID IN (52, 53)")),
        QStringList{"2"});
    // The three referrals share all but the last digit of their key, so one pattern removes them.
    Exec(QStringLiteral(
        "DELETE FROM ChOrdRef WHERE REFERRALID LIKE '0R00000000000000000000000000005%'"));
    // Unlike 50, this location has a provider nobody refers to, so the delete goes through and
    // takes that provider along.
    Client.ReferLocationSvc()->DeleteReferringLocation(51);

    // A referral number type in use stays; an unused one goes.
    const TInterfacePtr<IDoctorSvc> Doctors = CoDoctorSvc::Create(Admin->Message, Admin->Channel);
    // The refusal has an exception type of its own, so a caller can tell it from other server
    // errors.
    EXPECT_THROW(Doctors->DeleteReferProviderNumberType(1), EReferProviderNumberTypeInUse);
    Doctors->DeleteReferProviderNumberType(2);
    // Only type 1 is left: the refused delete kept it and the other one took type 2 away.
    EXPECT_EQ(Rows(QStringLiteral("SELECT GROUP_CONCAT(ReferNumberTypeID) FROM RefrNumT")),
              QStringList{"1"});
    // Looks in both tables at once; a single row from either would mean the location or its
    // provider was left behind.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM ReferLoc WHERE REFERLOCATIONID = 51 UNION "
                                    "SELECT 1 FROM ReferDoc WHERE REFERLOCATIONID = 51"))
                    .isEmpty());
}

} // namespace
