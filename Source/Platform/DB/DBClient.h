#pragma once

#include "DB/MemDataSet.h"

class TDataSetProvider;

enum class TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };

// A memory dataset that reads its rows through a provider and sends its change log back.
class KVRTL_EXPORT TClientDataSet : public TMemDataSet {
    KV_CLASS(TClientDataSet, TMemDataSet)

public:
    explicit TClientDataSet(TComponent *owner = nullptr);
    ~TClientDataSet() override;

    // The provider among the owner's components with this name.
    const QString &ProviderName() const { return FProviderName; }
    void SetProviderName(const QString &value);
    // A provider given directly wins over the name.
    TDataSetProvider *Provider() const;
    void SetProvider(TDataSetProvider *value);

    // Posts a pending edit and sends the change log to the provider. Rows the provider applied
    // leave the log; rows that failed stay in it (OnReconcileError may decide otherwise).
    // Answers the number of rows that failed.
    int ApplyUpdates(int maxErrors);

    // Called for each failed row. Action starts as raSkip (the row stays in the change log);
    // raMerge takes the row as applied, raAbort stops asking.
    std::function<void(TClientDataSet *dataSet, const EUpdateError &error, TUpdateKind updateKind,
                       TReconcileAction &action)>
        OnReconcileError;

protected:
    void InternalOpen() override;
    void InternalRefresh() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    TDataSetProvider *ResolveProvider() const;

    QString FProviderName;
    TDataSetProvider *FProvider = nullptr;
};
