// The EMR task types carried out against KVLocalServer: each through the wrapper its item's
// factory makes, answering the boxes it shows, and a window that completes the task on 138 as
// the main window does.
#include "uProcessPrescriptionsEx.h"
#include "ChartsSuite.h"
#include "ReportCapture.h"

#include "uChartsRegistrations.h"
#include "uChartsTaskBroker.h"
#include "uEncounterMMCriteriaInclude.h"
#include "uEncounterNoteFrame.h"
#include "uEncounterSignOff.h"
#include "uPlugInIntfCharts.h"

#include "uMailMergeExecute.h"
#include "uMailMergeKVLib.h"
#include "uObjectManagerInclude.h"
#include "uTaskInclude.h"
#include "uTasksSvcClient.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTMessageBox.h"

#include "KelButton.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"

#include "Report/frxClass.h"
#include "RTL/Streams.h"
#include "UI/Forms.h"
#include "UI/RichViewEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Cases that pass this encounter expect no warning box, so a box that does appear in them points
// at the broker and not at the data.
const QString TbtEncDone = QStringLiteral("C0000000000000000000000000000002"); // diagnoses, orders
const QString TbtEncBare = QStringLiteral("C0000000000000000000000000000003"); // neither
// Inserted by SetUpTestSuite with status 'N'. It is a row of its own because signing changes it
// for the rest of the suite.
const QString TbtEncToSign = QStringLiteral("C0000000000000000000000000000097");
const QString TbtLabOrder = QStringLiteral("1C000000000000000000000000000001");
// The prefix 5B is what Reset deletes by, so a row added under this ID does not leak into the next
// case.
const QString TbtTaskID = QStringLiteral("5B000000000000000000000000000001");
// No row is inserted under this ID. Executing with it plays a task that was removed from Tasks
// while a list still showed it.
const QString TbtGoneTaskID = QStringLiteral("5B0000000000000000000000000000FF");
const QString TbtHandoutID = QStringLiteral("6C000000000000000000000000000001");

// Hears 138 and completes the task on the server, as the main window does.
class TTaskCompleter : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // The base class sees the message first, whatever it is. Param1 is read as a pointer to a
    // TTaskNotifier only after the test for Complete, because another message may put something
    // else there.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg != TaskMessages::Complete)
            return;
        const auto *Notifier = reinterpret_cast<const TTaskNotifier *>(Param1);
        // An entry reads type, blank, task ID, such as "CRB" followed by TbtTaskID. It is written
        // before the server call, so the message is on record even if completing then fails.
        Heard << Notifier->TaskType + u' ' + Notifier->TaskID;
        TTasksSvcClient Client;
        // The 'C' that TaskStatus later reads from the table comes from this call, so message and
        // server are tested together.
        Client.TasksSvc()->CompleteTask(Notifier->TaskID);
    }
    // Entries keep their order of arrival. Comparing with a list of one therefore also proves that
    // the message did not come twice.
    QStringList Heard;
};

