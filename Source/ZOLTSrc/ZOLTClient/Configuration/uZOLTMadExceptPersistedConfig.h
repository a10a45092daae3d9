#pragma once

#include "KVLibGlobal.h"

#include <QLatin1StringView>
#include <QString>

class TZOLTDataList;

// The name of the workstation's crash-report settings list and of its items.
struct TZOLTConfigMadExceptConsts {
    QLatin1StringView ConfigName;
    QLatin1StringView FreezeChecking;
    QLatin1StringView FreezeCheckingTimeout;
    QLatin1StringView SMTPMailRole;
    QLatin1StringView SMTPServer;
    QLatin1StringView SMTPServerPort;
    QLatin1StringView SMTPAuthentication;
    QLatin1StringView SMTPUsername;
    QLatin1StringView SMTPPassword;
    QLatin1StringView PauseThreadsOnException;
};

// What the crash reporter of this process works with. Crash reports hold patient data, so this
// system never mails them: the email settings are kept and shown, not used.
struct TZOLTCrashReportSettings {
    // Mails as an SMTP server itself (role 0) or through the SMTP server below.
    bool SendAsSMTPServer = true;
    QString SMTPServer;
    int SMTPServerPort = 25;
    // Set only with authentication on; never logged.
    QString SMTPUsername;
    QString SMTPPassword;
    bool SuspendThreads = false;
    bool CheckFreeze = false;
    int FreezeTimeout = 30;
};

KVLIB_EXPORT TZOLTCrashReportSettings &ZOLTCrashReportSettings();

// The crash-report settings, kept as the data list "ExceptionHandling".
class KVLIB_EXPORT TZOLTMadExceptPersistedConfig {
public:
    TZOLTMadExceptPersistedConfig();
    ~TZOLTMadExceptPersistedConfig();

    const TZOLTConfigMadExceptConsts &Consts() const;
    // The nine items with their defaults, in order; SMTPPassword is encrypted in the store.
    void InitDataList(TZOLTDataList &List) const;
    // Raises when the list lacks one of the items.
    void ApplyConfig(TZOLTDataList &List) const;
};

// The process's instance.
KVLIB_EXPORT TZOLTMadExceptPersistedConfig &ZOLTMadExceptPersistedConfig();
