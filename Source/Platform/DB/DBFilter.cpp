/*
 * Compiles a filter text into a tree once and then tests it against rows given as arrays of
 * values. The text is cut into tokens, a recursive descent parser builds the nodes and resolves
 * field names, and literals are converted to the type of the field they meet, so mistakes surface
 * at construction. Evaluation walks the tree with three-valued logic, and a row passes only when
 * the result is True. The comparison and conversion functions at the end fix how field values are
 * ordered and stored, and the parser and evaluator both rely on them.
 */
#include "DB/DBFilter.h"

#include <QRegularExpression>

#include <vector>

namespace {

// Unknown is the result of comparing with NULL. It must stay apart from False, because NOT turns
// False into True but leaves Unknown as it is.
enum class TTri { False, True, Unknown };

TTri Not(TTri v) {
    return v == TTri::Unknown ? v : v == TTri::True ? TTri::False : TTri::True;
}

TTri FromBool(bool b) {
    return b ? TTri::True : TTri::False;
}

enum class TTok { End, Ident, String, Number, LParen, RParen, Comma, Op };

// Text holds the content without its delimiters, so only Kind tells the string 'Name' from the
// field Name.
struct TToken {
    TTok Kind = TTok::End;
    QString Text;
    int Pos = 0;
};

// Being noreturn lets parser functions end in this call without returning a value.
[[noreturn]] void FilterError(const QString &message) {
    throw EDatabaseError(message);
}

QString Describe(const TToken &t) {
    return t.Kind == TTok::End ? QStringLiteral("end of expression")
                               : QStringLiteral("'%1'").arg(t.Text);
}

// Splits the text into tokens and closes the list with an End token, even for empty text. The
// parser's Peek and Take depend on that last token to stay in range.
std::vector<TToken> Tokenize(const QString &text) {
    std::vector<TToken> tokens;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        TToken t;
        t.Pos = i;
        if (c == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the string: 'O''Brien' yields
                    // O'Brien.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('\'')) {
                        t.Text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                t.Text += text[i++];
            }
            if (!closed)
                FilterError(QStringLiteral("Unterminated string constant in filter"));
            t.Kind = TTok::String;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            // Delimited names may hold spaces, as in [Order Date]. There is no escape, so a name
            // cannot contain its own closing character.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            const int end = int(text.indexOf(close, i + 1));
            if (end < 0)
                FilterError(QStringLiteral("Unterminated field name in filter"));
            t.Kind = TTok::Ident;
            t.Text = text.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < n &&
                                   (text[i + 1].isDigit() || text[i + 1] == QLatin1Char('.')))) {
            // The grammar has no arithmetic, so a minus sign can only belong to a number. The scan
            // accepts repeated dots; text such as 1.2.3 becomes one token and is refused later,
            // when ParseOperand converts it.
            int j = i + 1;
            while (j < n && (text[j].isDigit() || text[j] == QLatin1Char('.')))
                ++j;
            if (j < n && (text[j] == QLatin1Char('e') || text[j] == QLatin1Char('E'))) {
                // The exponent is taken only if a digit follows it. 1e5 is one number, while 1e
                // gives the number 1 and then the identifier e.
                int k = j + 1;
                if (k < n && (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && text[k].isDigit()) {
                    j = k;
                    while (j < n && text[j].isDigit())
                        ++j;
                }
            }
            t.Kind = TTok::Number;
            t.Text = text.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            // Dots are part of the name, so Orders.Total reaches the field resolver as one
            // identifier.
            int j = i + 1;
            while (j < n && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_') ||
                             text[j] == QLatin1Char('.')))
                ++j;
            t.Kind = TTok::Ident;
            t.Text = text.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('(')) {
            t.Kind = TTok::LParen;
            t.Text = c;
            ++i;
        } else if (c == QLatin1Char(')')) {
            t.Kind = TTok::RParen;
            t.Text = c;
            ++i;
        } else if (c == QLatin1Char(',')) {
            t.Kind = TTok::Comma;
            t.Text = c;
            ++i;
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
                   c == QLatin1Char('!')) {
            t.Kind = TTok::Op;
            t.Text = c;
            ++i;
            // Joins the two-character operators. Pairs such as == are joined as well and then
            // refused by the list below, as is a lone exclamation mark.
            if (i < n && (text[i] == QLatin1Char('=') ||
                          (c == QLatin1Char('<') && text[i] == QLatin1Char('>')))) {
                t.Text += text[i];
                ++i;
            }
            // Done before the check, so later code meets only one spelling of "not equal".
            if (t.Text == QLatin1String("!="))
                t.Text = QStringLiteral("<>");
            static const QStringList operators = {QStringLiteral("="),  QStringLiteral("<>"),
                                                  QStringLiteral("<"),  QStringLiteral(">"),
                                                  QStringLiteral("<="), QStringLiteral(">=")};
            if (!operators.contains(t.Text))
                FilterError(QStringLiteral("Invalid operator '%1' in filter").arg(t.Text));
        } else {
            FilterError(QStringLiteral("Invalid filter expression character: '%1'").arg(c));
        }
        tokens.push_back(std::move(t));
    }
    TToken end;
    end.Pos = n;
    tokens.push_back(end);
    return tokens;
}

