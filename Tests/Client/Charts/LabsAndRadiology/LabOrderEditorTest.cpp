// The lab order editor against the local server with the demo practice's labs and questions,
// opened from an encounter plan and driven with the mouse and keys: an order with a required
// question is saved only answered, whole with its task; the questions follow the tests and the
// lab at once; LabCorp's sections and their check go with the lab's type; a delete from the plan
// takes the order and its task.
#include "ChartsSuite.h"
#include "Templates/TemplateTreeDrag.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "LabOrder.Editor.AOE.Helper.h"
#include "LabOrder.Editor.h"
#include "uEncounterPlan.h"
#include "uLabSelectDataFrame.h"
#include "uLabTestManager.h"

#include "uPracticeSelectDataFrames.h"
#include "uZOLTDBLookupComboBox.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"
#include "KelDBDatePicker.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using G = TEncounterPlanGroup;

const QString OwnEncounter = QStringLiteral("0E800000000000000000000000000001");

class LabOrderEditor : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Patients", "Encounters", "Lab Orders", "Labs", "Lab Tests"});
        // Only the demo's own orders stay from test to test.
        for (const char *Sql : {
                 "DELETE FROM CHORDLABTESTAOE WHERE LABORDERID NOT LIKE '1C%'",
                 "DELETE FROM CHORDLABDIAG WHERE LABORDERID NOT LIKE '1C%'",
                 "DELETE FROM CHORDLABTEST WHERE LABORDERID NOT LIKE '1C%'",
                 "DELETE FROM Tasks WHERE TASKTYPE IN ('LOR', 'LRO')",
                 "DELETE FROM CHORDLAB WHERE LABORDERID NOT LIKE '1C%'",
                 "DELETE FROM ChEncntr WHERE EncounterID LIKE '0E8%'",
                 "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERSTATUS, "
                 "TEMPLATETYPE, DOCTORID, LOCATIONID) VALUES "
                 "('0E800000000000000000000000000001', 7, 45000, 'N', 'S', 2, 1)",
                 // The encounter's three assessments, and a test City Lab offers without an
                 // order code.
                 "DELETE FROM ChProb WHERE ENCOUNTERID LIKE '0E8%'",
                 "INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, "
                 "ORDERID) VALUES ('0E810000000000000000000000000001', 7, "
                 "'0E800000000000000000000000000001', 1, 0), ('0E810000000000000000000000000002', "
                 "7, '0E800000000000000000000000000001', 2, 1), "
                 "('0E810000000000000000000000000003', 7, '0E800000000000000000000000000001', "
                 "51, 2)",
                 "INSERT OR IGNORE INTO CHLABTOTEST (LABTOTESTID, LABID, LABTESTID, "
                 "LABIDENTIFIER) VALUES ('0E820000000000000000000000000001', "
                 "'1A000000000000000000000000000001', '1B000000000000000000000000000006', 'GLU')",
             })
            Exec(QLatin1String(Sql));
        Plan = TfrmZOLTForm::CreateMDI<TfrmEncounterPlan>(FOwner.get());
        Plan->Init(OwnEncounter, 7, nullptr, 1, 2, QStringLiteral("Chen, Linda Mei"), TDateTime());
        ShowActive(*Plan);
        Plan->resize(1200, 700);
    }

    TfrmLabOrderEditor *AddFromPlan() {
        for (QPushButton *Button : Plan->AddButtons)
            if (Button->text() == QLatin1String("Lab Order"))
                QTest::mouseClick(Button, Qt::LeftButton);
        auto *Editor = Last<TfrmLabOrderEditor>();
        if (Editor)
            ShowActive(*Editor);
        return Editor;
    }
    // The plan's row of the order focused and its toolbar's action clicked.
    void ActOnPlanOrder(const QString &LabName, QAction *Action) {
        TTreeListNode *Group = Plan->GroupNode(G::pgLabOrders);
        for (int I = 0; Group && I < Group->Count(); ++I)
            if (Group->Items(I)->Strings(0).contains(LabName)) {
                Plan->tlsMain->SetFocusedNode(Group->Items(I));
                ClickToolbarItem(Plan->barMain, Action);
                return;
            }
        ADD_FAILURE() << "no order of " << LabName.toStdString();
    }
    QStringList PlanOrders() const {
        QStringList Rows;
        TTreeListNode *Group = Plan->GroupNode(G::pgLabOrders);
        for (int I = 0; Group && I < Group->Count(); ++I)
            Rows << Group->Items(I)->Strings(0);
        return Rows;
    }
    // From the list's top with the keys.
    static bool ChooseLab(TfrmLabOrderEditor *Editor, const QString &Name) {
        Editor->fraLab->cbxData->setFocus();
        QTest::keyClick(Editor->fraLab->cbxData, Qt::Key_Home);
        return ChooseByDownKeys(Editor->fraLab->cbxData, Name);
    }
    // "Add" clicked, the tests clicked in the manager (the others with Ctrl) and chosen.
    static void AddTests(TfrmLabOrderEditor *Editor, const QStringList &Names) {
        ClickToolbarItem(Editor->barTests, Editor->actAddTest);
        auto *Manager = Last<TfrmLabTestManager>();
        ASSERT_NE(Manager, nullptr);
        QAbstractItemModel *Model = Manager->grdSearch->model();
        bool First = true;
        for (const QString &Name : Names)
            for (int Row = 0; Row < Model->rowCount(); ++Row)
                if (Model->data(Model->index(Row, 0)).toString() == Name) {
                    QTest::mouseClick(
                        Manager->grdSearch->viewport(), Qt::LeftButton,
                        First ? Qt::NoModifier : Qt::ControlModifier,
                        Manager->grdSearch->visualRect(Model->index(Row, 0)).center());
                    First = false;
                }
        ClickToolbarItem(Manager->barManage, Manager->itmSelect);
        FreeReleased();
    }
    // The focused test removed with the toolbar.
    static void RemoveTest(TfrmLabOrderEditor *Editor, const QString &Name) {
        QAbstractItemModel *Model = Editor->grdTests->model();
        for (int Row = 0; Row < Model->rowCount(); ++Row)
            if (Model->data(Model->index(Row, 0)).toString() == Name)
                QTest::mouseClick(Editor->grdTests->viewport(), Qt::LeftButton, {},
                                  Editor->grdTests->visualRect(Model->index(Row, 0)).center());
        ClickToolbarItem(Editor->barTests, Editor->actRemoveTest);
    }
    // The questions' page as "category" and "  question" lines, a required one marked "*".
    static QStringList Questions(TfrmLabOrderEditor *Editor) {
        QStringList Lines;
        for (TInspectorRow *Row : Editor->inspAOE->AllRows()) {
            if (Row->Kind() == TInspectorRowKind::irkCategory) {
                Lines << Row->Caption();
                continue;
            }
            const TLabOrderAOEQuestion *Question = Editor->AOE()->QuestionOf(Row);
            Lines << QStringLiteral("  ") + Row->Caption() +
                         (Question && Question->Required() ? QStringLiteral("*") : QString()) +
                         (Row->Text().isEmpty() ? QString() : QStringLiteral("=") + Row->Text());
        }
        return Lines;
    }
    // Typed into the question's editor on the questions' page, committed by a click on the
    // first row.
    static void Answer(TfrmLabOrderEditor *Editor, const QString &Caption, const QString &Text) {
        Editor->pgcMain->setCurrentWidget(Editor->tabAOE);
        TInspector *View = Editor->inspAOE;
        TInspectorRow *Target = nullptr;
        for (TInspectorRow *Row : View->AllRows())
            if (Row->Caption() == Caption)
                Target = Row;
        ASSERT_NE(Target, nullptr) << Caption.toStdString();
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->RowRect(Target, 1).center());
        ASSERT_TRUE(View->Editing()) << Caption.toStdString();
        QLineEdit *Edit = nullptr;
        for (QLineEdit *Child : View->viewport()->findChildren<QLineEdit *>())
            if (Child->isVisible())
                Edit = Child;
        ASSERT_NE(Edit, nullptr);
        Edit->setFocus();
        Edit->selectAll();
        TypeKeys(Edit, Text);
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {},
                          View->RowRect(View->Items(0), 0).center());
    }
    // The pick list's entry chosen with the Down key in the question's editor.
    static void Pick(TfrmLabOrderEditor *Editor, const QString &Caption, const QString &Entry) {
        Editor->pgcMain->setCurrentWidget(Editor->tabAOE);
        TInspector *View = Editor->inspAOE;
        TInspectorRow *Target = nullptr;
        for (TInspectorRow *Row : View->AllRows())
            if (Row->Caption() == Caption)
                Target = Row;
        ASSERT_NE(Target, nullptr) << Caption.toStdString();
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, View->RowRect(Target, 1).center());
        QComboBox *Box = nullptr;
        for (QComboBox *Child : View->viewport()->findChildren<QComboBox *>())
            if (Child->isVisible())
                Box = Child;
        ASSERT_NE(Box, nullptr);
        ASSERT_TRUE(ChooseByDownKeys(Box, Entry));
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {},
                          View->RowRect(View->Items(0), 0).center());
    }
    // The "From Encounter" menu opened with a click and its entry clicked.
    static void FromEncounter(TfrmLabOrderEditor *Editor, int Entry) {
        auto *Timer = new QTimer;
        QObject::connect(Timer, &QTimer::timeout, [Timer, Entry] {
            auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!Menu || !Menu->isVisible())
                return;
            Timer->stop();
            Timer->deleteLater();
            QTest::mouseClick(Menu, Qt::LeftButton, {},
                              Menu->actionGeometry(Menu->actions().value(Entry)).center());
        });
        Timer->start(5);
        QTest::mouseClick(Editor->btnFromEncounter, Qt::LeftButton);
    }
    // The diagnoses as "position code", in the grid's order.
    static QStringList Diagnoses(TfrmLabOrderEditor *Editor) {
        QStringList Lines;
        const QStringList Codes = Column(Editor->tblDiagnoses, "DIAGNOSISCODE");
        const QStringList Positions = Column(Editor->tblDiagnoses, "ORDERID");
        for (int I = 0; I < Codes.size(); ++I)
            Lines << Positions[I] + u' ' + Codes[I];
        Lines.sort();
        return Lines;
    }
    static void ClickDiagnosis(TfrmLabOrderEditor *Editor, const QString &Code) {
        QAbstractItemModel *Model = Editor->tlsDiagnoses->model();
        for (int Row = 0; Row < Model->rowCount(); ++Row)
            if (Model->data(Model->index(Row, 0)).toString() == Code)
                QTest::mouseClick(Editor->tlsDiagnoses->viewport(), Qt::LeftButton, {},
                                  Editor->tlsDiagnoses->visualRect(Model->index(Row, 0)).center());
    }
    // The diagnosis pressed with the mouse and dragged onto the row of another (or below the
    // rows when none is given).
    static void DragDiagnosis(TfrmLabOrderEditor *Editor, const QString &Code,
                              const QString &Onto) {
        TdxDBTreeList *List = Editor->tlsDiagnoses;
        QAbstractItemModel *Model = List->model();
        TTreeListNode *Dragged = nullptr;
        QPoint Drop(List->viewport()->width() / 2, List->viewport()->height() - 2);
        // Each row scrolled into the small list's view first, as the drag scrolls it.
        for (int Row = 0; Row < Model->rowCount(); ++Row)
            if (Model->data(Model->index(Row, 0)).toString() == Code) {
                List->scrollTo(Model->index(Row, 0));
                const QRect Rect = List->visualRect(Model->index(Row, 0));
                QTest::mousePress(List->viewport(), Qt::LeftButton, {}, Rect.center());
                QTest::mouseRelease(List->viewport(), Qt::LeftButton, {}, Rect.center());
                Dragged = List->FocusedNode();
            }
        for (int Row = 0; Row < Model->rowCount(); ++Row)
            if (!Onto.isEmpty() && Model->data(Model->index(Row, 0)).toString() == Onto) {
                List->scrollTo(Model->index(Row, 0));
                Drop = List->visualRect(Model->index(Row, 0)).center();
            }
        ASSERT_NE(Dragged, nullptr) << Code.toStdString();
        SendTreeDrag(List, {Dragged}, List, Drop);
    }
    // A test added, saved and closed: the stored diagnoses as "position code".
    static QStringList SavedDiagnoses(TfrmLabOrderEditor *Editor) {
        AddTests(Editor, {QStringLiteral("Complete blood count")});
        Click(Editor->bbnSaveAndClose);
        FreeReleased();
        return Rows(QStringLiteral("SELECT g.ORDERID || ' ' || d.DiagnosisCode FROM CHORDLABDIAG g "
                                   "JOIN DiagCode d ON d.DiagnosisCodeID = g.DIAGNOSISCODEID "
                                   "WHERE g.LABORDERID NOT LIKE '1C%' ORDER BY g.ORDERID"));
    }
    static QStringList TestNames(TfrmLabOrderEditor *Editor) {
        return Column(Editor->tblTests, "LABTESTNAME");
    }
    static void Click(TKelButton *Button) { QTest::mouseClick(Button, Qt::LeftButton); }
    // What the server holds of the suite's orders.
    static QStringList StoredOrders() {
        return Rows(QStringLiteral(
            "SELECT 'order ' || l.LABNAME || ' ' || o.DOCTORID || ' ' || o.PATIENTID || ' ' || "
            "ifnull(o.LABORDERCOMMENTS, '') FROM CHORDLAB o JOIN CHLABS l ON l.LABID = o.LABID "
            "WHERE o.ENCOUNTERID = '0E800000000000000000000000000001' UNION ALL SELECT 'test ' "
            "|| t.LABTESTNAME || ' ' || x.STAT FROM CHORDLABTEST x JOIN CHLBTEST t ON t.LABTESTID "
            "= x.LABTESTID "
            "WHERE x.LABORDERID NOT LIKE '1C%' UNION ALL SELECT 'answer ' || q.QUESTION || '=' "
            "|| a.LABTESTAOEVALUE FROM CHORDLABTESTAOE a JOIN CHLABTESTAOE q ON q.LABTESTAOEID "
            "= a.LABTESTAOEID WHERE a.LABORDERID NOT LIKE '1C%' UNION ALL SELECT 'task ' || "
            "TASKTYPE || ' ' || DOCTORID || ' ' || PATIENTID FROM Tasks WHERE TASKTYPE = 'LOR'"));
    }

    TfrmEncounterPlan *Plan = nullptr;
};

} // namespace

