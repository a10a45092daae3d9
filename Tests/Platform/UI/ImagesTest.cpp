/*
 * Checks that resource modules are found again by name, that images load from them by name and
 * type, and that an image list cuts pictures into slices and tells its listeners about changes.
 * The tests run in any order, because asking for the same module name again gives the same handle.
 * One list test takes its strip from the resource loader, so it needs the RedBlue bitmap that the
 * loader test checks too.
 */
#include "UiTestUtil.h"

#include "UI/ImgList.h"
#include "UI/Resources.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t Module() {
    return ResourceModule(QStringLiteral("KVRtlUiTests"));
}

TEST(ResourcesTest, ModulesKeepTheirHandle) {
    const std::uint32_t handle = Module();
    EXPECT_NE(handle, 0u);
    // The lookup ignores case, while the name read back keeps the spelling with capitals. Handle 0
    // stands for no module and has an empty name.
    EXPECT_EQ(ResourceModule(QStringLiteral("kvrtluitests")), handle);
    EXPECT_EQ(ResourceModuleName(handle), QStringLiteral("KVRtlUiTests"));
    EXPECT_EQ(ResourceModuleName(0), QString());
}

TEST(ResourcesTest, AModulesNameOutlivesTheTextItWasGiven) {
    // As a module's literal does when the module unloads.
    QChar text[] = {u'G', u'o', u'n', u'e'};
    // fromRawData wraps the array without copying it, so the write to text[0] would show up in a
    // name that still shared this buffer.
    const std::uint32_t handle = ResourceModule(QString::fromRawData(text, 4));
    text[0] = u'X';
    EXPECT_EQ(ResourceModuleName(handle), QStringLiteral("Gone"));
    EXPECT_EQ(ResourceModule(QStringLiteral("gone")), handle);
}

struct TImageCase {
    const char *name;
    const char *type;
    bool loads;
    QSize size;
    QRgb firstPixel;
};

TEST(ResourcesTest, ImagesLoadByNameAndTypeOrNotAtAll) {
    const TImageCase cases[] = {
        {"Green", "PNG", true, QSize(16, 16), qRgb(0, 255, 0)},
        {"GREEN", "png", true, QSize(16, 16), qRgb(0, 255, 0)},
        {"Gray", "JPEG", true, QSize(16, 16), qRgb(128, 128, 128)},
        {"RedBlue", "BITMAP", true, QSize(32, 16), qRgb(255, 0, 0)},
        {"Green", "JPEG", false, {}, 0},
        {"Broken", "PNG", false, {}, 0},
        {"Missing", "BITMAP", false, {}, 0},
    };
    for (const TImageCase &c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.type);
        // No test image is 3 by 3, so a failed load that replaced the picture would show in its
        // size.
        QImage image(3, 3, QImage::Format_RGB32);
        const bool loaded = LoadResourceImage(Module(), QString::fromLatin1(c.name),
                                              QString::fromLatin1(c.type), image);
        ASSERT_EQ(loaded, c.loads);
        if (!c.loads) {
            EXPECT_EQ(image.size(), QSize(3, 3)) << "left as it was";
            continue;
        }
        EXPECT_EQ(image.size(), c.size);
        const QRgb p = image.pixel(0, 0);
        // JPEG is lossy.
        EXPECT_NEAR(qRed(p), qRed(c.firstPixel), 3);
        EXPECT_NEAR(qGreen(p), qGreen(c.firstPixel), 3);
        EXPECT_NEAR(qBlue(p), qBlue(c.firstPixel), 3);
    }
    QImage image;
    EXPECT_FALSE(LoadResourceImage(999, QStringLiteral("Green"), QStringLiteral("PNG"), image));
}

TEST(ImageListTest, AnImageIsCutIntoSlicesOfTheListWidth) {
    TImageList list;
    QImage strip;
    ASSERT_TRUE(
        LoadResourceImage(Module(), QStringLiteral("RedBlue"), QStringLiteral("BITMAP"), strip));
    // Add returns the index of the first new slice. The strip is 32 wide and a slice 16, which
    // gives slice 0 in red and slice 1 in blue.
    EXPECT_EQ(list.Add(strip), 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetImage(0).pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(list.GetImage(1).pixel(5, 5), qRgb(0, 0, 255));
    // The mask color becomes transparent; a narrow image gives nothing.
    EXPECT_EQ(list.AddMasked(strip, clRed), 2);
    // Slice 2 is the red half, masked away. Slice 3 is the blue half and stays opaque.
    EXPECT_EQ(qAlpha(list.GetImage(2).pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(list.GetImage(3).pixel(5, 5)), 255);
    // 8 pixels are less than one slice of 16, so nothing is added and the valid indexes stay 0 to
    // 3.
    EXPECT_EQ(list.Add(QImage(8, 16, QImage::Format_RGB32)), -1);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_THROW(list.Delete(4), EListError);
}

TEST(ImageListTest, ListenersHearOfChangesOncePerBatch) {
    TImageList list;
    int changes = 0;
    {
        TChangeLink link;
        link.OnChange = [&changes](TObject *) { ++changes; };
        list.RegisterChanges(&link);
        QImage image(16, 16, QImage::Format_RGB32);
        list.Add(image);
        EXPECT_EQ(changes, 1);
        // The two additions up to EndUpdate count as one change, taking the total from 1 to 2.
        list.BeginUpdate();
        list.Add(image);
        list.Add(image);
        list.EndUpdate();
        EXPECT_EQ(changes, 2);
        // A new size empties the list and is reported as a single change.
        list.SetSize(24, 24);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(changes, 3);
    }
    // The link unregistered when it went.
    list.Add(QImage(24, 24, QImage::Format_RGB32));
    EXPECT_EQ(changes, 3);
}

} // namespace
