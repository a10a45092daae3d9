// The Encounters tab and the note frame against KVLocalServer: the patient's list newest first,
// the delayed note, its buttons and actions, its messages, and the note on paper.
#include "ChartsSuite.h"
#include "ExceptionText.h"

#include "uBillingReport.h"
#include "uChartTabCurrentEncounter.h"
#include "uEncounterActions.h"
#include "uEncounterMMCriteriaInclude.h"
#include "uEncounterNoteFrame.h"
#include "uExploreEncounters.h"
#include "ClinicalSummary.Main.h"
#include "uMailMergeExecute.h"
#include "uMailMergeKVLib.h"
#include "uMailMergeManager.h"
#include "KeyTyping.h"
#include "TiffInfo.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEventDirector.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTTimerPool.h"

#include "KelButton.h"

#include "DA/DADataTable.h"
#include "Report/frxClass.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/RichViewEdit.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Drives the Encounters tab and the note frame against the demo patient's chart on a local server.
// One server and admin session serve the whole suite; SetUp puts the chart back to three unsigned
// encounters before each test, by writing the database file with the freeze on signed rows lifted.
// Open shows the tab for a patient, WaitForNote lets the delayed note appear, and the tests then
// compare grid, buttons, reload counts and database rows. The paper tests use the frame alone in a
// plain form and read the printed PDF back with external tools.
const QString XtSigned = QStringLiteral("C0000000000000000000000000000001");
const QString XtSoreThroat = QStringLiteral("C0000000000000000000000000000002");
const QString XtFollowUp = QStringLiteral("C0000000000000000000000000000003");

// Waits up to 30 seconds and returns normal and error output together. The exit code is not looked
// at, and a program that is not installed gives empty text, so the caller's checks on the text are
// what fail.
QString XtRun(const QString &Program, const QStringList &Args) {
    QProcess Process;
    Process.start(Program, Args);
    Process.waitForFinished(30000);
    return QString::fromUtf8(Process.readAllStandardOutput() + Process.readAllStandardError());
}

