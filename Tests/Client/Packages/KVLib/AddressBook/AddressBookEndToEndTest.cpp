// The practice's address book against KVLocalServer: pharmacies and a patient's favourites,
// contacts (the server keeping each user's private ones to him), employers and locations, and
// payor ID groups with their file load checked whole before anything changes.

#include "InsuranceTestSuite.h"
#include "UiTestSupport.h"
#include "ZOLTEditorTestSupport.h"

#include "uContactEditor.h"
#include "uContactManager.h"
#include "uEmployerLocationEditors.h"
#include "uFacilityManager.h"
#include "uFramePharmacyMultiSelect.h"
#include "uKelvaAddressBook.h"
#include "uLoadResultsToolWindow.h"
#include "uPatientPharmacyEditor.h"
#include "uPayorIDGroupEditors.h"
#include "uPharmacyEditor.h"
#include "uPharmacyManager.h"
#include "uPracticeDirectorySvcClients.h"
#include "uReferManager.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "ZOLT.DB.Lib.h"

#include "KVSvrCore_Intf.h"

#include "KelButton.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QLabel>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Drives the managers, editors and service clients as a user would, by setting criteria, typing
// and triggering actions, and then checks the result in the window or with SQL on the stored rows.
// A test usually opens a window through its own function, picks it up with Last and closes it at
// the end. Rows written in one test can still be there in the next, so several tests delete what
// they added or put a changed name back. PayorIDLoad builds on the same class and adds small CSV
// files and a reset of the payor IDs before its editor opens.
class AddressBookEndToEnd : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        // Written after the base's SetUp, so these values are the last ones set under their keys.
        for (const char *Key : {"Pharmacies", "PHARMACYMASTER", "PatientPharmacy", "Contacts",
                                "EMPLOYERS", "Locations", "PAYORIDGROUP", "Zipcodes"})
            Login().Values[QLatin1String(Key)] = 0xF;
    }

    // Reads the current record, so a search, Locate or cursor move has to come first.
    static QString Value(TDataSet *Data, const char *Field) {
        return Data->FieldByName(QLatin1String(Field))->AsString();
    }
    // Sends one key press per character with key code 0 and only the text filled in, so a letter
    // such as "ü" needs no key of its own. sendEvent returns after the widget has handled the
    // event, so the text can be checked straight away.
    static void Type(QWidget *Edit, const QString &Text) {
        Edit->setFocus();
        for (const QChar C : Text) {
            QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, QString(C));
            QCoreApplication::sendEvent(Edit, &Press);
        }
    }
};

// Pharmacy keys the tests count on. Searches in this class expect CornerDrug and MailRx under the
// names Corner Drug and Mail Rx Service, both active.
const QString CornerDrug = QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F01");
const QString MailRx = QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F02");
const QString OldTown = QStringLiteral("A1B2C3D4E5F60718293A4B5C6D7E8F03");

// -- pharmacies

TEST_F(AddressBookEndToEnd, AFavouriteAddedTwiceStaysOnceAndMoveUpRenumbersTheList) {
    // OR REPLACE lets the test run again on a database that still holds the patient. The "ë" also
    // has to survive the way into the caption.
    Exec(QStringLiteral("INSERT OR REPLACE INTO Patients (PatientID, FirstName, LastName) VALUES "
                        "(951, 'Zoë', 'Faver')"));
    ASSERT_TRUE(EditPatientPharmaciesMDI(951, Main));
    auto *Editor = Last<TfrmPatientPharmacyEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->Caption(), QStringLiteral("Edit Pharmacy Favorites for Patient: 951 - Faver, Zoë"));
    // isVisibleTo asks whether the label would show if the editor did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(Editor->lblNoFavorites->isVisibleTo(Editor));
    EXPECT_FALSE(Editor->itmRemove->isEnabled());

    EXPECT_TRUE(Editor->AddFavorite(CornerDrug, QStringLiteral("Corner Drug")));
    EXPECT_TRUE(Editor->AddFavorite(MailRx, QStringLiteral("Mail Rx Service")));
    EXPECT_FALSE(Editor->AddFavorite(CornerDrug, QStringLiteral("Corner Drug")))
        << "a pharmacy already on the list is not added again";
    EXPECT_EQ(Editor->tblDetails->RecordCount(), 2);
    // The cursor goes to Mail Rx, the second of the two, so Move Up has a row above it and Move
    // Down has none below.
    Editor->tblDetails->Last();
    // The enabled states are worked out in UpdateActions, which is called by hand because no event
    // loop has run since the cursor moved.
    Editor->UpdateActions();
    EXPECT_FALSE(Editor->itmMoveDown->isEnabled());
    ASSERT_TRUE(Editor->itmMoveUp->isEnabled());
    Editor->itmMoveUp->trigger();
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // Order numbers start at 0. Mail Rx moved from 1 to 0 and pushed Corner Drug from 0 to 1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PHARMACYID || ':' || ORDERID FROM "
                                  "PatientPharmacyDetails WHERE PATIENTID = 951 ORDER BY ORDERID")),
              (QStringList{MailRx + ":0", CornerDrug + ":1"}));
    // Two added rows and a move count as a single revision, because they were stored with one
    // save.
    EXPECT_EQ(Rows(QStringLiteral("SELECT REVISIONNUMBER FROM PatientPharmacy WHERE PATIENTID = "
                                  "951")),
              QStringList{"1"});
    Editor->SetModified(false);
    Editor->Close();

    // The patient's favourites go with him, whatever deletes him.
    Exec(QStringLiteral("DELETE FROM Patients WHERE PatientID = 951"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM PatientPharmacyDetails WHERE PATIENTID = "
                                  "951")),
              QStringList{"0"});
}

