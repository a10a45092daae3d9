/*
 * Builds a where clause as a tree of nodes and converts it to and from XML. The New... calls check
 * their operands and append each node to the builder's one owning list, so children exist before
 * their parent, and SetExpression picks the root. Writing walks down from the root, so a node that
 * is not reachable from it stays out of the XML. Reading goes through the same New... calls, so a
 * parsed tree keeps the same ownership rules as one built by hand. The new tree replaces the old
 * one only after the whole document has been read.
 */
#include "DA/DAWhereBuilder.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <cmath>

KV_DEFINE_EXCEPTION(EDAWhereError)

QString DAWhereLikeLiteral(const QString &text) {
    // 50%_a becomes 50\%\_a. The backslash is escaped too, or one in the text would change the
    // meaning of the character after it.
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            result += QLatin1Char('\\');
        result += c;
    }
    return result;
}

namespace {

// Deep enough for any clause a window builds; a nesting beyond it is a hostile document that
// would otherwise exhaust the stack of the recursive reader.
constexpr int MaxWhereDepth = 200;
// Bounds the total, which the depth limit does not: a flat list can hold any number of items at
// one level.
constexpr int MaxWhereNodes = 100000;

// Indexed by the ordinal of TDABinaryOperator, and some words differ from the enum's: dboAdd = 11
// is "Addition". The size of the array is also the range check in NewBinaryExpression.
constexpr std::array<const char *, 16> BinaryOperatorNames{
    "And",   "Or",   "Xor", "Less",     "LessOrEqual", "Greater",  "GreaterOrEqual", "NotEqual",
    "Equal", "Like", "In",  "Addition", "Subtraction", "Multiply", "Divide",         "NotIn"};
constexpr std::array<const char *, 2> UnaryOperatorNames{"Not", "Minus"};

[[noreturn]] void WhereError(const QString &text) {
    throw EDAWhereError(text);
}

// The index of the name is the operator's ordinal. A missing operator attribute arrives as an
// empty name, matches nothing and gives -1.
template <std::size_t N> int OrdinalOf(const std::array<const char *, N> &names, QStringView name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// These types travel as plain text with no check of their form, so ValueFromXml accepts any text
// for them, an empty one included.
bool IsTextType(TDADataType type) {
    switch (type) {
    case TDADataType::datString:
    case TDADataType::datWideString:
    case TDADataType::datMemo:
    case TDADataType::datWideMemo:
    case TDADataType::datXml:
    case TDADataType::datGuid:
    case TDADataType::datUnknown:
        return true;
    default:
        return false;
    }
}

// Dates travel in ISO form with milliseconds and no zone: a day number has none.
QString DateTimeToXml(TDateTime value) {
    int y, m, d, h, n, s, ms;
    DecodeDateTime(value, y, m, d, h, n, s, ms);
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'))
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(n, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'))
        .arg(ms, 3, 10, QLatin1Char('0'));
}

// The declared type picks the form, not the type the variant holds. Each branch has its
// counterpart in ValueFromXml; change them together, or stored clauses no longer read back.
QString ValueToXml(const Variant &value, TDADataType type) {
    if (IsTextType(type))
        return value.AsString();
    if (DAIsIntegerType(type))
        return QString::number(value.AsInt64());
    switch (type) {
    case TDADataType::datFloat:
    case TDADataType::datSingleFloat:
        // The shortest text that reads back as the same double: 0.1 is written as "0.1".
        return QString::number(value.AsDouble(), 'g', QLocale::FloatingPointShortest);
    case TDADataType::datCurrency:
    case TDADataType::datDecimal:
        // Goes through Currency rather than double, which cannot hold most decimal fractions
        // exactly.
        return value.AsCurrency().ToString();
    case TDADataType::datDateTime:
        return DateTimeToXml(value.AsDateTime());
    case TDADataType::datBoolean:
        return value.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case TDADataType::datBlob:
        // Raw bytes may include characters XML cannot carry; base64 is plain ASCII.
        return QString::fromLatin1(value.AsByteArray().toBase64());
    default:
        return value.AsString();
    }
}

Variant ValueFromXml(const QString &text, TDADataType type) {
    // Never returns; the declared Variant result only lets it stand as a branch of the ?:
    // expressions below.
    const auto bad = [&]() -> Variant {
        WhereError(QStringLiteral("'%1' is not a valid %2 value in the where clause.")
                       .arg(text, DADataTypeName(type)));
    };
    if (IsTextType(type))
        return text;
    if (DAIsIntegerType(type)) {
        bool ok = false;
        // The whole text has to be a decimal number: "12.5" and an empty text are refused.
        const qint64 v = text.toLongLong(&ok);
        return ok ? Variant(v) : bad();
    }
    switch (type) {
    case TDADataType::datFloat:
    case TDADataType::datSingleFloat: {
        bool ok = false;
        const double v = text.toDouble(&ok);
        return ok && std::isfinite(v) ? Variant(v) : bad();
    }
    case TDADataType::datCurrency:
    case TDADataType::datDecimal: {
        Currency c;
        return Currency::TryFromString(text, c) ? Variant(c) : bad();
    }
    case TDADataType::datDateTime: {
        // The date is what stands before the "T". Without a "T" the time part is empty and counts
        // as midnight, so "2024-01-31" is accepted.
        const QDate d = QDate::fromString(text.section(QLatin1Char('T'), 0, 0), Qt::ISODate);
        const QString timePart = text.section(QLatin1Char('T'), 1);
        const QTime t =
            timePart.isEmpty() ? QTime(0, 0) : QTime::fromString(timePart, Qt::ISODateWithMs);
        TDateTime date, time;
        // The encoders run only once Qt has found both parts valid, and date and time are used
        // only when both encoders succeed.
        if (!d.isValid() || !t.isValid() || !TryEncodeDate(d.year(), d.month(), d.day(), date) ||
            !TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), time))
            return bad();
        return Variant(ComposeDateTime(date, time));
    }
    case TDADataType::datBoolean:
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        return bad();
    case TDADataType::datBlob: {
        // Without the abort option Qt skips invalid characters, and damaged text would pass as
        // different bytes.
        auto result = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
        return result ? Variant(*result) : bad();
    }
    default:
        return text;
    }
}

// The casts rely on Kind() naming the actual class, so a new node class needs its own kind, a case
// here and an element in ReadNode. Children are written by recursion, inside their parent's
// element.
void WriteNode(QXmlStreamWriter &w, const TDAWhereExpression *e) {
    switch (e->Kind()) {
    case TDAWhereKind::wkField: {
        auto f = static_cast<const TDAFieldExpression *>(e);
        w.writeStartElement(QStringLiteral("field"));
        // A missing attribute is read back as an empty table name, so nothing is lost by leaving
        // it out.
        if (!f->TableName().isEmpty())
            w.writeAttribute(QStringLiteral("tablename"), f->TableName());
        w.writeCharacters(f->FieldName());
        w.writeEndElement();
        break;
    }
    case TDAWhereKind::wkConstant: {
        auto c = static_cast<const TDAConstantExpression *>(e);
        w.writeStartElement(QStringLiteral("constant"));
        w.writeAttribute(QStringLiteral("datatype"), DADataTypeName(c->DataType()));
        // The mark keeps a null apart from an empty string, which would otherwise both be elements
        // without text. It is read back as Null with the same data type.
        if (VarIsClear(c->Value()))
            w.writeAttribute(QStringLiteral("null"), QStringLiteral("1"));
        else
            w.writeCharacters(ValueToXml(c->Value(), c->DataType()));
        w.writeEndElement();
        break;
    }
    case TDAWhereKind::wkParameter: {
        auto p = static_cast<const TDAParameterExpression *>(e);
        w.writeStartElement(QStringLiteral("parameter"));
        w.writeAttribute(QStringLiteral("datatype"), DADataTypeName(p->DataType()));
        w.writeCharacters(p->ParameterName());
        w.writeEndElement();
        break;
    }
    case TDAWhereKind::wkMacro:
        w.writeTextElement(QStringLiteral("macro"),
                           static_cast<const TDAMacroExpression *>(e)->MacroText());
        break;
    case TDAWhereKind::wkNull:
        w.writeEmptyElement(QStringLiteral("null"));
        break;
    case TDAWhereKind::wkBinary: {
        auto b = static_cast<const TDABinaryExpression *>(e);
        w.writeStartElement(QStringLiteral("binaryoperation"));
        w.writeAttribute(QStringLiteral("operator"),
                         QLatin1String(BinaryOperatorNames[std::size_t(b->Operator())]));
        // The reader tells the operands apart by position alone, so left has to come first: for
        // Subtraction or Less a swap would change the meaning.
        WriteNode(w, b->Left());
        WriteNode(w, b->Right());
        w.writeEndElement();
        break;
    }
    case TDAWhereKind::wkUnary: {
        auto u = static_cast<const TDAUnaryExpression *>(e);
        w.writeStartElement(QStringLiteral("unaryoperation"));
        w.writeAttribute(QStringLiteral("operator"),
                         QLatin1String(UnaryOperatorNames[std::size_t(u->Operator())]));
        WriteNode(w, u->Expression());
        w.writeEndElement();
        break;
    }
    case TDAWhereKind::wkList:
        w.writeStartElement(QStringLiteral("list"));
        // A list without items gives an element without children, which the reader accepts.
        for (auto item : static_cast<const TDAListExpression *>(e)->Items())
            WriteNode(w, item);
        w.writeEndElement();
        break;
    }
}

} // namespace

