/*
 * Implements a memory table that fills itself from a remote adapter, records local edits in the
 * inherited change log and reconciles that log with the server's answer. Opening, refreshing and
 * explicit loading all pass through TakeRows, which settles the layout before the rows are stored;
 * the HasData flag tells InternalOpen whether a fetch is still needed. Edits leave through
 * GetDelta and come back through MergeDelta, and the record ID links a change to its row in both
 * directions. MergeDelta must drop the accepted changes from the log first, then write the
 * server's values with logging switched off. The field handles at the top forward to the dataset's
 * own fields and hold no values.
 */
#include "DA/DADataTable.h"

#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "DB/DBFilter.h"
#include "RTL/Streams.h"

#include <unordered_map>
#include <utility>

// -- fields -----------------------------------------------------------------------------------

TField *TDACustomField::Field() const {
    // The accessors below go through this check, so an empty handle from FindField raises an
    // exception on first use instead of dereferencing null.
    if (!FField)
        throw EDAException(QStringLiteral("No field"));
    return FField;
}

QString TDACustomField::Name() const {
    return Field()->FieldName();
}

// Derived from the dataset field on each call; a field type with no Data Abstract counterpart
// raises EDAException.
TDADataType TDACustomField::DataType() const {
    return FieldTypeToDADataType(Field()->DataType());
}

int TDACustomField::Size() const {
    return Field()->Size();
}

bool TDACustomField::InPrimaryKey() const {
    return Field()->HasProviderFlag(TProviderFlag::pfInKey);
}

void TDACustomField::SetInPrimaryKey(bool value) {
    // Sets or clears the key bit alone; the field's other provider flags keep their values.
    const TProviderFlags key = ProviderFlag(TProviderFlag::pfInKey);
    TField *f = Field();
    f->SetProviderFlags(value ? TProviderFlags(f->ProviderFlags() | key)
                              : TProviderFlags(f->ProviderFlags() & ~key));
}

bool TDACustomField::IsNull() const {
    return Field()->IsNull();
}

Variant TDACustomField::AsVariant() const {
    return Field()->AsVariant();
}

void TDACustomField::SetAsVariant(const Variant &value) const {
    Field()->SetAsVariant(value);
}

QString TDACustomField::AsString() const {
    return Field()->AsString();
}

void TDACustomField::SetAsString(const QString &value) const {
    Field()->SetAsString(value);
}

int TDACustomField::AsInteger() const {
    return Field()->AsInteger();
}

void TDACustomField::SetAsInteger(int value) const {
    Field()->SetAsInteger(value);
}

std::int64_t TDACustomField::AsLargeInt() const {
    return Field()->AsLargeInt();
}

void TDACustomField::SetAsLargeInt(std::int64_t value) const {
    Field()->SetAsLargeInt(value);
}

double TDACustomField::AsFloat() const {
    return Field()->AsFloat();
}

void TDACustomField::SetAsFloat(double value) const {
    Field()->SetAsFloat(value);
}

Currency TDACustomField::AsCurrency() const {
    return Field()->AsCurrency();
}

void TDACustomField::SetAsCurrency(Currency value) const {
    Field()->SetAsCurrency(value);
}

TDateTime TDACustomField::AsDateTime() const {
    return Field()->AsDateTime();
}

void TDACustomField::SetAsDateTime(TDateTime value) const {
    Field()->SetAsDateTime(value);
}

bool TDACustomField::AsBoolean() const {
    return Field()->AsBoolean();
}

void TDACustomField::SetAsBoolean(bool value) const {
    Field()->SetAsBoolean(value);
}

void TDACustomField::LoadFromStream(TStream &stream) const {
    TField *f = Field();
    const QByteArray bytes = stream.ReadBytes();
    // Memo types are excluded by name because they can count as blob types and still hold text.
    // They take the UTF-8 branch, so their characters are decoded rather than stored as raw bytes.
    if (IsBlobFieldType(f->DataType()) && !IsTextFieldType(f->DataType()) &&
        f->DataType() != TFieldType::ftMemo && f->DataType() != TFieldType::ftWideMemo &&
        f->DataType() != TFieldType::ftFmtMemo)
        f->SetAsBytes(bytes);
    else
        f->SetAsString(QString::fromUtf8(bytes));
}

