/*
 * Runs a three-page wizard, both by calling its navigation methods and by clicking the buttons of
 * its modal form. The test wizard logs the pages it goes to and counts finishes and cancels, and
 * each page can be told to refuse being left. StateOf condenses page and button flags into one
 * value, so a single comparison covers a whole step. The main form is read only after a first
 * GotoForm or from within StartWizard.
 */
#include "uZOLTWizard.h"
#include "uZOLTWizardPanel.h"

#include "KelButton.h"

#include "UiTestSupport.h"

#include <QGroupBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Lets a test decide whether the page may be left, and counts how often the wizard asked.
class TTestPage : public TfrmZOLTWizardPanel {
public:
    explicit TTestPage(TComponent *AOwner)
        : TfrmZOLTWizardPanel(AOwner) {}
    bool CheckValidity() override {
        ++Checks;
        return Valid;
    }
    bool Valid = true;
    int Checks = 0;
};

class TTestWizard : public TZOLTWizard {
public:
    explicit TTestWizard(TForm *AMasterForm)
        : TZOLTWizard(AMasterForm) {
        for (int I = 0; I < 3; ++I) {
            // The pages are created without an owner. AddPanel hands them to the wizard, which
            // frees them, so the Pages array only observes.
            Pages[I] = TfrmZOLTForm::Create<TTestPage>(nullptr);
            Pages[I]->boxMain->setTitle(QStringLiteral("Step %1").arg(I + 1));
            AddPanel(Pages[I]);
        }
    }
    TTestPage *Pages[3] = {};
    int Finished = 0;
    int CancelCount = 0;
    QList<int> Visited;

protected:
    void DoFinish() override { ++Finished; }
    void DoCancel() override { ++CancelCount; }
    // Index comes by reference but is only recorded. Refused moves, such as Next on the last page,
    // leave no entry in Visited.
    void BeforeGotoForm(int &Index) override { Visited << Index; }
};

// Which page is shown, and which buttons.
struct TState {
    int Page = -1;
    bool Previous = false;
    bool Next = false;
    bool Finish = false;
    bool NextDefault = false;
    bool FinishDefault = false;
    // Compares all six fields, so an unexpected button fails a test just as a wrong page does.
    bool operator==(const TState &) const = default;
};

// gtest uses this to print both states when a comparison fails, instead of raw bytes.
std::ostream &operator<<(std::ostream &os, const TState &s) {
    return os << "page " << s.Page << " prev " << s.Previous << " next " << s.Next << " finish "
              << s.Finish << " defaults " << s.NextDefault << s.FinishDefault;
}

// Needs a main form, so it must follow a successful GotoForm. Page stays -1 if the current panel
// is none of the three.
TState StateOf(TTestWizard &w) {
    TState s;
    TZOLTWizardMainForm *f = w.MainForm();
    for (int I = 0; I < 3; ++I)
        if (w.CurrPanel() == w.Pages[I])
            s.Page = I;
    s.Previous = f->bbnPrevious->Visible();
    s.Next = f->bbnNext->Visible();
    s.Finish = f->bbnFinish->Visible();
    s.NextDefault = f->bbnNext->Default();
    s.FinishDefault = f->bbnFinish->Default();
    return s;
}

TEST(ZOLTWizard, WalksThePagesWithTheRightButtons) {
    TTestWizard wizard(nullptr);
    EXPECT_EQ(wizard.CurrPanelIdx(), -1);
    ASSERT_TRUE(wizard.GotoForm(0));
    TZOLTWizardMainForm *form = wizard.MainForm();
    ASSERT_NE(form, nullptr);
    // The values follow the field order: page, Previous, Next, Finish, then which of Next and
    // Finish is the default button.
    EXPECT_EQ(StateOf(wizard), (TState{0, false, true, false, true, false}));
    // The page fills the page area; the others are hidden and belong nowhere.
    EXPECT_EQ(wizard.Pages[0]->parentWidget(), form->PageArea());
    EXPECT_EQ(wizard.Pages[0]->geometry(), QRect(QPoint(0, 0), form->PageArea()->size()));
    // The page area is what the margins leave: 549 - 97 - 6 = 446 wide and 317 - 49 - 9 = 259
    // high.
    EXPECT_EQ(form->PageArea()->geometry(), QRect(97, 9, 549 - 97 - 6, 317 - 49 - 9));
    EXPECT_EQ(wizard.Pages[1]->parentWidget(), nullptr);
    EXPECT_FALSE(wizard.Pages[1]->isVisible());

    EXPECT_TRUE(wizard.Next());
    EXPECT_EQ(StateOf(wizard), (TState{1, true, true, false, true, false}));
    // Leaving a page takes it out of the page area again, so only the current one has a parent.
    EXPECT_EQ(wizard.Pages[0]->parentWidget(), nullptr);
    EXPECT_TRUE(wizard.Next());
    EXPECT_EQ(StateOf(wizard), (TState{2, true, false, true, false, true}));
    // Moves past either end return false and leave the current page as it is.
    EXPECT_FALSE(wizard.Next());
    EXPECT_FALSE(wizard.GotoForm(-1));
    EXPECT_EQ(wizard.CurrPanelIdx(), 2);
    EXPECT_TRUE(wizard.Prev());
    EXPECT_EQ(StateOf(wizard).Page, 1);
    EXPECT_TRUE(wizard.Last());
    EXPECT_EQ(StateOf(wizard).Page, 2);
    EXPECT_EQ(wizard.Visited, QList<int>({0, 1, 2, 1, 2}));
}

