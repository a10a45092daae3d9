#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"

#include <QList>
#include <QString>

struct ZOLTNavItemInfo {
    QString ID;
    QString Title;
    QString Group;
    QString Description;
    QString ImagesResName;
    QString Permissions;
};

// The base of navigation items. A descendant gives the two class operations as static members:
//     static ZOLTNavItemInfo GetInfo();
//     static void Execute();
class KVLIB_EXPORT TZOLTNavItem : public TObject {
public:
    ~TZOLTNavItem() override;
};

// A navigation-item class as the list keeps it: its class operations.
struct TZOLTNavItemClass {
    ZOLTNavItemInfo (*GetInfo)();
    void (*Execute)();
};

template <class T> const TZOLTNavItemClass *ZOLTNavItemClassOf() {
    static const TZOLTNavItemClass Class{&T::GetInfo, &T::Execute};
    return &Class;
}

// The navigation-item classes of the loaded modules, in registration order.
class KVLIB_EXPORT TZOLTNavItemClassList {
public:
    // A class added twice is listed once.
    void Add(const TZOLTNavItemClass *AClass);
    void Remove(const TZOLTNavItemClass *AClass);
    int Count() const { return int(FItems.size()); }
    const TZOLTNavItemClass *Items(int Index) const { return FItems.at(Index); }

private:
    QList<const TZOLTNavItemClass *> FItems;
};

// The process's list, made on first use.
KVLIB_EXPORT TZOLTNavItemClassList &ZOLTNavItemClassList();

// A module's registration, as a static object of the unit: the class is listed while the
// module is loaded and leaves the list when it is unloaded.
class KVLIB_EXPORT TZOLTNavItemRegistrar {
public:
    explicit TZOLTNavItemRegistrar(const TZOLTNavItemClass *AClass);
    ~TZOLTNavItemRegistrar();
    TZOLTNavItemRegistrar(const TZOLTNavItemRegistrar &) = delete;
    TZOLTNavItemRegistrar &operator=(const TZOLTNavItemRegistrar &) = delete;

private:
    const TZOLTNavItemClass *FClass;
};
