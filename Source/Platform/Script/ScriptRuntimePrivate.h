#pragma once

#include "Script/ScriptRuntime.h"

#include <QVariant>

// The interpreter's inside, shared by the run time and the standard library only.

namespace Script {

// Longer strings are refused as out of memory before they are made.
inline constexpr qint64 ScriptMaxStringLength = qint64(1) << 26;

// A script exception on its way to a handler: the exception object's handle and where it was
// raised.
struct TScriptThrow {
    qint64 Handle = 0;
    int Line = 0;
    int Column = 0;
};

// The end of a run that no handler of the script may catch (step limit, recursion, a missing
// binding).
struct TScriptAbort {
    QString Message;
    int Line = 0;
    int Column = 0;
};

class TScriptExceptionObject : public TScriptObject {
public:
    ~TScriptExceptionObject() override;
    QString Message;
};

class TScriptExecutor {
public:
    TScriptExecutor(TScriptRuntime &runtime, const TScriptProgram &program);
    void RunMain();
    void WriteBack();

private:
    enum class TFlow { Normal, Break, Continue, Exit };
    using TKeep = std::vector<std::shared_ptr<TScriptCells>>;
    using TWriteBack = std::vector<std::pair<const TScriptExpr *, TScriptValue>>;

    void At(int line, int column) const;
    [[noreturn]] void Fail(const TScriptExpr &e, const QString &message) const;
    TScriptValue Default(const TScriptType *t) const;
    TScriptValue FromVariant(const QVariant &value, const TScriptType *t) const;
    TScriptValue Initial(const TScriptVariable &v) const;
    TScriptValue Clone(const TScriptValue &v, const TScriptType *t) const;
    static qint64 Ordinal(const TScriptValue &v, const TScriptType *t);
    static TScriptValue FromOrdinal(qint64 o, const TScriptType *t);
    double CheckReal(double r, const TScriptExpr &e) const;

    TScriptValue *Slot(const TScriptExpr &e);
    TScriptValue *Address(const TScriptExpr &e, TKeep &keep);
    TScriptValue &Element(const TScriptExpr &e, TScriptCells *cells, const TScriptType *t,
                          qint64 index);
    void Store(const TScriptExpr &target, TScriptValue value);

    TScriptValue Eval(const TScriptExpr &e);
    TScriptValue EvalIndex(const TScriptExpr &e);
    TScriptValue EvalUnary(const TScriptExpr &e);
    TScriptValue EvalBinary(const TScriptExpr &e);
    TScriptValue EvalIntrinsic(const TScriptExpr &e);
    TScriptValue Convert(TScriptValue v, const TScriptType *from, const TScriptType *to,
                         const TScriptExpr &e);

    const TScriptHostRoutine *Binding(const void *declaration, const QString &name,
                                      const TScriptExpr &e);
    void CallHost(const TScriptHostRoutine &fn, TScriptCall &call, const TScriptExpr &e);
    TScriptValue Call(const TScriptExpr &e);
    TScriptValue CallScript(const TScriptExpr &e, const TScriptRoutine &r);
    void PrepareArgs(const TScriptExpr &e, const TScriptRoutine &r, size_t first,
                     TScriptCall &call, TWriteBack &writeBack, TKeep &keep);
    void FinishArgs(TScriptCall &call, TWriteBack &writeBack);
    TScriptValue Construct(const TScriptExpr &e);
    TScriptValue ReadProperty(const TScriptExpr &e);
    void WriteProperty(const TScriptExpr &e, TScriptValue value);

    void Step(const TScriptStmt &s);
    TFlow Exec(const TScriptStmt *s);
    TFlow ExecList(const std::vector<TScriptStmtPtr> &list);
    TFlow ExecTryExcept(const TScriptStmt &s);
    void SetResult(const TScriptExpr &value);
    void DropException(qint64 handle);

    TScriptRuntime &R;
    const TScriptProgram &P;
    const TScriptRoutine *FFree = nullptr;
    std::vector<TScriptValue> FGlobals;
    std::vector<TScriptValue> *FFrame = nullptr;
    const TScriptRoutine *FCurrent = nullptr;
    std::unordered_map<const TScriptHostVariable *, TScriptValue> FHostCells;
    std::vector<qint64> FHandling; // exceptions whose handlers are running, innermost last
    int FDepth = 0;
    int FLastLine = -1;
};

} // namespace Script
