// The chart's Summary tab and its history subforms, the clinical-data settings panel, the
// chart tabs' alerts and "Open Chart In Central", against the local server.
#include "ChartsSuite.h"
#include "KeyTyping.h"
#include "NotePanelTestSupport.h"
#include "NoteTestObjMan.h"

#include "uChartTabCurrentHealth.h"
#include "uAllergySubform.h"
#include "uMedicationSubform.h"
#include "uProblemSubform.h"
#include "uCurrentHealthReport.h"
#include "uChartsNeighbourWrappers.h"
#include "uFlowsheetChartTab.h"
#include "uChartsSuiteLinks.h"
#include "uExportChart.h"
#include "uHistorySubform.h"
#include "uPlugInIntfCharts.h"
#include "uTemplateBrokerExecute.h"
#include "uTemplateInclude.h"
#include "uTemplateItemTextEditor.h"

#include "uCentral.h"
#include "uPatientAlertInclude.h"

#include "uZOLTDataList.h"
#include "uZOLTLogin.h"
#include "uZOLTServiceList.h"

#include "qnAlertPanel.h"

#include "DB/DBClient.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Patient 1's family history F1 F2 F3 (F2 with values); patient 5's own at position 3.
const char *const HsFixtureSql[] = {
    "DELETE FROM ChTmpVal WHERE BRIDGEID LIKE 'S97%'",
    "DELETE FROM ChBridge WHERE BRIDGEID LIKE 'S97%' OR (OWNERID = '' AND PATIENTID = 1)",
    "INSERT OR IGNORE INTO ChTmpBrk (TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERTYPE, "
    "TEMPLATEBROKERCLASS, TEMPLATEBROKERLABEL) VALUES "
    "('7B9700000000000000000000000000A1', 'Vitals Drop', 'VIT', 'FH', 'Vitals')",
    "INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, TEMPLATEBROKERID, "
    "TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL, TEMPLATEBROKERCLASS, ORDERID) VALUES "
    "('S97F1', '', 1, 'FH', 'BRK97', 'USR', 'First', 'FH', 1), "
    "('S97F2', '', 1, 'FH', 'BRK97', 'USR', 'Second', 'FH', 2), "
    "('S97F3', '', 1, 'FH', 'BRK97', 'USR', 'Third', 'FH', 3), "
    "('S97O1', '', 5, 'FH', 'BRK97', 'USR', 'Other patient', 'FH', 3)",
    // Linda's (7) alert at the chart tabs, in the panel and as a pop-up.
    "DELETE FROM PATALERTSHOW WHERE PATIENTALERTID = 'A97'",
    "DELETE FROM PATALERT WHERE PatientAlertID = 'A97'",
    "INSERT INTO PATALERT (PatientAlertID, PatientID, PatientAlertMessage, PATIENTALERTTYPE, "
    "FONTBOLD) VALUES ('A97', 7, 'Latex allergy: use nitrile gloves', 'W', 'T')",
    "INSERT INTO PATALERTSHOW (PATIENTALERTSHOWID, PATIENTALERTID, PATIENTALERTSHOWPLUGINID, "
    "PATIENTALERTSHOWTYPE) VALUES ('A97N', 'A97', '22802001636E4993A8182ABCDCE72410', 'N'), "
    "('A97P', 'A97', '22802001636E4993A8182ABCDCE72410', 'P')",
    "INSERT INTO ChTmpVal (VALUEITEMID, BRIDGEID, ITEMTYPE, ITEMVALUE, GRAMMATICTEXT) VALUES "
    "('S97V1', 'S97F2', 'S', 'Onkel', 'Herzinfarkt beim ~.'), ('S97V2', 'S97F2', 'S', 'x', 'Mehr "
    "~.')",
};

// A report item's object that notes what it is run with.
class TNotedReport final : public TZOLTInterfacedObject,
                           public IZOLTPlugInItemIntf,
                           public IZOLTPlugInItemExecuteIntf {
    // The macro lists the interfaces the object answers to. The execute interface has to be among
    // them, because the caller holds the object as an item and reaches Execute by asking for it.
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)
public:
    // The list is held by reference so that the test can read the runs after the object is gone.
    // It must therefore outlive the object.
    explicit TNotedReport(QStringList &ARuns)
        : Runs(ARuns) {}
    void Execute(const QString &CustomStrData) override { Runs << CustomStrData; }
    QStringList &Runs;
};

