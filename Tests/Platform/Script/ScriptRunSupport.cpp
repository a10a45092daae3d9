/*
 * Makes a script runtime out of the test declarations and runs scripts on it. The constructor
 * walks Declarations() and ties methods, properties, functions, variables and classes to handlers,
 * most of them empty, while the log class appends to the member Lines. Run compiles a text against
 * the same Host, executes it and copies Lines into its result, clearing the list first, so one
 * host can serve many scripts in a row. RunScripts holds the scripts together with the output or
 * fault expected of them.
 */
#include "ScriptRunSupport.h"

#include "ScriptTestCases.h"

#include <QRegularExpression>

using namespace Script;

namespace ScriptTest {

TRunHost::TRunHost() {
    // Host has to hold the declarations before the loop below, where FindClass looks classes up in
    // it.
    Declare(Host);
    Runtime = std::make_unique<TScriptRuntime>(Host);
    // Group 1 is the keyword and group 2 the name, which ends at the first character that is not
    // part of a word: "function LeftStr(const" gives "function" and "LeftStr". Being static, the
    // pattern is built once for all hosts.
    static const QRegularExpression routine(
        QStringLiteral(R"(^\s*(function|procedure|constructor)\s+(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    // This pattern respects case, unlike the one for routines, so a property's text has to begin
    // with a lowercase "property" for its name to be found.
    static const QRegularExpression property(QStringLiteral(R"(^\s*property\s+(\w+))"));
    for (const TDecl &d : Declarations()) {
        const QString owner = QString::fromLatin1(d.Owner);
        const QString text = QString::fromLatin1(d.Text);
        switch (d.Kind) {
        case TDeclKind::Method: {
            const auto m = routine.match(text);
            const QString name = m.captured(2);
            if (m.captured(1).compare(QLatin1String("constructor"), Qt::CaseInsensitive) == 0) {
                // ReturnOwned passes the object to the runtime, which frees it at the end of the
                // run if the script has not done so.
                Runtime->BindMethod(owner, name, [](TScriptCall &c) {
                    c.ReturnOwned(std::make_unique<TScriptObject>());
                });
            } else if (owner == QLatin1String("TEDIClientScriptPlugInLogExecute")) {
                // Every method of this class that is not a constructor logs its first argument, so
                // all of them share one list in the order of the calls. Capturing this is sound
                // because TRunHost can be neither copied nor moved: its unique_ptr members rule
                // out the copy and its declared destructor the implicit move.
                Runtime->BindMethod(owner, name, [this](TScriptCall &c) { Lines << c.Str(0); });
            } else {
                // The empty handler still matters: a routine without any stops the script with a
                // "has no run-time binding" fault when it is called.
                Runtime->BindMethod(owner, name, [](TScriptCall &) {});
            }
            break;
        }
        case TDeclKind::Property:
            // Both accessors are empty, so a value the script assigns to the property is not kept
            // for a later read.
            Runtime->BindProperty(owner, property.match(text).captured(1),
                                  [](TScriptCall &) {}, [](TScriptCall &) {});
            break;
        case TDeclKind::Function: {
            const QString name = routine.match(text).captured(2);
            // Three functions get a working body and the rest an empty one. The names are compared
            // with case, so the declaration must spell them exactly like this to get the working
            // body.
            if (name == QLatin1String("LeftStr"))
                Runtime->BindFunction(name, [](TScriptCall &c) {
                    // QString::left returns the whole string for a negative length, hence the test
                    // for a positive count: ('abc', -1) gives an empty string, ('abc', 2) gives
                    // 'ab' and ('abc', 9) gives 'abc'.
                    c.ReturnStr(c.Int(1) > 0 ? c.Str(0).left(qsizetype(c.Int(1))) : QString());
                });
            else if (name == QLatin1String("ReplaceStr"))
                Runtime->BindFunction(name, [](TScriptCall &c) {
                    // QString::replace changes the string in place, so it works on a copy and
                    // leaves the argument alone. It replaces all matches and respects case:
                    // 'a-b-c' with '-' and '+' gives 'a+b+c'.
                    c.ReturnStr(QString(c.Str(0)).replace(c.Str(1), c.Str(2)));
                });
            else if (name == QLatin1String("TryStrToFloat"))
                Runtime->BindFunction(name, [](TScriptCall &c) {
                    bool ok = false;
                    c.Var(1).D = c.Str(0).trimmed() == c.Str(0) ? c.Str(0).toDouble(&ok) : 0;
                    c.ReturnBool(ok);
                });
            else
                Runtime->BindFunction(name, [](TScriptCall &) {});
            break;
        }
        case TDeclKind::Variable: {
            auto o = std::make_unique<TScriptObject>();
            // For a variable, Owner names the class of the object and Text is the bare variable
            // name, so no pattern is needed.
            o->Class = Host.FindClass(owner);
            Runtime->BindObject(text, o.get());
            // The runtime was given the raw pointer, so FObjects keeps the object alive. Moving
            // the unique_ptr, or growth of the vector later, does not change the object's address.
            FObjects.push_back(std::move(o));
            break;
        }
        case TDeclKind::Class:
            // A class needs its own binding because a script may only name it, as in a variable
            // declaration, without calling a method; Unbound would list it otherwise.
            Runtime->BindClass(text);
            break;
        // Nothing is bound for these kinds. A pointer variable therefore has no storage here; a
        // test that needs some calls BindPointer itself.
        case TDeclKind::Pointer:
        case TDeclKind::Constant:
        case TDeclKind::Type:
            break;
        }
    }
    // A script that loops for ever ends with a step limit fault instead of hanging the tests.
    Runtime->SetStepLimit(1000000);
}

TRunHost::~TRunHost() = default;

TRunResult TRunHost::Run(const QString &text) {
    TRunResult r;
    Lines.clear();
    const auto compiled = CompileScript(text, Host);
    // A failed compile returns early with only the first message; Compiled and Ok stay false and
    // Lines stays empty. front() relies on there being at least one message whenever there is no
    // program.
    if (!compiled.Program) {
        r.CompileMessage = compiled.Messages.front().AsString();
        return r;
    }
    r.Compiled = true;
    r.Ok = Runtime->Run(*compiled.Program, &r.Error);
    // Copied whether or not the run succeeded, so a script that faults still shows what it wrote
    // before the fault.
    r.Lines = Lines;
    // Asked after the run has ended, so it counts the objects that neither the script nor the
    // runtime's own clean-up has freed.
    r.LeftObjects = Runtime->LiveObjects();
    return r;
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Successful cases leave out the last three fields. In the failing ones, line and
// column count from 1 and point at the element at fault: in "  i := i div j;" column 10 is the
// operator, in "  a[i] := 1;" column 5 is the index, and in "  L.Add('x');" column 5 is the method
// name.
const std::vector<TRunCase> &RunScripts() {
    // The expected text has to follow from the script by hand. In "loops" the odd numbers up to 10
    // add up to 25, taking off 7 at a time gives 18, 11, 4 and -3, where Break leaves the loop,
    // and adding 2 at a time from -3 first reaches the limit at 9.
    static const std::vector<TRunCase> cases = {
        {"rounding and integer division",
         "begin\n  LOG.Information(IntToStr(Round(2.5)) + ' ' + IntToStr(Round(3.5)) + ' ' +\n"
         "    IntToStr(Round(-2.5)) + ' ' + IntToStr(Round(2.4999)));\n"
         "  LOG.Information(IntToStr(-7 div 2) + ' ' + IntToStr(-7 mod 2) + ' ' + IntToStr(7 mod "
         "-2));\n  LOG.Information(IntToStr(Trunc(-2.7)));\nend.",
         "2 4 -2 2\n-3 -1 1\n-2"},
        {"copy past the end",
         "var s: string;\nbegin\n  s := 'abcdef';\n  LOG.Information(Copy(s, 4, 10) + '|' + Copy(s, "
         "7, 1) + '|' + Copy(s, 0, 2) + '|' + Copy(s, 2, -1) + '|');\n"
         "  LOG.Information(IntToStr(Pos('cd', s)) + ' ' + IntToStr(Pos('x', s)));\n"
         "  Delete(s, 2, 2);\n  Insert('XY', s, 3);\n  LOG.Information(s);\nend.",
         "def||ab||\n3 0\nadXYef"},
        {"comma text quoting",
         "var L: TStringList;\nbegin\n  L := TStringList.Create;\n  L.Add('a b');\n  "
         "L.Add('c,d');\n  L.Add('e\"f');\n  L.Add('g');\n  L.Add('');\n"
         "  LOG.Information(L.CommaText);\n  L.CommaText := 'x,\"y z\",w';\n"
         "  LOG.Information(IntToStr(L.Count) + ' ' + L[1]);\n  L.Free;\nend.",
         "\"a b\",\"c,d\",\"e\"\"f\",g,\n3 y z"},
        {"floats as text",
         "var d: Double;\nbegin\n  d := 10 * 2.2046;\n  LOG.Information(FloatToStr(d));\n"
         "  LOG.Information(FloatToStr(0.1 + 0.2) + ' ' + FloatToStr(1 / 3) + ' ' + "
         "FloatToStr(2.5));\n  LOG.Information(FloatToStr(1e20) + ' ' + FloatToStr(-1.5e-7));\nend.",
         "22.046\n0.3 0.333333333333333 2.5\n1E20 -1.5E-7"},
        {"format",
         "begin\n  LOG.Information(Format('%d|%5d|%-5d|%.3d', [42, 42, 42, 7]));\n"
         "  LOG.Information(Format('%x %s %.2f %f', [255, 'ab', 3.14159, 2.5]));\n"
         "  LOG.Information(Format('%8.3f|%s%%|%3s|', [-1.5, 'a', 'b']));\nend.",
         "42|   42|42   |007\nFF ab 3.14 2.50\n  -1.500|a%|  b|"},
        {"string list values and sort",
         "var L: TStringList;\nbegin\n  L := TStringList.Create;\n  try\n    L.Add('b=2');\n"
         "    L.Add('a=1');\n    L.Values['c'] := '3';\n    L.Values['b'] := '5';\n    L.Sort;\n"
         "    LOG.Information(IntToStr(L.Count) + ' ' + L[0] + ' ' + L[1]);\n"
         "    LOG.Information(L.Values['a'] + L.Names[1] + IntToStr(L.IndexOf('c=3')));\n"
         "  finally\n    L.Free;\n  end;\nend.",
         "3 a=1 b=5\n1b2"},
        {"records are copied and dynamic arrays shared",
         "type TPoint = record X, Y: Integer; end;\nvar p, q: TPoint; a, b: array of Integer;\n"
         "  s1, s2: array[1..2] of string;\nbegin\n  p.X := 1;\n  q := p;\n  q.X := 2;\n"
         "  SetLength(a, 2);\n  b := a;\n  b[0] := 5;\n  s1[1] := 'x';\n  s2 := s1;\n  s2[1] := "
         "'y';\n"
         "  LOG.Information(IntToStr(p.X) + IntToStr(q.X) + IntToStr(a[0]) + s1[1] + s2[1]);\nend.",
         "125xy"},
        {"sets and enumerations",
         "type TColor = (clRed, clGreen, clBlue);\nvar cs: set of TColor; c: TColor; s: string;\n"
         "begin\n  cs := [clRed];\n  Include(cs, clBlue);\n  s := '';\n"
         "  for c := clRed to clBlue do\n    if c in cs then s := s + IntToStr(Ord(c));\n"
         "  if 'q' in ['a'..'z'] then s := s + 'L';\n  if not (clGreen in cs) then s := s + "
         "'N';\n  LOG.Information(s);\nend.",
         "02LN"},
        {"exceptions and finally",
         "var s: string;\nbegin\n  s := '';\n  try\n    try\n      s := s + 'a';\n"
         "      raise Exception.Create('boom');\n    finally\n      s := s + 'f';\n    end;\n"
         "  except\n    on E: Exception do s := s + E.Message;\n  end;\n  try\n    "
         "s := s + IntToStr(StrToInt('x'));\n  except\n    s := s + '!';\n  end;\n"
         "  LOG.Information(s);\nend.",
         "afboom!"},
        {"loops",
         "var i, n: Integer;\nbegin\n  n := 0;\n  for i := 10 downto 1 do\n    if i mod 2 = 0 "
         "then Continue else n := n + i;\n  while n > 0 do\n  begin\n    n := n - 7;\n    if n < "
         "3 then Break;\n  end;\n  repeat\n    Inc(n, 2);\n  until n >= 9;\n"
         "  LOG.Information(IntToStr(n));\nend.",
         "9"},
        {"routines",
         "function Fact(N: Integer): Int64;\nbegin\n  if N <= 1 then Exit(1);\n  Result := N * "
         "Fact(N - 1);\nend;\n\nprocedure Twice(var N: Integer; out M: Integer);\nbegin\n  N := N "
         "* 2;\n  M := N + 1;\nend;\n\nvar a, b: Integer;\nbegin\n  a := 3;\n  Twice(a, b);\n"
         "  LOG.Information(IntToStr(Fact(15)) + ' ' + IntToStr(a) + ' ' + IntToStr(b));\nend.",
         "1307674368000 6 7"},
        {"characters and strings",
         "var s: string; c: Char;\nbegin\n  s := 'hello';\n  s[1] := 'J';\n  c := s[2];\n"
         "  Inc(c);\n  LOG.Information(s + c + IntToStr(Length(s)) + UpperCase(Trim('  x ')));\n"
         "  LOG.Information(IntToHex(255, 4) + StringOfChar('-', 3) + Chr(Ord('A') + 2) + "
         "QuotedStr('it''s'));\nend.",
         "Jellof5X\n00FF---C'it''s'"},
        {"dates",
         "var d: TDateTime;\nbegin\n  d := EncodeDate(2024, 3, 4);\n"
         "  LOG.Information(FormatDateTime('yyyy-mm-dd', d) + ' ' + IntToStr(DayOfWeek(d)));\n"
         "  LOG.Information(FormatDateTime('dddd, mmmm d, yyyy', IncDay(d, 27)));\nend.",
         "2024-03-04 2\nSunday, March 31, 2024"},
        {"streams",
         "var S: TStringStream; M: TMemoryStream;\nbegin\n  S := TStringStream.Create('abc');\n"
         "  M := TMemoryStream.Create;\n  M.CopyFrom(S, 0);\n  LOG.Information(IntToStr(Ord(M.Size = "
         "S.Size)) + ' ' + S.DataString);\n  M.Free;\n  S.Free;\nend.",
         "1 abc"},
        {"index out of range",
         "var a: array[1..3] of Integer; i: Integer;\nbegin\n  i := 4;\n  LOG.Information('before');\n"
         "  a[i] := 1;\n  LOG.Information('after');\nend.",
         "before", "Range check error", 5, 5},
        {"string index out of range",
         "var s: string; i: Integer;\nbegin\n  s := 'ab';\n  i := 3;\n  if s[i] = 'x' then ;\nend.",
         "", "Range check error", 5, 8},
        {"dynamic array index out of range",
         "var a: array of Integer;\nbegin\n  SetLength(a, 2);\n  a[2] := 1;\nend.", "",
         "Range check error", 4, 5},
        {"division by zero",
         "var i, j: Integer;\nbegin\n  i := 1;\n  j := 0;\n  i := i div j;\nend.", "",
         "Division by zero", 5, 10},
        {"nil object",
         "var L: TStringList;\nbegin\n  L := nil;\n  L.Add('x');\nend.", "",
         "Access violation", 4, 5},
        {"conversion error",
         "var i: Integer;\nbegin\n  i := StrToInt('12x');\nend.", "", "not a valid integer", 3,
         8},
        {"list index out of bounds",
         "var L: TStringList;\nbegin\n  L := TStringList.Create;\n  try\n    LOG.Information(L[0]);\n"
         "  finally\n    L.Free;\n  end;\nend.",
         "", "List index", 5, 22},
        {"uncaught script exception",
         "begin\n  LOG.Information('one');\n  raise Exception.Create('stop here');\nend.", "one",
         "stop here", 3, 3},
    };
    return cases;
}

} // namespace ScriptTest
