/*
 * Checks the wrappers that declare classes, constants and functions to the EDI client script
 * compiler. The helpers read the process-wide list from EDIClientScriptPlugInWrapperListCompile(),
 * register it into a TScriptHost and generate Pascal source from what was parsed. The tests then
 * compare those declarations with the parsed symbols, compile scripts with and without them, and
 * follow wrappers as they are registered, freed and asked for plug-ins. Because the list is
 * shared, a test that adds to it must take its wrapper out again or work in a process of its own;
 * otherwise the order and counts seen by other tests change.
 */
#include "ScriptPascalUnit.h"

#include "uEDIClientScriptEngineCompile.h"
#include "uEDIClientScriptPlugInWrapperListCompile.h"

#include "Script/ScriptComponent.h"

#include "RTL/Strings.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>

#include <deque>

namespace {

using namespace Script;

QStringList Lines(const TStrings &Strings) {
    QStringList Result;
    for (int i = 0; i < Strings.Count(); ++i)
        Result << Strings.Strings(i);
    return Result;
}

// The pointers refer into wrappers owned by the list, so use them only while those wrappers stay
// registered. A wrapper of another type fails the dynamic_cast and is left out, which means this
// vector can be shorter than the list's Count().
std::vector<const TEDIClientScriptDeclarations *> ShippedDeclarations() {
    std::vector<const TEDIClientScriptDeclarations *> Result;
    TEDIClientScriptPlugInWrapperList *List = EDIClientScriptPlugInWrapperListCompile();
    for (int i = 0; i < List->Count(); ++i)
        if (const auto *W =
                dynamic_cast<const TEDIClientScriptDeclarationsCompileWrapper *>(List->Items(i)))
            Result.push_back(&W->Declarations());
    return Result;
}

// Picks a label for a declaration set: its variable, else its first constant, else its first
// function. For 'function Foo(S: string): string' the part before '(' is 'function Foo', and
// dropping the first word leaves 'Foo'. The text needs a parameter list, since without a '(' the
// result type would stay in the name. value(0) gives an empty string when there are no functions
// either.
QString FirstName(const TEDIClientScriptDeclarations &D) {
    if (!D.VariableName.isEmpty())
        return D.VariableName;
    if (!D.Constants.isEmpty())
        return D.Constants.front().first;
    return D.Functions.value(0).section('(', 0, 0).section(' ', 1);
}

// What the list declares, registered into a host as an engine's compile does.
void DeclareAll(TScriptHost &Host) {
    EDIClientScriptPlugInWrapperListCompile()->CompileImport(Host);
}

// Yields an argument that compiles for the parameter's type. Class parameters get one of the
// variables declared by ScriptUsingEverything: L for TStringList, M for any other class. A
// declaration taking a class that is neither a string list nor a stream therefore needs another
// variable there and another case here.
QString Argument(const TScriptType *Type) {
    switch (Type->Kind) {
    case TScriptTypeKind::String:
        return QStringLiteral("'x'");
    case TScriptTypeKind::Boolean:
        return QStringLiteral("True");
    case TScriptTypeKind::Class:
        return Type->Class->Name == QLatin1String("TStringList") ? QStringLiteral("L")
                                                                 : QStringLiteral("M");
    default:
        return QStringLiteral("1");
    }
}

// Builds one statement. A function's result is assigned to the script variable of matching type,
// so the result type is checked as well as the arguments: F taking a string and a Boolean and
// returning a Boolean becomes b := F('x', True). A routine without parameters is written without
// parentheses.
QString Call(const QString &Callee, const TScriptRoutine &R) {
    QStringList Args;
    for (const TScriptParam &P : R.Params)
        Args << Argument(P.Type);
    QString Text = Callee + (Args.isEmpty() ? QString() : '(' + Args.join(", ") + ')');
    if (!R.ResultType)
        return Text;
    switch (R.ResultType->Kind) {
    case TScriptTypeKind::String:
        return QStringLiteral("s := ") + Text;
    case TScriptTypeKind::Boolean:
        return QStringLiteral("b := ") + Text;
    // Int64 has its own variable so that the result is not narrowed into the Integer i, which
    // takes the remaining result types.
    case TScriptTypeKind::Int64:
        return QStringLiteral("n := ") + Text;
    default:
        return QStringLiteral("i := ") + Text;
    }
}

// A script calling every method and function and reading every constant of the list.
QString ScriptUsingEverything(const TScriptHost &Host) {
    QStringList Body;
    for (const TEDIClientScriptDeclarations *D : ShippedDeclarations()) {
        // A set that declares just constants or functions finds no class here and goes straight on
        // to the loops below.
        if (const TScriptClass *Class = Host.FindClass(D->ClassName))
            for (const auto &M : Class->Methods)
                Body << Call(D->VariableName + '.' + M->Name, *M);
        for (const auto &C : D->Constants)
            Body << QStringLiteral("s := ") + C.first;
        for (const QString &F : D->Functions) {
            const QString Name = F.section('(', 0, 0).section(' ', 1);
            // The lookup is dereferenced unchecked, so Host must already have been through
            // DeclareAll. Of several overloads, the first is called.
            Body << Call(Name, *Host.Declarations().Find(Name)->Routines.front());
        }
    }
    // These variable names are the ones Call and Argument write into the body, so the two must
    // change together. M is declared as the base TStream but created as a TMemoryStream, a
    // concrete descendant. The tests compile this script and do not run it.
    return QStringLiteral("var s: string; b: boolean; i: Integer; n: Int64; L: TStringList; M: "
                          "TStream;\nbegin\n  L := TStringList.Create;\n  M := "
                          "TMemoryStream.Create;\n  ") +
           Body.join(QStringLiteral(";\n  ")) + QStringLiteral(";\n  M.Free;\n  L.Free;\nend.");
}

// Sets without a variable appear under their first constant, as ftANSIX12270 does. Adding,
// removing or reordering a shipped wrapper means changing this expected string.
TEST(EDIClientScript, TheSharedLibraryRegistersItsWrappersInUnitOrder) {
    QStringList Names;
    for (const TEDIClientScriptDeclarations *D : ShippedDeclarations())
        Names << FirstName(*D);
    EXPECT_EQ(Names.join(' ').toStdString(),
              "LOG FILEIO SERVER PROCESSES FTP TCP ftANSIX12270 ftHL7ORM SFTP HashLib "
              "BCBSALRealtime HL7AckLib ReplaceStr");
}

TEST(EDIClientScript, EveryShippedDeclarationParses) {
    TScriptHost Host;
    DeclareAll(Host);
    for (const TEDIClientScriptDeclarations *D : ShippedDeclarations()) {
        SCOPED_TRACE(FirstName(*D).toStdString());
        if (!D->ClassName.isEmpty()) {
            const TScriptClass *Class = Host.FindClass(D->ClassName);
            ASSERT_TRUE(Class);
            EXPECT_EQ(Class->Parent, Host.FindClass(QStringLiteral("TObject")));
            // Equal sizes are asserted first because the loop uses one index for both containers.
            // Each parsed method must then give back its declared text unchanged, in the declared
            // order.
            ASSERT_EQ(Class->Methods.size(), size_t(D->Methods.size()));
            for (size_t i = 0; i < Class->Methods.size(); ++i)
                EXPECT_EQ(Class->Methods[i]->Text, D->Methods[qsizetype(i)]);
        }
        for (const QString &F : D->Functions)
            EXPECT_TRUE(Host.Declarations().Find(F.section('(', 0, 0).section(' ', 1)));
    }
    // the format identifiers the agent hands to the server
    const struct {
        const char *Name, *Value;
    } Constants[] = {{"ftANSIX12270", "ANSIX125010270"},
                     {"ftANSIX12271", "ANSIX125010271"},
                     {"ftANSIX12999", "ANSIX125010999"},
                     {"ftHL7ORM", "HL7ORM"},
                     {"ftBCBSALEligibilityResponse", "BCBSALELIGRESP"}};
    for (const auto &C : Constants) {
        const TScriptSymbolEntry *S = Host.Declarations().Find(QString::fromLatin1(C.Name));
        // Stops the test, because S and its Constant are dereferenced below. Checking Constant
        // also rejects a symbol of that name that is something other than a constant.
        ASSERT_TRUE(S && S->Constant) << C.Name;
        EXPECT_EQ(S->Constant->Value.toString(), QString::fromLatin1(C.Value));
        EXPECT_EQ(S->Constant->Type->Kind, TScriptTypeKind::String);
    }
}

// Compiles one script three ways: with the wrappers, with the bare base engine, and with the base
// engine plus its units. The last two must fail, each at the first name it cannot know.
TEST(EDIClientScript, AProfileScriptCompilesOnlyWithTheDeclarations) {
    const QString Script =
        QStringLiteral("var Files: TStringList;\n"
                       "begin\n"
                       "  Files := TStringList.Create;\n"
                       "  if FTP.Connect('ftp.example.org', 'user', 'secret', True) then\n"
                       "    FILEIO.FileList('*.x12', '/tmp/in', Files);\n"
                       "  if SERVER.CheckForOutgoing then\n"
                       "    SERVER.AddFileToProcess(Files[0], ftANSIX12271);\n"
                       "  Files.Free;\n"
                       "end.");
    TEDIClientScriptEngineCompile Engine;
    TStringList Msgs;
    Engine.CompileScript(Script, &Msgs, nullptr, true);
    EXPECT_EQ(Lines(Msgs), QStringList());
    EXPECT_TRUE(Engine.PSScript()->Compiled());

    TdatZOLTScriptEngine Base;
    EXPECT_FALSE(Base.CompileScript(Script, &Msgs, nullptr, true));
    EXPECT_EQ(Lines(Msgs),
              QStringList{QStringLiteral("[Error] (1:12): Unknown identifier 'TStringList'")});
    // with the Classes unit but no wrappers the first variable is unknown
    Msgs.Clear();
    Base.PSScript()->SetUnits(suAllUnits);
    EXPECT_FALSE(Base.CompileScript(Script, &Msgs, nullptr, true));
    EXPECT_EQ(Lines(Msgs), QStringList{QStringLiteral("[Error] (4:6): Unknown identifier 'FTP'")});
}

// Uses the same engine before and after unloading, so the second compile fails as expected only if
// nothing declared by the module survives from the first.
TEST(EDIClientScript, AModulesWrapperLeavesWithTheModule) {
    const QString Script =
        QStringLiteral("var b: boolean;\nbegin\n  b := LABLINK.Send('r.hl7');\nend.");
    TEDIClientScriptEngineCompile Engine;
    TStringList Msgs;
    // Taken before the module loads, so the checks below measure the change and do not depend on
    // how many wrappers ship.
    const int Shipped = EDIClientScriptPlugInWrapperListCompile()->Count();

    QLibrary Module(QStringLiteral(KV_TEST_EDI_SCRIPT_MODULE));
    ASSERT_TRUE(Module.load()) << Module.errorString().toStdString();
    EXPECT_EQ(EDIClientScriptPlugInWrapperListCompile()->Count(), Shipped + 1);
    Engine.CompileScript(Script, &Msgs, nullptr, true);
    EXPECT_EQ(Lines(Msgs), QStringList());

    // QLibrary::unload returns false while another QLibrary object still holds the same file. The
    // wrapper would then stay registered and the checks below would mean nothing, hence the
    // assertion.
    ASSERT_TRUE(Module.unload());
    EXPECT_EQ(EDIClientScriptPlugInWrapperListCompile()->Count(), Shipped);
    Engine.CompileScript(Script, &Msgs, nullptr, true);
    EXPECT_EQ(Lines(Msgs),
              QStringList{QStringLiteral("[Error] (3:8): Unknown identifier 'LABLINK'")});
}

// Counts destroyed TCountedWrapper objects, which lets the death test tell freed once from freed
// twice or never.
int GFreed = 0;

class TCountedWrapper : public TEDIClientScriptEnginePlugInWrapper {
public:
    ~TCountedWrapper() override { ++GFreed; }
};

TEST(EDIClientScriptDeathTest, UnregisteringAfterTheListIsFreedDoesNothing) {
    // In this style the child process runs the test binary afresh, so GFreed starts at 0 there and
    // finalizing the shared list leaves the other tests' list alone. Unregistering frees the first
    // wrapper (GFreed 1) and finalizing frees the second (GFreed 2). The last call gets a pointer
    // to a destroyed object and must neither touch it nor raise the count. std::_Exit reports the
    // outcome without running static destructors.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TEDIClientScriptEnginePlugInWrapper *W =
                RegisterEDIClientScriptPlugInWrapperCompile(std::make_unique<TCountedWrapper>());
            UnregisterAndFreeEDIClientScriptPlugInWrapperCompile(W);
            const int FreedByUnregister = GFreed;
            W = RegisterEDIClientScriptPlugInWrapperCompile(std::make_unique<TCountedWrapper>());
            FinalizeEDIClientScriptPlugInWrapperListCompile();
            UnregisterAndFreeEDIClientScriptPlugInWrapperCompile(W);
            std::_Exit(FreedByUnregister == 1 && GFreed == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class TTestCallback : public TInterfacedObject, public IEDIClientScriptEngineCallback {
    KV_INTERFACES(TInterfacedObject, IEDIClientScriptEngineCallback)
};

class TTestPlugIn : public TEDIClientScriptEnginePlugIn {
public:
    using TEDIClientScriptEnginePlugIn::TEDIClientScriptEnginePlugIn;
    // Has the signature of a plug-in class, so its address can be returned from PlugInClass() and
    // called by CreateInstances with the callback.
    static std::unique_ptr<TEDIClientScriptEnginePlugIn> Make(IEDIClientScriptEngineCallback *C) {
        return std::make_unique<TTestPlugIn>(C);
    }
};

class TRunTimeWrapper : public TEDIClientScriptEnginePlugInWrapper {
public:
    TEDIClientScriptEnginePlugInClass PlugInClass() const override { return &TTestPlugIn::Make; }
};

TEST(EDIClientScript, CreateInstancesMakesAPlugInForEachWrapperNamingAClass) {
    // A local list keeps these wrappers out of the shared one. The plain wrapper names no class
    // and yields nothing, so three wrappers make two plug-ins.
    TEDIClientScriptPlugInWrapperList List;
    List.Add(std::make_unique<TEDIClientScriptEnginePlugInWrapper>());
    List.Add(std::make_unique<TRunTimeWrapper>());
    List.Add(std::make_unique<TRunTimeWrapper>());
    // Declared before PlugIns and thus destroyed after it, so the callback outlives the plug-ins
    // that refer to it.
    TInterfacePtr<IEDIClientScriptEngineCallback> Callback(NewInterfaced<TTestCallback>());
    TZOLTScriptEnginePlugInList PlugIns;
    List.CreateInstances(PlugIns, Callback.get());
    ASSERT_EQ(PlugIns.Count(), 2);
    EXPECT_EQ(static_cast<TTestPlugIn *>(PlugIns.Items(1))->Callback.get(), Callback.get());

    // the shipped wrappers have no run-time side here
    TZOLTScriptEnginePlugInList None;
    EDIClientScriptPlugInWrapperListCompile()->CreateInstances(None, Callback.get());
    EXPECT_EQ(None.Count(), 0);
}

// What the agent runs is plain Object Pascal: fpc takes a script using every declaration
// against a unit made of the same texts.
TEST(EDIClientScript, TheOracleCompilesAScriptUsingEveryDeclaration) {
    TScriptHost Host;
    DeclareAll(Host);
    const QString Script = ScriptUsingEverything(Host);
    TEDIClientScriptEngineCompile Engine;
    TStringList Msgs;
    Engine.CompileScript(Script, &Msgs, nullptr, true);
    EXPECT_EQ(Lines(Msgs), QStringList()) << Script.toStdString();
    EXPECT_TRUE(Engine.PSScript()->Compiled());

    const QString Fpc = QStringLiteral(KV_FPC);
    // The engine's half above has run by now; skipping leaves out just the comparison with fpc.
    if (Fpc.isEmpty() || !QFileInfo(Fpc).isExecutable())
        GTEST_SKIP() << "fpc is not installed (Debian package fp-compiler)";
    // Keep hands out bare pointers into these buffers, so Texts must live until fpc has been run.
    // A deque grows at the end without moving the elements it already holds.
    std::deque<QByteArray> Texts;
    auto Keep = [&](const QString &S) { return Texts.emplace_back(S.toUtf8()).constData(); };
    std::vector<ScriptTest::TDecl> Decls;
    using K = ScriptTest::TDeclKind;
    for (const TEDIClientScriptDeclarations *D : ShippedDeclarations()) {
        // The order matters in Pascal: the class comes first, then its methods, then the variable
        // of that type.
        if (!D->ClassName.isEmpty()) {
            Decls.push_back({K::Class, "TObject", Keep(D->ClassName)});
            for (const QString &M : D->Methods)
                Decls.push_back({K::Method, Keep(D->ClassName), Keep(M)});
            Decls.push_back({K::Variable, Keep(D->ClassName), Keep(D->VariableName)});
        }
        // Rebuilds the constant as Pascal source, for example ftHL7ORM = 'HL7ORM'. The
        // two-argument arg() replaces both markers in one pass, so a percent sign in the name is
        // not expanded again.
        for (const auto &C : D->Constants)
            Decls.push_back(
                {K::Constant, "", Keep(QStringLiteral("%1 = '%2'").arg(C.first, C.second))});
        for (const QString &F : D->Functions)
            Decls.push_back({K::Function, "", Keep(F)});
    }
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    QString Output;
    // Must succeed before the script is compiled, since the script uses the names this unit
    // declares. Both calls share the folder, which is where the unit is found.
    ASSERT_TRUE(ScriptTest::CompileHostUnitWithFpc(Fpc, Folder.path(), Decls, &Output))
        << Output.toStdString();
    const ScriptTest::TFpcResult Result =
        ScriptTest::CompileWithFpc(Fpc, Folder.path(), QStringLiteral("everything"), Script);
    EXPECT_TRUE(Result.Accepted) << Result.Output.toStdString();
}

} // namespace