TDAWhereExpression::~TDAWhereExpression() = default;

TDAFieldExpression::TDAFieldExpression(TDAWhereBuilder *builder, const QString &tableName,
                                       const QString &fieldName)
    : TDAWhereExpression(builder)
    , FTableName(tableName)
    , FFieldName(fieldName) {}

TDAConstantExpression::TDAConstantExpression(TDAWhereBuilder *builder, const Variant &value,
                                             TDADataType dataType)
    : TDAWhereExpression(builder)
    , FValue(value)
    , FDataType(dataType) {}

TDAParameterExpression::TDAParameterExpression(TDAWhereBuilder *builder, const QString &name,
                                               TDADataType dataType)
    : TDAWhereExpression(builder)
    , FName(name)
    , FDataType(dataType) {}

TDAMacroExpression::TDAMacroExpression(TDAWhereBuilder *builder, const QString &macroText)
    : TDAWhereExpression(builder)
    , FMacroText(macroText) {}

TDANullExpression::TDANullExpression(TDAWhereBuilder *builder)
    : TDAWhereExpression(builder) {}

// Stores the operands as they come; the checks for missing or foreign nodes are in
// NewBinaryExpression, so make nodes through the builder.
TDABinaryExpression::TDABinaryExpression(TDAWhereBuilder *builder, TDAWhereExpression *left,
                                         TDAWhereExpression *right, TDABinaryOperator op)
    : TDAWhereExpression(builder)
    , FLeft(left)
    , FRight(right)
    , FOperator(op) {}

