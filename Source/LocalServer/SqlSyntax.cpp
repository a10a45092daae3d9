/*
 * Cuts SQL text into typed pieces and builds a tree of one statement from them by recursive
 * descent. SqlPieces makes views into the text, so that text has to outlive them;
 * ParseSqlStatement then hands them to a TSqlParser, which lists the pieces that count (no spaces,
 * no comments) in the tree's Sig and works on indexes into that list from there on. Methods of the
 * parser share the cursor P and the current Clause, and a text they do not understand ends in one
 * exception, caught in ParseSqlStatement. Grammar words and symbols are shared constant strings,
 * compared by content or, for operators, by address.
 */
#include "SqlSyntax.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cctype>

using TType = TSqlToken::TType;
using TExprType = TSqlExpr::TType;

namespace {

// Beyond ASCII the test looks at one UTF-16 unit, and a surrogate is no letter: a letter outside
// the basic plane is cut into two symbols by SqlPieces.
bool SqlIsWordStart(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
    return c.isLetter();
}

// The index is not checked: callers pass only codes below 128. The reference stays valid for the
// life of the process, which lets the parser keep pointers to these texts.
const QString &SqlOneCharacter(ushort ascii) {
    static const std::array<QString, 128> texts = [] {
        std::array<QString, 128> all;
        for (ushort c = 0; c < 128; ++c)
            all[c] = QString(QChar(c));
        return all;
    }();
    return texts[ascii];
}

// A dollar sign may continue a word but not begin one: A$1 is one word, while $1 becomes a
// parameter in SqlPieces.
bool SqlIsWordChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
               u == u'_' || u == u'$';
    return c.isLetterOrNumber();
}

// A character or an operator as a constant text; nullptr for other texts.
const QString *SymbolText(QStringView text) {
    // Takes letters and digits too, not only symbols, so SqlText shares these constants for any
    // single ASCII character.
    if (text.size() == 1 && text.front().unicode() < 0x80)
        return &SqlOneCharacter(text.front().unicode());
    // The same eight pairs that SqlPieces joins into one symbol. A pair known there but not here
    // would get an empty text in the parser and so never be seen as an operator.
    static const QStringList operators{
        QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"), QStringLiteral("!="),
        QStringLiteral("=="), QStringLiteral("||"), QStringLiteral("<<"), QStringLiteral(">>")};
    if (text.size() == 2)
        for (const QString &op : operators)
            if (op == text)
                return &op;
    return nullptr;
}

// Stands for "nothing the grammar knows", so that the pointers in FUpper are never null.
const QString &NoText() {
    static const QString none;
    return none;
}

// Words that never name a table, a column or an alias.
const QSet<QString> &SyntaxReservedWords() {
    // A word in this set is refused by IsName everywhere, and also as a function name: LEFT(x, 1)
    // stops the parse. REPLACE has to stay out, since INSERT OR REPLACE reads it with Name() and
    // replace(a, b, c) is read as a function.
    static const QSet<QString> words = [] {
        const QStringList list =
            QStringLiteral(
                "ALL AND AS ASC BETWEEN BY CASE CAST COLLATE CROSS CURRENT_DATE CURRENT_TIME "
                "CURRENT_TIMESTAMP DEFAULT DELETE DESC DISTINCT ELSE END ESCAPE EXCEPT EXISTS "
                "FROM FULL GLOB GROUP HAVING IN INDEXED INNER INSERT INTERSECT INTO IS ISNULL "
                "JOIN LEFT LIKE LIMIT MATCH NATURAL NOT NOTNULL NULL OFFSET ON OR ORDER OUTER "
                "REGEXP RETURNING RIGHT SELECT SET THEN UNION UPDATE USING VALUES WHEN WHERE "
                "WINDOW")
                .split(QLatin1Char(' '));
        return QSet<QString>(list.begin(), list.end());
    }();
    return words;
}

// A word the grammar looks for (or a function name it sees often), in upper case.
struct TGrammarWord {
    // Its address serves as the word's identity in LevelOf, so an entry must not move once the
    // table is built.
    QString Word;
    // False for words such as FIRST or COUNT, which mean something in certain places but can still
    // name a column.
    bool Reserved = false;
};

// The grammar's words by length, so that a word of the text is found without a copy.
const std::array<std::vector<TGrammarWord>, 25> &GrammarWords() {
    static const std::array<std::vector<TGrammarWord>, 25> words = [] {
        // The index is the word's length, 0 to 24; a longer word added to the lists would write
        // past the array.
        std::array<std::vector<TGrammarWord>, 25> all;
        const QSet<QString> &reserved = SyntaxReservedWords();
        // Collecting in a set first gives each word one entry even when both lists hold it, as
        // with DISTINCT. Comparing by address depends on that.
        QSet<QString> known = reserved;
        for (const QString &w :
             QStringLiteral("DISTINCT EXPLAIN FALSE FILTER FIRST GROUPS LAST NULLS OVER PARTITION "
                            "RANGE REPLACE ROWS TRUE WITH X ABS AVG COALESCE COUNT DAY GETDATE "
                            "IFNULL IIF LENGTH LOWER MAX MIN MONTH NULLIF ROUND SUBSTR SUM TOTAL "
                            "TRIM UPPER YEAR")
                 .split(QLatin1Char(' ')))
            known.insert(w);
        for (const QString &w : known)
            all[size_t(w.size())].push_back(TGrammarWord{w, reserved.contains(w)});
        return all;
    }();
    return words;
}

