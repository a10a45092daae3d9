// The referral editor against the local server, driven with keys and clicks: its types, lists,
// checks, staff task, notes menu, the delete and the encounter plan's buttons.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "TestLogFile.h"
#include "UiTestSupport.h"

#include "uEncounterPlan.h"
#include "uReferralEditor.h"

#include "uTaskInclude.h"
#include "uTasksSvcClient.h"

#include "uDropDownEditor.h"
#include "uDropDownManager.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"

#include "KVSvrCore_Intf.h"
#include "KelButton.h"
#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"
#include "ZOLTDBTimeEdit.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The leading 0E, 0R and 0T tell the records apart, and 0E is also what the fixture's LIKE '0E%'
// deletes go by. An encounter added under another prefix would outlive SetUp, and so would its
// referrals, since ChOrdRef is cleaned by ENCOUNTERID and not by REFERRALID.
const QString RtEncounter = QStringLiteral("0E000000000000000000000000000001");
const QString RtReferral = QStringLiteral("0R000000000000000000000000000001");
const QString RtTask = QStringLiteral("0T000000000000000000000000000001");
const QString RtNotesType = QStringLiteral("E04CC62C53BD4485BE4AD9192D021EC1");
// SetUp makes this the session user, so it is the 601 expected in USERID, FROMUSERID and
// APPOINTMENTUSERID. It differs from the 602 that owns the foreign note in the notes menu test.
constexpr int RtUser = 601;

// Run statement by statement before each test, and the order matters. The triggers go first: a
// test that stopped before its own DROP would leave RtTaskKept behind, and that could abort the
// DELETE on Tasks below. The rows are chosen in pairs: location 901 is active and 902 is not;
// provider 901 is active, while 902 is inactive although his location 901 is active, so a list
// that filtered by location alone would still show him.
const char *const RtFixtureSql[] = {
    "DROP TRIGGER IF EXISTS RtTaskKept",
    "DROP TRIGGER IF EXISTS RtUpdateRefused",
    "DROP TRIGGER IF EXISTS RtInsertRefused",
    "DELETE FROM ChOrdRef WHERE ENCOUNTERID LIKE '0E%'",
    "DELETE FROM Tasks WHERE TASKTYPE = 'IRF'",
    "DELETE FROM ChEncntr WHERE EncounterID LIKE '0E%'",
    "DELETE FROM DropDown WHERE DROPDOWNID LIKE 'RN%' OR DROPDOWNTYPEID = "
    "'E04CC62C53BD4485BE4AD9192D021EC1'",
    "DELETE FROM ReferDoc WHERE REFERDOCTORID >= 900",
    "DELETE FROM ReferLoc WHERE REFERLOCATIONID >= 900",
    "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERSTATUS) VALUES "
    "('0E000000000000000000000000000001', 7, 45000, 'N')",
    "INSERT INTO ReferLoc (REFERLOCATIONID, REFERLOCATIONNAME, REFERLOCATIONINACTIVE) VALUES "
    "(901, 'Lakeside Clinic', 'F'), (902, 'Old Annex', 'T')",
    "INSERT INTO ReferDoc (REFERDOCTORID, REFERLOCATIONID, FIRSTNAME, LASTNAME, REFERFIELD, "
    "REFERDOCTORINACTIVE) VALUES (901, 901, 'Ana', 'Łukasiewicz', 'Cardiology', 'F'), "
    "(902, 901, 'Bob', 'Zimmer', 'Dermatology', 'T')",
};

// The referral and task messages as the open windows hear them.
class TReferralMessageRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // Writes a line per message, number first: "131 encounter referral" for a saved referral, 132
    // for a deleted one, and "138 task", "135 task" or "136 task" for a task completed, modified
    // or deleted. The parameters are bare pointers whose type follows from Msg, so the casts are
    // valid only inside their branch. A new message with another notifier type needs a branch of
    // its own.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg == EncounterPlanMessages::ReferralSaved ||
            Msg == EncounterPlanMessages::ReferralDeleted)
            Heard << QStringLiteral("%1 %2 %3")
                         .arg(Msg)
                         .arg(reinterpret_cast<TGUIDNotifier *>(Param1)->ID,
                              reinterpret_cast<TGUIDNotifier *>(Param2)->ID);
        else if (Msg == TaskMessages::Complete || Msg == TaskMessages::Deleted ||
                 Msg == TaskMessages::Modified)
            Heard << QStringLiteral("%1 %2").arg(Msg).arg(
                reinterpret_cast<TTaskNotifier *>(Param1)->TaskID);
    }
    // Kept in order of arrival and mostly compared as a whole list, so an unexpected extra message
    // fails a test just as a missing one does.
    QStringList Heard;
};

// Completes the task of 138 on the server and tells every window with 135, as the main window.
class TRtTaskCompleter : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // The editor's save leads to 138, and this window answers while that message is still being
    // handled. Its own 135 cannot set it off again, because the guard lets nothing but 138
    // through. Param1 is passed on as it came, so listeners to 135 read the same TaskID.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg != TaskMessages::Complete || !Param1)
            return;
        TTasksSvcClient Client;
        Client.TasksSvc()->CompleteTask(reinterpret_cast<TTaskNotifier *>(Param1)->TaskID);
        AppMessage(this, QString(), TaskMessages::Modified, Param1, 0);
    }
};

