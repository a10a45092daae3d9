#pragma once

#include "KVLibGlobal.h"

class TCustomChart;

// Copying one chart into another: through the stored form with its data, or property by
// property with every series cloned.
class KVLIB_EXPORT TZOLTTeeChartLib {
public:
    // Dest becomes what Source's stored form reads back as.
    void CopyChartByExport(const TCustomChart &Source, TCustomChart &Dest);
    // Dest's series freed, Source's properties assigned and its series cloned.
    void CopyChartByProp(const TCustomChart &Source, TCustomChart &Dest);
};

// Made on first use.
KVLIB_EXPORT TZOLTTeeChartLib &ZOLTTeeChartLib();
