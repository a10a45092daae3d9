-- The demo practice's e-prescribing network: a profile of each of the network's three types
-- with its outgoing format, and two files the network sent, a pharmacy directory and a payer's
-- formulary and benefit file, kept as incoming files of the e-prescribing profile (dated the
-- day the demo was made). Statements end with ";" at the end of a line.
INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, EDIProfileInactive, EDIPROFILETYPEID)
VALUES ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0D010', 'Demo ePrescribing', 'F',
        '84E60EB25D7C4B6186179A95469D743F'),
       ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0D011', 'Demo Medication History', 'F',
        'BDC082BFCFD941658AF6C05F46255766'),
       ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0D012', 'Demo Prescription Benefits', 'F',
        '768760323D3A48118966D9E9EA875500');
INSERT INTO EDIPROFILESEPRESCRIBE (EDIPROFILEID, NEWRXFORMATID, NEWRXFORMATOPTIONS)
VALUES ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0D010', 'E5C1A7B20F3D4E6A9B8C7D6E5F4A3B01',
        'SENDERID=KELVADEMO01' || char(13, 10) || 'SCRIPTVERSION=10.6' || char(13, 10) ||
        'TESTMESSAGE=T' || char(13, 10));
INSERT INTO EDIPROFILESMEDHIST (EDIPROFILEID, FORMATID, FORMATOPTIONS)
VALUES ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0D011', 'E5C1A7B20F3D4E6A9B8C7D6E5F4A3B03',
        'SENDERID=KELVADEMO01' || char(13, 10) || 'HISTORYDAYS=365' || char(13, 10));
INSERT INTO EDIPROFILESPRESCRIPTIONBENEFITS (EDIPROFILEID, FORMATID, FORMATOPTIONS)
VALUES ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0D012', 'E5C1A7B20F3D4E6A9B8C7D6E5F4A3B04',
        'SUBMITTERID=KELVADEMO01' || char(13, 10) || 'RECEIVERID=RXBENEFIT' || char(13, 10));
-- Each directory line is 1493 columns: NCPDPID, store number and name, two address lines,
-- city, state, zip, phone, fax and e-mail, five alternative phones with their qualifiers, the
-- active times and the service level, the rest blank.
INSERT INTO EDIFiles (EDIFILEID, EDIFILESTATUS, EDIFILETYPE, ORIGINALFILENAME, CREATEDDATE,
                      CREATEDTIME, EDIPROFILEID, EDIPROFILENAME, EDIFILEDATA)
SELECT 'D0E0D0E0D0E0D0E0D0E0D0E0D0E0F010', 'P', 'I', 'pharmacy-directory.txt',
       floor(julianday('now', 'localtime') - 2415018.5),
       julianday('now', 'localtime') - 2415018.5 - floor(julianday('now', 'localtime') - 2415018.5),
       'D0E0D0E0D0E0D0E0D0E0D0E0D0E0D010', 'Demo ePrescribing',
       CAST(group_concat(Line, char(13, 10)) || char(13, 10) AS BLOB)
FROM (SELECT printf('%-1493s', printf('%-7s%-35s%-35s%-35s%-35s%-35s%-2s%-11s%-25s%-25s%-80s' ||
                                      '%-140s%-22s%-22s%-5s', NCPDPID, Store, Name, Address,
                                      '', City, State, Zip, Phone, Fax, Mail, '',
                                      '2019-04-01T00:00:00.0Z', '2099-12-31T00:00:00.0Z',
                                      '00001')) AS Line
      FROM (SELECT 1 AS N, '3101123' AS NCPDPID, '0417' AS Store,
                   'Main Street Pharmacy' AS Name, '100 Main Street' AS Address,
                   'Springfield' AS City, 'IL' AS State, '62701' AS Zip,
                   '2175550100' AS Phone, '2175550101' AS Fax,
                   'rx@mainstreet.example' AS Mail
            UNION ALL
            SELECT 2, '3102456', '0022', 'Lakeside Drugs', '48 Shore Drive', 'Springfield',
                   'IL', '627042210', '2175550188', '2175550189', ''
            UNION ALL
            SELECT 3, '1409871', '', 'Mail Order Rx Services', '9 Commerce Park', 'Lenexa',
                   'KS', '66219', '8005550123', '8005550124', 'orders@mailrx.example'
            ORDER BY N));
INSERT INTO EDIFiles (EDIFILEID, EDIFILESTATUS, EDIFILETYPE, ORIGINALFILENAME, CREATEDDATE,
                      CREATEDTIME, EDIPROFILEID, EDIPROFILENAME, EDIFILEDATA)
VALUES ('D0E0D0E0D0E0D0E0D0E0D0E0D0E0F011', 'P', 'I', 'formulary-and-benefit.txt',
        floor(julianday('now', 'localtime') - 2415018.5),
        julianday('now', 'localtime') - 2415018.5 - floor(julianday('now', 'localtime') - 2415018.5),
        'D0E0D0E0D0E0D0E0D0E0D0E0D0E0D010', 'Demo ePrescribing',
        CAST('HDR|032|P|          |KELVADEMO01|Prairie Health Plan|1001|20240301|08300000|FB|F|20240229|F' || char(13, 10) ||
             'FHD|FRM01|Prairie Standard Formulary|1|1|2|2|0|1|A|20240101' || char(13, 10) ||
             'FDT|A|00093505601|03|||197361|SCD|2|1' || char(13, 10) ||
             'FDT|A|00071015523|03|||617314|SBD|3|2' || char(13, 10) ||
             'FTR|2' || char(13, 10) ||
             'GHD|COV01|01|A|20240101' || char(13, 10) ||
             'GDA|A|PA-LIPITOR|00071015523|03|||617314|SBD|18|Y||' || char(13, 10) ||
             'QDT|A|QL-LIPITOR|00071015523|03|||617314|SBD|30|DS|CM|20240101|20241231|1' || char(13, 10) ||
             'GTR|2' || char(13, 10) ||
             'CHD|CPY01|01|A|20240101' || char(13, 10) ||
             'CDT|A|CP-TIER2|2|B|R|||15.00||1|||30|2|' || char(13, 10) ||
             'CTR|1' || char(13, 10) ||
             'TRL|12' || char(13, 10) AS BLOB));
