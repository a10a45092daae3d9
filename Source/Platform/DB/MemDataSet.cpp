/*
 * Implements a dataset whose rows live in memory, with sorting, filtering, master/detail ranges
 * and a log of changes. FRecords owns the live records in storage order, FView points to those
 * that pass the range and filter, in index order, and FCursor is a position in FView. Posting and
 * deleting update the storage, the view and the log together, while wider changes such as a new
 * index or range go through RebuildView. FById finds a record by its id for bookmarks, and records
 * deleted under logging move to FDeleted, so that Delta can report them and CancelUpdates can
 * bring them back. Code that changes FView must keep the ViewPos of its records in step.
 */
#include "DB/MemDataSet.h"

#include "DB/DBFilter.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

// One row with its change state. Records are allocated singly and held by unique_ptr, so their
// addresses stay the same when FRecords grows or shifts; FView and FById rely on that for their
// raw pointers.
struct TMemDataSet::TMemRecord {
    std::vector<Variant> Values;
    // The values when the record was read, kept from its first logged modification.
    std::unique_ptr<std::vector<Variant>> Original;
    // Given out once by NewRecord in rising order. It serves as bookmark, as RecordID in a delta
    // and as tie-breaker in sorting.
    std::int64_t Id = 0;
    // When the record entered the change log, so a delta keeps the order of the changes.
    std::int64_t ChangeSeq = 0;
    // Position in FView, or -1 when the range or filter hides the record or it is no longer in the
    // view.
    int ViewPos = -1;
    TUpdateStatus Status = TUpdateStatus::usUnmodified;
};

// Follows the master's current record.
class TMemMasterLink : public TDataLink {
public:
    explicit TMemMasterLink(TMemDataSet *detail)
        : FDetail(detail) {}

protected:
    void ActiveChanged() override { FDetail->MasterChanged(); }
    void DataSetChanged() override { FDetail->MasterChanged(); }
    void DataSetScrolled() override { FDetail->MasterChanged(); }
    // A null field stands for a change to the record as a whole. For a single field the range is
    // recomputed only if it is one of the master fields, compared without letter case.
    void RecordChanged(TField *field) override {
        if (!field)
            FDetail->MasterChanged();
        else
            for (const QString &name : SplitFieldNames(FDetail->FMasterFields))
                if (name.compare(field->FieldName(), Qt::CaseInsensitive) == 0) {
                    FDetail->MasterChanged();
                    break;
                }
    }

private:
    TMemDataSet *FDetail;
};

namespace {

TBookmark IdBookmark(std::int64_t id) {
    return TBookmark(reinterpret_cast<const char *>(&id), sizeof id);
}

// The length check turns away an empty bookmark or one of another size before the bytes are read.
// memcpy is used because the buffer need not be aligned for a 64-bit integer.
bool BookmarkId(const TBookmark &bookmark, std::int64_t &id) {
    if (bookmark.size() != sizeof id)
        return false;
    std::memcpy(&id, bookmark.constData(), sizeof id);
    return true;
}

// Equal in comparison is not enough: a cleared value and a real one must also count as different,
// so setting a field to null registers as a change.
bool SameValue(TFieldType type, const Variant &a, const Variant &b) {
    return CompareFieldValues(type, a, b) == 0 && VarIsClear(a) == VarIsClear(b);
}

// Whether ToFieldStorage would give the value back as it is, as it does for every value of a
// data stream: loading then copies nothing.
bool InStoredForm(TFieldType type, const Variant &v) {
    // Null is the stored form of a missing value; Empty is not, and goes through the conversion
    // that makes it Null.
    if (VarIsClear(v))
        return v.IsNull();
    if (IsTextFieldType(type))
        return VarIsStr(v);
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
        return v.VarType() == varInteger;
    case TFieldType::ftLargeint:
        return v.VarType() == varInt64;
    case TFieldType::ftFloat:
        return v.VarType() == varDouble;
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
        return v.VarType() == varCurrency;
    case TFieldType::ftBoolean:
        return v.VarType() == varBoolean;
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
        return v.VarType() == varDate;
    // Types not listed here are sent through ToFieldStorage each time, which costs a conversion
    // but loses nothing.
    default:
        return false;
    }
}

} // namespace

KV_BEGIN_CLASS(TMemDataSet, TDataSet)
    .Property("IndexFieldNames", &TMemDataSet::IndexFieldNames, &TMemDataSet::SetIndexFieldNames)
    .Property("IndexName", &TMemDataSet::IndexName, &TMemDataSet::SetIndexName)
    .Property("MasterFields", &TMemDataSet::MasterFields, &TMemDataSet::SetMasterFields)
    .Property("MasterSource", &TMemDataSet::MasterSource, &TMemDataSet::SetMasterSource)
    .Property("ReadOnly", &TMemDataSet::ReadOnly, &TMemDataSet::SetReadOnly);
KV_END_CLASS

namespace {
const TClassRegistrar MemDataSetClasses{&TMemDataSet::StaticClassInfo()};
} // namespace

TMemDataSet::TMemDataSet(TComponent *owner)
    : TDataSet(owner) {}

// The link goes first, so a notification from the master cannot reach an object that is being
// taken apart. Exceptions are swallowed because one leaving a destructor would end the program.
TMemDataSet::~TMemDataSet() {
    FMasterLink.reset();
    if (Active()) {
        try {
            InternalClose();
        } catch (...) {
        }
    }
}

// -- opening ----------------------------------------------------------------------------------

void TMemDataSet::CreateDataSet() {
    CheckInactive();
    // Without field definitions they are derived from the data fields already present. Calculated
    // and lookup fields are passed over, as they have no column in the stored rows.
    if (FieldDefs().Count() == 0) {
        for (TField *f : Fields())
            if (f->FieldKind() == TFieldKind::fkData) {
                TFieldDef &def =
                    FieldDefs().Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
                def.ProviderFlags = f->ProviderFlags();
            }
        if (FieldDefs().Count() == 0)
            Error(QStringLiteral("Cannot create a dataset without fields"));
    }
    // Must precede Open, since InternalOpen refuses to open without it.
    FHasData = true;
    Open();
}

void TMemDataSet::InternalOpen() {
    if (!FHasData)
        Error(QStringLiteral("Missing data provider or data packet"));
    // MasterChanged sets up a range only while this flag is on. If the index cannot be prepared,
    // the flag is taken back so a failed open leaves no open cursor.
    FCursorOpen = true;
    try {
        PrepareIndex();
    } catch (...) {
        FCursorOpen = false;
        throw;
    }
}

