#pragma once

#include "DA/DADataStreamer.h"
#include "DA/ROStreams.h"
#include "DB/DBConsts.h"
#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"
#include "RTL/SysUtils.h"
#include "RTL/Variants.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class TDACustomField;
class TDADataTable;
class TObject;

// Business rules of a data table, registered by an ID text, and the strongly typed view the
// generated schema units give a table through them (Tools/KVContractGen, .kvschema files).
//
// The data table owns its rules: setting its BusinessRulesID creates them through the factory
// this registry installs when KVRtl loads (an unregistered ID raises), and the table answers a
// query for an interface it does not implement itself with its rules' answer.

enum class TDAMasterOption {
    moCascadeOpenClose,
    moCascadeApplyUpdates,
    moCascadeLoadFromStream,
    moCascadeDelete,
    moCascadeUpdate,
    moDisableLogOfCascadeDeletes,
    moDisableLogOfCascadeUpdates,
    moAllInOneFetch,
};
using TDAMasterOptions = std::uint32_t;
enum class TDADetailOption {
    dtCascadeOpenClose,
    dtCascadeApplyUpdates,
    dtAutoFetch,
    dtCascadeDelete,
    dtCascadeUpdate,
    dtDisableLogOfCascadeDeletes,
    dtDisableLogOfCascadeUpdates,
    dtIncludeInAllInOneFetch,
};
using TDADetailOptions = std::uint32_t;

// The operations every strongly typed table has, in slot order; the rules base implements
// them on its data table.
class KVRTL_EXPORT IDAStronglyTypedDataTable : public virtual IInterface {
public:
    KV_INTERFACE_ID("{2D2B6AAF-7D3C-42E7-99D9-261BA77DD973}")

    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool GetActive() = 0;
    virtual void SetActive(const bool aValue) = 0;
    virtual void Append() = 0;
    virtual void Cancel() = 0;
    virtual void Delete() = 0;
    virtual void Edit() = 0;
    virtual void First() = 0;
    virtual void Insert() = 0;
    virtual void Last() = 0;
    virtual void Next() = 0;
    virtual void Post() = 0;
    virtual void Prior() = 0;
    virtual bool Locate(const QString &aKeyFields, const Variant &aKeyValues,
                        TLocateOptions aOptions = 0) = 0;
    virtual Variant Lookup(const QString &aKeyFields, const Variant &aKeyValues,
                           const QString &aResultFields) = 0;
    virtual TDADataTable *GetDataTable() = 0;
    virtual TDataSetState GetState() = 0;
    virtual bool GetIsEmpty() = 0;
    virtual int GetRecNo() = 0;
    virtual void SetRecNo(const int aValue) = 0;
    virtual TDAMasterOptions GetMasterOptions() = 0;
    virtual void SetMasterOptions(const TDAMasterOptions aValue) = 0;
    virtual TDADetailOptions GetDetailOptions() = 0;
    virtual void SetDetailOptions(const TDADetailOptions aValue) = 0;
    virtual bool IsFieldNull(const QString &aFieldName) = 0;
    virtual void ClearField(const QString &aFieldName) = 0;
    virtual bool GetBOF() = 0;
    virtual bool GetEOF() = 0;
    virtual int GetRecordCount() = 0;

protected:
    ~IDAStronglyTypedDataTable() override;
};

