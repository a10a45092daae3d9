// The encounter note editor: its three areas, section panels and regeneration against the
// local server.
#include "ChartsSuite.h"
#include "uBillingReport.h"
#include "NotePanelTestSupport.h"
#include "NoteTestObjMan.h"
#include "ZOLTSearchTestSupport.h"

#include "KeyTyping.h"
#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "PatientDemoServer.h"
#include "ServerKeyGlobals.h"
#include "UiTestSupport.h"

#include "uChartTabCurrentEncounter.h"
#include "uChartsNeighbourWindows.h"
#include "uChartsNeighbourWrappers.h"
#include "uReadGraphs.h"
#include "uChartsSvcClients.h"
#include "uEncounterEditor.h"
#include "uEncounterMMCriteriaInclude.h"
#include "uEncounterSelectBrokers.h"
#include "uEncounterNoteEngine.h"
#include "uEncounterNotePanels.h"
#include "uEncounterPlan.h"
#include "uTemplateBrokerExecute.h"
#include "uTemplateInclude.h"
#include "uTemplateItemTextEditor.h"
#include "uTemplateBrokerManager.h"
#include "uTemplateManager.h"
#include "uTemplateSelectionSubform.h"
#include "uUserTemplate.h"

#include "uMailMergeExecute.h"
#include "uMailMergeKVLib.h"
#include "uMailMergeManager.h"

#include "uPatientSvcClient.h"
#include "uTaskInclude.h"

#include "KVSvrCharts_Intf.h"
#include "KVSvrCore_Intf.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTServiceList.h"

#include "KelButton.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Drives the note editor against the local server: SQL seeds one encounter under this key, the
// editor opens on it, and panel clicks, messages or direct calls change it. Results are read from
// two sides, the rows on the server and the list of areas the form reports as drawn. Redraws wait
// on a timer that the test fires itself, so new text is looked at only after Fire. The E96 prefix
// is part of the contract, because the fixture clears old rows by that prefix before it inserts.
const QString NeEnc = QStringLiteral("E9600000000000000000000000000001");

// History H1 (anchor) H2 H3, exam X1, plan P1; H2 has stored values.
const char *const NeFixtureSql[] = {
    "DELETE FROM ChTmpVal WHERE BRIDGEID LIKE 'S96%'",
    "DELETE FROM ChBridge WHERE OWNERID LIKE 'E96%'",
    "DELETE FROM ChProb WHERE ENCOUNTERID LIKE 'E96%'",
    "DELETE FROM ChEncntr WHERE EncounterID LIKE 'E96%'",
    "INSERT OR IGNORE INTO ChTmpBrk (TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERTYPE, "
    "TEMPLATEBROKERCLASS, TEMPLATEBROKERLABEL) VALUES "
    "('7B9600000000000000000000000000A1', 'Vitals Drop', 'VIT', 'HPI', 'Vitals'), "
    "('7B9600000000000000000000000000A2', 'Allergy Drop', 'AGY', 'HPI', 'Allergies'), "
    "('7B9600000000000000000000000000A3', 'Review of Systems', 'USR', 'HPI', 'ROS')",
    "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, DOCTORID, LOCATIONID, "
    "ENCOUNTERSTATUS, TEMPLATETYPE, CHIEFCOMPLAINT) VALUES ('E9600000000000000000000000000001', "
    "1, 46000, 1, 1, 'N', 'S', 'Kopfschmerz seit gestern – übel')",
    "INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, TEMPLATEBROKERTYPE, "
    "TEMPLATEBROKERLABEL, TEMPLATEBROKERCLASS, ORDERID) VALUES "
    "('S96H1', 'E9600000000000000000000000000001', 1, '', 'HIS', 'History', 'HPI', 1001), "
    "('S96H2', 'E9600000000000000000000000000001', 1, '', 'TXT', 'Second', 'HPI', 1002), "
    "('S96H3', 'E9600000000000000000000000000001', 1, '', 'TXT', 'Third', 'HPI', 1003), "
    "('S96X1', 'E9600000000000000000000000000001', 1, '', 'EXM', 'Exam', 'EXM', 2001), "
    "('S96P1', 'E9600000000000000000000000000001', 1, '', 'PLN', 'Plan', 'PLN', 3001)",
    ("INSERT INTO ChTmpVal (VALUEITEMID, BRIDGEID, ITEMTYPE, ITEMVALUE, GRAMMATICTEXT) VALUES "
     "('S96V1', 'S96H2', 'S', 'mild', 'Pain ~.'), ('S96V2', 'S96H2', 'S', 'x', 'More ~.')"),
};

// Each test starts from freshly inserted rows and ends with the windows named in TearDown closed.
// Between the two, FTimer points at the timer of the note editor opened last, so a test that opens
// a second editor has to treat the first one's timer as gone.
class EncounterNoteEditorEndToEnd : public TNoteWindowSuite {
protected:
    // The base class goes first because the login and the database connection used below come from
    // it. The plain INSERTs of the fixture rely on its leading DELETEs, while the brokers use
    // INSERT OR IGNORE and so may stay from one test to the next.
    void SetUp() override {
        TNoteWindowSuite::SetUp();
        // 0xF sets the four lowest right bits, edit among them, so the template and merge windows
        // opened from the toolbar are not held back by missing rights.
        for (const char *Key : {"Templates", "Mail Merge Templates"})
            Login().Values[QLatin1String(Key)] = 0xF;
        // The statements run in array order: values before sections before the encounter when
        // deleting, the reverse when inserting. They are read as UTF-8 since the complaint holds
        // an umlaut and a dash.
        for (const char *Sql : NeFixtureSql)
            Exec(QString::fromUtf8(Sql));
    }
    // Runs after failed tests too, so it may not assume which windows are open; a loop over a type
    // with no open form does nothing. The windows opened from the note go first, the note editor
    // after them, and the base class last.
    void TearDown() override {
        CloseAll<TfrmTemplateBrokerManager>();
        CloseAll<TfrmTemplateManager>();
        CloseAll<TfrmMailMergeManager>();
        CloseAll<TfrmEncounterEditor>();
        // Cancel(true) is used here in place of close, as in the tests that give up a user
        // template. FreeReleased must follow inside the loop, or Last would find the same editor
        // again.
        while (auto *Editor = Last<TfrmUserTemplate>()) {
            Editor->Cancel(true);
            FreeReleased();
        }
        while (auto *Merge = Last<TfrmMailMergeExecuteForm>()) {
            Merge->CloseExecuteForm();
            FreeReleased();
        }
        CloseAll<TfrmEncounterNoteEditor>();
        TNoteWindowSuite::TearDown();
    }
    // Closes forms of one type until none is left. Last returns null when there is no such form,
    // and that ends the loop, so each pass has to get rid of one: close releases the form and
    // FreeReleased deletes it.
    template <class T> void CloseAll() {
        while (auto *Form = Last<T>()) {
            Form->close();
            FreeReleased();
        }
    }
    // Clicks the toolbar button of the caption.
    static void ClickToolbar(TfrmChartTabCurrentEncounter *Form, const char *Caption) {
        QAction *Action = Form->ToolbarAction(QLatin1String(Caption));
        // The ASSERT leaves only this helper, not the calling test. The caller goes on to its next
        // line, so a test that needs the opened window checks for it itself.
        ASSERT_NE(Action, nullptr) << Caption;
        // An action without a toolbar gives an empty list, for which value(0) is null; the cast
        // passes the null on and the next check reports it.
        auto *Bar = qobject_cast<QToolBar *>(Action->associatedObjects().value(0));
        ASSERT_NE(Bar, nullptr);
        // The click goes to the button widget and not to the action's trigger, so a disabled or
        // hidden button makes the test fail as it would stop a user.
        QTest::mouseClick(Bar->widgetForAction(Action), Qt::LeftButton);
    }
    // Gives one string per section of the demo encounter, key and order number joined by a blank,
    // such as "S96H2 1002", sorted by order. One comparison thus checks which sections exist,
    // their sequence and their exact numbers. Sections of other classes are left out.
    static QStringList Orders(const char *Class = "HPI") {
        return Rows(QStringLiteral("SELECT BRIDGEID || ' ' || ORDERID FROM ChBridge WHERE OWNERID "
                                   "= '%1' AND TEMPLATEBROKERCLASS = '%2' ORDER BY ORDERID")
                        .arg(NeEnc, QLatin1String(Class)));
    }
    // The note editor on the demo encounter, with a manual timer and the test's object manager.
    TfrmChartTabCurrentEncounter *Open(const QString &EncounterID = NeEnc,
                                       std::int32_t PatientID = 1) {
        auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmEncounterNoteEditor>(FOwner.get());
        TfrmChartTabCurrentEncounter *Form = Editor->frmCurrentEnc;
        auto Timer = std::make_unique<TManualNoteTimer>();
        // The form takes over the timer in the next step, so this plain pointer is good only while
        // the form lives. It is taken before the move, as the unique_ptr is null afterwards.
        FTimer = Timer.get();
        // Timer and object manager are put in before Edit, because Edit already loads and draws
        // the note and would otherwise do so with the form's own ones.
        Form->SetGenNoteTimer(std::move(Timer));
        Form->SetObjMan(KeepObjMan);
        PatientPassRec Patient;
        // Only the number varies with the argument; name and sex stay the same for any patient.
        // The sex decides which questions a user template asks, and the name opens the window
        // caption.
        Patient.PatientID = PatientID;
        Patient.PatientName = QStringLiteral("Marco Ortiz");
        Patient.Sex = QStringLiteral("M");
        Editor->Edit(EncounterID, Patient, nullptr);
        Editor->resize(900, 900);
        // Lets the resize take effect, so that the panel positions used by later clicks belong to
        // the final layout.
        QApplication::processEvents();
        return Form;
    }
    // Tests fill either the encounter or the section key and leave the other empty. The encounter
    // key stands for the whole note, a section key for the area which that section belongs to.
    static void SendSectionModified(const QString &EncounterID, const QString &BridgeID) {
        TEncounterModified Modified;
        Modified.EncounterID = EncounterID;
        Modified.BridgeID = BridgeID;
        // The message carries the address of a local record, so receivers have to read it during
        // this call and may not keep the pointer.
        AppMessage(nullptr, QString(), EncounterMessages::SectionModified,
                   reinterpret_cast<TZOLTMessageParam>(&Modified), 1);
    }
};

} // namespace

