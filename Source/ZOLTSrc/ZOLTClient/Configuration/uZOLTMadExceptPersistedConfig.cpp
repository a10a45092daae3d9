#include "uZOLTMadExceptPersistedConfig.h"

#include "uZOLTDataList.h"

#include "RTL/SysUtils.h"

namespace {

const TZOLTConfigMadExceptConsts MadExceptConsts{QLatin1StringView("ExceptionHandling"),
                                                 QLatin1StringView("FreezeChecking"),
                                                 QLatin1StringView("FreezeCheckingTimeout"),
                                                 QLatin1StringView("SMTPMailRole"),
                                                 QLatin1StringView("SMTPServer"),
                                                 QLatin1StringView("SMTPServerPort"),
                                                 QLatin1StringView("SMTPAuthentication"),
                                                 QLatin1StringView("SMTPUsername"),
                                                 QLatin1StringView("SMTPPassword"),
                                                 QLatin1StringView("PauseThreadsOnException")};

TZOLTDataListItem &Item(TZOLTDataList &List, QLatin1StringView Name) {
    TZOLTDataListItem *Found = List.LookUp(Name);
    if (!Found)
        throw Exception(QStringLiteral("TZOLTMadExceptPersistedConfig.ApplyConfig: the list %1 "
                                       "has no item %2")
                            .arg(List.ConfigName(), Name));
    return *Found;
}

} // namespace

TZOLTCrashReportSettings &ZOLTCrashReportSettings() {
    static TZOLTCrashReportSettings Settings;
    return Settings;
}

TZOLTMadExceptPersistedConfig::TZOLTMadExceptPersistedConfig() = default;
TZOLTMadExceptPersistedConfig::~TZOLTMadExceptPersistedConfig() = default;

const TZOLTConfigMadExceptConsts &TZOLTMadExceptPersistedConfig::Consts() const {
    return MadExceptConsts;
}

void TZOLTMadExceptPersistedConfig::InitDataList(TZOLTDataList &List) const {
    const TZOLTConfigMadExceptConsts &C = MadExceptConsts;
    List.AddConfigItem(C.FreezeChecking, false);
    List.AddConfigItem(C.FreezeCheckingTimeout, std::int32_t(30));
    List.AddConfigItem(C.SMTPMailRole, std::int32_t(0));
    List.AddConfigItem(C.SMTPServer, QString());
    List.AddConfigItem(C.SMTPServerPort, std::int32_t(25));
    List.AddConfigItem(C.SMTPAuthentication, false);
    List.AddConfigItem(C.SMTPUsername, QString());
    List.AddConfigItem(C.SMTPPassword, QString())->Encrypted = true;
    List.AddConfigItem(C.PauseThreadsOnException, false);
}

void TZOLTMadExceptPersistedConfig::ApplyConfig(TZOLTDataList &List) const {
    const TZOLTConfigMadExceptConsts &C = MadExceptConsts;
    TZOLTCrashReportSettings Settings = ZOLTCrashReportSettings();
    Settings.SendAsSMTPServer = Item(List, C.SMTPMailRole).AsInteger() == 0;
    Settings.SMTPServer = Item(List, C.SMTPServer).AsString();
    Settings.SMTPServerPort = Item(List, C.SMTPServerPort).AsInteger();
    if (Item(List, C.SMTPAuthentication).AsBoolean()) {
        Settings.SMTPUsername = Item(List, C.SMTPUsername).AsString();
        Settings.SMTPPassword = Item(List, C.SMTPPassword).AsString();
    }
    Settings.SuspendThreads = Item(List, C.PauseThreadsOnException).AsBoolean();
    // The switch says whether freezes are watched for; the time-out applies while they are.
    Settings.CheckFreeze = Item(List, C.FreezeChecking).AsBoolean();
    Settings.FreezeTimeout = Item(List, C.FreezeCheckingTimeout).AsInteger();
    ZOLTCrashReportSettings() = Settings;
}

TZOLTMadExceptPersistedConfig &ZOLTMadExceptPersistedConfig() {
    static TZOLTMadExceptPersistedConfig Instance;
    return Instance;
}
