#pragma once

#include "KVCoreGlobal.h"

class TCodeSiteLogger;

// The "Update" logger of the self-update client, registered with ZOLTCodeSiteManager by the
// unit's initialisation.
KVCORE_EXPORT TCodeSiteLogger &ZOLTCodeSiteLoggerUpdate();