void TDACustomField::SaveToStream(TStream &stream) const {
    TField *f = Field();
    // Null is tested before the type is looked up, so a Null field writes nothing and its type is
    // not converted.
    if (f->IsNull())
        return;
    if (FieldTypeToDADataType(f->DataType()) == TDADataType::datBlob)
        stream.WriteBytes(f->AsBytes());
    else
        stream.WriteBytes(f->AsString().toUtf8());
}

int TDAFieldCollection::Count() const {
    return FDataSet->FieldCount();
}

TDACustomField TDAFieldCollection::GetFields(int index) const {
    return TDACustomField(FDataSet->Fields().Fields(index));
}

TDACustomField TDAFieldCollection::FieldByName(const QString &name) const {
    return TDACustomField(FDataSet->FieldByName(name));
}

// A missing field gives an empty handle: test Assigned() before using any other accessor, since
// those raise through Field().
TDACustomField TDAFieldCollection::FindField(const QString &name) const {
    return TDACustomField(FDataSet->FindField(name));
}

// -- business rules ---------------------------------------------------------------------------

namespace {
// A function-local static is ready whenever it is first asked for, so another library can register
// its factory during its own static initialization. It is null until SetDABusinessRulesFactory is
// called.
TDABusinessRulesFactory &RulesFactory() {
    static TDABusinessRulesFactory factory = nullptr;
    return factory;
}

// A memory dataset's bookmark is its record's ID, the RecID of the delta.
TBookmark RecordBookmark(std::int64_t id) {
    // The bookmark is the eight raw bytes of the ID in the machine's own byte order, so it has
    // meaning within this process and not as a stored or transmitted value.
    return TBookmark(reinterpret_cast<const char *>(&id), sizeof id);
}

// Swaps a table's record events out while the server's values are written back, so that a
// window's AfterPost or scroll handlers do not take the write-back for the user's edit.
class TQuietEvents {
public:
    explicit TQuietEvents(TDataSet &d)
        : FDataSet(d) {
        // FSaved starts with empty handlers, so this first swap silences the table and parks the
        // real handlers; the second swap, in the destructor, puts them back. The dataset must
        // outlive this object.
        Swap();
        FDataSet.DisableControls();
    }
    ~TQuietEvents() {
        // Controls are enabled while the handlers are still parked, so whatever EnableControls
        // sets off does not reach them. Being in a destructor, this also runs when a write-back
        // throws.
        FDataSet.EnableControls();
        Swap();
    }

private:
    void Swap() {
        std::swap(FSaved[0], FDataSet.BeforeEdit);
        std::swap(FSaved[1], FDataSet.AfterEdit);
        std::swap(FSaved[2], FDataSet.BeforePost);
        std::swap(FSaved[3], FDataSet.AfterPost);
        std::swap(FSaved[4], FDataSet.BeforeScroll);
        std::swap(FSaved[5], FDataSet.AfterScroll);
    }
    TDataSet &FDataSet;
    TDataSetNotifyEvent FSaved[6];
};
} // namespace

void SetDABusinessRulesFactory(TDABusinessRulesFactory factory) {
    RulesFactory() = factory;
}

TDABusinessRulesFactory DABusinessRulesFactory() {
    return RulesFactory();
}

// -- the table --------------------------------------------------------------------------------

KV_BEGIN_CLASS(TDADataTable, TMemDataSet)
    .Property("LogicalName", &TDADataTable::LogicalName, &TDADataTable::SetLogicalName)
    .Property("BusinessRulesID", &TDADataTable::BusinessRulesID, &TDADataTable::SetBusinessRulesID)
    .Property("MaxRecords", &TDADataTable::MaxRecords, &TDADataTable::SetMaxRecords);
