/*
 * Keeps what each session asked to hear about and turns committed data changes, shutdown steps,
 * broadcasts and forced logouts into events for the sessions concerned. One TEventState per server
 * holds all of this; the service classes check rights where needed, add the caller's session and
 * pass the call on. Receivers are worked out at the moment of raising, and sessions whose login
 * has ended are dropped then. A shutdown runs on two timers: one warns until the set time, the
 * other then waits for the told sessions to leave or the grace to end. Worker threads share the
 * state, hence its lock and the detour to the timers' thread.
 */
#include "EventServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LoginServices.h"
#include "NotificationServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <cmath>
#include <functional>
#include <memory>

namespace {

const QString GeneralServerSink = QStringLiteral("ZOLTGeneralServerEvt");
const QString GeneralUserSink = QStringLiteral("ZOLTGeneralUserEvt");
const QString ShuttingDownText = QStringLiteral("The server is shutting down.");

// A null array counts as an empty one, and empty strings are dropped. Duplicates stay in, which
// matters for sinks because each occurrence is counted.
QStringList TextsOf(const TZOLTStringArray *ids) {
    QStringList result;
    if (ids)
        for (int i = 0; i < ids->Count(); ++i)
            if (!ids->GetItems(i).isEmpty())
                result << ids->GetItems(i);
    return result;
}

// Any kind other than Added and Deleted is reported as an edit.
TZOLTGeneralDataChangeType ChangeTypeOf(TLocalDataChange::TKind kind) {
    switch (kind) {
    case TLocalDataChange::TKind::Added:
        return TZOLTGeneralDataChangeType::gdctAdded;
    case TLocalDataChange::TKind::Deleted:
        return TZOLTGeneralDataChangeType::gdctDeleted;
    default:
        return TZOLTGeneralDataChangeType::gdctEdited;
    }
}

// A TDateTime counts days, so the difference is scaled by the 86400000 ms of a day: 0.5 days ahead
// gives 43200000. The result is negative once the time has passed.
qint64 MillisecondsUntil(TDateTime when) {
    return qint64(std::llround((when.Value() - Now().Value()) * 86400000.0));
}

// A session without a logged-in user is refused just like a user who is no administrator. The text
// in what opens the message of the exception.
void RequireAdministrator(TLocalServer &server, const TROServerSession &session,
                          const QString &what) {
    const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session);
    if (!user || !IsAdministrator(server, user->UserID))
        throw EZOLTPermissionDenied(QStringLiteral("%1 is for administrators only").arg(what));
}

