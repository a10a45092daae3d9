#pragma once

#include "uModuleNeighbourWindows.h"

#include <QString>

// The windows behind the module's items, by item ID. Each registered item's factory asks here
// when its object is made, so a window that comes later is plugged in with SetOpener and no
// registration moves. Until then an item says what it is waiting for: the module's own
// windows that they are not available yet, those of the medication, order and template
// subsystems which subsystem brings them.
enum class TChartsNeighbourKind {
    // A window of this module, built later.
    nkOwn,
    nkMedications,
    nkOrders,
    nkTemplates,
};

// How the stand-in is hosted: a tab is placed in a window and never executed (Central and
// chart-explorer tabs); an action is executed, or shown as a settings panel.
using TChartsNeighbourHost = TModuleNeighbourHost;

// The module's registry (uModuleNeighbourWindows), whose stand-ins say what their kind waits for.
class TChartsNeighbourWindows : public TModuleNeighbourWindows {
public:
    TChartsNeighbourWindows();

    // The item's entry; a second Add of the ID keeps the first.
    void Add(const QString &ItemID, const QString &Title, TChartsNeighbourKind Kind,
             TChartsNeighbourHost Host);
};

// The module's registry; emptied when the module unloads.
TChartsNeighbourWindows &ChartsNeighbourWindows();

// What a stand-in of the kind says for the window of that title.
QString ChartsNeighbourText(TChartsNeighbourKind Kind, const QString &Title);

// A stand-in tab: the panel and Central tab interfaces and no execute, so executing it does
// nothing.
class TChartsNeighbourTab : public TModuleNeighbourTab {
public:
    explicit TChartsNeighbourTab(QString AText);
};

// A stand-in action: says its text when executed (also as a task action), shows it as a
// settings panel.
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
