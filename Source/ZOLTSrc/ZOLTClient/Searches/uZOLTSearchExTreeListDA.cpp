/*
 * Creates the tree list on the Data Abstract search's data source in the constructor and returns
 * that same object from OnNeedGrid.
 */
#include "uZOLTSearchExTreeListDA.h"

#include "UI/TreeList.h"

KV_DEFINE_CLASS(TfrmZOLTSearchExTreeListDA, TfrmZOLTSearchExBaseDA)

TfrmZOLTSearchExTreeListDA::TfrmZOLTSearchExTreeListDA(TComponent *AOwner)
    : TfrmZOLTSearchExBaseDA(AOwner) {
    tlsSearch = CreateResultTreeList(dsrSearch);
}

TfrmZOLTSearchExTreeListDA::~TfrmZOLTSearchExTreeListDA() = default;

QAbstractItemView *TfrmZOLTSearchExTreeListDA::OnNeedGrid() {
    return tlsSearch;
}
