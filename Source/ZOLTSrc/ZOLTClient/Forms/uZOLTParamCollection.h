#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"
#include "RTL/Strings.h"

#include <QString>

#include <memory>
#include <vector>

class IZOLTEncryption;
class TZOLTParamCollection;

enum class TZOLTParamCollItemType {
    pctString,
    pctBoolean,
    pctChoice,
    pctInteger,
    pctCustom,
    pctDateTime,
    pctSimpleChoice,
    pctMemo
};

// One setting whose definition comes at run time: an ID, a caption, an edit mask, choices and a
// value, always kept as text.
class KVLIB_EXPORT TZOLTParamCollItem : public TObject {
public:
    TZOLTParamCollItem();
    ~TZOLTParamCollItem() override;
    TZOLTParamCollItem(const TZOLTParamCollItem &) = delete;
    TZOLTParamCollItem &operator=(const TZOLTParamCollItem &) = delete;

    const QString &Value() const { return FValue; }
    void SetValue(const QString &Value) { FValue = Value; }
    const QString &RawValue() const { return FValue; }
    void SetRawValue(const QString &Value) { FValue = Value; }
    // Only "T" reads as true; writes "T" or "F".
    bool AsBoolean() const { return FValue == QLatin1String("T"); }
    void SetAsBoolean(bool Value) { FValue = Value ? QStringLiteral("T") : QStringLiteral("F"); }
    // False only for a required item without a value.
    bool IsValid() const { return !(Required && FValue.isEmpty()); }

    TZOLTParamCollection *Owner = nullptr;
    QString ID;
    QString DisplayText;
    QString EditMask;
    QString Hint;
    TZOLTParamCollItemType ParamType = TZOLTParamCollItemType::pctString;
    // Masks the typed characters.
    bool Hidden = false;
    // Parallel: entry i of the one belongs to entry i of the other.
    TStringList ChoiceValues;
    TStringList ChoiceDescs;
    bool Required = false;
    // 0: no limit.
    int MaxLength = 0;
    // The inspector row bound to the item while it is rendered.
    TObject *Obj = nullptr;

private:
    QString FValue;
};

// An ordered list of items, kept by its owner as ID=Value lines. A value that cannot stand on one
// such line as it is (a line break in it, or a mark below at its start) is written behind the
// mark "KVESC:" with "\", CR and LF escaped as "\\", "\r" and "\n"; every other value is
// written as it is. A hidden item's value is written encrypted ("KVENC:" and the encryption's
// text); one stored in the clear by an older version reads as it is.
class KVLIB_EXPORT TZOLTParamCollection : public TObject {
public:
    TZOLTParamCollection();
    ~TZOLTParamCollection() override;
    TZOLTParamCollection(const TZOLTParamCollection &) = delete;
    TZOLTParamCollection &operator=(const TZOLTParamCollection &) = delete;

    int Count() const { return int(FItems.size()); }
    // Raises EListError outside 0..Count-1.
    TZOLTParamCollItem *Items(int Index) const;
    // Takes the item, which the collection then owns; its index.
    int Add(TZOLTParamCollItem *Item);
    // A new empty item at the end.
    TZOLTParamCollItem *Add();
    void Clear();
    // Raises "Could not find Item: " and the ID when no item has exactly that ID.
    TZOLTParamCollItem *ItemByID(const QString &ItemID) const;
    // The item bound to that inspector row; nullptr when none.
    TZOLTParamCollItem *GetItemByObj(const TObject *AObj) const;

    // One ID=Value line per item with a value, in item order.
    TStrings &BuildStrings();
    // The same lines joined by CR LF.
    QString BuildString();
    // Items whose ID is a name of the lines take its value; the others keep theirs; lines of
    // no item are passed over. A hidden value that cannot be decrypted raises "Could not
    // decrypt Item: " and the ID.
    void ReadFromStrings(const TStrings &StrList);
    void ReadFromString(const QString &SomeStr);
    // False with ErrMsg naming the first item that is not valid.
    bool CheckValidity(QString &ErrMsg) const;

    // What hidden values are encrypted with: the globals' encryption unless set; the product's
    // default encryption without globals.
    void SetEncryption(TInterfacePtr<IZOLTEncryption> Value);

private:
    IZOLTEncryption &Encryption();
    QString StoredValue(const TZOLTParamCollItem &Item);
    QString ValueOfStored(const TZOLTParamCollItem &Item, const QString &Stored);

    std::vector<std::unique_ptr<TZOLTParamCollItem>> FItems;
    TStringList FStrings;
    TInterfacePtr<IZOLTEncryption> FEncryption;
};
