/*
 * Turns SQL written for an older dialect into SQL that SQLite can run over a store where amounts
 * and dates are held in another form than the client computes with. A text is split at its
 * semicolons, and each statement has its grammar rewritten on the tokens, is parsed into a tree,
 * gets a kind for its expressions and is written out again with the changed tokens replaced or
 * wrapped in kv_ functions. Kinds travel up from columns and literals, then down into literals and
 * parameters whose kind was still open. The typing passes only mark the tree, so the text must be
 * written after them. What cannot be translated without guessing throws EROException.
 */
#include "SqlDialect.h"
#include "SqlSyntax.h"

#include "DB/DBFilter.h"
#include "RO/Exceptions.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>

using TType = TSqlToken::TType;

namespace {

// -- rewrites that SQLite's grammar needs -----------------------------------------------------

int NextSignificant(const TSqlPieces &tokens, int i) {
    // The search starts after i and gives -1 at the end of the tokens. Passing that -1 back in
    // would start again at token 0, so callers test the result before they go on from it.
    for (++i; i < int(tokens.size()); ++i)
        if (tokens[size_t(i)].Type != TType::Space && tokens[i].Type != TType::Comment)
            return i;
    return -1;
}

// Takes the -1 of NextSignificant as well, so the index is tested before it is used.
bool IsLimitValue(const TSqlPieces &tokens, int i) {
    return i >= 0 && (tokens[i].Type == TType::Number || tokens[i].Type == TType::Parameter);
}

// Size counts the literal's closing zero, hence Size - 1. The lengths are compared first, which
// rejects most tokens without looking at their letters.
template <size_t Size> bool IsWord(const TSqlPiece &t, const char (&word)[Size]) {
    return t.Type == TType::Word && t.Text.size() == qsizetype(Size - 1) &&
           t.Text.compare(QLatin1String(word, qsizetype(Size - 1)), Qt::CaseInsensitive) == 0;
}

// ISNULL( to IFNULL(; SELECT FIRST n SKIP m to LIMIT n OFFSET m at the end of that SELECT.
void RewriteGrammar(TSqlPieces &tokens) {
    // A blanked token stays in the vector as an empty space, so the indexes held by the loops
    // below remain valid and the token adds nothing to the text.
    auto blank = [](TSqlPiece &t) {
        t.Type = TType::Space;
        t.Text = QStringView();
    };
    // Going backwards handles an inner SELECT before the one around it. A LIMIT is inserted only
    // behind the SELECT at i, so the positions still to be visited do not move, and an outer LIMIT
    // lands after the inner ones.
    for (int i = int(tokens.size()) - 1; i >= 0; --i) {
        if (IsWord(tokens[i], "ISNULL")) {
            // Only a call is renamed. SQLite's own postfix test, as in "x ISNULL", has no
            // parenthesis behind it and must stay.
            const int next = NextSignificant(tokens, i);
            if (next >= 0 && tokens[next].Text == QLatin1String("("))
                tokens[i].Text = u"IFNULL";
            continue;
        }
        if (!IsWord(tokens[i], "SELECT"))
            continue;
        // These are copies, because the tokens they come from are blanked before the LIMIT is
        // built.
        std::optional<TSqlPiece> first, skip;
        int j = NextSignificant(tokens, i);
        while (j >= 0) {
            const bool isFirst = IsWord(tokens[j], "FIRST");
            // FIRST and SKIP count as keywords only with a number or a parameter behind them. In
            // "SELECT First, Name" a comma follows, so First stays a column.
            const int value = NextSignificant(tokens, j);
            if ((!isFirst && !IsWord(tokens[j], "SKIP")) || !IsLimitValue(tokens, value))
                break;
            (isFirst ? first : skip) = tokens[value];
            j = NextSignificant(tokens, value);
            // Blanks from the first token after SELECT up to the next one kept, or to the end when
            // nothing follows. The space after SELECT and any comments survive. "SELECT FIRST 5
            // SKIP 10 Name FROM T" becomes "SELECT Name FROM T LIMIT 5 OFFSET 10".
            for (int k = NextSignificant(tokens, i); k < (j < 0 ? int(tokens.size()) : j); ++k)
                if (tokens[k].Type != TType::Comment)
                    blank(tokens[k]);
        }
        if (!first && !skip)
            continue;
        // The SELECT ends where its parenthesis closes, or with the statement.
        int depth = 0;
        // Follows the last token that is neither space nor comment. The LIMIT goes right behind
        // it, since behind a trailing line comment it would become part of that comment.
        int last = i;
        for (int k = i + 1; k < int(tokens.size()); ++k) {
            const TSqlPiece &t = tokens[size_t(k)];
            if (t.Type == TType::Symbol && t.Text == QLatin1String("("))
                ++depth;
            else if (t.Type == TType::Symbol && t.Text == QLatin1String(")") && --depth < 0)
                break;
            if (t.Type != TType::Space && t.Type != TType::Comment)
                last = k;
        }
        // The pieces only view their text; these literals live as long as the program, so the
        // views stay valid. SQLite has no OFFSET without a LIMIT, so a SKIP alone gets LIMIT -1,
        // which means no limit.
        const TSqlPiece space{TType::Space, u" "};
        TSqlPieces limit{space,
                         {TType::Word, u"LIMIT"},
                         space,
                         first ? *first : TSqlPiece{TType::Number, u"-1"}};
        if (skip)
            limit.insert(limit.end(), {space, {TType::Word, u"OFFSET"}, space, *skip});
        tokens.insert(tokens.begin() + last + 1, limit.begin(), limit.end());
    }
}

// -- the typed translation --------------------------------------------------------------------

using TExprType = TSqlExpr::TType;

// Boolean is not numeric here, so a truth value meeting an amount or a date is refused in Meet.
bool IsNumeric(TSqlKind k) {
    return k == TSqlKind::Integer || k == TSqlKind::Float;
}

bool IsDate(TSqlKind k) {
    return k == TSqlKind::Date || k == TSqlKind::DateTime;
}

// The kinds whose storage differs from what the client computes with.
bool IsStoredApart(TSqlKind k) {
    return k == TSqlKind::Money || IsDate(k);
}

// The wording goes into error messages. Assign replaces the phrase "a date and time" by its exact
// text, so the two must change together.
QString Noun(TSqlKind k) {
    switch (k) {
    case TSqlKind::Null:
        return QStringLiteral("NULL");
    case TSqlKind::Boolean:
        return QStringLiteral("a truth value");
    case TSqlKind::Integer:
        return QStringLiteral("an integer");
    case TSqlKind::Float:
        return QStringLiteral("a number");
    case TSqlKind::Text:
        return QStringLiteral("a text");
    case TSqlKind::Blob:
        return QStringLiteral("a blob");
    case TSqlKind::Money:
        return QStringLiteral("an amount");
    case TSqlKind::Date:
        return QStringLiteral("a date");
    case TSqlKind::DateTime:
        return QStringLiteral("a date and time");
    case TSqlKind::Unknown:
        break;
    }
    return QStringLiteral("a value of unknown kind");
}

// The kind a declared type gives (a column's, a CAST's target), after the column map's own.
TSqlKind KindOfDeclared(QStringView declared, TLocalColumnKind mapped) {
    // The schema scripts' own spellings first.
    if (mapped == TLocalColumnKind::Money)
        return TSqlKind::Money;
    // These comparisons are exact and case-sensitive, and they come before the mapped date kind is
    // looked at: a column declared INTEGER, TEXT or REAL keeps that kind even if the map calls it
    // a date.
    if (declared == QLatin1String("INTEGER"))
        return TSqlKind::Integer;
    if (declared == QLatin1String("TEXT"))
        return TSqlKind::Text;
    if (declared == QLatin1String("DATE"))
        return TSqlKind::Date;
    if (declared == QLatin1String("REAL"))
        return TSqlKind::Float;
    // Takes the leading letters as the type's name, so that a length or precision does not hide
    // it: "MONEY(19,4)" gives "MONEY".
    const QStringView type = declared.trimmed();
    qsizetype length = 0;
    while (length < type.size() && type[length].isLetter())
        ++length;
    const QStringView word = type.left(length);
    auto is = [&](const char *name) {
        return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (mapped == TLocalColumnKind::Money || is("MONEY"))
        return TSqlKind::Money;
    if (is("DATE"))
        return TSqlKind::Date;
    // A column mapped as a date without being declared DATE counts as one with a time, so a
    // difference with it keeps its fraction.
    if (mapped == TLocalColumnKind::Date || is("DATETIME") || is("TIMESTAMP") || is("TIME"))
        return TSqlKind::DateTime;
    // SQLite's affinity rules.
    auto has = [&](const char *part) {
        return type.contains(QLatin1String(part), Qt::CaseInsensitive);
    };
    if (type.isEmpty())
        return TSqlKind::Unknown;
    // The order matters because these are substring tests: a name holding both INT and CHAR is an
    // integer. Whatever matches none of them, such as DECIMAL(10,2), ends as Float.
    if (has("INT"))
        return TSqlKind::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return TSqlKind::Text;
    if (has("BLOB"))
        return TSqlKind::Blob;
    if (has("BOOL"))
        return TSqlKind::Boolean;
    return TSqlKind::Float;
}

// Date and DateTime share one stored form, so the caller is told only that the value is a date.
TLocalColumnKind StoredKind(TSqlKind k) {
    return k == TSqlKind::Money ? TLocalColumnKind::Money
           : IsDate(k)          ? TLocalColumnKind::Date
                                : TLocalColumnKind::Other;
}

// Looks through parentheses and signs, so -(2) is a number literal as well as 2, while NOT 2 is
// not. PushDateSum and Additive use it to tell days from a date.
bool IsNumberLiteral(const TSqlExpr *e) {
    while (e->Type == TExprType::Parens ||
           (e->Type == TExprType::Unary && e->Name != QLatin1String("NOT")))
        e = e->Args[0];
    return e->Type == TExprType::Number;
}

// A quote inside the name is doubled, as SQL asks: a"b becomes "a""b".
QString DoubleQuoted(const QString &name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// A text made of pieces that mostly follow each other in the text they view: those are
// appended as one.
class TTextBuilder {
public:
    void Add(QStringView piece) {
        if (piece.isEmpty())
            return;
        // A piece that starts where the pending view ends only lengthens the view. Text is copied
        // when the run breaks, so an unchanged statement is copied in one go. The viewed texts
        // must therefore live until Text is called.
        if (FPending.data() + FPending.size() == piece.data()) {
            FPending = QStringView(FPending.data(), FPending.size() + piece.size());
            return;
        }
        FText += FPending;
        FPending = piece;
    }
    // Moves the last run into the text; without this the end of the statement would be missing.
    QString Text() {
        FText += FPending;
        FPending = QStringView();
        return FText;
    }

private:
    QString FText;
    QStringView FPending;
};

QString Joined(const TSqlPieces &tokens) {
    TTextBuilder text;
    for (const TSqlPiece &t : tokens)
        text.Add(t.Text);
    return text.Text();
}

// One statement's tree, typed and rewritten.
class TSqlTranslation {
public:
    // Keeps references and marks the tree while it works, so the tree, the tokens and the schema
    // must outlive the object.
    TSqlTranslation(TSqlTree &tree, const TSqlPieces &tokens, const TLocalSchema &schema)
        : R(tree)
        , T(tokens)
        , S(schema) {}

    // Works in three stages. Synth gives the kinds, with Push, Unify and Assign settling open
    // nodes as they meet others; then what is still undecided is settled or refused, using what
    // the whole statement has shown about its parameters; last the text is written.
    void Run(TLegacyStatement &out) {
        TSqlStatement &s = R.Statement;
        switch (s.Type) {
        case TSqlStatement::TType::Select:
            Select(s.Query, nullptr);
            break;
        case TSqlStatement::TType::Insert:
            Insert();
            break;
        case TSqlStatement::TType::Update:
        case TSqlStatement::TType::Delete: {
            TScope scope;
            // The changed table is the first source, so the columns being set are looked up in it
            // and not in the tables of a FROM clause, which are added behind it.
            scope.Sources.push_back(TableSource(s.Table, s.Alias));
            From(s.From, scope);
            for (auto &[column, value] : s.Sets) {
                Synth(value, scope);
                Assign(ColumnKind(scope.Sources.front(), column), value);
            }
            if (s.Where)
                Synth(s.Where, scope);
            break;
        }
        case TSqlStatement::TType::Other:
            break;
        }
        // A date difference no context decided follows the same parameter elsewhere.
        for (TSqlExpr *e : R.Exprs) {
            if (!e->Pending)
                continue;
            // In "Day - :P" the use of :P elsewhere decides. If it is a date there, the difference
            // is pushed as a number and :P becomes a date; otherwise the result is a date and :P a
            // number of days. A :P that occurs nowhere else is refused.
            const TSqlExpr *days = PendingRight(e);
            const auto use = days->Type == TExprType::Parameter
                                 ? FParameters.constFind(SqlUpper(days->Name.mid(1)))
                                 : FParameters.constEnd();
            if (use == FParameters.constEnd())
                FailPending(e, e);
            Push(e, *use == TUse::Date ? TSqlKind::Integer : TSqlKind::Date);
        }
        // A parameter is bound one way: where it is an amount or a date, it is one everywhere
        // its value counts.
        for (const TSqlExpr *e : R.Exprs) {
            // A parameter still open has met nothing that gives it a kind. This runs after the
            // date differences are settled, because that may close some. A null test is let
            // through, so ":D IS NULL OR Day = :D" works.
            if (e->Type != TExprType::Parameter || !e->Open || e->NullTest)
                continue;
            const auto use = FParameters.constFind(SqlUpper(e->Name.mid(1)));
            if (use != FParameters.constEnd() && *use != TUse::Plain)
                Fail(e, QStringLiteral("%1 is %2 elsewhere and of no kind here")
                            .arg(e->Name, *use == TUse::Money ? QStringLiteral("an amount")
                                                              : QStringLiteral("a date")));
        }
        if (s.Type == TSqlStatement::TType::Select)
            for (const TSqlColumnInfo &c : s.Query->Columns) {
                // The expression's kind is read again here, since it may have been settled after
                // the column list was made. Columns that came from a star over a table have no
                // expression and use the recorded kind.
                const TSqlKind k = c.Expr ? c.Expr->Kind : c.Kind;
                if (IsStoredApart(k))
                    out.ResultKinds.insert(c.Name, StoredKind(k));
            }
        // Plain parameters are left out, so a name missing from ParameterKinds needs no conversion
        // when it is bound.
        for (auto it = FParameters.constBegin(); it != FParameters.constEnd(); ++it)
            if (*it != TUse::Plain)
                out.ParameterKinds.insert(it.key(), *it == TUse::Money ? TLocalColumnKind::Money
                                                                       : TLocalColumnKind::Date);
        out.SQL = Emit();
    }

private:
    struct TSource {
        // Upper case: the alias, else the table's name.
        QString Name;
        // At most one of the two is set: Table for a table of the schema, Columns for a derived
        // table. With neither, the columns are unknown and Resolve gives up on unqualified names
        // it cannot place.
        const TLocalTable *Table = nullptr;
        const std::vector<TSqlColumnInfo> *Columns = nullptr;
    };
    // One level of names. Core lets a name fall back on a result column's alias, and Outer leads
    // to the query around a correlated one.
    struct TScope {
        std::vector<TSource> Sources;
        const TSqlCore *Core = nullptr;
        const TScope *Outer = nullptr;
    };
    // Plain covers every kind that is bound as it stands, texts and numbers alike.
    enum class TUse { Plain, Money, Date };

    // -- errors

    QString Text(int first, int last) const {
        // first and last count significant tokens. They are mapped to pieces through Sig, so the
        // spaces and comments between them come along.
        QString text;
        for (int k = R.Sig[size_t(first)]; k <= R.Sig[size_t(last)]; ++k)
            text += T[size_t(k)].Text;
        return text;
    }

    // The quoted text is cut to 60 characters: 57 and three dots.
    [[noreturn]] void Fail(const char *clause, int first, int last, const QString &reason) const {
        QString near = Text(first, last).simplified();
        if (near.size() > 60)
            near = near.left(57) + QStringLiteral("...");
        throw EROException(QStringLiteral("Cannot translate the %1 clause near \"%2\": %3")
                               .arg(QLatin1String(clause), near, reason));
    }
    [[noreturn]] void Fail(const TSqlExpr *at, const QString &reason) const {
        Fail(at->Clause, at->First, at->Last, reason);
    }
    // Needs a node with two arguments whose kinds are already set. Two amounts multiplied give "an
    // amount * an amount".
    [[noreturn]] void FailOperator(const TSqlExpr *e) const {
        Fail(e, Noun(e->Args[0]->Kind) + QLatin1Char(' ') + e->Name + QLatin1Char(' ') +
                    Noun(e->Args[1]->Kind));
    }

    // -- names

    TSource TableSource(const QString &table, const QString &alias) const {
        // An alias hides the table's own name, as in SQL. A table the schema does not know leaves
        // Table null.
        TSource source;
        source.Name = SqlUpper(alias.isEmpty() ? table : alias);
        source.Table = S.FindTable(table);
        return source;
    }

    // A statement meets few columns, many times.
    TSqlKind ColumnKind(const TLocalColumn &c) const {
        // The column's address is the key, so the schema's columns must not move while the
        // statement is translated.
        const auto it = FColumnKinds.constFind(&c);
        if (it != FColumnKinds.constEnd())
            return *it;
        const TSqlKind kind = KindOfDeclared(c.DeclaredType, c.Kind);
        FColumnKinds.insert(&c, kind);
        return kind;
    }

    // False when the source has no such column.
    bool SourceColumn(const TSource &source, const QString &name, TSqlKind &kind) const {
        // kind is written only when the column is found; callers set it to Unknown beforehand and
        // rely on that.
        if (source.Table) {
            const TLocalColumn *c = source.Table->FindColumn(name);
            if (c)
                kind = ColumnKind(*c);
            return c;
        }
        if (source.Columns) {
            // The names in a column list are already in upper case, so only the wanted name is
            // converted.
            const QString upper = SqlUpper(name);
            for (const TSqlColumnInfo &c : *source.Columns)
                if (c.Name == upper) {
                    kind = c.Kind;
                    return true;
                }
        }
        return false;
    }

    TSqlKind ColumnKind(const TSource &source, const QString &name) const {
        TSqlKind kind = TSqlKind::Unknown;
        SourceColumn(source, name, kind);
        return kind;
    }

    // Looks for the name in the innermost query first and then outwards. A qualified name is
    // settled by the first source of that name, even when it lacks the column: the answer is then
    // Unknown and no outer query is asked.
    TSqlKind Resolve(const TSqlExpr *e, const TScope &scope) const {
        const QString qualifier = SqlUpper(e->Qualifier);
        for (const TScope *s = &scope; s; s = s->Outer) {
            if (!qualifier.isEmpty()) {
                for (const TSource &source : s->Sources)
                    if (source.Name == qualifier)
                        return ColumnKind(source, e->Name);
                continue;
            }
            bool found = false;
            bool unknownSource = false;
            TSqlKind kind = TSqlKind::Unknown;
            for (const TSource &source : s->Sources) {
                TSqlKind k = TSqlKind::Unknown;
                if (!source.Table && !source.Columns)
                    unknownSource = true;
                else if (SourceColumn(source, e->Name, k)) {
                    // A bare name found in two sources keeps its kind if both agree, as for two
                    // Date columns joined on. If they differ it is Unknown.
                    kind = found && k != kind ? TSqlKind::Unknown : k;
                    found = true;
                }
            }
            if (found)
                return kind;
            // A source with unknown columns might own the name, so looking further out could give
            // the kind of a different column.
            if (unknownSource)
                return TSqlKind::Unknown;
            // A result column's alias (ORDER BY, HAVING).
            if (s->Core)
                for (const TSqlItem &item : s->Core->Items)
                    if (item.Expr && item.Expr != e &&
                        item.Alias.compare(e->Name, Qt::CaseInsensitive) == 0)
                        return item.Expr->Kind;
        }
        // SQLite's names for the row number, used only when no source and no alias has claimed the
        // name.
        static const QStringList rowids{QStringLiteral("ROWID"), QStringLiteral("OID"),
                                        QStringLiteral("_ROWID_")};
        if (qualifier.isEmpty() && rowids.contains(SqlUpper(e->Name)))
            return TSqlKind::Integer;
        return TSqlKind::Unknown;
    }

    // -- statements

    void From(std::vector<TSqlSource> &sources, TScope &scope) {
        // The sources are added first and the ON conditions typed in a second pass, so that a
        // condition can name any table of the clause.
        for (TSqlSource &source : sources) {
            if (source.Query) {
                // A derived table gets the outer scope and not this one, because it cannot see its
                // neighbours in the same FROM. Its column list must be filled before it is added
                // as a source.
                Select(source.Query, scope.Outer);
                TSource derived;
                derived.Name = SqlUpper(source.Alias);
                derived.Columns = &source.Query->Columns;
                scope.Sources.push_back(derived);
            } else if (source.Function) {
                // A table-valued function: columns of no known kind.
                for (TSqlExpr *a : source.Args)
                    Synth(a, scope);
                TSource function;
                function.Name = SqlUpper(source.Alias.isEmpty() ? source.Table : source.Alias);
                scope.Sources.push_back(function);
            } else {
                scope.Sources.push_back(TableSource(source.Table, source.Alias));
            }
        }
        for (TSqlSource &source : sources)
            if (source.On)
                Synth(source.On, scope);
    }

    // Each arm is typed in its own scope, FROM first because everything else needs its sources,
    // and the result items before the clauses that may use their aliases. The arms are then
    // matched, the columns listed, and ORDER BY, LIMIT and OFFSET typed in the scope of the first
    // arm.
    void Select(TSqlSelect *s, const TScope *outer) {
        // All scopes are made at once: references into the vector are held in the loop, and the
        // scopes are needed again for the column lists and the ORDER BY.
        std::vector<TScope> scopes(s->Cores.size());
        for (size_t i = 0; i < s->Cores.size(); ++i) {
            TSqlCore &core = s->Cores[i];
            TScope &scope = scopes[i];
            scope.Core = &core;
            scope.Outer = outer;
            From(core.From, scope);
            for (TSqlItem &item : core.Items)
                if (item.Expr)
                    Synth(item.Expr, scope);
            if (core.Where)
                Synth(core.Where, scope);
            for (TSqlExpr *e : core.GroupBy)
                Synth(e, scope);
            if (core.Having)
                Synth(core.Having, scope);
        }
        // The arms of a compound meet column by column.
        const std::vector<TSqlItem> &items = s->Cores.front().Items;
        for (size_t c = 0; c < items.size() && s->Cores.size() > 1; ++c) {
            std::vector<TSqlExpr *> column;
            for (TSqlCore &core : s->Cores)
                if (c < core.Items.size() && core.Items[c].Expr)
                    column.push_back(core.Items[c].Expr);
            // A column is matched only if every arm has an expression in that place; a star has
            // none. This comes before the column lists are made, so they already hold the common
            // kind: an integer arm beside an amount is wrapped and counts as an amount.
            if (column.size() == s->Cores.size())
                UnifyAll(column, column.front());
        }
        // Called for its effect: it fills StarColumns of the later arms, which Insert reads. The
        // names and kinds of the result come from the first arm alone.
        for (size_t i = 1; i < s->Cores.size(); ++i)
            Columns(s->Cores[i], scopes[i]);
        s->Columns = Columns(s->Cores.front(), scopes.front());
        for (TSqlExpr *e : s->OrderBy)
            Synth(e, scopes.front());
        // Pushing Integer also records a parameter as plain, so one used as an amount or a date
        // elsewhere is refused here.
        for (TSqlExpr *e : {s->Limit, s->Offset})
            if (e) {
                Synth(e, scopes.front());
                Push(e, TSqlKind::Integer);
            }
    }

    std::vector<TSqlColumnInfo> Columns(TSqlCore &core, const TScope &scope) const {
        std::vector<TSqlColumnInfo> columns;
        for (TSqlItem &item : core.Items) {
            if (!item.Star) {
                const TSqlExpr *e = item.Expr;
                // The name is the alias, else the column's own name, else the text of the
                // expression as written, so that an outer query can find the column by it.
                const QString name = !item.Alias.isEmpty()          ? item.Alias
                                     : e->Type == TExprType::Column ? e->Name
                                                                    : Text(item.First, item.Last);
                columns.push_back(TSqlColumnInfo{SqlUpper(name), e->Kind, e});
                continue;
            }
            // The list is rebuilt, so a second call does not double it. "T.*" takes only the
            // sources named T, a bare star takes all of them, and a source with unknown columns
            // adds none.
            item.StarColumns.clear();
            for (const TSource &source : scope.Sources) {
                if (!item.StarTable.isEmpty() && source.Name != SqlUpper(item.StarTable))
                    continue;
                if (source.Table)
                    for (const TLocalColumn &c : source.Table->Columns)
                        item.StarColumns.push_back(TSqlColumnInfo{SqlUpper(c.Name), ColumnKind(c)});
                else if (source.Columns)
                    item.StarColumns.insert(item.StarColumns.end(), source.Columns->begin(),
                                            source.Columns->end());
            }
            columns.insert(columns.end(), item.StarColumns.begin(), item.StarColumns.end());
        }
        return columns;
    }

    // Pairs the values with the target columns by position. Without a column list the targets are
    // the table's columns in the order of the schema.
    void Insert() {
        TSqlStatement &s = R.Statement;
        const TLocalTable *table = S.FindTable(s.Table);
        std::vector<TSqlKind> targets;
        if (table && s.Columns.isEmpty())
            for (const TLocalColumn &c : table->Columns)
                targets.push_back(ColumnKind(c));
        for (const QString &name : s.Columns) {
            const TLocalColumn *c = table ? table->FindColumn(name) : nullptr;
            // An unknown column keeps its place as Unknown; leaving it out would move the targets
            // behind it onto the wrong values.
            targets.push_back(c ? ColumnKind(*c) : TSqlKind::Unknown);
        }
        // More values than targets are tolerated here: the surplus gets Unknown, which Assign lets
        // pass.
        auto target = [&](size_t i) { return i < targets.size() ? targets[i] : TSqlKind::Unknown; };
        // An empty scope, because a VALUES row cannot name columns.
        const TScope none;
        for (std::vector<TSqlExpr *> &row : s.Rows)
            for (size_t i = 0; i < row.size(); ++i) {
                Synth(row[i], none);
                Assign(target(i), row[i]);
            }
        if (!s.Query)
            return;
        Select(s.Query, nullptr);
        for (const TSqlCore &core : s.Query->Cores) {
            // The position runs on through the columns of a star: in "SELECT *, 1" over a table of
            // three columns, the 1 goes into the fourth target.
            size_t i = 0;
            for (const TSqlItem &item : core.Items) {
                if (item.Expr) {
                    Assign(target(i++), item.Expr);
                    continue;
                }
                // The columns of a star go in as they are stored.
                for (const TSqlColumnInfo &c : item.StarColumns) {
                    const TSqlKind into = target(i++);
                    // A star column has no expression that could be wrapped in a conversion. An
                    // amount may therefore only go into an amount column and a date into a date
                    // column; anything else that involves either is refused.
                    if ((IsStoredApart(c.Kind) || IsStoredApart(into)) &&
                        !(c.Kind == into || (IsDate(c.Kind) && IsDate(into))))
                        Fail("SELECT", item.First, item.Last,
                             QStringLiteral("%1 into %2").arg(Noun(c.Kind), Noun(into)));
                }
            }
        }
    }

    // -- kinds

    void UseParameter(const TSqlExpr *e, TSqlKind k) {
        // Parameters that begin with a question mark are not tracked, so their uses are not
        // compared and no kind is reported for them.
        if (e->Name.startsWith(QLatin1Char('?')))
            return;
        const TUse use = k == TSqlKind::Money ? TUse::Money : IsDate(k) ? TUse::Date : TUse::Plain;
        // The first character is dropped and the rest put in upper case, so :Day and :DAY are one
        // parameter.
        const QString key = SqlUpper(e->Name.mid(1));
        const auto it = FParameters.constFind(key);
        // The first use fixes how the value is bound, and a later one that differs cannot be
        // served by the same bound value.
        if (it != FParameters.constEnd() && *it != use) {
            auto noun = [](TUse u) {
                return u == TUse::Money  ? QStringLiteral("an amount")
                       : u == TUse::Date ? QStringLiteral("a date")
                                         : QStringLiteral("a plain value");
            };
            Fail(e, QStringLiteral("%1 is %2 here and %3 elsewhere")
                        .arg(e->Name, noun(use), noun(*it)));
        }
        FParameters.insert(key, use);
    }

    void StringInto(TSqlExpr *e, TSqlKind k) {
        // The token is read again from the source, without its quotes and outer spaces. For kinds
        // other than amounts and dates the literal stays as it was written.
        const QString text = SqlUnquoted(T[R.Sig[size_t(e->First)]]).trimmed();
        if (k == TSqlKind::Money) {
            Currency value;
            if (!Currency::TryFromString(text, value))
                Fail(e, QStringLiteral("'%1' is not an amount").arg(text));
            // An amount is stored as a whole number of ten-thousandths, so '12.5' becomes 125000.
            e->Replacement = QString::number(value.Raw());
            return;
        }
        if (!IsDate(k))
            return;
        if (text.compare(QLatin1String("TODAY"), Qt::CaseInsensitive) == 0) {
            // Left as a call, so that the day is taken when the statement runs and not when it is
            // translated.
            e->Replacement = QStringLiteral("kv_today()");
            return;
        }
        TDateTime day;
        if (TryParseFilterDate(text, day)) {
            // Seventeen significant digits are enough to give back the same double.
            e->Replacement = QString::number(day.Value(), 'g', 17);
            return;
        }
        // A text with the shape of a date, such as '99/99/2024', gets a message of its own that
        // says the date is invalid; another text is reported with the clause it stands in.
        static const QRegularExpression dateLike(QStringLiteral("^\\d{1,4}[/-]\\d{1,2}[/-]\\d"));
        if (dateLike.match(text).hasMatch())
            throw EROException(QStringLiteral("'%1' is not a valid date").arg(text));
        Fail(e, QStringLiteral("'%1' is not a date").arg(text));
    }

    // A + or - of literals and parameters at a date: one side is the date, the other days.
    void PushDateSum(TSqlExpr *e, TSqlKind k) {
        // Of two open sides, the number literal is the days. ":D + 30" and "30 + :D" make :D a
        // date, while "30 - :D" and ":A + :B" are refused. Two literals, as in 1 + 2, are left
        // alone and count as a day number.
        TSqlExpr *l = e->Args[0];
        TSqlExpr *r = e->Args[1];
        const bool leftDays = IsNumberLiteral(l);
        const bool rightDays = IsNumberLiteral(r);
        if (leftDays && rightDays)
            return;
        if (rightDays) {
            Push(l, k);
            Push(r, TSqlKind::Integer);
        } else if (leftDays && e->Name == QLatin1String("+")) {
            Push(r, k);
            Push(l, TSqlKind::Integer);
        } else {
            Fail(e, QStringLiteral("which side is the date is not clear"));
        }
    }

    // What is subtracted from the date in a date difference still open.
    static const TSqlExpr *PendingRight(const TSqlExpr *e) {
        // Only a subtraction starts a pending difference, and only parentheses and COLLATE hand it
        // on, so following the first argument always reaches it.
        while (e->Type != TExprType::Binary)
            e = e->Args[0];
        return e->Args[1];
    }

    [[noreturn]] void FailPending(const TSqlExpr *at, const TSqlExpr *pending) const {
        const TSqlExpr *right = PendingRight(pending);
        Fail(at, QStringLiteral("%1 may be a date or a number of days")
                     .arg(Text(right->First, right->Last)));
    }

    // Date minus days is a date, date minus date whole days; the context has told which.
    void ResolvePending(TSqlExpr *e, TSqlKind k) {
        // Called from Push, which has already closed the node. With "Day - :P" meeting a date, :P
        // is a number of days and the result keeps the kind of Day; meeting a number, :P is a date
        // and the result is a count of days.
        e->Pending = false;
        // Parentheses or COLLATE around the difference: the inner node is settled first and its
        // kind taken over, since that may differ from k. If the inner node was settled before, the
        // push does nothing and only the kind is copied.
        if (e->Type != TExprType::Binary) {
            Push(e->Args[0], k);
            e->Kind = e->Args[0]->Kind;
            return;
        }
        TSqlExpr *days = e->Args[1];
        const TSqlKind date = e->Args[0]->Kind;
        if (IsDate(k)) {
            Push(days, TSqlKind::Integer);
            e->Kind = date;
        } else if (IsNumeric(k)) {
            Push(days, TSqlKind::Date);
            e->Kind = Difference(e, date, TSqlKind::Date);
        } else {
            Fail(e, QStringLiteral("a date difference cannot be %1").arg(Noun(k)));
        }
    }

    // Gives an open node the kind of what it meets.
    void Push(TSqlExpr *e, TSqlKind k) {
        // A closed node keeps its kind, and Unknown or NULL decides nothing, so the node stays
        // open for a better context. Closing it before going down means that a second push cannot
        // convert the same literal again.
        if (!e->Open || k == TSqlKind::Unknown || k == TSqlKind::Null)
            return;
        e->Open = false;
        if (e->Pending) {
            ResolvePending(e, k);
            return;
        }
        switch (e->Type) {
        case TExprType::Number:
            // "Price > 10" becomes "Price > 100000", in the stored ten-thousandths. Other kinds
            // leave a number as it is written.
            if (k == TSqlKind::Money) {
                const QString text = T[R.Sig[size_t(e->First)]].Text.toString();
                Currency value;
                if (!Currency::TryFromString(text, value))
                    Fail(e, QStringLiteral("%1 is not an amount").arg(text));
                e->Replacement = QString::number(value.Raw());
            }
            break;
        case TExprType::String:
            StringInto(e, k);
            break;
        case TExprType::Parameter:
            UseParameter(e, k);
            break;
        // The sign stays in the text and the kind goes to the operand, so -10 beside an amount
        // becomes -100000.
        case TExprType::Unary:
            if (IsDate(k))
                Fail(e, QStringLiteral("a date cannot be negative"));
            Push(e->Args[0], k);
            break;
        case TExprType::Parens:
        case TExprType::Collate:
            Push(e->Args[0], k);
            break;
        case TExprType::Binary:
            // For other kinds both sides take k: ":A + 5" beside an amount makes :A an amount and
            // 5 its stored form. With a date only one side can be the date.
            if (IsDate(k))
                PushDateSum(e, k);
            else
                for (TSqlExpr *a : e->Args)
                    Push(a, k);
            break;
        case TExprType::Case:
            for (TSqlExpr *a : CaseResults(e))
                Push(a, k);
            break;
        case TExprType::Function:
            // The first argument of IIF is the condition and has no part in the kind of the
            // result.
            for (size_t i = e->Name == QLatin1String("IIF") ? 1 : 0; i < e->Args.size(); ++i)
                Push(e->Args[i], k);
            break;
        case TExprType::Subquery:
            // A scalar subquery gives its first column, so that column takes the kind in every
            // arm. The recorded column is changed too, to agree with the expression.
            for (TSqlCore &core : e->Query->Cores)
                if (!core.Items.empty() && core.Items.front().Expr)
                    Push(core.Items.front().Expr, k);
            if (!e->Query->Columns.empty())
                e->Query->Columns.front().Kind = k;
            break;
        default:
            break;
        }
        e->Kind = k;
    }

    // For closed values only: a column or a computed number is converted when the statement runs,
    // whereas a literal gets its stored form in Push.
    void ToMoney(TSqlExpr *e) {
        e->Wraps.emplace_back(QStringLiteral("kv_money("), QStringLiteral(")"));
        e->Kind = TSqlKind::Money;
    }

    // The kind two closed kinds meet in; fails where they cannot meet.
    TSqlKind Meet(TSqlKind a, TSqlKind b, const TSqlExpr *at) const {
        // Equal kinds stay and NULL gives way to the other. An amount meets only numbers, and a
        // date meets dates or numbers, the latter read as day numbers. Integer and Float give
        // Float. Other mixtures, such as Text and Integer, are Unknown and left to SQLite's own
        // comparison rules.
        if (a == b)
            return a;
        if (a == TSqlKind::Null)
            return b;
        if (b == TSqlKind::Null)
            return a;
        auto refuse = [&] {
            Fail(at, QStringLiteral("%1 and %2 do not match").arg(Noun(a), Noun(b)));
        };
        if (a == TSqlKind::Money || b == TSqlKind::Money) {
            if (!IsNumeric(a == TSqlKind::Money ? b : a))
                refuse();
            return TSqlKind::Money;
        }
        if (IsDate(a) || IsDate(b)) {
            const TSqlKind other = IsDate(a) ? b : a;
            if (IsDate(other))
                return TSqlKind::DateTime;
            if (!IsNumeric(other))
                refuse();
            return IsDate(a) ? a : b;
        }
        if (IsNumeric(a) && IsNumeric(b))
            return a == TSqlKind::Float || b == TSqlKind::Float ? TSqlKind::Float
                                                                : TSqlKind::Integer;
        return TSqlKind::Unknown;
    }

    // Values that meet (the sides of a comparison, BETWEEN, IN, the results of CASE and
    // COALESCE, the arms of a UNION): their kind. The open ones take it; a number meeting an
    // amount becomes one.
    TSqlKind UnifyAll(std::initializer_list<TSqlExpr *> list, const TSqlExpr *at) {
        return Unify(list, at);
    }
    TSqlKind UnifyAll(const std::vector<TSqlExpr *> &list, const TSqlExpr *at) {
        return Unify(list, at);
    }
    template <class TList> TSqlKind Unify(const TList &list, const TSqlExpr *at) {
        bool any = false;
        TSqlKind kind = TSqlKind::Null;
        // First the closed values alone decide the common kind; the open ones must not take part,
        // as they are about to receive it.
        for (const TSqlExpr *e : list)
            if (!e->Open) {
                kind = any ? Meet(kind, e->Kind, at) : e->Kind;
                any = true;
            }
        if (!any || kind == TSqlKind::Null) {
            // Only literals and parameters: a date difference still open takes the kind of a
            // literal beside it.
            TSqlExpr *pending = nullptr;
            for (TSqlExpr *e : list)
                if (e->Pending)
                    pending = e;
            // "Day - :P > 30" meets a number, so :P is a date and the result is days. "Day - :P >
            // '2024-01-01'" meets a text, read as a date, so :P is days. The first literal in the
            // list decides for all.
            if (pending)
                for (TSqlExpr *e : list)
                    if (e->Type == TExprType::Number || e->Type == TExprType::String) {
                        const TSqlKind k = e->Type == TExprType::Number ? e->Kind : TSqlKind::Date;
                        for (TSqlExpr *other : list)
                            Push(other, k);
                        return k;
                    }
            // Nothing here fixes a kind. A kind the values share is reported but the nodes stay
            // open, so that an outer context can still give them another.
            TSqlKind open = TSqlKind::Null;
            for (const TSqlExpr *e : list)
                open = open == TSqlKind::Null ? e->Kind
                       : open == e->Kind      ? open
                                              : TSqlKind::Unknown;
            return open;
        }
        // In "Price = Qty" the integer Qty becomes kv_money(Qty). Only numbers beside an amount
        // are wrapped; dates and day numbers compare as they are.
        for (TSqlExpr *e : list) {
            if (e->Open)
                Push(e, kind);
            else if (kind == TSqlKind::Money && IsNumeric(e->Kind))
                ToMoney(e);
        }
        return kind;
    }

    // A closed value as a number or a text: an amount is its amount (not its ten-thousandths)
    // or its text; a date is its day number. False where it cannot be one.
    static bool ToPlain(TSqlExpr *v, TSqlKind target) {
        // May add a wrap to v: an amount going to a number or truth value gets kv_money_number,
        // one going to a text gets kv_money_text. A date needs no wrap as a number, but has no
        // text form here and gives false.
        const bool number = IsNumeric(target) || target == TSqlKind::Boolean;
        if (v->Kind == TSqlKind::Money && (number || target == TSqlKind::Text)) {
            v->Wraps.emplace_back(number ? QStringLiteral("kv_money_number(")
                                         : QStringLiteral("kv_money_text("),
                                  QStringLiteral(")"));
            return true;
        }
        return !IsStoredApart(v->Kind) || (IsDate(v->Kind) && number);
    }

    // A value going into a column of the kind.
    void Assign(TSqlKind target, TSqlExpr *v) {
        // Nothing is known about the target, so the value goes in as it stands, even an amount or
        // a date.
        if (target == TSqlKind::Unknown)
            return;
        if (v->Open) {
            Push(v, target);
            return;
        }
        const TSqlKind k = v->Kind;
        // Date and DateTime go into each other's columns unchanged; the time of day is not cut
        // off.
        if (k == TSqlKind::Null || k == target || (IsDate(k) && IsDate(target)))
            return;
        auto refuse = [&] {
            Fail(v, QStringLiteral("%1 cannot go into %2 column")
                        .arg(Noun(k), Noun(target).replace(QLatin1String("a date and time"),
                                                           QLatin1String("a date"))));
        };
        switch (target) {
        case TSqlKind::Money:
            if (!IsNumeric(k))
                refuse();
            ToMoney(v);
            return;
        case TSqlKind::Date:
        case TSqlKind::DateTime:
            // A number going into a date column is taken as a day number and needs no conversion.
            if (!IsNumeric(k))
                refuse();
            return;
        default:
            if (!ToPlain(v, target))
                refuse();
            return;
        }
    }

    // The arguments are laid out as base, then pairs of WHEN and THEN, then ELSE, the base and
    // ELSE being optional. "CASE x WHEN 1 THEN a WHEN 2 THEN b ELSE c END" has x, 1, a, 2, b, c:
    // end is 5, the loop takes places 2 and 4, and c is added after it.
    std::vector<TSqlExpr *> CaseResults(const TSqlExpr *e) const {
        std::vector<TSqlExpr *> results;
        const size_t end = e->Args.size() - (e->HasElse ? 1 : 0);
        for (size_t i = e->HasBase ? 2 : 1; i < end; i += 2)
            results.push_back(e->Args[i]);
        if (e->HasElse)
            results.push_back(e->Args.back());
        return results;
    }

    // Date minus date: whole days between two dates, days and a fraction otherwise.
    static TSqlKind Difference(TSqlExpr *e, TSqlKind a, TSqlKind b) {
        // Adds the cast to the node as well as giving the kind, so it must run once for each
        // difference. The cast yields an integer even where the day numbers are held as reals.
        // With a time on either side the fraction counts and no cast is added.
        if (a == TSqlKind::Date && b == TSqlKind::Date) {
            e->Wraps.emplace_back(QStringLiteral("CAST("), QStringLiteral(" AS INTEGER)"));
            return TSqlKind::Integer;
        }
        return TSqlKind::Float;
    }

    void SetKind(TSqlExpr *e, TSqlKind k, bool open = false) {
        e->Kind = k;
        e->Open = open;
    }

    // Types the tree from the leaves up: the arguments first, then the node from their kinds. It
    // may be run only once for a node, because the wraps are appended and a second run would
    // convert a value twice. The query of an IN or EXISTS is typed here, that of a scalar subquery
    // in its own case below.
    TSqlKind Synth(TSqlExpr *e, const TScope &scope) {
        for (TSqlExpr *a : e->Args)
            Synth(a, scope);
        for (TSqlExpr *w : e->Window)
            Synth(w, scope);
        if (e->Query && e->Type != TExprType::Subquery)
            Select(e->Query, &scope);
        switch (e->Type) {
        case TExprType::Number: {
            const QStringView text = T[R.Sig[size_t(e->First)]].Text;
            // Hexadecimal is told apart first, since the E in 0x1E is a digit and not an exponent.
            // 0x1E is an integer, 1e3 a float.
            const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
            const bool real = !hex && (text.contains(QLatin1Char('.')) ||
                                       text.contains(QLatin1Char('e'), Qt::CaseInsensitive));
            SetKind(e, real ? TSqlKind::Float : TSqlKind::Integer, true);
            break;
        }
        case TExprType::String:
            SetKind(e, TSqlKind::Text, true);
            break;
        case TExprType::Null:
            SetKind(e, TSqlKind::Null, true);
            break;
        case TExprType::Parameter:
            // Open and of no kind yet; what the parameter meets will decide both its kind and how
            // it is bound.
            SetKind(e, TSqlKind::Unknown, true);
            break;
        case TExprType::Blob:
            SetKind(e, TSqlKind::Blob);
            break;
        case TExprType::Boolean:
            SetKind(e, TSqlKind::Boolean);
            break;
        case TExprType::Keyword:
            if (e->Name == QLatin1String("CURRENT_DATE")) {
                // SQLite's own CURRENT_DATE is a text, which would not compare with stored day
                // numbers.
                e->Replacement = QStringLiteral("kv_today()");
                SetKind(e, TSqlKind::Date);
            } else if (e->Name == QLatin1String("CURRENT_TIMESTAMP")) {
                e->Replacement = QStringLiteral("kv_now()");
                SetKind(e, TSqlKind::DateTime);
            } else {
                SetKind(e, TSqlKind::Text);
            }
            break;
        case TExprType::Column:
            SetKind(e, Resolve(e, scope));
            break;
        case TExprType::Parens:
        case TExprType::Collate:
            // Openness and a pending difference pass through, so that a kind pushed from outside
            // reaches the inner node.
            SetKind(e, e->Args[0]->Kind, e->Args[0]->Open);
            e->Pending = e->Args[0]->Pending;
            break;
        case TExprType::Row:
            SetKind(e, TSqlKind::Unknown);
            break;
        case TExprType::Unary:
            Unary(e);
            break;
        case TExprType::Binary:
            Binary(e);
            break;
        case TExprType::Function:
            Function(e);
            break;
        case TExprType::Case: {
            if (e->HasBase) {
                // With a base, each WHEN value is compared with it, so they must share a kind.
                // Without one the WHEN parts are conditions, typed on their own.
                std::vector<TSqlExpr *> tested{e->Args[0]};
                const size_t end = e->Args.size() - (e->HasElse ? 1 : 0);
                for (size_t i = 1; i < end; i += 2)
                    tested.push_back(e->Args[i]);
                UnifyAll(tested, e);
            }
            const std::vector<TSqlExpr *> results = CaseResults(e);
            const TSqlKind k = UnifyAll(results, e);
            // One closed result closes the whole CASE, since the others have already taken its
            // kind.
            SetKind(e, k, std::all_of(results.begin(), results.end(), [](const TSqlExpr *r) {
                        return r->Open;
                    }));
            break;
        }
        case TExprType::Cast:
            Cast(e);
            break;
        case TExprType::Subquery: {
            Select(e->Query, &scope);
            const std::vector<TSqlColumnInfo> &columns = e->Query->Columns;
            bool open = true;
            // The subquery is open only if the first item of every arm is, as in "(SELECT :P)"; a
            // star there closes it.
            for (const TSqlCore &core : e->Query->Cores)
                open = open && !core.Items.empty() && core.Items.front().Expr &&
                       core.Items.front().Expr->Open;
            SetKind(e, columns.empty() ? TSqlKind::Unknown : columns.front().Kind, open);
            break;
        }
        case TExprType::IsNull:
            // Whether a parameter is NULL does not depend on its kind, so this use is exempt from
            // the final check in Run.
            e->Args[0]->NullTest = e->Args[0]->Type == TExprType::Parameter;
            SetKind(e, TSqlKind::Boolean);
            break;
        case TExprType::Exists:
            SetKind(e, TSqlKind::Boolean);
            break;
        case TExprType::In: {
            // A copy, because the first items of the subquery's arms are added for the comparison
            // and must not become arguments of the node. "Price IN (5, 10)" turns both literals
            // into stored amounts.
            std::vector<TSqlExpr *> values = e->Args;
            if (e->Query)
                for (TSqlCore &core : e->Query->Cores)
                    if (!core.Items.empty() && core.Items.front().Expr)
                        values.push_back(core.Items.front().Expr);
            UnifyAll(values, e);
            SetKind(e, TSqlKind::Boolean);
            break;
        }
        case TExprType::Between:
            UnifyAll(e->Args, e);
            SetKind(e, TSqlKind::Boolean);
            break;
        case TExprType::Like:
            // LIKE would match against the stored digits, so amounts and dates are refused. Open
            // operands are not pushed; a parameter that is a date elsewhere is then caught by the
            // final check in Run.
            for (const TSqlExpr *a : e->Args)
                if (!a->Open && IsStoredApart(a->Kind))
                    Fail(e, Noun(a->Kind) + QStringLiteral(" in ") + e->Name);
            SetKind(e, TSqlKind::Boolean);
            break;
        }
        return e->Kind;
    }

    void Unary(TSqlExpr *e) {
        TSqlExpr *a = e->Args[0];
        if (e->Name == QLatin1String("NOT")) {
            SetKind(e, TSqlKind::Boolean);
        } else if (e->Name == QLatin1String("~")) {
            if (!a->Open && IsStoredApart(a->Kind))
                Fail(e, QStringLiteral("~ ") + Noun(a->Kind));
            SetKind(e, TSqlKind::Integer);
        } else {
            if (!a->Open && IsDate(a->Kind) && e->Name == QLatin1String("-"))
                Fail(e, QStringLiteral("a date cannot be negative"));
            // A sign before an undecided difference gives no hint which reading is meant, and it
            // could not be passed on to one.
            if (a->Pending)
                FailPending(e, a);
            SetKind(e, a->Kind, a->Open);
        }
    }

    void Binary(TSqlExpr *e) {
        TSqlExpr *l = e->Args[0];
        TSqlExpr *r = e->Args[1];
        const QString &op = e->Name;
        if (op == QLatin1String("AND") || op == QLatin1String("OR")) {
            SetKind(e, TSqlKind::Boolean);
        } else if (op == QLatin1String("+") || op == QLatin1String("-")) {
            Additive(e);
        } else if (op == QLatin1String("*") || op == QLatin1String("/") ||
                   op == QLatin1String("%")) {
            Multiplicative(e);
        } else if (op == QLatin1String("||")) {
            // Amounts are joined by their text and not their stored number. Dates are refused, as
            // they would show up as day numbers.
            for (TSqlExpr *a : e->Args) {
                if (a->Open)
                    Push(a, TSqlKind::Text);
                else if (a->Kind == TSqlKind::Money)
                    a->Wraps.emplace_back(QStringLiteral("kv_money_text("), QStringLiteral(")"));
                else if (IsDate(a->Kind))
                    FailOperator(e);
            }
            SetKind(e, TSqlKind::Text);
        } else if (op == QLatin1String("&") || op == QLatin1String("|") ||
                   op == QLatin1String("<<") || op == QLatin1String(">>")) {
            if ((!l->Open && IsStoredApart(l->Kind)) || (!r->Open && IsStoredApart(r->Kind)))
                FailOperator(e);
            SetKind(e, TSqlKind::Integer);
        } else {
            // A comparison: =, ==, <>, !=, <, >, <=, >=, IS, IS NOT.
            if (l->Type == TExprType::Row && r->Type == TExprType::Row &&
                l->Args.size() == r->Args.size())
                for (size_t i = 0; i < l->Args.size(); ++i)
                    UnifyAll({l->Args[i], r->Args[i]}, e);
            else
                UnifyAll({l, r}, e);
            // Comparing a parameter with a literal NULL is a null test as well, whichever side it
            // stands on.
            for (TSqlExpr *x : {l, r})
                if (x->Type == TExprType::Parameter && (x == l ? r : l)->Type == TExprType::Null)
                    x->NullTest = true;
            SetKind(e, TSqlKind::Boolean);
        }
    }

    // Handles the cases from least to most known: a pending operand, both sides open, one side
    // open, both closed. An open side takes its meaning from the closed one, and the operator
    // tells whether a date meets days or another date.
    void Additive(TSqlExpr *e) {
        TSqlExpr *l = e->Args[0];
        TSqlExpr *r = e->Args[1];
        const bool minus = e->Name == QLatin1String("-");
        // In "(Day - :P) + 1" the added number fits a date as well as a count of days, so it
        // cannot decide.
        if (l->Pending || r->Pending)
            FailPending(e, l->Pending ? l : r);
        // The sum stays open and keeps a numeric kind only if both sides have one or either is a
        // float; Push later divides the final kind between them.
        if (l->Open && r->Open) {
            SetKind(e,
                    l->Kind == TSqlKind::Float || r->Kind == TSqlKind::Float ? TSqlKind::Float
                    : l->Kind == TSqlKind::Integer && r->Kind == TSqlKind::Integer
                        ? TSqlKind::Integer
                        : TSqlKind::Unknown,
                    true);
            return;
        }
        if (l->Open || r->Open) {
            TSqlExpr *open = l->Open ? l : r;
            const TSqlKind k = (l->Open ? r : l)->Kind;
            const bool dateLeft = !l->Open;
            if (k == TSqlKind::Money) {
                // "Price + 5" becomes "Price + 50000": both sides must be in stored units before
                // they are added.
                Push(open, TSqlKind::Money);
                SetKind(e, TSqlKind::Money);
            } else if (IsDate(k)) {
                // "Day + 0.5" falls within a day, so the result is a date with a time.
                const TSqlKind withFraction =
                    open->Kind == TSqlKind::Float && IsNumberLiteral(open) ? TSqlKind::DateTime : k;
                if (open->Type == TExprType::Null) {
                    SetKind(e, k);
                } else if (!minus) {
                    if (open->Type == TExprType::String)
                        Fail(e, Noun(k) + QStringLiteral(" + a text"));
                    // Days are pushed as an integer, which leaves a literal as written and marks a
                    // parameter as plain.
                    Push(open, TSqlKind::Integer);
                    SetKind(e, withFraction);
                } else if (dateLeft) {
                    // A text subtracted from a date can only be another date, so the result is a
                    // number of days.
                    if (open->Type == TExprType::String) {
                        Push(open, TSqlKind::Date);
                        SetKind(e, Difference(e, k, TSqlKind::Date));
                    } else if (IsNumberLiteral(open)) {
                        Push(open, TSqlKind::Integer);
                        SetKind(e, withFraction);
                    } else {
                        // A parameter: a date, or days; what the difference meets decides.
                        SetKind(e, k, true);
                        e->Pending = true;
                    }
                } else {
                    // Here the date is on the right of the minus. A number in front of it has no
                    // meaning, so the open side must itself be a date.
                    if (IsNumberLiteral(open))
                        Fail(e, QStringLiteral("a number - ") + Noun(k));
                    Push(open, TSqlKind::Date);
                    SetKind(e, Difference(e, TSqlKind::Date, k));
                }
            } else if (IsNumeric(k)) {
                Push(open, k);
                SetKind(e, open->Kind == TSqlKind::Float ? TSqlKind::Float : k);
            } else {
                SetKind(e, TSqlKind::Unknown);
            }
            return;
        }
        const TSqlKind a = l->Kind;
        const TSqlKind b = r->Kind;
        // The result is NULL when it runs; the other side's kind is kept so that the context is
        // still checked against it.
        if (a == TSqlKind::Null || b == TSqlKind::Null) {
            SetKind(e, a == TSqlKind::Null ? b : a);
        } else if (a == TSqlKind::Money || b == TSqlKind::Money) {
            TSqlExpr *other = a == TSqlKind::Money ? r : l;
            if (other->Kind != TSqlKind::Money) {
                if (!IsNumeric(other->Kind))
                    FailOperator(e);
                // "Price + Qty" becomes "Price + kv_money(Qty)", so that both are in stored units.
                ToMoney(other);
            }
            SetKind(e, TSqlKind::Money);
        } else if (IsDate(a) || IsDate(b)) {
            if (IsDate(a) && IsDate(b)) {
                if (!minus)
                    FailOperator(e);
                SetKind(e, Difference(e, a, b));
            } else if (IsDate(a) && IsNumeric(b)) {
                // Whole days keep the kind of the date, while a float may carry part of a day and
                // gives DateTime. The same holds below with the number in front, but only for a
                // plus.
                SetKind(e, b == TSqlKind::Float ? TSqlKind::DateTime : a);
            } else if (!minus && IsNumeric(a)) {
                SetKind(e, a == TSqlKind::Float ? TSqlKind::DateTime : b);
            } else {
                FailOperator(e);
            }
        } else if (IsNumeric(a) && IsNumeric(b)) {
            SetKind(e, a == TSqlKind::Float || b == TSqlKind::Float ? TSqlKind::Float
                                                                    : TSqlKind::Integer);
        } else {
            SetKind(e, TSqlKind::Unknown);
        }
    }

    // A factor or divisor beside an amount: a plain number, never scaled.
    void Factor(TSqlExpr *e, TSqlExpr *factor) {
        if (factor->Open) {
            if (factor->Type == TExprType::String)
                Fail(e, QStringLiteral("a text as a factor of an amount"));
            // Float leaves a literal as written: in "Price * 2" the 2 must not become 20000, or
            // the product would be scaled twice.
            Push(factor, TSqlKind::Float);
        } else if (!IsNumeric(factor->Kind) && factor->Kind != TSqlKind::Null) {
            FailOperator(e);
        }
    }

    // The order of the tests matters: pending differences become numbers first, then dates and
    // amounts under % are refused, then the amount cases are taken, and only what has no amount
    // left is typed as plain arithmetic.
    void Multiplicative(TSqlExpr *e) {
        TSqlExpr *l = e->Args[0];
        TSqlExpr *r = e->Args[1];
        // A date difference times or divided by a number is days.
        for (TSqlExpr *a : e->Args)
            if (a->Pending)
                Push(a, TSqlKind::Float);
        const bool leftMoney = !l->Open && l->Kind == TSqlKind::Money;
        const bool rightMoney = !r->Open && r->Kind == TSqlKind::Money;
        const QString &op = e->Name;
        if ((!l->Open && IsDate(l->Kind)) || (!r->Open && IsDate(r->Kind)) ||
            (op == QLatin1String("%") && (leftMoney || rightMoney)))
            FailOperator(e);
        if (op == QLatin1String("*") && (leftMoney || rightMoney)) {
            if (leftMoney && rightMoney)
                FailOperator(e);
            Factor(e, leftMoney ? r : l);
            // Emit turns the operator into a comma and leaves the operands where they stand, so a
            // separate function serves each order: kv_money_mul(Price, 2) but kv_mul_money(2,
            // Price).
            e->Call = leftMoney ? "kv_money_mul" : "kv_mul_money";
            SetKind(e, TSqlKind::Money);
            return;
        }
        if (op == QLatin1String("/") && leftMoney) {
            if (rightMoney) {
                // An amount divided by an amount is a plain number, since the unit cancels out.
                e->Call = "kv_ratio";
                SetKind(e, TSqlKind::Float);
                return;
            }
            Factor(e, r);
            e->Call = "kv_money_div";
            SetKind(e, TSqlKind::Money);
            return;
        }
        // A number divided by an amount has no kind that could be given to it.
        if (rightMoney)
            FailOperator(e);
        // Literals and parameters beside a number are plain numbers.
        for (TSqlExpr *x : e->Args)
            if (x->Open)
                Push(x, x->Kind == TSqlKind::Integer ? TSqlKind::Integer : TSqlKind::Float);
        const TSqlKind a = l->Kind;
        const TSqlKind b = r->Kind;
        if (op == QLatin1String("%"))
            SetKind(e, TSqlKind::Integer);
        else if (a == TSqlKind::Float || b == TSqlKind::Float)
            SetKind(e, TSqlKind::Float);
        else if ((a == TSqlKind::Integer || a == TSqlKind::Boolean) &&
                 (b == TSqlKind::Integer || b == TSqlKind::Boolean))
            SetKind(e, TSqlKind::Integer);
        else
            SetKind(e, TSqlKind::Unknown);
    }

    // Arguments whose amounts or dates no function of that name takes.
    void RefuseStoredApart(const TSqlExpr *e) const {
        // Open arguments pass, as they have no stored form yet.
        for (const TSqlExpr *a : e->Args)
            if (!a->Open && IsStoredApart(a->Kind))
                Fail(e, QStringLiteral("the function %1 of %2").arg(e->Name, Noun(a->Kind)));
    }

    // Names are compared exactly with upper-case literals. Aggregates keep or convert the kind of
    // their argument, the choosing functions unify theirs, and a function not listed refuses
    // amounts and dates.
    void Function(TSqlExpr *e) {
        const QString &f = e->Name;
        std::vector<TSqlExpr *> &args = e->Args;
        auto is = [&](std::initializer_list<const char *> names) {
            for (const char *name : names)
                if (f == QLatin1String(name))
                    return true;
            return false;
        };
        TSqlExpr *a = args.empty() ? nullptr : args.front();
        const TSqlKind k = a ? a->Kind : TSqlKind::Unknown;
        if (is({"COUNT"})) {
            SetKind(e, TSqlKind::Integer);
        } else if (is({"SUM", "TOTAL"}) && args.size() == 1) {
            if (IsDate(k))
                Fail(e, QStringLiteral("a sum of dates"));
            SetKind(e, k == TSqlKind::Money                                  ? TSqlKind::Money
                       : f == QLatin1String("TOTAL") || k == TSqlKind::Float ? TSqlKind::Float
                       : IsNumeric(k)                                        ? TSqlKind::Integer
                                                                             : TSqlKind::Unknown);
        } else if (is({"AVG"}) && args.size() == 1) {
            // For an amount the function itself is exchanged for one that gives an amount; the
            // argument stays as stored.
            if (k == TSqlKind::Money && !a->Open)
                e->Replacement = QStringLiteral("kv_money_avg");
            // The mean of dates may fall between two days, hence a date with a time.
            SetKind(e, k == TSqlKind::Money ? TSqlKind::Money
                       : IsDate(k)          ? TSqlKind::DateTime
                                            : TSqlKind::Float);
        } else if (is({"MIN", "MAX", "ABS"}) && args.size() == 1) {
            if (f == QLatin1String("ABS") && !a->Open && IsDate(k))
                Fail(e, QStringLiteral("the function ABS of ") + Noun(k));
            if (a->Pending)
                FailPending(e, a);
            SetKind(e, k, a->Open);
        } else if (is({"MIN", "MAX", "COALESCE", "IFNULL", "NULLIF"}) && !args.empty()) {
            const TSqlKind unified = UnifyAll(args, e);
            // NULLIF returns its first argument, so its kind counts and not the common one. It is
            // read after the unification, which may have turned that argument into an amount.
            SetKind(
                e, f == QLatin1String("NULLIF") ? a->Kind : unified,
                std::all_of(args.begin(), args.end(), [](const TSqlExpr *x) { return x->Open; }));
        } else if (is({"IIF"}) && args.size() == 3) {
            const TSqlKind unified = UnifyAll({args[1], args[2]}, e);
            SetKind(e, unified, args[1]->Open && args[2]->Open);
        } else if (is({"ROUND"}) && !args.empty()) {
            // Rounding the stored number would round the ten-thousandths, so amounts use their own
            // function. Other values give a float, as SQLite's ROUND does.
            if (k == TSqlKind::Money && !a->Open) {
                e->Replacement = QStringLiteral("kv_money_round");
                if (args.size() > 1)
                    Push(args[1], TSqlKind::Integer);
                SetKind(e, TSqlKind::Money);
            } else {
                RefuseStoredApart(e);
                SetKind(e, TSqlKind::Float);
            }
        } else if (is({"YEAR", "MONTH", "DAY"})) {
            for (TSqlExpr *x : args) {
                // A literal or parameter becomes a date: YEAR('2024-05-01') passes a day number.
                // Closed values other than amounts go in as they are.
                if (x->Open)
                    Push(x, TSqlKind::Date);
                else if (x->Kind == TSqlKind::Money)
                    Fail(e, QStringLiteral("the function %1 of an amount").arg(f));
            }
            SetKind(e, TSqlKind::Integer);
        } else if (is({"GETDATE"})) {
            SetKind(e, TSqlKind::DateTime);
        } else if (is({"TYPEOF"})) {
            SetKind(e, TSqlKind::Text);
        } else if (is({"RANDOM", "CHANGES", "TOTAL_CHANGES", "LAST_INSERT_ROWID"})) {
            SetKind(e, TSqlKind::Integer);
        } else {
            // Text functions and those SQLite knows beside them see stored forms, not amounts
            // and dates; the rest is unknown.
            RefuseStoredApart(e);
            // DATE, TIME and DATETIME used as functions are SQLite's own and return texts, so they
            // count as Text and not as stored dates.
            if (is({"LENGTH", "INSTR", "UNICODE"}))
                SetKind(e, TSqlKind::Integer);
            else if (is({"JULIANDAY", "UNIXEPOCH"}))
                SetKind(e, TSqlKind::Float);
            else if (is({"UPPER",     "LOWER",    "TRIM",         "LTRIM",  "RTRIM",     "SUBSTR",
                         "SUBSTRING", "REPLACE",  "GROUP_CONCAT", "CHAR",   "HEX",       "QUOTE",
                         "PRINTF",    "FORMAT",   "SOUNDEX",      "CONCAT", "CONCAT_WS", "DATE",
                         "TIME",      "DATETIME", "STRFTIME"}))
                SetKind(e, TSqlKind::Text);
            else
                SetKind(e, TSqlKind::Unknown);
        }
    }

    void Cast(TSqlExpr *e) {
        TSqlExpr *a = e->Args[0];
        const TSqlKind target = KindOfDeclared(e->TypeName, TLocalColumnKind::Other);
        const TSqlKind k = a->Kind;
        auto refuse = [&] { Fail(e, Noun(k) + QStringLiteral(" as ") + Noun(target)); };
        if (a->Open) {
            // The literal or parameter takes the target's kind directly, so CAST('12.5' AS MONEY)
            // holds 125000. For a target of unknown kind it is treated as a text.
            Push(a, target == TSqlKind::Unknown ? TSqlKind::Text : target);
            SetKind(e, target);
            return;
        }
        switch (target) {
        case TSqlKind::Money:
            // The conversion is put inside the cast, around the argument, because a bare cast
            // would keep the number and not scale it.
            if (IsNumeric(k) || k == TSqlKind::Text)
                ToMoney(a);
            else if (k != TSqlKind::Money && k != TSqlKind::Null)
                refuse();
            break;
        case TSqlKind::Date:
        case TSqlKind::DateTime:
            if (k == TSqlKind::Text)
                a->Wraps.emplace_back(QStringLiteral("kv_date("), QStringLiteral(")"));
            else if (!IsDate(k) && !IsNumeric(k) && k != TSqlKind::Null)
                refuse();
            // Cuts the time off: a day number of 45000.75 becomes 45000. This wrap goes around the
            // whole CAST, whereas kv_date goes around its argument.
            if (target == TSqlKind::Date && k != TSqlKind::Date)
                e->Wraps.emplace_back(QStringLiteral("CAST("), QStringLiteral(" AS INTEGER)"));
            break;
        default:
            // Amounts become numbers or texts, dates become day numbers; a date cast to a text is
            // refused.
            if (!ToPlain(a, target))
                refuse();
            break;
        }
        SetKind(e, target);
    }

    // -- the text

    // What the translation does to one significant token.
    struct TEdit {
        // Written as prefix, then the replacement or the token itself, then suffix, so one token
        // can be changed and also carry parentheses for the expressions that begin or end at it.
        QString Prefix;
        QString Suffix;
        QString Replacement;
        bool Replaced = false;
        bool DropSpaceBefore = false;
    };

    // Collects the marks on the tree as edits to single tokens and then copies the tokens once,
    // applying the edits on the way. The tokens themselves are not changed, so error texts and
    // column names can still quote the original.
    QString Emit() const {
        // Few tokens change: the edits by token, in token order.
        std::map<int, TEdit> edits;
        std::vector<const TSqlExpr *> edited;
        for (const TSqlExpr *e : R.Exprs)
            if (!e->Replacement.isEmpty() || e->Call || !e->Wraps.empty())
                edited.push_back(e);
        // Inner nodes first, so that outer texts come around them.
        std::stable_sort(edited.begin(), edited.end(), [](const TSqlExpr *a, const TSqlExpr *b) {
            return a->Last - a->First < b->Last - b->First;
        });
        for (const TSqlExpr *e : edited) {
            if (!e->Replacement.isEmpty()) {
                // For a function only the name is replaced, at Op, and its arguments stay. Other
                // nodes are replaced at their first token.
                TEdit &edit = edits[e->Type == TExprType::Function ? e->Op : e->First];
                edit.Replacement = e->Replacement;
                edit.Replaced = true;
            }
            if (e->Call) {
                // Prefixes are prepended and suffixes appended, so whatever is added later lies
                // further out. With inner nodes handled first, "(Price * 2) || ''" gives
                // "kv_money_text((kv_money_mul(Price, 2))) || ''".
                edits[e->First].Prefix.prepend(QString::fromLatin1(e->Call) + QLatin1Char('('));
                // The operator becomes the comma between the arguments, and the space before it
                // goes: "Price * 2" becomes "kv_money_mul(Price, 2)".
                TEdit &op = edits[e->Op];
                op.Replacement = QStringLiteral(",");
                op.Replaced = true;
                op.DropSpaceBefore = true;
                edits[e->Last].Suffix.append(QLatin1Char(')'));
            }
            // Wraps come after the call of the same node, so they enclose it, and the first wrap
            // is the innermost.
            for (const auto &[before, after] : e->Wraps) {
                edits[e->First].Prefix.prepend(before);
                edits[e->Last].Suffix.append(after);
            }
        }
        // A result column keeps the name SQLite gave it before (the rows an INSERT takes
        // have none).
        std::vector<std::pair<int, QString>> names;
        for (const TSqlSelect *select : R.Selects) {
            if (select == R.Statement.Query && R.Statement.Type == TSqlStatement::TType::Insert)
                continue;
            // The first SELECT of a compound names its columns.
            for (const TSqlItem &item : select->Cores.front().Items) {
                if (!item.Expr || !item.Alias.isEmpty())
                    continue;
                // The first edit at or after the item's start tells whether anything inside the
                // item has changed. If so, SQLite would name the column after the new text; the
                // added alias keeps it, as in kv_money_mul(Price, 2) AS "Price * 2".
                const auto changed = edits.lower_bound(item.First);
                if (changed != edits.end() && changed->first <= item.Last)
                    names.emplace_back(item.Last,
                                       QStringLiteral(" AS ") +
                                           DoubleQuoted(item.Expr->Type == TExprType::Column
                                                            ? item.Expr->Name
                                                            : Text(item.First, item.Last)));
            }
        }
        // Added after all wraps, because AS must follow the last closing parenthesis of the
        // expression.
        for (const auto &[at, name] : names)
            edits[at].Suffix.append(name);
        if (edits.empty())
            return Joined(T);
        // The builder views the strings held in edits, which therefore must stay unchanged until
        // the text is returned.
        TTextBuilder text;
        auto next = edits.cbegin();
        size_t s = 0;
        for (int k = 0; k < int(T.size()); ++k) {
            const bool significant = s < R.Sig.size() && R.Sig[s] == k;
            const TEdit *edit = nullptr;
            // The edits are in token order, so one iterator follows along. An edit is also looked
            // up on the piece just before its token, since that piece may be the space to drop;
            // the iterator moves on only when the token itself is written.
            if (next != edits.cend() && s < R.Sig.size() && next->first == int(s) &&
                R.Sig[s] == (significant ? k : k + 1))
                edit = &next->second;
            if (!significant) {
                if (!(edit && edit->DropSpaceBefore && T[k].Type == TType::Space))
                    text.Add(T[k].Text);
                continue;
            }
            if (edit) {
                text.Add(edit->Prefix);
                text.Add(edit->Replaced ? QStringView(edit->Replacement) : T[k].Text);
                text.Add(edit->Suffix);
                ++next;
            } else {
                text.Add(T[k].Text);
            }
            ++s;
        }
        return text.Text();
    }

    TSqlTree &R;
    const TSqlPieces &T;
    const TLocalSchema &S;
    // Upper-case names without their leading character, each with the one use the statement makes
    // of it. Run reads it to settle pending differences and to report the kinds.
    QHash<QString, TUse> FParameters;
    mutable QHash<const TLocalColumn *, TSqlKind> FColumnKinds;
};

// Whether a statement that was not understood names an amount or a date: a money or date
// column of a table it names, or today.
bool NamesStoredApart(const TSqlTree &tree, const TSqlPieces &tokens, const TLocalSchema &schema) {
    // There is no tree to rely on, so every word that matches a table's name counts. The tables
    // are gathered in a pass of their own, because in "SELECT Price FROM T" the column comes
    // before its table.
    std::vector<const TLocalTable *> tables;
    for (int k : tree.Sig)
        if (tokens[k].Type == TType::Word || tokens[k].Type == TType::Identifier)
            if (const TLocalTable *t = schema.FindTable(SqlUnquoted(tokens[k])))
                tables.push_back(t);
    for (size_t i = 0; i < tree.Sig.size(); ++i) {
        const TSqlPiece &t = tokens[tree.Sig[i]];
        if (IsWord(t, "CURRENT_DATE") || IsWord(t, "CURRENT_TIMESTAMP") || IsWord(t, "GETDATE") ||
            (t.Type == TType::String &&
             SqlUnquoted(t).trimmed().compare(QLatin1String("TODAY"), Qt::CaseInsensitive) == 0))
            return true;
        if (t.Type != TType::Word && t.Type != TType::Identifier)
            continue;
        const QString name = SqlUnquoted(t);
        // The name alone is enough: a word that matches an amount or date column of any table
        // found counts, whatever its role in the statement.
        for (const TLocalTable *table : tables)
            if (const TLocalColumn *c = table->FindColumn(name))
                if (c->Kind != TLocalColumnKind::Other)
                    return true;
    }
    return false;
}

TLegacyStatement TranslateStatement(const TSqlPieces &tokens, const TLocalSchema &schema) {
    TLegacyStatement statement;
    TSqlTree tree;
    TSqlParseFailure failure;
    if (!ParseSqlStatement(tokens, tree, failure)) {
        // A statement the parser rejects may still be good SQLite, so it goes through unchanged
        // and SQLite judges it. It is refused only if it names an amount or a date, which would
        // then be used in stored form without notice.
        if (NamesStoredApart(tree, tokens, schema)) {
            const int n = int(tree.Sig.size());
            QString near;
            // Quotes up to four tokens from where the parser stopped, starting at the last token
            // if it stopped at the end.
            for (int i = std::min(failure.Token, n - 1); i < std::min(failure.Token + 4, n); ++i) {
                if (!near.isEmpty())
                    near += QLatin1Char(' ');
                near += tokens[tree.Sig[size_t(i)]].Text;
            }
            throw EROException(
                QStringLiteral("Cannot translate the %1 clause near \"%2\": the statement is "
                               "not understood")
                    .arg(*failure.Clause ? QString::fromLatin1(failure.Clause)
                                         : tokens[tree.Sig.front()].Text.toString().toUpper(),
                         near));
        }
        statement.SQL = Joined(tokens);
        return statement;
    }
    // Statements of other types have nothing to type; they go out as they came, with no kinds
    // reported.
    if (tree.Statement.Type == TSqlStatement::TType::Other) {
        statement.SQL = Joined(tokens);
        return statement;
    }
    TSqlTranslation(tree, tokens, schema).Run(statement);
    return statement;
}

} // namespace

// Spaces and comments are returned as tokens too, so a caller that wants only words must filter by
// type.
QList<TSqlToken> SqlTokenize(const QString &sql) {
    QList<TSqlToken> out;
    const TSqlPieces pieces = SqlPieces(sql);
    out.reserve(qsizetype(pieces.size()));
    for (const TSqlPiece &p : pieces)
        out.append(TSqlToken{p.Type, SqlText(p.Text)});
    return out;
}

// Gives one result for each statement that holds more than spaces and comments, in the order of
// the text, without the semicolons: "A; ;B" gives two. Only symbol tokens split, so a semicolon
// inside a string or a comment does not. An exception in any statement ends the whole call with no
// result.
std::vector<TLegacyStatement> PrepareLegacySql(const QString &sql, const TLocalSchema &schema) {
    // The pieces view the text, which outlives them.
    TSqlPieces pieces = SqlPieces(sql);
    // Where each statement ends (a semicolon, or the end).
    std::vector<size_t> ends;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].Type == TType::Symbol && pieces[i].Text == QLatin1String(";"))
            ends.push_back(i);
    // The end of the text closes the last statement, so the list is never empty.
    ends.push_back(pieces.size());
    std::vector<TLegacyStatement> result;
    size_t from = 0;
    for (const size_t end : ends) {
        const bool blank = std::all_of(
            pieces.cbegin() + qsizetype(from), pieces.cbegin() + qsizetype(end),
            [](const TSqlPiece &t) { return t.Type == TType::Space || t.Type == TType::Comment; });
        if (!blank) {
            // Without a semicolon there is a single pass, and the pieces can be moved instead of
            // copied because nothing reads them afterwards.
            TSqlPieces statement = ends.size() == 1 ? std::move(pieces)
                                                    : TSqlPieces(pieces.cbegin() + qsizetype(from),
                                                                 pieces.cbegin() + qsizetype(end));
            RewriteGrammar(statement);
            result.push_back(TranslateStatement(statement, schema));
        }
        from = end + 1;
    }
    return result;
}

