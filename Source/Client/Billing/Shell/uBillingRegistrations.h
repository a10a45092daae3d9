#pragma once

#include "uModuleShell.h"

#include <QString>

class TEDIPlugInManager;

// What the billing module registers, as one table in load order: its items and the data-mining
// group, its permissions (into the module's plug-in object or straight into the framework's
// master list), data IDs, configuration items, the five EDI registries and their entries, the
// EDI data types and the keyboard-wedge command; and, marked as coming later, the viewer formats
// and script declarations of the claims subsystem. Everything goes in when the module loads and
// comes out again when it unloads, so the module can be loaded a second time in one process.
// The contract registers its types, proxies, enumerations and table rules itself.
namespace BillingRegistrations {

enum class TStep {
    Item,
    Report,
    Permission, // into the module's list
    Master,     // into the framework's master list
    DataID,
    Config,
    Group,
    EDIRegistries,
    EDIEntry,
    EDIDataTypes,
    ViewerFormat,
    ScriptWrapper,
    Wedge,
};

enum TFlag : unsigned {
    fReport = ModuleItemKind::Report, // a report item with Report on
    fGraph = ModuleItemKind::Graph,   // a report item with Graph on
    fAlert = ModuleItemKind::Alert,   // a patient-alert show place, no object
    fPanel = ModuleItemKind::Panel,   // a configuration panel item
    // An EDI profile type item, its ID and title the "Claim" data type's.
    fProfile = ModuleItemKind::EDIProfileType,
    fHidden = 1 << 0, // a report item left out of master lists
    fTab = 1 << 1,    // hosted in a window (Central tab, editor page), never executed
    fOwn = 1 << 2,    // its window is this module's own, already built
    fLater = 1 << 3,  // its class comes with a later subsystem: not registered yet
};

// A row. Its item's fields hold, for the other steps: a configuration item's section (TypeID);
// a permission's key, a data ID, a configuration item's key, an EDIID (ID); a permission's or
// data ID's caption, an EDI entry's or format's name (Title); a permission's bits (1 view, 15
// modify, 17 execute), a group's order, a configuration item's default, 0 or 1 (Order).
struct TRow : TModuleItemRow {
    TStep Step;
    // A report's launch parameters, one a line.
    const char *Supports = "";
    // The class behind the row as the design names it: an item's object, a data ID's editor.
    const char *Class = "";
    // A data ID's manager.
    const char *Manager = "";
    // An EDI entry's registry.
    TEDIPlugInManager *(*Registry)() = nullptr;
};

int RowCount();
const TRow &Row(int Index);

} // namespace BillingRegistrations
