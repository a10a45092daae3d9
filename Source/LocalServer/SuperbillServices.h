#pragma once

class TLocalServer;

// "SuperbillSvc" (data ID and permission "Superbills - Add/Edit"): the tables
// "SuperbillEditor" (Suprbill), "SuperbillGroups" (SBGroups of SUPERBILLID, by ORDERID),
// "SuperbillItems" (SBItems of every group of SUPERBILLID, by ORDERID, with the read-only
// SUPERBILLID) and "SuperbillManager"; SuperbillManager (Search) lists the definitions whose
// name holds the text (any letter case, the user's % and _ plain), by name; GetSuperbillName;
// DeleteSuperbill removes a definition with its groups and items and is refused while a
// provider prints it. The select-data source lists the active definitions by name.
void RegisterSuperbillServices(TLocalServer &server);
