#include "RO/Members.h"

#include "RO/Arrays.h"
#include "RO/Exceptions.h"
#include "RO/Proxy.h"
#include "RO/Registry.h"
#include "RO/Serializer.h"
#include "RO/Server.h"

#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

namespace {

// Names point into the tables, which live as long as their library: a text over them, made as
// QStringLiteral makes one, without a call or a copy.
QString Raw(QStringView text) {
    return QString(QStringPrivate(nullptr, const_cast<char16_t *>(text.utf16()), text.size()));
}

bool IsText(TROMemberKind kind) {
    return kind <= TROMemberKind::WideString;
}

// Enumerations are int-sized; their bytes are read as such so no enumeration type is needed.
int OrdinalAt(const void *value) {
    int ordinal = 0;
    std::memcpy(&ordinal, value, sizeof ordinal);
    return ordinal;
}

// The per-member steps (WriteValue, ReadScalar, WriteMember, ReadMember) are inlined into the
// loops that walk a table, as written-out code would have them: a call each cost a third of the
// time.
[[gnu::always_inline]] inline void WriteValue(TROSerializer &s, const QString &name,
                                              const TROMemberInfo &m, const void *value,
                                              TObject *object) {
    switch (m.Kind) {
    case TROMemberKind::UnicodeString:
        s.WriteUnicodeString(name, *static_cast<const QString *>(value));
        break;
    case TROMemberKind::AnsiString:
        s.WriteAnsiString(name, *static_cast<const QString *>(value));
        break;
    case TROMemberKind::UTF8String:
        s.WriteUTF8String(name, *static_cast<const QString *>(value));
        break;
    case TROMemberKind::WideString:
        s.WriteWideString(name, *static_cast<const QString *>(value));
        break;
    case TROMemberKind::Integer:
        s.WriteInteger(name, *static_cast<const qint32 *>(value));
        break;
    case TROMemberKind::Int64:
        s.WriteInt64(name, *static_cast<const qint64 *>(value));
        break;
    case TROMemberKind::Double:
        s.WriteDouble(name, *static_cast<const double *>(value));
        break;
    case TROMemberKind::Currency:
        s.WriteDouble(name, *static_cast<const Currency *>(value));
        break;
    case TROMemberKind::DateTime:
        s.WriteDateTime(name, *static_cast<const TDateTime *>(value));
        break;
    case TROMemberKind::Boolean:
        ROWriteBoolean(s, name, *static_cast<const bool *>(value));
        break;
    case TROMemberKind::Enumerated:
        s.WriteEnumerated(name, m.Enum(), OrdinalAt(value));
        break;
    case TROMemberKind::Variant:
        s.WriteVariant(name, *static_cast<const Variant *>(value));
        break;
    case TROMemberKind::Guid:
        s.WriteGuid(name, *static_cast<const TGUID *>(value));
        break;
    case TROMemberKind::Binary:
        s.WriteBinary(name, static_cast<TROBinaryMemoryStream *>(object));
        break;
    case TROMemberKind::Struct:
        s.WriteStruct(name, static_cast<TROComplexType *>(object), m.Class());
        break;
    case TROMemberKind::Array:
        s.WriteArray(name, static_cast<TROArray *>(object), m.Class());
        break;
    }
}

// Reads a value into what holds the current one.
[[gnu::always_inline]] inline void ReadScalar(TROSerializer &s, const QString &name,
                                              const TROMemberInfo &m, void *value) {
    switch (m.Kind) {
    case TROMemberKind::UnicodeString:
        s.ReadUnicodeString(name, *static_cast<QString *>(value));
        break;
    case TROMemberKind::AnsiString:
        s.ReadAnsiString(name, *static_cast<QString *>(value));
        break;
    case TROMemberKind::UTF8String:
        s.ReadUTF8String(name, *static_cast<QString *>(value));
        break;
    case TROMemberKind::WideString:
        s.ReadWideString(name, *static_cast<QString *>(value));
        break;
    case TROMemberKind::Integer:
        s.ReadInteger(name, *static_cast<qint32 *>(value));
        break;
    case TROMemberKind::Int64:
        s.ReadInt64(name, *static_cast<qint64 *>(value));
        break;
    case TROMemberKind::Double:
        s.ReadDouble(name, *static_cast<double *>(value));
        break;
    case TROMemberKind::Currency:
        s.ReadDouble(name, *static_cast<Currency *>(value));
        break;
    case TROMemberKind::DateTime:
        s.ReadDateTime(name, *static_cast<TDateTime *>(value));
        break;
    case TROMemberKind::Boolean:
        ROReadBoolean(s, name, *static_cast<bool *>(value));
        break;
    case TROMemberKind::Enumerated: {
        int ordinal = OrdinalAt(value);
        s.ReadEnumerated(name, m.Enum(), ordinal);
        std::memcpy(value, &ordinal, sizeof ordinal);
        break;
    }
    case TROMemberKind::Variant:
        s.ReadVariant(name, *static_cast<Variant *>(value));
        break;
    case TROMemberKind::Guid:
        s.ReadGuid(name, *static_cast<TGUID *>(value));
        break;
    default:
        break;
    }
}

// Hands the held object (or nothing) to the serializer; answers the object to keep.
TObject *ReadObject(TROSerializer &s, const QString &name, const TROMemberInfo &m, TObject *held) {
    switch (m.Kind) {
    case TROMemberKind::Binary: {
        auto *ref = static_cast<TROBinaryMemoryStream *>(held);
        s.ReadBinary(name, ref);
        return ref;
    }
    case TROMemberKind::Struct: {
        auto *ref = static_cast<TROComplexType *>(held);
        s.ReadStruct(name, m.Class(), ref);
        return ref;
    }
    default: {
        auto *ref = static_cast<TROArray *>(held);
        s.ReadArray(name, m.Class(), ref);
        return ref;
    }
    }
}

// A result or parameter read: an object starts as nothing and the slot takes what came.
void ReadParam(TROSerializer &s, const TROMemberInfo &p, void *arg) {
    const QString name = Raw(p.Name);
    if (p.IsObject())
        p.Slot(arg, ReadObject(s, name, p, nullptr), TROSlotOp::Set);
    else
        ReadScalar(s, name, p, arg);
}

// A member through its slot: absent objects are created, so they travel.
[[gnu::always_inline]] inline void WriteMember(TROSerializer &s, const TROMemberInfo &m,
                                               void *field) {
    WriteValue(s, Raw(m.Name), m, field,
               m.IsObject() ? m.Slot(field, nullptr, TROSlotOp::Get) : nullptr);
}

[[gnu::always_inline]] inline void ReadMember(TROSerializer &s, const TROMemberInfo &m,
                                              void *field) {
    const QString name = Raw(m.Name);
    if (!m.IsObject()) {
        ReadScalar(s, name, m, field);
        return;
    }
    // A structure is read as a new object whatever is held, so an absent one is not made
    // first only to be replaced; arrays and binaries are read into the held object.
    TObject *held =
        m.Slot(field, nullptr, m.Kind == TROMemberKind::Struct ? TROSlotOp::Peek : TROSlotOp::Get);
    TObject *ref = ReadObject(s, name, m, held);
    if (ref != held)
        m.Slot(field, ref, TROSlotOp::Set);
}

// The addresses of one level's members, or of every level's for the alphabetical order.
class TFieldAddresses {
public:
    explicit TFieldAddresses(int count) {
        if (count > int(std::size(FLocal))) {
            FHeap.resize(size_t(count));
            FData = FHeap.data();
        }
    }
    void **Data() { return FData; }

private:
    void *FLocal[64];
    std::vector<void *> FHeap;
    void **FData = FLocal;
};

void *FieldAt(const TROClassMembers &members, void *self, int index) {
    TFieldAddresses fields(members.Count);
    members.Fields(self, fields.Data());
    return fields.Data()[index];
}

// The nearest ancestor that declares members: the one whose serializers a class calls first.
const TROClassMembers *BaseWithMembers(const TROClassMembers &members) {
    for (auto parent = members.Parent; parent;) {
        const TROClassMembers &p = parent();
        if (p.Count > 0)
            return &p;
        parent = p.Parent;
    }
    return nullptr;
}

// A class's table and its ancestors', by depth, found once per object.
class TLevels {
public:
    explicit TLevels(const TROClassMembers &members) {
        FLevels[0] = &members;
        for (FCount = 1; FCount < MaxDepth && FLevels[FCount - 1]->Parent; ++FCount)
            FLevels[FCount] = &FLevels[FCount - 1]->Parent();
    }
    const TROClassMembers &operator[](int depth) const {
        if (depth < FCount)
            return *FLevels[depth];
        // Deeper than any contract goes: walked each time.
        const TROClassMembers *level = FLevels[FCount - 1];
        for (int d = FCount - 1; d < depth; ++d)
            level = &level->Parent();
        return *level;
    }

