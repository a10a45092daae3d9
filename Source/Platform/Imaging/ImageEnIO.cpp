/*
 * Reads and writes multi-page TIFF files held in memory, and brings images into the few pixel
 * forms a page can have. libtiff does its file access through the Buffer callbacks, which work on
 * one TIETiffBuffer; the same object collects the first libtiff error, which Fail adds to the
 * exception text. IEReadTIFF calls ReadPage for each directory with a running byte total, while
 * IEWriteTIFF sets the tags, writes the rows and closes the handle before it returns the bytes.
 * The buffer has to outlive the TIFF handle, so it is declared first in both.
 */
#include "Imaging/ImageEnIO.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <memory>

KV_DEFINE_EXCEPTION(EIEImageError)

namespace {

// -- libtiff on memory

struct TIETiffBuffer {
    // WriteData decides the mode: when set, the buffer grows in that array and ReadData and
    // ReadSize are not used; when null, the buffer is read-only. Neither pointer is owned.
    const char *ReadData = nullptr;
    qint64 ReadSize = 0;
    QByteArray *WriteData = nullptr;
    qint64 Position = 0;
    QString Error;

    qint64 Size() const { return WriteData ? WriteData->size() : ReadSize; }
};

tsize_t BufferRead(thandle_t H, tdata_t Buf, tsize_t Size) {
    auto *B = static_cast<TIETiffBuffer *>(H);
    const char *Data = B->WriteData ? B->WriteData->constData() : B->ReadData;
    // Reads stop at the end of the data: at position 90 of 100 a request for 20 gives 10. A
    // position past the end makes the difference negative, which the clamp turns into 0.
    const qint64 N = std::clamp<qint64>(B->Size() - B->Position, 0, Size);
    if (N > 0)
        std::memcpy(Buf, Data + B->Position, size_t(N));
    B->Position += N;
    return tsize_t(N);
}

tsize_t BufferWrite(thandle_t H, tdata_t Buf, tsize_t Size) {
    auto *B = static_cast<TIETiffBuffer *>(H);
    if (!B->WriteData)
        return 0;
    // The array grows only when the write reaches past its end; libtiff also goes back to fill in
    // directory offsets, and those writes replace bytes in place.
    if (B->Position + Size > B->WriteData->size())
        B->WriteData->resize(B->Position + Size);
    std::memcpy(B->WriteData->data() + B->Position, Buf, size_t(Size));
    B->Position += Size;
    return Size;
}

toff_t BufferSeek(thandle_t H, toff_t Offset, int Whence) {
    auto *B = static_cast<TIETiffBuffer *>(H);
    qint64 Base = 0;
    if (Whence == SEEK_CUR)
        Base = B->Position;
    else if (Whence == SEEK_END)
        Base = B->Size();
    // toff_t is unsigned, so a step back arrives as a huge number; the cast to qint64 makes it
    // negative again. SEEK_END with -8 in 100 bytes gives 92.
    const qint64 Target = Base + qint64(Offset);
    if (Target < 0)
        return toff_t(-1);
    B->Position = Target;
    return toff_t(Target);
}

// There is nothing to release, as the bytes belong to whoever made the buffer.
int BufferClose(thandle_t) {
    return 0;
}

toff_t BufferSize(thandle_t H) {
    return toff_t(static_cast<TIETiffBuffer *>(H)->Size());
}

// Reading maps the caller's bytes as they are; libtiff only reads through the map.
int BufferMap(thandle_t H, tdata_t *Base, toff_t *Size) {
    auto *B = static_cast<TIETiffBuffer *>(H);
    // Refused while writing, because a resize can move the array and would leave a mapped address
    // dangling.
    if (B->WriteData)
        return 0;
    *Base = tdata_t(B->ReadData);
    *Size = toff_t(B->ReadSize);
    return 1;
}

void BufferUnmap(thandle_t, tdata_t, toff_t) {}

// Keeps the first message only, since later ones often just follow from it. Text beyond 511
// characters is cut off. Returning 1 tells libtiff the error is handled, so its global handler
// does not run as well.
int KeepError(TIFF *, void *UserData, const char *Module, const char *Format, va_list Args) {
    auto *B = static_cast<TIETiffBuffer *>(UserData);
    char Text[512];
    std::vsnprintf(Text, sizeof Text, Format, Args);
    if (B->Error.isEmpty())
        B->Error = Module && *Module ? QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(Module),
                                                                    QString::fromLocal8Bit(Text))
                                     : QString::fromLocal8Bit(Text);
    return 1;
}

