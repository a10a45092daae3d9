/*
 * Keeps the users' notifications in a table and tells their listening sessions of changes. Most
 * changes take two steps: Store writes inside a transaction that its caller commits, then Raise
 * reads the row back and sends it through a Writer limited to that user's sessions. The service
 * class works for the user logged in on its session, while the LocalNotifications functions let
 * other server code notify one user or all active ones. A user without a listening session gets no
 * event, but the row stays for GetNotificationList to return.
 */
#include "NotificationServices.h"

#include "EventServices.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLT.ServerShutdown.Notifications.Shared.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/GUID.h"
#include "RTL/SysUtils.h"

#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace {

const QString NotificationsSink = QStringLiteral("ZOLTNotificationsEvt");

// ReadRow takes these columns by position, so both must change together. The trailing blank lets
// callers append their WHERE.
const QString SelectColumns = QStringLiteral(
    "SELECT NotificationID, NotificationMessage, PlugInID, NotificationType, CreatedDateTime, "
    "UpdatedDateTime, Viewed, Data, Transient FROM Notifications ");

// The query must already stand on a row.
void ReadRow(const QSqlQuery &q, TZOLTNotification &n) {
    n.SetNotificationID(q.value(0).toString());
    n.SetNotificationMessage(q.value(1).toString());
    n.SetPlugInID(q.value(2).toString());
    // 1 is what Store writes for needs-attention; any other number reads as information.
    n.SetNotificationType(q.value(3).toInt() == 1 ? TZOLTNotificationType::ntNeedsAttention
                                                  : TZOLTNotificationType::ntInfo);
    n.SetCreatedDateTime(TDateTime(q.value(4).toDouble()));
    n.SetUpdatedDateTime(TDateTime(q.value(5).toDouble()));
    n.SetViewed(q.value(6).toInt() != 0);
    n.SetData(q.value(7).toString());
    n.SetTransient(q.value(8).toInt() != 0);
}

// Null when the row is gone, which Raise takes as nothing to tell.
std::unique_ptr<TZOLTNotification> ReadNotification(TLocalServer &server, const QString &id) {
    QSqlQuery q = LocalSqlRun(server.Database().Database(),
                              SelectColumns + QStringLiteral("WHERE NotificationID = ?"), {id});
    if (!q.next())
        return nullptr;
    auto n = std::make_unique<TZOLTNotification>();
    ReadRow(q, *n);
    return n;
}

// The user's sessions that listen for notifications, as an event writer's session list.
QString UserSessions(TLocalServer &server, qint32 userID) {
    QStringList result;
    for (const TGUID &id : EventSinkSessions(server, NotificationsSink)) {
        // The login lookup wants a session object, so a bare one is made that carries just the
        // client ID. A listening session without a logged-in user is left out.
        TROServerSession session;
        session.ClientID = id;
        const std::optional<TLoginSessionUser> user = LoginSessionUser(server, session);
        if (user && user->UserID == userID)
            result << id.ToString();
    }
    return result.join(u',');
}

// Null when none of the user's sessions listens, so callers must test the result before raising
// anything.
TInterfacePtr<TZOLTNotificationsEvt_Writer> Writer(TLocalServer &server, qint32 userID) {
    const QString sessions = UserSessions(server, userID);
    if (sessions.isEmpty())
        return nullptr;
    auto writer = NewInterfaced<TZOLTNotificationsEvt_Writer>(
        TInterfacePtr<IROEventRepository>(server.Events().Repository().get()));
    // The sender is not left out: the workstation that marks a notification viewed hears of it
    // like the user's others.
    writer->SetExcludeSender(false);
    writer->SetSessionList(sessions);
    return TInterfacePtr<TZOLTNotificationsEvt_Writer>(writer);
}

enum class TChange { Added, Updated };

// What Raise needs once the transaction is over: whom to tell, which row to read and which event
// to send.
struct TStored {
    qint32 UserID = 0;
    QString NotificationID;
    TChange Change = TChange::Added;
};

// A text column that is NOT NULL: an empty text is stored as such, never as NULL.
QString Text(const QString &value) {
    // Qt binds a null QString as SQL NULL. Store's search by PlugInID converts the same way, so an
    // unset plug-in ID finds the empty one stored for it.
    return value.isNull() ? QStringLiteral("") : value;
}

bool UserExists(const QSqlDatabase &db, qint32 userID) {
    return LocalSqlRun(db, QStringLiteral("SELECT 1 FROM Users WHERE UserID = ?"), {userID}).next();
}

