#pragma once

#include "KVCoreGlobal.h"

#include <QLatin1StringView>

class TZOLTDataList;

// The name of the workstation's logging settings list and of its items.
struct TZOLTConfigCodeSiteConsts {
    QLatin1StringView ConfigName;
    QLatin1StringView FileLog;
    QLatin1StringView FileLogFileName;
    QLatin1StringView LiveLog;
    QLatin1StringView TCPHost;
    QLatin1StringView TCPPort;
};

// The logging settings, kept as a data list and applied to the logging layer at start-up and
// whenever they change.
class KVCORE_EXPORT ZOLTCodeSitePersistedConfig {
public:
    ZOLTCodeSitePersistedConfig() = delete;

    static const TZOLTConfigCodeSiteConsts &Consts();
    // FileLog (false), FileLogFileName (empty), LiveLog (false), TCPHost ("localhost"),
    // TCPPort (3434), in this order.
    static void InitDataList(TZOLTDataList &DataList);
    // Logging is off while reconfiguring and on again exactly when the file or the viewer is.
    // The file: FileLogFileName (a relative name within the user's log folder), one file a day
    // of at most 102400 bytes, every part kept. A TCPPort outside 1..65535 gives 3434. Raises when
    // the list lacks one of the items, or when the manager has no default destination.
    static void ApplyConfig(TZOLTDataList &DataList);
};
