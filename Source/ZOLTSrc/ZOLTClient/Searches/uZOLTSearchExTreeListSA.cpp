/*
 * Creates the tree list on the standalone search's data source in the constructor and hands that
 * same object out through OnNeedGrid.
 */
#include "uZOLTSearchExTreeListSA.h"

#include "UI/TreeList.h"

KV_DEFINE_CLASS(TfrmZOLTSearchExTreeListSA, TfrmZOLTSearchExBaseSA)

TfrmZOLTSearchExTreeListSA::TfrmZOLTSearchExTreeListSA(TComponent *AOwner)
    : TfrmZOLTSearchExBaseSA(AOwner) {
    tlsSearch = CreateResultTreeList(dsrSearch);
}

TfrmZOLTSearchExTreeListSA::~TfrmZOLTSearchExTreeListSA() = default;

QAbstractItemView *TfrmZOLTSearchExTreeListSA::OnNeedGrid() {
    return tlsSearch;
}
