/*
 * Runs the client's start-up, message loop and shut-down inside the test process and compares the
 * recorded steps and log messages with a fixed order. A run test hangs hooks on a TTestApp
 * (SetUpGlobals before initialisation, InLoop for work inside the message loop), calls Run and
 * then reads Steps() and the captured log. The step list, the application's forms and the globals
 * pointer are shared by the whole process, so the fixture resets them around each test. The
 * splash, the colour helper and the MDI window list are tested directly on widgets, without a run.
 */
#include "ZOLTAppTestSupport.h"
#include "ZOLTClientTestLog.h"

#include "uZOLTMDIWindowList.h"
#include "uZOLTUIHelper.h"

#include "KelLabelList.h"

#include "UI/Guard.h"
#include "UI/Printers.h"

#include "RTL/SysUtils.h"

#include "ExceptionText.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The program's application gives reports the system's printers.
TEST(TGuardedApplication, InstallsTheSystemPrintersForReports) {
    // The cast gives null both when no printer is installed and when one of another kind is, so
    // one check covers both.
    EXPECT_NE(dynamic_cast<TRptQtPrinter *>(ReportPrinter()), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Splash

TEST(TfrmZOLTSplash, AdvancesThroughTheFourStepsAndThenHighlightsNone) {
    TfrmZOLTSplash Splash;
    // The caption before the first advance is recorded too, so six advances give seven entries:
    // four steps and three empty ones.
    QStringList Seen{Splash.SelectedCaption()};
    for (int I = 0; I < 6; ++I) {
        Splash.IncSplashList();
        Seen << Splash.SelectedCaption();
    }
    EXPECT_EQ(Seen, (QStringList{"Initializing Plug-Ins", "Initializing Database",
                                 "Preparing Workspace", "Logging In", "", "", ""}));
    // Six advances leave the index at 4, not 6: it stops just past the last step, and further
    // calls change nothing.
    EXPECT_EQ(Splash.SelectedItem(), 4);
    // The step list counts from 1 and highlights nothing at 0.
    EXPECT_EQ(Splash.lstSteps->SelectedItem(), 0);
}

// ---------------------------------------------------------------------------------------------
// Start-up and shut-down

class ZOLTAppRunTest : public ::testing::Test {
protected:
    void SetUp() override { Steps().clear(); }
    void TearDown() override {
        // The main form is owned by the application, so it is unset before the next line destroys
        // it; otherwise the application would still name a freed form.
        Application().SetMainForm(nullptr);
        Application().DestroyOwnedComponents();
        // A start-up that failed leaves its globals behind, as the process would end.
        TZOLTGlobals *LeftOver = ZOLTGlobals();
        // Unregistered before the delete, so that a destructor asking for the globals finds none
        // rather than a half-destroyed object. After a complete run the pointer is already null
        // and the delete does nothing.
        SetZOLTGlobals(nullptr);
        delete LeftOver;
    }
    // The application owns the form: either the run's shut-down or TearDown frees it, so a test
    // must not delete it.
    TTestMainForm *MakeMainForm() {
        auto *Form = new TTestMainForm(&Application(), QStringLiteral("frmMain"));
        Application().SetMainForm(Form);
        return Form;
    }
};

// The brackets hold the splash caption at the moment of the step. They are empty once the splash
// has gone past its last step, and steps noted with no splash on screen have no brackets at all.
TEST_F(ZOLTAppRunTest, TheSplashShowsEachStepWhileTheGlobalsDoIt) {
    TTestApp App;
    // The hook receives the globals before they initialise, early enough for the class list to
    // decide which plug-ins get created.
    App.SetUpGlobals = [](TNotingGlobals &G) {
        G.PlugInClasses = {ZOLTGlobalsPlugInClassOf<TNotingPlugIn<1>>};
    };
    App.Run();
    // No main form: the message loop returns at once and the shut-down follows.
    EXPECT_EQ(Steps(), (QStringList{"OnNeedSplash", "OnInitCodeSite [Initializing Plug-Ins]",
                                    "DoInitPlugInClassList [Initializing Database]",
                                    "OnNeedEncryption [Initializing Database]",
                                    "OnNeedPersistedConfig [Initializing Database]",
                                    "OnNeedPlugInManager [Initializing Database]",
                                    "OnNeedLogin [Initializing Database]",
                                    "OnInitDatabaseLayer [Preparing Workspace]",
                                    "Login.InitConfig [Logging In]", "PlugIn1.Create [Logging In]",
                                    "PlugIn1.Initialize [Logging In]", "CreateMainForm []",
                                    "InitDatabase []", "OnFreeDatabaseLayer"}));
    EXPECT_EQ(App.Splash(), nullptr);
    EXPECT_EQ(ZOLTGlobals(), nullptr);
}

TEST_F(ZOLTAppRunTest, WithoutASplashStartUpGoesOnAlike) {
    TTestApp App;
    // One step from the globals' initialisation and one from after the main form's creation stand
    // for the whole start-up.
    App.WithSplash = false;
    App.Run();
    EXPECT_TRUE(Steps().contains(QStringLiteral("OnInitDatabaseLayer")));
    EXPECT_TRUE(Steps().contains(QStringLiteral("InitDatabase")));
}

TEST_F(ZOLTAppRunTest, AFailureWhileTheGlobalsInitialiseEndsRunBeforeAnyWindowOrShutDownStep) {
    TTestMainForm *MainForm = MakeMainForm();
    TLogCapture Log;
    TTestApp App;
    // Without an encryption object the globals' initialisation asserts, and the exception leaves
    // Run.
    App.SetUpGlobals = [](TNotingGlobals &G) { G.GiveEncryption = false; };
    EXPECT_EQ(MessageOf([&] { App.Run(); }),
              QStringLiteral("EAssertionFailed: Encryption cannot be nil"));
    EXPECT_FALSE(Steps().contains(QStringLiteral("CreateMainForm")));
    EXPECT_FALSE(MainForm->isVisible());
    EXPECT_TRUE(Log.Messages().isEmpty()) << Log.Messages().join(QLatin1Char('|')).toStdString();
    // Run was left before its shut-down, so the globals are still registered; TearDown frees them.
    EXPECT_NE(ZOLTGlobals(), nullptr);
}

TEST_F(ZOLTAppRunTest, ClosingTheMainFormTakesTheClientDownInItsFixedOrder) {
    // A QPointer turns null when its form is destroyed, so both forms can be checked after the run
    // without touching freed memory.
    QPointer<TTestMainForm> MainForm = MakeMainForm();
    MainForm->RefuseCloses = 1;
    QPointer<TTestForm> Other = new TTestForm(&Application(), QStringLiteral("frmOther"));
    Other->show();
    TLogCapture Log;
    TCaughtExceptions Caught;
    QObject Thrower;
    TTestApp App;
    App.InLoop = [&] {
        // Raised inside the loop: shown by the application's handler, the abort silently,
        // and the loop goes on.
        QTimer::singleShot(0, [] { throw Exception(QStringLiteral("boom")); });
        // Abort raises an exception as well, but one that is not shown, which is why only "boom"
        // is expected among the caught messages below.
        QTimer::singleShot(0, [] { Abort(); });
        // The first close is refused and the loop goes on; the second ends it.
        QTimer::singleShot(0, [&] { MainForm->close(); });
        // The delay puts this after the zero timers, so the first close has already been refused;
        // the form still being visible proves it.
        QTimer::singleShot(20, [&] {
            EXPECT_TRUE(MainForm->isVisible());
            MainForm->close();
        });
    };
    App.Run();

    EXPECT_EQ(Caught.Messages, QStringList{QStringLiteral("boom")});
    const QStringList Messages = Log.Messages();
    QStringList Expected{"Calling InitDatabase", "Calling FreeSplash"};
    Expected << ShutDownMessages();
    EXPECT_TRUE(InOrder(Messages, Expected)) << Messages.join(QLatin1Char('|')).toStdString();
    // Every form went before the plug-in libraries were let go.
    const QList<int> At = PositionsOf(
        Messages, {"Calling Application.Run", "Form destroyed: frmOther", "Form destroyed: frmMain",
                   "Calling ZOLTGlobals.PlugInManager.ReleaseKeepLoaded"});
    // Both forms must go after the loop was entered and before the libraries are released. The
    // order between the two forms is left open, as At[1] and At[2] are not compared.
    EXPECT_TRUE(At[0] < At[1] && At[0] < At[2] && At[1] < At[3] && At[2] < At[3])
        << Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(MainForm);
    EXPECT_FALSE(Other);
    EXPECT_EQ(Application().ComponentCount(), 0);
    EXPECT_EQ(ZOLTGlobals(), nullptr);
    EXPECT_TRUE(Application().ShowHint());
}

TEST_F(ZOLTAppRunTest, TheMainFormIsTheFirstReceiverOfTheMessageBus) {
    TTestMainForm *MainForm = MakeMainForm();
    TTestApp App;
    // A plain pointer into the globals, valid only while they live. It is therefore read inside
    // the loop and not after Run, which frees them.
    TZOLTMessageReceiverList *Bus = nullptr;
    App.SetUpGlobals = [&](TNotingGlobals &G) { Bus = G.MessageReceiverList.get(); };
    App.InLoop = [&] {
        ASSERT_EQ(Bus->Count(), 1);
        // The cast moves the pointer to the form's interface part, which is the address the bus
        // holds.
        EXPECT_EQ(Bus->Items(0), static_cast<IZOLTMessageReceiver *>(MainForm));
        // Ends the message loop; without it Run would not return.
        MainForm->close();
    };
    App.Run();
}

// ---------------------------------------------------------------------------------------------
// UI helper

class TTestEdit : public QLineEdit, public TControl {
public:
    // QLineEdit is the first base and so already constructed when TControl receives this object as
    // its widget.
    TTestEdit()
        : QLineEdit(nullptr)
        , TControl(nullptr, this) {}
};

// Reads the colour through the widget's own foreground role, so the result follows whichever
// palette entry the widget uses for its text.
QColor TextColor(const QWidget &Widget) {
    return Widget.palette().color(Widget.foregroundRole());
}

TEST(TZOLTUIHelper, HighlightsTheEnteredControlOnlyWhenSwitchedOn) {
    TZOLTUIHelper Helper;
    TTestEdit Edit;
    Edit.SetColor(clAqua);
    const QColor Text = TextColor(Edit);
    // Recognisable start values: with the highlight off, EnterControl must leave both variables as
    // they are.
    TColor OldBackground = 12345;
    TColor OldFont = 67890;

    Helper.EnterControl(&Edit, OldBackground, OldFont);
    EXPECT_EQ(Edit.Color(), clAqua);
    EXPECT_EQ(OldBackground, 12345);
    EXPECT_EQ(OldFont, 67890);

    Helper.SetHighlight(true);
    Helper.SetHighlightBackground(clYellow);
    Helper.SetHighlightFont(clRed);
    Helper.EnterControl(&Edit, OldBackground, OldFont);
    EXPECT_EQ(Edit.Color(), clYellow);
    EXPECT_EQ(TextColor(Edit), QColor(Qt::red));
    // EnterControl hands the previous colours to the caller, and ExitControl gets them back to
    // restore; the helper is not asked to remember them.
    EXPECT_EQ(OldBackground, clAqua);
    Helper.ExitControl(&Edit, OldBackground, OldFont);
    EXPECT_EQ(Edit.Color(), clAqua);
    EXPECT_EQ(TextColor(Edit), Text);

    // Switched off between entering and leaving: nothing is restored.
    Helper.EnterControl(&Edit, OldBackground, OldFont);
    Helper.SetHighlight(false);
    Helper.ExitControl(&Edit, OldBackground, OldFont);
    // The control keeps the highlight colour, because ExitControl does nothing while the switch is
    // off, even for a control entered while it was on.
    EXPECT_EQ(Edit.Color(), clYellow);
}

TEST(TZOLTUIHelper, GivesTreesTheHighlightColoursAsTheirSelectionColours) {
    TZOLTUIHelper Helper;
    // The highlight switch stays off in this test: trees take the colours regardless of it.
    Helper.SetHighlightBackground(clNavy);
    Helper.SetHighlightFont(clWhite);
    QTreeView First;
    QTreeView Second;
    Helper.SetTreeListColors({&First, &Second});
    for (const QTreeView *Tree : {&First, &Second}) {
        EXPECT_EQ(Tree->palette().color(QPalette::Active, QPalette::Highlight), QColor(0, 0, 0x80));
        EXPECT_EQ(Tree->palette().color(QPalette::Active, QPalette::HighlightedText),
                  QColor(Qt::white));
    }
}

// ---------------------------------------------------------------------------------------------
// MDI window list

class ZOLTMDIWindowListTest : public ::testing::Test {
protected:
    void SetUp() override {
        FMain.resize(800, 600);
        FArea = new QMdiArea(&FMain);
        FArea->resize(800, 600);
        // An entry of the menu's own, which the window list must keep in first place and never
        // remove.
        FMenu.addAction(QStringLiteral("&Cascade"));
    }
    // The area wraps the form in a sub-window, so the form's parentWidget() is the QMdiSubWindow
    // that the tests activate or delete.
    QWidget *AddForm(const QString &Caption) {
        auto *Form = new QWidget;
        Form->setWindowTitle(Caption);
        FArea->addSubWindow(Form)->show();
        return Form;
    }
    // A checked entry gets " *" at its end, which lets one string comparison cover text, order and
    // check mark.
    QStringList Captions() const {
        QStringList Result;
        for (const QAction *Action : FMenu.actions())
            Result << Action->text() + (Action->isChecked() ? QStringLiteral(" *") : QString());
        return Result;
    }
    QWidget FMain;
    QMdiArea *FArea = nullptr;
    QMenu FMenu;
};

TEST_F(ZOLTMDIWindowListTest, NumbersTheFormsEachTimeTheWindowMenuOpens) {
    TZOLTMDIWindowList List(&FMenu, 20, &FMain);
    QList<QWidget *> Forms;
    for (int I = 1; I <= 12; ++I)
        List.Add(Forms.emplace_back(AddForm(QStringLiteral("Form %1").arg(I))));
    FArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(Forms[2]->parentWidget()));
    Q_EMIT FMenu.aboutToShow();
    // Opened twice on purpose: the entries must be rebuilt, not added again, so there are still 13
    // captions.
    Q_EMIT FMenu.aboutToShow();
    EXPECT_EQ(Captions(),
              (QStringList{"&Cascade", "&1 - Form 1", "&2 - Form 2", "&3 - Form 3 *", "&4 - Form 4",
                           "&5 - Form 5", "&6 - Form 6", "&7 - Form 7", "&8 - Form 8",
                           "&9 - Form 9", "1&0 - Form 10", "11 - Form 11", "12 - Form 12"}));

    // A form that left, and one freed without leaving, are not listed.
    List.Delete(Forms[0]);
    // Deleting the sub-window takes its form along, without the list being told through Delete.
    delete Forms[1]->parentWidget();
    Q_EMIT FMenu.aboutToShow();
    EXPECT_EQ(Captions().mid(0, 3), (QStringList{"&Cascade", "&1 - Form 3 *", "&2 - Form 4"}));
    // Twelve forms less the one taken out and the one freed leave ten, and the numbering closes
    // up, so Form 3 is now entry 1.
    EXPECT_EQ(List.Count(), 10);

    // Choosing an entry brings its form to the front.
    List.MenuItems(1)->trigger();
    // MenuItems counts from 0, so index 1 is the entry "&2 - Form 4", whose form is Forms[3].
    EXPECT_EQ(FArea->activeSubWindow()->widget(), Forms[3]);
}

TEST_F(ZOLTMDIWindowListTest, ListsNoMoreThanItsMaximumAndTakesItsEntriesAlongWhenFreed) {
    auto List = std::make_unique<TZOLTMDIWindowList>(&FMenu, 3, &FMain);
    for (int I = 1; I <= 5; ++I)
        List->Add(AddForm(QStringLiteral("Form %1").arg(I)));
    Q_EMIT FMenu.aboutToShow();
    // Five forms with a maximum of 3 give three entries, plus the menu's own "&Cascade".
    EXPECT_EQ(Captions().size(), 4);
    // Keeps the first four words, "&3 - Form 3", so a check mark on the entry would not matter.
    EXPECT_EQ(Captions().last().section(QLatin1Char(' '), 0, 3), QStringLiteral("&3 - Form 3"));
    List.reset();
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("&Cascade")});
    // Opening the menu after the list is gone must neither reach the freed list nor bring entries
    // back.
    Q_EMIT FMenu.aboutToShow();
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("&Cascade")});
}

// Entries 1 to 9 use their digit as the accelerator and entry 10 uses its 0. From 11 on the ten
// digits are taken, so the captions have none.
TEST(TZOLTMDIWindowList, CaptionsCarryTheAcceleratorUpToTheTenthEntry) {
    const struct {
        int Number;
        const char *Caption;
    } Cases[] = {{1, "&1 - X"}, {9, "&9 - X"}, {10, "1&0 - X"}, {11, "11 - X"}, {20, "20 - X"}};
    for (const auto &Case : Cases)
        EXPECT_EQ(TZOLTMDIWindowList::MenuCaption(Case.Number, QStringLiteral("X")),
                  QString::fromLatin1(Case.Caption));
}

} // namespace
