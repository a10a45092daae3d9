/*
 * Creates the result grid on the search's data source in the constructor and returns that same
 * grid from OnNeedGrid.
 */
#include "uZOLTSearchExGridSA.h"

#include "UI/DBGrid.h"

KV_DEFINE_CLASS(TfrmZOLTSearchExGridSA, TfrmZOLTSearchExBaseSA)

TfrmZOLTSearchExGridSA::TfrmZOLTSearchExGridSA(TComponent *AOwner)
    : TfrmZOLTSearchExBaseSA(AOwner) {
    grdSearch = CreateResultGrid(dsrSearch);
}

TfrmZOLTSearchExGridSA::~TfrmZOLTSearchExGridSA() = default;

QAbstractItemView *TfrmZOLTSearchExGridSA::OnNeedGrid() {
    return grdSearch;
}
