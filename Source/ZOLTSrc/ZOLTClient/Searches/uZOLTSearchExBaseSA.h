#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSearchExBase.h"

class TClientDataSet;

// The search form whose manager fills an in-memory dataset itself: it makes the dataset (open)
// once, and each GetResults of its own empties it through this one and fills it again.
class KVLIB_EXPORT TfrmZOLTSearchExBaseSA : public TfrmZOLTSearchExBase {
    Q_OBJECT
    KV_CLASS(TfrmZOLTSearchExBaseSA, TfrmZOLTSearchExBase)

public:
    explicit TfrmZOLTSearchExBaseSA(TComponent *AOwner);
    ~TfrmZOLTSearchExBaseSA() override;

    // The key field's text on the current row.
    QString PKValue() override;

    TClientDataSet *cdsSearch = nullptr;
    TDataSource *dsrSearch = nullptr;

protected:
    // Empties the dataset; raises when the manager has not made it.
    void GetResults(bool ShowAll) override;
    void AutoDetectKeyField() override;
    TDataSource *OnNeedDataSource() override;
    // The rows go, the layout stays open.
    void ClearDataset() override;
};