TEST_F(LabOrderEditor, AnOrderWithARequiredQuestionIsSavedOnlyAnsweredAndWholeWithItsTask) {
    TfrmLabOrderEditor *Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    EXPECT_FALSE(Editor->fraProvider->isEnabled()) << "an encounter's order is its provider's";
    EXPECT_FALSE(Editor->actAddTest->isEnabled()) << "no lab, no tests";
    EXPECT_FALSE(Editor->edtSpecimenID->text().isEmpty()) << "the specimen ID is numbered";
    ASSERT_TRUE(ChooseLab(Editor, QStringLiteral("City Lab")));
    AddTests(Editor, {QStringLiteral("Complete blood count"), QStringLiteral("Lipid panel")});
    EXPECT_EQ(TestNames(Editor), (QStringList{"Complete blood count", "Lipid panel"}));
    EXPECT_EQ(Column(Editor->tblTests, "LABORDERIDENTIFIER"), (QStringList{"005009", "303756"}));
    EXPECT_EQ(Questions(Editor),
              (QStringList{"Lipid panel", "  Hours fasting*", "  Collection site"}));
    EXPECT_EQ(Editor->pgcMain->tabBar()->tabTextColor(1), QColor(Qt::red));
    // The lipid panel STAT: its row clicked, then its box, scrolled into this small window's view.
    {
        QAbstractItemModel *Model = Editor->grdTests->model();
        QTest::mouseClick(Editor->grdTests->viewport(), Qt::LeftButton, {},
                          Editor->grdTests->visualRect(Model->index(1, 0)).center());
        Editor->grdTests->scrollTo(Model->index(1, 2));
        QTest::mouseClick(Editor->grdTests->viewport(), Qt::LeftButton, {},
                          Editor->grdTests->visualRect(Model->index(1, 2)).center());
    }
    Editor->findChild<QPlainTextEdit *>(QStringLiteral("mmoComments"))->setFocus();
    TypeKeys(Editor->findChild<QPlainTextEdit *>(QStringLiteral("mmoComments")),
             QStringLiteral("Nüchtern – früh"));

    Click(Editor->bbnSaveAndClose);
    EXPECT_EQ(Editor->pgcMain->currentWidget(), Editor->tabAOE);
    EXPECT_EQ(Balloon(Editor),
              QStringLiteral("One or more required AOE questions have not been answered."));
    EXPECT_EQ(StoredOrders(), QStringList()) << "nothing saved unanswered";

    Answer(Editor, QStringLiteral("Hours fasting"), QStringLiteral("12"));
    Click(Editor->bbnSaveAndClose);
    FreeReleased();
    EXPECT_EQ(StoredOrders(),
              (QStringList{"order City Lab 2 7 Nüchtern – früh", "test Complete blood count F",
                           "test Lipid panel T", "answer Hours fasting=12", "task LOR 2 7"}));
    // The plan heard of it (199) and shows the order.
    ASSERT_EQ(PlanOrders().size(), 1);
    EXPECT_TRUE(PlanOrders()[0].contains(QStringLiteral("City Lab")))
        << PlanOrders()[0].toStdString();
}

