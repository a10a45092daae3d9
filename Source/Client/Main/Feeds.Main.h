#pragma once

#include "ZOLT.Feeds.Main.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include <memory>

class TZOLTPlugInItem;

// The product's feed window: "Kelvaro Feed", printed through the product's report client.
class TfrmFeedMain : public TfrmZOLTFeedMain {
    Q_OBJECT
    KV_CLASS(TfrmFeedMain, TfrmZOLTFeedMain)

public:
    TfrmFeedMain(TComponent *AOwner, const QString &OpenToFeedID);
    ~TfrmFeedMain() override;

    // The window class the notification action opens.
    static TfrmZOLTFeedMain *OpenToFeed(const QString &FeedID);

protected:
    TZOLTFastReportRichViewClient *NeedRichViewReportClient() override;
};

// The QuickNav item's object: a new feed window, on the newest feed, at every run.
class TFeedMainQuickNavWrapper : public TZOLTInterfacedObject,
                                 public IZOLTPlugInItemIntf,
                                 public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

namespace FeedsMain {
std::unique_ptr<TZOLTPlugInItem> CreateQuickNavPlugInItem();
}