// What the sessions asked for, and the events raised for them. Calls come from the server's
// workers (data changes from inside their commits), so all of it is kept under one lock; the
// timers run on the thread that made the state. The lock is never held while the database is
// used or a login session ends (which writes the audit): a writer's commit waits for it.
class TEventState {
public:
    // Has to run on a thread with an event loop that keeps running: the timers are made here, and
    // work from other threads is queued to this one.
    explicit TEventState(TLocalServer &server)
        : FServer(server)
        , FThread(QThread::currentThread())
        , FDataWriter(NewInterfaced<TZOLTGeneralDataEvt_Writer>(Repository()))
        , FServerWriter(NewInterfaced<TZOLTGeneralServerEvt_Writer>(Repository()))
        , FUserWriter(NewInterfaced<TZOLTGeneralUserEvt_Writer>(Repository())) {
        // Whatever the writer's own session, it gets what it asked for.
        FDataWriter->SetExcludeSender(false);
        FServerWriter->SetExcludeSender(false);
        FUserWriter->SetExcludeSender(false);
        // Single shot, because each tick works out its own distance to the next; the last one is
        // usually shorter than a minute.
        FShutdownTimer.setSingleShot(true);
        // Qt's default coarse timer may be off by 5 percent, which is up to 3 seconds on a wait of
        // one minute.
        FShutdownTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&FShutdownTimer, &QTimer::timeout, [this] { ShutdownTick(); });
        // The grace is checked ten times a second, so the server ends soon after the last told
        // session has logged out.
        FGraceTimer.setInterval(100);
        QObject::connect(&FGraceTimer, &QTimer::timeout, [this] { GraceTick(); });
    }

    TLocalServer &Server() { return FServer; }

    // -- what sessions want

    void RegisterDataIDs(const TGUID &session, const QStringList &ids) {
        const QMutexLocker lock(&FLock);
        TWants &wants = WantsOf(session);
        for (const QString &id : ids)
            wants.DataIDs.insert(id);
    }
    void UnregisterDataIDs(const TGUID &session, const QStringList &ids) {
        const QMutexLocker lock(&FLock);
        // Data IDs form a set and are not counted: one unregistering ends the wish however often
        // the ID was registered. They are also compared with regard to case, unlike the sinks.
        TWants &wants = WantsOf(session);
        for (const QString &id : ids)
            wants.DataIDs.remove(id);
    }
    // Counted: several handlers of one client may want the same sink, and each goes by itself.
    void RegisterEventIDs(const TGUID &session, const QStringList &ids) {
        const QMutexLocker lock(&FLock);
        TWants &wants = WantsOf(session);
        for (const QString &id : ids)
            ++wants.Sinks[id.toLower()];
    }
    void UnregisterEventIDs(const TGUID &session, const QStringList &ids) {
        const QMutexLocker lock(&FLock);
        TWants &wants = WantsOf(session);
        for (const QString &id : ids) {
            // The entry must go when its count reaches zero, since SessionsWantingSink only asks
            // whether the key is there. Registered twice, a sink survives the first unregistering
            // (2 to 1) and ends with the second (1 to 0). An unknown sink is ignored.
            const auto it = wants.Sinks.find(id.toLower());
            if (it != wants.Sinks.end() && --it.value() <= 0)
                wants.Sinks.erase(it);
        }
    }
    void SyncEventIDs(const TGUID &session, const QStringList &ids) {
        // Held across the clearing and the registering, so that no event raised by another thread
        // finds the session without its sinks. RegisterEventIDs takes the same lock again, which
        // the recursive mutex allows.
        const QMutexLocker lock(&FLock);
        WantsOf(session).Sinks.clear();
        RegisterEventIDs(session, ids);
    }

    // -- raising

    void DeliverDataChanges(const TLocalDataChanges &changes) {
        // Runs inside the commit of the writing worker, so whatever is added here lengthens that
        // commit and holds up the other users of the lock.
        const QMutexLocker lock(&FLock);
        for (const TLocalDataChange &change : changes) {
            // Worked out anew for each change, because every change may carry another data ID; a
            // change nobody asked for costs no event.
            const QString sessions = SessionsWanting(
                [&](const TWants &wants) { return wants.DataIDs.contains(change.DataID); });
            if (sessions.isEmpty())
                continue;
            TZOLTDataChangeInfo info;
            info.SetDataID(change.DataID);
            info.SetID(change.ID);
            info.SetIsInteger(change.IsInteger);
            info.SetChangeType(ChangeTypeOf(change.Kind));
            if (!change.Related.empty()) {
                auto related = std::make_unique<TZOLTDataChangeIDList>();
                for (const TLocalDataChange::TRelated &item : change.Related) {
                    TZOLTDataChangeID *id = related->Add();
                    id->SetDataID(item.DataID);
                    id->SetID(item.ID);
                    id->SetIsInteger(item.IsInteger);
                }
                // The info takes over the list here; the unique_ptr only guards it while it is
                // being filled.
                info.SetRelatedDataIDList(related.release());
            }
            // The receivers are a property of the shared writer, so setting them and raising the
            // event must stay together under the lock. Otherwise another thread could redirect
            // this event.
            FDataWriter->SetSessionList(sessions);
            FDataWriter->DataChangeEvent(TGUID(), &info);
        }
    }

    void ScheduleShutdown(TDateTime when, const QString &by) {
        const QMutexLocker lock(&FLock);
        // Once the final word is out, the shutdown can be neither moved nor canceled.
        RefuseWhileShuttingDown();
        // Checked before anything is changed, so a refused call leaves an earlier schedule as it
        // was. An accepted call replaces the earlier time.
        if (MillisecondsUntil(when) <= 0)
            throw EROException(QStringLiteral("The time of the shutdown has passed"));
        FShutdownAt = when;
        FScheduled = true;
        FServer.Log(QStringLiteral("shutdown of the server scheduled for %1 by %2")
                        .arg(DateTimeToQDateTime(when).toString(Qt::ISODate), by));
        if (const QString sessions = SessionsWantingSink(GeneralServerSink); !sessions.isEmpty()) {
            FServerWriter->SetSessionList(sessions);
            FServerWriter->ServerShutdownInitiated(TGUID());
        }
        // Gives the first warning at once and starts the timer. It has to follow the setting of
        // FScheduled, without which the tick returns immediately, and the "initiated" event, which
        // clients should get first.
        ShutdownTick();
    }

    void CancelShutdown(const QString &by) {
        const QMutexLocker lock(&FLock);
        RefuseWhileShuttingDown();
        if (!FScheduled)
            throw EROException(QStringLiteral("No shutdown of the server is scheduled"));
        // Cleared before the timer is stopped: the stop may only be queued to the other thread,
        // and a tick that fires in the meantime sees the flag and does nothing.
        FScheduled = false;
        OnOwnThread([this] { FShutdownTimer.stop(); });
        FServer.Log(QStringLiteral("shutdown of the server canceled by %1").arg(by));
        if (const QString sessions = SessionsWantingSink(GeneralServerSink); !sessions.isEmpty()) {
            FServerWriter->SetSessionList(sessions);
            FServerWriter->ServerShutdownCanceled(TGUID());
        }
    }

    // The number of sessions it went to.
    int Broadcast(const QString &message) {
        const QMutexLocker lock(&FLock);
        const QString sessions = SessionsWantingSink(GeneralUserSink);
        if (sessions.isEmpty())
            return 0;
        FUserWriter->SetSessionList(sessions);
        FUserWriter->BroadcastMessage(TGUID(), message);
        // The session list is joined with commas, so three sessions have two commas. The empty
        // list, which would count as one, has been dealt with above.
        return int(sessions.count(u',')) + 1;
    }

    void ForceLogout(const TGUID &session) {
        const QMutexLocker lock(&FLock);
        // The session may never have registered anything, so it is made known to the store here;
        // the event then waits for its next poll.
        FServer.Events().Repository()->AddSession(session);
        FUserWriter->SetSessionList(session.ToString());
        FUserWriter->ForceLogout(TGUID());
    }

