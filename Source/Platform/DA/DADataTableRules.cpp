/*
 * Carries out the strongly typed operations of a data table through a rules object that passes
 * them on to the table, and keeps the registry that makes such objects from an ID. A table asks
 * for its rules through the installed factory hook, which runs MakeRules, then
 * CreateDataTableRules, then the registered factory. Memo and blob values travel both ways: the
 * Read methods fill a caller's object from a field, the Changed methods write it back, and the
 * shared FLoading flag keeps a fill from being taken for an edit. The schema helpers turn one
 * field list into stream descriptions or table fields.
 */
#include "DA/DADataTableRules.h"

#include "DA/DADataTable.h"
#include "RTL/Strings.h"

#include <QHash>

IDAStronglyTypedDataTable::~IDAStronglyTypedDataTable() = default;

// Keeps the order of the list and leaves the calculated fields out. Given Id (key), Name and Total
// (calculated), the result is Id and Name, with only Id required; an empty list gives an empty
// result.
std::vector<TDAFieldInfo> DADeliveredFields(std::span<const TDASchemaField> fields) {
    std::vector<TDAFieldInfo> delivered;
    for (const TDASchemaField &f : fields) {
        if (f.Calculated)
            continue;
        TDAFieldInfo info;
        info.Name = QLatin1String(f.Name);
        info.DataType = f.DataType;
        info.Size = f.Size;
        info.InPrimaryKey = f.InPrimaryKey;
        info.Required = f.InPrimaryKey;
        delivered.push_back(info);
    }
    return delivered;
}

// Calculated fields are added too, unlike in DADeliveredFields, and in list order, because FieldAt
// finds a field by its position. A table that has even one field is refused, since the new ones
// would then not start at the first position.
void DACreateSchemaFields(TDADataTable &table, std::span<const TDASchemaField> fields) {
    if (table.FieldCount() > 0)
        throw EDAException(
            QStringLiteral("The table %1 has its fields already").arg(table.LogicalName()));
    for (const TDASchemaField &f : fields) {
        TField *field =
            table.AddField(QLatin1String(f.Name), DADataTypeToFieldType(f.DataType), f.Size,
                           f.Calculated ? TFieldKind::fkCalculated : TFieldKind::fkData);
        if (f.InPrimaryKey) {
            field->SetRequired(true);
            // The key flag is joined to the flags the field already has; setting pfInKey alone
            // would drop them.
            field->SetProviderFlags(
                TProviderFlags(field->ProviderFlags() | ProviderFlag(TProviderFlag::pfInKey)));
        }
    }
}

TDADataTableRules::TDADataTableRules(TDADataTable *aDataTable)
    : FDataTable(aDataTable) {
    // The forwarding methods use FDataTable without testing it, so a null table has to be stopped
    // here, before an object exists.
    if (!aDataTable)
        throw EDAException(QStringLiteral("Business rules need a data table"));
}

TDADataTableRules::~TDADataTableRules() = default;

// Answers for the strongly typed view first and leaves other interfaces to the base. A derived
// class that overrides this must pass on what it does not know, or the view can no longer be
// queried.
HRESULT TDADataTableRules::QueryInterface(const TGUID &iid, void **obj) {
    if (QueryInterfaceOf<IDAStronglyTypedDataTable>(this, iid, obj))
        return S_OK;
    return TNoRefCountObject::QueryInterface(iid, obj);
}

void TDADataTableRules::Open() {
    FDataTable->Open();
}
void TDADataTableRules::Close() {
    FDataTable->Close();
}
bool TDADataTableRules::GetActive() {
    return FDataTable->Active();
}
void TDADataTableRules::SetActive(const bool aValue) {
    FDataTable->SetActive(aValue);
}
void TDADataTableRules::Append() {
    FDataTable->Append();
}
void TDADataTableRules::Cancel() {
    FDataTable->Cancel();
}
void TDADataTableRules::Delete() {
    FDataTable->Delete();
}
void TDADataTableRules::Edit() {
    FDataTable->Edit();
}
void TDADataTableRules::First() {
    FDataTable->First();
}
void TDADataTableRules::Insert() {
    FDataTable->Insert();
}
void TDADataTableRules::Last() {
    FDataTable->Last();
}
void TDADataTableRules::Next() {
    FDataTable->Next();
}
void TDADataTableRules::Post() {
    FDataTable->Post();
}
void TDADataTableRules::Prior() {
    FDataTable->Prior();
}

