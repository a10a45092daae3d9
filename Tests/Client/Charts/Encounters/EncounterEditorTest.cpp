// The encounter editor, its actions list and the encounter service against the local server.
#include "ChartsSuite.h"
#include "ZOLTSearchTestSupport.h"

#include "KeyTyping.h"
#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "PatientDemoServer.h"
#include "ServerKeyGlobals.h"
#include "UiTestSupport.h"

#include "uChartsNeighbourWindows.h"
#include "uChartsRegistrations.h"
#include "uChartsSvcClients.h"
#include "uEncounterActions.h"
#include "uEncounterEditor.h"
#include "uPlugInIntfCharts.h"
#include "uTemplateBrokerExecute.h"
#include "uTemplateData.h"
#include "uTemplateInclude.h"

#include "KVSvrCharts_Intf.h"

#include "uCommonSelectDataFrames.h"
#include "uPatientManager.h"
#include "uPracticeSelectDataFrames.h"
#include "uTaskData.h"
#include "uTaskInclude.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTLib.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTServiceList.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"
#include "KelDBIDComboBox.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QGroupBox>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Template T1: a history section, the vitals dropped in, an examination; T2 a whole document.
const char *const EeFixtureSql[] = {
    "INSERT OR IGNORE INTO Doctors (DoctorID, FirstName, LastName) VALUES (3, 'Ada', 'Nouser')",
    "INSERT OR IGNORE INTO Users (UserID, UserName, GroupID, DetailID) VALUES "
    "(501, 'drwhitfield', 1, 1), (502, 'drokoye', 1, 2)",
    "INSERT OR IGNORE INTO ChTemplt (TEMPLATEID, TEMPLATENAME, TEMPLATETYPE) VALUES "
    "('7E0000000000000000000000000000A1', 'Acute Visit', 'S'), "
    "('7E0000000000000000000000000000A2', 'Dictated Letter', 'T')",
    "INSERT OR IGNORE INTO ChTmpBrk (TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERTYPE, "
    "TEMPLATEBROKERCLASS, TEMPLATEBROKERLABEL) VALUES "
    "('7B0000000000000000000000000000A1', 'Acute History', 'USR', 'HIS', 'History of Illness'), "
    "('7B0000000000000000000000000000A2', 'Vitals', 'VIT', 'EXM', ''), "
    "('7B0000000000000000000000000000A3', 'Acute Exam', 'USR', 'EXM', NULL)",
    "INSERT OR IGNORE INTO ChTmp2Bk (TEMPLATEID, TEMPLATEBROKERID, ORDERID) VALUES "
    "('7E0000000000000000000000000000A1', '7B0000000000000000000000000000A1', 1), "
    "('7E0000000000000000000000000000A1', '7B0000000000000000000000000000A2', 2), "
    "('7E0000000000000000000000000000A1', '7B0000000000000000000000000000A3', 3)",
    // What earlier tests made goes again.
    "DELETE FROM Tasks WHERE DETAILID IN (SELECT EncounterID FROM ChEncntr WHERE EncounterID "
    "NOT LIKE 'C000%')",
    // Encounters before their sections. A signed or discarded one stays, whoever asks, and so
    // do its sections.
    "DELETE FROM ChEncntr WHERE EncounterID NOT LIKE 'C000%' AND ENCOUNTERSTATUS NOT IN ('S', "
    "'D')",
    "DELETE FROM ChBridge WHERE OWNERID NOT LIKE 'C000%' AND OWNERID NOT IN (SELECT EncounterID "
    "FROM ChEncntr)",
    "DELETE FROM DropDown WHERE DROPDOWNID LIKE 'DD%'",
    "UPDATE Appt SET EncounterID = NULL",
};

// Has three rows in ChTmp2Bk, so a save with it writes three sections to ChBridge and needs no
// object copy.
const QString EeTemplate = QStringLiteral("7E0000000000000000000000000000A1");
// Of type 'T' and without rows in ChTmp2Bk: a save with it copies the template's object and writes
// no sections.
const QString EeDocumentTemplate = QStringLiteral("7E0000000000000000000000000000A2");

// Messages 114 and 115 as the open windows hear them: number, key, patient.
class TMessageRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // Param1 is a pointer carried as a number, and what it points to depends on Msg, so each cast
    // belongs to its own message. The sender may keep the object on its stack, as the actions list
    // test does; therefore the text is built here and no pointer is kept.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg == EncounterMessages::Saved)
            Heard << QStringLiteral("114 %1 %2")
                         .arg(reinterpret_cast<TGUIDNotifier *>(Param1)->ID)
                         .arg(qint64(Param2));
        else if (Msg == EncounterMessages::Discarded)
            Heard << QStringLiteral("115 %1 %2")
                         .arg(reinterpret_cast<TEncounterModified *>(Param1)->EncounterID)
                         .arg(qint64(Param2));
        else if (Msg == EncounterMessages::SectionModified)
            Heard << QStringLiteral("90");
    }
    // In order of arrival. A save of encounter X for patient 1 reads "114 X 1", its discard "115 X
    // 1"; a section change is a bare "90", without key or patient.
    QStringList Heard;
};

// Copies are noted; a copy can be made to fail.
class TCopyingObjMan final : public TInterfacedObject, public IZOLTObjMan {
    KV_INTERFACES(TInterfacedObject, IZOLTObjMan)
public:
    // This and the next three calls report failure without doing anything; copying is the one
    // operation the save test depends on.
    bool GetObject(const QString &, TMemoryStream *, TMemoryStream *, int &, int &) override {
        return false;
    }
    bool EditObject(const QString &, TMemoryStream *, TMemoryStream *, int, int) override {
        return false;
    }
    bool AddObject(const QString &, TMemoryStream *, TMemoryStream *, int, int) override {
        return false;
    }
    bool DeleteObject(const QString &) override { return false; }
    // The copy is noted before the result is returned, so a failed attempt also shows in Copies.
    // That is how a test can tell a save that reached the copy from one stopped earlier.
    bool CopyObject(const QString &Source, const QString &Destination) override {
        Copies << Source + QStringLiteral(" -> ") + Destination;
        return Succeed;
    }
    QStringList Copies;
    // Set to false, it makes CopyObject refuse; it can be switched between two saves of the same
    // editor.
    bool Succeed = true;
};

// A task action of a test type that notes what it was asked to do.
class TNotingTaskAction : public TZOLTInterfacedObject,
                          public IZOLTPlugInItemIntf,
                          public ITaskPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, ITaskPlugInItemIntf)
public:
    // Joins type, task and detail with spaces: task T3 of type TST on encounter E4 gives "TST T3
    // E4".
    void ExecuteTask(TTaskNotifier *Notifier) override {
        Done() << Notifier->TaskType + u' ' + Notifier->TaskID + u' ' + Notifier->DetailID;
    }
    // One list shared by all instances, because the plug-in's factory creates the action and a
    // test never holds the object itself. It outlives each test, so SetUp empties it.
    static QStringList &Done() {
        static QStringList List;
        return List;
    }
};

