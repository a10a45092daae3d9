/*
 * Tests the script compiler by compiling short texts against a TScriptHost and checking either the
 * resulting program or the message that refused it. Most tests share one host filled with the test
 * declarations, while those that depend on particular declarations build their own. Tables of
 * cases go through ExpectCases, which treats an empty error text as a script that must compile.
 * Later tests look into the compiled tree, register declarations from text and switch whole units
 * of names on or off. No script is run here; only the outcome of compiling counts.
 */
#include "ScriptTestCases.h"

#include "Script/ScriptCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Script;

namespace {

// Fills the shared host once, through the initialiser of the second static, which therefore has to
// follow the host. The result of Declare is not examined here, because
// TheTestDeclarationsAllRegister checks it on a host of its own. Callers get a const reference, so
// one test cannot add declarations that another would see.
const TScriptHost &CompilerTestHost() {
    static TScriptHost host;
    static const bool declared = ScriptTest::Declare(host);
    Q_UNUSED(declared);
    return host;
}

// Sorted, so that a comparison does not depend on the order in which the compiler recorded the
// uses.
QStringList UsedNames(const TScriptProgram &program) {
    QStringList names;
    for (const auto &u : program.HostUses)
        names << u.Name;
    names.sort();
    return names;
}

// Checks both outcomes from one table. An empty Error means a program and no messages at all;
// otherwise there must be no program and exactly one message with the given text and position.
// Error is dereferenced to test for emptiness, so it must not be null.
void ExpectCases(const std::vector<ScriptTest::TScriptCase> &cases) {
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const auto result = CompileScript(QString::fromUtf8(c.Text), CompilerTestHost());
        if (!*c.Error) {
            EXPECT_TRUE(result.Program);
            // Reports each message as a failure of its own, so the log shows why a good script was
            // refused.
            for (const auto &m : result.Messages)
                ADD_FAILURE() << m.AsString().toStdString();
            continue;
        }
        EXPECT_FALSE(result.Program);
        // An ASSERT leaves this helper, so after a wrong number of messages the remaining cases of
        // the table are not run. It also guards the front() call below.
        ASSERT_EQ(result.Messages.size(), 1u);
        const TScriptMessage &m = result.Messages.front();
        EXPECT_EQ(m.Kind, "Error");
        EXPECT_EQ(m.Module, "");
        EXPECT_EQ(m.Text, QString::fromUtf8(c.Error));
        EXPECT_EQ(m.Line, c.Line);
        EXPECT_EQ(m.Column, c.Column);
    }
}

TEST(ScriptCompilerTest, TheTestDeclarationsAllRegister) {
    // A fresh host, so LastError can only come from these declarations.
    TScriptHost host;
    EXPECT_TRUE(ScriptTest::Declare(host)) << host.LastError().AsString().toStdString();
}

TEST(ScriptCompilerTest, ScriptsOfEveryConstructCompile) {
    ExpectCases(ScriptTest::GoodScripts());
}

TEST(ScriptCompilerTest, AFaultStopsTheCompileWithOneMessage) {
    ExpectCases(ScriptTest::BadScripts());
}

TEST(ScriptCompilerTest, ConstructsOutsideTheSubsetAreRefusedByName) {
    ExpectCases(ScriptTest::UnsupportedScripts());
}

TEST(ScriptCompilerTest, LexicalFaultsAreMessagesToo) {
    // Lines and columns count from 1. An unterminated comment is reported where it opens, not
    // where the text ends: in "begin (* open" that is column 7. The large integer has twenty
    // digits, more than Int64 can hold, and an empty text is refused at 1:1.
    ExpectCases({
        {"unterminated comment", "begin\n  { open\nend.", "Unterminated comment", 2, 3},
        {"unterminated paren comment", "begin (* open\nend.", "Unterminated comment", 1, 7},
        {"bad character constant", "var s: string;\nbegin\n  s := #;\nend.",
         "Invalid character constant", 3, 8},
        {"integer too large", "var n: Int64;\nbegin\n  n := 99999999999999999999;\nend.",
         "Integer constant too large", 3, 8},
        {"lone dollar", "begin\n  $;\nend.", "Illegal character '$'", 2, 3},
        {"empty text", "", "'begin' expected", 1, 1},
    });
}

