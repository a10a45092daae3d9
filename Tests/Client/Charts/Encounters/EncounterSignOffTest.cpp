// Signing encounters against KVLocalServer: the sign-off's client code, the server's single
// transaction, frozen notes, unsigning into versions, the bulk run and stamped addenda.
#include "ChartsSuite.h"
#include "ZOLTSearchTestSupport.h"

#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "PatientDemoServer.h"
#include "ServerKeyGlobals.h"

#include "uEncounterAddendumEditor.h"
#include "uEncounterSignOff.h"
#include "KeyTyping.h"

#include "uObjectManagerInclude.h"
#include "uTaskInclude.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTMessageBox.h"

#include "KelButton.h"
#include "KelStatus.h"
#include "KVSvrCharts_Intf.h"
#include "ZOLT.DB.Lib.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"

#include "DA/DADataTable.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Checks signing, unsigning and addenda against a running local server, through the client's
// dialogs, through the server's services and with plain SQL on its database file. The suite starts
// one server whose stamping clock begins just before midnight, and adds users with different
// rights; the tests then act as one user or another by choosing the session they pass to Svc or
// ObjMan. The database is shared by the tests, so those that sign an encounter unsign it again
// before they end. The addendum test has to run first, because it counts on the clock's first
// reading.
const QString SignEncA = QStringLiteral("C0000000000000000000000000000002");
const QString SignEncB = QStringLiteral("C0000000000000000000000000000003");
const QString SignEncSigned = QStringLiteral("C0000000000000000000000000000001");

// An open note editor of an encounter: closed by the sign task's completion (138).
class TTestNoteEditor : public TfrmZOLTForm {
public:
    TTestNoteEditor(QString EncounterID, QStringList &Log)
        : TfrmZOLTForm(nullptr)
        , FEncounterID(std::move(EncounterID))
        , FLog(Log) {}
    // The base class handles the message first. Param1 is a pointer whose type depends on the
    // message number, so each branch casts it only after checking Msg.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg == TaskMessages::Complete) {
            auto *Notifier = reinterpret_cast<TTaskNotifier *>(Param1);
            FLog << QStringLiteral("138 %1 %2").arg(Notifier->TaskType, Notifier->DetailID);
            // Logged before closing, so an editor that closes still has its 138 in the list. An
            // editor of another encounter stays open and goes on to receive 114.
            if (Notifier->DetailID == FEncounterID)
                Close();
        } else if (Msg == 114) {
            FLog << QStringLiteral("114 ") + reinterpret_cast<TGUIDNotifier *>(Param1)->ID;
        }
    }

private:
    QString FEncounterID;
    // A reference to the test's own list, which has to outlive the editor.
    QStringList &FLog;
};

