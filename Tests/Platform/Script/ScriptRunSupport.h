#pragma once

#include "Script/ScriptCompiler.h"
#include "Script/ScriptRuntime.h"

#include <QStringList>

#include <memory>
#include <vector>

// The test declarations with a run-time side: every host routine answers its type's zero value,
// constructors make plain objects, and LOG.Information and LOG.Error collect their lines, so
// that a script's output can be set beside the same program's under fpc.
namespace ScriptTest {

struct TRunResult {
    bool Compiled = false;
    bool Ok = false;
    QStringList Lines;
    Script::TScriptRunError Error;
    QString CompileMessage;
    int LeftObjects = 0;
};

class TRunHost {
public:
    TRunHost();
    ~TRunHost();

    TRunResult Run(const QString &text);

    Script::TScriptHost Host;
    std::unique_ptr<Script::TScriptRuntime> Runtime;
    QStringList Lines;

private:
    std::vector<std::unique_ptr<Script::TScriptObject>> FObjects;
};

// Scripts with the lines they write, run by the interpreter and by fpc alike. Error is empty
// for a run that succeeds, else a part of the fault's message (fpc only has to fail too).
struct TRunCase {
    const char *Name;
    const char *Text;
    const char *Lines; // expected output, lines joined by '\n'
    const char *Error = "";
    int Line = 0;
    int Column = 0;
};
const std::vector<TRunCase> &RunScripts();

} // namespace ScriptTest
