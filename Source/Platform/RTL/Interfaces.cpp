/*
 * Answers interface queries on objects and gives them one of two lifetimes: freed by the last
 * release, or left to an owner. Queries that derived classes pass down end in a base
 * QueryInterface that knows only IInterface. A counted object starts at 1, and AfterConstruction
 * removes that initial count before references decide its life.
 */
#include "RTL/Interfaces.h"

#include <QtGlobal>

IInterface::~IInterface() = default;

KV_DEFINE_EXCEPTION(EIntfCastError)

HRESULT GetObjectInterface(TObject *instance, const TGUID &iid, void **obj) {
    *obj = nullptr;
    // The cast only reaches the object's one IInterface; the interface itself is asked for by
    // identifier.
    auto *intf = dynamic_cast<IInterface *>(instance);
    if (!intf)
        return E_NOINTERFACE;
    return intf->QueryInterface(iid, obj);
}

bool ObjectSupports(TObject *instance, const TGUID &iid) {
    // The argument is an IInterface pointer, so Supports queries it directly and does not call
    // back here; null gives false.
    return Supports(dynamic_cast<IInterface *>(instance), iid);
}

void RaiseIntfCastError() {
    throw EIntfCastError(QStringLiteral("Interface not supported"));
}

TInterfacedObject::TInterfacedObject() = default;

TInterfacedObject::~TInterfacedObject() {
    // Free refuses this; a plain delete can only be reported.
    if (FRefCount.load() != 0)
        qWarning("TInterfacedObject destroyed with %d references held", int(FRefCount.load()));
}

HRESULT TInterfacedObject::QueryInterface(const TGUID &iid, void **obj) {
    if (QueryInterfaceOf<IInterface>(this, iid, obj))
        return S_OK;
    *obj = nullptr;
    return E_NOINTERFACE;
}

int TInterfacedObject::_AddRef() {
    return ++FRefCount;
}

int TInterfacedObject::_Release() {
    // Kept in a local because the member no longer exists after delete this.
    const int count = --FRefCount;
    if (count == 0)
        delete this;
    return count;
}

void TInterfacedObject::AfterConstruction() {
    // Decrements directly: _Release would reach 0 and delete the new object.
    --FRefCount;
}

void TInterfacedObject::Free() {
    if (FRefCount.load() != 0)
        throw EInvalidPointer(QStringLiteral("Invalid pointer operation"));
    delete this;
}

TNoRefCountObject::~TNoRefCountObject() = default;

HRESULT TNoRefCountObject::QueryInterface(const TGUID &iid, void **obj) {
    if (QueryInterfaceOf<IInterface>(this, iid, obj))
        return S_OK;
    *obj = nullptr;
    return E_NOINTERFACE;
}

int TNoRefCountObject::_AddRef() {
    return -1;
}

int TNoRefCountObject::_Release() {
    return -1;
}
