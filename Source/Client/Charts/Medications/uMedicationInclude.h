#pragma once

#include <QString>

// How every medication list shows a quantity: the quantity, one blank and the units when both
// are given; either alone when the other is empty.
QString QuantityWithUnits(const QString &Quantity, const QString &Units);