// Gives the tests one open recorder window, one encounter of patient 7 and helpers that open the
// editor and read back the stored rows. The tests share a server and its database, so a row
// written by one stays there for the next unless RtFixtureSql removes it.
class ReferralEditorEndToEnd : public TChartsSuiteOf<TServerKeyGlobals<TChartsNotingGlobals>> {
protected:
    // Runs once for the suite, after the base has its server up. The patients, doctors and
    // specialties that the tests take for granted are not in RtFixtureSql, which adds just the
    // encounter, locations and providers.
    static void SetUpTestSuite() {
        TChartsSuiteOf::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    // The base goes first, since everything after it uses its globals, session and login. The
    // recorder is opened after the SQL, and the audit entries are emptied last: that list is
    // static, so entries of an earlier test would otherwise be counted in this one.
    void SetUp() override {
        TChartsSuiteOf::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        // All four low bits of the Encounters right are granted. The delete test takes one of them
        // away again to see the refusal.
        Login().Values[QStringLiteral("Encounters")] = 0xF;
        Login().UserID = RtUser;
        LoadProgramPlugIns();
        // The statements hold UTF-8 text, the Ł of Łukasiewicz among it, hence fromUtf8 rather
        // than a Latin-1 conversion.
        for (const char *Sql : RtFixtureSql)
            Exec(QString::fromUtf8(Sql));
        Recorder = TfrmZOLTForm::CreateMDI<TReferralMessageRecorder>(FOwner.get());
        TChartsNotingLogging::Entries().clear();
    }

    // Opens a new referral for patient 7 and doctor 3, the values later expected in PATIENTID and
    // DOCTORID. The window is looked up afterwards with Last, so the result is null when none was
    // opened and callers assert on it first. The namespace has to be written out, because this
    // member hides the free function of the same name.
    TfrmReferralEditor *AddReferral() {
        uReferralEditor::AddReferral(RtEncounter, 7, 3, nullptr);
        TfrmReferralEditor *Editor = Last<TfrmReferralEditor>();
        if (Editor)
            ShowActive(*Editor);
        return Editor;
    }
    // Stores a referral under the fixed key RtReferral, so a test can call it once. The
    // description is 'Zimmer, Bob' whatever ReferID says, even for 901, who is Łukasiewicz; a
    // description the editor has rewritten is therefore easy to tell from the stored one.
    static void InsertReferral(const char *Type, int ReferID, const char *Status) {
        Exec(QStringLiteral("INSERT INTO ChOrdRef (REFERRALID, ENCOUNTERID, PATIENTID, DOCTORID, "
                            "REFERTYPE, REFERID, REFERDESCRIPTION, REFERPRIORITY, REFERTIMEFRAME, "
                            "APPOINTMENTSTATUS) VALUES ('%1', '%2', 7, 3, '%3', %4, 'Zimmer, "
                            "Bob', '2', 'W', '%5')")
                 .arg(RtReferral, RtEncounter, QLatin1String(Type))
                 .arg(ReferID)
                 .arg(QLatin1String(Status)));
    }
    // An open staff task tied to the referral by DETAILID, which is the column Tasks() searches.
    // It needs no referral row to exist, but the tests insert that first.
    static void InsertTask() {
        Exec(QStringLiteral("INSERT INTO Tasks (TASKID, TASKTYPE, USERID, PATIENTID, DETAILID, "
                            "TASKSTATUS) VALUES ('%1', 'IRF', 0, 7, '%2', 'O')")
                 .arg(RtTask, RtReferral));
    }
    // Returns the most recent editor, whether the call opened it or found it open already; a
    // second call for the same referral can thus be compared with the first by pointer.
    static TfrmReferralEditor *EditReferral() {
        uReferralEditor::EditReferral(RtReferral);
        TfrmReferralEditor *Editor = Last<TfrmReferralEditor>();
        if (Editor)
            ShowActive(*Editor);
        return Editor;
    }
    // Judges the save by its effect: a refused or failed save leaves the changes pending, so
    // Modified() stays true and the result is false. On an editor without changes it returns true
    // whatever the click did, so change something before calling it.
    static bool ClickSave(TfrmReferralEditor *Editor) {
        QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
        return !Editor->Modified();
    }
    // Gives the stored values of the list, such as "901", not the names the user sees. Those come
    // from ShowText, which turns the same entry into "Łukasiewicz, Ana - Cardiology".
    static QStringList Items(TDBComboBox *Combo) {
        QStringList List;
        for (int I = 0; I < Combo->Items()->Count(); ++I)
            List << Combo->Items()->Strings(I);
        return List;
    }
    // One string per task, its columns joined by a bar. "IRF|0|7|3|O|601" reads: type IRF, user 0,
    // patient 7, doctor 3, status O, sent by user 601. An empty list means that the referral has
    // no task.
    static QStringList Tasks(const QString &ReferralID) {
        return Rows(QStringLiteral("SELECT TASKTYPE, USERID, PATIENTID, DOCTORID, TASKSTATUS, "
                                   "FROMUSERID FROM Tasks WHERE DETAILID = '%1'")
                        .arg(ReferralID));
    }

    // Created in SetUp with FOwner as its owner, so the tests use it but do not delete it.
    TReferralMessageRecorder *Recorder = nullptr;
};

TEST_F(ReferralEditorEndToEnd, ANewReferralsTypesChecksAndItsSingleStaffTask) {
    TfrmReferralEditor *Editor = AddReferral();
    ASSERT_TRUE(Editor);
    // The defaults are read before any key or click, so they come from opening the editor alone:
    // provider, priority 2, no stated timeframe, and status P, which goes with the staff task
    // button.
    EXPECT_EQ(Field(Editor, "REFERTYPE"), QStringLiteral("P"));
    EXPECT_EQ(Field(Editor, "REFERPRIORITY"), QStringLiteral("2"));
    EXPECT_EQ(Field(Editor, "REFERTIMEFRAME"), QStringLiteral("N"));
    EXPECT_EQ(Field(Editor, "APPOINTMENTSTATUS"), QStringLiteral("P"));
    EXPECT_TRUE(Editor->rbtProvider->isChecked());
    EXPECT_TRUE(Editor->rbtStaffTask->isChecked());
    EXPECT_TRUE(Editor->cbxProvider->isVisible());
    EXPECT_FALSE(Editor->cbxLocation->isVisible());
    EXPECT_FALSE(Editor->lblSpecialist->isVisible());
    EXPECT_FALSE(Editor->dtpApptDate->isVisible());
    EXPECT_EQ(Editor->cbxTimeframe->ShowText(Editor->cbxTimeframe->currentIndex()),
              QStringLiteral("Not Specified"));
    // Only the active providers and locations of a new referral.
    EXPECT_TRUE(Items(Editor->cbxProvider).contains(QStringLiteral("901")));
    // Provider 902 belongs to the active location 901, so it is his own inactive flag that keeps
    // him out.
    EXPECT_FALSE(Items(Editor->cbxProvider).contains(QStringLiteral("902")));
    // The filter keeps entries containing "90", which catches both fixture locations and leaves
    // the practice's ordinary ones out of the comparison. Of 901 and 902 just the active 901 may
    // remain.
    EXPECT_EQ(Items(Editor->cbxLocation).filter(QStringLiteral("90")), QStringList{"901"});

    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxProvider, QStringLiteral("901"), 200));
    // Choosing the key also fills the stored description with last and first name. The specialty
    // is part of the shown text but not of what is saved.
    EXPECT_EQ(Field(Editor, "REFERDESCRIPTION"), QStringLiteral("Łukasiewicz, Ana"));
    EXPECT_EQ(Editor->cbxProvider->ShowText(Editor->cbxProvider->currentIndex()),
              QStringLiteral("Łukasiewicz, Ana - Cardiology"));

    // To a location: the provider and his name go, and the location is asked for.
    QTest::mouseClick(Editor->rbtLocation, Qt::LeftButton);
    EXPECT_EQ(Field(Editor, "REFERTYPE"), QStringLiteral("L"));
    EXPECT_EQ(Field(Editor, "REFERID"), QStringLiteral("0"));
    EXPECT_TRUE(Field(Editor, "REFERDESCRIPTION").isEmpty());
    EXPECT_TRUE(Editor->cbxLocation->isVisible());
    EXPECT_FALSE(Editor->cbxProvider->isVisible());
    // The missing location stops the save while the referral is still unsaved, so the same new
    // record can go on to the generic type below.
    EXPECT_FALSE(ClickSave(Editor));
    EXPECT_EQ(Balloon(Editor), QStringLiteral("The refer location cannot be blank.  Please choose "
                                              "a value, or select a different refer type."));

    // Generic: a specialty and no key.
    QTest::mouseClick(Editor->rbtGeneric, Qt::LeftButton);
    EXPECT_TRUE(Editor->lblSpecialist->isVisible());
    EXPECT_FALSE(Editor->lblReferringTo->isVisible());
    EXPECT_FALSE(ClickSave(Editor));
    EXPECT_EQ(Balloon(Editor), QStringLiteral("The refer specialist cannot be blank.  Please "
                                              "choose a value, or select a different refer type."));
    // Takes the second name in alphabetical order from the database instead of fixing one here.
    // With fewer than two specialties value(1) yields an empty string, and the assertion that
    // follows ends the test with a clear cause.
    const QString Specialty =
        Rows(QStringLiteral("SELECT DOCTORTYPENAME FROM DoctorType ORDER BY DOCTORTYPENAME"))
            .value(1);
    ASSERT_FALSE(Specialty.isEmpty());
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxSpecialty, Specialty));
    ASSERT_TRUE(ClickSave(Editor));
    // The key is read once after the first save and used for both rounds, so the second save is
    // checked against the same row.
    const QString ReferralID = Editor->PKValue();
    EXPECT_EQ(ReferralID.length(), 32);
    // A generic referral names a specialty and nobody in particular; IFNULL lets REFERID be stored
    // as NULL or as 0. The expected row reads: type G, no key, the specialty as description,
    // priority 2, timeframe N, status P, patient 7, doctor 3, user 601 and the encounter.
    EXPECT_EQ(Rows(QStringLiteral("SELECT REFERTYPE, IFNULL(REFERID, 0), REFERDESCRIPTION, "
                                  "REFERPRIORITY, REFERTIMEFRAME, APPOINTMENTSTATUS, PATIENTID, "
                                  "DOCTORID, USERID, ENCOUNTERID FROM ChOrdRef WHERE REFERRALID = "
                                  "'%1'")
                       .arg(ReferralID)),
              QStringList{QStringLiteral("G|0|%1|2|N|P|7|3|601|%2").arg(Specialty, RtEncounter)});
    // The staff task button was on by default and has not been touched, so the first save has
    // already created the task.
    EXPECT_EQ(Tasks(ReferralID), QStringList{"IRF|0|7|3|O|601"});

    // Saved again with the staff task: still the one task.
    FocusAndType(Editor->mmoNotes, QStringLiteral("Bitte bald – dringend"));
    ASSERT_TRUE(ClickSave(Editor));
    EXPECT_EQ(Tasks(ReferralID), QStringList{"IRF|0|7|3|O|601"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT DOCTORNOTES FROM ChOrdRef WHERE REFERRALID = '%1'")
                       .arg(ReferralID)),
              QStringList{"Bitte bald – dringend"});
    // An audit entry is the action, the patient and the subject. The first save, of a new row,
    // gives 1, and the second, of the same row, gives 2; deleting gives 3 in the tests further
    // down.
    EXPECT_EQ(TChartsNotingLogging::Entries(), (QStringList{"1 7 Referral", "2 7 Referral"}));
    const QString Saved = QStringLiteral("131 %1 %2").arg(RtEncounter, ReferralID);
    EXPECT_EQ(Recorder->Heard, (QStringList{Saved, Saved}));
}

