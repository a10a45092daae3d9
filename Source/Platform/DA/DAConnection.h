#pragma once

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"

#include <cstdint>

class TDataSet;

// What server-side processing sees of a database connection, its commands and datasets, and
// of a business processor applying a delta. A server gives its own implementations.

class KVRTL_EXPORT IDAConnection : public virtual IInterface {
public:
    KV_INTERFACE_ID("{924BBBED-DFFF-4531-AFBE-9FF3C8DD5C24}")

    virtual bool InTransaction() = 0;
    virtual void BeginTransaction() = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;

protected:
    ~IDAConnection() override;
};

class KVRTL_EXPORT IDASQLCommand : public virtual IInterface {
public:
    KV_INTERFACE_ID("{7FCE1DB0-6DD4-48BA-8B60-942E3D8F5930}")

    virtual TDAParamCollection &GetParams() = 0;
    virtual bool GetPrepared() = 0;
    virtual void SetPrepared(bool value) = 0;
    // The rows it changed.
    virtual int Execute() = 0;

protected:
    ~IDASQLCommand() override;
};

class KVRTL_EXPORT IDADataset : public virtual IInterface {
public:
    KV_INTERFACE_ID("{73D850CC-2149-48E8-9836-E0D831F9A3E8}")

    virtual TDAParamCollection &GetParams() = 0;
    virtual bool GetPrepared() = 0;
    virtual void SetPrepared(bool value) = 0;
    virtual bool GetActive() = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    // The rows, read through the dataset layer.
    virtual TDataSet &DataSet() = 0;

protected:
    ~IDADataset() override;
};

using TDAChangeTypes = std::uint8_t;
constexpr TDAChangeTypes ChangeTypeBit(TDAChangeType type) {
    return TDAChangeTypes(1u << int(type));
}
inline constexpr TDAChangeTypes AllChangeTypes = ChangeTypeBit(TDAChangeType::ctInsert) |
                                                 ChangeTypeBit(TDAChangeType::ctUpdate) |
                                                 ChangeTypeBit(TDAChangeType::ctDelete);

// Applies the changes of a delta to a connection.
class KVRTL_EXPORT TDABusinessProcessor : public TObject {
public:
    TDABusinessProcessor();
    ~TDABusinessProcessor() override;

    // The table whose logical name the processor serves (the table names its delta by it).
    const QString &ReferencedDataset() const { return FReferencedDataset; }
    void SetReferencedDataset(const QString &value) { FReferencedDataset = value; }

    // Applies the changes of the given types, in delta order, setting each change's status.
    virtual void ProcessDelta(IDAConnection &connection, TDADelta &delta,
                              TDAChangeTypes changeTypes) = 0;

private:
    QString FReferencedDataset;
};
