/*
 * Opens real windows and checks how the base form blocks, shows, places, stores and closes them,
 * and how numbered messages and balloons reach them. TfrmNoting records its clicks and messages,
 * and many tests open one or more of them and read those records. The fixture creates owner, main
 * window and globals in SetUp and takes them down so that the windows go while the globals still
 * exist. Closing and freeing are separate steps: a closed window is as a rule freed when messages
 * are next processed, so tests call ProcessMessages before they look for its end. The tests of
 * stored bounds work from the screen's real work area, so their numbers are offsets from it.
 */
#include "ZOLTClientTestGlobals.h"

#include "uZOLTEmptyBox.h"
#include "uZOLTForm.h"
#include "uZOLTFrame.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMDIWindowList.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageQueue.h"
#include "uZOLTUIHelper.h"

#include "uZOLTDataList.h"
#include "uZOLTMessageInclude.h"

#include "UI/Forms.h"

#include "RTL/SysUtils.h"

#include "UiTestSupport.h"

#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with two edits and a button, noting the numbered messages it receives.
class TfrmNoting : public TfrmZOLTForm {
public:
    // AName becomes the label in front of each noted message, so that the records of two windows
    // can be told apart.
    explicit TfrmNoting(TComponent *AOwner, QString AName = {})
        : TfrmZOLTForm(AOwner)
        , Label(std::move(AName)) {
        Edit1 = new QLineEdit(this);
        Edit1->setGeometry(10, 10, 100, 20);
        Edit2 = new QLineEdit(this);
        Edit2->setGeometry(10, 40, 100, 20);
        Button = new QPushButton(QStringLiteral("Go"), this);
        Button->setGeometry(10, 70, 80, 25);
        QObject::connect(Button, &QPushButton::clicked, [this] { ++Clicks; });
    }

    // A message is noted as label:number:param1:param2, for instance A:29:42:0. OnMessage runs
    // last because it may close windows, and by then the entry has been made.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        Received << QStringLiteral("%1:%2:%3:%4").arg(Label).arg(Msg).arg(Param1).arg(Param2);
        if (OnMessage)
            OnMessage(Msg);
    }

    QString Label;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QPushButton *Button;
    int Clicks = 0;
    QStringList Received;
    std::function<void(int)> OnMessage;
};

// Behaves like TfrmNoting and differs in its class name, by which windows are looked up and
// addressed.
class TfrmOther : public TfrmNoting {
public:
    using TfrmNoting::TfrmNoting;
};

// A window that asks for a client area, with a layout whose own wish is far smaller.
class TfrmSized : public TfrmZOLTForm {
public:
    TfrmSized(TComponent *AOwner, QSize Asked)
        : TfrmZOLTForm(AOwner) {
        // The layout holds a single edit, so its own size hint is small. The client size set after
        // it is the one the window has to open with.
        auto *Layout = new QVBoxLayout(this);
        Layout->addWidget(new QLineEdit(this));
        SetClientWidth(Asked.width());
        SetClientHeight(Asked.height());
    }
};

class TfraNoting : public TZOLTFrame {
public:
    using TZOLTFrame::TZOLTFrame;
    // Notes the number alone and does not pass the message on to the inherited handler.
    void HandMessage(TObject *, int Msg, TZOLTMessageParam, TZOLTMessageParam) override {
        Received << Msg;
    }
    QList<int> Received;
};

class TfrmMain : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
};

// The MDI main window and the globals of the tests, made as the program makes them; every
// window is owned by the fixture's owner and freed with it.
class ZOLTFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Owner = std::make_unique<TComponent>();
        Main = TfrmZOLTForm::Create<TfrmMain>(Owner.get());
        // The MDI style is set before the window is shown, so that the client area is there when a
        // test opens its first child.
        Main->SetFormStyle(TFormStyle::fsMDIForm);
        Main->SetBounds(0, 0, 800, 600);
        Application().SetMainForm(Main);
        Main->Show();
        // The fixture owns the globals; SetZOLTGlobals only makes them known to the library. That
        // is why TearDown both clears the pointer and frees the object.
        Globals.reset(CreateZOLTGlobals<TNotingGlobals>(nullptr, nullptr));
        SetZOLTGlobals(Globals.get());
    }
    void TearDown() override {
        // Freeing the owner takes the windows with it while the globals, with the message bus the
        // windows are on, still exist. Events left over are processed next, and the global pointer
        // is cleared before its object is freed.
        Owner.reset();
        Application().SetMainForm(nullptr);
        Application().ProcessMessages();
        SetZOLTGlobals(nullptr);
        Globals.reset();
    }

    std::unique_ptr<TComponent> Owner;
    TfrmMain *Main = nullptr;
    std::unique_ptr<TNotingGlobals> Globals;
};