class ChartSummaryEndToEnd : public TNoteWindowSuite {
protected:
    // The fixture runs before each test, not once for the suite, because the tests move, delete
    // and add entries. Its leading deletes take out both the fixed S97 rows and whatever else
    // patient 1 has at patient level, such as a free text entry with a generated id. Each test
    // thus starts from First, Second and Third at 1, 2 and 3.
    void SetUp() override {
        TNoteWindowSuite::SetUp();
        for (const char *Key : {"Transactions", "Patient Alerts"})
            Login().Values[QLatin1String(Key)] = 0xF;
        for (const char *Sql : HsFixtureSql)
            Exec(QString::fromUtf8(Sql));
    }
    void TearDown() override {
        // The subform belongs to the fixture and not to the application, so it is dropped here,
        // before the base class tears down what it works with.
        Subform.reset();
        // Each round closes one window and frees it, so that the next search finds a different
        // one. Central windows go first, then the alert pop-ups, and the loop ends when neither
        // kind is left.
        for (;;) {
            TForm *Window = Last<TfrmCentral>();
            if (!Window)
                Window = Last<TfrmPatientAlertHandlerPopup>();
            if (!Window)
                break;
            Window->close();
            FreeReleased();
        }
        TNoteWindowSuite::TearDown();
    }
    // Gives "id position" for the patient-level family history, sorted by position, straight from
    // the database. A test can thus tell what was stored from what the view shows.
    static QStringList Orders(int PatientID = 1) {
        return Rows(QStringLiteral("SELECT BRIDGEID || ' ' || ORDERID FROM ChBridge WHERE OWNERID "
                                   "= '' AND PATIENTID = %1 AND BRIDGETYPE = 'FH' ORDER BY ORDERID")
                        .arg(PatientID));
    }
    // In SQL a NULL joined with || makes the whole text NULL, so an expected row ending in "||"
    // also shows that the two last columns hold empty text. The log is not cleared between tests,
    // so callers compare with the rows that were there before.
    static QStringList SummaryRows() {
        return Rows(QStringLiteral("SELECT PATIENTID || ' ' || LOGDESCRIPTION || '|' || SUBTYPEID "
                                   "|| '|' || PRIMARYKEYVALUES FROM DataLog WHERE TYPEID = "
                                   "'ACCESSSUMMARY' ORDER BY rowid"));
    }
    // Patient 1's family history with a manual timer and the test's object manager.
    TfrmHistorySubform *Open() {
        Subform.reset(TfrmZOLTForm::Create<TfrmHistorySubform>(nullptr));
        // The raw pointer is taken before ownership moves to the form. FTimer is therefore valid
        // only as long as this subform: another Open or a reset of Subform makes the old value
        // unusable. With this timer a delayed redraw happens only when the test calls Fire.
        auto Timer = std::make_unique<TManualNoteTimer>();
        FTimer = Timer.get();
        Subform->SetGenNoteTimer(std::move(Timer));
        Subform->SetObjMan(KeepObjMan);
        Subform->Init(1, QStringLiteral("FH"), nullptr, QStringLiteral("Family History"),
                      QStringLiteral("FH"));
        return Subform.get();
    }
    // An entry's panel has six buttons, and the caption of the last is the entry's label. The add
    // panel has a different number and is passed over, so three entries and four panels give three
    // labels.
    static QStringList Labels(const TfrmHistorySubform &Form) {
        QStringList Result;
        for (const TNotePanelPlace &Panel : NotePanels(*Form.rvwMain->document()))
            if (Panel.Buttons.size() == 6)
                Result << Panel.Buttons[5].Caption;
        return Result;
    }
    // The message carries the address of a local variable, which is good only until the call
    // returns. This works because the message is delivered before AppMessage comes back, and the
    // tests rely on that too when they count renders right after it.
    static void SendSectionModified(const QString &EncounterID, const QString &BridgeType) {
        TEncounterModified Modified;
        Modified.EncounterID = EncounterID;
        Modified.BridgeType = BridgeType;
        AppMessage(nullptr, QString(), EncounterMessages::SectionModified,
                   reinterpret_cast<TZOLTMessageParam>(&Modified), 0);
    }
    // Separators are kept as "-" so that positions in the result equal the indexes in actions(),
    // which the tests use to trigger an entry.
    static QStringList MenuCaptions(QMenu &Menu) {
        QStringList Captions;
        for (QAction *Action : Menu.actions())
            Captions << (Action->isSeparator() ? QStringLiteral("-") : Action->text());
        return Captions;
    }

    std::unique_ptr<TfrmHistorySubform> Subform;
};

} // namespace

