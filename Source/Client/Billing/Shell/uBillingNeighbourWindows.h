#pragma once

#include "uModuleNeighbourWindows.h"

// The windows behind the billing module's items, by item ID (uModuleNeighbourWindows): the
// charges, claims and reports subsystems plug theirs in with
//     BillingNeighbourWindows().SetOpener(ItemID, Factory);
// from a registrar of their own unit, in any order with the module's registrations. Until then
// each item says "<Title> is not available yet.". Emptied when the module unloads.
TModuleNeighbourWindows &BillingNeighbourWindows();

// The opener of a wrapper class made with no arguments.
template <class TWrapper> TZOLTPlugInFactoryProc BillingOpener() {
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TWrapper>()); };
}

// The keyboard-wedge command "CBL" is an entry too: its handler executes the entry's object with
// the command's data.
inline constexpr char BillingWedgeEntryID[] = "CBL";
