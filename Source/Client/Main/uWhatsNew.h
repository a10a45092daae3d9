#pragma once

#include "uZOLTWhatsNewMW.h"

class TWhatsNewComparer {
public:
    // "Common" first, then modules by ordinal; within a module the later date first.
    static int Compare(const TZOLTWhatsNewItem &Left, const TZOLTWhatsNewItem &Right);
};

// The product's What's New window on the core service "WhatsNewSvc".
class TfrmWhatsNew : public TZOLTWhatsNewMW {
    Q_OBJECT
    KV_CLASS(TfrmWhatsNew, TZOLTWhatsNewMW)

public:
    explicit TfrmWhatsNew(TComponent *AOwner);
    ~TfrmWhatsNew() override;

    void SortItems() override;
    void PrintItems(bool Preview) override;
};

// The window as the Help menu and the login check make it.
TZOLTWhatsNewHelper WhatsNewHelper();
