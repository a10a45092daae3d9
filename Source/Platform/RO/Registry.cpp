/*
 * Keeps the process-wide tables that turn a name or identifier into a class, a factory or an
 * enumeration. Five of them are instances of one locked map template, reached through accessor
 * functions; the enumerations have their own structure, because one entry joins type information
 * with two name maps that are filled by separate calls. The free functions choose the key, folding
 * it to lower case where case must not matter, and pass on to the table. Lookups return null, or
 * the name they were given, when nothing is found.
 */
#include "RO/Registry.h"

#include "RO/Events.h"

#include <QHash>
#include <QReadWriteLock>

#include <algorithm>

namespace {

// One registry: a map behind a lock, as lookups come from any thread that reads a message.
template <class K, class V> class TRegistry {
public:
    void Add(const K &key, const V &value, const QString &what) {
        QWriteLocker lock(&FLock);
        auto it = FMap.constFind(key);
        // Registering an equal value again passes, so a unit may run its registration twice. A
        // different value raises before the map is touched, and the first registration stays in
        // force.
        if (it != FMap.constEnd() && !(it.value() == value))
            throw EROException(QStringLiteral("%1 is already registered").arg(what));
        FMap.insert(key, value);
    }
    void Remove(const K &key) {
        QWriteLocker lock(&FLock);
        FMap.remove(key);
    }
    // Removes the entry only while it still holds this value.
    void Remove(const K &key, const V &value) {
        // The value is compared under the same write lock as the removal. A class whose name is
        // held by another class therefore cannot take that other entry away.
        QWriteLocker lock(&FLock);
        auto it = FMap.find(key);
        if (it != FMap.end() && it.value() == value)
            FMap.erase(it);
    }
    V Find(const K &key) const {
        QReadLocker lock(&FLock);
        // V() is a null pointer for the pointer types stored here, so callers test the result
        // instead of catching an error.
        return FMap.value(key, V());
    }
    QList<V> Values() const {
        QReadLocker lock(&FLock);
        return FMap.values();
    }

private:
    mutable QReadWriteLock FLock;
    QHash<K, V> FMap;
};

TRegistry<QString, const TClassInfo *> &Classes() {
    // The table is built on the first call, not at a fixed point of program start. Registrars that
    // run as static objects in other units can therefore use it whatever the order of their
    // initialisation; the other accessors work the same way.
    static TRegistry<QString, const TClassInfo *> registry;
    return registry;
}

TRegistry<QString, TROExceptionFactory> &ExceptionClasses() {
    static TRegistry<QString, TROExceptionFactory> registry;
    return registry;
}

TRegistry<TGUID, TROProxyFactory> &ProxyClasses() {
    static TRegistry<TGUID, TROProxyFactory> registry;
    return registry;
}

TRegistry<TGUID, TROEventWriterFactory> &EventWriterClasses() {
    static TRegistry<TGUID, TROEventWriterFactory> registry;
    return registry;
}

TRegistry<QString, TROEventInvokerFactory> &EventInvokerClasses() {
    static TRegistry<QString, TROEventInvokerFactory> registry;
    return registry;
}

// Info and the name maps arrive by separate calls in either order, so an entry may hold mappings
// while Info is still null. Code that reads Info must allow for that.
struct TEnumEntry {
    const TEnumInfo *Info = nullptr;
    QHash<QString, QString> WireNames;  // by value name
    QHash<QString, QString> ValueNames; // by wire name
};

struct TEnumRegistry {
    QReadWriteLock Lock;
    QHash<QString, TEnumEntry> Map;
};

TEnumRegistry &Enums() {
    static TEnumRegistry registry;
    return registry;
}

// The runtime's own exception, so that the server's EROException arrives as one.
const struct TROExceptionsRegistrar {
    // Runs during static initialisation, before main, so both classes can be found by name without
    // a call from the application.
    TROExceptionsRegistrar() {
        RegisterExceptionClass(QStringLiteral("EROException"), &ROCreateException<EROException>);
        RegisterExceptionClass(QStringLiteral("EROSessionNotFound"),
                               &ROCreateException<EROSessionNotFound>);
    }
} roExceptionsRegistrar;

} // namespace

void RegisterROClass(const TClassInfo &cls) {
    Classes().Add(cls.ClassName(), &cls, QStringLiteral("Class %1").arg(cls.ClassName()));
}

void UnregisterROClass(const TClassInfo &cls) {
    // Passing the address selects the removal that checks the value, so only the class that holds
    // the name can free it.
    Classes().Remove(cls.ClassName(), &cls);
}

const TClassInfo *FindROClass(const QString &name) {
    return Classes().Find(name);
}

QList<const TClassInfo *> RegisteredROClasses() {
    QList<const TClassInfo *> classes = Classes().Values();
    // The hash gives its values in no fixed order; sorting makes the list the same from run to
    // run. It is a copy, so no lock is held while the caller walks it.
    std::sort(classes.begin(), classes.end(), [](const TClassInfo *a, const TClassInfo *b) {
        return a->ClassName() < b->ClassName();
    });
    return classes;
}

