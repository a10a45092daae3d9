-- The paper claim forms' demo, applied after Demo/claim-files.sql: a dental practice's patient
-- with a dental insurer printing on the ADA form, and a hospital patient whose insurer takes the
-- UB-04. Rosa Delgado (31) had a check-up on 03/11/2024 with Dr. Lindqvist (31): an evaluation,
-- fluoride three times at 10.00 and scaling of the upper left quadrant; a crown on tooth 30
-- is estimated for 04/02/2024 (a visit not posted). Walter Price (32) was seen in the
-- emergency room on 05/06/2024: three lines with their revenue codes, a condition, an
-- occurrence and a value code, type of bill 0131. Money in ten-thousandths, dates as day
-- numbers. Statements end with ";" at the end of a line.
INSERT INTO Doctors (DoctorID, FirstName, MiddleName, LastName, NAMESUFFIX, TAXNUMBER,
                     ISSOCIALSECURITY, STATELICENSENUMBER, NPINUMBER, BILLINGDOCTORID) VALUES
    (31, 'Grace', 'A', 'Lindqvist', 'DDS', '37-5550031', 'F', 'IL-DDS-04417', '1144225582', 0);
UPDATE Doctors SET TAXONOMYCODE = '1223G0001X', TAXONOMYCODEGROUP = '1223G0001X'
WHERE DoctorID = 31;

INSERT INTO ClmProfl (CLAIMPROFILEID, CLAIMPROFILENAME, FORMATTYPE, PAPERBASED,
                      CLAIMPROFILEINTERFACE, CLAIMPARAMS, CLAIMPROFILETEST, PROVIDERNUMBERTYPEID,
                      TOTALSUBMISSIONNUMBER, DAYSUBMISSIONNUMBER, DAYSUBMISSIONSEED,
                      SUBMISSIONDAYDATE, RETRIEVEAUDITTRAILS, RETRIEVEREMITS) VALUES
    (31, 'Dental Paper Claim', 'P', 'T', 'ADA', '', 'F', 1, 1, 1, 1, 46020, 'F', 'F'),
    (32, 'Hospital Paper Claim', 'P', 'T', 'UB04',
     'XOFFSET=0' || char(13) || char(10) || 'YOFFSET=0' || char(13) || char(10) ||
         'PRINTTEXTONLY=F', 'F', 1, 1, 1, 1, 46020, 'F', 'F');

INSERT INTO InsComp (INSURANCEID, INSURANCENAME, INSURANCEMAILINGNAME, INSURANCETYPE,
                     ACCEPTASSIGNMENT, ISPERCENT, DEFAULTCOPAY, CLAIMADDRESSID,
                     SIGNATURESPATIENT, SIGNATURESDOCTOR, PAYORID, PAPERCLAIMPROFILEID,
                     PAPERPROVIDERNUMBERTYPEID, EMCCLAIMPROFILEID, INSURANCEINACTIVE) VALUES
    (31, 'Bright Smile Dental', 'Bright Smile Dental Claims', 'F', 'T', 'F', 0, 31, 'S', 'S',
     'BSD31', 31, 1, 0, 'F'),
    (32, 'Heartland Hospital Plan', 'Heartland Hospital Plan Claims', 'F', 'T', 'F', 0, 32, 'S',
     'S', 'HHP32', 32, 1, 0, 'F');

-- Their payer IDs at the clearinghouse, for a claim that is sent electronically after all.
INSERT INTO INSPAYORIDSLINK (INSURANCEID, INSURANCEPAYORID, PAYORID) VALUES
    (31, '5D8A2C71E0B34F6A9C1D2E3F40516273', 'BSD31'),
    (32, '5D8A2C71E0B34F6A9C1D2E3F40516273', 'HHP32');

INSERT INTO InsAddr (INSURANCEADDRESSID, INSURANCEID, STREET, STREET2, CITY, STATE, ZIPCODE,
                     ADDRESSTYPE) VALUES
    (31, 31, '77 Enamel Way', NULL, 'Bloomington', 'IL', '61701', 'Claims Processing'),
    (32, 32, '500 Prairie Parkway', 'Floor 2', 'Champaign', 'IL', '61820', 'Claims Processing');

INSERT INTO Patients (PatientID, ChartNumber, FirstName, MiddleName, LastName, GoByName, Sex,
                      BirthDate, CreatedDate, DoctorID, ResponsiblePatientID, MaritalStatus,
                      SocialSecurity, MailingAddressID) VALUES
    (31, 'DEL031', 'Rosa', 'Maria', 'Delgado', '', 'F', julianday('1985-04-22') - 2415018.5,
     julianday('2024-03-01') - 2415018.5, 31, 31, 'M', '789123456', 31),
    (32, 'PRI032', 'Walter', 'James', 'Price', '', 'M', julianday('1949-08-02') - 2415018.5,
     julianday('2024-05-06') - 2415018.5, 1, 32, 'W', '891234567', 32);

