/*
 * Static registrars enter class descriptors in one process-wide list when constructed and take
 * them out when destroyed.
 */
#include "uZOLTNavItem.h"

TZOLTNavItem::~TZOLTNavItem() = default;

void TZOLTNavItemClassList::Add(const TZOLTNavItemClass *AClass) {
    if (AClass && !FItems.contains(AClass))
        FItems.append(AClass);
}

void TZOLTNavItemClassList::Remove(const TZOLTNavItemClass *AClass) {
    FItems.removeAll(AClass);
}

// A registrar's constructor calls this, so the list is complete before that registrar is and
// outlives it at exit.
TZOLTNavItemClassList &ZOLTNavItemClassList() {
    static TZOLTNavItemClassList List;
    return List;
}

TZOLTNavItemRegistrar::TZOLTNavItemRegistrar(const TZOLTNavItemClass *AClass)
    : FClass(AClass) {
    ZOLTNavItemClassList().Add(FClass);
}

TZOLTNavItemRegistrar::~TZOLTNavItemRegistrar() {
    ZOLTNavItemClassList().Remove(FClass);
}
