// Statements and queries run through the client's data layer (the session's legacy data
// service), for tests that set up or check rows as the product's code would see them.

#pragma once

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/Variants.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

// Runs one statement with its named parameters.
inline void ExecClientSQL(const QString &Sql,
                          std::initializer_list<std::pair<QString, Variant>> Params = {}) {
    TZOLTAbstractQuery Statement;
    Statement.SQL()->SetText(Sql);
    for (const auto &[Name, Value] : Params)
        Statement.ParamByName(Name)->SetValue(Value);
    Statement.ExecSQL();
}

// One column of the query's rows, as texts: the named field, or the first.
inline QStringList ClientColumn(const QString &Sql, const QString &Field = QString()) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(Sql);
    Query.Open();
    QStringList Values;
    for (; !Query.Eof(); Query.Next())
        Values << (Field.isEmpty() ? Query.Fields()[0] : Query.FieldByName(Field))->AsString();
    return Values;
}
