// The initiate-referral task editor against the local server, opened from its "IRF" task and
// driven with clicks and keys: the request text and its links, who the patient went to, the
// action taken, the checks, the save and the task, and Print.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "LabelLinks.h"
#include "ReportCapture.h"
#include "../../Platform/Report/ReportTestSupport.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include "uPlugInIntfCharts.h"
#include "uEncounterPlan.h"
#include "uInitiateReferralTaskEditor.h"

#include "uPatientEditor.h"
#include "uReferLocationEditor.h"
#include "uTaskInclude.h"
#include "uZOLTPlugInManager.h"

#include "uZOLTBalloonHint.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"
#include "ZOLTDBTimeEdit.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Opens the referral editor by executing a task, works it with clicks and keys, saves, and reads
// the referral row back with SQL. Two listeners watch what leaves the editor: a recorder window
// hears the saved and completed messages, and a replaced print function collects referral ids.
// SetUp puts the fixture rows in anew, then each test inserts its own referral and task before the
// plug-in opens the editor on them. The fixed ids tie the SQL, the notifier and the expectations
// together, so a changed id has to change in the fixture statements too.
const QString IrtEncounter = QStringLiteral("0E000000000000000000000000000002");
const QString IrtReferral = QStringLiteral("0R000000000000000000000000000002");
const QString IrtTask = QStringLiteral("0T000000000000000000000000000002");
// Names and notes a person may type, shown as typed.
const QString IrtHostileFirst = QStringLiteral("<A href");
// The first name, the last name and IrtHostileDx repeat literals in the fixture SQL below, so both
// places must change together. IrtHostileSpecialist is in no fixture row; a test hands it to
// InsertReferral as the description.
const QString IrtHostileLast = QStringLiteral("A<B & \"Q\"");
// Begins with text that already looks escaped. Shown as typed, it keeps all five characters of the
// entity, while a label that read it as markup would show a single ampersand.
const QString IrtHostileSpecialist = QStringLiteral("&amp; <B>Ortho's");
// Closes a bold run and opens a link named Patient, the name of one of the label's own links.
// Unescaped, it would add an entry to the link list that the tests compare.
const QString IrtHostileDx = QStringLiteral("</B><A href=\"Patient\">x</A>");

// The deletions clear what an earlier test left, so the fixed keys can be inserted again. Provider
// 903 is inactive and sits at location 902, whose phone is empty. Problem 0P1 finds diagnosis
// 99001, while 0P2 names 98999, which gets no row here and serves as the unknown diagnosis.
const char *const IrtFixtureSql[] = {
    "DROP TRIGGER IF EXISTS IrtRefused",
    "DELETE FROM ChOrdRef WHERE ENCOUNTERID LIKE '0E%'",
    "DELETE FROM ChProb WHERE ENCOUNTERID LIKE '0E%'",
    "DELETE FROM Tasks WHERE TASKTYPE = 'IRF'",
    "DELETE FROM ChEncntr WHERE EncounterID LIKE '0E%'",
    "DELETE FROM DiagCode WHERE DiagnosisCodeID >= 99000",
    "DELETE FROM ReferDoc WHERE REFERDOCTORID >= 900",
    "DELETE FROM ReferLoc WHERE REFERLOCATIONID >= 900",
    "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERSTATUS) VALUES "
    "('0E000000000000000000000000000002', 7, 45000, 'N')",
    "INSERT INTO ReferLoc (REFERLOCATIONID, REFERLOCATIONNAME, REFERLOCATIONINACTIVE, STREET, "
    "STREET2, CITY, STATE, ZIPCODE, PHONENUMBER) VALUES "
    "(901, 'Lakeside Clinic', 'F', '1 Lake Rd', '', 'Austin', 'TX', '78701', '5125550100'), "
    "(902, 'Hill & <Co>', 'F', '9 Hill St', 'Suite 4', 'Waco', 'TX', '76701', '')",
    "INSERT INTO ReferDoc (REFERDOCTORID, REFERLOCATIONID, FIRSTNAME, LASTNAME, REFERFIELD, "
    "REFERDOCTORINACTIVE) VALUES (901, 901, 'Ana', 'Łukasiewicz', 'Cardiology', 'F'), "
    "(903, 902, '<A href', 'A<B & \"Q\"', 'Dermatology', 'T')",
    "INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName) VALUES "
    "(99001, 'Z99.1', '</B><A href=\"Patient\">x</A>')",
    "INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, ORDERID) VALUES "
    "('0P1', 7, '0E000000000000000000000000000002', 99001, 1), "
    "('0P2', 7, '0E000000000000000000000000000002', 98999, 2)",
};