    // Walks the alphabetical order with each member's address: the addresses of all levels are
    // asked once.
    template <class F> void Alphabetical(void *self, F &&visit) const {
        const TROClassMembers &own = *FLevels[0];
        int total = 0;
        int start[MaxDepth];
        for (int d = 0; d < FCount; ++d) {
            start[d] = total;
            total += FLevels[d]->Count;
        }
        TFieldAddresses fields(total);
        for (int d = 0; d < FCount; ++d)
            if (FLevels[d]->Count > 0)
                FLevels[d]->Fields(self, fields.Data() + start[d]);
        for (int i = 0; i < own.AlphabeticalCount; ++i) {
            const TROMemberRef ref = own.Alphabetical[i];
            if (ref.Depth < FCount) {
                visit(FLevels[ref.Depth]->Members[ref.Index],
                      fields.Data()[start[ref.Depth] + ref.Index]);
            } else {
                const TROClassMembers &level = (*this)[ref.Depth];
                visit(level.Members[ref.Index], FieldAt(level, self, ref.Index));
            }
        }
    }

private:
    static constexpr int MaxDepth = 16;
    const TROClassMembers *FLevels[MaxDepth];
    int FCount;
};

void ReadStrict(TROSerializer &s, void *self, const TROClassMembers &members) {
    if (const TROClassMembers *base = BaseWithMembers(members))
        ReadStrict(s, self, *base);
    TFieldAddresses fields(members.Count);
    members.Fields(self, fields.Data());
    for (int i = 0; i < members.Count; ++i)
        ReadMember(s, members.Members[i], fields.Data()[i]);
}

void WriteStrict(TROSerializer &s, void *self, const TROClassMembers &members) {
    if (const TROClassMembers *base = BaseWithMembers(members))
        WriteStrict(s, self, *base);
    s.ChangeClass(members.ClassInfo());
    TFieldAddresses fields(members.Count);
    members.Fields(self, fields.Data());
    for (int i = 0; i < members.Count; ++i)
        WriteMember(s, members.Members[i], fields.Data()[i]);
}

template <class V> struct TTypeTag { using Type = V; };

// Calls f with the C++ type that holds a value of the kind (enumerations and objects excepted).
template <class F> void WithValueType(TROMemberKind kind, F &&f) {
    switch (kind) {
    case TROMemberKind::Integer:
        return f(TTypeTag<qint32>());
    case TROMemberKind::Int64:
        return f(TTypeTag<qint64>());
    case TROMemberKind::Double:
        return f(TTypeTag<double>());
    case TROMemberKind::Currency:
        return f(TTypeTag<Currency>());
    case TROMemberKind::DateTime:
        return f(TTypeTag<TDateTime>());
    case TROMemberKind::Boolean:
        return f(TTypeTag<bool>());
    case TROMemberKind::Variant:
        return f(TTypeTag<Variant>());
    case TROMemberKind::Guid:
        return f(TTypeTag<TGUID>());
    default:
        return f(TTypeTag<QString>());
    }
}

template <class V> V FromVariant(const Variant &v) {
    if constexpr (std::is_same_v<V, TGUID>)
        return v.AsGUID();
    else
        return KVClassDetail::PropType<V>::FromVariant(v);
}

// The kind and type name a value of V is published with, as the class builder publishes it.
template <class V> void Describe(TPropInfo &p) {
    if constexpr (std::is_same_v<V, TGUID>) {
        // A GUID has no property kind of its own: published as a record the variant carries.
        p.Kind = TTypeKind::tkRecord;
        p.TypeName = QStringLiteral("TGUID");
    } else {
        KVClassDetail::DescribeValue<V>(p);
    }
}

// The address of a published member of a structure.
struct TFieldOf {
    const TROClassMembers *Members;
    int Index;
    void *operator()(TPersistent *o) const {
        return FieldAt(*Members, static_cast<TROComplexType *>(o), Index);
    }
};

bool FitsMember(const TROMemberInfo &m, TObject *v) {
    if (!v)
        return true;
    if (m.Kind == TROMemberKind::Binary)
        return dynamic_cast<TROBinaryMemoryStream *>(v) != nullptr;
    const auto *persistent = dynamic_cast<TPersistent *>(v);
    return persistent && persistent->InheritsFrom(m.Class());
}

TPropInfo Published(const TROClassMembers *members, int index) {
    const TROMemberInfo &m = members->Members[index];
    const TFieldOf field{members, index};
    TPropInfo p;
    p.Name = m.Name.toString();
    if (m.IsObject()) {
        p.Kind = TTypeKind::tkClass;
        if (m.Kind == TROMemberKind::Binary) {
            p.TypeName = QStringLiteral("TROBinaryMemoryStream");
        } else {
            p.TypeName = m.Class().ClassName();
            p.PropClassInfo = m.Class;
        }
        p.GetObject = [field](TPersistent *o) {
            const TROMemberInfo &member = field.Members->Members[field.Index];
            return member.Slot(field(o), nullptr, TROSlotOp::Get);
        };
        p.SetObject = [field](TPersistent *o, TObject *v) {
            const TROMemberInfo &member = field.Members->Members[field.Index];
            if (!FitsMember(member, v))
                KVClassDetail::RaiseWrongClass(member.Name.toString(), v);
            member.Slot(field(o), v, TROSlotOp::Set);
        };
    } else if (m.Kind == TROMemberKind::Enumerated) {
        p.Kind = TTypeKind::tkEnumeration;
        p.EnumInfo = &m.Enum();
        p.TypeName = p.EnumInfo->TypeName();
        p.Get = [field](TPersistent *o) { return Variant(OrdinalAt(field(o))); };
        p.Set = [field](TPersistent *o, const Variant &v) {
            const int ordinal = v.AsInteger();
            std::memcpy(field(o), &ordinal, sizeof ordinal);
        };
    } else {
        WithValueType(m.Kind, [&](auto tag) {
            using V = typename decltype(tag)::Type;
            Describe<V>(p);
            p.Get = [field](TPersistent *o) { return Variant(*static_cast<V *>(field(o))); };
            p.Set = [field](TPersistent *o, const Variant &v) {
                *static_cast<V *>(field(o)) = FromVariant<V>(v);
            };
        });
    }
    return p;
}

void Assign(const TROMemberInfo &m, void *to, void *from) {
    if (m.IsObject()) {
        TObject *dest = m.Slot(to, nullptr, TROSlotOp::Get);
        TObject *src = m.Slot(from, nullptr, TROSlotOp::Get);
        if (m.Kind == TROMemberKind::Binary)
            static_cast<TROBinaryMemoryStream *>(dest)->Assign(
                *static_cast<TROBinaryMemoryStream *>(src));
        else
            static_cast<TPersistent *>(dest)->Assign(static_cast<TPersistent *>(src));
    } else if (m.Kind == TROMemberKind::Enumerated) {
        std::memcpy(to, from, sizeof(int));
    } else {
        WithValueType(m.Kind, [&](auto tag) {
            using V = typename decltype(tag)::Type;
            *static_cast<V *>(to) = *static_cast<const V *>(from);
        });
    }
}

// Every member in the alphabetical wire order with its address.
template <class F> void WalkAlphabetical(void *self, const TROClassMembers &members, F &&visit) {
    if (members.Parent) {
        TLevels(members).Alphabetical(self, visit);
        return;
    }
    // No ancestor, the common case: one level, walked directly.
    TFieldAddresses fields(members.Count);
    members.Fields(self, fields.Data());
    for (int i = 0; i < members.AlphabeticalCount; ++i) {
        const int index = members.Alphabetical[i].Index;
        visit(members.Members[index], fields.Data()[index]);
    }
}

} // namespace