class ChartsTaskBroker : public TChartsObjManSuite {
protected:
    static void SetUpTestSuite() {
        // The base has to run first, since the demo practice is applied to the Server it provides.
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        // julianday gives 2460401.5 for this day, so the column receives 45383, a whole day count
        // without a time part. The row is made once for the suite, and a test that signs it leaves
        // it signed.
        Exec(QStringLiteral(
                 "INSERT INTO ChEncntr (EncounterID, PatientID, PATIENTNAME, ENCOUNTERDATE, "
                 "DOCTORID, ENCOUNTERSTATUS) VALUES ('%1', 7, 'Chen, Linda Mei', "
                 "julianday('2024-04-01') - 2415018.5, 2, 'N')")
                 .arg(TbtEncToSign));
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        // The expected rows carry this user: FROMUSERID 1 in new tasks and SIGNEDUSERID 1 in the
        // signed encounter.
        Login().UserID = 1;
        Login().Values[QStringLiteral("SIGNOBJECTS")] = 17;
        LoadProgramPlugIns();
        // The object manager and the renderer are static on the sign-off form, so they outlast a
        // test until TearDown empties them. The renderer returns fixed bytes, which keeps the note
        // engine out of the signing.
        TfrmEncounterSignOff::SetObjMan(ObjMan());
        TfrmEncounterSignOff::SetNoteRenderer([](const QString &) { return QByteArray("note"); });
        // FOwner is given as the owner, and the fixture keeps a plain pointer to read Heard. Reset
        // uses that pointer, so the form must exist before it is called.
        Completer = TfrmZOLTForm::Create<TTaskCompleter>(FOwner.get());
        Reset();
    }
    // No test task, transfer or release task, no finalized or released order; nothing heard.
    void Reset() {
        // Tasks the broker adds get IDs the test does not know, so they are found by type. The
        // test's own are found by their prefix.
        Exec(QStringLiteral("DELETE FROM Tasks WHERE TASKTYPE IN ('BBE', 'LRO') OR TASKID LIKE "
                            "'5B%'"));
        // There is no WHERE: every lab order goes back to unsigned and unreleased, not just the
        // one a test uses.
        Exec(QStringLiteral("UPDATE CHORDLAB SET SIGNEDUSERID = NULL, SIGNEDDATETIME = NULL, "
                            "RELEASEDUSERID = NULL, RELEASEDDATETIME = NULL"));
        Completer->Heard.clear();
    }
    void TearDown() override {
        // Emptied before the base tears the session down, so the static members do not keep an
        // object manager of a finished test.
        TfrmEncounterSignOff::SetObjMan({});
        TfrmEncounterSignOff::SetNoteRenderer({});
        TLocalServerSuite::TearDown();
    }
    TInterfacePtr<IZOLTObjMan> ObjMan() const {
        TInterfacePtr<IZOLTObjMan> Intf;
        FGlobals->NeedLegacyObjManIntf(Intf);
        return Intf;
    }
    // The open task of this type and detail, executed through its item's object.
    static void AddTask(const QString &Type, const QString &DetailID) {
        // The row always gets TbtTaskID, so callers remove the old row before adding the next.
        // User 1, patient 7 and doctor 2 match what Execute puts into the notifier.
        Exec(QStringLiteral("INSERT INTO Tasks (TASKID, TASKTYPE, USERID, PATIENTID, DOCTORID, "
                            "DETAILID, TASKSTATUS) VALUES ('%1', '%2', 1, 7, 2, '%3', 'O')")
                 .arg(TbtTaskID, Type, DetailID));
    }
    static void Execute(const QString &Type, const QString &TaskID, const QString &DetailID) {
        // The task type serves as the item ID under TaskActions. A type without a factory, or an
        // object without the task interface, gives an empty pointer, and the assertion then leaves
        // Execute but not the calling test.
        auto Task = TInterfacePtr<ITaskPlugInItemIntf>::Query(ChartsPlugIn()->CreateInstance(
            QLatin1String(ZOLTPlugInItemTypes::TaskActions), Type, {}));
        ASSERT_TRUE(Task) << Type.toStdString();
        // The notifier is filled from the arguments and not from Tasks, which is how a task
        // without a row can still be executed.
        TTaskNotifier Notifier;
        Notifier.TaskID = TaskID;
        Notifier.TaskType = Type;
        Notifier.UserID = 1;
        Notifier.PatientID = 7;
        Notifier.DoctorID = 2;
        Notifier.DetailID = DetailID;
        Task->ExecuteTask(&Notifier);
    }
    // The messages of the boxes shown while Run runs, each answered Yes (or OK) or No; the
    // sign-off dialog is confirmed.
    static QStringList AnsweredBoxes(bool Yes, const std::function<void()> &Run) {
        // A modal box blocks Run in its own event loop, and the timer still fires inside that
        // loop. That lets one thread both show a box and answer it. The list and the timer are
        // locals captured by reference, and the connection ends with the timer.
        QStringList Boxes;
        QTimer Answerer;
        QObject::connect(&Answerer, &QTimer::timeout, [&] {
            // Null while no box is open. Both casts then give null too, and the tick does nothing.
            QWidget *Modal = QApplication::activeModalWidget();
            if (auto *Box = qobject_cast<TfrmMessageBox *>(Modal)) {
                Boxes << Box->lblMessage1->text();
                // A box without a visible Yes button is closed with OK, whichever answer was asked
                // for. The text was taken first, as the click closes the box.
                if (!Box->bbnYes->isVisible())
                    Box->bbnOk->Click();
                else
                    (Yes ? Box->bbnYes : Box->bbnNo)->Click();
            } else if (auto *SignOff = qobject_cast<TfrmEncounterSignOff *>(Modal)) {
                // What the signer reads before he signs.
                const QString Note = SignOff->fraNote && SignOff->fraNote->isVisible()
                                         ? SignOff->fraNote->rveMain->toPlainText()
                                         : QString();
                // With a visible note the entry is the caption, a bar and the note's first line,
                // as in "Object Sign Off|Patient: ...". Without one it is the caption alone.
                Boxes << SignOff->Caption() +
                             (Note.isEmpty() ? QString() : u'|' + Note.section(u'\n', 0, 0));
                SignOff->bbnOk->Click();
            }
        });
        // Started before Run, because control does not come back here while a box is open.
        Answerer.start(20);
        Run();
        return Boxes;
    }
    // A missing row gives an empty string, which the cases of a gone task expect. Two rows would
    // show as "O,C" and so fail the comparison.
    static QString TaskStatus() {
        return Rows(QStringLiteral("SELECT TASKSTATUS FROM Tasks WHERE TASKID = '%1'")
                        .arg(TbtTaskID))
            .join(u',');
    }
    // A row comes back as one string with bars between the columns. "...|0|7|2|O|1" is user 0,
    // patient 7, doctor 2, open, sent by user 1.
    static QStringList NewTasks(const QString &Type) {
        return Rows(QStringLiteral("SELECT DETAILID, USERID, PATIENTID, DOCTORID, TASKSTATUS, "
                                   "FROMUSERID FROM Tasks WHERE TASKTYPE = '%1'")
                        .arg(Type));
    }