TEST(ScriptCompilerTest, MessagesReadAsTheEngineShowsThem) {
    const auto result = CompileScript(QStringLiteral("begin\n  Foo;\nend."), CompilerTestHost());
    ASSERT_EQ(result.Messages.size(), 1u);
    // The module is empty for a plain script and leaves no trace in the text; the position reads
    // as line:column.
    EXPECT_EQ(result.Messages.front().AsString(), "[Error] (2:3): Unknown identifier 'Foo'");
}

TEST(ScriptCompilerTest, ColumnsCountCharactersAndStringsKeepNonAscii) {
    // a non-ASCII string value survives whole, and columns after it count characters
    const QString text =
        QStringLiteral("var s: string;\nbegin\n  s := '\u00fc\u00fc \u2603'; Foo;\nend.");
    const auto bad = CompileScript(text, CompilerTestHost());
    ASSERT_EQ(bad.Messages.size(), 1u);
    // The opening quote is at column 8, the four characters of the string at 9 to 12, the closing
    // quote at 13 and the semicolon at 14, so Foo starts at 16. Counting UTF-8 bytes would give
    // 20.
    EXPECT_EQ(bad.Messages.front().Column, 16);

    const auto good = CompileScript(
        QStringLiteral("var s: string;\nbegin\n  s := 'Gr\u00f6\u00dfe \u2603' + #$00E9;\nend."),
        CompilerTestHost());
    ASSERT_TRUE(good.Program);
    const TScriptStmt &assign = *good.Program->Main->Body.at(0);
    ASSERT_EQ(assign.Kind, TScriptStmtKind::Assign);
    // The string literal and the character code are joined during compilation, so the right side
    // is a single constant and not an addition. Exprs[0] is the target of an assignment and
    // Exprs[1] its value.
    ASSERT_EQ(assign.Exprs[1]->Kind, TScriptExprKind::Constant);
    EXPECT_EQ(assign.Exprs[1]->Value.toString(), QStringLiteral("Gr\u00f6\u00dfe \u2603\u00e9"));
}

TEST(ScriptCompilerTest, NamesIgnoreCase) {
    // Varies the case of keywords, a type, a script variable, a host variable and member names,
    // and spells the same variable in three ways.
    const auto result = CompileScript(
        QStringLiteral("VAR Files: tstringlist;\nBEGIN\n  files := TStringList.create;\n  "
                       "FILES.add('a');\n  ftp.DISCONNECT;\n  files.FREE;\nEnd."),
        CompilerTestHost());
    EXPECT_TRUE(result.Program);
}

TEST(ScriptCompilerTest, TheProgramListsTheHostDeclarationsItUses) {
    const auto result =
        CompileScript(QStringLiteral("begin\n  if FTP.Connected then\n    "
                                     "LOG.Information(ReplaceStr('a', 'b', ftANSIX12271));\nend."),
                      CompilerTestHost());
    ASSERT_TRUE(result.Program);
    // Variables and functions are listed by their plain name, members as class and member joined
    // by a dot. The constant ftANSIX12271 is used by the script too but does not appear in the
    // list.
    EXPECT_EQ(UsedNames(*result.Program),
              QStringList({"FTP", "LOG", "ReplaceStr", "TEDIClientScriptPlugInFTPExecute.Connected",
                           "TEDIClientScriptPlugInLogExecute.Information"}));
}