void ROReadMembers(TROSerializer &serializer, void *self, const TROClassMembers &members) {
    if (serializer.GetRecordStrictOrder())
        ReadStrict(serializer, self, members);
    else
        WalkAlphabetical(
            self, members, [&](const TROMemberInfo &m, void *field) __attribute__((always_inline)) {
                ReadMember(serializer, m, field);
            });
}

void ROWriteMembers(TROSerializer &serializer, void *self, const TROClassMembers &members) {
    if (serializer.GetRecordStrictOrder())
        WriteStrict(serializer, self, members);
    else
        WalkAlphabetical(
            self, members, [&](const TROMemberInfo &m, void *field) __attribute__((always_inline)) {
                WriteMember(serializer, m, field);
            });
}

void ROAssignMembers(TROComplexType *self, const TPersistent *source,
                     const TROClassMembers &members) {
    if (!source || !source->InheritsFrom(members.ClassInfo()))
        return;
    // Only read: the source's absent objects are created as its read accessors would.
    auto *from = const_cast<TROComplexType *>(static_cast<const TROComplexType *>(source));
    TFieldAddresses to(members.Count);
    TFieldAddresses of(members.Count);
    members.Fields(self, to.Data());
    members.Fields(from, of.Data());
    for (int i = 0; i < members.Count; ++i)
        Assign(members.Members[i], to.Data()[i], of.Data()[i]);
}

