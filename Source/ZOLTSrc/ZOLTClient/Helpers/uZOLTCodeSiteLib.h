#pragma once

#include "KVLibGlobal.h"

#include <QStringList>

class TCodeSiteLogger;

// Helpers of the framework's logging set-up.
class KVLIB_EXPORT ZOLTCodeSiteLib {
public:
    ZOLTCodeSiteLib() = delete;

    // Gives Target the category look of Properties: name, colour and font colour, in this
    // order.
    static void CopyCodeSiteToCodeSiteEx(const TCodeSiteLogger &Properties,
                                         TCodeSiteLogger &Target);
    // Sends one block of the application's state: a separator, then the system, version,
    // memory and heap information, each as a list entry.
    static void SendAppStatusInfo(TCodeSiteLogger &Logger);

    // The lines of the four lists, as SendAppStatusInfo sends them.
    static QStringList SystemInfo();
    static QStringList VersionInfo();
    static QStringList MemoryStatus();
    static QStringList HeapStatus();
};