TDAUnaryExpression::TDAUnaryExpression(TDAWhereBuilder *builder, TDAWhereExpression *expression,
                                       TDAUnaryOperator op)
    : TDAWhereExpression(builder)
    , FExpression(expression)
    , FOperator(op) {}

TDAListExpression::TDAListExpression(TDAWhereBuilder *builder,
                                     const QList<TDAWhereExpression *> &items)
    : TDAWhereExpression(builder)
    , FItems(items) {}

TDAWhereBuilder::TDAWhereBuilder() = default;
// Frees every node. Nodes hold plain pointers to each other and their destructors do not follow
// them, so the order of release does not matter.
TDAWhereBuilder::~TDAWhereBuilder() = default;

// Passes the builder as the first constructor argument, which is what Check later compares. The
// returned pointer stays valid while the list grows, since only the unique_ptrs move and not the
// nodes. The builder keeps ownership; callers must not delete the result.
template <class T, class... Args> T *TDAWhereBuilder::Add(Args &&...args) {
    auto node = std::make_unique<T>(this, std::forward<Args>(args)...);
    T *result = node.get();
    FNodes.push_back(std::move(node));
    return result;
}

void TDAWhereBuilder::Check(const TDAWhereExpression *expression) const {
    // Has to come first, as the next test dereferences the pointer.
    if (!expression)
        WhereError(QStringLiteral("An operand of the where expression is missing."));
    if (expression->Builder() != this)
        WhereError(QStringLiteral("The where expression belongs to another where builder."));
}

