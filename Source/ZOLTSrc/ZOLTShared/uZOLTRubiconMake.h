#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Components.h"

#include <QString>
#include <QStringList>

class TrbAccept;
class TrbCache;
class TrbMake;
class TrbMakeTextZOLTDALLink;
class TrbMakeWordsZOLTDALLink;
class TrbProgress;
class TZOLTAbstractConnection;
class TZOLTAbstractQuery;

// Building a word index afresh through the database layer, with the settings every index of
// the product uses (minimum word length 3, the 36 delimiters, one segment).
class KVCORE_EXPORT TdatZOLTRubiconMake : public TComponent {
    KV_CLASS(TdatZOLTRubiconMake, TComponent)

public:
    TdatZOLTRubiconMake(TZOLTAbstractConnection *Connection, int MinIndex,
                        TComponent *AOwner = nullptr);
    ~TdatZOLTRubiconMake() override;

    void SetTables(const QString &WordsTable, const QString &TextTable,
                   const QString &IndexFieldName, const QStringList &IndexedFields);
    // Drops and writes the words table; its old rows stay when reading the text fails.
    void Execute();

    TrbCache *rbcCache = nullptr;
    TrbMake *rbmMake = nullptr;
    TrbAccept *rbaAccept = nullptr;
    TrbProgress *rbpProgress = nullptr;
    TrbMakeWordsZOLTDALLink *rbwMakeWords = nullptr;
    TrbMakeTextZOLTDALLink *rbtMakeText = nullptr;
    TZOLTAbstractQuery *qryText = nullptr;
    TZOLTAbstractQuery *qryWords = nullptr;
};
