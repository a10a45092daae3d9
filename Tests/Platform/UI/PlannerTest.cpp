// The day planner driven as a user drives it, with real mouse, key, tool-tip and drag events on
// the offscreen platform: what each point is over, the lanes of overlapping items, moves and
// resizes offered to the host, selection, drops, hints, the header and the painted cells.
#include "UiTestUtil.h"

#include "UI/Planner.h"

#include <QDropEvent>
#include <QHelpEvent>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A time is a fraction of a day with no date part: 9:00 is 540 / 1440 = 0.375. The division is by
// a double, as whole numbers would give 0 for every time of the day.
TDateTime PlannerAt(int hour, int minute) {
    return TDateTime((hour * 60 + minute) / 1440.0);
}

// Rounds to the nearest minute, because a fraction such as 9:20 has no exact double and cutting it
// off could yield 559 instead of 560. A time with a date would also count 1440 for each day.
int PlannerMinutes(TDateTime time) {
    return int(std::llround(time.Value() * 1440));
}

// Three positions 100 pixels wide, cells of 30 minutes 20 pixels high, 08:00 as the top row:
// position p spans x 43 + 100p to 143 + 100p, and the cell of h:00 starts at y 20 + 40(h - 8).
class PlannerTest : public ::testing::Test {
protected:
    // Fixes whatever the expected pixels depend on: locale, frame, size, position width. The unit
    // and top row come last, when the window is shown and has its size. A failed ASSERT here makes
    // gtest skip the test's body.
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        planner = new TPlanner;
        // The window owns the planner from here on and deletes it with the fixture, so no test may
        // delete it.
        planner->setParent(&window);
        planner->setFrameShape(QFrame::NoFrame);
        planner->setGeometry(0, 0, 480, 520);
        planner->SetPositions(3);
        planner->SetPositionWidth(100);
        planner->SetHeaderCaptions(
            {QString(), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed")});
        window.resize(480, 520);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        SetUnit(30);
    }

    // The unit, with 08:00 as the top row again.
    void SetUnit(int minutes) {
        planner->SetUnit(minutes);
        // Cells count from midnight, so 8:00 is cell 16 at unit 30, 32 at unit 15 and 8 at unit
        // 60. The unit is set first because the cell's number only has a meaning under it.
        planner->SetTopCell(8 * 60 / minutes);
    }

    // The item belongs to the planner before its properties are set, so the setters act on an item
    // already in the picture. The key decides between items that start together; tests that don't
    // care leave it 0.
    TPlannerItem *Add(int position, TDateTime start, TDateTime end, std::int64_t key = 0,
                      const QString &caption = QString()) {
        TPlannerItem *item = planner->AddItem();
        item->SetPosition(position);
        item->SetTimes(start, end);
        item->SetKey(key);
        item->SetCaptionText(caption);
        return item;
    }

    // Mouse, drag and tool-tip events go to the viewport, as in any Qt scroll area, and the points
    // in these tests are in its coordinates. Keys go to the planner itself.
    QWidget *View() const { return planner->viewport(); }
    QPoint Center(const TPlannerItem *item) const { return planner->ItemRect(item).center(); }

    void Click(const QPoint &point, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(View(), button, modifiers, point);
    }
    // Press, travel in steps with the button held, release.
    void Drag(const QPoint &from, const QPoint &to) {
        QTest::mousePress(View(), Qt::LeftButton, {}, from);
        // The fourth step lands on the target itself: a way of (200, 20) passes (50, 5), (100,
        // 10), (150, 15) and (200, 20). Travelling in steps lets a drag start and then follow the
        // mouse, which a single jump would not show.
        for (int step = 1; step <= 4; ++step) {
            const QPoint point = from + (to - from) * step / 4;
            // A move names no button as changed but reports the left one as held; without that it
            // would be plain hovering.
            QMouseEvent move(QEvent::MouseMove, point, View()->mapToGlobal(point), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(View(), &move);
        }
        QTest::mouseRelease(View(), Qt::LeftButton, {}, to);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(planner, Qt::Key(key), modifiers);
    }

    // Sends a drag over and onto the point; answers whether the drop was taken.
    bool DropAt(const QPoint &point, bool *overAccepted = nullptr) {
        // Lives on the stack for all three events, which merely point to it.
        QMimeData data;
        data.setText(QStringLiteral("workspace row"));
        QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &enter);
        QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &move);
        if (overAccepted)
            *overAccepted = move.isAccepted();
        // Sent even when the move before it was refused, so the planner has to turn the drop down
        // on its own account. Qt creates drop events as ignored; a true answer means that somebody
        // accepted this one.
        QDropEvent drop(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &drop);
        return drop.isAccepted();
    }

