/*
 * Creates the gallery window with its grid, fills an image master with the demo's resource images,
 * and hands out titled group boxes cell by cell. FCount is the running index from which AddSection
 * derives row and column, so sections appear in the order of the calls.
 */
#include "Gallery.h"

#include "qnResImageList.h"

#include "UI/Resources.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QWidget>

TGallery::TGallery(int columns)
    : FWindow(new QWidget)
    , FGrid(new QGridLayout(FWindow))
    , FColumns(columns)
    , FMaster(new TqnResImageMaster(&FRoot)) {
    FMaster->SetResourceHandle(ResourceModule(QStringLiteral("KVControlsDemo")));
    const char *names[][2] = {{"DemoOk", "BITMAP"},    {"DemoCancel", "BITMAP"},
                              {"DemoPrint", "BITMAP"}, {"DemoSave", "PNG"},
                              {"DemoHelp", "PNG"},     {"DemoFind", "PNG"},
                              {"DemoPhoto", "JPEG"}};
    // A type other than PNG or JPEG is taken as a bitmap.
    for (const auto &[name, type] : names) {
        TqnResImageMasterItem *item = FMaster->Items()->Add();
        item->SetResName(QString::fromLatin1(name));
        item->SetFileType(
            QLatin1String(type) == QLatin1String("PNG")    ? TqnResImageMasterItemType::qnitPng
            : QLatin1String(type) == QLatin1String("JPEG") ? TqnResImageMasterItemType::qnitJpeg
                                                           : TqnResImageMasterItemType::qnitBitmap);
    }
}

TGallery::~TGallery() {
    // Deleting the window also deletes its child boxes and their controls; FRoot, being a member,
    // is destroyed after this body.
    delete FWindow;
}

QVBoxLayout *TGallery::AddSection(const QString &title) {
    auto *box = new QGroupBox(title, FWindow);
    auto *layout = new QVBoxLayout(box);
    // With two columns the sections 0, 1 and 2 land in cells (0,0), (0,1) and (1,0). The column
    // count must not be zero, as it divides here.
    FGrid->addWidget(box, FCount / FColumns, FCount % FColumns, Qt::AlignTop);
    ++FCount;
    return layout;
}
