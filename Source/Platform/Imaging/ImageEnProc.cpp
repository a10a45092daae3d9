/*
 * Turns, resizes and dithers page images. Each operation first brings its source into a page form
 * with IEPageImage, builds a separate result row by row or through QTransform, and carries the
 * resolution over at the end. One-bit pages take their own path through the bit helpers, so they
 * are never blended into grey. Those helpers only read or set bits, which is why each one-bit
 * result is zeroed before it is drawn.
 */
#include "Imaging/ImageEnProc.h"

#include "Imaging/ImageEnIO.h"

#include <QTransform>

#include <cstring>
#include <vector>

namespace {

// The leftmost pixel is the highest bit: X = 10 is in byte 1, shifted down by 5.
bool Bit(const uchar *Line, int X) {
    return (Line[X >> 3] >> (7 - (X & 7))) & 1;
}

// Can only turn a bit on, so the row must have been cleared before.
void SetBit(uchar *Line, int X) {
    Line[X >> 3] |= uchar(0x80 >> (X & 7));
}

// Meant for the forms of 8 bits and more; a 1-bit image would give 0.
int BytesPerPixel(const QImage &Image) {
    return Image.depth() / 8;
}

} // namespace

QImage IERotate(const QImage &Source, int Angle) {
    const QImage Image = IEPageImage(Source);
    // The second modulo brings negative angles into 0 to 3: -90 gives -1, then 3, which is one
    // clockwise turn. An angle between multiples is cut towards zero, so 135 turns once.
    const int Turns = ((Angle / 90) % 4 + 4) % 4;
    if (Turns == 0 || Image.isNull())
        return Image;
    QImage Result;
    if (Image.format() == QImage::Format_Mono) {
        // Bit by bit, so a page stays 1 bit and no colour is mixed in.
        const int W = Image.width();
        const int H = Image.height();
        const bool Quarter = Turns != 2;
        Result = QImage(Quarter ? H : W, Quarter ? W : H, QImage::Format_Mono);
        Result.setColorTable(Image.colorTable());
        // A new QImage has undefined pixels, and the loop writes only the set ones.
        Result.fill(0);
        for (int Y = 0; Y < H; ++Y) {
            const uchar *Line = Image.constScanLine(Y);
            for (int X = 0; X < W; ++X) {
                if (!Bit(Line, X))
                    continue;
                if (Turns == 1) // counter-clockwise
                    SetBit(Result.scanLine(W - 1 - X), Y);
                else if (Turns == 2)
                    SetBit(Result.scanLine(H - 1 - Y), W - 1 - X);
                else
                    SetBit(Result.scanLine(X), H - 1 - Y);
            }
        }
    } else {
        // QTransform turns clockwise for a positive angle on screen.
        Result = Image.transformed(QTransform().rotate(-90.0 * Turns), Qt::FastTransformation);
        // The transform may return another pixel format, so the result is brought back to a page
        // form.
        Result = IEPageImage(Result);
    }
    // A quarter turn exchanges the axes: 8000 by 4000 dots per metre becomes 4000 by 8000.
    if (Turns % 2 == 1) {
        Result.setDotsPerMeterX(Image.dotsPerMeterY());
        Result.setDotsPerMeterY(Image.dotsPerMeterX());
    } else {
        Result.setDotsPerMeterX(Image.dotsPerMeterX());
        Result.setDotsPerMeterY(Image.dotsPerMeterY());
    }
    return Result;
}

QImage IEResample(const QImage &Source, int NewWidth, int NewHeight) {
    const QImage Image = IEPageImage(Source);
    if (Image.isNull() || NewWidth <= 0 || NewHeight <= 0)
        return QImage();
    const int W = Image.width();
    const int H = Image.height();
    QImage Result(NewWidth, NewHeight, Image.format());
    if (Image.format() == QImage::Format_Mono)
        Result.setColorTable(Image.colorTable());
    // The source column for each target column is worked out once and used for every row. From 100
    // to 40 columns, X = 39 reads column 97; rounding down keeps the index below W. The 64-bit
    // product cannot overflow.
    std::vector<int> Columns(static_cast<std::size_t>(NewWidth));
    for (int X = 0; X < NewWidth; ++X)
        Columns[std::size_t(X)] = int(qint64(X) * W / NewWidth);
    for (int Y = 0; Y < NewHeight; ++Y) {
        const uchar *From = Image.constScanLine(int(qint64(Y) * H / NewHeight));
        uchar *To = Result.scanLine(Y);
        if (Image.format() == QImage::Format_Mono) {
            std::memset(To, 0, size_t(Result.bytesPerLine()));
            for (int X = 0; X < NewWidth; ++X)
                if (Bit(From, Columns[std::size_t(X)]))
                    SetBit(To, X);
        } else {
            const int N = BytesPerPixel(Image);
            for (int X = 0; X < NewWidth; ++X)
                std::memcpy(To + X * N, From + Columns[std::size_t(X)] * N, size_t(N));
        }
    }
    // The resolution stays as it was while the pixel count changes, so the page's printed size
    // changes with it.
    Result.setDotsPerMeterX(Image.dotsPerMeterX());
    Result.setDotsPerMeterY(Image.dotsPerMeterY());
    return Result;
}

QImage IEConvertToBWFloydSteinberg(const QImage &Source) {
    const QImage Page = IEPageImage(Source);
    if (Page.isNull() || Page.format() == QImage::Format_Mono)
        return Page;
    const QImage Grey = Page.convertToFormat(QImage::Format_Grayscale8);
    const int W = Grey.width();
    const int H = Grey.height();
    QImage Result(W, H, QImage::Format_Mono);
    // Index 1 is black, so a set bit below means a black dot.
    Result.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Errors of this row and the next, in sixteenths, with a pixel of slack either side.
    std::vector<int> This(std::size_t(W) + 2, 0);
    std::vector<int> Next(std::size_t(W) + 2, 0);
    for (int Y = 0; Y < H; ++Y) {
        const uchar *Line = Grey.constScanLine(Y);
        uchar *Out = Result.scanLine(Y);
        std::memset(Out, 0, size_t(Result.bytesPerLine()));
        // After the swap this row still holds errors already used, so it is cleared before it
        // collects new ones.
        std::fill(Next.begin(), Next.end(), 0);
        for (int X = 0; X < W; ++X) {
            const int Value = Line[X] * 16 + This[std::size_t(X) + 1];
            const bool White = Value >= 128 * 16;
            if (!White)
                SetBit(Out, X);
            // A grey of 100 is 1600 in sixteenths, under the threshold of 2048, so the dot is
            // black and the error is 1600. The right neighbour gets 700, and the row below gets
            // 300, 500 and 100 from left to right.
            const int Error = Value - (White ? 255 * 16 : 0);
            This[std::size_t(X) + 2] += Error * 7 / 16;
            // Indexes are one higher than the pixel's column, so X here is the pixel below left.
            // The slack takes what falls outside the page, without a test at the edges.
            Next[std::size_t(X)] += Error * 3 / 16;
            Next[std::size_t(X) + 1] += Error * 5 / 16;
            Next[std::size_t(X) + 2] += Error / 16;
        }
        std::swap(This, Next);
    }
    Result.setDotsPerMeterX(Page.dotsPerMeterX());
    Result.setDotsPerMeterY(Page.dotsPerMeterY());
    return Result;
}
