/*
 * Supplies what the chat windows share: the bus messages with their type IDs, status names, name
 * formatting and helpers around the globals. Each message constructor takes its ID from the one
 * TZOLTChatConsts object, so a receiver can compare with the same IDs and then cast to the
 * matching class. Helpers that read the globals test them for null first and then answer with a
 * neutral value or do nothing.
 */
#include "uZOLTChatInclude.h"

#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTPermissions.h"
#include "uZOLTPermissionsInclude.h"

#include "RTL/CodePage.h"
#include "UI/RichViewEdit.h"

#include <QTextCursor>

#include <memory>

// The IDs reach the fields of TZOLTChatConstsMessages by position, so both must keep the same
// order. All six have to differ, because receivers choose their static_cast by them.
TZOLTChatConsts::TZOLTChatConsts()
    : FMessages{QStringLiteral("{E25F6BDF-FCDC-4F1E-BBA0-7D927B6553C6}"),
                QStringLiteral("{FC53B4D4-42E7-4109-9BCC-3C28F5171B79}"),
                QStringLiteral("{AE598D03-FD51-4222-9CA5-B11EC8D28420}"),
                QStringLiteral("{7DAA5B00-DC00-47CF-8FF3-4DFCCB70D10C}"),
                QStringLiteral("{935C7A0A-3FF1-43D7-8462-CC12745E81E6}"),
                QStringLiteral("{2C906E3A-E49E-4BB4-A2EA-86374C997FF3}")} {}

QString TZOLTChatConsts::GetStatusName(int Status) const {
    switch (Status) {
    case 0:
        return QStringLiteral("Available");
    case 1:
        return QStringLiteral("Unavailable");
    case 2:
        return QStringLiteral("Offline");
    default:
        return QStringLiteral("Unknown");
    }
}

TZOLTChatConsts *ZOLTChatConsts() {
    static const std::unique_ptr<TZOLTChatConsts> Consts = std::make_unique<TZOLTChatConsts>();
    return Consts.get();
}

// Only the pointer is kept and the destructor does not free it, so the received message must live
// until the bus message has been handled.
TZOLTChatMessageReceiveMsg::TZOLTChatMessageReceiveMsg(TZOLTChatMsgReceive *AMsg)
    : TZOLTMessage(ZOLTChatConsts()->Messages().ReceiveMsg)
    , Msg(AMsg) {}
TZOLTChatMessageReceiveMsg::~TZOLTChatMessageReceiveMsg() = default;

TZOLTChatMessageUserStatusChange::TZOLTChatMessageUserStatusChange(std::int32_t AUserID,
                                                                   TZOLTChatUserStatus AStatus)
    : TZOLTMessage(ZOLTChatConsts()->Messages().UserStatusChange)
    , UserID(AUserID)
    , Status(AStatus) {}
TZOLTChatMessageUserStatusChange::~TZOLTChatMessageUserStatusChange() = default;

TZOLTChatMessageUserActionChange::TZOLTChatMessageUserActionChange(std::int32_t AUserID,
                                                                   TZOLTChatUserAction AAction)
    : TZOLTMessage(ZOLTChatConsts()->Messages().UserActionChange)
    , UserID(AUserID)
    , Action(AAction) {}
TZOLTChatMessageUserActionChange::~TZOLTChatMessageUserActionChange() = default;

TZOLTChatMessageGroupModified::TZOLTChatMessageGroupModified(const QString &AGroupID,
                                                             const QString &AGroupName)
    : TZOLTMessage(ZOLTChatConsts()->Messages().GroupModified)
    , GroupID(AGroupID)
    , GroupName(AGroupName) {}
TZOLTChatMessageGroupModified::~TZOLTChatMessageGroupModified() = default;

TZOLTChatMessageGroupDeleted::TZOLTChatMessageGroupDeleted(const QString &AGroupID)
    : TZOLTMessage(ZOLTChatConsts()->Messages().GroupDeleted)
    , GroupID(AGroupID) {}
TZOLTChatMessageGroupDeleted::~TZOLTChatMessageGroupDeleted() = default;

TZOLTChatMessageUserGroupChange::TZOLTChatMessageUserGroupChange(std::int32_t AUserID,
                                                                 const QString &AGroupID)
    : TZOLTMessage(ZOLTChatConsts()->Messages().UserGroupChange)
    , UserID(AUserID)
    , GroupID(AGroupID) {}
TZOLTChatMessageUserGroupChange::~TZOLTChatMessageUserGroupChange() = default;

namespace ZOLTChat {

void SendOnBus(TObject *Sender, TZOLTMessage *Msg) {
    // Holds the message until release hands it to the bus, so it is freed here when there are no
    // globals or no receiver list. Callers can pass a new message without checking for either.
    std::unique_ptr<TZOLTMessage> Owned(Msg);
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->MessageReceiverList)
        Globals->MessageReceiverList->SendMessage(Sender, Owned.release(), true);
}

std::int32_t LoggedInUserID() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : -1;
}

QString LoggedInUserName() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        return QString();
    return ZOLTLib::BuildPrettyName(Globals->Login->FirstName, QString(), Globals->Login->LastName);
}

QString PrettyName(const TZOLTChatUser &User) {
    // Each part is decoded by its own call, so the encoding found in one name does not affect the
    // reading of the other.
    return ZOLTLib::BuildPrettyName(Utf8OrWindows1252(User.FirstName()), QString(),
                                    Utf8OrWindows1252(User.LastName()));
}

// Unlike PrettyName this includes the middle name.
QString TreeName(const TZOLTChatUser &User) {
    return ZOLTLib::BuildName(Utf8OrWindows1252(User.FirstName()),
                              Utf8OrWindows1252(User.MiddleName()),
                              Utf8OrWindows1252(User.LastName()), QString());
}

// Writes through a cursor of its own at the end of the document, so the place of the user's caret
// does not matter. This also works in a read-only view, since that setting stops only the user's
// editing.
void AppendLine(TRichViewEdit *View, const QString &Text, int StyleNo) {
    QTextCursor Cursor(View->document());
    Cursor.movePosition(QTextCursor::End);
    // A new paragraph starts only when there is text already; otherwise the first line would have
    // an empty one above it.
    if (!View->document()->isEmpty())
        Cursor.insertBlock();
    Cursor.insertText(Text, View->Style().CharFormat(StyleNo));
    // ensureCursorVisible scrolls to the view's own cursor, so that is moved to the new end first.
    // A selection in the view is lost by this.
    View->setTextCursor(Cursor);
    View->ensureCursorVisible();
}

// Without a permissions object the answer is false, and GetPermission is not called. Silent is
// passed on, so it is GetPermission that tells the user.
bool MayChat(bool Silent) {
    const TInterfacePtr<IZOLTPermissions> Perms = ZOLTPermissions();
    return Perms &&
           Perms->GetPermission(QStringLiteral("CHAT"), TZOLTPermissionFlag::perView, Silent);
}

} // namespace ZOLTChat