TEST_F(AddressBookEndToEnd, TheFavouritesEditorRefusesAddingAndDeletingAsSuch) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmPatientPharmacyEditor>(&Application());
    // Caught by hand rather than with EXPECT_THROW because the text matters too: it must name the
    // class and the refused function. ADD_FAILURE is reached only if the call returns.
    try {
        Editor->Add(Main);
        ADD_FAILURE() << "Add must raise";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral("TfrmPatientPharmacyEditor does not support the Add function"));
    }
    try {
        TfrmPatientPharmacyEditor::DoDelete(EditorClassOf<TfrmPatientPharmacyEditor>(), "1");
        ADD_FAILURE() << "DoDelete must raise";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral("TfrmPatientPharmacyEditor does not support the DoDelete "
                                 "function"));
    }
    Editor->SetModified(false);
    Editor->Close();
}

TEST_F(AddressBookEndToEnd, PhoneTextsOfTheManagerAndOfTheMasterList) {
    // The master list adds an "x" only where the extension has none; the manager always does.
    const struct {
        // The last two columns are the expected text after the formatted number. For "X44" the
        // manager gives " xX44" and the master list " X44", keeping the capital; an empty
        // extension adds nothing, not even a space.
        const char *Phone, *Extension, *Manager, *Master;
    } Cases[] = {{"5555550401", "12", " x12", " x12"},
                 {"5555550501", "X44", " xX44", " X44"},
                 {"5555550502", "x7", " xx7", " x7"},
                 {"5555550411", "", "", ""}};
    for (const auto &C : Cases) {
        const QString Phone = QLatin1String(C.Phone), Ext = QLatin1String(C.Extension);
        // The number itself is expected through ZOLTPhoneNumberText, so the check does not depend
        // on which phone mask is set.
        EXPECT_EQ(PharmacyMasterPhoneText(Phone, Ext),
                  ZOLTPhoneNumberText(Phone) + QLatin1String(C.Master))
            << C.Extension;
        EXPECT_EQ(KelvaAddressBook::PhoneAndExtension(Phone, Ext),
                  ZOLTPhoneNumberText(Phone) + QLatin1String(C.Manager))
            << C.Extension;
    }
    EXPECT_EQ(KelvaAddressBook::PhoneAndExtension(QString(), QStringLiteral("7")), QString())
        << "no phone, no text, even with an extension";
}

TEST_F(AddressBookEndToEnd, TheManagerFindsFavouritesAndWorksOutItsColumns) {
    ManagePharmaciesMDI(Main);
    auto *Manager = Last<TfrmPharmacyManager>();
    ASSERT_TRUE(Manager);
    // Clearing does not mean no filter: it puts the status back to Active Only, so the favourites
    // search below covers active pharmacies alone.
    Manager->itmClear->trigger();
    EXPECT_EQ(Manager->rowActiveStatus->Text(), QStringLiteral("Active Only"));
    Manager->rowFavoriteStatus->SetText(QStringLiteral("Favorites Only"));
    Manager->itmSearch->trigger();
    ASSERT_EQ(Manager->dtSearch->RecordCount(), 1);
    EXPECT_EQ(Manager->PharmacyName(), QStringLiteral("Corner Drug"));
    EXPECT_TRUE(Value(Manager->dtSearch, "PHONENUMBERANDEXT").endsWith(QStringLiteral(" x12")));
    EXPECT_TRUE(Value(Manager->dtSearch, "FULLADDRESS").contains(QStringLiteral("12 Elm Street")));
    EXPECT_EQ(Value(Manager->dtSearch, "SURESCRIPTSSUPPORT"), QStringLiteral("T"));

    Manager->itmClear->trigger();
    // Old Town Apothecary does not turn up among the active pharmacies, so the status has to be
    // widened before this search can find it.
    Manager->rowActiveStatus->SetText(QStringLiteral("Any"));
    Manager->rowSurescriptsStatus->SetText(QStringLiteral("Non-Surescripts Only"));
    Manager->itmSearch->trigger();
    ASSERT_EQ(Manager->dtSearch->RecordCount(), 1);
    EXPECT_EQ(Manager->PharmacyName(), QStringLiteral("Old Town Apothecary"));
    EXPECT_EQ(Value(Manager->dtSearch, "PHONENUMBERANDEXT"), QString())
        << "an extension without a phone shows nothing";

    // Criteria add up, so the previous ones are cleared first. Otherwise the mail-order search
    // would still be limited to pharmacies without Surescripts.
    Manager->itmClear->trigger();
    Manager->rowPharmacyType->SetText(QStringLiteral("Mail Order Only"));
    Manager->itmSearch->trigger();
    ASSERT_EQ(Manager->dtSearch->RecordCount(), 1);
    EXPECT_EQ(Manager->PharmacyName(), QStringLiteral("Mail Rx Service"));
    Manager->Close();
}