TEST_F(ReferralEditorEndToEnd, AnAppointmentByTheOfficeNeedsItsDateAndTimeAndLeavesNoTask) {
    TfrmReferralEditor *Editor = AddReferral();
    ASSERT_TRUE(Editor);
    // A provider is chosen first so that the balloons below concern the appointment and not a
    // missing provider.
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxProvider, QStringLiteral("901"), 200));
    QTest::mouseClick(Editor->rbtOfficeMade, Qt::LeftButton);
    EXPECT_EQ(Field(Editor, "APPOINTMENTSTATUS"), QStringLiteral("H"));
    // The user who made the appointment is recorded at the click, before any save.
    EXPECT_EQ(Field(Editor, "APPOINTMENTUSERID"), QString::number(RtUser));
    EXPECT_TRUE(Editor->dtpApptDate->isVisible());
    EXPECT_TRUE(Editor->edtApptTime->isVisible());
    EXPECT_FALSE(ClickSave(Editor));
    EXPECT_EQ(Balloon(Editor), QStringLiteral("You have selected that there is appointment "
                                              "information.  You must enter an appointment date."));
    // Set in the dataset directly, not through the picker. With the date filled, the next refusal
    // moves on to the time, which shows that the two are checked one after the other, date first.
    Editor->cdsMain->FieldByName(QStringLiteral("APPOINTMENTDATE"))
        ->SetAsDateTime(EncodeDate(2027, 1, 12));
    EXPECT_FALSE(ClickSave(Editor));
    EXPECT_EQ(Balloon(Editor), QStringLiteral("You have selected that there is appointment "
                                              "information.  You must enter an appointment time."));
    // The time is typed as a user would, and Tab takes the focus out of the edit before Save is
    // clicked.
    Editor->edtApptTime->setFocus();
    TypeKeys(Editor->edtApptTime, QStringLiteral("10:30 AM"));
    QTest::keyClick(Editor->edtApptTime, Qt::Key_Tab);
    ASSERT_TRUE(ClickSave(Editor)) << Balloon(Editor).toStdString();
    // With status H the office has already made the appointment, so the save creates no task for
    // the staff, unlike the default P.
    EXPECT_TRUE(Tasks(Editor->PKValue()).isEmpty());
    // Back to the patient: the date controls go.
    QTest::mouseClick(Editor->rbtPatientCalls, Qt::LeftButton);
    EXPECT_FALSE(Editor->dtpApptDate->isVisible());
    EXPECT_EQ(Field(Editor, "APPOINTMENTSTATUS"), QStringLiteral("C"));
}

