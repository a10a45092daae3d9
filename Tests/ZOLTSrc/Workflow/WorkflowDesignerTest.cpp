// The flow-chart designer: conditions over workflow data, and a chart built in the designer
// run in test mode through both exits of its decision, with equal and not-equal conditions.

#include "../ZOLTClient/ZOLTEditorTestSupport.h"

#include "uZOLTFlowDiagram.h"
#include "uZOLTWorkflowDesign.h"
#include "uZOLTWorkflowDesignDiagramFrame.h"
#include "uZOLTWorkflowDiagramExecute.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What the lab module gives the designer: the incoming result with its abnormal flag and the
// name of the test.
class TLabResultTemplate : public TZOLTWorkflowDesignTemplate {
public:
    // Lets the base class fill the list first, then adds one data object with two fields.
    // Expressions reach a field as the data ID, a dot and the field ID, for example
    // LABRESULTINCOMING.ABNORMAL.
    void FillDataList(TZOLTWorkflowDataList *DataList) override {
        TZOLTWorkflowDesignTemplate::FillDataList(DataList);
        auto Data = TZOLTWorkflowData::Create();
        Data->FID = QStringLiteral("LABRESULTINCOMING");
        Data->FName = QStringLiteral("Lab Result");
        Data->FFromTemplate = true;
        Data->AddField(QStringLiteral("ABNORMAL"), QStringLiteral("Abnormal"),
                       QStringLiteral("Boolean"));
        Data->AddField(QStringLiteral("TESTNAME"), QStringLiteral("Test Name"),
                       QStringLiteral("String"));
        // Copied before the call because C++ does not fix the order in which arguments are
        // evaluated: with Data->FID in the call itself, Data could already have been moved from.
        const QString ID = Data->FID;
        DataList->Add(ID, std::move(Data));
    }
};

// Left side of the chart's first condition, and the marker by which the condition test tells
// resolvable cases from the others.
const QString Abnormal = QStringLiteral("LABRESULTINCOMING.ABNORMAL");

// Names the blocks of the last run by their first text line, in the order they were passed. A
// block without text gives an empty string, so the positions in the list still match the path.
QStringList PathOf(const TZOLTFlowDiagram &Diagram) {
    QStringList Names;
    for (TZOLTDiagramBlock *Block : Diagram.RunPath())
        Names << Block->TextLines().value(0);
    return Names;
}

class WorkflowDesigner : public ZOLTEditorTest {
protected:
    // As a fixture member it is constructed before the test body runs, so the template is
    // registered by the time a design asks for LABRESULTINCOMING. The factory makes a new template
    // on each call.
    TZOLTWorkflowDesignTemplateRegistrar Template{
        QStringLiteral("LABRESULTINCOMING"),
        [] { return std::unique_ptr<TZOLTWorkflowDesignTemplate>(new TLabResultTemplate); }};
};

} // namespace

