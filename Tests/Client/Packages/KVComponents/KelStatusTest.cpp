/*
 * Tests a progress gauge made of boxes, a list of step labels, and a status dialog that combines
 * them around a running job. Execute() shows the dialog and calls OnStartProcessing, and the job
 * has to pump events itself for clicks and timers to get through. Canceling only sets a flag,
 * which the job must look at between its units of work. Execute() answers true for a job that ran
 * to its end and false for one that was canceled, failed or never started. The dialog's message
 * boxes are replaced for each test and put back afterwards.
 */
#include "ComponentsTestUtil.h"

#include "KelButton.h"
#include "KelGauge.h"
#include "KelLabelList.h"
#include "KelStatus.h"

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Handles pending events for up to 10 milliseconds and returns sooner when none are left. Inside a
// job this is the moment when queued clicks and timers run.
void Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(KelGaugeTest, BoxesFollowTheLengthAndTheValueStaysInRange) {
    TKelGauge gauge;
    gauge.resize(240, 20);
    gauge.SetBoxWidth(12);
    // 240 pixels at 12 per box make 20 boxes, of which 50 percent lights 10. Each box is drawn 10
    // wide within its 12, after a margin of 2, so the second starts at 14; the height is 20 less 2
    // at the top and bottom.
    EXPECT_EQ(gauge.BoxCount(), 20);
    gauge.SetProgress(50);
    EXPECT_EQ(gauge.LitBoxes(), 10);
    EXPECT_EQ(gauge.BoxRects().first(), QRect(2, 2, 10, 16));
    EXPECT_EQ(gauge.BoxRects().at(1).left(), 14);
    // A value beyond the maximum is ignored, not cut down to it: 150 leaves 50 in place, and so
    // does adding 60, which would give 110. Adding 50 reaches exactly 100 and is taken.
    gauge.SetProgress(150);
    EXPECT_EQ(gauge.Progress(), 50);
    gauge.AddProgress(60);
    EXPECT_EQ(gauge.Progress(), 50);
    gauge.AddProgress(50);
    EXPECT_EQ(gauge.Progress(), 100);
    EXPECT_EQ(gauge.LitBoxes(), 20);

    // A box is at least 3 pixels wide, so asking for 1 gives 240 / 3 = 80 boxes. There is also at
    // least one box, which then takes the whole 240.
    gauge.SetBoxWidth(1);
    EXPECT_EQ(gauge.BoxWidth(), 3);
    EXPECT_EQ(gauge.BoxCount(), 80);
    gauge.SetBoxCount(0);
    EXPECT_EQ(gauge.BoxCount(), 1);
    EXPECT_EQ(gauge.BoxWidth(), 240);
    gauge.resize(120, 20);
    gauge.SetBoxWidth(12);
    EXPECT_EQ(gauge.BoxCount(), 10);

    // With a maximum of 0 there is nothing to divide by, and the percentage is given as 0.
    gauge.SetMaxValue(0);
    EXPECT_EQ(gauge.PercentDone(), 0.0);
}

TEST(KelGaugeTest, BevelAndOrientationChangeTheSize) {
    TKelGauge gauge;
    gauge.resize(100, 20);
    // The size is unchanged here because a new gauge already counts a bevel. Removing it takes one
    // pixel off each side, 100 x 20 to 98 x 18, and any other bevel adds them again. Turning the
    // bar swaps width and height.
    gauge.SetBevelStyle(TBevelStyle::bsRaised);
    EXPECT_EQ(gauge.size(), QSize(100, 20));
    gauge.SetBevelStyle(TBevelStyle::bsNone);
    EXPECT_EQ(gauge.size(), QSize(98, 18));
    gauge.SetBevelStyle(TBevelStyle::bsLowered);
    EXPECT_EQ(gauge.size(), QSize(100, 20));
    gauge.SetBarOrientation(TBarOrientation::boVertical);
    EXPECT_EQ(gauge.size(), QSize(20, 100));
}

TEST(KelLabelListTest, SelectionStaysWithinTheStepsAndTheListSizesItself) {
    TKelLabelList list;
    TStringList steps;
    steps.AddStrings(QStringList{"Read", "Check", "Post"});
    list.SetItemBorderWidth(10);
    list.SetItemSpacing(21);
    list.SetAutoSizeHeight(true);
    list.SetSelectedStyles(SelectedStyle(TSelectedStyle::ssMakeBold) |
                           SelectedStyle(TSelectedStyle::ssDrawBox));
    list.SetItems(steps);
    ASSERT_EQ(list.Labels().size(), 3);
    // The third label stands at the border of 10 plus two spacings of 21, which is 52.
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the lower border
    // in the height.
    EXPECT_EQ(list.Labels().at(2)->y(), 10 + 42);
    EXPECT_EQ(list.height(), list.Labels().at(2)->geometry().bottom() + 1 + 10);
    EXPECT_FALSE(list.BoxVisible());

    // Items count from 1 while Labels() counts from 0. A selection past the end is held at the
    // last step, so 10 becomes 3, and a shorter list later pulls it down to 1.
    list.SetSelectedItem(10);
    EXPECT_EQ(list.SelectedItem(), 3);
    EXPECT_TRUE(list.Labels().at(2)->font().bold());
    EXPECT_FALSE(list.Labels().at(0)->font().bold());
    EXPECT_TRUE(list.BoxVisible());
    EXPECT_EQ(list.BoxRect(), list.Labels().at(2)->geometry().adjusted(-3, -3, 3, 3));

    TStringList one;
    one.Add(QStringLiteral("Only"));
    list.SetItems(one);
    EXPECT_EQ(list.SelectedItem(), 1);
}

