#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTPlugInCheckList.h"

// The process's client list

TZOLTPlugInCheckList &ZOLTClientAndServerPlugInCheckList() {
    static TZOLTClientPlugInCheckList List;
    return List;
}

namespace {

// Made when this library loads, so it exists before any module registers into it.
const struct TCheckListInitialization {
    TCheckListInitialization() { ZOLTClientAndServerPlugInCheckList(); }
} CheckListInitialization;

} // namespace