KV_END_CLASS
KV_DEFINE_CLASS(TDAMemDataTable, TDADataTable)

namespace {
// Constructed during static initialization, so both table classes are registered as soon as the
// library is loaded.
const TClassRegistrar DATableClasses{&TDADataTable::StaticClassInfo(),
                                     &TDAMemDataTable::StaticClassInfo()};
} // namespace

TDADataTable::TDADataTable(TComponent *owner)
    : TMemDataSet(owner) {}

TDADataTable::~TDADataTable() {
    // The rules refer to the table: they go first.
    FBusinessRules.reset();
}

void TDADataTable::SetLogicalName(const QString &value) {
    FLogicalName = value;
}

void TDADataTable::SetRemoteDataAdapter(TDARemoteDataAdapter *value) {
    if (FRemoteDataAdapter == value)
        return;
    // The adapter is not owned. The free notification moves from the old adapter to the new one,
    // so that Notification can clear the pointer when the adapter is destroyed; without it the
    // pointer would dangle.
    if (FRemoteDataAdapter)
        FRemoteDataAdapter->RemoveFreeNotification(this);
    FRemoteDataAdapter = value;
    if (value)
        value->FreeNotification(this);
}

void TDADataTable::SetLocalDataStreamer(TDADataStreamer *value) {
    if (FLocalDataStreamer == value)
        return;
    if (FLocalDataStreamer)
        FLocalDataStreamer->RemoveFreeNotification(this);
    FLocalDataStreamer = value;
    if (value)
        value->FreeNotification(this);
}

void TDADataTable::Notification(TComponent *component, TOperation operation) {
    TMemDataSet::Notification(component, operation);
    if (operation != TOperation::opRemove)
        return;
    if (component == FRemoteDataAdapter)
        FRemoteDataAdapter = nullptr;
    if (component == FLocalDataStreamer)
        FLocalDataStreamer = nullptr;
}

bool TDADataTable::Editing() const {
    return State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert;
}

void TDADataTable::SetBusinessRulesID(const QString &value) {
    // Setting the same ID again does nothing while its rules exist, but a non-empty ID without a
    // rules object tries the factory again.
    if (value == FBusinessRulesID && (value.isEmpty() || FBusinessRules))
        return;
    std::unique_ptr<TNoRefCountObject> rules;
    if (!value.isEmpty()) {
        const TDABusinessRulesFactory factory = RulesFactory();
        if (!factory)
            throw EDAException(
                QStringLiteral("No business rules are registered under %1").arg(value));
        // The new rules are built while the old ones are still attached. If the factory throws,
        // neither the ID nor the rules have changed.
        rules = factory(value, *this);
    }
    FBusinessRules = std::move(rules);
    FBusinessRulesID = value;
}

HRESULT TDADataTable::QueryInterface(const TGUID &iid, void **obj) {
    // The table answers first, so the rules object cannot override an interface that the table
    // supports itself.
    const HRESULT result = TMemDataSet::QueryInterface(iid, obj);
    if (Succeeded(result) || !FBusinessRules)
        return result;
    return FBusinessRules->QueryInterface(iid, obj);
}