TDAFieldExpression *TDAWhereBuilder::NewField(const QString &tableName, const QString &fieldName) {
    return Add<TDAFieldExpression>(tableName, fieldName);
}

// The value is not converted to dataType here; that happens in ValueToXml when the clause is
// written.
TDAConstantExpression *TDAWhereBuilder::NewConstant(const Variant &value, TDADataType dataType) {
    return Add<TDAConstantExpression>(value, dataType);
}

TDAParameterExpression *TDAWhereBuilder::NewParameter(const QString &name, TDADataType dataType) {
    return Add<TDAParameterExpression>(name, dataType);
}

TDAMacroExpression *TDAWhereBuilder::NewMacro(const QString &macroText) {
    return Add<TDAMacroExpression>(macroText);
}

TDANullExpression *TDAWhereBuilder::NewNull() {
    return Add<TDANullExpression>();
}

TDABinaryExpression *TDAWhereBuilder::NewBinaryExpression(TDAWhereExpression *left,
                                                          TDAWhereExpression *right,
                                                          TDABinaryOperator op) {
    Check(left);
    Check(right);
    // WriteNode indexes the name table with this ordinal unchecked, so a value cast from a stray
    // integer has to stop here.
    if (std::size_t(op) >= BinaryOperatorNames.size())
        WhereError(QStringLiteral("Unknown binary operator %1.").arg(int(op)));
    return Add<TDABinaryExpression>(left, right, op);
}

TDAUnaryExpression *TDAWhereBuilder::NewUnaryExpression(TDAWhereExpression *expression,
                                                        TDAUnaryOperator op) {
    Check(expression);
    if (std::size_t(op) >= UnaryOperatorNames.size())
        WhereError(QStringLiteral("Unknown unary operator %1.").arg(int(op)));
    return Add<TDAUnaryExpression>(expression, op);
}

TDAListExpression *TDAWhereBuilder::NewList(const QList<TDAWhereExpression *> &items) {
    // One missing or foreign item raises before the list node is made. An empty list passes.
    for (auto item : items)
        Check(item);
    return Add<TDAListExpression>(items);
}

void TDAWhereBuilder::SetExpression(TDAWhereExpression *expression) {
    // Null is allowed and means no condition. The nodes of the former root stay in the list, and
    // pointers to them stay valid, until Clear or a successful SetXmlText.
    if (expression)
        Check(expression);
    FExpression = expression;
}

void TDAWhereBuilder::Clear() {
    // Pointers obtained earlier from the New... calls dangle after this.
    FExpression = nullptr;
    FNodes.clear();
}

QString TDAWhereBuilder::XmlText() const {
    QString result;
    QXmlStreamWriter w(&result);
    w.writeStartElement(QStringLiteral("where"));
    if (FExpression)
        WriteNode(w, FExpression);
    w.writeEndElement();
    return result;
}

namespace {

// Recursive descent over a forward-only stream. The rule that holds it together: a method that
// reads a node returns with that node's end tag consumed, so the next NextElement call looks at
// the node's siblings.
class TWhereXmlReader {
public:
    TWhereXmlReader(TDAWhereBuilder &builder, const QString &xml)
        : FBuilder(builder)
        , FReader(xml) {}

