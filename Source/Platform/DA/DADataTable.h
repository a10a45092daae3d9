#pragma once

#include "DA/DADataStreamer.h"
#include "DA/DAWhereBuilder.h"
#include "DB/MemDataSet.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <memory>

class TDADataTable;
class TDARemoteDataAdapter;
class TField;
class TStream;

// A table's parameters are the dataset layer's: Size, Value, Clear, and the collection's
// ParamByName error "Parameter 'X' not found".
using TDAParam = TParam;
using TDAParamCollection = TParams;

// A field of a Data Abstract table as the typed accessors reach it: a light handle on the
// dataset field at a position, valid while the field lives (each call reads the current record).
class KVRTL_EXPORT TDACustomField {
public:
    TDACustomField() = default;
    explicit TDACustomField(TField *field)
        : FField(field) {}

    // EDAException "No field" on an empty handle.
    TField *Field() const;
    bool Assigned() const { return FField != nullptr; }
    QString Name() const;
    TDADataType DataType() const;
    int Size() const;
    bool InPrimaryKey() const;
    void SetInPrimaryKey(bool value);

    bool IsNull() const;
    Variant AsVariant() const;
    void SetAsVariant(const Variant &value) const;
    QString AsString() const;
    void SetAsString(const QString &value) const;
    int AsInteger() const;
    void SetAsInteger(int value) const;
    std::int64_t AsLargeInt() const;
    void SetAsLargeInt(std::int64_t value) const;
    double AsFloat() const;
    void SetAsFloat(double value) const;
    Currency AsCurrency() const;
    void SetAsCurrency(Currency value) const;
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value) const;
    bool AsBoolean() const;
    void SetAsBoolean(bool value) const;

    // The value from the stream's position to its end: bytes for a blob field, UTF-8 text for
    // the others. The table must be editing.
    void LoadFromStream(TStream &stream) const;
    // The value at the stream's position: a blob's bytes, or the text as UTF-8. Nothing for Null.
    void SaveToStream(TStream &stream) const;

private:
    TField *FField = nullptr;
};
using TDAField = TDACustomField;

// The fields of a table in its field order (the order the typed accessors count in).
class KVRTL_EXPORT TDAFieldCollection {
public:
    explicit TDAFieldCollection(TDataSet *dataSet)
        : FDataSet(dataSet) {}

    int Count() const;
    // EListError "List index out of bounds (N)" outside the fields.
    TDACustomField GetFields(int index) const;
    TDACustomField operator[](int index) const { return GetFields(index); }
    // EDatabaseError "Field 'X' not found".
    TDACustomField FieldByName(const QString &name) const;
    // An empty handle when there is none.
    TDACustomField FindField(const QString &name) const;

private:
    TDataSet *FDataSet;
};

enum class TDAStreamingOption { soDisableEventsWhileStreaming };
using TDAStreamingOptions = std::uint8_t;
constexpr TDAStreamingOptions StreamingOption(TDAStreamingOption o) {
    return TDAStreamingOptions(1u << int(o));
}

// Makes the rules object registered under a business-rules ID for a table; raises for an ID
// nobody registered. The table rules registry installs it when its library loads.
using TDABusinessRulesFactory = std::unique_ptr<TNoRefCountObject> (*)(const QString &rulesID,
                                                                       TDADataTable &table);
KVRTL_EXPORT void SetDABusinessRulesFactory(TDABusinessRulesFactory factory);
KVRTL_EXPORT TDABusinessRulesFactory DABusinessRulesFactory();

// A memory table bound to a logical table of a Data Abstract service: opening fetches its rows
// through the remote data adapter (with its parameters and dynamic where clause), edits go to the
// change log, and ApplyUpdates sends them as a delta named by the logical name.
class KVRTL_EXPORT TDADataTable : public TMemDataSet {
    KV_CLASS(TDADataTable, TMemDataSet)

public:
    explicit TDADataTable(TComponent *owner = nullptr);
    ~TDADataTable() override;