TEST_F(AddressBookEndToEnd, ANewPharmacySavesWithItsDefaultsAndItsCommentFlagUntouched) {
    // Collects exceptions raised while the test runs, so that a failed save can print its reason
    // next to the row comparison below.
    TCaughtExceptions Errors;
    ASSERT_TRUE(AddPharmacyMDI(Main));
    auto *Editor = Last<TfrmPharmacyEditor>();
    ASSERT_TRUE(Editor);
    // The defaults are in the record before anything is typed, so they do not depend on the save.
    EXPECT_EQ(Value(Editor->tblMain, "ACCEPTSFAXEDRX"), QStringLiteral("T"));
    EXPECT_EQ(Value(Editor->tblMain, "PHARMACYINACTIVE"), QStringLiteral("F"));
    Type(Editor->EditOf(QStringLiteral("PHARMACYNAME")), QStringLiteral("Apotheke Müller"));
    // The key exists before the first save. It is kept here for the queries and for opening the
    // same pharmacy again.
    const QString Key = Editor->PKValue();
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Rows(QStringLiteral("SELECT PHARMACYNAME || '|' || ACCEPTSFAXEDRX || '|' || "
                                  "HASCOMMENTS FROM Pharmacy WHERE PHARMACYID = '%1'")
                       .arg(Key)),
              QStringList{"Apotheke Müller|T|F"})
        << Errors.Messages.join('\n').toStdString();
    // Without a visit of the comments page the flag stays as stored, whatever the text says.
    Exec(QStringLiteral("UPDATE Pharmacy SET HASCOMMENTS = 'T' WHERE PHARMACYID = '%1'").arg(Key));
    // The flag was changed behind the editor's back, so the editor is closed and opened again to
    // load the new value.
    Editor->Close();
    ASSERT_TRUE(EditPharmacyMDI(Key, Main));
    Editor = Last<TfrmPharmacyEditor>();
    // Typing continues after the loaded name, giving "Apotheke Müller 2".
    Type(Editor->EditOf(QStringLiteral("PHARMACYNAME")), QStringLiteral(" 2"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // No comment was ever written for this pharmacy, so a save that worked the flag out again
    // would turn the T into F.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PHARMACYNAME || '|' || HASCOMMENTS FROM Pharmacy WHERE "
                                  "PHARMACYID = '%1'")
                       .arg(Key)),
              QStringList{"Apotheke Müller 2|T"});
    Editor->Close();

    Exec(QStringLiteral("INSERT OR REPLACE INTO Patients (PatientID, FirstName, LastName) VALUES "
                        "(952, 'Fa', 'Vorite')"));
    TPatientPharmacySvcClient Favourites;
    // The order matters: while the favourite exists the pharmacy cannot be deleted, and once it is
    // removed the same call succeeds. This also takes the new pharmacy away again, which would
    // otherwise upset tests that count the active ones.
    Favourites.PatientPharmacySvc()->AddPatientPharmacy(952, Key);
    TPharmacySvcClient Pharmacies;
    EXPECT_THROW(Pharmacies.PharmacySvc()->DeletePharmacy(Key), EROException)
        << "a favourite keeps its pharmacy";
    Favourites.PatientPharmacySvc()->DeletePatientPharmacy(952, Key);
    Pharmacies.PharmacySvc()->DeletePharmacy(Key);
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT COUNT(*) FROM Pharmacy WHERE PHARMACYID = '%1'").arg(Key)),
        QStringList{"0"});
}

