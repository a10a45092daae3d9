{ The reference: a script of the same length on the standard library alone. It builds a small
  ledger as text, parses it back, checks numbers, dates and strings, and stops with an
  exception when any figure comes out wrong. }
const
  Rows = 40;
  Delim = ';';

type
  TEntry = record
    Account: string;
    Posted: TDateTime;
    Cents: Integer;
    Code: string;
  end;

var
  Lines, Sorted, Codes: TStringList;
  Entries: array of TEntry;
  Totals: array[0..6] of Integer;
  Text, Line: string;
  i, j, Sum, Debit, Credit, Weekday: Integer;
  Year, Month, Day: Word;

procedure Check(Condition: Boolean; const What: string);
begin
  if not Condition then
    raise Exception.Create('Wrong: ' + What);
end;

function PadLeft(const S: string; Width: Integer; C: Char): string;
begin
  if Length(S) >= Width then
    Result := S
  else
    Result := StringOfChar(C, Width - Length(S)) + S;
end;

function Money(Cents: Integer): string;
var
  Sign: string;
begin
  Sign := '';
  if Cents < 0 then
  begin
    Sign := '-';
    Cents := -Cents;
  end;
  Result := Sign + IntToStr(Cents div 100) + '.' + PadLeft(IntToStr(Cents mod 100), 2, '0');
end;

function ParseMoney(const S: string): Integer;
var
  Dot: Integer;
  Whole, Part: string;
begin
  Dot := Pos('.', S);
  if Dot = 0 then
    Result := StrToInt(S) * 100
  else
  begin
    Whole := Copy(S, 1, Dot - 1);
    Part := Copy(S, Dot + 1, 2);
    if StartsStr('-', Whole) then
      Result := -(StrToInt(Copy(Whole, 2, Length(Whole))) * 100 + StrToInt(Part))
    else
      Result := StrToInt(Whole) * 100 + StrToInt(Part);
  end;
end;

{ Luhn check digit over the digits of S. }
function CheckDigit(const S: string): Integer;
var
  k, d, Total: Integer;
  Double: Boolean;
begin
  Total := 0;
  Double := True;
  for k := Length(S) downto 1 do
  begin
    d := Ord(S[k]) - Ord('0');
    if Double then
    begin
      d := d * 2;
      if d > 9 then
        d := d - 9;
    end;
    Total := Total + d;
    Double := not Double;
  end;
  Result := (10 - Total mod 10) mod 10;
end;

function AccountNumber(Index: Integer): string;
var
  Base: string;
begin
  Base := PadLeft(IntToStr(1000 + Index * 37), 7, '0');
  Result := Base + IntToStr(CheckDigit(Base));
end;

function ValidAccount(const S: string): Boolean;
begin
  Result := (Length(S) = 8) and
    (CheckDigit(Copy(S, 1, 7)) = Ord(S[8]) - Ord('0'));
end;

function FieldAt(const S: string; Index: Integer): string;
var
  Rest: string;
  At, n: Integer;
begin
  Result := '';
  Rest := S + Delim;
  n := 0;
  At := Pos(Delim, Rest);
  while At > 0 do
  begin
    if n = Index then
    begin
      Result := Copy(Rest, 1, At - 1);
      Exit;
    end;
    Delete(Rest, 1, At);
    Inc(n);
    At := Pos(Delim, Rest);
  end;
end;

function CodeFor(Index: Integer): string;
begin
  if Index mod 5 = 0 then
    Result := 'PAY'
  else if Index mod 3 = 0 then
    Result := 'ADJ'
  else
    Result := 'CHG';
end;

function CentsFor(Index: Integer): Integer;
begin
  Result := (Index * 7919) mod 50000 + 125;
  if CodeFor(Index) <> 'CHG' then
    Result := -Result;
end;

procedure BuildLedger;
var
  k: Integer;
  Posted: TDateTime;
begin
  Lines.Clear;
  Posted := EncodeDate(2026, 1, 31);
  for k := 1 to Rows do
  begin
    Lines.Add(Format('%s;%s;%s;%s', [AccountNumber(k), FormatDateTime('yyyy-mm-dd', Posted),
      Money(CentsFor(k)), CodeFor(k)]));
    Posted := IncMonth(Posted, 1);
    if k mod 4 = 0 then
      Posted := IncDay(Posted, -3);
  end;
end;

procedure ParseLedger;
var
  k: Integer;
  DateText: string;
begin
  SetLength(Entries, Lines.Count);
  for k := 0 to Lines.Count - 1 do
  begin
    Line := Lines[k];
    Entries[k].Account := FieldAt(Line, 0);
    DateText := FieldAt(Line, 1);
    Entries[k].Posted := EncodeDate(StrToInt(Copy(DateText, 1, 4)),
      StrToInt(Copy(DateText, 6, 2)), StrToInt(Copy(DateText, 9, 2)));
    Entries[k].Cents := ParseMoney(FieldAt(Line, 2));
    Entries[k].Code := FieldAt(Line, 3);
  end;
