/*
 * Checks how the script engine replaces {name} tokens with values before compiling, and how it
 * reports compile and load errors. Each test makes its own engine, calls a form of CompileScript
 * and then reads the message container, the PSScript component or the exception text. The
 * exception functions take no messages as arguments, so they need an earlier compile on the same
 * engine. A derived engine with a recording plug-in wrapper covers declarations that compile but
 * have no binding for the run. Positions and quoted names are expected in terms of the script
 * before replacement, with fixed cases first and generated ones last.
 */
#include "uZOLTScriptEngine.h"
#include "uZOLTScriptEnginePlugInInclude.h"

#include "Script/ScriptComponent.h"

#include "RTL/Strings.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>

namespace {

QStringList Lines(const TStrings &Strings) {
    QStringList Result;
    for (int i = 0; i < Strings.Count(); ++i)
        Result << Strings.Strings(i);
    return Result;
}

// Returns an empty list for no pairs, not null; a test that wants a null list has to pass nullptr
// itself.
std::unique_ptr<TStringList> Values(const QStringList &Pairs) {
    auto List = std::make_unique<TStringList>();
    for (const QString &Pair : Pairs)
        List->Add(Pair);
    return List;
}

// Declares one class with a method and a variable of it, noting the calls it gets.
class TThingWrapper : public TZOLTScriptEnginePlugInWrapper {
public:
    explicit TThingWrapper(QStringList &Calls)
        : FCalls(Calls) {}
    // Runs after CompileImport, which has declared the type TThing by the time the variable THING
    // of that type is registered here.
    void Compile(Script::TScriptComponent &Script) override {
        FCalls << QStringLiteral("Compile");
        Script.AddRegisteredVariable(QStringLiteral("THING"), QStringLiteral("TThing"));
    }
    void CompileImport(Script::TScriptHost &Compiler) override {
        FCalls << QStringLiteral("CompileImport");
        Compiler.AddClass(QStringLiteral("TThing"));
        // Only the declaration is given, with nothing to run behind it; that is enough to compile
        // a call of Go but not to load it.
        Compiler.AddMethod(QStringLiteral("TThing"), QStringLiteral("procedure Go;"));
    }

private:
    // Refers to the engine's list, so the wrapper must not outlive the engine.
    QStringList &FCalls;
};

class TThingEngine : public TdatZOLTScriptEngine {
public:
    TThingEngine() { FList.Add(std::make_unique<TThingWrapper>(Calls)); }
    // Declared before FList, so it is destroyed after the wrapper that holds a reference to it.
    QStringList Calls;

protected:
    // Hands out a member's address; the list stays the property of this engine.
    TZOLTScriptEnginePlugInWrapperList *NeedPlugInWrapperList() override { return &FList; }

private:
    TZOLTScriptEnginePlugInWrapperList FList;
};

const QString NoMessages = QStringLiteral(
    "Compile failed but no messages were reported.  LoadExec likely failed.  Check Execute "
    "imports of plugins for a problem.");

// Reads the script back from PSScript(), so the replaced text is checked whether or not it
// compiles.
TEST(ZOLTScriptEngine, TokensAreReplacedByNameWithoutRegardToCase) {
    struct TCase {
        const char *Name;
        QString Script;
        QStringList Values; // empty: no list
        // Chooses nullptr instead of the empty list Values would give; both must leave the script
        // unchanged.
        bool NullList;
        QString Compiled;
    };
    // The token stands without quotes, so a value meant as a string literal has to bring its own.
    const QString Plain = QStringLiteral("var s: string;\nbegin\n  s := {name};\nend.");
    // Lines are applied in order and see earlier results: Name turns {name} into {First} + {Last},
    // then the next two lines turn that into 'A' + 'B'.
    const TCase Cases[] = {
        {"no list", Plain, {}, true, Plain},
        {"an empty list", Plain, {}, false, Plain},
        {"lower case token, upper case name",
         Plain,
         {QStringLiteral("NAME='Smith'")},
         false,
         QStringLiteral("var s: string;\nbegin\n  s := 'Smith';\nend.")},
        {"a later line acts on an earlier value",
         Plain,
         {QStringLiteral("Name={First} + {Last}"), QStringLiteral("first='A'"),
          QStringLiteral("LAST='B'")},
         false,
         QStringLiteral("var s: string;\nbegin\n  s := 'A' + 'B';\nend.")},
        {"a token without a line stays",
         QStringLiteral("begin\n  {Other}\nend."),
         {QStringLiteral("Name=x")},
         false,
         QStringLiteral("begin\n  {Other}\nend.")},
    };
    for (const TCase &c : Cases) {
        SCOPED_TRACE(c.Name);
        TdatZOLTScriptEngine Engine;
        auto List = Values(c.Values);
        TZOLTCompilerMessageList Msgs;
        Engine.CompileScript(c.Script, &Msgs, c.NullList ? nullptr : List.get(), false);
        EXPECT_EQ(Engine.PSScript()->Script(), c.Compiled);
    }
    // the text form splits its lines
    TdatZOLTScriptEngine Engine;
    TStringList Msgs;
    // The line break must yield two entries. Taken as one, the value of name would run on into
    // other=1 and the script would not compile. The unused entry other does no harm.
    EXPECT_TRUE(Engine.CompileScript(Plain, &Msgs, QStringLiteral("name='x'\r\nother=1"), false));
    EXPECT_EQ(Msgs.Count(), 0);
}

TEST(ZOLTScriptEngine, MessagesCarryKindPositionAndText) {
    TdatZOLTScriptEngine Engine;
    const QString Script = QStringLiteral("var i: Integer;\nbegin\n  i := 1;\n    X := 2;\nend.");
    TZOLTCompilerMessageList Msgs;
    EXPECT_FALSE(Engine.CompileScript(Script, &Msgs, nullptr, true));
    ASSERT_EQ(Msgs.Count(), 1);
    // Refers into Msgs and is still used after the next compile, which is possible because that
    // one writes to Text.
    const TZOLTCompilerMessage &M = *Msgs.Items(0);
    EXPECT_EQ(M.Line, 4);
    EXPECT_EQ(M.Column, 5);
    EXPECT_EQ(M.ErrorType, QStringLiteral("Error"));
    EXPECT_EQ(M.ModuleName, QString());
    EXPECT_EQ(M.AsString(), QStringLiteral("[Error] (4:5): Unknown identifier 'X'"));

    TStringList Text;
    EXPECT_FALSE(Engine.CompileScript(Script, &Text, nullptr, false));
    EXPECT_EQ(Lines(Text), QStringList{M.AsString()});
    EXPECT_EQ(Engine.GenerateCompileExceptionMessage(),
              QStringLiteral("Compilation Error: \r\n[Error] (4:5): Unknown identifier 'X'"));
    // Without a container nothing is converted, the result stays.
    EXPECT_FALSE(Engine.CompileScript(Script, static_cast<TStrings *>(nullptr), nullptr, false));
}

// Separates the two stages: the compiler knows THING.Go through the wrapper, so Compiled() is
// true, while CompileScript still returns false because the load fails.
TEST(ZOLTScriptEngine, ADeclaredClassWithoutBindingCompilesButDoesNotLoad) {
    TThingEngine Engine;
    const QString Script = QStringLiteral("begin\n  THING.Go;\nend.");

    TZOLTCompilerMessageList Checked;
    // A false result can come with no messages at all in this mode, so an empty list does not mean
    // success.
    EXPECT_FALSE(Engine.CompileScript(Script, &Checked, nullptr, true));
    EXPECT_EQ(Checked.Count(), 0) << "compile only: the load is not reported";
    EXPECT_TRUE(Engine.PSScript()->Compiled());
    // Compared before the next compile, because the wrapper goes on adding to this list and
    // nothing clears it.
    EXPECT_EQ(Engine.Calls,
              (QStringList{QStringLiteral("CompileImport"), QStringLiteral("Compile")}));

    TZOLTCompilerMessageList Msgs;
    EXPECT_FALSE(Engine.CompileScript(Script, &Msgs, nullptr, false));
    ASSERT_EQ(Msgs.Count(), 1);
    // The load failure has no place in the script and is put at 1:1; its kind is ERROR in
    // capitals, unlike the compiler's Error.
    EXPECT_EQ(Msgs.Items(0)->AsString(), QStringLiteral("[ERROR] (1:1): ") + NoMessages);

    TStringList Text;
    EXPECT_FALSE(Engine.CompileScript(Script, &Text, nullptr, false));
    // A string list gets the bare text here, without the kind and position that compiler messages
    // carry.
    EXPECT_EQ(Lines(Text), QStringList{NoMessages});
    EXPECT_EQ(Engine.GenerateCompileExceptionMessage(),
              QStringLiteral("Compilation Error: \r\n") + NoMessages);

    // once the run side binds it, the script loads
    Engine.PSScript()->IsBound = [](const Script::TScriptHostUse &) { return true; };
    // The function set above accepts every use, so the same engine and script now get through the
    // load.
    EXPECT_TRUE(Engine.CompileScript(Script, &Text, nullptr, false));
    EXPECT_TRUE(Engine.PSScript()->Program());

    // the base engine has no such declarations
    TdatZOLTScriptEngine Base;
    TStringList BaseMsgs;
    EXPECT_FALSE(Base.CompileScript(Script, &BaseMsgs, nullptr, true));
    EXPECT_EQ(Lines(BaseMsgs),
              QStringList{QStringLiteral("[Error] (2:3): Unknown identifier 'THING'")});
}

TEST(ZOLTScriptEngine, RaiseCompileExceptionPutsTheCustomMessageFirst) {
    TdatZOLTScriptEngine Engine;
    TStringList Msgs;
    // Leaves the failed compile behind that both exceptions below report.
    Engine.CompileScript(QStringLiteral("begin\n  X;\nend."), &Msgs, nullptr, false);
    const QString Report =
        QStringLiteral("Compilation Error: \r\n[Error] (2:3): Unknown identifier 'X'");
    try {
        // With an empty custom message the report stands alone, without a leading blank line.
        Engine.RaiseCompileException(QString());
        // Reached only if nothing was thrown; without it a missing exception would go unnoticed.
        FAIL();
    } catch (const EZOLTScriptEngineExecuteException &E) {
        EXPECT_EQ(E.Message(), Report);
    }
    try {
        Engine.RaiseCompileException(QStringLiteral("Profile 'Lab' has a bad script"));
        FAIL();
    } catch (const EZOLTScriptEngineExecuteException &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Profile 'Lab' has a bad script\r\n\r\n") + Report);
    }
}

// The compiler sees the text after replacement; the author sees his own.
TEST(ZOLTScriptEngine, PositionsAndQuotesReferToTheScriptAsWritten) {
    struct TCase {
        const char *Name;
        QString Script;
        QString Values;
        // A name that comes wholly or partly from a value is shown as its token, spelled as in the
        // script, so {pwd} keeps its lower case. A name typed by the author is quoted even if it
        // equals a value.
        QString Message;
    };
    const TCase Cases[] = {
        {"an error two lines below a value with two line breaks",
         QStringLiteral("var s: string;\nbegin\n  s := {Text};\n  Y := 1;\nend."),
         QStringLiteral("Text='a' +\n  'b' +\n  'c'"),
         QStringLiteral("[Error] (4:3): Unknown identifier 'Y'")},
        {"an error after a value on the same line",
         QStringLiteral("var s: string;\nbegin\n  s := {Text}; Y := 1;\nend."),
         QStringLiteral("Text='a long value'"),
         QStringLiteral("[Error] (3:16): Unknown identifier 'Y'")},
        {"an error inside a value points at its token and does not quote it",
         QStringLiteral("var s: string;\nbegin\n  s := 'user';\n  s := {PWD};\nend."),
         QStringLiteral("PWD=s3cret"), QStringLiteral("[Error] (4:8): Unknown identifier '{PWD}'")},
        {"a name made of a value and written text", QStringLiteral("begin\n  {pwd}X := 1;\nend."),
         QStringLiteral("PWD=s3cret"), QStringLiteral("[Error] (2:3): Unknown identifier '{pwd}'")},
        {"a piece of a value", QStringLiteral("begin\n  {PWD} := 1;\nend."),
         QStringLiteral("PWD=top secret"),
         QStringLiteral("[Error] (2:3): Unknown identifier '{PWD}'")},
        {"a name the author wrote himself is quoted",
         QStringLiteral("var s: string;\nbegin\n  s := {PWD};\n  s3cret := s;\nend."),
         QStringLiteral("PWD='s3cret'"),
         QStringLiteral("[Error] (4:3): Unknown identifier 's3cret'")},
    };
    for (const TCase &c : Cases) {
        SCOPED_TRACE(c.Name);
        TdatZOLTScriptEngine Engine;
        TStringList Values;
        // Add keeps the text as one entry, where SetText would split it and cut the value after
        // its first line.
        Values.Add(c.Values); // a value may hold line breaks
        TZOLTCompilerMessageList Msgs;
        EXPECT_FALSE(Engine.CompileScript(c.Script, &Msgs, &Values, true));
        ASSERT_EQ(Msgs.Count(), 1);
        // Converted to std::string so that a mismatch is printed as readable text.
        EXPECT_EQ(Msgs.Items(0)->AsString().toStdString(), c.Message.toStdString());
    }

    // nothing the author sees carries the value
    TdatZOLTScriptEngine Engine;
    const QString Script = QStringLiteral("begin\n  {PWD};\nend.");
    TStringList Msgs;
    Engine.CompileScript(Script, &Msgs, QStringLiteral("PWD=s3cret"), false);
    TStringList Values;
    Values.SetText(QStringLiteral("PWD=s3cret"));
    TZOLTCompilerMessageList List;
    // Uses the value inside an expression this time. The exception texts read below belong to this
    // compile, while Msgs still holds the messages of the first.
    Engine.CompileScript(QStringLiteral("var i: Integer;\nbegin\n  i := {PWD};\nend."), &List,
                         &Values, false);
    QString Seen = Msgs.Text() + Engine.GenerateCompileExceptionMessage();
    for (int i = 0; i < List.Count(); ++i)
        Seen += List.Items(i)->AsString();
    try {
        Engine.RaiseCompileException(QString());
    } catch (const EZOLTScriptEngineExecuteException &E) {
        Seen += E.Message();
    }
    EXPECT_FALSE(Seen.contains(QStringLiteral("s3cret"))) << Seen.toStdString();
    // Keeps the check above from passing on empty output: the token has to appear where the value
    // would have been.
    EXPECT_TRUE(Seen.contains(QStringLiteral("{PWD}")));
}

} // namespace

