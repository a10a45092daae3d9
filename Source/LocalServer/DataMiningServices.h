#pragma once

class TLocalServer;

// "DataMiningSvc": the data-mining window's logical tables (the XML of a run and of a saved
// set, a run's result rows, extra columns and their values, the user's runs, the run and set
// editors and the save manager) and DeleteDataMiningSave / DeleteDataMiningResult. Saved sets
// and runs belong to the user who made them: the server reads, changes and deletes only the
// session user's own, whatever the request asks for. A run's result rows and its values come
// in the same order, by result row.
void RegisterDataMiningServices(TLocalServer &server);