bool TDADataTableRules::Locate(const QString &aKeyFields, const Variant &aKeyValues,
                               TLocateOptions aOptions) {
    return FDataTable->Locate(aKeyFields, aKeyValues, aOptions);
}

Variant TDADataTableRules::Lookup(const QString &aKeyFields, const Variant &aKeyValues,
                                  const QString &aResultFields) {
    return FDataTable->Lookup(aKeyFields, aKeyValues, aResultFields);
}

TDataSetState TDADataTableRules::GetState() {
    return FDataTable->State();
}
bool TDADataTableRules::GetIsEmpty() {
    return FDataTable->IsEmpty();
}
int TDADataTableRules::GetRecNo() {
    return FDataTable->RecNo();
}
void TDADataTableRules::SetRecNo(const int aValue) {
    FDataTable->SetRecNo(aValue);
}
TDAMasterOptions TDADataTableRules::GetMasterOptions() {
    return FMasterOptions;
}
void TDADataTableRules::SetMasterOptions(const TDAMasterOptions aValue) {
    FMasterOptions = aValue;
}
TDADetailOptions TDADataTableRules::GetDetailOptions() {
    return FDetailOptions;
}
void TDADataTableRules::SetDetailOptions(const TDADetailOptions aValue) {
    FDetailOptions = aValue;
}

bool TDADataTableRules::IsFieldNull(const QString &aFieldName) {
    return FDataTable->GetFieldsProperty().FieldByName(aFieldName).IsNull();
}

void TDADataTableRules::ClearField(const QString &aFieldName) {
    FDataTable->GetFieldsProperty().FieldByName(aFieldName).SetAsVariant(Variant(Null));
}

bool TDADataTableRules::GetBOF() {
    return FDataTable->Bof();
}
bool TDADataTableRules::GetEOF() {
    return FDataTable->Eof();
}
int TDADataTableRules::GetRecordCount() {
    return FDataTable->RecordCount();
}

TDACustomField TDADataTableRules::FieldAt(int position) const {
    return FDataTable->GetFieldsProperty().GetFields(position);
}

bool TDADataTableRules::Editing() const {
    return FDataTable->Editing();
}

void TDADataTableRules::ClearFieldAt(int position) {
    FieldAt(position).SetAsVariant(Variant(Null));
}

TInterfacePtr<IROStrings>
TDADataTableRules::NewMemoStrings(std::function<void(TObject *)> onChange) {
    auto list = std::make_unique<TStringList>();
    list->OnChange = std::move(onChange);
    // The unique_ptr owns the list until its handler is in place, so a throw before this point
    // frees it; release then hands it over.
    return NewROStrings(list.release(), true);
}

void TDADataTableRules::ReadMemo(int position, IROStrings &strings) {
    // Read before the flag goes up, so a position the field list rejects raises with FLoading
    // untouched.
    const QString text = FieldAt(position).AsString();
    // The former value is put back afterwards, not plain false, so a read nested in another load
    // leaves the outer one marked as loading.
    const bool wasLoading = std::exchange(FLoading, true);
    try {
        strings.SetText(text);
    } catch (...) {
        FLoading = wasLoading;
        throw;
    }
    FLoading = wasLoading;
}

// Outside an edit the change stays in the strings object alone, and the next ReadMemo replaces it
// with the field's text.
void TDADataTableRules::MemoChanged(int position, IROStrings &strings) {
    if (!FLoading && Editing())
        FieldAt(position).SetAsVariant(Variant(strings.GetText()));
}

TInterfacePtr<IROStream> TDADataTableRules::NewBlobStream(std::function<void(TObject *)> onChange) {
    TInterfacePtr<IROStream> result(NewInterfaced<TROStream>());
    // The stream's handler takes a TROStream and the caller's a TObject, so the lambda bridges the
    // two. It is installed even for an empty onChange, and calling an empty std::function throws,
    // so onChange must hold a target.
    static_cast<TROStream &>(result->Stream()).OnChange =
        [onChange = std::move(onChange)](TROStream *sender) { onChange(sender); };
    return result;
}