// Warnings (unknown tags and the like) are no reason to refuse a page and stay quiet.
int DropWarning(TIFF *, void *, const char *, const char *, va_list) {
    return 1;
}

// Closing is also what finishes a file being written. unique_ptr does not call this for a null
// handle.
struct TTiffCloser {
    void operator()(TIFF *Tif) const { TIFFClose(Tif); }
};
using TTiffPtr = std::unique_ptr<TIFF, TTiffCloser>;

// Opens a TIFF on the buffer, giving a null pointer on failure with the reason in Buffer.Error.
// The buffer's address serves as file handle and as error handler data, so it must not move while
// the TIFF is open.
TTiffPtr Open(TIETiffBuffer &Buffer, const char *Mode) {
    TIFFOpenOptions *Options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(Options, KeepError, &Buffer);
    TIFFOpenOptionsSetWarningHandlerExtR(Options, DropWarning, &Buffer);
    // Caps one libtiff allocation at 512 * 2^20 = 536870912 bytes, so that a bad size in a file
    // fails instead of using up memory.
    TIFFOpenOptionsSetMaxSingleMemAlloc(Options, tmsize_t(512) << 20);
    TIFF *Tif = TIFFClientOpenExt("memory", Mode, &Buffer, BufferRead, BufferWrite, BufferSeek,
                                  BufferClose, BufferSize, BufferMap, BufferUnmap, Options);
    // The options are needed only during the open call and are freed whether or not it succeeded.
    TIFFOpenOptionsFree(Options);
    return TTiffPtr(Tif);
}

[[noreturn]] void Fail(const TIETiffBuffer &Buffer, const QString &What) {
    throw EIEImageError(Buffer.Error.isEmpty() ? What : What + QStringLiteral(": ") + Buffer.Error);
}

// -- compression tags

struct TCompressionTag {
    TIOTIFFCompression Compression;
    uint16_t Tag;
};
// Used in both directions: by compression when writing and by tag when reading. Both Group 3
// entries share one tag, so a search by tag stops at the 1D one and ReadPage then looks at the
// options tag to tell 2D.
constexpr TCompressionTag CompressionTags[] = {
    {TIOTIFFCompression::ioTIFF_UNCOMPRESSED, COMPRESSION_NONE},
    {TIOTIFFCompression::ioTIFF_CCITT1D, COMPRESSION_CCITTRLE},
    {TIOTIFFCompression::ioTIFF_G3FAX1D, COMPRESSION_CCITTFAX3},
    {TIOTIFFCompression::ioTIFF_G3FAX2D, COMPRESSION_CCITTFAX3},
    {TIOTIFFCompression::ioTIFF_G4FAX, COMPRESSION_CCITTFAX4},
    {TIOTIFFCompression::ioTIFF_LZW, COMPRESSION_LZW},
    {TIOTIFFCompression::ioTIFF_PACKBITS, COMPRESSION_PACKBITS},
    {TIOTIFFCompression::ioTIFF_ZIP, COMPRESSION_ADOBE_DEFLATE},
    {TIOTIFFCompression::ioTIFF_JPEG, COMPRESSION_JPEG},
};

uint16_t CompressionTag(TIOTIFFCompression Compression) {
    for (const TCompressionTag &C : CompressionTags)
        if (C.Compression == Compression)
            return C.Tag;
    // A compression without an entry is written uncompressed.
    return COMPRESSION_NONE;
}

bool IsBilevelOnly(TIOTIFFCompression C) {
    return C == TIOTIFFCompression::ioTIFF_CCITT1D || C == TIOTIFFCompression::ioTIFF_G3FAX1D ||
           C == TIOTIFFCompression::ioTIFF_G3FAX2D || C == TIOTIFFCompression::ioTIFF_G4FAX;
}

