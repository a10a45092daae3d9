#pragma once

#include "KVCoreGlobal.h"

#include <QString>

class TDataSet;
class TZOLTAbstractConnection;

// Creates TableName afresh from the dataset's field definitions (dropping it first, an error
// of which is ignored): string VARCHAR(size), small integer and word WORD, integer and
// auto-increment INTEGER, Boolean VARCHAR(1), float and currency DOUBLE, DATE, DATETIME, blob
// and memo BLOB; the field named like PrimaryKey is NOT NULL and, when given, the key. Raises
// the word index's error 30475 for another type.
KVCORE_EXPORT void CreateZOLTDALTable(TDataSet &DataSet, const QString &TableName,
                                      const QString &PrimaryKey,
                                      TZOLTAbstractConnection *Connection);
// The statement CreateZOLTDALTable runs after the drop.
KVCORE_EXPORT QString CreateZOLTDALTableSQL(TDataSet &DataSet, const QString &TableName,
                                            const QString &PrimaryKey);