    TTaskCompleter *Completer = nullptr;
};

// The question closes the warning box. The cases put their own list of warnings in front of it, so
// the full text is compared.
const QString TbtAsk = QStringLiteral("Are you sure you want to continue to transfer this "
                                      "encounter to billing?");

} // namespace

// A row states the boxes, the final status and the billing tasks. The message 138 has no column:
// it is expected exactly where Status is "C", so a task closed without the message fails, and so
// does a message without a closed task.
TEST_F(ChartsTaskBroker, EachTaskActsThenClosesOnlyWhenItsActionSucceeded) {
    struct TCase {
        const char *Name;
        const char *Type;
        QString DetailID;
        // False means that no row is added and TbtGoneTaskID is passed. Status is then expected to
        // be empty.
        bool TaskExists;
        bool Yes;
        QStringList Boxes;
        QString Status;          // of the executed task afterwards
        QStringList BBETasks;    // DETAILID|USERID|PATIENTID|DOCTORID|TASKSTATUS|FROMUSERID
        // Only the first character is looked at, so any text switches the extra run on. The
        // default is an empty string and not null because the loop dereferences it.
        const char *Before = ""; // run first, as the first transfer
    };
    const QString Bbe = TbtEncDone + QStringLiteral("|0|7|2|O|1");
    const TCase Cases[] = {
        {"CRB with diagnoses and orders", "CRB", TbtEncDone, true, true, {}, "C", {Bbe}},
        {"CRB without either",
         "CRB",
         TbtEncBare,
         true,
         true,
         {QStringLiteral("Warning(s): \n\n  There are no diagnosis codes in the assessment.\n  "
                         "There are no orders.\n\n") +
          TbtAsk},
         "C",
         {TbtEncBare + QStringLiteral("|0|7|2|O|1")}},
        {"CRB a second time",
         "CRB",
         TbtEncDone,
         true,
         true,
         {QStringLiteral("Warning(s): \n\n  This encounter has already been transferred to "
                         "billing.\n\n") +
          TbtAsk},
         "C",
         {Bbe, Bbe},
         "first"},
        {"CRB answered No",
         "CRB",
         TbtEncBare,
         true,
         false,
         {QStringLiteral("Warning(s): \n\n  There are no diagnosis codes in the assessment.\n  "
                         "There are no orders.\n\n") +
          TbtAsk},
         "O",
         {}},
        {"CRB of a task gone from Tasks", "CRB", TbtEncBare, false, true, {}, "", {}},
        {"CPE without education", "CPE", TbtEncBare, true, true, {}, "O", {}},
        {"CPE of a task gone", "CPE", TbtEncDone, false, true, {}, "", {}},
        {"CSN of a task gone", "CSN", TbtEncToSign, false, true, {}, "", {}},
        {"CMD opens the process-prescriptions wizard", "CMD", QString(), true, true, {}, "C", {}},
        {"CPR", "CPR", QString(), true, true, {}, "O", {}},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Reset();
        const QString Type = QLatin1String(Case.Type);
        // One full transfer runs first. Its own task is deleted but the billing task it made
        // stays, so the case that follows sees an encounter already transferred and ends with two
        // equal BBE rows.
        if (*Case.Before) {
            AddTask(Type, Case.DetailID);
            AnsweredBoxes(true, [&] { Execute(Type, TbtTaskID, Case.DetailID); });
            Exec(QStringLiteral("DELETE FROM Tasks WHERE TASKID = '%1'").arg(TbtTaskID));
            Completer->Heard.clear();
        }
        if (Case.TaskExists)
            AddTask(Type, Case.DetailID);
        const QString TaskID = Case.TaskExists ? TbtTaskID : TbtGoneTaskID;
        EXPECT_EQ(AnsweredBoxes(Case.Yes, [&] { Execute(Type, TaskID, Case.DetailID); }),
                  Case.Boxes);
        EXPECT_EQ(TaskStatus(), Case.Status);
        EXPECT_EQ(Completer->Heard, Case.Status == QLatin1String("C")
                                        ? QStringList{Type + u' ' + TaskID}
                                        : QStringList());
        EXPECT_EQ(NewTasks(QStringLiteral("BBE")), Case.BBETasks);
    }
    // The CMD case leaves its wizard open. It is looked up among the screen's forms and closed so
    // that the next test starts without it.
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Wizard = dynamic_cast<TfrmProcessPrescriptionsEx *>(Form.data()))
            Wizard->Close();
    FreeReleased();
}

