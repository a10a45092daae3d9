/*
 * Writes tables and deltas to a little-endian binary stream and reads them back, checking the
 * layout on the way. A stream is a 12-byte header followed by elements, each with a kind, a body
 * length, a name, a field list, a count and then rows or changes. The writer collects elements in
 * FBody between BeginElement and EndElement, and Finish puts the header in front. The reader
 * indexes the elements in its constructor and decodes one when it is asked for. TDADataStreamer
 * ties one writer or one reader to a TStream, from Initialize to Finalize.
 */
#include "DA/DADataStreamer.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBFilter.h"
#include "RTL/Streams.h"

#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>

#include <cstring>

KV_DEFINE_EXCEPTION(EDAException)
KV_DEFINE_EXCEPTION(EDAStreamError)

namespace {

// The frame of the stream (DA/README.md).
constexpr char StreamMagic[4] = {'K', 'V', 'D', 'S'};
constexpr std::uint8_t StreamVersion = 1;
// Four bytes of magic, one of version, three that must be zero and four of element count: 4 + 1 +
// 3 + 4 = 12.
constexpr int HeaderSize = 12;
constexpr std::uint8_t KindDataset = 1;
constexpr std::uint8_t KindDelta = 2;

constexpr std::uint8_t FlagInPrimaryKey = 0x01;
constexpr std::uint8_t FlagRequired = 0x02;
constexpr std::uint8_t FlagReadOnly = 0x04;
// GetFields refuses a flag byte with a bit outside this mask, so a new flag has to be added here
// as well as in PutFields and GetFields.
constexpr std::uint8_t KnownFieldFlags = FlagInPrimaryKey | FlagRequired | FlagReadOnly;

// Malformed input is reported through here as EDAStreamError; a call that cannot be served, such
// as one for an unknown name, throws EDAException instead.
[[noreturn]] void Invalid(const QString &detail) {
    throw EDAStreamError(QStringLiteral("Invalid data stream: %1").arg(detail));
}

// How a value of each type travels.
enum class TWire { Text, Int32, Int64, Float, Currency, DateTime, Boolean, Blob, Guid, None };

// The one table that decides the encoding: PutValue, AppendValue, DAFieldValue and NextField all
// ask it, so writing and reading agree. Moving a type to another group changes the bytes of its
// fields, and streams already stored would be misread.
TWire WireOf(TDADataType type) {
    switch (type) {
    case TDADataType::datString:
    case TDADataType::datMemo:
    case TDADataType::datWideString:
    case TDADataType::datWideMemo:
    case TDADataType::datXml:
        return TWire::Text;
    case TDADataType::datAutoInc:
    case TDADataType::datInteger:
    case TDADataType::datByte:
    case TDADataType::datShortInt:
    case TDADataType::datWord:
    case TDADataType::datSmallInt:
        return TWire::Int32;
    // A Cardinal goes up to 4294967295, past the signed 32-bit range, so it travels in 64 bits.
    case TDADataType::datLargeInt:
    case TDADataType::datLargeAutoInc:
    case TDADataType::datCardinal:
    case TDADataType::datLargeUInt:
        return TWire::Int64;
    case TDADataType::datFloat:
    case TDADataType::datSingleFloat:
        return TWire::Float;
    case TDADataType::datCurrency:
        return TWire::Currency;
    case TDADataType::datDateTime:
        return TWire::DateTime;
    case TDADataType::datBoolean:
        return TWire::Boolean;
    case TDADataType::datBlob:
        return TWire::Blob;
    case TDADataType::datGuid:
        return TWire::Guid;
    // Also catches numbers that are no TDADataType at all, since GetFields casts a raw byte to the
    // enum before it asks.
    default:
        return TWire::None;
    }
}

bool SupportedType(TDADataType type) {
    return WireOf(type) != TWire::None;
}

// -- writing ----------------------------------------------------------------------------------

template <class T> void Put(QByteArray &out, T value) {
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Overwrites bytes already in the buffer, for lengths and counts that are known only once the data
// behind them is written. Room of the same size must exist at that position.
template <class T> void PutAt(QByteArray &out, qint64 at, T value) {
    value = qToLittleEndian(value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

void PutDouble(QByteArray &out, double value) {
    // memcpy takes the bit pattern without breaking the aliasing rules, and as an integer it gets
    // the same byte order as the other numbers.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put<std::uint64_t>(out, bits);
}

void PutName(QByteArray &out, const QString &name) {
    const QByteArray utf8 = name.toUtf8();
    // The length has 16 bits and counts UTF-8 bytes, not characters: 30000 letters of two bytes
    // each make 60000 and fit, 40000 make 80000 and do not.
    if (utf8.size() > 0xFFFF)
        throw EDAException(
            QStringLiteral("The name '%1...' is too long for a data stream").arg(name.left(40)));
    Put<std::uint16_t>(out, std::uint16_t(utf8.size()));
    out.append(utf8);
}

// Room for `more` bytes without a reallocation per value: the buffer grows by doubling.
void Reserve(QByteArray &out, qint64 more) {
    // With a full buffer of 1000 bytes, 10 more need 1010, but 2000 are reserved, so the next
    // values find room without another copy of the buffer.
    const qint64 needed = out.size() + more;
    if (needed > out.capacity())
        out.reserve(qsizetype(std::max<qint64>(needed, out.capacity() * 2)));
}

// Straight into the buffer: no UTF-8 copy of each string.
void PutText(QByteArray &out, QStringView text) {
    const qint64 at = out.size();
    // A UTF-16 unit takes at most three bytes in UTF-8, and a surrogate pair four for its two
    // units, so three per unit are enough. For "abc" the buffer grows by 4 + 9 bytes, the encoder
    // fills 3 of the 9, and the rest is cut off again.
    Reserve(out, 4 + qint64(text.size()) * 3);
    out.resize(qsizetype(at + 4 + qint64(text.size()) * 3));
    QStringEncoder encoder(QStringEncoder::Utf8);
    // Taken after the resize, which may move the buffer.
    char *begin = out.data() + at + 4;
    char *end = encoder.appendToBuffer(begin, text);
    out.resize(qsizetype(end - out.constData()));
    PutAt<std::uint32_t>(out, at, std::uint32_t(end - begin));
}

void PutBytes(QByteArray &out, const QByteArray &bytes) {
    Put<std::uint32_t>(out, std::uint32_t(bytes.size()));
    out.append(bytes);
}

// Each field is a name, a type byte, a 32-bit size and a flag byte, in the order GetFields reads
// them. An unsupported type is refused here, before a row is written.
void PutFields(QByteArray &out, const std::vector<TDAFieldInfo> &fields) {
    if (fields.size() > 0xFFFF)
        throw EDAException(QStringLiteral("Too many fields for a data stream"));
    Put<std::uint16_t>(out, std::uint16_t(fields.size()));
    for (const TDAFieldInfo &f : fields) {
        if (!SupportedType(f.DataType))
            throw EDAException(QStringLiteral("Field '%1' of type %2 cannot be streamed")
                                   .arg(f.Name, DADataTypeName(f.DataType)));
        PutName(out, f.Name);
        // The enum's own number goes into the stream, so the numbers of TDADataType are part of
        // the format and must not be reassigned.
        Put<std::uint8_t>(out, std::uint8_t(f.DataType));
        Put<std::int32_t>(out, std::int32_t(f.Size));
        std::uint8_t flags = 0;
        if (f.InPrimaryKey)
            flags |= FlagInPrimaryKey;
        if (f.Required)
            flags |= FlagRequired;
        if (f.ReadOnly)
            flags |= FlagReadOnly;
        Put<std::uint8_t>(out, flags);
    }
}

// Takes values that are not null, since a null has only a flag and PutRow has already dealt with
// it. DAFieldValue first brings the value to the field's type, or throws with the field's name,
// before any byte of it is written.
void PutValue(QByteArray &out, const TDAFieldInfo &field, const Variant &given) {
    const Variant v = DAFieldValue(field.DataType, given, field.Name);
    switch (WireOf(field.DataType)) {
    case TWire::Text:
        PutText(out, v.AsString());
        break;
    case TWire::Int32:
        Put<std::int32_t>(out, v.AsInteger());
        break;
    case TWire::Int64:
        Put<std::int64_t>(out, v.AsInt64());
        break;
    case TWire::Float:
        PutDouble(out, v.AsDouble());
        break;
    case TWire::Currency:
        // The raw integer goes out and comes back through FromRaw, without a detour through a
        // double that could round it.
        Put<std::int64_t>(out, v.AsCurrency().Raw());
        break;
    case TWire::DateTime:
        PutDouble(out, v.AsDateTime().Value());
        break;
    case TWire::Boolean:
        Put<std::uint8_t>(out, v.AsBoolean() ? 1 : 0);
        break;
    case TWire::Blob:
        PutBytes(out, v.AsByteArray());
        break;
    case TWire::Guid:
        // No length is written, because AppendValue takes a fixed 16 bytes.
        out.append(v.AsGUID().ToBytes());
        break;
    case TWire::None:
        break;
    }
}

// A row starts with one bit per field, set when the value is null; only the other values follow.
// Ten fields need (10 + 7) / 8 = 2 bytes of flags, and a null in field 9 sets bit 1 of byte 1.
// values must point to as many variants as there are fields.
void PutRow(QByteArray &out, const std::vector<TDAFieldInfo> &fields, const Variant *values) {
    const size_t n = fields.size();
    const qint64 bitmapAt = out.size();
    out.append(qsizetype((n + 7) / 8), '\0');
    for (size_t i = 0; i < n; ++i) {
        if (VarIsClear(values[i])) {
            // The flags are reached by index and not through a pointer kept from above, because
            // PutValue may have moved the buffer.
            out[bitmapAt + qint64(i / 8)] = char(out[bitmapAt + qint64(i / 8)] | (1 << (i % 8)));
            continue;
        }
        PutValue(out, fields[i], values[i]);
    }
}

// -- reading ----------------------------------------------------------------------------------

class TCursor {
public:
    // The cursor stops at `to`, not at the end of the array, so one made for an element cannot run
    // into the next element. It keeps a bare pointer, so the data must outlive it.
    TCursor(const QByteArray &data, qint64 from, qint64 to)
        : FData(data.constData())
        , FPos(from)
        , FEnd(to) {}

    qint64 Position() const { return FPos; }
    qint64 Remaining() const { return FEnd - FPos; }

    // Every read passes this check, so truncated data raises an error before memory past FEnd is
    // touched. The result points into the data and is not a copy. size must not be negative, which
    // holds as the stored lengths are read as unsigned numbers.
    const char *Take(qint64 size) {
        if (size > Remaining())
            Invalid(QStringLiteral("unexpected end of data"));
        const char *p = FData + FPos;
        FPos += size;
        return p;
    }
    template <class T> T Get() {
        T value;
        // A number may start at any offset, and memcpy, unlike a cast pointer, does not need it to
        // be aligned.
        std::memcpy(&value, Take(sizeof value), sizeof value);
        return qFromLittleEndian(value);
    }
    double GetDouble() {
        const std::uint64_t bits = Get<std::uint64_t>();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Take would stop too, but could only say that the data ended; this error shows the length
    // that was too large.
    qint64 Length(qint64 length) {
        if (length > Remaining())
            Invalid(QStringLiteral("length %1 exceeds the data").arg(length));
        return length;
    }
    QString GetName() {
        const qint64 n = Length(Get<std::uint16_t>());
        return QString::fromUtf8(Take(n), n);
    }
    // Copies the bytes out, so the value does not depend on the stream's data afterwards.
    QByteArray GetBytes() {
        const qint64 n = Length(Get<std::uint32_t>());
        return QByteArray(Take(n), n);
    }
    QString GetText() {
        const qint64 n = Length(Get<std::uint32_t>());
        return QString::fromUtf8(Take(n), n);
    }

private:
    const char *FData;
    qint64 FPos;
    qint64 FEnd;
};

// Reads what PutFields wrote and checks each part before the field is accepted. Names that differ
// only in case count as duplicates, because FieldIndex ignores case and returns the first match,
// so a second one could not be reached by name.
std::vector<TDAFieldInfo> GetFields(TCursor &c) {
    const int count = c.Get<std::uint16_t>();
    std::vector<TDAFieldInfo> fields;
    // The count has 16 bits, so at most 65535 fields are reserved before the first one has been
    // checked.
    fields.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        TDAFieldInfo f;
        f.Name = c.GetName();
        if (f.Name.isEmpty())
            Invalid(QStringLiteral("field %1 has no name").arg(i));
        const int type = c.Get<std::uint8_t>();
        f.DataType = TDADataType(type);
        if (!SupportedType(f.DataType))
            Invalid(QStringLiteral("field type %1 of field '%2' is not supported")
                        .arg(type)
                        .arg(f.Name));
        f.Size = c.Get<std::int32_t>();
        if (f.Size < 0)
            Invalid(QStringLiteral("size %1 of field '%2'").arg(f.Size).arg(f.Name));
        const std::uint8_t flags = c.Get<std::uint8_t>();
        if (flags & ~KnownFieldFlags)
            Invalid(QStringLiteral("unknown flags %1 of field '%2'").arg(flags).arg(f.Name));
        f.InPrimaryKey = flags & FlagInPrimaryKey;
        f.Required = flags & FlagRequired;
        f.ReadOnly = flags & FlagReadOnly;
        for (const TDAFieldInfo &other : fields)
            if (other.Name.compare(f.Name, Qt::CaseInsensitive) == 0)
                Invalid(QStringLiteral("duplicate field '%1'").arg(f.Name));
        fields.push_back(std::move(f));
    }
    return fields;
}

// Appends the value, made in its place: a row holds thousands of them.
void AppendValue(TCursor &c, const TDAFieldInfo &field, TDARow &row) {
    // Each case must consume exactly the bytes PutValue writes for the same wire form. One byte
    // more or less would shift the values after it.
    switch (WireOf(field.DataType)) {
    case TWire::Text:
        row.emplace_back(c.GetText());
        return;
    case TWire::Int32:
        row.emplace_back(c.Get<std::int32_t>());
        return;
    case TWire::Int64:
        row.emplace_back(c.Get<std::int64_t>());
        return;
    case TWire::Float:
        row.emplace_back(c.GetDouble());
        return;
    case TWire::Currency:
        row.emplace_back(Currency::FromRaw(c.Get<std::int64_t>()));
        return;
    case TWire::DateTime:
        row.emplace_back(TDateTime(c.GetDouble()));
        return;
    case TWire::Boolean: {
        // The writer puts only 0 or 1 here, so another byte shows that the data is damaged.
        const std::uint8_t b = c.Get<std::uint8_t>();
        if (b > 1)
            Invalid(QStringLiteral("bad Boolean value %1 in field '%2'").arg(b).arg(field.Name));
        row.emplace_back(b == 1);
        return;
    }
    case TWire::Blob:
        row.emplace_back(c.GetBytes());
        return;
    case TWire::Guid:
        row.emplace_back(TGUID::FromBytes(QByteArray(c.Take(16), 16)));
        return;
    case TWire::None:
        break;
    }
    // Not reached for fields that came through GetFields, which refuses types without a wire form.
    // It keeps the row at one variant per field all the same.
    row.emplace_back(Null);
}

// Fills the row with one variant per field, in field order. It is emptied first, which matters for
// a delta change, whose constructor has already filled both value lists with nulls.
void GetRow(TCursor &c, const std::vector<TDAFieldInfo> &fields, TDARow &row) {
    const size_t n = fields.size();
    // This pointer stays good while the values are read, since Take only moves the position.
    const char *bitmap = c.Take(qint64((n + 7) / 8));
    row.clear();
    row.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if ((std::uint8_t(bitmap[i / 8]) >> (i % 8)) & 1)
            row.emplace_back(Null);
        else
            AppendValue(c, fields[i], row);
    }
    // Bits past the last field are zero in a stream we wrote.
    if (n % 8 && (std::uint8_t(bitmap[n / 8]) >> (n % 8)))
        Invalid(QStringLiteral("bad null flags"));
}

// Rows need at least their null flags; refuse counts the data cannot hold before reserving.
std::uint32_t GetCount(TCursor &c, qint64 minSize, const QString &what) {
    // With 10 fields a row has at least 2 bytes of flags, so 100 remaining bytes allow 50 rows and
    // a count of 51 is refused.
    const std::uint32_t count = c.Get<std::uint32_t>();
    if (minSize > 0 && qint64(count) > c.Remaining() / minSize)
        Invalid(QStringLiteral("%1 count %2 exceeds the data").arg(what).arg(count));
    // Rows without fields would take no bytes, so the data could not limit their number; only zero
    // is accepted.
    if (minSize == 0 && count > 0)
        Invalid(QStringLiteral("%1 count %2 without fields").arg(what).arg(count));
    return count;
}

// Names of fields, datasets and deltas all match without regard to case.
bool SameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// -- types ------------------------------------------------------------------------------------

TFieldType DADataTypeToFieldType(TDADataType type) {
    // DAFieldValue uses this to choose the storage a value is converted to. Several types share a
    // field type, so the way back can end elsewhere: datByte becomes ftSmallint, and
    // FieldTypeToDADataType turns that into datSmallInt.
    switch (type) {
    case TDADataType::datString:
        return TFieldType::ftString;
    case TDADataType::datWideString:
        return TFieldType::ftWideString;
    case TDADataType::datMemo:
        return TFieldType::ftMemo;
    case TDADataType::datWideMemo:
    case TDADataType::datXml:
        return TFieldType::ftWideMemo;
    case TDADataType::datAutoInc:
        return TFieldType::ftAutoInc;
    case TDADataType::datInteger:
        return TFieldType::ftInteger;
    // A signed 16-bit field holds the ranges of these types; a Word goes up to 65535 and keeps a
    // field type of its own.
    case TDADataType::datByte:
    case TDADataType::datShortInt:
    case TDADataType::datSmallInt:
        return TFieldType::ftSmallint;
    case TDADataType::datWord:
        return TFieldType::ftWord;
    case TDADataType::datLargeInt:
    case TDADataType::datLargeAutoInc:
    case TDADataType::datCardinal:
    case TDADataType::datLargeUInt:
        return TFieldType::ftLargeint;
    case TDADataType::datFloat:
    case TDADataType::datSingleFloat:
        return TFieldType::ftFloat;
    case TDADataType::datCurrency:
        return TFieldType::ftCurrency;
    case TDADataType::datDateTime:
        return TFieldType::ftDateTime;
    case TDADataType::datBoolean:
        return TFieldType::ftBoolean;
    case TDADataType::datBlob:
        return TFieldType::ftBlob;
    case TDADataType::datGuid:
        return TFieldType::ftGuid;
    default:
        throw EDAException(
            QStringLiteral("Data type %1 is not supported").arg(DADataTypeName(type)));
    }
}

// Picks the type under which a dataset's field travels. Related kinds are folded together, so a
// reader cannot tell an ftDate from an ftDateTime, or an ftGraphic from an ftBlob. A type that is
// not listed throws, and WriteDataset asks before it opens the element, so nothing of that table
// is written.
TDADataType FieldTypeToDADataType(TFieldType type) {
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
        return TDADataType::datString;
    case TFieldType::ftWideString:
    case TFieldType::ftFixedWideChar:
        return TDADataType::datWideString;
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
        return TDADataType::datMemo;
    case TFieldType::ftWideMemo:
        return TDADataType::datWideMemo;
    case TFieldType::ftAutoInc:
        return TDADataType::datAutoInc;
    case TFieldType::ftInteger:
        return TDADataType::datInteger;
    case TFieldType::ftSmallint:
        return TDADataType::datSmallInt;
    case TFieldType::ftWord:
        return TDADataType::datWord;
    case TFieldType::ftLargeint:
        return TDADataType::datLargeInt;
    case TFieldType::ftFloat:
        return TDADataType::datFloat;
    case TFieldType::ftCurrency:
    // BCD values travel as Currency, so the limits of Currency apply to them.
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
        return TDADataType::datCurrency;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
        return TDADataType::datDateTime;
    case TFieldType::ftBoolean:
        return TDADataType::datBoolean;
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftTypedBinary:
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
    case TFieldType::ftOraBlob:
        return TDADataType::datBlob;
    case TFieldType::ftGuid:
        return TDADataType::datGuid;
    default:
        throw EDAException(
            QStringLiteral("Field type %1 has no Data Abstract type").arg(FieldTypeName(type)));
    }
}

// Brings a value to the form a field of this type stores. An empty value becomes Null whatever the
// type, since the type is looked at only afterwards. Values already in the right form are returned
// unchanged, which spares the usual case a conversion; the others go through ToFieldStorage. A
// failed conversion is reported as EDAException with the value and the field's name.
Variant DAFieldValue(TDADataType type, const Variant &value, const QString &fieldName) {
    if (VarIsClear(value))
        return Variant(Null);
    try {
        switch (WireOf(type)) {
        case TWire::Text:
            return VarIsStr(value) ? value : Variant(value.AsString());
        case TWire::Int32:
            if (value.VarType() == varInteger)
                return value;
            break;
        case TWire::Int64:
            if (value.VarType() == varInt64)
                return value;
            break;
        case TWire::Float:
            if (value.VarType() == varDouble)
                return value;
            break;
        case TWire::Guid:
            // A GUID may be given as text, which is parsed here; text that cannot be parsed ends
            // in the error with the field's name below.
            return Variant(VarIsStr(value) ? TGUID::FromString(value.AsString()) : value.AsGUID());
        case TWire::None:
            throw EDAException(
                QStringLiteral("Data type %1 is not supported").arg(DADataTypeName(type)));
        // Currency, DateTime, Boolean and Blob have no shortcut and go through the conversion
        // below.
        default:
            break;
        }
        return ToFieldStorage(DADataTypeToFieldType(type), value, fieldName);
    } catch (const EDAException &) {
        // Passed on first, so that the message about an unsupported type is not replaced by the
        // general one below.
        throw;
    } catch (const Exception &) {
        throw EDAException(QStringLiteral("'%1' is not a valid value for field '%2'")
                               .arg(VarToStr(value), fieldName));
    }
}

// Returns -1 for an unknown name. The search is linear, so in a loop over rows it pays to look the
// position up once, outside the loop.
int TDAStreamedDataset::FieldIndex(const QString &name) const {
    for (size_t i = 0; i < Fields.size(); ++i)
        if (SameName(Fields[i].Name, name))
            return int(i);
    return -1;
}

// -- deltas -----------------------------------------------------------------------------------

TDADeltaChange::TDADeltaChange(const TDADelta *delta, TDAChangeType changeType, std::int64_t recID)
    : FDelta(delta)
    , FChangeType(changeType)
    , FRecID(recID)
    , FOldValues(delta->Fields().size(), Variant(Null))
    , FNewValues(delta->Fields().size(), Variant(Null)) {}

// The accessors by name find the position through the delta, to which the change keeps a pointer,
// so a change must not outlive its delta. An unknown name throws before a list is indexed. Both
// lists have one entry per field from the start, Null until set.
Variant TDADeltaChange::OldValueByName(const QString &fieldName) const {
    return FOldValues[size_t(FDelta->CheckedFieldIndex(fieldName))];
}

Variant TDADeltaChange::NewValueByName(const QString &fieldName) const {
    return FNewValues[size_t(FDelta->CheckedFieldIndex(fieldName))];
}

// The value is stored as given; it is converted to the field's type, or refused, only when
// PutValue writes it.
void TDADeltaChange::SetOldValueByName(const QString &fieldName, const Variant &value) {
    FOldValues[size_t(FDelta->CheckedFieldIndex(fieldName))] = value;
}

void TDADeltaChange::SetNewValueByName(const QString &fieldName, const Variant &value) {
    FNewValues[size_t(FDelta->CheckedFieldIndex(fieldName))] = value;
}

// The field list has to be complete before the first Add, because each change sizes its value
// lists by it.
TDADelta::TDADelta(const QString &logicalName, std::vector<TDAFieldInfo> fields)
    : FLogicalName(logicalName)
    , FFields(std::move(fields)) {}

TDADelta::~TDADelta() = default;

int TDADelta::FieldIndex(const QString &name) const {
    for (size_t i = 0; i < FFields.size(); ++i)
        if (SameName(FFields[i].Name, name))
            return int(i);
    return -1;
}

// For callers that use the result as an index straight away: it is never negative, since a missing
// name throws.
int TDADelta::CheckedFieldIndex(const QString &name) const {
    const int i = FieldIndex(name);
    if (i < 0)
        throw EDAException(
            QStringLiteral("Field '%1' not found in the delta of '%2'").arg(name, FLogicalName));
    return i;
}

// The delta owns the change. It is held by a unique_ptr, so the returned reference stays valid
// when later calls make the vector grow.
TDADeltaChange &TDADelta::Add(TDAChangeType changeType, std::int64_t recID) {
    FChanges.push_back(std::make_unique<TDADeltaChange>(this, changeType, recID));
    return *FChanges.back();
}

// Counted anew on each call, because the status of a change can be set after it was added.
int TDADelta::FailedCount() const {
    int n = 0;
    for (const auto &c : FChanges)
        if (c->Status() == TDAChangeStatus::csFailed)
            ++n;
    return n;
}

// -- the writer -------------------------------------------------------------------------------

TDAStreamWriter::TDAStreamWriter() = default;
TDAStreamWriter::~TDAStreamWriter() = default;

// Opens an element; elements do not nest, and FElementStart is the position of the open one, or -1
// after EndElement. The copy of the field list in FFields is what the rows that follow are encoded
// and checked by.
void TDAStreamWriter::BeginElement(std::uint8_t kind, const QString &name,
                                   const std::vector<TDAFieldInfo> &fields) {
    if (FElementStart >= 0)
        throw EDAException(QStringLiteral("A data stream element is still open"));
    // The header stores the count in 32 bits, and one more would wrap it to 0.
    if (FCount == 0xFFFFFFFFu)
        throw EDAException(QStringLiteral("Too many elements for a data stream"));
    FElementStart = FBody.size();
    Put<std::uint8_t>(FBody, kind);
    Put<std::uint32_t>(FBody, 0); // the body length, set by EndElement
    PutName(FBody, name);
    PutFields(FBody, fields);
    FFields = fields;
}

void TDAStreamWriter::EndElement() {
    // The kind byte and the four length bytes are not part of the body. An element that starts at
    // 100 in a body of 150 bytes has the length 150 - 100 - 5 = 45, stored at 101.
    const qint64 length = FBody.size() - FElementStart - 5;
    if (length > 0xFFFFFFFFLL)
        throw EDAException(QStringLiteral("A data stream element is over 4 GB"));
    PutAt<std::uint32_t>(FBody, FElementStart + 1, std::uint32_t(length));
    FElementStart = -1;
    ++FCount;
}

// The number of rows is not known yet, so a zero is written and its place kept in FRowCountAt for
// EndDataset. That position also tells the row methods that a table is open. BeginElement comes
// first, as it throws when another element is open, before the position and count of that one are
// overwritten.
void TDAStreamWriter::BeginDataset(const QString &name, const std::vector<TDAFieldInfo> &fields) {
    BeginElement(KindDataset, name, fields);
    FRowCountAt = FBody.size();
    FRowCount = 0;
    Put<std::uint32_t>(FBody, 0);
}

void TDAStreamWriter::AppendRow(const Variant *values) {
    // Such a row would take no bytes, and the reader's GetCount refuses a row count without
    // fields.
    if (FFields.empty())
        throw EDAException(QStringLiteral("A table without fields has no rows"));
    PutRow(FBody, FFields, values);
}

// Writes a whole row or leaves the body as it was. A value that cannot be converted throws halfway
// through, and without the truncation the bytes before it would be read as the start of the next
// row. The count goes up only on success, so the caller can catch the error and go on with another
// row.
void TDAStreamWriter::WriteRow(const Variant *values) {
    if (FRowCountAt < 0)
        throw EDAException(QStringLiteral("No table is being written"));
    // A row begun with BeginRow and never ended is given up, as its bytes would otherwise stand
    // uncounted in front of this one.
    if (FRowStart >= 0)
        DropRow();
    const qint64 rollback = FBody.size();
    try {
        AppendRow(values);
    } catch (...) {
        FBody.truncate(rollback);
        throw;
    }
    ++FRowCount;
}

// Starts a row given value by value: BeginRow, one Add call per field in field order, then EndRow.
// Unlike WriteRow, this way converts nothing, so each call must fit its field's wire form. The
// null flags go in first as zeros, and AddNull sets bits in them later.
void TDAStreamWriter::BeginRow() {
    if (FRowCountAt < 0)
        throw EDAException(QStringLiteral("No table is being written"));
    if (FFields.empty())
        throw EDAException(QStringLiteral("A table without fields has no rows"));
    if (FRowStart >= 0)
        DropRow();
    FRowStart = FBody.size();
    FRowField = 0;
    FBody.append(qsizetype((FFields.size() + 7) / 8), '\0');
}

// Cuts the body back to where the row began. After that the table is still open and takes a new
// row, but further Add calls fail until the next BeginRow.
void TDAStreamWriter::DropRow() {
    FBody.truncate(qsizetype(FRowStart));
    FRowStart = -1;
}

// Checks the coming value against the next field and moves on; the Add methods call it before they
// write, so a refused value leaves no bytes. wire is a TWire number, or -1 for a null, which any
// field takes, even a required one. AddInt32 fits a datByte field, whose wire form is Int32, but
// not a datLargeInt field, which travels as Int64.
void TDAStreamWriter::NextField(int wire) {
    if (FRowStart < 0)
        throw EDAException(QStringLiteral("No row is being written"));
    if (size_t(FRowField) >= FFields.size()) {
        DropRow();
        throw EDAException(QStringLiteral("The row has more values than fields"));
    }
    const TDAFieldInfo &f = FFields[size_t(FRowField)];
    if (wire >= 0 && int(WireOf(f.DataType)) != wire) {
        DropRow();
        throw EDAException(QStringLiteral("Field '%1' of type %2 cannot take that value")
                               .arg(f.Name, DADataTypeName(f.DataType)));
    }
    ++FRowField;
}

void TDAStreamWriter::AddNull() {
    NextField(-1);
    // NextField has already moved on, so the null belongs to the field before FRowField. For field
    // 10 this sets bit 10 % 8 = 2 of flag byte 10 / 8 = 1, and no value bytes follow.
    const int i = FRowField - 1;
    char &flags = FBody[qsizetype(FRowStart + i / 8)];
    flags = char(flags | (1 << (i % 8)));
}

void TDAStreamWriter::AddText(QStringView value) {
    NextField(int(TWire::Text));
    PutText(FBody, value);
}

// For text that is UTF-8 already: it saves the way through UTF-16. size counts bytes, and data
// must hold valid UTF-8, since the reader decodes it as such.
void TDAStreamWriter::AddTextUtf8(const char *data, qint64 size) {
    NextField(int(TWire::Text));
    if (size < 0 || size > 0xFFFFFFFFLL)
        throw EDAException(QStringLiteral("A text of %1 bytes cannot be streamed").arg(size));
    Reserve(FBody, 4 + size);
    Put<std::uint32_t>(FBody, std::uint32_t(size));
    FBody.append(data, qsizetype(size));
}

// This and the other typed Add methods write the same bytes as the matching case of PutValue, so
// rows made either way can be mixed in one table.
void TDAStreamWriter::AddInt32(qint32 value) {
    NextField(int(TWire::Int32));
    Put<std::int32_t>(FBody, value);
}

void TDAStreamWriter::AddInt64(qint64 value) {
    NextField(int(TWire::Int64));
    Put<std::int64_t>(FBody, value);
}

// A datSingleFloat field takes this call as well and also travels as eight bytes.
void TDAStreamWriter::AddDouble(double value) {
    NextField(int(TWire::Float));
    PutDouble(FBody, value);
}

void TDAStreamWriter::AddCurrency(Currency value) {
    NextField(int(TWire::Currency));
    Put<std::int64_t>(FBody, value.Raw());
}

void TDAStreamWriter::AddDateTime(TDateTime value) {
    NextField(int(TWire::DateTime));
    PutDouble(FBody, value.Value());
}

void TDAStreamWriter::AddBoolean(bool value) {
    NextField(int(TWire::Boolean));
    Put<std::uint8_t>(FBody, value ? 1 : 0);
}

void TDAStreamWriter::AddBytes(const QByteArray &value) {
    NextField(int(TWire::Blob));
    PutBytes(FBody, value);
}

void TDAStreamWriter::AddGuid(const TGUID &value) {
    NextField(int(TWire::Guid));
    FBody.append(value.ToBytes());
}

// Only a complete row is kept: after 3 values for 4 fields the row is taken back and an error
// thrown. Resetting FRowStart is what makes the row final, as the methods that drop an open row
// then no longer see one.
void TDAStreamWriter::EndRow() {
    if (FRowStart < 0)
        throw EDAException(QStringLiteral("No row is being written"));
    if (size_t(FRowField) != FFields.size()) {
        DropRow();
        throw EDAException(QStringLiteral("The row has fewer values than fields"));
    }
    FRowStart = -1;
    ++FRowCount;
}

// Fills in the row count and closes the element. An unfinished row is dropped first, so the body
// holds just the rows that were counted. It has to come before the next element or Finish, which
// refuse to start while one is open.
void TDAStreamWriter::EndDataset() {
    if (FRowCountAt < 0)
        throw EDAException(QStringLiteral("No table is being written"));
    if (FRowStart >= 0)
        DropRow();
    PutAt<std::uint32_t>(FBody, FRowCountAt, FRowCount);
    FRowCountAt = -1;
    EndElement();
}

void TDAStreamWriter::WriteDataset(const TDAStreamedDataset &data) {
    BeginDataset(data.Name, data.Fields);
    for (const TDARow &row : data.Rows) {
        // WriteRow gets a bare pointer and reads one value per field, so a shorter row would be
        // read past its end.
        if (row.size() != data.Fields.size())
            throw EDAException(QStringLiteral("A row of '%1' has %2 values for %3 fields")
                                   .arg(data.Name)
                                   .arg(row.size())
                                   .arg(data.Fields.size()));
        WriteRow(row.data());
    }
    EndDataset();
}

// Writes the data fields of a dataset and at most maxRows rows; a negative maxRows means all rows,
// and 0 writes the fields alone. A closed source is opened and stays open.
void TDAStreamWriter::WriteDataset(TDataSet &source, const QString &name, int maxRows) {
    if (!source.Active())
        source.Open();
    std::vector<TField *> fields;
    std::vector<TDAFieldInfo> infos;
    for (TField *f : source.Fields()) {
        // Calculated and lookup fields, for example, are left out. infos and fields grow together,
        // so the same position means the same field in both.
        if (f->FieldKind() != TFieldKind::fkData)
            continue;
        TDAFieldInfo info;
        info.Name = f->FieldName();
        info.DataType = FieldTypeToDADataType(f->DataType());
        info.Size = IsTextFieldType(f->DataType()) ? f->Size() : 0;
        info.InPrimaryKey = f->HasProviderFlag(TProviderFlag::pfInKey);
        info.Required = f->Required();
        info.ReadOnly = f->ReadOnly();
        infos.push_back(info);
        fields.push_back(f);
    }
    BeginDataset(name, infos);
    // One buffer serves the whole table, since WriteRow has encoded the values before the next row
    // overwrites them.
    TDARow row(fields.size());
    // Rows are read by number where the dataset allows it. Otherwise the cursor is walked from the
    // first record and ends on the first one not written, or at the end.
    if (source.CanReadRows()) {
        const int n = maxRows < 0 ? source.RowCount() : std::min(maxRows, source.RowCount());
        for (int r = 0; r < n; ++r) {
            for (size_t i = 0; i < fields.size(); ++i)
                row[i] = source.RowValue(r, fields[i]);
            WriteRow(row.data());
        }
    } else {
        source.First();
        for (int r = 0; !source.Eof() && (maxRows < 0 || r < maxRows); ++r) {
            for (size_t i = 0; i < fields.size(); ++i)
                row[i] = fields[i]->Value();
            WriteRow(row.data());
            source.Next();
        }
    }
    EndDataset();
}

// A change is its type, status, record ID and message, then the rows that apply: an insert has
// only new values, a delete only old ones, an update both with the old ones first. ReadDeltaAt
// relies on this order. The count is known beforehand, so no placeholder is needed.
void TDAStreamWriter::WriteDelta(const TDADelta &delta) {
    BeginElement(KindDelta, delta.LogicalName(), delta.Fields());
    Put<std::uint32_t>(FBody, std::uint32_t(delta.Count()));
    for (int i = 0; i < delta.Count(); ++i) {
        const TDADeltaChange &c = delta.Changes(i);
        Put<std::uint8_t>(FBody, std::uint8_t(c.ChangeType()));
        Put<std::uint8_t>(FBody, std::uint8_t(c.Status()));
        Put<std::int64_t>(FBody, c.RecID());
        PutText(FBody, c.Message());
        if (c.ChangeType() != TDAChangeType::ctInsert)
            PutRow(FBody, delta.Fields(), c.OldValues().data());
        if (c.ChangeType() != TDAChangeType::ctDelete)
            PutRow(FBody, delta.Fields(), c.NewValues().data());
    }
    EndElement();
}

// Puts the header in front of the collected elements and empties the writer, which can then build
// another stream. An open element is refused, because its length is still the zero of
// BeginElement.
QByteArray TDAStreamWriter::Finish() {
    if (FElementStart >= 0)
        throw EDAException(QStringLiteral("A data stream element is still open"));
    QByteArray out;
    out.reserve(HeaderSize + FBody.size());
    out.append(StreamMagic, 4);
    Put<std::uint8_t>(out, StreamVersion);
    // The reader treats these three bytes as flags and refuses a stream in which they are not
    // zero.
    Put<std::uint8_t>(out, 0);
    Put<std::uint16_t>(out, 0);
    Put<std::uint32_t>(out, FCount);
    out.append(FBody);
    FBody.clear();
    FCount = 0;
    return out;
}

// -- the reader -------------------------------------------------------------------------------

TDAStreamReader::TDAStreamReader(const QByteArray &data)
    : FData(data) {
    // Checks the header and finds the elements by going from length to length, without decoding
    // fields or rows. Damage inside a table therefore shows only when that table is read. The
    // offsets kept in FElements refer to FData.
    TCursor c(FData, 0, FData.size());
    // The size is tested first, since memcmp reads four bytes however short the array is.
    if (FData.size() < 4 || std::memcmp(FData.constData(), StreamMagic, 4) != 0)
        Invalid(QStringLiteral("not a data stream"));
    c.Take(4);
    const int version = c.Get<std::uint8_t>();
    if (version != StreamVersion)
        Invalid(QStringLiteral("version %1 is not supported").arg(version));
    if (c.Get<std::uint8_t>() != 0 || c.Get<std::uint16_t>() != 0)
        Invalid(QStringLiteral("unknown flags in the header"));
    // An element takes at least its kind, length, name length and field count.
    const std::uint32_t count = GetCount(c, 9, QStringLiteral("element"));
    FElements.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Element e;
        e.Kind = c.Get<std::uint8_t>();
        if (e.Kind != KindDataset && e.Kind != KindDelta)
            Invalid(QStringLiteral("unknown element kind %1").arg(e.Kind));
        const qint64 length = c.Length(c.Get<std::uint32_t>());
        e.End = c.Position() + length;
        // This second cursor ends with the element, so a wrong name length cannot reach into the
        // next one. Offset is then the place of the field list, and the outer cursor skips the
        // whole body regardless of how much was read here.
        TCursor body(FData, c.Position(), e.End);
        e.Name = body.GetName();
        e.Offset = body.Position();
        c.Take(length);
        FElements.push_back(std::move(e));
    }
    // The element count and the lengths must account for the data to the last byte.
    if (c.Remaining() != 0)
        Invalid(QStringLiteral("%1 bytes after the last element").arg(c.Remaining()));
}

TDAStreamReader::~TDAStreamReader() = default;

QStringList TDAStreamReader::DatasetNames() const {
    QStringList names;
    for (const Element &e : FElements)
        if (e.Kind == KindDataset)
            names << e.Name;
    return names;
}

QStringList TDAStreamReader::DeltaNames() const {
    QStringList names;
    for (const Element &e : FElements)
        if (e.Kind == KindDelta)
            names << e.Name;
    return names;
}

// The kind is compared too, so a dataset and a delta may share a name. Of two elements with the
// same kind and name the first in the stream is found. The result points into FElements, or is
// null when nothing matches.
const TDAStreamReader::Element *TDAStreamReader::Find(std::uint8_t kind,
                                                      const QString &name) const {
    for (const Element &e : FElements)
        if (e.Kind == kind && SameName(e.Name, name))
            return &e;
    return nullptr;
}

bool TDAStreamReader::HasDataset(const QString &name) const {
    return Find(KindDataset, name) != nullptr;
}

bool TDAStreamReader::HasDelta(const QString &name) const {
    return Find(KindDelta, name) != nullptr;
}

// Decodes the element again on each call, so keep the result when it is needed more than once.
TDAStreamedDataset TDAStreamReader::ReadDataset(const QString &name) const {
    const Element *e = Find(KindDataset, name);
    if (!e)
        throw EDAException(QStringLiteral("Dataset '%1' not found in the data stream").arg(name));
    return ReadDatasetAt(*e);
}

std::unique_ptr<TDADelta> TDAStreamReader::ReadDelta(const QString &name) const {
    const Element *e = Find(KindDelta, name);
    if (!e)
        throw EDAException(QStringLiteral("Delta '%1' not found in the data stream").arg(name));
    return ReadDeltaAt(*e);
}

// Goes through the elements themselves and not by name, so deltas that share a name are all
// returned, in stream order.
std::vector<std::unique_ptr<TDADelta>> TDAStreamReader::ReadDeltas() const {
    std::vector<std::unique_ptr<TDADelta>> deltas;
    for (const Element &e : FElements)
        if (e.Kind == KindDelta)
            deltas.push_back(ReadDeltaAt(e));
    return deltas;
}

TDAStreamedDataset TDAStreamReader::ReadDatasetAt(const Element &element) const {
    TCursor c(FData, element.Offset, element.End);
    TDAStreamedDataset data;
    data.Name = element.Name;
    data.Fields = GetFields(c);
    // The null flags are the least a row can take: 1 byte for 5 fields, 2 for 10. Without fields
    // this is 0, and GetCount then accepts only a table without rows.
    const qint64 rowSize = qint64((data.Fields.size() + 7) / 8);
    const std::uint32_t rows = GetCount(c, rowSize, QStringLiteral("row"));
    // The count has been checked against the remaining bytes, so a small stream cannot ask for
    // billions of rows here.
    data.Rows.resize(rows);
    for (TDARow &row : data.Rows)
        GetRow(c, data.Fields, row);
    // The rows must use up the element exactly; bytes left over mean that its count, fields and
    // rows do not belong together.
    if (c.Remaining() != 0)
        Invalid(QStringLiteral("%1 bytes left over in '%2'").arg(c.Remaining()).arg(element.Name));
    return data;
}

std::unique_ptr<TDADelta> TDAStreamReader::ReadDeltaAt(const Element &element) const {
    TCursor c(FData, element.Offset, element.End);
    auto delta = std::make_unique<TDADelta>(element.Name, GetFields(c));
    // The fixed part of a change is 1 + 1 + 8 + 4 = 14 bytes. With 10 fields a change then needs
    // at least 14 + 2 = 16, so 160 remaining bytes allow 10 changes.
    const qint64 rowSize = qint64((delta->Fields().size() + 7) / 8);
    // Type, status, record ID, message length and one row.
    const std::uint32_t count = GetCount(c, 14 + rowSize, QStringLiteral("change"));
    for (std::uint32_t i = 0; i < count; ++i) {
        const int type = c.Get<std::uint8_t>();
        // Checked as a number before the cast. This test and the one for the status take ctDelete
        // and csFailed as the highest values of their enums; a value added behind them has to be
        // used here instead.
        if (type > int(TDAChangeType::ctDelete))
            Invalid(QStringLiteral("unknown change type %1").arg(type));
        const int status = c.Get<std::uint8_t>();
        if (status > int(TDAChangeStatus::csFailed))
            Invalid(QStringLiteral("unknown change status %1").arg(status));
        // If a later read throws, the delta is destroyed with its unique_ptr, and the caller never
        // gets one that is half filled.
        TDADeltaChange &change = delta->Add(TDAChangeType(type), c.Get<std::int64_t>());
        change.SetStatus(TDAChangeStatus(status));
        change.SetMessage(c.GetText());
        // A side that is not in the stream keeps the nulls given by the constructor of the change.
        if (change.ChangeType() != TDAChangeType::ctInsert)
            GetRow(c, delta->Fields(), change.OldValues());
        if (change.ChangeType() != TDAChangeType::ctDelete)
            GetRow(c, delta->Fields(), change.NewValues());
    }
    if (c.Remaining() != 0)
        Invalid(QStringLiteral("%1 bytes left over in '%2'").arg(c.Remaining()).arg(element.Name));
    return delta;
}

// -- the streamer component -------------------------------------------------------------------

KV_DEFINE_CLASS(TDADataStreamer, TComponent)
KV_DEFINE_CLASS(TDABin2DataStreamer, TDADataStreamer)

namespace {
const TClassRegistrar DAStreamerClasses{&TDADataStreamer::StaticClassInfo(),
                                        &TDABin2DataStreamer::StaticClassInfo()};
} // namespace

TDADataStreamer::TDADataStreamer(TComponent *owner)
    : TComponent(owner) {}

TDADataStreamer::~TDADataStreamer() = default;

// Begins a session and discards what an earlier one left, including written data that was not
// finalized. For reading, the stream is read and indexed at once, so a bad one throws here.
// FStream is set last, so that after such an error the streamer counts as not initialized. Only a
// pointer is kept: the stream must live until Finalize.
void TDADataStreamer::Initialize(TStream &stream, TDAAdapterInitialization mode) {
    FStream = nullptr;
    FWriter.reset();
    FReader.reset();
    if (mode == TDAAdapterInitialization::aiRead)
        FReader = std::make_unique<TDAStreamReader>(stream.ReadBytes());
    else
        FWriter = std::make_unique<TDAStreamWriter>();
    FMode = mode;
    FStream = &stream;
}

// When writing, nothing reaches the stream before this call. Without a session it returns at once,
// so calling it twice is allowed.
void TDADataStreamer::Finalize() {
    if (!FStream)
        return;
    // The members are emptied before Finish and WriteBytes run, so the session is over even if one
    // of them throws.
    TStream *stream = std::exchange(FStream, nullptr);
    std::unique_ptr<TDAStreamWriter> writer = std::move(FWriter);
    FReader.reset();
    if (writer)
        stream->WriteBytes(writer->Finish());
}

// Called before FWriter or FReader is used, because just one of them exists in a session and the
// other is null.
void TDADataStreamer::CheckMode(TDAAdapterInitialization mode) const {
    if (!FStream || FMode != mode)
        throw EDAException(mode == TDAAdapterInitialization::aiRead
                               ? QStringLiteral("The streamer is not initialized for reading")
                               : QStringLiteral("The streamer is not initialized for writing"));
}

void TDADataStreamer::WriteDataset(TDataSet &source, const QString &name, int maxRows) {
    CheckMode(TDAAdapterInitialization::aiWrite);
    QString elementName = name;
    // Without a given name a TDADataTable goes out under its logical name and another dataset
    // under its component name. Readers have to ask for the table by that name.
    if (elementName.isEmpty()) {
        auto *table = dynamic_cast<TDADataTable *>(&source);
        elementName = table ? table->LogicalName() : source.Name();
    }
    FWriter->WriteDataset(source, elementName, maxRows);
}

void TDADataStreamer::WriteDataset(const TDAStreamedDataset &data) {
    CheckMode(TDAAdapterInitialization::aiWrite);
    FWriter->WriteDataset(data);
}

void TDADataStreamer::WriteDelta(const TDADelta &delta) {
    CheckMode(TDAAdapterInitialization::aiWrite);
    FWriter->WriteDelta(delta);
}

QStringList TDADataStreamer::DatasetNames() const {
    CheckMode(TDAAdapterInitialization::aiRead);
    return FReader->DatasetNames();
}

QStringList TDADataStreamer::DeltaNames() const {
    CheckMode(TDAAdapterInitialization::aiRead);
    return FReader->DeltaNames();
}

TDAStreamedDataset TDADataStreamer::ReadDataset(const QString &name) const {
    CheckMode(TDAAdapterInitialization::aiRead);
    return FReader->ReadDataset(name);
}

void TDADataStreamer::ReadDataset(const QString &name, TDADataTable &table,
                                  bool applySchema) const {
    // The other ReadDataset checks the mode and decodes the whole element before the table is
    // touched, so a damaged stream leaves the table as it was.
    table.LoadStreamedDataset(ReadDataset(name), applySchema, true);
}

// The caller owns the delta. It holds copies of its values, so it can still be used after Finalize
// has released the reader.
std::unique_ptr<TDADelta> TDADataStreamer::ReadDelta(const QString &name) const {
    CheckMode(TDAAdapterInitialization::aiRead);
    return FReader->ReadDelta(name);
}

TDABin2DataStreamer::TDABin2DataStreamer(TComponent *owner)
    : TDADataStreamer(owner) {}

TDABin2DataStreamer::~TDABin2DataStreamer() = default;
