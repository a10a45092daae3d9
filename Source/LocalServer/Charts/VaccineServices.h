#pragma once

class TLocalServer;

// The vaccine library and the vaccination record of the EMR library on the local server.
//
// "VaccineSvc": the tables of the vaccine, manufacturer and lot editors and managers, the
// vaccination editor's record with its statements, the vaccine's default statements and lots it
// offers, and the deletes. "VaccinationSvc": the order editor's encounter, the orders it adds
// (status "O", added only) and the vaccines it offers, and the order manager's open orders.
//
// Rights, per table: the vaccine tables need "Vaccines", the manufacturers "VACCINEMANUFACTURER",
// the lots "VACCINELOT", a vaccination and its orders "Vaccinations"; a read the view bit, a
// change of a record its add, edit or delete bit, a change of a record's rows (its statements)
// add or edit.
//
// The server keeps the libraries sound: a vaccine's CVX code and a manufacturer's MVX code are
// used once, a lot number once per vaccine and manufacturer; a vaccine, manufacturer or lot in
// use is not deleted; a vaccination names an existing vaccine, a patient and a date, and a lot of
// its own vaccine only.
//
// The select-data source "Vaccines" lists the active vaccines; a request naming "DA" in its
// custom data gets each vaccine's default amount as "DA=<amount>".
void RegisterVaccineServices(TLocalServer &server);