// The grammar's entry for a word of the text, whatever its letter case; nullptr for the many
// words it does not know (names).
const TGrammarWord *GrammarWord(QStringView word) {
    // Has to be one less than the size of the array in GrammarWords, which is indexed with the
    // word's length below.
    constexpr qsizetype longest = 24;
    if (word.size() > longest)
        return nullptr;
    char16_t upper[longest];
    for (qsizetype i = 0; i < word.size(); ++i) {
        char16_t c = word[i].unicode();
        // Only ASCII letters are folded. Every grammar word is ASCII, so the first character
        // beyond it settles that the word is a name.
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
        else if (c > 0x7f)
            return nullptr;
        upper[i] = c;
    }
    for (const TGrammarWord &w : GrammarWords()[size_t(word.size())])
        if (std::equal(upper, upper + word.size(), w.Word.utf16()))
            return &w;
    return nullptr;
}

// Whether a text is the word, with the cheap test of lengths first.
template <size_t Size> bool Eq(const QString &text, const char (&word)[Size]) {
    // Size counts the literal's closing zero, hence the minus one: "IN" has Size 3 and length 2.
    // The comparison is exact, so the text must already be in upper case.
    return text.size() == qsizetype(Size - 1) && text == QLatin1String(word, qsizetype(Size - 1));
}

// Thrown where the statement stops being understood.
struct TSyntaxStop {
    // An index into the tree's Sig, not into the pieces. It can lie at the end of the list when
    // the text broke off too early.
    int Token;
};

// Each method reads its construct at P and leaves P on the first token after it. Nodes come from
// the tree's R.Exprs and R.Selects and are never freed here. Positions in nodes count significant
// tokens: "SELECT a FROM t" has seven pieces, but Sig holds four, 0, 2, 4 and 6, and the column a
// is token 1.
class TSqlParser {
public:
    TSqlParser(const TSqlPieces &tokens, TSqlTree &tree)
        : T(tokens)
        , R(tree) {
        // Sig, FUpper and FReserved grow in step and share one index. Sig is only appended to, so
        // the tree has to arrive with it empty, or N and all later lookups would be shifted.
        for (int i = 0; i < int(T.size()); ++i) {
            const TSqlPiece &t = T[size_t(i)];
            if (t.Type == TType::Space || t.Type == TType::Comment)
                continue;
            R.Sig.push_back(i);
            const TGrammarWord *word = t.Type == TType::Word ? GrammarWord(t.Text) : nullptr;
            const QString *symbol = t.Type == TType::Symbol ? SymbolText(t.Text) : nullptr;
            FUpper.push_back(word ? &word->Word : symbol ? symbol : &NoText());
            FReserved.push_back(word && word->Reserved);
        }
        N = int(R.Sig.size());
        // One empty text past the last token: Up() maps indexes beyond the end to it. It must be
        // in place before the levels are worked out, because LevelOf looks at the token after a
        // NOT.
        FUpper.push_back(&NoText());
        for (int i = 0; i < N; ++i)
            FLevel.push_back(LevelOf(i));
    }

    // Chooses by the first word. WITH, VALUES and EXPLAIN are refused at token 0.
    void Statement() {
        TSqlStatement &s = R.Statement;
        const QString &first = Up(0);
        if (Eq(first, "SELECT")) {
            s.Type = TSqlStatement::TType::Select;
            s.Query = Select();
        } else if (Eq(first, "INSERT") || Eq(first, "REPLACE")) {
            s.Type = TSqlStatement::TType::Insert;
            Insert();
        } else if (Eq(first, "UPDATE")) {
            s.Type = TSqlStatement::TType::Update;
            Update();
        } else if (Eq(first, "DELETE")) {
            s.Type = TSqlStatement::TType::Delete;
            Delete();
        } else if (Eq(first, "WITH") || Eq(first, "VALUES") || Eq(first, "EXPLAIN")) {
            Stop();
        } else {
            // Other statements are no failure: ParseSqlStatement returns true for them with the
            // tree's Statement left as it came, and nothing past the first word is looked at.
            return;
        }
        // Anything left over fails the parse, a closing semicolon included: "SELECT 1;" stops at
        // token 2.
        if (P != N)
            Stop();
    }

    // Stamped on each new node and reported with a failure. It always points to a literal. Methods
    // put it back by hand after a nested part and not by a scope guard, since unwinding would
    // otherwise replace the clause in which the parse stopped.
    const char *Clause = "";
    int P = 0;

private:
    // -- tokens

