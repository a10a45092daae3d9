#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEventDirector.h"
#include "uZOLTGlobals.h"

#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTMessageInclude.h"

#include "RTL/Interfaces.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TZOLTNotificationsCache;

// The bus messages of notifications. Added and Updated carry the event's notification (valid
// while the message is delivered), Viewed its ID, CacheChanged the type whose list changed.
struct TZOLTNotificationsMessagesConsts {
    static constexpr QLatin1StringView Added{"{C9FE18EF-FA6D-4E21-9662-071EB7428971}"};
    static constexpr QLatin1StringView Updated{"{6DC4C02F-8347-4493-9675-EB2880A037FA}"};
    static constexpr QLatin1StringView Viewed{"{50A3BB95-C499-4BEA-BA92-2573D443D43F}"};
    static constexpr QLatin1StringView CacheChanged{"{689F7B0C-9036-45DD-99F8-54D9321EB7F0}"};
};

class KVLIB_EXPORT TZOLTNotificationAddedMessage : public TZOLTMessage {
public:
    explicit TZOLTNotificationAddedMessage(TZOLTNotification *ANotification);
    ~TZOLTNotificationAddedMessage() override;
    TZOLTNotification *Notification = nullptr;
};

class KVLIB_EXPORT TZOLTNotificationUpdatedMessage : public TZOLTMessage {
public:
    explicit TZOLTNotificationUpdatedMessage(TZOLTNotification *ANotification);
    ~TZOLTNotificationUpdatedMessage() override;
    TZOLTNotification *Notification = nullptr;
};

class KVLIB_EXPORT TZOLTNotificationViewedMessage : public TZOLTMessage {
public:
    explicit TZOLTNotificationViewedMessage(const QString &ANotificationID);
    ~TZOLTNotificationViewedMessage() override;
    QString NotificationID;
};

class KVLIB_EXPORT TZOLTNotificationCacheChangedMessage : public TZOLTMessage {
public:
    explicit TZOLTNotificationCacheChangedMessage(TZOLTNotificationType ANotificationType);
    ~TZOLTNotificationCacheChangedMessage() override;
    TZOLTNotificationType NotificationType = TZOLTNotificationType::ntInfo;
};

// Receives the server's notification events through the event director and sends each on the
// globals' message bus, with no sender.
class KVLIB_EXPORT TZOLTNotificationsEventHandler : public TZOLTEventHandler,
                                                    public IZOLTNotificationsEvt {
    KV_INTERFACES(TZOLTEventHandler, IZOLTNotificationsEvt)

public:
    static constexpr const char *EventID = "ZOLTNotificationsEvt";

    void NotificationAdded(TZOLTNotification *Notification) override;
    void NotificationUpdated(TZOLTNotification *Notification) override;
    void NotificationViewed(const QString &NotificationID) override;

protected:
    ~TZOLTNotificationsEventHandler() override;
    void NeedEventIDs(QStringList &List) override;
};

// What the globals answer when asked for the notifications cache.
class KVLIB_EXPORT IZOLTGlobalsNotifications : public virtual IInterface {
public:
    KV_INTERFACE_ID("{8DF67B5D-E030-4682-A777-33E424A09FDF}")
    virtual TZOLTNotificationsCache *NotificationsCache() = 0;

protected:
    ~IZOLTGlobalsNotifications() override;
};

// The user's notifications as the client knows them: owned copies, the newest first.
class KVLIB_EXPORT TZOLTNotificationWorkList {
public:
    TZOLTNotificationWorkList();
    ~TZOLTNotificationWorkList();
    TZOLTNotificationWorkList(const TZOLTNotificationWorkList &) = delete;
    TZOLTNotificationWorkList &operator=(const TZOLTNotificationWorkList &) = delete;

    int Count() const { return int(FItems.size()); }
    TZOLTNotification *Items(int Index) const { return FItems.at(std::size_t(Index)).get(); }
    int IndexOf(const QString &NotificationID) const;
    // A copy of the notification.
    void Insert(int Index, const TZOLTNotification *Notification);
    void Add(const TZOLTNotification *Notification) { Insert(Count(), Notification); }
    void Delete(int Index);
    void Clear();

    // In list order: every notification of the type not yet viewed, and a viewed one only
    // while List holds fewer than MinNumToGet. List is not emptied first.
    void GetSubList(TZOLTNotificationType Type, int MinNumToGet,
                    QList<TZOLTNotification *> &List) const;

private:
    std::vector<std::unique_ptr<TZOLTNotification>> FItems;
};

// The cache of the logged-in user's notifications: a globals plug-in for the whole run, which
// listens for the server's events only while a user is logged in and is refilled at every
// login. Dismissing goes to the server; the cache shows a notification viewed only when the
// server's event says so, so every workstation of the user agrees.
class KVLIB_EXPORT TZOLTNotificationsCache : public TZOLTGlobalsPlugIn,
                                             public IZOLTGlobalsNotifications,
                                             public IZOLTMessageReceiver {
    KV_INTERFACES(TZOLTGlobalsPlugIn, IZOLTGlobalsNotifications, IZOLTMessageReceiver)

public:
    TZOLTNotificationsCache();
    ~TZOLTNotificationsCache() override;

    // The work list from the server, in the server's order.
    void Refresh();
    int CountNotViewed(TZOLTNotificationType Type) const;
    // Every notification of the type, in list order; List is emptied first.
    void GetByType(TZOLTNotificationType Type, QList<TZOLTNotification *> &List) const;
    // nullptr when the cache has none of that ID.
    TZOLTNotification *FindNotification(const QString &NotificationID) const;
    void MarkViewedByID(const QString &NotificationID);
    // The not-viewed ones of the type; no call when there are none.
    void MarkViewedByType(TZOLTNotificationType Type);

    const TZOLTNotificationWorkList &WorkList() const { return FWorkList; }
    // While a user is logged in.
    TZOLTNotificationsEventHandler *EventHandler() const { return FEventHandler; }

    TZOLTNotificationsCache *NotificationsCache() override { return this; }
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

protected:
    virtual std::unique_ptr<TZOLTNotificationList> DoGetList() = 0;
    virtual void DoMarkViewed(const QStringList &NotificationIDs) = 0;

    // On the bus from the start to the end of the run.
    void DoIntialize() override;
    void DoFinalize() override;
    // The event handler, then the list.
    void DoAfterLogin() override;
    void DoBeforeLogout() override;

private:
    void SendCacheChanged(TZOLTNotificationType Type);
    void FreeEventHandler();

    TZOLTNotificationWorkList FWorkList;
    TZOLTNotificationsEventHandler *FEventHandler = nullptr;
    TZOLTMessageReceiverList *FBus = nullptr;
};

// The cache of the current globals. Raises Exception "ZOLTGlobals does not support
// IZOLTGlobalsNotifications" when the globals (or their plug-ins) offer none.
KVLIB_EXPORT TZOLTNotificationsCache *ZOLTNotificationsCache();