// Only identifiers can be keywords, in any letter case; the quoted string 'and' stays text.
bool IsKeyword(const TToken &t, const char *word) {
    return t.Kind == TTok::Ident && t.Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsDateType(TFieldType t) {
    return t == TFieldType::ftDate || t == TFieldType::ftTime || t == TFieldType::ftDateTime ||
           t == TFieldType::ftTimeStamp;
}

bool IsIntegerType(TFieldType t) {
    return t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftWord ||
           t == TFieldType::ftAutoInc;
}

bool IsCurrencyType(TFieldType t) {
    return t == TFieldType::ftCurrency || t == TFieldType::ftBCD || t == TFieldType::ftFMTBcd;
}

// Points straight at the string inside v, which spares a copy per compared row, or is null if v
// holds another type. The pointer must not be used after v changes or goes away.
const QString *StringData(const Variant &v) {
    const QVariant &d = v.Data();
    return d.metaType().id() == QMetaType::QString ? static_cast<const QString *>(d.constData())
                                                   : nullptr;
}

QString TextOf(const Variant &v) {
    if (const QString *s = StringData(v))
        return *s;
    return v.AsString();
}

// The whole of s has to match p: % stands for any run of characters, including none, and _ for
// exactly one. There is no escape for either.
bool LikeMatch(QStringView s, QStringView p, Qt::CaseSensitivity cs) {
    // Iterative wildcard match with back-tracking to the last %.
    qsizetype si = 0, pi = 0, star = -1, mark = 0;
    auto same = [cs](QChar a, QChar b) {
        return cs == Qt::CaseSensitive ? a == b : a.toCaseFolded() == b.toCaseFolded();
    };
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == QLatin1Char('%')) {
            // Lets this % match nothing at first, and remembers where to resume if that fails.
            star = pi++;
            mark = si;
        } else if (pi < p.size() && (p[pi] == QLatin1Char('_') || same(p[pi], s[si]))) {
            ++pi;
            ++si;
        } else if (star >= 0) {
            // Makes the last % swallow one more character and retries behind it. For "banana" and
            // "%na" the first "na" matches at 2, but text is left over, so mark moves on until
            // "na" at 4 ends both strings.
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up, so what remains of the pattern may only be % signs, which match
    // nothing.
    while (pi < p.size() && p[pi] == QLatin1Char('%'))
        ++pi;
    return pi == p.size();
}

// Ignores case and outer spaces. Any other text, blank included, returns false and leaves result
// untouched.
bool ParseBooleanText(const QString &text, bool &result) {
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("T") || t == QLatin1String("TRUE") || t == QLatin1String("Y") ||
        t == QLatin1String("YES") || t == QLatin1String("1")) {
        result = true;
        return true;
    }
    if (t == QLatin1String("F") || t == QLatin1String("FALSE") || t == QLatin1String("N") ||
        t == QLatin1String("NO") || t == QLatin1String("0")) {
        result = false;
        return true;
    }
    return false;
}

} // namespace

