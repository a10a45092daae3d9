/*
 * Checks balloon hint windows by exact pixel geometry and simulated mouse clicks, then a small box
 * that holds the focus. The balloon tests get their windows from a manager that the fixture
 * creates afresh for each test, show them at a rectangle, control or point, and compare the result
 * with sizes measured here in the tooltip font. Clicks use widget coordinates. Where a click
 * closes a balloon, the deferred deletions are flushed by hand before a QPointer is asked whether
 * the window is gone.
 */
#include "uZOLTBalloonHint.h"
#include "uZOLTEmptyBox.h"

#include "UI/Forms.h"

#include "UiTestSupport.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QToolTip>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

class TLinkRecorder : public TComponent, public IZOLTBalloonCallback {
    KV_INTERFACES(TComponent, IZOLTBalloonCallback)
public:
    void LinkClicked(int LinkIndex) override { Clicked << LinkIndex; }
    QList<int> Clicked;
};

// Repeats the text layout with the tooltip font, so the expected sizes follow the fonts of the
// machine. Only the width limits the wrapping; INT_MAX / 2 is a practically endless height that
// still leaves room for integer sums.
QRect Measured(const QString &text, int width, bool bold) {
    QFont f = QToolTip::font();
    f.setBold(bold);
    return QFontMetrics(f).boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::TextWordWrap, text);
}

// Objects given to deleteLater die only when a DeferredDelete event is delivered. The test bodies
// don't return to an event loop, so they deliver those events here before checking that a window
// is gone.
void ProcessDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ZOLTBalloonHint : public ::testing::Test {
protected:
    // The manager keeps ownership of the returned balloon: the pointer is dead after Clear() or
    // once the manager is destroyed.
    TZOLTBalloonHintWindow *NewBalloon(const QString &message = QStringLiteral("Too short")) {
        TZOLTBalloonHintWindow *b = Manager->NewBalloonHintWindow();
        b->SetPrimaryCaption(QStringLiteral("Problem"));
        b->SetPrimaryMessage(message);
        return b;
    }
    QRect Screen() const { return QGuiApplication::primaryScreen()->geometry(); }

    std::unique_ptr<TZOLTBalloonHintManager> Manager = std::make_unique<TZOLTBalloonHintManager>();
};

TEST_F(ZOLTBalloonHint, IsSizedByItsTexts) {
    TZOLTBalloonHintWindow *b = NewBalloon();
    const QRect target(Screen().center(), QSize(100, 20));
    b->ShowAtRect(target);
    ASSERT_TRUE(b->isVisible());
    // The message may wrap at 300 - 24 = 276 pixels, the bold caption already at 300 - 44 = 256.
    // The width check relies on the message being the widest text.
    const int w = Measured(b->PrimaryMessage(), 300 - 24, false).width();
    const int h = Measured(b->PrimaryCaption(), 300 - 44, true).height() +
                  Measured(b->PrimaryMessage(), 300 - 24, false).height() + 12;
    EXPECT_EQ(b->width(), w + 30);
    EXPECT_EQ(b->height(), h + 38 + 4);
    EXPECT_FALSE(b->grab().isNull());

    // A solution text adds its caption and its lines; a long one wraps inside MaxWidth.
    TZOLTBalloonHintWindow *s = NewBalloon();
    s->SetSecondaryCaption(QStringLiteral("Solution"));
    s->SetSecondaryMessage(QString(QStringLiteral("Enter a valid date. ")).repeated(20));
    s->ShowAtRect(target);
    // A message wrapped at 276 pixels plus the 30 added to the width above gives at most 306,
    // which is 300 + 6.
    EXPECT_LE(s->width(), 300 + 6);
    EXPECT_GT(s->height(), b->height() + 2 * QFontMetrics(QToolTip::font()).height());
}