// The referral and task messages as the open windows hear them.
class TIrtMessageRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // The base class handles the message first, then the two watched kinds become text: "131", the
    // encounter and the referral for a save, "138" and the task for a completion. The parameters
    // are pointers carried as message values, so each cast has to match what is sent with that
    // message. The ids go into strings at once, so no notifier pointer is kept.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg == EncounterPlanMessages::ReferralSaved)
            Heard << QStringLiteral("%1 %2 %3")
                         .arg(Msg)
                         .arg(reinterpret_cast<TGUIDNotifier *>(Param1)->ID,
                              reinterpret_cast<TGUIDNotifier *>(Param2)->ID);
        else if (Msg == TaskMessages::Complete)
            Heard << QStringLiteral("%1 %2").arg(Msg).arg(
                reinterpret_cast<TTaskNotifier *>(Param1)->TaskID);
    }
    // Keeps the messages in order of arrival. It grows with every save, so a test that saves more
    // than once clears it in between to judge one save alone.
    QStringList Heard;
};

class InitiateReferralTaskEditorEndToEnd
    : public TChartsSuiteOf<TServerKeyGlobals<TChartsNotingGlobals>> {
protected:
    static void SetUpTestSuite() {
        TChartsSuiteOf::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    // The session and login values are in place before the plug-ins load and the rows go in. The
    // two listeners come last, so they hear only what the test itself causes. The recorder is
    // created with FOwner as its owner, and Recorder is just a pointer to it.
    void SetUp() override {
        TChartsSuiteOf::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        for (const char *Key : {"Encounters", "Patients", "REFERRALLOCATION"})
            Login().Values[QLatin1String(Key)] = 0xF;
        LoadProgramPlugIns();
        // The statements are decoded as UTF-8 because one provider's last name has a letter
        // outside ASCII.
        for (const char *Sql : IrtFixtureSql)
            Exec(QString::fromUtf8(Sql));
        Recorder = TfrmZOLTForm::CreateMDI<TIrtMessageRecorder>(FOwner.get());
        SetReferralDirectionsPrinter([this](const QString &ReferralID) { Printed << ReferralID; });
    }
    void TearDown() override {
        // The replaced printer captured this fixture, so it is removed before the base class tears
        // down; a later print would otherwise call into a destroyed object.
        SetReferralDirectionsPrinter({});
        TChartsSuiteOf::TearDown();
    }

    // Adds one referral for patient 7 and the open task that points to it through DETAILID. The
    // ids are fixed, so a second call needs the earlier rows deleted first. A date (46000) and a
    // time (0.4375 of a day, 10:30) are stored whatever the status, which lets tests see when the
    // editor hides or clears them. Description has its apostrophes doubled for SQL; Notes are only
    // wrapped in quotes and must contain none.
    static void InsertReferral(const char *Type, int ReferID, const char *Status,
                               const QString &Notes = QString(),
                               const QString &Description = QStringLiteral("Cardiology")) {
        // The placeholders fill in three steps, since each arg call replaces the lowest numbers
        // left: the first takes %1 to %3, the integer takes %4, and the last takes %5 to %7. %7
        // has no quotes of its own, so that empty notes can become a real NULL.
        Exec(QStringLiteral("INSERT INTO ChOrdRef (REFERRALID, ENCOUNTERID, PATIENTID, DOCTORID, "
                            "REFERTYPE, REFERID, REFERDESCRIPTION, REFERPRIORITY, REFERTIMEFRAME, "
                            "APPOINTMENTSTATUS, APPOINTMENTDATE, APPOINTMENTTIME, DOCTORNOTES) "
                            "VALUES ('%1', '%2', 7, 3, '%3', %4, '%5', '2', 'W', '%6', 46000, "
                            "0.4375, %7)")
                 .arg(IrtReferral, IrtEncounter, QLatin1String(Type))
                 .arg(ReferID)
                 .arg(QString(Description).replace(QLatin1Char('\''), QLatin1String("''")),
                      QLatin1String(Status),
                      Notes.isEmpty() ? QStringLiteral("NULL")
                                      : QLatin1Char('\'') + Notes + QLatin1Char('\'')));
        Exec(QStringLiteral("INSERT INTO Tasks (TASKID, TASKTYPE, USERID, PATIENTID, DETAILID, "
                            "TASKSTATUS) VALUES ('%1', 'IRF', 0, 7, '%2', 'O')")
                 .arg(IrtTask, IrtReferral));
    }
    // The task executed as the main window's task list does.
    static TfrmInitiateReferralTaskEditor *ExecuteTask() {
        auto Task = TInterfacePtr<ITaskPlugInItemIntf>::Query(ChartsPlugIn()->CreateInstance(
            QLatin1String(ZOLTPlugInItemTypes::TaskActions), QStringLiteral("IRF"), {}));
        if (!Task)
            return nullptr;
        // The notifier lives on the stack and is good only for the ExecuteTask call. DetailID
        // tells the editor which referral to load, and TaskID is the id expected back in the
        // completion message.
        TTaskNotifier Notifier;
        Notifier.TaskID = IrtTask;
        Notifier.TaskType = QStringLiteral("IRF");
        Notifier.PatientID = 7;
        Notifier.DetailID = IrtReferral;
        Task->ExecuteTask(&Notifier);
        // ExecuteTask hands back no window, so the editor is looked up by its class. Null means
        // that none opened, which the tests catch with ASSERT_TRUE.
        auto *Editor = Last<TfrmInitiateReferralTaskEditor>();
        if (Editor) {
            ShowActive(*Editor);
        }
        return Editor;
    }
    // Success is read from the editor itself: a refused check leaves the edit pending, so Modified
    // stays true and the result is false. The editor is still used after the click, which relies
    // on a closed window not being destroyed at once.
    static bool ClickSave(TfrmInitiateReferralTaskEditor *Editor) {
        QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
        return !Editor->Modified();
    }
    // Columns goes into the SELECT as it is, so it may hold expressions such as
    // IFNULL(APPOINTMENTDATE, '-') to make a NULL visible. Several columns come back joined by a
    // bar, as in "P|Rückruf morgen"; without a row the result is an empty string.
    static QString Stored(const char *Columns) {
        return Rows(QStringLiteral("SELECT %1 FROM ChOrdRef WHERE REFERRALID = '%2'")
                        .arg(QLatin1String(Columns), IrtReferral))
            .value(0);
    }
    // The boxes shown while Run runs, each answered No.
    static QStringList AnsweredNo(const std::function<void()> &Run) {
        // A modal box keeps Run from returning until it is answered, so the timer has to be
        // started first; it fires inside the box's own event loop. The text is taken before No is
        // clicked, while the box is still up.
        QStringList Boxes;
        QTimer Answerer;
        QObject::connect(&Answerer, &QTimer::timeout, [&] {
            if (auto *Box = qobject_cast<TfrmMessageBox *>(QApplication::activeModalWidget())) {
                Boxes << Box->lblMessage1->text();
                Box->bbnNo->Click();
            }
        });
        Answerer.start(20);
        Run();
        return Boxes;
    }

    TIrtMessageRecorder *Recorder = nullptr;
    QStringList Printed;
};

// Status P saves the notes and sends only the referral message, so the task stays open. Status C
// sends the task message after it and also empties the stored date and time, which InsertReferral
// had filled.
TEST_F(InitiateReferralTaskEditorEndToEnd, PendingKeepsTheTaskOpenAndThePatientsCallCompletesIt) {
    InsertReferral("P", 901, "P");
    TfrmInitiateReferralTaskEditor *Editor = ExecuteTask();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->TaskID(), IrtTask);
    EXPECT_TRUE(Editor->rbtPending->isChecked());
    EXPECT_TRUE(Editor->rbtRequested->isChecked());
    EXPECT_FALSE(Editor->pnlDifferent->isVisible());
    EXPECT_FALSE(Editor->dtpApptDate->isVisible());
    FocusAndType(Editor->mmoNotes, QStringLiteral("Rückruf morgen"));
    // Pending is already checked, so this click changes no status and the row is still expected to
    // hold P.
    QTest::mouseClick(Editor->rbtPending, Qt::LeftButton);
    ASSERT_TRUE(ClickSave(Editor)) << Balloon(Editor).toStdString();
    EXPECT_EQ(Stored("APPOINTMENTSTATUS, APPOINTMENTNOTES"), QStringLiteral("P|Rückruf morgen"));
    EXPECT_EQ(Recorder->Heard,
              QStringList{QStringLiteral("131 %1 %2").arg(IrtEncounter, IrtReferral)});
    // Without this the second expectation would also see the first save's message.
    Recorder->Heard.clear();

    Editor = ExecuteTask();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->mmoNotes->toPlainText(), QStringLiteral("Rückruf morgen"));
    QTest::mouseClick(Editor->rbtPatientCalls, Qt::LeftButton);
    EXPECT_FALSE(Editor->dtpApptDate->isVisible());
    ASSERT_TRUE(ClickSave(Editor)) << Balloon(Editor).toStdString();
    EXPECT_EQ(Stored("APPOINTMENTSTATUS, IFNULL(APPOINTMENTDATE, '-'), "
                     "IFNULL(APPOINTMENTTIME, '-')"),
              QStringLiteral("C|-|-"));
    EXPECT_EQ(Recorder->Heard,
              (QStringList{QStringLiteral("131 %1 %2").arg(IrtEncounter, IrtReferral),
                           QStringLiteral("138 ") + IrtTask}));
}

