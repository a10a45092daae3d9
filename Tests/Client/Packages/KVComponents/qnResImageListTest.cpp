/*
 * Checks how image names are turned into pictures, first from resource modules and then, in design
 * mode, from script files on disk. A master looks a name up among its own items and after that in
 * the masters it links to, and loads it from the module of whichever master owns the item. An
 * image list keeps one picture per name and fills gaps with placeholders, so that indexes never
 * shift. Much of the rest is about lifetime: lists, masters and links refer to each other and must
 * let go when one of them is deleted.
 */
#include "ComponentsTestUtil.h"

#include "qnResImageList.h"

#include "UI/Resources.h"
#include "UI/ThemeIcons.h"

#include "RTL/Strings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Looked up by name on each call. The tests compare the results, so the same name has to give the
// same handle.
std::uint32_t ModuleA() {
    return ResourceModule(QStringLiteral("KVComponentsTestsA"));
}
std::uint32_t ModuleB() {
    return ResourceModule(QStringLiteral("KVComponentsTestsB"));
}

// Adding an item only declares a name and how its data is to be decoded. Nothing is loaded yet, so
// an item may well name a picture that does not exist.
void AddItem(TqnResImageMaster *master, const char *name, TqnResImageMasterItemType type) {
    TqnResImageMasterItem *item = master->Items()->Add();
    item->SetResName(QString::fromLatin1(name));
    item->SetFileType(type);
}

// Callers pass the result on as a temporary, which dies at the end of their statement. Whoever
// receives the pointer has to take over the names at once.
std::unique_ptr<TStringList> Names(const char *commaText) {
    auto names = std::make_unique<TStringList>();
    names->SetCommaText(QString::fromLatin1(commaText));
    return names;
}

// The framework's master holds the shared images (module B); the product's master knows only
// its own (module A) and links to the framework's.
class ResImageListTest : public ::testing::Test {
protected:
    // Both masters are created under root, which frees those a test has not deleted itself. The
    // names do not overlap, so the handle that comes back tells which master answered.
    void SetUp() override {
        framework = new TqnResImageMaster(&root);
        framework->SetResourceHandle(ModuleB());
        AddItem(framework, "ZOLTSaveSmall", TqnResImageMasterItemType::qnitPng);
        AddItem(framework, "Photo", TqnResImageMasterItemType::qnitJpeg);
        AddItem(framework, "Wide", TqnResImageMasterItemType::qnitBitmap);
        AddItem(framework, "Broken", TqnResImageMasterItemType::qnitPng);
        product = new TqnResImageMaster(&root);
        product->SetResourceHandle(ModuleA());
        AddItem(product, "Local", TqnResImageMasterItemType::qnitPng);
        product->Links()->Add()->SetMaster(framework);
    }

    TComponent root;
    TqnResImageMaster *framework = nullptr;
    TqnResImageMaster *product = nullptr;
};

TEST_F(ResImageListTest, ANameOfALinkedMasterLoadsFromThatMastersModule) {
    // GetItem writes the owning master's module here. The later loading depends on it, because the
    // item alone does not say where its data lies.
    std::uint32_t handle = 0;
    TqnResImageMasterItem *item = product->GetItem(QStringLiteral("ZOLTSaveSmall"), handle);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Collection(), framework->Items());
    EXPECT_EQ(handle, ModuleB());
    EXPECT_EQ(product->GetItem(QStringLiteral("Local"), handle)->ResName(),
              QStringLiteral("Local"));
    EXPECT_EQ(handle, ModuleA());

    QImage bitmap;
    // The lookup ignores case: the item was added as ZOLTSaveSmall.
    ASSERT_TRUE(product->RetrieveBitmap(QStringLiteral("zoltsavesmall"), &bitmap));
    EXPECT_EQ(bitmap.pixel(3, 3), qRgb(0, 0, 255));
    EXPECT_EQ(framework->GetItem(QStringLiteral("Local"), handle), nullptr) << "links go one way";
}

TEST_F(ResImageListTest, RetrieveBitmapAnswersFalseForWhatCannotBeLoaded) {
    // The odd size of 2 by 2 is a marker: it must survive the failed loads below, which shows that
    // they leave the caller's picture alone.
    QImage bitmap(2, 2, QImage::Format_RGB32);
    EXPECT_FALSE(product->RetrieveBitmap(QStringLiteral("NoSuchImage"), &bitmap));
    // This name, unlike the one before, has an item. The failure comes from its data and must be
    // answered in the same way.
    EXPECT_FALSE(product->RetrieveBitmap(QStringLiteral("Broken"), &bitmap));
    EXPECT_EQ(bitmap.size(), QSize(2, 2));
    // An item whose module has no such resource.
    AddItem(product, "Absent", TqnResImageMasterItemType::qnitBitmap);
    EXPECT_FALSE(product->RetrieveBitmap(QStringLiteral("Absent"), &bitmap));
    ASSERT_TRUE(product->RetrieveBitmap(QStringLiteral("Photo"), &bitmap));
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB32);
    try {
        // A missing picture is an ordinary answer, but a missing target is the caller's mistake.
        // It raises even though the name itself could be loaded.
        product->RetrieveBitmap(QStringLiteral("Local"), static_cast<QImage *>(nullptr));
        FAIL() << "a nil bitmap must raise";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TqnResImageMaster.LoadBitmap: Bitmap is nil!"));
    }
}

