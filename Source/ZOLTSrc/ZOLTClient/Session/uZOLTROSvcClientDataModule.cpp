/*
 * Keeps one remote service component in the session's service list from the module's construction
 * until its destruction.
 */
#include "uZOLTROSvcClientDataModule.h"

#include "uZOLTServiceList.h"

KV_DEFINE_CLASS(TZOLTROSvcClientDataModule, TComponent)

TZOLTROSvcClientDataModule::TZOLTROSvcClientDataModule(TComponent *AOwner,
                                                       const QString &ServiceName)
    : TComponent(AOwner)
    , FRemoteSvc(std::make_unique<TRORemoteService>()) {
    // Named first, because registering already logs the name and sets the component up.
    FRemoteSvc->SetServiceName(ServiceName);
    DataModuleCreate();
}

TZOLTROSvcClientDataModule::~TZOLTROSvcClientDataModule() {
    // Members are destroyed after this body, so the component still exists while it leaves the
    // list.
    DataModuleDestroy();
}

void TZOLTROSvcClientDataModule::DataModuleCreate() {
    if (TZOLTServiceList *Services = ZOLTServiceList())
        Services->RegisterServices({FRemoteSvc.get()});
}

void TZOLTROSvcClientDataModule::DataModuleDestroy() {
    if (TZOLTServiceList *Services = ZOLTServiceList())
        Services->UnregisterServices({FRemoteSvc.get()});
}