TEST_F(AddressBookEndToEnd, TheMultiSelectListAddsChosenPharmaciesAndFollowsTheirMessages) {
    auto *Frame = TZOLTFrame::Create<TfraPharmacyMultiSelect>(Main);
    Frame->setParent(Main);
    // isHidden looks at the label's own state, so it gives an answer even while the frame is not
    // on screen.
    EXPECT_FALSE(Frame->lblEmpty->isHidden());
    EXPECT_FALSE(Frame->itmRemove->isEnabled());
    EXPECT_FALSE(Frame->itmEdit->isEnabled());

    // As a person does: "Add To List", then every active pharmacy chosen in the manager.
    Frame->itmAdd->trigger();
    auto *Manager = Last<TfrmPharmacyManager>();
    ASSERT_TRUE(Manager);
    Manager->itmSearch->trigger();
    // The manager opens with the active ones only, so two pharmacies are found here, against three
    // when the fax test asks for any status.
    ASSERT_EQ(Manager->dtSearch->RecordCount(), 2);
    Manager->SelectAll();
    Manager->itmSelect->trigger();
    // Walks the list with its own cursor and leaves it at the end. The names are sorted, so the
    // order in which the pharmacies were chosen plays no part.
    auto Names = [Frame] {
        QStringList List;
        for (Frame->memList->First(); !Frame->memList->Eof(); Frame->memList->Next())
            List << Value(Frame->memList, "PharmacyName");
        List.sort();
        return List;
    };
    EXPECT_EQ(Names(), (QStringList{"Corner Drug", "Mail Rx Service"}));
    EXPECT_TRUE(Frame->lblEmpty->isHidden());
    EXPECT_TRUE(Frame->itmEdit->isEnabled());

    // Chosen again, a pharmacy stays once; one gone meanwhile is skipped.
    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    // Calls the search's callback directly, as the manager would for each chosen row: first with a
    // key already listed, then with a key no pharmacy has. Neither may change the count of 2 or
    // raise.
    Frame->ZOLTSearchSelectResult(nullptr, Variant(CornerDrug), true, Cancel);
    Frame->ZOLTSearchSelectResult(
        nullptr, Variant(QStringLiteral("F0000000000000000000000000000000")), true, Cancel);
    EXPECT_EQ(Frame->memList->RecordCount(), 2);

    // The stored name changes without the list knowing. Message 17 with this key must make it read
    // the pharmacy again.
    Exec(QStringLiteral("UPDATE Pharmacy SET PHARMACYNAME = 'Corner Drug & Co' WHERE PHARMACYID = "
                        "'%1'")
             .arg(CornerDrug));
    // The message carries only the address of Notifier. HandMessage is called directly, so the
    // local object is still alive while it is read, and it can be reused with another key.
    TGUIDNotifier Notifier;
    Notifier.ID = CornerDrug;
    Frame->HandMessage(nullptr, 17, reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
    EXPECT_EQ(Names(), (QStringList{"Corner Drug & Co", "Mail Rx Service"}));
    Notifier.ID = OldTown;
    Frame->HandMessage(nullptr, 17, reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
    EXPECT_EQ(Frame->memList->RecordCount(), 2) << "17 refreshes only a listed pharmacy";
    // Puts the stored name back for later tests. The list gets no message about it and goes on
    // showing "Corner Drug & Co", which the check after message 79 expects.
    Exec(QStringLiteral("UPDATE Pharmacy SET PHARMACYNAME = 'Corner Drug' WHERE PHARMACYID = '%1'")
             .arg(CornerDrug));

    // Edit works on the current record, so the list has to stand on Mail Rx before the action is
    // triggered.
    ASSERT_TRUE(Frame->KeyInList(MailRx));
    Frame->itmEdit->trigger();
    auto *Editor = Last<TfrmPharmacyEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->PKValue(), MailRx);
    Editor->Close();

    Notifier.ID = MailRx;
    // Message 79 drops the named pharmacy from the list, where 17 only refreshes it. The row in
    // the database is untouched.
    Frame->HandMessage(nullptr, 79, reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
    EXPECT_EQ(Names(), QStringList{"Corner Drug & Co"});
    // One row is left, so removing it brings back the empty label and disables Remove, the state
    // the frame started in.
    Frame->itmRemove->trigger();
    EXPECT_FALSE(Frame->lblEmpty->isHidden());
    EXPECT_FALSE(Frame->itmRemove->isEnabled());
    // The manager that chose for the list holds on to it until it is gone.
    FreeReleased();
    delete Frame;
}

TEST_F(AddressBookEndToEnd, APatientsFavouritesReachTheClientInTheirOrder) {
    Exec(QStringLiteral("INSERT OR REPLACE INTO Patients (PatientID, FirstName, LastName) VALUES "
                        "(953, 'Li', 'Stener')"));
    // Gives Mail Rx one service level, so the flags in the expected lines differ between the two
    // pharmacies.
    Exec(QStringLiteral("UPDATE Pharmacy SET SL_SUP_NEWRX = 'T' WHERE PHARMACYID = '%1'")
             .arg(MailRx));
    TPatientPharmacySvcClient Client;
    // Four calls for three pharmacies: they take the places 0, 1 and 2, and the second call for
    // Mail Rx adds nothing. When Old Town at place 1 is deleted, Corner Drug moves from 2 to 1.
    for (const QString &Key : {MailRx, OldTown, CornerDrug, MailRx})
        Client.PatientPharmacySvc()->AddPatientPharmacy(953, Key);
    Client.PatientPharmacySvc()->DeletePatientPharmacy(953, OldTown);
    const std::unique_ptr<TPatientPharmacyList> List =
        Client.PatientPharmacySvc()->GetPatientPharmacyList(953);
    ASSERT_EQ(List->Count(), 2);
    QStringList Rows;
    for (int I = 0; I < List->Count(); ++I) {
        TPatientPharmacy *P = List->GetItems(I);
        // Puts order, name and both flags into one line per favourite, so a single comparison
        // covers them all.
        Rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(P->OrderID())
                    .arg(P->Name())
                    .arg(P->GetServiceLevels()->SupportsNewRx() ? "eRx" : "-")
                    .arg(P->GetSpecialtyTypes()->SupportsMailOrder() ? "mail" : "-");
    }
    EXPECT_EQ(Rows, (QStringList{"0 Mail Rx Service eRx mail", "1 Corner Drug - -"}))
        << "added twice stays once; the one after a removed favourite moves up";
    // A patient without favourites gets an empty list rather than an error.
    EXPECT_TRUE(Client.PatientPharmacySvc()->GetPatientPharmacyList(954)->Count() == 0);
}

// -- contacts

const QString SecretContact = QStringLiteral("C0000000000000000000000000000001");
// Stored with USERID 0, which belongs to no single user, so the logged-in user sees it as well as
// his own.
const QString SharedContact = QStringLiteral("C0000000000000000000000000000002");
const QString OwnContact = QStringLiteral("C0000000000000000000000000000003");

// Writes three contacts that differ in USERID: 2 for Secret, 0 for Shared and 1 for Mine. The
// tests expect the logged-in user to see Shared and Mine. Both tables are emptied first, because
// the tests compare whole lists, and earlier contacts would appear in them.
void AddContacts() {
    LocalServerLogin::TDatabaseFile File(TInsuranceTestSuite::Server->DatabaseFile());
    File.Exec(QStringLiteral("DELETE FROM ContactPhone"));
    File.Exec(QStringLiteral("DELETE FROM Contact"));
    // Only Mine has main references. Its phone and fax name the same phone row, while its e-mail
    // names a key of another kind, so a test can delete the phone and see which references go with
    // it.
    File.Exec(
        QStringLiteral(
            "INSERT INTO Contact (CONTACTID, LASTNAME, FIRSTNAME, USERID, MAINPHONEID, MAINFAXID, "
            "MAINEMAILID) VALUES ('%1', 'Secret', 'Sam', 2, NULL, NULL, NULL), ('%2', 'Shared', "
            "'Sue', 0, NULL, NULL, NULL), ('%3', 'Mine', 'Max', 1, "
            "'P1000000000000000000000000000001', "
            "'P1000000000000000000000000000001', 'E1000000000000000000000000000001')")
            .arg(SecretContact, SharedContact, OwnContact));
    // The second number is neither main phone nor main fax. It is the row that remains once the
    // first is deleted.
    File.Exec(QStringLiteral("INSERT INTO ContactPhone (CONTACTPHONENUMBERID, CONTACTID, "
                             "PHONENUMBER) VALUES ('P1000000000000000000000000000001', '%1', "
                             "'5555550901'), ('P1000000000000000000000000000002', '%1', "
                             "'5555550902')")
                  .arg(OwnContact));
    // Gives the private contact's owner, user 2, a row in Users.
    File.Exec(QStringLiteral("INSERT OR REPLACE INTO Users (UserID, UserName, GroupID) VALUES (2, "
                             "'keeper', 2)"));
}

TEST_F(AddressBookEndToEnd, AnotherUsersPrivateContactIsNeitherListedNorReadNorDeleted) {
    AddContacts();
    ManageContactsMDI(Main);
    auto *Manager = Last<TfrmContactManager>();
    ASSERT_TRUE(Manager);
    // Show All and a plain search are separate actions, and the private contact must be missing
    // from both. The names are not sorted here, so the order of the rows is checked too.
    for (bool ShowAll : {true, false}) {
        if (ShowAll)
            Manager->itmShowAll->trigger();
        else
            Manager->itmSearch->trigger();
        QStringList Names;
        for (Manager->dtSearch->First(); !Manager->dtSearch->Eof(); Manager->dtSearch->Next())
            Names << Value(Manager->dtSearch, "LASTNAME");
        EXPECT_EQ(Names, (QStringList{"Mine", "Shared"})) << "all rows asked: " << ShowAll;
    }
    Manager->Close();

    // Asked for by its key, the server refuses rather than answers.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmContactEditor>(&Application());
    // The editor was created directly, not through a function that opens a contact, so that the
    // refusal can be caught at this call.
    EXPECT_THROW(Editor->EditByPrimaryKey(SecretContact, Main), Exception);
    Editor->SetModified(false);
    Editor->Close();
    TContactSvcClient Client;
    EXPECT_THROW(Client.ContactSvc()->DeleteContact(SecretContact), Exception);
    // Read straight from the table, since a refused delete must also have left the row in place.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LASTNAME FROM Contact WHERE CONTACTID = '%1'")
                       .arg(SecretContact)),
              QStringList{"Secret"});
}