    // A tip being hidden keeps its text a while, so a marker shown first tells "no hint".
    QString HintAt(const QPoint &point) {
        const QString none = QStringLiteral("<qt>no hint</qt>");
        QToolTip::showText(View()->mapToGlobal(point), none, View());
        QHelpEvent help(QEvent::ToolTip, point, View()->mapToGlobal(point));
        QApplication::sendEvent(View(), &help);
        if (QToolTip::text() == none)
            return QString();
        // Reads the tip as the user would see it: tags vanish, entities become characters and a
        // line break becomes a newline. A caption put in without escaping would lose its tags here
        // and fail the comparison.
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        return shown.toPlainText();
    }

    QWidget window;
    TPlanner *planner = nullptr;
};

} // namespace

TEST_F(PlannerTest, EachPointIsOverWhatItShowsAtEveryUnit) {
    // An appointment 9:00-9:30 in the second position; the 9:00 row starts 60 minutes below the
    // top row, the appointment covers its cells whole.
    TPlannerItem *item = Add(1, PlannerAt(9, 0), PlannerAt(9, 30));
    // Position and Cell are -1 where a place has none: the sidebar has a row but no position, a
    // caption a position but no row.
    struct Case {
        const char *What;
        int X, Y;
        TPlannerHitKind Kind;
        int Position;
        int Cell; // from the 8:00 row
        bool OnItem;
    };
    for (const int unit : {5, 15, 60}) {
        SCOPED_TRACE(unit);
        // Short enough at unit 60 that 8:00 can still be the top row.
        planner->resize(480, unit == 60 ? 300 : 520);
        // Must follow the resize, since the rows in view limit how far the top row can go. At unit
        // 60 the day has 24 rows; 280 pixels below the header show 14 of them, so row 8 can be on
        // top, while 500 pixels would show them all.
        SetUnit(unit);
        const int top = 20 + 60 / unit * 20;
        // At unit 60 the division gives 0, yet the half hour still fills one whole cell, hence the
        // 1. Units 5 and 15 give 6 and 2 cells, 120 and 40 pixels.
        const int height = std::max(1, 30 / unit) * 20;
        const int nine = 60 / unit;
        // The edge points lie one pixel inside the item. The body's point is half the height down,
        // which is height / 40 rows: 3 at unit 5, so cell 15 from the top row. The last position
        // ends at x 343, so 360 is beyond it.
        const Case cases[] = {
            {"the item's body", 183, top + height / 2, TPlannerHitKind::phItem, 1,
             nine + height / 40, true},
            {"its top edge", 183, top + 1, TPlannerHitKind::phItemTop, 1, nine, true},
            {"its bottom edge", 183, top + height - 2, TPlannerHitKind::phItemBottom, 1,
             nine + height / 20 - 1, true},
            {"the free cell beside it", 93, top + 5, TPlannerHitKind::phCell, 0, nine, false},
            {"the row above it", 183, top - 5, TPlannerHitKind::phCell, 1, nine - 1, false},
            {"the sidebar", 10, top + 5, TPlannerHitKind::phSidebar, -1, nine, false},
            {"a caption", 293, 10, TPlannerHitKind::phHeader, 2, -1, false},
            {"the corner", 10, 10, TPlannerHitKind::phCorner, -1, -1, false},
            {"past the last position", 360, top + 5, TPlannerHitKind::phNone, -1, -1, false},
        };
        const int first = planner->TopCell();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.What);
            const TPlannerHit hit = planner->HitTest(QPoint(c.X, c.Y));
            EXPECT_EQ(hit.Kind, c.Kind);
            EXPECT_EQ(hit.Position, c.Position);
            EXPECT_EQ(hit.Cell, c.Cell < 0 ? -1 : first + c.Cell);
            EXPECT_EQ(hit.Item, c.OnItem ? item : nullptr);
        }
        // The hits above are counted from whichever row is on top; this ties them to the clock. At
        // unit 5 the cell is 96 + 12 = 108, and 108 * 5 minutes is 9:00.
        EXPECT_EQ(PlannerMinutes(planner->CellStartTime(first + nine)), 9 * 60);
    }
}

