/*
 * Creates the tree list on the query search's data source in the constructor and returns that same
 * object from OnNeedGrid.
 */
#include "uZOLTSearchExTreeList.h"

#include "UI/TreeList.h"

KV_DEFINE_CLASS(TfrmZOLTSearchExTreeList, TfrmZOLTSearchExBaseDAL)

TfrmZOLTSearchExTreeList::TfrmZOLTSearchExTreeList(TComponent *AOwner)
    : TfrmZOLTSearchExBaseDAL(AOwner) {
    tlsSearch = CreateResultTreeList(dsrSearch);
}

TfrmZOLTSearchExTreeList::~TfrmZOLTSearchExTreeList() = default;

QAbstractItemView *TfrmZOLTSearchExTreeList::OnNeedGrid() {
    return tlsSearch;
}