TEST_F(AddressBookEndToEnd, APhoneThatIsMainPhoneAndFaxShowsImageZeroAndDeletingItClearsBoth) {
    AddContacts();
    EditContactMDI(OwnContact, Main);
    auto *Editor = Last<TfrmContactEditor>();
    ASSERT_TRUE(Editor);
    TDAMemDataTable *Phones = Editor->Phones.Table;
    // Locate makes the phone the current row. The image index read next and the Delete action both
    // refer to that row.
    ASSERT_TRUE(Phones->Locate(QStringLiteral("CONTACTPHONENUMBERID"),
                               Variant(QStringLiteral("P1000000000000000000000000000001"))));
    // 0 stands for a row that is main phone and main fax at once; 7 is phone only and 8 is fax
    // only.
    EXPECT_EQ(Phones->FieldByName(QStringLiteral("IMAGEINDEX"))->AsInteger(), 0);
    {
        // Must exist while the action runs, since it answers the question with Yes. The block ends
        // its life before the rest of the test.
        TMessageBoxAnswerer Answers({mrYes});
        Editor->Phones.Delete->trigger();
        // value(0) gives an empty string when no box was shown, so the check fails with a message
        // instead of reading past the end.
        EXPECT_TRUE(Answers.Shown.value(0).contains(
            QStringLiteral("Are you sure you wish to delete this phone number?")))
            << Answers.Shown.join('\n').toStdString();
    }
    // Both references named the deleted row, so both must be emptied; clearing only the phone
    // would leave the fax pointing at nothing.
    EXPECT_EQ(Value(Editor->tblMain, "MAINPHONEID"), QString());
    EXPECT_EQ(Value(Editor->tblMain, "MAINFAXID"), QString());
    EXPECT_EQ(Value(Editor->tblMain, "MAINEMAILID"), QStringLiteral("E1000000000000000000000000000001"))
        << "the e-mail reference names another row and stays";

    // Marking the row that is main already leaves the contact alone.
    ASSERT_FALSE(Phones->IsEmpty());
    // One phone is left and is now current. Marking it as main phone does not bring back the fax
    // reference, hence image 7 and not 0.
    Editor->MarkMain(Editor->Phones, QStringLiteral("MAINPHONEID"));
    EXPECT_EQ(Phones->FieldByName(QStringLiteral("IMAGEINDEX"))->AsInteger(), 7);
    Editor->MarkMain(Editor->Phones, QStringLiteral("MAINPHONEID"));
    // Still browsing means that the second call did not put the contact into edit mode, so marking
    // the same row again creates no change to save.
    EXPECT_EQ(Editor->tblMain->State(), TDataSetState::dsBrowse);
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // In SQL a NULL joined to a text gives NULL, so without COALESCE the empty fax would blank out
    // the whole result.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COALESCE(MAINPHONEID, '') || '|' || COALESCE(MAINFAXID, "
                                  "'') FROM Contact WHERE CONTACTID = '%1'")
                       .arg(OwnContact)),
              QStringList{"P1000000000000000000000000000002|"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ContactPhone WHERE CONTACTID = '%1'")
                       .arg(OwnContact)),
              QStringList{"1"});
    Editor->Close();
}

TEST_F(AddressBookEndToEnd, PhoneImageIndexCases) {
    // Each case gives the row's key, the main phone's key and the main fax's key. In the last one
    // all three are blank: they equal each other, yet the result is -1, so a new row without a key
    // is not marked as main.
    const struct {
        const char *Row, *Phone, *Fax;
        int Image;
    } Cases[] = {{"A", "A", "B", 7}, {"B", "A", "B", 8}, {"A", "A", "A", 0}, {"C", "A", "B", -1},
                 {"", "", "", -1}};
    for (const auto &C : Cases)
        EXPECT_EQ(ContactPhoneImageIndex(QLatin1String(C.Row), QLatin1String(C.Phone),
                                         QLatin1String(C.Fax)),
                  C.Image)
            << C.Row << C.Phone << C.Fax;
}

