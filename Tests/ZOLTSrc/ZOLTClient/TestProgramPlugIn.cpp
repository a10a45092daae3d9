// The running program's own plug-in object: the program is the first file offered.
#include "PlugIns/TestPlugInObjects.h"

namespace {

TZOLTPlugInClientHelper *ProgramPlugIn() {
    static TZOLTPlugInClientHelper Instance;
    return &Instance;
}

TTestRunCounter &Counter() {
    static TTestRunCounter Instance;
    return Instance;
}

const TZOLTPlugInRegistrar Registrar([] {
    ProgramPlugIn()->AddPlugInItem(TestItem("P1", "Program item", 15, "alpha"),
                                   TestItemFactory("Program", Counter()));
});

} // namespace

KV_PLUGIN_ENTRY(ProgramPlugIn)
