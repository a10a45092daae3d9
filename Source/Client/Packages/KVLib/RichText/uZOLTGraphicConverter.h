#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"

#include <QList>
#include <QSize>

#include <functional>

#include <memory>

class QPainter;
class QPicture;
class TImageEnMView;
class TMemoryStream;

// Turns recorded pages into fax pages: each becomes a 1-bit G4 page 1728 dots wide, added
// after the pages the stream already holds.
class KVLIB_EXPORT TZOLTGraphicConverter : public TObject {
public:
    TZOLTGraphicConverter();
    ~TZOLTGraphicConverter() override;
    TZOLTGraphicConverter(const TZOLTGraphicConverter &) = delete;
    TZOLTGraphicConverter &operator=(const TZOLTGraphicConverter &) = delete;

    // A page's size is its picture's bounding rectangle. Raises "ConvertMetafileToTIFFStream:
    // Stream not defined or metafile array empty!". The stream ends up holding one TIFF with
    // the old pages and the new ones, positioned at its end.
    void ConvertMetafileToTIFFStream(TMemoryStream *Stream, const QList<QPicture> &MFArray);
    void ConvertMetafileToTIFFStream(TMemoryStream *Stream, const QPicture &M);

private:
    TImageEnMView &Img();
    std::unique_ptr<TImageEnMView> FImg;
};

// A recorded page of Size pixels: what Paint draws, with the whole page as its bounds.
KVLIB_EXPORT QPicture ZOLTPagePicture(QSize Size, const std::function<void(QPainter &)> &Paint);
