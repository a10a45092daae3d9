/*
 * Turns the server's notification events into bus messages and keeps a client-side list in step
 * with them. The event handler sends Added, Updated and Viewed on the globals' bus; the cache
 * receives them there as one listener among others, edits its work list and then sends
 * CacheChanged with the type concerned. Refresh replaces the whole list with what DoGetList
 * returns. The cache joins the bus when it is initialized, while the event handler lives from
 * login to logout. Marking as viewed only calls DoMarkViewed; the local flag changes when the
 * Viewed message arrives.
 */
#include "ZOLT.Notifications.Cache.h"

#include "Log/CodeSite.h"

#include "RTL/SysUtils.h"

#include <algorithm>
#include <utility>

// Messages

TZOLTNotificationAddedMessage::TZOLTNotificationAddedMessage(TZOLTNotification *ANotification)
    : TZOLTMessage(QString(TZOLTNotificationsMessagesConsts::Added))
    , Notification(ANotification) {}

TZOLTNotificationAddedMessage::~TZOLTNotificationAddedMessage() = default;

TZOLTNotificationUpdatedMessage::TZOLTNotificationUpdatedMessage(TZOLTNotification *ANotification)
    : TZOLTMessage(QString(TZOLTNotificationsMessagesConsts::Updated))
    , Notification(ANotification) {}

TZOLTNotificationUpdatedMessage::~TZOLTNotificationUpdatedMessage() = default;

TZOLTNotificationViewedMessage::TZOLTNotificationViewedMessage(const QString &ANotificationID)
    : TZOLTMessage(QString(TZOLTNotificationsMessagesConsts::Viewed))
    , NotificationID(ANotificationID) {}

TZOLTNotificationViewedMessage::~TZOLTNotificationViewedMessage() = default;

TZOLTNotificationCacheChangedMessage::TZOLTNotificationCacheChangedMessage(
    TZOLTNotificationType ANotificationType)
    : TZOLTMessage(QString(TZOLTNotificationsMessagesConsts::CacheChanged))
    , NotificationType(ANotificationType) {}

TZOLTNotificationCacheChangedMessage::~TZOLTNotificationCacheChangedMessage() = default;

// TZOLTNotificationsEventHandler

namespace {

// Takes ownership of Msg. The pointer is released only in the call that hands it to the bus; with
// no globals or no receiver list the message is freed here.
void SendOnBus(TZOLTMessage *Msg) {
    std::unique_ptr<TZOLTMessage> Owned(Msg);
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->MessageReceiverList)
        Globals->MessageReceiverList->SendMessage(nullptr, Owned.release(), true);
}

} // namespace

TZOLTNotificationsEventHandler::~TZOLTNotificationsEventHandler() = default;

void TZOLTNotificationsEventHandler::NeedEventIDs(QStringList &List) {
    List << QLatin1String(EventID);
}

// The message borrows Notification and does not copy it; the cache makes its own copy when the
// message reaches HandMessageEx.
void TZOLTNotificationsEventHandler::NotificationAdded(TZOLTNotification *Notification) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("NotificationAdded"));
    SendOnBus(new TZOLTNotificationAddedMessage(Notification));
}

void TZOLTNotificationsEventHandler::NotificationUpdated(TZOLTNotification *Notification) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("NotificationUpdated"));
    SendOnBus(new TZOLTNotificationUpdatedMessage(Notification));
}

void TZOLTNotificationsEventHandler::NotificationViewed(const QString &NotificationID) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("NotificationViewed"));
    SendOnBus(new TZOLTNotificationViewedMessage(NotificationID));
}

IZOLTGlobalsNotifications::~IZOLTGlobalsNotifications() = default;

// TZOLTNotificationWorkList

TZOLTNotificationWorkList::TZOLTNotificationWorkList() = default;

TZOLTNotificationWorkList::~TZOLTNotificationWorkList() = default;

// A linear search that stops at the first match; -1 means the ID is not in the list.
int TZOLTNotificationWorkList::IndexOf(const QString &NotificationID) const {
    for (std::size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I]->NotificationID() == NotificationID)
            return int(I);
    return -1;
}

void TZOLTNotificationWorkList::Insert(int Index, const TZOLTNotification *Notification) {
    // The copy is filled before the list is touched, so an exception from Assign leaves the list
    // as it was.
    auto Copy = std::make_unique<TZOLTNotification>();
    Copy->Assign(Notification);
    // An index outside the list is moved to its nearest end: with three items, 10 becomes 3 and
    // appends, and -1 becomes 0.
    FItems.insert(FItems.begin() + std::clamp<std::ptrdiff_t>(Index, 0, FItems.size()),
                  std::move(Copy));
}

