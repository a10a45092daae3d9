/*
 * Compiles a script after replacing its tokens with their values, runs the compiled program, and
 * reports errors in terms of the script as its author wrote it. DoCompile replaces the tokens,
 * builds FTokenMap from the replacement and stores the messages in FMessages; ExecuteScript runs
 * the program of the last compile and sends a run error's position through the same map. A script
 * must be compiled before it is run, and neither a compile nor a second run is accepted while a
 * run is in progress. A static object also offers this engine to the script editor frames that
 * supply none of their own.
 */
#include "uZOLTScriptEngine.h"

#include "uZOLTScriptEditorFrame.h"
#include "uZOLTScriptEnginePlugInInclude.h"

#include "qnTokenReplace.h"

#include "Script/ScriptComponent.h"
#include "Script/ScriptRuntime.h"

#include "Log/CodeSite.h"

#include "RTL/Strings.h"

#include <QCoreApplication>
#include <QList>

#include <algorithm>

namespace {

// Stands in for the messages when a compile fails without giving a reason.
const QString &NoMessagesText() {
    static const QString Text = QStringLiteral(
        "Compile failed but no messages were reported.  LoadExec likely failed.  Check Execute "
        "imports of plugins for a problem.");
    return Text;
}

const QString ScriptLineBreak = QStringLiteral("\r\n");

// Where each line starts, counted as the compiler counts: CR LF once, a lone CR or LF each.
QList<qsizetype> LineStarts(const QString &Text) {
    // The first line starts at 0 even in an empty text, so the list is never empty; PositionOf
    // depends on that. For "a\r\nb\nc" the starts are 0, 3 and 5.
    QList<qsizetype> Starts{0};
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // Steps onto the LF of a CR LF pair, so the pair ends one line, and the next line starts
        // after both characters.
        if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
            ++i;
        if (Text[i] == '\r' || Text[i] == '\n')
            Starts.append(i + 1);
    }
    return Starts;
}

qsizetype OffsetOf(const QList<qsizetype> &Starts, qsizetype Size, int Line, int Column) {
    if (Line < 1)
        return 0;
    if (Line > Starts.size())
        return Size;
    return std::clamp(Starts[Line - 1] + std::max(Column, 1) - 1, qsizetype(0), Size);
}

void PositionOf(const QList<qsizetype> &Starts, qsizetype Offset, int &Line, int &Column) {
    const auto Next = std::upper_bound(Starts.begin(), Starts.end(), Offset);
    Line = int(Next - Starts.begin());
    Column = int(Offset - Starts[Line - 1]) + 1;
}

// The script editor frame's engine where the frame names none.
class TZOLTScriptEditorEngineAdapter : public IZOLTScriptEditorEngine {
public:
    bool CompileScript(const QString &Script, TStrings *Msgs, const TStrings *TokenValues,
                       bool CompileOnly) override {
        return FEngine.CompileScript(Script, Msgs, TokenValues, CompileOnly);
    }

private:
    // Each adapter has an engine of its own, so frames do not share compiled programs or messages.
    TdatZOLTScriptEngine FEngine;
};

// Installs the factory during static initialisation and empties it at exit. The constructor's call
// builds the function-local storage of the factory before this object is complete, so that storage
// is destroyed after it and the destructor can still write to it.
const struct TZOLTScriptEngineEditorFactory {
    TZOLTScriptEngineEditorFactory() {
        SetZOLTScriptEditorEngineFactory(
            [] { return std::make_unique<TZOLTScriptEditorEngineAdapter>(); });
    }
    ~TZOLTScriptEngineEditorFactory() { SetZOLTScriptEditorEngineFactory({}); }
} ZOLTScriptEngineEditorFactory;

} // namespace

