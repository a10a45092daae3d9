#pragma once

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
    fReport = 1 << 0,  // a report item with Report on
    fGraph = 1 << 1,   // a report item with Graph on
    fHidden = 1 << 2,  // a report item left out of master lists
    fAlert = 1 << 3,   // a patient-alert show place, no object
    fTab = 1 << 4,     // hosted in a window (Central tab, editor page), never executed
    fPanel = 1 << 5,   // a configuration panel item
    fProfile = 1 << 6, // an EDI profile type item, its ID and title the "Claim" data type's
    fOwn = 1 << 7,     // its window is this module's own, already built
    fLater = 1 << 8,   // its class comes with a later subsystem: not registered yet
};

struct TRow {
    TStep Step;
    // An item's type; a configuration item's section.
    const char *TypeID;
    // An item's ID, a permission's key, a data ID, a configuration item's key, an EDIID.
    const char *ID;
    const char *Group;
    // An item's title, a permission's or data ID's caption, an EDI entry's or format's name.
    const char *Title;
    // An item's order; a permission's bits (1 view, 15 modify, 17 execute); a group's order; a
    // configuration item's default (0 or 1).
    int Order;
    const char *Permission;
    unsigned Flags;
    const char *Bitmap;
    // A report's launch parameters, one a line.
    const char *Supports;
    // The class behind the row as the design names it: an item's object, a data ID's editor.
    const char *Class;
    // A data ID's manager.
    const char *Manager;
    // An EDI entry's registry.
    TEDIPlugInManager *(*Registry)();
};

int RowCount();
const TRow &Row(int Index);

} // namespace BillingRegistrations