// Frees the copy, so a pointer obtained earlier from Items or GetSubList for this entry is dead
// afterwards. Index must be one that IndexOf found or is otherwise in range.
void TZOLTNotificationWorkList::Delete(int Index) {
    FItems.erase(FItems.begin() + Index);
}

void TZOLTNotificationWorkList::Clear() {
    FItems.clear();
}

void TZOLTNotificationWorkList::GetSubList(TZOLTNotificationType Type, int MinNumToGet,
                                           QList<TZOLTNotification *> &List) const {
    for (const auto &Item : FItems) {
        if (Item->NotificationType() != Type)
            continue;
        // With MinNumToGet 2 and the items A viewed, B not viewed, C viewed, D not viewed, the
        // result is A, B, D: C comes when the list already holds two. What the caller left in List
        // counts towards the minimum.
        if (!Item->Viewed() || List.size() < MinNumToGet)
            List << Item.get();
    }
}

// TZOLTNotificationsCache

TZOLTNotificationsCache::TZOLTNotificationsCache() = default;

TZOLTNotificationsCache::~TZOLTNotificationsCache() {
    // After DoFinalize both pointers are null, and neither step does anything.
    FreeEventHandler();
    if (FBus)
        FBus->Remove(TInterfacePtr<IZOLTMessageReceiver>(this));
}

void TZOLTNotificationsCache::DoIntialize() {
    TZOLTGlobalsPlugIn::DoIntialize();
    TZOLTGlobals *Globals = ZOLTGlobals();
    // The test of FBus keeps a second call from adding the cache twice. Without a receiver list
    // FBus stays null and the cache sends no change messages.
    if (!FBus && Globals && Globals->MessageReceiverList) {
        FBus = Globals->MessageReceiverList.get();
        FBus->Add(TInterfacePtr<IZOLTMessageReceiver>(this));
    }
}

void TZOLTNotificationsCache::DoFinalize() {
    // Undoes DoIntialize in reverse, with the base class last. Clearing FBus keeps the destructor
    // from removing the receiver again.
    FreeEventHandler();
    if (FBus) {
        FBus->Remove(TInterfacePtr<IZOLTMessageReceiver>(this));
        FBus = nullptr;
    }
    TZOLTGlobalsPlugIn::DoFinalize();
}

void TZOLTNotificationsCache::DoAfterLogin() {
    TZOLTGlobalsPlugIn::DoAfterLogin();
    // Notifications are an extra: a session without events or without the service still logs
    // in, and the failure is logged.
    try {
        // Listening starts before the list is fetched. When Refresh fails the handler stays, so
        // later events still reach the work list; when Create fails, Refresh is not tried.
        if (!FEventHandler)
            FEventHandler = TZOLTSingletonObject::Create<TZOLTNotificationsEventHandler>();
        Refresh();
    } catch (const std::exception &E) {
        CodeSite().SendException(QStringLiteral("TZOLTNotificationsCache.AfterLogin"), E);
    }
}

void TZOLTNotificationsCache::DoBeforeLogout() {
    FreeEventHandler();
    TZOLTGlobalsPlugIn::DoBeforeLogout();
}

void TZOLTNotificationsCache::FreeEventHandler() {
    if (!FEventHandler)
        return;
    // The member is cleared before Free runs, so a failing or re-entrant call cannot reach the
    // same handler twice. The exception is logged and goes no further, which lets logout,
    // finalization and the destructor carry on.
    TZOLTNotificationsEventHandler *Handler = std::exchange(FEventHandler, nullptr);
    try {
        Handler->Free();
    } catch (const std::exception &E) {
        CodeSite().SendException(QStringLiteral("TZOLTNotificationsCache.FreeEventHandler"), E);
    }
}

void TZOLTNotificationsCache::Refresh() {
    // Fetched before the old list is cleared: if DoGetList raises, the old entries stay and no
    // message goes out. A null list empties the cache. Clearing frees the old copies, so pointers
    // to them must not be kept across a Refresh.
    const std::unique_ptr<TZOLTNotificationList> List = DoGetList();
    FWorkList.Clear();
    if (List)
        for (int I = 0; I < List->Count(); ++I)
            if (const TZOLTNotification *Item = List->GetItems(I))
                FWorkList.Add(Item);
    SendCacheChanged(TZOLTNotificationType::ntInfo);
    SendCacheChanged(TZOLTNotificationType::ntNeedsAttention);
}

