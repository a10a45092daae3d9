/*
 * Turns values into a little-endian byte stream and back over one buffer: writes append at its
 * end, reads advance FPos through it. Field names and ids are not written, so a reader has to ask
 * for values in the order and with the types they were written. Structures and arrays begin with a
 * presence byte and then run their own WriteComplex or ReadComplex, which use this serializer in
 * turn. Reads go through Take, which refuses to pass the end of the data, and counts are checked
 * before elements are allocated. A small table of class names, shared by reading and writing,
 * saves repeated encoding and lookup.
 */
#include "RO/BinSerializer.h"

#include "RO/Arrays.h"
#include "RO/Exceptions.h"
#include "RO/Registry.h"
#include "RTL/CodePage.h"

#include <QtEndian>

#include <cstring>

namespace {

// Guards the nesting of structures and arrays while reading.
class TDepthGuard {
public:
    TDepthGuard(int &depth, int limit)
        : FDepth(depth) {
        // When the constructor throws, the destructor does not run, so the count is put back
        // first. With a limit of 2, the third level raises and leaves the depth at 2.
        if (++FDepth > limit) {
            --FDepth;
            TROBinSerializer::RaiseInvalid(
                QStringLiteral("structures nested deeper than %1").arg(limit));
        }
    }
    ~TDepthGuard() { --FDepth; }

private:
    int &FDepth;
};

// The fewest bytes one array element takes on the wire.
qint64 MinElementSize(TROTypeKind kind) {
    // A lower bound, used to refuse a count that cannot fit in the data: 1000 Int64 elements need
    // 8000 bytes. A structure, array or binary may be a lone presence byte; the default of 4
    // covers a 32-bit value or the length prefix of an empty text.
    switch (kind) {
    case TROTypeKind::Int64:
    case TROTypeKind::Double:
    case TROTypeKind::Currency:
    case TROTypeKind::DateTime:
        return 8;
    case TROTypeKind::Guid:
        return 16;
    case TROTypeKind::Struct:
    case TROTypeKind::Array:
    case TROTypeKind::Binary:
    case TROTypeKind::Variant:
        return 1;
    default:
        return 4;
    }
}

// QByteArray::append goes through its general insert; a serializer appends a few bytes at a
// time, mostly into room left at the end of a buffer it alone holds.
inline void Append(QByteArray &buffer, const void *data, qint64 size) {
    QByteArray::DataPointer &d = buffer.data_ptr();
    // Writes in place only when no other QByteArray shares the storage. Reset shares the caller's
    // data, which would otherwise change along with this buffer.
    if (!d.needsDetach() && d.freeSpaceAtEnd() >= size) {
        char *end = d.data() + d.size;
        std::memcpy(end, data, size_t(size));
        d.size += size;
        // QByteArray keeps a zero after its last byte, so the direct write has to put it back.
        end[size] = '\0';
    } else {
        // Grows the storage geometrically.
        buffer.append(static_cast<const char *>(data), size);
    }
}

// A name as it travels: its length byte, then its UTF-8.
QByteArray EncodedName(const QString &name) {
    QByteArray utf8 = name.toUtf8();
    // The limit counts UTF-8 bytes, not characters, because the length must fit in one byte: 128
    // letters "é" make 256 bytes and are refused.
    if (utf8.size() > 255)
        throw EROException(QStringLiteral("Name too long for the binary message: %1").arg(name));
    // "Sum" becomes 03 53 75 6D.
    utf8.prepend(char(utf8.size()));
    return utf8;
}

} // namespace

TROBinSerializer::TROBinSerializer(const TROMessageLimits &limits)
    : FLimits(limits) {}

TROBinSerializer::~TROBinSerializer() = default;

// Starts on another message. Bytes before readPosition stay in the buffer but are not read.
void TROBinSerializer::Reset(const QByteArray &data, qint64 readPosition) {
    FBuffer = data;
    FPos = readPosition;
    FDepth = 0;
    // The classes seen may be gone by the next message (a library unloaded).
    FClassNameCount = 0;
    FClassNameNext = 0;
}

// Always throws, so the code after a check can rely on the check having passed.
void TROBinSerializer::RaiseInvalid(const QString &detail) {
    throw EROException(QStringLiteral("Invalid binary message: %1").arg(detail));
}

// -- raw pieces

void TROBinSerializer::WriteRaw(const void *data, qint64 size) {
    Append(FBuffer, data, size);
}

void TROBinSerializer::WriteUInt8(quint8 value) {
    Append(FBuffer, &value, 1);
}

