/*
 * Drives the visual components as live widgets and compares pixel positions, so each expected
 * number follows from fixed row, header and gap sizes. The alert panel and the panel container
 * compute their own layout, which the tests read back after adding, folding, moving or deleting
 * entries. The key pad and the splitter are fed mouse events, and the tests look at the effect on
 * a neighbouring control. The last test checks the palette pages on which the component classes
 * are registered.
 */
#include "ComponentsTestUtil.h"

#include "qnAlertPanel.h"
#include "qnPanelContainer.h"
#include "qnScreenKeys.h"
#include "qnSplitter.h"

#include "KVComponentsReg.h"

#include "UI/ImgList.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(qnAlertPanelTest, AlertsFillTwoColumnsAndThePanelGrowsToFit) {
    TqnAlertPanel panel;
    panel.resize(300, 10);
    QList<int> expanded;
    // The callback must be in place before the first alert is added, since the panel reports its
    // new height as it grows.
    panel.OnExpand = [&](TObject *, int height) { expanded << height; };
    for (const char *caption : {"Penicillin", "Latex", "Fall risk"})
        panel.AddAlert()->SetCaption(QString::fromLatin1(caption));
    // A row takes 22 pixels, 20 for the alert and 2 for the gap. Three alerts need two rows, which
    // makes 44.
    EXPECT_EQ(panel.contentsRect().height(), 44);
    EXPECT_EQ(expanded.last(), panel.height());
    EXPECT_EQ(panel.Alerts(0)->Shape()->geometry(), QRect(0, 0, 150, 20));
    // The first column is half of 300 wide. The second starts after a gap of 2, which leaves it
    // 148.
    EXPECT_EQ(panel.Alerts(1)->Shape()->geometry(), QRect(152, 0, 148, 20));
    // An alert without a partner in its row spans the full width.
    EXPECT_EQ(panel.Alerts(2)->Shape()->geometry(), QRect(0, 22, 300, 20));
    EXPECT_EQ(panel.Alerts(2)->Image()->geometry(), QRect(4, 24, 16, 16));
    // The label starts after a margin of 4, the image of 16 and another 4, so at 24. Ending 4
    // short of the right edge leaves 272.
    EXPECT_EQ(panel.Alerts(2)->Label()->geometry(), QRect(24, 25, 272, 14));

    panel.SetBorderWidth(4);
    // Cleared after the border change, so that only calls made by Clear are counted.
    expanded.clear();
    panel.Clear();
    EXPECT_EQ(panel.AlertCount(), 0);
    // With no alerts left, just the border of 4 above and below remains.
    EXPECT_EQ(panel.contentsRect().height(), 8);
    EXPECT_EQ(expanded.size(), 1);
}

TEST(qnAlertPanelTest, OnlyAClippedCaptionShowsAsHint) {
    TqnAlertPanel panel;
    panel.resize(120, 10);
    // At a panel width of 120 this caption cannot fit its label, while the two letters of the
    // other one do.
    TqnAlert *longOne = panel.AddAlert();
    longOne->SetCaption(QStringLiteral("Severe reaction to iodinated contrast media"));
    TqnAlert *shortOne = panel.AddAlert();
    shortOne->SetCaption(QStringLiteral("Ok"));
    EXPECT_EQ(longOne->Label()->toolTip(), longOne->Caption());
    EXPECT_TRUE(shortOne->Label()->toolTip().isEmpty());
}

TEST(qnAlertPanelTest, UpdatesNestAndImagesComeFromTheList) {
    TqnAlertPanel panel;
    panel.resize(200, 10);
    int expands = 0;
    panel.OnExpand = [&](TObject *, int) { ++expands; };
    auto images = std::make_unique<TImageList>();
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images->Add(red);
    panel.SetImages(images.get());
    panel.BeginUpdate();
    panel.BeginUpdate();
    // The list holds a single image, so index 0 finds one and index 7 lies outside. Such an alert
    // simply has no picture.
    for (int i = 0; i < 5; ++i)
        panel.AddAlert()->SetImageIndex(i == 0 ? 0 : 7);
    panel.EndUpdate();
    // Only the outermost EndUpdate lays the panel out, and it does so once for all five alerts.
    EXPECT_EQ(expands, 0);
    panel.EndUpdate();
    EXPECT_EQ(expands, 1);
    // Five alerts make three rows, 3 * 22 = 66.
    EXPECT_EQ(panel.contentsRect().height(), 66);
    EXPECT_FALSE(panel.Alerts(0)->Image()->pixmap().isNull());
    EXPECT_TRUE(panel.Alerts(1)->Image()->pixmap().isNull());
    // The panel does not own the list. It has to notice that the list is gone, or Images would
    // return a dangling pointer.
    images.reset();
    EXPECT_EQ(panel.Images(), nullptr);
}

