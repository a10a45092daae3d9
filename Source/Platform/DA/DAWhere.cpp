/*
 * Supplies the pieces of a where clause in SQL text: operator words, quoted literals and the
 * buffer they are appended to.
 */
#include "DA/DAWhere.h"

#include <array>

namespace {
// In the order of TDASQLCondition: cLike is 6 and gives "LIKE".
constexpr std::array<const char *, 11> ConditionWords{
    "=", "<>", ">", "<", ">=", "<=", "LIKE", "IN", "CONTAINING", "IS NULL", "IS NOT NULL"};
constexpr std::array<const char *, 3> OperatorWords{"AND", "OR", "NOT"};
} // namespace

QString DASQLConditionWord(TDASQLCondition condition) {
    // at() throws std::out_of_range for a value outside the enum.
    return QLatin1String(ConditionWords.at(std::size_t(condition)));
}

QString DASQLOperatorWord(TDASQLOperator op) {
    return QLatin1String(OperatorWords.at(std::size_t(op)));
}

QString DASQLStringLiteral(const QString &text) {
    // O'Neil becomes 'O''Neil'; an empty text becomes ''.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

QString DASQLDateTimeLiteral(TDateTime value) {
    int y, m, d, h, n, s, ms;
    DecodeDateTime(value, y, m, d, h, n, s, ms);
    QString text = QStringLiteral("%1-%2-%3")
                       .arg(y, 4, 10, QLatin1Char('0'))
                       .arg(m, 2, 10, QLatin1Char('0'))
                       .arg(d, 2, 10, QLatin1Char('0'));
    // Midnight gives the date alone. With only milliseconds set the zeros are still written, as in
    // '2024-01-31 00:00:00.250', because the fraction needs the seconds before it.
    if (h || n || s || ms)
        text += QStringLiteral(" %1:%2:%3")
                    .arg(h, 2, 10, QLatin1Char('0'))
                    .arg(n, 2, 10, QLatin1Char('0'))
                    .arg(s, 2, 10, QLatin1Char('0'));
    if (ms)
        text += QStringLiteral(".%1").arg(ms, 3, 10, QLatin1Char('0'));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

TDAWhere::TDAWhere(TDADefaultOperator defaultOperator)
    : FDefaultOperator(defaultOperator) {}

// Leaves LastWasCondition alone; a caller that appends a condition sets it through
// SetLastWasCondition.
void TDAWhere::AddText(const QString &text) {
    FClause += text;
}

void TDAWhere::AddOperator(TDASQLOperator op) {
    FClause += QLatin1Char(' ') + DASQLOperatorWord(op) + QLatin1Char(' ');
    FLastWasCondition = false;
}

void TDAWhere::Clear() {
    // DefaultOperator is kept.
    FClause.clear();
    FLastWasCondition = false;
}
