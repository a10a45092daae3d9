/*
 * Opens the product's chat window and registers it as a QuickNav item. Running the item reaches
 * TChatWrapper::Execute, which calls Open; the overrides give the base window the product's client
 * and conversation class.
 */
#include "uChatMain.h"

#include "uChatConversation.h"
#include "uChatSvcClient.h"
#include "uMainItems.h"
#include "uPlugIn.h"

#include "uZOLTChatInclude.h"
#include "uZOLTConfigureInclude.h"

KV_DEFINE_CLASS(TfrmChatMain, TfrmZOLTChatMain)

TfrmChatMain::TfrmChatMain(TComponent *AOwner)
    : TfrmZOLTChatMain(AOwner) {
    SetCaption(QStringLiteral("Kelvaro Chat"));
    SetHelpContext(1402);
}

TfrmChatMain::~TfrmChatMain() = default;

TfrmChatMain *TfrmChatMain::Open() {
    // The check comes before creation, so a refused user leaves no window behind and the caller
    // gets null.
    if (!ZOLTChat::MayChat(false))
        return nullptr;
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmChatMain>(&Application());
    Form->ClassFormShow();
    return Form;
}

TZOLTChatSvcClient *TfrmChatMain::NeedSvcClient() {
    return new TChatSvcClient;
}

TZOLTChatConversationClass TfrmChatMain::NeedConversationClass() {
    // A pointer to the factory function stands for the class, so the base can create conversations
    // without naming their type.
    return &TfrmChatConversation::New;
}

void TChatWrapper::Execute(const QString &) {
    TfrmChatMain::Open();
}

namespace uChatMain {

std::unique_ptr<TZOLTPlugInItem> CreateQuickNavPlugInItem() {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav);
    Item->Index = QStringLiteral("6757EE3D21B14E31B43A7F02A326BE51");
    Item->Title = QStringLiteral("Chat");
    Item->Permission = QStringLiteral("CHAT");
    return Item;
}

} // namespace uChatMain

namespace {

// Constructed during static initialisation, so linking this unit in is enough to register the
// item.
const TZOLTPlugInRegistrar ChatQuickNavItem([] {
    AddMainPlugInItem(*MainPlugIn(), uChatMain::CreateQuickNavPlugInItem(), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TChatWrapper>());
    });
});

} // namespace