TEST_F(LabOrderEditor, TheQuestionsFollowTheTestsAndTheLabAtOnce) {
    TfrmLabOrderEditor *Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    ASSERT_TRUE(ChooseLab(Editor, QStringLiteral("City Lab")));
    const QStringList Lipid{"Lipid panel", "  Hours fasting*", "  Collection site"};
    const struct {
        const char *Step;
        std::function<void()> Act;
        QStringList Tests;
        QStringList Questions;
    } Steps[] = {
        {"a test with questions and one without",
         [&] {
             AddTests(Editor, {"Lipid panel", "Complete blood count"});
         },
         {"Complete blood count", "Lipid panel"},
         Lipid},
        {"the same test again adds nothing",
         [&] { AddTests(Editor, {"Lipid panel"}); },
         {"Complete blood count", "Lipid panel"},
         Lipid},
        {"answered",
         [&] { Answer(Editor, "Hours fasting", "10"); },
         {"Complete blood count", "Lipid panel"},
         {"Lipid panel", "  Hours fasting*=10", "  Collection site"}},
        {"the test with questions removed",
         [&] { RemoveTest(Editor, "Lipid panel"); },
         {"Complete blood count"},
         {}},
        {"added again: the answer went with it",
         [&] { AddTests(Editor, {"Lipid panel"}); },
         {"Complete blood count", "Lipid panel"},
         Lipid},
        {"the other lab: no tests, no questions",
         [&] { ASSERT_TRUE(ChooseLab(Editor, "Regional Reference Lab")); },
         {},
         {}},
        {"its culture asks its own",
         [&] { AddTests(Editor, {"Throat culture"}); },
         {"Throat culture"},
         {"Throat culture", "  Specimen source*", "  Clinical indication"}},
    };
    for (const auto &Step : Steps) {
        SCOPED_TRACE(Step.Step);
        Step.Act();
        EXPECT_EQ(TestNames(Editor), Step.Tests);
        EXPECT_EQ(Questions(Editor), Step.Questions);
    }
    // Stored and opened again: the answers read back into their questions.
    Answer(Editor, QStringLiteral("Clinical indication"), QStringLiteral("Halsweh – 3 Tage"));
    Pick(Editor, QStringLiteral("Specimen source"), QStringLiteral("Throat"));
    const QString OrderID = Editor->PKValue();
    Click(Editor->bbnSaveAndClose);
    FreeReleased();
    LabOrder::Editor::EditLabOrder(OrderID, nullptr, nullptr);
    TfrmLabOrderEditor *Again = Last<TfrmLabOrderEditor>();
    ASSERT_NE(Again, nullptr);
    EXPECT_EQ(Questions(Again), (QStringList{"Throat culture", "  Specimen source*=THR",
                                             "  Clinical indication=Halsweh – 3 Tage"}));
    Again->close();
    FreeReleased();
}

