#pragma once

#include "LocalDatabase.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

struct sqlite3;

// The client's SQL texts are written for the original database, whose money columns are exact
// decimals and whose dates are dates. Here money columns hold INTEGER ten-thousandths and date
// columns REAL day numbers, so each statement is translated on a typed tree (never inside a
// quoted text or a comment):
// - ISNULL(a, b) becomes IFNULL(a, b) (ISNULL is an SQLite operator);
// - SELECT FIRST n [SKIP m] becomes SELECT ... LIMIT n [OFFSET m];
// - every column is resolved against the column map (tables, aliases, subqueries) and every
//   expression gets a kind: amount, date, date and time, integer, number, text, truth value;
// - a literal or parameter takes the kind of what it is compared with, assigned to, added to,
//   or unified with in COALESCE, IFNULL, CASE, BETWEEN, IN and UNION: a number at an amount
//   becomes its ten-thousandths, a quoted 'mm/dd/yyyy[ hh:nn[:ss] [AM|PM]]' or 'TODAY' at a
//   date its day number (a text that only looks like a date there is an error); the same
//   literal anywhere else (a note's text) stays as it is;
// - amount +/- amount is an amount; amount * or / a number is an amount, where only the amount
//   is in ten-thousandths (a literal or parameter factor is never scaled) and a division rounds
//   half away from zero, as Currency does; SUM, MIN, MAX of amounts are amounts and AVG rounds
//   like a division; date +/- days is a date, date - date a whole number of days;
//   CURRENT_DATE and CURRENT_TIMESTAMP are day numbers; CAST follows its target;
// - what cannot be classified where an amount or a date is involved (amount * amount, a date
//   times anything, a text at an amount, an unknown function of a date, a statement not
//   understood) raises EROException "Cannot translate the WHERE clause near "...": ...",
//   never a guess.
// The translated text calls the functions of RegisterSqlDialectFunctions.

struct TSqlToken {
    enum class TType { Space, Comment, String, Identifier, Number, Word, Parameter, Symbol };
    TType Type = TType::Space;
    QString Text;
};

// The tokens of a text; their texts joined give the text back.
QList<TSqlToken> SqlTokenize(const QString &sql);

// One statement of a client's text, ready for SQLite.
struct TLegacyStatement {
    QString SQL;
    // The parameters whose values go into a date or a money column, by upper-case name
    // (without the colon): their values are bound as day numbers or ten-thousandths. The other
    // parameters are bound as their values (a Currency one as its amount).
    QHash<QString, TLocalColumnKind> ParameterKinds;
    // The date and money result columns, by the upper-case name SQLite gives them (their alias,
    // else their text as the client wrote it).
    QHash<QString, TLocalColumnKind> ResultKinds;
};

// The statements of a text (split at semicolons), translated. Raises EROException for what
// cannot be translated.
std::vector<TLegacyStatement> PrepareLegacySql(const QString &sql, const TLocalSchema &schema);

// The functions the translated statements call (exact money arithmetic, today's date), on a
// connection that runs them. Raises Exception with SQLite's text.
void RegisterSqlDialectFunctions(sqlite3 *db);

// Whether a schema script drops a table or a column.
bool SqlDropsData(const QString &script);