class ExploreEncounters : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        // The base set-up comes first: the lines below need the running server and its database
        // file.
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        File.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
        File.Exec(QStringLiteral("INSERT OR IGNORE INTO UserGroups (GroupID, GroupName) VALUES "
                                 "(3, 'Readers')"));
        // The reader's group gets 1 for signing and no row for unsigning, so the server refuses an
        // unsign from that session.
        File.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, "
                                 "PermissionKey, PermissionValue) VALUES (3, 'SIGNOBJECTS', 1)"));
        LocalServerLogin::AddUserWithAdministratorPassword(File, 23, QStringLiteral("reader"), 3);
        // The chart's three demo encounters only.
        RewriteChart({QStringLiteral("UPDATE ChEncntr SET PatientID = 3 WHERE EncounterID IN "
                                     "('1', '2')")});
    }
    // The demo chart as each test expects it. The server keeps a signed or discarded encounter
    // as it is, whoever asks; between tests the fixture writes the file itself, with the
    // encounter row's freeze lifted inside one transaction, so no statement of the server's
    // ever runs without it.
    static void RewriteChart(const QStringList &Statements) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        // The freeze consists of triggers, found here by the start of their name.
        const QStringList Names = File.Rows(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE "
                           "'ChEncntrSigned%'"));
        // Finding none would mean that their names have changed and the freeze would stay in
        // force, so the helper stops before it writes.
        ASSERT_FALSE(Names.isEmpty());
        QStringList Freeze;
        // The CREATE statements are read before the DROP, because dropping a trigger removes its
        // text from sqlite_master too.
        for (const QString &Name : Names)
            Freeze << File.Rows(
                QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(Name));
        // Takes the write lock at once, so no other connection can write between the drop and the
        // commit.
        File.Exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (const QString &Name : Names)
            File.Exec(QStringLiteral("DROP TRIGGER %1").arg(Name));
        // The order matters: the statements run while the triggers are gone, and the saved
        // triggers are created again after them.
        for (const QString &Statement : Statements + Freeze)
            File.Exec(Statement);
        File.Exec(QStringLiteral("COMMIT"));
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        Login().UserID = 1;
        // Has Login() keep its log entries, which the first test compares.
        Login().NoteLog = true;
        for (const char *Key : {"Patients", "Encounters"})
            Login().Values[QLatin1String(Key)] = 0xF;
        // These are the client's rights and decide which buttons are enabled; the server checks
        // its own permissions for the session in use.
        Login().Values[QStringLiteral("UNSIGNOBJECTS")] = 17;
        Login().Values[QStringLiteral("SIGNOBJECTS")] = 17;
        LoadProgramPlugIns();
        // Goes through RewriteChart because the test before may have left signed rows, which a
        // plain UPDATE could not change. The DELETE removes the X encounters that one test adds.
        RewriteChart({QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'N', SIGNEDUSERID = "
                                     "NULL, SIGNEDDATE = NULL, SIGNEDTIME = NULL WHERE PatientID "
                                     "= 7"),
                      QStringLiteral("DELETE FROM ChEncntr WHERE EncounterID LIKE 'X%'")});
    }
    void TearDown() override {
        // The chooser is static and captures a test's local variable by reference, so it must be
        // gone before the next test.
        TfrmExploreEncounters::SetSyndromicFileChooser(nullptr);
        TLocalServerSuite::TearDown();
    }
    TfrmExploreEncounters *Open(std::int32_t PatientID) {
        auto *Form = TfrmZOLTForm::CreateMDI<TfrmExploreEncounters>(FOwner.get());
        // The form is made active before the patient is set, since the tests send it key presses
        // and those need a window with focus.
        ShowActive(*Form);
        PatientPassRec Patient;
        Patient.PatientID = PatientID;
        Patient.PatientName = QStringLiteral("Chen, Linda Mei");
        // Setting the patient loads the list, and when there are encounters it also starts the
        // timer for the first note.
        Form->SetPatient(Patient);
        return Form;
    }
    // The descriptions in display order.
    static QStringList Shown(TfrmExploreEncounters &Form) {
        QStringList Names;
        TdxDBGrid &Grid = *Form.grdEncounters;
        // P is a position on the screen; Records(P) turns it into the record that RowDisplayText
        // expects, so sorting is taken into account.
        for (int P = 0; P < Grid.RecordCount(); ++P)
            Names << Grid.RowDisplayText(Grid.Records(P),
                                         Grid.ColumnByFieldName(QStringLiteral("ENCOUNTERNAME")));
        return Names;
    }
    static QStringList Enabled(TfrmExploreEncounters &Form) {
        QStringList Names;
        // Follows the menu's order, so the tests compare order as well as content.
        for (QAction *Action : Form.popMain->actions())
            if (!Action->isSeparator() && Action->isEnabled())
                Names << Action->text();
        return Names;
    }
    static void WaitForNote(TfrmExploreEncounters &Form) {
        // A negative timer means that no note is pending. The assertion leaves only this helper,
        // not the test that called it.
        ASSERT_TRUE(WaitFor([&] { return Form.NoteTimer() < 0; }, 3000));
    }
    static QList<TfrmEncounterNoteEditor *> NoteEditors() {
        QList<TfrmEncounterNoteEditor *> Found;
        for (QWidget *W : QApplication::allWidgets())
            if (auto *Editor = dynamic_cast<TfrmEncounterNoteEditor *>(W);
                Editor && Editor->isVisible())
                Found << Editor;
        return Found;
    }
    // Writes the signature fields straight into the row, without a stored note and without the
    // server's signing. Use it on an unsigned encounter: once the status is "S" the row is frozen
    // until RewriteChart.
    static void Sign(const QString &ID, int User) {
        Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'S', SIGNEDUSERID = %2, "
                            "SIGNEDDATE = 45300, SIGNEDTIME = 45300.5 WHERE EncounterID = '%1'")
                 .arg(ID)
                 .arg(User));
    }
};

} // namespace

