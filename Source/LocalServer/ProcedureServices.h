#pragma once

class TLocalServer;

// The billing codes' services.
// - "ProcedureSvc" (data ID and permission "Procedure Codes"): ProcedureManager (Search) lists
//   ProcCode with its type's name, code and name found anywhere in any letter case (the user's
//   % and _ plain), by code; DuplicateProcedureCodeCheck and DuplicateProcedureNameCheck count
//   the rows of that code or name (trimmed, any letter case); DeleteProcedureCode marks the code
//   inactive. Procedure types (permission "Procedure Types", which guards every change this
//   service takes): "ProcedureTypeManager", "ProcedureTypeEditor" (ProcType) and
//   "ProceduresMatchingType" (ProcTypeLink by PROCTYPEID: a row written moves its procedure to
//   the row's type, a row deleted leaves it without one); DeleteProcedureType leaves the codes
//   of the type without one.
// - "FeeScheduleSvc" ("FEESCHEDULES"): the tables "FeeScheduleEditor", "FeeScheduleManager"
//   (dynamic where) and "FeeScheduleInUse" (PATIENTSCOUNT of FEESCHEDULEID); DeleteFeeSchedule
//   removes a schedule with its fees and is refused while patients use it.
// - "POSTOSSvc" ("POS Codes", "TOS Codes"): per side the collection editor table, its codes
//   ("POSCodesByCollection") and the manager search; a collection delete removes the collection
//   with its codes and the procedures' and visit lines' choices in it, refused while an
//   insurance company files claims with it.
// - the select-data sources "Procedure Types", "FEESCHEDULES", "POS Codes" and "TOS Codes":
//   the active rows, by name.
void RegisterProcedureServices(TLocalServer &server);