// Ids go on from where they were, so a bookmark of a dropped record finds nothing.
void TMemDataSet::ClearRecords() {
    FView.clear();
    FRecords.clear();
    FDeleted.clear();
    FById.clear();
    // FById is indexed by Id - FIdBase, so the base moves with the emptied vector. If ids up to 9
    // were used, FNextId and now FIdBase are 10: the next record takes slot 0, and an old bookmark
    // with id 7 falls below the base and is rejected.
    FIdBase = FNextId;
    FCursor = -1;
}

// Closing drops the data along with the cursor. With FHasData off, the dataset opens again only
// after CreateDataSet or SetData.
void TMemDataSet::InternalClose() {
    ClearRecords();
    FIndexKeys.clear();
    FCursorOpen = false;
    FHasData = false;
    FRangeActive = false;
}

// Adds rows to storage without touching the view or the change log: the new records count as
// unmodified and the caller must rebuild the view. With `stored` set, the values are taken as they
// are and must already have the stored form of their field types.
void TMemDataSet::LoadRows(std::vector<std::vector<Variant>> rows, bool stored) {
    const int n = FieldDefs().Count();
    std::vector<int> autoInc;
    for (int i = 0; i < n; ++i)
        if (FieldDefs().Items(i).DataType == TFieldType::ftAutoInc)
            autoInc.push_back(i);
    FRecords.reserve(FRecords.size() + rows.size());
    for (auto &row : rows) {
        // Brings the row to one value per field definition: missing values become Null and surplus
        // ones are cut off. Later code indexes Values by field number without a check of its own.
        row.resize(size_t(n), Variant(Null));
        if (!stored)
            for (int i = 0; i < n; ++i) {
                const TFieldDef &def = FieldDefs().Items(i);
                Variant &value = row[size_t(i)];
                if (!InStoredForm(def.DataType, value))
                    value = ToFieldStorage(def.DataType, value, def.Name);
            }
        // Keeps the counter at the highest number loaded, so numbers handed out later do not
        // collide with loaded ones. After loading 3, 12 and 7 into a fresh counter it stands at 12
        // and the next insert gets 13.
        for (const int i : autoInc)
            if (!row[size_t(i)].IsNull())
                FAutoIncValue = std::max(FAutoIncValue, row[size_t(i)].AsInt64());
        FRecords.push_back(std::unique_ptr<TMemRecord>(NewRecord(std::move(row))));
    }
}

// Returns a record that the caller must take into a unique_ptr. Appending to FById in the same
// step as raising FNextId is what keeps slot Id - FIdBase pointing at the right record.
TMemDataSet::TMemRecord *TMemDataSet::NewRecord(std::vector<Variant> values) {
    auto *record = new TMemRecord;
    record->Values = std::move(values);
    record->Id = FNextId++;
    FById.push_back(record);
    return record;
}

// Leaves the dataset open with no rows. The log is dropped as well, so the removed records do not
// appear as deletions in a delta.
void TMemDataSet::EmptyDataSet() {
    CheckActive();
    Cancel();
    ClearRecords();
    Resync(true);
}

// Bulk loading that bypasses the change log: the rows are not reported as inserts. Afterwards the
// first row of the rebuilt view is current.
void TMemDataSet::AppendRows(std::vector<std::vector<Variant>> rows) {
    CheckBrowseMode();
    if (!CanModify())
        Error(QStringLiteral("Cannot modify a read-only dataset"));
    LoadRows(std::move(rows));
    RebuildView();
    FCursor = FView.empty() ? -1 : 0;
    Resync(true);
}

// Copies the stored records in storage order, whatever the filter, range or index shows. A pending
// edit is not in it, because values reach the record only on posting.
TDataPacket TMemDataSet::Data() const {
    TDataPacket packet;
    for (const TFieldDef &def : FieldDefs()) {
        TFieldDesc desc{def.Name,     def.DataType, def.Size,
                        def.Required, def.ReadOnly, def.ProviderFlags};
        // An existing field object may have had its provider flags changed since the definition
        // was made, so its flags win.
        if (const TField *f = FindField(def.Name))
            desc.ProviderFlags = f->ProviderFlags();
        packet.Fields.push_back(desc);
    }
    packet.Rows.reserve(FRecords.size());
    for (const auto &r : FRecords)
        packet.Rows.push_back(r->Values);
    return packet;
}

void TMemDataSet::SetData(const TDataPacket &packet) {
    Close();
    // Called directly as well, so old records, index keys and FHasData are cleared even when the
    // dataset was not active.
    InternalClose();
    FieldDefs().Clear();
    for (const TFieldDesc &desc : packet.Fields) {
        TFieldDef &def = FieldDefs().Add(desc.Name, desc.DataType, desc.Size, desc.Required);
        def.ReadOnly = desc.ReadOnly;
        def.ProviderFlags = desc.ProviderFlags;
    }
    // The definitions above must be complete by now, because LoadRows takes the row width and the
    // target types from them.
    LoadRows(packet.Rows);
    FHasData = true;
    Open();
}

// -- indexes and the view ---------------------------------------------------------------------

void TMemDataSet::AddIndex(const QString &name, const QString &fields, TIndexOptions options,
                           const QString &descFields, const QString &caseInsFields) {
    TIndexDef &def = FIndexDefs.Add(name, fields, options);
    def.DescFields = descFields;
    def.CaseInsFields = caseInsFields;
}

void TMemDataSet::DeleteIndex(const QString &name) {
    const int i = FIndexDefs.IndexOf(name);
    if (i < 0)
        Error(QStringLiteral("Index '%1' not found").arg(name));
    // An index in use is switched off first, while its definition can still be found; the view
    // then falls back to storage order.
    if (FIndexName.compare(name, Qt::CaseInsensitive) == 0)
        SetIndexName(QString());
    TIndexDefs rest;
    for (int k = 0; k < FIndexDefs.Count(); ++k)
        if (k != i) {
            const TIndexDef &d = FIndexDefs.Items(k);
            TIndexDef &n = rest.Add(d.Name, d.Fields, d.Options);
            n.DescFields = d.DescFields;
            n.CaseInsFields = d.CaseInsFields;
        }
    FIndexDefs = rest;
}

void TMemDataSet::SetIndexName(const QString &value) {
    if (!value.isEmpty() && !FIndexDefs.Find(value))
        Error(QStringLiteral("Index '%1' not found").arg(value));
    ChangeIndex(value, QString());
}

