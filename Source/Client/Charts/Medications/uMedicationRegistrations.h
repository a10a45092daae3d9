#pragma once

// The drug library's items, made while the module loads (after its plug-in object) and gone
// with it: the "Drugs" navigator item and its cross-module twin, the "Drug NDC Manager" of other
// modules, the "Drug Formularies" QuickNav item.
namespace MedicationRegistrations {
void Register();
void Unregister();
} // namespace MedicationRegistrations
