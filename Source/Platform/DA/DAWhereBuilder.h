#pragma once

#include "DA/DATypes.h"
#include "RTL/SysUtils.h"
#include "RTL/Variants.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// A where clause as a tree of expressions that the client builds and the server turns into SQL
// with bound values (DAWhereSQL.h). It travels as XML (XmlText), a format that is stored in
// requests and so only grows:
//
//   <where>                                       one expression, or none (all rows)
//     <binaryoperation operator="And">            two operands; the operator by name
//       <field tablename="T">CITY</field>         tablename optional
//       <constant datatype="datString">AB</constant>
//     </binaryoperation>
//   </where>
//
// Elements: field, constant (datatype as DADataTypeName gives it; null="1" for Null; the value as
// text: integers in decimal, floats shortest with ".", currency exact, dates
// "yyyy-MM-ddTHH:mm:ss.zzz" without a zone, booleans True/False, blobs in base64), parameter
// (datatype; the name as text), macro (the call as text, "UpperCase(T.CITY)"), null,
// binaryoperation (And Or Xor Less LessOrEqual Greater GreaterOrEqual NotEqual Equal Like In
// Addition Subtraction Multiply Divide NotIn), unaryoperation (Not Minus; one operand), list
// (any number of operands, for In). Document type declarations are refused, and so are documents
// nested more than 200 deep or holding more than 100000 expressions.
//
// In a Like pattern % and _ are the wildcards and a backslash takes the next character literally.

KV_DECLARE_EXCEPTION(EDAWhereError, Exception, KVRTL_EXPORT)

// The text with \, % and _ escaped, to be matched as it is inside a Like pattern.
KVRTL_EXPORT QString DAWhereLikeLiteral(const QString &text);

// Ordinals travel in the XML and are fixed: and 0, equal 8, like 9.
enum class TDABinaryOperator {
    dboAnd = 0,
    dboOr = 1,
    dboXor = 2,
    dboLess = 3,
    dboLessOrEqual = 4,
    dboGreater = 5,
    dboGreaterOrEqual = 6,
    dboNotEqual = 7,
    dboEqual = 8,
    dboLike = 9,
    dboIn = 10,
    dboAdd = 11,
    dboSubtract = 12,
    dboMultiply = 13,
    dboDivide = 14,
    dboNotIn = 15,
};

enum class TDAUnaryOperator { duoNot = 0, duoMinus = 1 };

enum class TDAWhereKind {
    wkField,
    wkConstant,
    wkParameter,
    wkMacro,
    wkNull,
    wkBinary,
    wkUnary,
    wkList
};

class TDAWhereBuilder;

// The nodes belong to the builder that made them; they refer to each other without owning.
class KVRTL_EXPORT TDAWhereExpression {
public:
    TDAWhereExpression(const TDAWhereExpression &) = delete;
    TDAWhereExpression &operator=(const TDAWhereExpression &) = delete;
    virtual ~TDAWhereExpression();

    virtual TDAWhereKind Kind() const = 0;
    TDAWhereBuilder *Builder() const { return FBuilder; }

protected:
    explicit TDAWhereExpression(TDAWhereBuilder *builder)
        : FBuilder(builder) {}

private:
    TDAWhereBuilder *FBuilder;
};

// A column of the logical table; TableName may be empty.
class KVRTL_EXPORT TDAFieldExpression : public TDAWhereExpression {
public:
    TDAFieldExpression(TDAWhereBuilder *builder, const QString &tableName,
                       const QString &fieldName);
    TDAWhereKind Kind() const override { return TDAWhereKind::wkField; }
    const QString &TableName() const { return FTableName; }
    const QString &FieldName() const { return FFieldName; }

private:
    QString FTableName;
    QString FFieldName;
};

// A value; always bound, never written into the SQL text.
class KVRTL_EXPORT TDAConstantExpression : public TDAWhereExpression {
public:
    TDAConstantExpression(TDAWhereBuilder *builder, const Variant &value, TDADataType dataType);
    TDAWhereKind Kind() const override { return TDAWhereKind::wkConstant; }
    const Variant &Value() const { return FValue; }
    TDADataType DataType() const { return FDataType; }

private:
    Variant FValue;
    TDADataType FDataType;
};

// A request parameter by name, bound from the request's parameters on the server.
class KVRTL_EXPORT TDAParameterExpression : public TDAWhereExpression {
public:
    TDAParameterExpression(TDAWhereBuilder *builder, const QString &name, TDADataType dataType);
    TDAWhereKind Kind() const override { return TDAWhereKind::wkParameter; }
    const QString &ParameterName() const { return FName; }
    TDADataType DataType() const { return FDataType; }

private:
    QString FName;
    TDADataType FDataType;
};

