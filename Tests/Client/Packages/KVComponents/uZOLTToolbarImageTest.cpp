/*
 * Checks where toolbar items sit on the screen, a list that pairs actions with objects, and an
 * image handler's file, clipboard and stream paths. The geometry test needs a window that is
 * really shown, since it compares with the global position of the live button. The handler tests
 * use a small subclass that answers the file choice from a field. A picture that is loaded or
 * pasted comes back through the callback given to the constructor, and there the tests count it.
 */
#include "ComponentsTestUtil.h"

#include "uZOLTImageHandler.h"
#include "uZOLTTBXLib.h"

#include "RTL/Streams.h"

#include <QAction>
#include <QClipboard>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

TEST(ZOLTTBXLibTest, ItemPointsOnTheScreenAndMissingViewers) {
    QMainWindow window;
    auto *toolbar = window.addToolBar(QStringLiteral("Main"));
    QAction *add = toolbar->addAction(QStringLiteral("Add"));
    QAction *hidden = toolbar->addAction(QStringLiteral("Hidden"));
    hidden->setVisible(false);
    // Owned by the window but never added to the toolbar, so the toolbar has no button for it.
    QAction *elsewhere = new QAction(&window);
    ShowActive(window);

    QRect rect;
    ASSERT_TRUE(ZOLTTBXLib::GetItemRectRelToForm(&window, toolbar, add, rect));
    const QWidget *button = toolbar->widgetForAction(add);
    EXPECT_EQ(rect, QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
    QPoint point;
    ASSERT_TRUE(ZOLTTBXLib::GetItemPointRelToForm(&window, toolbar, add,
                                                  TZOLTTBXPointType::ptMidBottom, point));
    // The bottom edge is top plus height, one pixel below QRect::bottom(): a button at top 20 and
    // 24 high gives 44, not 43.
    EXPECT_EQ(point, QPoint(rect.left() + rect.width() / 2, rect.top() + rect.height()));
    ASSERT_TRUE(ZOLTTBXLib::GetItemPointRelToForm(&window, toolbar, add,
                                                  TZOLTTBXPointType::ptMidTop, point));
    EXPECT_EQ(point.y(), rect.top());

    // The caller keeps its own fallback position.
    for (QAction *item : {hidden, elsewhere}) {
        QPoint fallback(7, 9);
        EXPECT_FALSE(ZOLTTBXLib::GetItemPointRelToForm(&window, toolbar, item,
                                                       TZOLTTBXPointType::ptMidBottom, fallback));
        EXPECT_EQ(fallback, QPoint(7, 9));
    }
    // A missing form raises, unlike a hidden or foreign item, for which the call returns false.
    try {
        ZOLTTBXLib::GetItemRectRelToForm(nullptr, toolbar, add, rect);
        FAIL() << "no assertion";
    } catch (const EAssertionFailed &e) {
        EXPECT_EQ(e.Message(), "Assertion failure");
    }
}

TEST(ZOLTTBXItemObjMapListTest, PairsAreFoundByIdentityFirstOneFirst) {
    QAction item, other;
    TObject a, b;
    TZOLTTBXItemObjMapList list;
    EXPECT_EQ(list.Add(&item, &a), 0);
    EXPECT_EQ(list.Add(&item, &b), 1);
    EXPECT_EQ(list.Find(&item), &a);
    // Lookup works both ways, chosen by the argument's type: an action finds its object, an object
    // its action.
    EXPECT_EQ(list.Find(&b), &item);
    EXPECT_EQ(list.FindIndex(&other), -1);
    EXPECT_EQ(list.Find(&other), nullptr);
    // One call removes one pair, the first that matches: (item, a) goes and (item, b) stays.
    list.Delete(&item);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Find(&item), &b);
    list.Delete(&b);
    EXPECT_EQ(list.Count(), 0);
    // The pair is already gone; a repeated delete must pass without an exception.
    list.Delete(&b);
}

class TPickingHandler : public TZOLTImageHandler {
public:
    using TZOLTImageHandler::TZOLTImageHandler;
    void ViewImageFullSize(const QImage &, const QString &) override {}
    void Print(const QImage &, bool) override {}
    // The path handed back as the chosen file; left empty, it plays a choice that was cancelled.
    QString Picked;

protected:
    QString ChoosePictureFile() override { return Picked; }
};

TEST(ZOLTImageHandlerTest, OnlyJpegAndBitmapFilesAreHandedOn) {
    QTemporaryDir dir;
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (const char *name : {"photo.jpg", "scan.png", "card.bmp", "PHOTO2.JPG"})
        ASSERT_TRUE(image.save(dir.filePath(QString::fromLatin1(name)),
                               QString::fromLatin1(name).endsWith("png")   ? "PNG"
                               : QString::fromLatin1(name).endsWith("bmp") ? "BMP"
                                                                           : "JPEG"));
    // Declared before the handler because the callback holds a reference to it.
    QList<QSize> got;
    TPickingHandler handler([&](const QImage &bitmap) { got << bitmap.size(); });
    const struct {
        const char *file;
        bool handed;
    } cases[] = {{"photo.jpg", true},
                 {"scan.png", false},
                 {"card.bmp", true},
                 {"PHOTO2.JPG", true},
                 {"", false}};
    for (const auto &c : cases) {
        got.clear();
        handler.Picked = *c.file ? dir.filePath(QString::fromLatin1(c.file)) : QString();
        // The result is true even when no picture is handed on, so the number of callbacks is what
        // tells the cases apart.
        EXPECT_TRUE(handler.LoadFromFile(QStringLiteral("ignored")));
        EXPECT_EQ(got.size(), c.handed ? 1 : 0) << c.file;
        if (c.handed && !got.isEmpty())
            EXPECT_EQ(got.first(), QSize(8, 6));
    }
}

TEST(ZOLTImageHandlerTest, ClipboardAndTheStubs) {
    int got = 0;
    TPickingHandler handler([&](const QImage &) { ++got; });
    QGuiApplication::clipboard()->setText(QStringLiteral("not a picture"));
    EXPECT_TRUE(handler.PasteFromClipboard());
    EXPECT_EQ(got, 0);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    EXPECT_TRUE(handler.CopyToClipboard(image));
    EXPECT_TRUE(handler.PasteFromClipboard());
    EXPECT_EQ(got, 1);

    TMemoryStream empty;
    for (TStream *stream : {static_cast<TStream *>(nullptr), static_cast<TStream *>(&empty)}) {
        try {
            handler.RenderToBitmap(stream);
            // Records the failure without leaving the test, so the second stream is still tried.
            ADD_FAILURE() << "no error";
        } catch (const Exception &e) {
            // The prefix is the name of the derived class, so the message follows the object's
            // runtime type.
            EXPECT_EQ(e.Message(), "TPickingHandler: Stream is not defined!");
        }
    }
    EXPECT_TRUE(handler.SaveToFile(image));
}

} // namespace