TEST_F(ReferralEditorEndToEnd, ASaveTheServerRefusesLeavesNoTaskAndTellsNoWindow) {
    TfrmReferralEditor *Editor = AddReferral();
    ASSERT_TRUE(Editor);
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxProvider, QStringLiteral("901"), 200));
    // The trigger makes the database itself reject the insert, so the failure comes after the
    // editor's own checks have passed.
    Exec(QStringLiteral("CREATE TRIGGER RtInsertRefused BEFORE INSERT ON ChOrdRef BEGIN SELECT "
                        "RAISE(ABORT, 'Referral insert refused'); END"));
    EXPECT_FALSE(ClickSave(Editor)) << "the changes are kept";
    // Neither count can be negative, so a sum of 0 proves that both the referral and its task are
    // absent.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM ChOrdRef WHERE REFERRALID = '%1') "
                                  "+ (SELECT COUNT(*) FROM Tasks WHERE DETAILID = '%1')")
                       .arg(Editor->PKValue())),
              QStringList{"0"});
    EXPECT_TRUE(Recorder->Heard.isEmpty()) << Recorder->Heard.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(TChartsNotingLogging::Entries().isEmpty());

    // Tried again once the server takes it: still a new referral, with its one task.
    Exec(QStringLiteral("DROP TRIGGER RtInsertRefused"));
    // The audit entry below is 1 and not 2: the failed attempt did not make the editor take the
    // referral for one that is already stored.
    ASSERT_TRUE(ClickSave(Editor)) << Balloon(Editor).toStdString();
    EXPECT_EQ(Tasks(Editor->PKValue()), QStringList{"IRF|0|7|3|O|601"});
    EXPECT_EQ(TChartsNotingLogging::Entries(), QStringList{"1 7 Referral"});
}

// The update refused in the batch that also adds the staff task: the error is raised, the editor
// keeps the changes, and no task, audit entry or message of a save that did not happen.
TEST_F(ReferralEditorEndToEnd, ARefusedUpdateWithANewStaffTaskFailsTheSaveAndStoresNothing) {
    // Stored with status C, so choosing the staff task is a real change to P and the save has to
    // update the referral and add a task together.
    InsertReferral("P", 901, "C");
    TfrmReferralEditor *Editor = EditReferral();
    ASSERT_TRUE(Editor);
    Exec(QStringLiteral("CREATE TRIGGER RtUpdateRefused BEFORE UPDATE ON ChOrdRef BEGIN SELECT "
                        "RAISE(ABORT, 'Referral update refused'); END"));
    // On its circle: a short caption leaves the middle of the row outside the button.
    QTest::mouseClick(Editor->rbtStaffTask, Qt::LeftButton, {},
                      QPoint(8, Editor->rbtStaffTask->height() / 2));
    ASSERT_TRUE(Editor->rbtStaffTask->isChecked());
    // Starts as true so that the check below fails if the click is never carried out, rather than
    // passing by default.
    bool Saved = true;
    TCaughtExceptions Caught;
    // Runs the click with message boxes answered, so that a box opened by the failed save cannot
    // hold the test up. The error itself is collected by Caught, which has to exist before the
    // click.
    AnsweredBoxes([&] { Saved = ClickSave(Editor); });
    EXPECT_FALSE(Saved);
    EXPECT_EQ(Caught.Messages, QStringList{"Referral update refused"});
    EXPECT_TRUE(Editor->isVisible());
    EXPECT_EQ(Field(Editor, "APPOINTMENTSTATUS"), QStringLiteral("P"));
    // The stored row still says C with 0 tasks while the editor holds P. The two halves of the
    // batch stand or fall together; a task without the update would send staff after a referral
    // still marked as the patient's to arrange.
    EXPECT_EQ(Rows(QStringLiteral("SELECT APPOINTMENTSTATUS, (SELECT COUNT(*) FROM Tasks WHERE "
                                  "DETAILID = '%1') FROM ChOrdRef WHERE REFERRALID = '%1'")
                       .arg(RtReferral)),
              QStringList{"C|0"});
    EXPECT_TRUE(Recorder->Heard.isEmpty()) << Recorder->Heard.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(TChartsNotingLogging::Entries().isEmpty());

    // Once the server takes it, the same changes are saved with their one task.
    Exec(QStringLiteral("DROP TRIGGER RtUpdateRefused"));
    // No input is repeated between the two attempts, so this save can only be storing the changes
    // the editor kept.
    ASSERT_TRUE(ClickSave(Editor)) << Balloon(Editor).toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT APPOINTMENTSTATUS FROM ChOrdRef WHERE REFERRALID = '%1'")
                       .arg(RtReferral)),
              QStringList{"P"});
    EXPECT_EQ(Tasks(RtReferral), QStringList{"IRF|0|7|3|O|601"});
    EXPECT_EQ(Recorder->Heard,
              QStringList{QStringLiteral("131 %1 %2").arg(RtEncounter, RtReferral)});
    EXPECT_EQ(TChartsNotingLogging::Entries(), QStringList{"2 7 Referral"});
}

