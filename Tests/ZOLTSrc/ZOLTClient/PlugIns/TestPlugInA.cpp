// A small module: two items of the test type, one group with sub-groups, a permission, a
// configuration item and a check-list entry that it removes when it is unloaded.
#include "TestPlugInObjects.h"

namespace {

TTestPlugIn *PlugIn() {
    static TTestPlugIn Instance;
    return &Instance;
}

const TZOLTPlugInRegistrar Registrar([] {
    TTestPlugIn *P = PlugIn();
    P->AddTestItem(TestItem("A1", "Item A1", 10, "alpha", "GA"), "A");
    P->AddPlugInItem(TestItem("A2", "Item A2", 30, "beta"));
    auto Group = TestGroup("GA", "Group A", 2);
    Group->SubGroups.Add(TestGroup("GA2", "Group A second", 9));
    Group->SubGroups.Add(TestGroup("GA1", "Group A first", 3));
    P->AddPlugInGroup(std::move(Group));
    P->AddPermission("Test A - Records", 15);
    P->AddConfigItem("Application", "TestAFlag", true);
});

const TTestCheckListEntry CheckListEntry(KVTestPlugIns::CheckListIDA,
                                         reinterpret_cast<const void *>(&PlugIn));

} // namespace

KV_PLUGIN_ENTRY(PlugIn)