INSERT INTO PatAddr (PatientAddressID, PatientID, Street, Street2, City, State, Zipcode,
                     AddressType) VALUES
    (31, 31, '21 Willow Street', '', 'Springfield', 'IL', '62704', 'Home'),
    (32, 32, '9 Harvest Road', '', 'Rochester', 'IL', '62563', 'Home');

INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID, Deductible, IsPercent, Copay,
                    GroupNumber, ClaimIDNumber, AcceptAssignment, HasComments) VALUES
    (31, 31, 31, 0, 'F', 0, 'BSD-2200', 'BSD310044', 'T', 'F'),
    (32, 32, 32, 0, 'F', 0, 'HHP-0500', 'HHP320077', 'T', 'F');

INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, StartDate, EndDate) VALUES
    (31, 31, julianday('2024-01-01') - 2415018.5, NULL),
    (32, 32, julianday('2024-01-01') - 2415018.5, NULL);

INSERT INTO PatInsLi (PatientInsuranceLinkID, PatientInsuranceHistoryID, PatientInsuranceID,
                      OrderID, AutomaticallyBill, RelationshipToInsured) VALUES
    (31, 31, 31, 1, 'T', 'L'),
    (32, 32, 32, 1, 'T', 'L');

INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, ProcedureCodeName, DefaultPrice, Cost,
                      ClaimByDefault, REVENUECODE) VALUES
    (5101, 'D0120', 'Periodic oral evaluation', 450000, 0, 'T', NULL),
    (5102, 'D1206', 'Topical fluoride varnish', 100000, 0, 'T', NULL),
    (5103, 'D4341', 'Periodontal scaling, four or more teeth', 2100000, 0, 'T', NULL),
    (5104, 'D2740', 'Crown, porcelain/ceramic', 11000000, 0, 'T', NULL),
    (5111, '99283', 'Emergency department visit, moderate', 3500000, 0, 'T', '0450'),
    (5112, '85025', 'Complete blood count with differential', 425000, 0, 'T', '0300'),
    (5113, '71046', 'Chest x-ray, two views', 1200000, 0, 'T', '0320');

INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitRespType, VisitType, RADIOGRAPHS,
                    Ortho, ProsthesisInitial, OtherRemarks, DiagnosisCodeID1, TYPEOFBILL,
                    PriorAuthorizationNumber) VALUES
    (5101, 31, julianday('2024-03-11') - 2415018.5, 'I', 'D', 2, 'F', 'T', 'Recall in six months',
     1, NULL, NULL),
    (5103, 31, julianday('2024-04-02') - 2415018.5, 'I', 'D', 0, 'F', 'T', NULL, NULL, NULL,
     'PA-55120'),
    (5105, 32, julianday('2024-05-06') - 2415018.5, 'I', 'M', NULL, 'F', NULL,
     'Seen after a fall at home', 301, '0131', 'AUTH-88021');

INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, EndDate, ProcedureCodeID, Quantity, Price,
                      Claim, Tooth, Surface, OralCavity, Diagnosis1) VALUES
    (5101, 5101, julianday('2024-03-11') - 2415018.5, julianday('2024-03-11') - 2415018.5, 5101,
     1, 450000, 'T', NULL, NULL, '0', 1),
    (5102, 5101, julianday('2024-03-11') - 2415018.5, julianday('2024-03-11') - 2415018.5, 5102,
     3, 100000, 'T', NULL, NULL, '0', 1),
    (5103, 5101, julianday('2024-03-11') - 2415018.5, julianday('2024-03-11') - 2415018.5, 5103,
     1, 2100000, 'T', NULL, NULL, '2', 1),
    (5104, 5103, julianday('2024-04-02') - 2415018.5, julianday('2024-04-02') - 2415018.5, 5104,
     1, 11000000, 'T', '30', 'MOD', '0', 1),
    (5105, 5105, julianday('2024-05-06') - 2415018.5, julianday('2024-05-06') - 2415018.5, 5111,
     1, 3500000, 'T', NULL, NULL, NULL, 1),
    (5106, 5105, julianday('2024-05-06') - 2415018.5, julianday('2024-05-06') - 2415018.5, 5112,
     1, 425000, 'T', NULL, NULL, NULL, 1),
    (5107, 5105, julianday('2024-05-06') - 2415018.5, julianday('2024-05-06') - 2415018.5, 5113,
     1, 1200000, 'T', NULL, NULL, NULL, 1);