TEST_F(ExploreEncounters, ThePatientsEncountersComeNewestFirstWithTheirNamesAndStatuses) {
    Sign(XtSigned, 1);
    Exec(QStringLiteral("UPDATE Users SET UserName = 'admin' WHERE UserID = 1"));
    TfrmExploreEncounters &Form = *Open(7);
    // The newest is the encounter with the highest ID of the three, so the list runs from
    // XtFollowUp down to XtSigned.
    EXPECT_EQ(Shown(Form), (QStringList{"Follow-up", "Sore throat", "Asthma check"}));
    // The chart access is logged against the patient, not only named in the text.
    EXPECT_EQ(Login().LogEntries,
              QStringList{QStringLiteral("7|%1|7|Accessing patient chart (Encounters): 7")
                              .arg(Login().UserName)});
    TdxDBGrid &Grid = *Form.grdEncounters;
    QStringList Visible;
    // Hidden columns are left out here, yet their text can still be read: the signer's name and
    // time are checked below although neither is a visible column.
    for (TDBGridColumn *Column : Grid.ColumnsInHeaderOrder())
        if (Column->Visible())
            Visible << Column->Caption();
    EXPECT_EQ(Visible, (QStringList{"Date", "Time", "Description", "Provider", "Location",
                                    "Referred By", "Status", "Addenda"}));
    // The third display position, which is the oldest encounter and the one signed above.
    const int Last = Grid.Records(2);
    EXPECT_EQ(Grid.RowDisplayText(Last, Grid.ColumnByFieldName(QStringLiteral("ENCOUNTERSTATUS"))),
              QStringLiteral("Signed"));
    EXPECT_EQ(Grid.RowDisplayText(Grid.Records(0),
                                  Grid.ColumnByFieldName(QStringLiteral("ENCOUNTERSTATUS"))),
              QStringLiteral("Not Signed"));
    // The name comes from the Users row set to "admin" at the start of the test, found by the
    // signer's ID 1.
    EXPECT_EQ(Grid.RowDisplayText(Last, Grid.ColumnByFieldName(QStringLiteral("SIGNEDUSERNAME"))),
              QStringLiteral("admin"));
    EXPECT_FALSE(Grid.RowDisplayText(Last, Grid.ColumnByFieldName(QStringLiteral("SIGNEDDATETIME")))
                     .isEmpty());
    EXPECT_TRUE(Grid.RowDisplayText(Grid.Records(0),
                                    Grid.ColumnByFieldName(QStringLiteral("SIGNEDDATETIME")))
                    .isEmpty());
    EXPECT_FALSE(Grid.RowDisplayText(Last, Grid.ColumnByFieldName(QStringLiteral("DOCTORFULLNAME")))
                     .isEmpty())
        << "the provider's name built from the joined parts";

    // The note of the newest comes once the timer has fired; a signed row offers Unsign.
    WaitForNote(Form);
    // The newest row has the focus after opening, so its note is the first to appear.
    EXPECT_EQ(Form.fraEncounterNote->EncounterID(), XtFollowUp);
    EXPECT_EQ(Form.frmActions->Loads() > 0, true);
    EXPECT_EQ(Form.actSign->text(), QStringLiteral("Sign"));
    Grid.setFocus();
    // Two steps down from the newest pass the sore throat and end on the signed one.
    for (int I = 0; I < 2; ++I)
        QTest::keyClick(&Grid, Qt::Key_Down);
    WaitForNote(Form);
    EXPECT_EQ(Form.FocusedEncounterID(), XtSigned);
    EXPECT_EQ(Form.actSign->text(), QStringLiteral("Unsign"));
    // Unsign is enabled because the user logged in is also the signer and has the right.
    EXPECT_TRUE(Form.actSign->isEnabled());
    EXPECT_TRUE(Form.actAddAddendum->isEnabled());
    EXPECT_FALSE(Form.actEdit->isEnabled());
    EXPECT_FALSE(Form.actDiscard->isEnabled());
    Form.Close();
}

TEST_F(ExploreEncounters, APatientWithoutEncountersLeavesOnlyTheFiveUsableItems) {
    TfrmExploreEncounters &Form = *Open(5);
    EXPECT_TRUE(Shown(Form).isEmpty());
    // With no row to show, no timer is started at all, so there is nothing to wait for.
    EXPECT_EQ(Form.NoteTimer(), -1);
    EXPECT_TRUE(Form.fraEncounterNote->rveMain->PlainText().isEmpty());
    // What remains are the items that need no focused encounter.
    EXPECT_EQ(Enabled(Form), (QStringList{"Add", "Refresh", "Merge", "Pick Columns", "Grouping"}));
    EXPECT_EQ(Form.actSign->text(), QStringLiteral("Sign"));
    Form.Close();
}

TEST_F(ExploreEncounters, MovingThroughRowsRendersOneNoteForTheLastRowAndTheTimerGoesWithTheForm) {
    // Adds X0, X1 and X2 on days 44000 to 44002, all older than the demo encounters. The list then
    // ends in X2, X1, X0, and five steps down from the top arrive at X0.
    for (int I = 0; I < 3; ++I)
        Exec(QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                            "ENCOUNTERTIME, DOCTORID, ENCOUNTERSTATUS, ENCOUNTERNAME) VALUES "
                            "('X%1', 7, %2, %2, 2, 'N', 'Visit %1')")
                 .arg(I)
                 .arg(44000 + I));
    TfrmExploreEncounters &Form = *Open(7);
    WaitForNote(Form);
    const int Before = Form.fraEncounterNote->Generations();
    TZOLTTimerPool &Pool = *ZOLTGlobals()->TimerPool;
    // Taken while no note is pending, so a waiting note shows up as exactly one timer more.
    const int Timers = Pool.Count();
    TdxDBGrid &Grid = *Form.grdEncounters;
    Grid.setFocus();
    int Previous = -1;
    for (int I = 0; I < 5; ++I) {
        QTest::keyClick(&Grid, Qt::Key_Down);
        EXPECT_GE(Form.NoteTimer(), 0);
        EXPECT_EQ(Pool.Count(), Timers + 1) << "one pending at most";
        // Each move replaces the timer of the move before, which is why only the last row gets a
        // note.
        if (Previous >= 0) {
            EXPECT_FALSE(Pool.IsActive(Previous));
        }
        Previous = Form.NoteTimer();
    }
    EXPECT_EQ(Form.fraEncounterNote->Generations(), Before) << "nothing while moving";
    WaitForNote(Form);
    // Five moves, one note: the count of generated notes rises by one.
    EXPECT_EQ(Form.fraEncounterNote->Generations(), Before + 1);
    EXPECT_EQ(Form.fraEncounterNote->EncounterID(), QStringLiteral("X0"));
    EXPECT_EQ(Form.FocusedEncounterID(), QStringLiteral("X0"));

    // Starts a new timer and leaves it pending, so that the form is destroyed while one is
    // waiting.
    QTest::keyClick(&Grid, Qt::Key_Up);
    const int Pending = Form.NoteTimer();
    ASSERT_GE(Pending, 0);
    // A timer that stayed in the pool would fire for a form that no longer exists.
    delete &Form;
    EXPECT_FALSE(Pool.IsActive(Pending)) << "removed with the form";
    EXPECT_EQ(Pool.Count(), Timers);
}