// One node of the tree; Kind decides which members count. And, Or and Compare use both children,
// while Not, IsNull, Like and In use Left alone. A default node is a constant.
struct TDBFilterExpression::Node {
    enum class Kind { Const, Field, Compare, Like, IsNull, In, And, Or, Not } K = Kind::Const;
    QString Op; // comparison operator
    // Set for IS NOT NULL, NOT LIKE and NOT IN; a <> comparison keeps its negation in Op.
    bool Negated = false;
    bool Partial = false; // '=' against a text ending in '*'
    // The constant itself, or the pattern of a Like node.
    Variant Value;
    TFilterFieldRef Field;
    std::unique_ptr<Node> Left, Right;
    // The items of an In node; for a Partial comparison, its single entry is the prefix without
    // the asterisk.
    std::vector<Variant> List;

    TFieldType OperandType() const { return K == Kind::Field ? Field.Type : TFieldType::ftUnknown; }
};

namespace {

using TNode = TDBFilterExpression::Node;
using TNodeKind = TDBFilterExpression::Node::Kind;

// One method per precedence level, from loosest to tightest: OR, AND, NOT, predicate. Each
// consumes exactly the tokens of its part and leaves the next one for its caller.
class TParser {
public:
    TParser(const QString &text, const TFilterFieldResolver &resolve)
        : FTokens(Tokenize(text))
        , FResolve(resolve) {}

    // An empty filter gives a null tree, which Evaluate takes as "every row passes". Tokens left
    // over after a complete condition are an error, so "A = 1 B = 2" is refused instead of being
    // half used.
    std::unique_ptr<TNode> Parse() {
        if (Peek().Kind == TTok::End)
            return nullptr;
        auto node = ParseOr();
        if (Peek().Kind != TTok::End)
            FilterError(QStringLiteral("Filter expression incorrectly terminated at %1")
                            .arg(Describe(Peek())));
        return node;
    }

private:
    const TToken &Peek(int ahead = 0) const {
        // Clamped to the End token, so looking ahead near the end of the text stays in range.
        const size_t i = std::min(FPos + size_t(ahead), FTokens.size() - 1);
        return FTokens[i];
    }
    const TToken &Take() {
        const TToken &t = FTokens[FPos];
        // Does not step past the End token; taking it again returns it again.
        if (FPos + 1 < FTokens.size())
            ++FPos;
        return t;
    }

    std::unique_ptr<TNode> Binary(TNodeKind kind, std::unique_ptr<TNode> l,
                                  std::unique_ptr<TNode> r) {
        auto n = std::make_unique<TNode>();
        n->K = kind;
        n->Left = std::move(l);
        n->Right = std::move(r);
        return n;
    }

    // AND is parsed a level deeper and so binds tighter: A = 1 OR B = 2 AND C = 3 becomes Or(A =
    // 1, And(B = 2, C = 3)).
    std::unique_ptr<TNode> ParseOr() {
        auto left = ParseAnd();
        while (IsKeyword(Peek(), "OR")) {
            Take();
            left = Binary(TNodeKind::Or, std::move(left), ParseAnd());
        }
        return left;
    }

    std::unique_ptr<TNode> ParseAnd() {
        auto left = ParseNot();
        while (IsKeyword(Peek(), "AND")) {
            Take();
            left = Binary(TNodeKind::And, std::move(left), ParseNot());
        }
        return left;
    }

    std::unique_ptr<TNode> ParseNot() {
        if (IsKeyword(Peek(), "NOT")) {
            Take();
            // Calls itself, so NOT may be repeated. Since it stops after one predicate, NOT A = 1
            // AND B = 2 negates only A = 1.
            return Binary(TNodeKind::Not, ParseNot(), nullptr);
        }
        return ParsePredicate();
    }