TEST_F(EncounterNoteEditorEndToEnd, TheThreeAreasShowTheirClassesWithPanels) {
    TfrmChartTabCurrentEncounter *Form = Open();
    // Generated lists area classes in the order they were drawn and keeps growing with each
    // redraw. Right after opening it holds exactly one pass.
    EXPECT_EQ(Form->Generated(), (QStringList{"HPI", "EXM", "PLN"}));
    EXPECT_EQ(Form->edtChiefComplaint->text(), QStringLiteral("Kopfschmerz seit gestern – übel"));
    const QString History = Form->rvHistory->toPlainText();
    // Exam is the label of S96X1, whose class is EXM; finding it here would mean that sections are
    // not split by class.
    EXPECT_FALSE(History.contains(QStringLiteral("Exam")));
    // Three section panels and the add panel after the last, numbered its order plus one.
    const QList<TNotePanelPlace> Panels = NotePanels(*Form->rvHistory->document());
    ASSERT_EQ(Panels.size(), 4);
    // The last section has order 1003, so the add panel carries 1004, the number a section added
    // at the end would get.
    EXPECT_EQ(Panels[3].PanelTag, 1004);
    // One section panel and one add panel each, from the single exam section and the single plan
    // section.
    EXPECT_EQ(NotePanels(*Form->rvExam->document()).size(), 2);
    EXPECT_EQ(NotePanels(*Form->FNewPlan->rvNotes->document()).size(), 2);
    // The Preview page has the whole note, read-only; leaving it clears it.
    Form->pgcMain->setCurrentIndex(1);
    EXPECT_TRUE(Form->rvPreview->toPlainText().contains(QStringLiteral("Kopfschmerz")));
    // Panels are the clickable part of the note, so their absence is what shows that the preview
    // cannot change anything.
    EXPECT_TRUE(NotePanels(*Form->rvPreview->document()).isEmpty());
    EXPECT_TRUE(Form->ToolbarActions.first()->isVisible()) << "Find";
    Form->pgcMain->setCurrentIndex(0);
    EXPECT_TRUE(Form->rvPreview->toPlainText().isEmpty());
    // The caption names the first insurance of today's coverage.
    EXPECT_TRUE(Last<TfrmEncounterNoteEditor>()->windowTitle().startsWith(
        QStringLiteral("Marco Ortiz - ")));
    EXPECT_TRUE(Last<TfrmEncounterNoteEditor>()->windowTitle().endsWith(
        QStringLiteral(" - Primary Ins: Prairie Mutual Health")))
        << Last<TfrmEncounterNoteEditor>()->windowTitle().toStdString();
    // The first editor is closed and freed before the second opens, so that Last can only mean the
    // new one.
    Last<TfrmEncounterNoteEditor>()->close();
    FreeReleased();
    // The demo's patient 9 was covered in 2021 only.
    Open(NeEnc, 9);
    // Without coverage today the caption drops the whole insurance part and does not show an empty
    // name after it.
    EXPECT_FALSE(
        Last<TfrmEncounterNoteEditor>()->windowTitle().contains(QStringLiteral("Primary Ins")));
}

TEST_F(EncounterNoteEditorEndToEnd, TheInsurancesAreThoseOfTheDaysCoveragePeriod) {
    // Patient 9's first period ends on 06/30/2021, the next starts on 07/01/2021.
    const auto Names = [](const char *Day) {
        // Asks the server for one day and returns each insurance as order number and name, for
        // example "1 Prairie Mutual Health". A day without coverage gives an empty list.
        TPatientSvcClient Client;
        const auto Found = Client.PatientSvc->GetPatientNameInsurances(
            9, QDateToDateTime(QDate::fromString(QLatin1String(Day), Qt::ISODate)), false);
        QStringList List;
        for (int I = 0; I < Found->Insurances()->Count(); ++I)
            List << QStringLiteral("%1 %2")
                        .arg((*Found->Insurances())[I]->OrderID())
                        .arg((*Found->Insurances())[I]->Insurance()->InsuranceName());
        return List;
    };
    // The two days lie on either side of the change. The last day still belongs to the old period
    // and the first day to the new one, so both ends of a period count as covered and neither day
    // yields two insurances.
    EXPECT_EQ(Names("2021-06-30"), QStringList{"1 Prairie Mutual Health"});
    EXPECT_EQ(Names("2021-07-01"), QStringList{"1 Lakeside Health Plan HMO"});
    EXPECT_TRUE(Names("2022-01-01").isEmpty());
    TPatientSvcClient Client;
    // An unknown patient raises, whereas a known patient without coverage on that day gets an
    // empty list; callers can tell the two apart.
    EXPECT_THROW(Client.PatientSvc->GetPatientNameInsurances(99999, Date(), false), Exception);
}

TEST_F(EncounterNoteEditorEndToEnd, AMissingAnchorRaisesBeforeTheLaterAreasAreDrawn) {
    // H1 keeps its place and its class HPI and loses only its type HIS. The history area still has
    // three sections, so the error must come from the missing anchor and not from an empty area.
    Exec(QStringLiteral("UPDATE ChBridge SET TEMPLATEBROKERTYPE = 'TXT' WHERE BRIDGEID = "
                        "'S96H1'"));
    // Built by hand and not through Open, since the exception is expected out of Edit and the
    // editor is still needed afterwards to see what was drawn.
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmEncounterNoteEditor>(FOwner.get());
    PatientPassRec Patient;
    Patient.PatientID = 1;
    try {
        Editor->Edit(NeEnc, Patient, nullptr);
        FAIL() << "no error";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(),
                  "TfrmChartTabCurrentEncounter.GenerateNote: could not find History Class");
    }
    // The failing area is not recorded as drawn either, and the plan stays empty because the areas
    // are drawn in sequence and the error ends the pass at History.
    EXPECT_TRUE(Editor->frmCurrentEnc->Generated().isEmpty());
    EXPECT_TRUE(Editor->frmCurrentEnc->FNewPlan->rvNotes->toPlainText().isEmpty());
    // Loading a key that has no encounter raises as well; it does not leave an empty note behind.
    EXPECT_THROW(Editor->frmCurrentEnc->LoadEncounter(QStringLiteral("E96NONE")), Exception);
}

