#pragma once

#include <QSqlDatabase>

class TLocalServer;

// The demo practice's people: a dozen patients in families, their addresses, phones,
// employment, balances and insurance (the resource Demo/patients.sql), their charges
// (Demo/accounting.sql), a day of appointments, events and charts (Demo/scheduling.sql) and
// their pregnancies (Demo/pregnancies.sql). The
// schema scripts keep the tables empty, as the server's own tests use Patients as a table of their
// own.

// Applies the demo practice, all-or-nothing, when the database has no patients yet; true when
// it did. Raises Exception with SQLite's text.
bool ApplyPatientDemoPractice(QSqlDatabase db);

// The server's database at its default place gets the demo practice while it has no
// patients; a database named on the command line (a test's, a copy) is left as it is.
void RegisterPatientDemoPractice(TLocalServer &server);
