// The chat of the program against KVLocalServer, the administrator in the program and the front
// desk as a session of its own: the status widget, conversations opened for messages and
// typed into with real keys, the chat window's tree, its groups and its moves, the own status.

#include "ChatTestClient.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "WaitFor.h"
#include "ZOLTLoginTestSupport.h"

#include "uChatConversation.h"
#include "uChatMain.h"
#include "uChatMini.h"
#include "uKelvaAppGlobals.h"
#include "uKelvaMain.h"
#include "uMain.h"
#include "uZOLTChatInclude.h"
#include "uZOLTConnection.h"
#include "uZOLTLogin.h"

#include "RTL/SysUtils.h"
#include "UI/RichViewEdit.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr qint32 FrontDeskID = 10;

class TChatTestGlobals : public TLoginTestGlobals {
public:
    using TLoginTestGlobals::TLoginTestGlobals;
};

// The product's chat window, its confirmation answered Yes.
class TTestChatMain : public TfrmChatMain {
public:
    using TfrmChatMain::TfrmChatMain;
    int Confirmations = 0;

protected:
    bool ConfirmDeleteGroup() override {
        ++Confirmations;
        return true;
    }
};

QStringList Lines(const TRichViewEdit *View) {
    QStringList Result = View->PlainText().split(u'\n', Qt::SkipEmptyParts);
    // The time stamp is the local time of arrival; the rest is what the tests compare.
    for (QString &Line : Result)
        if (Line.startsWith(u'[') && Line.indexOf(QStringLiteral("] ")) > 0)
            Line = Line.mid(Line.indexOf(QStringLiteral("] ")) + 2);
    return Result;
}

// Typed as a person types it: one key event per character, whatever its alphabet.
void TypeText(QWidget *Widget, const QString &Text) {
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const qsizetype Length = Text[I].isHighSurrogate() && I + 1 < Text.size() ? 2 : 1;
        const QString Char = Text.mid(I, Length);
        I += Length - 1;
        const int Key = Char == QStringLiteral(" ") ? int(Qt::Key_Space) : int(Qt::Key_unknown);
        QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier, Char);
        QKeyEvent Release(QEvent::KeyRelease, Key, Qt::NoModifier, Char);
        QApplication::sendEvent(Widget, &Press);
        QApplication::sendEvent(Widget, &Release);
    }
}

TTreeListNode *NodeNamed(TCustomdxTreeList *Tree, const QString &Caption) {
    for (int I = 0; I < Tree->AbsoluteCount(); ++I)
        if (Tree->AbsoluteItems(I)->Strings(0) == Caption)
            return Tree->AbsoluteItems(I);
    return nullptr;
}

class ChatEndToEnd : public ::testing::Test {
protected:
    TKelvaStartOptions Start(quint16 Port, const QString &Password) {
        auto Connection = std::make_unique<TZOLTConnectionMW>();
        Connection->SetConnectionName(QStringLiteral("Practice server"));
        Connection->SetConnectionType(TZOLTConnectionConnectionTypeMW::MWsctTCP);
        Connection->SetServerAddr(QStringLiteral("127.0.0.1"));
        Connection->SetPort(Port);
        Connection->SetBandwidthType(TZOLTConnectionBandwidthTypeMW::MWcbtHigh);
        Workstation.Service().Connections.push_back(std::move(Connection));
        TKelvaStartOptions Options;
        Options.LoginAnswer = TKelvaLoginAnswer{QStringLiteral("admin"), Password, QString()};
        Options.LoginDelay = 50;
        Options.EventPollInterval = 50;
        Options.WarnNoDefaultPrinter = false;
        Options.VerifyCloseApp = false;
        Options.CrashReportFolder = Workstation.ProgramFolder() + QStringLiteral("/crash");
        Options.CreateGlobals = [](TZOLTApp *App) -> TKelvaAppGlobals * {
            return CreateZOLTGlobals<TChatTestGlobals>(nullptr, App);
        };
        Options.MessageBox = [this](const TKelvaMainMessage &M) {
            Messages << M.Caption + QStringLiteral(": ") + M.Message;
            return TZOLTMessageBoxResult::frYes;
        };
        return Options;
    }

    static bool LoggedIn() {
        TZOLTGlobals *G = ZOLTGlobals();
        return G && G->Login && G->Login->LoggedIn();
    }

    TKelvaTestWorkstation Workstation;
    QStringList Messages;
};

} // namespace

