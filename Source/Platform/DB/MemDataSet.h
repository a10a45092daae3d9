#pragma once

#include "DB/DB.h"

#include <cstdint>
#include <memory>
#include <vector>

class TMemMasterLink;

// A dataset that keeps its rows in memory: the editing cycle, filters, named and descending
// indexes, bookmarks that survive inserts, master/detail through a master data source, and a
// change log (what was inserted, modified and deleted since the last merge) that gives a delta.
class KVRTL_EXPORT TMemDataSet : public TDataSet {
    KV_CLASS(TMemDataSet, TDataSet)

public:
    explicit TMemDataSet(TComponent *owner = nullptr);
    ~TMemDataSet() override;

    // Makes an empty dataset from FieldDefs (from the persistent fields when there are no
    // definitions) and opens it.
    void CreateDataSet();
    // Removes every record and the change log; the dataset stays open.
    void EmptyDataSet();
    // Adds rows (values in field order, missing ones Null) as unchanged records and places them
    // in the view once, as a search fills tens of thousands of rows; the cursor goes to the
    // first record. Values take their fields' stored form.
    void AppendRows(std::vector<std::vector<Variant>> rows);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }

    // -- indexes: IndexName picks one of IndexDefs, IndexFieldNames sorts ascending by
    // "A;B"; setting one clears the other, and empty gives the order records were added in.
    TIndexDefs &IndexDefs() { return FIndexDefs; }
    void AddIndex(const QString &name, const QString &fields, TIndexOptions options = 0,
                  const QString &descFields = QString(), const QString &caseInsFields = QString());
    void DeleteIndex(const QString &name);
    const QString &IndexName() const { return FIndexName; }
    // Raises EDatabaseError "Index 'X' not found" for a name not in IndexDefs.
    void SetIndexName(const QString &value);
    const QString &IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const QString &value);
    // Goes to the first record whose leading index fields equal the values.
    bool FindKey(const std::vector<Variant> &keyValues);
    // Goes to the first record at or after the values in index order.
    void FindNearest(const std::vector<Variant> &keyValues);

    // -- master/detail: only the records whose detail fields (the leading index fields, or the
    // fields named like MasterFields) equal the master's current MasterFields are seen, and a
    // new record takes the master's values.
    TDataSource *MasterSource() const;
    void SetMasterSource(TDataSource *value);
    const QString &MasterFields() const { return FMasterFields; }
    void SetMasterFields(const QString &value);

    // -- the change log
    bool LogChanges() const { return FLogChanges; }
    void SetLogChanges(bool value) { FLogChanges = value; }
    // Records inserted, modified or deleted since the last merge.
    int ChangeCount() const;
    // Takes the changes as the new original state.
    void MergeChangeLog();
    // Undoes every logged change.
    void CancelUpdates();
    // Undoes the current record's logged change.
    void RevertRecord();
    TUpdateStatus UpdateStatus() const;
    // The logged changes in the order they were made.
    TDelta Delta() const;

    // The rows (current values) with their layout, and loading rows as unchanged records.
    TDataPacket Data() const;
    void SetData(const TDataPacket &packet);

    // The value of one of this dataset's fields on the current record, as TField::Value gives
    // it, put into `value` (left as it is for Null, answering false): for a dataset that shows
    // this one's records, in one copy instead of several through TField.
    bool ReadCurrentValue(const TField *field, Variant &value) const;

    bool CanReadRows() const override { return true; }
    int RecordCount() const override;
    int RecNo() const override;
    int RowCount() const override;
    int CurrentRow() const override;
    Variant RowValue(int row, TField *field) override;
    QString RowText(int row, TField *field, bool displayText) override;
    bool BookmarkValid(const TBookmark &bookmark) const override;
    int CompareBookmarks(const TBookmark &a, const TBookmark &b) const override;

    QString PSGetKeyFields() override;
    std::vector<TIndexDef> PSGetIndexDefs(TIndexOptions options) override;

    struct TMemRecord;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() const override { return FCursorOpen; }
    bool CursorFirst() override;
    bool CursorLast() override;
    bool CursorNext() override;
    bool CursorPrior() override;
    bool CursorResync() override;
    bool CursorRecNo(int recNo) override;
    bool GetFieldData(int fieldNo, Variant &value) const override;
    Variant GetOldFieldData(int fieldNo) const override;
    bool GetCanModify() const override { return !FReadOnly; }
    void InternalInsert(bool append) override;
    void InternalInitRecord() override;
    void InternalPost() override;
    void InternalCancel() override;
    void InternalDelete() override;
    TBookmark InternalGetBookmark() const override;
    bool InternalGotoBookmark(const TBookmark &bookmark) override;
    bool LocateRecord(const std::vector<TField *> &fields, const std::vector<Variant> &values,
                      TLocateOptions options, bool syncCursor, TBookmark *found) override;
    void FilterChanged() override;

    // Loads rows as unchanged records (the dataset is opening). With `stored` the values already
    // have the stored form of their fields' types, as a data stream reader makes them, and are
    // taken as they are.
    void LoadRows(std::vector<std::vector<Variant>> rows, bool stored = false);
    // Takes the logged changes of these records (by their delta RecordID) as applied.
    void MergeChanges(const std::vector<std::int64_t> &recordIDs);
    // Whether the dataset has rows to open (CreateDataSet or SetData gave them).
    bool HasData() const { return FHasData; }
    void SetHasData(bool value) { FHasData = value; }

