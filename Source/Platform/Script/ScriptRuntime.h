#pragma once

#include "RTL/KVRtlGlobal.h"

#include "Script/ScriptProgram.h"

#include <QString>
#include <QStringList>

#include <bitset>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The run time: walks a compiled program on the calling thread. Host declarations are bound
// to C++ callables; objects are reached through checked handles, so a freed or nil object is a
// script error and never a dangling pointer; every fault stops the run with a message, a row
// and a column.

class TStream;
class TStringList;

namespace Script {

class TScriptHost;
class TScriptRuntime;
struct TScriptCells;

// One value. The program's types say which members mean something: ordinals (integers,
// enumerations, Booleans) and object handles in I, reals in D, strings and characters in S,
// records, arrays and sets in A.
struct KVRTL_EXPORT TScriptValue {
    union {
        qint64 I = 0;
        double D;
    };
    QString S;
    std::shared_ptr<TScriptCells> A;
    TScriptValue *Ref = nullptr; // a var parameter's slot: the variable it stands for

    TScriptValue() = default;
    static TScriptValue Int(qint64 v) {
        TScriptValue r;
        r.I = v;
        return r;
    }
    static TScriptValue Real(double v) {
        TScriptValue r;
        r.D = v;
        return r;
    }
    static TScriptValue Str(const QString &v) {
        TScriptValue r;
        r.S = v;
        return r;
    }
};

struct TScriptCells {
    std::vector<TScriptValue> Items;
    std::vector<const TScriptType *> Types; // array of const: each element's own type
    std::bitset<256> Bits;                  // sets
};

// The base of every object a script can reach.
class KVRTL_EXPORT TScriptObject {
public:
    virtual ~TScriptObject();
    const TScriptClass *Class = nullptr;
};

// A fault that stops the run: the message and where the script was.
struct TScriptRunError {
    QString Message;
    int Line = 0;
    int Column = 0;
};

// What a bound routine or property sees: its arguments (property index arguments first, and
// for a property write the new value last), Self for methods, and where its result goes.
class KVRTL_EXPORT TScriptCall {
public:
    TScriptRuntime &Runtime;
    const TScriptRoutine *Routine = nullptr;   // null for properties
    const TScriptProperty *Property = nullptr; // null for routines
    TScriptObject *Self = nullptr;
    const TScriptType *ConstructType = nullptr; // constructors: the class the script named
    std::vector<TScriptValue> Args;
    std::vector<TScriptValue *> Refs; // var and out arguments by position (null otherwise)
    TScriptValue Result;

    explicit TScriptCall(TScriptRuntime &runtime)
        : Runtime(runtime) {}

    int Count() const { return int(Args.size()); }
    qint64 Int(int i) const { return Value(i).I; }
    double Real(int i) const { return Value(i).D; }
    bool Bool(int i) const { return Value(i).I != 0; }
    const QString &Str(int i) const { return Value(i).S; }
    QChar Char(int i) const;
    // The object argument, checked; null for nil.
    TScriptObject *Object(int i) const;
    template <class T> T *ObjectAs(int i) const { return Checked<T>(Object(i)); }
    template <class T> T *SelfAs() const { return Checked<T>(Self); }
    // An open array of strings or characters.
    QStringList Strings(int i) const;
    // The element values of an open array or array of const, with their types.
    const TScriptCells *Cells(int i) const;
    const TScriptValue &Value(int i) const { return Refs[size_t(i)] ? *Refs[size_t(i)] : Args[size_t(i)]; }
    TScriptValue &Var(int i) { return *Refs[size_t(i)]; }

    void ReturnInt(qint64 v) { Result.I = v; }
    void ReturnReal(double v) { Result.D = v; }
    void ReturnBool(bool v) { Result.I = v ? 1 : 0; }
    void ReturnStr(const QString &v) { Result.S = v; }
    // An object the run owns from now on (freed by Free or at the run's end).
    void ReturnOwned(std::unique_ptr<TScriptObject> object);
    // An object the host keeps; the script may use it but not free it.
    void ReturnBorrowed(TScriptObject *object);

private:
    template <class T> T *Checked(TScriptObject *o) const;
    [[noreturn]] void WrongClass() const;
};

template <class T> T *TScriptCall::Checked(TScriptObject *o) const {
    if (!o)
        return nullptr;
    auto *t = dynamic_cast<T *>(o);
    if (!t)
        WrongClass();
    return t;
}

using TScriptHostRoutine = std::function<void(TScriptCall &)>;
using TScriptFactory = std::function<std::unique_ptr<TScriptObject>()>;

class KVRTL_EXPORT TScriptRuntime {
public:
    // With the standard library bound for the host's own declarations.
    explicit TScriptRuntime(const TScriptHost &host);
    ~TScriptRuntime();
    TScriptRuntime(const TScriptRuntime &) = delete;
    TScriptRuntime &operator=(const TScriptRuntime &) = delete;

    const TScriptHost &Host() const { return FHost; }