    const TSqlPiece &Tok(int i) const { return T[size_t(R.Sig[size_t(i)])]; }
    // The list runs on past the end with empty texts, so that looking ahead needs no check.
    const QString &Up(int i) const { return *FUpper[size_t(std::min(i, N))]; }
    // Finds only symbols and words listed in GrammarWords; asking for any other word is never
    // true, so a new keyword has to be added there first. Quoted identifiers have an empty text
    // here, so a column quoted as "SELECT" is not mistaken for the keyword.
    template <size_t Size> bool Is(int i, const char (&text)[Size]) const {
        const QString &up = Up(i);
        return up.size() == qsizetype(Size - 1) && up == QLatin1String(text, qsizetype(Size - 1));
    }
    // P moves only on a match, so a call whose result is ignored skips an optional word.
    template <size_t Size> bool Accept(const char (&text)[Size]) {
        if (!Is(P, text))
            return false;
        ++P;
        return true;
    }
    template <size_t Size> void Expect(const char (&text)[Size]) {
        if (!Accept(text))
            Stop();
    }
    [[noreturn]] void Stop() const { throw TSyntaxStop{P}; }
    // Grammar words that are not reserved pass as names, so places where such a word may also be
    // syntax have to test for it before calling this.
    bool IsName(int i) const {
        if (i >= N)
            return false;
        const TSqlPiece &t = Tok(i);
        return t.Type == TType::Identifier || (t.Type == TType::Word && !FReserved[size_t(i)]);
    }
    QString Name() {
        if (!IsName(P))
            Stop();
        return SqlUnquoted(Tok(P++));
    }
    // A table's name, maybe after its database's.
    QString TableName() {
        QString name = Name();
        // The database's name is dropped: main.Users gives Users. A dot with no name after it is
        // left for the caller.
        if (Is(P, ".") && IsName(P + 1)) {
            ++P;
            name = Name();
        }
        return name;
    }
    // [AS] alias; empty when none.
    QString Alias(bool textAllowed) {
        // After AS an alias is required and its absence stops the parse; without AS, a reserved
        // word such as WHERE simply means there is none. With textAllowed, a quoted text is
        // accepted too, as in SELECT a 'Total'.
        if (Accept("AS")) {
            if (textAllowed && P < N && Tok(P).Type == TType::String)
                return SqlUnquoted(Tok(P++));
            return Name();
        }
        if (IsName(P) || (textAllowed && P < N && Tok(P).Type == TType::String))
            return SqlUnquoted(Tok(P++));
        return QString();
    }

    // First and Last both start at the given token, which completes a node of one token. Every
    // longer construct has to set Last itself once its end is known.
    TSqlExpr *New(TExprType type, int first) {
        TSqlExpr &e = *R.Exprs.Add();
        e.Type = type;
        e.First = first;
        e.Last = first;
        e.Clause = Clause;
        return &e;
    }
    // The name is passed separately from the token index because an operator may span several
    // tokens, as IS NOT does.
    TSqlExpr *Binary(TSqlExpr *left, int op, const QString &name, TSqlExpr *right) {
        TSqlExpr *e = New(TExprType::Binary, left->First);
        e->Op = op;
        e->Name = name;
        e->Args = {left, right};
        e->Last = right->Last;
        return e;
    }

    // -- statements

    TSqlSelect *Select() {
        TSqlSelect *s = R.Selects.Add();
        // A subquery sets clauses of its own. Restoring the outer one lets the b in WHERE a IN
        // (SELECT ...) AND b be marked WHERE again.
        const char *outer = Clause;
        for (;;) {
            s->Cores.push_back(Core());
            if (Accept("UNION")) {
                // The kind of compound is not kept in the tree; the parts are just listed in
                // Cores.
                Accept("ALL");
                continue;
            }
            if (Accept("INTERSECT") || Accept("EXCEPT"))
                continue;
            break;
        }
        // Read after the last part of a compound, so the ordering and the limit belong to the
        // whole select and not to one of its cores.
        if (Is(P, "ORDER") && Is(P + 1, "BY")) {
            Clause = "ORDER BY";
            P += 2;
            OrderingTerms(s->OrderBy);
        }
        if (Accept("LIMIT")) {
            Clause = "LIMIT";
            s->Limit = Expr();
            if (Accept("OFFSET") || Accept(","))
                s->Offset = Expr();
        }
        Clause = outer;
        return s;
    }

    void OrderingTerms(std::vector<TSqlExpr *> &terms) {
        do {
            terms.push_back(Expr());
            // Direction and NULLS placement are checked and passed over; the tree holds only the
            // expressions. NULLS needs the second word to count, since it is not reserved.
            if (!Accept("ASC"))
                Accept("DESC");
            if (Is(P, "NULLS") && (Is(P + 1, "FIRST") || Is(P + 1, "LAST")))
                P += 2;
        } while (Accept(","));
    }

    TSqlCore Core() {
        TSqlCore core;
        Expect("SELECT");
        Clause = "SELECT";
        if (!Accept("DISTINCT"))
            Accept("ALL");
        do {
            TSqlItem item;
            item.First = P;
            if (Accept("*")) {
                // Looks two tokens ahead, because Expr() would read the t of t.* as a column and
                // then take the star for a multiplication.
                item.Star = true;
            } else if (IsName(P) && Is(P + 1, ".") && Is(P + 2, "*")) {
                item.Star = true;
                item.StarTable = Name();
                P += 2;
            } else {
                item.Expr = Expr();
                // Taken before the alias is read, so the span covers the value alone: in SELECT a
                // AS b it is token 1 to 1, without the AS b.
                item.Last = P - 1;
                item.Alias = Alias(true);
            }
            if (item.Star)
                item.Last = P - 1;
            core.Items.push_back(item);
        } while (Accept(","));
        if (Accept("FROM")) {
            Clause = "FROM";
            Sources(core.From);
        }
        if (Accept("WHERE")) {
            Clause = "WHERE";
            core.Where = Expr();
        }
        if (Is(P, "GROUP") && Is(P + 1, "BY")) {
            Clause = "GROUP BY";
            P += 2;
            do
                core.GroupBy.push_back(Expr());
            while (Accept(","));
        }
        if (Accept("HAVING")) {
            Clause = "HAVING";
            core.Having = Expr();
        }
        // Named window definitions are not understood, and the parse stops here on purpose of the
        // grammar rather than dropping them silently.
        if (Is(P, "WINDOW"))
            Stop();
        return core;
    }

