#pragma once

#include "uZOLTChatMain.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

class TZOLTPlugInItem;

class TfrmChatMain : public TfrmZOLTChatMain {
    Q_OBJECT
    KV_CLASS(TfrmChatMain, TfrmZOLTChatMain)

public:
    explicit TfrmChatMain(TComponent *AOwner);
    ~TfrmChatMain() override;

    // A new MDI window, shown; a user without "CHAT" is told so and gets none.
    static TfrmChatMain *Open();

protected:
    TZOLTChatSvcClient *NeedSvcClient() override;
    TZOLTChatConversationClass NeedConversationClass() override;
};

// The QuickNav item's object: a new chat window on every run.
class TChatWrapper : public TZOLTInterfacedObject,
                     public IZOLTPlugInItemIntf,
                     public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

namespace uChatMain {
std::unique_ptr<TZOLTPlugInItem> CreateQuickNavPlugInItem();
}
