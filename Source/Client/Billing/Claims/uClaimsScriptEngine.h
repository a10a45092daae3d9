#pragma once

#include "uZOLTScriptEngine.h"

#include <QString>

class TStrings;
class TStringList;

// How a script's {Name} tokens take their values without rewriting the script: inside a string
// literal the value's quotes are doubled; elsewhere only a number or a name may stand (a quote,
// brace, line break or statement end is refused), the refusal naming the token, never the value.
struct TClaimsScriptTokens {
    // The script with every token inside a literal replaced; Outside gets the values of the
    // tokens left for the engine's own replacement. False with Problem set for a refused value.
    static bool Prepare(const QString &Script, const TStrings &Values, QString &Prepared,
                        TStringList &Outside, QString &Problem, int &Line, int &Column);
};

// The host of the claim profiles' transmission scripts: the framework's engine with the claims
// API, compiled with the token rule above.
class TdatClaimsScriptEngine : public TdatZOLTScriptEngine {
    KV_CLASS(TdatClaimsScriptEngine, TdatZOLTScriptEngine)

public:
    explicit TdatClaimsScriptEngine(TComponent *AOwner = nullptr);
    ~TdatClaimsScriptEngine() override;

    bool CompileScript(const QString &Script, TZOLTCompilerMessageList *Msgs,
                       const TStrings *TokenValues, bool CompileOnly) override;
    bool CompileScript(const QString &Script, TStrings *Msgs, const TStrings *TokenValues,
                       bool CompileOnly) override;
    using TdatZOLTScriptEngine::CompileScript;
};
