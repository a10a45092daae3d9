/*
 * Turns search criteria into where expressions and joins them into one condition. The Make methods
 * build an expression with the caller's TDAWhereBuilder; the Add methods send the result through
 * AddToList, which drops null, so callers need not test for blank criteria. ConcatExpressions then
 * joins what was collected. The list holds plain pointers, so the builder must outlive their use.
 */
#include "uZOLTDADynWhereExpList.h"

#include "DA/DATypes.h"
#include "DA/DAWhereBuilder.h"
#include "RTL/SysUtils.h"

TZOLTDADynWhereExpList::TZOLTDADynWhereExpList() = default;
TZOLTDADynWhereExpList::~TZOLTDADynWhereExpList() = default;

TDAWhereExpression *TZOLTDADynWhereExpList::MakeStringExp(TDAWhereBuilder &Where,
                                                          const QString &TableName,
                                                          const QString &FieldName, int FieldSize,
                                                          const QString &SearchVal, bool UpCase,
                                                          bool Like) {
    // A column without a size (a memo) takes a criterion of any length.
    if (SearchVal.trimmed().isEmpty() || (FieldSize > 0 && SearchVal.size() > FieldSize))
        return nullptr;
    // Value and column must be folded alike: with UpCase the value is upper-cased here and the
    // column is wrapped in UpperCase( ) below. Only the blank test trims, so outer spaces stay in
    // the value and count towards its length.
    QString Value = UpCase ? SearchVal.toUpper() : SearchVal;
    TDABinaryOperator Operator = TDABinaryOperator::dboEqual;
    // The length test above saw the bare text, so the added % signs do not count: in a 5-character
    // column "SMITH" passes and becomes "%SMITH%".
    if (Like) {
        // What the user typed is found as it is: a % or _ in it is no wildcard.
        Value = QLatin1Char('%') + DAWhereLikeLiteral(Value) + QLatin1Char('%');
        Operator = TDABinaryOperator::dboLike;
    }
    // The cast gives both branches one pointer type. Table P and field Name give
    // UpperCase(P.Name); without a table the dot goes too, giving UpperCase(Name).
    TDAWhereExpression *Left =
        UpCase ? static_cast<TDAWhereExpression *>(Where.NewMacro(
                     QStringLiteral("UpperCase(") +
                     (TableName.isEmpty() ? QString() : TableName + QLatin1Char('.')) + FieldName +
                     QLatin1Char(')')))
               : Where.NewField(TableName, FieldName);
    return Where.NewBinaryExpression(Left, Where.NewConstant(Value, TDADataType::datString),
                                     Operator);
}

TDAWhereExpression *TZOLTDADynWhereExpList::MakeStringExp(TDAWhereBuilder &Where,
                                                          const QString &TableName,
                                                          const TDAField &Field,
                                                          const QString &SearchVal, bool UpCase,
                                                          bool Like) {
    return MakeStringExp(Where, TableName, Field.Name(), Field.Size(), SearchVal, UpCase, Like);
}

void TZOLTDADynWhereExpList::AddStringExp(TDAWhereBuilder &Where, const TDAField &Field,
                                          const QString &SearchVal, bool UpCase, bool Like) {
    AddToList(MakeStringExp(Where, QString(), Field, SearchVal, UpCase, Like));
}

void TZOLTDADynWhereExpList::AddStringExp(TDAWhereBuilder &Where, const QString &TableName,
                                          const TDAField &Field, const QString &SearchVal,
                                          bool UpCase, bool Like) {
    AddToList(MakeStringExp(Where, TableName, Field, SearchVal, UpCase, Like));
}

void TZOLTDADynWhereExpList::AddStringExp(TDAWhereBuilder &Where, const QString &TableName,
                                          const QString &FieldName, int FieldSize,
                                          const QString &SearchVal, bool UpCase, bool Like) {
    AddToList(MakeStringExp(Where, TableName, FieldName, FieldSize, SearchVal, UpCase, Like));
}

void TZOLTDADynWhereExpList::AddStringExp(TDAWhereBuilder &Where, const QString &FieldName,
                                          int FieldSize, const QString &SearchVal, bool UpCase,
                                          bool Like) {
    AddToList(MakeStringExp(Where, QString(), FieldName, FieldSize, SearchVal, UpCase, Like));
}

TDAWhereExpression *TZOLTDADynWhereExpList::MakeBoolExp(TDAWhereBuilder &Where,
                                                        const TDAField &Field, bool BooleanValue) {
    // The type is checked before anything is built, so a refused field leaves no expression behind
    // in the builder.
    const TDADataType Type = Field.DataType();
    if (Type != TDADataType::datString && Type != TDADataType::datWideString)
        throw Exception(QStringLiteral("TZOLTDADynWhereExpList.MakeBoolExp: '") +
                        DADataTypeName(Type) + QStringLiteral("' field type not supported."));
    return Where.NewBinaryExpression(
        Where.NewField(QString(), Field.Name()),
        Where.NewConstant(BooleanValue ? QStringLiteral("T") : QStringLiteral("F"),
                          TDADataType::datString),
        TDABinaryOperator::dboEqual);
}

void TZOLTDADynWhereExpList::AddBoolExp(TDAWhereBuilder &Where, const TDAField &Field,
                                        bool BooleanValue) {
    AddToList(MakeBoolExp(Where, Field, BooleanValue));
}

// MakeStringExp returns null for a blank or overlong value; dropping it here keeps null operands
// out of ConcatExpressions.
void TZOLTDADynWhereExpList::AddToList(TDAWhereExpression *Expression) {
    if (Expression)
        FList.append(Expression);
}

void TZOLTDADynWhereExpList::Clear() {
    FList.clear();
}

TDAWhereExpression *TZOLTDADynWhereExpList::ConcatExpressions(TDAWhereBuilder &WhereBuilder) const {
    if (FList.isEmpty())
        return nullptr;
    // The first entry seeds the result, so three entries take two AND nodes and a single entry is
    // returned without a new node. FList itself is not changed.
    TDAWhereExpression *Result = FList.first();
    for (int i = 1; i < FList.size(); ++i)
        Result = WhereBuilder.NewBinaryExpression(Result, FList.at(i), TDABinaryOperator::dboAnd);
    return Result;
}
