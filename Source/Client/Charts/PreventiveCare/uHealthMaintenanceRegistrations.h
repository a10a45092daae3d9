#pragma once

// The clinical decision support windows while the module is loaded: the rule editor and manager
// under "Health Maintenance Rules" with the manager's navigator item, the Central tab "Clinical
// Decision Support" and the report "Health Maintenance Rules Due".
namespace HealthMaintenanceRegistrations {
void Register();
void Unregister();
} // namespace HealthMaintenanceRegistrations
