/*
 * Runs the users' chat: it passes messages, status changes and group changes on as events to the
 * sessions listening to the chat, and keeps groups and memberships in the database. Each operation
 * starts with CallerID, which refuses sessions that are not logged in or may not chat. Changes are
 * stored first and announced afterwards, through a writer addressed to a chosen list of sessions.
 * Chosen statuses live only in memory, in one TChatState shared by all service objects, and are
 * gone when the server stops. Messages are not stored at all.
 */
#include "ChatServices.h"

#include "EventServices.h"
#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerChatLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/CodePage.h"

#include <QHash>
#include <QMutex>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace {

const QString ChatSink = QStringLiteral("ZOLTChatEvt");
const QString ChatPermission = QStringLiteral("CHAT");
// This group has no row in ChatGroups. GetUsersByGroups adds it by hand, MoveUserToGroup stores
// nothing for it, and CheckChangeable keeps it from being renamed or deleted.
const QString UncategorizedID = QStringLiteral("00000000000000000000000000000000");
const QString UncategorizedName = QStringLiteral("Uncategorized");

// The statuses users chose; shared by every call of the server.
class TChatState {
public:
    // A user who has chosen nothing counts as available. Whether he is online is not known here;
    // ReadUserRow decides that.
    TZOLTChatUserStatus Chosen(qint32 userID) const {
        const QMutexLocker lock(&FLock);
        return FStatus.value(userID, TZOLTChatUserStatus::cusAvailable);
    }
    void Choose(qint32 userID, TZOLTChatUserStatus status) {
        const QMutexLocker lock(&FLock);
        FStatus.insert(userID, status);
    }

private:
    mutable QMutex FLock;
    QHash<qint32, TZOLTChatUserStatus> FStatus;
};

// Made anew by the factory for a session. The server and session are held by reference, while the
// state is shared, so a choice outlives the object that stored it.
class TChatService : public TChatSvc_ServiceImpl {
public:
    TChatService(TLocalServer &server, TROServerSession &session, std::shared_ptr<TChatState> state)
        : FServer(server)
        , FSession(session)
        , FState(std::move(state)) {}

    void SendMsg(TZOLTChatMsgSend *Msg) override {
        const qint32 from = CallerID();
        if (!Msg)
            throw EROException(QStringLiteral("There is no message to send"));
        const QSqlDatabase db = FServer.Database().Database();
        // ReadUser finds active users only, so a deactivated recipient is refused just like an
        // unknown one.
        const std::unique_ptr<TZOLTChatUser> to = ReadUser(db, Msg->ToUserID());
        if (!to)
            throw EROException(QStringLiteral("There is no user %1").arg(Msg->ToUserID()));
        TZOLTChatMsgReceive received;
        received.SetFromSessionID(LoginSessionReference(FServer, FSession.ClientID));
        // release() gives the user up to the message, which is responsible for it from here on.
        received.SetFromUser(ReadUser(db, from).release());
        received.SetMsg(Msg->Msg());
        // If the recipient has no listening session, there is no writer and the message is dropped
        // without an error to the sender. The caller is not left out here, so a message to oneself
        // arrives.
        if (auto writer = Writer(UserSessions(to->UserID())))
            writer->ReceiveMsg(TGUID(), &received);
    }

    std::unique_ptr<TZOLTChatGroups> GetUsersByGroups() override {
        // Called for its checks alone; the result isn't needed.
        CallerID();
        const QSqlDatabase db = FServer.Database().Database();
        auto groups = std::make_unique<TZOLTChatGroups>();
        QHash<QString, TZOLTChatGroup *> byID;
        const auto add = [&](const QString &id, const QString &name, bool uncategorized) {
            TZOLTChatGroup *group = groups->Add();
            group->SetGroupID(id);
            group->SetGroupName(Utf8InWindows1252(name));
            group->SetIsUncategorized(uncategorized);
            byID.insert(id, group);
        };
        // Added before the query so that it heads the list and is in byID as the fallback for the
        // users below.
        add(UncategorizedID, UncategorizedName, true);
        QSqlQuery g = LocalSqlRun(
            db, QStringLiteral("SELECT GroupID, GroupName FROM ChatGroups ORDER BY GroupName, "
                               "GroupID"));
        while (g.next())
            add(g.value(0).toString(), g.value(1).toString(), false);
        // Read once for the whole list instead of once per user.
        const QSet<qint32> online = OnlineUsers();
        QSqlQuery u = LocalSqlRun(
            db, UserSelect() + QStringLiteral("WHERE u.UserInactive = 'F' ORDER BY u.LastName, "
                                              "u.FirstName, u.UserID"));
        while (u.next()) {
            // Users without a membership have a NULL group, which reads as an empty ID and isn't
            // in the map. They fall back to Uncategorized, as does anyone whose group no longer
            // exists.
            TZOLTChatGroup *group = byID.value(u.value(6).toString(), byID.value(UncategorizedID));
            TZOLTChatUser *user = group->Users()->Add();
            ReadUserRow(u, *user, online);
        }
        return groups;
    }