// Simulated modality: the stack of one handler.

class ZOLTFormHandlerTest : public ZOLTFormTest {
protected:
    void SetUp() override {
        ZOLTFormTest::SetUp();
        Owning = TfrmZOLTForm::Create<TfrmNoting>(Owner.get(), QStringLiteral("owner"));
        // Owning is the window behind the simulated modal ones. The handler blocks it while any of
        // them is open but does not count it, so Count is 0 when it is the only one left.
        Handler.SetMainForm(Owning);
        ShowActive(*Owning);
    }

    // ClassFormShow returns while the window is still open, unlike with an app-modal window, so
    // the test carries on with the window it gets.
    TfrmNoting *OpenSimModal(const QString &Name) {
        auto *F = TfrmZOLTForm::CreateSimModal<TfrmNoting>(Owner.get(), &Handler, Name);
        F->ClassFormShow();
        return F;
    }

    // As a member the handler lives until after TearDown, where the windows that refer to it are
    // freed.
    TZOLTFormHandler Handler;
    TfrmNoting *Owning = nullptr;
};

TEST_F(ZOLTFormHandlerTest, EachNewWindowDisablesTheOthersAndClosingEnablesTheOneBelow) {
    TfrmNoting *A = OpenSimModal(QStringLiteral("A"));
    EXPECT_FALSE(Owning->FormEnabled());
    EXPECT_TRUE(A->FormEnabled());

    TfrmNoting *B = OpenSimModal(QStringLiteral("B"));
    EXPECT_FALSE(Owning->FormEnabled());
    EXPECT_FALSE(A->FormEnabled());
    EXPECT_TRUE(B->FormEnabled());
    // The windows are kept in the order of opening, so A is at 0 and B, the one on top, at 1.
    ASSERT_EQ(Handler.Count(), 2);
    EXPECT_EQ(Handler.Items(1), B);

    QPointer<TfrmNoting> ClosedB = B;
    B->Close();
    Application().ProcessMessages();
    EXPECT_TRUE(ClosedB.isNull()) << "a base form frees itself when it closes";
    EXPECT_TRUE(A->FormEnabled());
    EXPECT_FALSE(Owning->FormEnabled());

    A->Close();
    Application().ProcessMessages();
    EXPECT_TRUE(Owning->FormEnabled());
    EXPECT_EQ(Handler.Count(), 0);
}

TEST_F(ZOLTFormHandlerTest, ABlockedWindowTakesNoClicksKeysOrFocusAndSendsTheUserOn) {
    // The focus is put on Edit1 first, so that there is a place for it to return to when the
    // window is released at the end.
    Owning->Edit1->setFocus();
    TfrmNoting *A = OpenSimModal(QStringLiteral("A"));
    // The question is which widget holds the focus within its own window; hasFocus would be false
    // anyway while another window is active.
    EXPECT_EQ(Owning->focusWidget(), Owning->ZOLTEmptyBox) << "the focus is parked";

    QTest::mouseClick(Owning->Button, Qt::LeftButton);
    EXPECT_EQ(Owning->Clicks, 0) << "the click must not reach the blocked window's button";
    EXPECT_TRUE(QTest::qWaitForWindowActive(A)) << "the click brings the blocking window up";

    // QTest sends these keys straight to the edit, so it is the blocked window that has to stop
    // them.
    QTest::keyClicks(Owning->Edit2, QStringLiteral("abc"));
    EXPECT_TRUE(Owning->Edit2->text().isEmpty());
    // Neither the Tab key nor a click may take the focus out of the empty box while the window is
    // blocked.
    QTest::keyClick(Owning->ZOLTEmptyBox, Qt::Key_Tab);
    QTest::mouseClick(Owning->Edit2, Qt::LeftButton);
    Application().ProcessMessages();
    EXPECT_EQ(Owning->focusWidget(), Owning->ZOLTEmptyBox);

    A->Close();
    Application().ProcessMessages();
    ShowActive(*Owning);
    EXPECT_TRUE(Owning->Edit1->hasFocus()) << "the focus goes back where it was";
    QTest::mouseClick(Owning->Button, Qt::LeftButton);
    EXPECT_EQ(Owning->Clicks, 1);
}