void TMemDataSet::SetIndexFieldNames(const QString &value) {
    ChangeIndex(QString(), value);
}

// One of the two is set and the other cleared; a failing index leaves the previous one in use.
void TMemDataSet::ChangeIndex(const QString &indexName, const QString &fieldNames) {
    // A pending edit is posted while the old index still describes the view. On a closed dataset
    // the new names are merely kept, and PrepareIndex checks them when it opens.
    if (Active())
        CheckBrowseMode();
    const QString oldName = FIndexName, oldFields = FIndexFieldNames;
    FIndexName = indexName;
    FIndexFieldNames = fieldNames;
    if (!Active())
        return;
    // Remembered by pointer, since its position will differ after sorting; Reposition uses it to
    // keep the same record current.
    TMemRecord *current = Current();
    try {
        PrepareIndex();
    } catch (...) {
        FIndexName = oldName;
        FIndexFieldNames = oldFields;
        // Rebuilds the keys for the restored names before the error is passed on, so names and
        // keys agree again.
        PrepareIndex();
        throw;
    }
    // The detail fields are the leading index fields.
    MasterChanged();
    // Needed even after MasterChanged, which rebuilds only when the range differs; the new sort
    // order has to be applied either way.
    RebuildView();
    Reposition(current);
    Resync();
}

// Translates the index name or field list into sort keys. The keys are collected in a local vector
// and moved into FIndexKeys at the end, so an unknown field raises with the previous keys intact.
// With neither name nor fields set the result is no keys, meaning storage order.
void TMemDataSet::PrepareIndex() {
    std::vector<TIndexKey> keys;
    QString fields = FIndexFieldNames;
    TIndexOptions options = 0;
    QStringList desc, caseIns;
    if (!FIndexName.isEmpty()) {
        const TIndexDef *def = FIndexDefs.Find(FIndexName);
        if (!def)
            Error(QStringLiteral("Index '%1' not found").arg(FIndexName));
        fields = def->Fields;
        options = def->Options;
        desc = SplitFieldNames(def->DescFields);
        caseIns = SplitFieldNames(def->CaseInsFields);
    }
    auto listed = [](const QStringList &list, const QString &name) {
        return list.contains(name, Qt::CaseInsensitive);
    };
    for (const QString &name : SplitFieldNames(fields)) {
        const TFieldDef *def = FieldDefs().Find(name);
        if (!def)
            Error(QStringLiteral("Field '%1' not found").arg(name));
        TIndexKey key;
        // Field numbers start at 1 while record values start at 0.
        key.Field = def->FieldNo - 1;
        key.Type = def->DataType;
        // The option on the index applies to all its fields, the list to the named ones. Fields
        // "A;B" with DescFields "B" sort A ascending and B descending.
        key.Descending = (options & IndexOption(TIndexOption::ixDescending)) || listed(desc, name);
        key.CaseInsensitive =
            (options & IndexOption(TIndexOption::ixCaseInsensitive)) || listed(caseIns, name);
        keys.push_back(key);
    }
    FIndexKeys = std::move(keys);
}

// Compares key by key and stops at the first difference. Since nulls order first, a descending key
// puts them last. The id decides ties, so two different records never compare equal and the
// unstable std::sort still gives one definite order.
int TMemDataSet::CompareRecords(const TMemRecord *a, const TMemRecord *b) const {
    for (const TIndexKey &k : FIndexKeys) {
        int c = CompareFieldValues(k.Type, a->Values[size_t(k.Field)], b->Values[size_t(k.Field)],
                                   k.CaseInsensitive);
        if (c != 0)
            return k.Descending ? -c : c;
    }
    // Duplicates keep the order they were added in.
    return a->Id < b->Id ? -1 : a->Id > b->Id ? 1 : 0;
}

// Binary search, which needs FView to be sorted by the current keys and the record to be out of
// it. An edited record has to be removed before its new place is sought.
int TMemDataSet::SortedPosition(const TMemRecord *record) const {
    const auto it = std::upper_bound(
        FView.begin(), FView.end(), record,
        [this](const TMemRecord *a, const TMemRecord *b) { return CompareRecords(a, b) < 0; });
    return int(it - FView.begin());
}

// To be called after an insertion or removal with the first shifted position; records before it
// keep their numbers.
void TMemDataSet::Renumber(size_t from) {
    for (size_t i = from; i < FView.size(); ++i)
        FView[i]->ViewPos = int(i);
}

bool TMemDataSet::InRange(const TMemRecord *record) const {
    if (!FRangeActive)
        return true;
    for (size_t i = 0; i < FRangeFields.size(); ++i) {
        const Variant &want = FRangeValues[i];
        // A null master value matches no detail row, not even one whose own field is null. An
        // empty master supplies nulls, so its detail view is empty.
        if (VarIsClear(want))
            return false;
        const int f = FRangeFields[i];
        if (CompareFieldValues(FieldDefs().Items(f).DataType, record->Values[size_t(f)], want) != 0)
            return false;
    }
    return true;
}

// The range is tested first, so the filter is not run on rows that belong to another master
// record.
bool TMemDataSet::Passes(const TMemRecord *record) const {
    return InRange(record) && FilterRecord(record->Values.data());
}

// Recomputes the whole view from storage. The cursor is merely kept within bounds as a number, so
// it may end on another record; callers that want to stay on the same one call Reposition
// afterwards.
void TMemDataSet::RebuildView() {
    // Records that drop out of the view are not renumbered below, so their old positions have to
    // be cleared here.
    for (const auto &r : FRecords)
        r->ViewPos = -1;
    FView.clear();
    FView.reserve(FRecords.size());
    for (const auto &r : FRecords)
        if (Passes(r.get()))
            FView.push_back(r.get());
    // Without keys the view simply follows FRecords.
    if (!FIndexKeys.empty())
        std::sort(FView.begin(), FView.end(), [this](const TMemRecord *a, const TMemRecord *b) {
            return CompareRecords(a, b) < 0;
        });
    Renumber(0);
    if (FCursor >= int(FView.size()))
        FCursor = int(FView.size()) - 1;
    if (FCursor < 0 && !FView.empty())
        FCursor = 0;
}

// The hint is where the record should go when there is no index; with one, the sort order decides.
// The record must not be in the view already, or it would be listed twice.
void TMemDataSet::PlaceInView(TMemRecord *record, int hint) {
    int pos = FIndexKeys.empty() ? std::clamp(hint, 0, int(FView.size())) : SortedPosition(record);
    FView.insert(FView.begin() + pos, record);
    Renumber(size_t(pos));
}