// A provider referral (P) offers both choices and starts on the requested one. A generic one (G)
// names nobody, so "requested" is disabled and "different" is checked from the start. A location
// referral (L) hides the whole group.
TEST_F(InitiateReferralTaskEditorEndToEnd, TheReferralTypeDecidesWhatActuallyReferredToOffers) {
    struct TCase {
        const char *Type;
        int ReferID;
        bool Shown, RequestedEnabled, Different;
    };
    for (const TCase &Case : {TCase{"P", 901, true, true, false}, TCase{"G", 0, true, false, true},
                              TCase{"L", 901, false, true, false}}) {
        SCOPED_TRACE(Case.Type);
        // The next turn inserts the same referral and task ids, so the rows of the turn before
        // must go first.
        Exec(QStringLiteral("DELETE FROM ChOrdRef WHERE ENCOUNTERID LIKE '0E%'"));
        Exec(QStringLiteral("DELETE FROM Tasks WHERE TASKTYPE = 'IRF'"));
        InsertReferral(Case.Type, Case.ReferID, "P");
        TfrmInitiateReferralTaskEditor *Editor = ExecuteTask();
        ASSERT_TRUE(Editor);
        EXPECT_EQ(Editor->grpActual->isVisible(), Case.Shown);
        EXPECT_EQ(Editor->rbtRequested->isEnabled(), Case.RequestedEnabled);
        EXPECT_EQ(Editor->rbtDifferent->isChecked(), Case.Different);
        // The panel needs both conditions: "different" has to be chosen and the group around the
        // choice has to be shown.
        EXPECT_EQ(Editor->pnlDifferent->isVisible(), Case.Different && Case.Shown);
        Editor->Cancel(true);
    }
}