// The task list shows no note: the sign-off shows it above its warning, as the chart does.
TEST_F(ChartsTaskBroker, SigningFromItsTaskSignsTheEncounterAndTheTaskClosesThrough138) {
    AddTask(QStringLiteral("CSN"), TbtEncToSign);
    EXPECT_EQ(AnsweredBoxes(true, [&] { Execute(QStringLiteral("CSN"), TbtTaskID, TbtEncToSign); }),
              QStringList{"Object Sign Off|Patient: Chen, Linda Mei ID: 7"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT ENCOUNTERSTATUS, SIGNEDUSERID FROM ChEncntr WHERE "
                                  "EncounterID = '%1'")
                       .arg(TbtEncToSign)),
              QStringList{"S|1"});
    EXPECT_EQ(Completer->Heard, QStringList{"CSN " + TbtTaskID});
    EXPECT_EQ(TaskStatus(), "C");
    // Signed once: the second run is told so and leaves everything as it was.
    Completer->Heard.clear();
    // The row still stands in Tasks with status 'C' from the first run. A message without a
    // question comes up, and the empty Heard shows that the task is not completed again.
    EXPECT_EQ(AnsweredBoxes(true, [&] { Execute(QStringLiteral("CSN"), TbtTaskID, TbtEncToSign); }),
              QStringList{"This encounter has already been signed."});
    EXPECT_TRUE(Completer->Heard.isEmpty());
}