void TMemDataSet::RemoveFromView(TMemRecord *record) {
    const int pos = record->ViewPos;
    // A hidden record is nowhere in the view, and erasing at -1 would be out of bounds.
    if (pos < 0)
        return;
    FView.erase(FView.begin() + pos);
    record->ViewPos = -1;
    Renumber(size_t(pos));
}

// The record may be null or hidden; then the cursor stays near its old position, or becomes -1 in
// an empty view. The pointer is read, so the record must still exist.
void TMemDataSet::Reposition(const TMemRecord *record) {
    if (record && record->ViewPos >= 0)
        FCursor = record->ViewPos;
    else
        FCursor = FView.empty() ? -1 : std::clamp(FCursor, 0, int(FView.size()) - 1);
}

void TMemDataSet::FilterChanged() {
    if (!FCursorOpen)
        return;
    // The range follows the master as it is now.
    MasterChanged();
    // MasterChanged returns early when the range is unchanged, so the rebuild that applies the new
    // filter cannot be left to it.
    RebuildView();
}

// -- master/detail ----------------------------------------------------------------------------

TDataSource *TMemDataSet::MasterSource() const {
    return FMasterLink ? FMasterLink->DataSource() : nullptr;
}

void TMemDataSet::SetMasterSource(TDataSource *value) {
    if (value && value->DataSet() == this)
        Error(QStringLiteral("Circular datalinks are not allowed"));
    // Dropping the link ends the range: MasterChanged then finds no master and shows the rows of
    // all masters again.
    if (!value) {
        FMasterLink.reset();
    } else {
        if (!FMasterLink)
            FMasterLink = std::make_unique<TMemMasterLink>(this);
        FMasterLink->SetDataSource(value);
    }
    MasterChanged();
}

void TMemDataSet::SetMasterFields(const QString &value) {
    FMasterFields = value;
    MasterChanged();
}

// Gives the value positions that are matched against the master fields, in their order. With an
// index active, the pairing is by position: MasterFields "ID" and an index on "OwnerID;Date" tie
// OwnerID to the master's ID. Without one, the detail must have fields of the same names as the
// master.
std::vector<int> TMemDataSet::DetailFields() const {
    const QStringList masters = SplitFieldNames(FMasterFields);
    std::vector<int> result;
    if (!FIndexKeys.empty()) {
        // The leading index fields are the detail fields, as many as there are master fields.
        if (FIndexKeys.size() < size_t(masters.size()))
            Error(QStringLiteral("The index has fewer fields than MasterFields"));
        for (int i = 0; i < masters.size(); ++i)
            result.push_back(FIndexKeys[size_t(i)].Field);
        return result;
    }
    for (const QString &name : masters) {
        const TFieldDef *def = FieldDefs().Find(name);
        if (!def)
            Error(QStringLiteral("Field '%1' not found").arg(name));
        result.push_back(def->FieldNo - 1);
    }
    return result;
}

// Works out the range the master now calls for and applies it only if it differs from the one in
// force. Masters notify often, and without that test each notification would post a pending detail
// edit and jump to the first row.
void TMemDataSet::MasterChanged() {
    bool active = false;
    std::vector<Variant> values;
    std::vector<int> fields;
    TDataSet *master = FMasterLink ? FMasterLink->DataSet() : nullptr;
    if (FCursorOpen && master && master->Active() && !FMasterFields.trimmed().isEmpty()) {
        active = true;
        fields = DetailFields();
        const bool masterEmpty = master->IsEmpty();
        for (const QString &name : SplitFieldNames(FMasterFields))
            values.push_back(masterEmpty ? Variant(Null) : master->FieldByName(name)->Value());
    }
    bool same =
        active == FRangeActive && fields == FRangeFields && values.size() == FRangeValues.size();
    // The `same` condition guards the indexing: the loop does not start unless both value lists
    // have equal length.
    for (size_t i = 0; same && i < values.size(); ++i)
        same = SameValue(FieldDefs().Items(fields[i]).DataType, values[i], FRangeValues[i]);
    if (same)
        return;
    // A pending edit is posted before the range members are replaced, so InternalPost still judges
    // the record by the master it was entered under.
    if (Active() && State() != TDataSetState::dsOpening)
        CheckBrowseMode();
    FRangeActive = active;
    FRangeFields = std::move(fields);
    FRangeValues = std::move(values);
    // During opening the range is stored without rebuilding or moving.
    if (Active() && State() != TDataSetState::dsOpening) {
        RebuildView();
        ResetToFirst();
    }
}

// Gives a new row the current master values, so it belongs to the range it was entered in and
// stays visible when posted.
void TMemDataSet::InternalInitRecord() {
    if (!FRangeActive)
        return;
    for (size_t i = 0; i < FRangeFields.size(); ++i)
        EditValues()[size_t(FRangeFields[i])] = FRangeValues[i];
}

// -- cursor -----------------------------------------------------------------------------------

TMemDataSet::TMemRecord *TMemDataSet::Current() const {
    // Null for an empty view, so callers test the result before using it.
    return FCursor >= 0 && FCursor < int(FView.size()) ? FView[size_t(FCursor)] : nullptr;
}

bool TMemDataSet::CursorFirst() {
    FCursor = FView.empty() ? -1 : 0;
    return FCursor >= 0;
}

bool TMemDataSet::CursorLast() {
    FCursor = int(FView.size()) - 1;
    return FCursor >= 0;
}

// At the last row it answers false and leaves the cursor where it is; CursorPrior does the same at
// the first.
bool TMemDataSet::CursorNext() {
    if (FCursor + 1 >= int(FView.size()))
        return false;
    ++FCursor;
    return true;
}

bool TMemDataSet::CursorPrior() {
    if (FCursor <= 0)
        return false;
    --FCursor;
    return true;
}

// Brings the cursor back into the view after rows have gone, and reports whether there is a row to
// stand on.
bool TMemDataSet::CursorResync() {
    if (FView.empty()) {
        FCursor = -1;
        return false;
    }
    FCursor = std::clamp(FCursor, 0, int(FView.size()) - 1);
    return true;
}

bool TMemDataSet::CursorRecNo(int recNo) {
    if (recNo < 1 || recNo > int(FView.size()))
        return false;
    FCursor = recNo - 1;
    return true;
}

int TMemDataSet::RecordCount() const {
    return Active() ? int(FView.size()) : 0;
}

