#pragma once

#include "KVCoreGlobal.h"

#include <QString>

// A response that carries an X12 271 and an AB5x message in one text, each after the marker.
class KVCORE_EXPORT BCBSALEligibilityFormatLib {
public:
    static QString WrapContent(const QString &ANSI27XData, const QString &AB5XData);
    static bool IsBCBSALEligibilityConent(const QString &AllData);
    // A text that is not wrapped is all X12; one without the second marker has no AB5x part.
    static void UnwrapContent(const QString &AllData, QString &ANSI27XData, QString &AB5XData);
};