TEST(qnScreenKeysTest, CellsMapClicksToKeysThatTypeIntoTheFocusedField) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    layout->addWidget(edit);
    // Declared after the window, so it is destroyed first and leaves its parent. In the other
    // order the window would delete an object living on the stack.
    TqnScreenKeys keys;
    keys.SetParent(&window);
    layout->addWidget(&keys);
    ShowActive(window);
    keys.setFixedSize(250, 160);
    // The pending layout has to run before the clicks, which rely on cells of exactly 50 by 20.
    QApplication::processEvents();
    edit->setFocus();
    ASSERT_EQ(keys.Keys().size(), 38u);
    // 250 / 50 gives five keys a row, so 38 keys need eight rows and the last row holds three.
    EXPECT_EQ(keys.RowCount(), 8);
    EXPECT_EQ(keys.ButtonWidth(), 50);
    EXPECT_EQ(keys.ButtonHeight(), 20);

    QList<QChar> clicked;
    keys.OnClickKey = [&](TObject *, QChar key) { clicked << key; };
    const struct {
        int row, column;
        // Keys are numbered row by row: row 2, column 3 is key 2 * 5 + 3 = 13, and 65 + 13 = 78.
        QChar press;
    } cases[] = {{2, 3, QChar(78)},
                 {0, 0, QChar(65)},
                 {7, 1, QChar(32)},
                 {7, 2, QChar(8)},
                 {7, 0, QChar(48)}};
    for (const auto &c : cases) {
        const QPoint at(c.column * 50 + 10, c.row * 20 + 5);
        QTest::mouseClick(&keys, Qt::LeftButton, {}, at);
        EXPECT_EQ(clicked.last(), c.press) << c.row << "," << c.column;
    }
    // The callback reports capitals but the field receives lower case. The space typed third is
    // removed again by the backspace after it.
    EXPECT_EQ(edit->text(), "na0");
    EXPECT_TRUE(edit->hasFocus());

    // A cell past the last key does nothing.
    clicked.clear();
    // Row 7, column 3 would be key 38, one past the last index of 37.
    QTest::mouseClick(&keys, Qt::LeftButton, {}, QPoint(3 * 50 + 10, 7 * 20 + 5));
    EXPECT_TRUE(clicked.isEmpty());
    // With no keys in a row there is no cell to hit, so a click where the first key was must be
    // ignored.
    keys.SetButtonsPerRow(0);
    QTest::mouseClick(&keys, Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_TRUE(clicked.isEmpty());
}

// The point is local to the widget. A move names no button of its own and reports the held one
// through buttons only, as Qt does for real moves. The event is handled before the call returns.
void SendMouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w->mapToGlobal(at),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(qnSplitterTest, KeepsItsThicknessPaintsTheGripAndDragsItsNeighbour) {
    TqnSplitter top;
    top.SetAlign(TAlign::alTop);
    top.show();
    top.resize(600, 30);
    // The splitter overrides the requested thickness of 30 and stays at 9.
    EXPECT_EQ(top.height(), 9);
    // The pair is start and length: a grip of 250 centred in 600 starts at (600 - 250) / 2 = 175.
    EXPECT_EQ(top.GripRange(), std::make_pair(175, 250));
    top.resize(100, 9);
    // Too short for the full grip, so it shrinks to leave 10 at either end: 100 - 20 = 80.
    EXPECT_EQ(top.GripRange(), std::make_pair(10, 80));

    QWidget window;
    window.resize(600, 400);
    TqnAlertPanel list; // any control aligned left
    list.SetParent(&window);
    list.SetAlign(TAlign::alLeft);
    list.SetWidth(100);
    TqnSplitter splitter;
    splitter.SetParent(&window);
    splitter.SetAlign(TAlign::alLeft);
    AlignControls(&window);
    ShowActive(window);
    ASSERT_EQ(splitter.x(), 100);
    EXPECT_EQ(splitter.width(), 9);
    // The splitter finds the control to resize by itself, from its alignment and position. Nothing
    // was assigned to it.
    ASSERT_EQ(splitter.FindControl(), &list);
    SendMouse(&splitter, QEvent::MouseButtonPress, {4, 50}, Qt::LeftButton);
    SendMouse(&splitter, QEvent::MouseMove, {54, 50}, Qt::LeftButton);
    SendMouse(&splitter, QEvent::MouseButtonRelease, {54, 50}, Qt::NoButton);
    // The pointer went from 4 to 54, so the neighbour grows by 50 and the splitter follows its new
    // edge.
    EXPECT_EQ(list.width(), 150);
    EXPECT_EQ(splitter.x(), 150);
}

// Three panels in one container, each with a header of 14 and a body of 100, so one open panel
// takes 114 pixels and the whole stack 342. The items are created as children of the container,
// which frees them.
struct TStack {
    explicit TStack(int height) {
        // A frame would take space from the 300 by height area that the expected coordinates are
        // based on.
        container.setFrameShape(QFrame::NoFrame);
        container.resize(300, height);
        for (int i = 0; i < 3; ++i) {
            auto *item = new TqnPanelContainerItem(&container);
            item->SetHeaderCaption(QStringLiteral("Panel %1").arg(i));
            item->resize(300, 100);
        }
        container.show();
        container.LayoutItems();
    }
    TqnPanelContainerItem *Item(int i) const { return container.Items().at(i); }
    void ClickHeader(int i) {
        // Headers belong to the container and not to the item, so the click goes to the container,
        // at the place where the header is at the moment.
        QTest::mouseClick(&container, Qt::LeftButton, {}, Item(i)->Header().DispRect.center());
    }
    TqnPanelContainer container;
};