// The arrow's tip lands on the target's middle, 4 pixels inside it.
TEST_F(ZOLTBalloonHint, PlacesTheArrowAsAskedOrWhereTheScreenHasRoom) {
    struct TCase {
        const char *Name;
        QPoint TargetAt;
        TZOLTBalloonHintPos Asked;
        TZOLTBalloonArrowPos Arrow;
    };
    const QPoint mid = Screen().center();
    const TCase cases[] = {
        {"top left", mid, TZOLTBalloonHintPos::hpTopLeft, TZOLTBalloonArrowPos::apBottomRight},
        {"top right", mid, TZOLTBalloonHintPos::hpTopRight, TZOLTBalloonArrowPos::apBottomLeft},
        {"bottom left", mid, TZOLTBalloonHintPos::hpBottomLeft, TZOLTBalloonArrowPos::apTopRight},
        {"bottom right", mid, TZOLTBalloonHintPos::hpBottomRight, TZOLTBalloonArrowPos::apTopLeft},
        {"auto with room", mid, TZOLTBalloonHintPos::hpAuto, TZOLTBalloonArrowPos::apBottomRight},
        {"auto at the top edge", QPoint(mid.x(), 2), TZOLTBalloonHintPos::hpAuto,
         TZOLTBalloonArrowPos::apTopRight},
        {"auto at the left edge", QPoint(2, mid.y()), TZOLTBalloonHintPos::hpAuto,
         TZOLTBalloonArrowPos::apBottomLeft},
        {"auto in the top left corner", QPoint(2, 2), TZOLTBalloonHintPos::hpAuto,
         TZOLTBalloonArrowPos::apTopLeft},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TZOLTBalloonHintWindow *b = NewBalloon();
        b->SetBalloonPosition(c.Asked);
        const QRect target(c.TargetAt, QSize(40, 20));
        b->ShowAtRect(target);
        EXPECT_EQ(b->BalloonPos(), c.Arrow);
        const QRect g = b->geometry();
        const int body = g.height() - 4;
        // Uses left + width / 2 because QRect::right() is left + width - 1. A target at x = 2 that
        // is 40 wide has its middle at 22, so a left arrow puts the balloon's left edge at 7; a
        // right arrow would push a wider balloon off the screen.
        const int middle = target.left() + target.width() / 2;
        const bool arrowLeft = c.Arrow == TZOLTBalloonArrowPos::apTopLeft ||
                               c.Arrow == TZOLTBalloonArrowPos::apBottomLeft;
        const bool arrowTop = c.Arrow == TZOLTBalloonArrowPos::apTopLeft ||
                              c.Arrow == TZOLTBalloonArrowPos::apTopRight;
        EXPECT_EQ(arrowLeft ? g.left() + 15 : g.left() + g.width() - 15, middle);
        // For the target at y = 2, 20 high, a top arrow starts the balloon at 2 + 20 - 4 = 18. A
        // bottom arrow would need its body to end at y = 6, which leaves no room above.
        EXPECT_EQ(arrowTop ? g.top() : g.top() + body,
                  arrowTop ? target.top() + target.height() - 4 : target.top() + 4);
        if (c.Asked == TZOLTBalloonHintPos::hpAuto) {
            EXPECT_GE(g.top(), Screen().top());
            EXPECT_GE(g.left(), Screen().left());
        }
    }
}

