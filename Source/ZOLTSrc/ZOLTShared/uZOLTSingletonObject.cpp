/*
 * Keeps one shared, reference-counted instance per class, filed under its class name in a
 * process-wide manager. Acquire looks the name up, makes, registers and initialises the instance
 * if there is none, and counts the caller. Free takes one count back and, at the last one, runs
 * Uninit, drops the entry and deletes the object. Each Acquire therefore needs one matching Free.
 */
#include "uZOLTSingletonObject.h"

#include <QMutexLocker>

#include <cxxabi.h>

#include <cstdlib>

namespace {

// Unqualified, as the class is declared.
QString TypeName(const std::type_info &Type) {
    int Status = 0;
    // The demangler allocates its result with malloc, so it is released with free once Name holds
    // a copy. If demangling fails, the raw type name is used.
    char *Demangled = abi::__cxa_demangle(Type.name(), nullptr, nullptr, &Status);
    QString Name = QString::fromLatin1(Status == 0 && Demangled ? Demangled : Type.name());
    std::free(Demangled);
    // For ns::Thing the last :: is at 2, so the name starts at 4 and is Thing. Classes are filed
    // by this short name, so it must be unique across namespaces.
    const qsizetype Colons = Name.lastIndexOf(QLatin1String("::"));
    return Colons >= 0 ? Name.mid(Colons + 2) : Name;
}

} // namespace

TZOLTSingletonObject::TZOLTSingletonObject() = default;

TZOLTSingletonObject::~TZOLTSingletonObject() = default;

void TZOLTSingletonObject::Init() {}

void TZOLTSingletonObject::Uninit() {}

QString TZOLTSingletonObject::ClassName() const {
    return TypeName(typeid(*this));
}

TZOLTSingletonObject *
TZOLTSingletonObject::Acquire(const std::type_info &Type,
                              const std::function<TZOLTSingletonObject *()> &Make) {
    TZOLTSingletonManager &Manager = ZOLTSingletonManager();
    const QString Name = TypeName(Type);
    TZOLTSingletonItem *Item = Manager.GetItem(Name);
    if (!Item) {
        TZOLTSingletonObject *Instance = Make();
        // Add files the instance under its own class name, so Make must produce exactly the class
        // given in Type for the later lookups by Name to find it.
        Item = Manager.Add(Instance);
        if (Item->SIInstance != Instance) {
            delete Instance; // another thread registered the class first
        } else {
            // An instance whose Init failed is not left behind for the next Create.
            try {
                Instance->Init();
            } catch (...) {
                Manager.Remove(Name);
                delete Instance;
                throw;
            }
        }
    }
    Manager.IncRefCount(Name);
    return Item->SIInstance;
}

void TZOLTSingletonObject::Free() {
    TZOLTSingletonManager &Manager = ZOLTSingletonManager();
    // Taken while the object still exists, since the cleanup needs the name for the entry.
    const QString Name = ClassName();
    // After two Acquires the first Free leaves 1 and returns; the second reaches 0 and goes on to
    // destroy the object.
    if (Manager.DecRefCount(Name) > 0)
        return;
    // The entry goes even if Uninit fails, so the next Create starts afresh.
    struct Cleanup {
        TZOLTSingletonManager &Manager;
        const QString &Name;
        TZOLTSingletonObject *Instance;
        ~Cleanup() {
            Manager.Remove(Name);
            delete Instance;
        }
    } Finally{Manager, Name, this};
    // Called while the object is whole, because a virtual call from the base destructor would no
    // longer reach the derived override. The cleanup follows on leaving the function.
    Uninit();
}

TZOLTSingletonItem::~TZOLTSingletonItem() = default;

TZOLTSingletonManager::TZOLTSingletonManager() = default;

// The instances still alive at the end of the process are left to it: their Uninit may need
// what is already gone.
TZOLTSingletonManager::~TZOLTSingletonManager() = default;

TZOLTSingletonItem *TZOLTSingletonManager::Add(TZOLTSingletonObject *SIInstance) {
    const QString Name = SIInstance->ClassName();
    QMutexLocker Lock(&FCritical);
    // Search and insertion share one lock, so a class gets a single entry; a caller that comes
    // second receives the existing one.
    for (const auto &Item : FList)
        if (Item->SIClassName == Name)
            return Item.get();
    auto Item = std::make_unique<TZOLTSingletonItem>();
    Item->SIClassName = Name;
    Item->SIInstance = SIInstance;
    FList.push_back(std::move(Item));
    return FList.back().get();
}

TZOLTSingletonItem *TZOLTSingletonManager::GetItem(const QString &SIClassName) {
    QMutexLocker Lock(&FCritical);
    for (const auto &Item : FList)
        if (Item->SIClassName == SIClassName)
            return Item.get();
    return nullptr;
}

void TZOLTSingletonManager::IncRefCount(const QString &SIClassName) {
    if (TZOLTSingletonItem *Item = GetItem(SIClassName))
        ++Item->SIRefCount;
}

int TZOLTSingletonManager::DecRefCount(const QString &SIClassName) {
    TZOLTSingletonItem *Item = GetItem(SIClassName);
    if (!Item)
        return 0;
    return --Item->SIRefCount;
}

void TZOLTSingletonManager::Remove(const QString &SIClassName) {
    QMutexLocker Lock(&FCritical);
    for (auto It = FList.begin(); It != FList.end(); ++It)
        if ((*It)->SIClassName == SIClassName) {
            FList.erase(It);
            return;
        }
}

// Constructed on the first call, so singletons can be acquired during static initialisation too.
TZOLTSingletonManager &ZOLTSingletonManager() {
    static TZOLTSingletonManager Manager;
    return Manager;
}
