#pragma once

// The radiology windows while the module is loaded: the facility and test navigator items, the
// editors and managers of "RADIOLOGYFACILITY", "RADIOLOGYTEST" and "RADIOLOGYORDER", and the
// encounter plan's radiology openers.
namespace RadiologyRegistrations {
void Register();
void Unregister();
} // namespace RadiologyRegistrations
