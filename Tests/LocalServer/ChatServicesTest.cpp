// The chat service between two logged-in users: messages and typing reach only the addressee
// with the sender the server knows, presence and groups reach the others, texts outside any
// 8-bit code page survive, and a user without "CHAT" is refused.

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerChatLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/EventReceiver.h"
#include "RTL/CodePage.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using LocalServerLogin::TDatabaseFile;

constexpr qint32 AdminID = 1;
constexpr qint32 FrontDeskID = 10;
const QString Uncategorized = QStringLiteral("00000000000000000000000000000000");

// What a session's polls brought of the chat sink, one line per event.
class TChatEvents : public TInterfacedObject, public IZOLTChatEvt {
    KV_INTERFACES(TInterfacedObject, IZOLTChatEvt)
public:
    void ReceiveMsg(TZOLTChatMsgReceive *Msg) override {
        Lines << QStringLiteral("msg %1 %2: %3")
                     .arg(Msg->FromUser()->UserID())
                     .arg(Msg->FromUser()->FirstName(), Utf8OrWindows1252(Msg->Msg()));
    }
    void UserStatusChange(qint32 UserID, TZOLTChatUserStatus Status) override {
        Lines << QStringLiteral("status %1 %2").arg(UserID).arg(int(Status));
    }
    void UserActionChange(qint32 FromUserID, TZOLTChatUserAction Action) override {
        Lines << QStringLiteral("action %1 %2").arg(FromUserID).arg(int(Action));
    }
    void UserGroupChange(qint32 UserID, const QString &GroupID) override {
        Lines << QStringLiteral("move %1 %2").arg(UserID).arg(GroupID);
    }
    void GroupModified(const QString &GroupID, const QString &GroupName) override {
        Lines << QStringLiteral("group %1 %2").arg(GroupID, Utf8OrWindows1252(GroupName));
    }
    void GroupDeleted(const QString &GroupID) override {
        Lines << QStringLiteral("deleted %1").arg(GroupID);
    }

    QStringList Lines;
};

struct TChatClient {
    TChatClient(LocalServerFixture &server, const QString &userName, const QString &password)
        : Message(server.CreateMessage())
        , Channel(server.CreateChannel())
        , Chat(CoChatSvc::Create(Message, Channel))
        , Events(CoZOLTEventSvc::Create(Message, Channel))
        , Noted(NewInterfaced<TChatEvents>()) {
        LoggedIn = LocalServerLogin::LogIn(*CoLoginSvc::Create(Message, Channel), userName,
                                           password, LocalServerLogin::KelvaPlace());
        Receiver.SetMessage(Message);
        Receiver.SetChannel(Channel);
        Receiver.SetServiceName(QStringLiteral("ZOLTEventSvc"));
        Receiver.RegisterEventHandler(QStringLiteral("ZOLTChatEvt"), Noted.get());
        auto ids = std::make_unique<TZOLTStringArray>();
        ids->Add(QStringLiteral("ZOLTChatEvt"));
        if (LoggedIn)
            Events->RegisterEventIDs(ids.get());
    }
    ~TChatClient() { Receiver.UnregisterEventHandler(QStringLiteral("ZOLTChatEvt"), Noted.get()); }

    QStringList Poll() {
        Noted->Lines.clear();
        Receiver.Poll();
        return Noted->Lines;
    }
    void Send(qint32 to, const QString &text) {
        TZOLTChatMsgSend msg;
        msg.SetToUserID(to);
        msg.SetMsg(Utf8InWindows1252(text));
        Chat->SendMsg(&msg);
    }
    // "group: user(status) ..." per group, in the server's order.
    QStringList Tree() {
        QStringList result;
        const std::unique_ptr<TZOLTChatGroups> groups = Chat->GetUsersByGroups();
        for (int g = 0; g < groups->Count(); ++g) {
            const TZOLTChatGroup *group = groups->GetItems(g);
            QString line = Utf8OrWindows1252(group->GroupName()) + u':';
            for (int u = 0; u < group->Users()->Count(); ++u)
                line += QStringLiteral(" %1(%2)")
                            .arg(group->Users()->GetItems(u)->UserName())
                            .arg(int(group->Users()->GetItems(u)->UserStatus()));
            result << line;
        }
        return result;
    }

    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<IChatSvc> Chat;
    TInterfacePtr<IZOLTEventSvc> Events;
    TInterfacePtr<TChatEvents> Noted;
    TROEventReceiver Receiver;
    bool LoggedIn = false;
};

class ChatServices : public ::testing::Test {
protected:
    void SetUp() override {
        Server = std::make_unique<LocalServerFixture>(
            LocalServerFixture::DefaultProgram(),
            QStringList{QStringLiteral("--login-delay"), QStringLiteral("0")});
        Admin = std::make_unique<TChatClient>(*Server, QStringLiteral("admin"),
                                              LocalServerLogin::AdministratorPassword(*Server));
        ASSERT_TRUE(Admin->LoggedIn);
    }
    void LogInFrontDesk() {
        FrontDesk = std::make_unique<TChatClient>(
            *Server, QStringLiteral("frontdesk"),
            LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
        ASSERT_TRUE(FrontDesk->LoggedIn);
    }
    void TearDown() override {
        FrontDesk.reset();
        Admin.reset();
        Server.reset();
    }

    std::unique_ptr<LocalServerFixture> Server;
    std::unique_ptr<TChatClient> Admin;
    std::unique_ptr<TChatClient> FrontDesk;
};

} // namespace

