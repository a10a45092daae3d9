#pragma once

#include "Report/QuickRpt.h"

#include <QList>
#include <QPointF>

#include <utility>

// The tooth chart of the ADA form (box 36): two arches of sixteen permanent and ten primary
// teeth, each drawn empty by TTooth. Placed on a band like any printable; it lays out its items
// when the band prints.
class TQRTeeth : public TQRItemsPrintable {
    KV_CLASS(TQRTeeth, TQRItemsPrintable)

public:
    explicit TQRTeeth(TComponent *AOwner = nullptr);

    // The 52 teeth's centres for a chart of Width by Height (thousandths of an inch, from the
    // control's corner): the upper arch's 16 and 10, then the lower arch's.
    static QList<QPointF> ToothCentres(TRptUnit Width, TRptUnit Height);
    // The chart's items for its box.
    QList<TRptItem> Print(TRptUnit Width) const;

    // 1.75 mm.
    static constexpr double ToothRadiusMM = 1.75;

private:
    // The last chart laid out and the box (width, height) it was laid out for.
    mutable QList<TRptItem> FItems;
    mutable std::pair<TRptUnit, TRptUnit> FSize;
};