TEST_F(PlannerTest, OverlappingItemsStandSideBySideByStartThenKey) {
    // Added out of key order; the three at 9:00 take lanes by key, the 9:30 one the first lane
    // free by then, the 11:00 one the whole width again.
    TPlannerItem *late = Add(0, PlannerAt(9, 0), PlannerAt(10, 30), 3);
    TPlannerItem *middle = Add(0, PlannerAt(9, 0), PlannerAt(10, 0), 2);
    TPlannerItem *first = Add(0, PlannerAt(9, 0), PlannerAt(9, 30), 1);
    TPlannerItem *after = Add(0, PlannerAt(9, 30), PlannerAt(10, 0), 9);
    TPlannerItem *alone = Add(0, PlannerAt(11, 0), PlannerAt(11, 20), 4);
    TPlannerItem *elsewhere = Add(2, PlannerAt(9, 0), PlannerAt(9, 30), 5);
    // The position's 100 pixels less the gap of 5, in three lanes.
    EXPECT_EQ(planner->ItemRect(first), QRect(43, 60, 31, 20));
    // The lanes' edges are 95 * lane / 3 rounded down: 0, 31, 63 and 95. That makes the first lane
    // 31 wide and the others 32, with no pixel lost between them.
    EXPECT_EQ(planner->ItemRect(middle), QRect(74, 60, 32, 40));
    EXPECT_EQ(planner->ItemRect(late), QRect(106, 60, 32, 60));
    // An end is exclusive: the item ending at 9:30 frees its lane for the one starting then. That
    // one stays a lane wide because the other two still run beside it.
    EXPECT_EQ(planner->ItemRect(after), QRect(43, 80, 31, 20));
    // Nothing overlaps it, so it gets all 95 pixels. Its 20 minutes are drawn as the whole
    // 30-minute cell.
    EXPECT_EQ(planner->ItemRect(alone), QRect(43, 140, 95, 20));
    EXPECT_EQ(planner->ItemRect(elsewhere), QRect(243, 60, 95, 20));

    // The same items added the other way round give the same picture.
    TPlanner other;
    // The settings repeat those of the fixture, because the images are compared whole and any
    // difference in size, unit or captions would show.
    other.setFrameShape(QFrame::NoFrame);
    other.resize(planner->size());
    other.show();
    other.SetPositions(3);
    other.SetPositionWidth(100);
    other.SetHeaderCaptions(planner->HeaderCaptions());
    other.SetUnit(30);
    other.SetTopCell(16);
    // Backwards, so that lanes given out in the order of adding would come out differently.
    // Captions need no copying, as Add left them empty in this test.
    for (int i = planner->ItemCount() - 1; i >= 0; --i) {
        const TPlannerItem *source = planner->Item(i);
        TPlannerItem *copy = other.AddItem();
        copy->SetPosition(source->Position());
        copy->SetTimes(source->StartTime(), source->EndTime());
        copy->SetKey(source->Key());
    }
    // Its scroll bar is laid out by the event loop.
    QApplication::processEvents();
    EXPECT_EQ(other.ToImage(), planner->ToImage());
}

