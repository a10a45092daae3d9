#pragma once

#include "DB/DB.h"

#include <cstdint>
#include <vector>

enum class TProviderOption {
    poFetchBlobsOnDemand,
    poFetchDetailsOnDemand,
    poIncFieldProps,
    poCascadeDeletes,
    poCascadeUpdates,
    poReadOnly,
    poAllowMultiRecordUpdates,
    poDisableInserts,
    poDisableEdits,
    poDisableDeletes,
    poNoReset,
    poAutoRefresh,
    poPropogateChanges,
    poAllowCommandText,
    poRetainServerOrder,
    poUseQuoteChar
};
using TProviderOptions = std::uint32_t;
constexpr TProviderOptions ProviderOption(TProviderOption o) {
    return TProviderOptions(1u << int(o));
}

// How one change of a delta fared.
struct KVRTL_EXPORT TResolveResult {
    std::int64_t RecordID = 0;
    TUpdateKind UpdateKind = TUpdateKind::ukModify;
    bool Applied = false;
    // Why the row failed; empty when applied, or not tried because the apply stopped first.
    QString ErrorMessage;
};

// Reads a dataset's rows for a client dataset and writes a client's changes back: either as SQL
// statements with "?" parameters through the dataset's provider support (values are bound,
// never written into the text), or, with ResolveToDataSet, into the dataset itself.
class KVRTL_EXPORT TDataSetProvider : public TComponent {
    KV_CLASS(TDataSetProvider, TComponent)

public:
    explicit TDataSetProvider(TComponent *owner = nullptr);
    ~TDataSetProvider() override;

    TDataSet *DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet *value);
    TUpdateMode UpdateMode() const { return FUpdateMode; }
    void SetUpdateMode(TUpdateMode value) { FUpdateMode = value; }
    TProviderOptions Options() const { return FOptions; }
    void SetOptions(TProviderOptions value) { FOptions = value; }
    bool HasOption(TProviderOption option) const { return FOptions & ProviderOption(option); }
    bool ResolveToDataSet() const { return FResolveToDataSet; }
    void SetResolveToDataSet(bool value) { FResolveToDataSet = value; }

    // Every row of the dataset with its layout. A closed dataset is opened for the read and
    // closed again; an open one is read from its first row (from its current row with
    // poNoReset) and left where it was.
    TDataPacket GetRecords();

    // Applies the changes in their order. Stops once more than maxErrors rows failed (-1: never
    // stops). A transaction the provider starts is committed only when it did not stop; when
    // the apply stopped, no row counts as applied, since a rolled-back row is not stored.
    // Answers the number of failed rows; `results` tells each change.
    int ApplyUpdates(const TDelta &delta, int maxErrors, std::vector<TResolveResult> &results);

    // Called before each change is resolved; setting applied skips the provider's own work.
    std::function<void(TObject *sender, TDataSet *source, const TDelta &delta, int record,
                       TUpdateKind updateKind, bool &applied)>
        BeforeUpdateRecord;

protected:
    void Notification(TComponent *component, TOperation operation) override;

private:
    void ResolveSQL(const TDelta &delta, int record);
    void ResolveDataSet(const TDelta &delta, int record);
    std::vector<int> WhereFields(const TDelta &delta, int record, bool forLocate) const;
    TProviderFlags FlagsOf(const TDelta &delta, int field) const;

    TDataSet *FDataSet = nullptr;
    TUpdateMode FUpdateMode = TUpdateMode::upWhereAll;
    TProviderOptions FOptions = 0;
    bool FResolveToDataSet = false;
};
