#pragma once

#include "KVCoreGlobal.h"

#include <QString>

// Names of the business objects that framework texts speak of.
KVCORE_EXPORT QString sPatient();
KVCORE_EXPORT QString sProvider();
KVCORE_EXPORT QString sOffice();