private:
    // The wishes of one session. They are made by the first call that names the session and
    // dropped by SessionsWanting when its login has ended.
    struct TWants {
        // Kept exactly as the client spelled them and compared that way with the data ID of a
        // change.
        QSet<QString> DataIDs;
        // By lower-case sink name: sink names are compared without regard to case.
        QHash<QString, int> Sinks;
    };

    TInterfacePtr<IROEventRepository> Repository() const {
        return TInterfacePtr<IROEventRepository>(FServer.Events().Repository().get());
    }

    TWants &WantsOf(const TGUID &session) {
        // Known to the store from now on: what is raised before its first poll waits for it.
        FServer.Events().Repository()->AddSession(session);
        // Makes an empty entry for a new session. The reference points into the hash, so it is
        // good only under the lock and until another session is added.
        return FSessions[session];
    }

    // The session list of those that want it; sessions whose login has ended are forgotten.
    QString SessionsWanting(const std::function<bool(const TWants &)> &wants) {
        // Needs the lock, as it both reads and prunes FSessions. The answer is a comma-separated
        // list in no particular order, and empty when nobody wants the event.
        QStringList result;
        for (auto it = FSessions.begin(); it != FSessions.end();) {
            TROServerSession session;
            session.ClientID = it.key();
            // Without a SessionCheck every session counts as logged in. This is the place where
            // ended sessions leave the hash, so an entry may outlive its login until the next
            // event is raised.
            if (FServer.Events().SessionCheck && !FServer.Events().SessionCheck(session)) {
                it = FSessions.erase(it);
                continue;
            }
            if (wants(it.value()))
                result << it.key().ToString();
            ++it;
        }
        return result.join(QLatin1Char(','));
    }
    QString SessionsWantingSink(const QString &sink) {
        // Lower case, as RegisterEventIDs stores the names; a key in any other case would find
        // nothing.
        const QString key = sink.toLower();
        return SessionsWanting([&](const TWants &wants) { return wants.Sinks.contains(key); });
    }

