#pragma once

class TLocalServer;

// "DemoDataSvc": Data Abstract tables over the demo practice, for the framework's windows that
// need a table of the server to work on before their own services exist.
// - "Locations": the practice's locations (LOCATIONS), key LOCATIONID, alias "L".
// A where clause the server refuses (an unknown field, a macro it does not expand) is answered
// with EZOLTInvalidSearchCriteria, whose message the search forms show the user.
void RegisterDemoDataTables(TLocalServer &server);
