// Patient classes and referral sources against KVLocalServer: GUID keys made by the editors, the
// managers' searches, the referral-source editor closed by another session's delete, and the
// qualifier lists of the provider number type and facility editors.

#include "KeyTyping.h"
#include "InsuranceTestSuite.h"
#include "RichTextTyping.h"
#include "ZOLTEditorTestSupport.h"

#include "uFacilityEditor.h"
#include "uPatientReferenceWindows.h"
#include "uPatientSvcClient.h"
#include "uProviderNumberTypeWindows.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "KVSvrCore_Intf.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/Inspector.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keys of 32 hex digits without braces or dashes, the length that a new class's key is checked for
// below.
const QString FriendID = QStringLiteral("0A1B2C3D4E5F60718293A4B5C6D7E8F9");
const QString PaperID = QStringLiteral("F9E8D7C6B5A4938271605F4E3D2C1B0A");

class PatientReferenceEndToEnd : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        // Sets the four lowest bits of the login's entry for each kind of record whose windows the
        // tests open.
        for (const char *Key : {"PATIENTCLASS", "PATIENTREFERRALSOURCE", "PROVIDERNUMBERTYPES"})
            Login().Values[QLatin1String(Key)] = 0xF;
        // The table is emptied first so that the two rows are all it holds; later tests compare
        // its row count with exactly 2 or 0.
        Exec(QStringLiteral("DELETE FROM PATREFSRC"));
        Exec(QStringLiteral("INSERT INTO PATREFSRC (PATIENTREFERRALSOURCEID, "
                            "PATIENTREFERRALSOURCENAME, PATIENTREFERRALSOURCEINACTIVE) VALUES "
                            "('%1', 'A friend', 'F'), ('%2', 'Old newspaper ad', 'T')")
                 .arg(FriendID, PaperID));
    }
    // A test may leave editors open with changes. They are marked unmodified before the base
    // tear-down, so that no unsaved input is pending when the windows go. The cast skips forms
    // that are not editors, and it gives null for a list entry whose form is already gone.
    void TearDown() override {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Editor = dynamic_cast<TfrmZOLTEditorBase *>(Form.data()))
                Editor->SetModified(false);
        TInsuranceTestSuite::TearDown();
    }

    // Puts on this client's message bus the notice of a changed referral source: record kind, kind
    // of change and key. It touches no data, so a test makes the change on the server itself and
    // then calls this to tell the open windows.
    static void SendChange(TZOLTDataChangeMessageChangeType Change, const QString &ID) {
        ZOLTGlobals()->MessageReceiverList->SendMessage(
            nullptr, new TZOLTMessageStringID(QStringLiteral("PATIENTREFERRALSOURCE"), Change, ID),
            true);
    }
};

TEST_F(PatientReferenceEndToEnd, ANewClassGetsAGuidKeyAndTheManagerListsEveryClass) {
    // Counted before anything is added, since the table may already hold classes; the later checks
    // are relative to this number.
    const int Before = Rows(QStringLiteral("SELECT COUNT(*) FROM PatClass")).value(0).toInt();
    ASSERT_TRUE(EditorClassOf<TfrmPatientClassEditor>().Create(&Application())->Add(Main));
    auto *Editor = Last<TfrmPatientClassEditor>();
    ASSERT_TRUE(Editor);
    // The key exists before the first save. It is read now because the editor closes with the
    // save, and the queries below need it.
    const QString Key = Editor->PKValue();
    EXPECT_EQ(Key.size(), 32);
    // Letters outside ASCII show that the name survives the way from the key events to the
    // database and back.
    FocusAndType(Editor->EditOf(QStringLiteral("PATIENTCLASSNAME")), QStringLiteral("Élite ñ"));
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    EXPECT_EQ(Rows(QStringLiteral("SELECT PatientClassName FROM PatClass WHERE PatientClassID = "
                                  "'%1'")
                       .arg(Key)),
              QStringList{"Élite ñ"});

    // Criteria typed or not, every class is listed.
    ManagePatientClassesMDI(Main);
    auto *Manager = Last<TfrmPatientClassManager>();
    ASSERT_TRUE(Manager);
    Manager->itmSearch->trigger();
    EXPECT_EQ(Manager->dtSearch->RecordCount(), Before + 1);
    // A second call must bring back the same window: the last manager found is still the pointer
    // from the first call.
    ManagePatientClassesMDI(Main);
    EXPECT_EQ(Last<TfrmPatientClassManager>(), Manager) << "the open manager comes to front";

    // A class that patients belong to stays.
    Exec(QStringLiteral("INSERT OR REPLACE INTO Patients (PatientID, FirstName, LastName, "
                        "PatientClassID) VALUES (902, 'In', 'Class', '%1')")
             .arg(Key));
    TPatientSvcClient Client;
    // The server refuses while patient 902 refers to the class, and the refusal reaches the client
    // as an exception.
    EXPECT_THROW(Client.PatientSvc->DeletePatientClass(Key), EROException);
    // Only the reference is cleared, not the patient. That the same call then succeeds shows that
    // the reference was what blocked it.
    Exec(QStringLiteral("UPDATE Patients SET PatientClassID = NULL WHERE PatientID = 902"));
    Client.PatientSvc->DeletePatientClass(Key);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM PatClass")),
              QStringList{QString::number(Before)});
    Manager->Close();
}

