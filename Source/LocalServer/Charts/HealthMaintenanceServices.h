#pragma once

#include <QString>
#include <QVariantList>

class TLocalServer;

// "HealthMaintenanceSvc" of the EMR library on the local server: the clinical decision support
// rules (schema 385) and what they say of a patient.
//
// Tables: "HealthMaintenanceRuleEditor" (the rule), "HealthMaintenanceRuleEditorLinks" (its
// links, with the names they point at), "HealthMaintenanceRuleManager" (the operation of the
// same name fills it). They need the rights of "Health Maintenance Rules": a read the view bit,
// a rule's change its add or edit bit, a link's change add or edit; a rule is deleted only
// through DeleteHealthMaintenanceRule (delete bit), which refuses a rule selected for patients.
// The server keeps the rules sound: a name, a sex of "U", "M" or "F", bounds of -1 or more with
// the start not above the end, units of the lists, a link to something that exists, once per
// rule, with its low value not above its high one.
//
// GetRulesByPatient, LinkRulesToPatient and ActionTaken need a session; the patient must exist.
// LinkRulesToPatient links only existing rules, each once. ActionTaken records an action only
// for a rule selected for the patient, with an action code of the list and a date. How a rule is
// evaluated is HealthMaintenanceRules.h; "today" is the server's clock.
// ResetRulesSelectionToDefault, ManualRemoveRulesFromPatient and the protocol operations are not
// supported.
void RegisterHealthMaintenanceServices(TLocalServer &server);

namespace HealthMaintenanceServices {

// The rules due on the reminder day (none: today): the selected rules of active patients whose
// next action less the lead time falls on or before it and that were not reminded for that next
// action, by patient name and next action. Columns PATIENTRULEID, PATIENTNAME, CHARTNUMBER,
// RULENAME, LASTACTION, NEXTACTION (texts "mm/dd/yyyy"), NEXTACTIONDAY (a day number) and
// CRITERIA.
struct TDueStatement {
    QString Sql;
    QVariantList Values;
};
TDueStatement DueStatement(double ReminderDay);

// Records the reminder of every rule due on the day for the next action it is due for: the
// due list leaves them out until their next action moves. Needs "HEALTHMAINTENANCERULES".
void MarkReminded(TLocalServer &server, double ReminderDay);

// The server's day (its clock's, a whole day number).
double Today(const TLocalServer &server);

} // namespace HealthMaintenanceServices