TEST_F(EncounterNoteEditorEndToEnd, RenumberingLeavesTheInsertionPlaceFree) {
    TfrmChartTabCurrentEncounter *Form = Open();
    // From the header of the second section: the new one goes before it.
    Form->RenumberBrokers(QStringLiteral("HPI"), 1002, 1002);
    // Sections from place 1002 on move up by one: 1002 becomes 1003 and 1003 becomes 1004. Number
    // 1002 is now unused and waits for the new section.
    EXPECT_EQ(Orders(), (QStringList{"S96H1 1001", "S96H2 1003", "S96H3 1004"}));
    // Place 1500 lies behind every section, so nothing has to make room and the numbers close up
    // again, 1003 and 1004 going back to 1002 and 1003.
    Form->RenumberBrokers(QStringLiteral("HPI"), 1500, -1);
    EXPECT_EQ(Orders(), (QStringList{"S96H1 1001", "S96H2 1002", "S96H3 1003"}));
    // Renumbering is confined to the class it is given: the exam section keeps 2001 through both
    // calls.
    EXPECT_EQ(Orders("EXM"), QStringList{"S96X1 2001"});
    EXPECT_THROW(Form->RenumberBrokers(QString(), 1001, -1), EAssertionFailed);
}

TEST_F(EncounterNoteEditorEndToEnd, ADropInFromTheTemplatePopupGoesBeforeTheClickedSection) {
    TfrmChartTabCurrentEncounter *Form = Open();
    // Panels count from 0, so this is the third section, S96H3; button number 5 opens the template
    // popup. The clicked section's order, 1003, becomes the insertion place.
    ClickPanel(Form->rvHistory, 2, 5);
    QStringList Captions;
    for (QAction *Action : Form->pmTemplates->actions())
        Captions << (Action->isSeparator() ? QStringLiteral("-") : Action->text());
    // The history sections of the practice's own templates and the product's are offered with
    // the encounter's.
    EXPECT_EQ(Captions,
              (QStringList{"Allergies", "Allergy Drop", "Current Health Summary", "Family History",
                           "Family and Social Histories", "History", "History of Present Illness",
                           "Medications", "Pain, Abdominal", "Problems", "Review of Systems",
                           "Review of Systems", "Vitals Drop", "-", "Search All Elements", "-",
                           "Add Free Text"}));
    // Searches the menu anew at each call, since the popup is rebuilt in between. The first match
    // wins, which matters for a caption that occurs twice. A missing caption is reported as a
    // failure and the first action returned, so that the caller never triggers a null pointer.
    const auto Item = [&](const char *Text) {
        for (QAction *Action : Form->pmTemplates->actions())
            if (Action->text() == QLatin1String(Text))
                return Action;
        ADD_FAILURE() << Text;
        return Form->pmTemplates->actions().first();
    };
    // The entry is triggered directly and not clicked, so the open popup has to be hidden by hand.
    Form->pmTemplates->hide();
    Item("Vitals Drop")->trigger();
    const QStringList Now = Orders();
    ASSERT_EQ(Now.size(), 4);
    EXPECT_EQ(Now[0], "S96H1 1001");
    EXPECT_EQ(Now[1], "S96H2 1002");
    // The key of the new section is made up when it is added and cannot be predicted, so only its
    // number is checked: it took 1003 and S96H3 moved on to 1004.
    EXPECT_TRUE(Now[2].endsWith(" 1003")) << Now[2].toStdString();
    EXPECT_EQ(Now[3], "S96H3 1004");
    // Its 90 names the encounter: all three areas on the timer.
    ASSERT_TRUE(FTimer->Active());
    // The length before the redraw marks where new entries begin, so mid(Before) shows this redraw
    // alone without the areas drawn on opening.
    const int Before = int(Form->Generated().size());
    FTimer->Fire();
    EXPECT_EQ(Form->Generated().mid(Before), (QStringList{"HPI", "EXM", "PLN"}));
    // Four sections now, plus the add panel.
    EXPECT_EQ(NotePanels(*Form->rvHistory->document()).size(), 5);
    // The drop-in's own line: the patient has no vitals that day.
    EXPECT_TRUE(
        Form->rvHistory->document()->toPlainText().contains(QStringLiteral("No vitals recorded")));

    // "Search All Elements": the broker manager chooses; a drop-in broker is ignored, a user
    // template opens its editor.
    QStringList Opened;
    // Takes the place of the real template editor and notes only the template key, the order and
    // the class, so no window opens and no section is stored by this part of the test.
    SetUserTemplateOpener([&](const QString &ID, const QString &, std::int32_t, QWidget *,
                              int Order, const QString &Class, const QString &) {
        Opened << QStringLiteral("%1 %2 %3").arg(ID).arg(Order).arg(Class);
    });
    for (const char *Broker :
         {"7B9600000000000000000000000000A2", "7B9600000000000000000000000000A3"}) {
        // Rebuilt in each round by a direct call, without another panel click. The insertion place
        // is therefore still the one of the earlier click.
        Form->BuildTemplatePopup(QStringLiteral("HPI"));
        Item("Search All Elements")->trigger();
        ChooseInBrokerManager(Broker);
    }
    // One entry for two choices: A2 is a drop-in broker and was passed over, A3 is a user template
    // and arrived with place 1003 and class HPI.
    EXPECT_EQ(Opened, QStringList{"7B9600000000000000000000000000A3 1003 HPI"});
    EXPECT_EQ(Orders().size(), 4);
}

TEST_F(EncounterNoteEditorEndToEnd, TheTemplateManagerListsAndSearchesTheTemplates) {
    TfrmChartTabCurrentEncounter *Form = Open();
    // Open does not show the window by itself; the toolbar button needs to be on screen to take a
    // mouse click.
    Last<TfrmEncounterNoteEditor>()->show();
    ClickToolbar(Form, "Manage Templates");
    auto *Manager = Last<TfrmTemplateManager>();
    ASSERT_NE(Manager, nullptr);
    EXPECT_EQ(Manager->Caption(), QStringLiteral("Template Manager"));
    EXPECT_FALSE(Manager->itmSelect->isVisible()) << "manage mode";
    // Added while the manager is already open, so it can turn up in the list only if Show All
    // really asks the server again.
    Exec(QStringLiteral("INSERT OR REPLACE INTO ChTemplt (TEMPLATEID, TEMPLATENAME, TEMPLATETYPE) "
                        "VALUES ('7E960000000000000000000000000001', 'Ärztliche Kontrolle', 'T')"));
    Manager->itmShowAll->trigger();
    const QStringList All = FieldValues(Manager->cdsSearch, QStringLiteral("TEMPLATENAME"));
    EXPECT_TRUE(All.contains(QStringLiteral("Office Visit")));
    EXPECT_TRUE(All.contains(QStringLiteral("Ärztliche Kontrolle")));
    // Lower case and only the second word of the name: the search has to ignore case and match
    // inside the name to find it.
    Manager->rowTemplateName->SetText(QStringLiteral("kontrolle"));
    // The inserted row names no active status, so the search is widened to any status.
    Manager->rowActiveStatus->SetText(QStringLiteral("Any"));
    Manager->itmSearch->trigger();
    // The result is compared by type, and a list with the single entry "T" also proves that there
    // was exactly one hit.
    EXPECT_EQ(FieldValues(Manager->cdsSearch, QStringLiteral("TEMPLATETYPE")), QStringList{"T"});
    // A second click brings the open one to front.
    ClickToolbar(Form, "Manage Templates");
    int Count = 0;
    // A form deleted meanwhile leaves a null QPointer, for which the cast gives null and adds 0; a
    // match adds 1.
    for (const QPointer<TForm> &Open : Screen().FormList())
        Count += qobject_cast<TfrmTemplateManager *>(Open.data()) != nullptr;
    EXPECT_EQ(Count, 1);
    // The fixture clears only encounter data, so the template has to be removed here or later
    // tests would find it in their lists.
    Exec(QStringLiteral(
        "DELETE FROM ChTemplt WHERE TEMPLATEID = '7E960000000000000000000000000001'"));
}

