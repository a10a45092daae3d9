// Notifications against KVLocalServer: created on the server, they reach the cache and the
// viewer on the next poll; dismissing shows as viewed only after the server's event; a
// scheduled shutdown notifies the user, whose "Cancel Shutdown" the server checks against the
// permission.

#include "ZOLTNotificationsTestSupport.h"

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "WaitFor.h"

#include "ZOLT.Notifications.Viewer.h"
#include "uNotificationsCache.h"
#include "uNotificationsSvcClient.h"
#include "uZOLTGeneralServerSvcClient.h"

#include "KVSvrCore_Intf.h"
#include "ZOLT.ServerShutdown.Notifications.Shared.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/DateTime.h"
#include "UI/TreeList.h"

#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Returns null when no action bears exactly this text. The tests trigger the result without a
// check, so they compare Captions first.
QAction *ActionNamed(const QMenu *Menu, const QString &Caption) {
    for (QAction *Action : Menu->actions())
        if (Action->text() == Caption)
            return Action;
    return nullptr;
}

QStringList Captions(const QMenu *Menu) {
    QStringList Result;
    for (const QAction *Action : Menu->actions())
        Result << Action->text();
    return Result;
}

// Runs the client's real globals and cache against a server of the fixture's own. Since gtest
// builds a new fixture for each test, notifications made in one test do not show up in the next.
// Data goes from a service call to the server, comes back as an event on a poll, enters the cache
// and from there reaches the viewer.
class ZOLTNotificationsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals get a bare pointer and Connection stays the owner, so the pointer must be
        // withdrawn before this member is destroyed.
        Connection = LoopbackConnection(Server->Port());
        Globals->SetConnection(Connection.get());
        ASSERT_EQ(Globals->Connection(), Connection.get());
        // A failed assertion here skips the test body but not TearDown, which therefore has to
        // cope with a null Viewer.
        ASSERT_TRUE(LocalServerLogin::LogInAsAdministrator(
            *Globals->LoginSvc, *Server, LocalServerLogin::KelvaPlace(Globals->Version)));
        // At 20 ms between polls an event arrives well within the time WaitFor spends trying.
        ZOLTEventDirector()->SetPollIntervalInMS(20);
        // As the login ends: the cache's event handler and its list.
        Globals->AfterLogin();
        // Switched on only after AfterLogin, so that the first poll already finds the cache's
        // event handler.
        ZOLTEventDirector()->SetActive(true);
        Cache = ZOLTNotificationsCache();
    }
    void TearDown() override {
        // The viewer goes while the cache it shows still exists. QPointer turns null by itself if
        // the viewer was destroyed earlier, so nothing is deleted twice.
        if (Viewer)
            delete Viewer.data();
        // The logout step still has the connection set; only afterwards is it taken away.
        Globals->BeforeLogout();
        Globals->SetConnection(nullptr);
    }
    // Scans the cache's list anew at each try and stops at the first match, or returns null when
    // the time runs out. The object belongs to the cache, and an update or a refresh may replace
    // it, so tests copy the ID if they need it later.
    TZOLTNotification *WaitForNotification(const std::function<bool(TZOLTNotification *)> &Is) {
        TZOLTNotification *Found = nullptr;
        WaitFor([&] {
            for (int I = 0; I < Cache->WorkList().Count() && !Found; ++I)
                if (Is(Cache->WorkList().Items(I)))
                    Found = Cache->WorkList().Items(I);
            return Found != nullptr;
        });
        return Found;
    }

    // Declared first and so destroyed last, after everything that talks to it. Connection, further
    // down, is destroyed before Globals.
    std::unique_ptr<LocalServerFixture> Server = std::make_unique<LocalServerFixture>(
        LocalServerFixture::DefaultProgram(),
        QStringList{QStringLiteral("--login-delay"), QStringLiteral("0")});
    // The real cache class, which asks the server; the tests without a server put a fake in this
    // place.
    TNotificationsGlobalsHolder Globals{&ZOLTGlobalsPlugInClassOf<TNotificationsCache>};
    std::unique_ptr<TZOLTConnection> Connection;
    TZOLTNotificationsCache *Cache = nullptr;
    QPointer<TfrmZOLTNotificationsViewer> Viewer;
};

} // namespace