// -- page forms

// Colour 0 white, 1 black.
QImage NormalisedMono(QImage Image) {
    if (Image.format() != QImage::Format_Mono)
        Image = Image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    // When colour 0 is the darker one, the bits are flipped along with the table, so the picture
    // looks the same. With {black, white} a white pixel is 1; after the flip it is 0, which the
    // new table shows as white.
    const bool Inverted = Image.colorCount() == 2 && qGray(Image.color(0)) < qGray(Image.color(1));
    if (Inverted)
        Image.invertPixels();
    // A table such as cream and navy is replaced by pure white and black without touching the
    // bits, as its order is already right.
    if (Image.colorCount() != 2 || Inverted || Image.color(0) != qRgb(255, 255, 255) ||
        Image.color(1) != qRgb(0, 0, 0))
        Image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    return Image;
}

// Maps a page's sample layout to the QImage format whose rows hold the samples in the order
// libtiff takes them; other combinations give Format_Invalid, which the writer refuses.
QImage::Format FormatFor(int BitsPerSample, int SamplesPerPixel) {
    if (BitsPerSample == 1 && SamplesPerPixel == 1)
        return QImage::Format_Mono;
    if (BitsPerSample == 8 && SamplesPerPixel == 1)
        return QImage::Format_Grayscale8;
    if (BitsPerSample == 8 && SamplesPerPixel == 3)
        return QImage::Format_RGB888;
    if (BitsPerSample == 8 && SamplesPerPixel == 4)
        return QImage::Format_RGBA8888;
    return QImage::Format_Invalid;
}

// Gives whole dots per inch, or 0 when the tag is missing, not a positive finite number, or has no
// absolute unit. 118.11 per centimetre gives 299.9994 and so 300.
int ResolutionOf(TIFF *Tif, ttag_t Tag) {
    float Value = 0;
    uint16_t Unit = RESUNIT_INCH;
    if (!TIFFGetField(Tif, Tag, &Value) || !std::isfinite(Value) || Value <= 0)
        return 0;
    TIFFGetFieldDefaulted(Tif, TIFFTAG_RESOLUTIONUNIT, &Unit);
    if (Unit == RESUNIT_NONE)
        return 0;
    const double Dpi = Unit == RESUNIT_CENTIMETER ? Value * 2.54 : Value;
    // Capped before rounding, so that a huge value in the file still fits an int.
    return int(std::lround(std::min(Dpi, 100000.0)));
}

void CheckRow(const TIETiffBuffer &Buffer, int Result) {
    if (Result < 0)
        Fail(Buffer, QStringLiteral("The TIFF page could not be decoded"));
}

