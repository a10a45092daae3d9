-- The rest of the patient record as the patient editor keeps it, the patients' races and
-- additional cards, referral sources, languages, a provider's alias, and the appointment column
-- the editor links a new patient to (the scheduling issue adds the appointments' other columns).
ALTER TABLE Patients ADD COLUMN DriversLicenseScan BLOB;
-- Rich text.
ALTER TABLE Patients ADD COLUMN PatientComments TEXT;
ALTER TABLE Patients ADD COLUMN FiledBankruptcy TEXT NOT NULL DEFAULT 'F'
    CHECK (FiledBankruptcy IN ('T', 'F'));
ALTER TABLE Patients ADD COLUMN SentToCollections TEXT NOT NULL DEFAULT 'F'
    CHECK (SentToCollections IN ('T', 'F'));
ALTER TABLE Patients ADD COLUMN CashOnly TEXT NOT NULL DEFAULT 'F' CHECK (CashOnly IN ('T', 'F'));
ALTER TABLE Patients ADD COLUMN AutomaticallyBillPatient TEXT NOT NULL DEFAULT 'T'
    CHECK (AutomaticallyBillPatient IN ('T', 'F'));
-- Keys of PatClass, PATREFSRC and Language, as text.
ALTER TABLE Patients ADD COLUMN PatientClassID TEXT;
ALTER TABLE Patients ADD COLUMN PATIENTREFERRALSOURCEID TEXT;
ALTER TABLE Patients ADD COLUMN LanguageID TEXT;
ALTER TABLE Patients ADD COLUMN Ethnicity TEXT;
ALTER TABLE Patients ADD COLUMN CONFIDENTIALCOMMPREF TEXT;
ALTER TABLE Patients ADD COLUMN PharmacyID TEXT;
ALTER TABLE Patients ADD COLUMN AlertMessage TEXT;
-- A locked patient is hidden from every patient search.
ALTER TABLE Patients ADD COLUMN PATIENTLOCKED TEXT NOT NULL DEFAULT 'F'
    CHECK (PATIENTLOCKED IN ('T', 'F'));

-- The name a provider goes by, shown with his name in the patient lists.
ALTER TABLE Doctors ADD COLUMN NameAlias TEXT NOT NULL DEFAULT '';

-- Two patients never share a chart number, compared trimmed and without regard to case in any
-- alphabet (every server connection has the Unicode UPPER); an empty one is no number. Two
-- editors that checked a number at once cannot both save it.
CREATE UNIQUE INDEX PatientsChartNumber ON Patients (UPPER(TRIM(ChartNumber)))
    WHERE TRIM(ChartNumber) <> '';

-- Race is the one-letter code of the race list.
CREATE TABLE PatientRaces (
    PatientRaceID TEXT PRIMARY KEY,
    PatientID INTEGER NOT NULL REFERENCES Patients (PatientID),
    Race TEXT NOT NULL
);
CREATE INDEX PatientRacesPatient ON PatientRaces (PatientID);

CREATE TABLE PATCARDS (
    PatCardID TEXT PRIMARY KEY,
    PatientID INTEGER NOT NULL REFERENCES Patients (PatientID),
    PatCardName TEXT,
    PatCardFront BLOB,
    PatCardBack BLOB
);
CREATE INDEX PatCardsPatient ON PATCARDS (PatientID);

CREATE TABLE PATREFSRC (
    PATIENTREFERRALSOURCEID TEXT PRIMARY KEY,
    PATIENTREFERRALSOURCENAME TEXT NOT NULL,
    PATIENTREFERRALSOURCEINACTIVE TEXT NOT NULL DEFAULT 'F'
        CHECK (PATIENTREFERRALSOURCEINACTIVE IN ('T', 'F'))
);

CREATE TABLE Language (
    LanguageID TEXT PRIMARY KEY,
    LanguageName TEXT NOT NULL
);
INSERT INTO Language (LanguageID, LanguageName) VALUES
    ('eng', 'English'), ('spa', 'Spanish'), ('fra', 'French'), ('deu', 'German'),
    ('zho', 'Chinese'), ('vie', 'Vietnamese'), ('kor', 'Korean'), ('rus', 'Russian'),
    ('ara', 'Arabic'), ('pol', 'Polish');

-- An appointment of someone not yet a patient has PatientID 0 until the patient is added.
CREATE TABLE Appt (
    AppointmentID INTEGER PRIMARY KEY,
    PatientID INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ApptPatient ON Appt (PatientID);