TEST_F(ExploreEncounters, RefreshAndMessagesKeepTheFocusedEncounterAndFollowOnlyThisPatient) {
    TfrmExploreEncounters &Form = *Open(7);
    TdxDBGrid &Grid = *Form.grdEncounters;
    Grid.setFocus();
    QTest::keyClick(&Grid, Qt::Key_Down);
    WaitForNote(Form);
    ASSERT_EQ(Form.FocusedEncounterID(), XtSoreThroat);
    Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERNAME = 'Halsschmerzen' WHERE EncounterID = "
                        "'%1'")
             .arg(XtSoreThroat));
    // Reloading fills the grid anew, so the form has to find its row again by the encounter's ID;
    // otherwise the focus would not stay on the second row.
    QTest::mouseClick(Form.tbrEncounters->widgetForAction(Form.actRefresh), Qt::LeftButton);
    EXPECT_EQ(Form.FocusedEncounterID(), XtSoreThroat);
    EXPECT_EQ(Form.tblExploreEncounters->FieldByName(QStringLiteral("ENCOUNTERNAME"))->AsString(),
              QStringLiteral("Halsschmerzen"));

    // 114 and 115 whatever the patient; data changes of this patient or of none.
    int Loads = Form.Loads();
    // The message carries only the address of this local variable, so it must live until
    // AppMessage returns; the reload is checked directly after that.
    TGUIDNotifier Saved;
    Saved.ID = QStringLiteral("ANY");
    AppMessage(nullptr, QString(), 114, reinterpret_cast<TZOLTMessageParam>(&Saved), 99);
    EXPECT_EQ(Form.Loads(), ++Loads);
    AppMessage(nullptr, QString(), 115, 0, 0);
    EXPECT_EQ(Form.Loads(), ++Loads);
    EXPECT_EQ(Form.FocusedEncounterID(), XtSoreThroat);
    // A null patient leaves the message without any related ID, which stands for a change that
    // names no patient. The check is isNull, so an empty but non-null string would still add an
    // ID.
    const auto Change = [](const QString &Type, const QString &Patient) {
        auto *Msg = new TZOLTDataChangeMessage(Type, TZOLTDataChangeMessageChangeType::ctEdited);
        if (!Patient.isNull()) {
            TZOLTDataChangeRelatedDataID *Related = Msg->RelatedDataIDList().Add();
            Related->DataID = QStringLiteral("PATIENT");
            Related->ID = Patient;
            Related->IsInteger = true;
        }
        ZOLTGlobals()->MessageReceiverList->SendMessage(nullptr, Msg, true);
    };
    Change(QStringLiteral("Encounter"), QStringLiteral("5"));
    EXPECT_EQ(Form.Loads(), Loads) << "another patient's encounter";
    Change(QStringLiteral("Appointment"), QString());
    EXPECT_EQ(Form.Loads(), Loads) << "another data type";
    // A message without a patient might concern this one, so the list reloads.
    Change(QStringLiteral("Encounter"), QString());
    EXPECT_EQ(Form.Loads(), ++Loads) << "no patient named";
    // The type is written in capitals here and has to match all the same.
    Change(QStringLiteral("ENCOUNTER"), QStringLiteral("7"));
    EXPECT_EQ(Form.Loads(), ++Loads);
    EXPECT_EQ(Form.FocusedEncounterID(), XtSoreThroat);
    Form.Close();
}