void TDADataTable::TakeRows(TDAStreamedDataset &&data, bool applySchema, bool fresh) {
    // Only data fields count as a layout of the table's own; calculated or lookup fields alone do
    // not stop the stream's layout from being used.
    bool ownFields = false;
    for (TField *f : Fields())
        ownFields = ownFields || f->FieldKind() == TFieldKind::fkData;
    const bool keepLayout = !applySchema && (FieldDefs().Count() > 0 || ownFields);
    if (!keepLayout) {
        FieldDefs().Clear();
        for (const TDAFieldInfo &f : data.Fields) {
            TFieldDef &def =
                FieldDefs().Add(f.Name, DADataTypeToFieldType(f.DataType), f.Size, f.Required);
            def.ReadOnly = f.ReadOnly;
            if (f.InPrimaryKey)
                def.ProviderFlags =
                    TProviderFlags(def.ProviderFlags | ProviderFlag(TProviderFlag::pfInKey));
        }
        // Fresh from a reader, the values already have the stored form of this layout.
        LoadRows(std::move(data.Rows), fresh);
        return;
    }
    // The table can have field objects without definitions. Definitions are built from its data
    // fields here, because the column mapping below and the row order both follow FieldDefs.
    if (FieldDefs().Count() == 0)
        for (TField *f : Fields())
            if (f->FieldKind() == TFieldKind::fkData) {
                TFieldDef &def =
                    FieldDefs().Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
                def.ProviderFlags = f->ProviderFlags();
            }
    // The table's layout, filled by name: a column the stream lacks stays Null.
    std::vector<int> source;
    // Maps table position to stream position, with -1 for a missing column. For table fields ID,
    // Name, Note and stream fields Name, ID this gives 1, 0, -1, so the streamed row ("Ann", 7)
    // becomes (7, "Ann", Null).
    for (const TFieldDef &def : FieldDefs())
        source.push_back(data.FieldIndex(def.Name));
    std::vector<std::vector<Variant>> rows;
    rows.reserve(data.Rows.size());
    for (TDARow &row : data.Rows) {
        std::vector<Variant> r(source.size(), Variant(Null));
        for (size_t i = 0; i < source.size(); ++i)
            if (source[i] >= 0)
                r[i] = std::move(row[size_t(source[i])]);
        rows.push_back(std::move(r));
    }
    // The fresh flag is not passed on here: the values have the form of the stream's field types,
    // which can differ from the types this table declares.
    LoadRows(std::move(rows));
}

void TDADataTable::LoadStreamedDataset(const TDAStreamedDataset &data, bool applySchema) {
    // Copies the whole dataset, because the loading path moves the rows out of what it is given.
    LoadStreamedDataset(TDAStreamedDataset(data), applySchema);
}

void TDADataTable::LoadStreamedDataset(TDAStreamedDataset &&data, bool applySchema) {
    // Rows from outside callers may hold values in any form, so they are not declared fresh; only
    // the private overload can do that.
    LoadStreamedDataset(std::move(data), applySchema, false);
}

void TDADataTable::LoadStreamedDataset(TDAStreamedDataset &&data, bool applySchema, bool fresh) {
    const bool quiet =
        FStreamingOptions & StreamingOption(TDAStreamingOption::soDisableEventsWhileStreaming);
    if (quiet)
        DisableControls();
    try {
        // The order matters: the rows and the HasData flag must be in place before Open, or
        // InternalOpen would fetch from the adapter and replace the rows just loaded. A failure
        // after Close is passed on without reopening the table.
        Close();
        InternalClose();
        TakeRows(std::move(data), applySchema, fresh);
        SetHasData(true);
        Open();
    } catch (...) {
        if (quiet)
            EnableControls();
        throw;
    }
    if (quiet)
        EnableControls();
}

void TDADataTable::InternalOpen() {
    // Rows already present are kept, so a fetch happens only for a table without data. If the
    // fetch throws, HasData stays false and the next open tries again. The layout is always taken
    // from the fetched data here.
    if (!HasData() && FRemoteDataAdapter) {
        TakeRows(FRemoteDataAdapter->FetchData(*this), true, true);
        SetHasData(true);
    }
    TMemDataSet::InternalOpen();
}

void TDADataTable::InternalRefresh() {
    if (!FRemoteDataAdapter)
        return;
    // Loading replaces every row and discards the change log, so a refresh is refused while
    // changes are waiting.
    if (ChangeCount() > 0)
        Error(QStringLiteral("Must apply updates before refreshing data"));
    // FetchData runs as an argument, before the table is closed, so a fetch that throws does not
    // reach the loading step.
    LoadStreamedDataset(FRemoteDataAdapter->FetchData(*this), true, true);
}