// Counts from 1, and gives 0 when there is no current record because FCursor is then -1. A row
// being inserted reports the place it will be shown at.
int TMemDataSet::RecNo() const {
    if (State() == TDataSetState::dsInsert)
        return FInsertPos + 1;
    return FCursor + 1;
}

// Unlike RecordCount, includes the row being inserted, which is not yet in FView.
int TMemDataSet::RowCount() const {
    return RecordCount() + (State() == TDataSetState::dsInsert ? 1 : 0);
}

int TMemDataSet::CurrentRow() const {
    return State() == TDataSetState::dsInsert ? FInsertPos : FCursor;
}

bool TMemDataSet::GetFieldData(int fieldNo, Variant &value) const {
    // FDisplay, set while another row is being read for display, takes precedence over the cursor.
    // This is how field objects can render a row without moving to it.
    const TMemRecord *r = FDisplay ? FDisplay : Current();
    if (!r || fieldNo < 1 || size_t(fieldNo) > r->Values.size())
        return false;
    const Variant &v = r->Values[size_t(fieldNo - 1)];
    if (v.IsNull() || v.IsEmpty())
        return false;
    value = v;
    return true;
}

// Answers false for a null value and then leaves `value` untouched.
bool TMemDataSet::ReadCurrentValue(const TField *field, Variant &value) const {
    // Browsing a stored record is all the fast way knows; the rest is TField's.
    if (State() != TDataSetState::dsBrowse || FDisplay || field->Calculated() ||
        field->DataSet() != this) {
        Variant v = field->Value();
        if (VarIsClear(v))
            return false;
        value = std::move(v);
        return true;
    }
    return !IsEmpty() && ReadFieldData(field, value);
}

// The value before the first logged modification, or the stored value if there was none. During an
// edit that stored value is still the old one, as new values are copied in on posting. A row being
// inserted has no old values.
Variant TMemDataSet::GetOldFieldData(int fieldNo) const {
    const TMemRecord *r = Current();
    if (State() == TDataSetState::dsInsert || !r || fieldNo < 1)
        return Variant(Null);
    const std::vector<Variant> &values = r->Original ? *r->Original : r->Values;
    return size_t(fieldNo) <= values.size() ? values[size_t(fieldNo - 1)] : Variant(Null);
}

// Maps a displayed row to its record. A null result with `editedRow` set means that the values are
// in the edit buffer; a null result without it means that there is no such row.
const TMemDataSet::TMemRecord *TMemDataSet::RowRecord(int row, bool &editedRow) const {
    editedRow = false;
    if (!Active() || row < 0 || row >= RowCount())
        return nullptr;
    if (State() == TDataSetState::dsInsert) {
        if (row == FInsertPos) {
            editedRow = true;
            return nullptr;
        }
        // Rows below the one being inserted are shifted by one. With FInsertPos 2, row 1 is view
        // position 1, row 2 is the new row and row 4 is view position 3.
        if (row > FInsertPos)
            --row;
    } else if (State() == TDataSetState::dsEdit && row == FCursor) {
        editedRow = true;
        return nullptr;
    }
    return FView[size_t(row)];
}

// Points field reads at another record for the length of a scope, and ends this in the destructor
// so that an exception from field code cannot leave FDisplay set. It resets FDisplay to null
// instead of a previous value, so these scopes must not be nested.
struct TMemDataSet::TRowRead {
    TRowRead(TMemDataSet *self, const TMemRecord *record)
        : Self(self) {
        Self->FDisplay = record;
        Self->BeginRowRead();
    }
    ~TRowRead() {
        Self->EndRowRead();
        Self->FDisplay = nullptr;
    }
    TMemDataSet *Self;
};

Variant TMemDataSet::RowValue(int row, TField *field) {
    if (!field || field->DataSet() != this)
        return Variant(Null);
    bool edited = false;
    const TMemRecord *record = RowRecord(row, edited);
    if (edited)
        return field->Value();
    if (!record)
        return Variant(Null);
    // Stored values are taken straight from the record, which spares the switch of the display
    // row. Calculated fields have to be worked out by the field object and do need it.
    if (!field->Calculated()) {
        if (field->FieldNo() <= 0)
            return Variant(Null);
        const Variant &v = record->Values[size_t(field->FieldNo() - 1)];
        return VarIsClear(v) ? Variant(Null) : v;
    }
    // Has to be a named object: a temporary would be gone before the field is read.
    const TRowRead read(this, record);
    return field->Value();
}

QString TMemDataSet::RowText(int row, TField *field, bool displayText) {
    if (!field || field->DataSet() != this)
        return {};
    bool edited = false;
    const TMemRecord *record = RowRecord(row, edited);
    if (edited)
        return displayText ? field->DisplayText() : field->Text();
    if (!record)
        return {};
    // Text depends on the field's formatting, so stored fields also go through the field object
    // here.
    const TRowRead read(this, record);
    return displayText ? field->DisplayText() : field->Text();
}

// -- editing ----------------------------------------------------------------------------------

void TMemDataSet::Log(TMemRecord *record, TUpdateStatus status) {
    if (!FLogChanges)
        return;
    // Only the first modification is recorded. An inserted record stays an insert, and one already
    // modified keeps the values it was read with. Must run before the new values are assigned,
    // because it copies Values as the original.
    if (status == TUpdateStatus::usModified) {
        if (record->Status != TUpdateStatus::usUnmodified)
            return;
        record->Original = std::make_unique<std::vector<Variant>>(record->Values);
    }
    record->Status = status;
    record->ChangeSeq = ++FChangeSeq;
}

// Notes where the new row will stand and where the cursor was, for use on cancelling. The view
// itself is unchanged until posting.
void TMemDataSet::InternalInsert(bool append) {
    FInsertAppend = append || FView.empty();
    FSavedCursor = FCursor;
    FInsertPos = FInsertAppend ? int(FView.size()) : std::max(FCursor, 0);
}

