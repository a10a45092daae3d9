#pragma once

// The lab set-up's part of the module's life: its navigator items ("Labs", "Lab Tests"), the
// lab item editor of the reading-definition manager, the shared constants objects; undone when
// the module unloads.
namespace LabRegistrations {
void Register();
void Unregister();
} // namespace LabRegistrations