class EncounterSignOff : public TChartsSuite {
protected:
    // Each reading of the server's stamping clock is 200 ms after the one before.
    static void SetUpTestSuite() {
        // The server is created here because it needs the clock arguments: the first stamp reads
        // 23:59:59.900, the second 00:00:00.100 of the next day.
        Server = new LocalServerFixture(LocalServerFixture::DefaultProgram(),
                                        {QStringLiteral("--clock-start"),
                                         QStringLiteral("2026-03-04T23:59:59.900"),
                                         QStringLiteral("--clock-step"), QStringLiteral("200")});
        Admin = new LocalServerLogin::TSession(*Server);
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        // Has no WHERE clause, so it clears the forced password change for every user.
        File.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
        File.Exec(QStringLiteral("INSERT OR IGNORE INTO UserGroups (GroupID, GroupName) VALUES "
                                 "(2, 'Signers'), (3, 'Readers')"));
        // Group 2 gets 17 for signing and unsigning, group 3 only 1 for signing. With these rows
        // the server lets "signer" sign and refuses "viewer".
        File.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, "
                                 "PermissionKey, PermissionValue) VALUES (2, 'SIGNOBJECTS', 17), "
                                 "(2, 'UNSIGNOBJECTS', 17), (3, 'SIGNOBJECTS', 1)"));
        // User 21 appears again as signer and unsigner in the version rows. Both added users share
        // the administrator's password, so the tests log them in with AdministratorPassword.
        LocalServerLogin::AddUserWithAdministratorPassword(File, 21, QStringLiteral("signer"), 2);
        LocalServerLogin::AddUserWithAdministratorPassword(File, 23, QStringLiteral("viewer"), 3);
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        Login().UserID = 1;
        Login().Values[QStringLiteral("Patients")] = 0xF;
        Login()
            .AddConfig(QStringLiteral("Application"))
            ->AddConfigItem(QStringLiteral("UseChartNumber"), false);
        // This is the right as the client sees it. The server decides by its own GroupPermissions
        // rows, so changing one side does not change the other.
        Login().Values[QStringLiteral("SIGNOBJECTS")] = 17;
        Login().Values[QStringLiteral("EncounterAddendum")] = 15;
        // The object manager belongs to the form class, not to one form, so it is set before a
        // form is made and cleared in TearDown.
        TfrmEncounterSignOff::SetObjMan(ObjMan(*Admin));
        // Resets the status only. Signing also stamps the signer, freezes the note and completes
        // tasks, and this statement undoes none of that; a test that signs has to call
        // UnsignEncounter itself.
        Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'N' WHERE EncounterID IN "
                            "('%1', '%2')")
                 .arg(SignEncA, SignEncB));
    }
    void TearDown() override {
        TfrmEncounterSignOff::SetObjMan({});
        // The bulk test's renderer captures local variables by reference, so it must not stay set
        // for the next test.
        TfrmEncounterSignOff::SetNoteRenderer({});
        TLocalServerSuite::TearDown();
    }
    // Builds the client's object manager from three services on the same session, so whatever it
    // stores or deletes is done as that session's user.
    static TInterfacePtr<IZOLTObjMan> ObjMan(const LocalServerLogin::TSession &Session) {
        return TInterfacePtr<IZOLTObjMan>(NewInterfaced<TZOLTObjectManagerClientLegacyWrapper>(
            CoObjManSvc::Create(Session.Message, Session.Channel),
            CoTmpFileStorageSvc::Create(Session.Message, Session.Channel),
            CoServerToClientFileTransferQueueSvc::Create(Session.Message, Session.Channel)));
    }
    // The server takes the acting user from the session, so the argument decides who signs or
    // unsigns.
    static TInterfacePtr<IEncounterSvc> Svc(const LocalServerLogin::TSession &Session) {
        return CoEncounterSvc::Create(Session.Message, Session.Channel);
    }
    // An unsigned encounter of the demo with its signatures' traces gone, reset by the
    // server's own unsign when signed.
    // Whether a statement of a plain connection to the database goes through.
    static bool Runs(const QString &Sql) {
        const QString Name = QStringLiteral("EncounterSignOffPlain");
        bool Done = false;
        {
            // The database handle and the query live in this inner block because Qt wants every
            // copy of a connection gone before removeDatabase is called.
            QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
            Db.setDatabaseName(Server->DatabaseFile());
            Db.open();
            QSqlQuery Query(Db);
            // exec returns false for any SQL error, a misspelt column included, so the statements
            // passed in have to keep step with the schema.
            Done = Query.exec(Sql);
        }
        QSqlDatabase::removeDatabase(Name);
        return Done;
    }
    static void StoreNote(const QString &EncounterID) {
        TMemoryStream Stream;
        Stream.Write("note", 4);
        // Writing left the position at 4; without going back to 0 there would be nothing left to
        // read from it.
        Stream.SetPosition(0);
        // The note is stored under the encounter's own ID, which is where signing looks for it.
        ASSERT_TRUE(ObjMan(*Admin)->AddObject(EncounterID, &Stream, nullptr,
                                              TObjectManagerConstsDataType::RichView,
                                              TObjectManagerConstsCompression::None));
    }
};

} // namespace