// Answers the dialog's boxes as a test says and records what they asked.
class KelStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The setter returns the handler it replaces, which TearDown needs to put back. The lambda
        // holds this fixture's address, so it must not stay installed after the test.
        FPrevious = SetKelStatusMessageBox([this](const QString &text, bool question) {
            Asked << text;
            return question ? Answer : mrCancel;
        });
    }
    void TearDown() override {
        SetKelStatusMessageBox(FPrevious);
        Pump();
    }

    // Runs units of work until `units` are done or the run is aborted; clicks Abort after
    // `abortAt` units when given.
    void PumpingJob(TKelStatus &status, int units, int abortAt = -1) {
        // The job refers to the status object, which must therefore outlive the run. Canceled is
        // read only between units, so the unit in which Abort is clicked is still finished and
        // counted: abortAt 5 leaves Done at 6. The default of -1 never matches a unit.
        status.OnStartProcessing = [&status, units, abortAt, this] {
            for (Done = 0; Done < units && !status.Canceled; ++Done) {
                if (Done == abortAt)
                    status.KelStatusForm()->bbnAbort->click();
                Pump();
            }
            SawCanceled = status.Canceled;
        };
    }

    QStringList Asked;
    TModalResult Answer = mrYes;
    int Done = 0;
    bool SawCanceled = false;

private:
    TKelStatusMessageBox FPrevious;
};

TEST_F(KelStatusTest, WithoutAJobTheErrorShowsAndExecuteFails) {
    TKelStatus status;
    EXPECT_FALSE(status.Execute());
    EXPECT_EQ(Asked, QStringList{"No OnStartProcessing event handler is defined."});
    EXPECT_EQ(status.KelStatusForm(), nullptr);
}

TEST_F(KelStatusTest, AFinishedJobClosesAtOnceOrWaitsForOk) {
    TKelStatus status;
    status.SetWaitWhenFinished(false);
    PumpingJob(status, 3);
    EXPECT_TRUE(status.Execute());
    EXPECT_FALSE(status.Canceled);
    EXPECT_EQ(Done, 3);
    EXPECT_EQ(status.KelStatusForm(), nullptr);

    status.SetWaitWhenFinished(true);
    bool okShown = false;
    status.OnStartProcessing = [&] {
        // Execute() does not return until OK is clicked, so the click has to come from inside. The
        // job ends at once, and the timer fires afterwards in the dialog's loop, when OK has taken
        // the place of Abort.
        QTimer::singleShot(0, [&] {
            TKelStatusForm *form = status.KelStatusForm();
            okShown = form->bbnOk->isVisible() && !form->bbnAbort->isVisible();
            form->bbnOk->click();
        });
    };
    EXPECT_TRUE(status.Execute());
    EXPECT_TRUE(okShown);
}