TEST_F(ChartSummaryEndToEnd, ADemoPatientsSummaryLogsItsAccessAndShowsTheThreeHistories) {
    // Rows logged earlier stay in the table, so the count taken here lets mid() below cut out just
    // those added by this visit.
    const QStringList Before = SummaryRows();
    auto Wrapper = NewInterfaced<TCentralCurrentHealthWrapper>();
    // Wrapper is a plain pointer; Hold keeps the reference that lets the object live until the end
    // of the test.
    TInterfacePtr<IZOLTPlugInItemIntf> Hold(Wrapper);
    QWidget Host;
    Host.resize(900, 700);
    Wrapper->Prepare(&Host);
    Host.show();
    Wrapper->Init(nullptr);
    PatientPassRec Patient;
    Patient.PatientID = 7;
    // Setting the patient is the step that writes the log row and fills the frames. It comes after
    // the panel was prepared and shown, because there has to be a form to fill.
    Wrapper->SetPatient(Patient);
    EXPECT_FALSE(Wrapper->IsBusy());
    EXPECT_EQ(SummaryRows().mid(Before.size()), QStringList{"7 Accessing summary tab||"});
    TfrmChartTabCurrentHealth &Tab = *Wrapper->Form();
    EXPECT_EQ(Tab.fraAllergy->PatientID(), 7);
    EXPECT_EQ(Tab.fraProblems->PatientID(), 7);
    EXPECT_EQ(Tab.fraMedications->PatientID(), 7);
    EXPECT_EQ(Tab.fraFlowsheet->PatientID(), 7);
    const struct {
        TfrmHistorySubform *Form;
        const char *Header, *Type, *Text;
    } Histories[] = {
        {Tab.FamilyHistory(), "  Family History", "FH", "Diagnosed with type 2 diabetes."},
        {Tab.SocialHistory(), "  Social History", "SOH", "Works as a teacher."},
        {Tab.MedicalHistory(), "  Medical History", "SUH", "Laparoscopic, in 2009."},
    };
    for (const auto &History : Histories) {
        SCOPED_TRACE(History.Type);
        EXPECT_EQ(History.Form->lblHeader->text(), QLatin1String(History.Header));
        EXPECT_EQ(History.Form->BridgeType(), QLatin1String(History.Type));
        EXPECT_TRUE(History.Form->rvwMain->toPlainText().contains(QLatin1String(History.Text)))
            << History.Form->rvwMain->toPlainText().toStdString();
        EXPECT_TRUE(History.Form->isVisible());
    }
    EXPECT_EQ(Labels(*Tab.FamilyHistory()), (QStringList{"Mother", "Father"}));

    // The histories share the bottom in thirds, 2 apart; the flowsheet and problems take the
    // lower halves of their sides.
    Host.resize(1000, 800);
    // The resize reaches the layout through events, so they are worked off before any geometry is
    // read.
    QApplication::processEvents();
    const QRect Bottom = Tab.pnlBottom->contentsRect();
    // With a bottom 900 wide each history is 900 / 3 - 2 = 298 wide, and they start at 0, 300 and
    // 600. The division drops its remainder, so up to two more pixels can stay free at the right
    // end.
    const int Third = Bottom.width() / 3 - 2;
    int Left = Bottom.left();
    for (const auto &History : Histories) {
        EXPECT_EQ(History.Form->geometry(), QRect(Left, Bottom.top(), Third, Bottom.height()));
        Left += Third + 2;
    }
    EXPECT_EQ(Tab.fraFlowsheet->height(), Tab.pnlLeft->contentsRect().height() / 2);
    EXPECT_EQ(Tab.fraProblems->height(), Tab.pnlRight->contentsRect().height() / 2);

    // The records request opens for the patient.
    Login().Values[QStringLiteral("RECORDSREQUEST")] = 0xF;
    Tab.ToolbarAction("Records Request (BETA)")->trigger();
    auto *Request = Last<TfrmExportChart>();
    ASSERT_TRUE(Request);
    EXPECT_EQ(Request->PatientID(), 7);
    Request->close();
    FreeReleased();
    // Without an opener a window says which subsystem brings it, and so does a message without
    // the messaging subsystem.
    const auto Writer = std::exchange(ChartsSummaryWindows().OpenPrescriptionWriter, nullptr);
    EXPECT_EQ(Answer(true, [&] { Tab.ToolbarAction("Write Prescription")->trigger(); }),
              QStringList{"This window comes with the medications subsystem"});
    EXPECT_EQ(Answer(true, [&] { Tab.ToolbarAction("New Message")->trigger(); }),
              QStringList{"Messages come with the messaging subsystem"});
    // The current health summary report runs for the patient.
    QStringList Runs;
    const QString Report = QStringLiteral("DCE24F3FB4FB42BC81DC313F965CBFBD");
    // The opener holds a reference to Runs, so it must not stay registered once this test ends.
    // That is why the usual one is set again directly after the action and before the result is
    // checked.
    ChartsNeighbourWindows().SetOpener(Report, [&Runs] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TNotedReport>(Runs));
    });
    Tab.ToolbarAction("Print Current Health Summary")->trigger();
    ChartsNeighbourWindows().SetOpener(Report,
                                       ChartsNeighbourOpener<TCurrentHealthReportWrapper>());
    EXPECT_EQ(Runs, QStringList{"PATIENTID=7"});
    QString Group;
    ChartsSummaryWindows().OpenPrescriptionWriter = [&](std::int32_t ID, const QString &GroupID,
                                                        QWidget *Parent) {
        // Id, group and parent are folded into one text so that a single pattern can check all
        // three. The group id differs from run to run, so only its form of 32 hexadecimal digits
        // is tested.
        Group = QString::number(ID) + ' ' + GroupID + (Parent == &Tab ? " tab" : "");
    };
    Tab.ToolbarAction("Write Prescription")->trigger();
    ChartsSummaryWindows().OpenPrescriptionWriter = Writer;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^7 [0-9A-F]{32} tab$")).match(Group).hasMatch())
        << Group.toStdString();
    // The panel takes its form with it, so Tab and the frames reached through it must not be used
    // after this line.
    Wrapper->FreePanel();
    EXPECT_FALSE(Wrapper->Form());
}

