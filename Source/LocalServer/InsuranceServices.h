#pragma once

class TLocalServer;

// "InsuranceSvc" and the insurance lookups, over the tables of Schema/011-insurance.sql:
// - tables "InsuranceGroupEditor" (one InsGroup row), "InsCompsMatchingGroup" (the companies of
//   a group; inserting a row puts the company into the row's group, deleting one takes it out,
//   nothing else of the company changes), "InsuranceGroupManager" and "InsuranceManager" (read
//   by the InsuranceManager operation);
// - DeleteInsuranceGroup and DeleteInsurance, each behind the delete right of its permission;
// - select-data sources "Insurance Companies" (active companies, custom data ISPER, COPAY and
//   AA), "Insurance Groups" and "PROVIDERNUMBERTYPES".
// Changes of a group and of its members need the edit right of "Insurance Groups" (add for a
// new group).
void RegisterInsuranceServices(TLocalServer &server);
