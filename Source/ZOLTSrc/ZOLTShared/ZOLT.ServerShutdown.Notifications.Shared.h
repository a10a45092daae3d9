#pragma once

#include "KVCoreGlobal.h"
#include "ZOLT.Notifications.Data.h"

#include "RTL/DateTime.h"

#include <QLatin1StringView>
#include <QString>

// The notifications the server raises to every user about a scheduled shutdown: one when it is
// scheduled or moved, another when it is canceled. Client and server build the texts alike.
struct KVCORE_EXPORT TZOLTServerShutdownNotificationsConsts {
    struct KVCORE_EXPORT InitUpd {
        static constexpr QLatin1StringView PlugInID{"13BFA5FE32ED44E8859E1F9676F8864D"};
        // "Server shutdown at 05:30 PM requested by admin".
        static QString Msg(TDateTime ShutdownTime, const QString &RequestedBy);
    };
    struct KVCORE_EXPORT Canceled {
        static constexpr QLatin1StringView PlugInID{"392FA4AB874A4B15BC029105CDCBDAF0"};
        static QString Msg(const QString &CanceledBy);
    };
};

// The payload of a shutdown notification: who scheduled it.
class KVCORE_EXPORT TZOLTServerShutdownNotificationsData : public TZOLTNotificationsData {
    KV_CLASS(TZOLTServerShutdownNotificationsData, TZOLTNotificationsData)

public:
    TZOLTServerShutdownNotificationsData();
    ~TZOLTServerShutdownNotificationsData() override;

    int InitiatedByUserID() const { return FInitiatedByUserID; }
    void SetInitiatedByUserID(int Value) { FInitiatedByUserID = Value; }

private:
    int FInitiatedByUserID = 0;
};