TEST_F(LabOrderEditor, LabCorpsSectionsAndTheirCheckGoWithTheLabsType) {
    TfrmLabOrderEditor *Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    ASSERT_TRUE(ChooseLab(Editor, QStringLiteral("Regional Reference Lab")));
    EXPECT_TRUE(Editor->grpBloodLead->isVisibleTo(Editor));
    EXPECT_TRUE(Editor->pgcMain->isTabVisible(Editor->pgcMain->indexOf(Editor->tabAFP)));
    // The method date follows the gestational-age method.
    auto *Method = Editor->findChild<TKelDBIDComboBox *>(QStringLiteral("cbxGACALCMETHOD"));
    ASSERT_NE(Method, nullptr);
    Editor->pgcMain->setCurrentWidget(Editor->tabAFP);
    // Down the list from its top: Ultrasound leaves the caption LMP gave.
    Method->setFocus();
    QTest::keyClick(Method, Qt::Key_Home);
    for (const auto &[Choice, Caption, Enabled] :
         {std::tuple{"EDD/EDC", "EDD", true}, std::tuple{"LMP", "LMP", true},
          std::tuple{"Ultrasound", "LMP", false}}) {
        SCOPED_TRACE(Choice);
        for (int I = 0; I < Method->count() && Method->ShowText(Method->currentIndex()) != Choice;
             ++I)
            QTest::keyClick(Method, Qt::Key_Down);
        EXPECT_EQ(Editor->lblMethodDate->text(), QLatin1String(Caption));
        EXPECT_EQ(Editor->dtpMethodDate->isEnabled(), Enabled);
    }
    Editor->pgcMain->setCurrentWidget(Editor->tabMain);
    AddTests(Editor, {QStringLiteral("Lipid panel")});
    QTest::mouseClick(Editor->chkBloodLead, Qt::LeftButton, {},
                      QPoint(8, Editor->chkBloodLead->height() / 2));
    Click(Editor->bbnSave);
    EXPECT_TRUE(Balloon(Editor).startsWith(QStringLiteral("When including Blood Lead info")))
        << Balloon(Editor).toStdString();

    // A generic lab hides the group with its flag still set: its check no longer stops the save.
    ASSERT_TRUE(ChooseLab(Editor, QStringLiteral("City Lab")));
    EXPECT_FALSE(Editor->grpBloodLead->isVisibleTo(Editor));
    EXPECT_FALSE(Editor->pgcMain->isTabVisible(Editor->pgcMain->indexOf(Editor->tabCytology)));
    AddTests(Editor, {QStringLiteral("Complete blood count")});
    Click(Editor->bbnSaveAndClose);
    FreeReleased();
    EXPECT_EQ(Rows(QStringLiteral("SELECT ISBLOODLEAD FROM CHORDLAB WHERE ENCOUNTERID = "
                                  "'0E800000000000000000000000000001'")),
              QStringList{"T"})
        << "the hidden section's value is kept";
}

