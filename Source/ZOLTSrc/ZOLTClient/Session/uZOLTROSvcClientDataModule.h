#pragma once

#include "KVLibGlobal.h"

#include "RO/Proxy.h"
#include "RTL/Components.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

// The base of every service client: one remote-service component, in the session's service
// list while the module lives, so it always uses the current channel and message. A service
// client made while no connection is set points at no channel until the next connection.
class KVLIB_EXPORT TZOLTROSvcClientDataModule : public TComponent {
    KV_CLASS(TZOLTROSvcClientDataModule, TComponent)

public:
    // An empty ServiceName leaves the proxy's own interface name in force.
    explicit TZOLTROSvcClientDataModule(TComponent *AOwner = nullptr,
                                        const QString &ServiceName = QString());
    ~TZOLTROSvcClientDataModule() override;

    TRORemoteService *RemoteSvc() const { return FRemoteSvc.get(); }

protected:
    // A new proxy for I on the channel and message the session has now: a proxy asked for at
    // each call follows every connection change (EROException when there is no connection).
    template <class I> TInterfacePtr<I> Svc() const { return FRemoteSvc->GetService<I>(); }

private:
    // The module's creation and destruction: the component joins the session's service list,
    // and leaves it unless the process has finalised the list already (a client freed late in
    // shut-down touches nothing).
    void DataModuleCreate();
    void DataModuleDestroy();

    std::unique_ptr<TRORemoteService> FRemoteSvc;
};
