#pragma once

#include <memory>

class QSqlDatabase;
class QString;
class TLocalReportOperations;
class TLocalServer;

// "PrescriptionSvc" on the local server: the practice's text printed at the bottom of
// prescriptions (read by any session, written with the execute right of
// "PRESCRIPTIONSETTINGS"); a patient's prescriptions waiting to be routed with the route each
// would take to a pharmacy, and their routing (the "Medications" rights: view to read, edit to
// route), whose printed rows are the report "Prescriptions" with the practice's text.
void RegisterPrescriptionServices(TLocalServer &server,
                                  std::shared_ptr<const TLocalReportOperations> reports);
// The printed prescriptions' layout among the chart reports.
void RegisterPrescriptionReports(TLocalReportOperations &operations);

namespace PrescriptionServices {
// The stored text; empty when none was saved.
QString AllProvidersText(const QSqlDatabase &db);
} // namespace PrescriptionServices