void TROBinSerializer::WriteUInt16(quint16 value) {
    // The byte order is the same on every host: 0x1234 goes out as 34 12.
    const quint16 le = qToLittleEndian(value);
    WriteRaw(&le, 2);
}

void TROBinSerializer::WriteUInt32(quint32 value) {
    const quint32 le = qToLittleEndian(value);
    WriteRaw(&le, 4);
}

void TROBinSerializer::WriteName(const QString &name) {
    const QByteArray encoded = EncodedName(name);
    WriteRaw(encoded.constData(), encoded.size());
}

// Compares the length byte together with the text, in the form the name has on the wire, so a
// lookup needs no decoding. Null when the name is not in the table.
const TClassInfo *TROBinSerializer::RememberedClass(const char *encoded, int size) const {
    for (int i = 0; i < FClassNameCount; ++i) {
        const QByteArray &name = FClassNames[i].Name;
        if (name.size() == size && std::memcmp(name.constData(), encoded, size_t(size)) == 0)
            return FClassNames[i].Class;
    }
    return nullptr;
}

// Fills the free slots first, then replaces entries in turn, starting again at slot 0. Callers
// search the table before coming here, which keeps a class from being entered twice. The returned
// reference points into the table and holds only until its slot is replaced.
const QByteArray &TROBinSerializer::Remember(const TClassInfo &cls, QByteArray encoded) {
    int slot = FClassNameCount;
    if (slot < ClassNameSlots) {
        ++FClassNameCount;
    } else {
        slot = FClassNameNext;
        FClassNameNext = (FClassNameNext + 1) % ClassNameSlots;
    }
    FClassNames[slot] = {&cls, std::move(encoded)};
    return FClassNames[slot].Name;
}

// Searches by class where RememberedClass searches by bytes, so a class remembered while reading
// need not be encoded again for writing.
const QByteArray &TROBinSerializer::EncodedClassName(const TClassInfo &cls) {
    for (int i = 0; i < FClassNameCount; ++i)
        if (FClassNames[i].Class == &cls)
            return FClassNames[i].Name;
    return Remember(cls, EncodedName(cls.ClassName()));
}

const char *TROBinSerializer::Take(qint64 size) {
    // The position moves only after this check, so a refused read leaves it where it was. The
    // pointer returned leads into FBuffer and must be used before the buffer is written to or
    // reset.
    if (size < 0 || size > Remaining())
        RaiseInvalid(QStringLiteral("unexpected end of data"));
    const char *p = FBuffer.constData() + FPos;
    FPos += size;
    return p;
}

void TROBinSerializer::ReadRaw(void *data, qint64 size) {
    std::memcpy(data, Take(size), size_t(size));
}

quint8 TROBinSerializer::ReadUInt8() {
    return quint8(*Take(1));
}

quint16 TROBinSerializer::ReadUInt16() {
    return qFromLittleEndian<quint16>(Take(2));
}

quint32 TROBinSerializer::ReadUInt32() {
    return qFromLittleEndian<quint32>(Take(4));
}

QString TROBinSerializer::ReadName() {
    const quint8 size = ReadUInt8();
    const char *p = Take(size);
    return QString::fromUtf8(p, size);
}

bool TROBinSerializer::ReadPresence() {
    const quint8 flag = ReadUInt8();
    // Anything but 0 or 1 is refused, so a reader that has lost its place in the stream can be
    // stopped here.
    if (flag > 1)
        RaiseInvalid(QStringLiteral("bad presence flag %1").arg(flag));
    return flag == 1;
}

// A length prefix counting units of unitSize bytes, checked against the data left.
qint64 TROBinSerializer::ReadLength(qint64 unitSize) {
    // Held in 64 bits so the product below cannot wrap: the largest count, 4294967295, times 2 is
    // 8589934590. Only the prefix is consumed; the caller takes the units.
    const qint64 count = ReadUInt32();
    if (count * unitSize > Remaining())
        RaiseInvalid(QStringLiteral("length %1 exceeds the data").arg(count));
    return count;
}

// -- simple values

void TROBinSerializer::WriteUnicodeString(const QString &, const QString &value, int) {
    // The count is in UTF-16 units, not bytes: "Sum" sends 3 and then 6 bytes, 10 in all.
    WriteUInt32(quint32(value.size()));
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        // constData, not utf16: that copies a literal's text to end it with a zero.
        WriteRaw(value.constData(), value.size() * 2);
    } else {
        for (QChar c : value)
            WriteUInt16(c.unicode());
    }
}

