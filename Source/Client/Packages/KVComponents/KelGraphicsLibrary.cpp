/*
 * Splits and joins colour numbers, fits a size into a box, and shrinks part of one image into part
 * of another. The functions share no state. ReduceBitmap walks the target pixels, maps each back
 * to a block of source pixels and writes the block's mean there.
 */
#include "KelGraphicsLibrary.h"

#include <QImage>

#include <algorithm>
#include <cmath>

void KelColorToRGB(TColor Color, int &R, int &G, int &B) {
    R = Color & 255;
    G = (Color >> 8) & 255;
    // Whatever lies above bit 15 ends up in B, so the colour must have a clear top byte for B to
    // stay within 0 to 255. 0x336699 gives R 153, G 102, B 51.
    B = Color / 65536;
}

// The parts are not clamped: each must be 0 to 255 or it spills into the next one. R = 300 alone
// would read back as R 44, G 1.
TColor KelRGBToColor(int R, int G, int B) {
    return TColor(R + G * 256 + B * 65536);
}

void CalculateProportional(int Width, int Height, int MaxWidth, int MaxHeight, int &NewWidth,
                           int &NewHeight) {
    // The ratios are single precision; the products round to nearest, ties to even.
    const auto scale = [&](float ratio) {
        // Both sides are computed from the original size, so a second call replaces the first and
        // no rounding error builds up.
        NewWidth = int(std::lrint(double(Width) * double(ratio)));
        NewHeight = int(std::lrint(double(Height) * double(ratio)));
    };
    const float rw = Width != 0 ? float(MaxWidth) / float(Width) : 0.0f;
    const float rh = Height != 0 ? float(MaxHeight) / float(Height) : 0.0f;
    NewWidth = Width;
    NewHeight = Height;
    // 400 x 300 into 100 x 50 is first fitted by width to 100 x 75. That is still too high, so the
    // height ratio decides and gives 67 x 50.
    if (Width > MaxWidth) {
        scale(rw);
        if (NewHeight > MaxHeight)
            scale(rh);
    } else if (Height > MaxHeight) {
        scale(rh);
        if (NewWidth > MaxWidth)
            scale(rw);
    }
}

bool ReduceBitmap(const QImage &Source, QImage &Target, int SourceLeft, int SourceTop,
                  int SourceRight, int SourceBottom, int TargetLeft, int TargetTop, int TargetRight,
                  int TargetBottom, const TKelReduceProgress &Progress) {
    const int sourceRows = SourceBottom - SourceTop, sourceCols = SourceRight - SourceLeft;
    const int targetRows = TargetBottom - TargetTop, targetCols = TargetRight - TargetLeft;
    // Nothing to do counts as success, and Target stays as it was.
    if (sourceRows <= 0 || sourceCols <= 0 || targetRows <= 0 || targetCols <= 0 ||
        Source.isNull() || Target.isNull())
        return true;
    // The loops read pixels as QRgb, which needs a 32-bit format.
    const QImage source = Source.convertToFormat(QImage::Format_ARGB32);
    if (Target.format() != QImage::Format_ARGB32 && Target.format() != QImage::Format_RGB32)
        Target = Target.convertToFormat(QImage::Format_ARGB32);
    const int sTop = std::max(0, SourceTop), sBottom = std::min(source.height(), SourceBottom);
    const int sLeft = std::max(0, SourceLeft), sRight = std::min(source.width(), SourceRight);
    if (sBottom <= sTop || sRight <= sLeft)
        return true;
    // The scale comes from the rectangles as passed, before clipping, so a source rectangle that
    // sticks out of the image keeps its proportions. 100 source rows on 25 target rows give 0.25,
    // and target row 3 then averages source rows 12 to 15.
    const double ry = double(targetRows) / sourceRows;
    const double rx = double(targetCols) / sourceCols;
    // A band that maps outside the source is kept inside it, and never empty.
    const auto band = [](double from, double to, int low, int high, int &first, int &last) {
        // Stopping at high - 1 leaves room for one pixel, so the bounds of the next clamp stay in
        // order. When enlarging, 2.0 to 2.5 truncates to 2 and 2, and last becomes 3.
        first = std::clamp(int(from), low, high - 1);
        last = std::clamp(int(to), first + 1, high);
    };
    for (int y = TargetTop; y < TargetBottom; ++y) {
        // Asked before each target row, clipped rows included. Rows written before a stop stay in
        // Target.
        if (Progress && !Progress(TargetBottom != 0 ? int(double(y) / TargetBottom * 100) : 100))
            return false;
        if (y < 0 || y >= Target.height())
            continue;
        int y1, y2;
        band((y - TargetTop) / ry + SourceTop, SourceTop + (y - TargetTop + 1) / ry, sTop, sBottom,
             y1, y2);
        auto *out = reinterpret_cast<QRgb *>(Target.scanLine(y));
        for (int x = TargetLeft; x < TargetRight; ++x) {
            if (x < 0 || x >= Target.width())
                continue;
            int x1, x2;
            band((x - TargetLeft) / rx + SourceLeft, SourceLeft + (x - TargetLeft + 1) / rx, sLeft,
                 sRight, x1, x2);
            long long r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int sy = y1; sy < y2; ++sy) {
                const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(sy));
                for (int sx = x1; sx < x2; ++sx) {
                    r += qRed(in[sx]);
                    g += qGreen(in[sx]);
                    b += qBlue(in[sx]);
                    a += qAlpha(in[sx]);
                    ++n;
                }
            }
            if (n == 0)
                continue;
            const auto avg = [n](long long sum) { return int(std::lrint(double(sum) / n)); };
            out[x] = qRgba(avg(r), avg(g), avg(b), avg(a));
        }
    }
    return true;
}