// First of the suite: the clock's first reading is 23:59:59.9, its second 200 ms later.
TEST_F(EncounterSignOff, AnAddendumGetsTheServersAuthorDateAndTimeFromOneReadingAndStaysAsItIs) {
    // Starts the count at 1, so the 2 expected further down can only come from the server adding
    // one for the new addendum.
    Exec(QStringLiteral("UPDATE ChEncntr SET ADDENDUMCOUNT = 1 WHERE EncounterID = '%1'")
             .arg(SignEncSigned));
    PatientPassRec Patient;
    Patient.PatientID = 7;
    Patient.PatientName = QStringLiteral("Chen, Linda Mei");
    TfrmEncounterAddendumEditor &Editor = *TfrmEncounterAddendumEditor::AddEncounterAddendum(
        SignEncSigned, TDateTime(45250.5), Patient, nullptr);
    EXPECT_EQ(Editor.lblPatient->text(), "Creating addendum for patient: 7 - Chen, Linda Mei");
    EXPECT_TRUE(Editor.lblEncounterDateTime->text().startsWith("Encounter Date/Time: "));
    // What the client sends as author and moment is not what is kept.
    Editor.tblMain->FieldByName(QStringLiteral("USERID"))->SetAsInteger(99);
    TypeText(Editor.mmoAddendum, QStringLiteral("Résultats revus — ok"));
    Editor.SaveChanges();
    const QString ID = Editor.PKValue();
    // Adding 2415018.5 turns a day number counted from 30 December 1899 into the Julian day that
    // SQLite's date() reads. The time is a fraction of a day, and times 864000 gives tenths of a
    // second: 23:59:59.9 is 863999. A time taken from a second clock reading would give 1 beside
    // the old date.
    EXPECT_EQ(Rows(QStringLiteral("SELECT USERID, date(ADDENDUMDATE + 2415018.5), "
                                  "round(ADDENDUMTIME * 864000), ADDENDUMTEXT FROM "
                                  "CHENCNTRADDENDUM WHERE ADDENDUMID = '%1'")
                       .arg(ID)),
              QStringList{"1|2026-03-04|863999|Résultats revus — ok"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT ADDENDUMCOUNT FROM ChEncntr WHERE EncounterID = '%1'")
                       .arg(SignEncSigned)),
              QStringList{"2"});
    // Insert-only, whichever way a change comes.
    for (const QString &Sql :
         {QStringLiteral("UPDATE CHENCNTRADDENDUM SET ADDENDUMTEXT = 'x' WHERE ADDENDUMID = '%1'"),
          QStringLiteral("DELETE FROM CHENCNTRADDENDUM WHERE ADDENDUMID = '%1'"),
          QStringLiteral("INSERT INTO CHENCNTRADDENDUM (ADDENDUMID, ENCOUNTERID) VALUES "
                         "('%1x', 'C0000000000000000000000000000001')")})
        EXPECT_FALSE(Runs(Sql.arg(ID))) << Sql.toStdString();
    // The text has to be as typed after all three attempts. The refused INSERT used the ID with an
    // "x" added, so a duplicate key cannot be what stopped it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ADDENDUMTEXT FROM CHENCNTRADDENDUM WHERE ADDENDUMID = "
                                  "'%1'")
                       .arg(ID)),
              QStringList{"Résultats revus — ok"});
}