TEST(ScriptCompilerTest, TheCompiledTreeResolvesNamesSlotsAndOverloads) {
    const auto result = CompileScript(
        QStringLiteral("const K = 2 * 10 + 1;\n"
                       "var G: Integer; SL: TStringList; R: string;\n"
                       "function Twice(A: Integer; var B: string): Integer;\n"
                       "var L: Double;\nbegin\n  L := A;\n  Result := A * K;\nend;\n"
                       "begin\n  G := K;\n  R := HTTP.Post('u', SL);\n  Y := X * 2;\nend."),
        CompilerTestHost());
    ASSERT_TRUE(result.Program);
    const TScriptProgram &p = *result.Program;
    ASSERT_EQ(p.Globals.size(), 3u);
    EXPECT_EQ(p.Globals[1].Type->Class->Name, "TStringList");

    // the routine's frame: parameters, Result, then locals
    ASSERT_EQ(p.Routines.size(), 1u);
    const TScriptRoutine &r = *p.Routines.front();
    EXPECT_EQ(r.Params[1].Mode, TScriptParamMode::Var);
    // Slots are numbered from 0 through the frame: A is 0, B is 1, Result is 2 and the local L is
    // 3. ResultSlot therefore equals the number of parameters.
    EXPECT_EQ(r.ResultSlot(), 2);
    ASSERT_EQ(r.Locals.size(), 1u);
    // The statement L := A, which shows a local slot on the left and an implicit conversion on the
    // right.
    const TScriptStmt &toLocal = *r.Body->Body.at(0);
    EXPECT_EQ(toLocal.Exprs[0]->Slot, 3);
    EXPECT_FALSE(toLocal.Exprs[0]->Global);
    EXPECT_EQ(toLocal.Exprs[1]->Kind, TScriptExprKind::Convert); // Integer to Double

    const auto &main = p.Main->Body;
    // constants are folded
    ASSERT_EQ(main.at(0)->Exprs[1]->Kind, TScriptExprKind::Constant);
    // K is 2 * 10 + 1, so the assignment holds 21 itself and no reference to the constant.
    EXPECT_EQ(main.at(0)->Exprs[1]->Value.toLongLong(), 21);
    // the overload whose parameter matches the argument
    const TScriptExpr &post = *main.at(1)->Exprs[1];
    ASSERT_EQ(post.Kind, TScriptExprKind::Call);
    // Params leaves out Self while Args includes it, so Params[1] belongs to Args[2], the string
    // list SL.
    EXPECT_EQ(post.Routine->Params[1].Type->Name, "TStringList");
    EXPECT_EQ(post.Args.size(), 3u); // Self first
    // pointer-bound host variables
    const TScriptExpr &target = *main.at(2)->Exprs[0];
    ASSERT_EQ(target.Kind, TScriptExprKind::HostVariable);
    EXPECT_TRUE(target.HostVar->Pointer);
    // The script declares neither X nor Y, so both names can only come from the host.
    EXPECT_EQ(target.HostVar->Name, "Y");
}

TEST(ScriptCompilerTest, WithoutTheHostDeclarationsTheirNamesAreUnknown) {
    // Holds none of the test declarations, so the same FTP.Connected that compiles against the
    // shared host fails at its first name.
    TScriptHost bare;
    const auto result =
        CompileScript(QStringLiteral("begin\n  if FTP.Connected then ;\nend."), bare);
    ASSERT_EQ(result.Messages.size(), 1u);
    EXPECT_EQ(result.Messages.front().Text, "Unknown identifier 'FTP'");
}

TEST(ScriptCompilerTest, LongElseIfChainsCompile) {
    QString text = QStringLiteral("var i, n: Integer;\nbegin\n  ");
    // Each else holds the next if, so the chain is 150 statements deep in the grammar although it
    // reads as flat. The limit tested in DeepNestingGivesAMessage must leave room for it. A single
    // arg call fills both %1 marks.
    for (int k = 0; k < 150; ++k)
        text += QStringLiteral("if i = %1 then n := %1 else\n  ").arg(k);
    text += QStringLiteral("n := -1;\nend.");
    const auto result = CompileScript(text, CompilerTestHost());
    for (const auto &m : result.Messages)
        ADD_FAILURE() << m.AsString().toStdString();
}

