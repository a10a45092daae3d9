#pragma once

#include "RTL/GUID.h"
#include "RTL/KVRtlGlobal.h"
#include "RTL/Objects.h"
#include "RTL/SysUtils.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
constexpr bool Succeeded(HRESULT result) {
    return result >= 0;
}

// Gives an interface its identifier: KV_INTERFACE_ID("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}").
#define KV_INTERFACE_ID(text) static constexpr TGUID IID{text};

// The basic interface contract. Every interface derives from it virtually (`public virtual
// IInterface`, or from another interface), so an object implementing several interfaces has one
// IInterface and converts to it without ambiguity. Interfaces are asked for by identifier, with
// QueryInterface, never with dynamic_cast: a successful query hands out a reference that the
// caller releases (TInterfacePtr does both).
class KVRTL_EXPORT IInterface {
public:
    KV_INTERFACE_ID("{00000000-0000-0000-C000-000000000046}")

    virtual HRESULT QueryInterface(const TGUID &iid, void **obj) = 0;
    virtual int _AddRef() = 0;
    virtual int _Release() = 0;

protected:
    // Never deleted through an interface: _Release or the owner frees the object.
    virtual ~IInterface();
};

KV_DECLARE_EXCEPTION(EIntfCastError, Exception, KVRTL_EXPORT)

template <class I, class Self> bool QueryOneInterface(Self *self, const TGUID &iid, void **obj) {
    if (iid != I::IID)
        return false;
    I *intf = self;
    intf->_AddRef();
    *obj = intf;
    return true;
}

// Answers a query for one of the listed interfaces, with a reference taken; false when none of
// them has that identifier. Used by KV_INTERFACES.
template <class... Interfaces, class Self>
bool QueryInterfaceOf(Self *self, const TGUID &iid, void **obj) {
    return (QueryOneInterface<Interfaces>(self, iid, obj) || ...);
}

// Declares the interfaces a class implements beyond those of its base class Base:
//     class TFoo : public TInterfacedObject, public IFoo, public IBar {
//         KV_INTERFACES(TInterfacedObject, IFoo, IBar)
//     public: ...
// Put it first in the class body; it leaves the section public.
#define KV_INTERFACES(Base, ...)                                                                   \
public:                                                                                            \
    HRESULT QueryInterface(const TGUID &iid, void **obj) override {                                \
        if (QueryInterfaceOf<__VA_ARGS__>(this, iid, obj))                                         \
            return S_OK;                                                                           \
        return Base::QueryInterface(iid, obj);                                                     \
    }

// The same split in two, for generated classes: KV_INTERFACES_DECL in the class body, and
// KV_INTERFACES_IMPL(Class, Base, ...) in the .cpp, so the query's templates are instantiated
// in that one unit, not in every unit that includes the header.
#define KV_INTERFACES_DECL                                                                         \
public:                                                                                            \
    HRESULT QueryInterface(const TGUID &iid, void **obj) override;
#define KV_INTERFACES_IMPL(Class, Base, ...)                                                       \
    HRESULT Class::QueryInterface(const TGUID &iid, void **obj) {                                  \
        if (QueryInterfaceOf<__VA_ARGS__>(this, iid, obj))                                         \
            return S_OK;                                                                           \
        return Base::QueryInterface(iid, obj);                                                     \
    }

