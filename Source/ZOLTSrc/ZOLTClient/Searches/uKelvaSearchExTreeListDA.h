#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSearchExTreeListDA.h"

// The product's tree-list search over a Data Abstract table: the application's channel and message;
// the session re-points the service at every connection change.
class KVLIB_EXPORT TfrmKelvaSearchExTreeListDA : public TfrmZOLTSearchExTreeListDA {
    Q_OBJECT
    KV_CLASS(TfrmKelvaSearchExTreeListDA, TfrmZOLTSearchExTreeListDA)

public:
    explicit TfrmKelvaSearchExTreeListDA(TComponent *AOwner);
    ~TfrmKelvaSearchExTreeListDA() override;
};
