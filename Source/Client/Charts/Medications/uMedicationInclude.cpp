#include "uMedicationInclude.h"

QString QuantityWithUnits(const QString &Quantity, const QString &Units) {
    if (Quantity.isEmpty())
        return Units;
    if (Units.isEmpty())
        return Quantity;
    return Quantity + QLatin1Char(' ') + Units;
}