TEST(ScriptCompilerTest, DeepNestingGivesAMessage) {
    // The three texts nest through parentheses, begin blocks and if statements, so the limit has
    // to hold on each of these routes. Apart from their depth they are well formed, which leaves
    // nesting as the only reason to refuse them.
    const int depth = 10000;
    const QString parens = QStringLiteral("var i: Integer;\nbegin\n  i := ") + QString(depth, '(') +
                           '1' + QString(depth, ')') + QStringLiteral(";\nend.");
    QString blocks = QStringLiteral("begin\n");
    for (int i = 0; i < depth; ++i)
        blocks += QStringLiteral("begin ");
    for (int i = 0; i < depth; ++i)
        blocks += QStringLiteral("end; ");
    blocks += QStringLiteral("\nend.");
    QString ifs = QStringLiteral("begin\n");
    for (int i = 0; i < depth; ++i)
        ifs += QStringLiteral("if True then ");
    ifs += QStringLiteral(";\nend.");
    for (const QString &text : {parens, blocks, ifs}) {
        const auto result = CompileScript(text, CompilerTestHost());
        EXPECT_FALSE(result.Program);
        ASSERT_EQ(result.Messages.size(), 1u);
        EXPECT_EQ(result.Messages.front().Text, "Nesting too deep");
    }
}

// ---------------------------------------------------------------- declarations by text

struct TDeclCase {
    ScriptTest::TDeclKind Kind;
    // The class a method or property is added to, empty for the other kinds. It is also the module
    // expected in the error, with "Host" standing in when empty.
    const char *Owner;
    const char *Text;
    const char *Error; // empty: registered
    // Position of the fault within Text, counted from 1; not looked at when the declaration
    // registers.
    int Line;
    int Column;
};