void TDADataTable::InternalInitRecord() {
    TMemDataSet::InternalInitRecord();
    if (!FRemoteDataAdapter)
        return;
    std::vector<Variant> &values = EditValues();
    // Gives each new row a distinct temporary key: the first gets -1, the next -2. A key already
    // filled in by the base class is left alone. MergeDelta later replaces the temporary key with
    // the one the server assigned.
    for (int i = 0; i < FieldDefs().Count() && size_t(i) < values.size(); ++i)
        if (FieldDefs().Items(i).DataType == TFieldType::ftAutoInc && VarIsClear(values[size_t(i)]))
            values[size_t(i)] = Variant(FNextProvisionalKey--);
}

std::unique_ptr<TDADelta> TDADataTable::GetDelta() const {
    const TDelta log = Delta();
    std::vector<TDAFieldInfo> fields;
    for (const TFieldDesc &desc : log.Fields) {
        TDAFieldInfo f;
        f.Name = desc.Name;
        f.DataType = FieldTypeToDADataType(desc.DataType);
        f.Size = desc.Size;
        f.Required = desc.Required;
        f.ReadOnly = desc.ReadOnly;
        f.InPrimaryKey = desc.ProviderFlags & ProviderFlag(TProviderFlag::pfInKey);
        fields.push_back(f);
    }
    auto delta = std::make_unique<TDADelta>(FLogicalName, std::move(fields));
    for (const TDeltaRecord &r : log.Records) {
        const TDAChangeType type = r.UpdateKind == TUpdateKind::ukInsert ? TDAChangeType::ctInsert
                                   : r.UpdateKind == TUpdateKind::ukDelete
                                       ? TDAChangeType::ctDelete
                                       : TDAChangeType::ctUpdate;
        // The log's record ID becomes the change's RecID, which MergeDelta uses to find the row
        // again. Add fills both value lists with Nulls, so the side that does not apply (old
        // values of an insert, new values of a delete) stays Null. The size tests leave Null for
        // fields that a log record does not cover.
        TDADeltaChange &c = delta->Add(type, r.RecordID);
        for (size_t i = 0; i < log.Fields.size(); ++i) {
            if (type != TDAChangeType::ctInsert && i < r.OldValues.size())
                c.OldValues()[i] = r.OldValues[i];
            if (type != TDAChangeType::ctDelete && i < r.NewValues.size())
                c.NewValues()[i] = r.NewValues[i];
        }
    }
    return delta;
}