void TROBinSerializer::ReadUnicodeString(const QString &, QString &value, int) {
    const qint64 count = ReadLength(2);
    if (count == 0) {
        // Empty but not null, as a read text always was, without allocating for it.
        value = QStringLiteral("");
        return;
    }
    const char *p = Take(count * 2);
    // ReadLength has already bounded the count by the data present. The text can start
    // uninitialized because each unit is overwritten below.
    QString s(count, Qt::Uninitialized);
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        std::memcpy(s.data(), p, size_t(count * 2));
    } else {
        for (qint64 i = 0; i < count; ++i)
            s[i] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
    }
    value = std::move(s);
}

// The same bytes as a UnicodeString, so either reader accepts them.
void TROBinSerializer::WriteWideString(const QString &name, const QString &value, int id) {
    WriteUnicodeString(name, value, id);
}

void TROBinSerializer::ReadWideString(const QString &name, QString &value, int id) {
    ReadUnicodeString(name, value, id);
}

void TROBinSerializer::WriteAnsiString(const QString &, const QString &value, int) {
    const QByteArray bytes = StringToWindows1252(value);
    // Counts the converted bytes, which is what ReadAnsiString takes before converting back.
    WriteUInt32(quint32(bytes.size()));
    WriteRaw(bytes.constData(), bytes.size());
}

void TROBinSerializer::ReadAnsiString(const QString &, QString &value, int) {
    const qint64 count = ReadLength(1);
    value = Windows1252ToString(QByteArray(Take(count), count));
}

void TROBinSerializer::WriteUTF8String(const QString &, const QString &value, int) {
    const QByteArray bytes = value.toUtf8();
    // Counts encoded bytes, not characters: a single "é" sends a count of 2.
    WriteUInt32(quint32(bytes.size()));
    WriteRaw(bytes.constData(), bytes.size());
}

void TROBinSerializer::ReadUTF8String(const QString &, QString &value, int) {
    const qint64 count = ReadLength(1);
    value = QString::fromUtf8(Take(count), count);
}

void TROBinSerializer::WriteInteger(const QString &, qint32 value, int) {
    // The cast keeps the bits, so -1 travels as FF FF FF FF and ReadInteger casts it back to -1.
    WriteUInt32(quint32(value));
}

void TROBinSerializer::ReadInteger(const QString &, qint32 &value, int) {
    value = qint32(ReadUInt32());
}

void TROBinSerializer::WriteInt64(const QString &, qint64 value, int) {
    const qint64 le = qToLittleEndian(value);
    WriteRaw(&le, 8);
}

void TROBinSerializer::ReadInt64(const QString &, qint64 &value, int) {
    value = qFromLittleEndian<qint64>(Take(8));
}

void TROBinSerializer::WriteDouble(const QString &name, double value, int id) {
    quint64 bits;
    // The bit pattern moves through an integer so that its byte order can be fixed; memcpy does
    // this within the aliasing rules. 1.0 travels as 00 00 00 00 00 00 F0 3F.
    std::memcpy(&bits, &value, 8);
    WriteInt64(name, qint64(bits), id);
}

void TROBinSerializer::ReadDouble(const QString &, double &value, int) {
    const quint64 bits = qFromLittleEndian<quint64>(Take(8));
    std::memcpy(&value, &bits, 8);
}

// Sends the raw 64-bit integer, not a floating-point value. It is as wide as a double, so reading
// it with the wrong overload raises nothing and gives a wrong number.
void TROBinSerializer::WriteDouble(const QString &name, Currency value, int id) {
    WriteInt64(name, value.Raw(), id);
}

void TROBinSerializer::ReadDouble(const QString &, Currency &value, int) {
    value = Currency::FromRaw(qFromLittleEndian<qint64>(Take(8)));
}

void TROBinSerializer::WriteDateTime(const QString &name, TDateTime value, int id) {
    // A date travels as the double behind it, 8 bytes like any other.
    WriteDouble(name, value.Value(), id);
}

void TROBinSerializer::ReadDateTime(const QString &name, TDateTime &value, int id) {
    double d = 0;
    ReadDouble(name, d, id);
    value = TDateTime(d);
}

void TROBinSerializer::WriteEnumerated(const QString &, const TEnumInfo &, int ordinal, int) {
    WriteUInt32(quint32(ordinal));
}