// Runs the real editor, services and server database together. SetUp puts the tables into a known
// state, signs in as user 501 and catches two outward effects: broadcast messages in Recorder and
// note editors in NoteEditors. The tests then open an editor, work it with keys and clicks, and
// compare the rows stored on the server. Encounters whose key begins with C000 belong to the demo
// data and survive the clean-up, so a test that alters one must put it back.
class EncounterEditorEndToEnd : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        // Suite set-up can run more than once in a process, for instance with repeated runs, while
        // the plug-in keeps its items. The flag stops a second registration; the demo data above
        // it is applied each time.
        static bool Registered = false;
        if (Registered)
            return;
        Registered = true;
        auto Item = std::make_unique<TZOLTPlugInItem>();
        Item->ItemTypeID = QLatin1String(ZOLTPlugInItemTypes::TaskActions);
        // The index is the task type the action answers to: a row in Tasks with TASKTYPE 'TST'
        // leads to this item.
        Item->Index = QStringLiteral("TST");
        Item->Title = QStringLiteral("Test action");
        // In the library's plug-in: the module's own items stay the module's table.
        ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TNotingTaskAction>());
        });
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        // The client's globals take over the signed-in session's message and channel, so what the
        // editor asks travels as that login.
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        for (const char *Key : {"Patients", "Encounters"})
            Login().Values[QLatin1String(Key)] = 0xF;
        // Matches the Users row 501, whose DetailID is doctor 1. The tests for doctor 1 therefore
        // expect tasks with USERID 501, and those for doctor 2 expect 502.
        Login().UserID = 501;
        LoadProgramPlugIns();
        // The statements go straight to the database file, past the service layer. They run before
        // each test, which is why the inserts are OR IGNORE and the deletes remove what an earlier
        // test created.
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        for (const char *Sql : EeFixtureSql)
            File.Exec(QLatin1String(Sql));
        // Owned by FOwner; the fixture keeps a plain pointer. It must exist before the test acts,
        // since it can only note messages sent while it is there.
        Recorder = TfrmZOLTForm::CreateMDI<TMessageRecorder>(FOwner.get());
        // The opener takes the place of the real note editor window and notes the request as "ID
        // name". It captures the fixture, so TearDown has to take it out again before the fixture
        // goes.
        SetEncounterNoteEditorOpener(
            [this](const QString &ID, const PatientPassRec &Patient, QWidget *) {
                NoteEditors << ID + u' ' + Patient.PatientName;
            });
        TNotingTaskAction::Done().clear();
    }
    // The opener is removed first because it points into this fixture. Then editors are closed one
    // at a time, and FreeReleased deletes the closed one before Last looks for the next. The base
    // class comes after that, so no editor is left open when the suite's own tear-down runs.
    void TearDown() override {
        SetEncounterNoteEditorOpener(nullptr);
        while (auto *Editor = Last<TfrmEncounterEditor>()) {
            Editor->Cancel(true);
            FreeReleased();
        }
        TLocalServerSuite::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // Message boxes shown while Run runs, each answered Yes or No; their texts.
    static QStringList Answering(bool Yes, const std::function<void()> &Run) {
        QStringList Boxes;
        // A modal box runs its own event loop inside Run, so code after the call cannot answer it;
        // the timer ticks within that loop instead. It is declared after Boxes and so destroyed
        // before the list its handler writes to.
        QTimer Answerer;
        QObject::connect(&Answerer, &QTimer::timeout, [&] {
            // Other modal windows fail the cast and are left alone. With no box up, the tick does
            // nothing.
            if (auto *Box = qobject_cast<TfrmMessageBox *>(QApplication::activeModalWidget())) {
                Boxes << Box->lblMessage1->text();
                // A box without a Yes button has nothing to decide and gets OK, whatever Yes says.
                // A plain notice is thus closed and noted even in a run that answers No.
                TKelButton *Button =
                    Box->bbnYes->isVisible() ? (Yes ? Box->bbnYes : Box->bbnNo) : Box->bbnOk;
                QTest::mouseClick(Button, Qt::LeftButton);
            }
        });
        // Polls every 20 ms. Several boxes in a row are answered one after another, and their
        // texts are kept in the order they appeared.
        Answerer.start(20);
        Run();
        return Boxes;
    }
    // Down keys on the combo until it shows Value (a field's combo writes it when left: Tab),
    // and whether its field then holds it.
    template <class TCombo>
    static bool ChooseValue(TCombo *Combo, TField *Field, const QString &Value) {
        Combo->setFocus();
        // The two kinds of combo need different evidence. A TDBComboBox writes its field when it
        // is left, so while keys are going in its list entry is compared; the other kind is judged
        // by the field itself, which its steps must change.
        const auto Shown = [&] {
            if constexpr (std::is_base_of_v<TDBComboBox, TCombo>)
                return Combo->currentIndex() < 0 ? QString()
                                                 : Combo->Items()->Strings(Combo->currentIndex());
            else
                return Field->AsString();
        };
        // Thirty steps bound the search, since at the end of a list a further Down changes
        // nothing. If the value was not found below the start, the second loop walks back up from
        // where the first stopped, and so finds values above it too.
        for (int I = 0; I < 30 && Shown() != Value; ++I)
            QTest::keyClick(Combo, Qt::Key_Down);
        for (int I = 0; I < 30 && Shown() != Value; ++I)
            QTest::keyClick(Combo, Qt::Key_Up);
        // Leaving the combo is what makes it write the field; without the Tab the comparison below
        // would still see the old value.
        if constexpr (std::is_base_of_v<TDBComboBox, TCombo>)
            QTest::keyClick(Combo, Qt::Key_Tab);
        return Field->AsString() == Value;
    }
    static TField *FieldOf(TfrmEncounterEditor *Editor, const char *Name) {
        return Editor->cdsMain->FieldByName(QLatin1String(Name));
    }
    // The scheduler's "Create Encounter" on appointment 1 (Marco, Dr. Whitfield), with a
    // referring provider.
    TfrmEncounterEditor *CreateFromSchedule(int ReferDoctorID = 1) {
        // Goes through the registered plug-in item, as the scheduler does, so the registration and
        // the interface query are tested along with the editor.
        TInterfacePtr<IZOLTPlugInItemIntf> Item =
            ChartsNeighbourWindows().Create(QStringLiteral("5176EF5DC6F544DC9BAC825ACFCB9CE6"));
        TInterfacePtr<ISchedulerPlugInItemIntf> Action;
        // An ASSERT cannot be used in a function that returns a value. The failure is noted here
        // and null is returned, which the calling tests check with their own ASSERT.
        EXPECT_TRUE(Item && Supports(Item, Action));
        if (!Action)
            return nullptr;
        // Carries what the appointment knows; the reason becomes the encounter's name. The default
        // referring provider 1 also leads to a CGT task on saving.
        TSchedulingPlugInPassObj Pass;
        Pass.AppointmentID = 1;
        Pass.PatientID = 1;
        Pass.DoctorID = 1;
        Pass.ReferDoctorID = ReferDoctorID;
        Pass.ReasonForAppointment = QStringLiteral("Blood pressure check");
        Action->Execute(&Pass);
        return Last<TfrmEncounterEditor>();
    }
    // The location and the template chosen with keys.
    static void FillRequired(TfrmEncounterEditor *Editor, const QString &Template = EeTemplate) {
        // ASSERT leaves only this function. When a choice fails, the failure is noted and the
        // calling test carries on with its next statement.
        ASSERT_TRUE(ChooseValue(Editor->fraLocation->cbxData, FieldOf(Editor, "LOCATIONID"),
                                QStringLiteral("1")));
        ASSERT_TRUE(ChooseValue(Editor->cbxTemplate, FieldOf(Editor, "TEMPLATEID"), Template));
    }
    // Success is read from the editor, not from the click: a save that was stopped or refused
    // leaves the editor modified. It also means an editor without changes would count as saved.
    static bool ClickSave(TfrmEncounterEditor *Editor) {
        QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
        return !Editor->Modified();
    }
    // Reads the first balloon. No balloon gives a null string, which differs from any check's
    // message, so a missing balloon fails the comparison instead of crashing.
    static QString Balloon(TfrmEncounterEditor *Editor) {
        TZOLTBalloonHintWindow *Hint = Editor->bhmZOLT->Balloons(0);
        return Hint ? Hint->PrimaryMessage() : QString();
    }

    TMessageRecorder *Recorder = nullptr;
    QStringList NoteEditors;
};

// Asks the service directly, without an editor, so a wrong answer shows here before it shows as a
// wrong field in a window.
TEST_F(EncounterEditorEndToEnd, TheServiceAnswersThePatientTheOpenEncounterAndTheProvider) {
    TEncounterSvcClient Client;
    std::unique_ptr<TPatientNameMinDemo> Info =
        Client.EncounterSvc()->EncounterEditorPatientInfo(7);
    // ASSERT, not EXPECT: the next lines dereference the pointer, and the service answers an
    // unknown patient such as 999 with null.
    ASSERT_TRUE(Info);
    EXPECT_EQ(Info->Name()->Last(), QStringLiteral("Chen"));
    EXPECT_EQ(Info->MinDemo()->Sex(), TSex::sexFemale);
    EXPECT_EQ(Info->MinDemo()->ResponsiblePatientID(), 7);
    EXPECT_FALSE(Client.EncounterSvc()->EncounterEditorPatientInfo(999));

    // The answer -1 stands both for a patient without a default provider (11) and for no such
    // patient (999); a caller cannot tell the two apart.
    EXPECT_EQ(Client.EncounterSvc()->EncounterEditorGetPatientDoctorID(7), 2);
    EXPECT_EQ(Client.EncounterSvc()->EncounterEditorGetPatientDoctorID(11), -1) << "no default";
    EXPECT_EQ(Client.EncounterSvc()->EncounterEditorGetPatientDoctorID(999), -1);
    EXPECT_EQ(Client.EncounterSvc()->GetEncounterStatus(
                  QStringLiteral("C0000000000000000000000000000001")),
              QStringLiteral("S"));
    EXPECT_EQ(Client.EncounterSvc()->GetEncounterStatus(QStringLiteral("NONE")), QString());

    // Open means "N" or "P" dated today.
    const struct {
        // The cases change one thing at a time: four statuses dated today, then status N dated
        // yesterday. Only the first two are open.
        const char *Status;
        int DaysAgo;
        bool Open;
    } Cases[] = {{"N", 0, true}, {"P", 0, true}, {"S", 0, false}, {"D", 0, false}, {"N", 1, false}};
    // Each case an encounter of its own: a signed or discarded one stays.
    for (const auto &Case : Cases) {
        // Removes the open row of the case before. Left in place, the 'N' row of today would make
        // the signed case answer true. Signed and discarded rows stay behind, and do no harm
        // because they do not count as open.
        Exec(QStringLiteral("DELETE FROM ChEncntr WHERE EncounterID LIKE 'E1%' AND "
                            "ENCOUNTERSTATUS NOT IN ('S', 'D')"));
        // The key is built from the case: status N one day ago becomes 'E1N-1'. Adding 0.4 to the
        // whole day puts the time at 0.4 × 24 = 9.6 hours, or 09:36, so the service must compare
        // the day and cannot rely on a midnight value.
        Exec(QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                            "ENCOUNTERSTATUS) VALUES ('E1%2-%3', 9, %1 + 0.4, '%2')")
                 .arg(int(double(Date())) - Case.DaysAgo)
                 .arg(QLatin1String(Case.Status))
                 .arg(Case.DaysAgo));
        EXPECT_EQ(Client.EncounterSvc()->EncounterEditorCheckForOpenEnc(9), Case.Open)
            << Case.Status << " " << Case.DaysAgo;
        // Patient 8 has no encounter of today, so the answer must follow the patient asked about,
        // not the table as a whole.
        EXPECT_FALSE(Client.EncounterSvc()->EncounterEditorCheckForOpenEnc(8));
    }
}