TEST_F(ZOLTFormHandlerTest, ABlockedWindowRefusesToCloseAndStaysWithItsHandler) {
    TfrmNoting *A = OpenSimModal(QStringLiteral("A"));
    TfrmNoting *B = OpenSimModal(QStringLiteral("B"));

    // The refusal is an EAbort out of Close and not a silent return, so code after the call does
    // not run as if the window had gone.
    EXPECT_THROW(A->Close(), EAbort);
    Application().ProcessMessages();
    EXPECT_TRUE(A->Visible());
    EXPECT_EQ(Handler.IndexOf(A), 0);

    // Once B has gone, A is the top window again and closes; then the owner is back.
    B->Close();
    // The window below is enabled within Close itself. Only the freeing waits for messages, so
    // ProcessMessages is not needed before these checks.
    EXPECT_TRUE(A->FormEnabled());
    A->Close();
    EXPECT_TRUE(Owning->FormEnabled());
}

TEST_F(ZOLTFormHandlerTest, CloseAllWindowsStopsAtAWindowThatRefuses) {
    TfrmNoting *A = OpenSimModal(QStringLiteral("A"));
    // A is the lower window. CloseAllWindows works from the top down, so B closes first, then A
    // refuses and the run ends with one window left and the answer false.
    A->OnCloseQuery = [](TObject *, bool &CanClose) { CanClose = false; };
    QPointer<TfrmNoting> B = OpenSimModal(QStringLiteral("B"));

    EXPECT_FALSE(Handler.CloseAllWindows());
    // B is already freed when CloseAllWindows returns, without a call to ProcessMessages here.
    EXPECT_TRUE(B.isNull());
    EXPECT_EQ(Handler.Count(), 1);

    A->OnCloseQuery = nullptr;
    EXPECT_TRUE(Handler.CloseAllWindows());
    EXPECT_TRUE(Owning->FormEnabled());
}

TEST_F(ZOLTFormHandlerTest, TheApplicationsMainWindowIsDisabledAsAWindow) {
    auto *AppMain = TfrmZOLTForm::Create<TfrmNoting>(Owner.get());
    Application().SetMainForm(AppMain);
    TZOLTFormHandler MainHandler;
    MainHandler.SetMainForm(AppMain);
    auto *Dialog = TfrmZOLTForm::CreateSimModal<TfrmNoting>(Owner.get(), &MainHandler);
    Dialog->ClassFormShow();

    // The application's main form is disabled as a widget: isEnabled turns false while FormEnabled
    // stays true. It is the reverse of the owner window in the other tests, where FormEnabled is
    // the flag that changes.
    EXPECT_FALSE(AppMain->isEnabled());
    EXPECT_TRUE(AppMain->FormEnabled());
    Dialog->Close();
    EXPECT_TRUE(AppMain->isEnabled());
}

// Showing and closing by style.

TEST_F(ZOLTFormTest, AnAppModalWindowAnswersWhetherItClosedWithOk) {
    for (const TModalResult Result : {mrOk, mrCancel}) {
        auto *Dialog = TfrmZOLTForm::CreateAppModal<TfrmNoting>(Owner.get());
        EXPECT_EQ(Dialog->BorderStyle(), TFormBorderStyle::bsDialog);
        QPointer<TfrmNoting> Gone = Dialog;
        // ClassFormShow runs the modal loop and does not return until a result is set, so the
        // result is set from a shot that fires inside the loop. The form is looked up from its
        // button, as a click handler would have to do it.
        QTimer::singleShot(0, Dialog, [Dialog, Result] {
            SetFormModalResult(GetParentForm(Dialog->Button), Result);
        });
        EXPECT_EQ(Dialog->ClassFormShow(), Result == mrOk);
        Application().ProcessMessages();
        EXPECT_TRUE(Gone.isNull());
    }
}

TEST_F(ZOLTFormTest, ClosingAModalBoxLeavesTheWindowThatOpenedItInFront) {
    Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main));
    auto *Earlier = TfrmZOLTForm::CreateMDI<TfrmOther>(Owner.get());
    auto *Opener = TfrmZOLTForm::CreateMDI<TfrmNoting>(Owner.get());
    // Opener is made the active child and this is checked, so that a different window in front at
    // the end can only come from closing the box.
    Main->ClientHandle()->setActiveSubWindow(Opener->SubWindow());
    Application().ProcessMessages();
    ASSERT_EQ(Main->ActiveMDIChild(), Opener);
    auto *Box = TfrmZOLTForm::CreateAppModal<TfrmNoting>(Owner.get());
    QTimer::singleShot(0, Box, [Box] { SetFormModalResult(Box, mrCancel); });
    Box->ClassFormShow();
    Application().ProcessMessages();
    EXPECT_EQ(Main->ActiveMDIChild(), Opener) << "not the one opened before it";
    EXPECT_NE(Main->ActiveMDIChild(), Earlier);
}