void TROBinSerializer::ReadEnumerated(const QString &, const TEnumInfo &typeInfo, int &ordinal,
                                      int) {
    // Read as signed, so FF FF FF FF is compared as -1. An enumeration that lists no values
    // accepts any ordinal.
    const qint32 value = qint32(ReadUInt32());
    // Code indexes name tables with the value: one outside the enumeration is refused here.
    if (!typeInfo.Values().isEmpty() &&
        (value < typeInfo.MinValue() || value > typeInfo.MaxValue()))
        RaiseInvalid(
            QStringLiteral("value %1 is out of range for %2").arg(value).arg(typeInfo.TypeName()));
    // Set only after the check, so a refused value leaves the caller's ordinal as it was.
    ordinal = value;
}

void TROBinSerializer::WriteGuid(const QString &, const TGUID &value, int) {
    // The first three fields are numbers and go little-endian, the last 8 bytes as they stand, 16
    // bytes in all. A D1 of 0x00112233 goes out as 33 22 11 00.
    WriteUInt32(value.D1);
    WriteUInt16(value.D2);
    WriteUInt16(value.D3);
    WriteRaw(value.D4, 8);
}

void TROBinSerializer::ReadGuid(const QString &, TGUID &value, int) {
    const char *p = Take(16);
    TGUID g;
    g.D1 = qFromLittleEndian<quint32>(p);
    g.D2 = qFromLittleEndian<quint16>(p + 4);
    g.D3 = qFromLittleEndian<quint16>(p + 6);
    std::memcpy(g.D4, p + 8, 8);
    value = g;
}

// A variant: its type code (2 bytes) and its value in the type's own width; text as a
// UnicodeString, byte arrays and arrays of variants with a count.
void TROBinSerializer::WriteVariant(const QString &name, const Variant &value, int id) {
    const TVarType type = value.VarType();
    const QVariant &data = value.Data();
    // Each case writes the type code itself, so a type refused by the default has put nothing of
    // its own into the buffer.
    switch (type) {
    case varEmpty:
    case varNull:
        WriteUInt16(type);
        return;
    // Signed and unsigned types of one width share a case: the cast keeps the low bits, and the
    // type code tells the reader which sign to restore.
    case varShortInt:
    case varByte:
        WriteUInt16(type);
        WriteUInt8(quint8(value.AsInt64()));
        return;
    case varSmallint:
    case varWord:
        WriteUInt16(type);
        WriteUInt16(quint16(value.AsInt64()));
        return;
    case varInteger:
    case varLongWord:
        WriteUInt16(type);
        WriteUInt32(quint32(value.AsInt64()));
        return;
    case varInt64:
        WriteUInt16(type);
        WriteInt64(name, value.AsInt64(), id);
        return;
    case varUInt64:
        WriteUInt16(type);
        // Taken as unsigned, since values above 9223372036854775807 do not fit a qint64. The cast
        // only carries the bits through WriteInt64, and ReadVariant casts them back.
        WriteInt64(name, qint64(data.toULongLong()), id);
        return;
    case varSingle: {
        WriteUInt16(type);
        const float f = float(value.AsDouble());
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        WriteUInt32(bits);
        return;
    }
    case varDouble:
        WriteUInt16(type);
        WriteDouble(name, value.AsDouble(), id);
        return;
    case varCurrency:
        WriteUInt16(type);
        WriteDouble(name, value.AsCurrency(), id);
        return;
    case varDate:
        WriteUInt16(type);
        WriteDateTime(name, value.AsDateTime(), id);
        return;
    case varBoolean:
        WriteUInt16(type);
        WriteUInt8(value.AsBoolean() ? 1 : 0);
        return;
    case varOleStr:
    case varString:
    case varUString:
        // Text of any kind is sent under this one code, so a varString comes back as a varUString.
        WriteUInt16(varUString);
        WriteUnicodeString(name, value.AsString(), id);
        return;
    case varArray | varByte: {
        WriteUInt16(type);
        const QByteArray bytes = value.AsByteArray();
        WriteUInt32(quint32(bytes.size()));
        WriteRaw(bytes.constData(), bytes.size());
        return;
    }
    case varArray | varVariant: {
        WriteUInt16(type);
        const TVariantArray items = value.AsArray();
        WriteUInt32(quint32(items.size()));
        // Each item carries its own type code, so the items may differ in type and may be arrays
        // themselves.
        for (const Variant &item : items)
            WriteVariant(name, item, id);
        return;
    }
    default:
        throw EROException(
            QStringLiteral("A variant of type %1 cannot travel").arg(VarTypeAsText(type)));
    }
}

