#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSearchExBaseDA.h"

class TdxDBTreeList;

// The Data Abstract search with its results in a tree list; the manager sets the tree's key and
// parent fields.
class KVLIB_EXPORT TfrmZOLTSearchExTreeListDA : public TfrmZOLTSearchExBaseDA {
    Q_OBJECT
    KV_CLASS(TfrmZOLTSearchExTreeListDA, TfrmZOLTSearchExBaseDA)

public:
    explicit TfrmZOLTSearchExTreeListDA(TComponent *AOwner);
    ~TfrmZOLTSearchExTreeListDA() override;

    TdxDBTreeList *tlsSearch = nullptr;

protected:
    QAbstractItemView *OnNeedGrid() override;
};