namespace {

// A neighbour window that notes what it is opened with.
class TNeRecordingWindow final : public TZOLTInterfacedObject,
                                 public IZOLTPlugInItemIntf,
                                 public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)
public:
    // Holds a reference to the caller's log, not a copy, so the log must outlive the window.
    TNeRecordingWindow(QStringList &Log, QString Name)
        : FLog(Log)
        , FName(std::move(Name)) {}
    // Writes the window's name and the data it was handed as one line, for example "vitals 1".
    void Execute(const QString &Data) override { FLog << FName + QLatin1Char(' ') + Data; }

private:
    QStringList &FLog;
    QString FName;
};

} // namespace

TEST_F(EncounterNoteEditorEndToEnd, TheToolbarOpensTheNeighbourWindowsWithThePatientOrEncounter) {
    TfrmChartTabCurrentEncounter *Form = Open();
    QStringList Log;
    TChartsNeighbourWindows &Windows = ChartsNeighbourWindows();
    const std::pair<const char *, const char *> Windowed[] = {
        {CurrentEncounterNeighbours::VitalsManager, "vitals"},
        {CurrentEncounterNeighbours::BillingReport, "billing"},
        {CurrentEncounterNeighbours::ReadGraphs, "graphs"}};
    // Puts a recorder in place of each real window. The opener runs only at the later click, so it
    // owns a copy of the name, while the log is reached by reference in order to see the entries
    // here.
    for (const auto &[ID, Name] : Windowed) {
        Windows.Add(QLatin1String(ID), QString::fromUtf8(Name), TChartsNeighbourKind::nkOrders,
                    TChartsNeighbourHost::nhAction);
        Windows.SetOpener(QLatin1String(ID), [&Log, Name = QString::fromUtf8(Name)] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TNeRecordingWindow>(Log, Name));
        });
    }
    ClickToolbar(Form, "Manage Vitals");
    ClickToolbar(Form, "Billing Report");
    ClickToolbar(Form, "Read Graphs");
    // The registry is shared beyond this test and the openers refer to the local log, so they have
    // to be replaced before the test ends. Vitals gets an empty opener, the other two their real
    // wrappers.
    Windows.SetOpener(QLatin1String(CurrentEncounterNeighbours::VitalsManager), {});
    Windows.SetOpener(QLatin1String(CurrentEncounterNeighbours::BillingReport),
                      ChartsNeighbourOpener<TBillingReportWrapper>());
    Windows.SetOpener(QLatin1String(CurrentEncounterNeighbours::ReadGraphs),
                      ChartsNeighbourOpener<TReadGraphWrapper>());
    // Each window has its own form of argument: the bare patient number, the encounter key, or a
    // name and value pair.
    EXPECT_EQ(Log, (QStringList{"vitals 1", "billing " + NeEnc, "graphs PATIENTID=1"}));
    // Close closes the note editor.
    ClickToolbar(Form, "Close");
    FreeReleased();
    EXPECT_EQ(Last<TfrmEncounterNoteEditor>(), nullptr);
}

TEST_F(EncounterNoteEditorEndToEnd, TheChosenMergeRunsWithThePatientTheEncounterAndTheReferrer) {
    // Stored before the editor opens, as the merge is to pass on the referrer of the encounter in
    // the note.
    Exec(QStringLiteral("UPDATE ChEncntr SET REFERDOCTORID = 3 WHERE EncounterID = '%1'")
             .arg(NeEnc));
    Exec(QStringLiteral("INSERT OR REPLACE INTO MailMerg VALUES ('MM96', 'Überweisung', 1, "
                        "'MM96OBJ', 'F', NULL)"));
    TfrmChartTabCurrentEncounter *Form = Open();
    ClickToolbar(Form, "Merge");
    auto *Manager = Last<TfrmMailMergeManager>();
    ASSERT_NE(Manager, nullptr);
    // The same kind of list window as the template manager, but opened to choose: Select is
    // visible here and hidden when managing.
    EXPECT_TRUE(Manager->itmSelect->isVisible()) << "select mode";
    Manager->itmShowAllClick(nullptr);
    // Select works on the current row, so the wanted merge must be made current first. Locate
    // returning false stops the test before another merge could be run.
    ASSERT_TRUE(
        Manager->dtSearch->Locate(QStringLiteral("MAILMERGEID"), Variant(QStringLiteral("MM96"))));
    Manager->itmSelect->trigger();
    FreeReleased();
    auto *Merge = Last<TfrmMailMergeExecuteForm>();
    ASSERT_NE(Merge, nullptr);
    EXPECT_EQ(Merge->MailMergeID(), QStringLiteral("MM96"));
    QStringList Params;
    // The parameters share a base class, so the type of each is found by casting. The list keeps
    // their sequence, which the comparison checks too: patient, encounter, referrer.
    for (TZOLTMailMergeParam *Param : *Merge->Params) {
        if (auto *Patient = dynamic_cast<TMailMergeParamSinglePatient *>(Param))
            Params << QStringLiteral("patient %1").arg(Patient->PatientID);
        else if (auto *Encounter = dynamic_cast<TMailMergeParamEncounter *>(Param))
            Params << QStringLiteral("encounter ") + Encounter->EncounterID;
        else if (auto *Refer = dynamic_cast<TMailMergeParamReferFromDoc *>(Param))
            Params << QStringLiteral("refer from %1").arg(Refer->ReferFromDocID);
    }
    EXPECT_EQ(Params, (QStringList{"patient 1", "encounter " + NeEnc, "refer from 3"}));
    Exec(QStringLiteral("DELETE FROM MailMerg WHERE MAILMERGEID = 'MM96'"));
}

TEST_F(EncounterNoteEditorEndToEnd, TheComplaintOpensTheEncounterAndCaptionsFoldTheirPanels) {
    TfrmChartTabCurrentEncounter *Form = Open();
    auto *Editor = Last<TfrmEncounterNoteEditor>();
    // A child counts as visible only when its top window is shown, and the folding checks below
    // rest on isVisible.
    Editor->window()->show();
    QApplication::processEvents();
    ASSERT_TRUE(Form->isVisible()) << "shown in its editor";
    QTest::mouseClick(Form->edtChiefComplaint, Qt::LeftButton, {},
                      Form->edtChiefComplaint->rect().center());
    auto *Encounter = Last<TfrmEncounterEditor>();
    ASSERT_NE(Encounter, nullptr);
    // The editor must have opened on the encounter of the note and not as a new record.
    EXPECT_EQ(Encounter->PKValue(), NeEnc);
    Encounter->close();
    FreeReleased();
    // The button inside the complaint field is a second way to the same editor. The first one was
    // closed and freed above, so the one found here comes from this click.
    Form->edtChiefComplaint->Button->trigger();
    ASSERT_NE(Last<TfrmEncounterEditor>(), nullptr);
    Last<TfrmEncounterEditor>()->close();
    FreeReleased();

    // Each caption is paired with the panel it folds. The first click hides the panel, the second
    // brings it back, so the form is left as it was found.
    for (QToolButton *Caption : {Form->capHistoryExam, Form->capPlan, Form->capActions}) {
        QWidget *Body = Caption == Form->capHistoryExam ? Form->pnlHistoryExam
                        : Caption == Form->capPlan      ? Form->pnlPlan
                                                        : Form->pnlActions;
        EXPECT_TRUE(Body->isVisible()) << Caption->text().toStdString();
        QTest::mouseClick(Caption, Qt::LeftButton);
        EXPECT_FALSE(Body->isVisible());
        QTest::mouseClick(Caption, Qt::LeftButton);
        EXPECT_TRUE(Body->isVisible());
    }
    EXPECT_EQ(Form->capPlan->text(), QStringLiteral("Assessment and Plan"));
    // History keeps half of the panel however wide it gets.
    for (int Width : {900, 640}) {
        Editor->resize(Width, 800);
        QApplication::processEvents();
        // The two halves share the width that the handle leaves over. With a splitter of 600 and a
        // handle of 4, for instance, half is 300 but each side gets 298; the tolerance of handle
        // width plus one covers that and the rounding.
        const int Half = Form->splHistoryExam->width() / 2;
        EXPECT_NEAR(Form->rvHistory->width(), Half, Form->splHistoryExam->handleWidth() + 1)
            << Width;
    }
}

