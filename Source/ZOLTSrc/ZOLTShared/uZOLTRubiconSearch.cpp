/*
 * Wires up a search over an existing word index. The constructor joins two queries to the words
 * and text links and gives the links and a cache to the search engine. SetTables must name the
 * tables before Search runs an expression and returns the locations found.
 */
#include "uZOLTRubiconSearch.h"

#include "rbZOLTDAL.h"
#include "uZOLTDatabaseAbstractLayer.h"

KV_DEFINE_CLASS(TdatZOLTRubiconSearch, TComponent)

TdatZOLTRubiconSearch::TdatZOLTRubiconSearch(TZOLTAbstractConnection *Connection, int MinIndex,
                                             TComponent *AOwner)
    : TComponent(AOwner) {
    qryText = new TZOLTAbstractQuery(this);
    qryWords = new TZOLTAbstractQuery(this);

    rbcCache = new TrbCache(this);
    rbcCache->SetAlternateMemoryManager(true);
    // A far higher limit than the 1000 used where the index is built or updated.
    rbcCache->SetMemoryLimit(100000);

    rbtText = new TrbTextZOLTDALLink(this);
    rbwWords = new TrbWordsZOLTDALLink(this);
    rbJoinZOLTDALLinks(Connection, MinIndex, *rbwWords, *qryWords, *rbtText, *qryText);

    rbsSearch = new TrbSearch(this);
    rbsSearch->Cache = rbcCache;
    rbsSearch->TextLink = rbtText;
    rbsSearch->WordsLink = rbwWords;
    rbsSearch->SearchLogic = TrbSearchLogic::slSmart;
    rbsSearch->International = false;
    rbsSearch->Options = 0;
    rbsSearch->TimeLimit = 0;
}

TdatZOLTRubiconSearch::~TdatZOLTRubiconSearch() = default;

void TdatZOLTRubiconSearch::SetTables(const QString &WordsTable, const QString &TextTable,
                                      const QString &IndexFieldName,
                                      const QStringList &IndexedFields) {
    rbSetZOLTDALTables(*rbwWords, *rbtText, WordsTable, TextTable, IndexFieldName, IndexedFields);
}

std::vector<qint32> TdatZOLTRubiconSearch::Search(const QString &Text) {
    // The order matters: Execute works on the expression set just before it, and Locations holds
    // the outcome of that run.
    rbsSearch->SetExpression(Text);
    rbsSearch->Execute();
    return rbsSearch->Locations();
}
