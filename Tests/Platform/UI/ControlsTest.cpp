/*
 * Checks layout, visibility, ownership, focus events, the exception guard, hints and list fitting
 * against real Qt widgets. A small panel that is both a QWidget and a TControl serves as the
 * control, and one helper builds aligned panels for the layout cases. The focus cases go through
 * ShowActive, because Qt delivers focus events within an active window. A TCaughtExceptions has to
 * exist before the call that throws, as it collects the messages. The list case waits on the event
 * loop, since widths and row heights may settle after the call that changed them.
 */
#include "UiTestUtil.h"

#include "UI/Controls.h"
#include "UI/Guard.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The widget starts without a parent, so a panel on the heap needs an owner, SetParent or a layout
// to be freed. TControl may be given this as its widget because QWidget is the first base and is
// already constructed.
class TTestPanel : public QWidget, public TControl {
public:
    explicit TTestPanel(TComponent *owner = nullptr)
        : QWidget(nullptr)
        , TControl(owner, this) {
        // A plain QWidget takes no focus by default, and the focus cases need SetFocus to work.
        setFocusPolicy(Qt::StrongFocus);
    }
};

// The size is set before the alignment because the layout keeps one part of it: the height for
// alTop and alBottom, the width for alLeft and alRight. Controls on the same edge stack in the
// order they are made.
TTestPanel *Aligned(QWidget *parent, TAlign align, int width, int height) {
    auto *c = new TTestPanel;
    c->SetBounds(0, 0, width, height);
    c->SetParent(parent);
    c->SetAlign(align);
    return c;
}

TEST(ControlsTest, AlignedControlsShareTheParentEdgeByEdge) {
    QWidget parent;
    parent.resize(200, 100);
    TTestPanel *top = Aligned(&parent, TAlign::alTop, 50, 20);
    TTestPanel *bottom = Aligned(&parent, TAlign::alBottom, 50, 10);
    TTestPanel *left = Aligned(&parent, TAlign::alLeft, 30, 5);
    TTestPanel *right = Aligned(&parent, TAlign::alRight, 40, 5);
    TTestPanel *client = Aligned(&parent, TAlign::alClient, 1, 1);
    // Top and bottom take the full width, 20 and 10 high, which leaves 100 - 20 - 10 = 70 for the
    // sides. The client gets 200 - 30 - 40 = 130 of the width.
    EXPECT_EQ(top->geometry(), QRect(0, 0, 200, 20));
    EXPECT_EQ(bottom->geometry(), QRect(0, 90, 200, 10));
    EXPECT_EQ(left->geometry(), QRect(0, 20, 30, 70));
    EXPECT_EQ(right->geometry(), QRect(160, 20, 40, 70));
    EXPECT_EQ(client->geometry(), QRect(30, 20, 130, 70));

    // They follow the parent, and a hidden control gives its room up.
    parent.show();
    parent.resize(300, 150);
    EXPECT_EQ(client->geometry(), QRect(30, 20, 230, 120));
    top->SetVisible(false);
    // The top's 20 go to the others: 150 - 10 = 140 high, starting at 0.
    EXPECT_EQ(client->geometry(), QRect(30, 0, 230, 140));
    EXPECT_EQ(left->geometry(), QRect(0, 0, 30, 140));
}

TEST(ControlsTest, SecondTopControlGoesBelowTheFirst) {
    QWidget parent;
    parent.resize(100, 100);
    TTestPanel *first = Aligned(&parent, TAlign::alTop, 10, 15);
    TTestPanel *second = Aligned(&parent, TAlign::alTop, 10, 25);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 100, 15));
    EXPECT_EQ(second->geometry(), QRect(0, 15, 100, 25));
    second->SetHeight(30);
    EXPECT_EQ(second->geometry(), QRect(0, 15, 100, 30));
}

