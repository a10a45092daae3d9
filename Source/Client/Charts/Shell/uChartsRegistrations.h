#pragma once

#include "uModuleShell.h"

#include <QString>

// What the module registers, as data: its items in load order, its permissions (into the
// module's plug-in object or straight into the framework's master list), its data IDs, its
// configuration item, its editor and the clipboard type of template items. Everything goes in
// when the module loads and comes out again when it unloads, so the module can be loaded a
// second time in one process.
namespace ChartsRegistrations {

// The rows of the tables, for the tests that compare them with the lists.
using TItemRow = TModuleItemRow;
using TPermissionRow = TModulePermissionRow;

int ItemCount();
const TItemRow &Item(int Index);
int PermissionCount();
const TPermissionRow &Permission(int Index);

} // namespace ChartsRegistrations

// The clipboard type of copied template items, while the module is loaded; empty otherwise.
QString ChartsTemplateItemsMimeType();