    void MoveUserToGroup(qint32 UserID, const QString &GroupID) override {
        CallerID();
        const QSqlDatabase db = FServer.Database().Database();
        // Covers the check, the delete and the insert. If CheckGroup throws, Commit isn't reached
        // and the user keeps his old group.
        TLocalTransaction transaction(db);
        if (!ReadUser(db, UserID))
            throw EROException(QStringLiteral("There is no user %1").arg(UserID));
        // Removing the old membership first keeps a user in one group at most. For a move to
        // Uncategorized this is the whole change.
        LocalSqlRun(db, QStringLiteral("DELETE FROM ChatUserGroups WHERE UserID = ?"), {UserID});
        if (GroupID != UncategorizedID) {
            CheckGroup(db, GroupID);
            LocalSqlRun(
                db, QStringLiteral("INSERT INTO ChatUserGroups (UserID, GroupID) VALUES (?, ?)"),
                {UserID, GroupID});
        }
        transaction.Commit();
        // Sent after the commit, so a client that reloads on the event finds the new state. The
        // false includes the calling session, which hears of its own move too.
        if (auto writer = Writer(ListeningSessions(false)))
            writer->UserGroupChange(TGUID(), UserID, GroupID);
    }

    void ChangeStatus(TZOLTChatUserStatus NewStatus) override {
        const qint32 userID = CallerID();
        FState->Choose(userID, NewStatus);
        // The true leaves out the calling session only; other sessions of the same user are told.
        if (auto writer = Writer(ListeningSessions(true)))
            writer->UserStatusChange(TGUID(), userID, NewStatus);
    }

    void GroupModify(const QString &GroupID, const QString &GroupName) override {
        CallerID();
        CheckChangeable(GroupID);
        // The name is decoded and trimmed before the test, so one of blanks alone is refused. It
        // is stored in this form and passed through Utf8InWindows1252 on its way back to clients.
        const QString name = Utf8OrWindows1252(GroupName).trimmed();
        if (name.isEmpty())
            throw EROException(QStringLiteral("A chat group needs a name"));
        // Creates and renames alike: the client supplies the ID, a new one adds a group and a
        // known one changes its name.
        LocalSqlRun(FServer.Database().Database(),
                    QStringLiteral("INSERT INTO ChatGroups (GroupID, GroupName) VALUES (?, ?) "
                                   "ON CONFLICT (GroupID) DO UPDATE SET GroupName = "
                                   "excluded.GroupName"),
                    {GroupID, name});
        if (auto writer = Writer(ListeningSessions(true)))
            writer->GroupModified(TGUID(), GroupID, Utf8InWindows1252(name));
    }

    void GroupDelete(const QString &GroupID) override {
        CallerID();
        CheckChangeable(GroupID);
        const QSqlDatabase db = FServer.Database().Database();
        TLocalTransaction transaction(db);
        // Turns the deletion of an unknown group into an error; the DELETE alone would do nothing
        // and still be announced.
        CheckGroup(db, GroupID);
        // Memberships aren't touched by this statement. Former members are listed under
        // Uncategorized afterwards, since their group is no longer found.
        LocalSqlRun(db, QStringLiteral("DELETE FROM ChatGroups WHERE GroupID = ?"), {GroupID});
        transaction.Commit();
        if (auto writer = Writer(ListeningSessions(true)))
            writer->GroupDeleted(TGUID(), GroupID);
    }

    // Gives the status the user chose, not whether he is seen as online.
    TZOLTChatUserStatus GetCurrentStatus() override { return FState->Chosen(CallerID()); }

    void ChangeAction(qint32 ToUserID, TZOLTChatUserAction Action) override {
        const qint32 from = CallerID();
        // An unknown user has no sessions, so the call then ends without an event or an error.
        if (auto writer = Writer(UserSessions(ToUserID)))
            writer->UserActionChange(TGUID(), from, Action);
    }

private:
    // The session's user, who must hold "CHAT".
    qint32 CallerID() const {
        // The two failures raise different exceptions, so a client can tell a lost login from a
        // missing right.
        const std::optional<TLoginSessionUser> user = LoginSessionUser(FServer, FSession);
        if (!user)
            throw EROSessionNotFound(QStringLiteral("The session is not logged in"));
        if (!MayChat(FSession))
            throw EZOLTPermissionDenied(QStringLiteral("The user may not chat"));
        return user->UserID;
    }

    bool MayChat(const TROServerSession &session) const {
        return GroupPermissions::SessionHolds(FServer, session, ChatPermission, 1);
    }

    static QString UserSelect() {
        // Callers read these columns by position: 0 to 4 are the user's ID and names, 6 is the
        // group, and the constant 0 only fills place 5. The blank at the end is needed because a
        // WHERE is appended directly.
        return QStringLiteral("SELECT u.UserID, u.UserName, u.FirstName, u.MiddleName, "
                              "u.LastName, 0, g.GroupID FROM Users u LEFT JOIN ChatUserGroups g "
                              "ON g.UserID = u.UserID ");
    }