// The text the compiler saw against the script as written: positions go back through the
// replacement, and quoted text the author did not write that holds a value, or a piece of
// one, gives way to its token, so a password in a token value shows in no message.
class TZOLTTokenTextMap {
public:
    // Origins gives, for each offset in the compiled text, the offset in the written script. It
    // needs an entry for the end of the text too, because Map can look up the offset
    // Compiled.size().
    TZOLTTokenTextMap(const QString &Written, const QString &Compiled, QList<qsizetype> Origins,
                      const TStrings &TokenValues, const QString &TokenStart,
                      const QString &TokenEnd)
        : FWritten(Written)
        , FWrittenStarts(LineStarts(Written))
        , FCompiledStarts(LineStarts(Compiled))
        , FCompiledSize(Compiled.size())
        , FOrigins(std::move(Origins)) {
        for (int i = 0; i < TokenValues.Count(); ++i) {
            const QString Value = TokenValues.ValueFromIndex(i);
            // An empty value would be found in any quoted text, and a value that did not reach the
            // compiled text has nothing to hide in its messages.
            if (Value.isEmpty() || !Compiled.contains(Value))
                continue;
            QString Token = TokenStart + TokenValues.Names(i) + TokenEnd;
            // Prefers the author's spelling of the token: for the name Host and a script with
            // {HOST}, messages show {HOST}. If the token is not found, the name from the list is
            // used.
            const qsizetype At = Written.indexOf(Token, 0, Qt::CaseInsensitive);
            if (At >= 0)
                Token = Written.mid(At, Token.size());
            FValues.append({Value, Token});
        }
    }

    // Goes from line and column in the compiled text to an offset, through FOrigins, and back to
    // line and column in the written script. If N is 12345, "x := {N};" compiles as "x := 12345;",
    // and an error at the semicolon moves from column 11 to column 9.
    void Map(TZOLTCompilerMessage &Message) const {
        const qsizetype Compiled =
            OffsetOf(FCompiledStarts, FCompiledSize, Message.Line, Message.Column);
        PositionOf(FWrittenStarts, FOrigins[Compiled], Message.Line, Message.Column);
        Message.CompilerMessage = Redacted(Message.CompilerMessage);
    }

private:
    // Looks at each text between two single quotes. With the value "blue door" for {Phrase},
    // "Unknown identifier 'door'" becomes "Unknown identifier '{Phrase}'", unless the author's
    // script itself contains "door".
    QString Redacted(QString Text) const {
        for (qsizetype Open = Text.indexOf('\''); Open >= 0; Open = Text.indexOf('\'', Open + 1)) {
            const qsizetype Close = Text.indexOf('\'', Open + 1);
            // A quote without a partner ends the search; the rest of the message stays as it is.
            if (Close < 0)
                break;
            const QString Quoted = Text.mid(Open + 1, Close - Open - 1);
            QString Token;
            // The test runs both ways because the compiler may quote more than the value or only a
            // piece of it. The first match in the order of the token list wins.
            if (!Quoted.isEmpty() && !FWritten.contains(Quoted, Qt::CaseInsensitive))
                for (const auto &[Value, ValueToken] : FValues)
                    if (Quoted.contains(Value) || Value.contains(Quoted)) {
                        Token = ValueToken;
                        break;
                    }
            if (!Token.isEmpty()) {
                Text.replace(Open + 1, Close - Open - 1, Token);
                // Moves to the closing quote at its new place, so the search goes on after it.
                // Otherwise that quote would be taken for the opening of the next quoted text.
                Open += Token.size() + 1;
            } else {
                Open = Close;
            }
        }
        return Text;
    }

    QString FWritten;
    QList<qsizetype> FWrittenStarts, FCompiledStarts;
    qsizetype FCompiledSize;
    QList<qsizetype> FOrigins;
    QList<std::pair<QString, QString>> FValues; // value, token as written
};

// The same mapping for a single position, without a stored map. Line and Column stay unchanged
// when Origins has no entry for the offset.
void ZOLTScriptMapPosition(const QString &Written, const QString &Compiled,
                           const QList<qsizetype> &Origins, int &Line, int &Column) {
    const qsizetype Offset = OffsetOf(LineStarts(Compiled), Compiled.size(), Line, Column);
    if (Offset < 0 || Offset >= Origins.size())
        return;
    PositionOf(LineStarts(Written), Origins[Offset], Line, Column);
}

KV_DEFINE_EXCEPTION(EZOLTScriptEngineExecuteException)
KV_DEFINE_CLASS(TdatZOLTScriptEngine, TComponent)

QString TZOLTCompilerMessage::AsString() const {
    return QStringLiteral("[%1] %2(%3:%4): %5")
        .arg(ErrorType, ModuleName)
        .arg(Line)
        .arg(Column)
        .arg(CompilerMessage);
}

