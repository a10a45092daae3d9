#pragma once

class QSqlDatabase;
class QString;
class TLocalServer;

// "PrescriptionSvc" on the local server: the practice's text printed at the bottom of
// prescriptions (read by any session, written with the execute right of
// "PRESCRIPTIONSETTINGS").
void RegisterPrescriptionServices(TLocalServer &server);

namespace PrescriptionServices {
// The stored text; empty when none was saved.
QString AllProvidersText(const QSqlDatabase &db);
} // namespace PrescriptionServices
