/*
 * Turns a declared source and a client's request into one SELECT and its values, without running
 * it. The request's custom data is first sorted into conditions, extra custom-data lines and
 * unknown names, then joined with the source's own texts. The "?" marks are positional, so values
 * are added in the order their marks appear: always-load ID, session user, conditions. The builder
 * pastes the source's texts unchecked, so CheckSelectDataSource belongs before it.
 */
#include "SelectDataQuery.h"

#include "RTL/SysUtils.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A table or column name cannot be bound as a value, so it has to be a bare identifier:
// "main.Users" and an empty name both fail.
bool IsPlainName(const QString &name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// The request's custom data: its names (upper-case) with their values, in order.
QList<QPair<QString, QString>> RequestParameters(const QString &customData) {
    QList<QPair<QString, QString>> result;
    for (const QString &line :
         customData.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts)) {
        // Only the first "=" splits, and the value keeps its spaces: "type = a=b" gives TYPE with
        // " a=b". A bare name has a null value, and "=5" is dropped for want of a name.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = (eq < 0 ? line : line.left(eq)).trimmed().toUpper();
        if (!name.isEmpty())
            result.append({name, eq < 0 ? QString() : line.mid(eq + 1)});
    }
    return result;
}

// What a request asks of a source: the conditions with their values, the custom-data lines.
struct TParameterUse {
    // Conditions and Values grow in step, one value for each condition's single "?".
    QStringList Conditions;
    QVariantList Values;
    QStringList CustomLines;
    QStringList Unknown;
    bool Nothing = false;
};

TParameterUse UseParameters(const TSelectDataSource &source, const QString &customData) {
    TParameterUse use;
    const QList<QPair<QString, QString>> asked = RequestParameters(customData);
    for (const auto &[name, value] : asked)
        if (std::none_of(source.Parameters.begin(), source.Parameters.end(),
                         [&](const TSelectDataParameter &p) { return p.Name.toUpper() == name; }))
            use.Unknown << name;
    // Walking the declaration rather than the request fixes the order of the conditions. If a name
    // is asked for twice, the first value counts.
    for (const TSelectDataParameter &parameter : source.Parameters) {
        const auto it = std::find_if(asked.begin(), asked.end(), [&](const auto &pair) {
            return pair.first == parameter.Name.toUpper();
        });
        if (!parameter.Condition.isEmpty()) {
            if (it == asked.end()) {
                // A missing optional condition just leaves the rows wider; a missing required one
                // stops the whole statement.
                use.Nothing = use.Nothing || parameter.Required;
                continue;
            }
            // The brackets hold a condition with an OR together once it is joined to others by
            // AND.
            use.Conditions << QStringLiteral("(%1)").arg(parameter.Condition);
            use.Values << it->second;
        } else if (it != asked.end()) {
            // With the name SBID and an expression giving 12, the row gets "SBID=12". COALESCE is
            // needed because || with a NULL makes the whole text NULL. The request's value plays
            // no part here.
            use.CustomLines << QStringLiteral("'%1=' || COALESCE(CAST((%2) AS TEXT), '')")
                                   .arg(parameter.Name, parameter.Expression);
        }
    }
    return use;
}

} // namespace

TSelectDataQuery SelectDataQuery(const TSelectDataSource &source, const QString &alwaysLoadID,
                                 const QString &customData, int sessionUserID) {
    TSelectDataQuery query;
    const TParameterUse use = UseParameters(source, customData);
    // Set before the early return, so the caller can log unknown names even when Sql stays empty.
    query.Unknown = use.Unknown;
    if (use.Nothing)
        return query;
    // Without an active condition every row qualifies already and the statement has no "?" for
    // this ID, so binding it would shift the later values.
    const bool alwaysLoad = !source.ActiveCondition.isEmpty() && !alwaysLoadID.isEmpty();
    if (alwaysLoad)
        query.Values << alwaysLoadID;
    if (!source.SessionUserColumn.isEmpty())
        query.Values << sessionUserID;
    query.Values << use.Values;
    QStringList customParts;
    if (!source.CustomDataColumn.isEmpty())
        customParts << QStringLiteral("(%1)").arg(source.CustomDataColumn);
    customParts << use.CustomLines;
    // The statement must keep three columns, so a source without custom data selects an empty
    // text.
    const QString custom = customParts.isEmpty()
                               ? QStringLiteral("''")
                               : customParts.join(QStringLiteral(" || char(13, 10) || "));
    QString &sql = query.Sql;
    sql = QStringLiteral("SELECT CAST(%1 AS TEXT), %2, %3 FROM %4")
              .arg(source.IDColumn, source.NameColumn, custom, source.Table);
    // The bound record's own row, even when inactive.
    const QString always = QStringLiteral("CAST(%1 AS TEXT) = ?").arg(source.IDColumn);
    // The parts go in the same order as the values above. As AND joins them, the always-loaded row
    // is spared only the active test and must still meet the user's test and the conditions.
    QStringList where;
    if (!source.ActiveCondition.isEmpty())
        where << (alwaysLoad ? QStringLiteral("((%1) OR %2)").arg(source.ActiveCondition, always)
                             : QStringLiteral("(%1)").arg(source.ActiveCondition));
    if (!source.SessionUserColumn.isEmpty())
        where << QStringLiteral("%1 = ?").arg(source.SessionUserColumn);
    where << use.Conditions;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // The key after the name gives rows of equal names a steady order.
    sql +=
        QStringLiteral(" ORDER BY ") +
        (source.Order.isEmpty() ? QStringLiteral("%1, %2").arg(source.NameColumn, source.IDColumn)
                                : source.Order);
    return query;
}

void CheckSelectDataSource(const TSelectDataSource &source) {
    if (source.DataID.isEmpty() || source.NameColumn.trimmed().isEmpty())
        throw Exception(QStringLiteral("A select-data source needs a data ID and a name"));
    if (!IsPlainName(source.Table) || !IsPlainName(source.IDColumn))
        throw Exception(
            QStringLiteral("The select-data source \"%1\" needs a plain table and key name")
                .arg(source.DataID));
    // The equality of the two isEmpty() tests catches both "neither" and "both". One value is
    // bound per condition, hence exactly one "?"; a "?" inside a quoted text counts as well.
    for (const TSelectDataParameter &parameter : source.Parameters)
        if (!IsPlainName(parameter.Name) ||
            parameter.Condition.isEmpty() == parameter.Expression.isEmpty() ||
            (!parameter.Condition.isEmpty() && parameter.Condition.count(QLatin1Char('?')) != 1))
            throw Exception(QStringLiteral("The select-data source \"%1\" has a bad parameter "
                                           "\"%2\"")
                                .arg(source.DataID, parameter.Name));
}