// A default record stands for no patient. The form still exists afterwards, but its frames keep
// patient 0, nothing is drawn and no access is logged.
TEST_F(ChartSummaryEndToEnd, PatientZeroWritesNothingAndSetsUpNoFrame) {
    const QStringList Before = SummaryRows();
    auto Wrapper = NewInterfaced<TCentralCurrentHealthWrapper>();
    TInterfacePtr<IZOLTPlugInItemIntf> Hold(Wrapper);
    QWidget Host;
    Wrapper->Prepare(&Host);
    Wrapper->SetPatient(PatientPassRec());
    EXPECT_EQ(SummaryRows(), Before);
    TfrmChartTabCurrentHealth &Tab = *Wrapper->Form();
    EXPECT_EQ(Tab.fraAllergy->PatientID(), 0);
    EXPECT_EQ(Tab.fraFlowsheet->PatientID(), 0);
    EXPECT_EQ(Tab.FamilyHistory()->RenderCount(), 0);
    // Host was never shown, so isVisible would be false whatever the form did. isVisibleTo asks
    // whether the history would appear if Host were shown, which is the real question here.
    EXPECT_FALSE(Tab.MedicalHistory()->isVisibleTo(&Host));
    EXPECT_FALSE(Wrapper->IsBusy());
}

TEST_F(ChartSummaryEndToEnd, MovesStopAtTheEndsAndSwapNeighboursWithOneRenderLater) {
    TfrmHistorySubform *Form = Open();
    EXPECT_EQ(Form->lblHeader->text(), QStringLiteral("  Family History"));
    EXPECT_EQ(Labels(*Form), (QStringList{"First", "Second", "Third"}));
    const QList<TNotePanelPlace> Panels = NotePanels(*Form->rvwMain->document());
    // Three entries give four panels. The last one belongs to no entry and carries the number
    // after the last position, 3 + 1 = 4.
    ASSERT_EQ(Panels.size(), 4);
    EXPECT_EQ(Panels[3].PanelTag, 4) << "the add panel after the last";
    const QStringList Start{"S97F1 1", "S97F2 2", "S97F3 3"};
    // ClickPanel takes the panel counted from 0 and then the button: on an entry 1 moves it up, 2
    // moves it down, 3 deletes it, 5 opens the menu and 6 adds free text. Here the first entry is
    // moved up and the last one down, so neither has a neighbour to swap with, and no redraw may
    // be left waiting.
    ClickPanel(Form->rvwMain, 0, 1);
    ClickPanel(Form->rvwMain, 2, 2);
    EXPECT_EQ(Orders(), Start);
    EXPECT_FALSE(FTimer->Active());
    const int Renders = Form->RenderCount();
    // Moving Second down exchanges its 2 with Third's 3. The other patient's entry also stands at
    // 3 and has to keep it, which shows that the update is limited to the patient.
    ClickPanel(Form->rvwMain, 1, 2);
    EXPECT_EQ(Orders(), (QStringList{"S97F1 1", "S97F3 2", "S97F2 3"}));
    EXPECT_EQ(Orders(5), QStringList{"S97O1 3"});
    // The move only starts the timer; the view is drawn again when it fires, and once.
    ASSERT_TRUE(FTimer->Active());
    EXPECT_EQ(Form->RenderCount(), Renders) << "not at once";
    FTimer->Fire();
    EXPECT_EQ(Form->RenderCount(), Renders + 1);
    EXPECT_FALSE(FTimer->Active());
    EXPECT_EQ(Labels(*Form), (QStringList{"First", "Third", "Second"}));
}

TEST_F(ChartSummaryEndToEnd, AnEntryAddedAfterTheLastMovesPastTheGapItLeft) {
    // The add panel after the last entry inserts one past its number: 3, then 5.
    Exec(QStringLiteral("UPDATE ChBridge SET ORDERID = 5 WHERE BRIDGEID = 'S97F3'"));
    TfrmHistorySubform *Form = Open();
    // Moving the third entry up swaps the stored numbers 2 and 5. A move that just took one off
    // would give 4, and the order would stay as it was.
    ClickPanel(Form->rvwMain, 2, 1);
    EXPECT_EQ(Orders(), (QStringList{"S97F1 1", "S97F3 2", "S97F2 5"}));
    // The timer has to fire before the next click, because panels are addressed by their place in
    // the view. Until the redraw, panel 1 would still be Second and not Third.
    FTimer->Fire();
    ClickPanel(Form->rvwMain, 1, 2);
    EXPECT_EQ(Orders(), (QStringList{"S97F1 1", "S97F2 2", "S97F3 5"}));
}

TEST_F(ChartSummaryEndToEnd, AMoveWritesBothEntriesOrNeither) {
    TfrmHistorySubform *Form = Open();
    // The trigger lets Second's new position through and refuses Third's. RAISE(ABORT) undoes only
    // the statement that failed, so Second returns to 2 only if both updates run in one
    // transaction that is rolled back.
    Exec(QStringLiteral("CREATE TRIGGER HsMoveFail BEFORE UPDATE ON ChBridge WHEN NEW.BRIDGEID = "
                        "'S97F3' BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    const QStringList Errors = Raised([&] { ClickPanel(Form->rvwMain, 1, 2); });
    // The trigger is dropped before the first ASSERT, which could leave the test early, since a
    // trigger stays in the database and would break later moves.
    Exec(QStringLiteral("DROP TRIGGER HsMoveFail"));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("injected"))) << Errors[0].toStdString();
    EXPECT_EQ(Orders(), (QStringList{"S97F1 1", "S97F2 2", "S97F3 3"}));
    EXPECT_FALSE(FTimer->Active());
    // The view kept the stored positions, so the same move works now.
    ClickPanel(Form->rvwMain, 1, 2);
    EXPECT_EQ(Orders(), (QStringList{"S97F1 1", "S97F3 2", "S97F2 3"}));
}