TEST(ScriptCompilerTest, DeclarationTextsRegisterOrAreRefusedWhole) {
    using K = ScriptTest::TDeclKind;
    // The order matters, since all cases go to one host. The second Get and the second Fmt are
    // duplicates only because the earlier ones registered, while the two Post methods coexist
    // because they are marked overload. Columns point at the offending token: in "function
    // Get(FileName: string: boolean;" the second colon is character 30.
    const TDeclCase cases[] = {
        {K::Method, "TDeclTest", "function Get(FileName, Dest: string): boolean", "", 0, 0},
        {K::Method, "TDeclTest",
         "function Post(const URL: string; Stream: TStream): string; overload;", "", 0, 0},
        {K::Method, "TDeclTest",
         "function Post(const URL: string; S: TStringList): string; overload", "", 0, 0},
        {K::Method, "TDeclTest", "constructor Create;", "", 0, 0},
        {K::Property, "TDeclTest", "property Items[Index: Integer]: TDeclTest read write; default;",
         "", 0, 0},
        {K::Property, "TDeclTest", "property Count: Integer read", "", 0, 0},
        {K::Function, "", "function Fmt(const F: string; const Args: array of const): string;", "",
         0, 0},
        {K::Constant, "", "ftPlainText = 'D0DADAA369584EB0B3B71B0D782D7EFB'", "", 0, 0},
        {K::Constant, "", "Limit: Integer = 10;", "", 0, 0},
        {K::Constant, "", "Half = 1 / 2", "", 0, 0},
        {K::Type, "", "TRemit = record Filename, FileType, Compression: string; end", "", 0, 0},
        {K::Type, "", "TKind = (kA, kB);", "", 0, 0},
        {K::Method, "TDeclTest", "function Get(FileName: string: boolean;", "')' expected", 1, 30},
        {K::Method, "TDeclTest", "procedure P(X: TNoSuch);", "Unknown identifier 'TNoSuch'", 1, 16},
        {K::Method, "TNoClass", "procedure P;", "Unknown identifier 'TNoClass'", 1, 1},
        {K::Method, "TDeclTest", "function Get(A: string): boolean;", "Duplicate identifier 'Get'",
         1, 10},
        {K::Function, "", "procedure P; extra", "End of declaration expected", 1, 14},
        {K::Function, "", "function Fmt(const F: string): string;", "Duplicate identifier 'Fmt'", 1,
         10},
        {K::Function, "", "procedure Q(A: array of const); forward", "End of declaration expected",
         1, 33},
        {K::Property, "TDeclTest", "property P: Integer;", "'read' expected", 1, 20},
        {K::Constant, "", "X2 = ", "Unexpected end of file", 1, 6},
        {K::Type, "", "TBad = class end", "'class' is not supported in scripts", 1, 8},
        {K::Type, "", "TKind2 = (kX, kY", "')' expected", 1, 17},
    };
    TScriptHost host;
    // Owner of the methods and properties below; a declaration for a class that was not added,
    // such as TNoClass, is refused.
    ASSERT_TRUE(host.AddClass(QStringLiteral("TDeclTest")));
    for (const TDeclCase &c : cases) {
        SCOPED_TRACE(c.Text);
        const QString owner = QString::fromLatin1(c.Owner);
        const QString text = QString::fromLatin1(c.Text);
        bool ok = false;
        switch (c.Kind) {
        case K::Method:
            ok = host.AddMethod(owner, text);
            break;
        case K::Property:
            ok = host.AddProperty(owner, text);
            break;
        case K::Function:
            ok = host.AddFunction(text);
            break;
        case K::Constant:
            ok = host.AddConstant(text);
            break;
        case K::Type:
            ok = host.AddType(text);
            break;
        default:
            // A kind not handled above leaves ok false, so a case that expects to register would
            // fail and not pass unnoticed.
            break;
        }
        EXPECT_EQ(ok, !*c.Error);
        if (!*c.Error)
            continue;
        EXPECT_EQ(host.LastError().Text, QString::fromLatin1(c.Error));
        EXPECT_EQ(host.LastError().Line, c.Line);
        EXPECT_EQ(host.LastError().Column, c.Column);
        EXPECT_EQ(host.LastError().Module, owner.isEmpty() ? QStringLiteral("Host") : owner);
    }
    EXPECT_FALSE(host.AddRegisteredVariable(QStringLiteral("V1"), QStringLiteral("TNoSuch")));
    // Integer is a known type, yet a registered variable of it is refused, while the class
    // TDeclTest is accepted. AddPointerVariable below does take a plain Int64.
    EXPECT_FALSE(host.AddRegisteredVariable(QStringLiteral("V2"), QStringLiteral("Integer")));
    ASSERT_TRUE(host.AddRegisteredVariable(QStringLiteral("D"), QStringLiteral("TDeclTest")));
    // Differs from D only in case, which makes it a duplicate.
    EXPECT_FALSE(host.AddRegisteredVariable(QStringLiteral("d"), QStringLiteral("TDeclTest")));
    ASSERT_TRUE(host.AddPointerVariable(QStringLiteral("N"), QStringLiteral("Int64")));

    // what registered is usable; what was refused, even in part, is unknown to scripts
    const auto good = CompileScript(
        QStringLiteral("var K: TKind; R: TRemit; s: string; T: TDeclTest;\n"
                       "begin\n  K := kB;\n  R.Compression := ftPlainText;\n"
                       "  s := D.Post('u', TStringList.Create) + Fmt('%d', [Limit, N]);\n"
                       "  T := TDeclTest.Create;\n  T := D[D.Count];\n  D.Items[0] := T;\nend."),
        host);
    // The script reaches the accepted declarations together: D.Post needs the TStringList
    // overload, Fmt takes a constant and a pointer variable in its open array, and D[D.Count]
    // works through the default property Items.
    for (const auto &m : good.Messages)
        ADD_FAILURE() << m.AsString().toStdString();
    // Each attempt to declare P on TDeclTest was refused, so the name must not have been left
    // behind.
    const auto refused = CompileScript(QStringLiteral("begin\n  D.P;\nend."), host);
    ASSERT_EQ(refused.Messages.size(), 1u);
    EXPECT_EQ(refused.Messages.front().Text, "Unknown identifier 'P'");
    // kX was read before the missing parenthesis of TKind2 was noticed, so this shows that a type
    // refused halfway leaves no enumeration values.
    const auto partial =
        CompileScript(QStringLiteral("var i: Integer;\nbegin\n  i := Ord(kX);\nend."), host);
    ASSERT_EQ(partial.Messages.size(), 1u);
    EXPECT_EQ(partial.Messages.front().Text, "Unknown identifier 'kX'");
}

