#pragma once

#include "KVCoreGlobal.h"

class TZOLTConstListStr;

// Every data-log type of the process, by code; units copy their types into it.
KVCORE_EXPORT TZOLTConstListStr &ZOLTDataLogTypesMasterList();