TEST_F(PatientReferenceEndToEnd, TheSourceManagerSearchesByNameAndActiveStatus) {
    ManagePatientReferralSourcesMDI(Main);
    auto *Manager = Last<TfrmPatientReferralSourceManager>();
    ASSERT_TRUE(Manager);
    EXPECT_EQ(Manager->dtSearch->BusinessRulesID(),
              QStringLiteral("{2FF62D0D-DB59-4374-ADAD-F033728E6C83}"));
    // Runs one search and returns the names found, in result order. Both criteria are set on each
    // call, so nothing carries over from the search before. The status is picked by its position
    // in the row's item list.
    const auto Found = [&](const QString &Name, int Status) {
        Manager->rowName->SetText(Name);
        Manager->rowActiveStatus->SetText(Manager->rowActiveStatus->Items().value(Status));
        Manager->itmSearch->trigger();
        QStringList Names;
        for (Manager->dtSearch->First(); !Manager->dtSearch->Eof(); Manager->dtSearch->Next())
            Names << Manager->dtSearch->FieldByName(QStringLiteral("PATIENTREFERRALSOURCENAME"))
                         ->AsString();
        return Names;
    };
    // The values are positions in the active-status list (0, 1, 2), so their order has to follow
    // the order of that list.
    enum { Any, ActiveOnly, InactiveOnly };
    EXPECT_EQ(Found(QString(), ActiveOnly), QStringList{"A friend"});
    EXPECT_EQ(Found(QString(), InactiveOnly), QStringList{"Old newspaper ad"});
    // The search ignores case and matches inside the name: "AD" finds "Old newspaper ad", while "A
    // friend" does not contain it.
    EXPECT_EQ(Found(QStringLiteral("AD"), Any), QStringList{"Old newspaper ad"});
    // Both criteria must hold: the name matches "A friend", but that source is active, so the
    // result is empty.
    EXPECT_EQ(Found(QStringLiteral("friend"), InactiveOnly), QStringList{});
    ManagePatientReferralSourcesMDI(Main);
    EXPECT_EQ(Last<TfrmPatientReferralSourceManager>(), Manager);
    Manager->Close();
}

