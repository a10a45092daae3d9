#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEventDirector.h"
#include "uZOLTROSvcClientDataModule.h"

#include "ZOLTServerChatLib_Intf.h"

#include "RTL/Interfaces.h"

#include <QString>

// The client of the chat service. Its construction asks for the user's status once.
class KVLIB_EXPORT TZOLTChatSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TZOLTChatSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TZOLTChatSvcClient(TComponent *AOwner = nullptr);
    ~TZOLTChatSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<IZOLTChatSvc> ChatSvc() const { return Svc<IZOLTChatSvc>(); }

    // Asks the server; a status other than CurrStatus is stored and announced on the bus.
    void GetCurrentStatus();
    // Tells the server, then announces it; CurrStatus stays as it was.
    void StatusChange(TZOLTChatUserStatus Status);

    TZOLTChatUserStatus CurrStatus = TZOLTChatUserStatus::cusAvailable;

protected:
    // For the product's service.
    TZOLTChatSvcClient(TComponent *AOwner, const QString &ServiceName);
};

// The server's chat events, each sent on the globals' bus with no sender. Every chat window
// and the logged-in status widget hold one reference.
class KVLIB_EXPORT TZOLTChatEventHandler : public TZOLTEventHandler, public IZOLTChatEvt {
    KV_INTERFACES(TZOLTEventHandler, IZOLTChatEvt)

public:
    static constexpr const char *EventID = "ZOLTChatEvt";

    void ReceiveMsg(TZOLTChatMsgReceive *Msg) override;
    void UserStatusChange(qint32 UserID, TZOLTChatUserStatus Status) override;
    void UserActionChange(qint32 FromUserID, TZOLTChatUserAction Action) override;
    void UserGroupChange(qint32 UserID, const QString &GroupID) override;
    void GroupModified(const QString &GroupID, const QString &GroupName) override;
    void GroupDeleted(const QString &GroupID) override;

protected:
    ~TZOLTChatEventHandler() override;
    void NeedEventIDs(QStringList &List) override;
};