// Inside the caller's transaction.
TStored Store(const QSqlDatabase &db, qint32 userID, const TLocalNotification &notification,
              bool updateOpenOne) {
    // Thrown before anything is written for this user, and the caller's Commit is then not
    // reached.
    if (!UserExists(db, userID))
        throw EROException(QStringLiteral("There is no user %1 to notify").arg(userID));
    // Taken once, so a new row's created and updated times are equal.
    const double now = Now().Value();
    if (updateOpenOne) {
        // Of several open notifications of the plug-in the one changed last is taken. A viewed one
        // does not match, so after the user has viewed a notice the next call inserts a new row.
        QSqlQuery open = LocalSqlRun(
            db,
            QStringLiteral("SELECT NotificationID FROM Notifications WHERE UserID = ? AND "
                           "PlugInID = ? AND Viewed = 0 ORDER BY UpdatedDateTime DESC LIMIT 1"),
            {userID, Text(notification.PlugInID)});
        if (open.next()) {
            const QString id = open.value(0).toString();
            // The ID, CreatedDateTime and Viewed stay as they were; the new UpdatedDateTime moves
            // the row up in the user's list.
            LocalSqlRun(db,
                        QStringLiteral("UPDATE Notifications SET NotificationMessage = ?, "
                                       "NotificationType = ?, UpdatedDateTime = ?, Data = ?, "
                                       "Transient = ? WHERE NotificationID = ?"),
                        {Text(notification.Message), notification.NeedsAttention ? 1 : 0, now,
                         Text(notification.Data), notification.Transient ? 1 : 0, id});
            return {userID, id, TChange::Updated};
        }
    }
    const QString id = TGUID::NewGuid().ToString();
    LocalSqlRun(db,
                QStringLiteral("INSERT INTO Notifications (NotificationID, UserID, "
                               "NotificationMessage, PlugInID, NotificationType, CreatedDateTime, "
                               "UpdatedDateTime, Viewed, Data, Transient) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                {id, userID, Text(notification.Message), Text(notification.PlugInID),
                 notification.NeedsAttention ? 1 : 0, now, now, Text(notification.Data),
                 notification.Transient ? 1 : 0});
    return {userID, id, TChange::Added};
}

// After the commit: what is raised tells of what is stored.
void Raise(TLocalServer &server, const QList<TStored> &stored) {
    for (const TStored &s : stored) {
        const auto writer = Writer(server, s.UserID);
        if (!writer)
            continue;
        // Read only for users who listen. A row that has gone since the commit is passed over.
        const std::unique_ptr<TZOLTNotification> n = ReadNotification(server, s.NotificationID);
        if (!n)
            continue;
        if (s.Change == TChange::Added)
            writer->NotificationAdded(TGUID(), n.get());
        else
            writer->NotificationUpdated(TGUID(), n.get());
    }
}

QList<TStored> StoreForEveryUser(TLocalServer &server, const TLocalNotification &notification,
                                 bool updateOpenOne) {
    const QSqlDatabase db = server.Database().Database();
    QList<TStored> stored;
    // One transaction spans all users: if Store throws for one of them, no notification is
    // committed and none is announced.
    TLocalTransaction transaction(db);
    QSqlQuery users = LocalSqlRun(
        db, QStringLiteral("SELECT UserID FROM Users WHERE UserInactive = 'F' ORDER BY UserID"));
    // The IDs are read to the end before Store runs its own statements on the same connection.
    QList<qint32> ids;
    while (users.next())
        ids << users.value(0).toInt();
    for (const qint32 id : ids)
        stored << Store(db, id, notification, updateOpenOne);
    transaction.Commit();
    return stored;
}

// Serves one session. It holds references to the server and the session, so both must outlive it,
// and it looks the user up anew in each call.
class TNotificationsService : public TNotificationsSvc_ServiceImpl {
public:
    TNotificationsService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    std::unique_ptr<TZOLTNotificationList> GetNotificationList() override {
        const qint32 userID = LoggedInUserID(FServer, FSession);
        auto list = std::make_unique<TZOLTNotificationList>();
        // The rowid orders rows with equal update times, the later inserted one first.
        QSqlQuery q = LocalSqlRun(FServer.Database().Database(),
                                  SelectColumns + QStringLiteral("WHERE UserID = ? ORDER BY "
                                                                 "UpdatedDateTime DESC, rowid "
                                                                 "DESC"),
                                  {userID});
        while (q.next()) {
            auto n = std::make_unique<TZOLTNotification>();
            ReadRow(q, *n);
            // The list takes the object over, hence the release.
            list->Add(n.release());
        }
        return list;
    }