TEST_F(ChartSummaryEndToEnd, ADeleteAsksThenRemovesTheEntryAndItsValuesTogether) {
    TfrmHistorySubform *Form = Open();
    // Counts the stored values of Second, two in the fixture, apart from the entry itself, so that
    // a delete that stops halfway is noticed.
    const auto Values = [] {
        return Rows(QStringLiteral("SELECT COUNT(*) FROM ChTmpVal WHERE BRIDGEID = 'S97F2'"));
    };
    // The failure is placed on the values' table, so the entry's own delete could succeed by
    // itself. After the error both have to be there still: three entries and two values.
    Exec(QStringLiteral("CREATE TRIGGER HsDeleteFail BEFORE DELETE ON ChTmpVal BEGIN SELECT "
                        "RAISE(ABORT, 'injected'); END"));
    QStringList Boxes;
    const QStringList Errors =
        Raised([&] { Boxes = Answer(true, [&] { ClickPanel(Form->rvwMain, 1, 3); }); });
    Exec(QStringLiteral("DROP TRIGGER HsDeleteFail"));
    EXPECT_EQ(Boxes, QStringList{"Are you sure you want to remove this item?"});
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_EQ(Orders().size(), 3);
    EXPECT_EQ(Values(), QStringList{"2"});
    EXPECT_FALSE(FTimer->Active()) << "a failed delete is not redrawn";
    // A "no" leaves the entry alone. The timer check further down therefore speaks for the
    // confirmed delete only.
    Answer(false, [&] { ClickPanel(Form->rvwMain, 1, 3); });
    EXPECT_EQ(Orders().size(), 3);
    Answer(true, [&] { ClickPanel(Form->rvwMain, 1, 3); });
    // The positions left are 1 and 3. A delete does not renumber the others, which is one more way
    // for gaps to arise.
    EXPECT_EQ(Orders(), (QStringList{"S97F1 1", "S97F3 3"}));
    EXPECT_EQ(Values(), QStringList{"0"});
    ASSERT_TRUE(FTimer->Active());
    FTimer->Fire();
    EXPECT_EQ(Labels(*Form), (QStringList{"First", "Third"}));
}

TEST_F(ChartSummaryEndToEnd, MovingNeedsTheEncountersEditRightAndDeletingItsDeleteRight) {
    TfrmHistorySubform *Form = Open();
    // The value 0x3 sets bits 0 and 1, and the move asks for number 2, so it is refused. Further
    // down 0x7 adds bit 2, which would let a move pass, and the delete asks for number 3, which is
    // still missing.
    Login().Values[QStringLiteral("Encounters")] = 0x3;
    // Opening the form may have asked for rights as well, so the list is emptied to hold only what
    // the click asks for.
    Login().Asked.clear();
    EXPECT_TRUE(Answer(true, [&] { ClickPanel(Form->rvwMain, 1, 2); }).isEmpty());
    EXPECT_EQ(Login().Asked, QStringList{"Encounters:2!"});
    // Edit without delete: the delete is refused before anything is asked.
    Login().Values[QStringLiteral("Encounters")] = 0x7;
    Login().Asked.clear();
    EXPECT_TRUE(Answer(true, [&] { ClickPanel(Form->rvwMain, 1, 3); }).isEmpty());
    EXPECT_EQ(Login().Asked, QStringList{"Encounters:3!"});
    EXPECT_EQ(Orders(), (QStringList{"S97F1 1", "S97F2 2", "S97F3 3"}));
    EXPECT_FALSE(FTimer->Active());
}

TEST_F(ChartSummaryEndToEnd, OnlyAPatientLevelNoticeOfItsOwnTypeReloads) {
    TfrmHistorySubform *Form = Open();
    const int Renders = Form->RenderCount();
    // The first notice names an encounter and the second another type of history. Either one alone
    // has to be enough to leave the view as it is.
    SendSectionModified(QStringLiteral("E97"), QStringLiteral("FH"));
    SendSectionModified(QString(), QStringLiteral("SOH"));
    EXPECT_EQ(Form->RenderCount(), Renders);
    // The label is changed behind the form's back, so seeing "Erste" shows that the data was read
    // again and not just drawn again. No timer is fired here: a notice reloads at once.
    Exec(QStringLiteral("UPDATE ChBridge SET TEMPLATEBROKERLABEL = 'Erste' WHERE BRIDGEID = "
                        "'S97F1'"));
    SendSectionModified(QString(), QStringLiteral("FH"));
    EXPECT_EQ(Form->RenderCount(), Renders + 1);
    EXPECT_EQ(Labels(*Form).value(0), QStringLiteral("Erste"));
}