TEST_F(InitiateReferralTaskEditorEndToEnd, ADifferentProviderShowsItsAddressAndItsReasonGoesBack) {
    InsertReferral("P", 901, "P");
    TfrmInitiateReferralTaskEditor *Editor = ExecuteTask();
    ASSERT_TRUE(Editor);
    EXPECT_TRUE(Editor->tblProviders->Lookup("REFERDOCTORID", 903, "REFERDOCTORID") == 903)
        << "inactive providers are listed";
    // Keys: the squeezed test window leaves the buttons little room for a pointer.
    Editor->rbtDifferent->setFocus();
    QTest::keyClick(Editor->rbtDifferent, Qt::Key_Space);
    EXPECT_TRUE(Editor->pnlDifferent->isVisible());
    EXPECT_TRUE(Editor->rbtDifferent->isChecked()) << "the requested provider is kept at first";
    // The referral was inserted without an actual provider; choosing "different" fills in the
    // requested one, 901, until another is picked.
    EXPECT_EQ(Field(Editor, "ACTUALREFERID"), QStringLiteral("901"));
    // The list shows last name, comma, first name, so the markup characters of both parts have to
    // survive in one entry.
    const QString Hostile = IrtHostileLast + QStringLiteral(", ") + IrtHostileFirst;
    Editor->cbxProvider->setFocus();
    // Home starts the search at the top of the list, because the down keys can only reach entries
    // below the current one.
    QTest::keyClick(Editor->cbxProvider, Qt::Key_Home);
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxProvider, Hostile));
    EXPECT_EQ(Field(Editor, "ACTUALREFERID"), QStringLiteral("903"));
    EXPECT_EQ(Field(Editor, "REFERLK"), Hostile);
    // Provider 903 leads to location 902: street and second line are joined by a comma, and the
    // empty phone leaves the bare caption.
    EXPECT_EQ(LabelPlainText(*Editor->lblProviderDetails),
              QStringLiteral("Address\n9 Hill St, Suite 4\n\nWaco, TX 76701\nPhone"));
    FocusAndType(Editor->edtReason, QStringLiteral("Näher am Wohnort"));
    QTest::keyClick(Editor->edtReason, Qt::Key_Tab);
    ASSERT_TRUE(ClickSave(Editor)) << Balloon(Editor).toStdString();
    EXPECT_EQ(Stored("ACTUALREFERID, REASONFORDIFFERENCE"), QStringLiteral("903|Näher am Wohnort"));

    Editor = ExecuteTask();
    ASSERT_TRUE(Editor);
    // The choice is not a stored field here; it follows from the actual provider, 903, differing
    // from the requested 901.
    EXPECT_TRUE(Editor->rbtDifferent->isChecked());
    EXPECT_EQ(Field(Editor, "REFERLK"), Hostile);
    Editor->rbtRequested->setFocus();
    QTest::keyClick(Editor->rbtRequested, Qt::Key_Space);
    EXPECT_FALSE(Editor->pnlDifferent->isVisible());
    ASSERT_TRUE(ClickSave(Editor)) << Balloon(Editor).toStdString();
    // Going back to the requested provider restores 901 and clears the reason to NULL, so no
    // explanation outlives the difference it explained.
    EXPECT_EQ(Stored("ACTUALREFERID, IFNULL(REASONFORDIFFERENCE, '-')"), QStringLiteral("901|-"));
}

