#pragma once

#include "KVLibGlobal.h"

#include "DA/DADataTable.h"
#include "RTL/Objects.h"

#include <QList>
#include <QString>

class TDAWhereBuilder;
class TDAWhereExpression;

// The criteria of a Data Abstract search as where expressions, with the suite's rules for text
// criteria: a blank value, or one longer than its column, is no criterion; an upper-cased
// criterion compares the upper-cased column; a like criterion matches the text anywhere in the
// column, the text itself literally. The list does not own its expressions: the builder that
// made them does.
class KVLIB_EXPORT TZOLTDADynWhereExpList : public TObject {
public:
    TZOLTDADynWhereExpList();
    ~TZOLTDADynWhereExpList() override;
    TZOLTDADynWhereExpList(const TZOLTDADynWhereExpList &) = delete;
    TZOLTDADynWhereExpList &operator=(const TZOLTDADynWhereExpList &) = delete;

    // Nothing when there is no criterion. A FieldSize of 0 or less sets no limit.
    TDAWhereExpression *MakeStringExp(TDAWhereBuilder &Where, const QString &TableName,
                                      const QString &FieldName, int FieldSize,
                                      const QString &SearchVal, bool UpCase, bool Like);
    // The field's name and size from a table field.
    TDAWhereExpression *MakeStringExp(TDAWhereBuilder &Where, const QString &TableName,
                                      const TDAField &Field, const QString &SearchVal, bool UpCase,
                                      bool Like);
    // Each makes the expression and appends it when there is one.
    void AddStringExp(TDAWhereBuilder &Where, const TDAField &Field, const QString &SearchVal,
                      bool UpCase, bool Like);
    void AddStringExp(TDAWhereBuilder &Where, const QString &TableName, const TDAField &Field,
                      const QString &SearchVal, bool UpCase, bool Like);
    void AddStringExp(TDAWhereBuilder &Where, const QString &TableName, const QString &FieldName,
                      int FieldSize, const QString &SearchVal, bool UpCase, bool Like);
    void AddStringExp(TDAWhereBuilder &Where, const QString &FieldName, int FieldSize,
                      const QString &SearchVal, bool UpCase, bool Like);

    // The field equal to "T" or "F", the suite's Boolean columns; a field that is not text
    // raises.
    TDAWhereExpression *MakeBoolExp(TDAWhereBuilder &Where, const TDAField &Field,
                                    bool BooleanValue);
    void AddBoolExp(TDAWhereBuilder &Where, const TDAField &Field, bool BooleanValue);

    // Appends unless nothing.
    void AddToList(TDAWhereExpression *Expression);
    // Empties the list; the expressions stay with their builder.
    void Clear();
    int Count() const { return int(FList.size()); }
    TDAWhereExpression *Items(int Index) const { return FList.at(Index); }

    // ((e1 and e2) and e3) ... in list order; one alone; nothing for none.
    TDAWhereExpression *ConcatExpressions(TDAWhereBuilder &WhereBuilder) const;

private:
    QList<TDAWhereExpression *> FList;
};