TEST_F(KelStatusTest, AbortIsSeenByTheRunningJob) {
    TKelStatus status;
    status.SetAbortButton(true);
    int aborts = 0;
    status.OnAbort = [&](TObject *sender) {
        EXPECT_EQ(sender, &status);
        ++aborts;
    };
    PumpingJob(status, 1000, 5);
    // No confirmation is asked for here, so the click cancels at once and no box appears. OnAbort
    // receives the status component as its sender, not the button.
    EXPECT_FALSE(status.Execute());
    EXPECT_TRUE(SawCanceled);
    EXPECT_EQ(Done, 6);
    EXPECT_EQ(aborts, 1);
    EXPECT_TRUE(status.Canceled);
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(KelStatusTest, AConfirmedAbortAsksFirst) {
    // A query handler takes the place of the message box: with one set nothing is asked, and its
    // answer decides even where the box would have said the opposite. A granted abort in unit 2
    // leaves Done at 3; a declined one lets all 20 units run.
    const struct {
        TModalResult answer;
        bool haveQuery, queryAllows, expectRun;
        int expectAsked;
    } cases[] = {
        {mrNo, false, false, true, 1},
        {mrYes, false, false, false, 1},
        {mrYes, true, false, true, 0},
        {mrNo, true, true, false, 0},
    };
    for (const auto &c : cases) {
        Asked.clear();
        Answer = c.answer;
        TKelStatus status;
        status.SetWaitWhenFinished(false);
        status.SetConfirmAbort(true);
        if (c.haveQuery)
            status.OnAbortQuery = [&c](bool &abortProcess) { abortProcess = c.queryAllows; };
        PumpingJob(status, 20, 2);
        EXPECT_EQ(status.Execute(), c.expectRun) << c.answer << c.haveQuery;
        EXPECT_EQ(Done, c.expectRun ? 20 : 3);
        EXPECT_EQ(Asked.size(), c.expectAsked);
        if (c.expectAsked)
            EXPECT_EQ(Asked.first(), "Are you sure you want to abort process?");
    }
}

TEST_F(KelStatusTest, AJobThatRaisesEndsTheRunAndReachesTheHandler) {
    TCaughtExceptions caught;
    TKelStatus status;
    status.OnStartProcessing = [] { throw Exception(QStringLiteral("Batch 7 failed")); };
    // The exception does not come out of Execute(). It goes to the application's handler, where
    // the test collects it, and the run counts as canceled.
    EXPECT_FALSE(status.Execute());
    EXPECT_TRUE(status.Canceled);
    EXPECT_EQ(caught.Messages, QStringList{"Batch 7 failed"});
}

TEST_F(KelStatusTest, StagesShowAboveTheGaugeAndFollowTheJob) {
    TKelStatus status;
    status.SetWaitWhenFinished(false);
    TStringList stages;
    stages.AddStrings(QStringList{"Select", "Print", "Post"});
    status.SetStages(stages);
    QFont labelFont;
    int clientHeight = 0, lowerTop = 0, listBottom = 0;
    status.OnStartProcessing = [&] {
        // The form exists only while Execute() runs without waiting for OK, so sizes and fonts are
        // copied into locals for the checks made afterwards. Stage 2 is the label at index 1.
        TKelStatusForm *form = status.KelStatusForm();
        status.SetCurrentStage(2);
        status.SetProgress(40);
        status.SetStatusMessage(QStringLiteral("Printing"));
        labelFont = form->KelLabelList->Labels().at(1)->font();
        clientHeight = form->height();
        lowerTop = form->pnlLower->y();
        listBottom = form->KelLabelList->geometry().bottom() + 1;
        EXPECT_EQ(form->Gauge1->Progress(), 40);
        EXPECT_EQ(form->lblCurrentProcess->text(), "Printing");
        EXPECT_EQ(form->KelLabelList->Labels().size(), 3);
    };
    EXPECT_TRUE(status.Execute());
    EXPECT_TRUE(labelFont.bold());
    EXPECT_EQ(lowerTop, listBottom + 5);
    EXPECT_EQ(clientHeight, lowerTop + 89 + 5);
}

TEST_F(KelStatusTest, ASecondExecuteDuringTheRunIsRefused) {
    TKelStatus status;
    status.SetWaitWhenFinished(false);
    // Starts as true so that only a refusal by the nested call can make it false. The outer run
    // must still succeed.
    bool inner = true;
    status.OnStartProcessing = [&] { inner = status.Execute(); };
    EXPECT_TRUE(status.Execute());
    EXPECT_FALSE(inner);
}

TEST_F(KelStatusTest, ClosingTheOwnerWindowDuringThePumpCancelsTheJob) {
    TKelGauge window; // any control window will do as the owner
    window.show();
    // The status belongs to the gauge and is freed with it. Closing that window acts like an
    // abort, with OnAbort called once, and the limit of 1000 units keeps the loop finite if the
    // cancel never arrives.
    auto *status = new TKelStatus(&window);
    int aborts = 0;
    status->OnAbort = [&](TObject *) { ++aborts; };
    status->OnStartProcessing = [&] {
        // The user closes the window while the job pumps.
        QTimer::singleShot(0, &window, [&] { window.close(); });
        for (Done = 0; Done < 1000 && !status->Canceled; ++Done)
            Pump();
        SawCanceled = status->Canceled;
    };
    EXPECT_FALSE(status->Execute());
    EXPECT_TRUE(SawCanceled);
    EXPECT_LT(Done, 1000);
    EXPECT_EQ(aborts, 1);
}

TEST_F(KelStatusTest, FreeingTheOwnerDuringThePumpEndsTheRunSafely) {
    auto owner = std::make_unique<TComponent>();
    auto *status = new TKelStatus(owner.get());
    // The status is destroyed inside its own callback, so the job touches nothing after the reset
    // and Execute() has to find its way out without the object. The pointer is dangling from then
    // on and is not used again.
    status->OnStartProcessing = [&] {
        Pump();
        owner.reset(); // frees the status with its dialog's loop still running
    };
    EXPECT_FALSE(status->Execute());
    Pump();
}

TEST_F(KelStatusTest, DialogPositionsResetTogether) {
    TKelStatus status;
    status.SetDialogXPos(30);
    status.SetDialogYPos(40);
    // A negative value for one coordinate gives up both, since a position with only one of them
    // set has no meaning here: X and Y are both -1 afterwards.
    status.SetDialogXPos(-5);
    EXPECT_EQ(status.DialogXPos(), -1);
    EXPECT_EQ(status.DialogYPos(), -1);
    status.SetDialogXPos(30);
    status.SetDialogYPos(40);
    status.SetWaitWhenFinished(false);
    QPoint at;
    status.OnStartProcessing = [&] { at = status.KelStatusForm()->pos(); };
    EXPECT_TRUE(status.Execute());
    EXPECT_EQ(at, QPoint(30, 40));
}

} // namespace