    // Parses one condition. After the first operand, the next token chooses between a comparison,
    // IS, LIKE and IN; without any of these only a Boolean field is accepted.
    std::unique_ptr<TNode> ParsePredicate() {
        if (Peek().Kind == TTok::LParen) {
            // A parenthesised condition; a parenthesised operand is not needed by any filter.
            Take();
            auto inner = ParseOr();
            if (Peek().Kind != TTok::RParen)
                FilterError(QStringLiteral("')' expected but %1 found").arg(Describe(Peek())));
            Take();
            return inner;
        }
        auto left = ParseOperand();
        // Stays valid while tokens are taken, because Take moves the position and does not alter
        // the list.
        const TToken &t = Peek();
        if (t.Kind == TTok::Op) {
            const QString op = Take().Text;
            auto right = ParseOperand();
            return MakeCompare(op, std::move(left), std::move(right));
        }
        if (IsKeyword(t, "IS")) {
            Take();
            auto n = std::make_unique<TNode>();
            n->K = TNodeKind::IsNull;
            if (IsKeyword(Peek(), "NOT")) {
                Take();
                n->Negated = true;
            }
            if (!IsKeyword(Peek(), "NULL"))
                FilterError(QStringLiteral("NULL expected but %1 found").arg(Describe(Peek())));
            Take();
            n->Left = std::move(left);
            return n;
        }
        bool negated = false;
        // Looks one token further before taking NOT. If neither LIKE nor IN follows, the NOT is
        // left in place and ends this predicate.
        if (IsKeyword(t, "NOT") && (IsKeyword(Peek(1), "LIKE") || IsKeyword(Peek(1), "IN"))) {
            Take();
            negated = true;
        }
        if (IsKeyword(Peek(), "LIKE")) {
            Take();
            auto pattern = ParseOperand();
            // The pattern is kept as text and not bound to the field's type, so LIKE also works on
            // a number field by matching its textual form.
            if (pattern->K != TNodeKind::Const || !VarIsStr(pattern->Value))
                FilterError(QStringLiteral("LIKE needs a quoted pattern"));
            auto n = std::make_unique<TNode>();
            n->K = TNodeKind::Like;
            n->Negated = negated;
            n->Left = std::move(left);
            n->Value = pattern->Value;
            return n;
        }
        if (IsKeyword(Peek(), "IN")) {
            Take();
            if (Peek().Kind != TTok::LParen)
                FilterError(QStringLiteral("'(' expected but %1 found").arg(Describe(Peek())));
            Take();
            auto n = std::make_unique<TNode>();
            n->K = TNodeKind::In;
            n->Negated = negated;
            for (;;) {
                // Needs an operand each time round, so an empty list and a trailing comma are both
                // errors.
                auto item = ParseOperand();
                if (item->K != TNodeKind::Const)
                    FilterError(QStringLiteral("IN lists hold constants only"));
                // Items are converted to the type of the left field here, so left may be moved
                // into the node only after the loop.
                n->List.push_back(Bind(left.get(), item->Value));
                if (Peek().Kind == TTok::Comma) {
                    Take();
                    continue;
                }
                if (Peek().Kind != TTok::RParen)
                    FilterError(QStringLiteral("')' expected but %1 found").arg(Describe(Peek())));
                Take();
                break;
            }
            n->Left = std::move(left);
            return n;
        }
        if (left->K == TNodeKind::Field && left->Field.Type == TFieldType::ftBoolean) {
            // A Boolean field alone is a condition: "Active" or "NOT Active".
            auto n = std::make_unique<TNode>();
            n->K = TNodeKind::Compare;
            n->Op = QStringLiteral("=");
            n->Left = std::move(left);
            // A new node is a constant by default, so setting its value is enough.
            n->Right = std::make_unique<TNode>();
            n->Right->Value = Variant(true);
            return n;
        }
        FilterError(QStringLiteral("Comparison expected but %1 found").arg(Describe(t)));
    }

    // Turns one token into a constant or a field node. It always consumes the token, so callers
    // must have checked any keyword they want to keep.
    std::unique_ptr<TNode> ParseOperand() {
        const TToken t = Take();
        auto n = std::make_unique<TNode>();
        switch (t.Kind) {
        case TTok::String:
            n->Value = Variant(t.Text);
            return n;
        case TTok::Number: {
            bool ok = false;
            // Whole numbers take the smallest fitting type: 42 becomes an int and 3000000000 a
            // 64-bit integer. Text with a fraction or exponent, such as 1.5 or 1e3, fails here and
            // is read as a double.
            const qlonglong i = t.Text.toLongLong(&ok);
            if (ok) {
                n->Value = i >= INT_MIN && i <= INT_MAX ? Variant(int(i)) : Variant(qint64(i));
                return n;
            }
            const double d = t.Text.toDouble(&ok);
            if (!ok)
                FilterError(QStringLiteral("'%1' is not a valid number in filter").arg(t.Text));
            n->Value = Variant(d);
            return n;
        }
        case TTok::Ident:
            if (IsKeyword(t, "NULL")) {
                n->Value = Variant(Null);
                return n;
            }
            if (IsKeyword(t, "TRUE") || IsKeyword(t, "FALSE")) {
                n->Value = Variant(IsKeyword(t, "TRUE"));
                return n;
            }
            // Reports a misplaced keyword as a syntax error; otherwise "A = AND" would complain
            // about a missing field named AND.
            if (IsKeyword(t, "AND") || IsKeyword(t, "OR") || IsKeyword(t, "NOT") ||
                IsKeyword(t, "LIKE") || IsKeyword(t, "IS") || IsKeyword(t, "IN"))
                FilterError(QStringLiteral("Expression expected but %1 found").arg(Describe(t)));
            n->K = TNodeKind::Field;
            // The resolver fills in the type and the index that evaluation uses to read the row.
            if (!FResolve(t.Text, n->Field))
                FilterError(QStringLiteral("Field '%1' not found").arg(t.Text));
            return n;
        default:
            FilterError(QStringLiteral("Expression expected but %1 found").arg(Describe(t)));
        }
    }