    bool JoinOperator() {
        if (Accept(","))
            return true;
        // Remembers where the words began. If some were read but no JOIN follows, the text is not
        // understood; if none were, the list of sources has simply ended. The kind of join is not
        // recorded.
        const int at = P;
        Accept("NATURAL");
        if (Accept("LEFT") || Accept("RIGHT") || Accept("FULL"))
            Accept("OUTER");
        else if (!Accept("INNER"))
            Accept("CROSS");
        if (Accept("JOIN"))
            return true;
        if (P != at)
            Stop();
        return false;
    }

    void Sources(std::vector<TSqlSource> &sources) {
        do {
            TSqlSource source;
            const char *clause = Clause;
            // Only a subquery may stand in parentheses. A joined list in parentheses goes on to
            // TableName(), which stops at the opening one.
            if (Is(P, "(") && Is(P + 1, "SELECT")) {
                ++P;
                source.Query = Select();
                Expect(")");
            } else {
                source.Table = TableName();
                // A table-valued function: its arguments are kept, since they may hold values and
                // parameters like any other expression.
                if (Accept("(")) {
                    source.Function = true;
                    if (!Is(P, ")"))
                        do
                            source.Args.push_back(Expr());
                        while (Accept(","));
                    Expect(")");
                }
            }
            Clause = clause;
            source.Alias = Alias(false);
            // Steps over INDEXED, BY and the index name without checking the name. Should it be
            // missing, P lies beyond N, where Up() gives empty texts and the closing tests fail
            // the parse.
            if (Is(P, "INDEXED") && Is(P + 1, "BY"))
                P += 3;
            else if (Is(P, "NOT") && Is(P + 1, "INDEXED"))
                P += 2;
            if (Accept("ON")) {
                Clause = "ON";
                source.On = Expr();
                Clause = clause;
            } else if (Accept("USING")) {
                // The columns are only checked to be names and are not stored with the source.
                Expect("(");
                do
                    Name();
                while (Accept(","));
                Expect(")");
            }
            sources.push_back(source);
        } while (JoinOperator());
    }

    void Insert() {
        TSqlStatement &s = R.Statement;
        if (!Accept("REPLACE")) {
            Expect("INSERT");
            // The conflict word is read as an ordinary name and not kept, so the tree does not
            // tell INSERT OR REPLACE, or REPLACE INTO, from a plain INSERT.
            if (Accept("OR"))
                Name();
        }
        Expect("INTO");
        Clause = "INTO";
        s.Table = TableName();
        if (Accept("AS"))
            s.Alias = Name();
        // Without the look at the next token, the SELECT of a parenthesised query would be taken
        // for a column name.
        if (Is(P, "(") && !Is(P + 1, "SELECT")) {
            ++P;
            do
                s.Columns << Name();
            while (Accept(","));
            Expect(")");
        }
        // Leaves Rows empty and Query unset.
        if (Accept("DEFAULT")) {
            Expect("VALUES");
        } else if (Accept("VALUES")) {
            Clause = "VALUES";
            do {
                Expect("(");
                std::vector<TSqlExpr *> row;
                do
                    row.push_back(Expr());
                while (Accept(","));
                Expect(")");
                // Rows are not compared with the column list or with one another in length.
                // Whatever follows the last row, such as ON CONFLICT or RETURNING, is left unread
                // and makes Statement() stop.
                s.Rows.push_back(std::move(row));
            } while (Accept(","));
        } else {
            s.Query = Select();
        }
    }

    void Update() {
        TSqlStatement &s = R.Statement;
        Expect("UPDATE");
        Clause = "UPDATE";
        if (Accept("OR"))
            Name();
        s.Table = TableName();
        // SET and INDEXED are reserved, which keeps them from being taken for an alias here.
        s.Alias = Alias(false);
        if (Is(P, "INDEXED") && Is(P + 1, "BY"))
            P += 3;
        else if (Is(P, "NOT") && Is(P + 1, "INDEXED"))
            P += 2;
        Expect("SET");
        Clause = "SET";
        do {
            const QString column = Name();
            // The first equals sign is the assignment and is consumed here; later ones belong to
            // the value, so SET a = b = c stores in a the result of comparing b with c. A column
            // list in parentheses stops at Name().
            Expect("=");
            s.Sets.emplace_back(column, Expr());
        } while (Accept(","));
        if (Accept("FROM")) {
            Clause = "FROM";
            Sources(s.From);
        }
        if (Accept("WHERE")) {
            Clause = "WHERE";
            s.Where = Expr();
        }
    }

    void Delete() {
        TSqlStatement &s = R.Statement;
        Expect("DELETE");
        Expect("FROM");
        Clause = "FROM";
        s.Table = TableName();
        s.Alias = Alias(false);
        if (Accept("WHERE")) {
            Clause = "WHERE";
            s.Where = Expr();
        }
    }

    // -- expressions, by SQLite's precedence