// Decodes the current directory. Plain strip pages in a layout QImage has are read row by row and
// keep their depth; the rest, such as tiled, palette or YCbCr pages, go through libtiff's RGBA
// conversion. TotalBytes runs on from page to page.
TIEPage ReadPage(TIFF *Tif, const TIETiffBuffer &Buffer, const TIETIFFLimits &Limits,
                 qint64 &TotalBytes) {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint16_t Bits = 1;
    uint16_t Samples = 1;
    uint16_t Photometric = PHOTOMETRIC_MINISWHITE;
    uint16_t Compression = COMPRESSION_NONE;
    uint16_t Planar = PLANARCONFIG_CONTIG;
    if (!TIFFGetField(Tif, TIFFTAG_IMAGEWIDTH, &Width) ||
        !TIFFGetField(Tif, TIFFTAG_IMAGELENGTH, &Height) || Width == 0 || Height == 0)
        Fail(Buffer, QStringLiteral("The TIFF page has no size"));
    // The size is checked before anything is allocated. The product is taken in 64 bits: 70000 x
    // 70000 is 4900000000, which 32 bits would wrap to 605032704.
    if (Width > uint32_t(Limits.MaxWidth) || Height > uint32_t(Limits.MaxHeight) ||
        qint64(Width) * Height > Limits.MaxPagePixels)
        throw EIEImageError(
            QStringLiteral("The TIFF page is too large (%1 x %2)").arg(Width).arg(Height));
    // The Defaulted calls fill in the TIFF defaults for absent tags; where a tag has no default,
    // the starting value above stays.
    TIFFGetFieldDefaulted(Tif, TIFFTAG_BITSPERSAMPLE, &Bits);
    TIFFGetFieldDefaulted(Tif, TIFFTAG_SAMPLESPERPIXEL, &Samples);
    TIFFGetFieldDefaulted(Tif, TIFFTAG_PHOTOMETRIC, &Photometric);
    TIFFGetFieldDefaulted(Tif, TIFFTAG_COMPRESSION, &Compression);
    TIFFGetFieldDefaulted(Tif, TIFFTAG_PLANARCONFIG, &Planar);

    TIEPage Page;
    Page.Params.DpiX = ResolutionOf(Tif, TIFFTAG_XRESOLUTION);
    Page.Params.DpiY = ResolutionOf(Tif, TIFFTAG_YRESOLUTION);
    for (const TCompressionTag &C : CompressionTags)
        if (C.Tag == Compression) {
            Page.Params.TIFF_Compression = C.Compression;
            break;
        }
    if (Compression == COMPRESSION_CCITTFAX3) {
        uint32_t Options = 0;
        TIFFGetField(Tif, TIFFTAG_GROUP3OPTIONS, &Options);
        // Group 3 has one tag for both codings, and this bit tells them apart.
        if (Options & GROUP3OPT_2DENCODING)
            Page.Params.TIFF_Compression = TIOTIFFCompression::ioTIFF_G3FAX2D;
    }

    const bool Grey =
        Photometric == PHOTOMETRIC_MINISWHITE || Photometric == PHOTOMETRIC_MINISBLACK;
    // Scanlines cannot be read from tiles, and with several samples they hold whole pixels only
    // when the planes are interleaved. For one sample the planar setting makes no difference.
    const bool Strips = !TIFFIsTiled(Tif) && (Samples == 1 || Planar == PLANARCONFIG_CONTIG);
    QImage::Format Direct = QImage::Format_Invalid;
    if (Strips && Grey && Samples == 1 && (Bits == 1 || Bits == 8))
        Direct = Bits == 1 ? QImage::Format_Mono : QImage::Format_Grayscale8;
    else if (Strips && Photometric == PHOTOMETRIC_RGB && Samples == 3 && Bits == 8)
        Direct = QImage::Format_RGB888;

    // Counts the decoded size: a 2480 x 3508 page takes 1087480 bytes as direct 1-bit, 26099520 as
    // RGB and 34799360 through the RGBA path. The sum is checked before this page's image is
    // allocated.
    const qint64 Bytes = qint64(Width) * Height * (Direct == QImage::Format_Invalid ? 4 : Samples);
    TotalBytes += Bits == 1 && Direct != QImage::Format_Invalid ? Bytes / 8 : Bytes;
    if (TotalBytes > Limits.MaxTotalBytes)
        throw EIEImageError(QStringLiteral("The TIFF file holds more image data than allowed"));

    if (Direct != QImage::Format_Invalid) {
        QImage Image(int(Width), int(Height), Direct);
        if (Image.isNull())
            throw EIEImageError(QStringLiteral("Out of memory for the TIFF page"));
        const tmsize_t Line = TIFFScanlineSize(Tif);
        const qsizetype Need = Bits == 1 ? (qsizetype(Width) + 7) / 8 : qsizetype(Width) * Samples;
        // Without this check a shorter libtiff line would make the copy below read past the end of
        // Row.
        if (Line < Need)
            Fail(Buffer, QStringLiteral("The TIFF page has a bad line size"));
        // libtiff fills Line bytes, which may be more than the image row takes, so it decodes into
        // its own buffer and only Need bytes are copied.
        QByteArray Row(qsizetype(Line), '\0');
        for (uint32_t Y = 0; Y < Height; ++Y) {
            CheckRow(Buffer, TIFFReadScanline(Tif, Row.data(), Y, 0));
            std::memcpy(Image.scanLine(int(Y)), Row.constData(), size_t(Need));
        }
        const bool BlackIsZero = Photometric == PHOTOMETRIC_MINISBLACK;
        if (Bits == 1) {
            // The table means 0 is white, as in NormalisedMono; a page where 0 is black therefore
            // has its bits flipped to match.
            Image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            if (BlackIsZero)
                Image.invertPixels();
        } else if (Samples == 1 && !BlackIsZero) {
            // Grayscale8 has 0 as black, so a page where 0 means white is turned round: 0 becomes
            // 255.
            Image.invertPixels();
        }
        Page.Image = Image;
        Page.Params.BitsPerSample = Bits;
        Page.Params.SamplesPerPixel = Samples;
    } else {
        // libtiff expects room for 1024 characters here.
        char Message[1024] = {};
        if (!TIFFRGBAImageOK(Tif, Message))
            throw EIEImageError(QStringLiteral("The TIFF page cannot be read: ") +
                                QString::fromLocal8Bit(Message));
        QImage Image(int(Width), int(Height), QImage::Format_RGBA8888);
        if (Image.isNull())
            throw EIEImageError(QStringLiteral("Out of memory for the TIFF page"));
        // libtiff's raster is R, G, B, A in memory, rows of exactly Width pixels.
        static_assert(sizeof(uint32_t) == 4);
        // The raster is written as one block, so any padding between the image's rows would shift
        // each following row.
        if (Image.bytesPerLine() != qsizetype(Width) * 4)
            throw EIEImageError(QStringLiteral("Unexpected image row layout"));
        // The plain call would put the bottom row first; TOPLEFT matches QImage. The final 0 asks
        // libtiff to go on after read errors where it can.
        if (!TIFFReadRGBAImageOriented(Tif, Width, Height,
                                       reinterpret_cast<uint32_t *>(Image.bits()),
                                       ORIENTATION_TOPLEFT, 0))
            Fail(Buffer, QStringLiteral("The TIFF page could not be decoded"));
        uint16_t ExtraCount = 0;
        uint16_t *Extra = nullptr;
        TIFFGetField(Tif, TIFFTAG_EXTRASAMPLES, &ExtraCount, &Extra);
        // Without extra samples the fourth channel carries nothing, so the page is reduced to
        // three.
        if (ExtraCount > 0) {
            Page.Image = Image.convertToFormat(QImage::Format_ARGB32);
            Page.Params.SamplesPerPixel = 4;
        } else {
            Page.Image = Image.convertToFormat(QImage::Format_RGB888);
            Page.Params.SamplesPerPixel = 3;
        }
        // Describes the converted image and not the file: a page with 16 bits per sample has 8
        // here.
        Page.Params.BitsPerSample = 8;
    }
    Page.Params.Width = int(Width);
    Page.Params.Height = int(Height);
    // QImage stores dots per metre: 300 / 0.0254 rounds to 11811, which IEParamsOf turns back into
    // 300.
    if (Page.Params.DpiX > 0)
        Page.Image.setDotsPerMeterX(int(std::lround(Page.Params.DpiX / 0.0254)));
    if (Page.Params.DpiY > 0)
        Page.Image.setDotsPerMeterY(int(std::lround(Page.Params.DpiY / 0.0254)));
    return Page;
}

} // namespace

