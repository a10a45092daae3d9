-- The diagnosis and procedure codes, with the words tables of their descriptions: one row per
-- word, with the codes (DiagnosisCodeID, ProcedureCodeID) it occurs in as location data, and a
-- properties row. The server builds the words tables once the demo codes are in.
--
-- Flags are 'T' and 'F'. CodeType: '9' ICD-9, '10' ICD-10, 'SM' SNOMED CT.

CREATE TABLE DiagCode (
    DiagnosisCodeID INTEGER PRIMARY KEY,
    DiagnosisCode VARCHAR(15) NOT NULL,
    DiagnosisCodeName VARCHAR(255) NOT NULL DEFAULT '',
    DiagnosisCodeInactive VARCHAR(1) NOT NULL DEFAULT 'F',
    DiagnosisCodePrivate VARCHAR(1) NOT NULL DEFAULT 'F',
    DiagnosisCodeBillable VARCHAR(1) NOT NULL DEFAULT 'T',
    CodeType VARCHAR(2) NOT NULL DEFAULT '10'
);
CREATE INDEX DiagCodeDiagnosisCode ON DiagCode (DiagnosisCode);

CREATE TABLE ProcCode (
    ProcedureCodeID INTEGER PRIMARY KEY,
    ProcedureCode VARCHAR(10) NOT NULL,
    ProcedureCodeName VARCHAR(50) NOT NULL DEFAULT '',
    ClaimByDefault VARCHAR(1) NOT NULL DEFAULT 'T',
    DefaultQuantity REAL NOT NULL DEFAULT 1,
    DefaultPrice MONEY NOT NULL DEFAULT 0,
    Cost MONEY NOT NULL DEFAULT 0,
    ProcedureCodeInactive VARCHAR(1) NOT NULL DEFAULT 'F',
    LabProcedure VARCHAR(1) NOT NULL DEFAULT 'F',
    ProcedureCodePrivate VARCHAR(1) NOT NULL DEFAULT 'F',
    ProcedureCodeModifier1 VARCHAR(2),
    ProcedureCodeModifier2 VARCHAR(2),
    ProcedureCodeModifier3 VARCHAR(2),
    ProcedureCodeModifier4 VARCHAR(2),
    RequiresReferralInfo VARCHAR(1) NOT NULL DEFAULT 'F',
    PROCTYPEID VARCHAR(32)
);
CREATE INDEX ProcCodeProcedureCode ON ProcCode (ProcedureCode);

CREATE TABLE DiagSrch (
    rbWord VARCHAR(64) NOT NULL,
    rbCount INTEGER NULL,
    rbSize INTEGER NULL,
    rbBlob BLOB NULL
);
CREATE INDEX DiagSrch_rbWord ON DiagSrch (rbWord);

CREATE TABLE ProcSrch (
    rbWord VARCHAR(64) NOT NULL,
    rbCount INTEGER NULL,
    rbSize INTEGER NULL,
    rbBlob BLOB NULL
);
CREATE INDEX ProcSrch_rbWord ON ProcSrch (rbWord);

INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName, CodeType,
                      DiagnosisCodeBillable, DiagnosisCodeInactive) VALUES
    (1, 'E11.9', 'Type 2 diabetes mellitus without complications', '10', 'T', 'F'),
    (2, 'E11.65', 'Type 2 diabetes mellitus with hyperglycemia', '10', 'T', 'F'),
    (3, 'E11.22', 'Type 2 diabetes mellitus with diabetic chronic kidney disease', '10', 'T', 'F'),
    (4, 'E10.9', 'Type 1 diabetes mellitus without complications', '10', 'T', 'F'),
    (5, 'E11', 'Type 2 diabetes mellitus', '10', 'F', 'F'),
    (6, 'I10', 'Essential (primary) hypertension', '10', 'T', 'F'),
    (7, 'I11.0', 'Hypertensive heart disease with heart failure', '10', 'T', 'F'),
    (8, 'I50.9', 'Heart failure, unspecified', '10', 'T', 'F'),
    (9, 'I50.22', 'Chronic systolic (congestive) heart failure', '10', 'T', 'F'),
    (10, 'I25.10', 'Atherosclerotic heart disease of native coronary artery without angina pectoris', '10', 'T', 'F'),
    (11, 'I48.91', 'Unspecified atrial fibrillation', '10', 'T', 'F'),
    (12, 'I63.9', 'Cerebral infarction, unspecified', '10', 'T', 'F'),
    (13, 'J45.909', 'Unspecified asthma, uncomplicated', '10', 'T', 'F'),
    (14, 'J44.9', 'Chronic obstructive pulmonary disease, unspecified', '10', 'T', 'F'),
    (15, 'J06.9', 'Acute upper respiratory infection, unspecified', '10', 'T', 'F'),
    (16, 'J18.9', 'Pneumonia, unspecified organism', '10', 'T', 'F'),
    (17, 'J02.9', 'Acute pharyngitis, unspecified', '10', 'T', 'F'),
    (18, 'J01.90', 'Acute sinusitis, unspecified', '10', 'T', 'F'),
    (19, 'N39.0', 'Urinary tract infection, site not specified', '10', 'T', 'F'),
    (20, 'N18.3', 'Chronic kidney disease, stage 3 (moderate)', '10', 'T', 'F'),
    (21, 'K21.9', 'Gastro-esophageal reflux disease without esophagitis', '10', 'T', 'F'),
    (22, 'K58.9', 'Irritable bowel syndrome without diarrhea', '10', 'T', 'F'),
    (23, 'K35.80', 'Unspecified acute appendicitis', '10', 'T', 'F'),
    (24, 'M54.5', 'Low back pain', '10', 'T', 'F'),
    (25, 'M17.11', 'Unilateral primary osteoarthritis, right knee', '10', 'T', 'F'),
    (26, 'M17.12', 'Unilateral primary osteoarthritis, left knee', '10', 'T', 'F'),
    (27, 'M81.0', 'Age-related osteoporosis without current pathological fracture', '10', 'T', 'F'),
    (28, 'M79.7', 'Fibromyalgia', '10', 'T', 'F'),
    (29, 'F32.9', 'Major depressive disorder, single episode, unspecified', '10', 'T', 'F'),
    (30, 'F41.1', 'Generalized anxiety disorder', '10', 'T', 'F'),
    (31, 'F90.0', 'Attention-deficit hyperactivity disorder, predominantly inattentive type', '10', 'T', 'F'),
    (32, 'G43.909', 'Migraine, unspecified, not intractable, without status migrainosus', '10', 'T', 'F'),
    (33, 'G47.33', 'Obstructive sleep apnea (adult) (pediatric)', '10', 'T', 'F'),
    (34, 'E78.5', 'Hyperlipidemia, unspecified', '10', 'T', 'F'),
    (35, 'E03.9', 'Hypothyroidism, unspecified', '10', 'T', 'F'),
    (36, 'E66.9', 'Obesity, unspecified', '10', 'T', 'F'),
    (37, 'D64.9', 'Anemia, unspecified', '10', 'T', 'F'),
    (38, 'L30.9', 'Dermatitis, unspecified', '10', 'T', 'F'),
    (39, 'H10.9', 'Unspecified conjunctivitis', '10', 'T', 'F'),
    (40, 'H66.90', 'Otitis media, unspecified, unspecified ear', '10', 'T', 'F'),
    (41, 'R05', 'Cough', '10', 'T', 'F'),
    (42, 'R51', 'Headache', '10', 'T', 'F'),
    (43, 'R10.9', 'Unspecified abdominal pain', '10', 'T', 'F'),
    (44, 'Z00.00', 'Encounter for general adult medical examination without abnormal findings', '10', 'T', 'F'),
    (45, 'Z23', 'Encounter for immunization', '10', 'T', 'F'),
    (46, '250.00', 'Diabetes mellitus without mention of complication, type II', '9', 'T', 'F'),
    (47, '401.9', 'Unspecified essential hypertension', '9', 'T', 'F'),
    (48, '428.0', 'Congestive heart failure, unspecified', '9', 'T', 'F'),
    (49, '493.90', 'Asthma, unspecified type, unspecified', '9', 'T', 'F'),
    (50, '599.0', 'Urinary tract infection, site not specified', '9', 'T', 'T');

INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, ProcedureCodeName, DefaultPrice, Cost,
                      LabProcedure) VALUES
    (1, '99201', 'Office visit, new patient, minimal', 450000, 0, 'F'),
    (2, '99202', 'Office visit, new patient, straightforward', 750000, 0, 'F'),
    (3, '99203', 'Office visit, new patient, low complexity', 1100000, 0, 'F'),
    (4, '99204', 'Office visit, new patient, moderate complexity', 1650000, 0, 'F'),
    (5, '99205', 'Office visit, new patient, high complexity', 2100000, 0, 'F'),
    (6, '99211', 'Office visit, established patient, minimal', 250000, 0, 'F'),
    (7, '99212', 'Office visit, established patient, straightforward', 450000, 0, 'F'),
    (8, '99213', 'Office visit, established patient, low complexity', 750000, 0, 'F'),
    (9, '99214', 'Office visit, established patient, moderate', 1100000, 0, 'F'),
    (10, '99215', 'Office visit, established patient, high complexity', 1500000, 0, 'F'),
    (11, '99395', 'Preventive visit, established patient, age 18-39', 1300000, 0, 'F'),
    (12, '99396', 'Preventive visit, established patient, age 40-64', 1400000, 0, 'F'),
    (13, '90471', 'Immunization administration, single vaccine', 250000, 0, 'F'),
    (14, '90658', 'Influenza vaccine, split virus, intramuscular', 300000, 120000, 'F'),
    (15, '90715', 'Tetanus, diphtheria and pertussis vaccine (Tdap)', 550000, 350000, 'F'),
    (16, '93000', 'Electrocardiogram, routine, with interpretation', 400000, 0, 'F'),
    (17, '94010', 'Spirometry, breathing capacity test', 450000, 0, 'F'),
    (18, '36415', 'Routine venipuncture, blood collection', 150000, 0, 'T'),
    (19, '80053', 'Comprehensive metabolic panel', 350000, 90000, 'T'),
    (20, '80061', 'Lipid panel, blood cholesterol', 300000, 80000, 'T'),
    (21, '83036', 'Hemoglobin A1c, glycated', 250000, 60000, 'T'),
    (22, '85025', 'Complete blood count with automated differential', 200000, 50000, 'T'),
    (23, '81002', 'Urinalysis, non-automated, without microscopy', 100000, 20000, 'T'),
    (24, '87880', 'Rapid strep test, streptococcus group A', 250000, 70000, 'T'),
    (25, '71046', 'Chest x-ray, two views', 900000, 0, 'F'),
    (26, '73560', 'Knee x-ray, one or two views', 750000, 0, 'F'),
    (27, '20610', 'Joint injection, major joint (knee, shoulder)', 1200000, 0, 'F'),
    (28, '11102', 'Tangential skin biopsy, single lesion', 1300000, 0, 'F'),
    (29, '17110', 'Destruction of benign skin lesions, up to 14', 1400000, 0, 'F'),
    (30, '69210', 'Removal of impacted ear wax, one ear', 600000, 0, 'F'),
    (31, '96372', 'Therapeutic injection, subcutaneous or intramuscular', 300000, 0, 'F'),
    (32, '99406', 'Smoking cessation counseling, 3 to 10 minutes', 200000, 0, 'F');
