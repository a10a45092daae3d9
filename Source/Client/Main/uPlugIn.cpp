#include "uPlugIn.h"

#include "uZOLTPlugInManager.h"

void TPlugIn::GetItems(const QString &ItemTypeID, TZOLTPlugInGroupList &GrpList,
                       TZOLTPlugInItemList &ItemList, const QString &PlugInFileName,
                       const QString &CustomStrData) {
    TZOLTPlugInClientHelper::GetItems(ItemTypeID, GrpList, ItemList, PlugInFileName,
                                      CustomStrData);
}

TPlugIn *MainPlugIn() {
    static TPlugIn PlugIn;
    return &PlugIn;
}

KV_PLUGIN_ENTRY(MainPlugIn)