TEST_F(InitiateReferralTaskEditorEndToEnd, AnOfficeAppointmentNeedsItsDateAndTime) {
    InsertReferral("P", 901, "P");
    // InsertReferral always stores a date and a time, so both are emptied to let the checks fail.
    Exec(QStringLiteral("UPDATE ChOrdRef SET APPOINTMENTDATE = NULL, APPOINTMENTTIME = NULL"));
    TfrmInitiateReferralTaskEditor *Editor = ExecuteTask();
    ASSERT_TRUE(Editor);
    QTest::mouseClick(Editor->rbtOfficeMade, Qt::LeftButton);
    EXPECT_TRUE(Editor->dtpApptDate->isVisible());
    EXPECT_FALSE(ClickSave(Editor));
    EXPECT_EQ(Balloon(Editor), QStringLiteral("You have selected that there is appointment "
                                              "information.  You must enter an appointment date."));
    // The date picker may hand the focus to a child widget, so either one counts as focus on the
    // date.
    EXPECT_TRUE(Editor->dtpApptDate->hasFocus() ||
                Editor->dtpApptDate->isAncestorOf(QApplication::focusWidget()));
    // With the date set on the dataset only the time is missing, which shows that the date is
    // checked first. 12 January 2027 is day 46399, the number expected in the row further down.
    Editor->cdsMain->FieldByName(QStringLiteral("APPOINTMENTDATE"))
        ->SetAsDateTime(EncodeDate(2027, 1, 12));
    EXPECT_FALSE(ClickSave(Editor));
    EXPECT_EQ(Balloon(Editor), QStringLiteral("You have selected that there is appointment "
                                              "information.  You must enter an appointment time."));
    // Print after a failed check prints nothing.
    EXPECT_EQ(AnsweredBoxes([&] { QTest::mouseClick(Editor->bbnPrint, Qt::LeftButton); }),
              QStringList{"Save record now?"});
    EXPECT_TRUE(Printed.isEmpty());
    // Neither the two refused saves nor the refused print reached the server: the row keeps P, and
    // no window was told.
    EXPECT_EQ(Stored("APPOINTMENTSTATUS"), QStringLiteral("P"));
    EXPECT_TRUE(Recorder->Heard.isEmpty());

    Editor->edtApptTime->setFocus();
    TypeKeys(Editor->edtApptTime, QStringLiteral("10:30 AM"));
    QTest::keyClick(Editor->edtApptTime, Qt::Key_Tab);
    ASSERT_TRUE(ClickSave(Editor)) << Balloon(Editor).toStdString();
    EXPECT_EQ(Stored("APPOINTMENTSTATUS, APPOINTMENTDATE"), QStringLiteral("H|46399"));
    // Entry 0 is the referral message and entry 1 the completion. Using value gives an empty
    // string instead of a crash if the second never came.
    EXPECT_EQ(Recorder->Heard.value(1), QStringLiteral("138 ") + IrtTask);
}

