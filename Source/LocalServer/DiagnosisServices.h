#pragma once

class TLocalServer;

// "DiagnosisSvc" (data ID and permission "Diagnosis Codes"):
// - DiagnosisManager (Search) lists DiagCode by code; code and name are found anywhere in any
//   letter case (the user's % and _ plain), with the active status and the code set (ctAny:
//   every set, SNOMED CT included); IMAGEINDEX 0 for billable codes, 1 for the others.
// - DuplicateCodeCheck and DuplicateNameCheck count the rows of that code or name (trimmed,
//   any letter case; a code with or without its decimal point).
// - GetConversionRuleList (SourceCode) gives the mapping lines of the source code in the order
//   of the published mappings (DiagConv), the code taken with or without its decimal point;
//   each target's ID and description come from its ICD-10 row of DiagCode when there is one.
void RegisterDiagnosisServices(TLocalServer &server);