TEST_F(ExploreEncounters, TheServersEncounterChangesNameTheirPatient) {
    // A separate session fetches the server's events, so the change reaches the form by way of the
    // server and not directly from the client's own update.
    LocalServerLogin::TSession Poller(*Server, QStringLiteral("admin"),
                                      LocalServerLogin::AdministratorPassword(*Server));
    ASSERT_TRUE(Poller.LoggedIn);
    TZOLTEventDirector Director;
    Director.SetConnection(Poller.Channel, Poller.Message);
    Director.SetPollIntervalInMS(20);
    // The director is asked for this data type only.
    Director.AddDataTypeID(QStringLiteral("Encounter"));
    Director.SetActive(true);
    TfrmExploreEncounters &Form = *Open(7);
    // Read before the update; the wait below looks for any rise, since the number of reloads is
    // not fixed.
    const int Loads = Form.Loads();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "UPDATE ChEncntr SET ENCOUNTERNAME = :Name WHERE EncounterID = :EncounterID"));
    Query.ParamByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Kontrolle"));
    Query.ParamByName(QStringLiteral("EncounterID"))->SetAsString(XtFollowUp);
    Query.ExecSQL();
    EXPECT_TRUE(WaitFor([&] { return Form.Loads() > Loads; }, 5000));
    EXPECT_EQ(Form.tblExploreEncounters->FieldByName(QStringLiteral("ENCOUNTERNAME"))->AsString(),
              QStringLiteral("Kontrolle"));
    // Polling is stopped while the form and the polling session both still exist.
    Director.SetActive(false);
    Form.Close();
}

TEST_F(ExploreEncounters, SignedAndDiscardedEncountersAreNeitherEditedNorSignedAgain) {
    // Sets up one row of each kind: the newest signed, the middle one discarded, and the oldest
    // left open as the one that can be edited.
    Sign(XtFollowUp, 1);
    Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'D' WHERE EncounterID = '%1'")
             .arg(XtSoreThroat));
    // The anchors the note editor opens the oldest encounter's areas at.
    Exec(QStringLiteral("INSERT OR IGNORE INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, "
                        "TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL, TEMPLATEBROKERCLASS, ORDERID) "
                        "VALUES ('XA1', '%1', 7, '', 'HIS', 'History', 'HPI', 1), ('XA2', '%1', "
                        "7, '', 'EXM', 'Exam', 'EXM', 2001)")
             .arg(XtSigned));
    TfrmExploreEncounters &Form = *Open(7);
    WaitForNote(Form);
    ASSERT_EQ(Form.FocusedEncounterID(), XtFollowUp);
    TdxDBGrid &Grid = *Form.grdEncounters;
    // A double click on the current row is the usual way into the editor, and it goes past the
    // disabled Edit button.
    QTest::mouseDClick(Grid.viewport(), Qt::LeftButton, {},
                       Grid.visualRect(Grid.currentIndex()).center());
    // Called directly, because a disabled action would never get this far; the method itself has
    // to refuse.
    Form.EditClick();
    EXPECT_TRUE(NoteEditors().isEmpty()) << "a signed encounter";
    Grid.setFocus();
    QTest::keyClick(&Grid, Qt::Key_Down);
    WaitForNote(Form);
    ASSERT_EQ(Form.FocusedEncounterID(), XtSoreThroat);
    EXPECT_FALSE(Form.actEdit->isEnabled());
    EXPECT_FALSE(Form.actSign->isEnabled());
    EXPECT_FALSE(Form.actDiscard->isEnabled());
    Form.EditClick();
    EXPECT_TRUE(NoteEditors().isEmpty()) << "a discarded encounter";
    QTest::keyClick(&Grid, Qt::Key_Down);
    WaitForNote(Form);
    // The open encounter shows that the refusals above come from the status and not from a double
    // click that never works.
    EXPECT_TRUE(Form.actEdit->isEnabled());
    QTest::mouseDClick(Grid.viewport(), Qt::LeftButton, {},
                       Grid.visualRect(Grid.currentIndex()).center());
    const QList<TfrmEncounterNoteEditor *> Editors = NoteEditors();
    ASSERT_EQ(Editors.size(), 1);
    EXPECT_EQ(Editors[0]->EncounterID, XtSigned);
    Editors[0]->close();
    Form.Close();
}

