-- The demo practice's scheduling set-up beyond what the book uses, applied after
-- Demo/schedule-weeks.sql: a type no booking uses yet (Telehealth), one no longer offered
-- (Walk-in Clinic), and the ultrasound machine, a resource taken out of use. Statements end
-- with ";" at the end of a line.
INSERT INTO ApptType (AppointmentTypeID, AppointmentTypeName, TextColor, BackgroundColor,
                      DEFAULTDURATION, AppointmentTypeInactive) VALUES
    (4, 'Telehealth', 0, 16777088, 20, 'F'),
    (5, 'Walk-in Clinic', 16777215, 8421504, 15, 'T');

INSERT INTO ApptRsrc (ResourceID, ResourceName, ResourceType, ResourceDetailID, OrderID,
                      ResourceInactive, RESOURCECOLOR) VALUES
    (4, 'Ultrasound', 'E', 0, 4, 'T', 12632256);