TEST_F(WorkflowDesigner, ConditionsCompareResolvedFieldsAndLiterals) {
    TZOLTFlowDiagram Diagram;
    TZOLTWorkflowDesign Design(&Diagram, QStringLiteral("LABRESULTINCOMING"));
    // This field belongs to the design's own data list. Writing its FValue below is therefore how
    // a case feeds a value to the expression that resolves to it.
    TZOLTWorkflowDataField *Field = Design.DataList()
                                        ->Find(QStringLiteral("LABRESULTINCOMING"))
                                        ->FFieldList->Find(QStringLiteral("ABNORMAL"));
    ASSERT_TRUE(Field);
    TZOLTWorkflowDecision Decision(Design.DataList());

    // Literals are matched to True or False without regard to case. "yes" against a true field
    // compares empty with true and fails; "yes" against NOSUCH compares empty with empty and
    // holds, although the field was given true. LABRESULT with "True" compares empty with true and
    // fails.
    const struct {
        const char *Left;
        const char *Right;
        Variant FieldValue;
        TZOLTWorkflowConditionOp Op;
        bool Holds;
    } Cases[] = {
        {"LABRESULTINCOMING.ABNORMAL", "True", Variant(true), TZOLTWorkflowConditionOp::opEqual,
         true},
        {"LABRESULTINCOMING.ABNORMAL", "TRUE", Variant(false), TZOLTWorkflowConditionOp::opEqual,
         false},
        {"LABRESULTINCOMING.ABNORMAL", "false", Variant(false), TZOLTWorkflowConditionOp::opEqual,
         true},
        // Other text leaves the literal empty: only an empty field matches it.
        {"LABRESULTINCOMING.ABNORMAL", "yes", Variant(true), TZOLTWorkflowConditionOp::opEqual,
         false},
        {"LABRESULTINCOMING.ABNORMAL", "yes", Variant(), TZOLTWorkflowConditionOp::opEqual, true},
        {"LABRESULTINCOMING.ABNORMAL", "True", Variant(true), TZOLTWorkflowConditionOp::opNotEqual,
         false},
        {"LABRESULTINCOMING.ABNORMAL", "True", Variant(false), TZOLTWorkflowConditionOp::opNotEqual,
         true},
        // An unknown data object or field stays unresolved and counts as empty.
        {"LABRESULT.ABNORMAL", "True", Variant(true), TZOLTWorkflowConditionOp::opEqual, false},
        {"LABRESULTINCOMING.NOSUCH", "yes", Variant(true), TZOLTWorkflowConditionOp::opEqual, true},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(std::string(C.Left) + " vs " + C.Right);
        // Built anew for each case, so that no resolved state is carried over from the one before.
        TZOLTWorkflowCondition Condition(&Decision);
        Condition.FLeftSide->Expression = QLatin1String(C.Left);
        Condition.FRightSide->Expression = QLatin1String(C.Right);
        // Only the right side is marked as a literal. The left keeps its default link type and is
        // looked up in the data list.
        Condition.FRightSide->LinkType = TZOLTWorkflowExpressionLinkType::ltLiteral;
        Condition.FOp = C.Op;
        // The value is set first, then both sides are resolved, and only then is the condition
        // evaluated.
        Field->FValue = C.FieldValue;
        Condition.FLeftSide->Resolve(*Design.DataList());
        Condition.FRightSide->Resolve(*Design.DataList());
        EXPECT_EQ(Condition.Evaluate(), C.Holds);
        // Applies to the LABRESULT and NOSUCH rows: a failed look-up raises nothing and leaves the
        // side unresolved with an empty value.
        if (QLatin1String(C.Left) != Abnormal) {
            EXPECT_FALSE(Condition.FLeftSide->Resolved);
            EXPECT_TRUE(VarIsEmpty(Condition.FLeftSide->EvalValue()));
        }
    }
    // A condition cannot exist without the decision it belongs to.
    EXPECT_THROW(TZOLTWorkflowCondition(nullptr), Exception);
}