INSERT INTO VISITCONDCODES (VISITCONDCODEID, VISITID, CONDCODE, ORDERID) VALUES
    ('5105C000000000000000000000000001', 5105, '39', 0);
INSERT INTO VISITCONDITIONS (VISITCONDITIONSID, VISITID, CONDCODE, OCCURRENCESTARTDATE,
                             OCCURRENCEENDDATE, ORDERID) VALUES
    ('5105D000000000000000000000000001', 5105, '11', julianday('2024-05-05') - 2415018.5, NULL, 0);
INSERT INTO VISITVALCODES (VISITVALCODEID, VISITID, VALCODE, VALCODEAMOUNT, ORDERID) VALUES
    ('5105A000000000000000000000000001', 5105, '80', 10000, 0);

-- The estimate's claim is held: it is printed for the patient, never sent.
INSERT INTO PatClaim (PatientClaimID, InsuranceOrderID, ClaimStatus, CorrectedClaim,
                      VoidedClaim) VALUES
    (5101, 1, 'R', 'F', 'F'),
    (5103, 1, 'H', 'F', 'F'),
    (5105, 1, 'R', 'F', 'F');

INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate,
                   LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID,
                   PostStatus, HasComments, UserID) VALUES
    (5101, 'V', 31, julianday('2024-03-11') - 2415018.5, 0, 5101, 2850000, 31, 1, 'P', 'F', 1),
    (5102, 'I', 31, julianday('2024-03-12') - 2415018.5, 5101, 5101, -2850000, 31, 1, 'P', 'F', 1),
    (5103, 'V', 31, julianday('2024-04-02') - 2415018.5, 0, 5103, 11000000, 31, 1, 'N', 'F', 1),
    (5104, 'I', 31, julianday('2024-04-02') - 2415018.5, 5103, 5103, -11000000, 31, 1, 'N', 'F',
     1),
    (5105, 'V', 32, julianday('2024-05-06') - 2415018.5, 0, 5105, 5125000, 1, 1, 'P', 'F', 1),
    (5106, 'I', 32, julianday('2024-05-07') - 2415018.5, 5105, 5105, -5125000, 1, 1, 'P', 'F', 1);

INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID,
                      LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES
    (5101, 5101, 'V', 5101, 0, 450000, julianday('2024-03-11') - 2415018.5),
    (5102, 5101, 'V', 5102, 0, 300000, julianday('2024-03-11') - 2415018.5),
    (5103, 5101, 'V', 5103, 0, 2100000, julianday('2024-03-11') - 2415018.5),
    (5111, 5102, 'I', 0, 5101, -450000, julianday('2024-03-12') - 2415018.5),
    (5112, 5102, 'I', 0, 5102, -300000, julianday('2024-03-12') - 2415018.5),
    (5113, 5102, 'I', 0, 5103, -2100000, julianday('2024-03-12') - 2415018.5),
    (5104, 5103, 'V', 5104, 0, 11000000, julianday('2024-04-02') - 2415018.5),
    (5114, 5104, 'I', 0, 5104, -11000000, julianday('2024-04-02') - 2415018.5),
    (5105, 5105, 'V', 5105, 0, 3500000, julianday('2024-05-06') - 2415018.5),
    (5106, 5105, 'V', 5106, 0, 425000, julianday('2024-05-06') - 2415018.5),
    (5107, 5105, 'V', 5107, 0, 1200000, julianday('2024-05-06') - 2415018.5),
    (5115, 5106, 'I', 0, 5105, -3500000, julianday('2024-05-07') - 2415018.5),
    (5116, 5106, 'I', 0, 5106, -425000, julianday('2024-05-07') - 2415018.5),
    (5117, 5106, 'I', 0, 5107, -1200000, julianday('2024-05-07') - 2415018.5);

INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, EmployerOwes,
                      InsuranceOrderID, AgingDate) VALUES
    (5101, 0, 450000, 0, 1, julianday('2024-03-11') - 2415018.5),
    (5102, 0, 300000, 0, 1, julianday('2024-03-11') - 2415018.5),
    (5103, 0, 2100000, 0, 1, julianday('2024-03-11') - 2415018.5),
    (5104, 0, 11000000, 0, 1, julianday('2024-04-02') - 2415018.5),
    (5105, 0, 3500000, 0, 1, julianday('2024-05-06') - 2415018.5),
    (5106, 0, 425000, 0, 1, julianday('2024-05-06') - 2415018.5),
    (5107, 0, 1200000, 0, 1, julianday('2024-05-06') - 2415018.5);

INSERT INTO TranPaid (TransactionID, PatientOwes, InsuranceOwes, EmployerOwes) VALUES
    (5101, 0, 2850000, 0),
    (5103, 0, 11000000, 0),
    (5105, 0, 5125000, 0);
