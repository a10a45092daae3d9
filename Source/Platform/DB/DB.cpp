#include "DB/DB.h"

#include "DB/DBFilter.h"
#include "DB/DBLookupFields.h"

#include "RTL/FormatUtils.h"
#include "RTL/MaskUtils.h"
#include "RTL/Streams.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

KV_DEFINE_EXCEPTION(EDatabaseError)
KV_DEFINE_EXCEPTION(EUpdateError)

namespace {

bool SameText(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Definitions, descriptions and packets all look their items up by name, ignoring case.
template <class Item> int IndexOfName(const std::vector<Item> &items, const QString &name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (SameText(items[i].Name, name))
            return int(i);
    return -1;
}

// The integer fields' text: plain digits, or by the format as a float field would show it.
QString IntegerText(const QString &format, const Variant &value) {
    if (format.isEmpty())
        return QString::number(value.AsInt64());
    return FormatFloat(format, double(value.AsInt64()));
}

bool IsEditState(TDataSetState s) {
    return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert;
}

TDataSet &DataSetOfField(const TField &field) {
    if (!field.DataSet())
        DatabaseError(QStringLiteral("Field '%1' has no dataset").arg(field.DisplayName()));
    return *field.DataSet();
}

const TEnumInfo &FieldKindInfo() {
    static const TEnumInfo info(QStringLiteral("TFieldKind"), {"fkData", "fkCalculated", "fkLookup",
                                                               "fkInternalCalc", "fkAggregate"});
    return info;
}

} // namespace

void DatabaseError(const QString &message, const TComponent *component) {
    if (component && !component->Name().isEmpty())
        throw EDatabaseError(component->Name() + QStringLiteral(": ") + message);
    throw EDatabaseError(message);
}

QString FieldTypeName(TFieldType type) {
    static const char *const names[] = {
        "Unknown",    "String",     "Smallint",      "Integer",     "Word",      "Boolean",
        "Float",      "Currency",   "BCD",           "Date",        "Time",      "DateTime",
        "Bytes",      "VarBytes",   "AutoInc",       "Blob",        "Memo",      "Graphic",
        "FmtMemo",    "ParadoxOle", "DBaseOle",      "TypedBinary", "Cursor",    "FixedChar",
        "WideString", "Largeint",   "ADT",           "Array",       "Reference", "DataSet",
        "OraBlob",    "OraClob",    "Variant",       "Interface",   "IDispatch", "Guid",
        "TimeStamp",  "FMTBcd",     "FixedWideChar", "WideMemo"};
    const int i = int(type);
    return i >= 0 && i < int(std::size(names)) ? QString::fromLatin1(names[i]) : QString();
}

bool IsTextFieldType(TFieldType type) {
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedWideChar:
    case TFieldType::ftGuid:
    case TFieldType::ftMemo:
    case TFieldType::ftWideMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftOraClob:
        return true;
    default:
        return false;
    }
}

bool IsBlobFieldType(TFieldType type) {
    switch (type) {
    case TFieldType::ftBlob:
    case TFieldType::ftMemo:
    case TFieldType::ftGraphic:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftParadoxOle:
    case TFieldType::ftDBaseOle:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftOraBlob:
    case TFieldType::ftOraClob:
    case TFieldType::ftWideMemo:
        return true;
    default:
        return false;
    }
}

QStringList SplitFieldNames(const QString &fieldNames) {
    QStringList result;
    for (const QString &part : fieldNames.split(QLatin1Char(';'))) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            result << name;
    }
    return result;
}

// -- definitions ------------------------------------------------------------------------------

TFieldDef &TFieldDefs::Add(const QString &name, TFieldType dataType, int size, bool required) {
    if (IndexOf(name) >= 0)
        throw EDatabaseError(QStringLiteral("Duplicate name '%1' in field definitions").arg(name));
    TFieldDef def;
    def.Name = name;
    def.DataType = dataType;
    def.Size = size;
    def.Required = required;
    def.FieldNo = Count() + 1;
    FItems.push_back(def);
    return FItems.back();
}

int TFieldDefs::IndexOf(const QString &name) const {
    return IndexOfName(FItems, name);
}

const TFieldDef *TFieldDefs::Find(const QString &name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &FItems[size_t(i)];
}

TIndexDef &TIndexDefs::Add(const QString &name, const QString &fields, TIndexOptions options) {
    if (IndexOf(name) >= 0)
        throw EDatabaseError(QStringLiteral("Duplicate name '%1' in index definitions").arg(name));
    TIndexDef def;
    def.Name = name;
    def.Fields = fields;
    def.Options = options;
    FItems.push_back(def);
    return FItems.back();
}

int TIndexDefs::IndexOf(const QString &name) const {
    return IndexOfName(FItems, name);
}

const TIndexDef *TIndexDefs::Find(const QString &name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &FItems[size_t(i)];
}

int TDataPacket::FieldIndex(const QString &name) const {
    return IndexOfName(Fields, name);
}

int TDelta::FieldIndex(const QString &name) const {
    return IndexOfName(Fields, name);
}

Variant TDelta::Value(int record, int field) const {
    const TDeltaRecord &r = Records.at(size_t(record));
    const std::vector<Variant> &v =
        r.UpdateKind == TUpdateKind::ukDelete ? r.OldValues : r.NewValues;
    return size_t(field) < v.size() ? v[size_t(field)] : Variant(Null);
}

bool TDelta::Changed(int record, int field) const {
    const TDeltaRecord &r = Records.at(size_t(record));
    if (r.UpdateKind != TUpdateKind::ukModify)
        return r.UpdateKind == TUpdateKind::ukInsert;
    const Variant &o = r.OldValues.at(size_t(field));
    const Variant &n = r.NewValues.at(size_t(field));
    if (VarIsClear(o) || VarIsClear(n))
        return VarIsClear(o) != VarIsClear(n);
    return CompareFieldValues(Fields.at(size_t(field)).DataType, o, n) != 0;
}

// -- parameters -------------------------------------------------------------------------------

TParam::TParam(const QString &name, TFieldType dataType, TParamType paramType)
    : FName(name)
    , FDataType(dataType)
    , FParamType(paramType)
    , FValue(Null) {}

TParam::~TParam() = default;

void TParam::SetValue(const Variant &value) {
    if (FDataType == TFieldType::ftUnknown) {
        switch (VarType(value) & varTypeMask) {
        case varSmallint:
        case varShortInt:
        case varByte:
        case varWord:
        case varInteger:
            FDataType = TFieldType::ftInteger;
            break;
        case varLongWord:
        case varInt64:
        case varUInt64:
            FDataType = TFieldType::ftLargeint;
            break;
        case varSingle:
        case varDouble:
            FDataType = TFieldType::ftFloat;
            break;
        case varCurrency:
            FDataType = TFieldType::ftCurrency;
            break;
        case varDate:
            FDataType = TFieldType::ftDateTime;
            break;
        case varBoolean:
            FDataType = TFieldType::ftBoolean;
            break;
        case varOleStr:
        case varString:
        case varUString:
            FDataType = TFieldType::ftString;
            break;
        default:
            if (VarIsArray(value) && (VarType(value) & varTypeMask) == varByte)
                FDataType = TFieldType::ftBlob;
            break;
        }
    }
    FValue = VarIsEmpty(value) ? Variant(Null) : value;
    FBound = true;
}

void TParam::Clear() {
    FValue = Variant(Null);
    FBound = true;
}

