#pragma once

#include "RTL/KVRtlGlobal.h"

#include "Script/ScriptCompiler.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The script component an engine holds: its text, the units it imports, the host's
// declarations made afresh for every compile through its events, and the compiled program
// once it is loaded for a run.

namespace Script {

class KVRTL_EXPORT TScriptComponent {
public:
    TScriptComponent();
    ~TScriptComponent();
    TScriptComponent(const TScriptComponent &) = delete;
    TScriptComponent &operator=(const TScriptComponent &) = delete;

    // The TScriptUnit set the compiler declares beside the language's core; none by default.
    unsigned Units() const { return FUnits; }
    void SetUnits(unsigned Value) { FUnits = Value; }
    const QString &Script() const { return FScript; }
    void SetScript(const QString &Value) { FScript = Value; }

    // Compiles the text against fresh declarations (OnCompImport, then OnCompile), then loads
    // the program for a run. False with CompilerMessages when the compile fails; false
    // without any when the load refuses the program.
    bool Compile();
    const std::vector<TScriptMessage> &CompilerMessages() const { return FMessages; }
    // Whether the last Compile compiled, loaded or not.
    bool Compiled() const { return FCompiled; }

    // While compiling (OnCompile): a variable of that class the script uses without
    // declaring it; the run supplies the object. False, logged, when refused.
    bool AddRegisteredVariable(const QString &Name, const QString &ClassName);
    // The declarations of the compile under way or of the last one.
    TScriptHost *Compiler() const { return FHost.get(); }
    // The loaded program; null when the last compile did not load.
    const TScriptProgram *Program() const { return FProgram.get(); }

    // Raised first while compiling: declare classes, methods, functions and constants.
    std::function<void(TScriptHost &)> OnCompImport;
    // Raised after OnCompImport: register variables.
    std::function<void(TScriptComponent &)> OnCompile;
    // The load asks the run time whether it binds a host declaration the program uses beyond
    // the language's own; without an answer none is bound, and a program using one stays
    // unloaded.
    std::function<bool(const TScriptHostUse &)> IsBound;

private:
    bool IsLanguageDeclaration(const TScriptHostUse &Use) const;

    unsigned FUnits = 0;
    QString FScript;
    std::unique_ptr<TScriptHost> FHost;
    std::unique_ptr<TScriptProgram> FProgram;
    std::vector<TScriptMessage> FMessages;
    bool FCompiled = false;
};

} // namespace Script
