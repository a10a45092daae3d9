#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSearchExBaseSA.h"

class TdxDBGrid;

// The standalone search with its results in a grid (with a grouping panel).
class KVLIB_EXPORT TfrmZOLTSearchExGridSA : public TfrmZOLTSearchExBaseSA {
    Q_OBJECT
    KV_CLASS(TfrmZOLTSearchExGridSA, TfrmZOLTSearchExBaseSA)

public:
    explicit TfrmZOLTSearchExGridSA(TComponent *AOwner);
    ~TfrmZOLTSearchExGridSA() override;

    TdxDBGrid *grdSearch = nullptr;

protected:
    QAbstractItemView *OnNeedGrid() override;
};
