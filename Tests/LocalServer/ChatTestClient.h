// A chat partner of its own on KVLocalServer: the product's chat service and a poll of the chat
// sink, each event noted as one line. For tests of the server and of the client alike.

#pragma once

#include "LocalServerFixture.h"
#include "LocalServerSession.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerChatLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/EventReceiver.h"
#include "RTL/CodePage.h"

#include <QStringList>

#include <memory>

// What a session's polls brought of the chat sink, one line per event.
class TChatEvents : public TInterfacedObject, public IZOLTChatEvt {
    KV_INTERFACES(TInterfacedObject, IZOLTChatEvt)
public:
    // The two-string arg call fills %2 and %3 in one pass, so a "%3" inside a first name stays
    // text. The message goes through Utf8OrWindows1252, the name goes in as it came. An example
    // line is "msg 7 Anna: hello".
    void ReceiveMsg(TZOLTChatMsgReceive *Msg) override {
        Lines << QStringLiteral("msg %1 %2: %3")
                     .arg(Msg->FromUser()->UserID())
                     .arg(Msg->FromUser()->FirstName(), Utf8OrWindows1252(Msg->Msg()));
    }
    // The status is noted as the number of its enum value, so an expected line such as "status 7
    // 2" depends on the order of TZOLTChatUserStatus.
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

    // Grows with each event until TChatClient::Poll clears it.
    QStringList Lines;
};

// Members are built in the order they are declared, so Message and Channel must stay ahead of the
// services created over them.
struct TChatClient {
    TChatClient(LocalServerFixture &server, const QString &userName, const QString &password)
        : Message(server.CreateMessage())
        , Channel(server.CreateChannel())
        , Chat(CoChatSvc::Create(Message, Channel))
        , Events(CoZOLTEventSvc::Create(Message, Channel))
        , Noted(NewInterfaced<TChatEvents>()) {
        // The login service is a temporary on the same Message and Channel as the others, so the
        // session it opens is theirs too. A refused login is kept in LoggedIn for the test to
        // check.
        LoggedIn = LocalServerLogin::LogIn(*CoLoginSvc::Create(Message, Channel), userName,
                                           password, LocalServerLogin::KelvaPlace());
        Receiver.SetMessage(Message);
        Receiver.SetChannel(Channel);
        Receiver.SetServiceName(QStringLiteral("ZOLTEventSvc"));
        // This ties the sink's name to Noted on the client's side. What the server is to deliver
        // is asked for separately, through RegisterEventIDs below.
        Receiver.RegisterEventHandler(QStringLiteral("ZOLTChatEvt"), Noted.get());
        auto ids = std::make_unique<TZOLTStringArray>();
        ids->Add(QStringLiteral("ZOLTChatEvt"));
        if (LoggedIn)
            Events->RegisterEventIDs(ids.get());
    }
    // Runs while both members still exist. Afterwards Receiver goes before Noted, being declared
    // later.
    ~TChatClient() { Receiver.UnregisterEventHandler(QStringLiteral("ZOLTChatEvt"), Noted.get()); }

    QStringList Poll() {
        // Cleared first, so the answer holds just what this one poll brought.
        Noted->Lines.clear();
        Receiver.Poll();
        return Noted->Lines;
    }
    void Send(qint32 to, const QString &text) {
        TZOLTChatMsgSend msg;
        msg.SetToUserID(to);
        // The counterpart of the Utf8OrWindows1252 call with which ReceiveMsg reads a text.
        msg.SetMsg(Utf8InWindows1252(text));
        Chat->SendMsg(&msg);
    }
    // "group: user(status) ..." per group, in the server's order.
    QStringList Tree() {
        QStringList result;
        // The answer is owned here, and the group pointers below borrow from it, so the lines are
        // built as strings before it goes.
        const std::unique_ptr<TZOLTChatGroups> groups = Chat->GetUsersByGroups();
        for (int g = 0; g < groups->Count(); ++g) {
            const TZOLTChatGroup *group = groups->GetItems(g);
            // A group without users still gives its line, for instance "Front:", while one with a
            // user gives "Front: anna(1)".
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
