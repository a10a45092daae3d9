#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include "ZOLTServerChatLib_Intf.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;
class QSplitter;
class TRichViewEdit;
class TZOLTChatEventHandler;
class TZOLTChatSvcClient;

// One conversation with one partner: received lines in red, the user's own in blue, each
// stamped with the local time it was shown; Enter or "Send" sends, and the partner hears of
// typing only when it starts or stops.
class KVLIB_EXPORT TfrmZOLTChatConversation : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmZOLTChatConversation, TfrmZOLTForm)

public:
    explicit TfrmZOLTChatConversation(TComponent *AOwner);
    ~TfrmZOLTChatConversation() override;

    void Open(const TZOLTChatUser *User);
    void Open(const TZOLTChatMsgReceive *Msg);

    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    const TZOLTChatUser *ConversationUser() const { return FConversationUser.get(); }
    std::int32_t ConversationUserID() const;

    void bbnSendClick();
    // True when the key was the Enter that sends.
    bool rveToSendKeyDown(int Key);
    void rveToSendChange();

    TRichViewEdit *rvwConversation = nullptr;
    QSplitter *splConversation = nullptr;
    TRichViewEdit *rveToSend = nullptr;
    QPushButton *bbnSend = nullptr;
    QLabel *stbStatus = nullptr;

protected:
    virtual TZOLTChatSvcClient *NeedSvcClient() = 0;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void SetCaptionFromUser();
    void AddLine(const QString &Name, const QString &Text, int StyleNo);
    void SendText();
    void SetAction(TZOLTChatUserAction Action);
    void ReleaseHandler();

    std::unique_ptr<TZOLTChatUser> FConversationUser;
    std::unique_ptr<TZOLTChatSvcClient> FSvc;
    TZOLTChatEventHandler *FEvt = nullptr;
    TZOLTChatUserAction FLastAction = TZOLTChatUserAction::cuaIdle;
    bool FListed = false;
};

using TZOLTChatConversationClass = TfrmZOLTChatConversation *(*)(TComponent *AOwner);

// Every open conversation window, not owned.
KVLIB_EXPORT QList<TfrmZOLTChatConversation *> &ConversationList();
// Whether a window for that partner is open.
KVLIB_EXPORT bool ConversationOpen(std::int32_t UserID);
// A new window of the class, owned by the application, opened on the partner or the message.
KVLIB_EXPORT TfrmZOLTChatConversation *OpenConversation(TZOLTChatConversationClass Class,
                                                        const TZOLTChatUser *User);
KVLIB_EXPORT TfrmZOLTChatConversation *OpenConversation(TZOLTChatConversationClass Class,
                                                        const TZOLTChatMsgReceive *Msg);
