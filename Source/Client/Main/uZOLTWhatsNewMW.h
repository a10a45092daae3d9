#pragma once

#include "uZOLTWhatsNew.h"

#include <memory>

class TZOLTROWhatsNewItem;
class TZOLTROWhatsNewItems;
class TZOLTROSvcClientDataModule;

class TZOLTWhatsNewItemMW : public TZOLTWhatsNewItem {
public:
    // Every field; change type and priority map by position.
    explicit TZOLTWhatsNewItemMW(const TZOLTROWhatsNewItem &Source);
};

struct TWhatsNewQueryInfo {
    bool Queried = false;
    TDateTime CurrVerDate;
    TDateTime LastVerDate;
};

// The window whose items come from the server's What's New service, fetched again only when
// the version dates asked for change.
class TZOLTWhatsNewMW : public TZOLTWhatsNew {
    Q_OBJECT
    KV_CLASS(TZOLTWhatsNewMW, TZOLTWhatsNew)

public:
    explicit TZOLTWhatsNewMW(TComponent *AOwner, const QString &ServiceName);
    ~TZOLTWhatsNewMW() override;

    bool NeedsQuery(bool PriorityOnly, TDateTime CurrVerDate, TDateTime LastVerDate) override;
    void QueryItems(bool PriorityOnly, TDateTime CurrVerDate, TDateTime LastVerDate) override;

    TWhatsNewQueryInfo FLastQuery;

protected:
    // False before the session's connection is set up: then nothing is fetched.
    virtual bool ConnectionReady() const;
    virtual std::unique_ptr<TZOLTROWhatsNewItems>
    GetItemsByDate(TDateTime FromDate, TDateTime ToDate, const QString &ModuleList);

private:
    std::unique_ptr<TZOLTROSvcClientDataModule> ZOLTWhatsNewSvcComp;
};
