#pragma once

#include "KVCoreGlobal.h"

#include "uZOLTInterfacedObjects.h"

#include "RTL/Objects.h"

#include <QMutex>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

class TZOLTSingletonObject;

// One shared instance per class, counted:
//     auto *Handler = TZOLTSingletonObject::Create<TMyEventHandler>();   // the one instance
//     ...
//     Handler->Free();   // the last Free runs Uninit and destroys it
// Every Create of one class returns the same object; a subclass has its own instance under its
// own class name. The constructor and destructor run once per instance, but a descendant does
// its set-up in Init and its tear-down in Uninit, which run when the instance comes and goes.
class KVCORE_EXPORT TZOLTSingletonObject : public TZOLTInterfacedObjectNoRef {
public:
    template <class T> static T *Create() {
        static_assert(std::is_base_of_v<TZOLTSingletonObject, T>);
        return static_cast<T *>(Acquire(typeid(T), [] { return new T(); }));
    }
    // Gives back one Create; the last one frees the instance.
    void Free();

    // The unqualified class name the instance is shared under.
    QString ClassName() const;

protected:
    TZOLTSingletonObject();
    // Only Free destroys a singleton; descendants keep their destructors protected too.
    ~TZOLTSingletonObject() override;

    virtual void Init();
    virtual void Uninit();

private:
    static TZOLTSingletonObject *Acquire(const std::type_info &Type,
                                         const std::function<TZOLTSingletonObject *()> &Make);
    friend class TZOLTSingletonManager;
};

class KVCORE_EXPORT TZOLTSingletonItem : public TObject {
public:
    ~TZOLTSingletonItem() override;

    QString SIClassName;
    std::int32_t SIRefCount = 0;
    TZOLTSingletonObject *SIInstance = nullptr;
};

// The shared instances of the process, by class name (compared exactly). Entries are looked
// up and registered under its lock; the counts themselves are changed from one thread at a
// time (the user-interface thread in practice).
class KVCORE_EXPORT TZOLTSingletonManager : public TObject {
public:
    TZOLTSingletonManager();
    ~TZOLTSingletonManager() override;

    // The entry of the instance's class: the existing one, or a new one with a count of 0.
    TZOLTSingletonItem *Add(TZOLTSingletonObject *SIInstance);
    // nullptr when the class has no instance.
    TZOLTSingletonItem *GetItem(const QString &SIClassName);
    void IncRefCount(const QString &SIClassName);
    // The new count; 0 for a class without an entry.
    int DecRefCount(const QString &SIClassName);
    void Remove(const QString &SIClassName);

private:
    QMutex FCritical;
    std::vector<std::unique_ptr<TZOLTSingletonItem>> FList;
};

// The process's manager (one per library holding this unit).
KVCORE_EXPORT TZOLTSingletonManager &ZOLTSingletonManager();