TEST_F(EncounterSignOff, TheWarningSitsInARoundedBoxOfTheHintColourWithItsPictureAndTexts) {
    TfrmEncounterSignOff Form(nullptr);
    Form.show();
    // Lets the dialog lay itself out and paint before its picture and positions are taken.
    Application().ProcessMessages();
    QWidget &Shape = *Form.shpWarning;
    const QColor Hint = Shape.palette().color(QPalette::ToolTipBase);
    const QImage Seen = Form.grab().toImage();
    // The corner checks mean something only if the dialog's background differs from the hint
    // colour, so the test stops here if both are equal.
    ASSERT_NE(Seen.pixelColor(2, 2), Hint);
    // The picture is of the whole form, so the box's position is mapped from its own coordinates
    // to the form's.
    const QRect Box(Shape.mapTo(&Form, QPoint(0, 0)), Shape.size());
    ASSERT_GT(Box.width(), 100);
    ASSERT_GT(Box.height(), 40);
    // The corners are the dialog's, the edges' middles the box's.
    for (const QPoint &Corner :
         {Box.topLeft(), Box.topRight(), Box.bottomLeft(), Box.bottomRight()})
        EXPECT_NE(Seen.pixelColor(Corner), Hint) << Corner.x() << "," << Corner.y();
    // Three pixels in from the middle of each edge, which is past a thin border and far from the
    // rounded corners.
    for (const QPoint &Inside :
         {QPoint(Box.left() + 3, Box.center().y()), QPoint(Box.right() - 3, Box.center().y()),
          QPoint(Box.center().x(), Box.top() + 3), QPoint(Box.center().x(), Box.bottom() - 3)})
        EXPECT_EQ(Seen.pixelColor(Inside), Hint) << Inside.x() << "," << Inside.y();
    // Picture and texts inside it, the picture first.
    const auto *Picture = Shape.findChild<QLabel *>(QStringLiteral("imgWarning"));
    ASSERT_NE(Picture, nullptr);
    EXPECT_FALSE(Picture->pixmap().isNull());
    // geometry() is relative to the parent widget, so comparing it with the box's rect() holds
    // only while the labels are direct children of the box.
    for (const QWidget *Part :
         {static_cast<const QWidget *>(Picture), static_cast<const QWidget *>(Form.lblWarning),
          static_cast<const QWidget *>(Form.lblWarningText)})
        EXPECT_TRUE(Shape.rect().contains(Part->geometry())) << Part->objectName().toStdString();
    EXPECT_LT(Picture->geometry().right(), Form.lblWarning->geometry().left());
    EXPECT_EQ(Form.lblWarning->text(), "WARNING!");
    EXPECT_TRUE(Form.lblWarningText->isVisible());
}

TEST_F(EncounterSignOff, SigningStoresTheNoteStampsTheServersUserAndTimeAndClosesTheEditor) {
    // Gives the encounter a task of its own, so that signing has something to complete. The later
    // DISTINCT query expects a single "C", so no task of this encounter may be left in another
    // status.
    Exec(QStringLiteral("INSERT OR REPLACE INTO Tasks (TASKID, TASKTYPE, USERID, PATIENTID, "
                        "DETAILID) VALUES ('5A000000000000000000000000000001', 'CSN', 1, 7, '%1')")
             .arg(SignEncA));
    // The encounter's editor closes on 138; another window sees 138, then 114.
    QStringList Log, OtherLog;
    // Closing may also destroy the editor. QPointer turns null in that case, so the check below
    // accepts an editor that is gone as well as one that is hidden.
    QPointer<TTestNoteEditor> Editor = new TTestNoteEditor(SignEncA, Log);
    Editor->Show();
    QPointer<TTestNoteEditor> Other = new TTestNoteEditor(SignEncB, OtherLog);
    Other->Show();
    TfrmEncounterSignOff Form(nullptr);
    // No note renderer is set in this test, so the dialog has to produce the note by itself.
    Form.DoSignOff(SignEncA);
    EXPECT_EQ(Log, QStringList({"138 CSN " + SignEncA}));
    EXPECT_EQ(OtherLog, QStringList({"138 CSN " + SignEncA, "114 " + SignEncA}));
    // Closing finishes in two steps: pending events are handled first, then the released forms are
    // freed.
    Application().ProcessMessages();
    FreeReleased();
    EXPECT_TRUE(!Editor || !Editor->isVisible());
    // The exact moment is not known here, so the query only checks its form: a date above 0 and a
    // time below 1, that is, a fraction of a day.
    const QStringList Signed =
        Rows(QStringLiteral("SELECT ENCOUNTERSTATUS, SIGNEDUSERID, SIGNEDDATE > 0, SIGNEDTIME < "
                            "1 FROM ChEncntr WHERE EncounterID = '%1'")
                 .arg(SignEncA));
    EXPECT_EQ(Signed, QStringList{"S|1|1|1"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT TASKSTATUS FROM Tasks WHERE DETAILID = '%1'")
                       .arg(SignEncA)),
              QStringList{"C"});
    // Stored as rich-text data, compressed, and frozen.
    EXPECT_EQ(Rows(QStringLiteral("SELECT o.ObjTypeID, (SELECT group_concat(p.ObjCompID) FROM "
                                  "ObjManParts p WHERE p.ObjManID = o.ObjManID), f.ObjManID IS NOT "
                                  "NULL FROM ObjManObjects o LEFT JOIN ObjManFrozen f USING "
                                  "(ObjManID) WHERE o.ObjManID = '%1'")
                       .arg(SignEncA)),
              QStringList{"11|1|1"});

    // Signed once: the dialog says so, the server refuses a second signature.
    EXPECT_EQ(AnsweredBoxes([&] { EXPECT_THROW(SignOffEncounter(SignEncA, nullptr), EAbort); }),
              QStringList{"This encounter has already been signed."});
    // Calls the service directly, without the dialog, to show that the server makes this check on
    // its own.
    EXPECT_EQ(LocalServerLogin::Raised([&] { Svc(*Admin)->SignEncounter(SignEncA); }),
              "EROException: This encounter has already been signed.");
    // Frozen: the note, the sections and the values take no writes, however they come.
    EXPECT_EQ(LocalServerLogin::Raised([&] {
                  ObjMan(*Admin)->DeleteObject(SignEncA);
              }).contains(QStringLiteral("signed object")),
              true);
    {
        // These go straight to the database file, past the server's code. SQLite fires triggers
        // per row, and a statement that matches no row succeeds, so each one needs a matching row
        // in the demo data to be refused.
        for (const char *Sql :
             {"UPDATE ChBridge SET TEMPLATEBROKERLABEL = 'x' WHERE OWNERID = "
              "'C0000000000000000000000000000002'",
              "DELETE FROM ChTmpVal WHERE BRIDGEID = 'B2000000000000000000000000000001'",
              "DELETE FROM ChOrder WHERE ENCOUNTERID = 'C0000000000000000000000000000002'",
              "DELETE FROM ObjManObjects WHERE ObjManID = 'C0000000000000000000000000000002'"})
            EXPECT_FALSE(Runs(QLatin1String(Sql))) << Sql;
    }
    Svc(*Admin)->UnsignEncounter(SignEncA);
}