// The base of every rules class. Its life is its data table's, so the interface references it
// hands out count nothing and must not outlive the table.
class KVRTL_EXPORT TDADataTableRules : public TNoRefCountObject,
                                       public virtual IDAStronglyTypedDataTable {
public:
    explicit TDADataTableRules(TDADataTable *aDataTable);
    TDADataTableRules(const TDADataTableRules &) = delete;
    TDADataTableRules &operator=(const TDADataTableRules &) = delete;
    ~TDADataTableRules() override;

    HRESULT QueryInterface(const TGUID &iid, void **obj) override;

    void Open() override;
    void Close() override;
    bool GetActive() override;
    void SetActive(const bool aValue) override;
    void Append() override;
    void Cancel() override;
    void Delete() override;
    void Edit() override;
    void First() override;
    void Insert() override;
    void Last() override;
    void Next() override;
    void Post() override;
    void Prior() override;
    bool Locate(const QString &aKeyFields, const Variant &aKeyValues,
                TLocateOptions aOptions = 0) override;
    Variant Lookup(const QString &aKeyFields, const Variant &aKeyValues,
                   const QString &aResultFields) override;
    TDADataTable *GetDataTable() override { return FDataTable; }
    TDataSetState GetState() override;
    bool GetIsEmpty() override;
    int GetRecNo() override;
    void SetRecNo(const int aValue) override;
    TDAMasterOptions GetMasterOptions() override;
    void SetMasterOptions(const TDAMasterOptions aValue) override;
    TDADetailOptions GetDetailOptions() override;
    void SetDetailOptions(const TDADetailOptions aValue) override;
    bool IsFieldNull(const QString &aFieldName) override;
    void ClearField(const QString &aFieldName) override;
    bool GetBOF() override;
    bool GetEOF() override;
    int GetRecordCount() override;

protected:
    // What the generated accessors stand on. Fields are reached by position in the table's
    // field order, never by name; a position beyond the fields raises the field list's error.
    TDACustomField FieldAt(int position) const;
    bool Editing() const;
    // Null into the field (Set<FIELD>IsNull(true)).
    void ClearFieldAt(int position);

    // Memo values: one strings object per field, refilled from the field on each read. Loading
    // the field's text is not a change of the object; a change made through it while the table
    // is being edited writes the whole text into the field.
    TInterfacePtr<IROStrings> NewMemoStrings(std::function<void(TObject *)> onChange);
    void ReadMemo(int position, IROStrings &strings);
    void MemoChanged(int position, IROStrings &strings);

    // Blob values: one stream per field, refilled from the field on each read unless the
    // stream is in update mode; a change while the table is being edited loads the field.
    TInterfacePtr<IROStream> NewBlobStream(std::function<void(TObject *)> onChange);
    void ReadBlob(int position, IROStream &stream);
    void BlobChanged(int position, IROStream &stream);

private:
    TDADataTable *FDataTable;
    // The table keeps no master or detail links yet: the options are kept here for it.
    TDAMasterOptions FMasterOptions = 0;
    TDADetailOptions FDetailOptions = 0;
    bool FLoading = false;
};

using TDADataTableRulesFactory = std::unique_ptr<TDADataTableRules> (*)(TDADataTable *aDataTable);

template <class T> std::unique_ptr<TDADataTableRules> NewDataTableRules(TDADataTable *aDataTable) {
    return std::make_unique<T>(aDataTable);
}

// One field of a logical table as its schema unit lists it, in the table's field order: the
// fields the service delivers (the typed ones first), then those the client calculates, which
// are never delivered or sent back.
struct TDASchemaField {
    const char *Name;
    TDADataType DataType;
    int Size;
    bool InPrimaryKey;
    bool Calculated;
};

// The delivered fields as a data stream announces them (key fields required).
KVRTL_EXPORT std::vector<TDAFieldInfo> DADeliveredFields(std::span<const TDASchemaField> fields);
// Makes the layout's fields on a closed table that has none: a data field for each delivered one
// (key fields flagged and required) and a calculated one for the rest, so that the typed
// accessors find their positions and no calculated value is ever logged as a change.
KVRTL_EXPORT void DACreateSchemaFields(TDADataTable &table, std::span<const TDASchemaField> fields);

// Registers the rules under the ID text (compared without regard to case); registering an ID
// again replaces its rules.
KVRTL_EXPORT void RegisterDataTableRules(const QString &aID, TDADataTableRulesFactory aFactory);
template <class T> void RegisterDataTableRules(const QString &aID) {
    RegisterDataTableRules(aID, &NewDataTableRules<T>);
}
// Takes the ID out when it still names these rules (a library being unloaded).
KVRTL_EXPORT void UnregisterDataTableRules(const QString &aID, TDADataTableRulesFactory aFactory);
KVRTL_EXPORT bool DataTableRulesRegistered(const QString &aID);
// New rules of the registered class on the table; EDAException
// "No business rules are registered under {...}" for an unknown ID.
KVRTL_EXPORT std::unique_ptr<TDADataTableRules> CreateDataTableRules(const QString &aID,
                                                                     TDADataTable *aDataTable);
