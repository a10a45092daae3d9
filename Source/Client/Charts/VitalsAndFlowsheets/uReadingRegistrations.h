#pragma once

// The navigator items of the reading definitions and the vital groups ("Vital/Lab Readings" and
// "Vital Groups" under Libraries, Clinical), added to the module's plug-in object when the
// module loads, and the current encounter's vitals manager; unloading frees the reading
// constants.
namespace ReadingRegistrations {
void Register();
void Unregister();
} // namespace ReadingRegistrations
