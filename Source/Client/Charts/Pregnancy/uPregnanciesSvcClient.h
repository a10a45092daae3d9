#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IPregnanciesSvc;

// The client of the EMR server's "PregnanciesSvc": its tables are read and written through a
// remote adapter on the service; DeletePregnancy is called through PregnanciesSvc, bound to the
// session's current connection when the module is made and released when it goes. Made for the
// call and freed right after.
class TPregnanciesSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TPregnanciesSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TPregnanciesSvcClient(TComponent *AOwner = nullptr);
    ~TPregnanciesSvcClient() override;

    TInterfacePtr<IPregnanciesSvc> PregnanciesSvc;
};