// Row 0 stands for "no position"; GenerateExecuteExceptionMessage then shows an empty script line.
void TZOLTScriptEngineExceptionInfo::Clear() {
    Row = 0;
    Col = 0;
    ExceptionMessage.clear();
}

TdatZOLTScriptEngine::TdatZOLTScriptEngine(TComponent *AOwner)
    : TComponent(AOwner)
    , TokenReplace(new TqnTokenReplace(this))
    , FPSScript(std::make_unique<Script::TScriptComponent>()) {
    TokenReplace->SetTokenStart(QStringLiteral("{"));
    TokenReplace->SetTokenEnd(QStringLiteral("}"));
    // The hooks capture this and are held by a component that this object owns.
    FPSScript->OnCompile = [this](Script::TScriptComponent &Script) { PSScriptCompile(Script); };
    FPSScript->OnCompImport = [this](Script::TScriptHost &Compiler) {
        // a new compile has new declarations: the run side is bound afresh for them
        FExec.reset();
        FExecHost = nullptr;
        PSScriptCompImport(Compiler);
    };
    // the load binds the run side first, as the component loads the byte code for a run
    FPSScript->IsBound = [this](const Script::TScriptHostUse &Use) {
        return PrepareExec().IsBound(Use);
    };
}

TdatZOLTScriptEngine::~TdatZOLTScriptEngine() = default;

// Reuses the run side as long as the compiler's host is the same one, and otherwise builds it anew
// with the step limit and the plug-ins' imports. The host must exist, so a compile has to have
// been started before.
Script::TScriptExec &TdatZOLTScriptEngine::PrepareExec() {
    const Script::TScriptHost *Host = FPSScript->Compiler();
    if (!FExec || FExecHost != Host) {
        // Destroys the old run side before the new one is built; the assignment alone would do it
        // in the opposite order.
        FExec.reset();
        FExec = std::make_unique<Script::TScriptExec>(*Host);
        FExecHost = Host;
        FExec->SetStepLimit(FStepLimit);
        Script::TScriptClassImporter Importer(*FExec);
        PSScriptExecImport(*FExec, Importer);
    }
    return *FExec;
}

void TdatZOLTScriptEngine::PSScriptExecImport(Script::TScriptExec &Exec,
                                              Script::TScriptClassImporter &ClassImporter) {
    if (TZOLTScriptEnginePlugInWrapperList *List = NeedPlugInWrapperList())
        List->ExecuteImport(Exec, ClassImporter);
}

void TdatZOLTScriptEngine::PSScriptExecute(Script::TScriptComponent &Script) {
    PlugInList().BeforeExecute(Script);
}

// Pumped events can call back into this engine in the middle of a run. That is why ExecuteScript
// and DoCompile first check whether one is running.
void TdatZOLTScriptEngine::PSScriptLine() {
    if (FCallAppProcMsgs)
        QCoreApplication::processEvents();
}

bool TdatZOLTScriptEngine::ExecuteScript(bool CallAppProcMsgs) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("TdatZOLTScriptEngine.ExecuteScript"));
    // a run started from inside this one (through the pumped events) leaves the first alone
    if (FExec && FExec->Running())
        return false;
    // Comes after the check for a running script, so a refused call does not erase the information
    // about the last failure.
    FExceptionInfo.Clear();
    FCallAppProcMsgs = CallAppProcMsgs;
    const Script::TScriptProgram *Program = FPSScript->Program();
    if (!Program) {
        FExceptionInfo.ExceptionMessage = QStringLiteral("The script is not compiled");
        return false;
    }
    Script::TScriptExec &Run = PrepareExec();
    // PrepareExec may return a run side built earlier, so the limit is set again in case it has
    // changed since.
    Run.SetStepLimit(FStepLimit);
    Run.OnLine = [this](int) { PSScriptLine(); };
    Script::TScriptRunError Error;
    bool Result = false;
    try {
        PSScriptExecute(*FPSScript);
        Result = Run.Run(*Program, &Error);
    } catch (const Exception &E) { // a plug-in's BeforeExecute
        Error = {E.Message(), 0, 0};
    }
    Run.OnLine = nullptr;
    if (Result)
        return true;
    TZOLTCompilerMessage Position;
    Position.Line = Error.Line;
    Position.Column = Error.Column;
    Position.CompilerMessage = Error.Message;
    if (FTokenMap && Error.Line > 0)
        FTokenMap->Map(Position);
    FExceptionInfo.Row = Position.Line;
    FExceptionInfo.Col = Position.Column;
    FExceptionInfo.ExceptionMessage = Position.CompilerMessage;
    return false;
}

