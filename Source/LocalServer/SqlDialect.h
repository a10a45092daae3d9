#pragma once

#include "LocalDatabase.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

// The client's SQL texts are written for the original database. What SQLite cannot take as it
// stands is rewritten here, token by token (never inside a quoted text or a comment):
// - ISNULL(a, b) becomes IFNULL(a, b) (ISNULL is an SQLite operator);
// - SELECT FIRST n [SKIP m] becomes SELECT ... LIMIT n [OFFSET m];
// - a quoted 'mm/dd/yyyy[ hh:nn[:ss] [AM|PM]]' literal compared with, or assigned to, a date
//   column becomes its day number (the original database converted it implicitly); a text
//   that only looks like a date there is an error, and the same literal anywhere else (a
//   note's text) stays as it is;
// - a number (or a quoted number) compared with, added to or assigned to a money column
//   becomes its ten-thousandths, as the column stores them.
// "Compared with" covers =, <>, <, >, <=, >=, BETWEEN ... AND ... and IN (...); "assigned to"
// covers UPDATE ... SET and INSERT ... (columns) VALUES (...). The other side of a comparison may
// be an expression: its kind follows its columns through + and -, SUM, MIN, MAX, AVG, IFNULL,
// COALESCE, CASE and subqueries.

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
    // (without the colon): their values are bound as day numbers or ten-thousandths.
    QHash<QString, TLocalColumnKind> ParameterKinds;
    // The date and money result columns that are expressions (not a table's column), by the
    // upper-case name SQLite gives them: their alias, else their text.
    QHash<QString, TLocalColumnKind> ResultKinds;
};

// The statements of a text (split at semicolons), rewritten. Raises EROException for a date
// literal at a date column that is not a date.
std::vector<TLegacyStatement> PrepareLegacySql(const QString &sql, const TLocalSchema &schema);

// Whether a schema script drops a table or a column.
bool SqlDropsData(const QString &script);