    // Binding strength of the binary operator at i (0: none), as SQLite's grammar has it:
    // OR, AND, NOT, comparisons, <>=, bits, + -, * / %, ||.
    enum TLevel { None, OrLevel, AndLevel, NotLevel, Compare, Order, Bits, Sum, Product, Join };
    TLevel LevelAt(int i) const { return i < N ? FLevel[size_t(i)] : None; }

    // Works from the first one or two characters of a symbol, or from the word's address. It runs
    // once per token in the constructor, so LevelAt is only a lookup.
    TLevel LevelOf(int i) const {
        const QString &w = Up(i);
        if (w.isEmpty())
            return None;
        if (Tok(i).Type == TType::Symbol) {
            const char16_t a = w[0].unicode();
            const char16_t b = w.size() > 1 ? w[1].unicode() : u'\0';
            switch (a) {
            case u'=':
                return Compare;
            case u'!':
                return b == u'=' ? Compare : None;
            case u'<':
                return b == u'>' ? Compare : b == u'<' ? Bits : Order;
            case u'>':
                return b == u'>' ? Bits : Order;
            case u'&':
                return Bits;
            case u'|':
                return b == u'|' ? Join : Bits;
            case u'+':
            case u'-':
                return Sum;
            case u'*':
            case u'/':
            case u'%':
                return Product;
            default:
                return None;
            }
        }
        // A word of the grammar is its one constant text: known by its address.
        static const struct TOperatorWords {
            const QString *Or = Word(u"OR"), *And = Word(u"AND"), *Not = Word(u"NOT"),
                          *Null = Word(u"NULL");
            // IS has to stay first and ISNULL last: the test for NOT below leaves out exactly
            // these two by position.
            std::array<const QString *, 8> Comparisons{
                Word(u"IS"),   Word(u"IN"),    Word(u"LIKE"),   Word(u"BETWEEN"),
                Word(u"GLOB"), Word(u"MATCH"), Word(u"REGEXP"), Word(u"ISNULL")};
            const QString *NotNull = Word(u"NOTNULL");
            static const QString *Word(QStringView w) { return &GrammarWord(w)->Word; }
        } words;
        const QString *word = &w;
        if (word == words.Or)
            return OrLevel;
        if (word == words.And)
            return AndLevel;
        if (word == words.NotNull || std::find(words.Comparisons.begin(), words.Comparisons.end(),
                                               word) != words.Comparisons.end())
            return Compare;
        if (word == words.Not) {
            // NOT joins two operands only before NULL, IN, LIKE, BETWEEN, GLOB, MATCH or REGEXP.
            // So a NOT IN (1) continues the expression after a, while a NOT b ends it there. At
            // the end of the text the next entry is the empty one.
            const QString *next = &Up(i + 1);
            return next == words.Null ||
                           (next != words.Comparisons[0] &&
                            std::find(words.Comparisons.begin(), words.Comparisons.end() - 1,
                                      next) != words.Comparisons.end() - 1)
                       ? Compare
                       : None;
        }
        return None;
    }

    // Precedence climbing: takes operators at least as strong as weakest. In 1 + 2 * 3 the right
    // side of + is read with Product, so it takes 2 * 3 whole; in 1 - 2 - 3 the same level stops
    // at the second minus, which gives (1 - 2) - 3.
    TSqlExpr *Expr(int weakest = OrLevel) {
        TSqlExpr *e = nullptr;
        // The operand takes in comparisons but not AND: NOT a = b AND c becomes (NOT (a = b)) AND
        // c. Where a tighter operand is asked for, NOT is not accepted and Primary() stops at it.
        if (weakest <= NotLevel && Is(P, "NOT")) {
            e = New(TExprType::Unary, P);
            e->Op = P++;
            e->Name = QStringLiteral("NOT");
            e->Args = {Expr(NotLevel)};
            e->Last = e->Args[0]->Last;
        } else {
            e = Unary();
        }
        for (;;) {
            const TLevel level = LevelAt(P);
            if (level == None || level < weakest)
                return e;
            // Comparisons have nodes of several shapes, so they are built apart. The loop then
            // goes on with the result as left operand: a = b = c is (a = b) = c.
            if (level == Compare) {
                e = Comparison(e);
                continue;
            }
            const int op = P++;
            e = Binary(e, op, Up(op), Expr(level + 1));
        }
    }

