#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QSqlDatabase;

namespace StatementDataDump {

// The numbers of "StatementIDs": one or more set numbers, separated by commas or spaces. Raises
// EROException for text that is not such a list.
QList<qint32> ParseStatementIDs(const QString &StatementIDs);

// The export file of the sets (StatementDataDump.xsd beside this unit): every row of each set
// in the working tables, read in one transaction so that a set being written is never half
// read. Raises EROException for a number that names no set.
QByteArray Write(const QSqlDatabase &db, const QList<qint32> &StatementIDs);

} // namespace StatementDataDump