// A macro call as text, such as "UpperCase(T.CITY)". The server expands only the macros it
// knows, over declared fields of the table; anything else is refused.
class KVRTL_EXPORT TDAMacroExpression : public TDAWhereExpression {
public:
    TDAMacroExpression(TDAWhereBuilder *builder, const QString &macroText);
    TDAWhereKind Kind() const override { return TDAWhereKind::wkMacro; }
    const QString &MacroText() const { return FMacroText; }

private:
    QString FMacroText;
};

class KVRTL_EXPORT TDANullExpression : public TDAWhereExpression {
public:
    explicit TDANullExpression(TDAWhereBuilder *builder);
    TDAWhereKind Kind() const override { return TDAWhereKind::wkNull; }
};

class KVRTL_EXPORT TDABinaryExpression : public TDAWhereExpression {
public:
    TDABinaryExpression(TDAWhereBuilder *builder, TDAWhereExpression *left,
                        TDAWhereExpression *right, TDABinaryOperator op);
    TDAWhereKind Kind() const override { return TDAWhereKind::wkBinary; }
    TDAWhereExpression *Left() const { return FLeft; }
    TDAWhereExpression *Right() const { return FRight; }
    TDABinaryOperator Operator() const { return FOperator; }

private:
    TDAWhereExpression *FLeft;
    TDAWhereExpression *FRight;
    TDABinaryOperator FOperator;
};

class KVRTL_EXPORT TDAUnaryExpression : public TDAWhereExpression {
public:
    TDAUnaryExpression(TDAWhereBuilder *builder, TDAWhereExpression *expression,
                       TDAUnaryOperator op);
    TDAWhereKind Kind() const override { return TDAWhereKind::wkUnary; }
    TDAWhereExpression *Expression() const { return FExpression; }
    TDAUnaryOperator Operator() const { return FOperator; }

private:
    TDAWhereExpression *FExpression;
    TDAUnaryOperator FOperator;
};

// The right side of IN / NOT IN.
class KVRTL_EXPORT TDAListExpression : public TDAWhereExpression {
public:
    TDAListExpression(TDAWhereBuilder *builder, const QList<TDAWhereExpression *> &items);
    TDAWhereKind Kind() const override { return TDAWhereKind::wkList; }
    const QList<TDAWhereExpression *> &Items() const { return FItems; }

private:
    QList<TDAWhereExpression *> FItems;
};

// Makes and owns the nodes of one where clause; Expression is its root (none: no condition).
// A node given to a New... call or to SetExpression must come from this builder (else
// EDAWhereError), so no node can outlive its owner.
class KVRTL_EXPORT TDAWhereBuilder {
public:
    TDAWhereBuilder();
    TDAWhereBuilder(const TDAWhereBuilder &) = delete;
    TDAWhereBuilder &operator=(const TDAWhereBuilder &) = delete;
    ~TDAWhereBuilder();

    TDAFieldExpression *NewField(const QString &tableName, const QString &fieldName);
    TDAConstantExpression *NewConstant(const Variant &value,
                                       TDADataType dataType = TDADataType::datString);
    TDAParameterExpression *NewParameter(const QString &name,
                                         TDADataType dataType = TDADataType::datString);
    TDAMacroExpression *NewMacro(const QString &macroText);
    TDANullExpression *NewNull();
    TDABinaryExpression *NewBinaryExpression(TDAWhereExpression *left, TDAWhereExpression *right,
                                             TDABinaryOperator op);
    TDAUnaryExpression *NewUnaryExpression(TDAWhereExpression *expression, TDAUnaryOperator op);
    TDAListExpression *NewList(const QList<TDAWhereExpression *> &items);

    TDAWhereExpression *Expression() const { return FExpression; }
    void SetExpression(TDAWhereExpression *expression);
    bool IsEmpty() const { return FExpression == nullptr; }
    // Frees every node and clears the root.
    void Clear();

    // The XML form of the root: "<where/>" when empty. SetXmlText replaces the content with the
    // parsed tree; malformed, too deep or unknown XML raises EDAWhereError and leaves the
    // builder as it was.
    QString XmlText() const;
    void SetXmlText(const QString &xml);

private:
    template <class T, class... Args> T *Add(Args &&...args);
    void Check(const TDAWhereExpression *expression) const;

    std::vector<std::unique_ptr<TDAWhereExpression>> FNodes;
    TDAWhereExpression *FExpression = nullptr;
};