TEST(ControlsTest, VisibleIsTheControlsOwnFlag) {
    QWidget parent;
    auto *c = new TTestPanel;
    EXPECT_TRUE(c->Visible());
    c->SetVisible(false);
    c->SetParent(&parent);
    parent.show();
    EXPECT_FALSE(c->isVisible());
    c->SetVisible(true);
    EXPECT_TRUE(c->isVisible());
    // Reparenting keeps it shown.
    QWidget other;
    other.show();
    c->SetParent(&other);
    EXPECT_TRUE(c->isVisible());
    // TControl is the second base, so its address differs from the widget's and the lookup has to
    // return the control part.
    EXPECT_EQ(ControlOf(c), static_cast<TControl *>(c));
    EXPECT_EQ(ControlOf(&other), nullptr);
}

TEST(ControlsTest, OwnerOrParentMayGoFirst) {
    {
        auto owner = std::make_unique<TComponent>();
        QWidget parent;
        QPointer<TTestPanel> c = new TTestPanel(owner.get());
        c->SetParent(&parent);
        owner.reset();
        // Deleting the owner deletes the panel at once, which also takes it out of the parent's
        // children.
        EXPECT_TRUE(c.isNull());
        EXPECT_EQ(parent.findChild<QWidget *>(), nullptr);
    }
    {
        TComponent owner;
        auto parent = std::make_unique<QWidget>();
        auto *c = new TTestPanel(&owner);
        c->SetName(QStringLiteral("pnlFirst"));
        c->SetParent(parent.get());
        // Here Qt deletes the panel, so the panel has to leave its owner's list; otherwise the
        // owner would delete it again at the end of the block.
        parent.reset();
        EXPECT_EQ(owner.ComponentCount(), 0);
    }
}

TEST(ControlsTest, EnterAndExitFireWhenTheFocusMovesBetweenControls) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *a = new TTestPanel;
    auto *b = new TTestPanel;
    layout->addWidget(a);
    layout->addWidget(b);
    QStringList events;
    a->SetName(QStringLiteral("a"));
    b->SetName(QStringLiteral("b"));
    for (TTestPanel *c : {a, b}) {
        c->OnEnter = [&events](TObject *s) {
            events << QStringLiteral("enter ") + static_cast<TTestPanel *>(s)->Name();
        };
        c->OnExit = [&events](TObject *s) {
            events << QStringLiteral("exit ") + static_cast<TTestPanel *>(s)->Name();
        };
    }
    ShowActive(window);
    a->SetFocus();
    b->SetFocus();
    // b still has the focus when the events are compared, so there is no exit for it.
    EXPECT_EQ(events, QStringList({"enter a", "exit a", "enter b"}));
}

TEST(ControlsTest, AnExceptionInAnEventReachesTheHandlerNotQt) {
    TCaughtExceptions caught;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *a = new TTestPanel;
    auto *b = new TTestPanel;
    layout->addWidget(a);
    layout->addWidget(b);
    int entersA = 0, entersB = 0;
    a->OnEnter = [&entersA](TObject *) { ++entersA; };
    a->OnExit = [](TObject *) { throw Exception(QStringLiteral("Name is required")); };
    b->OnEnter = [&entersB](TObject *) {
        ++entersB;
        Abort();
    };
    ShowActive(window);
    a->SetFocus();
    b->SetFocus();
    // The abort is silent; the failed exit is reported.
    EXPECT_EQ(caught.Messages, QStringList({"Name is required"}));
    EXPECT_EQ(entersB, 1);
    // a never left, so the focus coming back is no new entry.
    a->SetFocus();
    EXPECT_EQ(entersA, 1);
}

