#pragma once

class TLocalServer;

// The flowsheet displays ("FlowsheetSvc", rights of "Flowsheets"): the editor's and manager's
// tables, the practice's default display (one at most, kept so by the database), a patient's
// own display, and a patient's readings laid out by the moment they were taken.
//
// The columns of a patient's flowsheet are the distinct dates and times of his reading groups
// that hold a value of a shown reading (ascending, or newest first when the display says so);
// "all values" shows every reading the patient has a value of, vitals before labs.
void RegisterFlowsheetServices(TLocalServer &server);