TEST_F(WorkflowDesigner, AChartBuiltInTheDesignerRunsThroughEachExit) {
    auto *Frame = TZOLTFrame::Create<TZOLTWorkflowDesignDiagramFrame>(FOwner.get());
    Frame->SetParent(Main);
    // The frame gets a size and is shown because the mouse events below go to positions in its
    // viewport.
    Frame->resize(900, 600);
    Frame->show();
    // Clear does not leave the chart empty: it sets up a Start block, an End block and one line
    // between them. The rest of the test counts from there.
    Frame->Clear();
    TZOLTFlowDiagram &Diagram = *Frame->Diagram;
    ASSERT_EQ(Diagram.Blocks().size(), 2u);
    ASSERT_EQ(Diagram.Lines().size(), 1u);
    TZOLTDiagramBlock *Start = Diagram.Blocks()[0].get();
    TZOLTDiagramBlock *End = Diagram.Blocks()[1].get();
    EXPECT_EQ(Start->BoundsRect().topLeft(), QPointF(100, 30));
    EXPECT_EQ(End->BoundsRect().topLeft(), QPointF(100, 130));
    EXPECT_EQ(Frame->cbxLeft->count(), 2) << "one entry per field of the template's data";

    // A decision and an action group placed by clicks, as the toolbar inserts them.
    Frame->actAddDecision->trigger();
    // The click is given in scene coordinates and mapped to the viewport, where mouse events are
    // delivered. After one insertion the tool falls back to Select, which is why the action group
    // needs a trigger of its own.
    QTest::mouseClick(Diagram.viewport(), Qt::LeftButton, {}, Diagram.mapFromScene(300, 200));
    EXPECT_TRUE(Frame->actSelect->isChecked()) << "Select again after an insertion";
    Frame->actAddActionGroup->trigger();
    QTest::mouseClick(Diagram.viewport(), Qt::LeftButton, {}, Diagram.mapFromScene(500, 200));
    ASSERT_EQ(Diagram.Blocks().size(), 4u);
    // New blocks are appended, so the decision is at index 2 and the action group at index 3,
    // after Start and End.
    TZOLTDiagramBlock *Decision = Diagram.Blocks()[2].get();
    TZOLTDiagramBlock *Action = Diagram.Blocks()[3].get();
    ASSERT_EQ(Decision->Kind(), TZOLTDiagramBlockKind::bkDecision);
    ASSERT_TRUE(Frame->Design()->DecisionMap()->Get(Decision));
    // These texts are what PathOf reports, so they have to differ from one another and from
    // "Start" and "End".
    Decision->SetTextLines({QStringLiteral("Abnormal?")});
    Action->SetTextLines({QStringLiteral("Notify")});
    // A second end block, so that the two exits of the decision finish in different places and the
    // path shows which one was taken.
    TZOLTDiagramBlock *Other =
        Diagram.AddBlock(TZOLTDiagramBlockKind::bkEnd, QRectF(500, 330, 120, 40));
    Other->SetTextLines({QStringLiteral("Filed")});

    // Start -> decision; true (bottom) -> End; false (right) -> action -> the other end.
    Diagram.RemoveControl(Diagram.Lines()[0].get());
    // The original line from Start to End is already gone, so the single line counted below can
    // only be the one drawn here.
    Frame->actAddLine->trigger();
    QTest::mousePress(Diagram.viewport(), Qt::LeftButton, {},
                      Diagram.mapFromScene(Start->LinkPoint(0)));
    QTest::mouseRelease(Diagram.viewport(), Qt::LeftButton, {},
                        Diagram.mapFromScene(Decision->LinkPoint(0)));
    ASSERT_EQ(Diagram.Lines().size(), 1u) << "a wire drawn with the mouse";
    EXPECT_EQ(Diagram.Lines()[0]->Target(), Decision);
    // The exits are asked for by meaning and not by a fixed link point number, since which point
    // is true or false is the decision block's business.
    Diagram.AddLine(Decision, Decision->TrueExit(), End, 0);
    Diagram.AddLine(Decision, Decision->FalseExit(), Action, 0);
    Diagram.AddLine(Action, 1, Other, 0);

    // Its condition: abnormal = True.
    Diagram.Select(Decision);
    // isHidden reports whether the panel itself was hidden, whatever its parents are doing, so it
    // tells the selection's effect apart from the window's state. The decision has to be selected
    // before a condition can be added to it.
    ASSERT_FALSE(Frame->pnlDecision->isHidden());
    Frame->btnAddCondition->click();
    // The new condition is the one being edited at once, without a row being picked first; both
    // sides go to it and the list text follows.
    Frame->SetLeftExpression(Abnormal);
    Frame->SetRightExpression(QStringLiteral("True"));
    EXPECT_EQ(Frame->lstConditions->item(0)->text(),
              QStringLiteral("LABRESULTINCOMING.ABNORMAL = True"));
    Diagram.Select(Action);
    EXPECT_TRUE(Frame->pnlDecision->isHidden());
    EXPECT_FALSE(Frame->pnlActionGroup->isHidden());

    Frame->SetTestMode(true);
    EXPECT_TRUE(Frame->tbrDesign->isHidden());
    // The check box supplies the value of ABNORMAL for the run. Checked, the condition is true =
    // True, which holds and leads by the true exit to End.
    Frame->chkTest->setChecked(true);
    Frame->btnExecute->click();
    EXPECT_EQ(PathOf(Diagram), (QStringList{"Start", "Abnormal?", "End"}));
    // Now false = True fails, and the run goes by the false exit through Notify to Filed.
    Frame->chkTest->setChecked(false);
    Frame->btnExecute->click();
    EXPECT_EQ(PathOf(Diagram), (QStringList{"Start", "Abnormal?", "Notify", "Filed"}));

    // Not equal turns the exits round.
    Frame->SetTestMode(false);
    // The action was selected last, so the decision and then its condition row must be selected
    // again before the operator can be changed. Passing true means not equal.
    Diagram.Select(Decision);
    Frame->lstConditions->setCurrentRow(0);
    Frame->SetOperator(true);
    EXPECT_EQ(Frame->lstConditions->item(0)->text(),
              QStringLiteral("LABRESULTINCOMING.ABNORMAL <> True"));
    // The box is still unchecked from the run before: false <> True holds, so the same value that
    // led to Notify now leads to End. The run also works with test mode switched off.
    Frame->btnExecute->click();
    EXPECT_EQ(PathOf(Diagram), (QStringList{"Start", "Abnormal?", "End"}));

    // A second condition that fails stops at the false exit whatever the first says.
    Frame->AddCondition();
    // No value was entered for TESTNAME, so comparing it with True fails. The first condition
    // still holds, which shows that the true exit needs both of them.
    Frame->SetLeftExpression(QStringLiteral("LABRESULTINCOMING.TESTNAME"));
    Frame->SetRightExpression(QStringLiteral("True"));
    Frame->btnExecute->click();
    // Position 0 is Start and 1 is the decision, so 2 is the first block after the chosen exit.
    EXPECT_EQ(PathOf(Diagram).value(2), QStringLiteral("Notify"));

    // A decision block the design does not map takes the false exit.
    Frame->Design()->DecisionMap()->Remove(Decision);
    Frame->chkTest->setChecked(true);
    Frame->btnExecute->click();
    EXPECT_EQ(PathOf(Diagram).value(2), QStringLiteral("Notify"));
    EXPECT_FALSE(Decision->OnExecute) << "the run's handlers are unhooked at its end";
    // Diagram and the block pointers refer into the frame and must not be used after this.
    delete Frame;
}