    void NotificationsViewed(TZOLTStringArray *NotificationIDList) override {
        const qint32 userID = LoggedInUserID(FServer, FSession);
        if (!NotificationIDList)
            return;
        const QSqlDatabase db = FServer.Database().Database();
        // Collects the IDs whose row really changed; events go out for these alone.
        QStringList marked;
        {
            // The inner block ends the transaction before any event is raised, so a client that
            // reads the list on hearing one finds the row already viewed.
            TLocalTransaction transaction(db);
            for (int i = 0; i < NotificationIDList->Count(); ++i) {
                const QString id = NotificationIDList->GetItems(i);
                // The user's own only: an ID of someone else's changes nothing.
                QSqlQuery q = LocalSqlRun(db,
                                          QStringLiteral("UPDATE Notifications SET Viewed = 1 "
                                                         "WHERE NotificationID = ? AND UserID = ? "
                                                         "AND Viewed = 0"),
                                          {id, userID});
                // An ID given twice is marked once: its second UPDATE finds Viewed already 1 and
                // changes no row.
                if (q.numRowsAffected() > 0)
                    marked << id;
            }
            transaction.Commit();
        }
        if (marked.isEmpty())
            return;
        // One writer does for the whole batch, since the marked rows all belong to this user.
        if (const auto writer = Writer(FServer, userID))
            for (const QString &id : marked)
                writer->NotificationViewed(TGUID(), id);
    }

    void CreateTestNotifications() override {
        const qint32 userID = LoggedInUserID(FServer, FSession);
        if (!IsAdministrator(FServer, userID))
            throw EZOLTPermissionDenied(
                QStringLiteral("Test notifications are for administrators only"));
        // Each Add is a transaction and an event of its own.
        TLocalNotification info;
        info.Message = QStringLiteral("This is a test notification.");
        LocalNotifications::Add(FServer, userID, info);
        TLocalNotification attention;
        attention.Message = QStringLiteral("This is a test notification that needs attention.");
        attention.NeedsAttention = true;
        LocalNotifications::Add(FServer, userID, attention);
    }

private:
    TLocalServer &FServer;
    TROServerSession &FSession;
};

} // namespace

namespace {

// Raise must follow the commit, since it reads the stored row. The ID returned is the existing
// row's when an open notification was updated.
QString StoreAndRaise(TLocalServer &server, qint32 userID, const TLocalNotification &notification,
                      bool update) {
    const QSqlDatabase db = server.Database().Database();
    TLocalTransaction transaction(db);
    const TStored stored = Store(db, userID, notification, update);
    transaction.Commit();
    Raise(server, {stored});
    return stored.NotificationID;
}

} // namespace

namespace LocalNotifications {

QString Add(TLocalServer &server, qint32 userID, const TLocalNotification &notification) {
    return StoreAndRaise(server, userID, notification, false);
}

// Two calls with the same plug-in ID and no viewing in between return the same ID and leave one
// row, where Add would leave two.
QString AddOrUpdate(TLocalServer &server, qint32 userID, const TLocalNotification &notification) {
    return StoreAndRaise(server, userID, notification, true);
}

void ShutdownScheduled(TLocalServer &server, TDateTime when, qint32 byUserID, const QString &by) {
    TZOLTServerShutdownNotificationsData payload;
    payload.SetInitiatedByUserID(byUserID);
    TLocalNotification notification;
    notification.Message = TZOLTServerShutdownNotificationsConsts::InitUpd::Msg(when, by);
    // The key by which Store finds this notice again among a user's open ones.
    notification.PlugInID = QString(TZOLTServerShutdownNotificationsConsts::InitUpd::PlugInID);
    notification.NeedsAttention = true;
    notification.Data = payload.GetAsString();
    // A moved shutdown changes the notice the user has not dismissed yet.
    Raise(server, StoreForEveryUser(server, notification, true));
}

void ShutdownCanceled(TLocalServer &server, const QString &by) {
    TLocalNotification notification;
    notification.Message = TZOLTServerShutdownNotificationsConsts::Canceled::Msg(by);
    notification.PlugInID = QString(TZOLTServerShutdownNotificationsConsts::Canceled::PlugInID);
    notification.NeedsAttention = true;
    // With updating off, each cancellation becomes a row of its own and the notice of the
    // scheduled shutdown is left as it was.
    Raise(server, StoreForEveryUser(server, notification, false));
}

} // namespace LocalNotifications

void RegisterNotificationServices(TLocalServer &server) {
    // The factory makes a new service object at each call and keeps a reference to the server,
    // which must outlive the registration.
    server.RegisterService(
        QStringLiteral("NotificationsSvc"), [&server](TROServerSession &session) {
            return TInterfacePtr<IInterface>(NewInterfaced<TNotificationsService>(server, session));
        });
}
