-- The demo practice's outgoing EDI: a claims profile whose queue holds pending items, one of
-- them with validation issues naming the patient to fix, one that failed, and a lab agent that
-- runs an eligibility profile. Statements end with ";" at the end of a line.
INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, EDIProfileInactive, EDIPROFILETYPEID)
VALUES ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0D001', 'Demo Claims', 'F', 'DEMOCLAIMS'),
       ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0D002', 'Demo Eligibility', 'F',
        '1BC81388D8EF435F86B7DEBC89AB6EFE');
INSERT INTO EDIOutgoingItems (EDIPROFILEID, ITEMID, ITEMTYPEID, DESCRIPTION, ERRORMSG, STATUS,
                              SORTORDER) VALUES
    ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0D001', '1', 'Patients', 'Marco Alvarez - office visit', '',
     'P', 1),
    ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0D001', '5', 'Patients', 'Thomas Brennan - follow-up', '',
     'P', 2),
    ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0D001', '7', 'Patients', 'Linda Chen - lab panel',
     'The payer rejected the subscriber ID.' || char(13, 10), 'E', 3);
INSERT INTO EDIItemValidations (EDIITEMVALIDATIONID, EDIPROFILEID, ITEMID, ITEMTYPEID,
                                DESCRIPTION, OTHERDATAID, OTHERDATATYPEID) VALUES
    ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0V001', 'D0E0D0E0D0E0D0E0D0E0D0E0D0E0D001', '5', 'Patients',
     'The patient has no social security number on file.', 5, 'Patients'),
    ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0V002', 'D0E0D0E0D0E0D0E0D0E0D0E0D0E0D001', '5', 'Patients',
     'No referral is on file for the visit.', NULL, '');
INSERT INTO EDIClients (EDICLIENTID, EDICLIENTNAME, EDICLIENTUNITID) VALUES
    ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0C001', 'Front Office Agent', 'FRONT-OFFICE-1');
INSERT INTO EDIClientProfiles (EDICLIENTID, EDIPROFILEID, EDIPROFILEINTERVAL) VALUES
    ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0C001', 'D0E0D0E0D0E0D0E0D0E0D0E0D0E0D002', 600);
