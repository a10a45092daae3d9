#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSearchExBaseSA.h"

class TdxDBTreeList;

// The standalone search with its results in a tree list.
class KVLIB_EXPORT TfrmZOLTSearchExTreeListSA : public TfrmZOLTSearchExBaseSA {
    Q_OBJECT
    KV_CLASS(TfrmZOLTSearchExTreeListSA, TfrmZOLTSearchExBaseSA)

public:
    explicit TfrmZOLTSearchExTreeListSA(TComponent *AOwner);
    ~TfrmZOLTSearchExTreeListSA() override;

    TdxDBTreeList *tlsSearch = nullptr;

protected:
    QAbstractItemView *OnNeedGrid() override;
};
