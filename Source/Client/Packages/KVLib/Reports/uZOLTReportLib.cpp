/*
 * Turns finished report pages into fax pages appended to a TIFF held in memory. Both entry points
 * end in the converter kept in ConverterSlot, which is DrawAtFaxResolution until another is set;
 * RenderReportToTIFFStream first has the report generate its pages.
 */
#include "uZOLTReportLib.h"

#include "ZOLT.ImageEnMViewLib.h"

#include "Imaging/ImageEnMView.h"
#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QPainter>

#include <cmath>

namespace {

void DrawAtFaxResolution(const TRptDocument &Pages, TMemoryStream &Stream) {
    TImageEnMView View;
    if (Stream.Size() > 0)
        View.LoadFromBufferTIFF(Stream.Bytes());
    for (const TRptPage &Page : Pages.Pages) {
        const double X = ZOLTImageEnMViewLib::FaxDpiX;
        const double Y = ZOLTImageEnMViewLib::FaxDpiY;
        // Page sizes are thousandths of an inch: at 204 x 196 dpi a page of 8500 x 11000 becomes
        // 1734 x 2156 pixels.
        QImage Image(int(std::lround(Page.Width * X / 1000)),
                     int(std::lround(Page.Height * Y / 1000)), QImage::Format_Grayscale8);
        Image.fill(Qt::white);
        QPainter Painter(&Image);
        // The page is drawn at the horizontal resolution on both axes, so its height is squeezed
        // by 196/204 to fit the image.
        Painter.scale(1.0, Y / X);
        RenderReportPage(Painter, Page, X);
        Painter.end();
        TIEPage Fax{Image, IEParamsOf(Image)};
        Fax.Params.DpiX = ZOLTImageEnMViewLib::FaxDpiX;
        Fax.Params.DpiY = ZOLTImageEnMViewLib::FaxDpiY;
        // PrepSelectedForFaxing works on the selection, so the new page is selected first.
        View.SetSelectedImage(View.AppendImage(Fax));
        ZOLTImageEnMViewLib::PrepSelectedForFaxing(&View);
    }
    const QByteArray Data = View.SaveToBufferTIFF();
    // The saved data holds the earlier pages too, so it replaces the stream's content.
    Stream.Clear();
    Stream.WriteBytes(Data);
}

TZOLTReportTIFFConverter &ConverterSlot() {
    static TZOLTReportTIFFConverter Converter = DrawAtFaxResolution;
    return Converter;
}

} // namespace

void SetZOLTReportTIFFConverter(TZOLTReportTIFFConverter Converter) {
    // An empty function restores the default, so the slot can be called at any time.
    ConverterSlot() =
        Converter ? std::move(Converter) : TZOLTReportTIFFConverter(DrawAtFaxResolution);
}

void RenderReportToTIFFStream(TMemoryStream *Stream, TQuickRep *Report) {
    Report->Prepare();
    ConvertReportToTIFFStream(Stream, Report->QRPrinter());
}

void ConvertReportToTIFFStream(TMemoryStream *Stream, const TRptDocument &QRPrinter) {
    if (!Stream)
        throw Exception(QStringLiteral("ConvertReportToTIFFStream: Stream not defined!"));
    ConverterSlot()(QRPrinter, *Stream);
}