    TDAWhereExpression *ReadDocument() {
        if (!NextElement())
            Fail(QStringLiteral("the <where> element is missing"));
        if (FReader.name() != QLatin1String("where"))
            Fail(QStringLiteral("the root element is <%1>, not <where>").arg(FReader.name()));
        TDAWhereExpression *root = nullptr;
        // An empty <where/> leaves root null, which means no condition.
        if (NextElement()) {
            root = ReadNode(1);
            // Besides finding a second expression, this call consumes </where>, which the loop
            // below counts on.
            if (NextElement())
                Fail(QStringLiteral("<where> holds more than one expression"));
        }
        // Runs to the end of the input, because the stream reports an error only when it gets
        // there; stopping at </where> would accept trailing garbage.
        while (!FReader.atEnd())
            if (FReader.readNext() == QXmlStreamReader::StartElement)
                Fail(QStringLiteral("unexpected content after </where>"));
        if (FReader.hasError())
            Fail(FReader.errorString());
        return root;
    }

private:
    [[noreturn]] void Fail(const QString &why) {
        WhereError(QStringLiteral("The where clause is not valid: %1.").arg(why));
    }

    // Moves to the next child element of the current one; false at its end.
    bool NextElement() {
        // When the result is false the end tag has been consumed, so a further call would already
        // look into the parent. Comments and processing instructions are passed over by the
        // default branch.
        while (!FReader.atEnd()) {
            switch (FReader.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
                return false;
            case QXmlStreamReader::Characters:
                // Indentation between elements is fine; other text is refused rather than silently
                // dropped.
                if (!FReader.isWhitespace())
                    Fail(QStringLiteral("unexpected text '%1'").arg(FReader.text()));
                break;
            // Refusing the DTD token stops the read before entities declared in it can be used.
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                Fail(QStringLiteral("document type declarations are not accepted"));
            default:
                break;
            }
        }
        // An error also ends the loop, so a document cut off in the middle raises here instead of
        // looking like a normal end.
        if (FReader.hasError())
            Fail(FReader.errorString());
        return false;
    }

    TDADataType DataTypeAttribute() {
        const QString name = FReader.attributes().value(QLatin1String("datatype")).toString();
        // An absent or empty attribute means datString, the same default as in NewConstant and
        // NewParameter.
        TDADataType type = TDADataType::datString;
        if (!name.isEmpty() && !DADataTypeFromName(name, type))
            Fail(QStringLiteral("unknown data type '%1'").arg(name));
        return type;
    }

    QString ElementText() {
        // Consumes the element's end tag as well, so the leaf elements need no ExpectEnd. A child
        // element inside the text is an error.
        const QString text = FReader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (FReader.hasError())
            Fail(FReader.errorString());
        return text;
    }

    TDAWhereExpression *ReadChild(int depth, const QString &owner) {
        if (!NextElement())
            Fail(QStringLiteral("<%1> misses an operand").arg(owner));
        // Each level of operands adds one, which is what the limit in ReadNode counts.
        return ReadNode(depth + 1);
    }

    void ExpectEnd(const QString &owner) {
        // Also consumes the owner's end tag. Without the call, the parent would take that tag for
        // its own end.
        if (NextElement())
            Fail(QStringLiteral("<%1> has too many operands").arg(owner));
    }

