#pragma once

#include "KVLibGlobal.h"

#include <QString>

// The code without its decimal points: "250.00" is "25000".
KVLIB_EXPORT QString RemovePeriod(const QString &Code);
