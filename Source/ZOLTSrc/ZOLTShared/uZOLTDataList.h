#pragma once

#include "KVCoreGlobal.h"

#include "RTL/DateTime.h"
#include "RTL/Objects.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TZOLTDataList;

enum class TZOLTDataListItemDataType { idtInteger, idtString };

// One setting of a data list. The value is kept as text in the owner's value form; the typed
// accessors convert on the way in and out.
class KVCORE_EXPORT TZOLTDataListItem : public TObject {
public:
    explicit TZOLTDataListItem(TZOLTDataList *AOwner = nullptr);
    ~TZOLTDataListItem() override;

    const QString &Value() const { return FValue; }
    // Marks the item modified only when the text really changes.
    void SetValue(const QString &Value);
    // For storages that are reading: the item stays as modified as it was.
    void SetValueNoModify(const QString &Value);

    QString AsString() const { return FValue; }
    void SetAsString(const QString &Value) { SetValue(Value); }
    std::int32_t AsInteger() const;
    void SetAsInteger(std::int32_t Value);
    bool AsBoolean() const;
    void SetAsBoolean(bool Value);
    std::int32_t DefaultAsInteger() const;
    void SetDefaultAsInteger(std::int32_t Value);
    // Dates were never given a stored form: both directions raise.
    [[noreturn]] TDateTime AsDateTime() const;
    [[noreturn]] void SetAsDateTime(TDateTime Value);

    // Copies name, value, default, flags and type; not the description, owner or Modified.
    void Assign(const TZOLTDataListItem *SomeItem);

    QString ItemName;
    QString ItemDesc;
    QString DefaultValue;
    bool Encrypted = false;
    TZOLTDataList *Owner = nullptr;
    TZOLTDataListItemDataType DataType = TZOLTDataListItemDataType::idtString;
    bool ForceExistance = false;
    bool Modified = false;

private:
    bool TextForm() const;
    QString IntToValue(std::int32_t Value) const;
    std::int32_t ValueToInt(const QString &Value) const;

    QString FValue;
};

// A named list of settings with defaults, read from and written to a storage in one piece.
// A storage is a descendant: it makes the items and moves the values.
class KVCORE_EXPORT TZOLTDataList : public TObject {
public:
    explicit TZOLTDataList(const QString &AConfigName);
    TZOLTDataList(const TZOLTDataList &) = delete;
    TZOLTDataList &operator=(const TZOLTDataList &) = delete;
    ~TZOLTDataList() override;

    // The protected form of one item's value and back. The list passes the item, so a storage
    // can key the cipher by it and leave items that are not Encrypted alone.
    virtual QString OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) = 0;
    virtual QString OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) = 0;
    // A new item of this storage, owned by this list but not yet in Items.
    virtual std::unique_ptr<TZOLTDataListItem> NeedNewItem(const QString &ItemName,
                                                           TZOLTDataListItemDataType DataType) = 0;
    // Every item gets its default, then what the storage holds.
    virtual void ReadConfigFromStorage() = 0;
    virtual void WriteConfigToStorage() = 0;
    virtual void Assign(const TZOLTDataList &DataList);
    // Exact, case-sensitive; nullptr when absent.
    virtual TZOLTDataListItem *LookUp(const QString &ItemName) const;

    const QString &ConfigName() const { return FConfigName; }
    void SetConfigName(const QString &Value);
    bool StoreItemValsAsString() const { return FStoreItemValsAsString; }
    // The value form is fixed once the list holds items.
    void SetStoreItemValsAsString(bool Value);
    bool ForceUppercaseConfigName() const { return FForceUppercaseConfigName; }
    void SetForceUppercaseConfigName(bool Value) { FForceUppercaseConfigName = Value; }

    int Count() const { return int(FItems.size()); }
    TZOLTDataListItem *Items(int Index) const;

    // The default becomes the value as written by the typed accessor, so it is in the list's
    // value form. The new item is Modified when that default is not empty.
    TZOLTDataListItem *AddConfigItem(const QString &AItemName, const QString &AItemDesc,
                                     bool SomeBool);
    TZOLTDataListItem *AddConfigItem(const QString &AItemName, const QString &AItemDesc,
                                     std::int32_t SomeInt);
    TZOLTDataListItem *AddConfigItem(const QString &AItemName, const QString &AItemDesc,
                                     const QString &SomeStr);
    // A text literal would otherwise choose the Boolean form.
    TZOLTDataListItem *AddConfigItem(const QString &AItemName, const QString &AItemDesc,
                                     const char *SomeStr) {
        return AddConfigItem(AItemName, AItemDesc, QString::fromUtf8(SomeStr));
    }
    TZOLTDataListItem *AddConfigItem(const QString &AItemName, bool SomeBool);
    TZOLTDataListItem *AddConfigItem(const QString &AItemName, std::int32_t SomeInt);
    TZOLTDataListItem *AddConfigItem(const QString &AItemName, const QString &SomeStr);
    TZOLTDataListItem *AddConfigItem(const QString &AItemName, const char *SomeStr) {
        return AddConfigItem(AItemName, QString::fromUtf8(SomeStr));
    }
    TZOLTDataListItem *Add();

    void ResetToDefaults();
    // Assign without the name and lookup ID.
    void CopyItemsFrom(const TZOLTDataList &DataList);
    // Stored texts are copied as they are, without converting between value forms. Either every
    // item is copied or, when the source lacks one, none.
    void CopyValuesFrom(const TZOLTDataList &DataList, bool IgnoreMissingValues);

    // A second key beside the name; what it means belongs to the storage.
    int ConfigLookupID = 0;