// A counted reference to an interface: adds a reference when it takes a pointer, releases it
// when it lets go.
// T may be incomplete where the pointer is only declared, as with std::unique_ptr.
template <class T> class TInterfacePtr {
public:
    constexpr TInterfacePtr() noexcept = default;
    constexpr TInterfacePtr(std::nullptr_t) noexcept {}
    // Takes a new reference to p.
    template <class U>
    requires std::is_convertible_v<U *, T *> TInterfacePtr(U *p)
        : FPtr(p) {
        if (FPtr)
            FPtr->_AddRef();
    }
    TInterfacePtr(const TInterfacePtr &other)
        : TInterfacePtr(other.FPtr) {}
    TInterfacePtr(TInterfacePtr &&other) noexcept
        : FPtr(std::exchange(other.FPtr, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U *, T *> TInterfacePtr(const TInterfacePtr<U> &other)
        : TInterfacePtr(other.get()) {}
    template <class U>
    requires std::is_convertible_v<U *, T *> TInterfacePtr(TInterfacePtr<U> &&other)
    noexcept
        : FPtr(other.Detach()) {}
    ~TInterfacePtr() { reset(); }

    TInterfacePtr &operator=(TInterfacePtr other) noexcept {
        std::swap(FPtr, other.FPtr);
        return *this;
    }

    // Takes over a reference already counted, such as QueryInterface's result.
    static TInterfacePtr Attach(T *p) noexcept {
        TInterfacePtr result;
        result.FPtr = p;
        return result;
    }
    // Lets go of the pointer without releasing it.
    T *Detach() noexcept { return std::exchange(FPtr, nullptr); }

    // The source's T interface, or empty when it has none (or is empty).
    static TInterfacePtr Query(IInterface *source) {
        void *obj = nullptr;
        if (source && Succeeded(source->QueryInterface(T::IID, &obj)) && obj)
            return Attach(static_cast<T *>(obj));
        return {};
    }
    template <class U> static TInterfacePtr Query(const TInterfacePtr<U> &source) {
        return Query(static_cast<IInterface *>(source.get()));
    }

    void reset() noexcept {
        if (T *p = std::exchange(FPtr, nullptr))
            p->_Release();
    }

    T *get() const noexcept { return FPtr; }
    T *operator->() const noexcept { return FPtr; }
    T &operator*() const noexcept { return *FPtr; }
    explicit operator bool() const noexcept { return FPtr != nullptr; }

    // Compared by object identity: two references to one object through different interfaces
    // are equal.
    template <class U> bool operator==(const TInterfacePtr<U> &other) const {
        return Identity(FPtr) == Identity(other.get());
    }
    bool operator==(std::nullptr_t) const noexcept { return FPtr == nullptr; }

private:
    template <class U> static IInterface *Identity(U *p) {
        return p ? static_cast<IInterface *>(p) : nullptr;
    }

    T *FPtr = nullptr;
};

// The interface of an object reached through TObject. Objects that implement interfaces derive
// from IInterface as well; the query itself goes by identifier. Adds a reference on success.
KVRTL_EXPORT HRESULT GetObjectInterface(TObject *instance, const TGUID &iid, void **obj);
// The test alone, the reference given back at once.
KVRTL_EXPORT bool ObjectSupports(TObject *instance, const TGUID &iid);

namespace KVInterfacesDetail {
template <class S> HRESULT Query(S *source, const TGUID &iid, void **obj) {
    *obj = nullptr;
    if (!source)
        return E_NOINTERFACE;
    if constexpr (std::is_base_of_v<IInterface, S>)
        return static_cast<IInterface *>(source)->QueryInterface(iid, obj);
    else
        return GetObjectInterface(source, iid, obj);
}
} // namespace KVInterfacesDetail

// Supports(source, intf): source (an interface or an object, by pointer or TInterfacePtr)
// implements T; intf holds it then, or is emptied.
template <class T, class S> bool Supports(S *source, TInterfacePtr<T> &intf) {
    void *obj = nullptr;
    if (Succeeded(KVInterfacesDetail::Query(source, T::IID, &obj)) && obj) {
        intf = TInterfacePtr<T>::Attach(static_cast<T *>(obj));
        return true;
    }
    intf.reset();
    return false;
}
template <class T, class S> bool Supports(const TInterfacePtr<S> &source, TInterfacePtr<T> &intf) {
    return Supports(source.get(), intf);
}
// Supports(source, iid): the test alone. As with the class library, asking an object that
// counts references while nothing else holds one frees it: hold it by an interface first.
template <class S> bool Supports(S *source, const TGUID &iid) {
    if constexpr (std::is_base_of_v<IInterface, S>) {
        void *obj = nullptr;
        auto *intf = static_cast<IInterface *>(source);
        // The answer points at the asked interface, whose type is unknown here: the reference
        // is given back through the object itself.
        if (intf && Succeeded(intf->QueryInterface(iid, &obj)) && obj) {
            intf->_Release();
            return true;
        }
        return false;
    } else {
        return ObjectSupports(source, iid);
    }
}
template <class S> bool Supports(const TInterfacePtr<S> &source, const TGUID &iid) {
    return Supports(source.get(), iid);
}
// Supports<IFoo>(source).
template <class T, class S> bool Supports(S *source) {
    return Supports(source, T::IID);
}
template <class T, class S> bool Supports(const TInterfacePtr<S> &source) {
    return Supports(source.get(), T::IID);
}

// `source as T`: the interface, or EIntfCastError "Interface not supported".
[[noreturn]] KVRTL_EXPORT void RaiseIntfCastError();
template <class T, class S> TInterfacePtr<T> As(S *source) {
    TInterfacePtr<T> result;
    if (!Supports(source, result))
        RaiseIntfCastError();
    return result;
}
template <class T, class S> TInterfacePtr<T> As(const TInterfacePtr<S> &source) {
    return As<T>(source.get());
}

// Creates an object that counts its references: the count is 1 while its constructors run, so
// references taken and dropped there cannot free it half built, and AfterConstruction brings it
// to 0. Counted classes can only be made this way (their operator new is private).
template <class T, class... Args> T *NewInterfaced(Args &&...args) {
    T *p = new T(std::forward<Args>(args)...);
    if constexpr (requires { p->AfterConstruction(); })
        p->AfterConstruction();
    return p;
}

// An object freed when its last interface reference is released.
class KVRTL_EXPORT TInterfacedObject : public TObject, public virtual IInterface {
public:
    TInterfacedObject();
    ~TInterfacedObject() override;

    HRESULT QueryInterface(const TGUID &iid, void **obj) override;
    int _AddRef() override;
    int _Release() override;

    int RefCount() const { return FRefCount.load(); }
    virtual void AfterConstruction();
    // Frees an object no reference holds; with references held raises EInvalidPointer
    // "Invalid pointer operation" and the object lives on.
    void Free();

    static void operator delete(void *p) { ::operator delete(p); }

protected:
    std::atomic<std::int32_t> FRefCount{1};

private:
    static void *operator new(std::size_t size) { return ::operator new(size); }
    template <class T, class... Args> friend T *NewInterfaced(Args &&...args);
};

// An object that hands out interfaces but is freed by its owner: adding and releasing a
// reference do nothing.
class KVRTL_EXPORT TNoRefCountObject : public TObject, public virtual IInterface {
public:
    ~TNoRefCountObject() override;

    HRESULT QueryInterface(const TGUID &iid, void **obj) override;
    int _AddRef() override;
    int _Release() override;
};
