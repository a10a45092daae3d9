/*
 * Walks a where tree recursively and gives back an SQLite condition together with the values for
 * its placeholders. Node returns the SQL of a subtree and the type its values have; Sides and
 * Binary hand that type to the opposite operand, so that BindValue can convert a constant or a
 * parameter to suit the field it meets. Placeholders and FParams grow in step, so a side compiled
 * out of textual order must have its values put back in place. Input that does not fit ends in
 * CompileError, which throws and abandons the whole compile.
 */
#include "DA/DAWhereSQL.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <array>

namespace {

// Being noreturn, it can end a branch of a function that has a result, with no dummy return after
// it.
[[noreturn]] void CompileError(const QString &text) {
    throw EDAWhereError(text);
}

// Name is matched against the client's text, SQLFunction is what goes into the SQL, and Result
// becomes the type hint for the other side: in Length(CITY) = '5' the text '5' is bound as the
// integer 5.
struct TMacro {
    const char *Name;
    const char *SQLFunction;
    TDADataType Result;
};

// Each is one SQLite function of one argument; the list is what a where clause may call.
constexpr std::array<TMacro, 6> Macros{{
    {"UpperCase", "UPPER", TDADataType::datString},
    {"LowerCase", "LOWER", TDADataType::datString},
    {"Trim", "TRIM", TDADataType::datString},
    {"LTrim", "LTRIM", TDADataType::datString},
    {"RTrim", "RTRIM", TDADataType::datString},
    {"Length", "LENGTH", TDADataType::datInteger},
}};

// The pointer refers to the constant table, so it stays valid for the whole run; nullptr means the
// name is not on the list.
const TMacro *FindMacro(QStringView name) {
    for (const TMacro &m : Macros)
        if (name.compare(QLatin1String(m.Name), Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

// Doubling the inner quotes keeps the name one identifier: a"b becomes "a""b".
QString QuoteIdentifier(const QString &name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// A date written as text: ISO ("2024-01-31", "2024-01-31T13:05:00", a blank in place of the T)
// or the system's month/day/year form ("1/31/2024", "1/31/2024 1:05:00 PM").
bool TryTextToDateTime(const QString &text, TDateTime &result) {
    // Both patterns are anchored at each end, so text left over after the date fails the match.
    // The time is optional, and so are its seconds.
    static const QRegularExpression iso(QStringLiteral(
        R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?\s*$)"));
    static const QRegularExpression mdy(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\s*([AaPp])[Mm])?)?\s*$)"));
    // A group that took no part in the match is captured as empty text and converts to 0, so a
    // date alone means midnight. The month/day/year form has no fraction, which leaves ms at its
    // initial 0.
    int y, m, d, h = 0, n = 0, s = 0, ms = 0;
    if (auto match = iso.match(text); match.hasMatch()) {
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
        h = match.captured(4).toInt();
        n = match.captured(5).toInt();
        s = match.captured(6).toInt();
        // The fraction is padded on the right to three digits before it is read: ".5" becomes
        // "500", thus 500 ms and not 5. A missing fraction is left empty and gives 0.
        ms = match.captured(7).leftJustified(match.captured(7).isEmpty() ? 0 : 3, u'0').toInt();
    } else if (auto match = mdy.match(text); match.hasMatch()) {
        m = match.captured(1).toInt();
        d = match.captured(2).toInt();
        y = match.captured(3).toInt();
        h = match.captured(4).toInt();
        n = match.captured(5).toInt();
        s = match.captured(6).toInt();
        const QString half = match.captured(7).toUpper();
        // With AM or PM the hour must be 1 to 12, so "13:00 PM" is refused; without a half the
        // hour is taken as a 24-hour one.
        if (!half.isEmpty()) {
            if (h < 1 || h > 12)
                return false;
            // The remainder turns 12 into 0 before the half is added: 12 AM gives 0, 12 PM gives
            // 12, 1 PM gives 13.
            h = h % 12 + (half == QLatin1String("P") ? 12 : 0);
        }
    } else {
        return false;
    }
    TDateTime date, time;
    // The patterns look at digits only, so "2024-13-45" gets this far; the encoders decide whether
    // it is a real date and time. On failure result is left untouched.
    if (!TryEncodeDate(y, m, d, date) || !TryEncodeTime(h, n, s, ms, time))
        return false;
    result = ComposeDateTime(date, time);
    return true;
}

// The value to bind for a value meant as `type`; `what` names it in an error.
QVariant BindValue(const Variant &value, TDADataType type, const QString &what) {
    // Tested before any conversion, so a null is bound as null whatever the type is, and never
    // reported as a bad value.
    if (VarIsClear(value))
        return QVariant();
    // Declared to return a QVariant so that it can stand in a conditional expression or a return
    // statement, though it always leaves by an exception.
    const auto bad = [&]() -> QVariant {
        CompileError(QStringLiteral("'%1' is not a valid value %2.").arg(VarToStr(value), what));
    };
    try {
        if (DAIsIntegerType(type)) {
            // Text must be a whole number once trimmed: " 42 " binds 42, while "4.2" and empty
            // text raise the error.
            if (VarIsStr(value)) {
                bool ok = false;
                const qint64 v = value.AsString().trimmed().toLongLong(&ok);
                return ok ? QVariant(v) : bad();
            }
            return QVariant(qint64(value.AsInt64()));
        }
        switch (type) {
        case TDADataType::datFloat:
        case TDADataType::datSingleFloat:
            if (VarIsStr(value)) {
                bool ok = false;
                const double v = value.AsString().trimmed().toDouble(&ok);
                return ok ? QVariant(v) : bad();
            }
            return QVariant(value.AsDouble());
        case TDADataType::datCurrency:
        case TDADataType::datDecimal: {
            Currency c;
            // Text is read as an exact Currency first and turned into a double only at the end, so
            // text and numeric input take the same last step.
            if (VarIsStr(value)) {
                if (!Currency::TryFromString(value.AsString().trimmed(), c))
                    return bad();
            } else {
                c = value.AsCurrency();
            }
            // SQLite keeps money columns as REAL: the nearest double of the exact amount is the
            // value a stored amount has, so comparisons hold also where a column has no affinity.
            return QVariant(c.ToDouble());
        }
        case TDADataType::datDateTime: {
            TDateTime d;
            // Text and date values both end as the day number, a double, so the database compares
            // date-times as plain numbers.
            if (VarIsStr(value)) {
                if (!TryTextToDateTime(value.AsString(), d))
                    return bad();
            } else {
                d = value.AsDateTime();
            }
            return QVariant(d.Value());
        }
        case TDADataType::datBoolean:
            // Text is limited to True, False, 1 and 0; anything else, such as "yes", is an error
            // rather than false.
            if (VarIsStr(value)) {
                const QString t = value.AsString().trimmed();
                if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                    t == QLatin1String("1"))
                    return QVariant(qint64(1));
                if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
                    t == QLatin1String("0"))
                    return QVariant(qint64(0));
                return bad();
            }
            return QVariant(qint64(value.AsBoolean() ? 1 : 0));
        case TDADataType::datBlob:
            return QVariant(value.AsByteArray());
        default:
            // Reached for text and for each type without a case above, datUnknown included. A date
            // of 31 January 2024, 13:05 becomes "2024-01-31T13:05:00.000"; the fixed width is what
            // makes text order equal date order.
            if (VarType(value) == varDate) {
                // A date compared with a text column: the ISO text sorts as the date does.
                int y, m, d, h, n, s, ms;
                DecodeDateTime(value.AsDateTime(), y, m, d, h, n, s, ms);
                return QVariant(
                    QDateTime(QDate(y, m, d), QTime(h, n, s, ms)).toString(Qt::ISODateWithMs));
            }
            return QVariant(value.AsString());
        }
    } catch (const EDAWhereError &) {
        // Lets an error that already has its message pass unchanged, ahead of the general handler
        // below.
        throw;
    } catch (const Exception &) {
        // A conversion that fails inside Variant is reported like unreadable text, so callers see
        // one kind of error for a bad value.
        return bad();
    }
}

// What Node returns for a subtree, and also what it is given as the other side. A
// default-constructed one, written {} in the calls, means there is no other side to take a type
// from.
struct TOperand {
    TOperand() = default;
    TOperand(QString sql, TDADataType type, QString what = {})
        : SQL(std::move(sql))
        , Type(type)
        , What(std::move(what)) {}

    QString SQL;
    // The type the operand's values have: a field's declared type, a macro's result; datUnknown
    // for a value of its own (constant, parameter), whose type follows the other side.
    TDADataType Type = TDADataType::datUnknown;
    // What a value compared with this operand is for, in an error: "for the field 'BIRTH'".
    QString What;
};

// Serves a single Compile call: FParams is moved out at its end. The table and the parameters are
// held by reference and must outlive the object.
class TWhereCompiler {
public:
    TWhereCompiler(const TDAWhereTable &table, const QVariantMap &parameters)
        : FTable(table)
        , FParameters(parameters) {}

    TDAWhereSQL Compile(const TDAWhereExpression *root) {
        TDAWhereSQL result;
        if (root) {
            // Node fills FParams while it builds the text, so the list may be moved out only after
            // this line.
            result.SQL = Node(root, {}).SQL;
            result.Params = std::move(FParams);
        }
        return result;
    }

private:
    const TDAWhereField &Field(const QString &qualifier, const QString &name,
                               const QString &shown) const {
        // An empty qualifier is accepted as it is; otherwise it must be the table's name or one of
        // its aliases, without regard to case.
        if (!qualifier.isEmpty() && qualifier.compare(FTable.Name, Qt::CaseInsensitive) != 0 &&
            !FTable.Aliases.contains(qualifier, Qt::CaseInsensitive))
            CompileError(QStringLiteral("Unknown table '%1' in the where clause.").arg(qualifier));
        const TDAWhereField *field = FTable.FindField(name);
        if (!field)
            CompileError(QStringLiteral("Unknown field '%1' in the where clause.").arg(shown));
        return *field;
    }

    // The SQL and the error text are built from the declaration, not from the client's spelling:
    // "city" sent for a field declared as CITY with no SQLName gives "CITY".
    static TOperand FieldOperand(const TDAWhereField &field) {
        return {field.SQLName.isEmpty() ? QuoteIdentifier(field.Name) : field.SQLName,
                field.DataType, QStringLiteral("for the field '%1'").arg(field.Name)};
    }

    // Name "(" argument ")", the argument a field ("CITY", "T.CITY") or another macro.
    TOperand Macro(const QString &text) {
        // The closing parenthesis is tied to the end of the text, so the argument runs up to the
        // outermost one: "UpperCase(Trim(CITY))" gives the name UpperCase and the argument
        // "Trim(CITY)".
        static const QRegularExpression call(
            QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*\(\s*(.*?)\s*\)\s*$)"),
            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression ident(
            QStringLiteral(R"(^(?:([A-Za-z_][A-Za-z0-9_]*)\.)?([A-Za-z_][A-Za-z0-9_]*)$)"));
        // Bounds the recursion that a client's text can cause: 16 nested macros pass, the 17th
        // raises the error.
        if (++FMacroDepth > 16)
            CompileError(QStringLiteral("The macro '%1' is nested too deeply.").arg(text));
        const auto match = call.match(text);
        if (!match.hasMatch())
            CompileError(QStringLiteral("The macro '%1' is not valid.").arg(text));
        const TMacro *macro = FindMacro(match.capturedView(1));
        if (!macro)
            CompileError(QStringLiteral("The macro '%1' is not allowed in a where clause.")
                             .arg(match.captured(1)));
        const QString argument = match.captured(2);
        TOperand inner;
        // A plain or qualified name is tried first. Only an argument with a parenthesis is taken
        // as a further macro, so constants and empty arguments end in the error.
        if (const auto id = ident.match(argument); id.hasMatch())
            inner = FieldOperand(Field(id.captured(1), id.captured(2), argument));
        else if (argument.contains(QLatin1Char('(')))
            inner = Macro(argument);
        else
            CompileError(QStringLiteral("The macro '%1' is not valid.").arg(text));
        --FMacroDepth;
        // The SQL is put together from the table's function name and the compiled argument, never
        // from the macro text: "UpperCase(Trim(CITY))" becomes UPPER(TRIM("CITY")). The type is
        // that of the outer macro, so Length(Trim(CITY)) counts as an integer.
        return {QLatin1String(macro->SQLFunction) + QLatin1Char('(') + inner.SQL + QLatin1Char(')'),
                macro->Result, QStringLiteral("for '%1'").arg(text.trimmed())};
    }

    // Adds the value and hands back its placeholder in one step, which keeps their numbers equal.
    // The caller must place the fragments in the order of these calls.
    QString Bind(const Variant &value, TDADataType type, const QString &what) {
        FParams.append(BindValue(value, type, what));
        return QStringLiteral("?");
    }

    // `other` is the other side of a comparison, so a text constant compared with a date field
    // is bound as a date.
    TOperand Node(const TDAWhereExpression *e, const TOperand &other) {
        const TDADataType hint = other.Type;
        switch (e->Kind()) {
        case TDAWhereKind::wkField: {
            auto f = static_cast<const TDAFieldExpression *>(e);
            const QString shown = f->TableName().isEmpty()
                                      ? f->FieldName()
                                      : f->TableName() + QLatin1Char('.') + f->FieldName();
            return FieldOperand(Field(f->TableName(), f->FieldName(), shown));
        }
        case TDAWhereKind::wkConstant: {
            auto c = static_cast<const TDAConstantExpression *>(e);
            // The other side's type wins over the constant's own, which counts only when there is
            // no hint. The operand returned is still datUnknown, so a constant never imposes a
            // type on its neighbour.
            const TDADataType type = hint != TDADataType::datUnknown ? hint : c->DataType();
            return {Bind(c->Value(), type,
                         hint != TDADataType::datUnknown ? other.What
                                                         : QStringLiteral("in the where clause")),
                    TDADataType::datUnknown};
        }
        case TDAWhereKind::wkParameter: {
            auto p = static_cast<const TDAParameterExpression *>(e);
            const Variant *value = nullptr;
            Variant found;
            // The map's own lookup heeds case, hence the scan. It runs in key order, so of the
            // keys "ID" and "id" the first, "ID", is used.
            for (auto it = FParameters.cbegin(); it != FParameters.cend(); ++it)
                if (it.key().compare(p->ParameterName(), Qt::CaseInsensitive) == 0) {
                    found = Variant::FromQVariant(it.value());
                    value = &found;
                    break;
                }
            if (!value)
                CompileError(QStringLiteral("The parameter '%1' of the where clause has no value.")
                                 .arg(p->ParameterName()));
            const TDADataType type = hint != TDADataType::datUnknown ? hint : p->DataType();
            return {Bind(*value, type,
                         QStringLiteral("for the parameter '%1'").arg(p->ParameterName())),
                    TDADataType::datUnknown};
        }
        case TDAWhereKind::wkMacro:
            // Macro counts its depth down only on success, so each macro expression starts again
            // from zero.
            FMacroDepth = 0;
            return Macro(static_cast<const TDAMacroExpression *>(e)->MacroText());
        case TDAWhereKind::wkNull:
            return {QStringLiteral("NULL"), TDADataType::datUnknown};
        case TDAWhereKind::wkUnary: {
            auto u = static_cast<const TDAUnaryExpression *>(e);
            // The operand is compiled without a hint. NOT yields a boolean, whereas a minus keeps
            // the operand's type and error text, so -QTY still hints a value on its right.
            const TOperand operand = Node(u->Expression(), {});
            if (u->Operator() == TDAUnaryOperator::duoNot)
                return {QStringLiteral("(NOT ") + operand.SQL + QLatin1Char(')'),
                        TDADataType::datBoolean};
            return {QStringLiteral("(-") + operand.SQL + QLatin1Char(')'), operand.Type,
                    operand.What};
        }
        case TDAWhereKind::wkList:
            // Binary unpacks the list of an IN itself, so a list that arrives here stands
            // somewhere else, for instance inside another list.
            CompileError(QStringLiteral("A list is only allowed on the right of IN."));
        case TDAWhereKind::wkBinary:
            return Binary(static_cast<const TDABinaryExpression *>(e));
        }
        CompileError(QStringLiteral("Unknown where expression."));
    }

    // Compiles both sides, each with the other's type as its hint.
    std::pair<TOperand, TOperand> Sides(const TDAWhereExpression *left,
                                        const TDAWhereExpression *right, bool typed) {
        // Used for AND, OR, XOR and LIKE, where neither side should convert the other's values.
        if (!typed) {
            TOperand l = Node(left, {});
            return {l, Node(right, {})};
        }
        // The side with a type of its own first, but bound values keep their textual order.
        const bool rightFirst = !IsTyped(left) && IsTyped(right);
        // In the usual order the left side's type is known when the right is compiled. This also
        // serves an untyped-looking left such as QTY + 1, because Node reports the type of the
        // sum.
        if (!rightFirst) {
            TOperand l = Node(left, {});
            TOperand r = Node(right, l);
            return {l, r};
        }
        // For '5' < QTY the field is compiled first, so that '5' can be bound with its type.
        // Values added by the right side are cut off at mark and appended again after the left's,
        // since the left comes first in the text.
        const qsizetype mark = FParams.size();
        TOperand r = Node(right, {});
        const QVariantList rightParams = FParams.mid(mark);
        FParams.resize(mark);
        TOperand l = Node(left, r);
        FParams.append(rightParams);
        return {l, r};
    }

    // Looks at the node itself, not below it; it settles only which side is compiled first, not
    // which type is handed on.
    static bool IsTyped(const TDAWhereExpression *e) {
        return e->Kind() == TDAWhereKind::wkField || e->Kind() == TDAWhereKind::wkMacro;
    }

    TOperand Binary(const TDABinaryExpression *b) {
        const auto op = b->Operator();
        // Each binary result gets its own parentheses, so the shape of the tree decides the
        // grouping and not SQL's operator precedence.
        auto wrap = [](const QString &l, const char *word, const QString &r) {
            return QLatin1Char('(') + l + QLatin1Char(' ') + QLatin1String(word) +
                   QLatin1Char(' ') + r + QLatin1Char(')');
        };
        switch (op) {
        case TDABinaryOperator::dboAnd:
        case TDABinaryOperator::dboOr:
        case TDABinaryOperator::dboXor: {
            // SQLite has no XOR operator; for two conditions, which yield 1 or 0, "<>" is true
            // exactly when one of them holds.
            auto [l, r] = Sides(b->Left(), b->Right(), false);
            const char *word = op == TDABinaryOperator::dboAnd  ? "AND"
                               : op == TDABinaryOperator::dboOr ? "OR"
                                                                : "<>";
            return {wrap(l.SQL, word, r.SQL), TDADataType::datBoolean};
        }
        case TDABinaryOperator::dboIn:
        case TDABinaryOperator::dboNotIn: {
            // The left side is compiled first because its type is the hint for each item: with an
            // integer field, QTY IN ('1','2') gives ("QTY" IN (?,?)) and binds 1 and 2.
            TOperand l = Node(b->Left(), {});
            QStringList items;
            if (b->Right()->Kind() == TDAWhereKind::wkList) {
                for (auto item : static_cast<const TDAListExpression *>(b->Right())->Items())
                    items.append(Node(item, l).SQL);
            } else {
                // A single expression on the right is treated as a list of one.
                items.append(Node(b->Right(), l).SQL);
            }
            // An empty list gives "IN ()", which SQLite accepts: IN is then false and NOT IN true
            // for each row.
            return {wrap(l.SQL, op == TDABinaryOperator::dboIn ? "IN" : "NOT IN",
                         QLatin1Char('(') + items.join(QLatin1Char(',')) + QLatin1Char(')')),
                    TDADataType::datBoolean};
        }
        // The sides are compiled without hints because a pattern is text: against an integer
        // field, '1%' would otherwise be refused as a number.
        case TDABinaryOperator::dboLike: {
            // A backslash takes the next character literally, so a client can search for a
            // text holding % or _ (DAWhereLikeLiteral).
            auto [l, r] = Sides(b->Left(), b->Right(), false);
            return {wrap(l.SQL, "LIKE", r.SQL + QLatin1String(" ESCAPE '\\'")),
                    TDADataType::datBoolean};
        }
        case TDABinaryOperator::dboEqual:
        case TDABinaryOperator::dboNotEqual:
            // "= NULL" is never true in SQL; the tree means the null test.
            if (b->Right()->Kind() == TDAWhereKind::wkNull ||
                b->Left()->Kind() == TDAWhereKind::wkNull) {
                // Picks the side that is not the null; if both are, the left one is used and the
                // test reads (NULL IS NULL).
                const auto other =
                    b->Right()->Kind() == TDAWhereKind::wkNull ? b->Left() : b->Right();
                const TOperand o = Node(other, {});
                return {QLatin1Char('(') + o.SQL +
                            (op == TDABinaryOperator::dboEqual ? QLatin1String(" IS NULL)")
                                                               : QLatin1String(" IS NOT NULL)")),
                        TDADataType::datBoolean};
            }
            // Goes on only when neither side is a literal null in the tree; a parameter is
            // compared as a bound value.
            [[fallthrough]];
        case TDABinaryOperator::dboLess:
        case TDABinaryOperator::dboLessOrEqual:
        case TDABinaryOperator::dboGreater:
        case TDABinaryOperator::dboGreaterOrEqual: {
            // Indexed by the operator's enum value, so the order here must follow the enum: "<"
            // stands at 3 and "=" at 8. The blanks keep the places of operators that have cases of
            // their own.
            static constexpr std::array<const char *, 9> Words{
                "", "", "", "<", "<=", ">", ">=", "<>", "="};
            auto [l, r] = Sides(b->Left(), b->Right(), true);
            return {wrap(l.SQL, Words[std::size_t(op)], r.SQL), TDADataType::datBoolean};
        }
        case TDABinaryOperator::dboAdd:
        case TDABinaryOperator::dboSubtract:
        case TDABinaryOperator::dboMultiply:
        case TDABinaryOperator::dboDivide: {
            auto [l, r] = Sides(b->Left(), b->Right(), true);
            const char *word = op == TDABinaryOperator::dboAdd        ? "+"
                               : op == TDABinaryOperator::dboSubtract ? "-"
                               : op == TDABinaryOperator::dboMultiply ? "*"
                                                                      : "/";
            // The result takes the type of the typed side, the left if both have one, so in (QTY +
            // '1') = '7' the '7' is bound like a value of QTY.
            const TOperand &typed = l.Type != TDADataType::datUnknown ? l : r;
            return {wrap(l.SQL, word, r.SQL), typed.Type, typed.What};
        }
        }
        CompileError(QStringLiteral("Unknown binary operator %1.").arg(int(op)));
    }

    const TDAWhereTable &FTable;
    const QVariantMap &FParameters;
    QVariantList FParams;
    int FMacroDepth = 0;
};

} // namespace

// The pointer goes into Fields and holds until that list changes. If two names differ only in
// case, the first declared is found.
const TDAWhereField *TDAWhereTable::FindField(const QString &name) const {
    for (const TDAWhereField &field : Fields)
        if (field.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

TDAWhereSQL CompileWhereSQL(const TDAWhereExpression *expression, const TDAWhereTable &table,
                            const QVariantMap &parameters) {
    // A new compiler for each call, so no values or depth carry over from an earlier one.
    return TWhereCompiler(table, parameters).Compile(expression);
}

TDAWhereSQL CompileWhereSQL(const QString &whereXml, const TDAWhereTable &table,
                            const QVariantMap &parameters) {
    // Text of blanks alone counts as empty too and is never given to the XML reader.
    if (whereXml.trimmed().isEmpty())
        return {};
    TDAWhereBuilder builder;
    builder.SetXmlText(whereXml);
    return CompileWhereSQL(builder.Expression(), table, parameters);
}

// Built from the table that FindMacro searches, so the names offered and the names accepted cannot
// drift apart.
QStringList DAWhereMacroNames() {
    QStringList result;
    for (const TMacro &m : Macros)
        result.append(QLatin1String(m.Name));
    return result;
}
