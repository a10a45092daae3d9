#pragma once

#include <QString>

#include <cstdint>

// What the module registers, as data: its items, permissions (into the module's plug-in object
// or the framework's master list) with their data IDs, configuration items, and the editors and
// managers of its data IDs, each table in load order. The load walks them in the module's
// order, interleaved with the module's objects (globals, the list of schedulers, the log
// constants); the unload undoes it in reverse, so the module loads again in one process with
// the same registrations.
namespace ScheduleRegistrations {

struct TItemRow {
    const char *TypeID;
    const char *ID;
    const char *Group;
    const char *Title;
    int Order;
    const char *Permission;
    unsigned Flags;
    const char *Bitmap;
};

struct TPermissionRow {
    const char *Key;
    const char *Caption;
    // 15 modify, 17 execute.
    int Bits;
    // Into the master list, not into the module.
    bool Master;
    bool DataID;
};

struct TConfigRow {
    const char *Section;
    const char *Key;
    // Booleans are 0 or 1.
    bool Boolean;
    std::int32_t Default;
};

struct TEditorRow {
    // A manager's row, else an editor's.
    bool Manager;
    const char *DataID;
    const char *ClassName;
    const char *Title;
};

int ItemCount();
const TItemRow &Item(int Index);
int PermissionCount();
const TPermissionRow &Permission(int Index);
int ConfigCount();
const TConfigRow &Config(int Index);
int EditorCount();
const TEditorRow &Editor(int Index);

} // namespace ScheduleRegistrations

// The clipboard format of cut and copied scheduler items while the module is loaded; empty
// otherwise.
QString ScheduleClipboardFormat();
