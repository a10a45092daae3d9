-- Eligibility requests and the responses stored for them. A request gets the next
-- UNIQUEREQUESTID (the trace number of its 270, echoed by the payer's 271) and stays pending
-- while ELIGIBILITYRESPONSEID is NULL. Dates are day numbers; RESPONSEDATA is the 271 as
-- received.
CREATE TABLE EligReq (
    ELIGIBILITYREQUESTID TEXT PRIMARY KEY CHECK (length(ELIGIBILITYREQUESTID) <= 32),
    UNIQUEREQUESTID INTEGER UNIQUE,
    PATIENTID INTEGER NOT NULL REFERENCES Patients (PatientID),
    DOCTORID INTEGER,
    PATIENTINSURANCELINKID INTEGER NOT NULL,
    SERVICEDATE DATETIME NOT NULL,
    REQUESTDATE DATETIME NOT NULL,
    USERID INTEGER,
    ELIGIBILITYRESPONSEID TEXT
);
CREATE INDEX EligReqPatient ON EligReq (PATIENTID);

CREATE TABLE EligResp (
    ELIGIBILITYRESPONSEID TEXT PRIMARY KEY CHECK (length(ELIGIBILITYRESPONSEID) <= 32),
    ELIGIBILITYREQUESTID TEXT NOT NULL REFERENCES EligReq (ELIGIBILITYREQUESTID)
        ON DELETE CASCADE,
    RESPONSEDATE DATETIME NOT NULL,
    RESPONSEDATA TEXT NOT NULL
);

INSERT INTO SchemaTables (TableName, DataID, KeyFields) VALUES
    ('EligReq', 'ELIGREQ', NULL);

-- The server numbers every new request, whatever the client sent.
CREATE TRIGGER EligReqNumber AFTER INSERT ON EligReq
BEGIN
    UPDATE EligReq SET UNIQUEREQUESTID =
        (SELECT COALESCE(MAX(UNIQUEREQUESTID), 0) + 1 FROM EligReq
         WHERE ELIGIBILITYREQUESTID <> NEW.ELIGIBILITYREQUESTID)
    WHERE ELIGIBILITYREQUESTID = NEW.ELIGIBILITYREQUESTID;
END;

-- Responses as the EDI agent hands them in, by the request's number: the server stores each as
-- the request's response, raises "response received" to the requesting user and removes it.
CREATE TABLE EligRespInbox (
    UNIQUEREQUESTID INTEGER NOT NULL,
    RESPONSEDATA TEXT NOT NULL
);
