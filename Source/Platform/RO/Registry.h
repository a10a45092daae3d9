#pragma once

#include "RO/Channel.h"
#include "RO/Events.h"
#include "RO/Exceptions.h"
#include "RO/Message.h"
#include "RO/Types.h"
#include "RTL/GUID.h"
#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The process-wide registries that contract units fill in their initialisation and empty in
// their finalisation. Registering the same thing again is harmless; registering a different
// class under a name (or identifier) already taken raises EROException.

// Structures and arrays by class name (exact case).
KVRTL_EXPORT void RegisterROClass(const TClassInfo &cls);
KVRTL_EXPORT void UnregisterROClass(const TClassInfo &cls);
KVRTL_EXPORT const TClassInfo *FindROClass(const QString &name);
// Every class registered now, by name; for tools and tests that walk all contracts.
KVRTL_EXPORT QList<const TClassInfo *> RegisteredROClasses();

// Server exceptions by class name, looked up without regard to case.
using TROExceptionFactory = std::unique_ptr<EROException> (*)(const QString &message);
template <class E> std::unique_ptr<EROException> ROCreateException(const QString &message) {
    return std::make_unique<E>(message);
}
KVRTL_EXPORT void RegisterExceptionClass(const QString &className, TROExceptionFactory factory);
KVRTL_EXPORT void UnregisterExceptionClass(const QString &className);
KVRTL_EXPORT TROExceptionFactory FindExceptionClass(const QString &className);

// Proxies by service interface identifier.
using TROProxyFactory = TInterfacePtr<IInterface> (*)(const TInterfacePtr<IROMessage> &,
                                                      const TInterfacePtr<IROTransportChannel> &);
template <class P>
TInterfacePtr<IInterface> ROCreateProxy(const TInterfacePtr<IROMessage> &message,
                                        const TInterfacePtr<IROTransportChannel> &channel) {
    return TInterfacePtr<IInterface>(static_cast<IInterface *>(NewInterfaced<P>(message, channel)));
}
KVRTL_EXPORT void RegisterProxyClass(const TGUID &iid, TROProxyFactory factory);
KVRTL_EXPORT void UnregisterProxyClass(const TGUID &iid);
KVRTL_EXPORT TROProxyFactory FindProxyClass(const TGUID &iid);

// Event writers by sink identifier, invokers by sink name (any case).
using TROEventWriterFactory =
    TInterfacePtr<IROEventWriter> (*)(const TInterfacePtr<IROEventRepository> &);
template <class W>
TInterfacePtr<IROEventWriter> ROCreateEventWriter(const TInterfacePtr<IROEventRepository> &repo) {
    return TInterfacePtr<IROEventWriter>(NewInterfaced<W>(repo));
}
KVRTL_EXPORT void RegisterEventWriterClass(const TGUID &sinkID, TROEventWriterFactory factory);
KVRTL_EXPORT void UnregisterEventWriterClass(const TGUID &sinkID);
KVRTL_EXPORT TROEventWriterFactory FindEventWriterClass(const TGUID &sinkID);

using TROEventInvokerFactory = std::unique_ptr<TROEventInvoker> (*)();
template <class I> std::unique_ptr<TROEventInvoker> ROCreateEventInvoker() {
    return std::make_unique<I>();
}
KVRTL_EXPORT void RegisterEventInvokerClass(const QString &sinkName,
                                            TROEventInvokerFactory factory);
KVRTL_EXPORT void UnregisterEventInvokerClass(const QString &sinkName);
KVRTL_EXPORT TROEventInvokerFactory FindEventInvokerClass(const QString &sinkName);

// Enumerations by type name, with a wire name per value (for formats that write names).
KVRTL_EXPORT void RegisterROEnum(const QString &typeName, const TEnumInfo &typeInfo);
KVRTL_EXPORT void UnregisterROEnum(const QString &typeName);
KVRTL_EXPORT const TEnumInfo *FindROEnum(const QString &typeName);
// Every enumeration registered now, by type name; for tools and tests that walk all contracts.
KVRTL_EXPORT QStringList RegisteredROEnums();
KVRTL_EXPORT void RegisterEnumMapping(const QString &typeName, const QString &valueName,
                                      const QString &wireName);
KVRTL_EXPORT void UnRegisterEnumMappings(const QString &typeName);
// The wire name of a value, or the value name itself when none is mapped.
KVRTL_EXPORT QString GetEnumWireName(const QString &typeName, const QString &valueName);
// The value name of a wire name, or the wire name itself when none is mapped.
KVRTL_EXPORT QString GetEnumValueName(const QString &typeName, const QString &wireName);