// The handout is built as a one-page report, written in the preview format and put into the object
// manager. The education rows then point at it, so the task takes the whole way from encounter to
// printer.
TEST_F(ChartsTaskBroker, PatientEducationPrintsEachOrderedHandoutOnThePrinter) {
    TRptDocument Handout;
    Handout.Title = QStringLiteral("Sore throat care at home");
    TRptPage Page;
    TRptItem Text;
    Text.Text = QStringLiteral("Gargle with warm salt water — täglich");
    Text.Width = 4000;
    Text.Height = 200;
    Page.Items.append(Text);
    Handout.Pages.append(Page);
    TfrxPreviewPages Pages;
    Pages.Document() = Handout;
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Pages.SaveToStream(Buffer);
    TMemoryStream Stream;
    Stream.Write(Bytes.constData(), Bytes.size());
    // Writing leaves the position at the end. Without the rewind a reader that starts at the
    // current position would find nothing.
    Stream.SetPosition(0);
    ASSERT_TRUE(ObjMan()->AddObject(TbtHandoutID, &Stream, nullptr,
                                    TObjectManagerConstsDataType::FastReport,
                                    TObjectManagerConstsCompression::None));
    // Every education row gets the same object. The single print job expected below therefore
    // depends on which rows belong to the encounter, not on which have a document.
    Exec(QStringLiteral("UPDATE ChPatEdu SET OBJMANID = '%1'").arg(TbtHandoutID));
    AddTask(QStringLiteral("CPE"), TbtEncDone);

    // Declared before the run, because its Printer has to be in place when the job is sent.
    TReportCapture Capture;
    EXPECT_TRUE(AnsweredBoxes(true, [&] {
                    Execute(QStringLiteral("CPE"), TbtTaskID, TbtEncDone);
                }).isEmpty());
    ASSERT_EQ(Capture.Printer.Jobs().size(), 1);
    EXPECT_EQ(Capture.Printer.Jobs().first().Title, Handout.Title);
    EXPECT_EQ(Capture.Printer.Jobs().first().Copies, 1);
    EXPECT_EQ(Completer->Heard, QStringList{"CPE " + TbtTaskID});
    EXPECT_EQ(TaskStatus(), "C");
    // An object no viewer shows prints nothing.
    EXPECT_FALSE(PrintStoredObject(QString()));
    EXPECT_EQ(Capture.Printer.Jobs().size(), 1);
}

