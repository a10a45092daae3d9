#pragma once

#include <QSqlDatabase>

#include <memory>

class TGetInfoForNewPatient;

namespace ScheduleNewPatients {

// Whom a booking was made for while not yet a patient (its new-patient columns), to start the
// patient's record with: the name, birth date, sex, social security number and phone. Nothing
// for an appointment that does not exist or is booked for a patient on file.
std::unique_ptr<TGetInfoForNewPatient> ReadInfoForNewPatient(const QSqlDatabase &db,
                                                             qint32 appointmentID);

} // namespace ScheduleNewPatients
