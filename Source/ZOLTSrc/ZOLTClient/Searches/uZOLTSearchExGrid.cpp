/*
 * Shows the SQL search in a grid bound to the base class's data source.
 */
#include "uZOLTSearchExGrid.h"

#include "UI/DBGrid.h"

KV_DEFINE_CLASS(TfrmZOLTSearchExGrid, TfrmZOLTSearchExBaseDAL)

TfrmZOLTSearchExGrid::TfrmZOLTSearchExGrid(TComponent *AOwner)
    : TfrmZOLTSearchExBaseDAL(AOwner) {
    grdSearch = CreateResultGrid(dsrSearch);
}

TfrmZOLTSearchExGrid::~TfrmZOLTSearchExGrid() = default;

QAbstractItemView *TfrmZOLTSearchExGrid::OnNeedGrid() {
    return grdSearch;
}

// Replaces the base lookup, so a missing KeyField raises nothing.
QString TfrmZOLTSearchExGrid::PKValue() {
    return QString();
}
