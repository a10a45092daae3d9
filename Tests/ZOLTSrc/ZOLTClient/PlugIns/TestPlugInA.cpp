// A small module: two items of the test type, one group with sub-groups, a permission, a
// configuration item and a check-list entry that it removes when it is unloaded.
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
        P->AddPlugInItem(TestItem("A1", "Item A1", 10, "alpha", "GA"),
                         TestItemFactory("A", Counter()));
        P->AddPlugInItem(TestItem("A2", "Item A2", 30, "beta"));
        auto Group = TestGroup("GA", "Group A", 2);
        Group->SubGroups.Add(TestGroup("GA2", "Group A second", 9));
        Group->SubGroups.Add(TestGroup("GA1", "Group A first", 3));
        P->AddPlugInGroup(std::move(Group));
        P->AddPermission("Test A - Records", 15);
        P->AddConfigItem("Application", "TestAFlag", true);
        ZOLTClientAndServerPlugInCheckList().AddToList(
            KVTestPlugIns::CheckListIDA, OwnFileName(reinterpret_cast<const void *>(&Counter)));
    },
    [] { ZOLTClientAndServerPlugInCheckList().Remove(KVTestPlugIns::CheckListIDA); });

} // namespace

KV_PLUGIN_ENTRY(PlugIn)
