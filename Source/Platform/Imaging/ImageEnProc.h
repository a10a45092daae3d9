#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QImage>

// Page operations; each returns a new image in the page forms of ImageEnIO.h and keeps the
// resolution (swapped by a quarter turn).

// By a multiple of 90 degrees, counter-clockwise for a positive angle.
KVRTL_EXPORT QImage IERotate(const QImage &Image, int Angle);
// To the new size by nearest pixel, without a filter, so 1-bit pages stay 1 bit.
KVRTL_EXPORT QImage IEResample(const QImage &Image, int NewWidth, int NewHeight);
// To 1 bit with Floyd-Steinberg error diffusion over the grey value.
KVRTL_EXPORT QImage IEConvertToBWFloydSteinberg(const QImage &Image);