    TDAWhereExpression *ReadNode(int depth) {
        // The root expression has depth 1, so 200 levels pass and the 201st fails, before anything
        // below it is read.
        if (depth > MaxWhereDepth)
            Fail(QStringLiteral("expressions are nested too deeply"));
        // Counts over the whole document: expression 100000 is accepted, the next one refused.
        if (++FCount > MaxWhereNodes)
            Fail(QStringLiteral("too many expressions"));
        // Name and attributes are copied while the reader stands on the start tag; reading the
        // children moves it on, and the name is still needed for messages afterwards.
        const QString name = FReader.name().toString();
        const QXmlStreamAttributes attributes = FReader.attributes();
        if (name == QLatin1String("field")) {
            const QString table = attributes.value(QLatin1String("tablename")).toString();
            return FBuilder.NewField(table, ElementText());
        }
        if (name == QLatin1String("constant")) {
            // Has to precede ElementText, which moves the reader past the start tag and its
            // attributes.
            const TDADataType type = DataTypeAttribute();
            const bool isNull = attributes.value(QLatin1String("null")) == QLatin1String("1");
            const QString text = ElementText();
            // With null="1" the text is not parsed, so a null datInteger may be empty; without the
            // mark an empty integer is refused. Only the exact value "1" counts.
            return FBuilder.NewConstant(isNull ? Variant(Null) : ValueFromXml(text, type), type);
        }
        if (name == QLatin1String("parameter")) {
            const TDADataType type = DataTypeAttribute();
            return FBuilder.NewParameter(ElementText(), type);
        }
        if (name == QLatin1String("macro"))
            return FBuilder.NewMacro(ElementText());
        if (name == QLatin1String("null")) {
            ExpectEnd(name);
            return FBuilder.NewNull();
        }
        if (name == QLatin1String("binaryoperation")) {
            const QString opName = attributes.value(QLatin1String("operator")).toString();
            const int op = OrdinalOf(BinaryOperatorNames, opName);
            // Has to come before the cast below: -1 is no operator.
            if (op < 0)
                Fail(QStringLiteral("unknown operator '%1'").arg(opName));
            // Two separate statements fix the order of reading. As arguments of a single call they
            // could be evaluated in either order, and the operands could swap.
            TDAWhereExpression *left = ReadChild(depth, name);
            TDAWhereExpression *right = ReadChild(depth, name);
            ExpectEnd(name);
            return FBuilder.NewBinaryExpression(left, right, TDABinaryOperator(op));
        }
        if (name == QLatin1String("unaryoperation")) {
            const QString opName = attributes.value(QLatin1String("operator")).toString();
            const int op = OrdinalOf(UnaryOperatorNames, opName);
            if (op < 0)
                Fail(QStringLiteral("unknown operator '%1'").arg(opName));
            TDAWhereExpression *operand = ReadChild(depth, name);
            ExpectEnd(name);
            return FBuilder.NewUnaryExpression(operand, TDAUnaryOperator(op));
        }
        if (name == QLatin1String("list")) {
            QList<TDAWhereExpression *> items;
            // Ends by consuming </list>, so no ExpectEnd follows.
            while (NextElement())
                items.append(ReadNode(depth + 1));
            return FBuilder.NewList(items);
        }
        Fail(QStringLiteral("unknown element <%1>").arg(name));
    }

    TDAWhereBuilder &FBuilder;
    QXmlStreamReader FReader;
    int FCount = 0;
};

} // namespace

void TDAWhereBuilder::SetXmlText(const QString &xml) {
    // The old nodes fill the positions below mark and the parsed ones are appended after them.
    // With 5 old and 3 parsed nodes, a failure cuts the list back to the first 5, while success
    // removes those 5 and keeps the 3.
    const std::size_t mark = FNodes.size();
    TDAWhereExpression *root = nullptr;
    try {
        // Blank text counts as an empty clause, not as an error: the old nodes go and the root
        // becomes null.
        if (!xml.trimmed().isEmpty())
            root = TWhereXmlReader(*this, xml).ReadDocument();
    } catch (...) {
        // Drops only what this read added. FExpression has not been touched yet and still points
        // into the old nodes.
        FNodes.resize(mark);
        throw;
    }
    // From here on nodes handed out before the call are gone. The parsed nodes keep their
    // addresses when the list closes up, so root stays valid.
    FNodes.erase(FNodes.begin(), FNodes.begin() + std::ptrdiff_t(mark));
    FExpression = root;
}