    // A comparison of the left operand with what follows.
    TSqlExpr *Comparison(TSqlExpr *e) {
        const QString &w = Up(P);
        if (Tok(P).Type == TType::Symbol) {
            const int op = P++;
            // Reading the right side from Order upwards makes it stop at the next comparison of
            // equal strength but take < and > in: a = b < c is a = (b < c).
            return Binary(e, op, w, Expr(Order));
        }
        if (Eq(w, "IS")) {
            const int op = P++;
            QString name = QStringLiteral("IS");
            if (Accept("NOT"))
                name = QStringLiteral("IS NOT");
            if (Is(P, "DISTINCT") && Is(P + 1, "FROM"))
                P += 2;
            return Binary(e, op, name, Expr(Order));
        }
        // Three spellings share one node; Not is set for NOTNULL and NOT NULL.
        if (Eq(w, "ISNULL") || Eq(w, "NOTNULL") || (Eq(w, "NOT") && Is(P + 1, "NULL"))) {
            TSqlExpr *test = New(TExprType::IsNull, e->First);
            test->Args = {e};
            test->Not = !Eq(w, "ISNULL");
            P += Eq(w, "NOT") ? 2 : 1;
            test->Last = P - 1;
            return test;
        }
        // LevelOf let NOT through only before one of the comparison words, so the token after it
        // needs no check of its own.
        const bool negated = Eq(w, "NOT");
        const QString &op = Up(negated ? P + 1 : P);
        P += negated ? 2 : 1;
        if (Eq(op, "IN")) {
            TSqlExpr *in = New(TExprType::In, e->First);
            in->Not = negated;
            // The tested value comes first and the list after it. An empty list is accepted and
            // leaves just that one argument; with a subquery the values are in Query instead.
            in->Args = {e};
            Expect("(");
            if (Is(P, "SELECT")) {
                in->Query = Select();
            } else if (!Is(P, ")")) {
                do
                    in->Args.push_back(Expr());
                while (Accept(","));
            }
            Expect(")");
            in->Last = P - 1;
            return in;
        }
        if (Eq(op, "BETWEEN")) {
            TSqlExpr *between = New(TExprType::Between, e->First);
            between->Not = negated;
            // Both bounds are read above the level of AND, so the first AND is left for Expect and
            // a later one ends the test: x BETWEEN 1 AND 2 AND y is (x BETWEEN 1 AND 2) AND y.
            TSqlExpr *low = Expr(Order);
            Expect("AND");
            between->Args = {e, low, Expr(Order)};
            between->Last = between->Args.back()->Last;
            return between;
        }
        // LIKE, GLOB, MATCH, REGEXP
        TSqlExpr *like = New(TExprType::Like, e->First);
        like->Not = negated;
        like->Name = op;
        like->Args = {e, Expr(Order)};
        // A third argument exists only when an escape character was given.
        if (Accept("ESCAPE"))
            like->Args.push_back(Expr(Order));
        like->Last = like->Args.back()->Last;
        return like;
    }

    TSqlExpr *Unary() {
        // A sign binds tighter than any binary operator: -a * b is (-a) * b, and -5 is a Unary
        // over the Number 5, not a negative number.
        if (P < N && Tok(P).Type == TType::Symbol && (Is(P, "-") || Is(P, "+") || Is(P, "~"))) {
            TSqlExpr *e = New(TExprType::Unary, P);
            e->Op = P;
            e->Name = Up(P++);
            e->Args = {Unary()};
            e->Last = e->Args[0]->Last;
            return e;
        }
        TSqlExpr *e = Primary();
        // COLLATE belongs to the operand just read and not to the comparison around it: in a = b
        // COLLATE NOCASE it wraps b alone. The collation's name is not stored, but lies within the
        // node's span.
        while (Accept("COLLATE")) {
            TSqlExpr *collate = New(TExprType::Collate, e->First);
            collate->Args = {e};
            Name();
            collate->Last = P - 1;
            e = collate;
        }
        return e;
    }

    TSqlExpr *Primary() {
        if (P >= N)
            Stop();
        const TSqlPiece &t = Tok(P);
        const QString &w = Up(P);
        switch (t.Type) {
        case TType::Number:
            return New(TExprType::Number, P++);
        case TType::String:
            return New(TExprType::String, P++);
        case TType::Parameter: {
            TSqlExpr *e = New(TExprType::Parameter, P++);
            // Keeps the sign in front, as in :Name.
            e->Name = t.Text.toString();
            return e;
        }
        case TType::Symbol:
            if (Eq(w, "("))
                return Parenthesised();
            Stop();
        default:
            break;
        }
        if (t.Type == TType::Word && !w.isEmpty()) {
            if (Eq(w, "NULL"))
                return New(TExprType::Null, P++);
            // These words are not reserved, so they must be caught before the column case; quoted
            // or after a dot they still name a column.
            if (Eq(w, "TRUE") || Eq(w, "FALSE"))
                return New(TExprType::Boolean, P++);
            if (Eq(w, "CURRENT_DATE") || Eq(w, "CURRENT_TIME") || Eq(w, "CURRENT_TIMESTAMP")) {
                TSqlExpr *e = New(TExprType::Keyword, P);
                e->Op = P++;
                e->Name = w;
                return e;
            }
            if (Eq(w, "CASE"))
                return Case();
            if (Eq(w, "CAST"))
                return Cast();
            if (Eq(w, "EXISTS")) {
                TSqlExpr *e = New(TExprType::Exists, P++);
                Expect("(");
                e->Query = Select();
                Expect(")");
                e->Last = P - 1;
                return e;
            }
            // x'0A1B'
            if (Eq(w, "X") && P + 1 < N && Tok(P + 1).Type == TType::String &&
                R.Sig[size_t(P + 1)] == R.Sig[size_t(P)] + 1) {
                // The condition compares positions among all pieces, so nothing may stand between
                // the x and its text. With a blank, as in x '0A', the x is read as a column
                // instead.
                TSqlExpr *e = New(TExprType::Blob, P);
                P += 2;
                e->Last = P - 1;
                return e;
            }
        }
        if (t.Type == TType::Word && Is(P + 1, "(") && !FReserved[size_t(P)])
            return Function();
        if (!IsName(P))
            Stop();
        TSqlExpr *e = New(TExprType::Column, P);
        e->Name = Name();
        if (Is(P, ".") && IsName(P + 1)) {
            ++P;
            e->Qualifier = e->Name;
            e->Name = Name();
            if (Is(P, ".") && IsName(P + 1)) {
                ++P;
                // With three parts the first, the database, is dropped: main.Users.ID gives
                // Qualifier Users and Name ID.
                e->Qualifier = e->Name;
                e->Name = Name();
            }
        }
        e->Last = P - 1;
        return e;
    }

