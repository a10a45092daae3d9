#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <functional>

#include "uZOLTPlugInClientHelper.h"

// A main-navigator (or other) item of a kind of reference data, added to the shared library's plug-in
// while the library is loaded: its item ID, group, title, order, permission and bitmap, and
// what it opens.
struct TReferenceNavigatorItem {
    const char *ItemID;
    const char *GroupID;
    const char *Title;
    int OrderID;
    QString Permission;
    const char *Bitmap;
    // Null: a main-navigator item.
    const char *ItemType = nullptr;
};

KVLIB_EXPORT void AddReferenceNavigatorItem(const TReferenceNavigatorItem &Item,
                                            TZOLTPlugInFactoryProc Factory);

// The factory of an item that runs Open with no parent form.
KVLIB_EXPORT TZOLTPlugInFactoryProc ReferenceNavigatorOpener(std::function<void()> Open);