    // A literal compared with a field takes the field's stored form, so rows compare fast and a
    // literal that cannot be of that type is an error now, not a silent mismatch later.
    Variant Bind(const TNode *other, const Variant &literal) {
        // Two constants have no field type to adopt, and NULL has no stored form to convert to, so
        // these stay as they are.
        if (!other || other->K != TNodeKind::Field || literal.IsNull())
            return literal;
        return ToFieldStorage(other->Field.Type, literal, QString());
    }

    // Builds the node for an operator and settles at parse time what need not be decided for each
    // row: null tests, prefix matches and literal types.
    std::unique_ptr<TNode> MakeCompare(const QString &op, std::unique_ptr<TNode> l,
                                       std::unique_ptr<TNode> r) {
        // "Field = NULL" becomes a null test, because an ordinary comparison with NULL gives
        // Unknown and would match no row.
        if (r->K == TNodeKind::Const && r->Value.IsNull()) {
            if (op != QLatin1String("=") && op != QLatin1String("<>"))
                FilterError(QStringLiteral("NULL can only be compared with = or <>"));
            auto n = std::make_unique<TNode>();
            n->K = TNodeKind::IsNull;
            n->Negated = op == QLatin1String("<>");
            n->Left = std::move(l);
            return n;
        }
        auto n = std::make_unique<TNode>();
        n->K = TNodeKind::Compare;
        n->Op = op;
        const bool textField = l->K == TNodeKind::Field && IsTextFieldType(l->Field.Type);
        if (textField && r->K == TNodeKind::Const && VarIsStr(r->Value) &&
            (op == QLatin1String("=") || op == QLatin1String("<>"))) {
            const QString s = r->Value.AsString();
            // 'Sm*' asks for texts that begin with Sm, and with <> for those that do not. Right
            // keeps the full 'Sm*', which is what gets compared if foNoPartialCompare is set.
            if (s.endsWith(QLatin1Char('*'))) {
                n->Partial = true;
                n->List.push_back(Variant(s.left(s.size() - 1)));
            }
        }
        try {
            if (r->K == TNodeKind::Const)
                r->Value = Bind(l.get(), r->Value);
            if (l->K == TNodeKind::Const)
                l->Value = Bind(r.get(), l->Value);
        } catch (const EDatabaseError &) {
            // Bind converts only a constant that faces a field, so a failure means that one side
            // is the field and the other the literal. The failed conversion did not replace the
            // literal, so its original value can be shown.
            const TNode *field = l->K == TNodeKind::Field ? l.get() : r.get();
            const TNode *literal = l->K == TNodeKind::Const ? l.get() : r.get();
            FilterError(QStringLiteral("'%1' is not a valid %2 value in filter")
                            .arg(literal->Value.AsString(), FieldTypeName(field->Field.Type)));
        }
        n->Left = std::move(l);
        n->Right = std::move(r);
        return n;
    }

