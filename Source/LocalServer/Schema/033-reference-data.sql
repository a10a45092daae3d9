-- Diagnosis code conversion: the General Equivalence Mappings as published, one row per
-- mapping line. Codes are stored without their decimal point, as in the published files;
-- Flags are the five digits approximate, no map, combination, scenario and choice list.
-- RuleOrder keeps the lines of one source code in the order the file gives them.

CREATE TABLE DiagConv (
    RuleOrder INTEGER PRIMARY KEY,
    SourceCode TEXT NOT NULL CHECK (length(SourceCode) <= 7),
    TargetCode TEXT NOT NULL CHECK (length(TargetCode) <= 7),
    Flags TEXT NOT NULL CHECK (length(Flags) = 5 AND Flags NOT GLOB '*[^0-9]*')
);
CREATE INDEX DiagConvSourceCode ON DiagConv (SourceCode);

INSERT INTO SchemaTables (TableName, DataID, KeyFields) VALUES
    ('DiagCode', 'Diagnosis Codes', NULL);

-- A category heading (not billable), two more asthma codes and two SNOMED CT concepts.
INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName, CodeType,
                      DiagnosisCodeBillable, DiagnosisCodeInactive) VALUES
    (51, 'J45', 'Asthma', '10', 'F', 'F'),
    (52, 'J45.20', 'Mild intermittent asthma, uncomplicated', '10', 'T', 'F'),
    (53, 'J45.40', 'Moderate persistent asthma, uncomplicated', '10', 'T', 'T'),
    (54, '195967001', 'Asthma (disorder)', 'SM', 'T', 'F'),
    (55, '44054006', 'Diabetes mellitus type 2 (disorder)', 'SM', 'T', 'F');

INSERT INTO DiagConv (RuleOrder, SourceCode, TargetCode, Flags) VALUES
    (1, '25000', 'E119', '00000'),
    (2, '4019', 'I10', '00000'),
    (3, '4280', 'I509', '00000'),
    (4, '49390', 'J45909', '10000'),
    (5, '49390', 'J45998', '10000'),
    (6, '5990', 'N390', '00000'),
    (7, '2724', 'E785', '10000'),
    (8, '311', 'F329', '10000'),
    (9, '7840', 'R51', '10000'),
    (10, '7862', 'R05', '10000'),
    (11, 'V700', 'Z0000', '10000'),
    (12, 'V700', 'Z0001', '10000'),
    (13, 'E8490', 'NoDx', '11000');

-- Zip codes: the city and state an address editor fills in from a five-digit code.
CREATE TABLE Zipcodes (
    ZIPCODE TEXT PRIMARY KEY CHECK (length(ZIPCODE) BETWEEN 1 AND 5),
    CITY TEXT CHECK (length(CITY) <= 25),
    STATE TEXT CHECK (length(STATE) <= 2)
);

INSERT INTO SchemaTables (TableName, DataID, KeyFields) VALUES
    ('Zipcodes', 'Zipcodes', NULL);

INSERT INTO Zipcodes (ZIPCODE, CITY, STATE) VALUES
    ('10001', 'NEW YORK', 'NY'),
    ('30301', 'ATLANTA', 'GA'),
    ('46204', 'INDIANAPOLIS', 'IN'),
    ('60601', 'CHICAGO', 'IL'),
    ('62701', 'SPRINGFIELD', 'IL'),
    ('68102', 'OMAHA', 'NE'),
    ('73301', 'AUSTIN', 'TX'),
    ('80202', 'DENVER', 'CO'),
    ('94103', 'SAN FRANCISCO', 'CA'),
    ('98101', 'SEATTLE', 'WA');

-- The USPS state and territory codes offered by the state drop-downs.
CREATE TABLE States (
    STATEID TEXT PRIMARY KEY CHECK (length(STATEID) = 2),
    STATENAME TEXT NOT NULL
);

INSERT INTO States (STATEID, STATENAME) VALUES
    ('AL', 'Alabama'), ('AK', 'Alaska'), ('AZ', 'Arizona'), ('AR', 'Arkansas'),
    ('CA', 'California'), ('CO', 'Colorado'), ('CT', 'Connecticut'), ('DE', 'Delaware'),
    ('DC', 'District of Columbia'), ('FL', 'Florida'), ('GA', 'Georgia'), ('HI', 'Hawaii'),
    ('ID', 'Idaho'), ('IL', 'Illinois'), ('IN', 'Indiana'), ('IA', 'Iowa'), ('KS', 'Kansas'),
    ('KY', 'Kentucky'), ('LA', 'Louisiana'), ('ME', 'Maine'), ('MD', 'Maryland'),
    ('MA', 'Massachusetts'), ('MI', 'Michigan'), ('MN', 'Minnesota'), ('MS', 'Mississippi'),
    ('MO', 'Missouri'), ('MT', 'Montana'), ('NE', 'Nebraska'), ('NV', 'Nevada'),
    ('NH', 'New Hampshire'), ('NJ', 'New Jersey'), ('NM', 'New Mexico'), ('NY', 'New York'),
    ('NC', 'North Carolina'), ('ND', 'North Dakota'), ('OH', 'Ohio'), ('OK', 'Oklahoma'),
    ('OR', 'Oregon'), ('PA', 'Pennsylvania'), ('RI', 'Rhode Island'), ('SC', 'South Carolina'),
    ('SD', 'South Dakota'), ('TN', 'Tennessee'), ('TX', 'Texas'), ('UT', 'Utah'),
    ('VT', 'Vermont'), ('VA', 'Virginia'), ('WA', 'Washington'), ('WV', 'West Virginia'),
    ('WI', 'Wisconsin'), ('WY', 'Wyoming'), ('AS', 'American Samoa'), ('GU', 'Guam'),
    ('MP', 'Northern Mariana Islands'), ('PR', 'Puerto Rico'), ('VI', 'U.S. Virgin Islands'),
    ('AA', 'Armed Forces Americas'), ('AE', 'Armed Forces Europe'),
    ('AP', 'Armed Forces Pacific');

-- The name the criteria frames' SQL gives the practice locations.
CREATE VIEW Location AS
    SELECT LOCATIONID, LOCATIONNAME, LOCATIONINACTIVE FROM LOCATIONS;
