#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPlugInManager.h"

#include "RTL/Objects.h"
#include "RTL/Variants.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDataSet;
class TDataMiningResultList;
class TField;
class TStringList;
class TZOLTPlugInItem;

// What the data-mining window and the modules' criteria exchange: the matching patients, each
// with the values that made it match, merged step by step with AND and OR.

enum class TDataMiningMode { dmmAnd, dmmOr };

// Stored as "S", "I", "D", "F".
enum class TDataMiningMatchedDataDataType { mmdtString, mmdtInteger, mmftDateTime, mmftFloat };
KVLIB_EXPORT QString DataMiningDataTypeCode(TDataMiningMatchedDataDataType DataType);

// One value that made a patient match.
class KVLIB_EXPORT TMatchedData : public TObject {
public:
    ~TMatchedData() override;

    QString ColumnID;
    TDataMiningMatchedDataDataType DataType = TDataMiningMatchedDataDataType::mmdtString;
    Variant Value;
};

class KVLIB_EXPORT TMatchedDataList : public TObject {
public:
    ~TMatchedDataList() override;

    int Count() const { return int(FItems.size()); }
    TMatchedData *Items(int Index) const { return FItems.at(Index).get(); }
    TMatchedData *Add(std::unique_ptr<TMatchedData> Item);
    // Moves over, in order, each value of Other whose column does not occur here yet; the
    // others stay in Other.
    void MergeWith(TMatchedDataList &Other);

private:
    std::vector<std::unique_ptr<TMatchedData>> FItems;
};

class KVLIB_EXPORT TColumn : public TObject {
public:
    ~TColumn() override;

    QString Caption;
    TDataMiningMatchedDataDataType DataType = TDataMiningMatchedDataDataType::mmdtString;
};

// Column ID to column, in the order added. Lists share their column objects after a merge.
class KVLIB_EXPORT TColumnDict : public TObject {
public:
    ~TColumnDict() override;

    // Raises on an ID already present.
    void Add(const QString &ColumnID, std::shared_ptr<TColumn> Column);
    bool ContainsKey(const QString &ColumnID) const { return FColumns.contains(ColumnID); }
    // nullptr when absent.
    TColumn *Find(const QString &ColumnID) const;
    std::shared_ptr<TColumn> Shared(const QString &ColumnID) const;
    const QStringList &Keys() const { return FOrder; }
    int Count() const { return int(FOrder.size()); }
    void Clear();

private:
    QStringList FOrder;
    QHash<QString, std::shared_ptr<TColumn>> FColumns;
};

// Two results are equal when their patients are.
class KVLIB_EXPORT TDataMiningResult : public TObject {
public:
    explicit TDataMiningResult(int APatientID = 0);
    ~TDataMiningResult() override;

    int PatientID = 0;
    TMatchedDataList *MatchedDataList() const { return FMatchedDataList.get(); }
    bool operator==(const TDataMiningResult &Other) const { return PatientID == Other.PatientID; }

private:
    std::unique_ptr<TMatchedDataList> FMatchedDataList;
};

class KVLIB_EXPORT TDataMiningResultList : public TObject {
public:
    TDataMiningResultList();
    ~TDataMiningResultList() override;

    int Count() const { return int(FItems.size()); }
    TDataMiningResult *Items(int Index) const { return FItems.at(Index).get(); }
    TDataMiningResult *Add(std::unique_ptr<TDataMiningResult> Result);
    TColumnDict *ColumnDict() const { return FColumnDict.get(); }

    // From the dataset's current row to its end, one result per row (a patient on several rows
    // gets several), without values or with the value field's value under the column.
    void AddFromDataset(TDataSet &DataSet, const QString &PatientIDField);
    void AddFromDataset(TDataSet &DataSet, const QString &PatientIDField, const QString &ColumnID,
                        const QString &ValueField);
    // Raises on a column ID already present.
    void AddColumn(const QString &ColumnID, const QString &Caption,
                   TDataMiningMatchedDataDataType DataType);
    // The type follows the field's; another type raises "Unsupported field data type: " and its
    // ordinal before anything is added.
    void AddColumn(const QString &ColumnID, const QString &Caption, const TField &Field);
    void Clear();
    // AND keeps, in this list's order, the patients Other has too; OR appends, in Other's
    // order, the patients this list lacks (moved out of Other). The values of a patient on both
    // are merged, this list's first. Patients are found through an index, not by a scan.
    void MergeWith(TDataMiningResultList &Other, TDataMiningMode Mode);

private:
    std::vector<std::unique_ptr<TDataMiningResult>> FItems;
    std::unique_ptr<TColumnDict> FColumnDict;
};

// One criterion of a run: its display text, the item that made it and its settings as
// Name=Value lines. A criteria dialog that outlives its window's hold keeps the object alive
// through shared_from_this and writes nothing once it is detached.
class KVLIB_EXPORT TDataMiningCriteria : public TObject,
                                         public std::enable_shared_from_this<TDataMiningCriteria> {
public:
    TDataMiningCriteria();
    ~TDataMiningCriteria() override;

    QString DisplayText() const { return FDisplayText; }
    virtual void SetDisplayText(const QString &Value) { FDisplayText = Value; }
    TZOLTPlugInItem *PlugInItem = nullptr;
    TStringList *Criteria() const { return FCriteria.get(); }
    virtual void Cancel() {}
    // False once the window let go of it: its node deleted, the criteria cleared or reloaded,
    // the window closed.
    bool Attached() const { return FAttached; }
    virtual void Detach() { FAttached = false; }

private:
    bool FAttached = true;
    QString FDisplayText;
    std::unique_ptr<TStringList> FCriteria;
};

class KVLIB_EXPORT TDataMiningCriteriaList : public TObject {
public:
    ~TDataMiningCriteriaList() override;

    // Shared with the criteria dialogs still open.
    std::vector<std::shared_ptr<TDataMiningCriteria>> Items;
};

// The criteria items of the data-mining window.
class KVLIB_EXPORT IDataMiningCriteriaPlugInIntf : public virtual IZOLTPlugInItemIntf {
public:
    KV_INTERFACE_ID("{0D9AFC39-7FA3-4449-94CF-6C019BF12588}")
    virtual bool EditCriteria(TDataMiningCriteria *Criteria, bool IsNew) = 0;
    // DataMiningID names the run whose patients were found so far (empty for none), so a
    // criterion can look among them only.
    virtual void Mine(TDataMiningCriteria *Criteria, TDataMiningResultList *Results,
                      const QString &DataMiningID) = 0;
};

class KVLIB_EXPORT IDataMiningResultsToolbarPlugInItemIntf : public virtual IZOLTPlugInItemIntf {
public:
    KV_INTERFACE_ID("{BCBDAEB2-92FB-4B89-A241-41E29A18E934}")
    virtual void Execute(int PatientID) = 0;
};

// The data-mining window answers it to the results-toolbar items: the Patient ID of the focused
// result row, -1 without one.
class KVLIB_EXPORT IDataMiningResultsToolbarCallbackIntf : public virtual IZOLTPlugInItemIntf {
public:
    KV_INTERFACE_ID("{C7E534F3-EC70-49B1-8541-2E5E8FFCB720}")
    virtual int GetCurrentPatientID() = 0;
};

// A search that fills a result list for the data-mining window.
class KVLIB_EXPORT IDataMiningSearchPlugInIntf : public virtual IZOLTPlugInItemIntf {
public:
    KV_INTERFACE_ID("{E0E435E7-1561-4491-8745-90E7B914D506}")
    virtual void Search(TDataMiningResultList *Results) = 0;
};
