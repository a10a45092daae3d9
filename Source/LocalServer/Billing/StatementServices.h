#pragma once

class TLibraryServices;

// The billing library's statement services. "StatementSvc" removes a statement set: every row
// of its number in the eleven working tables, in one transaction (the "Statements" execute
// right). "StatementSettingsSvc" serves the settings row (table "StatementSettingsEditor" over
// STATESET, edited with "STATEMENTSETTINGS") and GetPaymentTypes, the kinds of payment the
// office accepts as one line ("Cash, Checks, Visa").
void RegisterStatementServices(TLibraryServices &library);
