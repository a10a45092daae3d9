#pragma once

#include "KVComponentsGlobal.h"

#include "RTL/Objects.h"

#include <QImage>
#include <QString>

#include <functional>

class TStream;

// Receives a bitmap that belongs to the handler: copy what you keep.
using TZOLTImageHandlerGotBitmap = std::function<void(const QImage &Bitmap)>;

// Gets a bitmap from a file or the clipboard and hands it to its owner.
class KVCOMPONENTS_EXPORT TZOLTImageHandler : public TObject {
public:
    explicit TZOLTImageHandler(TZOLTImageHandlerGotBitmap GotBitmap);
    ~TZOLTImageHandler() override;

    virtual void ViewImageFullSize(const QImage &Bitmap, const QString &Caption) = 0;
    virtual void Print(const QImage &Bitmap, bool Preview) = 0;

    // Asks for a picture file (FileName is not used); .jpg and .bmp files are handed on, any
    // other, or none, hands on nothing. Always true.
    bool LoadFromFile(const QString &FileName);
    // Hands on the clipboard's bitmap when it holds one. Always true.
    bool PasteFromClipboard();
    bool CopyToClipboard(const QImage &Bitmap);
    // Without working behaviour: no stream (or an empty memory stream) raises, anything else
    // gives no bitmap.
    QImage RenderToBitmap(TStream *Stream);
    bool SaveToFile(const QImage &Bitmap);

protected:
    // The picture open dialog; an empty answer when the user cancels.
    virtual QString ChoosePictureFile();
    void HandOn(const QImage &Bitmap);

    TZOLTImageHandlerGotBitmap FGotBitmap;
};
