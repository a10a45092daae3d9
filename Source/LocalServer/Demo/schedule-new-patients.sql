-- The demo's new patients as their bookings took them down, applied after
-- Demo/schedule-weeks.sql: Nadia Petrova left her phone number and social security number
-- when she booked her first visit (appointment 4), so her record starts with them.
UPDATE Appt SET NewPatientPhoneNumber = '2175550163', NewPatientSocialSecurity = '412550163'
WHERE AppointmentID = 4;