void TDADataTableRules::ReadBlob(int position, IROStream &stream) {
    // The rewind comes before the update mode test, so the position is 0 on that early return too,
    // while the contents stay as they are.
    stream.SetPosition(0);
    if (stream.InUpdateMode())
        return;
    const TDACustomField field = FieldAt(position);
    const bool wasLoading = std::exchange(FLoading, true);
    try {
        // Emptied first: a shorter value must not leave the end of the longer one behind.
        stream.SetSize(0);
        field.SaveToStream(stream.Stream());
    } catch (...) {
        FLoading = wasLoading;
        throw;
    }
    FLoading = wasLoading;
    stream.SetPosition(0);
}

void TDADataTableRules::BlobChanged(int position, IROStream &stream) {
    if (FLoading || !Editing())
        return;
    // Loading needs the stream from its start, while the code writing to it expects its place
    // back. After 10 bytes written from the start, the field takes all 10 and the next write goes
    // on at 10.
    const qint64 at = stream.GetPosition();
    stream.SetPosition(0);
    FieldAt(position).LoadFromStream(stream.Stream());
    stream.SetPosition(at);
}

// -- the registry -------------------------------------------------------------------------------

namespace {

// Built on first use, so rules registered by static objects in other source files find it ready
// whatever the order of initialization.
QHash<QString, TDADataTableRulesFactory> &Registry() {
    static QHash<QString, TDADataTableRulesFactory> registry;
    return registry;
}

// Each registry access goes through this key, so " Orders " and "ORDERS" name the same entry.
QString RulesKey(const QString &id) {
    return id.trimmed().toUpper();
}

std::unique_ptr<TNoRefCountObject> MakeRules(const QString &rulesID, TDADataTable &table) {
    return CreateDataTableRules(rulesID, &table);
}

// The tables find their rules through this registry from the moment KVRtl is loaded.
class TDataTableRulesRegistrar {
public:
    TDataTableRulesRegistrar() { SetDABusinessRulesFactory(&MakeRules); }
    ~TDataTableRulesRegistrar() {
        // The hook is cleared only while it still points to MakeRules; a factory installed later
        // by other code stays in place.
        if (DABusinessRulesFactory() == &MakeRules)
            SetDABusinessRulesFactory(nullptr);
    }
    TDataTableRulesRegistrar(const TDataTableRulesRegistrar &) = delete;
    TDataTableRulesRegistrar &operator=(const TDataTableRulesRegistrar &) = delete;
};

const TDataTableRulesRegistrar DataTableRulesRegistrar;

} // namespace

void RegisterDataTableRules(const QString &aID, TDADataTableRulesFactory aFactory) {
    // The test is on the trimmed key, so an ID of spaces is refused like an empty one.
    if (RulesKey(aID).isEmpty() || !aFactory)
        throw EArgumentException(QStringLiteral("RegisterDataTableRules: no ID or no rules"));
    Registry().insert(RulesKey(aID), aFactory);
}

void UnregisterDataTableRules(const QString &aID, TDADataTableRulesFactory aFactory) {
    auto it = Registry().find(RulesKey(aID));
    // If factory A registers an ID and B then replaces it, taking out A changes nothing and B
    // stays registered. An unknown ID is passed over quietly.
    if (it != Registry().end() && it.value() == aFactory)
        Registry().erase(it);
}

bool DataTableRulesRegistered(const QString &aID) {
    return Registry().contains(RulesKey(aID));
}

std::unique_ptr<TDADataTableRules> CreateDataTableRules(const QString &aID,
                                                        TDADataTable *aDataTable) {
    // Looking up with constFind adds no entry for an unknown ID. The caller owns the object the
    // factory returns.
    const auto it = Registry().constFind(RulesKey(aID));
    if (it == Registry().constEnd())
        throw EDAException(QStringLiteral("No business rules are registered under %1").arg(aID));
    return it.value()(aDataTable);
}
