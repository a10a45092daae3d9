/*
 * Runs scripts through the compiler and the interpreter and checks their output, their faults with
 * positions, and the objects they leave. The table-driven tests use either TRunHost, with nearly
 * everything bound, or a bare host made anew for each case; the others share THostFixture, whose
 * Run compiles a script and keeps the program while the runtime executes it. Declarations go into
 * a host before a script is compiled against it. Results come back through logged lines, through
 * host variables tied by BindPointer and through LiveObjects.
 */
#include "ScriptRunSupport.h"

#include "Script/ScriptCompiler.h"
#include "Script/ScriptRuntime.h"

#include "RTL/SysUtils.h"

#include <gtest/gtest.h>

using namespace Script;
using ScriptTest::TRunHost;

namespace {

// One host runs the whole table, so a case also shows that the run before it, even a failed one,
// left nothing behind that disturbs the next.
TEST(ScriptRuntimeTest, TheRunScriptsWriteTheirLinesOrFailWhereTheyShould) {
    TRunHost host;
    for (const auto &c : ScriptTest::RunScripts()) {
        SCOPED_TRACE(c.Name);
        const auto r = host.Run(QString::fromUtf8(c.Text));
        // ASSERT ends the whole test at the first script that does not compile, while the EXPECT
        // checks below let the remaining cases run.
        ASSERT_TRUE(r.Compiled) << r.CompileMessage.toStdString();
        const QString expected = QString::fromUtf8(c.Lines);
        // Checked for failing cases too: "index out of range" must have written 'before' and not
        // 'after'.
        EXPECT_EQ(r.Lines.join('\n'), expected);
        // The first character of Error is the terminator when the string is empty, which marks a
        // case that should succeed.
        EXPECT_EQ(r.Ok, !*c.Error) << r.Error.Message.toStdString();
        if (*c.Error) {
            EXPECT_TRUE(r.Error.Message.contains(QString::fromUtf8(c.Error)))
                << r.Error.Message.toStdString();
            EXPECT_EQ(r.Error.Line, c.Line);
            EXPECT_EQ(r.Error.Column, c.Column);
        }
        // Must hold after a fault as well, when the script never got to its own calls of Free.
        EXPECT_EQ(r.LeftObjects, 0);
    }
}

TEST(ScriptRuntimeTest, TheAcceptedCorpusRunsWithoutACrash) {
    TRunHost host;
    for (const auto &c : ScriptTest::GoodScripts()) {
        SCOPED_TRACE(c.Name);
        const auto r = host.Run(QString::fromUtf8(c.Text));
        ASSERT_TRUE(r.Compiled) << r.CompileMessage.toStdString();
        // A failed run is allowed here, since the host's empty handlers may give a script values
        // it cannot work with. The failure only has to carry a line and a message.
        if (!r.Ok) {
            EXPECT_GE(r.Error.Line, 1);
            EXPECT_FALSE(r.Error.Message.isEmpty());
        }
    }
}

// Faults fpc cannot show the same way: each ends the run with a message and a position.
TEST(ScriptRuntimeTest, RunTimeFaultsAreScriptErrorsWithAPosition) {
    // Message is the beginning of the expected text. A Line of 0 means that the exact position is
    // not fixed.
    struct TCase {
        const char *Name;
        const char *Text;
        const char *Message;
        int Line;
        int Column;
    };
    // Some cases depend on a detail: y is never assigned and so divides as zero, K still refers to
    // the exception object after its handler has freed it, and the endless loop wraps its body in
    // try and except, so it would never end if a script could catch the step limit.
    const TCase cases[] = {
        {"freed object",
         "var L: TStringList;\nbegin\n  L := TStringList.Create;\n  L.Free;\n  L.Add('x');\nend.",
         "Access violation: the object was already freed", 5, 5},
        {"freed twice",
         "var L: TStringList;\nbegin\n  L := TStringList.Create;\n  L.Free;\n  L.Free;\nend.",
         "Invalid pointer operation: the object was already freed", 5, 5},
        {"host object freed",
         "begin\n  LOG.Free;\nend.", "Invalid pointer operation: the object belongs to the host",
         2, 7},
        {"step limit not catchable",
         "begin\n  while True do\n    try\n      Inc(MaxIntVar);\n    except\n    end;\nend.",
         "Script step limit exceeded", 0, 0},
        {"recursion",
         "procedure P(N: Integer);\nbegin\n  P(N + 1);\nend;\nbegin\n  P(0);\nend.",
         "Stack overflow", 3, 3},
        {"floating point division by zero",
         "var x, y: Double;\nbegin\n  x := 1;\n  x := x / y;\nend.",
         "Floating point division by zero", 4, 10},
        {"wrong class",
         "var o: TObject; s: TStringStream;\nbegin\n  o := TStringList.Create;\n  s := o as "
         "TStringStream;\nend.",
         "Invalid class typecast", 4, 10},
        {"no binding",
         "begin\n  Pause(1);\nend.", "'Pause' has no run-time binding", 2, 3},
        {"exception object used after its handler",
         "var K: Exception;\nbegin\n  try\n    raise Exception.Create('a');\n  except\n    on E: "
         "Exception do K := E;\n  end;\n  K.Message := 'b';\nend.",
         "Access violation: the object was already freed", 8, 5},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptHost host;
        ScriptTest::Declare(host);
        // Declared on top of the shared declarations for the step limit case, which increments it.
        host.AddPointerVariable(QStringLiteral("MaxIntVar"), QStringLiteral("Integer"));
        TScriptRuntime runtime(host);
        TScriptObject log;
        // Only LOG and MaxIntVar are bound, so the call of Pause compiles but finds no handler.
        // The log object belongs to this test, which is why the script's LOG.Free has to be
        // refused.
        log.Class = host.FindClass(QStringLiteral("TEDIClientScriptPlugInLogExecute"));
        runtime.BindObject(QStringLiteral("LOG"), &log);
        qint64 counter = 0;
        // The script sees an Integer, while the storage behind it is a qint64. It must outlive the
        // run, because pointer variables are written back when the run ends.
        runtime.BindPointer(QStringLiteral("MaxIntVar"), &counter);
        // Low enough to end the endless loop soon, yet high enough for the recursion case to meet
        // its stack overflow first.
        runtime.SetStepLimit(100000);
        const auto compiled = CompileScript(QString::fromUtf8(c.Text), host);
        ASSERT_TRUE(compiled.Program) << compiled.Messages.front().AsString().toStdString();
        TScriptRunError error;
        EXPECT_FALSE(runtime.Run(*compiled.Program, &error));
        EXPECT_TRUE(error.Message.startsWith(QString::fromUtf8(c.Message)))
            << error.Message.toStdString();
        if (c.Line) {
            EXPECT_EQ(error.Line, c.Line);
            EXPECT_EQ(error.Column, c.Column);
        } else {
            // Where the limit strikes depends on how steps are counted, so the line only has to
            // lie beyond the opening begin.
            EXPECT_GE(error.Line, 2);
        }
        // The "wrong class" case never frees its TStringList, so zero here means the runtime did.
        EXPECT_EQ(runtime.LiveObjects(), 0);
    }
}

// Gives each test a small host with one class and two pointer variables. The methods of TCounter
// are left unbound, so that a test can supply its own handlers or check what is missing.
struct THostFixture : ::testing::Test {
    THostFixture() {
        host.AddClass(QStringLiteral("TCounter"));
        host.AddMethod(QStringLiteral("TCounter"), QStringLiteral("constructor Create;"));
        host.AddMethod(QStringLiteral("TCounter"), QStringLiteral("procedure Fail(const Why: string);"));
        host.AddPointerVariable(QStringLiteral("Value"), QStringLiteral("Double"));
        host.AddPointerVariable(QStringLiteral("Text"), QStringLiteral("string"));
        runtime = std::make_unique<TScriptRuntime>(host);
        runtime->BindPointer(QStringLiteral("Value"), &value);
        runtime->BindPointer(QStringLiteral("Text"), &text);
    }
    bool Run(const char *script, TScriptRunError *error = nullptr) {
        auto c = CompileScript(QString::fromUtf8(script), host);
        // Reported separately, so a test that expects Run to return false cannot pass because of a
        // compile error.
        EXPECT_TRUE(c.Program) << (c.Messages.empty() ? "" : c.Messages[0].AsString().toStdString());
        // Stored in the member before the run starts, so that a line hook can reach the program
        // being executed.
        program = std::move(c.Program);
        // EXPECT does not stop the function, so the null check is what keeps a failed compile from
        // being run.
        return program && runtime->Run(*program, error);
    }
    // Members are destroyed in reverse order, so the runtime goes before the host it was made on.
    TScriptHost host;
    std::unique_ptr<TScriptRuntime> runtime;
    std::unique_ptr<TScriptProgram> program;
    double value = 0;
    QString text;
};

// Tracks how many of these objects exist through a counter owned by the test, which has to outlive
// them all.
struct TCounted : TScriptObject {
    explicit TCounted(int &live)
        : Live(live) {
        ++Live;
    }
    ~TCounted() override { --Live; }
    int &Live;
};

TEST_F(THostFixture, ObjectsTheScriptLeavesAreFreedAndHostExceptionsReachItsHandlers) {
    int live = 0;
    runtime->BindMethod(QStringLiteral("TCounter"), QStringLiteral("Create"),
                        [&](TScriptCall &c) { c.ReturnOwned(std::make_unique<TCounted>(live)); });
    // The handler throws a C++ exception; the script's own "on E: Exception" must catch it with
    // the message unchanged.
    runtime->BindMethod(QStringLiteral("TCounter"), QStringLiteral("Fail"), [](TScriptCall &c) {
        throw EConvertError(c.Str(0));
    });
    EXPECT_TRUE(Run("var a, b: TCounter;\nbegin\n  a := TCounter.Create;\n  b := TCounter.Create;\n"
                    "  try\n    a.Fail('host says no');\n  except\n    on E: Exception do Text := "
                    "E.Message;\n  end;\nend."));
    EXPECT_EQ(text, QStringLiteral("host says no"));
    // The script frees neither a nor b, so the count went up to 2 and only the runtime can have
    // brought it back to 0.
    EXPECT_EQ(live, 0);
    TScriptRunError error;
    EXPECT_FALSE(Run("var a: TCounter;\nbegin\n  a := TCounter.Create;\n  a.Fail('uncaught');\nend.",
                     &error));
    EXPECT_EQ(error.Message, QStringLiteral("uncaught"));
    EXPECT_EQ(error.Line, 4);
    EXPECT_EQ(error.Column, 5);
    EXPECT_EQ(live, 0);
}

TEST_F(THostFixture, PointerVariablesAreReadAtTheStartAndWrittenBackEvenOnAFault) {
    value = 21;
    EXPECT_TRUE(Run("begin\n  Value := Value * 2;\n  Text := 'Größe ' + FloatToStr(Value);\nend."));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(text, QStringLiteral("Größe 42"));
    // The first assignment stands and the second fails before it stores anything, so 7 is written
    // back and neither 42 nor a partial result.
    EXPECT_FALSE(Run("begin\n  Value := 7;\n  Value := Value / 0;\nend."));
    EXPECT_EQ(value, 7);
}

TEST_F(THostFixture, IntegersWrapAtTheirWidthAndRoundGoesToEven) {
    EXPECT_TRUE(Run("var i: Integer; b: Byte; n: Int64;\nbegin\n  i := MaxInt;\n  i := i + 1;\n"
                    "  b := 250;\n  b := b + 10;\n  n := MaxInt;\n  n := n + 1;\n"
                    "  Text := IntToStr(i) + ' ' + IntToStr(b) + ' ' + IntToStr(n) + ' ' +\n"
                    "    IntToStr(Round(0.5)) + IntToStr(Round(1.5)) + IntToStr(Round(-0.5));\nend."));
    // MaxInt + 1 wraps to -2147483648 in 32 bits, 250 + 10 = 260 leaves 4 in a Byte, and Int64
    // holds 2147483648. The halves go to the even neighbour: 0.5 to 0, 1.5 to 2 and -0.5 to 0,
    // printed without a sign.
    EXPECT_EQ(text, QStringLiteral("-2147483648 4 2147483648 020"));
}

TEST_F(THostFixture, ASecondRunFromTheLineHookIsRefusedAndTheHookSeesEachNewLine) {
    QList<int> lines;
    // Starts as true, so only a refused inner run can make it false.
    bool nested = true;
    TScriptRunError nestedError;
    runtime->OnLine = [&](int line) {
        lines << line;
        if (line == 3)
            nested = runtime->Run(*program, &nestedError);
    };
    EXPECT_TRUE(Run("begin\n  Value := 1;\n  Value := 2; Value := 3;\n  Value := 4;\nend."));
    EXPECT_EQ(lines, (QList<int>{2, 3, 4}));
    EXPECT_FALSE(nested);
    EXPECT_EQ(nestedError.Message, QStringLiteral("The script is already running"));
    EXPECT_EQ(value, 4);
}

TEST_F(THostFixture, UnboundDeclarationsAreListed) {
    auto unknownClass =
        CompileScript(QStringLiteral("var a: TCounter;\nbegin\n  a := nil;\nend."), host);
    ASSERT_TRUE(unknownClass.Program);
    // With no method bound, the class itself is listed, although the script only declares a
    // variable of it.
    EXPECT_EQ(runtime->Unbound(*unknownClass.Program), QStringList{QStringLiteral("TCounter")});
    runtime->BindMethod(QStringLiteral("TCounter"), QStringLiteral("Create"), [](TScriptCall &) {});
    auto c = CompileScript(QStringLiteral("var a: TCounter;\nbegin\n  a := TCounter.Create;\n"
                                          "  a.Fail('x');\n  Value := 1;\nend."),
                           host);
    ASSERT_TRUE(c.Program);
    // One bound method is enough to take the class off the list, leaving just the method that has
    // no handler. Value is missing from it because the fixture bound its pointer.
    EXPECT_EQ(runtime->Unbound(*c.Program), QStringList{QStringLiteral("TCounter.Fail")});
}

TEST_F(THostFixture, FileAccessCanBeTakenAway) {
    runtime->SetFileAccess(false);
    TScriptRunError error;
    // Two different routes to a file have to be refused: loading a string list and, below,
    // creating a file stream.
    EXPECT_FALSE(Run("var L: TStringList;\nbegin\n  L := TStringList.Create;\n"
                     "  L.LoadFromFile('/etc/passwd');\nend.",
                     &error));
    EXPECT_EQ(error.Message, QStringLiteral("File access is not allowed in this script"));
    EXPECT_FALSE(Run("var F: TFileStream;\nbegin\n  F := TFileStream.Create('/tmp/x', fmCreate);\nend.",
                     &error));
    EXPECT_EQ(error.Message, QStringLiteral("File access is not allowed in this script"));
}

} // namespace
