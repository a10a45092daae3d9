#pragma once

#include "SqlDialect.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

// The statements of the client's SQL as a small tree, for the typed translation of SqlDialect:
// SELECT (joins, aliases, subqueries, GROUP BY, HAVING, ORDER BY, LIMIT, UNION), INSERT ...
// VALUES and INSERT ... SELECT, UPDATE and DELETE. Every node knows the significant tokens it
// spans, so that the translation rewrites only what it must and leaves the rest of the text
// (quoted texts and comments above all) as it was.

// What a value is, as the translation sees it.
enum class TSqlKind : quint8 {
    Unknown,
    Null,
    Boolean,
    Integer,
    Float,
    Text,
    Blob,
    Money,
    Date,
    DateTime
};

struct TSqlSelect;

struct TSqlExpr {
    enum class TType : quint8 {
        Number,
        String,
        Blob,
        Null,
        Boolean,
        Parameter,
        Keyword,
        Column,
        Unary,
        Binary,
        Function,
        Case,
        Cast,
        Subquery,
        Exists,
        In,
        Between,
        Like,
        IsNull,
        Collate,
        Parens,
        Row
    };

    TType Type = TType::Null;
    // The significant tokens spanned, both included.
    int First = 0;
    int Last = 0;
    // The operator's token (Unary, Binary), the function's name, the keyword.
    int Op = -1;
    // Upper case: the operator ("+", "IS NOT", "LIKE"), function or keyword; a column's name as
    // written.
    QString Name;
    // A column's table or alias, as written.
    QString Qualifier;
    // Operands in order. Function: the arguments. Case: [base] when, then, ..., [else]. In: the
    // tested value, then the list. Between: value, low, high. Like: value, pattern, [escape].
    std::vector<TSqlExpr *> Args;
    // Function: the expressions of FILTER and OVER.
    std::vector<TSqlExpr *> Window;
    TSqlSelect *Query = nullptr;
    bool Not = false;
    bool Distinct = false;
    bool Star = false;
    bool HasBase = false;
    bool HasElse = false;
    // The target of CAST.
    QString TypeName;
    // The clause the node is in ("WHERE", "SET", ...), for error messages.
    const char *Clause = "";

    // -- the translation's
    TSqlKind Kind = TSqlKind::Unknown;
    // A literal, parameter or NULL (or made of them only) whose kind the context decides.
    bool Open = false;
    // Date minus a parameter that may be a date or a number of days, until the context says.
    bool Pending = false;
    // A parameter only tested for NULL, whose form of binding does not matter.
    bool NullTest = false;
    // The text of the node's only token (a literal or a keyword), or of its function name.
    QString Replacement;
    // A binary operator becomes Call(left, right).
    const char *Call = nullptr;
    // Texts around the node, innermost first.
    std::vector<std::pair<QString, QString>> Wraps;
};

struct TSqlExpr;

struct TSqlColumnInfo {
    // Upper case, as SQLite names the result column.
    QString Name;
    TSqlKind Kind = TSqlKind::Unknown;
    // The expression, whose kind may still be decided; none for a table's column.
    const TSqlExpr *Expr = nullptr;
};

struct TSqlSource {
    // A table (maybe unknown to the schema), a table-valued function with its arguments, or a
    // subquery.
    QString Table;
    std::vector<TSqlExpr *> Args;
    bool Function = false;
    TSqlSelect *Query = nullptr;
    QString Alias;
    TSqlExpr *On = nullptr;
};

struct TSqlItem {
    TSqlExpr *Expr = nullptr;
    // "*" or "T.*".
    bool Star = false;
    QString StarTable;
    QString Alias;
    int First = 0;
    int Last = 0;
    // The translation's: the columns a star stands for.
    std::vector<TSqlColumnInfo> StarColumns;
};

struct TSqlCore {
    std::vector<TSqlItem> Items;
    std::vector<TSqlSource> From;
    TSqlExpr *Where = nullptr;
    std::vector<TSqlExpr *> GroupBy;
    TSqlExpr *Having = nullptr;
};

struct TSqlSelect {
    // The SELECTs of a compound (UNION, INTERSECT, EXCEPT), in order.
    std::vector<TSqlCore> Cores;
    std::vector<TSqlExpr *> OrderBy;
    TSqlExpr *Limit = nullptr;
    TSqlExpr *Offset = nullptr;
    // The translation's: the result columns.
    std::vector<TSqlColumnInfo> Columns;
};

struct TSqlStatement {
    enum class TType { Other, Select, Insert, Update, Delete };
    TType Type = TType::Other;
    // Select; the rows of INSERT ... SELECT.
    TSqlSelect *Query = nullptr;
    // Insert, Update, Delete.
    QString Table;
    QString Alias;
    // Insert: the columns named (none: all of the table's, in order) and the rows of VALUES.
    QStringList Columns;
    std::vector<std::vector<TSqlExpr *>> Rows;
    // Update: the assignments, and the tables of UPDATE ... FROM.
    std::vector<std::pair<QString, TSqlExpr *>> Sets;
    std::vector<TSqlSource> From;
    TSqlExpr *Where = nullptr;
};

// The nodes of a tree, made in chunks so that none ever moves, in the order made.
template <class T> class TSqlNodes {
public:
    T *Add() {
        if (FChunks.empty() || FUsed == ChunkSize) {
            FChunks.push_back(std::make_unique<T[]>(ChunkSize));
            FUsed = 0;
        }
        T *node = &FChunks.back()[FUsed++];
        FAll.push_back(node);
        return node;
    }
    auto begin() const { return FAll.begin(); }
    auto end() const { return FAll.end(); }

private:
    static constexpr size_t ChunkSize = 32;
    std::vector<std::unique_ptr<T[]>> FChunks;
    size_t FUsed = 0;
    std::vector<T *> FAll;
};

// One statement's tree; the nodes live as long as the tree.
struct TSqlTree {
    // The statement's tokens that are neither blanks nor comments, as indexes of its tokens.
    std::vector<int> Sig;
    TSqlStatement Statement;
    TSqlNodes<TSqlExpr> Exprs;
    TSqlNodes<TSqlSelect> Selects;
};

// Where the parser stopped understanding a statement.
struct TSqlParseFailure {
    int Token = 0;
    const char *Clause = "";
};

// A token of a text being translated: its text is a view of that text (or of a constant), so
// no piece outlives the text.
struct TSqlPiece {
    TSqlToken::TType Type = TSqlToken::TType::Space;
    QStringView Text;
};
using TSqlPieces = std::vector<TSqlPiece>;

// The tokens of a text, as SqlTokenize gives them.
TSqlPieces SqlPieces(QStringView sql);

// A text of its own; a character or an operator shares a constant one.
QString SqlText(QStringView text);

// A name in upper case, as the translation compares names.
QString SqlUpper(const QString &name);

// A quoted name or text without its quotes; anything else as it stands.
QString SqlUnquoted(const TSqlPiece &token);

// Parses the statement of the tokens (no semicolon among them). False, with where it stopped,
// when the statement is one of the four but not understood; a statement of another kind
// (PRAGMA, CREATE, ...) is TSqlStatement::TType::Other.
bool ParseSqlStatement(const TSqlPieces &tokens, TSqlTree &tree, TSqlParseFailure &failure);