// Tries the same forbidden change by two routes: SQL on the database file, where the database
// itself must refuse, and the client's function, which must refuse with a message.
TEST_F(EncounterEditorEndToEnd, TheServerRefusesToDiscardASignedEncounterOnAnyPath) {
    // The demo encounter is made pending first, to show that 'P' is protected from discarding as
    // well as 'S'.
    Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'P' WHERE EncounterID = "
                        "'C0000000000000000000000000000003'"));
    // Plain SQL on the server's file, past every client.
    {
        // The inner scope matters: Qt requires the connection's QSqlDatabase and QSqlQuery objects
        // to be gone before removeDatabase. A name of its own keeps this connection apart from any
        // others in the process.
        QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("EncounterTrigger"));
        Db.setDatabaseName(Server->DatabaseFile());
        // The two rows meet different refusals, so the text is compared too; a bare failure could
        // come from something else, such as a misspelt column.
        ASSERT_TRUE(Db.open());
        // The signed one is frozen whole; the pending one is not discarded either.
        for (const auto &[ID, Refusal] :
             {std::pair{"C0000000000000000000000000000001", "it cannot be changed or deleted"},
              std::pair{"C0000000000000000000000000000003",
                        "A signed encounter cannot be discarded"}}) {
            QSqlQuery Update(Db);
            EXPECT_FALSE(Update.exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'D' "
                                                    "WHERE EncounterID = '%1'")
                                         .arg(QLatin1String(ID))));
            EXPECT_TRUE(Update.lastError().text().contains(QLatin1String(Refusal)))
                << qPrintable(Update.lastError().text());
        }
        Db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("EncounterTrigger"));
    // A refused statement must also leave the row as it was: S for the first, P for the second.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID IN "
                                  "('C0000000000000000000000000000001', "
                                  "'C0000000000000000000000000000003') ORDER BY EncounterID")),
              (QStringList{"S", "P"}));
    // The client refuses too, before it asks anything.
    const QStringList Boxes = Answering(true, [&] {
        // The box is answered Yes, so a mere question would have let the discard go on. One box
        // with the refusal shows that the user was never asked to confirm.
        EXPECT_FALSE(
            DiscardEncounter(QStringLiteral("C0000000000000000000000000000003"), 7, true, nullptr));
    });
    EXPECT_EQ(Boxes, QStringList{"A signed encounter cannot be discarded."});
    // The fixture's clean-up skips keys beginning with C000, so the status has to be set back here
    // or later tests would meet a pending encounter.
    Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'N' WHERE EncounterID = "
                        "'C0000000000000000000000000000003'"));
}

// Follows one new encounter from the appointment to everything a save stores or announces: the
// row, its sections, the appointment's link, the tasks, the messages and the note editor.
TEST_F(EncounterEditorEndToEnd, CreateEncounterFromTheScheduleWritesRowSectionsLinkAndTasks) {
    TfrmEncounterEditor *Editor = CreateFromSchedule();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    EXPECT_EQ(Editor->Patient().PatientName, QStringLiteral("Alvarez, Marco Antonio"));
    EXPECT_EQ(FieldOf(Editor, "DOCTORID")->AsInteger(), 1);
    EXPECT_EQ(FieldOf(Editor, "REFERDOCTORID")->AsInteger(), 1);
    EXPECT_EQ(FieldOf(Editor, "ENCOUNTERNAME")->AsString(), QStringLiteral("Blood pressure check"));
    EXPECT_TRUE(
        FieldOf(Editor, "CHIEFCOMPLAINT")->AsString().endsWith(QStringLiteral(" presents ")));
    FillRequired(Editor);
    // The chief complaint typed, non-ASCII included.
    QLineEdit *Complaint = Editor->cbxChiefComplaint->lineEdit();
    Complaint->setFocus();
    Complaint->selectAll();
    TypeKeys(Complaint, QStringLiteral("Schwindel beim Aufstehen – seit Mai"));
    // The key exists before anything is stored, so it can be read now and used for the queries
    // after the save.
    const QString ID = Editor->PKValue();
    ASSERT_TRUE(ClickSave(Editor));

    // Besides the IDs the row holds names as text: patient, provider, referring provider and
    // location. The editor was given numbers for these, so the save has to look the names up.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ENCOUNTERSTATUS, PatientID, PATIENTNAME, PATIENTSEX, "
                                  "DOCTORNAME, REFERDOCTORNAME, LOCATIONNAME, FACETOFACE, "
                                  "MEDICATIONRECONCILIATION, ADDENDUMCOUNT, CHIEFCOMPLAINT, "
                                  "TEMPLATETYPE FROM ChEncntr WHERE EncounterID = '%1'")
                       .arg(ID)),
              QStringList{"N|1|Alvarez, Marco Antonio|M|Helen R Whitfield, MD|"
                          "Dr. Helen R Ostrowski, MD|Main Location|T|F|0|"
                          "Schwindel beim Aufstehen – seit Mai|S"});
    // The stored order is not the template's 1, 2, 3. The history gets 1000, the vitals 1001,
    // right after it although their class is EXM, and the examination 3000. The examination's
    // label is NULL in the fixture, so its name, Acute Exam, is stored instead.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ORDERID, TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL, "
                                  "TEMPLATEBROKERCLASS, PATIENTID FROM ChBridge WHERE OWNERID = "
                                  "'%1' ORDER BY ORDERID")
                       .arg(ID)),
              (QStringList{"1000|USR|History of Illness|HIS|1", "1001|VIT|Vitals|EXM|1",
                           "3000|USR|Acute Exam|EXM|1"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT EncounterID FROM Appt WHERE AppointmentID = 1")),
              QStringList{ID});
    // Three tasks, listed by falling ORDERID: 100, 80, 75. They go to user 501, the account
    // belonging to doctor 1. The middle one, CGT, is there because the appointment passed a
    // referring provider.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TASKTYPE, ORDERID, USERID, DOCTORID, PATIENTID, "
                                  "TASKSTATUS, FROMUSERID FROM Tasks WHERE DETAILID = '%1' ORDER "
                                  "BY ORDERID DESC")
                       .arg(ID)),
              (QStringList{"CSN|100|501|1|1|O|-1", "CGT|80|501|1|1|O|-1", "CRB|75|501|1|1|O|-1"}));
    // One "90" for the single drop-in section, then the saved message. The order counts: a window
    // that reloads on the second message already finds the section.
    EXPECT_EQ(Recorder->Heard, (QStringList{"90", QStringLiteral("114 %1 1").arg(ID)}));
    EXPECT_EQ(NoteEditors, QStringList{ID + QStringLiteral(" Alvarez, Marco Antonio")});
}

