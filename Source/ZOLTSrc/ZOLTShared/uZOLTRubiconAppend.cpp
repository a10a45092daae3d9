/*
 * Wires up the parts that update a word index one row at a time. The constructor creates two
 * queries, a cache, an accept filter and the words and text links, then hands them to the updater.
 * SetTables has to name the tables before BatchDelete or BatchAdd passes a row's key to that
 * updater.
 */
#include "uZOLTRubiconAppend.h"

#include "rbZOLTDAL.h"
#include "uZOLTDatabaseAbstractLayer.h"

KV_DEFINE_CLASS(TdatZOLTRubiconAppend, TComponent)

TdatZOLTRubiconAppend::TdatZOLTRubiconAppend(TZOLTAbstractConnection *Connection, int MinIndex,
                                             TComponent *AOwner)
    : TComponent(AOwner) {
    qryText = new TZOLTAbstractQuery(this);
    qryWords = new TZOLTAbstractQuery(this);

    rbcCache = new TrbCache(this);
    rbcCache->SetMemoryLimit(1000);

    // The accept filter's defaults are the product's letters, digits and vowels.
    rbaAccept = new TrbAccept(this);

    rbwMakeWords = new TrbMakeWordsZOLTDALLink(this);
    rbtMakeText = new TrbMakeTextZOLTDALLink(this);
    // Gives each link its query and the connection they work over; the updater below receives
    // these same links.
    rbJoinZOLTDALLinks(Connection, MinIndex, *rbwMakeWords, *qryWords, *rbtMakeText, *qryText);

    rbuUpdate = new TrbUpdate(this);
    rbuUpdate->Cache = rbcCache;
    rbuUpdate->AcceptFilter = rbaAccept;
    rbuUpdate->WordsLink = rbwMakeWords;
    rbuUpdate->TextLink = rbtMakeText;
    rbuUpdate->DelayedWrites = false;
}

TdatZOLTRubiconAppend::~TdatZOLTRubiconAppend() = default;

void TdatZOLTRubiconAppend::SetTables(const QString &WordsTable, const QString &TextTable,
                                      const QString &IndexFieldName,
                                      const QStringList &IndexedFields) {
    // Both links are set in one call, so the words table and the text it indexes stay a matching
    // pair.
    rbSetZOLTDALTables(*rbwMakeWords, *rbtMakeText, WordsTable, TextTable, IndexFieldName,
                       IndexedFields);
}

void TdatZOLTRubiconAppend::BatchDelete(qint64 Key) {
    rbuUpdate->DeleteLocation(Key);
}

void TdatZOLTRubiconAppend::BatchAdd(qint64 Key) {
    rbuUpdate->AddLocation(Key);
}
