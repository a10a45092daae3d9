#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include <QString>

class ITemplateSvc;

// The client of the EMR server's "TemplateSvc".
class TTemplateSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TTemplateSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TTemplateSvcClient(TComponent *AOwner = nullptr);
    ~TTemplateSvcClient() override;

    TInterfacePtr<ITemplateSvc> TemplateSvc() const;

    // Asks the server through a client of its own, freed also when the call raises; a failed
    // call reaches the caller. The broker editor and manager ask it before they open, edit or
    // inactivate a broker.
    static bool TemplateBrokerIsSystemBroker(const QString &TemplateBrokerID);
};