TEST_F(ChartsTaskBroker, FinalizingALabOrderAddsOneReleaseTaskInTheServersTransaction) {
    // The three columns are signer set, signing time above zero and releaser set. An untouched
    // order gives "0||0": a comparison with NULL is NULL and prints as nothing. Finalizing makes
    // it "1|1|0", releasing "1|1|1".
    const QString Signed = QStringLiteral("SELECT SIGNEDUSERID IS NOT NULL, SIGNEDDATETIME > 0, "
                                          "RELEASEDUSERID IS NOT NULL FROM CHORDLAB WHERE "
                                          "LABORDERID = '%1'")
                               .arg(TbtLabOrder);
    const QString Finalize = QStringLiteral("Are you sure you want to finalize this lab order?");
    const QString Release = QStringLiteral("Are you sure you want to release this lab order?");
    const auto Run = [&](const char *Type, bool Yes) {
        return AnsweredBoxes(Yes, [&] { Execute(QLatin1String(Type), TbtTaskID, TbtLabOrder); });
    };

    // No: nothing changes.
    AddTask(QStringLiteral("LOR"), TbtLabOrder);
    EXPECT_EQ(Run("LOR", false), QStringList{Finalize});
    EXPECT_EQ(Rows(Signed), QStringList{"0||0"});
    EXPECT_TRUE(NewTasks(QStringLiteral("LRO")).isEmpty());
    EXPECT_EQ(TaskStatus(), "O");

    // A failure after the flag: neither the flag nor the task stays.
    Exec(QStringLiteral("CREATE TRIGGER TbtNoReleaseTask BEFORE INSERT ON Tasks WHEN "
                        "NEW.TASKTYPE = 'LRO' BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    const QStringList Failed = AnsweredBoxes(true, [&] {
        // The exception is caught inside the function handed to AnsweredBoxes. If it passed
        // through, the list of boxes would be lost and the question could not be checked.
        EXPECT_TRUE(LocalServerLogin::Raised([&] {
                        Execute(QStringLiteral("LOR"), TbtTaskID, TbtLabOrder);
                    }).contains(QStringLiteral("injected")));
    });
    // Dropped before the next run, which has to insert its release task.
    Exec(QStringLiteral("DROP TRIGGER TbtNoReleaseTask"));
    EXPECT_EQ(Failed, QStringList{Finalize});
    EXPECT_EQ(Rows(Signed), QStringList{"0||0"});
    EXPECT_TRUE(NewTasks(QStringLiteral("LRO")).isEmpty());
    EXPECT_EQ(TaskStatus(), "O");
    EXPECT_TRUE(Completer->Heard.isEmpty());

    // Yes: signed, one release task for the order's patient and provider, the task closed.
    EXPECT_EQ(Run("LOR", true), QStringList{Finalize});
    EXPECT_EQ(Rows(Signed), QStringList{"1|1|0"});
    // User 0, patient 7 and provider 2, open, sent by user 1: the same layout as a billing task.
    const QStringList Release1 = {TbtLabOrder + QStringLiteral("|0|7|2|O|1")};
    EXPECT_EQ(NewTasks(QStringLiteral("LRO")), Release1);
    EXPECT_EQ(TaskStatus(), "C");
    EXPECT_EQ(Completer->Heard, QStringList{"LOR " + TbtTaskID});

    // With a release task already there, a second finalizing adds none.
    Exec(QStringLiteral("UPDATE Tasks SET TASKSTATUS = 'O' WHERE TASKID = '%1'").arg(TbtTaskID));
    EXPECT_EQ(Run("LOR", true), QStringList{Finalize});
    EXPECT_EQ(NewTasks(QStringLiteral("LRO")), Release1);

    // The release task releases.
    Exec(QStringLiteral("DELETE FROM Tasks WHERE TASKID = '%1'").arg(TbtTaskID));
    // The row reuses TbtTaskID under type LRO, next to the release task the server made. Only the
    // test's own row is read by TaskStatus.
    AddTask(QStringLiteral("LRO"), TbtLabOrder);
    Completer->Heard.clear();
    EXPECT_EQ(Run("LRO", false), QStringList{Release});
    EXPECT_EQ(Rows(Signed), QStringList{"1|1|0"});
    EXPECT_EQ(Run("LRO", true), QStringList{Release});
    EXPECT_EQ(Rows(Signed), QStringList{"1|1|1"});
    EXPECT_EQ(Completer->Heard, QStringList{"LRO " + TbtTaskID});

    // An order not finalized is not released.
    Exec(QStringLiteral("UPDATE Tasks SET TASKSTATUS = 'O' WHERE TASKID = '%1'").arg(TbtTaskID));
    Completer->Heard.clear();
    // Reset left this order unsigned and nothing in this test finalizes it.
    const QString Other = QStringLiteral("1C000000000000000000000000000002");
    AnsweredBoxes(true, [&] {
        // Raised returns the class name and the message in one string, so both are compared.
        EXPECT_EQ(
            LocalServerLogin::Raised([&] { Execute(QStringLiteral("LRO"), TbtTaskID, Other); }),
            "EROException: This lab order must be finalized before it is released.");
    });
    EXPECT_TRUE(Completer->Heard.isEmpty());
}

