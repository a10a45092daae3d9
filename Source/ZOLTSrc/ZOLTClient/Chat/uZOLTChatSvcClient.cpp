/*
 * Carries chat traffic both ways: the service client sends the user's status to the server or asks
 * for it, and the event handler receives what the server reports. Both end in messages on the same
 * bus, so a window handles a status change alike whether it began here or at the server.
 */
#include "uZOLTChatSvcClient.h"

#include "uZOLTChatInclude.h"

#include "Log/CodeSite.h"
#include "RTL/CodePage.h"

KV_DEFINE_CLASS(TZOLTChatSvcClient, TZOLTROSvcClientDataModule)

TZOLTChatSvcClient::TZOLTChatSvcClient(TComponent *AOwner)
    : TZOLTChatSvcClient(AOwner, QStringLiteral("ZOLTChatSvc")) {}

TZOLTChatSvcClient::TZOLTChatSvcClient(TComponent *AOwner, const QString &ServiceName)
    : TZOLTROSvcClientDataModule(AOwner, ServiceName) {
    // The server is called during construction, so creating a client can raise;
    // TfrmZOLTChatMini::LoggedIn catches that and stays offline.
    GetCurrentStatus();
}

TZOLTChatSvcClient::~TZOLTChatSvcClient() = default;

void TZOLTChatSvcClient::GetCurrentStatus() {
    const TZOLTChatUserStatus Status = ChatSvc()->GetCurrentStatus();
    // On the first call CurrStatus is still cusAvailable, so that answer is not announced and the
    // creator has to read CurrStatus itself.
    if (Status == CurrStatus)
        return;
    CurrStatus = Status;
    ZOLTChat::SendOnBus(nullptr,
                        new TZOLTChatMessageUserStatusChange(ZOLTChat::LoggedInUserID(), Status));
}

// The server comes first: if ChangeStatus raises, no window is told of a status the server did not
// take.
void TZOLTChatSvcClient::StatusChange(TZOLTChatUserStatus Status) {
    ChatSvc()->ChangeStatus(Status);
    ZOLTChat::SendOnBus(nullptr,
                        new TZOLTChatMessageUserStatusChange(ZOLTChat::LoggedInUserID(), Status));
}

// TZOLTChatEventHandler

TZOLTChatEventHandler::~TZOLTChatEventHandler() = default;

// Appends to the list, so IDs already in it are kept.
void TZOLTChatEventHandler::NeedEventIDs(QStringList &List) {
    List << QLatin1String(EventID);
}

void TZOLTChatEventHandler::ReceiveMsg(TZOLTChatMsgReceive *Msg) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("ReceiveMsg"));
    ZOLTChat::SendOnBus(nullptr, new TZOLTChatMessageReceiveMsg(Msg));
}

void TZOLTChatEventHandler::UserStatusChange(qint32 UserID, TZOLTChatUserStatus Status) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("UserStatusChange"));
    ZOLTChat::SendOnBus(nullptr, new TZOLTChatMessageUserStatusChange(UserID, Status));
}

void TZOLTChatEventHandler::UserActionChange(qint32 FromUserID, TZOLTChatUserAction Action) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("UserActionChange"));
    ZOLTChat::SendOnBus(nullptr, new TZOLTChatMessageUserActionChange(FromUserID, Action));
}

void TZOLTChatEventHandler::UserGroupChange(qint32 UserID, const QString &GroupID) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("UserGroupChange"));
    ZOLTChat::SendOnBus(nullptr, new TZOLTChatMessageUserGroupChange(UserID, GroupID));
}

// Only the name goes through Utf8OrWindows1252; the ID is passed on as received, as in the other
// group events, so that it still matches.
void TZOLTChatEventHandler::GroupModified(const QString &GroupID, const QString &GroupName) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("GroupModified"));
    ZOLTChat::SendOnBus(nullptr,
                        new TZOLTChatMessageGroupModified(GroupID, Utf8OrWindows1252(GroupName)));
}

void TZOLTChatEventHandler::GroupDeleted(const QString &GroupID) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("GroupDeleted"));
    ZOLTChat::SendOnBus(nullptr, new TZOLTChatMessageGroupDeleted(GroupID));
}