void RegisterExceptionClass(const QString &className, TROExceptionFactory factory) {
    // The key is folded but the error text keeps the name as given. EROException and eroexception
    // share one entry, and FindExceptionClass must fold in the same way to reach it.
    ExceptionClasses().Add(className.toLower(), factory,
                           QStringLiteral("Exception class %1").arg(className));
}

void UnregisterExceptionClass(const QString &className) {
    ExceptionClasses().Remove(className.toLower());
}

TROExceptionFactory FindExceptionClass(const QString &className) {
    return ExceptionClasses().Find(className.toLower());
}

void RegisterProxyClass(const TGUID &iid, TROProxyFactory factory) {
    ProxyClasses().Add(iid, factory, QStringLiteral("A proxy class for %1").arg(iid.ToString()));
}

void UnregisterProxyClass(const TGUID &iid) {
    ProxyClasses().Remove(iid);
}

TROProxyFactory FindProxyClass(const TGUID &iid) {
    return ProxyClasses().Find(iid);
}

void RegisterEventWriterClass(const TGUID &sinkID, TROEventWriterFactory factory) {
    EventWriterClasses().Add(sinkID, factory,
                             QStringLiteral("An event writer for %1").arg(sinkID.ToString()));
}

void UnregisterEventWriterClass(const TGUID &sinkID) {
    EventWriterClasses().Remove(sinkID);
}

TROEventWriterFactory FindEventWriterClass(const TGUID &sinkID) {
    return EventWriterClasses().Find(sinkID);
}

void RegisterEventInvokerClass(const QString &sinkName, TROEventInvokerFactory factory) {
    EventInvokerClasses().Add(sinkName.toLower(), factory,
                              QStringLiteral("An event invoker for %1").arg(sinkName));
}

void UnregisterEventInvokerClass(const QString &sinkName) {
    EventInvokerClasses().Remove(sinkName.toLower());
}

TROEventInvokerFactory FindEventInvokerClass(const QString &sinkName) {
    return EventInvokerClasses().Find(sinkName.toLower());
}

void RegisterROEnum(const QString &typeName, const TEnumInfo &typeInfo) {
    TEnumRegistry &r = Enums();
    QWriteLocker lock(&r.Lock);
    // The index operator creates an entry when there is none, or finds the one that
    // RegisterEnumMapping made earlier, whose mappings are kept. A conflict can only come from an
    // existing entry, so the throw below leaves no empty one behind.
    TEnumEntry &entry = r.Map[typeName];
    if (entry.Info && entry.Info != &typeInfo)
        throw EROException(QStringLiteral("Enumeration %1 is already registered").arg(typeName));
    entry.Info = &typeInfo;
}

void UnregisterROEnum(const QString &typeName) {
    TEnumRegistry &r = Enums();
    QWriteLocker lock(&r.Lock);
    // This drops the whole entry, the name mappings included; UnRegisterEnumMappings is the call
    // that keeps the type information.
    r.Map.remove(typeName);
}

const TEnumInfo *FindROEnum(const QString &typeName) {
    TEnumRegistry &r = Enums();
    QReadLocker lock(&r.Lock);
    auto it = r.Map.constFind(typeName);
    // Null has two causes: the name is unknown, or only mappings have been registered under it.
    return it == r.Map.constEnd() ? nullptr : it->Info;
}

QStringList RegisteredROEnums() {
    TEnumRegistry &r = Enums();
    QReadLocker lock(&r.Lock);
    QStringList names;
    for (auto it = r.Map.constBegin(); it != r.Map.constEnd(); ++it)
        if (it->Info)
            names << it.key();
    names.sort();
    return names;
}

void RegisterEnumMapping(const QString &typeName, const QString &valueName,
                         const QString &wireName) {
    TEnumRegistry &r = Enums();
    QWriteLocker lock(&r.Lock);
    TEnumEntry &entry = r.Map[typeName];
    // The two maps are written under one lock, so a reader never sees a mapping that works in one
    // direction only.
    entry.WireNames.insert(valueName, wireName);
    entry.ValueNames.insert(wireName, valueName);
}

void UnRegisterEnumMappings(const QString &typeName) {
    TEnumRegistry &r = Enums();
    QWriteLocker lock(&r.Lock);
    auto it = r.Map.find(typeName);
    if (it != r.Map.end()) {
        it->WireNames.clear();
        it->ValueNames.clear();
    }
}

QString GetEnumWireName(const QString &typeName, const QString &valueName) {
    TEnumRegistry &r = Enums();
    QReadLocker lock(&r.Lock);
    auto it = r.Map.constFind(typeName);
    // An unmapped name passes through unchanged at both levels. With only Red mapped to clRed, Red
    // gives clRed and Blue gives Blue, as does any value of an unknown type.
    return it == r.Map.constEnd() ? valueName : it->WireNames.value(valueName, valueName);
}

QString GetEnumValueName(const QString &typeName, const QString &wireName) {
    TEnumRegistry &r = Enums();
    QReadLocker lock(&r.Lock);
    auto it = r.Map.constFind(typeName);
    return it == r.Map.constEnd() ? wireName : it->ValueNames.value(wireName, wireName);
}
