/*
 * Keeps mining results in memory: a result list owns its results, each with a patient ID and
 * matched values, and a dictionary of the columns those values name by ID. A list is filled from a
 * dataset, with the column added first so that the values take its data type. MergeWith then
 * combines two lists as AND or OR through a temporary patient index, moving results and values
 * instead of copying them. A plug-in group for criteria is set up at the end.
 */
#include "uDataMiningInclude.h"

#include "uZOLTPlugInClientHelper.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

QString DataMiningDataTypeCode(TDataMiningMatchedDataDataType DataType) {
    switch (DataType) {
    case TDataMiningMatchedDataDataType::mmdtInteger:
        return QStringLiteral("I");
    case TDataMiningMatchedDataDataType::mmftDateTime:
        return QStringLiteral("D");
    case TDataMiningMatchedDataDataType::mmftFloat:
        return QStringLiteral("F");
    case TDataMiningMatchedDataDataType::mmdtString:
        break;
    }
    return QStringLiteral("S");
}

TMatchedData::~TMatchedData() = default;

TMatchedDataList::~TMatchedDataList() = default;

// The returned pointer stays valid while the list grows, since only the owning pointers move. Item
// must not be null, as merging reads its ColumnID.
TMatchedData *TMatchedDataList::Add(std::unique_ptr<TMatchedData> Item) {
    FItems.push_back(std::move(Item));
    return FItems.back().get();
}

// Takes over the values of columns this list lacks; the rest stay in Other, so the value already
// here wins. With columns A, B here and B, C in Other, this list ends with A, B, C and Other with
// B.
void TMatchedDataList::MergeWith(TMatchedDataList &Other) {
    // A patient matches a handful of columns: a scan is cheaper than an index here.
    auto Has = [this](const QString &ColumnID) {
        for (const auto &Item : FItems)
            if (Item->ColumnID == ColumnID)
                return true;
        return false;
    };
    std::vector<std::unique_ptr<TMatchedData>> Kept;
    for (auto &Item : Other.FItems) {
        if (Has(Item->ColumnID))
            Kept.push_back(std::move(Item));
        else
            FItems.push_back(std::move(Item));
    }
    Other.FItems = std::move(Kept);
}

TColumn::~TColumn() = default;

TColumnDict::~TColumnDict() = default;

void TColumnDict::Add(const QString &ColumnID, std::shared_ptr<TColumn> Column) {
    // The check comes before both changes, so a refused duplicate leaves the order and the map in
    // step.
    if (FColumns.contains(ColumnID))
        throw EListError(QStringLiteral("Duplicates not allowed"));
    FOrder.append(ColumnID);
    FColumns.insert(ColumnID, std::move(Column));
}

TColumn *TColumnDict::Find(const QString &ColumnID) const {
    // An unknown ID yields nullptr. The raw pointer is good only while something still shares the
    // column.
    return FColumns.value(ColumnID).get();
}

std::shared_ptr<TColumn> TColumnDict::Shared(const QString &ColumnID) const {
    return FColumns.value(ColumnID);
}

void TColumnDict::Clear() {
    FOrder.clear();
    FColumns.clear();
}

TDataMiningResult::TDataMiningResult(int APatientID)
    : PatientID(APatientID)
    , FMatchedDataList(std::make_unique<TMatchedDataList>()) {}

TDataMiningResult::~TDataMiningResult() = default;

TDataMiningResultList::TDataMiningResultList()
    : FColumnDict(std::make_unique<TColumnDict>()) {}

TDataMiningResultList::~TDataMiningResultList() {
    // The results go before the columns their values name.
    FItems.clear();
    FColumnDict.reset();
}

TDataMiningResult *TDataMiningResultList::Add(std::unique_ptr<TDataMiningResult> Result) {
    FItems.push_back(std::move(Result));
    return FItems.back().get();
}

