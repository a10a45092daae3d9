#pragma once

class TLocalServer;

// "MailMergeChartsSvc": the encounter mail-merge selection presets behind the permission
// "ENCMMSELECTCRITERIA" ("EncMMCriteriaEditor", "EncMMCriteriaDetails", "EncMMCriteriaManager").
// A user sees his own presets and everyone's (USERID -1) and changes only his own, their
// details included; deleting one takes its details and its default with it in one transaction.
// The default preset is the practice's.
void RegisterEncounterMMCriteriaServices(TLocalServer &server);
