/*
 * Supplies the small shared steps of dataset code: edit mode, applying cached changes, WHERE
 * lines, copying a record, closing gaps in an order column and turning text into field values. No
 * state is kept between calls; what changes is the dataset passed in, with its cursor and edit
 * state, and the caller's flag in AddToSQLWhere. The text converters answer Null for empty text.
 */
#include "ZOLT.DB.Lib.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <vector>

TGUIDNotifier::~TGUIDNotifier() = default;

namespace {

// A type not listed here counts as copied, so a new field type takes part in CopyRecord unless it
// is added to the list.
bool CopiedType(TFieldType type) {
    switch (type) {
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftAutoInc:
    case TFieldType::ftBlob:
    case TFieldType::ftMemo:
    case TFieldType::ftGraphic:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftTypedBinary:
        return false;
    default:
        return true;
    }
}

// Requiring fkData leaves out calculated and lookup fields, whose values are derived rather than
// stored.
bool Copied(const TField *field) {
    return field->FieldKind() == TFieldKind::fkData && CopiedType(field->DataType());
}

} // namespace

bool ZOLTDBLib::IsInEditMode(TDataSet *DS) {
    return DS->State() == TDataSetState::dsEdit || DS->State() == TDataSetState::dsInsert;
}

void ZOLTDBLib::EditMode(TDataSet *DS) {
    if (!IsInEditMode(DS))
        DS->Edit();
}

void ZOLTDBLib::PostIfNeeded(TDataSet *DS) {
    if (IsInEditMode(DS))
        DS->Post();
}

void ZOLTDBLib::ApplyUpdates(TClientDataSet *ClientDS) {
    // Zero is the number of errors tolerated, so a single failing record is enough to raise.
    if (ClientDS->ApplyUpdates(0) > 0)
        throw Exception(ClientDS->Name() + QStringLiteral(": Could not post records!"));
}

// First must start as false. "A = 1" then "B = 2" give "WHERE A = 1" and "AND B = 2", with no
// blank or line break between them.
QString ZOLTDBLib::AddToSQLWhere(const QString &Condition, bool &First) {
    if (!First) {
        First = true;
        return QStringLiteral("WHERE ") + Condition;
    }
    return QStringLiteral("AND ") + Condition;
}

// Stops at the first null, so names after it are not looked up; an empty list answers false.
bool ZOLTDBLib::AnyFieldIsNull(TDataSet *DS, const QStringList &FieldNames) {
    for (const QString &name : FieldNames)
        if (DS->FieldByName(name)->IsNull())
            return true;
    return false;
}

void ZOLTDBLib::CopyRecord(TDataSet *DS) {
    if (IsInEditMode(DS))
        DS->Post();
    // Every field's value is kept, however many fields there are.
    std::vector<Variant> values(size_t(DS->FieldCount()));
    for (int i = 0; i < DS->FieldCount(); ++i)
        if (const TField *f = DS->Fields()[i]; Copied(f))
            values[size_t(i)] = f->Value();
    // Append leaves the source record, so the values had to be read before this.
    DS->Append();
    for (int i = 0; i < DS->FieldCount(); ++i)
        if (TField *f = DS->Fields()[i]; Copied(f))
            f->SetValue(values[size_t(i)]);
}

// Meant for after a removal: with FromOrderID 3, orders 1, 2, 4, 5 become 1, 2, 3, 4.
void ZOLTDBLib::UpdateDatasetOrdering(TDataSet *Dataset, const QString &OrderFieldName,
                                      int FromOrderID) {
    if (Dataset->IsEmpty())
        return;
    Dataset->DisableControls();
    TBookmark bookmark = Dataset->GetBookmark();
    try {
        TField *order = Dataset->FieldByName(OrderFieldName);
        Dataset->First();
        while (!Dataset->Eof()) {
            const int value = order->AsInteger();
            if (value > FromOrderID) {
                EditMode(Dataset);
                order->SetAsInteger(value - 1);
            }
            // Moving on also posts the edit made above, the last row's included.
            Dataset->Next();
        }
    } catch (...) {
        // A change that could not be posted is dropped, so going back cannot raise again.
        if (IsInEditMode(Dataset))
            Dataset->Cancel();
        if (Dataset->BookmarkValid(bookmark))
            Dataset->GotoBookmark(bookmark);
        Dataset->FreeBookmark(bookmark);
        Dataset->EnableControls();
        throw;
    }
    if (Dataset->BookmarkValid(bookmark))
        Dataset->GotoBookmark(bookmark);
    Dataset->FreeBookmark(bookmark);
    Dataset->EnableControls();
}

Variant ZOLTDBLib::StrOrNull(const QString &Value) {
    return Value.isEmpty() ? Variant(Null) : Variant(Value);
}

Variant ZOLTDBLib::DBStrOrNull(const QString &Value) {
    return StrOrNull(Value);
}

Variant ZOLTDBLib::StrToDateTimeOrNull(const QString &Value) {
    if (Value.isEmpty())
        return Variant(Null);
    const TDateTime d = StrToDateTime(Value);
    return d.Value() == 0.0 ? Variant(Null) : Variant(d);
}

Variant ZOLTDBLib::DBStrToDateTimeOrNull(const QString &Value) {
    return StrToDateTimeOrNull(Value);
}

Variant ZOLTDBLib::DBStrToFloatOrNull(const QString &Value) {
    return Value.isEmpty() ? Variant(Null) : Variant(StrToFloat(Value));
}

Variant ZOLTDBLib::DBStrToIntOrNull(const QString &Value) {
    return Value.isEmpty() ? Variant(Null) : Variant(StrToInt(Value));
}

// A genuine 0 becomes Null here, whereas DBStrToFloatOrNull keeps the text "0" as a number.
Variant ZOLTDBLib::DBFloatOrNull(double Value) {
    return Value == 0.0 ? Variant(Null) : Variant(Value);
}