TEST_F(PlannerTest, ADragAcrossPositionsIsOfferedAndARefusedOneLeavesTheItem) {
    TPlannerItem *item = Add(0, PlannerAt(9, 0), PlannerAt(9, 30), 1, QStringLiteral("Marco"));
    std::vector<TPlannerItemChange> offered, moved;
    // Captured by reference, so setting it later changes the host's answer without a new handler.
    bool allow = false;
    planner->OnItemMoving = [&](const TPlannerItemChange &change) {
        offered.push_back(change);
        return allow;
    };
    planner->OnItemMoved = [&](const TPlannerItemChange &change) { moved.push_back(change); };

    // To the third position, one row lower: refused first.
    const QPoint from = Center(item);
    // Two positions of 100 pixels to the right and one row of 20 down.
    const QPoint to = from + QPoint(200, 20);
    Drag(from, to);
    // One offer for the whole drag, although it sent four moves: the host is asked about the
    // result, not about each step.
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(item->Position(), 0);
    EXPECT_EQ(PlannerMinutes(item->StartTime()), 9 * 60);
    EXPECT_EQ(planner->ItemRect(item), QRect(43, 60, 95, 20));

    allow = true;
    // Starting from the same point works because the refusal left the item where it was.
    Drag(from, to);
    ASSERT_EQ(offered.size(), 2u);
    const TPlannerItemChange &change = offered[1];
    EXPECT_EQ(change.Item, item);
    EXPECT_EQ(change.OldPosition, 0);
    EXPECT_EQ(change.NewPosition, 2);
    // Cells count from midnight at 30 minutes: 18 is 9:00, 19 is 9:30. The end is the first cell
    // after the item, so 19 to 20 is one cell, 9:30 to 10:00.
    EXPECT_EQ(change.OldBegin, 18);
    EXPECT_EQ(change.NewBegin, 19);
    EXPECT_EQ(change.NewEnd, 20);
    EXPECT_EQ(PlannerMinutes(change.NewStartTime), 9 * 60 + 30);
    EXPECT_EQ(PlannerMinutes(change.NewEndTime), 10 * 60);
    EXPECT_FALSE(change.ByKeyboard);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(item->Position(), 2);
    EXPECT_EQ(PlannerMinutes(item->StartTime()), 9 * 60 + 30);
    EXPECT_EQ(planner->ItemRect(item), QRect(243, 80, 95, 20));
}

