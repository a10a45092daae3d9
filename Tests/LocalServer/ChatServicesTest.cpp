// The chat service between two logged-in users: messages and typing reach only the addressee
// with the sender the server knows, presence and groups reach the others, texts outside any
// 8-bit code page survive, and a user without "CHAT" is refused.

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"

#include "ChatTestClient.h"

#include "RTL/CodePage.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using LocalServerLogin::TDatabaseFile;

// These are the user numbers the server puts into events, so they reappear in the expected texts:
// "msg 1" comes from the administrator and "status 10" is about the front desk.
constexpr qint32 AdminID = 1;
constexpr qint32 FrontDeskID = 10;
const QString Uncategorized = QStringLiteral("00000000000000000000000000000000");

// Only the administrator logs in during set-up. The front desk logs in when a test asks for it,
// because some tests need the time before: one reads its offline status, another changes its
// permission first.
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
        // Both clients were built on the server, so they go first and the server last.
        FrontDesk.reset();
        Admin.reset();
        Server.reset();
    }

    std::unique_ptr<LocalServerFixture> Server;
    std::unique_ptr<TChatClient> Admin;
    std::unique_ptr<TChatClient> FrontDesk;
};

} // namespace

// Send names only the addressee, yet the event arrives as "msg 1 System", so the number and name
// come from the server's knowledge of the session. The administrator's empty poll shows that the
// sender gets no echo.
TEST_F(ChatServices, MessagesAndTypingReachOnlyTheAddresseeFromTheSessionsUser) {
    LogInFrontDesk();
    Admin->Send(FrontDeskID, QStringLiteral("Grüße — 你好 😀"));
    Admin->Chat->ChangeAction(FrontDeskID, TZOLTChatUserAction::cuaTyping);
    EXPECT_EQ(FrontDesk->Poll(), QStringList({"msg 1 System: Grüße — 你好 😀", "action 1 1"}));
    EXPECT_EQ(Admin->Poll(), QStringList());

    // A Windows-1252 text of an older sender still reads.
    TZOLTChatMsgSend old;
    // Filled in by hand with an addressee and a text but no sender; the event still says 10 and
    // Front.
    old.SetToUserID(AdminID);
    old.SetMsg(QStringLiteral("Café"));
    FrontDesk->Chat->SendMsg(&old);
    EXPECT_EQ(Admin->Poll(), QStringList({"msg 10 Front: Café"}));

    // MessageOf gives "no exception" when nothing was raised, so this accepts any error and leaves
    // its wording open.
    EXPECT_NE(MessageOf([&] { Admin->Send(999, QStringLiteral("nobody")); }), "no exception");
}

TEST_F(ChatServices, PresenceIsOfflineWithoutASessionAndTheChosenStatusOtherwise) {
    // The number in brackets is the status: 2 without a session, 0 for available, 1 for
    // unavailable. The front desk goes from 2 to 0 by logging in and to 1 by its own choice.
    EXPECT_EQ(Admin->Tree(), QStringList({"Uncategorized: admin(0) frontdesk(2)"}));
    LogInFrontDesk();
    EXPECT_EQ(FrontDesk->Chat->GetCurrentStatus(), TZOLTChatUserStatus::cusAvailable);
    FrontDesk->Chat->ChangeStatus(TZOLTChatUserStatus::cusUnavailable);
    EXPECT_EQ(FrontDesk->Chat->GetCurrentStatus(), TZOLTChatUserStatus::cusUnavailable);
    // The whole list is compared, so this also shows that the login before it queued no event for
    // the administrator.
    EXPECT_EQ(Admin->Poll(), QStringList({"status 10 1"}));
    // The caller tells its own windows.
    EXPECT_EQ(FrontDesk->Poll(), QStringList());
    EXPECT_EQ(Admin->Tree(), QStringList({"Uncategorized: admin(0) frontdesk(1)"}));
}

TEST_F(ChatServices, GroupsAreSharedAndTheUncategorizedOneStays) {
    LogInFrontDesk();
    const QString nurses = QStringLiteral("0A1B2C3D4E5F60718293A4B5C6D7E8F9");
    // The group does not exist yet, so this call creates it under the caller's ID; the same call
    // further down renames it. The name goes through Utf8InWindows1252 because 看护 has no
    // characters in that code page.
    Admin->Chat->GroupModify(nurses, Utf8InWindows1252(QStringLiteral("Pflegekräfte 看护")));
    Admin->Chat->MoveUserToGroup(FrontDeskID, nurses);
    EXPECT_EQ(FrontDesk->Poll(),
              QStringList({"group " + nurses + " Pflegekräfte 看护", "move 10 " + nurses}));
    // A move is reported to its caller too, while the new group is reported only to the other
    // user.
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
    // Only the rename and the deletion arrive, so the five refused calls in between announced
    // nothing. The deleted group's member is back under Uncategorized without a move event of its
    // own.
    EXPECT_EQ(FrontDesk->Poll(), QStringList({"group " + nurses + " Nurses", "deleted " + nurses}));
    EXPECT_EQ(FrontDesk->Tree(), QStringList({"Uncategorized: admin(0) frontdesk(0)"}));
}

TEST_F(ChatServices, AUserWithoutChatIsRefusedAndHearsNothing) {
    {
        // The inner block closes the database file before the front desk logs in, so that session
        // starts with the changed permission.
        TDatabaseFile db(Server->DatabaseFile());
        db.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                               "PermissionValue) VALUES (2, 'CHAT', 16)"));
    }
    LogInFrontDesk();
    const QString denied = QStringLiteral("EZOLTPermissionDenied: The user may not chat");
    EXPECT_EQ(MessageOf([&] { FrontDesk->Chat->GetCurrentStatus(); }), denied);
    EXPECT_EQ(MessageOf([&] { FrontDesk->Send(AdminID, QStringLiteral("hi")); }), denied);
    EXPECT_EQ(MessageOf([&] { FrontDesk->Chat->GetUsersByGroups(); }), denied);
    // The administrator's calls must not fail because the addressee may not chat. The front desk's
    // poll raises nothing either; it just stays empty.
    Admin->Send(FrontDeskID, QStringLiteral("hi"));
    Admin->Chat->ChangeStatus(TZOLTChatUserStatus::cusUnavailable);
    EXPECT_EQ(FrontDesk->Poll(), QStringList());
}
