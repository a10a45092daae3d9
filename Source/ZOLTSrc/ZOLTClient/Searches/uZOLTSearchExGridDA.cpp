/*
 * Shows the Data Abstract search in a grid, bound to dsrSearch, which the base constructor has
 * already made.
 */
#include "uZOLTSearchExGridDA.h"

#include "UI/DBGrid.h"

KV_DEFINE_CLASS(TfrmZOLTSearchExGridDA, TfrmZOLTSearchExBaseDA)

TfrmZOLTSearchExGridDA::TfrmZOLTSearchExGridDA(TComponent *AOwner)
    : TfrmZOLTSearchExBaseDA(AOwner) {
    grdSearch = CreateResultGrid(dsrSearch);
}

TfrmZOLTSearchExGridDA::~TfrmZOLTSearchExGridDA() = default;

QAbstractItemView *TfrmZOLTSearchExGridDA::OnNeedGrid() {
    return grdSearch;
}
