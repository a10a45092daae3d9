/*
 * Compiles Pascal-like script text into a tree of typed statements and expressions, and reads the
 * declaration texts by which a host offers its own classes, routines, constants and types. One
 * recursive-descent parser serves both: CompileScript gives it a program to fill,
 * TScriptHost::Declare gives it the host to fill. Expressions are type-checked, converted and,
 * where possible, folded to constants while they are read. Names resolve through the script's
 * scopes, then the host's declarations, then the built-in ones. The first fault throws and ends
 * the parse; those two callers turn it into a message.
 */
#include "Script/ScriptCompiler.h"

#include "Script/ScriptLexer.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstddef>
#include <limits>

// Refused host declarations are logged here as warnings, which the QtInfoMsg threshold lets
// through. Faults in a script go into the compile result and are not logged.
Q_LOGGING_CATEGORY(lcScript, "kelva.script", QtInfoMsg)

namespace Script {

namespace {

// The exception that carries a fault out of any depth of the parser. CompileScript and
// TScriptHost::Declare catch it, so every TScriptParser must be created and run inside a try block
// of that kind.
struct TScriptCompileError {
    QString Text;
    int Line;
    int Column;
};

// Deeper nesting is refused with a message rather than risking the stack.
constexpr int ScriptMaxNesting = 500;

// Scopes store and look up names under this upper-case form, which makes identifiers
// case-insensitive: Count, COUNT and count share one key. The spelling as declared stays in the
// entry's Name and is what messages show.
QString ScriptKey(const QString &name) {
    return name.toUpper();
}

// Gives the refusals one wording: NotSupported("goto") reads 'goto' is not supported in scripts.
QString NotSupported(const QString &what) {
    return QStringLiteral("'%1' is not supported in scripts").arg(what);
}

// Tells ParseDeclaration which grammar a host text follows. The value travels as a plain int
// through TScriptHost::Declare and the rows of ScriptSystemDecls.
enum TScriptDeclaration { DeclMethod, DeclProperty, DeclFunction, DeclConstant, DeclType };

// The binary operators of one precedence level: a symbol or a keyword, and what it means.
struct TScriptOpToken {
    // Decides how Code is to be read. Symbols and keywords are numbered separately, so the same
    // Code may occur under both kinds and means nothing without this field.
    TScriptTokenKind Kind;
    // A TScriptSymbol or a TScriptKeyword cast to int, depending on Kind.
    int Code;
    TScriptOp Op;
};
// Together with OpKeyword this keeps Kind and Code in step, so a table row cannot pair a symbol's
// number with the keyword kind.
constexpr TScriptOpToken OpSymbol(TScriptSymbol s, TScriptOp op) {
    return {TScriptTokenKind::Symbol, int(s), op};
}
constexpr TScriptOpToken OpKeyword(TScriptKeyword k, TScriptOp op) {
    return {TScriptTokenKind::Keyword, int(k), op};
}

// The loosest level, read by ParseExpression. The keyword "is" belongs to this level too but is
// missing here because a class name follows it, not an expression; ParseExpression handles it by
// itself.
constexpr TScriptOpToken RelationalOps[] = {
    OpSymbol(TScriptSymbol::Eq, TScriptOp::Eq),   OpSymbol(TScriptSymbol::Ne, TScriptOp::Ne),
    OpSymbol(TScriptSymbol::Lt, TScriptOp::Lt),   OpSymbol(TScriptSymbol::Le, TScriptOp::Le),
    OpSymbol(TScriptSymbol::Gt, TScriptOp::Gt),   OpSymbol(TScriptSymbol::Ge, TScriptOp::Ge),
    OpKeyword(TScriptKeyword::In, TScriptOp::In),
};
// The middle level, read by ParseSimple. As "or" stands beside plus, a = 1 or b = 2 is read as a =
// (1 or b) = 2, so comparisons joined by "or" need parentheses.
constexpr TScriptOpToken AddingOps[] = {
    OpSymbol(TScriptSymbol::Plus, TScriptOp::Add),
    OpSymbol(TScriptSymbol::Minus, TScriptOp::Sub),
    OpKeyword(TScriptKeyword::Or, TScriptOp::Or),
    OpKeyword(TScriptKeyword::Xor, TScriptOp::Xor),
};
// The tightest binary level, read by ParseTerm. "and" binds like a multiplication, so a > 0 and b
// > 0 is read as a > (0 and b) > 0. The keyword "as" shares the level but takes a class name, so
// ParseTerm treats it apart.
constexpr TScriptOpToken MultiplyingOps[] = {
    OpSymbol(TScriptSymbol::Star, TScriptOp::Mul),
    OpSymbol(TScriptSymbol::Slash, TScriptOp::Divide),
    OpKeyword(TScriptKeyword::Div, TScriptOp::IntDiv),
    OpKeyword(TScriptKeyword::Mod, TScriptOp::Mod),
    OpKeyword(TScriptKeyword::And, TScriptOp::And),
    OpKeyword(TScriptKeyword::Shl, TScriptOp::Shl),
    OpKeyword(TScriptKeyword::Shr, TScriptOp::Shr),
};

} // namespace

QString TScriptMessage::AsString() const {
    return QStringLiteral("[%1] %2(%3:%4): %5").arg(Kind, Module).arg(Line).arg(Column).arg(Text);
}

// Returns null when the name is absent. The pointer leads into the container, so it must not be
// kept across an insertion into the same scope. Expressions declare no names, which is why the
// parser may hold an entry while it reads one.
const TScriptSymbolEntry *TScriptScope::Find(const QString &name) const {
    const auto it = FSymbols.constFind(ScriptKey(name));
    return it == FSymbols.constEnd() ? nullptr : &it.value();
}

// For callers that change an entry in place: adding an overload to a host routine, or meeting the
// forward heading of a script routine. Changing Name through this pointer would leave the entry
// under its old key.
TScriptSymbolEntry *TScriptScope::FindMutable(const QString &name) {
    const auto it = FSymbols.find(ScriptKey(name));
    return it == FSymbols.end() ? nullptr : &it.value();
}

// Refuses a name already present in this scope and leaves the old entry untouched; callers turn
// false into a duplicate identifier message. Other scopes are not consulted, which is what lets an
// inner name hide an outer one.
bool TScriptScope::Add(const TScriptSymbolEntry &symbol) {
    const QString key = ScriptKey(symbol.Name);
    if (FSymbols.contains(key))
        return false;
    FSymbols.insert(key, symbol);
    return true;
}

// Unlike Add, this overwrites an entry of the same name, or inserts a new one when there is none.
void TScriptScope::Replace(const TScriptSymbolEntry &symbol) {
    FSymbols.insert(ScriptKey(symbol.Name), symbol);
}

// One parser for scripts and for host declaration texts.
class TScriptParser {
public:
    // The two callers set exactly one of declaring and program: a host declaration has a host to
    // write to and no program, a script has a program and no writable host. Methods test
    // FDeclaring to tell the two modes apart.
    TScriptParser(const QString &text, const TScriptHost &host, TScriptHost *declaring,
                  TScriptProgram *program)
        : FLexer(text)
        , FHost(host)
        , FDeclaring(declaring)
        , FProgram(program) {
        // The first scope is the script's global one; FScopes.front() relies on its staying at the
        // bottom until the parse ends.
        FScopes.emplace_back();
        // Loads the first token, since every parse method expects FTok to hold the token it starts
        // on. A bad first character therefore throws from the constructor itself, so construction
        // too belongs inside the caller's try block.
        Next();
    }

    void ParseProgram();
    void ParseDeclaration(int what, TScriptClass *owner);

private:
    using Expr = TScriptExprPtr;

