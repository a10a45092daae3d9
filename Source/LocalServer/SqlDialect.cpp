#include "SqlDialect.h"

#include "DB/DBFilter.h"
#include "RO/Exceptions.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cctype>

using TType = TSqlToken::TType;
using TKind = TLocalColumnKind;

namespace {

// -- tokens -----------------------------------------------------------------------------------

bool IsWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

QString Upper(const TSqlToken &t) {
    return t.Type == TType::Word ? t.Text.toUpper() : QString();
}

QSet<QString> WordSet(const char *words) {
    const QStringList list = QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

const QSet<QString> &Keywords() {
    static const QSet<QString> words = WordSet(
        "ABORT ALL ALTER AND AS ASC BEGIN BETWEEN BY CASE CAST CHECK COLLATE COMMIT CREATE CROSS "
        "CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP DEFAULT DELETE DESC DISTINCT DROP ELSE END "
        "ESCAPE EXCEPT EXISTS FILTER FIRST FROM FULL GLOB GROUP HAVING IN INDEXED INNER INSERT "
        "INTERSECT INTO IS ISNULL JOIN LEFT LIKE LIMIT MATCH NATURAL NOT NOTNULL NULL OFFSET ON "
        "OR ORDER OUTER OVER PRAGMA RECURSIVE REGEXP RETURNING RIGHT ROLLBACK SELECT SET SKIP "
        "TABLE THEN UNION UPDATE USING VALUES WHEN WHERE WINDOW WITH");
    return words;
}

// Where the left operand of a comparison begins, scanning back.
const QSet<QString> &LeftStops() {
    static const QSet<QString> words =
        WordSet("AND OR NOT WHERE ON HAVING WHEN THEN ELSE CASE SET SELECT BY BETWEEN IN IS LIKE "
                "GLOB DISTINCT FROM VALUES RETURNING ESCAPE EXISTS ALL");
    return words;
}

// Where the right operand of a comparison ends.
const QSet<QString> &RightStops() {
    static const QSet<QString> words = WordSet(
        "AND OR WHERE ON HAVING WHEN THEN ELSE END ORDER GROUP LIMIT OFFSET FROM UNION EXCEPT "
        "INTERSECT IS BETWEEN IN LIKE GLOB NOT ESCAPE COLLATE ASC DESC AS SET RETURNING WINDOW");
    return words;
}

// Functions whose result is of the kind of their arguments.
const QSet<QString> &KindKeepingFunctions() {
    static const QSet<QString> names =
        WordSet("SUM TOTAL MIN MAX AVG ABS ROUND IFNULL COALESCE NULLIF");
    return names;
}

QString Unquoted(const TSqlToken &t) {
    if (t.Type == TType::Identifier && t.Text.size() >= 2) {
        const QChar open = t.Text.front();
        const QString inner = t.Text.mid(1, t.Text.size() - 2);
        if (open == QLatin1Char('['))
            return inner;
        return QString(inner).replace(QString(2, open), QString(open));
    }
    if (t.Type == TType::String && t.Text.size() >= 2)
        return t.Text.mid(1, t.Text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    return t.Text;
}

bool IsCompare(const TSqlToken &t) {
    static const QSet<QString> ops = WordSet("= == <> != < > <= >=");
    return t.Type == TType::Symbol && ops.contains(t.Text);
}

TKind Combine(TKind a, TKind b) {
    if (a == TKind::Other)
        return b;
    if (b == TKind::Other || a == b)
        return a;
    return TKind::Other;
}

// -- one statement ----------------------------------------------------------------------------

// The significant tokens of a statement (no spaces, no comments) with their nesting, the tables
// the statement names, and what follows from them.
class TStatement {
public:
    TStatement(QList<TSqlToken> &tokens, const TLocalSchema &schema)
        : T(tokens)
        , S(schema) {
        for (int i = 0; i < int(T.size()); ++i)
            if (T[i].Type != TType::Space && T[i].Type != TType::Comment)
                Sig.push_back(i);
        N = int(Sig.size());
        Match.assign(size_t(N), -1);
        Parent.assign(size_t(N), -1);
        Depth.assign(size_t(N), 0);
        std::vector<int> open;
        for (int i = 0; i < N; ++i) {
            if (Sym(i, ")") && !open.empty()) {
                Match[size_t(i)] = open.back();
                Match[size_t(open.back())] = i;
                open.pop_back();
            }
            Parent[size_t(i)] = open.empty() ? -1 : open.back();
            Depth[size_t(i)] = int(open.size());
            if (Sym(i, "("))
                open.push_back(i);
        }
        FindTables();
    }

    void ConvertValues(TLegacyStatement &out) {
        for (int v = 0; v < N; ++v) {
            TSqlToken &t = Tok(v);
            if (t.Type != TType::String && t.Type != TType::Number && t.Type != TType::Parameter)
                continue;
            const TKind kind = SlotKind(v);
            if (kind == TKind::Other)
                continue;
            if (t.Type == TType::Parameter) {
                if (t.Text.size() > 1 && t.Text.front() != QLatin1Char('?'))
                    out.ParameterKinds.insert(t.Text.mid(1).toUpper(), kind);
            } else if (kind == TKind::Date && t.Type == TType::String)
                ConvertDate(t);
            else if (kind == TKind::Money)
                ConvertMoney(t);
        }
    }

    void FindResultKinds(TLegacyStatement &out) const {
        int select = -1;
        for (int i = 0; i < N && select < 0; ++i)
            if (Up(i) == QLatin1String("SELECT") && Depth[size_t(i)] == 0)
                select = i;
        if (select < 0)
            return;
        for (const auto &[name, kind] : SelectItemKinds(select, N))
            if (kind != TKind::Other)
                out.ResultKinds.insert(name, kind);
    }

private:
    TSqlToken &Tok(int i) const { return T[Sig[size_t(i)]]; }
    QString Up(int i) const { return i >= 0 && i < N ? Upper(Tok(i)) : QString(); }
    bool Sym(int i, const char *text) const {
        return i >= 0 && i < N && Tok(i).Type == TType::Symbol &&
               Tok(i).Text == QLatin1String(text);
    }
    bool IsName(int i) const {
        if (i < 0 || i >= N)
            return false;
        const TSqlToken &t = Tok(i);
        return t.Type == TType::Identifier ||
               (t.Type == TType::Word && !Keywords().contains(t.Text.toUpper()));
    }
    QString NameAt(int i) const { return Unquoted(Tok(i)); }
    bool IsCmp(int i) const { return i >= 0 && i < N && IsCompare(Tok(i)); }
    bool IsOperandEnd(int i) const {
        if (i < 0 || i >= N)
            return false;
        const TType type = Tok(i).Type;
        return Sym(i, ")") || IsName(i) || type == TType::Number || type == TType::String ||
               type == TType::Parameter;
    }

    // -- tables

    void FindTables() {
        for (int i = 0; i < N; ++i) {
            const QString w = Up(i);
            if (w == QLatin1String("VALUES") && FValuesAt < 0)
                FValuesAt = i;
            if (w != QLatin1String("FROM") && w != QLatin1String("JOIN") &&
                w != QLatin1String("UPDATE") && w != QLatin1String("INTO"))
                continue;
            int j = i + 1;
            while (j < N) {
                QString table;
                if (IsName(j)) {
                    table = NameAt(j);
                    if (Sym(j + 1, ".") && IsName(j + 2)) {
                        table = NameAt(j + 2);
                        j += 2;
                    }
                    ++j;
                } else if (Sym(j, "(") && Match[size_t(j)] > j)
                    j = Match[size_t(j)] + 1;
                else
                    break;
                if (Up(j) == QLatin1String("AS"))
                    ++j;
                QString alias;
                if (IsName(j) && !Sym(j + 1, "(")) {
                    alias = NameAt(j);
                    ++j;
                }
                const TLocalTable *known = table.isEmpty() ? nullptr : S.FindTable(table);
                if (known) {
                    FTables << known->Name;
                    FAliases.insert(table.toUpper(), known->Name);
                }
                if (!alias.isEmpty())
                    FAliases.insert(alias.toUpper(), known ? known->Name : QString());
                if (w == QLatin1String("INTO") && FInsertTable.isEmpty()) {
                    FInsertTable = known ? known->Name : QString();
                    if (Sym(j, "(") && Match[size_t(j)] > j) {
                        for (int k = j + 1; k < Match[size_t(j)]; ++k)
                            if (IsName(k))
                                FInsertColumns << NameAt(k);
                        j = Match[size_t(j)] + 1;
                    }
                }
                if (w == QLatin1String("FROM") && Sym(j, ",")) {
                    ++j;
                    continue;
                }
                break;
            }
        }
    }

    // The kind of the column reference at i; `end` is where it ends. Other (and end = i) when
    // i is no column reference.
    TKind ColumnKind(int i, int &end) const {
        end = i;
        if (!IsName(i) || Sym(i + 1, "("))
            return TKind::Other;
        if (Sym(i + 1, ".") && IsName(i + 2)) {
            end = i + 3;
            const QString qualifier = NameAt(i).toUpper();
            const QString table =
                FAliases.contains(qualifier) ? FAliases.value(qualifier) : NameAt(i);
            return table.isEmpty() ? TKind::Other : S.Kind(table, NameAt(i + 2));
        }
        end = i + 1;
        const QString column = NameAt(i);
        bool found = false;
        TKind kind = TKind::Other;
        for (const QString &table : FTables) {
            const TLocalTable *t = S.FindTable(table);
            const TLocalColumn *c = t ? t->FindColumn(column) : nullptr;
            if (!c)
                continue;
            if (found && c->Kind != kind)
                return TKind::Other;
            found = true;
            kind = c->Kind;
        }
        return kind;
    }

    // -- kinds of expressions

    // The kind of the expression [a, b); Other unless all of it is understood.
    TKind KindOf(int a, int b) const {
        if (a >= b)
            return TKind::Other;
        int p = a;
        const TKind kind = Expression(p, b);
        return p == b ? kind : TKind::Other;
    }

    TKind Expression(int &p, int end) const {
        TKind kind = Unary(p, end);
        while (p < end) {
            if (Sym(p, "+") || Sym(p, "-")) {
                const bool minus = Sym(p, "-");
                ++p;
                const TKind right = Unary(p, end);
                // A date plus or minus days is a date; the days between two dates are not.
                if (kind == TKind::Date || right == TKind::Date)
                    kind = kind == right || kind == TKind::Money || right == TKind::Money ||
                                   (minus && right == TKind::Date)
                               ? TKind::Other
                               : TKind::Date;
                else
                    kind = Combine(kind, right);
            } else if (Sym(p, "*") || Sym(p, "/") || Sym(p, "%")) {
                ++p;
                const TKind right = Unary(p, end);
                kind = (kind == TKind::Money) != (right == TKind::Money) && kind != TKind::Date &&
                               right != TKind::Date
                           ? TKind::Money
                           : TKind::Other;
            } else if (Sym(p, "||")) {
                ++p;
                Unary(p, end);
                kind = TKind::Other;
            } else
                break;
        }
        return kind;
    }

    TKind Unary(int &p, int end) const {
        if (p < end && (Sym(p, "-") || Sym(p, "+"))) {
            ++p;
            return Unary(p, end);
        }
        return Primary(p, end);
    }

    TKind Primary(int &p, int end) const {
        if (p >= end)
            return TKind::Other;
        if (Sym(p, "(")) {
            const int close = Match[size_t(p)];
            if (close < 0 || close >= end) {
                p = end + 1; // not understood
                return TKind::Other;
            }
            const TKind kind = Up(p + 1) == QLatin1String("SELECT") ? FirstItemKind(p + 1, close)
                                                                    : KindOf(p + 1, close);
            p = close + 1;
            return kind;
        }
        if (Up(p) == QLatin1String("CASE"))
            return CaseKind(p, end);
        if (Tok(p).Type == TType::Word && Sym(p + 1, "(")) {
            const QString name = Up(p);
            const int close = Match[size_t(p + 1)];
            if (close < 0 || close >= end) {
                p = end + 1;
                return TKind::Other;
            }
            TKind kind = TKind::Other;
            if (KindKeepingFunctions().contains(name)) {
                for (const auto &[a, b] : Split(p + 2, close)) {
                    const int from = Up(a) == QLatin1String("DISTINCT") ? a + 1 : a;
                    kind = Combine(kind, KindOf(from, b));
                }
            } else if (name == QLatin1String("GETDATE"))
                kind = TKind::Date;
            p = close + 1;
            // An aggregate's FILTER (...) and a window's OVER (...) leave its kind as it is.
            if (Up(p) == QLatin1String("FILTER") && Sym(p + 1, "(") && Match[size_t(p + 1)] > p)
                p = Match[size_t(p + 1)] + 1;
            if (Up(p) == QLatin1String("OVER")) {
                if (Sym(p + 1, "(") && Match[size_t(p + 1)] > p)
                    p = Match[size_t(p + 1)] + 1;
                else if (IsName(p + 1))
                    p += 2;
            }
            return kind;
        }
        int after = p;
        const TKind kind = ColumnKind(p, after);
        p = after > p ? after : p + 1;
        return kind;
    }

    // CASE ... END: the kind its THEN and ELSE results share.
    TKind CaseKind(int &p, int end) const {
        int nesting = 0;
        int resultFrom = -1;
        TKind kind = TKind::Other;
        bool mixed = false;
        auto close = [&](int at) {
            if (resultFrom < 0)
                return;
            const TKind k = KindOf(resultFrom, at);
            if (kind != TKind::Other && k != TKind::Other && k != kind)
                mixed = true;
            kind = Combine(kind, k);
            resultFrom = -1;
        };
        const int depth = Depth[size_t(p)];
        for (int i = p; i < end; ++i) {
            if (Depth[size_t(i)] != depth)
                continue;
            const QString w = Up(i);
            if (w == QLatin1String("CASE")) {
                ++nesting;
            } else if (w == QLatin1String("END")) {
                if (--nesting == 0) {
                    close(i);
                    p = i + 1;
                    return mixed ? TKind::Other : kind;
                }
            } else if (nesting == 1) {
                if (w == QLatin1String("WHEN") || w == QLatin1String("ELSE"))
                    close(i);
                if (w == QLatin1String("THEN") || w == QLatin1String("ELSE"))
                    resultFrom = i + 1;
            }
        }
        p = end + 1;
        return TKind::Other;
    }

    // Ranges [a, b) between the commas of [from, to) at the depth of `from`.
    std::vector<std::pair<int, int>> Split(int from, int to) const {
        std::vector<std::pair<int, int>> parts;
        if (from >= to)
            return parts;
        const int depth = Depth[size_t(from)];
        int start = from;
        for (int i = from; i < to; ++i)
            if (Sym(i, ",") && Depth[size_t(i)] == depth) {
                parts.emplace_back(start, i);
                start = i + 1;
            }
        parts.emplace_back(start, to);
        return parts;
    }

    // The result columns of the SELECT at `select`, up to `limit`: each one's name as SQLite
    // gives it (upper case) and its kind.
    std::vector<std::pair<QString, TKind>> SelectItemKinds(int select, int limit) const {
        const int depth = Depth[size_t(select)];
        int from = select + 1;
        while (Up(from) == QLatin1String("DISTINCT") || Up(from) == QLatin1String("ALL"))
            ++from;
        int to = from;
        static const QSet<QString> ends =
            WordSet("FROM WHERE GROUP ORDER LIMIT UNION EXCEPT INTERSECT WINDOW");
        while (to < limit && Depth[size_t(to)] >= depth &&
               !(Depth[size_t(to)] == depth && ends.contains(Up(to))))
            ++to;
        std::vector<std::pair<QString, TKind>> items;
        for (auto [a, b] : Split(from, to)) {
            if (a >= b)
                continue;
            QString alias;
            if (b - a >= 3 && Up(b - 2) == QLatin1String("AS") && IsName(b - 1)) {
                alias = NameAt(b - 1);
                b -= 2;
            } else if (b - a >= 2 && IsName(b - 1) && IsOperandEnd(b - 2) && !Sym(b - 2, ".")) {
                alias = NameAt(b - 1);
                b -= 1;
            }
            QString name = alias;
            if (name.isEmpty())
                for (int k = Sig[size_t(a)]; k <= Sig[size_t(b - 1)]; ++k)
                    name += T[k].Text;
            items.emplace_back(name.toUpper(), KindOf(a, b));
        }
        return items;
    }

    TKind FirstItemKind(int select, int limit) const {
        const auto items = SelectItemKinds(select, limit);
        return items.empty() ? TKind::Other : items.front().second;
    }

    // -- where values go

    int BoundaryLeft(int op) const {
        int j = op - 1;
        while (j >= 0) {
            if (Sym(j, ")")) {
                if (Match[size_t(j)] < 0)
                    break;
                j = Match[size_t(j)] - 1;
                continue;
            }
            if (Sym(j, "(") || Sym(j, ",") || Sym(j, ";") || IsCmp(j) ||
                LeftStops().contains(Up(j)))
                break;
            --j;
        }
        return j + 1;
    }

    int BoundaryRight(int op) const {
        int j = op + 1;
        while (j < N) {
            if (Sym(j, "(")) {
                if (Match[size_t(j)] < 0)
                    return N;
                j = Match[size_t(j)] + 1;
                continue;
            }
            if (Sym(j, ")") || Sym(j, ",") || Sym(j, ";") || IsCmp(j) ||
                RightStops().contains(Up(j)))
                break;
            ++j;
        }
        return j;
    }

    TKind PrimaryKindEndingAt(int e) const {
        int s = -1;
        if (Sym(e, ")") && Match[size_t(e)] >= 0) {
            s = Match[size_t(e)];
            if (s > 0 && Tok(s - 1).Type == TType::Word && !LeftStops().contains(Up(s - 1)))
                --s;
        } else if (IsName(e)) {
            s = e;
            if (Sym(s - 1, ".") && IsName(s - 2))
                s -= 2;
        }
        return s < 0 ? TKind::Other : KindOf(s, e + 1);
    }

    TKind PrimaryKindStartingAt(int s) const {
        int e = -1;
        if (Sym(s, "(") && Match[size_t(s)] > s)
            e = Match[size_t(s)] + 1;
        else if (IsName(s) && Sym(s + 1, "(") && Match[size_t(s + 1)] > s)
            e = Match[size_t(s + 1)] + 1;
        else if (IsName(s))
            e = Sym(s + 1, ".") && IsName(s + 2) ? s + 3 : s + 1;
        return e < 0 ? TKind::Other : KindOf(s, e);
    }

    TKind BetweenKind(int between) const {
        const int q = Up(between - 1) == QLatin1String("NOT") ? between - 1 : between;
        return KindOf(BoundaryLeft(q), q);
    }

    // The BETWEEN whose AND is at `and`; -1 when the AND is a plain one.
    int BetweenOf(int andAt) const {
        int j = andAt - 1;
        while (j >= 0) {
            if (Sym(j, ")")) {
                if (Match[size_t(j)] < 0)
                    return -1;
                j = Match[size_t(j)] - 1;
                continue;
            }
            const QString w = Up(j);
            if (w == QLatin1String("BETWEEN"))
                return j;
            if (Sym(j, "(") || Sym(j, ",") || IsCmp(j) ||
                (w != QLatin1String("NOT") && LeftStops().contains(w)))
                return -1;
            --j;
        }
        return -1;
    }

    // Whether the parenthesis at `open` is a row of VALUES.
    bool IsValuesRow(int open) const {
        if (FValuesAt < 0 || open <= FValuesAt || Depth[size_t(open)] != Depth[size_t(FValuesAt)])
            return false;
        int j = open - 1;
        while (j > FValuesAt) {
            if (Sym(j, ")") && Match[size_t(j)] > FValuesAt) {
                j = Match[size_t(j)] - 1;
                continue;
            }
            if (!Sym(j, ","))
                return false;
            --j;
        }
        return j == FValuesAt;
    }

    TKind InsertValueKind(int open, int v) const {
        if (FInsertTable.isEmpty() || !(Sym(v + 1, ",") || v + 1 == Match[size_t(open)]))
            return TKind::Other;
        int position = 0;
        for (int i = open + 1; i < v; ++i)
            if (Sym(i, ",") && Depth[size_t(i)] == Depth[size_t(open)] + 1)
                ++position;
        QString column;
        if (!FInsertColumns.isEmpty()) {
            if (position < FInsertColumns.size())
                column = FInsertColumns[position];
        } else if (const TLocalTable *t = S.FindTable(FInsertTable)) {
            if (position < int(t->Columns.size()))
                column = t->Columns[size_t(position)].Name;
        }
        return column.isEmpty() ? TKind::Other : S.Kind(FInsertTable, column);
    }

    // The kind of the column that the value at v is compared with or goes into.
    TKind SlotKind(int v) const {
        int p = v - 1;
        if (Tok(v).Type == TType::Number && (Sym(p, "-") || Sym(p, "+")) && !IsOperandEnd(p - 1))
            --p;
        if (p >= 0) {
            if (IsCmp(p))
                return KindOf(BoundaryLeft(p), p);
            if ((Sym(p, "+") || Sym(p, "-")) && IsOperandEnd(p - 1) &&
                PrimaryKindEndingAt(p - 1) == TKind::Money)
                return TKind::Money;
            if (Up(p) == QLatin1String("BETWEEN"))
                return BetweenKind(p);
            if (Up(p) == QLatin1String("AND")) {
                const int between = BetweenOf(p);
                if (between >= 0)
                    return BetweenKind(between);
            }
            if (Sym(p, "(") || Sym(p, ",")) {
                const int open = Parent[size_t(v)];
                if (open >= 0) {
                    if (Up(open - 1) == QLatin1String("IN")) {
                        const int q = Up(open - 2) == QLatin1String("NOT") ? open - 2 : open - 1;
                        return KindOf(BoundaryLeft(q), q);
                    }
                    if (IsValuesRow(open))
                        return InsertValueKind(open, v);
                }
            }
        }
        const int n = v + 1;
        if (IsCmp(n))
            return KindOf(n + 1, BoundaryRight(n));
        if ((Sym(n, "+") || Sym(n, "-")) && PrimaryKindStartingAt(n + 1) == TKind::Money)
            return TKind::Money;
        return TKind::Other;
    }

    // -- conversions

    static void ConvertDate(TSqlToken &t) {
        const QString text = Unquoted(t).trimmed();
        TDateTime day;
        if (TryParseFilterDate(text, day)) {
            t.Text = QString::number(day.Value(), 'g', 17);
            t.Type = TType::Number;
            return;
        }
        static const QRegularExpression dateLike(QStringLiteral("^\\d{1,4}[/-]\\d{1,2}[/-]\\d"));
        if (dateLike.match(text).hasMatch())
            throw EROException(QStringLiteral("'%1' is not a valid date").arg(text));
    }

    static void ConvertMoney(TSqlToken &t) {
        const QString text = (t.Type == TType::String ? Unquoted(t) : t.Text).trimmed();
        Currency value;
        if (!Currency::TryFromString(text, value)) {
            bool ok = false;
            const double d = text.toDouble(&ok);
            if (!ok || t.Type == TType::String)
                return;
            value = Currency::FromDouble(d);
        }
        t.Text = QString::number(value.Raw());
        t.Type = TType::Number;
    }

    QList<TSqlToken> &T;
    const TLocalSchema &S;
    std::vector<int> Sig;
    int N = 0;
    std::vector<int> Match;
    std::vector<int> Parent;
    std::vector<int> Depth;
    QStringList FTables;
    QHash<QString, QString> FAliases; // upper-case name or alias: the table's name
    QString FInsertTable;
    QStringList FInsertColumns;
    int FValuesAt = -1;
};

// -- rewrites that SQLite's grammar needs -----------------------------------------------------

int NextSignificant(const QList<TSqlToken> &tokens, int i) {
    for (++i; i < int(tokens.size()); ++i)
        if (tokens[i].Type != TType::Space && tokens[i].Type != TType::Comment)
            return i;
    return -1;
}

bool IsLimitValue(const QList<TSqlToken> &tokens, int i) {
    return i >= 0 && (tokens[i].Type == TType::Number || tokens[i].Type == TType::Parameter);
}

// ISNULL( to IFNULL(; SELECT FIRST n SKIP m to LIMIT n OFFSET m at the end of that SELECT.
QString RewriteGrammar(QList<TSqlToken> tokens) {
    for (int i = int(tokens.size()) - 1; i >= 0; --i) {
        const QString w = Upper(tokens[i]);
        if (w == QLatin1String("ISNULL")) {
            const int next = NextSignificant(tokens, i);
            if (next >= 0 && tokens[next].Text == QLatin1String("("))
                tokens[i].Text = QStringLiteral("IFNULL");
            continue;
        }
        if (w != QLatin1String("SELECT"))
            continue;
        QString first, skip;
        int j = NextSignificant(tokens, i);
        while (j >= 0) {
            const QString option = Upper(tokens[j]);
            const int value = NextSignificant(tokens, j);
            if ((option != QLatin1String("FIRST") && option != QLatin1String("SKIP")) ||
                !IsLimitValue(tokens, value))
                break;
            (option == QLatin1String("FIRST") ? first : skip) = tokens[value].Text;
            j = NextSignificant(tokens, value);
            for (int k = NextSignificant(tokens, i); k < (j < 0 ? int(tokens.size()) : j); ++k)
                if (tokens[k].Type != TType::Comment)
                    tokens[k].Text.clear();
        }
        if (first.isEmpty() && skip.isEmpty())
            continue;
        // The SELECT ends where its parenthesis closes, or with the statement.
        int depth = 0;
        int last = i;
        for (int k = i + 1; k < int(tokens.size()); ++k) {
            const TSqlToken &t = tokens[k];
            if (t.Type == TType::Symbol && t.Text == QLatin1String("("))
                ++depth;
            else if (t.Type == TType::Symbol && t.Text == QLatin1String(")") && --depth < 0)
                break;
            if (t.Type != TType::Space && t.Type != TType::Comment && !t.Text.isEmpty())
                last = k;
        }
        QString limit =
            QStringLiteral(" LIMIT ") + (first.isEmpty() ? QStringLiteral("-1") : first);
        if (!skip.isEmpty())
            limit += QStringLiteral(" OFFSET ") + skip;
        tokens.insert(last + 1, TSqlToken{TType::Space, limit});
    }
    QString text;
    for (const TSqlToken &t : tokens)
        text += t.Text;
    return text;
}

} // namespace

QList<TSqlToken> SqlTokenize(const QString &sql) {
    QList<TSqlToken> out;
    const int n = int(sql.size());
    int i = 0;
    auto at = [&](int k) { return k < n ? sql[k] : QChar(); };
    while (i < n) {
        const int from = i;
        const QChar c = sql[i];
        TType type = TType::Symbol;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            type = TType::Space;
        } else if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            type = TType::Comment;
        } else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            i += 2;
            while (i < n && !(sql[i] == QLatin1Char('*') && at(i + 1) == QLatin1Char('/')))
                ++i;
            i = std::min(n, i + 2);
            type = TType::Comment;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    if (at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            type = c == QLatin1Char('\'') ? TType::String : TType::Identifier;
        } else if (c == QLatin1Char('[')) {
            while (i < n && sql[i] != QLatin1Char(']'))
                ++i;
            i = std::min(n, i + 1);
            type = TType::Identifier;
        } else if (c.isDigit() || (c == QLatin1Char('.') && at(i + 1).isDigit())) {
            if (c == QLatin1Char('0') &&
                (at(i + 1) == QLatin1Char('x') || at(i + 1) == QLatin1Char('X'))) {
                i += 2;
                while (i < n && isxdigit(sql[i].toLatin1()))
                    ++i;
            } else {
                while (i < n && sql[i].isDigit())
                    ++i;
                if (at(i) == QLatin1Char('.')) {
                    ++i;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
                if ((at(i) == QLatin1Char('e') || at(i) == QLatin1Char('E')) &&
                    (at(i + 1).isDigit() ||
                     ((at(i + 1) == QLatin1Char('+') || at(i + 1) == QLatin1Char('-')) &&
                      at(i + 2).isDigit()))) {
                    i += 2;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
            }
            type = TType::Number;
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) &&
                   IsWordChar(at(i + 1))) {
            ++i;
            while (i < n && IsWordChar(sql[i]))
                ++i;
            type = TType::Parameter;
        } else if (c == QLatin1Char('?')) {
            ++i;
            while (i < n && sql[i].isDigit())
                ++i;
            type = TType::Parameter;
        } else if (IsWordStart(c)) {
            while (i < n && IsWordChar(sql[i]))
                ++i;
            type = TType::Word;
        } else {
            static const QStringList pairs{QStringLiteral("<="), QStringLiteral(">="),
                                           QStringLiteral("<>"), QStringLiteral("!="),
                                           QStringLiteral("=="), QStringLiteral("||"),
                                           QStringLiteral("<<"), QStringLiteral(">>")};
            i += pairs.contains(sql.mid(i, 2)) ? 2 : 1;
        }
        out.append(TSqlToken{type, sql.mid(from, i - from)});
    }
    return out;
}

std::vector<TLegacyStatement> PrepareLegacySql(const QString &sql, const TLocalSchema &schema) {
    std::vector<TLegacyStatement> result;
    QList<TSqlToken> current;
    auto finish = [&] {
        const bool empty = std::all_of(current.begin(), current.end(), [](const TSqlToken &t) {
            return t.Type == TType::Space || t.Type == TType::Comment;
        });
        if (!empty) {
            QList<TSqlToken> tokens = SqlTokenize(RewriteGrammar(current));
            TLegacyStatement statement;
            TStatement analysis(tokens, schema);
            analysis.ConvertValues(statement);
            analysis.FindResultKinds(statement);
            for (const TSqlToken &t : tokens)
                statement.SQL += t.Text;
            result.push_back(std::move(statement));
        }
        current.clear();
    };
    for (const TSqlToken &t : SqlTokenize(sql)) {
        if (t.Type == TType::Symbol && t.Text == QLatin1String(";"))
            finish();
        else
            current.append(t);
    }
    finish();
    return result;
}

bool SqlDropsData(const QString &script) {
    QStringList words;
    for (const TSqlToken &t : SqlTokenize(script)) {
        if (t.Type == TType::Word)
            words << t.Text.toUpper();
        else if (t.Type == TType::Symbol && t.Text == QLatin1String(";"))
            words << QStringLiteral(";");
    }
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