TEST_F(ZOLTFormTest, MDIWindowsAreCentredListedAndFoundByClassName) {
    TZOLTMDIWindowList List(nullptr, 9, Main);
    Globals->MDIWindowList = &List;
    // List is a local while the globals outlive it. The guard is declared after List and so runs
    // before List is destroyed, even when an ASSERT leaves the test early.
    const auto Restore = qScopeGuard([this] { Globals->MDIWindowList = nullptr; });

    // Starts with a window in it, to show that a search without a hit sets it to null.
    TForm *Found = Main;
    EXPECT_FALSE(ShowExistingWindow(QStringLiteral("TfrmNoting"), Found));
    EXPECT_EQ(Found, nullptr);

    auto *Child = TfrmZOLTForm::CreateMDI<TfrmNoting>(Owner.get());
    ASSERT_NE(Child->SubWindow(), nullptr);
    EXPECT_TRUE(Child->Visible());
    const QRect Client = MainFormMDIRect();
    // Positions count from the corner of the MDI area, so centring is half of the room left over
    // in each direction.
    EXPECT_EQ(Child->Left(), (Client.width() - Child->Width()) / 2);
    EXPECT_EQ(Child->Top(), (Client.height() - Child->Height()) / 2);
    EXPECT_EQ(List.Count(), 1);

    auto *Other = TfrmZOLTForm::CreateMDI<TfrmOther>(Owner.get());
    // Other was opened last and is in front here, so Child being active afterwards shows that the
    // call raises the window as well as finding it.
    EXPECT_TRUE(ShowExistingWindow(QStringLiteral("TfrmNoting"), Found));
    EXPECT_EQ(Found, Child);
    EXPECT_EQ(Main->ActiveMDIChild(), Child);
    EXPECT_FALSE(ShowExistingWindow(QStringLiteral("tfrmnoting"))) << "names match exactly";

    int Calls = 0;
    // The callback is asked about windows of the given class, and its last parameter becomes the
    // answer of GetExistingWindow. One call is expected, since only Other is of that class.
    EXPECT_TRUE(GetExistingWindow(QStringLiteral("TfrmOther"), [&](TForm *F, bool &, bool &Result) {
        ++Calls;
        Result = F == Other;
    }));
    EXPECT_EQ(Calls, 1);

    Child->Close();
    Application().ProcessMessages();
    // Closing Child took it off the list, and Other is what remains.
    EXPECT_EQ(List.Count(), 1);
}

TEST_F(ZOLTFormTest, AnMDIWindowOpensWithTheClientAreaItAskedForCutToTheArea) {
    const QRect Area = MainFormMDIRect();
    // -1 in Shown marks a side on which more was asked for than the area holds. There the frame,
    // and not the client area, has to match the area: 300 by twice the area's height opens with a
    // client width of 300 and a frame exactly as high as the area.
    const struct {
        QSize Asked;
        QSize Shown; // the client area
    } Cases[] = {
        {{400, 300}, {400, 300}},
        {{Area.width() * 2, 200}, {-1, 200}},
        {{300, Area.height() * 2}, {300, -1}},
    };
    for (const auto &C : Cases) {
        auto *Child = TfrmZOLTForm::CreateMDI<TfrmSized>(Owner.get(), C.Asked);
        Application().ProcessMessages();
        const QRect Frame = Child->BoundsRect();
        // The frame with its borders and title bar has to lie inside the area, not just the client
        // part.
        EXPECT_TRUE(Area.contains(Frame)) << C.Asked.width() << "x" << C.Asked.height();
        if (C.Shown.width() >= 0)
            EXPECT_EQ(Child->ClientWidth(), C.Shown.width());
        else
            EXPECT_EQ(Frame.width(), Area.width());
        if (C.Shown.height() >= 0)
            EXPECT_EQ(Child->ClientHeight(), C.Shown.height());
        else
            EXPECT_EQ(Frame.height(), Area.height());
        EXPECT_GT(Frame.height(), Child->ClientHeight()) << "a title bar above the client area";
        delete Child;
    }
}

TEST_F(ZOLTFormTest, MaximisingAnMDIChildFillsTheAreaWithoutTheMaximisedState) {
    auto *Child = TfrmZOLTForm::CreateMDI<TfrmNoting>(Owner.get());
    Child->SetWindowState(TWindowState::wsMaximized);
    EXPECT_EQ(Child->WindowState(), TWindowState::wsNormal);
    EXPECT_EQ(Child->BoundsRect(), MainFormMDIRect());

    // The title bar's button takes the same way, once the sub-window has finished.
    Child->SetBounds(5, 5, 200, 150);
    // This goes through Qt's own sub-window and not through the form. The form has to turn the
    // maximised state into plain bounds afterwards, which is why the test waits before reading
    // them.
    Child->SubWindow()->showMaximized();
    QTest::qWait(20);
    EXPECT_EQ(Child->WindowState(), TWindowState::wsNormal);
    EXPECT_EQ(Child->BoundsRect(), MainFormMDIRect());

    // A window outside the MDI area keeps the real maximised state; only MDI children are given
    // bounds in its place.
    auto *Normal = TfrmZOLTForm::Create<TfrmNoting>(Owner.get());
    Normal->Show();
    Normal->SetWindowState(TWindowState::wsMaximized);
    EXPECT_EQ(Normal->WindowState(), TWindowState::wsMaximized);
}