TEST_F(EncounterNoteEditorEndToEnd, MovesStopAtTheEndsAndSwapNeighbours) {
    TfrmChartTabCurrentEncounter *Form = Open();
    // Up on the first section and down on the last: neither has a neighbour to change places with.
    ClickPanel(Form->rvHistory, 0, 1);
    ClickPanel(Form->rvHistory, 2, 2);
    EXPECT_EQ(Orders(), (QStringList{"S96H1 1001", "S96H2 1002", "S96H3 1003"}));
    // A move that changes nothing must not cause a redraw either.
    EXPECT_FALSE(FTimer->Active());
    // Moves the second section down. It trades numbers with its neighbour, so S96H3 gets 1002 and
    // S96H2 gets 1003, and the numbers stay without a gap.
    ClickPanel(Form->rvHistory, 1, 2);
    EXPECT_EQ(Orders(), (QStringList{"S96H1 1001", "S96H3 1002", "S96H2 1003"}));
    ASSERT_TRUE(FTimer->Active());
    FTimer->Fire();
    QStringList Labels;
    // Only section panels have six buttons, which leaves the add panel out; the sixth carries the
    // section's label. Reading the labels from the document shows that the new sequence has
    // reached the note and not just the table.
    for (const TNotePanelPlace &Panel : NotePanels(*Form->rvHistory->document()))
        if (Panel.Buttons.size() == 6)
            Labels << Panel.Buttons[5].Caption;
    EXPECT_EQ(Labels, (QStringList{"History", "Third", "Second"}));
}