TEST_F(ResImageListTest, ImageNAlwaysBelongsToNameN) {
    TqnResImageList list(&root);
    // Good names, an unknown one and a broken one are mixed, so a name that was skipped would
    // shift all the later pictures.
    list.SetItems(Names("Local,NoSuchImage,Wide,ZOLTSaveSmall,Broken").get());
    EXPECT_EQ(list.Count(), 0) << "images follow at the next rebuild";
    // Assigning the master triggers the rebuild that setting the names left undone.
    list.SetMaster(product);
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.GetImage(0).pixel(5, 5), qRgb(0, 255, 0));
    // A red placeholder is filled from (1, 1): its first row and column stay black.
    EXPECT_EQ(list.GetImage(1).pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(list.GetImage(1).pixel(0, 0), qRgb(0, 0, 0));
    // Twice as wide as the list: its left half only, the lower-left color transparent.
    EXPECT_EQ(list.GetImage(2).pixel(5, 5), qRgb(0, 128, 0));
    // The list's pictures are 16 high, so (0, 15) is the lower-left corner whose color becomes
    // transparent.
    EXPECT_EQ(qAlpha(list.GetImage(2).pixel(0, 15)), 0);
    EXPECT_EQ(list.GetImage(3).pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(list.GetImage(4).pixel(5, 5), qRgb(255, 0, 0));

    // The framework's master goes: the product's link forgets it, and a picture no resource
    // holds comes from the icon theme where the theme has one.
    delete framework;
    EXPECT_EQ(product->Links()->GetItem(0)->Master(), nullptr);
    // The list still shows the old pictures until a rebuild. Wide and ZOLTSaveSmall came from the
    // deleted master and can no longer be found through the link.
    product->UpdateRCFiles(false);
    EXPECT_TRUE(IsRealPicture(list.GetImage(3))) << "the theme's save icon, no square";
    EXPECT_EQ(list.GetImage(1).pixel(5, 5), qRgb(255, 0, 0)) << "a name nothing knows";

    // Its own master goes: black placeholders, still one per name, but for the theme's.
    delete product;
    EXPECT_EQ(list.Master(), nullptr);
    ASSERT_EQ(list.Count(), 5);
    // Index 3 is left out because the theme still supplies that picture without any master.
    for (int i : {0, 1, 2, 4})
        EXPECT_EQ(list.GetImage(i).pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_TRUE(IsRealPicture(list.GetImage(3)));
}

TEST_F(ResImageListTest, AListGoingUnregistersFromItsMaster) {
    {
        // Created without an owner, so the end of the inner block alone destroys it while the
        // master lives on.
        TqnResImageList list;
        list.SetItems(Names("Local").get());
        list.SetMaster(product);
    }
    // Rebuilding the lists of the master must not reach the list that went.
    product->UpdateRCFiles(true);
    // Getting here is the test. A master still holding the pointer would touch a destroyed list in
    // the call above.
    SUCCEED();
}

TEST_F(ResImageListTest, AMasterNeverLinksToItselfAndCyclesEnd) {
    TqnResImageMasterLink *link = product->Links()->GetItem(0);
    // The refused assignment changes nothing, so the link still points to the framework's master.
    link->SetMaster(product);
    EXPECT_EQ(link->Master(), framework);
    // Now each master links to the other. A search that did not remember where it had been would
    // never end for an unknown name.
    framework->Links()->Add()->SetMaster(product);
    std::uint32_t handle = 0;
    EXPECT_EQ(product->GetItem(QStringLiteral("NoSuchImage"), handle), nullptr);
    // The new link also makes this name reachable from the framework's side, which it was not with
    // the one-way link of SetUp.
    EXPECT_NE(framework->GetItem(QStringLiteral("Local"), handle), nullptr);
}

// A master the designer holds: images come from the files the scripts list.
class TDesignMaster : public TqnResImageMaster {
public:
    using TqnResImageMaster::TqnResImageMaster;
    // This answer is the only difference from the base class, and it is what makes the base read
    // scripts and image files.
    bool IsDesigning() const override { return true; }
};

// ASSERT macros need a function returning void, and they leave only this helper, not the test that
// called it. The file is closed on return, so its content is on disk for the next step.
void WriteText(const QString &path, const QByteArray &text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A single color over 16 by 16 lets a test recognize the picture by any one pixel.
void WriteImage(const QString &path, QColor color, const char *format) {
    QDir().mkpath(QFileInfo(path).path());
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path, format));
}

TEST(ResImageScriptTest, DesignModeReadsTheScriptsUnderTheRootPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString res = dir.path() + QStringLiteral("/res/");
    // Only lines of exactly three words count. The comment, the line starting with a slash, the
    // empty line and the one with four words are skipped, while extra blanks, tabs and quotes
    // around the file name are accepted.
    WriteText(res + QStringLiteral("images.rc"), "// the framework's images\n"
                                                 "/ZOLTOld BITMAP old.bmp\n"
                                                 "\n"
                                                 "ZOLTFour PNG a.png b.png\n"
                                                 "  ZOLTSave   PNG \"img/save.png\"  \n"
                                                 "ZOLTPhoto\tJPEG\tphoto.jpg\n"
                                                 "ZOLTOk BITMAP ok.bmp\n"
                                                 "ZOLTLower png lower.png\n");
    WriteImage(res + QStringLiteral("img/save.png"), Qt::blue, "PNG");
    WriteImage(res + QStringLiteral("photo.jpg"), Qt::gray, "JPEG");
    WriteImage(res + QStringLiteral("ok.bmp"), Qt::green, "BMP");

    TComponent root;
    auto *rootPath = new TqnResImageRootPath(&root);
    rootPath->SetRootPath(dir.path());
    auto *master = new TDesignMaster(&root);
    // The root path is set before the scripts are named, because they are given relative to it and
    // are read as soon as they are set.
    master->SetRootPath(rootPath);
    master->SetRCFiles(Names("res/images.rc").get());

    QStringList items;
    for (int i = 0; i < master->Items()->Count(); ++i)
        items << master->Items()->GetItem(i)->ResName() + QLatin1Char(':') +
                     qnResImageMasterItemTypeInfo().Name(
                         int(master->Items()->GetItem(i)->FileType()));
    // The type word is matched by case: lower-case png is not recognized, and the entry falls back
    // to a bitmap.
    EXPECT_EQ(items, QStringList({"ZOLTSave:qnitPng", "ZOLTPhoto:qnitJpeg", "ZOLTOk:qnitBitmap",
                                  "ZOLTLower:qnitBitmap"}));
    ASSERT_NE(master->GetRCItem(QStringLiteral("zoltsave")), nullptr);
    // File names count from the folder of the script, not from the root path, hence res/ in front.
    EXPECT_EQ(master->GetRCItem(QStringLiteral("ZOLTSave"))->FileName, res + "img/save.png");

    QImage bitmap;
    ASSERT_TRUE(master->RetrieveBitmap(QStringLiteral("ZOLTSave"), &bitmap));
    // PNG and BMP keep colors exactly, so the pixel can be compared directly. JPEG does not
    // promise that, and the photo is checked only by its type.
    EXPECT_EQ(bitmap.pixel(1, 1), QColor(Qt::blue).rgb());
    ASSERT_TRUE(master->RetrieveBitmap(QStringLiteral("ZOLTOk"), &bitmap));
    EXPECT_EQ(bitmap.pixel(1, 1), QColor(Qt::green).rgb());
    EXPECT_FALSE(master->RetrieveBitmap(QStringLiteral("ZOLTLower"), &bitmap)) << "no such file";
}

TEST(ResImageScriptTest, AMissingScriptIsReadWhenItAppears) {
    QTemporaryDir dir;
    TComponent root;
    auto *rootPath = new TqnResImageRootPath(&root);
    // Given with a trailing slash here and without one in the test before. Both forms have to
    // work, and the last check expects a single slash.
    rootPath->SetRootPath(dir.path() + QLatin1Char('/'));
    auto *master = new TDesignMaster(&root);
    master->SetRootPath(rootPath);
    // A script that is not there raises nothing. It is only remembered as not loaded.
    master->SetRCFiles(Names("late.rc").get());
    EXPECT_FALSE(master->AllRCFilesLoaded());
    // The names come with the form data, the script only later.
    AddItem(master, "ZOLTLate", TqnResImageMasterItemType::qnitPng);
    QImage bitmap;
    EXPECT_FALSE(master->RetrieveBitmap(QStringLiteral("ZOLTLate"), &bitmap));

    // From here on the script and its image exist, and nobody tells the master about it.
    WriteText(dir.path() + QStringLiteral("/late.rc"), "ZOLTLate PNG late.png\n");
    WriteImage(dir.path() + QStringLiteral("/late.png"), Qt::red, "PNG");
    // The request itself makes the master try the unread script again, with no call to
    // UpdateRCFiles needed.
    EXPECT_TRUE(master->RetrieveBitmap(QStringLiteral("ZOLTLate"), &bitmap));
    EXPECT_TRUE(master->AllRCFilesLoaded());
    EXPECT_EQ(master->GetRootPathStr(), dir.path() + QLatin1Char('/'));
}

} // namespace