TEST_F(ExploreEncounters, AnUnsignTheServerRefusesShowsThePermissionBoxAndLeavesItSigned) {
    Sign(XtFollowUp, 1);
    LocalServerLogin::TSession Reader(*Server, QStringLiteral("reader"),
                                      LocalServerLogin::AdministratorPassword(*Server));
    ASSERT_TRUE(Reader.LoggedIn);
    TfrmExploreEncounters &Form = *Open(7);
    WaitForNote(Form);
    ASSERT_EQ(Form.actSign->text(), QStringLiteral("Unsign"));
    ASSERT_TRUE(Form.actSign->isEnabled()) << "the client's check passes";
    // The server sees a session without the right.
    FGlobals->UseSession(Reader.Message, Reader.Channel);
    // Only the session was changed, not the client's rights, so the button still works. The
    // question comes first, and the refusal arrives from the server after it is answered.
    const QStringList Boxes = AnsweredBoxes([&] {
        QTest::mouseClick(Form.tbrEncounters->widgetForAction(Form.actSign), Qt::LeftButton);
    });
    // Back to the admin session before anything else is read, so the rest of the test does not run
    // as the reader.
    FGlobals->UseSession(Admin->Message, Admin->Channel);
    EXPECT_EQ(Boxes, (QStringList{"Are you sure you wish to unsign this document?",
                                  "You do not have permission to do this task."}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = '%1'")
                       .arg(XtFollowUp)),
              QStringList{"S"});

    // Another signer's encounter is not offered to a user who is not the administrator.
    Login().UserID = 23;
    // Changing Login() tells the form nothing, so the buttons have to be worked out again by hand.
    Form.UpdateButtons();
    EXPECT_FALSE(Form.actSign->isEnabled());
    // Back to the signer, so that the next check depends on the right alone.
    Login().UserID = 1;
    // Seeing the right is not enough; it is executed.
    Login().Values[QStringLiteral("UNSIGNOBJECTS")] = 1;
    Form.UpdateButtons();
    EXPECT_FALSE(Form.actSign->isEnabled());
    Form.Close();
}

TEST_F(ExploreEncounters, TheSyndromicFilesHoldTheFocusedEncountersAdmitAndDischarge) {
    QTemporaryDir Dir;
    // The chooser returns this variable by reference, so each turn of the loop sets the next file
    // name without installing a new chooser.
    QString File;
    TfrmExploreEncounters::SetSyndromicFileChooser([&] { return File; });
    TfrmExploreEncounters &Form = *Open(7);
    for (QAction *Action : {Form.actSyndromicAdmit, Form.actSyndromicDischarge}) {
        const bool Admit = Action == Form.actSyndromicAdmit;
        File = Dir.filePath(Admit ? QStringLiteral("admit.hl7") : QStringLiteral("discharge.hl7"));
        // MessageOf turns an exception into text, so a failed export is reported with its message
        // and the loop goes on.
        EXPECT_EQ(MessageOf([&] { Form.SyndromicClick(Admit); }), QStringLiteral("no exception"));
        QFile Saved(File);
        ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
        const QByteArray Text = Saved.readAll();
        EXPECT_TRUE(Text.startsWith("MSH|^~\\&|")) << Text.left(80).toStdString();
        // Admit is event A04 and discharge A03; both name the structure ADT_A01.
        EXPECT_TRUE(Text.contains(Admit ? "|ADT^A04^ADT_A01|" : "|ADT^A03^ADT_A01|"));
    }
    Form.Close();
}

// -- the note frame on paper

TEST_F(ExploreEncounters, TheNoteFramesHeaderHasTwoLinesUnsignedAndThreeSigned) {
    // The frame needs a form to live in, and a plain one is enough; the Encounters tab takes no
    // part.
    auto *Host = TfrmZOLTForm::CreateMDI<TfrmZOLTForm>(FOwner.get());
    auto *Frame = TZOLTFrame::Create<TfraEncounterNoteFrame>(Host);
    Frame->GenerateNote(XtSoreThroat, 7, nullptr, nullptr);
    EXPECT_TRUE(Frame->rveMain->PlainText().contains(QStringLiteral("Sore throat")))
        << Frame->rveMain->PlainText().toStdString();
    const QStringList Unsigned = Frame->EncounterHeader().split(QLatin1Char('\n'));
    ASSERT_EQ(Unsigned.size(), 2);
    EXPECT_TRUE(Unsigned[1].startsWith(QStringLiteral("Patient: Chen, Linda")))
        << Unsigned[1].toStdString();
    EXPECT_TRUE(Unsigned[1].contains(QStringLiteral(" - Visit Date: 03/04/2024 - Patient Phone: ")))
        << Unsigned[1].toStdString();
    // The same frame is asked again without generating the note anew, so the third line shows that
    // the header reads the signature afresh from the database.
    Sign(XtSoreThroat, 1);
    const QStringList Signed = Frame->EncounterHeader().split(QLatin1Char('\n'));
    ASSERT_EQ(Signed.size(), 3);
    EXPECT_TRUE(Signed[2].startsWith(QStringLiteral("Electronically signed by: ")))
        << Signed[2].toStdString();
    // Setting an unknown encounter raises nothing yet; the error comes when the header looks it
    // up.
    Frame->SetData(QStringLiteral("NOPE"), 7);
    EXPECT_EQ(MessageOf([&] { Frame->EncounterHeader(); }),
              QStringLiteral("Exception: Could not find encounter"));
    Host->Close();
}