// Saves twice with the same editor, first with a failing object copy and then with a working one,
// to show that a failed save leaves no rows and can simply be repeated.
TEST_F(EncounterEditorEndToEnd, AFailureBeforeTheCommitLeavesNothingAndAWholeDocumentIsCopied) {
    // The object is reference counted. Keep holds it for the whole test, while the plain pointer
    // gives access to Copies and Succeed, which the interface does not have.
    auto *ObjMan = NewInterfaced<TCopyingObjMan>();
    TInterfacePtr<IZOLTObjMan> Keep(ObjMan);
    ObjMan->Succeed = false;
    TfrmEncounterEditor *Editor = CreateFromSchedule();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    Editor->SetObjMan(Keep);
    FillRequired(Editor, EeDocumentTemplate);
    const QString ID = Editor->PKValue();
    Answering(true, [&] { EXPECT_FALSE(ClickSave(Editor)); });
    // Proves that the save got as far as the copy. Had one of the earlier checks stopped it, the
    // empty tables below would prove nothing.
    EXPECT_EQ(ObjMan->Copies.size(), 1);
    // These are the four tables a successful save touches. Encounter, sections, tasks and link
    // must all be without a trace of the key, which requires that they are written together or not
    // at all.
    for (const char *Sql : {"SELECT 1 FROM ChEncntr WHERE EncounterID = '%1'",
                            "SELECT 1 FROM ChBridge WHERE OWNERID = '%1'",
                            "SELECT 1 FROM Tasks WHERE DETAILID = '%1'",
                            "SELECT 1 FROM Appt WHERE EncounterID = '%1'"})
        EXPECT_TRUE(Rows(QLatin1String(Sql).arg(ID)).isEmpty()) << Sql;
    EXPECT_TRUE(Recorder->Heard.isEmpty());

    // The same save again, now that the copy works.
    ObjMan->Succeed = true;
    ASSERT_TRUE(ClickSave(Editor));
    const QStringList Row = Rows(QStringLiteral("SELECT TEMPLATETYPE, DOCUMENTOBJMANID FROM "
                                                "ChEncntr WHERE EncounterID = '%1'")
                                     .arg(ID));
    ASSERT_EQ(Row.size(), 1);
    EXPECT_TRUE(Row[0].startsWith(QStringLiteral("T|")));
    // Row[0] has the form "T|key"; mid(2) drops the first two characters and leaves the new
    // document's key. It must be the destination of the latest copy, so the encounter points at
    // its own copy and not at the template.
    EXPECT_EQ(ObjMan->Copies.last(), EeDocumentTemplate + QStringLiteral(" -> ") + Row[0].mid(2));
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT 1 FROM ChBridge WHERE OWNERID = '%1'").arg(ID)).isEmpty());
    // The tasks do not depend on the template's type: a whole document gets the same three, though
    // it has no sections.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Tasks WHERE DETAILID = '%1'").arg(ID)),
              QStringList{"3"});
}

TEST_F(EncounterEditorEndToEnd, AnOpenEncounterOfTodayIsAskedAboutAndNoOpensNothing) {
    // Dated today without a time and with status N, which makes it an open encounter for patient
    // 7.
    Exec(QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                        "ENCOUNTERSTATUS) VALUES ('E2', 7, %1, 'N')")
             .arg(int(double(Date()))));
    // The first three arguments are appointment, patient and doctor. With -1 for the appointment
    // no link is made, and ApptID later returns that same -1.
    QStringList Boxes = Answering(false, [] { AddEncounter(-1, 7, -1, 0, QString(), nullptr); });
    EXPECT_EQ(Boxes, QStringList{"There is already an open encounter created for today.  Are you "
                                 "sure you want to create another one?"});
    // The question comes before the editor is made, so a No must leave no window behind.
    EXPECT_FALSE(Last<TfrmEncounterEditor>());
    Boxes = Answering(true, [] { AddEncounter(-1, 7, -1, 0, QString(), nullptr); });
    EXPECT_EQ(Boxes.size(), 1);
    TfrmEncounterEditor *Editor = Last<TfrmEncounterEditor>();
    ASSERT_TRUE(Editor);
    // A doctor of -1 takes the patient's default provider from the server.
    EXPECT_EQ(FieldOf(Editor, "DOCTORID")->AsInteger(), 2);
    EXPECT_EQ(Editor->ApptID(), -1);
}

// One editor is led through the whole chain of checks. At each step the save must stop at the next
// control with its own text, until finally nothing is left to object to.
TEST_F(EncounterEditorEndToEnd, TheChecksStopTheSaveInOrderEachAtItsControl) {
    // Ruth has no default provider: the server's answer leaves the provider empty.
    AddEncounter(-1, 11, -1, 0, QString(), nullptr);
    TfrmEncounterEditor *Editor = Last<TfrmEncounterEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    EXPECT_TRUE(FieldOf(Editor, "DOCTORID")->IsNull());
    // A dataset takes new field values only in edit mode, and a save in between may have ended it.
    // A null Value clears the field to NULL, a different state from holding an empty text.
    const auto Set = [Editor](const char *Name, const QString &Value) {
        ZOLTDBLib::EditMode(Editor->cdsMain);
        if (Value.isNull())
            FieldOf(Editor, Name)->Clear();
        else
            FieldOf(Editor, Name)->SetAsString(Value);
    };
    // The entries build on each other: each Arrange mends what stopped the save before and leaves
    // the next fault in place. Their order is therefore the order of the editor's checks, and an
    // entry cannot be moved or left out by itself.
    const struct {
        std::function<void()> Arrange;
        QWidget *At;
        QString Text;
    } Checks[] = {
        {[&] { Editor->SetPatient(0); }, Editor->fraPatient,
         "You have not selected a patient for this encounter."},
        {[&] { Editor->SetPatient(11); }, Editor->fraDoctor,
         "There must be a provider selected to create an encounter."},
        {[&] { ChooseValue(Editor->fraDoctor->cbxData, FieldOf(Editor, "DOCTORID"), "2"); },
         Editor->cbxTemplate, " There must be a template selected to create an encounter."},
        {[&] {
             // A list that is still open is closed first, so that the keys sent by ChooseValue
             // step through the combo itself.
             Editor->cbxTemplate->hidePopup();
             ChooseValue(Editor->cbxTemplate, FieldOf(Editor, "TEMPLATEID"), EeTemplate);
         },
         Editor->fraLocation, "There is no location selected.  Please select a location."},
        {[&] {
             // Type 'A' without a state is the fault meant here. The date stays NULL, so the
             // question about a future date cannot come in between.
             ChooseValue(Editor->fraLocation->cbxData, FieldOf(Editor, "LOCATIONID"), "2");
             Set("CONDITIONRELATEDTO", QStringLiteral("A"));
             Set("CONDITIONRELATEDTODATE", QString());
         },
         Editor->fraState,
         "You have selected that the the condition of this visit is due to an auto accident but "
         "you did not select the state where the accident occured.  Please select a state, or "
         "change the condition to something other than an auto accident."},
    };
    for (const auto &Check : Checks) {
        Check.Arrange();
        EXPECT_FALSE(ClickSave(Editor)) << Check.Text.toStdString();
        EXPECT_EQ(Balloon(Editor), Check.Text);
        // The balloon's arrow touches the control.
        TZOLTBalloonHintWindow *Hint = Editor->bhmZOLT->Balloons(0);
        // Both rectangles must be in screen coordinates, as the balloon is a window of its own.
        // Enlarging it by 2 pixels on each side lets edges that merely meet count as an
        // intersection, which QRect alone would deny.
        const QRect Control(Check.At->mapToGlobal(QPoint(0, 0)), Check.At->size());
        EXPECT_TRUE(Hint && Hint->geometry().adjusted(-2, -2, 2, 2).intersects(Control))
            << Check.Text.toStdString();
    }
    // A future accident date asks; No stops at the date.
    Set("CONDITIONRELATEDTO", QStringLiteral("E"));
    ZOLTDBLib::EditMode(Editor->cdsMain);
    // Three days ahead is in the future at any time of day, so the question must appear.
    FieldOf(Editor, "CONDITIONRELATEDTODATE")->SetAsDateTime(TDateTime(double(Date()) + 3));
    QStringList Boxes = Answering(false, [&] { EXPECT_FALSE(ClickSave(Editor)); });
    EXPECT_EQ(Boxes, QStringList{"The accident date for the 'condition related to' is in the "
                                 "future.  Are you sure this is what you want?"});
    // The offscreen platform gives the activation back to nobody once the box has gone.
    ShowActive(*Editor);
    // Focus may arrive only after further events have been handled, so the test waits up to a
    // second for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Editor->dtpAccidentDate->hasFocus(); }, 1000));
    // Nothing has changed since the No, so the same question returns; this time Yes lets the save
    // through.
    Boxes = Answering(true, [&] { EXPECT_TRUE(ClickSave(Editor)); });
    // Ruth's provider has a user: no "Provider not found".
    EXPECT_EQ(Boxes.size(), 1);
}

