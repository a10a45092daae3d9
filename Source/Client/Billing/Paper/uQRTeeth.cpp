#include "uQRTeeth.h"

#include "uTeeth.h"

#include <cmath>
#include <numbers>

KV_DEFINE_CLASS(TQRTeeth, TQRItemsPrintable)

namespace {

TRptUnit FromMM(double MM) {
    return RptFromInches(MM / 25.4);
}

// One arch: Count teeth Step degrees apart from Start, on Radius round the centre.
void AddArch(QList<QPointF> &Centres, double CX, double CY, double Radius, int Count, double Step,
             double Start) {
    for (int K = 0; K < Count; ++K) {
        const double Theta = (K * Step + Start) * std::numbers::pi / 180.0;
        Centres.append(QPointF(CX + Radius * std::sin(Theta), CY - Radius * std::cos(Theta)));
    }
}

} // namespace

TQRTeeth::TQRTeeth(TComponent *AOwner)
    : TQRItemsPrintable(AOwner) {
    OnLayOut = [this](TRptUnit W) { return Print(W); };
}

QList<QPointF> TQRTeeth::ToothCentres(TRptUnit Width, TRptUnit Height) {
    const double Radius = 0.8 * Width / 2.0;
    // The primary teeth's arch is truncated to whole units, as a printer's dots are.
    const double Primary = std::trunc(0.6 * Radius);
    const double CX = Width / 2.0;
    const double Upper = Height / 2.0 - FromMM(10);
    const double Lower = Height / 2.0 + FromMM(10);
    QList<QPointF> Centres;
    AddArch(Centres, CX, Upper, Radius, 16, 12, -90);
    AddArch(Centres, CX, Upper, Primary, 10, 20, -90);
    AddArch(Centres, CX, Lower, Radius, 16, 12, 90);
    AddArch(Centres, CX, Lower, Primary, 10, 20, 90);
    return Centres;
}

QList<TRptItem> TQRTeeth::Print(TRptUnit W) const {
    const TRptUnit H = RptFromInches(Height);
    // Every tooth is drawn empty, so a box of the same size has the same chart on every page.
    if (FItems.isEmpty() || FSize != std::pair(W, H)) {
        const TRptUnit T = FromMM(ToothRadiusMM);
        FItems.clear();
        for (const QPointF &C : ToothCentres(W, H))
            FItems += TTooth::Paint(TRptUnit(std::lround(C.x())) - T,
                                    TRptUnit(std::lround(C.y())) - T, 2 * T);
        FSize = {W, H};
    }
    return FItems;
}