int TZOLTNotificationsCache::CountNotViewed(TZOLTNotificationType Type) const {
    int Count = 0;
    for (int I = 0; I < FWorkList.Count(); ++I)
        if (FWorkList.Items(I)->NotificationType() == Type && !FWorkList.Items(I)->Viewed())
            ++Count;
    return Count;
}

// The pointers still belong to the work list. They last until their entry is replaced by an
// Updated message or the list is refreshed.
void TZOLTNotificationsCache::GetByType(TZOLTNotificationType Type,
                                        QList<TZOLTNotification *> &List) const {
    List.clear();
    for (int I = 0; I < FWorkList.Count(); ++I)
        if (FWorkList.Items(I)->NotificationType() == Type)
            List << FWorkList.Items(I);
}

TZOLTNotification *TZOLTNotificationsCache::FindNotification(const QString &NotificationID) const {
    const int Index = FWorkList.IndexOf(NotificationID);
    return Index >= 0 ? FWorkList.Items(Index) : nullptr;
}

void TZOLTNotificationsCache::MarkViewedByID(const QString &NotificationID) {
    DoMarkViewed({NotificationID});
}

void TZOLTNotificationsCache::MarkViewedByType(TZOLTNotificationType Type) {
    // The IDs are gathered first, so a change to the work list during DoMarkViewed cannot disturb
    // the loop over it.
    QStringList IDs;
    for (int I = 0; I < FWorkList.Count(); ++I) {
        const TZOLTNotification *Item = FWorkList.Items(I);
        if (Item->NotificationType() == Type && !Item->Viewed())
            IDs << Item->NotificationID();
    }
    if (!IDs.isEmpty())
        DoMarkViewed(IDs);
}

// The cache is itself a receiver on this bus, but HandMessageEx has no branch for CacheChanged, so
// its own message does not set off another.
void TZOLTNotificationsCache::SendCacheChanged(TZOLTNotificationType Type) {
    if (FBus)
        FBus->SendMessage(this, new TZOLTNotificationCacheChangedMessage(Type), true);
}

// Each branch compares the message type before its static_cast, because the cast itself checks
// nothing.
void TZOLTNotificationsCache::HandMessageEx(TObject *, TZOLTMessage *Msg) {
    if (!Msg)
        return;
    if (Msg->IsType(QString(TZOLTNotificationsMessagesConsts::Added))) {
        const TZOLTNotification *N =
            static_cast<TZOLTNotificationAddedMessage *>(Msg)->Notification;
        if (!N)
            return;
        FWorkList.Insert(0, N);
        SendCacheChanged(N->NotificationType());
    } else if (Msg->IsType(QString(TZOLTNotificationsMessagesConsts::Updated))) {
        const TZOLTNotification *N =
            static_cast<TZOLTNotificationUpdatedMessage *>(Msg)->Notification;
        if (!N)
            return;
        // The old type is read before Delete frees the old copy. An ID the cache does not know
        // takes the new type, so only one change message follows. An entry going from ntInfo to
        // ntNeedsAttention sends two, first for ntInfo, then for ntNeedsAttention.
        const TZOLTNotificationType OldType = [&] {
            const int Index = FWorkList.IndexOf(N->NotificationID());
            const TZOLTNotificationType Type =
                Index >= 0 ? FWorkList.Items(Index)->NotificationType() : N->NotificationType();
            if (Index >= 0)
                FWorkList.Delete(Index);
            return Type;
        }();
        FWorkList.Insert(0, N);
        // A notification that changed its type leaves the other list too.
        if (OldType != N->NotificationType())
            SendCacheChanged(OldType);
        SendCacheChanged(N->NotificationType());
    } else if (Msg->IsType(QString(TZOLTNotificationsMessagesConsts::Viewed))) {
        const QString ID = static_cast<TZOLTNotificationViewedMessage *>(Msg)->NotificationID;
        // An ID the cache does not hold is ignored without a message.
        TZOLTNotification *N = FindNotification(ID);
        if (!N)
            return;
        N->SetViewed(true);
        SendCacheChanged(N->NotificationType());
    }
}

// ZOLTNotificationsCache

TZOLTNotificationsCache *ZOLTNotificationsCache() {
    // Asked each time: the cache is the current globals' plug-in, and globals come and go.
    TInterfacePtr<IZOLTGlobalsNotifications> Intf;
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Supports(Globals, Intf) || !Intf)
        throw Exception(QStringLiteral("ZOLTGlobals does not support IZOLTGlobalsNotifications"));
    return Intf->NotificationsCache();
}