end;

procedure SortByAmount;
var
  a, b: Integer;
  Swap: TEntry;
begin
  for a := 0 to High(Entries) - 1 do
    for b := a + 1 to High(Entries) do
      if Entries[b].Cents < Entries[a].Cents then
      begin
        Swap := Entries[a];
        Entries[a] := Entries[b];
        Entries[b] := Swap;
      end;
end;

function Initials(const Name: string): string;
var
  k: Integer;
  Start: Boolean;
begin
  Result := '';
  Start := True;
  for k := 1 to Length(Name) do
  begin
    if Name[k] = ' ' then
      Start := True
    else if Start then
    begin
      Result := Result + UpperCase(Name[k]);
      Start := False;
    end;
  end;
end;

{ The words of S in lines of at most Width characters. }
procedure Wrap(const S: string; Width: Integer; Into: TStrings);
var
  Rest, Word, Current: string;
  At: Integer;
begin
  Current := '';
  Rest := Trim(S) + ' ';
  At := Pos(' ', Rest);
  while At > 0 do
  begin
    Word := Copy(Rest, 1, At - 1);
    Delete(Rest, 1, At);
    if Current = '' then
      Current := Word
    else if Length(Current) + 1 + Length(Word) > Width then
    begin
      Into.Add(Current);
      Current := Word;
    end
    else
      Current := Current + ' ' + Word;
    At := Pos(' ', Rest);
  end;
  if Current <> '' then
    Into.Add(Current);
end;

begin
  Lines := TStringList.Create;
  Sorted := TStringList.Create;
  Codes := TStringList.Create;
  try
    BuildLedger;
    Check(Lines.Count = Rows, 'row count');
    ParseLedger;
    Sum := 0;
    Debit := 0;
    Credit := 0;
    for i := 0 to 6 do
      Totals[i] := 0;
    for i := 0 to High(Entries) do
    begin
      Check(ValidAccount(Entries[i].Account), 'account ' + Entries[i].Account);
      Check(Entries[i].Cents = CentsFor(i + 1), 'amount on row ' + IntToStr(i + 1));
      Sum := Sum + Entries[i].Cents;
      if Entries[i].Cents > 0 then
        Debit := Debit + Entries[i].Cents
      else
        Credit := Credit - Entries[i].Cents;
      Weekday := DayOfWeek(Entries[i].Posted) - 1;
      Totals[Weekday] := Totals[Weekday] + 1;
      if Codes.IndexOf(Entries[i].Code) < 0 then
        Codes.Add(Entries[i].Code);
    end;
    Check(Sum = Debit - Credit, 'balance');
    j := 0;
    for i := 0 to 6 do
      j := j + Totals[i];
    Check(j = Rows, 'days of the week');
    Codes.Sorted := True;
    Check(Codes.CommaText = 'ADJ,CHG,PAY', 'codes ' + Codes.CommaText);
    DecodeDate(Entries[Rows - 1].Posted, Year, Month, Day);
    Check((Year = 2029) and (Month >= 1) and (Month <= 12), 'last date');
    Check(DaysBetween(Entries[Rows - 1].Posted, Entries[0].Posted) > 1000, 'date span');
    SortByAmount;
    for i := 1 to High(Entries) do
      Check(Entries[i - 1].Cents <= Entries[i].Cents, 'sort order');
    for i := 0 to High(Entries) do
      Sorted.Add(PadLeft(Money(Entries[i].Cents), 10, ' ') + ' ' + Entries[i].Account);
    Text := Sorted.Text;
    Check(Pos(Money(Entries[0].Cents), Text) > 0, 'sorted text');
    Check(ReplaceStr('a-b-c', '-', '+') = 'a+b+c', 'ReplaceStr');
    Check(Initials('kelva practice suite') = 'KPS', 'initials');
    Check(Format('%5.2f|%-4s|%d', [3.14159, 'ab', 42]) = ' 3.14|ab  |42', 'Format');
    Check(SameText('Remit', 'REMIT') and not SameText('Remit', 'Remits'), 'SameText');
    Check(Money(ParseMoney('-12.05')) = '-12.05', 'money round trip');
    Sorted.Clear;
    Wrap('Payment is due within thirty days of the statement date', 20, Sorted);
    Check((Sorted.Count = 4) and (Sorted[3] = 'date'), 'wrapped ' + Sorted.CommaText);
  finally
    Codes.Free;
    Sorted.Free;
    Lines.Free;
  end;
end.
