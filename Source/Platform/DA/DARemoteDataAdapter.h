#pragma once

#include "DA/DADataStreamer.h"
#include "RO/Types.h"
#include "RTL/Components.h"
#include "RTL/KVRtlGlobal.h"
#include "RTL/Variants.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TDADataTable;
class TROComplexType;
class TRORemoteService;

// ApplyUpdates found changes the server refused; the message lists them, one per line
// ("Table: message"), and the changes stay in the tables' change logs.
KV_DECLARE_EXCEPTION(EDAApplyUpdateFailed, EDAException, KVRTL_EXPORT)

// What a failed update does: raise, hand the failed changes to the reconcile events, or both.
enum class TDAFailureBehavior { fbNone, fbRaiseException, fbShowReconcile, fbBoth };

// What a parameter of a data call carries: the adapter fills the first three from the tables.
enum class TDARequestParamKind {
    rpkTableNames,        // the logical names (StringArray)
    rpkTableRequestInfos, // one request info per table (TableRequestInfoArray)
    rpkDelta,             // the delta stream (Binary)
    rpkValue,             // Value, sent as ValueType
    rpkStruct             // Struct, a contract structure the caller keeps
};

struct KVRTL_EXPORT TDARequestParam {
    QString Name;
    TDARequestParamKind Kind = TDARequestParamKind::rpkValue;
    // For rpkValue: UnicodeString, Utf8String, AnsiString, WideString, Integer, Int64, Double,
    // Currency, DateTime, Guid or Variant; Boolean values travel as Enumerated.
    TROTypeKind ValueType = TROTypeKind::Variant;
    Variant Value;
    TROComplexType *Struct = nullptr;
};

// A call of the adapter: the operation and its parameters in order; the result is the binary
// "Result". The data call is GetData(aTableNameArray, aTableRequestInfoArray) unless a window
// names another operation (a manager search with its "Search" structure); the update call is
// UpdateData(aDelta).
class KVRTL_EXPORT TDARemoteRequest {
public:
    const QString &MethodName() const { return FMethodName; }
    void SetMethodName(const QString &value) { FMethodName = value; }
    std::vector<TDARequestParam> &Params() { return FParams; }
    const std::vector<TDARequestParam> &Params() const { return FParams; }
    TDARequestParam &AddParam(const QString &name, TDARequestParamKind kind);
    // Without regard to case; nullptr / EDAException "Parameter 'X' not found".
    TDARequestParam *FindParam(const QString &name);
    TDARequestParam &ParamByName(const QString &name);
    const QString &ResultName() const { return FResultName; }
    void SetResultName(const QString &value) { FResultName = value; }

private:
    QString FMethodName;
    std::vector<TDARequestParam> FParams;
    QString FResultName = QStringLiteral("Result");
};

// Fetches tables from a Data Abstract service and sends their changes back, through a remote
// service (its channel, message and service name). Its calls carry no library name, as the
// platform's adapter calls do.
class KVRTL_EXPORT TDARemoteDataAdapter : public TComponent {
    KV_CLASS(TDARemoteDataAdapter, TComponent)

public:
    explicit TDARemoteDataAdapter(TComponent *owner = nullptr);
    ~TDARemoteDataAdapter() override;

    // Not owned.
    TRORemoteService *RemoteService() const { return FRemoteService; }
    void SetRemoteService(TRORemoteService *value) { FRemoteService = value; }
    // A binary streamer of its own unless another is set (not owned).
    TDADataStreamer *DataStreamer() const;
    void SetDataStreamer(TDADataStreamer *value);
    TDARemoteRequest &GetDataCall() { return FGetDataCall; }
    TDARemoteRequest &UpdateDataCall() { return FUpdateDataCall; }
    TDAFailureBehavior FailureBehavior() const { return FFailureBehavior; }
    void SetFailureBehavior(TDAFailureBehavior value) { FFailureBehavior = value; }

    // One data call for all the tables; each is then open with its rows (the stream's layout
    // when includeSchema, else the table's own fields filled by name).
    void Fill(const std::vector<TDADataTable *> &tables, bool includeSchema = true);
    // The table's rows as the data call answers them, without touching the table.
    TDAStreamedDataset FetchData(TDADataTable &table, bool includeSchema = true);
    // One update call with the deltas of the tables that have changes. The answer is merged
    // into the tables (TDADataTable::MergeDelta); failures then go as FailureBehavior says.
    void ApplyUpdates(const std::vector<TDADataTable *> &tables);

    // Reconcile, for fbShowReconcile and fbBoth: first each failed change, then the list of
    // them. When the dialog event marks the failures handled nothing is raised even for fbBoth.
    std::function<void(TDARemoteDataAdapter *sender, TDADeltaChange &change, bool &handled)>
        OnShowReconcileRecordInAppUI;
    std::function<void(TDARemoteDataAdapter *sender, const std::vector<TDADeltaChange *> &failed,
                       bool &handled)>
        OnShowReconcleDialog;

protected:
    void Notification(TComponent *component, TOperation operation) override;

private:
    QByteArray Call(const TDARemoteRequest &request, const std::vector<TDADataTable *> &tables,
                    const QByteArray &delta, bool includeSchema);

    TRORemoteService *FRemoteService = nullptr;
    std::unique_ptr<TDADataStreamer> FOwnStreamer;
    TDADataStreamer *FDataStreamer = nullptr;
    TDARemoteRequest FGetDataCall;
    TDARemoteRequest FUpdateDataCall;
    TDAFailureBehavior FFailureBehavior = TDAFailureBehavior::fbRaiseException;
};