// -- the fax window's recipient lists

TEST_F(AddressBookEndToEnd, TheFaxWindowsRecipientListsHandOverTheChosenRows) {
    // These keys are needed on top of those SetUp sets, because this test also opens the facility
    // and referral managers.
    for (const char *Key : {"Facilites", "REFERRALLOCATION"})
        Login().Values[QLatin1String(Key)] = 0xF;
    const QString Type = QLatin1String(ZOLTPlugInItemTypes::CommRecipientLists);
    TZOLTPlugInGroupList Groups;
    TZOLTPlugInItemList Items;
    ZOLTLibPlugIn()->GetItems(Type, Groups, Items, QString(), QString());
    QStringList Titles;
    for (int I = 0; I < Items.Count(); ++I) {
        const TZOLTPlugInItem *Item = Items.Items(I);
        // The cast gives null for an item of another kind, so this checks that each entry is a
        // toolbar item.
        EXPECT_NE(dynamic_cast<const TZOLTPlugInItemToolbar *>(Item), nullptr)
            << Item->Title.toStdString();
        EXPECT_EQ(Item->OrderID, 10);
        EXPECT_TRUE(Item->GroupIndex.isEmpty());
        Titles << Item->Title;
    }
    // The entries share order number 10, which leaves their order among themselves open, so the
    // titles are sorted before comparing.
    Titles.sort();
    EXPECT_EQ(Titles,
              (QStringList{"Contacts", "Facilities", "Pharmacies", "Referring Providers To/From"}));

    // What the fax window does with an entry: its instance, asked for the recipient interface.
    QStringList Received;
    // Returns once the window is open, with no recipient chosen yet. The names arrive later
    // through the callback, when Select is triggered, so Received has to outlive the windows. An
    // item without the recipient interface gives false.
    auto Open = [&](const char *ItemID) {
        const TInterfacePtr<IZOLTPlugInItemIntf> Instance =
            ZOLTLibPlugIn()->CreateInstance(Type, QLatin1String(ItemID), QString());
        TInterfacePtr<IFaxRecipientPlugInIntf> List;
        if (!Supports(Instance.get(), List))
            return false;
        List->GetFaxRecipient(Main, [&](const QString &Name, const QString &Fax) {
            Received << Name + QLatin1Char('|') + Fax;
        });
        return true;
    };
    // Empties Received while returning it, so each window's recipients are checked without those
    // of the window before.
    auto Taken = [&] {
        QStringList List = Received;
        List.sort();
        Received.clear();
        return List;
    };

    ASSERT_TRUE(Open("1FE0F44F9FFF424A8DEFED77CCEC7F86"));
    auto *Pharmacies = Last<TfrmPharmacyManager>();
    ASSERT_TRUE(Pharmacies);
    // With any status all three pharmacies are found. Mail Rx Service has no fax number and is
    // still handed over, with nothing after the bar.
    Pharmacies->rowActiveStatus->SetText(QStringLiteral("Any"));
    Pharmacies->itmSearch->trigger();
    Pharmacies->SelectAll();
    Pharmacies->itmSelect->trigger();
    EXPECT_EQ(Taken(),
              (QStringList{"Corner Drug|" + ZOLTPhoneNumberText("5555550402"), "Mail Rx Service|",
                           "Old Town Apothecary|" + ZOLTPhoneNumberText("5555550422")}));

    ASSERT_TRUE(Open("57FE99D265CF4F95B119EF9CC17B0D1E"));
    auto *Facilities = Last<TfrmFacilityManager>();
    ASSERT_TRUE(Facilities);
    Facilities->itmSearch->trigger();
    Facilities->SelectAll();
    Facilities->itmSelect->trigger();
    EXPECT_EQ(Taken(), (QStringList{"Memorial Hospital|" + ZOLTPhoneNumberText("5555550301"),
                                    "Oak Terrace Nursing Home|"}));

    ASSERT_TRUE(Open("841B6D0023E54AD7B8C5F93F1ED2E97A"));
    auto *Refers = Last<TfrmReferManager>();
    ASSERT_TRUE(Refers);
    EXPECT_FALSE(Refers->SelectDoctors()) << "locations are the recipients";
    // The criterion is in lower case and still finds "Capital Imaging Center", so the search
    // ignores case.
    Refers->rowLocationName->SetText(QStringLiteral("capital"));
    Refers->itmSearch->trigger();
    Refers->SelectAll();
    Refers->itmSelect->trigger();
    EXPECT_EQ(Taken(), QStringList{"Capital Imaging Center|" + ZOLTPhoneNumberText("5555550701")});

    // One contact: one with a fax number is handed over, one without is not.
    AddContacts();
    // Received is not emptied between the two rounds, so the single entry at the end shows that
    // Shared, without a fax, added nothing. The number for Mine comes from the phone row its main
    // fax reference names.
    for (const char *LastName : {"Shared", "Mine"}) {
        ASSERT_TRUE(Open("AFAB951941BE459E8E99BAF752B1B51B"));
        auto *Contacts = Last<TfrmContactManager>();
        ASSERT_TRUE(Contacts);
        Contacts->itmSearch->trigger();
        // Select takes the current row here, so the contact is located first instead of using
        // SelectAll.
        ASSERT_TRUE(Contacts->dtSearch->Locate(QStringLiteral("LASTNAME"),
                                               Variant(QLatin1String(LastName))));
        Contacts->itmSelect->trigger();
    }
    EXPECT_EQ(Taken(), QStringList{"Max Mine|" + ZOLTPhoneNumberText("5555550901")});
}

