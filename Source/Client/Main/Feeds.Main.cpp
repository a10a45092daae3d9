/*
 * Supplies the feed window with its caption, help context and report client, and registers a
 * QuickNav item for it. Executing the item's object leads to TfrmFeedMain::OpenToFeed, the same
 * function the notification action uses.
 */
#include "Feeds.Main.h"

#include "uMainItems.h"
#include "uPlugIn.h"

#include "uFastReportRichViewClient.h"
#include "uZOLTConfigureInclude.h"

KV_DEFINE_CLASS(TfrmFeedMain, TfrmZOLTFeedMain)

TfrmFeedMain::TfrmFeedMain(TComponent *AOwner, const QString &OpenToFeedID)
    : TfrmZOLTFeedMain(AOwner, OpenToFeedID) {
    SetCaption(QStringLiteral("Kelvaro Feed"));
    SetHelpContext(1520);
}

TfrmFeedMain::~TfrmFeedMain() = default;

// The template argument makes the base open this class rather than its own. Being static, the
// function can be handed out by address.
TfrmZOLTFeedMain *TfrmFeedMain::OpenToFeed(const QString &FeedID) {
    return TfrmZOLTFeedMain::OpenToFeed<TfrmFeedMain>(FeedID);
}

TZOLTFastReportRichViewClient *TfrmFeedMain::NeedRichViewReportClient() {
    return new TFastReportRichViewClient;
}

// The item's string is ignored; the empty ID asks for no particular feed.
void TFeedMainQuickNavWrapper::Execute(const QString &) {
    TfrmFeedMain::OpenToFeed(QString());
}

namespace FeedsMain {

std::unique_ptr<TZOLTPlugInItem> CreateQuickNavPlugInItem() {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav);
    Item->Index = QStringLiteral("B264332D1ED34C65BFB2EB565209599C");
    Item->Title = QStringLiteral("Kelvaro Feed");
    return Item;
}

} // namespace FeedsMain

namespace {

// Constructing this static object is what registers the item, so no other code has to call it. The
// wrapper is created by the inner factory, not when the item is added.
const TZOLTPlugInRegistrar FeedMainQuickNavItem([] {
    AddMainPlugInItem(*MainPlugIn(), FeedsMain::CreateQuickNavPlugInItem(), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TFeedMainQuickNavWrapper>());
    });
});

} // namespace