TEST_F(ZOLTBalloonHint, PointsAtAControlOrAPoint) {
    QWidget window;
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(200, 200, 120, 22);
    // The window has to be on screen before mapToGlobal is used, since the expected position is in
    // screen coordinates.
    ShowActive(window);
    TZOLTBalloonHintWindow *b = NewBalloon();
    b->ShowAtControl(edit);
    const QRect target(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    EXPECT_EQ(b->geometry().left() + b->width() - 15, target.left() + target.width() / 2);
    EXPECT_EQ(b->geometry().top() + b->height() - 4, target.top() + 4);
    // The balloon never takes the focus from the control it complains about.
    EXPECT_NE(QApplication::focusWidget(), static_cast<QWidget *>(b));

    TZOLTBalloonHintWindow *p = NewBalloon();
    p->SetBalloonPosition(TZOLTBalloonHintPos::hpBottomRight);
    p->ShowAtPoint(300, 300);
    // A point behaves like a target of 1 by 1 pixel: the middle stays at 300 + 1 / 2 = 300, and
    // the lower edge is 301, from which the arrow reaches 4 pixels back.
    EXPECT_EQ(p->geometry().left(), 300 - 15);
    EXPECT_EQ(p->geometry().top(), 301 - 4);
}

TEST_F(ZOLTBalloonHint, ALinkClickTellsTheCallbackThenClosesAClickToCloseBalloon) {
    TLinkRecorder form;
    TZOLTBalloonHintWindow *b = NewBalloon();
    b->SetCallback(&form);
    b->SetLinkIndex(7);
    b->SetLinkCaption(QStringLiteral("Show me"));
    b->SetHelpCaption(QStringLiteral("More help"));
    b->SetClickToClose(true);
    b->ShowAtRect(QRect(Screen().center(), QSize(40, 20)));
    QPointer<QWidget> watch(b);
    // The link line sits below the help line, inside the balloon.
    EXPECT_FALSE(b->LinkRect().intersects(b->HelpRect()));
    EXPECT_TRUE(QRect(QPoint(0, 0), b->size()).contains(b->LinkRect()));

    QTest::mouseClick(b, Qt::LeftButton, {}, b->LinkRect().center());
    EXPECT_EQ(form.Clicked, QList<int>{7});
    // The balloon leaves the manager's count as soon as it is clicked, while the window itself may
    // live on until the deferred deletion runs.
    EXPECT_EQ(Manager->Count(), 0);
    ProcessDeferredDeletes();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(ZOLTBalloonHint, ClickingElsewhereClosesOnlyAClickToCloseBalloon) {
    TLinkRecorder form;
    TZOLTBalloonHintWindow *stays = NewBalloon();
    stays->SetCallback(&form);
    stays->ShowAtRect(QRect(Screen().center(), QSize(40, 20)));
    // SetClickToClose was not called, so a click on the body must leave the balloon open and
    // counted.
    QTest::mouseClick(stays, Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_EQ(Manager->Count(), 1);
    EXPECT_TRUE(stays->isVisible());

    // The close box frees a balloon at once, without telling anybody.
    stays->SetCloseButton(true);
    // With a link and a callback in place, an empty Clicked list proves that the close box does
    // not pass for a link click.
    stays->SetLinkCaption(QStringLiteral("Link"));
    QPointer<QWidget> watch(stays);
    QTest::mouseClick(stays, Qt::LeftButton, {}, stays->CloseRect().center());
    ProcessDeferredDeletes();
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(form.Clicked.isEmpty());
    EXPECT_EQ(Manager->Count(), 0);
}

// A callback that clears its balloons from the link click frees the clicked one as well.
TEST_F(ZOLTBalloonHint, AFormMayClearItsBalloonsFromTheLinkClick) {
    class TClearing : public TLinkRecorder {
    public:
        TZOLTBalloonHintManager *Manager = nullptr;
        void LinkClicked(int LinkIndex) override {
            // Records the index first, then clears, so the clicked balloon is freed while its own
            // mouse handling is still on the call stack. That handling must not touch the balloon
            // after the callback returns.
            TLinkRecorder::LinkClicked(LinkIndex);
            Manager->Clear();
        }
    } form;
    form.Manager = Manager.get();
    TZOLTBalloonHintWindow *b = NewBalloon();
    b->SetCallback(&form);
    b->SetLinkCaption(QStringLiteral("Fix it"));
    b->SetClickToClose(true);
    NewBalloon()->ShowAtPoint(100, 100);
    b->ShowAtRect(QRect(Screen().center(), QSize(40, 20)));
    QPointer<QWidget> watch(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->LinkRect().center());
    EXPECT_EQ(Manager->Count(), 0);
    ProcessDeferredDeletes();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(ZOLTBalloonHint, TheManagerFreesItsBalloonsWhenClearedOrFreed) {
    QPointer<QWidget> a(NewBalloon());
    QPointer<QWidget> b(NewBalloon());
    EXPECT_EQ(Manager->Count(), 2);
    Manager->Clear();
    EXPECT_EQ(Manager->Count(), 0);
    // No deferred deletions are flushed here: Clear() has to destroy the windows before it
    // returns, and so does the manager's destructor below.
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());

    QPointer<QWidget> c(NewBalloon());
    Manager.reset();
    EXPECT_TRUE(c.isNull());
}

// -- focus catcher

TEST(ZOLTEmptyBox, HoldsTheFocusAndReportsClicksKeysAndItsExit) {
    TForm form;
    auto *box = new TZOLTEmptyBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 4, 4);
    auto *edit = new QLineEdit(&form);
    edit->move(20, 20);
    int clicks = 0, exits = 0;
    QString keys;
    box->OnClick = [&](TObject *) { ++clicks; };
    box->OnKeyPress = [&](TObject *, QChar &Key) {
        keys += Key;
        // Key is a reference, so writing a null character back tells the sender that the key has
        // been used up.
        Key = QChar();
    };
    box->OnExit = [&](TObject *) { ++exits; };
    ShowActive(form);
    box->SetFocus();
    ASSERT_TRUE(box->hasFocus());
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, QStringLiteral("ab"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(keys, QStringLiteral("ab"));
    // Moving the focus to the edit is the first exit; the clicks and keys before it must not have
    // caused one.
    edit->setFocus();
    EXPECT_EQ(exits, 1);
}

} // namespace
