/*
 * Fits pages to the fax format and copies TIFF pages into a view. Both stream methods share one
 * loop that loads the TIFF into a temporary view, prepares each page there if asked, and copies it
 * to the target, whose own pages are left as they are. The preparing and copying steps work on the
 * selected image, so the selection is set before them.
 */
#include "ZOLT.ImageEnMViewLib.h"

#include "Imaging/ImageEnMView.h"
#include "Imaging/ImageEnProc.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <climits>

void ZOLTImageEnMViewLib::AppendTiffStream(TImageEnMView *MView, TStream *Stream,
                                           bool PrepForFaxing) {
    AddTiffStreamInternal(MView, Stream, PrepForFaxing, INT_MAX);
}

void ZOLTImageEnMViewLib::InsertTiffStream(TImageEnMView *MView, TStream *Stream,
                                           bool PrepForFaxing, int AtPage) {
    AddTiffStreamInternal(MView, Stream, PrepForFaxing, AtPage);
}

void ZOLTImageEnMViewLib::AddTiffStreamInternal(TImageEnMView *MView, TStream *Stream,
                                                bool PrepForFaxing, int AtPage) {
    if (!MView || !Stream)
        throw EAssertionFailed(QStringLiteral("AddTiffStreamInternal: no view or no stream"));
    // A stream that was just written stands at its end, so it is rewound before reading.
    Stream->SetPosition(0);
    TImageEnMView Temp;
    Temp.LoadFromBufferTIFF(Stream->ReadBytes());
    for (int K = 0; K < Temp.ImageCount(); ++K) {
        Temp.SetSelectedImage(K);
        if (PrepForFaxing)
            PrepSelectedForFaxing(&Temp);
        // Appending stays appending however many pages follow.
        CopySelected(&Temp, MView, AtPage > INT_MAX - K ? INT_MAX : AtPage + K);
    }
}

void ZOLTImageEnMViewLib::CopySelected(TImageEnMView *Source, TImageEnMView *Dest, int Index) {
    const TIEPage &Page = Source->Page(Source->SelectedImage());
    // An empty Dest has a last index of -1, so index 0 appends.
    if (Index > Dest->ImageCount() - 1)
        Dest->AppendImage(Page);
    else
        Dest->InsertImage(std::max(Index, 0), Page);
}

void ZOLTImageEnMViewLib::PrepForFaxing(TImageEnMView *MView) {
    for (int I = 0; I < MView->ImageCount(); ++I) {
        MView->SetSelectedImage(I);
        PrepSelectedForFaxing(MView);
    }
}

void ZOLTImageEnMViewLib::PrepSelectedForFaxing(TImageEnMView *MView) {
    QImage &Image = MView->IEBitmap();
    TIOParams &Params = MView->Params();
    // Rotation comes before resampling: 2200 x 1700 turns to 1700 x 2200 and is then only slightly
    // stretched to 1728 x 2200. Resampled first, a landscape page would be squeezed and stay
    // sideways.
    if (Image.height() < Image.width())
        Image = IERotate(Image, FaxRotation);
    if (Image.width() != FaxWidth || Image.height() != FaxHeight)
        Image = IEResample(Image, FaxWidth, FaxHeight);
    Params.Width = Image.width();
    Params.Height = Image.height();
    if (Params.DpiX != FaxDpiX || Params.DpiY != FaxDpiY) {
        Params.DpiX = FaxDpiX;
        Params.DpiY = FaxDpiY;
    }
    // Dithering follows resampling, as scaling afterwards would spoil the 1-bit pattern.
    if (Params.BitsPerSample * Params.SamplesPerPixel > 1 || Image.format() != QImage::Format_Mono)
        Image = IEConvertToBWFloydSteinberg(Image);
    Params.BitsPerSample = 1;
    Params.SamplesPerPixel = 1;
    Params.TIFF_Compression = TIOTIFFCompression::ioTIFF_G4FAX;
}