TEST_F(EncounterSignOff, TheServerRefusesWithoutTheRightADiscardedOneOrNoStoredNote) {
    LocalServerLogin::TSession Viewer(*Server, QStringLiteral("viewer"),
                                      LocalServerLogin::AdministratorPassword(*Server));
    ASSERT_TRUE(Viewer.LoggedIn);
    // With a note in place, the missing right is the only thing left to stop the viewer.
    StoreNote(SignEncB);
    EXPECT_EQ(LocalServerLogin::Raised([&] { Svc(Viewer)->SignEncounter(SignEncB); }),
              "EZOLTPermissionDenied: You do not have permission to do this task.");
    // A discarded encounter stays so: one of its own is discarded for this.
    const QString Discarded = QStringLiteral("C0000000000000000000000000000099");
    Exec(QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERSTATUS) VALUES "
                        "('%1', 7, 'N')")
             .arg(Discarded));
    // Stored while the encounter is still open, so the refusal below is about the discarded status
    // and not about a missing note.
    StoreNote(Discarded);
    Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'D' WHERE EncounterID = '%1'")
             .arg(Discarded));
    EXPECT_EQ(LocalServerLogin::Raised([&] { Svc(*Admin)->SignEncounter(Discarded); }),
              "EROException: A discarded encounter cannot be signed.");
    // Takes away the note stored above; the encounter is now open and the user has the right,
    // which leaves only the missing note.
    ObjMan(*Admin)->DeleteObject(SignEncB);
    EXPECT_EQ(LocalServerLogin::Raised([&] { Svc(*Admin)->SignEncounter(SignEncB); }),
              "EROException: The encounter's note must be stored before it is signed.");
    EXPECT_EQ(Svc(*Admin)->GetEncounterStatus(SignEncB), "N");
    // An unknown ID gives an empty status, not an exception.
    EXPECT_EQ(Svc(*Admin)->GetEncounterStatus(QStringLiteral("nothing")), "");
}

