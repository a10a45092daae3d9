/*
 * Adapts the small chat window to the product: it appends a Help entry to the inherited popup menu
 * and supplies the same client and conversation class as the main chat window.
 */
#include "uChatMini.h"

#include "uChatConversation.h"
#include "uChatMain.h"
#include "uChatSvcClient.h"

#include "uZOLTGlobals.h"

#include "UI/Controls.h"
#include "UI/Guard.h"

#include <QAction>
#include <QMenu>

KV_DEFINE_CLASS(TfrmChatMini, TfrmZOLTChatMini)

TfrmChatMini::TfrmChatMini(TComponent *AOwner)
    : TfrmZOLTChatMini(AOwner) {
    SetHelpContext(1402);
    popChatMini->addSeparator();
    itmHelp = popChatMini->addAction(
        QIcon(QPixmap::fromImage(ZOLTResImage(QStringLiteral("ZOLTHelpSmall")))),
        QStringLiteral("Help"));
    connect(itmHelp, &QAction::triggered, this,
            [this] { Guarded([&] { ShowHelpContext(HelpContext()); }); });
}

TfrmChatMini::~TfrmChatMini() = default;

// Looks for an open main window by its class name first, so the string must match TfrmChatMain
// exactly.
void TfrmChatMini::OpenChat() {
    if (!ShowExistingWindow(QStringLiteral("TfrmChatMain")))
        TfrmChatMain::Open();
}

TZOLTChatSvcClient *TfrmChatMini::NeedSvcClient() {
    return new TChatSvcClient;
}

TZOLTChatConversationClass TfrmChatMini::NeedConversationClass() {
    return &TfrmChatConversation::New;
}