    void ReadUserRow(const QSqlQuery &q, TZOLTChatUser &user, const QSet<qint32> &online) const {
        const qint32 id = q.value(0).toInt();
        user.SetUserID(id);
        user.SetUserName(Utf8InWindows1252(q.value(1).toString()));
        user.SetFirstName(Utf8InWindows1252(q.value(2).toString()));
        user.SetMiddleName(Utf8InWindows1252(q.value(3).toString()));
        user.SetLastName(Utf8InWindows1252(q.value(4).toString()));
        // Being offline hides the chosen status but doesn't erase it: someone who chose a status
        // and logs off shows as offline, and with the same choice again after logging in.
        user.SetUserStatus(online.contains(id) ? FState->Chosen(id)
                                               : TZOLTChatUserStatus::cusOffline);
    }

    std::unique_ptr<TZOLTChatUser> ReadUser(const QSqlDatabase &db, qint32 userID) const {
        QSqlQuery q = LocalSqlRun(
            db, UserSelect() + QStringLiteral("WHERE u.UserID = ? AND u.UserInactive = 'F'"),
            {userID});
        if (!q.next())
            return nullptr;
        auto user = std::make_unique<TZOLTChatUser>();
        ReadUserRow(q, *user, OnlineUsers());
        return user;
    }

    QSet<qint32> OnlineUsers() const {
        // A set, so a user logged in from several sessions counts once.
        QSet<qint32> users;
        for (const TLoginSessionInfo &session : LoginSessions(FServer))
            users.insert(session.UserID);
        return users;
    }

    static void CheckChangeable(const QString &groupID) {
        if (groupID == UncategorizedID)
            throw EROException(
                QStringLiteral("The Uncategorized group can be neither renamed nor deleted"));
        if (groupID.trimmed().isEmpty())
            throw EROException(QStringLiteral("A chat group needs an ID"));
    }

    static void CheckGroup(const QSqlDatabase &db, const QString &groupID) {
        if (!LocalSqlRun(db, QStringLiteral("SELECT 1 FROM ChatGroups WHERE GroupID = ?"),
                         {groupID})
                 .next())
            throw EROException(QStringLiteral("There is no chat group %1").arg(groupID));
    }

    // The sessions listening to the chat whose users may chat, the caller's left out unless
    // withCaller; or only those of one user.
    QStringList Listening(const std::function<bool(const TGUID &, qint32)> &wanted) const {
        QStringList result;
        for (const TGUID &id : EventSinkSessions(FServer, ChatSink)) {
            // Carries nothing but the ID, by which the user and his rights are looked up.
            TROServerSession session;
            session.ClientID = id;
            const std::optional<TLoginSessionUser> user = LoginSessionUser(FServer, session);
            // The order matters: user must be tested before its UserID is read, and the rights are
            // looked up only for sessions that are wanted.
            if (user && wanted(id, user->UserID) && MayChat(session))
                result << id.ToString();
        }
        return result;
    }
    QStringList ListeningSessions(bool withoutCaller) const {
        // Compares sessions, not users. With sessions A and B of one user and C of another, a call
        // from A gives B and C when withoutCaller is true, and all three when it is false.
        return Listening(
            [&](const TGUID &id, qint32) { return !withoutCaller || id != FSession.ClientID; });
    }
    QStringList UserSessions(qint32 userID) const {
        return Listening([userID](const TGUID &, qint32 user) { return user == userID; });
    }

    // None when nobody is to hear of it (an empty list would reach every session).
    TInterfacePtr<TZOLTChatEvt_Writer> Writer(const QStringList &sessions) const {
        if (sessions.isEmpty())
            return nullptr;
        // A new writer for each event, as the session list is set on the writer itself.
        auto writer = NewInterfaced<TZOLTChatEvt_Writer>(
            TInterfacePtr<IROEventRepository>(FServer.Events().Repository().get()));
        // The session list alone decides who hears of the event. Whether the caller is among them
        // was settled when the list was made.
        writer->SetExcludeSender(false);
        writer->SetSessionList(sessions.join(u','));
        return TInterfacePtr<TZOLTChatEvt_Writer>(writer);
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
    std::shared_ptr<TChatState> FState;
};

} // namespace

void RegisterChatServices(TLocalServer &server) {
    // One state, captured by the factory below and so kept as long as the factory is. Creating it
    // inside the factory would give each service object its own and lose every choice.
    auto state = std::make_shared<TChatState>();
    const auto chat = [&server, state](TROServerSession &session) {
        return TInterfacePtr<IInterface>(NewInterfaced<TChatService>(server, session, state));
    };
    // Both names lead to the same factory and state, so a status chosen through one is seen
    // through the other.
    server.RegisterService(QStringLiteral("ZOLTChatSvc"), chat);
    server.RegisterService(QStringLiteral("ChatSvc"), chat);
}