namespace {

// Whatever the script and the values, a message points into the script as written.
TEST(ZOLTScriptEngine, RandomScriptsAndValuesGivePositionsInsideTheScript) {
    // The fixed seed gives a build the same inputs on each run, so a failure can be repeated.
    std::mt19937 Random(70);
    // Mostly characters that matter to the compiler or the replacement. CR and LF are drawn
    // separately, so lone and reversed line breaks occur too.
    const QString Alphabet = QStringLiteral("ab X;:='{}\r\n\t1(");
    auto Text = [&](int Length) {
        QString Result;
        for (int i = 0; i < Length; ++i)
            Result += Alphabet[int(Random() % Alphabet.size())];
        return Result;
    };
    for (int Round = 0; Round < 400; ++Round) {
        // The token cases are the opposite of the value names below, so both are found only if
        // case is ignored. The random parts may be empty.
        const QString Script = QStringLiteral("begin\n") + Text(int(Random() % 40)) +
                               QStringLiteral("{a}") + Text(int(Random() % 20)) +
                               QStringLiteral("{B}\nend.");
        TStringList Values;
        Values.Add(QStringLiteral("A=") + Text(int(Random() % 12)));
        Values.Add(QStringLiteral("b=") + Text(int(Random() % 12)));
        TdatZOLTScriptEngine Engine;
        TZOLTCompilerMessageList Msgs;
        // The result is ignored, since most such scripts cannot compile and only the positions
        // count.
        Engine.CompileScript(Script, &Msgs, &Values, false);
        TStringList Written;
        Written.SetText(Script);
        for (int i = 0; i < Msgs.Count(); ++i) {
            const TZOLTCompilerMessage &M = *Msgs.Items(i);
            // The line is checked before it serves as an index below; a failed ASSERT ends the
            // test.
            ASSERT_GE(M.Line, 1) << Script.toStdString();
            ASSERT_LE(M.Line, std::max(Written.Count(), 1)) << Script.toStdString();
            const int Length =
                M.Line <= Written.Count() ? int(Written.Strings(M.Line - 1).size()) : 0;
            ASSERT_GE(M.Column, 1);
            // One past the last character is allowed, for errors at the end of a line: for "end."
            // with its 4 characters the limit is column 5.
            ASSERT_LE(M.Column, Length + 1) << Script.toStdString() << " " << M.Line;
        }
    }
}

} // namespace
