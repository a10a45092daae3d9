#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSearchExBaseDA.h"

class TdxDBGrid;

// The Data Abstract search with its results in a grid (with a grouping panel).
class KVLIB_EXPORT TfrmZOLTSearchExGridDA : public TfrmZOLTSearchExBaseDA {
    Q_OBJECT
    KV_CLASS(TfrmZOLTSearchExGridDA, TfrmZOLTSearchExBaseDA)

public:
    explicit TfrmZOLTSearchExGridDA(TComponent *AOwner);
    ~TfrmZOLTSearchExGridDA() override;

    TdxDBGrid *grdSearch = nullptr;

protected:
    QAbstractItemView *OnNeedGrid() override;
};
