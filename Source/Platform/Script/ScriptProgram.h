#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// The compiled form of a script: a typed tree with every name resolved. The run time walks
// it; nothing in it needs the source text again. Host declarations are held by the
// TScriptHost the program was compiled against, which must outlive the program.

namespace Script {

struct TScriptClass;
struct TScriptRoutine;
struct TScriptProperty;
struct TScriptHostVariable;

enum class TScriptTypeKind {
    Void,
    Integer, // 32-bit, wrapping
    Int64,
    Byte,
    Word,
    Cardinal,
    Char,
    Boolean,
    Double,
    Extended, // kept as a double
    String,
    Enum,
    Subrange, // of an ordinal BaseType
    Set,      // of an ordinal ElementType
    Record,
    StaticArray,
    DynArray,
    OpenArray,    // parameters only
    ArrayOfConst, // host routine parameters only
    Class,
    Nil
};

struct TScriptType;

struct TScriptField {
    QString Name;
    const TScriptType *Type = nullptr;
};

struct KVRTL_EXPORT TScriptType {
    TScriptTypeKind Kind = TScriptTypeKind::Void;
    QString Name;                           // as declared; empty for an anonymous type
    const TScriptType *BaseType = nullptr;  // subrange host, array or set element
    const TScriptType *IndexType = nullptr; // static arrays
    qint64 Low = 0;                         // ordinal range (enum, subrange, static array index)
    qint64 High = 0;
    QStringList EnumNames;
    std::vector<TScriptField> Fields; // records
    const TScriptClass *Class = nullptr;

    bool IsOrdinal() const;
    bool IsInteger() const; // the integer kinds and their subranges
    bool IsReal() const {
        return Kind == TScriptTypeKind::Double || Kind == TScriptTypeKind::Extended;
    }
    bool IsNumeric() const { return IsInteger() || IsReal(); }
    bool IsStringLike() const {
        return Kind == TScriptTypeKind::String || Kind == TScriptTypeKind::Char;
    }
    // The ordinal type a subrange stands on (itself for every other type).
    const TScriptType *Ordinal() const;
    int FieldIndex(const QString &name) const;
    QString DisplayName() const;
};

enum class TScriptParamMode { Value, Const, Var, Out };

struct TScriptParam {
    QString Name;
    const TScriptType *Type = nullptr;
    TScriptParamMode Mode = TScriptParamMode::Value;
};

// A script variable: global, or a routine's parameter, result or local.
struct TScriptVariable {
    QString Name;
    const TScriptType *Type = nullptr;
    // A typed constant's or initialised variable's value (arrays and records as a QVariantList
    // of elements or fields in order); invalid for none (zero, empty, nil).
    QVariant Initial;
};

struct TScriptExpr;
struct TScriptStmt;
using TScriptExprPtr = std::unique_ptr<TScriptExpr>;
using TScriptStmtPtr = std::unique_ptr<TScriptStmt>;

enum class TScriptRoutineKind { Procedure, Function, Constructor };

struct KVRTL_EXPORT TScriptRoutine {
    QString Name;
    TScriptRoutineKind Kind = TScriptRoutineKind::Procedure;
    std::vector<TScriptParam> Params;
    const TScriptType *ResultType = nullptr; // functions only
    const TScriptClass *Owner = nullptr;     // methods
    bool Host = false;
    bool Overload = false;
    QString Text; // host routines: the declaration text as registered
    // Script routines: frame = Params, then Result (functions), then Locals.
    std::vector<TScriptVariable> Locals;
    TScriptStmtPtr Body;
    int Line = 0;
    int Column = 0;

    int ResultSlot() const {
        return Kind == TScriptRoutineKind::Function ? int(Params.size()) : -1;
    }
    int FirstLocalSlot() const { return int(Params.size()) + (ResultType ? 1 : 0); }
    QString QualifiedName() const;
};

struct KVRTL_EXPORT TScriptProperty {
    QString Name;
    const TScriptClass *Owner = nullptr;
    const TScriptType *Type = nullptr;
    std::vector<TScriptParam> Index; // empty for a plain property
    bool CanRead = true;
    bool CanWrite = true;
    bool Default = false;
    QString Text;
};

struct KVRTL_EXPORT TScriptClass {
    QString Name;
    const TScriptClass *Parent = nullptr;
    const TScriptType *Type = nullptr; // the class's type
    std::vector<std::unique_ptr<TScriptRoutine>> Methods;
    std::vector<std::unique_ptr<TScriptProperty>> Properties;