void TParam::SetAsString(const QString &value) {
    FDataType = TFieldType::ftString;
    SetValue(Variant(value));
}
int TParam::AsInteger() const {
    return IsNull() ? 0 : FValue.AsInteger();
}
void TParam::SetAsInteger(int value) {
    FDataType = TFieldType::ftInteger;
    SetValue(Variant(value));
}
std::int64_t TParam::AsLargeInt() const {
    return IsNull() ? 0 : FValue.AsInt64();
}
void TParam::SetAsLargeInt(std::int64_t value) {
    FDataType = TFieldType::ftLargeint;
    SetValue(Variant(value));
}
double TParam::AsFloat() const {
    return IsNull() ? 0 : FValue.AsDouble();
}
void TParam::SetAsFloat(double value) {
    FDataType = TFieldType::ftFloat;
    SetValue(Variant(value));
}
Currency TParam::AsCurrency() const {
    return IsNull() ? Currency() : FValue.AsCurrency();
}
void TParam::SetAsCurrency(Currency value) {
    FDataType = TFieldType::ftCurrency;
    SetValue(Variant(value));
}
bool TParam::AsBoolean() const {
    return !IsNull() && FValue.AsBoolean();
}
void TParam::SetAsBoolean(bool value) {
    FDataType = TFieldType::ftBoolean;
    SetValue(Variant(value));
}
TDateTime TParam::AsDateTime() const {
    return IsNull() ? TDateTime() : FValue.AsDateTime();
}
void TParam::SetAsDateTime(TDateTime value) {
    FDataType = TFieldType::ftDateTime;
    SetValue(Variant(value));
}
void TParam::SetAsDate(TDateTime value) {
    FDataType = TFieldType::ftDate;
    SetValue(Variant(DateOf(value)));
}
QByteArray TParam::AsBlob() const {
    return IsNull() ? QByteArray() : FValue.AsByteArray();
}
void TParam::SetAsBlob(const QByteArray &value) {
    FDataType = TFieldType::ftBlob;
    SetValue(Variant(value));
}
void TParam::SetAsMemo(const QString &value) {
    FDataType = TFieldType::ftMemo;
    SetValue(Variant(value));
}

void TParam::Assign(const TParam &source) {
    FName = source.FName;
    FDataType = source.FDataType;
    FParamType = source.FParamType;
    FSize = source.FSize;
    FBound = source.FBound;
    FValue = source.FValue;
}

void TParam::AssignField(const TField *field) {
    FName = field->FieldName();
    FDataType = field->DataType();
    FSize = field->Size();
    FValue = field->Value();
    FBound = true;
}

TParams::TParams() = default;
TParams::~TParams() = default;

TParam *TParams::CreateParam(TFieldType dataType, const QString &name, TParamType paramType) {
    FItems.push_back(std::make_unique<TParam>(name, dataType, paramType));
    return FItems.back().get();
}

TParam *TParams::Add(const QString &name) {
    return CreateParam(TFieldType::ftUnknown, name, TParamType::ptInput);
}

void TParams::Clear() {
    FItems.clear();
}

TParam *TParams::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FItems[size_t(index)].get();
}

TParam *TParams::FindParam(const QString &name) const {
    for (const auto &p : FItems)
        if (SameText(p->Name(), name))
            return p.get();
    return nullptr;
}

