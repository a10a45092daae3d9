#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSearchExGridDA.h"

// The product's grid search over a Data Abstract table: the application's streamer, channel and
// message; the session re-points the service at every connection change.
class KVLIB_EXPORT TfrmKelvaSearchExGridDA : public TfrmZOLTSearchExGridDA {
    Q_OBJECT
    KV_CLASS(TfrmKelvaSearchExGridDA, TfrmZOLTSearchExGridDA)

public:
    explicit TfrmKelvaSearchExGridDA(TComponent *AOwner);
    ~TfrmKelvaSearchExGridDA() override;
};