TEST_F(ChatEndToEnd, TwoUsersChatMoveBetweenGroupsAndTheWidgetFollowsTheLogin) {
    qputenv("TZ", "UTC");
    tzset();
    TfrmMain::SetInitialSetupHook({});
    LocalServerFixture Server(LocalServerFixture::DefaultProgram(),
                              {QStringLiteral("--login-delay"), QStringLiteral("0")});
    TKelvaStartOptions Options =
        Start(Server.Port(), LocalServerLogin::AdministratorPassword(Server));
    TChatClient FrontDesk(Server, QStringLiteral("frontdesk"),
                          LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);

    QStringList Steps;
    const auto Check = [&Steps](bool Ok, const QString &What) {
        if (!Ok)
            Steps << What;
    };
    auto Done = std::make_shared<bool>(false);
    Options.OnLoginStateRefreshed = [&, Done](TfrmMain &Main) {
        if (*Done || !LoggedIn())
            return;
        *Done = true;
        QPointer<TfrmMain> Target = &Main;
        QTimer::singleShot(0, [&, Target] {
            if (!Target)
                return;
            TfrmMain &M = *Target;
            TfrmChatMini *Mini = M.ChatMini();
            Check(Mini && Mini->lblStatus->text() == QStringLiteral("Available"),
                  QStringLiteral("the widget shows the status after login"));
            Check(Mini && Mini->itmAvailable->isEnabled() && Mini->itmOpenChat->isEnabled(),
                  QStringLiteral("the menu offers the status while logged in"));

            // A message from a partner without a window opens exactly one; the next goes there.
            FrontDesk.Send(1, QStringLiteral("Grüße — 你好 😀"));
            Check(WaitFor([] { return ConversationList().size() == 1; }, 5000),
                  QStringLiteral("a window for the first message"));
            FrontDesk.Send(1, QStringLiteral("<b>second</b>"));
            TfrmZOLTChatConversation *Conv =
                ConversationList().isEmpty() ? nullptr : ConversationList().first();
            if (!Conv)
                return M.Close();
            Check(WaitFor([&] { return Lines(Conv->rvwConversation).size() == 2; }, 5000) &&
                      ConversationList().size() == 1,
                  QStringLiteral("the second message in the same window"));
            Check(Lines(Conv->rvwConversation) ==
                      QStringList({"Front Desk: Grüße — 你好 😀", "Front Desk: <b>second</b>"}),
                  QStringLiteral("lines: ") + Lines(Conv->rvwConversation).join(u'|'));
            Check(Conv->rvwConversation->PlainText().startsWith(u'[') &&
                      Conv->rvwConversation->PlainText().mid(9, 2) == QStringLiteral("] "),
                  QStringLiteral("each line stamped hh:mm am/pm"));
            Check(Conv->Caption() == QStringLiteral("Front Desk"),
                  QStringLiteral("caption: ") + Conv->Caption());
            FrontDesk.Poll();

            // Typing is told once when it starts; Enter sends, adds no line break and idles.
            Conv->rveToSend->setFocus();
            TypeText(Conv->rveToSend, QStringLiteral("Hallo ünd 😀"));
            QTest::qWait(100);
            Check(FrontDesk.Poll() == QStringList({"action 1 1"}),
                  QStringLiteral("typing sent once"));
            QTest::keyClick(Conv->rveToSend, Qt::Key_Return);
            Check(Conv->rveToSend->PlainText().isEmpty(), QStringLiteral("the editor cleared"));
            QTest::qWait(100);
            const QStringList Sent = FrontDesk.Poll();
            Check(Sent == QStringList({"msg 1 System: Hallo ünd 😀", "action 1 0"}),
                  QStringLiteral("sent: ") + Sent.join(u'|'));
            Check(Lines(Conv->rvwConversation).last() ==
                      QStringLiteral("System Administrator: Hallo ünd 😀"),
                  QStringLiteral("the own line"));
            // Blanks are not sent, but cleared.
            TypeText(Conv->rveToSend, QStringLiteral("   "));
            QTest::mouseClick(Conv->bbnSend, Qt::LeftButton);
            QTest::qWait(100);
            Check(FrontDesk.Poll() == QStringList({"action 1 1", "action 1 0"}) &&
                      Conv->rveToSend->PlainText().isEmpty(),
                  QStringLiteral("blanks only are cleared, not sent"));
            // The partner's typing notice comes and goes.
            FrontDesk.Chat->ChangeAction(1, TZOLTChatUserAction::cuaTyping);
            Check(WaitFor(
                      [&] {
                          return Conv->stbStatus->text() ==
                                 QStringLiteral("Front Desk is typing a message...");
                      },
                      5000),
                  QStringLiteral("the typing notice"));
            FrontDesk.Chat->ChangeAction(1, TZOLTChatUserAction::cuaIdle);
            Check(WaitFor([&] { return Conv->stbStatus->text().isEmpty(); }, 5000),
                  QStringLiteral("the notice gone"));

            // The chat window: loaded after it shows, the uncategorized group first.
            auto *Chat = TfrmZOLTForm::CreateMDI<TTestChatMain>(&Application());
            Chat->ClassFormShow();
            TCustomdxTreeList *Tree = Chat->tlsMain;
            Check(Tree->Count() == 0, QStringLiteral("nothing loaded before the timer"));
            Check(WaitFor([&] { return Tree->Count() > 0; }, 5000) &&
                      Tree->Items(0)->Strings(0) == QStringLiteral("Uncategorized"),
                  QStringLiteral("the uncategorized group first"));
            TTreeListNode *Desk = NodeNamed(Tree, QStringLiteral("Desk, Front"));
            Check(Desk && Desk->ImageIndex() == 1, QStringLiteral("the partner available"));
            FrontDesk.Chat->ChangeStatus(TZOLTChatUserStatus::cusUnavailable);
            Check(WaitFor([&] { return Desk && Desk->ImageIndex() == 2; }, 5000),
                  QStringLiteral("the partner's status in the tree"));
            // News of a user or group the window has not heard of: the tree comes again from
            // the server rather than an error.
            bool Raised = false;
            try {
                ZOLTChat::SendOnBus(nullptr, new TZOLTChatMessageUserGroupChange(
                                                 FrontDeskID, QStringLiteral("NOSUCHGROUP")));
                ZOLTChat::SendOnBus(nullptr, new TZOLTChatMessageUserStatusChange(
                                                 999, TZOLTChatUserStatus::cusAvailable));
            } catch (const Exception &) {
                Raised = true;
            }
            Desk = NodeNamed(Tree, QStringLiteral("Desk, Front"));
            Check(!Raised && Desk && Desk->Parent() == Tree->Items(0) && Desk->ImageIndex() == 2,
                  QStringLiteral("unknown news reloads the tree"));
            Tree->SetFocusedNode(Tree->Items(0));
            Check(!Chat->itmRenameGroup->isEnabled() && !Chat->itmDeleteGroup->isEnabled(),
                  QStringLiteral("the uncategorized group is neither renamed nor deleted"));

            // A new group is the server's only once its name is edited.
            Chat->itmAddGroup->trigger();
            Check(FrontDesk.Tree().size() == 1, QStringLiteral("the new group not yet known"));
            Check(Tree->Editing(), QStringLiteral("the new group's name in the editor"));
            QWidget *Editor = Tree->viewport()->findChild<QLineEdit *>();
            if (Editor) {
                QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
                TypeText(Editor, QStringLiteral("Pflege 看护"));
                QTest::keyClick(Editor, Qt::Key_Return);
            }
            // The item view commits the edit from its queue.
            QTest::qWait(50);
            Check(FrontDesk.Tree().contains(QStringLiteral("Pflege 看护:")),
                  QStringLiteral("the group edited: ") + FrontDesk.Tree().join(u'|'));
            TTreeListNode *Group = NodeNamed(Tree, QStringLiteral("Pflege 看护"));
            Check(Group && Chat->itmRenameGroup->isEnabled(),
                  QStringLiteral("a group of its own may be renamed"));

            // Drops: never on the own group; on another group's node he moves there.
            Desk = NodeNamed(Tree, QStringLiteral("Desk, Front"));
            const QPoint Own = Tree->NodeRect(Tree->Items(0)).center();
            Check(Desk && !Chat->CanDropAt(Desk, Own.x(), Own.y()),
                  QStringLiteral("no drop on the own group"));
            if (Desk && Group) {
                const QPoint Other = Tree->NodeRect(Group).center();
                Chat->DropAt(Desk, Other.x(), Other.y());
            }
            Check(Desk && Desk->Parent() == Group &&
                      FrontDesk.Tree().contains(QStringLiteral("Pflege 看护: frontdesk(1)")),
                  QStringLiteral("moved: ") + FrontDesk.Tree().join(u'|'));

            // Deleting reloads the tree, its users under uncategorized.
            Tree->SetFocusedNode(NodeNamed(Tree, QStringLiteral("Pflege 看护")));
            Chat->itmDeleteGroup->trigger();
            Check(Chat->Confirmations == 1 && Tree->Count() == 1 &&
                      NodeNamed(Tree, QStringLiteral("Desk, Front")) &&
                      NodeNamed(Tree, QStringLiteral("Desk, Front"))->Parent() == Tree->Items(0),
                  QStringLiteral("the deleted group's users uncategorized"));

            // Double-click on a partner with a window opens no second one.
            Tree->SetFocusedNode(NodeNamed(Tree, QStringLiteral("Desk, Front")));
            if (Tree->OnDblClick)
                Tree->OnDblClick(Tree);
            Check(ConversationList().size() == 1, QStringLiteral("no second conversation"));

            // The own status: changed, then chosen again, which the server does not hear.
            FrontDesk.Poll();
            Chat->itmUnavailable->trigger();
            Check(Chat->itmStatus->text() == QStringLiteral("Unavailable") &&
                      Mini->lblStatus->text() == QStringLiteral("Unavailable"),
                  QStringLiteral("the own status shown"));
            const int Announced =
                Chat->rvStatus->PlainText().count(QStringLiteral("Updated my status"));
            Chat->itmUnavailable->trigger();
            QTest::qWait(150);
            Check(FrontDesk.Poll() == QStringList({"status 1 1"}),
                  QStringLiteral("the status in effect calls nothing"));
            Check(Chat->rvStatus->PlainText().count(QStringLiteral("Updated my status")) ==
                      Announced + 1,
                  QStringLiteral("still announced"));

            // The widget's menu opens with a click on its label and sets the status.
            QTest::mouseClick(Mini->lblStatus, Qt::LeftButton);
            Check(Mini->popChatMini->isVisible(), QStringLiteral("the menu at a click"));
            Mini->popChatMini->hide();
            Mini->itmAvailable->trigger();
            QTest::qWait(150);
            Check(FrontDesk.Poll() == QStringList({"status 1 0"}) &&
                      Chat->itmStatus->text() == QStringLiteral("Available") &&
                      Mini->lblStatus->text() == QStringLiteral("Available"),
                  QStringLiteral("the widget's status choice"));

            Chat->Close();
            Conv->Close();
            // Logged out: offline, no status choices.
            ZOLTGlobals()->Login->LogOut(true);
            Check(WaitFor([] { return !LoggedIn(); }, 10000), QStringLiteral("logged out"));
            Check(Mini->lblStatus->text() == QStringLiteral("Offline") &&
                      !Mini->itmAvailable->isEnabled() && !Mini->itmUnavailable->isEnabled(),
                  QStringLiteral("offline after logout"));
            M.Close();
        });
    };

    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    EXPECT_TRUE(*Done);
    EXPECT_TRUE(Steps.isEmpty()) << Steps.join(u'\n').toStdString();
    EXPECT_TRUE(ConversationList().isEmpty());
}