TEST_F(PatientReferenceEndToEnd, ASourceEditorClosesWhenAnotherSessionDeletesItsSource) {
    EditorClassOf<TfrmPatientReferralSourceEditor>().NewOrShowExisting(FriendID, Main);
    auto *Editor = Last<TfrmPatientReferralSourceEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_FALSE(Editor->chkInactive->isChecked());
    // Clicks at the left edge, halfway down, to hit the box itself; the middle of a wide check box
    // may lie beyond its label.
    QTest::mouseClick(Editor->chkInactive, Qt::LeftButton, {}, QPoint(6, Editor->chkInactive->height() / 2));
    // The change is left unsaved on purpose: the closing further down has to discard it instead of
    // storing it.
    EXPECT_TRUE(Editor->Modified());

    // Another user deletes the other source, then this one.
    LocalServerLogin::TSession Other(*Server);
    ASSERT_TRUE(Other.LoggedIn);
    // The service is reached through the second session's own message and channel, so the deletes
    // do not come from the session that the editor uses.
    const TInterfacePtr<IPatientSvc> OtherPatients = CoPatientSvc::Create(Other.Message, Other.Channel);
    using Kind = TZOLTDataChangeMessageChangeType;
    OtherPatients->DeletePatientReferralSource(PaperID);
    // Each of these two messages fails one condition: the first is a delete but names another key,
    // the second names the editor's key but is an edit. The editor closes only when both fit.
    SendChange(Kind::ctDeleted, PaperID);
    SendChange(Kind::ctEdited, FriendID);
    EXPECT_FALSE(Editor->Releasing()) << "another source, or a change that is no delete";

    // Is given no answers and records the boxes shown; the list must stay empty, as the closing
    // may not ask about the unsaved change.
    TMessageBoxAnswerer Answerer({});
    OtherPatients->DeletePatientReferralSource(FriendID);
    // Checked before the message and again after it. The first 0 proves that the delete went
    // through, the second that the closing editor did not put the row back.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM PATREFSRC")), QStringList{"0"});
    SendChange(Kind::ctDeleted, FriendID);
    // The form is marked for release but not yet destroyed, which is why the pointer can still be
    // asked.
    EXPECT_TRUE(Editor->Releasing()) << "closed without saving";
    EXPECT_TRUE(Answerer.Shown.isEmpty()) << Answerer.Shown.join(u'\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM PATREFSRC")), QStringList{"0"})
        << "nothing was written back";
}

TEST_F(PatientReferenceEndToEnd, ANewSourceIsActiveAndItsInactiveBoxIsStored) {
    ASSERT_TRUE(EditorClassOf<TfrmPatientReferralSourceEditor>().Create(&Application())->Add(Main));
    auto *Editor = Last<TfrmPatientReferralSourceEditor>();
    ASSERT_TRUE(Editor);
    // The value is there as soon as the record is added, before the user touches the check box.
    EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("PATIENTREFERRALSOURCEINACTIVE"))
                  ->AsString(),
              QStringLiteral("F"));
    // The name is required.
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // Still the two rows from SetUp: the save with a blank name stored nothing, and the editor
    // stays open for the input below.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM PATREFSRC")), QStringList{"2"});
    FocusAndType(Editor->EditOf(QStringLiteral("PATIENTREFERRALSOURCENAME")),
             QStringLiteral("Radio — Señal 7"));
    QTest::mouseClick(Editor->chkInactive, Qt::LeftButton, {}, QPoint(6, Editor->chkInactive->height() / 2));
    const QString Key = Editor->PKValue();
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    // Both columns are joined with a bar, so one comparison covers the name and the flag.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PATIENTREFERRALSOURCENAME || '|' || "
                                  "PATIENTREFERRALSOURCEINACTIVE FROM PATREFSRC WHERE "
                                  "PATIENTREFERRALSOURCEID = '%1'")
                       .arg(Key)),
              QStringList{"Radio — Señal 7|T"});
}