TClassInfo ROClassInfo(const QString &className, const TClassInfo &parent,
                       const TROClassMembers *members, TPersistent *(*factory)(TComponent *)) {
    QList<TPropInfo> properties;
    if (members) {
        properties.reserve(members->Count);
        for (int i = 0; i < members->Count; ++i)
            properties.append(Published(members, i));
    }
    return TClassInfo(className, &parent, std::move(properties), factory);
}

void ROProxyInvoke(const TROProxy &proxy, QStringView library, const TROOperationInfo &operation,
                   void *const *args) {
    const int first = operation.HasResult ? 1 : 0;
    // Out-parameters start empty, so a failed call leaves nothing stale in them.
    for (int i = first; i < operation.Count; ++i) {
        const TROMemberInfo &p = operation.Params[i];
        if (p.Dir != TROParamDir::Out)
            continue;
        if (p.IsObject())
            p.Slot(args[i], nullptr, TROSlotOp::Set);
        else if (IsText(p.Kind))
            static_cast<QString *>(args[i])->clear();
    }
    TROProxyCall call(proxy, Raw(library), Raw(operation.Name), operation.Count > 0);
    for (int i = first; i < operation.Count; ++i) {
        const TROMemberInfo &p = operation.Params[i];
        if (p.Dir == TROParamDir::Out)
            continue;
        TObject *object = nullptr;
        if (p.IsObject())
            object = p.Dir == TROParamDir::In ? static_cast<TObject *>(args[i])
                                              : p.Slot(args[i], nullptr, TROSlotOp::Peek);
        WriteValue(call.Serializer(), Raw(p.Name), p, args[i], object);
    }
    call.Dispatch();
    for (int i = 0; i < operation.Count; ++i) {
        const TROMemberInfo &p = operation.Params[i];
        if (i < first || p.Dir != TROParamDir::In)
            ReadParam(call.Serializer(), p, args[i]);
    }
}