TEST_F(ReferralEditorEndToEnd, AnEditKeepsItsInactiveProviderComesForwardAndSaveAndAddStaysThere) {
    InsertReferral("P", 902, "C");
    // Fills ACTUALREFERID beforehand so that its clearing at the end can be seen; a column that
    // was NULL from the start would prove nothing.
    Exec(QStringLiteral("UPDATE ChOrdRef SET ACTUALREFERID = 902 WHERE REFERRALID = '%1'")
             .arg(RtReferral));
    TfrmReferralEditor *Editor = EditReferral();
    ASSERT_TRUE(Editor);
    // Adding the inactive provider to the list on opening must not count as a change, or merely
    // looking at an old referral would leave it marked as changed.
    EXPECT_FALSE(Editor->Modified());
    // A new referral leaves 902 out, but this one already refers to him. Without the entry the
    // combo could not show who was chosen.
    EXPECT_TRUE(Items(Editor->cbxProvider).contains(QStringLiteral("902")));
    EXPECT_EQ(Editor->cbxProvider->ShowText(Editor->cbxProvider->currentIndex()),
              QStringLiteral("Zimmer, Bob - Dermatology"));
    EXPECT_TRUE(Editor->rbtPatientCalls->isChecked());
    EXPECT_EQ(EditReferral(), Editor) << "the open editor comes forward";

    // Save and Add: the new referral is made in the encounter of the one edited.
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxProvider, QStringLiteral("901"), 200));
    EXPECT_EQ(Field(Editor, "REFERDESCRIPTION"), QStringLiteral("Łukasiewicz, Ana"));
    // The editor stays open and moves on to a new record, so from here PKValue() is the new key.
    // The row just saved has to be looked up by RtReferral.
    QTest::mouseClick(Editor->bbnSaveAndAdd, Qt::LeftButton);
    EXPECT_NE(Editor->PKValue(), RtReferral);
    EXPECT_EQ(Field(Editor, "ENCOUNTERID"), RtEncounter);
    EXPECT_EQ(Field(Editor, "PATIENTID"), QStringLiteral("7"));
    EXPECT_EQ(Field(Editor, "DOCTORID"), QStringLiteral("3"));
    EXPECT_EQ(Field(Editor, "REFERTYPE"), QStringLiteral("P"));
    // Another provider asked for: the one actually referred to is no longer known.
    EXPECT_EQ(Rows(QStringLiteral("SELECT REFERID, REFERDESCRIPTION, IFNULL(ACTUALREFERID, '-') "
                                  "FROM ChOrdRef WHERE REFERRALID = '%1'")
                       .arg(RtReferral)),
              QStringList{"901|Łukasiewicz, Ana|-"});
}

TEST_F(ReferralEditorEndToEnd, FromItsTaskNoSecondTaskIsOfferedAndTheSaveCompletesIt) {
    InsertReferral("P", 901, "P");
    InsertTask();
    // Opened here and not through EditReferral(), because the task's key must reach the editor as
    // well; EditByTask takes both. With the referral already worked from a task, the button that
    // would create another one is disabled.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmReferralEditor>(&Application());
    Editor->EditByTask(RtTask, RtReferral, nullptr);
    ShowActive(*Editor);
    EXPECT_EQ(Editor->TaskID(), RtTask);
    EXPECT_FALSE(Editor->rbtStaffTask->isEnabled());
    // Takes the main window's part. The 135 and the final status C come from this window, so
    // without it the task would stay open in this test.
    TfrmZOLTForm::CreateMDI<TRtTaskCompleter>(FOwner.get());
    QTest::mouseClick(Editor->rbtPatientCalls, Qt::LeftButton);
    ASSERT_TRUE(ClickSave(Editor));
    // The save first; the windows hear 138 and the completion's 135 in their own order.
    ASSERT_EQ(Recorder->Heard.size(), 3);
    // The size was asserted just before, since takeFirst must not be called on an empty list.
    // Removing the save's 131 here fixes it as the first message.
    EXPECT_EQ(Recorder->Heard.takeFirst(),
              QStringLiteral("131 %1 %2").arg(RtEncounter, RtReferral));
    // The completer sends 135 from inside its handling of 138, so whether the recorder hears 138
    // or 135 first depends on which window is served first. Sorting removes that dependence and
    // leaves "135 ..." before "138 ...".
    Recorder->Heard.sort();
    EXPECT_EQ(Recorder->Heard,
              (QStringList{QStringLiteral("135 ") + RtTask, QStringLiteral("138 ") + RtTask}));
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT TASKSTATUS FROM Tasks WHERE DETAILID = '%1'").arg(RtReferral)),
        QStringList{"C"});
    EXPECT_EQ(Tasks(RtReferral).size(), 1) << "no second task";
}