TEST_F(LabOrderEditor, ADeleteFromThePlanTakesTheOrderAndItsTask) {
    TfrmLabOrderEditor *Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    ASSERT_TRUE(ChooseLab(Editor, QStringLiteral("City Lab")));
    AddTests(Editor, {QStringLiteral("Complete blood count")});
    Click(Editor->bbnSaveAndClose);
    FreeReleased();
    ASSERT_EQ(StoredOrders().size(), 3);
    ASSERT_EQ(PlanOrders().size(), 1);
    const QStringList Asked =
        AnsweredBoxes([&] { ActOnPlanOrder(QStringLiteral("City Lab"), Plan->actDelete); });
    EXPECT_EQ(Asked, QStringList{"Are you sure you want to delete this lab order?"});
    EXPECT_EQ(StoredOrders(), QStringList());
    EXPECT_EQ(PlanOrders(), QStringList());
}

TEST_F(LabOrderEditor, TheEncountersDiagnosesKeepTheirPositionsFromNought) {
    TfrmLabOrderEditor *Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->mnuFromEncounter->actions().size(), 3);
    EXPECT_EQ(Editor->mnuFromEncounter->actions().value(2)->text(), QStringLiteral("J45 - Asthma"));
    EXPECT_FALSE(Editor->actRemoveDiagnosis->isEnabled());
    for (int Entry : {0, 1, 2, 1})
        FromEncounter(Editor, Entry);
    EXPECT_EQ(Diagnoses(Editor), (QStringList{"0 E11.9", "1 E11.65", "2 J45"}))
        << "a code already on the order is not added again";
    const struct {
        const char *Step;
        const char *Code;
        QAction *TfrmLabOrderEditor::*Action;
        QStringList After;
    } Steps[] = {
        {"the first moved down",
         "E11.9",
         &TfrmLabOrderEditor::actMoveDown,
         {"0 E11.65", "1 E11.9", "2 J45"}},
        {"the last moved up",
         "J45",
         &TfrmLabOrderEditor::actMoveUp,
         {"0 E11.65", "1 J45", "2 E11.9"}},
        {"the second of three removed",
         "J45",
         &TfrmLabOrderEditor::actRemoveDiagnosis,
         {"0 E11.65", "1 E11.9"}},
    };
    for (const auto &Step : Steps) {
        SCOPED_TRACE(Step.Step);
        ClickDiagnosis(Editor, QLatin1String(Step.Code));
        ClickToolbarItem(Editor->barDiagnoses, Editor->*Step.Action);
        EXPECT_EQ(Diagnoses(Editor), Step.After);
    }
    ClickDiagnosis(Editor, QStringLiteral("E11.65"));
    EXPECT_FALSE(Editor->actMoveUp->isEnabled()) << "the first cannot move up";
    EXPECT_TRUE(Editor->actMoveDown->isEnabled());

    ASSERT_TRUE(ChooseLab(Editor, QStringLiteral("City Lab")));
    // A test without the lab's order code is refused where it is chosen.
    const QStringList Refused = AnsweredBoxes([&] { AddTests(Editor, {"Glucose, fasting"}); });
    EXPECT_EQ(Refused, QStringList{"The selected test does not have an order code associated "
                                   "with this lab.  You can only select tests that have an order "
                                   "identifier."});
    EXPECT_EQ(TestNames(Editor), QStringList());
    EXPECT_EQ(SavedDiagnoses(Editor), (QStringList{"0 E11.65", "1 E11.9"}));
}

