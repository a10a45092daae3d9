#pragma once

#include "RTL/DateTime.h"
#include "RTL/KVRtlGlobal.h"

#include <QString>

// A where clause written as SQL text, condition by condition, for server-side statements. Values
// enter the text only through the literal helpers below, so a value can never end its literal.
// Criteria that come from a client travel as a where tree instead (DAWhereBuilder.h).

enum class TDADefaultOperator { doNone, doAnd, doOr };

enum class TDASQLCondition {
    cEqual,
    cDifferent,
    cMajor,
    cLess,
    cMajorOrEqual,
    cLessOrEqual,
    cLike,
    cIn,
    cContaining,
    cIsNull,
    cIsNotNull,
};

enum class TDASQLOperator { opAND, opOR, opNOT };

// "=", "<>", ">", "<", ">=", "<=", "LIKE", "IN", "CONTAINING", "IS NULL", "IS NOT NULL".
KVRTL_EXPORT QString DASQLConditionWord(TDASQLCondition condition);
// "AND", "OR", "NOT".
KVRTL_EXPORT QString DASQLOperatorWord(TDASQLOperator op);

// 'text' with every embedded single quote doubled.
KVRTL_EXPORT QString DASQLStringLiteral(const QString &text);
// The ISO form, quoted: '2024-01-31', '2024-01-31 13:05:00', '2024-01-31 13:05:00.250', whatever
// the user's locale.
KVRTL_EXPORT QString DASQLDateTimeLiteral(TDateTime value);

class KVRTL_EXPORT TDAWhere {
public:
    explicit TDAWhere(TDADefaultOperator defaultOperator = TDADefaultOperator::doAnd);

    const QString &Clause() const { return FClause; }
    bool Empty() const { return FClause.isEmpty(); }
    // True after a condition, false after an operator: the next condition is joined with
    // DefaultOperator only after a condition.
    bool LastWasCondition() const { return FLastWasCondition; }
    void SetLastWasCondition(bool value) { FLastWasCondition = value; }
    TDADefaultOperator DefaultOperator() const { return FDefaultOperator; }
    void SetDefaultOperator(TDADefaultOperator value) { FDefaultOperator = value; }

    // Appends text as it is: the caller has made every value in it a literal.
    void AddText(const QString &text);
    // " AND ", " OR ", " NOT ".
    void AddOperator(TDASQLOperator op);
    void Clear();

private:
    QString FClause;
    bool FLastWasCondition = false;
    TDADefaultOperator FDefaultOperator;
};