void TMemDataSet::InternalPost() {
    std::vector<Variant> &values = EditValues();
    if (State() == TDataSetState::dsInsert) {
        for (int i = 0; i < FieldDefs().Count(); ++i)
            if (FieldDefs().Items(i).DataType == TFieldType::ftAutoInc) {
                // An empty auto-increment field gets the next number, a given one pushes the
                // counter up. With the counter at 7, null becomes 8; an explicit 20 is kept and
                // the next row gets 21.
                Variant &v = values[size_t(i)];
                if (VarIsClear(v))
                    v = Variant(int(++FAutoIncValue));
                else
                    FAutoIncValue = std::max(FAutoIncValue, v.AsInt64());
            }
        // The record shown at the insert position. The new one is stored directly before it, so
        // that an unsorted view keeps the row in that place when it is rebuilt from FRecords.
        TMemRecord *before =
            !FInsertAppend && FInsertPos < int(FView.size()) ? FView[size_t(FInsertPos)] : nullptr;
        std::unique_ptr<TMemRecord> owned(NewRecord(values));
        TMemRecord *record = owned.get();
        auto at = FRecords.end();
        if (before)
            at = std::find_if(FRecords.begin(), FRecords.end(),
                              [before](const auto &r) { return r.get() == before; });
        FRecords.insert(at, std::move(owned));
        Log(record, TUpdateStatus::usInserted);
        if (Passes(record)) {
            PlaceInView(record, FInsertAppend ? int(FView.size()) : FInsertPos);
            FCursor = record->ViewPos;
        } else {
            // The new row exists but the filter or range hides it, so the cursor returns to where
            // it was before the insert.
            FCursor = FView.empty() ? -1 : std::clamp(FSavedCursor, 0, int(FView.size()) - 1);
        }
        return;
    }
    TMemRecord *record = Current();
    if (!record)
        Error(QStringLiteral("Record not found"));
    // Posting an edit that changed nothing leaves the log and the view alone, so the record does
    // not turn up in the delta.
    bool changed = false;
    for (size_t i = 0; i < values.size() && !changed; ++i)
        changed = !SameValue(FieldDefs().Items(int(i)).DataType, values[i], record->Values[i]);
    if (!changed)
        return;
    Log(record, TUpdateStatus::usModified);
    record->Values = values;
    // Without index, filter or range the new values cannot affect the record's place, and the view
    // can stay as it is.
    if (!FIndexKeys.empty() || HasFilter() || FRangeActive) {
        const int pos = record->ViewPos;
        RemoveFromView(record);
        if (Passes(record))
            PlaceInView(record, pos);
        // If the edited record is now hidden, the cursor takes the row that moved up into its
        // place, or the last one: of 5 rows, hiding position 4 leaves 4 rows and the cursor at 3.
        FCursor = record->ViewPos >= 0 ? record->ViewPos
                  : FView.empty()      ? -1
                                       : std::clamp(pos, 0, int(FView.size()) - 1);
    }
}

void TMemDataSet::InternalCancel() {
    // An edit did not move the cursor, so only an insert has a position to restore.
    if (State() == TDataSetState::dsInsert)
        FCursor = FView.empty() ? -1 : std::clamp(FSavedCursor, 0, int(FView.size()) - 1);
}

void TMemDataSet::InternalDelete() {
    TMemRecord *record = Current();
    if (!record)
        Error(QStringLiteral("Record not found"));
    const int pos = record->ViewPos;
    RemoveFromView(record);
    const auto it = std::find_if(FRecords.begin(), FRecords.end(),
                                 [record](const auto &r) { return r.get() == record; });
    // Takes ownership out of the vector before the erase, as `record` is still used below. If the
    // record is not logged, it is freed when the function returns.
    std::unique_ptr<TMemRecord> owned = std::move(*it);
    FRecords.erase(it);
    // The slot is emptied, not removed, because removing it would shift the slots of later ids.
    FById[size_t(record->Id - FIdBase)] = nullptr;
    // A row that was inserted and then deleted leaves no trace in the log, as the receiver of the
    // delta has not heard of it. A modified row keeps its first original, so the delete is
    // reported with the values as they were read.
    if (FLogChanges && record->Status != TUpdateStatus::usInserted) {
        if (!record->Original)
            record->Original = std::make_unique<std::vector<Variant>>(record->Values);
        record->Status = TUpdateStatus::usDeleted;
        record->ChangeSeq = ++FChangeSeq;
        FDeleted.push_back(std::move(owned));
    }
    FCursor = FView.empty() ? -1 : std::min(pos, int(FView.size()) - 1);
}

// -- bookmarks and searching ------------------------------------------------------------------

TBookmark TMemDataSet::InternalGetBookmark() const {
    const TMemRecord *r = Current();
    return r ? IdBookmark(r->Id) : TBookmark();
}

// Checks in turn that the id lies in the current span, that the record still exists and that it is
// visible. A failing bookmark leaves the cursor in place.
bool TMemDataSet::InternalGotoBookmark(const TBookmark &bookmark) {
    std::int64_t id = 0;
    if (!BookmarkId(bookmark, id) || id < FIdBase || id >= FNextId)
        return false;
    const TMemRecord *r = FById[size_t(id - FIdBase)];
    if (!r || r->ViewPos < 0)
        return false;
    FCursor = r->ViewPos;
    return true;
}

bool TMemDataSet::BookmarkValid(const TBookmark &bookmark) const {
    std::int64_t id = 0;
    if (!Active() || !BookmarkId(bookmark, id) || id < FIdBase || id >= FNextId)
        return false;
    const TMemRecord *r = FById[size_t(id - FIdBase)];
    return r && r->ViewPos >= 0;
}

// Orders by place in the view, not by id, so the answer follows the current sort order.
int TMemDataSet::CompareBookmarks(const TBookmark &a, const TBookmark &b) const {
    std::int64_t ia = 0, ib = 0;
    if (BookmarkValid(a) && BookmarkValid(b) && BookmarkId(a, ia) && BookmarkId(b, ib)) {
        const int pa = FById[size_t(ia - FIdBase)]->ViewPos;
        const int pb = FById[size_t(ib - FIdBase)]->ViewPos;
        return pa < pb ? -1 : pa > pb ? 1 : 0;
    }
    return TDataSet::CompareBookmarks(a, b);
}