TEST_F(PlannerTest, KeyMovesAreOfferedAsSuchSoTheHostMayRefuseThem) {
    TPlannerItem *item = Add(1, PlannerAt(9, 0), PlannerAt(9, 30));
    std::vector<TPlannerItemChange> offered;
    planner->OnItemMoving = [&](const TPlannerItemChange &change) {
        offered.push_back(change);
        // Refuses keyboard moves and would allow others, so the item staying put below shows that
        // ByKeyboard was set in time for the host to decide by it.
        return !change.ByKeyboard;
    };
    // The keys act on the current item, so it has to be clicked first. The click also selects the
    // cell under it, 18, from which the plain arrow goes on to 19 at the end.
    Click(Center(item));
    ASSERT_EQ(planner->CurrentItem(), item);
    Key(Qt::Key_Down, Qt::ControlModifier);
    Key(Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_TRUE(offered[0].ByKeyboard);
    EXPECT_EQ(offered[0].NewBegin, 19);
    // Counted from position 1, where the item still stands after the first refusal.
    EXPECT_EQ(offered[1].NewPosition, 2);
    EXPECT_EQ(item->Position(), 1);
    EXPECT_EQ(PlannerMinutes(item->StartTime()), 9 * 60);
    // Plain arrows move the selected cell instead.
    Key(Qt::Key_Down);
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_EQ(planner->SelectedCell(), 19);
}

TEST_F(PlannerTest, AnEdgeDragOfOneCellAtUnit15Is15Minutes) {
    SetUnit(15);
    TPlannerItem *item = Add(0, PlannerAt(9, 0), PlannerAt(9, 30));
    std::vector<TPlannerItemChange> sized;
    planner->OnItemSizing = [&](const TPlannerItemChange &change) {
        sized.push_back(change);
        return true;
    };
    const QRect rect = planner->ItemRect(item);
    // 9:00 is four rows of 15 minutes below 8:00, so y is 20 + 4 * 20 = 100, and the half hour is
    // two cells high.
    ASSERT_EQ(rect, QRect(43, 100, 95, 40));
    // One pixel above the last row of the item, where a press takes hold of the bottom edge. At
    // the centre it would move the item.
    const QPoint bottom(rect.center().x(), rect.bottom() - 1);
    Drag(bottom, bottom + QPoint(0, 20));
    ASSERT_EQ(sized.size(), 1u);
    EXPECT_EQ(sized[0].NewBegin, sized[0].OldBegin);
    EXPECT_EQ(sized[0].NewEnd, sized[0].OldEnd + 1);
    EXPECT_EQ(PlannerMinutes(item->StartTime()), 9 * 60);
    EXPECT_EQ(PlannerMinutes(item->EndTime()), 9 * 60 + 45);

    // The top edge up one cell, then the end back with the keys.
    const QPoint top(rect.center().x(), rect.top() + 1);
    // The rectangle was measured before the first drag, but that one moved only the bottom, so the
    // top edge is still there.
    Drag(top, top - QPoint(0, 20));
    EXPECT_EQ(PlannerMinutes(item->StartTime()), 8 * 60 + 45);
    // No click is needed before it: the drags have left the item current. The key moves the end
    // from 9:45 back to 9:30 and makes the third offer after those of the two drags.
    Key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(sized.size(), 3u);
    EXPECT_TRUE(sized[2].ByKeyboard);
    EXPECT_EQ(PlannerMinutes(item->EndTime()), 9 * 60 + 30);
}

TEST_F(PlannerTest, AFixedItemNeitherMovesNorResizes) {
    TPlannerItem *item = Add(0, PlannerAt(9, 0), PlannerAt(10, 0));
    // One item is held by the three separate flags, the other by read-only alone; both must stand
    // still under the same attempts.
    item->SetFixedPosition(true);
    item->SetFixedPlacement(true);
    item->SetFixedSize(true);
    TPlannerItem *readOnly = Add(2, PlannerAt(9, 0), PlannerAt(10, 0));
    readOnly->SetReadOnly(true);
    int offers = 0;
    // Counts the offer and allows it, so an offer made by mistake would shift the item as well as
    // the count.
    planner->OnItemMoving = [&](const TPlannerItemChange &) { return ++offers, true; };
    planner->OnItemSizing = [&](const TPlannerItemChange &) { return ++offers, true; };
    for (TPlannerItem *fixed : {item, readOnly}) {
        const QRect rect = planner->ItemRect(fixed);
        Drag(rect.center(), rect.center() + QPoint(100, 40));
        Drag(QPoint(rect.center().x(), rect.bottom() - 1),
             QPoint(rect.center().x(), rect.bottom() + 40));
        // Clicked first so that the keys are aimed at this item and not at the one before it.
        Click(rect.center());
        Key(Qt::Key_Down, Qt::ControlModifier);
        Key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(planner->ItemRect(fixed), rect);
    }
    // Checked before the next item is dragged, because that drag does make an offer.
    EXPECT_EQ(offers, 0);

    // Fixed in its position only, it still moves in time.
    TPlannerItem *pinned = Add(1, PlannerAt(12, 0), PlannerAt(12, 30));
    pinned->SetFixedPosition(true);
    // The 100 pixels sideways are dropped and the 40 down are kept: two rows, one hour, from 12:00
    // to 13:00.
    Drag(Center(pinned), Center(pinned) + QPoint(100, 40));
    EXPECT_EQ(pinned->Position(), 1);
    EXPECT_EQ(PlannerMinutes(pinned->StartTime()), 13 * 60);
}

TEST_F(PlannerTest, ClicksSelectAndARightClickLeavesTheItemAloneSelected) {
    TPlannerItem *a = Add(0, PlannerAt(9, 0), PlannerAt(9, 30));
    TPlannerItem *b = Add(1, PlannerAt(10, 0), PlannerAt(10, 30));
    TPlannerItem *c = Add(2, PlannerAt(11, 0), PlannerAt(11, 30));
    int changes = 0;
    planner->OnSelectionChanged = [&] { ++changes; };
    std::optional<TPlannerHit> rightClicked;
    planner->OnRightClick = [&](const TPlannerHit &hit, const QPoint &) { rightClicked = hit; };

    Click(Center(a));
    Click(Center(b));
    EXPECT_EQ(planner->SelectedItems(), QList<TPlannerItem *>{b}) << "a click unselects the rest";
    Click(Center(a), Qt::LeftButton, Qt::ControlModifier);
    Click(Center(c), Qt::LeftButton, Qt::ControlModifier);
    // Clicked in the order b, a, c, so the list doesn't follow the clicks. The outer parentheses
    // keep the macro from splitting the list at its commas.
    EXPECT_EQ(planner->SelectedItems(), (QList<TPlannerItem *>{a, b, c}));
    // One change for each of the four clicks; the second one unselects a and selects b, yet counts
    // once.
    EXPECT_EQ(changes, 4);

    // The item is one of three selected, and the right click still narrows the selection to it.
    Click(Center(b), Qt::RightButton);
    EXPECT_EQ(planner->SelectedItems(), QList<TPlannerItem *>{b});
    EXPECT_EQ(planner->CurrentItem(), b);
    EXPECT_EQ(planner->SelectedPosition(), 1);
    EXPECT_EQ(planner->SelectedCell(), 20);
    ASSERT_TRUE(rightClicked);
    EXPECT_EQ(rightClicked->Item, b);

    // On free space: no item, but the cell under the mouse.
    rightClicked.reset();
    // 50 pixels into the first position and 5 into the top row, which is cell 16, 8:00.
    Click(QPoint(93, 25), Qt::RightButton);
    EXPECT_TRUE(planner->SelectedItems().isEmpty());
    EXPECT_EQ(planner->CurrentItem(), nullptr);
    EXPECT_EQ(planner->SelectedPosition(), 0);
    EXPECT_EQ(planner->SelectedCell(), 16);
    ASSERT_TRUE(rightClicked);
    EXPECT_EQ(rightClicked->Item, nullptr);
    EXPECT_EQ(rightClicked->Kind, TPlannerHitKind::phCell);
}

TEST_F(PlannerTest, DoubleClicksAndTheDeleteKeyReachTheHost) {
    TPlannerItem *item = Add(0, PlannerAt(9, 0), PlannerAt(9, 30));
    TPlannerItem *readOnly = Add(1, PlannerAt(9, 0), PlannerAt(9, 30));
    readOnly->SetReadOnly(true);
    QList<TPlannerItem *> opened, deleted;
    QList<QPoint> free;
    planner->OnItemDblClick = [&](TPlannerItem &clicked) { opened << &clicked; };
    // The point is just a pair here, position as x and cell as y.
    planner->OnDblClick = [&](int position, int cell) { free << QPoint(position, cell); };
    planner->OnItemDelete = [&](TPlannerItem &gone) { deleted << &gone; };

    QTest::mouseDClick(View(), Qt::LeftButton, {}, Center(item));
    // 250 pixels past the sidebar is the third position; 85 below the header is the fifth row,
    // cell 16 + 4 = 20.
    QTest::mouseDClick(View(), Qt::LeftButton, {}, QPoint(293, 105));
    EXPECT_EQ(opened, QList<TPlannerItem *>{item});
    EXPECT_EQ(free, QList<QPoint>{QPoint(2, 20)});

    Click(Center(item));
    Key(Qt::Key_Delete);
    Click(Center(readOnly));
    Key(Qt::Key_Delete);
    // The key on the read-only item, pressed while that item was current, must not reach the
    // handler.
    EXPECT_EQ(deleted, QList<TPlannerItem *>{item});
}

TEST_F(PlannerTest, DropsAreTakenOverACellWithItsTimeAndRefusedElsewhere) {
    std::vector<TPlannerHit> dropped;
    bool take = true;
    planner->OnDragOver = [&](const QDropEvent &event, const TPlannerHit &) {
        // Would take text anywhere, so the refusals over the sidebar and the header are the
        // planner's own.
        return take && event.mimeData()->hasText();
    };
    planner->OnDragDrop = [&](const QDropEvent &, const TPlannerHit &hit) {
        dropped.push_back(hit);
    };
    bool over = false;
    EXPECT_TRUE(DropAt(QPoint(193, 105), &over));
    EXPECT_TRUE(over);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].Position, 1);
    EXPECT_EQ(PlannerMinutes(planner->CellStartTime(dropped[0].Cell)), 10 * 60);

    EXPECT_FALSE(DropAt(QPoint(10, 105), &over)) << "the sidebar";
    EXPECT_FALSE(over);
    EXPECT_FALSE(DropAt(QPoint(193, 10))) << "the header";
    take = false;
    EXPECT_FALSE(DropAt(QPoint(193, 105))) << "the host's refusal";
    // DropAt sends the drop event every time, so the count shows that none of the three refused
    // ones got through to OnDragDrop.
    EXPECT_EQ(dropped.size(), 1u);
}