TEST_F(EncounterNoteEditorEndToEnd, ADeleteRemovesTheValuesAndClosesTheGapOrKeepsBoth) {
    TfrmChartTabCurrentEncounter *Form = Open();
    // A failure on the server keeps the section and its values.
    Exec(QStringLiteral("CREATE TRIGGER NeFail BEFORE DELETE ON ChTmpVal BEGIN SELECT "
                        "RAISE(ABORT, 'injected'); END"));
    // The user says yes, but the trigger aborts the removal of the values. Section and values must
    // go together, so the section has to be still there afterwards.
    Answer(true, [&] { ClickPanel(Form->rvHistory, 1, 3); });
    EXPECT_EQ(Orders(), (QStringList{"S96H1 1001", "S96H2 1002", "S96H3 1003"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChTmpVal WHERE BRIDGEID = 'S96H2'")),
              QStringList{"2"});
    // Dropped before the next attempts, which would otherwise fail for the same reason and prove
    // nothing.
    Exec(QStringLiteral("DROP TRIGGER NeFail"));
    // No keeps everything.
    Answer(false, [&] { ClickPanel(Form->rvHistory, 1, 3); });
    EXPECT_EQ(Orders().size(), 3);
    Answer(true, [&] { ClickPanel(Form->rvHistory, 1, 3); });
    // S96H3 moves from 1003 to 1002, so the numbers run on without a gap.
    EXPECT_EQ(Orders(), (QStringList{"S96H1 1001", "S96H3 1002"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChTmpVal WHERE BRIDGEID = 'S96H2'")),
              QStringList{"0"});
    // Without the edit right nothing is asked and nothing goes.
    Login().Values[QStringLiteral("Encounters")] = 0x1;
    // Runs the redraw still pending from the delete, so that the panels match the two remaining
    // sections and panel 1 is S96H3.
    FTimer->Fire();
    Answer(true, [&] { ClickPanel(Form->rvHistory, 1, 3); });
    EXPECT_EQ(Orders().size(), 2);
}

TEST_F(EncounterNoteEditorEndToEnd, ChangesAddUpUntilTheTimerFires) {
    TfrmChartTabCurrentEncounter *Form = Open();
    int Before = int(Form->Generated().size());
    // Only the encounter is named, so any section may have changed and the three areas are drawn
    // again.
    SendSectionModified(NeEnc, QString());
    FTimer->Fire();
    EXPECT_EQ(Form->Generated().mid(Before), (QStringList{"HPI", "EXM", "PLN"}));
    Before = int(Form->Generated().size());
    // Only the section is named; the form finds out that S96X1 is an exam section and redraws that
    // area alone.
    SendSectionModified(QString(), QStringLiteral("S96X1"));
    FTimer->Fire();
    EXPECT_EQ(Form->Generated().mid(Before), QStringList{"EXM"});
    // History and Exam within one interval: one redraw of both.
    Before = int(Form->Generated().size());
    SendSectionModified(QString(), QStringLiteral("S96H2"));
    SendSectionModified(QString(), QStringLiteral("S96X1"));
    FTimer->Fire();
    EXPECT_EQ(Form->Generated().mid(Before), (QStringList{"HPI", "EXM"}));
    // Another encounter's sections and other encounters are not this one's.
    SendSectionModified(QStringLiteral("E96OTHER"), QString());
    SendSectionModified(QString(), QStringLiteral("NOSUCHSECTION"));
    // Neither message may start the timer: it was stopped by the last Fire, so an active one could
    // only come from these two.
    EXPECT_FALSE(FTimer->Active());
}

TEST_F(EncounterNoteEditorEndToEnd, TheSignOffTaskOfThisEncounterClosesTheEditor) {
    Open();
    auto *Editor = Last<TfrmEncounterNoteEditor>();
    TTaskNotifier Task;
    Task.TaskType = QStringLiteral("CSN");
    // Type and encounter must both fit. The first message has the right type with a foreign
    // encounter, the second the right encounter with another type.
    Task.DetailID = QStringLiteral("E96OTHER");
    AppMessage(nullptr, QString(), TaskMessages::Complete,
               reinterpret_cast<TZOLTMessageParam>(&Task), 0);
    Task.TaskType = QStringLiteral("APT");
    Task.DetailID = NeEnc;
    AppMessage(nullptr, QString(), TaskMessages::Complete,
               reinterpret_cast<TZOLTMessageParam>(&Task), 0);
    // Gives a close that was wrongly set off the chance to happen before the check; without this
    // the editor would still be there in either case.
    QApplication::processEvents();
    FreeReleased();
    ASSERT_EQ(Last<TfrmEncounterNoteEditor>(), Editor);
    // DetailID still holds this encounter from the step before, so now both parts fit.
    Task.TaskType = QStringLiteral("CSN");
    AppMessage(nullptr, QString(), TaskMessages::Complete,
               reinterpret_cast<TZOLTMessageParam>(&Task), 0);
    QApplication::processEvents();
    FreeReleased();
    EXPECT_EQ(Last<TfrmEncounterNoteEditor>(), nullptr);
}

TEST_F(EncounterNoteEditorEndToEnd, AFreeTextSectionShowsInHistoryAfterItsMessage) {
    TfrmChartTabCurrentEncounter *Form = Open();
    // Button 6 on the second section's panel opens the free text editor; the text is to go before
    // that section, at 1002.
    ClickPanel(Form->rvHistory, 1, 6);
    auto *Text = Last<TfrmTemplateItemTextEditor>();
    ASSERT_NE(Text, nullptr);
    FocusAndType(Text->rveText, QStringLiteral("Schläft schlecht"));
    QTest::mouseClick(Text->bbnSave, Qt::LeftButton);
    const QStringList Now = Orders();
    ASSERT_EQ(Now.size(), 4);
    // The new section took 1002 under a key of its own, and both sections behind it moved up by
    // one.
    EXPECT_TRUE(Now[1].endsWith(" 1002"));
    EXPECT_EQ(Now[2], "S96H2 1003");
    EXPECT_EQ(Now[3], "S96H3 1004");
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEBROKERTYPE FROM ChBridge WHERE ORDERID = 1002 "
                                  "AND OWNERID = '%1'")
                       .arg(NeEnc)),
              QStringList{"TXT"});
    ASSERT_TRUE(FTimer->Active());
    const int Before = int(Form->Generated().size());
    FTimer->Fire();
    // A text section in History concerns one area only, unlike the drop-in from the popup, after
    // which the three areas are drawn again.
    EXPECT_EQ(Form->Generated().mid(Before), QStringList{"HPI"});
    EXPECT_TRUE(Form->rvHistory->toPlainText().contains(QStringLiteral("Schläft schlecht")));
}

// A signed or discarded encounter stays so, whoever writes: each status has a copy of the
// fixture's encounter of its own (E97..., its sections S97<status>..., its assessments
// A97<status>...). The note takes no sections and the plan offers no Add New, Delete or Move:
// the assessments are what billing and the summaries read.
TEST_F(EncounterNoteEditorEndToEnd, ASignedOrDiscardedEncounterOpensReadOnly) {
    // Two assessments for the ordinary encounter too. It is opened at the end as the
    // counter-check, and its rows need no cleaning here because the fixture deletes by the E96
    // prefix.
    Exec(QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, "
                        "ORDERID) VALUES ('A9600000000000000000000000000001', 1, '%1', 1, 0), "
                        "('A9600000000000000000000000000002', 1, '%1', 2, 1)")
             .arg(NeEnc));
    // The plan's changing actions once its second assessment is clicked.
    const auto PlanActions = [](TfrmChartTabCurrentEncounter *Form) {
        TfrmEncounterPlan *Plan = Form->FNewPlan;
        TTreeListNode *Group = Plan->GroupNode(TEncounterPlanGroup::pgAssessments);
        EXPECT_NE(Group, nullptr);
        // Returns a telling text in place of the captions, so that a missing group or a wrong
        // count shows up in the comparison and does not crash on Items(1).
        if (!Group || Group->Count() != 2)
            return QStringList{QStringLiteral("no assessments")};
        // The assessments lie below their group node and need to be unfolded before a cell has a
        // place to click on.
        Plan->tlsMain->FullExpand();
        const QRect Cell = Plan->tlsMain->CellRect(Group->Items(1), 0);
        QTest::mouseClick(Plan->tlsMain->viewport(), Qt::LeftButton, {}, Cell.center());
        EXPECT_EQ(Plan->tlsMain->FocusedNode(), Group->Items(1));
        QStringList Enabled;
        // Collects the captions of what is enabled, the four actions first and the add buttons
        // after them. The comparisons below depend on this sequence.
        for (QAction *Action : {Plan->actEdit, Plan->actDelete, Plan->actMoveUp, Plan->actMoveDown})
            if (Action->isEnabled())
                Enabled << Action->text();
        for (QPushButton *Button : Plan->AddButtons)
            if (Button->isEnabled())
                Enabled << Button->text();
        return Enabled;
    };
    for (const char *Status : {"D", "S"}) {
        SCOPED_TRACE(Status);
        const QString S = QLatin1String(Status);
        const QString Enc = QStringLiteral("E970000000000000000000000000000") + S;
        // The copy starts with status 'N' whatever the status under test. Its sections, values and
        // assessments are added while it is still open, and the status is set last.
        Exec(QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                            "DOCTORID, LOCATIONID, ENCOUNTERSTATUS, TEMPLATETYPE, CHIEFCOMPLAINT) "
                            "SELECT '%1', PatientID, ENCOUNTERDATE, DOCTORID, LOCATIONID, 'N', "
                            "TEMPLATETYPE, CHIEFCOMPLAINT FROM ChEncntr WHERE EncounterID = '%2'")
                 .arg(Enc, NeEnc));
        // The new keys keep what follows the first three characters: S96H2 gives H2, which becomes
        // S97DH2 for status D. The values copied next build their section key in the same way, so
        // they stay attached to the right section.
        Exec(QStringLiteral("INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, "
                            "TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL, TEMPLATEBROKERCLASS, "
                            "ORDERID) SELECT 'S97%1' || substr(BRIDGEID, 4), '%2', PATIENTID, "
                            "BRIDGETYPE, TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL, "
                            "TEMPLATEBROKERCLASS, ORDERID FROM ChBridge WHERE OWNERID = '%3'")
                 .arg(S, Enc, NeEnc));
        Exec(QStringLiteral("INSERT INTO ChTmpVal (VALUEITEMID, BRIDGEID, ITEMTYPE, ITEMVALUE, "
                            "GRAMMATICTEXT) SELECT 'S97%1' || substr(VALUEITEMID, 4), 'S97%1' || "
                            "substr(BRIDGEID, 4), ITEMTYPE, ITEMVALUE, GRAMMATICTEXT FROM ChTmpVal "
                            "WHERE BRIDGEID LIKE 'S96%'")
                 .arg(S));
        // Filling in the status replaces only %1 and leaves %2 for the running number. For D and 1
        // that gives A97D, then 27 zeros and a 1, 32 characters in all.
        const QString Problem = QStringLiteral("A97%1%2").arg(S);
        Exec(QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, "
                            "DIAGNOSISCODEID, ORDERID) VALUES ('%1', 1, '%3', 1, 0), "
                            "('%2', 1, '%3', 2, 1)")
                 .arg(Problem.arg(1, 28, 10, QLatin1Char('0')),
                      Problem.arg(2, 28, 10, QLatin1Char('0')), Enc));
        Exec(QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = '%1' WHERE EncounterID = '%2'")
                 .arg(S, Enc));
        TfrmChartTabCurrentEncounter *Form = Open(Enc);
        EXPECT_TRUE(Form->NoteReadOnly());
        // Empty means that the add panel is missing as well, so a read-only note offers no place
        // to click.
        EXPECT_TRUE(NotePanels(*Form->rvHistory->document()).isEmpty());
        EXPECT_TRUE(Form->rvHistory->toPlainText().contains(QStringLiteral("Second")));
        // With no panels to click, the actions are called directly to show that the refusal lies
        // in the actions themselves and not just in the missing buttons.
        TTemplateBrokerInfo Info;
        Info.BridgeID = QStringLiteral("S97%1H2").arg(S);
        QList<TTemplateBrokerInfo *> Items{&Info};
        // Number 3 is the delete button of a section panel. The prepared yes makes sure that a
        // question, if it were asked, would not be what saves the section.
        Answer(true, [&] { Form->AllNavAction(QStringLiteral("HPI"), Items, 3, 0); });
        Form->AllNewAction(QStringLiteral("HPI"), 2, 1004);
        EXPECT_EQ(Last<TfrmTemplateItemTextEditor>(), nullptr);
        EXPECT_EQ(Rows(QStringLiteral("SELECT BRIDGEID FROM ChBridge WHERE OWNERID = '%1' AND "
                                      "TEMPLATEBROKERCLASS = 'HPI'")
                           .arg(Enc))
                      .size(),
                  3);
        // Edit still shows the item in its editor.
        EXPECT_EQ(PlanActions(Form), QStringList{QStringLiteral("Edit")});
        // Called past the toolbar, the actions do nothing either.
        Form->FNewPlan->MoveUp();
        // The second assessment still has the focus from the click in PlanActions, so a working
        // Move Up or Delete would have a target and would change the rows compared next.
        Form->FNewPlan->DeleteItem();
        EXPECT_EQ(Rows(QStringLiteral("SELECT PROBLEMID || '=' || ORDERID FROM ChProb WHERE "
                                      "ENCOUNTERID = '%1' ORDER BY PROBLEMID")
                           .arg(Enc)),
                  QStringList({Problem.arg(1, 28, 10, QLatin1Char('0')) + "=0",
                               Problem.arg(2, 28, 10, QLatin1Char('0')) + "=1"}));
        Last<TfrmEncounterNoteEditor>()->close();
        FreeReleased();
    }
    TfrmChartTabCurrentEncounter *Form = Open();
    // The open encounter offers the changes. Move Down is missing because the clicked assessment
    // is the last one, so the first add button follows Move Up directly.
    EXPECT_EQ(PlanActions(Form).mid(0, 4),
              QStringList({"Edit", "Delete", "Move Up", "Assessment"}));
    Last<TfrmEncounterNoteEditor>()->close();
    FreeReleased();
}

