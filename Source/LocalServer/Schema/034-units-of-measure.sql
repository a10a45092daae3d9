-- Units of measure: a parse script turns typed text into a number (ValidValue <> 0 when it
-- could), a format script turns a number into display text, and each conversion is a formula
-- from one unit to another: Simple ("S") an expression in X giving Y, Complex ("C") a script.

CREATE TABLE Units (
    UNITID TEXT PRIMARY KEY CHECK (length(UNITID) <= 32),
    UNITNAME TEXT CHECK (length(UNITNAME) <= 50),
    UNITNAMESHORT TEXT CHECK (length(UNITNAMESHORT) <= 10),
    UNITINACTIVE TEXT NOT NULL DEFAULT 'F' CHECK (UNITINACTIVE IN ('T', 'F')),
    PARSESCRIPT TEXT,
    FORMATSCRIPT TEXT,
    MAPVALUE TEXT CHECK (length(MAPVALUE) <= 32)
);

CREATE TABLE UnitConv (
    UNITID1 TEXT NOT NULL REFERENCES Units (UNITID) ON DELETE CASCADE,
    UNITID2 TEXT NOT NULL REFERENCES Units (UNITID) ON DELETE CASCADE,
    CONVFORMULATYPE TEXT NOT NULL DEFAULT 'S' CHECK (CONVFORMULATYPE IN ('S', 'C')),
    CONVFORMULA TEXT CHECK (length(CONVFORMULA) <= 200),
    PRIMARY KEY (UNITID1, UNITID2)
);

INSERT INTO SchemaTables (TableName, DataID, KeyFields) VALUES
    ('Units', 'Units of Measure', NULL),
    ('UnitConv', 'Units of Measure', NULL);

-- Pounds and kilograms read "12 lbs", "12lb" or "5.4 kg"; inches also read feet and inches
-- ("5 ft 7 in"); centimeters read "172 cm"; feet, meters and kg/m^2 have no parse script.
INSERT INTO Units (UNITID, UNITNAME, UNITNAMESHORT, UNITINACTIVE, PARSESCRIPT, FORMATSCRIPT,
                   MAPVALUE) VALUES
    ('6F7A1C2E0B2D4A61B1B3A3C4D5E6F701', 'Pounds', 'lb', 'F',
     'var Len, Idx, P: Integer; V: Extended;
begin
  P := FindSubStringPos(LowerCase(TextInput), [''lbs'', ''lb'', ''#''], Len, Idx);
  if P = 0 then
    P := Length(TextInput) + 1;
  if TryStrToFloat(Trim(LeftStr(TextInput, P - 1)), V) then
  begin
    UnitValue := V;
    ValidValue := 1;
  end;
end.',
     'begin
  FormatText := FormatFloat(''0.##'', UnitValue) + '' lb'';
end.',
     'POUNDS'),
    ('6F7A1C2E0B2D4A61B1B3A3C4D5E6F702', 'Kilograms', 'kg', 'F',
     'var Len, Idx, P: Integer; V: Extended;
begin
  P := FindSubStringPos(LowerCase(TextInput), [''kgs'', ''kg''], Len, Idx);
  if P = 0 then
    P := Length(TextInput) + 1;
  if TryStrToFloat(Trim(LeftStr(TextInput, P - 1)), V) then
  begin
    UnitValue := V;
    ValidValue := 1;
  end;
end.',
     'begin
  FormatText := FormatFloat(''0.##'', UnitValue) + '' kg'';
end.',
     'KILOGRAMS'),
    ('6F7A1C2E0B2D4A61B1B3A3C4D5E6F703', 'Inches', 'in', 'F',
     'var Parts: TStringList; Feet, Inches: Extended;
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
end.',
     'begin
  FormatText := IntToStr(Trunc(UnitValue) div 12) + '' ft '' +
    FormatFloat(''0.#'', UnitValue - (Trunc(UnitValue) div 12) * 12) + '' in'';
end.',
     'INCHES'),
    ('6F7A1C2E0B2D4A61B1B3A3C4D5E6F704', 'Centimeters', 'cm', 'F',
     'var V: Extended;
begin
  if TryStrToFloat(Trim(StringReplace(TextInput, ''cm'', '''')), V) then
  begin
    UnitValue := V;
    ValidValue := 1;
  end;
end.',
     'begin
  FormatText := FormatFloat(''0.#'', UnitValue) + '' cm'';
end.',
     'CENTIMETERS'),
    ('6F7A1C2E0B2D4A61B1B3A3C4D5E6F705', 'Feet', 'ft', 'F', NULL,
     'begin
  FormatText := FormatFloat(''0.##'', UnitValue) + '' ft'';
end.',
     'FEET'),
    ('6F7A1C2E0B2D4A61B1B3A3C4D5E6F706', 'Meters', 'm', 'F', NULL,
     'begin
  FormatText := FormatFloat(''0.###'', UnitValue) + '' m'';
end.',
     'METERS'),
    ('6F7A1C2E0B2D4A61B1B3A3C4D5E6F707', 'kg/m^2', 'kg/m2', 'F', NULL,
     'begin
  FormatText := FormatFloat(''0.0'', UnitValue);
end.',
     'KILOGRAMSPERMETERSSQUARED');

INSERT INTO UnitConv (UNITID1, UNITID2, CONVFORMULATYPE, CONVFORMULA) VALUES
    ('6F7A1C2E0B2D4A61B1B3A3C4D5E6F702', '6F7A1C2E0B2D4A61B1B3A3C4D5E6F701', 'S', 'X * 2.2046'),
    ('6F7A1C2E0B2D4A61B1B3A3C4D5E6F701', '6F7A1C2E0B2D4A61B1B3A3C4D5E6F702', 'S', 'X / 2.2046'),
    ('6F7A1C2E0B2D4A61B1B3A3C4D5E6F703', '6F7A1C2E0B2D4A61B1B3A3C4D5E6F704', 'S', 'X * 2.54'),
    ('6F7A1C2E0B2D4A61B1B3A3C4D5E6F704', '6F7A1C2E0B2D4A61B1B3A3C4D5E6F703', 'S', 'X / 2.54'),
    ('6F7A1C2E0B2D4A61B1B3A3C4D5E6F703', '6F7A1C2E0B2D4A61B1B3A3C4D5E6F705', 'S', 'X / 12'),
    ('6F7A1C2E0B2D4A61B1B3A3C4D5E6F704', '6F7A1C2E0B2D4A61B1B3A3C4D5E6F706', 'C',
     'begin
  Y := X / 100;
end.');
