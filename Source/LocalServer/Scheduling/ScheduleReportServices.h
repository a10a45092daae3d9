#pragma once

#include <QString>

#include <memory>

class TLocalFileTransfers;
class TLocalGraphOperations;
class TLocalReportOperations;
class TLocalServer;

// The scheduling reports the server builds ("ReportsScheduleSvc"): the reminder letters and
// the appointments per hour as finished pages, the number of appointments as a chart. Each
// operation checks its report's right on the server; criteria that find nothing raise
// EZOLTReportEmpty. Canceled, deleted and parked bookings are never counted.
// "AppointmentTimeBreakdown" stays not supported: the breakdown is built by the client.
namespace ScheduleReportServices {

inline const QString ReminderReport = QStringLiteral("AppointmentReminder");
inline const QString PerHourReport = QStringLiteral("AppointmentsPerHour");
inline const QString CountReport = QStringLiteral("NumberOfAppointments");

// The operations alone, for a server or a test that makes its own service.
void RegisterOperations(TLocalReportOperations &Reports, TLocalGraphOperations &Graphs);
// The service, with the rights checked (ScheduleReportsSvc.cpp).
void RegisterReportsScheduleSvc(TLocalServer &Server,
                                std::shared_ptr<TLocalFileTransfers> Transfers);

} // namespace ScheduleReportServices