// Finds the first view row whose leading `count` keys equal the values; if there is none, returns
// -1 minus the position where it would stand. For keys 10, 20, 30, seeking 20 gives 1 and seeking
// 25 gives -3, from which -1 - (-3) gives back position 2. The view must be sorted by FIndexKeys,
// and `count` must not exceed the number of keys or values.
int TMemDataSet::LowerBoundKey(const std::vector<Variant> &values, size_t count,
                               bool partialLast) const {
    auto compareKey = [&](const TMemRecord *r) {
        for (size_t i = 0; i < count; ++i) {
            const TIndexKey &k = FIndexKeys[i];
            const Variant &v = r->Values[size_t(k.Field)];
            int c;
            // For a partial search the last text key counts as equal when it begins with the
            // sought text, so "Sm" matches "Smith". Rows sharing a prefix are neighbours in the
            // sorted view, which keeps the halving valid.
            if (partialLast && i + 1 == count && IsTextFieldType(k.Type) && !VarIsClear(v) &&
                !VarIsClear(values[i]) &&
                v.AsString().startsWith(values[i].AsString(), k.CaseInsensitive
                                                                  ? Qt::CaseInsensitive
                                                                  : Qt::CaseSensitive))
                c = 0;
            else
                c = CompareFieldValues(k.Type, v, values[i], k.CaseInsensitive);
            // Must flip exactly as in CompareRecords, or the search would run against the sort
            // order.
            if (c != 0)
                return k.Descending ? -c : c;
        }
        return 0;
    };
    const auto it = std::partition_point(FView.begin(), FView.end(),
                                         [&](const TMemRecord *r) { return compareKey(r) < 0; });
    const int pos = int(it - FView.begin());
    return pos < int(FView.size()) && compareKey(FView[size_t(pos)]) == 0 ? pos : -1 - pos;
}

bool TMemDataSet::LocateRecord(const std::vector<TField *> &fields,
                               const std::vector<Variant> &values, TLocateOptions options,
                               bool syncCursor, TBookmark *found) {
    const bool ci = options & LocateOption(TLocateOption::loCaseInsensitive);
    const bool partial = options & LocateOption(TLocateOption::loPartialKey);
    std::vector<int> columns;
    for (TField *f : fields) {
        // Fields without a stored column have no value in the record to compare.
        if (f->FieldNo() <= 0)
            Error(QStringLiteral("Field '%1' cannot be used to locate").arg(f->DisplayName()));
        columns.push_back(f->FieldNo() - 1);
    }
    int hit = -1;
    // An index whose leading fields are the key, compared the same way, is searched by halving.
    bool indexed = FIndexKeys.size() >= fields.size() && (!partial || fields.size() == 1);
    // The fields must come in index order, and text keys must treat case as the search does. A
    // partial search is limited to one field because the index search accepts a prefix in its last
    // key alone, while the scan below accepts it in each text field.
    for (size_t i = 0; indexed && i < fields.size(); ++i) {
        const TIndexKey &k = FIndexKeys[i];
        indexed = k.Field == columns[i] && (!IsTextFieldType(k.Type) || k.CaseInsensitive == ci);
    }
    if (indexed) {
        const int pos = LowerBoundKey(values, fields.size(), partial);
        hit = pos >= 0 ? pos : -1;
    } else {
        const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // Scans in view order, so here too the first matching row as displayed is the one found.
        for (size_t r = 0; r < FView.size() && hit < 0; ++r) {
            const TMemRecord *record = FView[r];
            bool match = true;
            for (size_t i = 0; i < fields.size() && match; ++i) {
                const Variant &v = record->Values[size_t(columns[i])];
                const TFieldType type = fields[i]->DataType();
                if (partial && IsTextFieldType(type) && !VarIsClear(v) && !VarIsClear(values[i]))
                    match = v.AsString().startsWith(values[i].AsString(), cs);
                else
                    match = CompareFieldValues(type, v, values[i], ci) == 0;
            }
            if (match)
                hit = int(r);
        }
    }
    if (hit < 0)
        return false;
    *found = IdBookmark(FView[size_t(hit)]->Id);
    // Without syncCursor the caller gets just the bookmark, and the current record stays.
    if (syncCursor)
        FCursor = hit;
    return true;
}

// Takes values for the leading index fields, possibly fewer than the index has, and hands the
// search to Locate under the names of those fields.
bool TMemDataSet::FindKey(const std::vector<Variant> &keyValues) {
    CheckActive();
    if (FIndexKeys.empty())
        Error(QStringLiteral("No index currently active"));
    if (keyValues.empty() || keyValues.size() > FIndexKeys.size())
        Error(QStringLiteral("Too many or too few key values for the index"));
    QStringList names;
    TVariantArray values;
    bool ci = false;
    for (size_t i = 0; i < keyValues.size(); ++i) {
        names << FieldDefs().Items(FIndexKeys[i].Field).Name;
        values << keyValues[i];
        if (IsTextFieldType(FIndexKeys[i].Type))
            ci = FIndexKeys[i].CaseInsensitive;
    }
    // Locate gets a single key as a plain value and several as an array matching the joined field
    // names.
    const Variant key = values.size() == 1 ? values.front() : VarArrayOf(values);
    return Locate(names.join(QLatin1Char(';')), key,
                  ci ? LocateOption(TLocateOption::loCaseInsensitive) : 0);
}

void TMemDataSet::FindNearest(const std::vector<Variant> &keyValues) {
    CheckBrowseMode();
    if (FIndexKeys.empty())
        Error(QStringLiteral("No index currently active"));
    if (keyValues.empty() || keyValues.size() > FIndexKeys.size())
        Error(QStringLiteral("Too many or too few key values for the index"));
    std::vector<Variant> values;
    // LowerBoundKey compares against stored values directly, so the keys are first brought to the
    // same form.
    for (size_t i = 0; i < keyValues.size(); ++i)
        values.push_back(ToFieldStorage(FIndexKeys[i].Type, keyValues[i],
                                        FieldDefs().Items(FIndexKeys[i].Field).Name));
    // An exact match or the next row in index order becomes current. For keys 10, 20, 30, seeking
    // 25 yields position 2, which is record 3; seeking 40 yields position 3, past the end, and
    // goes to the last row.
    int pos = LowerBoundKey(values, values.size(), false);
    if (pos < 0)
        pos = -1 - pos;
    if (pos >= int(FView.size()))
        Last();
    else
        SetRecNo(pos + 1);
}

// -- change log -------------------------------------------------------------------------------

int TMemDataSet::ChangeCount() const {
    // Deleted records are no longer in FRecords and are counted separately. A record modified
    // several times counts once.
    int n = int(FDeleted.size());
    for (const auto &r : FRecords)
        if (r->Status != TUpdateStatus::usUnmodified)
            ++n;
    return n;
}

// Accepts the present state as the new starting point: values stay, the originals go, and deleted
// records can no longer be brought back.
void TMemDataSet::MergeChangeLog() {
    if (Active())
        CheckBrowseMode();
    FDeleted.clear();
    for (const auto &r : FRecords) {
        r->Status = TUpdateStatus::usUnmodified;
        r->Original.reset();
    }
}