int TDADataTable::MergeDelta(const TDADelta &answer) {
    // A local copy of the log: the pointers in `pending` refer to its records and must stay valid
    // after MergeChanges has altered the table's own log.
    const TDelta log = Delta();
    std::unordered_map<std::int64_t, const TDeltaRecord *> pending;
    for (const TDeltaRecord &r : log.Records)
        pending.emplace(r.RecordID, &r);
    // The answer's fields by position in the table.
    std::vector<int> target;
    for (const TDAFieldInfo &f : answer.Fields())
        target.push_back(FieldDefs().IndexOf(f.Name));

    int failed = 0;
    std::vector<std::int64_t> resolved;
    std::vector<std::pair<std::int64_t, std::vector<std::pair<int, Variant>>>> writeBack;
    for (int i = 0; i < answer.Count(); ++i) {
        const TDADeltaChange &c = answer.Changes(i);
        // Failures are counted before the lookup, so a failed change counts even when its record
        // is not in this table's log.
        if (c.Status() == TDAChangeStatus::csFailed)
            ++failed;
        const auto it = pending.find(c.RecID());
        if (c.Status() != TDAChangeStatus::csResolved || it == pending.end())
            continue;
        resolved.push_back(c.RecID());
        if (c.ChangeType() == TDAChangeType::ctDelete)
            continue;
        std::vector<std::pair<int, Variant>> values;
        for (size_t f = 0; f < target.size(); ++f) {
            if (target[f] < 0)
                continue;
            const TFieldDef &def = FieldDefs().Items(target[f]);
            // Converted to the table's stored form first, so that the comparison with the local
            // value is between like forms. This happens before MergeChanges, so a value that fails
            // to convert leaves the log as it was.
            const Variant given = ToFieldStorage(def.DataType, c.NewValues()[f], def.Name);
            const std::vector<Variant> &mine = it->second->NewValues;
            const Variant local =
                size_t(target[f]) < mine.size() ? mine[size_t(target[f])] : Variant(Null);
            // Keeps only what the server changed: a local key of -1 answered with 57 is written
            // back, an unchanged name is not. The separate Null test catches Null against a value
            // even if the comparison treats the two as equal.
            if (CompareFieldValues(def.DataType, given, local) != 0 ||
                VarIsClear(given) != VarIsClear(local))
                values.emplace_back(target[f], given);
        }
        if (!values.empty())
            writeBack.emplace_back(c.RecID(), std::move(values));
    }
    // The accepted changes leave the log before their rows are touched; failed, pending and
    // unknown ones are not in this list.
    MergeChanges(resolved);
    if (!writeBack.empty()) {
        TQuietEvents quiet(*this);
        const TBookmark here = GetBookmark();
        const bool logChanges = LogChanges();
        // With logging on, the write-back would itself be recorded as a user change and sent to
        // the server with the next update. The previous setting is restored on both the normal and
        // the exception path.
        SetLogChanges(false);
        try {
            for (const auto &[id, values] : writeBack)
                WriteBackValues(id, values);
        } catch (...) {
            SetLogChanges(logChanges);
            throw;
        }
        SetLogChanges(logChanges);
        // Writing back moves the cursor from row to row, so the user's position is restored if
        // that record can still be reached.
        if (!here.isEmpty() && BookmarkValid(here))
            GotoBookmark(here);
    }
    Resync();
    return failed;
}

void TDADataTable::WriteBackValues(std::int64_t recID,
                                   const std::vector<std::pair<int, Variant>> &values) {
    const TBookmark bookmark = RecordBookmark(recID);
    // A row outside the current filter keeps its values until it is read again.
    if (!BookmarkValid(bookmark))
        return;
    GotoBookmark(bookmark);
    // Straight into the record: no edit events, and read-only fields (autonumbers) take the
    // server's values too.
    std::vector<Variant> &edit = EditValues();
    // The buffer starts as a full copy of the current record, so fields the server did not change
    // keep their values when it is posted. GetFieldData counts fields from 1, the buffer from 0.
    // The copy is made before the state becomes dsEdit.
    edit.assign(size_t(FieldDefs().Count()), Variant(Null));
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        Variant v;
        if (GetFieldData(i + 1, v))
            edit[size_t(i)] = v;
    }
    SetState(TDataSetState::dsEdit);
    for (const auto &[index, value] : values)
        EditValues()[size_t(index)] = value;
    try {
        InternalPost();
    } catch (...) {
        // A failed post must not leave the table in edit state with a half-used buffer.
        EditValues().clear();
        SetState(TDataSetState::dsBrowse);
        throw;
    }
    EditValues().clear();
    SetState(TDataSetState::dsBrowse);
}

void TDADataTable::ApplyUpdates(bool refetchAll) {
    CheckActive();
    // Settles a pending edit first, so that it is in the change log when the adapter collects the
    // delta.
    CheckBrowseMode();
    if (!FRemoteDataAdapter)
        Error(QStringLiteral("Missing remote data adapter"));
    FRemoteDataAdapter->ApplyUpdates({this});
    // Changes still in the log after sending, such as refused ones, make InternalRefresh raise
    // instead of overwriting them.
    if (refetchAll)
        Refresh();
}

TDAMemDataTable::TDAMemDataTable(TComponent *owner)
    : TDADataTable(owner) {}

TDAMemDataTable::~TDAMemDataTable() = default;
