// The patient portal against KVLocalServer: logins whose passwords the server hashes and never
// sends back, the Central tab's status, the meaningful-use panel's calls, the message manager's
// replies and read marks, My Items and the web connectors.

#include "InsuranceTestSuite.h"
#include "KeyTyping.h"
#include "ZOLTEditorTestSupport.h"

#include "uPatientMessages.h"
#include "uWebConnectors.h"
#include "uWebPatientEditor.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTGlobals.h"

#include "KVSvrCore_Intf.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Rows go into the server's database with Exec and come back with Rows, so these tests compare
// what was stored and not just what a window shows. Each test begins with the three portal tables
// empty and with patients 5 and 7 present.
class PatientPortalEndToEnd : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        for (const char *Key : {"WEBPATIENT", "PATIENTMESSAGE", "WEBCONNECTOR", "Patients"})
            Login().Values[QLatin1String(Key)] = 0xF;
        // The portal tables are emptied before each test because the tests look at whole tables:
        // "no row yet" after a refused save, or exact counts of messages and connectors.
        Exec(QStringLiteral("DELETE FROM WEBPATIENT"));
        // OR IGNORE leaves a patient who is already there as he is, so his names may differ from
        // the ones given here. That is why the login test compares just the "5 - " in front of the
        // patient's name.
        Exec(QStringLiteral("INSERT OR IGNORE INTO Patients (PatientID, FirstName, LastName) "
                            "VALUES (5, 'Thomas', 'Brennan'), (7, 'Ana', 'Díaz')"));
        Exec(QStringLiteral("DELETE FROM PATIENTMESSAGE"));
        Exec(QStringLiteral("DELETE FROM WEBCONNECTOR"));
    }
    // An editor that a failed ASSERT left open is closed here, before the base class takes its
    // turn. Its modified mark is cleared first so that closing finds no unsaved change to ask
    // about; the cast passes over windows of other kinds.
    void TearDown() override {
        for (QWidget *W : QApplication::topLevelWidgets())
            if (auto *Editor = dynamic_cast<TfrmZOLTEditorBase *>(W)) {
                Editor->SetModified(false);
                Editor->Close();
            }
        TInsuranceTestSuite::TearDown();
    }
};