TEST(ZOLTWizard, AnInvalidPageKeepsTheUserOnIt) {
    TTestWizard wizard(nullptr);
    wizard.GotoForm(0);
    wizard.Next();
    wizard.Pages[1]->Valid = false;
    EXPECT_FALSE(wizard.Next());
    // Going back asks the page too, so an invalid page blocks both directions.
    EXPECT_FALSE(wizard.Prev());
    EXPECT_EQ(StateOf(wizard).Page, 1);
    EXPECT_EQ(wizard.Pages[1]->parentWidget(), wizard.MainForm()->PageArea());
    wizard.Pages[1]->Valid = true;
    EXPECT_TRUE(wizard.Next());
}

TEST(ZOLTWizard, APartialListSkipsPagesUntilReset) {
    TTestWizard wizard(nullptr);
    wizard.SetPartialFormList({0, 2});
    wizard.GotoForm(0);
    EXPECT_TRUE(wizard.Next());
    // Page 2 is the second and last entry of the list, so it gets Finish although page 1 was never
    // shown.
    EXPECT_EQ(StateOf(wizard), (TState{2, true, false, true, false, true}));
    // With two entries in the list only the indexes 0 and 1 can be reached; 2 is refused even
    // though the wizard has a page 2.
    EXPECT_FALSE(wizard.GotoForm(2));
    // A page the wizard does not have is refused, and the list in use stays.
    EXPECT_THROW(wizard.SetPartialFormList({0, 3}), EListError);
    EXPECT_EQ(wizard.PartialPanelCount(), 2);
    wizard.PartialFormListReset();
    EXPECT_TRUE(wizard.GotoForm(1));
    EXPECT_EQ(StateOf(wizard), (TState{1, true, true, false, true, false}));
}

TEST(ZOLTWizard, FinishClosesWithOkWithoutAskingTheLastPage) {
    TTestWizard wizard(nullptr);
    // StartWizard does not return until the form is closed, so the clicks are queued beforehand
    // and run inside its event loop.
    QTimer::singleShot(0, [&] {
        TZOLTWizardMainForm *form = wizard.MainForm();
        QTest::mouseClick(form->bbnNext, Qt::LeftButton);
        QTest::mouseClick(form->bbnNext, Qt::LeftButton);
        // Set before the click on Finish: the wizard must close with success without calling
        // CheckValidity, and Checks stays at 0.
        wizard.Pages[2]->Valid = false;
        QTest::mouseClick(form->bbnFinish, Qt::LeftButton);
    });
    EXPECT_TRUE(wizard.StartWizard());
    EXPECT_EQ(wizard.Finished, 1);
    EXPECT_FALSE(wizard.Canceled());
    EXPECT_EQ(wizard.Pages[2]->Checks, 0);
    // Once the wizard has closed, the last page has been taken out of the main form as well.
    EXPECT_EQ(wizard.Pages[2]->parentWidget(), nullptr);
}

TEST(ZOLTWizard, CancelClosesWithoutOk) {
    TTestWizard wizard(nullptr);
    QTimer::singleShot(0, [&] { QTest::mouseClick(wizard.MainForm()->bbnCancel, Qt::LeftButton); });
    EXPECT_FALSE(wizard.StartWizard());
    EXPECT_TRUE(wizard.Canceled());
    EXPECT_EQ(wizard.CancelCount, 1);
    EXPECT_EQ(wizard.Finished, 0);
    // The controller still owns what it showed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(wizard.MainForm(), nullptr);
}

TEST(ZOLTWizard, TheControllerFreesItsPagesAndMainForm) {
    // Declared outside the block so that they outlive the wizard and can tell whether the widgets
    // were destroyed.
    QPointer<QWidget> page, form;
    {
        TTestWizard wizard(nullptr);
        // Page 1 sits inside the main form when the wizard goes, so two owners could claim it; it
        // must be deleted exactly once.
        wizard.GotoForm(1);
        page = wizard.Pages[1];
        form = wizard.MainForm();
        ASSERT_TRUE(page && form);
    }
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(form.isNull());
}

} // namespace