public:
    QList<TGUID> SinkSessions(const QString &sink) {
        const QMutexLocker lock(&FLock);
        QList<TGUID> result;
        // Turns the joined list back into IDs. Splitting an empty string would give one empty
        // part, hence SkipEmptyParts.
        for (const QString &id : SessionsWantingSink(sink).split(u',', Qt::SkipEmptyParts))
            result << TGUID::FromString(id);
        return result;
    }

private:
    void RefuseWhileShuttingDown() const {
        if (FShuttingDown)
            throw EROException(ShuttingDownText);
    }

    // A warning with the minutes left, rounded up, now and every minute; at the time the last
    // word. The sessions fetch it with their next poll, so the server answers them for a grace
    // (new logins refused) and ends once each told session has logged out, or the grace is over.
    // Timers belong to the state's thread: a worker asks that thread to start or stop them.
    void OnOwnThread(std::function<void()> work) {
        // The queued work runs in the thread of the timer that serves as its context, and is
        // dropped if that timer is gone by then. It runs later and without the caller's lock, so
        // it has to take the lock and check the state itself if it depends on them.
        if (QThread::currentThread() == FThread)
            work();
        else
            QMetaObject::invokeMethod(&FShutdownTimer, std::move(work), Qt::QueuedConnection);
    }

    void ShutdownTick() {
        // Reached from ScheduleShutdown with the lock already held and from the timer without it.
        const QMutexLocker lock(&FLock);
        // A tick that was already due when the shutdown was canceled ends here.
        if (!FScheduled)
            return;
        try {
            // Measured against the clock at every tick rather than counted down, so late ticks do
            // not add up. A tick that comes 3 ms early just sets the timer for another 3 ms.
            const qint64 left = MillisecondsUntil(FShutdownAt);
            const QString sessions = SessionsWantingSink(GeneralServerSink);
            FServerWriter->SetSessionList(sessions);
            if (left <= 0) {
                // From here on scheduling and canceling are refused, and later ticks return at
                // once because FScheduled is off.
                FShuttingDown = true;
                FScheduled = false;
                FServer.Dispatcher().RegisterOperation(
                    QStringLiteral("LoginSvc"), QStringLiteral("Login"),
                    [](TROInvokeContext &) { throw EROException(ShuttingDownText); });
                // Only sessions that registered the server sink can learn of the shutdown, so only
                // these are waited for. If there are none, the first grace tick ends the server.
                for (const QString &id : sessions.split(u',', Qt::SkipEmptyParts))
                    FTold << TGUID::FromString(id);
                if (!sessions.isEmpty())
                    FServerWriter->ServerShutdownNow(TGUID());
                // A negative setting is taken as no grace at all; passed on as it is, -1 would
                // make a deadline that never expires.
                const int grace = qMax(0, FServer.Options().ShutdownGrace);
                FServer.Log(QStringLiteral("shutting down as scheduled: %1 sessions told, "
                                           "waiting up to %2 ms for them to log out")
                                .arg(FTold.size())
                                .arg(grace));
                FGraceEnd = QDeadlineTimer(grace);
                // Later, on its own: the grace asks for the login sessions, and ending one
                // writes the audit, which must never wait under this lock.
                QMetaObject::invokeMethod(
                    &FGraceTimer,
                    [this] {
                        FGraceTimer.start();
                        GraceTick();
                    },
                    Qt::QueuedConnection);
                return;
            }
            if (!sessions.isEmpty())
                FServerWriter->ServerShutdownWarning(TGUID(), qint32((left + 59999) / 60000));
            // With 150000 ms left the warning says 3 minutes, since 209999 / 60000 is 3, and the
            // next tick is 60000 ms away. It is followed by 2 minutes at 90000 ms and 1 minute at
            // 30000 ms, where the timer is set to the remaining 30000 ms.
            const int next = int(qMin<qint64>(left, 60000));
            OnOwnThread([this, next] {
                // The start may have been queued, and a cancel may have come before it runs.
                // Starting without looking at FScheduled again would bring the timer back to life.
                const QMutexLocker lock(&FLock);
                if (FScheduled)
                    FShutdownTimer.start(next);
            });
        } catch (const Exception &e) {
            FServer.Log(QStringLiteral("shutdown warning failed: %1").arg(e.Message()));
        }
    }

    // Runs on the timers' thread. It copies what it needs under the lock and lets go before asking
    // for the login sessions, since that can end a session and write the audit.
    void GraceTick() {
        QSet<TGUID> told;
        QDeadlineTimer end;
        {
            const QMutexLocker lock(&FLock);
            told = FTold;
            end = FGraceEnd;
        }
        // When the grace is over, the sessions are no longer looked at: the server ends even if
        // some are still logged in.
        if (!end.hasExpired()) {
            bool waiting = false;
            for (const TLoginSessionInfo &session : LoginSessions(FServer))
                waiting = waiting || told.contains(session.ClientID);
            if (waiting)
                return;
        }
        // Stopped first, so that no further tick follows while the event loop is winding down.
        FGraceTimer.stop();
        FServer.Log(QStringLiteral("shut down"));
        QCoreApplication::quit();
    }

    TLocalServer &FServer;
    QThread *FThread;
    // Recursive because public methods call one another, and ShutdownTick, with the lock held.
    mutable QRecursiveMutex FLock;
    QHash<TGUID, TWants> FSessions;
    // Each writer carries its current session list between calls, so all three are used only under
    // FLock.
    TInterfacePtr<TZOLTGeneralDataEvt_Writer> FDataWriter;
    TInterfacePtr<TZOLTGeneralServerEvt_Writer> FServerWriter;
    TInterfacePtr<TZOLTGeneralUserEvt_Writer> FUserWriter;
    QTimer FShutdownTimer;
    // Has a meaning only while FScheduled is set; canceling leaves the old time in place.
    TDateTime FShutdownAt;
    bool FScheduled = false;
    // After the time: the sessions told, and how long they may take.
    bool FShuttingDown = false;
    QSet<TGUID> FTold;
    QDeadlineTimer FGraceEnd;
    QTimer FGraceTimer;
};

