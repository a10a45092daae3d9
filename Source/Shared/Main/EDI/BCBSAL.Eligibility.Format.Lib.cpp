/*
 * Joins two texts into one with a marker before each, and splits them again at the first two
 * markers.
 */
#include "EDI/BCBSAL.Eligibility.Format.Lib.h"

namespace {
const QString &EligibilityMarker() {
    static const QString Marker = QStringLiteral("<!!--BCBSAL--!!>");
    return Marker;
}
} // namespace

QString BCBSALEligibilityFormatLib::WrapContent(const QString &ANSI27XData,
                                                const QString &AB5XData) {
    return EligibilityMarker() + ANSI27XData + EligibilityMarker() + AB5XData;
}

bool BCBSALEligibilityFormatLib::IsBCBSALEligibilityConent(const QString &AllData) {
    return AllData.startsWith(EligibilityMarker());
}

void BCBSALEligibilityFormatLib::UnwrapContent(const QString &AllData, QString &ANSI27XData,
                                               QString &AB5XData) {
    const QString &Marker = EligibilityMarker();
    // Cleared up front because two of the three outcomes below leave this part empty.
    AB5XData.clear();
    if (!IsBCBSALEligibilityConent(AllData)) {
        ANSI27XData = AllData;
        return;
    }
    // The search starts past the leading marker, which would otherwise be found again at 0. With
    // the 16-character marker and 100 characters of X12, Second is 116 and the AB5x part starts at
    // 132.
    const qsizetype Second = AllData.indexOf(Marker, Marker.size());
    if (Second < 0) {
        ANSI27XData = AllData.mid(Marker.size());
        return;
    }
    ANSI27XData = AllData.mid(Marker.size(), Second - Marker.size());
    AB5XData = AllData.mid(Second + Marker.size());
}