TEST_F(ZOLTFormTest, ASizeableMDIWindowStartsFillingTheArea) {
    // CreateMDI centres a window at its own size, while this one has to cover the area without any
    // call to SetBounds.
    auto *Child = TfrmZOLTForm::CreateMDISizeable<TfrmNoting>(Owner.get());
    EXPECT_TRUE(Child->Sizeable());
    EXPECT_EQ(Child->BoundsRect(), MainFormMDIRect());
}

TEST_F(ZOLTFormTest, AnEmbeddedWindowLivesInItsControl) {
    QPointer<TfrmNoting> Host = TfrmZOLTForm::Create<TfrmNoting>(Owner.get());
    auto *Panel = new TFrame(Host);
    Panel->SetParent(Host);
    // Panel both owns the window and is its parent widget. Deleting Host therefore takes Panel and
    // Inner along, with no close of their own.
    QPointer<TfrmNoting> Inner = TfrmZOLTForm::CreateEmbedded<TfrmNoting>(Panel);
    EXPECT_EQ(Inner->Owner(), Panel);
    EXPECT_EQ(Inner->parentWidget(), Panel);
    EXPECT_EQ(TopFormOf(Inner->Edit1), Host);
    EXPECT_TRUE(Inner->ClassFormShow());
    delete Host;
    EXPECT_TRUE(Inner.isNull());
}

// Stored bounds.

TEST(ZOLTFormPosTest, WriteFormPosPacksLeftTopWidthAndHeight) {
    TComponent Owner;
    auto *F = TfrmZOLTForm::Create<TfrmNoting>(&Owner);
    struct TCase {
        QRect Bounds;
        int Position;
        int Size;
    };
    // The high 16 bits hold left or width, the low 16 top or height: 12 and 34 pack to 786466. A
    // negative left or top is stored as 0, so the window at -5, -3 gives position 0 while its size
    // stays 400 by 300.
    for (const TCase &C : {TCase{{-5, -3, 400, 300}, 0, 400 << 16 | 300},
                           TCase{{12, 34, 640, 480}, 12 << 16 | 34, 640 << 16 | 480}}) {
        F->SetBounds(C.Bounds.x(), C.Bounds.y(), C.Bounds.width(), C.Bounds.height());
        int Size = 0;
        int Position = 0;
        // Size comes before position in the parameters, here and in ReadFormPos. Both are plain
        // ints, so the compiler does not notice a swap.
        WriteFormPos(F, Size, Position);
        EXPECT_EQ(Position, C.Position) << C.Bounds.x();
        EXPECT_EQ(Size, C.Size) << C.Bounds.x();
    }
}

TEST(ZOLTFormPosTest, ReadFormPosKeepsTheWindowOnAVisibleScreen) {
    TComponent Owner;
    auto *F = TfrmZOLTForm::Create<TfrmNoting>(&Owner);
    const QRect Work = Screen().WorkAreaRect();
    const auto Pack = [](int High, int Low) { return High << 16 | Low; };
    struct TCase {
        const char *What;
        int Size;
        int Position;
        QRect Expected;
    };
    // QRect's right() is left + width - 1, so the expected corners are worked out from left and
    // width. At right() - 100 only 101 columns remain for a width of 300, and the window moves
    // left until it ends at the edge. A position far beyond the screen ends up in the same corner.
    const TCase Cases[] = {
        {"stored as it was", Pack(300, 200), Pack(Work.left() + 10, Work.top() + 20),
         QRect(Work.left() + 10, Work.top() + 20, 300, 200)},
        {"larger than the area: cut", Pack(Work.width() + 50, Work.height() + 40),
         Pack(Work.left(), Work.top()), Work},
        {"past the right and bottom: moved back", Pack(300, 200),
         Pack(Work.right() - 100, Work.bottom() - 50),
         QRect(Work.left() + Work.width() - 300, Work.top() + Work.height() - 200, 300, 200)},
        {"on a screen that is not there", Pack(300, 200), Pack(30000, 20000),
         QRect(Work.left() + Work.width() - 300, Work.top() + Work.height() - 200, 300, 200)},
    };
    for (const TCase &C : Cases) {
        // The bounds are reset for each case, so that a result left from the case before cannot
        // pass.
        F->SetBounds(1, 1, 100, 100);
        ReadFormPos(F, C.Size, C.Position);
        EXPECT_EQ(F->BoundsRect(), C.Expected) << C.What;
    }

    F->SetBounds(1, 1, 320, 240);
    // -1 for both values means that nothing is stored. The window keeps its 320 by 240 and is
    // centred on the whole screen, not on the work area.
    ReadFormPos(F, -1, -1);
    const QPoint Centre = CenterRectInRect(Screen().ScreenRect(), QRect(0, 0, 320, 240));
    EXPECT_EQ(F->BoundsRect(), QRect(Centre, QSize(320, 240))) << "nothing stored: centred";
}

