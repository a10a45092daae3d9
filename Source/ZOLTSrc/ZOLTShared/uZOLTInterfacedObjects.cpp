/*
 * Implements two ways to hand out interfaces: one class ignores reference counts, the other counts
 * atomically and deletes itself when a release brings the count to zero. A counted object ends
 * through either _Release or Free, and Free works only while the count is zero.
 */
#include "uZOLTInterfacedObjects.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcZOLTInterfaced, "kelva.interfaced")
} // namespace

TZOLTInterfacedObjectNoRef::~TZOLTInterfacedObjectNoRef() = default;

HRESULT TZOLTInterfacedObjectNoRef::QueryInterface(const TGUID &IID, void **Obj) {
    if (QueryInterfaceOf<IInterface>(this, IID, Obj))
        return S_OK;
    *Obj = nullptr;
    return E_NOINTERFACE;
}

int TZOLTInterfacedObjectNoRef::_AddRef() {
    return -1;
}

int TZOLTInterfacedObjectNoRef::_Release() {
    return -1;
}

TZOLTInterfacedObject::TZOLTInterfacedObject() = default;

TZOLTInterfacedObject::~TZOLTInterfacedObject() {
    // Free refuses this; a plain delete can only be reported.
    if (FRefCount.load() != 0)
        qCWarning(lcZOLTInterfaced)
            << "TZOLTInterfacedObject destroyed with" << FRefCount.load() << "references held";
}

HRESULT TZOLTInterfacedObject::QueryInterface(const TGUID &IID, void **Obj) {
    if (QueryInterfaceOf<IInterface>(this, IID, Obj))
        return S_OK;
    *Obj = nullptr;
    return E_NOINTERFACE;
}

int TZOLTInterfacedObject::_AddRef() {
    return ++FRefCount;
}

int TZOLTInterfacedObject::_Release() {
    // Kept in a local because FRefCount is gone once the object is deleted.
    const int Result = --FRefCount;
    if (Result == 0)
        delete this;
    return Result;
}

void TZOLTInterfacedObject::AfterConstruction() {
    // A bare decrement, not _Release, which would delete the new object on reaching 0.
    --FRefCount;
}

void TZOLTInterfacedObject::Free() {
    if (FRefCount.load() != 0)
        throw EInvalidPointer(QStringLiteral("Invalid pointer"));
    delete this;
}
