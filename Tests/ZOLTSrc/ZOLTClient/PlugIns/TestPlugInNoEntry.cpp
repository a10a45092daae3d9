// A shared object that links the framework library but exports no plug-in entry: a look-up of
// the entry through its dependencies would find the library's own.
#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTPlugInCheckList.h"

namespace {

const struct TUsesLibrary {
    TUsesLibrary() { ZOLTClientAndServerPlugInCheckList().IsInList(QStringLiteral("none")); }
} UsesLibrary;

} // namespace