TEST_F(EncounterNoteEditorEndToEnd, AWholeDocumentIsWrittenBackOnlyWhenChanged) {
    // With type 'T' and a document key the note is one stored document in the object manager and
    // not a set of sections.
    Exec(QStringLiteral("UPDATE ChEncntr SET TEMPLATETYPE = 'T', DOCUMENTOBJMANID = 'DOC96' "
                        "WHERE EncounterID = '%1'")
             .arg(NeEnc));
    int Edits = 0;
    // Counts edits of this document only; others passing through the object manager add 0.
    ObjMan->OnEdit = [&](const QString &ID) { Edits += ID == QLatin1String("DOC96"); };
    TfrmChartTabCurrentEncounter *Form = Open();
    Last<TfrmEncounterNoteEditor>()->close();
    FreeReleased();
    // Opening and closing alone must not write, or merely looking at a note would count as
    // changing it.
    EXPECT_EQ(Edits, 0) << "unchanged";
    Form = Open();
    FocusAndType(Form->rvHistory, QStringLiteral("Brief für Dr. Ölz"));
    Last<TfrmEncounterNoteEditor>()->close();
    FreeReleased();
    // One edit for the whole typed text: the document is written when the editor closes, not at
    // each key.
    EXPECT_EQ(Edits, 1);
}

namespace {

// Counts how often the frame reports a changed selection, so tests can check both that it reports
// and that it does so once per change.
class TNoteSelectionHost final : public TInterfacedObject, public IEncounterSelectBrokersCallback {
    KV_INTERFACES(TInterfacedObject, IEncounterSelectBrokersCallback)
public:
    void EncounterSelectBrokersModified() override { ++Heard; }
    int Heard = 0;
};

} // namespace

class EncounterSelectBrokersEndToEnd : public EncounterNoteEditorEndToEnd {
protected:
    // S96H2 and S96H3 get the same broker, so a set that names this broker must pick both. A
    // second plan section shows that the plan's parts are listed once per plan section.
    void SetUp() override {
        EncounterNoteEditorEndToEnd::SetUp();
        Exec(QStringLiteral("DELETE FROM CHENCMMCRITERIA WHERE ENCMMCRITERIAID LIKE 'EC96%'"));
        Exec(QStringLiteral("UPDATE ChBridge SET TEMPLATEBROKERID = 'BRK96' WHERE BRIDGEID IN "
                            "('S96H2', 'S96H3')"));
        Exec(QStringLiteral("INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, "
                            "TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL, TEMPLATEBROKERCLASS, "
                            "ORDERID) VALUES ('S96P2', '%1', 1, '', 'PLN', 'Plan 2', 'PLN', "
                            "3002)")
                 .arg(NeEnc));
        // Host is the plain pointer used for reading the count; KeepHost holds the reference that
        // keeps the object alive during the test.
        Host = NewInterfaced<TNoteSelectionHost>();
        KeepHost = TInterfacePtr<IEncounterSelectBrokersCallback>(Host);
    }
    // The default set is kept on the server and would otherwise be applied to the frames of later
    // tests. It is cleared first, while the base class still has the server and login in place.
    void TearDown() override {
        SetDefault(QString());
        EncounterNoteEditorEndToEnd::TearDown();
    }
    // An empty key clears the default. Errors from the server are passed on, which the test with
    // an unknown set relies on.
    static void SetDefault(const QString &ID) {
        TMailMergeChartsSvcClient Client;
        Client.Svc()->SetDefaultEncounterMailMergeCriteriaID(ID);
    }
    // The frame has no parent and belongs to the caller. Init loads the encounter and applies the
    // default set, so rows and default have to be stored before this is called.
    std::unique_ptr<TfraEncounterSelectBrokers> NewFrame() {
        std::unique_ptr<TfraEncounterSelectBrokers> Frame(
            TZOLTFrame::Create<TfraEncounterSelectBrokers>(nullptr));
        Frame->Init(NeEnc, 1, Host);
        return Frame;
    }
    static QStringList Selection(TfraEncounterSelectBrokers &Frame) {
        QStringList List;
        Frame.GetSelection(&List);
        return List;
    }
    TNoteSelectionHost *Host = nullptr;
    TInterfacePtr<IEncounterSelectBrokersCallback> KeepHost;
};

TEST_F(EncounterSelectBrokersEndToEnd, WithoutSetsEverythingIsTickedAndOnlyManageIsOffered) {
    // Removes every set, the demo's shared one included, so that the menu has nothing but its
    // fixed entries.
    Exec(QStringLiteral("DELETE FROM CHENCMMCRITERIA"));
    auto Frame = NewFrame();
    QStringList Menu;
    for (QAction *Action : Frame->pmSelectionSet->actions())
        Menu << (Action->isSeparator() ? QStringLiteral("-") : Action->text());
    EXPECT_EQ(Menu, (QStringList{"-", "Manage Items"}));
    const QStringList Plan{"PLANORDERS", "PLANMEDS", "PLANFOLLOWUPS", "PLANREFERRALS",
                           "PLANEDUCATION"};
    // Header and complaint come first, then the sections by area. Each plan section is followed by
    // its own five parts, which makes 2 + 3 + 1 + 6 + 6 = 18 entries.
    EXPECT_EQ(Selection(*Frame),
              QStringList({"HEADER", "CC", "S96H1", "S96H2", "S96H3", "S96X1", "S96P1"}) + Plan +
                  QStringList{"S96P2"} + Plan);
    // Init reports once for the whole selection, not once per row, and reading the selection does
    // not report.
    EXPECT_EQ(Host->Heard, 1);
    // The inner handler checks the text and throws again, because the outer macro has to see the
    // exception as well.
    EXPECT_THROW(
        try { Frame->GetSelection(nullptr); } catch (const Exception &E) {
            EXPECT_EQ(E.Message(), "TfraEncounterSelectBrokers: StrList is not defined!");
            throw;
        },
        Exception);
    // A click on a row toggles it; the tree shows the ticks.
    Frame->resize(300, 500);
    Frame->show();
    QApplication::processEvents();
    QTreeWidgetItem *Header = Frame->tvItems->topLevelItem(0);
    QTest::mouseClick(Frame->tvItems->viewport(), Qt::LeftButton, Qt::NoModifier,
                      Frame->tvItems->visualItemRect(Header).center());
    EXPECT_FALSE(Selection(*Frame).contains("HEADER"));
    // The row is fetched from the tree once more and not through the earlier pointer, so the check
    // holds even if the click rebuilt the rows.
    EXPECT_EQ(Frame->tvItems->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Host->Heard, 2);
}

TEST_F(EncounterSelectBrokersEndToEnd, TheDefaultSetIsAppliedAfterInit) {
    // Default type 'E' starts with nothing ticked and the detail below adds one broker; type 'I'
    // starts with everything ticked. User -1 stands for everyone, while 77 is not the user logged
    // in here.
    Exec(QStringLiteral("INSERT INTO CHENCMMCRITERIA (ENCMMCRITERIAID, ENCMMCRITERIANAME, USERID, "
                        "DEFAULTTYPE) VALUES ('EC96A', 'Only the complaint section', 501, 'E'), "
                        "('EC96B', 'Another user''s', 77, 'I')"));
    Exec(QStringLiteral("INSERT INTO CHENCMMCRITERIADETAILS (ENCMMCRITERIADETAILID, "
                        "ENCMMCRITERIAID, TEMPLATEBROKERID, CRITERIAACTION) VALUES ('D96', "
                        "'EC96A', 'BRK96', 'I')"));
    // The demo's shared set, which another test may have removed.
    Exec(QStringLiteral("INSERT OR IGNORE INTO CHENCMMCRITERIA (ENCMMCRITERIAID, "
                        "ENCMMCRITERIANAME, USERID, DEFAULTTYPE) VALUES "
                        "('EC000000000000000000000000000001', 'Whole Note', -1, 'I')"));
    SetDefault(QStringLiteral("EC96A"));
    auto Frame = NewFrame();
    EXPECT_EQ(Frame->DefaultID(), QStringLiteral("EC96A"));
    // The detail names broker BRK96, which both sections carry, so one line of the set ticks two
    // rows.
    EXPECT_EQ(Selection(*Frame), (QStringList{"S96H2", "S96H3"}));
    QStringList Menu;
    for (QAction *Action : Frame->pmSelectionSet->actions())
        Menu << (Action->isSeparator() ? QStringLiteral("-") : Action->text());
    // The default is marked in its caption, so a search for the plain name would not find it.
    EXPECT_TRUE(Menu.contains("Only the complaint section (default)"));
    EXPECT_FALSE(Menu.contains("Another user's"));
    // "Whole Note" (everyone's) from the menu: all ticked again.
    for (QAction *Action : Frame->pmSelectionSet->actions())
        if (Action->text() == QLatin1String("Whole Note"))
            Action->trigger();
    // Back to the 18 entries of a full selection: picking a set replaces the ticks and does not
    // add to them.
    EXPECT_EQ(Selection(*Frame).size(), 18);
    // 212 reloads the sets: a new one shows in the menu.
    Exec(QStringLiteral("INSERT INTO CHENCMMCRITERIA (ENCMMCRITERIAID, ENCMMCRITERIANAME, USERID, "
                        "DEFAULTTYPE) VALUES ('EC96C', 'Added later', -1, 'I')"));
    Frame->HandMessage(nullptr, EncounterMMCriteriaMessages::Added, 0, 0);
    EXPECT_NE(Frame->SelectionSets().FindByItemID(QStringLiteral("EC96C")), nullptr);
    // The reload applies the same filter as the first load: the other user's set stays out.
    EXPECT_EQ(Frame->SelectionSets().FindByItemID(QStringLiteral("EC96B")), nullptr);
    // An unknown set is refused by the server, and the default stays.
    EXPECT_THROW(SetDefault(QStringLiteral("NOSUCHSET")), Exception);
    TMailMergeChartsSvcClient Client;
    EXPECT_EQ(Client.GetDefaultEncounterMailMergeCriteriaID(), QStringLiteral("EC96A"));
}