TIOParams IEParamsOf(const QImage &Image) {
    TIOParams Params;
    Params.Width = Image.width();
    Params.Height = Image.height();
    Params.DpiX = int(std::lround(Image.dotsPerMeterX() * 0.0254));
    Params.DpiY = int(std::lround(Image.dotsPerMeterY() * 0.0254));
    // Looks at the form IEPageImage would give, not at the image's own format, so an indexed grey
    // image counts as one sample. Only the 1-bit case sets BitsPerSample; the others keep the
    // TIOParams default.
    switch (IEPageImage(Image).format()) {
    case QImage::Format_Mono:
        Params.BitsPerSample = 1;
        Params.SamplesPerPixel = 1;
        break;
    case QImage::Format_Grayscale8:
        Params.SamplesPerPixel = 1;
        break;
    case QImage::Format_RGB888:
        Params.SamplesPerPixel = 3;
        break;
    default:
        Params.SamplesPerPixel = 4;
        break;
    }
    return Params;
}

// Reduces any image to 1-bit with 0 as white, 8-bit grey, RGB888 or ARGB32. A null image comes
// back as it is, and images already in one of the last three forms are not converted.
QImage IEPageImage(const QImage &Image) {
    switch (Image.format()) {
    case QImage::Format_Invalid:
        return Image;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return NormalisedMono(Image);
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB888:
    case QImage::Format_ARGB32:
        return Image;
    case QImage::Format_Grayscale16:
        return Image.convertToFormat(QImage::Format_Grayscale8);
    default:
        // Only indexed images are tested for grey; an RGB32 image holding nothing but greys still
        // becomes RGB888.
        if (Image.format() == QImage::Format_Indexed8 && Image.allGray())
            return Image.convertToFormat(QImage::Format_Grayscale8);
        return Image.convertToFormat(Image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                             : QImage::Format_RGB888);
    }
}