TEST_F(LabOrderEditor, DraggedDiagnosesTakeTheirNewPlacesNumberedFromNought) {
    TfrmLabOrderEditor *Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    for (int Entry : {0, 1, 2})
        FromEncounter(Editor, Entry);
    ASSERT_EQ(Diagnoses(Editor), (QStringList{"0 E11.9", "1 E11.65", "2 J45"}));
    Editor->SetModified(false);
    const struct {
        const char *Step;
        const char *Code;
        const char *Onto;
        QStringList After;
    } Drags[] = {
        {"the first onto the last", "E11.9", "J45", {"0 E11.65", "1 J45", "2 E11.9"}},
        {"and back onto the first", "E11.9", "E11.65", {"0 E11.9", "1 E11.65", "2 J45"}},
        {"the middle one onto itself", "E11.65", "E11.65", {"0 E11.9", "1 E11.65", "2 J45"}},
        {"the first below the rows", "E11.9", "", {"0 E11.65", "1 J45", "2 E11.9"}},
        {"the last onto the middle", "E11.9", "J45", {"0 E11.65", "1 E11.9", "2 J45"}},
    };
    for (const auto &Drag : Drags) {
        SCOPED_TRACE(Drag.Step);
        DragDiagnosis(Editor, QLatin1String(Drag.Code), QLatin1String(Drag.Onto));
        EXPECT_EQ(Diagnoses(Editor), Drag.After);
        QStringList Shown;
        for (int I = 0; I < Editor->tlsDiagnoses->Count(); ++I)
            Shown << Editor->tlsDiagnoses->Items(I)->Strings(2) + u' ' +
                         Editor->tlsDiagnoses->Items(I)->Strings(0);
        EXPECT_EQ(Shown, Drag.After) << "the list shows them in their new order";
    }
    EXPECT_TRUE(Editor->Modified());
    // The moved one stays focused, now in the middle.
    EXPECT_TRUE(Editor->actMoveUp->isEnabled());
    EXPECT_TRUE(Editor->actMoveDown->isEnabled());

    ASSERT_TRUE(ChooseLab(Editor, QStringLiteral("City Lab")));
    EXPECT_EQ(SavedDiagnoses(Editor), (QStringList{"0 E11.65", "1 E11.9", "2 J45"}));
}