// Checks the box and its fields in both directions: first the box as it follows a stored record,
// then the record as it follows clicks on the box.
TEST_F(EncounterEditorEndToEnd, TheAccidentBoxFollowsTheDateAndSetsOrClearsTheCondition) {
    // The accident date is ten days before the visit and the type is left out, a combination the
    // editor itself would not write when the box is ticked.
    Exec(QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                        "ENCOUNTERSTATUS, CONDITIONRELATEDTODATE, DOCTORID, LOCATIONID, "
                        "TEMPLATEID) VALUES ('E3', 7, 45000, 'N', 44990, 2, 1, '%1')")
             .arg(EeTemplate));
    EditEncounter(QStringLiteral("E3"));
    TfrmEncounterEditor *Editor = Last<TfrmEncounterEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    // A date without a type still counts as an accident.
    EXPECT_TRUE(Editor->chkAccident->isChecked());
    EXPECT_TRUE(Editor->pnlAccident->isVisible());
    EXPECT_FALSE(Editor->fraState->isVisible());
    EXPECT_FALSE(Editor->cbxTemplate->isEnabled()) << "fixed once made";
    // Unticking clears the stored date, not just the display. Ticking again does not bring 44990
    // back but starts afresh with type 'E' and today's date.
    QTest::mouseClick(Editor->chkAccident, Qt::LeftButton);
    EXPECT_FALSE(Editor->chkAccident->isChecked());
    EXPECT_TRUE(FieldOf(Editor, "CONDITIONRELATEDTODATE")->IsNull());
    EXPECT_FALSE(Editor->pnlAccident->isVisible());
    QTest::mouseClick(Editor->chkAccident, Qt::LeftButton);
    EXPECT_EQ(FieldOf(Editor, "CONDITIONRELATEDTO")->AsString(), QStringLiteral("E"));
    EXPECT_EQ(double(FieldOf(Editor, "CONDITIONRELATEDTODATE")->AsDateTime()), double(Date()));
    // The state belongs to auto accidents: it stayed hidden without a type and appears once the
    // type is 'A'.
    ASSERT_TRUE(ChooseValue(Editor->cbxAccidentType, FieldOf(Editor, "CONDITIONRELATEDTO"),
                            QStringLiteral("A")));
    EXPECT_TRUE(Editor->fraState->isVisible());
    // A second EditEncounter brings this editor to the front.
    EditEncounter(QStringLiteral("E3"));
    // Counts the editors that are really open. An entry may be null or already released and
    // awaiting deletion; the cast turns null into false before Releasing is asked. Each match adds
    // 1.
    int Editors = 0;
    for (const QPointer<TForm> &Form : Screen().FormList())
        Editors += qobject_cast<TfrmEncounterEditor *>(Form.data()) && !Form->Releasing();
    EXPECT_EQ(Editors, 1);
}

// Follows the tasks of a saved encounter through four edits: referring provider removed, then set
// again, provider changed, and finally a provider who has no user account.
TEST_F(EncounterEditorEndToEnd, EditingMovesTheLetterTaskAndHandsTasksToANewProvider) {
    TfrmEncounterEditor *Editor = CreateFromSchedule();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    FillRequired(Editor);
    ASSERT_TRUE(ClickSave(Editor));
    const QString ID = Editor->PKValue();
    // Counts the CGT task alone, so 1 and 0 tell directly whether a referring provider still has a
    // letter waiting.
    const QString Letter = QStringLiteral("SELECT COUNT(*) FROM Tasks WHERE DETAILID = '%1' AND "
                                          "TASKTYPE = 'CGT'")
                               .arg(ID);
    ASSERT_EQ(Rows(Letter), QStringList{"1"});
    // The editor is closed and deleted so that EditEncounter has to load the record anew; with the
    // editor still open it would merely bring it to the front.
    Editor->Cancel(true);
    FreeReleased();

    EditEncounter(ID);
    Editor = Last<TfrmEncounterEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    // Up to the top of the list: the "none" entry.
    Editor->fraReferDoctor->cbxData->setFocus();
    // Ten steps are more than the list needs; Up at the top has no further effect.
    for (int I = 0; I < 10; ++I)
        QTest::keyClick(Editor->fraReferDoctor->cbxData, Qt::Key_Up);
    // Asks for a value below 1, not for a particular one, so the test does not depend on the
    // number that marks the "none" entry. ASSERT, because the counts below mean nothing if a
    // provider is still chosen.
    ASSERT_LT(FieldOf(Editor, "REFERDOCTORID")->AsInteger(), 1);
    ASSERT_TRUE(ClickSave(Editor));
    EXPECT_EQ(Rows(Letter), QStringList{"0"});
    // Choosing a referring provider again brings the task back once: a count of 2 would mean that
    // the earlier one was hidden instead of removed.
    ASSERT_TRUE(ChooseValue(Editor->fraReferDoctor->cbxData, FieldOf(Editor, "REFERDOCTORID"),
                            QStringLiteral("2")));
    ASSERT_TRUE(ClickSave(Editor));
    EXPECT_EQ(Rows(Letter), QStringList{"1"});

    // Dr. Okoye takes the tasks over, with his user.
    ASSERT_TRUE(
        ChooseValue(Editor->fraDoctor->cbxData, FieldOf(Editor, "DOCTORID"), QStringLiteral("2")));
    ASSERT_TRUE(ClickSave(Editor));
    // DISTINCT folds the tasks into their different owners. A single row "2|502" means that none
    // stayed with doctor 1, and that doctor and user moved together.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT DOCTORID, USERID FROM Tasks WHERE DETAILID = "
                                  "'%1'")
                       .arg(ID)),
              QStringList{"2|502"});

    // A provider without a user account still saves.
    ASSERT_TRUE(
        ChooseValue(Editor->fraDoctor->cbxData, FieldOf(Editor, "DOCTORID"), QStringLiteral("3")));
    // Doctor 3 comes from the fixture without a Users row, so there is nobody to give tasks to.
    // That yields a notice after the save, not a refusal.
    const QStringList Boxes = Answering(true, [&] { EXPECT_TRUE(ClickSave(Editor)); });
    EXPECT_EQ(Boxes, QStringList{"Provider not found!  Could not create tasks!"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT DOCTORID, DOCTORNAME FROM ChEncntr WHERE EncounterID "
                                  "= '%1'")
                       .arg(ID)),
              QStringList{"3|Ada Nouser"});
}

// Discards a saved encounter, first declined and then confirmed, and checks that the row is kept
// with status D while the link and the tasks go.
TEST_F(EncounterEditorEndToEnd, DiscardAsksOnceMarksTheRowAndClearsLinkAndTasks) {
    TfrmEncounterEditor *Editor = CreateFromSchedule();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    FillRequired(Editor);
    ASSERT_TRUE(ClickSave(Editor));
    const QString ID = Editor->PKValue();
    Editor->Cancel(true);
    FreeReleased();
    // The save above has already been heard as "90" and "114". Emptying the list lets the
    // comparison at the end demand the discard message and nothing else.
    Recorder->Heard.clear();

    // A declined question returns false, just as a refusal does, and the status stays N.
    QStringList Boxes =
        Answering(false, [&] { EXPECT_FALSE(DiscardEncounter(ID, 1, true, nullptr)); });
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = '%1'")
                       .arg(ID)),
              QStringList{"N"});
    Boxes = Answering(true, [&] { EXPECT_TRUE(DiscardEncounter(ID, 1, true, nullptr)); });
    EXPECT_EQ(Boxes, QStringList{"Are you sure you want to delete this encounter?  WARNING!  ALL "
                                 "information associated with this encounter will be removed!"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = '%1'")
                       .arg(ID)),
              QStringList{"D"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT EncounterID FROM Appt WHERE AppointmentID = 1")),
              QStringList{""});
    // Tasks are deleted outright, unlike the encounter, so no list can offer work on a discarded
    // visit.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM Tasks WHERE DETAILID = '%1'").arg(ID)),
              QStringList{"0"});
    EXPECT_EQ(Recorder->Heard, QStringList{QStringLiteral("115 %1 1").arg(ID)});
    // Kept for the record, and read-only.
    EditEncounter(ID);
    Editor = Last<TfrmEncounterEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_TRUE(Editor->ReadOnly());
    // An unknown encounter is nothing to discard.
    EXPECT_FALSE(DiscardEncounter(QStringLiteral("NONE"), 1, false, nullptr));
}