// CR LF is replaced before a lone CR, or each pair would count as two lines. The split thus counts
// lines as LineStarts does, and Row picks the right one.
QString TdatZOLTScriptEngine::GenerateExecuteExceptionMessage() const {
    // the line as the author wrote it, so no token value shows
    const QStringList Lines = QString(FWrittenScript)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace('\r', '\n')
                                  .split('\n');
    const int Row = FExceptionInfo.Row;
    // Row counts from 1. Row 0 or a row past the end gives an empty line instead of an access
    // outside the list.
    const QString Line = Row >= 1 && Row <= Lines.size() ? Lines[Row - 1] : QString();
    return QStringLiteral("Exception Message:") + ScriptLineBreak +
           FExceptionInfo.ExceptionMessage + ScriptLineBreak +
           QStringLiteral("Position in script - line %1, column %2")
               .arg(FExceptionInfo.Row)
               .arg(FExceptionInfo.Col) +
           ScriptLineBreak + QStringLiteral("Line that caused exception:") + ScriptLineBreak + Line;
}

// Always throws. A custom text comes first, set off by an empty line; without one the message
// starts directly with the generated part.
void TdatZOLTScriptEngine::RaiseExecuteException(const QString &CustomMsg) const {
    const QString Prefix =
        CustomMsg.isEmpty() ? QString() : CustomMsg + ScriptLineBreak + ScriptLineBreak;
    throw EZOLTScriptEngineExecuteException(Prefix + GenerateExecuteExceptionMessage());
}

// Made on first use rather than in the constructor, where the virtual DoCreateInstances would not
// yet reach a descendant's version.
TZOLTScriptEnginePlugInList &TdatZOLTScriptEngine::PlugInList() {
    if (!FPlugInList) {
        FPlugInList = std::make_unique<TZOLTScriptEnginePlugInList>();
        DoCreateInstances(*FPlugInList);
    }
    return *FPlugInList;
}

void TdatZOLTScriptEngine::DoCreateInstances(TZOLTScriptEnginePlugInList &) {}

// Null means that there are no plug-ins to import; the callers here check for it.
TZOLTScriptEnginePlugInWrapperList *TdatZOLTScriptEngine::NeedPlugInWrapperList() {
    return nullptr;
}

void TdatZOLTScriptEngine::PSScriptCompile(Script::TScriptComponent &Script) {
    if (TZOLTScriptEnginePlugInWrapperList *List = NeedPlugInWrapperList())
        List->Compile(Script);
}

void TdatZOLTScriptEngine::PSScriptCompImport(Script::TScriptHost &Compiler) {
    if (TZOLTScriptEnginePlugInWrapperList *List = NeedPlugInWrapperList())
        List->CompileImport(Compiler);
}