TEST_F(WorkflowDesigner, DeleteAndUndoKeepTheDecisionsInStep) {
    auto *Frame = TZOLTFrame::Create<TZOLTWorkflowDesignDiagramFrame>(FOwner.get());
    Frame->Clear();
    TZOLTFlowDiagram &Diagram = *Frame->Diagram;
    TZOLTDiagramBlock *Start = Diagram.Blocks()[0].get();
    // Added straight to the diagram and not through the toolbar. The count of 1 below shows that
    // the design maps a decision however it was inserted.
    TZOLTDiagramBlock *Decision =
        Diagram.AddBlock(TZOLTDiagramBlockKind::bkDecision, QRectF(300, 100, 120, 70));
    // Clear left one line and these two make three. Deleting the decision brings the count back to
    // one, and undo has to restore all three.
    Diagram.AddLine(Start, 0, Decision, 0);
    Diagram.AddLine(Decision, Decision->TrueExit(), Diagram.Blocks()[1].get(), 0);
    ASSERT_EQ(Frame->Design()->DecisionMap()->Count(), 1);

    // The delete action works on the selection.
    Diagram.Select(Decision);
    Frame->actDelete->trigger();
    EXPECT_EQ(Diagram.Blocks().size(), 2u);
    EXPECT_EQ(Diagram.Lines().size(), 1u) << "its two wires went with it";
    EXPECT_EQ(Frame->Design()->DecisionMap()->Count(), 0);

    Frame->actUndo->trigger();
    ASSERT_EQ(Diagram.Blocks().size(), 3u);
    EXPECT_EQ(Diagram.Lines().size(), 3u) << "the block and both wires are back";
    // Fetched again by index: the Decision pointer belongs to the deleted block and must not be
    // used to look at the restored one.
    TZOLTDiagramBlock *Back = Diagram.Blocks()[2].get();
    EXPECT_EQ(Back->Kind(), TZOLTDiagramBlockKind::bkDecision);
    // Counting lines alone would not show where they are attached; the wire has to be back on the
    // true exit.
    EXPECT_EQ(Back->OutgoingLines(Back->TrueExit()).size(), 1);
    EXPECT_TRUE(Frame->Design()->DecisionMap()->Get(Back));
    delete Frame;
}

TEST(WorkflowDiagramReader, ShapeCodesOneToSix) {
    // Maps each code to a shape and back. The round trip would also hold if shapes were swapped in
    // both directions, so the two checks after it pin codes 1 and 6 to their shapes.
    for (int Code = 1; Code <= 6; ++Code)
        EXPECT_EQ(ZOLTWorkflowDecisionShapeCode(TZOLTWorkflowDiagramReader::MapDecisionShape(Code)),
                  Code);
    EXPECT_EQ(TZOLTWorkflowDiagramReader::MapDecisionShape(1), TZOLTDecisionShape::dsBottomRight);
    EXPECT_EQ(TZOLTWorkflowDiagramReader::MapDecisionShape(6), TZOLTDecisionShape::dsLeftBottom);
    // The nearest values on either side of the range. ADD_FAILURE does not leave the test, so 7 is
    // still tried if 0 is wrongly accepted.
    for (int Code : {0, 7}) {
        try {
            TZOLTWorkflowDiagramReader::MapDecisionShape(Code);
            ADD_FAILURE() << Code;
        } catch (const Exception &E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Invalid shape: ") + QString::number(Code));
        }
    }
}

TEST(WorkflowDiagram, ARunThatNeverEndsIsStopped) {
    TZOLTFlowDiagram Diagram;
    TZOLTDiagramBlock *Start =
        Diagram.AddBlock(TZOLTDiagramBlockKind::bkStart, QRectF(0, 0, 80, 40));
    TZOLTDiagramBlock *A =
        Diagram.AddBlock(TZOLTDiagramBlockKind::bkAction, QRectF(0, 100, 80, 40));
    TZOLTDiagramBlock *B =
        Diagram.AddBlock(TZOLTDiagramBlockKind::bkAction, QRectF(0, 200, 80, 40));
    // Start leads to A, A to B and B back to A. With no end block to reach, the run can stop only
    // by being cut off.
    Diagram.AddLine(Start, 0, A, 0);
    Diagram.AddLine(A, 1, B, 0);
    Diagram.AddLine(B, 1, A, 0);
    bool Terminated = false;
    Diagram.OnTerminate = [&] { Terminated = true; };
    // The run ends with an exception, yet OnTerminate must still be called and the running state
    // cleared, so that whoever listens is not left waiting.
    EXPECT_THROW(Diagram.Run(), Exception);
    EXPECT_TRUE(Terminated);
    EXPECT_FALSE(Diagram.Running());
}
