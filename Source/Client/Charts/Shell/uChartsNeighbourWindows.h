#pragma once

#include "uModuleNeighbourWindows.h"

#include <QString>

// The windows behind the module's items, by item ID (the shared registry of the modules,
// uModuleNeighbourWindows). Each registered item's factory asks here when its object is made,
// so a window that comes later is plugged in with SetOpener and no registration moves. Until
// then an item says what it is waiting for: the module's own windows that they are not
// available yet, those of the medication, order and template subsystems which subsystem brings
// them.
enum class TChartsNeighbourKind {
    // A window of this module, built later.
    nkOwn,
    nkMedications,
    nkOrders,
    nkTemplates,
};

// How the stand-in is hosted (Central and chart-explorer tabs are tabs, the rest actions).
using TChartsNeighbourHost = TModuleNeighbourHost;

// What a stand-in of the kind says for the window of that title.
QString ChartsNeighbourText(TChartsNeighbourKind Kind, const QString &Title);

class TChartsNeighbourWindows : public TModuleNeighbourWindows {
public:
    TChartsNeighbourWindows();

    using TModuleNeighbourWindows::Add;
    // The item's entry with the kind's text; a second Add of the ID keeps the first.
    void Add(const QString &ItemID, const QString &Title, TChartsNeighbourKind Kind,
             TChartsNeighbourHost Host) {
        Add(ItemID, ChartsNeighbourText(Kind, Title), Host);
    }
};

// The module's registry; emptied when the module unloads.
TChartsNeighbourWindows &ChartsNeighbourWindows();

using TChartsNeighbourPanel = TModuleNeighbourPanel;
using TChartsNeighbourTab = TModuleNeighbourTab;

// A stand-in action of the module: its box is the module's.
class TChartsNeighbourAction : public TModuleNeighbourAction {
public:
    explicit TChartsNeighbourAction(QString AText);
};

TInterfacePtr<IZOLTPlugInItemIntf> NewChartsNeighbourObject(const QString &Text,
                                                            TChartsNeighbourHost Host);

// The opener of a named stand-in class (a window of another subsystem under its own name).
template <class TWrapper> TZOLTPlugInFactoryProc ChartsNeighbourOpener() {
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TWrapper>()); };
}