TEST_F(ReferralEditorEndToEnd, TheNotesMenuShortensLongNotesInsertsThemWholeAndAsksFirst) {
    const QString Long =
        QStringLiteral("Ärztliche Zweitmeinung zur Herzrhythmusstörung bitte 12345");
    // The caption is cut at 50 characters. A shorter note would never be shortened, and the checks
    // below would lose their point.
    ASSERT_GT(Long.length(), 50);
    // RN1 belongs to the session user, RN2 to user 602, who must not show up in the menu. The RN
    // prefix is what RtFixtureSql removes them by.
    Exec(QStringLiteral("INSERT INTO DropDown (DROPDOWNID, DROPDOWNTYPEID, USERID, DROPDOWNVALUE) "
                        "VALUES ('RN1', '%1', %2, '%3'), ('RN2', '%1', 602, 'Not mine')")
             .arg(RtNotesType)
             .arg(RtUser)
             .arg(Long));
    TfrmReferralEditor *Editor = AddReferral();
    ASSERT_TRUE(Editor);
    // Reads the menu afresh at each call, so the same lambda shows its state before and after a
    // reload. Separators are skipped because they have no caption to compare.
    const auto Captions = [Editor] {
        QStringList List;
        for (QAction *Action : Editor->mnuNotes->actions())
            if (!Action->isSeparator())
                List << Action->text();
        return List;
    };
    EXPECT_EQ(Captions(), (QStringList{Long.left(50) + QStringLiteral("..."), "Add New Value",
                                       "Manage Values"}));
    // Into blank notes without a question, whole.
    EXPECT_TRUE(AnsweredBoxes([&] { Editor->mnuNotes->actions().first()->trigger(); }).isEmpty());
    // The inserted text is the full value and not the caption, which ends in three dots; the field
    // must follow the control, or the save would miss the note.
    EXPECT_EQ(Editor->mmoNotes->toPlainText(), Long);
    EXPECT_EQ(Field(Editor, "DOCTORNOTES"), Long);
    // Over typed notes: asked; No keeps them.
    Editor->mmoNotes->clear();
    FocusAndType(Editor->mmoNotes, QStringLiteral("mine"));
    QStringList Asked;
    // Registered before the action is triggered, because the box opens during trigger() and has to
    // be answered from there.
    WhenShown<TfrmMessageBox>([&Asked](TfrmMessageBox &Box) {
        Asked << Box.lblMessage1->text();
        Box.bbnNo->Click();
    });
    Editor->mnuNotes->actions().first()->trigger();
    EXPECT_EQ(Asked, QStringList{"Selecting this note will overwrite your current note.  Are you "
                                 "sure you wish to continue?"});
    EXPECT_EQ(Editor->mmoNotes->toPlainText(), QStringLiteral("mine"));
    // The same action again, now with the box accepted: one question, and this time the typed note
    // is replaced.
    EXPECT_EQ(AnsweredBoxes([&] { Editor->mnuNotes->actions().first()->trigger(); }).size(), 1);
    EXPECT_EQ(Editor->mmoNotes->toPlainText(), Long);

    // A change of the list's values reloads the menu; another list's does not.
    Exec(QStringLiteral("INSERT INTO DropDown (DROPDOWNID, DROPDOWNTYPEID, USERID, DROPDOWNVALUE) "
                        "VALUES ('RN3', '%1', %2, 'Kurz')")
             .arg(RtNotesType)
             .arg(RtUser));
    // The foreign list comes first on purpose of the check: RN3 is already stored, so a menu that
    // reloaded on any message would show 4 entries here instead of 3. The message for the notes
    // list then brings the fourth: the long note, Kurz, Add New Value and Manage Values.
    for (const QString &Type : {QStringLiteral("66405A629D4B4BFF9F7CB7149094C19F"), RtNotesType}) {
        TZOLTDataChangeMessage Change(QStringLiteral("DROPDOWN"));
        TZOLTDataChangeRelatedDataID *Related = Change.RelatedDataIDList().Add();
        Related->DataID = QStringLiteral("DROPDOWNTYPE");
        Related->ID = Type;
        Editor->HandMessageEx(nullptr, &Change);
        EXPECT_EQ(Captions().size(), Type == RtNotesType ? 4 : 3);
    }
    EXPECT_TRUE(Captions().contains(QStringLiteral("Kurz")));
}

TEST_F(ReferralEditorEndToEnd, TheNotesMenuAddsAndManagesTheNotesListsValues) {
    // The values are the session user's own.
    Login().Values[QStringLiteral("DROPDOWN")] = 0xF;
    // Replaces the 601 of SetUp before the editor opens; the new value is expected to be stored
    // for user 1 further down.
    Login().UserID = 1;
    TfrmReferralEditor *Editor = AddReferral();
    ASSERT_TRUE(Editor);
    // The action is found by object name, so the test does not depend on its caption.
    Editor->mnuNotes->findChild<QAction *>(QStringLiteral("itmAddNewValue"))->trigger();
    auto *Value = Last<TfrmDropDownEditor>();
    ASSERT_TRUE(Value);
    ShowActive(*Value);
    EXPECT_EQ(Value->DropDownTypeID, RtNotesType);
    // A shorter limit here would cut off notes that the referral itself can hold. The manager
    // opened below is held to the same 2000.
    EXPECT_EQ(Value->edtValue->maxLength(), 2000) << "as long as the notes";
    const QString Note = QStringLiteral("Überweisung – bitte Befund zurück");
    FocusAndType(Value->edtValue, Note);
    bool Saved = false;
    // The result leaves the lambda through Saved, and the texts of the boxes are kept so that a
    // failure reports what the editor objected to.
    const QStringList Boxes = AnsweredBoxes([&] { Saved = Value->Save(true, false, true); });
    ASSERT_TRUE(Saved) << Value->edtValue->Text().toStdString() << " / "
                       << Boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT DROPDOWNTYPEID, USERID FROM DropDown WHERE "
                                  "DROPDOWNVALUE = '%1'")
                       .arg(Note)),
              QStringList{RtNotesType + QStringLiteral("|1")});
    // Clears away released windows before the manager is opened; Value is not used from here on.
    FreeReleased();

    Editor->mnuNotes->findChild<QAction *>(QStringLiteral("itmManageValues"))->trigger();
    auto *Manager = Last<TfrmDropdownManager>();
    ASSERT_TRUE(Manager);
    EXPECT_EQ(Manager->DropDownTypeID, RtNotesType);
    EXPECT_EQ(Manager->FieldSize, 2000);
}

