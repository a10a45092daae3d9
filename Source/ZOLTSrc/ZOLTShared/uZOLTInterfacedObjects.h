#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// Hands out interfaces but is owned and freed by someone else (the login, a module's plug-in
// helper, select-data handlers, notification payloads): adding and releasing a reference
// return -1 and never free it. A descendant lists its interfaces with KV_INTERFACES.
class KVCORE_EXPORT TZOLTInterfacedObjectNoRef : public TObject, public virtual IInterface {
public:
    ~TZOLTInterfacedObjectNoRef() override;

    HRESULT QueryInterface(const TGUID &IID, void **Obj) override;
    int _AddRef() override;
    int _Release() override;
};

// Lives as long as its interface references: freed when the last one is released. Made with
// NewInterfaced<TFoo>(...): the count is 1 while the constructors run, so a reference taken
// and dropped there cannot free the half-built object, and 0 once it is built.
class KVCORE_EXPORT TZOLTInterfacedObject : public TObject, public virtual IInterface {
public:
    TZOLTInterfacedObject();
    ~TZOLTInterfacedObject() override;

    HRESULT QueryInterface(const TGUID &IID, void **Obj) override;
    int _AddRef() override;
    int _Release() override;

    int RefCount() const { return FRefCount.load(); }
    virtual void AfterConstruction();
    // Frees the object; while references are held raises EInvalidPointer "Invalid pointer"
    // and the object lives on.
    void Free();

    static void operator delete(void *P) { ::operator delete(P); }

protected:
    std::atomic<std::int32_t> FRefCount{1};

private:
    static void *operator new(std::size_t Size) { return ::operator new(Size); }
    template <class T, class... Args> friend T *NewInterfaced(Args &&...args);
};
