#pragma once

#include "KVLibGlobal.h"

#include "ZOLTServerChatLib_Intf.h"
#include "uZOLTMessageInclude.h"

#include <QString>

#include <cstdint>

class TRichViewEdit;

// The bus message type IDs of the chat.
struct TZOLTChatConstsMessages {
    QString ReceiveMsg;
    QString UserStatusChange;
    QString UserActionChange;
    QString GroupModified;
    QString GroupDeleted;
    QString UserGroupChange;
};

// The chat's vocabulary, shared by all chat windows.
class KVLIB_EXPORT TZOLTChatConsts {
public:
    TZOLTChatConsts();
    // 0 "Available", 1 "Unavailable", 2 "Offline", else "Unknown".
    QString GetStatusName(int Status) const;
    QString GetStatusName(TZOLTChatUserStatus Status) const { return GetStatusName(int(Status)); }
    TZOLTChatConstsMessages Messages() const { return FMessages; }

private:
    TZOLTChatConstsMessages FMessages;
};

// Made on first use, freed at program end.
KVLIB_EXPORT TZOLTChatConsts *ZOLTChatConsts();

class KVLIB_EXPORT TZOLTChatMessageReceiveMsg : public TZOLTMessage {
public:
    // Msg stays the caller's.
    explicit TZOLTChatMessageReceiveMsg(TZOLTChatMsgReceive *AMsg);
    ~TZOLTChatMessageReceiveMsg() override;
    TZOLTChatMsgReceive *Msg = nullptr;
};

class KVLIB_EXPORT TZOLTChatMessageUserStatusChange : public TZOLTMessage {
public:
    TZOLTChatMessageUserStatusChange(std::int32_t AUserID, TZOLTChatUserStatus AStatus);
    ~TZOLTChatMessageUserStatusChange() override;
    std::int32_t UserID = 0;
    TZOLTChatUserStatus Status = TZOLTChatUserStatus::cusAvailable;
};

class KVLIB_EXPORT TZOLTChatMessageUserActionChange : public TZOLTMessage {
public:
    TZOLTChatMessageUserActionChange(std::int32_t AUserID, TZOLTChatUserAction AAction);
    ~TZOLTChatMessageUserActionChange() override;
    std::int32_t UserID = 0;
    TZOLTChatUserAction Action = TZOLTChatUserAction::cuaIdle;
};

class KVLIB_EXPORT TZOLTChatMessageGroupModified : public TZOLTMessage {
public:
    TZOLTChatMessageGroupModified(const QString &AGroupID, const QString &AGroupName);
    ~TZOLTChatMessageGroupModified() override;
    QString GroupID;
    QString GroupName;
};

class KVLIB_EXPORT TZOLTChatMessageGroupDeleted : public TZOLTMessage {
public:
    explicit TZOLTChatMessageGroupDeleted(const QString &AGroupID);
    ~TZOLTChatMessageGroupDeleted() override;
    QString GroupID;
};

class KVLIB_EXPORT TZOLTChatMessageUserGroupChange : public TZOLTMessage {
public:
    TZOLTChatMessageUserGroupChange(std::int32_t AUserID, const QString &AGroupID);
    ~TZOLTChatMessageUserGroupChange() override;
    std::int32_t UserID = 0;
    QString GroupID;
};

namespace ZOLTChat {

// Sends the message on the globals' bus, which frees it.
KVLIB_EXPORT void SendOnBus(TObject *Sender, TZOLTMessage *Msg);
// The logged-in user's ID, -1 without one.
KVLIB_EXPORT std::int32_t LoggedInUserID();
// The logged-in user's first and last name joined by one blank.
KVLIB_EXPORT QString LoggedInUserName();
// First and last name of a contract user, read from its 8-bit strings.
KVLIB_EXPORT QString PrettyName(const TZOLTChatUser &User);
// Last name, a comma, then first and middle names, as the tree shows users.
KVLIB_EXPORT QString TreeName(const TZOLTChatUser &User);
// Appends Text as a new paragraph of the view in the text style, as text (never as markup),
// and scrolls to it.
KVLIB_EXPORT void AppendLine(TRichViewEdit *View, const QString &Text, int StyleNo);
// Whether the logged-in user holds "CHAT"; tells him when not and Silent is false.
KVLIB_EXPORT bool MayChat(bool Silent);

} // namespace ZOLTChat