protected:
    // For storages that must have the upper-casing rule applied to the name they are created
    // with.
    TZOLTDataList(const QString &AConfigName, bool AForceUppercaseConfigName);
    // The usual NeedNewItem of a storage: an item it always writes, encrypted or in clear.
    std::unique_ptr<TZOLTDataListItem>
    NewStoredItem(const QString &ItemName, TZOLTDataListItemDataType DataType, bool Encrypted);

private:
    void CopyItems(const TZOLTDataList &DataList);
    TZOLTDataListItem *Append(std::unique_ptr<TZOLTDataListItem> Item);
    TZOLTDataListItem *NewConfigItem(const QString &AItemName, const QString &AItemDesc,
                                     TZOLTDataListItemDataType DataType);

    QString FConfigName;
    bool FStoreItemValsAsString = false;
    bool FForceUppercaseConfigName = false;
    std::vector<std::unique_ptr<TZOLTDataListItem>> FItems;
};

// A data list kept as name=value lines in one database text. Descendants reach the database.
class KVCORE_EXPORT TZOLTDataListDB : public TZOLTDataList {
public:
    explicit TZOLTDataListDB(const QString &AConfigName);
    ~TZOLTDataListDB() override;

    std::unique_ptr<TZOLTDataListItem> NeedNewItem(const QString &ItemName,
                                                   TZOLTDataListItemDataType DataType) override;
    void ReadConfigFromStorage() override;
    // Writes only when an item was modified; the flags are cleared once the text is stored.
    void WriteConfigToStorage() override;

    // The stored text of the list, empty when there is none.
    virtual QString OnReadConfigFromDB(const QString &ConfigName, int LookupID) = 0;
    virtual void OnWriteConfigFromDB(const QString &ConfigName, int LookupID,
                                     const QString &Value) = 0;

    const QString &LastReadValue() const { return FLastReadValue; }

private:
    QString FLastReadValue;
};

// An owning list of data lists.
class KVCORE_EXPORT TZOLTDataListList : public TObject {
public:
    TZOLTDataListList();
    TZOLTDataListList(const TZOLTDataListList &) = delete;
    TZOLTDataListList &operator=(const TZOLTDataListList &) = delete;
    ~TZOLTDataListList() override;

    TZOLTDataList *Add(std::unique_ptr<TZOLTDataList> DataList);
    int Count() const { return int(FLists.size()); }
    TZOLTDataList *Items(int Index) const;
    void Clear() { FLists.clear(); }

    // The name compared without regard to case; nullptr when absent.
    TZOLTDataList *FindByConfigName(const QString &ConfigName) const;
    void ReadAll();
    void WriteAll();

private:
    std::vector<std::unique_ptr<TZOLTDataList>> FLists;
};