void TDataMiningResultList::AddFromDataset(TDataSet &DataSet, const QString &PatientIDField) {
    TField *Patient = DataSet.FieldByName(PatientIDField);
    // Starts at the cursor's current row and leaves the dataset at its end. Several rows of one
    // patient give several results; nothing is joined here.
    for (; !DataSet.Eof(); DataSet.Next())
        Add(std::make_unique<TDataMiningResult>(Patient->AsInteger()));
}

void TDataMiningResultList::AddFromDataset(TDataSet &DataSet, const QString &PatientIDField,
                                           const QString &ColumnID, const QString &ValueField) {
    TField *Patient = DataSet.FieldByName(PatientIDField);
    TField *Value = DataSet.FieldByName(ValueField);
    // An unregistered column is no error: its values then keep the default data type.
    const TColumn *Column = FColumnDict->Find(ColumnID);
    for (; !DataSet.Eof(); DataSet.Next()) {
        TDataMiningResult *Result = Add(std::make_unique<TDataMiningResult>(Patient->AsInteger()));
        auto Data = std::make_unique<TMatchedData>();
        Data->ColumnID = ColumnID;
        if (Column)
            Data->DataType = Column->DataType;
        Data->Value = Value->Value();
        Result->MatchedDataList()->Add(std::move(Data));
    }
}

void TDataMiningResultList::AddColumn(const QString &ColumnID, const QString &Caption,
                                      TDataMiningMatchedDataDataType DataType) {
    auto Column = std::make_shared<TColumn>();
    Column->Caption = Caption;
    Column->DataType = DataType;
    FColumnDict->Add(ColumnID, std::move(Column));
}

void TDataMiningResultList::AddColumn(const QString &ColumnID, const QString &Caption,
                                      const TField &Field) {
    using T = TDataMiningMatchedDataDataType;
    T DataType = T::mmdtString;
    switch (Field.DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
        DataType = T::mmdtString;
        break;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
        DataType = T::mmdtInteger;
        break;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        DataType = T::mmftFloat;
        break;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
        DataType = T::mmftDateTime;
        break;
    default:
        throw Exception(QStringLiteral("Unsupported field data type: ") +
                        QString::number(int(Field.DataType())));
    }
    AddColumn(ColumnID, Caption, DataType);
}

void TDataMiningResultList::Clear() {
    FColumnDict->Clear();
    FItems.clear();
}

namespace {

// Each patient's first result, by patient ID: a table over the IDs' range when they lie close
// together, as a practice's patient numbers do, else a hash.
class TDataMiningPatientIndex {
public:
    TDataMiningPatientIndex(int Low, int High, size_t Count) {
        // With 100 results the limit is 464: IDs 1 to 400 differ by 399 and get a table of 400
        // slots. IDs 1 and 1000 alone differ by 999 against a limit of 72 and go to the hash. An
        // empty list arrives with Low above High, which Count > 0 keeps from the table; the 64-bit
        // arithmetic keeps the difference from overflowing.
        if (Count > 0 && qint64(High) - Low < qint64(Count) * 4 + 64) {
            FLow = Low;
            FTable.assign(size_t(qint64(High) - Low + 1), nullptr);
        } else {
            FHash.reserve(Count);
        }
    }
    TDataMiningResult *Find(int Patient) const {
        if (FTable.empty()) {
            const auto Found = FHash.find(Patient);
            return Found == FHash.end() ? nullptr : Found->second;
        }
        const qint64 At = qint64(Patient) - FLow;
        // For an AND the range covers only Other, so a patient outside it is simply not found.
        return At >= 0 && At < qint64(FTable.size()) ? FTable[size_t(At)] : nullptr;
    }
    // A patient's later results leave the first one in place. Only patients within the range
    // the index was made for.
    void Add(TDataMiningResult *Result) {
        if (FTable.empty()) {
            FHash.try_emplace(Result->PatientID, Result);
            return;
        }
        TDataMiningResult *&Slot = FTable[size_t(qint64(Result->PatientID) - FLow)];
        if (!Slot)
            Slot = Result;
    }

private:
    int FLow = 0;
    std::vector<TDataMiningResult *> FTable;
    std::unordered_map<int, TDataMiningResult *> FHash;
};

template <class TList> void WidenDataMiningPatientRange(const TList &Items, int &Low, int &High) {
    for (const auto &Result : Items) {
        Low = std::min(Low, Result->PatientID);
        High = std::max(High, Result->PatientID);
    }
}

} // namespace

