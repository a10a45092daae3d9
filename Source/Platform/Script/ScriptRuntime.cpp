/*
 * Runs a compiled script by walking its typed tree, and keeps the tables that tie host
 * declarations to native callables. The Bind calls fill maps keyed by the address of a
 * declaration, Unbound checks a program's host uses against them, and Run creates one executor per
 * run. The executor turns expressions into values and statements into flow codes, and passes
 * objects around as integer handles that are looked up in FHandles. Script errors travel as
 * TScriptThrow, which a script can catch, while TScriptAbort passes every script handler and ends
 * the run. Objects and pointers must be bound before Run, because the executor copies them into
 * its own cells when it is built.
 */
#include "Script/ScriptRuntime.h"

#include "Script/ScriptCompiler.h"
#include "Script/ScriptRuntimePrivate.h"

#include "RTL/SysUtils.h"

#include <cmath>
#include <limits>

namespace Script {

TScriptObject::~TScriptObject() = default;
TScriptExceptionObject::~TScriptExceptionObject() = default;

// ---------------------------------------------------------------- calls

QChar TScriptCall::Char(int i) const {
    // An empty string gives a null character instead of an index out of range.
    const QString &s = Value(i).S;
    return s.isEmpty() ? QChar() : s.at(0);
}

// Handle 0 is nil and comes back as a null pointer, so the host routine must test for it. A handle
// to a freed object does not return at all, because Deref raises.
TScriptObject *TScriptCall::Object(int i) const {
    const qint64 h = Value(i).I;
    return h ? Runtime.Deref(h) : nullptr;
}

// Copies the string member of each cell. An array without storage gives an empty list.
QStringList TScriptCall::Strings(int i) const {
    QStringList r;
    if (const TScriptCells *c = Cells(i))
        for (const TScriptValue &v : c->Items)
            r << v.S;
    return r;
}

// The pointer is borrowed from the argument and must not outlive it. It is null for an empty
// dynamic array, since SetLength to zero drops the storage.
const TScriptCells *TScriptCall::Cells(int i) const {
    return Value(i).A.get();
}

// The run time takes over the object and the script receives a handle it may free. A null object
// is returned as nil.
void TScriptCall::ReturnOwned(std::unique_ptr<TScriptObject> object) {
    Result.I = object ? Runtime.Own(std::move(object)) : 0;
}

// Ownership stays with the caller. Borrow gives the same object the same handle each time, so two
// references to it compare equal in the script.
void TScriptCall::ReturnBorrowed(TScriptObject *object) {
    Result.I = object ? Runtime.Borrow(object) : 0;
}

void TScriptCall::WrongClass() const {
    Runtime.Raise(QStringLiteral("Invalid class typecast"));
}

// ---------------------------------------------------------------- run time

TScriptRuntime::TScriptRuntime(const TScriptHost &host)
    : FHost(host) {
    // This comes before any bind the host can make, and the bind calls assign into their maps, so
    // a later bind of the same declaration replaces the earlier one.
    BindStandardLibrary();
}

TScriptRuntime::~TScriptRuntime() = default;

const TScriptClass *TScriptRuntime::FindClass(const QString &name) const {
    return FHost.FindClass(name);
}

const TScriptRoutine *TScriptRuntime::FindMethod(const QString &className,
                                                 const QString &name) const {
    const TScriptClass *c = FindClass(className);
    if (!c)
        return nullptr;
    // Looks only at methods the named class declares itself, not at its ancestors, and returns the
    // first one when there are several overloads.
    for (const auto &m : c->Methods)
        if (m->Name.compare(name, Qt::CaseInsensitive) == 0)
            return m.get();
    return nullptr;
}

bool TScriptRuntime::BindRoutines(const std::vector<const TScriptRoutine *> &routines,
                                  const TScriptHostRoutine &routine) {
    // All overloads of a name share the one callable. It can tell them apart by the Routine that
    // Call places in the TScriptCall.
    for (const TScriptRoutine *r : routines)
        FRoutines[r] = routine;
    return !routines.empty();
}

bool TScriptRuntime::BindFunction(const QString &name, TScriptHostRoutine routine) {
    const TScriptSymbolEntry *s = FHost.Declarations().Find(name);
    // The host's own declarations come first; the System symbols are tried when the name is
    // missing there or is something other than a routine.
    if (!s || s->Kind != TScriptSymbolKind::Routine)
        s = FHost.System().Find(name);
    if (!s || s->Kind != TScriptSymbolKind::Routine)
        return false;
    return BindRoutines(s->Routines, routine);
}

bool TScriptRuntime::BindMethod(const QString &className, const QString &name,
                                TScriptHostRoutine routine) {
    const TScriptClass *c = FindClass(className);
    if (!c)
        return false;
    // Inherited methods are not collected, so binding one means naming the class that declares it.
    std::vector<const TScriptRoutine *> own;
    for (const auto &m : c->Methods)
        if (m->Name.compare(name, Qt::CaseInsensitive) == 0)
            own.push_back(m.get());
    // Also marks the class as known, so that a program which merely mentions it passes IsBound.
    if (!own.empty())
        FClasses.insert(c);
    return BindRoutines(own, routine);
}

bool TScriptRuntime::BindProperty(const QString &className, const QString &name,
                                  TScriptHostRoutine read, TScriptHostRoutine write) {
    const TScriptClass *c = FindClass(className);
    if (!c)
        return false;
    for (const auto &p : c->Properties) {
        if (p->Name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // An empty callable leaves that direction as it was. A property bound for reading only can
        // therefore be loaded, and a write to it aborts in WriteProperty.
        if (read)
            FRoutines[p.get()] = std::move(read);
        if (write)
            FWrites[p.get()] = std::move(write);
        FClasses.insert(c);
        return true;
    }
    return false;
}

bool TScriptRuntime::BindFactory(const QString &className, TScriptFactory factory) {
    const TScriptClass *c = FindClass(className);
    if (!c)
        return false;
    // The factory also serves descendants that have none of their own, because Construct climbs
    // the parents until it finds one.
    FFactories[c] = std::move(factory);
    FClasses.insert(c);
    return true;
}

// Declares a class usable without giving it a method, property or factory, which is enough for a
// program that only names the type.
bool TScriptRuntime::BindClass(const QString &className) {
    const TScriptClass *c = FindClass(className);
    if (c)
        FClasses.insert(c);
    return c != nullptr;
}

namespace {

const TScriptHostVariable *FindHostVariable(const TScriptHost &host, const QString &name) {
    // Only the host's declarations are searched. A name that stands for another kind of symbol
    // counts as not found.
    const TScriptSymbolEntry *s = host.Declarations().Find(name);
    return s && s->Kind == TScriptSymbolKind::HostVariable ? s->HostVar : nullptr;
}

} // namespace

bool TScriptRuntime::BindObject(const QString &name, TScriptObject *object) {
    const TScriptHostVariable *v = FindHostVariable(FHost, name);
    // Variables declared as pointers go through BindPointer instead, because they are copied in
    // and out by value while objects are passed as handles.
    if (!v || v->Pointer)
        return false;
    // A null object is accepted: the variable counts as bound and the script sees nil.
    FObjects[v] = object;
    return true;
}

bool TScriptRuntime::BindPointer(const QString &name, double *field) {
    const TScriptHostVariable *v = FindHostVariable(FHost, name);
    // The field type has to agree with the variable's type, since the executor moves a real
    // through the cell's D member, a string through S and an ordinal through I.
    if (!v || !v->Pointer || !v->Type->IsReal())
        return false;
    FPointers[v] = {field, nullptr, nullptr};
    return true;
}

bool TScriptRuntime::BindPointer(const QString &name, QString *field) {
    const TScriptHostVariable *v = FindHostVariable(FHost, name);
    // Char variables are accepted as well, and the executor then loads just the first character of
    // the field.
    if (!v || !v->Pointer || !v->Type->IsStringLike())
        return false;
    FPointers[v] = {nullptr, field, nullptr};
    return true;
}

bool TScriptRuntime::BindPointer(const QString &name, qint64 *field) {
    const TScriptHostVariable *v = FindHostVariable(FHost, name);
    // IsOrdinal is also true for Char, whose value lives in the string member, so IsStringLike
    // turns it away here.
    if (!v || !v->Pointer || !v->Type->IsOrdinal() || v->Type->IsStringLike())
        return false;
    FPointers[v] = {nullptr, nullptr, field};
    return true;
}

bool TScriptRuntime::IsBound(const TScriptHostUse &u) const {
    switch (u.Kind) {
    case TScriptHostUse::TKind::Routine: {
        // Without an own binding, only a constructor that takes no parameters is let through,
        // since a factory is called without arguments.
        const auto *r = static_cast<const TScriptRoutine *>(u.Declaration);
        // a constructor without its own binding makes the object through a factory
        return FRoutines.count(r) ||
               (r->Kind == TScriptRoutineKind::Constructor && r->Params.empty());
    }
    case TScriptHostUse::TKind::Property:
        // One direction is enough to pass. Using the other one is reported when the script reaches
        // it.
        return FRoutines.count(u.Declaration) || FWrites.count(u.Declaration);
    case TScriptHostUse::TKind::Variable: {
        const auto *v = static_cast<const TScriptHostVariable *>(u.Declaration);
        return v->Pointer ? FPointers.count(v) != 0 : FObjects.count(v) != 0;
    }
    case TScriptHostUse::TKind::Class:
        return FClasses.count(static_cast<const TScriptClass *>(u.Declaration)) != 0;
    }
    return false;
}

// Collects the names of everything that lacks a binding instead of stopping at the first, so the
// caller can report them together.
QStringList TScriptRuntime::Unbound(const TScriptProgram &program) const {
    QStringList missing;
    for (const TScriptHostUse &u : program.HostUses)
        if (!IsBound(u))
            missing << u.Name;
    return missing;
}

// Handle numbers come from a counter that only goes up, so the handle of a freed object misses the
// table and never finds a newer object. Raise throws, which is why the iterator can be used
// without a further test.
TScriptObject *TScriptRuntime::Deref(qint64 handle) const {
    if (handle == 0)
        Raise(QStringLiteral("Access violation: the object is nil"));
    const auto it = FHandles.find(handle);
    if (it == FHandles.end())
        Raise(QStringLiteral("Access violation: the object was already freed"));
    return it->second.Object;
}

qint64 TScriptRuntime::Own(std::unique_ptr<TScriptObject> object) {
    const qint64 h = FNextHandle++;
    TObjectEntry e;
    // The raw pointer has to be taken before the move, which leaves object null.
    e.Object = object.get();
    e.Owned = std::move(object);
    FHandles.emplace(h, std::move(e));
    return h;
}

qint64 TScriptRuntime::Borrow(TScriptObject *object) {
    // Reuses the handle handed out earlier for this object, but only while the table still has it.
    const auto it = FBorrowed.find(object);
    if (it != FBorrowed.end() && FHandles.count(it->second))
        return it->second;
    const qint64 h = FNextHandle++;
    TObjectEntry e;
    // Owned stays empty here, and that is the mark by which FreeObject refuses a host object and
    // LiveObjects leaves it out.
    e.Object = object;
    FHandles.emplace(h, std::move(e));
    FBorrowed[object] = h;
    return h;
}

void TScriptRuntime::FreeObject(qint64 handle) {
    // Freeing nil does nothing, as in Delphi.
    if (handle == 0)
        return;
    const auto it = FHandles.find(handle);
    if (it == FHandles.end())
        Raise(QStringLiteral("Invalid pointer operation: the object was already freed"));
    if (!it->second.Owned)
        Raise(QStringLiteral("Invalid pointer operation: the object belongs to the host"));
    // take it out first, so a destructor that reaches back finds it gone
    std::unique_ptr<TScriptObject> doomed = std::move(it->second.Owned);
    FHandles.erase(it);
    doomed.reset();
}

int TScriptRuntime::LiveObjects() const {
    // Counts entries the script owns. An exception object that is still being handled is one of
    // them, since Raise registers it through Own.
    int n = 0;
    for (const auto &[h, e] : FHandles)
        if (e.Owned)
            ++n;
    return n;
}

void TScriptRuntime::Raise(const QString &message) const {
    // Raise is const so that const lookups such as Deref can use it; the cast is needed to enter
    // the exception object in the handle table.
    auto *self = const_cast<TScriptRuntime *>(this);
    auto e = std::make_unique<TScriptExceptionObject>();
    // The class is what lets "on E: Exception" match. If the host declares no such class it stays
    // null, and only an else part or a bare except can catch the error.
    e->Class = FindClass(QStringLiteral("Exception"));
    e->Message = message;
    // The position is whatever At recorded last, so callers set it before doing anything that may
    // raise.
    throw TScriptThrow{self->Own(std::move(e)), FLine, FColumn};
}

void TScriptRuntime::Abort(const QString &message) const {
    // This is a separate type from TScriptThrow, so neither except nor finally parts in the script
    // see it.
    throw TScriptAbort{message, FLine, FColumn};
}

bool TScriptRuntime::Run(const TScriptProgram &program, TScriptRunError *error) {
    TScriptRunError failure;
    // Refuses a nested run, for example from a host routine the script has called, because
    // handles, step count and position belong to the one run in progress.
    if (FRunning) {
        failure.Message = QStringLiteral("The script is already running");
        if (error)
            *error = failure;
        return false;
    }
    FRunning = true;
    FSteps = 0;
    FLine = FColumn = 0;
    bool ok = false;
    {
        // The executor lives in its own block, so its cells and frames are gone before the objects
        // are swept below.
        TScriptExecutor executor(*this, program);
        try {
            executor.RunMain();
            ok = true;
        } catch (const TScriptThrow &t) {
            // An uncaught exception object is still in the table at this point, so its message has
            // to be read before the sweep destroys it.
            const auto it = FHandles.find(t.Handle);
            const auto *e = it == FHandles.end()
                                ? nullptr
                                : dynamic_cast<const TScriptExceptionObject *>(it->second.Object);
            failure = {e ? e->Message : QStringLiteral("Exception"), t.Line, t.Column};
        } catch (const TScriptAbort &a) {
            failure = {a.Message, a.Line, a.Column};
        } catch (const std::bad_alloc &) {
            // No script position travels with this exception, so the last one recorded is
            // reported.
            failure = {QStringLiteral("Out of memory"), FLine, FColumn};
        }
        // Runs after a failure too, so the host's fields hold whatever values the script had
        // reached.
        executor.WriteBack();
    }
    // what the script left behind goes with the run
    std::unordered_map<qint64, TObjectEntry> left;
    // The table is emptied by the swap before the first destructor runs, so a destructor that
    // reaches back finds no handles instead of a map that is being cleared.
    left.swap(FHandles);
    left.clear();
    // These entries name handles that no longer exist.
    FBorrowed.clear();
    FRunning = false;
    // On success the caller's error structure is left untouched.
    if (!ok && error)
        *error = failure;
    return ok;
}

// ---------------------------------------------------------------- executor

namespace {

// Set elements are ordinals from 0 to 255, one for each bit of the 256-bit set that the cells
// carry.
constexpr int ScriptMaxSetElement = 255;

// Cuts a 64-bit result down to the width of its type. A Byte of 256 becomes 0, a Word of -1
// becomes 65535 and an Integer of 2147483648 becomes -2147483648. A subrange wraps at the width of
// its base type, not at its own bounds, and types not listed pass unchanged.
qint64 Wrap(qint64 v, const TScriptType *t) {
    switch (t->Ordinal()->Kind) {
    case TScriptTypeKind::Integer:
        return qint32(quint32(quint64(v)));
    case TScriptTypeKind::Byte:
        return quint8(quint64(v));
    case TScriptTypeKind::Word:
        return quint16(quint64(v));
    case TScriptTypeKind::Cardinal:
        return quint32(quint64(v));
    default:
        return v;
    }
}

} // namespace

TScriptExecutor::TScriptExecutor(TScriptRuntime &runtime, const TScriptProgram &program)
    : R(runtime)
    , P(program) {
    // Remembers the declaration of TObject.Free, so that Call can recognise it by address and free
    // the object without needing a binding.
    FFree = nullptr;
    if (const TScriptClass *o = R.FindClass(QStringLiteral("TObject")))
        for (const auto &m : o->Methods)
            if (m->Name == QLatin1String("Free"))
                FFree = m.get();
    FGlobals.resize(P.Globals.size());
    for (size_t i = 0; i < P.Globals.size(); ++i)
        FGlobals[i] = Initial(P.Globals[i]);
    // Host objects enter as borrowed handles: the script can use them, but an attempt to free one
    // raises.
    for (const auto &[v, obj] : R.FObjects) {
        TScriptValue cell;
        cell.I = obj ? R.Borrow(obj) : 0;
        FHostCells[v] = cell;
    }
    // Fields are read once, here. During the run the script works on its own cell, so a change the
    // host makes to the field meanwhile is not seen and is overwritten by WriteBack.
    for (const auto &[v, b] : R.FPointers) {
        TScriptValue cell;
        if (b.Real)
            cell.D = *b.Real;
        else if (b.Str)
            cell.S = v->Type->Kind == TScriptTypeKind::Char ? b.Str->left(1) : *b.Str;
        else if (b.Int)
            cell.I = *b.Int;
        FHostCells[v] = cell;
    }
}

void TScriptExecutor::WriteBack() {
    // Copies each bound cell back, whether or not the script changed it.
    for (const auto &[v, b] : R.FPointers) {
        const TScriptValue &cell = FHostCells[v];
        if (b.Real)
            *b.Real = cell.D;
        else if (b.Str)
            *b.Str = cell.S;
        else if (b.Int)
            *b.Int = cell.I;
    }
}

void TScriptExecutor::RunMain() {
    if (P.Main)
        Exec(P.Main.get());
}

// Records where the script stands. Since Raise and Abort report this position, it is set after
// operands are evaluated, as their evaluation may have moved it.
void TScriptExecutor::At(int line, int column) const {
    R.FLine = line;
    R.FColumn = column;
}

// Never returns, because Raise throws. Callers rely on that and use a pointer or index straight
// after the check that calls this.
void TScriptExecutor::Fail(const TScriptExpr &e, const QString &message) const {
    At(e.Line, e.Column);
    R.Raise(message);
}

// Builds the starting value of a type. Strings, sets, dynamic arrays and class references need no
// storage: a value without cells is read as empty and handle 0 as nil.
TScriptValue TScriptExecutor::Default(const TScriptType *t) const {
    TScriptValue v;
    switch (t->Kind) {
    case TScriptTypeKind::Char:
        // A Char always holds one character, so its zero value is a string with a single NUL and
        // not an empty string.
        v.S = QString(QChar(0));
        break;
    // A numeric subrange starts at zero unless its lower bound lies above it: 5..10 starts at 5,
    // -3..3 at 0. A character subrange starts at its lowest character.
    case TScriptTypeKind::Subrange:
        if (t->Ordinal()->Kind == TScriptTypeKind::Char)
            v.S = QString(QChar(char16_t(t->Low)));
        else
            v.I = t->Low > 0 ? t->Low : 0;
        break;
    case TScriptTypeKind::Double:
    case TScriptTypeKind::Extended:
        v.D = 0;
        break;
    case TScriptTypeKind::Record:
        v.A = std::make_shared<TScriptCells>();
        for (const TScriptField &f : t->Fields)
            v.A->Items.push_back(Default(f.Type));
        break;
    case TScriptTypeKind::StaticArray:
        v.A = std::make_shared<TScriptCells>();
        // An array over 3..7 gets five cells, and the element with index i sits at i - Low.
        v.A->Items.reserve(size_t(t->High - t->Low + 1));
        for (qint64 i = t->Low; i <= t->High; ++i)
            v.A->Items.push_back(Default(t->BaseType));
        break;
    default:
        break;
    }
    return v;
}

// Turns a value stored in the tree into a run-time value with storage of its own, so nothing the
// script does to it reaches the tree.
TScriptValue TScriptExecutor::FromVariant(const QVariant &value, const TScriptType *t) const {
    if (!value.isValid())
        return Default(t);
    switch (t->Kind) {
    case TScriptTypeKind::Record: {
        // Starting from the default means that a list shorter than the record leaves the remaining
        // fields at their defaults. Surplus entries are ignored.
        TScriptValue v = Default(t);
        const QVariantList list = value.toList();
        for (size_t i = 0; i < t->Fields.size() && i < size_t(list.size()); ++i)
            v.A->Items[i] = FromVariant(list[qsizetype(i)], t->Fields[i].Type);
        return v;
    }
    case TScriptTypeKind::StaticArray: {
        TScriptValue v = Default(t);
        const QVariantList list = value.toList();
        for (size_t i = 0; i < v.A->Items.size() && i < size_t(list.size()); ++i)
            v.A->Items[i] = FromVariant(list[qsizetype(i)], t->BaseType);
        return v;
    }
    case TScriptTypeKind::Set: {
        TScriptValue v;
        v.A = std::make_shared<TScriptCells>();
        for (const QVariant &x : value.toList()) {
            const qint64 o = x.toLongLong();
            // Elements outside the set range are skipped here, whereas a set built by the script
            // raises a range error for them.
            if (o >= 0 && o <= ScriptMaxSetElement)
                v.A->Bits.set(size_t(o));
        }
        return v;
    }
    case TScriptTypeKind::Double:
    case TScriptTypeKind::Extended:
        return TScriptValue::Real(value.toDouble());
    case TScriptTypeKind::String:
    case TScriptTypeKind::Char:
        return TScriptValue::Str(value.toString());
    case TScriptTypeKind::Subrange:
        if (t->Ordinal()->Kind == TScriptTypeKind::Char)
            return TScriptValue::Str(value.toString());
        return TScriptValue::Int(value.toLongLong());
    case TScriptTypeKind::Class:
    case TScriptTypeKind::Nil:
    case TScriptTypeKind::DynArray:
        // These kinds start as nil or empty whatever the stored value holds.
        return {};
    default:
        return TScriptValue::Int(value.toLongLong());
    }
}

TScriptValue TScriptExecutor::Initial(const TScriptVariable &v) const {
    return FromVariant(v.Initial, v.Type);
}

// Gives records, static arrays and open arrays their value semantics: Eval returns cells that are
// shared with the variable, so whoever stores such a value clones it first. Dynamic arrays stay
// shared, as in Delphi. Sets may stay shared because Include and Exclude replace the cells instead
// of changing them.
TScriptValue TScriptExecutor::Clone(const TScriptValue &v, const TScriptType *t) const {
    if (!v.A)
        return v;
    switch (t->Kind) {
    case TScriptTypeKind::Record: {
        TScriptValue c;
        c.A = std::make_shared<TScriptCells>();
        c.A->Items.reserve(v.A->Items.size());
        // Each field is cloned by its own type, so a nested record is copied while a dynamic array
        // inside stays shared.
        for (size_t i = 0; i < v.A->Items.size(); ++i)
            c.A->Items.push_back(Clone(v.A->Items[i], t->Fields[i].Type));
        return c;
    }
    case TScriptTypeKind::StaticArray:
    case TScriptTypeKind::OpenArray: {
        TScriptValue c;
        // Copying the cells still leaves nested records pointing at the old storage; the loop
        // below replaces each item with its own clone.
        c.A = std::make_shared<TScriptCells>(*v.A);
        if (t->BaseType)
            for (TScriptValue &item : c.A->Items)
                item = Clone(item, t->BaseType);
        return c;
    }
    default:
        return v;
    }
}

// Characters are kept as strings, so their ordinal is the UTF-16 code of the first character: 'A'
// gives 65. An empty string gives 0.
qint64 TScriptExecutor::Ordinal(const TScriptValue &v, const TScriptType *t) {
    if (t->Ordinal()->Kind == TScriptTypeKind::Char)
        return v.S.isEmpty() ? 0 : v.S.at(0).unicode();
    return v.I;
}

// The reverse of Ordinal. Booleans are reduced to 0 or 1 and the other ordinals are wrapped to
// their type, so 256 stored as a Byte becomes 0.
TScriptValue TScriptExecutor::FromOrdinal(qint64 o, const TScriptType *t) {
    if (t->Ordinal()->Kind == TScriptTypeKind::Char)
        return TScriptValue::Str(QString(QChar(char16_t(o))));
    return TScriptValue::Int(t->Ordinal()->Kind == TScriptTypeKind::Boolean ? (o != 0 ? 1 : 0)
                                                                           : Wrap(o, t));
}

TScriptValue *TScriptExecutor::Slot(const TScriptExpr &e) {
    TScriptValue &v = e.Global ? FGlobals[size_t(e.Slot)] : (*FFrame)[size_t(e.Slot)];
    // A var parameter's cell only points at the caller's storage. One step is enough: Address
    // resolves the reference when such a parameter is passed on, so references do not form chains.
    return v.Ref ? v.Ref : &v;
}

// Finds the storage an expression names, or null if it has none, such as a call result or a
// character inside a string. The pointer may lead into shared cells, so keep holds them alive and
// must last as long as the pointer is used.
TScriptValue *TScriptExecutor::Address(const TScriptExpr &e, TKeep &keep) {
    switch (e.Kind) {
    case TScriptExprKind::Variable:
        return Slot(e);
    case TScriptExprKind::HostVariable:
        return &FHostCells[e.HostVar];
    case TScriptExprKind::Field: {
        TScriptValue *base = Address(*e.Args[0], keep);
        // A record that is itself a temporary has no address, and the caller then falls back on
        // evaluating it.
        if (!base || !base->A)
            return nullptr;
        keep.push_back(base->A); // the record may be replaced while the field is in use
        return &base->A->Items[size_t(e.Slot)];
    }
    case TScriptExprKind::Index: {
        const TScriptType *t = e.Args[0]->Type;
        // A character is part of a string and not a value cell of its own, so Store, EvalIndex and
        // the argument code treat this case separately.
        if (t->Kind == TScriptTypeKind::String)
            return nullptr;
        TScriptValue *base = Address(*e.Args[0], keep);
        // Takes a share of the cells before the index is evaluated, because the index may call
        // script code that assigns a new array to the same variable.
        std::shared_ptr<TScriptCells> cells;
        if (base)
            cells = base->A;
        else if (t->Kind == TScriptTypeKind::DynArray)
            cells = Eval(*e.Args[0]).A; // shared storage: an element of a returned array
        else
            return nullptr;
        const qint64 index = Ordinal(Eval(*e.Args[1]), e.Args[1]->Type);
        keep.push_back(cells);
        return &Element(e, cells.get(), t, index);
    }
    default:
        return nullptr;
    }
}

TScriptValue &TScriptExecutor::Element(const TScriptExpr &e, TScriptCells *cells,
                                       const TScriptType *t, qint64 index) {
    // Static arrays are shifted by their lower bound and dynamic ones count from zero. For an
    // array over 3..7, index 5 gives cell 2, while index 8 gives 5 and fails. Missing cells mean
    // an empty array, where no index is valid.
    const qint64 at = t->Kind == TScriptTypeKind::StaticArray ? index - t->Low : index;
    if (!cells || at < 0 || at >= qint64(cells->Items.size()))
        Fail(*e.Args[1], QStringLiteral("Range check error"));
    return cells->Items[size_t(at)];
}

// Writes to whatever may stand on the left of an assignment. It does not clone, so the caller must
// pass a value that shares no record or static array storage with another variable.
void TScriptExecutor::Store(const TScriptExpr &target, TScriptValue value) {
    switch (target.Kind) {
    case TScriptExprKind::PropertyGet:
        WriteProperty(target, std::move(value));
        return;
    case TScriptExprKind::Index:
        if (target.Args[0]->Type->Kind == TScriptTypeKind::String) {
            const qint64 i = Eval(*target.Args[1]).I;
            TKeep keep;
            TScriptValue *base = Address(*target.Args[0], keep);
            if (!base)
                Fail(target, QStringLiteral("Variable expected"));
            // String positions count from 1, so in a string of three characters 1 to 3 are valid
            // and 3 is stored at offset 2.
            if (i < 1 || i > base->S.size())
                Fail(*target.Args[1], QStringLiteral("Range check error"));
            base->S[qsizetype(i - 1)] = value.S.isEmpty() ? QChar() : value.S.at(0);
            return;
        }
        break;
    default:
        break;
    }
    TKeep keep;
    TScriptValue *p = Address(target, keep);
    if (!p)
        Fail(target, QStringLiteral("Variable expected"));
    // A leftover reference would turn the target into an alias of another variable.
    value.Ref = nullptr;
    *p = std::move(value);
}

// Yields a value that may still share its cells with a variable. Reading needs no copy; storing
// goes through Clone first.
TScriptValue TScriptExecutor::Eval(const TScriptExpr &e) {
    switch (e.Kind) {
    case TScriptExprKind::Constant:
        return FromVariant(e.Value, e.Type);
    case TScriptExprKind::Variable: {
        TScriptValue r = *Slot(e);
        // The slot was already resolved. Clearing the reference makes the result a plain value.
        r.Ref = nullptr;
        return r;
    }
    case TScriptExprKind::HostVariable:
        return FHostCells[e.HostVar];
    case TScriptExprKind::Field: {
        TKeep keep;
        // Reads the field in place when the record has storage. Otherwise, as for a record
        // returned by a function, the whole record is evaluated and the field taken from it.
        if (TScriptValue *p = Address(e, keep))
            return *p;
        const TScriptValue base = Eval(*e.Args[0]);
        return base.A->Items[size_t(e.Slot)];
    }
    case TScriptExprKind::Index:
        return EvalIndex(e);
    case TScriptExprKind::Call:
        return Call(e);
    case TScriptExprKind::Construct:
        return Construct(e);
    case TScriptExprKind::PropertyGet:
        return ReadProperty(e);
    case TScriptExprKind::Unary:
        return EvalUnary(e);
    case TScriptExprKind::Binary:
        return EvalBinary(e);
    case TScriptExprKind::Convert:
        return Convert(Eval(*e.Args[0]), e.Args[0]->Type, e.Type, e);
    case TScriptExprKind::SetBuild: {
        TScriptValue v;
        v.A = std::make_shared<TScriptCells>();
        for (const auto &item : e.Args) {
            const bool range = item->Kind == TScriptExprKind::Range;
            // A single element is treated as a range from itself to itself, so both forms share
            // the code below.
            const TScriptExpr &lowE = range ? *item->Args[0] : *item;
            const qint64 low = Ordinal(Eval(lowE), lowE.Type);
            const qint64 high = range ? Ordinal(Eval(*item->Args[1]), item->Args[1]->Type) : low;
            // A reversed range such as 5..3 adds nothing. This is tested before the bounds, so an
            // empty range never raises a range error.
            if (low > high)
                continue;
            if (low < 0 || high > ScriptMaxSetElement)
                Fail(*item, QStringLiteral("Range check error"));
            for (qint64 o = low; o <= high; ++o)
                v.A->Bits.set(size_t(o));
        }
        return v;
    }
    case TScriptExprKind::ArrayBuild: {
        TScriptValue v;
        v.A = std::make_shared<TScriptCells>();
        const bool ofConst = e.Type->Kind == TScriptTypeKind::ArrayOfConst;
        for (const auto &item : e.Args) {
            v.A->Items.push_back(Eval(*item));
            if (ofConst)
                v.A->Types.push_back(item->Type);
        }
        return v;
    }
    case TScriptExprKind::Intrinsic:
        return EvalIntrinsic(e);
    // A range has meaning only inside a set or an argument list; evaluated alone it ends in the
    // error below.
    case TScriptExprKind::Range:
        break;
    }
    Fail(e, QStringLiteral("Illegal expression"));
}

TScriptValue TScriptExecutor::EvalIndex(const TScriptExpr &e) {
    const TScriptType *t = e.Args[0]->Type;
    if (t->Kind == TScriptTypeKind::String) {
        TScriptValue base;
        TKeep keep;
        const TScriptValue *p = Address(*e.Args[0], keep);
        // A string without storage, such as a function result, is evaluated into base, which is
        // declared outside this block so that p stays valid.
        if (!p) {
            base = Eval(*e.Args[0]);
            p = &base;
        }
        const qint64 i = Eval(*e.Args[1]).I;
        if (i < 1 || i > p->S.size())
            Fail(*e.Args[1], QStringLiteral("Range check error"));
        return TScriptValue::Str(QString(p->S.at(qsizetype(i - 1))));
    }
    TKeep keep;
    if (TScriptValue *p = Address(e, keep))
        return *p;
    // Reached when the array has no address, for example a static array returned by a function.
    const TScriptValue base = Eval(*e.Args[0]);
    const qint64 index = Ordinal(Eval(*e.Args[1]), e.Args[1]->Type);
    return Element(e, base.A.get(), t, index);
}

TScriptValue TScriptExecutor::Convert(TScriptValue v, const TScriptType *from,
                                      const TScriptType *to, const TScriptExpr &e) {
    // Without a source type, or with the same type on both sides, there is nothing to convert.
    if (!from || from == to)
        return v;
    if (to->IsReal()) {
        if (from->IsInteger())
            return TScriptValue::Real(double(v.I));
        return v;
    }
    // A character is already held as a one-character string, so it needs no change.
    if (to->Kind == TScriptTypeKind::String) {
        if (from->Kind == TScriptTypeKind::Char || from->Ordinal()->Kind == TScriptTypeKind::Char)
            return v;
        return v;
    }
    // Goes through the ordinal, which covers characters as well: 'A' to Integer gives 65, and 300
    // to Byte gives 44.
    if (to->IsOrdinal() && from->IsOrdinal())
        return FromOrdinal(Ordinal(v, from), to);
    if (to->Kind == TScriptTypeKind::Class && from->Kind == TScriptTypeKind::Class && v.I) {
        // a hard cast: still the object it was, but its class must fit
        R.Deref(v.I);
    }
    Q_UNUSED(e);
    return v;
}

TScriptValue TScriptExecutor::EvalUnary(const TScriptExpr &e) {
    TScriptValue v = Eval(*e.Args[0]);
    switch (e.Op) {
    case TScriptOp::Not:
        if (e.Type->Ordinal()->Kind == TScriptTypeKind::Boolean)
            return TScriptValue::Int(v.I ? 0 : 1);
        // Inverts all 64 bits and then narrows, so "not 0" as a Byte is 255.
        return TScriptValue::Int(Wrap(~v.I, e.Type));
    case TScriptOp::Neg:
        if (e.Type->IsReal())
            return TScriptValue::Real(-v.D);
        // Subtracting as unsigned keeps the lowest value from overflowing; it wraps back to
        // itself.
        return TScriptValue::Int(Wrap(qint64(0 - quint64(v.I)), e.Type));
    // Unary plus returns its operand.
    default:
        return v;
    }
}

namespace {

// Turns a three-way result (negative, zero or positive) into the answer of one operator. The
// default branch stands for >=, as EvalBinary passes only the operators from Eq to Ge.
bool Compare(TScriptOp op, int c) {
    switch (op) {
    case TScriptOp::Eq:
        return c == 0;
    case TScriptOp::Ne:
        return c != 0;
    case TScriptOp::Lt:
        return c < 0;
    case TScriptOp::Le:
        return c <= 0;
    case TScriptOp::Gt:
        return c > 0;
    default:
        return c >= 0;
    }
}

// Compares instead of subtracting, so values far apart cannot overflow.
template <class T> int Sign(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// Keeps infinities and NaN out of script arithmetic by raising instead: 1E308 * 10 reports an
// overflow.
double TScriptExecutor::CheckReal(double r, const TScriptExpr &e) const {
    if (std::isfinite(r))
        return r;
    Fail(e, std::isnan(r) ? QStringLiteral("Invalid floating point operation")
                          : QStringLiteral("Floating point overflow"));
}

TScriptValue TScriptExecutor::EvalBinary(const TScriptExpr &e) {
    const TScriptExpr &le = *e.Args[0];
    const TScriptType *a = le.Type;
    const TScriptOp op = e.Op;
    // These two are handled first because an "as" node has just one argument, so Args[1] must not
    // be touched for it.
    if (op == TScriptOp::Is || op == TScriptOp::As) {
        const qint64 h = Eval(le).I;
        const TScriptClass *target = op == TScriptOp::Is ? e.Args[1]->Type->Class : e.Type->Class;
        // For nil, "is" answers False and "as" hands back nil, and both are 0.
        if (!h)
            return TScriptValue::Int(op == TScriptOp::Is ? 0 : 0);
        // Deref raises with the last recorded position, which the evaluation of the operand may
        // have moved.
        At(e.Line, e.Column);
        const TScriptObject *o = R.Deref(h);
        const bool fits = o->Class && o->Class->InheritsFrom(target);
        if (op == TScriptOp::Is)
            return TScriptValue::Int(fits ? 1 : 0);
        if (!fits)
            Fail(e, QStringLiteral("Invalid class typecast"));
        return TScriptValue::Int(h);
    }
    // Boolean and/or stop at the left side when it decides
    if (a->Ordinal()->Kind == TScriptTypeKind::Boolean &&
        (op == TScriptOp::And || op == TScriptOp::Or)) {
        // The right side may depend on the left one, as in a test for nil followed by a member
        // access, so it must not be evaluated once the result is known.
        const bool l = Eval(le).I != 0;
        if (op == TScriptOp::And && !l)
            return TScriptValue::Int(0);
        if (op == TScriptOp::Or && l)
            return TScriptValue::Int(1);
        return TScriptValue::Int(Eval(*e.Args[1]).I != 0 ? 1 : 0);
    }
    // From here on both operands are evaluated, the left one first.
    const TScriptValue l = Eval(le);
    const TScriptValue r = Eval(*e.Args[1]);
    const TScriptType *b = e.Args[1]->Type;
    if (op == TScriptOp::In) {
        // A value outside 0..255 is simply not in the set, and a set without cells is empty;
        // neither is an error.
        const qint64 o = Ordinal(l, a);
        return TScriptValue::Int(r.A && o >= 0 && o <= ScriptMaxSetElement &&
                                         r.A->Bits.test(size_t(o))
                                     ? 1
                                     : 0);
    }
    if (a->Kind == TScriptTypeKind::Set || b->Kind == TScriptTypeKind::Set) {
        // The results below get new cells, so neither operand changes. A missing cell block counts
        // as the empty set.
        const std::bitset<256> x = l.A ? l.A->Bits : std::bitset<256>();
        const std::bitset<256> y = r.A ? r.A->Bits : std::bitset<256>();
        TScriptValue v;
        switch (op) {
        case TScriptOp::Add:
            v.A = std::make_shared<TScriptCells>();
            v.A->Bits = x | y;
            return v;
        case TScriptOp::Sub:
            v.A = std::make_shared<TScriptCells>();
            v.A->Bits = x & ~y;
            return v;
        case TScriptOp::Mul:
            v.A = std::make_shared<TScriptCells>();
            v.A->Bits = x & y;
            return v;
        case TScriptOp::Eq:
            return TScriptValue::Int(x == y);
        case TScriptOp::Ne:
            return TScriptValue::Int(x != y);
        case TScriptOp::Le:
            // The left set is contained in the right one if it has no element outside it: [1, 2]
            // <= [1, 2, 3] leaves nothing and is True.
            return TScriptValue::Int((x & ~y).none());
        case TScriptOp::Ge:
            return TScriptValue::Int((y & ~x).none());
        default:
            break;
        }
        Fail(e, QStringLiteral("Illegal expression"));
    }
    // The range test depends on Eq to Ge standing next to each other in TScriptOp, so no other
    // operator may be placed between them.
    const bool result = e.Type->Ordinal()->Kind == TScriptTypeKind::Boolean &&
                        op >= TScriptOp::Eq && op <= TScriptOp::Ge;
    if (result) {
        // The left operand's type decides which member is compared, so both operands must already
        // be of the same kind.
        if (a->IsReal())
            return TScriptValue::Int(Compare(op, Sign(l.D, r.D)));
        if (a->IsStringLike() || a->Ordinal()->Kind == TScriptTypeKind::Char)
            return TScriptValue::Int(Compare(op, l.S.compare(r.S)));
        // Also compares object references: two are equal when they hold the same handle.
        return TScriptValue::Int(Compare(op, Sign(l.I, r.I)));
    }
    if (e.Type->IsReal()) {
        switch (op) {
        case TScriptOp::Add:
            return TScriptValue::Real(CheckReal(l.D + r.D, e));
        case TScriptOp::Sub:
            return TScriptValue::Real(CheckReal(l.D - r.D, e));
        case TScriptOp::Mul:
            return TScriptValue::Real(CheckReal(l.D * r.D, e));
        case TScriptOp::Divide:
            // Zero is caught before dividing, because the infinity it produces would be reported
            // as an overflow. 0 / 0 is an invalid operation, 5 / 0 a division by zero.
            if (r.D == 0)
                Fail(e, l.D == 0 || std::isnan(l.D)
                            ? QStringLiteral("Invalid floating point operation")
                            : QStringLiteral("Floating point division by zero"));
            return TScriptValue::Real(CheckReal(l.D / r.D, e));
        default:
            break;
        }
        Fail(e, QStringLiteral("Illegal expression"));
    }
    if (e.Type->Kind == TScriptTypeKind::String) {
        // The lengths are added as 64-bit numbers, so the sum cannot overflow before it is
        // checked.
        if (qint64(l.S.size()) + r.S.size() > ScriptMaxStringLength)
            Fail(e, QStringLiteral("Out of memory"));
        return TScriptValue::Str(l.S + r.S);
    }
    if (e.Type->Ordinal()->Kind == TScriptTypeKind::Boolean) // xor
        return TScriptValue::Int((l.I != 0) != (r.I != 0));
    // Unsigned arithmetic wraps by definition where signed overflow would be undefined in C++.
    // Wrap then narrows the result: for a Byte, 250 + 10 gives 260 and ends as 4.
    const quint64 x = quint64(l.I), y = quint64(r.I);
    // Selects 64-bit shifts for Int64; the other integer types shift in 32 bits.
    const bool wide = e.Type->Ordinal()->Kind == TScriptTypeKind::Int64;
    switch (op) {
    case TScriptOp::Add:
        return TScriptValue::Int(Wrap(qint64(x + y), e.Type));
    case TScriptOp::Sub:
        return TScriptValue::Int(Wrap(qint64(x - y), e.Type));
    case TScriptOp::Mul:
        return TScriptValue::Int(Wrap(qint64(x * y), e.Type));
    case TScriptOp::IntDiv:
    case TScriptOp::Mod:
        if (r.I == 0)
            Fail(e, QStringLiteral("Division by zero"));
        // Dividing the lowest 64-bit value by -1 can trap on the processor, so the quotient is
        // formed by negation and the remainder is always 0.
        if (r.I == -1) // no overflow trap for the lowest value
            return TScriptValue::Int(op == TScriptOp::Mod ? 0 : Wrap(qint64(0 - x), e.Type));
        // Division truncates toward zero as in Pascal: -7 div 2 is -3 and -7 mod 2 is -1.
        return TScriptValue::Int(Wrap(op == TScriptOp::IntDiv ? l.I / r.I : l.I % r.I, e.Type));
    case TScriptOp::Shl:
        // Masking the count keeps the shift defined in C++. In 32 bits a count of 33 acts as 1, so
        // 1 shl 33 gives 2.
        return TScriptValue::Int(
            Wrap(wide ? qint64(x << (y & 63)) : qint64(quint32(x) << (y & 31)), e.Type));
    case TScriptOp::Shr:
        // Shifts in zeros even for negative numbers: -1 shr 28 in 32 bits gives 15.
        return TScriptValue::Int(
            Wrap(wide ? qint64(x >> (y & 63)) : qint64(quint32(x) >> (y & 31)), e.Type));
    case TScriptOp::And:
        return TScriptValue::Int(Wrap(qint64(x & y), e.Type));
    case TScriptOp::Or:
        return TScriptValue::Int(Wrap(qint64(x | y), e.Type));
    case TScriptOp::Xor:
        return TScriptValue::Int(Wrap(qint64(x ^ y), e.Type));
    default:
        break;
    }
    Fail(e, QStringLiteral("Illegal expression"));
}

TScriptValue TScriptExecutor::EvalIntrinsic(const TScriptExpr &e) {
    const auto &args = e.Args;
    switch (e.Intrinsic) {
    case TScriptIntrinsic::Length:
    case TScriptIntrinsic::High:
    case TScriptIntrinsic::Low: {
        const TScriptValue v = Eval(*args[0]);
        if (e.Intrinsic == TScriptIntrinsic::Low)
            return TScriptValue::Int(0);
        const qint64 n = args[0]->Type->IsStringLike() ? v.S.size()
                         : v.A                         ? qint64(v.A->Items.size())
                                                       : 0;
        // High of an empty array is -1, so a loop from 0 to High does not run at all.
        return TScriptValue::Int(e.Intrinsic == TScriptIntrinsic::High ? n - 1 : n);
    }
    case TScriptIntrinsic::SetLength: {
        // The length is evaluated before the address is taken, so that script code run by it
        // cannot replace the storage behind the pointer.
        const qint64 n = Eval(*args[1]).I;
        if (n < 0)
            Fail(*args[1], QStringLiteral("Range check error"));
        // The limit applies to strings and arrays alike and raises an error the script can catch,
        // before any memory is requested.
        if (n > ScriptMaxStringLength)
            Fail(*args[1], QStringLiteral("Out of memory"));
        TKeep keep;
        TScriptValue *p = Address(*args[0], keep);
        if (!p)
            Fail(*args[0], QStringLiteral("Variable expected"));
        if (args[0]->Type->Kind == TScriptTypeKind::String) {
            p->S.resize(qsizetype(n), QChar(0));
            return {};
        }
        // Builds a new block instead of resizing, because other variables may share the old one
        // and must keep their length.
        auto cells = std::make_shared<TScriptCells>();
        const TScriptType *element = args[0]->Type->BaseType;
        if (p->A)
            cells->Items.assign(p->A->Items.begin(),
                                p->A->Items.begin() +
                                    qint64(std::min<size_t>(p->A->Items.size(), size_t(n))));
        // Growing from three elements to five keeps the three and adds two defaults. Shrinking
        // skips this loop.
        while (qint64(cells->Items.size()) < n)
            cells->Items.push_back(Default(element));
        // An empty array is represented by no cells at all.
        p->A = n ? cells : nullptr;
        return {};
    }
    case TScriptIntrinsic::Inc:
    case TScriptIntrinsic::Dec: {
        const qint64 by = args.size() > 1 ? Eval(*args[1]).I : 1;
        const TScriptType *t = args[0]->Type;
        const qint64 o = Ordinal(Eval(*args[0]), t);
        // Adds as unsigned, so stepping past the end of the 64-bit range wraps.
        const qint64 n =
            qint64(e.Intrinsic == TScriptIntrinsic::Inc ? quint64(o) + quint64(by)
                                                        : quint64(o) - quint64(by));
        // Going through Store makes this work for properties and string characters too.
        // FromOrdinal narrows the result, so Inc on a Byte of 255 gives 0.
        Store(*args[0], FromOrdinal(n, t));
        return {};
    }
    case TScriptIntrinsic::Ord:
        return TScriptValue::Int(Ordinal(Eval(*args[0]), args[0]->Type));
    case TScriptIntrinsic::Chr: {
        const qint64 v = Eval(*args[0]).I;
        // The result is one UTF-16 unit, hence the upper limit.
        if (v < 0 || v > 0xFFFF)
            Fail(*args[0], QStringLiteral("Range check error"));
        return TScriptValue::Str(QString(QChar(char16_t(v))));
    }
    case TScriptIntrinsic::Succ:
    case TScriptIntrinsic::Pred: {
        const qint64 o = Ordinal(Eval(*args[0]), args[0]->Type);
        // Steps past the end of an integer type wrap, so Succ of a Byte holding 255 is 0.
        return FromOrdinal(e.Intrinsic == TScriptIntrinsic::Succ ? o + 1 : o - 1, e.Type);
    }
    case TScriptIntrinsic::Assigned:
        // Tests only for nil. The handle of a freed object still counts as assigned, as a dangling
        // reference does in Delphi.
        return TScriptValue::Int(Eval(*args[0]).I != 0);
    case TScriptIntrinsic::Include:
    case TScriptIntrinsic::Exclude: {
        TKeep keep;
        TScriptValue *p = Address(*args[0], keep);
        if (!p)
            Fail(*args[0], QStringLiteral("Variable expected"));
        const qint64 o = Ordinal(Eval(*args[1]), args[1]->Type);
        if (o < 0 || o > ScriptMaxSetElement)
            Fail(*args[1], QStringLiteral("Range check error"));
        // Assigning a set shares its cells, so the change is made in a new block; altering the old
        // one would change every variable that shares it.
        auto cells = std::make_shared<TScriptCells>();
        if (p->A)
            cells->Bits = p->A->Bits;
        cells->Bits.set(size_t(o), e.Intrinsic == TScriptIntrinsic::Include);
        p->A = cells;
        return {};
    }
    case TScriptIntrinsic::None:
        break;
    }
    Fail(e, QStringLiteral("Illegal expression"));
}

// ---------------------------------------------------------------- calls

void TScriptExecutor::Step(const TScriptStmt &s) {
    ++R.FSteps;
    // A limit of 0 means no limit. The error is an abort, so a script cannot catch it and carry
    // on.
    if (R.FStepLimit && R.FSteps > R.FStepLimit) {
        At(s.Line, s.Column);
        R.Abort(QStringLiteral("Script step limit exceeded"));
    }
    // Reported only when the line changes, so several statements on one line, or a loop contained
    // in it, call the host once.
    if (R.OnLine && s.Line != FLastLine) {
        FLastLine = s.Line;
        At(s.Line, s.Column);
        R.OnLine(s.Line);
    }
}

const TScriptHostRoutine *TScriptExecutor::Binding(const void *declaration,
                                                   const QString &name, const TScriptExpr &e) {
    const auto it = R.FRoutines.find(declaration);
    if (it == R.FRoutines.end()) {
        // A missing binding ends the run and cannot be caught by the script.
        At(e.Line, e.Column);
        R.Abort(QStringLiteral("'%1' has no run-time binding").arg(name));
    }
    return &it->second;
}

void TScriptExecutor::CallHost(const TScriptHostRoutine &fn, TScriptCall &call,
                               const TScriptExpr &e) {
    At(e.Line, e.Column);
    try {
        fn(call);
    } catch (const TScriptThrow &) {
        // The script's own signals pass unchanged; wrapping them would lose the exception object
        // or make an abort catchable.
        throw;
    } catch (const TScriptAbort &) {
        throw;
    } catch (const ::Exception &x) {
        // Set again because the host routine may have moved the position while it ran.
        At(e.Line, e.Column);
        R.Raise(x.Message());
    } catch (const std::bad_alloc &) {
        // Has to be caught ahead of std::exception, its base class, so that running out of memory
        // reaches Run instead of becoming a script exception.
        throw;
    } catch (const std::exception &x) {
        At(e.Line, e.Column);
        R.Raise(QString::fromLocal8Bit(x.what()));
    }
}

TScriptValue TScriptExecutor::Call(const TScriptExpr &e) {
    const TScriptRoutine *r = e.Routine;
    const size_t first = r->Owner ? 1 : 0; // Args[0] is Self for methods
    if (!r->Host)
        return CallScript(e, *r);
    // Handled before the binding and Self are looked up, since Free needs no binding and must
    // accept nil, on which Deref would raise.
    if (r == FFree) {
        const qint64 h = Eval(*e.Args[0]).I;
        At(e.Line, e.Column);
        R.FreeObject(h);
        return {};
    }
    const TScriptHostRoutine *fn = Binding(r, r->QualifiedName(), e);
    TScriptCall call(R);
    call.Routine = r;
    if (r->Owner) {
        const qint64 h = Eval(*e.Args[0]).I;
        // The position is set after the object expression has been evaluated, so a nil object is
        // reported at this call.
        At(e.Line, e.Column);
        call.Self = R.Deref(h);
    }
    TWriteBack writeBack;
    // Must live until FinishArgs is done, because the references in call point into the storage it
    // holds.
    TKeep keep;
    PrepareArgs(e, *r, first, call, writeBack, keep);
    CallHost(*fn, call, e);
    // Skipped when the routine throws, so a character argument passed through a copy then keeps
    // its old value.
    FinishArgs(call, writeBack);
    return std::move(call.Result);
}

void TScriptExecutor::PrepareArgs(const TScriptExpr &e, const TScriptRoutine &r, size_t first,
                                  TScriptCall &call, TWriteBack &writeBack, TKeep &keep) {
    const size_t n = e.Args.size() - first;
    // Sized in full before the loop: references may point into Args, and growing it later would
    // leave them dangling.
    call.Args.resize(n);
    call.Refs.assign(n, nullptr);
    writeBack.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const TScriptExpr &a = *e.Args[first + i];
        const TScriptParam &p = r.Params[i];
        if (p.Mode == TScriptParamMode::Var || p.Mode == TScriptParamMode::Out) {
            call.Refs[i] = Address(a, keep);
            if (!call.Refs[i]) { // a character of a string: through a copy written back
                call.Args[i] = Eval(a);
                // Notes which expression to write back to. Entries are added in argument order,
                // and FinishArgs depends on it.
                writeBack.emplace_back(&a, TScriptValue());
                call.Refs[i] = &call.Args[i];
            }
        } else {
            // Value arguments are not cloned for host routines, so their cells may be the script's
            // own and must be treated as read-only.
            call.Args[i] = Eval(a);
        }
    }
}

void TScriptExecutor::FinishArgs(TScriptCall &call, TWriteBack &writeBack) {
    if (writeBack.empty())
        return;
    size_t w = 0;
    for (size_t i = 0; i < call.Refs.size() && w < writeBack.size(); ++i)
        if (call.Refs[i] == &call.Args[i])
            Store(*writeBack[w++].first, call.Args[i]);
}

TScriptValue TScriptExecutor::CallScript(const TScriptExpr &e, const TScriptRoutine &r) {
    // Every script call also nests several native calls, so the depth is bounded to end the run in
    // order before the native stack runs out.
    if (FDepth >= R.FRecursionLimit) {
        At(e.Line, e.Column);
        R.Abort(QStringLiteral("Stack overflow: more than %1 nested calls").arg(R.FRecursionLimit));
    }
    // The layout must match ResultSlot and FirstLocalSlot. A function with two parameters has them
    // in slots 0 and 1, its result in 2 and its locals from 3.
    std::vector<TScriptValue> frame(r.Params.size() + (r.ResultType ? 1 : 0) + r.Locals.size());
    TWriteBack writeBack;
    TKeep keep;
    // Holds copies of arguments without an address. It is sized once because the frame keeps
    // pointers into it.
    std::vector<TScriptValue> temps(r.Params.size());
    for (size_t i = 0; i < r.Params.size(); ++i) {
        const TScriptExpr &a = *e.Args[i];
        const TScriptParam &p = r.Params[i];
        if (p.Mode == TScriptParamMode::Var || p.Mode == TScriptParamMode::Out) {
            // The arguments name variables of the caller, so FFrame is not switched until all of
            // them have been evaluated.
            frame[i].Ref = Address(a, keep);
            if (!frame[i].Ref) {
                temps[i] = Eval(a);
                frame[i].Ref = &temps[i];
                writeBack.emplace_back(&a, TScriptValue());
            }
        } else {
            // The clone keeps changes the routine makes to a record or static array from reaching
            // the caller's variable.
            frame[i] = Clone(Eval(a), p.Type);
        }
    }
    if (r.ResultType)
        frame[r.Params.size()] = Default(r.ResultType);
    const size_t firstLocal = size_t(r.FirstLocalSlot());
    // Locals are set up anew for each call, so none keeps its value from an earlier one.
    for (size_t i = 0; i < r.Locals.size(); ++i)
        frame[firstLocal + i] = Initial(r.Locals[i]);
    std::vector<TScriptValue> *saved = FFrame;
    const TScriptRoutine *savedRoutine = FCurrent;
    FFrame = &frame;
    FCurrent = &r;
    ++FDepth;
    // Restores the caller's frame and the depth when an exception leaves the body as well. Without
    // it, a handler further out would work on a dead frame.
    struct TRestore {
        TScriptExecutor &X;
        std::vector<TScriptValue> *Saved;
        const TScriptRoutine *SavedRoutine;
        ~TRestore() {
            X.FFrame = Saved;
            X.FCurrent = SavedRoutine;
            --X.FDepth;
        }
    } restore{*this, saved, savedRoutine};
    if (r.Body)
        Exec(r.Body.get());
    // The write-back targets belong to the caller, so its frame has to be current before Store
    // resolves them.
    FFrame = saved;
    size_t w = 0;
    for (size_t i = 0; i < r.Params.size() && w < writeBack.size(); ++i)
        if (frame[i].Ref == &temps[i])
            Store(*writeBack[w++].first, temps[i]);
    if (!r.ResultType)
        return {};
    TScriptValue result = std::move(frame[r.Params.size()]);
    // The result leaves the frame as a plain value.
    result.Ref = nullptr;
    return result;
}

// Creates an object in one of two ways: by a native routine bound to the constructor, which
// receives the arguments, or by the factory of the nearest class that has one.
TScriptValue TScriptExecutor::Construct(const TScriptExpr &e) {
    const TScriptRoutine *r = e.Routine;
    const TScriptClass *cls = e.Type->Class;
    qint64 h = 0;
    const auto bound = R.FRoutines.find(r);
    if (bound != R.FRoutines.end()) {
        TScriptCall call(R);
        call.Routine = r;
        // The constructor may be inherited, so its Owner does not tell which class the script
        // named; this does.
        call.ConstructType = e.Type;
        TWriteBack writeBack;
        TKeep keep;
        PrepareArgs(e, *r, 0, call, writeBack, keep);
        CallHost(bound->second, call, e);
        FinishArgs(call, writeBack);
        h = call.Result.I;
    } else {
        const TScriptClass *c = cls;
        // The nearest factory wins, so a descendant without its own is made by its parent's
        // factory.
        while (c && !R.FFactories.count(c))
            c = c->Parent;
        At(e.Line, e.Column);
        std::unique_ptr<TScriptObject> o;
        if (c) {
            try {
                // An exception from the factory becomes a script exception at the position of the
                // constructor call.
                o = R.FFactories[c]();
            } catch (const ::Exception &x) {
                R.Raise(x.Message());
            }
        } else if (!cls->Parent) {
            o = std::make_unique<TScriptObject>(); // TObject itself
        } else {
            R.Abort(QStringLiteral("'%1.Create' has no run-time binding").arg(cls->Name));
        }
        h = R.Own(std::move(o));
    }
    if (h) {
        TScriptObject *o = R.Deref(h);
        // The type tests and exception handlers go by Class, so it has to be set. An object marked
        // with an ancestor, or not at all, takes the class the script named; any other mark is
        // kept.
        if (!o->Class || cls->InheritsFrom(o->Class))
            o->Class = cls;
    }
    return TScriptValue::Int(h);
}

TScriptValue TScriptExecutor::ReadProperty(const TScriptExpr &e) {
    const TScriptProperty *p = e.Property;
    const TScriptHostRoutine *fn = Binding(p, p->Owner->Name + '.' + p->Name, e);
    TScriptCall call(R);
    call.Property = p;
    const qint64 h = Eval(*e.Args[0]).I;
    At(e.Line, e.Column);
    // The object is checked before the index arguments are evaluated, so nil raises without
    // running them.
    call.Self = R.Deref(h);
    for (size_t i = 1; i < e.Args.size(); ++i)
        call.Args.push_back(Eval(*e.Args[i]));
    // Index arguments are passed by value, so there are no references, but the list still matches
    // Args in length.
    call.Refs.assign(call.Args.size(), nullptr);
    CallHost(*fn, call, e);
    return std::move(call.Result);
}

void TScriptExecutor::WriteProperty(const TScriptExpr &e, TScriptValue value) {
    const TScriptProperty *p = e.Property;
    const auto it = R.FWrites.find(p);
    // The binding is checked first, so a property that cannot be written aborts before its object
    // is evaluated. The new value has been evaluated by then.
    if (it == R.FWrites.end()) {
        At(e.Line, e.Column);
        R.Abort(QStringLiteral("'%1.%2' has no run-time binding").arg(p->Owner->Name, p->Name));
    }
    TScriptCall call(R);
    call.Property = p;
    const qint64 h = Eval(*e.Args[0]).I;
    At(e.Line, e.Column);
    call.Self = R.Deref(h);
    for (size_t i = 1; i < e.Args.size(); ++i)
        call.Args.push_back(Eval(*e.Args[i]));
    // The new value follows the indexes: for Items[2] := x the routine receives 2 and then x.
    call.Args.push_back(std::move(value));
    call.Refs.assign(call.Args.size(), nullptr);
    CallHost(it->second, call, e);
}

// ---------------------------------------------------------------- statements

TScriptExecutor::TFlow TScriptExecutor::ExecList(const std::vector<TScriptStmtPtr> &list) {
    for (const auto &s : list) {
        const TFlow f = Exec(s.get());
        // Break, Continue and Exit skip the rest of the list and travel outward until a loop or a
        // routine call takes them.
        if (f != TFlow::Normal)
            return f;
    }
    return TFlow::Normal;
}

TScriptExecutor::TFlow TScriptExecutor::Exec(const TScriptStmt *s) {
    // A null statement is an empty one, for instance a missing else part.
    if (!s)
        return TFlow::Normal;
    // A block is not a step by itself; only the statements in it are counted and reported.
    if (s->Kind == TScriptStmtKind::Compound)
        return ExecList(s->Body);
    Step(*s);
    switch (s->Kind) {
    case TScriptStmtKind::Empty:
    case TScriptStmtKind::Compound:
        return TFlow::Normal;
    case TScriptStmtKind::Assign: {
        const TScriptExpr &target = *s->Exprs[0];
        // The right side is evaluated and copied before the target is located, so a := b gives two
        // independent records.
        TScriptValue v = Clone(Eval(*s->Exprs[1]), target.Type);
        Store(target, std::move(v));
        return TFlow::Normal;
    }
    case TScriptStmtKind::Call:
        Eval(*s->Exprs[0]);
        return TFlow::Normal;
    case TScriptStmtKind::If:
        // Body must have both entries even when there is no else part; that one is then null.
        return Exec(Eval(*s->Exprs[0]).I ? s->Body[0].get() : s->Body[1].get());
    case TScriptStmtKind::Case: {
        // Labels are stored as ordinals, so characters and enumerations work like integers. The
        // first matching range wins and nothing falls through to the next branch.
        const qint64 o = Ordinal(Eval(*s->Exprs[0]), s->Exprs[0]->Type);
        for (const TScriptCaseBranch &b : s->Branches)
            for (const auto &[low, high] : b.Ranges)
                if (o >= low && o <= high)
                    return Exec(b.Body.get());
        return Exec(s->Body[0].get());
    }
    case TScriptStmtKind::For: {
        const TScriptExpr &var = *s->Exprs[0];
        const TScriptType *t = var.Type;
        // Both bounds are evaluated once, before the first pass, so changing them in the body has
        // no effect on the loop.
        const qint64 from = Ordinal(Eval(*s->Exprs[1]), s->Exprs[1]->Type);
        const qint64 to = Ordinal(Eval(*s->Exprs[2]), s->Exprs[2]->Type);
        // With no pass to make, the loop variable keeps its old value.
        if (s->Downto ? from < to : from > to)
            return TFlow::Normal;
        // The counter is separate from the script's variable, so assigning to that variable in the
        // body does not change the number of passes.
        for (qint64 i = from;; s->Downto ? --i : ++i) {
            *Slot(var) = FromOrdinal(i, t);
            const TFlow f = Exec(s->Body[0].get());
            if (f == TFlow::Break)
                break;
            if (f == TFlow::Exit)
                return f;
            // Testing for the last value before stepping keeps the counter from running past the
            // 64-bit range when the bound is its end. Continue also arrives here.
            if (i == to)
                break;
            // Each further pass counts as a step, so the step limit also stops a loop with an
            // empty body.
            Step(*s);
        }
        return TFlow::Normal;
    }
    case TScriptStmtKind::While:
        while (Eval(*s->Exprs[0]).I) {
            const TFlow f = Exec(s->Body[0].get());
            if (f == TFlow::Break)
                break;
            if (f == TFlow::Exit)
                return f;
            // Counts the pass, so an endless loop without a body still meets the step limit.
            Step(*s);
        }
        return TFlow::Normal;
    case TScriptStmtKind::Repeat:
        for (;;) {
            const TFlow f = ExecList(s->Body);
            if (f == TFlow::Break)
                break;
            if (f == TFlow::Exit)
                return f;
            // Also reached after Continue, which in a repeat loop goes on to the condition.
            if (Eval(*s->Exprs[0]).I)
                break;
            Step(*s);
        }
        return TFlow::Normal;
    case TScriptStmtKind::Break:
        return TFlow::Break;
    case TScriptStmtKind::Continue:
        return TFlow::Continue;
    case TScriptStmtKind::Exit:
        if (!s->Exprs.empty())
            SetResult(*s->Exprs[0]);
        return TFlow::Exit;
    case TScriptStmtKind::TryFinally: {
        TFlow f;
        try {
            f = Exec(s->Body[0].get());
        } catch (const TScriptThrow &) {
            // After an exception the finally part runs and the same exception goes on, unless the
            // part raises a new one. Aborts and memory failures are not caught here, so they skip
            // it.
            Exec(s->Body[1].get());
            throw;
        }
        const TFlow g = Exec(s->Body[1].get());
        // A jump out of the finally part replaces the one the try part was making.
        return g != TFlow::Normal ? g : f;
    }
    case TScriptStmtKind::TryExcept:
        return ExecTryExcept(*s);
    case TScriptStmtKind::Raise: {
        At(s->Line, s->Column);
        if (s->Exprs.empty()) {
            if (FHandling.empty())
                R.Raise(QStringLiteral("Re-raise outside an exception handler"));
            // Throws the same handle again, by which ExecTryExcept recognises the exception and
            // keeps its object alive.
            throw TScriptThrow{FHandling.back(), s->Line, s->Column};
        }
        const qint64 h = Eval(*s->Exprs[0]).I;
        At(s->Line, s->Column);
        // Raising nil or a freed object ends in the access violation from Deref.
        const TScriptObject *o = R.Deref(h);
        if (!dynamic_cast<const TScriptExceptionObject *>(o))
            R.Raise(QStringLiteral("Only exceptions can be raised"));
        throw TScriptThrow{h, s->Line, s->Column};
    }
    }
    return TFlow::Normal;
}

// Meant for functions only: for other routines ResultSlot is -1, which names no slot. When no
// routine is current, the value is not even evaluated.
void TScriptExecutor::SetResult(const TScriptExpr &value) {
    // Exit(value) in a function: the result slot follows the parameters
    if (const TScriptRoutine *r = FCurrent)
        (*FFrame)[size_t(r->ResultSlot())] = Clone(Eval(value), r->ResultType);
}

TScriptExecutor::TFlow TScriptExecutor::ExecTryExcept(const TScriptStmt &s) {
    try {
        return Exec(s.Body[0].get());
    } catch (const TScriptThrow &t) {
        const TScriptObject *o = nullptr;
        // Looked up directly, because Deref would raise a second error if the script had already
        // freed the exception object.
        const auto it = R.FHandles.find(t.Handle);
        if (it != R.FHandles.end())
            o = it->second.Object;
        const TScriptStmt *body = nullptr;
        const TScriptExceptHandler *handler = nullptr;
        for (const TScriptExceptHandler &h : s.Handlers)
            if (o && o->Class && o->Class->InheritsFrom(h.Class)) {
                // The first handler that fits is taken, so one for a base class hides later ones
                // for its descendants.
                handler = &h;
                break;
            }
        if (handler) {
            body = handler->Body.get();
            if (handler->Slot >= 0) {
                TScriptValue &slot = handler->Global ? FGlobals[size_t(handler->Slot)]
                                                     : (*FFrame)[size_t(handler->Slot)];
                // The variable is set before the body runs, and it holds the handle only, not a
                // share in the object's ownership.
                slot = TScriptValue::Int(t.Handle);
            }
        } else if (s.Body[1]) {
            body = s.Body[1].get();
        } else {
            // Nobody here wants the exception, so it continues unchanged and its object stays in
            // the table.
            throw;
        }
        // The innermost exception is on top, which is the one a bare raise in the body throws
        // again.
        FHandling.push_back(t.Handle);
        TFlow f;
        try {
            // A handler with a null body runs as an empty statement, which swallows the exception.
            f = Exec(body);
        } catch (const TScriptThrow &again) {
            FHandling.pop_back();
            // If the same exception is being raised again its object is still needed. A different
            // one replaces it, so the old object is released.
            if (again.Handle != t.Handle)
                DropException(t.Handle);
            throw;
        }
        FHandling.pop_back();
        // The exception is dealt with and its object destroyed. A reference the script has kept is
        // stale from here on and raises when used.
        DropException(t.Handle);
        return f;
    }
}

void TScriptExecutor::DropException(qint64 handle) {
    const auto it = R.FHandles.find(handle);
    // The object may already be gone, or belong to the host. Both are passed over quietly, whereas
    // FreeObject would raise.
    if (it != R.FHandles.end() && it->second.Owned)
        R.FHandles.erase(it);
}

} // namespace Script
