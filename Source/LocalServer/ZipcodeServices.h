#pragma once

class TLocalServer;

// "ZipcodeSvc" (data ID and permission "Zipcodes"): the tables "ZipcodeEditor" and
// "ZipcodeManager" (dynamic where) over Zipcodes; GetZipcode answers the city and state of a
// code (empty and false when there is none); Delete removes a code.
// The select-data sources "STATES" (the USPS codes, by code) and "PAYORIDGROUP" (the active
// payor ID groups, by name).
void RegisterZipcodeServices(TLocalServer &server);