void TDataMiningResultList::MergeWith(TDataMiningResultList &Other, TDataMiningMode Mode) {
    // Columns are joined first and in both modes; they are shared, not moved, so Other keeps its
    // own. An ID known here keeps its caption and type.
    for (const QString &ID : Other.FColumnDict->Keys())
        if (!FColumnDict->ContainsKey(ID))
            FColumnDict->Add(ID, Other.FColumnDict->Shared(ID));

    int Low = INT_MAX;
    int High = INT_MIN;
    WidenDataMiningPatientRange(Other.FItems, Low, High);
    if (Mode == TDataMiningMode::dmmAnd) {
        TDataMiningPatientIndex OtherIndex(Low, High, Other.FItems.size());
        for (const auto &Result : Other.FItems)
            OtherIndex.Add(Result.get());
        // Kept results close up in place; the others go at the end.
        size_t Kept = 0;
        // With patients 3, 5, 8 here and 5, 8 in Other, 5 replaces 3 in slot 0, 8 goes to slot 1
        // and the resize drops the third slot.
        for (auto &Result : FItems) {
            TDataMiningResult *Found = OtherIndex.Find(Result->PatientID);
            if (!Found)
                continue;
            Result->MatchedDataList()->MergeWith(*Found->MatchedDataList());
            if (&FItems[Kept] != &Result)
                FItems[Kept] = std::move(Result);
            ++Kept;
        }
        FItems.resize(Kept);
        return;
    }

    // The range has to cover both lists here, because results of Other are added to the index
    // below and the table's Add does not check its bounds.
    WidenDataMiningPatientRange(FItems, Low, High);
    TDataMiningPatientIndex Index(Low, High, FItems.size() + Other.FItems.size());
    for (const auto &Result : FItems)
        Index.Add(Result.get());
    FItems.reserve(FItems.size() + Other.FItems.size());
    std::vector<std::unique_ptr<TDataMiningResult>> Left;
    for (auto &Result : Other.FItems) {
        if (TDataMiningResult *Found = Index.Find(Result->PatientID)) {
            Found->MatchedDataList()->MergeWith(*Result->MatchedDataList());
            Left.push_back(std::move(Result));
        } else {
            // Later results of the same patient in Other merge into this one.
            Index.Add(Result.get());
            // Indexed before the move, as Result is empty afterwards; the index keeps pointing at
            // the same object, now owned by FItems.
            FItems.push_back(std::move(Result));
        }
    }
    // Other is left with the results whose patient was already here, holding just their duplicate
    // values. From 3, 5 here and 5, 7, 7 in Other, this list becomes 3, 5, 7 and Other keeps 5 and
    // the second 7.
    Other.FItems = std::move(Left);
}

TDataMiningCriteria::TDataMiningCriteria()
    : FCriteria(std::make_unique<TStringList>()) {}

TDataMiningCriteria::~TDataMiningCriteria() = default;

TDataMiningCriteriaList::~TDataMiningCriteriaList() = default;

namespace {

// The group the program's own criteria sit in.
const TZOLTPlugInRegistrar DataMiningGroups([] {
    auto Common = std::make_unique<TZOLTPlugInGroup>();
    Common->ItemTypeID = QLatin1String(ZOLTPlugInItemTypes::DataMiningCriteria);
    Common->GroupIndex = QStringLiteral("2249FE236CA741C1A3B4C628355AA7B0");
    Common->GroupTitle = QStringLiteral("Common");
    Common->OrderID = 0;
    // Common gives up the group here, so its fields are set first.
    ZOLTLibPlugIn()->AddPlugInGroup(std::move(Common));
});

} // namespace
