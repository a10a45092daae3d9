#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Components.h"

#include <QString>
#include <QStringList>

#include <vector>

class TrbCache;
class TrbSearch;
class TrbTextZOLTDALLink;
class TrbWordsZOLTDALLink;
class TZOLTAbstractConnection;
class TZOLTAbstractQuery;

// Searching a word index through the database layer: set the tables, put the user's text in the
// engine's expression, execute, and read the matching locations.
class KVCORE_EXPORT TdatZOLTRubiconSearch : public TComponent {
    KV_CLASS(TdatZOLTRubiconSearch, TComponent)

public:
    // Both queries use Connection; with MinIndex >= 0 the text starts at that location.
    TdatZOLTRubiconSearch(TZOLTAbstractConnection *Connection, int MinIndex,
                          TComponent *AOwner = nullptr);
    ~TdatZOLTRubiconSearch() override;

    // The words table, the text table with its key and text columns.
    void SetTables(const QString &WordsTable, const QString &TextTable,
                   const QString &IndexFieldName, const QStringList &IndexedFields);
    // Expression := Text, then executes; the matching locations, ascending.
    std::vector<qint32> Search(const QString &Text);

    TrbCache *rbcCache = nullptr;
    TrbSearch *rbsSearch = nullptr;
    TrbTextZOLTDALLink *rbtText = nullptr;
    TrbWordsZOLTDALLink *rbwWords = nullptr;
    TZOLTAbstractQuery *qryText = nullptr;
    TZOLTAbstractQuery *qryWords = nullptr;
};