QList<TIEPage> IEReadTIFF(const QByteArray &Data, const TIETIFFLimits &Limits) {
    TIETiffBuffer Buffer;
    Buffer.ReadData = Data.constData();
    Buffer.ReadSize = Data.size();
    // The "m" turns libtiff's memory mapping off, so the data comes through BufferRead.
    TTiffPtr Tif = Open(Buffer, "rm");
    if (!Tif)
        Fail(Buffer, QStringLiteral("Not a TIFF file"));
    const tdir_t Count = TIFFNumberOfDirectories(Tif.get());
    if (Count == 0)
        Fail(Buffer, QStringLiteral("The TIFF file has no pages"));
    // Turns away an overlong file before any page is decoded; the loop checks again by the pages
    // really read.
    if (Count > tdir_t(Limits.MaxPages))
        throw EIEImageError(QStringLiteral("The TIFF file has too many pages (%1)").arg(Count));
    QList<TIEPage> Pages;
    qint64 TotalBytes = 0;
    // Opening has already loaded the first directory, so the page is read before moving on; a 0
    // from TIFFReadDirectory ends the loop.
    do {
        Pages.append(ReadPage(Tif.get(), Buffer, Limits, TotalBytes));
        if (Pages.size() > Limits.MaxPages)
            throw EIEImageError(QStringLiteral("The TIFF file has too many pages"));
    } while (TIFFReadDirectory(Tif.get()));
    return Pages;
}