TEST_F(EncounterSelectBrokersEndToEnd, TheDefaultSetIsChangedOnlyWithTheEditRightOfTheSets) {
    Exec(QStringLiteral("INSERT INTO CHENCMMCRITERIA (ENCMMCRITERIAID, ENCMMCRITERIANAME, USERID, "
                        "DEFAULTTYPE) VALUES ('EC96R', 'Für alle', -1, 'I')"));
    Exec(QStringLiteral("INSERT OR IGNORE INTO UserGroups (GroupID, GroupName) VALUES (96, "
                        "'Set readers'), (97, 'Set editors')"));
    // The value is a sum of rights, with edit as 4. The readers get 11 = 8 + 2 + 1, everything but
    // edit, and the editors get 4 alone, so the outcome hangs on that one bit.
    Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                        "PermissionValue) VALUES (96, 'ENCMMSELECTCRITERIA', 11), (97, "
                        "'ENCMMSELECTCRITERIA', 4)"));
    {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        // The users stay in the database from one run to the next, so they are added only when
        // missing.
        if (File.Rows(QStringLiteral("SELECT 1 FROM Users WHERE UserID = 96")).isEmpty()) {
            LocalServerLogin::AddUserWithAdministratorPassword(File, 96,
                                                               QStringLiteral("setreader"), 96);
            LocalServerLogin::AddUserWithAdministratorPassword(File, 97,
                                                               QStringLiteral("seteditor"), 97);
        }
        // A forced password change would get in the way of the logins below, so it is switched off
        // for both users.
        File.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0 WHERE UserID IN (96, "
                                 "97)"));
    }
    SetDefault(QStringLiteral("EC96R"));
    // Logs in as the given user in a session of its own and returns the raised error as text, or
    // "no exception". The suite's own login stays as it is and serves for reading the result.
    const auto SetAs = [](const char *User, const QString &ID) {
        LocalServerLogin::TSession Session(*Server, QLatin1String(User),
                                           LocalServerLogin::AdministratorPassword(*Server));
        EXPECT_TRUE(Session.LoggedIn) << User;
        return LocalServerLogin::Raised([&] {
            CoMailMergeChartsSvc::Create(Session.Message, Session.Channel)
                ->SetDefaultEncounterMailMergeCriteriaID(ID);
        });
    };
    // View, add and delete but not edit: refused, for a set and for clearing alike.
    EXPECT_EQ(SetAs("setreader", QString()),
              "EZOLTPermissionDenied: You may not edit records of ENCMMSELECTCRITERIA");
    TMailMergeChartsSvcClient Client;
    // The refused call must leave the stored default alone, not just report an error.
    EXPECT_EQ(Client.GetDefaultEncounterMailMergeCriteriaID(), QStringLiteral("EC96R"));
    EXPECT_EQ(SetAs("seteditor", QString()), "no exception");
    // Cleared by one user and seen as empty by another login: the default is shared and not kept
    // per user.
    EXPECT_EQ(Client.GetDefaultEncounterMailMergeCriteriaID(), QString());
}

TEST_F(EncounterNoteEditorEndToEnd,
       AUserTemplateSectionIsFilledInItsEditorAndReopenedFromItsPanel) {
    // The demo's review of systems; Marco (1) is asked its men's question.
    const QString Ros = QStringLiteral("7B000000000000000000000000000021");
    const QString Hesitancy = QStringLiteral("7C000000000000000000000000002109");
    TfrmChartTabCurrentEncounter *Form = Open();
    TfrmUserTemplate *Editor = nullptr;
    // The popup offers two reviews of systems: the demo's is the one wanted.
    for (int Offer = 0; Offer < 2 && !Editor; ++Offer) {
        // The second section's template button: the new section goes before it.
        ClickPanel(Form->rvHistory, 1, 5);
        QList<QAction *> Offered;
        for (QAction *Action : Form->pmTemplates->actions())
            if (Action->text() == QLatin1String("Review of Systems"))
                Offered << Action;
        // Checked before indexing, since Offer runs to 1.
        ASSERT_EQ(Offered.size(), 2);
        Form->pmTemplates->hide();
        Offered[Offer]->trigger();
        Editor = Last<TfrmUserTemplate>();
        ASSERT_NE(Editor, nullptr);
        if (Editor->frmSubform->TemplateBrokerID() != Ros) {
            Editor->Cancel(true);
            FreeReleased();
            Editor = nullptr;
        }
    }
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->Caption(), QStringLiteral("Add New Record"));
    TInspector *Items = Editor->frmSubform->insMain;
    TInspectorRow *Row = Editor->frmSubform->ItemRow(Hesitancy);
    // The row exists only if the question is put to this patient, so a null here would mean that
    // the men's question was left out.
    ASSERT_NE(Row, nullptr);
    Editor->show();
    // Gives the window time to lay out its rows, as the click position is taken from the row's
    // rectangle.
    QTest::qWait(20);
    // Column 1 is the value side of the row; the click ticks the question, which is the only
    // answer given.
    QTest::mouseClick(Items->viewport(), Qt::LeftButton, {}, Items->RowRect(Row, 1).center());
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    EXPECT_EQ(Last<TfrmUserTemplate>(), nullptr);
    // Placed at the clicked section's place, the others after it; the note hears of it.
    const QStringList Now = Orders();
    ASSERT_EQ(Now.size(), 4);
    // The new section's key is not known beforehand. With the three old ones at places 0, 2 and 3
    // it can only be at place 1, before the clicked section.
    EXPECT_TRUE(Now[0].startsWith(QStringLiteral("S96H1 ")));
    EXPECT_TRUE(Now[2].startsWith(QStringLiteral("S96H2 ")));
    EXPECT_TRUE(Now[3].startsWith(QStringLiteral("S96H3 ")));
    ASSERT_TRUE(FTimer->Active());
    FTimer->Fire();
    EXPECT_TRUE(Form->rvHistory->toPlainText().contains(QStringLiteral("Urinary hesitancy.")));

    // Its edit button opens it again, as it was saved.
    ClickPanel(Form->rvHistory, 1, 4);
    Editor = Last<TfrmUserTemplate>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->Caption(), QStringLiteral("Edit Record"));
    Row = Editor->frmSubform->ItemRow(Hesitancy);
    ASSERT_NE(Row, nullptr);
    // The tick comes from the stored values, as the first editor was freed long before. The cast
    // relies on this question being a check row.
    EXPECT_TRUE(static_cast<TInspectorCheckRow *>(Row)->Checked());
    Editor->Cancel(true);
    FreeReleased();
}