TEST_F(ChartSummaryEndToEnd, TheTemplatePopupOffersTheClassAndItsSearchSkipsDropIns) {
    TfrmHistorySubform *Form = Open();
    // The menu remembers where a new entry is to go. Second stands at 2, so the answer is 2 + 1 =
    // 3, and the template opener gets that number below.
    ClickPanel(Form->rvwMain, 1, 5);
    EXPECT_EQ(Form->InsertOrder(), 3) << "after the clicked entry";
    EXPECT_EQ(MenuCaptions(*Form->popHistoryActions),
              (QStringList{"Family Member History", "Vitals Drop", "-", "Search All Elements", "-",
                           "Add Free Text"}));
    Form->popHistoryActions->hide();
    QStringList Opened;
    SetUserTemplateOpener([&](const QString &ID, const QString &Owner, std::int32_t PatientID,
                              QWidget *Parent, int Order, const QString &Class,
                              const QString &BridgeType) {
        // The id and the owner go in through one arg call with two texts, which replaces both at
        // once. A percent sign within either could then not be taken for a place still to be
        // filled.
        Opened << QStringLiteral("%1 '%2' %3 %4 %5 %6")
                          .arg(ID, Owner)
                          .arg(PatientID)
                          .arg(Order)
                          .arg(Class, BridgeType) +
                      (Parent == Form ? QStringLiteral(" form") : QString());
    });
    Form->popHistoryActions->actions()[0]->trigger();
    EXPECT_EQ(Opened, QStringList{"7B000000000000000000000000000011 '' 1 3 FH FH form"});
    Opened.clear();
    // From the header panel after the last entry: one past its number.
    ClickPanel(Form->rvwMain, 3, 1);
    EXPECT_EQ(Form->InsertOrder(), 5);
    Form->popHistoryActions->hide();
    // "Search All Elements": a drop-in broker chosen adds nothing, a user template opens.
    for (const char *Broker :
         {"7B9700000000000000000000000000A1", "7B000000000000000000000000000011"}) {
        // The index counts the separators too: two templates and a line come first, so the search
        // is at 3.
        Form->popHistoryActions->actions()[3]->trigger();
        ChooseInBrokerManager(Broker);
    }
    // Two brokers were chosen but only the second opened, so the one call recorded is the user
    // template's, with the order still at 5.
    EXPECT_EQ(Opened, QStringList{"7B000000000000000000000000000011 '' 1 5 FH FH form"});
    EXPECT_EQ(Orders().size(), 3);
}

TEST_F(ChartSummaryEndToEnd, AFreeTextEntryGoesInAtItsPlaceForThisPatientOnly) {
    TfrmHistorySubform *Form = Open();
    const int Renders = Form->RenderCount();
    ClickPanel(Form->rvwMain, 1, 6);
    auto *Text = Last<TfrmTemplateItemTextEditor>();
    ASSERT_NE(Text, nullptr);
    FocusAndType(Text->rveText, QStringLiteral("Großvater: Schlaganfall"));
    QTest::mouseClick(Text->bbnSave, Qt::LeftButton);
    // Inserting at 3 first has to push Third from 3 to 4. First and Second, which stand before the
    // new entry, keep their numbers.
    const QStringList Now = Orders();
    ASSERT_EQ(Now.size(), 4);
    EXPECT_EQ(Now[0], "S97F1 1");
    EXPECT_EQ(Now[1], "S97F2 2");
    // The new entry's id is generated, so only its position is compared.
    EXPECT_TRUE(Now[2].endsWith(" 3"));
    EXPECT_EQ(Now[3], "S97F3 4");
    EXPECT_EQ(Orders(5), QStringList{"S97O1 3"}) << "another patient's history stays";
    // The view is up to date without the timer having been fired, unlike after a move or a delete.
    EXPECT_EQ(Form->RenderCount(), Renders + 1) << "its 90 reloads";
    EXPECT_TRUE(Form->rvwMain->toPlainText().contains(QStringLiteral("Großvater: Schlaganfall")));
}

TEST_F(ChartSummaryEndToEnd, TheReadOnlyTextIsTheEntriesWithoutPanels) {
    // As the chart mail merge uses it: made without owner, its query set by the caller.
    std::unique_ptr<TfrmHistorySubform> Form(TfrmZOLTForm::Create<TfrmHistorySubform>(nullptr));
    // Init is not called on this route, so the three parameters that pick the owner, the patient
    // and the type have to be set before the data set is opened.
    Form->qryChBridge->ParamByName(QStringLiteral("OwnerID"))->SetAsString(QString());
    Form->qryChBridge->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(1);
    Form->qryChBridge->ParamByName(QStringLiteral("BridgeType"))->SetAsString("FH");
    Form->cdsChBridge->Open();
    Form->GenerateReadOnlyText(1);
    EXPECT_TRUE(NotePanels(*Form->rvwMain->document()).isEmpty());
    // Each "~" in a value's text is replaced by the stored value: "Herzinfarkt beim ~." with
    // "Onkel" becomes "Herzinfarkt beim Onkel." Entries without values give just their label. The
    // trimming takes off only the blank space at both ends.
    EXPECT_EQ(Form->rvwMain->toPlainText().trimmed(),
              QStringLiteral("First\n\n\nSecond\nHerzinfarkt beim Onkel. Mehr x. \n\nThird"));
}

