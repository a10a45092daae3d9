-- Sets of vitals: a patient's reading groups are records of "VITALREADING" (their changes are
-- logged and announced like any record's), and each patient's vital-signs
-- flag: whether his stored vitals hold a height, a weight and both figures of a blood
-- pressure, as the "Record vital signs" measure counts it. The server keeps the flag after a
-- set is saved; this script computes it once for the readings already stored.

CREATE TABLE CHMUVITALS (
    PATIENTID INTEGER NOT NULL PRIMARY KEY,
    VITALSRECORDED TEXT NOT NULL DEFAULT 'F' CHECK (VITALSRECORDED IN ('T', 'F')),
    -- When the server last looked (a day number).
    UPDATEDATE DATE
);

INSERT INTO CHMUVITALS (PATIENTID, VITALSRECORDED, UPDATEDATE)
SELECT g.PATIENTID,
       CASE WHEN COUNT(DISTINCT d.MAPVALUE) = 4 THEN 'T' ELSE 'F' END,
       julianday('now') - 2415018.5
FROM CHREADGP g
JOIN CHREADVL v ON v.READGROUPID = g.READGROUPID AND COALESCE(v.READVALUE, '') <> ''
JOIN CHREADDF d ON d.READDEFINITIONID = v.READDEFINITIONID
    AND d.MAPVALUE IN ('HEIGHT', 'WEIGHT', 'BPSYST', 'BPDIAS')
WHERE g.READGROUPTYPE = 'V'
GROUP BY g.PATIENTID;

-- A reading's values by their text: the update tool rewrites every value of one text at once.
CREATE INDEX CHREADVLDefinitionValue ON CHREADVL (READDEFINITIONID, READVALUE);

-- The sets are the records: their values are told and logged with the set's own changes and
-- the editor's log entry, not one by one (a reading's values are rewritten by the thousand).
INSERT INTO SchemaTables (TableName, DataID) VALUES ('CHREADGP', 'VITALREADING');

-- The inches of the demo units also read feet and inches written with their marks (5' 10");
-- a script the practice has changed is left as it is.
UPDATE Units SET PARSESCRIPT = 'var Parts: TStringList; Feet, Inches: Extended; Written: string;
begin
  // Feet and inches may be written with their marks: 5'' 10".
  Written := StringReplace(StringReplace(TextInput, '''''''', '' ft ''), ''"'', '' in '');
  Parts := TStringList.Create;
  try
    if BreakAllStrings(Written, Parts) = 0 then
      Exit;
    if Pos(''ft'', LowerCase(Written)) > 0 then
    begin
      Feet := StrToFloat(Parts[0]);
      Inches := 0;
      if Parts.Count > 1 then
        Inches := StrToFloat(Parts[1]);
      UnitValue := Feet * 12 + Inches;
    end
    else
      UnitValue := StrToFloat(Parts[0]);
    ValidValue := 1;
  finally
    Parts.Free;
  end;
end.'
WHERE UNITID = '6F7A1C2E0B2D4A61B1B3A3C4D5E6F703' AND PARSESCRIPT = 'var Parts: TStringList; Feet, Inches: Extended;
begin
  Parts := TStringList.Create;
  try
    if BreakAllStrings(TextInput, Parts) = 0 then
      Exit;
    if Pos(''ft'', LowerCase(TextInput)) > 0 then
    begin
      Feet := StrToFloat(Parts[0]);
      Inches := 0;
      if Parts.Count > 1 then
        Inches := StrToFloat(Parts[1]);
      UnitValue := Feet * 12 + Inches;
    end
    else
      UnitValue := StrToFloat(Parts[0]);
    ValidValue := 1;
  finally
    Parts.Free;
  end;
end.';