// Fills the Tasks table by hand, with one row for each case the list must tell apart, then checks
// the display, the execution and the messages that make it reload.
TEST_F(EncounterEditorEndToEnd, TheActionsListShowsTheUsersTasksAndReloadsOnItsMessages) {
    Exec(QStringLiteral(
        "INSERT INTO Tasks (TASKID, TASKTYPE, USERID, TASKDATE, PATIENTID, DETAILID, TASKSTATUS, "
        "ORDERID) VALUES ('T1', 'CSN', 501, 45000, 7, 'E4', 'O', 100), "
        "('T2', 'CRB', 501, 45000, 7, 'E4', 'C', 75), ('T3', 'TST', 501, 45000, 7, 'E4', 'O', 90), "
        "('T4', 'CSN', 502, 45000, 7, 'E4', 'O', 100), ('T5', 'ZZZ', 501, 45000, 7, 'E4', 'O', "
        "50)"));
    auto *Actions = TfrmZOLTForm::CreateMDI<TfrmEncounterActions>(FOwner.get());
    // E4 has no row in ChEncntr; the list is built from Tasks by encounter and signed-in user.
    Actions->Init(QStringLiteral("E4"), 7, 2);
    ShowActive(*Actions);
    QStringList Shown;
    // Walks the dataset behind the grid. Each entry is key, type name and image: "T2 Transfer
    // information to billing 1" is the completed task T2 with image 1.
    for (Actions->memTasks->First(); !Actions->memTasks->Eof(); Actions->memTasks->Next())
        Shown << Actions->memTasks->FieldByName(QStringLiteral("TASKID"))->AsString() + u' ' +
                     Actions->memTasks->FieldByName(QStringLiteral("TASKTYPENAME"))->AsString() +
                     u' ' +
                     Actions->memTasks->FieldByName(QStringLiteral("IMAGEINDEX"))->AsString();
    // Sorted by rising ORDERID: 50, 75, 90, 100. T4 is missing as it belongs to user 502. T3 reads
    // Unknown although its action is registered with a title, so the name does not come from the
    // action item.
    EXPECT_EQ(Shown, (QStringList{"T5 Unknown 0", "T2 Transfer information to billing 1",
                                  "T3 Unknown 0", "T1 Sign open encounter 0"}));
    EXPECT_TRUE(Actions->actExecute->isEnabled());

    // The unregistered type does nothing; the test type is carried out by its item, on a
    // double click of its row.
    Actions->memTasks->First();
    // The first row is T5 with type ZZZ, for which no item exists: executing it must pass quietly.
    QTest::mouseClick(Actions->tbrMain->widgetForAction(Actions->actExecute), Qt::LeftButton);
    EXPECT_TRUE(TNotingTaskAction::Done().isEmpty());
    ASSERT_TRUE(Actions->memTasks->Locate(QStringLiteral("TASKID"), Variant(QStringLiteral("T3"))));
    // The click needs the row's place on screen, so Locate has to make T3 current first; the
    // rectangle is then taken from the current cell.
    QTest::mouseDClick(Actions->grdTasks->viewport(), Qt::LeftButton, {},
                       Actions->grdTasks->visualRect(Actions->grdTasks->currentIndex()).center());
    EXPECT_EQ(TNotingTaskAction::Done(), QStringList{"TST T3 E4"});

    // Reloads are counted, since a reload of unchanged rows could not be seen in the list itself.
    const int Loads = Actions->Loads();
    TGUIDNotifier Saved;
    Saved.ID = QStringLiteral("E4");
    // Passes the address of a local object. The count is checked right after the call, so the
    // message has to be delivered before AppMessage returns.
    AppMessage(nullptr, QString(), EncounterMessages::Saved,
               reinterpret_cast<TZOLTMessageParam>(&Saved), 7);
    EXPECT_EQ(Actions->Loads(), Loads + 1);
    // T9 is not in the list, yet the reload is needed: a task unknown so far may be new. Encounter
    // and user decide, not the task's key.
    TaskModified(QStringLiteral("T9"), QStringLiteral("CSN"), QStringLiteral("E4"), 501, 7);
    EXPECT_EQ(Actions->Loads(), Loads + 2);
    TaskModified(QStringLiteral("T9"), QStringLiteral("CSN"), QStringLiteral("OTHER"), 501, 7);
    TaskDeleted(QStringLiteral("T4"));
    EXPECT_EQ(Actions->Loads(), Loads + 2) << "another encounter's, another user's";
    // A deletion message names just the task, so the list can react only if it shows that task. T1
    // is shown and causes a reload; T4 above is not and causes none.
    TaskDeleted(QStringLiteral("T1"));
    EXPECT_EQ(Actions->Loads(), Loads + 3);

    Exec(QStringLiteral("DELETE FROM Tasks WHERE DETAILID = 'E4'"));
    QTest::mouseClick(Actions->tbrMain->widgetForAction(Actions->actRefresh), Qt::LeftButton);
    // Without rows there is no current task to carry out, so the refresh has to switch the action
    // off.
    EXPECT_FALSE(Actions->actExecute->isEnabled());
    Actions->Close();
}

} // namespace

namespace {

// Covers both halves of the pick lists: which values fill them and when they are filled again, and
// which entries of the edit menu are enabled as the text, selection and clipboard change.
TEST_F(EncounterEditorEndToEnd, ThePickListsAreTheUsersValuesAndTheirMenuFollowsTheEdit) {
    // DD1 and DD2 belong to the complaint list, DD4 to the summary list, and DD3 to another user.
    // The keys begin with DD so that the next SetUp removes them.
    Exec(QStringLiteral(
        "INSERT OR REPLACE INTO DropDown (DROPDOWNID, DROPDOWNTYPEID, USERID, DROPDOWNVALUE) "
        "VALUES ('DD1', '66405A629D4B4BFF9F7CB7149094C19F', 501, 'Kopfschmerz'), "
        "('DD2', '66405A629D4B4BFF9F7CB7149094C19F', 501, 'Cough'), "
        "('DD3', '66405A629D4B4BFF9F7CB7149094C19F', 502, 'Not mine'), "
        "('DD4', '47632E8FF2E541EB87111976CFF98CBE', 501, 'Follow-up')"));
    AddEncounter(-1, 7, 2, 0, QString(), nullptr);
    TfrmEncounterEditor *Editor = Last<TfrmEncounterEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    const auto Items = [](TDBComboBox *Combo) {
        QStringList List;
        for (int I = 0; I < Combo->Items()->Count(); ++I)
            List << Combo->Items()->Strings(I);
        return List;
    };
    // Kopfschmerz was inserted first but Cough is shown first: the list is sorted by value. The
    // value of user 502 is absent.
    EXPECT_EQ(Items(Editor->cbxChiefComplaint), (QStringList{"Cough", "Kopfschmerz"}));
    EXPECT_EQ(Items(Editor->cbxSummary), QStringList{"Follow-up"});
    // The two boxes limit typing differently, 50 characters for the summary and 255 for the
    // complaint.
    EXPECT_EQ(Editor->cbxSummary->lineEdit()->maxLength(), 50);
    EXPECT_EQ(Editor->cbxChiefComplaint->lineEdit()->maxLength(), 255);

    // A change of the user's values of one list fills that list again.
    Exec(QStringLiteral("INSERT INTO DropDown (DROPDOWNID, DROPDOWNTYPEID, USERID, "
                        "DROPDOWNVALUE) VALUES ('DD5', '66405A629D4B4BFF9F7CB7149094C19F', 501, "
                        "'Übelkeit')"));
    // The message names the changed table, and its related ID says which list is meant. The
    // inserted row alone changes nothing in the open editor; handing it this message does.
    TZOLTDataChangeMessage Change(QStringLiteral("DROPDOWN"));
    // Add returns an entry that stays in the message's list, so it is filled in place and not
    // freed here.
    TZOLTDataChangeRelatedDataID *Related = Change.RelatedDataIDList().Add();
    Related->DataID = QStringLiteral("DROPDOWNTYPE");
    Related->ID = QStringLiteral("66405A629D4B4BFF9F7CB7149094C19F");
    Editor->HandMessageEx(nullptr, &Change);
    EXPECT_EQ(Items(Editor->cbxChiefComplaint), (QStringList{"Cough", "Kopfschmerz", "Übelkeit"}));

    QLineEdit *Line = Editor->cbxSummary->lineEdit();
    Line->setFocus();
    TypeKeys(Line, QStringLiteral("Grippe"));
    // A new menu is built for each question, because its entries are enabled according to the
    // state of the box at that moment. The pointer deletes it after the names have been collected.
    const auto Enabled = [&] {
        std::unique_ptr<QMenu> Menu(Editor->NewPickListMenu(Editor->cbxSummary));
        QStringList On;
        for (QAction *Action : Menu->actions())
            if (!Action->isSeparator() && Action->isEnabled())
                On << Action->text();
        return On;
    };
    // The clipboard is shared with other programs and tests. Were text left on it, Paste would be
    // enabled and the comparison would fail.
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(Enabled(), (QStringList{"Undo", "Select All", "Add New Value", "Manage Values"}));
    // The cursor stands at the end of the typed text, so Shift+Home selects the whole of it. Cut,
    // Copy and Delete become possible, and Select All drops out as there is nothing more to
    // select.
    QTest::keyClick(Line, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Enabled(),
              (QStringList{"Undo", "Cut", "Copy", "Delete", "Add New Value", "Manage Values"}));
    // Copying puts text on the clipboard, which is what enables Paste.
    QTest::keyClick(Line, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Enabled().contains(QStringLiteral("Paste")));
}

// Sends three broker types down the three possible ways: USR to the user editor, AGY straight to a
// stored section, TXT to neither.
TEST_F(EncounterEditorEndToEnd, AddTemplateOpensTheUserEditorWritesADropInAndSkipsTheRest) {
    QStringList Opened;
    // The function refers to the local list Opened, so it is taken out again before the
    // comparisons; a later call would otherwise write to a list that no longer exists.
    SetUserTemplateOpener([&](const QString &Broker, const QString &Encounter, std::int32_t,
                              QWidget *, int Order, const QString &Class, const QString &) {
        Opened << QStringLiteral("%1 %2 %3 %4").arg(Broker, Encounter).arg(Order).arg(Class);
    });
    const TDateTime Day(45000);
    AddTemplate(QStringLiteral("B1"), QStringLiteral("E5"), 7, nullptr, 2000, QStringLiteral("H"),
                QStringLiteral("HIS"), QStringLiteral("USR"), QString(), Day);
    AddTemplate(QStringLiteral("B2"), QStringLiteral("E5"), 7, nullptr, 1001,
                QStringLiteral("Allergies"), QStringLiteral("HIS"), QStringLiteral("AGY"),
                QString(), Day);
    AddTemplate(QStringLiteral("B3"), QStringLiteral("E5"), 7, nullptr, 3000, QStringLiteral("T"),
                QStringLiteral("EXM"), QStringLiteral("TXT"), QString(), Day);
    SetUserTemplateOpener(nullptr);
    EXPECT_EQ(Opened, QStringList{"B1 E5 2000 HIS"});
    // One row for E5 is expected. B1 is left to the editor that was opened, which here writes
    // nothing, and B3 is skipped; B2 arrives with its order 1001, its label and the day 45000.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEBROKERID, ORDERID, TEMPLATEBROKERTYPE, "
                                  "TEMPLATEBROKERLABEL, BRIDGEDATE, PATIENTID FROM ChBridge WHERE "
                                  "OWNERID = 'E5'")),
              QStringList{"B2|1001|AGY|Allergies|45000|7"});
    // The message belongs to the stored section. Opening the user editor sends none, since nothing
    // has been stored by then.
    EXPECT_EQ(Recorder->Heard, QStringList{"90"});
    // The two loops fix which types are dropped in without an editor of their own. "agy" in the
    // second shows that case matters.
    for (const char *Type : {"AGY", "VIT", "MED", "PRO", "CHS"})
        EXPECT_TRUE(IsDropInBrokerType(QLatin1String(Type))) << Type;
    for (const char *Type : {"USR", "TXT", "IMG", "AST", "PLN", "FHX", "agy", ""})
        EXPECT_FALSE(IsDropInBrokerType(QLatin1String(Type))) << Type;
}