TEST_F(EncounterSignOff, TwoSessionsSigningAtOnceGiveOneSignature) {
    // Shows that the second user can log in before the threads start; the threads do not use this
    // session.
    LocalServerLogin::TSession Signer(*Server, QStringLiteral("signer"),
                                      LocalServerLogin::AdministratorPassword(*Server));
    ASSERT_TRUE(Signer.LoggedIn);
    StoreNote(SignEncB);
    // Each thread writes its own string, and both are read only after the joins, so no lock is
    // needed.
    QString First, Second;
    // Each thread its own session and connection, made there.
    auto SignAs = [](const QString &User, QString &Result) {
        LocalServerLogin::TSession Session(*Server, User,
                                           LocalServerLogin::AdministratorPassword(*Server));
        // Raised returns the exception's text, or a text with "no exception" when the call went
        // through; the counts below tell winner and loser apart by that.
        Result = LocalServerLogin::Raised([&] { Svc(Session)->SignEncounter(SignEncB); });
    };
    std::thread A([&] { SignAs(QStringLiteral("admin"), First); });
    std::thread B([&] { SignAs(QStringLiteral("signer"), Second); });
    A.join();
    B.join();
    // Either thread may win. What counts is one success and one refusal, so the results are
    // counted without regard to order.
    EXPECT_EQ(QStringList({First, Second}).filter(QStringLiteral("no exception")).size(), 1);
    EXPECT_EQ(QStringList({First, Second}).filter(QStringLiteral("already been signed")).size(), 1);
    // The winner may be either user; the administrator's session can unsign for both.
    Svc(*Admin)->UnsignEncounter(SignEncB);
}

TEST_F(EncounterSignOff, UnsigningKeepsEachSignedNoteAsAVersionAndNeedsTheSignerOrAnAdministrator) {
    LocalServerLogin::TSession Signer(*Server, QStringLiteral("signer"),
                                      LocalServerLogin::AdministratorPassword(*Server));
    ASSERT_TRUE(Signer.LoggedIn);
    // Earlier tests may already have left versions of this encounter, so the new ones are numbered
    // from the count found here: with 1 present, they are 2 and 3.
    const int Before = Rows(QStringLiteral("SELECT count(*) FROM ChEncntrSignedNotes WHERE "
                                           "ENCOUNTERID = '%1'")
                                .arg(SignEncB))
                           .value(0)
                           .toInt();
    StoreNote(SignEncB);
    Svc(*Admin)->SignEncounter(SignEncB);
    // This user does hold the unsign right, so the refusal comes from the rule about who signed.
    EXPECT_EQ(LocalServerLogin::Raised([&] { Svc(Signer)->UnsignEncounter(SignEncB); }),
              "EZOLTPermissionDenied: Only the signer or an administrator may unsign this "
              "encounter.");
    Svc(*Admin)->UnsignEncounter(SignEncB);
    EXPECT_EQ(Svc(*Admin)->GetEncounterStatus(SignEncB), "N");
    // Signed again by the other user, who may then unsign it.
    StoreNote(SignEncB);
    Svc(Signer)->SignEncounter(SignEncB);
    Svc(Signer)->UnsignEncounter(SignEncB);
    const QString First = QString::number(Before + 1), Second = QString::number(Before + 2);
    // Each row reads version, object, signer, unsigner, frozen entries, stored parts. Starting
    // from no versions, the first is "1|ID.v1|1|1|1|1" and the second "2|ID.v2|21|21|1|1". Each
    // version has its own object, which stays frozen although the encounter is open again.
    EXPECT_EQ(Rows(QStringLiteral("SELECT VERSIONNO, OBJMANID, SIGNEDUSERID, UNSIGNEDUSERID, "
                                  "(SELECT count(*) FROM ObjManFrozen f WHERE f.ObjManID = "
                                  "v.OBJMANID), (SELECT count(*) FROM ObjManParts p WHERE "
                                  "p.ObjManID = v.OBJMANID) FROM ChEncntrSignedNotes v WHERE "
                                  "ENCOUNTERID = '%1' AND VERSIONNO > %2 ORDER BY VERSIONNO")
                       .arg(SignEncB)
                       .arg(Before)),
              QStringList({First + "|" + SignEncB + ".v" + First + "|1|1|1|1",
                           Second + "|" + SignEncB + ".v" + Second + "|21|21|1|1"}));
}

