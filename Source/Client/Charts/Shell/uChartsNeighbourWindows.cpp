/*
 * Supplies the texts, the caption and the single registry for windows that stand in until the real
 * ones are plugged in.
 */
#include "uChartsNeighbourWindows.h"

namespace {

// A function: the module's registrars may ask before this unit's constants are made.
QString ChartsCaption() {
    return QStringLiteral("Kelvaro Charts");
}

} // namespace

QString ChartsNeighbourText(TChartsNeighbourKind Kind, const QString &Title) {
    switch (Kind) {
    case TChartsNeighbourKind::nkMedications:
        return QStringLiteral("This window comes with the medications subsystem");
    case TChartsNeighbourKind::nkOrders:
        return QStringLiteral("This window comes with the orders subsystem");
    case TChartsNeighbourKind::nkTemplates:
        return QStringLiteral("This window comes with the templates subsystem");
    case TChartsNeighbourKind::nkOwn:
        break;
    }
    // Reached by nkOwn. The title is used here alone, which is why callers with a subsystem kind
    // may pass an empty one.
    return ModuleNotAvailableYetText(Title);
}

TChartsNeighbourWindows::TChartsNeighbourWindows()
    : TModuleNeighbourWindows(ChartsCaption()) {}

TChartsNeighbourAction::TChartsNeighbourAction(QString AText)
    : TModuleNeighbourAction(std::move(AText), ChartsCaption()) {}

TInterfacePtr<IZOLTPlugInItemIntf> NewChartsNeighbourObject(const QString &Text,
                                                            TChartsNeighbourHost Host) {
    return ChartsNeighbourWindows().NewStandIn(Text, Host);
}

// Built at the first call, so registrars may use it at any point of static initialisation; the
// same object is reused after a Clear().
TChartsNeighbourWindows &ChartsNeighbourWindows() {
    static TChartsNeighbourWindows Windows;
    return Windows;
}