// Without "CHAT" the widget stays offline with no choices, and the chat window is not for him.
TEST_F(ChatEndToEnd, AUserWithoutChatHasNoChat) {
    TfrmMain::SetInitialSetupHook({});
    LocalServerFixture Server(LocalServerFixture::DefaultProgram(),
                              {QStringLiteral("--login-delay"), QStringLiteral("0")});
    {
        LocalServerLogin::TDatabaseFile Db(Server.DatabaseFile());
        Db.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                               "PermissionValue) VALUES (2, 'CHAT', 16)"));
    }
    TKelvaStartOptions Options = Start(
        Server.Port(), LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    Options.LoginAnswer->UserName = QStringLiteral("frontdesk");
    Options.LoginAnswer->NewPassword = QStringLiteral("Chat-less 2026!");
    QStringList Steps;
    auto Done = std::make_shared<bool>(false);
    Options.OnLoginStateRefreshed = [&, Done](TfrmMain &Main) {
        if (*Done || !LoggedIn())
            return;
        *Done = true;
        QPointer<TfrmMain> Target = &Main;
        QTimer::singleShot(0, [&, Target] {
            if (!Target)
                return;
            TfrmChatMini *Mini = Target->ChatMini();
            if (!Mini || Mini->IsLoggedIn() ||
                Mini->lblStatus->text() != QStringLiteral("Offline") ||
                Mini->itmOpenChat->isEnabled() || Mini->itmAvailable->isEnabled())
                Steps << QStringLiteral("the widget offers chat");
            if (ZOLTChat::MayChat(true))
                Steps << QStringLiteral("the chat window allowed");
            Target->Close();
        });
    };
    EXPECT_EQ(KelvaMain(0, nullptr, Options), 0);
    EXPECT_TRUE(*Done);
    EXPECT_TRUE(Steps.isEmpty()) << Steps.join(u'\n').toStdString();
}