void TROBinSerializer::ReadVariant(const QString &name, Variant &value, int id) {
    const TVarType type = ReadUInt16();
    switch (type) {
    case varEmpty:
        value = Variant();
        return;
    case varNull:
        value = Variant(Null);
        return;
    case varShortInt:
        // The narrow cast restores the sign: the byte FF gives -1 here and 255 under varByte.
        value = Variant(qint8(ReadUInt8()));
        return;
    case varByte:
        value = Variant(quint8(ReadUInt8()));
        return;
    case varSmallint:
        value = Variant(qint16(ReadUInt16()));
        return;
    case varWord:
        value = Variant(quint16(ReadUInt16()));
        return;
    case varInteger:
        value = Variant(qint32(ReadUInt32()));
        return;
    case varLongWord:
        value = Variant(quint32(ReadUInt32()));
        return;
    case varInt64: {
        qint64 v = 0;
        ReadInt64(name, v, id);
        value = Variant(v);
        return;
    }
    case varUInt64: {
        qint64 v = 0;
        ReadInt64(name, v, id);
        value = Variant(quint64(v));
        return;
    }
    case varSingle: {
        const quint32 bits = ReadUInt32();
        float f;
        std::memcpy(&f, &bits, 4);
        value = Variant(f);
        return;
    }
    case varDouble: {
        double v = 0;
        ReadDouble(name, v, id);
        value = Variant(v);
        return;
    }
    case varCurrency: {
        Currency v;
        ReadDouble(name, v, id);
        value = Variant(v);
        return;
    }
    case varDate: {
        TDateTime v;
        ReadDateTime(name, v, id);
        value = Variant(v);
        return;
    }
    case varBoolean: {
        const quint8 b = ReadUInt8();
        if (b > 1)
            RaiseInvalid(QStringLiteral("bad Boolean %1").arg(b));
        value = Variant(b == 1);
        return;
    }
    // The only text code accepted; varOleStr and varString end in the default, as WriteVariant
    // never sends them.
    case varUString: {
        QString s;
        ReadUnicodeString(name, s, id);
        value = Variant(std::move(s));
        return;
    }
    case varArray | varByte: {
        const qint64 size = ReadLength(1);
        value = Variant(QByteArray(Take(size), size));
        return;
    }
    case varArray | varVariant: {
        // An item takes at least the 2 bytes of its type code, so a count of 1000 needs 2000 bytes
        // left. This and the limit below bound the reserve.
        const qint64 count = ReadLength(2);
        if (count > FLimits.MaxArrayCount)
            RaiseInvalid(QStringLiteral("array count %1 exceeds the limit of %2")
                             .arg(count)
                             .arg(FLimits.MaxArrayCount));
        // Uses the same depth counter as structures and arrays, so mixed nesting counts towards
        // one limit.
        TDepthGuard guard(FDepth, FLimits.MaxDepth);
        TVariantArray items;
        items.reserve(count);
        for (qint64 i = 0; i < count; ++i) {
            Variant item;
            ReadVariant(name, item, id);
            items.append(std::move(item));
        }
        value = Variant(items);
        return;
    }
    default:
        RaiseInvalid(QStringLiteral("bad variant type %1").arg(type));
    }
}

void TROBinSerializer::WriteBinary(const QString &, TROBinaryMemoryStream *value, int) {
    // Null and empty stay distinct: null is the single byte 00, an empty stream is 01 followed by
    // a zero length.
    if (!value) {
        WriteUInt8(0);
        return;
    }
    WriteUInt8(1);
    WriteUInt32(quint32(value->Size()));
    WriteRaw(value->Memory(), value->Size());
}

void TROBinSerializer::ReadBinary(const QString &, TROBinaryMemoryStream *&ref, int) {
    if (!ReadPresence()) {
        ref = nullptr;
        return;
    }
    const qint64 size = ReadLength(1);
    const QByteArray bytes(Take(size), size);
    // A stream the caller already has is refilled in place, so pointers to it stay good; otherwise
    // the caller receives a new one to own.
    if (!ref)
        ref = new TROBinaryMemoryStream(bytes);
    else
        ref->SetBytes(bytes);
}

// -- structures and arrays

void TROBinSerializer::WriteStruct(const QString &, TROComplexType *value, const TClassInfo &,
                                   int) {
    if (!value) {
        WriteUInt8(0);
        return;
    }
    WriteUInt8(1);
    // The value's own class is named, not the declared one, so a descendant keeps its class across
    // the wire. The name is written before WriteComplex because nested structures may replace this
    // slot of the table.
    const QByteArray &name = EncodedClassName(value->ClassInfo());
    WriteRaw(name.constData(), name.size());
    value->WriteComplex(*this);
}