TEST(ScriptCompilerTest, HostDeclarationsShadowTheLanguagesOwn) {
    // a host's Pos with other parameters replaces the standard one for its scripts
    TScriptHost host;
    ASSERT_TRUE(host.AddFunction(
        QStringLiteral("function Pos(const SubStr, S: string; From: Integer): Integer;")));
    const auto result =
        CompileScript(QStringLiteral("var i: Integer;\nbegin\n  i := Pos('a', 'b');\nend."), host);
    // Two arguments suit the standard Pos but not the host's, which takes three. The error shows
    // that the host's version replaces the standard one and is not added as an overload.
    ASSERT_EQ(result.Messages.size(), 1u);
    EXPECT_EQ(result.Messages.front().Text, "Wrong number of parameters for 'Pos'");
}

TEST(ScriptCompilerTest, ArrayOfConstIsForHostRoutinesOnly) {
    // The host function Fmt may declare such a parameter, as the declaration test shows; a routine
    // written in the script may not.
    const auto result = CompileScript(
        QStringLiteral("procedure P(const A: array of const);\nbegin\nend;\nbegin\nend."),
        CompilerTestHost());
    ASSERT_EQ(result.Messages.size(), 1u);
    EXPECT_EQ(result.Messages.front().Text, "'array of const' is not supported in scripts");
    EXPECT_EQ(result.Messages.front().Line, 1);
}

} // namespace

namespace {

// A host declares the Classes and DateUtils units only when asked; the file access of the
// Classes unit comes apart, so an engine can leave it out.
TEST(ScriptHostUnits, EachUnitBringsItsOwnNames) {
    using namespace Script;
    const struct {
        const char *Text;
        // Bit mask of the units a script depends on; 0 means it must compile on any host.
        unsigned Needs;
    } uses[] = {
        {"var l: TStringList; begin l := TStringList.Create; l.Free; end.", suClasses},
        {"var m: TMemoryStream; begin m := TMemoryStream.Create; m.Free; end.", suStreams},
        {"var l: TStringList; begin l := TStringList.Create; l.LoadFromFile('x'); end.",
         suClasses | suFileAccess},
        {"var f: TFileStream; begin f := TFileStream.Create('x', fmOpenRead); end.",
         suStreams | suFileAccess},
        {"var d: TDateTime; begin d := IncDay(Now, 1); end.", suDateUtils},
        {"var s: string; begin s := IntToStr(Length('abc')); end.", 0},
    };
    for (const unsigned units : {0u, unsigned(suClasses), unsigned(suClasses | suStreams),
                                 unsigned(suDateUtils), unsigned(suAllUnits)}) {
        const TScriptHost host(units);
        EXPECT_EQ(host.Units(), units);
        for (const auto &u : uses) {
            // A script compiles only if all its units are present. Loading a list from a file
            // needs suClasses and suFileAccess, so with suClasses alone the masked value differs
            // from Needs and the compile must fail.
            const bool declared = (u.Needs & units) == u.Needs;
            EXPECT_EQ(bool(CompileScript(QString::fromLatin1(u.Text), host).Program), declared)
                << u.Text << " with units " << units;
        }
    }
}

} // namespace