TEST_F(PatientPortalEndToEnd, APortalPasswordIsHashedByTheServerAndNeverComesBack) {
    // The accented letters make the password longer in UTF-8 than in characters. The mismatch
    // typed further down differs from it in the last digit alone.
    const QString Password = QStringLiteral("Sécret-ñ1");
    ASSERT_TRUE(AddWebPatientMDI(5, Main));
    auto *Editor = Last<TfrmWebPatientEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_TRUE(Editor->fraPatient->edtPatientID->text().startsWith(QStringLiteral("5 - ")));
    FocusAndType(Editor->edtUserName, QStringLiteral("tom.brennan"));
    FocusAndType(Editor->edtPassword, Password);
    FocusAndType(Editor->edtVerifyPassword, QStringLiteral("Sécret-ñ2"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // The two boxes differ, so the save stops with one balloon. The empty table checked next shows
    // that the refusal came before anything was written.
    ASSERT_EQ(Editor->bhmZOLT->Count(), 1);
    EXPECT_EQ(Editor->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("\"Password\" and \"Verify Password\" must match.  Please try again."));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM WEBPATIENT")).isEmpty());

    // The box is emptied before typing so that the wrong text cannot stay beside the right one.
    Editor->edtVerifyPassword->clear();
    FocusAndType(Editor->edtVerifyPassword, Password);
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    // The columns come back joined, and the split below gives Parts[0] the key, [1] the user name,
    // [2] the stored password and [3] the inactive flag. This holds while no column contains a
    // '|'; a NULL in one of them would make the whole joined text NULL.
    const QStringList Stored = Rows(QStringLiteral(
        "SELECT WEBPATIENTID || '|' || WEBPATIENTUSERNAME || '|' || WEBPATIENTPASSWORD || '|' || "
        "WEBPATIENTINACTIVE FROM WEBPATIENT WHERE PATIENTID = 5"));
    ASSERT_EQ(Stored.size(), 1);
    const QStringList Parts = Stored[0].split(QLatin1Char('|'));
    EXPECT_EQ(Parts[1], QStringLiteral("tom.brennan"));
    EXPECT_TRUE(Parts[2].startsWith(QStringLiteral("PBKDF2-SHA256$"))) << Parts[2].toStdString();
    EXPECT_FALSE(Parts[2].contains(Password));
    EXPECT_EQ(Parts[3], QStringLiteral("F"));
    EXPECT_FALSE(Server->ErrorOutput().contains(Password)) << "the server's log holds no password";
    // The saved editor is closed and freed before the login is opened again. Otherwise Last could
    // return this window, and its boxes would still show what was typed.
    Editor->SetModified(false);
    Editor->Close();
    FreeReleased();

    // Opened again: nothing of the password reaches the client; empty boxes keep the hash.
    ASSERT_TRUE(EditWebPatientMDI(Parts[0], Main));
    Editor = Last<TfrmWebPatientEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_TRUE(Editor->edtPassword->text().isEmpty());
    EXPECT_TRUE(Editor->edtVerifyPassword->text().isEmpty());
    // The dataset's field is checked as well as the boxes: a hash that reached the client and was
    // merely not displayed would fail here.
    EXPECT_TRUE(
        Editor->tblMain->FieldByName(QStringLiteral("WEBPATIENTPASSWORD"))->AsString().isEmpty());
    // Only the alternative user name changes and both password boxes stay empty. The stored
    // password must then equal Parts[2] exactly; hashing the empty text, or storing it, would
    // change it.
    FocusAndType(Editor->edtUserNameAlt, QStringLiteral("tom.b"));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Rows(QStringLiteral("SELECT WEBPATIENTPASSWORD || '|' || WEBPATIENTUSERNAMEALT FROM "
                                  "WEBPATIENT")),
              QStringList{Parts[2] + QStringLiteral("|tom.b")});
    EXPECT_TRUE(EditWebPatientMDI(Parts[0], Main)) << "the editor already open comes to front";
    EXPECT_EQ(Last<TfrmWebPatientEditor>(), Editor);
}

TEST_F(PatientPortalEndToEnd, TheCentralTabShowsWhetherTheLoginIsEnabled) {
    std::unique_ptr<TfrmCentralTabPatientPortal> Tab(
        TfrmZOLTForm::Create<TfrmCentralTabPatientPortal>(nullptr));
    Tab->show();
    PatientPassRec Patient;
    Patient.PatientID = 7;
    Tab->SetPatient(Patient);
    EXPECT_EQ(Tab->lblStatus->text(), QStringLiteral("DISABLED"));
    EXPECT_TRUE(Tab->lblAccountName->isHidden());

    // The row goes straight into the database, so the tab learns of it at the Reload and not
    // before.
    Exec(QStringLiteral("INSERT INTO WEBPATIENT (WEBPATIENTID, PATIENTID, WEBPATIENTUSERNAME, "
                        "WEBPATIENTINACTIVE) VALUES ('W7', 7, 'žofie', 'F')"));
    Tab->Reload();
    EXPECT_EQ(Tab->lblStatus->text(), QStringLiteral("ENABLED"));
    EXPECT_EQ(Tab->lblStatus->palette().color(QPalette::WindowText), QColor(34, 139, 34));
    EXPECT_EQ(Tab->lblAccountName->text(), QStringLiteral("žofie"));
    EXPECT_FALSE(Tab->lblAccountName->isHidden());
    // The user name stays while the flag turns to 'T'. The status therefore has to follow the
    // flag, not merely the existence of a login.
    Exec(QStringLiteral("UPDATE WEBPATIENT SET WEBPATIENTINACTIVE = 'T'"));
    Tab->Reload();
    EXPECT_EQ(Tab->lblStatus->text(), QStringLiteral("DISABLED")) << "inactive, with a user name";

    // "Edit Settings" opens the login; for a patient without one, a new login of his.
    QTest::mouseClick(Tab->btnEditSettings, Qt::LeftButton);
    ASSERT_TRUE(Last<TfrmWebPatientEditor>());
    // The key W7 shows that the existing login was opened, inactive as it is, rather than a new
    // one begun for patient 7.
    EXPECT_EQ(Last<TfrmWebPatientEditor>()->PKValue(), QStringLiteral("W7"));
}

TEST_F(PatientPortalEndToEnd, TheMeaningfulUsePanelSendsOnlyWhatChangedAndShowsTheCheck) {
    QWidget Host; // owns the panel once it is placed
    auto *Panel = TfrmZOLTForm::Create<TfrmMeaningfulUseSettings>(nullptr);
    Panel->Prepare(&Host);
    // The panel has just been filled and nobody has touched it, so this save must leave ServerInfo
    // without a single MeaningfulUse row, not even one holding the default.
    Panel->Save();
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM ServerInfo WHERE Name LIKE 'MeaningfulUse%'"))
                    .isEmpty())
        << "nothing changed, nothing sent";
    EXPECT_EQ(Panel->cbxCalculation->currentText(),
              QStringLiteral("Meaningful Use template (default)"));
    Panel->cbxCalculation->setFocus();
    QTest::keyClick(Panel->cbxCalculation, Qt::Key_Down);
    EXPECT_EQ(Panel->cbxCalculation->currentText(), QStringLiteral("Vaccination area of chart"));
    // No Save is called between the choice and this click. The 'C' found in ServerInfo afterwards
    // shows that the check stores the choice by itself.
    QTest::mouseClick(Panel->btnCheck, Qt::LeftButton);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Value FROM ServerInfo WHERE Name = "
                                  "'MeaningfulUseChildImmuStatusCalcTypeID'")),
              QStringList{"C"});
    ASSERT_EQ(Panel->tvResults->topLevelItemCount(), 2);
    EXPECT_EQ(Panel->tvResults->topLevelItem(0)->text(0),
              QStringLiteral("No lab result folder is set."));
    EXPECT_EQ(Panel->tvResults->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 2);
}