int ROOperationIndex(const TROInvokeContext &context, const TROOperationInfo *operations,
                     int count) {
    const QString &name = context.OperationName();
    for (int i = 0; i < count; ++i)
        if (name == operations[i].Name)
            return i;
    return -1;
}

void ROOperationNotSupported(QStringView service, const TROOperationInfo &operation) {
    throw EROException(QStringLiteral("The operation %1.%2 is not supported by this server")
                           .arg(service, operation.Name));
}

void ROReadRequest(TROInvokeContext &context, const TROOperationInfo &operation,
                   void *const *args) {
    for (int i = operation.HasResult ? 1 : 0; i < operation.Count; ++i) {
        const TROMemberInfo &p = operation.Params[i];
        if (p.Dir != TROParamDir::Out)
            ReadParam(context.Request().Serializer(), p, args[i]);
    }
}

void ROWriteResponse(TROInvokeContext &context, const TROOperationInfo &operation,
                     void *const *args) {
    const int first = operation.HasResult ? 1 : 0;
    for (int i = 0; i < operation.Count; ++i) {
        const TROMemberInfo &p = operation.Params[i];
        if (i >= first && p.Dir == TROParamDir::In)
            continue;
        TROSerializer &out = context.Response().Serializer();
        WriteValue(out, Raw(p.Name), p, args[i],
                   p.IsObject() ? p.Slot(args[i], nullptr, TROSlotOp::Peek) : nullptr);
    }
}