const TClassInfo &TROBinSerializer::ReadClass(const TClassInfo &declared) {
    const quint8 size = ReadUInt8();
    const char *p = Take(size);
    // The name with its length byte, as the remembered names are kept.
    const char *encoded = p - 1;
    // The lookup can start one byte before the name because Take hands out consecutive bytes of
    // one buffer, and the length byte was the one just read.
    const TClassInfo *found = RememberedClass(encoded, size + 1);
    if (!found) {
        const QString name = QString::fromUtf8(p, size);
        found = FindROClass(name);
        if (!found)
            throw EROException(QStringLiteral("Unknown class \"%1\"").arg(name));
        // Only the class's own spelling is remembered, so writing it back gives the same bytes.
        QByteArray own = EncodedName(found->ClassName());
        if (own.size() == size + 1 && std::memcmp(own.constData(), encoded, size_t(size) + 1) == 0)
            Remember(*found, std::move(own));
    }
    // Checked for remembered classes too: the table holds classes from every field read so far,
    // and a class that suited one field may not suit this one.
    if (!found->InheritsFrom(declared))
        throw EROException(QStringLiteral("Class \"%1\" is not a descendant of \"%2\"")
                               .arg(found->ClassName(), declared.ClassName()));
    return *found;
}

void TROBinSerializer::ReadStruct(const QString &, const TClassInfo &cls, TROComplexType *&ref,
                                  int) {
    if (!ReadPresence()) {
        ref = nullptr;
        return;
    }
    const TClassInfo &found = ReadClass(cls);
    TDepthGuard guard(FDepth, FLimits.MaxDepth);
    // Held by a unique_ptr until it is completely read, so an error in a member frees the partial
    // object and leaves ref unchanged. An object ref pointed to before is not freed here; it
    // remains the caller's concern.
    std::unique_ptr<TROComplexType> object = ROCreateInstance(found);
    object->ReadComplex(*this);
    ref = object.release();
}

void TROBinSerializer::WriteArray(const QString &, TROArray *value, const TClassInfo &, int) {
    if (!value) {
        WriteUInt8(0);
        return;
    }
    WriteUInt8(1);
    // Only the count goes before the elements, with no class name, so the reader depends on the
    // declared class or on an array it already has. Three Integers take 1 + 4 + 12 = 17 bytes.
    WriteUInt32(quint32(value->Count()));
    value->WriteComplex(*this);
}

void TROBinSerializer::ReadArray(const QString &, const TClassInfo &cls, TROArray *&ref, int) {
    if (!ReadPresence()) {
        ref = nullptr;
        return;
    }
    // Not read with ReadLength, because the element size is unknown until there is an array to
    // ask; the check against the data follows below.
    const qint64 count = ReadUInt32();
    if (count > FLimits.MaxArrayCount)
        RaiseInvalid(QStringLiteral("array count %1 exceeds the limit of %2")
                         .arg(count)
                         .arg(FLimits.MaxArrayCount));
    TDepthGuard guard(FDepth, FLimits.MaxDepth);
    std::unique_ptr<TROArray> created;
    // An array the caller already has is reused, and cls is then not consulted.
    TROArray *array = ref;
    if (!array) {
        if (!cls.InheritsFrom(TROArray::StaticClassInfo()))
            throw EROException(
                QStringLiteral("Class \"%1\" is not an array class").arg(cls.ClassName()));
        // The static_cast relies on the InheritsFrom check just above.
        created.reset(static_cast<TROArray *>(ROCreateInstance(cls).release()));
        array = created.get();
    }
    // Checked before Resize allocates the elements.
    if (count * MinElementSize(array->GetItemType()) > Remaining())
        RaiseInvalid(QStringLiteral("array count %1 exceeds the data").arg(count));
    // Every element is read as a new object, so none is made first.
    if (auto *structs = dynamic_cast<TROStructArray *>(array))
        structs->ResizeEmpty(int(count));
    else
        array->Resize(int(count));
    // ReadComplex takes no count and loops over the array's own, so the resize has to come first.
    array->ReadComplex(*this);
    // A new array is handed over only once all its elements are read, and an error before that
    // frees it. A reused array stays with the caller, holding what was read up to the error.
    if (created)
        ref = created.release();
}
