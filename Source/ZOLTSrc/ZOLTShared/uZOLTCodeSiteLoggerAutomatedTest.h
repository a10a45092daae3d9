#pragma once

#include "KVCoreGlobal.h"

class TCodeSiteLogger;

// The "Automated Test" logger, to which the test helpers send every compared value; registered
// with ZOLTCodeSiteManager by the unit's initialisation.
KVCORE_EXPORT TCodeSiteLogger &ZOLTCodeSiteLoggerAutomatedTest();