TEST_F(PatientPortalEndToEnd, RepliesKeepTheThreadAndOnlyIncomingMessagesAreRepliedOrMarked) {
    // Both messages belong to patient 5 and both are unread, so the direction, 'I' or 'O', is what
    // can make the menu items differ between them. Their threads differ too, which lets the
    // reply's thread be told apart.
    Exec(QStringLiteral(
        "INSERT INTO PATIENTMESSAGE (PATIENTMESSAGEID, PATIENTID, DOCTORID, MESSAGESUBJECT, "
        "MESSAGETEXT, MESSAGEDIRECTION, BEENREAD, THREADID, MESSAGEDATE, MESSAGETIME) VALUES "
        "('IN1', 5, 1, 'Refill?', 'Bitte – new refill', 'I', 'F', 'THREAD1', 46010, 0.5), "
        "('OUT1', 5, 1, 'RE: Older', 'Done', 'O', 'F', 'THREAD0', 46000, 0.5)"));
    ManagePatientMessagesMDI(Main);
    auto *Manager = Last<TfrmPatientMessageManager>();
    ASSERT_TRUE(Manager);
    Manager->itmShowAll->trigger();
    TDataSet *Data = Manager->Results();
    ASSERT_TRUE(Data && Data->Active());
    ASSERT_EQ(Data->RecordCount(), 2);
    // Locate moves the current row, and the menu items and the preview follow it. OUT1 is unread
    // and still cannot be marked as read, because it is outgoing.
    ASSERT_TRUE(Data->Locate(QStringLiteral("PATIENTMESSAGEID"), Variant(QStringLiteral("OUT1"))));
    EXPECT_FALSE(Manager->itmReply->isEnabled());
    EXPECT_FALSE(Manager->itmMarkAsRead->isEnabled());
    EXPECT_TRUE(Manager->itmEdit->isEnabled());
    ASSERT_TRUE(Data->Locate(QStringLiteral("PATIENTMESSAGEID"), Variant(QStringLiteral("IN1"))));
    EXPECT_TRUE(Manager->itmReply->isEnabled());
    EXPECT_FALSE(Manager->itmEdit->isEnabled());
    EXPECT_FALSE(Manager->itmDelete->isEnabled());
    EXPECT_EQ(Manager->memPreview->toPlainText(), QStringLiteral("Bitte – new refill"));

    Manager->itmMarkAsRead->trigger();
    EXPECT_EQ(Rows(QStringLiteral("SELECT BEENREAD FROM PATIENTMESSAGE WHERE PATIENTMESSAGEID = "
                                  "'IN1'")),
              QStringList{"T"});

    // IN1 is located again so that the reply does not depend on where the current row stands after
    // the marking.
    ASSERT_TRUE(Data->Locate(QStringLiteral("PATIENTMESSAGEID"), Variant(QStringLiteral("IN1"))));
    Manager->itmReply->trigger();
    auto *Reply = Last<TfrmPatientMessageEditor>();
    ASSERT_TRUE(Reply);
    EXPECT_TRUE(Reply->IsReply());
    EXPECT_FALSE(Reply->edtSubject->isEnabled());
    EXPECT_EQ(Reply->Caption(), QStringLiteral("Reply to Patient Message"));
    FocusAndType(Reply->memMessage, QStringLiteral("Ja, ¡listo!"));
    QTest::mouseClick(Reply->bbnSave, Qt::LeftButton);
    // Leaving out the two prepared keys finds the reply without knowing its key. From IN1 it takes
    // the thread, the patient and the subject with "RE: " in front, while its direction turns to
    // 'O'.
    EXPECT_EQ(Rows(QStringLiteral("SELECT THREADID || '|' || MESSAGEDIRECTION || '|' || PATIENTID "
                                  "|| '|' || MESSAGESUBJECT || '|' || MESSAGETEXT FROM "
                                  "PATIENTMESSAGE WHERE PATIENTMESSAGEID NOT IN ('IN1', 'OUT1')")),
              QStringList{"THREAD1|O|5|RE: Refill?|Ja, ¡listo!"});
    Reply->SetModified(false);
    Reply->Close();

    // A new message starts a thread of its own.
    auto *Fresh = TfrmZOLTForm::CreateMDI<TfrmPatientMessageEditor>(&Application());
    ASSERT_TRUE(Fresh->Add(Main));
    const QString Thread = Fresh->tblMain->FieldByName(QStringLiteral("THREADID"))->AsString();
    // The thread's 32 characters are there as soon as Add returns, before any save.
    EXPECT_EQ(Thread.size(), 32);
    EXPECT_NE(Thread, QStringLiteral("THREAD1"));
    EXPECT_TRUE(Fresh->edtSubject->isEnabled());
}