TEST_F(ChartSummaryEndToEnd, TheClinicalDataPanelShowsAndKeepsThePickListPosition) {
    // The list and its item may not exist yet for this login, so either one is added where it is
    // missing. The item is then used as the single place from which the panel reads and to which
    // it saves.
    TZOLTDataList *Users = FGlobals->Login->ConfigList().FindByConfigName("Users");
    if (!Users)
        Users = FGlobals->Login->AddConfig(QStringLiteral("Users"));
    TZOLTDataListItem *Item = Users->LookUp(QStringLiteral("ActiveMedDefault"));
    if (!Item)
        Item = Users->AddConfigItem(QStringLiteral("ActiveMedDefault"), std::int32_t(0));
    // The stored number is the position in the pick list: 0 is "Yes", 1 is "No" and 2 is "No
    // default". The 7 lies outside the list and shows as empty, and saving without a choice has to
    // leave it at 7 and not turn it into a valid position.
    const struct {
        int Stored;
        const char *Shown;
        const char *Chosen;
        int Saved;
    } Cases[] = {
        {2, "No default", nullptr, 2},
        {0, "Yes", "No", 1},
        {1, "No", "No default", 2},
        {7, "", nullptr, 7},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Stored);
        // The value is set before the panel is made, because the panel picks up what it shows
        // while it is being prepared.
        Item->SetAsInteger(Case.Stored);
        auto Wrapper = NewInterfaced<TClinicalDataValidationWrapper>();
        TInterfacePtr<IZOLTPlugInItemIntf> Hold(Wrapper);
        QWidget Host;
        Wrapper->Prepare(&Host);
        ASSERT_TRUE(Wrapper->Panel());
        EXPECT_EQ(Wrapper->GetWinControl()->parentWidget(), &Host);
        EXPECT_EQ(Wrapper->Panel()->insMainActiveMedDefault->Text(), QLatin1String(Case.Shown));
        EXPECT_EQ(Wrapper->Panel()->insMainActiveMedDefault->Caption(),
                  QStringLiteral("Place medications on active list by default"));
        if (Case.Chosen)
            Wrapper->Panel()->insMainActiveMedDefault->SetText(QLatin1String(Case.Chosen));
        EXPECT_TRUE(Wrapper->CheckValidity());
        Wrapper->Save();
        EXPECT_EQ(Item->AsInteger(), Case.Saved);
        Wrapper->FreePanel();
        EXPECT_FALSE(Wrapper->Panel());
    }
}

TEST_F(ChartSummaryEndToEnd, ChartTabsGetAnAlertPanelThatShowsTheirAlertsAndPopsThemUp) {
    auto *Hooks = NewInterfaced<TCentralTabNotificationChartWrapper>();
    TInterfacePtr<ICentralTabNotification> Hold(Hooks);
    TCentralTabNotificationChartWrapper &Notify = *Hooks;
    const QString Chart = QStringLiteral("1EB614B7E0B243D5B6525D3ABE07DA7C");
    QWidget Other, Tab, Earlier;
    for (QWidget *Sheet : {&Other, &Tab, &Earlier})
        new QVBoxLayout(Sheet);
    Notify.TabCreated(&Other, QStringLiteral("00000000000000000000000000000000"), 7);
    EXPECT_FALSE(Other.findChild<QWidget *>(QStringLiteral("AlertPanel")));
    // This sheet has the chart's id but was never announced through TabCreated, so it has no
    // panel. Patient 7 does have an alert, so the missing pop-up comes from the missing panel.
    Notify.TabFocused(&Earlier, Chart, 7);
    EXPECT_FALSE(Last<TfrmPatientAlertHandlerPopup>()) << "no panel: nothing asked";

    Notify.TabCreated(&Tab, Chart, 7);
    auto *Panel = Tab.findChild<TqnAlertPanel *>(QStringLiteral("AlertPanel"));
    ASSERT_TRUE(Panel);
    EXPECT_EQ(Tab.layout()->itemAt(0)->widget(), Panel) << "at the top";
    EXPECT_TRUE(Panel->Images());
    Notify.TabFocused(&Tab, Chart, 7);
    // The fixture lists the one alert twice for this tab, as 'N' for the panel and as 'P' for the
    // pop-up. Each place therefore has to show exactly one.
    ASSERT_EQ(Panel->AlertCount(), 1);
    EXPECT_EQ(Panel->Alerts(0)->Caption(), QStringLiteral("Latex allergy: use nitrile gloves"));
    auto *Popup = Last<TfrmPatientAlertHandlerPopup>();
    ASSERT_TRUE(Popup);
    EXPECT_TRUE(Popup->isVisible());
    EXPECT_EQ(Popup->pnlAlerts->AlertCount(), 1);
    // Another patient's tab has none of them.
    Popup->Close();
    // The pop-up is freed before the next focus, so that the search at the end can only find a new
    // one.
    FreeReleased();
    // The same sheet now changes to another patient. The panel has to drop what it held, or
    // patient 7's allergy would stand above patient 5's chart.
    Notify.TabFocused(&Tab, Chart, 5);
    EXPECT_EQ(Panel->AlertCount(), 0);
    EXPECT_FALSE(Last<TfrmPatientAlertHandlerPopup>());
}

