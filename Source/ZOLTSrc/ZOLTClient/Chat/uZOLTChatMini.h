#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChatConversation.h"
#include "uZOLTForm.h"

#include "ZOLTServerChatLib_Intf.h"

#include <memory>

class QAction;
class QLabel;
class QMenu;
class TZOLTChatEventHandler;
class TZOLTChatSvcClient;

// The user's chat status in the main window's status area, with a menu to change it or open
// the chat window; it opens a conversation for a message from a partner who has none open.
class KVLIB_EXPORT TfrmZOLTChatMini : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmZOLTChatMini, TfrmZOLTForm)

public:
    explicit TfrmZOLTChatMini(TComponent *AOwner);
    ~TfrmZOLTChatMini() override;

    // After a login: a user without "CHAT" stays offline, and so does one whose status the
    // server does not give (logged, never raised: the login goes on).
    void LoggedIn();
    void LoggedOut();
    bool IsLoggedIn() const { return FSvc != nullptr; }

    void ShowStatus(TZOLTChatUserStatus Status);
    void PopupMenu();
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    QWidget *pnlClient = nullptr;
    QLabel *imgChatMini = nullptr;
    QLabel *imgStatus = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *imgDropDown = nullptr;
    QMenu *popChatMini = nullptr;
    QAction *itmOpenChat = nullptr;
    QAction *itmAvailable = nullptr;
    QAction *itmUnavailable = nullptr;

protected:
    virtual void OpenChat() = 0;
    virtual TZOLTChatSvcClient *NeedSvcClient() = 0;
    virtual TZOLTChatConversationClass NeedConversationClass() = 0;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void UpdateMenu();
    void Release();

    std::unique_ptr<TZOLTChatSvcClient> FSvc;
    TZOLTChatEventHandler *FEvt = nullptr;
};