TEST_F(ZOLTFormTest, ReadFormPosKeepsAnMDIWindowInsideTheArea) {
    auto *Child = TfrmZOLTForm::CreateMDI<TfrmNoting>(Owner.get());
    const QRect Client = MainFormMDIRect();
    // The size is 200 by 100. The left edge, 500 past the area's width, is pulled back to width -
    // 200, while the top of 10 fits and is kept.
    ReadFormPos(Child, 200 << 16 | 100, (Client.width() + 500) << 16 | 10);
    EXPECT_EQ(Child->BoundsRect(), QRect(Client.width() - 200, 10, 200, 100));
}

// A data list kept in a map by name and user, standing in for the database.
class TMapDataList : public TZOLTDataListDB {
public:
    using TZOLTDataListDB::TZOLTDataListDB;
    // Static, because a new list object is made for each request and what one writes another has
    // to read. It also outlives the test, so the test clears it before use.
    static QMap<QString, QString> &Store() {
        static QMap<QString, QString> S;
        return S;
    }
    // The key is the name, a slash and the ID, as in TFRMNOTING/7. A key that is not in the map
    // gives an empty string.
    QString OnReadConfigFromDB(const QString &Name, int LookupID) override {
        return Store().value(Name + QLatin1Char('/') + QString::number(LookupID));
    }
    void OnWriteConfigFromDB(const QString &Name, int LookupID, const QString &Value) override {
        Store().insert(Name + QLatin1Char('/') + QString::number(LookupID), Value);
    }
    // Encrypting and decrypting both hand the value back unchanged, so the map holds it as it was
    // given.
    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &) override {
        return Value;
    }
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &) override {
        return Value;
    }
};

class TMapLogin : public TZOLTLogin {
protected:
    std::unique_ptr<TZOLTDataList> OnNeedConfigObject(const QString &Name) override {
        return std::make_unique<TMapDataList>(Name);
    }
};

TEST(ZOLTFormPosTest, PositionsAreStoredPerUserUnderTheWindowsClass) {
    TMapDataList::Store().clear();
    std::unique_ptr<TNotingGlobals> Globals(CreateZOLTGlobals<TNotingGlobals>(nullptr, nullptr));
    Globals->Login = std::make_unique<TMapLogin>();
    SetZOLTGlobals(Globals.get());
    // Declared after Globals, so the library's pointer is cleared before the object is freed.
    // Owner is declared later still, so the window goes while the globals are in place.
    const auto Restore = qScopeGuard([] { SetZOLTGlobals(nullptr); });
    TZOLTLogin &Login = *Globals->Login;
    Login.SetLoggedIn(true);
    const QRect Work = Screen().WorkAreaRect();

    TComponent Owner;
    auto *F = TfrmZOLTForm::Create<TfrmNoting>(&Owner);
    Login.UserID = 7;
    F->SetBounds(Work.left() + 40, Work.top() + 30, 300, 200);
    WriteFormPosToUserConfig(F);
    // The key is the window's class name in upper case with the user's ID, so windows of one class
    // share a position per user.
    EXPECT_TRUE(TMapDataList::Store().contains(QStringLiteral("TFRMNOTING/7")))
        << qPrintable(TMapDataList::Store().keys().join(QLatin1Char(',')));

    // The window is moved away from the stored bounds, so that a read which restores them can be
    // told from one that leaves the window alone.
    F->SetBounds(0, 0, 100, 100);
    Login.UserID = 8;
    EXPECT_FALSE(ReadFormPosFromUserConfig(F)) << "another user has nothing stored";
    EXPECT_EQ(F->BoundsRect(), QRect(0, 0, 100, 100));

    Login.UserID = 7;
    EXPECT_TRUE(ReadFormPosFromUserConfig(F));
    EXPECT_EQ(F->BoundsRect(), QRect(Work.left() + 40, Work.top() + 30, 300, 200));

    // User 7 still has bounds in the map; the read has to fail for want of a login, not for want
    // of data.
    Login.SetLoggedIn(false);
    F->SetBounds(0, 0, 100, 100);
    EXPECT_FALSE(ReadFormPosFromUserConfig(F)) << "nobody logged in";
}