TEST_F(ZOLTNotificationsEndToEnd, ANotificationArrivesIsDismissedAndShowsViewedAfterTheEvent) {
    EXPECT_EQ(Cache->WorkList().Count(), 0);
    // Opened while the cache is empty, so the row checked later can only have come through the
    // event.
    Viewer = TfrmZOLTForm::Create<TfrmZOLTNotificationsViewer>(
        nullptr, TZOLTNotificationType::ntNeedsAttention);

    TNotificationsSvcClient Client;
    // Two notifications are expected, one of each type: the list grows to 2, the viewer shows one,
    // and one ntInfo is left at the end.
    Client.NotificationsSvc()->CreateTestNotifications();
    TZOLTNotification *Attention = WaitForNotification([](TZOLTNotification *N) {
        return N->NotificationType() == TZOLTNotificationType::ntNeedsAttention;
    });
    ASSERT_NE(Attention, nullptr);
    // The two may arrive on different polls, so finding the first does not mean that the second is
    // there.
    ASSERT_TRUE(WaitFor([&] { return Cache->WorkList().Count() == 2; }));
    const QString ID = Attention->NotificationID();
    ASSERT_EQ(Viewer->tlNotifications->Count(), 1);
    EXPECT_EQ(Viewer->FocusedNotificationID(), ID);
    EXPECT_EQ(Captions(Viewer->pmActions), QStringList{"Dismiss"}) << "no plug-in handles it";

    ActionNamed(Viewer->pmActions, QStringLiteral("Dismiss"))->trigger();
    // The action has run by the time trigger() returns, yet the flag has to wait for a poll to
    // bring the event.
    EXPECT_FALSE(Cache->FindNotification(ID)->Viewed()) << "not before the server's event";
    ASSERT_TRUE(WaitFor([&] { return Cache->FindNotification(ID)->Viewed(); }));
    EXPECT_EQ(Cache->CountNotViewed(TZOLTNotificationType::ntNeedsAttention), 0);

    // The server kept it: a new list says viewed as well.
    Cache->Refresh();
    ASSERT_NE(Cache->FindNotification(ID), nullptr);
    EXPECT_TRUE(Cache->FindNotification(ID)->Viewed());
    // Dismissing one notification leaves the other type's count alone.
    EXPECT_EQ(Cache->CountNotViewed(TZOLTNotificationType::ntInfo), 1);
}

