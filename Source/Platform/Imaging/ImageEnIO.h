#pragma once

#include "RTL/KVRtlGlobal.h"
#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Images as pages with the parameters a file keeps for each (size, resolution, samples,
// compression), and multi-page TIFF read and written through libtiff.
//
// A page's pixels are a QImage in one of four forms: 1 bit (QImage::Format_Mono with colour 0
// white and 1 black, the bit order of TIFF's fax pages), 8-bit grey, RGB888 and ARGB32 (what
// any other TIFF form is read as). The parameters say how the page is written.

KV_DECLARE_EXCEPTION(EIEImageError, Exception, KVRTL_EXPORT)

enum class TIOTIFFCompression {
    ioTIFF_UNCOMPRESSED,
    ioTIFF_CCITT1D,
    ioTIFF_G3FAX1D,
    ioTIFF_G3FAX2D,
    ioTIFF_G4FAX,
    ioTIFF_LZW,
    ioTIFF_PACKBITS,
    ioTIFF_ZIP,
    ioTIFF_JPEG
};

struct KVRTL_EXPORT TIOParams {
    int Width = 0;
    int Height = 0;
    // Dots per inch; 0 when the file gives none.
    int DpiX = 0;
    int DpiY = 0;
    int BitsPerSample = 8;
    int SamplesPerPixel = 1;
    TIOTIFFCompression TIFF_Compression = TIOTIFFCompression::ioTIFF_UNCOMPRESSED;
    bool operator==(const TIOParams &) const = default;
};

struct KVRTL_EXPORT TIEPage {
    QImage Image;
    TIOParams Params;
};

// What a read accepts before refusing the file: a file or stream from outside never makes the
// reader allocate more than this.
struct KVRTL_EXPORT TIETIFFLimits {
    int MaxPages = 2000;
    int MaxWidth = 20000;
    int MaxHeight = 20000;
    qint64 MaxPagePixels = 120'000'000;
    // Decoded bytes of all pages together.
    qint64 MaxTotalBytes = qint64(1) << 30;
};

// The parameters that describe the image as it is (size, samples, its own resolution),
// uncompressed.
KVRTL_EXPORT TIOParams IEParamsOf(const QImage &Image);
// The image in one of the four page forms (see above).
KVRTL_EXPORT QImage IEPageImage(const QImage &Image);

// Every page of a TIFF file; raises EIEImageError (with libtiff's own words) for what is not a
// TIFF, is damaged, or goes beyond the limits.
KVRTL_EXPORT QList<TIEPage> IEReadTIFF(const QByteArray &Data, const TIETIFFLimits &Limits = {});
// The pages as one TIFF file, each with its parameters' resolution, samples and compression
// (the image is converted to them; G3 and G4 need 1 bit). Raises EIEImageError.
KVRTL_EXPORT QByteArray IEWriteTIFF(const QList<TIEPage> &Pages);
