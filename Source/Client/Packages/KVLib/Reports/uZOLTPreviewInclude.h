#pragma once

#include "KVLibGlobal.h"

#include <QString>

// The item type of the FastReport preview's toolbar items.
KVLIB_EXPORT QString ZOLTPreviewFastReportPlugInType();
