#pragma once

#include "KVLibGlobal.h"

#include "RTL/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TZOLTAbstractQuery;

// A report's statement built from its fixed text and the conditions its criteria add: every
// value travels as a bound parameter (dates as day numbers, keys as integers, lists of codes as
// one list parameter), so nothing a user picks ever becomes SQL text. The first condition is
// written after "WHERE ", the others after "AND ", in the order they were added.
class KVLIB_EXPORT TReportSql {
public:
    explicit TReportSql(QString Head = QString());

    // A condition that carries no value of its own (a constant the report always applies).
    TReportSql &Where(const QString &Condition);
    // "<Column> = :Pn".
    TReportSql &WhereKey(const QString &Column, int Key);
    TReportSql &WhereText(const QString &Column, const QString &Value);
    // "(<Column> >= :Pn AND <Column> < :Pm)": the whole of both days, whatever the time of day
    // a row carries.
    TReportSql &WhereDays(const QString &Column, TDateTime FirstDay, TDateTime LastDay);
    // "<Column> IN (SELECT value FROM json_each(:Pn))" with the codes in the order given.
    TReportSql &WhereIn(const QString &Column, const QStringList &Codes);

    // Lines after the conditions (ORDER BY, GROUP BY).
    void SetTail(const QString &Value) { FTail = Value; }

    QString Text() const;
    // The value bound to a parameter (an integer, a day number as a double, or text), invalid
    // when there is none of that name.
    QVariant Value(const QString &Name) const;
    // Text into the query's SQL and every value into its parameter.
    void ApplyTo(TZOLTAbstractQuery &Query) const;

private:
    enum class TKind { Integer, Date, Text };
    struct TValue {
        QString Name;
        TKind Kind;
        QVariant Value;
    };
    QString Bind(TKind Kind, const QVariant &Value);

    QString FHead;
    QStringList FConditions;
    QString FTail;
    QList<TValue> FValues;
};