// Numbered messages.

TEST_F(ZOLTFormTest, AppMessageReachesTheOpenWindowsOfAClassOrAll) {
    auto *A = TfrmZOLTForm::Create<TfrmNoting>(Owner.get(), QStringLiteral("A"));
    auto *B = TfrmZOLTForm::Create<TfrmOther>(Owner.get(), QStringLiteral("B"));
    auto *Frame = TZOLTFrame::Create<TfraNoting>(A);
    Frame->SetParent(A);

    AppMessage(nullptr, QStringLiteral("TfrmOther"), 60005, 1, 2);
    EXPECT_TRUE(A->Received.isEmpty());
    EXPECT_EQ(B->Received, QStringList{QStringLiteral("B:60005:1:2")});

    // With an empty class name the message goes to both windows, so B now has 2 entries and A its
    // first.
    AppMessage(nullptr, QString(), 29, 42, 0);
    EXPECT_EQ(A->Received, QStringList{QStringLiteral("A:29:42:0")});
    EXPECT_EQ(B->Received.size(), 2);
    EXPECT_EQ(Frame->Received, QList<int>{29}) << "the window hands it to its frames";

    // Each closes the other when it hears: whichever hears first, the other hears nothing.
    A->OnMessage = [B](int) { B->Close(); };
    // AppMessage has to allow for windows that close while it is sending. Which window hears first
    // is left open, so the test asks only that exactly one of the two did.
    B->OnMessage = [A](int) { A->Close(); };
    AppMessage(nullptr, QString(), 30, 0, 0);
    // The closed window is not freed before messages are processed, so both records can still be
    // read. Calling ProcessMessages ahead of this would leave one pointer dangling.
    const bool AHeard = A->Received.last().endsWith(QStringLiteral(":30:0:0"));
    const bool BHeard = B->Received.last().endsWith(QStringLiteral(":30:0:0"));
    EXPECT_NE(AHeard, BHeard);
}

TEST_F(ZOLTFormTest, TheMessageQueueSendsTheLastQueuedFirst) {
    auto *A = TfrmZOLTForm::Create<TfrmNoting>(Owner.get(), QStringLiteral("A"));
    TZOLTMessageQueue Queue;
    Queue.AddMessage(nullptr, QStringLiteral("TfrmNoting"), 84, 1, 0);
    Queue.AddMessage(nullptr, QString(), 85, 2, 0);
    EXPECT_TRUE(A->Received.isEmpty());
    // AddMessage only stores a message; nothing is delivered until this call, which also empties
    // the queue. 84 was queued first and therefore arrives after 85.
    Queue.SendMessages();
    EXPECT_EQ(A->Received, (QStringList{QStringLiteral("A:85:2:0"), QStringLiteral("A:84:1:0")}));
    EXPECT_EQ(Queue.Count(), 0);
}

TEST_F(ZOLTFormTest, WindowsAndFramesAreOnTheMessageBusWhileTheyLive) {
    TZOLTMessageReceiverList &Bus = *Globals->MessageReceiverList;
    // The checks compare with this count, so they do not depend on what is on the bus already.
    const int Before = Bus.Count();

    auto *A = TfrmZOLTForm::Create<TfrmNoting>(Owner.get());
    auto *Frame = TZOLTFrame::Create<TfraNoting>(A);
    EXPECT_EQ(Bus.Count(), Before + 2);
    // A frame leaves the bus when it is destroyed. The window below is closed instead, and has
    // left once messages have been processed.
    delete Frame;
    EXPECT_EQ(Bus.Count(), Before + 1);
    A->Close();
    Application().ProcessMessages();
    EXPECT_EQ(Bus.Count(), Before);
}

TEST(ZOLTFrameTest, AFrameNeedsTheGlobals) {
    // Cleared explicitly, so that the test does not depend on what ran before it.
    SetZOLTGlobals(nullptr);
    TComponent Owner;
    EXPECT_THROW(TZOLTFrame::Create<TfraNoting>(&Owner), EAssertionFailed);
}

// Keys and balloons with the user's preferences.

