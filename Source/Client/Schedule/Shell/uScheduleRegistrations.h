#pragma once

#include "uModuleShell.h"

#include <QString>

#include <span>

// What the module registers, as data: its items, permissions (into the module's plug-in object
// or the framework's master list) with their data IDs, configuration items, and the editors and
// managers of its data IDs, each table in load order. The load walks them in the module's
// order, interleaved with the module's objects (globals, the list of schedulers, the log
// constants); the unload undoes it in reverse, so the module loads again in one process with
// the same registrations.
namespace ScheduleRegistrations {

using TItemRow = TModuleItemRow;
// The items' table, for the tests that compare it with what the host gets.
std::span<const TItemRow> ItemRows();

} // namespace ScheduleRegistrations

// The clipboard format of cut and copied scheduler items while the module is loaded; empty
// otherwise.
QString ScheduleClipboardFormat();