// Separates the two stages of a save: once the encounter is committed, a failure among the tasks
// is reported but takes nothing back.
TEST_F(EncounterEditorEndToEnd, ATaskServiceFailureAfterTheCommitKeepsTheSaveAndIsShown) {
    // Zero means no referring provider, so there is no letter task in this test.
    TfrmEncounterEditor *Editor = CreateFromSchedule(0);
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    FillRequired(Editor);
    ASSERT_TRUE(ClickSave(Editor));
    const QString ID = Editor->PKValue();
    // The task service cannot hand the tasks over.
    Exec(QStringLiteral("CREATE TRIGGER EncounterTestTasksLocked BEFORE UPDATE ON Tasks BEGIN "
                        "SELECT RAISE(ABORT, 'tasks are locked'); END"));
    ASSERT_TRUE(
        ChooseValue(Editor->fraDoctor->cbxData, FieldOf(Editor, "DOCTORID"), QStringLiteral("2")));
    QStringList Boxes = Answering(true, [&] { EXPECT_TRUE(ClickSave(Editor)); });
    // The trigger is dropped before the first ASSERT that follows; a failure there would leave the
    // test early, with Tasks still locked for the tests that come next.
    Exec(QStringLiteral("DROP TRIGGER EncounterTestTasksLocked"));
    ASSERT_EQ(Boxes.size(), 1);
    // Only the beginning is compared, because the cause reported by the server follows the colon.
    EXPECT_TRUE(Boxes[0].startsWith(
        QStringLiteral("The encounter was saved, but its tasks could not be updated: ")))
        << Boxes[0].toStdString();
    // The two queries show the split: the encounter already has doctor 2, while its tasks still
    // name doctor 1.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT DOCTORID FROM ChEncntr WHERE EncounterID = '%1'").arg(ID)),
        QStringList{"2"});
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT DISTINCT DOCTORID FROM Tasks WHERE DETAILID = '%1'").arg(ID)),
        QStringList{"1"});
    // Once for the new encounter and once for the edit: the other windows must hear of the second
    // save too, since its row did change.
    EXPECT_EQ(Recorder->Heard.count(QStringLiteral("114 %1 1").arg(ID)), 2);
}

// Checks the three lookups of the template data, among them the order of the rows and what happens
// when nothing is found.
TEST_F(EncounterEditorEndToEnd, TheTemplateLookupsReadBrokersByKeyTemplateAndClass) {
    // An inactive broker of class EXM. It is expected to be missing from the class lookup further
    // down, although its class matches.
    Exec(QStringLiteral("INSERT OR REPLACE INTO ChTmpBrk (TEMPLATEBROKERID, TEMPLATEBROKERNAME, "
                        "TEMPLATEBROKERTYPE, TEMPLATEBROKERCLASS, TEMPLATEBROKERINACTIVE) VALUES "
                        "('7B0000000000000000000000000000A9', 'Old Exam', 'USR', 'EXM', 'T')"));
    TdatTemplateData Data;
    ASSERT_TRUE(Data.LookupTemplateBroker(QStringLiteral("7B0000000000000000000000000000A2")));
    EXPECT_EQ(Data.qryTemplateBroker->FieldByName(QStringLiteral("TEMPLATEBROKERTYPE"))->AsString(),
              QStringLiteral("VIT"));
    EXPECT_FALSE(Data.LookupTemplateBroker(QStringLiteral("NONE")));
    // Reads from the current row to the end without going back first, so it depends on the lookup
    // leaving the query on its first row.
    const auto Names = [](TZOLTAbstractQuery *Query, const char *Column) {
        QStringList List;
        for (; !Query->Eof(); Query->Next())
            List << Query->FieldByName(QLatin1String(Column))->AsString();
        return List;
    };
    // Twice: a second pass reads the rows again.
    for (int Pass = 0; Pass < 2; ++Pass) {
        // Rows come in the template's own order, not by name: Vitals stand between the two Acute
        // entries. In the second pass the query is at its end, so the lookup must open it again.
        ASSERT_TRUE(Data.LookupTemplateBrokersByTemplate(EeTemplate));
        EXPECT_EQ(Names(Data.qryTemplateBrokersByTemplate, "TEMPLATEBROKERNAME"),
                  (QStringList{"Acute History", "Vitals", "Acute Exam"}));
    }
    ASSERT_TRUE(Data.LookupTemplateBrokerByClass(QStringLiteral("EXM")));
    // Sorted by name, with the fixture's brokers among those of the demo data; two of them are
    // called Vitals, so a name does not identify a broker.
    EXPECT_EQ(Names(Data.qryTemplateBrokerByClass, "TEMPLATEBROKERNAME"),
              (QStringList{"Abdomen Exam", "Acute Exam", "Exam", "Examination", "Notes",
                           "Physical Exam", "Vitals", "Vitals"}));
    EXPECT_FALSE(Data.LookupTemplateBrokerByClass(QStringLiteral("XXX")));
}

