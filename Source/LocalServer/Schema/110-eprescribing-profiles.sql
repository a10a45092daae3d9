-- The e-prescribing network's profile types: each keeps its outgoing formats in a table of its
-- own, one row per profile. The network's outgoing formats are offered to these types only.

CREATE TABLE EDIPROFILESEPRESCRIBE (
    EDIPROFILEID TEXT PRIMARY KEY REFERENCES EDIPROFILES (EDIProfileID) ON DELETE CASCADE,
    NEWRXFORMATID TEXT CHECK (length(NEWRXFORMATID) <= 32),
    NEWRXFORMATOPTIONS TEXT,
    REFILLRESFORMATID TEXT CHECK (length(REFILLRESFORMATID) <= 32),
    REFILLRESFORMATOPTIONS TEXT
);

CREATE TABLE EDIPROFILESMEDHIST (
    EDIPROFILEID TEXT PRIMARY KEY REFERENCES EDIPROFILES (EDIProfileID) ON DELETE CASCADE,
    FORMATID TEXT CHECK (length(FORMATID) <= 32),
    FORMATOPTIONS TEXT
);

CREATE TABLE EDIPROFILESPRESCRIPTIONBENEFITS (
    EDIPROFILEID TEXT PRIMARY KEY REFERENCES EDIPROFILES (EDIProfileID) ON DELETE CASCADE,
    FORMATID TEXT CHECK (length(FORMATID) <= 32),
    FORMATOPTIONS TEXT
);

INSERT INTO SchemaTables (TableName, DataID, KeyFields) VALUES
    ('EDIPROFILESEPRESCRIBE', 'EDIPROFILES', NULL),
    ('EDIPROFILESMEDHIST', 'EDIPROFILES', NULL),
    ('EDIPROFILESPRESCRIPTIONBENEFITS', 'EDIPROFILES', NULL);

-- EDIDataTypeID: ePrescribing 84E60EB25D7C4B6186179A95469D743F, Medication History
-- BDC082BFCFD941658AF6C05F46255766, Prescription Benefits 768760323D3A48118966D9E9EA875500.
INSERT INTO EDIFormatDefs (FormatID, FormatName, IsParser, IsGenerator, EDIDataTypeID,
                           SortOrder) VALUES
    ('E5C1A7B20F3D4E6A9B8C7D6E5F4A3B01', 'NCPDP SCRIPT NewRx', 'F', 'T',
     '84E60EB25D7C4B6186179A95469D743F', 10),
    ('E5C1A7B20F3D4E6A9B8C7D6E5F4A3B02', 'NCPDP SCRIPT Refill Response', 'F', 'T',
     '84E60EB25D7C4B6186179A95469D743F', 11),
    ('E5C1A7B20F3D4E6A9B8C7D6E5F4A3B03', 'NCPDP SCRIPT Medication History Request', 'F', 'T',
     'BDC082BFCFD941658AF6C05F46255766', 12),
    ('E5C1A7B20F3D4E6A9B8C7D6E5F4A3B04', 'X12 270 Prescription Benefits Inquiry', 'F', 'T',
     '768760323D3A48118966D9E9EA875500', 13);

-- ParamType: 0 text, 1 yes/no, 2 choice (one line per choice), 3 number.
INSERT INTO EDIOptionDefs (OwnerKind, OwnerID, SortOrder, ID, DisplayText, ParamType, Hint,
                           ChoiceValues, ChoiceDescs, Required) VALUES
    ('G', 'E5C1A7B20F3D4E6A9B8C7D6E5F4A3B01', 1, 'SENDERID', 'Sender ID', 0,
     'The practice''s account with the network', '', '', 'T'),
    ('G', 'E5C1A7B20F3D4E6A9B8C7D6E5F4A3B01', 2, 'SCRIPTVERSION', 'SCRIPT Version', 2, '',
     '10.6' || char(13, 10) || '2017071', '10.6' || char(13, 10) || '2017071', 'T'),
    ('G', 'E5C1A7B20F3D4E6A9B8C7D6E5F4A3B01', 3, 'TESTMESSAGE', 'Test Messages', 1, '', '', '',
     'F'),
    ('G', 'E5C1A7B20F3D4E6A9B8C7D6E5F4A3B02', 1, 'SENDERID', 'Sender ID', 0,
     'The practice''s account with the network', '', '', 'T'),
    ('G', 'E5C1A7B20F3D4E6A9B8C7D6E5F4A3B02', 2, 'TESTMESSAGE', 'Test Messages', 1, '', '', '',
     'F'),
    ('G', 'E5C1A7B20F3D4E6A9B8C7D6E5F4A3B03', 1, 'SENDERID', 'Sender ID', 0,
     'The practice''s account with the network', '', '', 'T'),
    ('G', 'E5C1A7B20F3D4E6A9B8C7D6E5F4A3B03', 2, 'HISTORYDAYS', 'History (Days)', 3, '', '', '',
     'F'),
    ('G', 'E5C1A7B20F3D4E6A9B8C7D6E5F4A3B04', 1, 'SUBMITTERID', 'Submitter ID', 0, '', '', '',
     'T'),
    ('G', 'E5C1A7B20F3D4E6A9B8C7D6E5F4A3B04', 2, 'RECEIVERID', 'Receiver ID', 0, '', '', '', 'T'),
    ('G', 'E5C1A7B20F3D4E6A9B8C7D6E5F4A3B04', 3, 'TESTMODE', 'Test Mode', 1, '', '', '', 'F');