TEST(ControlsTest, GuardHandsEveryKindOfExceptionOn) {
    TCaughtExceptions caught;
    EXPECT_TRUE(Guarded([] {}));
    EXPECT_FALSE(Guarded([] { throw EConvertError(QStringLiteral("'x' is not a valid date")); }));
    EXPECT_FALSE(Guarded([] { Abort(); }));
    EXPECT_FALSE(Guarded([] { throw std::runtime_error("disk full"); }));
    EXPECT_FALSE(Guarded([] { throw 42; }));
    // Four calls fail but three messages arrive, as Abort is silent. The thrown int carries no
    // text and gets the general one.
    EXPECT_EQ(caught.Messages,
              QStringList({"'x' is not a valid date", "disk full", "Unknown exception"}));
}

TEST(ControlsTest, HintsFollowTheParentControlUnlessSetOwn) {
    TTestPanel parent;
    auto *child = new TTestPanel;
    child->SetParent(&parent);
    parent.SetShowHint(false);
    EXPECT_TRUE(child->ParentShowHint());
    EXPECT_FALSE(child->ShowHint());
    child->SetShowHint(true);
    EXPECT_FALSE(child->ParentShowHint());
    EXPECT_TRUE(child->ShowHint());
}

// A list's texts as a person sees them: a column takes its content's width, but keeps the width
// the user dragged it to; a wrapped name takes the lines it needs, and gives them back when
// the column widens.
TEST(ControlsTest, ListsShowTheirTextsWhole) {
    const QString Long = QStringLiteral("Generate the referral letter for the referring physician");
    QTreeWidget List;
    List.setColumnCount(2);
    List.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Kind")});
    List.header()->setStretchLastSection(false);
    List.resize(900, 200);
    List.setColumnWidth(0, 60);
    new QTreeWidgetItem(&List, {QStringLiteral("Ann"), QStringLiteral("x")});
    KeepColumnsFitted(&List);
    List.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&List));
    new QTreeWidgetItem(&List, {Long, QStringLiteral("x")});
    const int Need = List.fontMetrics().horizontalAdvance(Long);
    // The fit may come some events after the insert, so the width is read again on each try.
    EXPECT_TRUE(QTest::qWaitFor([&] { return List.columnWidth(0) >= Need; }))
        << List.columnWidth(0) << " < " << Need;

    // The user drags the divider after the first column to the left.
    QWidget *Header = List.header()->viewport();
    // The last pixel of the first column, close enough to the border for the header to start a
    // resize.
    const int Divider = List.header()->sectionPosition(1) - 1;
    const int Y = List.header()->height() / 2;
    QTest::mouseMove(Header, {Divider, Y});
    QTest::mousePress(Header, Qt::LeftButton, {}, {Divider, Y});
    QTest::mouseMove(Header, {Divider - 100, Y});
    QTest::mouseRelease(Header, Qt::LeftButton, {}, {Divider - 100, Y});
    const int Dragged = List.columnWidth(0);
    // Unless the drag really made the column narrower than its text, the check after the next
    // insert would prove nothing.
    ASSERT_LT(Dragged, Need);
    new QTreeWidgetItem(&List, {Long + Long, QStringLiteral("x")});
    // Gives a queued refit, and one queued by it in turn, the chance to run before the width is
    // compared.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(List.columnWidth(0), Dragged);

    QTreeWidget Wrapped;
    Wrapped.setHeaderHidden(true);
    KeepRowsWrapped(&Wrapped);
    auto *Short = new QTreeWidgetItem(&Wrapped, {QStringLiteral("Ann")});
    auto *Name = new QTreeWidgetItem(&Wrapped, {Long});
    // Half the text's width cannot hold it on one line, so the row needs at least two.
    Wrapped.resize(Need / 2, 200);
    Wrapped.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Wrapped));
    const auto Height = [&](QTreeWidgetItem *Item) {
        return Wrapped.visualItemRect(Item).height();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return Height(Name) >= 2 * Height(Short); }))
        << Height(Name) << " vs " << Height(Short);
    Wrapped.resize(Need * 2, 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Height(Name) == Height(Short); }))
        << Height(Name) << " vs " << Height(Short);
}

} // namespace