    TSqlExpr *Parenthesised() {
        const int open = P++;
        if (Is(P, "SELECT")) {
            TSqlExpr *e = New(TExprType::Subquery, open);
            e->Query = Select();
            Expect(")");
            e->Last = P - 1;
            return e;
        }
        TSqlExpr *e = New(TExprType::Parens, open);
        e->Args.push_back(Expr());
        if (Is(P, ",")) {
            // A comma turns the node made for plain parentheses into a row value: (1) stays Parens
            // with one argument, (1, 2) is a Row with two. The span includes the parentheses in
            // both cases.
            e->Type = TExprType::Row;
            while (Accept(","))
                e->Args.push_back(Expr());
        }
        Expect(")");
        e->Last = P - 1;
        return e;
    }

    TSqlExpr *Function() {
        TSqlExpr *e = New(TExprType::Function, P);
        e->Op = P;
        // The name is in upper case either way, so later comparisons need no folding; known
        // functions share the grammar's text instead of making a copy.
        e->Name = Up(P).isEmpty() ? Tok(P).Text.toString().toUpper() : Up(P);
        // Past the name and the opening parenthesis, which Primary() has already seen.
        P += 2;
        if (Accept("*")) {
            e->Star = true;
        } else if (!Is(P, ")")) {
            if (Accept("DISTINCT"))
                e->Distinct = true;
            else
                Accept("ALL");
            do
                e->Args.push_back(Expr());
            while (Accept(","));
        }
        Expect(")");
        if (Is(P, "FILTER") && Is(P + 1, "(")) {
            P += 2;
            Expect("WHERE");
            // The filter's condition goes into the same list as the expressions of OVER, not among
            // the arguments, whose number and order stay those of the call.
            e->Window.push_back(Expr());
            Expect(")");
        }
        if (Accept("OVER")) {
            if (Accept("(")) {
                WindowSpecification(e->Window);
                Expect(")");
            } else {
                Name();
            }
        }
        e->Last = P - 1;
        return e;
    }

    // The frame (ROWS ... PRECEDING) holds no value the translation changes: skipped.
    void WindowSpecification(std::vector<TSqlExpr *> &window) {
        // An optional base window may come first. PARTITION, ROWS, RANGE and GROUPS are not
        // reserved and would otherwise be swallowed as its name.
        if (IsName(P) && !Is(P, "PARTITION") && !Is(P, "ROWS") && !Is(P, "RANGE") &&
            !Is(P, "GROUPS"))
            Name();
        if (Is(P, "PARTITION") && Is(P + 1, "BY")) {
            P += 2;
            do
                window.push_back(Expr());
            while (Accept(","));
        }
        if (Is(P, "ORDER") && Is(P + 1, "BY")) {
            P += 2;
            OrderingTerms(window);
        }
        // Counts nested parentheses, so that only the one closing the window ends the skip; it is
        // left for the caller's Expect.
        int depth = 0;
        while (P < N && (depth > 0 || !Is(P, ")"))) {
            if (Is(P, "("))
                ++depth;
            else if (Is(P, ")"))
                --depth;
            ++P;
        }
    }

    // Arguments lie in one flat list: the base if HasBase, then pairs of condition and result,
    // then the ELSE value if HasElse. CASE a WHEN 1 THEN 'x' ELSE 'y' END gives a, 1, 'x', 'y'
    // with both flags set; a reader needs the flags to tell the pairs apart.
    TSqlExpr *Case() {
        TSqlExpr *e = New(TExprType::Case, P++);
        if (!Is(P, "WHEN")) {
            e->HasBase = true;
            e->Args.push_back(Expr());
        }
        if (!Is(P, "WHEN"))
            Stop();
        while (Accept("WHEN")) {
            e->Args.push_back(Expr());
            Expect("THEN");
            e->Args.push_back(Expr());
        }
        if (Accept("ELSE")) {
            e->HasElse = true;
            e->Args.push_back(Expr());
        }
        Expect("END");
        e->Last = P - 1;
        return e;
    }

    TSqlExpr *Cast() {
        TSqlExpr *e = New(TExprType::Cast, P++);
        Expect("(");
        e->Args.push_back(Expr());
        Expect("AS");
        while (P < N && !Is(P, ")")) {
            // A length or precision is left out of the type's name: varchar(20) gives VARCHAR.
            // Several words are joined by one blank.
            if (Is(P, "(")) {
                while (P < N && !Is(P, ")"))
                    ++P;
                ++P;
                continue;
            }
            if (!e->TypeName.isEmpty())
                e->TypeName += QLatin1Char(' ');
            e->TypeName += Up(P).isEmpty() ? SqlUnquoted(Tok(P)).toUpper() : Up(P);
            ++P;
        }
        Expect(")");
        if (e->TypeName.isEmpty())
            Stop();
        e->Last = P - 1;
        return e;
    }