    // -- tokens
    void Next() {
        // The lexer has its own error type. Rethrowing it as TScriptCompileError means that
        // callers need to catch a single type for lexical, syntax and type faults.
        try {
            FTok = FLexer.Next();
        } catch (const TScriptLexError &e) {
            throw TScriptCompileError{e.Text, e.Line, e.Column};
        }
    }
    bool Is(TScriptKeyword k) const {
        return FTok.Kind == TScriptTokenKind::Keyword && FTok.Keyword == k;
    }
    bool IsSym(TScriptSymbol s) const {
        return FTok.Kind == TScriptTokenKind::Symbol && FTok.Symbol == s;
    }
    bool IsIdent() const { return FTok.Kind == TScriptTokenKind::Identifier; }
    // Matches words that are no keywords of the lexer, such as out, forward, overload, read and
    // on. They have a meaning in certain places and remain usable as ordinary identifiers
    // elsewhere.
    bool IsWord(const char *word) const {
        return IsIdent() && FTok.Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    // Reports at the current token. Once the faulty token has been passed, FailAt with a saved
    // line and column is the one to use, which is why many methods store the position before they
    // call ExpectIdent.
    [[noreturn]] void Fail(const QString &text) const {
        throw TScriptCompileError{text, FTok.Line, FTok.Column};
    }
    [[noreturn]] void FailAt(const QString &text, int line, int column) const {
        throw TScriptCompileError{text, line, column};
    }
    [[noreturn]] void FailAt(const QString &text, const TScriptExpr &e) const {
        FailAt(text, e.Line, e.Column);
    }
    void Expect(TScriptKeyword k) {
        if (!Is(k))
            Fail(QStringLiteral("'%1' expected").arg(TScriptLexer::KeywordText(k)));
        Next();
    }
    // Checks and then moves on by one token. As that reads ahead, a lexical fault in the following
    // text can surface here, after the expected symbol was found.
    void ExpectSym(TScriptSymbol s) {
        if (!IsSym(s))
            Fail(QStringLiteral("'%1' expected").arg(TScriptLexer::SymbolText(s)));
        Next();
    }
    // After a statement list only its closing word may follow; anything else lacks a ';'.
    void ExpectAfterStatements(TScriptKeyword k) {
        // A closing word that is not the wanted one means a wrongly closed block, so Expect names
        // the word it needs. Another token most likely follows a statement without its separator:
        // in begin a := 1 b := 2 end the list stops at b, and the message asks for ';' rather than
        // for 'end'.
        const bool closing = Is(TScriptKeyword::End) || Is(TScriptKeyword::Until) ||
                             Is(TScriptKeyword::Except) || Is(TScriptKeyword::Finally) ||
                             Is(TScriptKeyword::Else);
        if (!Is(k) && !closing && FTok.Kind != TScriptTokenKind::Eof)
            Fail(QStringLiteral("';' expected"));
        Expect(k);
    }
    // Consumes the symbol when it is there and leaves the token alone when it is not, so optional
    // parts and comma lists can be written as a condition.
    bool Accept(TScriptSymbol s) {
        if (!IsSym(s))
            return false;
        Next();
        return true;
    }
    QString ExpectIdent() {
        // RefuseKeyword throws for the constructs scripts lack and returns for other keywords,
        // which then fail the identifier test just below with the plain message.
        if (FTok.Kind == TScriptTokenKind::Keyword)
            RefuseKeyword();
        if (!IsIdent())
            Fail(QStringLiteral("Identifier expected"));
        QString name = FTok.Text;
        Next();
        return name;
    }
    // Keywords of what scripts may not use get the not-supported text wherever they stand.
    void RefuseKeyword() const {
        // Returns normally for a keyword that is not listed, so a caller must still raise its own
        // error afterwards. Fail does not return, hence the cases without a break.
        switch (FTok.Keyword) {
        case TScriptKeyword::Class:
        case TScriptKeyword::Object:
        case TScriptKeyword::Interface:
            Fail(NotSupported(QStringLiteral("class")));
        case TScriptKeyword::With:
            Fail(NotSupported(QStringLiteral("with")));
        case TScriptKeyword::Goto:
        case TScriptKeyword::Label:
            Fail(NotSupported(QStringLiteral("goto")));
        case TScriptKeyword::Asm:
            Fail(NotSupported(QStringLiteral("asm")));
        case TScriptKeyword::Inherited:
            Fail(NotSupported(QStringLiteral("inherited")));
        default:
            break;
        }
    }

    // Counts nesting for the length of a C++ scope. ParseStatement, ParseExpression, ParseFactor,
    // ParseType and the bracketed typed constants hold one, which bounds the recursion. A pair of
    // parentheses passes through ParseExpression and ParseFactor and so costs two levels: about
    // 250 nested pairs reach the limit of 500.
    struct TDepthGuard {
        explicit TDepthGuard(TScriptParser &p)
            : P(p) {
            // When this throws, the destructor does not run and FDepth stays one too high. The
            // exception ends the parse and the parser is discarded, so the count is not used
            // again.
            if (++P.FDepth > ScriptMaxNesting)
                P.Fail(QStringLiteral("Nesting too deep"));
        }
        ~TDepthGuard() { --P.FDepth; }
        TScriptParser &P;
    };

    // -- names
    const TScriptSymbolEntry *Lookup(const QString &name) const {
        // Innermost scope first, then the host's own declarations, then the system ones. A script
        // may thus redefine a host name, and a host may redefine a built-in one. The first entry
        // found wins whole: a host routine hides all the system overloads of its name instead of
        // joining them.
        for (auto it = FScopes.rbegin(); it != FScopes.rend(); ++it)
            if (const auto *s = it->Find(name))
                return s;
        if (const auto *s = FHost.Declarations().Find(name))
            return s;
        return FHost.System().Find(name);
    }
    // New names of a host text go to the system scope while DeclareSystem runs and to the host's
    // own scope later. In a script they go to the innermost open scope.
    TScriptScope &TargetScope() {
        if (FDeclaring)
            return FDeclaring->FDeclaringSystem ? FDeclaring->FSystem : FDeclaring->FDeclarations;
        return FScopes.back();
    }
    // The position is passed in because the name's token has already been left behind when its
    // type or value is known.
    void Declare(const TScriptSymbolEntry &symbol, int line, int column) {
        if (!TargetScope().Add(symbol))
            FailAt(QStringLiteral("Duplicate identifier '%1'").arg(symbol.Name), line, column);
    }
    const TScriptType *Basic(TScriptTypeKind kind) const { return FHost.BasicType(kind); }
    // Hands the type to the host or the program, whichever is being filled, and returns a plain
    // pointer to it. The pool holds unique_ptr, so the pointer stays good when the pool grows.
    // Types are compared by this pointer in many places, so a type must not be copied to pass it
    // on.
    const TScriptType *Own(std::unique_ptr<TScriptType> type) {
        if (FDeclaring)
            return FDeclaring->Own(std::move(type));
        FProgram->Types.push_back(std::move(type));
        return FProgram->Types.back().get();
    }
    const TScriptConstant *OwnConstant(std::unique_ptr<TScriptConstant> c) {
        // Same rule of ownership as for types: constants of host texts live as long as the host,
        // those of a script as long as its program. Symbol entries point into these pools.
        auto &pool = FDeclaring ? FDeclaring->FConstants : FProgram->Constants;
        pool.push_back(std::move(c));
        return pool.back().get();
    }
    void Use(TScriptHostUse::TKind kind, const void *declaration, const QString &name) {
        // Reading a host declaration has no program to record in.
        if (!FProgram)
            return;
        // Uses are told apart by the address of the declaration, so a routine called fifty times
        // gives one entry, while two overloads of one name give two.
        for (const auto &u : FProgram->HostUses)
            if (u.Declaration == declaration)
                return;
        FProgram->HostUses.push_back({kind, declaration, name});
    }
    // A new variable in the current frame: a routine's locals, or the program's globals.
    int AddVariable(const QString &name, const TScriptType *type, const QVariant &initial, int line,
                    int column) {
        TScriptSymbolEntry s;
        s.Kind = TScriptSymbolKind::Variable;
        s.Name = name;
        s.Type = type;
        if (FRoutine) {
            // The slot is computed before the push, so the first local gets FirstLocalSlot() and
            // the next ones follow without gaps. Locals must keep the order in which they were
            // pushed, as the slot is the sole link from an expression to its variable.
            s.Slot = FRoutine->FirstLocalSlot() + int(FRoutine->Locals.size());
            FRoutine->Locals.push_back({name, type, initial});
        } else {
            s.Global = true;
            // Globals are numbered from 0 on their own. Slot 2 of the globals and slot 2 of a
            // frame are different variables, so Slot has to be read together with Global.
            s.Slot = int(FProgram->Globals.size());
            FProgram->Globals.push_back({name, type, initial});
        }
        // The variable is stored before the name is checked. A duplicate throws and the whole
        // program is dropped, so the surplus entry does no harm.
        Declare(s, line, column);
        return s.Slot;
    }

    // -- types
    const TScriptType *ParseType(bool parameter = false);
    const TScriptType *ParseTypeName();
    const TScriptType *ParseIndexType();
    const TScriptType *ParseSubrange();
    const TScriptType *ParseEnum();
    const TScriptType *ParseRecord();

    // -- declarations
    void ParseBlockDeclarations(bool routineLevel);
    void ParseConstSection();
    void ParseTypeSection();
    void ParseVarSection();
    void ParseRoutine();
    void ParseHeading(TScriptRoutine &r, bool host);
    std::vector<TScriptParam> ParseParams(TScriptSymbol close, bool host);
    QVariant ParseTypedConstant(const TScriptType *type);
    Expr ParseConstExpr();

    // -- statements
    TScriptStmtPtr ParseStatement();
    TScriptStmtPtr ParseCompound();
    void ParseStatementList(std::vector<TScriptStmtPtr> &into);
    TScriptStmtPtr ParseIf();
    TScriptStmtPtr ParseCase();
    TScriptStmtPtr ParseFor();
    TScriptStmtPtr ParseWhile();
    TScriptStmtPtr ParseRepeat();
    TScriptStmtPtr ParseTry();
    TScriptStmtPtr ParseRaise();
    TScriptStmtPtr ParseSimpleStatement();
    TScriptStmtPtr NewStmt(TScriptStmtKind kind, int line, int column) {
        auto s = std::make_unique<TScriptStmt>();
        s->Kind = kind;
        s->Line = line;
        s->Column = column;
        return s;
    }

    // -- expressions
    Expr ParseExpression();
    Expr ParseSimple();
    Expr ParseTerm();
    Expr ParseFactor();
    Expr ParseDesignator();
    Expr ParseSelectors(Expr e);
    Expr ParseBracket();
    Expr ParseIntrinsic(const TScriptSymbolEntry &s, int line, int column);
    std::vector<Expr> ParseArguments(TScriptSymbol close);
    Expr MakeCall(const std::vector<const TScriptRoutine *> &candidates, std::vector<Expr> args,
                  Expr self, const QString &name, int line, int column, bool construct = false,
                  const TScriptType *constructType = nullptr);
    Expr MakeBinary(TScriptOp op, Expr l, Expr r, int line, int column);
    // The operator of the level the current token stands for, None when it is none of them.
    template <std::size_t N> TScriptOp OpHere(const TScriptOpToken (&ops)[N]) const {
        // Compares the kind before the code, because a symbol and a keyword may share the same
        // number. A scan of a few entries suffices, and adding an operator to a level means adding
        // a row to its table.
        for (const TScriptOpToken &o : ops)
            if (FTok.Kind == o.Kind &&
                (o.Kind == TScriptTokenKind::Symbol ? int(FTok.Symbol) : int(FTok.Keyword)) ==
                    o.Code)
                return o.Op;
        return TScriptOp::None;
    }
    // The class type after "is" or "as", whose left side must be an object.
    const TScriptType *ParseClassOperand(const TScriptExpr &left, int line, int column);
    Expr MakeUnary(TScriptOp op, Expr e, int line, int column);
    Expr Coerce(const TScriptType *to, Expr e);
    int Compat(const TScriptType *to, const TScriptExpr &e) const;
    // Refuses a value that cannot go where a value of type `to` goes, with the fitting message.
    void CheckAssignable(const TScriptType *to, const TScriptExpr &e) const {
        // Any score from 0 up means that the value fits; the ranking by score matters to MakeCall
        // alone.
        if (Compat(to, e) >= 0)
            return;
        // Tells a wrong size from a wrong kind: assigning 300 to a Byte fails in Compat although
        // both sides are integers, and reads "Constant out of range". Assigning a string to a Byte
        // reads "Type mismatch".
        if (to->IsInteger() && e.Type && e.Type->IsInteger() && e.Kind == TScriptExprKind::Constant)
            FailAt(QStringLiteral("Constant out of range"), e);
        FailAt(QStringLiteral("Type mismatch"), e);
    }
    bool IsLValue(const TScriptExpr &e) const;
    // The position given here is the one later reports about the expression use, so callers pass
    // the place where the construct starts or where its operator stands.
    Expr NewExpr(TScriptExprKind kind, const TScriptType *type, int line, int column) {
        auto e = std::make_unique<TScriptExpr>();
        e->Kind = kind;
        e->Type = type;
        e->Line = line;
        e->Column = column;
        return e;
    }
    Expr NewConst(const TScriptType *type, const QVariant &value, int line, int column) {
        auto e = NewExpr(TScriptExprKind::Constant, type, line, column);
        e->Value = value;
        return e;
    }
    Expr IntConst(qint64 v, int line, int column) {
        // A literal takes the narrower type when its value fits: 2147483647 is Integer, 2147483648
        // is Int64. Folded results pass through here as well, so their type follows from the value
        // and not from the operands.
        const bool small =
            v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
        return NewConst(Basic(small ? TScriptTypeKind::Integer : TScriptTypeKind::Int64), v, line,
                        column);
    }
    void RequireValue(const TScriptExpr &e) const {
        // Catches a procedure call where a value is needed: such a call has the type Void.
        if (!e.Type || e.Type->Kind == TScriptTypeKind::Void)
            FailAt(QStringLiteral("Illegal expression"), e);
    }
    // Gives the number behind a constant of an ordinal type, for bounds, case labels and casts.
    // How Value is read depends on the type: a Char is held as a one-character string, so 'A'
    // gives 65; a Boolean gives 0 or 1; integers and enumeration values are held as numbers.
    qint64 OrdinalConst(const TScriptExpr &e) const {
        if (e.Kind != TScriptExprKind::Constant)
            FailAt(QStringLiteral("Constant expression expected"), e);
        if (!e.Type || !e.Type->IsOrdinal())
            FailAt(QStringLiteral("Ordinal type expected"), e);
        // An empty text gives 0 rather than being indexed, since at(0) needs a character to be
        // present.
        if (e.Type->Ordinal()->Kind == TScriptTypeKind::Char)
            return e.Value.toString().isEmpty() ? 0 : e.Value.toString().at(0).unicode();
        if (e.Type->Ordinal()->Kind == TScriptTypeKind::Boolean)
            return e.Value.toBool() ? 1 : 0;
        return e.Value.toLongLong();
    }
    static void OrdinalRange(const TScriptType *t, qint64 &low, qint64 &high);

    TScriptLexer FLexer;
    // The one token of lookahead. The parser decides by this token and by what its name is
    // declared as, and it does not go back in the text.
    TScriptToken FTok;
    // Read-only access for lookups and basic types. During a host declaration it refers to the
    // same object as FDeclaring.
    const TScriptHost &FHost;
    TScriptHost *FDeclaring;
    TScriptProgram *FProgram;
    // Global scope first. A routine adds one for its frame and an exception handler adds one for
    // its variable, and each is removed again when its body has been read.
    std::vector<TScriptScope> FScopes;
    // The routine whose declarations or body are being read, null at program level. It decides
    // whether a new variable is a local or a global and whether Exit may carry a value.
    TScriptRoutine *FRoutine = nullptr;
    // Script routines declared with forward whose body has not come yet, in the order of their
    // headings.
    std::vector<TScriptRoutine *> FForwards;
    // Line and column for the entries of FForwards, index by index; both vectors must be changed
    // together.
    std::vector<std::pair<int, int>> FForwardPositions;
    struct TLoopVariable {
        bool Global;
        int Slot;
        QString Name;
    };
    std::vector<TLoopVariable> FLoopVariables; // counters of the enclosing for loops
    // Refuses assignments to the counter of an enclosing for loop. Assignment statements, Inc, Dec
    // and arguments for var or out parameters come through here. The match is by slot and kind of
    // variable, not by name, so a field or an element is not meant.
    void CheckNotLoopVariable(const TScriptExpr &e) const {
        if (e.Kind != TScriptExprKind::Variable)
            return;
        for (const auto &v : FLoopVariables)
            if (v.Global == e.Global && v.Slot == e.Slot)
                FailAt(QStringLiteral("Illegal assignment to for-loop variable '%1'").arg(v.Name),
                       e);
    }
    int FDepth = 0;
    // How many loops enclose the current statement; Break and Continue need at least one.
    int FLoopDepth = 0;
    // How many except parts enclose the current statement. A raise without an object needs at
    // least one.
    int FExceptDepth = 0;
};

// Bounds of a type by value, both ends included. The simple types have fixed ranges; subranges,
// enumerations and static arrays carry theirs in Low and High, which the default case hands out.
// For a static array that is the range of its index.
void TScriptParser::OrdinalRange(const TScriptType *t, qint64 &low, qint64 &high) {
    switch (t->Kind) {
    case TScriptTypeKind::Integer:
        low = std::numeric_limits<qint32>::min();
        high = std::numeric_limits<qint32>::max();
        break;
    case TScriptTypeKind::Int64:
        low = std::numeric_limits<qint64>::min();
        high = std::numeric_limits<qint64>::max();
        break;
    case TScriptTypeKind::Byte:
        low = 0;
        high = 255;
        break;
    case TScriptTypeKind::Word:
        low = 0;
        high = 65535;
        break;
    case TScriptTypeKind::Cardinal:
        low = 0;
        high = 4294967295LL;
        break;
    case TScriptTypeKind::Char:
        low = 0;
        high = 65535;
        break;
    case TScriptTypeKind::Boolean:
        low = 0;
        high = 1;
        break;
    default:
        low = t->Low;
        high = t->High;
        break;
    }
}

// ---------------------------------------------------------------- program

void TScriptParser::ParseProgram() {
    // The heading is optional. Without it the program keeps an empty name.
    if (Is(TScriptKeyword::Program)) {
        Next();
        FProgram->Name = ExpectIdent();
        ExpectSym(TScriptSymbol::Semicolon);
    } else if (Is(TScriptKeyword::Unit) || Is(TScriptKeyword::Library)) {
        Fail(QStringLiteral("'begin' expected"));
    }
    if (Is(TScriptKeyword::Uses)) {
        // units are the host's business: the names are read and passed over
        Next();
        ExpectIdent();
        while (Accept(TScriptSymbol::Comma))
            ExpectIdent();
        ExpectSym(TScriptSymbol::Semicolon);
    }
    ParseBlockDeclarations(false);
    // By now every routine has been read, so a forward still listed has no body. The front one is
    // the earliest, and its saved position points at the name in its heading.
    if (!FForwards.empty())
        FailAt(QStringLiteral("Unsatisfied forward declaration '%1'").arg(FForwards.front()->Name),
               FForwardPositions.front().first, FForwardPositions.front().second);
    if (!Is(TScriptKeyword::Begin))
        Fail(QStringLiteral("'begin' expected"));
    FProgram->Main = ParseCompound();
    // One token beyond the dot is still read by ExpectSym; the parser does not look at the text
    // after that.
    ExpectSym(TScriptSymbol::Dot);
}

// Reads sections in any order and as often as they come, and returns at the first token that opens
// none of them. The caller checks for begin, so a misplaced token is reported there. Within a
// routine a further routine is refused, which is why FRoutine needs no stack.
void TScriptParser::ParseBlockDeclarations(bool routineLevel) {
    for (;;) {
        if (Is(TScriptKeyword::Const)) {
            Next();
            ParseConstSection();
        } else if (Is(TScriptKeyword::Type)) {
            Next();
            ParseTypeSection();
        } else if (Is(TScriptKeyword::Var)) {
            Next();
            ParseVarSection();
        } else if (Is(TScriptKeyword::Procedure) || Is(TScriptKeyword::Function)) {
            if (routineLevel)
                Fail(NotSupported(QStringLiteral("nested routine")));
            ParseRoutine();
        } else if (Is(TScriptKeyword::Constructor) || Is(TScriptKeyword::Destructor)) {
            Fail(NotSupported(QStringLiteral("class")));
        } else if (Is(TScriptKeyword::Label)) {
            Fail(NotSupported(QStringLiteral("goto")));
        } else {
            return;
        }
    }
}

// Whether something is constant shows after parsing, because MakeBinary, MakeUnary and some
// intrinsics fold as they go. 2 * 8 + 1 arrives here as the single constant 17; a variable or a
// bracketed list does not arrive as a constant and is refused.
TScriptParser::Expr TScriptParser::ParseConstExpr() {
    Expr e = ParseExpression();
    if (e->Kind != TScriptExprKind::Constant)
        FailAt(QStringLiteral("Constant expression expected"), *e);
    return e;
}

void TScriptParser::ParseConstSection() {
    // Called for its error: a section must hold at least one name, and ExpectIdent words the
    // message.
    if (!IsIdent())
        ExpectIdent();
    // The section goes on as long as an identifier follows. A keyword such as var or begin ends
    // it.
    while (IsIdent()) {
        const int line = FTok.Line, column = FTok.Column;
        const QString name = ExpectIdent();
        // A constant with a declared type becomes a variable with an initial value. It takes a
        // slot like other variables and is not a constant expression, so it cannot serve as an
        // array bound or a case label.
        if (Accept(TScriptSymbol::Colon)) {
            const TScriptType *type = ParseType();
            ExpectSym(TScriptSymbol::Eq);
            const QVariant value = ParseTypedConstant(type);
            AddVariable(name, type, value, line, column);
        } else {
            // Without a type the name stands for the value itself. ParseDesignator puts a copy of
            // the value into the tree wherever the name is used, and no slot is taken.
            ExpectSym(TScriptSymbol::Eq);
            Expr e = ParseConstExpr();
            auto c = std::make_unique<TScriptConstant>();
            c->Name = name;
            c->Type = e->Type;
            c->Value = e->Value;
            TScriptSymbolEntry s;
            s.Kind = TScriptSymbolKind::Constant;
            s.Name = name;
            s.Type = e->Type;
            s.Constant = OwnConstant(std::move(c));
            Declare(s, line, column);
        }
        ExpectSym(TScriptSymbol::Semicolon);
    }
}

// Reads the initial value in the shape its type asks for and returns nested lists for arrays and
// records. An array[1..2] of array[0..1] of Integer takes ((1, 2), (3, 4)).
QVariant TScriptParser::ParseTypedConstant(const TScriptType *type) {
    if (type->Kind == TScriptTypeKind::StaticArray) {
        TDepthGuard guard(*this);
        ExpectSym(TScriptSymbol::LParen);
        QVariantList items;
        // The list must have one item per index value, no more and no fewer: after the last one a
        // closing parenthesis is demanded, between the others a comma.
        for (qint64 i = type->Low; i <= type->High; ++i) {
            items.append(ParseTypedConstant(type->BaseType));
            if (i < type->High)
                ExpectSym(TScriptSymbol::Comma);
        }
        ExpectSym(TScriptSymbol::RParen);
        return items;
    }
    if (type->Kind == TScriptTypeKind::Record) {
        TDepthGuard guard(*this);
        ExpectSym(TScriptSymbol::LParen);
        QVariantList items;
        // Every field gets a place beforehand, so values may be named in any order, and a field
        // left out keeps an empty QVariant at its index.
        for (size_t i = 0; i < type->Fields.size(); ++i)
            items.append(QVariant());
        while (!IsSym(TScriptSymbol::RParen)) {
            const QString fieldName = ExpectIdent();
            const int index = type->FieldIndex(fieldName);
            if (index < 0)
                Fail(QStringLiteral("Unknown identifier '%1'").arg(fieldName));
            ExpectSym(TScriptSymbol::Colon);
            items[index] = ParseTypedConstant(type->Fields[size_t(index)].Type);
            // A semicolon may also stand after the last field, as the loop then finds the closing
            // parenthesis and ends.
            if (!Accept(TScriptSymbol::Semicolon))
                break;
        }
        ExpectSym(TScriptSymbol::RParen);
        return items;
    }
    Expr e = ParseConstExpr();
    // The check comes first because Coerce assumes a value that fits.
    CheckAssignable(type, *e);
    e = Coerce(type, std::move(e));
    // Coerce can wrap a constant into a conversion node that works at run time. Such a node has no
    // value to return here, hence the second test.
    if (e->Kind != TScriptExprKind::Constant)
        FailAt(QStringLiteral("Constant expression expected"), *e);
    return e->Value;
}

void TScriptParser::ParseTypeSection() {
    if (!IsIdent())
        ExpectIdent();
    // The name is entered after its type has been read, so inside its own text it still means what
    // it meant before and a type cannot contain itself.
    while (IsIdent()) {
        const int line = FTok.Line, column = FTok.Column;
        const QString name = ExpectIdent();
        if (IsSym(TScriptSymbol::Lt))
            Fail(NotSupported(QStringLiteral("generics")));
        ExpectSym(TScriptSymbol::Eq);
        // The form T = type X is accepted, and the extra word changes nothing: the result is the
        // same type as without it.
        if (Is(TScriptKeyword::Type))
            Next();
        if (Is(TScriptKeyword::Class) || Is(TScriptKeyword::Object) ||
            Is(TScriptKeyword::Interface))
            RefuseKeyword();
        // A type that has a name already is shared, so TCount = Integer makes TCount the very same
        // type as Integer. Anonymous ones such as array of Byte were newly made and take the
        // declared name, which matters to Compat: it treats unnamed dynamic arrays more loosely
        // than named ones.
        const TScriptType *type = ParseType();
        if (type->Name.isEmpty()) {
            // a new type takes the name it is declared with
            const_cast<TScriptType *>(type)->Name = name;
        }
        TScriptSymbolEntry s;
        s.Kind = TScriptSymbolKind::Type;
        s.Name = name;
        s.Type = type;
        Declare(s, line, column);
        // A host text declares one type and may leave out the semicolon; ParseDeclaration then
        // checks that nothing follows.
        if (FDeclaring) {
            Accept(TScriptSymbol::Semicolon);
            return;
        }
        ExpectSym(TScriptSymbol::Semicolon);
    }
}

void TScriptParser::ParseVarSection() {
    if (!IsIdent())
        ExpectIdent();
    while (IsIdent()) {
        // Positions are kept with the names, so a duplicate is reported at the name itself and not
        // at the end of the line.
        std::vector<std::tuple<QString, int, int>> names;
        names.emplace_back(FTok.Text, FTok.Line, FTok.Column);
        Next();
        while (Accept(TScriptSymbol::Comma)) {
            const int line = FTok.Line, column = FTok.Column;
            names.emplace_back(ExpectIdent(), line, column);
        }
        ExpectSym(TScriptSymbol::Colon);
        const TScriptType *type = ParseType();
        QVariant initial;
        // An initial value is allowed for a single name; with a list such as a, b: Integer the
        // equal sign is refused.
        if (Accept(TScriptSymbol::Eq)) {
            if (names.size() > 1)
                Fail(QStringLiteral("';' expected"));
            initial = ParseTypedConstant(type);
        }
        ExpectSym(TScriptSymbol::Semicolon);
        // The names are declared when type and value are complete, so an initial value cannot
        // refer to the variables it belongs to.
        for (const auto &[n, line, column] : names)
            AddVariable(n, type, initial, line, column);
    }
}

// ---------------------------------------------------------------- types

const TScriptType *TScriptParser::ParseTypeName() {
    const int line = FTok.Line, column = FTok.Column;
    const QString name = ExpectIdent();
    const TScriptSymbolEntry *s = Lookup(name);
    if (!s)
        FailAt(QStringLiteral("Unknown identifier '%1'").arg(name), line, column);
    if (s->Unsupported)
        FailAt(NotSupported(s->Name), line, column);
    if (s->Kind != TScriptSymbolKind::Type)
        FailAt(QStringLiteral("Type identifier expected"), line, column);
    if (IsSym(TScriptSymbol::Lt))
        Fail(NotSupported(QStringLiteral("generics")));
    if (s->Type->Class)
        Use(TScriptHostUse::TKind::Class, s->Type->Class, s->Type->Class->Name);
    return s->Type;
}

// Reads a type wherever one may stand. The flag parameter changes array of X from a dynamic array
// to an open array, the form that takes arrays of several kinds and bracketed lists as arguments.
const TScriptType *TScriptParser::ParseType(bool parameter) {
    TDepthGuard guard(*this);
    // Packed is passed over and has no effect on the type; it is accepted in front of array and
    // record.
    if (Is(TScriptKeyword::Packed)) {
        Next();
        if (!Is(TScriptKeyword::Array) && !Is(TScriptKeyword::Record))
            Fail(QStringLiteral("'record' expected"));
    }
    if (Is(TScriptKeyword::String)) {
        Next();
        if (IsSym(TScriptSymbol::LBracket))
            Fail(NotSupported(QStringLiteral("short string")));
        return Basic(TScriptTypeKind::String);
    }
    if (Is(TScriptKeyword::Array)) {
        Next();
        if (Accept(TScriptSymbol::LBracket)) {
            std::vector<const TScriptType *> indexes;
            indexes.push_back(ParseIndexType());
            while (Accept(TScriptSymbol::Comma))
                indexes.push_back(ParseIndexType());
            ExpectSym(TScriptSymbol::RBracket);
            Expect(TScriptKeyword::Of);
            const TScriptType *element = ParseType();
            // Several indexes are built from the last to the first, each type becoming the element
            // of the next. For array[1..3, 0..1] of Byte this makes array[0..1] of Byte first and
            // then array[1..3] of that, so a[i, j] and a[i][j] mean the same.
            for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
                auto t = std::make_unique<TScriptType>();
                t->Kind = TScriptTypeKind::StaticArray;
                t->IndexType = *it;
                // The bounds are copied from the index type, so later checks need not follow
                // IndexType to know the range.
                OrdinalRange(*it, t->Low, t->High);
                t->BaseType = element;
                element = Own(std::move(t));
            }
            return element;
        }
        Expect(TScriptKeyword::Of);
        auto t = std::make_unique<TScriptType>();
        if (Is(TScriptKeyword::Const)) {
            // Allowed only in the parameter lists of host routines, since scripts can pass such
            // lists but not receive them.
            if (!parameter || !FDeclaring)
                Fail(NotSupported(QStringLiteral("array of const")));
            Next();
            t->Kind = TScriptTypeKind::ArrayOfConst;
            return Own(std::move(t));
        }
        t->Kind = parameter ? TScriptTypeKind::OpenArray : TScriptTypeKind::DynArray;
        // The element type is read without the parameter flag, so array of array of X as a
        // parameter is an open array of dynamic arrays.
        t->BaseType = ParseType();
        return Own(std::move(t));
    }
    if (Is(TScriptKeyword::Record))
        return ParseRecord();
    if (Is(TScriptKeyword::Set)) {
        Next();
        Expect(TScriptKeyword::Of);
        const int line = FTok.Line, column = FTok.Column;
        const TScriptType *element = ParseIndexType();
        qint64 low, high;
        OrdinalRange(element, low, high);
        // Set elements must have numbers from 0 to 255. Byte fits, as does 'a'..'z' with 97 to
        // 122, while Integer and Char as a whole reach beyond and are refused.
        if (low < 0 || high > 255)
            FailAt(QStringLiteral("Set elements must lie in 0..255"), line, column);
        auto t = std::make_unique<TScriptType>();
        t->Kind = TScriptTypeKind::Set;
        t->BaseType = element;
        return Own(std::move(t));
    }
    if (Is(TScriptKeyword::Class) || Is(TScriptKeyword::Object) || Is(TScriptKeyword::Interface))
        RefuseKeyword();
    if (Is(TScriptKeyword::File))
        Fail(NotSupported(QStringLiteral("file")));
    if (Is(TScriptKeyword::Procedure) || Is(TScriptKeyword::Function))
        Fail(NotSupported(QStringLiteral("procedural type")));
    if (IsSym(TScriptSymbol::Caret))
        Fail(NotSupported(QStringLiteral("pointer")));
    if (IsSym(TScriptSymbol::LParen))
        return ParseEnum();
    if (IsIdent()) {
        // An identifier opens either a type name or a subrange that starts with a constant. Its
        // declaration decides; an unknown name goes to ParseTypeName, whose message is the clearer
        // one.
        const TScriptSymbolEntry *s = Lookup(FTok.Text);
        if (!s || s->Kind == TScriptSymbolKind::Type)
            return ParseTypeName();
    }
    return ParseSubrange();
}

// The type in brackets after array, or after set of: a named ordinal type, an enumeration written
// on the spot, or a subrange. The same lookup as in ParseType separates a type name from a
// constant such as First in First..Last.
const TScriptType *TScriptParser::ParseIndexType() {
    if (IsIdent()) {
        const TScriptSymbolEntry *s = Lookup(FTok.Text);
        if (!s || s->Kind == TScriptSymbolKind::Type) {
            const int line = FTok.Line, column = FTok.Column;
            const TScriptType *t = ParseTypeName();
            if (!t->IsOrdinal())
                FailAt(QStringLiteral("Ordinal type expected"), line, column);
            qint64 low, high;
            OrdinalRange(t, low, high);
            if (high - low > 0xFFFFFF)
                FailAt(QStringLiteral("Data element too large"), line, column);
            return t;
        }
    }
    if (IsSym(TScriptSymbol::LParen))
        return ParseEnum();
    return ParseSubrange();
}

// Reads low..high, both ends being constant expressions and both included.
const TScriptType *TScriptParser::ParseSubrange() {
    Expr lowExpr = ParseConstExpr();
    const qint64 low = OrdinalConst(*lowExpr);
    ExpectSym(TScriptSymbol::DotDot);
    Expr highExpr = ParseConstExpr();
    const qint64 high = OrdinalConst(*highExpr);
    // The ends must have the same ordinal type, so 1..'z' is refused. Integers of different widths
    // may be mixed, as the base type is chosen from the values afterwards.
    if (lowExpr->Type->Ordinal() != highExpr->Type->Ordinal() &&
        !(lowExpr->Type->IsInteger() && highExpr->Type->IsInteger()))
        FailAt(QStringLiteral("Type mismatch"), *highExpr);
    if (low > high)
        FailAt(QStringLiteral("High range limit < low range limit"), *highExpr);
    auto t = std::make_unique<TScriptType>();
    t->Kind = TScriptTypeKind::Subrange;
    // Integers get Integer as their base, or Int64 when an end lies outside 32 bits: 0..10 is
    // based on Integer, 0..3000000000 on Int64. For characters, Booleans and enumerations the base
    // is the type of the ends.
    t->BaseType =
        lowExpr->Type->IsInteger() ? Basic(TScriptTypeKind::Integer) : lowExpr->Type->Ordinal();
    if (lowExpr->Type->IsInteger() &&
        (low < std::numeric_limits<qint32>::min() || high > std::numeric_limits<qint32>::max()))
        t->BaseType = Basic(TScriptTypeKind::Int64);
    t->Low = low;
    t->High = high;
    return Own(std::move(t));
}

// Reads the names in parentheses and declares each as a constant of the new type. They go into the
// scope being filled, not into one of their own, so two enumerations in the same scope cannot
// share a name.
const TScriptType *TScriptParser::ParseEnum() {
    ExpectSym(TScriptSymbol::LParen);
    auto owned = std::make_unique<TScriptType>();
    owned->Kind = TScriptTypeKind::Enum;
    TScriptType *t = owned.get();
    // Ownership is handed over before the names are read, because every constant needs the final
    // pointer to the type. The non-const pointer t stays valid and is used to complete the type.
    const TScriptType *type = Own(std::move(owned));
    for (;;) {
        const int line = FTok.Line, column = FTok.Column;
        const QString name = ExpectIdent();
        if (IsSym(TScriptSymbol::Eq))
            Fail(NotSupported(QStringLiteral("enumeration values")));
        t->EnumNames.append(name);
        auto c = std::make_unique<TScriptConstant>();
        c->Name = name;
        c->Type = type;
        // The ordinal is the position in the list: for (red, green, blue) the constants get 0, 1
        // and 2.
        c->Value = qint64(t->EnumNames.size() - 1);
        TScriptSymbolEntry s;
        s.Kind = TScriptSymbolKind::Constant;
        s.Name = name;
        s.Type = type;
        // Taken before c is moved away. The object itself stays where it is; only its ownership
        // passes to the pool.
        s.Constant = c.get();
        OwnConstant(std::move(c));
        Declare(s, line, column);
        if (!Accept(TScriptSymbol::Comma))
            break;
    }
    ExpectSym(TScriptSymbol::RParen);
    // Set when the count is known: the three names above give the range 0 to 2, which OrdinalRange
    // hands to Succ, High and the index checks.
    t->Low = 0;
    t->High = t->EnumNames.size() - 1;
    return type;
}

// Collects the fields in order; a field's position in Fields is the index by which expressions and
// record constants address it. The type is handed over at the end, so a fault in between leaves
// nothing in the pool for the record itself.
const TScriptType *TScriptParser::ParseRecord() {
    Expect(TScriptKeyword::Record);
    auto t = std::make_unique<TScriptType>();
    t->Kind = TScriptTypeKind::Record;
    while (!Is(TScriptKeyword::End)) {
        if (Is(TScriptKeyword::Case))
            Fail(NotSupported(QStringLiteral("variant record")));
        if (Is(TScriptKeyword::Procedure) || Is(TScriptKeyword::Function) ||
            Is(TScriptKeyword::Constructor))
            Fail(NotSupported(QStringLiteral("class")));
        std::vector<std::tuple<QString, int, int>> names;
        do {
            const int line = FTok.Line, column = FTok.Column;
            names.emplace_back(ExpectIdent(), line, column);
        } while (Accept(TScriptSymbol::Comma));
        ExpectSym(TScriptSymbol::Colon);
        const TScriptType *fieldType = ParseType();
        for (const auto &[n, line, column] : names) {
            // FieldIndex sees the names already added, including those of the same list, so x, x:
            // Integer is refused as well.
            if (t->FieldIndex(n) >= 0)
                FailAt(QStringLiteral("Duplicate identifier '%1'").arg(n), line, column);
            t->Fields.push_back({n, fieldType});
        }
        if (!Accept(TScriptSymbol::Semicolon))
            break;
    }
    Expect(TScriptKeyword::End);
    return Own(std::move(t));
}

// ---------------------------------------------------------------- routines

std::vector<TScriptParam> TScriptParser::ParseParams(TScriptSymbol close, bool host) {
    // Serves the parentheses of a routine and the brackets of an indexed property; close tells
    // which symbol ends the list.
    std::vector<TScriptParam> params;
    if (IsSym(close)) {
        Next();
        return params;
    }
    for (;;) {
        // The mode holds for the whole group up to the colon: in var a, b: Integer both names are
        // var. After a semicolon it starts again as a value parameter.
        TScriptParamMode mode = TScriptParamMode::Value;
        if (Is(TScriptKeyword::Const)) {
            mode = TScriptParamMode::Const;
            Next();
        } else if (Is(TScriptKeyword::Var)) {
            mode = TScriptParamMode::Var;
            Next();
        } else if (IsWord("out")) {
            mode = TScriptParamMode::Out;
            Next();
        }
        // Marks where the current group begins, since the type is known only after its last name
        // and is then filled in for that group alone.
        const size_t first = params.size();
        do {
            const int line = FTok.Line, column = FTok.Column;
            TScriptParam p;
            p.Name = ExpectIdent();
            p.Mode = mode;
            // Checks against all earlier groups as well. ParseRoutine relies on this when it adds
            // the parameters to the frame without testing the result.
            for (size_t i = 0; i < params.size(); ++i)
                if (params[i].Name.compare(p.Name, Qt::CaseInsensitive) == 0)
                    FailAt(QStringLiteral("Duplicate identifier '%1'").arg(p.Name), line, column);
            params.push_back(p);
        } while (Accept(TScriptSymbol::Comma));
        ExpectSym(TScriptSymbol::Colon);
        const TScriptType *type = ParseType(true);
        // A second barrier for array of const: the type must not reach a script routine, whatever
        // way it was read.
        if (type->Kind == TScriptTypeKind::ArrayOfConst && !host)
            Fail(NotSupported(QStringLiteral("array of const")));
        for (size_t i = first; i < params.size(); ++i)
            params[i].Type = type;
        if (IsSym(TScriptSymbol::Eq))
            Fail(NotSupported(QStringLiteral("default parameter")));
        if (Accept(TScriptSymbol::Semicolon))
            continue;
        ExpectSym(close);
        return params;
    }
}

// Shared by script routines and host texts. The host flag admits constructors and array of const.
// It stops after the result type, as what may follow differs between the two callers.
void TScriptParser::ParseHeading(TScriptRoutine &r, bool host) {
    if (Is(TScriptKeyword::Procedure))
        r.Kind = TScriptRoutineKind::Procedure;
    else if (Is(TScriptKeyword::Function))
        r.Kind = TScriptRoutineKind::Function;
    else if (Is(TScriptKeyword::Constructor) && host)
        r.Kind = TScriptRoutineKind::Constructor;
    else
        Fail(QStringLiteral("'procedure' expected"));
    Next();
    // Line and column are those of the name, and messages about the whole routine point there.
    r.Line = FTok.Line;
    r.Column = FTok.Column;
    r.Name = ExpectIdent();
    if (IsSym(TScriptSymbol::Dot))
        Fail(NotSupported(QStringLiteral("class")));
    if (IsSym(TScriptSymbol::Lt))
        Fail(NotSupported(QStringLiteral("generics")));
    if (Accept(TScriptSymbol::LParen))
        r.Params = ParseParams(TScriptSymbol::RParen, host);
    if (r.Kind == TScriptRoutineKind::Function) {
        ExpectSym(TScriptSymbol::Colon);
        // Read without the parameter flag, so a function returning array of X returns a dynamic
        // array. The result type is also needed in the definition of a function that was announced
        // with forward.
        r.ResultType = ParseType();
    }
}

// Reads a heading and, unless it is marked forward, its body. A forward heading registers the
// routine at once; its definition then fills the object already registered, so calls read in
// between keep pointing at the right routine.
void TScriptParser::ParseRoutine() {
    auto owned = std::make_unique<TScriptRoutine>();
    ParseHeading(*owned, false);
    ExpectSym(TScriptSymbol::Semicolon);
    bool forward = false;
    // The directives are ordinary identifiers to the lexer. The loop takes those it knows and
    // leaves others to the code that follows, which then asks for begin or a declaration.
    while (IsIdent()) {
        if (IsWord("forward")) {
            forward = true;
        } else if (IsWord("overload")) {
            Fail(NotSupported(QStringLiteral("overload")));
        } else if (IsWord("register") || IsWord("inline")) {
            // calling conventions mean nothing here
        } else {
            break;
        }
        Next();
        ExpectSym(TScriptSymbol::Semicolon);
    }
    TScriptRoutine *r = owned.get();
    // Routines are declared at program level only, so the global scope is the place to look,
    // whatever is open.
    TScriptSymbolEntry *existing = FScopes.front().FindMutable(r->Name);
    if (existing) {
        // An existing name is acceptable only when it belongs to a routine still waiting for its
        // body. A variable of that name, a routine already defined or a second forward heading is
        // a duplicate.
        auto it = std::find_if(FForwards.begin(), FForwards.end(), [&](TScriptRoutine *f) {
            return existing->Kind == TScriptSymbolKind::Routine && existing->Routines.front() == f;
        });
        if (it == FForwards.end() || forward)
            FailAt(QStringLiteral("Duplicate identifier '%1'").arg(r->Name), r->Line, r->Column);
        TScriptRoutine *f = *it;
        // the definition may repeat the heading or leave its parameters out
        if (!r->Params.empty() || r->Kind != f->Kind ||
            (r->ResultType && r->ResultType != f->ResultType)) {
            // Once the definition gives parameters, they must agree in number, type and mode.
            // Types are compared by pointer. Names are not compared.
            bool same = r->Params.size() == f->Params.size() && r->Kind == f->Kind &&
                        r->ResultType == f->ResultType;
            for (size_t i = 0; same && i < r->Params.size(); ++i)
                same = r->Params[i].Type == f->Params[i].Type &&
                       r->Params[i].Mode == f->Params[i].Mode;
            if (!same)
                FailAt(QStringLiteral("Declaration of '%1' differs from previous declaration")
                           .arg(r->Name),
                       r->Line, r->Column);
        }
        // Both vectors lose the same index, and the position goes first because the iterator it is
        // computed from dies with the erase on FForwards.
        FForwardPositions.erase(FForwardPositions.begin() + (it - FForwards.begin()));
        FForwards.erase(it);
        // From here on the object of the forward heading is used and the new one is discarded at
        // the end of the method. The body therefore sees the parameter names of the first heading.
        r = f;
    } else {
        TScriptSymbolEntry s;
        s.Kind = TScriptSymbolKind::Routine;
        s.Name = r->Name;
        s.Routines.push_back(r);
        // The name is declared before the body is read, which lets a routine call itself.
        // Ownership moves to the program in the next line while r keeps pointing at the object.
        Declare(s, r->Line, r->Column);
        FProgram->Routines.push_back(std::move(owned));
    }
    if (forward) {
        FForwards.push_back(r);
        FForwardPositions.emplace_back(r->Line, r->Column);
        return;
    }
    // the routine's frame: parameters, Result, locals
    FScopes.emplace_back();
    // Parameters take the first slots of the frame in their order: with (a, b: Integer), a is slot
    // 0 and b is slot 1.
    for (size_t i = 0; i < r->Params.size(); ++i) {
        TScriptSymbolEntry s;
        s.Kind = TScriptSymbolKind::Variable;
        s.Name = r->Params[i].Name;
        s.Type = r->Params[i].Type;
        s.Slot = int(i);
        FScopes.back().Add(s);
    }
    // A function hands back its value through this variable or through Exit(value). Its own name
    // inside the body is looked up as a routine and means a call, so it cannot be assigned to.
    if (r->ResultType) {
        TScriptSymbolEntry s;
        s.Kind = TScriptSymbolKind::Variable;
        s.Name = QStringLiteral("Result");
        s.Type = r->ResultType;
        s.Slot = r->ResultSlot();
        FScopes.back().Add(s);
    }
    // Set after the frame's scope has been filled and before the declarations, because AddVariable
    // uses it to place var sections and typed constants among the locals.
    FRoutine = r;
    ParseBlockDeclarations(true);
    if (!Is(TScriptKeyword::Begin))
        Fail(QStringLiteral("'begin' expected"));
    r->Body = ParseCompound();
    ExpectSym(TScriptSymbol::Semicolon);
    // Without this reset, later var sections of the program would still be added to the routine's
    // locals.
    FRoutine = nullptr;
    FScopes.pop_back();
}

// ---------------------------------------------------------------- host declarations

void TScriptParser::ParseDeclaration(int what, TScriptClass *owner) {
    auto optionalSemicolon = [this] { Accept(TScriptSymbol::Semicolon); };
    auto atEnd = [this] {
        if (FTok.Kind != TScriptTokenKind::Eof)
            Fail(QStringLiteral("End of declaration expected"));
    };
    switch (what) {
    case DeclMethod:
    case DeclFunction: {
        auto r = std::make_unique<TScriptRoutine>();
        r->Host = true;
        // The text has the shape of a script heading, so the same code reads it; with host set,
        // constructors and array of const are allowed.
        ParseHeading(*r, true);
        if (r->Kind == TScriptRoutineKind::Constructor && !owner)
            Fail(QStringLiteral("'procedure' expected"));
        optionalSemicolon();
        // Of the directives only overload has an effect. The others are accepted so that headings
        // can be copied from real declarations, and an unknown word is left for atEnd to refuse.
        while (IsIdent()) {
            if (IsWord("overload"))
                r->Overload = true;
            else if (!IsWord("virtual") && !IsWord("register") && !IsWord("stdcall"))
                break;
            Next();
            optionalSemicolon();
        }
        atEnd();
        r->Owner = owner;
        if (r->Kind == TScriptRoutineKind::Constructor) {
            // A constructor's heading names no result, so its class is filled in here.
            r->ResultType = owner->Type;
        }
        if (owner) {
            const auto same = owner->FindMethods(r->Name);
            // A clash needs the same class: a method found on another class does not count, so a
            // descendant may declare the name anew. Within one class both sides must be marked
            // overload.
            for (const TScriptRoutine *m : same)
                if (m->Owner == owner && !(m->Overload && r->Overload))
                    FailAt(QStringLiteral("Duplicate identifier '%1'").arg(r->Name), r->Line,
                           r->Column);
            owner->Methods.push_back(std::move(r));
            return;
        }
        TScriptScope &scope = TargetScope();
        if (TScriptSymbolEntry *existing = scope.FindMutable(r->Name)) {
            // An overload set grows only if the new routine and all earlier ones carry overload,
            // as the two Copy rows of ScriptSystemDecls do. A constant or a type of the same name
            // is a duplicate in any case.
            const bool allOverload =
                existing->Kind == TScriptSymbolKind::Routine && r->Overload &&
                std::all_of(existing->Routines.begin(), existing->Routines.end(),
                            [](const TScriptRoutine *x) { return x->Overload; });
            if (!allOverload)
                FailAt(QStringLiteral("Duplicate identifier '%1'").arg(r->Name), r->Line,
                       r->Column);
            existing->Routines.push_back(r.get());
        } else {
            TScriptSymbolEntry s;
            s.Kind = TScriptSymbolKind::Routine;
            s.Name = r->Name;
            s.Routines.push_back(r.get());
            scope.Add(s);
        }
        // The scope already holds the plain pointer; the host takes ownership now, after the last
        // check that could throw.
        FDeclaring->FRoutines.push_back(std::move(r));
        return;
    }
    case DeclProperty: {
        Expect(TScriptKeyword::Property);
        auto p = std::make_unique<TScriptProperty>();
        const int line = FTok.Line, column = FTok.Column;
        p->Name = ExpectIdent();
        p->Owner = owner;
        if (Accept(TScriptSymbol::LBracket))
            p->Index = ParseParams(TScriptSymbol::RBracket, true);
        ExpectSym(TScriptSymbol::Colon);
        p->Type = ParseType();
        p->CanRead = p->CanWrite = false;
        // Read and write stand alone, without the names of fields or methods behind them. They
        // tell whether a script may read the property, assign to it, or both.
        while (IsIdent()) {
            if (IsWord("read"))
                p->CanRead = true;
            else if (IsWord("write"))
                p->CanWrite = true;
            else
                break;
            Next();
        }
        if (!p->CanRead && !p->CanWrite)
            Fail(QStringLiteral("'read' expected"));
        optionalSemicolon();
        // The default property is the one used when an object is indexed directly: with Strings
        // declared as default, List[0] means List.Strings[0]. Without an index that would have no
        // meaning, hence the refusal.
        if (IsWord("default")) {
            if (p->Index.empty())
                Fail(QStringLiteral("Only an indexed property can be the default"));
            p->Default = true;
            Next();
            optionalSemicolon();
        }
        atEnd();
        // Looks at the properties of this class only, so a descendant may redeclare one of an
        // ancestor.
        for (const auto &other : owner->Properties)
            if (other->Name.compare(p->Name, Qt::CaseInsensitive) == 0)
                FailAt(QStringLiteral("Duplicate identifier '%1'").arg(p->Name), line, column);
        owner->Properties.push_back(std::move(p));
        return;
    }
    case DeclConstant:
        if (Is(TScriptKeyword::Const))
            Next();
        if (!IsIdent())
            ExpectIdent();
        {
            const int line = FTok.Line, column = FTok.Column;
            const QString name = ExpectIdent();
            const TScriptType *type = nullptr;
            if (Accept(TScriptSymbol::Colon))
                type = ParseType();
            ExpectSym(TScriptSymbol::Eq);
            Expr e = ParseConstExpr();
            // With a type the value is checked and converted, without one the constant keeps the
            // type of its expression. True = Boolean(1) takes the second way and gets Boolean from
            // the cast.
            if (type) {
                CheckAssignable(type, *e);
                e = Coerce(type, std::move(e));
            }
            optionalSemicolon();
            atEnd();
            auto c = std::make_unique<TScriptConstant>();
            c->Name = name;
            c->Type = e->Type;
            c->Value = e->Value;
            TScriptSymbolEntry s;
            s.Kind = TScriptSymbolKind::Constant;
            s.Name = name;
            s.Type = c->Type;
            s.Constant = c.get();
            // Declared before ownership passes on; if the name is taken, this throws and the
            // constant is freed with its local owner.
            Declare(s, line, column);
            FDeclaring->FConstants.push_back(std::move(c));
        }
        return;
    case DeclType:
        if (Is(TScriptKeyword::Type))
            Next();
        ParseTypeSection();
        atEnd();
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------- statements

TScriptStmtPtr TScriptParser::ParseCompound() {
    // The position of begin is taken before Expect moves past it.
    auto s = NewStmt(TScriptStmtKind::Compound, FTok.Line, FTok.Column);
    Expect(TScriptKeyword::Begin);
    ParseStatementList(s->Body);
    ExpectAfterStatements(TScriptKeyword::End);
    return s;
}

// Reads statements separated by semicolons and stops at the first token after a statement that is
// not one. It does not judge that token; callers do so with ExpectAfterStatements. Empty
// statements give null and are left out of the list.
void TScriptParser::ParseStatementList(std::vector<TScriptStmtPtr> &into) {
    for (;;) {
        if (auto s = ParseStatement())
            into.push_back(std::move(s));
        if (!Accept(TScriptSymbol::Semicolon))
            return;
    }
}

// Leaves FTok on the token after the statement and does not consume a semicolon. Null means an
// empty statement; ParseStatementList drops it, while if, the loops and case branches store it, so
// users of the tree must expect a null body there.
TScriptStmtPtr TScriptParser::ParseStatement() {
    TDepthGuard guard(*this);
    if (FTok.Kind == TScriptTokenKind::Keyword) {
        switch (FTok.Keyword) {
        case TScriptKeyword::Begin:
            return ParseCompound();
        case TScriptKeyword::If:
            return ParseIf();
        case TScriptKeyword::Case:
            return ParseCase();
        case TScriptKeyword::For:
            return ParseFor();
        case TScriptKeyword::While:
            return ParseWhile();
        case TScriptKeyword::Repeat:
            return ParseRepeat();
        case TScriptKeyword::Try:
            return ParseTry();
        case TScriptKeyword::Raise:
            return ParseRaise();
        case TScriptKeyword::End:
        case TScriptKeyword::Until:
        case TScriptKeyword::Else:
        case TScriptKeyword::Except:
        case TScriptKeyword::Finally:
            return nullptr; // an empty statement before the block's end
        default:
            // Keywords for refused constructs such as with or goto get their own message; what
            // comes back from the call is reported as no statement.
            RefuseKeyword();
            Fail(QStringLiteral("Statement expected"));
        }
    }
    if (IsSym(TScriptSymbol::Semicolon))
        return nullptr;
    if (FTok.Kind == TScriptTokenKind::Eof)
        Fail(QStringLiteral("'end' expected"));
    return ParseSimpleStatement();
}

// An assignment and a call begin alike, so the left side is read as a full designator first and
// the next token decides. Exit, Break and Continue are caught before that, as they are names and
// not keywords.
TScriptStmtPtr TScriptParser::ParseSimpleStatement() {
    const int line = FTok.Line, column = FTok.Column;
    if (IsIdent()) {
        const TScriptSymbolEntry *s = Lookup(FTok.Text);
        if (s && s->Kind == TScriptSymbolKind::Intrinsic && s->IntrinsicStatement) {
            Next();
            // The codes come from ScriptIntrinsics: 1 is Exit, 2 is Break and 3 is Continue.
            if (s->IntrinsicStatement == 1) {
                auto st = NewStmt(TScriptStmtKind::Exit, line, column);
                if (Accept(TScriptSymbol::LParen)) {
                    // A value after Exit needs a function around it. In a procedure or the main
                    // block plain Exit is the accepted form.
                    if (!FRoutine || !FRoutine->ResultType)
                        FailAt(QStringLiteral("Wrong number of parameters for 'Exit'"), line,
                               column);
                    Expr v = ParseExpression();
                    RequireValue(*v);
                    CheckAssignable(FRoutine->ResultType, *v);
                    // Converted to the result type, so the node holds a value of the same kind as
                    // an assignment to Result would.
                    st->Exprs.push_back(Coerce(FRoutine->ResultType, std::move(v)));
                    ExpectSym(TScriptSymbol::RParen);
                }
                return st;
            }
            if (FLoopDepth == 0)
                FailAt(QStringLiteral("'%1' is only allowed inside a loop").arg(s->Name), line,
                       column);
            return NewStmt(s->IntrinsicStatement == 2 ? TScriptStmtKind::Break
                                                      : TScriptStmtKind::Continue,
                           line, column);
        }
    }
    Expr target = ParseDesignator();
    if (IsSym(TScriptSymbol::Assign)) {
        Next();
        // The target was parsed as if it were read. A PropertyGet node that may be written stays
        // as it is and serves as the target of the assignment.
        if (!IsLValue(*target)) {
            if (target->Kind == TScriptExprKind::PropertyGet)
                FailAt(QStringLiteral("Property '%1' is read-only").arg(target->Property->Name),
                       line, column);
            FailAt(QStringLiteral("Variable expected"), line, column);
        }
        CheckNotLoopVariable(*target);
        Expr value = ParseExpression();
        RequireValue(*value);
        CheckAssignable(target->Type, *value);
        auto st = NewStmt(TScriptStmtKind::Assign, line, column);
        value = Coerce(target->Type, std::move(value));
        // Order in the node: the target first, then the value.
        st->Exprs.push_back(std::move(target));
        st->Exprs.push_back(std::move(value));
        return st;
    }
    // A call may stand alone and its result is then dropped, which includes creating an object.
    // Intrinsics qualify when they give no value: Inc(i) is a statement, Length(s) is not.
    const bool callable =
        target->Kind == TScriptExprKind::Call || target->Kind == TScriptExprKind::Construct ||
        (target->Kind == TScriptExprKind::Intrinsic && target->Type->Kind == TScriptTypeKind::Void);
    if (!callable)
        FailAt(QStringLiteral("Illegal expression"), line, column);
    auto st = NewStmt(TScriptStmtKind::Call, line, column);
    st->Exprs.push_back(std::move(target));
    return st;
}

// Body gets two entries in either case: the then branch and the else branch. A missing or empty
// branch is null. As the inner if sees the else first, an else belongs to the nearest if.
TScriptStmtPtr TScriptParser::ParseIf() {
    auto st = NewStmt(TScriptStmtKind::If, FTok.Line, FTok.Column);
    Next();
    Expr cond = ParseExpression();
    if (!cond->Type || cond->Type->Ordinal()->Kind != TScriptTypeKind::Boolean)
        FailAt(QStringLiteral("Type mismatch"), *cond);
    st->Exprs.push_back(std::move(cond));
    Expect(TScriptKeyword::Then);
    st->Body.push_back(ParseStatement());
    if (Is(TScriptKeyword::Else)) {
        Next();
        st->Body.push_back(ParseStatement());
    } else {
        st->Body.push_back(nullptr);
    }
    return st;
}

// Exprs holds the selector, Branches the labels with their statements, and Body one entry for the
// else part. Labels are turned into ranges of numbers here, so 3 is kept as 3..3.
TScriptStmtPtr TScriptParser::ParseCase() {
    auto st = NewStmt(TScriptStmtKind::Case, FTok.Line, FTok.Column);
    Next();
    Expr selector = ParseExpression();
    if (!selector->Type || !selector->Type->IsOrdinal())
        FailAt(QStringLiteral("Ordinal type expected"), *selector);
    const TScriptType *selType = selector->Type;
    st->Exprs.push_back(std::move(selector));
    Expect(TScriptKeyword::Of);
    std::vector<std::pair<qint64, qint64>> seen;
    while (!Is(TScriptKeyword::Else) && !Is(TScriptKeyword::End)) {
        TScriptCaseBranch branch;
        for (;;) {
            Expr lowE = ParseConstExpr();
            // Labels outside the selector's type are refused, such as 300 for a Byte, because such
            // a branch could not be reached.
            CheckAssignable(selType, *lowE);
            const qint64 low = OrdinalConst(*lowE);
            qint64 high = low;
            if (Accept(TScriptSymbol::DotDot)) {
                Expr highE = ParseConstExpr();
                CheckAssignable(selType, *highE);
                high = OrdinalConst(*highE);
                if (high < low)
                    FailAt(QStringLiteral("High range limit < low range limit"), *highE);
            }
            // Two closed ranges overlap when each starts no later than the other ends. After 1..5
            // the label 3 fails, as 3 <= 5 and 1 <= 3; the label 6..9 passes. The list spans all
            // branches, so the order of the branches does not affect the choice.
            for (const auto &[a, b] : seen)
                if (low <= b && a <= high)
                    FailAt(QStringLiteral("Duplicate case label"), *lowE);
            seen.emplace_back(low, high);
            branch.Ranges.emplace_back(low, high);
            if (!Accept(TScriptSymbol::Comma))
                break;
        }
        ExpectSym(TScriptSymbol::Colon);
        branch.Body = ParseStatement();
        st->Branches.push_back(std::move(branch));
        // A branch without a semicolon must be the last one before else or end. With one, the loop
        // looks again and also accepts that end follows directly.
        if (!Accept(TScriptSymbol::Semicolon))
            break;
    }
    if (Is(TScriptKeyword::Else)) {
        auto elseBody = NewStmt(TScriptStmtKind::Compound, FTok.Line, FTok.Column);
        Next();
        ParseStatementList(elseBody->Body);
        // An else without statements gives an empty block, whereas no else at all gives null.
        st->Body.push_back(std::move(elseBody));
    } else {
        st->Body.push_back(nullptr);
    }
    ExpectAfterStatements(TScriptKeyword::End);
    return st;
}

// Exprs holds the counter, the start and the end value in this order; Body holds the one
// statement, or null. The bounds are read before the counter is locked against assignment.
TScriptStmtPtr TScriptParser::ParseFor() {
    auto st = NewStmt(TScriptStmtKind::For, FTok.Line, FTok.Column);
    Next();
    const int line = FTok.Line, column = FTok.Column;
    const QString name = ExpectIdent();
    const TScriptSymbolEntry *s = Lookup(name);
    if (!s)
        FailAt(QStringLiteral("Unknown identifier '%1'").arg(name), line, column);
    // Within a routine the counter must belong to its frame, so a global is refused there. In the
    // main block the globals are the natural counters.
    if (s->Kind != TScriptSymbolKind::Variable || (FRoutine && s->Global))
        FailAt(QStringLiteral("Illegal counter variable"), line, column);
    if (!s->Type->IsOrdinal())
        FailAt(QStringLiteral("Ordinal type expected"), line, column);
    auto var = NewExpr(TScriptExprKind::Variable, s->Type, line, column);
    var->Slot = s->Slot;
    var->Global = s->Global;
    if (Is(TScriptKeyword::In))
        Fail(NotSupported(QStringLiteral("for in")));
    ExpectSym(TScriptSymbol::Assign);
    Expr from = ParseExpression();
    CheckAssignable(s->Type, *from);
    if (Is(TScriptKeyword::Downto))
        st->Downto = true;
    else if (!Is(TScriptKeyword::To))
        Fail(QStringLiteral("'to' expected"));
    Next();
    Expr to = ParseExpression();
    CheckAssignable(s->Type, *to);
    Expect(TScriptKeyword::Do);
    st->Exprs.push_back(std::move(var));
    // Both bounds take the counter's type. A constant that does not fit is refused at compile
    // time.
    st->Exprs.push_back(Coerce(s->Type, std::move(from)));
    st->Exprs.push_back(Coerce(s->Type, std::move(to)));
    ++FLoopDepth;
    // From here to the end of the body CheckNotLoopVariable refuses direct assignments to this
    // counter. The entry is copied, so it does not depend on the symbol staying in place while the
    // body is read.
    FLoopVariables.push_back({s->Global, s->Slot, s->Name});
    st->Body.push_back(ParseStatement());
    FLoopVariables.pop_back();
    --FLoopDepth;
    return st;
}

// One condition in Exprs and one statement in Body, which may be null. The loop depth is raised
// for the body alone.
TScriptStmtPtr TScriptParser::ParseWhile() {
    auto st = NewStmt(TScriptStmtKind::While, FTok.Line, FTok.Column);
    Next();
    Expr cond = ParseExpression();
    if (!cond->Type || cond->Type->Ordinal()->Kind != TScriptTypeKind::Boolean)
        FailAt(QStringLiteral("Type mismatch"), *cond);
    st->Exprs.push_back(std::move(cond));
    Expect(TScriptKeyword::Do);
    ++FLoopDepth;
    st->Body.push_back(ParseStatement());
    --FLoopDepth;
    return st;
}

TScriptStmtPtr TScriptParser::ParseRepeat() {
    auto st = NewStmt(TScriptStmtKind::Repeat, FTok.Line, FTok.Column);
    Next();
    // The body is a statement list without begin and end. The depth goes back before the condition
    // is read, as it is no part of the body.
    ++FLoopDepth;
    ParseStatementList(st->Body);
    --FLoopDepth;
    ExpectAfterStatements(TScriptKeyword::Until);
    Expr cond = ParseExpression();
    if (!cond->Type || cond->Type->Ordinal()->Kind != TScriptTypeKind::Boolean)
        FailAt(QStringLiteral("Type mismatch"), *cond);
    st->Exprs.push_back(std::move(cond));
    return st;
}

// Both forms put the guarded block first in Body. For finally the second entry is the cleanup
// block. For except it is the catch-all block when there are no on clauses, and otherwise the else
// part or null.
TScriptStmtPtr TScriptParser::ParseTry() {
    const int line = FTok.Line, column = FTok.Column;
    Next();
    auto body = NewStmt(TScriptStmtKind::Compound, FTok.Line, FTok.Column);
    ParseStatementList(body->Body);
    if (Is(TScriptKeyword::Finally)) {
        auto st = NewStmt(TScriptStmtKind::TryFinally, line, column);
        Next();
        auto fin = NewStmt(TScriptStmtKind::Compound, FTok.Line, FTok.Column);
        ParseStatementList(fin->Body);
        ExpectAfterStatements(TScriptKeyword::End);
        st->Body.push_back(std::move(body));
        st->Body.push_back(std::move(fin));
        return st;
    }
    // Called for its message only: the token is not except, so one of the two errors in there is
    // certain. A stray end gives "'except' expected", other text a missing ';'.
    if (!Is(TScriptKeyword::Except))
        ExpectAfterStatements(TScriptKeyword::Except);
    Next();
    auto st = NewStmt(TScriptStmtKind::TryExcept, line, column);
    st->Body.push_back(std::move(body));
    // Covers on clauses, else part and plain handler blocks alike, so a bare raise is accepted in
    // all three.
    ++FExceptDepth;
    // The word on is an identifier to the lexer and is recognised only here, at the start of the
    // except part.
    if (IsWord("on")) {
        while (IsWord("on")) {
            Next();
            TScriptExceptHandler h;
            const int nline = FTok.Line, ncolumn = FTok.Column;
            QString varName = ExpectIdent();
            // The first name is a class unless a colon follows: on EAny do names the class alone,
            // on E: EAny do names the variable first. Both are kept until the colon decides.
            QString className = varName;
            int cline = nline, ccolumn = ncolumn;
            bool hasVar = false;
            if (Accept(TScriptSymbol::Colon)) {
                hasVar = true;
                cline = FTok.Line;
                ccolumn = FTok.Column;
                className = ExpectIdent();
            }
            const TScriptSymbolEntry *cs = Lookup(className);
            if (!cs)
                FailAt(QStringLiteral("Unknown identifier '%1'").arg(className), cline, ccolumn);
            if (cs->Kind != TScriptSymbolKind::Type || !cs->Type->Class)
                FailAt(QStringLiteral("Class type expected"), cline, ccolumn);
            h.Class = cs->Type->Class;
            Expect(TScriptKeyword::Do);
            // A scope of its own keeps the variable out of reach after the handler and lets
            // several handlers use the same name, each with its own slot.
            FScopes.emplace_back();
            if (hasVar) {
                // the handler's variable is a slot of the frame, seen only inside the handler
                TScriptSymbolEntry s;
                s.Kind = TScriptSymbolKind::Variable;
                s.Name = varName;
                s.Type = cs->Type;
                // The numbering matches AddVariable, but the name goes into the handler's scope
                // directly, so it may hide a variable of the routine instead of clashing with it.
                if (FRoutine) {
                    s.Slot = FRoutine->FirstLocalSlot() + int(FRoutine->Locals.size());
                    FRoutine->Locals.push_back({varName, cs->Type, {}});
                } else {
                    s.Global = true;
                    s.Slot = int(FProgram->Globals.size());
                    FProgram->Globals.push_back({varName, cs->Type, {}});
                }
                FScopes.back().Add(s);
                h.Slot = s.Slot;
                h.Global = s.Global;
            }
            h.Body = ParseStatement();
            FScopes.pop_back();
            st->Handlers.push_back(std::move(h));
            if (!Accept(TScriptSymbol::Semicolon))
                break;
        }
        if (Is(TScriptKeyword::Else)) {
            auto elseBody = NewStmt(TScriptStmtKind::Compound, FTok.Line, FTok.Column);
            Next();
            ParseStatementList(elseBody->Body);
            st->Body.push_back(std::move(elseBody));
        } else {
            st->Body.push_back(nullptr);
        }
    } else {
        // Without on clauses Handlers stays empty, and that is how the two forms of except differ
        // in the tree.
        auto handler = NewStmt(TScriptStmtKind::Compound, FTok.Line, FTok.Column);
        ParseStatementList(handler->Body);
        st->Body.push_back(std::move(handler));
    }
    --FExceptDepth;
    ExpectAfterStatements(TScriptKeyword::End);
    return st;
}

// Exprs holds the object to raise, or is empty for a bare raise, which passes on the exception
// being handled.
TScriptStmtPtr TScriptParser::ParseRaise() {
    auto st = NewStmt(TScriptStmtKind::Raise, FTok.Line, FTok.Column);
    Next();
    // These tokens end a statement, so finding one right after raise means that no object is
    // given.
    if (IsSym(TScriptSymbol::Semicolon) || Is(TScriptKeyword::End) || Is(TScriptKeyword::Else) ||
        Is(TScriptKeyword::Until) || Is(TScriptKeyword::Except) || Is(TScriptKeyword::Finally)) {
        if (FExceptDepth == 0)
            FailAt(
                QStringLiteral("'raise' without an object is only allowed in an exception handler"),
                st->Line, st->Column);
        return st;
    }
    Expr e = ParseExpression();
    if (!e->Type || e->Type->Kind != TScriptTypeKind::Class)
        FailAt(QStringLiteral("Class type expected"), *e);
    st->Exprs.push_back(std::move(e));
    return st;
}

// ---------------------------------------------------------------- expressions

const TScriptType *TScriptParser::ParseClassOperand(const TScriptExpr &left, int line, int column) {
    // Steps over "is" or "as" before the class name is read. The position passed in is that of the
    // operator, which the message points at.
    Next();
    const TScriptType *t = ParseTypeName();
    if (!left.Type || left.Type->Kind != TScriptTypeKind::Class || !t->Class)
        FailAt(QStringLiteral("Class type expected"), line, column);
    return t;
}

// Level of the comparisons. Each loop turn makes the tree so far the left side of the next
// operator, so operators of one level group from the left.
TScriptParser::Expr TScriptParser::ParseExpression() {
    TDepthGuard guard(*this);
    Expr left = ParseSimple();
    for (;;) {
        const int line = FTok.Line, column = FTok.Column;
        if (Is(TScriptKeyword::Is)) {
            const TScriptType *t = ParseClassOperand(*left, line, column);
            auto e =
                NewExpr(TScriptExprKind::Binary, Basic(TScriptTypeKind::Boolean), line, column);
            e->Op = TScriptOp::Is;
            e->Args.push_back(std::move(left));
            // The class is carried by the type of a constant without a value, so the node has two
            // arguments like the other binary ones. The right side must not be evaluated as a
            // value.
            e->Args.push_back(NewConst(t, QVariant(), line, column));
            left = std::move(e);
            continue;
        }
        const TScriptOp op = OpHere(RelationalOps);
        if (op == TScriptOp::None)
            return left;
        Next();
        Expr right = ParseSimple();
        left = MakeBinary(op, std::move(left), std::move(right), line, column);
    }
}

// Level of plus, minus, or and xor: 10 - 4 - 3 becomes (10 - 4) - 3, which is 3.
TScriptParser::Expr TScriptParser::ParseSimple() {
    Expr left = ParseTerm();
    for (;;) {
        const int line = FTok.Line, column = FTok.Column;
        const TScriptOp op = OpHere(AddingOps);
        if (op == TScriptOp::None)
            return left;
        Next();
        Expr right = ParseTerm();
        left = MakeBinary(op, std::move(left), std::move(right), line, column);
    }
}

// Level of multiplication. It asks ParseFactor for its operands, so signs and "not" bind tighter
// still.
TScriptParser::Expr TScriptParser::ParseTerm() {
    Expr left = ParseFactor();
    for (;;) {
        const int line = FTok.Line, column = FTok.Column;
        if (Is(TScriptKeyword::As)) {
            const TScriptType *t = ParseClassOperand(*left, line, column);
            // Differs from "is": the target class is the type of the node itself and there is a
            // single argument.
            auto e = NewExpr(TScriptExprKind::Binary, t, line, column);
            e->Op = TScriptOp::As;
            e->Args.push_back(std::move(left));
            // Selectors that follow the class name apply to the object after the cast, not to the
            // class.
            left = ParseSelectors(std::move(e));
            continue;
        }
        const TScriptOp op = OpHere(MultiplyingOps);
        if (op == TScriptOp::None)
            return left;
        Next();
        Expr right = ParseFactor();
        left = MakeBinary(op, std::move(left), std::move(right), line, column);
    }
}

// Reads the smallest operands: literals, names with their selectors, parentheses, bracketed lists
// and the prefix operators. It holds a depth guard of its own because chains such as not not x
// recurse here without passing through ParseExpression.
TScriptParser::Expr TScriptParser::ParseFactor() {
    TDepthGuard guard(*this);
    const int line = FTok.Line, column = FTok.Column;
    switch (FTok.Kind) {
    case TScriptTokenKind::Integer: {
        const qint64 v = FTok.Int;
        Next();
        return IntConst(v, line, column);
    }
    case TScriptTokenKind::Real: {
        const double v = FTok.Real;
        Next();
        return NewConst(Basic(TScriptTypeKind::Extended), v, line, column);
    }
    case TScriptTokenKind::String: {
        const QString v = FTok.Str;
        Next();
        // A literal of one character is a Char, others including the empty one are strings. A Char
        // fits wherever a string is wanted, so the choice is not visible to script authors.
        return NewConst(Basic(v.size() == 1 ? TScriptTypeKind::Char : TScriptTypeKind::String), v,
                        line, column);
    }
    case TScriptTokenKind::Identifier:
        return ParseDesignator();
    case TScriptTokenKind::Keyword:
        switch (FTok.Keyword) {
        case TScriptKeyword::Nil:
            Next();
            return NewConst(Basic(TScriptTypeKind::Nil), QVariant(), line, column);
        case TScriptKeyword::Not: {
            Next();
            // Takes one factor, so not a = b is read as (not a) = b.
            Expr e = ParseFactor();
            return MakeUnary(TScriptOp::Not, std::move(e), line, column);
        }
        // String is a keyword, so this cast cannot come through the type names in ParseDesignator
        // and needs its own case.
        case TScriptKeyword::String: {
            // string(x) casts
            Next();
            ExpectSym(TScriptSymbol::LParen);
            Expr e = ParseExpression();
            ExpectSym(TScriptSymbol::RParen);
            if (!e->Type || !e->Type->IsStringLike())
                FailAt(QStringLiteral("Invalid typecast"), line, column);
            return Coerce(Basic(TScriptTypeKind::String), std::move(e));
        }
        default:
            RefuseKeyword();
            Fail(QStringLiteral("Illegal expression"));
        }
    case TScriptTokenKind::Symbol:
        switch (FTok.Symbol) {
        case TScriptSymbol::LParen: {
            Next();
            Expr e = ParseExpression();
            ExpectSym(TScriptSymbol::RParen);
            return e;
        }
        case TScriptSymbol::Minus:
        case TScriptSymbol::Plus: {
            const TScriptOp op = IsSym(TScriptSymbol::Minus) ? TScriptOp::Neg : TScriptOp::Plus;
            Next();
            // The sign belongs to the factor behind it alone: -a + b is (-a) + b.
            Expr e = ParseFactor();
            return MakeUnary(op, std::move(e), line, column);
        }
        case TScriptSymbol::LBracket:
            return ParseBracket();
        case TScriptSymbol::At:
        case TScriptSymbol::Caret:
            Fail(NotSupported(QStringLiteral("pointer")));
        default:
            Fail(QStringLiteral("Illegal expression"));
        }
    case TScriptTokenKind::Eof:
        Fail(QStringLiteral("Unexpected end of file"));
    }
    Fail(QStringLiteral("Illegal expression"));
}

TScriptParser::Expr TScriptParser::ParseBracket() {
    // [a, b..c]: a set, or an open-array argument when its elements are no ordinals
    const int line = FTok.Line, column = FTok.Column;
    ExpectSym(TScriptSymbol::LBracket);
    // The node starts as a set. Whether it stays one is decided by its elements and later by its
    // destination: Coerce turns it into an array when an open array is wanted.
    auto e = NewExpr(TScriptExprKind::SetBuild, nullptr, line, column);
    const TScriptType *element = nullptr;
    bool ordinal = true;
    if (!IsSym(TScriptSymbol::RBracket)) {
        for (;;) {
            Expr item = ParseExpression();
            RequireValue(*item);
            if (Accept(TScriptSymbol::DotDot)) {
                Expr high = ParseExpression();
                RequireValue(*high);
                if (!item->Type->IsOrdinal() || !high->Type->IsOrdinal())
                    FailAt(QStringLiteral("Ordinal type expected"), *item);
                // A range inside the brackets becomes a node with two arguments, so 1, 5..9 gives
                // one plain element and one range.
                auto range = NewExpr(TScriptExprKind::Range, item->Type, item->Line, item->Column);
                range->Args.push_back(std::move(item));
                range->Args.push_back(std::move(high));
                item = std::move(range);
            }
            if (!item->Type->IsOrdinal())
                ordinal = false;
            else if (!element)
                element = item->Type->IsInteger() ? Basic(TScriptTypeKind::Integer)
                                                  : item->Type->Ordinal();
            else if (element->IsInteger() != item->Type->IsInteger() ||
                     (!element->IsInteger() && element != item->Type->Ordinal()))
                ordinal = false;
            e->Args.push_back(std::move(item));
            if (!Accept(TScriptSymbol::Comma))
                break;
        }
    }
    ExpectSym(TScriptSymbol::RBracket);
    if (ordinal) {
        auto t = std::make_unique<TScriptType>();
        t->Kind = TScriptTypeKind::Set;
        t->BaseType = element; // null for []
        e->Type = Own(std::move(t));
    } else {
        // Mixed or non-ordinal elements, as in ['a', 1] or [1.5, 2], cannot form a set. The array
        // type made here has no element type and is of use only as an argument, where the
        // parameter supplies one.
        auto t = std::make_unique<TScriptType>();
        t->Kind = TScriptTypeKind::OpenArray;
        e->Type = Own(std::move(t));
    }
    return e;
}

// Called with the opening symbol already consumed, and consumes the closing one. Arguments keep
// their own types here; conversion waits until the routine or property is known.
std::vector<TScriptParser::Expr> TScriptParser::ParseArguments(TScriptSymbol close) {
    std::vector<Expr> args;
    if (Accept(close))
        return args;
    for (;;) {
        Expr a = ParseExpression();
        RequireValue(*a);
        args.push_back(std::move(a));
        if (!Accept(TScriptSymbol::Comma))
            break;
    }
    ExpectSym(close);
    return args;
}

// Starts from a name and lets its kind decide which node is built; fields, members and indexes
// after it are added by ParseSelectors.
TScriptParser::Expr TScriptParser::ParseDesignator() {
    const int line = FTok.Line, column = FTok.Column;
    const QString name = ExpectIdent();
    const TScriptSymbolEntry *s = Lookup(name);
    if (!s)
        FailAt(QStringLiteral("Unknown identifier '%1'").arg(name), line, column);
    if (s->Unsupported)
        FailAt(NotSupported(s->Name), line, column);
    Expr e;
    switch (s->Kind) {
    case TScriptSymbolKind::Constant:
        // The value is copied into the tree, so a constant used in an expression can be folded
        // like a literal.
        e = NewConst(s->Type, s->Constant->Value, line, column);
        break;
    case TScriptSymbolKind::Variable:
        e = NewExpr(TScriptExprKind::Variable, s->Type, line, column);
        e->Slot = s->Slot;
        e->Global = s->Global;
        break;
    case TScriptSymbolKind::HostVariable:
        e = NewExpr(TScriptExprKind::HostVariable, s->Type, line, column);
        e->HostVar = s->HostVar;
        Use(TScriptHostUse::TKind::Variable, s->HostVar, s->HostVar->Name);
        break;
    case TScriptSymbolKind::Routine: {
        std::vector<Expr> args;
        // Parentheses are optional, so a routine without parameters may be called by its bare
        // name. The name of a routine therefore means a call wherever it stands.
        if (Accept(TScriptSymbol::LParen))
            args = ParseArguments(TScriptSymbol::RParen);
        e = MakeCall(s->Routines, std::move(args), nullptr, s->Name, line, column);
        break;
    }
    case TScriptSymbolKind::Intrinsic:
        // Exit, Break and Continue are handled in ParseSimpleStatement; when they turn up inside
        // an expression they are an error.
        if (s->IntrinsicStatement)
            FailAt(QStringLiteral("Illegal expression"), line, column);
        e = ParseIntrinsic(*s, line, column);
        break;
    case TScriptSymbolKind::Type: {
        const TScriptType *t = s->Type;
        // A type name followed by a parenthesis is a cast. Allowed are ordinal to ordinal, class
        // or nil to class, number to real, and string-like to string.
        if (IsSym(TScriptSymbol::LParen)) {
            Next();
            Expr v = ParseExpression();
            RequireValue(*v);
            ExpectSym(TScriptSymbol::RParen);
            const bool ok =
                (t->IsOrdinal() && v->Type->IsOrdinal()) ||
                (t->Kind == TScriptTypeKind::Class && (v->Type->Kind == TScriptTypeKind::Class ||
                                                       v->Type->Kind == TScriptTypeKind::Nil)) ||
                (t->IsReal() && v->Type->IsNumeric()) ||
                (t->Kind == TScriptTypeKind::String && v->Type->IsStringLike());
            if (!ok)
                FailAt(QStringLiteral("Invalid typecast"), line, column);
            auto c = NewExpr(TScriptExprKind::Convert, t, line, column);
            // Casts of constants to ordinal types are folded, and the value is stored in the form
            // its type uses: a one-character string for Char, a bool for Boolean, a number
            // otherwise. Boolean(1) gives true, which is how ScriptSystemDecls defines True.
            if (v->Kind == TScriptExprKind::Constant && t->IsOrdinal()) {
                const qint64 value = OrdinalConst(*v);
                if (t->Ordinal()->Kind == TScriptTypeKind::Char)
                    return NewConst(t, QString(QChar(char16_t(value))), line, column);
                if (t->Ordinal()->Kind == TScriptTypeKind::Boolean)
                    return NewConst(t, value != 0, line, column);
                return NewConst(t, value, line, column);
            }
            c->Args.push_back(std::move(v));
            e = std::move(c);
            break;
        }
        if (t->Class && IsSym(TScriptSymbol::Dot)) {
            Next();
            const int mline = FTok.Line, mcolumn = FTok.Column;
            const QString member = ExpectIdent();
            auto methods = t->Class->FindMethods(member);
            std::vector<const TScriptRoutine *> ctors;
            // A class name offers its constructors and nothing else. Other methods of that name
            // change only the message, from unknown identifier to "Constructor expected".
            for (const TScriptRoutine *m : methods)
                if (m->Kind == TScriptRoutineKind::Constructor)
                    ctors.push_back(m);
            if (ctors.empty())
                FailAt(methods.empty() ? QStringLiteral("Unknown identifier '%1'").arg(member)
                                       : QStringLiteral("Constructor expected"),
                       mline, mcolumn);
            std::vector<Expr> args;
            if (Accept(TScriptSymbol::LParen))
                args = ParseArguments(TScriptSymbol::RParen);
            // The class written in the script is passed as the type of the new object. A
            // constructor declared by an ancestor thus still gives an object of the named class.
            e = MakeCall(ctors, std::move(args), nullptr, t->Class->Name + '.' + member, mline,
                         mcolumn, true, t);
            break;
        }
        FailAt(QStringLiteral("Illegal expression"), line, column);
    }
    }
    return ParseSelectors(std::move(e));
}

// Wraps the expression in one node per selector, the earlier part becoming the first argument. For
// A.B[2] the result is an index node around the node for A.B.
TScriptParser::Expr TScriptParser::ParseSelectors(Expr e) {
    for (;;) {
        const int line = FTok.Line, column = FTok.Column;
        if (IsSym(TScriptSymbol::Dot)) {
            Next();
            const int mline = FTok.Line, mcolumn = FTok.Column;
            const QString member = ExpectIdent();
            if (e->Type && e->Type->Kind == TScriptTypeKind::Record) {
                const int index = e->Type->FieldIndex(member);
                if (index < 0)
                    FailAt(QStringLiteral("Unknown identifier '%1'").arg(member), mline, mcolumn);
                auto f = NewExpr(TScriptExprKind::Field, e->Type->Fields[size_t(index)].Type, mline,
                                 mcolumn);
                // For a field, Slot means its position in the record type and not a place in a
                // frame.
                f->Slot = index;
                f->Args.push_back(std::move(e));
                e = std::move(f);
                continue;
            }
            if (!e->Type || e->Type->Kind != TScriptTypeKind::Class)
                FailAt(QStringLiteral("Illegal qualifier"), line, column);
            const TScriptClass *cls = e->Type->Class;
            // Properties are tried before methods, so a property hides a method with the same
            // name.
            if (const TScriptProperty *p = cls->FindProperty(member)) {
                Use(TScriptHostUse::TKind::Property, p, p->Owner->Name + '.' + p->Name);
                auto g = NewExpr(TScriptExprKind::PropertyGet, p->Type, mline, mcolumn);
                g->Property = p;
                // Args holds the object first and then the index values. The same layout is used
                // for default properties below, and the node also serves as the target of an
                // assignment.
                g->Args.push_back(std::move(e));
                if (!p->Index.empty()) {
                    // An indexed property cannot be named without its index, so the bracket is
                    // required at once.
                    ExpectSym(TScriptSymbol::LBracket);
                    auto args = ParseArguments(TScriptSymbol::RBracket);
                    if (args.size() != p->Index.size())
                        FailAt(QStringLiteral("Wrong number of parameters for '%1'").arg(p->Name),
                               mline, mcolumn);
                    for (size_t i = 0; i < args.size(); ++i) {
                        CheckAssignable(p->Index[i].Type, *args[i]);
                        g->Args.push_back(Coerce(p->Index[i].Type, std::move(args[i])));
                    }
                }
                e = std::move(g);
                continue;
            }
            auto methods = cls->FindMethods(member);
            if (methods.empty())
                FailAt(QStringLiteral("Unknown identifier '%1'").arg(member), mline, mcolumn);
            std::vector<Expr> args;
            if (Accept(TScriptSymbol::LParen))
                args = ParseArguments(TScriptSymbol::RParen);
            // The object goes in as self and becomes the first argument of the call node.
            // Parentheses may be left out here too.
            e = MakeCall(methods, std::move(args), std::move(e), cls->Name + '.' + member, mline,
                         mcolumn);
            continue;
        }
        if (IsSym(TScriptSymbol::LBracket)) {
            Next();
            // Brackets behind an object address its default property, with the whole argument list
            // read in one go. Arrays and strings take the other path and consume one index at a
            // time.
            if (e->Type && e->Type->Kind == TScriptTypeKind::Class) {
                const TScriptProperty *p = e->Type->Class->DefaultProperty();
                if (!p)
                    FailAt(QStringLiteral("Array type expected"), line, column);
                Use(TScriptHostUse::TKind::Property, p, p->Owner->Name + '.' + p->Name);
                auto args = ParseArguments(TScriptSymbol::RBracket);
                if (args.size() != p->Index.size())
                    FailAt(QStringLiteral("Wrong number of parameters for '%1'").arg(p->Name), line,
                           column);
                auto g = NewExpr(TScriptExprKind::PropertyGet, p->Type, line, column);
                g->Property = p;
                g->Args.push_back(std::move(e));
                for (size_t i = 0; i < args.size(); ++i) {
                    CheckAssignable(p->Index[i].Type, *args[i]);
                    g->Args.push_back(Coerce(p->Index[i].Type, std::move(args[i])));
                }
                e = std::move(g);
                continue;
            }
            // One turn per index, so a[i, j] builds the same nodes as a[i][j]. Each turn looks at
            // the type left by the one before, so a[i, j] on an array of strings gives a
            // character.
            for (;;) {
                if (!e->Type)
                    FailAt(QStringLiteral("Array type expected"), line, column);
                const TScriptType *t = e->Type;
                const TScriptType *elementType = nullptr;
                // Strings, dynamic and open arrays are indexed by Integer; a static array replaces
                // this with its own index type, which may be an enumeration.
                const TScriptType *indexType = Basic(TScriptTypeKind::Integer);
                if (t->Kind == TScriptTypeKind::String)
                    elementType = Basic(TScriptTypeKind::Char);
                else if (t->Kind == TScriptTypeKind::DynArray ||
                         t->Kind == TScriptTypeKind::OpenArray)
                    elementType = t->BaseType;
                else if (t->Kind == TScriptTypeKind::StaticArray) {
                    elementType = t->BaseType;
                    indexType = t->IndexType;
                } else
                    FailAt(QStringLiteral("Array type expected"), line, column);
                Expr index = ParseExpression();
                RequireValue(*index);
                CheckAssignable(indexType, *index);
                // Compat compares bounds for integers only. For other index types, as in
                // array['a'..'z'], this test finds a constant outside the range: 'A' is 65 and
                // lies below 97.
                if (index->Kind == TScriptExprKind::Constant &&
                    t->Kind == TScriptTypeKind::StaticArray) {
                    const qint64 v = OrdinalConst(*index);
                    if (v < t->Low || v > t->High)
                        FailAt(QStringLiteral("Constant out of range"), *index);
                }
                // strings count from 1
                if (index->Kind == TScriptExprKind::Constant &&
                    t->Kind == TScriptTypeKind::String && OrdinalConst(*index) < 1)
                    FailAt(QStringLiteral("Constant out of range"), *index);
                auto x = NewExpr(TScriptExprKind::Index, elementType, index->Line, index->Column);
                x->Args.push_back(std::move(e));
                x->Args.push_back(Coerce(indexType, std::move(index)));
                e = std::move(x);
                if (!Accept(TScriptSymbol::Comma))
                    break;
            }
            ExpectSym(TScriptSymbol::RBracket);
            continue;
        }
        if (IsSym(TScriptSymbol::Caret))
            Fail(NotSupported(QStringLiteral("pointer")));
        if (IsSym(TScriptSymbol::LParen) && e->Kind != TScriptExprKind::Call)
            Fail(QStringLiteral("Illegal expression"));
        // Reached when the token is no selector; it stays current for the caller.
        return e;
    }
}

// Checks a built-in routine whose parameters cannot be written as an ordinary heading, because
// they take many types or a type name. It returns a constant when the answer is known now, and an
// Intrinsic node otherwise.
TScriptParser::Expr TScriptParser::ParseIntrinsic(const TScriptSymbolEntry &s, int line,
                                                  int column) {
    const TScriptIntrinsic which = s.Intrinsic;
    ExpectSym(TScriptSymbol::LParen);
    std::vector<Expr> args;
    const bool typeArgument = which == TScriptIntrinsic::High || which == TScriptIntrinsic::Low;
    // High and Low also accept a type name, which is no expression and must be recognised before
    // the arguments are parsed. A name that is no type falls through to the normal path.
    if (typeArgument && IsIdent()) {
        const TScriptSymbolEntry *t = Lookup(FTok.Text);
        if (t && t->Kind == TScriptSymbolKind::Type) {
            const int tline = FTok.Line, tcolumn = FTok.Column;
            const TScriptType *type = ParseTypeName();
            ExpectSym(TScriptSymbol::RParen);
            if (!type->IsOrdinal() && type->Kind != TScriptTypeKind::StaticArray)
                FailAt(QStringLiteral("Type mismatch"), tline, tcolumn);
            qint64 low, high;
            OrdinalRange(type, low, high);
            // For a static array type the answer is a value of its index type: with array[1..5] of
            // Byte, High gives 5.
            const TScriptType *result =
                type->Kind == TScriptTypeKind::StaticArray ? type->IndexType : type;
            const qint64 v = which == TScriptIntrinsic::High ? high : low;
            if (result->Ordinal()->Kind == TScriptTypeKind::Char)
                return NewConst(result, QString(QChar(char16_t(v))), line, column);
            if (result->Ordinal()->Kind == TScriptTypeKind::Boolean)
                return NewConst(result, v != 0, line, column);
            return NewConst(result, v, line, column);
        }
    }
    args = ParseArguments(TScriptSymbol::RParen);
    // Throws with the position of the intrinsic's name, so the code after a call to it can rely on
    // the number of arguments.
    auto wrong = [&] {
        FailAt(QStringLiteral("Wrong number of parameters for '%1'").arg(s.Name), line, column);
    };
    // Void is the starting type and stays for the intrinsics that are statements, such as Inc and
    // SetLength. Those giving a value replace it before the node is returned, and
    // ParseSimpleStatement tells them apart by it.
    auto e = NewExpr(TScriptExprKind::Intrinsic, Basic(TScriptTypeKind::Void), line, column);
    e->Intrinsic = which;
    switch (which) {
    case TScriptIntrinsic::Length:
    case TScriptIntrinsic::High:
    case TScriptIntrinsic::Low: {
        if (args.size() != 1)
            wrong();
        const TScriptType *t = args[0]->Type;
        if (t->Kind == TScriptTypeKind::StaticArray) {
            // The size follows from the type: array[3..7] has 7 - 3 + 1 = 5 elements. The result
            // is a constant and may be used as a bound.
            if (which == TScriptIntrinsic::Length)
                return IntConst(t->High - t->Low + 1, line, column);
            return NewConst(t->IndexType, which == TScriptIntrinsic::High ? t->High : t->Low, line,
                            column);
        }
        if (t->IsOrdinal() && which != TScriptIntrinsic::Length) {
            qint64 low, high;
            OrdinalRange(t, low, high);
            return NewConst(t, which == TScriptIntrinsic::High ? high : low, line, column);
        }
        const bool array =
            t->Kind == TScriptTypeKind::DynArray || t->Kind == TScriptTypeKind::OpenArray;
        if (!array && !(t->IsStringLike() && which == TScriptIntrinsic::Length))
            FailAt(QStringLiteral("Type mismatch"), *args[0]);
        // The length of a constant string is known now: Length('abc') is folded to 3.
        if (args[0]->Kind == TScriptExprKind::Constant && t->IsStringLike())
            return IntConst(args[0]->Value.toString().size(), line, column);
        // Dynamic and open arrays start at 0 whatever they hold, so Low needs no run-time work,
        // while High and Length do.
        if (which == TScriptIntrinsic::Low)
            return IntConst(0, line, column);
        e->Type = Basic(TScriptTypeKind::Integer);
        break;
    }
    case TScriptIntrinsic::SetLength:
        if (args.size() != 2)
            wrong();
        // The first argument is changed, so it must be something that can be assigned to; the
        // second gives the new length.
        if (!IsLValue(*args[0]))
            FailAt(QStringLiteral("Variable expected"), *args[0]);
        if (args[0]->Type->Kind != TScriptTypeKind::DynArray &&
            args[0]->Type->Kind != TScriptTypeKind::String)
            FailAt(QStringLiteral("Type mismatch"), *args[0]);
        if (!args[1]->Type->IsInteger())
            FailAt(QStringLiteral("Type mismatch"), *args[1]);
        break;
    case TScriptIntrinsic::Inc:
    case TScriptIntrinsic::Dec:
        if (args.empty() || args.size() > 2)
            wrong();
        // A property has no variable behind it that could be changed in place, so it is refused
        // even when it can be written. The same holds for var and out arguments in MakeCall.
        if (!IsLValue(*args[0]) || args[0]->Kind == TScriptExprKind::PropertyGet)
            FailAt(QStringLiteral("Variable expected"), *args[0]);
        // Inc and Dec would otherwise be a way around the ban on assigning to a for counter.
        CheckNotLoopVariable(*args[0]);
        if (!args[0]->Type->IsOrdinal())
            FailAt(QStringLiteral("Ordinal type expected"), *args[0]);
        if (args.size() == 2 && !args[1]->Type->IsInteger())
            FailAt(QStringLiteral("Type mismatch"), *args[1]);
        break;
    case TScriptIntrinsic::Ord:
        if (args.size() != 1)
            wrong();
        if (!args[0]->Type->IsOrdinal())
            FailAt(QStringLiteral("Ordinal type expected"), *args[0]);
        // Folded at once: Ord('A') is 65.
        if (args[0]->Kind == TScriptExprKind::Constant)
            return IntConst(OrdinalConst(*args[0]), line, column);
        // Integer is wide enough for the result unless the argument is an Int64.
        e->Type = Basic(args[0]->Type->Ordinal()->Kind == TScriptTypeKind::Int64
                            ? TScriptTypeKind::Int64
                            : TScriptTypeKind::Integer);
        break;
    case TScriptIntrinsic::Chr:
        if (args.size() != 1)
            wrong();
        if (!args[0]->Type->IsInteger())
            FailAt(QStringLiteral("Type mismatch"), *args[0]);
        if (args[0]->Kind == TScriptExprKind::Constant) {
            const qint64 v = args[0]->Value.toLongLong();
            // Characters are 16 bits wide, so 65535 is the last number that Chr can turn into one.
            if (v < 0 || v > 0xFFFF)
                FailAt(QStringLiteral("Constant out of range"), *args[0]);
            return NewConst(Basic(TScriptTypeKind::Char), QString(QChar(char16_t(v))), line,
                            column);
        }
        e->Type = Basic(TScriptTypeKind::Char);
        break;
    case TScriptIntrinsic::Succ:
    case TScriptIntrinsic::Pred:
        if (args.size() != 1)
            wrong();
        if (!args[0]->Type->IsOrdinal())
            FailAt(QStringLiteral("Ordinal type expected"), *args[0]);
        // Constants are checked against the range of their type: in (red, green, blue) Succ(blue)
        // would be 3 with a High of 2 and is refused. Character constants are left out of the
        // folding and become a normal node.
        if (args[0]->Kind == TScriptExprKind::Constant && !args[0]->Type->IsStringLike()) {
            qint64 low, high;
            OrdinalRange(args[0]->Type, low, high);
            const qint64 v = OrdinalConst(*args[0]) + (which == TScriptIntrinsic::Succ ? 1 : -1);
            if (v < low || v > high)
                FailAt(QStringLiteral("Constant out of range"), *args[0]);
            if (args[0]->Type->Ordinal()->Kind == TScriptTypeKind::Boolean)
                return NewConst(args[0]->Type, v != 0, line, column);
            return NewConst(args[0]->Type, v, line, column);
        }
        e->Type = args[0]->Type;
        break;
    case TScriptIntrinsic::Assigned:
        if (args.size() != 1)
            wrong();
        if (args[0]->Type->Kind != TScriptTypeKind::Class &&
            args[0]->Type->Kind != TScriptTypeKind::Nil)
            FailAt(QStringLiteral("Type mismatch"), *args[0]);
        e->Type = Basic(TScriptTypeKind::Boolean);
        break;
    case TScriptIntrinsic::Include:
    case TScriptIntrinsic::Exclude:
        if (args.size() != 2)
            wrong();
        if (!IsLValue(*args[0]) || args[0]->Type->Kind != TScriptTypeKind::Set)
            FailAt(QStringLiteral("Variable expected"), *args[0]);
        // The element is checked and converted to the element type of the set, as in an
        // assignment.
        CheckAssignable(args[0]->Type->BaseType, *args[1]);
        args[1] = Coerce(args[0]->Type->BaseType, std::move(args[1]));
        break;
    default:
        wrong();
    }
    e->Args = std::move(args);
    return e;
}

// Tells whether an expression names something that can be given a new value. A writable property
// counts, so callers that need a real variable must also test for PropertyGet.
bool TScriptParser::IsLValue(const TScriptExpr &e) const {
    switch (e.Kind) {
    case TScriptExprKind::Variable:
    case TScriptExprKind::HostVariable:
        return true;
    case TScriptExprKind::Field:
    case TScriptExprKind::Index:
        // a character of a string constant or a field of a function's result is no variable
        return IsLValue(*e.Args[0]) || (e.Kind == TScriptExprKind::Index &&
                                        e.Args[0]->Type->Kind == TScriptTypeKind::DynArray &&
                                        e.Args[0]->Kind != TScriptExprKind::Constant);
    case TScriptExprKind::PropertyGet:
        return e.Property->CanWrite;
    default:
        return false;
    }
}

// Rates how well an expression fits a type: 3 for the same type, 2 for a near match, 1 for a
// conversion, -1 for no match. MakeCall adds the ratings up to choose an overload. It looks at the
// expression and not just its type, because constants and bracketed lists have special rules.
int TScriptParser::Compat(const TScriptType *to, const TScriptExpr &e) const {
    const TScriptType *from = e.Type;
    if (!to || !from || from->Kind == TScriptTypeKind::Void)
        return -1;
    // Types are shared objects, so equal pointers mean the same type. This rating has to beat the
    // others for an exact overload to win.
    if (to == from)
        return 3;
    const TScriptType *toOrd = to->Ordinal();
    const TScriptType *fromOrd = from->Ordinal();
    if (to->IsInteger() && from->IsInteger()) {
        // A constant is judged by its value: 200 fits a Byte, 300 does not. A variable of a wider
        // integer type is accepted, as its value is unknown at this point.
        if (e.Kind == TScriptExprKind::Constant) {
            qint64 low, high;
            OrdinalRange(to, low, high);
            const qint64 v = e.Value.toLongLong();
            if (v < low || v > high)
                return -1;
        }
        return toOrd == fromOrd ? 2 : 1;
    }
    // Integers go into reals, but a real does not go into an integer; no rule below lets it pass.
    if (to->IsReal() && from->IsNumeric())
        return from->IsReal() ? 2 : 1;
    if (to->Kind == TScriptTypeKind::String && from->IsStringLike())
        return from->Kind == TScriptTypeKind::String ? 2 : 1;
    if (toOrd->Kind == TScriptTypeKind::Char && fromOrd->Kind == TScriptTypeKind::Char)
        return 2;
    if (toOrd->Kind == TScriptTypeKind::Boolean && fromOrd->Kind == TScriptTypeKind::Boolean)
        return 2;
    // Enumerations match by identity, so two enumerations with the same names are still different
    // types.
    if (toOrd->Kind == TScriptTypeKind::Enum && toOrd == fromOrd)
        return 2;
    if (to->Kind == TScriptTypeKind::Class) {
        if (from->Kind == TScriptTypeKind::Nil)
            return 1;
        // An object fits where an ancestor of its class is wanted. The other direction needs "as"
        // or a cast.
        if (from->Kind == TScriptTypeKind::Class && from->Class->InheritsFrom(to->Class))
            return 1;
        return -1;
    }
    if (to->Kind == TScriptTypeKind::Set && from->Kind == TScriptTypeKind::Set) {
        // The empty set has no element type and fits every set type.
        if (!from->BaseType)
            return 1; // []
        if (!to->BaseType)
            return -1;
        const TScriptType *a = to->BaseType->Ordinal();
        const TScriptType *b = from->BaseType->Ordinal();
        return (a == b || (a->IsInteger() && b->IsInteger())) ? 1 : -1;
    }
    // A bracketed list is the one form accepted, with elements of any type, as in Format('%d',
    // [5]).
    if (to->Kind == TScriptTypeKind::ArrayOfConst)
        return e.Kind == TScriptExprKind::SetBuild ? 1 : -1;
    // An open array takes a bracketed list whose items all fit the element type, or an existing
    // array with the very same element type. Ranges such as 1..3 make sense in a set alone and are
    // refused.
    if (to->Kind == TScriptTypeKind::OpenArray) {
        if (e.Kind == TScriptExprKind::SetBuild) {
            for (const auto &item : e.Args)
                if (item->Kind == TScriptExprKind::Range || Compat(to->BaseType, *item) < 0)
                    return -1;
            return 1;
        }
        if ((from->Kind == TScriptTypeKind::DynArray ||
             from->Kind == TScriptTypeKind::StaticArray ||
             from->Kind == TScriptTypeKind::OpenArray) &&
            from->BaseType == to->BaseType)
            return 1;
        return -1;
    }
    if (to->Kind == TScriptTypeKind::DynArray && from->Kind == TScriptTypeKind::Nil)
        return 1;
    // Two dynamic arrays without names are the same when their elements are. As soon as one has a
    // name, only the identical type is accepted, which the pointer test at the top has covered.
    if (to->Kind == TScriptTypeKind::DynArray && from->Kind == TScriptTypeKind::DynArray &&
        to->Name.isEmpty() && from->Name.isEmpty() && to->BaseType == from->BaseType)
        return 1;
    return -1;
}

// Makes an expression deliver the type wanted, by relabelling a constant or a list, by leaving it
// alone, or by wrapping it in a Convert node. Callers check with Compat or by their own rules
// first; the one thing refused here is a constant outside a subrange.
TScriptParser::Expr TScriptParser::Coerce(const TScriptType *to, Expr e) {
    if (e->Type == to)
        return e;
    if (e->Kind == TScriptExprKind::SetBuild &&
        (to->Kind == TScriptTypeKind::OpenArray || to->Kind == TScriptTypeKind::ArrayOfConst)) {
        // The bracketed list turns from a set into an array now that its destination is known. The
        // items of an open array are converted one by one; those of array of const keep their
        // types.
        e->Kind = TScriptExprKind::ArrayBuild;
        e->Type = to;
        if (to->Kind == TScriptTypeKind::OpenArray)
            for (auto &item : e->Args)
                item = Coerce(to->BaseType, std::move(item));
        return e;
    }
    if (e->Kind == TScriptExprKind::SetBuild && to->Kind == TScriptTypeKind::Set) {
        e->Type = to;
        return e;
    }
    if (e->Kind == TScriptExprKind::Constant) {
        // constants take the type they meet
        if (to->IsReal() && e->Type->IsInteger())
            return NewConst(to, double(e->Value.toLongLong()), e->Line, e->Column);
        if (to->IsReal() || to->IsInteger() || to->Kind == TScriptTypeKind::String ||
            (to->Ordinal()->Kind == e->Type->Ordinal()->Kind && to->IsOrdinal())) {
            // Compat rates character and Boolean subranges without looking at the bounds, so this
            // is where 'A' (65) is refused for 'a'..'z' (97 to 122).
            if (to->IsOrdinal() && to->Kind == TScriptTypeKind::Subrange) {
                const qint64 v = OrdinalConst(*e);
                if (v < to->Low || v > to->High)
                    FailAt(QStringLiteral("Constant out of range"), *e);
            }
            e->Type = to;
            return e;
        }
        if (to->Kind == TScriptTypeKind::Class && e->Type->Kind == TScriptTypeKind::Nil)
            return e;
    }
    // The expression keeps its own, more exact type; an object of a descendant class still shows
    // its own members to later checks.
    if (to->Kind == TScriptTypeKind::Class || to->Kind == TScriptTypeKind::OpenArray ||
        to->Kind == TScriptTypeKind::Set || to->Kind == TScriptTypeKind::DynArray)
        return e; // same representation
    auto c = NewExpr(TScriptExprKind::Convert, to, e->Line, e->Column);
    c->Args.push_back(std::move(e));
    return c;
}

// Picks the routine for the arguments given, converts them and builds the call. Script routines
// come with a single candidate, host routines with all overloads of the name. self is the object
// of a method call and null otherwise.
TScriptParser::Expr TScriptParser::MakeCall(const std::vector<const TScriptRoutine *> &candidates,
                                            std::vector<Expr> args, Expr self, const QString &name,
                                            int line, int column, bool construct,
                                            const TScriptType *constructType) {
    const TScriptRoutine *best = nullptr;
    int bestScore = -1;
    bool ambiguous = false;
    const TScriptRoutine *countMatch = nullptr;
    int countMatches = 0;
    for (const TScriptRoutine *r : candidates) {
        // The number of arguments must match exactly, as there are no default parameters. The two
        // forms of Copy are told apart by this alone.
        if (r->Params.size() != args.size())
            continue;
        countMatch = r;
        ++countMatches;
        int score = 0;
        // The ratings of all arguments are added, and one misfit rules the routine out. For Max(1,
        // 2.5) the Integer version fails on 2.5, while the Extended one gets 1 + 3 = 4 and is
        // taken.
        for (size_t i = 0; i < args.size() && score >= 0; ++i) {
            const TScriptParam &p = r->Params[i];
            int s = Compat(p.Type, *args[i]);
            if (p.Mode == TScriptParamMode::Var || p.Mode == TScriptParamMode::Out) {
                // A var or out argument must be a variable of exactly the parameter's type, since
                // the routine writes back into it. An open array parameter is content with an
                // equal element type; sets are excluded because their BaseType holds an element
                // type as well.
                const bool sameType =
                    args[i]->Type == p.Type || (p.Type->Kind == TScriptTypeKind::OpenArray &&
                                                args[i]->Type->BaseType == p.Type->BaseType &&
                                                args[i]->Type->Kind != TScriptTypeKind::Set);
                if (!IsLValue(*args[i]) || args[i]->Kind == TScriptExprKind::PropertyGet ||
                    !sameType)
                    s = -1;
            }
            score = s < 0 ? -1 : score + s;
        }
        // A tie is noted but not reported yet, as a later candidate may score higher and clear it.
        // Candidates that do not fit score -1 and cannot become best.
        if (score > bestScore) {
            bestScore = score;
            best = r;
            ambiguous = false;
        } else if (score >= 0 && score == bestScore) {
            ambiguous = true;
        }
    }
    if (best && ambiguous)
        FailAt(QStringLiteral("Ambiguous overloaded call to '%1'").arg(name), line, column);
    if (!best) {
        if (countMatches == 0)
            FailAt(QStringLiteral("Wrong number of parameters for '%1'").arg(name), line, column);
        if (countMatches > 1)
            FailAt(QStringLiteral("No overload of '%1' takes these parameters").arg(name), line,
                   column);
        // With one routine of the right length the search is repeated argument by argument, so the
        // message can point at the argument that does not fit. With several there is no single
        // culprit to name.
        for (size_t i = 0; i < args.size(); ++i) {
            const TScriptParam &p = countMatch->Params[i];
            if (p.Mode == TScriptParamMode::Var || p.Mode == TScriptParamMode::Out) {
                if (!IsLValue(*args[i]) || args[i]->Kind == TScriptExprKind::PropertyGet)
                    FailAt(QStringLiteral("Variable expected"), *args[i]);
                if (args[i]->Type != p.Type)
                    FailAt(QStringLiteral(
                               "Types of actual and formal var parameters must be identical"),
                           *args[i]);
            }
            CheckAssignable(p.Type, *args[i]);
        }
        FailAt(QStringLiteral("Type mismatch"), line, column);
    }
    // Recorded after the choice, so the program lists the overload really called.
    if (best->Host)
        Use(TScriptHostUse::TKind::Routine, best, best->QualifiedName());
    // In order: the class named in the script for a new object, the declared result, or Void for a
    // procedure.
    const TScriptType *type = construct          ? constructType
                              : best->ResultType ? best->ResultType
                                                 : Basic(TScriptTypeKind::Void);
    auto e =
        NewExpr(construct ? TScriptExprKind::Construct : TScriptExprKind::Call, type, line, column);
    e->Routine = best;
    // When there is an object it shifts the arguments by one: Args[0] is the object and Args[1]
    // the first parameter.
    if (self)
        e->Args.push_back(std::move(self));
    for (size_t i = 0; i < args.size(); ++i) {
        const TScriptParam &p = best->Params[i];
        // Passed on as it is. A Convert node in between would yield a temporary value, and the
        // routine's changes would not reach the variable.
        if (p.Mode == TScriptParamMode::Var || p.Mode == TScriptParamMode::Out) {
            CheckNotLoopVariable(*args[i]);
            e->Args.push_back(std::move(args[i]));
        } else
            e->Args.push_back(Coerce(p.Type, std::move(args[i])));
    }
    return e;
}

// Checks and folds a prefix operator. Not works on Booleans and, bit by bit, on integers; the
// signs work on numbers.
TScriptParser::Expr TScriptParser::MakeUnary(TScriptOp op, Expr a, int line, int column) {
    RequireValue(*a);
    const TScriptType *t = a->Type;
    if (op == TScriptOp::Not) {
        if (t->Ordinal()->Kind != TScriptTypeKind::Boolean && !t->IsInteger())
            FailAt(QStringLiteral("Type mismatch"), line, column);
        if (a->Kind == TScriptExprKind::Constant) {
            if (t->Ordinal()->Kind == TScriptTypeKind::Boolean)
                return NewConst(t, !a->Value.toBool(), line, column);
            // Bitwise complement: not 0 is -1 and not 5 is -6.
            return NewConst(t, ~a->Value.toLongLong(), line, column);
        }
    } else {
        if (!t->IsNumeric())
            FailAt(QStringLiteral("Type mismatch"), line, column);
        // A plus sign changes nothing, so the operand is returned without a node around it.
        if (op == TScriptOp::Plus)
            return a;
        if (a->Kind == TScriptExprKind::Constant) {
            if (t->IsReal())
                return NewConst(t, -a->Value.toDouble(), line, column);
            // Goes through IntConst so that the type is chosen anew for the negated value.
            return IntConst(-a->Value.toLongLong(), line, column);
        }
        // The negative of a Byte or a Word does not fit its own type, so the result is computed as
        // Integer.
        if (t->IsInteger() && t->Ordinal()->Kind != TScriptTypeKind::Int64)
            t = Basic(TScriptTypeKind::Integer);
    }
    auto e = NewExpr(TScriptExprKind::Unary, t, line, column);
    e->Op = op;
    e->Args.push_back(std::move(a));
    return e;
}

// Works in three steps: find the result type and the common type of both sides for the operator,
// convert the sides, then fold if both are constants. A null result after the first step means
// that the operator does not apply to these types.
TScriptParser::Expr TScriptParser::MakeBinary(TScriptOp op, Expr l, Expr r, int line, int column) {
    RequireValue(*l);
    RequireValue(*r);
    const TScriptType *a = l->Type;
    const TScriptType *b = r->Type;
    const TScriptType *result = nullptr;
    const TScriptType *operandType = nullptr; // what both sides convert to
    // The wider type is taken when Int64 or Cardinal takes part. Cardinal reaches 4294967295 and
    // so does not fit Integer; smaller types are computed as Integer.
    auto intResult = [&] {
        const bool wide = a->Ordinal()->Kind == TScriptTypeKind::Int64 ||
                          b->Ordinal()->Kind == TScriptTypeKind::Int64 ||
                          a->Ordinal()->Kind == TScriptTypeKind::Cardinal ||
                          b->Ordinal()->Kind == TScriptTypeKind::Cardinal;
        return Basic(wide ? TScriptTypeKind::Int64 : TScriptTypeKind::Integer);
    };
    const bool bothBool = a->Ordinal()->Kind == TScriptTypeKind::Boolean &&
                          b->Ordinal()->Kind == TScriptTypeKind::Boolean;
    switch (op) {
    case TScriptOp::Add:
    case TScriptOp::Sub:
    case TScriptOp::Mul:
        // The order of the tests matters: two integers also count as numbers, so they must be
        // caught before the step to Extended. Plus joins strings and characters to a string, and
        // sets take plus, minus and times.
        if (a->IsInteger() && b->IsInteger())
            result = operandType = intResult();
        else if (a->IsNumeric() && b->IsNumeric())
            result = operandType = Basic(TScriptTypeKind::Extended);
        else if (op == TScriptOp::Add && a->IsStringLike() && b->IsStringLike())
            result = operandType = Basic(TScriptTypeKind::String);
        else if (a->Kind == TScriptTypeKind::Set && b->Kind == TScriptTypeKind::Set &&
                 (Compat(a, *r) >= 0 || Compat(b, *l) >= 0))
            result = operandType = a->BaseType ? a : b;
        break;
    case TScriptOp::Divide:
        // The slash gives a real even for two integers: 6 / 2 is 3.0. Whole-number division is
        // written div.
        if (a->IsNumeric() && b->IsNumeric())
            result = operandType = Basic(TScriptTypeKind::Extended);
        break;
    case TScriptOp::IntDiv:
    case TScriptOp::Mod:
    case TScriptOp::Shl:
    case TScriptOp::Shr:
        if (a->IsInteger() && b->IsInteger())
            result = operandType = intResult();
        // A constant divisor of 0 is refused even if the left side is known only at run time.
        if (result && (op == TScriptOp::IntDiv || op == TScriptOp::Mod) &&
            r->Kind == TScriptExprKind::Constant && r->Value.toLongLong() == 0)
            FailAt(QStringLiteral("Division by zero"), line, column);
        break;
    case TScriptOp::And:
    case TScriptOp::Or:
    case TScriptOp::Xor:
        // On Booleans the words are logical operators, on integers they work bit by bit; a mixture
        // is refused.
        if (bothBool)
            result = operandType = Basic(TScriptTypeKind::Boolean);
        else if (a->IsInteger() && b->IsInteger())
            result = operandType = intResult();
        break;
    case TScriptOp::In:
        // The left side must belong to the set's element type, with all integers treated alike. An
        // empty set accepts every ordinal. No common type is set, so the sides are neither
        // converted nor folded.
        if (b->Kind == TScriptTypeKind::Set && a->IsOrdinal() &&
            (!b->BaseType || b->BaseType->Ordinal() == a->Ordinal() ||
             (b->BaseType->IsInteger() && a->IsInteger()))) {
            result = Basic(TScriptTypeKind::Boolean);
        }
        break;
    default: {
        // comparisons
        const bool ordered = op != TScriptOp::Eq && op != TScriptOp::Ne;
        // The types are tried from the most common to the special ones. Numbers compare as
        // Extended when one side is real. Objects and nil can be tested for equality only, and
        // sets also for inclusion with <= and >=.
        if (a->IsNumeric() && b->IsNumeric())
            operandType =
                a->IsReal() || b->IsReal() ? Basic(TScriptTypeKind::Extended) : intResult();
        else if (a->IsStringLike() && b->IsStringLike())
            operandType = a->Kind == TScriptTypeKind::Char && b->Kind == TScriptTypeKind::Char
                              ? a->Ordinal()
                              : Basic(TScriptTypeKind::String);
        else if (bothBool)
            operandType = Basic(TScriptTypeKind::Boolean);
        else if (a->Ordinal()->Kind == TScriptTypeKind::Enum && a->Ordinal() == b->Ordinal())
            operandType = a->Ordinal();
        else if (!ordered &&
                 (a->Kind == TScriptTypeKind::Class || a->Kind == TScriptTypeKind::Nil) &&
                 (b->Kind == TScriptTypeKind::Class || b->Kind == TScriptTypeKind::Nil))
            operandType = a->Kind == TScriptTypeKind::Class ? a : b;
        else if (a->Kind == TScriptTypeKind::Set && b->Kind == TScriptTypeKind::Set &&
                 op != TScriptOp::Lt && op != TScriptOp::Gt &&
                 (Compat(a, *r) >= 0 || Compat(b, *l) >= 0))
            operandType = a->BaseType ? a : b;
        if (operandType)
            result = Basic(TScriptTypeKind::Boolean);
        break;
    }
    }
    if (!result)
        FailAt(QStringLiteral("Type mismatch"), line, column);
    // Objects and sets are left as they are, since their representation does not depend on the
    // exact type.
    if (operandType && operandType->Kind != TScriptTypeKind::Class &&
        operandType->Kind != TScriptTypeKind::Set) {
        l = Coerce(operandType, std::move(l));
        r = Coerce(operandType, std::move(r));
    }
    // fold constants, so that declared constants and array bounds may be expressions
    if (l->Kind == TScriptExprKind::Constant && r->Kind == TScriptExprKind::Constant &&
        operandType && operandType->Kind != TScriptTypeKind::Set &&
        operandType->Kind != TScriptTypeKind::Class) {
        const QVariant &x = l->Value;
        const QVariant &y = r->Value;
        if (operandType->IsInteger()) {
            // All integer constants are computed in 64 bits and typed afterwards by their value:
            // MaxInt + 1 gives 2147483648 as an Int64 constant.
            const qint64 i = x.toLongLong(), j = y.toLongLong();
            auto fold = [&](qint64 v) { return IntConst(v, line, column); };
            switch (op) {
            case TScriptOp::Add:
                // Computed unsigned because overflow of signed numbers is undefined in C++; the
                // sum then wraps round. Minus and times do the same.
                return fold(qint64(quint64(i) + quint64(j)));
            case TScriptOp::Sub:
                return fold(qint64(quint64(i) - quint64(j)));
            case TScriptOp::Mul:
                return fold(qint64(quint64(i) * quint64(j)));
            case TScriptOp::IntDiv:
            case TScriptOp::Mod:
                if (j == 0)
                    FailAt(QStringLiteral("Division by zero"), line, column);
                // The quotient would be 2 to the power of 63, which no qint64 can hold, and the
                // C++ division is undefined for it. The dividend is returned, as wrapping would
                // give, and the remainder is 0.
                if (i == std::numeric_limits<qint64>::min() && j == -1)
                    return fold(op == TScriptOp::Mod ? 0 : i);
                return fold(op == TScriptOp::IntDiv ? i / j : i % j);
            case TScriptOp::Shl:
                // C++ leaves shifts by a negative count or by 64 and more undefined, so these give
                // 0. Otherwise 1 shl 40 becomes the Int64 constant 1099511627776.
                return fold(j >= 64 || j < 0 ? 0 : qint64(quint64(i) << j));
            case TScriptOp::Shr:
                return fold(j >= 64 || j < 0 ? 0 : qint64(quint64(i) >> j));
            case TScriptOp::And:
                return fold(i & j);
            case TScriptOp::Or:
                return fold(i | j);
            case TScriptOp::Xor:
                return fold(i ^ j);
            case TScriptOp::Eq:
                return NewConst(result, i == j, line, column);
            case TScriptOp::Ne:
                return NewConst(result, i != j, line, column);
            case TScriptOp::Lt:
                return NewConst(result, i < j, line, column);
            case TScriptOp::Le:
                return NewConst(result, i <= j, line, column);
            case TScriptOp::Gt:
                return NewConst(result, i > j, line, column);
            case TScriptOp::Ge:
                return NewConst(result, i >= j, line, column);
            default:
                break;
            }
        } else if (operandType->IsReal()) {
            const double i = x.toDouble(), j = y.toDouble();
            switch (op) {
            case TScriptOp::Add:
                return NewConst(result, i + j, line, column);
            case TScriptOp::Sub:
                return NewConst(result, i - j, line, column);
            case TScriptOp::Mul:
                return NewConst(result, i * j, line, column);
            case TScriptOp::Divide:
                if (j == 0)
                    break; // left to the run time, which raises there
                return NewConst(result, i / j, line, column);
            case TScriptOp::Eq:
                return NewConst(result, i == j, line, column);
            case TScriptOp::Ne:
                return NewConst(result, i != j, line, column);
            case TScriptOp::Lt:
                return NewConst(result, i < j, line, column);
            case TScriptOp::Le:
                return NewConst(result, i <= j, line, column);
            case TScriptOp::Gt:
                return NewConst(result, i > j, line, column);
            case TScriptOp::Ge:
                return NewConst(result, i >= j, line, column);
            default:
                break;
            }
        } else if (operandType->IsStringLike()) {
            const QString i = x.toString(), j = y.toString();
            // Compares by character code and with case, so 'B' is less than 'a' because 66 is less
            // than 97.
            const int c = QString::compare(i, j, Qt::CaseSensitive);
            switch (op) {
            case TScriptOp::Add:
                return NewConst(result, i + j, line, column);
            case TScriptOp::Eq:
                return NewConst(result, c == 0, line, column);
            case TScriptOp::Ne:
                return NewConst(result, c != 0, line, column);
            case TScriptOp::Lt:
                return NewConst(result, c < 0, line, column);
            case TScriptOp::Le:
                return NewConst(result, c <= 0, line, column);
            case TScriptOp::Gt:
                return NewConst(result, c > 0, line, column);
            case TScriptOp::Ge:
                return NewConst(result, c >= 0, line, column);
            default:
                break;
            }
        } else if (operandType->Ordinal()->Kind == TScriptTypeKind::Boolean) {
            const bool i = x.toBool(), j = y.toBool();
            switch (op) {
            case TScriptOp::And:
                return NewConst(result, i && j, line, column);
            case TScriptOp::Or:
                return NewConst(result, i || j, line, column);
            case TScriptOp::Xor:
                return NewConst(result, i != j, line, column);
            case TScriptOp::Eq:
                return NewConst(result, i == j, line, column);
            case TScriptOp::Ne:
                return NewConst(result, i != j, line, column);
            default:
                break;
            }
        }
    }
    // Reached when a side is not constant or no folding rule applied. Args holds left and right,
    // already converted where a common type was found.
    auto e = NewExpr(TScriptExprKind::Binary, result, line, column);
    e->Op = op;
    e->Args.push_back(std::move(l));
    e->Args.push_back(std::move(r));
    return e;
}

// ---------------------------------------------------------------- host

namespace {

// One row ties a type name of the language to a kind; several names may share a kind.
struct TScriptBasicName {
    const char *Name;
    TScriptTypeKind Kind;
};

// LongInt and Integer lead to the same type object, so they are identical and not merely
// compatible. The same goes for TDateTime and Double: dates can be added and compared as numbers.
// String is missing because it is a keyword.
constexpr TScriptBasicName ScriptBasicTypes[] = {
    {"Integer", TScriptTypeKind::Integer},   {"LongInt", TScriptTypeKind::Integer},
    {"Int64", TScriptTypeKind::Int64},       {"Byte", TScriptTypeKind::Byte},
    {"Word", TScriptTypeKind::Word},         {"Cardinal", TScriptTypeKind::Cardinal},
    {"LongWord", TScriptTypeKind::Cardinal}, {"Char", TScriptTypeKind::Char},
    {"WideChar", TScriptTypeKind::Char},     {"Boolean", TScriptTypeKind::Boolean},
    {"Double", TScriptTypeKind::Double},     {"Extended", TScriptTypeKind::Extended},
    {"TDateTime", TScriptTypeKind::Double},  {"UnicodeString", TScriptTypeKind::String},
};

// Names of the language that scripts may not use.
constexpr const char *ScriptUnsupportedNames[] = {"Pointer", "PChar",      "Variant", "OleVariant",
                                                  "TClass",  "IInterface", "IUnknown"};

// A built-in name that ParseIntrinsic or ParseSimpleStatement treats by itself.
struct TScriptIntrinsicName {
    const char *Name;
    TScriptIntrinsic Intrinsic;
    // 0 for those used like a routine; 1, 2 and 3 for Exit, Break and Continue, which are
    // statements of their own. The parser tests these numbers directly.
    int Statement;
};

constexpr TScriptIntrinsicName ScriptIntrinsics[] = {
    {"Length", TScriptIntrinsic::Length, 0},     {"High", TScriptIntrinsic::High, 0},
    {"Low", TScriptIntrinsic::Low, 0},           {"SetLength", TScriptIntrinsic::SetLength, 0},
    {"Inc", TScriptIntrinsic::Inc, 0},           {"Dec", TScriptIntrinsic::Dec, 0},
    {"Ord", TScriptIntrinsic::Ord, 0},           {"Chr", TScriptIntrinsic::Chr, 0},
    {"Succ", TScriptIntrinsic::Succ, 0},         {"Pred", TScriptIntrinsic::Pred, 0},
    {"Assigned", TScriptIntrinsic::Assigned, 0}, {"Include", TScriptIntrinsic::Include, 0},
    {"Exclude", TScriptIntrinsic::Exclude, 0},   {"Exit", TScriptIntrinsic::None, 1},
    {"Break", TScriptIntrinsic::None, 2},        {"Continue", TScriptIntrinsic::None, 3},
};

// The language's own classes and routines, declared as any host declares its own.
struct TScriptSystemDecl {
    int What;
    // The class a method or property belongs to, null for declarations that stand alone.
    const char *Owner;
    const char *Text;
    unsigned Units = 0; // declared when the host has every one of these units
};

// Declared from top to bottom by DeclareSystem. A type named in a text must exist when its row is
// reached, and a row for a class that is added only with certain units must ask for at least those
// units.
constexpr TScriptSystemDecl ScriptSystemDecls[] = {
    {DeclMethod, "TObject", "constructor Create;"},
    {DeclMethod, "TObject", "procedure Free;"},
    {DeclMethod, "TObject", "function ClassName: string;"},
    {DeclMethod, "Exception", "constructor Create(const Msg: string);"},
    {DeclProperty, "Exception", "property Message: string read write;"},
    {DeclMethod, "TStrings", "function Add(const S: string): Integer;", suClasses},
    {DeclMethod, "TStrings", "procedure AddStrings(Strings: TStrings);", suClasses},
    {DeclMethod, "TStrings", "procedure Clear;", suClasses},
    {DeclMethod, "TStrings", "procedure Delete(Index: Integer);", suClasses},
    {DeclMethod, "TStrings", "function IndexOf(const S: string): Integer;", suClasses},
    {DeclMethod, "TStrings", "procedure Insert(Index: Integer; const S: string);", suClasses},
    {DeclMethod, "TStrings", "procedure LoadFromFile(const FileName: string);",
     suClasses | suFileAccess},
    {DeclMethod, "TStrings", "procedure SaveToFile(const FileName: string);",
     suClasses | suFileAccess},
    {DeclProperty, "TStrings", "property Count: Integer read;", suClasses},
    {DeclProperty, "TStrings", "property Text: string read write;", suClasses},
    {DeclProperty, "TStrings", "property CommaText: string read write;", suClasses},
    {DeclProperty, "TStrings", "property Strings[Index: Integer]: string read write; default;",
     suClasses},
    {DeclProperty, "TStrings", "property Names[Index: Integer]: string read;", suClasses},
    {DeclProperty, "TStrings", "property Values[const Name: string]: string read write;",
     suClasses},
    {DeclProperty, "TStringList", "property Sorted: Boolean read write;", suClasses},
    {DeclMethod, "TStringList", "procedure Sort;", suClasses},
    {DeclMethod, "TStrings", "function IndexOfName(const Name: string): Integer;", suClasses},
    {DeclProperty, "TStrings", "property DelimitedText: string read write;", suClasses},
    {DeclProperty, "TStrings", "property Delimiter: Char read write;", suClasses},
    {DeclProperty, "TStream", "property Position: Int64 read write;", suStreams},
    {DeclProperty, "TStream", "property Size: Int64 read write;", suStreams},
    {DeclMethod, "TStream", "function CopyFrom(Source: TStream; Count: Int64): Int64;", suStreams},
    {DeclMethod, "TMemoryStream", "procedure LoadFromFile(const FileName: string);",
     suStreams | suFileAccess},
    {DeclMethod, "TMemoryStream", "procedure SaveToFile(const FileName: string);",
     suStreams | suFileAccess},
    {DeclMethod, "TMemoryStream", "procedure Clear;", suStreams},
    {DeclMethod, "TFileStream", "constructor Create(const FileName: string; Mode: Word);",
     suStreams | suFileAccess},
    {DeclMethod, "TStringStream", "constructor Create(const AString: string);", suStreams},
    {DeclProperty, "TStringStream", "property DataString: string read;", suStreams},
    {DeclMethod, "TStringStream", "procedure WriteString(const AString: string);", suStreams},
    {DeclMethod, "TStringStream", "function ReadString(Count: Integer): string;", suStreams},
    {DeclConstant, nullptr, "True = Boolean(1)"},
    {DeclConstant, nullptr, "False = Boolean(0)"},
    {DeclConstant, nullptr, "MaxInt = 2147483647"},
    {DeclConstant, nullptr, "fmCreate = $FF00", suStreams | suFileAccess},
    {DeclConstant, nullptr, "fmOpenRead = 0", suStreams | suFileAccess},
    {DeclConstant, nullptr, "fmOpenWrite = 1", suStreams | suFileAccess},
    {DeclConstant, nullptr, "fmOpenReadWrite = 2", suStreams | suFileAccess},
    {DeclFunction, nullptr, "function IntToStr(Value: Int64): string;"},
    {DeclFunction, nullptr, "function IntToHex(Value: Int64; Digits: Integer): string;"},
    {DeclFunction, nullptr, "function StrToInt(const S: string): Integer;"},
    {DeclFunction, nullptr, "function StrToIntDef(const S: string; Default: Integer): Integer;"},
    {DeclFunction, nullptr, "function StrToInt64(const S: string): Int64;"},
    {DeclFunction, nullptr, "function FloatToStr(Value: Extended): string;"},
    {DeclFunction, nullptr, "function StrToFloat(const S: string): Extended;"},
    {DeclFunction, nullptr,
     "function Format(const Fmt: string; const Args: array of const): string;"},
    {DeclFunction, nullptr,
     "function Copy(const S: string; Index, Count: Integer): string; overload;"},
    {DeclFunction, nullptr, "function Copy(const S: string; Index: Integer): string; overload;"},
    {DeclFunction, nullptr, "function Pos(const SubStr, S: string): Integer;"},
    {DeclFunction, nullptr, "procedure Delete(var S: string; Index, Count: Integer);"},
    {DeclFunction, nullptr,
     "procedure Insert(const Source: string; var S: string; Index: Integer);"},
    {DeclFunction, nullptr, "function UpperCase(const S: string): string;"},
    {DeclFunction, nullptr, "function LowerCase(const S: string): string;"},
    {DeclFunction, nullptr, "function Trim(const S: string): string;"},
    {DeclFunction, nullptr, "function TrimLeft(const S: string): string;"},
    {DeclFunction, nullptr, "function TrimRight(const S: string): string;"},
    {DeclFunction, nullptr, "function QuotedStr(const S: string): string;"},
    {DeclFunction, nullptr, "function StringOfChar(C: Char; Count: Integer): string;"},
    {DeclFunction, nullptr, "function CompareText(const S1, S2: string): Integer;"},
    {DeclFunction, nullptr, "function SameText(const S1, S2: string): Boolean;"},
    {DeclFunction, nullptr, "function Round(X: Extended): Int64;"},
    {DeclFunction, nullptr, "function Trunc(X: Extended): Int64;"},
    {DeclFunction, nullptr, "function Sqrt(X: Extended): Extended;"},
    {DeclFunction, nullptr, "function Now: TDateTime;"},
    {DeclFunction, nullptr, "function Date: TDateTime;"},
    {DeclFunction, nullptr,
     "function FormatDateTime(const Fmt: string; DateTime: TDateTime): string;"},
    {DeclFunction, nullptr, "function DateToStr(DateTime: TDateTime): string;"},
    {DeclFunction, nullptr,
     "function IncDay(const AValue: TDateTime; ANumberOfDays: Integer): TDateTime;", suDateUtils},
    {DeclFunction, nullptr, "procedure Sleep(Milliseconds: Cardinal);"},
    // SysUtils
    {DeclFunction, nullptr, "function StrToInt64Def(const S: string; Default: Int64): Int64;"},
    {DeclFunction, nullptr, "function TryStrToInt(const S: string; out Value: Integer): Boolean;"},
    {DeclFunction, nullptr, "function StrToFloatDef(const S: string; Default: Extended): Extended;"},
    {DeclFunction, nullptr, "function TryStrToFloat(const S: string; out Value: Extended): Boolean;"},
    {DeclFunction, nullptr, "function FormatFloat(const Fmt: string; Value: Extended): string;"},
    {DeclFunction, nullptr, "function AnsiUpperCase(const S: string): string;"},
    {DeclFunction, nullptr, "function AnsiLowerCase(const S: string): string;"},
    {DeclFunction, nullptr, "function CompareStr(const S1, S2: string): Integer;"},
    {DeclFunction, nullptr, "function AnsiCompareText(const S1, S2: string): Integer;"},
    {DeclFunction, nullptr, "function AnsiSameText(const S1, S2: string): Boolean;"},
    {DeclFunction, nullptr, "function LastDelimiter(const Delimiters, S: string): Integer;"},
    {DeclFunction, nullptr, "function ExtractFileName(const FileName: string): string;"},
    {DeclFunction, nullptr, "function ExtractFileExt(const FileName: string): string;"},
    {DeclFunction, nullptr, "function ExtractFilePath(const FileName: string): string;"},
    {DeclFunction, nullptr,
     "function ChangeFileExt(const FileName, Extension: string): string;"},
    {DeclFunction, nullptr, "function BoolToStr(B: Boolean; UseBoolStrs: Boolean): string;"},
    {DeclFunction, nullptr, "function Abs(X: Integer): Integer; overload;"},
    {DeclFunction, nullptr, "function Abs(X: Extended): Extended; overload;"},
    {DeclFunction, nullptr, "function Max(A, B: Integer): Integer; overload;"},
    {DeclFunction, nullptr, "function Max(A, B: Extended): Extended; overload;"},
    {DeclFunction, nullptr, "function Min(A, B: Integer): Integer; overload;"},
    {DeclFunction, nullptr, "function Min(A, B: Extended): Extended; overload;"},
    {DeclFunction, nullptr, "function Frac(X: Extended): Extended;"},
    {DeclFunction, nullptr, "function Int(X: Extended): Extended;"},
    {DeclFunction, nullptr, "function Power(Base, Exponent: Extended): Extended;"},
    {DeclFunction, nullptr, "function Ln(X: Extended): Extended;"},
    {DeclFunction, nullptr, "function Exp(X: Extended): Extended;"},
    {DeclFunction, nullptr, "function Time: TDateTime;"},
    {DeclFunction, nullptr, "function TimeToStr(DateTime: TDateTime): string;"},
    {DeclFunction, nullptr, "function DateTimeToStr(DateTime: TDateTime): string;"},
    {DeclFunction, nullptr, "function StrToDate(const S: string): TDateTime;"},
    {DeclFunction, nullptr, "function StrToDateTime(const S: string): TDateTime;"},
    {DeclFunction, nullptr, "function EncodeDate(Year, Month, Day: Word): TDateTime;"},
    {DeclFunction, nullptr,
     "procedure DecodeDate(const DateTime: TDateTime; var Year, Month, Day: Word);"},
    {DeclFunction, nullptr, "function DayOfWeek(const DateTime: TDateTime): Word;"},
    {DeclFunction, nullptr,
     "function IncMonth(const DateTime: TDateTime; NumberOfMonths: Integer): TDateTime;"},
    // DateUtils
    {DeclFunction, nullptr,
     "function IncYear(const AValue: TDateTime; ANumberOfYears: Integer): TDateTime;", suDateUtils},
    {DeclFunction, nullptr,
     "function IncHour(const AValue: TDateTime; ANumberOfHours: Int64): TDateTime;", suDateUtils},
    {DeclFunction, nullptr,
     "function IncMinute(const AValue: TDateTime; ANumberOfMinutes: Int64): TDateTime;", suDateUtils},
    {DeclFunction, nullptr, "function DaysBetween(const ANow, AThen: TDateTime): Integer;", suDateUtils},
    {DeclFunction, nullptr, "function YearOf(const AValue: TDateTime): Word;", suDateUtils},
    {DeclFunction, nullptr, "function MonthOf(const AValue: TDateTime): Word;", suDateUtils},
    {DeclFunction, nullptr, "function DayOf(const AValue: TDateTime): Word;", suDateUtils},
    // StrUtils
    {DeclFunction, nullptr, "function LeftStr(const AText: string; const ACount: Integer): string;"},
    {DeclFunction, nullptr,
     "function RightStr(const AText: string; const ACount: Integer): string;"},
    {DeclFunction, nullptr,
     "function MidStr(const AText: string; const AStart, ACount: Integer): string;"},
    {DeclFunction, nullptr,
     "function ReplaceStr(const AText, AFromText, AToText: string): string;"},
    {DeclFunction, nullptr,
     "function ReplaceText(const AText, AFromText, AToText: string): string;"},
    {DeclFunction, nullptr, "function ContainsStr(const AText, ASubText: string): Boolean;"},
    {DeclFunction, nullptr, "function ContainsText(const AText, ASubText: string): Boolean;"},
    {DeclFunction, nullptr, "function StartsStr(const ASubText, AText: string): Boolean;"},
    {DeclFunction, nullptr, "function StartsText(const ASubText, AText: string): Boolean;"},
    {DeclFunction, nullptr, "function EndsStr(const ASubText, AText: string): Boolean;"},
    {DeclFunction, nullptr, "function EndsText(const ASubText, AText: string): Boolean;"},
    {DeclFunction, nullptr,
     "function PosEx(const SubStr, S: string; Offset: Integer): Integer;"},
    {DeclFunction, nullptr, "function DupeString(const AText: string; ACount: Integer): string;"},
    {DeclFunction, nullptr, "function ReverseString(const AText: string): string;"},
};

} // namespace

// The system names are complete when the constructor returns, so the host's own declarations can
// refer to them.
TScriptHost::TScriptHost(unsigned units) {
    DeclareSystem(units);
}

TScriptHost::~TScriptHost() = default;

// Pointers handed out stay valid for the life of the host, also when more types are added.
// Compiled programs hold such pointers, so the host must outlive them.
const TScriptType *TScriptHost::Own(std::unique_ptr<TScriptType> type) {
    FTypes.push_back(std::move(type));
    return FTypes.back().get();
}

const TScriptType *TScriptHost::BasicType(TScriptTypeKind kind) const {
    // the first types made are the basic ones, one per kind, in enumeration order
    const auto index = size_t(kind);
    // Works only while nothing else enters FTypes before the loop at the top of DeclareSystem.
    // Returns null for a kind beyond the types made so far.
    return index < FTypes.size() ? FTypes[index].get() : nullptr;
}

// Fills the built-in scope in the order of dependence: basic types, their names, intrinsics,
// classes, then the declaration texts that mention them. The flag sends names to FSystem while
// this runs.
void TScriptHost::DeclareSystem(unsigned units) {
    FDeclaringSystem = true;
    // Indexed by the number of the kind up to Nil, so a new kind in that range needs its entry
    // here at the same place. The names are empty for kinds that have no single type of their own.
    static const char *const basicNames[] = {
        "",        "Integer", "Int64",    "Byte",   "Word", "Cardinal", "Char",
        "Boolean", "Double",  "Extended", "string", "",     "",         "",
        "",        "",        "",         "",       "",     "",         "nil"};
    for (int k = 0; k <= int(TScriptTypeKind::Nil); ++k) {
        auto t = std::make_unique<TScriptType>();
        t->Kind = TScriptTypeKind(k);
        t->Name = QString::fromLatin1(basicNames[k]);
        Own(std::move(t));
    }
    for (const auto &b : ScriptBasicTypes) {
        TScriptSymbolEntry s;
        s.Kind = TScriptSymbolKind::Type;
        s.Name = QString::fromLatin1(b.Name);
        s.Type = BasicType(b.Kind);
        FSystem.Add(s);
    }
    for (const char *name : ScriptUnsupportedNames) {
        TScriptSymbolEntry s;
        s.Kind = TScriptSymbolKind::Type;
        s.Name = QString::fromLatin1(name);
        // Void is a placeholder. The flag Unsupported is what counts: it makes the name known, so
        // a script gets a message that the type is not supported instead of an unknown identifier.
        s.Type = BasicType(TScriptTypeKind::Void);
        s.Unsupported = true;
        FSystem.Add(s);
    }
    for (const auto &i : ScriptIntrinsics) {
        TScriptSymbolEntry s;
        s.Kind = TScriptSymbolKind::Intrinsic;
        s.Name = QString::fromLatin1(i.Name);
        s.Intrinsic = i.Intrinsic;
        s.IntrinsicStatement = i.Statement;
        FSystem.Add(s);
    }
    // The root has no parent, which the empty name says. Parents must be added before their
    // descendants because AddClass looks them up at once.
    AddClass(QStringLiteral("TObject"), QString());
    AddClass(QStringLiteral("Exception"));
    if (units & suClasses) {
        AddClass(QStringLiteral("TStrings"));
        AddClass(QStringLiteral("TStringList"), QStringLiteral("TStrings"));
    }
    if (units & suStreams) {
        AddClass(QStringLiteral("TStream"));
        AddClass(QStringLiteral("TMemoryStream"), QStringLiteral("TStream"));
        // The class exists under the same two units that its row in ScriptSystemDecls asks for; if
        // one changes, the other must follow, or the declaration finds no owner.
        if (units & suFileAccess)
            AddClass(QStringLiteral("TFileStream"), QStringLiteral("TStream"));
        AddClass(QStringLiteral("TStringStream"), QStringLiteral("TStream"));
    }
    FUnits = units;
    for (const auto &d : ScriptSystemDecls) {
        // Every unit a row asks for must be present: one with suStreams and suFileAccess is
        // skipped if only suStreams is given. A row without units has the mask 0 and passes in all
        // cases.
        if ((d.Units & units) != d.Units)
            continue;
        const bool ok = Declare(d.What, d.Owner ? QString::fromLatin1(d.Owner) : QString(),
                                QString::fromLatin1(d.Text));
        // A row that does not parse is a mistake in the table and stops a debug build. Where
        // asserts are switched off, the row is missing from the scope and Declare has logged a
        // warning.
        Q_ASSERT_X(ok, "TScriptHost", d.Text);
        Q_UNUSED(ok);
    }
    // From now on new names belong to the host's own scope.
    FDeclaringSystem = false;
}

const TScriptType *TScriptHost::FindType(const QString &name) const {
    // Handled by hand because scopes know identifiers only, while scripts read this word through
    // the lexer's keyword.
    if (name.compare(QLatin1String("string"), Qt::CaseInsensitive) == 0) // a keyword, not a name
        return BasicType(TScriptTypeKind::String);
    // Same precedence as in the parser's Lookup: the host's own type wins over a built-in one of
    // the same name. If the host uses the name for something other than a type, the result is
    // null.
    const TScriptSymbolEntry *s = FDeclarations.Find(name);
    if (!s)
        s = FSystem.Find(name);
    return s && s->Kind == TScriptSymbolKind::Type && !s->Unsupported ? s->Type : nullptr;
}

const TScriptClass *TScriptHost::FindClass(const QString &name) const {
    const TScriptType *t = FindType(name);
    return t ? t->Class : nullptr;
}

// Creates the class and its type and enters the name. Returns null after setting FLastError when
// the parent is unknown or the name cannot be used. Methods and properties are added later by
// Declare.
const TScriptClass *TScriptHost::AddClass(const QString &name, const QString &parentName) {
    const TScriptClass *parent = nullptr;
    if (!parentName.isEmpty()) {
        parent = FindClass(parentName);
        if (!parent) {
            FLastError = {QStringLiteral("Error"), name, 1, 1,
                          QStringLiteral("Unknown identifier '%1'").arg(parentName)};
            qCWarning(lcScript) << "class not declared:" << name << FLastError.Text;
            return nullptr;
        }
    }
    TScriptScope &scope = FDeclaringSystem ? FSystem : FDeclarations;
    // The name must not be empty or taken in the target scope, and may hold ASCII letters, digits
    // and underscores. Only the one scope is asked, so a host can bring its own version of a
    // built-in class.
    bool valid = !name.isEmpty() && !scope.Find(name);
    for (const QChar c : name)
        valid = valid && c.unicode() < 128 && (c.isLetterOrNumber() || c == '_');
    if (!valid) {
        FLastError = {QStringLiteral("Error"), name, 1, 1,
                      QStringLiteral("Duplicate identifier '%1'").arg(name)};
        qCWarning(lcScript) << "class not declared:" << name << FLastError.Text;
        return nullptr;
    }
    auto c = std::make_unique<TScriptClass>();
    c->Name = name;
    c->Parent = parent;
    auto t = std::make_unique<TScriptType>();
    t->Kind = TScriptTypeKind::Class;
    t->Name = name;
    // Class and type point at each other without owning. Each is owned by a pool of the host, so
    // they live equally long, and the move into FClasses below does not change the address stored
    // here.
    t->Class = c.get();
    c->Type = Own(std::move(t));
    TScriptSymbolEntry s;
    s.Kind = TScriptSymbolKind::Type;
    s.Name = name;
    s.Type = c->Type;
    scope.Add(s);
    FClasses.push_back(std::move(c));
    return FClasses.back().get();
}

// Parses one text and adds what it declares, or changes no names and returns false with the reason
// in FLastError. The other Add methods that take a text are thin covers over this one.
bool TScriptHost::Declare(int what, const QString &owner, const QString &text) {
    TScriptClass *cls = nullptr;
    if (what == DeclMethod || what == DeclProperty) {
        // FindClass returns a const class for outside callers; the class belongs to this host, so
        // it may be extended here.
        cls = const_cast<TScriptClass *>(FindClass(owner));
        if (!cls) {
            FLastError = {QStringLiteral("Error"), owner, 1, 1,
                          QStringLiteral("Unknown identifier '%1'").arg(owner)};
            qCWarning(lcScript) << "declaration not registered:" << text << FLastError.Text;
            return false;
        }
    }
    // Copies for the way back, needed because one text can declare several names. In (red, green,
    // red) the first two constants are in the scope before the duplicate is found.
    const TScriptScope savedDeclarations = FDeclarations;
    const TScriptScope savedSystem = FSystem;
    const size_t methods = cls ? cls->Methods.size() : 0;
    const size_t properties = cls ? cls->Properties.size() : 0;
    try {
        TScriptParser parser(text, *this, this, nullptr);
        parser.ParseDeclaration(what, cls);
    } catch (const TScriptCompileError &e) {
        // a declaration is all or nothing: names it declared before the fault go again
        FDeclarations = savedDeclarations;
        FSystem = savedSystem;
        if (cls) {
            // The class goes back to its former size, which removes whatever the failed text
            // appended.
            cls->Methods.resize(methods);
            cls->Properties.resize(properties);
        }
        FLastError = {QStringLiteral("Error"), owner.isEmpty() ? QStringLiteral("Host") : owner,
                      e.Line, e.Column, e.Text};
        qCWarning(lcScript) << "declaration not registered:" << text << FLastError.AsString();
        return false;
    }
    // On success the parser has just appended the new method, so it is the last one. The text is
    // kept with it as written; properties and functions follow the same rule.
    if (cls && what == DeclMethod)
        cls->Methods.back()->Text = text;
    if (cls && what == DeclProperty)
        cls->Properties.back()->Text = text;
    if (what == DeclFunction)
        FRoutines.back()->Text = text;
    // Clears an earlier error, so after a success the last error is empty.
    FLastError = {};
    return true;
}

bool TScriptHost::AddMethod(const QString &className, const QString &text) {
    return Declare(DeclMethod, className, text);
}

bool TScriptHost::AddProperty(const QString &className, const QString &text) {
    return Declare(DeclProperty, className, text);
}

bool TScriptHost::AddFunction(const QString &text) {
    return Declare(DeclFunction, QString(), text);
}

bool TScriptHost::AddConstant(const QString &text) {
    return Declare(DeclConstant, QString(), text);
}

bool TScriptHost::AddType(const QString &text) {
    return Declare(DeclType, QString(), text);
}

// For variables that hold an object: the type must be a class. An unknown type passes this test on
// purpose and is reported by AddVariable.
bool TScriptHost::AddRegisteredVariable(const QString &name, const QString &typeName) {
    const TScriptType *type = FindType(typeName);
    if (type && type->Kind != TScriptTypeKind::Class) {
        FLastError = {QStringLiteral("Error"), QStringLiteral("Host"), 1, 1,
                      QStringLiteral("Class type expected")};
        qCWarning(lcScript) << "variable not registered:" << name << FLastError.Text;
        return false;
    }
    return AddVariable(name, typeName, false);
}

// Accepts any type the host knows and marks the variable as a pointer, in contrast to
// AddRegisteredVariable.
bool TScriptHost::AddPointerVariable(const QString &name, const QString &typeName) {
    return AddVariable(name, typeName, true);
}

bool TScriptHost::AddVariable(const QString &name, const QString &typeName, bool pointer) {
    const TScriptType *type = FindType(typeName);
    // The same rules for the characters as in AddClass. Only the host's own scope is asked, so a
    // variable may hide a built-in name.
    bool valid = !name.isEmpty() && !FDeclarations.Find(name);
    for (const QChar c : name)
        valid = valid && c.unicode() < 128 && (c.isLetterOrNumber() || c == '_');
    if (!type || !valid) {
        FLastError = {QStringLiteral("Error"), QStringLiteral("Host"), 1, 1,
                      type ? QStringLiteral("Duplicate identifier '%1'").arg(name)
                           : QStringLiteral("Unknown identifier '%1'").arg(typeName)};
        qCWarning(lcScript) << "variable not registered:" << name << FLastError.Text;
        return false;
    }
    auto v = std::make_unique<TScriptHostVariable>();
    v->Name = name;
    v->Type = type;
    v->Pointer = pointer;
    TScriptSymbolEntry s;
    s.Kind = TScriptSymbolKind::HostVariable;
    s.Name = name;
    s.Type = type;
    // The entry keeps the plain pointer while FVariables takes ownership two lines on; the object
    // does not move.
    s.HostVar = v.get();
    FDeclarations.Add(s);
    FVariables.push_back(std::move(v));
    FLastError = {};
    return true;
}

// Compiles a whole script against a host that is not changed. On success Program is set and
// Messages is empty; on a fault Program is null and Messages holds exactly one entry, as parsing
// stops at the first. The program points to types and routines of the host and must not be used
// after the host is gone.
TScriptCompileResult CompileScript(const QString &text, const TScriptHost &host) {
    TScriptCompileResult result;
    auto program = std::make_unique<TScriptProgram>();
    try {
        TScriptParser parser(text, host, nullptr, program.get());
        parser.ParseProgram();
    } catch (const TScriptCompileError &e) {
        result.Messages.push_back({QStringLiteral("Error"), QString(), e.Line, e.Column, e.Text});
        // The half-built program is freed here with its owner, so no partial tree gets out.
        return result;
    }
    result.Program = std::move(program);
    return result;
}

} // namespace Script