    bool InheritsFrom(const TScriptClass *ancestor) const;
    // Members by name, this class first, then its ancestors.
    std::vector<const TScriptRoutine *> FindMethods(const QString &name) const;
    const TScriptProperty *FindProperty(const QString &name) const;
    const TScriptProperty *DefaultProperty() const;
};

// A variable the host supplies: registered (an object the host sets before the run) or
// bound to a host field by address.
struct TScriptHostVariable {
    QString Name;
    const TScriptType *Type = nullptr;
    bool Pointer = false;
};

struct TScriptConstant {
    QString Name;
    const TScriptType *Type = nullptr;
    QVariant Value; // qint64, double, QString, bool; sets as QVariantList of qint64
};

enum class TScriptExprKind {
    Constant,     // Value
    Variable,     // Slot in Global ? program globals : frame
    HostVariable, // HostVar
    Field,        // Args[0] record, Slot = field index
    Index,        // Args[0] array or string, Args[1] index
    Call,         // Routine with Args; Args[0] is Self when Routine->Owner (a method)
    Construct,    // Routine (a constructor) of Type's class, Args
    PropertyGet,  // Args[0] object, Property, then index args
    Unary,        // Op, Args[0]
    Binary,       // Op, Args[0], Args[1]
    Convert,      // implicit or explicit conversion of Args[0] to Type
    SetBuild,     // Args are elements; a Range node for a..b
    Range,        // Args[0]..Args[1] inside a set or an open-array argument
    ArrayBuild,   // open-array or array-of-const argument: Args
    Intrinsic     // Intrinsic with Args
};

enum class TScriptOp {
    None,
    Add,
    Sub,
    Mul,
    Divide,
    IntDiv,
    Mod,
    And,
    Or,
    Xor,
    Shl,
    Shr,
    Not,
    Neg,
    Plus,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    In,
    Is,
    As
};

// Free is TObject's method, not an intrinsic; Exit, Break and Continue are statements.
enum class TScriptIntrinsic {
    None,
    Length,
    High,
    Low,
    SetLength,
    Inc,
    Dec,
    Ord,
    Chr,
    Succ,
    Pred,
    Assigned,
    Include,
    Exclude
};

// Values: integers and enumerations qint64 (ordinals), reals double, strings and characters
// QString, Boolean bool, nil an invalid QVariant. `is` has the class as a Constant Args[1]
// whose Type is that class; `as` has one Args and its Type is the target class. A Construct's
// Type is the class named in the script, which may descend from the constructor's Owner
// (TStringList.Create calls TObject's Create). A PropertyGet on the left of := is a write.
struct KVRTL_EXPORT TScriptExpr {
    TScriptExprKind Kind = TScriptExprKind::Constant;
    const TScriptType *Type = nullptr;
    QVariant Value;
    bool Global = false;
    int Slot = -1;
    const TScriptRoutine *Routine = nullptr;
    const TScriptProperty *Property = nullptr;
    const TScriptHostVariable *HostVar = nullptr;
    TScriptOp Op = TScriptOp::None;
    TScriptIntrinsic Intrinsic = TScriptIntrinsic::None;
    std::vector<TScriptExprPtr> Args;
    int Line = 0;
    int Column = 0;

    ~TScriptExpr();
};

enum class TScriptStmtKind {
    Empty,
    Compound, // Body
    Assign,   // Exprs[0] := Exprs[1]
    Call,     // Exprs[0]
    If,       // Exprs[0]; Body[0] then, Body[1] else (may be null)
    Case,     // Exprs[0]; Branches; Body[0] else (may be null)
    For,      // Exprs[0] variable, Exprs[1] from, Exprs[2] to; Downto; Body[0]
    While,    // Exprs[0]; Body[0]
    Repeat,   // Body (statements); Exprs[0] until
    Break,
    Continue,
    Exit,       // Exprs[0] result when given
    TryExcept,  // Body[0] try; Handlers; Body[1] else or bare handler (may be null)
    TryFinally, // Body[0] try, Body[1] finally
    Raise       // Exprs[0] when given; bare re-raise otherwise
};

struct TScriptCaseBranch {
    std::vector<std::pair<qint64, qint64>> Ranges;
    TScriptStmtPtr Body;
};

struct TScriptExceptHandler {
    const TScriptClass *Class = nullptr; // on ... : Class do
    int Slot = -1;                       // the handler's variable, -1 for none
    bool Global = false;
    TScriptStmtPtr Body;
};

// Empty statements are null pointers wherever a single statement stands (then, else, do, a
// case branch, a handler); statement lists hold no nulls.
struct KVRTL_EXPORT TScriptStmt {
    TScriptStmtKind Kind = TScriptStmtKind::Empty;
    std::vector<TScriptExprPtr> Exprs;
    std::vector<TScriptStmtPtr> Body;
    std::vector<TScriptCaseBranch> Branches;
    std::vector<TScriptExceptHandler> Handlers;
    bool Downto = false;
    int Line = 0;
    int Column = 0;

    ~TScriptStmt();
};

// One host declaration a program refers to, so a load can refuse a program whose
// declarations have no binding.
struct TScriptHostUse {
    enum class TKind { Routine, Property, Variable, Class } Kind = TKind::Routine;
    const void *Declaration =
        nullptr;  // TScriptRoutine, TScriptProperty, TScriptHostVariable or TScriptClass
    QString Name; // "FTP", "TFTP.Connect", "ReplaceStr"
};

struct KVRTL_EXPORT TScriptProgram {
    QString Name;                                    // from "program X;", empty without
    std::vector<std::unique_ptr<TScriptType>> Types; // the script's own types
    std::vector<std::unique_ptr<TScriptConstant>>
        Constants; // the script's own, folded into the tree
    std::vector<TScriptVariable> Globals;
    std::vector<std::unique_ptr<TScriptRoutine>> Routines;
    TScriptStmtPtr Main;
    std::vector<TScriptHostUse> HostUses;

    TScriptProgram();
    ~TScriptProgram();
    TScriptProgram(const TScriptProgram &) = delete;
    TScriptProgram &operator=(const TScriptProgram &) = delete;
};

} // namespace Script