TEST_F(ExploreEncounters, ThePrintedNoteCarriesItsPageHeadersAndTheReportItsHeaderBlock) {
    auto *Host = TfrmZOLTForm::CreateMDI<TfrmZOLTForm>(FOwner.get());
    auto *Frame = TZOLTFrame::Create<TfraEncounterNoteFrame>(Host);
    Frame->SetData(XtSoreThroat, 7);
    QStringList Lines;
    // 160 numbered lines are enough for at least three pages, and the number 160 later proves that
    // the end of the text reached the paper.
    for (int I = 1; I <= 160; ++I)
        Lines << QStringLiteral("Befund %1: Rachen gerötet, Lymphknoten geschwollen").arg(I);
    Frame->rveMain->LoadText(Lines.join(QLatin1Char('\n')));
    Frame->ReadPrintData();
    EXPECT_EQ(
        Frame->PageHeaderLine(2, 3),
        QStringLiteral("Office: Springfield Family Practice - Patient: Chen, Linda Mei - Visit "
                       "Date: 03/04/2024 - Main Phone: (217) 555-0130 -  Page 2 of 3"));
    QTemporaryDir Dir;
    const QString Pdf = Dir.filePath(QStringLiteral("note.pdf"));
    int Pages = 0;
    {
        // The printer lives in this inner block, because the PDF must be finished and closed
        // before the external tools open it.
        QPrinter Printer(QPrinter::HighResolution);
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Pdf);
        Pages = Frame->PrintTo(Printer);
    }
    ASSERT_GE(Pages, 3);
    const QString Text = XtRun(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so the split may leave an empty piece after the
    // last page. That is why at least Pages entries are asked for, and not exactly that many.
    const QStringList PagesText = Text.split(QChar(0x0C));
    ASSERT_GE(PagesText.size(), Pages);
    for (int P = 0; P < Pages; ++P)
        // The text extraction joins the line's two blanks before "Page".
        EXPECT_TRUE(PagesText[P].contains(QRegularExpression(
            QStringLiteral("Main Phone: .* - +Page %1 of %2").arg(P + 1).arg(Pages))))
            << PagesText[P].left(300).toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("Patient: Chen, Linda")))
        << Text.left(300).toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("Befund 160: Rachen gerötet")));
    // The text check says nothing about the file's structure, so qpdf looks at that separately.
    EXPECT_TRUE(XtRun(QStringLiteral("qpdf"), {QStringLiteral("--check"), Pdf})
                    .contains(QStringLiteral("No syntax or stream encoding errors")));

    // Through the report: the header block above every page, numbered of the total.
    Frame->PrintEx();
    ASSERT_TRUE(Frame->Report());
    // A reference into the report's own pages, valid only until faxing replaces the report.
    const TRptDocument &Doc = Frame->Report()->frxReport->PreparedPages().Document();
    ASSERT_GE(Doc.Pages.size(), 3);
    const QString Header = Frame->EncounterHeader();
    for (int P = 0; P < Doc.Pages.size(); ++P) {
        QStringList Texts;
        for (const TRptItem &Item : Doc.Pages[P].Items)
            Texts << Item.Text;
        // The header has several lines, which the report may spread over items, so each line is
        // looked for on its own in the page's joined text.
        for (const QString &Line : Header.split(u'\n'))
            EXPECT_TRUE(Texts.join(u'\n').contains(Line))
                << P << Texts.mid(0, 3).join(u'|').toStdString();
        EXPECT_TRUE(
            Texts.contains(QStringLiteral("Page %1 of %2").arg(P + 1).arg(Doc.Pages.size())))
            << Texts.mid(0, 3).join(u'|').toStdString();
    }
    EXPECT_EQ(Frame->Report()->frxReport->Title, QStringLiteral("Encounter Note"));
    // Faxing makes a new report: the printed one's pages are gone with it.
    const qsizetype PrintedPages = Doc.Pages.size();
    // Faxing needs the document module's fax layer; with it, each page is handed over as its
    // own TIFF.
    EXPECT_EQ(MessageOf([&] { Frame->Fax(); }),
              QStringLiteral("Exception: ZOLTGlobals does not support IZOLTGlobalsFax!"));
    // Switches on the fax layer of the test's globals, which from now on collects the pages in
    // Faxed.
    FGlobals->ReceivingFaxes = true;
    Frame->Fax();
    ASSERT_EQ(FGlobals->Faxed.size(), PrintedPages);
    for (const QByteArray &Faxed : FGlobals->Faxed) {
        const QList<TTiffInfoPage> Info = TiffInfo(Faxed);
        // One page in each file, so the number of files equals the number of printed pages.
        ASSERT_EQ(Info.size(), 1);
        EXPECT_EQ(Info[0].Bits, 1);
        EXPECT_EQ(Info[0].Compression, QStringLiteral("CCITT Group 4"));
    }
    // Different bytes for the first two show that it was not the same page handed over twice.
    EXPECT_NE(FGlobals->Faxed[0], FGlobals->Faxed[1]);
    // The previews are top-level windows, so closing the host does not necessarily close them.
    // They are recognised by class name, which needs no header of theirs.
    for (QWidget *Window : QApplication::topLevelWidgets())
        if (Window->inherits("TfrmPreviewFastReport"))
            Window->close();
    Host->Close();
}