TEST(FollowUps, TextAndTargetDateByTypeAndUnit) {
    // The last day of January is the base because adding months to it shows what happens when the
    // target month is shorter.
    const TDateTime Jan31 = QDateToDateTime(QDate(2025, 1, 31));
    struct TCase {
        const char *Type, *Unit;
        int First, Second;
        const char *Text;
        QDate Target; // null: no date
    };
    // A range counts from its first figure: 2 to 5 months after 31 January gives 31 March. One
    // month gives 28 February, the last day there is. Types work in either case ("s", "a"), units
    // do not: "m" is "Unknown" and has no date. "X" has no date even with a unit and a number
    // beside it.
    const TCase Cases[] = {
        {"s", "W", 2, 0, "2 week(s)", QDate(2025, 2, 14)},
        {"R", "M", 2, 5, "2 to 5 month(s)", QDate(2025, 3, 31)},
        {"S", "M", 1, 0, "1 month(s)", QDate(2025, 2, 28)},
        {"S", "Y", 1, 0, "1 year(s)", QDate(2026, 1, 31)},
        {"S", "D", 3, 0, "3 day(s)", QDate(2025, 2, 3)},
        {"R", "m", 2, 5, "2 to 5 Unknown", QDate()},
        {"X", "D", 3, 0, "Exact Date", QDate()},
        {"a", "D", 3, 0, "As needed", QDate()},
        {"N", "", 0, 0, "If worsens or no improvement", QDate()},
        {"Q", "D", 1, 0, "Unknown", QDate()},
    };
    for (const TCase &C : Cases) {
        const QString Type = QLatin1String(C.Type), Unit = QLatin1String(C.Unit);
        EXPECT_EQ(GetFollowUpType(Type, Unit, C.First, C.Second), QLatin1String(C.Text))
            << C.Type << C.Unit;
        // A TDateTime converts to a number of days, and 0 stands for "no date", which is what a
        // null Target in the table is compared with.
        const double Target =
            double(GetFollowUpTargetDate(Type, Unit, C.First, C.Second, Jan31));
        EXPECT_DOUBLE_EQ(Target, C.Target.isNull() ? 0.0 : double(QDateToDateTime(C.Target)))
            << C.Type << C.Unit;
    }
    // Without a base date the count starts today, and again the first figure, 2, is used and not
    // the 9.
    EXPECT_DOUBLE_EQ(double(GetFollowUpTargetDate(QStringLiteral("R"), QStringLiteral("D"), 2, 9)),
                     double(Date()) + 2);
}