TEST_F(PatientReferenceEndToEnd, TheIdentifierTypeIsChosenFromTheX12Qualifiers) {
    auto *Editor = EditorClassOf<TfrmProviderNumberTypeEditor>().Create(&Application());
    ASSERT_TRUE(Editor->Add(Main));
    // Create returns a more general editor type; the cast is valid because the object was made
    // from this very class.
    auto *Types = static_cast<TfrmProviderNumberTypeEditor *>(Editor);
    TKelDBIDComboBox *Box = Types->cbxIdentifierType;
    ASSERT_TRUE(Box);
    EXPECT_EQ(Box->Items()->Count(), 19);
    EXPECT_EQ(Box->Items()->Strings(11), QStringLiteral("SY"));
    EXPECT_EQ(Box->ShowText(11), QStringLiteral("SY - Social Security Number"));
    FocusAndType(Types->EditOf(QStringLiteral("PROVIDERNUMBERTYPENAME")), QStringLiteral("Tax ID"));
    Box->setFocus();
    // Starts from no selection so that the key presses can be counted: the first Down gives index
    // 0, the twelfth index 11, which is SY.
    Box->SetItemIndex(-1);
    for (int I = 0; I < 12; ++I)
        QTest::keyClick(Box, Qt::Key_Down);
    const QString Key = Types->PKValue();
    QTest::mouseClick(Types->bbnSaveAndClose, Qt::LeftButton);
    // This key is compared as a number, without the quotes that the GUID keys above need.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROVIDERNUMBERTYPENAME || '|' || IDENTIFIERTYPE FROM "
                                  "ProvNumT WHERE PROVIDERNUMBERTYPEID = %1")
                       .arg(Key)),
              QStringList{"Tax ID|SY"});

    // The facility's qualifier: the same list after an empty choice.
    auto *Facility = TfrmZOLTForm::Create<TfrmFacilityEditor>(&Application());
    auto *Qualifier = Facility->findChild<TKelDBIDComboBox *>(
        QStringLiteral("cbxFACILITYINSURANCEIDQUAL"));
    ASSERT_TRUE(Qualifier);
    // One empty entry comes before the 19 qualifiers, which makes 20 and moves SY from index 11 to
    // 12. The empty entry stores an empty string and is shown as "< None >".
    EXPECT_EQ(Qualifier->Items()->Count(), 20);
    EXPECT_EQ(Qualifier->Items()->Strings(0), QString());
    EXPECT_EQ(Qualifier->ShowText(0), QStringLiteral("< None >"));
    EXPECT_EQ(Qualifier->ShowText(12), QStringLiteral("SY - Social Security Number"));
    // The editor was created only to look at its list; deleting it here also takes it from the
    // Application, its owner.
    delete Facility;
}

// The navigator items of the office and the two groupings, each opening its window.
TEST_F(PatientReferenceEndToEnd, TheNavigatorItemsOpenTheOfficeAndTheGroupingsManagers) {
    // Added to the entries from SetUp, which does not cover the office item.
    Login().Values[QStringLiteral("Office Information")] = 0xF;
    const struct {
        const char *Index, *Title;
        int Order;
        const char *Permission, *Window;
    } Expected[] = {
        {"3F584AB1EC96440795A40869E1DE379E", "Office Information", 0, "Office Information",
         "TfrmOfficeEditor"},
        {"6D8C57E7591E490EB27D48D53EDB2738", "Patient Classes", 4, "PATIENTCLASS",
         "TfrmPatientClassManager"},
        {"94D9960745D14E2199E1F4384B59F548", "Patient Referral Sources", 1,
         "PATIENTREFERRALSOURCE", "TfrmPatientReferralSourceManager"}};
    const QString Navigator = QString::fromLatin1(ZOLTPlugInItemTypes::MainNavigator);
    TZOLTPlugInGroupList Groups(true);
    TZOLTPlugInItemList Items;
    ZOLTLibPlugIn()->GetItems(Navigator, Groups, Items, QString(), QString());
    for (const auto &E : Expected) {
        // Looked up by its index string, not by position, so further items in the navigator do not
        // disturb the test.
        TZOLTPlugInItem *Item = Items.FindItem(QLatin1String(E.Index));
        // Stops the test when the item is missing, since the next lines read through the pointer.
        ASSERT_TRUE(Item) << E.Title;
        EXPECT_EQ(Item->Title, QLatin1String(E.Title));
        EXPECT_EQ(Item->GroupIndex, QStringLiteral("548D85B1306F46A2A317CA9034E72A85"));
        EXPECT_EQ(Item->OrderID, E.Order) << E.Title;
        EXPECT_EQ(Item->Permission, QLatin1String(E.Permission));
        ZOLTLibPlugIn()->ExecuteItem(Navigator, QLatin1String(E.Index), QString());
        // Filled in by ShowExistingWindow. It starts as null so that after a failed lookup the
        // Close below is skipped and the loop goes on to the next item.
        TForm *Window = nullptr;
        EXPECT_TRUE(ShowExistingWindow(QLatin1String(E.Window), Window)) << E.Window;
        if (Window)
            Window->Close();
    }
}

} // namespace