TEST_F(InitiateReferralTaskEditorEndToEnd, PrintSavesFirstWhenAskedAndPrintsNothingOnNo) {
    InsertReferral("P", 901, "P");
    TfrmInitiateReferralTaskEditor *Editor = ExecuteTask();
    ASSERT_TRUE(Editor);
    QTest::mouseClick(Editor->bbnPrint, Qt::LeftButton);
    EXPECT_EQ(Printed, QStringList{IrtReferral}) << "nothing to save: printed at once";
    Printed.clear();
    QTest::mouseClick(Editor->rbtPatientCalls, Qt::LeftButton);
    // Answering No must neither print nor save: the row keeps P and the edit stays pending, which
    // is why the next click asks again.
    EXPECT_EQ(AnsweredNo([&] { QTest::mouseClick(Editor->bbnPrint, Qt::LeftButton); }),
              QStringList{"Save record now?"});
    EXPECT_TRUE(Printed.isEmpty());
    EXPECT_EQ(Stored("APPOINTMENTSTATUS"), QStringLiteral("P"));
    EXPECT_EQ(AnsweredBoxes([&] { QTest::mouseClick(Editor->bbnPrint, Qt::LeftButton); }),
              QStringList{"Save record now?"});
    EXPECT_EQ(Printed, QStringList{IrtReferral});
    EXPECT_EQ(Stored("APPOINTMENTSTATUS"), QStringLiteral("C"));
    EXPECT_TRUE(Editor->isVisible()) << "the window stays";

    // A save the server refuses prints nothing and tells no window.
    Printed.clear();
    Recorder->Heard.clear();
    // The trigger is created only now because it aborts every update of the table, including the
    // save that was expected to succeed above.
    Exec(QStringLiteral("CREATE TRIGGER IrtRefused BEFORE UPDATE ON ChOrdRef BEGIN "
                        "SELECT RAISE(ABORT, 'refused'); END"));
    // The guard drops the trigger on any way out of the test, so it cannot refuse the updates of a
    // later one.
    const auto Drop =
        qScopeGuard([] { Exec(QStringLiteral("DROP TRIGGER IF EXISTS IrtRefused")); });
    // Puts a new change into the editor; without one, Print would have nothing to save and would
    // print at once.
    QTest::mouseClick(Editor->rbtPending, Qt::LeftButton);
    {
        TCaughtExceptions Caught;
        AnsweredBoxes([&] { QTest::mouseClick(Editor->bbnPrint, Qt::LeftButton); });
        EXPECT_FALSE(Caught.Messages.isEmpty());
    }
    EXPECT_TRUE(Printed.isEmpty());
    EXPECT_TRUE(Recorder->Heard.isEmpty()) << Recorder->Heard.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(Stored("APPOINTMENTSTATUS"), QStringLiteral("C"));
}