TEST_F(ZOLTNotificationsEndToEnd, AnotherUserCannotMarkTheNotificationViewed) {
    TNotificationsSvcClient Client;
    Client.NotificationsSvc()->CreateTestNotifications();
    ASSERT_TRUE(WaitFor([&] { return Cache->WorkList().Count() == 2; }));
    const QString ID = Cache->WorkList().Items(0)->NotificationID();

    // A second login with a message and channel of its own, so one process speaks to the server as
    // two users at once.
    LocalServerLogin::TSession FrontDesk(
        *Server, QStringLiteral("frontdesk"),
        LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    const auto Svc = CoNotificationsSvc::Create(FrontDesk.Message, FrontDesk.Channel);
    EXPECT_EQ(Svc->GetNotificationList()->Count(), 0) << "the front desk's own list";
    TZOLTStringArray IDs;
    IDs.Add(ID);
    // Another user's ID raises no error here; the call simply has no effect, which the refreshed
    // list has to prove.
    Svc->NotificationsViewed(&IDs);
    EXPECT_EQ(Raised([&] { Svc->CreateTestNotifications(); }),
              "Test notifications are for administrators only");

    // Reads the list from the server again, so the check does not depend on whether an event has
    // been polled yet.
    Cache->Refresh();
    EXPECT_FALSE(Cache->FindNotification(ID)->Viewed());
}

TEST_F(ZOLTNotificationsEndToEnd, AShutdownNoticeOffersCancelShutdownWhichTheServerChecks) {
    Viewer = TfrmZOLTForm::Create<TfrmZOLTNotificationsViewer>(
        nullptr, TZOLTNotificationType::ntNeedsAttention);
    // TDateTime counts in days, so this is one hour ahead. With 1 / 24 in integers the sum would
    // add 0.
    const TDateTime When = TDateTime(Now().Value() + 1.0 / 24);
    TZOLTGeneralServerSvcClient General;
    General.GeneralServerSvc()->ScheduleShutdown(When);

    const QString InitUpd(TZOLTServerShutdownNotificationsConsts::InitUpd::PlugInID);
    TZOLTNotification *Notice =
        WaitForNotification([&](TZOLTNotification *N) { return N->PlugInID() == InitUpd; });
    ASSERT_NE(Notice, nullptr);
    EXPECT_EQ(Notice->NotificationMessage(),
              TZOLTServerShutdownNotificationsConsts::InitUpd::Msg(When, QStringLiteral("admin")));
    TZOLTServerShutdownNotificationsData Payload;
    Payload.SetAsString(Notice->Data());
    // A field missing from the text reads as 0, so a value above 0 shows that the server really
    // wrote the user's ID.
    EXPECT_GT(Payload.InitiatedByUserID(), 0);
    const QString NoticeID = Notice->NotificationID();

    // The demo's staff lack the permission: the server refuses and the shutdown stays.
    LocalServerLogin::TSession FrontDesk(
        *Server, QStringLiteral("frontdesk"),
        LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    const auto StaffNotices =
        CoNotificationsSvc::Create(FrontDesk.Message, FrontDesk.Channel)->GetNotificationList();
    ASSERT_EQ(StaffNotices->Count(), 1) << "every user hears of it";
    EXPECT_EQ(StaffNotices->GetItems(0)->PlugInID(), InitUpd);
    const auto StaffGeneral = CoGeneralServerSvc::Create(FrontDesk.Message, FrontDesk.Channel);
    EXPECT_EQ(Raised([&] { StaffGeneral->CancelShutdown(); }),
              "You do not have permission to cancel the shutdown of the server. The permission "
              "\"Administration - Server Shutdown\" is needed.");

    // The administrator cancels from the notice.
    Viewer->LoadNotifications();
    ASSERT_EQ(Viewer->FocusedNotificationID(), NoticeID);
    EXPECT_EQ(Captions(Viewer->pmActions), (QStringList{"Dismiss", "Cancel Shutdown"}));
    ActionNamed(Viewer->pmActions, QStringLiteral("Cancel Shutdown"))->trigger();
    const QString Canceled(TZOLTServerShutdownNotificationsConsts::Canceled::PlugInID);
    TZOLTNotification *Cancellation =
        WaitForNotification([&](TZOLTNotification *N) { return N->PlugInID() == Canceled; });
    ASSERT_NE(Cancellation, nullptr);
    EXPECT_EQ(Cancellation->NotificationMessage(),
              QStringLiteral("Server shutdown has been canceled by admin"));
    EXPECT_FALSE(Cache->FindNotification(NoticeID)->Viewed()) << "Cancel Shutdown does not dismiss";
    // A second cancel is refused, which proves that the menu's action reached the server and
    // removed the schedule.
    EXPECT_EQ(Raised([&] { General.GeneralServerSvc()->CancelShutdown(); }),
              "No shutdown of the server is scheduled");

    // The viewer keeps the row the user was on; the new notice has only "Dismiss".
    ASSERT_TRUE(WaitFor([&] { return Viewer->tlNotifications->Count() == 2; }));
    EXPECT_EQ(Viewer->FocusedNotificationID(), NoticeID);
    // Newest stands first, so the top node is the cancellation.
    Viewer->tlNotifications->SetFocusedNode(Viewer->tlNotifications->TopNode());
    EXPECT_EQ(Viewer->FocusedNotificationID(), Cancellation->NotificationID());
    EXPECT_EQ(Captions(Viewer->pmActions), QStringList{"Dismiss"});
}