// -- employers and locations

TEST_F(AddressBookEndToEnd, TheEmployerManagerFiltersByStatusOnlyWhenAsked) {
    // One active and one inactive employer whose names both begin with "Acme", so the status alone
    // decides which of them a search returns.
    Exec(QStringLiteral("INSERT OR REPLACE INTO Employers (EmployerID, EmployerName, "
                        "EMPLOYERINACTIVE) VALUES (801, 'Acme Ünited', 'F'), (802, 'Acme Gone', "
                        "'T')"));
    ManageEmployersMDI(Main);
    auto *Manager = Last<TfrmEmployerManager>();
    ASSERT_TRUE(Manager);
    const struct {
        const char *Status;
        QStringList Names;
    } Cases[] = {{"Any", {"Acme Gone", "Acme Ünited"}},
                 {"Inactive Only", {"Acme Gone"}},
                 {"Active Only", {"Acme Ünited"}}};
    for (const auto &C : Cases) {
        // Set anew for each case. The lower-case text must find both spellings, and the names are
        // compared in the order the server returns them.
        Manager->Criteria.front()->SetText(QStringLiteral("acme"));
        Manager->rowActiveStatus->SetText(QLatin1String(C.Status));
        Manager->itmSearch->trigger();
        QStringList Names;
        for (Manager->dtSearch->First(); !Manager->dtSearch->Eof(); Manager->dtSearch->Next())
            Names << Value(Manager->dtSearch, "EMPLOYERNAME");
        EXPECT_EQ(Names, C.Names) << C.Status;
    }
    // The grid shows the stored digits in the practice's phone mask.
    Exec(QStringLiteral("UPDATE Employers SET PHONENUMBER = '5555550801', FAXNUMBER = "
                        "'5555550802' WHERE EmployerID = 801"));
    // The criteria of the loop's last case, "acme" and Active Only, still apply, so employer 801
    // is the one row found, now with its phone numbers.
    Manager->itmSearch->trigger();
    ASSERT_EQ(Manager->dtSearch->RecordCount(), 1);
    for (const auto &[Field, Digits] :
         {std::pair{"PHONENUMBER", "5555550801"}, std::pair{"FAXNUMBER", "5555550802"}}) {
        const TDBGridColumn *Column = Manager->grdSearch->ColumnByFieldName(QLatin1String(Field));
        ASSERT_TRUE(Column) << Field;
        // Compares the text the grid would draw, not the field's value, which stays plain digits.
        EXPECT_EQ(Manager->grdSearch->RowDisplayText(0, Column),
                  ZOLTPhoneNumberText(QLatin1String(Digits)));
        // Makes sure the mask changes the digits at all; if it did not, the check above would pass
        // without any formatting.
        EXPECT_NE(ZOLTPhoneNumberText(QLatin1String(Digits)), QLatin1String(Digits));
    }
    Manager->Close();
    TEmployerSvcClient Client;
    Client.EmployerSvc()->DeleteEmployer(QStringLiteral("802"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Employers WHERE EmployerID = 802")),
              QStringList{"0"});
}

TEST_F(AddressBookEndToEnd, ANewLocationIsListedAtTheLoginAndKeepsItsFaxAsTyped) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmLocationEditor>(&Application());
    ASSERT_TRUE(Editor->Add(Main));
    Type(Editor->EditOf(QStringLiteral("LOCATIONNAME")), QStringLiteral("Südstadt Clinic"));
    // Set on the field itself rather than typed, with a hyphen that has to reach the table
    // unchanged instead of being reduced to digits.
    Editor->tblMain->FieldByName(QStringLiteral("FAXNUMBER"))->SetAsString(QStringLiteral("555-0199"));
    // Kept before the editor closes, because the query and the delete below both need the key.
    const QString Key = Editor->PKValue();
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Rows(QStringLiteral("SELECT LOCATIONNAME || '|' || FAXNUMBER || '|' || "
                                  "LOCATIONINACTIVE FROM LOCATIONS WHERE LOCATIONID = %1")
                       .arg(Key)),
              QStringList{"Südstadt Clinic|555-0199|F"});
    Editor->Close();
    TLocationsSvcClient Client;
    Client.LocationsSvc()->DeleteLocation(Key.toInt());
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM LOCATIONS WHERE LOCATIONID = %1").arg(Key)),
              QStringList{"0"});
}

// -- payor ID groups

class PayorIDLoad : public AddressBookEndToEnd {
protected:
    // Writes the text to a new numbered file on each call, so no test reads an earlier one's
    // content. The file is closed when Out goes out of scope, before the caller gets the name, and
    // FDir removes the files along with the test.
    QString File(const QByteArray &Text) {
        const QString Name = FDir.filePath(QStringLiteral("ids%1.csv").arg(++FFiles));
        QFile Out(Name);
        EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(Text);
        return Name;
    }
    // Brings the links to a known state before the editor loads them: insurance 1 has MCB01, 2 and
    // 4 have none, and 3 keeps its stored value. This is needed each time because the first test
    // saves a value for 2. An editor already open for the group would be shown again instead of a
    // new one, so tests close theirs.
    TfrmPayorIDGroupBulkEditor *OpenGroup() {
        Exec(QStringLiteral("UPDATE INSPAYORIDSLINK SET PAYORID = 'MCB01' WHERE INSURANCEID = 1"));
        Exec(QStringLiteral("DELETE FROM INSPAYORIDSLINK WHERE INSURANCEID IN (2, 4)"));
        EditorClassOf<TfrmPayorIDGroupBulkEditor>().NewOrShowExisting(Group, Main);
        return Last<TfrmPayorIDGroupBulkEditor>();
    }
    // Takes only the first column of the item's direct children, one text for each reported line.
    static QStringList Lines(QTreeWidgetItem *Item) {
        QStringList Texts;
        for (int i = 0; i < Item->childCount(); ++i)
            Texts << Item->child(i)->text(0);
        return Texts;
    }
    const QString Group = QStringLiteral("5D8A2C71E0B34F6A9C1D2E3F40516273");
    QTemporaryDir FDir;
    int FFiles = 0;
};

