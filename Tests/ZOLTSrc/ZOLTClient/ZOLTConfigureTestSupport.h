#pragma once

// The settings panels this test program's own plug-in object offers, and what they note: the
// program is offered to the plug-in manager as its only file.

#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInManager.h"

#include <QStringList>

namespace ConfigureTest {

// Of the administration type: "Users" (order 1, visible before login), "Practice" (2, guarded
// by "Test Practice"), "Printers" (3, a plain item, not a configuration item), "Mail" (4,
// visible before login).
// The user management panel alone.
inline constexpr char UserManagementType[] = "5C0B6E1D2A3F4E5D6C7B8A9F0E1D2C3B";

// What the test panels did, in order: "Users init", "Users save", "Users settings changed",
// "Users gone".
QStringList &Log();
// Titles of the panels that answer invalid, and of those whose Save raises.
QStringList &Invalid();
QStringList &Failing();

inline void OfferProgram(TZOLTGlobals &Globals) {
    Globals.PlugInManager->AddPlugIn(ZOLTLib::GetModuleFileName(nullptr), false, true);
}

} // namespace ConfigureTest
