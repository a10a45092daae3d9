#pragma once

#include "uZOLTPlugInClientHelper.h"

// The program's own plug-in object: the plug-in manager asks the running executable first, so
// the program's items and groups sit beside those of the library and the modules.
class TPlugIn : public TZOLTPlugInClientHelper {
public:
    void GetItems(const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList,
                  TZOLTPlugInItemList &ItemList, const QString &PlugInFileName,
                  const QString &CustomStrData) override;
};

// Made on first use (a unit's registrar or the export, whichever comes first).
TPlugIn *MainPlugIn();