TEST_F(PayorIDLoad, EachLineIsReportedAndOnlyBlankIDsTakeTheFilesValue) {
    auto *Editor = OpenGroup();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->Caption(), QStringLiteral("Edit Payor IDs for Group: Clearinghouse"));
    // The header has other capitals, another order and an extra column, so columns must be found
    // by name. The rows cover one case each: 1 already has this value, 2 is blank and takes it, 2
    // again now has a value, 3 has a different stored value, and 99 is no known company.
    Editor->LoadValuesFromFile(File("Name,PAYOR id,insurance ID\n"
                                    "Medicare,MCB01,1\n"
                                    "Medicaid,MCD22,2\n"
                                    "Medicaid again,MCD99,2\n"
                                    "Prairie,NEWVAL,3\n"
                                    "Nobody,X1,99\n"));
    TfrmLoadResultsToolWindow *Results = Editor->LoadResults();
    EXPECT_EQ(Lines(Results->AlreadyExisted()), QStringList{"1 - MCB01"});
    EXPECT_EQ(Lines(Results->Matched()), QStringList{"2 - MCD22"});
    EXPECT_EQ(Lines(Results->NotMatched()), QStringList{"99 - X1"});
    QStringList TopLevel;
    // Skipped lines are reported as entries of their own beside the groups, so the top level of
    // the tree is searched for them.
    for (int i = 0; i < Results->tvwResults->topLevelItemCount(); ++i)
        TopLevel << Results->tvwResults->topLevelItem(i)->text(0);
    EXPECT_TRUE(TopLevel.contains(QStringLiteral("2 already has a PayorID value.  Skipping.")))
        << "the second value of a company repeated in the file";
    EXPECT_TRUE(TopLevel.contains(QStringLiteral("3 already has a PayorID value.  Skipping.")))
        << "a stored value is never replaced";
    EXPECT_EQ(TopLevel.last(), QStringLiteral("Results"));
    EXPECT_EQ(Results->Matched()->text(0), QStringLiteral("Matched (1)"));
    EXPECT_EQ(Results->Added()->text(0), QStringLiteral("Added (0)"));
    EXPECT_TRUE(Editor->Modified());
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // Only 2 gained a value and 3 kept PMH77. Insurance 4 was not in the file and must not get a
    // row from the save.
    EXPECT_EQ(Rows(QStringLiteral("SELECT INSURANCEID || ':' || PAYORID FROM INSPAYORIDSLINK WHERE "
                                  "INSURANCEPAYORID = '%1' ORDER BY INSURANCEID")
                       .arg(Group)),
              (QStringList{"1:MCB01", "2:MCD22", "3:PMH77"}));
    Editor->Close();
}

TEST_F(PayorIDLoad, AnEqualValueIsNoChange) {
    auto *Editor = OpenGroup();
    Editor->LoadValuesFromFile(File("Insurance ID,Payor ID\n1,MCB01\n"));
    // The file repeats what is stored, so the line is counted as already there and the editor has
    // nothing to save.
    EXPECT_FALSE(Editor->Modified());
    EXPECT_EQ(Editor->LoadResults()->AlreadyExisted()->text(0), QStringLiteral("Already Existed (1)"));
    Editor->Close();
}

TEST_F(PayorIDLoad, ABadFileChangesNoRowAndSaysWhy) {
    const struct {
        QByteArray Text;
        const char *Error;
    } Cases[] = {
        {"Insurance ID,Payor ID\n2,A\n4,B\n2,C\n4,D\n2,E\nx7,F\n", "Line 7: \"x7\" is not a valid "
                                                                  "insurance ID.  Nothing was "
                                                                  "loaded."},
        {"InsuranceID,Payor ID\n2,A\n", "Could not find \"Insurance ID\" column"},
        {"Insurance ID,PayorID\n2,A\n", "Could not find \"Payor ID\" column"},
        {"", "File does not contain any records"}};
    for (const auto &C : Cases) {
        auto *Editor = OpenGroup();
        Editor->LoadValuesFromFile(File(C.Text));
        TfrmLoadResultsToolWindow *Results = Editor->LoadResults();
        QStringList TopLevel;
        for (int i = 0; i < Results->tvwResults->topLevelItemCount(); ++i)
            TopLevel << Results->tvwResults->topLevelItem(i)->text(0);
        EXPECT_TRUE(TopLevel.contains(QLatin1String(C.Error))) << TopLevel.join('\n').toStdString();
        EXPECT_FALSE(Editor->Modified()) << C.Error;
        // Insurance 2 has a row in the editor even without a stored link. Its payor ID must still
        // be blank after the failed load.
        ASSERT_TRUE(Editor->tblPayorIDs->Locate(QStringLiteral("INSURANCEID"), Variant(2)));
        EXPECT_EQ(Value(Editor->tblPayorIDs, "PAYORID"), QString()) << C.Error;
        EXPECT_EQ(Results->Matched()->childCount(), 0);
        Editor->Close();
        // Frees the closed editor before the next round, so that OpenGroup starts with a new one
        // and not with the old results.
        FreeReleased();
    }
}

} // namespace
