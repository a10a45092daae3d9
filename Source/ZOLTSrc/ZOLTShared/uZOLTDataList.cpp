#include "uZOLTDataList.h"

#include "uZOLTLib.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QLoggingCategory>

#include <utility>

// Names only: values of settings may be secrets, encrypted or not.
Q_LOGGING_CATEGORY(lcZOLTDataList, "kelva.datalist", QtInfoMsg)

namespace {

const QString SDataListDateTimeNotImplemented = QStringLiteral("DateTime not implemented!");

bool DataListHasLineBreak(const QString &Text) {
    return Text.contains(QLatin1Char('\r')) || Text.contains(QLatin1Char('\n'));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TZOLTDataListItem

TZOLTDataListItem::TZOLTDataListItem(TZOLTDataList *AOwner)
    : Owner(AOwner) {}

TZOLTDataListItem::~TZOLTDataListItem() = default;

void TZOLTDataListItem::SetValue(const QString &Value) {
    if (Value == FValue)
        return;
    FValue = Value;
    Modified = true;
}

void TZOLTDataListItem::SetValueNoModify(const QString &Value) {
    FValue = Value;
}

// An item without a list reads in the packed form, the default of every list.
bool TZOLTDataListItem::TextForm() const {
    return Owner && Owner->StoreItemValsAsString();
}

QString TZOLTDataListItem::IntToValue(std::int32_t Value) const {
    return TextForm() ? QString::number(Value) : ZOLTLib::StoreIntInString(Value);
}

std::int32_t TZOLTDataListItem::ValueToInt(const QString &Value) const {
    if (!TextForm())
        return ZOLTLib::UnstoreIntInString(Value);
    bool ok = false;
    const std::int32_t result = Value.toInt(&ok);
    return ok ? result : 0;
}

std::int32_t TZOLTDataListItem::AsInteger() const {
    return ValueToInt(FValue);
}

void TZOLTDataListItem::SetAsInteger(std::int32_t Value) {
    SetValue(IntToValue(Value));
}

bool TZOLTDataListItem::AsBoolean() const {
    if (TextForm())
        return FValue != QLatin1String("0");
    return AsInteger() != 0;
}

void TZOLTDataListItem::SetAsBoolean(bool Value) {
    if (TextForm())
        SetValue(Value ? QStringLiteral("1") : QStringLiteral("0"));
    else
        SetAsInteger(Value ? -1 : 0);
}

std::int32_t TZOLTDataListItem::DefaultAsInteger() const {
    return ValueToInt(DefaultValue);
}

void TZOLTDataListItem::SetDefaultAsInteger(std::int32_t Value) {
    DefaultValue = IntToValue(Value);
}

TDateTime TZOLTDataListItem::AsDateTime() const {
    throw Exception(SDataListDateTimeNotImplemented);
}

void TZOLTDataListItem::SetAsDateTime(TDateTime) {
    SetValue(QString());
    throw Exception(SDataListDateTimeNotImplemented);
}

void TZOLTDataListItem::Assign(const TZOLTDataListItem *SomeItem) {
    if (!SomeItem)
        return;
    ItemName = SomeItem->ItemName;
    SetValue(SomeItem->Value());
    DefaultValue = SomeItem->DefaultValue;
    Encrypted = SomeItem->Encrypted;
    ForceExistance = SomeItem->ForceExistance;
    DataType = SomeItem->DataType;
}

// ---------------------------------------------------------------------------------------------
// TZOLTDataList

TZOLTDataList::TZOLTDataList(const QString &AConfigName)
    : TZOLTDataList(AConfigName, false) {}

// The name takes the upper-casing rule as it stands while it is set; afterwards every list
// upper-cases names it is given, until a storage says otherwise.
TZOLTDataList::TZOLTDataList(const QString &AConfigName, bool AForceUppercaseConfigName)
    : FForceUppercaseConfigName(AForceUppercaseConfigName) {
    SetConfigName(AConfigName);
    FStoreItemValsAsString = false;
    FForceUppercaseConfigName = true;
}

TZOLTDataList::~TZOLTDataList() = default;

void TZOLTDataList::SetConfigName(const QString &Value) {
    FConfigName = FForceUppercaseConfigName ? Value.toUpper() : Value;
}

void TZOLTDataList::SetStoreItemValsAsString(bool Value) {
    if (!FItems.empty())
        throw Exception(
            QStringLiteral("Cannot change StoreItemValsAsString after items have been added"));
    FStoreItemValsAsString = Value;
}

TZOLTDataListItem *TZOLTDataList::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[size_t(Index)].get();
}

TZOLTDataListItem *TZOLTDataList::Append(std::unique_ptr<TZOLTDataListItem> Item) {
    FItems.push_back(std::move(Item));
    return FItems.back().get();
}

TZOLTDataListItem *TZOLTDataList::NewConfigItem(const QString &AItemName, const QString &AItemDesc,
                                                TZOLTDataListItemDataType DataType) {
    TZOLTDataListItem *item = Append(NeedNewItem(AItemName, DataType));
    item->ItemDesc = AItemDesc;
    return item;
}

TZOLTDataListItem *TZOLTDataList::AddConfigItem(const QString &AItemName, const QString &AItemDesc,
                                                bool SomeBool) {
    TZOLTDataListItem *item =
        NewConfigItem(AItemName, AItemDesc, TZOLTDataListItemDataType::idtInteger);
    item->SetAsBoolean(SomeBool);
    item->DefaultValue = item->Value();
    return item;
}

TZOLTDataListItem *TZOLTDataList::AddConfigItem(const QString &AItemName, const QString &AItemDesc,
                                                std::int32_t SomeInt) {
    TZOLTDataListItem *item =
        NewConfigItem(AItemName, AItemDesc, TZOLTDataListItemDataType::idtInteger);
    item->SetAsInteger(SomeInt);
    item->DefaultValue = item->Value();
    return item;
}

TZOLTDataListItem *TZOLTDataList::AddConfigItem(const QString &AItemName, const QString &AItemDesc,
                                                const QString &SomeStr) {
    TZOLTDataListItem *item =
        NewConfigItem(AItemName, AItemDesc, TZOLTDataListItemDataType::idtString);
    item->SetAsString(SomeStr);
    item->DefaultValue = item->Value();
    return item;
}

TZOLTDataListItem *TZOLTDataList::AddConfigItem(const QString &AItemName, bool SomeBool) {
    return AddConfigItem(AItemName, QString(), SomeBool);
}

TZOLTDataListItem *TZOLTDataList::AddConfigItem(const QString &AItemName, std::int32_t SomeInt) {
    return AddConfigItem(AItemName, QString(), SomeInt);
}

TZOLTDataListItem *TZOLTDataList::AddConfigItem(const QString &AItemName, const QString &SomeStr) {
    return AddConfigItem(AItemName, QString(), SomeStr);
}

TZOLTDataListItem *TZOLTDataList::Add() {
    return Append(NeedNewItem(QString(), TZOLTDataListItemDataType::idtString));
}

std::unique_ptr<TZOLTDataListItem> TZOLTDataList::NewStoredItem(const QString &ItemName,
                                                                TZOLTDataListItemDataType DataType,
                                                                bool Encrypted) {
    auto item = std::make_unique<TZOLTDataListItem>(this);
    item->ItemName = ItemName;
    item->DataType = DataType;
    item->Encrypted = Encrypted;
    item->ForceExistance = true;
    return item;
}

TZOLTDataListItem *TZOLTDataList::LookUp(const QString &ItemName) const {
    for (const auto &item : FItems)
        if (item->ItemName == ItemName)
            return item.get();
    return nullptr;
}

void TZOLTDataList::ResetToDefaults() {
    for (const auto &item : FItems) {
        item->SetValueNoModify(item->DefaultValue);
        item->Modified = false;
    }
}

void TZOLTDataList::CopyItems(const TZOLTDataList &DataList) {
    // Built aside first, so that assigning a list to itself copies what it held.
    std::vector<std::unique_ptr<TZOLTDataListItem>> items;
    items.reserve(DataList.FItems.size());
    for (const auto &source : DataList.FItems) {
        auto item = std::make_unique<TZOLTDataListItem>(this);
        item->Assign(source.get());
        items.push_back(std::move(item));
    }
    FItems = std::move(items);
}

void TZOLTDataList::Assign(const TZOLTDataList &DataList) {
    SetConfigName(DataList.ConfigName());
    ConfigLookupID = DataList.ConfigLookupID;
    CopyItems(DataList);
}

void TZOLTDataList::CopyItemsFrom(const TZOLTDataList &DataList) {
    CopyItems(DataList);
}

void TZOLTDataList::CopyValuesFrom(const TZOLTDataList &DataList, bool IgnoreMissingValues) {
    std::vector<std::pair<TZOLTDataListItem *, QString>> values;
    values.reserve(FItems.size());
    for (const auto &item : FItems) {
        const TZOLTDataListItem *source = DataList.LookUp(item->ItemName);
        if (source)
            values.emplace_back(item.get(), source->Value());
        else if (!IgnoreMissingValues)
            throw Exception(
                QStringLiteral("TZOLTDataList.CopyValuesFrom: Source data list is missing item '") +
                item->ItemName + QLatin1Char('\''));
    }
    for (const auto &[item, value] : values)
        item->SetValue(value);
}

// ---------------------------------------------------------------------------------------------
// TZOLTDataListDB

TZOLTDataListDB::TZOLTDataListDB(const QString &AConfigName)
    : TZOLTDataList(AConfigName, true) {}

TZOLTDataListDB::~TZOLTDataListDB() = default;

std::unique_ptr<TZOLTDataListItem>
TZOLTDataListDB::NeedNewItem(const QString &ItemName, TZOLTDataListItemDataType DataType) {
    return NewStoredItem(ItemName, DataType, true);
}

void TZOLTDataListDB::ReadConfigFromStorage() {
    qCDebug(lcZOLTDataList) << "Enter TZOLTDataListDB.ReadConfigFromStorage" << ConfigName();
    ResetToDefaults();
    const QString text = OnReadConfigFromDB(ConfigName(), ConfigLookupID);
    FLastReadValue = text;
    TStringList lines;
    lines.SetText(text);
    qCDebug(lcZOLTDataList) << "Data list" << ConfigName() << "holds" << lines.Count()
                            << "stored lines";

    // Everything is decrypted before any item changes, so a value that fails leaves the whole
    // list at its defaults.
    std::vector<std::pair<TZOLTDataListItem *, QString>> values;
    for (int i = 0; i < Count(); ++i) {
        TZOLTDataListItem *item = Items(i);
        const QString stored = lines.Values(item->ItemName);
        const bool found = !stored.isEmpty();
        qCDebug(lcZOLTDataList) << "  item" << item->ItemName
                                << (found ? "read" : "keeps its default");
        if (found)
            values.emplace_back(item, OnDecryptString(stored, *item));
    }
    for (const auto &[item, value] : values)
        item->SetValueNoModify(value);
    qCDebug(lcZOLTDataList) << "Exit TZOLTDataListDB.ReadConfigFromStorage" << ConfigName();
}

void TZOLTDataListDB::WriteConfigToStorage() {
    qCDebug(lcZOLTDataList) << "Enter TZOLTDataListDB.WriteConfigToStorage" << ConfigName();
    TStringList lines;
    bool anyModified = false;
    for (int i = 0; i < Count(); ++i) {
        const TZOLTDataListItem *item = Items(i);
        // One line per item: a name or value that would split or misname the line is refused
        // before anything is stored.
        if (item->ItemName.contains(QLatin1Char('=')) || DataListHasLineBreak(item->ItemName))
            throw Exception(QStringLiteral("TZOLTDataListDB.WriteConfigToStorage: the name of "
                                           "item '%1' cannot hold '=' or a line break")
                                .arg(item->ItemName));
        const QString stored = OnEncryptString(item->Value(), *item);
        if (DataListHasLineBreak(stored))
            throw Exception(QStringLiteral("TZOLTDataListDB.WriteConfigToStorage: the stored "
                                           "value of item '%1' cannot hold a line break")
                                .arg(item->ItemName));
        anyModified = anyModified || item->Modified;
        lines.SetValues(item->ItemName, stored);
        qCDebug(lcZOLTDataList).nospace()
            << "  item " << item->ItemName << (item->Modified ? " (mod)" : "");
    }
    if (anyModified) {
        OnWriteConfigFromDB(ConfigName(), ConfigLookupID, lines.Text());
        qCDebug(lcZOLTDataList) << "Data list" << ConfigName() << "stored with" << lines.Count()
                                << "lines";
    }
    // Cleared only now: a failed store keeps the changes marked for the next write.
    for (int i = 0; i < Count(); ++i)
        Items(i)->Modified = false;
    qCDebug(lcZOLTDataList) << "Exit TZOLTDataListDB.WriteConfigToStorage" << ConfigName();
}

// ---------------------------------------------------------------------------------------------
// TZOLTDataListList

TZOLTDataListList::TZOLTDataListList() = default;
TZOLTDataListList::~TZOLTDataListList() = default;

TZOLTDataList *TZOLTDataListList::Add(std::unique_ptr<TZOLTDataList> DataList) {
    FLists.push_back(std::move(DataList));
    return FLists.back().get();
}

TZOLTDataList *TZOLTDataListList::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FLists[size_t(Index)].get();
}

TZOLTDataList *TZOLTDataListList::FindByConfigName(const QString &ConfigName) const {
    for (const auto &list : FLists)
        if (list->ConfigName().compare(ConfigName, Qt::CaseInsensitive) == 0)
            return list.get();
    return nullptr;
}

void TZOLTDataListList::ReadAll() {
    for (const auto &list : FLists)
        list->ReadConfigFromStorage();
}

void TZOLTDataListList::WriteAll() {
    for (const auto &list : FLists)
        list->WriteConfigToStorage();
}
