/*
 * Picks the letter by position from a string whose length is also the upper limit: 3 gives "C", 13
 * throws.
 */
#include "DiagnosisCodeLib.h"

#include "RTL/SysUtils.h"

QString MapCountToLetter(int Count) {
    static const QString Letters = QStringLiteral("ABCDEFGHIJKL");
    if (Count < 1 || Count > Letters.size())
        throw EAssertionFailed(
            QStringLiteral("MapCountToLetter: diagnosis position %1 is not 1 to 12.").arg(Count));
    return Letters.mid(Count - 1, 1);
}