// The common part of the CompileScript overloads. It leaves the result in FMessages,
// FWrittenScript and FTokenMap, which later calls for messages, exceptions and runs read.
bool TdatZOLTScriptEngine::DoCompile(const QString &Script, const TStrings *TokenValues) {
    // the running program must not be replaced under the run (events are pumped meanwhile)
    if (FExec && FExec->Running()) {
        TZOLTCompilerMessage Message;
        Message.Line = 1;
        Message.Column = 1;
        Message.ErrorType = QStringLiteral("ERROR");
        Message.CompilerMessage = QStringLiteral("The script is running");
        // Replaces the earlier messages, but leaves the written script and the token map alone,
        // because the program still running needs them to report an error.
        FMessages = {Message};
        return false;
    }
    FExceptionInfo.Clear();
    FMessages.clear();
    FWrittenScript = Script;
    QString Text = Script;
    std::unique_ptr<TZOLTTokenTextMap> &Map = FTokenMap;
    // Drops the map of the previous script. Without token values it stays null, since the compiled
    // text is then the author's own and positions need no mapping.
    Map.reset();
    if (TokenValues && TokenValues->Count() > 0) {
        QList<qsizetype> Origins;
        // Fills Origins, which the map then takes over by move, so the replacement has to come
        // first.
        Text = TokenReplace->ReplaceTokens(Script, TokenValues, Origins);
        Map = std::make_unique<TZOLTTokenTextMap>(Script, Text, std::move(Origins), *TokenValues,
                                                  TokenReplace->TokenStart(),
                                                  TokenReplace->TokenEnd());
    }
    FPSScript->SetScript(Text);
    const bool Result = FPSScript->Compile();
    for (const Script::TScriptMessage &Compiled : FPSScript->CompilerMessages()) {
        TZOLTCompilerMessage Message;
        Message.Line = Compiled.Line;
        Message.Column = Compiled.Column;
        Message.ErrorType = Compiled.Kind;
        Message.ModuleName = Compiled.Module;
        Message.CompilerMessage = Compiled.Text;
        // Only a message without a module name is mapped; one that names a module keeps the
        // position and text the compiler gave it.
        if (Map && Compiled.Module.isEmpty())
            Map->Map(Message);
        FMessages.push_back(std::move(Message));
    }
    return Result;
}

bool TdatZOLTScriptEngine::CompileScript(const QString &Script, TZOLTCompilerMessageList *Msgs,
                                         const TStrings *TokenValues, bool CompileOnly) {
    const bool Result = DoCompile(Script, TokenValues);
    if (Msgs) {
        // Adds copies to what Msgs already holds. The engine keeps its own list for
        // GenerateCompileExceptionMessage.
        for (const TZOLTCompilerMessage &Message : FMessages)
            Msgs->Add(std::make_unique<TZOLTCompilerMessage>(Message));
        // The explanation for a silent failure is added only when the caller did not ask for a
        // mere compile. It goes to Msgs and not into FMessages.
        if (!CompileOnly && !Result && FMessages.empty()) {
            auto Message = std::make_unique<TZOLTCompilerMessage>();
            Message->Line = 1;
            Message->Column = 1;
            Message->ErrorType = QStringLiteral("ERROR");
            Message->CompilerMessage = NoMessagesText();
            Msgs->Add(std::move(Message));
        }
    }
    return Result;
}

// Works as the overload above, but gives each message as one line of text.
bool TdatZOLTScriptEngine::CompileScript(const QString &Script, TStrings *Msgs,
                                         const TStrings *TokenValues, bool CompileOnly) {
    const bool Result = DoCompile(Script, TokenValues);
    if (Msgs) {
        for (const TZOLTCompilerMessage &Message : FMessages)
            Msgs->Add(Message.AsString());
        if (!CompileOnly && !Result && FMessages.empty())
            Msgs->Add(NoMessagesText());
    }
    return Result;
}

// Takes the values as Name=Value lines in one string. The list can be local because the token map
// copies the values it needs.
bool TdatZOLTScriptEngine::CompileScript(const QString &Script, TStrings *Msgs,
                                         const QString &TokenValues, bool CompileOnly) {
    TStringList Values;
    Values.SetText(TokenValues);
    return CompileScript(Script, Msgs, &Values, CompileOnly);
}

// Describes the latest DoCompile, so it belongs directly after a failed compile. An empty message
// list gives the general explanation, whatever CompileOnly was.
QString TdatZOLTScriptEngine::GenerateCompileExceptionMessage() const {
    QString Text = QStringLiteral("Compilation Error: ");
    if (FMessages.empty())
        return Text + ScriptLineBreak + NoMessagesText();
    for (const TZOLTCompilerMessage &Message : FMessages)
        Text += ScriptLineBreak + Message.AsString();
    return Text;
}

// Throws the same exception class as RaiseExecuteException, so one handler catches both; the
// generated text tells them apart.
void TdatZOLTScriptEngine::RaiseCompileException(const QString &CustomMsg) const {
    const QString Prefix =
        CustomMsg.isEmpty() ? QString() : CustomMsg + ScriptLineBreak + ScriptLineBreak;
    throw EZOLTScriptEngineExecuteException(Prefix + GenerateCompileExceptionMessage());
}
