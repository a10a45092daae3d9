#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Graphics.h"

#include <functional>

class QImage;

// Color splitting and joining: red is the low byte.
KVCOMPONENTS_EXPORT void KelColorToRGB(TColor Color, int &R, int &G, int &B);
KVCOMPONENTS_EXPORT TColor KelRGBToColor(int R, int G, int B);

// Fits a size into a box without enlarging it, keeping its proportions.
KVCOMPONENTS_EXPORT void CalculateProportional(int Width, int Height, int MaxWidth, int MaxHeight,
                                               int &NewWidth, int &NewHeight);

// Called with the percentage done; answering false stops the reduction.
using TKelReduceProgress = std::function<bool(int Percent)>;

// Shrinks the source rectangle into the target rectangle by averaging the source pixels that
// fall on each target pixel (rectangles from left/top up to, not including, right/bottom).
// False when Progress stopped it.
KVCOMPONENTS_EXPORT bool ReduceBitmap(const QImage &Source, QImage &Target, int SourceLeft,
                                      int SourceTop, int SourceRight, int SourceBottom,
                                      int TargetLeft, int TargetTop, int TargetRight,
                                      int TargetBottom,
                                      const TKelReduceProgress &Progress = nullptr);