TEST_F(ChatServices, MessagesAndTypingReachOnlyTheAddresseeFromTheSessionsUser) {
    LogInFrontDesk();
    Admin->Send(FrontDeskID, QStringLiteral("Grüße — 你好 😀"));
    Admin->Chat->ChangeAction(FrontDeskID, TZOLTChatUserAction::cuaTyping);
    EXPECT_EQ(FrontDesk->Poll(),
              QStringList({"msg 1 System: Grüße — 你好 😀", "action 1 1"}));
    EXPECT_EQ(Admin->Poll(), QStringList());

    // A Windows-1252 text of an older sender still reads.
    TZOLTChatMsgSend old;
    old.SetToUserID(AdminID);
    old.SetMsg(QStringLiteral("Café"));
    FrontDesk->Chat->SendMsg(&old);
    EXPECT_EQ(Admin->Poll(), QStringList({"msg 10 Front: Café"}));

    EXPECT_NE(MessageOf([&] { Admin->Send(999, QStringLiteral("nobody")); }), "no exception");
}

TEST_F(ChatServices, PresenceIsOfflineWithoutASessionAndTheChosenStatusOtherwise) {
    EXPECT_EQ(Admin->Tree(), QStringList({"Uncategorized: admin(0) frontdesk(2)"}));
    LogInFrontDesk();
    EXPECT_EQ(FrontDesk->Chat->GetCurrentStatus(), TZOLTChatUserStatus::cusAvailable);
    FrontDesk->Chat->ChangeStatus(TZOLTChatUserStatus::cusUnavailable);
    EXPECT_EQ(FrontDesk->Chat->GetCurrentStatus(), TZOLTChatUserStatus::cusUnavailable);
    EXPECT_EQ(Admin->Poll(), QStringList({"status 10 1"}));
    // The caller tells its own windows.
    EXPECT_EQ(FrontDesk->Poll(), QStringList());
    EXPECT_EQ(Admin->Tree(), QStringList({"Uncategorized: admin(0) frontdesk(1)"}));
}

TEST_F(ChatServices, GroupsAreSharedAndTheUncategorizedOneStays) {
    LogInFrontDesk();
    const QString nurses = QStringLiteral("0A1B2C3D4E5F60718293A4B5C6D7E8F9");
    Admin->Chat->GroupModify(nurses, Utf8InWindows1252(QStringLiteral("Pflegekräfte 看护")));
    Admin->Chat->MoveUserToGroup(FrontDeskID, nurses);
    EXPECT_EQ(FrontDesk->Poll(), QStringList({"group " + nurses + " Pflegekräfte 看护",
                                              "move 10 " + nurses}));
    EXPECT_EQ(Admin->Poll(), QStringList({"move 10 " + nurses}));
    EXPECT_EQ(FrontDesk->Tree(),
              QStringList({"Uncategorized: admin(0)", "Pflegekräfte 看护: frontdesk(0)"}));

    Admin->Chat->GroupModify(nurses, QStringLiteral("Nurses"));
    for (const QString &id : {Uncategorized, QString()})
        EXPECT_NE(MessageOf([&] { Admin->Chat->GroupModify(id, QStringLiteral("X")); }),
                  "no exception");
    EXPECT_NE(MessageOf([&] { Admin->Chat->GroupDelete(Uncategorized); }), "no exception");
    EXPECT_NE(MessageOf([&] { Admin->Chat->GroupModify(nurses, QStringLiteral("  ")); }),
              "no exception");
    EXPECT_NE(MessageOf([&] { Admin->Chat->MoveUserToGroup(AdminID, QStringLiteral("NONE")); }),
              "no exception");

    Admin->Chat->GroupDelete(nurses);
    EXPECT_EQ(FrontDesk->Poll(), QStringList({"group " + nurses + " Nurses", "deleted " + nurses}));
    EXPECT_EQ(FrontDesk->Tree(), QStringList({"Uncategorized: admin(0) frontdesk(0)"}));
}

TEST_F(ChatServices, AUserWithoutChatIsRefusedAndHearsNothing) {
    {
        TDatabaseFile db(Server->DatabaseFile());
        db.Exec(QStringLiteral("INSERT INTO GroupPermissions (GroupID, PermissionKey, "
                               "PermissionValue) VALUES (2, 'CHAT', 16)"));
    }
    LogInFrontDesk();
    const QString denied = QStringLiteral("EZOLTPermissionDenied: The user may not chat");
    EXPECT_EQ(MessageOf([&] { FrontDesk->Chat->GetCurrentStatus(); }), denied);
    EXPECT_EQ(MessageOf([&] { FrontDesk->Send(AdminID, QStringLiteral("hi")); }), denied);
    EXPECT_EQ(MessageOf([&] { FrontDesk->Chat->GetUsersByGroups(); }), denied);
    Admin->Send(FrontDeskID, QStringLiteral("hi"));
    Admin->Chat->ChangeStatus(TZOLTChatUserStatus::cusUnavailable);
    EXPECT_EQ(FrontDesk->Poll(), QStringList());
}