using TEventStatePtr = std::shared_ptr<TEventState>;

// The wishes of the calling session. The client ID is taken from the session and not from a
// parameter, so a client changes only its own.
class TEventService : public TEventSvc_ServiceImpl {
public:
    TEventService(TEventStatePtr state, TROServerSession &session)
        : FState(std::move(state))
        , FSession(session) {}

    void RegisterGeneralDataIDs(TZOLTStringArray *DataID) override {
        FState->RegisterDataIDs(FSession.ClientID, TextsOf(DataID));
    }
    void UnregisterGeneralDataIDs(TZOLTStringArray *DataID) override {
        FState->UnregisterDataIDs(FSession.ClientID, TextsOf(DataID));
    }
    void RegisterEventIDs(TZOLTStringArray *EventIDs) override {
        FState->RegisterEventIDs(FSession.ClientID, TextsOf(EventIDs));
    }
    void UnregisterEventIDs(TZOLTStringArray *EventIDs) override {
        FState->UnregisterEventIDs(FSession.ClientID, TextsOf(EventIDs));
    }
    void SyncEventIDs(TZOLTStringArray *EventIDs) override {
        FState->SyncEventIDs(FSession.ClientID, TextsOf(EventIDs));
    }

private:
    TEventStatePtr FState;
    TROServerSession &FSession;
};

// Checks the right first, then lets the state act, and only then notifies or logs. If the state
// refuses by an exception, no user is told of a shutdown that was not scheduled or canceled.
class TGeneralServerService : public TGeneralServerSvc_ServiceImpl {
public:
    TGeneralServerService(TEventStatePtr state, TROServerSession &session)
        : FState(std::move(state))
        , FSession(session) {}

