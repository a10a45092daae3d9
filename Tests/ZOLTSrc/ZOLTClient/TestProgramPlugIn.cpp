// The running program's own plug-in object: the program is the first file offered.
#include "PlugIns/TestPlugInObjects.h"

namespace {

TTestPlugIn *ProgramPlugIn() {
    static TTestPlugIn Instance;
    return &Instance;
}

const TZOLTPlugInRegistrar Registrar([] {
    ProgramPlugIn()->AddTestItem(TestItem("P1", "Program item", 15, "alpha"), "Program");
});

} // namespace

KV_PLUGIN_ENTRY(ProgramPlugIn)