class ZOLTFormUserTest : public ZOLTFormTest {
protected:
    void SetUp() override {
        ZOLTFormTest::SetUp();
        // The class list has to be filled before the two calls that follow, which set up the
        // helper that the tests reach through ZOLTUIHelper().
        Globals->PlugInClasses = {&ZOLTGlobalsPlugInClassOf<TZOLTUIHelper>};
        Globals->InitPlugInClassList();
        Globals->InitPlugIns();
        // Sounds are noted by alias in place of being played. The previous player comes back as
        // the result and is kept for TearDown.
        PreviousPlayer = SetZOLTSoundPlayer([this](const QString &Alias) { Sounds << Alias; });
    }
    void TearDown() override {
        // The player set in SetUp captures the fixture, so it has to be replaced before the
        // fixture is gone.
        SetZOLTSoundPlayer(PreviousPlayer);
        ZOLTFormTest::TearDown();
    }

    TZOLTSoundPlayer PreviousPlayer;
    QStringList Sounds;
};

TEST_F(ZOLTFormUserTest, EnterMovesToTheNextControlOnlyWithUseEnter) {
    auto *F = TfrmZOLTForm::Create<TfrmNoting>(Owner.get());
    ShowActive(*F);
    // The move to the next control is made by ParentKeyPress, so the edit's key presses have to be
    // routed to it first.
    SetKeyPressHandler(F->Edit1, [F](TObject *S, QChar &Key) { F->ParentKeyPress(S, Key); });
    F->Edit1->setFocus();

    ZOLTUIHelper()->SetUseEnter(false);
    QTest::keyClick(F->Edit1, Qt::Key_Return);
    EXPECT_TRUE(F->Edit1->hasFocus());

    ZOLTUIHelper()->SetUseEnter(true);
    QTest::keyClick(F->Edit1, Qt::Key_Return);
    EXPECT_TRUE(F->Edit2->hasFocus());
}

TEST_F(ZOLTFormUserTest, IssueAtControlFocusesShowsOneBalloonAndSounds) {
    auto *F = TfrmZOLTForm::Create<TfrmNoting>(Owner.get());
    ShowActive(*F);
    F->IssueAtControl(F->Edit2, QStringLiteral("Last Name"), QStringLiteral("Enter one."),
                      TZOLTFormUserNotificationType::untError);
    EXPECT_TRUE(F->Edit2->hasFocus());
    ASSERT_EQ(F->bhmZOLT->Count(), 1);
    TZOLTBalloonHintWindow *Balloon = F->bhmZOLT->Balloons(0);
    EXPECT_EQ(Balloon->PrimaryCaption(), QStringLiteral("Last Name"));
    EXPECT_EQ(Balloon->BalloonType(), TZOLTBalloonHintType::bhtError);
    EXPECT_TRUE(Balloon->ClickToClose());
    EXPECT_EQ(Sounds, QStringList{QStringLiteral("Exclamation")});

    ZOLTUIHelper()->SetSoundOn(false);
    // This second issue comes with the sound off, so the list keeps its single entry from the
    // first.
    F->IssueAtControl(F->Edit1, QString(), QString(), TZOLTFormUserNotificationType::untWarning);
    EXPECT_EQ(Sounds.size(), 1);
}

TEST_F(ZOLTFormUserTest, AnInvalidEntryReplacesTheBalloonsWithOneAtTheControl) {
    auto *F = TfrmZOLTForm::Create<TfrmNoting>(Owner.get());
    ShowActive(*F);
    // A bare frame is enough as the sender, since the handler only needs a control to put the
    // balloon at.
    auto *Edit = new TFrame(F);
    Edit->SetParent(F);
    // With this balloon already up, a count of 1 after the call means that the old one was removed
    // and not merely that one was added.
    F->BalloonAtPoint(QPoint(10, 10), QStringLiteral("Old"), QString(),
                      TZOLTFormUserNotificationType::untInformation);

    F->ParentInvalidDate(Edit);
    ASSERT_EQ(F->bhmZOLT->Count(), 1);
    TZOLTBalloonHintWindow *Balloon = F->bhmZOLT->Balloons(0);
    EXPECT_EQ(Balloon->PrimaryCaption(), QStringLiteral("Problem"));
    EXPECT_EQ(Balloon->PrimaryMessage(), QStringLiteral("This is not a valid date."));
    EXPECT_EQ(Balloon->SecondaryCaption(), QStringLiteral("Solution"));
    EXPECT_TRUE(Balloon->SecondaryMessage().startsWith(
        QStringLiteral("Enter a valid date or select one from the drop down calendar.")));
    // Unlike IssueAtControl, this path plays no sound, although sound has not been turned off.
    EXPECT_TRUE(Sounds.isEmpty());

    F->ParentInvalidTime(nullptr);
    EXPECT_EQ(F->bhmZOLT->Count(), 1) << "a sender that is no control changes nothing";
}

} // namespace