    // -- bindings; each returns false when the host declares no such name
    bool BindFunction(const QString &name, TScriptHostRoutine routine); // every overload
    bool BindMethod(const QString &className, const QString &name, TScriptHostRoutine routine);
    bool BindProperty(const QString &className, const QString &name, TScriptHostRoutine read,
                      TScriptHostRoutine write = {});
    // What `TheClass.Create` makes when the class has no constructor of its own bound.
    bool BindFactory(const QString &className, TScriptFactory factory);
    // Makes a class known to the run time; binding a member or a factory does the same. A
    // program naming a class the run time does not know is listed by Unbound.
    bool BindClass(const QString &className);
    // Registered variables: the object is set for every run (the host keeps it).
    bool BindObject(const QString &name, TScriptObject *object);
    // Pointer variables: read from the field when a run starts, written back when it ends.
    bool BindPointer(const QString &name, double *field);
    bool BindPointer(const QString &name, QString *field);
    bool BindPointer(const QString &name, qint64 *field);
    // Whether a host declaration a program uses has its run-time side here.
    bool IsBound(const TScriptHostUse &use) const;
    // The host declarations the program uses that have no binding ("TFTP.Connect", "FTP").
    QStringList Unbound(const TScriptProgram &program) const;

    // -- limits and hooks
    // Statements a run may execute; 0 for no limit.
    void SetStepLimit(qint64 steps) { FStepLimit = steps; }
    qint64 StepLimit() const { return FStepLimit; }
    // Nested script routine calls a run may make.
    void SetRecursionLimit(int depth) { FRecursionLimit = depth; }
    // Whether streams and string lists may reach files.
    void SetFileAccess(bool allowed) { FFileAccess = allowed; }
    bool FileAccess() const { return FFileAccess; }
    // Called whenever the run reaches a statement on another line than the last.
    std::function<void(int line)> OnLine;

    // Runs the main block. False on a fault, with the error filled when given. A run already
    // going on this runtime (from a hook) is refused.
    bool Run(const TScriptProgram &program, TScriptRunError *error = nullptr);
    bool Running() const { return FRunning; }
    qint64 Steps() const { return FSteps; }

    // -- for bindings
    const TScriptClass *FindClass(const QString &name) const;
    // The object behind a handle; a script error for nil or a freed object.
    TScriptObject *Deref(qint64 handle) const;
    qint64 Own(std::unique_ptr<TScriptObject> object);
    qint64 Borrow(TScriptObject *object);
    // Raises a script exception (catchable by the script) with the message.
    [[noreturn]] void Raise(const QString &message) const;
    // Ends the run; no handler of the script sees it.
    [[noreturn]] void Abort(const QString &message) const;
    // Objects the run owns now.
    int LiveObjects() const;

private:
    friend class TScriptExecutor;
    struct TObjectEntry {
        std::unique_ptr<TScriptObject> Owned;
        TScriptObject *Object = nullptr;
    };
    struct TPointerBinding {
        double *Real = nullptr;
        QString *Str = nullptr;
        qint64 *Int = nullptr;
    };
    const TScriptRoutine *FindMethod(const QString &className, const QString &name) const;
    bool BindRoutines(const std::vector<const TScriptRoutine *> &routines,
                      const TScriptHostRoutine &routine);
    void FreeObject(qint64 handle);
    void BindStandardLibrary();

    const TScriptHost &FHost;
    std::unordered_map<const void *, TScriptHostRoutine> FRoutines; // routine or property read
    std::unordered_map<const void *, TScriptHostRoutine> FWrites;   // property write
    std::unordered_map<const TScriptClass *, TScriptFactory> FFactories;
    std::unordered_set<const TScriptClass *> FClasses;
    std::unordered_map<const TScriptHostVariable *, TScriptObject *> FObjects;
    std::unordered_map<const TScriptHostVariable *, TPointerBinding> FPointers;
    mutable std::unordered_map<qint64, TObjectEntry> FHandles;
    std::unordered_map<const TScriptObject *, qint64> FBorrowed;
    qint64 FNextHandle = 1;
    qint64 FStepLimit = 0;
    qint64 FSteps = 0;
    int FRecursionLimit = 256;
    bool FFileAccess = true;
    bool FRunning = false;
    mutable int FLine = 0;
    mutable int FColumn = 0;
};

// What an engine's plug-ins bind on when a script is loaded for a run: the run time's functions
// and variables, and through the class importer its classes, methods and properties.
class KVRTL_EXPORT TScriptExec : public TScriptRuntime {
public:
    using TScriptRuntime::TScriptRuntime;
};

class KVRTL_EXPORT TScriptClassImporter {
public:
    explicit TScriptClassImporter(TScriptRuntime &runtime)
        : FRuntime(runtime) {}
    bool Add(const QString &className) { return FRuntime.BindClass(className); }
    bool Method(const QString &className, const QString &name, TScriptHostRoutine routine) {
        return FRuntime.BindMethod(className, name, std::move(routine));
    }
    bool Property(const QString &className, const QString &name, TScriptHostRoutine read,
                  TScriptHostRoutine write = {}) {
        return FRuntime.BindProperty(className, name, std::move(read), std::move(write));
    }
    bool Factory(const QString &className, TScriptFactory factory) {
        return FRuntime.BindFactory(className, std::move(factory));
    }

private:
    TScriptRuntime &FRuntime;
};

// The list behind a script's TStrings object; null for any other object.
KVRTL_EXPORT ::TStringList *ScriptStringList(TScriptObject *object);
// The stream behind a script's TStream object (any of its stream classes); null for any other
// object.
KVRTL_EXPORT ::TStream *ScriptStream(TScriptObject *object);

// The standard library's names, as Script/README.md lists them.
KVRTL_EXPORT QStringList ScriptStandardRoutineNames();

} // namespace Script