    void ScheduleShutdown(TDateTime When) override {
        RequireShutdownPermission(QStringLiteral("schedule"));
        FState->ScheduleShutdown(When, UserName());
        const std::optional<TLoginSessionUser> user = LoginSessionUser(FState->Server(), FSession);
        // Comes after the state has released its lock, as notifications go to the database. The
        // user ID is 0 if the session has no user.
        LocalNotifications::ShutdownScheduled(FState->Server(), When, user ? user->UserID : 0,
                                              UserName());
    }
    void CancelShutdown() override {
        RequireShutdownPermission(QStringLiteral("cancel"));
        FState->CancelShutdown(UserName());
        LocalNotifications::ShutdownCanceled(FState->Server(), UserName());
    }
    void BroadcastMessage(const QString &Msg) override {
        RequireAdministrator(FState->Server(), FSession, QStringLiteral("A message to every user"));
        const int count = FState->Broadcast(Msg);
        FState->Server().Log(
            QStringLiteral("message of %1 characters broadcast by %2 to %3 sessions")
                .arg(Msg.size())
                .arg(UserName())
                .arg(count));
    }

private:
    QString UserName() const {
        const std::optional<TLoginSessionUser> user = LoginSessionUser(FState->Server(), FSession);
        // Empty if the session has no user; the name is used only in log lines and notifications.
        return user ? user->UserName : QString();
    }
    // Whoever may use the server's shutdown panel may schedule and call off a shutdown.
    void RequireShutdownPermission(const QString &what) const {
        if (!GroupPermissions::SessionHoldsAdministrativeRight(
                FState->Server(), FSession, QStringLiteral("SERVERSHUTDOWNCLIENT")))
            throw EZOLTPermissionDenied(
                QStringLiteral("You do not have permission to %1 the shutdown of the server. "
                               "The permission \"Administration - Server Shutdown\" is needed.")
                    .arg(what));
    }

    TEventStatePtr FState;
    TROServerSession &FSession;
};

// Makes the service object and hands it out as the plain interface that RegisterService's
// factories return.
template <class T, class... Args> TInterfacePtr<IInterface> ServeEvents(Args &&...args) {
    return TInterfacePtr<IInterface>(NewInterfaced<T>(std::forward<Args>(args)...));
}

} // namespace

namespace {

// The event state of each server, for EventSinkSessions.
struct TEventStates {
    // Guards the map alone and is released before the state found is used.
    QMutex Lock;
    // Weak, so that the map does not keep a state alive after its server has let it go. The key is
    // the server's address; a new server at the same address replaces the old entry when it
    // registers.
    QHash<const TLocalServer *, std::weak_ptr<TEventState>> States;
};

TEventStates &EventStates() {
    static TEventStates states;
    return states;
}

TEventStatePtr EventStateOf(const TLocalServer &server) {
    TEventStates &states = EventStates();
    const QMutexLocker lock(&states.Lock);
    // A server that never registered and one whose state is gone both give null, which the callers
    // must check.
    return states.States.value(&server).lock();
}

} // namespace

QList<TGUID> EventSinkSessions(TLocalServer &server, const QString &sink) {
    if (const TEventStatePtr state = EventStateOf(server))
        return state->SinkSessions(sink);
    return {};
}

bool RaiseForceLogout(TLocalServer &server, const TGUID &session) {
    const TEventStatePtr state = EventStateOf(server);
    if (!state)
        return false;
    state->ForceLogout(session);
    return true;
}

void RegisterEventServices(TLocalServer &server) {
    // Shared by the handlers below, which keep it alive as long as the server holds them. The
    // state refers back to the server by plain reference, so this makes no cycle.
    auto state = std::make_shared<TEventState>(server);
    {
        TEventStates &states = EventStates();
        const QMutexLocker lock(&states.Lock);
        states.States.insert(&server, state);
    }
    // An assignment, so it replaces a handler that was set before.
    server.Events().OnDataChanges = [state](const TLocalDataChanges &changes) {
        state->DeliverDataChanges(changes);
    };
    for (const char *name : {"ZOLTEventSvc", "EventSvc"})
        server.RegisterService(QLatin1String(name), [state](TROServerSession &session) {
            return ServeEvents<TEventService>(state, session);
        });
    for (const char *name : {"GeneralServerSvc", "ZOLTGeneralServerSvc"})
        server.RegisterService(QLatin1String(name), [state](TROServerSession &session) {
            return ServeEvents<TGeneralServerService>(state, session);
        });
}
