/*
 * Scales recorded pages to the fax raster, dithers them to black and white and merges them with
 * the TIFF pages a stream already holds. ZOLTPagePicture gives a recording a fixed size, and the
 * conversion reads that size back to choose orientation and scale. The converter keeps one page
 * view between calls, which is why every conversion starts by emptying it.
 */
#include "uZOLTGraphicConverter.h"

#include "Imaging/ImageEnMView.h"
#include "Imaging/ImageEnProc.h"
#include "RTL/SysUtils.h"
#include "RTL/Streams.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <QScopeGuard>

namespace {
// A fax line is 1728 dots; the content keeps clear of the last 63 of them.
constexpr int FaxLineDots = 1728;
constexpr int FaxPageLines = 2155;
constexpr int FaxContentDots = 1665;

QImage FaxPageBitmap(const QPicture &M) {
    const QRect Bounds = M.boundingRect();
    // A landscape or square page is drawn on a canvas lying on its side and turned at the end, so
    // the result is 1728 dots wide either way.
    const bool Portrait = Bounds.width() < Bounds.height();
    QImage Bitmap(Portrait ? FaxLineDots : FaxPageLines, Portrait ? FaxPageLines : FaxLineDots,
                  QImage::Format_RGB888);
    Bitmap.fill(Qt::white);
    const QSize Target =
        Portrait ? QSize(FaxContentDots, FaxPageLines) : QSize(FaxPageLines, FaxContentDots);
    // Empty bounds would divide by zero below; such a page stays white.
    if (!Bounds.isEmpty()) {
        QPainter P(&Bitmap);
        P.setRenderHint(QPainter::Antialiasing, false);
        // The axes scale separately, so the page fills the target: 816 by 1056 grows by 1665/816 =
        // 2.040 across and 2155/1056 = 2.041 down.
        P.scale(double(Target.width()) / Bounds.width(), double(Target.height()) / Bounds.height());
        P.drawPicture(-Bounds.topLeft(), M);
    }
    return Portrait ? Bitmap : IERotate(Bitmap, 90);
}
} // namespace

TZOLTGraphicConverter::TZOLTGraphicConverter() = default;
TZOLTGraphicConverter::~TZOLTGraphicConverter() = default;

TImageEnMView &TZOLTGraphicConverter::Img() {
    if (!FImg)
        FImg = std::make_unique<TImageEnMView>();
    return *FImg;
}

void TZOLTGraphicConverter::ConvertMetafileToTIFFStream(TMemoryStream *Stream,
                                                        const QList<QPicture> &MFArray) {
    if (!Stream || MFArray.isEmpty())
        throw Exception(QStringLiteral(
            "ConvertMetafileToTIFFStream: Stream not defined or metafile array empty!"));
    // The cursor belongs to QGuiApplication, so a process without one converts without touching
    // it.
    const bool HasCursor = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (HasCursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto Restore = qScopeGuard([HasCursor] {
        if (HasCursor)
            QGuiApplication::restoreOverrideCursor();
    });
    TImageEnMView &Pages = Img();
    Pages.Clear();
    if (Stream->Size() > 0)
        Pages.LoadFromBufferTIFF(Stream->Bytes());
    for (const QPicture &M : MFArray) {
        TIEPage Page;
        Page.Image = IEConvertToBWFloydSteinberg(FaxPageBitmap(M));
        Page.Params = IEParamsOf(Page.Image);
        Page.Params.BitsPerSample = 1;
        Page.Params.SamplesPerPixel = 1;
        Page.Params.TIFF_Compression = TIOTIFFCompression::ioTIFF_G4FAX;
        Pages.AppendImage(Page);
    }
    // One file with every page: writing after the old file would leave readers with the old
    // pages only.
    const QByteArray Tiff = Pages.SaveToBufferTIFF();
    // Cleared only once the new file is complete, so an exception while loading or encoding leaves
    // the old pages in the stream.
    Stream->Clear();
    Stream->WriteBytes(Tiff);
}

void TZOLTGraphicConverter::ConvertMetafileToTIFFStream(TMemoryStream *Stream, const QPicture &M) {
    ConvertMetafileToTIFFStream(Stream, QList<QPicture>{M});
}

QPicture ZOLTPagePicture(QSize Size, const std::function<void(QPainter &)> &Paint) {
    QPicture Picture;
    {
        // The block ends the painter, and with it the recording, before the bounds are set.
        QPainter Canvas(&Picture);
        Paint(Canvas);
    }
    // Set after painting: the recorder would shrink it to what was drawn.
    Picture.setBoundingRect(QRect(QPoint(0, 0), Size));
    return Picture;
}