TEST_F(InitiateReferralTaskEditorEndToEnd, PrintPreviewsTheRealAppointmentSheet) {
    InsertReferral("P", 901, "H");
    TfrmInitiateReferralTaskEditor *Editor = ExecuteTask();
    ASSERT_TRUE(Editor);
    // SetUp replaced the printer with one that only collects ids; an empty function brings the
    // real sheet back for this test.
    SetReferralDirectionsPrinter({});
    TReportCapture Capture;
    QTest::mouseClick(Editor->bbnPrint, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Capture.Previews.size() == 1; }, 5000));
    const QStringList Texts = ReportTexts(Capture.Previews.first());
    EXPECT_TRUE(Texts.contains(QStringLiteral("Appointment has already been scheduled for:")))
        << Texts.join('|').toStdString();
    EXPECT_TRUE(Capture.Printer.Files().isEmpty()) << "previewed, not printed";
}

TEST_F(InitiateReferralTaskEditorEndToEnd, TheRequestShowsNamesAsTypedAndItsLinksOpenTheirWindows) {
    // Provider 903 has markup in both names and belongs to location 902, so one referral covers
    // the escaping and the link from a provider to its place.
    InsertReferral("P", 903, "P");
    TfrmInitiateReferralTaskEditor *Editor = ExecuteTask();
    ASSERT_TRUE(Editor);
    const QString Text = LabelPlainText(*Editor->lblRequest);
    EXPECT_TRUE(Text.contains(IrtHostileFirst + QLatin1Char(' ') + IrtHostileLast))
        << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("Hill & <Co>")) || Text.contains("9 Hill St"));
    EXPECT_TRUE(Text.contains(QStringLiteral("1) Z99.1\n") + IrtHostileDx)) << Text.toStdString();
    EXPECT_FALSE(Text.contains(QStringLiteral("2)"))) << "an unknown diagnosis is left out";
    EXPECT_EQ(LabelLinks(*Editor->lblRequest),
              (QStringList{"Patient=view / edit", "Referral=view / edit"}))
        << "no notes, no notes link";

    // Collects exceptions while the links open their windows, so a failed ASSERT below can print
    // why no window appeared.
    TCaughtExceptions Caught;
    // Shows that the click really activated the link once, which tells a missed click from a
    // window that failed to open.
    QSignalSpy Clicked(Editor->lblRequest, &QLabel::linkActivated);
    ASSERT_TRUE(ClickLabelLink(*Editor->lblRequest, QStringLiteral("Patient")));
    ASSERT_EQ(Clicked.size(), 1) << Editor->lblRequest->text().toStdString();
    auto *Patient = Last<TfrmPatientEditor>();
    ASSERT_TRUE(Patient) << Caught.Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Patient->PKValue(), QStringLiteral("7"));
    Patient->Cancel(true);
    ASSERT_TRUE(ClickLabelLink(*Editor->lblRequest, QStringLiteral("Referral")));
    auto *Location = Last<TfrmReferLocationEditor>();
    ASSERT_TRUE(Location) << Caught.Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Location->PKValue(), QStringLiteral("902")) << "the provider's location";
    Location->Cancel(true);
    Editor->Cancel(true);
    FreeReleased();

    Exec(QStringLiteral("DELETE FROM ChOrdRef WHERE ENCOUNTERID LIKE '0E%'"));
    Exec(QStringLiteral("DELETE FROM Tasks WHERE TASKTYPE = 'IRF'"));
    // A generic referral has no provider row, so there is no Referral link and the description is
    // shown as the specialist. The notes contain a Patient link as plain text.
    InsertReferral("G", 0, "P", QStringLiteral("<A href=\"Patient\">A<B &amp;"),
                   IrtHostileSpecialist);
    Editor = ExecuteTask();
    ASSERT_TRUE(Editor);
    EXPECT_TRUE(LabelPlainText(*Editor->lblRequest)
                    .contains(QStringLiteral("To Specialist\n") + IrtHostileSpecialist));
    EXPECT_EQ(LabelLinks(*Editor->lblRequest),
              (QStringList{"Notes=Provider has entered notes.  Click here to view.",
                           "Patient=view / edit"}));
    ASSERT_TRUE(ClickLabelLink(*Editor->lblRequest, QStringLiteral("Notes")));
    EXPECT_TRUE(Editor->NoteMode());
    EXPECT_EQ(LabelPlainText(*Editor->lblRequest),
              QStringLiteral("Viewing provider's notes.  To view referral information, click "
                             "here.\n<A href=\"Patient\">A<B &amp;"));
    // One link means that the typed anchor in the notes stayed text; read as markup it would count
    // as a second.
    EXPECT_EQ(LabelLinks(*Editor->lblRequest).size(), 1);
    // The same link name leads both ways: the first click turns the note view on, this one turns
    // it off.
    ASSERT_TRUE(ClickLabelLink(*Editor->lblRequest, QStringLiteral("Notes")));
    EXPECT_FALSE(Editor->NoteMode());
    Editor->Cancel(true);

    Exec(QStringLiteral("DELETE FROM ChOrdRef WHERE ENCOUNTERID LIKE '0E%'"));
    Exec(QStringLiteral("DELETE FROM Tasks WHERE TASKTYPE = 'IRF'"));
    // With type L the stored id is a location, not a provider, so 902 is opened directly, through
    // a link named Location.
    InsertReferral("L", 902, "P");
    Editor = ExecuteTask();
    ASSERT_TRUE(Editor);
    EXPECT_TRUE(LabelPlainText(*Editor->lblRequest)
                    .contains(QStringLiteral("To Location\nHill & <Co> view / edit")));
    ASSERT_TRUE(ClickLabelLink(*Editor->lblRequest, QStringLiteral("Location")));
    Location = Last<TfrmReferLocationEditor>();
    ASSERT_TRUE(Location);
    EXPECT_EQ(Location->PKValue(), QStringLiteral("902"));
}

} // namespace