TEST_F(ReferralEditorEndToEnd, DeletingClosesItsEditorRemovesTheTaskAfterTheRowAndIsAudited) {
    InsertReferral("P", 901, "P");
    InsertTask();
    TfrmReferralEditor *Editor = EditReferral();
    ASSERT_TRUE(Editor);
    QTest::mouseClick(Editor->rbtPatientCalls, Qt::LeftButton);
    ASSERT_TRUE(Editor->Modified());
    // The raw pointer may dangle once the deletion closes the window. QPointer turns null when the
    // object is destroyed, so it can still be asked afterwards.
    QPointer<TfrmReferralEditor> Open(Editor);

    // Without the edit right: refused, nothing asked or gone.
    Login().Values[QStringLiteral("Encounters")] = 0x1 | 0x2 | 0x8;
    // Emptied so that the list holds just the rights asked for by the delete. 0x1 | 0x2 | 0x8 is
    // 0xF without 0x4, the bit at position 2, and it is right 2 that appears as refused in
    // "Encounters:2!".
    Login().Asked.clear();
    EXPECT_FALSE(uReferralEditor::DeleteReferral(RtReferral, RtEncounter, false, nullptr));
    EXPECT_EQ(Login().Asked, QStringList{"Encounters:2!"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChOrdRef WHERE REFERRALID = '%1'")
                       .arg(RtReferral)),
              QStringList{"1"});
    Login().Values[QStringLiteral("Encounters")] = 0xF;

    // Declined.
    QStringList Asked;
    // The third argument of DeleteReferral decides whether the user is asked: true brings up this
    // question, false goes ahead without it, as the calls before and after show.
    WhenShown<TfrmMessageBox>([&Asked](TfrmMessageBox &Box) {
        Asked << Box.lblMessage1->text();
        Box.bbnNo->Click();
    });
    EXPECT_FALSE(uReferralEditor::DeleteReferral(RtReferral, RtEncounter, true, nullptr));
    EXPECT_EQ(Asked, QStringList{"Are you sure you want to delete this referral?"});
    EXPECT_TRUE(TChartsNotingLogging::Entries().isEmpty());

    // The open editor closes without asking; the row, then its task go.
    const QStringList Boxes = AnsweredBoxes([&] {
        EXPECT_TRUE(uReferralEditor::DeleteReferral(RtReferral, RtEncounter, false, nullptr));
    });
    // The editor had an unsaved change, so an ordinary close would have had something to ask
    // about. No box at all means the deletion discards it silently.
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(QLatin1Char('|')).toStdString();
    FreeReleased();
    // Either outcome will do: the window destroyed, or closed and not yet destroyed. The null test
    // has to come first, as it protects the call after it.
    EXPECT_TRUE(Open.isNull() || !Open->isVisible());
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM ChOrdRef WHERE REFERRALID = '%1') "
                                  "+ (SELECT COUNT(*) FROM Tasks WHERE TASKID = '%2')")
                       .arg(RtReferral, RtTask)),
              QStringList{"0"});
    EXPECT_EQ(TChartsNotingLogging::Entries(), QStringList{"3 7 Referral"});
    // The list is compared in order: 132 for the referral comes before 136 for its task, matching
    // the order in which they are removed.
    EXPECT_EQ(Recorder->Heard,
              (QStringList{QStringLiteral("132 %1 %2").arg(RtEncounter, RtReferral),
                           QStringLiteral("136 ") + RtTask}));
    // With the row gone a second delete reports false, so callers can tell that nothing was
    // removed.
    EXPECT_FALSE(uReferralEditor::DeleteReferral(RtReferral, RtEncounter, false, nullptr))
        << "gone";
}

TEST_F(ReferralEditorEndToEnd, ATaskTheServiceKeepsDoesNotBringTheDeletedReferralBack) {
    InsertReferral("G", 0, "P");
    InsertTask();
    // The WHEN clause limits the refusal to this one task, so deleting the referral itself still
    // works and only the step after it fails.
    Exec(QStringLiteral("CREATE TRIGGER RtTaskKept BEFORE DELETE ON Tasks WHEN OLD.TASKID = '%1' "
                        "BEGIN SELECT RAISE(ABORT, 'kept'); END")
             .arg(RtTask));
    // Set up before the delete so that the line written during it can be read back.
    const TTestLogFile Log;
    EXPECT_TRUE(uReferralEditor::DeleteReferral(RtReferral, RtEncounter, false, nullptr));
    // Dropped straight after the call, ahead of the checks, so the trigger does not stay in the
    // shared database if one of them fails.
    Exec(QStringLiteral("DROP TRIGGER RtTaskKept"));
    const QString Logged = QString::fromUtf8(Log.ReadAll());
    const QString Line =
        QStringLiteral("Referral %1: its task %2 was left: ").arg(RtReferral, RtTask);
    EXPECT_TRUE(Logged.contains(Line)) << Logged.toStdString();
    // Searched from the start of the line onwards, so a "kept" logged earlier cannot pass for the
    // reason.
    EXPECT_TRUE(Logged.mid(Logged.indexOf(Line)).contains(QStringLiteral("kept")))
        << "the service's reason";
    // Joined with a bar instead of added up, because the two counts must differ here: 0 referrals
    // and 1 task. A sum of 1 could also mean the reverse.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM ChOrdRef WHERE REFERRALID = '%1') "
                                  "|| '|' || (SELECT COUNT(*) FROM Tasks WHERE TASKID = '%2')")
                       .arg(RtReferral, RtTask)),
              QStringList{"0|1"});
    // No 136 follows, since the task still exists; windows listing it must not be told that it
    // went.
    EXPECT_EQ(Recorder->Heard,
              QStringList{QStringLiteral("132 %1 %2").arg(RtEncounter, RtReferral)});
    EXPECT_EQ(TChartsNotingLogging::Entries(), QStringList{"3 7 Referral"});
}

