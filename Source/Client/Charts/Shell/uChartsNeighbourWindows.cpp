#include "uChartsNeighbourWindows.h"

namespace {
// A function: the module's registrars may ask before this unit's constants are made.
QString ChartsCaption() {
    return QStringLiteral("Kelvaro Charts");
}
} // namespace

TChartsNeighbourTab::TChartsNeighbourTab(QString AText)
    : TModuleNeighbourTab(std::move(AText), ChartsCaption()) {}

TChartsNeighbourAction::TChartsNeighbourAction(QString AText)
    : TModuleNeighbourAction(std::move(AText), ChartsCaption()) {}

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
    return ModuleNotAvailableYetText(Title);
}

TInterfacePtr<IZOLTPlugInItemIntf> NewChartsNeighbourObject(const QString &Text,
                                                            TChartsNeighbourHost Host) {
    return NewModuleNeighbourObject(Text, ChartsCaption(), Host);
}

TChartsNeighbourWindows::TChartsNeighbourWindows()
    : TModuleNeighbourWindows(ChartsCaption()) {}

void TChartsNeighbourWindows::Add(const QString &ItemID, const QString &Title,
                                  TChartsNeighbourKind Kind, TChartsNeighbourHost Host) {
    TModuleNeighbourWindows::Add(ItemID, Title, Host, ChartsNeighbourText(Kind, Title));
}

TChartsNeighbourWindows &ChartsNeighbourWindows() {
    static TChartsNeighbourWindows Windows;
    return Windows;
}