TEST_F(ExploreEncounters, TheActionsReachTheirWindowsAndDiscardAsksFirst) {
    TfrmExploreEncounters &Form = *Open(7);
    WaitForNote(Form);
    ASSERT_EQ(Form.FocusedEncounterID(), XtFollowUp);
    // The clinical summary's window, holding the focused encounter.
    EXPECT_TRUE(AnsweredBoxes([&] { Form.actClinicalSummary->trigger(); }).isEmpty());
    // The window is not returned by the action, so it is looked for among all widgets; only a
    // visible one counts.
    TfrmClinicalSummaryMain *Summary = nullptr;
    for (QWidget *W : QApplication::allWidgets())
        if (auto *Found = dynamic_cast<TfrmClinicalSummaryMain *>(W); Found && Found->isVisible())
            Summary = Found;
    ASSERT_TRUE(Summary);
    Summary->Close();
    // The billing report's options window, holding the focused encounter.
    Login().Values[QStringLiteral("Encounter Billing Report")] = 0xF;
    EXPECT_TRUE(AnsweredBoxes([&] { Form.actBillingReport->trigger(); }).isEmpty());
    TfrmBillingReportOptions *Billing = nullptr;
    for (QWidget *W : QApplication::allWidgets())
        if (auto *Found = dynamic_cast<TfrmBillingReportOptions *>(W); Found && Found->isVisible())
            Billing = Found;
    ASSERT_TRUE(Billing);
    // The options window has to hold the encounter that had the focus when the action was
    // triggered.
    EXPECT_EQ(Billing->EncounterID(), XtFollowUp);
    Billing->Close();

    // Discarding asks, marks the row and the list follows through 115.
    const int Loads = Form.Loads();
    const QStringList Boxes = AnsweredBoxes([&] {
        QTest::mouseClick(Form.tbrEncounters->widgetForAction(Form.actDiscard), Qt::LeftButton);
    });
    // One box only, the question before discarding; a second one would be an error message.
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = '%1'")
                       .arg(XtFollowUp)),
              QStringList{"D"});
    EXPECT_GT(Form.Loads(), Loads);
    // The discarded encounter stays in the list and keeps the focus, now with status "D", and it
    // can be neither discarded nor signed.
    EXPECT_EQ(Form.FocusedEncounterID(), XtFollowUp);
    EXPECT_EQ(Form.FocusedStatus(), QStringLiteral("D"));
    EXPECT_FALSE(Form.actDiscard->isEnabled());
    EXPECT_FALSE(Form.actSign->isEnabled());
    Form.Close();
}

TEST_F(ExploreEncounters, MergeOffersTheTemplatesAndMergesForThisPatientAndEncounter) {
    TfrmExploreEncounters &Form = *Open(7);
    WaitForNote(Form);
    ASSERT_EQ(Form.FocusedEncounterID(), XtFollowUp);
    Login().Values[QStringLiteral("Mail Merge Templates")] = 0xF;
    QTest::mouseClick(Form.tbrEncounters->widgetForAction(Form.actMerge), Qt::LeftButton);
    auto *Manager = Last<TfrmMailMergeManager>();
    ASSERT_NE(Manager, nullptr) << "the templates are offered to choose from";
    // The manager hands its choice back to the tab.
    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    // Hands over a choice directly, without picking a row in the manager; the empty string stands
    // where a template's key would be.
    Form.ZOLTSearchSelectResult(Manager, Variant(QString()), true, Cancel);
    auto *Execute = Last<TfrmMailMergeExecuteForm>();
    ASSERT_NE(Execute, nullptr);
    int Patient = 0;
    QString Encounter;
    // The parameters are told apart by their class. Both start values are ones the expectations
    // below reject, so a missing parameter makes the test fail.
    for (TZOLTMailMergeParam *Param : *Execute->Params) {
        if (auto *P = dynamic_cast<TMailMergeParamSinglePatient *>(Param))
            Patient = P->PatientID;
        if (auto *E = dynamic_cast<TMailMergeParamEncounter *>(Param))
            Encounter = E->EncounterID;
    }
    EXPECT_EQ(Patient, 7);
    EXPECT_EQ(Encounter, XtFollowUp);
    // Closed before the tab is deleted, which leaves the chooser as the window whose end is
    // checked.
    Execute->CloseExecuteForm();
    // The chooser still open goes with the tab, not after it.
    const QPointer<TfrmMailMergeManager> Chooser = Manager;
    delete &Form;
    EXPECT_TRUE(Chooser.isNull());
}