TEST(qnPanelContainerTest, HeadersStackAndTheScrollBarCoversTheOverflow) {
    TStack stack(200);
    ASSERT_EQ(stack.container.Items().size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stack.Item(i)->PanelIndex(), i);
    QScrollBar *bar = stack.container.ScrollBar();
    EXPECT_TRUE(bar->isVisible());
    // The bar's range is what does not fit: 342 - 200 = 142.
    EXPECT_EQ(bar->maximum(), 142);
    EXPECT_EQ(bar->singleStep(), 7);
    EXPECT_EQ(bar->pageStep(), 47);
    EXPECT_EQ(stack.Item(1)->Header().DispRect.top(), 114);
    EXPECT_EQ(stack.Item(1)->y(), 128);
    bar->setValue(20);
    // Scrolling by 20 moves the header from 114 to 94.
    EXPECT_EQ(stack.Item(1)->Header().DispRect.top(), 94);
    EXPECT_EQ(stack.container.GetItemByCoord(5, 100), 1);
    // Only headers count as a hit. After scrolling, y = 100 falls on the second header, while y =
    // 50 lies in the first panel's body.
    EXPECT_EQ(stack.container.GetItemByCoord(5, 50), -1);
}

TEST(qnPanelContainerTest, AHeaderClickFoldsItsPanelUnlessLocked) {
    TStack stack(400);
    EXPECT_FALSE(stack.container.ScrollBar()->isVisible());
    stack.ClickHeader(0);
    EXPECT_FALSE(stack.Item(0)->Visible());
    // A folded panel keeps its header, so the next one starts at 14 and the last at 14 + 114 =
    // 128.
    EXPECT_EQ(stack.Item(1)->Header().DispRect.top(), 14);
    EXPECT_EQ(stack.Item(2)->Header().DispRect.top(), 128);
    stack.ClickHeader(0);
    EXPECT_TRUE(stack.Item(0)->Visible());
    EXPECT_EQ(stack.Item(1)->Header().DispRect.top(), 114);

    stack.Item(1)->SetLockVisibility(true);
    stack.ClickHeader(1);
    EXPECT_TRUE(stack.Item(1)->Visible());

    stack.Item(2)->SetPanelVisible(false);
    // Unlike a fold, this takes the header away as well: it stood at 228, and a hit test at 230
    // now finds nothing.
    EXPECT_FALSE(stack.Item(2)->isVisible());
    EXPECT_EQ(stack.container.GetItemByCoord(5, 230), -1);
}

TEST(qnPanelContainerTest, PanelIndexOrdersTheStackAndRemovalRenumbers) {
    TStack stack(400);
    TqnPanelContainerItem *first = stack.Item(0);
    // An index past the end means the last place, here 2, so two open panels of 114 lie above it.
    first->SetPanelIndex(9);
    EXPECT_EQ(stack.Item(2), first);
    EXPECT_EQ(first->Header().DispRect.top(), 228);
    TqnPanelContainerItem *middle = stack.Item(1);
    // Deleting an item directly must take it out of the container's list and renumber the rest.
    // The pointer to the middle item is fetched first because Item(1) refers to another panel
    // afterwards.
    delete stack.Item(0);
    ASSERT_EQ(stack.container.Items().size(), 2);
    EXPECT_EQ(stack.Item(0), middle);
    EXPECT_EQ(middle->PanelIndex(), 0);
    EXPECT_EQ(first->PanelIndex(), 1);
    EXPECT_EQ(first->Header().DispRect.top(), 114);
}

TEST(PanelsRegistrationTest, ProgressAndPanelClassesAreOnTheirPages) {
    RegisterKVComponents();
    QMap<QString, QString> pages;
    for (const TPaletteEntry &e : ComponentPalette())
        pages[e.Class->ClassName()] = e.Page;
    // Two pages differ only in letter case, and the comparison is case-sensitive, so the spelling
    // matters.
    const QMap<QString, QString> expected = {
        {"TqnSplitter", "QUORLAN"},       {"TqnAlertPanel", "QUORLAN"},
        {"TqnPanelContainer", "QUORLAN"}, {"TqnPanelContainerItem", "QUORLAN"},
        {"TqnScreenKeys", "QUORLAN"},     {"TKelGauge", "Quorlan"},
        {"TKelLabelList", "Quorlan"},     {"TKelStatus", "Quorlan"},
    };
    // A class that was never registered yields an empty page name here and fails the comparison.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(pages.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_FALSE(pages.contains(QStringLiteral("TKelStatusForm")));
}

} // namespace
