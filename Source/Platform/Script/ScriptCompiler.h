#pragma once

#include "RTL/KVRtlGlobal.h"

#include "Script/ScriptProgram.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// The Pascal-subset compiler. A host declares what scripts may use by text, through the same
// parser that reads scripts; a compile turns a script into a TScriptProgram or stops at the
// first error with one message.

namespace Script {

struct KVRTL_EXPORT TScriptMessage {
    QString Kind = QStringLiteral("Error"); // "Error", "Warning", "Hint"
    QString Module;                         // empty for the script itself
    int Line = 0;                           // 1-based
    int Column = 0;                         // 1-based, in characters
    QString Text;

    QString AsString() const; // "[Error] (3:5): Unknown identifier 'X'"
};

enum class TScriptSymbolKind { Type, Constant, Variable, Routine, HostVariable, Intrinsic };

struct TScriptSymbolEntry {
    TScriptSymbolKind Kind = TScriptSymbolKind::Type;
    QString Name;
    const TScriptType *Type = nullptr;            // Type, Variable
    const TScriptConstant *Constant = nullptr;    // Constant
    std::vector<const TScriptRoutine *> Routines; // Routine (overloads)
    const TScriptHostVariable *HostVar = nullptr;
    TScriptIntrinsic Intrinsic = TScriptIntrinsic::None;
    int IntrinsicStatement = 0; // 1 Exit, 2 Break, 3 Continue
    int Slot = -1;
    bool Global = false;
    bool Unsupported = false; // a name of the language the scripts may not use
};

// Names of one level, without regard to case.
class KVRTL_EXPORT TScriptScope {
public:
    const TScriptSymbolEntry *Find(const QString &name) const;
    TScriptSymbolEntry *FindMutable(const QString &name);
    // False when the name is taken at this level.
    bool Add(const TScriptSymbolEntry &symbol);
    void Replace(const TScriptSymbolEntry &symbol);

private:
    QHash<QString, TScriptSymbolEntry> FSymbols;
};

// The units a host declares beside the language's core (TObject, Exception, the string, number
// and date functions): what a script component's import plug-ins give its scripts.
enum TScriptUnit : unsigned {
    suClasses = 1,    // TStrings, TStringList
    suStreams = 2,    // TStream, TMemoryStream, TStringStream
    suFileAccess = 4, // TFileStream, the file modes, LoadFromFile and SaveToFile of the above
    suDateUtils = 8,  // IncDay and the other DateUtils routines
    suAllUnits = 15
};

class KVRTL_EXPORT TScriptHost {
public:
    // With the language's own declarations and those of the units asked for.
    explicit TScriptHost(unsigned units = suAllUnits);
    ~TScriptHost();
    TScriptHost(const TScriptHost &) = delete;
    TScriptHost &operator=(const TScriptHost &) = delete;

    // Declarations by text. Each returns false, logs and registers nothing when the text does
    // not parse; LastError then holds the message.
    const TScriptClass *AddClass(const QString &name,
                                 const QString &parentName = QStringLiteral("TObject"));
    bool AddMethod(const QString &className,
                   const QString &text); // "function Get(FileName: string): boolean"
    bool
    AddProperty(const QString &className,
                const QString &text); // "property Items[Index: Integer]: TXMLElement read write"
    bool AddFunction(const QString &text); // "function ReplaceStr(const AText, AFromText, AToText:
                                           // string): string;"
    bool AddConstant(const QString &text); // "ftPlainText = 'D0DA...'" or "Name: Type = value"
    bool AddType(const QString &text);     // "TFuncAck = record Filename, FileType: string; end"
    bool AddRegisteredVariable(const QString &name, const QString &typeName);
    bool AddPointerVariable(const QString &name, const QString &typeName);

    const TScriptMessage &LastError() const { return FLastError; }

    const TScriptType *FindType(const QString &name) const;
    const TScriptClass *FindClass(const QString &name) const;
    const TScriptScope &System() const { return FSystem; }
    const TScriptScope &Declarations() const { return FDeclarations; }
    const TScriptType *BasicType(TScriptTypeKind kind) const;
    unsigned Units() const { return FUnits; }
    // Owns a type made while declaring.
    const TScriptType *Own(std::unique_ptr<TScriptType> type);

private:
    friend class TScriptParser;
    bool Declare(int what, const QString &owner, const QString &text);
    bool AddVariable(const QString &name, const QString &typeName, bool pointer);
    void DeclareSystem(unsigned units);

    TScriptScope FSystem;       // the language's own names
    TScriptScope FDeclarations; // the host's, shadowing the language's
    std::vector<std::unique_ptr<TScriptType>> FTypes;
    std::vector<std::unique_ptr<TScriptClass>> FClasses;
    std::vector<std::unique_ptr<TScriptRoutine>> FRoutines;
    std::vector<std::unique_ptr<TScriptConstant>> FConstants;
    std::vector<std::unique_ptr<TScriptHostVariable>> FVariables;
    TScriptMessage FLastError;
    bool FDeclaringSystem = false;
    unsigned FUnits = 0;
};

struct TScriptCompileResult {
    std::unique_ptr<TScriptProgram> Program; // null when the compile failed
    std::vector<TScriptMessage> Messages;
};

// Compiles against the host's declarations; the host must outlive the program.
KVRTL_EXPORT TScriptCompileResult CompileScript(const QString &text, const TScriptHost &host);

} // namespace Script