    const TSqlPieces &T;
    TSqlTree &R;
    // The number of significant tokens, and so also the index of the empty text that closes
    // FUpper.
    int N = 0;
    // Per significant token: a word of the grammar in upper case (SELECT, AND, CAST, ...), a
    // symbol as it stands, else empty.
    std::vector<const QString *> FUpper;
    // Per significant token: a word that never names anything.
    std::vector<bool> FReserved;
    // Per significant token: its strength as a binary operator.
    std::vector<TLevel> FLevel;
};

} // namespace

QString SqlUnquoted(const TSqlPiece &t) {
    if (t.Type == TType::Identifier && t.Text.size() >= 2) {
        const QChar open = t.Text.front();
        QString inner = t.Text.mid(1, t.Text.size() - 2).toString();
        // Brackets know no doubling, so their content is taken as it stands; in the other quotes a
        // doubled quote means one: "a""b" names a"b.
        if (open == QLatin1Char('['))
            return inner;
        return inner.replace(QString(2, open), QString(open));
    }
    if (t.Type == TType::String && t.Text.size() >= 2)
        return t.Text.mid(1, t.Text.size() - 2)
            .toString()
            .replace(QLatin1String("''"), QLatin1String("'"));
    return t.Text.toString();
}

QString SqlUpper(const QString &name) {
    // Names are ASCII nearly always: no case tables needed, and no copy when already upper.
    bool lower = false;
    for (const QChar c : name) {
        // One character beyond ASCII hands the whole name to Qt, whose result may differ in length
        // (ß becomes SS). The loop below can count on equal lengths only because of this.
        if (c.unicode() > 0x7f)
            return name.toUpper();
        lower = lower || (c.unicode() >= u'a' && c.unicode() <= u'z');
    }
    if (!lower)
        return name;
    QString upper(name.size(), Qt::Uninitialized);
    QChar *out = upper.data();
    for (const QChar c : name)
        *out++ = c.unicode() >= u'a' && c.unicode() <= u'z' ? QChar(c.unicode() - 32) : c;
    return upper;
}

QString SqlText(QStringView text) {
    const QString *shared = SymbolText(text);
    return shared ? *shared : text.toString();
}

// Never fails and loses nothing: the pieces put together in order give the text again, and an
// unclosed comment or quote simply runs to the end. The order of the tests matters, as comments
// have to be seen before the symbols - and /, and numbers before words.
TSqlPieces SqlPieces(QStringView sql) {
    TSqlPieces out;
    out.reserve(size_t(sql.size() / 2 + 4));
    const int n = int(sql.size());
    int i = 0;
    // Past the end it gives a null character, which matches none of the tests, so looking ahead
    // needs no bounds check.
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
            // The line break is not part of the comment and becomes a space piece of its own.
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
                    // A doubled quote stays inside the piece: 'it''s' is one text, and SqlUnquoted
                    // undoubles it later.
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
                // An e counts as an exponent only with a digit behind it, maybe after a sign;
                // otherwise the number ends before it, and 1e gives the number 1 and the word e.
                if ((at(i) == QLatin1Char('e') || at(i) == QLatin1Char('E')) &&
                    (at(i + 1).isDigit() ||
                     ((at(i + 1) == QLatin1Char('+') || at(i + 1) == QLatin1Char('-')) &&
                      at(i + 2).isDigit()))) {
                    // Passes the e and the sign or first digit: in 2e-5 the loop after it reads
                    // the 5, in 2e5 nothing is left for it.
                    i += 2;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
            }
            type = TType::Number;
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) &&
                   SqlIsWordChar(at(i + 1))) {
            ++i;
            while (i < n && SqlIsWordChar(sql[i]))
                ++i;
            type = TType::Parameter;
        } else if (c == QLatin1Char('?')) {
            ++i;
            while (i < n && sql[i].isDigit())
                ++i;
            type = TType::Parameter;
        } else if (SqlIsWordStart(c)) {
            while (i < n && SqlIsWordChar(sql[i]))
                ++i;
            type = TType::Word;
        } else {
            // <= >= <> != == || << >>
            const QChar d = at(i + 1);
            const bool pair =
                (c == QLatin1Char('<') &&
                 (d == QLatin1Char('=') || d == QLatin1Char('>') || d == QLatin1Char('<'))) ||
                (c == QLatin1Char('>') && (d == QLatin1Char('=') || d == QLatin1Char('>'))) ||
                ((c == QLatin1Char('!') || c == QLatin1Char('=')) && d == QLatin1Char('=')) ||
                (c == QLatin1Char('|') && d == QLatin1Char('|'));
            // A character no other case wants becomes a symbol by itself, so each round moves
            // forward and the loop ends.
            i += pair ? 2 : 1;
        }
        out.push_back(TSqlPiece{type, sql.mid(from, i - from)});
    }
    return out;
}

// On false the tree may be partly filled and is not cleaned up. The failure is written only then.
bool ParseSqlStatement(const TSqlPieces &tokens, TSqlTree &tree, TSqlParseFailure &failure) {
    TSqlParser parser(tokens, tree);
    try {
        parser.Statement();
        return true;
    } catch (const TSyntaxStop &stop) {
        // Counts in tree.Sig and may equal its size when the text ended too soon, so it has to be
        // checked before it is used as an index.
        failure.Token = stop.Token;
        failure.Clause = parser.Clause;
        return false;
    }
}
