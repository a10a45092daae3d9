#pragma once

// The vaccine windows' part of the module's load: the vaccination constants, the editors and
// managers of the libraries and of vaccinations by data ID, the navigator items of the three
// libraries, the QuickNav item of the order manager, and the plan's vaccination openers.
// Unloading takes them back in reverse.
namespace VaccineRegistrations {
void Register();
void Unregister();
} // namespace VaccineRegistrations
