/*
 * Fetches rows and field definitions from a provider on first open and later hands the logged
 * changes back to it. Open, refresh and apply find the provider through ResolveProvider at the
 * moment of use, so a name may be set before its component exists. A provider set directly is not
 * owned: free notification keeps the stored pointer from dangling.
 */
#include "DB/DBClient.h"

#include "DB/Provider.h"

KV_BEGIN_CLASS(TClientDataSet, TMemDataSet)
    .Property("ProviderName", &TClientDataSet::ProviderName, &TClientDataSet::SetProviderName);
KV_END_CLASS

namespace {
const TClassRegistrar ClientDataSetClasses{&TClientDataSet::StaticClassInfo()};
} // namespace

TClientDataSet::TClientDataSet(TComponent *owner)
    : TMemDataSet(owner) {}

TClientDataSet::~TClientDataSet() {
    // Withdraws the registration made in SetProvider, so the provider does not keep a pointer to a
    // destroyed dataset.
    if (FProvider)
        FProvider->RemoveFreeNotification(this);
}

void TClientDataSet::SetProviderName(const QString &value) {
    CheckInactive();
    FProviderName = value;
}

TDataSetProvider *TClientDataSet::Provider() const {
    return ResolveProvider();
}

void TClientDataSet::SetProvider(TDataSetProvider *value) {
    if (value == FProvider)
        return;
    if (FProvider)
        FProvider->RemoveFreeNotification(this);
    FProvider = value;
    if (FProvider)
        FProvider->FreeNotification(this);
}

void TClientDataSet::Notification(TComponent *component, TOperation operation) {
    TMemDataSet::Notification(component, operation);
    // The provider is being destroyed, so the pointer is dropped; later lookups fall back to the
    // name.
    if (operation == TOperation::opRemove && component == FProvider)
        FProvider = nullptr;
}

TDataSetProvider *TClientDataSet::ResolveProvider() const {
    if (FProvider)
        return FProvider;
    if (FProviderName.isEmpty() || !Owner())
        return nullptr;
    // The cast gives null both for an unknown name and for a component of another class, so
    // callers test for one case only.
    return dynamic_cast<TDataSetProvider *>(Owner()->FindComponent(FProviderName));
}

void TClientDataSet::InternalOpen() {
    // A dataset that already holds data opens without a provider.
    if (!HasData()) {
        TDataSetProvider *provider = ResolveProvider();
        if (!provider)
            Error(QStringLiteral("Missing data provider or data packet"));
        const TDataPacket packet = provider->GetRecords();
        FieldDefs().Clear();
        for (const TFieldDesc &desc : packet.Fields) {
            TFieldDef &def = FieldDefs().Add(desc.Name, desc.DataType, desc.Size, desc.Required);
            def.ReadOnly = desc.ReadOnly;
            def.ProviderFlags = desc.ProviderFlags;
        }
        LoadRows(packet.Rows);
        // Set last, so an exception while fetching or loading does not leave the dataset marked as
        // filled.
        SetHasData(true);
    }
    TMemDataSet::InternalOpen();
}

void TClientDataSet::InternalRefresh() {
    // Re-reading through the provider would drop unsent changes; only a dataset without
    // changes is refreshed.
    TDataSetProvider *provider = ResolveProvider();
    if (!provider)
        return;
    if (ChangeCount() > 0)
        Error(QStringLiteral("Must apply updates before refreshing data"));
    SetData(provider->GetRecords());
}

int TClientDataSet::ApplyUpdates(int maxErrors) {
    CheckActive();
    CheckBrowseMode();
    TDataSetProvider *provider = ResolveProvider();
    if (!provider)
        Error(QStringLiteral("Missing data provider or data packet"));
    const TDelta delta = Delta();
    if (delta.IsEmpty())
        return 0;
    std::vector<TResolveResult> results;
    const int errors = provider->ApplyUpdates(delta, maxErrors, results);

    // Applied rows leave the log before the handler runs, so it sees a log without them.
    std::vector<std::int64_t> merged;
    for (const TResolveResult &r : results)
        if (r.Applied)
            merged.push_back(r.RecordID);
    MergeChanges(merged);

    if (OnReconcileError) {
        std::vector<std::int64_t> accepted;
        for (const TResolveResult &r : results) {
            // A row that was not applied but carries no message is not offered to the handler.
            if (r.Applied || r.ErrorMessage.isEmpty())
                continue;
            TReconcileAction action = TReconcileAction::raSkip;
            OnReconcileError(this, EUpdateError(r.ErrorMessage), r.UpdateKind, action);
            if (action == TReconcileAction::raMerge)
                accepted.push_back(r.RecordID);
            else if (action == TReconcileAction::raAbort)
                break;
        }
        // Runs after raAbort too, so rows accepted before the abort are still merged.
        MergeChanges(accepted);
    }
    Resync();
    return errors;
}