TEST_F(PatientPortalEndToEnd, MyItemsListsTheUsersItemsNewestFirstWithTheirUpdates) {
    std::unique_ptr<TfrmMyItems> Items(TfrmZOLTForm::Create<TfrmMyItems>(nullptr));
    EXPECT_EQ(Items->tvItems->topLevelItemCount(), 0) << "the window opens empty";
    // Creating the window loads nothing; the refresh fills the list. The comments read below
    // belong to the first item, although the test has selected none.
    Items->itmRefresh->trigger();
    ASSERT_EQ(Items->tvItems->topLevelItemCount(), 2);
    EXPECT_EQ(Items->tvItems->topLevelItem(0)->text(1), QStringLiteral("Lab results to review"));
    EXPECT_EQ(Items->tvItems->topLevelItem(1)->text(1), QStringLiteral("Referral letter to sign"));
    const QString Comments = Items->memComments->toPlainText();
    EXPECT_TRUE(Comments.contains(QStringLiteral("Results came in by fax.")));
    EXPECT_TRUE(Comments.contains(QStringLiteral("frontdesk")));
    // indexOf gives -1 for a text that is missing. As "fax." was found above, its position is 0 or
    // more, so this comparison also fails when "copy." is absent.
    EXPECT_LT(Comments.indexOf(QStringLiteral("fax.")), Comments.indexOf(QStringLiteral("copy.")));
    Items->tvItems->setCurrentItem(Items->tvItems->topLevelItem(1));
    EXPECT_TRUE(Items->memComments->toPlainText().contains(QStringLiteral("Drafted")));
}

TEST_F(PatientPortalEndToEnd, WebConnectorsAreListedInactiveOnesTooAndDeletedThroughThePortal) {
    // The values follow the table's own column order (key, name, inactive flag, unit), so a column
    // added to WEBCONNECTOR needs a value here too.
    Exec(QStringLiteral("INSERT INTO WEBCONNECTOR VALUES ('C1', 'Front desk kiosk', 'F', 'U1'), "
                        "('C2', 'Old unit', 'T', 'U2')"));
    std::unique_ptr<TfrmWebConnectorAdmin> Panel(
        TfrmZOLTForm::Create<TfrmWebConnectorAdmin>(nullptr));
    ASSERT_TRUE(Panel->Manager);
    TDataSet *Data = Panel->Manager->Results();
    ASSERT_TRUE(Data && Data->Active());
    // The list is filled without any search being triggered, and C2 counts although it is
    // inactive.
    EXPECT_EQ(Data->RecordCount(), 2);
    for (Data->First(); !Data->Eof(); Data->Next())
        EXPECT_FALSE(Data->FieldByName(QStringLiteral("CONNECTED"))->AsBoolean());

    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmWebConnectorEditor>(&Application());
    ASSERT_TRUE(Editor->Add(Main));
    FocusAndType(Editor->EditOf(QStringLiteral("WEBCONNECTORNAME")), QStringLiteral("Zweigstelle Süd"));
    FocusAndType(Editor->EditOf(QStringLiteral("WEBCONNECTORUNITID")), QStringLiteral("U3"));
    // The click goes near the left edge, where the tick box is. A click in the middle of a wide
    // check box can land beside its text and do nothing.
    QTest::mouseClick(Editor->chkInactive, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_EQ(Rows(QStringLiteral("SELECT WEBCONNECTORNAME || '|' || WEBCONNECTORINACTIVE FROM "
                                  "WEBCONNECTOR WHERE WEBCONNECTORUNITID = 'U3'")),
              QStringList{"Zweigstelle Süd|T"});
    Editor->SetModified(false);
    Editor->Close();
    TfrmWebConnectorEditor::DoDelete(EditorClassOf<TfrmWebConnectorEditor>(), QStringLiteral("C2"));
    // C1, C2 and the new connector make three; deleting C2 leaves two.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM WEBCONNECTOR")), QStringList{"2"});
}

} // namespace
