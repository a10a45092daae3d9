#pragma once

#include "uZOLTPlugInClientHelper.h"

// The program's own plug-in object: the plug-in manager asks the running executable first, so
// the program's items and groups sit beside those of the library and the modules.
class TPlugIn : public TZOLTPlugInClientHelper {
public:
    // The inherited items and groups, then by item type the program's standard groups (each
    // only where the Part of the program that owns it says "when missing"), and the bitmaps of
    // the program's items registered by name.
    void GetItems(const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList,
                  TZOLTPlugInItemList &ItemList, const QString &PlugInFileName,
                  const QString &CustomStrData) override;
};

// Made on first use (a unit's registrar or the export, whichever comes first).
TPlugIn *MainPlugIn();

// The image stores do not exist yet when the units register their items: an item names its
// bitmap here and gets it from the stores when its type is first asked for.
void RegisterMainItemBitmap(const QString &ItemTypeID, const QString &Index,
                            const QString &BitmapName);
// Sets the bitmap of every item in the list that has none and a registered name.
void ApplyMainItemBitmaps(TZOLTPlugInItemList &ItemList);
