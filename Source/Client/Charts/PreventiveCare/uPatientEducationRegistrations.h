#pragma once

// The patient education windows while the module is loaded: the library's navigator item, its
// editor and manager under "Patient Education", and the encounter plan's education openers.
namespace PatientEducationRegistrations {
void Register();
void Unregister();
} // namespace PatientEducationRegistrations