TEST_F(PlannerTest, AHintShowsMarkupInTheCaptionAsText) {
    TPlannerItem *item =
        Add(0, PlannerAt(9, 0), PlannerAt(9, 30), 0, QStringLiteral("<b>Šmíd</b> & Jones"));
    EXPECT_EQ(HintAt(Center(item)), QStringLiteral("<b>Šmíd</b> & Jones"));
    // The host's own rich text around the escaped caption.
    planner->OnItemHint = [](TPlannerItem &, QString &html) {
        // The text arrives with the caption already escaped, so a handler may wrap tags around it
        // but must not escape it again.
        html = QStringLiteral("09:00 AM<br><b>") + html + QStringLiteral("</b>");
    };
    // The handler's tags act as markup and disappear, its break becomes a newline, and the
    // caption's own tags are still there to read.
    EXPECT_EQ(HintAt(Center(item)), QStringLiteral("09:00 AM\n<b>Šmíd</b> & Jones"));
    EXPECT_TRUE(HintAt(QPoint(93, 200)).isEmpty()) << "free space has none";
}

TEST_F(PlannerTest, TheHeaderGrowsWithTheMostEntireDayItemsOfAPosition) {
    EXPECT_EQ(planner->HeaderHeight(), 20);
    const auto allDay = [&](int position, const char *caption) {
        // An entire-day item stands in the header, so it gets empty times.
        TPlannerItem *item = Add(position, TDateTime(), TDateTime(), 0, QLatin1String(caption));
        item->SetEntireDay(true);
        return item;
    };
    allDay(1, "Conference");
    EXPECT_EQ(planner->HeaderHeight(), 44);
    TPlannerItem *second = allDay(0, "Away");
    allDay(0, "Inventory");
    // The fullest position counts, here two items, not the three in all. The heights fit 20 for
    // the captions plus 4 and 20 per item: 44 for one, 64 for two.
    EXPECT_EQ(planner->HeaderHeight(), 64);
    // The grid starts below it, and the items there are hit as header items.
    EXPECT_EQ(planner->HitTest(QPoint(93, 70)).Cell, planner->TopCell());
    // For an entire-day item ItemRect gives its place in the header, in the same coordinates that
    // HitTest takes.
    const TPlannerHit hit = planner->HitTest(planner->ItemRect(second).center());
    EXPECT_EQ(hit.Kind, TPlannerHitKind::phHeaderItem);
    EXPECT_EQ(hit.Item, second);
    // No pointer to an item is used after this.
    planner->ClearItems();
    EXPECT_EQ(planner->HeaderHeight(), 20);
}

