#pragma once

#include "KVLibGlobal.h"

class TZOLTPlugInCheckList;

// The one client check list of the process. Made when this library loads, before any module
// registers; modules add their entry when loaded and remove it when unloaded.
KVLIB_EXPORT TZOLTPlugInCheckList &ZOLTClientAndServerPlugInCheckList();