TParam *TParams::ParamByName(const QString &name) const {
    if (TParam *p = FindParam(name))
        return p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

void TParams::Assign(const TParams &source) {
    if (&source == this)
        return;
    FItems.clear();
    for (const auto &p : source.FItems) {
        auto copy = std::make_unique<TParam>();
        copy->Assign(*p);
        FItems.push_back(std::move(copy));
    }
}

QString TParams::ParseSQL(const QString &sql, bool doCreate, QStringList *occurrences) {
    QString out;
    out.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text (doubled quotes inside) is copied unchanged.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, std::min(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const int end = int(sql.indexOf(QLatin1Char('\n'), i));
            const int stop = end < 0 ? n : end;
            out += sql.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == QLatin1Char(':')) {
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
                out += QLatin1Char(':');
                i += 2;
                continue;
            }
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            if (j > i + 1) {
                const QString name = sql.mid(i + 1, j - i - 1);
                if (occurrences)
                    occurrences->append(name);
                if (doCreate && !FindParam(name))
                    Add(name);
                out += QLatin1Char('?');
                i = j;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// -- fields -----------------------------------------------------------------------------------

KV_BEGIN_CLASS(TField, TComponent)
    .Property("FieldName", &TField::FieldName, &TField::SetFieldName)
    .Enum("FieldKind", FieldKindInfo(), &TField::FieldKind, &TField::SetFieldKind)
    .Property("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel)
    .Property("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth)
    .Property("EditMask", &TField::EditMask, &TField::SetEditMask)
    .Property("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly)
    .Property("Required", &TField::Required, &TField::SetRequired)
    .Property("Size", &TField::Size, &TField::SetSize)
    .Property("Visible", &TField::Visible, &TField::SetVisible);
KV_END_CLASS

TField::TField(TComponent *owner)
    : TComponent(owner) {}

TField::TField(TComponent *owner, TFieldType dataType, int size)
    : TComponent(owner)
    , FDataType(dataType)
    , FSize(size) {}

namespace {

// The lookup definitions by field; datasets live on more than one thread.
struct TLookupFieldDefs {
    std::mutex Lock;
    std::unordered_map<const TField *, TLookupFieldDef> Defs;
};

// Never freed: fields of static datasets go after the statics of this unit.
TLookupFieldDefs &LookupFieldDefs() {
    static auto *Defs = new TLookupFieldDefs;
    return *Defs;
}

} // namespace

void SetLookupFieldDef(TField *Field, const TLookupFieldDef &Def) {
    TLookupFieldDefs &All = LookupFieldDefs();
    const std::lock_guard<std::mutex> Guard(All.Lock);
    All.Defs[Field] = Def;
}

std::optional<TLookupFieldDef> LookupFieldDef(const TField *Field) {
    TLookupFieldDefs &All = LookupFieldDefs();
    const std::lock_guard<std::mutex> Guard(All.Lock);
    const auto Found = All.Defs.find(Field);
    return Found == All.Defs.end() ? std::nullopt : std::optional(Found->second);
}

TField::~TField() {
    if (FDataSet)
        FDataSet->RemoveFieldFromList(this);
    TLookupFieldDefs &All = LookupFieldDefs();
    const std::lock_guard<std::mutex> Guard(All.Lock);
    All.Defs.erase(this);
}

void TField::SetDataSet(TDataSet *value) {
    if (value == FDataSet)
        return;
    if (FDataSet) {
        FDataSet->CheckInactive();
        FDataSet->RemoveFieldFromList(this);
    }
    if (value) {
        value->CheckInactive();
        if (value->FindField(FFieldName))
            DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(FFieldName), value);
        value->AddFieldToList(this);
    }
}

void TField::SetFieldName(const QString &value) {
    if (FDataSet) {
        FDataSet->CheckInactive();
        const TField *other = FDataSet->FindField(value);
        if (other && other != this)
            DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(value), FDataSet);
    }
    FFieldName = value;
}

void TField::SetFieldKind(TFieldKind value) {
    if (FDataSet)
        FDataSet->CheckInactive();
    FFieldKind = value;
}

void TField::PropertyChanged() {
    if (FDataSet && FDataSet->Active())
        FDataSet->Resync();
}

int TField::Index() const {
    return FDataSet ? FDataSet->FFields.IndexOf(this) : -1;
}

void TField::SetVisible(bool value) {
    if (FVisible == value)
        return;
    FVisible = value;
    if (FDataSet)
        FDataSet->DataEvent(TDataEvent::deLayoutChange);
}

void TField::SetDisplayLabel(const QString &value) {
    FDisplayLabel = value == FFieldName ? QString() : value;
    if (FDataSet)
        FDataSet->DataEvent(TDataEvent::deLayoutChange);
}

int TField::DisplayWidth() const {
    if (FDisplayWidth > 0)
        return FDisplayWidth;
    if (IsTextFieldType(FDataType) && !IsBlob() && FSize > 0)
        return FSize;
    return 10;
}

bool TField::CanModify() const {
    return !FReadOnly && FDataSet && FDataSet->CanModify() &&
           (FFieldKind == TFieldKind::fkData || FFieldKind == TFieldKind::fkInternalCalc);
}

Variant TField::Value() const {
    return DataSetOfField(*this).GetFieldValue(this);
}

void TField::SetValue(const Variant &value) {
    DataSetOfField(*this).SetFieldValue(this, Stored(value));
}

Variant TField::Stored(const Variant &value) const {
    return ToFieldStorage(FDataType, value, DisplayName());
}

Variant TField::OldValue() const {
    if (!FDataSet)
        return Variant(Null);
    if (Calculated())
        return Value();
    return FFieldNo > 0 ? FDataSet->GetOldFieldData(FFieldNo) : Variant(Null);
}

bool TField::IsNull() const {
    return VarIsClear(Value());
}

QString TField::AsString() const {
    // Straight to the dataset: text is what fields are read as most.
    const Variant v = DataSetOfField(*this).GetFieldValue(this);
    return v.IsNull() || v.IsEmpty() ? QString() : FormatText(v, false);
}

void TField::SetAsString(const QString &value) {
    SetValue(ParseText(value));
}

int TField::AsInteger() const {
    const Variant v = Value();
    return VarIsClear(v) ? 0 : v.AsInteger();
}

std::int64_t TField::AsLargeInt() const {
    const Variant v = Value();
    return VarIsClear(v) ? 0 : v.AsInt64();
}

double TField::AsFloat() const {
    const Variant v = Value();
    return VarIsClear(v) ? 0.0 : v.AsDouble();
}

Currency TField::AsCurrency() const {
    const Variant v = Value();
    return VarIsClear(v) ? Currency() : v.AsCurrency();
}

bool TField::AsBoolean() const {
    const Variant v = Value();
    if (VarIsClear(v))
        return false;
    if (VarIsStr(v)) {
        const QString s = v.AsString().trimmed();
        return SameText(s, QStringLiteral("T")) || SameText(s, QStringLiteral("True")) ||
               SameText(s, QStringLiteral("Y")) || s == QLatin1String("1");
    }
    return v.AsBoolean();
}

TDateTime TField::AsDateTime() const {
    const Variant v = Value();
    if (VarIsClear(v))
        return TDateTime();
    return VarIsStr(v) ? StrToDateTime(v.AsString()) : v.AsDateTime();
}

QByteArray TField::AsBytes() const {
    const Variant v = Value();
    return VarIsClear(v) ? QByteArray() : v.AsByteArray();
}

TGUID TField::AsGuid() const {
    const Variant v = Value();
    return VarIsClear(v) ? TGUID() : TGUID::FromString(v.AsString());
}

QString TField::GetTextOf(bool displayText) const {
    if (OnGetText) {
        QString text;
        OnGetText(const_cast<TField *>(this), text, displayText);
        return text;
    }
    const Variant v = Value();
    return VarIsClear(v) ? QString() : FormatText(v, displayText);
}

void TField::SetText(const QString &value) {
    if (OnSetText)
        OnSetText(this, value);
    else
        SetAsString(value);
}

QString TField::FormatText(const Variant &value, bool) const {
    return VarToStr(value);
}

Variant TField::ParseText(const QString &text) const {
    if (text.isEmpty() && !IsTextFieldType(FDataType))
        return Variant(Null);
    return Variant(text);
}

// String fields.

KV_DEFINE_CLASS(TStringField, TField)

TStringField::TStringField(TComponent *owner)
    : TField(owner, TFieldType::ftString, 20) {}
TStringField::TStringField(TComponent *owner, TFieldType dataType, int size)
    : TField(owner, dataType, size) {}
TStringField::~TStringField() = default;

QString TStringField::FormatText(const Variant &value, bool displayText) const {
    const QString s = value.AsString();
    return displayText && !EditMask().isEmpty() ? FormatMaskText(EditMask(), s) : s;
}

KV_DEFINE_CLASS(TWideStringField, TStringField)
TWideStringField::TWideStringField(TComponent *owner)
    : TStringField(owner, TFieldType::ftWideString, 20) {}
TWideStringField::~TWideStringField() = default;

KV_DEFINE_CLASS(TGuidField, TStringField)
TGuidField::TGuidField(TComponent *owner)
    : TStringField(owner, TFieldType::ftGuid, 38) {}
TGuidField::~TGuidField() = default;

// Numbers.

KV_BEGIN_CLASS(TNumericField, TField)
    .Property("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat)
    .Property("EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat);
KV_END_CLASS

TNumericField::TNumericField(TComponent *owner, TFieldType dataType)
    : TField(owner, dataType) {}
TNumericField::~TNumericField() = default;

void TNumericField::SetDisplayFormat(const QString &value) {
    FDisplayFormat = value;
    PropertyChanged();
}

KV_DEFINE_CLASS(TIntegerField, TNumericField)
TIntegerField::TIntegerField(TComponent *owner)
    : TNumericField(owner, TFieldType::ftInteger) {}
TIntegerField::TIntegerField(TComponent *owner, TFieldType dataType)
    : TNumericField(owner, dataType) {}
TIntegerField::~TIntegerField() = default;

QString TIntegerField::FormatText(const Variant &value, bool displayText) const {
    return IntegerText(FormatFor(displayText), value);
}

KV_DEFINE_CLASS(TSmallintField, TIntegerField)
TSmallintField::TSmallintField(TComponent *owner)
    : TIntegerField(owner, TFieldType::ftSmallint) {}
TSmallintField::~TSmallintField() = default;

KV_DEFINE_CLASS(TWordField, TIntegerField)
TWordField::TWordField(TComponent *owner)
    : TIntegerField(owner, TFieldType::ftWord) {}
TWordField::~TWordField() = default;

KV_DEFINE_CLASS(TAutoIncField, TIntegerField)
TAutoIncField::TAutoIncField(TComponent *owner)
    : TIntegerField(owner, TFieldType::ftAutoInc) {}
TAutoIncField::~TAutoIncField() = default;

KV_DEFINE_CLASS(TLargeintField, TNumericField)
TLargeintField::TLargeintField(TComponent *owner)
    : TNumericField(owner, TFieldType::ftLargeint) {}
TLargeintField::~TLargeintField() = default;

QString TLargeintField::FormatText(const Variant &value, bool displayText) const {
    return IntegerText(FormatFor(displayText), value);
}

KV_DEFINE_CLASS(TFloatField, TNumericField)
TFloatField::TFloatField(TComponent *owner)
    : TNumericField(owner, TFieldType::ftFloat) {}
TFloatField::~TFloatField() = default;

QString TFloatField::FormatText(const Variant &value, bool displayText) const {
    const QString &format = FormatFor(displayText);
    if (format.isEmpty())
        return FloatToStrF(value.AsDouble(), TFloatFormat::ffGeneral, FPrecision, 0);
    return FormatFloat(format, value.AsDouble());
}

KV_DEFINE_CLASS(TCurrencyField, TNumericField)
TCurrencyField::TCurrencyField(TComponent *owner)
    : TNumericField(owner, TFieldType::ftCurrency) {}
TCurrencyField::TCurrencyField(TComponent *owner, TFieldType dataType)
    : TNumericField(owner, dataType) {}
TCurrencyField::~TCurrencyField() = default;

QString TCurrencyField::FormatText(const Variant &value, bool displayText) const {
    const QString &format = FormatFor(displayText);
    const ::Currency c = value.AsCurrency();
    if (!format.isEmpty())
        return FormatCurr(format, c);
    if (displayText && FCurrency)
        return CurrToStrF(c, TFloatFormat::ffCurrency, FormatSettings().CurrencyDecimals);
    return CurrToStr(c);
}

KV_DEFINE_CLASS(TBCDField, TCurrencyField)
TBCDField::TBCDField(TComponent *owner)
    : TCurrencyField(owner, TFieldType::ftBCD) {
    SetCurrency(false);
}
TBCDField::~TBCDField() = default;

// Booleans.

KV_BEGIN_CLASS(TBooleanField, TField)
    .Property("DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues);
KV_END_CLASS

TBooleanField::TBooleanField(TComponent *owner)
    : TField(owner, TFieldType::ftBoolean) {
    SetDisplayValues(QString());
}
TBooleanField::~TBooleanField() = default;

void TBooleanField::SetDisplayValues(const QString &value) {
    FDisplayValues = value;
    if (value.isEmpty()) {
        FTrueText = QStringLiteral("True");
        FFalseText = QStringLiteral("False");
        return;
    }
    const int sep = int(value.indexOf(QLatin1Char(';')));
    FTrueText = sep < 0 ? value : value.left(sep);
    FFalseText = sep < 0 ? QString() : value.mid(sep + 1);
}

QString TBooleanField::FormatText(const Variant &value, bool) const {
    return value.AsBoolean() ? FTrueText : FFalseText;
}

Variant TBooleanField::ParseText(const QString &text) const {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Variant(Null);
    if (!FTrueText.isEmpty() && SameText(t, FTrueText.left(t.size())))
        return Variant(true);
    if (!FFalseText.isEmpty() && SameText(t, FFalseText.left(t.size())))
        return Variant(false);
    return Variant(t);
}

// Dates.

KV_BEGIN_CLASS(TDateTimeField, TField)
    .Property("DisplayFormat", &TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat);
KV_END_CLASS

TDateTimeField::TDateTimeField(TComponent *owner)
    : TField(owner, TFieldType::ftDateTime) {}
TDateTimeField::TDateTimeField(TComponent *owner, TFieldType dataType)
    : TField(owner, dataType) {}
TDateTimeField::~TDateTimeField() = default;

void TDateTimeField::SetDisplayFormat(const QString &value) {
    FDisplayFormat = value;
    PropertyChanged();
}

QString TDateTimeField::FormatText(const Variant &value, bool displayText) const {
    const TDateTime d = value.AsDateTime();
    if (displayText && !FDisplayFormat.isEmpty())
        return FormatDateTime(FDisplayFormat, d);
    switch (DataType()) {
    case TFieldType::ftDate:
        return DateToStr(d);
    case TFieldType::ftTime:
        return TimeToStr(d);
    default:
        return DateTimeToStr(d);
    }
}

Variant TDateTimeField::ParseText(const QString &text) const {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Variant(Null);
    switch (DataType()) {
    case TFieldType::ftDate:
        return Variant(StrToDate(t));
    case TFieldType::ftTime:
        return Variant(StrToTime(t));
    default:
        return Variant(StrToDateTime(t));
    }
}

KV_DEFINE_CLASS(TDateField, TDateTimeField)
TDateField::TDateField(TComponent *owner)
    : TDateTimeField(owner, TFieldType::ftDate) {}
TDateField::~TDateField() = default;

KV_DEFINE_CLASS(TTimeField, TDateTimeField)
TTimeField::TTimeField(TComponent *owner)
    : TDateTimeField(owner, TFieldType::ftTime) {}
TTimeField::~TTimeField() = default;

KV_DEFINE_CLASS(TSQLTimeStampField, TDateTimeField)
TSQLTimeStampField::TSQLTimeStampField(TComponent *owner)
    : TDateTimeField(owner, TFieldType::ftTimeStamp) {}
TSQLTimeStampField::~TSQLTimeStampField() = default;

// Blobs.

KV_DEFINE_CLASS(TBlobField, TField)
TBlobField::TBlobField(TComponent *owner)
    : TField(owner, TFieldType::ftBlob) {}
TBlobField::TBlobField(TComponent *owner, TFieldType dataType)
    : TField(owner, dataType) {}
TBlobField::~TBlobField() = default;

void TBlobField::LoadFromStream(TStream &stream) {
    stream.SetPosition(0);
    SetAsBytes(stream.ReadBytes());
}

void TBlobField::SaveToStream(TStream &stream) const {
    stream.WriteBytes(AsBytes());
}

void TBlobField::LoadFromFile(const QString &fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TBlobField::SaveToFile(const QString &fileName) const {
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}

QString TBlobField::FormatText(const Variant &value, bool displayText) const {
    return displayText ? QStringLiteral("(BLOB)") : QString::fromLatin1(value.AsByteArray());
}

Variant TBlobField::ParseText(const QString &text) const {
    return text.isEmpty() ? Variant(Null) : Variant(text.toLatin1());
}

KV_DEFINE_CLASS(TMemoField, TBlobField)
TMemoField::TMemoField(TComponent *owner)
    : TBlobField(owner, TFieldType::ftMemo) {}
TMemoField::TMemoField(TComponent *owner, TFieldType dataType)
    : TBlobField(owner, dataType) {}
TMemoField::~TMemoField() = default;

QString TMemoField::FormatText(const Variant &value, bool displayText) const {
    return displayText ? QStringLiteral("(MEMO)") : value.AsString();
}

Variant TMemoField::ParseText(const QString &text) const {
    return Variant(text);
}

KV_DEFINE_CLASS(TWideMemoField, TMemoField)
TWideMemoField::TWideMemoField(TComponent *owner)
    : TMemoField(owner, TFieldType::ftWideMemo) {}
TWideMemoField::~TWideMemoField() = default;

bool IsNumericFieldType(TFieldType type) {
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
        return true;
    default:
        return false;
    }
}

TField *CreateFieldOfType(TFieldType type, TComponent *owner) {
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
        return new TStringField(owner);
    case TFieldType::ftWideString:
    case TFieldType::ftFixedWideChar:
        return new TWideStringField(owner);
    case TFieldType::ftGuid:
        return new TGuidField(owner);
    case TFieldType::ftSmallint:
        return new TSmallintField(owner);
    case TFieldType::ftInteger:
        return new TIntegerField(owner);
    case TFieldType::ftWord:
        return new TWordField(owner);
    case TFieldType::ftAutoInc:
        return new TAutoIncField(owner);
    case TFieldType::ftLargeint:
        return new TLargeintField(owner);
    case TFieldType::ftFloat:
        return new TFloatField(owner);
    case TFieldType::ftCurrency:
        return new TCurrencyField(owner);
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
        return new TBCDField(owner);
    case TFieldType::ftBoolean:
        return new TBooleanField(owner);
    case TFieldType::ftDate:
        return new TDateField(owner);
    case TFieldType::ftTime:
        return new TTimeField(owner);
    case TFieldType::ftDateTime:
        return new TDateTimeField(owner);
    case TFieldType::ftTimeStamp:
        return new TSQLTimeStampField(owner);
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftOraBlob:
        return new TBlobField(owner);
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftOraClob:
        return new TMemoField(owner);
    case TFieldType::ftWideMemo:
        return new TWideMemoField(owner);
    default:
        throw EDatabaseError(
            QStringLiteral("Field type %1 is not supported").arg(FieldTypeName(type)));
    }
}

TField *TFields::Fields(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FItems[size_t(index)];
}

int TFields::IndexOf(const TField *field) const {
    const auto it = std::find(FItems.begin(), FItems.end(), field);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

TField *TFields::FindField(const QString &name) const {
    for (TField *f : FItems)
        if (SameText(f->FieldName(), name))
            return f;
    return nullptr;
}

namespace {
// The field classes and the data source, for the stored layouts that name them.
const TClassRegistrar DBClasses{
    &TStringField::StaticClassInfo(),   &TWideStringField::StaticClassInfo(),
    &TGuidField::StaticClassInfo(),     &TIntegerField::StaticClassInfo(),
    &TSmallintField::StaticClassInfo(), &TWordField::StaticClassInfo(),
    &TAutoIncField::StaticClassInfo(),  &TLargeintField::StaticClassInfo(),
    &TFloatField::StaticClassInfo(),    &TCurrencyField::StaticClassInfo(),
    &TBCDField::StaticClassInfo(),      &TBooleanField::StaticClassInfo(),
    &TDateTimeField::StaticClassInfo(), &TDateField::StaticClassInfo(),
    &TTimeField::StaticClassInfo(),     &TSQLTimeStampField::StaticClassInfo(),
    &TBlobField::StaticClassInfo(),     &TMemoField::StaticClassInfo(),
    &TWideMemoField::StaticClassInfo(), &TDataSource::StaticClassInfo()};
} // namespace

// -- blob streams -----------------------------------------------------------------------------

namespace {

// Reads the field's bytes; in a write mode every write goes straight into the field, so nothing
// waits for the stream's destructor (which must not raise).
class TBlobStream : public TMemoryStream {
public:
    TBlobStream(TField *field, TBlobStreamMode mode)
        : FField(field)
        , FMode(mode) {
        if (mode == TBlobStreamMode::bmWrite) {
            FField->SetAsBytes(QByteArray());
        } else {
            FData = field->DataType() == TFieldType::ftMemo ||
                            field->DataType() == TFieldType::ftWideMemo
                        ? field->AsString().toUtf8()
                        : field->AsBytes();
        }
    }

    qint64 Write(const void *buffer, qint64 count) override {
        if (FMode == TBlobStreamMode::bmRead)
            throw EStreamError(QStringLiteral("Cannot write to a read-only blob stream"));
        const qint64 written = TMemoryStream::Write(buffer, count);
        Store();
        return written;
    }

    void SetSize(qint64 newSize) override {
        TMemoryStream::SetSize(newSize);
        if (FMode != TBlobStreamMode::bmRead)
            Store();
    }

private:
    void Store() {
        if (FField->DataType() == TFieldType::ftMemo ||
            FField->DataType() == TFieldType::ftWideMemo)
            FField->SetAsString(QString::fromUtf8(FData));
        else
            FField->SetAsBytes(FData);
    }

    TField *FField;
    TBlobStreamMode FMode;
};

} // namespace

// -- datasets ---------------------------------------------------------------------------------

KV_BEGIN_CLASS(TDataSet, TComponent)
    .Property("Filter", &TDataSet::Filter, &TDataSet::SetFilter)
    .Property("Filtered", &TDataSet::Filtered, &TDataSet::SetFiltered);
KV_END_CLASS

TDataSet::TDataSet(TComponent *owner)
    : TComponent(owner) {}

TDataSet::~TDataSet() {
    // Descendants close in their own destructors; what is left is unhooking.
    for (TDataSource *source : FDataSources) {
        source->FDataSet = nullptr;
        source->NotifyState();
    }
    FDataSources.clear();
    for (TField *field : FFields.FItems)
        field->FDataSet = nullptr;
    FFields.FItems.clear();
}

void TDataSet::SetActive(bool value) {
    if (value)
        Open();
    else
        Close();
}

void TDataSet::Open() {
    if (Active())
        return;
    Fire(BeforeOpen);
    FState = TDataSetState::dsOpening;
    try {
        InternalOpen();
        // Persistent calculated or lookup fields alone still get the data fields of the
        // definitions (a client dataset learns them only at open).
        if (std::none_of(FFields.FItems.begin(), FFields.FItems.end(),
                         [](const TField *f) { return !f->Calculated(); }))
            CreateDefaultFields();
        BindFields(true);
        if (FFiltered && !FFilterText.trimmed().isEmpty())
            CompileFilter(FFilterText, FFilterOptions, FFilterExpr);
        FilterChanged();
    } catch (...) {
        FState = TDataSetState::dsInactive;
        try {
            if (IsCursorOpen())
                InternalClose();
        } catch (...) {
        }
        BindFields(false);
        DestroyDefaultFields();
        FFilterExpr.reset();
        throw;
    }
    FBof = true;
    FEof = FEmpty = !CursorFirst();
    SetState(TDataSetState::dsBrowse);
    CalculateFields();
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterOpen);
    if (!IsEmpty())
        Fire(AfterScroll);
}

void TDataSet::Close() {
    if (!Active())
        return;
    Fire(BeforeClose);
    if (IsEditState(FState))
        InternalCancel();
    FEditValues.clear();
    InternalClose();
    BindFields(false);
    DestroyDefaultFields();
    FFilterExpr.reset();
    FBof = FEof = FEmpty = true;
    FModified = false;
    SetState(TDataSetState::dsInactive);
    Fire(AfterClose);
}

void TDataSet::CreateDefaultFields() {
    const size_t persistent = FFields.FItems.size();
    for (const TFieldDef &def : FFieldDefs) {
        if (FindField(def.Name))
            continue;
        TField *field = CreateFieldOfType(def.DataType, this);
        field->FFieldName = def.Name;
        field->FSize = def.Size;
        field->FRequired = def.Required;
        field->FReadOnly = def.ReadOnly;
        field->FProviderFlags = def.ProviderFlags;
        AddFieldToList(field);
    }
    // The data fields come first, in definition order.
    auto &items = FFields.FItems;
    std::rotate(items.begin(), items.begin() + std::ptrdiff_t(persistent), items.end());
    FDefaultFields = true;
}

void TDataSet::DestroyDefaultFields() {
    if (!FDefaultFields)
        return;
    FDefaultFields = false;
    std::vector<TField *> fields;
    auto &items = FFields.FItems;
    for (auto it = items.begin(); it != items.end();) {
        // Made here are the data fields: the persistent ones are calculated or lookups.
        if (!(*it)->Calculated()) {
            fields.push_back(*it);
            it = items.erase(it);
        } else {
            ++it;
        }
    }
    for (TField *f : fields) {
        f->FDataSet = nullptr;
        delete f;
    }
}

void TDataSet::BindFields(bool binding) {
    int calc = 0;
    for (TField *f : FFields.FItems) {
        if (!binding) {
            f->FFieldNo = 0;
            f->FCalcIndex = -1;
            continue;
        }
        if (f->Calculated()) {
            f->FFieldNo = 0;
            f->FCalcIndex = calc++;
            continue;
        }
        const TFieldDef *def = FFieldDefs.Find(f->FieldName());
        if (!def)
            Error(QStringLiteral("Field '%1' not found").arg(f->DisplayName()));
        f->FFieldNo = def->FieldNo;
    }
    FCalcValues.assign(size_t(binding ? calc : 0), Variant(Null));
}

void TDataSet::AddFieldToList(TField *field) {
    field->FDataSet = this;
    FFields.FItems.push_back(field);
    FieldListChanged();
}

void TDataSet::RemoveFieldFromList(TField *field) {
    auto &items = FFields.FItems;
    items.erase(std::remove(items.begin(), items.end(), field), items.end());
    field->FDataSet = nullptr;
    FieldListChanged();
}

TField *TDataSet::AddField(const QString &name, TFieldType type, int size, TFieldKind kind) {
    CheckInactive();
    if (FindField(name))
        Error(QStringLiteral("Duplicate field name '%1'").arg(name));
    TField *field = CreateFieldOfType(type, this);
    field->FFieldName = name;
    if (size > 0)
        field->FSize = size;
    field->FFieldKind = kind;
    AddFieldToList(field);
    return field;
}

TField *TDataSet::FindField(const QString &name) const {
    return FFields.FindField(name);
}

TField *TDataSet::FieldByName(const QString &name) const {
    if (TField *f = FindField(name))
        return f;
    Error(QStringLiteral("Field '%1' not found").arg(name));
}

std::vector<TField *> TDataSet::GetFieldList(const QString &fieldNames) const {
    std::vector<TField *> result;
    for (const QString &name : SplitFieldNames(fieldNames))
        result.push_back(FieldByName(name));
    return result;
}

void TDataSet::CheckActive() const {
    if (!Active())
        Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataSet::CheckInactive() const {
    if (Active() && FState != TDataSetState::dsOpening)
        Error(QStringLiteral("Cannot perform this operation on an open dataset"));
}

bool TDataSet::CanModify() const {
    return Active() && GetCanModify();
}

bool TDataSet::IsEmpty() const {
    if (!Active())
        return true;
    if (FState == TDataSetState::dsInsert)
        return false;
    return FEmpty;
}

int TDataSet::RecordCount() const {
    return -1;
}
int TDataSet::RecNo() const {
    return -1;
}

void TDataSet::SetRecNo(int value) {
    CheckBrowseMode();
    if (value == RecNo())
        return;
    Fire(BeforeScroll);
    if (CursorRecNo(value)) {
        FBof = FEof = false;
        ScrollTo(true, false, false);
    }
    Fire(AfterScroll);
}

void TDataSet::SetState(TDataSetState value) {
    if (FState == value)
        return;
    FState = value;
    FModified = FModified && IsEditState(value);
    DataEvent(TDataEvent::deUpdateState);
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(TDataEvent::deCheckBrowseMode);
    if (IsEditState(FState)) {
        UpdateRecord();
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::UpdateRecord() {
    if (!IsEditState(FState))
        Error(QStringLiteral("Dataset not in edit or insert mode"));
    DataEvent(TDataEvent::deUpdateRecord);
}

void TDataSet::ScrollTo(bool moved, bool atStart, bool atEnd) {
    if (moved || atStart || atEnd) {
        CalculateFields();
        DataEvent(TDataEvent::deDataSetScroll);
    }
}

void TDataSet::First() {
    CheckBrowseMode();
    Fire(BeforeScroll);
    FEof = FEmpty = !CursorFirst();
    FBof = true;
    ScrollTo(true, true, FEof);
    Fire(AfterScroll);
}

void TDataSet::ResetToFirst() {
    Fire(BeforeScroll);
    FEof = FEmpty = !CursorFirst();
    FBof = true;
    CalculateFields();
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterScroll);
}

void TDataSet::Last() {
    if (FIsUniDirectional)
        Error(QStringLiteral("Operation not allowed on a unidirectional dataset"));
    CheckBrowseMode();
    Fire(BeforeScroll);
    FBof = FEmpty = !CursorLast();
    FEof = true;
    ScrollTo(true, FBof, true);
    Fire(AfterScroll);
}

int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    if (distance < 0 && FIsUniDirectional)
        Error(QStringLiteral("Operation not allowed on a unidirectional dataset"));
    Fire(BeforeScroll);
    int moved = 0;
    if (distance > 0 && !FEof) {
        while (moved < distance) {
            if (!CursorNext()) {
                FEof = true;
                break;
            }
            FBof = false;
            ++moved;
        }
    } else if (distance < 0 && !FBof) {
        while (moved > distance) {
            if (!CursorPrior()) {
                FBof = true;
                break;
            }
            FEof = false;
            --moved;
        }
    }
    ScrollTo(moved != 0, FBof, FEof);
    Fire(AfterScroll);
    return moved;
}

void TDataSet::Next() {
    MoveBy(1);
}
void TDataSet::Prior() {
    MoveBy(-1);
}

void TDataSet::Resync(bool resetEnds) {
    if (!Active())
        return;
    if (!IsEditState(FState)) {
        const bool has = CursorResync();
        FEmpty = !has;
        if (!has || resetEnds)
            FBof = FEof = !has;
        else if (FBof && FEof)
            FBof = FEof = false;
    }
    CalculateFields();
    DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    Fire(BeforeRefresh);
    InternalRefresh();
    Resync();
    Fire(AfterRefresh);
}

void TDataSet::DoInsert(bool append) {
    CheckBrowseMode();
    if (!CanModify())
        Error(QStringLiteral("Cannot modify a read-only dataset"));
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    InternalInsert(append);
    FEditValues.assign(size_t(FFieldDefs.Count()), Variant(Null));
    FState = TDataSetState::dsInsert;
    FModified = false;
    try {
        InternalInitRecord();
        CalculateFields();
        if (OnNewRecord)
            OnNewRecord(this);
    } catch (...) {
        InternalCancel();
        FEditValues.clear();
        FState = TDataSetState::dsBrowse;
        Resync(true);
        throw;
    }
    FModified = false;
    DataEvent(TDataEvent::deUpdateState);
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterInsert);
    Fire(AfterScroll);
}

void TDataSet::Append() {
    DoInsert(true);
}
void TDataSet::Insert() {
    DoInsert(false);
}

void TDataSet::Edit() {
    if (IsEditState(FState))
        return;
    CheckActive();
    if (IsEmpty()) {
        // Editing an empty dataset starts a new record, as the class library does.
        Insert();
        return;
    }
    if (!CanModify())
        Error(QStringLiteral("Cannot modify a read-only dataset"));
    CheckBrowseMode();
    Fire(BeforeEdit);
    InternalEdit();
    // Every definition is copied, so values without a persistent field survive the edit.
    FEditValues.assign(size_t(FFieldDefs.Count()), Variant(Null));
    for (int i = 0; i < FFieldDefs.Count(); ++i) {
        Variant v;
        if (GetFieldData(i + 1, v))
            FEditValues[size_t(i)] = v;
    }
    SetState(TDataSetState::dsEdit);
    FModified = false;
    DataEvent(TDataEvent::deRecordChange);
    Fire(AfterEdit);
}

void TDataSet::CheckRequiredFields() {
    for (TField *f : FFields.FItems)
        if (f->Required() && !f->ReadOnly() && f->FieldKind() == TFieldKind::fkData &&
            f->DataType() != TFieldType::ftAutoInc && f->IsNull())
            Error(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
}

void TDataSet::Post() {
    if (!IsEditState(FState)) {
        CheckActive();
        return;
    }
    UpdateRecord();
    Fire(BeforePost);
    CheckRequiredFields();
    InternalPost();
    FEditValues.clear();
    SetState(TDataSetState::dsBrowse);
    Resync(true);
    Fire(AfterPost);
}

void TDataSet::Cancel() {
    if (!IsEditState(FState))
        return;
    Fire(BeforeCancel);
    InternalCancel();
    FEditValues.clear();
    SetState(TDataSetState::dsBrowse);
    Resync(true);
    Fire(AfterCancel);
}

void TDataSet::Delete() {
    CheckActive();
    if (FState == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (!CanModify())
        Error(QStringLiteral("Cannot modify a read-only dataset"));
    Fire(BeforeDelete);
    Fire(BeforeScroll);
    if (FState == TDataSetState::dsEdit) {
        InternalCancel();
        FEditValues.clear();
        SetState(TDataSetState::dsBrowse);
    }
    InternalDelete();
    Resync(true);
    Fire(AfterDelete);
    Fire(AfterScroll);
}

void TDataSet::AppendRecord(const std::vector<Variant> &values) {
    Append();
    try {
        for (size_t i = 0; i < values.size() && i < size_t(FFields.Count()); ++i)
            if (!VarIsEmpty(values[i]))
                FFields.FItems[i]->SetValue(values[i]);
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}

void TDataSet::InsertRecord(const std::vector<Variant> &values) {
    Insert();
    try {
        for (size_t i = 0; i < values.size() && i < size_t(FFields.Count()); ++i)
            if (!VarIsEmpty(values[i]))
                FFields.FItems[i]->SetValue(values[i]);
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}

void TDataSet::ClearFields() {
    if (!IsEditState(FState))
        Error(QStringLiteral("Dataset not in edit or insert mode"));
    for (TField *f : FFields.FItems)
        if (f->FieldKind() == TFieldKind::fkData && !f->ReadOnly())
            f->Clear();
}

void TDataSet::InternalInsert(bool) {
    Error(QStringLiteral("Cannot modify a read-only dataset"));
}

void TDataSet::InternalPost() {
    Error(QStringLiteral("Cannot modify a read-only dataset"));
}

void TDataSet::InternalDelete() {
    Error(QStringLiteral("Cannot modify a read-only dataset"));
}

Variant TDataSet::GetOldFieldData(int fieldNo) const {
    if (IsEditState(FState)) {
        // Before the edit began: the record as stored.
        Variant v;
        return FState == TDataSetState::dsEdit && GetFieldData(fieldNo, v) ? v : Variant(Null);
    }
    Variant v;
    return Active() && !IsEmpty() && GetFieldData(fieldNo, v) ? v : Variant(Null);
}

Variant TDataSet::GetFieldValue(const TField *field) const {
    // Every read of every field passes here: the field's own members are read directly.
    if (field->FFieldKind != TFieldKind::fkData) {
        if (field->FCalcIndex < 0 || size_t(field->FCalcIndex) >= FCalcValues.size())
            return Variant(Null);
        return FCalcValues[size_t(field->FCalcIndex)];
    }
    if (field->FFieldNo <= 0)
        return Variant(Null);
    if (!FRowOverride) {
        if (IsEditState(FState) || (FInCalc && !FEditValues.empty()))
            return FEditValues[size_t(field->FFieldNo - 1)];
        // Empty when inactive too.
        if (IsEmpty())
            return Variant(Null);
    }
    Variant v;
    return GetFieldData(field->FFieldNo, v) ? v : Variant(Null);
}

void TDataSet::SetFieldValue(TField *field, const Variant &value) {
    if (field->Calculated()) {
        if (!FInCalc && !IsEditState(FState))
            Error(QStringLiteral("Dataset not in edit or insert mode"));
        if (field->FCalcIndex >= 0 && size_t(field->FCalcIndex) < FCalcValues.size())
            FCalcValues[size_t(field->FCalcIndex)] = value;
        return;
    }
    if (!IsEditState(FState))
        Error(QStringLiteral("Dataset not in edit or insert mode"));
    if (field->ReadOnly())
        Error(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()));
    if (field->FFieldNo <= 0)
        Error(QStringLiteral("Field '%1' not found").arg(field->DisplayName()));
    Variant &slot = FEditValues[size_t(field->FFieldNo - 1)];
    if (field->OnValidate && !field->FValidating) {
        // The handler reads the new value through the field; a refusal puts the old one back.
        const Variant old = slot;
        slot = value;
        field->FValidating = true;
        try {
            field->OnValidate(field);
        } catch (...) {
            field->FValidating = false;
            slot = old;
            throw;
        }
        field->FValidating = false;
    } else {
        slot = value;
    }
    FModified = true;
    CalculateFields();
    if (field->OnChange)
        field->OnChange(field);
    DataEvent(TDataEvent::deFieldChange, field);
}

void TDataSet::CalculateFields() {
    if (FCalcValues.empty() || FInCalc)
        return;
    std::fill(FCalcValues.begin(), FCalcValues.end(), Variant(Null));
    if (!Active() || (IsEmpty() && !IsEditState(FState) && !FRowOverride))
        return;
    for (TField *f : FFields.FItems) {
        if (f->FFieldKind != TFieldKind::fkLookup || f->FCalcIndex < 0)
            continue;
        const std::optional<TLookupFieldDef> def = LookupFieldDef(f);
        if (!def || !def->LookupDataSet || def->LookupDataSet == this ||
            !def->LookupDataSet->Active())
            continue;
        const std::vector<TField *> keys = GetFieldList(def->KeyFields);
        TVariantArray values;
        bool blank = keys.empty();
        for (const TField *key : keys) {
            values.append(key->Value());
            blank = blank || VarIsClear(values.back());
        }
        if (!blank)
            FCalcValues[size_t(f->FCalcIndex)] = def->LookupDataSet->Lookup(
                def->LookupKeyFields, values.size() == 1 ? values.front() : VarArrayOf(values),
                def->LookupResultField);
    }
    if (!OnCalcFields)
        return;
    const TDataSetState saved = FState;
    FState = TDataSetState::dsCalcFields;
    FInCalc = true;
    try {
        OnCalcFields(this);
    } catch (...) {
        FInCalc = false;
        FState = saved;
        throw;
    }
    FInCalc = false;
    FState = saved;
}

void TDataSet::BeginRowRead() {
    FSavedCalcValues = FCalcValues;
    FRowOverride = true;
    CalculateFields();
}

void TDataSet::EndRowRead() {
    FRowOverride = false;
    FCalcValues = std::move(FSavedCalcValues);
    FSavedCalcValues.clear();
}

Variant TDataSet::RowValue(int, TField *) {
    Error(QStringLiteral("Operation not supported"));
}

QString TDataSet::RowText(int, TField *, bool) {
    Error(QStringLiteral("Operation not supported"));
}

std::unique_ptr<TStream> TDataSet::CreateBlobStream(TField *field, TBlobStreamMode mode) {
    return std::make_unique<TBlobStream>(field, mode);
}

// Locate and Lookup.

std::vector<Variant> TDataSet::KeyValues(const std::vector<TField *> &fields,
                                         const Variant &keyValues) const {
    std::vector<Variant> values;
    if (fields.size() == 1 && !VarIsArray(keyValues)) {
        values.push_back(keyValues);
    } else {
        if (!VarIsArray(keyValues) || size_t(keyValues.ArrayCount()) != fields.size())
            Error(QStringLiteral("One key value is needed for each key field"));
        for (int i = 0; i < keyValues.ArrayCount(); ++i)
            values.push_back(keyValues.ArrayItem(i));
    }
    for (size_t i = 0; i < fields.size(); ++i)
        values[i] = ToFieldStorage(fields[i]->DataType(), values[i], fields[i]->DisplayName());
    return values;
}

bool TDataSet::Locate(const QString &keyFields, const Variant &keyValues, TLocateOptions options) {
    CheckBrowseMode();
    const std::vector<TField *> fields = GetFieldList(keyFields);
    const std::vector<Variant> values = KeyValues(fields, keyValues);
    TBookmark found;
    if (!LocateRecord(fields, values, options, true, &found))
        return false;
    Fire(BeforeScroll);
    if (!found.isEmpty())
        InternalGotoBookmark(found);
    FBof = FEof = false;
    ScrollTo(true, false, false);
    Fire(AfterScroll);
    return true;
}

Variant TDataSet::Lookup(const QString &keyFields, const Variant &keyValues,
                         const QString &resultFields) {
    CheckBrowseMode();
    const std::vector<TField *> fields = GetFieldList(keyFields);
    const std::vector<TField *> results = GetFieldList(resultFields);
    const std::vector<Variant> values = KeyValues(fields, keyValues);
    TBookmark found;
    if (!LocateRecord(fields, values, 0, false, &found))
        return Variant(Null);
    // Read the result fields at the found record without moving the visible cursor.
    const TBookmark here = GetBookmark();
    const bool bof = FBof, eof = FEof;
    InternalGotoBookmark(found);
    CalculateFields();
    TVariantArray out;
    for (TField *f : results)
        out.append(f->Value());
    if (!here.isEmpty())
        InternalGotoBookmark(here);
    FBof = bof;
    FEof = eof;
    CalculateFields();
    return results.size() == 1 ? out.front() : VarArrayOf(out);
}

bool TDataSet::LocateRecord(const std::vector<TField *> &fields, const std::vector<Variant> &values,
                            TLocateOptions options, bool syncCursor, TBookmark *found) {
    // The generic walk: move through the rows; datasets that keep rows search them directly.
    if (FIsUniDirectional)
        Error(QStringLiteral("Operation not allowed on a unidirectional dataset"));
    const bool ci = options & LocateOption(TLocateOption::loCaseInsensitive);
    const bool partial = options & LocateOption(TLocateOption::loPartialKey);
    const TBookmark here = GetBookmark();
    const bool bof = FBof, eof = FEof;
    bool hit = false;
    for (bool has = CursorFirst(); has && !hit; has = CursorNext()) {
        hit = true;
        for (size_t i = 0; i < fields.size() && hit; ++i) {
            Variant v;
            if (!ReadFieldData(fields[i], v))
                v = Variant(Null);
            if (partial && IsTextFieldType(fields[i]->DataType()) && !VarIsClear(v) &&
                !VarIsClear(values[i]))
                hit = v.AsString().startsWith(values[i].AsString(),
                                              ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
            else
                hit = CompareFieldValues(fields[i]->DataType(), v, values[i], ci) == 0;
        }
        if (hit)
            *found = InternalGetBookmark();
    }
    if (!hit || !syncCursor) {
        if (!here.isEmpty())
            InternalGotoBookmark(here);
        FBof = bof;
        FEof = eof;
    }
    return hit;
}

bool TDataSet::InternalGotoBookmark(const TBookmark &) {
    return false;
}

// Bookmarks.

TBookmark TDataSet::GetBookmark() const {
    if (!Active() || IsEmpty() || FState == TDataSetState::dsInsert)
        return {};
    return InternalGetBookmark();
}

void TDataSet::GotoBookmark(const TBookmark &bookmark) {
    if (bookmark.isEmpty())
        return;
    CheckBrowseMode();
    Fire(BeforeScroll);
    if (!InternalGotoBookmark(bookmark))
        Error(QStringLiteral("Record not found"));
    FBof = FEof = false;
    ScrollTo(true, false, false);
    Fire(AfterScroll);
}

bool TDataSet::BookmarkValid(const TBookmark &) const {
    return false;
}

int TDataSet::CompareBookmarks(const TBookmark &a, const TBookmark &b) const {
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty() ? 0 : a.isEmpty() ? -1 : 1;
    return a < b ? -1 : b < a ? 1 : 0;
}

// Filters.

void TDataSet::CompileFilter(const QString &text, TFilterOptions options,
                             std::unique_ptr<TDBFilterExpression> &result) const {
    if (text.trimmed().isEmpty()) {
        result.reset();
        return;
    }
    auto resolve = [this](const QString &name, TFilterFieldRef &ref) {
        // Fields without a persistent field are still filterable through their definitions.
        if (const TField *f = FindField(name); f && f->FFieldNo > 0) {
            ref.Index = f->FFieldNo - 1;
            ref.Type = f->DataType();
            return true;
        }
        if (const TFieldDef *def = FFieldDefs.Find(name)) {
            ref.Index = def->FieldNo - 1;
            ref.Type = def->DataType;
            return true;
        }
        return false;
    };
    try {
        result = std::make_unique<TDBFilterExpression>(text, resolve, options);
    } catch (const EDatabaseError &e) {
        Error(e.Message());
    }
}

bool TDataSet::FilterRecord(const Variant *values) const {
    return !FFilterExpr || FFilterExpr->Evaluate(values);
}

void TDataSet::SetFilter(const QString &value) {
    ChangeFilter(value, FFiltered, FFilterOptions);
}

void TDataSet::SetFiltered(bool value) {
    if (value != FFiltered)
        ChangeFilter(FFilterText, value, FFilterOptions);
}

void TDataSet::SetFilterOptions(TFilterOptions value) {
    if (value != FFilterOptions)
        ChangeFilter(FFilterText, FFiltered, value);
}

// An open dataset that is or becomes filtered applies the change at once; a filter that does
// not compile leaves all three settings as they were.
void TDataSet::ChangeFilter(const QString &text, bool filtered, TFilterOptions options) {
    if (Active() && (filtered || FFiltered)) {
        CheckBrowseMode();
        std::unique_ptr<TDBFilterExpression> expr;
        if (filtered)
            CompileFilter(text, options, expr);
        FFilterText = text;
        FFiltered = filtered;
        FFilterOptions = options;
        FFilterExpr = std::move(expr);
        FilterChanged();
        ResetToFirst();
        return;
    }
    FFilterText = text;
    FFiltered = filtered;
    FFilterOptions = options;
}

// Notifications.

void TDataSet::DisableControls() {
    if (FDisableCount++ == 0)
        FEnableStatePending = false;
}

void TDataSet::EnableControls() {
    if (FDisableCount == 0 || --FDisableCount > 0)
        return;
    if (FEnableStatePending)
        SendEvent(TDataEvent::deUpdateState, nullptr);
    SendEvent(TDataEvent::deDataSetChange, nullptr);
}

void TDataSet::DataEvent(TDataEvent event, TField *field) {
    if (FDisableCount > 0) {
        // EnableControls tells the data sources once that everything changed.
        if (event == TDataEvent::deUpdateState)
            FEnableStatePending = true;
        return;
    }
    SendEvent(event, field);
}

void TDataSet::SendEvent(TDataEvent event, TField *field) {
    // Every scroll passes here, mostly with nobody listening.
    if (FDataSources.empty())
        return;
    const std::vector<TDataSource *> sources = FDataSources;
    for (TDataSource *source : sources)
        if (std::find(FDataSources.begin(), FDataSources.end(), source) != FDataSources.end())
            source->DataEvent(event, field);
}

void TDataSet::AddDataSource(TDataSource *source) {
    FDataSources.push_back(source);
}

void TDataSet::RemoveDataSource(TDataSource *source) {
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), source),
                       FDataSources.end());
}

// Provider support defaults.

void TDataSet::PSEndTransaction(bool) {}
void TDataSet::PSExecute() {
    Error(QStringLiteral("Operation not supported"));
}
int TDataSet::PSExecuteStatement(const QString &, TParams *) {
    Error(QStringLiteral("Operation not supported"));
}
void TDataSet::PSGetAttributes(QList<QPair<QString, Variant>> &) {}
QString TDataSet::PSGetCommandText() {
    return {};
}
TPSCommandType TDataSet::PSGetCommandType() {
    return TPSCommandType::ctUnknown;
}
QString TDataSet::PSGetDefaultOrder() {
    return {};
}
std::vector<TIndexDef> TDataSet::PSGetIndexDefs(TIndexOptions) {
    return {};
}
QString TDataSet::PSGetKeyFields() {
    QStringList keys;
    for (TField *f : FFields.FItems)
        if (f->HasProviderFlag(TProviderFlag::pfInKey))
            keys << f->FieldName();
    return keys.join(QLatin1Char(';'));
}
TParams *TDataSet::PSGetParams() {
    return nullptr;
}
QString TDataSet::PSGetQuoteChar() {
    return {};
}
QString TDataSet::PSGetTableName() {
    return {};
}
EUpdateError TDataSet::PSGetUpdateException(const Exception &error) {
    return EUpdateError(error.Message());
}
bool TDataSet::PSInTransaction() {
    return false;
}
bool TDataSet::PSIsSQLBased() {
    return false;
}
bool TDataSet::PSIsSQLSupported() {
    return false;
}
void TDataSet::PSReset() {
    if (Active()) {
        Close();
        Open();
    }
}
void TDataSet::PSSetCommandText(const QString &) {}
void TDataSet::PSSetParams(TParams *) {}
void TDataSet::PSStartTransaction() {}
bool TDataSet::PSUpdateRecord(TUpdateKind, const TDelta &, int) {
    return false;
}

// -- data sources -----------------------------------------------------------------------------

KV_BEGIN_CLASS(TDataSource, TComponent)
    .Property("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit)
    .Property("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled);
KV_END_CLASS

TDataSource::TDataSource(TComponent *owner)
    : TComponent(owner) {}

TDataSource::~TDataSource() {
    if (FDataSet)
        FDataSet->RemoveDataSource(this);
    FDataSet = nullptr;
    const std::vector<TDataLink *> links = FLinks;
    for (TDataLink *link : links) {
        link->FDataSource = nullptr;
        link->UpdateState();
    }
}

void TDataSource::SetDataSet(TDataSet *value) {
    if (value == FDataSet)
        return;
    if (FDataSet)
        FDataSet->RemoveDataSource(this);
    FDataSet = value;
    if (FDataSet)
        FDataSet->AddDataSource(this);
    NotifyState();
    for (TDataLink *link : std::vector<TDataLink *>(FLinks))
        link->DataEvent(TDataEvent::deDataSetChange, nullptr);
}

void TDataSource::SetEnabled(bool value) {
    if (value == FEnabled)
        return;
    FEnabled = value;
    NotifyState();
}

TDataSetState TDataSource::State() const {
    return FDataSet && FEnabled ? FDataSet->State() : TDataSetState::dsInactive;
}

void TDataSource::Edit() {
    if (FAutoEdit && FDataSet && State() == TDataSetState::dsBrowse)
        FDataSet->Edit();
}

bool TDataSource::IsLinkedTo(const TDataSet *dataSet) const {
    return dataSet && FDataSet == dataSet;
}

void TDataSource::NotifyState() {
    const TDataSetState state = State();
    if (state == FLastState)
        return;
    FLastState = state;
    for (TDataLink *link : std::vector<TDataLink *>(FLinks))
        link->UpdateState();
    if (OnStateChange)
        OnStateChange(this);
}

void TDataSource::DataEvent(TDataEvent event, TField *field) {
    if (event == TDataEvent::deUpdateState) {
        NotifyState();
        return;
    }
    if (State() == TDataSetState::dsInactive)
        return;
    for (TDataLink *link : std::vector<TDataLink *>(FLinks))
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
            link->DataEvent(event, field);
    switch (event) {
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
    case TDataEvent::deLayoutChange:
        if (OnDataChange)
            OnDataChange(this, event == TDataEvent::deFieldChange ? field : nullptr);
        break;
    case TDataEvent::deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(this);
        break;
    default:
        break;
    }
}

void TDataSource::AddLink(TDataLink *link) {
    FLinks.push_back(link);
}

void TDataSource::RemoveLink(TDataLink *link) {
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), link), FLinks.end());
}

TDataLink::TDataLink() = default;

TDataLink::~TDataLink() {
    if (FDataSource)
        FDataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource *value) {
    if (value == FDataSource)
        return;
    if (FDataSource)
        FDataSource->RemoveLink(this);
    FDataSource = value;
    if (FDataSource)
        FDataSource->AddLink(this);
    UpdateState();
}

TDataSet *TDataLink::DataSet() const {
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

bool TDataLink::Edit() {
    if (!FReadOnly && FDataSource)
        FDataSource->Edit();
    return FEditing;
}

void TDataLink::UpdateState() {
    const TDataSetState state = FDataSource ? FDataSource->State() : TDataSetState::dsInactive;
    const bool active = state != TDataSetState::dsInactive;
    if (active != FActive) {
        FActive = active;
        ActiveChanged();
    }
    const bool editing = IsEditState(state) && !FReadOnly;
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

void TDataLink::DataEvent(TDataEvent event, TField *field) {
    switch (event) {
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange:
        RecordChanged(field);
        break;
    case TDataEvent::deDataSetChange:
        DataSetChanged();
        break;
    case TDataEvent::deDataSetScroll:
        DataSetScrolled();
        break;
    case TDataEvent::deLayoutChange:
        LayoutChanged();
        break;
    case TDataEvent::deUpdateRecord:
        UpdateData();
        break;
    case TDataEvent::deCheckBrowseMode:
        CheckBrowseMode();
        break;
    default:
        break;
    }
}
