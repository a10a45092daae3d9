/*
 * Builds a report's SQL text and its parameter values side by side. The Where methods each add a
 * condition, and those that take a value pass it through Bind, which stores it and returns the
 * placeholder to write. Text assembles the lines, and ApplyTo puts text and values into a query.
 */
#include "uReportSql.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

#include <utility>

TReportSql::TReportSql(QString Head)
    : FHead(std::move(Head)) {}

QString TReportSql::Bind(TKind Kind, const QVariant &Value) {
    // Names of our own, so that they never meet a parameter of the fixed text.
    const QString Name = QStringLiteral("RptP%1").arg(FValues.size() + 1);
    // The name is numbered from the list's size, so the first value is RptP1 and the next RptP2.
    // Values must never be removed, or a name could be given out twice.
    FValues.append({Name, Kind, Value});
    return QLatin1Char(':') + Name;
}

// Conditions are joined with AND as they stand, so one that contains OR needs its own parentheses.
TReportSql &TReportSql::Where(const QString &Condition) {
    FConditions << Condition;
    return *this;
}

TReportSql &TReportSql::WhereKey(const QString &Column, int Key) {
    return Where(Column + QStringLiteral(" = ") + Bind(TKind::Integer, Key));
}

TReportSql &TReportSql::WhereText(const QString &Column, const QString &Value) {
    return Where(Column + QStringLiteral(" = ") + Bind(TKind::Text, Value));
}

TReportSql &TReportSql::WhereDays(const QString &Column, TDateTime FirstDay, TDateTime LastDay) {
    const QString From = Bind(TKind::Date, double(DateOf(FirstDay)));
    // The upper bound is the day after LastDay, excluded. With days 100.25 to 102.5 the bounds are
    // 100 and 103, so a row at 102.9 still matches.
    const QString Before = Bind(TKind::Date, double(DateOf(LastDay)) + 1);
    return Where(QLatin1Char('(') + Column + QStringLiteral(" >= ") + From +
                 QStringLiteral(" AND ") + Column + QStringLiteral(" < ") + Before +
                 QLatin1Char(')'));
}

TReportSql &TReportSql::WhereIn(const QString &Column, const QStringList &Codes) {
    // The whole list is one text parameter that json_each unpacks, so the SQL stays the same
    // however many codes there are.
    return Where(Column + QStringLiteral(" IN (SELECT value FROM json_each(") +
                 Bind(TKind::Text, ZOLTSqlList(Codes)) + QStringLiteral("))"));
}

QString TReportSql::Text() const {
    QStringList Lines;
    if (!FHead.isEmpty())
        Lines << FHead;
    // Without conditions no WHERE is written; with two, the lines start with WHERE and then AND.
    // The head must therefore not end in a WHERE clause of its own.
    for (qsizetype I = 0; I < FConditions.size(); ++I)
        Lines << (I == 0 ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) + FConditions[I];
    if (!FTail.isEmpty())
        Lines << FTail;
    return Lines.join(QLatin1Char('\n'));
}

QVariant TReportSql::Value(const QString &Name) const {
    for (const TValue &V : FValues)
        if (V.Name == Name)
            return V.Value;
    return {};
}

void TReportSql::ApplyTo(TZOLTAbstractQuery &Query) const {
    // The text goes in first, because the parameters looked up below are the ones it names.
    Query.SQL()->SetText(Text());
    for (const TValue &V : FValues) {
        TParam *Param = Query.ParamByName(V.Name);
        switch (V.Kind) {
        case TKind::Integer:
            Param->SetAsInteger(V.Value.toInt());
            break;
        case TKind::Date:
            Param->SetAsDateTime(TDateTime(V.Value.toDouble()));
            break;
        case TKind::Text:
            Param->SetAsString(V.Value.toString());
            break;
        }
    }
}