    const QString &LogicalName() const { return FLogicalName; }
    void SetLogicalName(const QString &value);
    TDAParamCollection &Params() { return FParams; }
    const TDAParamCollection &Params() const { return FParams; }
    // The criteria sent with the next fetch; empty: all rows.
    TDAWhereBuilder &DynamicWhere() { return FDynamicWhere; }
    const TDAWhereBuilder &DynamicWhere() const { return FDynamicWhere; }
    // -1: no limit.
    int MaxRecords() const { return FMaxRecords; }
    void SetMaxRecords(int value) { FMaxRecords = value; }

    TDARemoteDataAdapter *RemoteDataAdapter() const { return FRemoteDataAdapter; }
    void SetRemoteDataAdapter(TDARemoteDataAdapter *value);
    // The streamer for copying rows in (not owned); none by default.
    TDADataStreamer *LocalDataStreamer() const { return FLocalDataStreamer; }
    void SetLocalDataStreamer(TDADataStreamer *value);
    TDAStreamingOptions StreamingOptions() const { return FStreamingOptions; }
    void SetStreamingOptions(TDAStreamingOptions value) { FStreamingOptions = value; }

    TDAFieldCollection GetFieldsProperty() { return TDAFieldCollection(this); }
    // In edit or insert state.
    bool Editing() const;

    // Setting an ID attaches a new rules object of the class registered under it (an unknown ID
    // raises and leaves the table as it was); empty detaches. The table owns the rules and
    // answers interface queries it cannot answer itself through them.
    const QString &BusinessRulesID() const { return FBusinessRulesID; }
    void SetBusinessRulesID(const QString &value);
    TNoRefCountObject *BusinessRules() const { return FBusinessRules.get(); }
    HRESULT QueryInterface(const TGUID &iid, void **obj) override;

    // Takes the rows of a streamed table, which replace the table's (unapplied changes are
    // lost); the table is open afterwards. The layout is the stream's when applySchema is true or
    // the table has no fields of its own; otherwise the table's fields are filled by name.
    void LoadStreamedDataset(const TDAStreamedDataset &data, bool applySchema = true);
    // The same, taking the rows over.
    void LoadStreamedDataset(TDAStreamedDataset &&data, bool applySchema = true);
    // The change log as a delta under the logical name, in the order the changes were made.
    std::unique_ptr<TDADelta> GetDelta() const;
    // Takes the server's answer: resolved changes leave the change log and the values the server
    // gave them (autonumbers) are written into their rows; pending and failed ones stay. Answers
    // the number that failed.
    int MergeDelta(const TDADelta &answer);
    // Posts a pending edit and sends the change log through the adapter; with refetchAll the
    // rows are read again afterwards.
    void ApplyUpdates(bool refetchAll = false);

protected:
    void InternalOpen() override;
    void InternalRefresh() override;
    void InternalInitRecord() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    // The streamer hands over what its reader made.
    friend class TDADataStreamer;

    // `fresh`: the rows are as a data stream reader made them (see LoadRows).
    void LoadStreamedDataset(TDAStreamedDataset &&data, bool applySchema, bool fresh);
    void TakeRows(TDAStreamedDataset &&data, bool applySchema, bool fresh);
    void WriteBackValues(std::int64_t recID, const std::vector<std::pair<int, Variant>> &values);

    QString FLogicalName;
    TDAParamCollection FParams;
    TDAWhereBuilder FDynamicWhere;
    int FMaxRecords = -1;
    TDARemoteDataAdapter *FRemoteDataAdapter = nullptr;
    TDADataStreamer *FLocalDataStreamer = nullptr;
    TDAStreamingOptions FStreamingOptions = 0;
    QString FBusinessRulesID;
    std::unique_ptr<TNoRefCountObject> FBusinessRules;
    // New autonumber keys are provisional and negative until the server gives the real ones.
    int FNextProvisionalKey = -1;
};

// The in-memory table the forms place.
class KVRTL_EXPORT TDAMemDataTable : public TDADataTable {
    KV_CLASS(TDAMemDataTable, TDADataTable)

public:
    explicit TDAMemDataTable(TComponent *owner = nullptr);
    ~TDAMemDataTable() override;
};
