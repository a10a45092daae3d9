#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Components.h"

#include <QString>
#include <QStringList>

class TrbAccept;
class TrbCache;
class TrbMakeTextZOLTDALLink;
class TrbMakeWordsZOLTDALLink;
class TrbUpdate;
class TZOLTAbstractConnection;
class TZOLTAbstractQuery;

// Keeping a word index up to date for the rows an editor saves: before a row changes or goes,
// BatchDelete takes its old words out; after it is saved, BatchAdd indexes it.
class KVCORE_EXPORT TdatZOLTRubiconAppend : public TComponent {
    KV_CLASS(TdatZOLTRubiconAppend, TComponent)

public:
    TdatZOLTRubiconAppend(TZOLTAbstractConnection *Connection, int MinIndex,
                          TComponent *AOwner = nullptr);
    ~TdatZOLTRubiconAppend() override;

    void SetTables(const QString &WordsTable, const QString &TextTable,
                   const QString &IndexFieldName, const QStringList &IndexedFields);
    void BatchDelete(qint64 Key);
    void BatchAdd(qint64 Key);

    TrbCache *rbcCache = nullptr;
    TrbAccept *rbaAccept = nullptr;
    TrbMakeWordsZOLTDALLink *rbwMakeWords = nullptr;
    TrbMakeTextZOLTDALLink *rbtMakeText = nullptr;
    TrbUpdate *rbuUpdate = nullptr;
    TZOLTAbstractQuery *qryText = nullptr;
    TZOLTAbstractQuery *qryWords = nullptr;
};
