// The second small module: its items sort between those of the first.
#include "TestPlugInObjects.h"

#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTPlugInCheckList.h"

namespace {

class TPlugIn : public TZOLTPlugInClientHelper {};

TPlugIn *PlugIn() {
    static TPlugIn Instance;
    return &Instance;
}

TTestRunCounter &Counter() {
    static TTestRunCounter Instance;
    return Instance;
}

const TZOLTPlugInRegistrar Registrar(
    [] {
        TPlugIn *P = PlugIn();
        P->AddPlugInItem(TestItem("B1", "Item B1", 20, "alpha,beta", "GB"),
                         TestItemFactory("B", Counter()));
        P->AddPlugInItem(TestItem("B2", "Item B2", 5, QString()));
        P->AddPlugInGroup(TestGroup("GB", "Group B", 1));
        P->AddPermission("TESTB-RUN", "Test B - Run", 17);
        P->AddConfigItem("Application", "TestBCount", 7);
        ZOLTClientAndServerPlugInCheckList().AddToList(
            KVTestPlugIns::CheckListIDB, OwnFileName(reinterpret_cast<const void *>(&Counter)));
    },
    [] { ZOLTClientAndServerPlugInCheckList().Remove(KVTestPlugIns::CheckListIDB); });

} // namespace

KV_PLUGIN_ENTRY(PlugIn)
