#pragma once

#include <memory>

class TLibraryServices;
class TLocalFileTransfers;
class TLocalServer;

// The billing library's statement services. "StatementSvc" removes a statement set: every row
// of its number in the eleven working tables, in one transaction (the "Statements" execute
// right), and exports sets as an XML file of our own (StatementDataDump.xsd) queued for the
// client to pull (the same right). "StatementSettingsSvc" serves the settings row (table
// "StatementSettingsEditor" over STATESET, edited with "STATEMENTSETTINGS") and GetPaymentTypes,
// the kinds of payment the office accepts as one line ("Cash, Checks, Visa").
void RegisterStatementServices(TLocalServer &server, TLibraryServices &library,
                               std::shared_ptr<TLocalFileTransfers> transfers);
