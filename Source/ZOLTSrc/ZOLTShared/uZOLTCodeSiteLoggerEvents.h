#pragma once

#include "KVCoreGlobal.h"

class TCodeSiteLogger;

// The "Events" logger of the message bus and the event director, registered with
// ZOLTCodeSiteManager by the unit's initialisation.
KVCORE_EXPORT TCodeSiteLogger &ZOLTCodeSiteLoggerEvents();
