/*
 * Gives a test ready-made notifications and a running session to which it adds at most one plug-in
 * class, the cache it names. The class travels through a static slot, which the holder fills
 * before it creates the globals and the plug-in list hook reads back. Slot and registered globals
 * are both process-wide, so two holders must not overlap.
 */
#pragma once

#include "ZOLTEventDirectorTestSupport.h"

#include "ZOLT.Notifications.Cache.h"

#include <QStringList>

#include <memory>

// A notification as the server sends it.
inline std::unique_ptr<TZOLTNotification>
MakeNotification(const QString &ID, TZOLTNotificationType Type, double Updated,
                 const QString &PlugInID = QString(), const QString &Data = QString()) {
    auto N = std::make_unique<TZOLTNotification>();
    N->SetNotificationID(ID);
    N->SetNotificationMessage(QStringLiteral("Message ") + ID);
    N->SetNotificationType(Type);
    N->SetPlugInID(PlugInID);
    // Both times come from the one argument: 2.5 as Updated makes created and updated 2.5.
    N->SetCreatedDateTime(TDateTime(Updated));
    N->SetUpdatedDateTime(TDateTime(Updated));
    N->SetData(Data);
    return N;
}

// The session's globals with the framework's event director and one notifications cache, of
// the class the test names.
class TNotificationsGlobals : public TDirectorGlobals {
public:
    using TDirectorGlobals::TDirectorGlobals;
    static TZOLTGlobalsPlugInClass &CacheClass() {
        static TZOLTGlobalsPlugInClass Class = nullptr;
        return Class;
    }

protected:
    void DoInitPlugInClassList(TZOLTGlobalsPlugInClassList &List) override {
        // A null class adds nothing to the list.
        if (CacheClass())
            List.Add(CacheClass());
    }
};

class TNotificationsGlobalsHolder {
public:
    explicit TNotificationsGlobalsHolder(TZOLTGlobalsPlugInClass Cache) {
        TNotificationsGlobals::CacheClass() = Cache;
        FGlobals.reset(CreateZOLTGlobals<TNotificationsGlobals>(nullptr, nullptr));
        SetZOLTGlobals(FGlobals.get());
        FGlobals->Initialize();
    }
    TNotificationsGlobalsHolder(const TNotificationsGlobalsHolder &) = delete;
    TNotificationsGlobalsHolder &operator=(const TNotificationsGlobalsHolder &) = delete;
    ~TNotificationsGlobalsHolder() {
        // Finalize runs while these are still the process's globals; the object itself is freed
        // after this body, with FGlobals.
        FGlobals->Finalize();
        SetZOLTGlobals(nullptr);
        TNotificationsGlobals::CacheClass() = nullptr;
    }
    TNotificationsGlobals *operator->() const { return FGlobals.get(); }

private:
    std::unique_ptr<TNotificationsGlobals> FGlobals;
};