TEST_F(EncounterSignOff, BulkSignOffAsksNothingWithoutEncountersAndStopsAfterTheOneBeingSigned) {
    TfrmEncounterSignOff::SetNoteRenderer([](const QString &) { return QByteArray("note"); });
    // Answers Yes to the status control's questions. The handler is global, so the one it replaces
    // is kept and put back at the end.
    const TKelStatusMessageBox Previous =
        SetKelStatusMessageBox([](const QString &, bool) { return mrYes; });
    // Prepare gets the new form before the run starts, so a test can hook into a form that exists
    // only inside this function.
    auto Run = [](const std::function<void(TfrmEncounterSignOff &)> &Prepare) {
        TfrmEncounterSignOff Form(nullptr);
        Form.stsBulk->SetWaitWhenFinished(false);
        Prepare(Form);
        QStringList Boxes = AnsweredBoxes([&] { Form.BulkSignOff(); });
        // The final status message is added after the boxes, so a result with a single entry means
        // that no box came up.
        return Boxes << Form.stsBulk->StatusMessage();
    };
    // Without a linked provider the run has to stop before it looks for encounters.
    Exec(QStringLiteral("UPDATE Users SET DETAILID = 0 WHERE UserID = 1"));
    EXPECT_EQ(Run([](TfrmEncounterSignOff &) {}).first(),
              "The current user is not a provider or not linked to a provider.  Please log in "
              "using a provider account to use the bulk sign off.");
    Exec(QStringLiteral("UPDATE Users SET DETAILID = 2 WHERE UserID = 1"));
    // The provider's other open encounters of the demo wait aside, partially signed.
    Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'P' WHERE EncounterID = '1' OR "
                        "EncounterID LIKE 'C9%'"));
    // With these two set to "P" as well, the provider has nothing left in status "N", and
    // partially signed encounters are not offered.
    Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'P' WHERE EncounterID IN ('%1', "
                        "'%2')")
             .arg(SignEncA, SignEncB));
    EXPECT_EQ(Run([](TfrmEncounterSignOff &) {}),
              QStringList{"This provider has no unsigned encounters."});

    // Two to sign; the user aborts while the first is being signed.
    Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'N' WHERE EncounterID IN ('%1', "
                        "'%2')")
             .arg(SignEncA, SignEncB));
    QStringList Rendered;
    const QStringList Shown = Run([&](TfrmEncounterSignOff &Form) {
        TfrmEncounterSignOff::SetNoteRenderer([&](const QString &ID) {
            Rendered << ID;
            // Aborts while the first note is being made. That encounter is still signed, and the
            // renderer is not called for the second.
            Form.stsBulk->Abort();
            return QByteArray("note");
        });
    });
    EXPECT_EQ(Shown, QStringList({"This will bulk sign 2 encounters for this provider.  There is "
                                  "no undo for this operation.  Are you sure you want to sign ALL "
                                  "open encounters?",
                                  "Operation aborted - encounter notes already signed by this "
                                  "operation remained signed."}));
    ASSERT_EQ(Rendered.size(), 1);
    EXPECT_EQ(Svc(*Admin)->GetEncounterStatus(Rendered[0]), "S");
    // Which of the two comes first is left open, so the unsigned one is worked out from the one
    // that was rendered.
    EXPECT_EQ(Svc(*Admin)->GetEncounterStatus(Rendered[0] == SignEncA ? SignEncB : SignEncA), "N");
    Svc(*Admin)->UnsignEncounter(Rendered[0]);
    // Puts the encounters that were set aside back to open, for the tests that share this
    // database.
    Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'N' WHERE EncounterID = '1' OR "
                        "EncounterID LIKE 'C9%'"));
    Exec(QStringLiteral("UPDATE Users SET DETAILID = 0 WHERE UserID = 1"));
    SetKelStatusMessageBox(Previous);
}