QByteArray IEWriteTIFF(const QList<TIEPage> &Pages) {
    if (Pages.isEmpty())
        throw EIEImageError(QStringLiteral("There are no pages to write"));
    // Result, Buffer and Tif are declared in this order because an exception destroys them in
    // reverse: closing the TIFF may still write through Buffer into Result.
    QByteArray Result;
    TIETiffBuffer Buffer;
    Buffer.WriteData = &Result;
    TTiffPtr Tif = Open(Buffer, "w");
    if (!Tif)
        Fail(Buffer, QStringLiteral("The TIFF file could not be started"));
    int Number = 0;
    for (const TIEPage &Page : Pages) {
        const TIOParams &P = Page.Params;
        // The page's Params decide the written layout and the image is converted to it; width and
        // height are taken from the image itself.
        const QImage::Format Format = FormatFor(P.BitsPerSample, P.SamplesPerPixel);
        if (Format == QImage::Format_Invalid)
            throw EIEImageError(QStringLiteral("A page cannot be written with %1 bits and %2 "
                                               "samples per pixel")
                                    .arg(P.BitsPerSample)
                                    .arg(P.SamplesPerPixel));
        if (IsBilevelOnly(P.TIFF_Compression) && Format != QImage::Format_Mono)
            throw EIEImageError(QStringLiteral("Fax compression needs 1 bit per sample"));
        if (Page.Image.isNull())
            throw EIEImageError(QStringLiteral("A page has no image"));
        const QImage Image = Format == QImage::Format_Mono ? NormalisedMono(Page.Image)
                                                           : Page.Image.convertToFormat(Format);
        TIFF *T = Tif.get();
        const uint16_t Compression = CompressionTag(P.TIFF_Compression);
        TIFFSetField(T, TIFFTAG_SUBFILETYPE, Pages.size() > 1 ? FILETYPE_PAGE : 0);
        TIFFSetField(T, TIFFTAG_IMAGEWIDTH, uint32_t(Image.width()));
        TIFFSetField(T, TIFFTAG_IMAGELENGTH, uint32_t(Image.height()));
        TIFFSetField(T, TIFFTAG_BITSPERSAMPLE, uint16_t(P.BitsPerSample));
        TIFFSetField(T, TIFFTAG_SAMPLESPERPIXEL, uint16_t(P.SamplesPerPixel));
        TIFFSetField(T, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // Matches the pixel forms: NormalisedMono has 0 as white, while Grayscale8 has 0 as black.
        TIFFSetField(T, TIFFTAG_PHOTOMETRIC,
                     P.SamplesPerPixel >= 3 ? PHOTOMETRIC_RGB
                     : P.BitsPerSample == 1 ? PHOTOMETRIC_MINISWHITE
                                            : PHOTOMETRIC_MINISBLACK);
        if (P.SamplesPerPixel == 4) {
            // RGBA8888 holds colours not multiplied by alpha, which is what this value declares.
            // SAMPLESPERPIXEL has to be set first, as libtiff checks the extra samples against it.
            const uint16_t Extra[] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(T, TIFFTAG_EXTRASAMPLES, uint16_t(1), Extra);
        }
        // Has to come before the Group 3 options, since libtiff knows that tag only once the codec
        // is chosen.
        TIFFSetField(T, TIFFTAG_COMPRESSION, Compression);
        if (P.TIFF_Compression == TIOTIFFCompression::ioTIFF_G3FAX2D)
            TIFFSetField(T, TIFFTAG_GROUP3OPTIONS, uint32_t(GROUP3OPT_2DENCODING));
        // A fax page is one strip, as fax software expects.
        TIFFSetField(T, TIFFTAG_ROWSPERSTRIP,
                     IsBilevelOnly(P.TIFF_Compression) ? uint32_t(Image.height())
                                                       : TIFFDefaultStripSize(T, 0));
        if (P.DpiX > 0 && P.DpiY > 0) {
            TIFFSetField(T, TIFFTAG_XRESOLUTION, float(P.DpiX));
            TIFFSetField(T, TIFFTAG_YRESOLUTION, float(P.DpiY));
            TIFFSetField(T, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
        }
        // Page numbers count from 0: the third of five pages gets 2 and 5.
        if (Pages.size() > 1)
            TIFFSetField(T, TIFFTAG_PAGENUMBER, uint16_t(Number), uint16_t(Pages.size()));
        const tmsize_t Line = TIFFScanlineSize(T);
        // QImage pads rows to 4 bytes, so an RGB row 10 pixels wide takes 32 bytes while the TIFF
        // line has 30; the smaller count is copied.
        const qsizetype Have = std::min<qsizetype>(Image.bytesPerLine(), qsizetype(Line));
        QByteArray Row(qsizetype(Line), '\0');
        for (int Y = 0; Y < Image.height(); ++Y) {
            // Row is a copy because libtiff may change the buffer while encoding it, and the
            // image's data must not be touched.
            std::memcpy(Row.data(), Image.constScanLine(Y), size_t(Have));
            if (TIFFWriteScanline(T, Row.data(), uint32_t(Y), 0) < 0)
                Fail(Buffer, QStringLiteral("The TIFF page could not be written"));
        }
        // Finishes this page and starts an empty directory, which is why the tags are set again
        // for each page.
        if (!TIFFWriteDirectory(T))
            Fail(Buffer, QStringLiteral("The TIFF page could not be written"));
        ++Number;
    }
    // Closing writes what is still pending, so it has to come before Result is returned. TIFFClose
    // gives no status; a recorded error is the only sign that it failed.
    Tif.reset();
    if (!Buffer.Error.isEmpty())
        Fail(Buffer, QStringLiteral("The TIFF file could not be finished"));
    return Result;
}
