// The second small module: its items sort between those of the first.
#include "TestPlugInObjects.h"

namespace {

TTestPlugIn *PlugIn() {
    static TTestPlugIn Instance;
    return &Instance;
}

// With A's orders 10 and 30 the items interleave as B2 (5), A1, B1 (20), A2. Group GB (1) likewise
// comes before GA (2).
const TZOLTPlugInRegistrar Registrar([] {
    TTestPlugIn *P = PlugIn();
    P->AddTestItem(TestItem("B1", "Item B1", 20, "alpha,beta", "GB"), "B");
    P->AddPlugInItem(TestItem("B2", "Item B2", 5, QString()));
    P->AddPlugInGroup(TestGroup("GB", "Group B", 1));
    P->AddPermission("TESTB-RUN", "Test B - Run", 17);
    P->AddConfigItem("Application", "TestBCount", 7);
});

// The address of PlugIn lies in this module, which is how its own path is found.
const TTestCheckListEntry CheckListEntry(KVTestPlugIns::CheckListIDB,
                                         reinterpret_cast<const void *>(&PlugIn));

} // namespace

KV_PLUGIN_ENTRY(PlugIn)