// Looks for DROP TABLE, or for a DROP within an ALTER TABLE statement. DROP INDEX and DELETE do
// not count.
bool SqlDropsData(const QString &script) {
    QStringList words;
    for (const TSqlToken &t : SqlTokenize(script)) {
        // Only plain words and semicolons are kept. A DROP TABLE within a string or a comment is
        // thus not seen, while a comment between the two words does not hide them.
        if (t.Type == TType::Word)
            words << t.Text.toUpper();
        else if (t.Type == TType::Symbol && t.Text == QLatin1String(";"))
            words << QStringLiteral(";");
    }
    // Holds from ALTER TABLE to the next semicolon, so "ALTER TABLE T DROP COLUMN X" is found with
    // the table's name in between, and a DROP in a later statement is not blamed on it.
    bool inAlterTable = false;
    for (int i = 0; i < words.size(); ++i) {
        if (words[i] == QLatin1String(";"))
            inAlterTable = false;
        else if (words[i] == QLatin1String("DROP") && i + 1 < words.size() &&
                 words[i + 1] == QLatin1String("TABLE"))
            return true;
        else if (words[i] == QLatin1String("ALTER") && i + 1 < words.size() &&
                 words[i + 1] == QLatin1String("TABLE"))
            inAlterTable = true;
        else if (inAlterTable && words[i] == QLatin1String("DROP"))
            return true;
    }
    return false;
}