TEST_F(ChartSummaryEndToEnd, OpenChartInCentralOpensTheSummaryOnceAndBringsItForward) {
    ZOLTGlobals()->PlugInManager->ClearCache();
    const auto Centrals = [] {
        int Count = 0;
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Central = dynamic_cast<TfrmCentral *>(Form.data()))
                Count += !Central->Releasing();
        // A window that has been closed but not yet freed is still in the list, so those being
        // released are left out of the count.
        return Count;
    };
    TSchedulingPlugInPassObj Pass;
    Pass.PatientID = 7;
    auto Scheduling = TInterfacePtr<ISchedulerPlugInItemIntf>(
        NewInterfaced<TSchedulingOpenChartInCentralWrapper>());
    // Reaches Central through the scheduler's item, which takes the patient inside a pass object;
    // the data mining item further down takes the bare number. Both have to end up at the same
    // window.
    Scheduling->Execute(&Pass);
    TfrmCentral *Central = Last<TfrmCentral>();
    ASSERT_TRUE(Central);
    EXPECT_EQ(Central->GetPatientID(), 7);
    ASSERT_TRUE(Central->CurrentPlugInItem());
    EXPECT_EQ(Central->CurrentPlugInItem()->Index, QLatin1String(CentralTabItems::Summary));
    auto *Summary = Central->findChild<TfrmChartTabCurrentHealth *>();
    ASSERT_TRUE(Summary);
    EXPECT_EQ(Summary->Patient().PatientID, 7);
    EXPECT_FALSE(Central->IsBusy());
    // The Chart group's tab got its alert panel from the module's hook.
    const TGroup2Tab *Chart = nullptr;
    for (const TGroup2Tab &G : Central->Groups())
        if (G.GrpIdx == QLatin1String(ChartsGroups::Chart))
            Chart = &G;
    ASSERT_TRUE(Chart);
    EXPECT_TRUE(Chart->GrpTabSheet->findChild<TqnAlertPanel *>(QStringLiteral("AlertPanel")));
    // Opening the chart brings up patient 7's alert. Each pass closes and frees one pop-up, so the
    // loop ends when the search finds none.
    while (auto *Popup = Last<TfrmPatientAlertHandlerPopup>()) {
        Popup->Close();
        FreeReleased();
    }
    auto Mining = TInterfacePtr<IDataMiningResultsToolbarPlugInItemIntf>(
        NewInterfaced<TDataMiningOpenChartInCentralWrapper>());
    Mining->Execute(7);
    Scheduling->Execute(&Pass);
    EXPECT_EQ(Centrals(), 1) << "the open window is brought forward";
    // The count alone would also be 1 if the window had been closed and made anew, so the pointer
    // is compared as well.
    EXPECT_EQ(Last<TfrmCentral>(), Central);
}

TEST_F(ChartSummaryEndToEnd, TheRegisteredItemsMakeTheRealObjects) {
    namespace T = ZOLTPlugInItemTypes;
    // Objects are made by type and id through the plug-in, as a host would do it, so a wrong
    // registration shows up here. Query gives null when the object lacks the interface, which is
    // what the checks test.
    const auto Make = [](const char *Type, const char *ID) {
        return ChartsPlugIn()->CreateInstance(QLatin1String(Type), QLatin1String(ID), {});
    };
    auto Summary = Make(T::CentralTabs, CentralTabItems::Summary);
    // This has to be an ASSERT, because the next line uses the queried interface without checking
    // it again. A summary that has no patient yet must not report itself as busy.
    ASSERT_TRUE(TInterfacePtr<ICentralPlugInIntf>::Query(Summary));
    EXPECT_FALSE(TInterfacePtr<ICentralPlugInIntf>::Query(Summary)->IsBusy());
    EXPECT_TRUE(TInterfacePtr<IZOLTConfigurePlugInIntf>::Query(
        Make(T::ConfigPanels, "235E0CBFC964415DADCDAB95947853DF")));
    EXPECT_TRUE(TInterfacePtr<ICentralTabNotification>::Query(
        Make(T::CentralToolbarAlerts, "010906A97F1849A38928E0A5F4311DDD")));
    // The appointment menu's and the scheduler actions' items.
    EXPECT_TRUE(TInterfacePtr<ISchedulerPlugInItemIntf>::Query(
        Make("6BF9BA9049574B2F98581FE5668EC49A", "BA4D436C3B55DC0BACC65C6421A057CF")));
    EXPECT_TRUE(TInterfacePtr<ISchedulerPlugInItemIntf>::Query(
        Make("F82D78A5F2304AACB3F9D3B038E0BC45", "AF6C5E3F2724B2B3C08ABC8407051782")));
    EXPECT_TRUE(TInterfacePtr<IDataMiningResultsToolbarPlugInItemIntf>::Query(
        Make("373B5FE083C743DEAB27DFC24913AC5F", "D494B4C62DC1A4DD562FBF2116A6D5C6")));
}
