/*
 * Brings a picture in from a file dialog or the clipboard and passes it to the callback given at
 * construction. Both ways in end in HandOn, which calls the callback at once, before the loading
 * method returns. A cancelled dialog, an extension without a format or an unreadable picture ends
 * without a call while the result stays true, so the callback is the sign that a picture arrived.
 */
#include "uZOLTImageHandler.h"

#include "RTL/Components.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

#include <typeinfo>

TZOLTImageHandler::TZOLTImageHandler(TZOLTImageHandlerGotBitmap GotBitmap)
    : FGotBitmap(std::move(GotBitmap)) {}

TZOLTImageHandler::~TZOLTImageHandler() = default;

QString TZOLTImageHandler::ChoosePictureFile() {
    return QFileDialog::getOpenFileName(
        nullptr, QString(), QString(),
        QStringLiteral("All (*.jpg *.jpeg *.bmp *.png *.gif *.tif *.tiff);;JPEG Image File "
                       "(*.jpg *.jpeg);;Bitmaps (*.bmp);;All Files (*)"));
}

// Without a callback the picture is dropped, since calling an empty std::function would throw.
void TZOLTImageHandler::HandOn(const QImage &Bitmap) {
    if (FGotBitmap)
        FGotBitmap(Bitmap);
}

bool TZOLTImageHandler::LoadFromFile(const QString &) {
    const QString file = ChoosePictureFile();
    if (file.isEmpty())
        return true;
    const QString ext = QFileInfo(file).suffix().toLower();
    const char *format = ext == QLatin1String("jpg")   ? "JPEG"
                         : ext == QLatin1String("bmp") ? "BMP"
                                                       : nullptr;
    if (!format)
        return true;
    QImageReader reader(file, format);
    const QImage image = reader.read();
    // A missing or damaged file reads as a null image, which is not handed on.
    if (!image.isNull())
        HandOn(image);
    return true;
}

bool TZOLTImageHandler::PasteFromClipboard() {
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    if (data && data->hasImage()) {
        const QImage image = clipboard->image();
        if (!image.isNull())
            HandOn(image);
    }
    return true;
}

bool TZOLTImageHandler::CopyToClipboard(const QImage &Bitmap) {
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(Bitmap);
    return true;
}

QImage TZOLTImageHandler::RenderToBitmap(TStream *Stream) {
    const auto *memory = dynamic_cast<TMemoryStream *>(Stream);
    // The cast gives null for other stream types, so the size is asked of a memory stream only.
    if (!Stream || (memory && memory->Size() == 0)) {
        throw Exception(KVClassDetail::ClassNameOf(typeid(*this)) +
                        QStringLiteral(": Stream is not defined!"));
    }
    return {};
}

bool TZOLTImageHandler::SaveToFile(const QImage &) {
    return true;
}
