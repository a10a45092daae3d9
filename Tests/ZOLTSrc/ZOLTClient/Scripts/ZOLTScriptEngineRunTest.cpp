/*
 * Runs small Pascal scripts through the script engine and checks binding, fault reports and
 * re-entry. A test engine owns a wrapper that declares a THING object to the compiler and later
 * binds it for the run, and a plug-in that notes the start of each run. Both write into the
 * engine's one list of calls, so the order of entries shows the order of the steps. A script has
 * to be compiled before it is executed, and each new compile is bound afresh.
 */
#include "uZOLTScriptEngine.h"
#include "uZOLTScriptEnginePlugInInclude.h"

#include "Script/ScriptComponent.h"
#include "Script/ScriptRuntime.h"

#include "RTL/Strings.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QCoreApplication>
#include <QTimer>

namespace {

// A class with a run-time side: THING.Go notes each call; a plug-in notes each run.
class TGoWrapper : public TZOLTScriptEnginePlugInWrapper {
public:
    explicit TGoWrapper(QStringList &Calls)
        : FCalls(Calls) {}
    void Compile(Script::TScriptComponent &Script) override {
        Script.AddRegisteredVariable(QStringLiteral("THING"), QStringLiteral("TThing"));
    }
    // Declares the class and its method to the compiler, which needs them to accept THING.Go; the
    // code behind the method is supplied in ExecuteImport.
    void CompileImport(Script::TScriptHost &Compiler) override {
        Compiler.AddClass(QStringLiteral("TThing"));
        Compiler.AddMethod(QStringLiteral("TThing"), QStringLiteral("procedure Go(const S: string);"));
    }
    void ExecuteImport(Script::TScriptExec &Exec,
                       Script::TScriptClassImporter &ClassImporter) override {
        FCalls << QStringLiteral("ExecuteImport");
        // The handler keeps a pointer to this wrapper, so the wrapper has to live as long as the
        // script can run.
        ClassImporter.Method(QStringLiteral("TThing"), QStringLiteral("Go"),
                             [this](Script::TScriptCall &Call) {
                                 // The call is noted before OnGo runs, so the entry stands ahead
                                 // of whatever the callback causes.
                                 FCalls << QStringLiteral("Go ") + Call.Str(0);
                                 if (OnGo)
                                     OnGo();
                             });
        // The class is looked up after its method has been registered. FThing is a member because
        // the run-time side is given its address, not a local object's.
        FThing.Class = Exec.FindClass(QStringLiteral("TThing"));
        Exec.BindObject(QStringLiteral("THING"), &FThing);
    }
    std::function<void()> OnGo;

private:
    QStringList &FCalls;
    Script::TScriptObject FThing;
};

class TNotingPlugIn : public TZOLTScriptEnginePlugIn {
public:
    explicit TNotingPlugIn(QStringList &Calls)
        : FCalls(Calls) {}
    void BeforeExecute(Script::TScriptComponent &) override { FCalls << QStringLiteral("Before"); }

private:
    QStringList &FCalls;
};

class TGoEngine : public TdatZOLTScriptEngine {
public:
    // The constructor body runs once all members exist, so FList can be used although it is
    // declared last. The list takes ownership and Wrapper merely points into it. Calls is declared
    // before FList and so outlives the wrapper that refers to it.
    TGoEngine() { Wrapper = static_cast<TGoWrapper *>(FList.Add(std::make_unique<TGoWrapper>(Calls))); }
    QStringList Calls;
    TGoWrapper *Wrapper = nullptr;

protected:
    TZOLTScriptEnginePlugInWrapperList *NeedPlugInWrapperList() override { return &FList; }
    void DoCreateInstances(TZOLTScriptEnginePlugInList &PlugIns) override {
        PlugIns.Add(std::make_unique<TNotingPlugIn>(Calls));
    }

private:
    TZOLTScriptEnginePlugInWrapperList FList;
};

TEST(ZOLTScriptEngineRun, BindsOnLoadRunsTwiceAndCallsThePlugInsBeforeEachRun) {
    TGoEngine Engine;
    TStringList Msgs;
    ASSERT_TRUE(Engine.CompileScript(QStringLiteral("begin\n  THING.Go('a');\nend."), &Msgs,
                                     nullptr, false))
        << Msgs.Text().toStdString();
    EXPECT_TRUE(Engine.ExecuteScript(false));
    EXPECT_TRUE(Engine.ExecuteScript(false));
    // ExecuteImport appears once for two runs, since binding belongs to the compiled program,
    // while "Before" appears for each run.
    EXPECT_EQ(Engine.Calls, (QStringList{QStringLiteral("ExecuteImport"), QStringLiteral("Before"),
                                         QStringLiteral("Go a"), QStringLiteral("Before"),
                                         QStringLiteral("Go a")}));
    // a second compile has declarations of its own, bound again
    Engine.Calls.clear();
    ASSERT_TRUE(Engine.CompileScript(QStringLiteral("begin\n  THING.Go('b');\nend."), &Msgs,
                                     nullptr, false));
    EXPECT_TRUE(Engine.ExecuteScript(false));
    EXPECT_EQ(Engine.Calls, (QStringList{QStringLiteral("ExecuteImport"), QStringLiteral("Before"),
                                         QStringLiteral("Go b")}));
}

TEST(ZOLTScriptEngineRun, AFaultOnLine3Column5IsReportedWithThatLine) {
    TdatZOLTScriptEngine Engine;
    // Makes TStringList known to the script.
    Engine.PSScript()->SetUnits(Script::suClasses);
    const QString Script = QStringLiteral("var L: TStringList;\nbegin\n  L.Add('x');\nend.");
    ASSERT_TRUE(Engine.CompileScript(Script, static_cast<TStrings *>(nullptr), nullptr, false));
    EXPECT_FALSE(Engine.ExecuteScript(false));
    EXPECT_EQ(Engine.ExceptionInfo().Row, 3);
    // The variable is never created, so the call meets nil. In "  L.Add" the L is at column 3 and
    // the dot at 4, so column 5 is the start of the method name.
    EXPECT_EQ(Engine.ExceptionInfo().Col, 5);
    EXPECT_EQ(Engine.GenerateExecuteExceptionMessage(),
              QStringLiteral("Exception Message:\r\nAccess violation: the object is nil\r\n"
                             "Position in script - line 3, column 5\r\n"
                             "Line that caused exception:\r\n  L.Add('x');"));
    try {
        Engine.RaiseExecuteException(QStringLiteral("Unit script failed"));
        FAIL();
    } catch (const EZOLTScriptEngineExecuteException &E) {
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Unit script failed\r\n\r\nException Message:")));
    }
    // the next compile clears the stored fault
    ASSERT_TRUE(Engine.CompileScript(QStringLiteral("begin\nend."), static_cast<TStrings *>(nullptr),
                                     nullptr, false));
    EXPECT_TRUE(Engine.ExceptionInfo().ExceptionMessage.isEmpty());
}

TEST(ZOLTScriptEngineRun, ARunTimeReportQuotesNoTokenValueAndGivesThePositionAsWritten) {
    TdatZOLTScriptEngine Engine;
    const QString Script =
        QStringLiteral("var i: Integer;\nbegin\n  {NOTE}\n  i := StrToInt('{PWD}');\nend.");
    auto Tokens = std::make_unique<TStringList>();
    // The value starts after the first equals sign, so the ones in the assignments belong to it.
    // It spans two lines and moves the StrToInt line from 4 to 5 in the expanded text, yet the
    // report has to say 4.
    Tokens->Add(QStringLiteral("NOTE=i := 1;\ni := 2;"));
    Tokens->Add(QStringLiteral("PWD=s3cret"));
    ASSERT_TRUE(Engine.CompileScript(Script, static_cast<TStrings *>(nullptr), Tokens.get(), false));
    EXPECT_FALSE(Engine.ExecuteScript(false));
    const QString Report = Engine.GenerateExecuteExceptionMessage();
    EXPECT_FALSE(Report.contains(QLatin1String("s3cret"))) << Report.toStdString();
    EXPECT_EQ(Engine.ExceptionInfo().Row, 4);
    EXPECT_TRUE(Report.endsWith(QStringLiteral("  i := StrToInt('{PWD}');"))) << Report.toStdString();
}

TEST(ZOLTScriptEngineRun, PumpedEventsRunDuringTheScriptAndASecondRunIsRefused) {
    TGoEngine Engine;
    ASSERT_TRUE(Engine.CompileScript(
        QStringLiteral("var i: Integer;\nbegin\n  THING.Go('start');\n  for i := 1 to 3 do\n"
                       "    THING.Go(IntToStr(i));\nend."),
        static_cast<TStrings *>(nullptr), nullptr, false));
    // Nested and Recompiled start as the opposite of what is expected, so a callback that never
    // ran would fail the test.
    bool Nested = true;
    bool Recompiled = true;
    bool Fired = false;
    Engine.Wrapper->OnGo = [&] {
        // Go is called four times in a run; the flag lets the first call alone queue the nested
        // attempt.
        if (Fired)
            return;
        Fired = true;
        QTimer::singleShot(0, [&] {
            Nested = Engine.ExecuteScript(true);
            Recompiled = Engine.CompileScript(QStringLiteral("begin\nend."),
                                              static_cast<TStrings *>(nullptr), nullptr, false);
        });
    };
    // With true the engine handles events during the run, so the queued call fires while the
    // script is still active.
    EXPECT_TRUE(Engine.ExecuteScript(true));
    EXPECT_FALSE(Nested);
    EXPECT_FALSE(Recompiled); // the running program stays as it is
    EXPECT_TRUE(Engine.ExceptionInfo().ExceptionMessage.isEmpty());
    // A nested run would have added a second "Go start".
    EXPECT_EQ(Engine.Calls.count(QStringLiteral("Go start")), 1);
    // without pumping, the queued call waits for the caller's own loop
    Fired = false;
    Nested = false;
    EXPECT_TRUE(Engine.ExecuteScript(false));
    EXPECT_FALSE(Nested);
    // The queued call runs here, when no script is active. It executes the old program once more
    // and then compiles the empty one.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Nested); // the run it made ran to its end after the first
    EXPECT_TRUE(Recompiled);
}

} // namespace
