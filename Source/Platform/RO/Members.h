#pragma once

#include "RO/Registry.h"
#include "RO/Server.h"
#include "RO/Types.h"
#include "RTL/KVRtlGlobal.h"

#include <QStringView>

#include <cstdint>
#include <memory>

class TROProxy;

// Generated contract units are data: per structure or exception a table of members, per
// service a table of operations, and one small accessor each. Reading, writing, copying,
// class information, proxy calls and invocations walk those tables here, so a contract of a
// hundred structures compiles in seconds and the wire bytes come from one place.

// The kinds of members and parameters, as the serializer carries them.
enum class TROMemberKind : std::uint8_t {
    UnicodeString,
    AnsiString,
    UTF8String,
    WideString,
    Integer,
    Int64,
    Double,
    Currency,
    DateTime,
    Boolean,
    Enumerated,
    Variant,
    Guid,
    Binary,
    Struct,
    Array
};

enum class TROParamDir : std::uint8_t { In, Out, Var };

// What an object slot is asked: the held object or nothing, the held object created when
// absent, or to take a new object (freeing the held one unless it is the same).
enum class TROSlotOp : std::uint8_t { Peek, Get, Set };
using TROObjectSlot = TObject *(*)(void *slot, TObject *value, TROSlotOp op);

// One member of a structure or an exception, one parameter, or a result. The value behind it
// is a QString, qint32, qint64, double, Currency, TDateTime, bool, an enumeration (int-sized),
// Variant or TGUID; an object lives in a std::unique_ptr reached through Slot.
struct TROMemberInfo {
    QStringView Name;
    TROMemberKind Kind;
    TROParamDir Dir = TROParamDir::In;
    const TEnumInfo &(*Enum)() = nullptr;
    const TClassInfo &(*Class)() = nullptr;
    TROObjectSlot Slot = nullptr;

    bool IsObject() const { return Kind >= TROMemberKind::Binary; }
};

// A member of a class or one of its ancestors: Depth 0 is the class itself.
struct TROMemberRef {
    std::uint8_t Depth;
    std::uint16_t Index;
};

// The members a class declares, its ancestor's table, and where its members live.
struct TROClassMembers {
    const TClassInfo &(*ClassInfo)();
    // Nothing when the ancestor is the root.
    const TROClassMembers &(*Parent)();
    const TROMemberInfo *Members;
    int Count;
    // The addresses of the members of `self` (the object as its root class, TROComplexType or
    // EROException, passed as void *), in table order into out[0..Count-1].
    void (*Fields)(void *self, void **out);
    // Every member, inherited ones too, in the alphabetical wire order.
    const TROMemberRef *Alphabetical;
    int AlphabeticalCount;
};

// Members in the serializer's order: strict order writes each ancestor that declares members
// first, with ChangeClass ahead of each level's own; otherwise one alphabetical list.
KVRTL_EXPORT void ROReadMembers(TROSerializer &serializer, void *self,
                                const TROClassMembers &members);
KVRTL_EXPORT void ROWriteMembers(TROSerializer &serializer, void *self,
                                 const TROClassMembers &members);
// Copies the class's own members from a source of that class or a descendant (objects deep).
KVRTL_EXPORT void ROAssignMembers(TROComplexType *self, const TPersistent *source,
                                  const TROClassMembers &members);
// A structure's class information: its own members published as properties.
KVRTL_EXPORT TClassInfo ROClassInfo(const QString &className, const TClassInfo &parent,
                                    const TROClassMembers *members,
                                    TPersistent *(*factory)(TComponent *));

template <class T> TPersistent *ROFactory(TComponent *) {
    return new T();
}
template <class E> const TEnumInfo &ROEnumInfo() {
    return TypeInfo(E{});
}
// The slot of a std::unique_ptr<T> member, parameter or result.
template <class T> TObject *ROSlot(void *slot, TObject *value, TROSlotOp op) {
    auto &held = *static_cast<std::unique_ptr<T> *>(slot);
    switch (op) {
    case TROSlotOp::Peek:
        return held.get();
    case TROSlotOp::Get:
        return ROGetMember(held);
    case TROSlotOp::Set:
        ROSetMember(held, static_cast<T *>(value));
        return value;
    }
    return nullptr;
}

// One operation of a service or event sink: its parameters in declaration order, the result
// first when it has one.
struct TROOperationInfo {
    QStringView Name;
    const TROMemberInfo *Params;
    int Count;
    bool HasResult;
};

// A proxy's call. args holds, in the table's order, the address of the result (a value, or the
// std::unique_ptr of an object), then per parameter: an in-parameter's value address, or for an
// object the object itself (possibly nothing) as TObject *; a var- or out-parameter's address
// (a std::unique_ptr for objects). Out-parameters of text and object kind are emptied first.
KVRTL_EXPORT void ROProxyInvoke(const TROProxy &proxy, QStringView library,
                                const TROOperationInfo &operation, void *const *args);
// The operation the request names, by exact name; -1 when the service has none of that name.
KVRTL_EXPORT int ROOperationIndex(const TROInvokeContext &context,
                                  const TROOperationInfo *operations, int count);
// An invoker's side, where args holds addresses only (std::unique_ptr for objects): the in- and
// var-parameters read from the request, then the result and the out- and var-parameters
// written to the response.
KVRTL_EXPORT void ROReadRequest(TROInvokeContext &context, const TROOperationInfo &operation,
                                void *const *args);
KVRTL_EXPORT void ROWriteResponse(TROInvokeContext &context, const TROOperationInfo &operation,
                                  void *const *args);
// What a generated default implementation answers for an operation the server has not built:
// EROException "The operation <Service>.<Operation> is not supported by this server".
[[noreturn]] KVRTL_EXPORT void ROOperationNotSupported(QStringView service,
                                                       const TROOperationInfo &operation);

// An in-parameter's address as the proxy's argument list holds it: only read.
inline void *ROArg(const void *value) {
    return const_cast<void *>(value);
}

// What a contract unit registers while its library is loaded: structures and arrays, exceptions,
// proxies by interface, per event sink its writer and invoker, per enumeration the type and each
// value under its own name as wire name. Unregistered in the same order when the library is
// unloaded. Server invokers are not among them: a serving program gives its dispatcher the
// unit's `<Library>_Invokers()` (TRODispatcher::RegisterInvokers).
struct TROExceptionRow {
    QStringView Name;
    TROExceptionFactory Factory;
};
struct TROProxyRow {
    const TGUID *IID;
    TROProxyFactory Factory;
};
struct TROEventSinkRow {
    const TGUID *IID;
    QStringView Name;
    TROEventWriterFactory Writer;
    TROEventInvokerFactory Invoker;
};
struct TROEnumRow {
    QStringView Name;
    const TEnumInfo &(*Info)();
};
struct TROContractUnit {
    const TClassInfo &(*const *Classes)() = nullptr;
    int ClassCount = 0;
    const TROExceptionRow *Exceptions = nullptr;
    int ExceptionCount = 0;
    const TROProxyRow *Proxies = nullptr;
    int ProxyCount = 0;
    const TROEventSinkRow *EventSinks = nullptr;
    int EventSinkCount = 0;
    const TROEnumRow *Enums = nullptr;
    int EnumCount = 0;
};

class KVRTL_EXPORT TROContractRegistrar {
public:
    explicit TROContractRegistrar(const TROContractUnit &unit);
    ~TROContractRegistrar();
    TROContractRegistrar(const TROContractRegistrar &) = delete;
    TROContractRegistrar &operator=(const TROContractRegistrar &) = delete;

private:
    const TROContractUnit &FUnit;
};
