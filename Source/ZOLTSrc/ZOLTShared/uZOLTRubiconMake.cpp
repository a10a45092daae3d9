/*
 * Wires up the parts that build a word index from scratch. The constructor creates the queries,
 * cache, filter, progress display and links and sets the build options on the maker. SetTables
 * must come before Execute, which runs the build with those settings.
 */
#include "uZOLTRubiconMake.h"

#include "rbZOLTDAL.h"
#include "uZOLTDatabaseAbstractLayer.h"

KV_DEFINE_CLASS(TdatZOLTRubiconMake, TComponent)

TdatZOLTRubiconMake::TdatZOLTRubiconMake(TZOLTAbstractConnection *Connection, int MinIndex,
                                         TComponent *AOwner)
    : TComponent(AOwner) {
    qryText = new TZOLTAbstractQuery(this);
    qryWords = new TZOLTAbstractQuery(this);

    rbcCache = new TrbCache(this);
    rbcCache->SetMemoryLimit(1000);

    // The accept filter's defaults are the product's letters, digits and vowels.
    rbaAccept = new TrbAccept(this);

    rbpProgress = new TrbProgress(this);
    rbpProgress->CloseSelf = false;
    rbpProgress->Expanded = true;

    rbwMakeWords = new TrbMakeWordsZOLTDALLink(this);
    rbtMakeText = new TrbMakeTextZOLTDALLink(this);
    // Ties the queries to the links before the maker receives the links.
    rbJoinZOLTDALLinks(Connection, MinIndex, *rbwMakeWords, *qryWords, *rbtMakeText, *qryText);

    rbmMake = new TrbMake(this);
    rbmMake->Cache = rbcCache;
    rbmMake->AcceptFilter = rbaAccept;
    rbmMake->Progress = rbpProgress;
    rbmMake->WordsLink = rbwMakeWords;
    rbmMake->TextLink = rbtMakeText;
    rbmMake->Ansi = false;
    rbmMake->CounterLimit = 0;
    rbmMake->FirstSegment = 0;
    // Words of one or two letters stay out of the index: "cat" is long enough, "at" is not.
    rbmMake->MinWordLength = 3;
    // The largest signed 32-bit value, so that the index is not split into further segments.
    rbmMake->SegmentSize = 2147483647;
    rbmMake->WordDelimiters = rbDefaultWordDelimiters();
}

TdatZOLTRubiconMake::~TdatZOLTRubiconMake() = default;

void TdatZOLTRubiconMake::SetTables(const QString &WordsTable, const QString &TextTable,
                                    const QString &IndexFieldName,
                                    const QStringList &IndexedFields) {
    rbSetZOLTDALTables(*rbwMakeWords, *rbtMakeText, WordsTable, TextTable, IndexFieldName,
                       IndexedFields);
}

void TdatZOLTRubiconMake::Execute() {
    rbmMake->Execute();
}
