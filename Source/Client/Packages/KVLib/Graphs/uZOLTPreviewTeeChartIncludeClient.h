#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QString>

class TDBChart;

// What the object of a chart preview toolbar item does when it is chosen: it gets the chart of
// the window it was chosen in.
class KVLIB_EXPORT IZOLTPreviewTeeChartToolbar : public virtual IInterface {
public:
    KV_INTERFACE_ID("{98036891-8D1E-4477-9496-F11DB7F95392}")
    virtual void Execute(TDBChart *Chart) = 0;

protected:
    ~IZOLTPreviewTeeChartToolbar() override;
};

// The item type of the chart preview's toolbar items.
KVLIB_EXPORT QString ZOLTPreviewTeeChartPlugInType();