// The merge window is not modal here: Execute returns while it is open, and completion comes
// later, from closing the window. With the task gone the window still opens, but without
// parameters and without a message at the end.
TEST_F(ChartsTaskBroker, AReferralLetterTaskClosesOnlyWhenItsMergeIsFinished) {
    for (const bool TaskExists : {true, false}) {
        SCOPED_TRACE(TaskExists ? "task found" : "task gone");
        Completer->Heard.clear();
        if (TaskExists)
            AddTask(QStringLiteral("CGT"), TbtEncDone);
        else
            Exec(QStringLiteral("DELETE FROM Tasks WHERE TASKID = '%1'").arg(TbtTaskID));
        const QString TaskID = TaskExists ? TbtTaskID : TbtGoneTaskID;
        Execute(QStringLiteral("CGT"), TaskID, TbtEncDone);
        auto *Merge = Last<TfrmMailMergeExecuteForm>();
        ASSERT_TRUE(Merge);
        EXPECT_EQ(Merge->Params->Count(), TaskExists ? 2 : 0);
        if (TaskExists) {
            // The order of the parameters is fixed: patient first, encounter second. A wrong kind
            // at either place gives null and stops the test before the values are read.
            auto *Patient = dynamic_cast<TMailMergeParamSinglePatient *>(Merge->Params->Items(0));
            auto *Encounter = dynamic_cast<TMailMergeParamEncounter *>(Merge->Params->Items(1));
            ASSERT_TRUE(Patient && Encounter);
            EXPECT_EQ(Patient->PatientID, 7);
            EXPECT_EQ(Encounter->EncounterID, TbtEncDone);
        }
        // Opened, not finished: the task stays open.
        EXPECT_TRUE(Completer->Heard.isEmpty());
        // The finish dialog's OK.
        Merge->CloseExecuteForm();
        // Runs before the checks, so that whatever closing the window has put off is done by then.
        FreeReleased();
        EXPECT_EQ(Completer->Heard, TaskExists ? QStringList{"CGT " + TbtTaskID} : QStringList());
        EXPECT_EQ(TaskStatus(), TaskExists ? "C" : "");
    }
}

TEST_F(ChartsTaskBroker, TheWindowsOfLaterSubsystemsOpenFromTheirTasks) {
    QStringList Opened;
    // The opener's answer, captured by reference. Changing it between two runs turns a window that
    // did not open into one that did.
    bool Opens = false;
    SetProcessPrescriptionsOpener([&](std::int32_t PatientID) {
        Opened << QStringLiteral("prescriptions %1").arg(PatientID);
        return Opens;
    });
    SetInitiateReferralTaskOpener([&](const QString &TaskID, const QString &ReferralID,
                                      QWidget *Parent) {
        Opened
            << QStringLiteral("referral %1 %2 %3").arg(TaskID, ReferralID).arg(Parent != nullptr);
    });
    // The openers outlive this test and refer to its locals. The guard puts the usual ones back
    // however the test ends.
    const auto Restore = qScopeGuard([] {
        uProcessPrescriptionsEx::RegisterOpeners(true);
        SetInitiateReferralTaskOpener({});
    });
    AddTask(QStringLiteral("CMD"), QString());
    // A window that did not open leaves the task open; one that did completes it at once.
    Execute(QStringLiteral("CMD"), TbtTaskID, QString());
    EXPECT_EQ(TaskStatus(), "O");
    Opens = true;
    Execute(QStringLiteral("CMD"), TbtTaskID, QString());
    EXPECT_EQ(TaskStatus(), "C");
    EXPECT_EQ(Completer->Heard, QStringList{"CMD " + TbtTaskID});
    // The referral editor completes its task itself, when it saves.
    Completer->Heard.clear();
    // Neither ID exists in the database. The opener is expected to receive both just as the
    // notifier holds them.
    Execute(QStringLiteral("IRF"), QStringLiteral("T7"), QStringLiteral("R7"));
    // "prescriptions 7" stands twice because the opener was also called in the run where it
    // returned false. The 0 at the end is the null test on Parent: no parent widget was passed.
    EXPECT_EQ(Opened, (QStringList{"prescriptions 7", "prescriptions 7", "referral T7 R7 0"}));
    EXPECT_TRUE(Completer->Heard.isEmpty());
}