private:
    friend class TMemMasterLink;

    struct TIndexKey {
        int Field = 0; // FieldNo - 1
        TFieldType Type = TFieldType::ftUnknown;
        bool Descending = false;
        bool CaseInsensitive = false;
    };

    TMemRecord *Current() const;
    // The stored record at a display row, or nullptr when the row is the one being edited
    // (read through the fields) or outside the rows.
    const TMemRecord *RowRecord(int row, bool &editedRow) const;
    // Shows a stored record to the fields while one of its values is read.
    struct TRowRead;
    TMemRecord *NewRecord(std::vector<Variant> values);
    void ClearRecords();
    void ChangeIndex(const QString &indexName, const QString &fieldNames);
    void PrepareIndex();
    void RebuildView();
    bool Passes(const TMemRecord *record) const;
    bool InRange(const TMemRecord *record) const;
    int CompareRecords(const TMemRecord *a, const TMemRecord *b) const;
    int SortedPosition(const TMemRecord *record) const;
    void Renumber(size_t from);
    void PlaceInView(TMemRecord *record, int hint);
    void RemoveFromView(TMemRecord *record);
    void MasterChanged();
    std::vector<int> DetailFields() const;
    void Reposition(const TMemRecord *record);
    int LowerBoundKey(const std::vector<Variant> &values, size_t count, bool partialLast) const;
    void Log(TMemRecord *record, TUpdateStatus status);

    std::vector<std::unique_ptr<TMemRecord>> FRecords;
    std::vector<std::unique_ptr<TMemRecord>> FDeleted;
    std::vector<TMemRecord *> FById;
    std::vector<TMemRecord *> FView;
    std::int64_t FIdBase = 1;
    std::int64_t FNextId = 1;
    std::int64_t FChangeSeq = 0;
    std::int64_t FAutoIncValue = 0;
    int FCursor = -1;
    int FInsertPos = 0;
    int FSavedCursor = -1;
    bool FInsertAppend = false;
    bool FReadOnly = false;
    bool FLogChanges = true;
    bool FHasData = false;
    bool FCursorOpen = false;
    const TMemRecord *FDisplay = nullptr;

    TIndexDefs FIndexDefs;
    QString FIndexName;
    QString FIndexFieldNames;
    std::vector<TIndexKey> FIndexKeys;

    std::unique_ptr<TMemMasterLink> FMasterLink;
    QString FMasterFields;
    bool FRangeActive = false;
    std::vector<int> FRangeFields;
    std::vector<Variant> FRangeValues;
};
