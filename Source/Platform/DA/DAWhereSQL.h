#pragma once

#include "DA/DATypes.h"
#include "DA/DAWhereBuilder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// The server side of dynamic where clauses: a where tree and the declaration of the logical
// table in, SQL text with "?" placeholders and the values to bind out. Nothing that came from
// the client reaches the SQL text: values are bound, identifiers must be declared fields of the
// table, and macros must be on the list (DAWhereMacroNames). Anything else raises EDAWhereError
// with a message fit for the user ("Unknown field 'X' in the where clause.").

// One declared field of a logical table.
struct TDAWhereField {
    // The name the client uses (compared without regard to case).
    QString Name;
    TDADataType DataType = TDADataType::datString;
    // The column as it is written in the table's SQL, from the server's declaration (trusted);
    // empty: Name as a quoted identifier.
    QString SQLName;
};

// What the compiler needs of a logical table's declaration.
struct TDAWhereTable {
    // The logical table name; a field may be qualified with it ("T.CITY"), or with an alias.
    QString Name;
    QStringList Aliases;
    QList<TDAWhereField> Fields;

    // Without regard to case; nullptr when not declared.
    KVRTL_EXPORT const TDAWhereField *FindField(const QString &name) const;
};

struct TDAWhereSQL {
    // A condition to put after WHERE, in parentheses; empty for no condition (all rows).
    QString SQL;
    // One value per "?" in order, as QSqlQuery::addBindValue takes them: QString, qint64,
    // double, a null QVariant; dates and date-times as day numbers (double), booleans as 1/0.
    QVariantList Params;

    bool IsEmpty() const { return SQL.isEmpty(); }
};

// Parameters are looked up by name without regard to case; a parameter expression without a
// value in `parameters` raises EDAWhereError.
KVRTL_EXPORT TDAWhereSQL CompileWhereSQL(const TDAWhereExpression *expression,
                                         const TDAWhereTable &table,
                                         const QVariantMap &parameters = {});
// The XML form as TDAWhereBuilder::XmlText writes it; an empty text is no condition.
KVRTL_EXPORT TDAWhereSQL CompileWhereSQL(const QString &whereXml, const TDAWhereTable &table,
                                         const QVariantMap &parameters = {});

// The macros the server expands, as the client writes them: "UpperCase", "LowerCase", "Trim",
// "LTrim", "RTrim", "Length". Each takes one argument, a field or another macro.
KVRTL_EXPORT QStringList DAWhereMacroNames();