// Registries keep the names they are given: owned copies, not views of the table.
TROContractRegistrar::TROContractRegistrar(const TROContractUnit &unit)
    : FUnit(unit) {
    for (int i = 0; i < unit.ClassCount; ++i)
        RegisterROClass(unit.Classes[i]());
    for (int i = 0; i < unit.ExceptionCount; ++i)
        RegisterExceptionClass(unit.Exceptions[i].Name.toString(), unit.Exceptions[i].Factory);
    for (int i = 0; i < unit.ProxyCount; ++i)
        RegisterProxyClass(*unit.Proxies[i].IID, unit.Proxies[i].Factory);
    for (int i = 0; i < unit.EventSinkCount; ++i) {
        const TROEventSinkRow &sink = unit.EventSinks[i];
        RegisterEventWriterClass(*sink.IID, sink.Writer);
        RegisterEventInvokerClass(sink.Name.toString(), sink.Invoker);
    }
    for (int i = 0; i < unit.EnumCount; ++i) {
        const QString name = unit.Enums[i].Name.toString();
        const TEnumInfo &info = unit.Enums[i].Info();
        RegisterROEnum(name, info);
        for (const auto &value : info.Values())
            RegisterEnumMapping(name, value.first, value.first);
    }
}

TROContractRegistrar::~TROContractRegistrar() {
    const TROContractUnit &unit = FUnit;
    for (int i = 0; i < unit.ClassCount; ++i)
        UnregisterROClass(unit.Classes[i]());
    for (int i = 0; i < unit.ExceptionCount; ++i)
        UnregisterExceptionClass(unit.Exceptions[i].Name.toString());
    for (int i = 0; i < unit.ProxyCount; ++i)
        UnregisterProxyClass(*unit.Proxies[i].IID);
    for (int i = 0; i < unit.EventSinkCount; ++i) {
        UnregisterEventWriterClass(*unit.EventSinks[i].IID);
        UnregisterEventInvokerClass(unit.EventSinks[i].Name.toString());
    }
    for (int i = 0; i < unit.EnumCount; ++i) {
        const QString name = unit.Enums[i].Name.toString();
        UnRegisterEnumMappings(name);
        UnregisterROEnum(name);
    }
}