    std::vector<TToken> FTokens;
    size_t FPos = 0;
    // Only a reference, so the parser must not outlive the resolver passed to it.
    const TFilterFieldResolver &FResolve;
};

// Returns a reference into the row or the tree without copying. values must reach at least to the
// highest index the resolver handed out.
const Variant &Operand(const TNode &n, const Variant *values) {
    return n.K == TNodeKind::Field ? values[n.Field.Index] : n.Value;
}

// Evaluates one node for one row. Literals already have their field's type, so nothing is parsed
// here.
TTri Eval(const TNode &n, const Variant *values, TFilterOptions options) {
    const bool ci = options & FilterOption(TFilterOption::foCaseInsensitive);
    switch (n.K) {
    case TNodeKind::And: {
        const TTri a = Eval(*n.Left, values, options);
        // One False decides the result even if the other side is Unknown. An Unknown left side
        // therefore still needs the right side evaluated.
        if (a == TTri::False)
            return a;
        const TTri b = Eval(*n.Right, values, options);
        if (b == TTri::False)
            return b;
        return a == TTri::Unknown || b == TTri::Unknown ? TTri::Unknown : TTri::True;
    }
    case TNodeKind::Or: {
        const TTri a = Eval(*n.Left, values, options);
        // The mirror of And: one True decides, so NULL in one field does not hide a match in
        // another.
        if (a == TTri::True)
            return a;
        const TTri b = Eval(*n.Right, values, options);
        if (b == TTri::True)
            return b;
        return a == TTri::Unknown || b == TTri::Unknown ? TTri::Unknown : TTri::False;
    }
    case TNodeKind::Not:
        return Not(Eval(*n.Left, values, options));
    case TNodeKind::IsNull: {
        const bool isNull = VarIsClear(Operand(*n.Left, values));
        // The inequality flips the answer when Negated is set: for a NULL value, IS NULL gives
        // True and IS NOT NULL gives False.
        return FromBool(isNull != n.Negated);
    }
    case TNodeKind::Like: {
        const Variant &v = Operand(*n.Left, values);
        // Returned before Negated is looked at, so a NULL value passes neither LIKE nor NOT LIKE.
        if (VarIsClear(v))
            return TTri::Unknown;
        const bool m =
            LikeMatch(TextOf(v), TextOf(n.Value), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return FromBool(m != n.Negated);
    }
    case TNodeKind::In: {
        const Variant &v = Operand(*n.Left, values);
        if (VarIsClear(v))
            return TTri::Unknown;
        const TFieldType type = n.Left->OperandType();
        bool found = false;
        // NULL items match nothing and are skipped: with the value 2, NOT IN (1, NULL) is True.
        for (const Variant &item : n.List)
            if (!item.IsNull() && CompareFieldValues(type, v, item, ci) == 0) {
                found = true;
                break;
            }
        return FromBool(found != n.Negated);
    }
    case TNodeKind::Compare: {
        const Variant &a = Operand(*n.Left, values);
        const Variant &b = Operand(*n.Right, values);
        if (VarIsClear(a) || VarIsClear(b))
            return TTri::Unknown;
        // The prefix test needs text on both sides, and the = or <> in Op tells whether a match or
        // a mismatch counts.
        if (n.Partial && !(options & FilterOption(TFilterOption::foNoPartialCompare))) {
            const bool m = TextOf(a).startsWith(TextOf(n.List.front()),
                                                ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
            return FromBool(n.Op == QLatin1String("=") ? m : !m);
        }
        // The left field's type rules, also when two fields are compared. The right side is asked
        // only when the left is a constant, as in 5 < Quantity.
        TFieldType type = n.Left->OperandType();
        if (type == TFieldType::ftUnknown)
            type = n.Right->OperandType();
        int c;
        if (type == TFieldType::ftUnknown) {
            const TVariantRelationship r = VarCompareValue(a, b);
            c = r == TVariantRelationship::vrEqual      ? 0
                : r == TVariantRelationship::vrLessThan ? -1
                                                        : 1;
        } else {
            c = CompareFieldValues(type, a, b, ci);
        }
        const QString &op = n.Op;
        if (op == QLatin1String("="))
            return FromBool(c == 0);
        if (op == QLatin1String("<>"))
            return FromBool(c != 0);
        if (op == QLatin1String("<"))
            return FromBool(c < 0);
        if (op == QLatin1String(">"))
            return FromBool(c > 0);
        if (op == QLatin1String("<="))
            return FromBool(c <= 0);
        // Only >= is left, since the tokenizer lets no operators through except the six handled
        // here.
        return FromBool(c >= 0);
    }
    case TNodeKind::Field:
        // A Boolean field standing alone was turned into a comparison by the parser.
    case TNodeKind::Const:
        break;
    }
    return TTri::Unknown;
}

} // namespace

// Does all the parsing, so a bad filter throws from the constructor and no half-built expression
// exists. The options affect evaluation only, not the tree.
TDBFilterExpression::TDBFilterExpression(const QString &text, const TFilterFieldResolver &resolve,
                                         TFilterOptions options)
    : FOptions(options) {
    TParser parser(text, resolve);
    FRoot = parser.Parse();
}

// Defined here because Node is a complete type only in this file, and destroying the tree needs
// its definition.
TDBFilterExpression::~TDBFilterExpression() = default;

bool TDBFilterExpression::Evaluate(const Variant *values) const {
    if (!FRoot)
        return true;
    // Only here does Unknown become a plain "no". Doing so earlier, inside Eval, would let NOT
    // turn it into a match.
    return Eval(*FRoot, values, FOptions) == TTri::True;
}

// Returns exactly -1, 0 or 1. NULL sorts before every value and equals another NULL; the filter
// evaluator deals with NULL before calling, so that order serves sorting rather than filtering.
int CompareFieldValues(TFieldType type, const Variant &a, const Variant &b, bool caseInsensitive) {
    const bool an = VarIsClear(a), bn = VarIsClear(b);
    if (an || bn)
        return an && bn ? 0 : an ? -1 : 1;
    // Needs only the < operator, so one helper serves numbers, Booleans and byte arrays.
    auto sign = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    if (IsTextFieldType(type)) {
        const QString *sa = StringData(a), *sb = StringData(b);
        const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // Compares in place when both values hold strings; otherwise each is converted to text
        // first.
        const int c = sa && sb ? sa->compare(*sb, cs) : TextOf(a).compare(TextOf(b), cs);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (IsIntegerType(type) || type == TFieldType::ftLargeint)
        return sign(a.AsInt64(), b.AsInt64());
    if (IsCurrencyType(type))
        return sign(a.AsCurrency(), b.AsCurrency());
    if (type == TFieldType::ftFloat || IsDateType(type))
        return sign(a.AsDouble(), b.AsDouble());
    if (type == TFieldType::ftBoolean)
        return sign(a.AsBoolean(), b.AsBoolean());
    if (IsBlobFieldType(type) || type == TFieldType::ftBytes || type == TFieldType::ftVarBytes)
        return sign(a.AsByteArray(), b.AsByteArray());
    const TVariantRelationship r = VarCompareValue(a, b);
    return r == TVariantRelationship::vrEqual ? 0 : r == TVariantRelationship::vrLessThan ? -1 : 1;
}

// Converts a value to the form in which a field of this type stores it, or throws EDatabaseError.
// A clear value becomes Null for all types. An empty string is not clear, so it fails for a
// numeric field.
Variant ToFieldStorage(TFieldType type, const Variant &value, const QString &fieldName) {
    if (VarIsClear(value))
        return Variant(Null);
    // Declared to return a Variant, though it only throws, so that it can stand in a conditional
    // expression next to a real result.
    auto fail = [&]() -> Variant {
        const QString what = fieldName.isEmpty()
                                 ? QStringLiteral("'%1' is not a valid %2 value")
                                       .arg(VarToStr(value), FieldTypeName(type))
                                 : QStringLiteral("'%1' is not a valid value for field '%2'")
                                       .arg(VarToStr(value), fieldName);
        throw EDatabaseError(what);
    };
    try {
        if (IsTextFieldType(type))
            return VarIsStr(value) ? value : Variant(value.AsString());
        switch (type) {
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftWord:
        case TFieldType::ftAutoInc: {
            // Strings are parsed here and must be a whole number apart from outer spaces: " 12 "
            // gives 12, while "12x" and "1.5" are refused.
            if (VarIsStr(value)) {
                bool ok = false;
                const int i = value.AsString().trimmed().toInt(&ok);
                return ok ? Variant(i) : fail();
            }
            return Variant(value.AsInteger());
        }
        case TFieldType::ftLargeint: {
            if (VarIsStr(value)) {
                bool ok = false;
                const qint64 i = value.AsString().trimmed().toLongLong(&ok);
                return ok ? Variant(i) : fail();
            }
            return Variant(value.AsInt64());
        }
        case TFieldType::ftFloat:
            if (VarIsStr(value)) {
                bool ok = false;
                const double d = value.AsString().trimmed().toDouble(&ok);
                return ok ? Variant(d) : fail();
            }
            return Variant(value.AsDouble());
        case TFieldType::ftCurrency:
        case TFieldType::ftBCD:
        case TFieldType::ftFMTBcd:
            if (VarIsStr(value)) {
                Currency c;
                return Currency::TryFromString(value.AsString().trimmed(), c) ? Variant(c) : fail();
            }
            return Variant(value.AsCurrency());
        case TFieldType::ftBoolean:
            if (VarIsStr(value)) {
                bool b = false;
                return ParseBooleanText(value.AsString(), b) ? Variant(b) : fail();
            }
            return Variant(value.AsBoolean());
        case TFieldType::ftDate:
        case TFieldType::ftTime:
        case TFieldType::ftDateTime:
        case TFieldType::ftTimeStamp: {
            TDateTime d;
            if (VarIsStr(value)) {
                // The fixed filter formats are tried first; other text is left to the variant's
                // own date conversion, whose failure ends in the handlers below.
                if (!TryParseFilterDate(value.AsString().trimmed(), d))
                    d = value.AsDateTime();
            } else {
                d = value.AsDateTime();
            }
            // Cuts off the part the field does not store. Otherwise a literal with a time of day
            // would not equal the same day in a date field.
            if (type == TFieldType::ftDate)
                d = DateOf(d);
            else if (type == TFieldType::ftTime)
                d = TimeOf(d);
            return Variant(d);
        }
        case TFieldType::ftBlob:
        case TFieldType::ftGraphic:
        case TFieldType::ftTypedBinary:
        case TFieldType::ftBytes:
        case TFieldType::ftVarBytes:
        case TFieldType::ftOraBlob:
            return Variant(value.AsByteArray());
        default:
            // Types without a case, such as ftVariant, keep the value as given.
            return value;
        }
    } catch (const EVariantError &) {
        // Conversion errors become the same EDatabaseError as bad text, which is the type
        // MakeCompare catches.
        return fail();
    } catch (const EConvertError &) {
        return fail();
    }
}

// Accepts month/day/year with an optional time, or the ISO form, whatever the system locale:
// 3/4/2024 is March 4. On failure it returns false and leaves result unchanged.
bool TryParseFilterDate(const QString &text, TDateTime &result) {
    static const QRegularExpression us(QStringLiteral(
        R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?\s*([AaPp][Mm])?)?$)"));
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?$)"));
    int y, m, d, h = 0, n = 0, s = 0, z = 0;
    QRegularExpressionMatch match = us.match(text);
    if (match.hasMatch()) {
        m = match.captured(1).toInt();
        d = match.captured(2).toInt();
        y = match.captured(3).toInt();
        // A group that took no part in the match is empty and converts to 0, so a date alone means
        // midnight.
        h = match.captured(4).toInt();
        n = match.captured(5).toInt();
        s = match.captured(6).toInt();
        // Pads the fraction on the right to get milliseconds: .5 becomes 500, not 5, and a missing
        // fraction becomes 0.
        z = match.captured(7).leftJustified(3, QLatin1Char('0')).toInt();
        const QString ampm = match.captured(8).toUpper();
        if (!ampm.isEmpty()) {
            // With AM or PM the hour must be 1 to 12. 12 AM becomes 0, 12 PM stays 12 and 1 PM
            // becomes 13.
            if (h < 1 || h > 12)
                return false;
            if (ampm == QLatin1String("AM") && h == 12)
                h = 0;
            else if (ampm == QLatin1String("PM") && h != 12)
                h += 12;
        }
    } else {
        match = iso.match(text);
        if (!match.hasMatch())
            return false;
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
        h = match.captured(4).toInt();
        n = match.captured(5).toInt();
        s = match.captured(6).toInt();
    }
    TDateTime date, time;
    // The patterns check only the digits' layout. Values such as 2/30/2024 match them and are
    // refused here.
    if (!TryEncodeDate(y, m, d, date) || !TryEncodeTime(h, n, s, z, time))
        return false;
    result = ComposeDateTime(date, time);
    return true;
}