// Goes from the editor's patient box to the manager and back, then clears the patient, and last
// lets the manager outlive the editor that opened it.
TEST_F(EncounterEditorEndToEnd, ThePatientChosenInTheManagerIsTheEditorsWithItsInformation) {
    // Patient 0 stands for no patient yet, while doctor 2 is given, so the box starts out empty.
    AddEncounter(-1, 0, 2, 0, QString(), nullptr);
    TfrmEncounterEditor *Editor = Last<TfrmEncounterEditor>();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    TZOLTButtonEdit *Box = Editor->fraPatient->edtPatientID;
    EXPECT_EQ(Box->Text(), QStringLiteral("< None Selected >"));
    QTest::mouseClick(Box, Qt::LeftButton, {}, Box->rect().center());
    TfrmPatientManager *Manager = Last<TfrmPatientManager>();
    ASSERT_TRUE(Manager);
    EXPECT_TRUE(Manager->itmSelect->isVisible()) << "select mode";
    // Show All fills the result set; before that there would be no row for Locate to find.
    QTest::mouseClick(Manager->barSearch->widgetForAction(Manager->itmShowAll), Qt::LeftButton);
    ASSERT_TRUE(Manager->cdsSearch->Locate(QStringLiteral("PatientID"), Variant(7)));
    TdxDBGrid *Grid = Manager->grdSearch;
    // The rectangle is taken once Locate has made patient 7 current. The single click comes first,
    // as it does for a user, and the double click makes the choice.
    const QRect Row = Grid->visualRect(Grid->currentIndex());
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Row.center());
    QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, Row.center());
    // The manager closes itself but is deleted later; this deletes it now, so that Last no longer
    // finds it.
    FreeReleased();
    EXPECT_FALSE(Last<TfrmPatientManager>()) << "closed once it has chosen";

    // The editor's own record, loaded from the server, not the manager's row.
    EXPECT_EQ(Editor->Patient().PatientID, 7);
    EXPECT_EQ(Editor->Patient().PatientName, QStringLiteral("Chen, Linda Mei"));
    EXPECT_EQ(Editor->Patient().Sex, QStringLiteral("F"));
    EXPECT_EQ(Editor->Patient().RespPatientID, 7);
    EXPECT_EQ(FieldOf(Editor, "PATIENTID")->AsInteger(), 7);
    EXPECT_EQ(Box->Text(), QStringLiteral("7 - Chen, Linda Mei"));

    // No patient from the manager clears the editor's.
    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    // A Null result means that nobody was chosen; the editor has to reset its record and the box
    // together.
    Editor->ZOLTSearchSelectResult(nullptr, Null, true, Cancel);
    EXPECT_EQ(Editor->Patient().PatientID, 0);
    EXPECT_EQ(Box->Text(), QStringLiteral("< None Selected >"));

    // A manager left open after its editor has gone hands its choice to nobody.
    QTest::keyClick(Box, Qt::Key_Space);
    Manager = Last<TfrmPatientManager>();
    ASSERT_TRUE(Manager);
    // The editor, and with it Box, is gone after the next line, so from here on only Manager may
    // be used.
    Editor->Cancel(true);
    FreeReleased();
    QTest::mouseClick(Manager->barSearch->widgetForAction(Manager->itmShowAll), Qt::LeftButton);
    ASSERT_TRUE(Manager->cdsSearch->Locate(QStringLiteral("PatientID"), Variant(7)));
    // The choice now has no receiver. It must neither reach the deleted editor nor keep the
    // manager from closing.
    Manager->itmSelect->trigger();
    FreeReleased();
    EXPECT_FALSE(Last<TfrmPatientManager>());
}

// Lets the database refuse the encounter's row, once on inserting and once on updating, and checks
// that the user sees the server's words and can go on with the same editor.
TEST_F(EncounterEditorEndToEnd, AServerRefusalIsShownAsItsTextAndLeavesTheSaveUndone) {
    TfrmEncounterEditor *Editor = CreateFromSchedule();
    ASSERT_TRUE(Editor);
    ShowActive(*Editor);
    FillRequired(Editor);
    const QString ID = Editor->PKValue();
    // The dash is not ASCII, so the comparison also shows that the text survives the way from the
    // database to the box.
    const QString Refusal = QStringLiteral("Encounters are locked – the billing export runs");
    // Builds a trigger that aborts the given kind of statement with the refusal as its message.
    // The name is the same each time, so the trigger must be dropped before Refuse is called
    // again.
    const auto Refuse = [&](const char *Event) {
        Exec(QStringLiteral("CREATE TRIGGER EncounterTestLocked BEFORE %1 ON ChEncntr BEGIN "
                            "SELECT RAISE(ABORT, '%2'); END")
                 .arg(QLatin1String(Event), Refusal));
    };
    // Puts the encounter's key into the statement; the results are the rows as they are at that
    // moment.
    const auto Count = [&](const char *Sql) { return Rows(QLatin1String(Sql).arg(ID)); };

    // A new encounter: the row, its sections, link and tasks all stay unwritten.
    Refuse("INSERT");
    // Collects exceptions that reach the application while it exists. It stays empty if the
    // refusal is shown as a message box, which is what the test demands here and again at its end.
    TCaughtExceptions Caught;
    QStringList Boxes = Answering(true, [&] { EXPECT_FALSE(ClickSave(Editor)); });
    // Dropped before anything is checked, so that neither a failed check nor the repeated save
    // meets the trigger.
    Exec(QStringLiteral("DROP TRIGGER EncounterTestLocked"));
    EXPECT_EQ(Boxes, QStringList{Refusal});
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
    for (const char *Sql : {"SELECT 1 FROM ChEncntr WHERE EncounterID = '%1'",
                            "SELECT 1 FROM ChBridge WHERE OWNERID = '%1'",
                            "SELECT 1 FROM Tasks WHERE DETAILID = '%1'",
                            "SELECT 1 FROM Appt WHERE EncounterID = '%1'"})
        EXPECT_TRUE(Count(Sql).isEmpty()) << Sql;
    EXPECT_FALSE(Recorder->Heard.contains(QStringLiteral("114 %1 1").arg(ID)));
    // The drop-in section was never stored, so nobody hears of it.
    EXPECT_FALSE(Recorder->Heard.contains(QStringLiteral("90")));
    EXPECT_TRUE(NoteEditors.isEmpty());
    // The editor must still be usable: not released, its changes still marked, and its dataset
    // still in edit mode so that typing can go on.
    EXPECT_FALSE(Editor->Releasing());
    EXPECT_TRUE(Editor->Modified());
    EXPECT_TRUE(ZOLTDBLib::IsInEditMode(Editor->cdsMain));

    // Still editable: typed on, then saved once, with nothing written twice.
    QLineEdit *Complaint = Editor->cbxChiefComplaint->lineEdit();
    Complaint->setFocus();
    Complaint->selectAll();
    TypeKeys(Complaint, QStringLiteral("Übelkeit"));
    ASSERT_TRUE(ClickSave(Editor));
    EXPECT_EQ(Count("SELECT CHIEFCOMPLAINT FROM ChEncntr WHERE EncounterID = '%1'"),
              QStringList{"Übelkeit"});
    // Three sections and three tasks, as after an undisturbed save. Six would mean that the
    // refused attempt had left its rows behind or kept them waiting to be sent again.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ChBridge WHERE OWNERID = '%1'"), QStringList{"3"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tasks WHERE DETAILID = '%1'"), QStringList{"3"});
    // The section message and the note editor also come once, from the save that succeeded.
    EXPECT_EQ(Recorder->Heard.count(QStringLiteral("90")), 1);
    EXPECT_EQ(NoteEditors.size(), 1);

    // An edit: the provider's tasks are not handed over for a change the server refused.
    ASSERT_TRUE(
        ChooseValue(Editor->fraDoctor->cbxData, FieldOf(Editor, "DOCTORID"), QStringLiteral("2")));
    Refuse("UPDATE");
    // The provider is already changed in the editor, but the server keeps doctor 1. The tasks must
    // agree with the stored row, not with what the window shows.
    Boxes = Answering(true, [&] { EXPECT_FALSE(ClickSave(Editor)); });
    Exec(QStringLiteral("DROP TRIGGER EncounterTestLocked"));
    EXPECT_EQ(Boxes, QStringList{Refusal});
    EXPECT_EQ(Count("SELECT DOCTORID FROM ChEncntr WHERE EncounterID = '%1'"), QStringList{"1"});
    EXPECT_EQ(Count("SELECT DISTINCT DOCTORID FROM Tasks WHERE DETAILID = '%1'"), QStringList{"1"});
    // Nothing is chosen again: the refused change is still in the editor, and the second click
    // stores it.
    ASSERT_TRUE(ClickSave(Editor));
    EXPECT_EQ(Count("SELECT DOCTORID FROM ChEncntr WHERE EncounterID = '%1'"), QStringList{"2"});
    EXPECT_EQ(Count("SELECT DISTINCT DOCTORID FROM Tasks WHERE DETAILID = '%1'"), QStringList{"2"});
    // Handing over changes the owner of the existing tasks; the number stays at three.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tasks WHERE DETAILID = '%1'"), QStringList{"3"});
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

} // namespace
