#pragma once

#include <QString>

#include <vector>

namespace Script {
class TScriptHost;
}

// The declarations the compiler tests share (the EDI, unit, claim and reading scripts' hosts
// in one), and the scripts that fpc checks as well.
namespace ScriptTest {

enum class TDeclKind { Class, Method, Property, Function, Constant, Type, Variable, Pointer };

struct TDecl {
    TDeclKind Kind;
    const char *Owner; // class: parent; variable: type
    const char *Text;  // class or variable: its name
};

const std::vector<TDecl> &Declarations();
// Registers every declaration; false when one is refused.
bool Declare(Script::TScriptHost &host);

struct TScriptCase {
    const char *Name;
    const char *Text;
    const char *Error = ""; // empty: compiles
    int Line = 0;
    int Column = 0;
};

const std::vector<TScriptCase> &GoodScripts();
const std::vector<TScriptCase> &BadScripts();
// What plain Object Pascal takes and scripts may not use.
const std::vector<TScriptCase> &UnsupportedScripts();

} // namespace ScriptTest