// Does the same as MergeChangeLog for the given records alone, whose ids are the RecordID values
// of a delta; the others remain pending.
void TMemDataSet::MergeChanges(const std::vector<std::int64_t> &recordIDs) {
    const std::unordered_set<std::int64_t> ids(recordIDs.begin(), recordIDs.end());
    FDeleted.erase(std::remove_if(FDeleted.begin(), FDeleted.end(),
                                  [&](const auto &r) { return ids.count(r->Id) > 0; }),
                   FDeleted.end());
    for (const auto &r : FRecords)
        if (ids.count(r->Id)) {
            r->Status = TUpdateStatus::usUnmodified;
            r->Original.reset();
        }
}

void TMemDataSet::CancelUpdates() {
    CheckActive();
    Cancel();
    // Taken after Cancel, which may move the cursor. It is set to null below if this record is
    // itself an insert being undone, so Reposition does not read a freed record.
    TMemRecord *current = Current();
    for (auto it = FRecords.begin(); it != FRecords.end();) {
        TMemRecord *r = it->get();
        if (r->Status == TUpdateStatus::usInserted) {
            if (r == current)
                current = nullptr;
            // Erasing leaves FView with pointers to freed records, so nothing may read the view
            // until RebuildView below.
            FById[size_t(r->Id - FIdBase)] = nullptr;
            it = FRecords.erase(it);
            continue;
        }
        if (r->Status == TUpdateStatus::usModified && r->Original) {
            r->Values = std::move(*r->Original);
            r->Original.reset();
        }
        r->Status = TUpdateStatus::usUnmodified;
        ++it;
    }
    // Deleted records return with their original values and go to the end of storage. Moving the
    // unique_ptr does not change the record's address, so the pointer entered in FById beforehand
    // stays valid.
    for (auto &r : FDeleted) {
        if (r->Original) {
            r->Values = std::move(*r->Original);
            r->Original.reset();
        }
        r->Status = TUpdateStatus::usUnmodified;
        if (r->Id >= FIdBase)
            FById[size_t(r->Id - FIdBase)] = r.get();
        FRecords.push_back(std::move(r));
    }
    FDeleted.clear();
    RebuildView();
    Reposition(current);
    Resync(true);
}

// Undoes the logged changes of the current record alone: an inserted one is removed, a modified
// one gets its first values back. Deleted records are not in the view and so cannot be current.
void TMemDataSet::RevertRecord() {
    CheckActive();
    Cancel();
    TMemRecord *r = Current();
    if (!r || r->Status == TUpdateStatus::usUnmodified)
        return;
    if (r->Status == TUpdateStatus::usInserted) {
        const int pos = r->ViewPos;
        RemoveFromView(r);
        FById[size_t(r->Id - FIdBase)] = nullptr;
        FRecords.erase(std::find_if(FRecords.begin(), FRecords.end(),
                                    [r](const auto &p) { return p.get() == r; }));
        FCursor = FView.empty() ? -1 : std::min(pos, int(FView.size()) - 1);
    } else {
        // Original is present here, since Log stores it whenever it marks a record as modified.
        r->Values = std::move(*r->Original);
        r->Original.reset();
        r->Status = TUpdateStatus::usUnmodified;
        const int pos = r->ViewPos;
        // The restored values may sort elsewhere or fail the filter, so the record is taken out
        // and placed anew.
        RemoveFromView(r);
        if (Passes(r))
            PlaceInView(r, pos);
        Reposition(r);
    }
    Resync(true);
}

TUpdateStatus TMemDataSet::UpdateStatus() const {
    // The row being inserted has no record yet, and the cursor still refers to another one.
    if (State() == TDataSetState::dsInsert)
        return TUpdateStatus::usInserted;
    const TMemRecord *r = Current();
    return r ? r->Status : TUpdateStatus::usUnmodified;
}

// Condenses the log to one entry per changed record. A row inserted and later modified is a single
// insert with its final values; one modified and later deleted is a single delete with its
// original values. Changes not yet posted are not included.
TDelta TMemDataSet::Delta() const {
    TDelta delta;
    delta.Fields = Data().Fields;
    std::vector<const TMemRecord *> changed;
    for (const auto &r : FRecords)
        if (r->Status != TUpdateStatus::usUnmodified)
            changed.push_back(r.get());
    for (const auto &r : FDeleted)
        changed.push_back(r.get());
    // Live and deleted records were gathered separately; sorting by sequence number restores the
    // order in which they entered the log. A delete takes a new number, so a record modified first
    // and deleted later stands at the time of its deletion.
    std::sort(changed.begin(), changed.end(),
              [](const TMemRecord *a, const TMemRecord *b) { return a->ChangeSeq < b->ChangeSeq; });
    const std::vector<Variant> nulls(size_t(FieldDefs().Count()), Variant(Null));
    for (const TMemRecord *r : changed) {
        TDeltaRecord d;
        d.RecordID = r->Id;
        switch (r->Status) {
        case TUpdateStatus::usInserted:
            d.UpdateKind = TUpdateKind::ukInsert;
            d.OldValues = nulls;
            d.NewValues = r->Values;
            break;
        case TUpdateStatus::usModified:
            d.UpdateKind = TUpdateKind::ukModify;
            d.OldValues = r->Original ? *r->Original : r->Values;
            d.NewValues = r->Values;
            break;
        // The unmodified state was sorted out above, so what arrives here are the deleted records.
        default:
            d.UpdateKind = TUpdateKind::ukDelete;
            d.OldValues = r->Original ? *r->Original : r->Values;
            d.NewValues = nulls;
            break;
        }
        delta.Records.push_back(std::move(d));
    }
    return delta;
}

// Key flags on the fields take precedence; failing those, the fields of the first primary index
// serve. An empty result means that neither names a key.
QString TMemDataSet::PSGetKeyFields() {
    const QString flagged = TDataSet::PSGetKeyFields();
    if (!flagged.isEmpty())
        return flagged;
    for (int i = 0; i < FIndexDefs.Count(); ++i)
        if (FIndexDefs.Items(i).Options & IndexOption(TIndexOption::ixPrimary))
            return FIndexDefs.Items(i).Fields;
    return {};
}

std::vector<TIndexDef> TMemDataSet::PSGetIndexDefs(TIndexOptions options) {
    std::vector<TIndexDef> result;
    // Zero asks for every index; otherwise one option in common is enough.
    for (int i = 0; i < FIndexDefs.Count(); ++i)
        if (options == 0 || (FIndexDefs.Items(i).Options & options))
            result.push_back(FIndexDefs.Items(i));
    return result;
}
