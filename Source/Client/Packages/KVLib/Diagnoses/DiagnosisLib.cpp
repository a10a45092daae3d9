/*
 * Removes each period from a copy, leaving the caller's string unchanged.
 */
#include "DiagnosisLib.h"

QString RemovePeriod(const QString &Code) {
    return QString(Code).remove(QLatin1Char('.'));
}