TEST_F(LabOrderEditor, AnOrderOutsideAnEncounterNamesItsOwnProvider) {
    LabOrder::Editor::AddLabOrder(QString(), 7, -1, nullptr, nullptr);
    TfrmLabOrderEditor *Editor = Last<TfrmLabOrderEditor>();
    ASSERT_NE(Editor, nullptr);
    ShowActive(*Editor);
    EXPECT_TRUE(Editor->fraProvider->isEnabled());
    EXPECT_FALSE(Editor->btnFromEncounter->isEnabled());
    ASSERT_TRUE(ChooseLab(Editor, QStringLiteral("City Lab")));
    AddTests(Editor, {QStringLiteral("Complete blood count")});
    // The server's refusal shows at the provider, and nothing is kept.
    Click(Editor->bbnSave);
    EXPECT_EQ(Balloon(Editor), QStringLiteral("Provider is required"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM CHORDLAB WHERE LABORDERID NOT LIKE '1C%'")),
              QStringList{"0"});
    ASSERT_TRUE(ChooseByDownKeys(Editor->fraProvider->cbxData, QStringLiteral("Okoye, Samuel")));
    Click(Editor->bbnSaveAndClose);
    FreeReleased();
    EXPECT_EQ(Rows(QStringLiteral("SELECT o.DOCTORID || ' ' || ifnull(o.ENCOUNTERID, '') || ' ' || "
                                  "t.DOCTORID FROM CHORDLAB o JOIN Tasks t ON t.DETAILID = "
                                  "o.LABORDERID WHERE o.LABORDERID NOT LIKE '1C%'")),
              QStringList{"2  2"});
}

TEST_F(LabOrderEditor, BlanksAnswerARequiredQuestionAndAnswersAreWrittenAnewEachTime) {
    TfrmLabOrderEditor *Editor = AddFromPlan();
    ASSERT_NE(Editor, nullptr);
    ASSERT_TRUE(ChooseLab(Editor, QStringLiteral("City Lab")));
    AddTests(Editor, {QStringLiteral("Lipid panel")});
    Answer(Editor, QStringLiteral("Hours fasting"), QStringLiteral("  "));
    Pick(Editor, QStringLiteral("Collection site"), QStringLiteral("Finger stick"));
    const auto Written = [Editor] {
        Editor->AOE()->WriteValues();
        QStringList Rows;
        for (Editor->tblAOE->First(); !Editor->tblAOE->Eof(); Editor->tblAOE->Next())
            Rows << Editor->tblAOE->FieldByName(QStringLiteral("LABTESTAOEID"))->AsString() + u'=' +
                        Editor->tblAOE->FieldByName(QStringLiteral("LABTESTAOEVALUE"))->AsString();
        return std::pair{Rows, Column(Editor->tblAOE, "LABTESTAOEVALUEID")};
    };
    const auto First = Written();
    const auto Second = Written();
    EXPECT_EQ(First.first, (QStringList{"6C400000000000000000000000000001=  ",
                                        "6C400000000000000000000000000002=FS"}));
    EXPECT_EQ(Second.first, First.first);
    for (const QString &Key : Second.second)
        EXPECT_FALSE(First.second.contains(Key)) << "a new key each time";
    Click(Editor->bbnSaveAndClose);
    FreeReleased();
    EXPECT_EQ(Rows(QStringLiteral("SELECT LABTESTAOEVALUE FROM CHORDLABTESTAOE WHERE LABORDERID "
                                  "NOT LIKE '1C%' ORDER BY LABTESTAOEID")),
              (QStringList{"  ", "FS"}))
        << "blanks answer a required question";
}
