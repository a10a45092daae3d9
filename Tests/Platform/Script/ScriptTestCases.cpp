#include "ScriptTestCases.h"

#include "Script/ScriptCompiler.h"

namespace ScriptTest {

using K = TDeclKind;

const std::vector<TDecl> &Declarations() {
    static const std::vector<TDecl> decls = {
        // EDI client scripts
        {K::Class, "TObject", "TEDIClientScriptPlugInLogExecute"},
        {K::Method, "TEDIClientScriptPlugInLogExecute",
         "procedure Information(const Msg: string);"},
        {K::Method, "TEDIClientScriptPlugInLogExecute", "procedure Error(const Msg: string);"},
        {K::Class, "TObject", "TEDIClientScriptPlugInFileIOExecute"},
        {K::Method, "TEDIClientScriptPlugInFileIOExecute",
         "procedure FileList(const FileMask: string; Directory: string; Files: TStringList);"},
        {K::Method, "TEDIClientScriptPlugInFileIOExecute",
         "function FileSize(const FileName: string): Int64;"},
        {K::Method, "TEDIClientScriptPlugInFileIOExecute",
         "function LoadStringFromFile(const Filename: string): string;"},
        {K::Class, "TObject", "TEDIClientScriptPlugInServerExecute"},
        {K::Method, "TEDIClientScriptPlugInServerExecute",
         "procedure AddFileToProcess(const FileName, FormatID: string);"},
        {K::Method, "TEDIClientScriptPlugInServerExecute", "procedure ProcessFiles;"},
        {K::Method, "TEDIClientScriptPlugInServerExecute", "function CheckForOutgoing: boolean;"},
        {K::Class, "TObject", "TEDIClientScriptPlugInFTPExecute"},
        {K::Method, "TEDIClientScriptPlugInFTPExecute",
         "function Connect(Addr, User, Pwd: string; Passive: boolean): boolean;"},
        {K::Method, "TEDIClientScriptPlugInFTPExecute", "function Connected: boolean;"},
        {K::Method, "TEDIClientScriptPlugInFTPExecute", "function Put(FileName: string): boolean"},
        {K::Method, "TEDIClientScriptPlugInFTPExecute", "procedure Disconnect;"},
        {K::Variable, "TEDIClientScriptPlugInLogExecute", "LOG"},
        {K::Variable, "TEDIClientScriptPlugInFileIOExecute", "FILEIO"},
        {K::Variable, "TEDIClientScriptPlugInServerExecute", "SERVER"},
        {K::Variable, "TEDIClientScriptPlugInFTPExecute", "FTP"},
        {K::Constant, "", "ftANSIX12271 = 'ANSIX125010271'"},
        {K::Function, "", "function ReplaceStr(const AText, AFromText, AToText: string): string;"},
        // unit-of-measure scripts
        {K::Function, "",
         "function FindSubStringPos(const SomeStr: string; const StrArray: array of string; var "
         "FoundStrLen, FoundStrIdx: integer): integer;"},
        {K::Function, "", "function LeftStr(const AText: string; const ACount: Integer): string;"},
        {K::Function, "",
         "function ExtractStrings(Separators, WhiteSpace: array of char; Content: string; Strings: "
         "TStringList): integer;"},
        {K::Function, "", "function TryStrToFloat(const S: string; out Value: Extended): Boolean;"},
        {K::Pointer, "Double", "UnitValue"},
        {K::Pointer, "Double", "ValidValue"},
        {K::Pointer, "string", "TextInput"},
        {K::Pointer, "string", "FormatText"},
        {K::Pointer, "Double", "X"},
        {K::Pointer, "Double", "Y"},
        // claim transmission scripts
        {K::Class, "TObject", "TXMLElement"},
        {K::Class, "TObject", "TXMLElementList"},
        {K::Method, "TXMLElementList", "function Add(AObject: TXMLElement): Integer;"},
        {K::Property, "TXMLElementList", "property Items[Index: Integer]: TXMLElement read write"},
        {K::Method, "TXMLElement",
         "function CreateChildElement(const ElementName: string): TXMLElement;"},
        {K::Method, "TXMLElement",
         "function SelectElements(const SearchStr: string): TXMLElementList;"},
        {K::Method, "TXMLElement", "function Text: string;"},
        {K::Class, "TObject", "TXML"},
        {K::Method, "TXML", "constructor Create;"},
        {K::Method, "TXML", "procedure Init(SomeStr: string);"},
        {K::Method, "TXML", "function DocumentElement: TXMLElement;"},
        {K::Property, "TXML", "property FormattedOutput: boolean read write"},
        {K::Class, "TObject", "THTTPMultiPartFormData"},
        {K::Method, "THTTPMultiPartFormData", "constructor Create;"},
        {K::Method, "THTTPMultiPartFormData",
         "procedure AddFormField(const FieldName, FieldValue: string);"},
        {K::Class, "TObject", "THTTP"},
        {K::Method, "THTTP",
         "function Post(const URL: string; MultiPartData: THTTPMultiPartFormData): string; "
         "overload;"},
        {K::Method, "THTTP",
         "function Post(const URL: string; StringList: TStringList): string; overload;"},
        {K::Method, "THTTP",
         "function Post(const URL: string; Stream: TStream): string; overload;"},
        {K::Class, "TObject", "TSystemObj"},
        {K::Method, "TSystemObj",
         "procedure UpdateStatus(Progress: integer; Status: string; var Cancel: boolean);"},
        {K::Class, "TObject", "TFuncAcks"},
        {K::Method, "TFuncAcks", "procedure AddWithType(const Filename, FileType: string);"},
        {K::Function, "", "procedure Pause(milliseconds: Cardinal);"},
        {K::Type, "", "TFuncAck = record Filename, FileType: string; end"},
        {K::Variable, "THTTP", "HTTP"},
        {K::Variable, "TSystemObj", "SYSOBJ"},
        {K::Variable, "TFuncAcks", "FUNCACKS"},
        // reading formulas
        {K::Pointer, "Double", "ResultValue"},
    };
    return decls;
}

bool Declare(Script::TScriptHost &host) {
    bool ok = true;
    for (const TDecl &d : Declarations()) {
        const QString owner = QString::fromLatin1(d.Owner);
        const QString text = QString::fromLatin1(d.Text);
        switch (d.Kind) {
        case K::Class:
            ok = host.AddClass(text, owner) && ok;
            break;
        case K::Method:
            ok = host.AddMethod(owner, text) && ok;
            break;
        case K::Property:
            ok = host.AddProperty(owner, text) && ok;
            break;
        case K::Function:
            ok = host.AddFunction(text) && ok;
            break;
        case K::Constant:
            ok = host.AddConstant(text) && ok;
            break;
        case K::Type:
            ok = host.AddType(text) && ok;
            break;
        case K::Variable:
            ok = host.AddRegisteredVariable(text, owner) && ok;
            break;
        case K::Pointer:
            ok = host.AddPointerVariable(text, owner) && ok;
            break;
        }
    }
    return ok;
}

const std::vector<TScriptCase> &GoodScripts() {
    static const std::vector<TScriptCase> cases = {
        {"empty", "begin\nend."},
        {"header and uses", "program P;\nuses Math;\nbegin\nend."},
        {"comments", "{ brace }\n(* paren *)\n// line\n{$R+}\nbegin // after\nend."},
        {"strings", "var s: string; c: Char;\nbegin\n  s := 'It''s' + #13#10 + #$41;\n  c := "
                    "'x';\n  s := s + c;\nend."},
        {"numbers",
         "var i: Integer; b: Byte; w: Word; n: Int64; d: Double; e: Extended; k: Cardinal;\nbegin\n"
         "  i := $FF;\n  b := 255;\n  w := 65535;\n  n := 9000000000;\n  d := 1.5e3;\n  e := "
         "2.25;\n"
         "  k := 4000000000;\n  d := i / 2 + n;\n  e := -d * 2;\nend."},
        {"constants", "const A = 10; B = A * 2 + 1; S = 'abc' + 'd'; R = 1.5;\n  T: Integer = 5;\n"
                      "  Arr: array[0..2] of Integer = (1, 2, 3);\nvar i: Integer;\nbegin\n  i := "
                      "A + B + T + Arr[1] + Length(S);\nend."},
        {"records", "type TPoint = record X, Y: Integer; end;\nvar p, q: TPoint;\nbegin\n  p.X := "
                    "1; p.Y := 2;\n  q := p;\n  q.X := 3;\nend."},
        {"arrays", "type TArr = array[1..3] of string; TDyn = array of Integer;\n"
                   "var a: TArr; d: TDyn; m: array[0..1, 0..2] of Double; i: Integer;\nbegin\n  "
                   "a[1] := 'x';\n"
                   "  SetLength(d, 3);\n  d[0] := Length(d);\n  for i := Low(d) to High(d) do d[i] "
                   ":= i;\n  m[1, 2] := 0.5;\n"
                   "  m[0][1] := m[1, 2];\nend."},
        {"enumerations, subranges and sets",
         "type TColor = (clRed, clGreen, clBlue); TSmall = 1..10; TColors = set of TColor;\n"
         "var c: TColor; s: TSmall; cs: TColors; ch: Char;\nbegin\n  c := clGreen;\n  s := 5;\n"
         "  cs := [clRed, clBlue];\n  Include(cs, c);\n  if c in cs then c := Succ(c);\n  ch := "
         "'q';\n"
         "  if ch in ['a'..'z', '_'] then s := Ord(c) + 1;\n  cs := cs + [clGreen] - [];\nend."},
        {"routines", "function Add(A, B: Integer): Integer;\nbegin\n  Result := A + B;\nend;\n\n"
                     "procedure Show(const S: string; var N: Integer; out M: Integer);\nbegin\n  N "
                     ":= Length(S);\n"
                     "  M := N * 2;\n  if N > 3 then Exit;\n  N := 0;\nend;\n\nvar i, j: "
                     "Integer;\nbegin\n  i := Add(1, 2);\n"
                     "  Show('abc', i, j);\nend."},
        {"forward and exit with a value",
         "function IsEven(N: Integer): Boolean; forward;\n\nfunction IsOdd(N: Integer): "
         "Boolean;\nbegin\n"
         "  if N = 0 then Exit(False);\n  Result := IsEven(N - 1);\nend;\n\nfunction IsEven(N: "
         "Integer): Boolean;\n"
         "begin\n  if N = 0 then Exit(True);\n  Result := IsOdd(N - 1);\nend;\n\nbegin\n  if "
         "IsEven(4) then ;\nend."},
        {"loops and case", "var i, n: Integer;\nbegin\n  n := 0;\n  for i := 10 downto 1 do\n    "
                           "if i mod 2 = 0 then Continue else n := n + i;\n"
                           "  while n > 0 do\n  begin\n    n := n - 7;\n    if n < 3 then Break;\n "
                           " end;\n  repeat\n    Inc(n);\n"
                           "  until n >= 5;\n  case n of\n    0: n := 1;\n    1..4, 6: n := 2;\n  "
                           "else\n    n := 3;\n  end;\nend."},
        {"exceptions",
         "var L: TStringList;\nbegin\n  L := TStringList.Create;\n  try\n    L.Add('a');\n    try\n"
         "      raise Exception.Create('boom');\n    except\n      on E: Exception do "
         "L.Add(E.Message);\n    end;\n"
         "    try\n      L.Add('b');\n    except\n      raise;\n    end;\n  finally\n    L.Free;\n "
         " end;\nend."},
        {"bare except", "var s: string;\nbegin\n  try\n    s := IntToStr(StrToInt('x'));\n  "
                        "except\n    s := '';\n  end;\nend."},
        {"boolean and integer operators", "var a, b: Boolean; i: Integer; L: TStringList;\nbegin\n "
                                          " L := nil;\n  a := Assigned(L) and (L.Count > 0);\n"
                                          "  b := not a or (1 < 2) xor True;\n  i := (7 div 2) shl "
                                          "1 + (7 mod 2) - (5 shr 1) and $F;\n"
                                          "  if Assigned(L) then L.Free;\nend."},
        {"casts", "type TColor = (clRed, clGreen);\nvar c: TColor; i: Integer; ch: Char; b: Byte; "
                  "o: TObject; L: TStringList;\n"
                  "begin\n  i := Ord(clGreen);\n  c := TColor(i);\n  ch := Chr(65);\n  b := "
                  "Byte(300 - 100);\n"
                  "  i := Integer(ch);\n  L := TStringList.Create;\n  o := L;\n  L := "
                  "TStringList(o);\n  L := o as TStringList;\n"
                  "  if o is TStrings then L.Free;\nend."},
        {"standard functions", "var s: string; i: Integer;\nbegin\n  s := Format('%d %s', [42, "
                               "'x']);\n  i := Pos('b', 'abc');\n"
                               "  s := Copy(s, 1, 2) + UpperCase(Trim(' a ')) + FloatToStr(1.5);\n "
                               " s[1] := 'Z';\n  Delete(s, 1, 1);\nend."},
        {"non-ASCII strings", "var s: string;\nbegin\n  s := 'Gr\u00f6\u00dfe \u00fc \u2603';\n  "
                              "if s = '\u00e9' then s := '';\nend."},
        {"records of arrays, copied and shared",
         "type TItem = record Name: string; Qty: Integer; end;\n  TItems = array of TItem;\nvar "
         "Items: TItems; One: TItem;\n"
         "begin\n  SetLength(Items, 2);\n  Items[0].Name := 'a';\n  One := Items[0];\n  Items[1] "
         ":= One;\nend."},
        {"host record type",
         "var F: TFuncAck;\nbegin\n  F.Filename := 'a';\n  F.FileType := F.Filename;\nend."},
        {"local declarations", "procedure P;\nconst Limit = 3;\ntype TRow = array[1..Limit] of "
                               "Integer;\nvar r: TRow; i: Integer;\nbegin\n"
                               "  for i := 1 to Limit do r[i] := i;\nend;\n\nbegin\n  P;\nend."},
        {"integer widths", "var i: Integer; n: Int64; k: Cardinal;\nbegin\n  i := MaxInt;\n  n := "
                           "i;\n  n := n * 1000;\n  k := 5;\n"
                           "  n := k + i;\nend."},
        {"case on characters", "var c: Char; s: string;\nbegin\n  c := 'b';\n  case c of\n    'a': "
                               "s := 'A';\n    'b'..'d': s := 'B';\n"
                               "  end;\n  if s < 'C' then s := s + c;\nend."},
        {"dates",
         "var d: TDateTime;\nbegin\n  d := IncDay(Now, 1);\n  if d < Date then Exit;\nend."},
        {"streams", "var S: TMemoryStream; T: TStringStream;\nbegin\n  S := "
                    "TMemoryStream.Create;\n  T := TStringStream.Create('abc');\n"
                    "  S.CopyFrom(T, T.Size);\n  S.Position := 0;\n  T.Free;\n  S.Free;\nend."},
        {"host methods without parentheses",
         "var s: string;\nbegin\n  s := FILEIO.LoadStringFromFile('a.txt');\n  if FTP.Connected "
         "then FTP.Disconnect;\n"
         "  FTP.Put('a');\nend."},
        {"left to the run time", "var a: array of string; x: Double; s: string;\nbegin\n  "
                                 "SetLength(a, 2);\n  a := nil;\n  x := 1 / 0;\n"
                                 "  s := Copy('abc', 2);\n  Inc(s[1]);;\n  while True do\n    "
                                 "try\n      Break;\n    finally\n    end;\nend."},
        {"open arrays from static arrays and constructors",
         "type TArr = array[1..3] of Integer;\nprocedure P(const A: array of Integer);\nbegin\n"
         "  if Length(A) > High(A) then ;\nend;\nvar a: TArr;\nbegin\n  P(a);\n  P([1, 2]);\nend."},
        {"string list properties",
         "var L: TStringList;\nbegin\n  L := TStringList.Create;\n  L[0] := 'a';\n  L.Strings[0] "
         ":= L[0] + 'b';\n"
         "  L.Sorted := True;\n  L.Values['a'] := L.Names[0];\n  L.Text := L.CommaText;\nend."},
        // one script per calling subsystem
        {"EDI client script",
         "var Files: TStringList; i: Integer; Name: string;\nbegin\n  Files := "
         "TStringList.Create;\n  try\n"
         "    if FTP.Connect('ftp.example.com', 'user', 'pwd', True) then\n    begin\n"
         "      FILEIO.FileList('*.271', 'C:\\In', Files);\n      for i := 0 to Files.Count - 1 "
         "do\n      begin\n"
         "        Name := ReplaceStr(Files[i], '.tmp', '');\n        if FILEIO.FileSize(Name) > 0 "
         "then\n"
         "          SERVER.AddFileToProcess(Name, ftANSIX12271);\n      end;\n      "
         "SERVER.ProcessFiles;\n"
         "      if SERVER.CheckForOutgoing then\n        LOG.Information('outgoing');\n      "
         "FTP.Disconnect;\n"
         "    end;\n  finally\n    Files.Free;\n  end;\nend."},
        {"unit parse script",
         "var Len, Idx, P: Integer; V: Extended; Parts: TStringList;\nbegin\n"
         "  P := FindSubStringPos(TextInput, ['kg', 'lb'], Len, Idx);\n  if P > 0 then\n  begin\n"
         "    if TryStrToFloat(Trim(LeftStr(TextInput, P - 1)), V) then\n    begin\n      "
         "UnitValue := V;\n"
         "      ValidValue := 1;\n    end;\n  end;\n  Parts := TStringList.Create;\n"
         "  ExtractStrings([' ', ','], [' '], TextInput, Parts);\n  Parts.Free;\nend."},
        {"unit format script", "begin\n  FormatText := FloatToStr(UnitValue) + ' kg';\nend."},
        {"unit conversion, simple form", "begin\nY := X * 2.2046;\nend."},
        {"claim transmission script",
         "var Xml: TXML; Root, Child: TXMLElement; List: TXMLElementList; Form: "
         "THTTPMultiPartFormData;\n"
         "  Reply: string; Cancel: Boolean; SL: TStringList;\nbegin\n  Cancel := False;\n  Xml := "
         "TXML.Create;\n"
         "  try\n    Xml.Init('<a><b/></a>');\n    Xml.FormattedOutput := True;\n    Root := "
         "Xml.DocumentElement;\n"
         "    if Root <> nil then\n    begin\n      List := Root.SelectElements('b');\n"
         "      if List.Items[0] <> nil then\n        Child := List.Items[0];\n      List.Free;\n"
         "      Child := Root.CreateChildElement('c');\n      LOG.Information(Child.Text);\n    "
         "end;\n  finally\n"
         "    Xml.Free;\n  end;\n  Form := THTTPMultiPartFormData.Create;\n  "
         "Form.AddFormField('a', 'b');\n"
         "  Reply := HTTP.Post('http://example.com', Form);\n  Form.Free;\n  SL := "
         "TStringList.Create;\n"
         "  Reply := HTTP.Post('http://example.com', SL);\n  SL.Free;\n  SYSOBJ.UpdateStatus(50, "
         "'half', Cancel);\n"
         "  if not Cancel then Pause(100);\n  FUNCACKS.AddWithType('x.999', Reply);\nend."},
        {"reading formula", "begin\n  ResultValue := (12.5 + 3) / 2;\nend."},
    };
    return cases;
}

const std::vector<TScriptCase> &BadScripts() {
    static const std::vector<TScriptCase> cases = {
        {"unknown identifier", "begin\n  Foo := 1;\nend.", "Unknown identifier 'Foo'", 2, 3},
        {"missing semicolon", "var i: Integer;\nbegin\n  i := 1\n  i := 2;\nend.", "';' expected",
         4, 3},
        {"type mismatch", "var i: Integer;\nbegin\n  i := 'abc';\nend.", "Type mismatch", 3, 8},
        {"missing final dot", "begin\n  if True then\nend", "'.' expected", 3, 4},
        {"wrong number of parameters", "begin\n  FTP.Connect('a', 'b');\nend.",
         "Wrong number of parameters for 'TEDIClientScriptPlugInFTPExecute.Connect'", 2, 7},
        {"constant for a var parameter",
         "var Len, Idx: Integer;\nbegin\n  FindSubStringPos('a', ['b'], 3, Idx);\nend.",
         "Variable expected", 3, 32},
        {"var parameter of another type",
         "var Len: Integer; Idx: Byte;\nbegin\n  FindSubStringPos('a', ['b'], Len, Idx);\nend.",
         "Types of actual and formal var parameters must be identical", 3, 37},
        {"duplicate identifier", "var a: Integer;\n    a: string;\nbegin\nend.",
         "Duplicate identifier 'a'", 2, 5},
        {"break outside a loop", "begin\n  Break;\nend.", "'Break' is only allowed inside a loop",
         2, 3},
        {"read-only property",
         "var L: TStringList;\nbegin\n  L := TStringList.Create;\n  L.Count := 1;\nend.",
         "Property 'Count' is read-only", 4, 3},
        {"unterminated string", "var s: string;\nbegin\n  s := 'abc;\nend.", "Unterminated string",
         3, 8},
        {"non-ASCII character outside a string", "begin\n  \u00e4 := 1;\nend.",
         "Illegal character '\u00e4'", 2, 3},
        {"non-ASCII letter in an identifier", "var Gr\u00f6\u00dfe: Integer;\nbegin\nend.",
         "Illegal character '\u00f6'", 1, 7},
        {"constant out of range", "var b: Byte;\nbegin\n  b := 256;\nend.", "Constant out of range",
         3, 8},
        {"condition not boolean", "var i: Integer;\nbegin\n  if i then i := 0;\nend.",
         "Type mismatch", 3, 6},
        {"unsatisfied forward", "procedure P; forward;\nbegin\nend.",
         "Unsatisfied forward declaration 'P'", 1, 11},
        {"procedure as a value",
         "procedure P;\nbegin\nend;\nvar i: Integer;\nbegin\n  i := P;\nend.", "Illegal expression",
         6, 8},
        {"missing then", "var i: Integer;\nbegin\n  if i = 0 i := 1;\nend.", "'then' expected", 3,
         12},
        {"argument of the wrong type", "begin\n  LOG.Information(42);\nend.", "Type mismatch", 2,
         19},
        {"Result in a procedure", "procedure P;\nbegin\n  Result := 1;\nend;\nbegin\nend.",
         "Unknown identifier 'Result'", 3, 3},
        {"duplicate case label",
         "var i: Integer;\nbegin\n  case i of\n    1: ;\n    0..2: ;\n  end;\nend.",
         "Duplicate case label", 5, 5},
        {"raise of no object", "begin\n  raise 5;\nend.", "Class type expected", 2, 9},
        {"unknown member", "begin\n  FTP.Foo;\nend.", "Unknown identifier 'Foo'", 2, 7},
        {"assignment to a constant", "const C = 1;\nbegin\n  C := 2;\nend.", "Variable expected", 3,
         3},
        {"index on an integer", "var i: Integer;\nbegin\n  i[1] := 0;\nend.", "Array type expected",
         3, 4},
        {"statements before begin", "var i: Integer;\ni := 1;\nend.", "':' expected", 2, 3},
        {"set of another element type",
         "type TColor = (clRed, clBlue);\nvar cs: set of TColor;\nbegin\n  cs := [1];\nend.",
         "Type mismatch", 4, 9},
        {"static index out of range", "var a: array[1..3] of Integer;\nbegin\n  a[4] := 0;\nend.",
         "Constant out of range", 3, 5},
        {"division by zero in a constant", "const A = 1 div 0;\nbegin\nend.", "Division by zero", 1,
         13},
        {"re-raise outside a handler", "begin\n  raise;\nend.",
         "'raise' without an object is only allowed in an exception handler", 2, 3},
        {"assignment to the loop counter",
         "var i: Integer;\nbegin\n  for i := 1 to 3 do\n    i := 5;\nend.",
         "Illegal assignment to for-loop variable 'i'", 4, 5},
        {"loop counter as a var argument",
         "var i, j: Integer;\nbegin\n  for i := 1 to 3 do\n    FindSubStringPos('a', ['b'], i, "
         "j);\nend.",
         "Illegal assignment to for-loop variable 'i'", 4, 34},
        {"function result left unused", "var s: string;\nbegin\n  Length(s);\nend.",
         "Illegal expression", 3, 3},
        {"successor of the last value",
         "type TC = (a, b);\nvar c: TC;\nbegin\n  c := Succ(b);\nend.", "Constant out of range", 4,
         13},
        {"character 0 of a string",
         "var s: string;\nbegin\n  s := 'x';\n  if s[0] = 'a' then ;\nend.",
         "Constant out of range", 4, 8},
        {"ambiguous overload", "begin\n  HTTP.Post('a', nil);\nend.",
         "Ambiguous overloaded call to 'THTTP.Post'", 2, 8},
        {"integer division by zero", "var i: Integer;\nbegin\n  i := 5;\n  i := i div 0;\nend.",
         "Division by zero", 4, 10},
        {"missing until", "var i: Integer;\nbegin\n  repeat\n    i := 1;\n  i := 2\nend.",
         "'until' expected", 6, 1},
    };
    return cases;
}

const std::vector<TScriptCase> &UnsupportedScripts() {
    static const std::vector<TScriptCase> cases = {
        {"script class", "type TFoo = class\n  F: Integer;\nend;\nbegin\nend.",
         "'class' is not supported in scripts", 1, 13},
        {"with", "var p: TFuncAck;\nbegin\n  with p do Filename := 'a';\nend.",
         "'with' is not supported in scripts", 3, 3},
        {"goto", "label 1;\nbegin\n  goto 1;\n1:\nend.", "'goto' is not supported in scripts", 1,
         1},
        {"asm", "begin\n  asm\n  end;\nend.", "'asm' is not supported in scripts", 2, 3},
        {"pointer type", "var p: ^Integer;\nbegin\nend.", "'pointer' is not supported in scripts",
         1, 8},
        {"Pointer", "var p: Pointer;\nbegin\nend.", "'Pointer' is not supported in scripts", 1, 8},
        {"address of", "var i, j: Integer;\nbegin\n  if @i = @j then ;\nend.",
         "'pointer' is not supported in scripts", 3, 6},
        {"Variant", "var v: Variant;\nbegin\nend.", "'Variant' is not supported in scripts", 1, 8},
        {"generics", "type TBox<T> = record\n  V: T;\nend;\nbegin\nend.",
         "'generics' is not supported in scripts", 1, 10},
        {"nested routine",
         "procedure Outer;\n  procedure Inner;\n  begin\n  end;\nbegin\n  "
         "Inner;\nend;\nbegin\nend.",
         "'nested routine' is not supported in scripts", 2, 3},
        {"overloaded script routine",
         "procedure P(I: Integer); overload;\nbegin\nend;\nprocedure P(S: string); "
         "overload;\nbegin\nend;\nbegin\nend.",
         "'overload' is not supported in scripts", 1, 26},
    };
    return cases;
}

} // namespace ScriptTest
