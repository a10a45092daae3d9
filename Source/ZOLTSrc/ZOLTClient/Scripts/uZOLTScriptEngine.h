#pragma once

#include "KVLibGlobal.h"
#include "uZOLTScriptEnginePlugInInclude.h"

#include "RTL/Components.h"
#include "RTL/SysUtils.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TStrings;
class TqnTokenReplace;
class TZOLTTokenTextMap;
class TZOLTScriptEnginePlugInList;
class TZOLTScriptEnginePlugInWrapperList;

namespace Script {
class TScriptClassImporter;
class TScriptComponent;
class TScriptExec;
class TScriptHost;
struct TScriptMessage;
} // namespace Script

// One compiler message, its position in the script as the author wrote it.
class KVLIB_EXPORT TZOLTCompilerMessage {
public:
    int Line = 0;       // 1-based
    int Column = 0;     // 1-based
    QString ErrorType;  // "Error", "Warning", "Hint", or "ERROR" for the engine's own
    QString ModuleName; // empty for the script itself and for the engine's own
    QString CompilerMessage;

    // "[Error] (3:5): Unknown identifier 'X'"
    QString AsString() const;
};

class KVLIB_EXPORT TZOLTCompilerMessageList : public TZOLTOwnedList<TZOLTCompilerMessage> {};

struct KVLIB_EXPORT TZOLTScriptEngineExceptionInfo {
    int Row = 0;
    int Col = 0;
    QString ExceptionMessage;

    void Clear();
};

// A 1-based line and column of Compiled moved to the text it was made from: Origins holds, for
// each character of Compiled and one past its end, the index in Written it stands for.
KVLIB_EXPORT void ZOLTScriptMapPosition(const QString &Written, const QString &Compiled,
                                        const QList<qsizetype> &Origins, int &Line, int &Column);

// Raised for compile and run-time failures alike.
KV_DECLARE_EXCEPTION(EZOLTScriptEngineExecuteException, Exception, KVLIB_EXPORT)

// Compiles scripts written in Object Pascal syntax, after replacing each {Name} token by its
// value. What a script may use beyond the language comes from the wrapper list a descendant
// names.
class KVLIB_EXPORT TdatZOLTScriptEngine : public TComponent {
    KV_CLASS(TdatZOLTScriptEngine, TComponent)

public:
    explicit TdatZOLTScriptEngine(TComponent *AOwner = nullptr);
    ~TdatZOLTScriptEngine() override;

    // Appends one message per compiler message when Msgs is given. True when the script
    // compiled and loaded for a run; CompileOnly leaves a failed load unreported.
    virtual bool CompileScript(const QString &Script, TZOLTCompilerMessageList *Msgs,
                               const TStrings *TokenValues, bool CompileOnly);
    // The same with one text line per message.
    virtual bool CompileScript(const QString &Script, TStrings *Msgs, const TStrings *TokenValues,
                               bool CompileOnly);
    // Token values as Name=Value lines of text.
    bool CompileScript(const QString &Script, TStrings *Msgs, const QString &TokenValues,
                       bool CompileOnly);

    // Runs the compiled script on this thread; with CallAppProcMsgs the application's events
    // are pumped at each new line, and a second run of this engine meanwhile is refused.
    // False on a run-time fault, kept in FExceptionInfo with its line and column.
    virtual bool ExecuteScript(bool CallAppProcMsgs);

    // "Compilation Error: ", a line break and the last compile's messages one per line.
    QString GenerateCompileExceptionMessage() const;
    [[noreturn]] void RaiseCompileException(const QString &CustomMsg = QString()) const;
    // The last run-time fault, its position and the script line there.
    QString GenerateExecuteExceptionMessage() const;
    [[noreturn]] void RaiseExecuteException(const QString &CustomMsg = QString()) const;
    const TZOLTScriptEngineExceptionInfo &ExceptionInfo() const { return FExceptionInfo; }
    // The run side of the last compile; null before the first.
    Script::TScriptExec *Exec() const { return FExec.get(); }

    TqnTokenReplace *TokenReplace = nullptr;
    // The script component; its events call the handlers below.
    Script::TScriptComponent *PSScript() const { return FPSScript.get(); }
    // The run-time plug-ins, filled by DoCreateInstances on first use (once the descendant is
    // built, so its override is the one called).
    TZOLTScriptEnginePlugInList &PlugInList();

protected:
    // Fills the run-time plug-ins; none in the base.
    virtual void DoCreateInstances(TZOLTScriptEnginePlugInList &PlugIns);
    // The declarations this engine offers; none in the base.
    virtual TZOLTScriptEnginePlugInWrapperList *NeedPlugInWrapperList();

    virtual void PSScriptCompile(Script::TScriptComponent &Script);
    virtual void PSScriptCompImport(Script::TScriptHost &Compiler);
    // Before the program loads: the wrappers bind the run-time side of their declarations.
    virtual void PSScriptExecImport(Script::TScriptExec &Exec,
                                    Script::TScriptClassImporter &ClassImporter);
    // As the run starts: the plug-ins' BeforeExecute.
    virtual void PSScriptExecute(Script::TScriptComponent &Script);
    // At each new line while running.
    virtual void PSScriptLine();

    bool FCallAppProcMsgs = false;
    TZOLTScriptEngineExceptionInfo FExceptionInfo;
    // Statements a run may take; 0 for no limit.
    qint64 FStepLimit = 0;

private:
    // Compiles the token-replaced text; the messages end up in FMessages, positions and
    // quotes mapped back to the text as written.
    bool DoCompile(const QString &Script, const TStrings *TokenValues);

    // The run side for the declarations of the compile under way, made (and bound) once.
    Script::TScriptExec &PrepareExec();

    std::unique_ptr<Script::TScriptComponent> FPSScript;
    std::unique_ptr<TZOLTScriptEnginePlugInList> FPlugInList;
    std::vector<TZOLTCompilerMessage> FMessages;
    std::unique_ptr<Script::TScriptExec> FExec;
    const Script::TScriptHost *FExecHost = nullptr;
    // The script as written and how the compiled text maps back to it.
    QString FWrittenScript;
    std::unique_ptr<TZOLTTokenTextMap> FTokenMap;
};