TEST_F(PlannerTest, GotoCellMakesTheCellTheThirdVisibleRow) {
    planner->resize(480, 300); // the 48 cells of the day scroll far enough
    // Two rows stay above the cell, so the top becomes 30 - 2 = 28. With 14 rows in view the top
    // can go as far as 48 - 14 = 34; at the fixture's full height it would stop at 23.
    planner->GotoCell(1, 30);
    EXPECT_EQ(planner->TopCell(), 28);
    EXPECT_EQ(planner->SelectedPosition(), 1);
    EXPECT_EQ(planner->SelectedCell(), 30);
    EXPECT_EQ(planner->HitTest(QPoint(193, 20 + 2 * 20 + 5)).Cell, 30);
    // Two rows above cell 1 would be -1, so the top stops at 0.
    planner->GotoCell(0, 1);
    EXPECT_EQ(planner->TopCell(), 0);
}

TEST_F(PlannerTest, CellsArePaintedActiveInactiveSelectedByTheHostAndWithTheNowLine) {
    planner->SetActiveColor(clWhite);
    planner->SetInactiveColor(clSilver);
    planner->SetSelectColors(clNavy, clWhite);
    // One bit per weekday, counted from Sunday as 0: bits 0 and 6 make Sunday and Saturday
    // inactive.
    planner->SetInactiveDays(1 << 0 | 1 << 6);
    TPlannerPosition monday;
    monday.Weekday = 1;
    monday.Date = EncodeDate(2024, 3, 4);
    planner->SetPositionProps(0, monday);
    TPlannerPosition sunday;
    sunday.Weekday = 0;
    sunday.Date = EncodeDate(2024, 3, 3);
    planner->SetPositionProps(1, sunday);
    // Its own hours 9:00 to 10:00 on a Saturday.
    TPlannerPosition saturday;
    saturday.Weekday = 6;
    // Cells at 30 minutes, the end exclusive: 18 and 19 are active and 20, 10:00, no longer is.
    // The position's own hours win over the inactive weekday.
    saturday.ActiveStart = 18;
    saturday.ActiveEnd = 20;
    planner->SetPositionProps(2, saturday);
    planner->SelectCell(0, 17);
    planner->OnBackgroundDraw = [](QPainter &painter, const TPlannerCellDraw &cell) {
        // Paints one cell, 11:00 in the first position, and leaves the others to the planner,
        // whose colours are checked below.
        if (cell.Position == 0 && cell.Cell == 22 && !cell.Selected)
            painter.fillRect(cell.Rect, Qt::green);
    };
    // A fixed clock, 12:15 on that Monday, keeps the line's place independent of when the test
    // runs.
    planner->SetClock([] { return TDateTime(EncodeDate(2024, 3, 4).Value() + 12.25 / 24); });
    planner->SetShowCurrentTime(true);

    const QImage picture = planner->ToImage();
    // A pixel inside a cell: x 60 + 100p, y 25 + 20 rows below 8:00.
    const auto at = [&](int position, int row) {
        return QColor(picture.pixel(60 + 100 * position, 25 + 20 * row));
    };
    EXPECT_EQ(at(0, 0), QColor(Qt::white)) << "8:00 on Monday";
    EXPECT_EQ(at(0, 1), QColor(Qt::darkBlue)) << "the selected cell";
    EXPECT_EQ(at(0, 6), QColor(Qt::green)) << "the host's slot at 11:00";
    EXPECT_EQ(at(1, 0), QColor(Qt::lightGray)) << "Sunday is inactive";
    EXPECT_EQ(at(2, 0), QColor(Qt::lightGray)) << "Saturday before its hours";
    EXPECT_EQ(at(2, 2), QColor(Qt::white)) << "Saturday's own 9:00";
    EXPECT_EQ(at(2, 4), QColor(Qt::lightGray)) << "and after them";
    // The now-line at 12:15 (y 20 + 8.5 rows) marks today's Monday and the undated Saturday.
    const int now = 20 + 170;
    EXPECT_EQ(QColor(picture.pixel(60, now)), QColor(Qt::red));
    // Its date is the day before the clock's. A position without a date, like the next one, shows
    // the line whatever the day.
    EXPECT_NE(QColor(picture.pixel(160, now)), QColor(Qt::red)) << "Sunday is another day";
    EXPECT_EQ(QColor(picture.pixel(260, now)), QColor(Qt::red));
}