// A signed encounter stays signed: one of its own, with a referral, is signed for this.
TEST_F(ReferralEditorEndToEnd, ASignedEncountersReferralIsNotDeleted) {
    // The prefix 1E keeps this encounter outside the LIKE '0E%' deletes of RtFixtureSql, so SetUp
    // does not touch it or its referral.
    const QString Signed = QStringLiteral("1E000000000000000000000000000001");
    const QString Referral = QStringLiteral("1R000000000000000000000000000001");
    Exec(QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                        "ENCOUNTERSTATUS) VALUES ('%1', 7, 45000, 'N')")
             .arg(Signed));
    Exec(QStringLiteral("INSERT INTO ChOrdRef (REFERRALID, ENCOUNTERID, PATIENTID, DOCTORID, "
                        "REFERTYPE, REFERID, REFERDESCRIPTION, REFERPRIORITY, REFERTIMEFRAME, "
                        "APPOINTMENTSTATUS) VALUES ('%1', '%2', 7, 3, 'P', 901, 'Zimmer, Bob', "
                        "'2', 'W', 'C')")
             .arg(Referral, Signed));
    // Signing comes last, once the referral is in place, so the encounter is signed with a
    // referral in it as it would be after a visit.
    Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'S' WHERE EncounterID = '%1'")
             .arg(Signed));
    // The Encounters right is still 0xF, so it is the signature and not a missing right that
    // refuses. The user is told even though the call asks for no confirmation.
    const QStringList Boxes = AnsweredBoxes([&] {
        EXPECT_FALSE(uReferralEditor::DeleteReferral(Referral, Signed, false, nullptr));
    });
    EXPECT_EQ(Boxes, QStringList{"The referrals of a signed encounter cannot be deleted."});
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChOrdRef WHERE REFERRALID = '%1'")
                       .arg(Referral)),
              QStringList{"1"});
    EXPECT_TRUE(Recorder->Heard.isEmpty());
    EXPECT_TRUE(TChartsNotingLogging::Entries().isEmpty());

    // A referral is worked after the visit: it is still edited.
    uReferralEditor::EditReferral(Referral);
    TfrmReferralEditor *Editor = Last<TfrmReferralEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    FocusAndType(Editor->mmoNotes, QStringLiteral("Termin vereinbart"));
    ASSERT_TRUE(ClickSave(Editor)) << Balloon(Editor).toStdString();
    // The percent signs of the LIKE pattern survive arg(), because %T and %' are not place
    // markers; %1 alone is replaced. The pattern also allows for other text around the typed note.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChOrdRef WHERE REFERRALID = '%1' AND "
                                  "DOCTORNOTES LIKE '%Termin vereinbart%'")
                       .arg(Referral)),
              QStringList{"1"});
}

TEST_F(ReferralEditorEndToEnd, ThePlansButtonsOpenTheReferralEditor) {
    // One referral is there before the plan opens, so the count of 2 further down is this one plus
    // the one added through the button.
    InsertReferral("P", 901, "C");
    auto *Plan = TfrmZOLTForm::CreateMDI<TfrmEncounterPlan>(FOwner.get());
    // The 7 and the 3 are the patient and the doctor; the new referral is expected to take its
    // DOCTORID from here.
    Plan->Init(RtEncounter, 7, nullptr, 1, 3, QString(), TDateTime());
    ShowActive(*Plan);
    Plan->resize(1200, 700);
    // The button is picked by its caption. If none matches, nothing is clicked and the assertion
    // on the editor below fails.
    for (QPushButton *Button : Plan->AddButtons)
        if (Button->text() == QLatin1String("Referral"))
            QTest::mouseClick(Button, Qt::LeftButton);
    TfrmReferralEditor *Editor = Last<TfrmReferralEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->EncounterID(), RtEncounter);
    EXPECT_EQ(Field(Editor, "DOCTORID"), QStringLiteral("3"));
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxProvider, QStringLiteral("901"), 200));
    ASSERT_TRUE(ClickSave(Editor));
    // The plan lists it again on the save's message.
    const TTreeListNode *Group = Plan->GroupNode(TEncounterPlanGroup::pgReferrals);
    // Asserted before use, as the plan may have no node for the group. The count is read without
    // reopening the plan, so it shows that the save's message alone refreshed the list.
    ASSERT_TRUE(Group);
    EXPECT_EQ(Group->Count(), 2);
    // Closed and freed before the next step, so that the editor found by Last afterwards is the
    // one opened by actEdit and not this one.
    Editor->close();
    FreeReleased();

    Plan->tlsMain->SetFocusedNode(Plan->GroupNode(TEncounterPlanGroup::pgReferrals)->Items(0));
    Plan->actEdit->trigger();
    Editor = Last<TfrmReferralEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Field(Editor, "ENCOUNTERID"), RtEncounter);
    // An editor opened on a stored referral starts without changes, which also shows that the
    // plan's edit action did not start a new one.
    EXPECT_FALSE(Editor->Modified());
}

} // namespace
